// The stage-5 boss's arm, beam cannon, drone launcher and missile pods.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 boss arm.
void stage5_boss_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 boss beam cannon.
void stage5_boss_beam_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 boss drone launcher.
void stage5_boss_drone_launcher_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 boss leg missile pod.
void stage5_boss_leg_missile_pod_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 boss body missile pod.
void stage5_boss_body_missile_pod_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
