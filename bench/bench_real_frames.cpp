// Real frames: the recorded stage-1 run (tests/replay_scripts/stage1_whole.txt)
// played headless on the stand-in data, on the software renderer and on
// OpenGL; then, on the software renderer, the recorded stage-5 flight and the
// recorded stage-6 run on hard, each with its recorded weapons, their draws timed
// the same way on every sixteenth play frame; and last every recorded run
// (each line of tests/replay_scripts/*.cmake) played through on the software
// renderer with the process's allocations counted in every play frame. On
// every fourth frame of the boss fight the frame's draw is written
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

#include "platform/gfx_blend.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "records/map_layers.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "tests/support/plain_sdl_replay.h"
#include "tools/scripts/input_script.h"
#include "tools/scripts/state_hash.h"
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
constexpr double BLENDER_TARGET = 0.15;    // the boss-fight software draw against plain SDL's, blender vectorised
constexpr double GL_PRESENT_TARGET = 0.8;  // GL frame wall against the old present's
constexpr double FLIGHT_P99_TARGET = 0.6;  // the heaviest frames' draw against plain SDL's
constexpr int DIFFICULTY_EASY = 0;
constexpr int SPARSE_SAMPLE_EVERY = 16;  // play frames between two measured ones, the whole run long
constexpr double PLAYBACK_TARGET = 0.5;  // no-draw playback's frames a CPU second against the logic's steps

// A recorded run as the benches play it: its input script, the stage, the
// difficulty and the weapons it starts with, and which play frames are measured.
struct RunSpec {
    std::string script;  // a path
    int stage, difficulty, main_weapon, special_weapon;
    bool campaign;
    bool boss_fight_only;  // measure only the boss fight's frames
    int sample_every;      // 0: time no draw, count the allocations of every play frame
};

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

// A new game straight at the stage's load: the recorded run's own start, as
// the replay runner makes it.
void set_up_run(const RunSpec& run) {
    reset_new_game();
    continues_left = 3;
    demo_replay_playing = 0;
    menu_cursors[MENU_MAIN] = MODE_START;
    difficulty = static_cast<int16_t>(run.difficulty);
    player.main_weapon = static_cast<int16_t>(run.main_weapon);
    player.special_weapon = static_cast<int16_t>(run.special_weapon);
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    store_replay_weapons(player.main_weapon, player.special_weapon);
    replay_frame = REPLAY_HEADER_BYTES;
    player.power = 0;
    player.hit_points = FULL_ARMOUR;
    stage_number = static_cast<int16_t>(run.stage);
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
    long play_frames = 0;  // every play frame the run played
    long load_frames = 0;  // play frames that loaded a stage area (stage 3's lift), not counted
};

// Thread CPU on the software renderer (the drawing is all on this thread),
// wall time with the GPU's work waited for on OpenGL.
double now_us(bool opengl) { return opengl ? wall_us() : thread_cpu_us(); }

// The draw beside the plain-SDL replay, and (with_present) the whole frame
// beside the old present and plain SDL's.
void measure_frame(bool opengl, bool with_present, PlainSdl& plain, const RecordedDraw* log, int count,
                   BossTimes* times) {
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
        for (int turn = 0; with_present && turn < 3; ++turn) {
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
    if (!with_present) return;
    times->new_frame.push_back(median(new_frame));
    times->old_frame.push_back(median(old_frame));
    times->plain_frame.push_back(median(plain_frame));
    times->present.push_back(median(new_present));
    times->old_present.push_back(median(old_present));
    times->plain_present.push_back(median(plain_present));
}

// The map layers as a fresh process has them, as the replay runner leaves them
// between runs.
void reset_map_layers() {
    std::memset(map_back_layer, 0, sizeof map_back_layer);
    std::memset(map_front_layer, 0, sizeof map_front_layer);
    std::memset(map_collision_layer, 0, sizeof map_collision_layer);
    ++map_collision_changes;
    std::memset(map_object_layer, 0, sizeof map_object_layer);
    std::memset(far_background_layer, 0, sizeof far_background_layer);
    std::memset(middle_background_layer, 0, sizeof middle_background_layer);
}

bool campaign_over(int16_t s) {
    return s == SCENE_ENDING_LOAD || s == SCENE_ENDING || s == SCENE_GAME_OVER || s == SCENE_CONTINUE ||
           s == SCENE_BACK_TO_TITLE || s == SCENE_TITLE_MENU || s == SCENE_PRACTICE_END || s == SCENE_QUIT;
}

// A play frame's buttons from the run's script, a campaign's stages each
// from their own part of it: false once the script has run out.
struct ScriptInput {
    size_t stage_index = 0, in_stage = 0;
    int16_t stage_played = -1;

    bool feed(const std::vector<uint8_t>& script) {
        if (stage_played >= 0 && stage_number != stage_played) {
            ++stage_index;
            in_stage = 0;
        }
        stage_played = stage_number;
        uint8_t byte = 0;
        if (!script_byte(script, stage_index, in_stage++, &byte)) return false;
        platform_test_set_joypad(joypad_mask_for(byte));
        return true;
    }
};

// Plays the run from its stage load on with its script's input (a campaign's
// stages each with their own), counting the allocations of every play frame
// (on the software renderer) and timing the draws of the frames it samples.
bool play_run(bool opengl, const RunSpec& run, const std::vector<uint8_t>& script, BossTimes* times) {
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
    reset_map_layers();
    // As the replay runner starts a run: the start-up's common pictures, still
    // decoding on the workers, are waited for before the stage load (in the
    // game's own flow the title's frames take them).
    platform_test_finish_picture_decodes();
    gfx_make_decoded_textures();
    platform_test_log_loads(run.sample_every == 0);
    if (ok) set_up_run(run);
    bool played = false;
    int sampled_frames = 0;
    ScriptInput input;
    const int safety = run.campaign ? SAFETY_FRAMES * 8 : SAFETY_FRAMES;
    for (int frame = 0; ok && frame < safety; ++frame) {
        const bool in_play = scene == SCENE_PLAY && !paused;
        if (played && (run.campaign ? campaign_over(scene) : scene != SCENE_PLAY)) break;
        if (in_play && !input.feed(script)) break;
        platform_test_clear_load_log();
        const long before_frame = allocations.load();
        ok = run_one_frame();
        if (!in_play) continue;
        played = true;
        times->play_frames += 1;
        const double frame_allocations = static_cast<double>(allocations.load() - before_frame);
        if (run.sample_every == 0) {
            // A frame that loads files is a stage load (a stage's next area), not a frame after one.
            const bool loaded = platform_test_load_log_size() > 0;
            times->load_frames += loaded ? 1 : 0;
            if (!opengl && !loaded) times->frame_allocations.push_back(frame_allocations);
            continue;
        }
        if ((run.boss_fight_only && !boss_fight) || sampled_frames++ % run.sample_every != 0) continue;
        if (!opengl) times->frame_allocations.push_back(frame_allocations);
        // This frame's draws, written down, and the plain copies of their textures.
        platform_test_record_draws(log.data(), LOG_CAPACITY);
        const long before_draw = allocations.load();
        draw_play_frame();
        platform_test_flush_drawing();
        if (!opengl) times->draw_allocations.push_back(static_cast<double>(allocations.load() - before_draw));
        const int count = std::min(platform_test_recorded_draws(), LOG_CAPACITY);
        platform_test_record_draws(nullptr, 0);
        plain.copy_textures(log.data(), count);
        measure_frame(opengl, run.boss_fight_only, plain, log.data(), count, times);
    }
    plain.close();
    platform_test_log_loads(false);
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
        static const char* const PATH_NAMES[BLEND_PATH_COUNT] = {"scalar", "SSE2", "AVX2"};
        std::fprintf(stderr,
                     "goal blender (software, %s blends): boss-fight draw against the plain-SDL replay: ratio %.2f, "
                     "target <= %.2f\n",
                     PATH_NAMES[gfx_blend_path()], ratio(own, plain), BLENDER_TARGET);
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

std::string script_path(const std::string& name) { return ZORVATH_SOURCE_DIR "/tests/replay_scripts/" + name; }

// Plays the run once into `times`; false (with the reason given to the
// bench) when it cannot be played or measured nothing.
bool play_measured(benchmark::State& state, bool opengl, const RunSpec& run, BossTimes* times) {
    std::vector<uint8_t> script;
    if (!read_script(run.script.c_str(), &script)) {
        state.SkipWithError("cannot read a recorded run's input script");
        return false;
    }
    if (game_folder.path.empty() && !enter_game_folder()) {
        state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
        return false;
    }
    if (!play_run(opengl, run, script, times) || (run.sample_every > 0 && times->own_draw.empty())) {
        state.SkipWithError("the run never reached the frames it measures");
        return false;
    }
    return true;
}

void BM_Stage1BossFight(benchmark::State& state) {
    const bool opengl = state.range(0) == 1;
    const RunSpec run = {script_path("stage1_whole.txt"), 1, DIFFICULTY_EASY, 0, 1, false, true, SAMPLE_EVERY};
    BossTimes times;
    for (auto _ : state) {
        if (!play_measured(state, opengl, run, &times)) return;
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

std::vector<RunSpec> recorded_runs(std::vector<std::string>* names);

// The heavy draws on the software renderer: the stage-5 flight (its far
// background a perspective sky and ground) and the recorded stage-6 run on
// hard, each over its whole run as recorded (its stage, difficulty and
// weapons from its line in tests/replay_scripts/).
void BM_HeavyFlightDraws(benchmark::State& state) {
    const bool stage6 = state.range(0) == 6;
    std::vector<std::string> names;
    const std::vector<RunSpec> runs = recorded_runs(&names);
    const auto found = std::find(names.begin(), names.end(), stage6 ? "stage6_hard" : "stage5_whole");
    if (found == names.end()) {
        state.SkipWithError("the recorded run is not listed in tests/replay_scripts/");
        return;
    }
    RunSpec run = runs[static_cast<size_t>(found - names.begin())];
    run.sample_every = SPARSE_SAMPLE_EVERY;
    BossTimes times;
    for (auto _ : state) {
        if (!play_measured(state, false, run, &times)) return;
    }
    const double own = median(times.own_draw), plain = median(times.plain_draw);
    const double own_p99 = quantile(times.own_draw, 0.99), plain_p99 = quantile(times.plain_draw, 0.99);
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    state.counters["frames_measured"] = static_cast<double>(times.own_draw.size());
    state.counters["draw_median_us"] = own;
    state.counters["draw_p99_us"] = own_p99;
    state.counters["plain_draw_median_us"] = plain;
    state.counters["plain_draw_p99_us"] = plain_p99;
    const char* name = stage6 ? "stage 6 on hard" : "stage-5 flight";
    std::fprintf(stderr,
                 "software: %s draw_play_frame %.0f us (p99 %.0f) against the plain-SDL replay of its calls %.0f us "
                 "(p99 %.0f) [%zu of its %ld play frames, each the median of %d interleaved repetitions, thread "
                 "CPU]\n",
                 name, own, own_p99, plain, plain_p99, times.own_draw.size(), times.play_frames, REPETITIONS);
    std::fprintf(stderr,
                 "goal %s draw (software): against the plain-SDL replay: ratio %.2f, target <= %.2f; p99 ratio %.2f, "
                 "target <= %.2f\n",
                 name, ratio(own, plain), ROTATE_TARGET, ratio(own_p99, plain_p99), FLIGHT_P99_TARGET);
}
BENCHMARK(BM_HeavyFlightDraws)->Arg(5)->Arg(6)->ArgName("stage")->Iterations(1)->Unit(benchmark::kMillisecond);

// The value after `option` among the words, or `otherwise`.
int option_value(const std::vector<std::string>& words, const std::string& option, size_t offset, int otherwise) {
    for (size_t i = 0; i + offset < words.size(); ++i) {
        if (words[i] == option) return std::atoi(words[i + offset].c_str());
    }
    return otherwise;
}

// Every recorded run: a zorvath_stage_replay(name SCRIPT file ... ARGS ...)
// line of the lists in tests/replay_scripts/, read for its script and its
// start (stage, difficulty, weapons, campaign).
std::vector<RunSpec> recorded_runs(std::vector<std::string>* names) {
    std::vector<RunSpec> runs;
    const std::filesystem::path folder = ZORVATH_SOURCE_DIR "/tests/replay_scripts";
    std::vector<std::filesystem::path> lists;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".cmake") lists.push_back(entry.path());
    }
    std::sort(lists.begin(), lists.end());
    for (const auto& list : lists) {
        std::ifstream in(list);
        std::string line;
        while (std::getline(in, line)) {
            const std::string call = "zorvath_stage_replay(";
            if (line.compare(0, call.size(), call) != 0) continue;
            std::istringstream words_in(line.substr(call.size(), line.rfind(')') - call.size()));
            std::vector<std::string> words;
            for (std::string word; words_in >> word;) words.push_back(word);
            std::string script;
            for (size_t i = 0; i + 1 < words.size(); ++i) {
                if (words[i] == "SCRIPT") script = words[i + 1];
            }
            if (words.empty() || script.empty()) continue;
            const bool campaign = std::find(words.begin(), words.end(), "--campaign") != words.end();
            runs.push_back(RunSpec{script_path(script), option_value(words, "--stage", 1, 1),
                                   option_value(words, "--difficulty", 1, DIFFICULTY_EASY),
                                   option_value(words, "--weapons", 1, 0), option_value(words, "--weapons", 2, 0),
                                   campaign, false, 0});
            names->push_back(words[0]);
        }
    }
    return runs;
}

// Every play frame of every recorded run, on the software renderer: the
// allocations of the whole process (every thread) from the frame's start to
// its end, present included.
void BM_AllocationsInEveryRecordedRun(benchmark::State& state) {
    std::vector<std::string> names;
    const std::vector<RunSpec> runs = recorded_runs(&names);
    if (runs.empty()) {
        state.SkipWithError("no recorded runs listed in tests/replay_scripts/");
        return;
    }
    long frames = 0, frames_with = 0, load_frames = 0;
    double most = 0;
    std::string worst = "none";
    for (auto _ : state) {
        for (size_t r = 0; r < runs.size(); ++r) {
            BossTimes times;
            if (!play_measured(state, false, runs[r], &times)) return;
            const auto with = std::count_if(times.frame_allocations.begin(), times.frame_allocations.end(),
                                            [](double n) { return n > 0; });
            const double run_most = quantile(times.frame_allocations, 1.0);
            std::fprintf(stderr,
                         "software: %s: allocations in %ld of its %zu play frames, at most %.0f in one (%ld frames "
                         "that load a stage area left out)\n",
                         names[r].c_str(), static_cast<long>(with), times.frame_allocations.size(), run_most,
                         times.load_frames);
            load_frames += times.load_frames;
            frames += static_cast<long>(times.frame_allocations.size());
            frames_with += static_cast<long>(with);
            if (run_most > most) {
                most = run_most;
                worst = names[r];
            }
        }
    }
    state.counters["play_frames"] = static_cast<double>(frames);
    state.counters["frames_with_allocations"] = static_cast<double>(frames_with);
    state.counters["most_in_a_frame"] = most;
    std::fprintf(stderr,
                 "goal allocations (software): every play frame after a stage load of the %zu recorded runs (%ld "
                 "frames; %ld frames that load a stage area left out): allocations in %ld frames, at most %.0f in "
                 "one (%s), target 0\n",
                 runs.size(), frames, load_frames, frames_with, most, worst.c_str());
}
BENCHMARK(BM_AllocationsInEveryRecordedRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// The checks' playback (the replay runner's --twice, --against, --self-check):
// every play frame's logic without drawing, then the state hash of the frame.
// Each is timed apart, in thread CPU, every frame of the runs named, so the
// checks' frame rate and the logic's step rate come from the same frames.
struct PlaybackTimes {
    double logic_us = 0, hash_us = 0;
    long frames = 0;
    uint64_t last_hash = 0;  // kept, so that the hash is not left out
};

bool play_checks(const RunSpec& run, const std::vector<uint8_t>& script, PlaybackTimes* times) {
    platform_test_use_headless_drivers();
    platform_test_use_virtual_clock(0, 0);
    platform_test_inject_input(true);
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    set_frame_drawing(false);
    if (!run_start_up()) return false;
    bool ok = run_one_frame();
    reset_map_layers();
    platform_test_finish_picture_decodes();
    gfx_make_decoded_textures();
    if (ok) set_up_run(run);
    bool played = false;
    ScriptInput input;
    const int safety = run.campaign ? SAFETY_FRAMES * 8 : SAFETY_FRAMES;
    for (int frame = 0; ok && frame < safety; ++frame) {
        const bool in_play = scene == SCENE_PLAY && !paused;
        if (played && (run.campaign ? campaign_over(scene) : scene != SCENE_PLAY)) break;
        if (in_play && !input.feed(script)) break;
        const double start = thread_cpu_us();
        ok = run_one_frame();
        const double stepped = thread_cpu_us();
        if (!in_play) continue;
        played = true;
        const FrameHash f = hash_game_state();
        const double hashed = thread_cpu_us();
        times->logic_us += stepped - start;
        times->hash_us += hashed - stepped;
        times->frames += 1;
        times->last_hash ^= f.total;
    }
    run_shutdown();
    set_frame_drawing(true);
    platform_test_set_joypad(0);
    platform_test_inject_input(false);
    platform_test_use_real_clock();
    return played;
}

// The recorded runs the checks are timed over: the boss fight, the flight, stage 6 on hard.
const char* const PLAYBACK_RUNS[] = {"stage1_whole", "stage5_whole", "stage6_hard"};

void BM_PlaybackWithoutDrawing(benchmark::State& state) {
    std::vector<std::string> names;
    const std::vector<RunSpec> runs = recorded_runs(&names);
    PlaybackTimes total;
    for (auto _ : state) {
        for (const char* wanted : PLAYBACK_RUNS) {
            const auto found = std::find(names.begin(), names.end(), wanted);
            if (found == names.end()) {
                state.SkipWithError("a recorded run the playback bench plays is not listed");
                return;
            }
            const RunSpec& run = runs[static_cast<size_t>(found - names.begin())];
            std::vector<uint8_t> script;
            if (!read_script(run.script.c_str(), &script)) {
                state.SkipWithError("cannot read a recorded run's input script");
                return;
            }
            if (game_folder.path.empty() && !enter_game_folder()) {
                state.SkipWithError("no stand-in data (make_standin_data next to the bench?)");
                return;
            }
            PlaybackTimes times;
            if (!play_checks(run, script, &times)) {
                state.SkipWithError("a recorded run never reached play");
                return;
            }
            std::fprintf(stderr,
                         "playback without drawing: %s: %ld play frames, logic %.1f us a frame, state hash %.1f us a "
                         "frame (thread CPU)\n",
                         wanted, times.frames, times.logic_us / times.frames, times.hash_us / times.frames);
            total.logic_us += times.logic_us;
            total.hash_us += times.hash_us;
            total.frames += times.frames;
            total.last_hash ^= times.last_hash;
        }
    }
    const double steps_per_second = total.frames / (total.logic_us / 1e6);
    const double frames_per_second = total.frames / ((total.logic_us + total.hash_us) / 1e6);
    state.counters["play_frames"] = static_cast<double>(total.frames);
    state.counters["logic_us_a_frame"] = total.logic_us / total.frames;
    state.counters["hash_us_a_frame"] = total.hash_us / total.frames;
    std::fprintf(stderr,
                 "goal playback without drawing: %.0f checked frames a CPU second against %.0f logic steps a CPU "
                 "second (%ld play frames of %zu recorded runs): ratio %.2f, target >= %.2f\n",
                 frames_per_second, steps_per_second, total.frames, sizeof PLAYBACK_RUNS / sizeof PLAYBACK_RUNS[0],
                 frames_per_second / steps_per_second, PLAYBACK_TARGET);
}
BENCHMARK(BM_PlaybackWithoutDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
