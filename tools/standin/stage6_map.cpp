// Stage 6's stand-in map.
//
// The fortress is deep: its traps spring at fixed points, so the floors run
// where those points want them. From the start (floor y 1200) the player walks
// under a low roof past the discharge emitters and the first ceiling turret
// (which springs for a player between x 1040 and 1080), on into the blade
// mech's arena (x 2360 to 3000, one view); past it the floor steps down to
// y 1280, where a second roof holds a ceiling turret over a floor turret (both
// spring for a player between x 4200 and 4240), then drops into a shaft to
// y 1640, where the third pair waits under a roof (x 4400 to 4440). The roofs
// are girder work seen from below. A long steep climb leads up
// to the boss's arena, whose floor at y 720 runs from x 5440 to the map's right
// wall at x 6240: the arena bullets are freed outside that span.
#include <vector>

#include "tools/standin/art.h"
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

constexpr int STAGE6_ROWS = 52;
constexpr int BOTTOM = STAGE6_ROWS - 1;
constexpr int INNER_COLUMNS = 155;  // with the two end walls: x 0 to 6280
const Segment STAGE6_GROUND[] = {{FLAT, INNER_COLUMNS}};

// Floors by column: the first solid row.
constexpr int START_FLOOR = 30;                             // y 1200
constexpr int AFTER_MECH_FROM = 84, AFTER_MECH_FLOOR = 32;  // y 1280
constexpr int SHAFT_FROM = 107, LOW_FLOOR = 41;             // y 1640
constexpr int CLIMB_FROM = 113, CLIMB_TO = 135;             // one row a column, steep
constexpr int ARENA_FROM = 136, ARENA_FLOOR = 18;           // y 720
constexpr int STEEP_SLOPE = 2;

struct Roof {
    int first, last, lowest_row;  // solid from the top down to lowest_row
};
const Roof ROOFS[] = {
    {12, 32, 23},    // over the emitters and the first ceiling turret: open rows 24 to 29
    {100, 106, 25},  // over the second pair: open rows 26 to 31
    {110, 112, 35},  // over the third pair: open rows 36 to 40
};

int floor_row(int c) {
    if (c >= ARENA_FROM) return ARENA_FLOOR;
    if (c >= CLIMB_FROM) return LOW_FLOOR - 1 - (c - CLIMB_FROM);
    if (c >= SHAFT_FROM) return LOW_FLOOR;
    if (c >= AFTER_MECH_FROM) return AFTER_MECH_FLOOR;
    return START_FLOOR;
}
bool climbing(int c) { return c >= CLIMB_FROM && c <= CLIMB_TO; }
int roof_row(int c) {
    for (const Roof& r : ROOFS) {
        if (c >= r.first && c <= r.last) return r.lowest_row;
    }
    return -1;
}

constexpr int ABOVE_START = START_FLOOR - 1, ABOVE_AFTER_MECH = AFTER_MECH_FLOOR - 1, ABOVE_LOW = LOW_FLOOR - 1;

// Object codes: a map enemy of type t is code t + 1; scenery type s is 225 + s;
// 206 and 207 the switchable hazards (on the ground, hanging).
const Placement STAGE6_OBJECTS[] = {
    {16, 24, 225},
    {16, 25, 207},  // the ceiling emitter, a hanging hazard under it
    {20, 29, 226},
    {20, 28, 206},          // the floor emitter, a hazard on the floor over it
    {26, 24, 18},           // ceiling turret (type 17): the player between x 1040 and 1080
    {8, ABOVE_START, 193},  // a repair crate
    {36, ABOVE_START, 66},
    {37, ABOVE_START, 66},
    {38, ABOVE_START, 66},
    {39, ABOVE_START, 66},        // troopers
    {70, ABOVE_START, 11},        // the blade mech in its arena
    {86, ABOVE_AFTER_MECH, 195},  // power
    {88, ABOVE_AFTER_MECH, 67},
    {89, ABOVE_AFTER_MECH, 67},
    {90, ABOVE_AFTER_MECH, 67},  // troopers and flyers
    {105, 26, 16},
    {106, ABOVE_AFTER_MECH, 17},  // ceiling and floor turrets (15, 16): x 4200 to 4240
    {111, 36, 14},
    {112, ABOVE_LOW, 15},  // ceiling and floor turrets (13, 14): x 4400 to 4440
    {107, ABOVE_LOW, 67},
    {108, ABOVE_LOW, 67},
    {109, ABOVE_LOW, 67},
    {110, ABOVE_LOW, 67},         // troopers and flyers at the shaft's foot
    {138, ARENA_FLOOR - 1, 196},  // a large repair at the arena's entry
    {146, 10, 12},  // the boss: its body at (5880, 596), the true form starts at y 686, below the 400 it rises to
};

// Lock 0 holds the camera left of x 3000 until the blade mech is down, lock 1
// from its arena to the map's end. Trigger 0 wakes the mech as the player
// passes x 2400 and sets the arena's left wall at x 2360, so the arena is one
// view (x 2360 to 3000); the mech turns back at markers well inside it
// (columns 62 and 71, x 2480 to 2880: a dash carries it some 70 px past them;
// in the air it does not read them) and jumps at the markers between. Trigger 1 starts the boss's fight and
// its fade-in as the player reaches the arena.
const Placement STAGE6_MARKERS[] = {
    {2, BOTTOM, 80},          {74, BOTTOM, 81},             // lock 0
    {56, BOTTOM, 96},         {INNER_COLUMNS, BOTTOM, 97},  // lock 1, once the mech is down
    {60, BOTTOM, 82},                                       // trigger 0: the blade mech
    {62, ABOVE_START, 50},    {71, ABOVE_START, 51},        // its arena's ends
    {64, ABOVE_START, 48},    {69, ABOVE_START, 49},        // its jump markers
    {ARENA_FROM, BOTTOM, 98},                               // trigger 1: the boss
};

const StagePlan STAGE6_PLAN = {"data/map/stage6_1/map6.fmf",
                               "data/map/stage6_1/map6b.fmf",
                               STAGE6_GROUND,
                               count_of(STAGE6_GROUND),
                               false,
                               STAGE6_OBJECTS,
                               count_of(STAGE6_OBJECTS),
                               STAGE6_ROWS,
                               nullptr,
                               0,
                               STAGE6_MARKERS,
                               count_of(STAGE6_MARKERS)};

// One inner cell, on the collision layer and as the back layer's picture: the
// top of a floor shows its lit edge, ground under ground the inner chip; a
// roof shows its girder work, its lowest row a lit lower edge.
void set_cell(MainMap& map, int c, int r, int code, int picture) {
    map.at(2, c, r) = code ? chip(code) : 0;
    map.at(1, c, r) = EMPTY_CHIP;
    map.at(0, c, r) = code ? chip(picture) : EMPTY_CHIP;
    if (!code && (c * 7 + r * 3) % 11 == 0) map.at(0, c, r) = chip(128 + (c % 16));
}

int cell_picture(int code, int r, int floor, int roof) {
    if (r <= roof) return r == roof ? ROOF_EDGE_CHIP : ROOF_CHIP;
    return r > floor && code == SOLID ? INNER_GROUND_CHIP : code;
}

// Reshapes the flat ground the builder laid into the fortress's floors and
// roofs, keeping the bottom row (camera zone, locks and triggers) and the end walls.
void shape_fortress(MainMap& map) {
    for (int c = 1; c < map.width - 1; ++c) {
        const int floor = floor_row(c), roof = roof_row(c);
        for (int r = 0; r < BOTTOM; ++r) {
            int code = 0;
            if (r <= roof) code = SOLID;
            if (r == floor) code = climbing(c) ? STEEP_SLOPE : SOLID;
            if (r > floor) code = SOLID;
            set_cell(map, c, r, code, cell_picture(code, r, floor, roof));
        }
    }
    for (const Placement& p : STAGE6_MARKERS) {
        if (p.row != BOTTOM) map.at(2, p.column, p.row) = chip(p.code);
    }
}

}  // namespace

bool write_stage6_maps() {
    MainMap map = build_main_map(STAGE6_PLAN);
    shape_fortress(map);
    constexpr int START_COLUMN = 3, START_CODE = 16;
    map.at(2, START_COLUMN, ABOVE_START) = chip(START_CODE);
    bool ok = write_main_map(map, STAGE6_PLAN.main_path);
    ok = write_background_map(STAGE6_PLAN.background_path) && ok;
    return ok;
}

}  // namespace standin
