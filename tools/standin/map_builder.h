// Building blocks of the stand-in stage maps: a main map is a ground profile
// (flat runs, slopes, steps, walls) plus markers and object placements, and
// each stage's file holds its own plan as small tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

constexpr int ROWS = 12;
constexpr uint16_t EMPTY_CHIP = 0x00ff;  // low byte 255: no chip, no code
constexpr int SOLID = 1;
// A WALL_CELL among a stage's own markers is a solid block on the collision
// and front layers.
constexpr int WALL_CELL = -1;

enum Piece { FLAT, SLOPE_UP, SLOPE_DOWN, STEEP_UP, STEP_UP, STEP_DOWN, WALL, LOW_WALL, LEDGE, ROOF };
struct Segment {
    Piece piece;
    int length;
};
// Object placements, one list per map: {column, row, object code}. Rows count
// from the top; the ground top is row 9 unless the profile moves it, so "the
// cell above the floor" is row 8 (7 or 6 on raised ground). Codes: 1-18 map
// enemies of type code - 1 (11 the mid-boss, 12 the boss, 13-18 set pieces),
// 65-76 wave generators (blocks of adjacent columns, so that the edge ring
// meets them on a beat), 193-197 item containers, 225-240 scenery of type
// code - 225. Stages 1-3 and the control check use the first sheet set's
// codes; stages 4-7 the second set's (map codes 1-7, generators 65-68, 74-76).
struct Placement {
    int column, row, code;
};  // row counted from the top

struct StagePlan {
    const char* main_path;
    const char* background_path;  // null: the stage has no background map
    const Segment* segments;
    int segment_count;
    bool edge_floors;
    const Placement* objects;  // object-layer spawn codes
    int object_count;
    int rows = ROWS;                     // deeper maps keep their ground three rows above the bottom
    const Placement* markers = nullptr;  // extra collision-layer markers
    int marker_count = 0;
    // A stage whose arenas need their own locks, triggers, barrier and
    // turn-back markers lists them here; they replace the common locks and trigger.
    const Placement* own_markers = nullptr;
    int own_marker_count = 0;
};

struct MainMap {
    int width = 0;
    int rows = 0;
    std::vector<uint16_t> layers[4];
    uint16_t& at(int layer, int c, int r) { return layers[layer][size_t(r) * width + c]; }
};

// The stored cell of a collision or object code.
uint16_t chip(int id);

// The map a plan describes, before it is written: a stage may change cells of
// it (a gap, a shaft) before write_fmf.
MainMap build_main_map(const StagePlan& plan);
bool write_fmf(const std::string& relative, int width, int height, int chip_size, const std::vector<uint16_t>* layers,
               int layer_count);
bool write_main_map(const MainMap& map, const char* path);
// Builds and writes the plan's main map and, where it has one, its background map.
bool write_stage_maps(const StagePlan& plan);
bool write_background_map(const char* path);

template <int N>
constexpr int count_of(const Segment (&)[N]) {
    return N;
}
template <int N>
constexpr int count_of(const Placement (&)[N]) {
    return N;
}

}  // namespace standin
