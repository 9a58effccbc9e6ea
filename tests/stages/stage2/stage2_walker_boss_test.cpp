// The stage-2 walker boss on a flat floor at y 600: it stands until trigger 2,
// its punch charges and shoots out to 400 px with stage_event_value 2000 at
// full reach (which sets off the building), the gatling and the beam wait for
// the first punch, and it wins the stage when it touches down at y 920.
#include <vector>

#include "tests/support/stage2_fixture.h"

namespace {

using stage2_test::FLOOR_Y;
using stage2_test::STANDING_Y;

constexpr int WALKER_BOSS = 11, BUILDING = 14;
constexpr int PUNCH_ARM = 4, FRONT_FOREARM = 7, BEAM_CANNON = 5;
constexpr int GATLING_BULLET = 25, CANNON_LASER = 11;
constexpr int DEATH_RING = 32;

class Stage2WalkerBoss : public stage2_test::Stage2World {
protected:
    void SetUp() override {
        Stage2World::SetUp();
        player.x = 1000.0;
        player.y = STANDING_Y;
        view_at(900.0, 150.0);
    }

    Actor& boss() { return map_enemy_pool[0]; }
    ActorPart& punch() { return boss().front_parts[PUNCH_ARM]; }

    Actor& stand_at(double x) {
        place(map_enemy_pool, 0, WALKER_BOSS, x, 560.0);
        frame();
        return boss();
    }
};

TEST_F(Stage2WalkerBoss, StandsOnTheFloorUntilTriggerTwoThenStartsTheFightWithAPunch) {
    stand_at(1600.0);
    EXPECT_EQ(boss().y, FLOOR_Y - 409.0);
    frames(50);
    EXPECT_EQ(boss().x, 1600.0);
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(punch().fire_timer, 0);
    boss_triggers[2] = 1;
    frame();
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(music_request, MUSIC_BOSS);
    EXPECT_EQ(enemy_gauge_max[0], 2700);
    EXPECT_EQ(enemy_gauge_value[0], 2700);
    // Requested at the start (its age set to where the punch beat falls);
    // since it stands, the charge begins on the next frame.
    EXPECT_EQ(punch().fire_timer, 3);
    EXPECT_EQ(boss().speed, 0.0);
    frame();
    EXPECT_EQ(punch().fire_timer, 2);
}

TEST_F(Stage2WalkerBoss, ItsPunchShootsOutTo400WithTheSignal2000AndSetsOffTheBuilding) {
    stand_at(1600.0);
    place(map_enemy_pool, 3, BUILDING, 1220.0, 320.0);
    frame();
    boss_triggers[2] = 1;
    int charge_frames = 0, full_reach_frames = 0, first_full_at = -1, building_off_at = -1;
    double longest = 0.0;
    bool sounded = false;
    std::vector<int> hit_modes;
    for (int f = 0; f < 400 && (building_off_at < 0 || punch().fire_timer != 0); ++f) {
        quiet();
        const int16_t before = punch().fire_timer;
        frame();
        if (punch().fire_timer == 2) ++charge_frames;
        if (punch().fire_timer == 1 && before == 2) sounded = heard(SOUND_STAGE_48);
        if (punch().fire_timer == 1 || before == 1) hit_modes.push_back(punch().hit_mode);
        if (part_work(punch(), 0) >= 400.0 && before == 1) {
            ++full_reach_frames;
            if (first_full_at < 0) {
                first_full_at = f;
                EXPECT_EQ(stage_event_value, 2000);
            }
        }
        if (first_full_at < 0) {
            EXPECT_EQ(stage_event_value, 0) << f;
        }
        if (building_off_at < 0 && map_enemy_pool[3].substate == 1) building_off_at = f;
        if (punch().offset_x > longest) longest = punch().offset_x;
    }
    EXPECT_EQ(charge_frames, 100);  // the counter passes 100 on the next frame
    EXPECT_TRUE(sounded);
    EXPECT_EQ(longest, 400.0);
    EXPECT_EQ(full_reach_frames, 17);
    ASSERT_FALSE(hit_modes.empty());
    EXPECT_EQ(hit_modes.front(), 1);  // shots pass through the flying fist
    // The building, in a later slot, goes off on the frame of the first full reach.
    EXPECT_EQ(building_off_at, first_full_at);
    EXPECT_EQ(work_a(boss().front_parts[FRONT_FOREARM]), 1);
    // It pulls back at 7 px a frame to 128.
    frames(40);
    EXPECT_EQ(punch().offset_x, 128.0);
    EXPECT_EQ(punch().hit_mode, 2);
}

TEST_F(Stage2WalkerBoss, ItsGatlingAndBeamFireOnlyOnceAFirstPunchHasLanded) {
    struct Case {
        bool punched_before;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SetUp();
        stand_at(1600.0);
        if (c.punched_before) work_a(boss().front_parts[FRONT_FOREARM]) = 1;
        boss_triggers[2] = 1;
        int gatling_bullets = 0, beam_frames = 0;
        bool seen[ENEMY_BULLET_COUNT] = {};
        for (int f = 0; f < 2200; ++f) {
            frame();
            punch().fire_timer = 0;  // no punch ever comes
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
                const EnemyBullet& e = enemy_bullet_pool[b];
                const bool live = e.state != STATE_FREE && e.kind == GATLING_BULLET;
                if (live && !seen[b]) ++gatling_bullets;
                seen[b] = live;
            }
            beam_frames += live_bullets(CANNON_LASER) > 0 || boss().back_parts[BEAM_CANNON].fire_timer != 0;
        }
        if (c.punched_before) {
            EXPECT_GT(gatling_bullets, 0);
            EXPECT_GT(beam_frames, 0);
        } else {
            EXPECT_EQ(gatling_bullets, 0);
            EXPECT_EQ(beam_frames, 0);
        }
    }
}

TEST_F(Stage2WalkerBoss, SinksWhenDestroyedAndWinsTheStageOnTouchingDownAtY920) {
    struct Case {
        double y;
        int frames_to_win;  // the dying frame included
    };
    // From its stand at y 191 it falls with gravity 0.075 to y 920; one already
    // at 920 or below lands on its first sinking frame.
    for (const Case& c : {Case{FLOOR_Y - 409.0, 140}, Case{950.0, 1}}) {
        SetUp();
        stand_at(1600.0);
        boss_triggers[2] = 1;
        frame();
        boss().y = c.y;
        boss().state = STATE_DYING;
        int frames_to_win = 0;
        while (boss_state != BOSS_STATE_WON && frames_to_win < 400) {
            quiet();
            frame();
            ++frames_to_win;
        }
        EXPECT_EQ(frames_to_win, c.frames_to_win) << c.y;
        EXPECT_EQ(music_request, MUSIC_KEEP) << c.y;
        EXPECT_TRUE(heard(SOUND_BOSS_DEATH)) << c.y;
        EXPECT_EQ(enemy_gauge_value[0], 0) << c.y;
        EXPECT_EQ(boss().frame, 1) << c.y;
        int rings = 0;
        for (const Effect& e : effect_pool) rings += e.state != STATE_FREE && e.kind == DEATH_RING;
        EXPECT_EQ(rings, 1) << c.y;
    }
}

}  // namespace
