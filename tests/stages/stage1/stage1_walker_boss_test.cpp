// The stage-1 walker boss on a flat floor: the fight's start at trigger 1,
// its first two walk choices, how many crabs a cycle brings (on normal), the
// arm guns' bursts, beats and aim by difficulty, its death once the arms add
// up below 1 and the won state when it lands, and its legs after death by
// frame.
#include <cmath>
#include <vector>

#include "records/maths.h"
#include "tests/support/stage1_fixture.h"
#include "world/effects.h"

namespace {

using stage1_test::FLOOR_Y;

constexpr int WALKER_BOSS = 11;
constexpr int LAUNCHER = 1, LEFT_GUN = 2, LEFT_ARM = 3, RIGHT_GUN = 4, RIGHT_ARM = 5;
constexpr int CRAB = 1;
constexpr int GUN_BULLET = 6;

class WalkerBoss : public stage1_test::Stage1World {
protected:
    Actor& boss() { return map_enemy_pool[0]; }

    Actor& stand_at(double x) {
        view_at(x - 320.0);
        place(map_enemy_pool, 0, WALKER_BOSS, x, 300.0);
        frame();
        return boss();
    }

    // New launched units of a type since the last call.
    int new_crabs() {
        int n = 0;
        for (int i = 0; i < LAUNCHED_UNIT_COUNT; ++i) {
            const bool live = launched_unit_pool[i].state != STATE_FREE && launched_unit_pool[i].type == CRAB;
            if (live && !seen_[i]) ++n;
            seen_[i] = live;
        }
        return n;
    }

private:
    bool seen_[LAUNCHED_UNIT_COUNT] = {};
};

TEST_F(WalkerBoss, StandsUntilTriggerOneThenStartsTheFightAndWalksToThePlayer) {
    player.x = 1500.0;
    player.y = 300.0;
    stand_at(2000.0);
    EXPECT_EQ(boss().y + 271.0, FLOOR_Y);
    frames(40);
    EXPECT_EQ(boss().x, 2000.0);
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(boss().front_parts[LEFT_ARM].hit_points, 750);
    EXPECT_EQ(boss().front_parts[RIGHT_ARM].hit_points, 750);
    boss_triggers[1] = 1;
    frame();
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(music_request, MUSIC_BOSS);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(enemy_gauge_max[g], 750) << g;
        EXPECT_EQ(enemy_gauge_value[g], 750) << g;
    }
    // Its first walk goes to where the player stood when the fight began.
    EXPECT_EQ(boss().target_x, 1500.0);
    player.x = 2600.0;
    frames(100);
    EXPECT_LT(boss().x, 2000.0 - 80.0);
    EXPECT_GE(boss().x, 2000.0 - 102.0);  // about a pixel a frame
}

TEST_F(WalkerBoss, ChoosesItsNextWalkByTheArenaMiddleAndThePlayersDistance) {
    player.x = 9100.0;
    player.y = 300.0;
    stand_at(9000.0);
    boss_triggers[1] = 1;
    // To the player (100 px right), then 480 px on toward x 10520 while the
    // player is near, then 1280 px once the player is 320 px or more away.
    std::vector<int> patterns;
    std::vector<double> chosen_at;
    int last_choice = -1000;
    for (int f = 0; f < 1200 && patterns.size() < 2; ++f) {
        frame();
        if (boss().substate == 79) {  // chosen on the frame the countdown was set to 80
            patterns.push_back(boss().pattern);
            chosen_at.push_back(boss().x);
            EXPECT_GE(f - last_choice, 80);
            last_choice = f;
        }
    }
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0], 1);
    EXPECT_NEAR(chosen_at[0], 9100.0, 40.0);
    EXPECT_EQ(patterns[1], 3);
    EXPECT_NEAR(chosen_at[1], chosen_at[0] + 480.0, 40.0);
}

TEST_F(WalkerBoss, ThrowsCrabsTwiceACycleAndFourTimesOnceAnArmGunIsGone) {
    struct Case {
        bool gun_gone;
        int crabs;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 4}}) {
        SetUp();
        player.x = 1000.0;
        player.y = 300.0;
        stand_at(2000.0);
        if (c.gun_gone) boss().front_parts[LEFT_GUN].state = STATE_FREE;
        boss_triggers[1] = 1;
        new_crabs();
        int crabs = 0;
        const int cycle = scale_interval_by_difficulty(1000);
        for (int f = 0; f < cycle; ++f) {
            frame();
            crabs += new_crabs();
        }
        EXPECT_EQ(crabs, c.crabs) << c.gun_gone;
    }
}

TEST_F(WalkerBoss, ArmGunsFireFourShotBurstsAimedByDifficulty) {
    struct Case {
        int difficulty;
        int left_angle, right_angle;
    };
    // The player far left: on easy and normal both guns point straight down;
    // on hard and insane each turns toward the player within its arc.
    const Case cases[] = {{DIFFICULTY_EASY, 256, 256},
                          {DIFFICULTY_NORMAL, 256, 256},
                          {DIFFICULTY_HARD, 320, 256},
                          {DIFFICULTY_INSANE, 320, 256}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = static_cast<int16_t>(c.difficulty);
        player.x = 1000.0;
        player.y = 200.0;
        stand_at(2000.0);
        frames(300);  // the guns settle on their aim while it waits
        boss_triggers[1] = 1;
        const int period = scale_interval_by_difficulty(c.difficulty >= DIFFICULTY_HARD ? 200 : 320);
        std::vector<int> left, right;
        bool taken[ENEMY_BULLET_COUNT] = {};
        for (int f = 0; f < 2 * period + 80; ++f) {
            frame();
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
                const EnemyBullet& e = enemy_bullet_pool[b];
                const bool live = e.state != STATE_FREE && e.kind == GUN_BULLET;
                if (live && !taken[b]) (e.x < boss().x ? left : right).push_back(e.angle);
                taken[b] = live;
            }
        }
        ASSERT_FALSE(left.empty()) << c.difficulty;
        ASSERT_FALSE(right.empty()) << c.difficulty;
        EXPECT_EQ(left.size() % 4, 0u) << c.difficulty;
        EXPECT_EQ(right.size() % 4, 0u) << c.difficulty;
        for (int a : left) EXPECT_EQ(a, c.left_angle) << c.difficulty;
        for (int a : right) EXPECT_EQ(a, c.right_angle) << c.difficulty;
    }
}

// Each gun's burst starts on its beat: the glow on the frame the hull gives
// it fire timer 70 (age mod T(A) = T(40) left, T(140) right), the first of
// its four shots 54 frames later (timer 16), the others every fourth frame.
TEST_F(WalkerBoss, EachArmGunFiresOnItsOwnBeatToTheFrame) {
    constexpr int GLOW = 19, FIRST_SHOT_AFTER = 54;
    for (int d : {DIFFICULTY_EASY, DIFFICULTY_HARD}) {
        SetUp();
        difficulty = static_cast<int16_t>(d);
        player.x = 1000.0;
        player.y = 200.0;
        stand_at(2000.0);
        boss_triggers[1] = 1;
        const int period = scale_interval_by_difficulty(d >= DIFFICULTY_HARD ? 200 : 320);
        const int beat[2] = {scale_interval_by_difficulty(40), scale_interval_by_difficulty(140)};
        std::vector<int> glows[2], shots[2];  // the hull's age at each, by gun (0 left)
        bool taken[ENEMY_BULLET_COUNT] = {};
        for (int f = 0; f < period + beat[1] + 80; ++f) {
            frame();
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
                const EnemyBullet& e = enemy_bullet_pool[b];
                const bool live = e.state != STATE_FREE && (e.kind == GUN_BULLET || e.kind == GLOW);
                if (live && !taken[b] && e.kind == GUN_BULLET) shots[e.x < boss().x ? 0 : 1].push_back(boss().age);
                // A glow is spawned at the origin and attached to the gun whose timer was 70.
                if (live && !taken[b] && e.kind == GLOW) {
                    glows[boss().front_parts[LEFT_GUN].fire_timer == 69 ? 0 : 1].push_back(boss().age);
                }
                taken[b] = live;
            }
        }
        for (int gun = 0; gun < 2; ++gun) {
            ASSERT_FALSE(glows[gun].empty()) << d << " gun " << gun;
            ASSERT_EQ(shots[gun].size() % 4, 0u) << d << " gun " << gun;
            ASSERT_FALSE(shots[gun].empty()) << d << " gun " << gun;
            for (int age : glows[gun]) EXPECT_EQ(age % period, beat[gun]) << d << " gun " << gun;
            for (size_t i = 0; i < shots[gun].size(); ++i) {
                const int burst_start = shots[gun][i - i % 4] - FIRST_SHOT_AFTER;
                EXPECT_EQ(burst_start % period, beat[gun]) << d << " gun " << gun << " shot " << i;
                EXPECT_EQ(shots[gun][i] - shots[gun][i - i % 4], int(i % 4) * 4) << d << " gun " << gun;
            }
        }
    }
}

TEST_F(WalkerBoss, ABrokenArmExplodesThenSmokesFromTheNextFrame) {
    player.x = 1000.0;
    player.y = 300.0;
    stand_at(2000.0);
    boss_triggers[1] = 1;
    frames(5);
    // Broken on a frame whose age is a multiple of 8: that frame only
    // explodes; its smoke waits for the next multiple of 8.
    ActorPart& arm = boss().front_parts[LEFT_ARM];
    arm.age = 7;
    arm.state = STATE_DYING;
    arm.hit_points = 100;  // the boss lives on with the other arm
    auto small_smokes = [] {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE && e.kind == 23;
        return n;
    };
    frame();
    EXPECT_EQ(arm.state, 4);
    EXPECT_EQ(arm.frame, 2);
    EXPECT_EQ(small_smokes(), 0);
    frames(7);
    EXPECT_EQ(small_smokes(), 0);
    frame();
    EXPECT_EQ(small_smokes(), 1);
    EXPECT_EQ(arm.state, 4);
}

TEST_F(WalkerBoss, DiesOnceItsArmsAddUpBelowOneAndWinsTheStageWhenItLands) {
    player.x = 1000.0;
    player.y = 300.0;
    stand_at(2000.0);
    boss_triggers[1] = 1;
    frames(5);
    // A broken arm keeps the negative value of its last hit.
    boss().front_parts[LEFT_ARM].hit_points = -6;
    boss().front_parts[RIGHT_ARM].hit_points = 7;
    frames(1);
    EXPECT_EQ(boss().front_parts[LEFT_ARM].state, STATE_ACTIVE);  // not broken yet: the sum decides
    boss().front_parts[RIGHT_ARM].hit_points = 5;
    quiet();
    frame();
    EXPECT_EQ(boss().state, 4);
    EXPECT_EQ(boss().foot_height, 40.0);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(enemy_gauge_value[1], 0);
    EXPECT_TRUE(heard(SOUND_MECH_DOWN));
    const double dead_y = boss().y;
    // It burns where it stands for 80 frames, then sinks onto the floor.
    frames(80);
    EXPECT_EQ(boss().y, dead_y);
    EXPECT_EQ(boss_state, BOSS_STATE_NONE);
    int fall = 0;
    while (boss_state == BOSS_STATE_NONE && fall < 400) {
        frame();
        ++fall;
    }
    EXPECT_EQ(boss_state, BOSS_STATE_WON);
    EXPECT_EQ(boss().y + 40.0, FLOOR_Y);
    EXPECT_EQ(music_request, MUSIC_KEEP);
    EXPECT_GT(screen_shake.duration, 0);
    EXPECT_EQ(boss().state, 4);  // it stays in its slot
}

// Its legs after death: on the frame its age is 1 each outer foot puffs
// (effect 0) where it stands and each middle foot where it stands and 90 px
// along; up to age 80 the legs hold still, at 81 the front hip turns its first
// step toward 704 and the middle feet burst and go.
TEST_F(WalkerBoss, ItsFeetPuffAtAgeOneAndItsLegsHoldUntilEightyThenFold) {
    constexpr int PUFF = 0;
    constexpr int FRONT_HIP = 6;
    struct Foot {
        bool front;
        int index;
        bool middle;
    };
    const Foot feet[] = {{true, 8, false}, {true, 11, false}, {false, 5, false},
                         {false, 8, false}, {true, 14, true},  {false, 2, true}};
    player.x = 1000.0;
    player.y = 300.0;
    stand_at(2000.0);
    boss_triggers[1] = 1;
    frames(5);
    boss().front_parts[LEFT_ARM].hit_points = -1;
    boss().front_parts[RIGHT_ARM].hit_points = 0;
    frame();
    ASSERT_EQ(boss().state, 4);
    ASSERT_EQ(boss().age, 0);
    auto part = [this](const Foot& f) -> ActorPart& {
        return f.front ? boss().front_parts[f.index] : boss().back_parts[f.index];
    };
    auto puff_at = [](double x, double y) {
        for (const Effect& e : effect_pool) {
            if (e.state != STATE_FREE && e.kind == PUFF && std::fabs(e.x - x) < 1e-9 && std::fabs(e.y - y) < 1e-9) {
                return true;
            }
        }
        return false;
    };
    int16_t hip_angle = 0;
    for (int age = 1; age <= 81; ++age) {
        clear_effect_pool();
        frame();
        ASSERT_EQ(boss().age, age);
        for (const Foot& f : feet) {
            const ActorPart& p = part(f);
            if (f.middle && age == 81) {
                EXPECT_EQ(p.state, STATE_FREE) << "middle foot " << f.index;
                continue;
            }
            EXPECT_NE(p.state, STATE_FREE) << "age " << age << " foot " << f.index;
            EXPECT_EQ(puff_at(p.x, p.y), age == 1) << "age " << age << " foot " << f.index;
            if (f.middle && age == 1) {
                EXPECT_TRUE(puff_at(p.x + 90.0 * cos_table[p.angle], p.y + 90.0 * sin_table[p.angle])) << f.index;
            }
        }
        const int16_t angle = boss().front_parts[FRONT_HIP].angle;
        if (age == 2) hip_angle = angle;
        if (age > 2 && age <= 80) {
            EXPECT_EQ(angle, hip_angle) << "age " << age;
        }
        if (age == 81) {
            EXPECT_EQ(angle, turn_toward_angle(704, hip_angle, 1));
        }
    }
    EXPECT_NE(hip_angle, 704);  // so the turn shows
}

}  // namespace
