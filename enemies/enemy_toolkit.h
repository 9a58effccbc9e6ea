// What every enemy handler builds on: turning toward the player, placing
// parts on their actor or parent part, keeping an angle inside an arc, walking
// and falling against the tile map, backing off from turn-back markers, the
// hover bob and homing flight. Plain functions over the records; none keeps
// state of its own. Facings: 0 left, 1 turning, 2 right.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// Facing and turning; the player is on the left when player x <= the actor's x.
void face_player(Actor* pool, int16_t slot);
bool is_player_behind(Actor* pool, int16_t slot);
void count_player_side_frames(Actor* pool, int16_t slot);
// Poses are the facings; with allow_turning 0 the actor flips at once.
void turn_toward_player_3pose(Actor* pool, int16_t slot, int16_t allow_turning);
// Frames 0 (left) to 3 (right); a settled actor turns once the player has been
// on the other side for more than 16 frames. A negative dust_speed raises no dust.
void turn_toward_player_4pose(Actor* pool, int16_t slot, double dust_speed);
void turn_toward_player_5pose(Actor* pool, int16_t slot);

// Part placement; offset_x runs along the owner's angle, offset_y across it.
void place_part_on_actor(Actor* pool, int16_t slot, ActorPart* parts, int16_t index, int16_t angle_offset);
void ease_part_toward_actor(Actor* pool, int16_t slot, ActorPart* parts, int16_t index, int16_t divisor,
                            int16_t angle_offset);
// Also copies the owner's state into the part; false once the owner is free.
bool attach_part_to_actor(Actor* pool, int16_t slot, ActorPart* parts, int16_t index, int16_t copy_facing);
bool attach_part_to_part(ActorPart* parent_parts, int16_t parent_index, ActorPart* parts, int16_t index);
// The angle when it lies in the arc from base + arc_from to base + arc_to, else
// the nearer end (the arc_to end on a tie).
int16_t clamp_angle_to_arc(int16_t angle, int16_t arc_from, int16_t arc_to, int16_t base);

// Movement.
double speed_for_facing(Actor* pool, int16_t slot, double speed, double current, double decel);
void apply_walker_physics(Actor* pool, int16_t slot, double speed, int16_t turn_step);
// stop_y below 0: the map stops the fall; otherwise the fall ends at stop_y.
void apply_fall_physics(Actor* pool, int16_t slot, int16_t follow_slope, double stop_y);
// -1 or +1 on the frame the actor runs into a marker of the kind, else 0.
int16_t turn_back_at_map_marker(Actor* pool, int16_t slot, int16_t marker_kind, int16_t frames, double back_speed,
                                double step);
bool is_moving_into_map_marker(Actor* pool, int16_t slot, int16_t marker_kind);
int advance_bob(Actor* pool, int16_t slot, int16_t amplitude, int16_t phase_step);
void apply_bob(Actor* pool, int16_t slot, int16_t amplitude, int16_t phase_step, int16_t into_subtimer);
void steer_toward_player(Actor* pool, int16_t slot, int16_t max_turn);
