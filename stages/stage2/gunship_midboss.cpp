// The stage-2 mid-boss, a flying gunship, and its parts.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-2 mid-boss, a flying gunship.
void stage2_midboss_update(int) {}

// Stage-2 mid-boss pod.
void stage2_midboss_pod_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 mid-boss upper hull.
void stage2_midboss_upper_hull_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 mid-boss hull.
void stage2_midboss_hull_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 mid-boss turret.
void stage2_midboss_turret_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-2 mid-boss missile bay.
void stage2_midboss_missile_bay_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
