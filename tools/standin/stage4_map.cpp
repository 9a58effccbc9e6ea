// Stage 4's stand-in map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment STAGE4_GROUND[] = {{FLAT, 12}, {STEP_UP, 1}, {FLAT, 6}, {STEP_UP, 1}, {FLAT, 8}, {SLOPE_DOWN, 2},
                                 {ROOF, 4}, {FLAT, 6}, {WALL, 1}, {FLAT, 36}};

// Stage 4 is deep: its floor lies at row 40 (y 1600), so that the big walker,
// which waits for the mech down there and for boss trigger 1, can start.
constexpr int STAGE4_ROWS = 43;
const Placement STAGE4_OBJECTS[] = {
    {4, 33, 13},  {8, 39, 14},                           // the intro drop and its container
    {16, 38, 1},  {24, 37, 5},  {30, 36, 4},  {34, 37, 2},  {38, 39, 1},  // cannon, missile walker, pod, ceiling turret
    {50, 36, 4},  {54, 39, 3},  {56, 37, 6},  {60, 34, 7},  // pod, big walker, hover platform, gunship
    {18, 38, 193}, {40, 39, 195},
    {10, 39, 65}, {11, 39, 65}, {12, 39, 65},
    {33, 39, 74}, {34, 39, 74}, {35, 39, 74}, {36, 39, 74},
    {46, 39, 75}, {47, 39, 75}, {48, 39, 75}, {49, 39, 75},
    {62, 39, 67}, {63, 39, 67}, {64, 39, 67}, {65, 39, 67},  // troopers and flyers
    {10, 33, 225}, {30, 33, 226}, {50, 33, 227},          // balloons near, mid, far
    {70, 39, 11}, {77, 39, 12},
};
const Placement STAGE4_MARKERS[] = {
    {44, STAGE4_ROWS - 1, 98},  // boss trigger 1: the big walker beyond it starts once the mech passes
};

const StagePlan STAGE4_PLAN = {"data/map/stage4_1/map4.fmf", "data/map/stage4_1/map4b.fmf", STAGE4_GROUND,
                               count_of(STAGE4_GROUND), false, STAGE4_OBJECTS, count_of(STAGE4_OBJECTS), STAGE4_ROWS,
                               STAGE4_MARKERS, count_of(STAGE4_MARKERS)};

}  // namespace

bool write_stage4_maps() {
    bool ok = write_stage_maps(STAGE4_PLAN);
    return ok;
}

}  // namespace standin
