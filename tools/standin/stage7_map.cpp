// Stage 7's stand-in map: the finale has no background map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment FLAT_GROUND[] = {{FLAT, 90}};

const Placement STAGE7_OBJECTS[] = {
    {5, 8, 11}, {8, 6, 12}, {14, 8, 13},  // missile ship, station, wrecked mech
};

const StagePlan STAGE7_PLAN = {"data/map/stage7_1/map7.fmf", nullptr, FLAT_GROUND,
                               count_of(FLAT_GROUND),        true,    STAGE7_OBJECTS,
                               count_of(STAGE7_OBJECTS)};

}  // namespace

bool write_stage7_maps() {
    bool ok = write_stage_maps(STAGE7_PLAN);
    return ok;
}

}  // namespace standin
