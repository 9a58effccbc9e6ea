// Start-up: the real game binary from its exec to its first presented frame,
// headless, beside a plain SDL program that opens the same window and
// renderer and presents one frame. Medians of interleaved runs; the ratio is
// printed beside its target.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_processes.h"

namespace {

using namespace bench_processes;

constexpr int BOOT_REPETITIONS = 9;
constexpr double BOOT_TARGET_RATIO = 3.0;

void BM_BootToFirstFrame(benchmark::State& state) {
    const bool opengl = state.range(0) != 0;
    const std::string& folder = game_folder();
    if (folder.empty()) {
        state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
        return;
    }
    std::vector<std::string> variables = headless_variables(opengl);
    variables.push_back("ZORVATH_EXIT_AFTER_FIRST_FRAME=1");
    variables.push_back("XDG_RUNTIME_DIR=" + folder);  // the game's lock, clear of a copy being played
    const std::vector<std::string> game = {build_folder() + "/zorvath"};
    const std::vector<std::string> plain = {build_folder() + "/plain_first_frame"};
    std::vector<double> game_ms, plain_ms;
    for (auto _ : state) {
        for (int i = 0; i < BOOT_REPETITIONS; ++i) {
            const ChildRun reference = run_child(plain, folder, variables);
            const ChildRun run = run_child(game, folder, variables);
            if (!reference.ok || !run.ok) {
                state.SkipWithError("a start-up run did not present its first frame");
                return;
            }
            plain_ms.push_back(reference.first_line_ms);
            game_ms.push_back(run.first_line_ms);
        }
    }
    state.counters["game_ms"] = median(game_ms);
    state.counters["plain_ms"] = median(plain_ms);
    state.counters["ratio"] = median(game_ms) / median(plain_ms);
    state.counters["target_ratio"] = BOOT_TARGET_RATIO;
}
BENCHMARK(BM_BootToFirstFrame)->Arg(0)->Arg(1)->ArgName("opengl")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
