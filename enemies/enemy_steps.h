// Small steps the common enemies of both sheet sets share: distances to the
// player, speed easing, the fire beats that scale with difficulty, the
// activity-box test and the first-call reset of a record's common fields.
#pragma once

#include <cmath>
#include <cstdint>

#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "world/collision.h"

namespace enemy_steps {

// The dying step after STATE_DYING that wrecks, sinking bodies and the
// troopers' puff countdown use.
constexpr int32_t STATE_AFTER_DEATH = 4;

struct HitCircle {
    int16_t radius, dx, dy;
};

inline double dx_to_player(const Actor& a) { return std::fabs(player.x - a.x); }
inline double dy_to_player(const Actor& a) { return std::fabs(player.y - a.y); }
inline bool player_on_left(const Actor& a) { return player.x <= a.x; }
inline bool hard_or_insane() { return get_difficulty() >= DIFFICULTY_HARD; }

inline void ease_speed(Actor& a, double step, double target) { a.speed = approach_value(a.speed, step, target); }

// The frames whose age, modulo the scaled period, equals the scaled phase.
inline bool on_beat(const Actor& a, int16_t period, int16_t phase) {
    const int16_t scaled_period = scale_interval_by_difficulty(period);
    if (scaled_period <= 0) return false;
    return a.age % scaled_period == scale_interval_by_difficulty(phase);
}

inline bool activity_box_off_view(const Actor& a) {
    return is_box_off_screen(a.x, a.y, a.active_margin_x, a.active_margin_y);
}

// The end of a stationary map enemy's active frame, in both sheet sets: gone
// in a boss fight, frozen while out of view.
inline void end_stationary_step(Actor& a) {
    if (boss_fight == 1) a.state = STATE_FREE;
    if (activity_box_off_view(a)) a.activated = 0;
}

// A gun that stands in place: its turret (the first front part, or the first
// back part), whether it turns toward the player, its beat and the fire timer
// the beat sets.
struct StationaryGun {
    bool back_turret;
    bool aims;
    int16_t period;
    int16_t timer;
};

// Its active frame: while its activity box is in view it turns toward the
// player when it aims and arms its turret on the frames of its beat at `at`;
// then the stationary end.
inline void stationary_gun_step(Actor* pool, int16_t slot, const StationaryGun& gun, int16_t at) {
    Actor& a = pool[slot];
    if (!activity_box_off_view(a)) {
        if (gun.aims) turn_toward_player_5pose(pool, slot);
        ActorPart& turret = gun.back_turret ? a.back_parts[0] : a.front_parts[0];
        if (on_beat(a, gun.period, at)) turret.fire_timer = gun.timer;
    }
    end_stationary_step(a);
}

// The integer part of |amplitude x cos(angle)|, the gait bob of a walker body.
inline int16_t gait_bob(double amplitude, int angle) {
    return static_cast<int16_t>(std::fabs(amplitude * cos_table[wrap_angle(angle)]));
}

inline void set_hit_points(Actor& a, int32_t hit_points) {
    a.hit_points = hit_points;
    a.max_hit_points = hit_points;
    a.score_value = hit_points;
}

inline void set_hit_circles(Actor* pool, int16_t slot, const HitCircle* circles, int count) {
    clear_actor_hit_circles(pool, static_cast<uint16_t>(slot));
    for (int i = 0; i < count; ++i) {
        set_actor_hit_circle(pool, static_cast<uint16_t>(slot), static_cast<int16_t>(i), circles[i].radius,
                             circles[i].dx, circles[i].dy);
    }
}

// The part's twin: clears the part's circles and sets the first `count` from
// the list; dy_sign -1 mirrors them top to bottom (a part of the other side).
inline void set_part_hit_circles(ActorPart* parts, uint16_t index, const HitCircle* circles, int count,
                                 int dy_sign = 1) {
    clear_part_hit_circles(parts, index);
    for (int i = 0; i < count; ++i) {
        set_part_hit_circle(parts, index, static_cast<int16_t>(i), circles[i].radius, circles[i].dx,
                            static_cast<int16_t>(dy_sign * circles[i].dy));
    }
}

inline void set_boxes(Actor& a, int32_t active_x, int32_t active_y, int32_t draw_x, int32_t draw_y) {
    a.active_margin_x = active_x;
    a.active_margin_y = active_y;
    a.draw_margin_x = draw_x;
    a.draw_margin_y = draw_y;
}

// What a map enemy's first call sets, per type, in both sheet sets.
constexpr int16_t KEEP_HIT_MODE = -1;
struct MapEnemyStart {
    int32_t hit_points;  // also the score
    HitCircle circles[ACTOR_HIT_CIRCLES];
    int circle_count;
    int16_t hit_mode;  // KEEP_HIT_MODE: the new-record default
    int32_t active_x, active_y, draw_x, draw_y;
    double foot_height;  // below 0: kept
    bool snap;           // onto the ground, else moved by the offset
    double place_dx, place_dy;
    bool keep_age;
    double speed;
    int16_t airborne_frames;
};

// The end of a map enemy's first call: circles, hit mode (kept when the row
// says KEEP_HIT_MODE), boxes, foot height (kept when negative), then either
// the ground snap or the row's placement offset, the age (unless kept), the
// speed and the active state.
inline void finish_map_enemy_start(Actor& a, int16_t slot, const MapEnemyStart& s) {
    set_hit_circles(map_enemy_pool, slot, s.circles, s.circle_count);
    if (s.hit_mode != KEEP_HIT_MODE) a.hit_mode = s.hit_mode;
    set_boxes(a, s.active_x, s.active_y, s.draw_x, s.draw_y);
    if (s.foot_height >= 0.0) a.foot_height = s.foot_height;
    if (s.snap) {
        snap_to_ground(a.x, a.y, a.foot_height);
    } else {
        a.x += s.place_dx;
        a.y += s.place_dy;
    }
    if (!s.keep_age) a.age = 0;
    a.speed = s.speed;
    a.state = STATE_ACTIVE;
}

// A map enemy's first call from its row: hit points, frame 0, still, its
// airborne count, heading 0, then the end above.
inline void start_map_enemy_from_row(int16_t slot, const MapEnemyStart& s) {
    Actor& a = map_enemy_pool[slot];
    set_hit_points(a, s.hit_points);
    a.frame = 0;
    a.vx = 0.0;
    a.vy = 0.0;
    a.airborne_frames = s.airborne_frames;
    a.heading = 0;
    finish_map_enemy_start(a, slot, s);
}

// What a spawned unit's first call sets, per type, in both sheet sets.
struct SpawnedUnitStart {
    int32_t hit_points;  // also the score
    HitCircle circles[4];
    int circle_count;
    int32_t active_x, active_y, draw_x, draw_y;
    double foot_height;
    double edge_margin;  // how far beyond the view's edge a ground unit comes in
    double speed;
};

// What every spawned unit's first call takes from its row: hit points, still,
// circles, boxes, foot height and speed.
inline void start_spawned_unit_from_row(int16_t slot, const SpawnedUnitStart& s) {
    Actor& a = spawned_unit_pool[slot];
    set_hit_points(a, s.hit_points);
    a.vx = 0.0;
    a.vy = 0.0;
    set_hit_circles(spawned_unit_pool, slot, s.circles, s.circle_count);
    set_boxes(a, s.active_x, s.active_y, s.draw_x, s.draw_y);
    a.foot_height = s.foot_height;
    a.speed = s.speed;
}

// The work fields a type starts at 0 (pattern, substate, subtimer).
inline void clear_work_fields(Actor& a) {
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
}

// A chain of parts, each after the first hung on the one before.
struct PartSpec {
    int16_t type;
    double offset_x, offset_y;
    int16_t angle;
    int16_t parent_part;
    int16_t segment;
    uint8_t variant;
};

inline void add_parts(ActorPart* parts, int16_t& count, const PartSpec* specs, int spec_count) {
    for (int i = 0; i < spec_count; ++i) {
        const PartSpec& s = specs[i];
        init_part(parts, static_cast<int16_t>(count + i), s.type, s.offset_x, s.offset_y, s.angle, 0);
        parts[count + i].parent_part = s.parent_part;
        parts[count + i].segment = s.segment;
        parts[count + i].variant = s.variant;
    }
    count = static_cast<int16_t>(count + spec_count);
}

}  // namespace enemy_steps
