// Shared set-up of the actor tests: an emptied world with a small map held in
// memory, the handler tables saved and restored around each test, and
// recording handlers that log each call in one sequence.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "enemies/actor_driver.h"
#include "enemies/handler_tables.h"
#include "enemies/wave_generators.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "tests/support/test_support.h"
#include "world/fmf_map.h"

namespace actor_test {

// Gives actor tests a known world and a way to see which handlers the driver calls, in what order
// and with what state. SetUp saves the handler tables before a test can change them, and TearDown
// copies them back. In between, a test puts recorders into the tables; each one appends a Call to
// the single log behind calls(), so actor and part calls can be compared in one sequence. Actor
// recorders read the state through recorded_pool, which a test must point at the pool it is
// examining.
struct Call {
    int tag;  // which recorder ran
    int slot;
    int index;      // part index, -1 for an actor handler
    int32_t state;  // the record's state as the handler found it
};

// The static inside an inline function is one log for the whole program, however many test files
// include this header. It keeps its entries until SetUp clears it.
inline std::vector<Call>& calls() {
    static std::vector<Call> log;
    return log;
}

// An actor handler receives only a slot number, so the recorder has to be told which pool the slot
// belongs to. With recorders in several tables at once, the logged state is right only for calls
// about this pool.
inline Actor* recorded_pool = map_enemy_pool;  // the pool the actor recorders look at

// Handlers are plain function pointers and cannot carry data, so the tag is a template argument:
// each Tag makes a separate function that can sit in a table.
template <int Tag>
void record_actor(int slot) {
    calls().push_back({Tag, slot, -1, recorded_pool[slot].state});
}

// A part handler is handed its parts array, so the state comes straight from there and
// recorded_pool plays no role.
template <int Tag>
void record_part(Actor*, uint16_t slot, ActorPart* parts, uint16_t index) {
    calls().push_back({Tag, slot, index, parts[index].state});
}

inline int count_tag(int tag) {
    int n = 0;
    for (const Call& c : calls()) n += c.tag == tag;
    return n;
}

// Every test starts from an empty world: zeroed pools and counters, an empty
// map of the given size, the view at the map's top left, normal difficulty.
class ActorWorld : public ::testing::Test {
protected:
    void SetUp() override {
        build_sin_cos_tables();
        // Must come before any handler is replaced. A derived fixture that swaps handlers in its
        // own SetUp has to call this one first, or its replacements are saved as the originals and
        // put back after the test.
        save_tables();
        calls().clear();
        // TearDown does not reset this, so a test that pointed it at another pool would otherwise
        // affect the next one.
        recorded_pool = map_enemy_pool;
        test_support::reset_game_state();
        clear_map_layers();
        map_columns = 40;
        map_rows = 20;
        scroll_x = 0.0;
        scroll_y = 0.0;
        boss_fight = 0;
        kill_launched_units = 0;
        asset_half = FIRST_SHEET_SET;
        play_frame = 1;
        player.x = 320.0;
        player.y = 200.0;
        for (int t = 0; t < SPAWNED_UNIT_TYPE_COUNT; ++t) {
            spawned_unit_live[t] = spawned_unit_max[t] = spawned_unit_cooldown[t] = spawned_unit_lockout[t] = 0;
        }
    }

    // Only the tables are put back; the world's globals keep the test's values until the next
    // SetUp. GoogleTest also runs this after a failed assertion, so recorders do not leak into
    // later tests.
    void TearDown() override { restore_tables(); }

    // Rows are MAP_MAX_COLUMNS apart whatever map_columns says: column 3 of row 2 is at 2 *
    // MAP_MAX_COLUMNS + 3. Using map_columns as the stride would reach other cells.
    void set_object(int column, int row, int code) { map_object_layer[row * MAP_MAX_COLUMNS + column] = code; }
    int object_at(int column, int row) const { return map_object_layer[row * MAP_MAX_COLUMNS + column]; }
    void set_collision(int column, int row, int code) { map_collision_layer[row * MAP_MAX_COLUMNS + column] = code; }

    // Every actor handler of every table replaced by recorder Tag.
    template <int Tag>
    void record_every_actor_handler() {
        // The reference is needed to write into the table itself. The four loops cover the tables
        // indexed by type; those by sheet set and by stage, and the part and wave tables, keep
        // their handlers.
        for (auto& h : map_enemy_handlers) h = record_actor<Tag>;
        for (auto& h : spawned_unit_handlers) h = record_actor<Tag>;
        for (auto& h : launched_unit_handlers) h = record_actor<Tag>;
        for (auto& h : scenery_handlers) h = record_actor<Tag>;
    }

private:
    // Each copy must have the same dimensions as its live table, because the sizes passed to
    // memcpy are taken from these members.
    ActorHandler saved_map_[MAP_ENEMY_TYPES], saved_spawned_[SPAWNED_UNIT_TYPES], saved_launched_[LAUNCHED_UNIT_TYPES],
        saved_scenery_[SCENERY_TYPES];
    PartHandler saved_parts_[PART_TYPES];
    ActorHandler saved_map_sets_[SHEET_SETS][MAP_ENEMY_SHEET_TYPES],
        saved_map_stages_[MAP_ENEMY_STAGE_TYPES][STAGE_COUNT];
    ActorHandler saved_launched_sets_[SHEET_SETS][LAUNCHED_UNIT_TYPES];
    ActorHandler saved_spawned_sets_[SHEET_SETS][SPAWNED_UNIT_SHEET_TYPES];
    ActorHandler saved_spawned_stages_[SPAWNED_UNIT_STAGE_TYPES][STAGE_COUNT];
    ActorHandler saved_scenery_stages_[SCENERY_TYPES][STAGE_COUNT];
    PartHandler saved_part_sets_[SHEET_SETS][PART_SHEET_TYPES], saved_part_stages_[PART_STAGE_TYPES][STAGE_COUNT];
    WaveGenerator saved_waves_[WAVE_GENERATOR_COUNT];

    // A new handler table needs three things: an array above, a line here and a line in
    // restore_tables. Without them a test's changes to it would carry over into later tests.
    void save_tables() {
        std::memcpy(saved_map_, map_enemy_handlers, sizeof saved_map_);
        std::memcpy(saved_spawned_, spawned_unit_handlers, sizeof saved_spawned_);
        std::memcpy(saved_launched_, launched_unit_handlers, sizeof saved_launched_);
        std::memcpy(saved_scenery_, scenery_handlers, sizeof saved_scenery_);
        std::memcpy(saved_parts_, part_handlers, sizeof saved_parts_);
        std::memcpy(saved_map_sets_, map_enemy_handlers_by_sheet_set, sizeof saved_map_sets_);
        std::memcpy(saved_map_stages_, map_enemy_handlers_by_stage, sizeof saved_map_stages_);
        std::memcpy(saved_launched_sets_, launched_unit_handlers_by_sheet_set, sizeof saved_launched_sets_);
        std::memcpy(saved_spawned_sets_, spawned_unit_handlers_by_sheet_set, sizeof saved_spawned_sets_);
        std::memcpy(saved_spawned_stages_, spawned_unit_handlers_by_stage, sizeof saved_spawned_stages_);
        std::memcpy(saved_scenery_stages_, scenery_handlers_by_stage, sizeof saved_scenery_stages_);
        std::memcpy(saved_part_sets_, part_handlers_by_sheet_set, sizeof saved_part_sets_);
        std::memcpy(saved_part_stages_, part_handlers_by_stage, sizeof saved_part_stages_);
        std::memcpy(saved_waves_, wave_generator_handlers, sizeof saved_waves_);
    }

    // The mirror of save_tables, with source and destination exchanged. It relies on SetUp having
    // filled the copies.
    void restore_tables() {
        std::memcpy(map_enemy_handlers, saved_map_, sizeof saved_map_);
        std::memcpy(spawned_unit_handlers, saved_spawned_, sizeof saved_spawned_);
        std::memcpy(launched_unit_handlers, saved_launched_, sizeof saved_launched_);
        std::memcpy(scenery_handlers, saved_scenery_, sizeof saved_scenery_);
        std::memcpy(part_handlers, saved_parts_, sizeof saved_parts_);
        std::memcpy(map_enemy_handlers_by_sheet_set, saved_map_sets_, sizeof saved_map_sets_);
        std::memcpy(map_enemy_handlers_by_stage, saved_map_stages_, sizeof saved_map_stages_);
        std::memcpy(launched_unit_handlers_by_sheet_set, saved_launched_sets_, sizeof saved_launched_sets_);
        std::memcpy(spawned_unit_handlers_by_sheet_set, saved_spawned_sets_, sizeof saved_spawned_sets_);
        std::memcpy(spawned_unit_handlers_by_stage, saved_spawned_stages_, sizeof saved_spawned_stages_);
        std::memcpy(scenery_handlers_by_stage, saved_scenery_stages_, sizeof saved_scenery_stages_);
        std::memcpy(part_handlers_by_sheet_set, saved_part_sets_, sizeof saved_part_sets_);
        std::memcpy(part_handlers_by_stage, saved_part_stages_, sizeof saved_part_stages_);
        std::memcpy(wave_generator_handlers, saved_waves_, sizeof saved_waves_);
    }
};

}  // namespace actor_test
