// Stage 5's arm and gun, the second set's part types 17 and 18 there, on a
// scripted owner.
#include "stages/stage_handlers.h"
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

}  // namespace
