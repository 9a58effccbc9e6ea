// Fixture plumbing shared by the tests: a temporary folder, a working folder
// that is entered and left again, and the headless game driven frame by frame
// on the virtual clock with injected input.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "scenes/game_loop.h"
#include "stages/stage_procs.h"
#include "world/stage_load.h"

namespace test_support {

// A fresh folder "/tmp/<prefix>XXXXXX", removed with all it holds when the
// holder goes (or on remove()). Making a new one first removes the old one.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { remove(); }

    bool make(const char* prefix) {
        remove();
        std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
        if (!mkdtemp(pattern.data())) return false;
        path_ = pattern;
        return true;
    }

    void remove() {
        if (path_.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        path_.clear();
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Enters a folder and goes back to where it was entered from when it is left
// or goes. Entering another folder while inside keeps the first way back.
class ScopedWorkingFolder {
public:
    ScopedWorkingFolder() = default;
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;
    ~ScopedWorkingFolder() { leave(); }

    bool enter(const std::string& folder) {
        std::error_code error;
        if (previous_.empty()) {
            previous_ = std::filesystem::current_path(error);
            if (error) return false;
        }
        std::filesystem::current_path(folder, error);
        return !error;
    }

    // True when back where it started (or never entered anywhere).
    bool leave() {
        if (previous_.empty()) return true;
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        previous_.clear();
        return !error;
    }

private:
    std::filesystem::path previous_;
};

// While held, no file of the process grows past `bytes`: a write beyond fails
// (EFBIG) as on a full disk, instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, previous_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_ = {};
    void (*previous_handler_)(int) = SIG_DFL;
};

// The names in a folder, in name order.
inline std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The run, the mech and the stage as a fresh program has them, for tests that
// drive one part of the game without its start-up: a normal game (MODE_START,
// normal difficulty, rank 0) on the menu's main page, stage 1 with its full
// timer and no boss, a zeroed mech, nothing paused or fast-forwarding, every
// pool empty, and every stage's rows in the handler tables (as the start-up
// hands them in). A fixture then sets only what its own cases need.
inline void reset_game_state() {
    install_stage_handlers();
    scene = SCENE_BOOT;
    scene_frame = 0;
    frame_wait_ms = FRAME_PERIOD_MS;
    paused = 0;
    return_to_title = 0;
    fast_forward = 0;
    fast_forward_phase = 0;
    end_countdown = 0;
    demo_replay_playing = 0;
    menu_state = MENU_MAIN;
    std::memset(menu_cursors, 0, sizeof menu_cursors);
    player = PlayerState{};
    player_landing_dip = 0;
    difficulty = DIFFICULTY_NORMAL;
    difficulty_rank = 0;
    stage_number = FIRST_STAGE;
    stage_timer = STAGE_TIME_FRAMES;
    // the boss, its gauges and the view's effects, which a test's set piece leaves set
    reset_boss_and_view_globals();
    clear_object_pools();
}

// Headless drivers and the virtual clock standing at `clock_ms`, then the
// game's start-up (the next frame is the boot frame).
inline bool start_headless_game(int clock_ms) {
    platform_test_use_headless_drivers();
    platform_test_use_virtual_clock(clock_ms, 0);
    return run_start_up();
}

// The same with the keyboard and joypad injected and nothing held down.
inline bool start_headless_game_with_input(int clock_ms) {
    platform_test_use_headless_drivers();
    platform_test_use_virtual_clock(clock_ms, 0);
    platform_test_inject_input(true);
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    return run_start_up();
}

// Nothing held down, and input and clock handed back to the real devices.
inline void release_test_input_and_clock() {
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    platform_test_inject_input(false);
    platform_test_use_real_clock();
}

inline void stop_headless_game() {
    run_shutdown();
    release_test_input_and_clock();
}

// The boot frame reads the settings, makes the folders and leads to the opening.
inline void run_boot_frame() {
    ASSERT_TRUE(run_one_frame());
    ASSERT_EQ(scene, SCENE_OPENING_LOAD);
}

// Frames run with `joypad` held while the scene stays `in`, at most `limit`.
inline int run_frames_while_in(int32_t in, int joypad, int limit) {
    platform_test_set_joypad(joypad);
    int frames = 0;
    while (scene == in && frames < limit) {
        if (!run_one_frame()) break;
        ++frames;
    }
    platform_test_set_joypad(0);
    return frames;
}

// One frame with nothing down, then one with the joypad bit down.
inline void tap_joypad_bit(int bit) {
    platform_test_set_joypad(0);
    ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(1 << bit);
    ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(0);
}

}  // namespace test_support
