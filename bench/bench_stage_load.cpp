// The first load of each stage's first area on the stand-in data: maps,
// enemy sheets, stage sprites, chips and sound effects, from nothing loaded,
// and its unload;
// then every stage and stage 3's second area, cold (the first load of a
// fresh process) and warm, beside the plain one-thread load of the same
// files, in probe processes (stage_load_probe), on both renderers.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_processes.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "services/stage_sprites.h"
#include "world/stage_load.h"

namespace {

// The stand-in tree's folder, removed when the program ends.
struct StandinFolder {
    std::string path;
    ~StandinFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};
StandinFolder standin_folder;

// The stand-in tree, made once by the generator that sits next to this program.
bool enter_standin_folder() {
    static bool ready = false;
    if (ready) return true;
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    std::string build_dir(self, static_cast<size_t>(length));
    build_dir.erase(build_dir.rfind('/'));
    char folder[] = "/tmp/zorvath-bench-stage-XXXXXX";
    if (!mkdtemp(folder)) return false;
    standin_folder.path = folder;
    const std::string command = build_dir + "/make_standin_data " + folder + " > /dev/null";
    if (std::system(command.c_str()) != 0 || chdir(folder) != 0) return false;
    ready = true;
    return true;
}

void unload_everything_of_the_stage() {
    unload_stage_assets();
    unload_enemy_half_assets();
}

// The game library started headless in the stand-in tree, as a stage load
// finds it; false (the bench skipped) when either is missing.
bool start_on_standin_data(benchmark::State& state) {
    if (!enter_standin_folder()) {
        state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
        return false;
    }
    platform_test_use_headless_drivers();
    if (sys_init() == -1) {
        state.SkipWithError("the game library did not start");
        return false;
    }
    gfx_set_transparent_color(255, 0, 255);
    difficulty = 0;
    return true;
}

void BM_StageFirstLoad(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    if (!start_on_standin_data(state)) return;
    for (auto _ : state) {
        if (!load_stage_area(stage, 1)) {
            state.SkipWithError("the stage did not load");
            break;
        }
        state.PauseTiming();
        unload_everything_of_the_stage();
        state.ResumeTiming();
    }
    unload_everything_of_the_stage();
    sys_end();
}
BENCHMARK(BM_StageFirstLoad)->DenseRange(1, 7)->ArgName("stage")->Unit(benchmark::kMillisecond)->UseRealTime();

// The unload of everything a stage's first area loaded (at the stage's end):
// every image handle deleted, every texture and sound let go.
void BM_StageUnload(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    if (!start_on_standin_data(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        const bool loaded = load_stage_area(stage, 1);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the stage did not load");
            break;
        }
        unload_everything_of_the_stage();
    }
    sys_end();
}
BENCHMARK(BM_StageUnload)->DenseRange(1, 7)->ArgName("stage")->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- cold and warm loads beside the plain load of the same files -------------

constexpr int LOAD_REPETITIONS = 9;  // probe processes of each kind, interleaved: the plain load varies by a fifth
constexpr int LOADS_A_PROCESS = 3;   // the first cold, the others warm
constexpr double LOAD_WALL_TARGET_MS = 50;
constexpr double LOAD_CPU_TARGET_RATIO = 1.0;

struct ProbeLoads {
    std::vector<double> cold_wall, cold_cpu, warm_wall, warm_cpu;
};

// "<wall us> <cpu us> <faults>" a line, the first the cold load.
bool read_probe_output(const std::string& output, ProbeLoads* loads) {
    double wall = 0, cpu = 0, faults = 0;
    int line = 0;
    for (const char* at = output.c_str(); std::sscanf(at, "%lf %lf %lf", &wall, &cpu, &faults) == 3; ++line) {
        if (wall < 0) return false;
        (line == 0 ? loads->cold_wall : loads->warm_wall).push_back(wall / 1000);
        (line == 0 ? loads->cold_cpu : loads->warm_cpu).push_back(cpu / 1000);
        at = std::strchr(at, '\n');
        if (!at) break;
        ++at;
    }
    return line > 0;
}

// The files the stage's load reads, listed once by the probe.
std::string load_list(int stage, int area) {
    using namespace bench_processes;
    const std::string path = game_folder() + "/loads_" + std::to_string(stage) + "_" + std::to_string(area) + ".txt";
    if (std::filesystem::exists(path)) return path;
    const ChildRun run = run_child({build_folder() + "/stage_load_probe", game_folder(), std::to_string(stage),
                                    std::to_string(area), "software", "list", "1"},
                                   game_folder(), headless_variables(false));
    FILE* file = run.ok ? std::fopen(path.c_str(), "w") : nullptr;
    if (!file) return "";
    std::fputs(run.output.c_str(), file);
    std::fclose(file);
    return path;
}

void BM_StageLoadBesidePlain(benchmark::State& state) {
    using namespace bench_processes;
    const int stage = static_cast<int>(state.range(0)), area = static_cast<int>(state.range(1));
    const bool opengl = state.range(2) != 0;
    const std::string renderer = opengl ? "opengl" : "software";
    const std::string list = game_folder().empty() ? "" : load_list(stage, area);
    if (list.empty()) {
        state.SkipWithError("no stand-in data or no load list (stage_load_probe next to the bench?)");
        return;
    }
    const std::string probe = build_folder() + "/stage_load_probe";
    const std::vector<std::string> common = {probe, game_folder(), std::to_string(stage), std::to_string(area),
                                             renderer};
    std::vector<std::string> game_args = common, plain_args = common;
    game_args.insert(game_args.end(), {"game", std::to_string(LOADS_A_PROCESS)});
    plain_args.insert(plain_args.end(), {"plain", std::to_string(LOADS_A_PROCESS), list});
    ProbeLoads game, plain;
    for (auto _ : state) {
        for (int i = 0; i < LOAD_REPETITIONS; ++i) {
            const ChildRun reference = run_child(plain_args, game_folder(), headless_variables(opengl));
            const ChildRun run = run_child(game_args, game_folder(), headless_variables(opengl));
            if (!reference.ok || !run.ok || !read_probe_output(reference.output, &plain) ||
                !read_probe_output(run.output, &game)) {
                state.SkipWithError("a probe did not load the stage");
                return;
            }
        }
    }
    state.counters["cold_ms"] = median(game.cold_wall);
    state.counters["warm_ms"] = median(game.warm_wall);
    state.counters["wall_target_ms"] = LOAD_WALL_TARGET_MS;
    state.counters["cold_cpu_x"] = median(game.cold_cpu) / median(plain.cold_cpu);
    state.counters["warm_cpu_x"] = median(game.warm_cpu) / median(plain.warm_cpu);
    state.counters["cpu_target_x"] = LOAD_CPU_TARGET_RATIO;
    state.counters["plain_cold_ms"] = median(plain.cold_wall);
    std::fprintf(stderr,
                 "goal stage load (%s, stage %d area %d): CPU against the plain load cold %.2f, warm %.2f, target <= "
                 "%.1f; wall cold %.0f ms, warm %.0f ms, target <= %.0f ms (medians of %d interleaved processes)\n",
                 renderer.c_str(), stage, area, state.counters["cold_cpu_x"].value, state.counters["warm_cpu_x"].value,
                 LOAD_CPU_TARGET_RATIO, median(game.cold_wall), median(game.warm_wall), LOAD_WALL_TARGET_MS,
                 LOAD_REPETITIONS);
}

void stage_load_cases(benchmark::internal::Benchmark* bench) {
    for (int opengl = 0; opengl <= 1; ++opengl) {
        for (int stage = 1; stage <= 7; ++stage) {
            bench->Args({stage, 1, opengl});
            if (stage == 3) bench->Args({3, 2, opengl});
        }
    }
}
BENCHMARK(BM_StageLoadBesidePlain)
    ->Apply(stage_load_cases)
    ->ArgNames({"stage", "area", "opengl"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
