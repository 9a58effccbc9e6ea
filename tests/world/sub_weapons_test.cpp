// The special weapons: the cluster bomb's arc, fuse and burst into bomblets
// and blasts, the missile pod's launches, patterns and homing, a whole missile
// attack's count and drain, and the beam cannon's tip, segments, hidden slots,
// cut and fading.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "services/asset_catalogue.h"
#include "tests/support/mech_rig.h"
#include "tests/support/shot_world.h"
#include "world/player_arms.h"
#include "world/player_weapons.h"

namespace {

using namespace shot_test;

constexpr int BOMB_SLOT = 69;
constexpr int EFFECT_BOMB_BURST = 1;

class SpecialWeapons : public ShotWorld {
protected:
    void SetUp() override {
        ShotWorld::SetUp();
        player.beam_cap = BEAM_UNCAPPED;
        player.special_gauge = SPECIAL_GAUGE_FULL;
    }

    // The shots' step of a frame, then the cool-downs, as the weapons update runs them.
    static void shots_frame() {
        update_player_shots();
        if (player.special_cooldown > 0) player.special_cooldown -= 1;
        play_frame += 1;
    }
};

// --- the cluster bomb ---

TEST_F(SpecialWeapons, TheBombArcsToItsApexAndBurstsIntoEveryFreeSlot) {
    player.special_weapon = SPECIAL_CLUSTER_BOMB;
    fire_special_weapon(false);  // only the first firing frame throws it
    EXPECT_TRUE(is_player_shot_free(BOMB_SLOT));
    fire_special_weapon(true);
    const PlayerShot& bomb = player_shot_pool[BOMB_SLOT];
    ASSERT_EQ(bomb.kind, SHOT_CLUSTER_BOMB);
    EXPECT_EQ(bomb.angle, 896);
    EXPECT_EQ(bomb.x, player.x + player.body_dx[0] - 4);
    EXPECT_EQ(bomb.y, player.y + player.body_dy[0] - 36);
    EXPECT_TRUE(sound_asked(SOUND_SPECIAL_SHOT));

    for (int slot = 39; slot < 44; ++slot) player_shot_pool[slot].state = STATE_ACTIVE;  // five slots busy
    for (int slot = 39; slot < 44; ++slot) player_shot_pool[slot].kind = SHOT_NONE;
    double highest = bomb.y, burst_x = 0, burst_y = 0;
    int updates = 0;
    while (bomb.state != STATE_FREE && updates < 100) {
        burst_x = bomb.x;
        burst_y = bomb.y;
        shots_frame();
        updates += 1;
        if (bomb.state != STATE_FREE) {
            EXPECT_LE(bomb.y, highest + 1e-9);
            highest = bomb.y;
        }
    }
    // 9.6 up the diagonal, 0.15 of gravity a frame: 46 moves climb to the
    // apex, the 47th update finds it falling, the 48th bursts.
    EXPECT_EQ(updates, 48);
    EXPECT_EQ(live_effects(EFFECT_BOMB_BURST), 1);
    int bomblets = 0;
    for (int slot = 44; slot <= 68; ++slot) {
        const PlayerShot& b = player_shot_pool[slot];
        if (b.kind != SHOT_BOMBLET) continue;
        bomblets += 1;
        EXPECT_EQ(b.x, burst_x);
        EXPECT_EQ(b.y, burst_y);
        EXPECT_TRUE(b.angle >= 512 || b.angle == 0) << b.angle;
    }
    EXPECT_EQ(bomblets, 25);

    // The bomblets' speeds: whole tenths of rand() % 32, then 0.8.
    shots_frame();
    for (int slot = 44; slot <= 68; ++slot) {
        const double speed = player_shot_pool[slot].speed;
        EXPECT_TRUE(speed == 0.8 || speed == 1.8 || speed == 2.8 || speed == 3.8) << speed;
    }
}

TEST_F(SpecialWeapons, AnEmptyRangeTakesThirtyBomblets) {
    shot_after_first_update(BOMB_SLOT, SHOT_CLUSTER_BOMB, 0, 300, 200, 896).state = STATE_DYING;
    shots_frame();
    EXPECT_EQ(live_shots(SHOT_BOMBLET), 30);
    EXPECT_TRUE(is_player_shot_free(BOMB_SLOT));
}

TEST_F(SpecialWeapons, AnArmedFuseBurstsTheBombOnTheEighthUpdateAfterATouch) {
    PlayerShot& bomb = shot_after_first_update(BOMB_SLOT, SHOT_CLUSTER_BOMB, 0, 300, 250, 896);
    EXPECT_EQ(bomb.hit_delay, SHOT_FUSE_ARMED);
    bomb.hit_delay = 8;  // what the hit pass leaves on a touch
    std::vector<int> states;
    for (int i = 0; i < 8; ++i) {
        shots_frame();
        states.push_back(bomb.state);
    }
    EXPECT_EQ(states, (std::vector<int>{2, 2, 2, 2, 2, 2, 3, 0}));
    EXPECT_EQ(live_shots(SHOT_BOMBLET), 30);
}

TEST_F(SpecialWeapons, ABombletSurvivesEarlyTouchesThenBecomesABlast) {
    PlayerShot& b = shot_after_first_update(40, SHOT_BOMBLET, 0, 300, 100, 768);
    EXPECT_EQ(b.map_test_delay, 23);
    b.state = STATE_DYING;  // a touch in its first frames
    shots_frame();
    EXPECT_EQ(b.state, STATE_ACTIVE);
    EXPECT_EQ(b.kind, SHOT_BOMBLET);
    while (b.map_test_delay > 0) shots_frame();
    b.state = STATE_DYING;  // a later touch
    shots_frame();
    ASSERT_EQ(b.kind, SHOT_BOMBLET_BLAST);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.frame, 0);
    const double x = b.x;
    std::vector<int> damage;
    forget_sounds();
    for (int i = 0; i < 20 && b.state != STATE_FREE; ++i) {
        shots_frame();
        if (i == 0) {
            EXPECT_TRUE(sound_asked(SOUND_CLUSTER_BURST));
        }
        if (b.state != STATE_FREE) damage.push_back(b.damage);
    }
    EXPECT_EQ(b.x, x);
    // Ages 1 to 11: 4 until the frame passes 1 (age 6), 3 until it reaches 3 (age 9).
    EXPECT_EQ(damage, (std::vector<int>{4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2}));
}

// --- the missile pod ---

TEST_F(SpecialWeapons, MissilesLeaveEveryThirdFrameFromTheThreeTubes) {
    player.special_weapon = SPECIAL_MISSILE_POD;
    for (int16_t facing : {3, 0}) {
        clear_player_shot_pool();
        player.facing = facing;
        player.missile_count = 0;
        for (int f = 0; f < 9; ++f) {
            fire_special_weapon(f == 0);
            shots_frame();
        }
        EXPECT_EQ(player.missile_count, 3);
        const double s = facing == 3 ? 1 : -1;
        const int right = facing == 3 ? 1 : 0;
        for (int m = 0; m < 3; ++m) {
            const PlayerShot& missile = player_shot_pool[39 + m];
            ASSERT_EQ(missile.kind, SHOT_MISSILE);
            EXPECT_EQ(missile.launch_pattern, (m + 500 * right) % 7);
            EXPECT_EQ(missile.launch_angle, right ? 832 : 704);
            EXPECT_EQ(missile.damage, 36);
        }
        // The tubes step 4 px back and 2 px up from launch to launch.
        EXPECT_EQ(player_shot_pool[40].spawn_x - player_shot_pool[39].spawn_x, -4 * s);
        EXPECT_EQ(player_shot_pool[41].spawn_y - player_shot_pool[40].spawn_y, -2);
    }

    // A full pod fires nothing, but the cool-down still runs.
    for (int slot = 39; slot <= 69; ++slot) player_shot_pool[slot].state = STATE_ACTIVE;
    player.special_cooldown = 0;
    fire_special_weapon(false);
    EXPECT_EQ(player.special_cooldown, 3);
    EXPECT_EQ(player.missile_count, 3);
}

TEST_F(SpecialWeapons, AMissileWithoutTargetFliesItsPatternThenTurnsBack) {
    PlayerShot& m = shot_after_first_update(39, SHOT_MISSILE, 0, 320, 100, 0);  // pattern 0, launched left
    ASSERT_EQ(m.launch_pattern, 0);
    double last_speed = m.speed;
    int pattern_updates = 1;
    while (m.launch_pattern != 3 && pattern_updates < 60) {
        shots_frame();
        pattern_updates += 1;
        if (m.launch_pattern != 3) {
            EXPECT_NEAR(last_speed - m.speed, 0.3, 1e-9);
            last_speed = m.speed;
        }
    }
    EXPECT_LE(m.speed, 0.3);
    EXPECT_EQ(pattern_updates, 31);
    // Homing phase with nothing offered: speeds up and turns back to 704.
    int last_angle = m.angle;
    while (m.speed < 9 && m.state == STATE_ACTIVE) {
        shots_frame();
        EXPECT_LE(std::abs(angle_difference(m.angle, last_angle)), 16);
        last_angle = m.angle;
    }
    shots_frame();
    EXPECT_EQ(m.angle, last_angle);  // at full speed with no target: straight on
    EXPECT_EQ(m.homing_state, 1);

    // A target offered by the last hit pass turns it by 16 at most.
    m.state = STATE_ACTIVE;
    m.x = 320;
    m.y = 200;
    m.angle = 0;
    m.homing_state = 2;
    m.target_x = 320;
    m.target_y = 400;  // straight below
    shots_frame();
    EXPECT_EQ(m.angle, 16);
    EXPECT_DOUBLE_EQ(m.target_distance_sq, 200.0 * 200.0);
    // After 180 frames it gives up homing.
    m.age = 200;
    m.homing_state = 2;
    shots_frame();
    EXPECT_EQ(m.angle, 16);
}

TEST_F(SpecialWeapons, AMissileStopsAtTheFloorAfterOneMoreMove) {
    PlayerShot& m = shot_after_first_update(39, SHOT_MISSILE, 0, 320, 200, 0);
    m.y = FLOOR_TOP - 3;
    m.launch_pattern = 3;
    m.angle = 256;  // straight down at full speed
    m.speed = 9;
    m.vx = 0;
    m.vy = 9;
    const double y = m.y;
    shots_frame();
    EXPECT_EQ(m.state, STATE_DYING);
    EXPECT_DOUBLE_EQ(m.y, y + 9);
    std::vector<int> frames;
    while (m.state != STATE_FREE && frames.size() < 40) {
        shots_frame();
        frames.push_back(m.frame);
    }
    EXPECT_EQ(frames.size(), 24u);  // impact frames 8..11, six updates each
}

TEST(MissileAttack, TheGaugeDrainsSixtyAFrameForTwentySevenMissiles) {
    test_support::MechRig rig;
    ASSERT_TRUE(rig.start(wide_flat_map()));
    fill_boot_tables();
    rig.frames(8, test_support::HOLD_NONE);
    player.special_weapon = SPECIAL_MISSILE_POD;
    player.special_drain = 60;
    player.special_left = 1;
    player.special_gauge = SPECIAL_GAUGE_FULL;
    int missiles_seen = 0;
    int16_t last_gauge = player.special_gauge;
    bool draining = false;
    for (int f = 0; f < 200; ++f) {
        rig.frame(f == 0 ? test_support::HOLD_SPECIAL : test_support::HOLD_NONE);
        update_player_weapons(rig.buttons());
        if (player.special_gauge < last_gauge) {
            if (player.special_gauge > 0) {
                EXPECT_EQ(last_gauge - player.special_gauge, 60);
            }
            draining = true;
        }
        last_gauge = player.special_gauge;
        missiles_seen = player.missile_count;
    }
    EXPECT_TRUE(draining);
    EXPECT_EQ(player.special_left, 0);
    EXPECT_EQ(missiles_seen, 27);  // firing frames 1, 4, ..., 79 of 81
    // The gauge refills, but with no use left a press starts nothing.
    for (int f = 0; f < 600 && player.special_gauge < SPECIAL_GAUGE_FULL; ++f) rig.frame(test_support::HOLD_NONE);
    EXPECT_EQ(player.special_gauge, SPECIAL_GAUGE_FULL);
    rig.frame(test_support::HOLD_SPECIAL);
    EXPECT_EQ(player.special_firing, 0);
}

TEST(SpecialStocks, UsesByMainWeaponAndDrainsByWeapon) {
    fill_boot_tables();
    const int16_t stock[MAIN_WEAPON_COUNT][SPECIAL_WEAPON_COUNT] = {{18, 9, 3}, {12, 6, 2}, {6, 3, 1}};
    for (int m = 0; m < MAIN_WEAPON_COUNT; ++m) {
        for (int w = 0; w < SPECIAL_WEAPON_COUNT; ++w)
            EXPECT_EQ(special_stock_table[m][w], stock[m][w]) << m << " " << w;
    }
    const int16_t drain[SPECIAL_WEAPON_COUNT] = {600, 60, 40};
    for (int16_t w = 0; w < SPECIAL_WEAPON_COUNT; ++w) {
        player.special_weapon = w;
        EXPECT_EQ(get_special_drain(), drain[w]) << w;
    }
}

// --- the beam cannon ---

TEST_F(SpecialWeapons, TheBeamGrowsASegmentEverySecondFrameWithHiddenSlots) {
    player.special_weapon = SPECIAL_BEAM_CANNON;
    player.special_firing = 1;
    player.beam_angle = 0;
    fire_special_weapon(true);
    fire_special_weapon(false);
    EXPECT_EQ(player_shot_pool[BOMB_SLOT].kind, SHOT_BEAM_TIP);
    EXPECT_EQ(player_shot_pool[39].kind, SHOT_BEAM_SEGMENT);
    EXPECT_TRUE(sound_asked(SOUND_SPECIAL_SHOT));
    std::vector<int> spawn_frames;
    for (int f = 1; f <= 30; ++f) {
        update_player_weapons(MechButtons{});  // nothing held
        update_hit_detection();
        play_frame += 1;
        const int before = player.missile_count;
        fire_special_weapon(false);
        if (player.missile_count != before) spawn_frames.push_back(f);
    }
    for (size_t i = 1; i < spawn_frames.size(); ++i) EXPECT_EQ(spawn_frames[i] - spawn_frames[i - 1], 2);
    for (int slot = 39; slot <= 68; ++slot) {
        const PlayerShot& s = player_shot_pool[slot];
        if (s.kind != SHOT_BEAM_SEGMENT || s.state == STATE_FREE) continue;
        EXPECT_EQ(s.frame < 0, slot % 6 == 0) << slot;
    }
    // The levels cycle 3, 2, 1, 0 and the tip stands at the front of last
    // frame's beam.
    EXPECT_EQ(player_shot_pool[39].level, 3);
    EXPECT_EQ(player_shot_pool[40].level, 2);
    EXPECT_EQ(player_shot_pool[42].level, 0);
    const PlayerShot& tip = player_shot_pool[BOMB_SLOT];
    EXPECT_EQ(tip.state, STATE_DYING);
    EXPECT_DOUBLE_EQ(tip.x - tip.beam_origin_x, (player.beam_steps_last - 1) * 15.0);
    EXPECT_EQ(player_shot_pool[39].alpha, 0);  // the front segment is not drawn
    EXPECT_EQ(player_shot_pool[40].alpha, 255);
}

TEST_F(SpecialWeapons, AHiddenSegmentStillHitsAndASurvivorCutsTheBeam) {
    player.special_weapon = SPECIAL_BEAM_CANNON;
    Actor& a = place_actor(map_enemy_pool, 0, 400, 150, 3, 20);
    a.hit_points = 500;
    for (int i = 0; i < 3; ++i) {
        PlayerShot& s = shot_after_first_update(42 + i, SHOT_BEAM_SEGMENT, 0, 0, 0, 0);
        s.frame = i == 0 ? -1 : 4;
        const double xs[3] = {100, 250, 600};  // all clear of the target...
        s.x = xs[i];
        s.y = 150;
        s.hit_x[0] = static_cast<int16_t>(s.x);
        s.hit_y[0] = static_cast<int16_t>(s.y);
        s.beam_step = static_cast<int16_t>(10 - 3 * i);
    }
    // ...the hidden slot-42 segment is moved onto the target.
    player_shot_pool[42].hit_x[0] = 400;
    update_hit_detection();
    EXPECT_EQ(a.hit_points, 500 - 41);
    EXPECT_EQ(player.beam_cap, 10);
    EXPECT_EQ(player_shot_pool[42].state, STATE_DYING);

    // On their next update the segments at or beyond step 10 go, and the
    // stopped one with them.
    player_shot_pool[43].beam_step = 12;
    update_player_shots();
    EXPECT_EQ(player_shot_pool[42].state, STATE_FREE);
    EXPECT_EQ(player_shot_pool[43].state, STATE_FREE);
    EXPECT_EQ(player_shot_pool[44].state, STATE_ACTIVE);
}

TEST_F(SpecialWeapons, TheBeamFadesWithTheGaugeAndEndsWithIt) {
    player.special_weapon = SPECIAL_BEAM_CANNON;
    player.beam_angle = 0;
    fire_special_weapon(true);
    fire_special_weapon(false);
    update_player_shots();
    player.special_gauge = 629;
    update_player_shots();
    EXPECT_EQ(player_shot_pool[BOMB_SLOT].alpha, 62 * 4);
    EXPECT_EQ(player_shot_pool[39].alpha, 62 * 4);
    player.special_gauge = 0;
    update_player_shots();
    EXPECT_TRUE(is_player_shot_free(BOMB_SLOT));
    EXPECT_TRUE(is_player_shot_free(39));
}

}  // namespace
