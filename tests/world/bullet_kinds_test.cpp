// Every bullet kind on hand-placed fixtures: what its first update sets
// (circle, damage, launch sound, harm) with each sheet set, how it ends (the
// map, its age, the view), the number of rand draws each kind makes, and the
// flights of the kinds that share one handler across the sheet sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/bullet_fixture.h"

namespace {

using namespace bullet_test;

// Expected value for two different readings: hit_radius[0] of a kind that has no radius after its
// first update, and requested_sound() when no sound was asked for. Both read -1 in that case, so
// one constant serves both columns.
constexpr int NONE = -1;

// Tells which kinds have to be fired from a gun. These are freed on their first update when
// nothing owns them, so spawning one directly would test only that. Kind 15 depends on the sheet
// set: in set 1 it stands alone, in the other it is tied to a part.
bool attached_kind(int kind, int16_t half) {
    if (kind == 15) return half != 1;
    return kind == 8 || kind == 9 || kind == 10 || kind == 11 || (kind >= 16 && kind <= 19);
}

// Reads asset_half, so sheet_set must run first or kind 15 may take the wrong branch. For an
// attached kind the position and angle go to the gun, and the bullet gets them from there; for the
// others they go straight to the spawn. Either way the result is the bullet's slot in the pool.
int16_t spawn_kind(int kind, int16_t angle, double speed, double x, double y) {
    if (attached_kind(kind, asset_half)) {
        place_gun(x, y, angle);
        return fire_from_gun(kind, 0.0, 0.0, 0, speed);
    }
    return spawn_enemy_bullet(kind, angle, speed, x, y, 0);
}

class BulletKinds : public BulletWorld {};

TEST_F(BulletKinds, TheFirstUpdateSetsCircleDamageSoundAndHarmByKindAndSheetSet) {
    struct Case {
        int kind;
        int16_t half;
        int16_t radius;
        int16_t damage;
        int sound;
        uint8_t can_hit;
    } cases[] = {
        {0, 1, 4, 10, 3, 1},      {0, 2, 4, 10, 3, 1},     {1, 1, 4, 10, 17, 1},    {1, 2, NONE, 13, NONE, 1},
        {2, 1, 8, 14, 17, 1},     {2, 2, 8, 14, 17, 1},    {3, 1, 9, 12, 16, 1},    {3, 2, 16, 14, 16, 1},
        {4, 1, 9, 12, 16, 1},     {4, 2, 4, 14, 16, 1},    {5, 1, 4, 10, 17, 1},    {5, 2, 16, 10, 12, 1},
        {6, 1, 4, 12, 3, 1},      {6, 2, 4, 0, 16, 1},     {7, 1, 4, 10, 17, 1},    {8, 1, 4, 10, NONE, 0},
        {9, 1, 12, 16, NONE, 1},  {10, 1, 4, 10, NONE, 0}, {11, 1, 6, 14, NONE, 1}, {12, 1, 42, 32, 16, 1},
        {13, 1, 4, 10, 17, 1},    {14, 1, 4, 14, 16, 1},   {14, 2, 35, 21, 13, 1},  {15, 1, NONE, 13, NONE, 1},
        {15, 2, 40, 32, NONE, 1}, {16, 1, 4, 10, NONE, 0}, {17, 1, 4, 10, NONE, 0}, {18, 1, 4, 10, NONE, 0},
        {19, 1, 4, 10, NONE, 0},  {19, 2, 4, 10, NONE, 0}, {20, 1, 4, 10, NONE, 0}, {21, 1, 4, 12, 16, 1},
        {21, 2, 4, 12, 19, 1},    {22, 1, 6, 14, 17, 1},   {23, 1, 8, 14, 16, 1},   {24, 1, 20, 16, 16, 1},
        {25, 1, 6, 12, 3, 1},     {25, 2, 8, 12, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " set " << c.half);
        // gtest runs SetUp once per test, not once per table row, so each row calls it again to
        // start without the bullets and sound request of the row before.
        SetUp();
        sheet_set(c.half, c.half == 1 ? 1 : 4);
        const int16_t slot = spawn_kind(c.kind, 0, 2.0, 320, 200);
        // The values are set by the first update and not by the spawn, so exactly one update runs
        // before the checks.
        update_enemy_bullets();
        const EnemyBullet& b = enemy_bullet_pool[slot];
        EXPECT_EQ(b.state, STATE_ACTIVE);
        EXPECT_EQ(b.hit_radius[0], c.radius);
        EXPECT_EQ(b.damage, c.damage);
        EXPECT_EQ(requested_sound(), c.sound);
        // Harm is separate from damage: kind 8 carries damage 10 and a circle of 4 with can_hit 0,
        // while kind 6 in set 2 has can_hit 1 with damage 0.
        EXPECT_EQ(b.can_hit, c.can_hit);
    }
}

// The positions lie just past each kind's own margin round the 640 by 480 view. Kind 0 is freed at
// x -61, while kind 5 has a margin of 200: it is freed at -201 and lives at -200.
TEST_F(BulletKinds, KindsBornOutsideTheViewAreFreedSilentlyOnTheirFirstUpdate) {
    struct Case {
        int kind;
        int16_t half;
        double x, y;
    } cases[] = {
        {0, 1, -61, 200},  {12, 1, 320, 481},  {13, 1, 701, 200}, {22, 1, 320, -61}, {1, 1, -61, 200},
        {5, 1, -201, 200}, {23, 1, -201, 200}, {24, 1, 861, 200}, {3, 2, -201, 200}, {4, 2, -201, 200},
        {21, 2, -61, 200}, {25, 2, -201, 200}, {1, 2, -201, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " set " << c.half);
        SetUp();
        sheet_set(c.half, c.half == 1 ? 1 : 4);
        const int16_t slot = spawn_enemy_bullet(c.kind, 0, 1.0, c.x, c.y, 0);
        update_enemy_bullets();
        EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_FREE);
        // Kind 0 asks for sound 3 when born in view, so the request has to depend on the view
        // check; asking first would make unseen bullets audible.
        EXPECT_EQ(requested_sound(), NONE);
    }
    // One pixel nearer, each of them lives.
    SetUp();
    EXPECT_GE(spawn_enemy_bullet(5, 0, 1.0, -200, 200, 0), 0);
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[0].state, STATE_ACTIVE);
}

// Fired straight down at the floor from 40 pixels above it.
TEST_F(BulletKinds, KindsThatTestTheMapEndOnTheFloor) {
    struct Case {
        int kind;
        int16_t half;
        int16_t stage;
        // Kind 20 overrides this with 15 because it is freed once it is more than 20 pixels below
        // its start, and from 40 it would never reach the floor.
        double height = 40.0;
    } cases[] = {
        {0, 1, 1},  {1, 1, 1},  {5, 1, 1},  {6, 1, 1}, {13, 1, 1}, {22, 1, 1},       {22, 2, 4},
        {24, 1, 1}, {25, 1, 1}, {25, 2, 4}, {6, 2, 4}, {2, 2, 4},  {20, 1, 1, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " set " << c.half);
        SetUp();
        load_floor();
        sheet_set(c.half, c.stage);
        const int16_t slot = spawn_enemy_bullet(c.kind, 256, 3.0, 320, FLOOR_TOP - c.height, 0);
        update_enemy_bullets();
        int frame = 0;
        // The cap of 60 keeps a bullet that never lands from hanging the test; the check on frame
        // then reports it.
        while (frame < 60 && enemy_bullet_pool[slot].state == STATE_ACTIVE) {
            update_enemy_bullets();
            ++frame;
        }
        // The step ahead reached the floor: the bullet stopped just above it.
        EXPECT_LT(frame, 20);
        EXPECT_GT(enemy_bullet_pool[slot].y, FLOOR_TOP - 5);
        EXPECT_LE(enemy_bullet_pool[slot].y, FLOOR_TOP);
        run_frames(200);
        EXPECT_EQ(live_bullets(), 0);  // its impact and whatever it left are over
    }
}

TEST_F(BulletKinds, KindsWithoutAMapTestPassThroughTheFloor) {
    struct Case {
        int kind;
        int16_t half;
        int16_t stage;
    } cases[] = {{21, 2, 4}, {5, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " set " << c.half);
        SetUp();
        load_floor();
        sheet_set(c.half, c.stage);
        const int16_t slot = spawn_enemy_bullet(c.kind, 256, 3.0, 320, FLOOR_TOP - 40, 0);
        update_enemy_bullets();
        // Shown the way down: the missile brakes but keeps going; the blob falls.
        enemy_bullet_pool[slot].vx = 0.0;
        // Written after the first update, so that the set-up done there cannot replace the new
        // velocity.
        enemy_bullet_pool[slot].vy = 6.0;
        // At a steady 6 pixels a frame the floor 40 pixels below would be crossed in the seventh
        // frame, well inside the 12.
        for (int frame = 0; frame < 12; ++frame) {
            update_enemy_bullets();
            ASSERT_EQ(enemy_bullet_pool[slot].state, STATE_ACTIVE) << "frame " << frame;
        }
    }
}

// ---- rand draws -----------------------------------------------------------------

TEST_F(BulletKinds, EachKindDrawsFromRandAsOftenAsItsTrailsAndSparksNeed) {
    struct Case {
        const char* what;
        int kind;
        int16_t half;
        int16_t stage;
        // Angles run 1024 to a turn, with 0 to the right and 256 down, so 768 fires straight up
        // and keeps falling kinds in the air while their trail is counted.
        int16_t angle;
        int frames;
        // Total over all the frames. The ball in 4 frames has 2 even ones, each with 2 embers of 5
        // draws: 2 * 2 * 5 = 20. The fragment in 7 frames puffs twice, once every third frame, at
        // one draw each.
        int draws;
    } cases[] = {
        {"ball: two embers of five draws on even frames", 12, 1, 1, 0, 4, 20},
        {"spiral: its sprite rotation", 23, 1, 1, 0, 3, 1},
        {"large spark: two embers", 24, 1, 1, 0, 4, 20},
        {"large spark in stage 5: one ember of four draws", 24, 1, 5, 0, 4, 8},
        {"fragment: a puff every third frame in stages 1-3", 13, 1, 1, 768, 7, 2},
        {"fragment from stage 4: none", 13, 2, 4, 768, 7, 0},
        {"shrapnel: a flame every fourth frame", 20, 1, 1, 768, 8, 2},
        {"rocket in stage 1: random puff rotations", 22, 1, 1, 0, 6, 2},
        {"rocket from stage 4: puffs along its angle", 22, 2, 4, 0, 6, 0},
        {"straight bullet: none", 0, 1, 1, 0, 6, 0},
        {"smoking shell: puffs", 1, 1, 1, 768, 6, 2},
        {"apex shell: puffs", 2, 1, 1, 768, 6, 2},
        {"bouncing shell: puffs", 3, 1, 1, 768, 6, 2},
        {"splitting slider: puffs", 4, 1, 1, 768, 6, 2},
        {"wall bouncer: puffs", 21, 1, 1, 0, 6, 2},
        {"erupting shell in flight: puffs", 3, 2, 4, 768, 6, 2},
        {"explosive shot: embers", 6, 2, 4, 0, 6, 2},
        {"spark bullet: an ember of four draws on even frames", 25, 2, 4, 0, 4, 8},
        {"fire blob: its sprite rotation", 5, 2, 4, 768, 4, 1},
        {"blast: its sprite rotation", 14, 2, 4, 0, 4, 1},
        {"charge particle: its direction", 17, 1, 1, 0, 4, 1},
        {"homing missile: none", 21, 2, 4, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sheet_set(c.half, c.stage);
        spawn_kind(c.kind, c.angle, 2.0, 320, 200);
        // Seeded after the spawn, so only draws made by the updates are counted.
        rt::srand(1);
        run_frames(c.frames);
        // The next value shows how many draws came before it, as it must equal the one that
        // follows c.draws draws from the same seed. It is stored first because the order in which
        // EXPECT_EQ's arguments are evaluated is unspecified, and both sides concern the
        // generator.
        const int next = rt::rand();
        EXPECT_EQ(next, rand_after(c.draws));
    }
}

// Fixes the order inside the first update: these kinds draw before the view check frees them.
// Moving the check ahead of the draw would shift every later value of the shared generator, though
// the bullet itself would end the same way.
TEST_F(BulletKinds, KindsThatDrawOnTheirFirstUpdateDrawEvenWhenBornOutsideTheView) {
    struct Case {
        int kind;
        int16_t half;
    } cases[] = {{23, 1}, {5, 2}, {14, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        sheet_set(c.half, c.half == 1 ? 1 : 4);
        // At x -900 the bullet is far beyond even the 200 pixel margin, so this update is its
        // last.
        const int16_t slot = spawn_enemy_bullet(c.kind, 0, 2.0, -900, 200, 0);
        rt::srand(1);
        update_enemy_bullets();
        EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_FREE);
        const int next = rt::rand();
        EXPECT_EQ(next, rand_after(1));
    }
}

// ---- flights of the kinds shared by both sheet sets -------------------------------

TEST_F(BulletKinds, TheStraightBulletEndsInAScreenFlash) {
    const int16_t slot = spawn_enemy_bullet(0, 0, 2.0, 100, 200, 1);
    run_frames(3);
    ASSERT_EQ(enemy_bullet_pool[slot].state, STATE_ACTIVE);
    EXPECT_EQ(enemy_bullet_pool[slot].frame, 5);  // a flight step on its third frame
    screen_flash = 255;
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_DYING);
    // The update that sees the flash turns the bullet dying; the impact frame is looked for after
    // one more update, which runs with the dying state.
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[slot].frame, 8);  // the impact animation
}

TEST_F(BulletKinds, RocketsFallOnlyInStageOneAndShowLateFramesInStagesTwoAndThree) {
    struct Case {
        int16_t stage;
        bool falls;
        int16_t first_frame, last_frame;
    } cases[] = {{1, true, 4, 5}, {2, false, 6, 7}, {3, false, 6, 7}, {4, false, 4, 5}, {6, false, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        SetUp();
        // Stages 1 to 3 go with the first sheet set and the later ones with the second.
        sheet_set(c.stage <= 3 ? 1 : 2, c.stage);
        const int16_t slot = spawn_enemy_bullet(22, 0, 3.0, 100, 200, 1);
        const EnemyBullet& b = enemy_bullet_pool[slot];
        update_enemy_bullets();
        EXPECT_EQ(b.top_edge_counts, c.falls ? 0 : 1);
        for (int frame = 0; frame < 12; ++frame) {
            update_enemy_bullets();
            EXPECT_GE(b.frame, c.first_frame);
            EXPECT_LE(b.frame, c.last_frame);
        }
        // Spawn angle 0 gives no vertical speed, so a positive vy can only come from falling.
        EXPECT_EQ(b.vy > 0.0, c.falls);
        EXPECT_EQ(b.angle != 0, c.falls);  // a falling rocket turns along its path
    }
}

class ArenaBullet : public BulletWorld {
protected:
    void SetUp() override {
        // The base set-up has to come first, or it could overwrite the stage, scroll and player
        // position set below.
        BulletWorld::SetUp();
        sheet_set(2, 6);
        // World x plus scroll_x gives screen x, so the 640 pixel view covers world x 5600 to 6240.
        scroll_x = -5600.0;  // the view over the stage-6 boss arena
        player.x = 6000.0;
        player.y = 300.0;
    }
};

TEST_F(ArenaBullet, RisingModeClimbsAboveTheViewWaitsAndThenFliesAtTheMech) {
    const int16_t slot = spawn_enemy_bullet(7, 0, 6.0, 5800, 40, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    // The mode is chosen after the spawn but before the first update, which sets the bullet up by
    // it.
    b.param = 1;
    update_enemy_bullets();
    EXPECT_EQ(b.margin, 200);
    int frame = 0;
    while (b.variant == 0 && frame < 100) {
        update_enemy_bullets();
        ++frame;
    }
    EXPECT_EQ(b.margin, 1600);
    // The climb ignores the spawn speed of 6. From y 40, fifteen steps of 8 reach exactly -80,
    // which is not yet past the limit, so a sixteenth goes to -88.
    EXPECT_LT(b.y, -80.0);
    EXPECT_EQ(frame, 17);  // 8 pixels a frame to y -88; the next frame finds it there
    const double stop_y = b.y;
    for (int wait = 0; wait < 38; ++wait) update_enemy_bullets();
    EXPECT_EQ(b.y, stop_y);  // still, 39 frames in all
    // The wait ends here: this one update takes the aim from the waiting position and already
    // moves the bullet along it.
    update_enemy_bullets();
    EXPECT_EQ(b.angle, angle_to_point(5800, stop_y, 6000, 300));
    EXPECT_GT(b.y, stop_y);
    EXPECT_GE(b.frame, 6);
    EXPECT_LE(b.frame, 7);
}

TEST_F(ArenaBullet, LeavingTheArenaFreesItWithoutAnImpact) {
    const int16_t slot = spawn_enemy_bullet(7, 0, 8.0, 6230, 200, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    // The spinning mode speeds up by speed / 40 a frame up to its speed.
    run_frames(2);
    // Speed 8 / 40 adds 0.2 a frame. The first update only sets the bullet up, so the two after it
    // give 0.4.
    EXPECT_DOUBLE_EQ(b.work_a, 2 * 0.2);
    int frame = 0;
    while (b.state == STATE_ACTIVE && frame < 100) {
        update_enemy_bullets();
        ++frame;
    }
    EXPECT_EQ(b.state, STATE_FREE);
    // 6240 is the view's right edge, 10 pixels from the start. The position can still be read
    // because freeing a bullet only marks its slot.
    EXPECT_GT(b.x, 6240.0);
}

TEST_F(ArenaBullet, TheAimOfTheSecondRisingModeTakesAQuarterOfTheSpawnAngle) {
    const int16_t slot = spawn_enemy_bullet(7, 100, 6.0, 5800, -100, 0);
    EnemyBullet& b = enemy_bullet_pool[slot];
    b.param = 2;
    run_frames(2);  // set up, then stopped at once above y -80
    ASSERT_EQ(b.variant, 1);
    // The stopping frame is already behind, so these are 38 frames of waiting and the one that
    // aims.
    run_frames(39);
    // Spawn angle 100 / 4 = 25 is added to the direct aim, so bullets spawned at different angles
    // fan out round the player.
    EXPECT_EQ(b.angle, wrap_angle(angle_to_point(5800, -100, 6000, 300) + 25));
}

TEST_F(BulletKinds, TheSpinningBallSpeedsUpSpinsAndShrinksAway) {
    const int16_t slot = spawn_enemy_bullet(12, 0, 6.4, 100, 200, 1);
    EnemyBullet& b = enemy_bullet_pool[slot];
    update_enemy_bullets();
    EXPECT_EQ(b.flash_frame, 99);
    // The direction is kept apart in param because angle is taken over by the spin; steering by
    // angle would bend the path.
    EXPECT_EQ(b.param, 0);  // the flight direction
    run_frames(3);          // speeds 0, 0.1, 0.2
    // The speed grows by 6.4 / 64 = 0.1 a frame and is applied before it grows, so x gains 0 + 0.1
    // + 0.2 = 0.3.
    EXPECT_NEAR(b.x, 100.3, 1e-9);
    EXPECT_EQ(b.angle, wrap_angle(-3 * 32));
    EXPECT_EQ(b.frame, 1);
    // Set by hand to reach the shrinking without a floor or a flash.
    b.state = STATE_DYING;
    int frames = 0;
    while (b.state != STATE_FREE && frames < 100) {
        update_enemy_bullets();
        ++frames;
    }
    EXPECT_EQ(frames, 50);  // 100 percent, 2 a frame
}

TEST_F(BulletKinds, TheSpiralCirclesItsSpawnPointOnAGrowingRadius) {
    const int16_t slot = spawn_enemy_bullet(23, 101, 1.3, 320, 200, 1);  // odd: turning clockwise
    EnemyBullet& b = enemy_bullet_pool[slot];
    // Must be set before the updates, since a gauge of 0 counts as a beaten boss and would speed
    // up the growth from the start.
    enemy_gauge_value[0] = 50;  // a boss still alive: no growth acceleration
    update_enemy_bullets();
    EXPECT_EQ(b.param, 1);
    EXPECT_EQ(b.variant, 101);
    // A higher spawn speed makes for slower growth: 2.1 - 1.3 / 2.6 = 1.6, and the radius then
    // gains 1.6 * 2 / 3, about 1.07, a frame.
    EXPECT_DOUBLE_EQ(b.speed, 2.1 - 1.3 / 2.6);
    const double growth = b.speed * 2 / 3;
    run_frames(4);
    // Placed from the radius before this frame's growth, at the orbit angle before its step.
    EXPECT_NEAR(std::hypot(b.x - 320, b.y - 200), 3 * growth, 1e-9);
    // The orbit angle starts at the spawn angle and gains 2 in each of the four updates after the
    // set-up.
    EXPECT_EQ(b.variant, 101 + 4 * 2);
    EXPECT_EQ(b.frame, 4);
    // Once the boss is beaten the radius grows faster and faster.
    enemy_gauge_value[0] = 0;
    const double before = b.speed;
    update_enemy_bullets();
    EXPECT_DOUBLE_EQ(b.speed, before + (0.05 - 1.3 / 100));
}

TEST_F(BulletKinds, ShrapnelFallsAtMostTwentyPixelsBelowItsStart) {
    const int16_t slot = spawn_enemy_bullet(20, 0, 1.0, 320, 100, 0);
    EnemyBullet& b = enemy_bullet_pool[slot];
    double last_y = 0.0;
    int frames = 0;
    while (b.state != STATE_FREE && frames < 100) {
        // Taken before each update, so after the loop last_y is the last height the bullet lived
        // at and b.y the one that freed it, on either side of 100 + 20.
        last_y = b.y;
        update_enemy_bullets();
        ++frames;
    }
    EXPECT_LE(last_y, 120.0);
    EXPECT_GT(b.y, 120.0);
    EXPECT_EQ(b.frame, 4);
}

TEST_F(BulletKinds, AFragmentLandsWithAPlumeAndItsImpact) {
    load_floor();
    const int16_t slot = spawn_enemy_bullet(13, 256, 2.0, 320, FLOOR_TOP - 10, 0);
    EnemyBullet& b = enemy_bullet_pool[slot];
    EXPECT_EQ(b.top_edge_counts, 1);
    update_enemy_bullets();
    int frames = 0;
    while (b.state == STATE_ACTIVE && frames < 20) {
        update_enemy_bullets();
        ++frames;
    }
    ASSERT_EQ(b.state, STATE_DYING);
    EXPECT_EQ(b.top_edge_counts, 0);
    // Counted after the landing, so that puffs left during the fall are not mistaken for the
    // plume.
    const int effects = live_effects();
    update_enemy_bullets();
    EXPECT_EQ(b.state, BULLET_STATE_AFTER_BURST);
    EXPECT_EQ(live_effects(), effects + 1);
    // The slot of the new effect is unknown, so the pool is searched by kind. The loop variable is
    // a reference, so the pointer stays good after the loop.
    const Effect* plume = nullptr;
    for (const Effect& effect : effect_pool) {
        if (effect.state != STATE_FREE && effect.kind == 33) plume = &effect;
    }
    ASSERT_NE(plume, nullptr);
    EXPECT_EQ(plume->y, b.y + 3);
}

}  // namespace
