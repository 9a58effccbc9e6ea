// The stage-6 boss's guns on the whole boss (ordered by the test as the body's
// schedule would), and its warp pods spawned by hand in view.
#include <cmath>
#include <vector>

#include "enemies/actor_spawners.h"
#include "tests/support/stage6_fixture.h"

namespace {

constexpr int LEFT_BODY_GUN = 1, LEFT_PLATE = 5, LEFT_PLATE_GUN = 7, RIGHT_PLATE_GUN = 8;
constexpr int AIMED_POD = 12, RING_POD = 13;

struct Shot {
    int16_t angle;
    double dx, speed;
    int16_t param;
    int16_t fire_timer;  // the gun's clock when it fired
};

class Stage6Guns : public stage6_test::Stage6World {
protected:
    // Runs frames until the gun's order is done, gathering the arena bullets
    // as they are spawned (the bullets do not move here).
    static std::vector<Shot> fire(int gun, int limit) {
        std::vector<Shot> shots;
        clear_bullets();
        for (int f = 0; f < limit; ++f) {
            const int16_t before = boss_part(gun).fire_timer;
            frame();
            for (EnemyBullet& b : enemy_bullet_pool) {
                const ActorPart& g = boss_part(gun);
                const bool from_gun = std::fabs(b.x - g.x) <= 34.0 && std::fabs(b.y - g.y) <= 23.0;
                if (b.state == STATE_FREE || b.kind != 7 || !from_gun) continue;
                shots.push_back({b.angle, b.x - boss_part(gun).x, b.speed, b.param, static_cast<int16_t>(before + 1)});
                b.state = STATE_FREE;
            }
            if (boss_part(gun).fire_timer == 0) break;
        }
        return shots;
    }
};

struct FanCase {
    int gun;
    int16_t order;
    int16_t param, first_shot_at;
    double mirror;
};
// Logs and CTest's names show a case by what it is, not by its bytes (whose
// padding changes from run to run).
void PrintTo(const FanCase& c, std::ostream* out) {
    *out << (c.gun == LEFT_PLATE_GUN ? "left" : "right") << " plate gun, order " << c.order;
}

TEST(Stage6FanNames, ACaseIsShownByWhatItIs) {
    EXPECT_EQ(::testing::PrintToString(FanCase{RIGHT_PLATE_GUN, 1, 1, 32, -1.0}), "right plate gun, order 1");
}

class Stage6Fans : public Stage6Guns, public ::testing::WithParamInterface<FanCase> {};

// Eight shots 8 frames apart from alternating muzzles, their angles the
// fan's offsets, their speeds falling from 6.4 by a 2.4th each.
TEST_P(Stage6Fans, APlateGunFiresItsEightShotFan) {
    const FanCase& c = GetParam();
    fighting_boss();
    frames(3);
    boss_part(c.gun).fire_timer = c.order;
    const std::vector<Shot> shots = fire(c.gun, 300);
    const int16_t angles[8] = {0, -40, 40, -80, 80, 0, 40, -40};
    const double muzzles[8] = {-33, -11, 11, 33, -33, -11, 11, 33};
    ASSERT_EQ(shots.size(), 8u);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(shots[n].angle, wrap_angle(static_cast<int>(angles[n] * c.mirror))) << n;
        EXPECT_DOUBLE_EQ(shots[n].dx, muzzles[n] * c.mirror) << n;
        EXPECT_DOUBLE_EQ(shots[n].speed, scale_speed_by_difficulty(6.4 - n / 2.4) * 2 / 3) << n;
        EXPECT_EQ(shots[n].param, c.param) << n;
        EXPECT_EQ(shots[n].fire_timer, c.first_shot_at + 8 * n) << n;
    }
    EXPECT_EQ(boss_part(c.gun).frame, 3);  // opened while firing
}

INSTANTIATE_TEST_SUITE_P(PlateGuns, Stage6Fans,
                         ::testing::Values(FanCase{LEFT_PLATE_GUN, 1, 1, 32, 1.0},
                                           FanCase{LEFT_PLATE_GUN, 101, 2, 128, 1.0},
                                           FanCase{RIGHT_PLATE_GUN, 1, 1, 32, -1.0}));

TEST_F(Stage6Guns, ABaredBodyGunSpinsUpAndFiresElevenVolleysOfThree) {
    fighting_boss();
    frames(3);
    boss_part(LEFT_PLATE).hit_points = -1;
    boss_part(LEFT_PLATE).state = STATE_DYING;
    frame();
    EXPECT_EQ(boss_part(LEFT_BODY_GUN).hit_mode, 5);  // it can be shot from now on
    while (work_b(boss_part(LEFT_BODY_GUN)) < 40) frame();
    boss().age = 150;  // no order of the schedule falls within the burst
    boss_part(LEFT_BODY_GUN).fire_timer = 1;
    const int16_t start_angle = boss_part(LEFT_BODY_GUN).angle;
    const std::vector<Shot> shots = fire(LEFT_BODY_GUN, 300);
    ASSERT_EQ(shots.size(), 33u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].fire_timer, 11 * static_cast<int>(i / 3 + 1)) << i;
        EXPECT_EQ(shots[i].param, 0) << i;
        EXPECT_DOUBLE_EQ(shots[i].speed, scale_speed_by_difficulty(4.0)) << i;
    }
    // Three arms a third of a turn apart, the left gun turning the negative way.
    EXPECT_EQ(wrap_angle(shots[1].angle - shots[0].angle), 342);
    EXPECT_EQ(wrap_angle(shots[2].angle - shots[0].angle), 683);
    // Turned by 8, 16, 24, 32 and 40, then 44 a frame, ten turns to the first volley at 11.
    EXPECT_EQ(shots[0].angle, wrap_angle(start_angle - (8 + 16 + 24 + 32 + 40 + 44 * 5) + 85));
    EXPECT_EQ(work_a(boss_part(LEFT_BODY_GUN)), 44);
    frame();
    EXPECT_EQ(work_a(boss_part(LEFT_BODY_GUN)), 0);  // it stops turning at once
}

// ---- warp pods ---------------------------------------------------------------------

class Stage6Pods : public stage6_test::Stage6World {
protected:
    void SetUp() override {
        Stage6World::SetUp();
        view_at(5560.0);
        player.x = 5880.0;
        player.y = 300.0;
    }
    static Actor& pod(int type, int16_t delay, double x = 5800.0, double y = 200.0) {
        const int16_t slot = spawn_spawned_unit(x, y, static_cast<int16_t>(type), delay, -1);
        return spawned_unit_pool[slot];
    }
};

struct FirstShot {
    int difficulty;
    int32_t aimed_age, ring_age;
};
void PrintTo(const FirstShot& c, std::ostream* out) {
    static const char* const DIFFICULTY_NAMES[] = {"easy", "normal", "hard", "insane"};
    *out << DIFFICULTY_NAMES[c.difficulty];
}

TEST(Stage6PodShotNames, ACaseIsShownByWhatItIs) {
    EXPECT_EQ(::testing::PrintToString(FirstShot{DIFFICULTY_HARD, 192, 187}), "hard");
}

class Stage6PodShots : public Stage6Pods, public ::testing::WithParamInterface<FirstShot> {};

TEST_P(Stage6PodShots, PodsFireSoonerOnHigherDifficulties) {
    difficulty = static_cast<int16_t>(GetParam().difficulty);
    Actor& aimed = pod(AIMED_POD, 0);
    Actor& ring = pod(RING_POD, 0, 5960.0);
    int32_t aimed_at = -1, ring_at = -1, ring_shots = 0;
    int aimed_shots = 0;
    clear_bullets();
    for (int f = 0; f < 600 && (aimed_at < 0 || ring_at < 0 || aimed.state != STATE_FREE); ++f) {
        frame();
        for (EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE || b.kind != 0) continue;
            if (b.x < 5880.0) {
                if (aimed_at < 0) aimed_at = aimed.age;
                ++aimed_shots;
            } else {
                if (ring_at < 0) ring_at = ring.age;
                ++ring_shots;
            }
            b.state = STATE_FREE;
        }
    }
    EXPECT_EQ(aimed_at, GetParam().aimed_age);
    EXPECT_EQ(ring_at, GetParam().ring_age);
    EXPECT_EQ(aimed_shots, 6);
    EXPECT_EQ(ring_shots, 8);            // one ring
    EXPECT_EQ(aimed.state, STATE_FREE);  // warped out
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, Stage6PodShots,
                         ::testing::Values(FirstShot{DIFFICULTY_EASY, 256, 251}, FirstShot{DIFFICULTY_NORMAL, 224, 219},
                                           FirstShot{DIFFICULTY_HARD, 192, 187},
                                           FirstShot{DIFFICULTY_INSANE, 152, 155}));

TEST_F(Stage6Pods, AWarpInEndsSixtyFramesAfterTheSpawnWhateverTheDelay) {
    Actor& early = pod(AIMED_POD, 0);
    Actor& late = pod(AIMED_POD, 50, 5840.0);
    frames(50);
    EXPECT_EQ(late.frame, -1);  // still waiting, hidden
    EXPECT_EQ(late.y, 200.0);   // and not bobbing
    int frames_warping = 50;
    while (early.substate == 0 && frames_warping < 100) {
        frame();
        ++frames_warping;
    }
    EXPECT_EQ(frames_warping, 60);
    EXPECT_EQ(late.substate, 1);   // in the same frame
    EXPECT_EQ(early.hit_mode, 0);  // shootable from the next frame
    frame();
    EXPECT_EQ(early.hit_mode, 2);
}

// The boss's death flash: present pods and ring pods warping in burst; aimed
// pods warping and pods still in their delay are spared.
TEST_F(Stage6Pods, TheFlashDestroysPresentPodsAndRingPodsWarpingIn) {
    Actor& present = pod(AIMED_POD, 0);
    frames(70);
    Actor& warping_aimed = pod(AIMED_POD, 0, 5700.0);
    Actor& warping_ring = pod(RING_POD, 0, 5900.0);
    Actor& waiting = pod(RING_POD, 50, 6000.0);
    frames(5);
    ASSERT_EQ(present.substate, 1);
    screen_flash = 12;
    frame();
    EXPECT_EQ(present.state, STATE_FREE);
    EXPECT_EQ(warping_ring.state, STATE_FREE);
    EXPECT_EQ(warping_aimed.state, STATE_ACTIVE);
    EXPECT_EQ(waiting.state, STATE_ACTIVE);
}

}  // namespace
