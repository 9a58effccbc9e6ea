// The FMF map reader, the markers it reads from the collision layer, and the
// loading of a stage's area.
#pragma once

#include <cstdint>

#include "records/map_layers.h"

constexpr int MARKER_SLOTS = 3;

// Marker values from the collision layer (-1 when the map has none).
extern int32_t camera_zone_left[MARKER_SLOTS];
extern int32_t camera_zone_bottom[MARKER_SLOTS];
extern int32_t camera_zone_right[MARKER_SLOTS];
extern int32_t edge_floor_y[2];
extern int32_t scroll_limit_left[MARKER_SLOTS];
extern int32_t scroll_limit_y[MARKER_SLOTS];
extern int32_t scroll_limit_right[MARKER_SLOTS];
extern int32_t boss_trigger_x[MARKER_SLOTS];
extern int32_t boss_trigger_y[MARKER_SLOTS];
extern int32_t left_trigger_x[MARKER_SLOTS];
extern int32_t barrier_left_col, barrier_top_row;
extern int32_t barrier_right_col, barrier_bottom_row;

// Collision-layer marker codes.
enum {
    MARKER_PLAYER_START = 16,
    MARKER_CAMERA_ZONE = 64,  // 64 + 2k left and bottom, 65 + 2k right
    MARKER_EDGE_FLOOR_LEFT = 70,
    MARKER_EDGE_FLOOR_RIGHT = 71,
    MARKER_SCROLL_LOCK = 80,   // 80, 96, 112 left and y; the next code right
    MARKER_BOSS_TRIGGER = 82,  // 82, 98, 114 x and y
    MARKER_LEFT_TRIGGER = 83,  // 83, 99, 115
    MARKER_LOCK_STEP = 16,
    MARKER_BARRIER_TOP_LEFT = 84,
    MARKER_BARRIER_BOTTOM_RIGHT = 85,
};

// Reads one FMF file whole: the header fields in file order, then the layer
// data, which the reader owns.
class FmfReader {
public:
    char magic[4];
    uint32_t data_size;
    uint32_t width;
    uint32_t height;
    uint8_t chip_width;
    uint8_t chip_height;
    uint8_t layer_count;
    uint8_t bits_per_cell;
    uint8_t* data;
    const char* failure;  // after a failed open, why in words

    void fmf_init();
    // 1, or 0 for a missing or bad file or one with sides over the maxima.
    int fmf_open(const char* path, uint32_t max_width = UINT32_MAX, uint32_t max_height = UINT32_MAX);
    void fmf_close();
    const uint8_t* fmf_get_layer(int layer) const;
    int fmf_get_cell(int layer, int x, int y) const;  // -1 outside the map or the data read
    uint32_t fmf_get_width() const;
    uint32_t fmf_get_height() const;
    void fmf_destroy();
};

// An area's maps: the far and middle background map of stage s's files, and
// the main map (its back and front chips only when chip_layers), whose
// collision layer sets the markers and the player's start. False when the file
// is missing, bad or larger than the layers.
bool read_background_map(int s, int area);
bool read_main_map(int stage, int area, bool chip_layers);

// Empties the barrier rectangle marked in the map (turn-back markers and
// higher codes stay) and sets map_barrier_cleared. A map without both corners
// empties nothing; the rectangle is kept inside the map.
void clear_map_barrier();
