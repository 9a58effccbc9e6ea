// The map layers, filled by the FMF reader and emptied when a stage is left.
#include "records/map_layers.h"

int32_t map_back_layer[MAP_CELLS];
int32_t map_front_layer[MAP_CELLS];
int32_t map_collision_layer[MAP_CELLS];
uint32_t map_collision_changes;
int32_t map_object_layer[MAP_CELLS];
int32_t far_background_layer[BACKGROUND_CELLS];
int32_t middle_background_layer[BACKGROUND_CELLS];

int16_t map_columns, map_rows;
int16_t background_columns, background_rows;
int16_t far_background_scroll;

void clear_map_layers() {
    // Counted because the loop below rewrites the collision layer; without it a hash kept for the
    // old map would still pass as current.
    ++map_collision_changes;
    // Covers the full arrays, not just map_columns by map_rows, so a smaller map loaded next finds
    // no leftovers.
    for (int i = 0; i < MAP_CELLS; ++i) {
        map_back_layer[i] = EMPTY_TILE;
        map_front_layer[i] = EMPTY_TILE;
        map_collision_layer[i] = EMPTY_TILE;
        map_object_layer[i] = EMPTY_OBJECT;
    }
    for (int i = 0; i < BACKGROUND_CELLS; ++i) {
        far_background_layer[i] = EMPTY_TILE;
        middle_background_layer[i] = EMPTY_TILE;
    }
}
