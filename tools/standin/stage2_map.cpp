// Stage 2's stand-in map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment STAGE2_GROUND[] = {{FLAT, 12}, {STEEP_UP, 1}, {FLAT, 6}, {SLOPE_DOWN, 1}, {FLAT, 10},
                                 {STEP_UP, 1}, {FLAT, 8}, {STEP_DOWN, 1}, {FLAT, 34}};

const Placement STAGE2_OBJECTS[] = {
    {8, 8, 1},   {16, 7, 2},  {29, 8, 4},  {36, 7, 3},  {45, 8, 5},  {50, 9, 10},
    {18, 7, 194}, {38, 7, 193}, {55, 8, 197},
    {24, 8, 67}, {25, 8, 67}, {26, 8, 67}, {27, 8, 67},
    {46, 8, 68}, {47, 8, 68}, {48, 8, 68}, {49, 8, 68},
    {52, 8, 71}, {53, 8, 71}, {54, 8, 71},
    {10, 3, 225}, {30, 3, 226}, {50, 3, 227},            // the troop rows
    {63, 8, 17}, {66, 3, 11}, {73, 8, 12},               // carrier and gunship, boss
};

const StagePlan STAGE2_PLAN = {"data/map/stage2_1/map2.fmf", "data/map/stage2_1/map2b.fmf", STAGE2_GROUND,
                               count_of(STAGE2_GROUND), false, STAGE2_OBJECTS, count_of(STAGE2_OBJECTS)};

}  // namespace

bool write_stage2_maps() {
    bool ok = write_stage_maps(STAGE2_PLAN);
    return ok;
}

}  // namespace standin
