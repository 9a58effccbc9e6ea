// The play field, drawn in its fixed layer order.
#pragma once

void draw_play_frame();
