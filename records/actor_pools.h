// The actor record shared by the four enemy pools, the part record carried
// inside it, the record states and the pools themselves.
#pragma once

#include <cstdint>

#include "records/ids.h"

constexpr int MAP_ENEMY_COUNT = 84;
constexpr int SPAWNED_UNIT_COUNT = 32;
constexpr int LAUNCHED_UNIT_COUNT = 32;
constexpr int SCENERY_COUNT = 128;
constexpr int ACTOR_HIT_CIRCLES = 6;
constexpr int BACK_PART_COUNT = 15;
constexpr int FRONT_PART_COUNT = 38;
constexpr int NO_SLOT = -1;

// How shots, contact, push-back and melee treat an actor's body (Actor::hit_mode).
enum {
    BODY_HIT_NONE = 0,           // the actor and its parts are ignored, no contact
    BODY_HIT_TOUCH_ONLY = 1,     // ignored by shots; touches the mech
    BODY_HIT_SHOTS_ONLY = 2,     // parts tested, body hit; no contact, not pushed back
    BODY_HIT_DEFAULT = 3,        // parts tested, body hit; touches and is pushed back
    BODY_HIT_ARMOURED = 4,       // the body stops shots unharmed; touches
    BODY_HIT_DEFAULT_TOO = 5,    // as BODY_HIT_DEFAULT
    BODY_HIT_ARMOURED_AFAR = 6,  // the body stops shots unharmed; no contact, no melee
    BODY_HIT_PARTS_ONLY = 7,     // only the parts are hit, and only they are in melee reach
};
// Modes from here up are tested by shots (the body and its parts).
constexpr int16_t BODY_HIT_SHOTS_FROM = BODY_HIT_SHOTS_ONLY;

// How shots, contact and melee treat a part (ActorPart::hit_mode); modes above
// 7 stop shots unharmed and touch nothing.
enum {
    PART_HIT_NONE = 0,
    PART_HIT_HURTS_ONCE = 1,     // not hit; hurts on contact, then takes hit_mode_after
    PART_HIT_ARMOUR_PUSHES = 2,  // stops shots unharmed; pushes the mech
    PART_HIT_TO_ACTOR = 3,       // the actor takes the damage; pushes; melee reach
    PART_HIT_ARMOUR = 4,         // stops shots unharmed
    PART_HIT_TAKES_DAMAGE = 5,   // the part takes the damage; melee reach
    PART_HIT_TAKES_DAMAGE_PUSHES = 6,
    PART_HIT_ARMOUR_HURTS_ONCE = 7,  // stops shots; hurts on contact, then takes hit_mode_after
};
// Modes from here up are tested by shots.
constexpr int16_t PART_HIT_SHOTS_FROM = PART_HIT_ARMOUR_PUSHES;

struct ActorPart {
    int32_t state;
    int32_t age;
    int32_t type;
    int32_t facing;
    int32_t score_value;
    int16_t angle;
    int16_t base_angle;
    double recoil;
    double x, y;
    double offset_x, offset_y;
    int32_t draw_margin_x, draw_margin_y;
    int32_t hit_points;
    int32_t max_hit_points;
    int32_t frame;
    int16_t anim_counter;
    int16_t pose;
    int16_t hit_radius[ACTOR_HIT_CIRCLES];
    int16_t hit_dx[ACTOR_HIT_CIRCLES];
    int16_t hit_dy[ACTOR_HIT_CIRCLES];
    int16_t fire_timer;
    double pivot_x, start_cos, pivot_y, start_sin;
    int16_t hit_mode;
    int16_t hit_mode_after;
    int16_t facing_sign;
    int16_t contact_damage;
    int16_t hit_flash;
    int16_t draw_offset_y;
    int16_t beam_stop;
    int16_t beam_steps;
    int16_t beam_steps_last;
    uint8_t glow_drawn;
    uint8_t firing;
    uint8_t variant;
    int16_t parent_part;
    int16_t segment;
    int16_t blend;
    int16_t brightness;
};

// The stage set pieces name the part's handler work fields work_a, work_b and
// work[0..3]; they are these accessors over anim_counter, pose and pivot_x,
// start_cos, pivot_y, start_sin of the same record (0 after init_part).
inline int16_t& work_a(ActorPart& p) { return p.anim_counter; }
inline int16_t& work_b(ActorPart& p) { return p.pose; }
inline int16_t work_a(const ActorPart& p) { return p.anim_counter; }
inline int16_t work_b(const ActorPart& p) { return p.pose; }
inline double& part_work(ActorPart& p, int i) {
    double* const words[4] = {&p.pivot_x, &p.start_cos, &p.pivot_y, &p.start_sin};
    return *words[i & 3];
}

struct Actor {
    int32_t state;
    int32_t age;
    int32_t type;
    int32_t facing;
    int32_t player_side_frames;
    int32_t score_value;
    int16_t angle;
    int16_t second_angle;
    int16_t ground_slope;
    double knockback_speed;
    double contact_knockback;
    double contact_push;
    uint8_t push_no_up;
    uint8_t push_left_only;
    uint8_t push_right_only;
    int16_t knockback_angle;
    double x, y;
    int32_t hit_points;
    int32_t max_hit_points;
    int32_t frame;
    double vx, vy;
    double speed;
    double ground_speed;
    int16_t airborne_frames;
    int16_t landing_timer;
    int16_t dash_state;
    int16_t heading;
    int16_t turn_back_frames;
    int16_t hit_radius[ACTOR_HIT_CIRCLES];
    int16_t hit_dx[ACTOR_HIT_CIRCLES];
    int16_t hit_dy[ACTOR_HIT_CIRCLES];
    int16_t pattern;
    int32_t substate;
    int32_t subtimer;
    double target_x, target_y;
    int16_t hit_mode;
    int16_t facing_sign;
    int32_t active_margin_x, active_margin_y;
    int32_t draw_margin_x, draw_margin_y;
    uint8_t activated;
    uint8_t contact_hurts;
    int16_t contact_damage;
    int16_t hit_flash;
    double foot_height;
    int16_t back_part_count;
    int16_t front_part_count;
    ActorPart back_parts[BACK_PART_COUNT];
    ActorPart front_parts[FRONT_PART_COUNT];
    int16_t draw_offset_y;
    int16_t bob_amplitude;
    int16_t bob_phase;
    int16_t crouch_offset;
    int16_t bob_offset;
    double drift_vx, drift_vy;
    int16_t owner_slot;
    int16_t blend;
    int16_t brightness;
};

extern Actor map_enemy_pool[MAP_ENEMY_COUNT];
extern Actor spawned_unit_pool[SPAWNED_UNIT_COUNT];

// The spawned units' counters by type, which the actor driver keeps and the
// spawners and wave generators read: live units counted by the previous
// frame's pass (a wave spawn adds 1 at once), the largest number the last wave
// spawn allowed, frames until the next wave spawn may happen, frames locked
// after the maximum was reached.
constexpr int SPAWNED_UNIT_TYPE_COUNT = 14;
extern int16_t spawned_unit_live[SPAWNED_UNIT_TYPE_COUNT];
extern int16_t spawned_unit_max[SPAWNED_UNIT_TYPE_COUNT];
extern int16_t spawned_unit_cooldown[SPAWNED_UNIT_TYPE_COUNT];
extern int16_t spawned_unit_lockout[SPAWNED_UNIT_TYPE_COUNT];

// Which edge a map cell comes in from, as the driver hands it to the spawners:
// the stage start, then the ring just outside the view; only the wave
// generators read it.
enum { EDGE_STAGE_START = 0, EDGE_LEFT = 1, EDGE_RIGHT = 2, EDGE_TOP = 3, EDGE_BOTTOM = 4 };
extern Actor launched_unit_pool[LAUNCHED_UNIT_COUNT];
extern Actor scenery_pool[SCENERY_COUNT];

// The first free slot from after_slot + 1 up (a start below 0 becomes 0, one at
// or past the end the last slot); -1 when none is free.
int16_t find_free_actor_slot(Actor* pool, int16_t slot_count, int16_t after_slot);

// Resets a record to the new-record defaults; position, hit points, frame,
// speeds, heading, hit circles, sub-state, targets and parts are kept.
void init_actor(Actor* pool, int16_t slot, int16_t type);
void init_actor_at(Actor* pool, int16_t slot, int16_t type, double x, double y);
// At the centre of the cell's top edge.
void init_actor_at_cell(Actor* pool, int16_t slot, int16_t type, int16_t column, int16_t row);

// Into the first free slot; nothing when the pool is full.
void spawn_map_enemy_at_cell(int16_t type, int16_t column, int16_t row);
void spawn_scenery_at_cell(int16_t type, int16_t column, int16_t row);

// Resets one part of a list; the caller sets the list's part count.
void init_part(ActorPart* parts, int16_t index, int16_t type, double offset_x, double offset_y, int16_t angle,
               int16_t frame);
// Empties the four pools: map enemies, spawned, launched units and scenery.
void clear_actor_pools();

// How much of each slot anything has written since its pool was last emptied:
// past that the slot is still zero, so the replay checks' state hash need not
// read it (most of the four pools, some three megabytes, is never written).
// A slot is written by init_actor and by the actor driver's pass over it; a
// part list up to the highest part init_part has set up or the highest count
// the driver has run it with (the hash reads up to the present count too).
struct ActorSlotWritten {
    uint8_t record;       // something has written the slot
    uint8_t back_parts;   // one past the highest back part set up, or the highest count run
    uint8_t front_parts;  // the same for the front parts
};
// The record of each slot of a pool (nullptr for an array that is not a pool).
const ActorSlotWritten* actor_slots_written(const Actor* pool);
// For a writer other than init_actor: the driver writes every slot it visits,
// and the parts of each list up to its count.
void note_actor_written(const Actor* pool, int slot);
