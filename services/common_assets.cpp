// The common assets of the whole run, loaded once at start-up, and every list
// the loaders run. Above the scene sets and the stage sprites: the boot's load
// lists the opening's and the title's files first.
#include "services/common_assets.h"

#include "platform/platform.h"
#include "services/asset_catalogue.h"
#include "services/scene_assets.h"
#include "services/sound.h"
#include "services/stage_sprites.h"

namespace {

using namespace asset_lists;

// Declares the common pictures as three lists and drives their loading at start-up.
// load_common_assets first notes files in the order they are wanted, starts the decoding, then
// runs the lists and loads the sounds. It leaves two counts behind, which
// let_title_pictures_decode and let_intro_pictures_decode later use to release the leading parts
// of that noted order. The lists also join those of the loadout, scenes and stages under one
// running number, and unload_common_assets empties the tables again.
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

// Several rows are shared by two files: bak5.bmp fills frames 0 to 5 and bak5_2.bmp frames 6 to
// 11, so the second start frame must match the first sheet's count. Row 30 is absent because the
// loadout lists fill it. Rows 19, 23 and 24 load the same files as rows 12, 3 and 1.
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

// Kinds 0 and 1 have five levels, each with 8 cells in frames 0 to 7 and 4 more in frames 8 to 11,
// which fills the row of 12. Kind 5 repeats one sheet at every level and adds that level's own
// picture in frame 4; its level 2 is row 5 * 5 + 2 = 27. Kinds such as 3 and 4 fill level 0 alone.
// The last entry goes to another table, so it has to be unloaded separately.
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

// Deduces the length from the array, so a list cannot claim more entries than it has. Only the
// address is stored, which is fine for the constant arrays here because they live as long as the
// program.
template <int N>
constexpr AssetList make_list(const char* folder, const AssetLoad (&loads)[N]) {
    return AssetList{folder, loads, N};
}

// This order is both the order in which the lists run and their numbers 0 to 2 in asset_list. The
// folders end in a slash because asset_load_path joins folder and file without adding one.
const AssetList COMMON_LISTS[] = {
    make_list("", COMMON_MECH_LOADS),
    make_list("data/effect/", COMMON_EFFECT_LOADS),
    make_list("data/weapon/", COMMON_SHOT_LOADS),
};
// Computed from the array, so a list added above is counted here and moves the numbers of the
// loadout, scene and stage lists up by one.
constexpr int COMMON_LIST_COUNT = sizeof COMMON_LISTS / sizeof COMMON_LISTS[0];

constexpr int SOUND_LOAD_MODE_MEMORY = 2;

}  // namespace

// Adds up the same four groups that asset_list walks through. A new group must be added in both,
// or its lists would be unreachable or the numbers would run past the end.
int asset_list_count() {
    return COMMON_LIST_COUNT + loadout_asset_list_count() + scene_asset_list_count() + stage_asset_list_count();
}

// Takes each group's size off the index until it falls inside a group. With 3 common and 8 loadout
// lists, index 2 is the last common list, 3 to 10 are loadout lists 0 to 7, and 11 is the first
// scene list, provided there is one.
const AssetList* asset_list(int index) {
    // Rejected first, since a negative index would pass the upper-bound test below and read in
    // front of COMMON_LISTS.
    if (index < 0) return nullptr;
    if (index < COMMON_LIST_COUNT) return &COMMON_LISTS[index];
    index -= COMMON_LIST_COUNT;
    if (index < loadout_asset_list_count()) return loadout_asset_list(index);
    index -= loadout_asset_list_count();
    if (index < scene_asset_list_count()) return scene_asset_list(index);
    index -= scene_asset_list_count();
    // What is left goes to the stage lists without a check here, so for an index past the end the
    // result is whatever stage_asset_list returns.
    return stage_asset_list(index);
}

namespace {
// The boot's list up to the title menu's first frame's pictures, and up to
// the intro's, until each part is let decode.
int start_up_paths_held = 0;
// Counts from the start of the noted list, so it includes the files counted by
// start_up_paths_held. Zero means there is nothing to release: either nothing was noted yet or the
// part has been let go.
int intro_paths_held = 0;
}  // namespace

// The noting order and the loading order are separate. Noting decides which files are decoded
// early, while the lists below still run in their own order. All noting has to be finished before
// decode_noted_files_ahead hands the list over.
void load_common_assets() {
    // Set before load_common_sound_effects, and not changed back in this function.
    snd_set_load_mode(SOUND_LOAD_MODE_MEMORY);
    // Starts from an empty list; paths left from earlier noting would shift every count taken
    // below.
    begin_asset_file_list();
    // The opening's pictures first, which the workers decode at once, then
    // those the title menu's first frame draws, which they decode once the
    // opening's first picture is shown (let_title_pictures_decode): the
    // title's load then only makes their textures. The font next: that frame
    // draws it too, and a draw that waits for a picture decodes those listed
    // before it. The intro's pictures decode once it begins
    // (let_intro_pictures_decode); the rest of the title's and the common
    // pictures wait for the hold.
    note_opening_files();
    // Taken right after the opening's files, so the count covers just those. If the opening noted
    // 3 files and the title's first part 5, this would be 3 and start_up_paths_held 8.
    const int decoded_at_once = noted_file_count();
    note_title_files(TITLE_PART_FIRST_MENU_FRAME);
    start_up_paths_held = noted_file_count();
    // All the lists are scanned, but only entries for the font table are noted. They come after
    // start_up_paths_held was taken, so the font is outside that count and inside
    // intro_paths_held.
    for (const AssetList& list : COMMON_LISTS) note_asset_list_files(list, ASSET_FONT, ANY_TABLE);
    note_title_files(TITLE_PART_INTRO);
    // Covers the opening, the title's first part, the font and the intro. Files noted after this
    // line are not released by either of the two let functions.
    intro_paths_held = noted_file_count();
    note_title_files(TITLE_PART_LATER);
    // The counterpart of the font pass above: the same lists with the font table left out, so no
    // common entry is noted by both passes.
    for (const AssetList& list : COMMON_LISTS) note_asset_list_files(list, ANY_TABLE, ASSET_FONT);
    // Nothing before play shows them but the title menu its font: their
    // textures are made as they are decoded.
    gfx_defer_textures(1);
    // Started before the lists run, so that decoding is already under way when their loads ask for
    // the files.
    decode_noted_files_ahead(decoded_at_once);
    // Fills the slots. COMMON_LISTS runs front to back, and within a list the item cut-outs find
    // their sheet loaded.
    for (const AssetList& list : COMMON_LISTS) run_asset_loads(list);
    load_common_sound_effects();
    apply_se_volume();
    // Switched off again so that the setting covers just the loads above. A return added between
    // the two calls would leave it on for later loads.
    gfx_defer_textures(0);
}

// Takes effect once for each load: the count is zeroed after use, so calling it again, for
// instance on every frame, does nothing. Before load_common_assets has run the count is 0 and the
// call returns at once.
void let_title_pictures_decode() {
    if (start_up_paths_held == 0) return;
    gfx_let_first_paths_decode(start_up_paths_held);
    start_up_paths_held = 0;
}

// Also works once for each load. It can be called without let_title_pictures_decode having run
// before.
void let_intro_pictures_decode() {
    if (intro_paths_held == 0) return;
    // Releases the shorter leading part first and clears its count. A later call for the title
    // then returns early and does not pass a smaller count after the larger one.
    let_title_pictures_decode();
    gfx_let_first_paths_decode(intro_paths_held);
    intro_paths_held = 0;
}

// Works by table, not by list, so it also empties slots that other loaders filled, such as the
// loadout's guns, pods and arm row. Deleted slots are set to 0, and running this twice finds only
// zeros the second time unless something was loaded in between.
void unload_common_assets() {
    // The item sheet and the containers cut from it are deleted separately, because each cut-out
    // has its own handle in its own slot.
    static const int TABLES[] = {
        ASSET_PLAYER_FLAME, ASSET_PLAYER_BOOSTER, ASSET_PLAYER_TORSO,  ASSET_PLAYER_WAIST, ASSET_PLAYER_POD,
        ASSET_PLAYER_DASH,  ASSET_PLAYER_GUN,     ASSET_PLAYER_LEG,    ASSET_PLAYER_ARM,   ASSET_PLAYER_SHIELD_GLOW,
        ASSET_MAP_ENEMY,    ASSET_SPAWNED_UNIT,   ASSET_LAUNCHED_UNIT, ASSET_SCENERY,      ASSET_PART,
        ASSET_ITEM_SHEET,   ASSET_ITEM_CONTAINER,
    };
    for (int table : TABLES) delete_asset_table(table);
    // The common list fills item frames 0 to 3 at most, so only these are deleted. The table has 8
    // frames a row, and frames 4 to 7 are left as they are.
    delete_asset_slots(ASSET_ITEM, 0, ITEM_IMAGE_TYPES - 1, 0, 3);
    // Whole tables again: deleting ASSET_EFFECT includes row 30, which belongs to the loadout, so
    // load_loadout_assets has to run again before that row holds pictures.
    static const int LATER_TABLES[] = {
        ASSET_INFO_BANNER, ASSET_BOARD,  ASSET_GAUGE,       ASSET_GAUGE_BAR,
        ASSET_FONT,        ASSET_EFFECT, ASSET_PLAYER_SHOT, ASSET_LASER_BEAM,
    };
    for (int table : LATER_TABLES) delete_asset_table(table);
}
