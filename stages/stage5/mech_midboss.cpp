// The stage-5 mid-boss, a biped mech, and its turrets.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 mid-boss, a biped mech.
void stage5_midboss_update(int) {}

// Stage-5 mid-boss turret shown while facing left.
void stage5_midboss_left_turret_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 mid-boss turret shown while facing right.
void stage5_midboss_right_turret_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
