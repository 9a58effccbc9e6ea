// The play field's frame: its layers in their fixed order, the full-screen
// overlays, and the world-to-screen drawing helpers every layer uses.
#include "world/play_field_drawing.h"

#include <algorithm>

#include "platform/platform.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/hud_font.h"
#include "world/play_field_view.h"

using namespace play_field;

namespace {

constexpr int FAST_FORWARD_PHASES = 8;
constexpr int BACKGROUND_FAR = 1, BACKGROUND_MIDDLE = 2;
constexpr int FLASH_FADE_STEP = 4;
constexpr int LOWER_EFFECTS = 0, UPPER_EFFECTS = 256;
constexpr int NORMAL_FRAME_MS = 17, SLOW_MOTION_LIMIT_MS = 51, TINT_STEP = 16;
constexpr int CURTAIN_FRAMES = 16, CURTAIN_STEP = 20, CURTAIN_MIDDLE = 320;
constexpr int PAUSE_ALPHA = 128;
constexpr int PAUSE_TEXT_X = 280, PAUSE_TEXT_Y = 240, PAUSE_TEXT_ADVANCE = 14;
constexpr int CHANNEL_FULL = 255;

bool stage_keeps_front_order() { return stage_row(stage_number).map_enemies_in_front; }

// During fast-forward only one frame in eight is drawn (and presented).
bool fast_forward_skips_frame() { return fast_forward_phase != 0; }

// A boss slot outside the pool (999 is "none") draws nothing: -1 would
// otherwise mean every slot.
void draw_boss_slots_behind_map() {
    for (int16_t slot : boss_draw_slots) {
        if (slot >= 0) draw_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT, DRAW_MAP_ENEMIES, slot);
    }
}

void draw_map_enemies() { draw_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT, DRAW_MAP_ENEMIES, DRAW_EVERY_SLOT); }

void draw_screen_flash() {
    if (screen_flash <= 0) return;
    gfx_set_blend_mode(BLEND_ADD, screen_flash);
    gfx_draw_box(0, 0, VIEW_WIDTH, SCREEN_HEIGHT, gfx_make_color(CHANNEL_FULL, CHANNEL_FULL, CHANNEL_FULL), 1);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

// Hides what the shake has pulled in from beyond the map's edges.
void mask_shaken_edges() {
    if (!screen_shake.active) return;
    const int ox = static_cast<int>(screen_shake.offset_x + scroll_x);
    const int oy = static_cast<int>(screen_shake.offset_y + scroll_y);
    const int c0 = static_cast<int>(-scroll_x / MAP_CELL_SIZE);
    const int r0 = static_cast<int>(-scroll_y / MAP_CELL_SIZE);
    const int c1 = static_cast<int>((-scroll_x + VIEW_WIDTH) / MAP_CELL_SIZE) + 1;
    const int r1 = static_cast<int>((-scroll_y + VIEW_HEIGHT) / MAP_CELL_SIZE) + 1;
    const uint32_t black = gfx_make_color(0, 0, 0);
    if (screen_shake.offset_x > 0) gfx_draw_box(0, 0, c0 * MAP_CELL_SIZE + ox, VIEW_HEIGHT, black, 1);
    if (screen_shake.offset_y > 0) gfx_draw_box(0, 0, VIEW_WIDTH, r0 * MAP_CELL_SIZE + oy, black, 1);
    if (screen_shake.offset_x < 0) {
        gfx_draw_box(std::min<int>(c1, map_columns) * MAP_CELL_SIZE + ox, 0, VIEW_WIDTH, VIEW_HEIGHT, black, 1);
    }
    if (screen_shake.offset_y < 0) {
        gfx_draw_box(0, std::min<int>(r1, map_rows) * MAP_CELL_SIZE + oy, VIEW_WIDTH, VIEW_HEIGHT, black, 1);
    }
}

// The death's slow motion reddens the field as the frame time grows.
void draw_slow_motion_tint() {
    if (frame_wait_ms <= NORMAL_FRAME_MS || frame_wait_ms >= SLOW_MOTION_LIMIT_MS) return;
    gfx_set_blend_mode(BLEND_ALPHA, (frame_wait_ms - NORMAL_FRAME_MS) * TINT_STEP - 1);
    gfx_draw_box(0, 0, VIEW_WIDTH, VIEW_HEIGHT, gfx_make_color(CHANNEL_FULL, 0, 0), 1);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

// Two black halves open from the middle over the first frames of a stage.
void draw_opening_curtain() {
    if (play_frame >= CURTAIN_FRAMES) return;
    const int64_t open = static_cast<int64_t>(play_frame) * CURTAIN_STEP;
    const uint32_t black = gfx_make_color(0, 0, 0);
    gfx_draw_box(0, 0, static_cast<int>(CURTAIN_MIDDLE - open), VIEW_HEIGHT, black, 1);
    gfx_draw_box(static_cast<int>(CURTAIN_MIDDLE + open), 0, VIEW_WIDTH, VIEW_HEIGHT, black, 1);
}

void draw_pause_overlay() {
    if (paused != 1) return;
    gfx_set_blend_mode(BLEND_ALPHA, PAUSE_ALPHA);
    gfx_draw_box(0, 0, VIEW_WIDTH, SCREEN_HEIGHT, gfx_make_color(0, 0, 0), 1);
    gfx_set_blend_mode(BLEND_NONE, 0);
    draw_font_text(PAUSE_TEXT_X, PAUSE_TEXT_Y, "PAUSE", PAUSE_TEXT_ADVANCE);
}

}  // namespace

// In free play map enemies stand behind the items and the mech and the upper
// effects above the shots; in scripted phases the map enemies and the upper
// effects come in front of the mech; stages 5 and 7 always keep the map
// enemies in front and the upper effects above the shots.
void draw_play_frame() {
    if (fast_forward_skips_frame()) return;
    const bool free_play = stage_phase >= PHASE_PLAY;
    const bool front_order = stage_keeps_front_order();
    gfx_set_clip_rect(0, 0, VIEW_WIDTH, SCREEN_HEIGHT);
    draw_background_layer(BACKGROUND_FAR);
    draw_actor_pool(scenery_pool, SCENERY_COUNT, DRAW_SCENERY, DRAW_EVERY_SLOT);
    draw_background_layer(BACKGROUND_MIDDLE);
    draw_boss_slots_behind_map();
    draw_map_back_layer();
    draw_screen_flash();
    if (free_play && !front_order) draw_map_enemies();
    draw_items();
    draw_effect_layer(LOWER_EFFECTS);
    draw_player();
    if (!free_play && !front_order) draw_effect_layer(UPPER_EFFECTS);
    if (!free_play || front_order) draw_map_enemies();
    draw_actor_pool(spawned_unit_pool, SPAWNED_UNIT_COUNT, DRAW_SPAWNED_UNITS, DRAW_EVERY_SLOT);
    draw_actor_pool(launched_unit_pool, LAUNCHED_UNIT_COUNT, DRAW_LAUNCHED_UNITS, DRAW_EVERY_SLOT);
    draw_player_shots();
    if (free_play || front_order) draw_effect_layer(UPPER_EFFECTS);
    draw_enemy_bullets();
    draw_map_front_layer();
    draw_info_banners();
    draw_slow_motion_tint();
    mask_shaken_edges();
    draw_hud();
    draw_opening_curtain();
    draw_pause_overlay();
}

void advance_fast_forward_phase() {
    if (fast_forward == 1) fast_forward_phase = static_cast<int16_t>((fast_forward_phase + 1) % FAST_FORWARD_PHASES);
}

void fade_screen_flash() {
    if (screen_flash <= 0) return;
    screen_flash = static_cast<int16_t>(screen_flash > FLASH_FADE_STEP ? screen_flash - FLASH_FADE_STEP : 0);
}

void draw_world_sprite(double x, double y, double scale, double radians, int handle, int transparent, int mirror) {
    gfx_draw_rotated(x + scroll_x + shake_x(), y + scroll_y + shake_y(), scale, radians, handle, transparent, mirror);
}

void draw_world_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, int handle,
                     int transparent) {
    const double dx = scroll_x + shake_x(), dy = scroll_y + shake_y();
    gfx_draw_quad(x1 + dx, y1 + dy, x2 + dx, y2 + dy, x3 + dx, y3 + dy, x4 + dx, y4 + dy, handle, transparent);
}

bool apply_draw_brightness(int value) {
    if (value < 0) value = 0;
    if (value > CHANNEL_FULL) return false;
    gfx_set_draw_brightness(value, value, value);
    return true;
}
