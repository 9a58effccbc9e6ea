// The status board and the bitmap font; for now a plain board and the
// library's default font.
#include "shell/hud_font.h"

#include <cstdio>

#include "platform/platform.h"

namespace {

constexpr int BOARD_TOP = 420;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int MAX_PLACES = 31;

}  // namespace

// Minimal board: a grey band under the play field.
void draw_hud() { gfx_draw_box(0, BOARD_TOP, SCREEN_WIDTH, SCREEN_HEIGHT, gfx_make_color(48, 48, 48), 1); }

// Minimal text: the default font at the pen's start (the advance is not used yet).
void draw_font_text(int x, int y, const char* text, int) { text_draw_string(x, y, text, gfx_make_color(255, 255, 255)); }

// Minimal number: right-aligned in its places, in the default font.
void draw_font_number(int x, int y, int value, int places, int advance) {
    char digits[MAX_PLACES + 1];
    if (places < 1) places = 1;
    if (places > MAX_PLACES) places = MAX_PLACES;
    std::snprintf(digits, sizeof digits, "%*d", places, value);
    draw_font_text(x, y, digits, advance);
}
