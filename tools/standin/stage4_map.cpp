// Stage 4's stand-in map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

// Stage 4 is deep: its floor lies at row 40 (y 1600), where the standing
// container (fixed at y 1553, 47 px above its floor) and the mortar shells
// (which erupt on y 1600) expect it, and where the big walker, which waits for
// trigger 1 with the mech below y 1200, can start. The intro ground is flat to
// x 1000; the mid-boss fights about x 3000, the walking boss about x 5500.
const Segment STAGE4_GROUND[] = {{FLAT, 24}, {STEP_UP, 1}, {FLAT, 10}, {STEP_DOWN, 1},
                                 {FLAT, 8},  {ROOF, 4},    {FLAT, 112}};
constexpr int STAGE4_ROWS = 43;
constexpr int FLOOR_ROW = 40, ABOVE_FLOOR = FLOOR_ROW - 1, BOTTOM = STAGE4_ROWS - 1;

// The intro script high above the floor at column 4: the drop container
// (40 px left and 80 up of it, at x 180) falls 233 px to its first touchdown
// and settles in time for the hatch to lie open before play frame 377.
constexpr int INTRO_SCRIPT_ROW = 33;

const Placement STAGE4_OBJECTS[] = {
    {4, INTRO_SCRIPT_ROW, 13},
    {20, ABOVE_FLOOR, 14},  // the intro script, the standing container
    {30, 38, 1},
    {40, 39, 4},
    {46, 37, 2},
    {52, 39, 3},  // cannon, hover pod, ceiling turret, big walker
    {100, 39, 4},
    {104, 39, 1},  // between the two arenas
    {34, 38, 193},
    {98, 39, 195},
    {106, 39, 196},  // repair, power, large repair
    {22, 39, 74},
    {23, 39, 74},
    {24, 39, 74},  // troopers
    {56, 39, 75},
    {57, 39, 75},
    {58, 39, 75},   // troopers and a missile walker
    {75, 39, 11},   // the mech mid-boss
    {140, 39, 12},  // the walking boss
    // The balloon layers: each shows its two balloons about (-4522, +drop) from
    // its cell, measured from the first view, so the cells sit far to the right
    // and high up: the balloons start about x 500 to 900 +- 400 and y 1260 to
    // 1300, in the sky of the first view (its top at y 1290), above the hills.
    {125, 4, 225},
    {130, 7, 226},
    {135, 11, 227},
};

// Lock 0 up to the mid-boss's arena, lock 1 from there to the end; trigger 0
// at the arena's entry, trigger 1 before the big walker, trigger 2 before the
// boss; turn-back markers (kind 1) bound both arenas, jump markers (kind 0)
// stand before the mid-boss's walls; the barrier stands behind the boss.
const Placement STAGE4_MARKERS[] = {
    {2, BOTTOM, 80},        {88, BOTTOM, 81},        // lock 0, until the mech is beaten
    {62, BOTTOM, 96},       {159, BOTTOM, 97},       // lock 1
    {66, BOTTOM, 82},                                // trigger 0
    {48, BOTTOM, 98},                                // trigger 1: the big walker
    {124, BOTTOM, 114},                              // trigger 2
    {64, ABOVE_FLOOR, 50},  {86, ABOVE_FLOOR, 51},   // the mech's arena
    {65, ABOVE_FLOOR, 48},  {85, ABOVE_FLOOR, 49},   // its jumps before the walls
    {122, ABOVE_FLOOR, 50}, {156, ABOVE_FLOOR, 51},  // the boss's walk
    {157, 36, 84},          {157, 37, WALL_CELL},   {157, 38, WALL_CELL}, {157, 39, 85},  // the barrier
};

const StagePlan STAGE4_PLAN = {"data/map/stage4_1/map4.fmf",
                               "data/map/stage4_1/map4b.fmf",
                               STAGE4_GROUND,
                               count_of(STAGE4_GROUND),
                               false,
                               STAGE4_OBJECTS,
                               count_of(STAGE4_OBJECTS),
                               STAGE4_ROWS,
                               nullptr,
                               0,
                               STAGE4_MARKERS,
                               count_of(STAGE4_MARKERS)};

// The mech starts inside the drop container, at x 180 on the floor.
constexpr int START_COLUMN = 4, COMMON_START_COLUMN = 3, START_CODE = 16;

}  // namespace

bool write_stage4_maps() {
    MainMap map = build_main_map(STAGE4_PLAN);
    const int start_row = STAGE4_ROWS - 4;
    map.at(2, COMMON_START_COLUMN, start_row) = EMPTY_CHIP;
    map.at(2, START_COLUMN, start_row) = chip(START_CODE);
    bool ok = write_main_map(map, STAGE4_PLAN.main_path);
    ok = write_background_map(STAGE4_PLAN.background_path) && ok;
    return ok;
}

}  // namespace standin
