// Stage 6's stand-in map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment STAGE6_GROUND[] = {{FLAT, 10}, {SLOPE_UP, 2}, {FLAT, 6}, {STEEP_UP, 1}, {FLAT, 6},
                                 {SLOPE_DOWN, 3}, {ROOF, 4}, {FLAT, 46}};

const Placement STAGE6_OBJECTS[] = {
    {5, 8, 1},   {24, 5, 3},  {42, 4, 4},  {35, 6, 2},  {40, 8, 1},  {45, 8, 5},  {55, 6, 6},  // ceiling turret under the roof
    {17, 6, 193}, {50, 8, 196},
    {36, 8, 66}, {37, 8, 66}, {38, 8, 66}, {39, 8, 66},
    {58, 8, 76}, {59, 8, 76}, {60, 8, 76}, {61, 8, 76},
    {64, 8, 67}, {65, 8, 67}, {66, 8, 67}, {67, 8, 67},  // troopers and flyers
    {20, 1, 225}, {30, 8, 226},                          // discharge emitters, ceiling and floor
    {70, 8, 11}, {81, 8, 12},                            // the blade mech in its arena; the boss
};

// Lock 0 holds the camera left of x 3200 until the blade mech is down, lock 1
// from its arena on. Trigger 0 wakes the mech as the player enters the arena
// (columns 57 to 79, x 2280 to 3200), whose ends turn it back; it jumps at
// the markers inside.
constexpr int BOTTOM = ROWS - 1;
const Placement STAGE6_MARKERS[] = {
    {2, BOTTOM, 80},  {80, BOTTOM, 81},   // lock 0
    {56, BOTTOM, 96}, {83, BOTTOM, 97},   // lock 1, once the mech is down
    {60, BOTTOM, 82},                     // trigger 0: the blade mech
    {57, 8, 50},      {79, 8, 51},        // its arena's ends
    {62, 8, 48},      {76, 8, 49},        // its jump markers
};

const StagePlan STAGE6_PLAN = {"data/map/stage6_1/map6.fmf", "data/map/stage6_1/map6b.fmf", STAGE6_GROUND,
                               count_of(STAGE6_GROUND), false, STAGE6_OBJECTS, count_of(STAGE6_OBJECTS), ROWS,
                               nullptr, 0, STAGE6_MARKERS, count_of(STAGE6_MARKERS)};

}  // namespace

bool write_stage6_maps() {
    bool ok = write_stage_maps(STAGE6_PLAN);
    return ok;
}

}  // namespace standin
