// The common launched units of the second sheet set: the swaying bomb, the
// rocket, the homing and aimed missiles, the two squad flyers and the two
// drones, with the waypoint pickers the flyers and drones steer by.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half2_swaying_bomb_update(int slot);
void half2_rocket_update(int slot);
void half2_homing_missile_update(int slot);
void half2_aimed_missile_update(int slot);
void half2_squad_flyer_update(int slot);
void half2_fast_squad_flyer_update(int slot);
void half2_roaming_drone_update(int slot);
void half2_strike_drone_update(int slot);

// A waypoint near the player for squad number `number` (taken mod 6), on the
// unit's side of the player; each draws one rand value for its spread.
double pick_squad_waypoint_x(double actor_x, double player_x, double player_y, int32_t number);
double pick_squad_waypoint_y(double actor_x, double player_x, double player_y, int32_t number);
double pick_drone_waypoint_x(double actor_x, double player_x, double player_y, int32_t number);
double pick_drone_waypoint_y(double actor_x, double player_x, double player_y, int32_t number);
