// Stage 7's events: the finale's timeline runs to the tally.
#include "records/game_state.h"
#include "records/run_state.h"
#include "stages/stage7/handlers.h"

namespace {

constexpr int32_t FINALE_LAST_TIMELINE = 1180;

}  // namespace

void stage7_events() {
    stage_timeline += 1;
    if (stage_timeline > FINALE_LAST_TIMELINE) {
        scene_frame = 0;
        scene = SCENE_STAGE_CLEAR;
    }
}
