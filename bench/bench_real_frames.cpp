// Real frames: the recorded stage-1 run (tests/replay_scripts/stage1_whole.txt)
// played headless on the stand-in data, on the software renderer and on
// OpenGL. On every fourth frame of the boss fight the frame's draw is written
// down as the SDL calls the platform would make, and then, five times in
// alternating order, draw_play_frame is timed beside a plain-SDL replay of
// those calls (a window, a renderer, a 640x480 target and copies of the same
// textures; on OpenGL the replay blends with the game's own blend modes). The
// whole frame, draw and present, is timed the same way beside the present as it
// used to be (the picture drawn into the back screen, then a clear of the
// window and a filtered copy every frame) and beside plain SDL's. Software
// times are this thread's CPU, OpenGL's are wall times with the GPU's work
// waited for. Drawing changes no state, so the run plays on as recorded. Each
// goal's ratio is printed beside its target: medians over the boss fight of
// each frame's median, and the same of the p99s.
#include <SDL.h>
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
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "tests/support/plain_sdl_replay.h"
#include "tools/scripts/input_script.h"
#include "world/play_field_drawing.h"

// Every allocation of the process is counted, on every thread: glibc's
// allocator under ours.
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
constexpr int SAMPLE_EVERY = 4;            // boss-fight frames between two measured ones
constexpr int REPETITIONS = 5;             // of each measurement on a measured frame, interleaved
constexpr int LOG_CAPACITY = 16384;        // draws a frame
constexpr double ROTATE_TARGET = 0.5;      // software draw against the plain-SDL replay
constexpr double GL_PRESENT_TARGET = 0.8;  // GL frame wall against the old present's
constexpr int STAGE = 1;
constexpr int DIFFICULTY_EASY = 0;

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

double wall_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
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

// On OpenGL the draws are done when the driver says so: the frame's work is
// waited for inside its timing.
using FinishFunction = void (*)();
FinishFunction gl_finish = nullptr;
void wait_for_gpu() {
    if (gl_finish) gl_finish();
}

double median(std::vector<double> v) { return quantile(std::move(v), 0.5); }

struct BossTimes {
    // One value a measured frame: the median of its repetitions.
    std::vector<double> own_draw, plain_draw, new_frame, old_frame, plain_frame, present, old_present, plain_present;
    std::vector<double> draw_allocations, frame_allocations;
};

// Thread CPU on the software renderer (the drawing is all on this thread),
// wall time with the GPU's work waited for on OpenGL.
double now_us(bool opengl) { return opengl ? wall_us() : thread_cpu_us(); }

void measure_frame(bool opengl, PlainSdl& plain, const RecordedDraw* log, int count, BossTimes* times) {
    std::vector<double> own, sdl, new_frame, old_frame, plain_frame, new_present, old_present, plain_present;
    for (int rep = 0; rep < REPETITIONS; ++rep) {
        const bool own_first = rep % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == own_first) {
                const double start = now_us(opengl);
                draw_play_frame();
                platform_test_flush_drawing();  // batching would leave the work to the next draw
                wait_for_gpu();
                own.push_back(now_us(opengl) - start);
            } else {
                const double start = now_us(opengl);
                plain.replay(log, count);
                wait_for_gpu();
                sdl.push_back(now_us(opengl) - start);
            }
        }
        // The whole frame, drawing and present, beside the old present and plain SDL's.
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (turn + rep) % 3;
            const double start = now_us(opengl);
            if (which < 2) {
                platform_test_use_old_present(which == 1);
                draw_play_frame();
                platform_test_flush_drawing();
            } else {
                plain.replay(log, count);
            }
            wait_for_gpu();
            const double drawn = now_us(opengl);
            if (which < 2) {
                sys_flip();
                platform_test_use_old_present(false);
            } else {
                plain.present();
            }
            wait_for_gpu();
            const double end = now_us(opengl);
            (which == 0 ? new_frame : which == 1 ? old_frame : plain_frame).push_back(end - start);
            (which == 0 ? new_present : which == 1 ? old_present : plain_present).push_back(end - drawn);
        }
    }
    times->own_draw.push_back(median(own));
    times->plain_draw.push_back(median(sdl));
    times->new_frame.push_back(median(new_frame));
    times->old_frame.push_back(median(old_frame));
    times->plain_frame.push_back(median(plain_frame));
    times->present.push_back(median(new_present));
    times->old_present.push_back(median(old_present));
    times->plain_present.push_back(median(plain_present));
}

bool play_boss_fight(bool opengl, const std::vector<uint8_t>& script, BossTimes* times) {
    platform_test_use_headless_drivers(opengl);
    platform_test_use_virtual_clock(0, 0);
    platform_test_inject_input(true);
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    if (!run_start_up()) return false;
    PlainSdl plain;
    std::vector<RecordedDraw> log(LOG_CAPACITY);
    bool ok = plain.open() && run_one_frame();
    gl_finish = opengl ? reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    if (ok) set_up_run();
    size_t index = 0;
    bool played = false;
    int boss_frames = 0;
    for (int frame = 0; ok && frame < SAFETY_FRAMES; ++frame) {
        const bool in_play = scene == SCENE_PLAY && !paused;
        if (played && scene != SCENE_PLAY) break;
        if (in_play) {
            if (index >= script.size()) break;
            platform_test_set_joypad(joypad_mask_for(script[index++]));
        }
        const long before_frame = allocations.load();
        ok = run_one_frame();
        if (!in_play) continue;
        played = true;
        if (!boss_fight || boss_frames++ % SAMPLE_EVERY != 0) continue;
        if (!opengl) times->frame_allocations.push_back(static_cast<double>(allocations.load() - before_frame));
        // This frame's draws, written down, and the plain copies of their textures.
        platform_test_record_draws(log.data(), LOG_CAPACITY);
        const long before_draw = allocations.load();
        draw_play_frame();
        platform_test_flush_drawing();
        if (!opengl) times->draw_allocations.push_back(static_cast<double>(allocations.load() - before_draw));
        const int count = std::min(platform_test_recorded_draws(), LOG_CAPACITY);
        platform_test_record_draws(nullptr, 0);
        plain.copy_textures(log.data(), count);
        measure_frame(opengl, plain, log.data(), count, times);
    }
    plain.close();
    gl_finish = nullptr;
    run_shutdown();
    platform_test_set_joypad(0);
    platform_test_inject_input(false);
    platform_test_use_real_clock();
    return played;
}

void print_goals(bool opengl, const BossTimes& t) {
    const char* name = opengl ? "OpenGL" : "software";
    const char* clock = opengl ? "wall, the GPU's work waited for" : "thread CPU";
    const double own = median(t.own_draw), plain = median(t.plain_draw);
    std::fprintf(stderr,
                 "%s: boss-fight draw_play_frame %.0f us (p99 %.0f) against the plain-SDL replay of its calls %.0f us "
                 "(p99 %.0f) [%zu frames, each the median of %d interleaved repetitions, %s]\n",
                 name, own, quantile(t.own_draw, 0.99), plain, quantile(t.plain_draw, 0.99), t.own_draw.size(),
                 REPETITIONS, clock);
    std::fprintf(stderr,
                 "%s: present %.0f us (p99 %.0f), the old present %.0f us (p99 %.0f), plain SDL's %.0f us (p99 %.0f)\n",
                 name, median(t.present), quantile(t.present, 0.99), median(t.old_present),
                 quantile(t.old_present, 0.99), median(t.plain_present), quantile(t.plain_present, 0.99));
    const double new_frame = median(t.new_frame), old_frame = median(t.old_frame);
    std::fprintf(stderr,
                 "%s: frame (draw and present) %.0f us (p99 %.0f), with the old present %.0f us (p99 %.0f), plain "
                 "SDL's %.0f us (p99 %.0f)\n",
                 name, new_frame, quantile(t.new_frame, 0.99), old_frame, quantile(t.old_frame, 0.99),
                 median(t.plain_frame), quantile(t.plain_frame, 0.99));
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    if (!opengl) {
        std::fprintf(stderr,
                     "goal rotated sprites (software): boss-fight draw against the plain-SDL replay: ratio %.2f (p99 "
                     "%.2f), target <= %.2f\n",
                     ratio(own, plain), ratio(quantile(t.own_draw, 0.99), quantile(t.plain_draw, 0.99)), ROTATE_TARGET);
        const auto frames_with = [](const std::vector<double>& v) {
            return static_cast<long>(std::count_if(v.begin(), v.end(), [](double n) { return n > 0; }));
        };
        std::fprintf(stderr,
                     "goal rotated sprites (software): allocations a boss-fight frame, every thread: median %.0f, at "
                     "most %.0f, in %ld of %zu frames (in the draw alone: at most %.0f), target 0\n",
                     median(t.frame_allocations), quantile(t.frame_allocations, 1.0), frames_with(t.frame_allocations),
                     t.frame_allocations.size(), quantile(t.draw_allocations, 1.0));
    } else {
        std::fprintf(stderr,
                     "goal present (OpenGL): frame wall against the old present's: ratio %.2f (p99 %.2f), target <= "
                     "%.2f\n",
                     ratio(new_frame, old_frame), ratio(quantile(t.new_frame, 0.99), quantile(t.old_frame, 0.99)),
                     GL_PRESENT_TARGET);
    }
}

void BM_Stage1BossFight(benchmark::State& state) {
    const bool opengl = state.range(0) == 1;
    std::vector<uint8_t> script;
    if (!read_script(ZORVATH_SOURCE_DIR "/tests/replay_scripts/stage1_whole.txt", &script)) {
        state.SkipWithError("cannot read the recorded stage-1 run");
        return;
    }
    if (game_folder.path.empty() && !enter_game_folder()) {
        state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
        return;
    }
    BossTimes times;
    for (auto _ : state) {
        if (!play_boss_fight(opengl, script, &times) || times.own_draw.empty()) {
            state.SkipWithError("the run never reached the boss fight");
            return;
        }
    }
    state.counters["boss_frames_measured"] = static_cast<double>(times.own_draw.size());
    state.counters["draw_median_us"] = median(times.own_draw);
    state.counters["draw_p99_us"] = quantile(times.own_draw, 0.99);
    state.counters["plain_draw_median_us"] = median(times.plain_draw);
    state.counters["plain_draw_p99_us"] = quantile(times.plain_draw, 0.99);
    state.counters["present_median_us"] = median(times.present);
    state.counters["present_p99_us"] = quantile(times.present, 0.99);
    state.counters["frame_median_us"] = median(times.new_frame);
    state.counters["old_present_frame_median_us"] = median(times.old_frame);
    state.counters["old_present_median_us"] = median(times.old_present);
    print_goals(opengl, times);
}
BENCHMARK(BM_Stage1BossFight)->Arg(0)->Arg(1)->ArgName("opengl")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
