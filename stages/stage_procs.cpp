// The stages' rows, assembled in stage order.
// clang-format off
#include "stages/stage_procs.h"

#include "enemies/handler_tables.h"
#include "records/stage_table.h"
#include "stages/stage_handlers.h"

namespace {

const StageProcs NO_PROCS = {nullptr, nullptr};

// Indexed by stage number, 0 unused.
const StageProcs STAGE_PROCS[LAST_STAGE + 1] = {
    NO_PROCS,
    {stage1_events, &stage1_handler_rows},  // 1: control from the first landing
    {nullptr,       &stage2_handler_rows},  // 2: no script
    {stage3_events, &stage3_handler_rows},  // 3: the elevator walk and the shaft
    {stage4_events, &stage4_handler_rows},  // 4: the falling timeline
    {stage5_events, &stage5_handler_rows},  // 5: the sky battle and the exit
    {stage6_events, &stage6_handler_rows},  // 6: the fortress timeline and its pulse
    {stage7_events, &stage7_handler_rows},  // 7: the finale's timeline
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
    }
}
