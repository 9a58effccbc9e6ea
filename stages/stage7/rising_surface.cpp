// Stage 7's far background: the sky in four quarters and the surface rising
// into the view as the timeline grows.
#include <cstdint>

#include "records/game_state.h"
#include "stages/stage7/handlers.h"
#include "world/stage_drawing.h"

namespace {

// Its pictures in far_background_images.
enum { PICTURE_GROUND = 0, PICTURE_SKY = 1 };
constexpr int RISE_START = 420, RISE_DIVISOR = 4;
constexpr int SINK_SPAN = 480;

}  // namespace

void stage7_far_background() {
    draw_four_quarters(far_background_picture(PICTURE_SKY));
    const int32_t c = RISE_START - stage_timeline / RISE_DIVISOR;
    if (c >= 0 && c < SINK_SPAN) draw_sliding_picture(far_background_picture(PICTURE_GROUND), c);
}
