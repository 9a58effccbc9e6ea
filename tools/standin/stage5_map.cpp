// Stage 5's stand-in map: the flight has no background map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment FLAT_GROUND[] = {{FLAT, 90}};

const Placement STAGE5_OBJECTS[] = {
    {10, 3, 13}, {46, 6, 14}, {20, 4, 16}, {30, 4, 17}, {40, 4, 18},  // mothership, missile ship, drops, wave scripts
    {25, 5, 4},  {35, 6, 6},  {55, 5, 4},  {70, 3, 7},
    {5, 2, 225}, {15, 2, 230}, {50, 2, 231},
    {60, 4, 11}, {84, 4, 12},
};

const StagePlan STAGE5_PLAN = {"data/map/stage5_1/map5.fmf", nullptr, FLAT_GROUND, count_of(FLAT_GROUND), true,
                               STAGE5_OBJECTS, count_of(STAGE5_OBJECTS)};

}  // namespace

bool write_stage5_maps() {
    bool ok = write_stage_maps(STAGE5_PLAN);
    return ok;
}

}  // namespace standin
