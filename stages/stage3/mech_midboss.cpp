// The stage-3 mid-boss, a biped mech, and its guns and beam cannon.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-3 mid-boss, a biped mech.
void stage3_midboss_update(int) {}

// Stage-3 mid-boss gun arm shown while facing right.
void stage3_midboss_right_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 mid-boss gun arm shown while facing left.
void stage3_midboss_left_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 mid-boss beam cannon.
void stage3_midboss_beam_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
