// The stage-1 land battleship and the buildings it crushes, on a flat floor:
// its wake at trigger 0, the race to its arena with the crush reach of each
// building type, the gun schedule and sweeps of the fight, and the sinking
// that ends the mid-boss sequence.
#include <cmath>
#include <vector>

#include "records/maths.h"
#include "tests/support/stage1_fixture.h"
#include "world/effects.h"
#include "world/items.h"

namespace {

using stage1_test::FLOOR_Y;

constexpr int BATTLESHIP = 10;
constexpr double HULL_FOOT = 133.0;
constexpr int CORE = 2, LEFT_MAIN_GUN = 6, RIGHT_MAIN_GUN = 7;

class Battleship : public stage1_test::Stage1World {
protected:
    Actor& hull() { return map_enemy_pool[0]; }

    // The hull in slot 0 at world x, dormant after its first frame.
    Actor& lay_down(double x) {
        place(map_enemy_pool, 0, BATTLESHIP, x, 300.0);
        frame();
        return hull();
    }

    // Wakes it with the view's left edge at `left` (its x must lie left of the
    // view's right edge); returns the x it came in at.
    double wake_at(double left) {
        view_at(left);
        boss_triggers[0] = 1;
        frame();
        return left - 560.0;
    }

    // The rand draws made since the seed was set (reseeds as it looks).
    static int draws_made() {
        const int next = rt::rand();
        for (int k = 0; k < 4000; ++k) {
            if (rand_after(k) == next) return k;
        }
        return -1;
    }

    // Straight into the fight where it stands.
    void start_fight() {
        hull().substate = 0;
        hull().speed = 0.0;
        hull().age = 0;
    }
};

TEST_F(Battleship, LiesDormantUntilTheTriggerIsPassedAndTheViewReachesIt) {
    view_at(1000.0);
    lay_down(1500.0);
    EXPECT_EQ(hull().y + HULL_FOOT, FLOOR_Y);
    const int first = rt::rand();
    rt::srand(stage1_test::SEED);
    // No trigger: it keeps its place, its dormant frame and draws nothing.
    frames(30);
    EXPECT_EQ(hull().substate, 2);
    EXPECT_EQ(hull().frame, 2);
    EXPECT_EQ(hull().hit_mode, 0);
    EXPECT_EQ(hull().x, 1500.0);
    EXPECT_EQ(hull().front_parts[CORE].frame, 5);
    // The trigger while its spawn point lies right of the view does nothing.
    boss_triggers[0] = 1;
    view_at(800.0);
    frames(10);
    EXPECT_EQ(hull().substate, 2);
    EXPECT_EQ(map_barrier_cleared, 0);
    EXPECT_EQ(rt::rand(), first);

    // Once the view's right edge passes it, it comes in 560 px left of the view.
    view_at(900.0);
    quiet();
    frame();
    EXPECT_EQ(hull().substate, 1);
    EXPECT_EQ(hull().hit_mode, 7);
    EXPECT_EQ(map_barrier_cleared, 1);
    EXPECT_EQ(stage_event_value, 340 + 444);
    EXPECT_NEAR(hull().x, 340.0 + 8.0, 1e-9);
    EXPECT_EQ(enemy_gauge_max[0], 1800);
    EXPECT_EQ(enemy_gauge_value[0], 1800);
    EXPECT_TRUE(heard(SOUND_STAGE_48));
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(music_request, MUSIC_STAGE);
    // It races right at 8 px a frame, its front 444 px ahead.
    frames(5);
    EXPECT_NEAR(hull().x, 388.0, 1e-9);
    EXPECT_EQ(stage_event_value, 380 + 444);
}

TEST_F(Battleship, RacesToItsArenaCrushingEachBuildingItsFrontReaches) {
    struct Building {
        int type;
        double x;
        int reach;
        double foot;
    };
    const Building buildings[] = {{13, 4300.0, 110, 100.0}, {14, 4420.0, 110, 148.0}, {15, 4460.0, 0, 24.0}};
    view_at(4000.0);
    lay_down(4500.0);
    for (int i = 0; i < 3; ++i) place(map_enemy_pool, i + 1, buildings[i].type, buildings[i].x, 320.0);
    frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map_enemy_pool[i + 1].y, 320.0 - (buildings[i].foot - 42.0)) << i;
        EXPECT_EQ(map_enemy_pool[i + 1].substate, 0) << i;
    }
    wake_at(4000.0);
    std::vector<int> crushed_by(3, -1);
    int arrived_after = -1;
    for (int f = 0; f < 400 && arrived_after < 0; ++f) {
        frame();
        for (int i = 0; i < 3; ++i) {
            const Actor& b = map_enemy_pool[i + 1];
            if (crushed_by[i] < 0 && (b.substate == 1 || b.state == STATE_FREE)) crushed_by[i] = stage_event_value;
        }
        if (hull().substate == 0) arrived_after = f;
    }
    // Each collapsed on the first frame on which the front (8 px further
    // each frame) came within its reach.
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(crushed_by[i], 0) << i;
        EXPECT_GE(crushed_by[i] + buildings[i].reach, buildings[i].x) << i;
        EXPECT_LT(crushed_by[i] - 8 + buildings[i].reach, buildings[i].x) << i;
    }
    // It came in at 3440 and stood at 3448 + 8 k on frame k: within 20 px of
    // x 5120 from k = 207, still moving 8 px on that frame.
    EXPECT_EQ(arrived_after, 207);
    EXPECT_NEAR(hull().x, 5112.0, 1e-9);
}

TEST_F(Battleship, ACrushedBuildingFliesOffTiltingUntilItFallsOrLeavesTheView) {
    struct Case {
        int type;
        int reach;
        double vx;
        int frames_flying;  // frames until freed, the collapse frame counted
    };
    // Types 13 and 14 fly 8 px a frame and pass the view's right edge + 80
    // (x 1320) on their 41st frame; type 15 tilts past 192 on its 89th.
    const Case cases[] = {{13, 110, 8.0, 41}, {14, 110, 8.0, 41}, {15, 0, 2.0, 89}};
    for (const Case& c : cases) {
        SetUp();
        view_at(600.0);
        Actor& b = place(map_enemy_pool, 1, c.type, 1000.0, 320.0);
        stage_event_value = 1000 - c.reach - 1;
        frame();
        EXPECT_EQ(b.substate, 0) << c.type;
        stage_event_value = 1000 - c.reach;
        const int first = rt::rand();
        rt::srand(stage1_test::SEED);
        frame();
        EXPECT_EQ(b.substate, 1) << c.type;
        EXPECT_EQ(b.frame, 1) << c.type;
        EXPECT_EQ(b.angle, 18) << c.type;
        EXPECT_EQ(b.x, 1000.0 + c.vx) << c.type;
        EXPECT_NE(rt::rand(), first) << c.type;  // the rubble drew its numbers
        // The rubble's speeds are whole: (r mod 48) / 6 divides integers.
        int rubble = 0;
        for (const Effect& e : effect_pool) {
            if (e.state == STATE_FREE || e.kind < 13 || e.kind > 15) continue;
            ++rubble;
            EXPECT_EQ(e.speed, static_cast<double>(static_cast<int>(e.speed))) << c.type << " " << e.speed;
        }
        EXPECT_GT(rubble, 0) << c.type;
        int flying = 1;
        while (b.state != STATE_FREE && flying < 200) {
            frame();
            ++flying;
        }
        EXPECT_EQ(flying, c.frames_flying) << c.type;
    }
}

TEST_F(Battleship, TurretsFireOnTheScheduleOfTheirDifficulty) {
    struct Case {
        int difficulty;
        std::vector<int> turret_8, turret_9, turret_10;  // n of the T(n) they fire at, below T(300)
    };
    const Case cases[] = {{DIFFICULTY_NORMAL, {60, 240}, {180}, {120}}, {DIFFICULTY_HARD, {50, 250}, {100}, {150}}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = static_cast<int16_t>(c.difficulty);
        view_at(1000.0);
        lay_down(1500.0);
        wake_at(1000.0);
        start_fight();
        player.x = hull().x;  // it stays where it is
        std::vector<int> fired[3];
        const int until = scale_interval_by_difficulty(300);
        std::vector<int> rocket_angles;
        for (int f = 0; f < until + 5; ++f) {
            bool taken[ENEMY_BULLET_COUNT];
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) taken[b] = enemy_bullet_pool[b].state != STATE_FREE;
            frame();
            if (hull().age >= until) continue;
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
                const EnemyBullet& rocket = enemy_bullet_pool[b];
                if (taken[b] || rocket.state == STATE_FREE || rocket.kind != 22) continue;
                rocket_angles.push_back(rocket.angle);
                // The middle rocket leaves from straight above its turret.
                for (int t = 0; t < 3; ++t) {
                    if (rocket.angle == 768 && std::fabs(rocket.x - hull().front_parts[8 + t].x) < 1.0) {
                        fired[t].push_back(hull().age);
                    }
                }
            }
        }
        const std::vector<int>* want[] = {&c.turret_8, &c.turret_9, &c.turret_10};
        for (int t = 0; t < 3; ++t) {
            std::vector<int> ages;
            for (int n : *want[t]) ages.push_back(scale_interval_by_difficulty(static_cast<int16_t>(n)));
            EXPECT_EQ(fired[t], ages) << c.difficulty << " turret " << 8 + t;
        }
        // Each shot is three rockets in a fan.
        ASSERT_EQ(rocket_angles.size(), 12u);
        for (size_t r = 0; r < rocket_angles.size(); ++r) EXPECT_EQ(rocket_angles[r], 736 + 32 * int(r % 3));
    }
}

// On normal T(n) is n * 120 / 70 below rank 5 and n * 120 / 71 from rank 5:
// turret 8's first rocket, at T(60), comes at age 102, or 101.
TEST_F(Battleship, TheFirstTurretBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int first_rocket_age;
    };
    for (const Case& c : {Case{4, 102}, Case{5, 101}}) {
        SetUp();
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = c.rank;
        view_at(1000.0);
        lay_down(1500.0);
        wake_at(1000.0);
        start_fight();
        player.x = hull().x;  // it stays where it is
        int first = -1;
        for (int f = 0; f < 200 && first < 0; ++f) {
            bool taken[ENEMY_BULLET_COUNT];
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) taken[b] = enemy_bullet_pool[b].state != STATE_FREE;
            frame();
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
                const EnemyBullet& rocket = enemy_bullet_pool[b];
                if (taken[b] || rocket.state == STATE_FREE || rocket.kind != 22 || rocket.angle != 768) continue;
                if (std::fabs(rocket.x - hull().front_parts[8].x) < 1.0) first = hull().age;
            }
        }
        EXPECT_EQ(first, c.first_rocket_age) << "rank " << c.rank;
    }
}

// The schedule counts from the frame it arrives in its arena, not from its
// wake: the first rocket of turret 8 comes T(60) frames after the arrival.
TEST_F(Battleship, TheScheduleIsTimedFromItsRealArrival) {
    difficulty = DIFFICULTY_NORMAL;
    view_at(4000.0);
    lay_down(4500.0);
    wake_at(4000.0);
    int frame_count = 0, arrived_on = -1, first_rocket_on = -1;
    while (frame_count < 1500 && first_rocket_on < 0) {
        bool taken[ENEMY_BULLET_COUNT];
        for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) taken[b] = enemy_bullet_pool[b].state != STATE_FREE;
        frame();
        ++frame_count;
        if (arrived_on < 0 && hull().substate == 0) {
            arrived_on = frame_count;
            player.x = hull().x;  // it stays where it stopped
        }
        for (int b = 0; b < ENEMY_BULLET_COUNT && arrived_on >= 0; ++b) {
            const EnemyBullet& rocket = enemy_bullet_pool[b];
            if (taken[b] || rocket.state == STATE_FREE || rocket.kind != 22 || rocket.angle != 768) continue;
            if (std::fabs(rocket.x - hull().front_parts[8].x) < 1.0) first_rocket_on = frame_count;
        }
    }
    ASSERT_GT(arrived_on, 0);
    ASSERT_GT(first_rocket_on, 0);
    EXPECT_EQ(first_rocket_on - arrived_on, scale_interval_by_difficulty(60));
    EXPECT_EQ(hull().age, scale_interval_by_difficulty(60));
}

TEST_F(Battleship, MainGunsSweepDownAndTheScheduleRestartsWhenTheSweepEnds) {
    struct Case {
        int difficulty;
        int deepest;  // the left gun's turning point (rest 512)
        bool fires_coming_back;
    };
    const Case cases[] = {{DIFFICULTY_EASY, 320, false}, {DIFFICULTY_INSANE, 256, true}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = static_cast<int16_t>(c.difficulty);
        view_at(1000.0);
        lay_down(1500.0);
        wake_at(1000.0);
        start_fight();
        player.x = 200.0;  // far left: it would roll, but not while the gun sweeps
        const int sweep_at = scale_interval_by_difficulty(300);
        ActorPart& gun = hull().front_parts[LEFT_MAIN_GUN];
        while (gun.fire_timer == 0 && hull().age < sweep_at + 2) frame();
        ASSERT_GT(gun.fire_timer, 0) << c.difficulty;
        EXPECT_EQ(hull().age, sweep_at);
        EXPECT_GT(hull().front_parts[RIGHT_MAIN_GUN].fire_timer, 0);
        int deepest = gun.angle;
        bool coming_back = false, fired_back = false;
        int frames_swept = 0;
        while (gun.fire_timer != 1 && frames_swept < 2000) {
            const int before = live_bullets(0);
            const int angle_before = gun.angle;
            frame();
            ++frames_swept;
            if (std::abs(gun.angle - 512) > std::abs(deepest - 512)) deepest = gun.angle;
            if (gun.angle > angle_before) coming_back = true;
            if (coming_back && live_bullets(0) > before) fired_back = true;
        }
        EXPECT_EQ(hull().speed, 0.0) << c.difficulty;  // it halts while the left gun sweeps
        EXPECT_EQ(deepest, c.deepest) << c.difficulty;
        EXPECT_EQ(fired_back, c.fires_coming_back) << c.difficulty;
        // The hull sees the gun's 1 on the next frame and starts its schedule
        // again; the gun then rests.
        EXPECT_GT(hull().age, sweep_at);
        frame();
        EXPECT_EQ(hull().age, 0);
        EXPECT_EQ(gun.fire_timer, 0);
        EXPECT_EQ(gun.angle, 512);
    }
}

TEST_F(Battleship, ADestroyedTurretExplodesThenSmokesFromTheNextFrame) {
    view_at(1000.0);
    lay_down(1500.0);
    wake_at(1000.0);
    start_fight();
    player.x = hull().x;
    frames(3);
    // Destroyed on a frame whose age is a multiple of 8: that frame only
    // explodes; the wreck's smoke waits for the next multiple of 8.
    ActorPart& turret = hull().front_parts[8];
    turret.age = 7;
    turret.state = STATE_DYING;
    rt::srand(stage1_test::SEED);
    frame();
    EXPECT_EQ(turret.state, 4);
    EXPECT_EQ(turret.frame, 1);
    const int destroyed_draws = draws_made();
    rt::srand(stage1_test::SEED);
    explode_medium(turret.x, turret.y, 1, 0);
    EXPECT_EQ(destroyed_draws, draws_made());
    rt::srand(stage1_test::SEED);
    frames(7);
    EXPECT_EQ(draws_made(), 0);
    rt::srand(stage1_test::SEED);
    frame();
    EXPECT_GT(draws_made(), 0);
    EXPECT_EQ(turret.state, 4);
}

TEST_F(Battleship, SinksWithItsCoreAndEndsTheMidBossSequence) {
    view_at(1000.0);
    lay_down(1500.0);
    wake_at(1000.0);
    start_fight();
    frames(3);
    hull().front_parts[CORE].hit_points = 0;
    frame();
    EXPECT_EQ(hull().state, 4);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(enemy_gauge_max[0], 1800);
    // The core and the intact turrets went with it.
    EXPECT_EQ(hull().front_parts[CORE].state, STATE_FREE);
    for (int t = 8; t <= 10; ++t) EXPECT_EQ(hull().front_parts[t].state, STATE_FREE) << t;
    frames(63);
    EXPECT_EQ(midboss_done, 0);
    EXPECT_EQ(hull().frame, 0);
    quiet();
    frame();
    EXPECT_EQ(midboss_done, 1);
    EXPECT_EQ(hull().frame, 1);
    EXPECT_EQ(screen_flash, 255);
    EXPECT_EQ(enemy_gauge_max[0], 0);
    EXPECT_TRUE(heard(SOUND_BOSS_DEATH));
    bool banner = false;
    for (const InfoBanner& b : info_banner_pool) banner = banner || (b.state != STATE_FREE && b.type == 15);
    EXPECT_TRUE(banner);
    // The wreck stays in its slot.
    frames(400);
    EXPECT_EQ(hull().state, 4);
    EXPECT_EQ(hull().frame, 1);
}

}  // namespace
