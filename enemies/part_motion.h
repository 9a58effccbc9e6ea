// Part and joint motion: hit circles, the walking cycle of legs and tracks,
// pendulum hips, the ready-made leg and track behaviours and toppling, which
// the common and stage part handlers build on. Each behaviour is one whole
// frame of its part and takes (pool, slot, parts, index) like a part handler.
// Facings: 0 left, 1 turning, 2 right.
#pragma once

#include <cstdint>

#include "enemies/part_start.h"
#include "records/actor_pools.h"

// Hit circles 0-5; radius 0 means no circle. A circle number outside 0-5 is ignored.
void clear_actor_hit_circles(Actor* pool, uint16_t slot);
void set_actor_hit_circle(Actor* pool, uint16_t slot, int16_t circle, int16_t radius, int16_t dx, int16_t dy);
void clear_part_hit_circles(ActorPart* parts, uint16_t index);
void set_part_hit_circle(ActorPart* parts, uint16_t index, int16_t circle, int16_t radius, int16_t dx, int16_t dy);

// Footfall at the half cycles: snaps the phase to exactly 512 or 0 when it
// has just crossed one (either way round) and reports it; never from 0.
bool snap_gait_half_cycle(int16_t previous, int16_t* phase);

// A part riding on its actor whose phase runs with the actor's ground speed.
// False when the frame ends early (a new part set up, or the actor free).
bool follow_actor_with_gait(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int flags);
// A hip that swings like a pendulum between rest_angle and swing_angle with
// its phase; segments with a parent part follow it instead. False when the
// owner is free (or the part not yet set up).
bool swing_part_with_gait(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t rest_angle,
                          int16_t swing_angle, int16_t copy_facing, int flags);
// The same with the phase driven by the actor's climbing speed (vy).
bool swing_part_with_climb(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t rest_angle,
                           int16_t swing_angle, int16_t copy_facing, int flags);

// Part behaviours.
void update_track_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t frame_count,
                       int16_t hide_frame);
void update_walking_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t stride,
                              int16_t hide_when_airborne);
void update_jumping_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Landing legs: shown while the owner's landing stun runs; size above 12 sounds.
void update_landing_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t size);

// Multi-segment legs. Each returns false when its frame stopped early (the
// owner free, the actor turning, or a segment it does not move).
bool update_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                     int16_t hip_swing, int16_t knee_angle, int16_t shake, int16_t footfall_time);
bool update_paired_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                            int16_t hip_swing, int16_t knee_lift_max, int16_t foot_lift_max, int16_t foot_angle,
                            int16_t shake, int16_t footfall_time);
bool update_climbing_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                              int16_t hip_swing, int16_t knee_lift_max, int16_t foot_lift_max, int16_t foot_angle,
                              int16_t shake, int16_t footfall_time);
bool update_jointed_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                             int16_t hip_swing, int16_t foot_lift_max, int16_t shake, int16_t footfall_time);

// A loose part falling over about its base, called every frame. The pivot is
// taken while the part's age is 1 or less, and also on the first call of a
// part whose age has run on before it topples (start_cos and start_sin both 0
// mean no pivot has been taken yet: they are never both 0 once it has).
void topple_part(ActorPart* parts, uint16_t index, double length, int period, int16_t target_angle);
