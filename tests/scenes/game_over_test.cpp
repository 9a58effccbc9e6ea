// Game over, continue, practice end, game end and the stage-clear tally,
// driven through the loop on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "scenes/game_over.h"
#include "scenes/title_menu.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "services/save_failures.h"
#include "services/scene_assets.h"
#include "services/settings_files.h"
#include "services/sound.h"
#include "tests/support/test_support.h"
#include "world/stage_load.h"

namespace {

// Places the game directly in an end scene or the stage-clear tally by writing its globals, runs
// frames with chosen joypad input, and checks the scene, counters and files that result. The
// fixture starts a headless game inside a temporary folder, so replays and high scores are written
// there. Most tests call enter() first, then run single frames, frames_in() or tap(), and read the
// globals back. Since scene, scene_frame, player and the score tables are shared globals, loops
// over several cases have to set them again on each pass.
constexpr int FIRE_BIT = 4;
constexpr int UP_BIT = 3;  // the fixed joypad bit of up
// Above the 6000 frames after which an end screen gives up, so a wait that reaches this limit
// means the scene never changed.
constexpr int FRAME_LIMIT = 8000;

class GameOverTest : public ::testing::Test {
protected:
    // The order matters: the working folder is entered before the game starts, because the boot
    // frame makes its folders there. The fire binding, scores and progress are set after that
    // frame, so nothing it does can replace them.
    void SetUp() override {
        ASSERT_TRUE(folder_.make("game_over_"));
        ASSERT_TRUE(inside_.enter(folder_.path()));
        ASSERT_TRUE(test_support::start_headless_game_with_input(5));
        ASSERT_NO_FATAL_FAILURE(test_support::run_boot_frame());  // the boot frame makes the folders
        pad_bindings[BIND_FIRE] = FIRE_BIT;
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        for (int d = 0; d < 4; ++d) {
            high_scores[d] = 0;
            stage_progress[d] = 1;
        }
    }

    // The game stops while its folder is still the working folder; only then is the folder left.
    void TearDown() override {
        test_support::stop_headless_game();
        EXPECT_TRUE(inside_.leave());
    }

    // A run in the given mode standing in an end scene or the tally.
    void enter(int32_t end_scene, int16_t mode, int16_t continues = 3, int16_t stage = 2) {
        demo_replay_playing = 0;
        menu_cursors[0] = mode;
        difficulty = DIFFICULTY_NORMAL;
        stage_number = stage;
        continues_left = continues;
        // 1 is "NO" and 0 is "YES", so a prompt that opens on "YES" must have moved the cursor
        // itself.
        yes_no_cursor = 1;
        scene = end_scene;
        scene_frame = 0;
    }

    // Returns how many frames ran before the scene changed, or the limit if it did not change.
    int frames_in(int32_t in, int joypad = 0, int limit = FRAME_LIMIT) {
        return test_support::run_frames_while_in(in, joypad, limit);
    }

    // Takes a bit number, while platform_test_set_joypad takes a mask. A tap uses two frames,
    // which matters wherever scene_frame is checked after one.
    static void tap(int bit) { test_support::tap_joypad_bit(bit); }

    // Declared first, so that it goes after the way back out of it.
    test_support::TempFolder folder_;
    test_support::ScopedWorkingFolder inside_;
};

// ---- the tally's arithmetic -------------------------------------------------------

struct BonusCase {
    // Counted in frames, 60 to the second.
    int32_t timer;
    int armour;
    int difficulty;
    int32_t bonus;
};

// The factor is 2000 points a second on easy, 4000 on normal, 6000 on hard and 8000 on insane.
// With 3599 frames left, 59 whole seconds on normal at armour 77 give 77 * 236000 / 100 = 181720.
// Multiplying before the division by 100 keeps small armour values from dropping to zero.
TEST_F(GameOverTest, StageClearBonusIsSecondsTimesFactorTimesArmour) {
    const BonusCase cases[] = {
        {0, 100, DIFFICULTY_HARD, 0},   // no time left, no bonus
        {59, 100, DIFFICULTY_HARD, 0},  // whole seconds only
        {6000, 100, DIFFICULTY_HARD, 100 * 6000 * 100 / 100},
        {10800, 100, DIFFICULTY_INSANE, 180 * 8000},
        {600, 33, DIFFICULTY_EASY, 33 * (10 * 2000) / 100},
        {610, 1, DIFFICULTY_NORMAL, 1 * (10 * 4000) / 100},
        {3599, 77, DIFFICULTY_NORMAL, 77 * (59 * 4000) / 100},
    };
    for (const BonusCase& c : cases) {
        EXPECT_EQ(stage_clear_bonus(c.timer, c.armour, c.difficulty), c.bonus) << c.timer << " " << c.armour;
    }
}

struct RankCase {
    int difficulty, armour, power;
    int32_t timer;
    int raise;
};

// The time part is the difficulty times the seconds beyond 30, divided by 24. The parts are added
// and three fifths of the sum is kept, all in whole numbers: on normal with 180 seconds left, 150
// / 24 = 6, and 6 + 6 + 4 = 16 gives 48 / 5 = 9. Armour 61 and power 50 are the lowest values here
// that add parts of their own; 60 and 49 add none.
TEST_F(GameOverTest, StageClearRankRaiseByTimeArmourAndPower) {
    const RankCase cases[] = {
        {0, 100, 100, 10800, 0},  // easy never rises
        {1, 100, 100, 10800, 3 * ((150 / 24) + 6 + 4) / 5},
        {2, 50, 0, 10800, 0},  // the time part needs armour above 50
        {2, 51, 0, 10800, 3 * (2 * 150 / 24) / 5},
        {3, 80, 83, 1800, 3 * (27 / 2 + 9) / 5},  // 30 seconds left gives no time part
        {3, 70, 67, 1801, 3 * (3 * 0 / 24 + 9 + 6) / 5},
        {1, 61, 50, 0, 3 * (1 + 1) / 5},
        {3, 60, 49, 0, 0},
    };
    for (const RankCase& c : cases) {
        EXPECT_EQ(stage_clear_rank_raise(c.difficulty, c.armour, c.power, c.timer), c.raise)
            << c.difficulty << " " << c.armour << " " << c.power << " " << c.timer;
    }
}

// ---- the tally -------------------------------------------------------------------

TEST_F(GameOverTest, TallyAddsTheBonusRaisesTheRankAndLeadsOn) {
    struct Case {
        int16_t mode;
        int16_t stage;
        int32_t next;
        int16_t next_stage;
    };
    // A new game goes through the briefing, a replay straight to the next stage's load, and
    // practice ends after one stage. Stage 7 has no successor, so the stage number stays at 7.
    const Case cases[] = {
        {MODE_START, 2, SCENE_BRIEFING_LOAD, 3},   {MODE_REPLAY, 2, SCENE_STAGE_LOAD, 3},
        {MODE_PRACTICE, 2, SCENE_PRACTICE_END, 2}, {MODE_START, 7, SCENE_ENDING_LOAD, 7},
        {MODE_REPLAY, 7, SCENE_ENDING_LOAD, 7},    {MODE_PRACTICE, 7, SCENE_PRACTICE_END, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage);
        enter(SCENE_STAGE_CLEAR, c.mode, 3, c.stage);
        player.score = 1000;
        player.hit_points = 90;
        player.power = 100;
        stage_timer = 6000;
        difficulty_rank = 0;
        // The tally leaves in the frame that starts with scene_frame at 900; counting from 0, that
        // is 901 frames.
        EXPECT_EQ(frames_in(SCENE_STAGE_CLEAR), 901);
        EXPECT_EQ(clear_bonus, 90 * (100 * 4000) / 100);
        EXPECT_EQ(player.score, 1000 + 90 * (100 * 4000) / 100);
        // 6000 frames are 100 seconds, 70 beyond the first 30: 70 / 24 = 2, and 2 + 6 + 4 = 12
        // gives 36 / 5 = 7, below the limit of 20.
        EXPECT_EQ(difficulty_rank, std::min(3 * ((70 / 24) + 6 + 4) / 5, 20));
        EXPECT_EQ(scene, c.next);
        EXPECT_EQ(stage_number, c.next_stage);
        EXPECT_EQ(scene_frame, 0);
        EXPECT_EQ(clear_board_loaded, 0);
        // The armour rises by 20 (at most 100) only when the next stage follows.
        const bool next_stage = c.next == SCENE_BRIEFING_LOAD || c.next == SCENE_STAGE_LOAD;
        EXPECT_EQ(player.hit_points, next_stage ? 100 : 90);
    }
}

// The rank rises in the tally's first frame, once, whether the frames are drawn or not.
TEST_F(GameOverTest, TallyRaisesTheRankInItsFirstFrameWithOrWithoutDrawing) {
    const int raised = std::min(3 * ((70 / 24) + 6 + 4) / 5, 20);
    for (bool drawing : {true, false}) {
        SCOPED_TRACE(drawing ? "drawn" : "not drawn");
        enter(SCENE_STAGE_CLEAR, MODE_START);
        player.hit_points = 90;
        player.power = 100;
        stage_timer = 6000;
        difficulty_rank = 0;
        // With drawing off only the logic runs, so a raise tied to the drawing code would be
        // missed in this pass.
        set_frame_drawing(drawing);
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(scene_frame, 1);
        EXPECT_EQ(difficulty_rank, raised);
        // Cleared so that a second raise would show as a value other than 0.
        difficulty_rank = 0;
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(scene_frame, 2);
        EXPECT_EQ(difficulty_rank, 0) << "only the first frame raises it";
        set_frame_drawing(true);
    }
}

TEST_F(GameOverTest, TallyStoresTheFurthestStageOfNewGamesOnly) {
    // The new game comes last: it stores stage 4, and the other two modes expect to find the 1
    // from the set-up.
    for (int16_t mode : {MODE_REPLAY, MODE_PRACTICE, MODE_START}) {
        enter(SCENE_STAGE_CLEAR, mode, 3, 3);
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(stage_progress[DIFFICULTY_NORMAL], mode == MODE_START ? 4 : 1) << mode;
        // One frame leaves the tally loaded, so it is left and unloaded by hand before the next
        // pass.
        scene = SCENE_TITLE_MENU;
        unload_scene_assets();
    }
}

TEST_F(GameOverTest, ConfirmSkipsTheTallyToFrameEightEighty) {
    enter(SCENE_STAGE_CLEAR, MODE_START);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(1 << FIRE_BIT);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene_frame, 880);
    // Frames 880 to 900 are still to run, 21 in all.
    EXPECT_EQ(frames_in(SCENE_STAGE_CLEAR), 21);
}

// Both ways out of stage 7 reach the tally's first frame, and the tally
// leads to the ending.
TEST_F(GameOverTest, StageSevenGoesThroughTheWholeTallyToTheEnding) {
    enter(SCENE_STAGE_LOAD, MODE_START, 3, 7);
    player.hit_points = 100;
    // The stage is started directly, so the load scene, which quits the game when it cannot read a
    // map, never runs.
    start_stage(7);
    scene = SCENE_PLAY;
    // Fire is ignored for the first forty frames of stage 7, so the press comes after 41.
    for (int i = 0; i < 41; ++i) ASSERT_TRUE(run_one_frame());
    const int32_t score_before = player.score;
    stage_timer = 600;
    platform_test_set_joypad(1 << FIRE_BIT);
    ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(0);
    ASSERT_EQ(scene, SCENE_STAGE_CLEAR);
    // The tally sets itself up in the frame that starts at 0. If the play frame's own count were
    // added after the scene change, the bonus and the board would be skipped.
    EXPECT_EQ(scene_frame, 0);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(clear_board_loaded, 1);
    EXPECT_EQ(player.score, score_before + 100 * (10 * 4000) / 100);
    // One tally frame has already run, which leaves 900 of the 901.
    EXPECT_EQ(frames_in(SCENE_STAGE_CLEAR), 900);
    EXPECT_EQ(scene, SCENE_ENDING_LOAD);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_ENDING);
}

TEST_F(GameOverTest, StageSevenLeftFromItsTimelineStillStartsTheTally) {
    enter(SCENE_PLAY, MODE_REPLAY, 3, 7);
    demo_replay_playing = 1;
    player.hit_points = 100;
    start_stage(7);
    scene = SCENE_PLAY;
    ASSERT_TRUE(run_one_frame());
    // What the finale's timeline does when it reaches its end, then the same frame's count.
    scene_frame = 0;
    scene = SCENE_STAGE_CLEAR;
    // The tally now runs within the same frame that left the stage, so the count is already 1
    // afterwards and the board must have been loaded on the way.
    run_frame_scene();
    EXPECT_EQ(scene_frame, 1);
    EXPECT_EQ(clear_board_loaded, 1);
    unload_scene_assets();
}

// ---- the end scenes --------------------------------------------------------------

TEST_F(GameOverTest, GameOverOutsideNewGamesWaitsThenReturnsToTheOpening) {
    for (int16_t mode : {MODE_REPLAY, MODE_PRACTICE}) {
        for (int32_t end : {SCENE_GAME_OVER, SCENE_PRACTICE_END, SCENE_GAME_END}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " scene " << end);
            enter(end, mode);
            EXPECT_EQ(frames_in(end), 901);
            EXPECT_EQ(scene, SCENE_OPENING_LOAD);
            EXPECT_EQ(scene_frame, 0);
            scene = SCENE_TITLE_MENU;
            // Confirm answers after 120 frames, not before.
            enter(end, mode);
            // 118 frames and the two of the tap make 120. The press itself falls before frame 120,
            // so it must not answer; the next tap does.
            for (int i = 0; i < 118; ++i) ASSERT_TRUE(run_one_frame());
            tap(FIRE_BIT);
            EXPECT_EQ(scene_frame, 120);
            EXPECT_EQ(scene, end);
            tap(FIRE_BIT);
            EXPECT_EQ(scene, SCENE_OPENING_LOAD);
            scene = SCENE_TITLE_MENU;
        }
    }
}

TEST_F(GameOverTest, NewGameOverAsksToSaveTheReplayThenOffersAContinue) {
    enter(SCENE_GAME_OVER, MODE_START);
    player.score = 4321;
    for (int i = 0; i < 121; ++i) ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(yes_no_cursor, 1);                           // the save prompt opens on "NO"
    // The returned count equals the limit, which shows the prompt was still open after 2000
    // frames, well past the 901 at which the other modes leave.
    ASSERT_EQ(frames_in(SCENE_GAME_OVER, 0, 2000), 2000);  // it waits for an answer
    tap(UP_BIT);
    EXPECT_EQ(yes_no_cursor, 0);
    tap(FIRE_BIT);
    EXPECT_EQ(scene, SCENE_CONTINUE);
    // The continue scene starts at 120 instead of 0, so its prompt can be answered by the very
    // next tap.
    EXPECT_EQ(scene_frame, 120);
    EXPECT_EQ(yes_no_cursor, 0);
    // The file goes in the difficulty's folder and is named by the score padded to nine digits.
    EXPECT_TRUE(std::filesystem::exists("replay/normal/normal_000004321.rpy"));
    // "YES" continues the same stage with a fresh score and armour.
    player.score = 4321;
    // Armour, rank and score are given values that differ from a fresh start, so the checks below
    // can tell that continuing reset them.
    player.hit_points = 0;
    difficulty_rank = 12;
    tap(FIRE_BIT);
    EXPECT_EQ(continues_left, 2);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(stage_number, 2);
    EXPECT_EQ(player.score, 0);
    EXPECT_EQ(player.hit_points, 100);
    EXPECT_EQ(difficulty_rank, 0);
}

// A replay save that fails is told where the player then is: on standard
// error with its file and reason, and on screen, the two lines drawn over the
// continue prompt (one glyph a character) until the notice's time is out.
TEST_F(GameOverTest, AReplaySaveThatFailsIsToldOverTheNextScreen) {
    // A plain file in place of the folder makes opening anything below it fail with ENOTDIR, the
    // reason expected in the message.
    std::filesystem::remove_all("replay/normal");
    { std::ofstream("replay/normal") << "a file where the folder was\n"; }
    clear_save_failure_notice();
    enter(SCENE_GAME_OVER, MODE_START);
    player.score = 4321;
    for (int i = 0; i < 121; ++i) ASSERT_TRUE(run_one_frame());
    tap(UP_BIT);
    ::testing::internal::CaptureStderr();
    tap(FIRE_BIT);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene, SCENE_CONTINUE);
    const std::string reason = std::strerror(ENOTDIR);
    EXPECT_EQ(said, "Cannot save the replay replay/normal/normal_000004321.rpy: " + reason + "\n");
    EXPECT_EQ(std::string(save_failure_file_line()), "CANNOT SAVE replay/normal/normal_000004321.rpy");
    EXPECT_EQ(std::string(save_failure_reason_line()), reason);
    const int glyphs = static_cast<int>(std::strlen(save_failure_file_line()) + reason.size());
    // The folder has no font: every glyph is one small picture here.
    ASSERT_EQ(gfx_save_screen(0, 0, 8, 8, "glyph.bmp", 0), 0);
    const int glyph = gfx_load_image("glyph.bmp");
    ASSERT_GT(glyph, 0);
    // The glyph table is a global shared with the other tests, so it is saved here and put back
    // after the two recorded frames.
    int kept_glyphs[FONT_GLYPH_COUNT];
    std::copy(font_glyphs, font_glyphs + FONT_GLYPH_COUNT, kept_glyphs);
    std::fill(font_glyphs, font_glyphs + FONT_GLYPH_COUNT, glyph);
    std::vector<RecordedDraw> log(4096);
    platform_test_record_draws(log.data(), static_cast<int>(log.size()));
    ASSERT_TRUE(run_one_frame());
    const int with_notice = platform_test_recorded_draws();
    // The second frame draws the same prompt without the notice, so the difference between the two
    // counts is the notice's own glyphs.
    clear_save_failure_notice();
    platform_test_record_draws(log.data(), static_cast<int>(log.size()));
    ASSERT_TRUE(run_one_frame());
    const int without = platform_test_recorded_draws();
    // Recording stops before the log goes out of scope, since the platform layer was given a
    // pointer into it.
    platform_test_record_draws(nullptr, 0);
    std::copy(kept_glyphs, kept_glyphs + FONT_GLYPH_COUNT, font_glyphs);
    EXPECT_EQ(with_notice - without, glyphs);
}

// With fewer than the starting 3 continues there is no replay prompt: the screen waits its 901
// frames, then offers a continue if one is left or returns to the opening.
TEST_F(GameOverTest, AfterAContinueTheGameOverWaitsThenOffersTheNext) {
    struct Case {
        int16_t continues;
        int32_t next;
    };
    for (const Case& c : {Case{2, SCENE_CONTINUE}, Case{0, SCENE_OPENING_LOAD}}) {
        enter(SCENE_GAME_OVER, MODE_START, c.continues);
        EXPECT_EQ(frames_in(SCENE_GAME_OVER), 901) << c.continues;
        EXPECT_EQ(scene, c.next) << c.continues;
    }
    // "NO" at the continue prompt returns to the opening.
    enter(SCENE_CONTINUE, MODE_START, 2);
    scene_frame = 120;
    yes_no_cursor = 0;
    // Up also moves the cursor from "YES" to "NO", the reverse of its move at the save prompt, so
    // it goes round the two choices.
    tap(UP_BIT);
    EXPECT_EQ(yes_no_cursor, 1);
    tap(FIRE_BIT);
    EXPECT_EQ(scene, SCENE_OPENING_LOAD);
    EXPECT_EQ(continues_left, 2);
}

TEST_F(GameOverTest, EveryEndScreenGivesUpAfterSixThousandFrames) {
    enter(SCENE_CONTINUE, MODE_START, 2);
    scene_frame = 120;
    // Frames 120 to 6000 inclusive run, 5881 in all, which stays below FRAME_LIMIT.
    EXPECT_EQ(frames_in(SCENE_CONTINUE), 6000 - 120 + 1);
    EXPECT_EQ(scene, SCENE_OPENING_LOAD);
}

TEST_F(GameOverTest, BeatenHighScoreIsKeptFromNewGamesOnly) {
    struct Case {
        int16_t mode;
        int32_t stored, score, expected;
    };
    const Case cases[] = {
        {MODE_START, 500, 501, 501}, {MODE_START, 500, 500, 500},  // an equal score does not replace it
        {MODE_START, 500, 10, 500},  {MODE_REPLAY, 500, 900, 500}, {MODE_PRACTICE, 500, 900, 500},
    };
    for (const Case& c : cases) {
        enter(SCENE_GAME_OVER, c.mode);
        high_scores[DIFFICULTY_NORMAL] = c.stored;
        player.score = c.score;
        // The comparison with the stored score happens in the scene's first frame, so one is
        // enough.
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(high_scores[DIFFICULTY_NORMAL], c.expected) << c.mode << " " << c.score;
        scene = SCENE_TITLE_MENU;
    }
    // The beaten score reached its file.
    high_scores[DIFFICULTY_NORMAL] = 0;
    read_high_scores();
    EXPECT_EQ(high_scores[DIFFICULTY_NORMAL], 501);
}

}  // namespace
