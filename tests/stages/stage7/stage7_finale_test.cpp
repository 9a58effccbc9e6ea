// The stage-7 finale on a small world: the three scripted bodies run through
// the real actor driver while the test ticks the stage clock one a frame, as
// the stage events do; what each does at its clock values, and the draws it
// makes (checked as the next rand value after them).
#include <cmath>

#include "tests/support/stage1_fixture.h"

namespace {

constexpr int MISSILE_SHIP = 10, STATION = 11, WRECKED_MECH = 12;
constexpr unsigned SEED = 1;

class Finale : public stage1_test::Stage1World {
protected:
    void SetUp() override {
        Stage1World::SetUp();
        stage_number = 7;
        asset_half = 2;
        stage_phase = PHASE_NO_CONTROL;
        scroll_speed_y = 0.0;
        view_at(0.0);
        rt::srand(SEED);
    }

    // One frame at the clock value the set pieces see, then the clock's tick.
    void tick() {
        frame();
        ++stage_timeline;
    }
    void tick_until(int32_t timeline) {
        while (stage_timeline < timeline) tick();
    }

    // The rand value that follows `draws` draws from the seed.
    static int after_draws(int draws) {
        rt::srand(SEED);
        for (int i = 0; i < draws; ++i) rt::rand();
        return rt::rand();
    }
};

TEST_F(Finale, TheStationBurstsItsModuleThenClimbsAndSetsTheEffectDrift) {
    Actor& s = place(map_enemy_pool, 0, STATION, 300.0, 200.0);
    tick();
    EXPECT_EQ(s.x, 320.0);
    EXPECT_EQ(s.y, 328.0);
    ASSERT_EQ(s.front_part_count, 1);
    tick_until(80);
    EXPECT_EQ(s.front_parts[0].state, STATE_ACTIVE);
    EXPECT_NEAR(s.front_parts[0].x, 320.0 - 16.0, 1e-9);
    EXPECT_NEAR(s.front_parts[0].y, 328.0 + 120.0, 1e-9);
    EXPECT_EQ(scroll_speed_y, 0.0);
    tick();  // timeline 80: the module bursts in the same frame
    EXPECT_EQ(s.front_parts[0].state, STATE_FREE);
    tick_until(120);
    EXPECT_EQ(s.y, 328.0);
    tick();
    EXPECT_EQ(s.y, 320.0);
    EXPECT_EQ(scroll_speed_y, -6.4);
    scroll_speed_y = -1.0;  // a drift already set is left alone
    tick();
    EXPECT_EQ(s.y, 312.0);
    EXPECT_EQ(scroll_speed_y, -1.0);
}

TEST_F(Finale, TheStationsExhaustDrawsFourAPuffAndAnExtraPuffEveryFourthFrame) {
    // Alone on the map, with the module already gone so that no blast draws:
    // one puff a frame and a second one on the age of 3 modulo 4, so any four
    // frames in a row make five puffs.
    Actor& s = place(map_enemy_pool, 0, STATION, 300.0, 200.0);
    tick();
    s.front_parts[0].state = STATE_FREE;
    tick_until(80);
    const int32_t first_age = s.age + 1;
    int puffs = 0;
    for (int32_t age = first_age; age < first_age + 4; ++age) puffs += age % 4 == 3 ? 2 : 1;
    rt::srand(SEED);
    tick_until(84);
    const int next = rt::rand();
    EXPECT_EQ(next, after_draws(4 * puffs));
    EXPECT_EQ(puffs, 5);
}

TEST_F(Finale, TheWreckSinksTurnsSmokesThenBlowsUpAndItsPilotRisesAndDrifts) {
    Actor& w = place(map_enemy_pool, 0, WRECKED_MECH, 300.0, 100.0);
    tick();
    EXPECT_EQ(w.x, 355.0);
    EXPECT_EQ(w.y, 228.25);  // moved down 128, then its first quarter pixel
    tick_until(136);
    EXPECT_EQ(w.y, 228.0 + 0.25 * 136);
    EXPECT_EQ(w.angle, 1024 + 48 - 68);  // one step back on each even age, wrapped
    // Smoke from timeline 136 to 279 on every third age: one draw each.
    int smokes = 0;
    for (int32_t t = 136; t < 280; ++t) smokes += (w.age + 1 + (t - 136)) % 3 == 0;
    rt::srand(SEED);
    tick_until(280);
    const int next = rt::rand();
    EXPECT_EQ(next, after_draws(smokes));
    clear_sound_requests();
    tick();  // timeline 280: the blast, the pilot
    EXPECT_TRUE(heard(SOUND_WRECK_EXPLOSION));
    EXPECT_EQ(w.substate, 1);
    EXPECT_EQ(w.frame, w.age % 8 == 0 ? 2 : 1);  // the pilot's first frame, and its first step on an eighth age
    EXPECT_EQ(w.angle, 0);
    const double vy_after_launch = -2.0 + static_cast<double>(0.0375f);
    EXPECT_EQ(w.vy, vy_after_launch);
    int rising = 1;
    while (w.substate == 1 && rising < 100) {
        tick();
        ++rising;
    }
    EXPECT_EQ(w.substate, 2);
    EXPECT_EQ(rising, 54);  // -2 + 0.0375 n passes 0 on the 54th frame
    EXPECT_EQ(w.vy, 0.0);   // stopped on that frame; the slow pull starts on the next
    tick();
    EXPECT_EQ(w.vy, static_cast<double>(0.0009375f));
    const double y0 = w.y;
    tick();
    const double y1 = w.y;
    tick();
    EXPECT_GT(y1, y0);  // it drifts down, ever faster
    EXPECT_GT(w.y - y1, y1 - y0);
    EXPECT_GE(w.frame, 1);
    EXPECT_LE(w.frame, 6);
}

TEST_F(Finale, TheShipRisesFromSixHundredSlowsAboveThreeSixtyAndWorksItsHatch) {
    Actor& m = place(map_enemy_pool, 0, MISSILE_SHIP, 100.0, 0.0);
    tick();
    EXPECT_EQ(m.x, 600.0);
    EXPECT_EQ(m.y, 628.0);
    ASSERT_EQ(m.front_part_count, 1);
    ASSERT_EQ(m.back_part_count, 4);
    EXPECT_EQ(m.back_parts[0].frame, 7);
    EXPECT_EQ(m.back_parts[3].frame, 10);
    tick_until(600);
    EXPECT_EQ(m.y, 628.0);
    clear_sound_requests();
    tick();
    EXPECT_EQ(m.y, 627.0);
    tick_until(600 + 268);
    EXPECT_EQ(m.y, 360.0);  // a pixel a frame
    double last = m.y;
    bool never_down = true;
    tick_until(890);
    EXPECT_EQ(m.front_parts[0].frame, 0);
    tick();
    EXPECT_EQ(m.front_parts[0].fire_timer, 1);
    tick_until(910);
    EXPECT_EQ(m.front_parts[0].frame, 4);  // open, a frame every fourth age
    tick_until(1001);
    EXPECT_EQ(m.front_parts[0].fire_timer, 2);
    tick_until(1030);
    EXPECT_EQ(m.front_parts[0].frame, 0);
    EXPECT_LT(m.y, last);  // risen on since 868
    last = m.y;
    for (int i = 0; i < 2000; ++i) {
        const int16_t interval_before = m.substate;
        const bool below_360 = m.y < 360.0;
        tick();
        never_down = never_down && m.y <= last;
        // Above y 360 the interval grows on ages divisible by 8; it rises a
        // pixel on the ages divisible by the interval while that is below 16.
        EXPECT_EQ(m.substate - interval_before, below_360 && m.age % 8 == 0 ? 1 : 0) << i;
        const bool rises = m.substate < 16 && m.age % m.substate == 0;
        EXPECT_EQ(last - m.y, rises ? 1.0 : 0.0) << i;
        last = m.y;
    }
    EXPECT_TRUE(never_down);
    EXPECT_GE(m.substate, 16);  // the interval keeps growing; the rise stops at 16
    const double stopped = m.y;
    tick_until(stage_timeline + 100);
    EXPECT_EQ(m.y, stopped);
    EXPECT_GT(m.y, 300.0);  // the slowing rise stops well short of the top
}

TEST_F(Finale, AnObjectOutOfViewAtItsMomentMissesThatOneEvent) {
    Actor& w = place(map_enemy_pool, 0, WRECKED_MECH, 3000.0, 100.0);
    tick();
    w.activated = 0;  // the first call placed it; from now on it waits for the view
    tick_until(300);
    view_at(2800.0);
    tick_until(320);
    EXPECT_EQ(w.substate, 0);  // the blast at 280 is gone for good
    EXPECT_EQ(w.frame, 0);
}

}  // namespace
