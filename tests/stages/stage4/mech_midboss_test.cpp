// The stage-4 mech's own rules: its far distance bands, the dash at a
// distant player, its lower jumps, the gun arm's and cannon arm's beats by
// difficulty (the gun arm's also by rank), the mortar's shell (on normal),
// firing in the air as on the ground, and what a turn silences.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/mech_fixture.h"

namespace {

using mech_test::MARKER_ROW;

// Each weapon has one part in the front list and one in the back list, so the indices are tied to
// front() and back() and can't be swapped between them. Facing left, the mortar's back part has
// frame 0 and its front part -1.
constexpr int FRONT_MORTAR = 0, FRONT_GUN = 4, FRONT_CANNON = 5, BACK_GUN = 0, BACK_CANNON = 1, BACK_MORTAR = 5;
constexpr double STAND_OFF = 330.0;  // inside band 0 (320 to 345): it stands
// This is 0.15 in single precision widened to double. A plain 0.15 would miss the exact comparison
// in the jump test.
constexpr double GRAVITY = 0.15000000596046448;

class Stage4Mech : public mech_test::MechWorld {
protected:
    // The order matters. The band goes into subtimer after waking, then 20 frames let the speed
    // settle, and only then is the age written, since those frames would have moved it on. The
    // first frame a test runs afterwards sees age + 1, which is why the tests pass or set one less
    // than the age they want. Bullets from the warm-up are cleared last.
    Actor& awake(int age, double dx = STAND_OFF, int band = 0) {
        enter_stage(4);
        place_mech(1000.0, dx);
        wake();
        mech().subtimer = band;
        frames_at_distance(20, dx);
        mech().age = age;
        clear_bullets();
        return mech();
    }

    // Clearing before the frame makes the live count mean new bullets only. It also removes
    // everything fired earlier, so a caller can't follow a bullet across calls.
    int spawned_this_frame(int kind, double dx = STAND_OFF) {
        clear_bullets();
        frames_at_distance(1, dx);
        return live_bullets(kind);
    }
};

TEST_F(Stage4Mech, KeepsFartherAwayInEachBand) {
    struct Case {
        double dx;
        int band;
        double speed;
    };
    // The bands shift by 75 px: band 2 stands between 470 and 495, so 480 gives 0, 500 gives 1.2
    // and 460 gives -1.2. In band 1 the upper edge is 420, so 430 already gives 1.2.
    const Case cases[] = {{400, 0, 1.2}, {360, 0, 1.2}, {330, 0, 0.0},  {310, 0, -1.2},
                          {500, 2, 1.2}, {480, 2, 0.0}, {460, 2, -1.2}, {430, 1, 1.2}};
    for (const Case& c : cases) {
        // GoogleTest calls SetUp once per test, so every case calls it again to avoid starting
        // from the state the last one left.
        SetUp();
        awake(1, c.dx, c.band);
        EXPECT_NEAR(mech().speed, c.speed, 1e-9) << c.dx << " band " << c.band;
    }
}

TEST_F(Stage4Mech, EachBandEdgeFallsOnTheSideItsRuleNames) {
    struct Case {
        double dx;
        int band;
        double target;  // the speed it eases toward by 0.4
    };
    // Band b: 1.2 from 345 + 75b, 0 between 320 + 75b and 345 + 75b, -1.2 at
    // 320 + 75b and nearer.
    const Case cases[] = {{345.0, 0, 1.2}, {344.0, 0, 0.0}, {321.0, 0, 0.0},  {320.0, 0, -1.2},
                          {420.0, 1, 1.2}, {419.0, 1, 0.0}, {395.0, 1, -1.2}, {495.0, 2, 1.2},
                          {494.0, 2, 0.0}, {471.0, 2, 0.0}, {470.0, 2, -1.2}};
    for (const Case& c : cases) {
        // One starting speed can't tell the three targets apart: from 1.2, targets 0 and -1.2 both
        // give 0.8, and from -1.2, targets 0 and 1.2 both give -0.8. The pair of results is
        // different for each target.
        for (double speed0 : {1.2, -1.2}) {
            SetUp();
            awake(1, c.dx, c.band);
            mech().age = 2;  // away from the band clock
            mech().speed = speed0;
            frames_at_distance(1, c.dx);
            // The step is clamped at the target, so a mech already at 1.2 with target 1.2 stays
            // there and doesn't overshoot to 1.6.
            const double want = speed0 < c.target ? std::min(speed0 + 0.4, c.target) : std::max(speed0 - 0.4, c.target);
            EXPECT_DOUBLE_EQ(mech().speed, want) << c.dx << " band " << c.band << " from " << speed0;
            EXPECT_EQ(mech().dash_state, 0) << c.dx;
        }
    }
}

TEST_F(Stage4Mech, DashesOnlyAtADistantPlayerForAtMostFortyFramesWithoutASound) {
    struct Case {
        double dx;
        int band;
        bool dashes;
    };
    // The distance needed for a dash grows with the band: 480 is enough in band 0, while 540 is
    // still too near in band 2.
    const Case cases[] = {{480, 0, true}, {470, 0, false}, {540, 2, false}, {560, 2, true}};
    for (const Case& c : cases) {
        SetUp();
        // The warm-up runs at the standing distance, so that a dash can start no earlier than the
        // single frame at the case's own distance.
        awake(1, STAND_OFF, c.band);
        mech().age = 2;  // away from the band clock
        quiet();
        frames_at_distance(1, c.dx);
        // A dash sets the counter to 40 on its first frame, so equality with 40 means it began on
        // this very frame.
        EXPECT_EQ(mech().dash_state == 40, c.dashes) << c.dx << " band " << c.band;
        EXPECT_FALSE(heard(SOUND_ENEMY_DASH)) << c.dx;
    }
    // The player keeps away: each dash runs out after 40 frames at up to 4.0,
    // and the next starts on the frame the last one ends.
    SetUp();
    awake(1);
    std::vector<int> starts;
    double fastest = 0.0;
    for (int f = 0; f < 100; ++f) {
        frames_at_distance(1, 700.0);
        if (mech().dash_state == 40) starts.push_back(f);
        fastest = std::max(fastest, mech().speed);
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[1] - starts[0], 40);
    EXPECT_NEAR(fastest, 4.0, 1e-9);
}

TEST_F(Stage4Mech, JumpsLowerThanTheOtherMechs) {
    struct Case {
        int pattern;
        double player_y;
        int marker;
        double height;
    };
    // A positive marker is written into the collision map. With -1 there is none, and the jump has
    // to come from the mech's age, started at 158. In pattern 2 the player's y picks the height:
    // 200 gives the 5.6 jump, 330 the 4.2 one.
    const Case cases[] = {{0, 300.0, 48, 5.599999904632568},
                          {2, 200.0, -1, 5.599999904632568},
                          {2, 330.0, -1, 4.199999809265137},
                          {0, 300.0, 52, 0.0}};  // kind 2 is not its marker
    for (const Case& c : cases) {
        SetUp();
        enter_stage(4);
        if (c.marker > 0) set_collision(23, MARKER_ROW, c.marker);
        place_mech(1000.0, 400.0);
        wake();
        mech().substate = c.pattern;
        mech().age = c.marker > 0 ? 1 : 158;
        player.y = c.player_y;
        double jumped_vy = 0.0;
        // The loop stops at the first airborne frame, before later frames can change the value.
        // The case with height 0 runs all 60 frames to show that no jump comes.
        for (int f = 0; f < 60 && jumped_vy == 0.0; ++f) {
            frames_at_distance(1, 400.0);
            if (mech().airborne_frames != 0) jumped_vy = mech().vy;
        }
        if (c.height > 0.0) {
            // The first airborne frame has already added gravity once, so a 5.6 jump reads about
            // -5.45.
            EXPECT_DOUBLE_EQ(jumped_vy, -c.height + GRAVITY) << c.pattern << " " << c.marker;
        } else {
            EXPECT_EQ(jumped_vy, 0.0) << c.marker;
        }
    }
}

TEST_F(Stage4Mech, TheGunArmFiresFourShotsEightFramesApartOnItsBeat) {
    for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        SetUp();
        awake(0);
        difficulty = static_cast<int16_t>(d);
        // The difficulty must be set before this line, because the scaled intervals depend on it.
        // The order falls on the scaled 200 plus the scaled 0, which on insane is 200 + 3 = 203.
        mech().age = scale_interval_by_difficulty(200) + scale_interval_by_difficulty(0) - 1;
        const int gun_age = front(FRONT_GUN).age;
        std::vector<int> shots;
        // The first shot comes at index 7 at the latest, so a fifth one, 32 frames on, would fall
        // at 39 or sooner and still be counted.
        for (int k = 0; k < 40; ++k) {
            if (spawned_this_frame(0) > 0) shots.push_back(k);
        }
        ASSERT_EQ(shots.size(), 4u) << d;
        for (int i = 1; i < 4; ++i) EXPECT_EQ(shots[i] - shots[i - 1], 8) << d;
        // Ordered in frame 0; the first shot on the arm's first age divisible by 8.
        int first = 0;
        while ((gun_age + first + 1) % 8 != 0) ++first;
        EXPECT_EQ(shots[0], first) << d;
        EXPECT_EQ(front(FRONT_GUN).fire_timer, 0) << d;
        EXPECT_EQ(back(BACK_GUN).fire_timer, 0) << d;
    }
}

// On insane scaled(n) is n * 120 / 120 below rank 5 and n * 120 / 121 from
// rank 5 (scaled(0) stays its minimum, 3): the gun arm's order at age 203 of
// 200 becomes 201 of 198.
TEST_F(Stage4Mech, TheGunArmsBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int age;  // the age the body sees
        bool ordered;
    };
    // Each rank is also tried on the other's frame. At rank 5 the second order is at 2 * 198 + 3 =
    // 399, while 403 leaves 7 and orders nothing.
    const Case cases[] = {{4, 201, false}, {4, 203, true}, {4, 403, true}, {5, 201, true},
                          {5, 203, false}, {5, 399, true}, {5, 403, false}};
    for (const Case& c : cases) {
        SetUp();
        awake(0);
        difficulty = DIFFICULTY_INSANE;
        difficulty_rank = c.rank;
        front(FRONT_GUN).fire_timer = back(BACK_GUN).fire_timer = 0;  // the burst of its waking beat put by
        mech().age = c.age - 1;
        frames_at_distance(1, STAND_OFF);
        // The order is read from the timer, not from bullets, because the first shot may wait up
        // to 7 frames for the arm's age.
        EXPECT_EQ(front(FRONT_GUN).fire_timer > 0, c.ordered) << "rank " << c.rank << " age " << c.age;
    }
}

TEST_F(Stage4Mech, TheCannonGlowsThenFiresOneLargeShotFortyFramesLater) {
    for (int d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        SetUp();
        awake(0);
        difficulty = static_cast<int16_t>(d);
        mech().age = scale_interval_by_difficulty(100) - 1;
        int glow_at = -1, shot_at = -1;
        for (int k = 0; k < 60; ++k) {
            // Two kinds are looked for in the same frame, so spawned_this_frame can't be used:
            // calling it twice would run two frames. Both indices keep the last sighting, so the
            // values 0 and 40 also rule out a later repeat.
            clear_bullets();
            frames_at_distance(1, STAND_OFF);
            if (live_bullets(19) > 0) glow_at = k;
            if (live_bullets(25) > 0) {
                shot_at = k;
                for (const EnemyBullet& b : enemy_bullet_pool) {
                    if (b.state != STATE_FREE && b.kind == 25) {
                        EXPECT_EQ(b.speed, scale_speed_by_difficulty(9.0)) << d;
                    }
                }
                // The shot sets the recoil to 12, and the same frame already takes off 0.5.
                EXPECT_EQ(front(FRONT_CANNON).recoil, 12.0 - 0.5) << d;
            }
        }
        EXPECT_EQ(glow_at, 0) << d;
        EXPECT_EQ(shot_at, 40) << d;
        EXPECT_EQ(front(FRONT_CANNON).fire_timer, 0) << d;
    }
}

TEST_F(Stage4Mech, TheCannonDropsFourSwervingHomingMissiles) {
    awake(0);
    mech().age = scale_interval_by_difficulty(220) - 1;
    std::vector<int> launched_at;
    int draws_on_first = -1;
    for (int k = 0; k < 30; ++k) {
        int before = 0;
        for (const Actor& u : launched_unit_pool) before += u.state != STATE_FREE;
        // Seeding right before the ordering frame lets its random draws be counted: the next value
        // is matched against the value that follows n draws, and the first n that fits is the
        // count.
        if (k == 0) rt::srand(mech_test::SEED);
        frames_at_distance(1, STAND_OFF);
        if (k == 0) {
            const int next = rt::rand();
            for (int n = 0; n < 10 && draws_on_first < 0; ++n) {
                if (rand_after(n) == next) draws_on_first = n;
            }
        }
        int after = 0;
        for (const Actor& u : launched_unit_pool) after += u.state != STATE_FREE;
        // Missiles stay in their pool between frames, so a launch shows as a rise in the number of
        // used slots. Thirty frames leave room to catch a fifth at index 20.
        if (after > before) launched_at.push_back(k);
    }
    const std::vector<int> expected = {0, 5, 10, 15};
    EXPECT_EQ(launched_at, expected);
    EXPECT_EQ(draws_on_first, 2);  // the swerve and its side
    for (const Actor& u : launched_unit_pool) {
        if (u.state == STATE_FREE) continue;
        EXPECT_EQ(u.type, 2);
    }
    EXPECT_EQ(front(FRONT_CANNON).fire_timer, 0);
}

TEST_F(Stage4Mech, TheMortarRaisesItsBarrelAndFiresOneShell) {
    awake(0);
    mech().age = scale_interval_by_difficulty(40) - 1;
    int shell_at = -1;
    int lowest = 64;
    for (int k = 0; k < 60; ++k) {
        if (spawned_this_frame(2) > 0) shell_at = k;
        lowest = std::min<int>(lowest, back(BACK_MORTAR).pose);
        if (k == 20) {
            EXPECT_EQ(back(BACK_MORTAR).frame, 0);  // the left copy shows facing left
            EXPECT_EQ(front(FRONT_MORTAR).frame, -1);
        }
    }
    EXPECT_EQ(shell_at, 40);
    EXPECT_EQ(lowest, 0);  // raised all the way
    frames_at_distance(60, STAND_OFF);
    EXPECT_EQ(back(BACK_MORTAR).pose, 64);  // and level again
    EXPECT_EQ(back(BACK_MORTAR).angle, 576 - 64);
}

TEST_F(Stage4Mech, FiresInTheAirAndOnlyDashingHoldsItsTriggersBack) {
    struct Case {
        bool airborne, dashing;
        bool triggers;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        SetUp();
        awake(0);
        mech().age = scale_interval_by_difficulty(100) - 1;
        if (c.airborne) {
            mech().airborne_frames = 1;
            mech().vy = -3.0;
        }
        if (c.dashing) mech().dash_state = 20;
        // The dashing case keeps the player at 600, beyond the 480 that starts a dash in band 0.
        frames_at_distance(1, c.dashing ? 600.0 : STAND_OFF);
        EXPECT_EQ(front(FRONT_CANNON).fire_timer > 0, c.triggers) << c.airborne << c.dashing;
    }
}

TEST_F(Stage4Mech, ATurnSilencesTheArmsButTheMortarCountsOnAndLosesItsShell) {
    awake(0);
    mech().age = scale_interval_by_difficulty(40) - 1;
    frames_at_distance(20, STAND_OFF);
    // More than 30 must be left, or the countdown would run out within the 30 turning frames and
    // the subtraction below would not hold.
    ASSERT_GT(front(FRONT_MORTAR).fire_timer, 30);
    front(FRONT_CANNON).fire_timer = 50;
    const int mortar_count = front(FRONT_MORTAR).fire_timer;
    int shells = 0;
    // Twenty frames have passed since the order, so these are its frames 20 to 49. The shell would
    // be due at 40, inside the turn. The turning state is written again before each frame to hold
    // it throughout.
    for (int k = 0; k < 30; ++k) {
        mech().frame = 1;
        mech().facing = mech_test::TURNING;
        shells += spawned_this_frame(2);
    }
    EXPECT_EQ(front(FRONT_CANNON).fire_timer, 0);
    EXPECT_EQ(back(BACK_CANNON).fire_timer, 0);
    EXPECT_EQ(front(FRONT_MORTAR).fire_timer, mortar_count - 30);  // it passed 30 hidden
    EXPECT_EQ(shells, 0);
}

}  // namespace
