// Stage 7's rows of the handler tables: what each stage type runs in stage 7.
// Laid out by hand, one line a type, in type order (replays depend on it).
// clang-format off
#include "enemies/handler_tables.h"
#include "stages/stage_handlers.h"

const StageHandlerRows stage7_handler_rows = {
    {  // map enemy types 10-17
        stage7_missile_ship_update,  // 10
        stage7_station_update,  // 11
        stage7_wrecked_mech_update,  // 12
        nullptr,  // 13
        nullptr,  // 14
        nullptr,  // 15
        nullptr,  // 16
        nullptr,  // 17
    },
    {  // spawned unit types 10-13
        nullptr,  // 10
        nullptr,  // 11
        nullptr,  // 12
        nullptr,  // 13
    },
    {  // scenery types 0-15
        nullptr,  // 0
        nullptr,  // 1
        nullptr,  // 2
        nullptr,  // 3
        nullptr,  // 4
        nullptr,  // 5
        nullptr,  // 6
        nullptr,  // 7
        nullptr,  // 8
        nullptr,  // 9
        nullptr,  // 10
        nullptr,  // 11
        nullptr,  // 12
        nullptr,  // 13
        nullptr,  // 14
        nullptr,  // 15
    },
    {  // part types 20-44
        stage7_missile_ship_hatch_update,  // 20
        stage7_station_module_update,  // 21
        nullptr,  // 22
        nullptr,  // 23
        nullptr,  // 24
        nullptr,  // 25
        nullptr,  // 26
        nullptr,  // 27
        nullptr,  // 28
        nullptr,  // 29
        nullptr,  // 30
        nullptr,  // 31
        nullptr,  // 32
        nullptr,  // 33
        nullptr,  // 34
        nullptr,  // 35
        nullptr,  // 36
        nullptr,  // 37
        nullptr,  // 38
        nullptr,  // 39
        nullptr,  // 40
        nullptr,  // 41
        nullptr,  // 42
        nullptr,  // 43
        nullptr,  // 44
    },
    {  // its own handlers of common part types
    },
};
