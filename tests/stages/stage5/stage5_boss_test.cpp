// The stage-5 boss: when its fight starts, its entry from the right, the
// hover clock and the orders it gives its weapons by difficulty, the beam
// cannon's charge and laser, the missile pods' draws, and its death: the
// falling wreck, the cannon's burst and the exit's start.
#include <vector>

#include "stages/stage5/handlers.h"
#include "stages/stage5/transforming_boss.h"
#include "tests/support/stage5_fixture.h"

namespace stage5_test {
namespace {

using namespace stage5_boss;

constexpr int BOSS = 11;
constexpr double BOSS_Y = 2560.0;

class TransformingBoss : public Stage5World {
protected:
    Actor& boss() { return map_enemy_pool[0]; }
    ActorPart& gun() { return boss().front_parts[ARM_GUN]; }
    ActorPart& cannon() { return boss().back_parts[BEAM_CANNON]; }
    ActorPart& far_pod() { return boss().back_parts[FAR_LEG_POD]; }

    void lay_boss() {
        place(map_enemy_pool, 0, BOSS, 1000.0, BOSS_Y);
        frame();
    }
    // Straight into the hover right of the player, its clock running.
    void hover_now() {
        midboss_done = 1;
        stage_timeline = 1050;
        music_request = MUSIC_BOSS;  // the fight has started
        boss().pattern = HOVER_RIGHT;
        boss().substate = 1;
        boss().speed = 0.0;
        boss().x = player.x + 280.0;
        boss().y = player.y - 220.0;
    }

    // One hover run to its end: the clocks at which the gun, the far pod and
    // the cannon take their orders (seen on the frame after, one counted off).
    struct HoverOrders {
        std::vector<int32_t> gun, pods;
        int32_t beam = -1;
    };
    HoverOrders hover_orders() {
        HoverOrders seen;
        for (int f = 0; boss().pattern == HOVER_RIGHT && f < 3000; ++f) {
            frame();
            const int32_t clock = boss().substate;
            if (gun().fire_timer == 49) seen.gun.push_back(clock);
            if (far_pod().fire_timer == 179) seen.pods.push_back(clock);
            if (cannon().fire_timer == 159) seen.beam = clock;
            for (Actor& u : launched_unit_pool) u.state = STATE_FREE;
            clear_enemy_bullet_pool();
        }
        return seen;
    }
};

TEST_F(TransformingBoss, ItsFirstFrameLaysItOutBeyondTheMapsEnd) {
    lay_boss();
    const Actor& a = boss();
    EXPECT_EQ(a.state, STATE_ACTIVE);
    EXPECT_EQ(a.hit_points, 2900);
    EXPECT_EQ(a.x, 56 * 40 + 240.0);
    EXPECT_EQ(a.y, BOSS_Y);
    EXPECT_EQ(a.back_part_count, 7);
    EXPECT_EQ(a.front_part_count, 11);
    // Shots on the near leg and the cannon go to the body; the far leg, the
    // jets and the overlay cannot be hit.
    EXPECT_EQ(a.front_parts[NEAR_LEG_ROOT].hit_mode, 3);
    EXPECT_EQ(a.front_parts[NEAR_LEG_END].hit_radius[1], 8);
    EXPECT_EQ(a.back_parts[FAR_LEG_ROOT].hit_mode, 0);
    EXPECT_EQ(a.back_parts[BACK_JET].hit_mode, 0);
    EXPECT_EQ(a.front_parts[OVERLAY].hit_mode, 0);
    EXPECT_EQ(cannon().hit_mode, 3);
    EXPECT_EQ(cannon().hit_radius[4], 18);
}

// The fight starts once the mid-boss is beaten (midboss_done 1) and the
// timeline is at -330 or below or 1000 or above; between -320 and -329 the
// phase machine already runs without the start.
TEST_F(TransformingBoss, TheFightStartsOnTheMidBossAndTheTimeline) {
    struct Case {
        int16_t midboss_done;
        int32_t timeline;
        bool starts, runs;
    };
    const Case cases[] = {
        {0, -330, false, false}, {0, 1000, false, false}, {1, -319, false, false}, {1, 999, false, false},
        {1, -320, false, true},  {1, -329, false, true},  {2, -400, false, true},  {1, -330, true, true},
        {1, 1000, true, true},   {1, 1099, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        SCOPED_TRACE(c.midboss_done);
        clear_actor_pools();
        boss_fight = 0;
        music_request = MUSIC_BOSS_ALT;
        enemy_gauge_max[0] = 0;
        scroll_x = -200.0;
        midboss_done = 0;
        lay_boss();
        midboss_done = c.midboss_done;
        stage_timeline = c.timeline;
        frame();
        EXPECT_EQ(boss_fight, c.starts ? 1 : 0);
        EXPECT_EQ(music_request, c.starts ? MUSIC_BOSS : MUSIC_BOSS_ALT);
        EXPECT_EQ(enemy_gauge_max[0], c.starts ? 2900 : 0);
        if (c.starts) {
            EXPECT_EQ(boss().substate, 82);
            EXPECT_EQ(boss().x, 200.0 + 880.0 - 8.0);  // put 240 px right of the view, in at 8 at once
        } else {
            EXPECT_EQ(boss().substate, c.runs ? 1 : 0);
        }
    }
}

// In from the right at 8 px a frame; it brakes into the hover once within
// 400 px of the player, and the hover ends at clock 900 with the transform.
TEST_F(TransformingBoss, ItEntersHoversFor900FramesAndTransforms) {
    lay_boss();
    midboss_done = 1;
    stage_timeline = 1000;
    player.x = 200.0;
    frame();
    int entry = 1;
    while (boss().pattern == FLY_IN_FROM_RIGHT && entry < 200) {
        EXPECT_EQ(boss().vx, -8.0);
        frame();
        ++entry;
    }
    EXPECT_EQ(entry, 37);  // from 880 to within 400 px of x 200
    EXPECT_EQ(boss().pattern, HOVER_RIGHT);
    EXPECT_EQ(boss().x - player.x, 384.0);  // the frame it turns to the hover still flies on
    int braking = 0;
    while (boss().substate == 0 && braking < 100) {
        frame();
        ++braking;
    }
    EXPECT_EQ(braking, 20);  // 8 down by 0.4 a frame
    int hovered = 0;
    while (boss().pattern == HOVER_RIGHT && hovered < 2000) {
        frame();
        ++hovered;
    }
    EXPECT_EQ(hovered, 899);  // the clock from 1 to 900, nothing busy at 890
    EXPECT_EQ(boss().pattern, LEAVE_LEFT);
}

// The orders fall on clock residues modulo s(480): which arm shots and pod
// salvos a hover holds depends on the difficulty; none come while the beam
// cannon fires (clock 600 to 759).
TEST_F(TransformingBoss, ArmAndPodOrdersByDifficulty) {
    struct Case {
        int16_t difficulty;
        std::vector<int32_t> gun, pods;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, {320}, {}},
        {DIFFICULTY_NORMAL, {205, 411}, {411}},
        {DIFFICULTY_HARD, {151, 303, 454}, {303}},
        {DIFFICULTY_INSANE, {120, 240, 360, 840}, {240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        clear_actor_pools();
        clear_enemy_bullet_pool();
        difficulty = c.difficulty;
        difficulty_rank = 0;
        lay_boss();
        hover_now();
        const HoverOrders seen = hover_orders();
        EXPECT_EQ(seen.gun, c.gun);
        EXPECT_EQ(seen.pods, c.pods);
        EXPECT_EQ(seen.beam, 600);
        EXPECT_EQ(boss().pattern, LEAVE_LEFT);
    }
}

// On normal the orders' divisor is 70 + rank / 5: ranks 0 to 4 scale the
// 480-frame beat and its 120, 240 and 360 to 822, 205, 411 and 617, rank 5
// to 811, 202, 405 and 608 (/ 71); the third arm shot falls in the cannon's
// firing either way, and the beam's 600 is not scaled.
TEST_F(TransformingBoss, TheOrdersBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        std::vector<int32_t> gun, pods;
    };
    const Case cases[] = {
        {4, {205, 411}, {411}},
        {5, {202, 405}, {405}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        clear_actor_pools();
        clear_enemy_bullet_pool();
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = c.rank;
        lay_boss();
        hover_now();
        const HoverOrders seen = hover_orders();
        EXPECT_EQ(seen.gun, c.gun);
        EXPECT_EQ(seen.pods, c.pods);
        EXPECT_EQ(seen.beam, 600);
        EXPECT_EQ(boss().pattern, LEAVE_LEFT);
    }
}

// The drone launcher's two orders (260): in a hover at clock 160 once the
// boss is 1900 frames old (not at 1899, nor at clocks 159 and 161), and on
// the frame a transform starts (its clock 1), not on the braking frame before
// it. The launcher counts its timer down in the same frame, so an order shows
// as 259.
TEST_F(TransformingBoss, TheDroneLauncherIsOrderedAtClock160FromAge1900AndWhenATransformStarts) {
    struct Case {
        int32_t age, clock;  // as the body sees them in the frame
        bool ordered;
    };
    const Case cases[] = {{1900, 160, true},  {2500, 160, true},  {1899, 160, false},
                          {2000, 159, false}, {2000, 161, false}, {900, 160, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "age " << c.age << " clock " << c.clock);
        clear_actor_pools();
        lay_boss();
        hover_now();
        frame();  // in view: its age counts from the next frame
        boss().age = c.age - 1;
        boss().substate = c.clock - 1;
        frame();
        EXPECT_EQ(boss().substate, c.clock);
        EXPECT_EQ(boss().front_parts[DRONE_LAUNCHER].fire_timer, c.ordered ? 259 : 0);
    }
    for (int16_t leave : {LEAVE_LEFT, LEAVE_RIGHT}) {
        SCOPED_TRACE(leave);
        clear_actor_pools();
        lay_boss();
        hover_now();
        boss().pattern = leave;
        boss().substate = 0;
        boss().speed = 0.8;
        frame();  // braking: 0.4 left
        EXPECT_EQ(boss().substate, 0);
        EXPECT_EQ(boss().front_parts[DRONE_LAUNCHER].fire_timer, 0);
        frame();  // stopped: the transform's first frame
        EXPECT_EQ(boss().substate, 1);
        EXPECT_EQ(boss().front_parts[DRONE_LAUNCHER].fire_timer, 259);
    }
}

// An order's six drones: none while the timer is 250 or more (its first ten
// frames), then one at each launcher age that is s(6) past a multiple of
// s(12), the roaming kind in a hover. On normal the divisor is 70 + rank / 5:
// ranks 10 to 14 give s(12) = 20 and s(6) = 10, rank 15 gives 19 and 9.
TEST_F(TransformingBoss, TheLaunchersDronesComeOnItsBeatWhichMovesAtRankFifteenNotFourteen) {
    struct Case {
        int16_t rank, period, phase;
    };
    for (const Case c : {Case{14, 20, 10}, Case{15, 19, 9}}) {
        SCOPED_TRACE(c.rank);
        clear_actor_pools();
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = c.rank;
        lay_boss();
        hover_now();
        ActorPart& launcher = boss().front_parts[DRONE_LAUNCHER];
        frame();  // in view: its age counts from the next frame
        boss().age = 1899;
        boss().substate = 159;
        frame();  // ordered
        ASSERT_EQ(launcher.fire_timer, 259);
        const int32_t ordered_at = launcher.age;
        std::vector<int32_t> launched_at;
        for (int f = 0; f < 200 && launcher.fire_timer > 0; ++f) {
            frame();
            for (Actor& u : launched_unit_pool) {
                if (u.state == STATE_FREE) continue;
                EXPECT_EQ(u.type, 6);  // the roaming drone
                launched_at.push_back(launcher.age);
                u.state = STATE_FREE;
            }
            clear_enemy_bullet_pool();
            for (ActorPart* busy :
                 {&gun(), &far_pod(), &boss().front_parts[NEAR_LEG_POD], &boss().front_parts[BODY_POD]})
                busy->fire_timer = 0;
        }
        int32_t first = ordered_at + 10;
        while (first % c.period != c.phase) ++first;
        std::vector<int32_t> want;
        for (int k = 0; k < 6; ++k) want.push_back(first + k * c.period);
        EXPECT_EQ(launched_at, want);
        EXPECT_EQ(launcher.fire_timer, 0);
    }
}

// A transform and the fly-in after it, frame by frame from the transform's
// start (frame 0: stopped, its clock 1, heading out, sound 47). It speeds up by 0.4 a frame to 16 and is put
// at the view's far edge (240 px out) on the first frame that finds it past
// that edge: from x 610 (320 and 640 the views' middles, so 30 and 610 lie
// 290 px from the edge it leaves by) that is frame 74, having flown
// 0.4 + 0.8 + ... + 16 + 33 x 16 = 856 px. It keeps flying out at 16 for 40
// frames of the new phase; on the 41st (frame 115) it turns: speed 8, heading
// back in, its facing and frame for that side. It takes up the hover on the
// frame that finds it within 400 px of the player (at 320) and inside the
// arena: leftward, x 0 (from -888, 8 a frame) is first seen at frame 227;
// rightward, below 720 (from 1528) at frame 218, 712.
TEST_F(TransformingBoss, ItTransformsLeavesAndFliesBackInOnItsFrames) {
    struct Case {
        int16_t leave;
        double start_x;
        int16_t heading_out, heading_in;
        int32_t facing_in, frame_in;
        double edge_x, turned_x, hover_x;  // after the frames of the phase changes
        int hover_at;
    };
    const Case cases[] = {
        {LEAVE_LEFT, 610.0, 512, 0, ACTOR_FACING_RIGHT, 1, -240.0 - 16.0, -896.0 + 8.0, 0.0 + 8.0, 227},
        {LEAVE_RIGHT, 30.0, 0, 512, ACTOR_FACING_LEFT, 0, 880.0 + 16.0, 1536.0 - 8.0, 712.0 - 8.0, 218},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        clear_actor_pools();
        lay_boss();
        hover_now();
        Actor& a = boss();
        a.pattern = c.leave;
        a.substate = 0;
        a.speed = 0.0;
        a.vx = a.vy = 0.0;
        a.x = c.start_x;
        a.y = player.y - 220.0;
        quiet();
        frame();  // frame 0
        EXPECT_EQ(a.substate, 1);
        EXPECT_EQ(a.heading, c.heading_out);
        EXPECT_TRUE(heard(SOUND_STAGE_47));
        EXPECT_EQ(a.x, c.start_x);
        const int16_t fly_in = c.leave == LEAVE_LEFT ? FLY_IN_FROM_LEFT : FLY_IN_FROM_RIGHT;
        const int16_t hover = c.leave == LEAVE_LEFT ? HOVER_LEFT : HOVER_RIGHT;
        int fly_in_at = -1, hover_at = -1;
        for (int f = 1; f <= 300 && hover_at < 0; ++f) {
            const int16_t before = a.pattern;
            frame();
            for (Actor& u : launched_unit_pool) u.state = STATE_FREE;
            clear_enemy_bullet_pool();
            if (before == c.leave && a.pattern == fly_in) {
                fly_in_at = f;
                EXPECT_EQ(a.substate, 0);
                EXPECT_EQ(a.x, c.edge_x);
            }
            if (before == fly_in && a.pattern == hover) {
                hover_at = f;
                EXPECT_EQ(a.substate, 0);
                EXPECT_EQ(a.x, c.hover_x);
            }
            if (f == 114) {
                EXPECT_EQ(a.speed, 16.0);
                EXPECT_EQ(a.heading, c.heading_out);
            }
            if (f == 115) {
                EXPECT_EQ(a.pattern, fly_in);
                EXPECT_EQ(a.speed, 8.0);
                EXPECT_EQ(a.heading, c.heading_in);
                EXPECT_EQ(a.facing, c.facing_in);
                EXPECT_EQ(a.frame, c.frame_in);
                EXPECT_EQ(a.x, c.turned_x);
            }
        }
        EXPECT_EQ(fly_in_at, 74);
        EXPECT_EQ(hover_at, c.hover_at);
    }
}

// The arm gun's order (50) in a hover: on the order's frame it glows (a
// muzzle glow, bullet kind 19, variant 1, tied to the gun) and counts down;
// on the 49th frame, the one its count reaches 1, it fires one large spark
// (kind 24) along its angle at 6.4 scaled for normal (6.4 * 16 / 18) and
// stops glowing, its recoil 16 (15.5 once the frame's decay has run);
// nothing on the frame before.
TEST_F(TransformingBoss, TheArmGunGlowsOnItsOrderAndFiresOneSparkFortyNineFramesLater) {
    constexpr int MUZZLE_GLOW = 19, SPARK = 24;
    lay_boss();
    hover_now();
    frame();
    clear_enemy_bullet_pool();
    gun().fire_timer = GUN_ORDER;
    int spark_at = -1, sparks = 0, glows = 0;
    std::vector<bool> seen(ENEMY_BULLET_COUNT, false);  // the bullets do not run here
    for (int f = 1; f <= 60; ++f) {
        frame();
        for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
            const EnemyBullet& b = enemy_bullet_pool[i];
            if (b.state == STATE_FREE || seen[i]) continue;
            seen[i] = true;
            if (b.kind == MUZZLE_GLOW) {
                ++glows;
                EXPECT_EQ(f, 1);
                EXPECT_EQ(b.variant, 1);
            }
            if (b.kind == SPARK) {
                ++sparks;
                spark_at = f;
                EXPECT_EQ(b.angle, gun().angle);
                EXPECT_EQ(b.speed, 6.4 * 16.0 / 18.0);
            }
        }
        if (f == 1) {
            EXPECT_EQ(gun().firing, 1);
        }
        if (f == 48) {
            EXPECT_EQ(gun().firing, 1);
            EXPECT_EQ(sparks, 0);
        }
        if (f == 49) {
            EXPECT_EQ(gun().firing, 0);
            EXPECT_EQ(gun().recoil, 16.0 - 0.5);  // the frame's own recoil decay already taken
        }
    }
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(sparks, 1);
    EXPECT_EQ(spark_at, 49);
}

// The hover does not end while the arm is busy: the clock holds at 890 and
// the phase ends 10 frames after the arm is idle again.
TEST_F(TransformingBoss, TheHoverHoldsAt890WhileTheArmIsBusy) {
    lay_boss();
    hover_now();
    boss().substate = 879;
    frame();
    gun().fire_timer = 50;  // ordered at 880
    int held = 0, after_idle = -1, f = 0;
    for (; boss().pattern == HOVER_RIGHT && f < 200; ++f) {
        frame();
        if (boss().substate == 890) ++held;
        if (after_idle < 0 && gun().fire_timer == 0) after_idle = 0;
        if (after_idle >= 0) ++after_idle;
        clear_enemy_bullet_pool();
    }
    // Clock 890 from the 10th frame; the gun, ordered with 50, is seen busy
    // by the body through the 50th frame.
    EXPECT_EQ(held, 41);
    EXPECT_EQ(after_idle, 11);  // the idle frame's own clock step, then 890 to 900
    EXPECT_EQ(boss().pattern, LEAVE_LEFT);
}

// The cannon charges for 80 frames (pulses, and charge particles on even
// ages) and fires its laser for 80; the boss cruises at 2.4 meanwhile.
TEST_F(TransformingBoss, TheBeamCannonChargesThenFires) {
    lay_boss();
    hover_now();
    boss().substate = 599;
    int pulses = 0, particles = 0, glows = 0, segments = 0, sound_at = -1, beam_frames = 0;
    double top_speed = 0.0;
    for (int f = 0; f < 170; ++f) {
        quiet();
        frame();
        pulses += live_bullets(10);
        particles += live_bullets(17);
        glows += live_bullets(18);
        segments += live_bullets(11);
        if (heard(SOUND_ENEMY_SHOT_7) && sound_at < 0) sound_at = f;
        if (cannon().firing) ++beam_frames;
        if (cannon().fire_timer > 0 && boss().speed > top_speed) top_speed = boss().speed;
        clear_enemy_bullet_pool();
    }
    EXPECT_EQ(pulses, 80);
    EXPECT_EQ(particles, 40);
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(segments, 80);
    EXPECT_EQ(sound_at, 80);
    EXPECT_EQ(beam_frames, 160);
    EXPECT_LE(top_speed, 2.4);
}

// Each leg pod and the body pod launch six homing missiles a salvo, each with
// two draws that pick its first swerve: 3 or 4 steps, either way.
TEST_F(TransformingBoss, EachMissileOfThePodsDrawsItsSwerve) {
    lay_boss();
    hover_now();
    frame();  // the leg pods copy their legs' first state and set up once more
    for (int16_t* timer : {&far_pod().fire_timer, &boss().front_parts[NEAR_LEG_POD].fire_timer,
                           &boss().front_parts[BODY_POD].fire_timer}) {
        *timer = 180;
    }
    boss().substate = 10;
    rt::srand(SEED);
    int missiles = 0;
    for (int f = 0; f < 80; ++f) {
        frame();
        for (Actor& u : launched_unit_pool) {
            if (u.state == STATE_NEW) {
                ++missiles;
                EXPECT_TRUE(u.subtimer == 3 || u.subtimer == 4 || u.subtimer == -3 || u.subtimer == -4);
                EXPECT_EQ(u.type, 2);
                u.state = STATE_FREE;  // never runs: its own draws stay out of the count
            }
        }
    }
    EXPECT_EQ(missiles, 18);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(2 * 18));
}

// The leg segments take their angles by phase: set at once flying in, turned
// by 16 in the transform (the root tucking in by 4 px), and in the hover
// toward a target by the sign of the body's motion, by 2 inside the
// segment's window and by 8 outside it.
TEST_F(TransformingBoss, LegSegmentsTurnByPhaseMotionAndWindow) {
    struct Case {
        int16_t phase;
        bool near_leg;
        int16_t segment;  // 0 root, 1 middle, 2 end
        double vx;
        int16_t angle_before, angle_after;
        double offset_x_after;  // the root's
    };
    const Case cases[] = {
        {FLY_IN_FROM_LEFT, true, 0, 0.0, 300, 512, 0.0}, {FLY_IN_FROM_LEFT, false, 2, 0.0, 300, 320, 0.0},
        {LEAVE_LEFT, true, 0, 0.0, 300, 284, -4.0},      {LEAVE_RIGHT, true, 2, 0.0, 300, 316, -4.0},
        {HOVER_RIGHT, true, 0, -1.0, 300, 298, 0.0},  // toward 160, inside 160..384
        {HOVER_RIGHT, true, 0, 0.0, 100, 108, 0.0},   // toward 248 from outside
        {HOVER_RIGHT, true, 0, 1.0, 336, 336, 0.0},   // there
        {HOVER_RIGHT, true, 2, 1.0, 300, 298, 0.0},   // toward 128, inside 192..384
        {HOVER_LEFT, false, 0, 0.0, 400, 392, 0.0},   // toward 160, outside 128..352
        {HOVER_LEFT, false, 1, 1.0, 410, 412, 0.0},   // toward 416, inside 224..416
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase * 100 + c.segment * 10 + (c.near_leg ? 1 : 0));
        clear_actor_pools();
        lay_boss();
        Actor& a = boss();
        a.pattern = c.phase;
        a.vx = c.vx;
        ActorPart* parts = c.near_leg ? a.front_parts : a.back_parts;
        const int16_t root = c.near_leg ? NEAR_LEG_ROOT : FAR_LEG_ROOT;
        const int16_t index =
            c.segment == 0 ? root : (c.near_leg ? NEAR_LEG_MIDDLE : FAR_LEG_MIDDLE) + (c.segment == 2);
        parts[index].angle = c.angle_before;
        parts[root].offset_x = 0.0;
        stage5_boss_leg_update(map_enemy_pool, 0, parts, static_cast<uint16_t>(index));
        EXPECT_EQ(parts[index].angle, c.angle_after);
        if (c.segment == 0) {
            EXPECT_EQ(parts[root].offset_x, c.offset_x_after);
        }
        // Frames: the segment, + 6 for the far leg, + 3 unless the body faces left.
        EXPECT_EQ(parts[index].frame, c.segment + (c.near_leg ? 0 : 6) + (a.facing == 0 ? 0 : 3));
    }
}

// Shot down: the wreck keeps its velocity and falls, a small blast at each
// age that is a multiple of 10 from 0 (the death frame) to 90 and at no other,
// then the exit begins at age 100. The cannon bursts at once.
TEST_F(TransformingBoss, ItsDeathFallsFor100FramesThenTheExitBegins) {
    lay_boss();
    hover_now();
    frames(5);
    boss().vx = -3.0;
    boss().vy = 0.5;
    boss().hit_points = -1;
    boss().state = STATE_DYING;
    kill_launched_units = 0;
    const double x0 = boss().x;
    int frames_falling = 0;
    std::vector<int> small_blasts;  // the ages they come at
    quiet();
    frame();
    EXPECT_EQ(boss().age, 0);
    EXPECT_EQ(boss().state, STATE_FALLING);
    EXPECT_EQ(cannon().state, STATE_FREE);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(kill_launched_units, 1);
    if (heard(SOUND_EXPLOSION_SMALL)) small_blasts.push_back(0);
    EXPECT_EQ(boss().x, x0 - 3.0);
    while (boss().state == STATE_FALLING && frames_falling < 200) {
        EXPECT_EQ(boss_state, BOSS_STATE_NONE);
        quiet();
        frame();
        ++frames_falling;
        if (heard(SOUND_EXPLOSION_SMALL)) small_blasts.push_back(frames_falling);
    }
    EXPECT_EQ(frames_falling, 100);
    EXPECT_EQ(small_blasts, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(boss().state, STATE_FREE);
    EXPECT_EQ(boss_state, BOSS_STATE_EXIT);
    EXPECT_EQ(music_request, MUSIC_KEEP);
    EXPECT_TRUE(heard(SOUND_BOSS_DEATH));
    EXPECT_EQ(gun().state, STATE_FREE);
    EXPECT_EQ(boss().front_parts[DRONE_LAUNCHER].state, STATE_FREE);
    EXPECT_EQ(live_effects(32), 1);  // the death ring
}

// The hover point by the clock the frame counts to: 280 right and 220 up
// below 250 and from 700 to 799, else 320 right and 180 up; never right of
// x 1600 (left of 0 on the left side).
TEST_F(TransformingBoss, TheHoverPointStepsAtClock250And700And800) {
    const double R = 1.0, L = -1.0;
    const struct {
        int clock;
        double far;
    } steps[] = {{249, 0.0}, {250, 1.0}, {699, 1.0}, {700, 0.0}, {799, 0.0}, {800, 1.0}, {899, 1.0}};
    for (double side : {R, L}) {
        for (const auto& st : steps) {
            SetUp();
            lay_boss();
            hover_now();
            if (side == L) boss().pattern = HOVER_LEFT;
            boss().substate = static_cast<int16_t>(st.clock - 1);
            player.x = 800.0;
            frame();
            ASSERT_EQ(boss().substate, st.clock) << st.clock;
            const double along = st.far != 0.0 ? 320.0 : 280.0, up = st.far != 0.0 ? 180.0 : 220.0;
            EXPECT_EQ(boss().target_x, player.x + side * along) << side << " clock " << st.clock;
            EXPECT_EQ(boss().target_y, player.y - up) << side << " clock " << st.clock;
        }
    }
    // Kept inside the arena: right of the player by at most x 1600, left by at least 0.
    for (double side : {R, L}) {
        SetUp();
        lay_boss();
        hover_now();
        if (side == L) boss().pattern = HOVER_LEFT;
        boss().substate = 100;
        player.x = side == R ? 1400.0 : 200.0;
        frame();
        EXPECT_EQ(boss().target_x, side == R ? 1600.0 : 0.0) << side;
    }
}

}  // namespace
}  // namespace stage5_test
