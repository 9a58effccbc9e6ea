// The stand-in data generator: its tree, loaded by the game's own loaders on
// the real platform layer (dummy drivers), has every file and every map.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "enemies/actor_driver.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "records/run_state.h"
#include "services/asset_catalogue.h"
#include "services/common_assets.h"
#include "services/hud_font.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "tests/support/test_support.h"
#include "world/fmf_map.h"
#include "world/player_camera.h"
#include "world/stage_load.h"

namespace {

// The generated tree, kept for the whole suite.
test_support::TempFolder game_folder;
test_support::ScopedWorkingFolder inside_game_folder;

class StandinData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(game_folder.make("standin_data_"));
        const std::string command =
            std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + game_folder.path() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(inside_game_folder.enter(game_folder.path()));
        platform_test_use_headless_drivers();
        ASSERT_EQ(sys_init(), 0);
        gfx_set_transparent_color(255, 0, 255);
    }
    static void TearDownTestSuite() {
        sys_end();
        EXPECT_TRUE(inside_game_folder.leave());
        game_folder.remove();
    }
    void SetUp() override {
        asset_half = 0;
        stage_assets_loaded = 0;
        difficulty = 0;
        platform_test_clear_load_log();
        platform_test_log_loads(true);
    }
    void TearDown() override { platform_test_log_loads(false); }
};

// Every file the log recorded exists.
void expect_every_logged_file_exists() {
    ASSERT_GT(platform_test_load_log_size(), 0);
    for (int i = 0; i < platform_test_load_log_size(); ++i) {
        struct stat info;
        const char* path = platform_test_load_log_entry(i)->path;
        EXPECT_EQ(stat(path, &info), 0) << path;
    }
}

int image_width(int handle) {
    int w = 0, h = 0;
    gfx_get_image_size(handle, &w, &h);
    return w;
}

int image_height(int handle) {
    int w = 0, h = 0;
    gfx_get_image_size(handle, &w, &h);
    return h;
}

TEST_F(StandinData, EveryStageLoadsItsMapsAndAssetsWithoutAMissingFile) {
    struct Area {
        int stage, area;
    };
    const Area areas[] = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {99, 1}};
    for (const Area& a : areas) {
        platform_test_clear_load_log();
        player.x = -5;
        if (a.area == 2) unload_area_assets();
        ASSERT_TRUE(load_stage_area(a.stage, a.area)) << a.stage << "_" << a.area;
        expect_every_logged_file_exists();
        EXPECT_GT(player.x, 0) << "no player start in " << a.stage;
        EXPECT_GE(map_columns, 16);
        EXPECT_GE(map_rows, 11);
        EXPECT_GT(map_enemy_images[10][0] | part_images[42][0], 0);
        if (a.stage != 5 && a.stage != 7) {
            EXPECT_GT(map_back_images[0], 0);
            EXPECT_GT(background_columns, 0);
        }
        if (a.area == 1 && a.stage != 3) {
            unload_stage_assets();
        }
    }
    unload_stage_assets();
    unload_enemy_half_assets();
}

// A stage's first load decodes its pictures ahead: exactly the ones it loads.
TEST_F(StandinData, EveryStageDecodesAheadExactlyThePicturesItLoads) {
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        platform_test_clear_load_log();
        ASSERT_TRUE(load_stage_area(stage, 1));
        int pictures = 0;
        for (int i = 0; i < platform_test_load_log_size(); ++i) {
            const PlatformLoadRecord* record = platform_test_load_log_entry(i);
            if (record->sound) continue;
            EXPECT_TRUE(platform_test_was_predecoded(record->path)) << record->path;
            ++pictures;
        }
        EXPECT_GT(pictures, 0);
        EXPECT_EQ(platform_test_predecoded_left(), 0);
        unload_stage_assets();
        if (stage == 2 || stage == 5) unload_enemy_half_assets();  // the next loads its set anew
    }
    unload_enemy_half_assets();
}

TEST_F(StandinData, TheCommonSceneAndLoadoutAssetsAllLoad) {
    load_common_assets();
    for (int main_weapon = 0; main_weapon < 3; ++main_weapon) {
        player.main_weapon = int16_t(main_weapon);
        player.special_weapon = int16_t(2 - main_weapon);
        load_loadout_assets();
        EXPECT_GT(player_gun_images[1], 0);
        EXPECT_GT(player_pod_images[3], 0);
    }
    load_title_assets();
    unload_title_assets();
    load_opening_assets();
    EXPECT_GT(text_line_count, 0);
    unload_opening_assets();
    stage_number = 1;
    load_briefing_assets();
    EXPECT_GT(text_line_count, 0);
    unload_briefing_assets();
    load_ending_assets();
    EXPECT_GT(text_line_count, 0);
    unload_ending_assets();
    load_clear_board_assets();
    unload_clear_board_assets();
    expect_every_logged_file_exists();
    EXPECT_GT(font_glyphs[65], 0);
    EXPECT_EQ(image_width(font_glyphs[95]), 20);
    for (int id = 3; id < 21; ++id) EXPECT_GT(sound_handles[id], 0) << id;
    unload_common_assets();
}

// The pictures drawn over menu text and cursors keep only a rim: inside, what
// lies under them shows.
TEST_F(StandinData, FramesDrawnOverTextAreTransparentInside) {
    load_title_assets();
    struct Frame {
        const char* name;
        int handle;
        int w, h;  // 0: any size
    } frames[] = {
        {"row backing", scenery_images[3][2], 240, 24},      {"lit row backing", scenery_images[3][1], 240, 24},
        {"page overlay", scenery_images[3][0], 640, 480},    {"title frame", scenery_images[2][2], 640, 480},
        {"main weapon row", scenery_images[4][0], 616, 166}, {"special weapon row", scenery_images[0][1], 616, 166},
        {"weapon choice", scenery_images[1][0], 192, 127},
    };
    const uint32_t under = gfx_make_color(10, 200, 30);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        int w = 0, h = 0;
        ASSERT_EQ(gfx_get_image_size(frame.handle, &w, &h), 0);
        EXPECT_EQ(w, frame.w);
        EXPECT_EQ(h, frame.h);
        gfx_set_blend_mode(BLEND_NONE, 0);
        gfx_draw_box(0, 0, 640, 480, under, 1);
        gfx_draw_image(0, 0, frame.handle, 1);
        // A cursor near the left edge and text across the middle.
        for (const int x : {5, w / 2, w - 6}) {
            for (const int y : {4, h / 2, h - 5})
                EXPECT_EQ(platform_test_read_pixel(x, y) & 0xffffff, 0x0ac81eu) << x << "," << y;
        }
        EXPECT_NE(platform_test_read_pixel(0, 0) & 0xffffff, 0x0ac81eu);  // the rim itself shows
    }
    unload_title_assets();
}

TEST_F(StandinData, CutOutsGetTheirWholeRectangle) {
    load_common_assets();
    load_enemy_half_assets(stage_row(1).sheet_set);
    EXPECT_EQ(image_width(item_container_images[3]), 40);
    EXPECT_EQ(image_height(item_images[8][3]), 12);
    EXPECT_EQ(image_width(part_images[3][11]), 56);
    EXPECT_EQ(image_height(part_images[3][11]), 94);
    load_enemy_half_assets(stage_row(4).sheet_set);
    EXPECT_EQ(image_height(item_images[5][3]), 8);
    load_stage_assets(stage_row(4));
    stage_assets_loaded = 1;
    EXPECT_EQ(image_width(part_images[6][15]), 64);
    EXPECT_EQ(image_height(part_images[6][15]), 192);
    EXPECT_EQ(image_width(part_images[43][5]), 64);
    EXPECT_EQ(image_height(part_images[20][7]), 64);
    unload_stage_assets();
    unload_enemy_half_assets();
    unload_common_assets();
}

TEST_F(StandinData, SampleReplaysScriptsAndMusicHaveTheirShape) {
    for (int d = 0; d < 4; ++d) {
        struct stat info;
        const std::string path = "data/mihon" + std::to_string(d) + ".rpy";
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_size, 512000);
        // The demonstration plays it as a game: the mech walks right and
        // fires through most of its first minute, never standing idle long.
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 512000u);
        int walking = 0, firing = 0, idle_run = 0, longest_idle = 0;
        for (int f = 2; f < 2 + 3600; ++f) {
            const uint8_t b = uint8_t(bytes[size_t(f)]);
            walking += (b & INPUT_RIGHT) != 0;
            firing += (b & INPUT_FIRE) != 0;
            idle_run = b == 0 ? idle_run + 1 : 0;
            longest_idle = std::max(longest_idle, idle_run);
        }
        EXPECT_GT(walking, 3600 / 2) << path;
        EXPECT_GT(firing, 3600 / 2) << path;
        EXPECT_EQ(longest_idle, 0) << path;
    }
    for (int set : {1, 4, 6, 8, 9}) {
        load_music_set(set);
        EXPECT_GT(music_handles[0], 0) << set;
    }
    load_music_set(0);
    expect_every_logged_file_exists();
    // Scripts end their lines with CR LF.
    FILE* file = std::fopen("data/ed.txt", "rb");
    ASSERT_NE(file, nullptr);
    char bytes[64] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes - 1, file);
    std::fclose(file);
    const std::string text(bytes, got);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
}

int live_records(const Actor* pool, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += pool[i].state != STATE_FREE;
    return n;
}

// Together the first sheet set's maps (stages 1 to 3 and the control check)
// place every first-set map-enemy type and use every wave generator; the
// generators that release heavy tanks stay in stage 1, where the tank's stage
// part is a gun.
TEST_F(StandinData, TheFirstSetMapsHoldEveryCommonEnemyAndGenerator) {
    struct Area {
        int stage, area;
    };
    const Area areas[] = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {99, 1}};
    std::set<int> map_types, generators, unit_types;
    for (const Area& a : areas) {
        if (a.area == 2) unload_area_assets();
        ASSERT_TRUE(load_stage_area(a.stage, a.area)) << a.stage;
        for (int row = 0; row < map_rows; ++row) {
            for (int column = 0; column < map_columns; ++column) {
                const int code = map_object_layer[row * MAP_MAX_COLUMNS + column];
                if (code >= 1 && code <= 10) map_types.insert(code - 1);
                if (code < 65 || code > 76) continue;
                generators.insert(code);
                if (code == 66 || code == 75 || code == 76) {
                    EXPECT_EQ(a.stage, 1) << "generator " << code;
                }
            }
        }
        // Walking the view across the map releases the units of its generators.
        clear_object_pools();
        stage_number = int16_t(a.stage);
        difficulty = DIFFICULTY_NORMAL;
        boss_state = 0;
        boss_fight = 0;
        player.motion_code = 2;
        player.y = 200.0;
        scroll_y = 0.0;
        play_frame = 0;
        for (double x = 0.0; x <= map_columns * 40.0 - 640.0; x += 1.0) {  // a slow walk
            scroll_x = -x;
            player.x = x + 320.0;
            update_actors();
            ++play_frame;
            for (const Actor& u : spawned_unit_pool) {
                if (u.state != STATE_FREE && u.type < 10) unit_types.insert(u.type);  // the common types
            }
        }
    }
    EXPECT_EQ(unit_types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(map_types, (std::set<int>{0, 1, 2, 3, 4, 8, 9}));
    std::set<int> every_generator;
    for (int code = 65; code <= 76; ++code) every_generator.insert(code);
    EXPECT_EQ(generators, every_generator);
    unload_stage_assets();
    unload_enemy_half_assets();
}

// Each stand-in map holds object codes that its sheet set can run: its placed
// records exist from the first frame, only wave generators stay in the layer,
// and walking the view across the map lets the generators release units.
TEST_F(StandinData, EveryStageSpawnsItsPlacementsAndItsWaves) {
    struct Area {
        int stage, area;
        bool waves;
    };
    const Area areas[] = {{1, 1, true},  {2, 1, true}, {3, 1, true},  {3, 2, true}, {4, 1, true},
                          {5, 1, false}, {6, 1, true}, {7, 1, false}, {99, 1, true}};
    for (const Area& a : areas) {
        if (a.area == 2) unload_area_assets();
        ASSERT_TRUE(load_stage_area(a.stage, a.area)) << a.stage;
        clear_object_pools();
        stage_number = int16_t(a.stage);
        boss_state = 0;
        boss_fight = 0;
        player.motion_code = 2;
        play_frame = 0;
        scroll_x = 0.0;
        scroll_y = 0.0;
        update_actors();
        EXPECT_GE(live_records(map_enemy_pool, MAP_ENEMY_COUNT), 3) << a.stage;
        const bool first_set = a.stage <= 3 || a.stage == 99;
        for (const Actor& e : map_enemy_pool) {
            if (e.state == STATE_FREE || e.type >= 10) continue;
            // The first set runs nothing for types 5-7, the second for 7-9.
            if (first_set) {
                EXPECT_TRUE(e.type < 5 || e.type > 7) << a.stage << " type " << e.type;
            } else {
                EXPECT_LT(e.type, 7) << a.stage << " type " << e.type;
            }
        }
        for (int row = 0; row < map_rows; ++row) {
            for (int column = 0; column < map_columns; ++column) {
                const int code = map_object_layer[row * MAP_MAX_COLUMNS + column];
                if (code == 0) continue;
                EXPECT_TRUE(code >= 65 && code <= 76) << a.stage << " code " << code;
                // The second set has units only for generators 65-68 and 74-76.
                if (!first_set) {
                    EXPECT_TRUE(code <= 68 || code >= 74) << a.stage << " code " << code;
                }
            }
        }
        // Units come and go with the view, so any unit seen on the way counts.
        const double far_end = map_columns * 40.0 - 640.0;
        scroll_y = -(map_rows * 40.0 - 420.0);  // the view down at the floor, where the generators sit
        bool any_unit = false;
        for (double x = 0.0; x <= far_end; x += 4.0) {
            scroll_x = -x;
            player.x = x + 320.0;
            ++play_frame;
            update_actors();
            any_unit = any_unit || live_records(spawned_unit_pool, SPAWNED_UNIT_COUNT) > 0;
        }
        EXPECT_EQ(any_unit, a.waves) << a.stage;
        if (a.area == 1 && a.stage != 3) unload_stage_assets();
    }
    unload_stage_assets();
    unload_enemy_half_assets();
}

// The second set's placements sit where their types need them: ceiling
// turrets under a ceiling, walkers only where their sheets load, hover
// platforms inside a scroll lock, no carried bomb on its own, and in stage 4
// a deep map whose big walker lies beyond boss trigger 1.
TEST_F(StandinData, SecondSetPlacementsSitWhereTheirTypesNeed) {
    for (int stage = 4; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(load_stage_area(stage, 1));
        int walkers = 0;
        for (int row = 0; row < map_rows; ++row) {
            for (int column = 0; column < map_columns; ++column) {
                const int code = map_object_layer[row * MAP_MAX_COLUMNS + column];
                EXPECT_NE(code, 8) << column << "," << row;
                if (code == 2) {
                    ASSERT_GT(row, 0);
                    EXPECT_EQ(map_collision_layer[(row - 1) * MAP_MAX_COLUMNS + column], 1) << column << "," << row;
                }
                if (code == 3 || code == 5) {
                    EXPECT_TRUE(stage == 4 || stage == 6) << column << "," << row;
                }
                if (code == 6) {
                    EXPECT_GT(scroll_limit_right[0], column * 40) << column << "," << row;
                }
                if (code == 3 && stage == 4) {
                    ++walkers;
                    EXPECT_GT(column * 40, boss_trigger_x[1]);
                }
            }
        }
        if (stage == 4) {
            EXPECT_GT(map_rows, 30);
            EXPECT_GE(boss_trigger_x[1], 0);
            EXPECT_GT(boss_trigger_y[1], 1200);
            EXPECT_EQ(walkers, 1);
        }
        unload_stage_assets();
    }
    unload_enemy_half_assets();
}

}  // namespace

namespace {

// Stage 1 is a whole stage: the mech starts in the air for the transport's
// intro, the battleship waits behind trigger 0 and the barrier with the
// buildings on its race to x 5120 inside lock 0, the walker boss lies beyond
// trigger 1 in a map long enough for its walk, and the background holds
// exactly one tower shield and no carrier.
TEST_F(StandinData, StageOneHoldsItsSetPiecesWhereTheyPlay) {
    ASSERT_TRUE(load_stage_area(1, 1));
    clear_object_pools();
    stage_number = 1;
    asset_half = 1;
    boss_state = 0;
    boss_fight = 0;
    boss_triggers[0] = boss_triggers[1] = 0;
    play_frame = 0;
    scroll_x = 0.0;
    scroll_y = 0.0;
    const double start_feet = player.y + player.body_bottom_extent;
    update_actors();
    EXPECT_LE(start_feet, 360.0 - 80.0) << "the mech starts in the air";
    EXPECT_GE(map_columns, 275);

    int towers = 0;
    for (const Actor& s : scenery_pool) towers += s.state != STATE_FREE && s.type == 7;
    EXPECT_EQ(towers, 1);
    EXPECT_EQ(scenery_pool[stage_timeline].type, 7);

    const Actor* battleship = nullptr;
    const Actor* boss = nullptr;
    std::vector<const Actor*> buildings;
    for (const Actor& e : map_enemy_pool) {
        if (e.state == STATE_FREE) continue;
        EXPECT_NE(e.type, 16) << "no carrier in stage 1";
        if (e.type == 10) battleship = &e;
        if (e.type == 11) boss = &e;
        if (e.type >= 13 && e.type <= 15) buildings.push_back(&e);
    }
    ASSERT_NE(battleship, nullptr);
    ASSERT_NE(boss, nullptr);
    const double trigger0 = boss_trigger_x[0], trigger1 = boss_trigger_x[1];
    EXPECT_LT(trigger0, barrier_left_col * 40.0);
    EXPECT_LT(barrier_right_col * 40.0, battleship->x);
    // From the barrier the view's right edge (about 320 px ahead) reaches it.
    EXPECT_LT(battleship->x, barrier_left_col * 40.0 + 320.0);
    EXPECT_LT(battleship->x, 5120.0);
    EXPECT_GE(scroll_limit_right[0], 5120 + 560);
    EXPECT_GE(buildings.size(), 3u);
    for (const Actor* b : buildings) {
        EXPECT_GT(b->x, battleship->x) << b->type;
        EXPECT_LE(b->x, 5120.0 + 444.0) << b->type;
    }
    EXPECT_GT(trigger1, scroll_limit_right[0]);
    EXPECT_GT(boss->x, trigger1);
    EXPECT_LE(scroll_limit_left[1], 5120);
    EXPECT_GE(scroll_limit_right[1], 10520 + 640);
    unload_stage_assets();
    unload_enemy_half_assets();
}

// Stage 3's first area ends at the elevator where the walk stops (x 4480),
// with nothing solid above it up to y 800, where the ride ends, past the
// mech's arena; its second area holds the spider in the shaft whose walls its
// bullets bounce between, the wreck, and the boss behind trigger 0 over an
// arena floor under every hatch.
TEST_F(StandinData, StageThreeHoldsItsSetPiecesWhereTheyPlay) {
    const auto cell = [](double x, double y) {
        return map_collision_layer[int(y / 40.0) * MAP_MAX_COLUMNS + int(x / 40.0)];
    };
    const auto first_of = [](const Actor* pool, int count, int type) -> const Actor* {
        for (int i = 0; i < count; ++i) {
            if (pool[i].state != STATE_FREE && pool[i].type == type) return &pool[i];
        }
        return nullptr;
    };
    const auto start_area = [](int area) {
        if (area == 2) unload_area_assets();
        ASSERT_TRUE(load_stage_area(3, area));
        clear_object_pools();
        stage_number = 3;
        stage_area = int16_t(area);
        asset_half = 1;
        boss_state = 0;
        boss_fight = 0;
        play_frame = 0;
        scroll_x = 0.0;
        scroll_y = 0.0;
        update_actors();
    };
    ASSERT_NO_FATAL_FAILURE(start_area(1));
    const Actor* elevator = first_of(map_enemy_pool, MAP_ENEMY_COUNT, 12);
    const Actor* mech = first_of(map_enemy_pool, MAP_ENEMY_COUNT, 10);
    ASSERT_NE(elevator, nullptr);
    ASSERT_NE(mech, nullptr);
    EXPECT_EQ(elevator->x, 4480.0);
    EXPECT_GT(elevator->y, 800.0 + 200.0);  // a ride of its own
    for (double y = 800.0; y < elevator->y; y += 40.0) {
        for (double x = elevator->x - 200.0; x <= elevator->x + 200.0; x += 40.0) {
            EXPECT_NE(cell(x, y), 1) << x << "," << y;
        }
    }
    EXPECT_EQ(cell(4480.0, elevator->y + 20.0), 1);  // the floor the walk ends on
    EXPECT_LT(boss_trigger_x[0], mech->x);
    EXPECT_LT(mech->x, scroll_limit_right[0]);
    EXPECT_LT(scroll_limit_right[0], 4000);
    EXPECT_GE(scroll_limit_y[2], 0);  // lock 2 holds once the mech is down
    EXPECT_GE(scroll_limit_right[2], 4480 + 320);

    ASSERT_NO_FATAL_FAILURE(start_area(2));
    EXPECT_GT(player.x, 0.0);
    const Actor* spider = first_of(map_enemy_pool, MAP_ENEMY_COUNT, 13);
    const Actor* boss = first_of(map_enemy_pool, MAP_ENEMY_COUNT, 11);
    ASSERT_NE(spider, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(first_of(scenery_pool, SCENERY_COUNT, 0), nullptr);
    EXPECT_GT(spider->x, 440.0);
    EXPECT_LT(spider->x, 840.0);
    EXPECT_GE(spider->y, 880.0);
    EXPECT_LE(spider->y, 1200.0 + 1.0);  // its first frame has moved it
    for (double y = 880.0; y <= 1200.0; y += 40.0) {
        EXPECT_EQ(cell(420.0, y), 1) << y;  // the shaft's walls, just outside 440 and 840
        EXPECT_EQ(cell(860.0, y), 1) << y;
    }
    EXPECT_GE(boss_trigger_x[0], 0);
    EXPECT_LT(boss_trigger_x[0], boss->x);
    EXPECT_EQ(boss_trigger_y[0], 400);  // only the arena is above it
    for (int k = 0; k < 10; ++k) {
        const double x = 171.0 + 122.0 * k;
        const int floor = cell(x, 400.0);
        EXPECT_TRUE(floor == 1 || floor == 33) << "hatch " << k;
        EXPECT_NE(cell(x, 380.0), 1) << "hatch " << k;
        EXPECT_EQ(spawned_unit_pool[22 + k].type, 10) << k;
    }
    unload_stage_assets();
    unload_enemy_half_assets();
}

// Stage 5 flies over a deck that lies below where the closing lift ends, its
// set pieces take the first map-enemy slots, under the fixed slots (54 to 83)
// that the wave formations overwrite, and once the mothership is gone its
// frozen side limits hold the camera through lock 0 until the mid-boss is
// beaten.
// The finale's camera holds the view the mech's start anchors (about x 60
// to 700, y 30 to 450): the station and its module's burst 120 px below it,
// the wreck and the 70 px it sinks before it explodes, and the missile
// ship's hatch and engines (481 to 219 px before it) all lie well inside.
TEST_F(StandinData, StageSevenShowsItsSetPiecesInTheView) {
    ASSERT_TRUE(load_stage_area(7, 1));
    clear_object_pools();
    stage_number = 7;
    asset_half = 2;
    stage_timeline = 0;
    play_frame = 0;
    scroll_x = 0.0;
    scroll_y = 0.0;
    update_actors();
    constexpr double LEFT = 100.0, RIGHT = 600.0, TOP = 60.0, BOTTOM = 400.0;
    const auto inside = [&](double x, double y) { return x >= LEFT && x <= RIGHT && y >= TOP && y <= BOTTOM; };
    const Actor* ship = nullptr;
    const Actor* station = nullptr;
    const Actor* wreck = nullptr;
    for (const Actor& e : map_enemy_pool) {
        if (e.state == STATE_FREE) continue;
        if (e.type == 10) ship = &e;
        if (e.type == 11) station = &e;
        if (e.type == 12) wreck = &e;
    }
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(station, nullptr);
    ASSERT_NE(wreck, nullptr);
    EXPECT_TRUE(inside(station->x, station->y)) << station->x << "," << station->y;
    EXPECT_TRUE(inside(station->x, station->y + 120.0)) << "the module's burst";
    EXPECT_TRUE(inside(wreck->x, wreck->y)) << wreck->x << "," << wreck->y;
    EXPECT_TRUE(inside(wreck->x, wreck->y + 70.0)) << "where it explodes";
    EXPECT_TRUE(inside(ship->x - 481.0, 360.0)) << "the hatch, risen";
    EXPECT_TRUE(inside(ship->x - 219.0, 360.0)) << "the last of the three engines";
}

TEST_F(StandinData, StageFiveKeepsItsSetPiecesBelowTheFormationSlotsAndFreezesTheView) {
    ASSERT_TRUE(load_stage_area(5, 1));
    clear_object_pools();
    stage_number = 5;
    asset_half = 2;
    boss_state = 0;
    boss_fight = 0;
    midboss_done = 0;
    stage_timeline = 480;
    play_frame = 0;
    scroll_x = 0.0;
    scroll_y = -2580.0;
    update_actors();
    const int middle_column = map_columns / 2;
    EXPECT_EQ(map_collision_layer[74 * MAP_MAX_COLUMNS + middle_column], 1);  // the deck's top at y 2960
    EXPECT_GT(player.y, 2782.0);
    int highest = -1, mothership = -1, types_seen = 0;
    for (int slot = 0; slot < MAP_ENEMY_COUNT; ++slot) {
        const Actor& e = map_enemy_pool[slot];
        if (e.state == STATE_FREE) continue;
        highest = slot;
        types_seen |= 1 << (e.type - 10);
        if (e.type == 12) mothership = slot;
        EXPECT_NE(e.type, 14) << "the events place the station";
    }
    EXPECT_LT(highest, 54);
    EXPECT_EQ(types_seen, 0xff & ~(1 << 4));  // the mid-boss, the boss and every set piece but the station
    ASSERT_GE(mothership, 0);
    EXPECT_GE(scroll_limit_y[0], 0);
    EXPECT_GT(scroll_limit_y[0], player.y);  // lock 0 holds where the mech flies
    EXPECT_GE(barrier_left_col, 0);
    EXPECT_GE(camera_zone_bottom[0], 0);

    // The mothership blows up at 50 and is gone 161 frames later.
    player.x = 300.0;
    for (int f = 0; f < 60; ++f) update_player_camera();
    stage_timeline = 50;
    int frames = 0;
    while (map_enemy_pool[mothership].state != STATE_FREE && frames < 400) {
        ++play_frame;
        update_actors();
        stage_timeline = 49;
        ++frames;
    }
    EXPECT_EQ(frames, 162);
    const double frozen_left = -scroll_x;
    EXPECT_EQ(scroll_limit_left[0], static_cast<int32_t>(frozen_left));
    EXPECT_EQ(scroll_limit_right[0], static_cast<int32_t>(frozen_left + 640.0));
    player.x = 1500.0;  // far right: the view would follow it
    for (int f = 0; f < 300; ++f) update_player_camera();
    EXPECT_EQ(-scroll_x, static_cast<double>(scroll_limit_left[0]));
    midboss_done = 1;  // no lock 1 in this map: the whole map again
    for (int f = 0; f < 300; ++f) update_player_camera();
    EXPECT_GT(-scroll_x, frozen_left + 400.0);
    unload_stage_assets();
    unload_enemy_half_assets();
}

}  // namespace

namespace {

constexpr uint32_t UNDER = 0x0ac81e;  // a colour no stand-in picture uses

// The share of an image's pixels (those that fit on the screen) through which
// what lies under it shows.
double clear_share(int handle) {
    int w = 0, h = 0;
    if (gfx_get_image_size(handle, &w, &h) != 0 || w <= 0 || h <= 0) return -1;
    gfx_set_blend_mode(BLEND_NONE, 0);
    gfx_draw_box(0, 0, 640, 480, gfx_make_color(10, 200, 30), 1);
    gfx_draw_image(0, 0, handle, 1);
    static uint32_t screen[640 * 480];
    platform_test_read_screen(screen);
    w = std::min(w, 640);
    h = std::min(h, 480);
    int clear = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) clear += (screen[y * 640 + x] & 0xffffff) == UNDER;
    return double(clear) / (w * h);
}

bool corners_clear(int handle) {
    int w = 0, h = 0;
    gfx_get_image_size(handle, &w, &h);
    clear_share(handle);
    w = std::min(w, 640);
    h = std::min(h, 480);
    for (const int x : {0, w - 1})
        for (const int y : {0, h - 1})
            if ((platform_test_read_pixel(x, y) & 0xffffff) != UNDER) return false;
    return true;
}

struct SheetTable {
    const char* name;
    const int* slots;
    int count;
    double least_clear;  // every loaded cell lets at least this share show through
};

// Sprites stand on the field: every cell of every sprite table is mostly
// clear around its shape, its corners clear; a background cell is opaque.
TEST_F(StandinData, SpriteCellsAreMostlyClearAndBackgroundsOpaque) {
    load_common_assets();
    player.main_weapon = 1;
    player.special_weapon = 1;
    load_loadout_assets();
    ASSERT_TRUE(load_stage_area(1, 1));
    const SheetTable tables[] = {
        {"mech torso", player_torso_images, PLAYER_TORSO_IMAGE_COUNT, 0.4},
        {"mech legs", &player_leg_images[0][0], 2 * PLAYER_LEG_IMAGE_FRAMES, 0.4},
        {"mech arms", &player_arm_images[0][0], 2 * PLAYER_ARM_IMAGE_CELLS, 0.4},
        {"mech gun", player_gun_images, PLAYER_GUN_IMAGE_COUNT, 0.4},
        {"mech pod", player_pod_images, PLAYER_POD_IMAGE_COUNT, 0.4},
        {"map enemies", &map_enemy_images[0][0], MAP_ENEMY_IMAGE_ROWS * ACTOR_IMAGE_FRAMES, 0.2},
        {"spawned units", &spawned_unit_images[0][0], SPAWNED_UNIT_IMAGE_ROWS * ACTOR_IMAGE_FRAMES, 0.2},
        {"launched units", &launched_unit_images[0][0], LAUNCHED_UNIT_IMAGE_ROWS * ACTOR_IMAGE_FRAMES, 0.2},
        {"parts", &part_images[0][0], PART_IMAGE_ROWS * ACTOR_IMAGE_FRAMES, 0.2},
        {"scenery", &scenery_images[0][0], SCENERY_IMAGE_ROWS * ACTOR_IMAGE_FRAMES, 0.2},
        {"effects", &effect_images[0][0], EFFECT_IMAGE_ROWS * EFFECT_IMAGE_FRAMES, 0.2},
        {"enemy bullets", &enemy_bullet_images[0][0], ENEMY_BULLET_IMAGE_ROWS * ENEMY_BULLET_IMAGE_FRAMES, 0.4},
        {"player shots", &player_shot_images[0][0][0], SHOT_IMAGE_KINDS * SHOT_IMAGE_LEVELS * SHOT_IMAGE_FRAMES, 0.4},
    };
    for (const SheetTable& table : tables) {
        SCOPED_TRACE(table.name);
        int checked = 0;
        for (int i = 0; i < table.count; ++i) {
            const int handle = table.slots[i];
            if (handle <= 0) continue;
            ++checked;
            EXPECT_GE(clear_share(handle), table.least_clear) << "cell " << i;
            EXPECT_TRUE(corners_clear(handle)) << "cell " << i;
        }
        EXPECT_GT(checked, 0);
    }
    // The far background and the ground are solid.
    for (int chip = 0; chip < 8 * 12; ++chip) EXPECT_EQ(clear_share(far_background_images[chip]), 0.0) << chip;
    EXPECT_EQ(clear_share(map_back_images[1]), 0.0);   // the ground's top
    EXPECT_EQ(clear_share(map_back_images[48]), 0.0);  // the ground below it
    EXPECT_GT(clear_share(map_back_images[4]), 0.2);   // a slope leaves air above it
    EXPECT_LT(clear_share(map_back_images[4]), 0.8);
    unload_stage_assets();
    unload_enemy_half_assets();
    unload_common_assets();
}

bool colour_is(uint32_t pixel, int want_r, int want_g, int want_b) {
    const int channels[3] = {int(pixel >> 16 & 0xff), int(pixel >> 8 & 0xff), int(pixel & 0xff)};
    const int want[3] = {want_r, want_g, want_b};
    for (int k = 0; k < 3; ++k) {
        if (want[k] && channels[k] < 150) return false;
        if (!want[k] && channels[k] > 120) return false;
    }
    return true;
}

// The board as the game draws it, frame and overlays last: each bar shows in
// its colour along its whole length, and the numbers and the ENEMY label show.
TEST_F(StandinData, TheBoardShowsItsBarsNumbersAndEnemyLabel) {
    load_common_assets();
    stage_number = 1;
    player.hit_points = FULL_ARMOUR;
    player.shield_hit_points = 300;  // a full shield
    player.boost_heat = 0;
    player.special_weapon = 1;
    player.special_left = 88;
    stage_timer = 888 * 60;
    enemy_gauge_max[0] = enemy_gauge_value[0] = 100;
    enemy_gauge_max[1] = enemy_gauge_value[1] = 0;
    for (const int frame : {0, 6}) {  // both blinks of the frame overlay
        SCOPED_TRACE(frame);
        scene_frame = frame;
        gfx_set_blend_mode(BLEND_NONE, 0);
        gfx_draw_box(0, 0, 640, 480, gfx_make_color(0, 0, 0), 1);
        draw_hud();
        // Where hud_font.cpp lays the bars: x from, x to, the bar's middle row.
        struct Bar {
            const char* name;
            int x0, x1, y, r, g, b;
        } bars[] = {
            {"armour", 80, 248, 435, 0, 1, 0},
            {"shield", 130, 248, 450, 0, 1, 1},
            {"booster", 150, 248, 465, 1, 1, 0},
            {"enemy", 466, 634, 411, 1, 0, 0},
        };
        for (const Bar& bar : bars) {
            for (int x = bar.x0; x <= bar.x1; x += 4) {
                EXPECT_TRUE(colour_is(platform_test_read_pixel(x, bar.y), bar.r, bar.g, bar.b))
                    << bar.name << " at " << x << ": " << std::hex << platform_test_read_pixel(x, bar.y);
            }
        }
        // Text is drawn white: some of it shows in the timer's, the count's and the label's boxes.
        struct Text {
            const char* name;
            int x, y, w, h;
        } texts[] = {{"timer", 297, 441, 42, 20}, {"special count", 596, 441, 28, 20}, {"ENEMY", 388, 402, 70, 20}};
        for (const Text& t : texts) {
            int white = 0;
            for (int y = t.y; y < t.y + t.h; ++y)
                for (int x = t.x; x < t.x + t.w; ++x) white += (platform_test_read_pixel(x, y) & 0xffffff) == 0xffffff;
            EXPECT_GT(white, 20) << t.name;
        }
    }
    enemy_gauge_max[0] = enemy_gauge_value[0] = 0;
    unload_common_assets();
}

// A cell drawn alone at the screen's corner over a plain ground, read back.
struct DrawnCell {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // w * h, row by row
};

DrawnCell drawn_over(int handle, uint32_t ground) {
    DrawnCell cell;
    gfx_get_image_size(handle, &cell.w, &cell.h);
    cell.w = std::min(cell.w, 640);
    cell.h = std::min(cell.h, 480);
    gfx_set_blend_mode(BLEND_NONE, 0);
    gfx_draw_box(0, 0, 640, 480, ground, 1);
    gfx_draw_image(0, 0, handle, 1);
    static uint32_t screen[640 * 480];
    platform_test_read_screen(screen);
    for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x) cell.pixels.push_back(screen[y * 640 + x] & 0xffffff);
    return cell;
}

int brightest_channel(uint32_t pixel) {
    return std::max({int(pixel >> 16 & 0xff), int(pixel >> 8 & 0xff), int(pixel & 0xff)});
}

// Scenery the mech cannot hit reads as background: no pixel of a stage's
// scenery is bright, and where its file keeps alpha (the PNGs), what lies
// under it shows through every pixel it covers. A rocket's exhaust column (an
// effect cell much taller than wide) is faint all along, and the big fire
// puffs are translucent.
TEST_F(StandinData, SceneryAndExhaustColumnsStayDimAndLetThePlayShowThrough) {
    load_common_assets();
    // Stage 2 draws its troop rows from other tables, and stage 3's one scenery
    // picture is also the burning wreck's flame part.
    for (const int stage : {1, 5}) {
        SCOPED_TRACE(stage);
        ASSERT_TRUE(load_stage_area(stage, 1));
        int cells = 0, see_through_cells = 0;
        for (int row = 0; row < SCENERY_IMAGE_ROWS; ++row)
            for (int frame = 0; frame < ACTOR_IMAGE_FRAMES; ++frame) {
                const int handle = scenery_images[row][frame];
                if (handle <= 0) continue;
                ++cells;
                const DrawnCell on_black = drawn_over(handle, gfx_make_color(0, 0, 0));
                const DrawnCell on_white = drawn_over(handle, gfx_make_color(255, 255, 255));
                int brightest = 0, covered = 0, opaque = 0;
                for (size_t i = 0; i < on_black.pixels.size(); ++i) {
                    if (on_black.pixels[i] == 0 && on_white.pixels[i] == 0xffffff) continue;  // clear
                    ++covered;
                    brightest = std::max(brightest, brightest_channel(on_black.pixels[i]));
                    opaque += on_black.pixels[i] == on_white.pixels[i];
                }
                EXPECT_LE(brightest, 190) << "scenery row " << row << " frame " << frame;
                if (covered > 0 && opaque == 0) ++see_through_cells;
            }
        EXPECT_GT(cells, 0);
        EXPECT_GT(see_through_cells, 0) << "the PNG scenery lets the play show through";
        unload_stage_assets();
        unload_enemy_half_assets();
    }
    // The big fire puffs (effect row 0) that stream in columns from stage 5's
    // burning hulls: every pixel lets what lies under it show.
    for (int frame = 0; frame < EFFECT_IMAGE_FRAMES; ++frame) {
        const int handle = effect_images[0][frame];
        if (handle <= 0) continue;
        const DrawnCell on_black = drawn_over(handle, gfx_make_color(0, 0, 0));
        const DrawnCell on_white = drawn_over(handle, gfx_make_color(255, 255, 255));
        int opaque = 0;
        for (size_t i = 0; i < on_black.pixels.size(); ++i) opaque += on_black.pixels[i] == on_white.pixels[i];
        EXPECT_EQ(opaque, 0) << "puff frame " << frame;
    }
    for (const int row : {4, 9}) {  // the rockets' exhaust columns
        for (int frame = 0; frame < EFFECT_IMAGE_FRAMES; ++frame) {
            const int handle = effect_images[row][frame];
            if (handle <= 0) continue;
            const DrawnCell column = drawn_over(handle, gfx_make_color(0, 0, 0));
            int lit = 0;
            for (const uint32_t pixel : column.pixels) lit += brightest_channel(pixel) > 120;
            EXPECT_LT(double(lit) / column.pixels.size(), 0.05) << "effect row " << row << " frame " << frame;
        }
    }
    unload_common_assets();
}

bool near_colour(uint32_t pixel, uint32_t colour, int tolerance) {
    for (const int shift : {16, 8, 0})
        if (std::abs(int(pixel >> shift & 0xff) - int(colour >> shift & 0xff)) > tolerance) return false;
    return true;
}

// Stage 3's set pieces by their roles: the elevator's rider is the mech (its
// cyan) standing on a grey platform, with no enemy colour; the big walker's
// long legs are dim; each tentacle segment of the boss reaches from its
// joint to the next part, and each tip carries the danger marker's red ring
// on its head.
TEST_F(StandinData, StageThreeRiderAndTentaclesAreDrawnAsWhatTheyAre) {
    load_common_assets();
    ASSERT_TRUE(load_stage_area(3, 1));
    constexpr uint32_t MECH_CYAN = 0x38d8ff, DANGER_RED = 0xff3030;
    constexpr int RIDER_ROW = 40;
    int riders = 0;
    for (int frame = 0; frame < ACTOR_IMAGE_FRAMES; ++frame) {
        const int handle = part_images[RIDER_ROW][frame];
        if (handle <= 0) continue;
        ++riders;
        const DrawnCell rider = drawn_over(handle, gfx_make_color(0, 0, 0));
        int cyan = 0, warm = 0, covered = 0;
        for (const uint32_t pixel : rider.pixels) {
            if (pixel == 0) continue;
            ++covered;
            cyan += near_colour(pixel, MECH_CYAN, 30);
            warm += int(pixel >> 16 & 0xff) > 150 && int(pixel & 0xff) < 90;  // orange, red, gold
        }
        EXPECT_GT(cyan, covered / 5) << "rider frame " << frame;
        EXPECT_EQ(warm, 0) << "rider frame " << frame;
        int platform = 0;  // the grey deck along the cell's lower rows
        for (int x = 0; x < rider.w; ++x) {
            const uint32_t pixel = rider.pixels[size_t(rider.h * 85 / 100) * rider.w + x];
            platform += pixel != 0 && std::abs(int(pixel >> 16 & 0xff) - int(pixel & 0xff)) < 30;
        }
        EXPECT_GT(platform, rider.w * 3 / 4) << "rider frame " << frame;
    }
    EXPECT_GT(riders, 0);
    // A tentacle part turns about its cell's middle, where the game places
    // it; the next part hangs 70 px along, and the segment's hit circles lie
    // 3 to 66 px along. So a segment's drawn shape begins at its joint (its
    // round end around the middle, 15 px at most) and reaches the next part.
    for (const int row : {21, 23, 25}) {  // segments: long, medium and short tentacles
        const DrawnCell segment = drawn_over(part_images[row][0], gfx_make_color(0, 0, 0));
        int left = segment.w, right = -1;
        for (int y = 0; y < segment.h; ++y)
            for (int x = 0; x < segment.w; ++x)
                if (segment.pixels[size_t(y) * segment.w + x] != 0)
                    left = std::min(left, x), right = std::max(right, x);
        const int middle = segment.w / 2;
        EXPECT_GE(left, middle - 15) << "segment row " << row;
        EXPECT_GE(right, middle + 70) << "segment row " << row;
    }
    // The first set's big walker's long legs (shots stop on them and do
    // nothing) stay dim behind its body: no bright pixel in any cell.
    for (const int row : {6, 10}) {
        for (int frame = 0; frame < ACTOR_IMAGE_FRAMES; ++frame) {
            if (part_images[row][frame] <= 0) continue;
            int brightest = 0;
            for (const uint32_t pixel : drawn_over(part_images[row][frame], gfx_make_color(0, 0, 0)).pixels)
                brightest = std::max(brightest, brightest_channel(pixel));
            EXPECT_LE(brightest, 150) << "leg row " << row << " frame " << frame;
        }
    }
    // A tip's head, with the red ring, is its hit circle (24 px round the
    // middle); it points forward to where its beam leaves, 80 px along.
    for (const int row : {22, 24, 26}) {  // tips
        const DrawnCell tip = drawn_over(part_images[row][0], gfx_make_color(0, 0, 0));
        int red = 0, red_left = tip.w, red_right = -1, right = -1;
        for (int y = 0; y < tip.h; ++y)
            for (int x = 0; x < tip.w; ++x) {
                const uint32_t pixel = tip.pixels[size_t(y) * tip.w + x];
                if (pixel != 0) right = std::max(right, x);
                if (!near_colour(pixel, DANGER_RED, 20)) continue;
                ++red;
                red_left = std::min(red_left, x), red_right = std::max(red_right, x);
            }
        EXPECT_GT(red, 20) << "tip row " << row;
        EXPECT_GE(red_left, tip.w / 2 - 24) << "tip row " << row;
        EXPECT_LE(red_right, tip.w / 2 + 24) << "tip row " << row;
        EXPECT_GE(right, tip.w * 9 / 10) << "tip row " << row;
    }
    unload_stage_assets();
    unload_enemy_half_assets();
    unload_common_assets();
}

// The title intro draws its ground fade at (80, 240), over the far end of the
// ground: the width of the ground there (480 px), black and thick at the
// horizon, thinning row by row to nothing at its foot and toward its sides,
// not a plain box.
TEST_F(StandinData, TheTitleIntrosGroundFadesIntoTheDark) {
    load_title_assets();
    const int fade = scene_images[6];
    int w = 0, h = 0;
    ASSERT_EQ(gfx_get_image_size(fade, &w, &h), 0);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 160);
    const DrawnCell drawn = drawn_over(fade, gfx_make_color(255, 255, 255));
    const auto grey = [&](int x, int y) { return int(drawn.pixels[size_t(y) * drawn.w + x] & 0xff); };
    EXPECT_LT(grey(w / 2, 0), 60);       // the horizon: nearly black
    EXPECT_GT(grey(w / 2, h - 1), 250);  // the foot: the ground as it is
    for (int y = 1; y < h; ++y) EXPECT_GE(grey(w / 2, y), grey(w / 2, y - 1)) << y;
    for (const int x : {0, w - 1}) EXPECT_GT(grey(x, 0), 250) << x;  // and to nothing at its sides
    unload_title_assets();
}

// The title intro draws the far sheet (960 px wide) at x -360, so that it ends
// at x 600, and its frame over everything at (0, 0): the frame's right side
// covers the strip beyond the sheet on every row, and its middle lets the
// intro show.
TEST_F(StandinData, TheTitleIntrosFrameCoversTheStripRightOfTheFarSheet) {
    load_title_assets();
    int sheet_w = 0, sheet_h = 0, w = 0, h = 0;
    ASSERT_EQ(gfx_get_image_size(scene_images[0], &sheet_w, &sheet_h), 0);
    EXPECT_EQ(-360 + sheet_w, 600);
    ASSERT_EQ(gfx_get_image_size(scene_images[4], &w, &h), 0);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const uint32_t white = gfx_make_color(255, 255, 255);
    const DrawnCell drawn = drawn_over(scene_images[4], white);
    const auto covered = [&](int x, int y) { return drawn.pixels[size_t(y) * drawn.w + x] != (white & 0xffffff); };
    int open_in_strip = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 600; x < 640; ++x) open_in_strip += !covered(x, y);
    EXPECT_EQ(open_in_strip, 0);
    EXPECT_FALSE(covered(599 - 40, 240));  // the picture's own right edge shows
    EXPECT_FALSE(covered(320, 240));
    EXPECT_FALSE(covered(100, 240));  // where the ground's far end lies
    unload_title_assets();
}

// A glyph of the bitmap font as drawn on black: which of its 20 x 20 pixels are lit.
struct GlyphMask {
    bool lit[20][20] = {};
    int count = 0;
};

GlyphMask glyph_mask(int code) {
    gfx_set_blend_mode(BLEND_NONE, 0);
    gfx_draw_box(0, 0, 40, 40, gfx_make_color(0, 0, 0), 1);
    gfx_draw_image(0, 0, font_glyphs[code], 1);
    GlyphMask mask;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            mask.lit[y][x] = (platform_test_read_pixel(x, y) & 0xff) > 128;
            mask.count += mask.lit[y][x];
        }
    return mask;
}

// The separate strokes of a glyph (lit pixels joined side by side or corner to corner).
int stroke_count(GlyphMask mask) {
    int strokes = 0;
    for (int y0 = 0; y0 < 20; ++y0)
        for (int x0 = 0; x0 < 20; ++x0) {
            if (!mask.lit[y0][x0]) continue;
            ++strokes;
            std::vector<std::pair<int, int>> todo = {{x0, y0}};
            mask.lit[y0][x0] = false;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= 20 || ny >= 20 || !mask.lit[ny][nx]) continue;
                        mask.lit[ny][nx] = false;
                        todo.push_back({nx, ny});
                    }
            }
        }
    return strokes;
}

// The rows and columns a glyph's lit pixels span.
struct Span {
    int top = 20, bottom = -1, left = 20, right = -1;
};
Span glyph_span(const GlyphMask& mask) {
    Span span;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (mask.lit[y][x]) {
                span.top = std::min(span.top, y), span.bottom = std::max(span.bottom, y);
                span.left = std::min(span.left, x), span.right = std::max(span.right, x);
            }
    return span;
}

// The texts the game draws with the bitmap font (the board, the menus and
// their pages, the tally, game over, pause, the replay names, the ending)
// use these codes; each draws a glyph, and where the game means another sign
// than the code's ASCII one, the glyph is that sign: '+' a colon ("SCORE+"),
// '#' a times sign and '$' a per cent sign ("BONUS+ 2000 # 32 # 22$"), and
// the shared glyph of codes 91 to 96 the replay names' underscore.
TEST_F(StandinData, TheFontDrawsWhatTheTextsMeanAtEveryCodeTheyUse) {
    load_common_assets();
    const std::string used = "#$+,-.0123456789=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    for (const char c : used) {
        const int code = font_glyph_code(c);
        ASSERT_GE(code, 0) << c;
        EXPECT_GT(glyph_mask(code).count, 4) << "code " << int(c) << " '" << c << "' draws nothing";
    }
    EXPECT_EQ(glyph_mask(font_glyph_code(' ')).count, 0);

    const GlyphMask colon = glyph_mask('+');
    const Span colon_span = glyph_span(colon);
    EXPECT_EQ(stroke_count(colon), 2) << "'+' is drawn as a colon: two dots";
    EXPECT_LE(colon_span.right - colon_span.left, 5) << "no bar across";

    const GlyphMask times = glyph_mask('#');
    const Span times_span = glyph_span(times);
    EXPECT_EQ(stroke_count(times), 1);
    int off_diagonal = 0;  // a '#' has upright strokes and bars away from both diagonals
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            if (!times.lit[y][x]) continue;
            const double u = double(x - times_span.left) / std::max(1, times_span.right - times_span.left);
            const double v = double(y - times_span.top) / std::max(1, times_span.bottom - times_span.top);
            off_diagonal += std::min(std::fabs(u - v), std::fabs(u + v - 1)) > 0.25;
        }
    EXPECT_EQ(off_diagonal, 0) << "'#' is drawn as a times sign";

    EXPECT_GE(stroke_count(glyph_mask('$')), 2) << "'$' is drawn as a per cent sign, its two rings apart";

    const GlyphMask underscore = glyph_mask(font_glyph_code('_'));
    EXPECT_GE(glyph_span(underscore).top, 14) << "the shared glyph is an underscore, low in its cell";
    unload_common_assets();
}

// The tally draws its "TIME" and "HP" labels 14 px under the BONUS line
// (y 317 and 331), in the same font: the glyphs of the two lines must leave
// clear rows between them, or the labels run into the figures above.
TEST_F(StandinData, TheTallysLabelsClearTheBonusLineAbove) {
    constexpr int BONUS_Y = 317, LABELS_Y = 331, CLEAR_ROWS = 3;
    load_common_assets();
    const std::string bonus = "BONUS+0123456789#$=PTS", labels = "TIMEHP";
    int lowest = -1, highest = 20;
    for (const char c : bonus) lowest = std::max(lowest, glyph_span(glyph_mask(font_glyph_code(c))).bottom);
    for (const char c : labels) highest = std::min(highest, glyph_span(glyph_mask(font_glyph_code(c))).top);
    const int clear = (LABELS_Y + highest) - (BONUS_Y + lowest) - 1;
    EXPECT_GE(clear, CLEAR_ROWS) << "lowest ink of the BONUS line at row " << lowest << ", highest of the labels at "
                                 << highest;
    unload_common_assets();
}

std::vector<std::string> files_under(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Made anew, the tree is the same, byte for byte.
TEST_F(StandinData, TwoRunsWriteTheSameFiles) {
    test_support::TempFolder second;
    ASSERT_TRUE(second.make("standin_again_"));
    const std::string command = std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + second.path() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<std::string> first_files = files_under(game_folder.path() + "/data");
    ASSERT_GT(first_files.size(), 600u);
    EXPECT_EQ(files_under(second.path() + "/data"), first_files);
    for (const std::string& file : first_files) {
        EXPECT_TRUE(bytes_of(game_folder.path() + "/data/" + file) == bytes_of(second.path() + "/data/" + file))
            << file;
    }
}

// On a full disk (every file limited to 20 KB here, so that the larger ones
// fail) the generator once said it wrote everything, over hundreds of empty
// files. Now the tree holds only whole files, the counts are of those, and
// the failures are named with their cause and counted.
TEST_F(StandinData, AFullDiskCountsOnlyWhatWasWrittenAndSaysWhatFailed) {
    test_support::TempFolder full;
    ASSERT_TRUE(full.make("standin_full_disk_"));
    const std::string out = full.path() + "/out.txt", errors = full.path() + "/errors.txt";
    const std::string command = "ulimit -f 40; trap '' XFSZ; exec " + std::string(ZORVATH_BUILD_DIR) +
                                "/make_standin_data " + full.path() + " > " + out + " 2> " + errors;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    int counts[4] = {-1, -1, -1, -1};  // pictures, sounds, maps, other files
    ASSERT_EQ(std::sscanf(bytes_of(out).c_str(), "%d pictures, %d sounds, %d maps and %d other files written",
                          &counts[0], &counts[1], &counts[2], &counts[3]),
              4)
        << bytes_of(out);
    const std::vector<std::string> written = files_under(full.path() + "/data");
    int found[4] = {0, 0, 0, 0};
    for (const std::string& file : written) {
        const std::string tail = file.substr(file.size() < 4 ? 0 : file.size() - 4);
        const int kind = tail == ".bmp" || tail == ".png"   ? 0
                         : tail == ".wav" || tail == ".ogg" ? 1
                         : tail == ".fmf"                   ? 2
                                                            : 3;
        ++found[kind];
        EXPECT_TRUE(bytes_of(full.path() + "/data/" + file) == bytes_of(game_folder.path() + "/data/" + file)) << file;
    }
    for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(found[kind], counts[kind]) << kind;
    const std::string said = bytes_of(errors);
    int failed = 0;
    const size_t summary = said.rfind('\n', said.size() - 2);
    ASSERT_EQ(std::sscanf(said.c_str() + (summary == std::string::npos ? 0 : summary + 1),
                          "%d files could not be written", &failed),
              1)
        << said;
    const size_t whole_tree = files_under(game_folder.path() + "/data").size();
    EXPECT_GT(failed, 0);
    EXPECT_GT(written.size(), 0u);
    EXPECT_EQ(written.size() + size_t(failed), whole_tree);
    int named = 0;
    for (size_t at = said.find("cannot write "); at != std::string::npos; at = said.find("cannot write ", at + 1)) {
        const size_t colon = said.find(": File too large\n", at);
        ASSERT_NE(colon, std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(said.substr(at + 13, colon - at - 13)));
        ++named;
    }
    EXPECT_EQ(named, std::min(failed, 10));
}

}  // namespace
