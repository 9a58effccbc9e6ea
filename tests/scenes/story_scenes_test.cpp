// The opening, the title intro, the briefings and the ending, driven frame by
// frame through the loop on the virtual clock with small script files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "scenes/story_scenes.h"
#include "scenes/title_menu.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "services/sound.h"
#include "tests/support/test_support.h"

namespace {

constexpr int FIRE_BIT = 4;
constexpr int JUMP_BIT = 5;
constexpr int SCRIPT_LINES = 3;
constexpr int FRAME_LIMIT = 5000;

void write_script(const std::string& path, int lines) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < lines; ++i) std::fprintf(file, "LINE %d OF THE TEXT\r\n", i);
    std::fclose(file);
}

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.make("story_scenes_"));
        ASSERT_TRUE(inside_.enter(folder_.path()));
        mkdir("data", 0755);
        write_script("data/op.txt", SCRIPT_LINES);
        write_script("data/ed.txt", SCRIPT_LINES);
        write_script("data/demo1.txt", SCRIPT_LINES);
        write_script("data/demo7.txt", SCRIPT_LINES);
        ASSERT_TRUE(test_support::start_headless_game_with_input(5));
        ASSERT_NO_FATAL_FAILURE(test_support::run_boot_frame());
        pad_bindings[BIND_FIRE] = FIRE_BIT;
        pad_bindings[BIND_JUMP] = JUMP_BIT;
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
    }

    void TearDown() override {
        test_support::stop_headless_game();
        EXPECT_TRUE(inside_.leave());
    }

    // Frames run while the scene stays `in`.
    int frames_in(int32_t in, int joypad = 0) { return test_support::run_frames_while_in(in, joypad, FRAME_LIMIT); }

    void enter_briefing(int16_t stage) {
        menu_cursors[0] = MODE_START;
        stage_number = stage;
        scene = SCENE_BRIEFING_LOAD;
        ASSERT_TRUE(run_one_frame());
        ASSERT_EQ(scene, SCENE_BRIEFING);
    }

    // Declared first, so that it goes after the way back out of it.
    test_support::TempFolder folder_;
    test_support::ScopedWorkingFolder inside_;
};

// The picture fades in for 80 frames and out for 52, then the text scrolls a
// pixel a frame until its last line has passed the top.
TEST_F(StoryTest, OpeningLastsForItsPictureAndItsText) {
    ASSERT_TRUE(run_one_frame());
    ASSERT_EQ(scene, SCENE_OPENING);
    EXPECT_EQ(scene_fade, 255);
    EXPECT_EQ(opening_assets_loaded, 1);
    int frames = 0;
    while (scene == SCENE_OPENING && frames < FRAME_LIMIT) {
        ASSERT_TRUE(run_one_frame());
        ++frames;
        if (frames == 51) {
            EXPECT_EQ(scene_fade, 0);
        }
        if (frames == 130) {
            EXPECT_EQ(text_scroll, -1);
        }
        if (frames == 131) {
            EXPECT_EQ(text_scroll, 0);
        }
        if (frames == 200) {
            EXPECT_EQ(text_scroll, 69);
        }
    }
    EXPECT_EQ(frames, 131 + SCRIPT_LINES * 30 + 491);
    EXPECT_EQ(scene, SCENE_BACK_TO_TITLE);
    EXPECT_EQ(scene_frame, 0);
    EXPECT_EQ(opening_assets_loaded, 0);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_TITLE_INTRO);
}

TEST_F(StoryTest, EitherButtonSkipsTheOpeningEvenDuringItsPicture) {
    for (int bit : {FIRE_BIT, JUMP_BIT}) {
        scene = SCENE_OPENING_LOAD;
        ASSERT_TRUE(run_one_frame());
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(run_one_frame());
        ASSERT_LT(text_scroll, 0);
        EXPECT_EQ(frames_in(SCENE_OPENING, 1 << bit), 1) << bit;
        EXPECT_EQ(scene, SCENE_BACK_TO_TITLE);
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(scene, SCENE_TITLE_INTRO);
    }
}

struct IntroCheck {
    int frame;
    int16_t mech_x;
    int16_t dashing;
    int16_t circle_radius;
};

TEST_F(StoryTest, TitleIntroRunsFiveHundredFramesThenTheMenu) {
    scene = SCENE_TITLE_INTRO;
    scene_frame = 0;
    // The mech stands at 260 until frame 60, runs right and settles (its
    // speed steps 0.15 as a single, 0.1 as a double), backs off to the left,
    // dashes in from 0 at 8 pixels a frame at 410 and brakes to a stop, and
    // the white circle opens from frame 480.
    const IntroCheck checks[] = {
        {1, 260, 0, 0},    {59, 260, 0, 0}, {120, 457, 0, 0}, {150, 544, 0, 0}, {180, 553, 0, 0}, {200, 540, 0, 0},
        {409, -620, 0, 0}, {410, 8, 1, 0},  {411, 16, 1, 0},  {450, 305, 1, 0}, {480, 321, 1, 8}, {481, 321, 1, 10},
    };
    int frames = 0;
    size_t next = 0;
    while (scene == SCENE_TITLE_INTRO && frames < FRAME_LIMIT) {
        ASSERT_TRUE(run_one_frame());
        ++frames;
        if (frames == 80) {  // the first explosion
            EXPECT_EQ(sound_requests[15], 1);
        }
        if (frames == 80) {
            EXPECT_EQ(intro_explosion_timer[0], 2);
        }
        if (next < std::size(checks) && checks[next].frame == frames) {
            const IntroCheck& c = checks[next++];
            EXPECT_EQ(intro_mech_x, c.mech_x) << frames;
            EXPECT_EQ(intro_dashing, c.dashing) << frames;
            EXPECT_EQ(intro_circle_radius, c.circle_radius) << frames;
        }
    }
    EXPECT_EQ(next, std::size(checks));
    EXPECT_EQ(frames, 501);
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    EXPECT_EQ(scene_frame, 0);
    EXPECT_EQ(sound_requests[11], 1);
}

TEST_F(StoryTest, TitleIntroEndsAtOnceOnAButton) {
    for (int bit : {FIRE_BIT, JUMP_BIT}) {
        scene = SCENE_TITLE_INTRO;
        scene_frame = 0;
        sound_cooldowns[11] = 0;  // silenced effects keep their cool-downs
        platform_test_set_joypad(1 << bit);
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(scene, SCENE_TITLE_MENU) << bit;
        EXPECT_EQ(sound_requests[11], 1) << bit;
        platform_test_set_joypad(0);
        ASSERT_TRUE(run_one_frame());
    }
}

// Two bytes every second frame, 64 a line, then one more line's worth of wait.
TEST_F(StoryTest, TypewriterBriefingLengthForItsLines) {
    enter_briefing(1);
    EXPECT_EQ(text_line_count, SCRIPT_LINES * 64);
    EXPECT_EQ(frames_in(SCENE_BRIEFING), SCRIPT_LINES * 64 + 67);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(briefing_assets_loaded, 0);
    EXPECT_EQ(scene_frame, 0);
}

// Held fire types a line a frame, then waits 33 frames past the text.
TEST_F(StoryTest, HeldFireTypesALineAFrame) {
    enter_briefing(1);
    platform_test_set_joypad(1 << FIRE_BIT);
    for (int line = 1; line <= SCRIPT_LINES; ++line) {
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(text_scroll, line * 64);
    }
    EXPECT_EQ(frames_in(SCENE_BRIEFING, 1 << FIRE_BIT), 34);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
}

TEST_F(StoryTest, JumpEndsABriefing) {
    for (int16_t stage : {1, 7}) {
        enter_briefing(stage);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(frames_in(SCENE_BRIEFING, 1 << JUMP_BIT), 1) << stage;
        EXPECT_EQ(scene, SCENE_STAGE_LOAD) << stage;
        scene = SCENE_TITLE_MENU;
    }
}

// Stage 7's briefing scrolls its lines like the opening's text.
TEST_F(StoryTest, StageSevenBriefingCrawls) {
    enter_briefing(7);
    EXPECT_EQ(text_line_count, SCRIPT_LINES);
    EXPECT_EQ(frames_in(SCENE_BRIEFING), SCRIPT_LINES * 30 + 491);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    // Held fire scrolls four pixels a frame.
    enter_briefing(7);
    EXPECT_EQ(frames_in(SCENE_BRIEFING, 1 << FIRE_BIT), (SCRIPT_LINES * 30 + 491 + 3) / 4);
}

TEST_F(StoryTest, EndingScrollsToTheGameEnd) {
    menu_cursors[0] = MODE_REPLAY;
    scene = SCENE_ENDING_LOAD;
    ASSERT_TRUE(run_one_frame());
    ASSERT_EQ(scene, SCENE_ENDING);
    EXPECT_EQ(frames_in(SCENE_ENDING), SCRIPT_LINES * 30 + 491);
    EXPECT_EQ(scene, SCENE_GAME_END);
    EXPECT_EQ(ending_assets_loaded, 0);
    EXPECT_EQ(scene_frame, 0);
    // The game end waits 900 frames without an answer, then the opening.
    EXPECT_EQ(frames_in(SCENE_GAME_END), 901);
    EXPECT_EQ(scene, SCENE_OPENING_LOAD);
}

TEST_F(StoryTest, JumpEndsTheEnding) {
    scene = SCENE_ENDING_LOAD;
    ASSERT_TRUE(run_one_frame());
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(frames_in(SCENE_ENDING, 1 << JUMP_BIT), 1);
    EXPECT_EQ(scene, SCENE_GAME_END);
}

}  // namespace
