// The closing scene of stage 5 as the stage events run it after the boss: the
// station put above the view at 1580 once the mech waits at the middle (and
// held while it does not), the missile ship's hatches opening 8 steps apart
// and launching 26 frames later, the missiles bursting at the top of the
// view, the module's burst at 1680, the lift from 1800 and the stage won.
#include <vector>

#include "tests/support/stage5_fixture.h"
#include "world/fmf_map.h"

namespace stage5_test {
namespace {

constexpr int MISSILE_SHIP = 13, STATION = 14, MISSILE = 10;
constexpr double MAP_MIDDLE = 56 * 40 / 2.0;
constexpr double EXIT_VIEW_TOP = 2779.0;

class ExitScene : public Stage5World {
protected:
    void SetUp() override {
        Stage5World::SetUp();
        place(map_enemy_pool, 0, MISSILE_SHIP, 1100.0, 2960.0);
        frame();
        boss_state = BOSS_STATE_EXIT;
        stage_timeline = 1100;
        far_background_scroll = 8;
        background_fade = 0;
        scroll_y = -EXIT_VIEW_TOP;
        scroll_x = -(MAP_MIDDLE - 320.0);  // the view on the middle, the ship in it
        player.x = MAP_MIDDLE - 1.0;       // a step from the middle: the walk there ends at once
        camera_lead_x = 0;
        player.boost_heat = 0;
        effects_no_gravity = 0;
    }
    Actor& ship() { return map_enemy_pool[0]; }
    ActorPart& hatch(int i) { return ship().front_parts[i]; }

    // Frames until the timeline is seen at `value`, at most `limit`.
    int run_to(int32_t value, int limit = 4000) {
        int n = 0;
        while (stage_timeline < value && n < limit) {
            frame_with_events();
            ++n;
        }
        return n;
    }
};

TEST_F(ExitScene, TheStationComesOnlyOnceTheMechWaitsWithTheViewSettled) {
    camera_lead_x = 12;  // the view still leads the mech
    run_to(1579);
    EXPECT_EQ(stage_phase, PHASE_WAIT);
    for (int i = 0; i < 50; ++i) {
        frame_with_events();
        EXPECT_LE(stage_timeline, 1580);
    }
    EXPECT_EQ(live_in(map_enemy_pool, MAP_ENEMY_COUNT, STATION), 0);
    camera_lead_x = 0;
    player.boost_heat = 3;  // nor while the booster is still hot
    for (int i = 0; i < 20; ++i) frame_with_events();
    EXPECT_EQ(live_in(map_enemy_pool, MAP_ENEMY_COUNT, STATION), 0);
    player.boost_heat = 0;
    run_to(1581);
    ASSERT_EQ(live_in(map_enemy_pool, MAP_ENEMY_COUNT, STATION), 1);
    const Actor& station = map_enemy_pool[1];  // the first free slot
    EXPECT_EQ(station.type, STATION);
    EXPECT_EQ(station.x, MAP_MIDDLE - 1.0);
    EXPECT_LE(station.y, EXIT_VIEW_TOP - 160.0 + 0.4 * 2);
}

// The five hatches open on the first frames that see 1581, 1589, ..., 1613
// and each launches its missile 26 frames after it opened.
TEST_F(ExitScene, HatchesOpenEightStepsApartAndLaunchTheirMissiles) {
    int32_t opened_at[5], launched_at[5];
    for (int i = 0; i < 5; ++i) opened_at[i] = launched_at[i] = -1;
    int32_t first_no_gravity = -1;
    int bursts = 0, missiles_seen = 0;
    std::vector<int> seen(SPAWNED_UNIT_COUNT, 0);
    run_to(1580);
    while (stage_timeline < 1720 && play_frame < 5000) {
        const int32_t seen_value = stage_timeline;
        const int32_t f = play_frame;
        quiet();
        int missiles_before = live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, MISSILE);
        frame_with_events();
        for (int i = 0; i < 5; ++i) {
            if (opened_at[i] < 0 && work_a(hatch(i)) > 0) {
                opened_at[i] = f;
                EXPECT_EQ(seen_value, 1581 + 8 * i) << i;
            }
            if (launched_at[i] < 0 && work_a(hatch(i)) == 28) launched_at[i] = f;
        }
        if (first_no_gravity < 0 && effects_no_gravity == 1) first_no_gravity = f;
        const int missiles_after = live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, MISSILE);
        if (missiles_after > missiles_before) missiles_seen += missiles_after - missiles_before;
        if (missiles_after < missiles_before) {
            bursts += missiles_before - missiles_after;
            EXPECT_TRUE(heard(SOUND_EXPLOSION_MEDIUM));
        }
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(launched_at[i], opened_at[i] + 26);
        EXPECT_EQ(hatch(i).frame, 4);  // open, and it stays open
    }
    EXPECT_EQ(first_no_gravity, opened_at[0]);
    EXPECT_EQ(missiles_seen, 5);
    EXPECT_EQ(bursts, 5);  // each at the top of the view
}

// The module bursts at 1680 and the station stays; from 1800 the mech is
// lifted, and the stage is won once it is at or above y 2782.
TEST_F(ExitScene, TheModuleBurstsAt1680AndTheLiftWinsTheStageAt2782) {
    run_to(1600);
    ASSERT_EQ(live_in(map_enemy_pool, MAP_ENEMY_COUNT, STATION), 1);
    Actor& station = map_enemy_pool[1];
    EXPECT_EQ(station.front_parts[0].state, STATE_ACTIVE);
    run_to(1680);
    quiet();
    frame_with_events();  // the first frame that sees 1680
    EXPECT_EQ(station.front_parts[0].state, STATE_FREE);
    EXPECT_EQ(station.state, STATE_ACTIVE);
    EXPECT_TRUE(heard(SOUND_EXPLOSION_MEDIUM));
    player.y = 2790.0;
    run_to(1801);
    EXPECT_EQ(stage_phase, PHASE_LIFT);
    EXPECT_EQ(boss_state, BOSS_STATE_EXIT);
    frame_with_events();
    EXPECT_EQ(boss_state, BOSS_STATE_EXIT);
    player.y = 2782.0;
    frame_with_events();
    EXPECT_EQ(boss_state, BOSS_STATE_WON);
    EXPECT_EQ(player.y, 2700.0);
}

}  // namespace
}  // namespace stage5_test
