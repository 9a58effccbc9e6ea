// The pool of everything the player's side fires, its two handler tables and
// the kinds of the main weapons, the melee strike and the allied units.
#include "world/player_shots.h"

#include <cstring>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/sub_weapons.h"

namespace {

// A slot moves from new to active, and then to free for reuse, with straight flyers that hit the
// map passing through dying first. spawn_player_shot resets a slot and hands back its kind's
// reload delay, while speed, size and damage wait for the kind's first update. Each call of
// update_player_shots is one tick of every timer here: it ages an occupied slot, then runs the
// handler for its kind. A grenade leaves its damage to a blast spawned as a second shot, and the
// melee hitbox follows circles held in the player record.
constexpr int LEVELS = 5;
constexpr int TOP_LEVEL = LEVELS - 1;

// Reload delays by level, started by the magazine's last shot.
constexpr int RIFLE_RELOAD[LEVELS] = {32, 28, 24, 20, 16};
constexpr int PELLET_RELOAD[LEVELS] = {32, 29, 26, 23, 20};
constexpr int GRENADE_RELOAD[LEVELS] = {28, 24, 20, 16, 12};

// Shots in flight.
constexpr int16_t FLIGHT_FRAME = 4;
constexpr int16_t PROBE_HALF_WIDTH = 5;
constexpr int OFF_VIEW_MARGIN = 40;
constexpr int16_t FLASH_LAST_FRAME = 3;
constexpr int IMPACT_TICKS = 3;

// Rifle shots (and allied shots) by level.
constexpr int16_t RIFLE_RADIUS[LEVELS] = {7, 7, 7, 8, 8};
constexpr double RIFLE_SPEED[LEVELS] = {11, 13, 15, 17, 19};
constexpr int RIFLE_DAMAGE[LEVELS] = {9, 10, 11, 12, 13};

// Riot-gun pellets by level: speed base + rand() % span.
constexpr int16_t PELLET_RADIUS[LEVELS] = {4, 4, 4, 5, 5};
constexpr int PELLET_SPEED_BASE[LEVELS] = {10, 11, 12, 13, 14};
constexpr int PELLET_SPEED_SPAN[LEVELS] = {4, 4, 5, 5, 6};
constexpr int PELLET_DAMAGE[LEVELS] = {5, 6, 7, 8, 9};

// Grenades by level; the blast goes 13 slots above the grenade.
constexpr int16_t GRENADE_RADIUS[LEVELS] = {5, 5, 6, 6, 7};
constexpr double GRENADE_SPEED[LEVELS] = {11, 13, 15, 17, 19};
constexpr int16_t EFFECT_GRENADE_BURST = 3;
constexpr int GRENADE_BLAST_SLOT_OFFSET = 13;
constexpr int16_t BLAST_START_AGE = 4;
constexpr double BLAST_START_SCALE = 0.2;
constexpr int16_t NO_MUZZLE_FLASH = 100;

// Grenade blasts by level: damage at frames 0-1, 2 and 3, growth and size.
constexpr int BLAST_DAMAGE[LEVELS] = {6, 7, 8, 9, 10};
constexpr int BLAST_DAMAGE_MIDDLE[LEVELS] = {3, 4, 5, 5, 6};
constexpr int BLAST_DAMAGE_LATE[LEVELS] = {1, 2, 2, 3, 3};
constexpr double BLAST_GROWTH[LEVELS] = {0.08, 0.095, 0.11, 0.125, 0.14};
constexpr double BLAST_MAX_SCALE[LEVELS] = {0.8, 0.95, 1.1, 1.25, 1.4};
constexpr int BLAST_FRAME_TICKS = 4;
constexpr double BLAST_RADIUS_PER_SCALE = 50.0;
constexpr int16_t LAST_BLAST_FRAME = 3;

// The melee hitbox.
constexpr int16_t STRIKE_HITBOX_ACTION = 8;
constexpr double MELEE_SCALE[LEVELS] = {0.6, 0.7, 0.8, 0.9, 1.0};
constexpr int MELEE_BASE_DAMAGE = 9;
constexpr int MELEE_FRAME_TICKS = 4;
constexpr int BLOCK_CIRCLES = 3;

// Allied units sound like the common gunners.
constexpr int SOUND_ALLY_SHOT = SOUND_ENEMY_SHOT_1;

// The impact animation.
constexpr int16_t EFFECT_HIT_SPARK = 31;
constexpr int16_t FIRST_IMPACT_FRAME = 8;
constexpr int16_t LAST_IMPACT_FRAME = 11;

// Keeps a level inside the five-entry tables. The weapon code passes power / 25, so a power of 125
// gives level 5, which reads row 4.
int level_row(int level) {
    if (level < 0) return 0;
    return level > TOP_LEVEL ? TOP_LEVEL : level;
}

int16_t trunc16(double value) { return static_cast<int16_t>(rt::truncate_to_int(value)); }

// The wrapped angle is only the table index; s.angle keeps its value. This runs once, on a shot's
// first update, so a later change to speed or angle does not bend the flight unless it is called
// again.
void set_velocity_along_angle(PlayerShot& s) {
    const int a = wrap_angle(s.angle);
    s.vx = s.speed * cos_table[a];
    s.vy = s.speed * sin_table[a];
}

// The flight of rifle shots, pellets and grenades: the map stops them, the
// view's edge (once the flash is over) removes them.
void fly_straight(PlayerShot& s) {
    // The step is tested before it is taken, so a blocked shot stays at its last open position and
    // its impact plays there.
    if (probe_map_step(s.x + s.vx, s.y + s.vy, s.x, s.y, PROBE_HALF_WIDTH) != PROBE_NONE) s.state = STATE_DYING;
    // This comes after the map test, so a shot that is both blocked and out of view is freed with
    // no impact. muzzle_frame passes 3 at age 8, which keeps a shot fired from outside the view
    // alive until then.
    if (is_off_screen(s.x, s.y, OFF_VIEW_MARGIN, 1) && s.muzzle_frame > FLASH_LAST_FRAME) s.state = STATE_FREE;
    if (s.state == STATE_ACTIVE) {
        s.x += s.vx;
        s.y += s.vy;
    }
    s.frame = FLIGHT_FRAME;
    s.hit_x[0] = trunc16(s.x);
    s.hit_y[0] = trunc16(s.y);
}

// The state step shared by the straight-flying kinds after their first update.
void fly_or_impact(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    if (s.state == STATE_ACTIVE) {
        fly_straight(s);
    } else if (s.state == STATE_DYING) {
        update_shot_impact(slot, IMPACT_TICKS);
    }
}

// Runs on each dying update of the grenade, and blast_spawned lets only the first one through. The
// fields set after the spawn replace its defaults. The blast's slot number is higher than the
// grenade's, so the ascending pool loop updates it in the same pass, at age 5.
void burst_grenade(int slot) {
    PlayerShot& g = player_shot_pool[slot];
    if (g.blast_spawned != 0) return;
    g.blast_spawned = 1;
    spawn_effect(EFFECT_GRENADE_BURST, g.x, g.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    const int blast_slot = slot + GRENADE_BLAST_SLOT_OFFSET;
    spawn_player_shot(blast_slot, SHOT_GRENADE_BLAST, 0, g.level, g.x, g.y);
    PlayerShot& b = player_shot_pool[blast_slot];
    b.state = STATE_NEW;
    b.additive = 1;
    b.age = BLAST_START_AGE;
    b.frame = 0;
    b.scale = BLAST_START_SCALE;
    b.muzzle_frame = NO_MUZZLE_FLASH;
}

void empty_shot_update(int) {}

}  // namespace

PlayerShot player_shot_pool[PLAYER_SHOT_COUNT];

// Indexed by shot kind, in the order of the SHOT_ values, as is the update table below. Only
// rifle, pellet and grenade return a reload delay; the other kinds return 0.
const ShotSpawnHandler player_shot_spawn_handlers[SHOT_KIND_COUNT] = {
    rifle_shot_spawn,   pellet_shot_spawn,  default_shot_spawn, default_shot_spawn, default_shot_spawn,
    grenade_shot_spawn, default_shot_spawn, default_shot_spawn, default_shot_spawn, default_shot_spawn,
    default_shot_spawn, default_shot_spawn, default_shot_spawn,
};

const ShotUpdateHandler player_shot_handlers[SHOT_KIND_COUNT] = {
    rifle_shot_update,         pellet_shot_update,       empty_shot_update,   missile_shot_update,
    grenade_blast_shot_update, grenade_shot_update,      melee_shot_update,   beam_tip_shot_update,
    beam_segment_shot_update,  cluster_bomb_shot_update, bomblet_shot_update, bomblet_blast_shot_update,
    ally_shot_update,
};

// Zeroing the bytes empties the pool only while STATE_FREE is 0 and PlayerShot stays plain data.
void clear_player_shot_pool() { std::memset(player_shot_pool, 0, sizeof player_shot_pool); }

// The slot is overwritten without a check, and kind must be a valid index into the tables. speed,
// vx and vy are not reset, so a kind that reads them has to set them in its first update.
int spawn_player_shot(int slot, int kind, int angle, int level, double x, double y) {
    PlayerShot& s = player_shot_pool[slot];
    s.state = STATE_NEW;
    s.kind = kind;
    s.level = level;
    s.image_level = level;
    s.age = 0;
    s.blast_spawned = 0;
    s.angle = static_cast<int16_t>(angle);
    s.x = x;
    s.y = y;
    s.spawn_x = x;
    s.spawn_y = y;
    s.spawn_angle = static_cast<int16_t>(angle);
    s.muzzle_frame = 0;
    s.frame = FLIGHT_FRAME;
    s.additive = 0;
    s.alpha = 255;
    s.scale = 1.0;
    s.homing_state = 0;
    s.target_x = 0.0;
    s.target_y = 0.0;
    s.target_distance_sq = NO_TARGET_DISTANCE_SQ;
    s.hit_delay = 0;
    s.beam_origin_x = 0.0;
    s.beam_origin_y = 0.0;
    s.beam_step = 0;
    s.launch_pattern = 0;
    s.launch_angle = 0;
    s.piercing = 0;
    s.trail = 0;
    s.hit_spark = 0;
    s.impact_started = 0;
    s.slim = 0;
    s.map_test_delay = 0;
    s.damage = 0;
    for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
        s.hit_radius[k] = 0;
        s.hit_x[k] = 0;
        s.hit_y[k] = 0;
    }
    s.stops_on_hit = 1;
    // The delay matters only for the magazine's last shot: fire_main_weapon puts the reload back
    // to 0 while burst_count is below the magazine size.
    return player_shot_spawn_handlers[kind](slot);
}

bool is_player_shot_free(int slot) { return player_shot_pool[slot].state == STATE_FREE; }

void update_player_shots() {
    if (player.reload > 0) {
        player.reload -= 1;
        // The magazine counts as full again only when the reload runs out, so the next burst
        // starts from 0.
        if (player.reload == 0) player.burst_count = 0;
    }
    // Zeroed before the handlers run and copied after them, so beam_steps_last holds the total of
    // a finished pass.
    player.beam_steps = 0;
    for (int slot = 0; slot < PLAYER_SHOT_COUNT; ++slot) {
        PlayerShot& s = player_shot_pool[slot];
        if (s.state <= STATE_FREE) continue;
        // Ageing comes before the handler, so a shot spawned with age 0 sees age 1 on its first
        // update.
        s.age += 1;
        player_shot_handlers[s.kind](slot);
    }
    player.beam_steps_last = player.beam_steps;
}

int default_shot_spawn(int) { return 0; }
int rifle_shot_spawn(int slot) { return RIFLE_RELOAD[level_row(player_shot_pool[slot].level)]; }
int pellet_shot_spawn(int slot) { return PELLET_RELOAD[level_row(player_shot_pool[slot].level)]; }
int grenade_shot_spawn(int slot) { return GRENADE_RELOAD[level_row(player_shot_pool[slot].level)]; }

void tick_shot_half_age(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    if (s.age % 2 == 0) s.muzzle_frame += 1;
}

// The first call restarts the age at 1 so the animation timing does not depend on how long the
// shot flew. With ticks 3, frame 8 shows at ages 1 and 2, frame 9 from age 3, 10 from 6 and 11
// from 9, and age 12 frees the slot.
void update_shot_impact(int slot, int ticks) {
    PlayerShot& s = player_shot_pool[slot];
    if (s.impact_started == 0) {
        s.impact_started = 1;
        s.age = 1;
    }
    // The flag is cleared once used, so a hit gives one spark and not one per frame.
    if (s.hit_spark != 0) {
        spawn_effect(EFFECT_HIT_SPARK, s.x, s.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        s.hit_spark = 0;
    }
    if (s.frame < FIRST_IMPACT_FRAME) s.frame = FIRST_IMPACT_FRAME;
    if (s.age % ticks == 0) s.frame += 1;
    if (s.frame > LAST_IMPACT_FRAME) s.state = STATE_FREE;
}

void rifle_shot_update(int slot) {
    tick_shot_half_age(slot);
    PlayerShot& s = player_shot_pool[slot];
    if (s.state == STATE_NEW) {
        const int l = level_row(s.level);
        s.state = STATE_ACTIVE;
        s.hit_radius[0] = RIFLE_RADIUS[l];
        s.speed = RIFLE_SPEED[l];
        s.damage = RIFLE_DAMAGE[l];
        set_velocity_along_angle(s);
    }
    fly_or_impact(slot);
}

void pellet_shot_update(int slot) {
    tick_shot_half_age(slot);
    PlayerShot& s = player_shot_pool[slot];
    if (s.state == STATE_NEW) {
        const int l = level_row(s.level);
        s.state = STATE_ACTIVE;
        s.hit_radius[0] = PELLET_RADIUS[l];
        // The roll gives each pellet of a volley its own speed: at level 0, 10 + 0..3 gives 10 to
        // 13.
        const int spread = rt::rand() % PELLET_SPEED_SPAN[l];
        s.speed = PELLET_SPEED_BASE[l] + spread;
        s.damage = PELLET_DAMAGE[l];
        set_velocity_along_angle(s);
    }
    fly_or_impact(slot);
}

void grenade_shot_update(int slot) {
    tick_shot_half_age(slot);
    PlayerShot& s = player_shot_pool[slot];
    if (s.state == STATE_NEW) {
        const int l = level_row(s.level);
        s.state = STATE_ACTIVE;
        s.hit_radius[0] = GRENADE_RADIUS[l];
        s.speed = GRENADE_SPEED[l];
        // The grenade itself does no damage; the blast it spawns carries all of it.
        s.damage = 0;
        set_velocity_along_angle(s);
    }
    if (s.state == STATE_ACTIVE) {
        fly_straight(s);
    } else if (s.state == STATE_DYING) {
        update_shot_impact(slot, IMPACT_TICKS);
        burst_grenade(slot);
    }
}

// The blast starts at age 4 and frame 0, so its frame steps at ages 8, 12 and 16, and age 20 frees
// it. Damage falls as it spreads: at level 0 it is 6, then 3 from frame 2 and 1 from frame 3.
void grenade_blast_shot_update(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    const int l = level_row(s.level);
    s.muzzle_frame = NO_MUZZLE_FLASH;
    if (s.state == STATE_NEW) {
        s.stops_on_hit = 0;
        s.state = STATE_ACTIVE;
        s.speed = 0.0;
        s.damage = BLAST_DAMAGE[l];
        s.image_level = 0;
        s.additive = 1;
    }
    // Set on every update, so a state other than free put on the blast in between does not last;
    // only the frame count ends it.
    s.state = STATE_ACTIVE;
    if (s.age % BLAST_FRAME_TICKS == 0) {
        s.frame += 1;
        if (s.frame == 2) s.damage = BLAST_DAMAGE_MIDDLE[l];
        if (s.frame == 3) s.damage = BLAST_DAMAGE_LATE[l];
    }
    // The limit is tested before growing, so the last step may pass it: at level 0 the scale goes
    // from about 0.76 to 0.84, over the 0.8 limit.
    if (s.scale < BLAST_MAX_SCALE[l]) s.scale += BLAST_GROWTH[l];
    // The hit circle is taken from the scale on each update, so it grows together with the
    // picture.
    s.hit_radius[0] = trunc16(s.scale * BLAST_RADIUS_PER_SCALE);
    s.hit_x[0] = trunc16(s.x);
    s.hit_y[0] = trunc16(s.y);
    if (s.frame > LAST_BLAST_FRAME) s.state = STATE_FREE;
}

void spawn_melee_hitbox() {
    // The free test keeps a strike that stays on this action for several frames from restarting a
    // hitbox that is still live.
    if (player.action != STRIKE_HITBOX_ACTION || !is_player_shot_free(MELEE_SHOT_SLOT)) return;
    spawn_player_shot(MELEE_SHOT_SLOT, SHOT_MELEE, player.melee_angle, player.melee_level, player.x, player.y);
}

// Lives 16 updates, as the frame steps at ages 4, 8, 12 and 16 and the slot is freed past frame 3.
// The radii are copied once, but the position and circles are copied on each update so the hitbox
// moves with the mech.
void melee_shot_update(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    s.muzzle_frame = NO_MUZZLE_FLASH;
    if (s.state == STATE_NEW) {
        const int l = level_row(s.level);
        s.stops_on_hit = 0;
        s.state = STATE_ACTIVE;
        s.speed = 0.0;
        s.scale = MELEE_SCALE[l];
        // Level 2 gives 2 + 9 = 11 damage.
        s.damage = s.level + MELEE_BASE_DAMAGE;
        s.image_level = 0;
        s.additive = 1;
        s.frame = 0;
        request_sound(SOUND_PILE);
        for (int k = 0; k < BLOCK_CIRCLES; ++k) s.hit_radius[k] = player.block_radius[k];
    }
    s.state = STATE_ACTIVE;
    if (s.age % MELEE_FRAME_TICKS == 0) s.frame += 1;
    s.x = player.melee_x;
    s.y = player.melee_y;
    if (s.frame > LAST_BLAST_FRAME) s.state = STATE_FREE;
    for (int k = 0; k < BLOCK_CIRCLES; ++k) {
        s.hit_x[k] = player.block_x[k];
        s.hit_y[k] = player.block_y[k];
    }
}

// Allied shots share the rifle's flight but have their own kind, whose spawn operation returns 0.
void ally_shot_update(int slot) { rifle_shot_update(slot); }

// Takes the lowest free ally slot and plays the sound only when a shot was spawned. It leaves the
// player's reload and burst count alone.
void fire_ally_shot(double x, double y, int16_t angle, int16_t level) {
    for (int slot = ALLY_SHOT_FIRST; slot <= ALLY_SHOT_LAST; ++slot) {
        if (!is_player_shot_free(slot)) continue;
        spawn_player_shot(slot, SHOT_ALLY, angle, level, x, y);
        request_sound(SOUND_ALLY_SHOT);
        return;
    }
}
