// The common spawned units of the second sheet set: troopers, the flyer and the crawler.
// The ground troopers enter just outside the view on the side of the cell that
// released them and keep their distance band; the two flyers hover beside the
// player, the flyer making charging runs, the crawler shooting.
#include "enemies/spawned_units_second_set.h"

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "world/effects.h"
#include "world/fmf_map.h"

using namespace enemy_steps;

namespace {

// Part types of the second sheet set.
constexpr int16_t PART_WALKING_LEGS = 0, PART_PUNCH_ARM = 1, PART_PILE_GUN_ARM = 2, PART_LANDING_LEGS = 3,
                  PART_LONG_WALKING_LEGS = 4, PART_HEAVY_GUN_ARM = 5, PART_GUN_POD = 11, PART_MISSILE_BAY = 14,
                  PART_CHAIN_SEGMENT = 15, PART_LAGGING_FOLLOWER = 16, PART_LEGS_OR_ARM = 17,
                  PART_LANDING_LEGS_OR_GUN = 18, PART_CANNON_LEGS = 19, PART_DASH_FLAME = 42, PART_LEG_CHAIN = 43;
// The parent column of a part row holds this when the part hangs on nothing else. The crawler's
// leg chains put 0 and 1 there instead.
constexpr int16_t NO_PARENT = -1;

constexpr double EASE = 0.2;
constexpr int16_t BACK_OFF_FRAMES = 64;
constexpr int16_t TROOPER_MARKER = 0;

constexpr HitCircle TROOPER_CIRCLES[4] = {{14, 0, -14}, {7, 0, 4}, {7, 0, 16}, {7, 0, 28}};
constexpr HitCircle HEAVY_CIRCLES[4] = {{25, 1, -20}, {7, 0, 4}, {7, 0, 16}, {7, 0, 28}};
const SpawnedUnitStart ASSAULT_TROOPER = {
    32, {TROOPER_CIRCLES[0], TROOPER_CIRCLES[1], TROOPER_CIRCLES[2], TROOPER_CIRCLES[3]}, 4, 120, 600, 40, 45, 31, 30,
    3.2};
const SpawnedUnitStart GUN_TROOPER = {
    32, {TROOPER_CIRCLES[0], TROOPER_CIRCLES[1], TROOPER_CIRCLES[2], TROOPER_CIRCLES[3]}, 4, 120, 600, 40, 45, 31, 30,
    3.2};
const SpawnedUnitStart HEAVY_TROOPER = {
    120, {HEAVY_CIRCLES[0], HEAVY_CIRCLES[1], HEAVY_CIRCLES[2], HEAVY_CIRCLES[3]}, 4, 240, 600, 120, 90, 46, 90, 3.2};
const SpawnedUnitStart FLYER = {16, {{30, 0, 0}}, 1, 120, 480, 50, 40, 0, 0, 6.0};
const SpawnedUnitStart CRAWLER = {24, {{26, 9, -12}, {13, 18, 28}}, 2, 120, 480, 56, 56, 0, 0, 6.0};
const SpawnedUnitStart MISSILE_TROOPER = {
    120, {TROOPER_CIRCLES[0], TROOPER_CIRCLES[1], TROOPER_CIRCLES[2], TROOPER_CIRCLES[3]}, 4, 240, 600, 120, 90, 46, 90,
    3.2};

// The ground troopers' death: a puff or blast, then a lingering smoke puff.
constexpr int32_t DEATH_PUFF_AFTER = 9;
constexpr int16_t PUFF_EFFECT = 1;
constexpr double DEATH_PUFF_ABOVE = 40.0;

// Dash and crouch.
constexpr int16_t DASH_FRAMES = 40, DASH_AWAY = 2, CROUCH_FRAMES = 8;
constexpr int16_t CROUCH_DEPTH = 8, CROUCH_STEP = 2;
constexpr double TROOPER_BOB = 6.0, HEAVY_BOB = 8.0;
constexpr double DASH_SPEED = 4.8, TROOPER_WALK = 2.0;
constexpr double TROOPER_BACK_SPEED = 2.0;

// Assault trooper.
constexpr int32_t ASSAULT_REACH_MIN = 2, ASSAULT_REACH_SPREAD = 2;
constexpr int32_t ASSAULT_RETREAT_AGE = 321;
constexpr double ASSAULT_NEAR = 104.0, ASSAULT_CLOSE = 60.0, ASSAULT_DASH_FROM = 116.0, ASSAULT_DASH_TO = 280.0;
// An assault trooper's punch starts the count at 1 and the same call raises it to 2. It then grows
// by one a call and drops to 0 on passing 79, so two punches start at least 79 calls apart.
constexpr int32_t JUST_PUNCHED = 20, PUNCH_CYCLE_LAST = 79;
// These are multiplied by the drawn reach: a reach of 2 punches within 104 by 72, a reach of 3
// within 156 by 108.
constexpr double PUNCH_REACH_X = 52.0, PUNCH_REACH_Y = 36.0;
constexpr int16_t BACK_PUNCH_ARM = 0, FRONT_PUNCH_ARM = 2;
// Guns and punches wait for a frame number that divides by 3, such as the poses 0 and 3 that the
// flyers start in. The numbers between are passed over.
constexpr int FRAME_SETTLED_EVERY = 3;

// Gun trooper.
constexpr int32_t GUN_RETREAT_AGE = 401;
constexpr double GUN_NEAR = 240.0, GUN_CLOSE = 160.0, GUN_DASH_FROM = 300.0, GUN_DASH_TO = 360.0;
constexpr double FIRING_EASE = 0.1, BACK_OFF_BRAKE = 0.5;
constexpr int16_t FRONT_GUN_ARM = 2;
constexpr int16_t GUN_FIRE_PERIOD = 200, GUN_FIRE_AT = 120, GUN_FIRE_TIMER = 40;

// Heavy and missile troopers.
struct HeavyBand {
    // Beyond far the trooper walks in, at near or closer it backs away, and in between it stands.
    // fire_timer is the value loaded into both guns when they fire.
    double far, near;
    int16_t fire_timer;
};
constexpr HeavyBand HEAVY_BAND = {240.0, 160.0, 112};
constexpr HeavyBand MISSILE_BAND = {320.0, 240.0, 90};
constexpr double HEAVY_BACK_SPEED = 2.8, HEAVY_WALK = 2.8;
constexpr int16_t BACK_GUN = 0, FRONT_GUN = 1, FRONT_LEGS = 0;
constexpr int16_t HEAVY_FIRE_PERIOD = 240, HEAVY_FIRE_AT = 100;

// Flyers.
constexpr double AIM_ABOVE_PLAYER = 240.0;
constexpr int32_t FACING_RIGHT_FRAME = 3;
constexpr double HOVER_SIDE = 120.0, CRAWLER_HOVER_SIDE = 160.0, CAMERA_LIMIT_KEEP_OFF = 160.0;
constexpr int FLYER_TURN = 4;
constexpr double CLOSE_IN_SPEED = 0.4;
constexpr double FLYER_EASE = 0.1, CRAWLER_CLOSE_IN_EASE = 0.2;
constexpr int HOVER_SPEED_SPREAD = 13, HOVER_SPEED_MIN = 4;
constexpr double HOVER_SPEED_TENTHS = 10.0, FLYER_HOVER_SPEED_EIGHTHS = 8.0, CRAWLER_HOVER_SPEED_SIXTHS = 6.0;
constexpr int32_t HOVER_FRAMES = 240, HOVER_SPEED_EVERY = 60;
// Angles run so that 256 points down and 768 up, a full turn being 1024. These two therefore climb
// diagonally, 896 to the upper right and 640 to the upper left.
constexpr int16_t LEAVE_RIGHT = 896, LEAVE_LEFT = 640;
constexpr double FLYER_LEAVE_SPEED = 5.6, CRAWLER_LEAVE_SPEED = 6.0;
constexpr int16_t RUN_PERIOD = 100, RUN_AT = 20;
// This is 110 squared, to be compared with a squared distance.
constexpr double RUN_MIN_DISTANCE_SQUARED = 12100.0;
constexpr int32_t RUN_AFTER_HOVER = 60;
// Each window reaches 64 angle steps to either side of straight down (256) or straight up (768).
constexpr int16_t STRAIGHT_DOWN_FROM = 192, STRAIGHT_DOWN_TO = 320, STRAIGHT_UP_FROM = 704, STRAIGHT_UP_TO = 832;
constexpr double BRAKE = 0.4, CHARGE_ACCELERATION = 0.8, CHARGE_TOP_SPEED = 6.0, PUNCH_FROM_SPEED = 4.0;
constexpr double CHARGE_PUNCH_DY = 64.0, CHARGE_PUNCH_DX = 96.0, CLOSE_DY = 32.0, CLOSE_DX = 64.0;
constexpr double PULL_UP = 0.8, TURN_AWAY_BRAKE = 0.4;
constexpr int16_t STRAIGHT_UP = 768;
constexpr int16_t FLYER_ARM = 0, FLYER_CHAIN = 1, CRAWLER_GUN = 3;
constexpr double CLOSE_IN_ABOVE = 140.0, FLYER_HOVER_ABOVE = 120.0, CRAWLER_HOVER_ABOVE = 180.0;
constexpr int16_t CRAWLER_LEAVE_LEFT_FROM = 255, CRAWLER_LEAVE_LEFT_TO = 768;
constexpr double CRAWLER_NEAR_DX = 140.0, CRAWLER_NEAR_BOOST = 1.5;
constexpr double BOUNCE_DIVISOR = 4.0;
constexpr int16_t BOUNCE_UP_TO = 512;
// Both flyers keep these values in pattern. The order matters: flyer_active stops turning to face
// the player from FLYER_TURNING_AWAY upward, so a new attack step must stay below 10.
enum {
    FLYER_CLOSING_IN = 0,
    FLYER_HOVERING = 1,
    FLYER_BRAKING = 2,
    FLYER_CHARGING = 3,
    FLYER_CLOSING = 4,
    FLYER_PULLING_UP = 5,
    FLYER_TURNING_AWAY = 10,
    FLYER_LEAVING = 11,
};

// The reference points into the pool itself, so a write through it is seen at once by helpers that
// take the pool and a slot.
Actor& unit(int slot) { return spawned_unit_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }
// The rise after a dash is counted in landing_timer, so it no longer counts as dashing.
bool dashing(const Actor& a) { return a.dash_state > 0; }

// Ground troopers come in just beyond the view's edge on the side of the cell.
void start_ground_unit(int slot, const SpawnedUnitStart& s) {
    Actor& a = unit(slot);
    start_spawned_unit_from_row(slot16(slot), s);
    // The view's left edge lies at -scroll_x. With scroll_x at -1000 and a margin of 32, a trooper
    // released left of the player enters at 968, and one released at or right of the player enters
    // at 1032 plus the view width. The comparison still needs the release position, so x is
    // overwritten here and not sooner.
    a.x = player.x <= a.x ? -scroll_x + VIEW_WIDTH + s.edge_margin : -scroll_x - s.edge_margin;
    // The ground height depends on x, so this has to follow the move to the view's edge.
    snap_to_ground(a.x, a.y, a.foot_height);
    a.frame = 0;
    a.airborne_frames = 0;
    a.heading = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    a.state = STATE_ACTIVE;
}

// Flyers stay where they were released, beyond the view.
void start_flying_unit(int slot, const SpawnedUnitStart& s) {
    Actor& a = unit(slot);
    start_spawned_unit_from_row(slot16(slot), s);
    a.age = 0;
    a.frame = player.x > a.x ? FACING_RIGHT_FRAME : 0;
    a.airborne_frames = -1;
    // The first heading aims at a point 240 above the player, so a flyer comes in over the
    // player's head and not straight at the body.
    a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x, player.y - AIM_ABOVE_PLAYER));
    a.angle = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    // The flyers don't keep a point in these two. target_x becomes the sideways offset from the
    // player, renewed by hover_side each active frame, and target_y becomes the drawn hover speed.
    a.target_x = 0.0;
    a.target_y = 0.0;
    a.state = STATE_ACTIVE;
}

// Clearing the counts first drops whatever parts the slot's last user left. The order of the rows
// is part of the contract, because constants such as FRONT_PUNCH_ARM and CRAWLER_GUN are plain
// indexes into these lists.
void set_parts(Actor& a, const PartSpec* back, int back_count, const PartSpec* front, int front_count) {
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, back, back_count);
    add_parts(a.front_parts, a.front_part_count, front, front_count);
}

void free_when_off_view(Actor& a) {
    if (activity_box_off_view(a)) a.state = STATE_FREE;
}

// ---- Deaths.

void start_trooper_death(Actor& a) {
    explode_small_puffs(a.x, a.y, 1, 1);
    // linger_after_death measures its wait from this zero, so without it a trooper that had lived
    // past 9 would vanish on the next update.
    a.age = 0;
    a.state = STATE_AFTER_DEATH;
}

// Unlike the lighter troopers' death, this shows one puff at once, 40 above the actor's position,
// besides the blast. The closing puff still follows from linger_after_death.
void start_heavy_death(Actor& a) {
    spawn_effect(PUFF_EFFECT, a.x, a.y - DEATH_PUFF_ABOVE, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    explode_small(a.x, a.y, 1, 1);
    a.age = 0;
    a.state = STATE_AFTER_DEATH;
}

// Freeing changes nothing but the state, so x and y can still be read for the puff. The random
// rotation keeps puffs from looking alike.
void puff_and_free(Actor& a) {
    const int16_t rotation = static_cast<int16_t>(rt::rand() % ANGLE_STEPS);
    a.state = STATE_FREE;
    spawn_effect(PUFF_EFFECT, a.x, a.y, rotation, 0, 0.0, EFFECT_UPPER_LAYER);
}

void linger_after_death(Actor& a) {
    if (a.age >= DEATH_PUFF_AFTER) puff_and_free(a);
}

// Blast, puff and release happen in one call, which is why the flyers' update functions have no
// branch for the state after death.
void flyer_death(Actor& a) {
    explode_small_puffs(a.x, a.y, 1, 1);
    puff_and_free(a);
}

// ---- Dash and crouch.

void count_dash(Actor& a) {
    // The order matters. The timer is lowered first and then reloaded to 8 for as long as a dash
    // runs, so it stays at 8 through the dash and the frame that ends it, then falls 7, 6 and so
    // on to 0.
    if (a.landing_timer > 0) --a.landing_timer;
    if (a.dash_state > 0) {
        --a.dash_state;
        a.landing_timer = CROUCH_FRAMES;
    }
}

// A dashing trooper crouches, and rises again in the 8 frames after the dash.
void crouch(Actor& a) {
    if (a.landing_timer != 0) {
        // A timer still at 8 means the dash is on, so the body sinks towards 8. From 7 down the
        // aim is 0, and at 2 a frame the body needs four frames to rise, well inside the time
        // left.
        const int16_t depth = a.landing_timer >= CROUCH_FRAMES ? CROUCH_DEPTH : 0;
        a.draw_offset_y = approach_value_short(a.draw_offset_y, CROUCH_STEP, depth);
    } else {
        // The bob follows the swing of the front legs, so front part 0 must be a pair of legs.
        a.draw_offset_y = gait_bob(TROOPER_BOB, a.front_parts[FRONT_LEGS].base_angle);
    }
}

// ---- Assault trooper.

void start_assault_trooper(int slot) {
    Actor& a = unit(slot);
    start_ground_unit(slot, ASSAULT_TROOPER);
    const int reach = rt::rand() % ASSAULT_REACH_SPREAD + ASSAULT_REACH_MIN;
    // For this trooper subtimer holds the reach of the next punch and substate the punch cycle.
    // start_ground_unit zeroes both, so the draw has to come after it.
    a.subtimer = reach;
    const PartSpec back[] = {
        {PART_PUNCH_ARM, -4, -17, 512, NO_PARENT, 0, 0},
        {PART_WALKING_LEGS, 0, 0, 256, NO_PARENT, 0, 0},
        {PART_LANDING_LEGS, 0, 0, 256, NO_PARENT, 0, 0},
    };
    // The code reaches into this list by index: legs at 0 for the bob and the punching arm at 2.
    // Rows may be added at the end without moving those.
    const PartSpec front[] = {
        {PART_WALKING_LEGS, 0, 0, 768, NO_PARENT, 0, 1},    {PART_LANDING_LEGS, 0, 0, 768, NO_PARENT, 0, 1},
        {PART_PUNCH_ARM, -4, -17, 512, NO_PARENT, 0, 1},    {PART_DASH_FLAME, 7, 24, 768, NO_PARENT, 0, 0},
        {PART_PILE_GUN_ARM, -4, -17, 512, NO_PARENT, 1, 1},
    };
    set_parts(a, back, 3, front, 5);
}

// Distance picks the gait: up to 60 it backs away, up to 104 it stands, and beyond that it comes
// closer. A new dash starts from over 116 up to 280; farther out it walks, unless a dash is
// already running.
void assault_trooper_walk(Actor& a) {
    if (a.age >= ASSAULT_RETREAT_AGE) {
        ease_speed(a, EASE, -DASH_SPEED);
        // count_dash takes this from 2 to 1 and the next call sets it to 2 again. The dash thus
        // never runs out while the retreat lasts, and the crouch holds with it.
        a.dash_state = DASH_AWAY;  // it dashes off backwards for good
        return;
    }
    const double d = dx_to_player(a);
    const bool just_punched = a.substate > 0 && a.substate < JUST_PUNCHED;
    double target;
    if (d <= ASSAULT_NEAR || just_punched) {
        // Just after a punch the speed is eased twice in the frame, here and again at the end, so
        // the trooper brakes harder than it does by merely standing.
        if (just_punched) ease_speed(a, EASE, 0.0);
        target = d <= ASSAULT_CLOSE ? (dashing(a) ? -DASH_SPEED : -TROOPER_WALK) : 0.0;
    } else {
        // A dash that begins here already counts for the next line, so the higher speed applies in
        // the same frame. If the player then comes within 60, the rest of the dash carries it
        // backwards at 4.8.
        if (d > ASSAULT_DASH_FROM && d <= ASSAULT_DASH_TO && !dashing(a)) a.dash_state = DASH_FRAMES;
        target = dashing(a) ? DASH_SPEED : TROOPER_WALK;
    }
    ease_speed(a, EASE, target);
}

// Both arms punch; each punch draws a new reach of 2 or 3 steps.
void assault_trooper_punch(Actor& a) {
    // The reach was drawn at the previous punch, or at the start for the first one. Both distances
    // must fit, the pose must be settled and the last cycle must be over.
    const double reach = static_cast<double>(a.subtimer);
    if (dx_to_player(a) <= PUNCH_REACH_X * reach && a.substate == 0 && a.frame % FRAME_SETTLED_EVERY == 0 &&
        dy_to_player(a) <= PUNCH_REACH_Y * reach) {
        a.back_parts[BACK_PUNCH_ARM].fire_timer = 1;
        a.front_parts[FRONT_PUNCH_ARM].fire_timer = 1;
        a.substate = 1;
        const int next_reach = rt::rand() % ASSAULT_REACH_SPREAD + ASSAULT_REACH_MIN;
        a.subtimer = next_reach;
    }
    if (a.substate > 0) {
        ++a.substate;
        if (a.substate > PUNCH_CYCLE_LAST) a.substate = 0;
    }
}

void assault_trooper_active(int slot) {
    Actor& a = unit(slot);
    // The dash is counted before the walk reads it. Turning stops while the back arm is in its
    // punch, so the blow lands on the side it was aimed at, and the walk is skipped while the
    // trooper backs off from a map marker.
    count_dash(a);
    if (a.back_parts[BACK_PUNCH_ARM].anim_counter == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), TROOPER_MARKER, BACK_OFF_FRAMES, TROOPER_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) assault_trooper_walk(a);
    assault_trooper_punch(a);
    // All changes to the speed come before this, so the step uses the speed settled in this frame.
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, 0);
    crouch(a);
    free_when_off_view(a);
}

// ---- Gun trooper.

void start_gun_trooper(int slot) {
    Actor& a = unit(slot);
    start_ground_unit(slot, GUN_TROOPER);
    const PartSpec back[] = {
        {PART_PILE_GUN_ARM, -4, -17, 512, NO_PARENT, 0, 0},
        {PART_LEGS_OR_ARM, 0, 0, 256, NO_PARENT, 0, 0},
        {PART_LANDING_LEGS_OR_GUN, 0, 0, 256, NO_PARENT, 0, 0},
    };
    // The front gun arm must stay at index 2 and the legs at 0: the firing, turning and braking
    // checks read the first, the bob the second.
    const PartSpec front[] = {
        {PART_LEGS_OR_ARM, 0, 0, 768, NO_PARENT, 0, 1},
        {PART_LANDING_LEGS_OR_GUN, 0, 0, 768, NO_PARENT, 0, 1},
        {PART_PILE_GUN_ARM, -4, -17, 512, NO_PARENT, 0, 1},
        {PART_DASH_FLAME, 7, 24, 768, NO_PARENT, 0, 0},
    };
    set_parts(a, back, 3, front, 4);
}

void gun_trooper_walk(Actor& a) {
    // A running shot is tested before the retreat, so a trooper past its retreat age finishes
    // firing before it dashes off. It slows at half the usual rate meanwhile.
    if (a.front_parts[FRONT_GUN_ARM].fire_timer >= 1) {
        ease_speed(a, FIRING_EASE, 0.0);
        return;
    }
    if (a.age >= GUN_RETREAT_AGE) {
        ease_speed(a, EASE, -DASH_SPEED);
        a.dash_state = DASH_AWAY;
        return;
    }
    const double d = dx_to_player(a);
    double target;
    // It stands between 160 and 240, backs away when closer and walks in when farther. The stretch
    // from over 300 up to 360 starts a dash.
    if (d <= GUN_NEAR) {
        target = d <= GUN_CLOSE ? (dashing(a) ? -DASH_SPEED : -TROOPER_WALK) : 0.0;
    } else {
        if (d > GUN_DASH_FROM && d <= GUN_DASH_TO && !dashing(a)) a.dash_state = DASH_FRAMES;
        target = dashing(a) ? DASH_SPEED : TROOPER_WALK;
    }
    ease_speed(a, EASE, target);
}

void gun_trooper_active(int slot) {
    Actor& a = unit(slot);
    count_dash(a);
    // The facing is held for as long as the front gun's timer runs, so the trooper doesn't turn
    // away from its own shot.
    if (a.front_parts[FRONT_GUN_ARM].fire_timer == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), TROOPER_MARKER, BACK_OFF_FRAMES, TROOPER_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) gun_trooper_walk(a);
    crouch(a);
    // A beat that falls in the middle of a turn is lost, and the trooper waits for the next one.
    // The walk has already run by now, so its slowing for the shot starts a frame later.
    if (on_beat(a, GUN_FIRE_PERIOD, GUN_FIRE_AT) && a.frame % FRAME_SETTLED_EVERY == 0) {
        a.front_parts[FRONT_GUN_ARM].fire_timer = GUN_FIRE_TIMER;
    }
    // While backing off, the walk and its firing brake are skipped, so the brake is applied here.
    // At 0.5 it outweighs the 0.2 given to the back-off.
    if (a.front_parts[FRONT_GUN_ARM].fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, BACK_OFF_BRAKE, 0.0);
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, 0);
    free_when_off_view(a);
}

// ---- Heavy and missile troopers: the same walk with their own band and guns.

void start_heavy_trooper(int slot) {
    Actor& a = unit(slot);
    start_ground_unit(slot, HEAVY_TROOPER);
    const PartSpec back[] = {
        {PART_HEAVY_GUN_ARM, 7, -23, 512, NO_PARENT, 0, 0},
        {PART_LONG_WALKING_LEGS, 0, 16, 256, NO_PARENT, 0, 0},
    };
    // The legs must be front part 0 and the gun front part 1, with the other gun at back part 0.
    // The missile trooper keeps the same order, since heavy_walk_active serves both.
    const PartSpec front[] = {
        {PART_LONG_WALKING_LEGS, 0, 16, 768, NO_PARENT, 0, 1},
        {PART_HEAVY_GUN_ARM, 7, -23, 512, NO_PARENT, 0, 1},
    };
    set_parts(a, back, 2, front, 2);
}

void start_missile_trooper(int slot) {
    Actor& a = unit(slot);
    start_ground_unit(slot, MISSILE_TROOPER);
    const PartSpec back[] = {
        {PART_GUN_POD, 7, -23, 512, NO_PARENT, 1, 0},
        {PART_CANNON_LEGS, 0, 16, 256, NO_PARENT, 0, 0},
    };
    const PartSpec front[] = {
        {PART_CANNON_LEGS, 0, 16, 768, NO_PARENT, 0, 1},
        {PART_GUN_POD, 7, -23, 512, NO_PARENT, 1, 1},
    };
    set_parts(a, back, 2, front, 2);
}

// The band is the one difference between the two users. The heavy trooper stands from over 160 up
// to 240, the missile trooper from over 240 up to 320. There is no dash and no retreat by age
// here.
void heavy_walk_active(int slot, const HeavyBand& band) {
    Actor& a = unit(slot);
    if (a.front_parts[FRONT_GUN].fire_timer == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), 0.0);
    turn_back_at_map_marker(spawned_unit_pool, slot16(slot), TROOPER_MARKER, BACK_OFF_FRAMES, HEAVY_BACK_SPEED, EASE);
    if (a.turn_back_frames == 0) {
        if (a.front_parts[FRONT_GUN].fire_timer < 1) {
            const double d = dx_to_player(a);
            const double target = d > band.far ? HEAVY_WALK : d > band.near ? 0.0 : -HEAVY_WALK;
            ease_speed(a, EASE, target);
        } else {
            ease_speed(a, FIRING_EASE, 0.0);
        }
    }
    a.draw_offset_y = gait_bob(HEAVY_BOB, a.front_parts[FRONT_LEGS].base_angle);
    if (on_beat(a, HEAVY_FIRE_PERIOD, HEAVY_FIRE_AT) && a.frame % FRAME_SETTLED_EVERY == 0) {
        // Both guns get the same timer in the same frame, so the checks on the front gun alone can
        // speak for the pair.
        a.back_parts[BACK_GUN].fire_timer = band.fire_timer;
        a.front_parts[FRONT_GUN].fire_timer = band.fire_timer;
    }
    if (a.front_parts[FRONT_GUN].fire_timer > 0 && a.turn_back_frames != 0) ease_speed(a, BACK_OFF_BRAKE, 0.0);
    apply_walker_physics(spawned_unit_pool, slot16(slot), a.speed, 0);
    free_when_off_view(a);
}

// ---- Flyers.

void start_flyer(int slot) {
    Actor& a = unit(slot);
    start_flying_unit(slot, FLYER);
    // Back part 0 is the one whose timer ends the pull-up, and back part 1 the one that flashes as
    // a charge begins.
    const PartSpec back[] = {
        {PART_LEGS_OR_ARM, -19, 15, 0, NO_PARENT, 0, 0},
        {PART_CHAIN_SEGMENT, -3, -16, 0, NO_PARENT, 2, 0},
        {PART_LAGGING_FOLLOWER, -3, 17, 0, NO_PARENT, 4, 0},
    };
    const PartSpec front[] = {{PART_LAGGING_FOLLOWER, -5, -12, 0, NO_PARENT, 2, 0}};
    set_parts(a, back, 3, front, 1);
}

void start_crawler(int slot) {
    Actor& a = unit(slot);
    start_flying_unit(slot, CRAWLER);
    // The fifth number links the chain: the first leg piece has no parent, the second names 0 and
    // the third names 1. Moving these rows means renumbering the parents.
    const PartSpec back[] = {
        {PART_LEG_CHAIN, 0, 4, 256, NO_PARENT, 9, 0},
        {PART_LEG_CHAIN, 15, 0, 256, 0, 10, 0},
        {PART_LEG_CHAIN, 18, 0, 256, 1, 11, 0},
        {PART_MISSILE_BAY, 7, -14, 128, NO_PARENT, -3, 0},
    };
    // The gun is the fourth row because CRAWLER_GUN is 3. The three leg pieces ahead of it are
    // linked as in the back list.
    const PartSpec front[] = {
        {PART_LEG_CHAIN, 0, 4, 256, NO_PARENT, 6, 0},
        {PART_LEG_CHAIN, 15, 0, 256, 0, 7, 0},
        {PART_LEG_CHAIN, 18, 0, 256, 1, 8, 0},
        {PART_LANDING_LEGS_OR_GUN, -2, -18, 384, NO_PARENT, 0, 0},
    };
    set_parts(a, back, 4, front, 4);
}

// Along the heading, plus the knock a hit gave it.
void fly_step(Actor& a) {
    // The knock moves the position but stays out of vx and vy, which hold the flight along the
    // heading alone. The heading is wrapped first so that it is a valid index into the tables.
    a.vx = cos_table[wrap_angle(a.heading)] * a.speed;
    a.vy = sin_table[wrap_angle(a.heading)] * a.speed;
    a.x += a.vx + cos_component(a.knockback_speed, a.knockback_angle);
    a.y += a.vy + sin_component(a.knockback_speed, a.knockback_angle);
}

// It keeps to its side of the player, away from the camera limits.
double hover_side(const Actor& a, double side) {
    // The limits come before the player's side. With a left limit of 0, a flyer at 100 gets the
    // right-hand side even if it is left of the player, which steers it back from the edge. At
    // equal x it takes the left.
    if (a.x < scroll_limit_left[0] + CAMERA_LIMIT_KEEP_OFF) return side;
    if (a.x > scroll_limit_right[0] - CAMERA_LIMIT_KEEP_OFF) return -side;
    return a.x > player.x ? side : -side;
}

// The turn's sign follows the plain numeric comparison, not the shorter way round.
void step_heading_toward(Actor& a, double x, double y) {
    // For example, at heading 1000 with the target at 20 the short way is 44 steps up through the
    // wrap, yet the step is -4 and the flyer swings the long way round.
    const int direction = angle_to_point(a.x, a.y, x, y);
    a.heading =
        static_cast<int16_t>(turn_by_step(direction, a.heading, a.heading < direction ? FLYER_TURN : -FLYER_TURN));
}

double random_hover_speed(double divisor) {
    // The draw is a whole number from 4 to 16. Divided by 10 it gives 0.4 to 1.6, by 8 it gives
    // 0.5 to 2.0, and by 6 about 0.67 to 2.67.
    const int r = rt::rand() % HOVER_SPEED_SPREAD + HOVER_SPEED_MIN;
    return r / divisor;
}

double distance_squared_to_player(const Actor& a) {
    const double dx = player.x - a.x, dy = player.y - a.y;
    return dx * dx + dy * dy;
}

// A run or shot needs the beat and more than 110 between the two, so a player right beside the
// flyer doesn't set it off.
bool run_beat(const Actor& a) {
    return on_beat(a, RUN_PERIOD, RUN_AT) && distance_squared_to_player(a) > RUN_MIN_DISTANCE_SQUARED;
}

bool heading_straight_up_or_down(int16_t heading) {
    return (heading >= STRAIGHT_DOWN_FROM && heading <= STRAIGHT_DOWN_TO) ||
           (heading >= STRAIGHT_UP_FROM && heading <= STRAIGHT_UP_TO);
}

void flyer_hover(Actor& a) {
    step_heading_toward(a, player.x + a.target_x, player.y - FLYER_HOVER_ABOVE);
    // substate adds up all hovering and isn't cleared by a run, so the 240 frames are a total for
    // the flyer's life. subtimer restarts after each run or bounce and spaces the runs.
    ++a.substate;
    ++a.subtimer;
    if (a.substate > HOVER_FRAMES && (a.facing == ACTOR_FACING_LEFT || a.facing == ACTOR_FACING_RIGHT)) {
        a.pattern = FLYER_TURNING_AWAY;
        // From here subtimer is no longer a count but the angle to leave along, read by the two
        // leaving steps.
        a.subtimer = a.facing == ACTOR_FACING_RIGHT ? LEAVE_RIGHT : LEAVE_LEFT;
    }
    if (a.substate % HOVER_SPEED_EVERY == 0) a.target_y = random_hover_speed(FLYER_HOVER_SPEED_EIGHTHS);
    ease_speed(a, FLYER_EASE, a.target_y);
    // The run check sets the pattern outright, as the game has it.
    if (run_beat(a) && a.subtimer > RUN_AFTER_HOVER) {
        // A heading near the vertical keeps it hovering until a later beat. On a frame that has
        // just chosen to leave, subtimer already holds the angle and passes the test for 60, so a
        // beat puts the departure off until it hovers again.
        a.pattern = heading_straight_up_or_down(a.heading) ? FLYER_HOVERING : FLYER_BRAKING;
    }
}

// One step runs per frame and a change of pattern acts from the next. A full run goes through
// braking, charging, closing and pulling up, then back to hovering; turning away leads to leaving,
// which lasts until the flyer is out of view.
void flyer_pattern(Actor& a) {
    switch (a.pattern) {
    case FLYER_CLOSING_IN:
        step_heading_toward(a, player.x + a.target_x, player.y - CLOSE_IN_ABOVE);
        ease_speed(a, FLYER_EASE, CLOSE_IN_SPEED);
        // The exact comparison needs ease_speed to end on the target value itself; coming merely
        // close would keep the flyer in this step.
        if (a.speed == CLOSE_IN_SPEED) {
            a.pattern = FLYER_HOVERING;
            a.subtimer = 0;
            a.target_y = random_hover_speed(HOVER_SPEED_TENTHS);
        }
        break;
    case FLYER_HOVERING: flyer_hover(a); break;
    case FLYER_BRAKING:
        a.speed -= BRAKE;
        if (a.speed <= 0.0) {
            a.speed = 0.0;
            // The aim is taken once, from a standstill, at the player's height and half the hover
            // offset to its own side, 60 from the player. The heading isn't steered again during
            // the charge, so a player who moves can escape it.
            a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x + a.target_x / 2.0, player.y));
            a.pattern = FLYER_CHARGING;
            a.back_parts[FLYER_CHAIN].fire_timer = 1;  // its flash
        }
        break;
    case FLYER_CHARGING:
        a.speed += CHARGE_ACCELERATION;
        // From rest it gains 0.8 a frame and is held at 6.0 on the eighth. The punch needs more
        // than 4.0, so it can't come in the first few frames even at close range.
        if (a.speed > CHARGE_TOP_SPEED) a.speed = CHARGE_TOP_SPEED;
        if (a.speed > PUNCH_FROM_SPEED && dy_to_player(a) <= CHARGE_PUNCH_DY && dx_to_player(a) <= CHARGE_PUNCH_DX) {
            a.back_parts[FLYER_ARM].fire_timer = 1;
            a.pattern = FLYER_CLOSING;
        }
        break;
    case FLYER_CLOSING:
        // Speed and heading stay as they were until the player is within 64 by 32, so the punch is
        // thrown on the way in and the pull-up waits for contact range.
        if (dy_to_player(a) <= CLOSE_DY && dx_to_player(a) <= CLOSE_DX) a.pattern = FLYER_PULLING_UP;
        break;
    case FLYER_PULLING_UP:
        a.speed -= PULL_UP;
        if (a.speed <= 0.0) {
            // Without this the speed would turn negative and the flyer would slide backwards along
            // its heading. From 6.0 the stop takes eight frames.
            a.speed = 0.0;
            a.heading = STRAIGHT_UP;
            // Only the punching arm counts its timer down: where back 0 is a pair
            // of legs the flyer hangs here until it is shot or leaves the view.
            if (a.back_parts[FLYER_ARM].fire_timer == 0) {
                a.pattern = FLYER_HOVERING;
                a.subtimer = 0;
            }
        }
        break;
    case FLYER_TURNING_AWAY:
        a.heading = static_cast<int16_t>(turn_toward_angle(a.subtimer, a.heading, FLYER_TURN));
        ease_speed(a, TURN_AWAY_BRAKE, 0.0);
        if (a.speed <= 0.0) a.pattern = FLYER_LEAVING;
        break;
    case FLYER_LEAVING:
        a.heading = static_cast<int16_t>(turn_toward_angle(a.subtimer, a.heading, FLYER_TURN));
        ease_speed(a, FLYER_EASE, FLYER_LEAVE_SPEED);
        break;
    default: break;
    }
}

bool hit_map(const Actor& a, double old_x, double old_y) {
    return probe_map_step(a.x, a.y, old_x, old_y, 0) != PROBE_NONE;
}

// A floor hit while diving turns it upward at a quarter of its speed.
bool bounce_off_map(Actor& a, double old_x, double old_y) {
    if (!hit_map(a, old_x, old_y)) return false;
    // The mirror keeps the sideways direction and reverses the vertical one: 200, down to the
    // right, becomes 824, up to the right. Headings above 512 already climb and are left alone.
    if (a.heading <= BOUNCE_UP_TO) a.heading = static_cast<int16_t>(wrap_angle(ANGLE_STEPS - a.heading));
    a.speed /= BOUNCE_DIVISOR;
    return true;
}

void flyer_active(int slot) {
    Actor& a = unit(slot);
    // It holds its facing through a punch, and also once it has begun to leave, since the way out
    // was chosen from that facing.
    if (a.back_parts[FLYER_ARM].anim_counter == 0 && a.pattern < FLYER_TURNING_AWAY) {
        turn_toward_player_4pose(spawned_unit_pool, slot16(slot), -1.0);
    }
    // The position before the step is kept so that the map probe can cover the whole stretch flown
    // in this frame.
    const double old_x = a.x, old_y = a.y;
    if (activity_box_off_view(a)) {
        a.state = STATE_FREE;
    } else {
        fly_step(a);
        // The side is worked out from the new position and before the pattern runs, because the
        // pattern steers by it.
        a.target_x = hover_side(a, HOVER_SIDE);
        flyer_pattern(a);
    }
    if (bounce_off_map(a, old_x, old_y)) {
        // A bounce replaces whatever step was under way, a charge or a departure included.
        // substate is kept, so a flyer past its 240 frames soon chooses to leave again.
        a.pattern = FLYER_HOVERING;
        a.subtimer = 0;
    }
}

void crawler_pattern(Actor& a) {
    switch (a.pattern) {
    case FLYER_CLOSING_IN:
        step_heading_toward(a, player.x + a.target_x, player.y - FLYER_HOVER_ABOVE);
        ease_speed(a, CRAWLER_CLOSE_IN_EASE, CLOSE_IN_SPEED);
        if (a.speed == CLOSE_IN_SPEED) {
            a.pattern = FLYER_HOVERING;
            a.target_y = random_hover_speed(HOVER_SPEED_TENTHS);
        }
        break;
    case FLYER_HOVERING: {
        step_heading_toward(a, player.x + a.target_x, player.y - CRAWLER_HOVER_ABOVE);
        ++a.substate;
        if (a.substate > HOVER_FRAMES) {
            // The crawler has no braking step: this value falls to the default branch, which turns
            // it to the exit angle and speeds it up together.
            a.pattern = FLYER_BRAKING;
            // Headings from 256 to 767 count as left, so straight down leaves to the left and
            // straight up to the right.
            const bool heading_left = a.heading > CRAWLER_LEAVE_LEFT_FROM && a.heading < CRAWLER_LEAVE_LEFT_TO;
            a.subtimer = heading_left ? LEAVE_LEFT : LEAVE_RIGHT;
        }
        double aimed = a.target_y;  // this frame flies at the speed drawn before
        if (a.substate % HOVER_SPEED_EVERY == 0) a.target_y = random_hover_speed(CRAWLER_HOVER_SPEED_SIXTHS);
        // The boost works on the local copy, so it doesn't build up in target_y from frame to
        // frame.
        if (dx_to_player(a) < CRAWLER_NEAR_DX) aimed *= CRAWLER_NEAR_BOOST;
        ease_speed(a, FLYER_EASE, aimed);
        break;
    }
    default:  // leaving
        a.heading = static_cast<int16_t>(turn_toward_angle(a.subtimer, a.heading, FLYER_TURN));
        ease_speed(a, FLYER_EASE, CRAWLER_LEAVE_SPEED);
        break;
    }
}

void crawler_active(int slot) {
    Actor& a = unit(slot);
    if (a.front_parts[CRAWLER_GUN].fire_timer == 0) turn_toward_player_4pose(spawned_unit_pool, slot16(slot), -1.0);
    const double old_x = a.x, old_y = a.y;
    if (activity_box_off_view(a)) {
        a.state = STATE_FREE;
    } else {
        fly_step(a);
        a.target_x = hover_side(a, CRAWLER_HOVER_SIDE);
        crawler_pattern(a);
        // This stands outside the pattern, so the crawler can shoot while closing in or leaving as
        // well as while hovering.
        if (run_beat(a)) a.front_parts[CRAWLER_GUN].fire_timer = 1;  // a shot in stage 5
    }
    // The result is dropped, unlike in flyer_active: the crawler keeps its pattern and just
    // carries on with the new heading and a quarter of its speed.
    bounce_off_map(a, old_x, old_y);
}

}  // namespace

// The start isn't tied to the next test by an else, so a new trooper is set up and takes its first
// active step in the same call. The other update functions work the same way.
void half2_assault_trooper_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_assault_trooper(slot);
    if (a.state == STATE_ACTIVE) {
        assault_trooper_active(slot);
    } else if (a.state == STATE_DYING) {
        start_trooper_death(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        linger_after_death(a);
    }
}

void half2_gun_trooper_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_gun_trooper(slot);
    if (a.state == STATE_ACTIVE) {
        gun_trooper_active(slot);
    } else if (a.state == STATE_DYING) {
        start_trooper_death(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        linger_after_death(a);
    }
}

void half2_heavy_trooper_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_heavy_trooper(slot);
    if (a.state == STATE_ACTIVE) {
        heavy_walk_active(slot, HEAVY_BAND);
    } else if (a.state == STATE_DYING) {
        start_heavy_death(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        linger_after_death(a);
    }
}

// A dying flyer is freed within this call, so no later state has to be handled.
void half2_flyer_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_flyer(slot);
    if (a.state == STATE_ACTIVE) {
        flyer_active(slot);
    } else if (a.state == STATE_DYING) {
        flyer_death(a);
    }
}

void half2_crawler_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_crawler(slot);
    if (a.state == STATE_ACTIVE) {
        crawler_active(slot);
    } else if (a.state == STATE_DYING) {
        flyer_death(a);
    }
}

// It differs from the heavy trooper in its start row, its parts and its band; walking and dying
// are shared, so a change there alters both.
void half2_missile_trooper_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_missile_trooper(slot);
    if (a.state == STATE_ACTIVE) {
        heavy_walk_active(slot, MISSILE_BAND);
    } else if (a.state == STATE_DYING) {
        start_heavy_death(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        linger_after_death(a);
    }
}
