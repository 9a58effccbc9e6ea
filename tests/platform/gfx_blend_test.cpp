// The software renderer's span blends against SDL's own surface blitter: every
// source alpha over varied colours and screens, for each blend and modulation.
#include "platform/gfx_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int SIDE = 256;  // a row per alpha ramp, every alpha in each row

struct BlendCase {
    const char* name;
    SDL_BlendMode mode;
    SDL_Color modulation;
    bool stretched;  // SDL scaling the blit as it blends (by 2 here)
};

const BlendCase CASES[] = {
    {"alpha", SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, false},
    {"alpha, faded", SDL_BLENDMODE_BLEND, {255, 255, 255, 128}, false},
    {"alpha, darkened", SDL_BLENDMODE_BLEND, {180, 180, 255, 255}, false},
    {"alpha, darkened and faded", SDL_BLENDMODE_BLEND, {180, 90, 255, 77}, false},
    {"alpha, stretched", SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, true},
    {"additive", SDL_BLENDMODE_ADD, {255, 255, 255, 255}, false},
    {"additive, faded and darkened", SDL_BLENDMODE_ADD, {200, 100, 255, 160}, false},
    {"additive, stretched", SDL_BLENDMODE_ADD, {255, 255, 255, 200}, true},
    {"copy", SDL_BLENDMODE_NONE, {255, 255, 255, 255}, false},
    {"copy, darkened", SDL_BLENDMODE_NONE, {100, 200, 255, 255}, false},
    {"copy, darkened, stretched", SDL_BLENDMODE_NONE, {100, 200, 255, 255}, true},
};

uint32_t mix(uint32_t seed) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    return seed ^ (seed << 5);
}

TEST(GfxBlend, SpansMatchSdlBlitter) {
    const int source_side = SIDE / 2;  // the stretched blit doubles it
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source && screen);
    std::vector<uint32_t> before(SIDE * SIDE), own(SIDE * SIDE), stretched_row(SIDE);
    for (const BlendCase& c : CASES) {
        uint32_t seed = 12345;
        uint32_t* src = static_cast<uint32_t*>(source->pixels);
        uint32_t* dst = static_cast<uint32_t*>(screen->pixels);
        for (int i = 0; i < SIDE * SIDE; ++i) {
            seed = mix(seed);
            // Runs of keyed and of solid pixels as sprites have them, a ramp of every alpha between.
            const int row = i / SIDE;
            const uint32_t alpha = row % 4 == 0 ? 0u : (row % 4 == 1 ? 255u : static_cast<uint32_t>((i + row) % SIDE));
            src[i] = (alpha << 24) | (seed & 0xffffff);
            seed = mix(seed);
            dst[i] = before[i] = seed;
        }
        SDL_SetSurfaceBlendMode(source, c.mode);
        SDL_SetSurfaceColorMod(source, c.modulation.r, c.modulation.g, c.modulation.b);
        SDL_SetSurfaceAlphaMod(source, c.modulation.a);
        SpanBlend blend;
        ASSERT_TRUE(gfx_span_blend(c.mode, c.modulation, c.stretched, &blend)) << c.name;
        own = before;
        const int pitch = source->pitch / 4;
        if (c.stretched) {
            SDL_Rect from = {0, 0, source_side, source_side}, to = {0, 0, SIDE, SIDE};
            ASSERT_EQ(SDL_BlitScaled(source, &from, screen, &to), 0);
            for (int y = 0; y < SIDE; ++y) {
                for (int x = 0; x < SIDE; ++x) stretched_row[x] = src[(y / 2) * pitch + x / 2];
                gfx_blend_span(blend, stretched_row.data(), own.data() + y * SIDE, SIDE);
            }
        } else {
            ASSERT_EQ(SDL_BlitSurface(source, nullptr, screen, nullptr), 0);
            // Odd lengths and starts, so the tails of a row are blended too.
            for (int y = 0; y < SIDE; ++y) {
                const int start = y % 3;
                gfx_blend_span(blend, src + y * pitch, own.data() + y * SIDE, start);
                gfx_blend_span(blend, src + y * pitch + start, own.data() + y * SIDE + start, SIDE - start);
            }
        }
        int differing = 0, changed = 0, first = -1;
        for (int i = 0; i < SIDE * SIDE; ++i) {
            if (own[i] != dst[i] && first < 0) first = i;
            differing += own[i] != dst[i];
            changed += dst[i] != before[i];
        }
        EXPECT_GT(changed, SIDE * SIDE / 2) << c.name;
        EXPECT_EQ(differing, 0) << c.name << ": first at " << first << " own " << std::hex << own[first < 0 ? 0 : first]
                                << " SDL " << dst[first < 0 ? 0 : first];
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(screen);
}

TEST(GfxBlend, OtherBlendModesAreLeftToSdl) {
    SpanBlend blend;
    EXPECT_FALSE(gfx_span_blend(SDL_BLENDMODE_MOD, SDL_Color{255, 255, 255, 255}, false, &blend));
    EXPECT_FALSE(gfx_span_blend(SDL_BLENDMODE_MUL, SDL_Color{255, 255, 255, 255}, false, &blend));
}

}  // namespace
