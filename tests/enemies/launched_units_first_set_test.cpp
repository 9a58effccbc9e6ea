// The first sheet set's launched units: the first frame of each type, the
// rising missile's climb and dive, the homing missile's curve and its turn
// limit, the drop missile's mirrored turn, the crab's landing and walk, and
// the common step's map contact and the free below the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "services/sound.h"
#include "tests/support/first_set_fixture.h"

namespace {

using first_set_test::FirstSetWorld;

// The values are the type numbers the spawner takes. launch() narrows them to int16_t, and the
// case tables store them as plain ints.
enum { RISING_MISSILE = 0, CRAB = 1, HOMING_MISSILE = 2, DROP_MISSILE = 3 };

// Drives a single slot by hand: launch() gives a unit its first frame and frame() gives it one
// more. A test can therefore count frames exactly, starting from 1 once launch() has returned.
class LaunchedUnitsFirstSet : public FirstSetWorld {
protected:
    void SetUp() override {
        FirstSetWorld::SetUp();
        clear_map_layers();  // open sky unless a test builds something
    }
    // A unit launched at (x, y), after as many frames as the driver would give it.
    int launch(int type, double x, double y, int16_t angle, int32_t subtimer = 0) {
        // A negative slot means that nothing was spawned. It is handed back before the pool is
        // indexed with it.
        const int slot = spawn_launched_unit(x, y, int16_t(type), angle);
        if (slot < 0) return slot;
        // This has to be set before the first run, because the unit's set-up frame already reads
        // it: a homing missile launched with 3 here leaves that frame with its curve target at
        // 144.
        launched_unit_pool[slot].subtimer = subtimer;
        run_launched(slot);
        return slot;
    }
    // The age goes up before the unit runs, while launch() leaves it alone, so the first frame
    // sees age 0 and the first call here sees age 1. The age wraps to 0 after 65534.
    static void frame(int slot) {
        Actor& a = launched_unit_pool[slot];
        a.age = (a.age + 1) % 65535;
        run_launched(slot);
    }
};

// Each row is one type, with the values expected after exactly one frame. Speeds therefore already
// include that frame's change: the rising missile shows 3.5 and not its starting 3.6, the drop
// missile 6.1 and not 6.4.
TEST_F(LaunchedUnitsFirstSet, TheFirstFrameSetsEachTypeUpAndSoundsTheLaunch) {
    struct Case {
        int type;
        int16_t angle;
        int32_t hit_points;
        int circles;
        int16_t radius0, dy0;
        int32_t active_x, active_y, draw_x, draw_y;
        double speed_after;  // after the first frame's own step
        int32_t frame_after;
        int sound;
        double foot;
    };
    const Case cases[] = {
        {RISING_MISSILE, 768, 27, 3, 7, -7, 120, 120, 30, 30, 3.5, 1, SOUND_ENEMY_SHOT_4, 0},
        {CRAB, 640, 5, 1, 14, 0, 240, 120, 40, 40, 3.5, 3, SOUND_HATCH, 17},
        {HOMING_MISSILE, 256, 5, 1, 9, 0, 480, 480, 30, 30, 7.98, 1, SOUND_ENEMY_SHOT_4, 0},
        {DROP_MISSILE, 640, 5, 1, 5, 0, 120, 800, 20, 20, 6.1, 3, SOUND_ENEMY_SHOT_4, 0},
    };
    for (const Case& c : cases) {
        // Three of the four rows expect the same launch sound, so a request left over from the row
        // before would satisfy the check at the end. Cooldowns are zeroed as well, so that each
        // launch starts from the same sound state.
        clear_actor_pools();
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        const int slot = launch(c.type, 300, 200, c.angle);
        ASSERT_GE(slot, 0);
        const Actor& a = launched_unit_pool[slot];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(a.state, STATE_ACTIVE);
        EXPECT_EQ(a.age, 0);
        EXPECT_EQ(a.airborne_frames, -1);
        EXPECT_EQ(a.hit_points, c.hit_points);
        EXPECT_EQ(a.max_hit_points, c.hit_points);
        // The score is expected to equal the starting hit points, so both are checked against the
        // same column.
        EXPECT_EQ(a.score_value, c.hit_points);
        EXPECT_EQ(circles_set(a), c.circles);
        EXPECT_EQ(a.hit_radius[0], c.radius0);
        EXPECT_EQ(a.hit_dy[0], c.dy0);
        EXPECT_EQ(a.hit_mode, 3);
        EXPECT_EQ(a.contact_hurts, 1);
        EXPECT_EQ(a.contact_damage, 16);
        EXPECT_EQ(a.active_margin_x, c.active_x);
        EXPECT_EQ(a.active_margin_y, c.active_y);
        EXPECT_EQ(a.draw_margin_x, c.draw_x);
        EXPECT_EQ(a.draw_margin_y, c.draw_y);
        EXPECT_NEAR(a.speed, c.speed_after, 1e-12);
        EXPECT_EQ(a.frame, c.frame_after);
        EXPECT_EQ(a.foot_height, c.foot);
        EXPECT_NE(sound_requests[c.sound], 0);
    }
}

// The part must be there after the first frame alone. A circle has 1024 units, with 256 pointing
// down and 768 up, which makes 640 the diagonal between left and up.
TEST_F(LaunchedUnitsFirstSet, TheCrabCarriesTheStagesPart) {
    const int slot = launch(CRAB, 300, 200, 640);
    const Actor& a = launched_unit_pool[slot];
    EXPECT_EQ(a.front_part_count, 1);
    EXPECT_EQ(a.front_parts[0].type, 35);
    EXPECT_EQ(a.front_parts[0].offset_x, 2.0);
    // Thrown along 640 at 3.5: up and to the left.
    EXPECT_NEAR(a.x, 300 + 3.5 * cos_table[640], 1e-12);
    EXPECT_LT(a.y, 200.0);
}

// The flight has three stages: braking on the way up, a wait with pattern still 0, then a dive
// with pattern 1 along a heading that is taken once. It runs on two difficulties because the
// dive's top speed depends on them.
TEST_F(LaunchedUnitsFirstSet, TheRisingMissileClimbsStopsAndDivesAtWhereThePlayerWas) {
    for (int16_t d : {DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        clear_actor_pools();
        difficulty = d;
        player.x = 100.0;
        player.y = 700.0;
        const int slot = launch(RISING_MISSILE, 400, 500, 768);
        Actor& a = launched_unit_pool[slot];
        int frames = 1;
        while (a.speed > 0.0) {
            const double last_y = a.y;
            frame(slot);
            ++frames;
            // On the frame that brings the speed to zero the missile need not rise, so the climb
            // is checked only while some speed is left.
            if (a.speed > 0.0) {
                EXPECT_LT(a.y, last_y);  // straight up
            }
            EXPECT_NEAR(a.x, 400.0, 1e-9);
            EXPECT_LE(a.frame, 4);
        }
        EXPECT_EQ(frames, 36);  // 3.6 less 0.1 a frame
        // The frame count carries on from the climb, so the limit of 100 covers both stages and
        // ends the loop if the dive does not begin.
        while (a.pattern == 0 && frames < 100) {
            frame(slot);
            ++frames;
        }
        ASSERT_EQ(a.pattern, 1);
        EXPECT_EQ(a.frame, 7);
        const int16_t heading = a.heading;
        // The expected heading is worked out from the spot where the missile hangs, before the
        // player is moved. The missile is still at x 400, since the climb was vertical.
        EXPECT_EQ(heading, angle_to_point(400, a.y, player.x, player.y));
        // The player jumps from the missile's left to its right. A missile that still followed its
        // target would have to change its heading in the frames below.
        player.x = 900.0;  // it never turns again
        double top = 0.0;
        for (int i = 0; i < 150; ++i) {
            frame(slot);
            EXPECT_EQ(a.heading, heading);
            // The dive's direction is kept in the heading alone. The angle stays 0 even though the
            // missile flies on a slant.
            EXPECT_EQ(a.angle, 0);
            EXPECT_GE(a.frame, 7);
            EXPECT_LE(a.frame, 11);
            top = std::max(top, a.speed);
        }
        // The highest speed seen is compared, so the check does not depend on which frame reaches
        // it. The limit on hard is one and a half times the normal one.
        EXPECT_NEAR(top, d == DIFFICULTY_HARD ? 9.6 : 6.4, 1e-9) << d;
        EXPECT_EQ(a.state, STATE_ACTIVE);  // deep below the map's last row, still flying
        EXPECT_GT(a.y, map_rows * 40.0);
    }
}

// The homing missile's turn limit runs down by one on every frame once it is fast.
TEST_F(LaunchedUnitsFirstSet, AHomingMissileWithoutACurveSoonFliesStraight) {
    player.x = 300.0;
    player.y = 600.0;
    // The missile is launched to the right with the player straight below, a quarter turn of 256
    // units away. That is far more than the limit lets it turn.
    const int slot = launch(HOMING_MISSILE, 300, 100, 0);
    Actor& a = launched_unit_pool[slot];
    // The launch frame has already lowered the limit from 5 to 4, so the list begins with 4 and
    // holds seven frames in all.
    std::vector<int32_t> limits = {a.substate};
    for (int i = 0; i < 6; ++i) {
        frame(slot);
        limits.push_back(a.substate);
    }
    EXPECT_EQ(limits, (std::vector<int32_t>{4, 3, 2, 1, 0, 0, 0}));
    // The limit drops before each turn: 4, 3, 2, 1 units toward the player below.
    EXPECT_EQ(a.heading, 10);
    // At heading 10 the missile is still 246 units short of the player's direction. If it holds
    // that heading for 20 more frames, the spent limit is the cause and not a finished turn.
    const int16_t heading = a.heading;
    for (int i = 0; i < 20; ++i) frame(slot);
    EXPECT_EQ(a.heading, heading);
    EXPECT_EQ(a.angle, heading);
}

TEST_F(LaunchedUnitsFirstSet, AHomingMissileCurvesOutSwingsAboutAndThenHomes) {
    // The last argument is the curve, stored in the subtimer. While it is not zero the missile
    // steers by the curve target in pattern, and zero marks the change to homing.
    const int slot = launch(HOMING_MISSILE, 300, 200, 0, 3);
    Actor& a = launched_unit_pool[slot];
    EXPECT_EQ(a.heading, 8);
    EXPECT_EQ(a.pattern, 144);  // 3 curve steps of 48
    int flips = 0, frames = 1;
    int16_t pattern = a.pattern;
    while (a.subtimer != 0 && frames < 200) {
        frame(slot);
        ++frames;
        if (a.pattern != pattern) {
            // When the target changes it must become the opposite direction, so 144 turns into
            // 656, and a further change would wrap back to 144.
            EXPECT_EQ(a.pattern, wrap_angle(pattern + 512));
            pattern = a.pattern;
            ++flips;
        }
        EXPECT_EQ(a.angle, a.heading);
    }
    EXPECT_GE(flips, 1);
    EXPECT_LE(a.speed, 0.8);
    EXPECT_EQ(frames, 73);     // from 8 down to 0.8 by 0.1, the last step landing on 0.8
    EXPECT_EQ(a.substate, 5);  // slow: the turn limit is kept
    frame(slot);
    EXPECT_NEAR(a.speed, 0.8 + 0.04, 1e-12);  // homing from here on
}

TEST_F(LaunchedUnitsFirstSet, AHomingMissileSpinsItsFramesAndSmokesOnceUnderWay) {
    const int slot = launch(HOMING_MISSILE, 300, 100, 0);
    Actor& a = launched_unit_pool[slot];
    // The player is far ahead on the missile's own line, so there is nothing to turn toward and
    // the missile keeps flying straight.
    player.x = 2000.0;
    player.y = 100.0;
    std::vector<int32_t> frames = {a.frame};
    int smoke_before_17 = 0, smoke_after = 0;
    for (int i = 1; i <= 40; ++i) {
        int smoke = 0;
        // Smoke is measured as the change in live effects over this one frame, so whatever was
        // alive before it does not count.
        const int before = live_effects();
        frame(slot);
        smoke = live_effects() - before;
        // The launch was age 0, so the age here equals i. Even ages from 18 to 40 give (40 - 18) /
        // 2 + 1 = 12 puffs.
        if (a.age <= 16) {
            smoke_before_17 += smoke;
        } else {
            smoke_after += smoke;
        }
        frames.push_back(a.frame);
    }
    EXPECT_EQ(std::vector<int32_t>(frames.begin(), frames.begin() + 13),
              (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6}));
    EXPECT_EQ(smoke_before_17, 0);
    EXPECT_EQ(smoke_after, 12);  // every second frame from age 18 to 40 while faster than 4
}

// The turned angle is 1024 minus the launch angle, which swaps up for down and keeps left or
// right: 640, up and left, becomes 384, down and left.
TEST_F(LaunchedUnitsFirstSet, TheDropMissileTurnsToItsMirroredSlant) {
    struct Case {
        int16_t launch, turned;
    };
    for (const Case c : {Case{640, 384}, Case{896, 128}, Case{768, 256}}) {
        clear_actor_pools();
        const int slot = launch(DROP_MISSILE, 300, 300, c.launch);
        Actor& a = launched_unit_pool[slot];
        int frames = 1;
        while (a.pattern == 0 && frames < 100) {
            frame(slot);
            ++frames;
        }
        // After 19 frames the speed is 6.4 - 5.7 = 0.7, still above the limit. The 20th brings it
        // to 0.4 and starts the turn.
        EXPECT_EQ(frames, 20);  // 6.4 less 0.3 a frame down to 0.5
        EXPECT_EQ(a.substate, c.turned);
        while (a.pattern == 1 && frames < 200) {
            frame(slot);
            ++frames;
        }
        // The turn may end a little off the wanted slant, so a difference of up to 2 units is
        // accepted.
        EXPECT_LE(std::abs(angle_difference(a.angle, c.turned)), 2) << c.launch;
        for (int i = 0; i < 60; ++i) frame(slot);
        EXPECT_NEAR(a.speed, 4.0, 0.1 + 1e-9);
        // Together with the check above, this allows the speed to pass 4.0 by at most one step of
        // 0.1, but not to settle below it.
        EXPECT_GE(a.speed, 4.0);
        EXPECT_GE(a.frame, 4);
        EXPECT_LE(a.frame, 7);
    }
}

// The crab is thrown straight up from y 850 and has to come down to 903. No tile is built under
// it, so that line does not come from the map's collision layer.
TEST_F(LaunchedUnitsFirstSet, TheCrabLandsOnItsFloorLineAndWalksTowardWhereThePlayerWas) {
    for (double player_x : {100.0, 600.0}) {
        clear_actor_pools();
        player.x = player_x;
        const int slot = launch(CRAB, 300, 850, 768);
        Actor& a = launched_unit_pool[slot];
        int frames = 1;
        while (a.substate == 0 && frames < 500) {
            frame(slot);
            ++frames;
        }
        EXPECT_EQ(a.y, 903.0);
        EXPECT_EQ(a.frame, 5);
        const double goal = player_x > 300 ? 2.0 : -2.0;
        EXPECT_EQ(a.target_x, goal);
        // This mirrors the player about x 300, from 100 to 500 or from 600 to 0. The walk's
        // direction must stay as it was chosen at the landing.
        player.x = 300.0 - (player_x - 300.0);  // it never turns back
        while (a.frame < 8) frame(slot);
        EXPECT_EQ(a.frame, 15);  // the first step after landing
        for (int i = 0; i < 30; ++i) frame(slot);
        EXPECT_EQ(a.vx, goal);
        EXPECT_EQ(a.y, 903.0);
        EXPECT_EQ(a.angle, 0);
    }
}

TEST_F(LaunchedUnitsFirstSet, MissilesBurstOnTheMapAndTheCrabPassesThrough) {
    // Rows are 40 units high, so row 8 starts at 320. The units start at 290 and fly straight
    // down, which gives them 30 units before contact.
    for (int c = 0; c < map_columns; ++c) set_collision(c, 8, 1);  // a floor from y 320 to 360
    struct Case {
        int type;
        int16_t angle;
        bool bursts;
    };
    const Case cases[] = {{HOMING_MISSILE, 256, true}, {DROP_MISSILE, 256, true}, {CRAB, 256, false}};
    for (const Case& c : cases) {
        clear_actor_pools();
        clear_effect_pool();
        // The player stands far below on the same column, so the homing missile has no reason to
        // steer away from the floor.
        player.x = 300.0;
        player.y = 900.0;
        const int slot = launch(c.type, 300, 290, c.angle);
        Actor& a = launched_unit_pool[slot];
        int frames = 1;
        // A missile ends this loop early by leaving the active state. The crab runs the full 40
        // frames, enough to come out below the floor.
        while (a.state == STATE_ACTIVE && frames < 40) {
            frame(slot);
            ++frames;
        }
        SCOPED_TRACE(c.type);
        if (c.bursts) {
            EXPECT_EQ(a.state, STATE_FREE);
            EXPECT_GT(live_effects(), 0);
            EXPECT_LT(a.y, 380.0);
        } else {
            EXPECT_EQ(a.state, STATE_ACTIVE);
            EXPECT_GT(a.y, 360.0);
        }
    }
    // The rising missile dives into the floor too.
    clear_actor_pools();
    clear_effect_pool();
    // The missile climbs about 63 units from 290 before it stops, which leaves it above a player
    // at 300. The dive then points straight down at the floor.
    player.y = 300.0;
    const int slot = launch(RISING_MISSILE, 300, 290, 768);
    for (int i = 0; i < 200 && launched_unit_pool[slot].state == STATE_ACTIVE; ++i) frame(slot);
    EXPECT_EQ(launched_unit_pool[slot].state, STATE_FREE);
    EXPECT_GT(live_effects(), 0);
}

TEST_F(LaunchedUnitsFirstSet, BelowTheMapTheyAreFreedWithoutABurst) {
    for (int type : {HOMING_MISSILE, DROP_MISSILE}) {
        clear_actor_pools();
        clear_effect_pool();
        player.x = 300.0;
        player.y = 2000.0;
        // The start is 3 units above the map's lower edge and the first step is longer than that,
        // 7.98 or 6.1, so the unit is already freed when launch() returns. The rising missile is
        // left out, since it is expected to fly on below the map.
        const int slot = launch(type, 300, map_rows * 40.0 - 3.0, 256);
        Actor& a = launched_unit_pool[slot];
        EXPECT_EQ(a.state, STATE_FREE) << type;
        EXPECT_EQ(live_effects(), 0) << type;
    }
}

TEST_F(LaunchedUnitsFirstSet, ADyingUnitBurstsWithoutMovingAndAKillOrderSetsItDying) {
    for (int type : {RISING_MISSILE, CRAB, HOMING_MISSILE, DROP_MISSILE}) {
        clear_actor_pools();
        clear_effect_pool();
        const int slot = launch(type, 300, 200, 768);
        Actor& a = launched_unit_pool[slot];
        // The order is raised for a single frame, which leaves the unit dying but not yet freed.
        // The burst and the release belong to the frame after it.
        kill_launched_units = 1;
        frame(slot);
        kill_launched_units = 0;
        EXPECT_EQ(a.state, STATE_DYING) << type;
        // The position is taken after the ordered frame, so the comparison covers the dying frame
        // alone.
        const double x = a.x, y = a.y;
        frame(slot);
        EXPECT_EQ(a.state, STATE_FREE) << type;
        EXPECT_EQ(a.x, x);
        EXPECT_EQ(a.y, y);
        EXPECT_GT(live_effects(), 0) << type;
    }
}

}  // namespace
