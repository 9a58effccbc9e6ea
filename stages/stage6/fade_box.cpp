// Stage 6's fade box over its background picture: the picture fades through
// white into black and back by the timeline.
#include <cstdint>

#include "platform/platform.h"
#include "records/game_state.h"
#include "stages/stage6/handlers.h"
#include "world/stage_drawing.h"

namespace {

constexpr int32_t FADE_OPAQUE = 256, FADE_BLACK_LIMIT = -255, FADE_GONE = -512;
constexpr int CHANNEL_FULL = 255;

}  // namespace

void stage6_fade_box() {
    const int32_t t = stage_timeline;
    if (t >= FADE_OPAQUE) {
        draw_filled_view(0, 0, 0);
        return;
    }
    int alpha = 0;
    bool white = false;
    if (t > 0) {
        alpha = t;
        white = true;
    } else if (t >= FADE_BLACK_LIMIT && t < 0) {
        alpha = -t;
    } else if (t > FADE_GONE && t < FADE_BLACK_LIMIT) {
        alpha = -FADE_GONE + t;  // 512 - |t|
    } else {
        return;
    }
    gfx_set_blend_mode(BLEND_ALPHA, alpha);
    const int level = white ? CHANNEL_FULL : 0;
    draw_filled_view(level, level, level);
    gfx_set_blend_mode(BLEND_NONE, 0);
}
