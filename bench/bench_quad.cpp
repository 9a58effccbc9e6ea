// The software renderer's quad fill (platform/gfx_quad.cpp) as the stage-5
// flight draws its far background: the sky quad, a 640 x 480 picture spread
// over a trapezoid wider than the screen, blended by SDL's generic blitter
// as a quad of an image is. Its time a pixel is set beside a plain span
// loop's: the same number of pixels, each row's texels stepped in 16.16
// fixed point without any exactness, fetched and blended by the same blender
// a chunk at a time. Both are this thread's CPU, interleaved, and the goal's
// ratio of their medians is printed beside its target.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gfx_blend.h"
#include "platform/gfx_quad.h"

namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;
constexpr int PICTURE_W = 640, PICTURE_H = 480;
constexpr double QUAD_TARGET = 1.5;  // ns a pixel against the plain span loop's
constexpr int GOAL_REPETITIONS = 21;
constexpr int DRAWS_PER_REPETITION = 20;
constexpr int SPAN_CHUNK = 64;

struct Scene {
    std::vector<uint32_t> picture, screen;
    QuadJob sky{};
    SpanBlend blend{};
    long pixels = 0;  // the sky quad's on screen
};

double thread_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

Scene make_scene() {
    Scene s;
    s.picture.resize(static_cast<size_t>(PICTURE_W) * PICTURE_H);
    for (int y = 0; y < PICTURE_H; ++y) {
        for (int x = 0; x < PICTURE_W; ++x) {
            s.picture[static_cast<size_t>(y) * PICTURE_W + x] =
                0xff000000u | static_cast<uint32_t>((x * 255 / PICTURE_W) << 16 | (y * 255 / PICTURE_H) << 8 | (x ^ y));
        }
    }
    s.screen.assign(static_cast<size_t>(SCREEN_W) * SCREEN_H, 0);
    // The sky: its far edge wider than the screen, its near edge the screen's width.
    const float x[4] = {-240, 800, 640, 0}, y[4] = {-30, -30, 190, 190};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    s.sky.pixels = s.picture.data();
    s.sky.pitch = PICTURE_W;
    s.sky.texture_w = PICTURE_W;
    s.sky.texture_h = PICTURE_H;
    std::copy(x, x + 4, s.sky.x);
    std::copy(y, y + 4, s.sky.y);
    std::copy(u, u + 4, s.sky.u);
    std::copy(v, v + 4, s.sky.v);
    gfx_span_blend(SDL_BLENDMODE_BLEND, SDL_Color{255, 255, 255, 255}, true, &s.blend);
    // The pixels it covers: drawn once over a clear screen.
    const SDL_Rect whole = {0, 0, SCREEN_W, SCREEN_H};
    gfx_quad_blend(s.sky, whole, s.blend, s.screen.data(), SCREEN_W);
    s.pixels = std::count_if(s.screen.begin(), s.screen.end(), [](uint32_t p) { return p != 0; });
    return s;
}

void draw_quad(Scene& s) {
    const SDL_Rect whole = {0, 0, SCREEN_W, SCREEN_H};
    gfx_quad_blend(s.sky, whole, s.blend, s.screen.data(), SCREEN_W);
}

// The same number of pixels in whole rows (the last one cut short), each row
// stepping across the picture in 16.16 with a step that is not whole (a
// row's 640 steps stay inside the picture's width).
void draw_plain_spans(Scene& s) {
    constexpr int64_t STEP_U = (int64_t(PICTURE_W) << 16) / 1040, STEP_V = (int64_t(PICTURE_H) << 16) / 220;
    uint32_t chunk[SPAN_CHUNK];
    long left = s.pixels;
    for (int row = 0; left > 0; ++row) {
        const int count = static_cast<int>(std::min<long>(left, SCREEN_W));
        const uint32_t* texels = s.picture.data() + ((row * STEP_V) >> 16) % PICTURE_H * PICTURE_W;
        uint32_t* out = s.screen.data() + static_cast<size_t>(row % SCREEN_H) * SCREEN_W;
        int64_t u = (int64_t(row) << 12) & 0xffff;
        for (int done = 0; done < count; done += SPAN_CHUNK) {
            const int n = std::min(SPAN_CHUNK, count - done);
            for (int k = 0; k < n; ++k, u += STEP_U) chunk[k] = texels[u >> 16];
            gfx_blend_span(s.blend, chunk, out + done, n);
        }
        left -= count;
    }
}

void BM_SkyQuadFill(benchmark::State& state) {
    Scene s = make_scene();
    for (auto _ : state) {
        draw_quad(s);
        benchmark::DoNotOptimize(s.screen.data());
    }
    state.counters["pixels"] = static_cast<double>(s.pixels);
    state.counters["ns_a_pixel"] = benchmark::Counter(static_cast<double>(s.pixels) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkyQuadFill)->Unit(benchmark::kMicrosecond);

void BM_PlainSpanLoop(benchmark::State& state) {
    Scene s = make_scene();
    for (auto _ : state) {
        draw_plain_spans(s);
        benchmark::DoNotOptimize(s.screen.data());
    }
    state.counters["ns_a_pixel"] = benchmark::Counter(static_cast<double>(s.pixels) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainSpanLoop)->Unit(benchmark::kMicrosecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Under a plain copy (the fill alone: the texels fetched and stored) and
// under the generic alpha blend the game's quads are drawn with.
void BM_QuadFillGoal(benchmark::State& state) {
    Scene s = make_scene();
    const bool copied = state.range(0) == 0;
    if (copied) gfx_span_blend(SDL_BLENDMODE_NONE, SDL_Color{255, 255, 255, 255}, true, &s.blend);
    std::vector<double> quad, plain;
    for (auto _ : state) {
        for (int rep = 0; rep < GOAL_REPETITIONS; ++rep) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool quad_turn = (turn == 0) == (rep % 2 == 0);
                const double start = thread_cpu_ns();
                for (int k = 0; k < DRAWS_PER_REPETITION; ++k) quad_turn ? draw_quad(s) : draw_plain_spans(s);
                benchmark::DoNotOptimize(s.screen.data());
                const double per_pixel =
                    (thread_cpu_ns() - start) / (static_cast<double>(s.pixels) * DRAWS_PER_REPETITION);
                (quad_turn ? quad : plain).push_back(per_pixel);
            }
        }
    }
    const double q = median(quad), p = median(plain);
    state.counters["quad_ns_a_pixel"] = q;
    state.counters["plain_ns_a_pixel"] = p;
    if (copied) {
        std::fprintf(stderr,
                     "goal quad fill: the stage-5 sky quad, copied, %.2f ns a pixel (%ld pixels) against a plain span "
                     "loop's %.2f (medians of %d interleaved repetitions, thread CPU): ratio %.2f, target <= %.1f\n",
                     q, s.pixels, p, GOAL_REPETITIONS, p > 0 ? q / p : 0.0, QUAD_TARGET);
    } else {
        std::fprintf(stderr,
                     "quad fill blended: the stage-5 sky quad %.2f ns a pixel against a plain span loop's %.2f under "
                     "the same blend: ratio %.2f\n",
                     q, p, p > 0 ? q / p : 0.0);
    }
}
BENCHMARK(BM_QuadFillGoal)->Arg(0)->Arg(1)->ArgName("blended")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
