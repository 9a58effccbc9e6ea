// The five handler tables, indexed by a record's type, and the dispatchers
// behind them. A common type's dispatcher picks its handler by the loaded enemy
// sheet set (asset_half 1: the first set, else the second); a stage type's
// dispatcher picks the current stage's handler (stages 1 to 7; any other stage,
// such as the control check, runs nothing). A null entry runs nothing.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"
#include "records/stage_table.h"

using ActorHandler = void (*)(int slot);
using PartHandler = void (*)(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

constexpr int MAP_ENEMY_TYPES = 18;
constexpr int SPAWNED_UNIT_TYPES = 14;
constexpr int LAUNCHED_UNIT_TYPES = 8;
constexpr int SCENERY_TYPES = 16;
constexpr int PART_TYPES = 45;

constexpr int SHEET_SETS = 2;                              // row 0 the first set, row 1 the second
constexpr int STAGE_COUNT = LAST_STAGE - FIRST_STAGE + 1;  // column s - 1 for stage s

// Types 0-9 of the map enemies and spawned units, and part types 0-19, choose by
// sheet set; the types above them choose by stage.
constexpr int MAP_ENEMY_SHEET_TYPES = 10;
constexpr int MAP_ENEMY_STAGE_TYPES = MAP_ENEMY_TYPES - MAP_ENEMY_SHEET_TYPES;
constexpr int SPAWNED_UNIT_SHEET_TYPES = 10;
constexpr int SPAWNED_UNIT_STAGE_TYPES = SPAWNED_UNIT_TYPES - SPAWNED_UNIT_SHEET_TYPES;
constexpr int PART_SHEET_TYPES = 20;
constexpr int PART_STAGE_TYPES = PART_TYPES - PART_SHEET_TYPES;  // rows 22 and 23 (types 42, 43) stay empty

// What the driver calls, by type.
extern ActorHandler map_enemy_handlers[MAP_ENEMY_TYPES];
extern ActorHandler spawned_unit_handlers[SPAWNED_UNIT_TYPES];
extern ActorHandler launched_unit_handlers[LAUNCHED_UNIT_TYPES];
extern ActorHandler scenery_handlers[SCENERY_TYPES];
extern PartHandler part_handlers[PART_TYPES];

// Per part type, the handler its table entry runs now: the one the type's
// dispatcher picks by the sheet set and stage, or the entry itself where it is
// no dispatcher (or one put in its place). Null runs nothing. Valid while
// the tables, asset_half and stage_number stay as they are.
void choose_running_part_handlers(PartHandler (&running)[PART_TYPES]);

// What the dispatchers choose from.
extern ActorHandler map_enemy_handlers_by_sheet_set[SHEET_SETS][MAP_ENEMY_SHEET_TYPES];
extern ActorHandler map_enemy_handlers_by_stage[MAP_ENEMY_STAGE_TYPES][STAGE_COUNT];
extern ActorHandler spawned_unit_handlers_by_sheet_set[SHEET_SETS][SPAWNED_UNIT_SHEET_TYPES];
extern ActorHandler spawned_unit_handlers_by_stage[SPAWNED_UNIT_STAGE_TYPES][STAGE_COUNT];
extern ActorHandler launched_unit_handlers_by_sheet_set[SHEET_SETS][LAUNCHED_UNIT_TYPES];
extern ActorHandler scenery_handlers_by_stage[SCENERY_TYPES][STAGE_COUNT];
extern PartHandler part_handlers_by_sheet_set[SHEET_SETS][PART_SHEET_TYPES];
extern PartHandler part_handlers_by_stage[PART_STAGE_TYPES][STAGE_COUNT];

// One stage's rows of the stage-chosen tables, which its folder owns
// (stages/stageN/handlers.cpp) and the stages hand to the tables at start-up:
// by type, from each table's first stage type. Null runs nothing.
struct StageOwnPartHandler {
    int16_t type;  // a common part type the stage runs with its own handler; 0 with a null handler: none
    PartHandler handler;
};
constexpr int STAGE_OWN_PART_HANDLERS = 2;  // at most, per stage
struct StageHandlerRows {
    ActorHandler map_enemies[MAP_ENEMY_STAGE_TYPES];       // types 10-17
    ActorHandler spawned_units[SPAWNED_UNIT_STAGE_TYPES];  // types 10-13
    ActorHandler scenery[SCENERY_TYPES];                   // types 0-15
    PartHandler parts[PART_STAGE_TYPES];                   // types 20-44
    // Common part types (below 20, and 43) that the stage runs with its own
    // handler: the dispatcher of that type asks these first.
    StageOwnPartHandler own_parts[STAGE_OWN_PART_HANDLERS];
};

// Writes a stage's rows into its column of the stage-chosen tables (stages 1
// to 7; any other stage is ignored). Between frames only, like every change of
// the tables.
void install_stage_handler_rows(int16_t stage, const StageHandlerRows& rows);

// The handler that does nothing, in both signatures.
void empty_handler(int slot);
void empty_handler(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// Common map enemies (0-9) are freed after their handler while a boss fight
// runs; launched units still alive start dying after theirs while the kill
// flag is set.
void dispatch_map_enemy_type0(int slot);
void dispatch_map_enemy_type1(int slot);
void dispatch_map_enemy_type2(int slot);
void dispatch_map_enemy_type3(int slot);
void dispatch_map_enemy_type4(int slot);
void dispatch_map_enemy_type5(int slot);
void dispatch_map_enemy_type6(int slot);
void dispatch_map_enemy_type7(int slot);
void dispatch_map_enemy_type8(int slot);
void dispatch_map_enemy_type9(int slot);
void dispatch_map_enemy_type10(int slot);
void dispatch_map_enemy_type11(int slot);
void dispatch_map_enemy_type12(int slot);
void dispatch_map_enemy_type13(int slot);
void dispatch_map_enemy_type14(int slot);
void dispatch_map_enemy_type15(int slot);
void dispatch_map_enemy_type16(int slot);
void dispatch_map_enemy_type17(int slot);
void dispatch_spawned_unit_type0(int slot);
void dispatch_spawned_unit_type1(int slot);
void dispatch_spawned_unit_type2(int slot);
void dispatch_spawned_unit_type3(int slot);
void dispatch_spawned_unit_type4(int slot);
void dispatch_spawned_unit_type5(int slot);
void dispatch_spawned_unit_type6(int slot);
void dispatch_spawned_unit_type7(int slot);
void dispatch_spawned_unit_type8(int slot);
void dispatch_spawned_unit_type9(int slot);
void dispatch_spawned_unit_type10(int slot);
void dispatch_spawned_unit_type11(int slot);
void dispatch_spawned_unit_type12(int slot);
void dispatch_spawned_unit_type13(int slot);
void dispatch_launched_unit_type0(int slot);
void dispatch_launched_unit_type1(int slot);
void dispatch_launched_unit_type2(int slot);
void dispatch_launched_unit_type3(int slot);
void dispatch_launched_unit_type4(int slot);
void dispatch_launched_unit_type5(int slot);
void dispatch_launched_unit_type6(int slot);
void dispatch_launched_unit_type7(int slot);
void dispatch_scenery_type0(int slot);
void dispatch_scenery_type1(int slot);
void dispatch_scenery_type2(int slot);
void dispatch_scenery_type3(int slot);
void dispatch_scenery_type4(int slot);
void dispatch_scenery_type5(int slot);
void dispatch_scenery_type6(int slot);
void dispatch_scenery_type7(int slot);
void dispatch_scenery_type8(int slot);
void dispatch_scenery_type9(int slot);
void dispatch_scenery_type10(int slot);
void dispatch_scenery_type11(int slot);
void dispatch_scenery_type12(int slot);
void dispatch_scenery_type13(int slot);
void dispatch_scenery_type14(int slot);
void dispatch_scenery_type15(int slot);
void dispatch_part_type0(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type1(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type2(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type3(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type4(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type5(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type6(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type7(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type8(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type9(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type10(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type11(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type14(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type15(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type16(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type17(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type18(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type19(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type20(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type21(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type22(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type23(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type24(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type25(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type26(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type27(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type28(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type29(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type30(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type31(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type32(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type33(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type34(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type35(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type36(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type37(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type38(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type39(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type40(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type41(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type43(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void dispatch_part_type44(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
