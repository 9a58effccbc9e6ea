// The stages' rows, assembled in stage order.
// clang-format off
#include "stages/stage_procs.h"

#include "records/stage_table.h"

namespace {

const StageProcs NO_PROCS = {nullptr};

// Indexed by stage number, 0 unused.
const StageProcs STAGE_PROCS[LAST_STAGE + 1] = {
    NO_PROCS,
    {stage1_events},  // 1: control from the first landing
    {nullptr},        // 2: no script
    {stage3_events},  // 3: the elevator walk and the shaft
    {stage4_events},  // 4: the falling timeline
    {stage5_events},  // 5: the sky battle and the exit
    {stage6_events},  // 6: the fortress timeline and its pulse
    {stage7_events},  // 7: the finale's timeline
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
