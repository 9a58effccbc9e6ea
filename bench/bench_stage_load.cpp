// The first load of each stage's first area on the stand-in data: maps,
// enemy sheets, stage sprites, chips and sound effects, from nothing loaded.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

void BM_StageFirstLoad(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    if (!enter_standin_folder()) {
        state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
        return;
    }
    platform_test_use_headless_drivers();
    if (sys_init() == -1) {
        state.SkipWithError("the game library did not start");
        return;
    }
    gfx_set_transparent_color(255, 0, 255);
    difficulty = 0;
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

}  // namespace
