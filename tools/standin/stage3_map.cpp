// Stage 3's stand-in maps: area 1 and, past the elevator, area 2.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment STAGE3_GROUND[] = {{FLAT, 10}, {SLOPE_UP, 1}, {FLAT, 6}, {SLOPE_DOWN, 1}, {FLAT, 10},
                                 {WALL, 1}, {FLAT, 40}};
const Segment AREA2_GROUND[] = {{FLAT, 16}, {LEDGE, 6}, {FLAT, 10}, {SLOPE_UP, 1}, {FLAT, 40}};

const Placement STAGE3_OBJECTS[] = {
    {6, 8, 1},   {15, 7, 2},  {17, 7, 3},  {28, 8, 4},  {31, 7, 9},  {40, 8, 1},  {48, 8, 3},
    {14, 7, 193}, {35, 8, 195},
    {22, 8, 72}, {23, 8, 72}, {24, 8, 72}, {25, 8, 72},
    {36, 8, 73}, {37, 8, 73}, {38, 8, 73}, {39, 8, 73},
    {52, 8, 74}, {53, 8, 74}, {54, 8, 74}, {55, 8, 74}, // troopers of both kinds
    {64, 8, 11}, {70, 8, 13},                            // mid-boss, the elevator down
};
const Placement AREA2_OBJECTS[] = {
    {8, 8, 1},   {12, 8, 2},  {16, 4, 14},               // the spider in its shaft
    {30, 8, 196},
    {26, 8, 65}, {27, 8, 65}, {28, 8, 65}, {29, 8, 65},
    {5, 2, 225},                                         // the burning wreck
    {66, 8, 12},
};

const StagePlan AREA1_PLAN = {"data/map/stage3_1/map3.fmf", "data/map/stage3_1/map3b.fmf", STAGE3_GROUND,
                              count_of(STAGE3_GROUND), false, STAGE3_OBJECTS, count_of(STAGE3_OBJECTS)};
const StagePlan AREA2_PLAN = {"data/map/stage3_2/map3.fmf", "data/map/stage3_2/map3b.fmf", AREA2_GROUND,
                              count_of(AREA2_GROUND), false, AREA2_OBJECTS, count_of(AREA2_OBJECTS)};

}  // namespace

bool write_stage3_maps() {
    bool ok = write_stage_maps(AREA1_PLAN);
    ok = write_stage_maps(AREA2_PLAN) && ok;
    return ok;
}

}  // namespace standin
