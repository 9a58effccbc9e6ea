// The special weapons: the cluster bomb that bursts into bomblets, the
// missile pod's homing missiles and the beam cannon's tip and segments.
#include "world/sub_weapons.h"

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/player_arms.h"
#include "world/player_shots.h"

namespace {

// Any value past FLASH_LAST_FRAME counts as the flash being over; beam segments and blasts are set
// here from their first update.
constexpr int16_t NO_MUZZLE_FLASH = 100;
constexpr int16_t FLASH_LAST_FRAME = 3;
constexpr int16_t PROBE_HALF_WIDTH = 5;
constexpr int SPECIAL_OFF_VIEW_MARGIN = 160;
constexpr double SINGLE_0_15 = 0.15000000596046448;  // 0.15 as stored in single precision

// Launching the cluster bomb.
constexpr int BOMB_ANGLE_RIGHT = 896;
constexpr int BOMB_ANGLE_LEFT = 640;
constexpr double BOMB_SHIFT_X = 4.0;
constexpr double BOMB_RAISE_Y = 36.0;

// Launching missiles: forward and down offsets of the three pod tubes.
constexpr int16_t MISSILE_COOLDOWN = 3;
constexpr int TUBES = 3;
constexpr double TUBE_FORWARD[TUBES] = {12, 8, 4};
constexpr double TUBE_DOWN[TUBES] = {4, 2, 0};
constexpr int16_t POD_PIVOT_PHASE_LEFT = 512;
constexpr double POD_SHIFT_X = 5.0;
constexpr double POD_RAISE_Y = 12.0;
// A missile's spawn angle is not a direction but its launch count, plus 500 when facing right.
// start_missile takes it apart again, so the count has to stay under 500 for a left launch to be
// read as left.
constexpr int RIGHT_LAUNCH_ANGLE_SHIFT = 500;

// Launching beam segments.
constexpr int16_t BEAM_COOLDOWN = 2;
constexpr int BEAM_LEVELS = 4;
constexpr int HIDDEN_SEGMENT_EVERY = 6;
constexpr int16_t SEGMENT_FRAME = 4;

// The homing missile.
constexpr int16_t MISSILE_RADIUS = 4;
constexpr double MISSILE_TOP_SPEED = 9.0;
constexpr int MISSILE_DAMAGE = 36;
constexpr int LAUNCH_PATTERNS = 7;
// Doubles as an index in the turn tables and as the mark of a missile that homes. A missile
// launched with this pattern skips the curved start and steers by steer_homing from its first
// frame.
constexpr int16_t HOMING_PATTERN = 3;
constexpr int LAUNCH_RIGHT_FROM = 500;
constexpr int16_t LAUNCH_ANGLE_LEFT = 704;
constexpr int16_t LAUNCH_ANGLE_RIGHT = 832;
constexpr int HOMING_GIVES_UP_AGE = 179;
constexpr double MISSILE_ACCELERATION = 0.5;
constexpr int HOMING_TURN = 16;
constexpr int LAUNCH_TURN = 32;
constexpr double PATTERN_FAST_ABOVE = 4.5;
constexpr double LAUNCH_DECELERATION = 0.3;
// The pattern's turn away from the launch angle, while fast and once slow.
constexpr int PATTERN_TURN_FAST[LAUNCH_PATTERNS] = {320, -128, -320, 0, 64, -192, 168};
// The fast table read backwards, so every turn used in the first half of a launch is used by
// another pattern in the second half.
constexpr int PATTERN_TURN_SLOW[LAUNCH_PATTERNS] = {168, -192, 64, 0, -320, -128, 320};
constexpr int MISSILE_FRAME_TICKS = 3;
constexpr int16_t FIRST_FLIGHT_FRAME = 4;
constexpr int16_t FLIGHT_FRAMES_END = 8;
constexpr double MISSILE_NOSE = 12.0;
constexpr double SLOW_SMOKE_BELOW = 4.0;
constexpr double THRUST_SMOKE_FROM = 7.2;
constexpr int16_t EFFECT_SMOKE_PUFF = 26;
constexpr int16_t EFFECT_THRUST_SMOKE = 20;
constexpr double SMOKE_BEHIND = 17.0;
constexpr int MISSILE_IMPACT_TICKS = 6;

// The beam: the muzzle on the cannon, the speed of its segments, fading.
constexpr double BEAM_MUZZLE_ALONG = 60.0;
constexpr double BEAM_MUZZLE_ACROSS = 7.0;
constexpr double BEAM_MUZZLE_LOWER = 17.0;
constexpr double BEAM_MUZZLE_RAISE = 39.0;
constexpr double BEAM_SPEED = 15.0;
constexpr int16_t SEGMENT_RADIUS = 36;
constexpr int SEGMENT_DAMAGE = 41;
// Stands for a beam without a length limit; smaller caps are compared with a segment's step count.
constexpr int16_t BEAM_CAP_NONE = 9999;
constexpr int16_t FADE_FROM_GAUGE = 629;
constexpr int FLICKER_TICKS = 3;
constexpr int16_t TIP_FIRST_FRAME = 8;

// The cluster bomb and its bomblets.
constexpr double BOMB_SPEED = 9.6;
constexpr int16_t BOMB_RADIUS = 8;
constexpr double BOMB_CIRCLE_STEP = 17.0;
constexpr int16_t FUSE_DETONATES_FROM = 2;
constexpr int16_t EFFECT_BOMB_BURST = 1;
constexpr int BOMBLET_ANGLE_SPAN = 513;
constexpr int BOMBLET_ANGLE_BASE = 512;
constexpr int BOMBLET_SPEED_SPAN = 32;
constexpr double BOMBLET_SPEED_BASE = 0.8;
constexpr int16_t BOMBLET_RADIUS = 5;
constexpr int16_t BOMBLET_MAP_DELAY = 24;

// The bomblet's blast.
constexpr int BOMBLET_BLAST_DAMAGE = 4;
constexpr double BOMBLET_BLAST_START_SCALE = 0.5;
constexpr double BOMBLET_BLAST_GROWTH = 0.1;
constexpr double BOMBLET_BLAST_MAX_SCALE = 1.0;
constexpr double BOMBLET_BLAST_RADIUS_PER_SCALE = 32.0;
constexpr int BOMBLET_BLAST_FRAME_TICKS = 3;
constexpr int16_t LAST_BLAST_FRAME = 3;

int16_t trunc16(double value) { return static_cast<int16_t>(rt::truncate_to_int(value)); }

bool facing_right() { return player.facing != MECH_FACING_LEFT; }

int first_free_shot(int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        if (is_player_shot_free(slot)) return slot;
    }
    return -1;
}

// The angle is wrapped before it indexes the tables, so callers may pass sums outside one turn. It
// does not change the shot's own angle.
void set_velocity(PlayerShot& s, double speed, int angle) {
    const int a = wrap_angle(angle);
    s.vx = speed * cos_table[a];
    s.vy = speed * sin_table[a];
}

// Fires only on the trigger's first call and only into the last special slot, so a second bomb
// waits until the first has burst or left.
void fire_cluster_bomb(bool first) {
    if (!first || !is_player_shot_free(SPECIAL_SHOT_LAST)) return;
    const int angle = facing_right() ? BOMB_ANGLE_RIGHT : BOMB_ANGLE_LEFT;
    const double shift = facing_right() ? -BOMB_SHIFT_X : BOMB_SHIFT_X;
    spawn_player_shot(SPECIAL_SHOT_LAST, SHOT_CLUSTER_BOMB, angle, 0, player.x + player.body_dx[0] + shift,
                      player.y + player.body_dy[0] - BOMB_RAISE_Y);
    request_sound(SOUND_SPECIAL_SHOT);
}

void fire_missile(bool) {
    // Set before the slot search, so a full pool still costs the three frames. The count below
    // rises only on a real launch, which keeps tubes and patterns in sequence.
    player.special_cooldown = MISSILE_COOLDOWN;
    const int slot = first_free_shot(SPECIAL_SHOT_FIRST, SPECIAL_SHOT_LAST);
    if (slot < 0) return;
    const int c = player.missile_count;
    const double s = facing_right() ? 1.0 : -1.0;
    // Successive missiles leave tubes 0, 1, 2 and then 0 again. Forward offsets are mirrored by s
    // for the facing; downward ones are not.
    const int tube = c % TUBES;
    const int16_t phase = player.facing == MECH_FACING_LEFT ? POD_PIVOT_PHASE_LEFT : 0;
    const double x = get_arm_pivot_x(phase) - POD_SHIFT_X * s + TUBE_FORWARD[tube] * s;
    const double y = get_arm_pivot_y(phase) - POD_RAISE_Y + TUBE_DOWN[tube];
    const int angle = c + (facing_right() ? RIGHT_LAUNCH_ANGLE_SHIFT : 0);
    spawn_player_shot(slot, SHOT_MISSILE, angle, 0, x, y);
    player.missile_count += 1;
    request_sound(SOUND_SPECIAL_SHOT);
}

// The first call only sounds and places the tip, without a cool-down, so segments can follow on
// the next call. Later calls send one segment each and wait two frames.
void fire_beam(bool first) {
    if (first) {
        request_sound(SOUND_SPECIAL_SHOT);
        if (is_player_shot_free(SPECIAL_SHOT_LAST)) {
            spawn_player_shot(SPECIAL_SHOT_LAST, SHOT_BEAM_TIP, player.beam_angle, 0, player.x, player.y);
        }
        return;
    }
    player.special_cooldown = BEAM_COOLDOWN;
    const int slot = first_free_shot(SPECIAL_SHOT_FIRST, SPECIAL_SPREAD_LAST);
    if (slot < 0) return;
    const int c = player.missile_count;
    player.missile_count += 1;
    // The level runs 3, 2, 1, 0 over four launches and then repeats; the update uses it to put
    // neighbouring segments at different animation frames.
    spawn_player_shot(slot, SHOT_BEAM_SEGMENT, player.beam_angle, BEAM_LEVELS - 1 - c % BEAM_LEVELS, player.x,
                      player.y);
    // Depends on the pool slot, not on the launch count. Frame -1 is kept by the update, and such
    // a segment still moves and hits like the others.
    player_shot_pool[slot].frame = slot % HIDDEN_SEGMENT_EVERY == 0 ? -1 : SEGMENT_FRAME;
}

using SpecialFire = void (*)(bool first);
const SpecialFire SPECIAL_FIRES[SPECIAL_WEAPON_COUNT] = {fire_cluster_bomb, fire_missile, fire_beam};

// Tests the step about to be made, from the present position along vx and vy, so the velocity has
// to be set before the call.
bool probe_hits_map(const PlayerShot& s) {
    return probe_map_step(s.x + s.vx, s.y + s.vy, s.x, s.y, PROBE_HALF_WIDTH) != PROBE_NONE;
}

// --- the homing missile ---

void start_missile(PlayerShot& s) {
    // Read before s.angle is overwritten. A first launch to the right passes 500: 500 % 7 = 3,
    // which homes at once. The second passes 501, pattern 4, and curves first. A first launch to
    // the left passes 0, pattern 0.
    const int argument = s.angle;
    s.state = STATE_ACTIVE;
    s.homing_state = 1;
    s.hit_radius[0] = MISSILE_RADIUS;
    s.hit_radius[1] = MISSILE_RADIUS;
    s.speed = MISSILE_TOP_SPEED;
    s.damage = MISSILE_DAMAGE;
    set_velocity(s, s.speed, argument);
    s.beam_step = 0;
    s.launch_pattern = static_cast<int16_t>(argument % LAUNCH_PATTERNS);
    s.launch_angle = argument >= LAUNCH_RIGHT_FROM ? LAUNCH_ANGLE_RIGHT : LAUNCH_ANGLE_LEFT;
    s.angle = s.launch_angle;
    s.spawn_angle = s.launch_angle;
    s.slim = 1;
}

// Below full speed the missile gains 0.5 a frame and swings back to its launch angle; only at full
// speed does it turn to a target, and only with homing_state at 2. After a curved start this takes
// about 18 frames. Past age 179 it keeps its heading, so it cannot circle a target for ever.
void steer_homing(PlayerShot& s) {
    if (s.age > HOMING_GIVES_UP_AGE) {
        if (s.speed < MISSILE_TOP_SPEED) s.speed += MISSILE_ACCELERATION;
        s.homing_state = 1;
        return;
    }
    if (s.speed < MISSILE_TOP_SPEED) {
        s.speed += MISSILE_ACCELERATION;
        s.angle = static_cast<int16_t>(turn_toward_angle(s.launch_angle, s.angle, HOMING_TURN));
    } else if (s.homing_state == 2) {
        const int to_target = angle_to_point(s.x, s.y, s.target_x, s.target_y);
        s.angle = static_cast<int16_t>(turn_toward_angle(to_target, s.angle, HOMING_TURN));
    }
}

void steer_launch_pattern(PlayerShot& s) {
    const int p = s.launch_pattern;
    // A pattern number outside the table (never launched) flies straight into homing.
    if (p < 0 || p >= LAUNCH_PATTERNS) {
        s.launch_pattern = HOMING_PATTERN;
        return;
    }
    // Speed serves as the clock of the curve: from 9.0, losing 0.3 a frame, about fifteen frames
    // use the fast turn and about fifteen the slow one.
    const int k = s.speed > PATTERN_FAST_ABOVE ? PATTERN_TURN_FAST[p] : PATTERN_TURN_SLOW[p];
    // The turn is mirrored for the two sides. Pattern 0 to the left aims at 704 - 320 = 384 while
    // fast and at 704 - 168 = 536 once slow.
    const int target = wrap_angle(s.launch_angle == LAUNCH_ANGLE_LEFT ? s.launch_angle - k : s.launch_angle + k);
    s.angle = static_cast<int16_t>(turn_toward_angle(target, s.angle, LAUNCH_TURN));
    // The test keeps the speed from going below 0; when too little is left, the missile switches
    // to homing and speeds up again.
    if (s.speed > LAUNCH_DECELERATION) {
        s.speed -= LAUNCH_DECELERATION;
    } else {
        s.launch_pattern = HOMING_PATTERN;
    }
}

void move_missile(PlayerShot& s) {
    // Steering changes only angle and speed, so the velocity is rebuilt from them before the move.
    set_velocity(s, s.speed, s.angle);
    s.x += s.vx;
    s.y += s.vy;
    if (s.age % MISSILE_FRAME_TICKS == 0) {
        s.frame += 1;
        // Frames 0 to 3 play once after launch, then 4 to 7 repeat.
        if (s.frame == FLIGHT_FRAMES_END) s.frame = FIRST_FLIGHT_FRAME;
    }
    // Two circles cover the missile's length, one 12 ahead at the nose and one at its centre. Both
    // are placed after the move, so hits are tested where it now stands.
    s.hit_x[0] = trunc16(offset_x_by_angle(s.x, MISSILE_NOSE, 0.0, s.angle));
    s.hit_y[0] = trunc16(offset_y_by_angle(s.y, MISSILE_NOSE, 0.0, s.angle));
    s.hit_x[1] = trunc16(s.x);
    s.hit_y[1] = trunc16(s.y);
}

void trail_smoke(const PlayerShot& s) {
    const int every = s.speed < SLOW_SMOKE_BELOW ? 4 : 2;
    if (s.age % every != 0) return;
    const double x = offset_x_by_angle(s.x, -SMOKE_BEHIND, 0.0, s.angle);
    const double y = offset_y_by_angle(s.y, -SMOKE_BEHIND, 0.0, s.angle);
    if (s.speed < THRUST_SMOKE_FROM || stage_row(stage_number).missiles_puff_smoke) {
        const int r = rt::rand() % ANGLE_STEPS;
        spawn_effect(EFFECT_SMOKE_PUFF, x, y, static_cast<int16_t>(r), 0, 0.0, EFFECT_ANYWHERE);
    } else {
        // Thrust smoke needs a speed of at least 7.2, so it comes every second frame, and the
        // remainder by 4 turns every other puff half a turn round.
        const int rotation = s.age % 4 == 0 ? s.angle : s.angle + ANGLE_HALF_TURN;
        spawn_effect(EFFECT_THRUST_SMOKE, x, y, static_cast<int16_t>(rotation), 0, 0.0, EFFECT_ANYWHERE);
    }
}

// --- the beam ---

struct Point {
    double x, y;
};

// Worked out from the mech's pose on each call. Tip and segments both start from it, so the whole
// beam follows the mech's crouch, landing dip and gait.
Point beam_muzzle(int angle) {
    const double s = facing_right() ? 1.0 : -1.0;
    const double base_x = player.x + get_beam_cannon_offset_x();
    const double base_y =
        player.y + player.crouch * 3 / 2 + player_landing_dip + BEAM_MUZZLE_LOWER + player.gait_bob - BEAM_MUZZLE_RAISE;
    return {offset_x_by_angle(base_x, BEAM_MUZZLE_ALONG, BEAM_MUZZLE_ACROSS * s, angle),
            offset_y_by_angle(base_y, BEAM_MUZZLE_ALONG, BEAM_MUZZLE_ACROSS * s, angle)};
}

bool beam_powered() { return player.hit_points > 0 && player.special_gauge > 0; }

// Opacity falls in step with the gauge: 620 gives 248 and 100 gives 40. Callers use it only from
// 629 down, which keeps the result below 255.
int16_t faded_alpha() { return static_cast<int16_t>(player.special_gauge / 10 * 4); }

// --- the cluster bomb and bomblets ---

// Beside or below the view, once the flash is over and below the view's top.
bool gone_below_or_beside(const PlayerShot& s) {
    // A shot above the view is kept, because it will fall back into it. The flash test spares one
    // that has only just been launched near the edge.
    return is_off_screen(s.x, s.y, SPECIAL_OFF_VIEW_MARGIN, 0) && s.muzzle_frame > FLASH_LAST_FRAME &&
           s.y + scroll_y > 0;
}

// Moves first and adds gravity afterwards, so the first step uses the launch velocity unchanged.
// The angle is then taken from the new velocity, which points the picture and the bomb's hit
// circles along the arc.
void fall_along(PlayerShot& s) {
    s.x += s.vx;
    s.y += s.vy;
    s.vy += SINGLE_0_15;
    s.angle = static_cast<int16_t>(angle_to_point(0, 0, s.vx, s.vy));
}

void burst_cluster_bomb(int slot) {
    // A copy, since the slot is freed before the loop and spawning may write over the pool. Slots
    // still in use are skipped, so a busy pool gives fewer bomblets.
    const PlayerShot bomb = player_shot_pool[slot];
    spawn_effect(EFFECT_BOMB_BURST, bomb.x, bomb.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    player_shot_pool[slot].state = STATE_FREE;
    for (int i = SPECIAL_SHOT_FIRST; i <= SPECIAL_SPREAD_LAST; ++i) {
        if (!is_player_shot_free(i)) continue;
        const int r = rt::rand() % BOMBLET_ANGLE_SPAN;
        spawn_player_shot(i, SHOT_BOMBLET, wrap_angle(r + BOMBLET_ANGLE_BASE), 0, bomb.x, bomb.y);
    }
}

}  // namespace

// The cool-down holds back a first call as well as later ones. The weapon number is checked before
// it indexes the table, whose order must match those numbers.
void fire_special_weapon(bool first) {
    if (player.special_cooldown > 0) return;
    if (player.special_weapon < 0 || player.special_weapon >= SPECIAL_WEAPON_COUNT) return;
    SPECIAL_FIRES[player.special_weapon](first);
}

void missile_shot_update(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    s.muzzle_frame += 1;
    if (s.state == STATE_NEW) start_missile(s);
    if (s.state == STATE_ACTIVE) {
        // Reset each frame and measured only while a target is held, so a missile without one does
        // not keep an old distance.
        s.target_distance_sq = NO_TARGET_DISTANCE_SQ;
        if (s.homing_state == 2) {
            const double dx = s.target_x - s.x;
            const double dy = s.target_y - s.y;
            s.target_distance_sq = dx * dx + dy * dy;
        }
        if (probe_hits_map(s)) s.state = STATE_DYING;
        // Comes after the wall test and overrides it, so a missile that has left the view is freed
        // without an impact.
        if (is_off_screen(s.x, s.y, SPECIAL_OFF_VIEW_MARGIN, 1) && s.muzzle_frame > FLASH_LAST_FRAME) {
            s.state = STATE_FREE;
        }
        // A missile that meets a wall still makes this frame's move.
        if (s.launch_pattern == HOMING_PATTERN) {
            steer_homing(s);
        } else {
            steer_launch_pattern(s);
        }
        move_missile(s);
        trail_smoke(s);
    } else if (s.state == STATE_DYING) {
        update_shot_impact(slot, MISSILE_IMPACT_TICKS);
    }
    // The next hit pass searches for a target afresh.
    s.homing_state = 1;
}

void beam_tip_shot_update(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    const Point m = beam_muzzle(s.angle);
    s.beam_origin_x = m.x;
    s.beam_origin_y = m.y;
    if (s.state == STATE_NEW) {
        s.speed = BEAM_SPEED;
        set_velocity(s, BEAM_SPEED, s.angle);
        s.trail = 1;
    }
    s.state = STATE_DYING;  // the tip never hits
    // The tip stands beam_steps_last steps of 15 from the muzzle, so 10 steps put it 150 away. The
    // segments raise a different count, beam_steps, in their own updates.
    s.x = m.x + player.beam_steps_last * s.vx;
    s.y = m.y + player.beam_steps_last * s.vy;
    s.spawn_x = m.x;
    s.spawn_y = m.y;
    s.spawn_angle = s.angle;
    // Cycles 0 to 3, three play frames each, which gives picture frames 8 to 11.
    s.muzzle_frame = static_cast<int16_t>((play_frame / FLICKER_TICKS) % 4);
    s.frame = static_cast<int16_t>(s.muzzle_frame + TIP_FIRST_FRAME);
    s.additive = 1;
    if (!beam_powered()) {
        s.state = STATE_FREE;
        return;
    }
    if (player.special_gauge <= FADE_FROM_GAUGE) s.alpha = faded_alpha();
}

void beam_segment_shot_update(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    s.image_level = 0;
    s.muzzle_frame = NO_MUZZLE_FLASH;
    const Point m = beam_muzzle(s.angle);
    s.beam_origin_x = m.x;
    s.beam_origin_y = m.y;
    // A segment ends with the beam's power or at the cap: with a cap of 20, one whose step has
    // reached 20 is freed. A cap of 9999 lifts the limit.
    if (!beam_powered() || !(player.beam_cap > BEAM_CAP_NONE - 1 || s.beam_step < player.beam_cap)) {
        s.state = STATE_FREE;
        return;
    }
    if (s.state == STATE_NEW) {
        s.state = STATE_ACTIVE;
        s.hit_radius[0] = SEGMENT_RADIUS;
        s.speed = BEAM_SPEED;
        s.damage = SEGMENT_DAMAGE;
        s.beam_step = 0;
        s.additive = 1;
        s.piercing = 1;
        s.slim = 1;
        set_velocity(s, BEAM_SPEED, s.angle);
    }
    if (s.state == STATE_ACTIVE) {
        if (is_off_screen(s.x, s.y, SPECIAL_OFF_VIEW_MARGIN, 1)) s.state = STATE_FREE;
        s.beam_step += 1;
        // Cycles through frames 4 to 7, shifted by the segment's level; the test leaves hidden
        // segments at -1.
        if (s.frame >= 0) s.frame = static_cast<int16_t>((play_frame / FLICKER_TICKS + s.level) % 4 + SEGMENT_FRAME);
        if (s.state == STATE_ACTIVE) {
            // Placed from the present muzzle by step count instead of being moved on from its last
            // position, so the beam stays in one line while the mech moves. Step 4 is 60 from the
            // muzzle.
            s.x = m.x + s.beam_step * s.vx;
            s.y = m.y + s.beam_step * s.vy;
            s.hit_x[0] = trunc16(s.x);
            s.hit_y[0] = trunc16(s.y);
        }
    } else if (s.state == STATE_DYING) {
        s.state = STATE_FREE;  // stopped by a hit or a wall last frame
    }
    // The front segment is not drawn; the tip stands there.
    if (s.beam_step > player.beam_steps) {
        player.beam_steps = s.beam_step;
        s.alpha = 0;
    }
    if (player.special_gauge <= FADE_FROM_GAUGE) s.alpha = faded_alpha();
}

void cluster_bomb_shot_update(int slot) {
    tick_shot_half_age(slot);
    PlayerShot& s = player_shot_pool[slot];
    if (s.state == STATE_NEW) {
        s.state = STATE_ACTIVE;
        s.speed = BOMB_SPEED;
        s.damage = 0;
        for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) s.hit_radius[k] = BOMB_RADIUS;
        set_velocity(s, BOMB_SPEED, s.angle);
        s.slim = 1;
        s.hit_delay = SHOT_FUSE_ARMED;
    }
    if (s.state == STATE_ACTIVE) {
        // An untouched fuse stays at SHOT_FUSE_ARMED and does not run. Once set lower it counts
        // down, and the bomb goes when the value was 2: from 5 that is the fourth update.
        if (s.hit_delay < SHOT_FUSE_ARMED) {
            const int16_t was = s.hit_delay;
            s.hit_delay -= 1;
            if (was == FUSE_DETONATES_FROM) s.state = STATE_DYING;
        }
        if (probe_hits_map(s)) s.state = STATE_DYING;
        if (s.vy >= 0) s.state = STATE_DYING;  // the top of its arc
        // Tested after every cause of bursting, so a bomb beyond the view is freed without
        // bomblets. One that is to burst does not move again and bursts on its next update.
        if (gone_below_or_beside(s)) s.state = STATE_FREE;
        if (s.state == STATE_ACTIVE) fall_along(s);
        if (s.age % MISSILE_FRAME_TICKS == 0) {
            s.frame += 1;
            if (s.frame == FLIGHT_FRAMES_END) s.frame = FIRST_FLIGHT_FRAME;
        }
        for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
            // The circles lie 17 apart along the flight direction, the first on the bomb's own
            // position.
            s.hit_x[k] = trunc16(offset_x_by_angle(s.x, BOMB_CIRCLE_STEP * k, 0.0, s.angle));
            s.hit_y[k] = trunc16(offset_y_by_angle(s.y, BOMB_CIRCLE_STEP * k, 0.0, s.angle));
        }
    } else if (s.state == STATE_DYING) {
        burst_cluster_bomb(slot);
    }
}

void bomblet_shot_update(int slot) {
    tick_shot_half_age(slot);
    PlayerShot& s = player_shot_pool[slot];
    if (s.state == STATE_NEW) {
        s.state = STATE_ACTIVE;
        // The division is between integers, so r from 0 to 31 gives 0 to 3, and 3 comes only from
        // 30 and 31.
        const int r = rt::rand() % BOMBLET_SPEED_SPAN;
        s.speed = r / 10 + BOMBLET_SPEED_BASE;  // whole tenths dropped: 0.8, 1.8, 2.8 or 3.8
        s.damage = 0;
        s.hit_radius[0] = BOMBLET_RADIUS;
        set_velocity(s, s.speed, s.angle);
        s.map_test_delay = BOMBLET_MAP_DELAY;
    }
    // Counts in the spawning update too, so 24 has become 0 on the 24th update, the first that
    // tests the map. Until then a bomblet can leave the place of the burst without ending on it.
    if (s.map_test_delay > 0) s.map_test_delay -= 1;
    if (s.state == STATE_ACTIVE || (s.state == STATE_DYING && s.map_test_delay > 0)) {
        if (s.map_test_delay == 0 && probe_hits_map(s)) s.state = STATE_DYING;
        if (gone_below_or_beside(s)) s.state = STATE_FREE;
        // Touches in its first frames do not end it.
        if (s.state == STATE_DYING && s.map_test_delay > 0) s.state = STATE_ACTIVE;
        if (s.state == STATE_ACTIVE) fall_along(s);
        s.hit_x[0] = trunc16(s.x);
        s.hit_y[0] = trunc16(s.y);
    } else if (s.state == STATE_DYING) {
        // The blast takes over the bomblet's own slot, so it needs no free one. The flag is set
        // after the spawn because s now refers to the blast, and the frame reset below starts it
        // at frame 0.
        spawn_player_shot(slot, SHOT_BOMBLET_BLAST, 0, 0, s.x, s.y);
        s.additive = 1;
    }
    s.frame = 0;
}

void bomblet_blast_shot_update(int slot) {
    PlayerShot& s = player_shot_pool[slot];
    s.muzzle_frame = NO_MUZZLE_FLASH;
    if (s.state == STATE_NEW) {
        s.stops_on_hit = 0;
        s.state = STATE_ACTIVE;
        s.speed = 0.0;
        s.damage = BOMBLET_BLAST_DAMAGE;
        s.image_level = 0;
        s.additive = 1;
        s.scale = BOMBLET_BLAST_START_SCALE;
        request_sound(SOUND_CLUSTER_BURST);
    }
    // Set again on every update, so a hit that changed the state does not end the blast; only its
    // frame count does.
    s.state = STATE_ACTIVE;
    if (s.age % BOMBLET_BLAST_FRAME_TICKS == 0) {
        s.frame += 1;
        // Damage falls as the blast ages: 4 at first, 3 from frame 2 and 2 from frame 3.
        if (s.frame == 2 || s.frame == 3) s.damage -= 1;
    }
    if (s.scale < BOMBLET_BLAST_MAX_SCALE) s.scale += BOMBLET_BLAST_GROWTH;
    // The hit circle grows with the picture. The first update raises the scale from 0.5 to 0.6,
    // and 0.6 * 32 = 19.2 is cut to 19.
    s.hit_radius[0] = trunc16(s.scale * BOMBLET_BLAST_RADIUS_PER_SCALE);
    s.hit_x[0] = trunc16(s.x);
    s.hit_y[0] = trunc16(s.y);
    if (s.frame > LAST_BLAST_FRAME) s.state = STATE_FREE;
}
