// The frame step every launched unit of both sheet sets shares: a first frame
// that sets the record up and sounds the launch, the family's own flight, then
// the map test (a contact explodes the unit) and the free below the map; and
// the smoke and thrust trails the missiles leave.
#pragma once

#include <cstdint>

#include "enemies/enemy_steps.h"
#include "records/actor_pools.h"

// What a launched type sets on its first frame.
struct LaunchedUnitStart {
    int32_t hit_points;  // also the score
    enemy_steps::HitCircle circles[3];
    int circle_count;
    int16_t contact_damage;  // 0: touching only pushes
    int32_t active_x, active_y, draw_x, draw_y;
    double launch_speed;
    int sound;
    int32_t start_frame;
    double foot_height;
};

// The first frame: age 0, the boxes, hit points and circles, the contact
// damage, the launch speed along launch_angle and the launch sound.
void start_launched_unit(int slot, const LaunchedUnitStart& start, int16_t launch_angle);
// After the family has moved the unit from (old_x, old_y): any map contact on
// the way sets it dying; with below_map_frees, reaching the map's bottom frees it.
void end_launched_unit_step(int slot, double old_x, double old_y, bool below_map_frees);
// A dying unit bursts and is freed at once.
void explode_launched_unit(int slot);
// Trails: smoke `distance` px behind the unit along its angle (a rand draw
// for its rotation), and thrust at the unit turned along its velocity.
void spawn_smoke_trail(const Actor& unit, double distance, int16_t search_start);
void spawn_thrust_trail(const Actor& unit, double speed);
