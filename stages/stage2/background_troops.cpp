// The stage-2 background ally troops.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-2 background ally troops.
void stage2_ally_troops_near_update(int) {}

// Stage-2 background ally troops.
void stage2_ally_troops_mid_update(int) {}

// Stage-2 background ally troops.
void stage2_ally_troops_far_update(int) {}

// Stage-2 background ally troop sprite.
void stage2_ally_troop_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
