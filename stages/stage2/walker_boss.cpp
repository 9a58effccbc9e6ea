// The stage-2 boss, a walking mech, and its legs, arms and guns.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-2 boss, a walking mech.
void stage2_boss_update(int) {}

// Stage-2 boss leg segment.
void stage2_boss_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 boss upper arm.
void stage2_boss_upper_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 boss punching arm.
void stage2_boss_punch_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 boss arm link.
void stage2_boss_arm_link_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 boss gatling.
void stage2_boss_gatling_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 boss beam cannon.
void stage2_boss_beam_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
