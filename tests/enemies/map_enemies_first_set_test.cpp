// The first sheet set's map enemies on a flat floor (top at y 320): their
// first call, fire rhythms by difficulty, the big walker's distance bands
// and turn-back, the missile walker's volleys, the pop-up guns' trigger band
// and their deaths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/first_set_fixture.h"

namespace {

using first_set_test::FirstSetWorld;
using first_set_test::FLOOR_TOP;

// Shared base of these tests. They work on map_enemy_pool directly: place() spawns an enemy and
// runs its first call, then a test writes the inputs a handler reads, such as age, state and the
// player's position, and calls run_map_enemy() once per simulated frame. Where a beat depends on
// age, the test sets age by hand, so any frame can be reached in one step.
class MapEnemiesFirstSet : public FirstSetWorld {
protected:
    // A map enemy of the type at the cell, after its first call.
    int place(int type, int column, int row) {
        spawn_map_enemy_at_cell(int16_t(type), int16_t(column), int16_t(row));
        int slot = -1;
        // The spawner's result is not used here; the new enemy is found as the first slot still in
        // STATE_NEW. Enemies placed earlier have had their first call and so no longer match. The
        // result stays -1 if no slot is new.
        for (int s = 0; s < MAP_ENEMY_COUNT && slot < 0; ++s) {
            if (map_enemy_pool[s].state == STATE_NEW) slot = s;
        }
        if (slot >= 0) run_map_enemy(slot);
        return slot;
    }
};

// Each row spawns one type on an emptied pool and compares the fields its first call fills in. A
// cell maps to x = column * 40 + 20 and y = row * 40, so column 8, row 7 is (340, 280), and the
// pillbox's own offset of (20, 10) gives the (360, 290) in its row.
TEST_F(MapEnemiesFirstSet, TheFirstCallSetsEachTypeUp) {
    struct Case {
        int type, column, row;
        // One number stands for three fields: the starting hit points, their maximum and the score
        // value must all be equal.
        int32_t hit_points;
        int circles;
        // Only circle 0 is compared by value; further circles are covered just by their number.
        int16_t radius0, dx0, dy0;
        int16_t hit_mode;
        int32_t active_x, active_y, draw_x, draw_y;
        double x, y;  // x < 0: the walker has moved on its first call
        int16_t back_parts, front_parts;
        int32_t frame;
    };
    const Case cases[] = {
        {0, 8, 5, 40, 1, 24, 0, 7, 2, 80, 60, 80, 60, 340, FLOOR_TOP - 29, 0, 1, 0},  // snapped
        {1, 8, 7, 120, 1, 36, 0, 7, 2, 160, 160, 120, 120, 360, 290, 1, 0, 0},        // x + 20, y + 10
        {2, 8, 2, 900, 2, 31, -41, -24, 3, 320, 400, 240, 200, -1, FLOOR_TOP - 198, 12, 12, 0},
        {3, 8, 7, 480, 2, 55, -11, -42, 3, 160, 120, 120, 160, 360, 312, 1, 0, 0},  // x + 20, y + 32
        {4, 8, 5, 380, 2, 30, 0, -2, 3, 80, 80, 80, 80, -1, FLOOR_TOP - 64, 6, 6, 0},
        {8, 8, 7, 21, 2, 15, 11, 6, 0, 80, 80, 40, 40, 340, 308, 0, 0, 0},  // y + 28
        {9, 8, 7, 21, 2, 15, 11, 6, 0, 80, 80, 40, 40, 340, 308, 0, 0, 8},
    };
    for (const Case& c : cases) {
        // An emptied pool keeps the previous case's enemy from being found or counted in this one.
        clear_actor_pools();
        const int slot = place(c.type, c.column, c.row);
        ASSERT_GE(slot, 0);
        const Actor& a = map_enemy_pool[slot];
        SCOPED_TRACE(c.type);
        EXPECT_EQ(a.state, STATE_ACTIVE);
        EXPECT_EQ(a.hit_points, c.hit_points);
        EXPECT_EQ(a.max_hit_points, c.hit_points);
        EXPECT_EQ(a.score_value, c.hit_points);
        EXPECT_EQ(circles_set(a), c.circles);
        EXPECT_EQ(a.hit_radius[0], c.radius0);
        EXPECT_EQ(a.hit_dx[0], c.dx0);
        EXPECT_EQ(a.hit_dy[0], c.dy0);
        EXPECT_EQ(a.hit_mode, c.hit_mode);
        EXPECT_EQ(a.contact_hurts, 0);
        EXPECT_EQ(a.active_margin_x, c.active_x);
        EXPECT_EQ(a.active_margin_y, c.active_y);
        EXPECT_EQ(a.draw_margin_x, c.draw_x);
        EXPECT_EQ(a.draw_margin_y, c.draw_y);
        if (c.x >= 0) {
            EXPECT_DOUBLE_EQ(a.x, c.x);
        }
        // Half a pixel of slack covers the types that are snapped to the floor, whose y is derived
        // from the ground rather than copied from the cell.
        EXPECT_NEAR(a.y, c.y, 0.5);
        EXPECT_EQ(a.back_part_count, c.back_parts);
        EXPECT_EQ(a.front_part_count, c.front_parts);
        EXPECT_EQ(a.frame, c.frame);
    }
}

// Samples single parts from both lists of several types. The enemy has had its first call but its
// parts are still STATE_NEW, so the values compared are those the enemy's handler wrote, before a
// part has run a step of its own.
TEST_F(MapEnemiesFirstSet, PartsCarryTheirModes) {
    struct Case {
        int type;
        bool front;
        int index;
        // A parent_part of -1 means the part hangs on the body itself. Otherwise it is a part
        // index; in the rows below it is the entry just before the part, as with barrel 11 on base
        // 10, and the offset is then small because it is taken from that parent.
        int16_t part_type, segment, angle, parent;
        double offset_x, offset_y;
    };
    const Case cases[] = {
        {0, true, 0, 9, 2, 512, -1, -5, -3},     // the cannon's aimed turret
        {1, false, 0, 9, 5, 256, -1, 0, 0},      // the pillbox's rocket turret
        {3, false, 0, 9, 6, 512, -1, -18, -74},  // the bunker's mortar
        {2, true, 0, 12, 0, 0, -1, -12, -51},    // the big walker's fatal marker
        {2, true, 5, 6, 3, 256, 4, 60, 0},
        {2, true, 11, 14, 1, 512, 10, 22, 0},  // the beam-cannon barrel on its base
        {2, false, 4, 6, 8, 768, 3, 60, 0},
        {2, false, 10, 9, 3, 704, -1, -25, -57},  // a shell turret
        {4, true, 3, 18, 1, 256, -1, 17, 23},
        {4, false, 5, 18, 11, 768, 4, 27, 0},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        const int slot = place(c.type, 8, 2);
        ASSERT_GE(slot, 0);
        const Actor& a = map_enemy_pool[slot];
        const ActorPart& p = c.front ? a.front_parts[c.index] : a.back_parts[c.index];
        // Type and index are packed into one number for the failure message: 205 is type 2, part
        // 5.
        SCOPED_TRACE(c.type * 100 + c.index);
        EXPECT_EQ(p.state, STATE_NEW);
        EXPECT_EQ(p.type, c.part_type);
        EXPECT_EQ(p.segment, c.segment);
        EXPECT_EQ(p.angle, c.angle);
        EXPECT_EQ(p.parent_part, c.parent);
        EXPECT_EQ(p.offset_x, c.offset_x);
        EXPECT_EQ(p.offset_y, c.offset_y);
    }
}

// The walker is spawned on every difficulty and frees itself during its first call on easy.
// place() still returns a valid slot then, because it looks for STATE_NEW before it makes that
// call.
TEST_F(MapEnemiesFirstSet, TheMissileWalkerIsAbsentOnEasy) {
    for (int16_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
        clear_actor_pools();
        difficulty = d;
        const int slot = place(4, 8, 5);
        EXPECT_EQ(map_enemy_pool[slot].state, d == DIFFICULTY_EASY ? STATE_FREE : STATE_ACTIVE) << d;
    }
}

// The control check plays as normal whatever difficulty the menu last held:
// the missile walker, absent on easy, stands there, and the pillbox fires on
// normal's beat (180 at the identity rank), not easy's (220).
TEST_F(MapEnemiesFirstSet, TheControlCheckPlaysItsEnemiesAsNormal) {
    // The menu's mode cursor alone selects the control check here. The difficulty is left on easy
    // on purpose, so that a handler reading it unchanged would fail both halves of the test.
    menu_cursors[0] = MODE_CONTROL_CHECK;
    difficulty = DIFFICULTY_EASY;
    EXPECT_EQ(map_enemy_pool[place(4, 8, 5)].state, STATE_ACTIVE);
    clear_actor_pools();
    const int slot = place(1, 8, 7);
    Actor& a = map_enemy_pool[slot];
    // 179 is one frame early, 180 is normal's beat and 220 would be easy's. The last one must stay
    // silent, which rules out the pillbox using easy's timing.
    for (int age : {179, 180, 220}) {
        a.age = age;
        a.back_parts[0].fire_timer = 0;
        run_map_enemy(slot);
        EXPECT_EQ(a.back_parts[0].fire_timer, age == 180 ? 64 : 0) << age;
    }
}

// Over two periods, the ages on which the handler arms its turret.
TEST_F(MapEnemiesFirstSet, StationaryGunsFireOnTheirBeatByDifficulty) {
    struct Case {
        int type, row;
        int16_t difficulty;
        bool front;
        // timer is the value the handler writes into the turret's fire_timer when it arms it.
        // period and phase are the base values; both go through D() before they are compared with
        // an age.
        int16_t timer, period, phase;
    };
    const Case cases[] = {
        {0, 5, DIFFICULTY_NORMAL, true, 40, 240, 160},  {0, 5, DIFFICULTY_HARD, true, 40, 240, 160},
        {1, 7, DIFFICULTY_NORMAL, false, 64, 240, 180}, {1, 7, DIFFICULTY_EASY, false, 64, 240, 220},
        {1, 7, DIFFICULTY_INSANE, false, 64, 240, 180}, {3, 7, DIFFICULTY_NORMAL, false, 60, 280, 160},
        {3, 7, DIFFICULTY_EASY, false, 60, 280, 160},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        difficulty = c.difficulty;
        const int slot = place(c.type, 8, c.row);
        Actor& a = map_enemy_pool[slot];
        ActorPart& turret = c.front ? a.front_parts[0] : a.back_parts[0];
        turret.fire_timer = 0;
        std::vector<int> fired, wanted;
        // Every age of two periods is visited, so a missed beat and a shot on a wrong frame both
        // show up as a difference between the two lists.
        for (int age = 0; age < 2 * D(c.period); ++age) {
            a.age = age;
            run_map_enemy(slot);
            if (turret.fire_timer == c.timer) fired.push_back(age);
            // Cleared after each call, since a timer left armed would be recorded again on the
            // next age.
            turret.fire_timer = 0;
            if (age % D(c.period) == D(c.phase)) wanted.push_back(age);
        }
        EXPECT_EQ(fired, wanted) << "type " << c.type << " difficulty " << c.difficulty;
        // Guards the comparison above against passing with two empty lists, which would happen if
        // a phase were not smaller than its period.
        EXPECT_EQ(fired.size(), 2u);
    }
    // At the identity rank of normal the pillbox fires at 180 and 420.
    clear_actor_pools();
    // The last table row leaves the difficulty on easy, so it has to be set back. With period 240
    // and phase 180 the beats are 180 and 180 + 240 = 420; 179 and 181 show that the arming lasts
    // a single frame.
    difficulty = DIFFICULTY_NORMAL;
    const int slot = place(1, 8, 7);
    Actor& a = map_enemy_pool[slot];
    for (int age : {179, 180, 181, 420}) {
        a.age = age;
        a.back_parts[0].fire_timer = 0;
        run_map_enemy(slot);
        EXPECT_EQ(a.back_parts[0].fire_timer, age == 180 || age == 420 ? 64 : 0) << age;
    }
}

// Two rules in one pass over the types. Far outside its active margins an enemy stays in the pool,
// and all but the big walker also drop their activated flag. Once a boss fight is on, the next
// call frees the slot, even for an enemy out of view.
TEST_F(MapEnemiesFirstSet, OutOfViewTheyFreezeAndABossFightRemovesThem) {
    struct Case {
        int type, row;
        bool clears_activated;
    };
    const Case cases[] = {{0, 5, true}, {1, 7, true}, {2, 2, false}, {3, 7, true}, {4, 5, true}, {8, 7, true}};
    for (const Case& c : cases) {
        clear_actor_pools();
        const int slot = place(c.type, 30, c.row);  // x 1220: far right of the view
        Actor& a = map_enemy_pool[slot];
        // Set by hand, so that a 0 after the call can only mean the handler cleared it.
        a.activated = 1;
        run_map_enemy(slot);
        EXPECT_EQ(a.activated, c.clears_activated ? 0 : 1) << c.type;
        EXPECT_EQ(a.state, STATE_ACTIVE) << c.type;
        boss_fight = 1;
        run_map_enemy(slot);
        EXPECT_EQ(a.state, STATE_FREE) << c.type;
        // Must be reset before the loop goes round, or the next type would already make its first
        // call during a boss fight.
        boss_fight = 0;
    }
}

// The state is set to STATE_DYING directly, without dealing damage, and one call carries out the
// death. The cannon and the pillbox go to state 4 with a wreck frame, while the bunker and the
// pop-up gun free their slots. Of these four only the bunker shakes the screen.
TEST_F(MapEnemiesFirstSet, WrecksStayAndBunkersAndGunsGo) {
    struct Case {
        int type, row;
        // A frame_after of -1 means the frame is not checked, because the slot is freed.
        int32_t state_after, frame_after;
        bool shakes;
    };
    const Case cases[] = {
        {0, 5, 4, 5, false},
        {1, 7, 4, 1, false},
        {3, 7, STATE_FREE, -1, true},
        {8, 7, STATE_FREE, -1, false},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        clear_effect_pool();
        // The shake is global state. Without this reset the bunker's shake would still be active
        // when the pop-up gun's case checks that there is none.
        screen_shake = ScreenShake{};
        const int slot = place(c.type, 8, c.row);
        Actor& a = map_enemy_pool[slot];
        a.state = STATE_DYING;
        run_map_enemy(slot);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(a.state, c.state_after);
        if (c.frame_after >= 0) {
            EXPECT_EQ(a.frame, c.frame_after);
        }
        EXPECT_GT(live_effects(), 0);
        EXPECT_EQ(screen_shake.active != 0, c.shakes);
        // A wreck does nothing further.
        const Actor before = a;
        run_map_enemy(slot);
        EXPECT_EQ(a.state, before.state);
        EXPECT_EQ(a.frame, before.frame);
    }
}

// Looks at the effects as a group: their y values must reach more than 30 px past the centre in
// both directions. y grows downward, so the smallest value is the topmost blast.
TEST_F(MapEnemiesFirstSet, TheBunkerBlastsAboveAndBelowItsCentre) {
    const int slot = place(3, 8, 7);
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_DYING;
    run_map_enemy(slot);
    // The start values lie on the failing side of both checks, so an empty effect pool fails the
    // test instead of passing it.
    double lowest = 1e9, highest = -1e9;
    for (const Effect& e : effect_pool) {
        if (e.state == STATE_FREE) continue;
        lowest = std::min(lowest, e.y);
        highest = std::max(highest, e.y);
    }
    EXPECT_LT(lowest, a.y - 30.0);
    EXPECT_GT(highest, a.y + 30.0);
}

// ---- The big walker.

class BigWalker : public MapEnemiesFirstSet {
protected:
    int slot = -1;
    double home_x = 0.0;
    void SetUp() override {
        MapEnemiesFirstSet::SetUp();
        map_columns = 80;
        for (int c = 0; c < map_columns; ++c) set_collision(c, first_set_test::FLOOR_ROW, 1);
        slot = place(2, 20, 2);
        // Read after the first call, on which the walker may already have moved; step_at() returns
        // it to this spot before every frame.
        home_x = map_enemy_pool[slot].x;
    }
    Actor& walker() { return map_enemy_pool[slot]; }
    // One frame at a fixed distance; the walker is put back, its age held.
    void step_at(double signed_dx) {
        Actor& a = walker();
        // Without putting x back, the walker's own steps would change the distance, and the case
        // would drift out of the band it is meant to test.
        a.x = home_x;
        player.x = home_x + signed_dx;
        run_map_enemy(slot);
    }
};

// Below the wanted 400 lies a stop band of 320 to 360. At 500 the walker closes in at 2.0, at 380
// it still closes in but at 1.6, and at 200, nearer than the band, it backs away at 1.6. The signs
// flip with the player's side.
TEST_F(BigWalker, ItWalksToItsWantedDistanceFromEitherSide) {
    struct Case {
        double signed_dx;
        double speed;
    };
    // Wanted 400 (pattern 0); positive speed walks left.
    const Case cases[] = {{-500, 2.0}, {-380, 1.6}, {-200, -1.6}, {500, -2.0}, {380, -1.6}, {200, 1.6}};
    for (const Case& c : cases) {
        Actor& a = walker();
        a.speed = 0.0;
        a.pattern = 0;
        a.substate = 0;
        a.subtimer = 0;
        // The speed is eased toward its goal, so one call is not enough; thirty let it settle.
        for (int i = 0; i < 30; ++i) step_at(c.signed_dx);
        EXPECT_NEAR(a.speed, c.speed, 1e-9) << c.signed_dx;
        // None of the distances lies in the stop band, so the walker must not have moved on to its
        // next wanted distance.
        EXPECT_EQ(a.pattern, 0) << c.signed_dx;
        EXPECT_EQ(a.facing, 0);
    }
}

// Arriving in the stop band moves on to the next wanted distance, at most
// once every 60 frames: the lockout counts down by one on every frame.
TEST_F(BigWalker, TheStopBandMovesItOnAtMostOnceASixtyFrames) {
    Actor& a = walker();
    step_at(-330);  // inside 320..360 of the wanted 400
    EXPECT_EQ(a.pattern, 1);
    // The lockout of 60 is started and counted down within the same call, so 59 is what remains.
    EXPECT_EQ(a.substate, 59);
    EXPECT_EQ(a.subtimer, 0);
    step_at(-330);
    // target_x holds the wanted distance here, not a map position. It follows the new pattern one
    // call later: 400, then 320, then 240.
    EXPECT_EQ(a.target_x, 320.0);
    EXPECT_GT(a.speed, 0.0);  // on toward the player
    // The loop variable numbers the calls since the arrival. Call 3 leaves 60 - 3 = 57 and call 60
    // leaves 0, so call 61 is the first that can accept another arrival.
    for (int frame = 3; frame <= 60; ++frame) {
        step_at(-260);  // the stop band of 320, but still locked out
        EXPECT_EQ(a.substate, 60 - frame) << frame;
        EXPECT_EQ(a.pattern, 1) << frame;
    }
    step_at(-260);
    EXPECT_EQ(a.pattern, 2);
    step_at(-260);
    EXPECT_EQ(a.target_x, 240.0);
}

TEST_F(BigWalker, AMarkerTurnsItBackAndMovesItOn) {
    Actor& a = walker();
    const int column = int(a.x) / 40;
    set_collision(column, first_set_test::FLOOR_ROW - 1, 50);  // kind 1, stops leftward walking
    // The marker stops leftward walking only, so the walker has to be moving left when it meets
    // it: negative vx, which goes with positive speed.
    a.vx = -1.0;
    a.speed = 1.0;
    step_at(-500);
    EXPECT_EQ(a.turn_back_frames, -63);  // a left-stop marker counts up to 0
    // At 500 px the walker is far outside the stop band, so only the marker can have advanced the
    // pattern.
    EXPECT_EQ(a.pattern, 1);             // the back-off counts as an arrival
    EXPECT_LT(a.speed, 1.0);             // easing toward the back-off speed
    // With the marker gone, the remaining count alone has to keep the walker backing off. After 20
    // more calls some 43 of the frames are left, and the speed is -2.0 although the player at 500
    // px would otherwise draw it forward at +2.0.
    set_collision(column, first_set_test::FLOOR_ROW - 1, 0);
    for (int i = 0; i < 20; ++i) step_at(-500);
    EXPECT_NEAR(a.speed, -2.0, 1e-9);
}

// Front part 11 is the beam barrel. While its fire_timer runs, the walker's goal speed is zero,
// reached in steps: one call takes 1.0 to 0.8. The second half checks that the barrel is armed at
// age 60 and not at 61.
TEST_F(BigWalker, ItStandsWhileTheBeamFiresAndFiresOnItsBeat) {
    Actor& a = walker();
    a.speed = 1.0;
    a.front_parts[11].fire_timer = 5;
    step_at(-500);
    EXPECT_NEAR(a.speed, 0.8, 1e-12);
    a.front_parts[11].fire_timer = 0;
    a.age = 60;
    step_at(-500);
    EXPECT_EQ(a.front_parts[11].fire_timer, 160);
    a.front_parts[11].fire_timer = 0;
    a.age = 61;
    step_at(-500);
    EXPECT_EQ(a.front_parts[11].fire_timer, 0);
}

// The three shell turrets are back parts 9 to 11, and each fires 5 frames after the one before it.
// The fire_timer they are given doubles as the volley's strength, which grows from 1 to 3 on hard
// and insane and is 3 throughout on the lower two.
TEST_F(BigWalker, EachTurretLobsThreeShellsAPeriod) {
    struct Case {
        int16_t difficulty;
        int16_t strength[3];  // the volleys at 30, 60 and 90
    };
    const Case cases[] = {{DIFFICULTY_EASY, {3, 3, 3}},
                          {DIFFICULTY_NORMAL, {3, 3, 3}},
                          {DIFFICULTY_HARD, {1, 2, 3}},
                          {DIFFICULTY_INSANE, {1, 2, 3}}};
    for (const Case& c : cases) {
        difficulty = c.difficulty;
        Actor& a = walker();
        std::vector<std::vector<int>> fired(3);
        for (int age = 0; age < D(150); ++age) {
            a.age = age;
            for (int t = 0; t < 3; ++t) a.back_parts[9 + t].fire_timer = 0;
            // The beam is armed within this span too; its timer is cleared so that each call
            // starts with the walker free to act.
            a.front_parts[11].fire_timer = 0;
            step_at(-500);
            for (int t = 0; t < 3; ++t) {
                const int16_t n = a.back_parts[9 + t].fire_timer;
                // Age and strength are packed into one number. Turret 1's first volley on hard, at
                // age 35 with strength 1, is recorded as 351.
                if (n != 0) fired[t].push_back(age * 10 + n);
            }
        }
        for (int t = 0; t < 3; ++t) {
            const std::vector<int> want = {(30 + 5 * t) * 10 + c.strength[0], (60 + 5 * t) * 10 + c.strength[1],
                                           (90 + 5 * t) * 10 + c.strength[2]};
            EXPECT_EQ(fired[t], want) << "difficulty " << c.difficulty << " turret " << t;
        }
    }
}

// The wreck stays in state 4 through three phases: it hangs in the air for 80 frames, sinks, then
// lies on the ground. With the floor at 320 it hangs at 320 - 198 + 4 = 126.
TEST_F(BigWalker, ItsWreckHangsThenSinksSmokingAndStays) {
    Actor& a = walker();
    a.state = STATE_DYING;
    run_map_enemy(slot);
    EXPECT_EQ(a.state, 4);
    EXPECT_EQ(a.frame, 1);
    // With no foot height left, landing is measured at the centre, which is why the resting y
    // further down is the floor itself.
    EXPECT_EQ(a.foot_height, 0.0);
    const double hung_y = a.y;
    EXPECT_NEAR(hung_y, FLOOR_TOP - 198 + 4, 0.5);
    // Removes the effects of the death, so that each later rise in the count is a puff of smoke.
    clear_effect_pool();
    int smoke_frames = 0;
    for (int age = 1; age <= 80; ++age) {
        a.age = age;
        const int before = live_effects();
        run_map_enemy(slot);
        smoke_frames += live_effects() > before;
        EXPECT_EQ(a.y, hung_y) << age;
    }
    EXPECT_EQ(smoke_frames, 10);  // every eighth frame
    int age = 81;
    // The bound of 600 turns a wreck that never lands into a failed check instead of an endless
    // loop.
    for (; age < 600 && a.airborne_frames != 0; ++age) {
        a.age = age;
        run_map_enemy(slot);
    }
    EXPECT_EQ(a.airborne_frames, 0);
    EXPECT_NEAR(a.y, FLOOR_TOP, 1.0);  // its centre meets the ground
    EXPECT_EQ(a.state, 4);
}

// ---- The missile walker.

TEST_F(MapEnemiesFirstSet, TheMissileWalkerOpensItsHatchAndLaunchesThreeMissiles) {
    const int slot = place(4, 8, 5);
    Actor& a = map_enemy_pool[slot];
    player.x = a.x - 280;  // in its stop band
    std::vector<int> launched_at;
    for (int age = 70; age < 130; ++age) {
        a.age = age;
        const int before = live_launched(0);
        run_map_enemy(slot);
        // The counter is recorded instead of the age, so the list reads directly as the steps of
        // the volley.
        if (live_launched(0) > before) launched_at.push_back(a.substate);
        if (age == 70) {
            EXPECT_EQ(a.substate, 2);
        }
        if (a.substate == 16) {
            EXPECT_EQ(a.frame, 3);
        }
    }
    EXPECT_EQ(launched_at, (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(a.substate, 0);
    for (const Actor& m : launched_unit_pool) {
        if (m.state == STATE_FREE) continue;
        // Only the walker is run here, so the missiles are still untouched and show where they
        // were launched: 16 px above its centre, pointing straight up (768 of 1024 steps, with y
        // growing downward).
        EXPECT_EQ(m.state, STATE_NEW);
        EXPECT_EQ(m.angle, 768);
        EXPECT_NEAR(m.y, a.y - 16, 1e-9);
    }
}

// In stage 3 the player's height decides. At y 1400 the walker removes itself, at 1401 it stands
// and fires, and at 2841 it stands but holds its volley. The stage 1 rows use similar heights and
// show that the limits do not apply there.
TEST_F(MapEnemiesFirstSet, TheMissileWalkerInStageThree) {
    struct Case {
        int16_t stage;
        double player_y;
        bool removed, volley;
    };
    const Case cases[] = {
        {3, 1400, true, false}, {3, 1401, false, true}, {3, 2841, false, false},
        {1, 2841, false, true}, {1, 1000, false, true},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        stage_number = c.stage;
        player.y = c.player_y;
        const int slot = place(4, 8, 5);
        Actor& a = map_enemy_pool[slot];
        if (c.removed) {  // gone on its first call already
            EXPECT_EQ(a.state, STATE_FREE);
            continue;
        }
        // The age on which a volley starts, so a substate still at 0 means the volley was held
        // back.
        a.age = 70;
        run_map_enemy(slot);
        EXPECT_EQ(a.state == STATE_FREE, c.removed) << c.stage << " " << c.player_y;
        EXPECT_EQ(a.substate != 0, c.volley) << c.stage << " " << c.player_y;
    }
}

// Here state 4 is the fall and not a lasting wreck: on reaching the ground the walker bursts and
// its slot is freed. The y of the freed slot can still be read, and the lower bound on the frames
// shows that it really fell.
TEST_F(MapEnemiesFirstSet, TheMissileWalkerFallsAndBurstsOnLanding) {
    const int slot = place(4, 8, 5);
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_DYING;
    run_map_enemy(slot);
    EXPECT_EQ(a.state, 4);
    EXPECT_EQ(a.foot_height, 0.0);
    int frames = 0;
    while (a.state == 4 && frames < 500) {
        ++a.age;
        run_map_enemy(slot);
        ++frames;
    }
    EXPECT_EQ(a.state, STATE_FREE);
    EXPECT_NEAR(a.y, FLOOR_TOP, 1.0);
    EXPECT_GT(frames, 10);
}

// ---- The pop-up guns.

TEST_F(MapEnemiesFirstSet, APopUpGunOpensForAPlayerInItsBand) {
    struct Case {
        int16_t difficulty;
        double dx, dy;  // player minus gun
        bool opens;
    };
    const Case cases[] = {
        {DIFFICULTY_NORMAL, -100, 0, false}, {DIFFICULTY_HARD, -100, 0, true},     {DIFFICULTY_INSANE, 100, 0, true},
        {DIFFICULTY_NORMAL, -200, 0, true},  {DIFFICULTY_NORMAL, 200, -120, true}, {DIFFICULTY_NORMAL, 200, 121, false},
        {DIFFICULTY_HARD, -200, 0, false},   {DIFFICULTY_EASY, -240, 0, true},     {DIFFICULTY_EASY, -241, 0, false},
        {DIFFICULTY_NORMAL, 0, -60, false},  {DIFFICULTY_HARD, 10, 70, false},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        difficulty = c.difficulty;
        player.x = 320.0;  // close by: its first call leaves it shut
        player.y = 280.0;
        const int slot = place(8, 8, 7);
        Actor& a = map_enemy_pool[slot];
        player.x = a.x + c.dx;
        player.y = a.y + c.dy;
        run_map_enemy(slot);
        // A substate other than 0 means the opening has been triggered; the gun need not have
        // changed its frame yet.
        EXPECT_EQ(a.substate != 0, c.opens) << c.difficulty << " " << c.dx << "," << c.dy;
    }
}

// Types 8 and 9 share one sequence, with type 9's frames 8 higher and its shot mirrored. The
// player stands on the left in both cases, yet type 9 fires to the right, so the shot follows the
// gun's facing and not the player.
TEST_F(MapEnemiesFirstSet, AnOpenPopUpGunBecomesHittableAndFiresAlongItsFacing) {
    struct Case {
        int type;
        int32_t closed, open, hittable_after;
        int16_t angle;
        double muzzle;
    };
    const Case cases[] = {{8, 0, 7, 2, 512, -36}, {9, 8, 15, 10, 0, 36}};
    for (const Case& c : cases) {
        clear_actor_pools();
        // A bullet left from the first case would be taken for the second gun's first shot.
        clear_enemy_bullet_pool();
        player.x = 320.0;
        player.y = 280.0;
        const int slot = place(c.type, 8, 7);
        Actor& a = map_enemy_pool[slot];
        EXPECT_EQ(a.frame, c.closed);
        player.x = a.x - 200;
        player.y = a.y;
        int opened_at = -1, first_shot = -1;
        for (int frame = 1; frame <= 80 && first_shot < 0; ++frame) {
            run_map_enemy(slot);
            // Checked on every frame of the opening: the gun can be hit only after the frame has
            // passed hittable_after, which for type 8 means from frame 3 on.
            EXPECT_EQ(a.hit_mode, a.frame > c.hittable_after ? 2 : 0) << frame;
            if (opened_at < 0 && a.frame == c.open) opened_at = frame;
            if (live_bullets() > 0) first_shot = frame;
        }
        SCOPED_TRACE(c.type);
        // The counter runs one ahead of the calls. Frame 7 needs a count of 7 * 4 = 28, which is
        // reached on call 27.
        EXPECT_EQ(opened_at, 27);  // triggered at 1, counted to 2 at once, a frame every 4
        EXPECT_EQ(first_shot, opened_at + 15);
        const EnemyBullet& b = enemy_bullet_pool[0];
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.angle, c.angle);
        EXPECT_DOUBLE_EQ(b.x, a.x + c.muzzle);
        EXPECT_DOUBLE_EQ(b.y, a.y);
        EXPECT_DOUBLE_EQ(b.speed, scale_speed_by_difficulty(4.8));
        // It stays open when the player walks away.
        player.x = a.x + 1000;
        run_map_enemy(slot);
        EXPECT_EQ(a.frame, c.open);
    }
}

}  // namespace
