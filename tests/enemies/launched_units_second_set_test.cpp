// The second sheet set's launched units: the swaying bomb's sway, the rocket's
// speed, the homing missile's lag and curves, the aimed missile's turn, the
// waypoint pickers and their rand order, the squads' and drones' fire and
// their death conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/launched_units_second_set.h"
#include "tests/support/second_set_fixture.h"

namespace {

// Here launch() only spawns and runs no frame, so a test can still set fields that the first frame
// reads. Frames come from the pool's own driver or from a direct call of the homing missile's
// update.
class LaunchedUnitsSecondSet : public second_set_test::SecondSetWorld {
protected:
    int16_t launch(int16_t type, double x, double y, int16_t angle) {
        const int16_t slot = spawn_launched_unit(x, y, type, angle);
        // A fatal assertion needs a function that returns void, so this helper can only record the
        // failure and go on.
        EXPECT_GE(slot, 0);
        return slot;
    }
    Actor& unit(int16_t slot) { return launched_unit_pool[slot]; }
};

// The bomb is first thrown with pattern 0, then sways about a fixed column with pattern 1. The
// side of the throw decides the sign of the phase step: left gives -4, right gives 4.
TEST_F(LaunchedUnitsSecondSet, SwayingBombSwaysByItsThrowsSideAndGrowsItsSwayTo80) {
    struct Case {
        int16_t angle;
        int32_t step;
    };
    for (const Case& c : {Case{640, -4}, Case{896, 4}}) {
        SCOPED_TRACE(c.angle);
        clear_actor_pools();
        // A slot can be reused with old values in it. The sway's width is kept in target_x and
        // must count up from 1, which fails if this 500 survives the launch.
        launched_unit_pool[0].target_x = 500.0;  // what the slot held before
        const int16_t slot = launch(0, 300.0, 100.0, c.angle);
        run_launched_units();
        Actor& a = unit(slot);
        EXPECT_EQ(a.subtimer, c.step);
        EXPECT_EQ(a.angle, 0);
        int frames = 0;
        while (a.pattern == 0 && frames < 100) {
            run_launched_units();
            ++frames;
        }
        ASSERT_EQ(a.pattern, 1);
        // Despite its name, target_y holds an x position here: the column the bomb sways about.
        const double centre = a.target_y;
        for (int i = 1; i <= 90; ++i) {
            // The phase is read before the frame because the position uses the old phase and the
            // step is added afterwards. The width is the other way round, as it grows before it is
            // used: 1 on the first frame, 80 from the 80th on.
            const int phase = a.substate;
            run_launched_units();
            ASSERT_EQ(a.state, STATE_ACTIVE);
            EXPECT_DOUBLE_EQ(a.target_x, i < 80 ? i : 80.0);
            EXPECT_DOUBLE_EQ(a.x, a.target_x * sin_table[phase] + centre);
            EXPECT_EQ(a.substate, wrap_angle(phase + c.step));
        }
        EXPECT_DOUBLE_EQ(a.vy, 1.2);
        EXPECT_GE(a.frame, 8);
    }
}

TEST_F(LaunchedUnitsSecondSet, RocketFliesStraightAtItsScaledSpeed) {
    for (int16_t level : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_INSANE}) {
        clear_actor_pools();
        difficulty = level;
        const int16_t slot = launch(1, 300.0, 100.0, 100);
        // The distance is exactly three full steps, so the rocket has its whole speed from the
        // first frame and does not build it up.
        run_launched_units(3);
        const Actor& a = unit(slot);
        const double speed = scale_speed_by_difficulty(9.6);
        EXPECT_DOUBLE_EQ(a.speed, speed);
        EXPECT_EQ(a.heading, 100);
        EXPECT_NEAR(a.x, 300.0 + 3 * speed * cos_table[100], 1e-9);
        EXPECT_NEAR(a.y, 100.0 + 3 * speed * sin_table[100], 1e-9);
    }
}

TEST_F(LaunchedUnitsSecondSet, HomingMissileDrawsItsBoostLagFromTwoRandValues) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        clear_actor_pools();
        // The same seed is set twice: once to draw the expected values here, once for the missile.
        // The spawn and first update must therefore use the first two values in this order.
        rt::srand(seed);
        const int lag = rt::rand() % 4;
        const int keep = rt::rand() % 3;
        rt::srand(seed);
        const int16_t slot = launch(2, 300.0, 100.0, 512);
        half2_homing_missile_update(slot);
        // The second draw can cancel the first: when it is 0, one case in three, there is no lag
        // whatever the first one gave.
        EXPECT_EQ(unit(slot).player_side_frames, keep == 0 ? 0 : lag) << seed;
        EXPECT_EQ(unit(slot).substate, 7);  // launched fast: its turn limit of 8 already runs down
        // The launch direction is kept in target_x, where a negative curve can find it again.
        EXPECT_DOUBLE_EQ(unit(slot).target_x, 512.0);
    }
}

TEST_F(LaunchedUnitsSecondSet, HomingMissileWithANegativeCurveReturnsToItsLaunchDirection) {
    const int16_t slot = spawn_launched_unit(300.0, 100.0, 2, 512);
    // The curve must be in place before the first update, which turns it into a target: 512 - 2 *
    // 48 = 416.
    launched_unit_pool[slot].subtimer = -2;  // curve target 96 below the launch direction
    half2_homing_missile_update(slot);
    Actor& a = unit(slot);
    EXPECT_EQ(a.heading, 512 - 8);
    for (int i = 0; i < 10; ++i) half2_homing_missile_update(slot);
    EXPECT_EQ(a.pattern, 512);  // reached 416: now back toward the launch angle
    // The heading is saved just before the update, so the check shows the direction and size of
    // one step, now upward by 8, and does not depend on where the turn ended.
    const int16_t before = a.heading;
    half2_homing_missile_update(slot);
    EXPECT_EQ(a.heading, before + 8);
}

// At 12 units a frame the heading goes 12, 24, 36, 48 and meets the target on the fourth update.
// That same update sets the opposite direction, 560, where a negative curve would go back to the
// launch angle.
TEST_F(LaunchedUnitsSecondSet, HomingMissileWithAPositiveCurveSwingsAboutAtItsTarget) {
    const int16_t slot = spawn_launched_unit(300.0, 100.0, 2, 0);
    launched_unit_pool[slot].subtimer = 1;  // curve target 48
    half2_homing_missile_update(slot);
    Actor& a = unit(slot);
    EXPECT_EQ(a.heading, 12);
    EXPECT_EQ(a.pattern, 48);
    for (int i = 0; i < 3; ++i) half2_homing_missile_update(slot);
    EXPECT_EQ(a.heading, 48);
    EXPECT_EQ(a.pattern, 48 + 512);
    int frames = 0;
    while (a.subtimer != 0 && frames < 200) {
        half2_homing_missile_update(slot);
        ++frames;
    }
    EXPECT_LE(a.speed, 0.8 + 1e-9);  // the curve ends once it has braked
}

TEST_F(LaunchedUnitsSecondSet, AimedMissileBrakesThenTurnsOntoThePlayerAndAccelerates) {
    player.x = 100.0;
    player.y = 300.0;
    // The missile starts upward while the player is below and to the left, so it needs a real turn
    // to line up.
    const int16_t slot = launch(3, 300.0, 150.0, 768);
    Actor& a = unit(slot);
    int aimed_at = -1;
    for (int i = 0; i < 120; ++i) {
        run_launched_units();
        // The direction is taken on the first frame with pattern 1, when the missile has chosen
        // it. The minus one until then also shows whether that stage was reached at all.
        if (aimed_at < 0 && a.pattern == 1) aimed_at = a.substate;
    }
    ASSERT_GE(aimed_at, 0);
    EXPECT_EQ(a.pattern, 2);
    EXPECT_NEAR(angle_difference(aimed_at, a.angle), 0, 2);
    // The speed changes in steps, so it may miss 6.4 by up to one step of 0.2.
    EXPECT_NEAR(a.speed, 6.4, 0.2 + 1e-9);
}

// ---- Waypoint pickers.

struct PickerCase {
    int16_t stage;
    int32_t number;
    double squad_x, squad_y, drone_x, drone_y;  // toward the unit's side, above the player
};

TEST_F(LaunchedUnitsSecondSet, WaypointPickersLieOnTheUnitsSideWithOneRandEach) {
    // Rows for stage 5 come first, and the later ones show what other stages change. Squad offsets
    // differ by stage, as number 0 has x 100 on stage 5 and -100 on stage 4, while the drone
    // offsets for a number stay the same. Number 11 gets the drone offsets of number 5.
    const PickerCase cases[] = {
        {5, 0, 100, -200, 200, -100},  {5, 1, 300, -200, 400, -100},  {5, 2, 200, -150, 300, -75},
        {5, 3, 400, -250, 500, -125},  {5, 4, 100, -100, 200, -500},  {5, 5, 200, -200, 300, -100},
        {4, 0, -100, -250, 200, -100}, {4, 1, 100, -250, 400, -100},  {6, 2, 0, -200, 300, -75},
        {6, 3, 200, -230, 500, -125},  {7, 4, -100, -150, 200, -500}, {4, 11, 0, -250, 300, -100},
    };
    for (const PickerCase& c : cases) {
        for (double actor_x : {500.0, 100.0}) {  // the player at 320: right of it, then left
            SCOPED_TRACE(testing::Message() << "stage " << c.stage << " n " << c.number << " x " << actor_x);
            stage_number = c.stage;
            const double side = actor_x >= 320.0 ? 1.0 : -1.0;
            rt::srand(11);
            // The four values are drawn in the order of the four calls below. A picker that drew
            // twice or not at all would shift the ones after it. The x spread runs from -60 to 60,
            // the y spread from -30 to 30.
            const int sx = rt::rand() % 121 - 60;
            const int sy = rt::rand() % 61 - 30;
            const int dx = rt::rand() % 121 - 60;
            const int dy = rt::rand() % 61 - 30;
            rt::srand(11);
            // For stage 5, number 0 and a unit at 100, the side is -1, so the result is 320 - 100
            // = 220 plus the spread.
            EXPECT_DOUBLE_EQ(pick_squad_waypoint_x(actor_x, 320.0, 400.0, c.number), 320.0 + side * c.squad_x + sx);
            EXPECT_DOUBLE_EQ(pick_squad_waypoint_y(actor_x, 320.0, 400.0, c.number), 400.0 + c.squad_y + sy);
            EXPECT_DOUBLE_EQ(pick_drone_waypoint_x(actor_x, 320.0, 400.0, c.number), 320.0 + side * c.drone_x + dx);
            EXPECT_DOUBLE_EQ(pick_drone_waypoint_y(actor_x, 320.0, 400.0, c.number), 400.0 + c.drone_y + dy);
        }
    }
}

TEST_F(LaunchedUnitsSecondSet, PickersKeepAnyNumberWithinTheSquad) {
    rt::srand(3);
    const int spread = rt::rand() % 121 - 60;
    rt::srand(3);
    EXPECT_DOUBLE_EQ(pick_drone_waypoint_x(500.0, 320.0, 400.0, -1), 320.0 + 300.0 + spread);  // -1 counts as 5
}

TEST_F(LaunchedUnitsSecondSet, SquadNumberOneFliesFirstToWaypointThree) {
    stage_number = 4;
    player.x = 320.0;
    player.y = 400.0;
    map_rows = 20;
    rt::srand(21);
    const int sx = rt::rand() % 121 - 60;
    const int sy = rt::rand() % 61 - 30;
    rt::srand(21);
    const int16_t slot = spawn_launched_unit(560.0, 100.0, 4, 0);
    // The substate carries the squad number and has to be set before the first frame runs.
    launched_unit_pool[slot].substate = 1;
    Actor& a = unit(slot);
    for (int i = 0; i < 40 && a.pattern == 0; ++i) run_launched_units();
    ASSERT_EQ(a.pattern, 1);
    // The unit at 560 is right of the player, so the offset of 200 is added. The spread must be
    // the first two values after the seed, x before y.
    EXPECT_DOUBLE_EQ(a.target_x, 320.0 + 200.0 + sx);
    EXPECT_DOUBLE_EQ(a.target_y, 400.0 - 230.0 + sy);
    // Waypoint 3 has been taken, so the number already points to the next one.
    EXPECT_EQ(a.substate, 4);
    EXPECT_EQ(a.heading, angle_to_point(a.x, a.y, a.target_x, a.target_y));
}

TEST_F(LaunchedUnitsSecondSet, SquadFlyerHoversFiresOnceAndMovesOn) {
    map_rows = 20;
    player.x = 320.0;
    player.y = 400.0;
    const int16_t slot = launch(4, 560.0, 100.0, 0);
    Actor& a = unit(slot);
    int first_shot_count = -1;
    for (int i = 0; i < 400 && first_shot_count < 0; ++i) {
        const int before = live_bullets();
        run_launched_units();
        // The timer is read on the very frame on which the number of live bullets rises.
        if (live_bullets() > before) first_shot_count = a.subtimer;
    }
    EXPECT_EQ(first_shot_count, 80);
    EXPECT_EQ(a.pattern, 3);
    while (a.pattern == 3) run_launched_units();
    // The hover lasts past the shot and ends once the timer has gone beyond 120. The unit then
    // goes back to pattern 1, having fired a single bullet.
    EXPECT_EQ(a.subtimer, 121);
    EXPECT_EQ(a.pattern, 1);
    EXPECT_EQ(live_bullets(), 1);
}

TEST_F(LaunchedUnitsSecondSet, StrikeDroneFiresByItsAgeAndLeavesAfter180) {
    map_rows = 20;
    player.x = 320.0;
    player.y = 400.0;
    const int16_t slot = launch(7, 560.0, 100.0, 0);
    Actor& a = unit(slot);
    std::vector<int> shot_ages;
    int stopped_at = -1;
    for (int i = 0; i < 200; ++i) {
        const int before = live_bullets();
        run_launched_units();
        // The first loop pass is age 0, so the recorded ages count from the launch. They form two
        // bursts of four, with shots 4 frames apart and the bursts starting 80 frames apart.
        if (live_bullets() > before) shot_ages.push_back(a.age);
        if (stopped_at < 0 && a.pattern == 1) stopped_at = a.age;
    }
    EXPECT_EQ(stopped_at, 10);  // its eleventh frame, counted from age 0
    EXPECT_EQ(shot_ages, (std::vector<int>{70, 74, 78, 82, 150, 154, 158, 162}));
    // The loop ends at age 199, well past 180, so the drone must be on its way out and moving.
    EXPECT_EQ(a.pattern, 4);
    EXPECT_GT(a.speed, 0.0);
}

TEST_F(LaunchedUnitsSecondSet, SquadsDieWhenTheMidBossIsDoneAndDronesWhenTheBossStarts) {
    struct Case {
        int16_t type;
        int16_t midboss, boss;
        bool dies;
    };
    // Each flag is tried on both groups. Types 4 and 5 must answer to the mid-boss flag alone,
    // types 6 and 7 to the boss flag alone.
    const Case cases[] = {
        {4, 1, 0, true},  {5, 1, 0, true},  {6, 1, 0, false}, {7, 1, 0, false},
        {4, 0, 1, false}, {5, 0, 1, false}, {6, 0, 1, true},  {7, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        clear_actor_pools();
        clear_effect_pool();
        midboss_done = 0;
        boss_state = 0;
        const int16_t slot = launch(c.type, 300.0, 100.0, 0);
        // One frame runs with both flags at 0, so the unit is set up and alive before the
        // condition changes. The next frame must then both burst it and free it.
        run_launched_units();
        midboss_done = c.midboss;
        boss_state = c.boss;
        run_launched_units();
        EXPECT_EQ(unit(slot).state == STATE_FREE, c.dies);
        EXPECT_EQ(live_effects() > 0, c.dies);  // its burst
    }
    // The last row leaves this at 1 and the mid-boss flag at 0, so only this one needs putting
    // back.
    boss_state = 0;
}

TEST_F(LaunchedUnitsSecondSet, EveryTypeBurstsWhenItHitsTheFloor) {
    for (int16_t type = 0; type < 8; ++type) {
        SCOPED_TRACE(type);
        clear_actor_pools();
        clear_effect_pool();
        const int16_t slot = launch(type, 300.0, second_set_test::FLOOR_Y - 2.0, 256);
        Actor& a = unit(slot);
        a.speed = 0.0;
        // The first frame sets the type up and may choose its own motion, so the downward motion
        // is forced only after it.
        run_launched_units();
        a.speed = 6.0;
        // The types do not share one way of moving, so speed, directions and vy are all set to
        // point down. A step of 6 covers the 2 units to the floor at once.
        a.heading = 256;
        a.angle = 256;
        a.vy = 6.0;
        // The bomb is held in its throw, because its sway would set the position in another way.
        // The other types keep the pattern their first frame gave them.
        a.pattern = type == 0 ? 0 : a.pattern;
        for (int i = 0; i < 5 && a.state != STATE_FREE; ++i) run_launched_units();
        EXPECT_EQ(a.state, STATE_FREE);
        EXPECT_GT(live_effects(), 0);
    }
}

}  // namespace
