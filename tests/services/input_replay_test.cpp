// The input pass on the real platform layer with injected keys and joypad:
// hold counting, pause and playback rules, key merges, recording and playback
// of the replay buffer, the weapon bytes and the replay files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "services/input_replay.h"
#include "services/settings_files.h"
#include "tests/support/test_support.h"

namespace {

// Default keys and pad bits (the bindings' defaults).
constexpr int KEY_LEFT_PAD4 = 75, KEY_UP_PAD8 = 72, KEY_RIGHT_PAD6 = 77, KEY_DOWN_PAD2 = 80;
constexpr int KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_V = 47, KEY_P = 25, KEY_R = 19, KEY_Q = 16;
constexpr int ARROW_LEFT = 203, ARROW_UP = 200, ARROW_RIGHT = 205, ARROW_DOWN = 208;
// Bit positions in the joypad mask, so a button goes to the device as 1 << PAD_FIRE, which is 16.
constexpr int PAD_DOWN = 0, PAD_LEFT = 1, PAD_RIGHT = 2, PAD_UP = 3;
constexpr int PAD_FIRE = 4, PAD_JUMP = 5, PAD_SHIELD = 6, PAD_SPECIAL = 7, PAD_SCREENSHOT = 8;

// The eight recorded actions: binding slot, replay bit, default key, pad bit.
struct Action {
    int slot;
    uint8_t bit;
    int key;
    int pad_bit;
};
// The row number matters as well: bit i of ScriptFrame's keys and pads stands for row i here.
const Action ACTIONS[8] = {
    {BIND_LEFT, INPUT_LEFT, KEY_LEFT_PAD4, PAD_LEFT},
    {BIND_UP, INPUT_UP, KEY_UP_PAD8, PAD_UP},
    {BIND_RIGHT, INPUT_RIGHT, KEY_RIGHT_PAD6, PAD_RIGHT},
    {BIND_DOWN, INPUT_DOWN, KEY_DOWN_PAD2, PAD_DOWN},
    {BIND_FIRE, INPUT_FIRE, KEY_Z, PAD_FIRE},
    {BIND_JUMP, INPUT_JUMP, KEY_X, PAD_JUMP},
    {BIND_SHIELD, INPUT_SHIELD, KEY_C, PAD_SHIELD},
    {BIND_SPECIAL, INPUT_SPECIAL, KEY_V, PAD_SPECIAL},
};

// Bound keys are merged into the counter of the button bound to the same slot, so this one number
// covers key and button. It is -1 when the binding lies outside the joypad bits.
int action_count(int slot) { return get_button_hold_count(pad_bindings[slot]); }

class InputFixture : public ::testing::Test {
protected:
    // The headless drivers must be chosen before sys_init starts the platform. InputCounting and
    // ReplayRecording are two suites on this one fixture, so the platform is started and ended
    // once for each.
    static void SetUpTestSuite() {
        platform_test_use_headless_drivers();
        sys_set_caption("ZorvathInputTests");
        sys_set_window_mode(1);
        ASSERT_EQ(sys_init(), 0);
    }
    static void TearDownTestSuite() {
        platform_test_inject_input(false);
        sys_end();
    }

    // Tests also call this themselves between cases, so it must undo what a case can leave behind,
    // such as held keys, hold counts and changed bindings. It must leave replay_inputs alone,
    // because the round trip loads a replay and then calls SetUp before playing it.
    void SetUp() override {
        platform_test_inject_input(true);
        platform_test_clear_keys();
        platform_test_set_joypad(0);
        pad_bindings[BIND_LEFT] = PAD_LEFT;
        pad_bindings[BIND_UP] = PAD_UP;
        pad_bindings[BIND_RIGHT] = PAD_RIGHT;
        pad_bindings[BIND_DOWN] = PAD_DOWN;
        set_default_bindings();
        std::memset(key_hold_counters, 0, sizeof key_hold_counters);
        std::memset(button_hold_counters, 0, sizeof button_hold_counters);
        test_support::reset_game_state();
        scene = SCENE_TITLE_MENU;
        // The first bytes of the buffer hold the weapons, so frame input starts behind them.
        replay_frame = REPLAY_HEADER_BYTES;
    }

    // begin_frame runs the input pass, so one call adds one to a held key's count. A failed
    // assertion here ends the helper, not the test that called it.
    static void frame() { ASSERT_TRUE(begin_frame()); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // menu_cursors[0] holds the chosen game mode, which decides whether the play scene records,
    // plays back or does neither.
    static void enter_play(int mode) {
        scene = SCENE_PLAY;
        menu_cursors[0] = int16_t(mode);
    }
};

// ---- counting ----------------------------------------------------------------

using InputCounting = InputFixture;

TEST_F(InputCounting, FirstPressIsOneThenCountsUpToTheCapAndReleaseClears) {
    struct Device {
        const char* name;
        bool pad;
        int code;
    } devices[] = {{"key", false, KEY_Z}, {"pad button", true, PAD_JUMP}, {"pad direction", true, PAD_DOWN}};
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        SetUp();
        auto count = [&] { return device.pad ? get_button_hold_count(device.code) : get_key_hold_count(device.code); };
        if (device.pad)
            platform_test_set_joypad(1 << device.code);
        else
            platform_test_set_key(device.code, true);
        frame();
        EXPECT_EQ(count(), 1);
        frame();
        EXPECT_EQ(count(), 2);
        // Two frames have been counted already, so these passes run well beyond HOLD_COUNT_MAX and
        // show that the count stays there instead of wrapping.
        for (int i = 0; i < HOLD_COUNT_MAX + 50; ++i) {  // the input pass alone, outside play
            poll_keyboard();
            poll_pad_and_replay();
        }
        EXPECT_EQ(count(), HOLD_COUNT_MAX);
        platform_test_clear_keys();
        platform_test_set_joypad(0);
        frame();
        EXPECT_EQ(count(), 0);
    }
}

TEST_F(InputCounting, OutOfRangeCodesAreGuarded) {
    platform_test_set_key(KEY_Z, true);
    frame();
    EXPECT_EQ(get_key_hold_count(KEY_Z + 256), 1);  // only the low 8 bits count
    EXPECT_EQ(get_button_hold_count(-1), -1);
    EXPECT_EQ(get_button_hold_count(16), -1);
    // A binding outside the joypad bits reads as -1 and is never written through.
    pad_bindings[BIND_FIRE] = 99;
    pad_bindings[BIND_SCREENSHOT] = -7;
    enter_play(MODE_START);
    frame();
    EXPECT_EQ(action_count(BIND_FIRE), -1);
    // Z is still held and counted as a key, but a slot with no valid button has no counter to
    // merge into, so the recorded byte lacks the fire bit.
    EXPECT_EQ(replay_inputs[REPLAY_HEADER_BYTES] & INPUT_FIRE, 0);
    reset_input_counters();
    EXPECT_EQ(get_key_hold_count(KEY_Z), 0);
}

TEST_F(InputCounting, PauseFreezesAllButTheSystemKeysAndTheScreenshotButton) {
    struct Input {
        const char* name;
        bool pad;
        int code;
        bool counts_while_paused;
    } inputs[] = {
        {"fire key", false, KEY_Z, false},         {"left arrow", false, ARROW_LEFT, false},
        {"escape", false, KEY_ESCAPE, true},       {"screenshot key", false, KEY_P, true},
        {"back-to-title key", false, KEY_R, true}, {"pause key", false, KEY_Q, true},
        {"fire button", true, PAD_FIRE, false},    {"screenshot button", true, PAD_SCREENSHOT, true},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        SetUp();
        enter_play(MODE_START);
        auto count = [&] { return input.pad ? get_button_hold_count(input.code) : get_key_hold_count(input.code); };
        auto hold = [&](bool down) {
            if (input.pad)
                platform_test_set_joypad(down ? 1 << input.code : 0);
            else
                platform_test_set_key(input.code, down);
        };
        hold(true);
        frames(3);
        ASSERT_EQ(count(), 3);
        paused = 1;
        frames(5);
        // A frozen input keeps its 3 from before the pause, while a system key adds the 5 paused
        // frames to reach 8.
        EXPECT_EQ(count(), input.counts_while_paused ? 8 : 3);
        hold(false);
        frame();
        // A frozen counter does not notice the release either. Since the input is down again when
        // the pause ends, the hold goes on from 3 to 4 as if never interrupted, and no new press
        // is seen.
        EXPECT_EQ(count(), input.counts_while_paused ? 0 : 3);
        hold(true);
        frame();
        EXPECT_EQ(count(), input.counts_while_paused ? 1 : 3);
        paused = 0;
        frame();
        EXPECT_EQ(count(), input.counts_while_paused ? 2 : 4);  // still held after the pause
    }
}

TEST_F(InputCounting, PlaybackIgnoresTheDevicesButNotTheSystemKeys) {
    enter_play(MODE_REPLAY);
    // An all-zero replay means that no action is down, so a nonzero action count could only come
    // from the devices.
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    platform_test_set_key(KEY_Z, true);
    platform_test_set_key(ARROW_RIGHT, true);
    platform_test_set_key(KEY_P, true);
    platform_test_set_key(KEY_ESCAPE, true);
    platform_test_set_joypad(1 << PAD_JUMP | 1 << PAD_SCREENSHOT | 1 << PAD_RIGHT);
    frames(2);
    EXPECT_EQ(get_key_hold_count(KEY_Z), 0);
    EXPECT_EQ(get_key_hold_count(ARROW_RIGHT), 0);
    for (const Action& action : ACTIONS) EXPECT_EQ(action_count(action.slot), 0) << action.slot;
    EXPECT_EQ(get_key_hold_count(KEY_P), 2);
    EXPECT_EQ(get_key_hold_count(KEY_ESCAPE), 2);
    EXPECT_EQ(get_button_hold_count(PAD_SCREENSHOT), 2);
    // Outside the play scene the same devices count again.
    scene = SCENE_STAGE_CLEAR;
    // The held inputs start at 1, as a fresh press, since playback kept their counts at 0.
    frame();
    EXPECT_EQ(get_key_hold_count(KEY_Z), 1);
    EXPECT_EQ(action_count(BIND_JUMP), 1);
}

TEST_F(InputCounting, BoundKeyAndButtonMergeToTheLargerCount) {
    platform_test_set_key(KEY_Z, true);
    frames(5);
    // The merge writes the larger count back into the button's counter, so the key's 5 frames are
    // already in it when the button goes down. The sixth frame gives 6, and after the key is
    // released the button goes on to 7 instead of showing 2 for its own two frames.
    platform_test_set_joypad(1 << PAD_FIRE);
    frame();
    EXPECT_EQ(action_count(BIND_FIRE), 6);
    platform_test_clear_keys();
    frame();
    EXPECT_EQ(action_count(BIND_FIRE), 7);  // the button carries the merged count on
    platform_test_set_joypad(0);
    frame();
    EXPECT_EQ(action_count(BIND_FIRE), 0);
    platform_test_set_key(KEY_P, true);
    frame();
    EXPECT_EQ(action_count(BIND_SCREENSHOT), 1);
}

TEST_F(InputCounting, DirectionsFollowBoundAndArrowKeysExceptOnTheKeyPage) {
    // On the key page a bound direction key gives 0 while the fixed arrow keys still steer; on the
    // main page either key does.
    struct Case {
        const char* name;
        int16_t menu_page;
        int key;
        int slot;
        int expected;
    } cases[] = {
        {"bound left on the main page", MENU_MAIN, KEY_LEFT_PAD4, BIND_LEFT, 1},
        {"arrow left on the main page", MENU_MAIN, ARROW_LEFT, BIND_LEFT, 1},
        {"bound up on the key page", MENU_KEY_CONFIG, KEY_UP_PAD8, BIND_UP, 0},
        {"arrow up on the key page", MENU_KEY_CONFIG, ARROW_UP, BIND_UP, 1},
        {"bound down on the pad page", MENU_PAD_CONFIG, KEY_DOWN_PAD2, BIND_DOWN, 1},
        {"arrow right on the key page", MENU_KEY_CONFIG, ARROW_RIGHT, BIND_RIGHT, 1},
        {"arrow down on the key page", MENU_KEY_CONFIG, ARROW_DOWN, BIND_DOWN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        menu_state = c.menu_page;
        platform_test_set_key(c.key, true);
        frame();
        EXPECT_EQ(action_count(c.slot), c.expected);
    }
    SetUp();
    platform_test_set_key(KEY_LEFT_PAD4, true);
    frames(4);
    platform_test_set_key(ARROW_LEFT, true);
    frame();
    // The bound key has been held for 5 frames and the arrow for 1. No frame runs between these
    // three reads, so the function looks at menu_state and scene when it is called: normally it
    // gives the larger count, on the key page the arrow's alone.
    EXPECT_EQ(get_direction_key_hold_count(KEY_LEFT_PAD4, ARROW_LEFT), 5);
    menu_state = MENU_KEY_CONFIG;
    EXPECT_EQ(get_direction_key_hold_count(KEY_LEFT_PAD4, ARROW_LEFT), 1);
    scene = SCENE_PLAY;  // the key page counts only in the title menu
    EXPECT_EQ(get_direction_key_hold_count(KEY_LEFT_PAD4, ARROW_LEFT), 5);
}

TEST_F(InputCounting, StageStartZeroesMovesAndFireAndHoldsTheRestAtTwo) {
    for (const Action& action : ACTIONS) platform_test_set_key(action.key, true);
    for (int arrow : {ARROW_LEFT, ARROW_UP, ARROW_RIGHT, ARROW_DOWN}) platform_test_set_key(arrow, true);
    platform_test_set_joypad(0xffff);
    frames(30);
    reset_input_counters();
    for (const Action& action : ACTIONS) {
        // Relies on the slot numbers: the four directions and fire come before BIND_JUMP, shield
        // and special after it. A count of 1 means a new press, so starting at 2 keeps a held jump
        // from triggering again, while fire starts over from 0 and counts as pressed in the next
        // frame.
        const int expected = action.slot >= BIND_JUMP ? 2 : 0;
        EXPECT_EQ(action_count(action.slot), expected) << action.slot;
        EXPECT_EQ(get_key_hold_count(action.key), expected) << action.slot;
    }
    for (int arrow : {ARROW_LEFT, ARROW_UP, ARROW_RIGHT, ARROW_DOWN}) EXPECT_EQ(get_key_hold_count(arrow), 0);
    frame();
    EXPECT_EQ(action_count(BIND_JUMP), 3);  // a jump held through the start is no press
    EXPECT_EQ(action_count(BIND_FIRE), 1);
}

TEST_F(InputCounting, PhysicalFireAndJumpBypassTheCounters) {
    // The result is 0 for neither, 1 for fire and 2 for jump, and jump wins when both are down.
    struct Case {
        const char* name;
        int key;
        int pad_mask;
        int expected;
    } cases[] = {
        {"nothing", 0, 0, 0},
        {"fire key", KEY_Z, 0, 1},
        {"fire button", 0, 1 << PAD_FIRE, 1},
        {"jump key", KEY_X, 0, 2},
        {"jump button over fire key", KEY_Z, 1 << PAD_JUMP, 2},
        {"shield button", 0, 1 << PAD_SHIELD, 0},
    };
    enter_play(MODE_REPLAY);
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform_test_clear_keys();
        if (c.key) platform_test_set_key(c.key, true);
        platform_test_set_joypad(c.pad_mask);
        frame();
        EXPECT_EQ(read_physical_fire_jump(), c.expected);
        EXPECT_EQ(action_count(BIND_FIRE), 0);  // the replay drives the counters
    }
}

// ---- recording and playback ---------------------------------------------------

using ReplayRecording = InputFixture;

// One frame of scripted input: which actions are down on which device, and the pause.
struct ScriptFrame {
    uint8_t keys;
    uint8_t pads;
    bool arrows;
    bool paused;
};

// The same length and seed give the same script, so a failure can be repeated. Keys change in
// about one frame of 4 and each change flips one of eight bits, so a given key flips about every
// 32 frames, a given button about every 40, and the pause about every 23.
std::vector<ScriptFrame> make_script(int length, unsigned seed) {
    std::vector<ScriptFrame> script;
    unsigned state = seed;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The upper bits are taken because the low bits of such a generator repeat quickly: the
        // lowest two run through a cycle of 4, which would make next() % 4 a fixed pattern.
        return (state >> 16) & 0x7fff;
    };
    ScriptFrame current{0, 0, false, false};
    for (int i = 0; i < length; ++i) {
        // Inputs change now and then so that holds of many lengths occur.
        if (next() % 4 == 0) current.keys ^= uint8_t(1u << (next() % 8));
        if (next() % 5 == 0) current.pads ^= uint8_t(1u << (next() % 8));
        if (next() % 9 == 0) current.arrows = !current.arrows;
        if (next() % 23 == 0) current.paused = !current.paused;
        script.push_back(current);
    }
    return script;
}

void apply_devices(const ScriptFrame& f) {
    // The frame describes the whole device state, so keys left from the previous frame are
    // released first; the joypad needs no clearing, as its mask is replaced as a whole.
    platform_test_clear_keys();
    int mask = 0;
    for (int i = 0; i < 8; ++i) {
        const Action& action = ACTIONS[i];
        if (f.keys & (1u << i)) platform_test_set_key(action.key, true);
        if (f.pads & (1u << i)) mask |= 1 << action.pad_bit;
    }
    if (f.arrows) platform_test_set_key(ARROW_UP, true);
    platform_test_set_joypad(mask);
}

std::vector<int> action_counts() {
    std::vector<int> counts;
    for (const Action& action : ACTIONS) counts.push_back(action_count(action.slot));
    return counts;
}

TEST_F(ReplayRecording, ByteOfTheNthUnpausedPlayFrameIsAtNPlusTwo) {
    // 0xEE marks bytes that were never written, which the checks at the end use for the header and
    // for the byte after the run.
    std::memset(replay_inputs, 0xEE, sizeof replay_inputs);
    enter_play(MODE_START);
    const std::vector<ScriptFrame> script = make_script(400, 7);
    std::vector<uint8_t> expected;
    for (const ScriptFrame& f : script) {
        paused = f.paused;
        apply_devices(f);
        frame();
        // A paused frame takes up no byte: it neither writes nor moves replay_frame on, so the
        // next play frame uses the following place.
        if (f.paused) continue;
        uint8_t byte = 0;
        // The byte is worked out from the counters: a bit is set whenever the count is above 0,
        // for a long hold as much as for a new press. Left and fire together give INPUT_LEFT |
        // INPUT_FIRE.
        for (const Action& action : ACTIONS) {
            if (action_count(action.slot) > 0) byte |= action.bit;
        }
        expected.push_back(byte);
    }
    ASSERT_LT(expected.size(), script.size());  // the script does pause
    EXPECT_EQ(replay_frame, int(expected.size()) + REPLAY_HEADER_BYTES);
    for (size_t n = 0; n < expected.size(); ++n) ASSERT_EQ(replay_inputs[n + 2], expected[n]) << n;
    EXPECT_EQ(replay_inputs[expected.size() + 2], 0xEE);  // nothing past the run
    EXPECT_EQ(replay_inputs[0], 0xEE);
    EXPECT_EQ(replay_inputs[1], 0xEE);
}

TEST_F(ReplayRecording, NothingIsRecordedOutsideANormalGamesPlay) {
    struct Case {
        const char* name;
        int32_t scene_value;
        int16_t mode;
        uint8_t pause;
    } cases[] = {
        {"practice", SCENE_PLAY, MODE_PRACTICE, 0},
        {"control check", SCENE_PLAY, MODE_CONTROL_CHECK, 0},
        {"paused game", SCENE_PLAY, MODE_START, 1},
        {"stage clear", SCENE_STAGE_CLEAR, MODE_START, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::memset(replay_inputs, 0, sizeof replay_inputs);
        scene = c.scene_value;
        menu_cursors[0] = c.mode;
        paused = c.pause;
        platform_test_set_key(KEY_Z, true);
        frame();
        EXPECT_EQ(replay_inputs[REPLAY_HEADER_BYTES], 0);
    }
}

TEST_F(ReplayRecording, RecordedRunPlaysBackWithTheSameCountersFrameByFrame) {
    const std::vector<ScriptFrame> script = make_script(1500, 99);
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    enter_play(MODE_START);
    // Both runs start from the counters of a stage start; with different starting counts the
    // comparison would fail although the bytes are right.
    reset_input_counters();
    std::vector<std::vector<int>> recorded;
    for (const ScriptFrame& f : script) {
        paused = f.paused;
        apply_devices(f);
        frame();
        // Playback has no pauses, so its frame n answers to the n-th unpaused frame here. The
        // counts can match because they are frozen during a pause.
        if (!f.paused) recorded.push_back(action_counts());
    }
    const std::string path = ::testing::TempDir() + "zorvath_roundtrip_" + std::to_string(getpid()) + ".rpy";
    ASSERT_TRUE(write_replay_file(path.c_str()));
    // Emptied so that the playback can only come from the file.
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    read_replay_file(path.c_str());
    std::remove(path.c_str());

    SetUp();
    enter_play(MODE_REPLAY);
    reset_input_counters();
    // Live input during playback must change nothing.
    const std::vector<ScriptFrame> noise = make_script(int(recorded.size()), 5);
    for (size_t n = 0; n < recorded.size(); ++n) {
        ScriptFrame live = noise[n];
        apply_devices(live);
        frame();
        ASSERT_EQ(action_counts(), recorded[n]) << "frame " << n;
    }
    EXPECT_EQ(return_to_title, 0);
}

TEST_F(ReplayRecording, TheBufferEndStopsRecordingAndEndsPlayback) {
    std::memset(replay_inputs, 0x11, sizeof replay_inputs);
    enter_play(MODE_START);
    platform_test_set_key(KEY_C, true);
    // One place is left: the next frame fills it and moves replay_frame to REPLAY_SIZE, where
    // recording stops.
    replay_frame = REPLAY_SIZE - 1;
    frame();
    EXPECT_EQ(replay_inputs[REPLAY_SIZE - 1], INPUT_SHIELD);
    EXPECT_EQ(replay_frame, REPLAY_SIZE);
    frames(3);  // past the end: nothing is written anywhere
    EXPECT_EQ(replay_inputs[REPLAY_SIZE - 1], INPUT_SHIELD);
    EXPECT_EQ(replay_inputs[REPLAY_SIZE - 2], 0x11);
    EXPECT_EQ(replay_inputs[1], 0x11);

    SetUp();
    enter_play(MODE_REPLAY);
    replay_inputs[REPLAY_SIZE - 1] = INPUT_FIRE;
    replay_frame = REPLAY_SIZE - 1;
    frame();
    EXPECT_EQ(action_count(BIND_FIRE), 1);
    EXPECT_EQ(return_to_title, 0);
    // With no byte left, playback releases the actions and asks for the title screen; the last
    // byte itself still played normally a frame earlier.
    frame();
    EXPECT_EQ(action_count(BIND_FIRE), 0);
    EXPECT_EQ(return_to_title, 1);
}

// ---- weapon bytes and files ------------------------------------------------------

TEST(ReplayWeapons, StoreAsBitsAndTakeTheLastSetBit) {
    for (int weapon = 0; weapon < 3; ++weapon) {
        store_replay_weapons(weapon, 2 - weapon);
        EXPECT_EQ(replay_inputs[0], 1 << weapon);
        EXPECT_EQ(replay_inputs[1], 1 << (2 - weapon));
    }
    struct Case {
        uint8_t byte;
        int16_t before;
        int16_t after;
    } cases[] = {
        {0x01, 2, 0}, {0x02, 0, 1}, {0x04, 0, 2}, {0x03, 0, 1}, {0x07, 0, 2},
        {0x05, 1, 2}, {0x00, 1, 1}, {0x30, 2, 2}, {0xF8, 0, 0},  // 48 (a short file) selects nothing
    };
    for (const Case& c : cases) {
        replay_inputs[0] = c.byte;
        replay_inputs[1] = c.byte;
        // Both variables are passed by pointer and keep their old value when none of bits 0 to 2
        // is set. With 0x05, bits 0 and 2 are set and the later one gives weapon 2; 0xF8 has only
        // higher bits and changes nothing.
        int16_t main_weapon = c.before, special_weapon = c.before;
        load_replay_weapons(&main_weapon, &special_weapon);
        EXPECT_EQ(main_weapon, c.after) << int(c.byte);
        EXPECT_EQ(special_weapon, c.after) << int(c.byte);
    }
}

TEST(ReplayFiles, ShortOrMissingFilesLeaveFortyEightInTheBytesNotRead) {
    const std::string path = ::testing::TempDir() + "zorvath_short_" + std::to_string(getpid()) + ".rpy";
    const unsigned char head[] = {0x02, 0x04, 0x0A, 0x20, 0x0D, 0x00, 0xFF};  // whitespace bytes included
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(head, 1, sizeof head, file);
    std::fclose(file);
    // Cleared first, so that a 48 found afterwards was put there by the read.
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    // The result is the number of bytes read, 7 here; a missing file gives -1 below.
    EXPECT_EQ(read_replay_file(path.c_str()), long(sizeof head));
    for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(replay_inputs[i], head[i]) << i;
    for (int i = int(sizeof head); i < REPLAY_SIZE; ++i) ASSERT_EQ(replay_inputs[i], 48) << i;

    std::remove(path.c_str());
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    EXPECT_EQ(read_replay_file(path.c_str()), -1);
    for (int i = 0; i < REPLAY_SIZE; ++i) ASSERT_EQ(replay_inputs[i], 48) << i;
}

TEST(ReplayFiles, WriteReplacesAFileWithTheWholeBuffer) {
    const std::string path = ::testing::TempDir() + "zorvath_full_" + std::to_string(getpid()) + ".rpy";
    FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("an older, longer replay file that the write replaces", old);
    std::fclose(old);
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so index 0 holds 0 and
    // index 256 holds 1. A block stored 256 bytes out of place would therefore be noticed.
    for (int i = 0; i < REPLAY_SIZE; ++i) replay_inputs[i] = uint8_t(i * 7 + i / 251);
    ASSERT_TRUE(write_replay_file(path.c_str()));
    EXPECT_EQ(std::filesystem::file_size(path), uintmax_t(REPLAY_SIZE));
    std::vector<uint8_t> saved(replay_inputs, replay_inputs + REPLAY_SIZE);
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    read_replay_file(path.c_str());
    EXPECT_EQ(std::memcmp(replay_inputs, saved.data(), REPLAY_SIZE), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));  // no temporary left behind
    std::remove(path.c_str());
    EXPECT_FALSE(write_replay_file("/nonexistent-folder/replay/x.rpy"));
}

// A save that cannot be finished (a full disk) leaves the replay of that name
// as it was and nothing beside it, and says so on standard error.
TEST(ReplayFiles, AFailedSaveKeepsTheOldReplayLeavesNothingElseAndSaysSo) {
    test_support::TempFolder folder;
    ASSERT_TRUE(folder.make("zorvath_kept_"));
    const std::string path = folder.path() + "/kept.rpy";
    FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("the older replay", old);
    std::fclose(old);
    std::memset(replay_inputs, 0x11, sizeof replay_inputs);
    ::testing::internal::CaptureStderr();
    {
        // The write fails half way through the buffer. The limit ends with this block, so that the
        // second save below can succeed.
        test_support::FileSizeLimit full_disk(REPLAY_SIZE / 2);
        EXPECT_FALSE(write_replay_file(path.c_str()));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Cannot save the replay " + path + ": "), std::string::npos) << said;
    EXPECT_EQ(std::filesystem::file_size(path), uintmax_t(16));
    EXPECT_EQ(test_support::folder_names(folder.path()), std::vector<std::string>{"kept.rpy"});
    EXPECT_TRUE(write_replay_file(path.c_str()));
    EXPECT_EQ(std::filesystem::file_size(path), uintmax_t(REPLAY_SIZE));
}

// A pipe or a link lying under the old temporary name is passed over (the
// save once waited on the pipe for good, or wrote through the link): the
// replay is saved whole, and they are left as they were.
TEST(ReplayFiles, APipeOrALinkUnderTheOldTemporaryNameIsLeftAlone) {
    test_support::TempFolder folder;
    ASSERT_TRUE(folder.make("zorvath_tmp_names_"));
    const std::string piped = folder.path() + "/piped.rpy", linked = folder.path() + "/linked.rpy";
    ASSERT_EQ(mkfifo((piped + ".tmp").c_str(), 0600), 0);
    // The link's target is relative to its own folder, so writing through linked.rpy.tmp would
    // land in piped.rpy.
    std::filesystem::create_symlink("piped.rpy", linked + ".tmp");
    for (int i = 0; i < REPLAY_SIZE; ++i) replay_inputs[i] = uint8_t(i * 5);
    // Opening a pipe for writing blocks until a reader comes; after 20 seconds SIGALRM, if
    // unhandled, kills the process.
    alarm(20);  // a save that waits on the pipe ends the run
    EXPECT_TRUE(write_replay_file(piped.c_str()));
    EXPECT_TRUE(write_replay_file(linked.c_str()));
    alarm(0);
    for (const std::string& path : {piped, linked}) {
        // symlink_status does not follow links, so a link left in place of the replay fails the
        // check.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << path;
        EXPECT_EQ(std::filesystem::file_size(path), uintmax_t(REPLAY_SIZE)) << path;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(piped + ".tmp"));
    EXPECT_TRUE(std::filesystem::is_symlink(linked + ".tmp"));
    // Two replays and the two old names; a fifth entry would be a temporary left behind.
    EXPECT_EQ(test_support::folder_names(folder.path()).size(), 4u);
}

// A named pipe in place of a replay is not waited on: it reads as missing.
TEST(ReplayFiles, APipeReadsAsAMissingFile) {
    const std::string path = ::testing::TempDir() + "zorvath_pipe_" + std::to_string(getpid()) + ".rpy";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::memset(replay_inputs, 0, sizeof replay_inputs);
    alarm(20);  // a read that waits ends the run
    read_replay_file(path.c_str());
    alarm(0);
    // Removed before the checks, since a failed assertion would leave the test and the pipe
    // behind.
    std::remove(path.c_str());
    for (int i = 0; i < REPLAY_SIZE; ++i) ASSERT_EQ(replay_inputs[i], 48) << i;
}

}  // namespace
