// The software renderer's blender (platform/gfx_blend.cpp) on each of its
// code paths: a screen row of 640 pixels blended from a sprite row whose
// alpha runs keyed, solid and partial as the game's sprites have them, in
// the first cache. One benchmark a blend and path, in ns a pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/gfx_blend.h"

namespace {

constexpr int ROW = 640;

struct BlendRun {
    SDL_BlendMode mode;
    SDL_Color modulation;
    bool stretched;
};

// 0: alpha, unscaled and unmodulated (the per-pixel alpha blitter); 1: alpha,
// the generic blitter (scaled or modulated); 2: additive; 3: a darkened copy.
const BlendRun RUNS[] = {
    {SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, false},
    {SDL_BLENDMODE_BLEND, {200, 200, 255, 180}, true},
    {SDL_BLENDMODE_ADD, {255, 255, 255, 255}, false},
    {SDL_BLENDMODE_NONE, {120, 120, 255, 255}, false},
};

void BM_BlendRow(benchmark::State& state) {
    const BlendPath path = static_cast<BlendPath>(state.range(0));
    const BlendRun& run = RUNS[state.range(1)];
    if (!gfx_blend_use_path(path)) {
        state.SkipWithError("this machine does not run the path");
        return;
    }
    SpanBlend blend;
    gfx_span_blend(run.mode, run.modulation, run.stretched, &blend);
    std::vector<uint32_t> src(ROW), dst(ROW);
    uint32_t seed = 99;
    for (int i = 0; i < ROW; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int part = (i / 24) % 4;  // keyed, solid, partial and solid runs
        const uint32_t alpha = part == 0 ? 0u : part == 2 ? (seed >> 24) : 255u;
        src[i] = (alpha << 24) | (seed & 0xffffff);
        dst[i] = 0xff000000u | (seed >> 8);
    }
    for (auto _ : state) {
        gfx_blend_span(blend, src.data(), dst.data(), ROW);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    gfx_blend_use_path(gfx_blend_widest_path());
    state.counters["ns_a_pixel"] = benchmark::Counter(static_cast<double>(ROW) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BlendRow)
    ->ArgsProduct({{BLEND_PATH_SCALAR, BLEND_PATH_SSE2, BLEND_PATH_AVX2}, {0, 1, 2, 3}})
    ->ArgNames({"path", "blend"});

}  // namespace
