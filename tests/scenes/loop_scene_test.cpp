// The frame loop on the real platform layer under SDL's dummy drivers, driven
// frame by frame on the virtual clock with injected input.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "services/asset_catalogue.h"
#include "services/common_assets.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "tests/support/test_support.h"
#include "world/stage_load.h"
#include "tests/support/poll.h"

namespace {

constexpr int CLOCK_START_MS = 5;  // a clock that has only just started
constexpr int NEAR_CLOCK_WRAP_MS = 0x7fffffff - 40;
constexpr int BACK_TO_TITLE_KEY = 0x13;  // R
constexpr int FIRE_BIT = 4;

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override { start(CLOCK_START_MS); }

    void TearDown() override {
        if (started_) run_shutdown();
        test_support::release_test_input_and_clock();
    }

    void start(int clock_ms) {
        ASSERT_TRUE(test_support::start_headless_game_with_input(clock_ms));
        started_ = true;
    }

    // The boot frame, then the bindings these tests press.
    void boot() {
        ASSERT_EQ(scene, SCENE_BOOT);
        ASSERT_NO_FATAL_FAILURE(test_support::run_boot_frame());
        key_bindings[BIND_BACK_TO_TITLE] = BACK_TO_TITLE_KEY;
        pad_bindings[BIND_FIRE] = FIRE_BIT;
    }

    // A stage running in a normal game, as the stage-load scene leaves it.
    void enter_play(int16_t stage) {
        demo_replay_playing = 0;
        menu_cursors[0] = MODE_START;
        stage_number = stage;
        player.hit_points = 100;
        start_stage(stage);
        scene = SCENE_PLAY;
    }

    bool started_ = false;
};

// ---- the scene graph -----------------------------------------------------------

TEST_F(LoopTest, BootLeadsThroughTheOpeningToTheTitleMenu) {
    std::vector<int32_t> scenes = {scene};
    for (int frame = 0; frame < 5000 && scene != SCENE_TITLE_MENU; ++frame) {
        ASSERT_TRUE(run_one_frame());
        if (scene != scenes.back()) scenes.push_back(scene);
    }
    const std::vector<int32_t> expected = {SCENE_BOOT,          SCENE_OPENING_LOAD, SCENE_OPENING,
                                           SCENE_BACK_TO_TITLE, SCENE_TITLE_INTRO,  SCENE_TITLE_MENU};
    EXPECT_EQ(scenes, expected);
    EXPECT_EQ(menu_state, MENU_MAIN);
    EXPECT_EQ(continues_left, 3);
    EXPECT_EQ(player.hit_points, 100);
    // The boot tables.
    EXPECT_EQ(difficulty_table[0][0], 25000);
    EXPECT_EQ(difficulty_table[3][1], 200000);
    EXPECT_EQ(difficulty_table[2][2], 150000);
    EXPECT_EQ(difficulty_table[1][3], 4000);
    const int16_t stock[3][3] = {{18, 9, 3}, {12, 6, 2}, {6, 3, 1}};
    EXPECT_EQ(std::memcmp(stock, special_stock_table, sizeof stock), 0);
    EXPECT_EQ(pad_bindings[BIND_LEFT], 1);
    EXPECT_EQ(pad_bindings[BIND_UP], 3);
    EXPECT_EQ(pad_bindings[BIND_RIGHT], 2);
    EXPECT_EQ(pad_bindings[BIND_DOWN], 0);
}

// The loop inside a stand-in game folder, made once for the suite.
test_support::TempFolder standin_folder;

class LoopInGameFolder : public LoopTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(standin_folder.make("loop_game_"));
        const std::string command =
            std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + standin_folder.path() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { standin_folder.remove(); }
    void SetUp() override {
        ASSERT_TRUE(inside_.enter(standin_folder.path()));
        LoopTest::SetUp();
    }
    void TearDown() override {
        LoopTest::TearDown();
        EXPECT_TRUE(inside_.leave());
    }
    test_support::ScopedWorkingFolder inside_;
};

// The distinct picture files these scene lists read (the scene lists begin
// with the title's, the title menu's and the opening's).
std::set<std::string> scene_list_files(std::initializer_list<int> lists) {
    std::set<std::string> files;
    for (int index : lists) {
        const AssetList& list = *scene_asset_list(index);
        for (int i = 0; i < list.count; ++i) {
            if (list.loads[i].kind != LOAD_PICTURE && list.loads[i].kind != LOAD_SHEET) continue;
            char path[256];
            asset_load_path(list, list.loads[i], path, sizeof path);
            files.insert(path);
        }
    }
    return files;
}

// The boot's list in its parts, as the start-up decodes them.
struct BootParts {
    std::set<std::string> opening;      // decoded at once
    std::set<std::string> first_menu;   // once the opening's first picture is shown
    std::set<std::string> intro;        // with the font, once the intro plays
    std::set<std::string> title_later;  // with the common pictures, after the title menu's first frame
};

// A few of each part, by name; each set is checked against the lists.
const char* const FIRST_MENU_FRAME_PICTURES[] = {"data/map/stage1_1/map1b.bmp", "data/title/orvexwaku.bmp",
                                                 "data/title/title.png", "data/title/menu_bg_.png"};
const char* const INTRO_PICTURES[] = {"data/demo/demo_waku.png", "data/effect/bak18.png", "data/demo/demo_bak.png",
                                      "data/demo/alphha.png", "data/demo/demo_jiki_shadow.png"};
const char* const LATER_TITLE_PICTURES[] = {"data/title/weaponback.bmp",  "data/title/weapon.bmp",
                                            "data/title/weaponwaku.png",  "data/title/weaponwaku_.png",
                                            "data/title/weaponwaku2.png", "data/title/weaponback2.png"};
const char* const COMMON_PICTURES[] = {"data/vrel/jiki0_0.bmp", "data/board/board.bmp", "data/effect/bak0.png"};

BootParts boot_parts() {
    BootParts parts;
    parts.opening = scene_list_files({2});
    const std::set<std::string> title = scene_list_files({0, 1});
    parts.title_later.insert(std::begin(LATER_TITLE_PICTURES), std::end(LATER_TITLE_PICTURES));
    parts.intro.insert(std::begin(INTRO_PICTURES), std::end(INTRO_PICTURES));
    // The intro's mech, ground and frame are the title's "demo_" pictures.
    for (const std::string& path : title) {
        if (path.rfind("data/demo/demo_", 0) == 0) parts.intro.insert(path);
    }
    for (const std::string& path : title) {
        if (!parts.title_later.count(path) && !parts.opening.count(path) && !parts.intro.count(path)) {
            parts.first_menu.insert(path);
        }
    }
    return parts;
}

bool any_begun(const std::set<std::string>& paths, std::string* which) {
    for (const std::string& path : paths) {
        if (platform_test_picture_decode_begun(path.c_str())) {
            *which = path;
            return true;
        }
    }
    return false;
}

TEST(LoopBootParts, ThePartsSplitTheOpeningAndTitleListsAsNamed) {
    const BootParts parts = boot_parts();
    const std::set<std::string> title = scene_list_files({0, 1});
    for (const char* path : FIRST_MENU_FRAME_PICTURES) EXPECT_EQ(parts.first_menu.count(path), 1u) << path;
    for (const char* path : INTRO_PICTURES) EXPECT_EQ(title.count(path), 1u) << path;
    for (const char* path : LATER_TITLE_PICTURES) EXPECT_EQ(title.count(path), 1u) << path;
    EXPECT_EQ(parts.first_menu.count("data/demo/demo_jiki.bmp"), 0u);
    EXPECT_EQ(parts.intro.count("data/demo/demo_jiki.bmp"), 1u);
    EXPECT_EQ(parts.opening.count("data/demo/logo.bmp"), 1u);
}

// The boot lists the opening's own pictures first and the workers decode
// those at once; then those the title menu's first frame draws, which they
// decode once the opening's first picture is shown; then the font and the
// intro's, which they decode once the intro plays. The title's others (the
// weapon select's) and the common pictures wait while the opening and the
// intro play: none has begun before the title menu's first frame; once that
// frame is presented the workers take the rest.
TEST_F(LoopInGameFolder, TheCommonPicturesDecodeOnceTheFirstTitleMenuFrameIsShown) {
    const BootParts parts = boot_parts();
    std::set<std::string> waiting(std::begin(COMMON_PICTURES), std::end(COMMON_PICTURES));
    waiting.insert(parts.title_later.begin(), parts.title_later.end());
    std::set<std::string> before_title = parts.opening;
    before_title.insert(parts.first_menu.begin(), parts.first_menu.end());
    before_title.insert(parts.intro.begin(), parts.intro.end());
    before_title.insert("data/font.png");
    std::set<std::string> before_intro = parts.intro;
    before_intro.insert("data/font.png");
    bool opening_shown = false, intro_shown = false;
    std::string which;
    for (int frame = 0; frame < 5000 && scene != SCENE_TITLE_MENU; ++frame) {
        const int16_t frame_scene = scene;
        ASSERT_TRUE(run_one_frame());
        for (const std::string& path : waiting) ASSERT_TRUE(platform_test_was_predecoded(path.c_str())) << path;
        ASSERT_FALSE(any_begun(waiting, &which)) << which << ", frame " << frame << ", scene " << scene;
        if (frame_scene == SCENE_OPENING && !opening_shown) {
            opening_shown = true;
            EXPECT_TRUE(platform_test_picture_decode_begun("data/demo/logo.bmp")) << "its load took it";
        } else if (!opening_shown) {
            ASSERT_FALSE(any_begun(parts.first_menu, &which)) << which;
        }
        if (frame_scene == SCENE_TITLE_INTRO && !intro_shown) {
            intro_shown = true;
            for (const std::string& path : parts.intro) {
                EXPECT_TRUE(platform_test_picture_decode_begun(path.c_str())) << path << ": its first frame draws it";
            }
        } else if (!intro_shown) {
            ASSERT_FALSE(any_begun(before_intro, &which)) << which << ", frame " << frame << ", scene " << scene;
        }
        ASSERT_LE(platform_test_picture_decodes_begun(), static_cast<int>(before_title.size())) << "frame " << frame;
    }
    ASSERT_EQ(scene, SCENE_TITLE_MENU);
    ASSERT_TRUE(opening_shown);
    ASSERT_TRUE(intro_shown);
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_TRUE(platform_test_pads_opened_with_sounds_held()) << "the sound loader may run SDL calls meanwhile";
    for (const std::string& path : before_title) {
        EXPECT_TRUE(platform_test_picture_decode_begun(path.c_str())) << path;
    }
    ASSERT_EQ(platform_test_picture_decodes_begun(), static_cast<int>(before_title.size()));
    ASSERT_TRUE(run_one_frame());
    int begun = 0;
    test_support::poll_until([&] {
        begun = platform_test_picture_decodes_begun();
        return begun >= static_cast<int>(before_title.size() + parts.title_later.size()) + 2;
    });
    EXPECT_GE(begun, static_cast<int>(before_title.size() + parts.title_later.size()) + 2)
        << "the workers went on through the list";
    for (const std::string& path : parts.title_later) {
        EXPECT_TRUE(platform_test_picture_decode_begun(path.c_str())) << path << ": listed before the common ones";
    }
}

// The opening and the intro each left at their first frame by a press: the
// intro draws nothing then, so none of its pictures decodes before the title
// menu's first frame; its handles are there all the same, with their
// files' sides, and the workers decode its pictures after that frame.
TEST_F(LoopInGameFolder, AnIntroLeftAtOnceDecodesNoneOfItsPicturesBeforeTheTitleMenu) {
    const BootParts parts = boot_parts();
    pad_bindings[BIND_FIRE] = FIRE_BIT;
    bool intro_seen = false;
    std::string which;
    for (int frame = 0; frame < 600 && scene != SCENE_TITLE_MENU; ++frame) {
        const bool press = scene != SCENE_BOOT && frame % 2 == 1;
        intro_seen = intro_seen || scene == SCENE_TITLE_INTRO;
        platform_test_set_joypad(press ? 1 << FIRE_BIT : 0);
        ASSERT_TRUE(run_one_frame());
        ASSERT_FALSE(any_begun(parts.intro, &which)) << which << ", frame " << frame << ", scene " << scene;
    }
    platform_test_set_joypad(0);
    ASSERT_EQ(scene, SCENE_TITLE_MENU);
    ASSERT_TRUE(intro_seen);
    EXPECT_EQ(scene_frame, 0) << "the title menu has not drawn yet";
    for (const std::string& path : parts.first_menu) EXPECT_TRUE(platform_test_picture_decode_begun(path.c_str())) << path;
    int w = 0, h = 0;
    ASSERT_EQ(gfx_get_image_size(*asset_slot(ASSET_INTRO, 0, 4), &w, &h), 0) << "bak18.png, whole";
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 512);
    ASSERT_TRUE(run_one_frame());
    test_support::poll_until([&] {
        for (const std::string& path : parts.intro) {
            if (!platform_test_picture_decode_begun(path.c_str())) return false;
        }
        return true;
    });
    for (const std::string& path : parts.intro) {
        EXPECT_TRUE(platform_test_picture_decode_begun(path.c_str())) << path << ": decoded after the title's frame";
    }
}

// The opening's first frame draws its logo alone: the opening's load waits
// for the logo's decode and no other. The black it fades through and the
// boss of its text get their handles at once, in the loads' order, with
// their files' sides, and their textures once they decode. With no worker
// taking a decode, each picture a load waits for is decoded by the load.
TEST_F(LoopInGameFolder, TheOpeningsLoadWaitsForTheDecodeOfItsFirstPictureAlone) {
    platform_test_keep_picture_decodes_queued(true);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING_LOAD);
    EXPECT_FALSE(platform_test_picture_decode_begun("data/demo/logo.bmp")) << "the boot frame waits for none";
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING);
    EXPECT_EQ(scene_frame, 0) << "the first opening picture is the next frame's";
    EXPECT_TRUE(platform_test_picture_decode_begun("data/demo/logo.bmp"));
    EXPECT_FALSE(platform_test_picture_decode_begun("data/demo/alphablack.png"));
    EXPECT_FALSE(platform_test_picture_decode_begun("data/title/trueboss.bmp"));
    const int black = *asset_slot(ASSET_SCENE, 0, 0), logo = *asset_slot(ASSET_SCENE, 0, 1);
    const int boss = *asset_slot(ASSET_SCENERY, 0, 0);
    EXPECT_GT(black, 0);
    EXPECT_GT(logo, black) << "the loads' order";
    EXPECT_GT(boss, logo);
    std::vector<uint32_t> pixels(1024 * 1024);
    for (const auto& deferred :
         {std::make_pair(black, "data/demo/alphablack.png"), std::make_pair(boss, "data/title/trueboss.bmp")}) {
        int file_w = 0, file_h = 0, w = 0, h = 0;
        ASSERT_EQ(platform_test_decode_picture(deferred.second, pixels.data(), static_cast<int>(pixels.size()), &file_w,
                                               &file_h),
                  0)
            << deferred.second;
        ASSERT_EQ(gfx_get_image_size(deferred.first, &w, &h), 0) << deferred.second;
        EXPECT_EQ(w, file_w) << deferred.second;
        EXPECT_EQ(h, file_h) << deferred.second;
    }
    platform_test_keep_picture_decodes_queued(false);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene_frame, 1);
    test_support::poll_until([] { return platform_test_picture_decode_begun("data/demo/alphablack.png"); });
    EXPECT_TRUE(platform_test_picture_decode_begun("data/demo/alphablack.png")) << "the workers take it";
}

// The boot's list wakes the decode workers once, as its loads end; the
// opening's load, whose deferred loads follow no list, wakes none, and the
// workers still decode the opening's other pictures.
TEST_F(LoopInGameFolder, OnlyTheBootsListWakesTheDecodeWorkersBeforeTheFirstPicture) {
    const int before = platform_test_list_wakes();
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING_LOAD);
    EXPECT_EQ(platform_test_list_wakes(), before + 1) << "the boot frame";
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING);
    EXPECT_EQ(platform_test_list_wakes(), before + 1) << "the opening's load frame";
    test_support::poll_until([] { return platform_test_picture_decode_begun("data/demo/alphablack.png"); });
    EXPECT_TRUE(platform_test_picture_decode_begun("data/demo/alphablack.png")) << "the workers take it";
}

// A save a kill cut short left its temporary in a save folder: the boot makes
// the folders in its first frame and removes the temporary in the frame that
// shows the first opening picture, after its present, and not before.
TEST_F(LoopInGameFolder, TheBootRemovesAbandonedSavesOnceTheFirstPictureIsShown) {
    const std::string abandoned = "Option/score_easy.dat.999999999-0-1.tmp";  // a process long gone
    const std::string kept = "Option/other.tmp";                              // no save's temporary
    ASSERT_EQ(std::system("mkdir -p Option"), 0);
    for (const std::string& path : {abandoned, kept}) {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr) << path;
        std::fclose(file);
    }
    const auto exists = [](const std::string& path) { return access(path.c_str(), F_OK) == 0; };
    const int first_present = platform_test_flip_count();
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING_LOAD);
    EXPECT_TRUE(exists(abandoned)) << "the boot frame";
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING);
    EXPECT_EQ(scene_frame, 0);
    EXPECT_TRUE(exists(abandoned)) << "the opening's load frame";
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(platform_test_flip_count(), first_present + 3) << "the frame of the first picture has been presented";
    EXPECT_FALSE(exists(abandoned)) << "the opening's first frame";
    EXPECT_TRUE(exists(kept));
    std::remove(kept.c_str());
}

TEST_F(LoopTest, OneFrameScenesTakeOneFrameEach) {
    boot();
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_OPENING);
    EXPECT_EQ(scene_frame, 0);
    scene = SCENE_BRIEFING_LOAD;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_BRIEFING);
    scene = SCENE_ENDING_LOAD;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_ENDING);
}

TEST_F(LoopTest, ControlCheckEndsWithoutAScreenOnTheConfigPage) {
    boot();
    const int32_t end_scenes[] = {SCENE_CONTINUE, SCENE_PRACTICE_END, SCENE_GAME_OVER, SCENE_GAME_END};
    for (int32_t end_scene : end_scenes) {
        stage_number = CONTROL_CHECK_STAGE;
        scene = end_scene;
        load_title_assets();
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(scene, SCENE_BACK_TO_TITLE) << end_scene;
        EXPECT_EQ(title_assets_loaded, 0) << end_scene;
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(scene, SCENE_TITLE_MENU) << end_scene;
        EXPECT_EQ(menu_state, MENU_CONFIG) << end_scene;
    }
}

// ---- the play scene ------------------------------------------------------------

struct EndCase {
    int16_t stage;
    int16_t armour;
    int16_t boss;
    int frames_to_end;
    int32_t next_scene;
};

TEST_F(LoopTest, PlayEndsAfterItsCountdown) {
    boot();
    const EndCase cases[] = {
        {2, 100, BOSS_STATE_WON, 161, SCENE_STAGE_CLEAR},
        {5, 100, BOSS_STATE_WON, 1, SCENE_STAGE_CLEAR},
        {3, 0, BOSS_STATE_NONE, 161, SCENE_GAME_OVER},
        {3, 0, BOSS_STATE_WON, 161, SCENE_GAME_OVER},  // armour out on the winning frame
        {5, 0, BOSS_STATE_WON, 1, SCENE_GAME_OVER},
    };
    for (const EndCase& c : cases) {
        enter_play(c.stage);
        player.hit_points = c.armour;
        boss_state = c.boss;
        int frames = 0;
        while (scene == SCENE_PLAY && frames < 400) {
            // The world updates stay off (as on the frame after an area change),
            // so the mech's own death slow motion cannot cut this count short.
            play_frame = -1;
            ASSERT_TRUE(run_one_frame());
            ++frames;
        }
        EXPECT_EQ(frames, c.frames_to_end) << c.stage << " " << c.armour;
        EXPECT_EQ(scene, c.next_scene) << c.stage << " " << c.armour;
        EXPECT_EQ(scene_frame, 0);
    }
}

TEST_F(LoopTest, PlayCountsFramesAndTheTimerOnlyInFreePlay) {
    boot();
    enter_play(2);
    stage_phase = PHASE_PLAY;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(play_frame, 10);
    EXPECT_EQ(scene_frame, 10);
    EXPECT_EQ(stage_timer, 10800 - 10);
    stage_phase = PHASE_WAIT;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(stage_timer, 10800 - 10);
    stage_phase = PHASE_PLAY;
    boss_state = BOSS_STATE_EXIT;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(stage_timer, 10800 - 10);
    EXPECT_EQ(play_frame, 12);
    // The frame after an area change runs no world update but still counts.
    boss_state = BOSS_STATE_NONE;
    play_frame = -1;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(play_frame, 0);
    // While paused nothing counts.
    paused = 1;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(play_frame, 0);
    EXPECT_EQ(stage_timer, 10800 - 11);
}

struct PauseCase {
    int16_t stage;
    int16_t mode;
    bool pauses;
};

TEST_F(LoopTest, ThePauseKeyFreezesPlayExceptInStageSevenAndReplays) {
    boot();
    constexpr int PAUSE_KEY = 0x10;  // Q
    key_bindings[BIND_PAUSE] = PAUSE_KEY;
    const PauseCase cases[] = {
        {2, MODE_START, true},
        {2, MODE_PRACTICE, true},
        {7, MODE_START, false},
        {2, MODE_REPLAY, false},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " mode " << c.mode);
        enter_play(c.stage);
        menu_cursors[0] = c.mode;
        replay_frame = REPLAY_HEADER_BYTES;  // a replay plays nothing held
        std::memset(replay_inputs, 0, sizeof replay_inputs);
        stage_phase = PHASE_PLAY;
        player.hit_points = 0;  // the end countdown runs, so it can be seen to stand still
        ASSERT_TRUE(run_one_frame());
        const int32_t frame = play_frame, timer = stage_timer, countdown = end_countdown;
        platform_test_set_key(PAUSE_KEY, true);
        ASSERT_TRUE(run_one_frame());
        platform_test_set_key(PAUSE_KEY, false);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(paused, c.pauses ? 1 : 0);
        if (c.pauses) {
            EXPECT_EQ(play_frame, frame);
            EXPECT_EQ(stage_timer, timer);
            EXPECT_EQ(end_countdown, countdown);
            platform_test_set_key(PAUSE_KEY, true);  // a second press goes on
            ASSERT_TRUE(run_one_frame());
            platform_test_set_key(PAUSE_KEY, false);
            EXPECT_EQ(paused, 0);
        } else {
            EXPECT_EQ(play_frame, frame + 6);
        }
        paused = 0;
        player.hit_points = 100;
    }
    menu_cursors[0] = MODE_START;
}

struct FinaleCase {
    int16_t mode;
    int frames_before_press;
    int32_t next_scene;
};

TEST_F(LoopTest, FireEndsStageSevenAfterItsFirstFortyFrames) {
    boot();
    const FinaleCase cases[] = {
        {MODE_START, 41, SCENE_STAGE_CLEAR},
        {MODE_PRACTICE, 41, SCENE_STAGE_CLEAR},
        {MODE_START, 40, SCENE_PLAY},   // the fortieth frame is still too early
        {MODE_REPLAY, 41, SCENE_PLAY},  // a replay's recorded fire never skips
    };
    for (const FinaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.frames_before_press);
        enter_play(7);
        menu_cursors[0] = c.mode;
        replay_frame = REPLAY_HEADER_BYTES;
        std::memset(replay_inputs, 0, sizeof replay_inputs);
        platform_test_set_joypad(0);
        for (int i = 0; i < c.frames_before_press; ++i) ASSERT_TRUE(run_one_frame());
        ASSERT_EQ(scene_frame, c.frames_before_press);
        if (c.mode == MODE_REPLAY) {
            replay_inputs[replay_frame] = INPUT_FIRE;
        } else {
            platform_test_set_joypad(1 << FIRE_BIT);
        }
        ASSERT_TRUE(run_one_frame());
        platform_test_set_joypad(0);
        EXPECT_EQ(scene, c.next_scene);
        // The tally begins on its own first frame, where it sets itself up.
        EXPECT_EQ(scene_frame, c.next_scene == SCENE_STAGE_CLEAR ? 0 : c.frames_before_press + 1);
    }
    menu_cursors[0] = MODE_START;
}

// ---- the quit and title check --------------------------------------------------

enum Press { PRESS_ESCAPE, PRESS_BACK, PRESS_BOTH, ASK_RETURN, PRESS_NOTHING };
enum Outcome { LEAVES_LOOP, ENDS_FRAME_EARLY, GOES_TO_TITLE, GOES_ON };

struct QuitCase {
    int32_t scene;
    Press press;
    Outcome outcome;
};

TEST_F(LoopTest, QuitAndTitleCheck) {
    const QuitCase cases[] = {
        {SCENE_TITLE_MENU, PRESS_ESCAPE, LEAVES_LOOP},
        {SCENE_OPENING, PRESS_ESCAPE, LEAVES_LOOP},
        {SCENE_TITLE_INTRO, PRESS_ESCAPE, LEAVES_LOOP},
        {SCENE_PLAY, PRESS_ESCAPE, LEAVES_LOOP},
        {SCENE_BRIEFING, PRESS_ESCAPE, LEAVES_LOOP},
        {SCENE_GAME_OVER, PRESS_ESCAPE, LEAVES_LOOP},
        {SCENE_QUIT, PRESS_NOTHING, LEAVES_LOOP},
        {SCENE_TITLE_MENU, PRESS_BOTH, ENDS_FRAME_EARLY},
        {SCENE_OPENING, PRESS_BOTH, ENDS_FRAME_EARLY},
        {SCENE_BACK_TO_TITLE, PRESS_BACK, ENDS_FRAME_EARLY},
        {SCENE_TITLE_MENU, PRESS_BACK, ENDS_FRAME_EARLY},
        {SCENE_OPENING_LOAD, PRESS_BACK, ENDS_FRAME_EARLY},
        {SCENE_OPENING, PRESS_BACK, ENDS_FRAME_EARLY},
        {SCENE_TITLE_INTRO, PRESS_BACK, ENDS_FRAME_EARLY},
        {SCENE_PLAY, PRESS_BACK, GOES_TO_TITLE},
        {SCENE_BRIEFING, PRESS_BACK, GOES_TO_TITLE},
        {SCENE_STAGE_CLEAR, PRESS_BACK, GOES_TO_TITLE},
        {SCENE_GAME_OVER, PRESS_BACK, GOES_TO_TITLE},
        {SCENE_ENDING, PRESS_BACK, GOES_TO_TITLE},
        {SCENE_PLAY, ASK_RETURN, GOES_TO_TITLE},
        {SCENE_TITLE_MENU, ASK_RETURN, GOES_ON},  // the request is cleared outside play
        {SCENE_PLAY, PRESS_NOTHING, GOES_ON},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " press " << c.press);
        if (!started_) start(CLOCK_START_MS);
        boot();
        if (c.scene == SCENE_PLAY) enter_play(1);
        stage_number = 1;
        scene = c.scene;
        load_briefing_assets();
        std::memset(key_hold_counters, 0, sizeof key_hold_counters);
        platform_test_clear_keys();
        if (c.press == PRESS_ESCAPE || c.press == PRESS_BOTH) platform_test_set_key(KEY_ESCAPE, true);
        if (c.press == PRESS_BACK || c.press == PRESS_BOTH) platform_test_set_key(BACK_TO_TITLE_KEY, true);
        if (c.press == ASK_RETURN) return_to_title = 1;
        const int flips = platform_test_flip_count();
        const bool goes_on = run_one_frame();
        platform_test_clear_keys();
        switch (c.outcome) {
        case LEAVES_LOOP:
            EXPECT_FALSE(goes_on);
            EXPECT_EQ(briefing_assets_loaded, 0);
            run_shutdown();
            started_ = false;
            continue;
        case ENDS_FRAME_EARLY:
            EXPECT_TRUE(goes_on);
            EXPECT_EQ(platform_test_flip_count(), flips);
            EXPECT_NE(scene, SCENE_BACK_TO_TITLE);
            EXPECT_EQ(briefing_assets_loaded, 1);
            break;
        case GOES_TO_TITLE:
            EXPECT_TRUE(goes_on);
            EXPECT_EQ(scene, SCENE_BACK_TO_TITLE);
            EXPECT_EQ(return_to_title, 0);
            EXPECT_EQ(briefing_assets_loaded, 0);
            EXPECT_EQ(platform_test_flip_count(), flips + 1);
            break;
        case GOES_ON:
            EXPECT_TRUE(goes_on);
            EXPECT_EQ(scene, c.scene);
            EXPECT_EQ(platform_test_flip_count(), flips + 1);
            break;
        }
        run_shutdown();
        started_ = false;
    }
}

TEST_F(LoopTest, ClosedWindowEndsTheLoop) {
    boot();
    platform_test_request_close();
    EXPECT_FALSE(run_one_frame());
}

// A stage whose map cannot be read quits the game (the scene flow is kept),
// names the file and makes the exit status a failure.
TEST_F(LoopTest, AMissingStageMapQuitsWithAFailureAndSaysWhich) {
    boot();
    EXPECT_EQ(game_exit_status(), 0);
    demo_replay_playing = 0;
    stage_number = 1;
    scene = SCENE_STAGE_LOAD;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(run_one_frame());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene, SCENE_QUIT);
    EXPECT_NE(said.find("Cannot read the stage map data/map/stage1_1/"), std::string::npos) << said;
    EXPECT_EQ(game_exit_status(), 1);
}

// A run begun straight at a stage, its first picture never shown: the stage
// load searches for the joypads and loads the text libraries, so that none
// of it runs in play (a player reaching a stage has had them since the
// opening).
TEST_F(LoopInGameFolder, AStageLoadBeforeAnyPictureCompletesTheStartUp) {
    boot();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_FALSE(platform_test_text_load_begun());
    demo_replay_playing = 0;
    stage_number = 1;
    scene = SCENE_STAGE_LOAD;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_PLAY);
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_TRUE(platform_test_pads_opened_with_sounds_held()) << "the sound loader may run SDL calls meanwhile";
    EXPECT_EQ(platform_test_ttf_init_count(), 1);
}

// ---- pacing --------------------------------------------------------------------

TEST_F(LoopTest, FirstFrameDoesNotWait) {
    boot();
    // The clock stood at 5 ms: a wait measured from 0 would have slept 12 ms.
    EXPECT_EQ(platform_test_sleep_total_ms(), 0);
    EXPECT_EQ(last_frame_end_ms, CLOCK_START_MS);
}

TEST_F(LoopTest, FramesAreSeventeenMillisecondsApart) {
    boot();
    int32_t previous_end = last_frame_end_ms;
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(run_one_frame());
        EXPECT_EQ(last_frame_end_ms - previous_end, 17);
        previous_end = last_frame_end_ms;
    }
    EXPECT_EQ(platform_test_sleep_total_ms(), 20 * 17);
}

TEST_F(LoopTest, ALongFrameIsNotMadeUp) {
    boot();
    ASSERT_TRUE(run_one_frame());
    const int slept = platform_test_sleep_total_ms();
    platform_test_advance_clock(50);  // the frame's work ran long
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(platform_test_sleep_total_ms(), slept);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(platform_test_sleep_total_ms(), slept + 17);
}

TEST_F(LoopTest, ClockWrapNeitherStallsNorSkips) {
    run_shutdown();
    started_ = false;
    start(NEAR_CLOCK_WRAP_MS);
    boot();
    int32_t previous_end = last_frame_end_ms;
    bool wrapped = false;
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_TRUE(run_one_frame());
        const uint32_t elapsed =
            (static_cast<uint32_t>(last_frame_end_ms) - static_cast<uint32_t>(previous_end)) & 0x7fffffffu;
        EXPECT_EQ(elapsed, 17u) << frame;
        if (last_frame_end_ms < previous_end) wrapped = true;
        previous_end = last_frame_end_ms;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(platform_test_sleep_total_ms(), 8 * 17);
}

TEST_F(LoopTest, FastForwardPresentsOneFrameInEight) {
    boot();
    enter_play(2);
    ASSERT_TRUE(run_one_frame());
    fast_forward = 1;
    const int flips = platform_test_flip_count();
    const int slept = platform_test_sleep_total_ms();
    for (int frame = 0; frame < 32; ++frame) ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(platform_test_flip_count(), flips + 4);
    EXPECT_EQ(platform_test_sleep_total_ms(), slept + 4 * 17);
    EXPECT_EQ(play_frame, 33);  // every logic step ran
    // Leaving play switches fast-forward off.
    scene = SCENE_BRIEFING;
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(fast_forward, 0);
    EXPECT_EQ(fast_forward_phase, 0);
}

}  // namespace

namespace {

// Started where there is no data/ folder, the game says so and exits with a
// failure before it opens anything.
TEST(LoopStart, NoDataFolderEndsTheGameAtOnceWithAFailure) {
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
    ASSERT_TRUE(folder.make("zorvath-no-data-"));
    ASSERT_TRUE(inside.enter(folder.path()));
    ::testing::internal::CaptureStderr();
    const int status = WinMain(nullptr, nullptr, nullptr, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("no data/ folder"), std::string::npos) << said;
    EXPECT_TRUE(inside.leave());
    folder.remove();
}

}  // namespace
