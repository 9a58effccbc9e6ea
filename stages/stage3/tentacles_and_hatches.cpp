// The stage-3 boss tentacles and the arena's floor hatches.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-3 boss-arena floor hatch.
void stage3_hatch_update(int) {}

// Stage-3 boss long-tentacle segment.
void stage3_boss_long_tentacle_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 boss long-tentacle tip.
void stage3_boss_long_tentacle_tip_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 boss medium-tentacle segment.
void stage3_boss_medium_tentacle_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 boss medium-tentacle tip.
void stage3_boss_medium_tentacle_tip_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 boss short-tentacle segment.
void stage3_boss_short_tentacle_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 boss short-tentacle tip.
void stage3_boss_short_tentacle_tip_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
