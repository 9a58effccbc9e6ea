// The stage-2 carrier and gunship on a flat floor at y 600: the carrier's
// wait, climb, count and flyers; the gunship's wait for trigger 0 and the
// count, its missile volleys and drop-missile bay by difficulty, and the fall
// that opens the barrier and ends the mid-boss sequence.
#include <utility>
#include <vector>

#include "enemies/actor_spawners.h"
#include "tests/support/stage2_fixture.h"

namespace {

using stage2_test::STANDING_Y;

constexpr int GUNSHIP = 10, CARRIER = 16;
constexpr int HOMING_MISSILE = 2, DROP_MISSILE = 3;
constexpr int FLYER = 6, DIVING_FLYER = 7;
constexpr int MISSILE_BAY = 6;

class Stage2Gunship : public stage2_test::Stage2World {
protected:
    void SetUp() override {
        Stage2World::SetUp();
        player.x = 900.0;
        player.y = STANDING_Y;
        view_at(600.0, 300.0);  // standing on the floor the view spans y 300 to 720
    }

    Actor& gunship() { return map_enemy_pool[1]; }
    Actor& carrier() { return map_enemy_pool[0]; }

    Actor& hang_gunship(double x) {
        place(map_enemy_pool, 1, GUNSHIP, x, 80.0);
        frame();
        return gunship();
    }
    void start_fight() {
        boss_triggers[0] = 1;
        stage_event_value = 1000;
    }

    // Launched units of a type that appeared since the last call.
    int new_launched(int type) {
        int n = 0;
        for (int i = 0; i < LAUNCHED_UNIT_COUNT; ++i) {
            const Actor& u = launched_unit_pool[i];
            const bool live = u.state != STATE_FREE && u.type == type;
            if (live && !seen_[i]) ++n;
            seen_[i] = live;
        }
        return n;
    }

private:
    bool seen_[LAUNCHED_UNIT_COUNT] = {};
};

TEST_F(Stage2Gunship, WaitsAboveTheMapUntilTriggerZeroAndTheCarriersCountOf120) {
    struct Case {
        uint8_t trigger;
        int32_t count;
        bool starts;
    };
    for (const Case& c : {Case{0, 1000, false}, Case{1, 119, false}, Case{1, 120, true}, Case{1, 1000, true}}) {
        SetUp();
        hang_gunship(900.0);
        frame();  // in view from here on
        EXPECT_EQ(gunship().y, -125.0);
        boss_triggers[0] = c.trigger;
        stage_event_value = c.count;
        frames(30);
        if (c.starts) {
            EXPECT_EQ(enemy_gauge_max[0], 2200) << c.count;
            EXPECT_EQ(gunship().active_margin_x, 640) << c.count;
            EXPECT_GT(gunship().y, -125.0) << c.count;
            EXPECT_EQ(gunship().age, 1231) << c.count;
        } else {
            EXPECT_EQ(gunship().age, 1201) << c.count;
            EXPECT_EQ(gunship().x, 900.0) << c.count;
            EXPECT_EQ(gunship().y, -125.0) << c.count;
            EXPECT_EQ(enemy_gauge_max[0], 0) << c.count;
        }
    }
}

TEST_F(Stage2Gunship, OpensItsFirstMissileVolleyAtAnAgeThatDifficultyScales) {
    // The fight opens at age 1202 in the quiet part of the 1600-frame cycle;
    // the volleys of phase A fall where age mod s(480) is s(160) to s(190).
    struct Case {
        int16_t difficulty;
        int first_pair_age;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 1706}, {DIFFICULTY_NORMAL, 1918}, {DIFFICULTY_HARD, 2020}, {DIFFICULTY_INSANE, 1600}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        hang_gunship(900.0);
        start_fight();
        int first_age = -1, missiles = 0, volley_frames = 0;
        for (int f = 0; f < 1000 && (first_age < 0 || gunship().subtimer != 0 || volley_frames < 40); ++f) {
            frame();
            const int n = new_launched(HOMING_MISSILE);
            if (n > 0 && first_age < 0) first_age = gunship().age;
            missiles += n;
            if (first_age >= 0) ++volley_frames;
        }
        EXPECT_EQ(first_age, c.first_pair_age) << c.difficulty;
        // Six pairs, from side offsets 135, 125 and 115 twice over.
        EXPECT_EQ(missiles, 12) << c.difficulty;
        EXPECT_EQ(gunship().subtimer, 0) << c.difficulty;
    }
}

TEST_F(Stage2Gunship, ItsBayDropsAVolleyEveryScaledEighthFrameOfItsOpening) {
    // An opening of 72 frames drops volleys on the timer values below 60 that
    // are multiples of s(8), two missiles and three in turn.
    struct Case {
        int16_t difficulty;
        int missiles;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 7}, {DIFFICULTY_NORMAL, 12}, {DIFFICULTY_HARD, 15}, {DIFFICULTY_INSANE, 20}};
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        hang_gunship(900.0);  // waiting; its parts still run
        gunship().back_parts[MISSILE_BAY].fire_timer = 72;
        int missiles = 0;
        for (int f = 0; f < 90; ++f) {
            frame();
            missiles += new_launched(DROP_MISSILE);
        }
        EXPECT_EQ(missiles, c.missiles) << c.difficulty;
        EXPECT_EQ(gunship().back_parts[MISSILE_BAY].frame, 0) << c.difficulty;  // the hatch has closed again
    }
}

TEST_F(Stage2Gunship, FallsWhenDestroyedKillsTheLaunchedUnitsAndExplodesPastY440) {
    struct Case {
        double y;
        int falling_frames;  // the dying frame included
    };
    // From y 300 it passes 440 after 62 steps of 0.075 gravity; from 500 at once.
    for (const Case& c : {Case{300.0, 62}, Case{500.0, 1}}) {
        SetUp();
        hang_gunship(900.0);
        start_fight();
        frame();
        gunship().y = c.y;
        const int16_t missile = spawn_launched_unit(900.0, 400.0, DROP_MISSILE, 256);
        ASSERT_GE(missile, 0);
        frame();
        gunship().state = STATE_DYING;
        int frames_to_free = 0;
        while (gunship().state != STATE_FREE && frames_to_free < 200) {
            EXPECT_EQ(map_barrier_cleared, 0) << c.y;
            EXPECT_EQ(midboss_done, 0) << c.y;
            frame();
            ++frames_to_free;
            if (frames_to_free == 1) {
                EXPECT_EQ(kill_launched_units, 1) << c.y;
            }
        }
        EXPECT_EQ(frames_to_free, c.falling_frames) << c.y;
        frame();
        EXPECT_EQ(map_barrier_cleared, 1) << c.y;
        EXPECT_EQ(midboss_done, 1) << c.y;
        EXPECT_EQ(enemy_gauge_max[0], 0) << c.y;
        EXPECT_EQ(enemy_gauge_value[0], 0) << c.y;
        EXPECT_NE(launched_unit_pool[missile].state, STATE_ACTIVE) << c.y;
    }
}

// ---- the carrier ------------------------------------------------------------------------

TEST_F(Stage2Gunship, TheCarrierClimbsOnTriggerZeroCountsTo120ThenLeavesAndTheGunshipStarts) {
    place(map_enemy_pool, 0, CARRIER, 1000.0, 560.0);
    hang_gunship(900.0);
    EXPECT_EQ(carrier().y, 980.0);
    frames(40);
    EXPECT_EQ(carrier().y, 980.0);
    EXPECT_EQ(carrier().age, 0);
    EXPECT_EQ(stage_event_value, 0);
    boss_triggers[0] = 1;
    std::vector<int32_t> counts;
    int gunship_started_at = -1;
    for (int f = 0; f < 1000 && carrier().state != STATE_FREE; ++f) {
        frame();
        counts.push_back(stage_event_value);
        if (gunship_started_at < 0 && enemy_gauge_max[0] > 0) gunship_started_at = int(counts.size()) - 1;
    }
    ASSERT_EQ(carrier().state, STATE_FREE);
    ASSERT_GE(counts.size(), 122u);
    // Once above y -240 it counts one a frame; past 120 the value is 1000.
    EXPECT_EQ(counts.back(), 1000);
    for (int k = 1; k <= 120; ++k) EXPECT_EQ(counts[counts.size() - 1 - k], 121 - k) << k;
    EXPECT_EQ(counts[counts.size() - 122], 0);
    // The gunship, in a later slot, starts on the frame the count reaches 120.
    EXPECT_EQ(gunship_started_at, int(counts.size()) - 2);
}

TEST_F(Stage2Gunship, ACarrierNeverInViewKeepsTheCountAtZeroAndTheGunshipWaiting) {
    view_at(600.0, 0.0);  // the view ends at y 420, above its box (y 500 to 1460)
    place(map_enemy_pool, 0, CARRIER, 1000.0, 560.0);
    hang_gunship(900.0);
    boss_triggers[0] = 1;
    frames(800);
    EXPECT_EQ(carrier().y, 980.0);
    EXPECT_EQ(stage_event_value, 0);
    EXPECT_EQ(gunship().age, 1201);
    EXPECT_EQ(enemy_gauge_max[0], 0);
}

TEST_F(Stage2Gunship, TheCarrierSendsFastFlyersEvery24FramesAndSlowOnesEvery240) {
    struct Launch {
        int age;
        int type;
        double x;  // 0: around the carrier
        int fast;
    };
    // The view's left edge is at 600: flyers at 1320 and 520, divers above it.
    const Launch expected[] = {{8, FLYER, 520.0, 1},
                               {16, DIVING_FLYER, 0.0, 1},
                               {24, FLYER, 1320.0, 1},
                               {240, FLYER, 1320.0, 1},
                               {240, FLYER, 1320.0, 0}};
    place(map_enemy_pool, 0, CARRIER, 1000.0, 560.0);
    frame();
    boss_triggers[0] = 1;
    std::vector<Launch> seen;
    bool known[SPAWNED_UNIT_COUNT] = {};
    for (int f = 0; f < 240; ++f) {
        frame();
        for (int i = 0; i < SPAWNED_UNIT_COUNT; ++i) {
            const Actor& u = spawned_unit_pool[i];
            if (u.state == STATE_NEW && !known[i]) {
                known[i] = true;
                seen.push_back({carrier().age, u.type, u.type == DIVING_FLYER ? 0.0 : u.x, u.subtimer});
                if (u.type == FLYER) {
                    EXPECT_LE(u.y, STANDING_Y - 160.0);
                    EXPECT_GT(u.y, STANDING_Y - 320.0);
                } else {
                    EXPECT_EQ(u.y, 300.0 - 80.0);
                    EXPECT_GE(u.x, carrier().x - 340.0);
                    EXPECT_LE(u.x, carrier().x + 340.0);
                }
            }
            if (u.state == STATE_FREE) known[i] = false;
        }
    }
    // The first three, then the two of age 240 (the fast one first).
    ASSERT_GE(seen.size(), 5u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(seen[k].age, expected[k].age) << k;
        EXPECT_EQ(seen[k].type, expected[k].type) << k;
        EXPECT_EQ(seen[k].x, expected[k].x) << k;
        EXPECT_EQ(seen[k].fast, expected[k].fast) << k;
    }
    // Fast ones at ages 8 to 232 every 8, slow ones at 80 and 160, then two at 240.
    EXPECT_EQ(seen.size(), 29u + 2u + 2u);
    for (int k = 0; k < 2; ++k) {
        const Launch& got = seen[seen.size() - 2 + k];
        EXPECT_EQ(got.age, 240) << k;
        EXPECT_EQ(got.type, expected[3 + k].type) << k;
        EXPECT_EQ(got.x, expected[3 + k].x) << k;
        EXPECT_EQ(got.fast, expected[3 + k].fast) << k;
    }
}

// The gunship in its fight on insane at rank 0, where the cycle's scaled
// points are the figures themselves: phase A's volleys at 160 to 190 of 480.
class Stage2GunshipFighting : public Stage2Gunship {
protected:
    void SetUp() override {
        Stage2Gunship::SetUp();
        difficulty = DIFFICULTY_INSANE;
        hang_gunship(900.0);
        start_fight();
        frame();
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
    }
    // One frame whose body sees `age`.
    void frame_at_age(int age) {
        gunship().age = static_cast<int16_t>(age - 1);
        frame();
    }
    // Fills the launched-unit pool but for `free_slots` slots at its end with
    // inert records in view (a type without a handler).
    static void fill_launched_pool(int free_slots) {
        for (int i = 0; i < LAUNCHED_UNIT_COUNT - free_slots; ++i) {
            Actor& u = launched_unit_pool[i];
            u.state = STATE_ACTIVE;
            u.type = -1;
            u.x = 900.0;
            u.y = 500.0;
        }
    }
    static int homing_missiles() { return live_in(launched_unit_pool, LAUNCHED_UNIT_COUNT, HOMING_MISSILE); }
};

TEST_F(Stage2GunshipFighting, EachMissileOfAPairDrawsItsSwerveSizeThenItsSign) {
    struct Case {
        int free_slots;  // in the launched-unit pool
        int missiles, draws;
    };
    for (const Case& c : {Case{LAUNCHED_UNIT_COUNT, 2, 4}, Case{1, 1, 2}, Case{0, 0, 0}}) {
        SetUp();
        if (c.free_slots < LAUNCHED_UNIT_COUNT) fill_launched_pool(c.free_slots);
        rt::srand(stage2_test::SEED);
        frame_at_age(1920 + 160);  // the pair from 135 (1920 is 0 of 480 and of 1600: phase A)
        const int next = rt::rand();
        EXPECT_EQ(next, rand_after(c.draws)) << c.free_slots;
        ASSERT_EQ(homing_missiles(), c.missiles) << c.free_slots;
        int k = 0;
        for (const Actor& u : launched_unit_pool) {
            if (u.state == STATE_FREE || u.type != HOMING_MISSILE) continue;
            const int size = rand_after(2 * k) % 4 + 1;
            const int sign = rand_after(2 * k + 1) % 2 != 0 ? -1 : 1;
            EXPECT_EQ(u.subtimer, size * sign) << c.free_slots << " missile " << k;
            ++k;
        }
        EXPECT_EQ(gunship().subtimer, 1) << c.free_slots;  // the volley flag, set after the pair from 135
    }
}

TEST_F(Stage2GunshipFighting, ThePairsLeaveAt160To190Of480AndTheVolleyFlagSpansThem) {
    struct Case {
        int at;  // age % 480 the body sees
        int missiles;
        int flag_after;
    };
    const Case cases[] = {{159, 0, 0}, {160, 2, 1}, {161, 0, 0}, {165, 2, 0}, {170, 2, 0},
                          {175, 0, 0}, {180, 2, 1}, {185, 2, 0}, {190, 2, 0}, {191, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        frame_at_age(1920 + c.at);  // 1920 is 0 of 480 and of 1600: phase A
        EXPECT_EQ(homing_missiles(), c.missiles) << c.at;
        EXPECT_EQ(gunship().subtimer, c.flag_after) << c.at;
    }
    // With the flag set the pair from 115 at 190 clears it; at 170 it stays.
    for (int at : {170, 190}) {
        SetUp();
        gunship().subtimer = 1;
        frame_at_age(1920 + at);
        EXPECT_EQ(gunship().subtimer, at == 190 ? 0 : 1) << at;
    }
}

// The turret's and bay's orders through the 1600-frame cycle (insane, rank 0:
// the figures themselves): in phase A (cycle position below 1200) the turret
// at 280 and 380 of 480 and the bay at 330 of 480 once past the first 480; in
// phase B (strictly between 1250 and 1550) the turret at 50 of 100 and the bay
// at 160 of 200; between the phases nothing.
TEST_F(Stage2GunshipFighting, TheTurretAndBayAreOrderedOnTheirBeatsInPhasesAAndBOnly) {
    struct Case {
        int age;  // the age the body sees
        bool turret, bay;
    };
    const Case cases[] = {
        {279, false, false},  {280, true, false},   {281, false, false},  {380, true, false},
        {330, false, false},  {809, false, false},  {810, false, true},   {1240, false, false},
        {1250, false, false}, {1349, false, false}, {1350, true, false},  {1450, true, false},
        {1359, false, false}, {1360, false, true},  {1550, false, false}, {1560, false, false},
        {1720, true, false},  {1880, false, false},
    };
    constexpr int TURRET = 5, BAY = 6;
    for (const Case& c : cases) {
        SetUp();
        Actor& g = gunship();
        g.back_parts[TURRET].fire_timer = 0;
        g.back_parts[BAY].fire_timer = 0;
        frame_at_age(c.age);
        EXPECT_EQ(g.back_parts[TURRET].fire_timer > 0, c.turret) << c.age;
        EXPECT_EQ(g.back_parts[BAY].fire_timer > 0, c.bay) << c.age;
    }
}

TEST_F(Stage2GunshipFighting, ABurstOfEightLeavesFromTheTurretEveryFourthFrame) {
    Actor& g = gunship();
    g.back_parts[5].fire_timer = 8;
    const int age0 = g.back_parts[5].age;
    std::vector<int> shots;
    for (int f = 1; f <= 40; ++f) {
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
        g.age = 300;  // between the cycle's beats
        frame();
        const int n = live_bullets(0);
        EXPECT_LE(n, 1) << f;
        if (n == 1) shots.push_back(f);
    }
    ASSERT_EQ(shots.size(), 8u);
    int first = 1;
    while ((age0 + first) % 4 != 0) ++first;  // the first part age divisible by 4
    EXPECT_EQ(shots.front(), first);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 4) << i;
    EXPECT_EQ(g.back_parts[5].fire_timer, 0);
    EXPECT_EQ(g.back_parts[5].age, age0 + 40);
}

TEST_F(Stage2Gunship, TheBaysVolleysFallOnTimerValues52And39And26And13And0OnNormal) {
    hang_gunship(900.0);  // waiting; its parts still run
    gunship().back_parts[MISSILE_BAY].fire_timer = 72;
    std::vector<std::pair<int, int>> volleys;  // (frame, missiles)
    for (int f = 1; f <= 80; ++f) {
        frame();
        const int n = new_launched(DROP_MISSILE);
        if (n > 0) volleys.push_back({f, n});
    }
    const std::vector<std::pair<int, int>> want = {{20, 2}, {33, 3}, {46, 2}, {59, 3}, {72, 2}};
    EXPECT_EQ(volleys, want);
}

TEST_F(Stage2Gunship, TheFallingWreckDrawsTwoNumbersEveryEighthFrameForItsBlast) {
    hang_gunship(900.0);
    start_fight();
    frame();
    gunship().y = 200.0;
    gunship().state = STATE_DYING;
    for (Effect& e : effect_pool) e.state = STATE_FREE;
    rt::srand(stage2_test::SEED);
    frame();  // the dying frame: age 0, a blast
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(2));
    const int r1 = rand_after(0), r2 = rand_after(1);
    int blasts = 0;
    for (const Effect& e : effect_pool) {
        if (e.state == STATE_FREE || e.kind != 1) continue;
        ++blasts;
        EXPECT_DOUBLE_EQ(e.x, gunship().x + r2 % 221 - 110);
        EXPECT_DOUBLE_EQ(e.y, gunship().y - r1 % 80);
    }
    EXPECT_EQ(blasts, 1);
    // Ages 1 to 7 draw nothing; age 8 draws two more.
    rt::srand(stage2_test::SEED);
    frames(7);
    const int after_seven = rt::rand();
    EXPECT_EQ(after_seven, rand_after(0));
    rt::srand(stage2_test::SEED);
    frame();
    const int after_eighth = rt::rand();
    EXPECT_EQ(after_eighth, rand_after(2));
}

}  // namespace
