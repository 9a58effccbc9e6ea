// A stage's start, the load of its areas and its end.
#include "world/stage_load.h"

#include <cstring>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/hud_font.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "world/items.h"
#include "world/player_shots.h"

namespace {

constexpr int FIRST_AREA = 1;
// The frame after an area change runs as the first frame of a stage.
constexpr int32_t BEFORE_FIRST_FRAME = -1;

// The maps; the control check plays its own main map with stage 1's other files.
bool read_area_maps(const StageRow& row, int area) {
    if (row.has_background_map && !read_background_map(row.asset_stage, area)) return false;
    return read_main_map(row.stage, area, row.has_chip_layers);
}

void load_first_area_assets(const StageRow& row) {
    load_enemy_half_assets(row.sheet_set);
    load_stage_assets(row);
    player.special_left = player.special_stock;
    load_stage_sound_effects(row.asset_stage);
    load_music_set(row.music_set);
}

}  // namespace

void clear_object_pools() {
    clear_actor_pools();
    clear_item_pools();
    clear_enemy_bullet_pool();
    clear_player_shot_pool();
    clear_effect_pool();
    screen_flash = 0;
    std::memset(&screen_shake, 0, sizeof screen_shake);
}

void start_stage(int16_t stage) {
    reset_stage_globals(stage_row(stage));
    reset_board_warning();
    music_request = 0;
    clear_object_pools();
    reset_player_for_stage();
    reset_boss_and_view_globals();
}

bool load_stage_area(int stage, int area) {
    const StageRow row = stage_row(stage);
    if (area != FIRST_AREA) {
        play_frame = BEFORE_FIRST_FRAME;
        clear_object_pools();
    }
    if (!read_area_maps(row, area)) return false;
    if (area == FIRST_AREA) predecode_first_area_pictures(row);
    load_area_assets(row, area);
    if (area == FIRST_AREA) load_first_area_assets(row);
    return true;
}

void unload_stage() {
    if (stage_assets_loaded) clear_map_layers();
    unload_stage_assets();
}
