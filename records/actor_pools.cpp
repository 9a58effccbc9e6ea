// The four actor pools: zero at program start, emptied at every stage start
// and area change. A freed slot is reused without clearing, so init_actor
// leaves the fields each kind sets up for itself as the last occupant left them.
#include "records/actor_pools.h"

#include <algorithm>
#include <cstring>

#include "records/map_layers.h"

// Holds the actor pools and, beside each, a record of how far every slot has been written since
// the last clear. A spawner searches for a free slot, init_actor claims it by changing its state,
// and init_part then sets up parts one at a time. The search itself reserves nothing, so a slot
// must be initialised before the next search or it will be found again. Both init functions also
// raise the written marks, which clear_actor_pools resets together with the pools.
Actor map_enemy_pool[MAP_ENEMY_COUNT];
Actor spawned_unit_pool[SPAWNED_UNIT_COUNT];
// These four arrays are indexed by unit type, not by slot, and clear_actor_pools does not touch
// them.
int16_t spawned_unit_live[SPAWNED_UNIT_TYPE_COUNT];
int16_t spawned_unit_max[SPAWNED_UNIT_TYPE_COUNT];
int16_t spawned_unit_cooldown[SPAWNED_UNIT_TYPE_COUNT];
int16_t spawned_unit_lockout[SPAWNED_UNIT_TYPE_COUNT];
Actor launched_unit_pool[LAUNCHED_UNIT_COUNT];
Actor scenery_pool[SCENERY_COUNT];

namespace {

// Entry i of each array describes slot i of the pool of the same name.
ActorSlotWritten map_enemy_written[MAP_ENEMY_COUNT];
ActorSlotWritten spawned_unit_written[SPAWNED_UNIT_COUNT];
ActorSlotWritten launched_unit_written[LAUNCHED_UNIT_COUNT];
ActorSlotWritten scenery_written[SCENERY_COUNT];

struct PoolWritten {
    Actor* pool;
    int slot_count;
    ActorSlotWritten* written;
};
// The clearing of the marks and both lookups walk this table, so a pool missing from it would have
// its writes go unrecorded.
const PoolWritten POOLS_WRITTEN[] = {
    {map_enemy_pool, MAP_ENEMY_COUNT, map_enemy_written},
    {spawned_unit_pool, SPAWNED_UNIT_COUNT, spawned_unit_written},
    {launched_unit_pool, LAUNCHED_UNIT_COUNT, launched_unit_written},
    {scenery_pool, SCENERY_COUNT, scenery_written},
};

ActorSlotWritten* slot_written(const Actor* pool, int slot) {
    for (const PoolWritten& p : POOLS_WRITTEN) {
        // Only the start address of a pool matches; a pointer to an actor further in gives null,
        // as does a slot out of range.
        if (p.pool == pool) return slot >= 0 && slot < p.slot_count ? &p.written[slot] : nullptr;
    }
    return nullptr;
}

// A part's list is found by its address: init_part is handed the list alone.
void note_part_written(const ActorPart* part) {
    // Compared as integers because the order of pointers into different arrays is not defined.
    const uintptr_t at = reinterpret_cast<uintptr_t>(part);
    for (const PoolWritten& p : POOLS_WRITTEN) {
        const uintptr_t first = reinterpret_cast<uintptr_t>(p.pool);
        if (at < first || at >= first + sizeof(Actor) * p.slot_count) continue;
        // The division drops the offset inside the actor: any part of slot 3 lies between 3 and 4
        // actor sizes from the start, which gives 3.
        const size_t slot = (at - first) / sizeof(Actor);
        const Actor& a = p.pool[slot];
        ActorSlotWritten& w = p.written[slot];
        if (part >= a.back_parts && part < a.back_parts + BACK_PART_COUNT) {
            // One past the index, and only ever raised: setting up back part 4 marks 5, and
            // setting up part 2 afterwards leaves it at 5.
            const int past = static_cast<int>(part - a.back_parts) + 1;
            if (past > w.back_parts) w.back_parts = static_cast<uint8_t>(past);
        } else if (part >= a.front_parts && part < a.front_parts + FRONT_PART_COUNT) {
            const int past = static_cast<int>(part - a.front_parts) + 1;
            if (past > w.front_parts) w.front_parts = static_cast<uint8_t>(past);
        }
        return;
    }
}

constexpr double DEFAULT_CONTACT_KNOCKBACK = 4.0;
constexpr double DEFAULT_CONTACT_PUSH = 2.4;
constexpr int16_t DEFAULT_CONTACT_DAMAGE = 10;
constexpr double DEFAULT_FOOT_HEIGHT = 1.0;
constexpr int16_t NORMAL_BLEND = 256;
constexpr int16_t FULL_BRIGHTNESS = 256;
constexpr int32_t NEVER_CULLED = -1;
constexpr int16_t NO_BEAM_STOP = 9999;

}  // namespace

int16_t find_free_actor_slot(Actor* pool, int16_t slot_count, int16_t after_slot) {
    int start = after_slot + 1;
    if (start < 0) start = 0;
    // With 84 slots and after_slot 83 the start would be 84; it becomes 83, so that last slot is
    // tested once more.
    if (start >= slot_count) start = slot_count - 1;
    for (int slot = start; slot < slot_count; ++slot) {
        if (pool[slot].state == STATE_FREE) return static_cast<int16_t>(slot);
    }
    return NO_SLOT;
}

void init_actor(Actor* pool, int16_t slot, int16_t type) {
    Actor& a = pool[slot];
    // Comes before the part counts are zeroed below, so that the last occupant's counts still
    // reach the written marks.
    note_actor_written(pool, slot);
    a.state = STATE_NEW;
    a.age = 1;
    a.type = type;
    a.facing = ACTOR_FACING_LEFT;
    a.player_side_frames = 0;
    a.score_value = 0;
    a.angle = 0;
    a.second_angle = 0;
    a.knockback_speed = 0.0;
    a.contact_knockback = DEFAULT_CONTACT_KNOCKBACK;
    a.contact_push = DEFAULT_CONTACT_PUSH;
    a.push_no_up = 0;
    a.push_left_only = 0;
    a.push_right_only = 0;
    a.knockback_angle = 0;
    a.airborne_frames = 0;
    a.landing_timer = 0;
    a.dash_state = 0;
    a.turn_back_frames = 0;
    a.pattern = 0;
    a.hit_mode = BODY_HIT_DEFAULT;
    a.facing_sign = 1;
    a.active_margin_x = 0;
    a.active_margin_y = 0;
    a.draw_margin_x = 0;
    a.draw_margin_y = 0;
    a.activated = 0;
    a.contact_hurts = 0;
    a.contact_damage = DEFAULT_CONTACT_DAMAGE;
    a.hit_flash = 0;
    a.foot_height = DEFAULT_FOOT_HEIGHT;
    // Zero counts put the old parts out of use but do not erase them; each part needs init_part
    // before the count covers it again.
    a.back_part_count = 0;
    a.front_part_count = 0;
    a.draw_offset_y = 0;
    a.bob_amplitude = 0;
    a.bob_phase = 0;
    a.crouch_offset = 0;
    a.bob_offset = 0;
    a.drift_vx = 0.0;
    a.drift_vy = 0.0;
    // Not 0, which is a valid slot number.
    a.owner_slot = NO_SLOT;
    a.blend = NORMAL_BLEND;
    a.brightness = FULL_BRIGHTNESS;
}

void init_actor_at(Actor* pool, int16_t slot, int16_t type, double x, double y) {
    init_actor(pool, slot, type);
    // init_actor keeps the old position, so without these two lines the actor would appear where
    // the slot's last occupant was.
    pool[slot].x = x;
    pool[slot].y = y;
}

void init_actor_at_cell(Actor* pool, int16_t slot, int16_t type, int16_t column, int16_t row) {
    // Column 3 gives three cell sizes plus half of one, while the row has no half added.
    const int x = column * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
    const int y = row * MAP_CELL_SIZE;
    init_actor_at(pool, slot, type, x, y);
}

void spawn_map_enemy_at_cell(int16_t type, int16_t column, int16_t row) {
    // Passing NO_SLOT (-1) as after_slot makes the search start at slot 0 and cover the whole
    // pool.
    const int16_t slot = find_free_actor_slot(map_enemy_pool, MAP_ENEMY_COUNT, NO_SLOT);
    if (slot != NO_SLOT) init_actor_at_cell(map_enemy_pool, slot, type, column, row);
}

void spawn_scenery_at_cell(int16_t type, int16_t column, int16_t row) {
    const int16_t slot = find_free_actor_slot(scenery_pool, SCENERY_COUNT, NO_SLOT);
    if (slot != NO_SLOT) init_actor_at_cell(scenery_pool, slot, type, column, row);
}

// The index is not checked: it must stay below BACK_PART_COUNT or FRONT_PART_COUNT for the list
// given. Facing, facing_sign, x, y and the hit circles are not set here and keep what the part's
// last use left.
void init_part(ActorPart* parts, int16_t index, int16_t type, double offset_x, double offset_y, int16_t angle,
               int16_t frame) {
    ActorPart& p = parts[index];
    note_part_written(&p);
    p.state = STATE_NEW;
    p.age = 1;
    p.type = type;
    p.score_value = 0;
    p.angle = angle;
    p.base_angle = angle;
    p.recoil = 0.0;
    p.offset_x = offset_x;
    p.offset_y = offset_y;
    p.draw_margin_x = NEVER_CULLED;
    p.draw_margin_y = NEVER_CULLED;
    p.hit_points = 0;
    p.max_hit_points = 0;
    p.frame = frame;
    p.anim_counter = 0;
    p.pose = 0;
    p.fire_timer = 0;
    // These four, like anim_counter and pose above, are also the storage behind part_work, work_a
    // and work_b, so they must start from zero.
    p.pivot_x = 0.0;
    p.start_cos = 0.0;
    p.pivot_y = 0.0;
    p.start_sin = 0.0;
    // Mode 0 is PART_HIT_NONE, so a new part takes no part in hits until the caller picks a mode,
    // whereas init_actor starts the body at BODY_HIT_DEFAULT.
    p.hit_mode = 0;
    p.hit_mode_after = 0;
    p.contact_damage = DEFAULT_CONTACT_DAMAGE;
    p.hit_flash = 0;
    p.draw_offset_y = 0;
    p.beam_stop = NO_BEAM_STOP;
    p.beam_steps = 0;
    p.beam_steps_last = 0;
    p.glow_drawn = 0;
    p.firing = 0;
    p.variant = 0;
    p.parent_part = -1;
    p.segment = 0;
    p.blend = NORMAL_BLEND;
    p.brightness = FULL_BRIGHTNESS;
}

void clear_actor_pools() {
    // All zero differs from the init_actor defaults: owner_slot is 0 instead of -1 and blend 0
    // instead of 256.
    std::memset(map_enemy_pool, 0, sizeof map_enemy_pool);
    std::memset(spawned_unit_pool, 0, sizeof spawned_unit_pool);
    std::memset(launched_unit_pool, 0, sizeof launched_unit_pool);
    std::memset(scenery_pool, 0, sizeof scenery_pool);
    // Must go with the clearing above: marks reset over a pool still holding data would claim that
    // its slots are zero.
    for (const PoolWritten& p : POOLS_WRITTEN) std::memset(p.written, 0, sizeof(ActorSlotWritten) * p.slot_count);
}

// Slot 0's record is the start of the array, so the caller can index the result by slot up to the
// pool's count.
const ActorSlotWritten* actor_slots_written(const Actor* pool) { return slot_written(pool, 0); }

void note_actor_written(const Actor* pool, int slot) {
    ActorSlotWritten* w = slot_written(pool, slot);
    if (w == nullptr) return;
    const Actor& a = pool[slot];
    w->record = 1;
    // Capped before narrowing to eight bits, where a count of 300 would otherwise wrap to 44; here
    // it marks 15. A negative count never exceeds the mark and changes nothing.
    if (a.back_part_count > w->back_parts) w->back_parts = static_cast<uint8_t>(std::min<int>(a.back_part_count, BACK_PART_COUNT));
    if (a.front_part_count > w->front_parts) w->front_parts = static_cast<uint8_t>(std::min<int>(a.front_part_count, FRONT_PART_COUNT));
}
