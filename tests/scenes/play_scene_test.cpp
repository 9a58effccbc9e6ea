// The play scene's reading of the buttons: the frame's mech input from the
// bound joypad buttons, and the replay's playback controls.
#include <gtest/gtest.h>

#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/play_scene.h"
#include "services/input_replay.h"

namespace {

// Each binding slot reads its own bound joypad bit's hold count, whatever bit
// it is bound to; a slot bound outside the joypad reads -1.
TEST(PlayScene, MechButtonsAreTheHoldCountsOfTheBoundButtons) {
    int32_t saved_bindings[10];
    for (int k = 0; k < 10; ++k) saved_bindings[k] = pad_bindings[k];
    for (int32_t& counter : button_hold_counters) counter = 0;
    // Bound out of order, so that a slot reading its own index is caught.
    pad_bindings[BIND_LEFT] = 7;
    pad_bindings[BIND_UP] = 6;
    pad_bindings[BIND_RIGHT] = 5;
    pad_bindings[BIND_DOWN] = 4;
    pad_bindings[BIND_FIRE] = 3;
    pad_bindings[BIND_JUMP] = 2;
    pad_bindings[BIND_SHIELD] = 1;
    pad_bindings[BIND_SPECIAL] = 0;
    for (int bit = 0; bit < 8; ++bit) button_hold_counters[bit] = 10 + bit;
    MechButtons b = read_mech_buttons();
    EXPECT_EQ(b.left, 17);
    EXPECT_EQ(b.up, 16);
    EXPECT_EQ(b.right, 15);
    EXPECT_EQ(b.down, 14);
    EXPECT_EQ(b.fire, 13);
    EXPECT_EQ(b.jump, 12);
    EXPECT_EQ(b.shield, 11);
    EXPECT_EQ(b.special, 10);
    pad_bindings[BIND_FIRE] = -1;
    b = read_mech_buttons();
    EXPECT_EQ(b.fire, -1);
    EXPECT_EQ(b.jump, 12);
    for (int k = 0; k < 10; ++k) pad_bindings[k] = saved_bindings[k];
    for (int32_t& counter : button_hold_counters) counter = 0;
}

struct PlaybackCase {
    const char* what;
    int16_t mode;
    uint8_t demo;
    int pad;  // the physical buttons down
    int16_t fast_forward;
    int16_t phase;
    uint8_t to_title;
};

// During a replay fire held fast-forwards, jump (which wins over fire) ends the
// replay, and nothing held stops the fast-forward; the title's demonstration
// takes fire as jump; outside a replay nothing changes. Starts from
// fast-forward on in phase 3.
TEST(PlayScene, PlaybackControlsReadThePhysicalButtons) {
    const int fire = 1 << 4, jump = 1 << 5;
    const PlaybackCase cases[] = {
        {"replay, fire", MODE_REPLAY, 0, fire, 1, 3, 0},        {"replay, jump", MODE_REPLAY, 0, jump, 0, 0, 1},
        {"replay, both", MODE_REPLAY, 0, fire | jump, 0, 0, 1}, {"replay, nothing", MODE_REPLAY, 0, 0, 0, 0, 0},
        {"demo, fire", MODE_START, 1, fire, 0, 0, 1},           {"demo, nothing", MODE_START, 1, 0, 0, 0, 0},
        {"normal game, jump", MODE_START, 0, jump, 1, 3, 0},
    };
    pad_bindings[BIND_FIRE] = 4;
    pad_bindings[BIND_JUMP] = 5;
    platform_test_inject_input(true);
    platform_test_clear_keys();
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.what);
        menu_cursors[0] = c.mode;
        demo_replay_playing = c.demo;
        platform_test_set_joypad(c.pad);
        fast_forward = 1;
        fast_forward_phase = 3;
        return_to_title = 0;
        update_playback_controls();
        EXPECT_EQ(fast_forward, c.fast_forward);
        EXPECT_EQ(fast_forward_phase, c.phase);
        EXPECT_EQ(return_to_title, c.to_title);
    }
    platform_test_set_joypad(0);
    platform_test_inject_input(false);
    demo_replay_playing = 0;
    menu_cursors[0] = MODE_START;
    fast_forward = 0;
    fast_forward_phase = 0;
    return_to_title = 0;
}

}  // namespace
