// The per-frame pass over the four actor pools and the spawning from the map's
// object layer. The order of the pools, of the slots in a pool and of the parts
// in an actor is part of the behaviour: handlers read records that have or have
// not run yet this frame, and replays depend on the order of every rand call.
#include "enemies/actor_driver.h"

#include "enemies/handler_tables.h"
#include "enemies/legs_and_followers.h"
#include "enemies/walking_legs.h"
#include "enemies/wave_generators.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "world/collision.h"
#include "world/fmf_map.h"
#include "world/items.h"

namespace {

// Object codes: map enemies of type code - 1, wave generators, item markers
// (code - 193) and scenery of type code - 225.
constexpr int16_t FIRST_MAP_ENEMY_CODE = 1;
constexpr int16_t LAST_MAP_ENEMY_CODE = FIRST_MAP_ENEMY_CODE + MAP_ENEMY_TYPES - 1;
constexpr int16_t FIRST_GENERATOR_CODE = FIRST_WAVE_GENERATOR_CODE;
constexpr int16_t LAST_GENERATOR_CODE = FIRST_WAVE_GENERATOR_CODE + WAVE_GENERATOR_COUNT - 1;
constexpr int16_t FIRST_ITEM_CODE = 193;
constexpr int16_t LAST_ITEM_CODE = 223;
constexpr int16_t FIRST_SCENERY_CODE = 225;
constexpr int16_t LAST_SCENERY_CODE = FIRST_SCENERY_CODE + SCENERY_TYPES - 1;
// The stage-start pass takes every code below this one or from the other on;
// the codes between, the wave generators among them, stay in the layer.
constexpr int16_t FIRST_KEPT_CODE = 64;
constexpr int16_t FIRST_STARTING_CODE_ABOVE = 192;

constexpr int AGE_WRAP = 65535;
constexpr double KNOCKBACK_DECAY = 0.4;
constexpr int16_t HIT_FLASH_DECAY = 16;
constexpr double RECOIL_DECAY = 0.5;

constexpr int RING_FAR_SIDE_CELLS = 2;  // the right column and bottom row lie two cells out

void clear_spawned_unit_counters() {
    for (int t = 0; t < SPAWNED_UNIT_TYPE_COUNT; ++t) {
        spawned_unit_live[t] = 0;
        spawned_unit_max[t] = 0;
        spawned_unit_cooldown[t] = 0;
        spawned_unit_lockout[t] = 0;
    }
}

// The lockout runs only while fewer than the maximum are alive.
void count_down_spawned_unit_counters() {
    for (int t = 0; t < SPAWNED_UNIT_TYPE_COUNT; ++t) {
        if (spawned_unit_cooldown[t] > 0) --spawned_unit_cooldown[t];
        if (spawned_unit_live[t] < spawned_unit_max[t] && spawned_unit_lockout[t] > 0) --spawned_unit_lockout[t];
        spawned_unit_live[t] = 0;
    }
}

int16_t object_code_at(int column, int row) {
    return static_cast<int16_t>(map_object_layer[row * MAP_MAX_COLUMNS + column]);
}

bool starts_with_stage(int16_t code) {
    return code >= FIRST_MAP_ENEMY_CODE && (code < FIRST_KEPT_CODE || code >= FIRST_STARTING_CODE_ABOVE);
}

ActorHandler handler_for(int pool_kind, int32_t type) {
    switch (pool_kind) {
    case POOL_MAP_ENEMY: return type >= 0 && type < MAP_ENEMY_TYPES ? map_enemy_handlers[type] : nullptr;
    case POOL_SPAWNED_UNIT: return type >= 0 && type < SPAWNED_UNIT_TYPES ? spawned_unit_handlers[type] : nullptr;
    case POOL_LAUNCHED_UNIT: return type >= 0 && type < LAUNCHED_UNIT_TYPES ? launched_unit_handlers[type] : nullptr;
    case POOL_SCENERY: return type >= 0 && type < SCENERY_TYPES ? scenery_handlers[type] : nullptr;
    default: return nullptr;
    }
}

int16_t decayed_flash(int16_t flash) {
    if (flash <= 0) return flash;
    const int16_t next = static_cast<int16_t>(flash - HIT_FLASH_DECAY);
    return next < 0 ? 0 : next;
}

// Each part type's handler for the pool pass under way, chosen at its start:
// no handler changes the tables, the sheet set or the stage during play.
PartHandler running_part_handlers[PART_TYPES];

// One list of parts; the count is read again at every step, since a handler
// may add parts.
void update_part_list(Actor* pool, int slot, ActorPart* parts, const int16_t& count, int capacity) {
    Actor& actor = pool[slot];
    for (int index = 0; index < count && index < capacity; ++index) {
        ActorPart& part = parts[index];
        if (part.state == STATE_FREE) continue;
        part.facing_sign = actor.facing_sign;
        part.beam_steps_last = part.beam_steps;
        part.beam_steps = 0;
        const int32_t type = part.type;
        const PartHandler handler = type >= 0 && type < PART_TYPES ? running_part_handlers[type] : nullptr;
        if (handler == common_grounded_walking_legs_update) {
            grounded_walking_legs_on_actor(actor, part);
        } else if (handler) {
            handler(pool, static_cast<uint16_t>(slot), parts, static_cast<uint16_t>(index));
        }
        part.glow_drawn = 0;
        if (part.recoil > 0.0) {
            part.recoil -= RECOIL_DECAY;
            if (part.recoil <= 0.0) part.recoil = 0.0;
        }
        part.hit_flash = decayed_flash(part.hit_flash);
    }
}

int16_t facing_sign_of(int32_t facing) {
    if (facing == ACTOR_FACING_LEFT) return 1;
    if (facing == ACTOR_FACING_RIGHT) return -1;
    return 0;
}

// Returns false when the slot is done for this frame before its handler.
bool prepare_slot(Actor& actor, int pool_kind) {
    const bool always_active = pool_kind != POOL_MAP_ENEMY;
    if (always_active) actor.activated = 1;
    if (actor.activated == 1) actor.age = (actor.age + 1) % AGE_WRAP;
    const bool off_view = is_box_off_screen(actor.x, actor.y, actor.active_margin_x, actor.active_margin_y);
    if (always_active && actor.state >= STATE_ACTIVE && off_view) {
        actor.state = STATE_FREE;
        return false;
    }
    if (!off_view) actor.activated = 1;
    if (pool_kind != POOL_SCENERY && boss_state == BOSS_STATE_WON && actor.state < STATE_DYING) {
        actor.state = pool_kind == POOL_MAP_ENEMY ? STATE_FREE : STATE_DYING;
    }
    return !(actor.activated == 0 && actor.state == STATE_ACTIVE);
}

void spawn_ring_cell(int column, int row, int16_t edge) {
    const int16_t code = object_code_at(column, row);
    if (code > 0) spawn_map_cell(code, static_cast<int16_t>(column), static_cast<int16_t>(row), edge);
}

}  // namespace

void update_actors() {
    if (play_frame == 0) {
        spawn_stage_start_cells();
        clear_spawned_unit_counters();
    }
    spawn_edge_cells();
    count_down_spawned_unit_counters();
    update_actor_pool(scenery_pool, POOL_SCENERY, SCENERY_COUNT);
    update_actor_pool(launched_unit_pool, POOL_LAUNCHED_UNIT, LAUNCHED_UNIT_COUNT);
    kill_launched_units = 0;
    update_actor_pool(spawned_unit_pool, POOL_SPAWNED_UNIT, SPAWNED_UNIT_COUNT);
    update_actor_pool(map_enemy_pool, POOL_MAP_ENEMY, MAP_ENEMY_COUNT);
}

// A record freed by its handler, or by the won stage, still runs its parts
// and decays once more in that frame.
void update_actor_pool(Actor* pool, int pool_kind, int slot_count) {
    choose_running_part_handlers(running_part_handlers);
    for (int slot = 0; slot < slot_count; ++slot) {
        Actor& actor = pool[slot];
        if (actor.state < STATE_NEW) continue;
        if (!prepare_slot(actor, pool_kind)) continue;
        if (actor.state > STATE_FREE) {
            const ActorHandler handler = handler_for(pool_kind, actor.type);
            if (handler) handler(slot);
            if (pool_kind == POOL_SPAWNED_UNIT && actor.type >= 0 && actor.type < SPAWNED_UNIT_TYPE_COUNT) {
                ++spawned_unit_live[actor.type];
            }
        }
        note_actor_written(pool, slot);  // a handler may have emptied the pools: the slot is written again
        actor.facing_sign = facing_sign_of(actor.facing);
        update_part_list(pool, slot, actor.back_parts, actor.back_part_count, BACK_PART_COUNT);
        update_part_list(pool, slot, actor.front_parts, actor.front_part_count, FRONT_PART_COUNT);
        if (pool_kind != POOL_SCENERY && actor.knockback_speed > 0.0) {
            actor.knockback_speed -= KNOCKBACK_DECAY;
            if (actor.knockback_speed < 0.0) actor.knockback_speed = 0.0;
        }
        actor.hit_flash = decayed_flash(actor.hit_flash);
    }
}

void spawn_map_cell(int16_t code, int16_t column, int16_t row, int16_t edge) {
    if (code >= FIRST_MAP_ENEMY_CODE && code <= LAST_MAP_ENEMY_CODE) {
        spawn_map_enemy_at_cell(static_cast<int16_t>(code - FIRST_MAP_ENEMY_CODE), column, row);
    } else if (code >= FIRST_GENERATOR_CODE && code <= LAST_GENERATOR_CODE) {
        wave_generator_handlers[code - FIRST_GENERATOR_CODE](column, row, edge);
    } else if (code >= FIRST_ITEM_CODE && code <= LAST_ITEM_CODE) {
        spawn_items_from_marker(static_cast<int16_t>(code - FIRST_ITEM_CODE), column, row);
    } else if (code >= FIRST_SCENERY_CODE && code <= LAST_SCENERY_CODE) {
        spawn_scenery_at_cell(static_cast<int16_t>(code - FIRST_SCENERY_CODE), column, row);
    }
}

// Every map enemy, item and scenery object of the map exists from the first
// frame; a full pool loses the rest for the whole stage.
void spawn_stage_start_cells() {
    for (int row = 0; row < map_rows && row < MAP_MAX_ROWS; ++row) {
        for (int column = 0; column < map_columns && column < MAP_MAX_COLUMNS; ++column) {
            const int16_t code = object_code_at(column, row);
            if (!starts_with_stage(code)) continue;
            spawn_map_cell(code, static_cast<int16_t>(column), static_cast<int16_t>(row), EDGE_STAGE_START);
            map_object_layer[row * MAP_MAX_COLUMNS + column] = 0;
        }
    }
}

// The ring: one column left of the view and two right of it, one row above
// and two below; at the map's left or top end the clamped column or row 0 is
// scanned although it is in view. Its cells stay, so a generator is handed its
// cell on every frame it lies in the ring.
void spawn_edge_cells() {
    if (boss_state > 0 || boss_fight) return;
    int top = static_cast<int>(-scroll_y / MAP_CELL_SIZE) - 1;
    int left = static_cast<int>(-scroll_x / MAP_CELL_SIZE) - 1;
    const int bottom = static_cast<int>((-scroll_y + VIEW_HEIGHT) / MAP_CELL_SIZE) + RING_FAR_SIDE_CELLS;
    const int right = static_cast<int>((-scroll_x + VIEW_WIDTH) / MAP_CELL_SIZE) + RING_FAR_SIDE_CELLS;
    if (top < 0) top = 0;
    if (left < 0) left = 0;
    const int columns = map_columns < MAP_MAX_COLUMNS ? map_columns : MAP_MAX_COLUMNS;
    const int rows = map_rows < MAP_MAX_ROWS ? map_rows : MAP_MAX_ROWS;
    // A view beyond the map's top or left end (never in play: the camera
    // keeps to the map) puts the far side before the map; it scans nothing.
    for (int row = top; row < bottom && row < rows; ++row) {
        if (left < columns) spawn_ring_cell(left, row, EDGE_LEFT);
        if (right >= 0 && right < columns) spawn_ring_cell(right, row, EDGE_RIGHT);
    }
    for (int column = left + 1; column < right - 1 && column < columns; ++column) {
        if (top < rows) spawn_ring_cell(column, top, EDGE_TOP);
        if (bottom >= 0 && bottom < rows) spawn_ring_cell(column, bottom, EDGE_BOTTOM);
    }
}
