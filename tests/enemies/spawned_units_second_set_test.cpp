// The second sheet set's common spawned units on a small floored map: where
// they enter, the troopers' dashes, punches, distance bands, fire beats and
// retreat, the flyers' hover side, floor bounce and the charge that can hang,
// and their deaths.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/spawned_units_second_set.h"
#include "tests/support/second_set_fixture.h"

namespace {

using second_set_test::FLOOR_Y;

// These tests drive units in two ways: step() calls one unit's handler directly and leaves its age
// alone, while run_spawned_units() is the whole driver, which counts the age on before the handler
// runs. Release only spawns, so the first step or driver frame places the unit and builds its
// parts, and it must come before a test changes fields. Most tests then fix position, age and
// timers and compare the outcome of the next step. Pools, player, stage, scroll limits and the
// random generator are shared, so they are set before the release that depends on them.
class SpawnedUnitsSecondSet : public second_set_test::SecondSetWorld {
protected:
    // An ASSERT macro needs a function that returns void, so a failed spawn is only recorded here
    // and the test carries on.
    int16_t release(int16_t type, double x, double y) {
        const int16_t slot = spawn_spawned_unit(x, y, type, 0, -1);
        EXPECT_GE(slot, 0);
        return slot;
    }
    // The reference points into the pool itself, so it shows each later step's changes without
    // being fetched again.
    Actor& unit(int16_t slot) { return spawned_unit_pool[slot]; }
    void step(int16_t slot) { spawned_unit_handlers[unit(slot).type](slot); }
};

// A foot of 0 also tells the test which checks to make: the flyer checks on airborne_frames and
// frame instead of the standing height.
struct EntryCase {
    int16_t type;
    double spawn_x;
    double x;     // where it enters
    double foot;  // 0: a flyer, which stays at its cell
    int32_t hit_points;
};

TEST_F(SpawnedUnitsSecondSet, GroundTypesEnterBeyondTheViewOnTheCellsSideAndFlyersStayPut) {
    scroll_x = -200.0;  // the view from x 200 to 840, the map around it
    player.x = 520.0;
    // Entry lies 30 px outside the view for the lighter troopers and 90 px for the heavy ones: 840
    // + 30 = 870 and 200 - 30 = 170, against 930 and 110.
    const EntryCase cases[] = {
        {0, 800, 870, 31, 32},  {0, 300, 170, 31, 32}, {1, 800, 870, 31, 32}, {2, 800, 930, 46, 120},
        {5, 300, 110, 46, 120}, {3, 800, 800, 0, 16},  {4, 300, 300, 0, 24},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " from " << c.spawn_x);
        clear_actor_pools();
        const int16_t slot = release(c.type, c.spawn_x, 200.0);
        step(slot);
        const Actor& a = unit(slot);
        EXPECT_EQ(a.state, STATE_ACTIVE);
        EXPECT_EQ(a.hit_points, c.hit_points);
        EXPECT_EQ(a.score_value, c.hit_points);
        EXPECT_NEAR(a.x, c.x, 6.0);  // its first step already moves it
        if (c.foot > 0.0) {
            EXPECT_DOUBLE_EQ(a.y, FLOOR_Y - c.foot);
        } else {
            EXPECT_EQ(a.airborne_frames, -1);
            EXPECT_EQ(a.frame, player.x > c.spawn_x ? 3 : 0);
        }
    }
}

TEST_F(SpawnedUnitsSecondSet, AssaultTrooperDrawsItsReachFromRand) {
    rt::srand(5);
    const int reach = rt::rand() % 2 + 2;
    // Seeding again rewinds the generator, so the unit's draw should repeat the one above and give
    // 2 or 3. Another draw made earlier in the spawn or the first step could change the result.
    rt::srand(5);
    const int16_t slot = release(0, 600.0, 200.0);
    step(slot);
    EXPECT_EQ(unit(slot).subtimer, reach);
}

TEST_F(SpawnedUnitsSecondSet, AssaultTrooperDashesInCrouchingFrom200Px) {
    player.x = 470.0;
    const int16_t slot = release(0, 600.0, 200.0);
    // The trooper enters at 640 + 30 = 670, not at its cell's 600, which puts it exactly 200 px
    // from the player at 470.
    run_spawned_units();
    Actor& a = unit(slot);
    ASSERT_EQ(a.dash_state, 40);
    const double x0 = a.x;
    // The dash counter falls by one a frame, from 40 to 30 over these ten frames.
    run_spawned_units(10);
    EXPECT_EQ(a.dash_state, 30);
    EXPECT_EQ(a.draw_offset_y, 8);
    EXPECT_GT(a.speed, 2.0);
    EXPECT_LT(a.x, x0 - 20.0);
}

struct PunchCase {
    int32_t reach;
    double dx, dy;
    bool punches;
};

TEST_F(SpawnedUnitsSecondSet, AssaultTrooperPunchesWithBothArmsWithinItsReach) {
    // Each unit of reach is worth 52 px: 2 x 52 = 104 still punches and 105 does not, and 3 x 52 =
    // 156. The height limit is 108 px whatever the reach.
    const PunchCase cases[] = {
        {2, 104, 0, true}, {2, 105, 0, false}, {3, 156, 0, true}, {3, 100, 108, true}, {3, 100, 109, false},
    };
    const int16_t slot = release(0, 600.0, 200.0);
    step(slot);
    Actor& a = unit(slot);
    for (const PunchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reach << " " << c.dx << " " << c.dy);
        // The reach is kept in the subtimer. One trooper serves all cases, so the state and timers
        // left by the last punch are cleared along with it.
        a.subtimer = c.reach;
        a.substate = 0;
        a.frame = 0;
        a.back_parts[0].fire_timer = 0;
        a.front_parts[2].fire_timer = 0;
        player.x = a.x - c.dx;
        player.y = a.y + c.dy;
        step(slot);
        EXPECT_EQ(a.back_parts[0].fire_timer, c.punches ? 1 : 0);
        EXPECT_EQ(a.front_parts[2].fire_timer, c.punches ? 1 : 0);
        EXPECT_EQ(a.substate, c.punches ? 2 : 0);
        if (c.punches) {
            // A punch draws the next reach at once, so the stored value is again 2 or 3 and need
            // not be the one just used.
            EXPECT_GE(a.subtimer, 2);
            EXPECT_LE(a.subtimer, 3);
        }
    }
}

TEST_F(SpawnedUnitsSecondSet, GunTrooperDashesToItsDistanceAndBacksOffWhenClose) {
    struct Case {
        double dx;
        int16_t dash;  // held at this value before each step
        double speed;
    };
    // From 330 px the trooper starts a dash of its own at 4.8, while at 400 it walks at 2.0. It
    // stands at 200 and backs off at 150, at 2.0 or, with a dash held, at 4.8.
    const Case cases[] = {{330.0, 0, 4.8}, {400.0, 0, 2.0}, {200.0, 0, 0.0}, {150.0, 0, -2.0}, {150.0, 10, -4.8}};
    const int16_t slot = release(1, 600.0, 200.0);
    step(slot);
    Actor& a = unit(slot);
    const double x = a.x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        a.speed = 0.0;
        for (int i = 0; i < 40; ++i) {
            a.x = x;
            a.age = 1;
            // A case with a dash value has it renewed before each step. The others clear it just
            // once, so that the handler can start its own dash and keep it.
            if (c.dash > 0 || i == 0) a.dash_state = c.dash;
            a.front_parts[2].fire_timer = 0;
            player.x = x - c.dx;
            step(slot);
        }
        EXPECT_NEAR(a.speed, c.speed, 1e-9);
    }
}

TEST_F(SpawnedUnitsSecondSet, TroopersDashAwayForGoodOnceOldEnough) {
    struct Case {
        int16_t type;
        int32_t age;
        bool leaves;
    };
    // The driver adds one before the check, so a stored 319 is seen as 320 and stays, while 320 is
    // seen as 321 and leaves. Type 1 does the same at 400.
    for (const Case& c : {Case{0, 319, false}, Case{0, 320, true}, Case{1, 399, false}, Case{1, 400, true}}) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.age);
        clear_actor_pools();
        player.x = 300.0;
        const int16_t slot = release(c.type, 600.0, 200.0);
        step(slot);
        Actor& a = unit(slot);
        a.x = 500.0;
        a.speed = 0.0;
        a.age = c.age;  // the driver counts it on before the step
        run_spawned_units();
        EXPECT_EQ(a.dash_state == 2, c.leaves);
        if (c.leaves) {
            EXPECT_DOUBLE_EQ(a.speed, -0.2);
        }
    }
}

TEST_F(SpawnedUnitsSecondSet, HeavyTroopersFireBothArmsOnTheirBeat) {
    struct Case {
        int16_t type;
        int16_t timer;
    };
    for (const Case& c : {Case{2, 112}, Case{5, 90}}) {
        SCOPED_TRACE(c.type);
        clear_actor_pools();
        const int16_t slot = release(c.type, 600.0, 200.0);
        step(slot);
        Actor& a = unit(slot);
        a.front_parts[1].fire_timer = 0;
        // The step just past the beat comes first and must leave the cleared timer at 0, so the
        // value seen on the beat itself is new.
        a.age = scale_interval_by_difficulty(100) + 1;
        step(slot);
        EXPECT_EQ(a.front_parts[1].fire_timer, 0);
        a.age = scale_interval_by_difficulty(100);
        step(slot);
        EXPECT_EQ(a.back_parts[0].fire_timer, c.timer);
        EXPECT_EQ(a.front_parts[1].fire_timer, c.timer);
    }
}

// ---- Flyers.

TEST_F(SpawnedUnitsSecondSet, FlyersKeepToTheirSideOfThePlayerAwayFromTheCameraLimits) {
    struct Case {
        int16_t type;
        double x;
        double side;
    };
    scroll_limit_left[0] = 0;
    scroll_limit_right[0] = 1600;
    player.x = 320.0;
    // At 150 both types are left of the player but close to the left limit, so they take the right
    // side. At 250 there is room and they stay left. Type 3 keeps 120 px away and type 4 keeps
    // 160.
    const Case cases[] = {
        {3, 150.0, 120.0}, {3, 250.0, -120.0}, {3, 400.0, 120.0},
        {4, 150.0, 160.0}, {4, 250.0, -160.0}, {4, 500.0, 160.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.x);
        clear_actor_pools();
        const int16_t slot = release(c.type, c.x, 150.0);
        step(slot);
        Actor& a = unit(slot);
        // The first step has already moved the flyer, so it is put back before the side is chosen
        // again.
        a.x = c.x;
        a.speed = 0.0;
        step(slot);
        EXPECT_DOUBLE_EQ(a.target_x, c.side);
    }
    clear_actor_pools();
    // At 400 it is right of the player, but only 100 px from this limit, so the side flips to
    // -120.
    scroll_limit_right[0] = 500;  // near the right limit it keeps to the left
    const int16_t slot = release(3, 400.0, 150.0);
    step(slot);
    EXPECT_DOUBLE_EQ(unit(slot).target_x, -120.0);
}

TEST_F(SpawnedUnitsSecondSet, FlyerDivingIntoTheFloorBouncesUpAtAQuarterOfItsSpeed) {
    const int16_t slot = release(3, 300.0, 150.0);
    step(slot);
    Actor& a = unit(slot);
    // Heading 300 is just past straight down at 256, so a step at speed 6 sinks almost 6 px and
    // passes the floor 3 px below.
    a.y = FLOOR_Y - 3.0;
    a.heading = 300;
    a.speed = 6.0;
    a.pattern = 3;  // charging
    a.subtimer = 50;
    step(slot);
    // The bounce mirrors the heading to 724, which points up with the same sideways drift, and
    // ends the charge by returning to the hover with its counter cleared.
    EXPECT_EQ(a.heading, 1024 - 300);
    EXPECT_DOUBLE_EQ(a.speed, 1.5);
    EXPECT_EQ(a.pattern, 1);
    EXPECT_EQ(a.subtimer, 0);
}

TEST_F(SpawnedUnitsSecondSet, CrawlerShootsOnItsBeatOnlyWhenFartherThan110Px) {
    struct Case {
        double dy;
        int16_t timer;
    };
    for (const Case& c : {Case{100.0, 0}, Case{120.0, 1}}) {
        clear_actor_pools();
        const int16_t slot = release(4, 300.0, 150.0);
        step(slot);
        Actor& a = unit(slot);
        a.speed = 0.0;
        a.x = 300.0;
        a.y = 150.0;
        player.x = 300.0;
        player.y = 150.0 + c.dy;
        a.front_parts[3].fire_timer = 0;
        // Both cases are on the beat with the player straight below, so the distance of 100 or 120
        // px alone decides the shot.
        a.age = scale_interval_by_difficulty(20);
        step(slot);
        EXPECT_EQ(a.front_parts[3].fire_timer, c.timer) << c.dy;
    }
}

// Where back 0 is a pair of legs its timer is never counted down, so a flyer
// that pulled up after a charge hangs at speed 0; the punching arm of stage 5
// counts down and the flyer goes back to hovering. Replays depend on the hang.
TEST_F(SpawnedUnitsSecondSet, FlyerPulledUpAfterItsChargeHangsOutsideStageFive) {
    struct Case {
        int16_t stage;
        bool hangs;
    };
    for (const Case& c : {Case{4, true}, Case{6, true}, Case{5, false}}) {
        SCOPED_TRACE(c.stage);
        clear_actor_pools();
        // The stage decides which part back 0 becomes, so it has to be set before the unit's first
        // frame builds its parts.
        stage_number = c.stage;
        player.x = 320.0;
        player.y = 300.0;
        const int16_t slot = release(3, 300.0, 150.0);
        run_spawned_units();
        Actor& a = unit(slot);
        // Pattern 5 is the pull-up after a charge. The timer set below keeps the flyer in it until
        // the part counts that timer down.
        a.pattern = 5;
        a.speed = 0.4;
        a.back_parts[0].fire_timer = 1;  // the punch of its charge
        run_spawned_units(120);
        EXPECT_EQ(a.state, STATE_ACTIVE);
        if (c.hangs) {
            EXPECT_EQ(a.pattern, 5);
            EXPECT_DOUBLE_EQ(a.speed, 0.0);
            EXPECT_EQ(a.back_parts[0].fire_timer, 1);
        } else {
            EXPECT_NE(a.pattern, 5);
        }
    }
}

TEST_F(SpawnedUnitsSecondSet, FlyerClosesInThenHoversAndTurnsAwayAfter240Frames) {
    player.x = 320.0;
    player.y = 300.0;
    scroll_limit_right[0] = 5000;
    const int16_t slot = release(3, 620.0, 60.0);
    Actor& a = unit(slot);
    int hover_from = -1;
    for (int i = 0; i < 600 && a.pattern < 10 && a.state != STATE_FREE; ++i) {
        run_spawned_units();
        if (hover_from < 0 && a.pattern == 1) hover_from = i;
        a.back_parts[0].anim_counter = 0;
        // A charge would interrupt the hover, so it is turned back into hovering before the next
        // driver frame can act on it.
        if (a.pattern == 2) a.pattern = 1;  // no charging runs here
    }
    ASSERT_GE(hover_from, 0);
    EXPECT_EQ(a.pattern, 10);
    // Here the subtimer holds the departure heading, up and to the left or up and to the right.
    EXPECT_TRUE(a.subtimer == 640 || a.subtimer == 896);
    EXPECT_GT(a.target_y, 0.4);
}

// ---- Deaths.

TEST_F(SpawnedUnitsSecondSet, TroopersLingerNineFramesAndFlyersGoAtOnce) {
    struct Case {
        int16_t type;
        int frames;  // driver frames after the one that finds it dying
    };
    // A trooper found dying takes nine further driver frames to be freed. A flyer is freed in the
    // very frame that finds it, so its loop below does not run.
    for (const Case& c : {Case{0, 9}, Case{1, 9}, Case{2, 9}, Case{5, 9}, Case{3, 0}, Case{4, 0}}) {
        SCOPED_TRACE(c.type);
        clear_actor_pools();
        clear_effect_pool();
        const int16_t slot = release(c.type, 600.0, 150.0);
        run_spawned_units();
        Actor& a = unit(slot);
        a.state = STATE_DYING;
        run_spawned_units();
        EXPECT_GT(live_effects(), 0);
        int frames = 0;
        while (a.state != STATE_FREE && frames < 50) {
            run_spawned_units();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

}  // namespace
