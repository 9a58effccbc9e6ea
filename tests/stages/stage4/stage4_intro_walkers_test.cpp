// The stage-4 intro firefight on a deep flat floor: the ally walkers' bursts
// and walk-off by slot, their turn to the right, their freeze out of view; the
// intro walkers' shots and gun troopers by slot, their hit window, their death
// and the draws it makes; every walker leaving once play begins.
#include <cmath>
#include <vector>

#include "stages/stage4/intro_walkers.h"
#include "tests/support/stage4_fixture.h"
#include "world/hit_detection.h"

namespace {

using stage4_test::FLOOR_Y;

constexpr int ALLY_WALKER = 10, INTRO_WALKER = 11, GUN_TROOPER = 1;
constexpr int ALLY_ARM = 2, INTRO_GUN = 1;
constexpr double FIRED_RECOIL = 2.5;  // 3 at the shot, less the driver's decay after the part

struct Drop {
    int slot, type;
    double x, y;
};
constexpr Drop ALLIES[] = {{3, ALLY_WALKER, 480, 1240}, {4, ALLY_WALKER, 600, 1360}, {5, ALLY_WALKER, 600, 1480}};
constexpr Drop INTRO[] = {{0, INTRO_WALKER, 72, 1480}, {1, INTRO_WALKER, 150, 1480}, {2, INTRO_WALKER, 240, 1480}};

class IntroWalkers : public stage4_test::Stage4World {
protected:
    // Put in their slots as the intro script does on play frame 0: each first
    // runs on play frame 1.
    template <int N>
    void drop(const Drop (&walkers)[N]) {
        for (const Drop& d : walkers) place(spawned_unit_pool, d.slot, d.type, d.x, d.y);
        play_frame = 1;
    }

    // Play frames at which a gun of each slot fired, while the frames run to `until`.
    std::vector<std::vector<int>> shots_until(int until, int gun) {
        std::vector<std::vector<int>> fired(SPAWNED_UNIT_COUNT);
        while (play_frame <= until) {
            const int f = play_frame;
            frame();
            for (int s = 0; s < SPAWNED_UNIT_COUNT; ++s) {
                const Actor& a = spawned_unit_pool[s];
                if (a.state != STATE_FREE && a.front_parts[gun].recoil == FIRED_RECOIL) fired[s].push_back(f);
            }
        }
        return fired;
    }
};

TEST_F(IntroWalkers, AllyWalkersFireOneBurstByTheirSlotsParityIntoThePlayerShotPool) {
    drop(ALLIES);
    frame();
    for (const Drop& d : ALLIES) EXPECT_EQ(spawned_unit_pool[d.slot].y + 31.0, FLOOR_Y) << d.slot;
    const auto fired = shots_until(158, ALLY_ARM);
    // Slot 4 (even) orders at age 92, play frame 91; slots 3 and 5 at age 104,
    // play frame 103; the three shots come 22, 26 and 30 frames later.
    const std::vector<int> even = {113, 117, 121}, odd = {125, 129, 133};
    EXPECT_EQ(fired[4], even);
    EXPECT_EQ(fired[3], odd);
    EXPECT_EQ(fired[5], odd);
    EXPECT_EQ(live_ally_shots(), 9);
    // Standing still, they neither walked nor bobbed; each shot drew one
    // number for its casing.
    for (const Drop& d : ALLIES) {
        EXPECT_EQ(spawned_unit_pool[d.slot].x, d.x) << d.slot;
        EXPECT_EQ(spawned_unit_pool[d.slot].draw_offset_y, 0) << d.slot;
    }
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(9));
}

TEST_F(IntroWalkers, AllyWalkersWalkOffToTheRightAtPlayFrames160To176) {
    drop(ALLIES);
    int started[SPAWNED_UNIT_COUNT] = {};
    int facing_right[SPAWNED_UNIT_COUNT] = {};
    while (play_frame <= 200) {
        const int f = play_frame;
        frame();
        for (const Drop& d : ALLIES) {
            const Actor& a = spawned_unit_pool[d.slot];
            if (!started[d.slot] && a.dash_state > 0) started[d.slot] = f;
            if (!facing_right[d.slot] && a.facing == 2) facing_right[d.slot] = f;
        }
    }
    EXPECT_EQ(started[5], 160);
    EXPECT_EQ(started[3], 168);
    EXPECT_EQ(started[4], 176);
    const Actor& first = spawned_unit_pool[5];
    EXPECT_EQ(first.dash_state, 1000 - (200 - 160 + 1));
    EXPECT_EQ(first.frame, 3);
    for (const Drop& d : ALLIES) {
        // Frames 0 to 3 one every fourth frame of age, facing right once at
        // 3: each starts at an age one past a multiple of 4 (age = play frame
        // + 1), so frame 3 comes 7 frames in and facing right on the 8th.
        EXPECT_EQ(facing_right[d.slot], started[d.slot] + 8) << d.slot;
    }
    // Gathering speed by 0.1 a frame toward 4.8, crouched on its landing timer.
    EXPECT_NEAR(first.speed, 4.1, 1e-9);
    EXPECT_GT(first.x, 600.0);
    EXPECT_EQ(first.landing_timer, 8);
}

TEST_F(IntroWalkers, TheTurnStepsAFrameEveryFourthFrameAndRaisesDustOnce) {
    Actor& a = place(spawned_unit_pool, 0, ALLY_WALKER, 320.0, 1500.0);
    a.state = STATE_ACTIVE;
    a.frame = 0;
    a.facing = 0;
    a.foot_height = 31.0;
    a.ground_slope = 12;
    struct Step {
        int age, frame, facing;
    };
    // From age 1: turning (and the frame pushed to 1) at once, then a frame
    // every fourth age, facing right on the call after frame 3.
    const Step steps[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 2, 1}, {5, 2, 1}, {8, 3, 1}, {9, 3, 2}, {12, 3, 2}};
    int dust = 0;
    int age = 1;
    for (const Step& s : steps) {
        for (; age <= s.age; ++age) {
            a.age = age;
            turn_to_face_right(spawned_unit_pool, 0);
        }
        EXPECT_EQ(a.frame, s.frame) << s.age;
        EXPECT_EQ(a.facing, s.facing) << s.age;
    }
    for (const Effect& e : effect_pool) {
        if (e.state == STATE_FREE) continue;
        ++dust;
        EXPECT_EQ(e.kind, 8);
        EXPECT_EQ(e.y, 1500.0 + 31.0);
    }
    EXPECT_EQ(dust, 1);
}

TEST_F(IntroWalkers, AWalkerOutOfViewFreezesAndOutlastsControlUntilItIsSeen) {
    Actor& a = place(spawned_unit_pool, 4, ALLY_WALKER, 900.0, 1500.0);  // 260 px right of the view
    play_frame = 1;
    frames(200);
    EXPECT_EQ(a.state, STATE_ACTIVE);
    EXPECT_EQ(a.dash_state, 0);  // its walk-off frame went by unseen
    EXPECT_EQ(a.x, 900.0);
    stage_phase = PHASE_PLAY;
    frame();
    EXPECT_EQ(a.state, STATE_ACTIVE);
    view_at(400.0, stage4_test::VIEW_TOP);
    frame();
    EXPECT_EQ(a.state, STATE_FREE);
}

// The gun troopers sent in: where and when each first ran.
struct TrooperCall {
    int play_frame;
    double x, y;
};
std::vector<TrooperCall> trooper_calls;
void record_trooper(int slot) {
    Actor& a = spawned_unit_pool[slot];
    trooper_calls.push_back({play_frame, a.x, a.y});
    a.state = STATE_FREE;
}

TEST_F(IntroWalkers, IntroWalkersFireTwiceBySlotAndTheEvenSlotsCallGunTroopers) {
    spawned_unit_handlers[GUN_TROOPER] = record_trooper;
    trooper_calls.clear();
    drop(INTRO);
    std::vector<std::vector<int>> fired(SPAWNED_UNIT_COUNT);
    while (play_frame <= 100) {
        const int f = play_frame;
        frame();
        for (int s = 0; s < SPAWNED_UNIT_COUNT; ++s) {
            const Actor& a = spawned_unit_pool[s];
            if (a.state != STATE_FREE && a.type == INTRO_WALKER && a.front_parts[INTRO_GUN].recoil == FIRED_RECOIL) {
                fired[s].push_back(f);
            }
        }
    }
    const std::vector<int> even = {11, 59}, odd = {19, 67};
    EXPECT_EQ(fired[0], even);
    EXPECT_EQ(fired[2], even);
    EXPECT_EQ(fired[1], odd);
    // Spawned into higher slots, each trooper runs in the frame it was sent.
    const int calls[] = {11, 11, 59, 59};
    ASSERT_EQ(trooper_calls.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(trooper_calls[i].play_frame, calls[i]) << i;
        EXPECT_EQ(trooper_calls[i].x, 40.0) << i;
        EXPECT_EQ(trooper_calls[i].y, 280.0) << i;
    }
}

TEST_F(IntroWalkers, IntroWalkersCanBeShotOnlyFromAge80) {
    drop(INTRO);
    Actor& w = spawned_unit_pool[1];
    auto shoot = [&]() {
        fire_ally_shot(w.x, w.y - 14.0, 0, 0);
        for (int slot = ALLY_SHOT_FIRST; slot <= ALLY_SHOT_LAST; ++slot) {  // its first update
            PlayerShot& s = player_shot_pool[slot];
            if (s.state == STATE_FREE) continue;
            s.age += 1;
            player_shot_handlers[s.kind](slot);
        }
        hit_test_actor_pool(spawned_unit_pool, SPAWNED_UNIT_COUNT);
        for (PlayerShot& s : player_shot_pool) s.state = STATE_FREE;
    };
    while (w.age < 79) frame();
    EXPECT_EQ(w.hit_mode, 0);
    shoot();
    EXPECT_EQ(w.state, STATE_ACTIVE);
    EXPECT_EQ(w.hit_points, 1);
    frame();  // age 80
    EXPECT_EQ(w.hit_mode, 2);
    shoot();
    EXPECT_EQ(w.state, STATE_DYING);
}

TEST_F(IntroWalkers, AShotIntroWalkerPuffsThenBlastsNineFramesLaterAndIsFreed) {
    drop(INTRO);
    Actor& w = spawned_unit_pool[0];
    while (w.age < 90) frame();
    rt::srand(stage4_test::SEED);
    w.state = STATE_DYING;
    frame();
    EXPECT_EQ(w.state, 4);
    EXPECT_EQ(w.age, 0);
    frames(8);
    EXPECT_EQ(w.state, 4);
    frame();  // age 9
    EXPECT_EQ(w.state, STATE_FREE);
    // The puffs with debris draw 92, the blast's rotation one more.
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(93));
}

TEST_F(IntroWalkers, EveryWalkerLeavesOnceControlBegins) {
    drop(INTRO);
    drop(ALLIES);
    frames(40);
    spawned_unit_pool[2].state = STATE_DYING;
    frame();
    ASSERT_EQ(spawned_unit_pool[2].state, 4);
    stage_phase = PHASE_PLAY;
    frame();
    for (const Drop& d : ALLIES) EXPECT_EQ(spawned_unit_pool[d.slot].state, STATE_FREE) << d.slot;
    for (const Drop& d : INTRO) EXPECT_EQ(spawned_unit_pool[d.slot].state, STATE_FREE) << d.slot;
}

TEST_F(IntroWalkers, ASurvivorBacksOffFromPlayFrame122Or132BySlot) {
    drop(INTRO);
    int backing_from[3] = {-1, -1, -1};
    while (play_frame <= 160) {
        const int f = play_frame;
        frame();
        for (int s = 0; s < 3; ++s) {
            const Actor& a = spawned_unit_pool[s];
            if (backing_from[s] < 0 && a.speed < 0.0) {
                backing_from[s] = f;
                EXPECT_DOUBLE_EQ(a.speed, -0.1) << s;  // easing toward -1.9 by 0.1
                EXPECT_EQ(a.facing, 2) << s;           // still facing right
            }
        }
    }
    EXPECT_EQ(backing_from[0], 122);
    EXPECT_EQ(backing_from[1], 132);
    EXPECT_EQ(backing_from[2], 122);
    EXPECT_DOUBLE_EQ(spawned_unit_pool[0].speed, -1.9);  // reached after 19 frames
}

}  // namespace
