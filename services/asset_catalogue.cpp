// The image-handle tables, the list runner that every loader uses and the
// assets of the player's loadout.
#include "services/asset_catalogue.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/win32.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/sound.h"

// Holds the global slots for image handles and gives code two ways to reach them: directly by
// array name, or by table number, row and frame through asset_slot. Lists of load entries use the
// second way: run_asset_loads walks a list and writes handles into slots. The same lists can first
// be scanned for file paths, which gather in one shared buffer from begin_asset_file_list until
// decode_noted_files_ahead passes them on. The loadout loader empties its slots, then runs the
// lists that match the player's two weapons and sets the special weapon's stock and drain.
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

// A flat view of one table. C++ stores multi-dimensional arrays row after row, so a pointer to the
// first slot and the row length are enough to reach any slot.
struct TableShape {
    int* slots;
    int rows, frames;
};

// Indexed by AssetTable, so the entries must stand in the same order as that enum; a swap would
// send loads into another table. The three-dimensional shot table is flattened to 13 * 5 = 65 rows
// of 12 frames.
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

// Includes the terminating zero, so a path keeps at most 159 characters and snprintf cuts off the
// rest.
constexpr int PATH_SIZE = 160;

// The old handle is deleted before the slot is overwritten, since the slot may be its last record.
// Whatever the slot holds is passed on, 0 and -1 included.
void replace_slot(int* slot, int handle) {
    gfx_delete_image(*slot, 0);
    *slot = handle;
}

// Cuts one file into cells whose handles go into consecutive slots from the entry's frame on. The
// cells must end within the row, or they would spill into the next row's slots.
void run_sheet(const AssetList& list, const AssetLoad& load) {
    const int frames = asset_table_frames(load.table);
    int* first = asset_slot(load.table, load.row, load.frame);
    if (!first || load.count <= 0 || load.per_row <= 0 || load.frame + load.count > frames) return;
    char path[PATH_SIZE];
    asset_load_path(list, load, path, sizeof path);
    // Rounds up so that a partly filled last row counts: 3 cells at 2 per row give (3 + 1) / 2 = 2
    // rows, and 18 cells at 2 per row give 19 / 2 = 9.
    const int rows = (load.count + load.per_row - 1) / load.per_row;
    gfx_load_image_cells(path, load.count, load.per_row, rows, load.w, load.h, first, 0);
}

// Carries out one entry; an entry whose target lies outside its table does nothing. Of the kinds
// handled here, only LOAD_BLANK deletes the handle already in the slot. The others overwrite it,
// so a caller that reloads slots must delete them first, as load_loadout_assets does.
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
    // The source slot is read now, so the entry that fills it must come earlier in the list or in
    // a list already run. A source outside its table stores -1, the mark of a failed load.
    case LOAD_CUTOUT: {
        const int* source = asset_slot(load.source_table, load.source_row, load.source_frame);
        *slot = source ? gfx_derive_image(load.x, load.y, load.w, load.h, *source) : -1;
        break;
    }
    // Both slots end up with the same handle and no new image is made, so deleting through either
    // slot deletes the image for both. A source outside its table stores 0.
    case LOAD_SAME: {
        const int* source = asset_slot(load.source_table, load.source_row, load.source_frame);
        *slot = source ? *source : 0;
        break;
    }
    case LOAD_BLANK: replace_slot(slot, 0); break;
    default: break;
    }
}

using namespace asset_lists;

// ---- the loadout ----------------------------------------------------------------

constexpr int CASE_ROW = 30;
// Row 1 of the arm table belongs to the loadout. Row 0 is filled by the common lists and must
// survive a change of weapons.
constexpr int LOADOUT_ARM = 1;

// Run for every loadout and fills frame 1 of the row; frame 0 is left to the main weapon's list.
const AssetLoad LOADOUT_COMMON_LOADS[] = {
    picture(ASSET_EFFECT, CASE_ROW, 1, "data/effect/yakkyou1.bmp"),
};
// Puts the same picture in frame 0 that the common list puts in frame 1. The gun sheet is one row
// of two 128 x 32 cells and fills the whole gun table.
const AssetLoad LOADOUT_RIFLE_LOADS[] = {
    picture(ASSET_EFFECT, CASE_ROW, 0, "data/effect/yakkyou1.bmp"),
    sheet(ASSET_PLAYER_GUN, 0, 0, "data/vrel/jiki1_0.bmp", 2, 2, 128, 32),
};
const AssetLoad LOADOUT_RIOT_GUN_LOADS[] = {
    picture(ASSET_EFFECT, CASE_ROW, 0, "data/effect/yakkyou2.bmp"),
    sheet(ASSET_PLAYER_GUN, 0, 0, "data/vrel/jiki1_1.bmp", 2, 2, 128, 32),
};
// Has no picture for frame 0 of CASE_ROW, so with this weapon the slot stays 0 after
// load_loadout_assets has cleared it.
const AssetLoad LOADOUT_GRENADE_GUN_LOADS[] = {
    sheet(ASSET_PLAYER_GUN, 0, 0, "data/vrel/jiki1_2.bmp", 2, 2, 128, 32),
};
// The 18 cells fill the arm row exactly; one more and run_sheet would skip the entire sheet.
const AssetLoad LOADOUT_ARM_LOADS[] = {
    sheet(ASSET_PLAYER_ARM, LOADOUT_ARM, 0, "data/vrel/jiki3_0.bmp", 18, 2, 224, 50),
};
// The three special weapon lists write the same four pod slots, so just one of them can be loaded
// at a time. Cell sizes differ: 52 x 48 here, 118 x 54 in the other two.
const AssetLoad LOADOUT_MISSILE_POD_LOADS[] = {
    sheet(ASSET_PLAYER_POD, 0, 0, "data/vrel/jiki4_1.bmp", 4, 2, 52, 48),
};
const AssetLoad LOADOUT_BEAM_CANNON_LOADS[] = {
    sheet(ASSET_PLAYER_POD, 0, 0, "data/vrel/jiki4_0.bmp", 4, 2, 118, 54),
};
const AssetLoad LOADOUT_CLUSTER_BOMB_LOADS[] = {
    sheet(ASSET_PLAYER_POD, 0, 0, "data/vrel/jiki4_2.bmp", 4, 2, 118, 54),
};

// Takes the count from the array type, so it follows when entries are added or removed. The list
// keeps a pointer to the array, which therefore has to outlive it.
template <int N>
constexpr AssetList make_list(const char* folder, const AssetLoad (&loads)[N]) {
    return AssetList{folder, loads, N};
}

// Numbers the entries of LOADOUT_LISTS, so both must keep the same order. LOADOUT_ARM_LIST has its
// suffix because LOADOUT_ARM already names a row in this namespace.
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

// The files in these lists are written with their directories, so the list's folder plays no part
// in their paths.
const AssetList LOADOUT_LISTS[LOADOUT_LIST_COUNT] = {
    make_list("", LOADOUT_COMMON_LOADS),      make_list("", LOADOUT_RIFLE_LOADS),
    make_list("", LOADOUT_RIOT_GUN_LOADS),    make_list("", LOADOUT_GRENADE_GUN_LOADS),
    make_list("", LOADOUT_ARM_LOADS),         make_list("", LOADOUT_MISSILE_POD_LOADS),
    make_list("", LOADOUT_BEAM_CANNON_LOADS), make_list("", LOADOUT_CLUSTER_BOMB_LOADS),
};

// get_special_drain picks one of these three values, and load_loadout_assets stores it in
// player.special_drain.
constexpr int16_t MISSILE_POD_DRAIN = 60;
constexpr int16_t BEAM_CANNON_DRAIN = 40;
constexpr int16_t CLUSTER_BOMB_DRAIN = 600;

// Any weapon other than the rifle and the riot gun takes the grenade gun's images, so an unknown
// number still fills the gun slots. The sound loader gets the number unchanged.
void load_main_weapon_assets() {
    switch (player.main_weapon) {
    case WEAPON_RIFLE: run_asset_loads(LOADOUT_LISTS[LOADOUT_RIFLE]); break;
    case WEAPON_RIOT_GUN: run_asset_loads(LOADOUT_LISTS[LOADOUT_RIOT_GUN]); break;
    default: run_asset_loads(LOADOUT_LISTS[LOADOUT_GRENADE_GUN]); break;
    }
    load_main_weapon_sound(player.main_weapon);
}

// Falls back to the cluster bomb's images for an unknown number, the same fallback
// get_special_drain uses.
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

// The 0 for an unknown table makes callers do nothing: delete_asset_rows then gets a last frame of
// -1 and its loop never starts.
int asset_table_frames(int table) { return (table >= 0 && table < ASSET_TABLE_COUNT) ? TABLE_SHAPES[table].frames : 0; }

// Bounds are checked before the flat index is formed, because a frame past the end would otherwise
// land in the next row. In ASSET_EFFECT, with 12 frames a row, row 30 frame 1 is slot 30 * 12 + 1
// = 361.
int* asset_slot(int table, int row, int frame) {
    if (table < 0 || table >= ASSET_TABLE_COUNT) return nullptr;
    const TableShape& shape = TABLE_SHAPES[table];
    if (row < 0 || row >= shape.rows || frame < 0 || frame >= shape.frames) return nullptr;
    return shape.slots + row * shape.frames + frame;
}

void asset_load_path(const AssetList& list, const AssetLoad& load, char* out, int size) {
    if (!out || size <= 0) return;
    const char* file = load.file ? load.file : "";
    // A slash anywhere makes the name a whole path. With the folder data/effect/, bak0.png becomes
    // data/effect/bak0.png, while data/bullet/half1/b0.png stays as it is even in a list with a
    // folder.
    const bool whole = std::strchr(file, '/') != nullptr;
    std::snprintf(out, static_cast<size_t>(size), "%s%s", whole ? "" : list.folder, file);
}

// The order is part of the data: cut-outs and shared handles read slots that earlier entries
// filled. A failed load does not stop the entries after it.
void run_asset_loads(const AssetList& list) {
    for (int i = 0; i < list.count; ++i) run_one_load(list, list.loads[i]);
}

namespace {

// Once the buffer is full, further paths are not noted. Their loads still run, since
// run_asset_loads does not consult this buffer.
constexpr int AHEAD_PATHS = 512;
// Each noted path is copied here and ahead_paths points at the copy, so the pointers stay valid
// after the noting call returns.
char ahead_path_text[AHEAD_PATHS][PATH_SIZE];
const char* ahead_paths[AHEAD_PATHS];
int ahead_path_count;

// Whether run_asset_loads reads this entry's file (a picture, or a sheet that fits its row).
bool load_reads_a_file(const AssetLoad& load) {
    // Cut-outs, shared handles and blanks work on slots alone. The tests below mirror those of
    // run_one_load and run_sheet and must change with them, or files would be decoded that no load
    // asks for.
    if (load.kind != LOAD_PICTURE && load.kind != LOAD_SHEET) return false;
    if (!asset_slot(load.table, load.row, load.frame)) return false;
    return load.kind == LOAD_PICTURE ||
           (load.count > 0 && load.per_row > 0 && load.frame + load.count <= asset_table_frames(load.table));
}

}  // namespace

// Resets only the count. The next notes overwrite the old text in place, so pointers from an
// earlier list then show new paths.
void begin_asset_file_list() { ahead_path_count = 0; }

// Adds paths in list order behind those already noted. Repeats are kept: a file named by five
// entries is noted five times.
void note_asset_list_files(const AssetList& list, int only_table, int except_table) {
    for (int i = 0; i < list.count && ahead_path_count < AHEAD_PATHS; ++i) {
        if (!load_reads_a_file(list.loads[i])) continue;
        const int table = list.loads[i].table;
        // ANY_TABLE is -1 and table numbers start at 0, so as except_table it matches nothing.
        // Calling once with only ASSET_FONT and once with all but ASSET_FONT covers each entry
        // once.
        if ((only_table != ANY_TABLE && table != only_table) || table == except_table) continue;
        asset_load_path(list, list.loads[i], ahead_path_text[ahead_path_count], PATH_SIZE);
        ahead_paths[ahead_path_count] = ahead_path_text[ahead_path_count];
        ++ahead_path_count;
    }
}

void note_asset_list_files_first(const AssetList& list, const char* first_file) {
    // Two passes over the list: the first notes the entries whose name matches, the second the
    // rest in their old order. If nothing matches, the result is plain list order.
    for (const bool first : {true, false}) {
        for (int i = 0; i < list.count && ahead_path_count < AHEAD_PATHS; ++i) {
            const AssetLoad& load = list.loads[i];
            // Compares the name as the entry spells it, before any folder is added, so first_file
            // must be spelled the same way and must not be null.
            const bool named = load.file && std::strcmp(load.file, first_file) == 0;
            if (named != first || !load_reads_a_file(load)) continue;
            asset_load_path(list, load, ahead_path_text[ahead_path_count], PATH_SIZE);
            ahead_paths[ahead_path_count] = ahead_path_text[ahead_path_count];
            ++ahead_path_count;
        }
    }
}

// Notes a path that belongs to no list entry, so it is taken as given with no folder added. A null
// path is ignored.
void note_asset_file(const char* path) {
    if (ahead_path_count >= AHEAD_PATHS || !path) return;
    std::snprintf(ahead_path_text[ahead_path_count], PATH_SIZE, "%s", path);
    ahead_paths[ahead_path_count] = ahead_path_text[ahead_path_count];
    ++ahead_path_count;
}

// Read between notes, this marks how long the list was at that point; load_common_assets uses such
// marks as lengths of its leading parts.
int noted_file_count() { return ahead_path_count; }

void decode_noted_files_ahead(int decoded_at_once) {
    gfx_predecode_images(ahead_paths, ahead_path_count, decoded_at_once);
}

// Both ends are inclusive, and positions outside the table are skipped. A last value below the
// first deletes nothing.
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

// For an unknown table the row count is 0, so the last row is -1 and nothing is deleted.
void delete_asset_table(int table) { delete_asset_rows(table, 0, asset_table_rows(table) - 1); }

int loadout_asset_list_count() { return LOADOUT_LIST_COUNT; }

// Valid indexes run from 0 to 7; others give null.
const AssetList* loadout_asset_list(int index) {
    return index >= 0 && index < LOADOUT_LIST_COUNT ? &LOADOUT_LISTS[index] : nullptr;
}

// ---- loaders --------------------------------------------------------------------

bool game_data_folder_present() {
    WIN32_FIND_DATAA entry;
    // Without a wildcard the search returns the entry of that very name, looked up relative to the
    // current directory.
    HANDLE find = FindFirstFileA(DATA_FOLDER, &entry);
    // The handle is tested first because entry is filled only on success. A plain file called data
    // does not count as the folder.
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

int16_t get_special_drain() {
    if (player.special_weapon == SPECIAL_MISSILE_POD) return MISSILE_POD_DRAIN;
    if (player.special_weapon == SPECIAL_BEAM_CANNON) return BEAM_CANNON_DRAIN;
    return CLUSTER_BOMB_DRAIN;
}

// Needs player.main_weapon and player.special_weapon to be set already. Slots and sounds of the
// previous loadout go first, because the loads overwrite handles without deleting them.
void load_loadout_assets() {
    // Clears both frames, so a switch from the rifle to the grenade gun does not leave the rifle's
    // picture in frame 0.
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
    // The check also keeps both numbers inside the range used to index the table. The drain below
    // is set in either case, with the cluster bomb's value for an unknown special weapon.
    player.special_stock = known ? special_stock_table[main_weapon][special_weapon] : 0;
    player.special_drain = get_special_drain();
}
