// The software renderer's rotate-and-scale (platform layer only).
#pragma once

#include <SDL.h>

#include <cstdint>

// One sprite: a cell of ARGB pixels drawn into `target` (the whole-pixel box
// SDL makes of the float box), turned by `degrees` clockwise about `center`
// (target-relative), mirrored left to right before the turn.
struct RotateJob {
    const uint32_t* pixels;  // the cell's top-left pixel
    int pitch;               // in pixels
    int cell_w, cell_h;
    SDL_Rect target;
    double center_x, center_y;
    double degrees;
    bool mirror;
    bool smooth;  // bilinear turn; the caller leaves scaled smooth sprites to SDL
};

// Writes the turned sprite's pixels that fall inside `bounds` into out (row
// pitch out_pitch pixels; alpha 0 where the sprite is not) and sets `area` to
// the screen rectangle written. False when nothing of it is inside.
bool gfx_rotate_into(const RotateJob& job, const SDL_Rect& bounds, uint32_t* out, int out_pitch, SDL_Rect* area);
