// What a hit does: damage to actors, parts, the mech's armour and shield,
// the rank and the score a kill brings, and the push apart of the mech and
// what it touched. The pass that finds the hits is world/hit_detection's.
#pragma once

#include <cstdint>

struct Actor;
struct ActorPart;

// Part lists for push_apart_on_contact.
enum { PART_LIST_BACK = 0, PART_LIST_FRONT = 1 };

// The damage left over: damage minus the hit points before the hit.
int damage_actor(Actor* pool, int slot, int damage);
int damage_part(ActorPart* parts, int index, int damage);
void check_actor_destroyed(Actor* pool, int slot);
void check_part_destroyed(ActorPart* parts, int index);

// A hit on the mech's body: false, with no effect, while it is hurt or
// invulnerable or for damage below 1. Armour and power fall only in free play.
bool damage_player(int16_t damage);
void damage_shield(int16_t damage);
// The mech and the actor it touched pushed apart (the part's contact mode).
void push_apart_on_contact(Actor* pool, int slot, int16_t contact_mode, int16_t list, int16_t part, double x, double y);
// A hit on the mech lowers the rank by its armour left (never in a boss fight).
void lower_rank_after_hit();
// A kill's score, times the difficulty's multiplier, in play only.
void score_kill(int32_t score_value);
// Once the stage time has run out, armour is lost every tenth frame.
void drain_armour_after_time_out();
