// Hits between shots, bullets, actors, items and the mech: what touches, and
// what a touch does to armour, shield, actors, parts and the beam.
#pragma once

#include <cstdint>

struct Actor;
struct ActorPart;

// Results of hit_test_shot_actor.
enum { SHOT_MISSES = 0, SHOT_DAMAGES_ACTOR = 1, SHOT_STOPPED = 2 };
// Results of hit_test_bullet_player.
enum { BULLET_MISSES = 0, BULLET_ON_SHIELD = 1, BULLET_ON_BODY = 2 };
// Results of hit_test_actor_contact.
enum { CONTACT_NO_TOUCH = -1, CONTACT_HARMLESS = 1, CONTACT_HURT = -2 };
// Part lists for push_apart_on_contact.
enum { PART_LIST_BACK = 0, PART_LIST_FRONT = 1 };

constexpr int16_t BEAM_UNCAPPED = 9999;

// The whole pass, once per unpaused play frame after every pool has moved.
void update_hit_detection();

void hit_test_actor_pool(Actor* pool, int count);
void hit_test_item_containers();
void hit_test_enemy_bullets();
void stop_beam_at_walls();

int16_t hit_test_shot_actor(Actor* pool, int shot_slot, int actor_slot);
int16_t hit_test_bullet_player(int bullet_slot);
int16_t hit_test_actor_contact(Actor* pool, int slot, double& x, double& y);
int16_t hit_test_part_contact(ActorPart* parts, int index, double& x, double& y);
bool hit_test_melee_reach(Actor* pool, int slot);
void push_apart_on_contact(Actor* pool, int slot, int16_t contact_mode, int16_t list, int16_t part, double x, double y);

// The damage left over: damage minus the hit points before the hit.
int damage_actor(Actor* pool, int slot, int damage);
int damage_part(ActorPart* parts, int index, int damage);
void check_actor_destroyed(Actor* pool, int slot);
void check_part_destroyed(ActorPart* parts, int index);

// A hit on the mech's body: false, with no effect, while it is hurt or
// invulnerable or for damage below 1. Armour and power fall only in free play.
bool damage_player(int16_t damage);
void damage_shield(int16_t damage);
// A piercing shot's stop cuts the beam at its step.
void cap_beam_at_shot(int shot_slot);

// (r1 + r2)^2 > distance^2, strictly.
bool circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2);
// Circle 1 at its position and at probe points back along its last move of
// length. The angle value is taken as radians as it stands (callers pass
// 1024-step angles); replays depend on exactly these probe points.
bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           double angle);
// The cosines and sines a sweep at that angle steps by (back along the move,
// then forward), worked out once for every test of the same move; the
// overlap with them is the one above, to the bit. They are read only when
// r1 + r2 < length.
struct SweepTurn {
    double back_cos, back_sin, step_cos, step_sin;
};
SweepTurn sweep_turn(double angle);
bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           const SweepTurn& turn);

// Hit-circle centres: an actor's circle with its along-offset mirrored by the
// facing sign, and a part's with its across-offset mirrored.
double offset_x_mirrored(int sign, double x, double along, double across, int angle);
double offset_y_mirrored(int sign, double y, double along, double across, int angle);
double offset_x_side_mirrored(int sign, double x, double along, double across, int angle);
double offset_y_side_mirrored(int sign, double y, double along, double across, int angle);
