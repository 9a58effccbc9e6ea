// The stages' rows, assembled in stage order.
// clang-format off
#include "stages/stage_procs.h"

#include "enemies/handler_tables.h"
#include "records/stage_table.h"
#include "stages/stage1/handlers.h"
#include "stages/stage2/handlers.h"
#include "stages/stage3/handlers.h"
#include "stages/stage4/handlers.h"
#include "stages/stage5/handlers.h"
#include "stages/stage6/handlers.h"
#include "stages/stage7/handlers.h"

namespace {

constexpr StageDrawing COMMON_LAYERS = {nullptr, nullptr, nullptr};
const StageProcs NO_PROCS = {nullptr, nullptr, COMMON_LAYERS};

// Indexed by stage number, 0 unused.
const StageProcs STAGE_PROCS[LAST_STAGE + 1] = {
    NO_PROCS,
    // 1: control from the first landing
    {stage1_events, &stage1_handler_rows, COMMON_LAYERS},
    // 2: no script
    {nullptr,       &stage2_handler_rows, COMMON_LAYERS},
    // 3: the elevator walk and the shaft
    {stage3_events, &stage3_handler_rows, COMMON_LAYERS},
    // 4: the falling timeline; its haze over the front chips
    {stage4_events, &stage4_handler_rows, {nullptr, nullptr, stage4_haze_over_front_chips}},
    // 5: the sky battle and the exit; the ground in perspective, then the sinking picture
    {stage5_events, &stage5_handler_rows, {stage5_far_background, nullptr, nullptr}},
    // 6: the fortress timeline and its pulse; the fade box over the faded picture
    {stage6_events, &stage6_handler_rows, {nullptr, stage6_fade_box, nullptr}},
    // 7: the finale's timeline; the rising surface
    {stage7_events, &stage7_handler_rows, {stage7_far_background, nullptr, nullptr}},
};

}  // namespace

const StageProcs& stage_procs(int16_t stage) {
    if (stage < FIRST_STAGE || stage > LAST_STAGE) return NO_PROCS;
    return STAGE_PROCS[stage];
}

void update_stage_events(int16_t stage) {
    const StageProcs& procs = stage_procs(stage);
    if (procs.events) procs.events();
}

void install_stage_handlers() {
    for (int16_t stage = FIRST_STAGE; stage <= LAST_STAGE; ++stage) {
        const StageProcs& procs = stage_procs(stage);
        if (procs.handlers) install_stage_handler_rows(stage, *procs.handlers);
        install_stage_drawing(stage, procs.drawing);
    }
}
