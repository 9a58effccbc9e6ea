// Stage 5's stand-in map: the flight has no background map and its chip
// layers are never drawn. A deck runs the whole width with its top at y 2960,
// below the height where the closing lift ends (the mech stands at y 2918 and
// is lifted to 2782, toward the station); the view of the exit (its top at
// y 2779) lies inside the map's 80 rows, with the missile ship in it. The set pieces take the first map-enemy slots,
// far below the slots the wave formations write into (54 to 83).
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

constexpr int STAGE5_ROWS = 80;
constexpr int DECK_TOP_ROW = 74;           // y 2960
const Segment FLAT_DECK[] = {{FLAT, 54}};  // 56 columns with the end walls: the middle at x 1120

const Placement STAGE5_OBJECTS[] = {
    {4, 60, 16},   {6, 60, 17},   {8, 60, 18},  // item dropper and the two wave scripts
    {26, 65, 13},                               // the mothership, high over the deck
    {40, 68, 12},                               // the boss: its y is the height it enters at
    {48, 73, 11},                               // the mid-boss at the flight altitude, on the deck
    {27, 76, 14},                               // the missile ship, in the deck at the map's middle
    {28, 60, 225},                              // the cloud emitter
    {10, 66, 230}, {18, 64, 230}, {34, 67, 230}, {44, 63, 230}, {50, 68, 230},  // small ally ships
    {14, 62, 231}, {38, 63, 231},                                               // large ally ships
};

// Camera zone 0 keeps the view's bottom at the deck's first row until the
// mothership scene opens it; lock 0 spans the map below the deck, so that it
// holds wherever the mech flies until the mid-boss is beaten; the barrier is
// a wall right of the items of the first drops, cleared at timeline 50.
constexpr int BARRIER_COLUMN = 32, BARRIER_TOP_ROW = 63;
const Placement STAGE5_MARKERS[] = {
    {1, DECK_TOP_ROW, 64},
    {54, DECK_TOP_ROW, 65},
    {2, STAGE5_ROWS - 1, 80},
    {54, STAGE5_ROWS - 1, 81},
    {BARRIER_COLUMN - 1, BARRIER_TOP_ROW, 84},
    {BARRIER_COLUMN + 1, DECK_TOP_ROW - 1, 85},
};

const StagePlan STAGE5_PLAN = {"data/map/stage5_1/map5.fmf",
                               nullptr,
                               FLAT_DECK,
                               count_of(FLAT_DECK),
                               false,
                               STAGE5_OBJECTS,
                               count_of(STAGE5_OBJECTS),
                               STAGE5_ROWS,
                               nullptr,
                               0,
                               STAGE5_MARKERS,
                               count_of(STAGE5_MARKERS)};

void solid(MainMap& map, int c, int r) { map.at(2, c, r) = map.at(1, c, r) = chip(SOLID); }

// Raises the ground to the deck and moves the start onto it.
void raise_deck(MainMap& map) {
    for (int c = 1; c < map.width - 1; ++c) {
        for (int r = DECK_TOP_ROW; r < map.rows; ++r) {
            if (map.at(2, c, r) == EMPTY_CHIP) solid(map, c, r);
        }
    }
    for (int c = 0; c < map.width; ++c) {
        if (map.at(2, c, STAGE5_ROWS - 4) == chip(16)) solid(map, c, STAGE5_ROWS - 4);
    }
    map.at(2, 3, DECK_TOP_ROW - 1) = chip(16);
    for (int r = BARRIER_TOP_ROW + 1; r < DECK_TOP_ROW; ++r) solid(map, BARRIER_COLUMN, r);
}

}  // namespace

bool write_stage5_maps() {
    MainMap map = build_main_map(STAGE5_PLAN);
    raise_deck(map);
    return write_main_map(map, STAGE5_PLAN.main_path);
}

}  // namespace standin
