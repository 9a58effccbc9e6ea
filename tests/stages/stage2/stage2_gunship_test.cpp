// The stage-2 carrier and gunship on a flat floor at y 600: the carrier's
// wait, climb, count and flyers; the gunship's wait for trigger 0 and the
// count, its missile volleys and drop-missile bay by difficulty, and the fall
// that opens the barrier and ends the mid-boss sequence.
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

}  // namespace
