// Stage 4's haze over the map's front chips, which its events raise and
// lower through the timeline.
#include <algorithm>
#include <cstdint>

#include "records/game_state.h"
#include "stages/stage4/handlers.h"
#include "world/stage_drawing.h"

namespace {

constexpr int CHANNEL_FULL = 255;

}  // namespace

void stage4_haze_over_front_chips() {
    if (stage_timeline > 0) draw_haze_box(static_cast<int>(std::min<int32_t>(stage_timeline, CHANNEL_FULL)));
}
