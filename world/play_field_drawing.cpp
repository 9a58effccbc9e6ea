// The play field, drawn in its fixed layer order.
#include "world/play_field_drawing.h"

#include "platform/platform.h"
#include "shell/hud_font.h"
#include "world/run_state.h"

namespace {

constexpr int FAST_FORWARD_PHASES = 8;
constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 420;

}  // namespace

void draw_play_frame() {
    // During fast-forward only one frame in eight is drawn (and presented).
    if (fast_forward == 1) fast_forward_phase = static_cast<int16_t>((fast_forward_phase + 1) % FAST_FORWARD_PHASES);
    if (fast_forward_phase != 0) return;
    // Minimal field: a sky-coloured background under the status board.
    gfx_draw_box(0, 0, FIELD_WIDTH, FIELD_HEIGHT, gfx_make_color(40, 64, 96), 1);
    draw_hud();
}
