// The software renderer's textured quad, done without allocation (platform
// layer only).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/gfx_blend.h"

// A quad of a texture: corners 0 to 3 (top left, clockwise) as the draw's
// floats, each with its texture coordinates (0 to 1 over the whole texture).
// It is drawn as SDL's software renderer draws geometry: two triangles, 0 1 2
// and 0 2 3, each mapped affinely, on whole-pixel corners with pixel centres
// sampled, the shared edge drawn once.
struct QuadJob {
    const uint32_t* pixels;  // the whole texture's top-left pixel
    int pitch;               // in pixels
    int texture_w, texture_h;
    float x[4], y[4];
    float u[4], v[4];
};

// Blends the quad's pixels inside `bounds` into the screen (row pitch
// screen_pitch pixels) with SDL's generic blitter arithmetic.
void gfx_quad_blend(const QuadJob& job, const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen,
                    int screen_pitch);
