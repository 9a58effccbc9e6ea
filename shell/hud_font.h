// The status board and the bitmap font.
#pragma once

void draw_hud();
void draw_font_text(int x, int y, const char* text, int advance);
void draw_font_number(int x, int y, int value, int places, int advance);
