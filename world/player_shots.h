// Everything the player's side fires: main-weapon shots, melee, special
// weapons and allied units, in one pool.
#pragma once

#include <cstdint>

constexpr int PLAYER_SHOT_COUNT = 90;
constexpr int PLAYER_SHOT_CIRCLES = 3;

struct PlayerShot {
    int32_t state;
    int32_t damage;
    int32_t level;
    int32_t image_level;
    int32_t age;
    int32_t kind;
    int16_t blast_spawned;
    int16_t angle;
    int16_t hit_radius[PLAYER_SHOT_CIRCLES];
    int16_t hit_x[PLAYER_SHOT_CIRCLES];
    int16_t hit_y[PLAYER_SHOT_CIRCLES];
    double x, y;
    double vx, vy;
    double speed;
    double beam_origin_x, beam_origin_y;
    int16_t beam_step;
    int16_t launch_pattern;
    int16_t launch_angle;
    int16_t frame;
    int16_t additive;
    int16_t alpha;
    double scale;
    double spawn_x, spawn_y;
    int16_t spawn_angle;
    int16_t muzzle_frame;
    uint8_t piercing;
    uint8_t trail;
    uint8_t hit_spark;
    uint8_t impact_started;
    int16_t homing_state;
    double target_x, target_y;
    double target_distance_sq;
    int16_t hit_delay;
    uint8_t stops_on_hit;
    uint8_t slim;
    int16_t map_test_delay;
};

// Shot kinds: the index into both handler tables and the image table.
enum {
    SHOT_RIFLE = 0,
    SHOT_PELLET = 1,
    SHOT_NONE = 2,
    SHOT_MISSILE = 3,
    SHOT_GRENADE_BLAST = 4,
    SHOT_GRENADE = 5,
    SHOT_MELEE = 6,
    SHOT_BEAM_TIP = 7,
    SHOT_BEAM_SEGMENT = 8,
    SHOT_CLUSTER_BOMB = 9,
    SHOT_BOMBLET = 10,
    SHOT_BOMBLET_BLAST = 11,
    SHOT_ALLY = 12,
    SHOT_KIND_COUNT = 13,
};

// The pool's slot plan.
constexpr int PLAYER_SHOT_SLOTS = PLAYER_SHOT_COUNT;
constexpr int MAIN_SHOT_FIRST = 0;
constexpr int MAIN_SHOT_LAST = 27;
constexpr int MELEE_SHOT_SLOT = 28;
constexpr int SPECIAL_SHOT_FIRST = 39;
constexpr int SPECIAL_SHOT_LAST = 69;    // the bomb, the beam tip, or the last missile
constexpr int SPECIAL_SPREAD_LAST = 68;  // bomblets and beam segments
constexpr int ALLY_SHOT_FIRST = 70;
constexpr int ALLY_SHOT_LAST = 89;

// A shot that sees no actor for this many frames; 100 is an armed contact fuse.
constexpr int16_t SHOT_FUSE_ARMED = 100;
constexpr double NO_TARGET_DISTANCE_SQ = 20000.0;

extern PlayerShot player_shot_pool[PLAYER_SHOT_COUNT];

// Empties every shot slot.
void clear_player_shot_pool();

// A kind's spawn operation returns the magazine reload delay of the shot's level.
using ShotSpawnHandler = int (*)(int slot);
using ShotUpdateHandler = void (*)(int slot);
extern const ShotSpawnHandler player_shot_spawn_handlers[SHOT_KIND_COUNT];
extern const ShotUpdateHandler player_shot_handlers[SHOT_KIND_COUNT];

// Fills the slot (the caller makes sure it is free) with a new shot; the kind's
// first update sets its speed, size and damage. Returns the spawn operation's result.
int spawn_player_shot(int slot, int kind, int angle, int level, double x, double y);
// True when the slot holds no shot.
bool is_player_shot_free(int slot);
// Ages and updates every shot in slot order; counts the reload down and
// measures the beam.
void update_player_shots();
// Places the melee strike's hitbox on the strike's frame (called every frame
// of a strike).
void spawn_melee_hitbox();
// An allied unit's shot, flying as a rifle shot of the level; dropped when
// every ally slot is busy.
void fire_ally_shot(double x, double y, int16_t angle, int16_t level);
// The muzzle flash advances on every even age.
void tick_shot_half_age(int slot);
// One frame of the impact animation: frames 8 to 11, ticks frames each.
void update_shot_impact(int slot, int ticks);

// The kinds' own operations.
int default_shot_spawn(int slot);
int rifle_shot_spawn(int slot);
int pellet_shot_spawn(int slot);
int grenade_shot_spawn(int slot);
void rifle_shot_update(int slot);
void pellet_shot_update(int slot);
void grenade_blast_shot_update(int slot);
void grenade_shot_update(int slot);
void melee_shot_update(int slot);
void ally_shot_update(int slot);
