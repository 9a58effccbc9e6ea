// The title menu's drawing: the title background pages, the replay list, the
// configuration pages and the weapon pages, the white flash over them, and the
// names of the keyboard keys.
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/title_menu.h"
#include "services/asset_catalogue.h"
#include "services/hud_font.h"
#include "services/input_replay.h"
#include "services/settings_files.h"
#include "services/sound.h"

namespace {

constexpr int PEN = 14;        // pen advance of the menu text
constexpr int SMALL_PEN = 12;  // the weapon labels
// Fourth argument of gfx_draw_image. OPAQUE is used just for the panel picture, which the pages
// that have it draw first, so it covers whatever was on the screen.
constexpr int TRANSPARENT = 1, OPAQUE = 0;
// DIM is about 47 % of full brightness. FULL both restores the brightness and caps the alpha of
// the title frame.
constexpr int DIM = 120, FULL = 255;

// Title pictures held in the shared scenery rows by the title loader.
int& title_strip_image() { return scenery_images[2][0]; }
// The accessors return references to the array elements, so each draw reads the handle the row
// holds at that moment. If the loader moves a picture to another row or column, its accessor must
// move with it.
int& title_glow_image() { return scenery_images[2][1]; }
int& title_frame_image() { return scenery_images[2][2]; }
int& panel_overlay_image() { return scenery_images[3][0]; }
int& row_backing_lit_image() { return scenery_images[3][1]; }
int& row_backing_image() { return scenery_images[3][2]; }
// For the weapon frames the column is CELL_LIT or CELL_DIM, so each of these rows holds a lit
// picture followed by its dim twin.
int& main_weapon_frame_image(int cell) { return scenery_images[4][cell]; }
int& special_weapon_frame_image(int cell) { return scenery_images[0][cell]; }
int& weapon_choice_frame_image(int cell) { return scenery_images[1][cell]; }

// ---- the title background pages ------------------------------------------------

constexpr int TITLE_ROW_X = 136, TITLE_ROW_Y = 340, TITLE_ROW_STEP = 25;
// The cursor sits 2 px and the backing 3 px above the row's text. All three move down by
// TITLE_ROW_STEP, so a new step keeps them aligned.
constexpr int TITLE_CURSOR_X = 89, TITLE_CURSOR_Y = 338;
constexpr int BACKING_X = 84, BACKING_Y = 337;
constexpr int PRACTICE_VALUE_X = 326;
// Backings are drawn for all four difficulties, even where is_difficulty_row_open hides the name;
// such a row shows an empty backing.
constexpr int DIFFICULTY_BACKINGS = 4;

// The index is the row number that the cursor counts in, so the order has to follow the MAIN_ROW_
// values.
const char* const MAIN_ROWS[] = {"START", "REPLAY", "PRACTICE", "CONFIG", "QUIT"};
const char* const DIFFICULTY_ROWS[] = {"EASY", "NORMAL", "HARD", "INSANE"};
const char* const PRACTICE_ROWS[] = {"STAGE SELECT", "SHOT POWER"};

// Paints from back to front. The black box hides everything drawn so far from y 340 down,
// including that part of the second strip, and gives the menu rows a plain ground; the title
// picture comes after it so that the box can't cover it. The draw brightness is a global setting,
// so the dimmed pages must put it back before returning, or their text and all later drawing would
// be dark too.
void draw_title_background(bool dimmed) {
    if (dimmed) gfx_set_draw_brightness(DIM, DIM, DIM);
    gfx_draw_image(0, -100, scene_images[0], TRANSPARENT);
    gfx_draw_rotated(320, 168, 2.0, 0.0, title_glow_image(), TRANSPARENT);
    gfx_draw_image(0, -80, title_strip_image(), TRANSPARENT);
    gfx_draw_image(0, 260, title_strip_image(), TRANSPARENT);
    gfx_draw_box(0, 340, SCREEN_WIDTH, SCREEN_HEIGHT, gfx_make_color(0, 0, 0), 1);
    gfx_draw_image(0, -10, title_image, TRANSPARENT);
    if (dimmed) gfx_set_draw_brightness(FULL, FULL, FULL);
}

int title_row_y(int row) { return TITLE_ROW_Y + TITLE_ROW_STEP * row; }

// The cursor, the row backings and the frame that fades in as the flash fades out.
void draw_title_rows_finish(int cursor, int backings) {
    // Called after the page's text, so the backings and the frame lie over the words and the
    // cursor.
    draw_font_text(TITLE_CURSOR_X, TITLE_CURSOR_Y + TITLE_ROW_STEP * cursor, ">", PEN);
    for (int row = 0; row < backings; ++row) {
        // The row under the cursor gets the lit picture. A cursor outside the range of backings
        // would leave them all unlit.
        const int image = row == cursor ? row_backing_lit_image() : row_backing_image();
        gfx_draw_image(BACKING_X, BACKING_Y + TITLE_ROW_STEP * row, image, TRANSPARENT);
    }
    // The frame's alpha runs against the flash: 255 gives 0, 127 gives 128 * 3 / 8 = 48, and 0
    // gives 765 / 8 = 95, so even at rest the frame is little more than a third opaque.
    // Multiplying before dividing keeps the steps fine. A flash above 255 would make the result
    // negative, which the lower limit catches.
    int alpha = (FULL - screen_flash) * 3 / 8;
    if (alpha < 0) alpha = 0;
    if (alpha > FULL) alpha = FULL;
    gfx_set_blend_mode(BLEND_ALPHA, alpha);
    gfx_draw_image(0, 0, title_frame_image(), TRANSPARENT);
    // The blend mode stays set until it is changed, so it is reset here for the drawing that
    // follows.
    gfx_set_blend_mode(BLEND_NONE, 0);
}

// The one title page drawn at full brightness; the difficulty and practice pages, which open over
// the same background, dim it.
void draw_main_page() {
    draw_title_background(false);
    for (int row = 0; row < 5; ++row) draw_font_text(TITLE_ROW_X, title_row_y(row), MAIN_ROWS[row], PEN);
    draw_title_rows_finish(menu_cursors[MENU_MAIN], 5);
}

void draw_difficulty_page() {
    draw_title_background(true);
    for (int row = 0; row < 4; ++row) {
        // A closed row is skipped but keeps its place. With row 2 closed and row 3 open, "INSANE"
        // would still stand at 340 + 75 = 415, in line with the cursor's row 3.
        if (is_difficulty_row_open(row)) draw_font_text(TITLE_ROW_X, title_row_y(row), DIFFICULTY_ROWS[row], PEN);
    }
    draw_title_rows_finish(menu_cursors[MENU_DIFFICULTY], DIFFICULTY_BACKINGS);
}

void draw_practice_page() {
    draw_title_background(true);
    for (int row = 0; row < 2; ++row) draw_font_text(TITLE_ROW_X, title_row_y(row), PRACTICE_ROWS[row], PEN);
    // The values take their height from the row constants, so PRACTICE_ROWS must list its labels
    // in that same order.
    draw_font_number(PRACTICE_VALUE_X, title_row_y(PRACTICE_ROW_STAGE), practice_stage, 1, PEN);
    draw_font_number(PRACTICE_VALUE_X, title_row_y(PRACTICE_ROW_POWER), practice_power, 1, PEN);
    draw_title_rows_finish(menu_cursors[MENU_PRACTICE], 2);
}

// ---- the replay list -------------------------------------------------------------

constexpr int REPLAY_NAME_X = 40, REPLAY_ROW_STEP = 16, REPLAY_FIRST_Y = 3, REPLAY_CURSOR_X = 16;

// Walks the linked list from the head and draws just the window that starts at replay_list_top.
// With top 10 and 29 rows, nodes 10 to 38 are drawn and the walk ends at 39; node 12 lands at y 16
// * 2 + 3 = 35.
void draw_replay_list_page() {
    gfx_draw_image(0, 0, panel_image, OPAQUE);
    // A count of zero or less stops the walk even if nodes are still linked, which keeps the names
    // and the "NOTHING" text below from appearing together.
    for (const ReplayNode* node = replay_list.head; node && replay_count > 0; node = node->next) {
        // Leaving at the first node past the window relies on the nodes being linked in rising
        // index order; a later node with a smaller index would not be drawn.
        if (node->index >= replay_list_top + replay_list_rows) break;
        if (node->index >= replay_list_top) {
            // Only the names are shifted by the slide; the cursor has a fixed x and stays put
            // while they move in.
            draw_font_text(replay_list_slide + REPLAY_NAME_X,
                           REPLAY_ROW_STEP * (node->index - replay_list_top) + REPLAY_FIRST_Y, node->name, PEN);
        }
    }
    // An empty list has no row to point at, so the message takes the cursor's place. Otherwise the
    // cursor is drawn relative to the top, which puts it on screen as long as the menu keeps it
    // inside the window.
    if (replay_count <= 0) {
        draw_font_text(REPLAY_CURSOR_X, REPLAY_FIRST_Y, "NOTHING", PEN);
    } else {
        draw_font_text(REPLAY_CURSOR_X,
                       REPLAY_ROW_STEP * (menu_cursors[MENU_REPLAY_LIST] - replay_list_top) + REPLAY_FIRST_Y, ">", PEN);
    }
}

// ---- the configuration pages -----------------------------------------------------

constexpr int CONFIG_TITLE_X = 99, CONFIG_TITLE_Y = 78;
constexpr int CONFIG_ROW_X = 84, CONFIG_ROW_Y = 137, CONFIG_ROW_STEP = 20;
constexpr int BINDING_VALUE_X = 298, VOLUME_VALUE_X = 424, CONFIG_CURSOR_X = 64;
// Subtracting one less than this from a bit gives the button number: bit 4 shows as 4 - 3 = 1, bit
// 13 as 10.
constexpr int PAD_BIT_OF_BUTTON_ONE = 4;  // button 1 is shown for bit 4
constexpr int DIRECTION_ROWS = 4;

const char* const CONFIG_ROWS[] = {"PAD CONFIG", "KEY CONFIG", "CONTROL CHECK", "SOUND", "RETURN"};
// The first PAD_CONFIG_BINDING_ROWS names must match the order of PAD_CONFIG_ROW_SLOTS, since each
// value is looked up by its row. The last two rows have no value.
const char* const PAD_ROWS[] = {"MAIN WEAPON", "JUMP", "SHIELD", "SPECIAL WEAPON", "SCREEN SHOT", "DEFAULT", "RETURN"};
// Follows KEY_CONFIG_ROW_SLOTS in the same way, with the four directions first because the notes
// are added to rows 0 to 3.
const char* const KEY_ROWS[] = {"LEFT",   "RIGHT",          "UP",          "DOWN",          "MAIN WEAPON", "JUMP",
                                "SHIELD", "SPECIAL WEAPON", "SCREEN SHOT", "BACK TO TITLE", "PAUSE",       "DEFAULT",
                                "RETURN"};
const char* const SOUND_ROWS[] = {"SE VOLUME", "MUSIC VOLUME", "RETURN"};
// The leading spaces push the note to the right of the key name, as both are drawn from the same
// x.
const char* const DIRECTION_NOTES[DIRECTION_ROWS] = {"              AND LEFT", "              AND RIGHT",
                                                     "              AND UP", "              AND DOWN"};

int config_row_y(int row) { return CONFIG_ROW_Y + CONFIG_ROW_STEP * row; }

// First half of each configuration page. The opaque panel erases what is beneath, so it must come
// before the page's values, which are drawn between this call and draw_config_frame_finish.
// row_count must not exceed the length of rows, as it is not checked against it.
void draw_config_frame_start(const char* title, const char* const* rows, int row_count) {
    gfx_draw_image(0, 0, panel_image, OPAQUE);
    draw_font_text(CONFIG_TITLE_X, CONFIG_TITLE_Y, title, PEN);
    for (int row = 0; row < row_count; ++row) draw_font_text(CONFIG_ROW_X, config_row_y(row), rows[row], PEN);
}

// The overlay goes on last so that it covers the labels, the values and the cursor alike. page
// selects which menu's cursor is shown.
void draw_config_frame_finish(int page) {
    draw_font_text(CONFIG_CURSOR_X, config_row_y(menu_cursors[page]), ">", PEN);
    gfx_draw_image(0, 0, panel_overlay_image(), TRANSPARENT);
}

void draw_config_page() {
    draw_config_frame_start("CONFIG", CONFIG_ROWS, 5);
    draw_config_frame_finish(MENU_CONFIG);
}

void draw_pad_config_page() {
    draw_config_frame_start("PAD CONFIG", PAD_ROWS, 7);
    for (int row = 0; row < PAD_CONFIG_BINDING_ROWS; ++row) {
        // Goes from row to slot to binding, because the rows are listed in their own order and not
        // necessarily in that of the slots.
        const int button = pad_bindings[PAD_CONFIG_ROW_SLOTS[row]] - (PAD_BIT_OF_BUTTON_ONE - 1);
        draw_font_number(BINDING_VALUE_X, config_row_y(row), button, 1, PEN);
    }
    draw_config_frame_finish(MENU_PAD_CONFIG);
}

void draw_key_config_page() {
    draw_config_frame_start("KEY CONFIG", KEY_ROWS, 13);
    for (int row = 0; row < KEY_CONFIG_BINDING_ROWS; ++row) {
        // The name depends on the bound key, while the note below belongs to the row and stays the
        // same whatever is bound.
        draw_key_name(BINDING_VALUE_X, config_row_y(row), key_bindings[KEY_CONFIG_ROW_SLOTS[row]]);
        if (row < DIRECTION_ROWS) draw_font_text(BINDING_VALUE_X, config_row_y(row), DIRECTION_NOTES[row], PEN);
    }
    draw_config_frame_finish(MENU_KEY_CONFIG);
}

// The volumes are placed by the SOUND_ROW_ constants, so SOUND_ROWS has to keep that order for
// each number to stand beside its label.
void draw_sound_page() {
    draw_config_frame_start("SOUND", SOUND_ROWS, 3);
    draw_font_number(VOLUME_VALUE_X, config_row_y(SOUND_ROW_SE), se_volume, 3, PEN);
    draw_font_number(VOLUME_VALUE_X, config_row_y(SOUND_ROW_MUSIC), music_volume, 3, PEN);
    draw_config_frame_finish(MENU_SOUND);
}

// ---- the weapon pages ------------------------------------------------------------

// Main and special weapons share the menu's rows and the replay's weapon bits.
static_assert(MAIN_WEAPON_COUNT == SPECIAL_WEAPON_COUNT, "main and special weapons come in equal numbers");
// The special row repeats the main row 174 px lower. The fixed texts and labels have this distance
// built in, such as 18 and 192 or 55 and 229, so a new step means changing them as well.
constexpr int ROW_FRAME_X = 11, ROW_FRAME_Y = 10, WEAPON_ROW_STEP = 174;
// Columns are 200 px apart, matching the label x values 35, 235 and 435. The frame for weapon 2 in
// the special row goes to x 24 + 400 = 424, y 44 + 174 = 218.
constexpr int CHOICE_FRAME_X = 24, CHOICE_FRAME_Y = 44, CHOICE_STEP = 200;
constexpr int CELL_LIT = 0, CELL_DIM = 1;
constexpr int DESCRIPTION_X = 28, DESCRIPTION_HEADING_Y = 366;
constexpr int DESCRIPTION_LINE_Y[3] = {396, 420, 444};
constexpr int DESCRIPTION_GREY = 225;

struct PlacedText {
    int x, y;
    const char* text;
};

// Two lines for each weapon, 12 px apart, set out in weapon order from left to right. The
// positions are written out, not computed from the steps above.
const PlacedText WEAPON_LABELS[] = {
    {35, 55, "ZAT-39"},  {35, 67, "ASSAULT RIFLE"}, {235, 55, "SRI-U6"},  {235, 67, "RIOT GUN"},
    {435, 55, "UG-M"},   {435, 67, "GRENADE GUN"},  {35, 229, "SHAD-S1"}, {35, 241, "CLUSTER BOMB"},
    {235, 229, "MJ-88"}, {235, 241, "MISSILE POD"}, {435, 229, "GDW-76"}, {435, 241, "BEAM CANNON"},
};

// The heading is drawn with the HUD font and the lines with text_draw_string. The lines are
// spelled as byte escapes, so their encoding doesn't depend on that of the source file. Their
// number must match DESCRIPTION_LINE_Y.
struct WeaponDescription {
    const char* heading;
    const char* lines[3];  // Shift-JIS
};

// [row][weapon]: row 0 the main weapons, row 1 the special weapons.
const WeaponDescription WEAPON_DESCRIPTIONS[2][MAIN_WEAPON_COUNT] = {
    {
        {"ZAT-77 ASSAULT RIFLE",
         {
             // 汎用性を重視して開発されたが、現在では旧式化されつつあり、
             "\x94\xc4\x97\x70\x90\xab\x82\xf0\x8f\x64\x8e\x8b\x82\xb5\x82\xc4\x8a\x4a\x94\xad"
             "\x82\xb3\x82\xea\x82\xbd\x82\xaa\x81\x41\x8c\xbb\x8d\xdd\x82\xc5\x82\xcd\x8b\x8c"
             "\x8e\xae\x89\xbb\x82\xb3\x82\xea\x82\xc2\x82\xc2\x82\xa0\x82\xe8\x81\x41",
             // 速射性は高いものの大型兵器に対する威力不足は否めない。
             "\x91\xac\x8e\xcb\x90\xab\x82\xcd\x8d\x82\x82\xa2\x82\xe0\x82\xcc\x82\xcc\x91\xe5"
             "\x8c\x5e\x95\xba\x8a\xed\x82\xc9\x91\xce\x82\xb7\x82\xe9\x88\xd0\x97\xcd\x95\x73"
             "\x91\xab\x82\xcd\x94\xdb\x82\xdf\x82\xc8\x82\xa2\x81\x42",
             // 重量が軽いため、特殊兵装の携行弾数が多い事が最大の利点。
             "\x8f\x64\x97\xca\x82\xaa\x8c\x79\x82\xa2\x82\xbd\x82\xdf\x81\x41\x93\xc1\x8e\xea"
             "\x95\xba\x91\x95\x82\xcc\x8c\x67\x8d\x73\x92\x65\x90\x94\x82\xaa\x91\xbd\x82\xa2"
             "\x8e\x96\x82\xaa\x8d\xc5\x91\xe5\x82\xcc\x97\x98\x93\x5f\x81\x42",
         }},
        {"SRI-U6 RIOT GUN",
         {
             // 広範囲に弾を発射する散弾銃。
             "\x8d\x4c\x94\xcd\x88\xcd\x82\xc9\x92\x65\x82\xf0\x94\xad\x8e\xcb\x82\xb7\x82\xe9"
             "\x8e\x55\x92\x65\x8f\x65\x81\x42",
             // 敵に対して狙いを定める必要性が低く、扱いやすい。
             "\x93\x47\x82\xc9\x91\xce\x82\xb5\x82\xc4\x91\x5f\x82\xa2\x82\xf0\x92\xe8\x82\xdf"
             "\x82\xe9\x95\x4b\x97\x76\x90\xab\x82\xaa\x92\xe1\x82\xad\x81\x41\x88\xb5\x82\xa2"
             "\x82\xe2\x82\xb7\x82\xa2\x81\x42",
             // 特殊兵装の携行弾数も中程度のバランス型。
             "\x93\xc1\x8e\xea\x95\xba\x91\x95\x82\xcc\x8c\x67\x8d\x73\x92\x65\x90\x94\x82\xe0"
             "\x92\x86\x92\xf6\x93\x78\x82\xcc\x83\x6f\x83\x89\x83\x93\x83\x58\x8c\x5e\x81\x42",
         }},
        {"UG-M GRENADE GUN",
         {
             // 威力が高く、更に着弾時に爆風を発生させる炸裂弾を発射する。
             "\x88\xd0\x97\xcd\x82\xaa\x8d\x82\x82\xad\x81\x41\x8d\x58\x82\xc9\x92\x85\x92\x65"
             "\x8e\x9e\x82\xc9\x94\x9a\x95\x97\x82\xf0\x94\xad\x90\xb6\x82\xb3\x82\xb9\x82\xe9"
             "\xe0\x79\x97\xf4\x92\x65\x82\xf0\x94\xad\x8e\xcb\x82\xb7\x82\xe9\x81\x42",
             // 大型兵器の破壊に向いているが、汎用性も決して低くはない。
             "\x91\xe5\x8c\x5e\x95\xba\x8a\xed\x82\xcc\x94\x6a\x89\xf3\x82\xc9\x8c\xfc\x82\xa2"
             "\x82\xc4\x82\xa2\x82\xe9\x82\xaa\x81\x41\x94\xc4\x97\x70\x90\xab\x82\xe0\x8c\x88"
             "\x82\xb5\x82\xc4\x92\xe1\x82\xad\x82\xcd\x82\xc8\x82\xa2\x81\x42",
             // 重量が重いため、特殊兵装の携行弾数が少なくなるのが欠点。
             "\x8f\x64\x97\xca\x82\xaa\x8f\x64\x82\xa2\x82\xbd\x82\xdf\x81\x41\x93\xc1\x8e\xea"
             "\x95\xba\x91\x95\x82\xcc\x8c\x67\x8d\x73\x92\x65\x90\x94\x82\xaa\x8f\xad\x82\xc8"
             "\x82\xad\x82\xc8\x82\xe9\x82\xcc\x82\xaa\x8c\x87\x93\x5f\x81\x42",
         }},
    },
    {
        {"SHAD-S1 CLUSTER BOMB",
         {
             // 大型の弾頭を上空に打ち上げ、爆発後に小型爆弾を散布する。
             "\x91\xe5\x8c\x5e\x82\xcc\x92\x65\x93\xaa\x82\xf0\x8f\xe3\x8b\xf3\x82\xc9\x91\xc5"
             "\x82\xbf\x8f\xe3\x82\xb0\x81\x41\x94\x9a\x94\xad\x8c\xe3\x82\xc9\x8f\xac\x8c\x5e"
             "\x94\x9a\x92\x65\x82\xf0\x8e\x55\x95\x7a\x82\xb7\x82\xe9\x81\x42",
             // 小型爆弾は広範囲に広がるが、効果にはむらが多い。
             "\x8f\xac\x8c\x5e\x94\x9a\x92\x65\x82\xcd\x8d\x4c\x94\xcd\x88\xcd\x82\xc9\x8d\x4c"
             "\x82\xaa\x82\xe9\x82\xaa\x81\x41\x8c\xf8\x89\xca\x82\xc9\x82\xcd\x82\xde\x82\xe7"
             "\x82\xaa\x91\xbd\x82\xa2\x81\x42",
             // 弾数は比較的多いので、使用できる場面は多い。
             "\x92\x65\x90\x94\x82\xcd\x94\xe4\x8a\x72\x93\x49\x91\xbd\x82\xa2\x82\xcc\x82\xc5"
             "\x81\x41\x8e\x67\x97\x70\x82\xc5\x82\xab\x82\xe9\x8f\xea\x96\xca\x82\xcd\x91\xbd"
             "\x82\xa2\x81\x42",
         }},
        {"MJ-88 MISSILE POD",
         {
             // 肩から多数の小型ミサイルを一斉発射する。
             "\x8c\xa8\x82\xa9\x82\xe7\x91\xbd\x90\x94\x82\xcc\x8f\xac\x8c\x5e\x83\x7e\x83\x54"
             "\x83\x43\x83\x8b\x82\xf0\x88\xea\x90\xc4\x94\xad\x8e\xcb\x82\xb7\x82\xe9\x81\x42",
             // 追尾性能が優れており、命中率が高い。
             "\x92\xc7\x94\xf6\x90\xab\x94\x5c\x82\xaa\x97\x44\x82\xea\x82\xc4\x82\xa8\x82\xe8"
             "\x81\x41\x96\xbd\x92\x86\x97\xa6\x82\xaa\x8d\x82\x82\xa2\x81\x42",
             // 単発の威力も低くはなく、全弾命中させれば大型兵器にも有効。
             "\x92\x50\x94\xad\x82\xcc\x88\xd0\x97\xcd\x82\xe0\x92\xe1\x82\xad\x82\xcd\x82\xc8"
             "\x82\xad\x81\x41\x91\x53\x92\x65\x96\xbd\x92\x86\x82\xb3\x82\xb9\x82\xea\x82\xce"
             "\x91\xe5\x8c\x5e\x95\xba\x8a\xed\x82\xc9\x82\xe0\x97\x4c\x8c\xf8\x81\x42",
         }},
        {"GDW-76 BEAM CANNON",
         {
             // 移動要塞クラスの敵に対抗するために開発された光学兵器。
             "\x88\xda\x93\xae\x97\x76\x8d\xc7\x83\x4e\x83\x89\x83\x58\x82\xcc\x93\x47\x82\xc9"
             "\x91\xce\x8d\x52\x82\xb7\x82\xe9\x82\xbd\x82\xdf\x82\xc9\x8a\x4a\x94\xad\x82\xb3"
             "\x82\xea\x82\xbd\x8c\xf5\x8a\x77\x95\xba\x8a\xed\x81\x42",
             // 銃火器のように、発射角度を変化、固定させる事が可能。
             "\x8f\x65\x89\xce\x8a\xed\x82\xcc\x82\xe6\x82\xa4\x82\xc9\x81\x41\x94\xad\x8e\xcb"
             "\x8a\x70\x93\x78\x82\xf0\x95\xcf\x89\xbb\x81\x41\x8c\xc5\x92\xe8\x82\xb3\x82\xb9"
             "\x82\xe9\x8e\x96\x82\xaa\x89\xc2\x94\x5c\x81\x42",
             // 絶大な威力を誇る一方、発射できる回数が少ない。
             "\x90\xe2\x91\xe5\x82\xc8\x88\xd0\x97\xcd\x82\xf0\x8c\xd6\x82\xe9\x88\xea\x95\xfb"
             "\x81\x41\x94\xad\x8e\xcb\x82\xc5\x82\xab\x82\xe9\x89\xf1\x90\x94\x82\xaa\x8f\xad"
             "\x82\xc8\x82\xa2\x81\x42",
         }},
    }};

// Guards the table lookups. The one limit serves special weapons too, thanks to the assertion that
// both counts are equal.
bool is_weapon(int weapon) { return weapon >= 0 && weapon < MAIN_WEAPON_COUNT; }

// Any row other than WEAPON_ROW_MAIN counts as the special row, so a caller that also indexes by
// row has to check it first.
int row_weapon(int row) { return row == WEAPON_ROW_MAIN ? player.main_weapon : player.special_weapon; }

void draw_weapon_texts() {
    draw_font_text(20, 18, "MAIN WEAPON", PEN);
    draw_font_text(20, 192, "SPECIAL WEAPON", PEN);
    draw_font_text(256, 192, "STOCK", PEN);
    // The stock depends on the pair of weapons, so both must be valid before the table is read. If
    // either is not, the "STOCK" label stands without a number.
    if (is_weapon(player.main_weapon) && is_weapon(player.special_weapon)) {
        draw_font_number(340, 192, special_stock_table[player.main_weapon][player.special_weapon], 2, PEN);
    }
    for (const PlacedText& label : WEAPON_LABELS) draw_font_text(label.x, label.y, label.text, SMALL_PEN);
}

// Draws two frames per row: one round the whole row and one round the weapon chosen in it. Both
// use the same lit or dim cell.
void draw_weapon_rows() {
    const int cursor = menu_cursors[menu_state];
    for (int row = 0; row < 2; ++row) {
        // While choosing, only the cursor's row is lit; once the choice is confirmed both are,
        // whatever the cursor says.
        const bool lit = menu_state == MENU_WEAPON_CONFIRMED || row == cursor;
        const int cell = lit ? CELL_LIT : CELL_DIM;
        const int frame = row == WEAPON_ROW_MAIN ? main_weapon_frame_image(cell) : special_weapon_frame_image(cell);
        gfx_draw_image(ROW_FRAME_X, ROW_FRAME_Y + WEAPON_ROW_STEP * row, frame, TRANSPARENT);
        // The weapon number only sets the x here and reads no table, so an invalid one would
        // merely shift the frame.
        gfx_draw_image(CHOICE_FRAME_X + CHOICE_STEP * row_weapon(row), CHOICE_FRAME_Y + WEAPON_ROW_STEP * row,
                       weapon_choice_frame_image(cell), TRANSPARENT);
    }
}

void draw_weapon_description() {
    // The cursor is taken from the current state's own entry, so the confirmed page describes the
    // row stored for that state, not directly the one stored for the choosing page.
    const int row = menu_cursors[menu_state];
    // The row is tested before row_weapon is trusted and before either index reaches the table; a
    // bad value leaves the description area empty.
    if (row < 0 || row > 1 || !is_weapon(row_weapon(row))) return;
    const WeaponDescription& description = WEAPON_DESCRIPTIONS[row][row_weapon(row)];
    draw_font_text(DESCRIPTION_X, DESCRIPTION_HEADING_Y, description.heading, PEN);
    const uint32_t grey = gfx_make_color(DESCRIPTION_GREY, DESCRIPTION_GREY, DESCRIPTION_GREY);
    for (int line = 0; line < 3; ++line) {
        text_draw_string(DESCRIPTION_X, DESCRIPTION_LINE_Y[line], description.lines[line], grey);
    }
}

// Serves both weapon states; the differences between them come from menu_state inside the helpers.
void draw_weapon_page() {
    gfx_draw_image(0, 0, panel_image, OPAQUE);
    gfx_draw_image(0, 0, weapon_select_image, TRANSPARENT);
    draw_weapon_texts();
    draw_weapon_rows();
    draw_weapon_description();
    // Lays a green tint of 48 / 255, about 19 %, over the description area. It comes after the
    // text, so the heading at y 366 and the lines down to y 444 are tinted as well.
    gfx_set_blend_mode(BLEND_ALPHA, 48);
    gfx_draw_box(11, 360, 626, 471, gfx_make_color(0, 255, 0), 1);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

// ---- the flash -------------------------------------------------------------------

constexpr int FLASH_GREY = 196;

// Adds grey to the finished picture with the flash as its strength, so the page brightens without
// being replaced. At zero or below nothing is added.
void draw_flash() {
    if (screen_flash >= 1) {
        gfx_set_blend_mode(BLEND_ADD, screen_flash);
        gfx_draw_box(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, gfx_make_color(FLASH_GREY, FLASH_GREY, FLASH_GREY), 1);
    }
    // Stands outside the condition, so the menu's drawing ends with blending off whether or not
    // there was a flash.
    gfx_set_blend_mode(BLEND_NONE, 0);
}

using PageDrawer = void (*)();
// Indexed by menu_state, so the order must follow the menu page numbers. The two weapon states
// share one drawer. A page added to the count without an entry here would leave a null pointer
// that draw_title_menu would call.
const PageDrawer PAGE_DRAWERS[MENU_PAGE_COUNT] = {
    draw_main_page,   draw_difficulty_page, draw_replay_list_page, draw_practice_page,   draw_config_page,
    draw_weapon_page, draw_weapon_page,     draw_pad_config_page,  draw_key_config_page, draw_sound_page,
};

}  // namespace

// Does nothing in other scenes. The range check protects the table lookup; with a state outside it
// no page is drawn, but the flash still is. The flash comes last so that it lies over the whole
// page.
void draw_title_menu() {
    if (scene != SCENE_TITLE_MENU) return;
    if (menu_state >= 0 && menu_state < MENU_PAGE_COUNT) PAGE_DRAWERS[menu_state]();
    draw_flash();
}
