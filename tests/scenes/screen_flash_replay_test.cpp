// The white flash is game state: the same play frames give the same state
// whether they were drawn, fast-forwarded, interrupted by the pause or run
// without drawing at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "tests/support/test_support.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"
#include "world/player_shots.h"
#include "world/stage_load.h"

namespace {

// The flash loses 4 a frame, so 40 frames take it from 200 down to 40: it is still fading on the
// last frame compared. Raising the frame count past 50 would run it out and break the exact end
// value the test expects.
constexpr int LOGIC_FRAMES = 40;
constexpr int16_t FLASH_START = 200;

// FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^64. The incoming
// hash is carried on, so calls can be chained and their order matters.
uint64_t fnv(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Hashes the raw bytes of the object, padding included, so two values match only when their whole
// memory is the same.
template <typename T>
uint64_t mix(uint64_t hash, const T& value) {
    return fnv(hash, &value, sizeof value);
}

// The records and stage globals the play frame works on, and the next rand.
uint64_t state_hash() {
    uint64_t h = 1469598103934665603ull;
    h = mix(h, player);
    h = mix(h, map_enemy_pool);
    h = mix(h, spawned_unit_pool);
    h = mix(h, launched_unit_pool);
    h = mix(h, scenery_pool);
    h = mix(h, effect_pool);
    h = mix(h, enemy_bullet_pool);
    h = mix(h, player_shot_pool);
    h = mix(h, item_pool);
    h = mix(h, item_container_pool);
    h = mix(h, screen_flash);
    h = mix(h, play_frame);
    h = mix(h, stage_timer);
    h = mix(h, stage_timeline);
    h = mix(h, scroll_x);
    h = mix(h, scroll_y);
    return h;
}

enum RunKind { RUN_DRAWN, RUN_FAST_FORWARD, RUN_PAUSED_BETWEEN, RUN_UNDRAWN };

class ScreenFlashReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::start_headless_game_with_input(5));
        ASSERT_NO_FATAL_FAILURE(test_support::run_boot_frame());
    }

    void TearDown() override { test_support::stop_headless_game(); }

    // The hash after each logic frame of a run of stage 2 that starts with a flash.
    std::vector<uint64_t> run(RunKind kind) {
        // The runs share one process and its globals, so each one sets up the mode, stage, player
        // and scene again before its first frame.
        demo_replay_playing = 0;
        menu_cursors[0] = MODE_START;
        stage_number = 2;
        std::memset(&player, 0, sizeof player);
        player.hit_points = FULL_ARMOUR;
        start_stage(2);
        scene = SCENE_PLAY;
        stage_phase = PHASE_PLAY;
        // The same seed for each run gives the play frames the same random numbers.
        rt::srand(7);
        // Set after start_stage, so that nothing the stage start does to the flash can change its
        // first value.
        screen_flash = FLASH_START;
        std::vector<uint64_t> hashes;
        set_frame_drawing(kind != RUN_UNDRAWN);
        for (int frame = 0; frame < LOGIC_FRAMES; ++frame) {
            // The pause falls before logic frame 20. Its nine frames are checked against the hash
            // taken just before them and add nothing to the list, so the later entries keep the
            // same index as in an uninterrupted run.
            if (kind == RUN_PAUSED_BETWEEN && frame == LOGIC_FRAMES / 2) {
                const uint64_t before = state_hash();
                paused = 1;
                for (int i = 0; i < 9; ++i) EXPECT_TRUE(run_one_frame());
                EXPECT_EQ(state_hash(), before) << "a paused frame changes nothing";
                paused = 0;
            }
            fast_forward = kind == RUN_FAST_FORWARD ? 1 : 0;
            EXPECT_TRUE(run_one_frame());
            hashes.push_back(state_hash());
        }
        // Drawing and fast-forward are globals too; left changed, they would leak into the next
        // run.
        set_frame_drawing(true);
        fast_forward = 0;
        fast_forward_phase = 0;
        return hashes;
    }
};

TEST_F(ScreenFlashReplayTest, FastForwardAndPauseLeaveTheSameStateFrameByFrame) {
    const std::vector<uint64_t> drawn = run(RUN_DRAWN);
    EXPECT_EQ(screen_flash, FLASH_START - 4 * LOGIC_FRAMES);
    const std::vector<uint64_t> fast = run(RUN_FAST_FORWARD);
    EXPECT_EQ(screen_flash, FLASH_START - 4 * LOGIC_FRAMES);
    const std::vector<uint64_t> paused_run = run(RUN_PAUSED_BETWEEN);
    EXPECT_EQ(screen_flash, FLASH_START - 4 * LOGIC_FRAMES);
    const std::vector<uint64_t> undrawn = run(RUN_UNDRAWN);
    EXPECT_EQ(screen_flash, FLASH_START - 4 * LOGIC_FRAMES);
    ASSERT_EQ(drawn.size(), fast.size());
    ASSERT_EQ(drawn.size(), undrawn.size());
    // Comparing frame by frame names the first frame that differs, where an end hash would only
    // tell that something did.
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(fast[i], drawn[i]) << "fast-forward, logic frame " << i;
        EXPECT_EQ(paused_run[i], drawn[i]) << "with a pause, logic frame " << i;
        EXPECT_EQ(undrawn[i], drawn[i]) << "without drawing, logic frame " << i;
    }
}

}  // namespace
