// A stage's own drawing of its play field, which its row of what it does
// names (stages/stage_procs.*) and the start-up hands to the play field
// (install_stage_drawing): the play field reaches a stage's drawing only
// through it. And what those drawings build on: the view filled or hazed,
// the far background's pictures.
#pragma once

#include <cstdint>

struct StageDrawing {
    // The stage's own far background, in place of the parallax layers (the
    // far tiles or picture and the middle tiles); null: those layers.
    void (*far_background)();
    // Over the background picture once the background has faded to it; null: nothing.
    void (*over_faded_picture)();
    // Over the map's front chips; null: nothing.
    void (*over_front_chips)();
};

// The drawing of a stage (1 to 7) from now on; any other stage draws none.
void install_stage_drawing(int16_t stage, const StageDrawing& drawing);

// The haze's colour.
constexpr int HAZE_R = 108, HAZE_G = 108, HAZE_B = 66;

// The whole view in one colour.
void draw_filled_view(int r, int g, int b);
// The view under the haze's colour at the alpha.
void draw_haze_box(int alpha);
// A picture of the far background (far_background_images).
int far_background_picture(int index);
// One picture at each quarter of the view.
void draw_four_quarters(int image);
// A picture whose top edge sits at c - 60 and whose bottom edge falls twice as fast.
void draw_sliding_picture(int image, int c);
