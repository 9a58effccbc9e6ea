// Stage 4's events: the timeline falls by two a frame down to 0.
#include "records/game_state.h"
#include "stages/stage4/handlers.h"

namespace {

constexpr int32_t TIMELINE_FALL_PER_FRAME = 2;

}  // namespace

void stage4_events() {
    if (stage_timeline > 0) stage_timeline -= TIMELINE_FALL_PER_FRAME;
}
