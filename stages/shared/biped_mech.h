// The biped mech mid-boss that stages 2 to 6 share: one body fitted with each
// stage's own arms. A member is a table of what it changes (its start, its
// walk, its death) and a few small hooks for its weapons and its tilt; the
// body itself lives once, in biped_mech.cpp (the walking members of stages 2
// to 4) and blade_mech_body.cpp (the blade mechs of stages 5 and 6).
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

namespace biped_mech {

constexpr int32_t STATE_SINKING = 4;
constexpr int16_t NO_TRIGGER = -1;  // the stage-5 mech waits on the timeline instead
constexpr int32_t NO_BANNER = -1;
constexpr int16_t NO_PARENT = -1;

// Jump heights, single-precision values widened to double.
constexpr double JUMP_HIGH = 8.399999618530273;
constexpr double JUMP_MIDDLE = 5.599999904632568;
constexpr double JUMP_LOW = 4.199999809265137;

// One part of a member's layout, created with init_part in list order.
struct LayoutPart {
    int16_t type;
    double offset_x, offset_y;
    int16_t angle;
    uint8_t variant;
    int16_t parent_part;  // knee and foot segments: the segment above
    int16_t segment;
};

// A part named by its list and index.
struct PartRef {
    uint8_t front;  // 0 the back list, 1 the front list
    int16_t index;
};
inline ActorPart& part_of(Actor& a, PartRef r) { return r.front ? a.front_parts[r.index] : a.back_parts[r.index]; }
int fire_timer_sum(Actor& a, const PartRef* parts, int count);

// What a member changes in the first frame and in the death.
struct Member {
    int16_t trigger;  // boss_triggers index, or NO_TRIGGER
    int16_t circle_count;
    int32_t active_x, active_y, draw_x, draw_y;
    int32_t fight_active_x, fight_active_y;  // the activity box after the trigger
    double foot_height;
    double contact_push;
    uint8_t parked_beyond_map;  // the stage-5 mech waits past the map's right end
    const LayoutPart* back_parts;
    int16_t back_count;
    const LayoutPart* front_parts;
    int16_t front_count;
    // Death.
    uint8_t second_debris;
    uint8_t kills_launched_units;
    int16_t midboss_done_value;
    int32_t banner;
    int16_t smoke_every;
    double smoke_dy;
};

// First frame: hit points, circles, clocks, boxes, ground and parts.
void start_mech(int slot, const Member& m);
// The dying frame and the sinking wreck; false while the mech is not dying.
bool sink_if_dying(int slot, const Member& m);

// A decision frame: the mech stands settled in pose 0 or 3.
inline bool is_decision_frame(const Actor& a) { return a.frame % 3 == 0; }

// The walking members (stages 2 to 4).
struct Twin {
    int16_t back, front;  // the back copy takes the front copy's fire timer
};
struct WalkerRules {
    int16_t band_clock;
    bool (*can_move)(int slot);                            // the move gate; null: none
    uint8_t probes_kind2;                                  // jumps at marker kind 2 as well as kind 0
    double marker_jump_high;                               // at a kind-0 marker
    double hop_when_lower, hop_when_level, hop_at_marker;  // patterns 2 and 4
    bool (*dash_due)(const Actor& a, int pattern);
    int16_t dash_frames;
    int16_t dash_sound;  // -1: none
    int16_t turn_back_frames;
    double turn_back_speed, turn_back_step;
    const PartRef* turn_gate;  // weapons that must all be idle to turn
    int16_t turn_gate_count;
    const PartRef* busy_arms;  // arms that bring the mech to a stop while busy
    int16_t busy_arm_count;
    double air_speed;
    double band_outer, band_far, band_near, band_per_step, band_speed;
    double far_speed, dash_speed, speed_step, dash_speed_step;
    double dash_end_within;
    void (*fire_weapons)(int slot);  // the weapon triggers of a decision frame
    void (*tilt_body)(int slot);     // null: the angle is left alone
    const Twin* twins;
    int16_t twin_count;
    int16_t bob_legs;  // front index of the near walking legs
};
void update_walking_mech(int slot, const Member& m, const WalkerRules& w);

// Stages 2 and 3: the punch ends every dash, the gun arm fires on its beat
// unless the punch cool-down runs, then the member's own weapons, then the
// close-range punch. Front part 3 is the punch, front part 4 the gun arm.
void punch_and_gun_rules(int slot, void (*other_weapons)(Actor& a));
// The dash of stages 2 and 3: at age % 600 = 300 in patterns 0 and 1, at
// age % 320 = 160 in pattern 3.
bool dash_on_clock(const Actor& a, int pattern);

// An arm aimed at the player within an arc (gun arms, cannon arms, turrets).
struct ArmAim {
    double aim_dy;               // aims at the player's y plus this
    int16_t left_from, left_to;  // the left copy's arc
    int16_t left_rest;
    int16_t right_from, right_to;  // the right copy's arc
    int16_t right_rest;
    int16_t turn;
    uint8_t aim_about_body;   // the aim's own clamp turns with the body's angle
    uint8_t only_while_idle;  // holds its aim while its fire timer runs
};
// The frame, the side mirroring, the aim and the turn of one copy; false when
// the copy is hidden (the other facing, or turning: its fire timer cleared).
bool aim_mech_arm(const Actor& a, ActorPart& p, bool right_copy, const ArmAim& aim);
// The arm's swing with the walk, at rate 4 by 2 px, plus the body's crouch.
void swing_mech_arm(const Actor& a, ActorPart& p);
// First call of an arm-like part: active, inert, frame 0, timers 0.
void start_mech_arm(ActorPart& p);

// The gun arm of stages 2 and 3: a burst of bullets on the counts at most 32
// divisible by `every`, each a fan of `spread` shots `spread_step` apart.
struct GunBurst {
    int16_t every;
    double along, across;
    double speed;
    int16_t spread;
    int16_t spread_step;
};
void update_mech_gun_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy,
                         const GunBurst& burst);

// The blade mechs (stages 5 and 6). Back part 0 and front part 4 are the
// blade copies, front part 3 the flyer launcher, back part 1 and front part 5
// the member's arm copies. The working pattern is the pattern, except that
// pattern 2 counts as 3 while the player stands 80 px or more above.
struct BladeRules {
    int16_t clock_jump_pattern;             // jumps at the player on the 320-frame clock
    int16_t clock_dash_pattern;             // dashes on the 160-frame clock
    uint8_t clock_jump_needs_player_above;  // jumps only at a player above it
    int (*cannon_busy)(Actor& a);           // while above 0 the mech holds still; null: never
    // The arm's trigger rule of a decision frame: the blade's fire timer W in,
    // W out.
    int16_t (*fire_arm)(Actor& a, int16_t blade);
    const Twin* twins;  // copied every frame after the blade
    int16_t twin_count;
};
void update_blade_mech(int slot, const Member& m, const BladeRules& r);
constexpr int16_t BLADE_SWING_TRIGGER = 1;

// A bullet tied to the part that fires it, starting at its muzzle (along and
// across the part's angle); the slot, or -1 when the pool was full.
int16_t fire_tied_bullet(int kind, int16_t angle, double speed, Actor* pool, uint16_t slot, ActorPart* parts,
                         uint16_t index, double along, double across, int16_t param);

}  // namespace biped_mech
