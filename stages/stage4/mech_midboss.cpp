// The stage-4 mid-boss, a biped mech, and its guns, cannons and mortar.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-4 mid-boss, a biped mech.
void stage4_midboss_update(int) {}

// Stage-4 mid-boss gun arm shown while facing left.
void stage4_midboss_left_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 mid-boss cannon arm shown while facing right.
void stage4_midboss_right_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 mid-boss gun arm shown while facing right.
void stage4_midboss_right_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 mid-boss cannon arm shown while facing left.
void stage4_midboss_left_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 mid-boss mortar.
void stage4_midboss_mortar_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
