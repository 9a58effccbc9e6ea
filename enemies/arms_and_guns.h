// The common arm and gun parts of both sheet sets, and the steps the weapon
// parts share: the arm swing, side mirroring and firing a shot from a part.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half1_flyer_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_twin_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_heavy_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// The first call of a weapon part: the standard set-up with frame 0; true
// when it was that call.
bool start_weapon_part(ActorPart& p);
// Attached (copying the actor's facing) and active; a turning actor hides the
// part and ends its burst.
bool attached_and_facing(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The part's angle turned toward a target by at most step; an angle kept
// within the arc from..to about the actor's angle base.
int16_t turn_part_angle(int target, int current, int step);
int16_t clamp_part_angle(int angle, int from, int to, int base);
// A sideways offset on the side the part faces.
double side_by_facing(const ActorPart& p, double side);
// The second set's punch: out, a harmful touch at full reach, a hold, then
// back; true on the frame the reach is full.
bool run_held_punch(ActorPart& p);

// The arm swings with the actor's walk; the two variants half a cycle apart.
void swing_arm_with_walk(const Actor& a, ActorPart& p);
// Keeps the gun's own angle on the side its part faces.
void mirror_angle_to_facing(ActorPart& p);
// Whether the player is on the side the actor faces.
bool player_in_front(const Actor& a);
// Recoil, then a bullet from the point along and across the part's angle,
// only on screen; false (recoil 0 again) when the bullet is refused.
bool fire_part_shot(ActorPart& p, int kind, double speed, double along, double across, double recoil);
// The direction from the part to a point.
int16_t part_aim(const ActorPart& p, double x, double y);

// A gun that turns toward the player within an arc on the side it faces and
// fires one shot each time its trigger (fire timer 1) is pulled.
struct ArcGun {
    int16_t aim_left_from, aim_left_to;    // the arc it aims in facing left
    int16_t aim_right_from, aim_right_to;  // and facing right
    bool keeps_own_arc;                    // its own angle is first kept within the arcs below
    int16_t own_left_from, own_left_to;
    int16_t own_right_from, own_right_to;
    int turn;           // per frame, at most
    double muzzle;      // the shot's start along the barrel
    double side;        // and across it, on the side it faces
    double shot_speed;  // before the difficulty's scaling
    double recoil;
};
// One frame of an arc gun part: frame 0 facing left, 1 facing right.
void update_arc_gun(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const ArcGun& gun);
