// The stage-6 boss's true form and its parts.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 boss true form.
void stage6_boss_true_form_update(int) {}

// Stage-6 true-form upper limb segment.
void stage6_boss_true_form_upper_limb_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 true-form lower limb segment.
void stage6_boss_true_form_lower_limb_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 true-form plate.
void stage6_boss_true_form_plate_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 true-form body segment.
void stage6_boss_true_form_segment_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 true-form core.
void stage6_boss_true_form_core_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 true-form missile pod.
void stage6_boss_true_form_missile_pod_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 true-form ball launcher.
void stage6_boss_true_form_ball_launcher_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
