// The status board under the play field, the score lines above it, and the
// bitmap font that every screen uses for Latin text and numbers.
#include "services/hud_font.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "services/settings_files.h"

namespace {

// ---- font ----------------------------------------------------------------------

constexpr int FIRST_DRAWN_CODE = 17;
// Upper end of the drawable codes, tested after lower case has been folded to upper, so letters
// never reach it as 97 to 122.
constexpr int LAST_DRAWN_CODE = 96;
constexpr int BRACKET_GLYPH = 91;  // '[' to '`' share this glyph
constexpr int LOWER_A = 97, LOWER_Z = 122;
constexpr int CASE_OFFSET = 32;
constexpr int DIGIT_GLYPH_ZERO = 48;
constexpr int FULL_SIZE_ADVANCE = 14;  // narrower pens draw the glyphs at 80 %
constexpr double SMALL_GLYPH_SCALE = 0.8;

// ---- board layout --------------------------------------------------------------

constexpr int TEXT_ADVANCE = 14;
constexpr int BOARD_Y = VIEW_HEIGHT;

// In these three pairs the label and its number start at the same x, and the place count includes
// the label's cells. "FPS+" takes 4 of 6 places and leaves 2 digits, "HI-SCORE+" 9 of 17 and
// "SCORE+" 6 of 14, leaving 8 each. A longer label needs more places, or the digits run into it.
constexpr int FPS_X = 540, FPS_PLACES = 6;
constexpr int HI_SCORE_X = 240, HI_SCORE_PLACES = 17;
constexpr int SCORE_X = 5, SCORE_PLACES = 14;
constexpr int TOP_LINE_Y = 5;

constexpr int ENEMY_LABEL_X = 388, ENEMY_LABEL_Y = 402;
constexpr int ENEMY_BAR_X = 465, ENEMY_BAR_Y1 = 407, ENEMY_BAR_Y2 = 415;
constexpr int ENEMY_FRAME_X = 387, ENEMY_FRAME_Y = 396;
constexpr int GAUGE_WIDTH = 170;

constexpr int TIME_X = 297, TIME_Y = 441, TIME_PLACES = 3;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int SPECIAL_NAME_X = 400, SPECIAL_NAME_Y = 426;
constexpr int ARMOUR_BAR_X = 79, ARMOUR_BAR_Y1 = 431, ARMOUR_BAR_Y2 = 439;
constexpr int SHIELD_BAR_X = 129, SHIELD_BAR_Y1 = 446, SHIELD_BAR_Y2 = 454;
constexpr int SHIELD_BAR_WIDTH = 120, FULL_SHIELD = 300;
constexpr int BOOSTER_BAR_X = 149, BOOSTER_BAR_Y1 = 461, BOOSTER_BAR_Y2 = 469;
// The bar shows the heat still to spare: heat 0 gives 119 * 100 / 120 = 99 pixels, and from heat
// 119 on no bar is drawn.
constexpr int BOOSTER_BAR_WIDTH = 100, BOOSTER_HEAT_SPAN = 120, BOOSTER_HEAT_LIMIT = 119;
constexpr int SPECIAL_LEFT_X = 596, SPECIAL_LEFT_Y = 441, SPECIAL_LEFT_PLACES = 2;
constexpr int BLINK_FRAMES = 6;

// The peak is a multiple of the step, so the pulse lands exactly on 128 and on 0 and never leaves
// that range: 32 draws up, 32 down.
constexpr int WARNING_PEAK = 128, WARNING_STEP = 4;

constexpr int RETURN_HINT_X = 160, RETURN_KEY_X = 388, RETURN_HINT_Y = 48;
constexpr int RETURN_HINT_PERIOD = 64, RETURN_HINT_SHOWN = 48;

// Indices into gauge_bar_images; the next enum indexes board_images. Both must keep the order in
// which those images are stored.
enum { BAR_ARMOUR = 0, BAR_SHIELD = 1, BAR_BOOSTER = 2, BAR_ENEMY = 3 };
enum { BOARD_PLATE = 0, BOARD_FRAME_LIT = 1, BOARD_FRAME_DIM = 2, BOARD_FRAME = 3 };

// Leading blanks pad each name to 16 characters, so all of them end at the same right edge, 400 +
// 16 * 14 = 624, where the count of special shots below also ends.
const char* const SPECIAL_WEAPON_NAMES[3] = {"    CRUSTER BOMB", "MISSILE LAUNCHER", "     BEAM CANNON"};

// A gauge bar: a quad of the bar image from (x, y1) to (x + width, y2).
void draw_bar(int x, int y1, int y2, int width, int image) {
    // The corners run clockwise from the top left.
    gfx_draw_quad(x, y1, x + width, y1, x + width, y2, x, y2, image, 1);
}

void draw_top_lines() {
    if (frame_wait_ms <= FRAME_PERIOD_MS) {
        draw_font_text(FPS_X, TOP_LINE_Y, "FPS+", TEXT_ADVANCE);
        draw_font_number(FPS_X, TOP_LINE_Y, fps + 1, FPS_PLACES, TEXT_ADVANCE);
    }
    draw_font_text(HI_SCORE_X, TOP_LINE_Y, "HI-SCORE+", TEXT_ADVANCE);
    // Past the stored record this line follows the running score, so the two numbers then rise
    // together.
    draw_font_number(HI_SCORE_X, TOP_LINE_Y, shown_high_score(), HI_SCORE_PLACES, TEXT_ADVANCE);
    draw_font_text(SCORE_X, TOP_LINE_Y, "SCORE+", TEXT_ADVANCE);
    draw_font_number(SCORE_X, TOP_LINE_Y, player.score, SCORE_PLACES, TEXT_ADVANCE);
}

// The boss's gauge, over one or two bodies; hidden while no maximum is set
// or while the values exceed it.
void draw_enemy_gauge() {
    // Summed in 64 bits, because two 32-bit values, and later the product with the gauge width,
    // could overflow an int.
    const int64_t max_sum = int64_t(enemy_gauge_max[0]) + enemy_gauge_max[1];
    const int64_t value_sum = int64_t(enemy_gauge_value[0]) + enemy_gauge_value[1];
    // This also keeps the division below from meeting a zero maximum.
    if (max_sum <= 0 || value_sum > max_sum) return;
    // A body below zero counts as empty and does not eat into the other's share: with maxima 300
    // and 100 and values 100 and -20, 100 is shown, giving 100 * 170 / 400 = 42 pixels.
    const int64_t shown = int64_t(std::max(enemy_gauge_value[0], 0)) + std::max(enemy_gauge_value[1], 0);
    int width = static_cast<int>(shown * GAUGE_WIDTH / max_sum);
    // Integer division may round a small remainder down to nothing; one pixel stays as long as any
    // value is left.
    if (shown >= 1) width = std::max(width, 1);
    draw_font_text(ENEMY_LABEL_X, ENEMY_LABEL_Y, "ENEMY", TEXT_ADVANCE);
    draw_bar(ENEMY_BAR_X, ENEMY_BAR_Y1, ENEMY_BAR_Y2, width, gauge_bar_images[BAR_ENEMY]);
    gfx_draw_image(ENEMY_FRAME_X, ENEMY_FRAME_Y, gauge_image, 1);
}

void draw_mech_gauges() {
    // Whole seconds, rounded down: 3599 frames show as 59, and the last 59 frames before the end
    // already show 0.
    draw_font_number(TIME_X, TIME_Y, stage_timer / FRAMES_PER_SECOND, TIME_PLACES, TEXT_ADVANCE);
    // Any other weapon number would index outside the three names, so no name is drawn for it.
    if (player.special_weapon >= 0 && player.special_weapon < 3) {
        draw_font_text(SPECIAL_NAME_X, SPECIAL_NAME_Y, SPECIAL_WEAPON_NAMES[player.special_weapon], TEXT_ADVANCE);
    }
    if (player.hit_points > 0) {
        const int width = std::max(1, player.hit_points * GAUGE_WIDTH / FULL_ARMOUR);
        draw_bar(ARMOUR_BAR_X, ARMOUR_BAR_Y1, ARMOUR_BAR_Y2, width, gauge_bar_images[BAR_ARMOUR]);
    }
    if (player.shield_hit_points > 0) {
        // A full shield of 300 fills 120 pixels and 100 fills 40; 2 would round to 0 and is raised
        // to 1, so a shield that still holds is always visible.
        const int width = std::max(1, player.shield_hit_points * SHIELD_BAR_WIDTH / FULL_SHIELD);
        draw_bar(SHIELD_BAR_X, SHIELD_BAR_Y1, SHIELD_BAR_Y2, width, gauge_bar_images[BAR_SHIELD]);
    }
    if (player.boost_heat < BOOSTER_HEAT_LIMIT) {
        const int width = std::max(1, (BOOSTER_HEAT_LIMIT - player.boost_heat) * BOOSTER_BAR_WIDTH / BOOSTER_HEAT_SPAN);
        draw_bar(BOOSTER_BAR_X, BOOSTER_BAR_Y1, BOOSTER_BAR_Y2, width, gauge_bar_images[BAR_BOOSTER]);
    }
    draw_font_number(SPECIAL_LEFT_X, SPECIAL_LEFT_Y, player.special_left, SPECIAL_LEFT_PLACES, TEXT_ADVANCE);
}

// The red pulse over the board while the armour drains after the time ran
// out, and all through the finale.
int16_t warning_alpha = 0;
// Direction of the pulse, kept between draws together with the alpha.
int16_t warning_step = WARNING_STEP;

// Moves the pulse one step per call, so its speed depends on draw_hud being called once per frame.
void draw_warning() {
    const bool draining = stage_timer == 0 && boss_state == BOSS_STATE_NONE;
    // Outside the warning the pulse is wound back, so the next one fades in from nothing.
    if (!draining && stage_number != LAST_STAGE) {
        warning_alpha = 0;
        warning_step = WARNING_STEP;
        return;
    }
    // The direction turns before the step is taken: a draw that finds 128 goes to 124, and one
    // that finds 0 goes to 4.
    if (warning_alpha >= WARNING_PEAK) {
        warning_step = -WARNING_STEP;
    } else if (warning_alpha <= 0) {
        warning_step = WARNING_STEP;
    }
    warning_alpha = static_cast<int16_t>(warning_alpha + warning_step);
    gfx_set_blend_mode(BLEND_ALPHA, warning_alpha);
    gfx_draw_box(0, BOARD_Y, VIEW_WIDTH, SCREEN_HEIGHT, gfx_make_color(255, 0, 0), 1);
    // The blend mode stays set for later drawing, so without this the hint and the last board
    // image would be blended too.
    gfx_set_blend_mode(BLEND_NONE, 0);
}

void draw_return_hint() {
    // Blinks by the scene's frame count: shown for frames 0 to 47 of each 64, hidden for 48 to 63.
    if (stage_number != CONTROL_CHECK_STAGE || scene_frame % RETURN_HINT_PERIOD >= RETURN_HINT_SHOWN) return;
    draw_font_text(RETURN_HINT_X, RETURN_HINT_Y, "RETURN = PRESS ", TEXT_ADVANCE);
    // The name comes from the current binding, so the hint follows a reassigned key.
    draw_key_name(RETURN_KEY_X, RETURN_HINT_Y, key_bindings[BIND_BACK_TO_TITLE]);
}

// ---- key names --------------------------------------------------------------------

constexpr int KEY_NAME_CODES = 212;

// One byte holds the code, which suffices for the table's highest, 211.
struct KeyName {
    uint8_t code;
    const char* name;
};

// Searched from the front by key_name, so the order is free, but a code listed twice would only
// ever give its first name. Names must use characters the bitmap font can draw.
const KeyName KEY_NAMES[] = {
    {1, "ESCAPE"},      {2, "1"},
    {3, "2"},           {4, "3"},
    {5, "4"},           {6, "5"},
    {7, "6"},           {8, "7"},
    {9, "8"},           {10, "9"},
    {11, "0"},          {12, "MINUS"},
    {14, "BACK"},       {15, "TAB"},
    {16, "Q"},          {17, "W"},
    {18, "E"},          {19, "R"},
    {20, "T"},          {21, "Y"},
    {22, "U"},          {23, "I"},
    {24, "O"},          {25, "P"},
    {26, "LBRACKET"},   {27, "RBRACKET"},
    {28, "RETURN"},     {29, "LCONTROL"},
    {30, "A"},          {31, "S"},
    {32, "D"},          {33, "F"},
    {34, "G"},          {35, "H"},
    {36, "J"},          {37, "K"},
    {38, "L"},          {39, "SEMICOLON"},
    {42, "LSHIFT"},     {43, "BACKSLASH"},
    {44, "Z"},          {45, "X"},
    {46, "C"},          {47, "V"},
    {48, "B"},          {49, "N"},
    {50, "M"},          {51, "COMMA"},
    {52, "PERIOD"},     {53, "SLASH"},
    {54, "RSHIFT"},     {55, "MULTIPLY"},
    {56, "LALT"},       {57, "SPACE"},
    {58, "CAPSLOCK"},   {59, "F1"},
    {60, "F2"},         {61, "F3"},
    {62, "F4"},         {63, "F5"},
    {64, "F6"},         {65, "F7"},
    {66, "F8"},         {67, "F9"},
    {68, "F10"},        {70, "SCROLL"},
    {71, "NUMPAD7"},    {72, "NUMPAD8"},
    {73, "NUMPAD9"},    {74, "SUBTRACT"},
    {75, "NUMPAD4"},    {76, "NUMPAD5"},
    {77, "NUMPAD6"},    {78, "ADD"},
    {79, "NUMPAD1"},    {80, "NUMPAD2"},
    {81, "NUMPAD3"},    {82, "NUMPAD0"},
    {83, "DECIMAL"},    {87, "F11"},
    {88, "F12"},        {125, "YEN"},
    {144, "PREVTRACK"}, {145, "AT"},
    {146, "COLON"},     {156, "NUMPADENTER"},
    {157, "RCONTROL"},  {181, "DIVIDE"},
    {183, "SYSRQ"},     {184, "RALT"},
    {197, "PAUSE"},     {199, "HOME"},
    {200, "UP"},        {201, "PGUP"},
    {203, "LEFT"},      {205, "RIGHT"},
    {207, "END"},       {208, "DOWN"},
    {209, "PGDN"},      {210, "INSERT"},
    {211, "DELETE"},
};

}  // namespace

// Only compares; the stored record is left as it is.
int32_t shown_high_score() { return std::max(high_scores[difficulty_slot()], player.score); }

// Folding comes before the range test, since lower case lies above the last drawn code: 'a' (97)
// becomes 65, while '{' (123) is not folded and gives -1.
int font_glyph_code(char c) {
    // The cast makes bytes of 128 and up negative whether or not the platform's plain char is
    // signed.
    int code = static_cast<signed char>(c);
    if (code < 0) code = 0;  // bytes of 128 and up
    if (code >= LOWER_A && code <= LOWER_Z) code -= CASE_OFFSET;
    if (code >= BRACKET_GLYPH && code <= LAST_DRAWN_CODE) code = BRACKET_GLYPH;
    return code >= FIRST_DRAWN_CODE && code <= LAST_DRAWN_CODE ? code : -1;
}

// The pen moves on for every byte, including those without a glyph, so blanks keep their width and
// the text length alone fixes where the line ends. The text must not be null.
void draw_font_text(int x, int y, const char* text, int advance) {
    int pen_x = x;
    for (const char* c = text; *c != '\0'; ++c, pen_x += advance) {
        const int code = font_glyph_code(*c);
        if (code < 0) continue;
        if (advance >= FULL_SIZE_ADVANCE) {
            gfx_draw_image(pen_x, y, font_glyphs[code], 1);
        } else {
            gfx_draw_rotated(pen_x, y, SMALL_GLYPH_SCALE, 0.0, font_glyphs[code], 1);
        }
    }
}

// Writes from the units leftwards, right-aligned in its places. With x 0, 4 places and advance 14,
// 305 puts 5 at 42, 0 at 28 and 3 at 14, and leaves the first place empty. A number too long loses
// its leading digits: 1234 in 3 places shows 234.
void draw_font_number(int x, int y, int value, int places, int advance) {
    int last_digit = 0;  // the digits of value, less one
    for (int rest = value; rest >= 10; rest /= 10) ++last_digit;
    for (int j = 0; j < places; ++j) {
        // Places beyond the number's own digits stay empty instead of showing zeros; for 0 itself
        // last_digit is 0, so a single 0 is drawn.
        if (j <= last_digit) {
            const int digit = value % 10;
            gfx_draw_image(x + (places - 1 - j) * advance, y, font_glyphs[DIGIT_GLYPH_ZERO + digit], 1);
        }
        value /= 10;
    }
}

void reset_board_warning() {
    warning_alpha = 0;
    warning_step = WARNING_STEP;
}

// The alpha of the last drawn step, from 0 to 128.
int16_t board_warning_alpha() { return warning_alpha; }

// Later images cover earlier ones, so the order matters: the plate lies under the gauges, the
// frames over them, and the red pulse tints all of these. The hint and the last image come after
// the pulse and stay untinted.
void draw_hud() {
    draw_top_lines();
    draw_enemy_gauge();
    gfx_draw_image(0, BOARD_Y, board_images[BOARD_PLATE], 0);
    if (stage_number != LAST_STAGE) draw_mech_gauges();
    // Lit and dim frames alternate every 6 frames, a cycle of 12.
    gfx_draw_image(0, BOARD_Y, board_images[(scene_frame / BLINK_FRAMES) % 2 == 0 ? BOARD_FRAME_LIT : BOARD_FRAME_DIM],
                   1);
    gfx_draw_image(0, BOARD_Y, board_images[BOARD_FRAME], 1);
    draw_warning();
    draw_return_hint();
    gfx_draw_image(0, BOARD_Y, gauge_image, 1);
}

const char* key_name(int scan_code) {
    // The limit is one past the table's highest code; an entry above 211 stays unreachable until
    // KEY_NAME_CODES is raised.
    if (scan_code < 1 || scan_code >= KEY_NAME_CODES) return nullptr;
    for (const KeyName& entry : KEY_NAMES) {
        if (entry.code == scan_code) return entry.name;
    }
    return nullptr;
}

void draw_key_name(int x, int y, int scan_code) {
    const char* name = key_name(scan_code);
    // The check is needed because draw_font_text reads its text at once.
    if (name) draw_font_text(x, y, name, TEXT_ADVANCE);
}
