// The scenery behind and in front of the actors: the two parallax
// backgrounds, the map's back and front chip layers, and a stage's own
// drawing where its row names one.
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "records/game_state.h"
#include "records/stage_table.h"
#include "services/asset_catalogue.h"
#include "world/fmf_map.h"
#include "world/play_field_drawing.h"
#include "world/play_field_view.h"
#include "world/stage_drawing.h"

using namespace play_field;

namespace {

constexpr int BACKGROUND_FAR = 1;
constexpr int PICTURE_FADE = 2;  // background_fade from which a picture replaces the tiles
constexpr int FIXED_ROWS = 6, FIXED_COLUMNS = 8;

constexpr int SINK_TOP = 60;
constexpr int HALF_PICTURE_W = 320, HALF_PICTURE_H = 240;

// Each stage's drawing, by stage number (0 unused).
StageDrawing stage_drawings[LAST_STAGE + 1];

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

// The drawing of the stage being played; none outside 1 to 7.
const StageDrawing& stage_drawing() {
    static const StageDrawing NONE = {nullptr, nullptr, nullptr};
    if (stage_number < FIRST_STAGE || stage_number > LAST_STAGE) return NONE;
    return stage_drawings[stage_number];
}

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

void install_stage_drawing(int16_t stage, const StageDrawing& drawing) {
    if (stage < FIRST_STAGE || stage > LAST_STAGE) return;
    stage_drawings[stage] = drawing;
}

void draw_filled_view(int r, int g, int b) { gfx_draw_box(0, 0, VIEW_WIDTH, VIEW_HEIGHT, gfx_make_color(r, g, b), 1); }

void draw_haze_box(int alpha) {
    gfx_set_blend_mode(BLEND_ALPHA, alpha);
    draw_filled_view(HAZE_R, HAZE_G, HAZE_B);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

int far_background_picture(int index) { return far_background_images[index]; }

void draw_four_quarters(int image) {
    gfx_draw_image(0, 0, image, 1);
    gfx_draw_image(HALF_PICTURE_W, 0, image, 1);
    gfx_draw_image(0, HALF_PICTURE_H, image, 1);
    gfx_draw_image(HALF_PICTURE_W, HALF_PICTURE_H, image, 1);
}

void draw_sliding_picture(int image, int c) {
    gfx_draw_quad(0, c - SINK_TOP, VIEW_WIDTH, c - SINK_TOP, VIEW_WIDTH, 2 * c + VIEW_HEIGHT, 0, 2 * c + VIEW_HEIGHT,
                  image, 1);
}

void draw_background_layer(int layer) {
    if (layer == BACKGROUND_FAR)
        draw_far_background(far_parallax_divisor);
    else
        draw_middle_background(middle_parallax_divisor);
}

void draw_far_background(int divisor) {
    const StageDrawing& stage = stage_drawing();
    if (stage.far_background) {
        stage.far_background();
    } else if (background_fade < PICTURE_FADE) {
        if (far_background_scroll >= 1)
            draw_scrolled_tiles(far_background_layer, far_background_images, divisor);
        else
            draw_fixed_tiles();
    } else {
        gfx_draw_image(0, 0, background_picture, 1);
        if (stage.over_faded_picture) stage.over_faded_picture();
    }
}

void draw_middle_background(int divisor) {
    if (stage_drawing().far_background) return;
    if (background_fade >= PICTURE_FADE) return;
    draw_scrolled_tiles(middle_background_layer, middle_background_images, divisor);
}

void draw_map_back_layer() { draw_map_back_chips(); }

void draw_map_front_layer() { draw_map_front_chips(); }

void draw_map_back_chips() { draw_chip_layer(map_back_layer, map_back_images); }

void draw_map_front_chips() {
    draw_chip_layer(map_front_layer, map_front_images);
    const StageDrawing& stage = stage_drawing();
    if (stage.over_front_chips) stage.over_front_chips();
}
