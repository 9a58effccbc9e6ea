// The stage-2 second mid-boss, a dashing biped mech, and its guns and mortar.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-2 second mid-boss, a dashing biped mech.
void stage2_mech_midboss_update(int) {}

// Stage-2 mech mid-boss gun arm shown while facing right.
void stage2_mech_midboss_right_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 mech mid-boss gun arm shown while facing left.
void stage2_mech_midboss_left_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 mech mid-boss mortar hatch.
void stage2_mech_midboss_mortar_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
