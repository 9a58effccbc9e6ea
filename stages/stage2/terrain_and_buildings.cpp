// The stage-2 terrain slab and its pieces, the building and the knocked object.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-2 terrain slab.
void stage2_falling_terrain_update(int) {}

// Stage-2 building.
void stage2_building_update(int) {}

// Stage-2 object.
void stage2_knocked_object_update(int) {}

// Stage-2 terrain piece.
void stage2_falling_terrain_piece_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
