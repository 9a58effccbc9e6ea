// The loaders' requests (through the platform's load log), the unload rule,
// the sheet-set cache and the text-script reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/common_assets.h"
#include "services/scene_assets.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "tests/support/test_support.h"

namespace {

// Records only the requests made while loader runs. The entries are copied into a vector, so a
// test can hold one result while a later call clears the log for the next.
std::vector<PlatformLoadRecord> logged(const std::function<void()>& loader) {
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    loader();
    platform_test_log_loads(false);
    std::vector<PlatformLoadRecord> out;
    for (int i = 0; i < platform_test_load_log_size(); ++i) out.push_back(*platform_test_load_log_entry(i));
    return out;
}

// Gives the index of the first request for a path, so two results can be compared as load order. A
// missing path gives -1, below every real index, so an order check fails when its later file was
// not requested.
int find_path(const std::vector<PlatformLoadRecord>& log, const char* path) {
    for (size_t i = 0; i < log.size(); ++i)
        if (std::strcmp(log[i].path, path) == 0) return int(i);
    return -1;
}

// asset_half has to be cleared because a sheet set already marked as loaded is not requested
// again, which would leave the log empty. Difficulty is fixed because it decides which unit sheet
// is requested.
void reset_loaded_state() {
    test_support::reset_game_state();
    asset_half = 0;
    stage_assets_loaded = 0;
    difficulty = DIFFICULTY_EASY;
}

// One expected request: the name run_loader takes, the file, and how it is cut into cells. count
// may be smaller than per_row times rows, as with danger.png, which takes 3 cells from a 2 by 2
// sheet.
struct Expected {
    const char* loader;
    const char* path;
    int count, per_row, rows, w, h;
};

// A name that matches nothing loads nothing, so its case then fails on the empty log.
void run_loader(const std::string& name) {
    if (name == "common") load_common_assets();
    if (name == "title") load_title_assets();
    if (name == "opening") load_opening_assets();
    if (name == "ending") load_ending_assets();
    if (name == "board") load_clear_board_assets();
    // Rows 1 and 4 stand for the two sheet sets, since stages 1 to 3 and 4 onwards differ in the
    // set they use.
    if (name == "set1") load_enemy_half_assets(stage_row(1).sheet_set);
    if (name == "set2") load_enemy_half_assets(stage_row(4).sheet_set);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The digits after the five letters give the stage: "stage7" loads row 7.
    if (name.rfind("stage", 0) == 0) {
        const StageRow row = stage_row(std::atoi(name.c_str() + 5));
        // The first area's requests and the stage's own share one log, so a stage case can name a
        // map file or an enemy file.
        load_area_assets(row, 1);
        load_stage_assets(row);
    }
    if (name == "area3_2") load_area_assets(stage_row(3), 2);
}

TEST(AssetsLoadLog, EachLoaderAsksForItsFilesWithTheirCells) {
    // A size of 0 by 0 goes with a picture requested whole. The same file can be cut differently
    // by stage: bokan2parts2.bmp gives 1 cell in stage 5 and 5 in stage 7.
    const Expected cases[] = {
        {"common", "data/vrel/jiki0_jet.bmp", 10, 5, 2, 102, 64},
        {"common", "data/vrel/jiki0_0.bmp", 2, 1, 2, 102, 64},
        {"common", "data/vrel/shielden.bmp", 2, 2, 1, 112, 78},
        {"common", "data/enemy/target.png", 8, 2, 4, 256, 64},
        {"common", "data/item/item.bmp", 1, 1, 1, 0, 0},
        {"common", "data/info/danger.png", 3, 2, 2, 96, 96},
        {"common", "data/font.png", 96, 16, 6, 20, 20},
        {"common", "data/effect/bak9.png", 9, 3, 3, 96, 308},
        {"common", "data/effect/hitground2.png", 4, 2, 2, 96, 96},
        {"common", "data/weapon/parti7.png", 4, 2, 2, 128, 64},
        {"common", "data/weapon/beam.bmp", 12, 4, 3, 123, 115},
        {"common", "data/bullet/half2/b0.png", 12, 4, 3, 80, 40},
        {"common", "data/weapon/cLaser.bmp", 1, 1, 1, 0, 0},
        {"title", "data/effect/bak18.png", 1, 1, 1, 0, 0},
        {"title", "data/demo/demo_bak.png", 7, 3, 3, 96, 160},
        {"title", "data/title/weaponwaku2.png", 2, 1, 2, 192, 127},
        {"title", "data/title/menu_bg_.png", 1, 1, 1, 0, 0},
        {"opening", "data/title/trueboss.bmp", 1, 1, 1, 0, 0},
        {"ending", "data/demo/alphablack.png", 1, 1, 1, 0, 0},
        {"board", "data/board/geji.png", 2, 1, 2, 253, 20},
        {"set1", "data/enemy/half1/enemyR2_005_.bmp", 4, 4, 1, 144, 96},
        {"set1", "data/enemy/half1/Cater01.bmp", 4, 1, 4, 144, 32},
        {"set1", "data/bullet/half1/napalm.bmp", 9, 3, 3, 96, 160},
        {"set1", "data/enemy/half1/laser2.bmp", 1, 1, 1, 0, 0},
        {"set2", "data/bullet/half1/b22.png", 12, 4, 3, 48, 48},
        {"set2", "data/enemy/half2/enemyR2_3parts1.bmp", 8, 1, 8, 144, 32},
        {"stage1", "data/map/stage1_1/map1b.bmp", 144, 12, 12, 80, 80},
        {"stage1", "data/map/stage1_1/map1_2.bmp", 256, 16, 16, 40, 40},
        {"stage1", "data/enemy/stage1/chuboss1.bmp", 2, 1, 2, 1110, 272},
        {"stage1", "data/enemy/dash_eff2.bmp", 8, 2, 4, 160, 96},
        {"stage2", "data/enemy/stage2/boss2parts0_2.bmp", 3, 3, 1, 198, 284},
        {"stage3", "data/enemy/stage3/elevatorjiki.bmp", 6, 3, 2, 120, 80},
        {"stage3", "data/enemy/stage3/boss3_purple.bmp", 1, 1, 1, 0, 0},
        {"stage4", "data/bullet/half2/b4.PNG", 12, 4, 3, 96, 96},
        {"stage4", "data/enemy/stage4/contpart.bmp", 4, 2, 2, 256, 96},
        {"stage5", "data/map/stage5_1/bill_sav3.png", 1, 1, 1, 0, 0},
        {"stage5", "data/enemy/stage5/bokan2parts2.bmp", 1, 1, 1, 48, 16},
        {"stage6", "data/enemy/stage6/bossBeam.png", 6, 1, 6, 1280, 16},
        {"stage6", "data/map/stage6_1/map6b3.bmp", 1, 1, 1, 0, 0},
        {"stage7", "data/enemy/stage5/bokan2parts2.bmp", 5, 5, 1, 48, 16},
        {"stage7", "data/map/stage5_1/map5b2_.bmp", 1, 1, 1, 0, 0},
        {"area3_2", "data/map/stage3_2/map3b3.bmp", 1, 1, 1, 0, 0},
    };
    for (const Expected& e : cases) {
        // Each case starts from a reset and a fresh log, so no request from an earlier case can
        // satisfy it.
        reset_loaded_state();
        const auto log = logged([&] { run_loader(e.loader); });
        const int at = find_path(log, e.path);
        // This must stop the test, because -1 converted to size_t would index far outside the log.
        ASSERT_GE(at, 0) << e.loader << " " << e.path;
        const PlatformLoadRecord& r = log[size_t(at)];
        EXPECT_EQ(r.count, e.count) << e.path;
        EXPECT_EQ(r.per_row, e.per_row) << e.path;
        EXPECT_EQ(r.rows, e.rows) << e.path;
        EXPECT_EQ(r.cell_w, e.w) << e.path;
        EXPECT_EQ(r.cell_h, e.h) << e.path;
    }
}

TEST(AssetsLoadLog, CommonAssetsLoadTheirSoundsLastAndNoStageRows) {
    reset_loaded_state();
    const auto log = logged(load_common_assets);
    int sounds = 0;
    // The sound flag is added as 0 or 1, so the sum is the number of sound requests.
    for (const auto& r : log) sounds += r.sound;
    // The ranges in the note add up as 3 + 1 + 1 + 4 = 9 sounds left out.
    EXPECT_EQ(sounds, SOUND_COUNT - 9);  // all but 0-2, 21, 33 and 47-50
    EXPECT_FALSE(log.front().sound);
    EXPECT_TRUE(log.back().sound);
    EXPECT_LT(find_path(log, "data/effect/bak0.png"), find_path(log, "data/weapon/rifle_lav0.png"));
    // These two pictures belong to other loaders: bak18.png to the title and yakkyou1.bmp to the
    // loadout.
    EXPECT_EQ(find_path(log, "data/effect/bak18.png"), -1);
    EXPECT_EQ(find_path(log, "data/effect/yakkyou1.bmp"), -1);
    // A slot holding 0 was not filled, while a picture requested in these tests leaves -1. Row 2
    // must therefore stay untouched here, while both booster slots must be filled.
    for (int level = 0; level < SHOT_IMAGE_LEVELS; ++level)
        for (int frame = 0; frame < SHOT_IMAGE_FRAMES; ++frame) EXPECT_EQ(player_shot_images[2][level][frame], 0);
    EXPECT_EQ(player_booster_images[0], -1);
    EXPECT_EQ(player_booster_images[1], -1);
    unload_common_assets();
}

// The three pairs use each main and each special weapon once. Main m takes gun jiki1_m and shot
// sound m + 1. Special s counts the other way, with pod jiki4_(2 - s) and sound 6 - s, so special
// 0 gets jiki4_2 and jikishot6.
TEST(AssetsLoadout, EachWeaponLoadsItsGunPodAndSounds) {
    struct Case {
        int main, special;
        const char* gun;
        const char* pod;
        const char* shot;
        const char* special_sound;
    };
    const Case cases[] = {
        {0, 1, "data/vrel/jiki1_0.bmp", "data/vrel/jiki4_1.bmp", "data/se/jikishot1.wav", "data/se/jikishot5.wav"},
        {1, 2, "data/vrel/jiki1_1.bmp", "data/vrel/jiki4_0.bmp", "data/se/jikishot2.wav", "data/se/jikishot4.wav"},
        {2, 0, "data/vrel/jiki1_2.bmp", "data/vrel/jiki4_2.bmp", "data/se/jikishot3.wav", "data/se/jikishot6.wav"},
    };
    for (const Case& k : cases) {
        reset_loaded_state();
        player.main_weapon = int16_t(k.main);
        player.special_weapon = int16_t(k.special);
        effect_images[30][0] = 77;  // a stale case picture
        // The formula gives each tested pair its own stock, 11, 15 and 16, so reading the wrong
        // table entry shows up in the last check.
        special_stock_table[k.main][k.special] = int16_t(10 + k.main * 3 + k.special);
        const auto log = logged(load_loadout_assets);
        ASSERT_GE(log.size(), 5u);
        EXPECT_STREQ(log[0].path, "data/effect/yakkyou1.bmp");
        const int gun = find_path(log, k.gun), pod = find_path(log, k.pod);
        ASSERT_GE(gun, 0);
        ASSERT_GE(pod, 0);
        // Together with the next check this fixes the order as gun picture, main shot sound, then
        // jiki3_0.bmp.
        EXPECT_LT(gun, find_path(log, k.shot));
        EXPECT_LT(find_path(log, k.shot), find_path(log, "data/vrel/jiki3_0.bmp"));
        EXPECT_LT(pod, find_path(log, k.special_sound));
        EXPECT_EQ(find_path(log, "data/se/cruster.wav") >= 0, k.special == 0);
        // The planted 77 must go in every case: main weapon 2 leaves the slot empty at 0, and the
        // other two leave the -1 of a new load.
        EXPECT_EQ(effect_images[30][0], k.main == 2 ? 0 : -1);
        EXPECT_EQ(player.special_drain, k.special == 1 ? 60 : k.special == 2 ? 40 : 600);
        EXPECT_EQ(player.special_stock, 10 + k.main * 3 + k.special);
    }
}

// Every slot of every table, for the unload checks.
bool every_slot_zero(std::string* first_bad) {
    // The row and frame limits are asked for table by table, so tables of different shapes are
    // walked in full.
    for (int t = 0; t < ASSET_TABLE_COUNT; ++t)
        for (int r = 0; r < asset_table_rows(t); ++r)
            for (int f = 0; f < asset_table_frames(t); ++f)
                if (*asset_slot(t, r, f) != 0) {
                    *first_bad = std::to_string(t) + "/" + std::to_string(r) + "/" + std::to_string(f);
                    // Stops at the first filled slot, which the caller prints as table/row/frame,
                    // for example 3/12/0. The string is written only on this path.
                    return false;
                }
    return true;
}

// Loads the sets together and unloads them in turn, with the common set last. The loadout has no
// unload call of its own here, yet its slots must be zero at the end too.
TEST(AssetsUnload, EveryUnloaderZeroesItsSlotsAndClearsItsFlag) {
    reset_loaded_state();
    load_common_assets();
    load_loadout_assets();
    load_title_assets();
    unload_title_assets();
    EXPECT_EQ(title_assets_loaded, 0);
    load_opening_assets();
    load_briefing_assets();
    load_ending_assets();
    load_enemy_half_assets(stage_row(1).sheet_set);
    load_area_assets(stage_row(1), 1);
    load_stage_assets(stage_row(1));
    EXPECT_EQ(stage_assets_loaded, 1);
    EXPECT_EQ(asset_half, FIRST_SHEET_SET);
    unload_opening_assets();
    unload_briefing_assets();
    unload_ending_assets();
    unload_stage_assets();
    // The board is loaded after the stage has been unloaded, so the next checks see the board's
    // own scenery: frames 0 and 2 are filled and frame 3 stays empty.
    load_clear_board_assets();
    EXPECT_EQ(scenery_images[0][0], -1);
    EXPECT_EQ(scenery_images[0][2], -1);
    EXPECT_EQ(scenery_images[0][3], 0);
    unload_clear_board_assets();
    unload_enemy_half_assets();
    // The four flags are joined with OR, so the result is 0 only when all of them are clear.
    EXPECT_EQ(opening_assets_loaded | briefing_assets_loaded | ending_assets_loaded | clear_board_loaded, 0);
    EXPECT_EQ(stage_assets_loaded, 0);
    EXPECT_EQ(asset_half, 0);
    // The boss markers, effects and font are the common set's until the end.
    EXPECT_EQ(part_images[12][0], -1);
    unload_common_assets();
    std::string bad;
    EXPECT_TRUE(every_slot_zero(&bad)) << bad;
}

// Marker values are planted without any load, so an unloader that ignored its clear flag would
// wipe them.
TEST(AssetsUnload, UnloadersWithAClearFlagDoNothing) {
    reset_loaded_state();
    scene_images[0] = 5;
    panel_image = 6;
    map_enemy_images[10][0] = 7;
    item_images[5][0] = 8;
    unload_title_assets();
    unload_opening_assets();
    unload_briefing_assets();
    unload_ending_assets();
    unload_clear_board_assets();
    unload_stage_assets();
    unload_enemy_half_assets();
    EXPECT_EQ(scene_images[0], 5);
    EXPECT_EQ(panel_image, 6);
    EXPECT_EQ(map_enemy_images[10][0], 7);
    EXPECT_EQ(item_images[5][0], 8);
    // The markers are cleared by hand because the unloaders have just left them in place, and
    // other tests expect empty slots.
    scene_images[0] = panel_image = map_enemy_images[10][0] = item_images[5][0] = 0;
}

TEST(AssetsSheetSet, StageThreeToFourSwapsTheSetsAndFourToFiveKeepsThem) {
    reset_loaded_state();
    auto log = logged([] { load_enemy_half_assets(stage_row(3).sheet_set); });
    EXPECT_GE(find_path(log, "data/enemy/half1/enemyR1_000.bmp"), 0);
    EXPECT_EQ(asset_half, FIRST_SHEET_SET);
    // Asking for the set already in place must make no request at all.
    log = logged([] { load_enemy_half_assets(stage_row(3).sheet_set); });
    EXPECT_TRUE(log.empty());
    map_enemy_images[9][15] = 99;  // a first-set slot that the second set does not fill
    log = logged([] { load_enemy_half_assets(stage_row(4).sheet_set); });
    EXPECT_GE(find_path(log, "data/enemy/half2/enemyR1_000.bmp"), 0);
    EXPECT_EQ(find_path(log, "data/enemy/half1/enemyR1_000.bmp"), -1);
    EXPECT_EQ(asset_half, SECOND_SHEET_SET);
    // The planted 99 has to be gone although the new set writes nothing there, which shows that
    // the old set is emptied before the swap rather than just overwritten.
    EXPECT_EQ(map_enemy_images[9][15], 0);
    log = logged([] { load_enemy_half_assets(stage_row(5).sheet_set); });
    EXPECT_TRUE(log.empty());
    unload_enemy_half_assets();
}

TEST(AssetsSheetSet, HardDifficultyChoosesTheOtherUnitSheet) {
    for (int d = 0; d < 4; ++d) {
        reset_loaded_state();
        difficulty = int16_t(d);
        const auto log = logged([] { load_enemy_half_assets(stage_row(1).sheet_set); });
        // Difficulties 0 and 1 take the name with the trailing underscore, 2 and 3 the one
        // without. Checking both names also catches a loader that requests both sheets.
        EXPECT_EQ(find_path(log, "data/enemy/half1/enemyR2_005.bmp") >= 0, d >= 2);
        EXPECT_EQ(find_path(log, "data/enemy/half1/enemyR2_005_.bmp") >= 0, d < 2);
        // This has to come before the next reset, which clears asset_half and would make the
        // unloader skip its work.
        unload_enemy_half_assets();
    }
}

// The control check loads normal's sheet (the easy one) on any difficulty.
TEST(AssetsSheetSet, TheControlCheckTakesNormalsUnitSheet) {
    for (int d = 0; d < 4; ++d) {
        reset_loaded_state();
        // Set after the reset so that the reset cannot undo it. Difficulties 2 and 3 are the
        // telling ones, as they would otherwise pick the other sheet.
        menu_cursors[0] = MODE_CONTROL_CHECK;
        difficulty = int16_t(d);
        const auto log = logged([] { load_enemy_half_assets(stage_row(1).sheet_set); });
        EXPECT_EQ(find_path(log, "data/enemy/half1/enemyR2_005.bmp"), -1) << d;
        EXPECT_GE(find_path(log, "data/enemy/half1/enemyR2_005_.bmp"), 0) << d;
        unload_enemy_half_assets();
    }
    menu_cursors[0] = MODE_START;
}

TEST(AssetsStageSprites, StageOnePartRowThirtyHasNoFirstFrame) {
    reset_loaded_state();
    load_stage_assets(stage_row(1));
    EXPECT_EQ(part_images[30][0], 0);
    EXPECT_EQ(part_images[30][1], -1);
    // The unloader does nothing while this flag is clear, so it is set here to make sure the
    // sprites are released.
    stage_assets_loaded = 1;
    unload_stage_assets();
}

// ---- text scripts ---------------------------------------------------------------------

class AssetsScript : public ::testing::Test {
protected:
    test_support::TempFolder folder;
    // A fatal failure in SetUp keeps the test body from running without its folder.
    void SetUp() override { ASSERT_TRUE(folder.make("assets_script_")); }
    // Every call overwrites the same script.txt, so a test must read one script before writing the
    // next.
    std::string write(const std::string& bytes) {
        const std::string path = folder.path() + "/script.txt";
        // Binary mode keeps the \r\n pairs exactly as given on any platform.
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }
};

TEST_F(AssetsScript, LinesEndAtTheFirstEmptyLineOrAfterSixtyFour) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    std::string many;
    for (int i = 0; i < 70; ++i) many += "L" + std::to_string(i) + "\r\n";
    // Only \r\n ends a line, so a lone \n stays inside "A\nB". A final line without an ending
    // still counts, and an empty first line gives no lines at all.
    const Case cases[] = {
        {"\r\nFIRST\r\n", {}},
        {"ONE\r\nTWO\r\n\r\nTHREE\r\n", {"ONE", "TWO"}},
        {"ONE\r\nLAST", {"ONE", "LAST"}},
        {"A\nB\r\n", {"A\nB"}},
        {"", {}},
    };
    for (const Case& k : cases) {
        read_text_script(write(k.text).c_str());
        ASSERT_EQ(text_line_count, int(k.lines.size())) << k.text;
        for (size_t i = 0; i < k.lines.size(); ++i) EXPECT_EQ(text_lines[i], k.lines[i]);
    }
    read_text_script(write(many).c_str());
    // Of the 70 lines L0 to L69 the first 64 are kept, so the last one is L63.
    EXPECT_EQ(text_line_count, 64);
    EXPECT_STREQ(text_lines[63], "L63");
    // The previous read left a count of 64, so a result of 0 shows that a missing file resets it.
    read_text_script((folder.path() + "/missing.txt").c_str());
    EXPECT_EQ(text_line_count, 0);
}

TEST_F(AssetsScript, LongLinesAreCutAfterSixtyThreeBytesBetweenCharacters) {
    read_text_script(write(std::string(70, 'a') + "\r\nB\r\n").c_str());
    // The cut part is carried on, not dropped: 70 letters become lines of 63 and 7, and "B" is the
    // third.
    ASSERT_EQ(text_line_count, 3);
    EXPECT_EQ(std::string(text_lines[0]), std::string(63, 'a'));
    EXPECT_EQ(std::string(text_lines[1]), std::string(7, 'a'));
    EXPECT_STREQ(text_lines[2], "B");
    // A two-byte character at bytes 63 and 64 moves whole to the next line.
    const std::string kanji = "\x8d\xec";
    read_text_script(write(std::string(62, 'a') + kanji + "z\r\n").c_str());
    ASSERT_EQ(text_line_count, 2);
    EXPECT_EQ(std::string(text_lines[0]), std::string(62, 'a'));
    EXPECT_EQ(std::string(text_lines[1]), kanji + "z");
}

TEST_F(AssetsScript, BriefingsOneToSixCountCharactersAndSevenCountsLines) {
    // The briefing loader opens its script by a relative path, so the test works from inside the
    // temporary folder.
    test_support::ScopedWorkingFolder inside;
    ASSERT_TRUE(inside.enter(folder.path()));
    mkdir("data", 0755);
    const int16_t previous_stage = stage_number;
    for (int stage : {0, 2, 6, 7, 99}) {
        // The expected file number is the stage held within 1 to 7: stage 0 reads demo1.txt and
        // stage 99 reads demo7.txt.
        const int n = stage < 1 ? 1 : stage > 7 ? 7 : stage;
        const std::string path = "data/demo" + std::to_string(n) + ".txt";
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs("ONE\r\nTWO\r\n", file);
        std::fclose(file);
        stage_number = int16_t(stage);
        // Cleared each time because stages 0, 2 and 6 all expect 128, and a count left from the
        // round before would pass unnoticed.
        text_line_count = 0;
        load_briefing_assets();
        // The file is the same two short lines each time. Briefings 1 to 6 still give a fixed 128,
        // while briefing 7 gives the 2 lines read.
        EXPECT_EQ(text_line_count, n <= 6 ? 128 : 2) << stage;
        EXPECT_EQ(briefing_assets_loaded, 1);
        unload_briefing_assets();
        // Removed so that the next round can find only the file written for its own stage.
        std::remove(path.c_str());
    }
    stage_number = previous_stage;
    ASSERT_TRUE(inside.leave());
}

}  // namespace
