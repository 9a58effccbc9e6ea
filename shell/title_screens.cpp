// The title menu's drawing: for now the main page's five rows and a cursor.
#include "platform/platform.h"
#include "shell/title_menu.h"

namespace {

const char* const MAIN_ROW_NAMES[5] = {"START", "REPLAY", "PRACTICE", "CONFIG", "QUIT"};
constexpr int ROW_X = 280;
constexpr int FIRST_ROW_Y = 280;
constexpr int ROW_SPACING = 24;
constexpr int CURSOR_X = 256;

}  // namespace

void draw_title_menu() {
    const uint32_t white = gfx_make_color(255, 255, 255);
    for (int row = 0; row < 5; ++row) {
        text_draw_string(ROW_X, FIRST_ROW_Y + row * ROW_SPACING, MAIN_ROW_NAMES[row], white);
    }
    text_draw_string(CURSOR_X, FIRST_ROW_Y + menu_cursors[MENU_MAIN] * ROW_SPACING, ">", white);
}
