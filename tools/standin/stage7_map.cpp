// Stage 7's stand-in map: the finale has no background map.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment FLAT_GROUND[] = {{FLAT, 90}};

// The mech is never shown here: its start only anchors the view (about x 60
// to 700, y 30 to 450). The missile ship stands 500 px right of its cell, its
// hatch and three engines (481 to 219 px left of it) over the view's middle
// as it rises from y 628; the station (its cell + (20, 128)) bursts its
// module 120 px below it, and the wreck (its cell + (55, 128)) sinks 70 px
// before it explodes, both well inside the view.
const Placement STAGE7_OBJECTS[] = {
    {5, 8, 11}, {3, 3, 12}, {10, 5, 13},  // missile ship, station, wrecked mech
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
