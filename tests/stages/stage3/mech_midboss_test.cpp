// The stage-3 mech's own rules: its move gate, the three-barrelled gun arm,
// and the beam cannon's charge and beam with the body's aim.
#include <cmath>
#include <vector>

#include "stages/stage3/handlers.h"
#include "tests/support/mech_fixture.h"

namespace {

constexpr int GUN = 4, BACK_GUN = 1, CANNON = 5;
constexpr double STAND_OFF = 380.0;

class Stage3Mech : public mech_test::MechWorld {
protected:
    Actor& awake(int age) {
        enter_stage(3);
        place_mech(1000.0, STAND_OFF);
        wake();
        frames_at_distance(20, STAND_OFF);
        mech().age = age;
        clear_bullets();
        return mech();
    }

    // The bullets of each kind spawned in one frame; the pool is emptied after.
    struct Spawned {
        int by_kind[ENEMY_BULLET_KINDS] = {};
        std::vector<int> frames;  // EnemyBullet.frame of each laser segment
        std::vector<int> angles;
    };
    Spawned frame_and_collect(double dx) {
        Spawned s;
        frames_at_distance(1, dx);
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE) continue;
            ++s.by_kind[b.kind];
            if (b.kind == 11) s.frames.push_back(b.frame);
            if (b.kind == 0) s.angles.push_back(b.angle);
        }
        clear_bullets();
        return s;
    }
};

TEST_F(Stage3Mech, MayMoveOnlyWithGunAndCannonIdleUntilAge450OfItsClock) {
    struct Case {
        int age;
        int back_gun, front_gun, cannon;
        bool can_move;
    };
    const Case cases[] = {{450, 0, 0, 0, true}, {451, 0, 0, 0, false}, {0, 1, 0, 0, false},
                          {0, 0, 1, 0, false},  {0, 0, 0, 1, false},   {1050, 0, 0, 0, true}};
    for (const Case& c : cases) {
        SetUp();
        awake(c.age);
        mech().age = c.age;
        back(BACK_GUN).fire_timer = static_cast<int16_t>(c.back_gun);
        front(GUN).fire_timer = static_cast<int16_t>(c.front_gun);
        front(CANNON).fire_timer = static_cast<int16_t>(c.cannon);
        EXPECT_EQ(stage3_midboss_can_move(mech_test::SLOT), c.can_move) << c.age;
    }
}

TEST_F(Stage3Mech, TheGunArmFiresFiveFannedVolleysByDifficulty) {
    for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        SetUp();
        awake(0);
        difficulty = static_cast<int16_t>(d);
        mech().age = scale_interval_by_difficulty(60) - 1;
        frames_at_distance(1, STAND_OFF);
        ASSERT_EQ(front(GUN).fire_timer, 63) << d;
        clear_bullets();
        std::vector<int> volleys_after;
        for (int k = 1; k <= 70; ++k) {
            const int16_t gun_angle = front(GUN).angle;
            const Spawned s = frame_and_collect(STAND_OFF);
            if (s.by_kind[0] == 0) continue;
            volleys_after.push_back(k);
            ASSERT_EQ(s.by_kind[0], 3) << d << " " << k;
            // The arm keeps turning toward its aim, by up to 8 a frame.
            const int16_t now = front(GUN).angle;
            EXPECT_LE(std::abs(angle_difference(now, gun_angle)), 8);
            EXPECT_EQ(s.angles[1], wrap_angle(s.angles[0] + 16)) << d;
            EXPECT_EQ(s.angles[2], wrap_angle(s.angles[0] + 32)) << d;
        }
        const std::vector<int> expected = {31, 39, 47, 55, 63};
        EXPECT_EQ(volleys_after, expected) << d;
    }
}

// On insane scaled(n) is n * 120 / 120 below rank 5 and n * 120 / 121 from
// rank 5: the beam's order at 240 of 480 becomes 238 of 476.
TEST_F(Stage3Mech, TheBeamsBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int age;  // the age the body sees
        bool ordered;
    };
    const Case cases[] = {{4, 238, false}, {4, 240, true}, {4, 714, false}, {4, 720, true},
                          {5, 238, true},  {5, 240, false}, {5, 714, true}, {5, 720, false}};
    for (const Case& c : cases) {
        SetUp();
        awake(0);
        difficulty = DIFFICULTY_INSANE;
        difficulty_rank = c.rank;
        front(CANNON).fire_timer = 0;
        mech().age = c.age - 1;
        frames_at_distance(1, STAND_OFF);
        // Ordered at 160, then counted down once by the cannon in the same frame.
        EXPECT_EQ(front(CANNON).fire_timer, c.ordered ? 159 : 0) << "rank " << c.rank << " age " << c.age;
    }
}

TEST_F(Stage3Mech, TheBeamCannonChargesThenBurnsWhileTheBodyAimsAndStands) {
    for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        SetUp();
        awake(0);
        difficulty = static_cast<int16_t>(d);
        player.y = 330.0;  // a little below its level: the body tips its nose down
        const int beat = scale_interval_by_difficulty(240);
        mech().age = beat - 2;
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(front(CANNON).fire_timer, 0) << d;
        quiet();
        Spawned s = frame_and_collect(STAND_OFF);
        ASSERT_EQ(front(CANNON).fire_timer, 159) << d;
        int pulses = s.by_kind[10], particles = s.by_kind[17], glows = 0, lasers = 0, shown = 0;
        int glow_after = -1;
        std::vector<int> laser_frames;
        for (int k = 1; k < 170; ++k) {
            if (k < 160) player.x = mech().x + 380.0;  // behind it: it cannot turn while the cannon works
            const double x = mech().x;
            quiet();
            s = frame_and_collect(k < 160 ? -STAND_OFF : STAND_OFF);
            if (k < 160) {
                EXPECT_EQ(mech().frame, 0) << d << " " << k;
            }
            if (k > 20 && k < 160) {
                EXPECT_NEAR(mech().x, x, 1e-9) << d << " " << k;  // brought to a stop
            }
            pulses += s.by_kind[10];
            particles += s.by_kind[17];
            if (s.by_kind[18] > 0) {
                glows += s.by_kind[18];
                glow_after = k;
                EXPECT_TRUE(heard(SOUND_ENEMY_SHOT_5)) << d;
            }
            lasers += s.by_kind[11];
            for (int f : s.frames) {
                if (f >= 0) {
                    ++shown;
                    EXPECT_GE(f, 4);
                    EXPECT_LE(f, 7);
                }
            }
        }
        EXPECT_EQ(pulses, 80) << d;
        EXPECT_EQ(particles, 40) << d;
        EXPECT_EQ(glows, 1) << d;
        EXPECT_EQ(glow_after, 80) << d;
        EXPECT_EQ(lasers, 80) << d;
        // One segment in three is drawn: those of the beam frames (k 80 to
        // 159) on which the cannon's age is divisible by 3.
        const int cannon_age_at_end = front(CANNON).age;  // k 169
        int want_shown = 0;
        for (int k = 80; k < 160; ++k) want_shown += (cannon_age_at_end - 169 + k) % 3 == 0;
        EXPECT_EQ(shown, want_shown) << d;
        EXPECT_EQ(front(CANNON).firing, 0) << d;
    }
}

TEST_F(Stage3Mech, TheBodyTiltsOntoAPointBelowThePlayerFastThenSlowly) {
    awake(0);
    player.y = 600.0;  // far below: the aim stops at the arc's end, 128 down
    mech().age = scale_interval_by_difficulty(240) - 1;
    std::vector<int> tilt;
    for (int k = 0; k < 170; ++k) {
        frames_at_distance(1, STAND_OFF);
        tilt.push_back((1024 - mech().angle) % 1024);  // nose down, facing left
    }
    // Facing left the aim 512 - 128 becomes a tilt of -128: 2 a frame while
    // the timer is above 150, 1 every other frame down to 81, 1 every third.
    EXPECT_EQ(tilt[0], 2);
    EXPECT_EQ(tilt[9], 20);
    EXPECT_EQ(tilt[10], 20);
    EXPECT_EQ(tilt[79], 20 + 35);  // 70 frames, every other one
    // The beam's 80 frames turn it on the body's ages divisible by 3; the
    // trigger frame (k 0) saw age s(240).
    const int trigger_age = scale_interval_by_difficulty(240);
    int thirds = 0;
    for (int k = 80; k < 160; ++k) thirds += (trigger_age + k) % 3 == 0;
    EXPECT_EQ(tilt[159], 20 + 35 + thirds);
    for (int k = 80; k < 160; ++k) {
        EXPECT_EQ(tilt[k] - tilt[k - 1], (trigger_age + k) % 3 == 0 ? 1 : 0) << k;
    }
    for (int k = 10; k < 80; ++k) {
        EXPECT_EQ(tilt[k] - tilt[k - 1], (trigger_age + k) % 2 == 0 ? 1 : 0) << k;
    }
    EXPECT_EQ(front(CANNON).angle, wrap_angle(mech().angle + 512));
    // Idle again, it levels out by 4 a frame.
    for (int k = 160; k < 170; ++k) EXPECT_EQ(tilt[k], tilt[k - 1] - 4) << k;
}

TEST_F(Stage3Mech, AMidTurnEndsTheBeamAtOnce) {
    awake(0);
    mech().age = scale_interval_by_difficulty(240) - 1;
    frames_at_distance(100, STAND_OFF);
    ASSERT_GT(front(CANNON).fire_timer, 0);
    ASSERT_EQ(front(CANNON).firing, 1);
    mech().frame = 1;
    mech().facing = mech_test::TURNING;
    frames_at_distance(1, STAND_OFF);
    EXPECT_EQ(front(CANNON).fire_timer, 0);
    EXPECT_EQ(front(CANNON).firing, 0);
    EXPECT_EQ(front(CANNON).frame, -1);
    EXPECT_EQ(mech().angle, 0);
}

TEST_F(Stage3Mech, ThePunchCoolDownDoesNotHoldTheBeamBack) {
    awake(0);
    player.y = mech().y;
    frames_at_distance(1, 100.0);
    ASSERT_EQ(mech().pattern, 20);
    mech().age = scale_interval_by_difficulty(240) - 1;
    frames_at_distance(1, STAND_OFF);
    EXPECT_EQ(front(CANNON).fire_timer, 159);
    EXPECT_EQ(mech().pattern, 19);
}

}  // namespace
