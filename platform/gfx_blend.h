// Spans of ARGB pixels blended into the software renderer's back screen with
// the very arithmetic of SDL's own blitters, so a sprite drawn here is the
// sprite SDL would have drawn, to the bit (platform layer only).
#pragma once

#include <SDL.h>

#include <cstdint>

enum SpanOp {
    SPAN_COPY,         // no blending, no modulation: SDL's plain copy
    SPAN_MODULATE,     // no blending, with brightness: SDL's modulating copy
    SPAN_ALPHA_PLAIN,  // alpha blending unscaled without modulation: SDL's per-pixel alpha blitter
    SPAN_ALPHA,        // every other alpha blend: SDL's generic blitter
    SPAN_ADD,          // additive: SDL's generic blitter
};

struct SpanBlend {
    SpanOp op;
    uint32_t mod_r, mod_g, mod_b, mod_a;
};

// The blends' code paths, each giving the same pixels: plain C++, four
// pixels at a time in SSE2, eight at a time in AVX2. The widest the machine
// runs is chosen when the game starts.
enum BlendPath { BLEND_PATH_SCALAR, BLEND_PATH_SSE2, BLEND_PATH_AVX2, BLEND_PATH_COUNT };

BlendPath gfx_blend_widest_path();
BlendPath gfx_blend_path();
// Tests and benches choose another path; false (nothing changed) for one
// wider than the machine runs.
bool gfx_blend_use_path(BlendPath path);

// The blit SDL makes for a copy with this blend mode and modulation; `stretched`
// for a scaled blit, which always takes SDL's generic blitter. False for blend
// modes SDL would draw some other way.
bool gfx_span_blend(SDL_BlendMode mode, const SDL_Color& modulation, bool stretched, SpanBlend* blend);
// Whether the blend leaves the screen as it is under every pixel of alpha 0,
// whatever its colour (so a draw need not fetch those): the alpha and
// additive blends; a copy writes them.
bool gfx_blend_leaves_clear_pixels(const SpanBlend& blend);

// dst[i] = src[i] blended over dst[i], for count pixels.
void gfx_blend_span(const SpanBlend& blend, const uint32_t* src, uint32_t* dst, int count);

// A box of the screen filled with colour (r, g, b) at alpha a by alpha
// blending, as SDL's blended fill does it: the colour is first scaled by
// alpha, then each channel (and alpha) is c * (255 - a) / 255 + the scaled
// colour's (a for alpha). `screen` is the top-left pixel, rows pitch apart.
void gfx_blend_fill(uint32_t* screen, int pitch, const SDL_Rect& box, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
