// The image-handle tables, the list runner that every loader uses, the common
// assets of the whole run and the assets of the player's loadout.
#include "services/asset_catalogue.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/scene_assets.h"
#include "services/sound.h"
#include "services/stage_sprites.h"

int map_enemy_images[MAP_ENEMY_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
int spawned_unit_images[SPAWNED_UNIT_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
int launched_unit_images[LAUNCHED_UNIT_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
int scenery_images[SCENERY_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
int part_images[PART_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
int effect_images[EFFECT_IMAGE_ROWS][EFFECT_IMAGE_FRAMES];
int enemy_bullet_images[ENEMY_BULLET_IMAGE_ROWS][ENEMY_BULLET_IMAGE_FRAMES];
int laser_images[LASER_IMAGE_COUNT];
int player_shot_images[SHOT_IMAGE_KINDS][SHOT_IMAGE_LEVELS][SHOT_IMAGE_FRAMES];
int font_glyphs[FONT_GLYPH_COUNT];
int item_container_images[ITEM_CONTAINER_IMAGE_COUNT];
int item_images[ITEM_IMAGE_TYPES][ITEM_IMAGE_FRAMES];
int info_banner_images[INFO_BANNER_IMAGE_COUNT];
int board_images[BOARD_IMAGE_COUNT];
int gauge_image;
int gauge_bar_images[GAUGE_BAR_IMAGE_COUNT];
int item_sheet;
int laser_beam_image;
int player_flame_images[PLAYER_FLAME_IMAGE_COUNT];
int player_booster_images[PLAYER_BOOSTER_IMAGE_COUNT];
int player_torso_images[PLAYER_TORSO_IMAGE_COUNT];
int player_waist_images[PLAYER_WAIST_IMAGE_COUNT];
int player_leg_images[2][PLAYER_LEG_IMAGE_FRAMES];
int player_dash_images[PLAYER_DASH_IMAGE_COUNT];
int player_shield_glow_images[PLAYER_SHIELD_GLOW_IMAGE_COUNT];
int player_arm_images[2][PLAYER_ARM_IMAGE_CELLS];
int player_gun_images[PLAYER_GUN_IMAGE_COUNT];
int player_pod_images[PLAYER_POD_IMAGE_COUNT];
int map_back_images[MAP_CHIP_IMAGE_COUNT];
int map_front_images[MAP_CHIP_IMAGE_COUNT];
int far_background_images[BACKGROUND_CHIP_IMAGE_COUNT];
int middle_background_images[BACKGROUND_CHIP_IMAGE_COUNT];
int title_image;
int panel_image;
int scene_images[SCENE_IMAGE_COUNT];
int intro_explosion_images[INTRO_EXPLOSION_IMAGE_COUNT];
int intro_images[INTRO_IMAGE_COUNT];
int weapon_select_image;
int briefing_background_image;

namespace {

const char* const DATA_FOLDER = "data";

struct TableShape {
    int* slots;
    int rows, frames;
};

const TableShape TABLE_SHAPES[ASSET_TABLE_COUNT] = {
    {&map_enemy_images[0][0], MAP_ENEMY_IMAGE_ROWS, ACTOR_IMAGE_FRAMES},
    {&spawned_unit_images[0][0], SPAWNED_UNIT_IMAGE_ROWS, ACTOR_IMAGE_FRAMES},
    {&launched_unit_images[0][0], LAUNCHED_UNIT_IMAGE_ROWS, ACTOR_IMAGE_FRAMES},
    {&scenery_images[0][0], SCENERY_IMAGE_ROWS, ACTOR_IMAGE_FRAMES},
    {&part_images[0][0], PART_IMAGE_ROWS, ACTOR_IMAGE_FRAMES},
    {&effect_images[0][0], EFFECT_IMAGE_ROWS, EFFECT_IMAGE_FRAMES},
    {&enemy_bullet_images[0][0], ENEMY_BULLET_IMAGE_ROWS, ENEMY_BULLET_IMAGE_FRAMES},
    {laser_images, 1, LASER_IMAGE_COUNT},
    {&player_shot_images[0][0][0], SHOT_IMAGE_KINDS* SHOT_IMAGE_LEVELS, SHOT_IMAGE_FRAMES},
    {font_glyphs, 1, FONT_GLYPH_COUNT},
    {item_container_images, 1, ITEM_CONTAINER_IMAGE_COUNT},
    {&item_images[0][0], ITEM_IMAGE_TYPES, ITEM_IMAGE_FRAMES},
    {info_banner_images, 1, INFO_BANNER_IMAGE_COUNT},
    {board_images, 1, BOARD_IMAGE_COUNT},
    {&gauge_image, 1, 1},
    {gauge_bar_images, 1, GAUGE_BAR_IMAGE_COUNT},
    {&item_sheet, 1, 1},
    {&laser_beam_image, 1, 1},
    {player_flame_images, 1, PLAYER_FLAME_IMAGE_COUNT},
    {player_booster_images, 1, PLAYER_BOOSTER_IMAGE_COUNT},
    {player_torso_images, 1, PLAYER_TORSO_IMAGE_COUNT},
    {player_waist_images, 1, PLAYER_WAIST_IMAGE_COUNT},
    {&player_leg_images[0][0], 2, PLAYER_LEG_IMAGE_FRAMES},
    {player_dash_images, 1, PLAYER_DASH_IMAGE_COUNT},
    {player_shield_glow_images, 1, PLAYER_SHIELD_GLOW_IMAGE_COUNT},
    {&player_arm_images[0][0], 2, PLAYER_ARM_IMAGE_CELLS},
    {player_gun_images, 1, PLAYER_GUN_IMAGE_COUNT},
    {player_pod_images, 1, PLAYER_POD_IMAGE_COUNT},
    {map_back_images, 1, MAP_CHIP_IMAGE_COUNT},
    {map_front_images, 1, MAP_CHIP_IMAGE_COUNT},
    {far_background_images, 1, BACKGROUND_CHIP_IMAGE_COUNT},
    {middle_background_images, 1, BACKGROUND_CHIP_IMAGE_COUNT},
    {&title_image, 1, 1},
    {&panel_image, 1, 1},
    {scene_images, 1, SCENE_IMAGE_COUNT},
    {intro_explosion_images, 1, INTRO_EXPLOSION_IMAGE_COUNT},
    {intro_images, 1, INTRO_IMAGE_COUNT},
    {&weapon_select_image, 1, 1},
    {&briefing_background_image, 1, 1},
};

constexpr int PATH_SIZE = 160;

void replace_slot(int* slot, int handle) {
    gfx_delete_image(*slot, 0);
    *slot = handle;
}

void run_sheet(const AssetList& list, const AssetLoad& load) {
    const int frames = asset_table_frames(load.table);
    int* first = asset_slot(load.table, load.row, load.frame);
    if (!first || load.count <= 0 || load.per_row <= 0 || load.frame + load.count > frames) return;
    char path[PATH_SIZE];
    asset_load_path(list, load, path, sizeof path);
    const int rows = (load.count + load.per_row - 1) / load.per_row;
    gfx_load_image_cells(path, load.count, load.per_row, rows, load.w, load.h, first, 0);
}

void run_one_load(const AssetList& list, const AssetLoad& load) {
    int* slot = asset_slot(load.table, load.row, load.frame);
    if (!slot) return;
    char path[PATH_SIZE];
    switch (load.kind) {
    case LOAD_PICTURE:
        asset_load_path(list, load, path, sizeof path);
        *slot = gfx_load_image(path, 0);
        break;
    case LOAD_SHEET: run_sheet(list, load); break;
    case LOAD_CUTOUT: {
        const int* source = asset_slot(load.source_table, load.source_row, load.source_frame);
        *slot = source ? gfx_derive_image(load.x, load.y, load.w, load.h, *source) : -1;
        break;
    }
    case LOAD_SAME: {
        const int* source = asset_slot(load.source_table, load.source_row, load.source_frame);
        *slot = source ? *source : 0;
        break;
    }
    case LOAD_BLANK: replace_slot(slot, 0); break;
    default: break;
    }
}

// ---- the common assets --------------------------------------------------------

using namespace asset_lists;

const AssetLoad COMMON_MECH_LOADS[] = {
    sheet(ASSET_PLAYER_FLAME, 0, 0, "data/vrel/jiki0_jet.bmp", 10, 5, 102, 64),
    sheet(ASSET_PLAYER_BOOSTER, 0, 0, "data/vrel/jiki0_0.bmp", 2, 1, 102, 64),
    sheet(ASSET_PLAYER_TORSO, 0, 0, "data/vrel/jiki0_1.bmp", 4, 4, 64, 64),
    sheet(ASSET_PLAYER_WAIST, 0, 0, "data/vrel/jiki0_2.bmp", 4, 4, 64, 64),
    sheet(ASSET_PLAYER_LEG, 0, 0, "data/vrel/jiki2_0.bmp", 20, 5, 50, 50),
    sheet(ASSET_PLAYER_DASH, 0, 0, "data/vrel/dash_eff1.bmp", 4, 2, 80, 48),
    sheet(ASSET_PLAYER_LEG, 1, 0, "data/vrel/jiki2_1.bmp", 20, 5, 50, 50),
    sheet(ASSET_PLAYER_ARM, 0, 0, "data/vrel/shield.bmp", 16, 2, 112, 50),
    sheet(ASSET_PLAYER_ARM, 0, 16, "data/vrel/shielden.bmp", 2, 2, 112, 78),
    sheet(ASSET_PLAYER_SHIELD_GLOW, 0, 0, "data/vrel/shieldeff.bmp", 4, 2, 64, 80),
    // Markers shared by all bosses.
    sheet(ASSET_PART, 12, 0, "data/enemy/fatal.bmp", 4, 2, 96, 96),
    sheet(ASSET_PART, 13, 0, "data/enemy/target.png", 8, 2, 256, 64),
    // Items: one sheet, cut into containers and item frames.
    picture(ASSET_ITEM_SHEET, 0, 0, "data/item/item.bmp"),
    cutout(ASSET_ITEM_CONTAINER, 0, 0, ASSET_ITEM_SHEET, 0, 0, 0, 47, 40, 40),
    cutout(ASSET_ITEM, 6, 0, ASSET_ITEM_SHEET, 0, 0, 93, 0, 16, 12),
    cutout(ASSET_ITEM, 7, 0, ASSET_ITEM_SHEET, 0, 0, 153, 0, 16, 4),
    cutout(ASSET_ITEM, 8, 0, ASSET_ITEM_SHEET, 0, 0, 213, 0, 16, 12),
    cutout(ASSET_ITEM_CONTAINER, 0, 1, ASSET_ITEM_SHEET, 0, 0, 40, 47, 40, 40),
    cutout(ASSET_ITEM, 6, 1, ASSET_ITEM_SHEET, 0, 0, 108, 0, 16, 12),
    cutout(ASSET_ITEM, 7, 1, ASSET_ITEM_SHEET, 0, 0, 168, 0, 16, 4),
    cutout(ASSET_ITEM, 8, 1, ASSET_ITEM_SHEET, 0, 0, 228, 0, 16, 12),
    cutout(ASSET_ITEM_CONTAINER, 0, 2, ASSET_ITEM_SHEET, 0, 0, 80, 47, 40, 40),
    cutout(ASSET_ITEM, 6, 2, ASSET_ITEM_SHEET, 0, 0, 123, 0, 16, 12),
    cutout(ASSET_ITEM, 7, 2, ASSET_ITEM_SHEET, 0, 0, 183, 0, 16, 4),
    cutout(ASSET_ITEM, 8, 2, ASSET_ITEM_SHEET, 0, 0, 243, 0, 16, 12),
    cutout(ASSET_ITEM_CONTAINER, 0, 3, ASSET_ITEM_SHEET, 0, 0, 120, 47, 40, 40),
    cutout(ASSET_ITEM, 6, 3, ASSET_ITEM_SHEET, 0, 0, 138, 0, 16, 12),
    cutout(ASSET_ITEM, 7, 3, ASSET_ITEM_SHEET, 0, 0, 198, 0, 16, 4),
    cutout(ASSET_ITEM, 8, 3, ASSET_ITEM_SHEET, 0, 0, 258, 0, 16, 12),
    cutout(ASSET_ITEM, 0, 0, ASSET_ITEM_SHEET, 0, 0, 93, 27, 20, 20),
    cutout(ASSET_ITEM, 1, 0, ASSET_ITEM_SHEET, 0, 0, 113, 27, 20, 20),
    cutout(ASSET_ITEM, 2, 0, ASSET_ITEM_SHEET, 0, 0, 0, 17, 30, 30),
    cutout(ASSET_ITEM, 3, 0, ASSET_ITEM_SHEET, 0, 0, 31, 17, 30, 30),
    cutout(ASSET_ITEM, 4, 0, ASSET_ITEM_SHEET, 0, 0, 62, 17, 30, 30),
    // Info banners.
    sheet(ASSET_INFO_BANNER, 0, 0, "data/info/info.png", 12, 3, 140, 20),
    picture(ASSET_INFO_BANNER, 0, 12, "data/info/powerup.png"),
    sheet(ASSET_INFO_BANNER, 0, 13, "data/info/infotime.png", 2, 1, 80, 20),
    sheet(ASSET_INFO_BANNER, 0, 15, "data/info/sinro.png", 2, 1, 120, 60),
    sheet(ASSET_INFO_BANNER, 0, 17, "data/info/danger.png", 3, 2, 96, 96),
    sheet(ASSET_INFO_BANNER, 0, 20, "data/info/danger1.png", 3, 1, 160, 32),
    sheet(ASSET_INFO_BANNER, 0, 23, "data/info/danger2.png", 3, 1, 160, 32),
    // Status board.
    picture(ASSET_BOARD, 0, 0, "data/board/board.bmp"),
    picture(ASSET_BOARD, 0, 1, "data/board/waku1_.png"),
    picture(ASSET_BOARD, 0, 2, "data/board/waku1__.png"),
    picture(ASSET_BOARD, 0, 3, "data/board/waku1.bmp"),
    picture(ASSET_GAUGE, 0, 0, "data/board/geji.png"),
    sheet(ASSET_GAUGE_BAR, 0, 0, "data/board/geji4.png", 4, 1, 100, 10),
    sheet(ASSET_FONT, 0, 0, "data/font.png", 96, 16, 20, 20),
};

const AssetLoad COMMON_EFFECT_LOADS[] = {
    sheet(ASSET_EFFECT, 0, 0, "bak0.png", 12, 3, 200, 200),
    sheet(ASSET_EFFECT, 1, 0, "bak1.png", 12, 3, 96, 96),
    sheet(ASSET_EFFECT, 2, 0, "bak2.png", 12, 3, 48, 48),
    sheet(ASSET_EFFECT, 3, 0, "bak3.png", 12, 3, 37, 37),
    sheet(ASSET_EFFECT, 4, 0, "bak4.png", 12, 6, 64, 256),
    sheet(ASSET_EFFECT, 5, 0, "bak5.bmp", 6, 1, 39, 39),
    sheet(ASSET_EFFECT, 5, 6, "bak5_2.bmp", 6, 1, 39, 39),
    sheet(ASSET_EFFECT, 6, 0, "bak6.bmp", 6, 1, 24, 24),
    sheet(ASSET_EFFECT, 6, 6, "bak6_2.bmp", 6, 1, 24, 24),
    sheet(ASSET_EFFECT, 7, 0, "bak7.bmp", 6, 1, 24, 24),
    sheet(ASSET_EFFECT, 7, 6, "bak7_2.bmp", 6, 1, 24, 24),
    sheet(ASSET_EFFECT, 8, 0, "bak8_0.png", 3, 3, 80, 40),
    sheet(ASSET_EFFECT, 8, 3, "bak8.png", 3, 3, 128, 40),
    sheet(ASSET_EFFECT, 9, 0, "bak9.png", 9, 3, 96, 308),
    sheet(ASSET_EFFECT, 10, 0, "bak10.png", 6, 3, 256, 256),
    sheet(ASSET_EFFECT, 11, 0, "bak11.png", 6, 3, 128, 128),
    sheet(ASSET_EFFECT, 12, 0, "bak12.png", 6, 3, 80, 80),
    sheet(ASSET_EFFECT, 13, 0, "bak13.bmp", 6, 3, 96, 96),
    sheet(ASSET_EFFECT, 13, 6, "bak13_2.bmp", 6, 3, 96, 96),
    sheet(ASSET_EFFECT, 14, 0, "bak14.bmp", 6, 3, 64, 64),
    sheet(ASSET_EFFECT, 14, 6, "bak14_2.bmp", 6, 3, 64, 64),
    sheet(ASSET_EFFECT, 15, 0, "bak15.bmp", 6, 3, 48, 48),
    sheet(ASSET_EFFECT, 15, 6, "bak15_2.bmp", 6, 3, 48, 48),
    sheet(ASSET_EFFECT, 16, 0, "bak16.png", 6, 3, 48, 48),
    sheet(ASSET_EFFECT, 16, 6, "bak16_2.png", 6, 3, 32, 32),
    sheet(ASSET_EFFECT, 17, 0, "bak17.png", 6, 3, 48, 48),
    sheet(ASSET_EFFECT, 17, 6, "bak17_2.png", 6, 3, 48, 48),
    sheet(ASSET_EFFECT, 19, 0, "bak12.png", 6, 3, 80, 80),
    sheet(ASSET_EFFECT, 20, 0, "homing_k2.png", 8, 4, 64, 32),
    sheet(ASSET_EFFECT, 21, 0, "pile.bmp", 5, 5, 23, 71),
    sheet(ASSET_EFFECT, 22, 0, "hitground1.png", 4, 2, 128, 128),
    sheet(ASSET_EFFECT, 22, 4, "hitground2.png", 4, 2, 96, 96),
    sheet(ASSET_EFFECT, 23, 0, "bak3.png", 12, 3, 37, 37),
    sheet(ASSET_EFFECT, 24, 0, "bak1.png", 12, 3, 96, 96),
    sheet(ASSET_EFFECT, 25, 0, "biteff.bmp", 6, 3, 64, 32),
    sheet(ASSET_EFFECT, 25, 6, "biteff2.bmp", 6, 3, 64, 32),
    sheet(ASSET_EFFECT, 26, 0, "homing_k.png", 8, 4, 32, 32),
    sheet(ASSET_EFFECT, 27, 0, "hibana.png", 12, 2, 51, 26),
    sheet(ASSET_EFFECT, 28, 0, "shieldeff_.bmp", 4, 2, 128, 160),
    sheet(ASSET_EFFECT, 29, 0, "bak28.png", 6, 3, 24, 24),
    sheet(ASSET_EFFECT, 29, 6, "bak28_2.png", 6, 3, 24, 24),
    sheet(ASSET_EFFECT, 31, 0, "hiteff.bmp", 6, 3, 64, 64),
    picture(ASSET_EFFECT, 32, 0, "boss_death.png"),
    sheet(ASSET_EFFECT, 33, 0, "bak33.png", 12, 6, 40, 200),
    sheet(ASSET_EFFECT, 34, 0, "bak34.bmp", 4, 2, 96, 96),
    sheet(ASSET_EFFECT, 34, 4, "bak34_2.bmp", 4, 2, 64, 64),
};

// player_shot_images row = kind * 5 + level.
constexpr int shot_row(int kind, int level) { return kind * SHOT_IMAGE_LEVELS + level; }

const AssetLoad COMMON_SHOT_LOADS[] = {
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 0), 0, "rifle_lav0.png", 8, 4, 47, 47),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 1), 0, "rifle_lav1.png", 8, 4, 56, 56),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 2), 0, "rifle_lav2.png", 8, 4, 76, 76),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 3), 0, "rifle_lav3.png", 8, 4, 86, 86),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 4), 0, "rifle_lav4.png", 8, 4, 96, 96),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 0), 8, "parti3.png", 4, 2, 80, 40),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 1), 8, "parti4.png", 4, 2, 92, 46),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 2), 8, "parti5.png", 4, 2, 104, 52),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 3), 8, "parti6.png", 4, 2, 116, 58),
    sheet(ASSET_PLAYER_SHOT, shot_row(0, 4), 8, "parti7.png", 4, 2, 128, 64),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 0), 0, "shot_lav0.png", 8, 4, 36, 36),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 1), 0, "shot_lav1.png", 8, 4, 46, 46),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 2), 0, "shot_lav2.png", 8, 4, 56, 56),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 3), 0, "shot_lav3.png", 8, 4, 66, 66),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 4), 0, "shot_lav4.png", 8, 4, 76, 76),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 0), 8, "parti1.png", 4, 2, 56, 28),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 1), 8, "parti2.png", 4, 2, 68, 34),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 2), 8, "parti3.png", 4, 2, 80, 40),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 3), 8, "parti4.png", 4, 2, 92, 46),
    sheet(ASSET_PLAYER_SHOT, shot_row(1, 4), 8, "parti5.png", 4, 2, 104, 52),
    sheet(ASSET_PLAYER_SHOT, shot_row(3, 0), 0, "homing.png", 12, 4, 40, 40),
    sheet(ASSET_PLAYER_SHOT, shot_row(4, 0), 0, "bazookabomb.bmp", 4, 4, 104, 104),
    sheet(ASSET_PLAYER_SHOT, shot_row(5, 0), 0, "mazu_bazzoka.png", 4, 4, 64, 64),
    picture(ASSET_PLAYER_SHOT, shot_row(5, 0), 4, "bazooka_lav0.bmp"),
    sheet(ASSET_PLAYER_SHOT, shot_row(5, 1), 0, "mazu_bazzoka.png", 4, 4, 64, 64),
    picture(ASSET_PLAYER_SHOT, shot_row(5, 1), 4, "bazooka_lav1.bmp"),
    sheet(ASSET_PLAYER_SHOT, shot_row(5, 2), 0, "mazu_bazzoka.png", 4, 4, 64, 64),
    picture(ASSET_PLAYER_SHOT, shot_row(5, 2), 4, "bazooka_lav2.bmp"),
    sheet(ASSET_PLAYER_SHOT, shot_row(5, 3), 0, "mazu_bazzoka.png", 4, 4, 64, 64),
    picture(ASSET_PLAYER_SHOT, shot_row(5, 3), 4, "bazooka_lav3.bmp"),
    sheet(ASSET_PLAYER_SHOT, shot_row(5, 4), 0, "mazu_bazzoka.png", 4, 4, 64, 64),
    picture(ASSET_PLAYER_SHOT, shot_row(5, 4), 4, "bazooka_lav4.bmp"),
    sheet(ASSET_PLAYER_SHOT, shot_row(6, 0), 0, "pile.png", 4, 2, 192, 96),
    sheet(ASSET_PLAYER_SHOT, shot_row(7, 0), 0, "beam.bmp", 12, 4, 123, 115),
    sheet(ASSET_PLAYER_SHOT, shot_row(8, 0), 0, "beam.bmp", 12, 4, 123, 115),
    sheet(ASSET_PLAYER_SHOT, shot_row(9, 0), 0, "cluster.png", 8, 4, 114, 114),
    picture(ASSET_PLAYER_SHOT, shot_row(10, 0), 0, "cluster_bom.bmp"),
    sheet(ASSET_PLAYER_SHOT, shot_row(11, 0), 0, "cluster_bak.bmp", 4, 4, 52, 52),
    sheet(ASSET_PLAYER_SHOT, shot_row(12, 0), 0, "data/bullet/half1/b0.png", 12, 4, 80, 40),
    sheet(ASSET_PLAYER_SHOT, shot_row(12, 1), 0, "data/bullet/half2/b0.png", 12, 4, 80, 40),
    picture(ASSET_LASER_BEAM, 0, 0, "data/weapon/cLaser.bmp"),
};

// ---- the loadout ----------------------------------------------------------------

constexpr int CASE_ROW = 30;
constexpr int LOADOUT_ARM = 1;

const AssetLoad LOADOUT_COMMON_LOADS[] = {
    picture(ASSET_EFFECT, CASE_ROW, 1, "data/effect/yakkyou1.bmp"),
};
const AssetLoad LOADOUT_RIFLE_LOADS[] = {
    picture(ASSET_EFFECT, CASE_ROW, 0, "data/effect/yakkyou1.bmp"),
    sheet(ASSET_PLAYER_GUN, 0, 0, "data/vrel/jiki1_0.bmp", 2, 2, 128, 32),
};
const AssetLoad LOADOUT_RIOT_GUN_LOADS[] = {
    picture(ASSET_EFFECT, CASE_ROW, 0, "data/effect/yakkyou2.bmp"),
    sheet(ASSET_PLAYER_GUN, 0, 0, "data/vrel/jiki1_1.bmp", 2, 2, 128, 32),
};
const AssetLoad LOADOUT_GRENADE_GUN_LOADS[] = {
    sheet(ASSET_PLAYER_GUN, 0, 0, "data/vrel/jiki1_2.bmp", 2, 2, 128, 32),
};
const AssetLoad LOADOUT_ARM_LOADS[] = {
    sheet(ASSET_PLAYER_ARM, LOADOUT_ARM, 0, "data/vrel/jiki3_0.bmp", 18, 2, 224, 50),
};
const AssetLoad LOADOUT_MISSILE_POD_LOADS[] = {
    sheet(ASSET_PLAYER_POD, 0, 0, "data/vrel/jiki4_1.bmp", 4, 2, 52, 48),
};
const AssetLoad LOADOUT_BEAM_CANNON_LOADS[] = {
    sheet(ASSET_PLAYER_POD, 0, 0, "data/vrel/jiki4_0.bmp", 4, 2, 118, 54),
};
const AssetLoad LOADOUT_CLUSTER_BOMB_LOADS[] = {
    sheet(ASSET_PLAYER_POD, 0, 0, "data/vrel/jiki4_2.bmp", 4, 2, 118, 54),
};

template <int N>
constexpr AssetList make_list(const char* folder, const AssetLoad (&loads)[N]) {
    return AssetList{folder, loads, N};
}

const AssetList COMMON_LISTS[] = {
    make_list("", COMMON_MECH_LOADS),
    make_list("data/effect/", COMMON_EFFECT_LOADS),
    make_list("data/weapon/", COMMON_SHOT_LOADS),
};
constexpr int COMMON_LIST_COUNT = sizeof COMMON_LISTS / sizeof COMMON_LISTS[0];

enum {
    LOADOUT_COMMON,
    LOADOUT_RIFLE,
    LOADOUT_RIOT_GUN,
    LOADOUT_GRENADE_GUN,
    LOADOUT_ARM_LIST,
    LOADOUT_MISSILE_POD,
    LOADOUT_BEAM_CANNON,
    LOADOUT_CLUSTER_BOMB,
    LOADOUT_LIST_COUNT
};

const AssetList LOADOUT_LISTS[LOADOUT_LIST_COUNT] = {
    make_list("", LOADOUT_COMMON_LOADS),      make_list("", LOADOUT_RIFLE_LOADS),
    make_list("", LOADOUT_RIOT_GUN_LOADS),    make_list("", LOADOUT_GRENADE_GUN_LOADS),
    make_list("", LOADOUT_ARM_LOADS),         make_list("", LOADOUT_MISSILE_POD_LOADS),
    make_list("", LOADOUT_BEAM_CANNON_LOADS), make_list("", LOADOUT_CLUSTER_BOMB_LOADS),
};

constexpr int16_t MISSILE_POD_DRAIN = 60;
constexpr int16_t BEAM_CANNON_DRAIN = 40;
constexpr int16_t CLUSTER_BOMB_DRAIN = 600;
constexpr int SOUND_LOAD_MODE_MEMORY = 2;

void load_main_weapon_assets() {
    switch (player.main_weapon) {
    case WEAPON_RIFLE: run_asset_loads(LOADOUT_LISTS[LOADOUT_RIFLE]); break;
    case WEAPON_RIOT_GUN: run_asset_loads(LOADOUT_LISTS[LOADOUT_RIOT_GUN]); break;
    default: run_asset_loads(LOADOUT_LISTS[LOADOUT_GRENADE_GUN]); break;
    }
    load_main_weapon_sound(player.main_weapon);
}

void load_special_weapon_assets() {
    switch (player.special_weapon) {
    case SPECIAL_MISSILE_POD: run_asset_loads(LOADOUT_LISTS[LOADOUT_MISSILE_POD]); break;
    case SPECIAL_BEAM_CANNON: run_asset_loads(LOADOUT_LISTS[LOADOUT_BEAM_CANNON]); break;
    default: run_asset_loads(LOADOUT_LISTS[LOADOUT_CLUSTER_BOMB]); break;
    }
    load_special_weapon_sounds(player.special_weapon);
}

}  // namespace

// ---- tables and lists -----------------------------------------------------------

int asset_table_rows(int table) { return (table >= 0 && table < ASSET_TABLE_COUNT) ? TABLE_SHAPES[table].rows : 0; }

int asset_table_frames(int table) { return (table >= 0 && table < ASSET_TABLE_COUNT) ? TABLE_SHAPES[table].frames : 0; }

int* asset_slot(int table, int row, int frame) {
    if (table < 0 || table >= ASSET_TABLE_COUNT) return nullptr;
    const TableShape& shape = TABLE_SHAPES[table];
    if (row < 0 || row >= shape.rows || frame < 0 || frame >= shape.frames) return nullptr;
    return shape.slots + row * shape.frames + frame;
}

void asset_load_path(const AssetList& list, const AssetLoad& load, char* out, int size) {
    if (!out || size <= 0) return;
    const char* file = load.file ? load.file : "";
    const bool whole = std::strchr(file, '/') != nullptr;
    std::snprintf(out, static_cast<size_t>(size), "%s%s", whole ? "" : list.folder, file);
}

void run_asset_loads(const AssetList& list) {
    for (int i = 0; i < list.count; ++i) run_one_load(list, list.loads[i]);
}

namespace {

constexpr int AHEAD_PATHS = 512;
char ahead_path_text[AHEAD_PATHS][PATH_SIZE];
const char* ahead_paths[AHEAD_PATHS];
int ahead_path_count;

// Whether run_asset_loads reads this entry's file (a picture, or a sheet that fits its row).
bool load_reads_a_file(const AssetLoad& load) {
    if (load.kind != LOAD_PICTURE && load.kind != LOAD_SHEET) return false;
    if (!asset_slot(load.table, load.row, load.frame)) return false;
    return load.kind == LOAD_PICTURE ||
           (load.count > 0 && load.per_row > 0 && load.frame + load.count <= asset_table_frames(load.table));
}

}  // namespace

void begin_asset_file_list() { ahead_path_count = 0; }

void note_asset_list_files(const AssetList& list, int only_table, int except_table) {
    for (int i = 0; i < list.count && ahead_path_count < AHEAD_PATHS; ++i) {
        if (!load_reads_a_file(list.loads[i])) continue;
        const int table = list.loads[i].table;
        if ((only_table != ANY_TABLE && table != only_table) || table == except_table) continue;
        asset_load_path(list, list.loads[i], ahead_path_text[ahead_path_count], PATH_SIZE);
        ahead_paths[ahead_path_count] = ahead_path_text[ahead_path_count];
        ++ahead_path_count;
    }
}

void note_asset_file(const char* path) {
    if (ahead_path_count >= AHEAD_PATHS || !path) return;
    std::snprintf(ahead_path_text[ahead_path_count], PATH_SIZE, "%s", path);
    ahead_paths[ahead_path_count] = ahead_path_text[ahead_path_count];
    ++ahead_path_count;
}

int noted_file_count() { return ahead_path_count; }

void decode_noted_files_ahead(int decoded_at_once) {
    gfx_predecode_images(ahead_paths, ahead_path_count, decoded_at_once);
}

void delete_asset_slots(int table, int first_row, int last_row, int first_frame, int last_frame) {
    for (int row = first_row; row <= last_row; ++row) {
        for (int frame = first_frame; frame <= last_frame; ++frame) {
            if (int* slot = asset_slot(table, row, frame)) replace_slot(slot, 0);
        }
    }
}

void delete_asset_rows(int table, int first_row, int last_row) {
    delete_asset_slots(table, first_row, last_row, 0, asset_table_frames(table) - 1);
}

void delete_asset_table(int table) { delete_asset_rows(table, 0, asset_table_rows(table) - 1); }

int asset_list_count() {
    return COMMON_LIST_COUNT + LOADOUT_LIST_COUNT + scene_asset_list_count() + stage_asset_list_count();
}

const AssetList* asset_list(int index) {
    if (index < 0) return nullptr;
    if (index < COMMON_LIST_COUNT) return &COMMON_LISTS[index];
    index -= COMMON_LIST_COUNT;
    if (index < LOADOUT_LIST_COUNT) return &LOADOUT_LISTS[index];
    index -= LOADOUT_LIST_COUNT;
    if (index < scene_asset_list_count()) return scene_asset_list(index);
    index -= scene_asset_list_count();
    return stage_asset_list(index);
}

// ---- loaders --------------------------------------------------------------------

bool game_data_folder_present() {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(DATA_FOLDER, &entry);
    const bool present = find != INVALID_HANDLE_VALUE && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    if (!present) {
        std::fprintf(stderr,
                     "There is no %s/ folder here: start the game inside its game folder "
                     "(./play.sh makes one)\n",
                     DATA_FOLDER);
    }
    return present;
}

namespace {
// The opening's and the title's files at the head of the boot's list, until
// the title's are let decode.
int start_up_paths_held = 0;
}  // namespace

void load_common_assets() {
    snd_set_load_mode(SOUND_LOAD_MODE_MEMORY);
    begin_asset_file_list();
    // The opening's pictures first, which the workers decode at once, then
    // the title's, which they decode once the opening's first picture is
    // shown (let_title_pictures_decode): those scenes' loads then only make
    // their textures. The common pictures wait for the hold.
    note_opening_files();
    const int decoded_at_once = noted_file_count();
    note_title_files();
    start_up_paths_held = noted_file_count();
    // The font next: the title menu's first frame draws it, and a draw
    // that waits for a picture decodes those listed before it.
    for (const AssetList& list : COMMON_LISTS) note_asset_list_files(list, ASSET_FONT, ANY_TABLE);
    for (const AssetList& list : COMMON_LISTS) note_asset_list_files(list, ANY_TABLE, ASSET_FONT);
    // Nothing before play shows them but the title menu its font: their
    // textures are made as they are decoded.
    gfx_defer_textures(1);
    decode_noted_files_ahead(decoded_at_once);
    for (const AssetList& list : COMMON_LISTS) run_asset_loads(list);
    load_common_sound_effects();
    apply_se_volume();
    gfx_defer_textures(0);
}

void let_title_pictures_decode() {
    if (start_up_paths_held == 0) return;
    gfx_let_first_paths_decode(start_up_paths_held);
    start_up_paths_held = 0;
}

void unload_common_assets() {
    static const int TABLES[] = {
        ASSET_PLAYER_FLAME, ASSET_PLAYER_BOOSTER, ASSET_PLAYER_TORSO,  ASSET_PLAYER_WAIST, ASSET_PLAYER_POD,
        ASSET_PLAYER_DASH,  ASSET_PLAYER_GUN,     ASSET_PLAYER_LEG,    ASSET_PLAYER_ARM,   ASSET_PLAYER_SHIELD_GLOW,
        ASSET_MAP_ENEMY,    ASSET_SPAWNED_UNIT,   ASSET_LAUNCHED_UNIT, ASSET_SCENERY,      ASSET_PART,
        ASSET_ITEM_SHEET,   ASSET_ITEM_CONTAINER,
    };
    for (int table : TABLES) delete_asset_table(table);
    delete_asset_slots(ASSET_ITEM, 0, ITEM_IMAGE_TYPES - 1, 0, 3);
    static const int LATER_TABLES[] = {
        ASSET_INFO_BANNER, ASSET_BOARD,  ASSET_GAUGE,       ASSET_GAUGE_BAR,
        ASSET_FONT,        ASSET_EFFECT, ASSET_PLAYER_SHOT, ASSET_LASER_BEAM,
    };
    for (int table : LATER_TABLES) delete_asset_table(table);
}

int16_t get_special_drain() {
    if (player.special_weapon == SPECIAL_MISSILE_POD) return MISSILE_POD_DRAIN;
    if (player.special_weapon == SPECIAL_BEAM_CANNON) return BEAM_CANNON_DRAIN;
    return CLUSTER_BOMB_DRAIN;
}

void load_loadout_assets() {
    delete_asset_slots(ASSET_EFFECT, CASE_ROW, CASE_ROW, 0, 1);
    delete_asset_table(ASSET_PLAYER_GUN);
    delete_asset_rows(ASSET_PLAYER_ARM, LOADOUT_ARM, LOADOUT_ARM);
    delete_asset_table(ASSET_PLAYER_POD);
    release_sound_effect(SOUND_MAIN_SHOT);
    release_sound_effect(SOUND_SPECIAL_SHOT);
    run_asset_loads(LOADOUT_LISTS[LOADOUT_COMMON]);
    load_main_weapon_assets();
    run_asset_loads(LOADOUT_LISTS[LOADOUT_ARM_LIST]);
    load_special_weapon_assets();
    const int main_weapon = player.main_weapon, special_weapon = player.special_weapon;
    // Weapons outside the menu's three choices (only a damaged replay) get no stock.
    const bool known = main_weapon >= 0 && main_weapon < MAIN_WEAPON_COUNT && special_weapon >= 0 &&
                       special_weapon < SPECIAL_WEAPON_COUNT;
    player.special_stock = known ? special_stock_table[main_weapon][special_weapon] : 0;
    player.special_drain = get_special_drain();
}
