// Punching arms, gun arms, the pile strike and the small guns of both sheet
// sets, on a scripted owner.
#include <cmath>
#include <vector>

#include "enemies/arms_and_guns.h"
#include "records/maths.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

// Drives weapon-part handlers one frame at a time against an owner whose position, facing and
// state the tests write by hand, then reads back the part's fields, the bullets and the effects. A
// handler's first step sets its part up, so each test takes at least one before writing
// fire_timer, the trigger. Changing the owner's facing to TURNING or its state to STATE_DYING
// between steps plays out a turn or a death. Bullets and effects outlive a step in shared pools,
// so tests that count them over several cases clear the pools first. Angles run 1024 to a turn: 0
// is right, 512 left, 768 up.
class Arms : public parts_test::PartRig {
protected:
    // The reach over the frames of one punch, from the trigger until it is back.
    std::vector<int16_t> punch(PartHandler handler, int index, int frames) {
        // Needs a part that has already had its set-up step. Each reach is read after the step, so
        // entry 0 is the trigger frame itself, not the resting arm.
        std::vector<int16_t> reach;
        part(index).fire_timer = 1;
        for (int f = 0; f < frames; ++f) {
            step(handler, index);
            reach.push_back(part(index).anim_counter);
        }
        return reach;
    }
};

TEST_F(Arms, PunchingArmsRunOutStrikeOnceHoldAndRetract) {
    struct Case {
        PartHandler handler;
        uint8_t variant;
        int hold;
    } cases[] = {{half1_punch_arm_update, 1, 0}, {half2_punch_arm_update, 0, 8}};
    // Sixty frames cover the longer case: at most 12 to run out, at most 12 at full reach with a
    // hold of 8, and some 20 to come back.
    for (const Case& c : cases) {
        make_owner(300.0, 200.0, LEFT);
        ActorPart& arm = add_part(0, 1, 10.0, 0.0);
        arm.variant = c.variant;
        step(c.handler, 0);
        EXPECT_EQ(arm.hit_radius[3], 7);
        const std::vector<int16_t> reach = punch(c.handler, 0, 60);
        // Stays -1 if the arm never gets to 6, which then fails the lower bound. Six steps at one
        // per second frame start on index 0 or 1, depending on the arm's frame count at the
        // trigger, so the sixth lands on index 10 or 11.
        int full_at = -1;
        for (size_t f = 0; f < reach.size(); ++f) {
            if (reach[f] == 6 && full_at < 0) full_at = static_cast<int>(f);
        }
        ASSERT_GE(full_at, 10);  // one step every second frame
        ASSERT_LE(full_at, 11);
        int frames_full = 0;
        for (int16_t r : reach) frames_full += r == 6;
        // Full for the hold, then back by one on every fourth frame.
        EXPECT_GE(frames_full, c.hold + 1);
        // The first step back waits for the next fourth frame, which adds one to four frames to
        // the hold: 1 to 4 full frames for a hold of 0, 9 to 12 for a hold of 8.
        EXPECT_LE(frames_full, c.hold + 4);
        EXPECT_EQ(reach.back(), 0);
        EXPECT_EQ(arm.fire_timer, 0);
        EXPECT_EQ(arm.hit_mode, 0);
        EXPECT_EQ(arm.hit_mode_after, 0);
    }
}

TEST_F(Arms, APunchHurtsOnceAtFullReach) {
    ActorPart& arm = add_part(0, 1);
    arm.variant = 1;
    step(half1_punch_arm_update, 0);
    arm.fire_timer = 1;
    // The harmless state is checked before each step, so the loop covers the whole way out. The
    // step that brings the reach to 6 ends the loop and must itself have switched hit_mode on.
    while (arm.anim_counter < 6) {
        EXPECT_EQ(arm.hit_mode, 0);
        step(half1_punch_arm_update, 0);
    }
    EXPECT_EQ(arm.hit_mode, 1);
    EXPECT_EQ(arm.frame, 5 * 2);  // the frame drawn before this frame's step
    step(half1_punch_arm_update, 0);
    // The frame is twice the reach, plus one for an arm facing right. It is picked before the
    // reach advances, so the full-reach picture, 12, shows one step late.
    EXPECT_EQ(arm.frame, 6 * 2);
}

TEST_F(Arms, TheSecondSetsPunchFiresThePileStrikeWhichPlaysElevenFrames) {
    ActorPart& arm = add_part(0, 1, 0.0, 0.0);
    // Fills the slots between the punch arm in 0 and the pile in 4, which the arm triggers. The
    // fillers are made active by hand because no handler steps them.
    for (int i = 1; i < 4; ++i) add_part(i, 0).state = STATE_ACTIVE;
    ActorPart& pile = add_part(4, 2);
    pile.segment = 1;
    owner().back_parts[0].x = 280.0;
    owner().back_parts[0].y = 190.0;
    step(half2_punch_arm_update, 0);
    step(half2_pile_gun_arm_update, 4);
    EXPECT_EQ(pile.frame, 4);
    arm.fire_timer = 1;
    // Only the arm is stepped here, so the pile's timer keeps the value the arm wrote. The age
    // limit ends the test if the trigger doesn't come.
    while (pile.fire_timer == 0) {
        step(half2_punch_arm_update, 0);
        ASSERT_LT(arm.age, 40);
    }
    EXPECT_EQ(arm.anim_counter, 6);
    EXPECT_EQ(arm.pose, 8);
    EXPECT_EQ(pile.angle, 512);
    std::vector<int32_t> frames;
    for (int f = 0; f < 13; ++f) {
        step(half2_pile_gun_arm_update, 4);
        frames.push_back(pile.frame);
    }
    // Two frames of 5, then three each of 6, 7 and 8, make the eleven; the last two entries are
    // the rest frame, 4.
    EXPECT_EQ(frames, (std::vector<int32_t>{5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 4, 4}));
    // The pile hangs on the owner's first back part at 280, 190, not on the owner's own position.
    EXPECT_DOUBLE_EQ(pile.x, 280.0 - 23.0);
    EXPECT_DOUBLE_EQ(pile.y, 190.0 - 8.0);

    // The idle arm of the second set reaches out without harming.
    ActorPart& idle = add_part(5, 1);
    idle.variant = 1;
    step(half2_punch_arm_update, 5);
    idle.fire_timer = 1;
    // Fourteen frames is two more than the slowest run-out accepted for the striking arms, so the
    // reach has had time to peak and turn.
    for (int f = 0; f < 14; ++f) step(half2_punch_arm_update, 5);
    EXPECT_EQ(idle.hit_mode, 0);
    EXPECT_EQ(idle.frame, 0);
    EXPECT_LT(idle.anim_counter, 6);  // falling again by one a frame
}

TEST_F(Arms, ATurnMidPunchStopsItHidesTheArmAndItRetractsAfterwards) {
    ActorPart& arm = add_part(0, 1);
    arm.variant = 1;
    step(half1_punch_arm_update, 0);
    arm.fire_timer = 1;
    run(half1_punch_arm_update, 0, 6);
    const int16_t reach = arm.anim_counter;
    // The retreat checked below takes off 2, so the turn has to catch the arm with at least that
    // much reach.
    ASSERT_GT(reach, 1);
    owner().facing = TURNING;
    run(half1_punch_arm_update, 0, 8);
    EXPECT_EQ(arm.frame, -1);
    EXPECT_EQ(arm.fire_timer, 0);
    // A turn cancels the punch but freezes the reach where it was. Retraction resumes once the
    // owner faces a side again, and eight frames at one step per fourth frame bring it in by 2.
    EXPECT_EQ(arm.anim_counter, reach);
    owner().facing = RIGHT;
    run(half1_punch_arm_update, 0, 8);
    EXPECT_EQ(arm.anim_counter, reach - 2);
    EXPECT_EQ(arm.angle, 0);
    EXPECT_EQ(arm.frame % 2, 1);  // the right-facing frames
}

TEST_F(Arms, ArmsOfTheTwoVariantsSwingHalfACycleApart) {
    ActorPart& a = add_part(0, 2);
    ActorPart& b = add_part(1, 2);
    b.variant = 1;
    step(half1_gun_arm_update, 0);
    step(half1_gun_arm_update, 1);
    // With no ground speed and a base angle of 0 the swing stands still, leaving the variant as
    // the one difference between the arms.
    owner().ground_speed = 0.0;
    owner().draw_offset_y = 5;
    a.base_angle = b.base_angle = 0;
    step(half1_gun_arm_update, 0);
    step(half1_gun_arm_update, 1);
    // The variants read the table 512 apart, half of 1024. Both places are quarter points, where
    // the sideways swing is practically nil and each arm is 2 px up.
    EXPECT_NEAR(a.x - 300.0, 2.0 * cos_table[768], 1e-12);
    EXPECT_NEAR(b.x - 300.0, 2.0 * cos_table[256], 1e-12);
    EXPECT_DOUBLE_EQ(a.y, 200.0 + 5 - 2.0);
    EXPECT_DOUBLE_EQ(b.y, 200.0 + 5 - 2.0);
}

TEST_F(Arms, AGunArmShootsWhenItsCountReachesEightAfterTheDecrement) {
    // The count drops before it is compared: 9 becomes 8 and fires, while 8 becomes 7 and has
    // missed its moment. The ten further frames show that neither count brings a later shot.
    for (int16_t written : {9, 8}) {
        clear_bullets();
        clear_effect_pool();
        make_owner(300.0, 200.0, RIGHT);
        ActorPart& arm = add_part(0, 2);
        step(half2_pile_gun_arm_update, 0);
        step(half2_pile_gun_arm_update, 0);
        arm.fire_timer = written;
        step(half2_pile_gun_arm_update, 0);
        EXPECT_EQ(live_bullets(0), written == 9 ? 1 : 0) << written;
        EXPECT_EQ(arm.recoil, written == 9 ? 3.0 : 0.0);
        run(half2_pile_gun_arm_update, 0, 10);
        EXPECT_EQ(live_bullets(0), written == 9 ? 1 : 0) << written;
        if (written == 9) {
            // The casing flies up and back from 26 px behind the gun.
            int casings = 0;
            for (int slot = 0; slot < EFFECT_LAYER_SIZE; ++slot) {
                const Effect& e = effect_pool[slot];
                if (e.state == STATE_FREE || e.kind != 30) continue;
                ++casings;
                EXPECT_LT(e.x, arm.x);
            }
            EXPECT_EQ(casings, 1);
        }
    }
}

TEST_F(Arms, AShellCasingFliesBackAndUpFromBehindTheGunAtARandomAngle) {
    struct Case {
        PartHandler handler;
        int type;
        uint8_t variant;
        int facing;
        int16_t fire_timer;
        bool from_actor;  // the heavy arm throws from the actor, the gun arm from itself
        double side, rise;
        // Low end of the throw angle, to which 0 to 16 is added. The middles, 704 and 832, are
        // mirror images, since 512 - 704 is -192, or 832 after wrapping; both point up and away
        // from the facing.
        int16_t base_angle;
    } cases[] = {
        {half2_pile_gun_arm_update, 2, 0, RIGHT, 9, false, 26.0, 10.0, 696},
        {half2_pile_gun_arm_update, 2, 0, LEFT, 9, false, 26.0, 10.0, 824},
        {half2_heavy_pile_gun_arm_update, 5, 0, RIGHT, 97, true, 20.0, 36.0, 696},
        {half2_heavy_pile_gun_arm_update, 5, 1, LEFT, 97, true, 20.0, 36.0, 824},
    };
    for (const Case& c : cases) {
        clear_bullets();
        make_owner(300.0, 200.0, c.facing);
        ActorPart& arm = add_part(0, c.type);
        arm.variant = c.variant;
        step(c.handler, 0);
        step(c.handler, 0);
        // Cleared after the set-up steps and just before the trigger, because the scan below
        // counts each occupied slot whatever its kind.
        clear_effect_pool();
        arm.fire_timer = c.fire_timer;
        // Seeding twice lets the test draw the number the handler will draw. This holds only while
        // the casing's angle is the first random number taken in that step; an earlier draw would
        // shift the expected spread.
        rt::srand(4242);
        const int spread = rt::rand() % 17;
        rt::srand(4242);
        step(c.handler, 0);
        ASSERT_EQ(live_bullets(0), 1) << c.type << " facing " << c.facing;
        const double from_x = c.from_actor ? owner().x : arm.x;
        const double from_y = c.from_actor ? owner().y : arm.y;
        const double behind = c.facing == RIGHT ? -c.side : c.side;
        int casings = 0;
        for (int slot = 0; slot < EFFECT_LAYER_SIZE; ++slot) {
            const Effect& e = effect_pool[slot];
            if (e.state == STATE_FREE) continue;
            ++casings;
            EXPECT_EQ(e.kind, 30);
            EXPECT_DOUBLE_EQ(e.x, from_x + behind) << c.type << " facing " << c.facing;
            EXPECT_DOUBLE_EQ(e.y, from_y - c.rise) << c.type << " facing " << c.facing;
            EXPECT_EQ(e.rotation, c.base_angle + spread) << c.type << " facing " << c.facing;
        }
        EXPECT_EQ(casings, 1) << c.type << " facing " << c.facing;
    }
}

TEST_F(Arms, AnAimingGunArmStaysInItsArcAndMirrorsWhenItsOwnerTurns) {
    ActorPart& arm = add_part(0, 2);
    arm.variant = 1;
    step(half1_gun_arm_update, 0);
    player.x = 100.0;  // in front, far above: the aim clamps to the arc's top end
    player.y = -2000.0;
    run(half1_gun_arm_update, 0, 60);
    EXPECT_EQ(arm.angle, 704);
    player.y = 5000.0;  // far below: the other end
    // From 704 down to 448 is 256 units, or 32 frames at 8 a frame, so 60 frames leave time to
    // settle on the limit.
    run(half1_gun_arm_update, 0, 60);
    EXPECT_EQ(arm.angle, 448);
    player.x = 600.0;  // behind: the rest angle
    run(half1_gun_arm_update, 0, 20);
    EXPECT_EQ(arm.angle, 384);

    // Mirroring gives 512 - 600 = -88, which wraps to 936. The single aiming step of 8 then starts
    // from there, not from 600.
    arm.angle = 600;
    owner().facing = RIGHT;  // the turn is over: mirrored first, then aimed
    player.y = 200.0;
    step(half1_gun_arm_update, 0);
    EXPECT_EQ(arm.frame, 1);
    EXPECT_EQ(arm.angle, turn_toward_angle(angle_to_point(arm.x, arm.y, player.x, player.y + 16.0), 936, 8));
}

TEST_F(Arms, TheHeavyArmFires23ShotsFromACountOf97SpinningItsBarrel) {
    ActorPart& arm = add_part(0, 5);
    arm.variant = 1;
    step(half2_heavy_pile_gun_arm_update, 0);
    step(half2_heavy_pile_gun_arm_update, 0);
    EXPECT_EQ(arm.frame, 0);
    arm.fire_timer = 97;
    int shots = 0;
    // A hundred frames outlast the count of 97. Facing left, the barrel shows even frames only, up
    // to 6.
    for (int f = 0; f < 100; ++f) {
        const int before = live_bullets(0);
        step(half2_heavy_pile_gun_arm_update, 0);
        shots += live_bullets(0) - before;
        ASSERT_EQ(arm.frame % 2, 0);
        ASSERT_LE(arm.frame, 7);
    }
    EXPECT_EQ(shots, 23);
    EXPECT_EQ(arm.fire_timer, 0);

    // The idle variant of a side shows its own frame and never fires.
    clear_bullets();
    arm.variant = 0;
    arm.fire_timer = 97;
    run(half2_heavy_pile_gun_arm_update, 0, 100);
    EXPECT_EQ(arm.frame, 8);
    EXPECT_EQ(live_bullets(0), 0);
}

TEST_F(Arms, ATwinGunFiresPairsAndEndsTheBurstWhenTheFirstOfAPairIsRefused) {
    ActorPart& gun = add_part(0, 4);
    step(half1_twin_gun_update, 0);
    gun.fire_timer = 30;
    run(half1_twin_gun_update, 0, 40);
    EXPECT_EQ(live_bullets(0), 10);  // pairs at 28, 24, 20, 16 and 12

    // Pointing left, the first of a pair leaves 5 px below the gun: off the
    // view's bottom edge here, while the second would still be inside.
    clear_bullets();
    make_owner(300.0, 417.0, LEFT);
    ActorPart& low = add_part(0, 4);
    step(half1_twin_gun_update, 0);
    low.angle = 512;
    // The step lowers this to 28, a firing count. The refused first shot must cancel its partner,
    // clear the rest of the burst and leave no recoil.
    low.fire_timer = 29;
    step(half1_twin_gun_update, 0);
    EXPECT_EQ(live_bullets(-1), 0);
    EXPECT_EQ(low.fire_timer, 0);
    EXPECT_EQ(low.recoil, 0.0);

    owner().state = STATE_DYING;
    step(half1_twin_gun_update, 0);
    EXPECT_EQ(low.state, STATE_FREE);
}

TEST_F(Arms, TheFlyerGunShootsOnceOnItsTriggerAndAimsInItsArc) {
    ActorPart& gun = add_part(0, 11);
    step(half1_flyer_gun_update, 0);
    player.x = 0.0;
    player.y = 600.0;  // down and to the left: inside 256-512
    // From 300, 200 the player lies 300 left and 400 down, an angle of about 361, so the arc
    // doesn't clamp the aim and the gun can settle on it exactly.
    run(half1_flyer_gun_update, 0, 200);
    EXPECT_EQ(gun.angle, angle_to_point(gun.x, gun.y, player.x, player.y));
    gun.fire_timer = 1;
    step(half1_flyer_gun_update, 0);
    EXPECT_EQ(live_bullets(0), 1);
    EXPECT_EQ(gun.fire_timer, 0);
    EXPECT_EQ(gun.recoil, 3.0);
    // The earlier bullet still counts, so a total of 1 means nothing was added, and the recoil of
    // 3 from that shot must be gone.
    owner().x = 2000.0;  // off the view: the shot is refused
    gun.fire_timer = 1;
    step(half1_flyer_gun_update, 0);
    EXPECT_EQ(live_bullets(0), 1);
    EXPECT_EQ(gun.recoil, 0.0);
}

TEST_F(Arms, TheWalkerGunsBarrelFiresFiveShotsAndPausesWhileTheOwnerTurns) {
    ActorPart& mount = add_part(0, 16);
    ActorPart& barrel = add_part(1, 16, 20.0);
    barrel.segment = 1;
    barrel.parent_part = 0;
    step_all(half1_walker_gun_update);
    EXPECT_EQ(mount.frame, 0);
    step_all(half1_walker_gun_update);
    EXPECT_EQ(mount.frame, 0);
    EXPECT_EQ(barrel.frame, 2);
    barrel.fire_timer = 30;
    run(half1_walker_gun_update, 1, 5);  // 25 left, one shot at 28
    owner().facing = TURNING;
    step_all(half1_walker_gun_update);
    EXPECT_EQ(barrel.frame, -1);
    // The countdown stands still during the turn, so the burst is delayed rather than shortened:
    // the four shots left after the one at 28 still come out.
    EXPECT_EQ(barrel.fire_timer, 25);
    owner().facing = LEFT;
    for (int f = 0; f < 30; ++f) step_all(half1_walker_gun_update);
    EXPECT_EQ(live_bullets(0), 5);
    EXPECT_EQ(barrel.fire_timer, 0);
    owner().state = STATE_DYING;
    step_all(half1_walker_gun_update);
    EXPECT_EQ(mount.state, STATE_FREE);
    EXPECT_EQ(barrel.state, STATE_FREE);
}

}  // namespace
