// Stage 1's stand-in map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

// Stage 1 runs long: the battleship's arena about x 5120, the walker boss's
// about x 10520. The mech walks it from the drop to the boss: its one wall is
// low enough to jump.
const Segment STAGE1_GROUND[] = {{FLAT, 14}, {SLOPE_UP, 2},   {FLAT, 8}, {STEP_DOWN, 1}, {FLAT, 6},  {LOW_WALL, 1},
                                 {FLAT, 10}, {SLOPE_DOWN, 1}, {FLAT, 8}, {LEDGE, 4},     {FLAT, 230}};

// from the top; the ground top is row 9 unless the profile moves it, so "the
// cell above the floor" is row 8 (7 or 6 on raised ground). Codes: 1-18 map
// enemies of type code - 1 (11 the mid-boss, 12 the boss, 13-18 set pieces),
// 65-76 wave generators (blocks of adjacent columns, so that the edge ring
// meets them on a beat), 193-197 item containers, 225-240 scenery of type
// code - 225. Stages 1-3 and the control check use the first sheet set's
// codes; stages 4-7 the second set's (map codes 1-7, generators 65-68, 74-76).
const Placement STAGE1_OBJECTS[] = {
    {2, 4, 13},  // the intro transport
    {6, 8, 1},
    {10, 8, 2},
    {25, 6, 4},
    {30, 7, 3},  // cannon, pillbox, bunker, big walker
    {34, 6, 9},
    {40, 7, 5},
    {53, 8, 1},
    {60, 9, 10},  // pop-up gun in the wall, missile walker, pop-up gun in the floor
    {12, 8, 193},
    {44, 7, 195},
    {65, 8, 196},  // repair, power, large repair
    {19, 6, 65},
    {20, 6, 65},
    {21, 6, 65},
    {22, 6, 65},  // troopers
    {47, 8, 66},
    {48, 8, 66},
    {49, 8, 66},
    {50, 8, 66},  // light and heavy tanks
    {60, 4, 69},
    {61, 4, 69},
    {62, 4, 69},  // flyers
    {64, 3, 70},
    {65, 3, 70},
    {66, 3, 70},
    {67, 3, 70},  // diving flyers
    {36, 6, 75},
    {37, 6, 75},
    {38, 6, 75},
    {39, 6, 75},  // troopers and a heavy tank
    {68, 8, 76},
    {69, 8, 76},
    {70, 8, 76},
    {71, 8, 76},  // the same, at a slower beat
    {170, 8, 76},
    {171, 8, 76},
    {172, 8, 76},
    {173, 8, 76},  // and after the battleship
    // The background battle: the ally squad, bombardment emitters, sky flashes,
    // the enemy squad and exactly one tower shield, which comes into view
    // (screen x 700 on the far layer) once the camera's left edge passes 6272.
    {5, 3, 225},
    {15, 2, 226},
    {19, 1, 226},
    {8, 1, 228},
    {23, 2, 228},
    {35, 3, 229},
    {26, 4, 232},
    // The battleship behind the barrier, and the buildings on its way to x 5120
    // close enough to be awake when it races in.
    {105, 8, 11},
    {107, 8, 14},
    {110, 8, 15},
    {113, 8, 16},
    {116, 8, 14},
    {119, 8, 15},
    {255, 8, 12},  // the walker boss
};
// Trigger 0 before the barrier and the battleship, lock 0 up to its arena,
// lock 1 from there to the end, trigger 1 before the boss; turn-back markers
// (kind 1) bound the battleship's and the boss's walks.
const Placement STAGE1_MARKERS[] = {
    {2, ROWS - 1, 80},   {143, ROWS - 1, 81},  // lock 0, until the battleship has sunk
    {112, ROWS - 1, 96}, {288, ROWS - 1, 97},  // lock 1
    {99, ROWS - 1, 82},                        // trigger 0
    {245, ROWS - 1, 98},                       // trigger 1
    {103, 0, 84},        {104, 0, WALL_CELL}, {103, 1, WALL_CELL}, {104, 1, WALL_CELL}, {103, 2, WALL_CELL},
    {104, 2, WALL_CELL}, {103, 3, WALL_CELL}, {104, 3, WALL_CELL}, {103, 4, WALL_CELL}, {104, 4, WALL_CELL},
    {103, 5, WALL_CELL}, {104, 5, WALL_CELL}, {103, 6, WALL_CELL}, {104, 6, WALL_CELL}, {103, 7, WALL_CELL},
    {104, 7, WALL_CELL}, {103, 8, WALL_CELL}, {104, 8, 85},  // the barrier, cleared when the battleship wakes
    {112, 8, 50},        {141, 8, 51},                       // the battleship's arena
    {240, 8, 50},        {285, 8, 51},                       // the boss's
};

const StagePlan STAGE1_PLAN = {"data/map/stage1_1/map1.fmf",
                               "data/map/stage1_1/map1b.fmf",
                               STAGE1_GROUND,
                               count_of(STAGE1_GROUND),
                               false,
                               STAGE1_OBJECTS,
                               count_of(STAGE1_OBJECTS),
                               ROWS,
                               nullptr,
                               0,
                               STAGE1_MARKERS,
                               count_of(STAGE1_MARKERS)};

}  // namespace

bool write_stage1_maps() {
    bool ok = write_stage_maps(STAGE1_PLAN);
    return ok;
}

}  // namespace standin
