// The bullets that differ by enemy sheet set, on small floor maps: shells
// that burst into fragments, bounce or fly above the view and fall back;
// sliders and ground-wave bombs with their twins, runners and ground bursts;
// the erupting shell and its fire blobs; the explosive shot and its blasts;
// the wall-bouncing bullet and the homing missile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/screen_size.h"
#include "services/sound.h"
#include "tests/support/bullet_fixture.h"

namespace {

using namespace bullet_test;

class SheetSetBullets : public BulletWorld {
protected:
    // Runs until the bullet leaves its flight; the frames it took.
    int fly_until_it_stops(int16_t slot, int limit = 400) {
        int frames = 0;
        while (enemy_bullet_pool[slot].state <= STATE_ACTIVE && enemy_bullet_pool[slot].state != STATE_FREE &&
               frames < limit) {
            update_enemy_bullets();
            ++frames;
        }
        return frames;
    }

    std::vector<const EnemyBullet*> live_of_kind(int kind) {
        std::vector<const EnemyBullet*> found;
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state != STATE_FREE && b.kind == kind) found.push_back(&b);
        }
        return found;
    }
};

// A snapshot of the pool, to tell which slots took a new bullet of a kind.
struct PoolWatch {
    EnemyBullet before[ENEMY_BULLET_COUNT];
    void take() { std::memcpy(static_cast<void*>(before), enemy_bullet_pool, sizeof before); }
    std::vector<int> new_of_kind(int kind) const {
        std::vector<int> slots;
        for (int slot = 0; slot < ENEMY_BULLET_COUNT; ++slot) {
            const EnemyBullet& now = enemy_bullet_pool[slot];
            const EnemyBullet& was = before[slot];
            if (now.state == STATE_FREE || now.kind != kind) continue;
            // A bullet that lived on has aged by one; anything else is new.
            if (was.state == STATE_FREE || was.kind != kind || was.age >= now.age) slots.push_back(slot);
        }
        return slots;
    }
};

// ---- shells --------------------------------------------------------------------

TEST_F(SheetSetBullets, AnApexShellFiredLevelBurstsAtOnceIntoAnUpwardFan) {
    const int16_t slot = spawn_enemy_bullet(2, 0, 3.0, 320, 200, 1);
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[slot].top_edge_counts, 0);
    update_enemy_bullets();
    ASSERT_EQ(enemy_bullet_pool[slot].state, STATE_DYING);  // on its first flight frame
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[slot].state, BULLET_STATE_AFTER_BURST);
    const auto fragments = live_of_kind(13);
    ASSERT_EQ(fragments.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(fragments[i]->speed, 2.5);
        EXPECT_EQ(fragments[i]->start_angle, 640 + 32 * i);
    }
}

TEST_F(SheetSetBullets, AnApexShellFiredUpwardBurstsAtTheTopOfItsArc) {
    const int16_t slot = spawn_enemy_bullet(2, 768, 3.0, 320, 300, 1);
    const int frames = fly_until_it_stops(slot);
    EXPECT_GE(enemy_bullet_pool[slot].vy, 0.0);
    EXPECT_LT(enemy_bullet_pool[slot].vy, 0.0375 + 1e-9);
    EXPECT_EQ(frames, 1 + 80);  // the first call, then 3 / 0.0375 flight frames
}

TEST_F(SheetSetBullets, TheTimedShellBurstsAfterFiftyEightFlightFramesIntoARing) {
    sheet_set(2, 4);
    const int16_t slot = spawn_enemy_bullet(2, 0, 1.0, 100, 200, 1);
    EXPECT_EQ(fly_until_it_stops(slot), 1 + 59);
    update_enemy_bullets();
    const auto fragments = live_of_kind(13);
    ASSERT_EQ(fragments.size(), 9u);
    const int16_t ring[] = {512, 576, 640, 704, 768, 832, 896, 960, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(fragments[i]->start_angle, ring[i]);
        EXPECT_EQ(fragments[i]->speed, 2.0);
    }
}

TEST_F(SheetSetBullets, AShellMayLeaveTheViewUpwardAndFallBack) {
    const int16_t slot = spawn_enemy_bullet(1, 768, 6.0, 320, 20, 1);
    double highest = 0.0;
    for (int frame = 0; frame < 200; ++frame) {
        update_enemy_bullets();
        ASSERT_NE(enemy_bullet_pool[slot].state, STATE_FREE) << "frame " << frame;
        highest = std::min(highest, enemy_bullet_pool[slot].y);
    }
    EXPECT_LT(highest, -100.0);
    EXPECT_GT(enemy_bullet_pool[slot].y, 100.0);
    EXPECT_EQ(enemy_bullet_pool[slot].angle,
              angle_to_point(0, 0, enemy_bullet_pool[slot].vx, enemy_bullet_pool[slot].vy));
}

TEST_F(SheetSetBullets, ABouncingShellReboundsFromAGrazeAndEndsWhenItStaysOnTheGround) {
    load_floor();
    const int16_t slot = spawn_enemy_bullet(3, 256, 3.0, 320, FLOOR_TOP - 40, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    int frames = 0;
    while (b.vy > 0.0 && frames < 40) {
        update_enemy_bullets();
        ++frames;
    }
    ASSERT_LT(b.vy, 0.0);  // a full rebound
    EXPECT_EQ(b.param, 1);
    const double at_bounce = b.y;
    run_frames(5);
    EXPECT_EQ(b.state, STATE_ACTIVE);
    EXPECT_EQ(b.param, 0);
    EXPECT_LT(b.y, at_bounce);

    // Resting on the floor it touches it on two frames running.
    b.y = FLOOR_TOP + 0.07;
    b.vy = -0.1;
    b.param = 0;
    update_enemy_bullets();
    EXPECT_EQ(b.param, 1);
    EXPECT_EQ(b.state, STATE_ACTIVE);
    update_enemy_bullets();
    EXPECT_EQ(b.state, STATE_DYING);
}

// ---- sliders and ground-wave bombs ------------------------------------------------

// The first frame the splitting bombs share: each kind's circle and damage, a
// twin moving along x at its speed and the first one along its angle, and
// the birth margin, just inside (kept, with its launch sound) and just outside
// (freed, silent), to the right of the view.
TEST_F(SheetSetBullets, EachSplittingBombStartsWithItsCircleDamageAndBirthMargin) {
    struct Case {
        const char* what;
        int16_t half;
        int kind;
        int16_t radius, damage;
        int margin;
    } cases[] = {
        {"first set's splitting slider", 1, 4, 9, 12, 60},
        {"first set's ground-wave bomb", 1, 14, 4, 14, 200},
        {"second set's ground-wave bomb", 2, 4, 4, 14, 200},
    };
    constexpr int16_t ANGLE = 448;
    constexpr double SPEED = 3.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int16_t param : {0, 1}) {  // the first bomb, a twin
            SetUp();
            sheet_set(c.half, c.half == 1 ? 1 : 4);
            const int16_t slot = spawn_enemy_bullet(c.kind, ANGLE, SPEED, 320, 200, 0);
            ASSERT_GE(slot, 0);
            enemy_bullet_pool[slot].param = param;  // as the landing bomb sets its twin's
            update_enemy_bullets();
            const EnemyBullet& b = enemy_bullet_pool[slot];
            ASSERT_NE(b.state, STATE_FREE);
            EXPECT_EQ(b.hit_radius[0], c.radius);
            EXPECT_EQ(b.damage, c.damage);
            EXPECT_EQ(b.base_angle, ANGLE);
            EXPECT_EQ(b.top_edge_counts, 0);
            if (param == 1) {
                EXPECT_EQ(b.vx, SPEED) << "a twin runs along x";
            } else {
                EXPECT_DOUBLE_EQ(b.vx, cos_table[ANGLE] * SPEED);
            }
            EXPECT_TRUE(sound_requests[SOUND_ENEMY_SHOT_2] != 0);
        }
        for (int beyond : {-1, 1}) {
            SetUp();
            sheet_set(c.half, c.half == 1 ? 1 : 4);
            const int16_t slot = spawn_enemy_bullet(c.kind, 0, SPEED, VIEW_WIDTH + c.margin + beyond, 200, 0);
            ASSERT_GE(slot, 0);
            update_enemy_bullets();
            EXPECT_EQ(enemy_bullet_pool[slot].state == STATE_FREE, beyond > 0) << beyond;
            EXPECT_EQ(sound_requests[SOUND_ENEMY_SHOT_2] != 0, beyond < 0) << beyond;
        }
    }
}

TEST_F(SheetSetBullets, ASplittingSliderLandsAndSlidesBothWaysWithItsTwin) {
    load_floor();
    const int16_t slot = spawn_enemy_bullet(4, 448, 3.0, 320, FLOOR_TOP - 40, 1);  // falling to the left
    EnemyBullet& bomb = enemy_bullet_pool[slot];
    update_enemy_bullets();
    int frames = 0;
    while (bomb.param == 0 && frames < 40) {
        update_enemy_bullets();
        ++frames;
    }
    ASSERT_EQ(bomb.param, 1);
    const auto sliders = live_of_kind(4);
    ASSERT_EQ(sliders.size(), 2u);
    const EnemyBullet& twin = *sliders[1];
    EXPECT_EQ(twin.start_angle, wrap_angle(1536 - 448));
    EXPECT_EQ(twin.x, bomb.x);
    EXPECT_EQ(twin.y, bomb.y);  // one pixel above where it touched
    EXPECT_LT(bomb.y, FLOOR_TOP);
    const double ground = bomb.y;
    run_frames(10);
    // The bomb slides right at its spawn speed, the twin left, neither drops.
    EXPECT_EQ(bomb.vx, 3.0);
    EXPECT_EQ(twin.vx, -3.0);
    EXPECT_EQ(bomb.y, ground);
    EXPECT_EQ(twin.y, ground);
    EXPECT_EQ(twin.vy, 0.0);
}

struct WaveCase {
    const char* what;
    int16_t half;
    int bomb_kind;
    int burst_kind;
    int last_counter;  // the counter at which the runner is freed
    double run_speed;
};

// Test logs and CTest's names show a case by what it is, not by its bytes
// (whose pointer changes from run to run).
void PrintTo(const WaveCase& wave, std::ostream* out) { *out << wave.what; }

TEST(GroundWaveNames, ACaseIsShownByWhatItIs) {
    EXPECT_EQ(::testing::PrintToString(WaveCase{"first set", 1, 14, 15, 33, 4.0}), "first set");
}

class GroundWave : public SheetSetBullets, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(GroundWave, RunnersSlideApartAndLeaveAGroundBurstEverySixthFrame) {
    const WaveCase& c = GetParam();
    load_floor();
    sheet_set(c.half, c.half == 1 ? 2 : 5);
    const int16_t slot = spawn_enemy_bullet(c.bomb_kind, 300, 4.0, 320, FLOOR_TOP - 60, 1);
    EnemyBullet& bomb = enemy_bullet_pool[slot];
    update_enemy_bullets();
    int frames = 0;
    while (bomb.param == 0 && frames < 60) {
        update_enemy_bullets();
        ++frames;
    }
    ASSERT_EQ(bomb.param, 1);  // its counter on the landing frame
    EXPECT_EQ(bomb.age, 0);
    EXPECT_EQ(bomb.vx, c.run_speed);
    const double landing_x = bomb.x;
    const double ground = bomb.work_b;
    EXPECT_EQ(ground, bomb.y);

    PoolWatch watch;
    std::vector<int> burst_counters;
    int counter = 1;
    while (bomb.state != STATE_FREE && counter < 200) {
        watch.take();
        update_enemy_bullets();
        ++counter;
        const std::vector<int> fresh = watch.new_of_kind(c.burst_kind);
        if (fresh.empty()) continue;
        burst_counters.push_back(counter);
        // One from each runner, on either side of the landing point.
        ASSERT_EQ(fresh.size(), 2u) << "counter " << counter;
        const EnemyBullet& right = enemy_bullet_pool[fresh[0]];
        const EnemyBullet& left = enemy_bullet_pool[fresh[1]];
        EXPECT_GT(right.x, landing_x);
        EXPECT_LT(left.x, landing_x);
        // The burst stands on the runner's sinking ground point, drawn 68 higher.
        EXPECT_NEAR(right.y, ground + (counter - 1) * 0.15 - 68, 1e-6);
        if (bomb.state != STATE_FREE) {
            EXPECT_EQ(bomb.frame, -1);
            EXPECT_EQ(bomb.damage, 0);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(bomb.hit_radius[i], 24);
        }
    }
    EXPECT_EQ(counter, c.last_counter);
    std::vector<int> every_sixth;
    for (int k = 6; k < c.last_counter; k += 6) every_sixth.push_back(k);
    EXPECT_EQ(burst_counters, every_sixth);
}

INSTANTIATE_TEST_SUITE_P(BothSheetSets, GroundWave,
                         ::testing::Values(WaveCase{"first set", 1, 14, 15, 33, 4.0},
                                           WaveCase{"second set", 2, 4, 1, 121, 2.0}),
                         [](const ::testing::TestParamInfo<WaveCase>& wave) {
                             return wave.param.half == 1 ? "FirstSet" : "SecondSet";
                         });

TEST_F(SheetSetBullets, ARunnerStoppedByTheShieldLeavesOneLastBurstThere) {
    load_floor();
    const int16_t slot = spawn_enemy_bullet(14, 256, 3.0, 320, FLOOR_TOP - 30, 1);
    EnemyBullet& bomb = enemy_bullet_pool[slot];
    while (bomb.param < 3) update_enemy_bullets();
    const double x = bomb.x;
    const double ground = bomb.work_b;
    bomb.state = STATE_DYING;  // as hit detection would
    PoolWatch watch;
    watch.take();
    update_enemy_bullets();
    EXPECT_EQ(bomb.state, STATE_FREE);
    const std::vector<int> fresh = watch.new_of_kind(15);
    ASSERT_EQ(fresh.size(), 1u);
    const EnemyBullet& burst = enemy_bullet_pool[fresh[0]];
    EXPECT_EQ(burst.start_x, x);
    EXPECT_EQ(burst.start_y, ground + static_cast<double>(0.15f));
}

TEST_F(SheetSetBullets, AGroundBurstRisesThroughItsHitCirclesAndEndsAfterFrameEight) {
    const int16_t slot = spawn_enemy_bullet(15, 0, 0.0, 320, 300, 0);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    EXPECT_EQ(b.y, 232.0);  // drawn 68 above its ground point
    struct Circles {
        int16_t r1;
        double y1;
        int16_t r2;
        double y2;
    } by_frame[] = {{20, 309, -1, 0}, {25, 305, -1, 0}, {24, 276, 25, 306}, {28, 264, 36, 300}, {21, 270, 21, 299},
                    {-1, 0, -1, 0},   {-1, 0, -1, 0},   {-1, 0, -1, 0},     {-1, 0, -1, 0}};
    int updates = 1;
    while (b.state != STATE_FREE && updates < 100) {
        update_enemy_bullets();
        ++updates;
        if (b.state == STATE_FREE) break;
        const Circles& want = by_frame[b.frame];
        SCOPED_TRACE(b.frame);
        EXPECT_EQ(b.hit_radius[0], -1);
        EXPECT_EQ(b.hit_radius[1], want.r1);
        EXPECT_EQ(b.hit_radius[2], want.r2);
        if (want.r1 > 0) {
            EXPECT_EQ(b.hit_y[1], want.y1);
        }
        if (want.r2 > 0) {
            EXPECT_EQ(b.hit_y[2], want.y2);
        }
    }
    EXPECT_EQ(updates, 27);  // frame 9 at age 27
}

// ---- eruptions ------------------------------------------------------------------

TEST_F(SheetSetBullets, AMortarShellSetsDownAtGroundLevelAndEruptsIntoFireBlobs) {
    load_floor(38);  // a floor at y 1520
    sheet_set(2, 4);
    scroll_y = -1300.0;
    const int16_t slot = spawn_enemy_bullet(3, 256, 2.0, 320, 1480, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    int frames = 0;
    while (b.param == 0 && frames < 60) {
        update_enemy_bullets();
        ++frames;
    }
    EXPECT_EQ(b.y, 1600.0);  // wherever it touched the ground
    EXPECT_EQ(b.param, 2);   // the landing frame counts
    EXPECT_EQ(b.vx, 0.0);
    run_frames(117);
    EXPECT_EQ(b.state, STATE_ACTIVE);
    update_enemy_bullets();
    ASSERT_EQ(b.state, STATE_DYING);  // on the 118th frame after landing
    EXPECT_GE(b.frame, 6);
    update_enemy_bullets();
    EXPECT_EQ(b.state, BULLET_STATE_AFTER_BURST);
    const auto blobs = live_of_kind(5);
    ASSERT_EQ(blobs.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(blobs[i]->speed, 10.0 - i);
        EXPECT_EQ(blobs[i]->start_angle, 768);
        EXPECT_EQ(blobs[i]->x, 320.0);
    }
}

TEST_F(SheetSetBullets, InStageSixTheShellStartsOnTheGroundFadesInShakesAndFadesOut) {
    sheet_set(2, 6);
    const int16_t slot = spawn_enemy_bullet(3, 768, 0.0, 320, 300, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    EXPECT_EQ(b.alpha, 0);
    EXPECT_EQ(b.param, 1);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.margin, 400);
    EXPECT_EQ(requested_sound(), -1);
    EXPECT_EQ(fly_until_it_stops(slot), 59);
    EXPECT_EQ(b.alpha, 59 * 4);
    EXPECT_EQ(b.frame, 0);
    update_enemy_bullets();
    EXPECT_EQ(screen_shake.active, 1);
    EXPECT_EQ(screen_shake.duration, 6);
    const auto blobs = live_of_kind(5);
    ASSERT_EQ(blobs.size(), 9u);
    EXPECT_EQ(blobs[0]->speed, 18.0);
    EXPECT_EQ(blobs[8]->speed, 2.0);
    int frames = 0;
    while (b.state != STATE_FREE && frames < 200) {
        update_enemy_bullets();
        ++frames;
    }
    EXPECT_EQ(frames, 59 * 4 / 4 + 1);  // down by 4 a frame until below 0
}

TEST_F(SheetSetBullets, FireBlobsIgnoreTheTerrainAndBurnOutAfterThirtyTwoFrames) {
    load_floor();
    sheet_set(2, 4);
    const int16_t slot = spawn_enemy_bullet(5, 256, 8.0, 320, FLOOR_TOP - 100, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    EXPECT_EQ(b.work_a, static_cast<double>(0.075f) * 8.0 / 6.4);
    EXPECT_EQ(b.alpha, 192);
    EXPECT_EQ(b.vy, sin_table[256] * 8.0);  // the spawn direction, whatever the sprite's turn
    int frames = 1;
    while (b.state != STATE_FREE && frames < 100) {
        update_enemy_bullets();
        ++frames;
    }
    EXPECT_EQ(frames, 32);
    EXPECT_GT(b.y, FLOOR_TOP + 40);  // straight through the floor
}

// ---- straight shots ------------------------------------------------------------------

TEST_F(SheetSetBullets, TheExplosiveShotLeavesTwoGrowingBlastsWhereItWasStopped) {
    sheet_set(2, 4);
    const int16_t slot = spawn_enemy_bullet(6, 0, 4.0, 300, 200, 1);
    run_frames(3);
    const double x = enemy_bullet_pool[slot].x;
    enemy_bullet_pool[slot].state = STATE_DYING;  // it touched the mech
    update_enemy_bullets();
    const auto blasts = live_of_kind(14);
    ASSERT_EQ(blasts.size(), 2u);
    for (const EnemyBullet* blast : blasts) EXPECT_EQ(blast->start_x, x);
    const EnemyBullet& blast = *blasts[0];
    update_enemy_bullets();
    EXPECT_EQ(blast.damage, 21);
    int frames = 0;
    int16_t widest = 0;
    while (blast.state != STATE_FREE && frames < 100) {
        update_enemy_bullets();
        ++frames;
        if (blast.state == STATE_FREE) break;
        widest = std::max(widest, blast.hit_radius[0]);
        EXPECT_EQ(blast.hit_radius[0], blast.scale_percent * 21 / 100);
        EXPECT_EQ(blast.can_hit, blast.frame >= 6 ? 0 : 1);
    }
    EXPECT_EQ(widest, 160 * 21 / 100);
    EXPECT_EQ(frames, 47);  // ages 2 to 48: frame 8 at age 48
}

TEST_F(SheetSetBullets, TheMediumBulletIgnoresAScreenFlashAndTheSpinningBulletSpins) {
    screen_flash = 255;
    const int16_t medium = spawn_enemy_bullet(25, 0, 2.0, 300, 200, 1);
    const int16_t spinning = spawn_enemy_bullet(6, 0, 2.0, 300, 250, 1);
    run_frames(4);
    EXPECT_EQ(enemy_bullet_pool[medium].state, STATE_ACTIVE);
    EXPECT_EQ(enemy_bullet_pool[spinning].angle, 3 * 64);
}

// ---- wall bounces and homing --------------------------------------------------------

TEST_F(SheetSetBullets, TheWallBouncerMirrorsOffTheShaftWallsAndEndsAtItsFloor) {
    struct Case {
        double x, y;
        int16_t angle;
        int16_t mirrored;
    } cases[] = {
        {830, 200, 128, 384},  // off the right wall
        {450, 200, 384, 128},  // off the left wall
        {445, 200, 600, 936},  // an upward angle wraps instead of leaving the tables
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        scroll_x = -300.0;  // the shaft in view
        const int16_t slot = spawn_enemy_bullet(21, c.angle, 8.0, c.x, c.y, 0);
        EnemyBullet& b = enemy_bullet_pool[slot];
        int frames = 0;
        while (b.angle == c.angle && frames < 10) {
            update_enemy_bullets();
            ++frames;
        }
        EXPECT_EQ(b.angle, c.mirrored);
        EXPECT_EQ(b.vx, cos_table[c.mirrored] * 8.0);
        EXPECT_EQ(b.use_margin, 0);
    }
    SetUp();
    scroll_y = -1100.0;
    const int16_t slot = spawn_enemy_bullet(21, 256, 8.0, 600, 1390, 0);
    run_frames(3);
    EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_DYING);  // no map, only its floor
}

TEST_F(SheetSetBullets, TheHomingMissileBrakesTurnsWithAGrowingRateThenChases) {
    sheet_set(2, 4);
    player.x = 320;
    player.y = 400;  // straight below: the target angle is 256
    const int16_t slot = spawn_enemy_bullet(21, 0, 1.0, 320, 200, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    EXPECT_EQ(b.speed, 5.6);
    EXPECT_EQ(requested_sound(), 19);
    int braking = 0;
    while (b.param == 0 && braking < 100) {
        update_enemy_bullets();
        ++braking;
    }
    EXPECT_EQ(braking, 28);
    EXPECT_EQ(b.speed, 0.0);
    EXPECT_EQ(b.angle, 0);
    // Turning: speed up by 0.01 a frame, the rate up by one every third frame.
    int16_t rate = b.variant;
    int16_t angle = b.angle;
    for (int frame = 0; frame < 9; ++frame) {
        update_enemy_bullets();
        const int target = angle_to_point(b.x, b.y, player.x, player.y);  // from where it now is
        EXPECT_EQ(b.angle, turn_toward_angle(target, angle, rate));
        if (b.age % 3 == 0) ++rate;
        EXPECT_EQ(b.variant, rate);
        angle = b.angle;
    }
    EXPECT_NEAR(b.speed, 0.09, 1e-9);
    while (b.param == 1) update_enemy_bullets();
    // Chasing: the rate decays by one every fifth frame.
    const int16_t peak = b.variant;
    run_frames(10);
    EXPECT_EQ(b.variant, peak - 2);
    EXPECT_EQ(b.angle, angle_to_point(b.x, b.y, player.x, player.y));  // locked on
}

TEST_F(SheetSetBullets, SlidersAndMissilesEndOnlyByLeavingTheView) {
    struct Case {
        const char* what;
        int kind;
        int16_t half;
        int16_t angle;
    } cases[] = {{"splitting slider", 4, 1, 64}, {"homing missile", 21, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        load_floor();
        sheet_set(c.half, c.half == 1 ? 1 : 4);
        player.x = 3000.0;  // far to the right, past the view
        player.y = 300.0;
        const int16_t slot = spawn_enemy_bullet(c.kind, c.angle, 4.0, 320, FLOOR_TOP - 30, 1);
        const EnemyBullet& b = enemy_bullet_pool[slot];
        double last_x = b.x;
        int frames = 0;
        while (b.state != STATE_FREE && frames < 2000) {
            last_x = b.x;
            update_enemy_bullets();
            ++frames;
            ASSERT_NE(b.state, STATE_DYING) << "frame " << frames;
        }
        EXPECT_EQ(b.state, STATE_FREE);
        EXPECT_LE(last_x, 640 + 60);
        EXPECT_GT(b.x, 640 + 60);
    }
}

}  // namespace
