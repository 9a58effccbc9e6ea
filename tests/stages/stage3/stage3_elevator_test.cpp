// The stage-3 elevator: still until the events take control on its platform,
// then a ride that speeds up to 4 px a frame with one motor sound, the rider
// picture by the weapons carried, and the change to the second area in the
// first frame below y 800 (or the end of the game when that area's map
// cannot be read).
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records/run_state.h"
#include "services/stage_sprites.h"
#include "tests/support/stage3_fixture.h"
#include "tests/support/test_support.h"
#include "world/fmf_map.h"

namespace {

constexpr int ELEVATOR = 12;
constexpr int RIDER = 0;

class Elevator : public stage3_test::Stage3World {
protected:
    void SetUp() override {
        Stage3World::SetUp();
        stage_area = 1;
        view_at(4160.0, 800.0);
    }
    Actor& elevator() { return map_enemy_pool[3]; }
    Actor& stand_at(double y) {
        place(map_enemy_pool, 3, ELEVATOR, 4500.0, y);
        frame();
        return elevator();
    }
};

TEST_F(Elevator, StandsStillWithoutARiderOutsideTheRide) {
    stand_at(1080.0);
    frames(20);
    EXPECT_EQ(elevator().x, 4480.0);
    EXPECT_EQ(elevator().y, 1080.0);
    EXPECT_EQ(elevator().vy, 0.0);
    EXPECT_EQ(elevator().hit_mode, 0);
    EXPECT_EQ(elevator().back_parts[RIDER].frame, 0);
    EXPECT_FALSE(heard(SOUND_STAGE_49));
    EXPECT_EQ(stage_area, 1);
}

TEST_F(Elevator, RidesUpFasterAndFasterWithOneMotorSound) {
    stand_at(1080.0);
    stage_phase = PHASE_NO_CONTROL;
    quiet();
    // It moves by its speed before speeding up: 0, 1, 2, 3, then 4 a frame.
    const double expected[] = {1080.0, 1079.0, 1077.0, 1074.0, 1070.0, 1066.0, 1062.0};
    for (int f = 0; f < 7; ++f) {
        frame();
        EXPECT_EQ(elevator().y, expected[f]) << f;
        EXPECT_EQ(heard(SOUND_STAGE_49), f == 0) << f;
        quiet();
    }
    EXPECT_EQ(elevator().vy, 4.0);
    EXPECT_EQ(elevator().back_parts[RIDER].y, elevator().y - 39.0);
    EXPECT_EQ(stage_area, 1);
}

TEST_F(Elevator, TheRiderShowsTheMainWeaponAndWhetherTheMissilePodIsCarried) {
    struct Case {
        int16_t main, special;
        int frame;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {2, 2, 3}, {0, 1, 4}, {2, 1, 6}};
    stand_at(1080.0);
    stage_phase = PHASE_NO_CONTROL;
    for (const Case& c : cases) {
        player.main_weapon = c.main;
        player.special_weapon = c.special;
        frame();
        EXPECT_EQ(elevator().back_parts[RIDER].frame, c.frame) << c.main << "," << c.special;
    }
    stage_phase = PHASE_PLAY;
    frame();
    EXPECT_EQ(elevator().back_parts[RIDER].frame, 0);
}

TEST_F(Elevator, DoesNothingInTheSecondArea) {
    stand_at(1080.0);
    stage_area = 2;
    stage_phase = PHASE_NO_CONTROL;
    frames(10);
    EXPECT_EQ(elevator().y, 1080.0);
    EXPECT_EQ(elevator().subtimer, 0);
}

// The second area's maps in a game folder of the test's own.
class AreaChange : public Elevator {
protected:
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;

    void SetUp() override {
        ASSERT_TRUE(folder.make("stage3_area_"));
        ASSERT_TRUE(inside.enter(folder.path()));
        Elevator::SetUp();
    }
    void TearDown() override {
        Elevator::TearDown();
        unload_area_assets();
        EXPECT_TRUE(inside.leave());
    }

    static void write_area_two() {
        mkdir("data", 0755);
        mkdir("data/map", 0755);
        mkdir("data/map/stage3_2", 0755);
        constexpr uint32_t W = 20, H = 12;
        std::vector<int> tiles(W * H, 0x00ff), collision(W * H, 0x00ff), objects(W * H, 0);
        for (uint32_t c = 0; c < W; ++c) collision[9 * W + c] = 1;
        collision[8 * W + 3] = 1 << 8;  // the start marker 16, above the floor at column 3
        objects[8 * W + 10] = 12;       // the boss
        write("data/map/stage3_2/map3.fmf", W, H, {tiles, tiles, collision, objects});
        write("data/map/stage3_2/map3b.fmf", 2, 2, {std::vector<int>(4, 0), std::vector<int>(4, 0)});
    }
    static void write(const char* path, uint32_t w, uint32_t h, const std::vector<std::vector<int>>& layers) {
        std::string data;
        for (const auto& layer : layers) {
            for (int v : layer) {
                data.push_back(char(v & 0xff));
                data.push_back(char((v >> 8) & 0xff));
            }
        }
        std::string out = "FMF_";
        for (uint32_t v : {uint32_t(data.size()), w, h}) {
            for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
        }
        out += std::string{char(40), char(40), char(layers.size()), char(16)};
        out += data;
        FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(out.data(), 1, out.size(), file);
        std::fclose(file);
    }
};

TEST_F(AreaChange, HappensInTheFirstFrameBelowY800AndEmptiesThePools) {
    write_area_two();
    scene = SCENE_PLAY;
    stand_at(806.0);
    place(map_enemy_pool, 7, 0, 4700.0, 1000.0);  // an enemy after the elevator's slot
    stage_phase = PHASE_NO_CONTROL;
    frames(4);  // 806, 805, 803, 800: not yet below
    EXPECT_EQ(elevator().y, 800.0);
    EXPECT_EQ(stage_area, 1);
    play_frame = 300;
    update_actors();  // 796
    EXPECT_EQ(stage_area, 2);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_EQ(play_frame, -1);  // the frame's end makes it 0: the new area's first frame
    EXPECT_EQ(scene, SCENE_PLAY);
    for (const Actor& a : map_enemy_pool) EXPECT_EQ(a.state, STATE_FREE);
    EXPECT_EQ(player.x, 3 * 40 + 20.0);
    // Play frame 0 spawns the second area's cells: the boss, and its hatches.
    ++play_frame;
    frame();
    EXPECT_EQ(live_in(map_enemy_pool, MAP_ENEMY_COUNT, 11), 1);
    EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, 10), stage3_test::HATCH_COUNT);
}

TEST_F(AreaChange, AnUnreadableSecondAreaEndsTheGame) {
    stand_at(801.0);
    stage_phase = PHASE_NO_CONTROL;
    scene = SCENE_PLAY;
    frames(3);  // 801, 800, 798
    EXPECT_EQ(stage_area, 2);
    EXPECT_EQ(scene, SCENE_QUIT);
}

}  // namespace
