// The actor records' operations and the spawners: slot search, the reset that
// keeps the last occupant's work fields, cell placement, part reset and each
// spawner's slot rules.
#include <gtest/gtest.h>

#include "enemies/actor_spawners.h"
#include "tests/support/actor_fixture.h"

namespace {

using actor_test::ActorWorld;

// Checks how records in fixed actor pools are found, reset and filled, each test staging slots by
// hand, making a call and reading the records back. Pools are global arrays that the tests share,
// so a record's state decides whether the search may take it. The search picks a slot, the reset
// gives it defaults, and the spawners combine both with a position, type and angle. Much of a
// record survives the reset, so several tests plant values first to tell a field that was
// rewritten from one left alone.
class ActorRecords : public ActorWorld {};

// Both ends are inclusive, and only the state changes; the search needs nothing more to pass over
// a slot.
void occupy(Actor* pool, int from, int to) {
    for (int s = from; s <= to; ++s) pool[s].state = STATE_ACTIVE;
}

// The search begins at after + 1, held within 0 and the last index, and runs upward without
// wrapping. With 8 slots, after = 7 gives 8, pulled back to 7, so the last slot is tried again;
// after = 3 with 4 to 7 busy gives -1 although 0 to 3 are free.
TEST_F(ActorRecords, FreeSlotSearchClampsItsStart) {
    struct Case {
        const char* what;
        int busy_from, busy_to;  // occupied slots of an 8-slot pool
        int16_t after;
        int16_t want;
    };
    const Case cases[] = {
        {"whole pool from -1", 0, 2, -1, 3},
        {"a start below 0 is 0", 1, 3, -40, 0},
        {"searches above after_slot only", 5, 5, 3, 4},
        {"after the last slot searches the last again", 0, 6, 7, 7},
        {"past the end likewise", 0, 6, 100, 7},
        {"the last slot busy after it: none", 0, 7, 7, -1},
        {"nothing free above", 4, 7, 3, -1},
    };
    for (const Case& c : cases) {
        // Without this, slots occupied by the previous row would still be busy and shift the
        // expected index.
        clear_object_pools();
        occupy(map_enemy_pool, c.busy_from, c.busy_to);
        EXPECT_EQ(find_free_actor_slot(map_enemy_pool, 8, c.after), c.want) << c.what;
    }
}

TEST_F(ActorRecords, ResetKeepsTheLastOccupantsWorkFields) {
    // The reset works in place, so this reference shows the record both before and after it.
    Actor& a = map_enemy_pool[5];
    a.state = STATE_DYING;
    a.age = 999;
    a.type = 3;
    a.facing = 2;
    a.x = 11.5;
    a.y = 22.5;
    a.hit_points = 40;
    a.max_hit_points = 50;
    a.frame = 7;
    a.vx = 1.5;
    a.vy = -2.5;
    a.speed = 3.0;
    a.ground_speed = 0.5;
    a.ground_slope = 96;
    a.heading = 300;
    a.substate = 4;
    a.subtimer = 77;
    a.target_x = 5.0;
    a.hit_radius[2] = 12;
    a.hit_dx[2] = -3;
    a.back_parts[0].type = 9;
    a.pattern = 6;
    a.owner_slot = 3;
    a.activated = 1;
    a.hit_mode = 7;
    a.foot_height = 30.0;
    a.front_part_count = 4;
    a.blend = 100;
    a.airborne_frames = 9;
    a.landing_timer = 5;
    a.knockback_speed = 3.0;

    init_actor(map_enemy_pool, 5, 1);

    // Reset to the new-record defaults.
    EXPECT_EQ(a.state, STATE_NEW);
    EXPECT_EQ(a.age, 1);
    EXPECT_EQ(a.type, 1);
    EXPECT_EQ(a.facing, 0);
    EXPECT_EQ(a.pattern, 0);
    EXPECT_EQ(a.owner_slot, -1);
    EXPECT_EQ(a.activated, 0);
    EXPECT_EQ(a.hit_mode, 3);
    EXPECT_EQ(a.facing_sign, 1);
    EXPECT_EQ(a.foot_height, 1.0);
    EXPECT_EQ(a.front_part_count, 0);
    EXPECT_EQ(a.blend, 256);
    EXPECT_EQ(a.brightness, 256);
    EXPECT_EQ(a.contact_damage, 10);
    EXPECT_EQ(a.contact_knockback, 4.0);
    // 2.4 has no exact binary form, so this equality also needs the field to keep double
    // precision.
    EXPECT_EQ(a.contact_push, 2.4);
    EXPECT_EQ(a.airborne_frames, 0);
    EXPECT_EQ(a.landing_timer, 0);
    EXPECT_EQ(a.knockback_speed, 0.0);
    // Kept: the kind's handler sets these itself.
    EXPECT_EQ(a.x, 11.5);
    EXPECT_EQ(a.y, 22.5);
    EXPECT_EQ(a.hit_points, 40);
    EXPECT_EQ(a.max_hit_points, 50);
    EXPECT_EQ(a.frame, 7);
    EXPECT_EQ(a.vx, 1.5);
    EXPECT_EQ(a.vy, -2.5);
    EXPECT_EQ(a.speed, 3.0);
    EXPECT_EQ(a.ground_speed, 0.5);
    EXPECT_EQ(a.ground_slope, 96);
    EXPECT_EQ(a.heading, 300);
    EXPECT_EQ(a.substate, 4);
    EXPECT_EQ(a.subtimer, 77);
    EXPECT_EQ(a.target_x, 5.0);
    EXPECT_EQ(a.hit_radius[2], 12);
    EXPECT_EQ(a.hit_dx[2], -3);
    EXPECT_EQ(a.back_parts[0].type, 9);
}

TEST_F(ActorRecords, CellPlacementIsTheCellsTopCentre) {
    // Cells are 40 units wide and high: column 3 gives 3 * 40 + 20 = 140, the middle, and row 5
    // gives 5 * 40 = 200, the top edge.
    init_actor_at_cell(scenery_pool, 2, 4, 3, 5);
    EXPECT_EQ(scenery_pool[2].x, 140.0);
    EXPECT_EQ(scenery_pool[2].y, 200.0);
    EXPECT_EQ(scenery_pool[2].type, 4);

    occupy(map_enemy_pool, 0, 1);
    spawn_map_enemy_at_cell(7, 0, 2);
    EXPECT_EQ(map_enemy_pool[2].state, STATE_NEW);
    EXPECT_EQ(map_enemy_pool[2].x, 20.0);
    EXPECT_EQ(map_enemy_pool[2].y, 80.0);

    occupy(scenery_pool, 0, SCENERY_COUNT - 1);
    // A marker differing from the type 1 spawned next, so an overwrite of the last slot would
    // show.
    scenery_pool[SCENERY_COUNT - 1].type = 9;
    spawn_scenery_at_cell(1, 4, 4);  // a full pool takes nothing
    EXPECT_EQ(scenery_pool[SCENERY_COUNT - 1].type, 9);
    EXPECT_EQ(scenery_pool[SCENERY_COUNT - 1].state, STATE_ACTIVE);
}

TEST_F(ActorRecords, PartResetSetsItsDefaultsAndKeepsPositionAndCircles) {
    ActorPart* parts = map_enemy_pool[0].front_parts;
    ActorPart& p = parts[3];
    p.x = 9.0;
    p.facing = 2;
    p.hit_radius[0] = 8;
    p.beam_stop = 4;
    p.parent_part = 2;
    p.firing = 1;
    work_a(p) = 5;
    work_b(p) = -3;
    part_work(p, 3) = 1.5;
    p.recoil = 2.0;
    // The one angle argument fills both angle and base_angle, while the two coordinates go to the
    // offsets and leave x and y alone.
    init_part(parts, 3, 27, 12.5, -4.0, 300, 2);
    EXPECT_EQ(p.state, STATE_NEW);
    EXPECT_EQ(p.age, 1);
    EXPECT_EQ(p.type, 27);
    EXPECT_EQ(p.offset_x, 12.5);
    EXPECT_EQ(p.offset_y, -4.0);
    EXPECT_EQ(p.angle, 300);
    EXPECT_EQ(p.base_angle, 300);
    EXPECT_EQ(p.frame, 2);
    EXPECT_EQ(p.draw_margin_x, -1);
    EXPECT_EQ(p.beam_stop, 9999);
    EXPECT_EQ(p.parent_part, -1);
    EXPECT_EQ(p.firing, 0);
    EXPECT_EQ(p.recoil, 0.0);
    EXPECT_EQ(work_a(p), 0);
    EXPECT_EQ(work_b(p), 0);
    EXPECT_EQ(part_work(p, 3), 0.0);
    EXPECT_EQ(p.start_sin, 0.0);  // the same field under its other name
    EXPECT_EQ(p.contact_damage, 10);
    EXPECT_EQ(p.blend, 256);
    EXPECT_EQ(p.x, 9.0);
    EXPECT_EQ(p.facing, 2);
    EXPECT_EQ(p.hit_radius[0], 8);
}

TEST_F(ActorRecords, SpawnersTakeTheFirstFreeSlotOrOverwriteAGivenOne) {
    occupy(map_enemy_pool, 0, 0);
    // A last argument of -1 asks for a search and returns the slot found, here 1 because 0 is
    // busy.
    EXPECT_EQ(spawn_map_enemy(100.0, 50.0, 4, 128, -1), 1);
    EXPECT_EQ(map_enemy_pool[1].x, 100.0);
    EXPECT_EQ(map_enemy_pool[1].angle, 128);
    EXPECT_EQ(map_enemy_pool[1].state, STATE_NEW);

    // A given slot is overwritten whatever lives there, and the result is -1.
    map_enemy_pool[0].hit_points = 33;
    EXPECT_EQ(spawn_map_enemy(7.0, 8.0, 2, 0, 0), -1);
    EXPECT_EQ(map_enemy_pool[0].state, STATE_NEW);
    EXPECT_EQ(map_enemy_pool[0].type, 2);
    EXPECT_EQ(map_enemy_pool[0].x, 7.0);
    EXPECT_EQ(map_enemy_pool[0].hit_points, 33);

    occupy(spawned_unit_pool, 0, SPAWNED_UNIT_COUNT - 1);
    // A full pool also gives -1, so the result alone cannot tell a failed search from a write to a
    // given slot.
    EXPECT_EQ(spawn_spawned_unit(0.0, 0.0, 1, 0, -1), -1);
    EXPECT_EQ(spawn_spawned_unit(5.0, 0.0, 6, 0, 31), -1);
    EXPECT_EQ(spawned_unit_pool[31].type, 6);
}

TEST_F(ActorRecords, AnExplicitSlotPastThePoolWritesNothing) {
    // A copy to compare byte for byte, in case a write past the end of another pool lands in this
    // one.
    const Actor first_launched = launched_unit_pool[0];
    EXPECT_EQ(spawn_spawned_unit(1.0, 2.0, 3, 0, SPAWNED_UNIT_COUNT), -1);
    EXPECT_EQ(spawn_map_enemy(1.0, 2.0, 3, 0, MAP_ENEMY_COUNT), -1);
    EXPECT_EQ(spawn_map_enemy(1.0, 2.0, 3, 0, 32000), -1);
    EXPECT_EQ(std::memcmp(&first_launched, &launched_unit_pool[0], sizeof(Actor)), 0);
    for (const Actor& a : spawned_unit_pool) EXPECT_EQ(a.state, STATE_FREE);
    for (const Actor& a : map_enemy_pool) EXPECT_EQ(a.state, STATE_FREE);
}

TEST_F(ActorRecords, CappedAndSceneryAndLaunchedSpawners) {
    // The cap is compared with this per-type counter, not with the records: the pool is empty, yet
    // a count of 2 refuses a cap of 2 and allows a cap of 3.
    spawned_unit_live[6] = 2;
    EXPECT_EQ(spawn_spawned_unit_capped(0.0, 0.0, 6, 0, 2), -1);
    EXPECT_EQ(spawn_spawned_unit_capped(0.0, 0.0, 6, 0, 3), 0);
    EXPECT_EQ(spawned_unit_pool[0].type, 6);

    occupy(scenery_pool, 0, 4);
    EXPECT_EQ(spawn_scenery_object(1.0, 1.0, 2, 0, -1), 5);
    // Here the last argument is the slot to search after, not the slot to overwrite: 9 leads to
    // 10.
    EXPECT_EQ(spawn_scenery_object(1.0, 1.0, 2, 0, 9), 10);
    occupy(scenery_pool, 6, SCENERY_COUNT - 1);
    EXPECT_EQ(spawn_scenery_object(1.0, 1.0, 2, 0, 5), -1);  // no wrapping to the free slots below

    // One slot is left free; the first launch takes it, and its new record already counts as busy
    // for the second.
    occupy(launched_unit_pool, 0, LAUNCHED_UNIT_COUNT - 2);
    EXPECT_EQ(spawn_launched_unit(3.0, 4.0, 1, 700), LAUNCHED_UNIT_COUNT - 1);
    EXPECT_EQ(launched_unit_pool[LAUNCHED_UNIT_COUNT - 1].angle, 700);
    EXPECT_EQ(spawn_launched_unit(3.0, 4.0, 1, 700), -1);
}

}  // namespace
