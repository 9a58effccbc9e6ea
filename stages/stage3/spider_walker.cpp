// The stage-3 spider walker, its legs and its beam.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-3 spider walker.
void stage3_spider_update(int) {}

// Stage-3 spider leg segment.
void stage3_spider_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 spider beam emitter.
void stage3_spider_beam_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
