// The title menu as a state machine on the real platform layer: injected keys
// and joypad bits go through the input pass into the hold counters, and each
// frame runs the title-menu scene (logic, drawing, frame count) as the loop does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "services/hud_font.h"
#include "services/input_replay.h"
#include "services/settings_files.h"
#include "services/sound.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The codes are handed to platform_test_set_key and are also what key_bindings holds, so one
// constant serves as the input and as the expected binding.
constexpr int KEY_Z = 44, KEY_X = 45, KEY_A = 30, KEY_B = 48, KEY_NUMPAD2 = 80, KEY_NUMPAD4 = 75;
constexpr int ARROW_LEFT = 203, ARROW_UP = 200, ARROW_RIGHT = 205, ARROW_DOWN = 208;
constexpr int KEY_F1 = 59, KEY_ESCAPE_CODE = 1;
// These are bit numbers, not masks: a test shifts 1 by them for the joypad state, while
// pad_bindings stores the number itself.
constexpr int PAD_FIRE_BIT = 4, PAD_BUTTON_4_BIT = 7, PAD_BUTTON_8_BIT = 11;
// The three menu sounds are consecutive, and menu_sound() relies on that when it scans from the
// cursor sound to the cancel sound.
constexpr int NO_SOUND = -1, SOUND_CURSOR = 25, SOUND_CONFIRM = 26, SOUND_CANCEL = 27;
constexpr int KEY_ROW_LEFT = 0, KEY_ROW_DOWN = 3, KEY_ROW_FIRE = 4, KEY_ROW_DEFAULT = 11, KEY_ROW_RETURN = 12;

// Binary mode keeps the bytes as given. An empty vector still creates the file, with a length of
// 0, which the short replay test needs.
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every test runs in a fresh folder with "Option/" and the replay folders, on
// the title menu's main page with the default bindings and no progress.
class MenuFixture : public ::testing::Test {
protected:
    // The suites below are aliases of this one fixture, but the test framework runs this once for
    // each suite name, so each suite opens the platform here and closes it again in
    // TearDownTestSuite.
    static void SetUpTestSuite() {
        platform_test_use_headless_drivers();
        sys_set_caption("ZorvathMenuTests");
        sys_set_window_mode(1);
        ASSERT_EQ(sys_init(), 0);
        sys_set_screen_mode(640, 480, 32, 60);
    }
    static void TearDownTestSuite() {
        platform_test_inject_input(false);
        sys_end();
    }

    // The table tests also call this by hand, to give each case a fresh state. It therefore has to
    // assign each value it relies on and cannot count on a newly built fixture object.
    void SetUp() override {
        ASSERT_TRUE(folder_.make("zorvath-menu-"));
        // The replay, data and settings paths used by the tests are relative, so entering the
        // folder keeps them away from the real files.
        ASSERT_TRUE(inside_.enter(folder_.path()));
        fs::create_directories("Option");
        fs::create_directories("data");
        for (const char* name : {"easy", "normal", "hard", "insane"}) fs::create_directories(fs::path("replay") / name);
        platform_test_inject_input(true);
        platform_test_clear_keys();
        platform_test_set_joypad(0);
        pad_bindings[BIND_LEFT] = 1;
        pad_bindings[BIND_UP] = 3;
        pad_bindings[BIND_RIGHT] = 2;
        pad_bindings[BIND_DOWN] = 0;
        set_default_bindings();
        // A count left over from an earlier case would make a new key press look like one that is
        // still held.
        std::memset(key_hold_counters, 0, sizeof key_hold_counters);
        std::memset(button_hold_counters, 0, sizeof button_hold_counters);
        test_support::reset_game_state();
        // Progress 1 on each level keeps the hard and insane rows closed outside replay mode, so
        // the difficulty page starts with two rows. Tests that need more raise the progress
        // themselves, after SetUp.
        for (int16_t& progress : stage_progress) progress = 1;
        scene = SCENE_TITLE_MENU;
        scene_frame = 1;
        practice_stage = 1;
        practice_power = 1;
        se_volume = 50;
        music_volume = 50;
        player.main_weapon = 1;
        player.special_weapon = 1;
        player.saved_main_weapon = 1;
        player.saved_special_weapon = 1;
        clear_replay_list();
        replay_count = 0;
        replay_list_slide = 0;
    }
    void TearDown() override {
        clear_replay_list();
        platform_test_clear_keys();
        platform_test_set_joypad(0);
        // The working folder is left before it is removed. Both are done here and not left to the
        // destructors, because a loop may call SetUp again on the same object.
        EXPECT_TRUE(inside_.leave());
        folder_.remove();
    }

    // One frame of the loop in the title menu: the input pass, the fresh sound
    // requests, the scene. Cool-downs are cleared so that every request shows.
    static void frame() {
        // The order matters: the input pass updates the hold counters that the scene reads, and
        // the old requests are cleared before the scene runs, so afterwards sound_requests shows
        // this frame's sounds alone.
        ASSERT_TRUE(begin_frame());
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        run_frame_scene();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A key down for one frame; it is up again before the next.
    static void tap(int key) {
        // The release is only injected here and is not seen until another frame runs. Two taps of
        // the same key in a row would therefore look like one key held for two frames.
        platform_test_set_key(key, true);
        frame();
        platform_test_set_key(key, false);
    }
    // Tap, then one frame with nothing down, so that the same key can be tapped again.
    static void press(int key) {
        // The second frame clears the sound requests of the first, so a test that checks the sound
        // uses tap() instead.
        tap(key);
        frame();
    }
    // The one menu sound of the last frame, NO_SOUND for none; -2 for several.
    static int menu_sound() {
        // Two sounds in one frame give -2, which no expected value equals, so an extra sound fails
        // the test just as a missing one does. A third sound keeps it at -2.
        int found = NO_SOUND;
        for (int id = SOUND_CURSOR; id <= SOUND_CANCEL; ++id) {
            if (sound_requests[id]) found = found == NO_SOUND ? id : -2;
        }
        return found;
    }

    // Declared first, so that it goes after the way back out of it.
    test_support::TempFolder folder_;
    test_support::ScopedWorkingFolder inside_;
};

// ---- the page table ----------------------------------------------------------------

using TitleMenuPages = MenuFixture;

// Each row sets up a page, taps one key and checks four results at once. A silent change of page
// is expected as NO_SOUND, so the table also pins where the menu makes no sound.
TEST_F(TitleMenuPages, EachInputLeadsToItsPageCursorSceneAndSound) {
    struct Case {
        const char* name;
        int16_t mode;  // the main cursor, the game mode
        int16_t page;
        int16_t cursor;
        int key;
        int16_t want_page;
        int16_t want_cursor;  // of the page then shown
        int32_t want_scene;
        int want_sound;
    } cases[] = {
        {"main down", 0, MENU_MAIN, 0, ARROW_DOWN, MENU_MAIN, 1, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"main up wraps", 0, MENU_MAIN, 0, ARROW_UP, MENU_MAIN, 4, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"main down wraps", 4, MENU_MAIN, 4, ARROW_DOWN, MENU_MAIN, 0, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"main left does nothing", 0, MENU_MAIN, 0, ARROW_LEFT, MENU_MAIN, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"start opens difficulty on it", 0, MENU_MAIN, 0, KEY_Z, MENU_DIFFICULTY, DIFFICULTY_NORMAL, SCENE_TITLE_MENU,
         SOUND_CONFIRM},
        {"replay opens difficulty", 1, MENU_MAIN, 1, KEY_Z, MENU_DIFFICULTY, DIFFICULTY_NORMAL, SCENE_TITLE_MENU,
         SOUND_CONFIRM},
        {"practice opens difficulty", 2, MENU_MAIN, 2, KEY_Z, MENU_DIFFICULTY, DIFFICULTY_NORMAL, SCENE_TITLE_MENU,
         SOUND_CONFIRM},
        {"config opens config", 3, MENU_MAIN, 3, KEY_Z, MENU_CONFIG, 0, SCENE_TITLE_MENU, SOUND_CONFIRM},
        {"quit ends", 4, MENU_MAIN, 4, KEY_Z, MENU_MAIN, 4, SCENE_QUIT, SOUND_CONFIRM},
        {"main has no cancel", 0, MENU_MAIN, 2, KEY_X, MENU_MAIN, 2, SCENE_TITLE_MENU, NO_SOUND},
        {"difficulty two rows wrap", 0, MENU_DIFFICULTY, 1, ARROW_DOWN, MENU_DIFFICULTY, 0, SCENE_TITLE_MENU,
         SOUND_CURSOR},
        {"difficulty to weapons", 0, MENU_DIFFICULTY, 0, KEY_Z, MENU_WEAPON_SELECT, 0, SCENE_TITLE_MENU, SOUND_CONFIRM},
        {"difficulty to practice", 2, MENU_DIFFICULTY, 0, KEY_Z, MENU_PRACTICE, 0, SCENE_TITLE_MENU, SOUND_CONFIRM},
        {"difficulty to replay list", 1, MENU_DIFFICULTY, 0, KEY_Z, MENU_REPLAY_LIST, 0, SCENE_TITLE_MENU,
         SOUND_CONFIRM},
        {"difficulty cancel", 0, MENU_DIFFICULTY, 1, KEY_X, MENU_MAIN, 0, SCENE_TITLE_MENU, SOUND_CANCEL},
        {"replay list cancel", 1, MENU_REPLAY_LIST, 0, KEY_X, MENU_DIFFICULTY, DIFFICULTY_NORMAL, SCENE_TITLE_MENU,
         SOUND_CANCEL},
        {"empty replay list confirm", 1, MENU_REPLAY_LIST, 0, KEY_Z, MENU_MAIN, 1, SCENE_TITLE_MENU, SOUND_CONFIRM},
        {"practice rows", 2, MENU_PRACTICE, 1, ARROW_DOWN, MENU_PRACTICE, 0, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"practice confirm", 2, MENU_PRACTICE, 1, KEY_Z, MENU_WEAPON_SELECT, 0, SCENE_TITLE_MENU, SOUND_CONFIRM},
        {"practice cancel", 2, MENU_PRACTICE, 0, KEY_X, MENU_DIFFICULTY, DIFFICULTY_NORMAL, SCENE_TITLE_MENU,
         SOUND_CANCEL},
        {"config up wraps", 3, MENU_CONFIG, 0, ARROW_UP, MENU_CONFIG, 4, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"config pad page, silent", 3, MENU_CONFIG, 0, KEY_Z, MENU_PAD_CONFIG, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"config key page, silent", 3, MENU_CONFIG, 1, KEY_Z, MENU_KEY_CONFIG, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"config control check", 3, MENU_CONFIG, 2, KEY_Z, MENU_WEAPON_SELECT, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"config sound page", 3, MENU_CONFIG, 3, KEY_Z, MENU_SOUND, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"config return", 3, MENU_CONFIG, 4, KEY_Z, MENU_MAIN, 3, SCENE_TITLE_MENU, NO_SOUND},
        {"config cancel", 3, MENU_CONFIG, 2, KEY_X, MENU_MAIN, 3, SCENE_TITLE_MENU, SOUND_CANCEL},
        {"weapons confirm", 0, MENU_WEAPON_SELECT, 1, KEY_Z, MENU_WEAPON_CONFIRMED, 0, SCENE_TITLE_MENU, SOUND_CONFIRM},
        {"weapons rows", 0, MENU_WEAPON_SELECT, 1, ARROW_DOWN, MENU_WEAPON_SELECT, 0, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"weapons back to difficulty", 0, MENU_WEAPON_SELECT, 0, KEY_X, MENU_DIFFICULTY, DIFFICULTY_NORMAL,
         SCENE_TITLE_MENU, NO_SOUND},
        {"weapons back to practice", 2, MENU_WEAPON_SELECT, 0, KEY_X, MENU_PRACTICE, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"weapons back to config", 3, MENU_WEAPON_SELECT, 0, KEY_X, MENU_CONFIG, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"confirmed can be cancelled", 0, MENU_WEAPON_CONFIRMED, 0, KEY_X, MENU_DIFFICULTY, DIFFICULTY_NORMAL,
         SCENE_TITLE_MENU, NO_SOUND},
        {"pad rows wrap", 3, MENU_PAD_CONFIG, 6, ARROW_DOWN, MENU_PAD_CONFIG, 0, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"pad has no cancel", 3, MENU_PAD_CONFIG, 1, KEY_X, MENU_PAD_CONFIG, 1, SCENE_TITLE_MENU, NO_SOUND},
        {"pad return on any key", 3, MENU_PAD_CONFIG, 6, KEY_A, MENU_CONFIG, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"key rows wrap", 3, MENU_KEY_CONFIG, 0, ARROW_UP, MENU_KEY_CONFIG, 12, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"key return on any key", 3, MENU_KEY_CONFIG, 12, KEY_B, MENU_CONFIG, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"key return ignores arrows", 3, MENU_KEY_CONFIG, 12, ARROW_LEFT, MENU_KEY_CONFIG, 12, SCENE_TITLE_MENU,
         NO_SOUND},
        {"sound rows, silent", 3, MENU_SOUND, 0, ARROW_DOWN, MENU_SOUND, 1, SCENE_TITLE_MENU, SOUND_CURSOR},
        {"sound return", 3, MENU_SOUND, 2, KEY_Z, MENU_CONFIG, 0, SCENE_TITLE_MENU, NO_SOUND},
        {"sound has no cancel", 3, MENU_SOUND, 1, KEY_X, MENU_SOUND, 1, SCENE_TITLE_MENU, NO_SOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once before the first case and runs TearDown once
        // more after the last, so both have to work when called twice in a row; inside_.leave()
        // must report success even when the folder has already been left.
        SetUp();
        menu_cursors[MENU_MAIN] = c.mode;
        menu_state = c.page;
        // Written after the mode, so on the main page, where both are the same cursor, this value
        // wins. "main has no cancel" has mode 0 and cursor 2, and starts on row 2.
        menu_cursors[c.page] = c.cursor;
        tap(c.key);
        EXPECT_EQ(menu_state, c.want_page);
        // Read through the new menu_state, so it is the cursor of the page the key led to.
        // Cancelling from config, for example, checks that the main cursor still stands on row 3.
        EXPECT_EQ(menu_cursors[menu_state], c.want_cursor);
        EXPECT_EQ(scene, c.want_scene);
        EXPECT_EQ(menu_sound(), c.want_sound);
        TearDown();
    }
}

// Normal at stage 2 leaves two rows and at stage 3 opens hard; hard at stage 3 then opens insane.
// Easy at stage 7 opens nothing. Replay mode shows four rows with no progress at all, and practice
// follows the same progress rule as a new game.
TEST_F(TitleMenuPages, HardAndInsaneOpenAtStageThreeOfTheLevelBelowAndAlwaysForReplays) {
    struct Case {
        int16_t mode;
        int16_t easy, normal, hard;
        int rows;
    } cases[] = {
        {MODE_START, 7, 1, 1, 2}, {MODE_START, 1, 2, 1, 2},    {MODE_START, 1, 3, 1, 3},
        {MODE_START, 1, 3, 3, 4}, {MODE_PRACTICE, 1, 7, 2, 3}, {MODE_REPLAY, 1, 1, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " progress " << c.easy << c.normal << c.hard);
        SetUp();
        stage_progress[0] = c.easy;
        stage_progress[1] = c.normal;
        stage_progress[2] = c.hard;
        menu_cursors[MENU_MAIN] = c.mode;
        menu_state = MENU_DIFFICULTY;
        press(ARROW_UP);  // from row 0 the cursor wraps to the last open row
        EXPECT_EQ(menu_cursors[MENU_DIFFICULTY], c.rows - 1);
        // The row count and the predicate are checked together, so that the cursor's wrap and
        // is_difficulty_row_open cannot drift apart.
        EXPECT_EQ(is_difficulty_row_open(DIFFICULTY_HARD), c.rows >= 3);
        EXPECT_EQ(is_difficulty_row_open(DIFFICULTY_INSANE), c.rows >= 4);
        TearDown();
    }
}

// The difficulty page opens with its cursor on the current difficulty. Insane is closed at
// progress 1, so the cursor has to move to row 0, and the second confirm then stores easy in place
// of the closed level.
TEST_F(TitleMenuPages, ALockedDifficultyUnderTheCursorFallsBackToEasy) {
    difficulty = DIFFICULTY_INSANE;  // left there by a replay of an insane run
    menu_cursors[MENU_MAIN] = MODE_START;
    press(KEY_Z);
    ASSERT_EQ(menu_state, MENU_DIFFICULTY);
    EXPECT_EQ(menu_cursors[MENU_DIFFICULTY], 0);
    press(KEY_Z);
    EXPECT_EQ(difficulty, DIFFICULTY_EASY);
}

TEST_F(TitleMenuPages, PracticeStageWrapsWithinTheFurthestStageAndPowerWithinFive) {
    stage_progress[DIFFICULTY_NORMAL] = 3;
    menu_cursors[MENU_MAIN] = MODE_PRACTICE;
    menu_state = MENU_PRACTICE;
    // Nothing is pressed in the next frame: merely showing the page has to bring 6 down to the
    // furthest stage, 3.
    practice_stage = 6;  // above what this difficulty has reached
    frame();
    EXPECT_EQ(practice_stage, 3);
    const struct {
        int key;
        int16_t want;
    } stage_steps[] = {{ARROW_RIGHT, 1}, {ARROW_LEFT, 3}, {ARROW_LEFT, 2}, {ARROW_RIGHT, 3}};
    for (const auto& step : stage_steps) {
        tap(step.key);
        EXPECT_EQ(practice_stage, step.want);
        EXPECT_EQ(menu_sound(), SOUND_CURSOR);
        frame();
    }
    press(ARROW_DOWN);
    const struct {
        int key;
        int16_t want;
    } power_steps[] = {{ARROW_LEFT, 5}, {ARROW_RIGHT, 1}, {ARROW_RIGHT, 2}};
    for (const auto& step : power_steps) {
        press(step.key);
        EXPECT_EQ(practice_power, step.want);
    }
    EXPECT_EQ(practice_stage, 3);
}

// Weapon numbers run from 0 to 2. Left from main weapon 0 gives 2, and right from special weapon 2
// gives 0. Each step may change only the weapon on the cursor's row.
TEST_F(TitleMenuPages, WeaponsWrapOnTheCursorsRowAndTheChoiceIsSaved) {
    menu_state = MENU_WEAPON_SELECT;
    player.main_weapon = 0;
    player.special_weapon = 2;
    tap(ARROW_LEFT);
    EXPECT_EQ(player.main_weapon, 2);
    EXPECT_EQ(menu_sound(), SOUND_CURSOR);
    frame();
    press(ARROW_DOWN);
    press(ARROW_RIGHT);
    EXPECT_EQ(player.special_weapon, 0);
    EXPECT_EQ(player.main_weapon, 2);
    press(KEY_Z);
    EXPECT_EQ(menu_state, MENU_WEAPON_CONFIRMED);
    // The saved pair is written by the confirm. SetUp put 1 in both, so the 2 and the 0 here can
    // only come from the choice just made.
    EXPECT_EQ(player.saved_main_weapon, 2);
    EXPECT_EQ(player.saved_special_weapon, 0);
    press(ARROW_LEFT);  // the choice is fixed once confirmed
    EXPECT_EQ(player.special_weapon, 0);
}

// The steps are 0, 25, 50, 75 and 100: one more from 100 goes to 0, and one less from 0 goes to
// 100.
TEST_F(TitleMenuPages, VolumesStepByAQuarterAndWrapWithoutSounds) {
    menu_state = MENU_SOUND;
    const struct {
        int row;
        int16_t start;
        int key;
        int16_t want;
    } cases[] = {{0, 50, ARROW_RIGHT, 75}, {0, 100, ARROW_RIGHT, 0}, {0, 0, ARROW_LEFT, 100},
                 {1, 25, ARROW_LEFT, 0},   {1, 100, ARROW_RIGHT, 0}, {1, 0, ARROW_LEFT, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.start);
        menu_cursors[MENU_SOUND] = int16_t(c.row);
        // Both volumes go back to 50 for each case, so the check on the other row's volume notices
        // a step that touched the wrong one.
        se_volume = 50;
        music_volume = 50;
        (c.row == 0 ? se_volume : music_volume) = c.start;
        tap(c.key);
        EXPECT_EQ(c.row == 0 ? se_volume : music_volume, c.want);
        EXPECT_EQ(c.row == 0 ? music_volume : se_volume, 50);
        EXPECT_EQ(menu_sound(), NO_SOUND);
        frame();
    }
}

// ---- pad and key pages -------------------------------------------------------------

using TitleMenuBindings = MenuFixture;

// A button belongs to one row at a time. Fire starts on bit 4 and special on bit 7; pressing bit 7
// on the fire row gives fire 7 and special 4, and jump keeps 5. Without the swap one button would
// drive two actions.
TEST_F(TitleMenuBindings, AnAssignedButtonSwapsWithTheRowThatHadIt) {
    menu_state = MENU_PAD_CONFIG;
    menu_cursors[MENU_PAD_CONFIG] = 0;                // main weapon, bit 4
    platform_test_set_joypad(1 << PAD_BUTTON_4_BIT);  // bit 7: the special weapon's
    frame();
    EXPECT_EQ(pad_bindings[BIND_FIRE], PAD_BUTTON_4_BIT);
    EXPECT_EQ(pad_bindings[BIND_SPECIAL], PAD_FIRE_BIT);
    EXPECT_EQ(pad_bindings[BIND_JUMP], 5);
    // A frame with no button down separates the two presses, so the next one counts as new.
    platform_test_set_joypad(0);
    frame();
    menu_cursors[MENU_PAD_CONFIG] = 4;                             // screenshot, bit 8
    // Bits 11 and 9 go down together and 9 is taken, although the mask names 11 first.
    platform_test_set_joypad((1 << PAD_BUTTON_8_BIT) | (1 << 9));  // the lowest button counts
    frame();
    EXPECT_EQ(pad_bindings[BIND_SCREENSHOT], 9);
    platform_test_set_joypad(0);
    menu_cursors[MENU_PAD_CONFIG] = 5;  // default
    // A key works on the pad page's default row too, not just a joypad button, and any assignable
    // key will do.
    press(KEY_A);
    EXPECT_EQ(pad_bindings[BIND_FIRE], 4);
    EXPECT_EQ(pad_bindings[BIND_SPECIAL], 7);
    EXPECT_EQ(pad_bindings[BIND_SCREENSHOT], 8);
}

// Both tables hold a changed binding when each default row is used, so a reset that reached into
// the other table would show. The jump button is set to 10 again before the key page, because the
// pad default has just put it back to 5.
TEST_F(TitleMenuBindings, PadDefaultLeavesTheKeysAndKeyDefaultLeavesTheButtons) {
    key_bindings[BIND_FIRE] = KEY_A;
    pad_bindings[BIND_JUMP] = 10;
    menu_state = MENU_PAD_CONFIG;
    menu_cursors[MENU_PAD_CONFIG] = 5;
    press(KEY_B);
    EXPECT_EQ(pad_bindings[BIND_JUMP], 5);
    EXPECT_EQ(key_bindings[BIND_FIRE], KEY_A);
    pad_bindings[BIND_JUMP] = 10;
    menu_state = MENU_KEY_CONFIG;
    menu_cursors[MENU_KEY_CONFIG] = KEY_ROW_DEFAULT;
    press(KEY_B);
    EXPECT_EQ(key_bindings[BIND_FIRE], KEY_Z);
    EXPECT_EQ(pad_bindings[BIND_JUMP], 10);
}

// The key that opens the page would otherwise be assigned to the first row at once.
// last_config_key remembers it, and while it stays down it is ignored. After a release, the new
// press gives left the Z key and hands fire the left row's old numeric pad 4.
TEST_F(TitleMenuBindings, AKeyHeldOnEntryIsAssignedOnlyWhenPressedAgainAndSwaps) {
    menu_cursors[MENU_MAIN] = MODE_CONTROL_CHECK;
    menu_state = MENU_CONFIG;
    menu_cursors[MENU_CONFIG] = 1;  // key config
    platform_test_set_key(KEY_Z, true);
    frame();
    ASSERT_EQ(menu_state, MENU_KEY_CONFIG);
    EXPECT_EQ(last_config_key, KEY_Z);
    frames(3);  // still held: the left key stays
    EXPECT_EQ(key_bindings[BIND_LEFT], KEY_NUMPAD4);
    platform_test_set_key(KEY_Z, false);
    // This frame sees no key down, which is what lets the following tap count as a new press.
    frame();
    tap(KEY_Z);
    EXPECT_EQ(key_bindings[BIND_LEFT], KEY_Z);
    EXPECT_EQ(key_bindings[BIND_FIRE], KEY_NUMPAD4);
    EXPECT_EQ(menu_cursors[MENU_KEY_CONFIG], KEY_ROW_LEFT);
}

// The page has to take nearly any key as a binding, so the bound direction keys cannot also steer
// it. The fixed arrow keys do that, and they cannot be assigned in turn.
TEST_F(TitleMenuBindings, OnlyTheArrowKeysMoveTheKeyPageCursor) {
    menu_state = MENU_KEY_CONFIG;
    press(ARROW_DOWN);
    press(ARROW_DOWN);
    press(ARROW_DOWN);
    ASSERT_EQ(menu_cursors[MENU_KEY_CONFIG], KEY_ROW_DOWN);
    // The row already holds this key, so assigning it changes nothing; the check is that the
    // cursor did not move down.
    press(KEY_NUMPAD2);  // the bound down key: assigned to the row, the cursor stays
    EXPECT_EQ(menu_cursors[MENU_KEY_CONFIG], KEY_ROW_DOWN);
    EXPECT_EQ(key_bindings[BIND_DOWN], KEY_NUMPAD2);
    press(ARROW_DOWN);
    EXPECT_EQ(menu_cursors[MENU_KEY_CONFIG], KEY_ROW_FIRE);
    // Numeric pad 2 moves from the down row to the fire row, and Z goes the other way.
    press(KEY_NUMPAD2);  // the down row gets the fire row's old key
    EXPECT_EQ(key_bindings[BIND_FIRE], KEY_NUMPAD2);
    EXPECT_EQ(key_bindings[BIND_DOWN], KEY_Z);
    press(KEY_F1);  // keys that cannot be assigned do nothing
    press(KEY_ESCAPE_CODE);
    EXPECT_EQ(key_bindings[BIND_FIRE], KEY_NUMPAD2);
    menu_cursors[MENU_KEY_CONFIG] = KEY_ROW_RETURN;
    platform_test_set_joypad(1 << 6);  // any joypad button also leaves
    frame();
    platform_test_set_joypad(0);
    EXPECT_EQ(menu_state, MENU_CONFIG);
}

// The function returns a single code even with several keys down, so the order in which it tests
// them decides. It reads the injected keys directly, and no frame has to run between the cases.
TEST_F(TitleMenuBindings, PressedKeyCodeFollowsItsOrder) {
    EXPECT_EQ(get_pressed_key_code(), 0);
    // A result of 0 means that no assignable key is down. In the first case five keys are down,
    // and still none of them counts.
    const struct {
        std::vector<int> down;
        int want;
    } cases[] = {
        {{ARROW_LEFT, KEY_F1, KEY_ESCAPE_CODE, 56, 184}, 0},  // arrows, function keys, Escape, Alt
        {{KEY_Z}, KEY_Z},
        {{KEY_Z, 14}, 14},     // BACK comes first
        {{2, 11}, 11},         // the digit 0 is tested before 1
        {{KEY_A, 181}, 181},   // the numeric pad's divide before the letters
        {{KEY_A, 48}, KEY_A},  // A before B
        {{KEY_NUMPAD2, KEY_NUMPAD4}, KEY_NUMPAD2},
    };
    for (const auto& c : cases) {
        // Without this the keys of the previous case would stay down and could win over the new
        // ones.
        platform_test_clear_keys();
        for (int key : c.down) platform_test_set_key(key, true);
        EXPECT_EQ(get_pressed_key_code(), c.want) << "first key " << c.down[0];
    }
}

// The main cursor stands on the config row, as it does when the page is reached from the menu.
// Cancel leaves the changed values in memory but writes no file; the return row is what saves
// them.
TEST_F(TitleMenuBindings, ReturnOnTheConfigPageWritesTheSettingsAndCancelDoesNot) {
    menu_cursors[MENU_MAIN] = MODE_CONTROL_CHECK;
    menu_state = MENU_CONFIG;
    key_bindings[BIND_PAUSE] = KEY_A;
    se_volume = 75;
    press(KEY_X);
    EXPECT_EQ(menu_state, MENU_MAIN);
    // The folder is new for each test, so the file can exist only if cancelling wrote it.
    EXPECT_FALSE(fs::exists("Option/confKey10.dat"));
    menu_state = MENU_CONFIG;
    menu_cursors[MENU_CONFIG] = 4;
    press(KEY_Z);
    EXPECT_EQ(menu_state, MENU_MAIN);
    // Both values are overwritten before reading, so a match afterwards proves that they came from
    // the files.
    key_bindings[BIND_PAUSE] = 0;
    se_volume = 0;
    read_settings();  // what a restart reads back
    EXPECT_EQ(key_bindings[BIND_PAUSE], KEY_A);
    EXPECT_EQ(se_volume, 75);
}

// ---- game starts -------------------------------------------------------------------

using TitleMenuStart = MenuFixture;

// The frame of the tap shows the confirmed page, the next 16 keep the menu, and the 17th starts
// the game. The start has to replace the old power, armour and replay position, so the test fills
// them with other values first.
TEST_F(TitleMenuStart, ANewGameStartsSeventeenFramesAfterTheWeaponsAreConfirmed) {
    menu_cursors[MENU_MAIN] = MODE_START;
    menu_state = MENU_WEAPON_SELECT;
    player.main_weapon = 2;
    player.special_weapon = 0;
    player.power = 40;
    player.hit_points = 12;
    replay_frame = 777;
    tap(KEY_Z);
    ASSERT_EQ(menu_state, MENU_WEAPON_CONFIRMED);
    frames(16);
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    frame();
    EXPECT_EQ(scene, SCENE_BRIEFING_LOAD);
    EXPECT_EQ(stage_number, 1);
    // The header stores each weapon as a bit, 1 shifted left by its number: main weapon 2 gives
    // 0x04 and special weapon 0 gives 0x01. Loading a replay turns the same bytes back into weapon
    // numbers.
    EXPECT_EQ(replay_inputs[0], 0x04);
    EXPECT_EQ(replay_inputs[1], 0x01);
    // The inputs of the run are stored behind the two weapon bytes, so the position starts after
    // the header and not at 0.
    EXPECT_EQ(replay_frame, REPLAY_HEADER_BYTES);
    EXPECT_EQ(player.power, 0);
    EXPECT_EQ(player.hit_points, 100);
    EXPECT_EQ(get_game_mode(), MODE_START);
}

// Practice power turns into player power in steps of 25 from 0: level 4 gives 75 and level 5 gives
// 100. The control check ignores both practice values and takes its own stage at power 0.
TEST_F(TitleMenuStart, EachModeSetsItsStageSceneAndPower) {
    const struct {
        const char* name;
        int16_t mode;
        int16_t practice_stage, practice_power;
        int32_t want_scene;
        int16_t want_stage, want_power;
    } cases[] = {
        {"practice", MODE_PRACTICE, 3, 4, SCENE_STAGE_LOAD, 3, 75},
        {"practice at full power", MODE_PRACTICE, 1, 5, SCENE_STAGE_LOAD, 1, 100},
        {"control check", MODE_CONTROL_CHECK, 3, 4, SCENE_STAGE_LOAD, CONTROL_CHECK_STAGE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        menu_cursors[MENU_MAIN] = c.mode;
        practice_stage = c.practice_stage;
        practice_power = c.practice_power;
        // Marker values that no weapon bit would produce, so a write to the header in these modes
        // would be noticed.
        replay_inputs[0] = 0x55;
        replay_inputs[1] = 0x66;
        player.hit_points = 1;
        // Called directly, without the confirmed page and its wait, so the case checks the start
        // alone.
        start_game_from_menu();
        EXPECT_EQ(scene, c.want_scene);
        EXPECT_EQ(stage_number, c.want_stage);
        EXPECT_EQ(player.power, c.want_power);
        EXPECT_EQ(player.hit_points, 100);
        EXPECT_EQ(replay_frame, REPLAY_HEADER_BYTES);
        EXPECT_EQ(replay_inputs[0], 0x55);  // only a new game writes the weapon bytes
        EXPECT_EQ(replay_inputs[1], 0x66);
        EXPECT_EQ(player.main_weapon, 1);
        TearDown();
    }
}

// The header byte 0x02 stands for main weapon 1 and 0x04 for special weapon 2. The marks in byte 2
// and in the last byte show that the inputs are loaded through to the end of the file.
TEST_F(TitleMenuStart, AChosenReplayLoadsItsBytesAndWeaponsOnceTheNamesHaveSlidIn) {
    std::vector<uint8_t> bytes(REPLAY_SIZE, 0);
    bytes[0] = 0x02;
    bytes[1] = 0x04;
    bytes[2] = 0x11;
    bytes[REPLAY_SIZE - 1] = 0x99;
    write_bytes("replay/hard/hard_000004321.rpy", bytes);
    // Written second but listed first: the list follows the file names and not the order of
    // creation. Its contents differ as well, so choosing the wrong entry would change the weapons.
    write_bytes("replay/hard/hard_000000007.rpy", std::vector<uint8_t>(10, 0x01));
    menu_cursors[MENU_MAIN] = MODE_REPLAY;
    menu_state = MENU_DIFFICULTY;
    menu_cursors[MENU_DIFFICULTY] = DIFFICULTY_HARD;
    press(KEY_Z);
    ASSERT_EQ(menu_state, MENU_REPLAY_LIST);
    EXPECT_EQ(difficulty, DIFFICULTY_HARD);
    ASSERT_EQ(replay_count, 2);
    press(ARROW_DOWN);  // the second name: hard_000004321.rpy
    EXPECT_EQ(menu_cursors[MENU_REPLAY_LIST], 1);
    // The cursor may already move during the slide, but a confirm is ignored and stays silent
    // until the names have stopped.
    tap(KEY_Z);  // the names are still sliding in
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    EXPECT_EQ(menu_sound(), NO_SOUND);
    // Longer than the slide lasts, so the next confirm is accepted.
    frames(40);
    EXPECT_EQ(replay_list_slide, 0);
    tap(KEY_Z);
    EXPECT_EQ(menu_sound(), SOUND_CONFIRM);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(get_game_mode(), MODE_REPLAY);
    EXPECT_EQ(stage_number, 1);
    EXPECT_EQ(player.main_weapon, 1);
    EXPECT_EQ(player.special_weapon, 2);
    EXPECT_EQ(replay_inputs[2], 0x11);
    EXPECT_EQ(replay_inputs[REPLAY_SIZE - 1], 0x99);
    EXPECT_EQ(replay_frame, REPLAY_HEADER_BYTES);
    EXPECT_EQ(replay_list.head, nullptr);  // the game start empties the list
}

// A replay shorter than its header still plays on fill bytes, as the game
// always has, and the player is told why on standard error; one that holds
// its header plays without a word.
TEST_F(TitleMenuStart, AChosenReplayShorterThanItsHeaderPlaysOnFillBytesAndSaysSo) {
    // The lengths sit on both sides of the 2-byte header: with 0 both weapon bytes are fill, with
    // 1 only the second is, and with 2 the header is whole and nothing is printed, although the
    // inputs after it are still fill.
    const struct {
        size_t bytes;
        bool said;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        write_bytes("replay/hard/hard_000000001.rpy", std::vector<uint8_t>(c.bytes, 0x01));
        menu_cursors[MENU_MAIN] = MODE_REPLAY;
        menu_state = MENU_DIFFICULTY;
        menu_cursors[MENU_DIFFICULTY] = DIFFICULTY_HARD;
        press(KEY_Z);
        ASSERT_EQ(replay_count, 1);
        frames(40);
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this one frame alone, so messages from listing the
        // files or from the slide do not end up in the text.
        tap(KEY_Z);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(scene, SCENE_STAGE_LOAD);
        EXPECT_EQ(replay_inputs[0], c.bytes > 0 ? 0x01 : REPLAY_FILL_BYTE);
        EXPECT_EQ(replay_inputs[1], c.bytes > 1 ? 0x01 : REPLAY_FILL_BYTE);
        EXPECT_EQ(replay_inputs[2], REPLAY_FILL_BYTE);
        const std::string warning = "The replay replay/hard/hard_000000001.rpy holds " + std::to_string(c.bytes) +
                                    " bytes, shorter than its 2-byte header; it plays on fill bytes\n";
        EXPECT_EQ(said.find(warning) != std::string::npos, c.said) << said;
        // The shorter search also catches a differently worded replay message, which the exact
        // text above would miss in the case that must stay silent.
        EXPECT_EQ(said.find("The replay") != std::string::npos, c.said) << said;
        // The order is turned round compared with the other loops: the framework's own SetUp
        // served the first case, and its TearDown will close the state made here after the last.
        TearDown();
        SetUp();
    }
}

// With 40 names and 29 visible rows, wrapping up to entry 39 needs the top at 39 - 29 + 1 = 11.
// Wrapping down shows entry 0 with the top at 0 again. After 29 steps down the cursor is one past
// the first view, so the top moves by just one.
TEST_F(TitleMenuStart, TheReplayCursorWrapsAndKeepsItselfInView) {
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "replay/normal/r%02d.rpy", i);
        write_bytes(name, {0x01, 0x01});
    }
    menu_cursors[MENU_MAIN] = MODE_REPLAY;
    menu_state = MENU_DIFFICULTY;
    menu_cursors[MENU_DIFFICULTY] = DIFFICULTY_NORMAL;
    press(KEY_Z);
    ASSERT_EQ(replay_count, 40);
    EXPECT_EQ(replay_list_rows, 29);
    press(ARROW_UP);
    EXPECT_EQ(menu_cursors[MENU_REPLAY_LIST], 39);
    EXPECT_EQ(replay_list_top, 11);
    press(ARROW_DOWN);
    EXPECT_EQ(menu_cursors[MENU_REPLAY_LIST], 0);
    EXPECT_EQ(replay_list_top, 0);
    for (int i = 0; i < 29; ++i) press(ARROW_DOWN);
    EXPECT_EQ(menu_cursors[MENU_REPLAY_LIST], 29);
    EXPECT_EQ(replay_list_top, 1);
    // Up and down in the same frame: one step each way, the cursor stays.
    platform_test_set_key(ARROW_UP, true);
    platform_test_set_key(ARROW_DOWN, true);
    frame();
    platform_test_set_key(ARROW_UP, false);
    platform_test_set_key(ARROW_DOWN, false);
    EXPECT_EQ(menu_cursors[MENU_REPLAY_LIST], 29);
    EXPECT_EQ(replay_list_top, 1);
    // The two steps cancel out in the cursor and in the view, but the sound is still requested.
    EXPECT_EQ(menu_sound(), SOUND_CURSOR);
}

// The frames before the check are 600, 2 for the press and 598 more. They see the counts 0 to
// 1199, so the menu is still shown, and the next frame sees 1200 and starts the demonstration.
TEST_F(TitleMenuStart, TheDemonstrationStartsOnFrame1200OfTheMainPage) {
    std::vector<uint8_t> sample(64, 0x20);
    sample[0] = 0x04;
    sample[1] = 0x01;
    write_bytes("data/mihon2.rpy", sample);
    difficulty = DIFFICULTY_HARD;
    scene_frame = 0;  // as the title intro leaves it: the first menu frame sees 0
    frames(600);
    press(ARROW_DOWN);  // moving the cursor does not hold it back
    frames(1200 - 602);
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    EXPECT_EQ(demo_replay_playing, 0);
    frame();
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(demo_replay_playing, 1);
    EXPECT_EQ(get_game_mode(), MODE_REPLAY);
    EXPECT_EQ(stage_number, 1);
    EXPECT_EQ(player.main_weapon, 2);
    EXPECT_EQ(player.special_weapon, 0);
    // The sample is 64 bytes long: index 63 is its last byte, and from 64 on the buffer holds the
    // fill byte and nothing from an earlier recording.
    EXPECT_EQ(replay_inputs[63], 0x20);
    EXPECT_EQ(replay_inputs[64], REPLAY_FILL_BYTE);
    // The demonstration must not change the player's chosen difficulty.
    EXPECT_EQ(difficulty, DIFFICULTY_HARD);
}

// The demonstration must not start on another page, and time spent there must not count. The
// cancelling frame leaves the count at 1 and the release frame at 2; 1198 more bring it to 1200,
// and the frame after that starts the demonstration.
TEST_F(TitleMenuStart, LeavingTheMainPageRestartsTheDemonstrationCountOnReturn) {
    scene_frame = 0;
    frames(1000);
    menu_cursors[MENU_MAIN] = MAIN_ROW_CONFIG;
    press(KEY_Z);  // to the configuration page
    frames(300);   // past frame 1200 while away
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    press(KEY_X);  // back: the count starts again (the release frame is its first)
    EXPECT_EQ(menu_state, MENU_MAIN);
    frames(1200 - 2);
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    frame();
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(demo_replay_playing, 1);
}

// Off the main page, a frame that sees 1024 starts again from 0 and the usual step makes it 1. On
// the main page the count must run on past 1024, or it would never reach the 1200 of the
// demonstration.
TEST_F(TitleMenuStart, OffTheMainPageTheFrameCountWrapsAt1024) {
    menu_state = MENU_CONFIG;
    scene_frame = 1023;
    frame();
    EXPECT_EQ(scene_frame, 1024);
    frame();
    EXPECT_EQ(scene_frame, 1);
    menu_state = MENU_MAIN;
    scene_frame = 1100;
    frame();
    EXPECT_EQ(scene_frame, 1101);
}

}  // namespace

namespace {

// ---- the drawing ---------------------------------------------------------------------

using MenuScreens = MenuFixture;

// Drops the top byte, so that the comparisons look at red, green and blue alone.
uint32_t pixel(int x, int y) { return platform_test_read_pixel(x, y) & 0xffffff; }

// The flash is drawn with its present value and lowered by 4 afterwards: 255 leaves 251. From 3 it
// stops at 0 instead of going to -1, and at 0 the corner stays black.
TEST_F(MenuScreens, TheFlashCoversThePageAndFadesByFour) {
    menu_state = MENU_CONFIG;  // no pictures are loaded: only the flash shows in the corner
    const struct {
        int16_t flash;
        uint32_t corner;
        int16_t after;
    } cases[] = {{255, 0xc4c4c4, 251}, {3, 0x020202, 0}, {0, 0x000000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flash);
        gfx_clear_screen();
        screen_flash = c.flash;
        draw_title_menu();
        EXPECT_EQ(pixel(639, 479), c.corner);
        EXPECT_EQ(screen_flash, c.after);
    }
    // The flash is shared with the play scene, which fades it by itself; a fade here as well would
    // make it run out too soon.
    scene = SCENE_PLAY;  // outside the title menu nothing is drawn or faded
    gfx_clear_screen();
    screen_flash = 255;
    draw_title_menu();
    EXPECT_EQ(screen_flash, 255);
    EXPECT_EQ(pixel(639, 479), 0u);
}

// The first mask shows that red and blue are zero. Green may be 2 off 48, which leaves room for
// rounding in the blend. The two outer pixels pin the right and the lower edge of the box.
TEST_F(MenuScreens, TheWeaponPagesShadeTheirDescriptionBoxGreen) {
    menu_state = MENU_WEAPON_SELECT;
    gfx_clear_screen();
    draw_title_menu();
    const uint32_t inside = pixel(620, 468);
    EXPECT_EQ(inside & 0xff00ff, 0u);
    EXPECT_NEAR(int((inside >> 8) & 0xff), 48, 2);
    EXPECT_EQ(pixel(627, 468), 0u);  // the box ends at x 626
    EXPECT_EQ(pixel(620, 471), 0u);
}

// 1260 divided by 40 is 31.5, so the 32nd frame has only 20 left to go and must stop at 0. One
// more draw checks that it stays there. The limit of 100 ends the loop if the slide never
// finishes.
TEST_F(MenuScreens, TheReplayNamesSlideInByFortyAFrame) {
    menu_state = MENU_REPLAY_LIST;
    replay_list_slide = 1260;
    int frames_drawn = 0;
    while (replay_list_slide > 0 && frames_drawn < 100) {
        draw_title_menu();
        ++frames_drawn;
    }
    EXPECT_EQ(frames_drawn, 32);
    draw_title_menu();
    EXPECT_EQ(replay_list_slide, 0);
}

// The samples sit on both sides of gaps in the table, such as 211 and 212, and outside it: a
// negative code and 1000 must give null and not read past the table.
TEST_F(MenuScreens, KeyNamesCoverTheNamedCodesOnly) {
    const struct {
        int code;
        const char* name;  // null: no name
    } cases[] = {
        {0, nullptr},   {1, "ESCAPE"}, {2, "1"},        {11, "0"},      {13, nullptr}, {16, "Q"},
        {28, "RETURN"}, {40, nullptr}, {41, nullptr},   {44, "Z"},      {69, nullptr}, {75, "NUMPAD4"},
        {84, nullptr},  {87, "F11"},   {89, nullptr},   {124, nullptr}, {125, "YEN"},  {156, "NUMPADENTER"},
        {200, "UP"},    {203, "LEFT"}, {211, "DELETE"}, {212, nullptr}, {-5, nullptr}, {1000, nullptr},
    };
    for (const auto& c : cases) {
        const char* name = key_name(c.code);
        if (c.name) {
            EXPECT_STREQ(name, c.name) << c.code;
        } else {
            EXPECT_EQ(name, nullptr) << c.code;
        }
    }
    int named = 0;
    // The total catches a name added or lost at a code that the samples do not cover.
    for (int code = 0; code < 256; ++code) named += key_name(code) != nullptr;
    EXPECT_EQ(named, 101);
}

// The key page can bind any code that get_pressed_key_code returns, and it needs a name to show
// for it. Each code is pressed alone, so the test order plays no part. Code 0 is left out because
// it means that no key is down.
TEST_F(MenuScreens, EveryAssignableKeyHasAName) {
    int assignable = 0;
    for (int code = 1; code < 256; ++code) {
        platform_test_clear_keys();
        platform_test_set_key(code, true);
        if (get_pressed_key_code() == code) {
            ++assignable;
            EXPECT_NE(key_name(code), nullptr) << code;
        }
    }
    // Fewer than the 101 named codes: the arrows and Escape, for instance, have names but cannot
    // be assigned. The fixed count also keeps the loop from passing when no key is recognised at
    // all.
    EXPECT_EQ(assignable, 81);
}

}  // namespace
