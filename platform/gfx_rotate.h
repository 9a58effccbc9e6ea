// The software renderer's rotate-and-scale (platform layer only).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/gfx_blend.h"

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
    // The cell's part outside which every pixel has alpha 0 (cell-relative):
    // a blend leaves the screen as it is under such pixels, so an unscaled
    // nearest turn samples only inside it. Not known (w -1): the whole cell.
    SDL_Rect drawn = {0, 0, -1, -1};
};

// Blends the turned sprite's pixels that fall inside `bounds` into the screen
// (row pitch screen_pitch pixels). False when nothing of it is inside.
bool gfx_rotate_blend(const RotateJob& job, const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen,
                      int screen_pitch);
// An unturned copy of a cell into `target`, scaled by SDL's nearest steps
// when the sizes differ, blended into the screen inside `bounds`.
void gfx_stretch_blend(const uint32_t* pixels, int pitch, int cell_w, int cell_h, const SDL_Rect& target,
                       const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen, int screen_pitch);
