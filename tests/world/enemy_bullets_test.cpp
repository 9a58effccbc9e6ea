// The enemy-bullet pool and its per-frame pass: spawning with the on-screen
// test and the fields it resets or keeps, attaching, the off-view removal with
// its margins and the muzzle-flash delay, the impact once a boss is beaten,
// and the order in which bullets spawned during the pass first run.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/bullet_fixture.h"

namespace {

using namespace bullet_test;

// The tests here drive a pool of enemy bullets held in global arrays: they spawn into it, set
// fields by hand, run a per-frame pass and read the slots back. A spawn returns a slot number or
// -1, and the pass then walks the slots, moving a new bullet to its active state and later freeing
// it. Tests count on an empty pool at the start, since several expect the first spawn to land in
// slot 0. Where a test loops over cases it empties the pool, or frees its slot, between them.
class EnemyBulletPool : public BulletWorld {};

TEST_F(EnemyBulletPool, OnlyIfOnScreenAcceptsTheEdgesAndRefusesOnePixelBeyond) {
    scroll_x = -100.0;  // the view spans world x 100..740 and y 50..470
    scroll_y = -50.0;
    screen_shake.offset_x = 30;  // the shake plays no part
    struct Case {
        double x, y;
        bool accepted;
    } cases[] = {
        {100, 50, true},  {740, 470, true},  {100, 470, true}, {740, 50, true},   {400, 200, true},
        {99, 200, false}, {741, 200, false}, {400, 49, false}, {400, 471, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        // Each case ends with an untested spawn that leaves a bullet behind. Without zeroing the
        // pool, the next accepted point would not get slot 0 and the live count would be too high.
        // An all-zero slot counts as free.
        std::memset(static_cast<void*>(enemy_bullet_pool), 0, sizeof enemy_bullet_pool);
        const int16_t slot = spawn_enemy_bullet(0, 0, 1.0, c.x, c.y, 1);
        EXPECT_EQ(slot, c.accepted ? 0 : -1);
        EXPECT_EQ(live_bullets(), c.accepted ? 1 : 0);
        // Without the test the same point is always taken.
        EXPECT_GE(spawn_enemy_bullet(0, 0, 1.0, c.x, c.y, 0), 0);
    }
}

TEST_F(EnemyBulletPool, SpawnResetsItsFieldsAndKeepsWhatTheSlotLastHeld) {
    EnemyBullet& old = enemy_bullet_pool[0];
    // The junk pattern makes any field that spawn forgets to write show up as a mismatch below.
    // State must then be set to free or the slot would not be found, and the fields expected to
    // survive get recognisable values of their own.
    std::memset(static_cast<void*>(&old), 0x5a, sizeof old);
    old.state = STATE_FREE;
    old.vx = 1.5;
    old.vy = -2.5;
    old.base_angle = 321;
    old.additive = 1;
    old.rotate_sprite = 1;
    old.owner_pool = POOL_SPAWNED_UNIT;
    old.owner_parts = OWNER_BACK_PARTS;

    ASSERT_EQ(spawn_enemy_bullet(9, 700, 3.25, 12.5, 34.5, 0), 0);
    const EnemyBullet& b = enemy_bullet_pool[0];
    EXPECT_EQ(b.state, STATE_NEW);
    EXPECT_EQ(b.kind, 9);
    EXPECT_EQ(b.age, 0);
    EXPECT_EQ(b.angle, 700);
    EXPECT_EQ(b.x, 12.5);
    EXPECT_EQ(b.y, 34.5);
    EXPECT_EQ(b.speed, 3.25);
    EXPECT_EQ(b.frame, 4);
    EXPECT_EQ(b.param, 0);
    EXPECT_EQ(b.variant, 0);
    EXPECT_EQ(b.work_a, 0.0);
    EXPECT_EQ(b.work_b, 0.0);
    EXPECT_EQ(b.muzzle_x, 0.0);
    EXPECT_EQ(b.muzzle_y, 0.0);
    EXPECT_EQ(b.owner_along, 0.0);
    EXPECT_EQ(b.owner_across, 0.0);
    EXPECT_EQ(b.owner_slot, -1);
    EXPECT_EQ(b.owner_part, -1);
    EXPECT_EQ(b.top_edge_counts, 1);
    EXPECT_EQ(b.can_hit, 1);
    EXPECT_EQ(b.beam_end_x, -9999.0);
    EXPECT_EQ(b.beam_end_y, -9999.0);
    EXPECT_EQ(b.beam_image, -1);
    EXPECT_EQ(b.beam_half_width, -1);
    EXPECT_EQ(b.start_x, 12.5);
    EXPECT_EQ(b.start_y, 34.5);
    EXPECT_EQ(b.start_angle, 700);
    EXPECT_EQ(b.flash_frame, 0);
    EXPECT_EQ(b.use_margin, 1);
    EXPECT_EQ(b.damage, 10);
    EXPECT_EQ(b.scale_percent, 100);
    EXPECT_EQ(b.alpha, 255);
    EXPECT_EQ(b.margin, 60);
    // A radius of -1, not 0, marks a hit circle as unset, while its position starts at zero.
    for (int i = 0; i < ENEMY_BULLET_CIRCLES; ++i) {
        EXPECT_EQ(b.hit_radius[i], -1);
        EXPECT_EQ(b.hit_x[i], 0.0);
        EXPECT_EQ(b.hit_y[i], 0.0);
    }
    // Left as the last bullet had them.
    EXPECT_EQ(b.vx, 1.5);
    EXPECT_EQ(b.vy, -2.5);
    EXPECT_EQ(b.base_angle, 321);
    EXPECT_EQ(b.additive, 1);
    EXPECT_EQ(b.rotate_sprite, 1);
    EXPECT_EQ(b.owner_pool, POOL_SPAWNED_UNIT);
    EXPECT_EQ(b.owner_parts, OWNER_BACK_PARTS);
    // With its owner part reset, the kept pool and list name no part.
    EXPECT_EQ(enemy_bullet_owner_part(b), nullptr);
}

// Slot 90 is freed before 37, yet 37 is handed out first: the search goes by index and not by how
// long a slot has been free.
TEST_F(EnemyBulletPool, AFullPoolRefusesAndTheLowestFreedSlotIsTakenNext) {
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) ASSERT_EQ(spawn_enemy_bullet(0, 0, 1.0, 10, 10, 0), i);
    EXPECT_EQ(find_free_enemy_bullet(), -1);
    EXPECT_EQ(spawn_enemy_bullet(0, 0, 1.0, 10, 10, 0), -1);
    enemy_bullet_pool[90].state = STATE_FREE;
    enemy_bullet_pool[37].state = STATE_FREE;
    EXPECT_EQ(find_free_enemy_bullet(), 37);
    EXPECT_EQ(spawn_enemy_bullet(0, 0, 1.0, 10, 10, 0), 37);
    EXPECT_EQ(spawn_enemy_bullet(0, 0, 1.0, 10, 10, 0), 90);
}

// Valid kinds run from 0 to ENEMY_BULLET_KINDS - 1. The on-screen test is off here, so the refusal
// can only come from the kind, and it must not use up a slot.
TEST_F(EnemyBulletPool, KindsOutsideTheTableAreRefused) {
    EXPECT_EQ(spawn_enemy_bullet(-1, 0, 1.0, 10, 10, 0), -1);
    EXPECT_EQ(spawn_enemy_bullet(ENEMY_BULLET_KINDS, 0, 1.0, 10, 10, 0), -1);
    EXPECT_EQ(live_bullets(), 0);
}

TEST_F(EnemyBulletPool, AttachTiesTheBulletToItsPart) {
    const int16_t slot = spawn_enemy_bullet(16, 0, 0.0, 0, 0, 0);
    // The pool and the part list go in as pointers but are stored as the numbers checked below;
    // enemy_bullet_owner_part turns them back into a pointer to part 7 of actor 5.
    attach_enemy_bullet(slot, 5, 7, 12.0, -3.0, spawned_unit_pool, spawned_unit_pool[5].front_parts, 40);
    const EnemyBullet& b = enemy_bullet_pool[slot];
    EXPECT_EQ(b.owner_slot, 5);
    EXPECT_EQ(b.owner_part, 7);
    EXPECT_EQ(b.owner_along, 12.0);
    EXPECT_EQ(b.owner_across, -3.0);
    EXPECT_EQ(b.owner_pool, POOL_SPAWNED_UNIT);
    EXPECT_EQ(b.owner_parts, OWNER_FRONT_PARTS);
    EXPECT_EQ(enemy_bullet_owner_part(b), &spawned_unit_pool[5].front_parts[7]);
    EXPECT_EQ(b.param, 40);
    // A slot that spawn refused is not written.
    static EnemyBullet before[ENEMY_BULLET_COUNT];
    // Copying the whole pool byte for byte, padding included, lets memcmp catch a stray write to
    // any slot, not just to the one a test would think to look at.
    std::memcpy(static_cast<void*>(before), enemy_bullet_pool, sizeof before);
    attach_enemy_bullet(-1, 5, 7, 0, 0, spawned_unit_pool, spawned_unit_pool[5].front_parts, 1);
    EXPECT_EQ(std::memcmp(before, enemy_bullet_pool, sizeof before), 0);
}

// The link is kept as numbers: the pool, the actor's slot, which of its two
// lists and the part's index; a list that is not that actor's names no part.
TEST_F(EnemyBulletPool, TheOwnerLinkNamesThePartInEveryPoolAndList) {
    // This actor lies outside the game's pools, so neither its pool nor its list can be turned
    // into a number, and both the stored pool and the looked-up part must say so.
    static Actor stray[1];
    // In the fourth row the pool number is still stored although the list belongs to actor 4 and
    // not 5. A valid pool number alone therefore does not prove that the link leads to a part.
    struct Case {
        const char* what;
        Actor* pool;
        int16_t actor;
        ActorPart* parts;
        int16_t pool_number;
        ActorPart* part;
    } cases[] = {
        {"map enemy, back", map_enemy_pool, 83, map_enemy_pool[83].back_parts, POOL_MAP_ENEMY,
         &map_enemy_pool[83].back_parts[7]},
        {"launched unit, front", launched_unit_pool, 2, launched_unit_pool[2].front_parts, POOL_LAUNCHED_UNIT,
         &launched_unit_pool[2].front_parts[7]},
        {"scenery, back", scenery_pool, 127, scenery_pool[127].back_parts, POOL_SCENERY,
         &scenery_pool[127].back_parts[7]},
        {"another actor's list", spawned_unit_pool, 5, spawned_unit_pool[4].front_parts, POOL_SPAWNED_UNIT, nullptr},
        {"not a pool", stray, 0, stray[0].front_parts, NO_OWNER_LIST, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int16_t slot = spawn_enemy_bullet(16, 0, 0.0, 0, 0, 0);
        attach_enemy_bullet(slot, c.actor, 7, 0, 0, c.pool, c.parts, 0);
        EXPECT_EQ(enemy_bullet_pool[slot].owner_pool, c.pool_number);
        EXPECT_EQ(enemy_bullet_owner_part(enemy_bullet_pool[slot]), c.part);
        // Freeing the slot lets the next case spawn again without the pool filling up.
        enemy_bullet_pool[slot].state = STATE_FREE;
    }
}

// A standing bullet of kind 0 placed in flight, its muzzle flash over.
EnemyBullet& standing_bullet(double x, double y) {
    // The on-screen test is off so that callers can place bullets beyond the view. The velocity
    // must be cleared by hand because spawn keeps the slot's old one. The caller must leave a free
    // slot, and the returned reference points into the pool, so it shows what later passes do to
    // the bullet.
    const int16_t slot = spawn_enemy_bullet(0, 0, 0.0, x, y, 0);
    EnemyBullet& b = enemy_bullet_pool[slot];
    b.state = STATE_ACTIVE;
    b.vx = b.vy = 0.0;
    b.flash_frame = 10;
    return b;
}

// Three margins are possible, chosen in this order: 800 when use_margin is 0, whether or not the
// bullet is owned; 200 when it has an owner part; otherwise its own margin field. The view is 640
// by 420, so with a margin of 60 a bullet at x 700 stays and one at 701 goes, and likewise y 480
// stays and 481 goes.
TEST_F(EnemyBulletPool, OffViewRemovalUsesTheMarginOfItsKindOfBullet) {
    struct Case {
        const char* what;
        uint8_t use_margin;
        int16_t owner_part;
        int16_t margin;
        double margin_used;
    } cases[] = {
        {"own margin", 1, -1, 60, 60},
        {"a wider own margin", 1, -1, 200, 200},
        {"an owned bullet", 1, 0, 60, 200},
        {"margin switched off", 0, -1, 60, 800},
        {"owned, margin switched off", 0, 0, 60, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int beyond = 0; beyond <= 1; ++beyond) {
            std::memset(static_cast<void*>(enemy_bullet_pool), 0, sizeof enemy_bullet_pool);
            // Each bullet leaves by one edge only, the other coordinate being well inside the
            // view, so a removal can be put down to that edge.
            EnemyBullet& right = standing_bullet(640 + c.margin_used + beyond, 200);
            EnemyBullet& below = standing_bullet(300, 420 + c.margin_used + beyond);
            // The fields are set after the spawn, which would reset them, and before the pass that
            // reads them. Setting owner_part is enough to count as owned here; owner_slot is still
            // -1.
            for (EnemyBullet* b : {&right, &below}) {
                b->use_margin = c.use_margin;
                b->owner_part = c.owner_part;
                b->margin = c.margin;
            }
            update_enemy_bullets();
            EXPECT_EQ(right.state, beyond ? STATE_FREE : STATE_ACTIVE);
            EXPECT_EQ(below.state, beyond ? STATE_FREE : STATE_ACTIVE);
        }
    }
}

TEST_F(EnemyBulletPool, TheTopEdgeCountsOnlyWhenTheBulletSaysSo) {
    // One pixel past the default margin of 60 above the view is enough for removal, while the
    // second bullet is far higher and survives only because its flag is off.
    EnemyBullet& counted = standing_bullet(300, -61);
    EnemyBullet& shell = standing_bullet(300, -500);
    shell.top_edge_counts = 0;
    update_enemy_bullets();
    EXPECT_EQ(counted.state, STATE_FREE);
    EXPECT_EQ(shell.state, STATE_ACTIVE);
}

// Kind 0 is kept through frame 7 and freed in frame 8; kind 22 is kept through frame 15 and freed
// in frame 16. Both are long past the margin by then, so only the flash can be holding them.
TEST_F(EnemyBulletPool, ABulletIsNotRemovedBeforeItsMuzzleFlashHasRunOut) {
    struct Case {
        int kind;
        int last_frame_kept;
    } cases[] = {{0, 7}, {22, 15}};
    stage_number = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::memset(static_cast<void*>(enemy_bullet_pool), 0, sizeof enemy_bullet_pool);
        // Fired to the left at the view's edge, far outside after its second frame.
        const int16_t slot = spawn_enemy_bullet(c.kind, 512, 300.0, 10, 200, 1);
        for (int frame = 1; frame <= c.last_frame_kept; ++frame) {
            update_enemy_bullets();
            ASSERT_NE(enemy_bullet_pool[slot].state, STATE_FREE) << "frame " << frame;
        }
        // The first pass does not move the bullet. For kind 0 the other six give 10 - 6 * 300 =
        // -1790, which shows that the removal was held back and not that the bullet was still in
        // view.
        EXPECT_LT(enemy_bullet_pool[slot].x, -1000.0);
        update_enemy_bullets();
        EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_FREE);
    }
}

TEST_F(EnemyBulletPool, CircleZeroFollowsTheBulletAfterEveryUpdate) {
    // Angle 0 points right, so x goes 100, 103, 106. Spawn leaves the circle at 0,0, so these
    // values can only come from the pass.
    const int16_t slot = spawn_enemy_bullet(0, 0, 3.0, 100, 200, 1);
    run_frames(3);  // the first call, then two steps of 3 pixels
    EXPECT_EQ(enemy_bullet_pool[slot].x, 106.0);
    EXPECT_EQ(enemy_bullet_pool[slot].hit_x[0], 106.0);
    EXPECT_EQ(enemy_bullet_pool[slot].hit_y[0], enemy_bullet_pool[slot].y);
}

TEST_F(EnemyBulletPool, ABeatenBossTurnsFlyingAndLaterBulletsIntoTheirImpact) {
    const int16_t flying = spawn_enemy_bullet(0, 0, 1.0, 100, 200, 1);
    update_enemy_bullets();
    ASSERT_EQ(enemy_bullet_pool[flying].state, STATE_ACTIVE);
    // The win is set after one pass, so the first bullet is already active. The second is spawned
    // after the win and must go from new to dying within its first pass, which its age of 1
    // confirms.
    boss_state = BOSS_STATE_WON;
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[flying].state, STATE_DYING);

    const int16_t later = spawn_enemy_bullet(0, 0, 1.0, 100, 250, 1);
    update_enemy_bullets();
    EXPECT_EQ(enemy_bullet_pool[later].age, 1);
    EXPECT_EQ(enemy_bullet_pool[later].state, STATE_DYING);
    run_frames(20);
    EXPECT_EQ(live_bullets(), 0);  // both ran their impact animation out
}

TEST_F(EnemyBulletPool, BulletsSpawnedDuringThePassRunAtOnceOnlyInSlotsNotYetReached) {
    // A timed-burst shell of the second set in slot 4 bursts into nine
    // fragments: four take the free slots below it and five the slots above.
    sheet_set(2, 4);
    // These four fillers only push the shell into slot 4. They are freed before any pass runs,
    // which leaves slots 0 to 3 open below it.
    for (int i = 0; i < 4; ++i) spawn_enemy_bullet(0, 0, 0.0, 100, 100, 0);
    const int16_t shell = spawn_enemy_bullet(2, 0, 0.0, 300, 200, 1);
    ASSERT_EQ(shell, 4);
    for (int i = 0; i < 4; ++i) enemy_bullet_pool[i].state = STATE_FREE;
    // This pass takes the shell out of its new state; the burst itself happens in the next one,
    // after the state is set by hand.
    update_enemy_bullets();
    enemy_bullet_pool[shell].state = STATE_DYING;  // as if it had touched the mech
    update_enemy_bullets();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(enemy_bullet_pool[slot].kind, 13);
        EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_NEW);
        EXPECT_EQ(enemy_bullet_pool[slot].age, 0);  // not yet run: cannot hit this frame
    }
    // Slot 4 still holds the shell while it bursts, so the fragments skip it and go on at 5. The
    // pass climbs through the slots and reaches these five later in the same call, so they have
    // already run once.
    for (int slot = 5; slot < 10; ++slot) {
        EXPECT_EQ(enemy_bullet_pool[slot].kind, 13);
        EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_ACTIVE);
        EXPECT_EQ(enemy_bullet_pool[slot].age, 1);
    }
}

// The frame function must have the same effect as calling the pass directly: one call makes a new
// bullet active with age 1.
TEST_F(EnemyBulletPool, UpdateFrameRunsThePass) {
    const int16_t slot = spawn_enemy_bullet(0, 0, 1.0, 100, 200, 1);
    update_enemy_bullets_frame();
    EXPECT_EQ(enemy_bullet_pool[slot].state, STATE_ACTIVE);
    EXPECT_EQ(enemy_bullet_pool[slot].age, 1);
}

}  // namespace
