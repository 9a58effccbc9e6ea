// The status board and the bitmap font.
#pragma once

#include <cstdint>

void draw_hud();
// The red pulse over the board while the armour drains is the board's own
// animation, kept here and stepped as the board is drawn (no game state):
// a stage's start sets it back to 0.
void reset_board_warning();
int16_t board_warning_alpha();
void draw_font_text(int x, int y, const char* text, int advance);
void draw_font_number(int x, int y, int value, int places, int advance);

// The glyph a character byte is drawn with, -1 for a byte the font leaves blank.
int font_glyph_code(char c);
// The larger of the score and the stored high score of the difficulty played.
int32_t shown_high_score();
// The name of a keyboard scan code in the bitmap font; nothing for a code without one.
void draw_key_name(int x, int y, int scan_code);
// The name drawn for a scan code; null when it has none.
const char* key_name(int scan_code);
