// The stage-1 boss, a walking mech, with its legs, arms, crab launcher and exhaust.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-1 boss, a walking mech.
void stage1_boss_update(int) {}

// Stage-1 boss outer-leg segment.
void stage1_boss_outer_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 boss middle-leg segment.
void stage1_boss_middle_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 boss arm.
void stage1_boss_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 boss arm gun.
void stage1_boss_arm_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 boss crab launcher.
void stage1_boss_crab_launcher_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 boss exhaust flame.
void stage1_boss_exhaust_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 crab sprite.
void stage1_crab_sprite_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
