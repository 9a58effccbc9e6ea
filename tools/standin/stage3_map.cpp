// Stage 3's stand-in maps: area 1 with the mech's arena and the elevator at
// its far end, and, past the ride up, area 2: a shaft with the spider, the
// wreck high up and the boss's arena on top.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

// Area 1 lies deep, its floor at y 1080, so that the elevator at column 112
// (x 4480, where the events stop the walk that starts at x 4000) rises through
// free space to y 800, where the ride ends.
constexpr int AREA1_ROWS = 30;
constexpr int AREA1_FLOOR = AREA1_ROWS - 3;
constexpr int A1 = AREA1_FLOOR - 1;  // the cell above the floor
const Segment AREA1_GROUND[] = {{FLAT, 10}, {SLOPE_UP, 1}, {FLAT, 6}, {SLOPE_DOWN, 1},
                                {FLAT, 10}, {LOW_WALL, 1}, {FLAT, 91}};
const Placement AREA1_OBJECTS[] = {
    {6, A1, 1},
    {15, A1 - 1, 2},
    {17, A1 - 1, 3},
    {28, A1, 4},
    {31, A1 - 1, 9},
    {40, A1, 1},
    {48, A1, 3},
    {14, A1 - 1, 193},
    {35, A1, 195},
    {90, A1, 196},
    {22, A1, 72},
    {23, A1, 72},
    {24, A1, 72},
    {25, A1, 72},
    {36, A1, 73},
    {37, A1, 73},
    {38, A1, 73},
    {39, A1, 73},
    {44, A1, 74},
    {45, A1, 74},
    {46, A1, 74},
    {47, A1, 74},            // troopers of both kinds
    {70, A1, 11},            // the mech
    {112, AREA1_FLOOR, 13},  // the elevator, its platform at the floor
};
// Lock 0 up to the mech's arena, lock 2 from there on once the mech is down
// (midboss_done 2); trigger 0 at the arena's entry; turn-back markers (kind 1)
// at its ends and jump markers (kinds 0 and 2) inside it.
const Placement AREA1_MARKERS[] = {
    {2, AREA1_ROWS - 1, 80},
    {81, AREA1_ROWS - 1, 81},
    {57, AREA1_ROWS - 1, 112},
    {122, AREA1_ROWS - 1, 113},
    {58, AREA1_ROWS - 1, 82},
    {59, A1, 50},
    {80, A1, 51},
    {62, A1, 48},
    {77, A1, 49},
    {65, A1, 52},
    {74, A1, 53},
};

// Area 2: the start at the bottom left, the spider's shaft between x 440 and
// 840 (columns 11 to 20, walls at 10 and 21) climbed on one-way ledges every
// 120 px along both walls, the middle left open for the spider and for shots
// at it, and the boss's arena floor at y 400 over x 120 to 1320, one-way
// where the shaft comes up through it. The boss stands at x 720 over the ten
// hatches (x 171 + 122k, y 386).
constexpr int AREA2_ROWS = 40;
constexpr int AREA2_FLOOR = AREA2_ROWS - 3;
constexpr int A2 = AREA2_FLOOR - 1;
constexpr int SHAFT_LEFT_WALL = 10, SHAFT_RIGHT_WALL = 21;
constexpr int ARENA_ROW = 10, ARENA_FIRST = 3, ARENA_LAST = 32;
constexpr int WALL_FROM_ROW = ARENA_ROW + 1, WALL_TO_ROW = 31;
constexpr int FIRST_LEDGE_ROW = 13, LAST_LEDGE_ROW = 34, LEDGE_EVERY = 3, LEDGE_WIDTH = 3;
constexpr int ONE_WAY = 33;
const Segment AREA2_GROUND[] = {{FLAT, 38}};
const Placement AREA2_OBJECTS[] = {
    {8, A2, 1},   {6, A2, 196}, {24, A2, 65}, {25, A2, 65},
    {26, A2, 65}, {27, A2, 65}, {16, 30, 14},  // the spider at the foot of its beat, in view from the start
    {5, 2, 225},                               // the burning wreck
    {18, 6, 12},                               // the boss
};
// Camera zone 0 is the arena, its view's bottom at the arena floor; zone 1 the
// rest. Trigger 0 (a solid cell) stands in the air left of the arena, at its
// height: the fight starts once the mech is up on the arena.
const Placement AREA2_MARKERS[] = {
    {1, ARENA_ROW, 64},
    {38, ARENA_ROW, 65},
    {1, AREA2_ROWS - 1, 66},
    {38, AREA2_ROWS - 1, 67},
    {ARENA_FIRST - 1, ARENA_ROW - 1, 82},
};

const StagePlan AREA1_PLAN = {"data/map/stage3_1/map3.fmf",
                              "data/map/stage3_1/map3b.fmf",
                              AREA1_GROUND,
                              count_of(AREA1_GROUND),
                              false,
                              AREA1_OBJECTS,
                              count_of(AREA1_OBJECTS),
                              AREA1_ROWS,
                              nullptr,
                              0,
                              AREA1_MARKERS,
                              count_of(AREA1_MARKERS)};
const StagePlan AREA2_PLAN = {"data/map/stage3_2/map3.fmf",
                              "data/map/stage3_2/map3b.fmf",
                              AREA2_GROUND,
                              count_of(AREA2_GROUND),
                              false,
                              AREA2_OBJECTS,
                              count_of(AREA2_OBJECTS),
                              AREA2_ROWS,
                              nullptr,
                              0,
                              AREA2_MARKERS,
                              count_of(AREA2_MARKERS)};

void set_cell(MainMap& map, int c, int r, int code) {
    map.at(2, c, r) = chip(code);
    map.at(1, c, r) = chip(code);
}

void build_shaft_and_arena(MainMap& map) {
    for (int c = ARENA_FIRST; c <= ARENA_LAST; ++c) {
        const bool in_shaft = c > SHAFT_LEFT_WALL && c < SHAFT_RIGHT_WALL;
        set_cell(map, c, ARENA_ROW, in_shaft ? ONE_WAY : SOLID);
    }
    for (int r = WALL_FROM_ROW; r <= WALL_TO_ROW; ++r) {
        set_cell(map, SHAFT_LEFT_WALL, r, SOLID);
        set_cell(map, SHAFT_RIGHT_WALL, r, SOLID);
    }
    for (int r = FIRST_LEDGE_ROW; r <= LAST_LEDGE_ROW; r += LEDGE_EVERY) {
        for (int n = 1; n <= LEDGE_WIDTH; ++n) {
            set_cell(map, SHAFT_LEFT_WALL + n, r, ONE_WAY);
            set_cell(map, SHAFT_RIGHT_WALL - n, r, ONE_WAY);
        }
    }
    // The default whole-map camera zone gives way to the two above.
    map.at(2, 1, AREA2_ROWS - 1) = chip(66);
    map.at(2, map.width - 2, AREA2_ROWS - 1) = chip(67);
}

}  // namespace

bool write_stage3_maps() {
    bool ok = write_stage_maps(AREA1_PLAN);
    MainMap area2 = build_main_map(AREA2_PLAN);
    build_shaft_and_arena(area2);
    ok = write_main_map(area2, AREA2_PLAN.main_path) && ok;
    ok = write_background_map(AREA2_PLAN.background_path) && ok;
    return ok;
}

}  // namespace standin
