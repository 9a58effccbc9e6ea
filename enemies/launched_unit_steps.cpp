// The launched units' shared frame step and trails.
#include "enemies/launched_unit_steps.h"

#include "enemies/enemy_toolkit.h"
#include "platform/runtime.h"
#include "records/map_layers.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"

using namespace enemy_steps;

namespace {

// A launched unit's life passes through calls that share its record in launched_unit_pool: the
// start fills it in and makes it active, the end step marks it dying on map contact or free below
// the map, and the explosion bursts it and frees it. The caller moves the unit between the first
// two. The trail helpers only read the unit they are given and spawn an effect from it.
constexpr int16_t SMOKE_EFFECT = 26, THRUST_EFFECT = 25;

Actor& unit(int slot) { return launched_unit_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }

}  // namespace

void start_launched_unit(int slot, const LaunchedUnitStart& s, int16_t launch_angle) {
    Actor& a = unit(slot);
    a.age = 0;
    a.airborne_frames = -1;
    set_hit_points(a, s.hit_points);
    set_hit_circles(launched_unit_pool, slot16(slot), s.circles, s.circle_count);
    if (s.contact_damage > 0) {
        a.contact_hurts = 1;
        a.contact_damage = s.contact_damage;
    } else {
        a.contact_damage = 0;
    }
    set_boxes(a, s.active_x, s.active_y, s.draw_x, s.draw_y);
    a.foot_height = s.foot_height;
    a.frame = s.start_frame;
    a.pattern = 0;
    a.speed = s.launch_speed;
    // The speed has to be set before this, since the velocity is split from it along the launch
    // angle.
    a.vx = a.speed * cos_table[wrap_angle(launch_angle)];
    a.vy = a.speed * sin_table[wrap_angle(launch_angle)];
    request_sound(s.sound);
    a.state = STATE_ACTIVE;
}

void end_launched_unit_step(int slot, double old_x, double old_y, bool below_map_frees) {
    Actor& a = unit(slot);
    if (probe_map_step(a.x, a.y, old_x, old_y, 0) != PROBE_NONE) a.state = STATE_DYING;
    // This comes after the contact test and overrides it: a unit that touched the map but is also
    // past the bottom row is freed without a burst.
    if (below_map_frees && a.y >= static_cast<double>(map_rows) * MAP_CELL_SIZE) a.state = STATE_FREE;
}

void explode_launched_unit(int slot) {
    Actor& a = unit(slot);
    explode_tiny(a.x, a.y);
    a.state = STATE_FREE;
}

void spawn_smoke_trail(const Actor& a, double distance, int16_t search_start) {
    const double x = offset_x_by_angle(a.x, -distance, 0.0, a.angle);
    const double y = offset_y_by_angle(a.y, -distance, 0.0, a.angle);
    const int16_t rotation = static_cast<int16_t>(rt::rand() % ANGLE_STEPS);
    spawn_effect(SMOKE_EFFECT, x, y, rotation, 0, 0.0, search_start);
}

void spawn_thrust_trail(const Actor& a, double speed) {
    // The angle from the origin to (vx, vy) is the direction of the velocity, whatever a.angle
    // holds.
    const int16_t rotation = static_cast<int16_t>(angle_to_point(0.0, 0.0, a.vx, a.vy));
    spawn_effect(THRUST_EFFECT, a.x, a.y, rotation, 0, speed, EFFECT_LOWER_LAYER);
}
