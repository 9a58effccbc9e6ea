// Dispatch through the handler tables: by sheet set, by stage (the control
// check's stage 99 included), the two rules after a handler, and the stage-3
// boss overlay that part type 43 runs there; and the stages' rows handed to
// the tables.
#include <gtest/gtest.h>

#include "enemies/legs_and_followers.h"
#include "stages/stage1/handlers.h"
#include "stages/stage3/handlers.h"
#include "stages/stage5/handlers.h"
#include "stages/stage7/handlers.h"
#include "stages/stage_procs.h"
#include "tests/support/actor_fixture.h"

namespace {

using actor_test::ActorWorld;
using actor_test::calls;
using actor_test::count_tag;
using actor_test::record_actor;
using actor_test::record_part;

// A call's tag is the only trace of which table entry ran, so each source a handler can come from
// gets its own value.
enum { FIRST_SET_TAG = 1, SECOND_SET_TAG, STAGE_TAG };

class HandlerTables : public ActorWorld {};

// Entries are addressed by sheet set first, then by type. The outer tables are called without a
// set, so they must read asset_half at the moment of the call: one set of recorders serves all
// three cases below.
TEST_F(HandlerTables, CommonTypesChooseByTheLoadedSheetSet) {
    map_enemy_handlers_by_sheet_set[0][2] = record_actor<FIRST_SET_TAG>;
    map_enemy_handlers_by_sheet_set[1][2] = record_actor<SECOND_SET_TAG>;
    spawned_unit_handlers_by_sheet_set[0][4] = record_actor<FIRST_SET_TAG>;
    spawned_unit_handlers_by_sheet_set[1][4] = record_actor<SECOND_SET_TAG>;
    launched_unit_handlers_by_sheet_set[0][3] = record_actor<FIRST_SET_TAG>;
    launched_unit_handlers_by_sheet_set[1][3] = record_actor<SECOND_SET_TAG>;
    part_handlers_by_sheet_set[0][9] = record_part<FIRST_SET_TAG>;
    part_handlers_by_sheet_set[1][9] = record_part<SECOND_SET_TAG>;
    struct Case {
        int16_t half;
        int want;
    };
    // Half 1 takes row 0 and anything else here takes row 1. Half 0 guards against indexing by
    // asset_half - 1, which would read row -1.
    for (const Case c : {Case{1, FIRST_SET_TAG}, Case{2, SECOND_SET_TAG}, Case{0, SECOND_SET_TAG}}) {
        calls().clear();
        asset_half = c.half;
        map_enemy_handlers[2](7);
        spawned_unit_handlers[4](3);
        launched_unit_handlers[3](1);
        part_handlers[9](map_enemy_pool, 7, map_enemy_pool[7].front_parts, 5);
        // An assert, not an expect, because calls()[0] and calls()[3] are read below and would run
        // past the end of a shorter list.
        ASSERT_EQ(calls().size(), 4u) << c.half;
        for (const auto& call : calls()) EXPECT_EQ(call.tag, c.want) << c.half;
        EXPECT_EQ(calls()[0].slot, 7);
        EXPECT_EQ(calls()[3].index, 5);
    }
}

// Here the type comes first, counted from the table's first stage type (10 for map enemies and
// spawned units, 20 for parts, 0 for scenery), then the stage minus one. Type 44 in stage 5 is
// therefore part row 24, column 4.
TEST_F(HandlerTables, StageTypesChooseByStageAndRunNothingElsewhere) {
    for (int s = 0; s < STAGE_COUNT; ++s) {
        map_enemy_handlers_by_stage[11 - 10][s] = record_actor<STAGE_TAG>;
        spawned_unit_handlers_by_stage[12 - 10][s] = record_actor<STAGE_TAG>;
        scenery_handlers_by_stage[7][s] = record_actor<STAGE_TAG>;
        part_handlers_by_stage[44 - 20][s] = record_part<STAGE_TAG>;
    }
    // The other columns share one tag, so only this odd one can show that the right column was
    // read; an index off by one would give STAGE_TAG for stage 5.
    map_enemy_handlers_by_stage[1][4] = record_actor<FIRST_SET_TAG>;  // stage 5's boss
    // Stages 0 and 8 lie just outside the campaign. Without a range check they would index columns
    // -1 and 7.
    for (int16_t stage : {1, 2, 5, 7, 0, 8, 99}) {
        calls().clear();
        stage_number = stage;
        map_enemy_handlers[11](0);
        spawned_unit_handlers[12](0);
        scenery_handlers[7](0);
        part_handlers[44](map_enemy_pool, 0, map_enemy_pool[0].back_parts, 0);
        const bool campaign = stage >= 1 && stage <= 7;
        EXPECT_EQ(calls().size(), campaign ? 4u : 0u) << stage;
        if (stage == 5) {
            EXPECT_EQ(calls()[0].tag, FIRST_SET_TAG);
        }
    }
}

TEST_F(HandlerTables, TheControlCheckRunsTheFirstSetAndNoStageHandlers) {
    stage_number = CONTROL_CHECK_STAGE;
    asset_half = 1;
    // Type 0 is a common type, so asset_half alone decides its handler, whatever the stage number.
    map_enemy_handlers_by_sheet_set[0][0] = record_actor<FIRST_SET_TAG>;
    map_enemy_handlers[0](0);
    map_enemy_handlers[10](0);  // the real stage tables: nothing for stage 99
    EXPECT_EQ(count_tag(FIRST_SET_TAG), 1);
    EXPECT_EQ(calls().size(), 1u);
}

// The removal belongs to the dispatch and not to the handlers, so it must reach a type whose
// handler entry is null. It covers the common types, and type 10, a stage type, is exempt.
TEST_F(HandlerTables, CommonMapEnemiesVanishWhileABossFightRuns) {
    asset_half = 2;  // types 8 and 9 run nothing in the second set: the rule applies all the same
    for (int slot : {0, 1, 2}) map_enemy_pool[slot].state = STATE_ACTIVE;
    map_enemy_pool[2].substate = 2;  // the stage-1 battleship, dormant until its trigger
    boss_fight = 1;
    // The index picks the type and the argument picks the pool slot: slot 0 runs as type 8, slot 1
    // as type 0 and slot 2 as type 10.
    map_enemy_handlers[8](0);
    map_enemy_handlers[0](1);
    map_enemy_handlers[10](2);  // a mid-boss stays
    EXPECT_EQ(map_enemy_pool[0].state, STATE_FREE);
    EXPECT_EQ(map_enemy_pool[1].state, STATE_FREE);
    EXPECT_EQ(map_enemy_pool[2].state, STATE_ACTIVE);
    boss_fight = 0;
    // With the flag down the same call must leave the record alone. No handler runs for type 8
    // here, so even STATE_NEW has to survive.
    map_enemy_pool[0].state = STATE_NEW;
    map_enemy_handlers[8](0);
    EXPECT_EQ(map_enemy_pool[0].state, STATE_NEW);
}

TEST_F(HandlerTables, TheKillFlagSetsLiveLaunchedUnitsDying) {
    // The flag moves only new and active records to dying. A record already dying stays so, and
    // another state such as 5 is kept, so the rule must not overwrite every state that isn't
    // dying.
    const int32_t states[] = {STATE_NEW, STATE_ACTIVE, STATE_DYING, 5};
    const int32_t want[] = {STATE_DYING, STATE_DYING, STATE_DYING, 5};
    kill_launched_units = 1;
    asset_half = 1;  // type 4 runs nothing in the first set
    for (int i = 0; i < 4; ++i) {
        launched_unit_pool[i].state = states[i];
        launched_unit_handlers[4](i);
        EXPECT_EQ(launched_unit_pool[i].state, want[i]) << i;
    }
    kill_launched_units = 0;
    launched_unit_pool[0].state = STATE_ACTIVE;
    launched_unit_handlers[4](0);
    EXPECT_EQ(launched_unit_pool[0].state, STATE_ACTIVE);
}

// A stage's rows go into its column only; its own handlers of common part
// types run only in that stage and go when its rows are handed in again.
class StageRows : public ActorWorld {
protected:
    // The handler tables are global and outlive the fixture, so recorders left in them would run
    // in later tests.
    void TearDown() override {
        install_stage_handlers();  // the real rows again, own parts included
        ActorWorld::TearDown();
    }
};

TEST_F(StageRows, AStagesRowsFillOnlyItsColumn) {
    StageHandlerRows rows{};
    rows.map_enemies[11 - 10] = record_actor<STAGE_TAG>;
    rows.spawned_units[13 - 10] = record_actor<STAGE_TAG>;
    rows.scenery[15] = record_actor<STAGE_TAG>;
    rows.parts[44 - 20] = record_part<STAGE_TAG>;
    // Stage 2 is column 1. The whole column is replaced, not merged: entries left null in the rows
    // become null in the table.
    install_stage_handler_rows(2, rows);
    EXPECT_EQ(map_enemy_handlers_by_stage[1][1], record_actor<STAGE_TAG>);
    EXPECT_EQ(spawned_unit_handlers_by_stage[3][1], record_actor<STAGE_TAG>);
    EXPECT_EQ(scenery_handlers_by_stage[15][1], record_actor<STAGE_TAG>);
    EXPECT_EQ(part_handlers_by_stage[24][1], record_part<STAGE_TAG>);
    EXPECT_EQ(map_enemy_handlers_by_stage[10 - 10][1], nullptr);  // the row's other entries were null
    // Its neighbours keep their own.
    EXPECT_EQ(map_enemy_handlers_by_stage[1][0], stage1_boss_update);
    EXPECT_EQ(map_enemy_handlers_by_stage[1][2], stage3_boss_update);
    EXPECT_EQ(part_handlers_by_stage[24][2], stage3_boss_scrolling_overlay_update);
    // Outside the campaign nothing is written.
    StageHandlerRows other{};
    // These rows are all null, so a write to any column would wipe it. The first and last campaign
    // columns are checked afterwards because they lie nearest to an index out of range.
    install_stage_handler_rows(0, other);
    install_stage_handler_rows(CONTROL_CHECK_STAGE, other);
    EXPECT_EQ(map_enemy_handlers_by_stage[1][0], stage1_boss_update);
    EXPECT_EQ(map_enemy_handlers_by_stage[1][6], stage7_station_update);
}

TEST_F(StageRows, OwnPartHandlersRunOnlyInTheirStageUntilTheRowsComeAgain) {
    asset_half = 2;
    part_handlers_by_sheet_set[1][9] = record_part<SECOND_SET_TAG>;
    StageHandlerRows rows{};
    // Type 9 is normally chosen by sheet set. An own_parts entry pairs a type with the handler
    // that takes its place while that stage runs.
    rows.own_parts[0] = {9, record_part<STAGE_TAG>};
    install_stage_handler_rows(2, rows);
    struct Case {
        int16_t stage;
        int want;
    };
    // Stages 1 and 3 sit on either side of stage 2 and would catch an override stored one stage
    // off. They fall back to the second set because asset_half is 2.
    for (const Case c : {Case{2, STAGE_TAG}, Case{1, SECOND_SET_TAG}, Case{3, SECOND_SET_TAG},
                         Case{CONTROL_CHECK_STAGE, SECOND_SET_TAG}}) {
        calls().clear();
        stage_number = c.stage;
        part_handlers[9](map_enemy_pool, 0, map_enemy_pool[0].front_parts, 0);
        ASSERT_EQ(calls().size(), 1u) << c.stage;
        EXPECT_EQ(calls()[0].tag, c.want) << c.stage;
    }
    // Handing in empty rows must drop the earlier override, so installing replaces a stage's own
    // parts and does not add to them.
    install_stage_handler_rows(2, StageHandlerRows{});
    calls().clear();
    stage_number = 2;
    part_handlers[9](map_enemy_pool, 0, map_enemy_pool[0].front_parts, 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].tag, SECOND_SET_TAG);
}

TEST_F(StageRows, TheStagesOwnPartsAreStageThreesOverlayAndStageFivesArmAndGun) {
    install_stage_handlers();
    asset_half = 2;
    PartHandler running[PART_TYPES];
    struct Case {
        int16_t stage;
        int type;
        PartHandler want;
    };
    // Each type appears once in the stage that owns it and once in another, where the common
    // handler must come back.
    const Case cases[] = {
        {3, 43, stage3_boss_overlay_update},
        {4, 43, common_leg_chain_update},
        {5, 17, stage5_arm_update},
        {5, 18, stage5_gun_update},
        {4, 17, common_grounded_walking_legs_update},
        {6, 18, common_landing_legs_update},
    };
    for (const Case& c : cases) {
        // The stage must be set before the choice, which takes no stage argument and fills the
        // array for the current one. Handlers are compared by address and none is run.
        stage_number = c.stage;
        choose_running_part_handlers(running);
        EXPECT_EQ(running[c.type], c.want) << c.stage << " type " << c.type;
    }
}

class BossOverlay : public ActorWorld {
protected:
    Actor& boss = map_enemy_pool[3];
    void SetUp() override {
        ActorWorld::SetUp();
        stage_number = 3;
        init_actor_at(map_enemy_pool, 3, 11, 500.0, 300.0);
        boss.state = STATE_ACTIVE;
        // Every part has type 43 and sits 10 px further along x than the one before, so part 8
        // belongs at 500 + 80 = 580.
        for (int16_t i = 0; i < 9; ++i) init_part(boss.front_parts, i, 43, 10.0 * i, 0.0, 0, 0);
        boss.front_part_count = 9;
    }
    // One frame of the boss's parts in index order, sent through the dispatch table so that stage
    // 3's own handler is the one that runs.
    void run_parts() {
        for (uint16_t i = 0; i < 9; ++i) part_handlers[43](map_enemy_pool, 3, boss.front_parts, i);
    }
};

// Parts 4 to 7 start a quarter turn apart (256 of 1024) with blends 0, 100, 200 and 100. Direction
// 0 rises by 16 a frame and 1 falls by 8, hence 16, 116, 192 and 92 after one step. Part 8 does
// not pulse.
TEST_F(BossOverlay, FourOverlaysPulseOutOfStep) {
    run_parts();
    struct Want {
        int index;
        int16_t angle, blend, direction;
    };
    // After the first frame: started values, then one pulse step.
    const Want first[] = {{4, 0, 16, 0}, {5, 256, 116, 0}, {6, 512, 192, 1}, {7, 768, 92, 1}, {8, 0, 256, 0}};
    for (const Want& w : first) {
        const ActorPart& p = boss.front_parts[w.index];
        EXPECT_EQ(p.state, STATE_ACTIVE) << w.index;
        EXPECT_EQ(p.angle, w.angle) << w.index;
        EXPECT_EQ(p.blend, w.blend) << w.index;
        EXPECT_EQ(p.anim_counter, w.direction) << w.index;
    }
    EXPECT_DOUBLE_EQ(boss.front_parts[8].x, 580.0);  // placed on the body
    EXPECT_EQ(boss.front_parts[8].age, 2);
    // Part 5 rises to 212 on its seventh step: held at 200, it turns down and
    // falls in that same frame.
    for (int frame = 1; frame < 6; ++frame) run_parts();
    // Six steps up from 100: 100 + 6 * 16 = 196. The loop starts at 1 because the first frame has
    // already run.
    EXPECT_EQ(boss.front_parts[5].blend, 196);
    run_parts();
    EXPECT_EQ(boss.front_parts[5].blend, 192);
    EXPECT_EQ(boss.front_parts[5].anim_counter, 1);
    run_parts();
    EXPECT_EQ(boss.front_parts[5].blend, 184);
    // Part 7 falls from 100 by 8 a frame: below 0 on its thirteenth step, held at 0 and rising.
    for (int frame = 8; frame < 12; ++frame) run_parts();
    // Twelve steps down from 100: 100 - 12 * 8 = 4. The next gives -4, held at 0. Unlike the turn
    // at the top, which already falls in the same frame, this one stays at 0 until the following
    // frame.
    EXPECT_EQ(boss.front_parts[7].blend, 4);
    run_parts();
    EXPECT_EQ(boss.front_parts[7].blend, 0);
    EXPECT_EQ(boss.front_parts[7].anim_counter, 0);
}

// The parts go in two stages: a dying body frees only the pulsing parts 4 to 7, while parts 3 and
// 8 stay active until the body's own record is free.
TEST_F(BossOverlay, OverlaysGoWithTheBodysDeath) {
    run_parts();
    boss.state = STATE_DYING;
    run_parts();
    for (int i = 4; i <= 7; ++i) EXPECT_EQ(boss.front_parts[i].state, STATE_FREE) << i;
    EXPECT_EQ(boss.front_parts[3].state, STATE_ACTIVE);
    EXPECT_EQ(boss.front_parts[8].state, STATE_ACTIVE);
    boss.state = STATE_FREE;
    run_parts();
    EXPECT_EQ(boss.front_parts[8].state, STATE_FREE);
}

}  // namespace
