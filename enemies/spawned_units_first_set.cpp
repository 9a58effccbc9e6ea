// The common spawned units of the first sheet set: troopers, walkers, tanks and flyers.
// Each enters just outside the view on the side of the cell that released it,
// keeps its distance band to the player, backs off from turn-back markers and
// leaves for good once it has lived long enough.
#include "enemies/spawned_units_first_set.h"

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/walker_wreck.h"
#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "world/effects.h"

using namespace enemy_steps;

namespace {

// Part types of the first sheet set.
constexpr int16_t PART_WALKING_LEGS = 0, PART_PUNCH_ARM = 1, PART_GUN_ARM = 2, PART_THREE_SEGMENT_LEG = 3,
                  PART_TWIN_GUN = 4, PART_SMALL_TRACK = 7, PART_LARGE_TRACK = 8, PART_TURRET = 9, PART_FLYER_GUN = 11,
                  PART_LEG_CHAIN = 15, PART_WALKER_GUN = 16, PART_GROUNDED_LEGS = 17, PART_STAGE_TANK_GUN = 37;
// These stand in the same column of a PartSpec row as the segment numbers of the legs.
constexpr int16_t TURRET_STRAIGHT = 0, TURRET_BURST = 1, TURRET_FOLLOWS_BODY = 4;

constexpr double EASE = 0.2;
constexpr int16_t BACK_OFF_FRAMES = 64;
constexpr int16_t MARKER_TROOPER = 0, MARKER_HEAVY = 2;

constexpr HitCircle TROOPER_CIRCLES[4] = {{14, 0, -14}, {7, 0, 4}, {7, 0, 16}, {7, 0, 28}};
const SpawnedUnitStart PUNCH_TROOPER = {
    20, {TROOPER_CIRCLES[0], TROOPER_CIRCLES[1], TROOPER_CIRCLES[2], TROOPER_CIRCLES[3]}, 4, 120, 600, 40, 40, 30, 30,
    3.2};
const SpawnedUnitStart GUN_TROOPER = {
    20, {TROOPER_CIRCLES[0], TROOPER_CIRCLES[1], TROOPER_CIRCLES[2], TROOPER_CIRCLES[3]}, 4, 120, 600, 55, 55, 30, 30,
    3.2};
const SpawnedUnitStart HEAVY_WALKER = {200, {{13, -38, -26}, {30, 1, -34}}, 2, 240, 600, 100, 140, 120, 120, 2.0};
const SpawnedUnitStart MULTI_LEG_WALKER = {100, {{24, 0, 0}, {12, 0, 32}}, 2, 80, 600, 100, 80, 45, 60, 2.0};
const SpawnedUnitStart LIGHT_TANK = {10, {{17, -21, 5}, {23, 22, 0}}, 2, 120, 600, 60, 40, 22, 49, 1.9};
const SpawnedUnitStart HEAVY_TANK = {280, {{23, -10, 5}, {26, -30, 23}, {16, 18, 32}}, 3, 320, 600, 100, 80, 52, 72,
                                     1.9};
const SpawnedUnitStart HEAVY_TANK_HARD = {
    280, {{15, -36, -24}, {26, -30, 23}, {16, 18, 32}, {20, -2, -18}}, 4, 320, 600, 100, 80, 52, 72, 1.9};
const SpawnedUnitStart FLYER = {8, {{16, 0, -8}}, 1, 120, 480, 40, 40, 0, 40, 6.0};
const SpawnedUnitStart CANNON_WALKER = {
    60, {TROOPER_CIRCLES[0], TROOPER_CIRCLES[1], TROOPER_CIRCLES[2], TROOPER_CIRCLES[3]}, 4, 120, 600, 50, 50, 35, 30,
    3.2};

// The trooper death: a puff, then a lingering smoke puff.
constexpr int32_t DEATH_PUFF_AFTER = 9;
constexpr int16_t SMALL_PUFF = 1, LARGE_PUFF = 0;

// Punch trooper.
constexpr double PUNCH_BACK_SPEED = 3.2;
constexpr int32_t PUNCH_RETREAT_AGE = 321;
constexpr double PUNCH_REACH = 96.0, PUNCH_HEIGHT = 72.0, PUNCH_NEAR = 192.0;
constexpr double PUNCH_STOPPED = 0.3, TROOPER_RUN = 3.2;
constexpr double PUNCH_CLOSE_SPEED = 1.7999999523162842;  // 1.8 in single precision
// One punch cycle counts substate from 0 to 79, which is 80 frames. The wait value starts the
// count halfway, so a trooper that has just stopped needs 40 frames to reach 0.
constexpr int32_t PUNCH_CYCLE_LAST = 79, PUNCH_FIRST_WAIT = 40;
constexpr double TROOPER_BOB = 6.0;

// Gun trooper.
constexpr double GUN_TROOPER_BACK_SPEED = 2.4;
constexpr double SCRIPTED_START_X = 0.0, SCRIPTED_START_Y = 369.0;
constexpr double GUN_FAR = 340.0, GUN_NEAR = 260.0, GUN_CLOSE = 220.0, GUN_WALK = 2.4;
constexpr int16_t GUN_FIRE_PERIOD = 240, GUN_FIRE_AT = 160, GUN_FIRE_TIMER = 40;
constexpr double GUN_BRAKE = 0.6;

// Heavy walker.
constexpr double HEAVY_BACK_SPEED = 3.2, HEAVY_CONTACT_PUSH = 4.0;
constexpr int32_t HEAVY_RETREAT_AFTER = 960;
constexpr double HEAVY_FAR = 340.0, HEAVY_NEAR = 300.0, HEAVY_CLOSE = 260.0, HEAVY_RUN = 2.0, HEAVY_WALK = 1.6;
constexpr double HEAVY_BOB = 40.0;
constexpr int16_t HEAVY_FIRE_PERIOD = 360, HEAVY_FIRE_AT = 300, HEAVY_HARD_FIRE_AT = 180, HEAVY_FIRE_TIMER = 60;
constexpr double HEAVY_BRAKE = 0.5;
constexpr int16_t HEAVY_TURN_STEP = 2;
constexpr int16_t TWIN_GUN = 3;

// Multi-leg walker.
constexpr double MULTI_BACK_SPEED = 2.0;
constexpr int32_t MULTI_RETREAT_AGE = 641;
constexpr double MULTI_FAR = 340.0, MULTI_NEAR = 300.0, MULTI_CLOSE = 260.0, MULTI_RUN = 2.4, MULTI_WALK = 1.6;
constexpr int16_t MULTI_FIRE_PERIOD = 320, MULTI_FIRE_AT = 300, MULTI_HARD_FIRE_AT = 90, MULTI_FIRE_TIMER = 60;
constexpr double MULTI_BRAKE = 0.5, MULTI_BOB = 4.0;
constexpr int16_t BOB_LIFT = 5, MULTI_TURN_STEP = 8;
constexpr int16_t GUN_BARREL = 7;
constexpr double WRECK_DROP = 4.0;

// Tanks.
constexpr double TANK_BACK_SPEED = 1.6, TANK_RUN = 1.9, TANK_WALK = 1.6;
constexpr double LIGHT_FAR = 260.0, LIGHT_NEAR = 220.0, LIGHT_CLOSE = 180.0;
constexpr int16_t LIGHT_FIRE_PERIOD = 240, LIGHT_FIRE_AT = 220, LIGHT_HARD_FIRE_PERIOD = 180, LIGHT_HARD_FIRE_AT = 120;
constexpr int16_t LIGHT_BOB = 2, HEAVY_TANK_BOB = 3, BOB_PHASE_STEP = 16;
constexpr int LIGHT_SETTLE_EVERY = 4, HEAVY_SETTLE_EVERY = 6;
constexpr int16_t LIGHT_TURN_STEP = 6, HEAVY_TANK_TURN_STEP = 4;
constexpr int32_t HEAVY_TANK_RETREAT_AGE = 481;
constexpr double HEAVY_TANK_FAR = 380.0, HEAVY_TANK_NEAR = 340.0, HEAVY_TANK_CLOSE = 300.0;
constexpr int16_t HEAVY_TANK_FIRE_PERIOD = 140, HEAVY_TANK_FIRE_AT = 70;
constexpr int16_t SHELL_TIMER = 18, TANK_GUN_TIMER = 28;
constexpr double HEAVY_TANK_DUST = 1.0;

// Flyers.
constexpr double FAST_FLYER_SPEED = 9.0;
constexpr double FLYER_AHEAD_STEP = 40.0, FLYER_AHEAD = -60.0;    // 60 px in front of the mech
constexpr double DIVER_BEHIND = 30.0, DIVER_BEHIND_STEP = -20.0;  // 30 px behind it
constexpr double FLYER_FIRST_AIM_ABOVE = 240.0, DIVER_FIRST_AIM_ABOVE = 220.0, DIVER_START_ABOVE = 40.0;
constexpr int FLYER_TURN = 4;
constexpr double FLYER_CLOSE_IN_SPEED = 0.4;
constexpr double FLYER_EASE = 0.1, DIVER_CLOSE_IN_EASE = 0.05;
constexpr int HOVER_SPEED_SPREAD = 13, HOVER_SPEED_MIN = 4;
constexpr double HOVER_SPEED_TENTHS = 10.0;
constexpr int32_t HOVER_FRAMES = 480, FAST_HOVER_FRAMES = 20, HOVER_SPEED_EVERY = 60;
// Both angles point upwards, 896 to the right and 640 to the left, so a leaving flyer climbs out
// of the view.
constexpr int16_t LEAVE_RIGHT = 896, LEAVE_LEFT = 640;
constexpr double LEAVE_SPEED = 6.0;
constexpr int16_t FLYER_FIRE_PERIOD = 320, FLYER_FIRE_AT = 300, FLYER_HARD_FIRE_AT = 150;
enum { FLYER_CLOSING_IN = 0, FLYER_HOVERING = 1, FLYER_LEAVING = 2 };

// What sets the diver apart from the plain flyer once both are in the air: the heights above the
// player to steer for while closing in and while hovering, and how fast the speed eases on the way
// in.
struct FlyerAim {
    double close_in_above, hover_above, close_in_ease;
};
constexpr FlyerAim FLYER_AIM = {140.0, 180.0, FLYER_EASE};
constexpr FlyerAim DIVER_AIM = {160.0, 200.0, DIVER_CLOSE_IN_EASE};

// Cannon walker.
constexpr double CANNON_BACK_SPEED = 2.4;
constexpr double CANNON_FAR = 380.0, CANNON_NEAR = 300.0, CANNON_CLOSE = 260.0, CANNON_WALK = 2.4;
constexpr int CANNON_TILT_TURN = 4;
constexpr int16_t REAR_UP = 128;
constexpr int16_t CANNON_FIRE_PERIOD = 200, CANNON_FIRE_AT = 40, CANNON_FIRE_TIMER = 80;
constexpr double CANNON_BRAKE = 0.6;

Actor& unit(int slot) { return spawned_unit_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }

// Moves the unit just outside the view on the side of the cell it came from.
bool place_at_view_edge(Actor& a, double margin) {
    // The cell's own x decides the side before it is overwritten, and a tie counts as the right.
    // The view's left edge is -scroll_x: with scroll_x -500 and margin 40, a unit from the left
    // starts at 460.
    const bool from_right = player.x <= a.x;
    a.x = from_right ? -scroll_x + VIEW_WIDTH + margin : -scroll_x - margin;
    return !from_right;
}

void start_unit(int slot, const SpawnedUnitStart& s) {
    Actor& a = unit(slot);
    // The lines here do not clear substate or subtimer. The flyers and the scripted gun trooper
    // use those fields as settings from whoever released them, and ground units clear them in
    // start_ground_unit.
    start_spawned_unit_from_row(slot16(slot), s);
    a.frame = 0;
    a.pattern = 0;
    a.airborne_frames = 0;
    a.heading = 0;
    // Made active at once, so the update that starts a unit goes on to run its first active frame
    // in the same call.
    a.state = STATE_ACTIVE;
}

// A ground unit at the view's edge, standing on the ground; true when it came in on the left.
bool start_ground_unit(int slot, const SpawnedUnitStart& s) {
    start_unit(slot, s);
    Actor& a = unit(slot);
    a.substate = 0;
    a.subtimer = 0;
    const bool on_left = place_at_view_edge(a, s.edge_margin);
    // Comes after the move to the view's edge, since the ground has to be found at the new x.
    snap_to_ground(a.x, a.y, a.foot_height);
    return on_left;
}

void face_right(Actor& a) {
    a.facing = ACTOR_FACING_RIGHT;
    // Frame 3 is the finished right-facing pose, as 0 is the left-facing one. The firing tests on
    // frame % 3 == 0 accept these two and refuse the poses of a turn.
    a.frame = 3;
}

void free_when_off_view(Actor& a) {
    if (activity_box_off_view(a)) a.state = STATE_FREE;
}

// The speed wanted in three distance bands: beyond far, from near to far,
// between close and near (stop), at or within close.
double band_speed(double d, double far, double near, double close, double run, double walk, double back) {
    // The tests rely on far, near and close being in falling order. With the gun trooper's 340,
    // 260 and 220, a distance of 341 runs, 340 and 260 walk, 240 stands and 220 backs off.
    if (d > far) return run;
    if (d >= near) return walk;
    if (d > close) return 0.0;
    return back;
}

// Troopers and tanks: a puff, then free after nine frames with a smoke puff.
void start_trooper_death(Actor& a) {
    explode_small_puffs(a.x, a.y, 1, 0);
    // The age restarts here because the wait in trooper_after_death is measured with it.
    a.age = 0;
    a.state = STATE_AFTER_DEATH;
}

void trooper_after_death(Actor& a, int16_t puff_kind) {
    if (a.age < DEATH_PUFF_AFTER) return;
    a.state = STATE_FREE;
    // A random rotation keeps the smoke puffs from looking alike.
    const int16_t rotation = static_cast<int16_t>(rt::rand() % ANGLE_STEPS);
    spawn_effect(puff_kind, a.x, a.y, rotation, 0, 0.0, EFFECT_UPPER_LAYER);
}

bool run_trooper_death(Actor& a, int16_t puff_kind) {
    // The dying state lasts a single call, which fires the first puff; the next state then waits.
    // States other than these two are left alone and give false.
    if (a.state == STATE_DYING) {
        start_trooper_death(a);
        return true;
    }
    if (a.state == STATE_AFTER_DEATH) {
        trooper_after_death(a, puff_kind);
        return true;
    }
    return false;
}

// ---- Troopers.

void start_trooper_parts(Actor& a, int16_t arm_type, double back_arm_dx) {
    const PartSpec back[] = {{arm_type, back_arm_dx, -4, 512, -1, 0, 0}, {PART_WALKING_LEGS, 0, 0, 256, -1, 0, 0}};
    const PartSpec front[] = {{PART_WALKING_LEGS, 0, 0, 768, -1, 0, 1}, {arm_type, -4, -4, 512, -1, 0, 1}};
    // The counts start from 0 so that the rows land at fixed places. The active code relies on
    // them: front part 0 is the leg whose phase drives the bob, and front part 1 is the arm that
    // punches or fires.
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 2);
    add_parts(a.front_parts, a.front_part_count, front, 2);
}

void punch_trooper_approach(Actor& a) {
    const double dx = dx_to_player(a);
    if (dx > PUNCH_REACH) {
        // Beyond 192 the trooper runs at 3.2; from there down to just above 96 it slows to 1.8, so
        // that it has less speed to lose before it punches.
        ease_speed(a, EASE, dx <= PUNCH_NEAR ? PUNCH_CLOSE_SPEED : TROOPER_RUN);
        return;
    }
    ease_speed(a, EASE, 0.0);
    // While still sliding, the count is held at 40. Once the speed is below 0.3 it runs from 40 up
    // to 79 and back to 0, which delays the first punch after a stop.
    if (a.speed >= PUNCH_STOPPED) {
        a.substate = PUNCH_FIRST_WAIT;
        return;
    }
    // The punch is tried on the one frame where the count is 0. If the player is too high or low,
    // or the trooper is in a turning pose, the chance passes and the next comes 80 frames later.
    if (a.substate == 0 && dy_to_player(a) <= PUNCH_HEIGHT && a.frame % 3 == 0) a.front_parts[1].fire_timer = 1;
    ++a.substate;
    if (a.substate > PUNCH_CYCLE_LAST) a.substate = 0;
}

void punch_trooper_active(int slot) {
    Actor& a = unit(slot);
    // No turning while the arm is in motion, so a punch ends on the side where it began.
    if (a.front_parts[1].anim_counter == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_TROOPER, BACK_OFF_FRAMES, PUNCH_BACK_SPEED, EASE);
    // While the unit backs off from a marker, its own speed choice is skipped so as not to work
    // against the back-off speed.
    if (a.turn_back_frames == 0) {
        if (a.age < PUNCH_RETREAT_AGE) {
            punch_trooper_approach(a);
        } else {
            // Speed is relative to the facing, so a negative one walks backwards. The unit goes on
            // until it is out of view and freed below.
            ease_speed(a, EASE, -TROOPER_RUN);  // it retreats for good
        }
    }
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, 0);
    a.draw_offset_y = gait_bob(TROOPER_BOB, a.front_parts[0].base_angle);
    free_when_off_view(a);
}

void gun_trooper_active(int slot) {
    Actor& a = unit(slot);
    ActorPart& gun = a.front_parts[1];
    // A scripted trooper, with substate not 0, neither turns to the player nor keeps its distance;
    // it walks with the speed it has. An ordinary one holds its facing while the gun's timer runs.
    if (gun.fire_timer == 0 && a.substate == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_TROOPER, BACK_OFF_FRAMES, GUN_TROOPER_BACK_SPEED,
                            EASE);
    if (a.turn_back_frames == 0 && a.substate == 0) {
        // The target stays 0 while the gun is busy, so the trooper stands still to shoot even when
        // it is due to retreat.
        double target = 0.0;
        if (gun.fire_timer < 1) {
            target = a.age >= PUNCH_RETREAT_AGE
                         ? -TROOPER_RUN
                         : band_speed(dx_to_player(a), GUN_FAR, GUN_NEAR, GUN_CLOSE, TROOPER_RUN, GUN_WALK, -GUN_WALK);
        }
        ease_speed(a, EASE, target);
    }
    a.draw_offset_y = gait_bob(TROOPER_BOB, a.front_parts[0].base_angle);
    if (on_beat(a, GUN_FIRE_PERIOD, GUN_FIRE_AT) && a.frame % 3 == 0) gun.fire_timer = GUN_FIRE_TIMER;
    // During a back-off the easing above is skipped, so this separate brake is what slows a
    // trooper that is firing.
    if (gun.fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, GUN_BRAKE, 0.0);
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, 0);
    free_when_off_view(a);
}

// ---- Heavy walker.

void start_heavy_walker_parts(Actor& a) {
    // The fifth value is the parent's index in the same list, with -1 for the actor: hip, shin and
    // foot hang on each other as -1, 0, 1. Adding or moving a row before them would need these
    // indices changed, and the gun must stay at front index 3.
    const PartSpec back[] = {{PART_THREE_SEGMENT_LEG, -3, -19, 256, -1, 0, 0},
                             {PART_THREE_SEGMENT_LEG, 70, 0, 256, 0, 1, 0},
                             {PART_THREE_SEGMENT_LEG, 70, 0, 256, 1, 2, 0}};
    const PartSpec front[] = {{PART_THREE_SEGMENT_LEG, -3, -19, 768, -1, 0, 1},
                              {PART_THREE_SEGMENT_LEG, 70, 0, 768, 0, 1, 1},
                              {PART_THREE_SEGMENT_LEG, 70, 0, 768, 1, 2, 1},
                              {PART_TWIN_GUN, -31, -27, 512, -1, 0, 1}};
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 3);
    add_parts(a.front_parts, a.front_part_count, front, 4);
    a.contact_knockback = 0.0;
    a.contact_push = HEAVY_CONTACT_PUSH;
}

double heavy_walker_target(int slot) {
    const Actor& a = unit(slot);
    // Firing halves the speeds below: the run of 2.0 becomes 1.0 and the walk of 1.6 becomes 0.8.
    const double g = a.front_parts[TWIN_GUN].fire_timer >= 1 ? 2.0 : 1.0;
    // This walker faces the player once, at its start, and its active code does not turn it. With
    // the player behind it, it walks on forward. The test comes before the retreat, which would
    // otherwise back it towards the player.
    if (is_player_behind(spawned_unit_pool, slot16(slot))) return HEAVY_WALK / g;
    if (a.age > HEAVY_RETREAT_AFTER) return -HEAVY_RUN / g;
    return band_speed(dx_to_player(a), HEAVY_FAR, HEAVY_NEAR, HEAVY_CLOSE, HEAVY_RUN / g, HEAVY_WALK / g,
                      -HEAVY_WALK / g);
}

void heavy_walker_active(int slot) {
    Actor& a = unit(slot);
    ActorPart& gun = a.front_parts[TWIN_GUN];
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_HEAVY, BACK_OFF_FRAMES, HEAVY_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) ease_speed(a, EASE, heavy_walker_target(slot));
    // The body height follows the mean of the front hip's angle and the stored pose of the part
    // below it.
    a.draw_offset_y = gait_bob(HEAVY_BOB, (a.front_parts[0].angle + a.front_parts[1].pose) / 2);
    // Comes after the easing, so the walker stops dead while either hip's footfall timer runs and
    // then has to gain speed again from 0.
    if (a.back_parts[0].fire_timer > 0 || a.front_parts[0].fire_timer > 0) a.speed = 0.0;  // the step pause
    if (on_beat(a, HEAVY_FIRE_PERIOD, hard_or_insane() ? HEAVY_HARD_FIRE_AT : HEAVY_FIRE_AT)) {
        gun.fire_timer = HEAVY_FIRE_TIMER;
    }
    if (gun.fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, HEAVY_BRAKE, 0.0);
    a.ground_slope = halve_slope_angle(a.ground_slope);
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, HEAVY_TURN_STEP);
    free_when_off_view(a);
    // The last word on the body's angle for this frame: the walker is kept level whatever was set
    // before.
    a.angle = 0;
    // Set from the position after this frame's move. A walker to the right of the player sets the
    // left flag and one to the left sets the right flag; with equal x both are 0.
    a.push_left_only = a.x > player.x ? 1 : 0;
    a.push_right_only = a.x < player.x ? 1 : 0;
}

constexpr int16_t HEAVY_KNEE = 1;  // in both part lists
constexpr WalkerWreck HEAVY_WALKER_WRECK = {0.0, HEAVY_KNEE, HEAVY_KNEE, 0};

void heavy_walker_dying(Actor& a) { start_walker_wreck(a, HEAVY_WALKER_WRECK); }

// The wreck sinks into the ground, bursts at the knees on landing and goes.
void heavy_walker_wreck(int slot) {
    if (fall_walker_wreck(spawned_unit_pool, slot16(slot), HEAVY_WALKER_WRECK)) unit(slot).state = STATE_FREE;
}

// ---- Multi-leg walker.

void start_multi_leg_parts(Actor& a) {
    // Two chains of three, the second hanging on index 3. Their segments are 6, 8, 10 and 7, 9,
    // 11, so even numbers make one leg and odd numbers the other.
    const PartSpec back[] = {
        {PART_LEG_CHAIN, -12, 18, 768, -1, 6, 0}, {PART_LEG_CHAIN, 18, 0, 768, 0, 8, 0},
        {PART_LEG_CHAIN, 18, 0, 768, 1, 10, 0},   {PART_LEG_CHAIN, 12, 18, 768, -1, 7, 0},
        {PART_LEG_CHAIN, 18, 0, 768, 3, 9, 0},    {PART_LEG_CHAIN, 18, 0, 768, 4, 11, 0},
    };
    // The near legs use segments 0 to 5 in the same even and odd split. The gun takes two parts
    // after them, its mount at 6 and the barrel at 7 hanging on it; the barrel's index is what
    // GUN_BARREL names.
    const PartSpec front[] = {
        {PART_LEG_CHAIN, -12, 18, 256, -1, 0, 0}, {PART_LEG_CHAIN, 18, 0, 256, 0, 2, 0},
        {PART_LEG_CHAIN, 18, 0, 256, 1, 4, 0},    {PART_LEG_CHAIN, 12, 18, 256, -1, 1, 0},
        {PART_LEG_CHAIN, 18, 0, 256, 3, 3, 0},    {PART_LEG_CHAIN, 18, 0, 256, 4, 5, 0},
        {PART_WALKER_GUN, 0, -8, 256, -1, 0, 0},  {PART_WALKER_GUN, 15, 0, 512, 6, 1, 0},
    };
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 6);
    add_parts(a.front_parts, a.front_part_count, front, 8);
}

void multi_leg_walker_active(int slot) {
    Actor& a = unit(slot);
    ActorPart& barrel = a.front_parts[GUN_BARREL];
    if (barrel.fire_timer == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), -1.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_TROOPER, BACK_OFF_FRAMES, MULTI_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) {
        // A barrel that is firing halves the run and the walk, in the retreat as well, but does
        // not stop the walker.
        const double c = barrel.fire_timer >= 1 ? 2.0 : 1.0;
        const double target = a.age < MULTI_RETREAT_AGE
                                  ? band_speed(dx_to_player(a), MULTI_FAR, MULTI_NEAR, MULTI_CLOSE, MULTI_RUN / c,
                                               MULTI_WALK / c, -MULTI_WALK / c)
                                  : -MULTI_RUN / c;
        ease_speed(a, EASE, target);
    }
    // The constant 5 is subtracted, which carries the body a little higher than the bob alone.
    a.draw_offset_y = static_cast<int16_t>(gait_bob(MULTI_BOB, a.front_parts[0].base_angle) - BOB_LIFT);
    // Once a boss fight is on, this walker gives up its slot at once, without an explosion.
    if (boss_fight == 1) a.state = STATE_FREE;
    const int16_t at = hard_or_insane() ? MULTI_HARD_FIRE_AT : MULTI_FIRE_AT;
    if (on_beat(a, MULTI_FIRE_PERIOD, at) && (a.facing == ACTOR_FACING_LEFT || a.facing == ACTOR_FACING_RIGHT)) {
        barrel.fire_timer = MULTI_FIRE_TIMER;
    }
    if (barrel.fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, MULTI_BRAKE, 0.0);
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, MULTI_TURN_STEP);
}

void multi_leg_walker_falling(int slot) {
    Actor& a = unit(slot);
    // Taken before the physics, which can set the count to 0 on touching the ground. A change from
    // 1 or more to 0 is the landing, and the wreck explodes and goes on that frame.
    const int16_t airborne_before = a.airborne_frames;
    apply_fall_physics(spawned_unit_pool, slot16(slot), 1, -1.0);
    if (airborne_before >= 1 && a.airborne_frames == 0) {
        explode_small(a.x, a.y, 1, 0);
        a.state = STATE_FREE;
    }
}

// ---- Tanks.

// The body bobs with the track's gait while moving and settles while standing.
void tank_bob(Actor& a, ActorPart& track, int16_t amplitude, int settle_every, int16_t slot) {
    // The bob takes its phase from the track, so body and track move in step and a standing track
    // gives a standing phase.
    a.bob_phase = track.base_angle;
    apply_bob(spawned_unit_pool, slot, amplitude, BOB_PHASE_STEP, 1);
    if (a.speed == 0.0) {
        // At rest the body moves one pixel towards the amplitude on a few frames: one in 4 for the
        // light tank, one in 6 for the heavy. A moving tank goes one pixel per frame towards
        // subtimer instead.
        if (a.age % settle_every == 0) a.draw_offset_y = approach_value_short(a.draw_offset_y, 1, amplitude);
    } else {
        a.draw_offset_y = approach_value_short(a.draw_offset_y, 1, static_cast<int16_t>(a.subtimer));
    }
}

void light_tank_active(int slot) {
    Actor& a = unit(slot);
    ActorPart& turret = a.back_parts[0];
    if (turret.fire_timer == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_HEAVY, BACK_OFF_FRAMES, TANK_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) {
        // substate 1 records that the tank has fired. From then on distance no longer matters and
        // it backs away at full speed.
        const double target = a.substate == 1 ? -TANK_RUN
                                              : band_speed(dx_to_player(a), LIGHT_FAR, LIGHT_NEAR, LIGHT_CLOSE,
                                                           TANK_RUN, TANK_WALK, -TANK_WALK);
        ease_speed(a, EASE, target);
    }
    const bool hard = hard_or_insane();
    const bool beat =
        hard ? on_beat(a, LIGHT_HARD_FIRE_PERIOD, LIGHT_HARD_FIRE_AT) : on_beat(a, LIGHT_FIRE_PERIOD, LIGHT_FIRE_AT);
    // A beat that falls in the middle of a turn is lost, and the tank keeps its distance until a
    // later one. The retreat starts on the frame after the shot, since the speed has already been
    // chosen above.
    if (beat && a.frame % 3 == 0) {
        turret.fire_timer = 1;
        a.substate = 1;  // it backs away for good after its first shot
    }
    tank_bob(a, a.back_parts[1], LIGHT_BOB, LIGHT_SETTLE_EVERY, slot16(slot));
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, LIGHT_TURN_STEP);
    free_when_off_view(a);
}

// On easy and normal the stage's tank gun (back 1), on hard and insane the turret (front 0).
bool heavy_tank_guns_idle(const Actor& a) {
    // The two versions carry different guns, so the timer to read depends on the difficulty. It
    // must match the choice made when the parts were added, or an unused part's timer would be
    // tested.
    if (hard_or_insane()) return a.front_parts[0].fire_timer == 0;
    return a.back_parts[1].fire_timer == 0;
}

void heavy_tank_active(int slot) {
    Actor& a = unit(slot);
    if (heavy_tank_guns_idle(a)) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), HEAVY_TANK_DUST);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_HEAVY, BACK_OFF_FRAMES, TANK_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) {
        const double target = a.age < HEAVY_TANK_RETREAT_AGE
                                  ? band_speed(dx_to_player(a), HEAVY_TANK_FAR, HEAVY_TANK_NEAR, HEAVY_TANK_CLOSE,
                                               TANK_RUN, TANK_WALK, -TANK_WALK)
                                  : -TANK_RUN;
        ease_speed(a, EASE, target);
    }
    if (on_beat(a, HEAVY_TANK_FIRE_PERIOD, HEAVY_TANK_FIRE_AT) && a.frame % 3 == 0) {
        // Loads the timer of the same gun that heavy_tank_guns_idle reads, so the tank stops
        // turning from the next frame until that gun is done.
        if (hard_or_insane()) {
            a.front_parts[0].fire_timer = SHELL_TIMER;
        } else {
            a.back_parts[1].fire_timer = TANK_GUN_TIMER;
        }
    }
    tank_bob(a, a.back_parts[0], HEAVY_TANK_BOB, HEAVY_SETTLE_EVERY, slot16(slot));
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, HEAVY_TANK_TURN_STEP);
    free_when_off_view(a);
}

// ---- Flyers.

double hover_speed() {
    const int draw = rt::rand();
    // The remainder of 0 to 12 plus 4, over 10, gives 0.4 to 1.6. A draw of 20 leaves 7 and gives
    // 1.1.
    return (draw % HOVER_SPEED_SPREAD + HOVER_SPEED_MIN) / HOVER_SPEED_TENTHS;
}

void turn_heading_toward(Actor& a, double x, double y) {
    a.heading = static_cast<int16_t>(turn_toward_angle(angle_to_point(a.x, a.y, x, y), a.heading, FLYER_TURN));
}

void start_flyer(int slot, bool diving) {
    Actor& a = unit(slot);
    // A subtimer of 1 on release asks for the fast flyer. flyer_fly reads the same field on later
    // frames, so nothing in the start may clear it.
    const bool fast = a.subtimer == 1;
    start_unit(slot, FLYER);
    // Placed after start_unit so that no value from the start row can replace it.
    if (fast) a.speed = FAST_FLYER_SPEED;
    a.airborne_frames = -1;
    a.substate = 0;
    a.age = 0;
    a.second_angle = 0;
    a.target_y = 0.0;
    init_part(a.front_parts, 0, PART_FLYER_GUN, -5, 5, ANGLE_QUARTER_TURN, 0);
    a.front_part_count = 1;
    if (!diving) {
        // This is an offset from the player, not a place on the map, and it is worked out once.
        // The flyer follows the player's later moves, but keeps to the same side when the player
        // turns. Facing 0 gives -60 here and 30 for the diver.
        a.target_x = FLYER_AHEAD_STEP * player.facing + FLYER_AHEAD;
        a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x, player.y - FLYER_FIRST_AIM_ABOVE));
        place_at_view_edge(a, FLYER.edge_margin);
        return;
    }
    a.target_x = DIVER_BEHIND + DIVER_BEHIND_STEP * player.facing;
    place_at_view_edge(a, FLYER.edge_margin);
    // The diver starts 40 above the top of the view. Its heading is taken last, because it depends
    // on both new coordinates.
    a.y = -scroll_y - DIVER_START_ABOVE;
    a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x + a.target_x, player.y - DIVER_FIRST_AIM_ABOVE));
}

void flyer_fly(Actor& a, const FlyerAim& aim) {
    const bool fast = a.subtimer == 1;
    switch (a.pattern) {
    case FLYER_CLOSING_IN:
        turn_heading_toward(a, player.x + a.target_x, player.y - aim.close_in_above);
        ease_speed(a, aim.close_in_ease, FLYER_CLOSE_IN_SPEED);
        // The speeds are compared for equality, so this step relies on ease_speed ending exactly
        // on its target. The first hover speed is drawn here, as target_y would otherwise still be
        // 0.
        if (a.speed == FLYER_CLOSE_IN_SPEED) {
            a.pattern = FLYER_HOVERING;
            a.target_y = hover_speed();
        }
        break;
    case FLYER_HOVERING:
        turn_heading_toward(a, player.x + a.target_x, player.y - aim.hover_above);
        ++a.substate;
        // The count must exceed the limit: a normal flyer leaves on its 481st hovering frame, a
        // fast one on its 21st.
        if (a.substate > (fast ? FAST_HOVER_FRAMES : HOVER_FRAMES)) {
            a.pattern = FLYER_LEAVING;
            // Headings below 256 or above 767 point to the right. The flyer leaves on the side it
            // is already facing, which spares it a long turn.
            a.second_angle = (a.heading < 256 || a.heading > 767) ? LEAVE_RIGHT : LEAVE_LEFT;
        }
        // target_y holds a speed here, not a height. A new draw each 60 frames makes the flyer
        // drift unevenly around its aim point.
        if (a.substate % HOVER_SPEED_EVERY == 0) a.target_y = hover_speed();
        ease_speed(a, FLYER_EASE, a.target_y);
        break;
    case FLYER_LEAVING:
        a.heading = static_cast<int16_t>(turn_toward_angle(a.second_angle, a.heading, FLYER_TURN));
        ease_speed(a, FLYER_EASE, LEAVE_SPEED);
        break;
    default: break;
    }
    const int16_t at = hard_or_insane() ? FLYER_HARD_FIRE_AT : FLYER_FIRE_AT;
    // A fast flyer passes through without firing.
    if (!fast && on_beat(a, FLYER_FIRE_PERIOD, at)) a.front_parts[0].fire_timer = 1;
}

void flyer_active(int slot, const FlyerAim& aim) {
    Actor& a = unit(slot);
    turn_toward_player_3pose(spawned_unit_pool, slot16(slot), 0);
    // Kept from before the move, because the map probe at the end needs both ends of the step.
    const double old_x = a.x, old_y = a.y;
    if (activity_box_off_view(a)) {
        a.state = STATE_FREE;
        return;
    }
    a.vx = cos_table[wrap_angle(a.heading)] * a.speed;
    a.vy = sin_table[wrap_angle(a.heading)] * a.speed;
    // Knockback is added to the position and not to vx or vy, so those still hold the flyer's own
    // motion. The speed and heading used are last frame's, as flyer_fly chooses new ones after the
    // move.
    a.x += a.vx + cos_component(a.knockback_speed, a.knockback_angle);
    a.y += a.vy + sin_component(a.knockback_speed, a.knockback_angle);
    flyer_fly(a, aim);
    // Four pictures of two frames each: ages 0 to 7 give 0, 0, 1, 1, 2, 2, 3, 3. It replaces any
    // picture set by the turn above.
    a.frame = (a.age / 2) % 4;
    if (probe_map_step(a.x, a.y, old_x, old_y, 0) != PROBE_NONE) a.state = STATE_DYING;  // it flew into the map
}

void run_flyer(int slot, bool diving) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_flyer(slot, diving);
    if (a.state == STATE_ACTIVE) {
        flyer_active(slot, diving ? DIVER_AIM : FLYER_AIM);
    } else if (a.state == STATE_DYING) {
        explode_small_puffs(a.x, a.y, 1, 0);
        a.state = STATE_FREE;
        // Clears the fast setting, so a later flyer in this slot does not inherit it.
        a.subtimer = 0;
    }
}

// ---- Cannon walker.

void start_cannon_walker_parts(Actor& a) {
    // The turret must come first: the active code reads its timer as back part 0. The single front
    // leg is front part 0 and drives the bob.
    const PartSpec back[] = {{PART_TURRET, 28, 16, 512, -1, TURRET_FOLLOWS_BODY, 0},
                             {PART_GROUNDED_LEGS, 0, 0, 256, -1, 0, 0}};
    const PartSpec front[] = {{PART_GROUNDED_LEGS, 0, 0, 768, -1, 0, 1}};
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, 2);
    add_parts(a.front_parts, a.front_part_count, front, 1);
}

// The body levels out in its facing's half and rears up while the cannon fires.
void cannon_walker_tilt(Actor& a, bool firing) {
    if (a.facing == ACTOR_FACING_TURNING) {
        a.angle = 0;
        return;
    }
    const int angle = a.angle;
    const bool right_half_wrong = a.facing == ACTOR_FACING_RIGHT && angle > 256 && angle < 768;
    const bool left_half_wrong = a.facing == ACTOR_FACING_LEFT && (angle > 768 || angle < 256);
    // After a turn the old tilt may point to the wrong side. It is mirrored with its height kept,
    // so a right-facing unit at 600 goes to 936 and does not swing through half a circle.
    if (right_half_wrong || left_half_wrong) a.angle = static_cast<int16_t>(wrap_angle(ANGLE_HALF_TURN - angle));
    const int level = a.facing == ACTOR_FACING_LEFT ? ANGLE_HALF_TURN : 0;
    // Both values tip the front upwards by 128: from 512 to 640 facing left, and from 0 round to
    // 896 facing right. At 4 steps per frame the full tilt takes 32 frames.
    const int reared = a.facing == ACTOR_FACING_LEFT ? ANGLE_HALF_TURN + REAR_UP : ANGLE_STEPS - REAR_UP;
    a.angle = static_cast<int16_t>(turn_toward_angle(firing ? reared : level, a.angle, CANNON_TILT_TURN));
}

void cannon_walker_active(int slot) {
    Actor& a = unit(slot);
    ActorPart& turret = a.back_parts[0];
    if (turret.fire_timer == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), MARKER_TROOPER, BACK_OFF_FRAMES, CANNON_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) {
        double target = 0.0;
        // The walker stands while the cannon's timer runs, and this comes before the retreat by
        // age.
        if (turret.fire_timer < 1) {
            target = a.age >= PUNCH_RETREAT_AGE ? -TROOPER_RUN
                                                : band_speed(dx_to_player(a), CANNON_FAR, CANNON_NEAR, CANNON_CLOSE,
                                                             TROOPER_RUN, CANNON_WALK, -CANNON_WALK);
        }
        ease_speed(a, EASE, target);
    }
    // Uses the timer as it was before this frame's firing test, so the body starts to rear up one
    // frame after a shot is called.
    cannon_walker_tilt(a, turret.fire_timer > 0);
    a.draw_offset_y = gait_bob(TROOPER_BOB, a.front_parts[0].base_angle);
    if (on_beat(a, CANNON_FIRE_PERIOD, CANNON_FIRE_AT) && a.frame % 3 == 0) turret.fire_timer = CANNON_FIRE_TIMER;
    if (turret.fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, CANNON_BRAKE, 0.0);
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, 0);
    free_when_off_view(a);
}

}  // namespace

void half1_punch_trooper_update(int slot) {
    Actor& a = unit(slot);
    // A new unit is started and then falls into the active branch below, so its first frame is not
    // lost.
    if (a.state == STATE_NEW) {
        start_ground_unit(slot, PUNCH_TROOPER);
        start_trooper_parts(a, PART_PUNCH_ARM, -4);
    }
    if (a.state == STATE_ACTIVE) {
        punch_trooper_active(slot);
    } else {
        run_trooper_death(a, SMALL_PUFF);
    }
}

void half1_gun_trooper_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        // Read before the start. The scripted path leaves substate set, and that is how
        // gun_trooper_active later knows the trooper; the ordinary path clears it through
        // start_ground_unit.
        const int32_t scripted = a.substate;
        if (scripted != 0) {
            start_unit(slot, GUN_TROOPER);
            a.subtimer = 0;
            // The scripted trooper has a fixed place and is not snapped to the ground or moved to
            // the view's edge.
            a.x = SCRIPTED_START_X;
            a.y = SCRIPTED_START_Y;
            face_right(a);
        } else {
            start_ground_unit(slot, GUN_TROOPER);
        }
        start_trooper_parts(a, PART_GUN_ARM, 4);
    }
    if (a.state == STATE_ACTIVE) {
        gun_trooper_active(slot);
    } else {
        run_trooper_death(a, SMALL_PUFF);
    }
}

void half1_heavy_walker_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        start_ground_unit(slot, HEAVY_WALKER);
        // Sets the facing once for the unit's whole life, after its position is final.
        face_player(spawned_unit_pool, slot16(slot));
        start_heavy_walker_parts(a);
    }
    if (a.state == STATE_ACTIVE) {
        heavy_walker_active(slot);
    } else if (a.state == STATE_DYING) {
        heavy_walker_dying(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        heavy_walker_wreck(slot);
    }
}

void half1_multi_leg_walker_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        start_ground_unit(slot, MULTI_LEG_WALKER);
        start_multi_leg_parts(a);
    }
    if (a.state == STATE_ACTIVE) {
        multi_leg_walker_active(slot);
    } else if (a.state == STATE_DYING) {
        explode_small_puffs(a.x, a.y, 1, 0);
        // With foot height 0 the wreck falls until its own centre reaches the ground. The airborne
        // count of 1 marks it as already falling, without which multi_leg_walker_falling could
        // miss a landing on its first frame.
        a.foot_height = 0.0;
        a.vy = 0.0;
        a.airborne_frames = 1;
        a.age = 0;
        a.y += WRECK_DROP;
        a.state = STATE_AFTER_DEATH;
    } else if (a.state == STATE_AFTER_DEATH) {
        multi_leg_walker_falling(slot);
    }
}

void half1_light_tank_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        // A start on the left needs the right-facing pose; a start on the right keeps frame 0 from
        // start_unit.
        if (start_ground_unit(slot, LIGHT_TANK)) face_right(a);
        const PartSpec back[] = {{PART_TURRET, 14, -18, 512, -1, TURRET_STRAIGHT, 0},
                                 {PART_SMALL_TRACK, -1, 17, 0, -1, 0, 1}};
        a.back_part_count = 0;
        a.front_part_count = 0;
        add_parts(a.back_parts, a.back_part_count, back, 2);
    }
    if (a.state == STATE_ACTIVE) {
        light_tank_active(slot);
    } else {
        run_trooper_death(a, SMALL_PUFF);
    }
}

void half1_heavy_tank_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        // The difficulty chooses the start row and the gun together. The active code asks for it
        // again on each frame, so it must not change while the tank lives.
        const bool hard = hard_or_insane();
        if (start_ground_unit(slot, hard ? HEAVY_TANK_HARD : HEAVY_TANK)) face_right(a);
        a.back_part_count = 0;
        a.front_part_count = 0;
        const PartSpec track[] = {{PART_LARGE_TRACK, 0, 37, 0, -1, 0, 1}};
        // The track goes in first to be back part 0 in both versions. On the lower difficulties
        // the gun is appended behind it and becomes back part 1.
        add_parts(a.back_parts, a.back_part_count, track, 1);
        if (hard) {
            const PartSpec turret[] = {{PART_TURRET, -11, -11, 512, -1, TURRET_BURST, 0}};
            add_parts(a.front_parts, a.front_part_count, turret, 1);
        } else {
            const PartSpec gun[] = {{PART_STAGE_TANK_GUN, -55, 12, 512, -1, 0, 0}};
            add_parts(a.back_parts, a.back_part_count, gun, 1);
        }
    }
    if (a.state == STATE_ACTIVE) {
        heavy_tank_active(slot);
    } else {
        // The heavy tank shares the troopers' death and differs in the kind of its last puff.
        run_trooper_death(a, LARGE_PUFF);
    }
}

void half1_flyer_update(int slot) { run_flyer(slot, false); }

void half1_diving_flyer_update(int slot) { run_flyer(slot, true); }

void half1_cannon_walker_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        // The side it came in on is not used here; the turn towards the player in the active code
        // corrects the facing while the turret is idle.
        start_ground_unit(slot, CANNON_WALKER);
        start_cannon_walker_parts(a);
    }
    if (a.state == STATE_ACTIVE) {
        cannon_walker_active(slot);
    } else {
        run_trooper_death(a, SMALL_PUFF);
    }
}
