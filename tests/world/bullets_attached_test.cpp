// Bullets tied to a firing part, on a hand-placed actor and part: laser
// segments on the part's ray with their alpha, damage and drawn beam, the cut
// at the part's beam stop, released and dying beams, map impacts; pulses,
// flames, charge particles and glows; and bullets that were never attached.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/bullet_fixture.h"

namespace {

using namespace bullet_test;

class AttachedBullets : public BulletWorld {
protected:
    // One frame as the game runs it: the driver's bookkeeping, the part's
    // handler firing a segment, then the bullets' pass.
    int16_t fire_laser_frame(int kind, double along = 10.0) {
        driver_beam_bookkeeping();
        const int16_t slot = gun().firing ? fire_from_gun(kind, along, 0.0, 0) : -1;
        update_enemy_bullets();
        ++play_frame;
        return slot;
    }
};

TEST_F(AttachedBullets, LaserSegmentsStandOnThePartsRayOneStepPerFrameOfAge) {
    place_gun(100, 200, 0);
    for (int frame = 0; frame < 4; ++frame) fire_laser_frame(9);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        const EnemyBullet& b = enemy_bullet_pool[slot];
        const int age = 4 - slot;
        EXPECT_EQ(b.age, age);
        EXPECT_DOUBLE_EQ(b.x, 110.0 + 16.0 * age);
        EXPECT_DOUBLE_EQ(b.y, 200.0);
        EXPECT_EQ(b.hit_x[0], b.x);
        EXPECT_EQ(b.start_x, 110.0);
        EXPECT_DOUBLE_EQ(b.beam_end_x, 110.0 + 16.0 * 3);  // as long as the beam was last frame
        EXPECT_EQ(b.damage, 16);
        EXPECT_EQ(b.hit_radius[0], 12);
        EXPECT_EQ(b.scale_percent, 60);
        EXPECT_EQ(b.beam_image, 1);
        EXPECT_EQ(b.beam_half_width, 24);
        // Only the front segment gives up its own sprite.
        EXPECT_EQ(b.alpha, slot == 0 ? -400 : 400);
        EXPECT_EQ(b.flash_frame, age < 3 ? (3 / 2) % 4 : 100);
    }
    EXPECT_EQ(gun().beam_steps, 4);

    // The part turns: every segment follows it along the new ray, muzzle
    // measured from the part's drawn height.
    gun().angle = 64;
    gun().draw_offset_y = 5;
    fire_laser_frame(9);
    const EnemyBullet& front = enemy_bullet_pool[0];
    const double muzzle_x = offset_x_by_angle(100, 10, 0, 64);
    const double muzzle_y = offset_y_by_angle(205, 10, 0, 64);
    EXPECT_EQ(front.angle, 64);
    EXPECT_DOUBLE_EQ(front.x, muzzle_x + 5 * (cos_table[64] * 16.0));
    EXPECT_DOUBLE_EQ(front.y, muzzle_y + 5 * (sin_table[64] * 16.0));
}

TEST_F(AttachedBullets, TheBeamStopCutsEverySegmentThatReachedItAndTheBeamGrowsBack) {
    place_gun(100, 200, 0);
    for (int frame = 0; frame < 6; ++frame) fire_laser_frame(9);
    gun().beam_stop = 3;  // hit detection: a segment of age 3 met the shield
    fire_laser_frame(9);
    // Ages now 1 (new) and 2 remain; those that reached 3 are gone.
    EXPECT_EQ(live_bullets(), 2);
    EXPECT_EQ(gun().beam_steps, 2);
    gun().beam_stop = 9999;
    for (int grow = 3; grow <= 5; ++grow) {
        fire_laser_frame(9);
        EXPECT_EQ(gun().beam_steps, grow);
        EXPECT_EQ(live_bullets(), grow);
    }
    // The drawn beam ends where the farthest segment stood last frame.
    for (const EnemyBullet& b : enemy_bullet_pool) {
        if (b.state != STATE_FREE) {
            EXPECT_DOUBLE_EQ(b.beam_end_x, 110.0 + 16.0 * 4);
        }
    }
}

TEST_F(AttachedBullets, AFadingBeamNoLongerHurts) {
    struct Case {
        int16_t fire_timer;
        int16_t damage;
    } cases[] = {{16, 16}, {15, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fire_timer);
        SetUp();
        place_gun(100, 200, 0);
        gun().fire_timer = c.fire_timer;
        const int16_t slot = fire_laser_frame(9);
        EXPECT_EQ(enemy_bullet_pool[slot].damage, c.damage);
        EXPECT_EQ(enemy_bullet_pool[slot].alpha, -c.fire_timer * 8);
    }
}

TEST_F(AttachedBullets, AReleasedBeamFliesOnAndADyingPartTakesEveryBulletWithIt) {
    place_gun(100, 200, 0);
    for (int frame = 0; frame < 3; ++frame) fire_laser_frame(11);
    gun().firing = 0;
    gun().angle = 256;  // no longer followed
    const double before = enemy_bullet_pool[0].x;
    fire_laser_frame(11);
    EXPECT_DOUBLE_EQ(enemy_bullet_pool[0].x, before + 16.0);
    EXPECT_EQ(enemy_bullet_pool[0].angle, 0);

    // Every kind tied to the part goes the moment the part dies.
    gun().firing = 1;
    for (int kind : {8, 10, 16, 17, 18, 19}) fire_from_gun(kind, 0, 0, 20, 2.0);
    update_enemy_bullets();
    const int tied = live_bullets();
    EXPECT_EQ(tied, 9);
    gun().state = 4;
    update_enemy_bullets();
    EXPECT_EQ(live_bullets(), 0);
}

TEST_F(AttachedBullets, LaserSegmentsStartByKindAndSituation) {
    struct Case {
        const char* what;
        int kind;
        int16_t half, stage, music;
        double speed;
        int16_t scale, half_width, damage;
        uint8_t can_hit;
        int16_t beam_image;
    } cases[] = {
        {"laser, stage 5: harmless", 9, 2, 5, 1, 16, 80, 40, 0, 0, 0},
        {"laser, boss music", 9, 1, 2, 1, 16, 100, 36, 18, 1, 1},
        {"laser", 9, 1, 2, 0, 16, 60, 24, 16, 1, 1},
        {"cannon laser, stage 5", 11, 2, 5, 1, 16, 80, 40, 20, 1, 0},
        {"cannon laser, stage 3", 11, 1, 3, 1, 16, 80, 24, 16, 1, 0},
        {"cannon laser, boss music", 11, 2, 4, 1, 16, 100, 36, 18, 1, 0},
        {"cannon laser", 11, 1, 1, 0, 16, 60, 12, 14, 1, 0},
        {"heavy laser, stage 4", 15, 2, 4, 0, 24, 100, 80, 32, 1, 1},
        {"heavy laser", 15, 2, 6, 1, 20, 50, 40, 24, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sheet_set(c.half, c.stage);
        music_request = c.music;
        place_gun(100, 200, 0);
        const int16_t slot = fire_laser_frame(c.kind);
        const EnemyBullet& b = enemy_bullet_pool[slot];
        EXPECT_EQ(b.speed, c.speed);
        EXPECT_EQ(b.scale_percent, c.scale);
        EXPECT_EQ(b.beam_half_width, c.half_width);
        EXPECT_EQ(b.hit_radius[0], c.half_width / 2);
        EXPECT_EQ(b.damage, c.damage);
        EXPECT_EQ(b.can_hit, c.can_hit);
        EXPECT_EQ(b.beam_image, c.beam_image);
        EXPECT_EQ(b.additive, 1);
        EXPECT_EQ(b.rotate_sprite, 1);
    }
}

TEST_F(AttachedBullets, ASegmentThatMeetsTheMapGoesAndOnlyAVisibleHarmfulOneLeavesAnImpact) {
    struct Case {
        int16_t frame;
        int16_t fire_timer;
        bool impact;
    } cases[] = {{4, 50, true}, {-1, 50, false}, {4, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " timer " << c.fire_timer);
        SetUp();
        load_floor();
        place_gun(320, 300, 256);  // straight down at the floor 100 pixels below
        gun().fire_timer = c.fire_timer;
        const int16_t slot = fire_from_gun(9, 0, 0, 0);
        enemy_bullet_pool[slot].frame = c.frame;
        rt::srand(1);
        int age = 0;
        while (enemy_bullet_pool[slot].state != STATE_FREE && age < 20) {
            driver_beam_bookkeeping();
            update_enemy_bullets();
            ++age;
        }
        // At age 7 the step ahead from y 396 crosses the floor's top.
        EXPECT_EQ(age, 7);
        int impacts = 0;
        for (const Effect& effect : effect_pool) impacts += effect.state != STATE_FREE && effect.kind == 22;
        EXPECT_EQ(impacts, c.impact ? 1 : 0);
        const int next = rt::rand();
        EXPECT_EQ(next, rand_after(c.impact ? 1 : 0));
    }
}

TEST_F(AttachedBullets, ThePulseRunsAlongTheRayAndFlickers) {
    place_gun(100, 200, 0);
    const int16_t slot = fire_from_gun(8, 0, 0, 0, 6.0);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();  // set up
    EXPECT_EQ(b.alpha, 32);
    EXPECT_EQ(b.flash_frame, 99);
    for (int frame = 0; frame < 5; ++frame) {
        play_frame = frame * 2;
        update_enemy_bullets();
    }
    // Its steps count from its first even frame, one a frame.
    EXPECT_EQ(b.param, 4);
    EXPECT_DOUBLE_EQ(b.x, 100.0 + 4 * 6.0);
    EXPECT_EQ(b.frame, 4 + (8 / 2) % 3);
    gun().state = 4;
    update_enemy_bullets();
    EXPECT_EQ(b.state, STATE_FREE);
}

TEST_F(AttachedBullets, TheMuzzleFlameGrowsBySizeAndShrinksAwayOnceThePartStops) {
    struct Case {
        int16_t param;
        int frames_per_step;
        int16_t largest;
    } cases[] = {{0, 1, 160}, {100, 1, 160}, {50, 2, 80}, {200, 1, 160}, {-5, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        SetUp();
        place_gun(100, 200, 0);
        const int16_t slot = fire_from_gun(16, 0, 0, c.param);
        EnemyBullet& b = enemy_bullet_pool[slot];
        update_enemy_bullets();  // set up, and its first step at age 1
        run_frames(4 * c.frames_per_step - 1);
        EXPECT_EQ(b.scale_percent, std::min<int>(8, c.largest));
        EXPECT_EQ(b.x, 100.0);
        run_frames(100 * c.frames_per_step);
        EXPECT_EQ(b.scale_percent, c.largest);
        gun().firing = 0;
        int frames = 0;
        while (b.state != STATE_FREE && frames < 20000) {
            update_enemy_bullets();
            ++frames;
        }
        EXPECT_EQ(b.state, STATE_FREE);
        EXPECT_EQ(b.scale_percent, 0);
    }
}

TEST_F(AttachedBullets, AChargeParticleClosesOnTheMuzzleFromItsRandomDirection) {
    place_gun(100, 200, 0);
    const int16_t slot = fire_from_gun(17, 0, 0, 50);
    EnemyBullet& b = enemy_bullet_pool[slot];
    rt::srand(1);
    update_enemy_bullets();
    EXPECT_EQ(b.variant, rand_after(0) % 1024);
    // 50 * 90 / 100 pixels out, and it has closed in once already.
    EXPECT_NEAR(std::hypot(b.x - 100, b.y - 200), 45.0, 1e-9);
    EXPECT_DOUBLE_EQ(b.vx, 45.0 - 0.1);
    EXPECT_EQ(b.frame, 6);
    EXPECT_EQ(b.beam_half_width, 11);
    EXPECT_DOUBLE_EQ(b.vy, 0.1);
    update_enemy_bullets();  // age 2: a step of 100 / 50 frames speeds it up
    EXPECT_NEAR(std::hypot(b.x - 100, b.y - 200), 45.0 - 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(b.vx, 45.0 - 0.1 - 0.1);
    EXPECT_DOUBLE_EQ(b.vy, 0.1 + 0.3);
    int frames = 0;
    while (b.state != STATE_FREE && frames < 200) {
        update_enemy_bullets();
        ++frames;
    }
    EXPECT_EQ(b.state, STATE_FREE);
    EXPECT_LT(frames, 30);
    EXPECT_EQ(b.frame, 11);  // ran up to its last frame
}

TEST_F(AttachedBullets, InStageFiveChargingMuzzlesFaceBackAlongThePart) {
    for (int16_t stage : {4, 5}) {
        SCOPED_TRACE(stage);
        SetUp();
        sheet_set(2, stage);
        place_gun(100, 200, 100);
        const int16_t flame = fire_from_gun(16, 20, 0, 0);
        const int16_t glow = fire_from_gun(18, 20, 0, 0);
        run_frames(2);
        const int16_t facing = stage == 5 ? 612 : 100;
        for (int16_t slot : {flame, glow}) {
            EXPECT_EQ(enemy_bullet_pool[slot].angle, facing);
            EXPECT_EQ(enemy_bullet_pool[slot].x, offset_x_by_angle(100, 20, 0, facing));
        }
    }
}

TEST_F(AttachedBullets, AChargeParticleOfNegativeSizeUsesTheSmallFrames) {
    place_gun(100, 200, 0);
    const int16_t slot = fire_from_gun(17, 0, 0, -40);
    const int16_t oversized = fire_from_gun(17, 0, 0, 250);  // kept to 100: a step of one frame
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[slot].param, 40);
    EXPECT_EQ(enemy_bullet_pool[slot].frame, 0);
    EXPECT_EQ(enemy_bullet_pool[slot].beam_half_width, 5);
    EXPECT_EQ(enemy_bullet_pool[oversized].param, 100);
    EXPECT_DOUBLE_EQ(enemy_bullet_pool[oversized].vx, 90.0 - 0.1);
    EXPECT_DOUBLE_EQ(enemy_bullet_pool[oversized].vy, 0.1 + 0.3);
    update_enemy_bullets();
    EXPECT_DOUBLE_EQ(enemy_bullet_pool[oversized].vy, 0.1 + 0.3 + 0.3);
}

TEST_F(AttachedBullets, TheChargeGlowSwellsThenRunsThroughItsFrames) {
    place_gun(100, 200, 0);
    const int16_t slot = fire_from_gun(18, 0, 0, 40);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();  // set up at 100, and grown once
    EXPECT_EQ(b.scale_percent, 104);
    EXPECT_EQ(b.frame, 4);
    EXPECT_EQ(b.beam_half_width, 7);
    run_frames(13);  // 4 a frame, short of 160 = 40 * 400 / 100
    EXPECT_EQ(b.scale_percent, 156);
    EXPECT_EQ(b.frame, 4);
    int frames = 0;
    while (b.state != STATE_FREE && frames < 100) {
        update_enemy_bullets();
        ++frames;
    }
    // Full at age 15, then a frame on every fourth frame of age: 5, 6, 7 at
    // ages 16, 20 and 24, past its last at age 28, gone the frame after.
    EXPECT_EQ(b.frame, 8);
    EXPECT_EQ(frames, 15);
}

TEST_F(AttachedBullets, MuzzleGlowsGrowWhileThePartFiresAndShrinkAfter) {
    struct Case {
        const char* what;
        int16_t half;
        int16_t angle;
        int16_t start_frame;
        int16_t param;
        int16_t largest;
        int16_t frame_after_two;
    } cases[] = {
        {"first set, even spawn angle", 1, 0, 0, 0, 60, 0},
        {"first set, odd spawn angle", 1, 1, 0, 0, 60, 1},
        {"second set, still", 2, 0, 0, 80, 80, 0},
        {"second set, animated", 2, 0, 5, 80, 80, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sheet_set(c.half, c.half == 1 ? 1 : 4);
        place_gun(100, 200, 0);
        const int16_t slot = spawn_enemy_bullet(19, c.angle, 0.0, 0, 0, 0);
        attach_enemy_bullet(slot, 0, 0, 0, 0, map_enemy_pool, shooter().front_parts, c.param);
        EnemyBullet& b = enemy_bullet_pool[slot];
        b.variant = c.start_frame;
        update_enemy_bullets();
        run_frames(2);
        EXPECT_EQ(b.frame, c.frame_after_two);
        run_frames(60);
        EXPECT_EQ(b.scale_percent, c.largest);
        if (c.start_frame > 0) {
            EXPECT_GE(b.frame, 1);
            EXPECT_LE(b.frame, 6);
        }
        gun().firing = 0;
        run_frames(c.largest / 4 + 1);
        EXPECT_EQ(b.state, STATE_FREE);
    }
}

// The part handlers spawn these at the world's origin; the first update must
// put them at the muzzle, or a view far from the origin removes them at once.
TEST_F(AttachedBullets, AMuzzleBulletSpawnedAtTheOriginStartsAtTheMuzzleOfAFarPart) {
    for (int16_t half : {1, 2}) {
        for (int kind : {8, 16, 17, 18, 19}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " set " << half);
            SetUp();
            sheet_set(half, half == 1 ? 1 : 4);
            scroll_x = -3000.0;
            scroll_y = -1000.0;
            place_gun(3320, 1210, 0);
            const int16_t slot = fire_from_gun(kind, 10, 0, 40, 6.0);
            ASSERT_GE(slot, 0);
            update_enemy_bullets();
            const EnemyBullet& b = enemy_bullet_pool[slot];
            ASSERT_EQ(b.state, STATE_ACTIVE);
            EXPECT_DOUBLE_EQ(b.muzzle_x, 3330.0);
            EXPECT_DOUBLE_EQ(b.muzzle_y, 1210.0);
            // The particle starts out on its circle round the muzzle; the rest on it.
            const double from_muzzle = kind == 17 ? 36.0 : 0.0;
            EXPECT_NEAR(std::hypot(b.x - 3330.0, b.y - 1210.0), from_muzzle, 1e-9);
            run_frames(3);
            EXPECT_EQ(b.state, STATE_ACTIVE);
        }
    }
}

TEST_F(AttachedBullets, AKindThatNeedsAnOwnerIsFreedWhenItWasNeverAttached) {
    for (int16_t half : {1, 2}) {
        for (int kind : {8, 9, 10, 11, 15, 16, 17, 18, 19}) {
            if (kind == 15 && half == 1) continue;  // the first set's 15 is a ground burst
            SCOPED_TRACE(testing::Message() << "kind " << kind << " set " << half);
            SetUp();
            sheet_set(half, half == 1 ? 1 : 4);
            place_gun(100, 200, 0);
            // The slot's last bullet was tied to the gun; the new one is not.
            const int16_t slot = fire_from_gun(kind, 0, 0, 0);
            enemy_bullet_pool[slot].state = STATE_FREE;
            ASSERT_EQ(spawn_enemy_bullet(kind, 0, 1.0, 100, 200, 0), slot);
            rt::srand(1);
            update_enemy_bullets();
            EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_FREE);
            EXPECT_EQ(gun().beam_steps, 0);
        }
    }
}

}  // namespace
