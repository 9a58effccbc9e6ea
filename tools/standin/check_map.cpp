// The control check's stand-in map: every kind of ground in a short walk.
#include "tools/standin/map_builder.h"
#include "tools/standin/maps.h"

namespace standin {

namespace {

const Segment CHECK_GROUND[] = {{FLAT, 8},     {SLOPE_UP, 1}, {FLAT, 4},      {SLOPE_DOWN, 1}, {FLAT, 4},
                                {STEEP_UP, 1}, {FLAT, 4},     {STEP_DOWN, 1}, {FLAT, 4},       {WALL, 1},
                                {FLAT, 4},     {LEDGE, 4},    {FLAT, 30}};

const Placement CHECK_OBJECTS[] = {
    {12, 7, 1},
    {24, 7, 2},
    {31, 7, 9},
    {34, 8, 4},
    {45, 8, 3},
    {6, 8, 193},
    {28, 8, 195},
    {40, 8, 197},
    {50, 8, 65},
    {51, 8, 65},
    {52, 8, 65},
    // Every first-set generator runs on some first-set map: the stages' own
    // maps follow their set pieces, so the walk here keeps the rest in use.
    {56, 8, 68},
    {57, 8, 68},
    {58, 8, 68},
    {59, 8, 68},
    {61, 8, 71},
    {62, 8, 71},
    {63, 8, 71},
    {64, 8, 71},
    {66, 8, 72},
    {67, 8, 72},
    {68, 8, 72},
    {69, 8, 72},
};

const StagePlan CHECK_PLAN = {"data/map/stage99_1/map99.fmf", nullptr, CHECK_GROUND,
                              count_of(CHECK_GROUND),         false,   CHECK_OBJECTS,
                              count_of(CHECK_OBJECTS)};

}  // namespace

bool write_check_maps() {
    bool ok = write_stage_maps(CHECK_PLAN);
    return ok;
}

}  // namespace standin
