// The map records: the sizes of the main and background maps, their cell
// layers and their extent. The FMF reader in play fills them; drawing,
// collision and the enemy pools read them.
#pragma once

#include <cstdint>

constexpr int MAP_MAX_COLUMNS = 320;
constexpr int MAP_MAX_ROWS = 80;
constexpr int BACKGROUND_MAX_COLUMNS = 80;
constexpr int BACKGROUND_MAX_ROWS = 20;
constexpr int MAP_CELL_SIZE = 40;  // main map cells, world pixels
constexpr int BACKGROUND_CELL_SIZE = 80;
constexpr int MAP_CELLS = MAP_MAX_COLUMNS * MAP_MAX_ROWS;
constexpr int BACKGROUND_CELLS = BACKGROUND_MAX_COLUMNS * BACKGROUND_MAX_ROWS;

constexpr int EMPTY_TILE = -1;
constexpr int EMPTY_OBJECT = 0;

// Collision codes: below 0 and 0 empty; 1 solid block; 2..15 floor slopes
// (solid below a sloped top, a flat ceiling from below); 18..31 ceiling slopes
// (solid above a sloped bottom, a flat floor from above); 33..47 one-way floors
// with the top of code - 32; 48..63 turn-back markers; 16 and 32 no surface.
enum {
    COLLISION_SOLID = 1,
    COLLISION_ONE_WAY_FIRST = 33,
    COLLISION_MARKER_FIRST = 48,
};

// Cell (column c, row r) at r * 320 + c (background: r * 80 + c).
extern int32_t map_back_layer[MAP_CELLS];
extern int32_t map_front_layer[MAP_CELLS];
extern int32_t map_collision_layer[MAP_CELLS];
// Counts the writes to the collision layer (every writer adds one), so that
// the replay checks can keep its hash while it stays as it is.
extern uint32_t map_collision_changes;
extern int32_t map_object_layer[MAP_CELLS];
extern int32_t far_background_layer[BACKGROUND_CELLS];
extern int32_t middle_background_layer[BACKGROUND_CELLS];

extern int16_t map_columns, map_rows;
extern int16_t background_columns, background_rows;
extern int16_t far_background_scroll;

// Sets every tile and background cell to EMPTY_TILE and every object cell to
// EMPTY_OBJECT.
void clear_map_layers();
