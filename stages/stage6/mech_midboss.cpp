// The stage-6 mid-boss, a biped mech, and its beam cannons.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 mid-boss, a biped mech.
void stage6_midboss_update(int) {}

// Stage-6 mid-boss beam cannon shown while facing left.
void stage6_midboss_left_beam_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 mid-boss beam cannon shown while facing right.
void stage6_midboss_right_beam_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
