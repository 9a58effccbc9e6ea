// Hits between shots, bullets, actors, items and the mech: what touches
// (what a touch does is world/hit_rules.h's; the circle geometry is
// records/circle_geometry.h's).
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

// A piercing shot's stop cuts the beam at its step.
void cap_beam_at_shot(int shot_slot);
