// The common map enemies of the second sheet set: cannons, turrets, walkers, hover pods, platforms, gunships and bombs.
// The ground types wait, frozen by the driver, until their activity box reaches
// the view; the flying ones (platform, gunship, bomb) come in on wave paths.
#include "enemies/map_enemies_second_set.h"

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/walker_wreck.h"
#include "platform/runtime.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

using namespace enemy_steps;

namespace {

// Part types of the second sheet set.
constexpr int16_t PART_LEG = 6, PART_ROCKET_LAUNCHER = 7, PART_FOLLOWER_ARM = 8, PART_TURRET = 9, PART_LONG_LEGS = 10,
                  PART_GUN_POD = 11, PART_MISSILE_BAY = 14, PART_CHAIN_SEGMENT = 15, PART_LAGGING_FOLLOWER = 16,
                  PART_LEG_CHAIN = 43;

constexpr int16_t HIT_SHOTS_ONLY = 2;
constexpr int16_t KEEP = KEEP_HIT_MODE;
constexpr int16_t NO_PARENT = -1;

// Two families behave by stage as part of their definition (kept with them):
constexpr int16_t STAGE_DEEP_START = 4;  // the big walker waits for the mech down the shaft
constexpr int16_t STAGE_FLEET = 5;       // the air battle: platforms hold nearer and slower

// Rows are filled by position as in the first set, and again the number after the inner list must
// equal its count of triples: 1 here, 3 for the big walker and 6 for the gunship.
const MapEnemyStart SMALL_CANNON = {40, {{24, 0, 7}}, 1, HIT_SHOTS_ONLY, 80, 60, 40, 40, 29, true, 0, 0, false, 0.0, 0};
const MapEnemyStart TRIPLE_TURRET = {
    14, {{22, 0, -21}, {12, 0, 14}}, 2, HIT_SHOTS_ONLY, 160, 160, 60, 50, 29, false, 20, 20, false, 0.0, 0};
const MapEnemyStart BIG_WALKER = {
    1800, {{30, -46, -18}, {22, 4, -33}, {22, -48, 37}}, 3, KEEP, 640, 200, 200, 200, 193, true, 0, 0, true, 2.0, 0};
const MapEnemyStart HOVER_POD = {
    4, {{19, 0, -15}, {10, 0, 12}, {14, 0, 26}}, 3, KEEP, 80, 80, 40, 40, -1.0, false, 20, 20, false, 0.0, 0};
const MapEnemyStart MISSILE_WALKER = {
    240, {{24, 4, -21}, {7, 0, 4}, {7, 0, 16}, {7, 0, 28}}, 4, KEEP, 120, 120, 80, 70, 46, true, 0, 0, true, 3.2, 0};
const MapEnemyStart HOVER_PLATFORM = {
    260, {{26, -5, 1}, {11, 19, -14}}, 2, KEEP, 240, 480, 180, 180, 0, false, 0, 0, false, -4.0, -1};
const MapEnemyStart GUNSHIP = {
    160,   {{15, -130, -2}, {24, -88, -1}, {25, -40, -1}, {28, 15, -3}, {30, 72, 0}, {25, 135, -6}},
    6,     KEEP,
    4000,  480,
    200,   80,
    0,     false,
    0,     0,
    false, -5.6,
    -1};
const MapEnemyStart BOMB = {
    56, {{7, -8, 0}, {7, 0, 0}, {7, 8, 0}}, 3, KEEP, 4000, 480, 24, 24, 0, false, 0, 0, false, -3.2, -1};

// The small cannon and the triple turret.
constexpr int16_t TURRET_AIMED = 2;
constexpr int16_t CANNON_FIRE_PERIOD = 240, CANNON_FIRE_AT = 160, CANNON_FIRE_TIMER = 40;
constexpr int32_t CANNON_WRECK_FRAME = 5, TRIPLE_TURRET_WRECK_FRAME = 1;

// The big walker.
constexpr int32_t DEEP_ACTIVE_X = 4000;
constexpr double WAIT_BELOW_Y = 1200.0;
constexpr int WAIT_TRIGGER = 1;
constexpr double FACE_RIGHT_FROM_X = 9600.0, FACE_RIGHT_TO_X = 10400.0;
constexpr double BIG_WALKER_CONTACT_KNOCKBACK = 0.0, BIG_WALKER_CONTACT_PUSH = 4.0;
constexpr int16_t BIG_WALKER_MARKER = 2, BACK_OFF_FRAMES = 64;
constexpr double BIG_WALKER_BACK_SPEED = 3.2, WALKER_EASE = 0.2;
constexpr double BIG_WALKER_WALK = 1.6, BIG_WALKER_RUN = 2.0;
constexpr double BIG_WALKER_FAR = 380.0, BIG_WALKER_STOP_FROM = 300.0, BIG_WALKER_STOP_TO = 340.0;
// Part indices that follow the row order in start_big_walker. Back and front have separate lists,
// so 1 is a tube in the back list and a knee in the front list.
constexpr int16_t BACK_TUBE = 1, BACK_HIP = 2, BACK_KNEE = 3, FRONT_HIP = 0, FRONT_KNEE = 1, FOLLOWER_ARM = 3,
                  FRONT_TUBE = 5;
constexpr double BIG_WALKER_BOB = 24.0;
constexpr int16_t ROCKET_PERIOD = 400, ROCKET_AT_FACING_LEFT = 100, ROCKET_AT_FACING_RIGHT = 300;
// Rockets and arm share the 400 period and swap their phases with the facing. They stay 200 frames
// apart either way.
constexpr int16_t ARM_AT_FACING_LEFT = 300, ARM_AT_FACING_RIGHT = 100;
constexpr int16_t ROCKET_TIMER = 160, ARM_TIMER = 160;
// The arm timer is loaded with 160, but bombs are thrown only while it reads 1 to 129, so nothing
// leaves the arm at the start of its raise.
constexpr int16_t ARM_THROWS_FROM = 1, ARM_THROWS_TO = 129;
constexpr int VOLLEY_EVERY = 36;
constexpr int16_t SWAYING_BOMB = 0;
struct Throw {
    int32_t at;  // the volley count on which this bomb leaves the arm
    double dx, dy;
    int16_t angle_facing_right, angle_facing_left;
};
// Offsets are for facing right and dx is mirrored for the left. Each pair of angles adds up to
// 1536, which mirrors them about 768, straight up: 896 and 640 both lie 128 from it.
constexpr Throw BOMB_THROWS[3] = {{2, 61, -45, 896, 640}, {8, 41, -48, 846, 690}, {14, 31, -51, 796, 740}};
// Has to match the count of the last throw. The reset comes after the loop, so the bomb due on 14
// still leaves.
constexpr int32_t VOLLEY_LAST = 14;
constexpr double BEHIND_BY = 120.0;
constexpr int16_t BIG_WALKER_TURN_STEP = 2;
constexpr double WRECK_FOOT_HEIGHT = 28.0;
constexpr int32_t WRECK_FRAMES_FROM_FACING = 2;

// The hover pod.
constexpr int16_t POD_PERIOD = 120, POD_PHASE_STEP = 60;
constexpr int32_t POD_FRAME_EVERY = 4, POD_LAST_FRAME = 7;
// The two frames where the opening stops and the pod fires: 1 shoots two ways, 5 straight down.
constexpr int32_t POD_TWO_WAY_FRAME = 1, POD_DOWN_FRAME = 5;
// Start values for the shot countdown. Shots leave where the remainder by 4 is 1, so 9 gives three
// volleys, at 9, 5 and 1, and 1 gives a single one.
constexpr int32_t POD_SINGLE_VOLLEY = 1, POD_TRIPLE_VOLLEY = 9;
constexpr int32_t POD_VOLLEY_EVERY = 4;
constexpr int STRAIGHT_BULLET = 0;
constexpr double POD_SHOT_SPEED = 4.8;
constexpr double POD_MUZZLE_DX = 15.0, POD_MUZZLE_DY = 38.0;
constexpr int16_t DOWN_RIGHT = 128, DOWN = 256, DOWN_LEFT = 384;
constexpr double POD_BOB = 4.0;
constexpr int16_t POD_BOB_STEP = 8;
constexpr int16_t PUFF_EFFECT = 1, BLAST_EFFECT = 0;
constexpr int16_t UPPER_LAYER = EFFECT_UPPER_LAYER;

// The missile walker.
constexpr int16_t MISSILE_WALKER_MARKER = 1;
constexpr double MISSILE_WALKER_BACK_SPEED = 1.9, MISSILE_WALKER_WALK = 1.9;
constexpr double MISSILE_WALKER_FAR = 320.0, MISSILE_WALKER_NEAR = 240.0;
constexpr double FIRING_EASE = 0.1, BACK_OFF_BRAKE = 0.5;
constexpr int16_t BACK_POD = 0, FRONT_POD = 1, FRONT_LEGS = 0;
constexpr double MISSILE_WALKER_BOB = 8.0;
constexpr int16_t POD_VOLLEY_PERIOD = 240, POD_VOLLEY_AT = 100, POD_VOLLEY_TIMER = 112;
constexpr int32_t FACING_LEFT_FRAME = 0, FACING_RIGHT_FRAME = 3;
constexpr double DEATH_PUFF_ABOVE = 40.0;
constexpr int32_t MISSILE_WALKER_GONE_AFTER = 8;

// The hover platform.
constexpr double PLATFORM_CONTACT_PUSH = 4.0, WAVE_AMPLITUDE = 8.0;
constexpr double AIM_ABOVE_PLAYER = 240.0;
constexpr int32_t FLEET_ACTIVE_X = 4000;
constexpr double FLEET_GONE_LEFT_OF_VIEW = 200.0;
constexpr int32_t PLATFORM_MARGIN_X = 360, PLATFORM_GONE_BOX_X = 320;
constexpr int16_t WAVE_STEP = 4;
enum { PLATFORM_COMING_IN = 0, PLATFORM_HOLDING = 1, PLATFORM_LEAVING = 2 };
constexpr double FLEET_HOLD_FROM = 510.0, HOLD_FROM = 460.0;
constexpr double HOLD_FAR = 300.0, HOLD_NEAR = 200.0;
constexpr double FLEET_HOLD_SPEED = 0.4, HOLD_SPEED = 1.5, FLEET_HOLD_EASE = 0.16, HOLD_EASE = 0.08;
constexpr int32_t HOLD_FRAMES = 240;
constexpr int32_t BAYS_OPEN_AT = 16;
// Rows 5 to 7 of the platform's back table, the three that hang from row 4.
constexpr int16_t FIRST_BAY_DOOR = 5, BAY_DOORS = 3, BAY_DOOR_TIMER = 64;
constexpr double LEAVE_ACCELERATION = 0.05, LEAVE_TOP_SPEED = -12.0;
constexpr int32_t BURST_BEFORE = 200;
// FOLDING_BARREL is row 5 of the platform's front table, the turret part that hangs from row 4.
constexpr int16_t BURST_PERIOD = 80, BURST_AT = 10, BURST_TIMER = 28, FOLDING_BARREL = 5;

// The wrecks of the flying types.
constexpr int32_t WRECK_FALL_FRAMES = 80;
constexpr int WRECK_PUFF_STEP = 4, WRECK_BLAST_STEP = 64;
constexpr double PLATFORM_BURST_ALONG = 13.0, PLATFORM_BURST_ACROSS = 13.0;
// Each spread is a count for rand's remainder: 81 values from -40 give -40 to 40 along the body,
// and 41 from -20 give -20 to 20 across it.
constexpr int WRECK_ALONG_SPREAD = 81, WRECK_ALONG_FROM = -40, WRECK_ACROSS_SPREAD = 41, WRECK_ACROSS_FROM = -20;
constexpr int GUNSHIP_PUFF_ALONG_FROM = 60;
constexpr double WRECK_GRAVITY = 0.03750000149011612;  // single precision
constexpr double GUNSHIP_ENDS = 100.0;

// The gunship.
constexpr double GUNSHIP_GONE_LEFT_OF_VIEW = 250.0;
constexpr double OVER_PLAYER_WITHIN = 20.0;

// The bomb.
constexpr double BOMB_GONE_BELOW_Y = 4000.0;
// Stages of a bomb, kept in substate. They run in this order and do not go back.
enum { BOMB_CARRIED = 0, BOMB_RELEASED = 1, BOMB_FALLING = 2 };
// Place on the rack: bomb n hangs at 72 + 21n and 26 - 5n from the carrier, so n = 2 gives 114 and
// 16.
constexpr double RACK_DX = 72.0, RACK_STEP_DX = 21.0, RACK_DY = 26.0, RACK_STEP_DY = -5.0;
constexpr double DROP_SPEED = 2.4;
constexpr double BOMB_GRAVITY = 0.07500000298023224;  // single precision
constexpr int BOMB_TURN = 16;

Actor& enemy(int slot) { return map_enemy_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }
// Also true at age 0, so effects timed by it start on the first frame after the age is reset.
bool every(const Actor& a, int n) { return a.age % n == 0; }

// The frames whose age, modulo the long-scaled period, equals the long-scaled phase.
bool on_long_beat(const Actor& a, int16_t period, int16_t phase) {
    // Difficulty scales period and phase alike. A period of 0 or less gives no beat and also
    // avoids a division by zero in the remainder.
    const int16_t scaled_period = scale_interval_by_difficulty_long(period);
    if (scaled_period <= 0) return false;
    return a.age % scaled_period == scale_interval_by_difficulty_long(phase);
}

void start_map_enemy(int slot, const MapEnemyStart& s) { start_map_enemy_from_row(slot16(slot), s); }

// The wreck stays, untouchable, until a boss fight or the next stage start.
void leave_wreck(Actor& a, int32_t wreck_frame) {
    explode_small(a.x, a.y, 1, 1);
    a.frame = wreck_frame;
    // The cannon and triple turret updates do nothing in this state, so the blast happens once and
    // the wreck frame stays.
    a.state = STATE_AFTER_DEATH;
}

// ---- Small cannon and triple turret.

void start_small_cannon(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, SMALL_CANNON);
    clear_work_fields(a);
    const PartSpec front[] = {{PART_TURRET, -5, -3, 512, NO_PARENT, TURRET_AIMED, 0}};
    a.front_part_count = 0;
    add_parts(a.front_parts, a.front_part_count, front, 1);
}

constexpr StationaryGun SMALL_CANNON_GUN = {false, true, CANNON_FIRE_PERIOD, CANNON_FIRE_TIMER};

void small_cannon_active(int slot) {
    stationary_gun_step(map_enemy_pool, slot16(slot), SMALL_CANNON_GUN, CANNON_FIRE_AT);
}

// The three turrets sweep by themselves, each in its own mode.
void start_triple_turret(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, TRIPLE_TURRET);
    clear_work_fields(a);
    // The sixth column is the turret's mode, given as 0, -1 and -2 for these three.
    const PartSpec back[] = {
        {PART_TURRET, -13, 6, 384, NO_PARENT, -1, 0},
        {PART_TURRET, 0, 6, 256, NO_PARENT, 0, 0},
        {PART_TURRET, 13, 6, 128, NO_PARENT, -2, 0},
    };
    a.back_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 3);
}

// ---- Big walker.

void start_big_walker(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, BIG_WALKER);
    clear_work_fields(a);
    // In stage 4 the margin is widened to 4000, because there the walker waits for the player in
    // big_walker_waits.
    if (stage_number == STAGE_DEEP_START) a.active_margin_x = DEEP_ACTIVE_X;
    a.contact_knockback = BIG_WALKER_CONTACT_KNOCKBACK;
    a.contact_push = BIG_WALKER_CONTACT_PUSH;
    face_player(map_enemy_pool, slot16(slot));
    a.frame = a.facing == ACTOR_FACING_LEFT ? 0 : 1;
    // Within this stretch of x the walker starts facing right wherever the player is. The test has
    // to come after face_player, which would otherwise overrule it.
    if (a.x > FACE_RIGHT_FROM_X && a.x < FACE_RIGHT_TO_X) {
        a.facing = ACTOR_FACING_RIGHT;
        a.frame = 1;
    }
    // The fifth column is the parent's row in this same table: the tube in row 1 hangs from row 0,
    // and the leg runs 2, 3, 4. BACK_TUBE, BACK_HIP and BACK_KNEE name these rows.
    const PartSpec back[] = {
        {PART_ROCKET_LAUNCHER, 13, -33, 192, NO_PARENT, 0, 0},
        {PART_ROCKET_LAUNCHER, 54, 0, 512, 0, 1, 0},
        {PART_LEG, -42, 42, 256, NO_PARENT, 0, 0},
        {PART_LEG, 64, 0, 256, 2, 1, 0},
        {PART_LEG, 86, 0, 256, 3, 2, 0},
    };
    // The same leg and launcher again for the near list, with angle 768 instead of 256 for the
    // leg, which puts it half a turn out of step, plus the bomb arm in row 3.
    const PartSpec front[] = {
        {PART_LEG, -42, 42, 768, NO_PARENT, 0, 1},
        {PART_LEG, 64, 0, 768, 0, 1, 1},
        {PART_LEG, 86, 0, 768, 1, 2, 1},
        {PART_FOLLOWER_ARM, -20, -53, 512, NO_PARENT, 0, 1},
        {PART_ROCKET_LAUNCHER, 13, -33, 192, NO_PARENT, 0, 1},
        {PART_ROCKET_LAUNCHER, 54, 0, 512, 4, 1, 1},
    };
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 5);
    add_parts(a.front_parts, a.front_part_count, front, 6);
}

// In stage 4 it stands, unaged, until the mech has come down past the trigger.
bool big_walker_waits(Actor& a) {
    if (stage_number != STAGE_DEEP_START) return false;
    // Both conditions are needed: the trigger has been set and the player is at 1200 or lower
    // down.
    if (boss_triggers[WAIT_TRIGGER] != 0 && player.y >= WAIT_BELOW_Y) return false;
    // Holding the age at 0 makes the rocket and arm beats count from the moment the wait ends.
    a.age = 0;
    return true;
}

// Its walking speed: halved while a rocket tube counts down; with the player
// ahead it keeps its distance band, with the player behind it walks on.
void big_walker_walk(int slot) {
    Actor& a = enemy(slot);
    // Either tube's timer is enough to halve the speeds: a walk of 1.6 becomes 0.8.
    const double g = a.back_parts[BACK_TUBE].fire_timer + a.front_parts[FRONT_TUBE].fire_timer >= 1 ? 2.0 : 1.0;
    double target = BIG_WALKER_WALK / g;
    // Ahead of it the distance decides: beyond 380 it runs at 2.0, from 340 to 380 it keeps the
    // walk of 1.6, between 300 and 340 it stands, and at 300 or less it walks backward.
    if (!is_player_behind(map_enemy_pool, slot16(slot))) {
        const double d = dx_to_player(a);
        if (d > BIG_WALKER_FAR) {
            target = BIG_WALKER_RUN / g;
        } else if (d > BIG_WALKER_STOP_FROM && d < BIG_WALKER_STOP_TO) {
            target = 0.0;
        } else if (d <= BIG_WALKER_STOP_FROM) {
            target = -BIG_WALKER_WALK / g;
        }
    }
    ease_speed(a, WALKER_EASE, target);
}

void big_walker_fire(Actor& a) {
    const bool left = a.facing == ACTOR_FACING_LEFT;
    if (on_beat(a, ROCKET_PERIOD, left ? ROCKET_AT_FACING_LEFT : ROCKET_AT_FACING_RIGHT)) {
        a.back_parts[BACK_TUBE].fire_timer = ROCKET_TIMER;
        a.front_parts[FRONT_TUBE].fire_timer = ROCKET_TIMER;
    }
    if (on_beat(a, ROCKET_PERIOD, left ? ARM_AT_FACING_LEFT : ARM_AT_FACING_RIGHT)) {
        a.front_parts[FOLLOWER_ARM].fire_timer = ARM_TIMER;
    }
    const int16_t arm = a.front_parts[FOLLOWER_ARM].fire_timer;
    // While the arm is in its window a volley starts at each age divisible by 36. A volley ends at
    // count 14, so it is over before the next one begins.
    if (arm >= ARM_THROWS_FROM && arm <= ARM_THROWS_TO && every(a, VOLLEY_EVERY)) a.substate = 1;
}

// Three swaying bombs thrown from the raised arm, 6 frames apart.
void big_walker_throw(Actor& a) {
    if (a.substate <= 0) return;
    // big_walker_fire runs just before and sets 1, so the count is 2 on the same call and the
    // first bomb leaves at once. The others follow at 8 and 14.
    ++a.substate;
    const bool right = a.facing == ACTOR_FACING_RIGHT;
    const double s = right ? 1.0 : -1.0;
    for (const Throw& t : BOMB_THROWS) {
        if (a.substate != t.at) continue;
        spawn_launched_unit(a.x + s * t.dx, a.y + t.dy, SWAYING_BOMB,
                            right ? t.angle_facing_right : t.angle_facing_left);
    }
    if (a.substate == VOLLEY_LAST) a.substate = 0;
}

// Behind means more than 120 past the walker on the side it is not facing, so a mech just passing
// over it does not set it off.
bool player_far_behind(const Actor& a) {
    if (a.facing == ACTOR_FACING_LEFT) return player.x > a.x + BEHIND_BY;
    if (a.facing == ACTOR_FACING_RIGHT) return player.x < a.x - BEHIND_BY;
    return false;
}

void big_walker_active(int slot) {
    Actor& a = enemy(slot);
    // While it waits nothing below runs: no walking, no shots, no physics.
    if (big_walker_waits(a)) return;
    turn_back_at_map_marker(map_enemy_pool, slot16(slot), BIG_WALKER_MARKER, BACK_OFF_FRAMES, BIG_WALKER_BACK_SPEED,
                            WALKER_EASE);
    if (a.turn_back_frames == 0) big_walker_walk(slot);
    // Half the sum of the hip's angle and the knee's pose drives the bob, so the body moves with
    // the front leg.
    const int mean = (a.front_parts[FRONT_HIP].angle + a.front_parts[FRONT_KNEE].pose) / 2;
    a.draw_offset_y = gait_bob(BIG_WALKER_BOB, mean);
    // A running hip timer stops the walker dead. It comes after the walking step, whose eased
    // speed it overwrites, and before the physics that uses the speed.
    if (a.back_parts[BACK_HIP].fire_timer > 0 || a.front_parts[FRONT_HIP].fire_timer > 0) a.speed = 0.0;
    big_walker_fire(a);
    big_walker_throw(a);
    // Only the state changes here. The rest of this step still runs, and the wreck is started by
    // the next call.
    if (player_far_behind(a)) a.state = STATE_DYING;  // it blows itself up, scoring nothing
    a.ground_slope = halve_slope_angle(a.ground_slope);
    apply_walker_physics(map_enemy_pool, slot16(slot), a.speed, BIG_WALKER_TURN_STEP);
    // Cleared after the physics, so the body stays level whatever slope it stands on.
    a.angle = 0;
    // The player is pushed only to the side of the walker it is on. At exactly equal x both flags
    // are 0.
    a.push_left_only = a.x > player.x ? 1 : 0;
    a.push_right_only = a.x < player.x ? 1 : 0;
}

constexpr WalkerWreck BIG_WALKER_WRECK = {WRECK_FOOT_HEIGHT, BACK_KNEE, FRONT_KNEE, 1};

void big_walker_dying(Actor& a) { start_walker_wreck(a, BIG_WALKER_WRECK); }

// The wreck falls onto the ground below it, sinking deeper as it goes, and
// shows its wrecked frames once down.
void big_walker_wreck(int slot) {
    if (fall_walker_wreck(map_enemy_pool, slot16(slot), BIG_WALKER_WRECK))
        enemy(slot).frame += WRECK_FRAMES_FROM_FACING;
}

// ---- Hover pod.

void start_hover_pod(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, HOVER_POD);
    clear_work_fields(a);
    // target_x holds a height here; hover_pod_active works out y from it afresh each frame.
    a.target_x = a.y;  // the hover centre
    a.frame = 1;
    // A random starting phase keeps neighbouring pods from bobbing in step.
    const int phase = rt::rand() % ANGLE_STEPS;
    a.heading = static_cast<int16_t>(phase);
}

// Every pod counts the same clock, so all open and fire together.
void hover_pod_open(Actor& a) {
    const int16_t period = scale_interval_by_difficulty_long(POD_PERIOD);
    // The phase is pattern times 60, scaled like the period, so pods with equal patterns open on
    // the same frame and others at an offset.
    const int16_t at = scale_interval_by_difficulty_long(static_cast<int16_t>(a.pattern * POD_PHASE_STEP));
    if (period > 0 && play_frame % period == at) a.substate = 1;
    if (a.substate <= 0) return;
    // Set to 1 on the beat and raised to 2 in the same call, the count moves the frame at 4, 8, 12
    // and 16. From frame 1 that leads to 5, and from 5 through 7 and 0 back to 1, so the pod
    // alternates between the two ways of firing.
    ++a.substate;
    if (a.substate % POD_FRAME_EVERY != 0) return;
    ++a.frame;
    if (a.frame > POD_LAST_FRAME) a.frame = 0;
    if (a.frame == POD_TWO_WAY_FRAME || a.frame == POD_DOWN_FRAME) {
        // Stopping here leaves the frame on 1 or 5 until the next beat, which is what
        // hover_pod_fire reads to choose its bullets.
        a.substate = 0;
        a.subtimer = get_difficulty() > DIFFICULTY_NORMAL ? POD_TRIPLE_VOLLEY : POD_SINGLE_VOLLEY;
    }
}

void hover_pod_fire(Actor& a) {
    if (a.subtimer <= 0) return;
    // On the higher difficulties the countdown starts at 9 and shoots at 9, 5 and 1; otherwise it
    // starts at 1 and shoots once.
    if (a.subtimer % POD_VOLLEY_EVERY == 1) {
        const double speed = scale_speed_by_difficulty(POD_SHOT_SPEED);
        if (a.frame == POD_TWO_WAY_FRAME) {
            spawn_enemy_bullet(STRAIGHT_BULLET, DOWN_RIGHT, speed, a.x + POD_MUZZLE_DX, a.y + POD_MUZZLE_DY, 0);
            spawn_enemy_bullet(STRAIGHT_BULLET, DOWN_LEFT, speed, a.x - POD_MUZZLE_DX, a.y + POD_MUZZLE_DY, 0);
        } else if (a.frame == POD_DOWN_FRAME) {
            spawn_enemy_bullet(STRAIGHT_BULLET, DOWN, speed, a.x, a.y + POD_MUZZLE_DY, 0);
        }
    }
    --a.subtimer;
}

void hover_pod_active(Actor& a) {
    // Off the view the pod neither opens nor counts down its shots, but the bob below goes on.
    if (!activity_box_off_view(a)) {
        hover_pod_open(a);
        hover_pod_fire(a);
    }
    if (boss_fight == 1) a.state = STATE_FREE;
    // Worked out from the fixed centre instead of added to y, so the bob of 4 either way cannot
    // drift.
    a.y = a.target_x + offset_y_by_angle(0.0, 0.0, POD_BOB, a.heading);
    a.heading = static_cast<int16_t>(wrap_angle(a.heading + POD_BOB_STEP));
    if (activity_box_off_view(a)) a.activated = 0;
}

void puff_and_free(Actor& a) {
    const int16_t rotation = static_cast<int16_t>(rt::rand() % ANGLE_STEPS);
    a.state = STATE_FREE;
    spawn_effect(PUFF_EFFECT, a.x, a.y, rotation, 0, 0.0, UPPER_LAYER);
}

void hover_pod_dying(Actor& a) {
    explode_tiny(a.x, a.y);
    puff_and_free(a);
}

// ---- Missile walker.

void start_missile_walker(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, MISSILE_WALKER);
    clear_work_fields(a);
    const PartSpec back[] = {
        {PART_GUN_POD, 7, -24, 512, NO_PARENT, 0, 0},
        {PART_LONG_LEGS, 0, 15, 256, NO_PARENT, 0, 0},
    };
    // The rows are in the opposite order to the back list, so the pod is row 1 here and row 0
    // there. FRONT_POD, FRONT_LEGS and BACK_POD depend on this.
    const PartSpec front[] = {
        {PART_LONG_LEGS, 0, 15, 768, NO_PARENT, 0, 1},
        {PART_GUN_POD, 7, -24, 512, NO_PARENT, 0, 1},
    };
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 2);
    add_parts(a.front_parts, a.front_part_count, front, 2);
}

void missile_walker_active(int slot) {
    Actor& a = enemy(slot);
    const int16_t pod_timer = a.front_parts[FRONT_POD].fire_timer;
    // It does not turn during a volley, so the pods keep to the side they began firing on.
    if (pod_timer == 0) turn_toward_player_4pose(map_enemy_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(map_enemy_pool, slot16(slot), MISSILE_WALKER_MARKER, BACK_OFF_FRAMES,
                            MISSILE_WALKER_BACK_SPEED, WALKER_EASE);
    if (a.turn_back_frames == 0) {
        if (a.front_parts[FRONT_POD].fire_timer < 1) {
            const double d = dx_to_player(a);
            // Beyond 320 it advances, above 240 and up to 320 it stands, and at 240 or less it
            // backs away.
            const double target = d > MISSILE_WALKER_FAR    ? MISSILE_WALKER_WALK
                                  : d > MISSILE_WALKER_NEAR ? 0.0
                                                            : -MISSILE_WALKER_WALK;
            ease_speed(a, WALKER_EASE, target);
        } else {
            // The smaller easing value lets it glide to a halt while it fires.
            ease_speed(a, FIRING_EASE, 0.0);
        }
    }
    a.draw_offset_y = gait_bob(MISSILE_WALKER_BOB, a.front_parts[FRONT_LEGS].base_angle);
    // A volley starts only in the two side-on poses. If the beat falls during a turn it is
    // skipped, not delayed.
    if ((a.frame == FACING_LEFT_FRAME || a.frame == FACING_RIGHT_FRAME) &&
        on_long_beat(a, POD_VOLLEY_PERIOD, POD_VOLLEY_AT)) {
        a.back_parts[BACK_POD].fire_timer = POD_VOLLEY_TIMER;
        // Both pods get the same timer, but it is the front one that this function reads to hold
        // back turning and walking.
        a.front_parts[FRONT_POD].fire_timer = POD_VOLLEY_TIMER;
    }
    // Backing off from a marker would carry it along during a volley, so here it is braked harder
    // than in the normal firing case.
    if (a.front_parts[FRONT_POD].fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, BACK_OFF_BRAKE, 0.0);
    apply_walker_physics(map_enemy_pool, slot16(slot), a.speed, 0);
    if (activity_box_off_view(a)) a.activated = 0;
}

void missile_walker_dying(Actor& a) {
    spawn_effect(PUFF_EFFECT, a.x, a.y - DEATH_PUFF_ABOVE, 0, 0, 0.0, UPPER_LAYER);
    explode_small(a.x, a.y, 1, 1);
    // The wreck is timed by age, so it restarts here. The wreck step frees the slot with a second
    // puff once the age passes 8.
    a.age = 0;
    a.state = STATE_AFTER_DEATH;
}

void missile_walker_wreck(Actor& a) {
    if (a.age > MISSILE_WALKER_GONE_AFTER) puff_and_free(a);
}

// ---- Hover platform and gunship: both fly a wave path.

void start_wave_flight(Actor& a) {
    // Set here for the platform and the gunship alike, whatever the constant's name suggests.
    a.contact_push = PLATFORM_CONTACT_PUSH;
    a.push_no_up = 1;
    a.target_x = a.y;  // the wave centre
    a.target_y = WAVE_AMPLITUDE;
    a.angle = 0;
    // The angle to a point 240 above the player serves only as the starting phase of the wave;
    // fly_wave uses heading for nothing but the sine.
    a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x, player.y - AIM_ABOVE_PLAYER));
}

void fly_wave(Actor& a, double knockback_dx) {
    // vx is stored as well as applied because the wreck later drifts on with the last value.
    a.vx = a.speed;
    a.vy = 0.0;
    a.x += a.vx + knockback_dx;
    // y is set from the wave centre on every frame, so nothing added to y elsewhere would last.
    // The wave reaches 8 above and below the centre.
    a.y = a.target_x + a.target_y * sin_table[wrap_angle(a.heading)];
    // With 256 steps to a quarter turn, 4 a frame make one full wave in 256 frames.
    a.heading = static_cast<int16_t>(wrap_angle(a.heading + WAVE_STEP));
}

void start_hover_platform(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, HOVER_PLATFORM);
    clear_work_fields(a);
    // In stage 5 the margin is widened, and hover_platform_active leaves it alone there, while in
    // other stages it sets 360.
    if (stage_number == STAGE_FLEET) a.active_margin_x = FLEET_ACTIVE_X;
    start_wave_flight(a);
    // Rows 5 to 7 are the bay doors, hanging from row 4, and FIRST_BAY_DOOR counts on that place.
    // The leg segments go on from the front list: 0 to 2 there, 3 to 5 here.
    const PartSpec back[] = {
        {PART_LEG_CHAIN, -11, 38, 256, NO_PARENT, 3, 0},
        {PART_LEG_CHAIN, 31, 0, 128, 0, 4, 0},
        {PART_LEG_CHAIN, 91, 0, 64, 1, 5, 0},
        {PART_MISSILE_BAY, -16, 37, 0, NO_PARENT, -2, 0},
        {PART_MISSILE_BAY, 9, -9, 192, NO_PARENT, -1, 0},
        {PART_MISSILE_BAY, 20, -4, 192, 4, 0, 0},
        {PART_MISSILE_BAY, 34, -4, 192, 4, 8, 0},
        {PART_MISSILE_BAY, 48, -4, 192, 4, 16, 0},
        {PART_CHAIN_SEGMENT, -5, 5, 0, NO_PARENT, 101, 0},
    };
    // Row 3 hangs from the middle of the leg, row 1, and row 5 is the barrel that hangs from row 4
    // and gets the burst timer.
    const PartSpec front[] = {
        {PART_LEG_CHAIN, -11, 38, 256, NO_PARENT, 0, 0},
        {PART_LEG_CHAIN, 31, 0, 128, 0, 1, 0},
        {PART_LEG_CHAIN, 91, 0, 64, 1, 2, 0},
        {PART_CHAIN_SEGMENT, 53, 0, 128, 1, 100, 0},
        {PART_TURRET, -9, -8, 192, NO_PARENT, 3, 0},
        {PART_TURRET, 32, 0, 384, 4, 4, 0},
        {PART_LAGGING_FOLLOWER, -79, -6, 0, NO_PARENT, -1, 0},
    };
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 9);
    add_parts(a.front_parts, a.front_part_count, front, 7);
}

void hover_platform_pattern(Actor& a) {
    const bool fleet = stage_number == STAGE_FLEET;
    const double d = dx_to_player(a);
    switch (a.pattern) {
    case PLATFORM_COMING_IN:
        // It has to be near enough and also inside the right scroll limit, so a platform still
        // beyond that limit keeps flying in.
        if (d < (fleet ? FLEET_HOLD_FROM : HOLD_FROM) && a.x <= scroll_limit_right[0]) a.pattern = PLATFORM_HOLDING;
        break;
    case PLATFORM_HOLDING: {
        const double hold = fleet ? FLEET_HOLD_SPEED : HOLD_SPEED;
        // A negative speed flies left. Beyond 300 it drifts toward a player on its left, nearer
        // than 200 it drifts back, and in between it slows to a stop.
        const double target = d > HOLD_FAR ? -hold : d < HOLD_NEAR ? hold : 0.0;
        ease_speed(a, fleet ? FLEET_HOLD_EASE : HOLD_EASE, target);
        ++a.substate;
        // It leaves after 240 frames, or sooner if the player gets past it to the right. The count
        // restarts at 0 because leaving times the bay doors with it.
        if (a.substate > HOLD_FRAMES || a.x < player.x) {
            a.pattern = PLATFORM_LEAVING;
            a.substate = 0;
        }
        break;
    }
    default:
        ++a.substate;
        // An exact match, so the three doors are loaded once, on the sixteenth leaving frame.
        if (a.substate == BAYS_OPEN_AT) {
            for (int i = 0; i < BAY_DOORS; ++i) a.back_parts[FIRST_BAY_DOOR + i].fire_timer = BAY_DOOR_TIMER;
        }
        // It speeds up to the left by 0.05 a frame until it reaches 12.
        a.speed -= LEAVE_ACCELERATION;
        if (a.speed < LEAVE_TOP_SPEED) a.speed = LEAVE_TOP_SPEED;
        break;
    }
}

void hover_platform_active(Actor& a) {
    if (is_box_off_screen_unless_exempt(a.x, a.y, a.active_margin_x, a.active_margin_y, a.activated)) return;
    if (stage_number == STAGE_FLEET) {
        // The view's left edge is at -scroll_x in map coordinates.
        if (a.x < -scroll_x - FLEET_GONE_LEFT_OF_VIEW) a.state = STATE_FREE;  // the rest of the frame still runs
    } else {
        a.active_margin_x = PLATFORM_MARGIN_X;
        // It is freed off the screen only when the player is to its right, so one that has yet to
        // come in from the right is kept.
        if (is_box_off_screen(a.x, a.y, PLATFORM_GONE_BOX_X, a.active_margin_y) && player.x > a.x) {
            a.state = STATE_FREE;
            return;
        }
    }
    // Only the sideways part of a knockback moves it, at half strength.
    fly_wave(a, cos_component(a.knockback_speed, a.knockback_angle) / 2.0);
    hover_platform_pattern(a);
    // Bursts stop at hold count 200, before the platform turns to leave past 240.
    if (a.pattern == PLATFORM_HOLDING && a.substate < BURST_BEFORE && on_long_beat(a, BURST_PERIOD, BURST_AT)) {
        a.front_parts[FOLDING_BARREL].fire_timer = BURST_TIMER;
    }
}

// A point a along and b across the body's angle.
double along_x(const Actor& a, double along, double across) { return offset_x_by_angle(a.x, along, across, a.angle); }
double along_y(const Actor& a, double along, double across) { return offset_y_by_angle(a.y, along, across, a.angle); }

void spawn_puff_along(const Actor& a, int16_t kind, double along, double across) {
    spawn_effect(kind, along_x(a, along, across), along_y(a, along, across), 0, 0, 0.0, UPPER_LAYER);
}

void start_falling_wreck(Actor& a) {
    // The wreck ends when age equals 80 exactly, so a count kept from the flight could already be
    // past it. vx is left as it was, which carries the wreck on sideways.
    a.age = 0;
    a.vy = 0.0;
    a.state = STATE_AFTER_DEATH;
}

// The puffs and small blasts of a falling wreck, then the fall and the tilt.
void fall_as_wreck(Actor& a, int puff_along_from) {
    if (every(a, WRECK_PUFF_STEP)) {
        // From -40 the puffs range from -40 to 40 along the platform; from 60 they range from 60
        // to 140, around one end of the gunship.
        const int along = rt::rand() % WRECK_ALONG_SPREAD + puff_along_from;
        const int across = rt::rand() % WRECK_ACROSS_SPREAD + WRECK_ACROSS_FROM;
        spawn_puff_along(a, PUFF_EFFECT, along, across);
    }
    // In a fall of 80 frames this comes at ages 0 and 64.
    if (every(a, WRECK_BLAST_STEP)) {
        const int along = rt::rand() % WRECK_ALONG_SPREAD + WRECK_ALONG_FROM;
        const int across = rt::rand() % WRECK_ACROSS_SPREAD + WRECK_ACROSS_FROM;
        explode_small(along_x(a, along, across), along_y(a, along, across), 1, 1);
    }
    a.x += a.vx;
    a.y += a.vy;
    a.vy += WRECK_GRAVITY;
    // One step every 4 frames tilts the wreck by 20 steps before it is gone at 80.
    if (every(a, WRECK_PUFF_STEP)) a.angle = static_cast<int16_t>(wrap_angle(a.angle - 1));  // nose up
}

void hover_platform_wreck(Actor& a) {
    // Tested before the fall step, so the last burst is placed with the position and tilt of the
    // previous frame.
    if (a.age == WRECK_FALL_FRAMES) {
        explode_medium(along_x(a, PLATFORM_BURST_ALONG, PLATFORM_BURST_ACROSS),
                       along_y(a, PLATFORM_BURST_ALONG, PLATFORM_BURST_ACROSS), 1, 1);
        a.state = STATE_FREE;
        return;
    }
    fall_as_wreck(a, WRECK_ALONG_FROM);
}

void start_gunship(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, GUNSHIP);
    clear_work_fields(a);
    start_wave_flight(a);
    const PartSpec front[] = {
        {PART_CHAIN_SEGMENT, 78, 14, 0, NO_PARENT, 1, 0},
        {PART_LAGGING_FOLLOWER, 12, 14, 0, NO_PARENT, 1, 0},
    };
    a.front_part_count = 0;
    add_parts(a.front_parts, a.front_part_count, front, 2);
}

// Once over the player its pattern counts the frames; its bombs drop on those counts.
void gunship_active(Actor& a) {
    // Outside its box, and not exempt, it skips the whole step, so neither its flight nor its bomb
    // count advances.
    if (is_box_off_screen_unless_exempt(a.x, a.y, a.active_margin_x, a.active_margin_y, a.activated)) return;
    if (a.x < -scroll_x - GUNSHIP_GONE_LEFT_OF_VIEW) a.state = STATE_FREE;  // the rest of the frame still runs
    fly_wave(a, 0.0);
    // The call that sets 1 goes straight on to 2, so bombs see 0 and then 2 upward. A bomb waiting
    // for 1 would not be dropped by the count.
    if (a.pattern == 0 && dx_to_player(a) < OVER_PLAYER_WITHIN) a.pattern = 1;
    if (a.pattern > 0) a.pattern = static_cast<int16_t>(a.pattern + 1);
}

void gunship_dying(Actor& a) {
    // The puffs at both ends and the blast in the middle use the body angle, which the flight
    // keeps at 0.
    start_falling_wreck(a);
    spawn_puff_along(a, PUFF_EFFECT, GUNSHIP_ENDS, 0.0);
    spawn_puff_along(a, BLAST_EFFECT, 0.0, 0.0);
    spawn_puff_along(a, PUFF_EFFECT, -GUNSHIP_ENDS, 0.0);
}

void gunship_wreck(Actor& a) {
    if (a.age == WRECK_FALL_FRAMES) {
        spawn_puff_along(a, BLAST_EFFECT, GUNSHIP_ENDS, 0.0);
        explode_medium(a.x, a.y, 0, 0);
        spawn_puff_along(a, BLAST_EFFECT, -GUNSHIP_ENDS, 0.0);
        a.state = STATE_FREE;
        return;
    }
    fall_as_wreck(a, GUNSHIP_PUFF_ALONG_FROM);
}

// ---- Bomb.

void start_bomb(int slot) {
    Actor& a = enemy(slot);
    start_map_enemy(slot, BOMB);
    a.substate = BOMB_CARRIED;  // pattern and subtimer are the spawner's
    a.contact_hurts = 1;
}

// A carrier slot outside the pool names no carrier: the bomb counts it as gone.
const Actor* carrier_of(const Actor& a) {
    if (a.owner_slot < 0 || a.owner_slot >= MAP_ENEMY_COUNT) return nullptr;
    return &map_enemy_pool[a.owner_slot];
}

void bomb_fall(Actor& a) {
    // The map probe needs the step's two ends, so the old place is saved before moving.
    const double old_x = a.x, old_y = a.y;
    a.x += a.vx;
    a.y += a.vy;
    a.vy += BOMB_GRAVITY;
    // The bomb swings its nose toward its direction of flight, with 16 as the limit per call, so
    // it tips over gradually as gravity bends the path.
    a.angle = static_cast<int16_t>(turn_toward_angle(angle_to_point(0.0, 0.0, a.vx, a.vy), a.angle, BOMB_TURN));
    if (probe_map_step(a.x, a.y, old_x, old_y, 0) != PROBE_NONE) a.state = STATE_DYING;
}

void bomb_active(Actor& a) {
    const Actor* carrier = carrier_of(a);
    // Losing the carrier matters only while the bomb still hangs from it; one already released
    // falls on by itself.
    if ((carrier == nullptr || carrier->state == STATE_FREE) && a.substate == BOMB_CARRIED) a.state = STATE_FREE;
    if (a.y > BOMB_GONE_BELOW_Y) a.state = STATE_FREE;
    switch (a.substate) {
    case BOMB_CARRIED:
        if (carrier == nullptr) break;
        a.x = carrier->x + RACK_DX + RACK_STEP_DX * a.subtimer;
        a.y = carrier->y + RACK_DY + RACK_STEP_DY * a.subtimer;
        // A carrier past its active state drops its bombs at once. Otherwise the bomb waits until
        // the gunship's pattern count equals its own pattern.
        if (carrier->state > STATE_ACTIVE || carrier->pattern == a.pattern) a.substate = BOMB_RELEASED;
        break;
    case BOMB_RELEASED:
        // This stage lasts one call: it gives a speed of 2.4 along the bomb's angle and leaves the
        // position alone, and bomb_fall moves it from the next call on.
        a.substate = BOMB_FALLING;
        a.speed = DROP_SPEED;
        a.vx = DROP_SPEED * cos_table[wrap_angle(a.angle)];
        a.vy = DROP_SPEED * sin_table[wrap_angle(a.angle)];
        break;
    case BOMB_FALLING: bomb_fall(a); break;
    default: break;
    }
    end_stationary_step(a);
}

}  // namespace

void half2_small_cannon_update(int slot) {
    Actor& a = enemy(slot);
    // The state is read again after the start, so if the start row makes the enemy active it takes
    // its first step in the same call. The other updates below do likewise.
    if (a.state == STATE_NEW) start_small_cannon(slot);
    if (a.state == STATE_ACTIVE) {
        small_cannon_active(slot);
    } else if (a.state == STATE_DYING) {
        leave_wreck(a, CANNON_WRECK_FRAME);
    }
}

void half2_triple_turret_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_triple_turret(slot);
    if (a.state == STATE_ACTIVE) {
        // The body has nothing to time or aim here, and no fire timer is loaded.
        end_stationary_step(a);
    } else if (a.state == STATE_DYING) {
        leave_wreck(a, TRIPLE_TURRET_WRECK_FRAME);
    }
}

void half2_big_walker_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_big_walker(slot);
    if (a.state == STATE_ACTIVE) {
        big_walker_active(slot);
    } else if (a.state == STATE_DYING) {
        big_walker_dying(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        big_walker_wreck(slot);
    }
}

void half2_hover_pod_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_hover_pod(slot);
    if (a.state == STATE_ACTIVE) {
        hover_pod_active(a);
    } else if (a.state == STATE_DYING) {
        hover_pod_dying(a);
    }
}

void half2_missile_walker_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_missile_walker(slot);
    if (a.state == STATE_ACTIVE) {
        missile_walker_active(slot);
    } else if (a.state == STATE_DYING) {
        missile_walker_dying(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        missile_walker_wreck(a);
    }
}

// The wreck's fall starts in the call that finds the platform dying.
void half2_hover_platform_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_hover_platform(slot);
    if (a.state == STATE_ACTIVE) {
        hover_platform_active(a);
        // A platform that dies or is freed during its own step is left for the next call, instead
        // of running on into the wreck code.
        return;
    }
    if (a.state == STATE_DYING) start_falling_wreck(a);
    if (a.state == STATE_AFTER_DEATH) hover_platform_wreck(a);
}

void half2_gunship_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_gunship(slot);
    if (a.state == STATE_ACTIVE) {
        gunship_active(a);
        return;
    }
    // Plain ifs and not a chain: gunship_dying sets the after-death state, and the line below then
    // runs the fall's first frame at age 0.
    if (a.state == STATE_DYING) gunship_dying(a);
    if (a.state == STATE_AFTER_DEATH) gunship_wreck(a);
}

void half2_bomb_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) start_bomb(slot);
    if (a.state == STATE_ACTIVE) {
        bomb_active(a);
    } else if (a.state == STATE_DYING) {
        explode_small(a.x, a.y, 0, 0);
        // The bomb leaves no wreck, so its slot is given up with the blast.
        a.state = STATE_FREE;
    }
}
