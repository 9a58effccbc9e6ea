// Stage 5's arm and gun, the second set's part types 17 and 18 there, on a
// scripted owner.
#include <vector>

#include "records/maths.h"
#include "stages/stage5/handlers.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::RIGHT;

class Stage5ArmAndGun : public parts_test::PartRig {};

TEST_F(Stage5ArmAndGun, Stage5sArmMirrorsItsCirclesAndItsGunShootsOnTrigger) {
    ActorPart& arm = add_part(0, 17);
    step(stage5_arm_update, 0);
    EXPECT_EQ(arm.hit_dx[0], -49);
    EXPECT_EQ(arm.hit_dy[0], 17);
    owner().facing = RIGHT;
    step(stage5_arm_update, 0);
    EXPECT_EQ(arm.hit_dx[3], 14);
    EXPECT_EQ(arm.hit_dy[3], 14);
    EXPECT_EQ(arm.frame, 1);
    arm.fire_timer = 1;
    run(stage5_arm_update, 0, 14);
    EXPECT_EQ(arm.anim_counter, 6);
    EXPECT_EQ(arm.hit_mode, 1);

    ActorPart& gun = add_part(1, 18);
    step(stage5_gun_update, 1);
    gun.fire_timer = 1;
    step(stage5_gun_update, 1);
    EXPECT_EQ(gun.frame, 1);
    EXPECT_EQ(live_bullets(0), 1);
    EXPECT_GE(gun.angle, 0);
    EXPECT_LE(gun.angle, 256);
}

TEST_F(Stage5ArmAndGun, ThePunchReachesOutOnEvenAgesHoldsEightFramesAndRetractsEveryFourth) {
    ActorPart& arm = add_part(0, 17);
    step(stage5_arm_update, 0);  // the first frame
    arm.fire_timer = 1;
    std::vector<int> age, reach, hold, mode;
    for (int f = 0; f < 60; ++f) {
        step(stage5_arm_update, 0);
        age.push_back(arm.age);
        reach.push_back(arm.anim_counter);
        hold.push_back(arm.pose);
        mode.push_back(arm.hit_mode);
    }
    // Out one step on each even age from the trigger: full on the sixth.
    int even = 0, full = -1;
    for (int f = 0; f < 60 && full < 0; ++f) {
        if (age[f] % 2 == 0) ++even;
        ASSERT_EQ(reach[f], even < 6 ? even : 6) << f;
        if (even == 6) full = f;
    }
    ASSERT_GE(full, 0);
    EXPECT_EQ(hold[full], 8);
    EXPECT_EQ(mode[full], 1);  // harmful at full reach
    EXPECT_EQ(arm.fire_timer, 0);
    // The hold counts 8 frames down; only then it retracts, a step on each
    // age divisible by 4, harmless again from the first step.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(hold[full + k], 8 - k) << k;
        EXPECT_EQ(reach[full + k], 6) << k;
    }
    int last_step = -1;
    for (int f = full + 9; f < 60; ++f) {
        const int stepped = reach[f - 1] - reach[f];
        if (reach[f - 1] == 0) break;
        EXPECT_EQ(stepped, age[f] % 4 == 0 ? 1 : 0) << f;
        if (stepped == 1) {
            EXPECT_EQ(mode[f], 0) << f;
            if (last_step >= 0) {
                EXPECT_EQ(f - last_step, 4) << f;
            }
            last_step = f;
        }
    }
    EXPECT_EQ(reach.back(), 0);
}

TEST_F(Stage5ArmAndGun, TheGunsShotLeavesFromItsMuzzleAndItTurnsTwoAFrameInsideItsArc) {
    ActorPart& gun = add_part(1, 18);
    player.x = 100.0;  // left of the owner, level: straight left, 512
    player.y = owner().y;
    step(stage5_gun_update, 1);  // the first frame
    gun.angle = 300;
    for (int f = 1; f <= 5; ++f) {
        step(stage5_gun_update, 1);
        EXPECT_EQ(gun.angle, 300 + 2 * f) << f;  // toward the aim by 2
        EXPECT_EQ(live_bullets(0), 0);
    }
    gun.fire_timer = 1;
    step(stage5_gun_update, 1);
    EXPECT_EQ(gun.fire_timer, 0);
    EXPECT_EQ(gun.recoil, 3.0);
    ASSERT_EQ(live_bullets(0), 1);
    for (const EnemyBullet& b : enemy_bullet_pool) {
        if (b.state == STATE_FREE) continue;
        EXPECT_EQ(b.angle, gun.angle);
        EXPECT_DOUBLE_EQ(b.speed, scale_speed_by_difficulty(5.2));
        // 48 along and 12 across, on the left side facing left.
        EXPECT_DOUBLE_EQ(b.x, offset_x_by_angle(gun.x, 48.0, -12.0, gun.angle));
        EXPECT_DOUBLE_EQ(b.y, offset_y_by_angle(gun.y, 48.0, -12.0, gun.angle));
    }
    // The aim is held inside 320 to 512 facing left: a player straight above
    // draws it no higher than 512.
    player.x = owner().x;
    player.y = owner().y - 300.0;
    for (int f = 0; f < 200; ++f) step(stage5_gun_update, 1);
    EXPECT_EQ(gun.angle, 512);
}

}  // namespace
