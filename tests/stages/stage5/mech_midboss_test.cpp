// The stage-5 blade mech: parked beyond the map until the flight's timeline
// reaches 0, its entry at a view edge chosen by the player's x, the hop and
// hover of pattern 1, its dashes and jumps by pattern, the turret's burst and
// the flyer launch.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/mech_fixture.h"

namespace {

constexpr int TURRET = 5, BACK_TURRET = 1, LAUNCHER = 3, BLADE_LEFT = 4, BLADE_RIGHT = 0;
constexpr double STAND_OFF = 420.0;  // inside band 0 (400 to 440)
constexpr double GRAVITY = 0.15000000596046448;
constexpr double PARKED_X = 120 * 40.0 + 240.0;

class Stage5Mech : public mech_test::MechWorld {
protected:
    // Placed at the view's right edge, then standing on the floor in
    // `pattern` with its clocks at `age`.
    Actor& grounded(int pattern, int age) {
        enter_stage(5);
        place_mech(1000.0, STAND_OFF);
        wake();
        frame();
        stage_timeline = -1;
        mech().substate = 0;
        frames_at_distance(120, STAND_OFF);  // down, and over its landing stun
        mech().substate = pattern;
        mech().age = age;
        front(TURRET).fire_timer = back(BACK_TURRET).fire_timer = 0;  // a burst of the settling frames
        clear_bullets();
        return mech();
    }
};

TEST_F(Stage5Mech, WaitsParkedBeyondTheMapAndEntersAtTheViewEdgeTheTimelineReachesZero) {
    struct Case {
        double player_x;
        double enters_at;  // from the view's left edge
    };
    // From x 800 on the player has the mech come in 80 px left of the view,
    // else 80 px right of it.
    const Case cases[] = {{800.0, -80.0}, {799.0, 720.0}};
    for (const Case& c : cases) {
        SetUp();
        enter_stage(5);
        place_mech(1000.0, 0.0);
        EXPECT_EQ(mech().x, PARKED_X);
        EXPECT_EQ(mech().age, 600);
        EXPECT_EQ(mech().substate, 1);
        player.x = c.player_x;
        for (int t : {300, 1, 999}) {
            stage_timeline = t;
            frames(5);
            EXPECT_EQ(mech().x, PARKED_X) << t;
            EXPECT_EQ(mech().y, 200.0) << t;  // frozen: it does not fall
            EXPECT_EQ(enemy_gauge_max[0], 0) << t;
        }
        stage_timeline = 0;
        const double left = -scroll_x;
        frame();
        EXPECT_NEAR(mech().x, left + c.enters_at, 4.0) << c.player_x;
        EXPECT_EQ(mech().active_margin_x, 4000) << c.player_x;
        EXPECT_EQ(mech().active_margin_y, 4000) << c.player_x;
        EXPECT_EQ(enemy_gauge_max[0], 2200) << c.player_x;
        // Later frames of timeline 0 do not place it again.
        const double x = mech().x;
        frames(3);
        EXPECT_NEAR(mech().x, x, 12.0) << c.player_x;
    }
}

TEST_F(Stage5Mech, AMechNotYetRunningAtZeroFightsFromBeyondTheMap) {
    enter_stage(5);
    place_mech(1000.0, 0.0);
    stage_timeline = -1;
    frames(10);
    EXPECT_GT(mech().x, PARKED_X - 40.0);
    EXPECT_NE(mech().y, 200.0);  // it runs: it falls
    EXPECT_EQ(enemy_gauge_max[0], 0);
}

TEST_F(Stage5Mech, EachDistanceBandEdgeFallsOnTheSideItsRuleNames) {
    struct Case {
        double dx;
        int band;
        double target;  // the speed it eases toward by 0.4
    };
    // Band b: 3.2 beyond 480 - 80b, 2.4 from 440 - 80b, 0 between 400 - 80b
    // and 440 - 80b, -2.4 at 400 - 80b and nearer.
    const Case cases[] = {{481.0, 0, 3.2},  {480.0, 0, 2.4}, {440.0, 0, 2.4}, {439.0, 0, 0.0}, {401.0, 0, 0.0},
                          {400.0, 0, -2.4}, {401.0, 1, 3.2}, {360.0, 1, 2.4}, {359.0, 1, 0.0}, {320.0, 1, -2.4},
                          {321.0, 2, 3.2},  {320.0, 2, 2.4}, {280.0, 2, 2.4}, {279.0, 2, 0.0}, {240.0, 2, -2.4}};
    for (const Case& c : cases) {
        for (double speed0 : {2.4, -2.4}) {
            SetUp();
            grounded(0, 1);
            mech().subtimer = static_cast<int16_t>(c.band);
            mech().speed = speed0;
            frames_at_distance(1, c.dx);
            const double want = speed0 < c.target ? std::min(speed0 + 0.4, c.target) : std::max(speed0 - 0.4, c.target);
            EXPECT_DOUBLE_EQ(mech().speed, want) << c.dx << " band " << c.band << " from " << speed0;
        }
    }
}

TEST_F(Stage5Mech, InPatternOneItHopsAndHoversEightyPixelsAbovePlayer) {
    grounded(1, 2);
    frames_at_distance(1, STAND_OFF);
    ASSERT_GT(mech().airborne_frames, 0);
    EXPECT_DOUBLE_EQ(mech().vy, -8.399999618530273 + GRAVITY);
    frames(400);  // up 235 px, then down at 0.8 a frame
    EXPECT_EQ(mech().target_x, 1.0);
    EXPECT_NEAR(mech().y, player.y - 80.0, 4.0);
    player.y -= 100.0;  // it follows the player up
    mech().age = 2;     // still in pattern 1
    frames(200);
    EXPECT_NEAR(mech().y, player.y - 80.0, 4.0);
    // A pattern change ends the hover: it falls back to the floor.
    mech().substate = 0;
    frames(120);
    EXPECT_EQ(mech().airborne_frames, 0);
    EXPECT_EQ(mech().target_x, 0.0);
}

TEST_F(Stage5Mech, EachPatternJumpsOrDashesOnItsOwnClock) {
    struct Case {
        int pattern, age;
        double player_above;
        bool dashes, jumps;
    };
    const Case cases[] = {
        {0, 150, 0.0, true, false},  {0, 450, 0.0, true, false},  {0, 160, 0.0, false, false},
        {2, 80, 0.0, true, false},   {2, 160, 0.0, false, false}, {2, 160, 80.0, false, true},
        {2, 80, 80.0, false, false}, {2, 240, 0.0, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        grounded(c.pattern, c.age - 1);
        player.y = mech().y - c.player_above;
        quiet();
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(mech().dash_state == 80, c.dashes) << c.pattern << " " << c.age << " " << c.player_above;
        EXPECT_EQ(heard(SOUND_WARP), c.dashes) << c.pattern << " " << c.age;
        EXPECT_EQ(mech().airborne_frames > 0, c.jumps) << c.pattern << " " << c.age << " " << c.player_above;
        if (c.jumps) {
            EXPECT_DOUBLE_EQ(mech().vy, -8.399999618530273 + GRAVITY);
        }
    }
}

TEST_F(Stage5Mech, ADashRunsToWhereThePlayerStoodAndEndsInABladeSwing) {
    grounded(0, 149);
    const double aim = mech().x - STAND_OFF;
    frames_at_distance(1, STAND_OFF);
    ASSERT_EQ(mech().dash_state, 80);
    EXPECT_EQ(mech().target_y, aim);
    int frames_dashing = 1;
    while (mech().dash_state > 1 && frames_dashing < 100) {
        player.x = aim - 300.0;  // the player has moved on: the dash keeps its aim
        frame();
        ++frames_dashing;
    }
    EXPECT_LT(std::fabs(mech().x - aim), 150.0 + 5.6);
    EXPECT_LT(frames_dashing, 80);
    EXPECT_NEAR(mech().speed, 4.8, 0.8);
    // Its last frame triggers the blade, which the visible copy keeps.
    EXPECT_EQ(front(BLADE_LEFT).fire_timer, 1);
    EXPECT_EQ(back(BLADE_RIGHT).fire_timer, 0);
}

TEST_F(Stage5Mech, TheTurretFiresFourShotsOnItsBeatUnlessTheMechDashesSwingsOrTurns) {
    struct Case {
        int difficulty;
        const char* hold;
        int shots;
    };
    const Case cases[] = {{DIFFICULTY_EASY, "", 4},           {DIFFICULTY_NORMAL, "", 4},
                          {DIFFICULTY_INSANE, "", 4},         {DIFFICULTY_NORMAL, "dashing", 0},
                          {DIFFICULTY_NORMAL, "swinging", 0}, {DIFFICULTY_NORMAL, "turning", 0}};
    for (const Case& c : cases) {
        SetUp();
        grounded(0, 0);
        difficulty = static_cast<int16_t>(c.difficulty);
        mech().age = scale_interval_by_difficulty(120) + scale_interval_by_difficulty(60) - 1;
        const std::string hold = c.hold;
        if (hold == "dashing") mech().dash_state = 40;
        if (hold == "swinging") front(BLADE_LEFT).fire_timer = 2;
        if (hold == "turning") mech().frame = 1;
        std::vector<int> shot_frames;
        for (int k = 0; k < 40; ++k) {
            const int before = live_bullets(0);
            frames_at_distance(1, k == 0 && hold == "dashing" ? 900.0 : STAND_OFF);
            if (k == 0) {
                EXPECT_EQ(front(TURRET).fire_timer > 0 || back(BACK_TURRET).fire_timer > 0, c.shots > 0) << c.hold;
            }
            if (live_bullets(0) > before) shot_frames.push_back(k);
        }
        ASSERT_EQ(static_cast<int>(shot_frames.size()), c.shots) << c.difficulty << " " << c.hold;
        for (int i = 1; i < c.shots; ++i) EXPECT_EQ(shot_frames[i] - shot_frames[i - 1], 8);
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state != STATE_FREE) {
                EXPECT_EQ(b.speed, scale_speed_by_difficulty(6.4)) << c.difficulty;
            }
        }
    }
}

// The turret's beat on normal: s(n) = n * 120 / (70 + rank / 5). Ranks 0 to
// 4 give s(120) = 205 and s(60) = 102, so bursts at ages 102 and 307; rank 5
// gives 202 and 101, so 101 and 303.
TEST_F(Stage5Mech, TheTurretsBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int age;
        bool burst;
    };
    const Case cases[] = {{4, 102, true}, {4, 307, true}, {4, 101, false}, {4, 303, false},
                          {5, 101, true}, {5, 303, true}, {5, 102, false}, {5, 307, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << " age " << c.age);
        SetUp();
        grounded(0, 0);
        difficulty_rank = c.rank;
        mech().age = c.age - 1;
        frames_at_distance(1, STAND_OFF);
        ASSERT_EQ(mech().age, c.age);
        EXPECT_EQ(front(TURRET).fire_timer > 0 || back(BACK_TURRET).fire_timer > 0, c.burst);
    }
}

TEST_F(Stage5Mech, LaunchesFlyersOnlyInPatternOne) {
    for (int pattern : {0, 1}) {
        SetUp();
        grounded(pattern, 119);
        if (pattern == 1) mech().landing_timer = 20;  // still on its feet this frame
        frames_at_distance(1, STAND_OFF);
        EXPECT_EQ(front(LAUNCHER).fire_timer == 160, pattern == 1) << pattern;
    }
}

}  // namespace
