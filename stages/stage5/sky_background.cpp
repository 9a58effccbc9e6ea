// Stage 5's far background: a ground in perspective with three buildings,
// swinging with the camera and rising with the timeline under the haze, then
// the haze alone, then the backdrop with a picture sinking away.
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "stages/stage5/handlers.h"
#include "world/stage_drawing.h"

namespace {

// Its pictures in far_background_images.
enum { PICTURE_GROUND = 0, PICTURE_SKY = 1, PICTURE_SINKING = 2, PICTURE_BACKDROP = 3, PICTURE_BUILDING = 4 };
constexpr int BUILDING_COUNT = 3;
constexpr int CHANNEL_FULL = 255;

// The perspective scene and the later sinking picture.
constexpr int32_t PERSPECTIVE_END = 1000, FLAT_END = 1100;
constexpr int PERSPECTIVE_SWING_Y = 480, PERSPECTIVE_SWING_X = -160;
constexpr int SIDE_LEFT = -240, SIDE_RIGHT = 800;
constexpr int TIMELINE_START = 30, TIMELINE_RISE_STEP = 9, HORIZON_Y = 210, HORIZON_STEP = 5;
constexpr int GROUND_BOTTOM = 1060;
constexpr int BUILDING_FIRST_DEPTH = 60, BUILDING_DEPTH_STEP = 30, DEPTH_SPAN = 600;
constexpr int BUILDING_ALONG = 324, BUILDING_ALONG_SPAN = 960, BUILDING_HALF_X = 228, BUILDING_HEIGHT = 184;
constexpr int SINK_SPAN = 480;

int picture(int index) { return far_background_picture(index); }

// The swing of the perspective scene with the camera; a map exactly one view
// big leaves it still.
int perspective_swing(double scroll, int swing, int map_extent) {
    if (map_extent == 0) return 0;
    return static_cast<int>(-scroll * swing / map_extent);
}

void draw_perspective_scene(int32_t t) {
    const int fy = perspective_swing(scroll_y, PERSPECTIVE_SWING_Y, map_rows * MAP_CELL_SIZE - VIEW_HEIGHT);
    const int fx = perspective_swing(scroll_x, PERSPECTIVE_SWING_X, map_columns * MAP_CELL_SIZE - VIEW_WIDTH);
    const int left = fx + SIDE_LEFT, right = fx + SIDE_RIGHT;
    const int32_t rise = (t - TIMELINE_START) / TIMELINE_RISE_STEP;
    const int32_t top = std::min<int32_t>(0, -(t + fy) - rise);
    const int32_t horizon = HORIZON_Y - (t + fy) / HORIZON_STEP - rise;
    const int32_t bottom = GROUND_BOTTOM - t - fy - rise;
    gfx_draw_quad(left, top, right, top, VIEW_WIDTH, horizon, 0, horizon, picture(PICTURE_SKY), 1);
    gfx_draw_quad(0, horizon, VIEW_WIDTH, horizon, right, bottom, left, bottom, picture(PICTURE_GROUND), 1);
    for (int k = 0; k < BUILDING_COUNT; ++k) {
        const int depth = BUILDING_FIRST_DEPTH + BUILDING_DEPTH_STEP * k;
        const int32_t yb = (bottom - horizon) * depth / DEPTH_SPAN + horizon;
        const int32_t lx = left * depth / DEPTH_SPAN;
        const int32_t rx = (right - VIEW_WIDTH) * depth / DEPTH_SPAN + VIEW_WIDTH;
        gfx_draw_image(lx + (rx - lx) * BUILDING_ALONG / BUILDING_ALONG_SPAN - BUILDING_HALF_X, yb - BUILDING_HEIGHT,
                       picture(PICTURE_BUILDING + k), 1);
    }
    if (background_fade > 0) draw_haze_box(std::min<int>(background_fade, CHANNEL_FULL));
}

}  // namespace

void stage5_far_background() {
    const int32_t t = stage_timeline;
    if (t < PERSPECTIVE_END) {
        draw_perspective_scene(t);
    } else if (t < FLAT_END) {
        draw_filled_view(HAZE_R, HAZE_G, HAZE_B);
    } else {
        const int32_t e = t - FLAT_END;
        draw_four_quarters(picture(PICTURE_BACKDROP));
        if (e < SINK_SPAN) {
            draw_sliding_picture(picture(PICTURE_SINKING), e);
            if (background_fade > 0) draw_haze_box(background_fade);
        }
    }
}
