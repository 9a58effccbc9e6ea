// The stage-4 background balloons.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-4 background balloons.
void stage4_balloons_near_update(int) {}

// Stage-4 background balloons.
void stage4_balloons_mid_update(int) {}

// Stage-4 background balloons.
void stage4_balloons_far_update(int) {}

// Stage-4 background balloon sprite.
void stage4_balloon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
