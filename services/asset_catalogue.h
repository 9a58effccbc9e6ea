// The image-handle tables, the list runner and the loadout's assets (the
// common assets of the whole run are services/common_assets.h's).
//
// Every picture is an int handle of the game library: 0 in a slot never filled
// or released, -1 where a load failed (nothing is drawn for it). The loaders of
// this file, of the common assets, of the scene sets and of the stage sprites
// are written as lists of AssetLoad entries run in order by run_asset_loads.
#pragma once

#include <cstdint>

// ---- table shapes -----------------------------------------------------------

constexpr int ACTOR_IMAGE_FRAMES = 16;
constexpr int MAP_ENEMY_IMAGE_ROWS = 18;
constexpr int SPAWNED_UNIT_IMAGE_ROWS = 14;
constexpr int LAUNCHED_UNIT_IMAGE_ROWS = 8;
constexpr int SCENERY_IMAGE_ROWS = 16;
constexpr int PART_IMAGE_ROWS = 45;
constexpr int EFFECT_IMAGE_ROWS = 35;
constexpr int EFFECT_IMAGE_FRAMES = 12;
constexpr int ENEMY_BULLET_IMAGE_ROWS = 26;
constexpr int ENEMY_BULLET_IMAGE_FRAMES = 12;
constexpr int LASER_IMAGE_COUNT = 2;
constexpr int SHOT_IMAGE_KINDS = 13;
constexpr int SHOT_IMAGE_LEVELS = 5;
constexpr int SHOT_IMAGE_FRAMES = 12;
constexpr int FONT_GLYPH_COUNT = 96;
constexpr int ITEM_CONTAINER_IMAGE_COUNT = 4;
constexpr int ITEM_IMAGE_TYPES = 9;
constexpr int ITEM_IMAGE_FRAMES = 8;
constexpr int INFO_BANNER_IMAGE_COUNT = 26;
constexpr int BOARD_IMAGE_COUNT = 4;
constexpr int GAUGE_BAR_IMAGE_COUNT = 4;
constexpr int PLAYER_FLAME_IMAGE_COUNT = 10;
constexpr int PLAYER_BOOSTER_IMAGE_COUNT = 2;
constexpr int PLAYER_TORSO_IMAGE_COUNT = 4;
constexpr int PLAYER_WAIST_IMAGE_COUNT = 4;
constexpr int PLAYER_LEG_IMAGE_FRAMES = 20;
constexpr int PLAYER_DASH_IMAGE_COUNT = 4;
constexpr int PLAYER_SHIELD_GLOW_IMAGE_COUNT = 4;
constexpr int PLAYER_ARM_IMAGE_CELLS = 18;
constexpr int PLAYER_GUN_IMAGE_COUNT = 2;
constexpr int PLAYER_POD_IMAGE_COUNT = 4;
constexpr int MAP_CHIP_IMAGE_COUNT = 256;
constexpr int BACKGROUND_CHIP_IMAGE_COUNT = 144;
constexpr int BACKGROUND_PICTURE_CHIP = 255;
constexpr int SCENE_IMAGE_COUNT = 7;
constexpr int INTRO_EXPLOSION_IMAGE_COUNT = 7;
constexpr int INTRO_IMAGE_COUNT = 10;

// ---- the tables -------------------------------------------------------------

extern int map_enemy_images[MAP_ENEMY_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
extern int spawned_unit_images[SPAWNED_UNIT_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
extern int launched_unit_images[LAUNCHED_UNIT_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
extern int scenery_images[SCENERY_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
extern int part_images[PART_IMAGE_ROWS][ACTOR_IMAGE_FRAMES];
extern int effect_images[EFFECT_IMAGE_ROWS][EFFECT_IMAGE_FRAMES];
extern int enemy_bullet_images[ENEMY_BULLET_IMAGE_ROWS][ENEMY_BULLET_IMAGE_FRAMES];
extern int laser_images[LASER_IMAGE_COUNT];
extern int player_shot_images[SHOT_IMAGE_KINDS][SHOT_IMAGE_LEVELS][SHOT_IMAGE_FRAMES];
extern int font_glyphs[FONT_GLYPH_COUNT];
extern int item_container_images[ITEM_CONTAINER_IMAGE_COUNT];
extern int item_images[ITEM_IMAGE_TYPES][ITEM_IMAGE_FRAMES];
extern int info_banner_images[INFO_BANNER_IMAGE_COUNT];
extern int board_images[BOARD_IMAGE_COUNT];
extern int gauge_image;
extern int gauge_bar_images[GAUGE_BAR_IMAGE_COUNT];
extern int item_sheet;
extern int laser_beam_image;
extern int player_flame_images[PLAYER_FLAME_IMAGE_COUNT];
extern int player_booster_images[PLAYER_BOOSTER_IMAGE_COUNT];
extern int player_torso_images[PLAYER_TORSO_IMAGE_COUNT];
extern int player_waist_images[PLAYER_WAIST_IMAGE_COUNT];
extern int player_leg_images[2][PLAYER_LEG_IMAGE_FRAMES];
extern int player_dash_images[PLAYER_DASH_IMAGE_COUNT];
extern int player_shield_glow_images[PLAYER_SHIELD_GLOW_IMAGE_COUNT];
extern int player_arm_images[2][PLAYER_ARM_IMAGE_CELLS];
extern int player_gun_images[PLAYER_GUN_IMAGE_COUNT];
extern int player_pod_images[PLAYER_POD_IMAGE_COUNT];
extern int map_back_images[MAP_CHIP_IMAGE_COUNT];
extern int map_front_images[MAP_CHIP_IMAGE_COUNT];
extern int far_background_images[BACKGROUND_CHIP_IMAGE_COUNT];
extern int middle_background_images[BACKGROUND_CHIP_IMAGE_COUNT];
// The full-screen far background shares the last chip slot of the back sheet.
inline int& background_picture = map_back_images[BACKGROUND_PICTURE_CHIP];
extern int title_image;
extern int panel_image;
extern int scene_images[SCENE_IMAGE_COUNT];
extern int intro_explosion_images[INTRO_EXPLOSION_IMAGE_COUNT];
extern int intro_images[INTRO_IMAGE_COUNT];
extern int weapon_select_image;
extern int briefing_background_image;

// ---- load lists -------------------------------------------------------------

// Every table above by number; a table is rows x frames of slots (the 1-D
// tables have one row; player_shot_images row r is kind r / 5, level r % 5).
enum AssetTable : uint8_t {
    ASSET_MAP_ENEMY,
    ASSET_SPAWNED_UNIT,
    ASSET_LAUNCHED_UNIT,
    ASSET_SCENERY,
    ASSET_PART,
    ASSET_EFFECT,
    ASSET_ENEMY_BULLET,
    ASSET_LASER,
    ASSET_PLAYER_SHOT,
    ASSET_FONT,
    ASSET_ITEM_CONTAINER,
    ASSET_ITEM,
    ASSET_INFO_BANNER,
    ASSET_BOARD,
    ASSET_GAUGE,
    ASSET_GAUGE_BAR,
    ASSET_ITEM_SHEET,
    ASSET_LASER_BEAM,
    ASSET_PLAYER_FLAME,
    ASSET_PLAYER_BOOSTER,
    ASSET_PLAYER_TORSO,
    ASSET_PLAYER_WAIST,
    ASSET_PLAYER_LEG,
    ASSET_PLAYER_DASH,
    ASSET_PLAYER_SHIELD_GLOW,
    ASSET_PLAYER_ARM,
    ASSET_PLAYER_GUN,
    ASSET_PLAYER_POD,
    ASSET_MAP_BACK,
    ASSET_MAP_FRONT,
    ASSET_FAR_BACKGROUND,
    ASSET_MIDDLE_BACKGROUND,
    ASSET_TITLE,
    ASSET_PANEL,
    ASSET_SCENE,
    ASSET_INTRO_EXPLOSION,
    ASSET_INTRO,
    ASSET_WEAPON_SELECT,
    ASSET_BRIEFING_BACKGROUND,
    ASSET_TABLE_COUNT
};

enum AssetLoadKind : uint8_t {
    LOAD_PICTURE,  // one handle of a whole file
    LOAD_SHEET,    // count cells of w x h, per_row a row, into consecutive slots
    LOAD_CUTOUT,   // a rectangle of a picture already in a slot
    LOAD_SAME,     // the very handle of another slot
    LOAD_BLANK,    // delete the slot and leave it without an image
};

struct AssetLoad {
    uint8_t kind;
    uint8_t table, row, frame;
    const char* file;                                // without a '/', it lies in the list's folder
    int16_t count, per_row;                          // sheets
    int16_t x, y, w, h;                              // sheet cell size (w, h); cut-out rectangle
    uint8_t source_table, source_row, source_frame;  // cut-outs and shared handles
};

struct AssetList {
    const char* folder;
    const AssetLoad* loads;
    int count;
};

// Short builders for the lists.
namespace asset_lists {
constexpr AssetLoad picture(AssetTable t, int row, int frame, const char* file) {
    return AssetLoad{LOAD_PICTURE, t, uint8_t(row), uint8_t(frame), file, 1, 1, 0, 0, 0, 0, 0, 0, 0};
}
constexpr AssetLoad sheet(AssetTable t, int row, int frame, const char* file, int count, int per_row, int w, int h) {
    return AssetLoad{LOAD_SHEET,
                     t,
                     uint8_t(row),
                     uint8_t(frame),
                     file,
                     int16_t(count),
                     int16_t(per_row),
                     0,
                     0,
                     int16_t(w),
                     int16_t(h),
                     0,
                     0,
                     0};
}
constexpr AssetLoad cutout(AssetTable t, int row, int frame, AssetTable from, int from_row, int from_frame, int x,
                           int y, int w, int h) {
    return AssetLoad{LOAD_CUTOUT, t,    uint8_t(row),      uint8_t(frame),     nullptr,
                     0,           0,    int16_t(x),        int16_t(y),         int16_t(w),
                     int16_t(h),  from, uint8_t(from_row), uint8_t(from_frame)};
}
constexpr AssetLoad same(AssetTable t, int row, int frame, AssetTable from, int from_row, int from_frame) {
    return AssetLoad{LOAD_SAME, t,    uint8_t(row),      uint8_t(frame),     nullptr, 0, 0, 0, 0, 0,
                     0,         from, uint8_t(from_row), uint8_t(from_frame)};
}
constexpr AssetLoad blank(AssetTable t, int row, int frame) {
    return AssetLoad{LOAD_BLANK, t, uint8_t(row), uint8_t(frame), nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
}  // namespace asset_lists

// The slot of (table, row, frame); null outside the table.
int* asset_slot(int table, int row, int frame);
int asset_table_rows(int table);
int asset_table_frames(int table);
// Runs a list in order. A sheet that would not fit its row is skipped.
void run_asset_loads(const AssetList& list);
// The whole path of a list entry's file into out (at least 160 bytes).
void asset_load_path(const AssetList& list, const AssetLoad& load, char* out, int size);
// The picture files that lists will read, noted in the order their loads
// run and then decoded ahead on several threads (gfx_predecode_images), so
// that the loads only make their textures, each as soon as it is decoded.
// A list's files may be noted a table at a time: only that table's, or all
// but that table's (ANY_TABLE: no such choice).
constexpr int ANY_TABLE = -1;
void begin_asset_file_list();
void note_asset_list_files(const AssetList& list, int only_table = ANY_TABLE, int except_table = ANY_TABLE);
// The list's files with the entry of `first_file` (as the list names it) first.
void note_asset_list_files_first(const AssetList& list, const char* first_file);
void note_asset_file(const char* path);
int noted_file_count();
// The first `decoded_at_once` files noted are decoded even while the
// predecoding is held (gfx_hold_predecoding).
void decode_noted_files_ahead(int decoded_at_once = 0);
// Deletes and zeroes frames first..last of rows first_row..last_row.
void delete_asset_slots(int table, int first_row, int last_row, int first_frame, int last_frame);
void delete_asset_rows(int table, int first_row, int last_row);
void delete_asset_table(int table);

// The loadout's lists, by number.
int loadout_asset_list_count();
const AssetList* loadout_asset_list(int index);

// ---- loaders ----------------------------------------------------------------

// Whether the game folder holds its "data/" folder; when not, says so on
// standard error (the game then has nothing to show and does not start).
bool game_data_folder_present();
void load_loadout_assets();
int16_t get_special_drain();
