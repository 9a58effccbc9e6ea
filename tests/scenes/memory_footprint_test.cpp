// The game's memory over many games in one process: the same short run (a
// new game from the title menu, its briefing and stage load, some play, the
// way back to the title, the replay list) played round after round must hold
// no more heap after the first rounds than it did after them.
#include <gtest/gtest.h>
#if __has_include(<malloc.h>)
#include <malloc.h>  // mallinfo2
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "services/input_replay.h"
#include "services/replay_list.h"
#include "tests/support/test_support.h"

// The sanitizers allocate with their own allocator, which the C library's counts do not see.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZORVATH_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZORVATH_OWN_ALLOCATOR 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

constexpr int KEY_Z = 44;  // confirm
constexpr int KEY_X = 45;  // cancel; jump leaves the briefing
constexpr int KEY_R = 19;  // back to the title
constexpr int ARROW_UP = 200, ARROW_DOWN = 208;
constexpr int SCENE_FRAME_LIMIT = 3000;  // every scene of the run is left well before
constexpr int PLAY_FRAMES = 240;         // the intro's drop and the first steps of play
constexpr int LIST_SLIDE_FRAMES = 60;    // the names have slid in by then
constexpr int SAVED_REPLAYS = 3;
constexpr int WARM_UP_ROUNDS = 3;
constexpr int MEASURED_ROUNDS = 9;
// The heap in use may wander by a little from round to round: each thread's
// cache of freed small blocks (the C library keeps up to seven of each size
// and counts them as in use) fills as the rounds go. Each round is compared
// with the warm rounds' end, so over the nine measured rounds the bound
// catches a leak of some 29 KB a round or more (256 KB / 9): stage 1's
// textures left behind (megabytes a round), a sound or a large text texture
// kept every round. A smaller leak (a small text texture of 10 to 20 KB a
// round) stays under it and passes: this test is not the one for those.
constexpr double IN_USE_BOUND = 256.0 * 1024;
// Freed blocks stay with the heap (the next stage's textures take them), so
// the heap only ever grows; it settles within a few MB as its free space
// comes to fit each scene's textures. A stage's textures that found no room
// in what the last ones freed would add their size, some ten MB, every round.
constexpr double HEAP_HELD_BOUND = 8.0 * 1024 * 1024;

// The C library's own counts, where it has them and the build allocates with it.
#if !defined(ZORVATH_OWN_ALLOCATOR) && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
#define ZORVATH_HEAP_COUNTS 1
struct HeapMeasure {
    double in_use;  // bytes the program holds (heap chunks and mapped blocks)
    double held;    // bytes the allocator holds of the system, its free chunks too
};

HeapMeasure measure() {
    const struct mallinfo2 m = mallinfo2();
    return {double(m.uordblks + m.hblkhd), double(m.arena + m.hblkhd)};
}
#endif

test_support::TempFolder game_folder;

class MemoryFootprint : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(game_folder.make("memory_footprint_"));
        const std::string command =
            std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + game_folder.path() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::create_directories(fs::path(game_folder.path()) / "Option");
        const fs::path saved = fs::path(game_folder.path()) / "replay" / difficulty_folder_name(DIFFICULTY_NORMAL);
        fs::create_directories(saved);
        for (int i = 0; i < SAVED_REPLAYS; ++i) {
            std::ofstream file(saved / ("normal_00000000" + std::to_string(i) + ".rpy"), std::ios::binary);
            file << std::string(REPLAY_SIZE, '\0');
        }
    }
    static void TearDownTestSuite() { game_folder.remove(); }

    void SetUp() override {
        ASSERT_TRUE(inside_.enter(game_folder.path()));
        ASSERT_TRUE(test_support::start_headless_game_with_input(5));
        ASSERT_NO_FATAL_FAILURE(test_support::run_boot_frame());
    }
    void TearDown() override {
        test_support::stop_headless_game();
        EXPECT_TRUE(inside_.leave());
    }

    static void frame() { ASSERT_TRUE(run_one_frame()); }
    // A key down for one frame, up for the next.
    static void tap(int key) {
        platform_test_set_key(key, true);
        frame();
        platform_test_set_key(key, false);
        frame();
    }
    static void frames_until(int32_t wanted) {
        for (int i = 0; i < SCENE_FRAME_LIMIT && scene != wanted; ++i) frame();
        ASSERT_EQ(scene, wanted);
    }

    // From the title menu's main page with the cursor on a new game, back to
    // the same place.
    static void play_round() {
        ASSERT_EQ(menu_state, MENU_MAIN);
        ASSERT_EQ(get_game_mode(), MODE_START);
        tap(KEY_Z);  // a new game: the difficulty page
        ASSERT_EQ(menu_state, MENU_DIFFICULTY);
        tap(KEY_Z);  // the weapons
        ASSERT_EQ(menu_state, MENU_WEAPON_SELECT);
        tap(KEY_Z);
        ASSERT_NO_FATAL_FAILURE(frames_until(SCENE_BRIEFING));
        for (int i = 0; i < SCENE_FRAME_LIMIT && scene == SCENE_BRIEFING; ++i) tap(KEY_X);
        ASSERT_NO_FATAL_FAILURE(frames_until(SCENE_PLAY));
        ASSERT_EQ(stage_number, 1);
        for (int i = 0; i < PLAY_FRAMES; ++i) frame();
        ASSERT_EQ(scene, SCENE_PLAY);
        tap(KEY_R);
        ASSERT_NO_FATAL_FAILURE(frames_until(SCENE_TITLE_MENU));
        ASSERT_EQ(menu_state, MENU_MAIN);
        tap(ARROW_DOWN);  // the replays
        ASSERT_EQ(get_game_mode(), MODE_REPLAY);
        tap(KEY_Z);
        tap(KEY_Z);
        ASSERT_EQ(menu_state, MENU_REPLAY_LIST);
        ASSERT_EQ(replay_count, SAVED_REPLAYS);
        for (int i = 0; i < LIST_SLIDE_FRAMES; ++i) frame();
        tap(KEY_X);
        tap(KEY_X);
        tap(ARROW_UP);
        ASSERT_EQ(scene, SCENE_TITLE_MENU);
    }

    test_support::ScopedWorkingFolder inside_;
};

// The heap after each round, from the fourth on, against the heap after the
// third: what the first rounds leave (the tables each scene fills once, the
// heap grown to the largest scene) is there by then.
TEST_F(MemoryFootprint, RoundAfterRoundHoldsNoMoreHeap) {
#ifndef ZORVATH_HEAP_COUNTS
    GTEST_SKIP() << "the C library's heap counts are not this build's allocator's";
#else
    ASSERT_NO_FATAL_FAILURE(frames_until(SCENE_TITLE_MENU));
    for (int round = 0; round < WARM_UP_ROUNDS; ++round) {
        ASSERT_NO_FATAL_FAILURE(play_round()) << "warm-up round " << round;
    }
    const HeapMeasure warm = measure();
    for (int round = 0; round < MEASURED_ROUNDS; ++round) {
        ASSERT_NO_FATAL_FAILURE(play_round()) << "round " << round;
        const HeapMeasure now = measure();
        EXPECT_LE(now.in_use - warm.in_use, IN_USE_BOUND) << "round " << round << ": " << now.in_use << " bytes in use";
        EXPECT_LE(now.held - warm.held, HEAP_HELD_BOUND) << "round " << round << ": the heap holds " << now.held;
    }
#endif
}

}  // namespace
