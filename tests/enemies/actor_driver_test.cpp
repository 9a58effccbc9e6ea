// The actor driver on hand-placed records and a small object layer: the
// stage-start pass, the edge ring, the order of pools, slots and parts, and
// each per-slot step (activation, ageing, the off-view free, the won stage,
// the part bookkeeping and the decays).
#include <gtest/gtest.h>

#include "tests/support/actor_fixture.h"
#include "world/collision.h"

namespace {

using actor_test::ActorWorld;
using actor_test::Call;
using actor_test::calls;
using actor_test::count_tag;
using actor_test::record_actor;
using actor_test::record_part;

enum { SCENERY_TAG = 1, LAUNCHED_TAG, SPAWNED_TAG, MAP_TAG, BACK_PART_TAG, FRONT_PART_TAG, WAVE_TAG };

class ActorDriver : public ActorWorld {};

// A record inside the view at (320, 200), activity box of 10.
Actor& place(Actor* pool, int slot, int32_t state, int32_t type = 0) {
    Actor& a = pool[slot];
    init_actor_at(pool, static_cast<int16_t>(slot), static_cast<int16_t>(type), 320.0, 200.0);
    a.state = state;
    a.active_margin_x = 10;
    a.active_margin_y = 10;
    return a;
}

void move_off_view(Actor& a) { a.x = 2000.0; }

TEST_F(ActorDriver, StageStartSpawnsEachPlacedCodeAndClearsItsCell) {
    record_every_actor_handler<MAP_TAG>();
    map_columns = 10;
    map_rows = 4;
    set_object(2, 1, 1);       // map enemy type 0
    set_object(5, 1, 12);      // map enemy type 11, the boss
    set_object(9, 3, 18);      // map enemy type 17
    set_object(0, 2, 225);     // scenery type 0
    set_object(1, 2, 240);     // scenery type 15
    set_object(3, 0, 65);      // a wave generator stays in the layer
    set_object(4, 0, 100);     // names nothing, stays
    set_object(6, 0, 19);      // names nothing, cleared
    set_object(7, 0, 224);     // names nothing, cleared
    set_object(8, 0, 0xFFFF);  // reads as -1: stays, spawns nothing
    set_object(9, 0, 5);       // map enemy type 4, in the map's last column
    play_frame = 0;
    update_actors();

    struct Want {
        const Actor* pool;
        int slot;
        int type;
        double x, y;
    };
    // Slots follow the cells row by row, left to right.
    const Want wants[] = {
        {map_enemy_pool, 0, 4, 380.0, 0.0},   {map_enemy_pool, 1, 0, 100.0, 40.0},
        {map_enemy_pool, 2, 11, 220.0, 40.0}, {map_enemy_pool, 3, 17, 380.0, 120.0},
        {scenery_pool, 0, 0, 20.0, 80.0},     {scenery_pool, 1, 15, 60.0, 80.0},
    };
    for (const Want& w : wants) {
        const Actor& a = w.pool[w.slot];
        EXPECT_EQ(a.state, STATE_NEW) << w.slot;
        EXPECT_EQ(a.type, w.type) << w.slot;
        EXPECT_EQ(a.x, w.x) << w.slot;
        EXPECT_EQ(a.y, w.y) << w.slot;
    }
    EXPECT_EQ(map_enemy_pool[4].state, STATE_FREE);
    EXPECT_EQ(scenery_pool[2].state, STATE_FREE);
    // Each new record got its first handler call although far from activation.
    EXPECT_EQ(count_tag(MAP_TAG), 6);

    EXPECT_EQ(object_at(2, 1), 0);
    EXPECT_EQ(object_at(0, 2), 0);
    EXPECT_EQ(object_at(6, 0), 0);
    EXPECT_EQ(object_at(7, 0), 0);
    EXPECT_EQ(object_at(3, 0), 65);
    EXPECT_EQ(object_at(4, 0), 100);
    EXPECT_EQ(object_at(8, 0), 0xFFFF);
}

TEST_F(ActorDriver, AFullPoolDropsTheRestOfTheMapForTheStage) {
    for (int s = 0; s < MAP_ENEMY_COUNT - 1; ++s) map_enemy_pool[s].state = STATE_DYING;
    map_columns = 6;
    map_rows = 2;
    set_object(1, 0, 2);
    set_object(4, 0, 3);
    set_object(0, 1, 4);
    spawn_stage_start_cells();
    EXPECT_EQ(map_enemy_pool[MAP_ENEMY_COUNT - 1].type, 1);
    EXPECT_EQ(map_enemy_pool[MAP_ENEMY_COUNT - 1].x, 60.0);
    EXPECT_EQ(object_at(4, 0), 0);
    EXPECT_EQ(object_at(0, 1), 0);
}

TEST_F(ActorDriver, MapCellsThatNameNothingAreIgnored) {
    for (int16_t code : {-1, -200, 0, 19, 63, 64, 77, 127, 128, 192, 224, 241, 4000}) {
        spawn_map_cell(code, 1, 1, EDGE_STAGE_START);
    }
    for (const Actor& a : map_enemy_pool) EXPECT_EQ(a.state, STATE_FREE);
    for (const Actor& a : scenery_pool) EXPECT_EQ(a.state, STATE_FREE);
    for (const Actor& a : spawned_unit_pool) EXPECT_EQ(a.state, STATE_FREE);
}

struct RingCall {
    int column, row, edge;
};
std::vector<RingCall> ring_calls;
void record_ring(int16_t column, int16_t row, int16_t edge) { ring_calls.push_back({column, row, edge}); }

// Generator cells all over a 40 x 20 map; which of them the ring hands over.
std::vector<RingCall> scan_ring(double view_x, double view_y) {
    ring_calls.clear();
    scroll_x = -view_x;
    scroll_y = -view_y;
    spawn_edge_cells();
    return ring_calls;
}

bool has(const std::vector<RingCall>& v, int column, int row, int edge) {
    for (const RingCall& c : v) {
        if (c.column == column && c.row == row && c.edge == edge) return true;
    }
    return false;
}

TEST_F(ActorDriver, TheEdgeRingHandsGeneratorCellsTheirEdge) {
    wave_generator_handlers[0] = record_ring;
    for (int c = 0; c < map_columns; ++c) {
        for (int r = 0; r < map_rows; ++r) set_object(c, r, 65);
    }
    // View at (400, 200): columns 10..25 and rows 5..15 are in view.
    std::vector<RingCall> got = scan_ring(400.0, 200.0);
    // left 9, right 28 (26 + 2), top 4, bottom 17 (15 + 2).
    EXPECT_TRUE(has(got, 9, 4, EDGE_LEFT));
    EXPECT_TRUE(has(got, 9, 16, EDGE_LEFT));
    EXPECT_FALSE(has(got, 9, 17, EDGE_LEFT));
    EXPECT_TRUE(has(got, 28, 4, EDGE_RIGHT));  // right = 26 + 2
    EXPECT_FALSE(has(got, 27, 10, EDGE_RIGHT));
    EXPECT_TRUE(has(got, 10, 4, EDGE_TOP));  // top row from left + 1 ...
    EXPECT_TRUE(has(got, 26, 4, EDGE_TOP));  // ... to right - 2
    EXPECT_FALSE(has(got, 27, 4, EDGE_TOP));
    EXPECT_TRUE(has(got, 15, 17, EDGE_BOTTOM));
    for (const RingCall& c : got) {
        const bool inside = c.column > 9 && c.column < 28 && c.row > 4 && c.row < 17;
        EXPECT_FALSE(inside) << c.column << "," << c.row;
    }
    EXPECT_EQ(got.size(), size_t(13 * 2 + 17 * 2));

    // At the map's left end the clamped column 0 is scanned although in view.
    got = scan_ring(0.0, 200.0);
    EXPECT_TRUE(has(got, 0, 8, EDGE_LEFT));
    // Past the right and bottom ends nothing beyond the map is read.
    got = scan_ring(1000.0, 400.0);
    for (const RingCall& c : got) {
        EXPECT_LT(c.column, map_columns);
        EXPECT_LT(c.row, map_rows);
    }
}

TEST_F(ActorDriver, NoRingWhileABossFightRunsOrTheStageIsOver) {
    wave_generator_handlers[0] = record_ring;
    set_object(0, 5, 65);
    boss_fight = 1;
    EXPECT_TRUE(scan_ring(0.0, 0.0).empty());
    boss_fight = 0;
    boss_state = BOSS_STATE_EXIT;
    EXPECT_TRUE(scan_ring(0.0, 0.0).empty());
    boss_state = BOSS_STATE_NONE;
    EXPECT_EQ(scan_ring(0.0, 0.0).size(), 1u);
}

TEST_F(ActorDriver, PoolsRunInOrderAndEachActorBeforeItsParts) {
    scenery_handlers[0] = record_actor<SCENERY_TAG>;
    launched_unit_handlers[0] = record_actor<LAUNCHED_TAG>;
    spawned_unit_handlers[0] = record_actor<SPAWNED_TAG>;
    map_enemy_handlers[0] = record_actor<MAP_TAG>;
    part_handlers[3] = record_part<BACK_PART_TAG>;
    part_handlers[4] = record_part<FRONT_PART_TAG>;
    place(map_enemy_pool, 7, STATE_ACTIVE).activated = 1;
    place(map_enemy_pool, 2, STATE_ACTIVE).activated = 1;
    place(spawned_unit_pool, 0, STATE_ACTIVE);
    place(launched_unit_pool, 5, STATE_ACTIVE);
    place(scenery_pool, 9, STATE_ACTIVE);
    Actor& boss = map_enemy_pool[2];
    init_part(boss.front_parts, 0, 4, 0, 0, 0, 0);
    init_part(boss.back_parts, 0, 3, 0, 0, 0, 0);
    init_part(boss.back_parts, 1, 3, 0, 0, 0, 0);
    boss.back_parts[1].state = STATE_FREE;  // skipped
    init_part(boss.back_parts, 2, 3, 0, 0, 0, 0);
    boss.back_part_count = 3;
    boss.front_part_count = 1;
    init_part(boss.front_parts, 1, 4, 0, 0, 0, 0);  // beyond the count: never run

    update_actors();
    const std::vector<Call> want = {
        {SCENERY_TAG, 9, -1, 0},  {LAUNCHED_TAG, 5, -1, 0}, {SPAWNED_TAG, 0, -1, 0},   {MAP_TAG, 2, -1, 0},
        {BACK_PART_TAG, 2, 0, 0}, {BACK_PART_TAG, 2, 2, 0}, {FRONT_PART_TAG, 2, 0, 0}, {MAP_TAG, 7, -1, 0},
    };
    ASSERT_EQ(calls().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls()[i].tag, want[i].tag) << i;
        EXPECT_EQ(calls()[i].slot, want[i].slot) << i;
        EXPECT_EQ(calls()[i].index, want[i].index) << i;
    }
}

// The pass runs each part through what its type's dispatcher picks at the
// time, taken afresh every frame: the loaded sheet set, the stage, an entry
// put in the table's place.
TEST_F(ActorDriver, PartsRunWhatTheirTypePicksThatFrame) {
    enum { FIRST_SET = 20, SECOND_SET, STAGE_OWN, PUT_IN_PLACE };
    map_enemy_handlers[0] = empty_handler;
    part_handlers_by_sheet_set[0][9] = record_part<FIRST_SET>;
    part_handlers_by_sheet_set[1][9] = record_part<SECOND_SET>;
    for (int s = 0; s < STAGE_COUNT; ++s) part_handlers_by_stage[44 - 20][s] = record_part<STAGE_OWN>;
    part_handlers[3] = record_part<PUT_IN_PLACE>;
    Actor& a = place(map_enemy_pool, 0, STATE_ACTIVE);
    a.activated = 1;
    init_part(a.back_parts, 0, 9, 0, 0, 0, 0);
    init_part(a.back_parts, 1, 44, 0, 0, 0, 0);
    init_part(a.back_parts, 2, 3, 0, 0, 0, 0);
    a.back_part_count = 3;
    struct Case {
        int16_t half, stage;
        std::vector<int> want;
    };
    const Case cases[] = {
        {FIRST_SHEET_SET, 1, {FIRST_SET, STAGE_OWN, PUT_IN_PLACE}},
        {SECOND_SHEET_SET, 1, {SECOND_SET, STAGE_OWN, PUT_IN_PLACE}},
        {SECOND_SHEET_SET, 99, {SECOND_SET, PUT_IN_PLACE}},  // the control check runs no stage type
        {FIRST_SHEET_SET, 5, {FIRST_SET, STAGE_OWN, PUT_IN_PLACE}},
    };
    for (const Case& c : cases) {
        calls().clear();
        asset_half = c.half;
        stage_number = c.stage;
        update_actors();
        std::vector<int> got;
        for (const Call& call : calls()) got.push_back(call.tag);
        EXPECT_EQ(got, c.want) << c.half << " " << c.stage;
    }
    // An entry put back to its dispatcher is dispatched again.
    part_handlers[3] = dispatch_part_type3;
    part_handlers_by_sheet_set[0][3] = record_part<FIRST_SET>;
    calls().clear();
    update_actors();
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls()[2].tag, FIRST_SET);
}

// A handler that gives its actor one more front part each frame.
void grow_front_parts(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.front_part_count < 3) {
        init_part(a.front_parts, a.front_part_count, 4, 0, 0, 0, 0);
        ++a.front_part_count;
    }
}

// A part handler that adds a part behind itself, which runs in the same pass.
void add_next_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    actor_test::record_part<FRONT_PART_TAG>(pool, slot, parts, index);
    Actor& a = pool[slot];
    if (index == 0) {
        init_part(parts, 1, 4, 0, 0, 0, 0);
        a.front_part_count = 2;
    }
}

TEST_F(ActorDriver, ThePartCountIsReadAgainAtEveryStep) {
    map_enemy_handlers[0] = grow_front_parts;
    part_handlers[4] = add_next_part;
    place(map_enemy_pool, 0, STATE_ACTIVE).activated = 1;
    update_actors();
    EXPECT_EQ(count_tag(FRONT_PART_TAG), 2);  // part 0 from the handler, part 1 added by part 0
}

TEST_F(ActorDriver, AMapEnemyWaitsFrozenUntilItsActivityBoxMeetsTheView) {
    record_every_actor_handler<MAP_TAG>();
    Actor& a = place(map_enemy_pool, 0, STATE_ACTIVE);
    a.age = 50;
    a.x = 1000.0;  // the view ends at 640; the box reaches 990
    a.active_margin_x = 350;
    update_actors();
    update_actors();
    EXPECT_EQ(count_tag(MAP_TAG), 0);
    EXPECT_EQ(a.age, 50);
    EXPECT_EQ(a.activated, 0);

    a.active_margin_x = 361;  // now the box touches the view
    update_actors();
    EXPECT_EQ(a.activated, 1);
    EXPECT_EQ(count_tag(MAP_TAG), 1);
    EXPECT_EQ(a.age, 50);  // not counted on the frame it activates
    update_actors();
    EXPECT_EQ(a.age, 51);

    // Once active it runs on, off the view or not.
    a.x = 5000.0;
    update_actors();
    EXPECT_EQ(count_tag(MAP_TAG), 3);
    EXPECT_EQ(a.state, STATE_ACTIVE);

    // A new record far away still gets its first call.
    Actor& far = place(map_enemy_pool, 1, STATE_NEW);
    move_off_view(far);
    update_actors();
    EXPECT_EQ(calls().back().slot, 1);
    EXPECT_EQ(calls().back().state, STATE_NEW);
}

TEST_F(ActorDriver, OtherPoolsAreFreedOnceTheirActivityBoxLeavesTheView) {
    spawned_unit_handlers[0] = record_actor<SPAWNED_TAG>;
    actor_test::recorded_pool = spawned_unit_pool;
    place(spawned_unit_pool, 0, STATE_ACTIVE);
    move_off_view(place(spawned_unit_pool, 1, STATE_ACTIVE));
    move_off_view(place(spawned_unit_pool, 2, 4));          // a dying step
    move_off_view(place(spawned_unit_pool, 3, STATE_NEW));  // never initialised: kept
    move_off_view(place(scenery_pool, 0, STATE_ACTIVE));
    move_off_view(place(launched_unit_pool, 0, STATE_DYING));
    update_actors();
    EXPECT_EQ(spawned_unit_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(spawned_unit_pool[1].state, STATE_FREE);
    EXPECT_EQ(spawned_unit_pool[2].state, STATE_FREE);
    EXPECT_EQ(spawned_unit_pool[3].state, STATE_NEW);
    EXPECT_EQ(scenery_pool[0].state, STATE_FREE);
    EXPECT_EQ(launched_unit_pool[0].state, STATE_FREE);
    // Only the units left standing ran; each counts as activated and aged.
    EXPECT_EQ(count_tag(SPAWNED_TAG), 2);
    EXPECT_EQ(spawned_unit_pool[3].activated, 1);
    EXPECT_EQ(spawned_unit_pool[3].age, 2);
}

TEST_F(ActorDriver, AWonStageFreesMapEnemiesAndSetsUnitsDying) {
    record_every_actor_handler<SPAWNED_TAG>();
    for (auto& h : map_enemy_handlers) h = record_actor<MAP_TAG>;
    part_handlers[3] = record_part<BACK_PART_TAG>;
    boss_state = BOSS_STATE_WON;
    Actor& walker = place(map_enemy_pool, 0, STATE_ACTIVE);
    walker.activated = 1;
    init_part(walker.back_parts, 0, 3, 0, 0, 0, 0);
    walker.back_part_count = 1;
    place(map_enemy_pool, 1, 5).activated = 1;  // already past dying: left to itself
    place(spawned_unit_pool, 0, STATE_NEW);
    place(launched_unit_pool, 0, STATE_ACTIVE);
    place(scenery_pool, 0, STATE_ACTIVE);
    update_actors();
    EXPECT_EQ(map_enemy_pool[0].state, STATE_FREE);
    EXPECT_EQ(map_enemy_pool[1].state, 5);
    EXPECT_EQ(spawned_unit_pool[0].state, STATE_DYING);
    EXPECT_EQ(launched_unit_pool[0].state, STATE_DYING);
    EXPECT_EQ(scenery_pool[0].state, STATE_ACTIVE);
    // The freed map enemy had no last call, but its part ran once more.
    ASSERT_EQ(count_tag(MAP_TAG), 1);
    for (const Call& c : calls()) {
        if (c.tag == MAP_TAG) {
            EXPECT_EQ(c.slot, 1);
        }
    }
    EXPECT_EQ(count_tag(BACK_PART_TAG), 1);
    EXPECT_EQ(count_tag(SPAWNED_TAG), 3);  // the units' dying steps and the scenery
}

// A part handler that looks at what the driver set before it and marks itself.
int16_t seen_beam_steps = -1;
int16_t seen_beam_steps_last = -1;
int16_t seen_facing_sign = 99;
void inspect_part(Actor*, uint16_t, ActorPart* parts, uint16_t index) {
    seen_beam_steps = parts[index].beam_steps;
    seen_beam_steps_last = parts[index].beam_steps_last;
    seen_facing_sign = parts[index].facing_sign;
    parts[index].glow_drawn = 1;
}

TEST_F(ActorDriver, PartsGetTheirBeamStepsFacingAndDecays) {
    part_handlers[9] = inspect_part;
    map_enemy_handlers[0] = empty_handler;
    Actor& a = place(map_enemy_pool, 0, STATE_ACTIVE);
    a.activated = 1;
    a.facing = 2;
    init_part(a.front_parts, 0, 9, 0, 0, 0, 0);
    a.front_part_count = 1;
    ActorPart& p = a.front_parts[0];
    p.beam_steps = 14;
    p.recoil = 1.2;
    p.hit_flash = 20;
    a.hit_flash = 10;
    a.knockback_speed = 1.0;
    update_actors();
    EXPECT_EQ(seen_beam_steps, 0);
    EXPECT_EQ(seen_beam_steps_last, 14);
    EXPECT_EQ(seen_facing_sign, -1);
    EXPECT_EQ(a.facing_sign, -1);
    EXPECT_EQ(p.glow_drawn, 0);
    EXPECT_DOUBLE_EQ(p.recoil, 0.7);
    EXPECT_EQ(p.hit_flash, 4);
    EXPECT_EQ(a.hit_flash, 0);
    EXPECT_DOUBLE_EQ(a.knockback_speed, 0.6);
    update_actors();
    EXPECT_EQ(seen_beam_steps_last, 0);
    EXPECT_DOUBLE_EQ(p.recoil, 0.2);
    EXPECT_EQ(p.hit_flash, 0);
    update_actors();
    EXPECT_EQ(p.recoil, 0.0);

    // Facing signs: left +1, turning 0.
    a.facing = 0;
    update_actors();
    EXPECT_EQ(a.facing_sign, 1);
    a.facing = 1;
    update_actors();
    EXPECT_EQ(seen_facing_sign, 0);

    // Scenery keeps its knock-back.
    Actor& s = place(scenery_pool, 0, STATE_ACTIVE);
    s.knockback_speed = 2.0;
    update_actors();
    EXPECT_EQ(s.knockback_speed, 2.0);
}

void free_self(int slot) { map_enemy_pool[slot].state = STATE_FREE; }

TEST_F(ActorDriver, ARecordFreedByItsHandlerRunsItsPartsOnce) {
    map_enemy_handlers[0] = free_self;
    part_handlers[4] = record_part<FRONT_PART_TAG>;
    Actor& a = place(map_enemy_pool, 0, STATE_ACTIVE);
    a.activated = 1;
    init_part(a.front_parts, 0, 4, 0, 0, 0, 0);
    a.front_part_count = 1;
    update_actors();
    update_actors();
    EXPECT_EQ(count_tag(FRONT_PART_TAG), 1);
}

TEST_F(ActorDriver, SpawnedUnitsAreCountedAndTheCountersCountDown) {
    record_every_actor_handler<SPAWNED_TAG>();
    place(spawned_unit_pool, 0, STATE_ACTIVE, 3);
    place(spawned_unit_pool, 1, STATE_NEW, 3);
    place(spawned_unit_pool, 2, STATE_ACTIVE, 5);
    spawned_unit_max[3] = 3;
    spawned_unit_lockout[3] = 10;
    spawned_unit_cooldown[3] = 1;
    spawned_unit_max[5] = 1;
    spawned_unit_lockout[5] = 10;
    update_actors();
    EXPECT_EQ(spawned_unit_live[3], 2);
    EXPECT_EQ(spawned_unit_live[5], 1);
    EXPECT_EQ(spawned_unit_cooldown[3], 0);
    // The counts of the previous frame were 0, below both maxima.
    EXPECT_EQ(spawned_unit_lockout[3], 9);
    EXPECT_EQ(spawned_unit_lockout[5], 9);
    update_actors();
    EXPECT_EQ(spawned_unit_lockout[3], 8);  // 2 alive, fewer than 3
    EXPECT_EQ(spawned_unit_lockout[5], 9);  // at its maximum: held
    EXPECT_EQ(spawned_unit_cooldown[3], 0);

    // The first frame of a stage zeroes every counter after the start pass.
    play_frame = 0;
    update_actors();
    EXPECT_EQ(spawned_unit_lockout[3], 0);
    EXPECT_EQ(spawned_unit_max[3], 0);
    EXPECT_EQ(spawned_unit_live[3], 2);
}

TEST_F(ActorDriver, AUnitWithoutAHandlerStaysNewUntilTheStageIsWon) {
    stage_number = 2;  // spawned-unit type 10 has no stage-2 handler
    Actor& u = place(spawned_unit_pool, 0, STATE_NEW, 10);
    move_off_view(u);
    for (int i = 0; i < 3; ++i) update_actors();
    EXPECT_EQ(u.state, STATE_NEW);
    boss_state = BOSS_STATE_WON;
    update_actors();
    EXPECT_EQ(u.state, STATE_DYING);
    update_actors();
    EXPECT_EQ(u.state, STATE_FREE);
}

}  // namespace
