// The stage-4 walking boss on a deep flat floor: standing until trigger 2,
// the laser waiting for a standstill, its charge and beam, the dust level the
// beam raises frame by frame with the stage events after it, the dust
// streaks, the first hand shot breaking the barrier, the mortars, and the win
// when the shot-down boss lands.
#include <cmath>
#include <vector>

#include "tests/support/stage4_fixture.h"
#include "world/fmf_map.h"

namespace {

using stage4_test::FLOOR_Y;

constexpr int WALKING_BOSS = 11, DUST_STREAK = 13;
constexpr int LASER = 11, HAND = 5, FRONT_HIP = 0, FIRST_MORTAR = 7, FRONT_FOREARM = 6, BACK_FOREARM = 1, CANNON = 6;
constexpr int BACK_HIP = 2;
constexpr int BULLET_SPARK_SHOT = 24, BULLET_ROCKET = 22;
constexpr int BULLET_CHARGE_PULSE = 8, BULLET_BEAM = 15, BULLET_GROUND_BOMB = 4, BULLET_MORTAR_SHELL = 3;
constexpr double BOSS_X = 600.0;

class WalkingBoss : public stage4_test::Stage4World {
protected:
    void SetUp() override {
        Stage4World::SetUp();
        stage_phase = PHASE_PLAY;
        difficulty = DIFFICULTY_EASY;
        player.x = 300.0;
        bullets_move() = true;
    }

    Actor& boss() { return map_enemy_pool[0]; }
    ActorPart& laser() { return boss().front_parts[LASER]; }

    Actor& stand() {
        view_at(BOSS_X - 400.0, stage4_test::VIEW_TOP);
        place(map_enemy_pool, 0, WALKING_BOSS, BOSS_X, 1500.0);
        frame();
        return boss();
    }

    // The barrier: a wall two cells wide, its corners marked 84 and 85.
    void build_barrier(int column) {
        barrier_left_col = column;
        barrier_right_col = column + 1;
        barrier_top_row = 36;
        barrier_bottom_row = 39;
        for (int r = 36; r <= 39; ++r) {
            set_collision(column, r, 1);
            set_collision(column + 1, r, 1);
        }
    }
    bool barrier_standing(int column) const { return map_collision_layer[38 * MAP_MAX_COLUMNS + column] == 1; }

    // Runs until the laser has left its request (-1) for the charge.
    int run_to_laser_start(int limit) {
        for (int f = 0; f < limit; ++f) {
            const double speed_before = boss().speed;
            const int16_t timer_before = laser().fire_timer;
            frame();
            if (timer_before == -1 && laser().fire_timer > 0) {
                EXPECT_EQ(speed_before, 0.0);  // only from a standstill
                return f;
            }
        }
        return -1;
    }
};

TEST_F(WalkingBoss, StandsUntilTriggerTwoThenStartsTheFight) {
    stand();
    EXPECT_EQ(boss().y + 243.0, FLOOR_Y);
    EXPECT_EQ(boss().hit_points, 3100);
    EXPECT_EQ(boss().back_part_count, 7);
    EXPECT_EQ(boss().front_part_count, 13);
    frames(100);
    EXPECT_EQ(boss().x, BOSS_X);
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(enemy_gauge_max[0], 0);
    EXPECT_EQ(laser().fire_timer, 0);
    boss_triggers[2] = 1;
    frame();
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(music_request, MUSIC_BOSS);
    EXPECT_EQ(enemy_gauge_max[0], 3100);
    EXPECT_EQ(enemy_gauge_value[0], 3100);
    EXPECT_EQ(boss().age, 0);  // restarted on the fight's first frame
    // The player at 300 is nearer than 380: it backs away, to the right.
    frames(20);
    EXPECT_GT(boss().x, BOSS_X);
}

TEST_F(WalkingBoss, TheLaserWaitsForAStandstillThenChargesAndFires) {
    stand();
    boss_triggers[2] = 1;
    frames(51);
    ASSERT_EQ(boss().age, 50);
    EXPECT_EQ(laser().fire_timer, -1);  // requested at age 50
    const int waited = run_to_laser_start(400);
    ASSERT_GE(waited, 0);
    EXPECT_TRUE(heard(SOUND_CHARGE));
    EXPECT_EQ(laser().fire_timer, 259);
    const double x = boss().x;
    // The 180-frame charge: a pulse every frame, the body standing.
    int pulses = live_bullets(BULLET_CHARGE_PULSE);
    for (int f = 1; f < 180; ++f) {
        frame();
        EXPECT_EQ(boss().speed, 0.0) << f;
        EXPECT_EQ(boss().x, x) << f;
    }
    pulses = live_bullets(BULLET_CHARGE_PULSE);
    EXPECT_GT(pulses, 0);
    EXPECT_EQ(laser().fire_timer, 80);
    EXPECT_EQ(stage_timeline, 0);
    quiet();
    frame();  // the beam's first frame
    EXPECT_TRUE(heard(SOUND_ENEMY_SHOT_8));
    EXPECT_EQ(live_bullets(BULLET_BEAM), 1);
    EXPECT_EQ(stage_event_value, 192);
    frames(79);
    EXPECT_EQ(laser().fire_timer, 0);
    EXPECT_EQ(stage_event_value, 96);
    EXPECT_EQ(boss().x, x);
}

TEST_F(WalkingBoss, TheBeamRaisesTheDustAndTheStageEventsLetItSettleAndFade) {
    stand();
    boss_triggers[2] = 1;
    frames(51);
    ASSERT_GE(run_to_laser_start(400), 0);
    frames(179);
    ASSERT_EQ(laser().fire_timer, 80);
    // The dust level at the end of beam frame k: set to 32, raised by 16
    // toward 192 (96 from the 18th frame, the timer below 64), then lowered
    // by 2 by the stage events; after the beam it falls by 2 and 2 again.
    struct Level {
        int frame, level;
    };
    const Level table[] = {{1, 46},   {2, 60},   {3, 74},  {11, 186}, {12, 190}, {17, 190}, {18, 172},
                           {19, 154}, {22, 100}, {23, 94}, {40, 94},  {80, 94},  {81, 90},  {82, 86}};
    int k = 0;
    int32_t level_before = 0;
    for (const Level& l : table) {
        for (; k < l.frame; ++k) {
            level_before = stage_timeline;
            frame();
        }
        EXPECT_EQ(stage_timeline, l.level) << "beam frame " << l.frame;
    }
    // The streaks blow across with the fog's alpha as the frame found it.
    int streaks = 0;
    for (const Actor& a : spawned_unit_pool) {
        if (a.state == STATE_FREE || a.type != DUST_STREAK || a.age < 3) continue;
        ++streaks;
        EXPECT_EQ(a.blend, level_before);
    }
    EXPECT_GT(streaks, 0);
    frames(30);
    EXPECT_EQ(stage_timeline, 0);
    frame();
    EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, DUST_STREAK), 0);  // gone with the dust
}

TEST_F(WalkingBoss, EachDustStreakDrawsOneNumberForItsHeightEverySecondFrame) {
    stand();
    stage_timeline = 100;
    rt::srand(stage4_test::SEED);
    frame();
    if (live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, DUST_STREAK) == 0) frame();  // the laser's age was odd
    const Actor* streak = nullptr;
    for (const Actor& a : spawned_unit_pool) {
        if (a.state != STATE_FREE && a.type == DUST_STREAK) streak = &a;
    }
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->x, BOSS_X - 400.0 + 740.0);  // screen x 740
    EXPECT_EQ(streak->y, stage4_test::VIEW_TOP + 30.0 + rand_after(0) % 361);
    rt::srand(stage4_test::SEED);
    rt::rand();
    frames(2);  // one more streak
    EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, DUST_STREAK), 2);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(2));
}

TEST_F(WalkingBoss, TheFirstHandShotBreaksTheBarrierAndLaterOnesLeaveIt) {
    build_barrier(10);
    stand();
    boss_triggers[2] = 1;
    int first_bomb = -1;
    for (int f = 0; f < 4000 && first_bomb < 0; ++f) {
        frame();
        if (live_bullets(BULLET_GROUND_BOMB) > 0) first_bomb = f;
    }
    ASSERT_GE(first_bomb, 0);
    EXPECT_EQ(map_barrier_cleared, 1);
    EXPECT_FALSE(barrier_standing(10));
    EXPECT_FALSE(barrier_standing(11));
    EXPECT_EQ(boss().front_parts[HAND].recoil, 31.5);
    // Rebuilt, the barrier stays through the next hand shots.
    build_barrier(10);
    int bombs = 0;
    bool seen[ENEMY_BULLET_COUNT] = {};
    for (int f = 0; f < 1500; ++f) {
        frame();
        for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
            const bool live =
                enemy_bullet_pool[b].state != STATE_FREE && enemy_bullet_pool[b].kind == BULLET_GROUND_BOMB;
            bombs += live && !seen[b];
            seen[b] = live;
        }
    }
    EXPECT_GT(bombs, 0);
    EXPECT_TRUE(barrier_standing(10));
}

TEST_F(WalkingBoss, TheMortarsFireUpAndToTheLeftEachAtItsOffset) {
    stand();
    boss_triggers[2] = 1;
    std::vector<int16_t> angles;
    bool seen[ENEMY_BULLET_COUNT] = {};
    for (int f = 0; f < 1200 && angles.size() < 4; ++f) {
        frame();
        for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
            const EnemyBullet& e = enemy_bullet_pool[b];
            const bool live = e.state != STATE_FREE && e.kind == BULLET_MORTAR_SHELL;
            if (live && !seen[b]) angles.push_back(e.angle);
            seen[b] = live;
        }
    }
    ASSERT_EQ(angles.size(), 4u);
    // Tube by tube, the firing angle is the body's angle plus 638, 688, 738, 788.
    const int16_t body = boss().angle;
    const int16_t level[] = {638, 688, 738, 788};
    for (int i = 0; i < 4; ++i) {
        const int want = (level[i] + body) % 1024;
        EXPECT_LE(std::abs(angles[i] - want), 2) << i;  // the body may tip a unit or two between tubes
    }
    EXPECT_EQ(boss().front_parts[FIRST_MORTAR].segment, -130);
}

// The distance fallen counts this frame's fall speed before the step, so on a
// level floor it passes the halved foot height (121.5) in the very frame the
// body would land on it: the foot height drops to 0 and the wreck falls on
// until its origin meets the floor, 243 px below where it stood.
TEST_F(WalkingBoss, ShotDownItFallsToTheFloorAndWinsTheStageOnLanding) {
    stand();
    boss_triggers[2] = 1;
    frames(10);
    const double standing_y = boss().y;
    boss().state = STATE_DYING;
    quiet();
    frame();
    EXPECT_EQ(boss().state, 4);
    EXPECT_EQ(boss().frame, 1);
    EXPECT_EQ(boss().foot_height, 121.5);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_TRUE(heard(SOUND_MECH_DOWN));
    EXPECT_EQ(laser().state, STATE_FREE);
    int landed = -1;
    for (int f = 0; f < 300 && landed < 0; ++f) {
        frame();
        if (boss_state == BOSS_STATE_WON) landed = f;
    }
    ASSERT_GE(landed, 0);
    EXPECT_EQ(boss().foot_height, 0.0);
    EXPECT_EQ(boss().y, FLOOR_Y);
    EXPECT_EQ(boss().y - standing_y, 243.0);
    EXPECT_EQ(music_request, MUSIC_KEEP);
    EXPECT_TRUE(heard(SOUND_BOSS_DEATH));
    frames(20);
    EXPECT_EQ(boss().state, 4);  // the wreck stays
    EXPECT_EQ(boss().y, FLOOR_Y);
}

// The boss in its fight past its first 50 frames, nothing ordered and the
// arms' lockout run out. On insane at rank 0 the intervals are the figures
// themselves (320, 1200, ...).
class WalkingBossFighting : public WalkingBoss {
protected:
    void SetUp() override {
        WalkingBoss::SetUp();
        difficulty = DIFFICULTY_INSANE;
        bullets_move() = false;
        stand();
        boss_triggers[2] = 1;
        frame();
        settle();
    }
    void settle() {
        laser().fire_timer = 0;
        boss().player_side_frames = 0;
        boss().speed = 0.0;
        boss().substate = 0;
        for (int i = 0; i < 4; ++i) boss().front_parts[FIRST_MORTAR + i].fire_timer = 0;
        boss().back_parts[CANNON].fire_timer = 0;
        work_a(boss().front_parts[FRONT_FOREARM]) = 0;
        work_a(boss().back_parts[BACK_FOREARM]) = 0;
        work_b(boss().front_parts[HAND]) = 0;
    }
    // One frame whose body sees `age`.
    void frame_at_age(int age) {
        boss().age = static_cast<int16_t>(age - 1);
        frame();
    }
    int16_t mortar_timer(int tube) { return boss().front_parts[FIRST_MORTAR + tube].fire_timer; }
};

TEST_F(WalkingBossFighting, TheMortarPeriodIs320Then8000Between3000And3200And240After) {
    struct Case {
        int age;
        int tube;  // the tube ordered on this frame, -1 none
    };
    const Case cases[] = {
        {59, -1},   {60, 0},    {61, -1},  {75, 1},   {90, 2},
        {105, 3},   {106, -1},  {380, 0},  {2620, 0}, {2635, 1},  // period 320 (2620 is 220 into a 240 period)
        {3180, -1}, {3195, -1},                                   // 3001 to 3199: period 8000 (with 240 tube 0 and 1)
        {3260, -1},  // past 3200: 60 into a 320 period but 140 into a 240 one
        {3420, 0},  {3435, 1},  {3450, 2}, {3465, 3}, {3660, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        frame_at_age(c.age);
        for (int t = 0; t < 4; ++t) {
            // An order of 40 is counted down by the tube in the same frame.
            EXPECT_EQ(mortar_timer(t), t == c.tube ? 39 : 0) << "age " << c.age << " tube " << t;
        }
    }
}

TEST_F(WalkingBossFighting, AMortarShellLeaves31FramesAfterItsOrder) {
    frame_at_age(60);
    ASSERT_EQ(mortar_timer(0), 39);
    for (int k = 1; k <= 40; ++k) {
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
        boss().age = 200;  // no new order meanwhile
        frame();
        EXPECT_EQ(live_bullets(BULLET_MORTAR_SHELL), k == 31 ? 1 : 0) << k;
    }
    EXPECT_EQ(mortar_timer(0), 0);
}

TEST_F(WalkingBossFighting, TheArmsFireInTheirWindowsOfEvery1600AtTheirBeats) {
    enum { NONE, FRONT, BACK, HAND_BOMB };
    struct Case {
        int age;
        int arm;
    };
    const Case cases[] = {
        {80, NONE},                                                                        // first window only from 101
        {400, FRONT},     {560, BACK},       {480, HAND_BOMB},  {401, NONE}, {720, NONE},  // 80 into 320, but past 700
        {1060, FRONT},    {1580, NONE},                          // 220 into 840, 740 into 840 but past 1500
        {940, HAND_BOMB}, {1180, HAND_BOMB}, {1420, HAND_BOMB},  // 100, 340, 580 into 840
        {2000, FRONT},                                           // 400 of the next 1600
    };
    for (const Case& c : cases) {
        SetUp();
        frame_at_age(c.age);
        // An order of 100 is counted down by the arm in the same frame.
        EXPECT_EQ(work_a(boss().front_parts[FRONT_FOREARM]), c.arm == FRONT ? 99 : 0) << c.age;
        EXPECT_EQ(work_a(boss().back_parts[BACK_FOREARM]), c.arm == BACK ? 99 : 0) << c.age;
        EXPECT_EQ(work_b(boss().front_parts[HAND]) != 0, c.arm == HAND_BOMB) << c.age;
    }
    // The lockout after a laser keeps them quiet at a beat; its last frame is still quiet.
    for (int lockout : {2, 1}) {
        SetUp();
        boss().player_side_frames = static_cast<int16_t>(lockout);
        frame_at_age(400);
        EXPECT_EQ(work_a(boss().front_parts[FRONT_FOREARM]), lockout == 1 ? 99 : 0) << lockout;
        EXPECT_EQ(boss().player_side_frames, lockout - 1);
    }
}

TEST_F(WalkingBossFighting, AForearmShotLeaves98FramesAfterItsOrder) {
    frame_at_age(400);
    ASSERT_EQ(work_a(boss().front_parts[FRONT_FOREARM]), 99);
    for (int k = 1; k <= 100; ++k) {
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
        boss().age = 200;
        frame();
        EXPECT_EQ(live_bullets(BULLET_SPARK_SHOT), k == 98 ? 1 : 0) << k;
    }
    EXPECT_EQ(boss().front_parts[FRONT_FOREARM].recoil > 0.0, true);
}

TEST_F(WalkingBossFighting, ACannonVolleyIsThreeRockets30And42And54FramesAfterItsOrder) {
    boss().back_parts[CANNON].fire_timer = 55;
    std::vector<int> rockets;
    for (int k = 0; k <= 60; ++k) {
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
        boss().age = 200;
        frame();
        if (live_bullets(BULLET_ROCKET) > 0) rockets.push_back(k);
        EXPECT_LE(live_bullets(BULLET_ROCKET), 1) << k;
    }
    EXPECT_EQ(rockets, (std::vector<int>{30, 42, 54}));
    EXPECT_EQ(boss().back_parts[CANNON].fire_timer, 0);
}

TEST_F(WalkingBossFighting, TheLaserIsOrderedAtAge50AndThenAt200OfEvery1200PastAge1000) {
    struct Case {
        int age;
        bool ordered;
    };
    const Case cases[] = {{49, false},   {50, true},   {51, false},   {200, false}, {1000, false},
                          {1399, false}, {1400, true}, {1401, false}, {2600, true}, {3800, true}};
    for (const Case& c : cases) {
        SetUp();
        boss().speed = 1.6;  // walking: the order waits
        frame_at_age(c.age);
        EXPECT_EQ(laser().fire_timer, c.ordered ? -1 : 0) << c.age;
    }
}

// On insane s(n) is n * 120 / 120 below rank 5 and n * 120 / 121 from rank
// 5: the laser's beat 200 of 1200 past 1000 becomes 198 of 1190 past 991.
TEST_F(WalkingBossFighting, TheLaserBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int age;
        bool ordered;
    };
    const Case cases[] = {{4, 1388, false}, {4, 1399, false}, {4, 1400, true}, {4, 2600, true},
                          {5, 1387, false}, {5, 1388, true},  {5, 1400, false}, {5, 2578, true}};
    for (const Case& c : cases) {
        SetUp();
        difficulty_rank = c.rank;
        boss().speed = 1.6;  // walking: the order waits
        frame_at_age(c.age);
        EXPECT_EQ(laser().fire_timer, c.ordered ? -1 : 0) << "rank " << c.rank << " age " << c.age;
    }
}

TEST_F(WalkingBossFighting, ADecisionWalksTowardATargetAt380OrMoreAndBacksOffFromOneNearer) {
    struct Case {
        double target_dx;  // target x - boss x
        double speed;      // positive: left
    };
    const Case cases[] = {{-380.0, +1.6}, {-379.0, -1.6}, {-1000.0, +1.6}, {+380.0, -1.6}, {+379.0, +1.6}};
    for (const Case& c : cases) {
        SetUp();
        boss().target_x = boss().x + c.target_dx;
        boss().substate = 1;
        boss().back_parts[BACK_HIP].fire_timer = 0;
        boss().front_parts[FRONT_HIP].fire_timer = 0;
        frame_at_age(200);
        EXPECT_EQ(boss().speed, c.speed) << c.target_dx;
        EXPECT_EQ(boss().substate, 0) << c.target_dx;
    }
}

TEST_F(WalkingBossFighting, TheLaserChargesWithAPulseEveryFrameFor180FramesThenBurns80) {
    laser().fire_timer = -1;  // ordered while standing: it starts on the next frame
    std::vector<int> pulses, particles, flames, glows, beams;
    int charge_sound = -1, beam_sound = -1;
    for (int k = 1; k <= 270; ++k) {
        quiet();
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;  // each frame counts its own
        boss().age = 200;                                               // away from the orders' ages
        frame();
        const int pulse = live_bullets(BULLET_CHARGE_PULSE), beam = live_bullets(BULLET_BEAM);
        if (pulse > 0) pulses.push_back(k);
        if (live_bullets(17) > 0) particles.push_back(k);
        if (live_bullets(16) > 0) flames.push_back(k);
        if (live_bullets(18) > 0) glows.push_back(k);
        if (beam > 0) beams.push_back(k);
        EXPECT_LE(pulse + beam, 1) << k;
        if (heard(SOUND_CHARGE)) charge_sound = k;
        if (heard(SOUND_ENEMY_SHOT_8)) beam_sound = k;
        if (k <= 260) {
            EXPECT_EQ(boss().speed, 0.0) << k;
        }
    }
    // 260 on the first frame: the flame and the charge sound; the pulse on
    // every frame above 80 (180 of them), particles on the laser's even ages.
    EXPECT_EQ(flames, std::vector<int>{1});
    EXPECT_EQ(charge_sound, 1);
    ASSERT_EQ(pulses.size(), 180u);
    EXPECT_EQ(pulses.front(), 1);
    EXPECT_EQ(pulses.back(), 180);
    EXPECT_EQ(particles.size(), 90u);
    // 80 on frame 181: the glow and the beam's sound; a segment on each of its 80 frames.
    EXPECT_EQ(glows, std::vector<int>{181});
    EXPECT_EQ(beam_sound, 181);
    ASSERT_EQ(beams.size(), 80u);
    EXPECT_EQ(beams.front(), 181);
    EXPECT_EQ(beams.back(), 260);
    EXPECT_EQ(laser().fire_timer, 0);
}

}  // namespace
