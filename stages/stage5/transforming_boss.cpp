// The stage-5 boss, a transforming flyer: its body, legs, overlay and jets.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 boss, a transforming flyer.
void stage5_boss_update(int) {}

// Stage-5 boss leg segment.
void stage5_boss_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 boss overlay.
void stage5_boss_overlay_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 boss jet flame.
void stage5_boss_jet_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
