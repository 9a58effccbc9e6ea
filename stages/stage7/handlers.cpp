// Stage 7's rows of the handler tables: what each stage type runs in stage 7.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "stages/stage7/handlers.h"

const StageHandlerRows stage7_handler_rows = {
    {  // map enemy types 10-17
        stage7_missile_ship_update,  // 10
        stage7_station_update,  // 11
        stage7_wrecked_mech_update,  // 12
        // 13-17: none
    },
    {},  // spawned unit types 10-13: none
    {},  // scenery types 0-15: none
    {  // part types 20-44
        stage7_missile_ship_hatch_update,  // 20
        stage7_station_module_update,  // 21
        // 22-44: none
    },
    {  // its own handlers of common part types
    },
};
