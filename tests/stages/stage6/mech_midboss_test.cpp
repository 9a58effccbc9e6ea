// The stage-6 blade mech: the beam cannons' trigger by difficulty, the
// cannon's opening, charge, beam and closing on either side, the mech backing
// off and holding still while a cannon works, pattern 2's jumps, and the
// cannon's blasts on the wreck.
#include <cmath>
#include <vector>

#include "tests/support/mech_fixture.h"

namespace {

constexpr int BACK_CANNON = 1, FRONT_CANNON = 5, BLADE_LEFT = 4;
constexpr double STAND_OFF = 420.0;
constexpr double GRAVITY = 0.15000000596046448;

class Stage6Mech : public mech_test::MechWorld {
protected:
    Actor& standing(double dx = STAND_OFF) {
        enter_stage(6);
        place_mech(1000.0, dx);
        wake();
        frames_at_distance(60, dx);
        clear_bullets();
        return mech();
    }
    static int cannon_beat() {
        const int16_t n = difficulty >= DIFFICULTY_HARD ? 260 : 220;
        return scale_interval_by_difficulty_long(n) + scale_interval_by_difficulty_long(60);
    }
};

TEST_F(Stage6Mech, TriggersBothCannonsOnItsBeatOrTheBladeAtClosePlayer) {
    struct Case {
        int difficulty;
        double dx;
        bool cannons, blade;
    };
    const Case cases[] = {{DIFFICULTY_EASY, STAND_OFF, true, false},
                          {DIFFICULTY_NORMAL, STAND_OFF, true, false},
                          {DIFFICULTY_HARD, STAND_OFF, true, false},
                          {DIFFICULTY_INSANE, STAND_OFF, true, false},
                          {DIFFICULTY_NORMAL, 100.0, false, true}};
    for (const Case& c : cases) {
        SetUp();
        standing();
        difficulty = static_cast<int16_t>(c.difficulty);
        mech().age = cannon_beat() - 2;
        frames_at_distance(1, c.dx);
        EXPECT_EQ(front(FRONT_CANNON).fire_timer, 0) << c.difficulty;
        frames_at_distance(1, c.dx);
        // The hidden copy clears its own count; the visible one waits at 170
        // until it is open.
        EXPECT_EQ(front(FRONT_CANNON).fire_timer, 0) << c.difficulty;
        EXPECT_EQ(back(BACK_CANNON).fire_timer == 170, c.cannons) << c.difficulty;
        EXPECT_EQ(front(BLADE_LEFT).fire_timer == 1, c.blade) << c.difficulty;
    }
}

// The cannons' beat on normal: L(n) = n * 120 / (64 + rank / 5), at least 3,
// then * 5 / 4. Ranks 0 to 4 give L(220) = 515 and L(60) = 140, so the
// cannons are ordered at ages 140 and 655; rank 5 gives 507 and 137, so at
// 137 and 644. The frame before each beat orders nothing.
TEST_F(Stage6Mech, TheCannonsBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int32_t beat;  // an age the cannons are ordered at
        bool ordered;
    };
    const Case cases[] = {{4, 140, true}, {4, 655, true}, {4, 139, false}, {4, 137, false}, {4, 644, false},
                          {5, 137, true}, {5, 644, true}, {5, 136, false}, {5, 140, false}, {5, 655, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << " age " << c.beat);
        SetUp();
        standing();
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = c.rank;
        mech().age = c.beat - 1;  // the frame's age step makes it the beat
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(mech().age, c.beat);
        EXPECT_EQ(back(BACK_CANNON).fire_timer == 170, c.ordered);
    }
}

TEST_F(Stage6Mech, ACannonOpensChargesBurnsAndClosesWhileTheMechBacksOffThenStands) {
    struct Case {
        int facing;
        int cannon_list, cannon_index;  // 0 back, 1 front
        int open_frame;
        int fire_sound;
    };
    const Case cases[] = {{mech_test::LEFT, 0, BACK_CANNON, 8, SOUND_ENEMY_SHOT_6},
                          {mech_test::RIGHT, 1, FRONT_CANNON, 9, SOUND_ENEMY_SHOT_5}};
    for (const Case& c : cases) {
        SetUp();
        const double dx = c.facing == mech_test::LEFT ? STAND_OFF : -STAND_OFF;
        standing(dx);
        if (c.facing == mech_test::RIGHT) {
            frames_at_distance(80, dx);  // it turns to the player on its right
            ASSERT_EQ(mech().facing, mech_test::RIGHT);
        }
        mech().age = cannon_beat() - 1;
        ActorPart& cannon = c.cannon_list == 0 ? back(c.cannon_index) : front(c.cannon_index);
        int flames = 0, pulses = 0, particles = 0, glows = 0, beams = 0, beams_shown = 0;
        int opened_after = -1, charge_sound_at = -1, fire_sound_at = -1, idle_after = -1;
        double fastest_back = 0.0;
        std::vector<int> cannon_ages;  // the cannon's age in frame k
        for (int k = 0; k < 260 && idle_after < 0; ++k) {
            quiet();
            const double x = mech().x;
            // The player crosses behind it: it must not turn.
            frames_at_distance(1, k > 10 && k < 150 ? -dx : dx);
            cannon_ages.push_back(cannon.age);
            if (k > 0 && k < 150) {
                EXPECT_EQ(mech().facing, c.facing) << k;
            }
            const double backed = (mech().x - x) * (c.facing == mech_test::LEFT ? 1.0 : -1.0);
            fastest_back = std::max(fastest_back, backed);
            if (opened_after < 0 && cannon.frame == c.open_frame) opened_after = k;
            if (heard(SOUND_CHARGE)) charge_sound_at = k;
            if (heard(c.fire_sound)) fire_sound_at = k;
            for (const EnemyBullet& b : enemy_bullet_pool) {
                if (b.state == STATE_FREE) continue;
                flames += b.kind == 16;
                pulses += b.kind == 8;
                particles += b.kind == 17;
                glows += b.kind == 18;
                if (b.kind == 15) {
                    ++beams;
                    beams_shown += b.frame >= 0;
                }
            }
            clear_bullets();
            if (k > 0 && cannon.fire_timer == 0) idle_after = k;
        }
        // Open in four steps, one on each of its ages divisible by 8 from the
        // trigger frame (k 0) on; the count waits at 170 meanwhile.
        int steps = 0, want_open = -1;
        for (int k = 0; k < int(cannon_ages.size()) && want_open < 0; ++k) {
            if (cannon_ages[k] % 8 == 0 && ++steps == 4) want_open = k;
        }
        EXPECT_EQ(opened_after, want_open) << c.facing;
        EXPECT_EQ(charge_sound_at, opened_after) << c.facing;
        EXPECT_EQ(fire_sound_at, opened_after + 70) << c.facing;
        EXPECT_EQ(flames, 1);
        EXPECT_EQ(pulses, 70);
        EXPECT_EQ(particles, 35);
        EXPECT_EQ(glows, 1);
        EXPECT_EQ(beams, 95);
        // The beam's 95 frames (t 100 to 6) show the segments made on ages divisible by 3.
        int want_shown = 0;
        for (int k = opened_after + 70; k < opened_after + 165; ++k) want_shown += cannon_ages[k] % 3 == 0;
        EXPECT_EQ(beams_shown, want_shown) << c.facing;
        EXPECT_EQ(cannon.firing, 0);
        EXPECT_EQ(cannon.frame, c.open_frame - 8);  // closed again
        // It backed away at up to 3.2 while the count was above 105.
        EXPECT_NEAR(fastest_back, 3.2, 1e-9) << c.facing;
    }
}

TEST_F(Stage6Mech, PatternTwoJumpsOnlyAtAPlayerAboveItAndNeverWhileACannonWorks) {
    struct Case {
        double player_above;
        bool cannon_busy;
        bool jumps;
    };
    const Case cases[] = {{40.0, false, true}, {0.0, false, false}, {-40.0, false, false}, {40.0, true, false}};
    for (const Case& c : cases) {
        SetUp();
        standing();
        mech().substate = 2;
        mech().age = 1119;  // 1120 % 320 = 160, clear of the other clocks
        player.y = mech().y - c.player_above;
        if (c.cannon_busy) back(BACK_CANNON).fire_timer = 170;
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(mech().airborne_frames > 0, c.jumps) << c.player_above << " " << c.cannon_busy;
        if (c.jumps) {
            EXPECT_DOUBLE_EQ(mech().vy, -8.399999618530273 + GRAVITY);
        }
    }
}

TEST_F(Stage6Mech, TheVisibleCannonBlastsThreeTimesAlongItsBarrelWhenTheWreckGoes) {
    standing();
    kill();
    int blasts_at_rest = -1;
    for (int f = 0; f < 200 && blasts_at_rest < 0; ++f) {
        for (Effect& e : effect_pool) e.state = 0;
        frame();
        if (mech().state == STATE_FREE) {
            blasts_at_rest = 0;
            for (const Effect& e : effect_pool) blasts_at_rest += e.state != 0 && e.kind == 0;
        }
    }
    // The shrapnel explosion's own blast, then the cannon's three.
    EXPECT_EQ(blasts_at_rest, 1 + 3);
    EXPECT_EQ(back(BACK_CANNON).state, STATE_FREE);
    EXPECT_EQ(banner_shown(), 15);
}

}  // namespace
