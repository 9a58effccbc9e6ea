// The pictures of the title menu, the opening, the briefings, the ending and
// the stage-clear board, and the text scripts of the opening, ending and
// briefings.
#include "services/scene_assets.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "records/game_state.h"
#include "services/asset_catalogue.h"
#include "services/stage_sprites.h"

int title_assets_loaded;
int opening_assets_loaded;
int ending_assets_loaded;
int briefing_assets_loaded;
int clear_board_loaded;

char text_lines[TEXT_LINE_CAPACITY][TEXT_LINE_BYTES];
int16_t text_line_count;
int16_t scene_fade;

namespace {

using namespace asset_lists;

constexpr int DEFAULT_FONT_SIZE = 20;
constexpr int BRIEFING_FONT_SIZE = 16;
constexpr int16_t OPENING_FADE_START = 255;
constexpr int FIRST_BRIEFING = 1;
constexpr int LAST_BRIEFING = 7;
constexpr int LAST_TYPEWRITER_BRIEFING = 6;
constexpr int TYPEWRITER_CHARACTERS_PER_LINE = 64;
constexpr int SHARED_SCENERY_ROWS = 5;  // title and board pictures live in scenery rows 0-4
constexpr int SHARED_SCENERY_FRAMES = 3;
constexpr int NOTED_PATH_SIZE = 160;

const AssetLoad TITLE_LOADS[] = {
    picture(ASSET_TITLE, 0, 0, "data/title/title.png"),
    picture(ASSET_PANEL, 0, 0, "data/title/weaponback.bmp"),
    picture(ASSET_SCENE, 0, 0, "data/map/stage1_1/map1b.bmp"),
    picture(ASSET_SCENE, 0, 1, "data/demo/demo_jiki.bmp"),
    picture(ASSET_SCENE, 0, 2, "data/demo/demo_jiki_arm.bmp"),
    picture(ASSET_SCENE, 0, 3, "data/demo/demo_jiki2.bmp"),
    picture(ASSET_SCENE, 0, 4, "data/demo/demo_waku.png"),
    picture(ASSET_SCENE, 0, 5, "data/demo/demo_ground.bmp"),
    picture(ASSET_SCENE, 0, 6, "data/demo/alphha.png"),
    sheet(ASSET_INTRO_EXPLOSION, 0, 0, "data/demo/demo_bak.png", 7, 3, 96, 160),
    sheet(ASSET_INTRO, 0, 0, "data/demo/demo_jiki_shadow.png", 4, 1, 110, 36),
    picture(ASSET_INTRO, 0, 4, "data/effect/bak18.png"),
    sheet(ASSET_INTRO, 0, 5, "data/effect/bak18.png", 3, 3, 256, 256),
    cutout(ASSET_INTRO, 0, 8, ASSET_INTRO, 0, 4, 256, 0, 256, 256),
    picture(ASSET_INTRO, 0, 9, "data/demo/demo_jiki_reg.bmp"),
    picture(ASSET_WEAPON_SELECT, 0, 0, "data/title/weapon.bmp"),
    sheet(ASSET_SCENERY, 0, 0, "data/title/weaponwaku.png", 2, 1, 616, 166),
    sheet(ASSET_SCENERY, 4, 0, "data/title/weaponwaku_.png", 2, 1, 616, 166),
    sheet(ASSET_SCENERY, 1, 0, "data/title/weaponwaku2.png", 2, 1, 192, 127),
};
const AssetLoad TITLE_MENU_LOADS[] = {
    picture(ASSET_SCENERY, 2, 0, "data/demo/alphablack.png"),
    picture(ASSET_SCENERY, 2, 1, "data/title/title_baku.png"),
    picture(ASSET_SCENERY, 2, 2, "data/title/orvexwaku.bmp"),
    picture(ASSET_SCENERY, 3, 0, "data/title/weaponback2.png"),
    picture(ASSET_SCENERY, 3, 1, "data/title/menu_bg.png"),
    picture(ASSET_SCENERY, 3, 2, "data/title/menu_bg_.png"),
};
// The picture the opening's first frame draws; the opening's others (the
// black it fades through and the boss of its text) are drawn later.
const char* const OPENING_FIRST_FRAME_FILE = "data/demo/logo.bmp";
const AssetLoad OPENING_LOADS[] = {
    picture(ASSET_SCENE, 0, 0, "data/demo/alphablack.png"),
    picture(ASSET_SCENE, 0, 1, OPENING_FIRST_FRAME_FILE),
    picture(ASSET_SCENERY, 0, 0, "data/title/trueboss.bmp"),
};
const AssetLoad BRIEFING_LOADS[] = {
    picture(ASSET_BRIEFING_BACKGROUND, 0, 0, "data/demo/demobg.bmp"),
    picture(ASSET_PANEL, 0, 0, "data/demo/demowaku.bmp"),
    picture(ASSET_SCENE, 0, 0, "data/demo/alphablack.png"),
};
const AssetLoad ENDING_LOADS[] = {
    picture(ASSET_SCENE, 0, 0, "data/demo/alphablack.png"),
};
const AssetLoad CLEAR_BOARD_LOADS[] = {
    picture(ASSET_PANEL, 0, 0, "data/title/weaponback.bmp"),
    sheet(ASSET_SCENERY, 0, 0, "data/board/geji.png", 2, 1, 253, 20),
    picture(ASSET_SCENERY, 0, 2, "data/title/weaponback2.png"),
};

// The pictures the title menu's first frame draws. The title's others are
// the intro's (its scene pictures, explosions and mech) and those of the
// weapon select and the menu's later pages.
const char* const FIRST_MENU_FRAME_FILES[] = {
    "data/title/title.png",     "data/map/stage1_1/map1b.bmp", "data/demo/alphablack.png", "data/title/title_baku.png",
    "data/title/orvexwaku.bmp", "data/title/menu_bg.png",      "data/title/menu_bg_.png",
};

int title_part(const AssetLoad& load) {
    const char* file = load.file ? load.file : "";
    for (const char* drawn : FIRST_MENU_FRAME_FILES) {
        if (std::strcmp(file, drawn) == 0) return TITLE_PART_FIRST_MENU_FRAME;
    }
    const bool intro = load.table == ASSET_SCENE || load.table == ASSET_INTRO_EXPLOSION || load.table == ASSET_INTRO;
    return intro ? TITLE_PART_INTRO : TITLE_PART_LATER;
}

// The opening's loads in their order, those its first frame does not draw
// deferred as the title's are (below): the first picture waits for its own
// decode alone. Only the boot's list has their pictures ahead.
void run_opening_loads(const AssetList& list) {
    for (int i = 0; i < list.count; ++i) {
        const char* file = list.loads[i].file ? list.loads[i].file : "";
        gfx_defer_textures(std::strcmp(file, OPENING_FIRST_FRAME_FILE) != 0);
        run_asset_loads(AssetList{list.folder, list.loads + i, 1});
    }
    gfx_defer_textures(0);
}

// The title's loads in their order; those the first menu frame does not draw
// are deferred (gfx_defer_textures): their handles come at once, their
// textures once their pictures decode. Only the boot's list has their
// pictures ahead: a later return to the title loads them all at once.
void run_title_loads(const AssetList& list) {
    for (int i = 0; i < list.count; ++i) {
        gfx_defer_textures(title_part(list.loads[i]) != TITLE_PART_FIRST_MENU_FRAME);
        run_asset_loads(AssetList{list.folder, list.loads + i, 1});
    }
    gfx_defer_textures(0);
}

template <int N>
constexpr AssetList make_list(const AssetLoad (&loads)[N]) {
    return AssetList{"", loads, N};
}

enum { TITLE_LIST, TITLE_MENU_LIST, OPENING_LIST, BRIEFING_LIST, ENDING_LIST, CLEAR_BOARD_LIST, SCENE_LIST_COUNT };

const AssetList SCENE_LISTS[SCENE_LIST_COUNT] = {
    make_list(TITLE_LOADS),    make_list(TITLE_MENU_LOADS), make_list(OPENING_LOADS),
    make_list(BRIEFING_LOADS), make_list(ENDING_LOADS),     make_list(CLEAR_BOARD_LOADS),
};

// Deletes every slot a list filled (a cut sheet: all its cells).
void delete_list_slots(const AssetList& list) {
    for (int i = 0; i < list.count; ++i) {
        const AssetLoad& load = list.loads[i];
        const int cells = load.kind == LOAD_SHEET ? load.count : 1;
        delete_asset_slots(load.table, load.row, load.row, load.frame, load.frame + cells - 1);
    }
}

// The reader cuts a long line after 63 bytes between characters, and the rest
// comes back as the next line.
void read_script_lines(int file) {
    while (text_line_count < TEXT_LINE_CAPACITY) {
        // 0 is an empty line, -1 the end of the file: either ends the text.
        const int length = file_read_line(file, text_lines[text_line_count], TEXT_LINE_READ_SIZE);
        if (length <= 0) break;
        ++text_line_count;
    }
}

int clamp_briefing(int stage) {
    if (stage < FIRST_BRIEFING) return FIRST_BRIEFING;
    if (stage > LAST_BRIEFING) return LAST_BRIEFING;
    return stage;
}

}  // namespace

int scene_asset_list_count() { return SCENE_LIST_COUNT; }

const AssetList* scene_asset_list(int index) {
    return (index >= 0 && index < SCENE_LIST_COUNT) ? &SCENE_LISTS[index] : nullptr;
}

// The first picture's file first: its load is the one the opening's first
// frame waits for, and a load waiting on a queued picture decodes those
// listed before it.
void note_opening_files() { note_asset_list_files_first(SCENE_LISTS[OPENING_LIST], OPENING_FIRST_FRAME_FILE); }

void note_title_files(int part) {
    for (const AssetList* list_of_title : {&SCENE_LISTS[TITLE_LIST], &SCENE_LISTS[TITLE_MENU_LIST]}) {
        const AssetList& list = *list_of_title;
        for (int i = 0; i < list.count; ++i) {
            const AssetLoad& load = list.loads[i];
            if ((load.kind != LOAD_PICTURE && load.kind != LOAD_SHEET) || title_part(load) != part) continue;
            char path[NOTED_PATH_SIZE];
            asset_load_path(list, load, path, sizeof path);
            note_asset_file(path);
        }
    }
}

void read_text_script(const char* path) {
    const int file = file_open(path, 0);
    text_line_count = 0;
    read_script_lines(file);
    file_close(file);
}

void load_title_assets() {
    unload_enemy_half_assets();
    text_set_font_size(DEFAULT_FONT_SIZE);
    run_title_loads(SCENE_LISTS[TITLE_LIST]);
    // The player's own choice comes back after a replay that used other weapons.
    player.main_weapon = player.saved_main_weapon;
    player.special_weapon = player.saved_special_weapon;
    run_title_loads(SCENE_LISTS[TITLE_MENU_LIST]);
    title_assets_loaded = 1;
}

void unload_title_assets() {
    if (!title_assets_loaded) return;
    delete_asset_table(ASSET_TITLE);
    delete_asset_table(ASSET_PANEL);
    delete_asset_table(ASSET_SCENE);
    delete_asset_table(ASSET_INTRO_EXPLOSION);
    delete_asset_table(ASSET_INTRO);
    delete_asset_table(ASSET_WEAPON_SELECT);
    delete_asset_slots(ASSET_SCENERY, 0, SHARED_SCENERY_ROWS - 1, 0, SHARED_SCENERY_FRAMES - 1);
    title_assets_loaded = 0;
}

void load_opening_assets() {
    const int file = file_open("data/op.txt", 0);
    text_line_count = 0;
    scene_fade = OPENING_FADE_START;
    text_set_font_size(DEFAULT_FONT_SIZE);
    read_script_lines(file);
    file_close(file);
    run_opening_loads(SCENE_LISTS[OPENING_LIST]);
    opening_assets_loaded = 1;
}

void unload_opening_assets() {
    if (!opening_assets_loaded) return;
    delete_list_slots(SCENE_LISTS[OPENING_LIST]);
    opening_assets_loaded = 0;
}

void load_briefing_assets() {
    const int briefing = clamp_briefing(stage_number);
    char path[32];
    std::snprintf(path, sizeof path, "data/demo%d.txt", briefing);
    const int file = file_open(path, 0);
    text_line_count = 0;
    const bool typewriter = briefing <= LAST_TYPEWRITER_BRIEFING;
    if (typewriter) text_set_font_size(BRIEFING_FONT_SIZE);
    read_script_lines(file);
    // The typewriter counts the characters it shows, 64 to a line.
    if (typewriter) text_line_count = int16_t(text_line_count * TYPEWRITER_CHARACTERS_PER_LINE);
    file_close(file);
    run_asset_loads(SCENE_LISTS[BRIEFING_LIST]);
    briefing_assets_loaded = 1;
    // The stage's pictures decode while the briefing plays; its load then takes them.
    predecode_first_area_pictures(stage_row(static_cast<int16_t>(stage_number)));
}

void unload_briefing_assets() {
    if (!briefing_assets_loaded) return;
    text_set_font_size(DEFAULT_FONT_SIZE);
    delete_list_slots(SCENE_LISTS[BRIEFING_LIST]);
    briefing_assets_loaded = 0;
}

void load_ending_assets() {
    const int file = file_open("data/ed.txt", 0);
    text_line_count = 0;
    read_script_lines(file);
    file_close(file);
    run_asset_loads(SCENE_LISTS[ENDING_LIST]);
    ending_assets_loaded = 1;
}

void unload_ending_assets() {
    if (!ending_assets_loaded) return;
    delete_list_slots(SCENE_LISTS[ENDING_LIST]);
    ending_assets_loaded = 0;
}

void load_clear_board_assets() {
    run_asset_loads(SCENE_LISTS[CLEAR_BOARD_LIST]);
    clear_board_loaded = 1;
}

void unload_clear_board_assets() {
    if (!clear_board_loaded) return;
    delete_list_slots(SCENE_LISTS[CLEAR_BOARD_LIST]);
    clear_board_loaded = 0;
}
