// The stage-3 spider walker in its shaft: its gauge from the first frame its
// box is on screen, its beams by difficulty (it halts while they burn), its
// removal when the boss fight starts, which clears the gauge, and its fall
// out of the shaft once destroyed.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/stage3_fixture.h"

namespace {

constexpr int SPIDER = 13;
constexpr int SLOT = 2;
constexpr int LEFT_EMITTER = 2, RIGHT_EMITTER = 5;
constexpr int KIND_LASER = 9, KIND_WALL_BOUNCER = 21;

class Spider : public stage3_test::Stage3World {
protected:
    Actor& spider() { return map_enemy_pool[SLOT]; }
    Actor& cling(bool in_view) {
        view_at(320.0, in_view ? 800.0 : 0.0);
        player.x = 640.0;
        player.y = in_view ? 1180.0 : 300.0;
        place(map_enemy_pool, SLOT, SPIDER, 660.0, 1000.0);
        frame();
        return spider();
    }
};

TEST_F(Spider, ShowsItsGaugeFromTheFirstFrameItsBoxIsOnScreen) {
    cling(false);
    EXPECT_EQ(spider().x, 640.0);
    EXPECT_EQ(spider().back_part_count, 12);
    EXPECT_EQ(spider().front_part_count, 7);
    frames(30);
    EXPECT_EQ(enemy_gauge_max[0], 0);
    EXPECT_EQ(spider().active_margin_y, 120);
    view_at(320.0, 800.0);
    frame();
    EXPECT_EQ(spider().active_margin_y, 2400);
    EXPECT_EQ(enemy_gauge_max[0], 1600);
    EXPECT_EQ(enemy_gauge_value[0], 1600);
    spider().hit_points = 1200;
    frame();
    EXPECT_EQ(enemy_gauge_value[0], 1200);
    EXPECT_EQ(enemy_gauge_max[0], 1600);
}

TEST_F(Spider, FiresBothBeamsOnItsDifficultysBeatAndHaltsWhileTheyBurn) {
    struct Case {
        int16_t difficulty;
        int first_beam_age;  // 120 scaled
    };
    for (const Case& c : {Case{DIFFICULTY_EASY, 320}, Case{DIFFICULTY_NORMAL, 205}, Case{DIFFICULTY_HARD, 151},
                          Case{DIFFICULTY_INSANE, 120}}) {
        SCOPED_TRACE(c.difficulty);
        SetUp();
        difficulty = c.difficulty;
        cling(true);
        int beam_age = -1;
        for (int f = 0; f < 400 && beam_age < 0; ++f) {
            frame();
            take_bullets(-1);
            if (spider().front_parts[LEFT_EMITTER].fire_timer == 139) beam_age = spider().age;
        }
        EXPECT_EQ(beam_age, c.first_beam_age);
        EXPECT_EQ(spider().front_parts[RIGHT_EMITTER].fire_timer, 139);
        int lasers = 0;
        for (int f = 1; f < 140; ++f) {
            frame();
            lasers += take_bullets(KIND_LASER);
            if (f > 12) {
                ASSERT_EQ(spider().vy, 0.0) << f;  // eased to a stop by 0.2 a frame
            }
        }
        EXPECT_EQ(lasers, 2 * 70);
        EXPECT_EQ(spider().front_parts[LEFT_EMITTER].fire_timer, 0);
    }
}

TEST_F(Spider, ThrowsWallBouncersOnlyInPatternsOneAndTwo) {
    cling(true);
    // Pattern 1 from its first frame (age 0), 2 from age 160, 0 from 320.
    int in_patterns_one_two = 0, in_pattern_zero = 0;
    for (int f = 0; f < 480; ++f) {
        frame();
        const int n = take_bullets(KIND_WALL_BOUNCER);
        (spider().substate == 0 ? in_pattern_zero : in_patterns_one_two) += n;
    }
    EXPECT_EQ(in_pattern_zero, 0);
    EXPECT_GE(in_patterns_one_two, 3);
}

TEST_F(Spider, TheBossFightRemovesItAndClearsTheGauge) {
    cling(true);
    frames(10);
    ASSERT_EQ(enemy_gauge_max[0], 1600);
    boss_fight = 1;
    frame();
    EXPECT_EQ(spider().state, STATE_FREE);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(spider().back_parts[i].state, STATE_FREE) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(spider().front_parts[i].state, STATE_FREE) << i;
    EXPECT_EQ(enemy_gauge_max[0], 0);
    EXPECT_EQ(enemy_gauge_value[0], 0);
}

TEST_F(Spider, FallsOutOfTheShaftOnceDestroyedAndIsGoneBelowY1400) {
    cling(true);
    frames(10);
    spider().hit_points = -1;
    spider().state = STATE_DYING;  // as the hit pass leaves it
    frame();
    EXPECT_EQ(spider().state, 4);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(enemy_gauge_max[0], 1600);
    const double y = spider().y;
    int f = 0;
    while (spider().state != STATE_FREE && f < 400) {
        frame();
        ++f;
    }
    EXPECT_EQ(spider().state, STATE_FREE);
    EXPECT_GT(spider().y, 1400.0);
    EXPECT_LT(spider().y - y, 400.0 + 10.0);
    EXPECT_EQ(enemy_gauge_max[0], 0);
    // Falling from rest (y += vy, then vy += 0.075 in single precision): freed
    // on the first frame its y is past 1400.
    double fall_y = y, vy = 0.07500000298023224;  // the dying frame's step from rest
    int want = 0;
    while (!(fall_y > 1400.0)) {
        fall_y += vy;
        vy += 0.07500000298023224;
        ++want;
    }
    EXPECT_EQ(f, want);
    EXPECT_NEAR(f, std::sqrt(2.0 * (1400.0 - y) / 0.075), 3.0);
}

// The spider clinging mid-beat, in view, with no beam running and its age
// away from the pattern change and the beam beat. On insane at rank 0 the
// intervals are the figures themselves (40, 20, 350, 120).
class SpiderClimbing : public Spider {
protected:
    void SetUp() override {
        Spider::SetUp();
        difficulty = DIFFICULTY_INSANE;
        cling(true);
        frame();
        take_bullets(-1);
    }
    // One frame whose body sees `age`, from height y at climbing speed vy.
    void frame_at(int age, double y, double vy) {
        spider().age = static_cast<int16_t>(age - 1);
        spider().y = y;
        spider().vy = vy;
        frame();
    }
};

TEST_F(SpiderClimbing, ItKeepsBetweenT170AndT190BelowOrAboveThePlayerInFourSpeedBands) {
    struct Case {
        int16_t pattern;
        double d;       // |player y - y|
        double target;  // the speed it eases toward
    };
    const Case cases[] = {
        {0, 211.0, 2.4}, {0, 210.0, 1.6}, {0, 190.0, 1.6}, {0, 189.0, 0.0}, {0, 171.0, 0.0},  {0, 170.0, -1.6},
        {0, 20.0, -1.6}, {1, 291.0, 2.4}, {1, 290.0, 1.6}, {1, 269.0, 0.0}, {1, 250.0, -1.6}, {2, 371.0, 2.4},
        {2, 370.0, 1.6}, {2, 350.0, 1.6}, {2, 349.0, 0.0}, {2, 331.0, 0.0}, {2, 330.0, -1.6},
    };
    for (const Case& c : cases) {
        for (double player_side : {+1.0, -1.0}) {
            for (double vy0 : {1.6, -1.6}) {
                SetUp();
                spider().substate = c.pattern;
                player.y = 1000.0 + player_side * c.d;
                frame_at(100, 1000.0, vy0);
                // At most 0.2 a frame toward the band's speed, and it moves by the new speed.
                const double want = vy0 < c.target ? std::min(vy0 + 0.2, c.target) : std::max(vy0 - 0.2, c.target);
                EXPECT_DOUBLE_EQ(spider().vy, want)
                    << c.pattern << " d " << c.d << " side " << player_side << " from " << vy0;
                EXPECT_DOUBLE_EQ(spider().y, 1000.0 + spider().vy) << c.pattern << " d " << c.d;
            }
        }
    }
}

TEST_F(SpiderClimbing, ItTurnsBackFor32FramesOnceItCrossesY880GoingUpOrY1200GoingDown) {
    struct Case {
        double y, vy;
        int turn_back_after;  // the counter after the frame
        double vy_after;
    };
    player.x = 640.0;
    const Case cases[] = {
        {879.0, -1.0, -31, -0.8},  // above the beat going up: it climbs down at 1.2
        {879.0, +1.0, 0, 1.2},     // going down already: the player's band decides
        {1201.0, +1.0, 31, 0.8},   // below the beat going down: it climbs up at 1.2
        {1201.0, -1.0, 0, -1.2},
    };
    for (const Case& c : cases) {
        SetUp();
        player.y = c.y + (c.vy < 0.0 ? 300.0 : -100.0);  // a band that does not ease toward the counter
        spider().turn_back_frames = 0;
        frame_at(100, c.y, c.vy);
        EXPECT_EQ(spider().turn_back_frames, c.turn_back_after) << c.y << " " << c.vy;
        if (c.turn_back_after != 0) {
            EXPECT_DOUBLE_EQ(spider().vy, c.vy_after) << c.y << " " << c.vy;
            EXPECT_EQ(spider().knockback_speed, 0.0);
        }
    }
    // On the lines themselves no turn-back starts.
    for (const Case& c : {Case{880.0, -1.0, 0, 0.0}, Case{1200.0, +1.0, 0, 0.0}}) {
        SetUp();
        frame_at(100, c.y, c.vy);
        EXPECT_EQ(spider().turn_back_frames, 0) << c.y;
    }
    // A counter counts back to 0 a frame at a time, easing toward 1.2 down;
    // from the frame after it reached 0 the player's band decides (here 2.4).
    SetUp();
    player.y = 1000.0 + 400.0;
    spider().turn_back_frames = -3;
    frame_at(100, 1000.0, 0.0);
    EXPECT_EQ(spider().turn_back_frames, -2);
    EXPECT_DOUBLE_EQ(spider().vy, 0.2);
    frames(2);
    EXPECT_EQ(spider().turn_back_frames, 0);
    EXPECT_DOUBLE_EQ(spider().vy, 0.6);
    frames(3);
    EXPECT_DOUBLE_EQ(spider().vy, 1.2);
    frame();
    EXPECT_DOUBLE_EQ(spider().vy, 1.4);  // past the counter's 1.2, toward 2.4
}

TEST_F(SpiderClimbing, ThePatternStepsEvery160FramesOfAge) {
    struct Case {
        int age;
        int16_t before, after;
    };
    const Case cases[] = {{159, 0, 0}, {160, 0, 1}, {161, 1, 1}, {320, 1, 2}, {480, 2, 0}, {640, 0, 1}};
    for (const Case& c : cases) {
        SetUp();
        spider().substate = c.before;
        player.y = 1180.0;
        frame_at(c.age, 1000.0, 0.0);
        EXPECT_EQ(spider().substate, c.after) << c.age;
    }
}

TEST_F(SpiderClimbing, AVolleyLeavesAt20Of40DownToTheSideItsTurnNamesAndFlipsIt) {
    struct Case {
        int16_t pattern, side;
        int age;
        double dx;
        int16_t angle;  // -1: no bullet
    };
    const Case cases[] = {
        {1, 1, 20, +43.0, 64}, {1, 0, 20, -43.0, 448}, {2, 1, 60, +43.0, 128}, {2, 0, 60, -43.0, 384},
        {1, 1, 19, 0.0, -1},   {1, 1, 21, 0.0, -1},    {0, 1, 20, 0.0, -1},  // pattern 0 throws none
    };
    for (const Case& c : cases) {
        SetUp();
        spider().substate = c.pattern;
        spider().subtimer = c.side;
        player.y = 1180.0;
        frame_at(c.age, 1000.0, 0.0);
        int n = 0;
        for (EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE || b.kind != KIND_WALL_BOUNCER) continue;
            ++n;
            EXPECT_EQ(b.angle, c.angle) << c.pattern << " " << c.side << " " << c.age;
            EXPECT_DOUBLE_EQ(b.x, spider().x + c.dx) << c.pattern << " " << c.side;
            EXPECT_DOUBLE_EQ(b.y, 1000.0 + 32.0) << c.pattern << " " << c.side;
        }
        EXPECT_EQ(n, c.angle < 0 ? 0 : 1) << c.pattern << " " << c.side << " " << c.age;
        EXPECT_EQ(spider().subtimer, c.angle < 0 ? c.side : 1 - c.side) << c.pattern << " " << c.side << " " << c.age;
    }
}

// On insane s(n) is n * 120 / 120 below rank 5 and n * 120 / 121 from rank
// 5: the beam's beat 120 of 350 becomes 119 of 347.
TEST_F(SpiderClimbing, ItsBeamBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int age;
        bool ordered;
    };
    const Case cases[] = {{4, 119, false}, {4, 120, true}, {4, 466, false}, {4, 470, true},
                          {5, 119, true},  {5, 120, false}, {5, 466, true}, {5, 470, false}};
    for (const Case& c : cases) {
        SetUp();
        difficulty_rank = c.rank;
        player.y = 1180.0;
        frame_at(c.age, 1000.0, 0.0);
        const int16_t want = c.ordered ? 139 : 0;
        EXPECT_EQ(spider().front_parts[LEFT_EMITTER].fire_timer, want) << "rank " << c.rank << " age " << c.age;
        EXPECT_EQ(spider().front_parts[RIGHT_EMITTER].fire_timer, want) << "rank " << c.rank << " age " << c.age;
    }
}

TEST_F(SpiderClimbing, ABeamIsOrderedAt120Of350AndItsLaserRunsFromThe71stFrameTo140th) {
    for (int age : {119, 121, 470}) {
        SetUp();
        player.y = 1180.0;
        frame_at(age, 1000.0, 0.0);
        const bool ordered = age % 350 == 120;
        EXPECT_EQ(spider().front_parts[LEFT_EMITTER].fire_timer, ordered ? 139 : 0) << age;
        EXPECT_EQ(spider().front_parts[RIGHT_EMITTER].fire_timer, ordered ? 139 : 0) << age;
    }
    SetUp();
    player.y = 1180.0;
    frame_at(120, 1000.0, 0.0);
    ASSERT_EQ(spider().front_parts[LEFT_EMITTER].fire_timer, 139);
    take_bullets(-1);
    int first = -1, last = -1;
    for (int k = 2; k <= 145; ++k) {
        quiet();
        frame();
        const int lasers = take_bullets(KIND_LASER);
        if (lasers > 0) {
            EXPECT_EQ(lasers, 2) << k;  // one from each emitter
            if (first < 0) {
                first = k;
                EXPECT_TRUE(heard(SOUND_ENEMY_SHOT_6));
            }
            last = k;
        }
    }
    EXPECT_EQ(first, 71);
    EXPECT_EQ(last, 140);
}

TEST_F(Spider, TheFallingWreckSmokesEveryEighthFrameOfItsAge) {
    cling(true);
    frames(10);
    for (Effect& e : effect_pool) e.state = STATE_FREE;
    spider().hit_points = -1;
    spider().state = STATE_DYING;
    std::vector<int> smoke_ages;
    bool seen[EFFECT_COUNT] = {};
    for (int f = 0; f < 40 && spider().state != STATE_FREE; ++f) {
        frame();
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            const Effect& e = effect_pool[i];
            const bool smoke = e.state != STATE_FREE && e.kind == 23;
            if (smoke && !seen[i]) smoke_ages.push_back(spider().age);
            seen[i] = smoke;
        }
    }
    // The dying frame is age 0; then a puff of small rising smoke on each age divisible by 8.
    EXPECT_EQ(smoke_ages, (std::vector<int>{0, 8, 16, 24, 32}));
}

}  // namespace
