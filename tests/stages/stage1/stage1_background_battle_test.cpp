// The stage-1 background battle on the far parallax layer: the layer's
// placement, the random draws of the squads, emitters and sky flashes (each
// decides every later draw of the stage), the laser glow, and the tower
// shield that brings the reinforcement and ends the battle.
#include <vector>

#include "stages/stage1/parallax.h"
#include "tests/support/stage1_fixture.h"

namespace {

constexpr int ALLY_SQUAD = 0, BOMBARDMENT = 1, SKY_FLASH = 3, ENEMY_SQUAD = 4, REINFORCEMENT = 8, ALLY_LASER = 10,
              TRIO_A = 13, TRIO_B = 14;
constexpr int TOWER = 7;

class BackgroundBattle : public stage1_test::Stage1World {
protected:
    Actor& scenery(int slot, int type, double x, double y) { return place(scenery_pool, slot, type, x, y); }
};

TEST_F(BackgroundBattle, AnObjectDriftsWithASixteenthOfTheCameraSinceItsSpawn) {
    view_at(1000.0);
    Actor& early = scenery(0, SKY_FLASH, 1500.0, 100.0);
    frame();
    view_at(1320.0);
    Actor& late = scenery(1, SKY_FLASH, 1500.0, 100.0);
    frame();
    view_at(1640.0);
    frame();
    // Screen x = base - (camera travel since the spawn) / 16.
    EXPECT_DOUBLE_EQ(early.x + scroll_x, 1500.0 - 1000.0 - 640.0 / 16.0);
    EXPECT_DOUBLE_EQ(late.x + scroll_x, 1500.0 - 1320.0 - 320.0 / 16.0);
}

TEST_F(BackgroundBattle, AnEmitterDrawsOnceThenOncePerShellAndEachShellOnce) {
    view_at(0.0);
    scenery(0, BOMBARDMENT, 300.0, 300.0);
    const int r = rt::rand();
    rt::srand(stage1_test::SEED);
    struct Window {
        int low, high;
    };
    const Window windows[] = {{0, 8}, {32, 40}, {9, 16}, {6, 12}, {20, 28}, {15, 23}};
    const Window w = windows[r % 6];
    constexpr int FRAMES = 400;
    int shells = 0;
    for (int age = 0; age < FRAMES; ++age) {
        const int step = (age / 4) % 40;
        if (age % 4 == 0 && w.low < step && step < w.high) ++shells;
    }
    frames(FRAMES);
    EXPECT_EQ(scenery_pool[0].heading, (r % 6) * 16 + 640);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(1 + 2 * shells)) << shells << " shells";
}

TEST_F(BackgroundBattle, ASkyFlashDrawsOnceAtItsStartAndOnceAtTheEndOfEachFlash) {
    view_at(0.0);
    Actor& flash = scenery(0, SKY_FLASH, 300.0, 100.0);
    int ends = 0, peak = 0;
    int16_t blend_before = 0;
    for (int f = 0; f < 1500; ++f) {
        frame();
        if (flash.blend > peak) peak = flash.blend;
        if (blend_before > 0 && flash.blend == 0) ++ends;
        blend_before = flash.blend;
    }
    EXPECT_EQ(peak, 255);
    EXPECT_GE(ends, 3);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(1 + ends));
}

TEST_F(BackgroundBattle, SquadUnitsDrawForTheirBlastsOnTheFormationsFirstFrame) {
    view_at(0.0);
    scenery(0, ALLY_SQUAD, 400.0, 150.0);
    scenery(1, ENEMY_SQUAD, 500.0, 200.0);
    // Before play frame 200 no unit fires, but the blast tests on the
    // formations' age pass on their first frame: one draw each, two more and
    // a small blast (two draws of its own, later in the frame) for 1 in 4.
    rt::srand(stage1_test::SEED);
    int draws = 0, blasts = 0;
    for (int unit = 0; unit < 6 + 15; ++unit) {
        ++draws;
        if (rt::rand() % 4 == 1) {
            rt::rand();
            rt::rand();
            draws += 2;
            ++blasts;
        }
    }
    rt::srand(stage1_test::SEED);
    frame();
    EXPECT_EQ(scenery_pool[0].front_part_count, 6);
    EXPECT_EQ(scenery_pool[1].front_part_count, 15);
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, TRIO_A), 1);
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, TRIO_B), 1);
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, 6), blasts);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(draws + 2 * blasts));
}

TEST_F(BackgroundBattle, TheGlowFallsToZeroOnItsNinetiethDecayAndTakesTheLasersWithIt) {
    view_at(0.0);
    scenery(0, TOWER, 5000.0, 150.0);  // far right: not reached
    frame();
    ASSERT_EQ(stage_timeline, 0);
    stage_event_value = 255;
    int decays = 0;
    while (stage_event_value > 0 && decays < 200) {
        if (decays == 85) scenery(1, ALLY_LASER, 300.0, 200.0);  // a laser late in the glow
        frame();
        ++decays;
        if (decays > 85 && stage_event_value > 0) {
            EXPECT_NE(scenery_pool[1].state, STATE_FREE) << decays;
        }
    }
    EXPECT_EQ(decays, 90);
    frame();
    EXPECT_EQ(scenery_pool[1].state, STATE_FREE);
}

TEST_F(BackgroundBattle, ReachingTheTowerBringsTheReinforcementAndEndsTheBattle) {
    view_at(0.0);
    scenery(0, ALLY_SQUAD, 400.0, 150.0);
    scenery(1, ENEMY_SQUAD, 500.0, 200.0);
    scenery(2, BOMBARDMENT, 300.0, 300.0);
    Actor& tower = scenery(3, TOWER, 1200.0, 160.0);
    frame();
    EXPECT_EQ(stage_timeline, 3);
    EXPECT_EQ(tower.x, 1232.0);
    // Its screen x is 1232 - travel / 16: at most 700 from a travel of 8512.
    view_at(8496.0);
    frames(3);
    EXPECT_EQ(tower.substate, 0);
    EXPECT_EQ(tower.age, 0);  // held while it waits
    view_at(8512.0);
    frame();
    EXPECT_EQ(tower.substate, 1);
    ASSERT_GE(tower.subtimer, 0);
    const Actor& reinforcement = scenery_pool[tower.subtimer];
    EXPECT_EQ(reinforcement.type, REINFORCEMENT);
    EXPECT_EQ(scenery_pool[2].state, STATE_ACTIVE);  // it ran before the tower this frame
    frame();
    EXPECT_EQ(scenery_pool[2].state, STATE_FREE) << "the emitter goes";
    // The enemy squad and the ally squad lose every unit at once.
    for (int i = 0; i < 15; ++i) EXPECT_NE(scenery_pool[1].front_parts[i].state, STATE_ACTIVE) << i;
    for (int i = 0; i < 6; ++i) EXPECT_NE(scenery_pool[0].front_parts[i].state, STATE_ACTIVE) << i;
    EXPECT_EQ(reinforcement.front_part_count, 11);
}

// Once reached, the tower shield flashes where an ally shot (blend 48) or an
// ally laser (192) bursts on it; a shot out of its reach leaves it dark.
TEST_F(BackgroundBattle, AnAllyShotOrLaserBurstingOnTheTowerFlashesIt) {
    constexpr int ALLY_SHOT = 5;
    const struct {
        int type;
        double dx;  // from the tower's aim point
        int blend;
    } cases[] = {{ALLY_SHOT, 0.0, 48}, {ALLY_LASER, 0.0, 192}, {ALLY_SHOT, -600.0, 0}};
    for (const auto& c : cases) {
        SetUp();
        view_at(0.0);
        Actor& tower = scenery(3, TOWER, 1200.0, 160.0);
        frame();
        view_at(8512.0);
        frame();
        ASSERT_EQ(tower.substate, 1);
        tower.blend = 0;
        stage_event_value = 300;  // the laser glow a laser needs
        // After the tower in the pool, so that its own fade comes on the next frame.
        Actor& shot = scenery(20, c.type, tower.x + 70.0 + c.dx, tower.y + 130.0);
        frame();
        EXPECT_EQ(shot.state == STATE_DYING, c.blend > 0) << c.type << " " << c.dx;  // it bursts
        EXPECT_EQ(tower.blend, c.blend) << c.type << " " << c.dx;
    }
}

TEST_F(BackgroundBattle, WithoutATowerNoSlotIsTakenForIt) {
    // Slot 0 holds the ally squad, and stage_timeline still says 0: its
    // leaving at play frame 1500 (sub-state 1) must not read as the tower
    // reached, which would kill its units at once.
    view_at(0.0);
    scenery(0, ALLY_SQUAD, 400.0, 150.0);
    frame();
    EXPECT_EQ(stage1_tower(), nullptr);
    play_frame = 1500;
    frames(3);
    EXPECT_EQ(scenery_pool[0].substate, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(scenery_pool[0].front_parts[i].state, STATE_ACTIVE) << i;
}

}  // namespace
