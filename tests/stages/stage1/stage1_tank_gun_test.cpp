// The gun that stage 1's heavy tanks carry: its three-shot burst along the
// tank's facing, the burst cancelled by a turn, and the burst ended by a
// muzzle outside the view.
#include <vector>

#include "records/maths.h"
#include "stages/stage1/handlers.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

constexpr int TANK_GUN = 37;

class TankGun : public parts_test::PartRig {
protected:
    // Steps the new gun once before handing it over, so a test can read its resting frame straight
    // away and the order it then gives is seen on a later step.
    ActorPart& mount() {
        ActorPart& gun = add_part(0, TANK_GUN, -55.0, 12.0, 512, 0);
        step(stage1_tank_gun_update, 0);
        return gun;
    }
};

TEST_F(TankGun, FiresThreeShotsSeventeenTwentyTwoAndTwentySevenFramesAfterTheOrder) {
    struct Case {
        int facing;
        int16_t angle;
        double muzzle_dx;
        int rest_frame, raised_frame;
    };
    for (const Case& c : {Case{LEFT, 512, -28.0, 0, 4}, Case{RIGHT, 0, 28.0, 5, 9}}) {
        // Each facing starts from a fresh fixture, because the shot checks count live bullets and
        // would otherwise include the first case's burst.
        SetUp();
        make_owner(320.0, 200.0, c.facing);
        ActorPart& gun = mount();
        EXPECT_EQ(gun.frame, c.rest_frame);
        gun.fire_timer = 28;  // the tank's order, before its parts run
        std::vector<int> shot_after;
        // Neither a drawn frame nor the hidden gun's -1, so a run without shots can't match by
        // chance.
        int32_t frame_at_last_shot = -2;
        // Step 0 is the one that first sees the order, so a shot at f = 17 comes on the 18th step.
        for (int f = 0; f <= 30; ++f) {
            const int before = live_bullets(0);
            step(stage1_tank_gun_update, 0);
            if (live_bullets(0) > before) {
                shot_after.push_back(f);
                // The count gives the newest bullet's slot only while the pool fills from slot 0
                // without gaps.
                const EnemyBullet& b = enemy_bullet_pool[live_bullets(0) - 1];
                EXPECT_EQ(b.angle, c.angle);
                EXPECT_DOUBLE_EQ(b.x, gun.x + c.muzzle_dx);
                EXPECT_DOUBLE_EQ(b.speed, scale_speed_by_difficulty(5.2));
                EXPECT_EQ(gun.recoil, 4.0);
                frame_at_last_shot = gun.frame;
            }
        }
        EXPECT_EQ(shot_after, (std::vector<int>{17, 22, 27})) << c.facing;
        EXPECT_EQ(frame_at_last_shot, c.raised_frame) << c.facing;
        EXPECT_EQ(gun.fire_timer, 0);
        run(stage1_tank_gun_update, 0, 40);
        EXPECT_EQ(gun.frame, c.rest_frame) << c.facing;
    }
}

TEST_F(TankGun, AnOrderWhileTheTankTurnsIsCancelledAndTheGunHidden) {
    ActorPart& gun = mount();
    owner().facing = TURNING;
    gun.fire_timer = 28;
    step(stage1_tank_gun_update, 0);
    EXPECT_EQ(gun.fire_timer, 0);
    EXPECT_EQ(gun.frame, -1);
    // Thirty steps go past frame 27, where the last shot would fall, so a merely delayed burst
    // would show.
    run(stage1_tank_gun_update, 0, 30);
    EXPECT_EQ(live_bullets(0), 0);
}

TEST_F(TankGun, AMuzzleOutsideTheViewEndsTheBurstWithoutAShot) {
    make_owner(-100.0, 200.0, LEFT);
    ActorPart& gun = mount();
    gun.fire_timer = 28;
    run(stage1_tank_gun_update, 0, 18);  // the order's frame and the 17 after it
    EXPECT_EQ(live_bullets(0), 0);
    // Already 0 at the first shot's frame: the whole burst is dropped, not just that shot.
    EXPECT_EQ(gun.fire_timer, 0);
    EXPECT_EQ(gun.recoil, 0.0);
    // 33 steps in all, past the second and third shots' frames, 22 and 27.
    run(stage1_tank_gun_update, 0, 15);
    EXPECT_EQ(live_bullets(0), 0);
}

TEST_F(TankGun, GoesWithItsTank) {
    ActorPart& gun = mount();
    // The gun is freed by its own next update, which finds the owner's slot free.
    owner().state = STATE_FREE;
    step(stage1_tank_gun_update, 0);
    EXPECT_EQ(gun.state, STATE_FREE);
}

}  // namespace
