// The ids every layer shares: record states, pool kinds, difficulties,
// weapons, the mech's and the actors' facings and the armour and shield
// maxima. Sound ids live with the sound module; scene and menu ids with the
// run state.
#pragma once

#include <cstdint>

// Record states, shared by every pool; values above STATE_DYING are further
// dying steps that each kind defines for itself.
enum { STATE_FREE = 0, STATE_NEW = 1, STATE_ACTIVE = 2, STATE_DYING = 3 };

// Pool kinds, as the driver and the spawners number them.
enum { POOL_MAP_ENEMY = 0, POOL_SPAWNED_UNIT = 1, POOL_LAUNCHED_UNIT = 2, POOL_SCENERY = 3 };

enum { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2, DIFFICULTY_INSANE = 3 };
constexpr int DIFFICULTY_COUNT = 4;

// Main weapons, as the menu, the replay's weapon byte and the shots number them.
enum { WEAPON_RIFLE = 0, WEAPON_RIOT_GUN = 1, WEAPON_GRENADE_GUN = 2 };
constexpr int MAIN_WEAPON_COUNT = 3;

// Special weapons.
enum { SPECIAL_CLUSTER_BOMB = 0, SPECIAL_MISSILE_POD = 1, SPECIAL_BEAM_CANNON = 2 };
constexpr int SPECIAL_WEAPON_COUNT = 3;

// Which way the mech faces (PlayerState::facing).
constexpr int16_t MECH_FACING_LEFT = 0;
constexpr int16_t MECH_FACING_RIGHT = 3;

// Which way an actor or a part faces (Actor::facing, ActorPart::facing).
enum { ACTOR_FACING_LEFT = 0, ACTOR_FACING_TURNING = 1, ACTOR_FACING_RIGHT = 2 };

constexpr int16_t FULL_ARMOUR = 100;
constexpr int16_t SHIELD_FULL_STRENGTH = 300;
