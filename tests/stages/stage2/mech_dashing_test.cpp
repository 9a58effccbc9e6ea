// The stage-2 dashing mech's own rules: its move gate, the gun arm's burst
// and aim, the mortar ripple by difficulty and the lean that goes with it.
#include <cmath>
#include <vector>

#include "stages/stage2/handlers.h"
#include "tests/support/mech_fixture.h"

namespace {

// Drives one mech through a simulated stage frame by frame and reads the results back from its
// parts and the bullet pool. Each scenario first settles the awake mech at a fixed distance, then
// writes age, timers, facing or difficulty straight into the world and steps on. Age rises by one
// a frame, so a scenario that needs a beat sets age just short of it and lets the next frames
// reach it. Scenarios with a table of cases rebuild the world for each row.
constexpr int GUN = 4, BACK_GUN = 1, FIRST_MORTAR = 5;
constexpr double STAND_OFF = 380.0;  // inside band 0: it stands still

class DashingMech : public mech_test::MechWorld {
protected:
    // The age is written after the 20 settling frames, so they don't count towards it, and bullets
    // fired meanwhile are cleared so that later counts start at zero.
    Actor& awake(int age) {
        enter_stage(2);
        place_mech(1000.0, STAND_OFF);
        wake();
        frames_at_distance(20, STAND_OFF);
        mech().age = age;
        clear_bullets();
        return mech();
    }
};

TEST_F(DashingMech, MayMoveOnlyWithGunsAndMortarsIdleInTheFirstHalfOfItsClock) {
    struct Case {
        int age;
        int back_gun, front_gun, mortar;
        bool can_move;
    };
    // The clock wraps at 600: age 900 is 300 again and may move, while 301 and 599 lie in the
    // second half. The last three kinds of row hold age at 0 and make one timer busy, so each
    // timer is shown to block alone.
    const Case cases[] = {{300, 0, 0, 0, true}, {900, 0, 0, 0, true}, {301, 0, 0, 0, false}, {0, 1, 0, 0, false},
                          {0, 0, 1, 0, false},  {0, 0, 0, 1, false},  {599, 0, 0, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        awake(c.age);
        mech().age = c.age;
        back(BACK_GUN).fire_timer = static_cast<int16_t>(c.back_gun);
        front(GUN).fire_timer = static_cast<int16_t>(c.front_gun);
        front(FIRST_MORTAR + 2).fire_timer = static_cast<int16_t>(c.mortar);
        EXPECT_EQ(stage2_mech_midboss_can_move(mech_test::SLOT), c.can_move) << c.age;
    }
}

TEST_F(DashingMech, TheGunArmFiresNineBulletsOnItsBeatByDifficulty) {
    for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        SetUp();
        awake(0);
        difficulty = static_cast<int16_t>(d);
        // Computed after difficulty is set, because the scaling reads it.
        const int beat = scale_interval_by_difficulty(60);
        // Two short of the beat: the first frame must leave the arm idle, the second must start
        // the burst.
        mech().age = beat - 2;
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(front(GUN).fire_timer, 0) << d;
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(front(GUN).fire_timer, 63) << d;  // 64, counted once by the arm
        std::vector<int> fired_after;
        for (int k = 1; k <= 70; ++k) {
            const int before = live_bullets(0);
            frames_at_distance(1, STAND_OFF);
            if (live_bullets(0) > before) fired_after.push_back(k);
        }
        // After frame k the timer stands at 63 - k, so shots fall at 32, 28 and so on down to 0:
        // nine multiples of 4. The loop runs seven frames further to catch a tenth.
        const std::vector<int> expected = {31, 35, 39, 43, 47, 51, 55, 59, 63};
        EXPECT_EQ(fired_after, expected) << d;
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state != STATE_FREE) {
                EXPECT_EQ(b.speed, scale_speed_by_difficulty(5.6)) << d;
            }
        }
    }
}

TEST_F(DashingMech, AGunArmAimsAtThePlayerWithinItsArc) {
    struct Case {
        double player_y;
        bool dashing;
        int angle;  // -1: straight at the player
    };
    // Level with the player it points at him; far above, it stops at the
    // arc's upper end; while the mech dashes it rests 45 degrees down and
    // forward.
    const Case cases[] = {{300.0, false, -1}, {-3000.0, false, 704}, {300.0, true, 384}};
    for (const Case& c : cases) {
        SetUp();
        awake(0);
        player.y = c.player_y;
        for (int f = 0; f < 60; ++f) {
            // Written again before every frame so that the dash lasts through all 60.
            if (c.dashing) mech().dash_state = 50;
            frames_at_distance(1, STAND_OFF);
        }
        const ActorPart& gun = front(GUN);
        EXPECT_EQ(gun.frame, 0) << c.player_y;
        EXPECT_EQ(back(BACK_GUN).frame, -1) << c.player_y;
        // Taken after the last frame, from where the gun has ended up.
        const int aim = c.angle >= 0 ? c.angle : angle_to_point(gun.x, gun.y, player.x, player.y);
        EXPECT_NEAR(gun.angle, aim, 8) << c.player_y;
    }
}

TEST_F(DashingMech, ATurnCancelsTheRestOfABurst) {
    awake(0);
    mech().age = scale_interval_by_difficulty(60) - 1;
    // The first frame starts the burst at 63, and 39 more leave 24, with the shots at 32, 28 and
    // 24 already out.
    frames_at_distance(40, STAND_OFF);
    ASSERT_GT(front(GUN).fire_timer, 0);
    const int fired = live_bullets(0);
    mech().frame = 1;
    mech().facing = mech_test::TURNING;
    frames_at_distance(1, STAND_OFF);
    EXPECT_EQ(front(GUN).fire_timer, 0);
    EXPECT_EQ(front(GUN).frame, -1);
    frames_at_distance(1, STAND_OFF);
    EXPECT_EQ(back(BACK_GUN).fire_timer, 0);
    // Longer than the 24 counts that were left, so a burst still running would add bullets.
    frames_at_distance(30, STAND_OFF);
    EXPECT_EQ(live_bullets(0), fired);
}

TEST_F(DashingMech, TheMortarsRippleAndFireMoreShellsOnHarderDifficulties) {
    struct Case {
        int difficulty;
        int shells_each;
        double speed;
    };
    // Shells fall on the multiples of T(10) among the last 48 counts.
    const Case cases[] = {
        {DIFFICULTY_EASY, 2, 4.8}, {DIFFICULTY_NORMAL, 3, 4.8}, {DIFFICULTY_HARD, 4, 6.4}, {DIFFICULTY_INSANE, 5, 6.4}};
    for (const Case& c : cases) {
        SetUp();
        awake(0);
        difficulty = static_cast<int16_t>(c.difficulty);
        const int phases[3] = {scale_interval_by_difficulty(240), scale_interval_by_difficulty(250),
                               scale_interval_by_difficulty(260)};
        mech().age = phases[0] - 1;
        int started_at[3] = {-1, -1, -1};
        int leaned = 0;
        for (int f = 0; f < 320; ++f) {
            frames_at_distance(1, STAND_OFF);
            for (int m = 0; m < 3; ++m) {
                // A timer reads 63 only on the frame its mortar starts, so this records the age of
                // each start.
                if (front(FIRST_MORTAR + m).fire_timer == 63) started_at[m] = mech().age;
            }
            // Leaning left runs down from 1024, so 896 is a lean of 128. Upright is stored as 0
            // and needs its own case, or it would read as 1024.
            const int lean = mech().angle == 0 ? 0 : 1024 - mech().angle;
            if (lean > leaned) leaned = lean;
        }
        for (int m = 0; m < 3; ++m) EXPECT_EQ(started_at[m], phases[m]) << c.difficulty << " " << m;
        EXPECT_EQ(live_bullets(1), 3 * c.shells_each) << c.difficulty;
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state != STATE_FREE && b.kind == 1) {
                EXPECT_DOUBLE_EQ(b.speed, c.speed) << c.difficulty;
            }
        }
        // Tipped forward (toward 896, facing left) one unit per frame while any
        // mortar counted, and back upright since.
        EXPECT_EQ(leaned, phases[2] - phases[0] + 64);
        EXPECT_EQ(mech().angle, 0);
    }
}

}  // namespace
