// Real frames: the recorded stage-1 run (tests/replay_scripts/stage1_whole.txt)
// played headless on the stand-in data. Over the boss fight every frame is
// drawn again through draw_play_frame twice, once with the platform's own
// rotate-and-scale and once with SDL's rotate-copy, in alternating order, and
// each draw and the present are timed on their own. Drawing changes no state,
// so the run plays on as recorded. Each goal's ratio is printed beside its target.
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "world/play_field_drawing.h"

// Every allocation of the process is counted: glibc's allocator under ours.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);
std::atomic<long> allocations{0};
extern "C" void* malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

constexpr int SAFETY_FRAMES = 20000;
constexpr double ROTATE_TARGET = 0.5;  // the boss fight's draw against SDL's rotate-copy
constexpr int STAGE = 1;
constexpr int DIFFICULTY_EASY = 0;

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * (v.size() - 1))];
}

struct Folder {
    std::string path;
    ~Folder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};
Folder game_folder;

std::string build_dir() {
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    std::string dir(self, static_cast<size_t>(length));
    return dir.erase(dir.rfind('/'));
}

bool enter_game_folder() {
    char folder[] = "/tmp/zorvath-bench-frames-XXXXXX";
    if (!mkdtemp(folder)) return false;
    game_folder.path = folder;
    const std::string command = build_dir() + "/make_standin_data " + folder + " > /dev/null";
    return std::system(command.c_str()) == 0 && chdir(folder) == 0;
}

// "<frames> <buttons>" lines, as the replay runner reads them.
bool read_script(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path);
    if (!in) return false;
    static const char BUTTONS[] = "LURDFJSX";
    static const uint8_t BITS[] = {INPUT_LEFT, INPUT_UP,   INPUT_RIGHT,  INPUT_DOWN,
                                   INPUT_FIRE, INPUT_JUMP, INPUT_SHIELD, INPUT_SPECIAL};
    std::string line;
    while (std::getline(in, line)) {
        const size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        int frames = 0;
        std::string buttons;
        if (!(words >> frames >> buttons)) continue;
        uint8_t byte = 0;
        for (char c : buttons) {
            const char* at = std::strchr(BUTTONS, c);
            if (at && c) byte |= BITS[at - BUTTONS];
        }
        for (int i = 0; i < frames; ++i) bytes->push_back(byte);
    }
    return !bytes->empty();
}

int joypad_mask_for(uint8_t byte) {
    static const struct {
        uint8_t bit;
        int slot;
    } ACTIONS[] = {
        {INPUT_LEFT, BIND_LEFT}, {INPUT_UP, BIND_UP},     {INPUT_RIGHT, BIND_RIGHT},   {INPUT_DOWN, BIND_DOWN},
        {INPUT_FIRE, BIND_FIRE}, {INPUT_JUMP, BIND_JUMP}, {INPUT_SHIELD, BIND_SHIELD}, {INPUT_SPECIAL, BIND_SPECIAL},
    };
    int mask = 0;
    for (const auto& action : ACTIONS) {
        const int pad_bit = pad_bindings[action.slot];
        if ((byte & action.bit) && pad_bit >= 0 && pad_bit < 16) mask |= 1 << pad_bit;
    }
    return mask;
}

// A new game straight at stage 1's load, weapons 0 and 1, on easy: the
// recorded run's own start.
void set_up_run() {
    reset_new_game();
    continues_left = 3;
    demo_replay_playing = 0;
    menu_cursors[MENU_MAIN] = MODE_START;
    difficulty = DIFFICULTY_EASY;
    player.main_weapon = 0;
    player.special_weapon = 1;
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    store_replay_weapons(player.main_weapon, player.special_weapon);
    replay_frame = REPLAY_HEADER_BYTES;
    player.power = 0;
    player.hit_points = FULL_ARMOUR;
    stage_number = STAGE;
    rt::srand(1);
    load_loadout_assets();
    scene = SCENE_STAGE_LOAD;
}

struct BossTimes {
    std::vector<double> own, sdl, present;
    std::vector<double> own_allocations, sdl_allocations;
};

double timed_draw(bool own_rotate, std::vector<double>* allocations_made) {
    platform_test_use_own_rotate(own_rotate);
    const long allocations_before = allocations.load();
    const double start = thread_cpu_us();
    draw_play_frame();
    platform_test_flush_drawing();  // batching would leave the work to the next draw
    const double spent = thread_cpu_us() - start;
    allocations_made->push_back(static_cast<double>(allocations.load() - allocations_before));
    return spent;
}

bool play_boss_fight(const std::vector<uint8_t>& script, BossTimes* times) {
    platform_test_use_headless_drivers();
    platform_test_use_virtual_clock(0, 0);
    platform_test_inject_input(true);
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    if (!run_start_up()) return false;
    bool ok = run_one_frame();
    if (ok) set_up_run();
    size_t index = 0;
    bool played = false;
    for (int frame = 0; ok && frame < SAFETY_FRAMES; ++frame) {
        const bool in_play = scene == SCENE_PLAY && !paused;
        if (played && scene != SCENE_PLAY) break;
        if (in_play) {
            if (index >= script.size()) break;
            platform_test_set_joypad(joypad_mask_for(script[index++]));
        }
        ok = run_one_frame();
        if (!in_play) continue;
        played = true;
        if (!boss_fight) continue;
        const bool own_first = times->own.size() % 2 == 0;
        const double first = timed_draw(own_first, own_first ? &times->own_allocations : &times->sdl_allocations);
        const double second = timed_draw(!own_first, own_first ? &times->sdl_allocations : &times->own_allocations);
        times->own.push_back(own_first ? first : second);
        times->sdl.push_back(own_first ? second : first);
        const double start = thread_cpu_us();
        sys_flip();
        times->present.push_back(thread_cpu_us() - start);
    }
    platform_test_use_own_rotate(true);
    run_shutdown();
    platform_test_set_joypad(0);
    platform_test_inject_input(false);
    platform_test_use_real_clock();
    return played;
}

void BM_Stage1BossFightDraw(benchmark::State& state) {
    std::vector<uint8_t> script;
    if (!read_script(std::string(ZORVATH_SOURCE_DIR) + "/tests/replay_scripts/stage1_whole.txt", &script)) {
        state.SkipWithError("cannot read the recorded stage-1 run");
        return;
    }
    if (!enter_game_folder()) {
        state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
        return;
    }
    BossTimes times;
    for (auto _ : state) {
        if (!play_boss_fight(script, &times) || times.own.empty()) {
            state.SkipWithError("the run never reached the boss fight");
            return;
        }
    }
    const double own = quantile(times.own, 0.5), sdl = quantile(times.sdl, 0.5);
    state.counters["boss_frames"] = static_cast<double>(times.own.size());
    state.counters["own_median_us"] = own;
    state.counters["own_p99_us"] = quantile(times.own, 0.99);
    state.counters["sdl_median_us"] = sdl;
    state.counters["sdl_p99_us"] = quantile(times.sdl, 0.99);
    state.counters["present_median_us"] = quantile(times.present, 0.5);
    state.counters["present_p99_us"] = quantile(times.present, 0.99);
    state.counters["ratio"] = sdl > 0 ? own / sdl : 0;
    const double own_allocations = quantile(times.own_allocations, 1.0);
    state.counters["own_allocations_max"] = own_allocations;
    state.counters["sdl_allocations_median"] = quantile(times.sdl_allocations, 0.5);
    std::fprintf(stderr,
                 "goal rotated sprites (software): boss-fight draw %.0f us against SDL's rotate-copy %.0f us "
                 "(medians of %zu interleaved frames, thread CPU): ratio %.2f, target <= %.2f\n",
                 own, sdl, times.own.size(), sdl > 0 ? own / sdl : 0.0, ROTATE_TARGET);
    std::fprintf(stderr,
                 "goal rotated sprites (software): allocations in a boss-fight draw: median %.0f, at most %.0f, in %ld "
                 "of %zu frames (SDL's rotate-copy: median %.0f), target 0\n",
                 quantile(times.own_allocations, 0.5), own_allocations,
                 static_cast<long>(std::count_if(times.own_allocations.begin(), times.own_allocations.end(),
                                                 [](double n) { return n > 0; })),
                 times.own_allocations.size(), quantile(times.sdl_allocations, 0.5));
}
BENCHMARK(BM_Stage1BossFightDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
