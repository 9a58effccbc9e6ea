// The stage-3 burning wreck, its flames, debris and smoke.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-3 screen-fixed burning wreck.
void stage3_burning_wreck_update(int) {}

// Stage-3 spinning debris piece.
void stage3_flying_debris_update(int) {}

// Stage-3 smoke puff.
void stage3_smoke_update(int) {}

// Stage-3 wreck flame.
void stage3_wreck_flame_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
