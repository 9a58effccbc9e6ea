// The software renderer's own blits against SDL's over the fixed-seed table of
// blit cases (tests/support/blit_cases.h, the table the tests draw): how many
// cases differ from SDL's pixels anywhere, and how many of those with a
// mirrored, unturned sprite in them, printed beside the target of none. The
// time of the whole comparison is reported, not a goal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gfx_blend.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/blit_cases.h"

namespace {

using namespace blit_cases;

void BM_BlitCasesAgainstSdl(benchmark::State& state) {
    platform_test_use_headless_drivers();
    sys_set_window_mode(1);
    if (sys_init() == -1) {
        state.SkipWithError("the platform did not start headless");
        return;
    }
    BlitSprites sprites{};
    if (!load_blit_sprites(&sprites)) {
        sys_end();
        state.SkipWithError("the table's sprites did not load");
        return;
    }
    const std::vector<BlitCase> cases = make_blit_cases();
    std::vector<uint32_t> own, sdl;
    int differing = 0, mirrored = 0, mirrored_differing = 0, unread = 0;
    for (auto _ : state) {
        for (const BlitCase& c : cases) {
            CaseResult r{};
            if (!compare_blit_case(sprites, c, own, sdl, &r)) ++unread;
            const bool mirror = has_mirrored_unturned_sprite(c);
            mirrored += mirror;
            differing += r.differing > 0;
            mirrored_differing += mirror && r.differing > 0;
        }
    }
    sys_end();
    state.counters["cases"] = static_cast<double>(cases.size());
    state.counters["cases_differing"] = differing;
    std::fprintf(stderr,
                 "goal mirrored sprites (software, %s blends): cases with a mirrored unturned sprite that differ "
                 "from SDL's pixels: %d of %d; of every case: %d of %zu (%d screens unread), target 0\n",
                 gfx_blend_path() == BLEND_PATH_AVX2   ? "AVX2"
                 : gfx_blend_path() == BLEND_PATH_SSE2 ? "SSE2"
                                                       : "scalar",
                 mirrored_differing, mirrored, differing, cases.size(), unread);
}
BENCHMARK(BM_BlitCasesAgainstSdl)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
