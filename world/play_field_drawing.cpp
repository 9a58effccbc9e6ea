// The play field, drawn in its fixed layer order.
#include "world/play_field_drawing.h"

#include "platform/platform.h"
#include "platform/runtime.h"
#include "shell/hud_font.h"
#include "world/game_state.h"
#include "world/maths.h"
#include "world/run_state.h"

namespace {

constexpr int FAST_FORWARD_PHASES = 8;
constexpr int FIELD_WIDTH = 640;
constexpr int FIELD_HEIGHT = 420;
constexpr int MARKER_HALF_WIDTH = 15;

// Until the mech's sprite is drawn: a plain box over its body.
void draw_player_marker() {
    const int x = rt::truncate_to_int(world_to_screen_x(player.x));
    const int top = rt::truncate_to_int(world_to_screen_y(player.y - player.body_top_extent));
    const int bottom = rt::truncate_to_int(world_to_screen_y(player.y + player.body_bottom_extent));
    gfx_draw_box(x - MARKER_HALF_WIDTH, top, x + MARKER_HALF_WIDTH, bottom, gfx_make_color(230, 200, 60), 1);
}

}  // namespace

void draw_play_frame() {
    // During fast-forward only one frame in eight is drawn (and presented).
    if (fast_forward == 1) fast_forward_phase = static_cast<int16_t>((fast_forward_phase + 1) % FAST_FORWARD_PHASES);
    if (fast_forward_phase != 0) return;
    // Minimal field: a sky-coloured background under the status board.
    gfx_draw_box(0, 0, FIELD_WIDTH, FIELD_HEIGHT, gfx_make_color(40, 64, 96), 1);
    draw_player_marker();
    draw_hud();
}
