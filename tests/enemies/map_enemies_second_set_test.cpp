// The second sheet set's common map enemies, run through the actor driver on
// a small floored map: their first frame, the big walker's wait, walk, bombs
// and self-destruction, the hover pods' shared rhythm, the hover platform's
// hold, the gunship and its bombs, and every type's death.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/map_enemies_second_set.h"
#include "tests/support/second_set_fixture.h"

namespace {

using second_set_test::FLOOR_Y;

// Places enemies by map position in pixels and leaves them new. Most tests then step the whole
// pool with run_map_enemies(), which also advances the ages; a few call one type's handler
// directly, so that an age they have set stays as it is.
class MapEnemiesSecondSet : public second_set_test::SecondSetWorld {
protected:
    int16_t place(int16_t type, double x, double y, int16_t angle = 0) {
        const int16_t slot = spawn_map_enemy(x, y, type, angle, -1);
        // A non-fatal check, because the fatal ASSERT form cannot be used in a function that
        // returns a value.
        EXPECT_GE(slot, 0);
        return slot;
    }
    Actor& enemy(int16_t slot) { return map_enemy_pool[slot]; }
};

// One row of expectations for the state after the first driver frame. hit_points is compared with
// the current and maximum hit points and with the score value.
struct StartCase {
    int16_t type;
    int32_t hit_points;
    int16_t first_radius;
    int32_t active_x, active_y;  // the platform widens its box outside stage 5
    int16_t back_parts, front_parts;
    int16_t hit_mode;
    double foot_height;  // snapped onto the floor; 0: placed by offset
    double dx, dy;       // the offset when not snapped
};

// All types start from the same point, (220, 80). Those with a foot height must end that far above
// the floor wherever they were placed, and type 1 must sit at its offset, (240, 100). The other
// types already move on this frame, and the tests that follow cover their positions.
TEST_F(MapEnemiesSecondSet, FirstFrameSetsEachTypeUpAndPlacesIt) {
    const StartCase cases[] = {
        {0, 40, 24, 80, 60, 0, 1, 2, 29, 0, 0},      {1, 14, 22, 160, 160, 3, 0, 2, 0, 20, 20},
        {2, 1800, 30, 640, 200, 5, 6, 3, 193, 0, 0}, {3, 4, 19, 80, 80, 0, 0, 3, 0, 20, 20},
        {4, 240, 24, 120, 120, 2, 2, 3, 46, 0, 0},   {5, 260, 26, 360, 480, 9, 7, 3, 0, 0, 0},
        {6, 160, 15, 4000, 480, 0, 2, 3, 0, 0, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.type);
        clear_actor_pools();
        const int16_t slot = place(c.type, 220.0, 80.0);
        run_map_enemies();
        const Actor& a = enemy(slot);
        EXPECT_EQ(a.state, STATE_ACTIVE);
        EXPECT_EQ(a.hit_points, c.hit_points);
        EXPECT_EQ(a.max_hit_points, c.hit_points);
        EXPECT_EQ(a.score_value, c.hit_points);
        EXPECT_EQ(a.hit_radius[0], c.first_radius);
        EXPECT_EQ(a.active_margin_x, c.active_x);
        EXPECT_EQ(a.active_margin_y, c.active_y);
        EXPECT_EQ(a.back_part_count, c.back_parts);
        EXPECT_EQ(a.front_part_count, c.front_parts);
        EXPECT_EQ(a.hit_mode, c.hit_mode);
        if (c.foot_height > 0.0) {
            EXPECT_DOUBLE_EQ(a.y, FLOOR_Y - c.foot_height);
        } else if (c.type == 1) {  // the pod bobs and the flyers fly from their first frame
            EXPECT_DOUBLE_EQ(a.x, 220.0 + c.dx);
            EXPECT_DOUBLE_EQ(a.y, 80.0 + c.dy);
        }
    }
}

// The two flyers share a wave path. The start height becomes the wave's centre with an amplitude
// of 8, and the phase starts at the angle toward a point 240 px above the player.
TEST_F(MapEnemiesSecondSet, FlyersStartOnTheirWavePathAimedAboveThePlayer) {
    for (int16_t type : {5, 6}) {
        clear_actor_pools();
        const int16_t slot = place(type, 500.0, 100.0);
        run_map_enemies();
        const Actor& a = enemy(slot);
        EXPECT_DOUBLE_EQ(a.target_x, 100.0);  // the wave centre
        EXPECT_DOUBLE_EQ(a.target_y, 8.0);
        EXPECT_EQ(a.airborne_frames, -1);
        EXPECT_EQ(a.push_no_up, 1);
        const int aim = angle_to_point(500.0, 100.0, player.x, player.y - 240.0);
        EXPECT_EQ(a.heading, wrap_angle(aim + 4));  // one wave step already flown
        // The height uses the phase from before the step, while heading already holds the next
        // one, 4 further on.
        EXPECT_DOUBLE_EQ(a.y, 100.0 + 8.0 * sin_table[aim]);
    }
}

// The bob phase is the handler's first draw from the generator. Drawing once with a known seed and
// then seeding again lets the test predict it. This holds only as long as nothing else draws a
// number before the pod does.
TEST_F(MapEnemiesSecondSet, HoverPodDrawsItsBobPhaseFromRand) {
    rt::srand(7);
    const int expected = rt::rand() % 1024;
    rt::srand(7);
    const int16_t slot = place(3, 300.0, 100.0);
    run_map_enemies();
    const Actor& a = enemy(slot);
    EXPECT_EQ(a.heading, wrap_angle(expected + 8));
    EXPECT_DOUBLE_EQ(a.target_x, 120.0);
    // The pod bobs 4 px around its centre, 100 + 20 = 120. As with the flyers, y comes from the
    // old phase and heading is already a step ahead, here by 8.
    EXPECT_DOUBLE_EQ(a.y, 120.0 + offset_y_by_angle(0.0, 0.0, 4.0, expected));
}

// ---- Fire rhythms, on the age and scaled by difficulty.

struct RhythmCase {
    int16_t type;
    bool front;  // which part list
    int16_t index;
    int16_t period, phase;
    bool long_scale;  // the long interval scaling
    // Only the hover platform's row needs a value other than 0: its burst belongs to the hold,
    // which is pattern 1.
    int16_t pattern;  // set before the step
    int16_t timer;
};

TEST_F(MapEnemiesSecondSet, PartsAreFiredOnTheirScaledBeatsOnly) {
    const RhythmCase cases[] = {
        {0, true, 0, 240, 160, false, 0, 40},    // the cannon's aimed shot
        {2, true, 3, 400, 300, false, 0, 160},   // the big walker raises its arm (facing left)
        {2, false, 1, 400, 100, false, 0, 160},  // and fires its rockets
        {4, true, 1, 240, 100, true, 0, 112},    // the missile walker's pods
        {4, false, 0, 240, 100, true, 0, 112},
        {5, true, 5, 80, 10, true, 1, 28},  // the hover platform's burst while it holds
    };
    for (int16_t level : {DIFFICULTY_EASY, DIFFICULTY_HARD}) {
        difficulty = level;
        for (const RhythmCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " part " << c.index << " difficulty " << level);
            clear_actor_pools();
            scroll_limit_right[0] = 5000;
            player.x = 100.0;
            const int16_t slot = place(c.type, 420.0, 150.0);
            // The first call does the setup. The handler is called directly, without the driver,
            // so that the ages written below are exactly the ones it sees.
            map_enemy_handlers[c.type](slot);
            Actor& a = enemy(slot);
            ActorPart& part = c.front ? a.front_parts[c.index] : a.back_parts[c.index];
            const int16_t phase =
                c.long_scale ? scale_interval_by_difficulty_long(c.phase) : scale_interval_by_difficulty(c.phase);
            const int16_t period =
                c.long_scale ? scale_interval_by_difficulty_long(c.period) : scale_interval_by_difficulty(c.period);
            // One age just past the beat, which must stay silent, and one a full period after it,
            // which must fire and so proves that the beat repeats. Unscaled, the cannon's pair
            // would be 161 and 400.
            for (int32_t age : {int32_t(phase + 1), int32_t(phase + period)}) {
                // The timer is cleared before each call, so a value found afterwards was written
                // by that call.
                part.fire_timer = 0;
                a.pattern = c.pattern;
                a.substate = 0;
                a.age = age;
                map_enemy_handlers[c.type](slot);
                EXPECT_EQ(part.fire_timer, age == phase + period ? c.timer : 0) << age;
            }
        }
    }
}

// ---- Big walker.

class SecondSetBigWalker : public MapEnemiesSecondSet {
protected:
    // A deep map: the floor at y 1400, the view down at it.
    void go_deep() {
        map_rows = 40;
        clear_map_layers();
        lay_floor(35);
        scroll_y = -1100.0;
    }
};

// trigger is written to boss_triggers[1]; waits tells whether the walker must still be standing,
// at age 0, after 40 more frames.
struct WaitCase {
    int16_t stage;
    uint8_t trigger;
    double player_y;
    bool waits;
};

// In stage 4 both conditions must hold before the walker starts: the trigger is set and the player
// is far enough down, where 1200 is enough and 1100 is not. The stage 6 row has neither and walks
// all the same, so the wait belongs to stage 4.
TEST_F(SecondSetBigWalker, InStageFourItWaitsUnagedForTheTriggerAndTheMechDownTheShaft) {
    const WaitCase cases[] = {
        {4, 0, 1300.0, true},
        {4, 1, 1100.0, true},
        {4, 1, 1200.0, false},
        {6, 0, 1100.0, false},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " trigger " << int(c.trigger) << " y " << c.player_y);
        clear_actor_pools();
        go_deep();
        stage_number = c.stage;
        boss_triggers[1] = c.trigger;
        player.x = 100.0;
        player.y = c.player_y;
        const int16_t slot = place(2, 420.0, 1200.0);
        run_map_enemies();
        // Taken after the setup frame, so that the comparison sees only walking.
        const double start_x = enemy(slot).x;
        run_map_enemies(40);
        const Actor& a = enemy(slot);
        if (c.waits) {
            EXPECT_EQ(a.age, 0);
            EXPECT_DOUBLE_EQ(a.x, start_x);
        } else {
            EXPECT_GT(a.age, 30);
            EXPECT_LT(a.x, start_x);  // walking toward the player on its left
        }
    }
}

// Thirty frames pass while the walker waits and must not count toward its beat. The rockets are
// due at the scaled age of 100 counted from the release, and front part 5 is armed along with
// them.
TEST_F(SecondSetBigWalker, ItsRocketsStartFromAgeZeroOnceReleased) {
    go_deep();
    stage_number = 4;
    player.x = 100.0;
    player.y = 1300.0;
    const int16_t slot = place(2, 420.0, 1200.0);
    run_map_enemies(30);
    boss_triggers[1] = 1;
    int fired_at_age = -1;
    for (int i = 0; i < 400 && fired_at_age < 0; ++i) {
        run_map_enemies();
        // The first frame with the timer running gives the age at which the beat fell; the loop's
        // limit leaves -1 if it never does.
        if (enemy(slot).back_parts[1].fire_timer > 0) fired_at_age = enemy(slot).age;
    }
    EXPECT_EQ(fired_at_age, scale_interval_by_difficulty(100));  // facing left
    EXPECT_GT(enemy(slot).front_parts[5].fire_timer, 0);
}

// The map is widened to 280 columns, 11200 px, so that the stretch exists, and the view is
// scrolled to it. At x 10000 the walker faces right even with the player on its left. At exactly
// 9600 it still goes by the player's side, so the lower bound is not part of the stretch.
TEST_F(SecondSetBigWalker, FacesRightBetween9600And10400WhateverThePlayersSide) {
    map_columns = 280;
    clear_map_layers();
    lay_floor(second_set_test::FLOOR_ROW);
    scroll_x = -9500.0;
    struct Case {
        double x, player_x;
        int32_t facing, frame;
    };
    const Case cases[] = {{10000, 9700, 2, 1}, {10000, 10300, 2, 1}, {9600, 9500, 0, 0}, {9600, 9900, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        clear_actor_pools();
        player.x = c.player_x;
        const int16_t slot = place(2, c.x, 200.0);
        // One direct call on a new enemy both sets it up and chooses its facing.
        half2_big_walker_update(slot);
        EXPECT_EQ(enemy(slot).facing, c.facing);
        EXPECT_EQ(enemy(slot).frame, c.frame);
    }
}

TEST_F(SecondSetBigWalker, RocketTubesHalveItsWalkAndAHipPauseStopsIt) {
    const int16_t slot = place(2, 560.0, 200.0);
    player.x = 100.0;  // ahead of it, far off
    half2_big_walker_update(slot);
    Actor& a = enemy(slot);
    struct Case {
        int16_t tube_timer, hip_timer;
        double speed;
    };
    for (const Case& c : {Case{0, 0, 2.0}, Case{90, 0, 1.0}, Case{0, 5, 0.0}}) {
        // Twenty calls let the eased speed settle. The timers, position and age are rewritten each
        // time so that the inputs stay constant: the player remains 460 px away, and age 1 is not
        // a firing beat.
        for (int i = 0; i < 20; ++i) {
            a.back_parts[1].fire_timer = c.tube_timer;
            a.front_parts[0].fire_timer = c.hip_timer;
            a.x = 560.0;
            a.age = 1;
            half2_big_walker_update(slot);
        }
        EXPECT_DOUBLE_EQ(a.speed, c.speed) << c.tube_timer << " " << c.hip_timer;
    }
}

// While front part 3's timer runs, the walker throws a volley of three bombs. The right-facing
// angles mirror the left-facing ones about the vertical, 1536 minus the angle: 640 becomes 896 and
// 690 becomes 846. The bombs' x offsets are mirrored by s, and their y offsets are the same on
// both sides.
TEST_F(SecondSetBigWalker, TheRaisedArmThrowsThreeSwayingBombsSixFramesApart) {
    struct Case {
        double player_x;  // dx 320: it stands
        double s;
        int16_t angles[3];
    };
    const Case cases[] = {{80.0, -1.0, {640, 690, 740}}, {720.0, 1.0, {896, 846, 796}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        clear_actor_pools();
        player.x = c.player_x;
        const int16_t slot = place(2, 400.0, 200.0);
        half2_big_walker_update(slot);
        Actor& a = enemy(slot);
        a.age = 36;
        std::vector<int> throw_calls;
        for (int call = 0; call < 20; ++call) {
            // Holding the arm's timer keeps it raised for the whole volley, and the zero speed
            // keeps the walker in place so that the bombs can be compared with its position
            // afterwards.
            a.front_parts[3].fire_timer = 100;
            a.speed = 0.0;
            const int before = live_launched(0);
            half2_big_walker_update(slot);
            // The direct call does not advance the age, so the test does. The throws fall at ages
            // 36, 42 and 48.
            ++a.age;
            if (live_launched(0) > before) throw_calls.push_back(call);
        }
        ASSERT_EQ(throw_calls, (std::vector<int>{0, 6, 12}));  // the first in the call that starts the volley
        const double dx[3] = {61, 41, 31}, dy[3] = {-45, -48, -51};
        for (int i = 0; i < 3; ++i) {
            // The bombs are never stepped here, so they still have their launch position and
            // angle.
            const Actor& bomb = launched_unit_pool[i];
            EXPECT_EQ(bomb.state, STATE_NEW);
            EXPECT_EQ(bomb.angle, c.angles[i]);
            EXPECT_DOUBLE_EQ(bomb.x, a.x + c.s * dx[i]);
            EXPECT_DOUBLE_EQ(bomb.y, a.y + dy[i]);
        }
    }
}

// The walker starts out facing the player on its left, and the player then gets behind it. 120 px
// is tolerated and 121 sets it dying, without the score it would be worth if shot.
TEST_F(SecondSetBigWalker, BlowsUpWithoutScoreOnceThePlayerIsMoreThan120PxBehind) {
    player.x = 100.0;
    const int16_t slot = place(2, 400.0, 200.0);
    run_map_enemies();
    Actor& a = enemy(slot);
    player.x = a.x + 120.0;
    run_map_enemies();
    EXPECT_EQ(a.state, STATE_ACTIVE);
    // Measured again from the walker's present position, because it may have moved during the
    // frame before.
    player.x = a.x + 121.0;
    run_map_enemies();
    EXPECT_EQ(a.state, STATE_DYING);
    run_map_enemies();
    EXPECT_EQ(a.state, 4);  // the wreck falls
    EXPECT_EQ(player.score, 0);
    // During the fall the wreck keeps the frame of its facing. Only on landing does it change, by
    // 2, so facing left goes from 0 to 2.
    const int32_t facing_frame = a.frame;
    run_map_enemies(200);
    EXPECT_EQ(a.state, 4);
    EXPECT_EQ(a.frame, facing_frame + 2);  // landed: the wreck of its facing
}

// ---- Hover pods.

struct PodCase {
    int16_t level;
    int volley_frames_per_trigger;
};

// The pods fire by the common play_frame and not by their own state, so two of them in different
// places shoot on the same frame. The first trigger gives one bullet per pod, 2 in all, and the
// second two per pod, 4 in all. On hard and insane each volley is repeated twice, 4 frames apart.
TEST_F(MapEnemiesSecondSet, HoverPodsFireTogetherOnceOnEasyAndThriceOnHard) {
    for (const PodCase& c : {PodCase{DIFFICULTY_EASY, 1}, PodCase{DIFFICULTY_NORMAL, 1}, PodCase{DIFFICULTY_HARD, 3},
                             PodCase{DIFFICULTY_INSANE, 3}}) {
        SCOPED_TRACE(c.level);
        clear_actor_pools();
        clear_enemy_bullet_pool();
        difficulty = c.level;
        // Restarting the shared counter gives each difficulty the same starting point in the
        // rhythm.
        play_frame = 1;
        place(3, 200.0, 100.0);
        place(3, 460.0, 40.0);
        std::vector<int> increments;
        std::vector<int> frames;
        const int period = scale_interval_by_difficulty_long(120);
        // The extra 40 frames leave room for the second trigger and its repeated volleys.
        for (int i = 0; i < period + 40; ++i) {
            const int before = live_bullets();
            run_map_enemies();
            if (live_bullets() > before) {
                increments.push_back(live_bullets() - before);
                frames.push_back(i);
            }
        }
        // Two triggers: first the straight-down volley, then the two-way one, from both pods at once.
        ASSERT_EQ(increments.size(), size_t(2 * c.volley_frames_per_trigger));
        for (int v = 0; v < c.volley_frames_per_trigger; ++v) {
            EXPECT_EQ(increments[v], 2);
            EXPECT_EQ(increments[c.volley_frames_per_trigger + v], 4);
            if (v > 0) {
                EXPECT_EQ(frames[v] - frames[v - 1], 4);
            }
        }
    }
}

// ---- Hover platform.

TEST_F(MapEnemiesSecondSet, HoverPlatformHolds240FramesThenLeavesAndOpensItsBays16FramesLater) {
    scroll_limit_right[0] = 5000;
    player.x = 100.0;
    const int16_t slot = place(5, 600.0, 150.0);
    Actor& a = enemy(slot);
    int hold_from = -1, leave_at = -1, bays_at = -1;
    for (int i = 0; i < 400 && bays_at < 0; ++i) {
        run_map_enemies();
        if (hold_from < 0 && a.pattern == 1) hold_from = i;
        if (leave_at < 0 && a.pattern == 2) leave_at = i;
        if (bays_at < 0 && a.back_parts[5].fire_timer > 0) {
            bays_at = i;
            EXPECT_GT(a.back_parts[6].fire_timer, 0);
            EXPECT_GT(a.back_parts[7].fire_timer, 0);
        }
    }
    ASSERT_GE(hold_from, 0);
    EXPECT_LT(std::fabs(a.x - player.x), 600.0);
    // Pattern 1 is seen after 241 frames: the one that sets it and the 240 it then holds.
    EXPECT_EQ(leave_at - hold_from, 241);
    EXPECT_EQ(bays_at - leave_at, 16);
    // Unlike the big walker, whose positive speed walks left, the platform moves left with
    // negative speed.
    EXPECT_LT(a.speed, -0.5);  // speeding off to the left
}

// The platform starts 50 px to the right of the player and is pushed past it. At 3 px a frame that
// takes about 17 frames, and the loop ends after 100, so the 240-frame hold cannot be what ends
// pattern 1.
TEST_F(MapEnemiesSecondSet, HoverPlatformLeavesAtOnceWhenItPassesThePlayer) {
    scroll_limit_right[0] = 5000;
    player.x = 300.0;
    const int16_t slot = place(5, 350.0, 150.0);
    Actor& a = enemy(slot);
    run_map_enemies();
    ASSERT_EQ(a.pattern, 1);
    for (int i = 0; i < 100 && a.pattern == 1; ++i) {
        a.speed = -3.0;  // pushed past the player
        run_map_enemies();
    }
    EXPECT_EQ(a.pattern, 2);
    EXPECT_LT(a.x, player.x);
}

// ---- Gunship and bombs.

class Gunship : public MapEnemiesSecondSet {
protected:
    int16_t ship = -1;
    int16_t bombs[4] = {-1, -1, -1, -1};

    void launch(double x, int16_t owner_offset = 0) {
        ship = place(6, x, 100.0);
        const int16_t patterns[4] = {2, 17, 32, 47};
        for (int i = 0; i < 4; ++i) {
            bombs[i] = place(7, x, 100.0, 192);
            Actor& b = enemy(bombs[i]);
            b.owner_slot = static_cast<int16_t>(ship + owner_offset);
            // The bombs' release settings lie 15 apart, which gives the drops their spacing.
            // subtimer is the place in the rack, from 3 for the first bomb to 0 for the last.
            b.pattern = patterns[i];
            b.subtimer = 3 - i;
        }
    }
};

TEST_F(Gunship, DropsItsBombsOverThePlayerFifteenFramesApart) {
    player.x = 300.0;
    launch(620.0);
    run_map_enemies();
    for (int i = 0; i < 4; ++i) {
        const Actor& b = enemy(bombs[i]);
        // Each place in the rack is 21 px further along and 5 px higher: the first bomb hangs at
        // ship x + 72 + 63 = x + 135. The match with the ship's position after the frame shows
        // that the bombs follow without lagging behind.
        EXPECT_DOUBLE_EQ(b.x, enemy(ship).x + 72.0 + 21.0 * (3 - i));
        EXPECT_DOUBLE_EQ(b.y, enemy(ship).y + 26.0 - 5.0 * (3 - i));
    }
    int released[4] = {-1, -1, -1, -1};
    int over_player = -1;
    for (int frame = 0; frame < 200; ++frame) {
        run_map_enemies();
        // The ship's pattern leaves 0 once it is over the player, and the first bomb must go on
        // that very frame, the others 15, 30 and 45 frames later.
        if (over_player < 0 && enemy(ship).pattern > 0) over_player = frame;
        for (int i = 0; i < 4; ++i)
            if (released[i] < 0 && enemy(bombs[i]).substate != 0) released[i] = frame;
    }
    ASSERT_GE(over_player, 0);
    EXPECT_EQ(released[0], over_player);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(released[i] - released[0], 15 * i);
}

TEST_F(Gunship, FallingBombTurnsAlongItsFallAndBurstsOnTheFloor) {
    player.x = 300.0;
    launch(320.0);
    // Starts the drop by hand instead of waiting for the ship to fly over the player.
    enemy(ship).pattern = 1;
    run_map_enemies(3);
    Actor& b = enemy(bombs[0]);
    ASSERT_EQ(b.substate, 2);
    EXPECT_DOUBLE_EQ(b.speed, 2.4);
    int frames = 0;
    while (b.state == STATE_ACTIVE && frames < 300) {
        run_map_enemies();
        // The count ends the loop if the bomb never reaches the floor, and the state check below
        // then fails.
        ++frames;
    }
    EXPECT_EQ(b.state, STATE_DYING);
    run_map_enemies();
    EXPECT_EQ(b.state, STATE_FREE);
    EXPECT_GT(b.y, FLOOR_Y - 10.0);
    // The bomb starts at 192 and straight down is 256, so a larger angle means its nose has
    // dropped.
    EXPECT_GT(b.angle, 192);  // turned toward straight down
    EXPECT_GT(live_effects(), 0);
}

// The player is about 500 px away, so the ship has not begun its drop; its death alone must
// release the bombs. All four go through substate 1 to 2 together, without the 15-frame spacing.
TEST_F(Gunship, DestroyingTheShipDropsEveryBombAtOnce) {
    player.x = 100.0;
    launch(620.0);
    run_map_enemies();
    enemy(ship).state = STATE_DYING;
    run_map_enemies();
    for (int16_t b : bombs) EXPECT_EQ(enemy(b).substate, 1);
    run_map_enemies();
    for (int16_t b : bombs) EXPECT_EQ(enemy(b).substate, 2);
}

TEST_F(Gunship, BombsOfAVanishedShipGoWithItWithoutABurst) {
    player.x = 100.0;
    launch(620.0);
    run_map_enemies();
    enemy(ship).state = STATE_FREE;  // gone off the left edge, or a boss fight
    const int effects_before = live_effects();
    run_map_enemies();
    for (int16_t b : bombs) EXPECT_EQ(enemy(b).state, STATE_FREE);
    EXPECT_EQ(live_effects(), effects_before);
}

// Covers an index below the pool, one just past its end and one far beyond it. The bomb has to
// reject such an owner before using it as an index, and then frees itself.
TEST_F(MapEnemiesSecondSet, BombWhoseCarrierSlotLiesOutsideThePoolIsFreedOnItsFirstStep) {
    for (int16_t owner : {int16_t(-1), int16_t(MAP_ENEMY_COUNT), int16_t(30000)}) {
        SCOPED_TRACE(owner);
        clear_actor_pools();
        const int16_t slot = place(7, 300.0, 100.0, 192);
        enemy(slot).owner_slot = owner;
        run_map_enemies();
        EXPECT_EQ(enemy(slot).state, STATE_FREE);
    }
}

TEST_F(Gunship, LeavesThePoolPast250PxBeyondTheViewsLeftEdge) {
    player.x = 300.0;
    launch(100.0);
    for (int i = 0; i < 100 && enemy(ship).state != STATE_FREE; ++i) run_map_enemies();
    EXPECT_EQ(enemy(ship).state, STATE_FREE);
    EXPECT_LT(enemy(ship).x, -250.0);
    EXPECT_GE(enemy(ship).x, -250.0 - 2 * 5.6);  // the frame that frees it still flies
}

// ---- Deaths.

struct DeathCase {
    int16_t type;
    int frames_to_end;  // driver frames after the one that finds it dying
    int32_t end_state;  // 4: a wreck that stays
    int32_t wreck_frame;
};

// The cannon and type 1 become wrecks at once and type 3 is gone at once, the missile walker needs
// 9 more frames, and the two flyers fall for 80. The big walker and the bombs have their own tests
// above.
TEST_F(MapEnemiesSecondSet, EachTypeDiesInItsOwnWay) {
    const DeathCase cases[] = {
        {0, 0, 4, 5},          {1, 0, 4, 1},           {3, 0, STATE_FREE, 1},
        {4, 9, STATE_FREE, 0}, {5, 80, STATE_FREE, 0}, {6, 80, STATE_FREE, 0},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.type);
        clear_actor_pools();
        // Emptied so that the check for live effects sees only what this death produced.
        clear_effect_pool();
        scroll_limit_right[0] = 5000;
        player.x = 100.0;
        const int16_t slot = place(c.type, 300.0, 150.0);
        run_map_enemies();
        Actor& a = enemy(slot);
        a.state = STATE_DYING;
        run_map_enemies();
        EXPECT_GT(live_effects(), 0);
        int frames = 0;
        while (a.state != c.end_state && frames < 200) {
            run_map_enemies();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames_to_end);
        if (c.end_state == 4) {
            EXPECT_EQ(a.frame, c.wreck_frame);
            // Thirty more frames show that the wreck is a final state and not a stage on the way
            // to being freed.
            run_map_enemies(30);
            EXPECT_EQ(a.state, 4);
        }
    }
}

TEST_F(MapEnemiesSecondSet, FallingWrecksTipNoseUpAsTheyFall) {
    const int16_t slot = place(6, 300.0, 100.0);
    run_map_enemies();
    Actor& a = enemy(slot);
    a.state = STATE_DYING;
    // The 41 frames cover ages 0 to 40, of which 0, 4, 8 and so on up to 40 are eleven turning
    // steps; the angle wraps below zero to 1013.
    run_map_enemies(41);
    EXPECT_EQ(a.angle, wrap_angle(-11));  // one step on every fourth frame from age 0
    // The wave path swings at most 8 px from its centre at 100, so anything lower can only come
    // from the fall.
    EXPECT_GT(a.y, 100.0 + 8.0);          // falling
}

}  // namespace
