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

// The paths this machine runs, the widest last: each is compared apart.
std::vector<BlendPath> paths_here() {
    std::vector<BlendPath> paths;
    for (int p = BLEND_PATH_SCALAR; p <= gfx_blend_widest_path(); ++p) paths.push_back(static_cast<BlendPath>(p));
    return paths;
}

const char* const PATH_NAMES[BLEND_PATH_COUNT] = {"scalar", "SSE2", "AVX2"};

// Puts the blender back on the widest path however a test ends.
struct PathChoice {
    ~PathChoice() { gfx_blend_use_path(gfx_blend_widest_path()); }
};

TEST(GfxBlend, SpansMatchSdlBlitterOnEveryPath) {
    const int source_side = SIDE / 2;  // the stretched blit doubles it
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source && screen);
    std::vector<uint32_t> before(SIDE * SIDE), own(SIDE * SIDE), stretched_row(SIDE);
    const PathChoice restore;
    for (const BlendPath path : paths_here())
        for (const BlendCase& c : CASES) {
            ASSERT_TRUE(gfx_blend_use_path(path));
            SCOPED_TRACE(PATH_NAMES[path]);
            uint32_t seed = 12345;
            uint32_t* src = static_cast<uint32_t*>(source->pixels);
            uint32_t* dst = static_cast<uint32_t*>(screen->pixels);
            for (int i = 0; i < SIDE * SIDE; ++i) {
                seed = mix(seed);
                // Runs of keyed and of solid pixels as sprites have them, a ramp of every alpha between.
                const int row = i / SIDE;
                const uint32_t alpha =
                    row % 4 == 0 ? 0u : (row % 4 == 1 ? 255u : static_cast<uint32_t>((i + row) % SIDE));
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
            EXPECT_EQ(differing, 0) << c.name << ": first at " << first << " own " << std::hex
                                    << own[first < 0 ? 0 : first] << " SDL " << dst[first < 0 ? 0 : first];
        }
    SDL_FreeSurface(source);
    SDL_FreeSurface(screen);
}

// The machine's widest path is the one chosen, and no wider one can be.
TEST(GfxBlend, TheWidestPathIsChosenAndNoWiderOne) {
    EXPECT_EQ(gfx_blend_path(), gfx_blend_widest_path());
    if (gfx_blend_widest_path() + 1 < BLEND_PATH_COUNT) {
        EXPECT_FALSE(gfx_blend_use_path(static_cast<BlendPath>(gfx_blend_widest_path() + 1)));
        EXPECT_EQ(gfx_blend_path(), gfx_blend_widest_path());
    }
#if defined(__x86_64__)
    EXPECT_GE(gfx_blend_widest_path(), BLEND_PATH_SSE2);  // every x86-64 has it
#endif
}

// Every path against the scalar one, span by span: every length up to five
// of the widest groups at every start within a group (so every tail and
// every group's place), over pixels keyed, solid and of every alpha in runs
// and mixed, under every blend; and the blended fill at every width.
TEST(GfxBlend, EveryPathGivesTheScalarPathsPixels) {
    constexpr int LONGEST = 40, STARTS = 8, ROW = LONGEST + STARTS;
    std::vector<uint32_t> src(ROW), screen(ROW), scalar(ROW), wide(ROW);
    const PathChoice restore;
    uint32_t seed = 777;
    for (const BlendCase& c : CASES) {
        SpanBlend blend;
        ASSERT_TRUE(gfx_span_blend(c.mode, c.modulation, c.stretched, &blend));
        for (int pattern = 0; pattern < 6; ++pattern) {
            for (int i = 0; i < ROW; ++i) {
                seed = mix(seed);
                const uint32_t runs =
                    (i / 8 + pattern) % 3 == 0 ? 0u : ((i / 8 + pattern) % 3 == 1 ? 255u : seed >> 24);
                const uint32_t alpha = pattern < 3 ? runs : (seed >> 24) % 3 == 0 ? 0u : seed >> 24;
                src[i] = (alpha << 24) | (seed & 0xffffff);
                seed = mix(seed);
                screen[i] = seed;
            }
            for (const BlendPath path : paths_here()) {
                for (int start = 0; start < STARTS; ++start) {
                    for (int length = 0; length <= LONGEST; ++length) {
                        scalar = screen;
                        wide = screen;
                        ASSERT_TRUE(gfx_blend_use_path(BLEND_PATH_SCALAR));
                        gfx_blend_span(blend, src.data() + start, scalar.data() + start, length);
                        ASSERT_TRUE(gfx_blend_use_path(path));
                        gfx_blend_span(blend, src.data() + start, wide.data() + start, length);
                        ASSERT_EQ(wide, scalar) << c.name << ", " << PATH_NAMES[path] << ", pattern " << pattern
                                                << ", from " << start << ", " << length << " pixels";
                    }
                }
            }
        }
    }
    for (const int alpha : {0, 1, 127, 128, 200, 254, 255}) {
        for (const BlendPath path : paths_here()) {
            for (int width = 0; width <= LONGEST; ++width) {
                scalar = screen;
                wide = screen;
                const SDL_Rect box = {1, 0, width, 1};
                ASSERT_TRUE(gfx_blend_use_path(BLEND_PATH_SCALAR));
                gfx_blend_fill(scalar.data(), ROW, box, 0x3c, 0x89, 0xf1, static_cast<uint8_t>(alpha));
                ASSERT_TRUE(gfx_blend_use_path(path));
                gfx_blend_fill(wide.data(), ROW, box, 0x3c, 0x89, 0xf1, static_cast<uint8_t>(alpha));
                ASSERT_EQ(wide, scalar) << "fill at alpha " << alpha << ", " << PATH_NAMES[path] << ", " << width;
            }
        }
    }
}

// A turned sprite is fetched only inside its cell's drawn box: the blends
// said to leave the screen as it is under pixels of alpha 0 do so for every
// colour, brightness and fade on every path; a copy does not.
TEST(GfxBlend, OnlyTheBlendsSaidToLeaveClearPixelsOutDoSo) {
    constexpr int ROW = 67;  // every tail of the widest groups
    std::vector<uint32_t> clear(ROW), screen(ROW), blended(ROW);
    const PathChoice restore;
    uint32_t seed = 4242;
    for (int i = 0; i < ROW; ++i) {
        seed = mix(seed);
        clear[i] = seed & 0x00ffffffu;
        seed = mix(seed);
        screen[i] = seed;
    }
    clear[0] = 0;  // the colour key's own pixel
    for (const BlendCase& c : CASES) {
        SpanBlend blend;
        ASSERT_TRUE(gfx_span_blend(c.mode, c.modulation, c.stretched, &blend));
        const bool said = gfx_blend_leaves_clear_pixels(blend);
        EXPECT_EQ(said, c.mode != SDL_BLENDMODE_NONE) << c.name;
        for (const BlendPath path : paths_here()) {
            ASSERT_TRUE(gfx_blend_use_path(path));
            blended = screen;
            gfx_blend_span(blend, clear.data(), blended.data(), ROW);
            if (said) {
                EXPECT_EQ(blended, screen) << c.name << ", " << PATH_NAMES[path];
            } else {
                EXPECT_NE(blended, screen) << c.name << ", " << PATH_NAMES[path];
            }
        }
    }
}

TEST(GfxBlend, OtherBlendModesAreLeftToSdl) {
    SpanBlend blend;
    EXPECT_FALSE(gfx_span_blend(SDL_BLENDMODE_MOD, SDL_Color{255, 255, 255, 255}, false, &blend));
    EXPECT_FALSE(gfx_span_blend(SDL_BLENDMODE_MUL, SDL_Color{255, 255, 255, 255}, false, &blend));
}

}  // namespace
