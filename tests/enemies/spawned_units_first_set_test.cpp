// The first sheet set's spawned units on a flat floor (top at y 320), the
// view at the map's top left: placement at the view's edge and the ground
// snap, distance bands and age limits, fire rhythms by difficulty, the
// turn-back markers, the punch cycle, the flyers' flight and every death.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/first_set_fixture.h"

namespace {

using first_set_test::FirstSetWorld;
using first_set_test::FLOOR_ROW;
using first_set_test::FLOOR_TOP;

// The tests release a unit through the game's own spawn call, run that unit's step one call at a
// time and read the result back from its pool slot. Between calls they overwrite position, age,
// player or timers, so that a single decision of the unit is isolated from its own movement. A
// unit's first call places it and builds its parts, so anything that steers the entry has to be
// set before that call and anything else after it. Ages are set by hand wherever a beat or limit
// depends on them. Pools, player, scroll and map are shared, so loops clear the pools before each
// case.
class SpawnedUnitsFirstSet : public FirstSetWorld {
protected:
    // A unit released at (400, 200) with the player at (player_x, 280), after its first call.
    int release(int type, double player_x = 320.0, double x = 400.0, double y = 200.0) {
        // The player is placed before the spawn because the first call compares the two x
        // positions to choose the side of entry: a unit at 800 enters from the right with the
        // player at 700 and from the left with the player at 900.
        player.x = player_x;
        player.y = 280.0;
        const int slot = spawn_spawned_unit(x, y, int16_t(type), 0, -1);
        // A negative slot means that nothing was spawned, and it must not be used as a pool index;
        // it is passed on to the caller instead.
        if (slot >= 0) run_unit(slot);
        return slot;
    }
    // Clears the fire timers of both part arrays in full, whatever the unit's part counts are. A
    // timer found set after the next run_unit was therefore set by that call and is not left over
    // from an earlier shot.
    static void rest_parts(Actor& a) {
        for (ActorPart& p : a.back_parts) p.fire_timer = 0;
        for (ActorPart& p : a.front_parts) p.fire_timer = 0;
    }
};

TEST_F(SpawnedUnitsFirstSet, EachTypeEntersAtTheViewsEdgeAndStandsOnTheGround) {
    struct Case {
        int type;
        int32_t hit_points;
        int circles;
        int16_t radius0, dx0, dy0;
        int32_t active_x, active_y, draw_x, draw_y;
        double foot, margin, y;  // y the unit stands at
        double speed;
        int16_t back_parts, front_parts;
    };
    // For ground units y is the floor top less the foot height, so type 0 stands at 320 - 30 =
    // 290. Types 6 and 7 have no foot height: type 6 keeps the release height of 200 and type 7
    // starts 40 px above the view. The margin counts outward from the edge, which puts type 0 at
    // 1040 + 30 = 1070 or 400 - 30 = 370.
    const Case cases[] = {
        {0, 20, 4, 14, 0, -14, 120, 600, 40, 40, 30, 30, FLOOR_TOP - 30, 3.2, 2, 2},
        {1, 20, 4, 14, 0, -14, 120, 600, 55, 55, 30, 30, FLOOR_TOP - 30, 3.2, 2, 2},
        {2, 200, 2, 13, -38, -26, 240, 600, 100, 140, 120, 120, FLOOR_TOP - 120, 2.0, 3, 4},
        {3, 100, 2, 24, 0, 0, 80, 600, 100, 80, 45, 60, FLOOR_TOP - 45, 2.0, 6, 8},
        {4, 10, 2, 17, -21, 5, 120, 600, 60, 40, 22, 49, FLOOR_TOP - 22, 1.9, 2, 0},
        {5, 280, 3, 23, -10, 5, 320, 600, 100, 80, 52, 72, FLOOR_TOP - 52, 1.9, 2, 0},
        {6, 8, 1, 16, 0, -8, 120, 480, 40, 40, 0, 40, 200, 6.0, 0, 1},
        {7, 8, 1, 16, 0, -8, 120, 480, 40, 40, 0, 40, -40, 6.0, 0, 1},
        {8, 60, 4, 14, 0, -14, 120, 600, 50, 50, 35, 30, FLOOR_TOP - 35, 3.2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (bool from_right : {true, false}) {
            clear_actor_pools();
            // The view's left edge is minus scroll_x. Moving it to 400 leaves map on both sides,
            // so an entry from the left also has floor to stand on.
            scroll_x = -400.0;  // the view from x 400 to 1040, inside the map
            const int slot = release(c.type, from_right ? 700.0 : 900.0, 800.0);
            ASSERT_GE(slot, 0);
            const Actor& a = spawned_unit_pool[slot];
            EXPECT_EQ(a.state, STATE_ACTIVE);
            EXPECT_EQ(a.hit_points, c.hit_points);
            EXPECT_EQ(a.score_value, c.hit_points);
            EXPECT_EQ(circles_set(a), c.circles);
            EXPECT_EQ(a.hit_radius[0], c.radius0);
            EXPECT_EQ(a.hit_dx[0], c.dx0);
            EXPECT_EQ(a.hit_dy[0], c.dy0);
            EXPECT_EQ(a.hit_mode, 3);
            EXPECT_EQ(a.contact_hurts, 0);
            EXPECT_EQ(a.active_margin_x, c.active_x);
            EXPECT_EQ(a.active_margin_y, c.active_y);
            EXPECT_EQ(a.draw_margin_x, c.draw_x);
            EXPECT_EQ(a.draw_margin_y, c.draw_y);
            EXPECT_EQ(a.foot_height, c.foot);
            // It has taken one step since its placement.
            const double edge_x = from_right ? 1040.0 + c.margin : 400.0 - c.margin;
            // The tolerance covers the step already taken, which is at most about 6 px for the
            // fastest type in the table.
            EXPECT_NEAR(a.x, edge_x, 7.0) << from_right;
            // Ground units are snapped to the floor, so their height is checked closely. Flyers
            // have already moved along their heading and need the same slack in y as in x.
            if (c.type < 6) {
                EXPECT_NEAR(a.y, c.y, 0.5) << from_right;
            } else {
                EXPECT_NEAR(a.y, c.y, 7.0);
            }
            // The first step may already have changed the speed: a type 6 flyer starts at 6.0 and
            // shows 5.9 after it.
            EXPECT_NEAR(a.speed, c.speed, 0.21);
            EXPECT_EQ(a.back_part_count, c.back_parts);
            EXPECT_EQ(a.front_part_count, c.front_parts);
        }
    }
}

TEST_F(SpawnedUnitsFirstSet, FacingOnEntry) {
    struct Case {
        int type;
        bool from_right;
        int32_t facing, frame;
    };
    // Facing 0 is left and 2 is right. Type 0 still faces left after its first call even with the
    // player on its right, while types 4 and 5 come in facing the way they have to walk. The frame
    // for facing right differs by type: 3 for the tanks and 2 for type 2.
    const Case cases[] = {
        {0, false, 0, 0}, {4, true, 0, 0}, {4, false, 2, 3},
        {5, false, 2, 3}, {2, true, 0, 0}, {2, false, 2, 2},  // the heavy walker faces the player at once
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        const int slot = release(c.type, c.from_right ? 320.0 : 500.0);
        const Actor& a = spawned_unit_pool[slot];
        EXPECT_EQ(a.facing, c.facing) << c.type << " " << c.from_right;
        EXPECT_EQ(a.frame, c.frame) << c.type << " " << c.from_right;
    }
}

TEST_F(SpawnedUnitsFirstSet, TheHeavyTankCarriesTheStagesGunOrATurretByDifficulty) {
    for (int16_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_INSANE}) {
        clear_actor_pools();
        difficulty = d;
        const int slot = release(5);
        const Actor& a = spawned_unit_pool[slot];
        // The comparison relies on the difficulty constants rising from easy to insane. From hard
        // upward a front part replaces the second back part, and a fourth hit circle is added.
        const bool hard = d >= DIFFICULTY_HARD;
        SCOPED_TRACE(d);
        EXPECT_EQ(circles_set(a), hard ? 4 : 3);
        EXPECT_EQ(a.back_parts[0].type, 8);  // the large track
        EXPECT_EQ(a.back_part_count, hard ? 1 : 2);
        EXPECT_EQ(a.front_part_count, hard ? 1 : 0);
        if (hard) {
            EXPECT_EQ(a.front_parts[0].type, 9);
            EXPECT_EQ(a.front_parts[0].segment, 1);
            // The extra circle changes the order too: circle 0 has radius 15 here, against 23 in
            // the entry table for the lower difficulties.
            EXPECT_EQ(a.hit_radius[0], 15);
        } else {
            EXPECT_EQ(a.back_parts[1].type, 37);
            // A full turn is 1024 units and 512 points left, toward the player in this setup.
            EXPECT_EQ(a.back_parts[1].angle, 512);
        }
    }
}

// Speed changes by small steps, so each case is held still for 60 calls and only the settled value
// is compared. Positive speed is toward the way the unit faces and negative speed is backing off,
// both to keep the band and to leave for good.
TEST_F(SpawnedUnitsFirstSet, EachKeepsItsDistanceBandAndLeavesPastItsAgeLimit) {
    struct Case {
        int type;
        double signed_dx;  // player minus unit: negative is ahead of a unit facing left
        int32_t age;
        double speed;
        // Applied to type 4 only. With 1 it backs off at -1.9 from 300 px at age 5, where 0 would
        // have it advance at 1.9.
        int32_t substate = 0;
        int16_t gun_timer = 0;  // held on the unit's main gun
    };
    // Type 1 shows the bands: 3.2 at 400 px, 2.4 at 300, a stop at 240 and -2.4 at 200. The age
    // limit is exclusive, as type 2 shows by still advancing at age 960 and leaving at 961. A
    // running gun timer halves the speed of types 2 and 3, from 1.6 to 0.8 and from 2.4 to 1.2.
    const Case cases[] = {
        {0, -300, 5, 3.2},     {0, -150, 5, 1.7999999523162842},  // 1.8 as stored, in single precision
        {0, -300, 321, -3.2},  {1, -400, 5, 3.2},
        {1, -300, 5, 2.4},     {1, -240, 5, 0.0},
        {1, -200, 5, -2.4},    {1, -400, 321, -3.2},
        {2, -400, 5, 2.0},     {2, -320, 5, 1.6},
        {2, -280, 5, 0.0},     {2, -200, 5, -1.6},
        {2, -400, 961, -2.0},  {2, -400, 960, 2.0},
        {2, 300, 5, 1.6},      {2, 300, 5, 0.8, 0, 5},  // player behind: forward
        {3, -400, 5, 2.4},     {3, -320, 5, 1.6},
        {3, -280, 5, 0.0},     {3, -200, 5, -1.6},
        {3, -400, 641, -2.4},  {3, -400, 5, 1.2, 0, 5},
        {4, -300, 5, 1.9},     {4, -240, 5, 1.6},
        {4, -200, 5, 0.0},     {4, -150, 5, -1.6},
        {4, -300, 5, -1.9, 1}, {5, -400, 5, 1.9},
        {5, -360, 5, 1.6},     {5, -320, 5, 0.0},
        {5, -250, 5, -1.6},    {5, -400, 481, -1.9},
        {8, -400, 5, 3.2},     {8, -340, 5, 2.4},
        {8, -280, 5, 0.0},     {8, -200, 5, -2.4},
        {8, -400, 321, -3.2},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        const int slot = release(c.type);
        Actor& a = spawned_unit_pool[slot];
        const double home_x = a.x;
        // The main gun is the last front part of each walker, index 3 of four and index 7 of
        // eight. Other types have no timer to hold, hence the null.
        ActorPart* gun = c.type == 2 ? &a.front_parts[3] : c.type == 3 ? &a.front_parts[7] : nullptr;
        for (int i = 0; i < 60; ++i) {
            // Without this the unit would walk out of the band under test before its speed had
            // settled.
            a.x = home_x;
            a.age = c.age;
            a.substate = c.type == 4 ? c.substate : a.substate;
            player.x = home_x + c.signed_dx;
            rest_parts(a);
            // This has to follow rest_parts, which would otherwise wipe the held value.
            if (gun) gun->fire_timer = c.gun_timer;
            run_unit(slot);
        }
        // The tolerance is tighter than the gap between 1.8 and its single-precision value, about
        // 5e-8, which is why the table spells that value out.
        EXPECT_NEAR(a.speed, c.speed, 1e-9) << "type " << c.type << " dx " << c.signed_dx << " age " << c.age;
        EXPECT_EQ(a.state, STATE_ACTIVE);
    }
}

TEST_F(SpawnedUnitsFirstSet, APunchTrooperPunchesFortyFramesAfterStoppingThenEveryEighty) {
    // A height of 72 px is the last that still allows a punch; at 73 the trooper stands there and
    // never strikes.
    for (double height : {0.0, 72.0, 73.0}) {
        clear_actor_pools();
        const int slot = release(0);
        Actor& a = spawned_unit_pool[slot];
        const double home_x = a.x;
        int rest_frame = -1;
        std::vector<int> punches;
        for (int frame = 1; frame <= 240; ++frame) {
            a.x = home_x;
            // The age stands still, so the 40 and 80 frame counts cannot come from it. The trooper
            // has to count them itself from the moment it stops.
            a.age = 10;
            player.x = home_x - 50;
            player.y = a.y - height;
            run_unit(slot);
            // The stop is taken as the first frame below 0.3, not at exactly 0, and the 40 frames
            // are measured from there.
            if (rest_frame < 0 && a.speed < 0.3) rest_frame = frame;
            if (a.front_parts[1].fire_timer == 1) punches.push_back(frame);
            // Clearing the arm's timer after each frame makes every punch show as a single frame
            // with the value 1.
            a.front_parts[1].fire_timer = 0;
        }
        if (height > 72.0) {
            EXPECT_TRUE(punches.empty());
            continue;
        }
        // Punches fall 40, 120 and 200 frames after the stop. The next would come at 280, past the
        // 240 frames run, so exactly three fit.
        ASSERT_EQ(punches.size(), 3u) << height;
        EXPECT_EQ(punches[0] - rest_frame, 40);
        EXPECT_EQ(punches[1] - punches[0], 80);
        EXPECT_EQ(punches[2] - punches[1], 80);
        EXPECT_EQ(a.speed, 0.0);
    }
}

// Over two periods, the ages on which each unit arms its gun.
TEST_F(SpawnedUnitsFirstSet, GunsFireOnTheirBeatByDifficulty) {
    // The index picks the part in the front or back array, and timer is the value the unit writes
    // into it when firing. Period and phase are given before D() is applied to them.
    struct Case {
        int type;
        int16_t difficulty;
        bool front;
        int index;
        int16_t timer, period, phase;
    };
    // Difficulty mostly shifts the phase: type 2 fires at 300 of 360 on normal and at 180 on hard.
    // Type 4 also shortens its period from 240 to 180, and type 5 fires from another part, since
    // its gun is a front part from hard upward.
    const Case cases[] = {
        {1, DIFFICULTY_NORMAL, true, 1, 40, 240, 160}, {1, DIFFICULTY_HARD, true, 1, 40, 240, 160},
        {2, DIFFICULTY_NORMAL, true, 3, 60, 360, 300}, {2, DIFFICULTY_HARD, true, 3, 60, 360, 180},
        {3, DIFFICULTY_EASY, true, 7, 60, 320, 300},   {3, DIFFICULTY_INSANE, true, 7, 60, 320, 90},
        {4, DIFFICULTY_NORMAL, false, 0, 1, 240, 220}, {4, DIFFICULTY_HARD, false, 0, 1, 180, 120},
        {5, DIFFICULTY_NORMAL, false, 1, 28, 140, 70}, {5, DIFFICULTY_HARD, true, 0, 18, 140, 70},
        {6, DIFFICULTY_NORMAL, true, 0, 1, 320, 300},  {6, DIFFICULTY_HARD, true, 0, 1, 320, 150},
        {8, DIFFICULTY_NORMAL, false, 0, 80, 200, 40}, {8, DIFFICULTY_EASY, false, 0, 80, 200, 40},
    };
    for (const Case& c : cases) {
        clear_actor_pools();
        difficulty = c.difficulty;
        const int slot = release(c.type);
        Actor& a = spawned_unit_pool[slot];
        const double home_x = a.x, home_y = a.y;
        ActorPart& gun = c.front ? a.front_parts[c.index] : a.back_parts[c.index];
        std::vector<int> fired, wanted;
        for (int age = 0; age < 2 * D(c.period); ++age) {
            a.x = home_x;
            a.y = home_y;
            a.age = age;
            // The player is kept 280 px to the left at every age, so distance cannot decide
            // whether a shot is due.
            player.x = home_x - 280;
            rest_parts(a);
            run_unit(slot);
            if (gun.fire_timer == c.timer) fired.push_back(age);
            // One shot is expected per period. If D() left 240 and 160 unchanged, type 1 would
            // fire at ages 160 and 400.
            if (age % D(c.period) == D(c.phase)) wanted.push_back(age);
        }
        EXPECT_EQ(fired, wanted) << "type " << c.type << " difficulty " << c.difficulty;
        // If a scaled phase fell outside its period, both lists would be empty and still compare
        // equal; the count rules that out.
        EXPECT_EQ(fired.size(), 2u);
    }
}

TEST_F(SpawnedUnitsFirstSet, GroundUnitsTurnBackAtTheirOwnMarkerKind) {
    struct Case {
        int type;
        int16_t kind;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 0}, {4, 2}, {5, 2}, {8, 0}};
    for (const Case& c : cases) {
        // Each type is tried with its own kind and with kind 1, which none of them uses. The cast
        // gives both list elements the same type, as the braced list needs.
        for (int16_t placed : {c.kind, int16_t(1)}) {
            clear_actor_pools();
            // The marker of the previous pass would still be on the map, so the layers are wiped
            // and the floor is laid again.
            clear_map_layers();
            for (int col = 0; col < map_columns; ++col) set_collision(col, FLOOR_ROW, 1);
            const int slot = release(c.type);
            Actor& a = spawned_unit_pool[slot];
            // Cells are 40 px wide, and the row above the floor is the one at the unit's feet. The
            // codes for kinds 0, 1 and 2 are 48, 50 and 52.
            set_collision(int(a.x) / 40, FLOOR_ROW - 1, 48 + 2 * placed);  // a left-stop marker at its feet
            // A left-stop marker concerns leftward movement, so the unit is given a velocity to
            // the left before the call.
            a.vx = -1.0;
            run_unit(slot);
            EXPECT_EQ(a.turn_back_frames, placed == c.kind ? -63 : 0) << "type " << c.type << " marker " << placed;
        }
    }
}

TEST_F(SpawnedUnitsFirstSet, TroopersAndTanksPuffAwayNineFramesAfterDying) {
    struct Case {
        int type;
        int16_t puff_kind;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 0}, {8, 1}};
    for (const Case& c : cases) {
        clear_actor_pools();
        clear_effect_pool();
        const int slot = release(c.type);
        Actor& a = spawned_unit_pool[slot];
        a.state = STATE_DYING;
        // The first call in the dying state makes the first effects, moves the unit to state 4 and
        // restarts its age, from which the nine frames are counted.
        run_unit(slot);
        EXPECT_EQ(a.state, 4);
        EXPECT_EQ(a.age, 0);
        EXPECT_GT(live_effects(), 0);
        for (int age = 1; age < 9; ++age) {
            a.age = age;
            run_unit(slot);
            EXPECT_EQ(a.state, 4);
        }
        // Effects from the start of the death may still be live. Remembering which slots were
        // taken lets the count below include just the puff made at age 9.
        bool was_live[EFFECT_COUNT];
        for (int i = 0; i < EFFECT_COUNT; ++i) was_live[i] = effect_pool[i].state != STATE_FREE;
        a.age = 9;
        run_unit(slot);
        EXPECT_EQ(a.state, STATE_FREE) << c.type;
        int spawned = 0;
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            if (was_live[i] || effect_pool[i].state == STATE_FREE) continue;
            ++spawned;
            EXPECT_EQ(effect_pool[i].kind, c.puff_kind) << c.type;
            EXPECT_GE(i, EFFECT_LAYER_SIZE);  // the upper layer
        }
        EXPECT_EQ(spawned, 1) << c.type;
    }
}

TEST_F(SpawnedUnitsFirstSet, WalkersFallAndBurstOnLanding) {
    for (int type : {2, 3}) {
        clear_actor_pools();
        const int slot = release(type);
        Actor& a = spawned_unit_pool[slot];
        const double foot = a.foot_height;
        a.state = STATE_DYING;
        run_unit(slot);
        EXPECT_EQ(a.state, 4);
        // Type 2 drops from a foot height of 120 to 60 and type 3 from 45 to 0, so both lose their
        // footing and begin to fall.
        EXPECT_EQ(a.foot_height, type == 2 ? foot / 2 : 0.0);
        int frames = 0;
        // The cap turns a walker that never lands into a failed check instead of an endless loop.
        while (a.state == 4 && frames < 600) {
            ++a.age;
            run_unit(slot);
            ++frames;
        }
        EXPECT_EQ(a.state, STATE_FREE) << type;
        // A foot height of 60 alone would hold type 2 at y 260. Ending near 320 shows that it goes
        // on sinking after the first halving.
        EXPECT_NEAR(a.y, FLOOR_TOP, 1.0) << type;  // sunk until its centre met the ground
    }
}

TEST_F(SpawnedUnitsFirstSet, AHeavyWalkerPushesOnlyAwayFromItsSide) {
    const int slot = release(2);
    Actor& a = spawned_unit_pool[slot];
    EXPECT_EQ(a.contact_push, 4.0);
    EXPECT_EQ(a.contact_knockback, 0.0);
    EXPECT_EQ(a.angle, 0);
    EXPECT_EQ(a.push_left_only, 1);  // the player is on its left
    EXPECT_EQ(a.push_right_only, 0);
    // One call is enough to swap the two flags once the player is on the other side.
    player.x = a.x + 100;
    run_unit(slot);
    EXPECT_EQ(a.push_left_only, 0);
    EXPECT_EQ(a.push_right_only, 1);
}

TEST_F(SpawnedUnitsFirstSet, TheScriptedGunTrooperWalksRightAndStillShoots) {
    clear_map_layers();  // it starts at (0, 369): a floor just below that
    for (int col = 0; col < map_columns; ++col) set_collision(col, FLOOR_ROW + 2, 1);
    const int slot = spawn_spawned_unit(400, 200, 1, 0, -1);
    // The script flag has to be set between the spawn and the first call, which reads it to choose
    // the starting point; release() would run that call too early.
    spawned_unit_pool[slot].substate = 1;
    run_unit(slot);
    Actor& a = spawned_unit_pool[slot];
    EXPECT_EQ(a.facing, 2);
    EXPECT_EQ(a.frame, 3);
    EXPECT_NEAR(a.x, 3.2, 1e-9);
    // At 3.2 px a step the trooper would need 1250 steps to get here, so the player stays far
    // ahead of it on the right.
    player.x = 4000.0;
    std::vector<int> shots;
    for (int age = 1; age <= 2 * D(240); ++age) {
        const double before = a.x;
        // This keeps the trooper 320 px from the view's left edge; otherwise it would walk out of
        // view and be freed.
        scroll_x = 320.0 - a.x;  // the view goes along
        a.age = age;
        run_unit(slot);
        EXPECT_NEAR(a.x - before, 3.2, 1e-9) << age;
        if (a.front_parts[1].fire_timer == 40) shots.push_back(age);
        a.front_parts[1].fire_timer = 0;
    }
    // The shots keep the ordinary beat of type 1, phase 160 in a period of 240, so the scripted
    // walk does not change the firing.
    EXPECT_EQ(shots, (std::vector<int>{D(160), D(160) + D(240)}));
    EXPECT_EQ(a.facing, 2);
}

// ---- Flyers.

TEST_F(SpawnedUnitsFirstSet, AFlyerClosesInHoversAndLeaves) {
    struct Case {
        bool fast;
        int hover_frames;
        bool shoots;
    };
    for (const Case c : {Case{false, 480, true}, Case{true, 20, false}}) {
        clear_actor_pools();
        player.facing = 0;
        const int slot = spawn_spawned_unit(400, 100, 6, 0, -1);
        // A subtimer of 1 before the first call selects the fast flight, which starts at 9.0
        // instead of 6.0, hovers briefly and does not shoot.
        spawned_unit_pool[slot].subtimer = c.fast ? 1 : 0;
        run_unit(slot);
        Actor& a = spawned_unit_pool[slot];
        EXPECT_EQ(a.speed, c.fast ? 9.0 - 0.1 : 5.9);
        EXPECT_EQ(a.target_x, -60.0);  // 60 px in front of a mech facing left
        int hover_start = -1, leave_start = -1;
        bool shot = false;
        for (int frame = 1; frame < 2000 && leave_start < 0 && a.state == STATE_ACTIVE; ++frame) {
            a.age = (a.age + 1) % 65535;
            a.front_parts[0].fire_timer = 0;
            run_unit(slot);
            shot = shot || a.front_parts[0].fire_timer == 1;
            // Pattern 1 is the hover and pattern 2 the departure. While hovering, target_y holds a
            // small value between 0.4 and 1.6 and is no longer a position to fly to.
            if (hover_start < 0 && a.pattern == 1) {
                hover_start = frame;
                EXPECT_EQ(a.speed, 0.4);
                EXPECT_GE(a.target_y, 0.4);
                EXPECT_LE(a.target_y, 1.6);
            }
            if (a.pattern == 2) leave_start = frame;
        }
        ASSERT_GT(hover_start, 0) << c.fast;
        // The departure shows one frame after the hover count has run out, so 480 frames of
        // hovering give a difference of 481.
        EXPECT_EQ(leave_start - hover_start, c.hover_frames + 1) << c.fast;
        // With 512 as left and 768 as up, 640 leads away up and to the left and 896 up and to the
        // right.
        EXPECT_TRUE(a.second_angle == 640 || a.second_angle == 896);
        EXPECT_EQ(shot, c.shoots) << c.fast;
        for (int i = 0; i < 60 && a.state == STATE_ACTIVE; ++i) run_unit(slot);
        EXPECT_NEAR(a.speed, 6.0, 1e-9);
    }
}

TEST_F(SpawnedUnitsFirstSet, TheDivingFlyerStartsAboveTheViewBehindThePlayer) {
    player.facing = 3;
    const int slot = spawn_spawned_unit(400, 100, 7, 0, -1);
    const Actor& a = spawned_unit_pool[slot];
    run_unit(slot);
    EXPECT_EQ(a.target_x, -30.0);  // 30 - 20 x 3
    EXPECT_EQ(a.age, 0);
    EXPECT_EQ(a.airborne_frames, -1);
    // Its heading was set toward (player x - 30, player y - 220) from (680, -40).
    const int aimed = angle_to_point(680.0, -40.0, player.x - 30, player.y - 220);
    // The start is 40 px beyond the right edge at 640 and 40 px above the top. Four units of a
    // 1024-unit turn are about 1.4 degrees.
    EXPECT_LE(std::abs(angle_difference(a.heading, aimed)), 4);
    EXPECT_NEAR(a.y, -40.0, 7.0);
}

TEST_F(SpawnedUnitsFirstSet, AFlyerThatFliesIntoAWallDiesAtOnce) {
    for (int r = 0; r < FLOOR_ROW; ++r) set_collision(9, r, 1);  // a wall from x 360 to 400
    const int slot = spawn_spawned_unit(400, 100, 6, 0, -1);
    player.x = 100.0;
    run_unit(slot);
    Actor& a = spawned_unit_pool[slot];
    // Placed 5 px right of the wall's face and flying left at 6 px a step, it should be inside the
    // wall within a call or two.
    a.x = 405.0;
    a.heading = 512;
    a.speed = 6.0;
    int frames = 0;
    for (; frames < 10 && a.state == STATE_ACTIVE; ++frames) run_unit(slot);
    EXPECT_EQ(a.state, STATE_DYING);
    EXPECT_LE(frames, 5);
    EXPECT_GT(a.x, 360.0);  // inside the wall's column
    // With the effects cleared, those counted at the end can only come from the dying call. That
    // call frees the flyer at once and resets the subtimer set here.
    clear_effect_pool();
    a.subtimer = 1;
    run_unit(slot);
    EXPECT_EQ(a.state, STATE_FREE);
    EXPECT_EQ(a.subtimer, 0);
    EXPECT_GT(live_effects(), 0);
}

TEST_F(SpawnedUnitsFirstSet, UnitsOutOfViewAreFreed) {
    for (int type : {0, 1, 2, 4, 5, 6, 8}) {
        clear_actor_pools();
        const int slot = release(type);
        Actor& a = spawned_unit_pool[slot];
        // With the view ending at 640 and the widest active margin at 320, x 3000 is out of range
        // for every type listed, and a single call has to free the unit.
        a.x = 3000.0;
        run_unit(slot);
        EXPECT_EQ(a.state, STATE_FREE) << type;
    }
}

}  // namespace
