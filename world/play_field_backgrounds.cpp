// The scenery behind and in front of the actors: the two parallax
// backgrounds, the map's back and front chip layers, and the stage pictures of
// stages 4 to 7.
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "records/game_state.h"
#include "records/stage_table.h"
#include "services/asset_catalogue.h"
#include "world/fmf_map.h"
#include "world/play_field_drawing.h"
#include "world/play_field_view.h"

using namespace play_field;

namespace {

constexpr int BACKGROUND_FAR = 1;
constexpr int PICTURE_FADE = 2;  // background_fade from which a picture replaces the tiles
constexpr int FIXED_ROWS = 6, FIXED_COLUMNS = 8;

// Stage 5 and 7 pictures in far_background_images.
enum { PICTURE_GROUND = 0, PICTURE_SKY = 1, PICTURE_SINKING = 2, PICTURE_BACKDROP = 3, PICTURE_BUILDING = 4 };
constexpr int BUILDING_COUNT = 3;
constexpr int HAZE_R = 108, HAZE_G = 108, HAZE_B = 66;
constexpr int CHANNEL_FULL = 255;

// Stage 5's perspective scene and its later sinking picture.
constexpr int32_t PERSPECTIVE_END = 1000, FLAT_END = 1100;
constexpr int PERSPECTIVE_SWING_Y = 480, PERSPECTIVE_SWING_X = -160;
constexpr int SIDE_LEFT = -240, SIDE_RIGHT = 800;
constexpr int TIMELINE_START = 30, TIMELINE_RISE_STEP = 9, HORIZON_Y = 210, HORIZON_STEP = 5;
constexpr int GROUND_BOTTOM = 1060;
constexpr int BUILDING_FIRST_DEPTH = 60, BUILDING_DEPTH_STEP = 30, DEPTH_SPAN = 600;
constexpr int BUILDING_ALONG = 324, BUILDING_ALONG_SPAN = 960, BUILDING_HALF_X = 228, BUILDING_HEIGHT = 184;
constexpr int SINK_SPAN = 480, SINK_TOP = 60;
constexpr int HALF_PICTURE_W = 320, HALF_PICTURE_H = 240;
// Stage 7's surface rises as the timeline grows.
constexpr int RISE_START = 420, RISE_DIVISOR = 4;
// Stage 6's fade box by timeline.
constexpr int32_t FADE_OPAQUE = 256, FADE_BLACK_LIMIT = -255, FADE_GONE = -512;

int non_negative_mod(int64_t value, int64_t divisor) {
    const int64_t rest = value % divisor;
    return static_cast<int>(rest < 0 ? rest + divisor : rest);
}

// The cell (row, column) of a background that repeats in both directions.
int32_t background_cell(const int32_t* layer, int64_t row, int64_t column) {
    return layer[non_negative_mod(row, background_rows) * BACKGROUND_MAX_COLUMNS +
                 non_negative_mod(column, background_columns)];
}

bool background_is_empty() {
    return background_rows <= 0 || background_columns <= 0 || background_rows > BACKGROUND_MAX_ROWS ||
           background_columns > BACKGROUND_MAX_COLUMNS;
}

using BackgroundImages = int[BACKGROUND_CHIP_IMAGE_COUNT];
using ChipImages = int[MAP_CHIP_IMAGE_COUNT];

void draw_background_chip(const BackgroundImages& images, int32_t chip, int64_t x, int64_t y) {
    if (chip < 0) return;
    gfx_draw_image(static_cast<int>(x), static_cast<int>(y), image_at(images, chip), 1);
}

// The background cell holding a coordinate, rounded down.
int64_t cell_below(double position) {
    const double cells = position / BACKGROUND_CELL_SIZE;
    const int64_t cell = static_cast<int64_t>(cells);
    return cell > cells ? cell - 1 : cell;
}

// 80-px tiles that scroll at 1 / divisor of the camera, repeating beyond the map.
void draw_scrolled_tiles(const int32_t* layer, const BackgroundImages& images, int divisor) {
    if (background_is_empty() || divisor == 0) return;
    const double sx = -scroll_x / divisor, sy = -scroll_y / divisor;
    // Rounded down, not toward zero: a view left of or above the background's
    // origin is covered by the repeat too (the same cells wherever it is not).
    const int64_t first_row = cell_below(sy);
    const int64_t end_row = cell_below(sy + VIEW_HEIGHT) + 1;
    const int64_t first_column = cell_below(sx);
    const int64_t end_column = cell_below(sx + VIEW_WIDTH) + 1;
    const int64_t ox = static_cast<int64_t>(shake_x() + scroll_x / divisor);
    const int64_t oy = static_cast<int64_t>(shake_y() + scroll_y / divisor);
    for (int64_t i = first_row; i < end_row; ++i) {
        for (int64_t j = first_column; j < end_column; ++j) {
            draw_background_chip(images, background_cell(layer, i, j), ox + BACKGROUND_CELL_SIZE * j,
                                 oy + BACKGROUND_CELL_SIZE * i);
        }
    }
}

// The far background of stages that do not scroll it: one screen, still.
void draw_fixed_tiles() {
    if (background_is_empty()) return;
    for (int i = 0; i < FIXED_ROWS; ++i) {
        for (int j = 0; j < FIXED_COLUMNS; ++j) {
            draw_background_chip(far_background_images, background_cell(far_background_layer, i, j),
                                 BACKGROUND_CELL_SIZE * j, BACKGROUND_CELL_SIZE * i);
        }
    }
}

void draw_filled_view(int r, int g, int b) { gfx_draw_box(0, 0, VIEW_WIDTH, VIEW_HEIGHT, gfx_make_color(r, g, b), 1); }

void draw_haze_box(int alpha) {
    gfx_set_blend_mode(BLEND_ALPHA, alpha);
    draw_filled_view(HAZE_R, HAZE_G, HAZE_B);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

int picture(int index) { return far_background_images[index]; }

void draw_four_quarters(int image) {
    gfx_draw_image(0, 0, image, 1);
    gfx_draw_image(HALF_PICTURE_W, 0, image, 1);
    gfx_draw_image(0, HALF_PICTURE_H, image, 1);
    gfx_draw_image(HALF_PICTURE_W, HALF_PICTURE_H, image, 1);
}

// A picture whose top edge sits at c - 60 and whose bottom edge falls twice as fast.
void draw_sliding_picture(int image, int c) {
    gfx_draw_quad(0, c - SINK_TOP, VIEW_WIDTH, c - SINK_TOP, VIEW_WIDTH, 2 * c + VIEW_HEIGHT, 0, 2 * c + VIEW_HEIGHT,
                  image, 1);
}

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

void draw_stage5_far_background() {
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

void draw_stage7_far_background() {
    draw_four_quarters(picture(PICTURE_SKY));
    const int32_t c = RISE_START - stage_timeline / RISE_DIVISOR;
    if (c >= 0 && c < SINK_SPAN) draw_sliding_picture(picture(PICTURE_GROUND), c);
}

// Stage 6 fades its picture through white into black and back by timeline.
void draw_stage6_fade_box() {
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

int16_t background_style() { return stage_row(stage_number).background_style; }

bool stage_has_no_chips() { return !stage_row(stage_number).has_chip_layers; }

// 40-px chips of a map layer over the part of the map the view shows.
void draw_chip_layer(const int32_t* layer, const ChipImages& images) {
    if (stage_has_no_chips()) return;
    const int64_t view_top = static_cast<int64_t>(-scroll_y / MAP_CELL_SIZE);
    const int64_t view_left = static_cast<int64_t>(-scroll_x / MAP_CELL_SIZE);
    const int64_t end_row = std::min<int64_t>(static_cast<int64_t>((-scroll_y + VIEW_HEIGHT) / MAP_CELL_SIZE) + 1,
                                              std::min<int>(map_rows, MAP_MAX_ROWS));
    const int64_t end_column = std::min<int64_t>(static_cast<int64_t>((-scroll_x + VIEW_WIDTH) / MAP_CELL_SIZE) + 1,
                                                 std::min<int>(map_columns, MAP_MAX_COLUMNS));
    // A view that reaches outside the map starts at its first row or column.
    const int64_t first_row = std::max<int64_t>(view_top, 0);
    const int64_t first_column = std::max<int64_t>(view_left, 0);
    const int64_t ox = static_cast<int64_t>(scroll_x + shake_x());
    const int64_t oy = static_cast<int64_t>(scroll_y + shake_y());
    for (int64_t i = first_row; i < end_row; ++i) {
        for (int64_t j = first_column; j < end_column; ++j) {
            const int32_t chip = layer[i * MAP_MAX_COLUMNS + j];
            if (chip < 0) continue;
            gfx_draw_image(static_cast<int>(ox + MAP_CELL_SIZE * j), static_cast<int>(oy + MAP_CELL_SIZE * i),
                           image_at(images, chip), 1);
        }
    }
}

}  // namespace

void draw_background_layer(int layer) {
    if (layer == BACKGROUND_FAR)
        draw_far_background(far_parallax_divisor);
    else
        draw_middle_background(middle_parallax_divisor);
}

void draw_far_background(int divisor) {
    const int16_t style = background_style();
    if (style == BACKGROUND_PERSPECTIVE) {
        draw_stage5_far_background();
    } else if (style == BACKGROUND_RISING_SURFACE) {
        draw_stage7_far_background();
    } else if (background_fade < PICTURE_FADE) {
        if (far_background_scroll >= 1)
            draw_scrolled_tiles(far_background_layer, far_background_images, divisor);
        else
            draw_fixed_tiles();
    } else {
        gfx_draw_image(0, 0, background_picture, 1);
        if (style == BACKGROUND_TILES_FADE_BOX) draw_stage6_fade_box();
    }
}

void draw_middle_background(int divisor) {
    const int16_t style = background_style();
    if (style == BACKGROUND_PERSPECTIVE || style == BACKGROUND_RISING_SURFACE) return;
    if (background_fade >= PICTURE_FADE) return;
    draw_scrolled_tiles(middle_background_layer, middle_background_images, divisor);
}

void draw_map_back_layer() { draw_map_back_chips(); }

void draw_map_front_layer() { draw_map_front_chips(); }

void draw_map_back_chips() { draw_chip_layer(map_back_layer, map_back_images); }

// The stage-4 haze that the stage events raise and lower lies over the front chips.
void draw_map_front_chips() {
    draw_chip_layer(map_front_layer, map_front_images);
    if (background_style() == BACKGROUND_TILES_UNDER_HAZE && stage_timeline > 0) {
        draw_haze_box(static_cast<int>(std::min<int32_t>(stage_timeline, CHANNEL_FULL)));
    }
}
