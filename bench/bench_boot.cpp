// Start-up: the real game binary from its exec to its first presented frame,
// headless, beside a plain SDL program that opens the same window and
// renderer and presents one frame. Medians of interleaved runs; the ratio is
// printed beside its target. Then what a player waits for: the game's
// start-up to the first frame of the opening (its first picture) and to the
// first frame of the title menu (boot_probe, bench/probes/), each beside a
// plain one-thread program that reads, decodes and presents the pictures that
// frame draws (plain_boot_pictures, bench/plain_sdl/), on both renderers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

constexpr double SCREEN_TARGET_RATIO = 1.0;
// Nine runs a side spread the ratio by about 0.1 from one bench to the next,
// more than the gap to the target: the screens' medians take more.
constexpr int SCREEN_REPETITIONS = 31;
// The boot's CPU against the plain program's, to each screen.
const double SCREEN_CPU_TARGET_RATIO[2] = {1.5, 1.2};

// The CPU a probe says it had used when it presented ("presented <ms>").
double presented_cpu_ms(const std::string& output) {
    const std::string word = "presented ";
    const size_t at = output.find(word);
    return at == std::string::npos ? 0.0 : std::strtod(output.c_str() + at + word.size(), nullptr);
}
const char* const SCREENS[2] = {"opening", "title"};
const char* const SCREEN_NAMES[2] = {"the first opening picture", "the first title-menu frame"};

// The pictures the screen's first frame draws, as the probe lists them, in a
// file of the game folder; empty when the probe could not list them.
std::string screen_picture_list(int screen) {
    const std::string& folder = game_folder();
    const std::string path = folder + "/boot_" + SCREENS[screen] + "_pictures.txt";
    const std::vector<std::string> probe = {build_folder() + "/boot_probe", folder, "software", SCREENS[screen],
                                            "list"};
    const ChildRun listed = run_child(probe, folder, headless_variables(false));
    if (!listed.ok || listed.output.empty()) return "";
    std::ofstream(path) << listed.output;
    return path;
}

void BM_BootToScreen(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    const bool opengl = state.range(1) != 0;
    const std::string& folder = game_folder();
    const std::string list = folder.empty() ? "" : screen_picture_list(screen);
    if (list.empty()) {
        state.SkipWithError("no stand-in data, or the probe did not reach the screen");
        return;
    }
    std::vector<std::string> variables = headless_variables(opengl);
    variables.push_back("XDG_RUNTIME_DIR=" + folder);  // the game's lock, clear of a copy being played
    const std::vector<std::string> game = {build_folder() + "/boot_probe", folder, opengl ? "opengl" : "software",
                                           SCREENS[screen], "game"};
    const std::vector<std::string> plain = {build_folder() + "/plain_boot_pictures", list};
    std::vector<double> game_ms, plain_ms, game_cpu_ms, plain_cpu_ms;
    for (auto _ : state) {
        for (int i = 0; i < SCREEN_REPETITIONS; ++i) {
            const bool game_first = i % 2 == 0;
            ChildRun runs[2];
            for (int turn = 0; turn < 2; ++turn) {
                const bool game_turn = (turn == 0) == game_first;
                runs[game_turn ? 0 : 1] = run_child(game_turn ? game : plain, folder, variables);
            }
            if (!runs[0].ok || !runs[1].ok) {
                state.SkipWithError("a boot run did not present its screen");
                return;
            }
            game_ms.push_back(runs[0].first_line_ms);
            plain_ms.push_back(runs[1].first_line_ms);
            game_cpu_ms.push_back(presented_cpu_ms(runs[0].output));
            plain_cpu_ms.push_back(presented_cpu_ms(runs[1].output));
        }
    }
    const double ratio = median(game_ms) / median(plain_ms);
    state.counters["game_ms"] = median(game_ms);
    state.counters["plain_ms"] = median(plain_ms);
    state.counters["ratio"] = ratio;
    std::fprintf(stderr,
                 "goal boot (%s): to %s %.0f ms against the plain program's %.0f ms (medians of %zu interleaved "
                 "runs, wall from the spawn): ratio %.2f, target <= %.1f\n",
                 opengl ? "OpenGL" : "software", SCREEN_NAMES[screen], median(game_ms), median(plain_ms),
                 game_ms.size(), ratio, SCREEN_TARGET_RATIO);
    const double cpu_ratio = median(plain_cpu_ms) > 0 ? median(game_cpu_ms) / median(plain_cpu_ms) : 0.0;
    state.counters["game_cpu_ms"] = median(game_cpu_ms);
    state.counters["plain_cpu_ms"] = median(plain_cpu_ms);
    std::fprintf(stderr,
                 "goal boot CPU (%s): to %s %.0f ms of CPU against the plain program's %.0f ms (medians of %zu "
                 "interleaved runs, every thread from the exec): ratio %.2f, target <= %.1f\n",
                 opengl ? "OpenGL" : "software", SCREEN_NAMES[screen], median(game_cpu_ms), median(plain_cpu_ms),
                 game_cpu_ms.size(), cpu_ratio, SCREEN_CPU_TARGET_RATIO[screen]);
}
BENCHMARK(BM_BootToScreen)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"title", "opengl"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
