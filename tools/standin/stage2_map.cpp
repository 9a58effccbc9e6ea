// Stage 2's stand-in map.
#include "tools/standin/art.h"
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

// 18 rows, the ground's top at row 15 (y 600). The depth is what the two
// flying set pieces need: standing on the ground the view spans about y 270
// to 720, so the carrier's activity box (y 500 to 1460, it starts at y 980)
// and the gunship's (y -605 to 355, it waits at y -125) both meet it. The
// walker boss stands at y 600 - 409 = 191, above the y 920 it sinks to.
constexpr int STAGE2_ROWS = 18;
constexpr int ABOVE_FLOOR = 14;  // the row just above the ground

const Segment STAGE2_GROUND[] = {{FLAT, 12}, {SLOPE_UP, 1}, {FLAT, 6}, {SLOPE_DOWN, 1}, {FLAT, 183}};

const Placement STAGE2_OBJECTS[] = {
    // The way to the first arena: common enemies, items and trooper waves.
    {8, ABOVE_FLOOR, 1},
    {30, ABOVE_FLOOR, 2},
    {38, ABOVE_FLOOR, 4},
    {46, ABOVE_FLOOR, 3},
    {17, 13, 194},
    {42, ABOVE_FLOOR, 193},
    {56, ABOVE_FLOOR, 197},
    {24, ABOVE_FLOOR, 67},
    {25, ABOVE_FLOOR, 67},
    {26, ABOVE_FLOOR, 67},
    {27, ABOVE_FLOOR, 67},
    {33, ABOVE_FLOOR, 68},
    {34, ABOVE_FLOOR, 68},
    {35, ABOVE_FLOOR, 68},
    {36, ABOVE_FLOOR, 68},
    {50, ABOVE_FLOOR, 71},
    {51, ABOVE_FLOOR, 71},
    {52, ABOVE_FLOOR, 71},
    // The three troop rows far behind (scenery 0 far, 1 middle, 2 near).
    {10, 0, 225},
    {30, 0, 226},
    {50, 0, 227},
    // The first arena: the carrier climbs away, then the gunship comes down;
    // the terrain slab hangs over the bridge that the gunship's death opens.
    {70, ABOVE_FLOOR, 17},
    {72, 2, 11},
    {73, 5, 13},
    {90, ABOVE_FLOOR, 196},
    // The dashing mech's arena.
    {120, ABOVE_FLOOR, 14},
    // Repairs and power on the way to the boss.
    {139, ABOVE_FLOOR, 196},
    {140, ABOVE_FLOOR, 196},
    {141, ABOVE_FLOOR, 196},
    {142, ABOVE_FLOOR, 196},
    {143, ABOVE_FLOOR, 196},
    {144, ABOVE_FLOOR, 195},
    {145, ABOVE_FLOOR, 196},
    {146, ABOVE_FLOOR, 195},
    // The walker boss's arena, the building and the object between it and
    // the way in.
    {160, 8, 15},
    {167, 9, 16},
    {180, ABOVE_FLOOR, 12},
};

constexpr int BOTTOM = STAGE2_ROWS - 1;
const Placement STAGE2_MARKERS[] = {
    {2, BOTTOM, 80},
    {74, BOTTOM, 81},  // lock 0: past trigger 0 the first arena is one view, x 2360 to 3000

    {85, BOTTOM, 96},
    {140, BOTTOM, 97},  // lock 1, the mech's arena
    {141, BOTTOM, 112},
    {202, BOTTOM, 113},  // lock 2, the boss's arena
    {60, BOTTOM, 82},    // trigger 0: the carrier, then the gunship
    {100, BOTTOM, 98},   // trigger 1: the dashing mech
    {150, BOTTOM, 114},  // trigger 2: the walker boss
    // The gate in the first arena and the bridge over the pit beside it, both
    // cleared when the gunship explodes (the corners lie at the map's top over
    // the gate and in the bridge's lower row).
    {70, 0, 84},
    {75, 16, 85},
    // The mech turns back at its arena's ends and jumps at the markers inside.
    {102, ABOVE_FLOOR, 50},
    {138, ABOVE_FLOOR, 51},
    {105, ABOVE_FLOOR, 48},
    {135, ABOVE_FLOOR, 49},
    {109, ABOVE_FLOOR, 52},
    {131, ABOVE_FLOOR, 53},
    // The boss backs off from its arena's ends.
    {153, ABOVE_FLOOR, 50},
    {200, ABOVE_FLOOR, 51},
};

const StagePlan STAGE2_PLAN = {"data/map/stage2_1/map2.fmf",
                               "data/map/stage2_1/map2b.fmf",
                               STAGE2_GROUND,
                               count_of(STAGE2_GROUND),
                               false,
                               STAGE2_OBJECTS,
                               count_of(STAGE2_OBJECTS),
                               STAGE2_ROWS,
                               nullptr,
                               0,
                               STAGE2_MARKERS,
                               count_of(STAGE2_MARKERS)};

// The first arena's gate. The gunship hovers at stations up to 200 px beside
// the mech, and a flyer is stopped by a wall only as it crosses a cell's
// middle, so no wall holds it: what keeps it in the view is where the mech can
// stand. The gate, a solid column from the map's top to the ground 200 px
// short of the view's right edge, stops the mech there until the gunship's
// death clears it with the bridge; it is drawn on the front layer, which the
// clearing empties.
constexpr int GATE_COLUMN = 70, GATE_TOP_ROW = 1, GATE_LOWEST_ROW = ABOVE_FLOOR;  // row 0 holds the barrier's corner
constexpr int BARRIER_LEFT = GATE_COLUMN, BARRIER_RIGHT = 75, BARRIER_BOTTOM = 16;

void raise_gate(MainMap& map) {
    for (int r = GATE_TOP_ROW; r <= GATE_LOWEST_ROW; ++r) map.at(2, GATE_COLUMN, r) = chip(SOLID);
    // Everything the barrier holds is drawn in front, so that it vanishes with
    // the cells the gunship's death clears.
    for (int c = BARRIER_LEFT; c <= BARRIER_RIGHT; ++c) {
        for (int r = 0; r <= BARRIER_BOTTOM; ++r) {
            const bool solid = map.at(2, c, r) == chip(SOLID);
            map.at(1, c, r) =
                solid ? chip(r > 0 && map.at(2, c, r - 1) == chip(SOLID) ? INNER_GROUND_CHIP : SOLID) : EMPTY_CHIP;
            map.at(0, c, r) = EMPTY_CHIP;
        }
    }
}

}  // namespace

bool write_stage2_maps() {
    MainMap map = build_main_map(STAGE2_PLAN);
    raise_gate(map);
    bool ok = write_main_map(map, STAGE2_PLAN.main_path);
    ok = write_background_map(STAGE2_PLAN.background_path) && ok;
    return ok;
}

}  // namespace standin
