// The stage-6 boss's arms, flying fists, weak points and claws.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 boss arm.
void stage6_boss_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 boss flying fist.
void stage6_boss_fist_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 boss fist weak point.
void stage6_boss_fist_weak_point_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 boss claw.
void stage6_boss_claw_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
