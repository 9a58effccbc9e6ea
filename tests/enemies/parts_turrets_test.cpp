// Turrets of both sets, the beam cannon and the launchers, on a scripted owner.
#include <set>
#include <vector>

#include "enemies/turrets_and_launchers.h"
#include "records/maths.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

// Turret tests drive one part handler at a time and read the results from the part and the bullet,
// effect and launched-unit pools. Most set fire_timer by hand as the trigger, then step the
// handler and compare shots with the counts passed.
class Turrets : public parts_test::PartRig {
protected:
    // The mode goes into segment before the step because the handler chooses its behaviour by it.
    // That step is the set-up call, so a test sets fire_timer on the returned part afterwards.
    ActorPart& turret(int mode, int16_t angle) {
        ActorPart& t = add_part(0, 9, 0.0, 0.0, angle);
        t.segment = static_cast<int16_t>(mode);
        step(half1_turret_update, 0);
        return t;
    }
    // Gives the first live bullet of the kind in pool order, or null when there is none, so
    // callers assert before reading it.
    static const EnemyBullet* first_bullet(int kind) {
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state != STATE_FREE && b.kind == kind) return &b;
        }
        return nullptr;
    }
};

TEST_F(Turrets, ALobbingTurretChoosesItsShellsSpeedByTheCountItIsGiven) {
    for (int16_t n : {1, 5}) {
        // Without this the second pass could find the first pass's shell.
        clear_bullets();
        ActorPart& t = turret(3, 600);
        t.fire_timer = n;
        step(half1_turret_update, 0);
        const EnemyBullet* shell = first_bullet(1);
        ASSERT_NE(shell, nullptr);
        EXPECT_DOUBLE_EQ(shell->speed, n == 1 ? 3.6 : 8.4);
        // The count is a speed choice here, not a delay: one step fires and takes even a count of
        // 5 straight to 0.
        EXPECT_EQ(t.fire_timer, 0);
        EXPECT_EQ(t.recoil, 4.0);
        EXPECT_EQ(live_bullets(-1), 1);
    }
}

TEST_F(Turrets, ASweepingTurretOnEasyStopsItsBurstWhenItReaches480) {
    difficulty = DIFFICULTY_EASY;
    ActorPart& t = turret(1, 576);
    t.fire_timer = 40;
    std::vector<int16_t> angles;
    // Turning by 5 a frame, 19 steps reach 481 and the twentieth is held at 480. The count is then
    // 20, which still fires before the rest of the burst is dropped.
    for (int f = 0; f < 30 && t.fire_timer > 0; ++f) {
        step(half1_turret_update, 0);
        angles.push_back(t.angle);
    }
    EXPECT_EQ(angles.front(), 571);
    EXPECT_EQ(angles.back(), 480);
    EXPECT_EQ(angles.size(), 20u);
    EXPECT_EQ(live_bullets(0), 4);  // at counts 35, 30, 25 and 20
    EXPECT_EQ(t.fire_timer, 0);
    // At rest it turns back by 4 toward 576.
    step(half1_turret_update, 0);
    EXPECT_EQ(t.angle, 484);
}

TEST_F(Turrets, ASweepingTurretOnHardLobsOneBurstingShellAtCountTwo) {
    difficulty = DIFFICULTY_HARD;
    ActorPart& t = turret(1, 544);
    t.fire_timer = 10;
    // Three steps take the barrel from 544 through 556 and 568 to 576, where it is held. The shell
    // leaves on the eighth step, when the count reads 2, and the tenth brings the count to 0.
    run(half1_turret_update, 0, 10);  // turning by 12 toward 576 while it fires
    EXPECT_EQ(t.angle, 576);
    EXPECT_EQ(live_bullets(-1), 1);
    const EnemyBullet* shell = first_bullet(2);
    ASSERT_NE(shell, nullptr);
    EXPECT_DOUBLE_EQ(shell->speed, 3.9);
    run(half1_turret_update, 0, 2);
    EXPECT_EQ(t.angle, 568);  // back toward its hard rest 544 by 4
}

TEST_F(Turrets, FixedAimedAndMortarTurretsFireAtTheirCounts) {
    struct Case {
        int mode;
        int16_t fire_timer;
        int kind;
        int shots;
    } cases[] = {{0, 1, 0, 1}, {2, 5, 0, 1}, {4, 5, 1, 1}, {5, 5, 22, 1}, {6, 25, 1, 3}};
    for (const Case& c : cases) {
        clear_bullets();
        make_owner(300.0, 200.0, LEFT);
        player.x = 100.0;
        player.y = 200.0;
        ActorPart& t = turret(c.mode, 512);
        t.fire_timer = c.fire_timer;
        // Thirty steps outlast the largest starting count, 25, so each row finishes its firing.
        run(half1_turret_update, 0, 30);
        EXPECT_EQ(live_bullets(c.kind), c.shots) << "mode " << c.mode;
        // A kind of -1 counts every bullet, so equal totals show that no other kind was fired.
        EXPECT_EQ(live_bullets(-1), c.shots) << "mode " << c.mode;
        EXPECT_EQ(t.fire_timer, 0) << "mode " << c.mode;
    }
}

TEST_F(Turrets, AimingTurretsTurnOnlyWhileIdleAndStayInTheirArcs) {
    ActorPart& t = turret(2, 512);
    player.x = 100.0;
    player.y = 150.0;
    run(half1_turret_update, 0, 3);
    EXPECT_EQ(t.angle, 512 + 3);  // toward the player by 1 a frame
    t.fire_timer = 20;
    // Five steps leave 15 of the 20 counts, so the turret is still firing when the angle is
    // checked.
    run(half1_turret_update, 0, 5);
    EXPECT_EQ(t.angle, 515);  // frozen while firing
    // A fixed turret leans with its owner.
    make_owner(300.0, 200.0, LEFT);
    owner().angle = 100;
    ActorPart& fixed = turret(0, 512);
    step(half1_turret_update, 0);
    EXPECT_EQ(fixed.angle, 612);
    owner().facing = TURNING;
    // A shot due while the owner turns is still counted off: the timer reaches 0 although the
    // turret is hidden.
    fixed.fire_timer = 1;
    step(half1_turret_update, 0);
    EXPECT_EQ(fixed.frame, -1);
    EXPECT_EQ(fixed.fire_timer, 0);
}

TEST_F(Turrets, ARocketTurretLeavesAFlameWhenItsOwnerGoes) {
    ActorPart& t = turret(5, 300);
    owner().state = STATE_DYING;
    // The turret goes in two steps: this one copies the dying state, the next frees the part and
    // leaves the flame. Its position and angle stay readable after that, which the checks below
    // use.
    step(half1_turret_update, 0);  // takes the owner's state
    step(half1_turret_update, 0);
    EXPECT_EQ(t.state, STATE_FREE);
    ASSERT_EQ(live_effects(1), 1);
    for (const Effect& e : effect_pool) {
        if (e.state == STATE_FREE) continue;
        EXPECT_DOUBLE_EQ(e.x, offset_x_by_angle(t.x, 80.0, 0.0, t.angle));
        // Effects share one pool split by index, with the upper layer starting at
        // EFFECT_LAYER_SIZE.
        EXPECT_GE(&e - effect_pool, EFFECT_LAYER_SIZE);  // the upper layer
    }
}

TEST_F(Turrets, TheBeamCannonChargesThenFiresItsLaserAttachedToItsBarrel) {
    ActorPart& base = add_part(0, 14);
    ActorPart& barrel = add_part(1, 14, 30.0);
    barrel.segment = 1;
    barrel.parent_part = 0;
    step_all(half1_beam_cannon_update);
    EXPECT_EQ(base.frame, 1);
    EXPECT_EQ(barrel.frame, 2);
    player.x = 100.0;
    for (int f = 0; f < 5; ++f) step_all(half1_beam_cannon_update);
    const int16_t aimed = barrel.angle;
    EXPECT_NE(aimed, 0);  // it turned toward the player while idle

    // A count of 160 splits into 90 charging frames, with a pulse on each and a particle on every
    // second one, and 70 laser frames.
    barrel.fire_timer = 160;
    // A stop left from an earlier beam must not shorten the new one, so the first firing frame has
    // to replace this 12 with 9999.
    barrel.beam_stop = 12;
    int pulses = 0, particles = 0, glows = 0, lasers = 0, shown_lasers = 0, frames = 0;
    bool glow_sounded = false;
    while (barrel.fire_timer > 0 && frames < 200) {
        // Emptying the pool before each step makes the sums below count new bullets per frame, not
        // survivors.
        clear_bullets();
        quiet();
        player.y += 3.0;  // the player moves; the barrel must hold still
        step_all(half1_beam_cannon_update);
        ++frames;
        EXPECT_EQ(barrel.firing, 1);
        EXPECT_EQ(barrel.angle, aimed);
        if (frames == 1) {
            EXPECT_EQ(barrel.beam_stop, 9999);
        }
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE) continue;
            EXPECT_EQ(b.owner_part, 1);
            // The bullet must lead back to the very barrel that fired it, through its owner's pool
            // and part number.
            EXPECT_EQ(enemy_bullet_owner_part(b), &owner().front_parts[1]);
            EXPECT_EQ(b.owner_pool, POOL_MAP_ENEMY);
            EXPECT_DOUBLE_EQ(b.owner_along, 53.0);
            pulses += b.kind == 10;
            particles += b.kind == 17;
            if (b.kind == 17 || b.kind == 18) {
                EXPECT_EQ(b.param, 40);
            }
            glows += b.kind == 18;
            lasers += b.kind == 11;
            shown_lasers += b.kind == 11 && b.frame >= 4;
        }
        glow_sounded = glow_sounded || heard(SOUND_ENEMY_SHOT_5);
    }
    EXPECT_EQ(frames, 160);
    EXPECT_EQ(pulses, 90);
    EXPECT_EQ(particles, 45);
    EXPECT_EQ(glows, 1);
    EXPECT_TRUE(glow_sounded);
    EXPECT_EQ(lasers, 70);
    // 70 laser frames over three is 23 and a third, so the drawn share is 23 or 24 depending on
    // where the cycle starts.
    EXPECT_GE(shown_lasers, 23);  // one in three segments is drawn
    EXPECT_LE(shown_lasers, 24);
    // The barrel still counts as firing on the frame its timer reaches 0. One more step clears the
    // flag, and the step after that turns it again.
    step_all(half1_beam_cannon_update);
    EXPECT_EQ(barrel.firing, 0);
    step_all(half1_beam_cannon_update);
    EXPECT_NE(barrel.angle, aimed);  // turning again after the laser

    owner().state = STATE_DYING;
    step_all(half1_beam_cannon_update);
    EXPECT_EQ(base.state, STATE_FREE);
    EXPECT_EQ(barrel.state, STATE_FREE);
}

TEST_F(Turrets, ASelfFiringTurretSweepsItsVolleysAcrossFourAims) {
    asset_half = 2;
    ActorPart& t = add_part(0, 9, 0.0, 0.0, 256, 0);
    t.segment = -1;
    step(half2_turret_update, 0);
    // This turret is never given a fire_timer; its volleys follow play_frame alone. Unscaled, they
    // would begin at frames 50, 130, 210, 290 and 370, and the last would fire at 397, before the
    // loop ends at 401.
    const int period = scale_interval_by_difficulty_long(80);
    const int phase = scale_interval_by_difficulty_long(50);
    std::vector<int16_t> aims;
    std::vector<int> delays;
    int volley_frame = -1;
    for (play_frame = 1; play_frame < 5 * period + 2; ++play_frame) {
        const int before = live_bullets(0);
        step(half2_turret_update, 0);
        if (play_frame % period == phase) {
            aims.push_back(t.anim_counter);
            volley_frame = play_frame;
        }
        // A rise in the live count marks a shot, recorded as its distance from the volley's start:
        // 27 frames each time.
        if (live_bullets(0) > before) delays.push_back(play_frame - volley_frame);
    }
    EXPECT_EQ(aims, (std::vector<int16_t>{320, 256, 320, 384, 320}));
    EXPECT_EQ(delays, (std::vector<int>{27, 27, 27, 27, 27}));
}

TEST_F(Turrets, AFoldingMountAndBarrelStowWhenTheirOwnerChangesPattern) {
    asset_half = 2;
    ActorPart& mount = add_part(0, 9, 0.0, 0.0, 100);
    ActorPart& barrel = add_part(1, 9, 40.0, 0.0, 400);
    mount.segment = 3;
    barrel.segment = 4;
    barrel.parent_part = 0;
    // Placeholders, so that the owner has a seventh front part for the folding turret to signal.
    for (int i = 2; i <= 6; ++i) add_part(i, 0, 0.0, 0.0, 0, 7).state = STATE_ACTIVE;
    step_all(half2_turret_update);
    owner().pattern = 2;
    // Only the mount and barrel are stepped here; 80 frames are ample for the mount to turn by 28
    // and the barrel by 48 to their stowed angles.
    for (int f = 0; f < 80; ++f) {
        step(half2_turret_update, 0);
        step(half2_turret_update, 1);
    }
    EXPECT_EQ(barrel.frame, 5);
    EXPECT_EQ(part(6).frame, 0);  // the signal to the owner's seventh front part
    EXPECT_EQ(barrel.angle, 448);
    EXPECT_EQ(mount.angle, 128);
    // A stowed barrel neither counts down nor fires.
    barrel.fire_timer = 24;
    run(half2_turret_update, 1, 5);
    EXPECT_EQ(barrel.fire_timer, 24);
    EXPECT_EQ(live_bullets(-1), 0);
}

TEST_F(Turrets, AReadyFoldingBarrelFiresOnEveryFourthCountFrom24) {
    asset_half = 2;
    ActorPart& mount = add_part(0, 9, 0.0, 0.0, 0);
    ActorPart& barrel = add_part(1, 9, 40.0, 0.0, 512);
    mount.segment = 3;
    barrel.segment = 4;
    barrel.parent_part = 0;
    step_all(half2_turret_update);
    barrel.fire_timer = 30;
    // Forty steps run the count from 30 past its end, so the shot at 0 is included: seven
    // multiples of 4 from 24 down.
    for (int f = 0; f < 40; ++f) step_all(half2_turret_update);
    EXPECT_EQ(live_bullets(0), 7);  // 24, 20, 16, 12, 8, 4 and 0
}

TEST_F(Turrets, ARocketLauncherReleasesRocketsOnItsBeatAndBurstsWhenItDies) {
    for (uint8_t variant : {1, 0}) {
        // This empties the owner's pool as well as the launched units, so the owner and its parts
        // must be made again afterwards.
        clear_actor_pools();
        make_owner(300.0, 200.0, LEFT);
        ActorPart& mount = add_part(0, 7);
        ActorPart& tube = add_part(1, 7, 30.0);
        tube.segment = 1;
        tube.parent_part = 0;
        mount.variant = tube.variant = variant;
        step_all(half2_rocket_launcher_update);
        step_all(half2_rocket_launcher_update);
        EXPECT_EQ(tube.frame, variant == 1 ? 2 : 6);
        tube.fire_timer = 120;
        for (int f = 0; f < 130; ++f) step_all(half2_rocket_launcher_update);
        const int period = scale_interval_by_difficulty(20);
        const int beat = variant == 1 ? 0 : scale_interval_by_difficulty(10);
        int expected = 0;
        // Rockets leave only once the count is below 112. With an unscaled period of 20, beat 0
        // gives counts 100, 80, 60, 40, 20 and 0, and beat 10 gives 110 down to 10, six rockets
        // either way.
        for (int count = 0; count < 112; ++count) expected += count % period == beat;
        EXPECT_EQ(live_launched(1), expected) << int(variant);
        EXPECT_EQ(live_launched(-1), expected);
        // Keeps the comparison from passing on next to no rockets if the scaled period grows long.
        EXPECT_GE(expected, 3);

        // Clears effects made during the launches, so only the burst is counted.
        clear_effect_pool();
        owner().state = STATE_DYING;
        step_all(half2_rocket_launcher_update);
        EXPECT_EQ(tube.state, 4);
        EXPECT_EQ(live_effects(-1), variant == 1 ? 2 : 0);
        step_all(half2_rocket_launcher_update);
        EXPECT_EQ(tube.state, STATE_FREE);
        EXPECT_EQ(mount.state, STATE_FREE);
    }
}

TEST_F(Turrets, AGunPodLaunchesFiveCurvingMissilesAndItsCannonOneExplodingShot) {
    asset_half = 2;
    player.x = 100.0;  // in front of the left-facing owner
    ActorPart& pod = add_part(0, 11);
    ActorPart& cannon = add_part(1, 11);
    cannon.segment = 1;
    cannon.variant = 1;
    step_all(half2_gun_pod_update);
    step_all(half2_gun_pod_update);
    EXPECT_EQ(pod.frame, 0);
    EXPECT_EQ(cannon.frame, 4);
    pod.fire_timer = 100;
    cannon.fire_timer = 20;
    for (int f = 0; f < 110; ++f) step_all(half2_gun_pod_update);
    EXPECT_EQ(live_launched(2), 5);
    std::set<int32_t> curves;
    for (const Actor& m : launched_unit_pool) {
        if (m.state == STATE_FREE) continue;
        // subtimer carries a missile's curve: a size of 3 or 4, its sign giving the side.
        EXPECT_TRUE(m.subtimer == 3 || m.subtimer == -3 || m.subtimer == 4 || m.subtimer == -4) << m.subtimer;
        curves.insert(m.subtimer);
    }
    EXPECT_GE(curves.size(), 2u);
    EXPECT_EQ(live_bullets(6), 1);

    // The idle pose launches nothing.
    clear_actor_pools();
    make_owner(300.0, 200.0, LEFT);
    // Variant 1 stops a pod with segment 0 from launching, although the cannon above fires with
    // the same variant because its segment is 1.
    ActorPart& idle = add_part(0, 11);
    idle.variant = 1;
    step(half2_gun_pod_update, 0);
    idle.fire_timer = 100;
    run(half2_gun_pod_update, 0, 110);
    EXPECT_EQ(idle.frame, 2);
    EXPECT_EQ(live_launched(-1), 0);
}

TEST_F(Turrets, AHomingMissilesCurveTakesItsSizeFromTheFirstDrawAndItsSideFromTheSecond) {
    asset_half = 2;
    player.x = 100.0;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        clear_actor_pools();
        make_owner(300.0, 200.0, LEFT);
        ActorPart& pod = add_part(0, 11);
        step(half2_gun_pod_update, 0);
        step(half2_gun_pod_update, 0);
        pod.fire_timer = 81;  // 80 after this frame's decrement: a launch
        // The draws are predicted first, then the generator is seeded again so the handler
        // receives the same ones. Size 1 with an odd second draw gives -(3 + 1) = -4; size 0 with
        // an even one gives 3.
        rt::srand(seed);
        const int size = rt::rand() % 2;
        const int odd = rt::rand() % 2;
        const int after = rt::rand();
        rt::srand(seed);
        step(half2_gun_pod_update, 0);
        ASSERT_EQ(live_launched(2), 1) << seed;
        EXPECT_EQ(launched_unit_pool[0].subtimer, (3 + size) * (odd != 0 ? -1 : 1)) << seed;
        // The next draw equals the predicted third only if the handler took exactly two, so an
        // added or dropped draw fails here even when the curve matches.
        EXPECT_EQ(rt::rand(), after) << "exactly two draws, seed " << seed;
    }
}

TEST_F(Turrets, AMissileBayDoorOpensHoldsAndLaunchesUntilTheOwnerClearsIt) {
    asset_half = 2;
    ActorPart& frame_part = add_part(0, 14, 0.0, 0.0, 0, 4);
    frame_part.segment = -1;
    ActorPart& door = add_part(1, 14, 20.0);
    door.segment = 0;
    door.parent_part = 0;
    ActorPart& flame = add_part(2, 14, -30.0);
    flame.segment = -3;
    step_all(half2_missile_bay_update);
    EXPECT_EQ(flame.blend, 448);
    EXPECT_EQ(frame_part.frame, 4);
    door.fire_timer = 60;
    std::vector<int32_t> door_frames;
    int first_launch = -1;
    for (int f = 1; f <= 200; ++f) {
        // The door's count falls from 60 and stops at 10, so launches go on for as long as the
        // owner leaves it alone.
        step_all(half2_missile_bay_update);
        door_frames.push_back(door.frame);
        if (first_launch < 0 && live_launched(3) > 0) first_launch = f;
    }
    EXPECT_EQ(door.fire_timer, 10);  // held open
    EXPECT_EQ(door_frames[8], 3);
    EXPECT_GE(first_launch, 13);
    const int period = scale_interval_by_difficulty(24);
    // With an unscaled period of 24 and a first launch on frame 13, 187 / 24 gives 7, so 7 or 8
    // missiles pass.
    EXPECT_GE(live_launched(3), (200 - first_launch) / period);
    EXPECT_LE(live_launched(3), (200 - first_launch) / period + 1);
    // Clearing the timer is the owner's way to close the door, which has nine steps to return to
    // frame 0.
    door.fire_timer = 0;
    run(half2_missile_bay_update, 1, 9);
    EXPECT_EQ(door.frame, 0);

    owner().pattern = 2;
    // Pattern 2 shifts the bay's frame from its offset of 0, 0; twenty steps are enough for it to
    // arrive.
    for (int f = 0; f < 20; ++f) step(half2_missile_bay_update, 0);
    EXPECT_DOUBLE_EQ(frame_part.offset_x, 21.0);
    EXPECT_DOUBLE_EQ(frame_part.offset_y, -13.0);
    owner().facing = TURNING;
    step(half2_missile_bay_update, 2);
    EXPECT_EQ(flame.frame, -1);
    owner().state = STATE_DYING;
    step_all(half2_missile_bay_update);
    EXPECT_EQ(door.state, STATE_FREE);
}

}  // namespace
