// The stage-1 mid-boss, a land battleship on two tracks, its parts and the
// buildings it crushes. It lies dormant until the player passes trigger 0,
// then comes in from the left of the view, races to its arena crushing the
// buildings on its way, rolls after the player firing its guns and, once its
// core is destroyed, burns and stays on the map as a wreck.
#include <cmath>

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "services/sound.h"
#include "stages/stage1/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "world/items.h"

using namespace enemy_steps;

namespace {

// The hull's set-up.
constexpr int32_t HULL_HIT_POINTS = 10;
constexpr double HULL_DORMANT_SPEED = 1.9;
constexpr int32_t HULL_ACTIVE_X = 560, HULL_ACTIVE_Y = 600, HULL_DRAW_X = 560, HULL_DRAW_Y = 140;
constexpr double HULL_FOOT_HEIGHT = 133.0;
constexpr int16_t FRONT_PARTS = 13;
constexpr int32_t FRAME_ALIVE = 0, FRAME_WRECK = 1, FRAME_DORMANT = 2;
// Values of the hull's substate. It starts at WAITING and goes through RACING to FIGHTING.
enum { FIGHTING = 0, RACING = 1, WAITING = 2 };

// Part indices and types.
constexpr int16_t REAR_TRACK = 0, CORE = 2, AA_GUN_A = 3, AA_GUN_B = 4, AA_GUN_C = 5, LEFT_MAIN_GUN = 6,
                  RIGHT_MAIN_GUN = 7, TURRET_A = 8, TURRET_B = 9, TURRET_C = 10;
constexpr int16_t PART_TRACK = 24, PART_CORE = 25, PART_TURRET = 26, PART_MAIN_GUN = 27, PART_AA_GUN = 29,
                  PART_TARGET_MARKER = 13;
struct HullPart {
    int16_t type;
    double offset_x, offset_y;
    int16_t angle;
};
// A row's place in this table is its part index, since start_battleship numbers the rows as it
// goes. Moving a row means changing the index constants, which the schedules and the hull's own
// code use.
constexpr HullPart HULL_PARTS[] = {
    {PART_TRACK, -312, 86, 512},     {PART_TRACK, 264, 86, 512},   {PART_CORE, 15, -161, 0},
    {PART_AA_GUN, -114, -67, 0},     {PART_AA_GUN, 65, -67, 0},    {PART_AA_GUN, 125, -67, 0},
    {PART_MAIN_GUN, -58, -200, 512}, {PART_MAIN_GUN, 30, -200, 0}, {PART_TURRET, -337, -101, 0},
    {PART_TURRET, -195, -148, 0},    {PART_TURRET, 287, -100, 0},  {PART_TARGET_MARKER, 15, -161, 0},
};

// Waking and racing in.
constexpr double WAKE_LEFT_OF_VIEW = 560.0;
constexpr int16_t HIT_MODE_AWAKE = 7;
// Wider than the 560 given at set-up, because waking puts the hull 560 to the left of the view.
constexpr int32_t RACE_ACTIVE_X = 800;
constexpr double RACE_TARGET_X = 5120.0;
constexpr double RACE_SPEED = -8.0;  // facing left, a negative speed runs right
constexpr double ARRIVED_WITHIN = 20.0;
// Distance from the hull's centre to the front that crushes buildings, on the right since it races
// that way.
constexpr int32_t FRONT_AHEAD = 444;
constexpr int TREAD_DUST_EVERY = 4, REAR_DUST_AT = 0, FRONT_DUST_AT = 2;
constexpr int16_t EFFECT_TREAD_DUST = 18;
constexpr double REAR_DUST_DX = -132.0, FRONT_DUST_DX = 446.0, DUST_DY = 136.0;

// Fighting.
constexpr int16_t MARKER_KIND = 1, TURN_BACK_FRAMES = 64;
constexpr double TURN_BACK_SPEED = 1.2, TURN_BACK_STEP = 0.1;
constexpr double SPEED_STEP = 0.1;
constexpr double ROLL_SPEED = 2.4;
constexpr int RESAMPLE_TARGET_EVERY = 240;
constexpr int16_t SCHEDULE_PERIOD = 2400;
// These are written into a part's fire timer. Turrets and anti-aircraft guns react to a value
// above 0, but the main guns need one above SWEEP_ENDED, because 1 tells them that a sweep is
// over.
constexpr int16_t TURRET_SHOT = 1, AA_BURST = 3, MAIN_GUN_SWEEP = 2;
// One order to one gun: the part index, the frame of the cycle before difficulty scaling, and the
// value for its fire timer.
struct ScheduleEntry {
    int16_t part, at, command;
};
constexpr ScheduleEntry EASY_SCHEDULE[] = {
    {TURRET_A, 60, TURRET_SHOT},  {TURRET_A, 240, TURRET_SHOT}, {TURRET_B, 180, TURRET_SHOT},
    {TURRET_C, 120, TURRET_SHOT}, {TURRET_C, 300, TURRET_SHOT},
};
constexpr ScheduleEntry HARD_SCHEDULE[] = {
    {TURRET_A, 50, TURRET_SHOT},  {TURRET_A, 250, TURRET_SHOT}, {TURRET_B, 100, TURRET_SHOT},
    {TURRET_B, 300, TURRET_SHOT}, {TURRET_C, 150, TURRET_SHOT}, {TURRET_C, 350, TURRET_SHOT},
};
constexpr ScheduleEntry SHARED_SCHEDULE[] = {
    {AA_GUN_A, 20, AA_BURST},
    {AA_GUN_C, 130, AA_BURST},
    {AA_GUN_B, 240, AA_BURST},
    {LEFT_MAIN_GUN, 300, MAIN_GUN_SWEEP},
    {RIGHT_MAIN_GUN, 300, MAIN_GUN_SWEEP},
};
constexpr int16_t SWEEP_ENDED = 1;

// The hull bobs with its rear track.
constexpr int16_t BOB_AMPLITUDE = 3, BOB_STEP = 16;
constexpr int16_t SLOPE_TURN = 8;

// Death.
constexpr int32_t STATE_BURNING = 4;
constexpr int SMOKE_EVERY = 8;
constexpr int16_t EFFECT_LARGE_SMOKE = 24;
// Frames of the burning state: smoke until 64, the change to a wreck at 64 exactly, then more
// smoke, last at 248, the final multiple of 8 within the limit.
constexpr int32_t WRECK_AT = 64, LAST_SMOKE_AT = 255;
struct Offset {
    double dx, dy;
};
constexpr Offset FIRST_SMOKE[] = {{-333, -78}, {-195, -128}, {-15, -90}, {15, -90}};
constexpr Offset WRECK_BLASTS[] = {{-323, -24}, {-32, 35}, {284, -32}};
constexpr int32_t ROUTE_SIGN_BANNER = 15;
constexpr int16_t FULL_FLASH = 255;

// Parts.
constexpr int TRACK_RATE = 8;
constexpr int16_t TRACK_FRAMES = 4, TRACK_END_FRAME = FRAME_WRECK;
constexpr int32_t CORE_HIT_POINTS = 1800, TURRET_HIT_POINTS = 440, MAIN_GUN_HIT_POINTS = 900, AA_GUN_HIT_POINTS = 500;
constexpr int16_t HIT_MODE_TAKES_DAMAGE = 5;
constexpr HitCircle CORE_CIRCLES[] = {{65, -29, -9}, {36, -91, -37}, {40, 23, -32}, {19, 24, 42}, {12, -76, 45}};
constexpr HitCircle TURRET_CIRCLE = {40, 0, 16};
constexpr int32_t PART_DORMANT_FRAME = 5, PART_AWAKE_FRAME = 0, TURRET_WRECK_FRAME = 1;
constexpr int BULLET_ROCKET = 22;
// A fan around straight up, 768, with 32 to each side. Each angle pairs with the ROCKET_DX of the
// same index, so the left rocket also starts on the left.
constexpr int16_t ROCKET_ANGLES[] = {736, 768, 800};
constexpr double ROCKET_DX[] = {-28.0, 0.0, 28.0};
constexpr double ROCKET_DY = -7.0;
constexpr double ROCKET_SPEED_EASY = 3.5, ROCKET_SPEED_HARD = 4.8;
// Main guns: easy and normal sweep out and stop firing on the way back; hard
// and insane sweep straight down and fire all through.
constexpr int16_t EASY_SWEEP_INNER = 192, EASY_SWEEP_OUTER = 320, REST_SPLIT = 256;
constexpr int EASY_SWEEP_OUT_STEP = 1, EASY_SWEEP_BACK_STEP = 3;
constexpr int16_t EASY_HOLD_ABOVE = 15;
constexpr int16_t EASY_SHOT_EVERY = 20;
constexpr int16_t HARD_SWEEP_TARGET = 256;
constexpr int HARD_SWEEP_STEP = 2;
constexpr int16_t HARD_HOLD_FROM = 20;
constexpr int16_t HARD_SHOT_EVERY = 12;
constexpr int BULLET_STRAIGHT = 0;
constexpr double MAIN_GUN_SPEED = 4.8, MAIN_GUN_MUZZLE = 7.0;
// Anti-aircraft guns.
constexpr int AA_FRAME_EVERY = 4;
constexpr int32_t AA_RAISED_FRAME = 3;
constexpr int16_t AA_FIRE_AT = 4, AA_DONE_AT = 8;
constexpr int BULLET_GROUND_WAVE = 14;
constexpr int16_t AA_ANGLE = 768;
constexpr double AA_SPEED = 4.8, AA_MUZZLE_DY = -10.0;

// Buildings.
struct BuildingKind {
    // Indexed by type from 13. Reach is how far ahead of the hull's front the building gives way,
    // and fly_vx how fast it is thrown to the right.
    double foot_height;
    int32_t reach;
    double fly_vx;
};
constexpr BuildingKind BUILDING_KINDS[] = {{100.0, 110, 8.0}, {148.0, 110, 8.0}, {24.0, 0, 2.0}};
constexpr int16_t FIRST_BUILDING_TYPE = 13;
constexpr int32_t BUILDING_ACTIVE_BOX = 480, BUILDING_DRAW_X = 80, BUILDING_DRAW_Y = 75;
constexpr double BUILDING_BASE = 42.0;
constexpr int16_t COLLAPSE_TILT = 16;
constexpr int RUBBLE_PIECES = 16;
constexpr int16_t RUBBLE_FIRST_KIND = 13;
constexpr double BUILDING_FLY_VY = -1.6;
constexpr double GONE_RIGHT_OF_VIEW = 720.0;
constexpr double BUILDING_GRAVITY = 0.15000000596046448;  // 0.15 in single precision
constexpr int16_t TILT_STEP = 2, FALLEN_TILT = 192;

// Besides the turret schedule this picks the rocket speed and the main guns' way of sweeping.
bool hard_schedule() { return get_difficulty() >= DIFFICULTY_HARD; }

// The core's hit points are the boss's life: they fill the gauge and decide its death, not the
// hull's own.
ActorPart& core_of(Actor& a) { return a.front_parts[CORE]; }

void start_battleship(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, HULL_HIT_POINTS);
    a.frame = FRAME_ALIVE;
    a.vx = a.vy = 0.0;
    a.speed = HULL_DORMANT_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = WAITING;
    a.subtimer = 0;
    set_boxes(a, HULL_ACTIVE_X, HULL_ACTIVE_Y, HULL_DRAW_X, HULL_DRAW_Y);
    a.foot_height = HULL_FOOT_HEIGHT;
    snap_to_ground(a.x, a.y, HULL_FOOT_HEIGHT);
    int16_t i = 0;
    for (const HullPart& h : HULL_PARTS) init_part(a.front_parts, i++, h.type, h.offset_x, h.offset_y, h.angle, 0);
    // Starting from 1 also keeps the hull's death test, life below 1, from passing before the core
    // has run.
    core_of(a).hit_points = 1;  // the core's own first frame sets its real life
    a.front_part_count = FRONT_PARTS;
    a.frame = FRAME_DORMANT;
}

// Moves the dormant hull from its place on the map to just left of the view and starts the race.
// The speed is set at once, without easing.
void wake(Actor& a) {
    clear_map_barrier();
    a.x = -scroll_x - WAKE_LEFT_OF_VIEW;
    a.frame = FRAME_ALIVE;
    // This is also the parts' signal to wake: they show their dormant frame while the hull's hit
    // mode is 0.
    a.hit_mode = HIT_MODE_AWAKE;
    a.active_margin_x = RACE_ACTIVE_X;
    a.substate = RACING;
    a.target_x = RACE_TARGET_X;
    a.speed = RACE_SPEED;
    a.age = 0;
    // A maximum of 0 counts as unset; become_wreck puts it back to 0.
    if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = core_of(a).hit_points;
    enemy_gauge_value[0] = core_of(a).hit_points;
    request_sound(SOUND_STAGE_48);
}

void tread_dust(const Actor& a, double dx) {
    const int r = rt::rand();
    spawn_effect(EFFECT_TREAD_DUST, a.x + dx, a.y + DUST_DY, static_cast<int16_t>(r % 1024), 0, 0.0,
                 EFFECT_UPPER_LAYER);
}

// Arrival is a window of 20 to either side of the target, which steps of 8 cannot jump over. Until
// then the front's map x is published for the buildings: a hull at 3000 gives 3444, and a building
// at 3550 with a reach of 110 falls.
void race_in(Actor& a) {
    if (std::fabs(a.target_x - a.x) <= ARRIVED_WITHIN) {
        a.substate = FIGHTING;
        a.age = 0;
    }
    stage_event_value = static_cast<int32_t>(a.x) + FRONT_AHEAD;
    // Rear and front dust take turns, two frames apart.
    if (a.age % TREAD_DUST_EVERY == REAR_DUST_AT) tread_dust(a, REAR_DUST_DX);
    if (a.age % TREAD_DUST_EVERY == FRONT_DUST_AT) tread_dust(a, FRONT_DUST_DX);
}

// The hull brakes while the left main gun's timer runs; both main guns are ordered at the same
// moment, so one stands for the pair. During a turn back from a map marker the speed is left
// alone. Otherwise nearness is judged by the sampled target_x, but the direction by the side the
// player is on now.
void roll_after_player(Actor& a) {
    if (a.front_parts[LEFT_MAIN_GUN].fire_timer > 0) {
        ease_speed(a, SPEED_STEP, 0.0);
    } else if (a.turn_back_frames == 0) {
        if (std::fabs(a.target_x - a.x) <= ARRIVED_WITHIN) {
            ease_speed(a, SPEED_STEP, 0.0);
        } else {
            // The hull faces left, so a positive speed takes it left and a negative one right.
            ease_speed(a, SPEED_STEP, player_on_left(a) ? ROLL_SPEED : -ROLL_SPEED);
        }
    }
}

// The period and the moments are scaled alike, so difficulty stretches or shrinks the whole
// pattern. The match is exact, which gives one order per entry in a period as age counts up, and
// an order overwrites whatever the timer held.
void command_guns(Actor& a, const ScheduleEntry* entries, int count) {
    const int16_t period = scale_interval_by_difficulty(SCHEDULE_PERIOD);
    for (int i = 0; i < count; ++i) {
        if (a.age % period == scale_interval_by_difficulty(entries[i].at)) {
            a.front_parts[entries[i].part].fire_timer = entries[i].command;
        }
    }
}

void fight(int slot, Actor& a) {
    turn_back_at_map_marker(map_enemy_pool, static_cast<int16_t>(slot), MARKER_KIND, TURN_BACK_FRAMES, TURN_BACK_SPEED,
                            TURN_BACK_STEP);
    roll_after_player(a);
    // Sampled after the roll, so the hull acts on the new target from the next frame.
    if (a.age % RESAMPLE_TARGET_EVERY == 0) a.target_x = player.x;
    if (hard_schedule()) {
        command_guns(a, HARD_SCHEDULE, int(sizeof HARD_SCHEDULE / sizeof HARD_SCHEDULE[0]));
    } else {
        command_guns(a, EASY_SCHEDULE, int(sizeof EASY_SCHEDULE / sizeof EASY_SCHEDULE[0]));
    }
    command_guns(a, SHARED_SCHEDULE, int(sizeof SHARED_SCHEDULE / sizeof SHARED_SCHEDULE[0]));
    // The gun holds this value for one update and then clears it, so the hull sees it between the
    // two. Setting age to 0 there starts the whole schedule again, long before the 2400-frame
    // period is up.
    if (a.front_parts[LEFT_MAIN_GUN].fire_timer == SWEEP_ENDED) a.age = 0;
}

// Returns false while the hull still waits for the trigger.
bool battleship_active(int slot, Actor& a) {
    if (a.substate == WAITING) {
        // Two conditions: the trigger is set, and the view's right edge has passed the place where
        // the hull lies. Until then it has no physics, bob or gauge.
        if (boss_triggers[0] != 1 || !(-scroll_x + VIEW_WIDTH > a.x)) return false;
        wake(a);
    }
    if (a.substate == RACING) {
        race_in(a);
    } else if (a.substate == FIGHTING) {
        fight(slot, a);
    }
    a.bob_phase = a.front_parts[REAR_TRACK].base_angle;
    apply_bob(map_enemy_pool, static_cast<int16_t>(slot), BOB_AMPLITUDE, BOB_STEP, 0);
    apply_walker_physics(map_enemy_pool, static_cast<int16_t>(slot), a.speed, SLOPE_TURN);
    // The state test keeps a hull that is already dying or burning from being sent back to the
    // start of its death.
    if (core_of(a).hit_points < 1 && a.state < STATE_DYING) a.state = STATE_DYING;
    enemy_gauge_value[0] = core_of(a).hit_points;
    return true;
}

void smoke_at(const Actor& a, const Offset* points, int count) {
    for (int i = 0; i < count; ++i) {
        spawn_effect_at_offset(a.x + points[i].dx, a.y + points[i].dy, EFFECT_LARGE_SMOKE, 0, 0, 0, 0);
    }
}

void become_wreck(Actor& a) {
    a.frame = FRAME_WRECK;
    midboss_done = 1;
    spawn_info_banner(ROUTE_SIGN_BANNER, 0, 0);
    screen_flash = FULL_FLASH;
    for (const Offset& o : WRECK_BLASTS) explode_medium_shrapnel(a.x + o.dx, a.y + o.dy, 1, 0);
    enemy_gauge_max[0] = 0;
    request_sound(SOUND_BOSS_DEATH);
}

// Age was set to 0 when the burning began, and the wreck step tests for 64 exactly, so its blasts,
// banner and flash come once.
void burn(Actor& a) {
    constexpr int first_count = int(sizeof FIRST_SMOKE / sizeof FIRST_SMOKE[0]);
    constexpr int wreck_count = int(sizeof WRECK_BLASTS / sizeof WRECK_BLASTS[0]);
    if (a.age < WRECK_AT) {
        if (a.age % SMOKE_EVERY == 0) smoke_at(a, FIRST_SMOKE, first_count);
    } else if (a.age == WRECK_AT) {
        become_wreck(a);
    } else if (a.age <= LAST_SMOKE_AT && a.age % SMOKE_EVERY == 0) {
        smoke_at(a, WRECK_BLASTS, wreck_count);
    }
}

}  // namespace

// The states fall through within one frame: a core found destroyed sets dying, which blasts and
// becomes burning, and the first smoke follows at age 0. Nothing here frees the slot, which is how
// the wreck stays.
void stage1_midboss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_battleship(slot);
    if (a.state == STATE_ACTIVE && !battleship_active(slot, a)) return;
    if (a.state == STATE_DYING) {
        explode_medium(a.x, a.y, 1, 0);
        a.state = STATE_BURNING;
        a.age = 0;
        enemy_gauge_value[0] = 0;
    }
    if (a.state == STATE_BURNING) burn(a);
}

// ---- buildings ------------------------------------------------------------------

namespace {

// The type must be 13 to 15, which the update checks before calling. Subtimer holds the reach, not
// a time.
void start_building(Actor& a) {
    const BuildingKind& k = BUILDING_KINDS[a.type - FIRST_BUILDING_TYPE];
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.hit_points = a.max_hit_points = a.score_value = 0;
    a.frame = 0;
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) a.hit_radius[i] = 0;
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, BUILDING_ACTIVE_BOX, BUILDING_ACTIVE_BOX, BUILDING_DRAW_X, BUILDING_DRAW_Y);
    a.foot_height = k.foot_height;
    a.subtimer = k.reach;
    // Shifts the placed position to suit the sprite's height: a foot height of 100 moves it up by
    // 58, 148 up by 106, and 24 down by 18.
    a.y -= k.foot_height - BUILDING_BASE;
    a.facing = ACTOR_FACING_LEFT;
    a.back_part_count = 0;
}

void throw_rubble(const Actor& a) {
    for (int i = 0; i < RUBBLE_PIECES; ++i) {
        // Each random number is drawn in a statement of its own because C++ does not fix the order
        // in which arguments are evaluated; inside the call, the values could land in different
        // places.
        const int ra = rt::rand();
        const int rb = rt::rand();
        const int rc = rt::rand();
        const int rd = rt::rand();
        const int re = rt::rand();
        const int rf = rt::rand();
        const double speed = (ra % 48) / 6;  // whole pixels: an integer division
        spawn_effect_variant(static_cast<int16_t>(rf % 3 + RUBBLE_FIRST_KIND), a.x + (re % 81 - 40),
                             a.y + a.foot_height + (rd % 201 - 100), static_cast<int16_t>(rc % 1024),
                             static_cast<int16_t>(rb % 191 + 832), speed, 1);
    }
}

// Substate 1 makes this happen once and hands the building to fly_off, which already runs in the
// same frame.
void collapse(Actor& a) {
    a.frame = 1;
    a.substate = 1;
    a.angle = COLLAPSE_TILT;
    throw_rubble(a);
    request_sound(SOUND_EXPLOSION_MEDIUM);
    explode_small(a.x, a.y + a.foot_height, 0, 0);
    a.age = 0;
    a.vx = BUILDING_KINDS[a.type - FIRST_BUILDING_TYPE].fly_vx;
    a.vy = BUILDING_FLY_VY;
}

// The building rises at first, by 1.6, and begins to sink after eleven additions of gravity. Its
// tilt grows by 2 from 16, so it is freed at 194, on the 89th step, unless it first gets 720
// beyond the view's left edge.
void fly_off(Actor& a) {
    a.x += a.vx;
    a.y += a.vy;
    if (a.x > -scroll_x + GONE_RIGHT_OF_VIEW) {
        a.state = STATE_FREE;
        return;
    }
    a.vy += BUILDING_GRAVITY;
    a.angle = static_cast<int16_t>(wrap_angle(a.angle + TILT_STEP));
    if (a.angle > FALLEN_TILT) a.state = STATE_FREE;
}

}  // namespace

void stage1_building_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // Guards the table lookups in start_building and collapse, which index by type without a
    // check.
    if (a.type < FIRST_BUILDING_TYPE || a.type > FIRST_BUILDING_TYPE + 2) return;
    if (a.state == STATE_NEW) start_building(a);
    if (a.substate == 0 && stage_event_value + a.subtimer >= a.x) collapse(a);
    if (a.substate == 1) fly_off(a);
}

// ---- parts ------------------------------------------------------------------------

void stage1_midboss_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_track_part(pool, slot, parts, index, TRACK_RATE, TRACK_FRAMES, TRACK_END_FRAME);
}

namespace {

// The score equals the hit points, so the core is worth 1800. Angle and frame are left for the
// caller.
void start_hull_part(ActorPart& p, int32_t hit_points, int16_t hit_mode) {
    p.state = STATE_ACTIVE;
    p.hit_points = hit_points;
    p.max_hit_points = hit_points;
    p.score_value = hit_points;
    p.hit_mode = hit_mode;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

int32_t awake_frame(const Actor& hull) { return hull.hit_mode == 0 ? PART_DORMANT_FRAME : PART_AWAKE_FRAME; }

bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}

void free_with_blast(ActorPart& p) {
    explode_medium(p.x, p.y, 1, 0);
    p.state = STATE_FREE;
}

}  // namespace

// Attaching may end the part's active state, so the test for its death comes afterwards, in the
// same frame. The hull goes on reading this part's hit points once it is freed, to find that the
// boss is dead.
void stage1_midboss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_hull_part(p, CORE_HIT_POINTS, HIT_MODE_TAKES_DAMAGE);
        set_part_hit_circles(parts, index, CORE_CIRCLES, int(sizeof CORE_CIRCLES / sizeof CORE_CIRCLES[0]));
    }
    if (p.state == STATE_ACTIVE) {
        p.frame = awake_frame(pool[slot]);
        attach(pool, slot, parts, index);
    }
    if (p.state > STATE_ACTIVE) free_with_blast(p);
    p.draw_offset_y = pool[slot].draw_offset_y;
}

// An order is a single volley: three rockets, then the timer is cleared. Unlike the other guns, a
// destroyed turret stays on the hull as a smoking wreck.
void stage1_midboss_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_hull_part(p, TURRET_HIT_POINTS, HIT_MODE_TAKES_DAMAGE);
        set_part_hit_circles(parts, index, &TURRET_CIRCLE, 1);
    }
    if (p.state == STATE_ACTIVE) {
        if (!attach(pool, slot, parts, index)) return;
        if (p.state == STATE_ACTIVE) {
            p.frame = awake_frame(pool[slot]);
            if (p.fire_timer > 0) {
                const double speed = hard_schedule() ? ROCKET_SPEED_HARD : ROCKET_SPEED_EASY;
                for (int i = 0; i < 3; ++i) {
                    spawn_enemy_bullet(BULLET_ROCKET, ROCKET_ANGLES[i], speed, p.x + ROCKET_DX[i], p.y + ROCKET_DY, 0);
                }
                p.fire_timer = 0;
            }
        }
    }
    if (p.state == STATE_DYING) {
        explode_medium(p.x, p.y, 1, 0);
        // Attaching is done only for an active turret, so from here on the wreck must be placed on
        // the hull by hand each frame.
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
        p.frame = TURRET_WRECK_FRAME;
        p.state = STATE_BURNING;  // the wreck smokes from the next frame
    } else if (p.state == STATE_BURNING) {
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
        if (p.age % SMOKE_EVERY == 0) spawn_effect_at_offset(p.x, p.y, EFFECT_LARGE_SMOKE, 0, 0, 0, 0);
        // The hull is past STATE_DYING once it burns, and then the turret wrecks go too.
        if (pool[slot].state > STATE_DYING) free_with_blast(p);
    }
    p.draw_offset_y = pool[slot].draw_offset_y;
}

namespace {

void main_gun_shot(const ActorPart& p) {
    spawn_enemy_bullet(BULLET_STRAIGHT, p.angle, scale_speed_by_difficulty(MAIN_GUN_SPEED),
                       offset_x_by_angle(p.x, MAIN_GUN_MUZZLE, 0.0, p.angle),
                       offset_y_by_angle(p.y, MAIN_GUN_MUZZLE, 0.0, p.angle), 0);
}

// Turns toward target by step; true on arrival.
bool turn_part(ActorPart& p, int target, int step) {
    p.angle = static_cast<int16_t>(turn_toward_angle(target, p.angle, step));
    // Arrival means exact equality. The steps divide their arcs evenly: 192 by 3 on the easy way
    // back, 256 by 2 on hard.
    return p.angle == wrap_angle(target);
}

// The stages run on work_a: 0 sweeps out, 192 updates at 1 each; 1 to 15 holds; 16 turns back to
// rest in 64 updates. Shots stop with the hold, so the way back is quiet.
void sweep_easy(ActorPart& p) {
    const int16_t rest = work_b(p);
    if (work_a(p) == 0) {
        if (turn_part(p, rest <= REST_SPLIT ? EASY_SWEEP_INNER : EASY_SWEEP_OUTER, EASY_SWEEP_OUT_STEP)) work_a(p) = 1;
    } else if (work_a(p) > EASY_HOLD_ABOVE) {
        if (turn_part(p, rest, EASY_SWEEP_BACK_STEP)) p.fire_timer = SWEEP_ENDED;
    } else {
        ++work_a(p);
    }
    if (work_a(p) <= EASY_HOLD_ABOVE && p.fire_timer % scale_interval_by_difficulty(EASY_SHOT_EVERY) == 0) {
        main_gun_shot(p);
    }
}

// Both guns meet at straight down after 128 updates, hold for 19 and need another 128 to return,
// firing whenever the timer reaches a multiple of the scaled interval.
void sweep_hard(ActorPart& p) {
    const int16_t rest = work_b(p);
    if (work_a(p) == 0) {
        if (turn_part(p, HARD_SWEEP_TARGET, HARD_SWEEP_STEP)) work_a(p) = 1;
    } else if (work_a(p) >= HARD_HOLD_FROM) {
        if (turn_part(p, rest, HARD_SWEEP_STEP)) p.fire_timer = SWEEP_ENDED;
    } else {
        ++work_a(p);
    }
    if (p.fire_timer % scale_interval_by_difficulty(HARD_SHOT_EVERY) == 0) main_gun_shot(p);
}

}  // namespace

// The fire timer is a small protocol with the hull: 0 is idle, the hull's 2 starts a sweep, and
// from there it counts up to time the shots. The sweep writes 1 when the gun is back at rest.
void stage1_midboss_main_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_hull_part(p, MAIN_GUN_HIT_POINTS, 0);
        work_b(p) = p.angle;  // its rest angle
    }
    if (p.state == STATE_ACTIVE) {
        p.frame = awake_frame(pool[slot]);
        attach(pool, slot, parts, index);
    }
    if (p.state == STATE_ACTIVE) {
        if (p.fire_timer > SWEEP_ENDED) {
            p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
            if (hard_schedule()) {
                sweep_hard(p);
            } else {
                sweep_easy(p);
            }
        } else if (p.fire_timer == SWEEP_ENDED) {
            p.fire_timer = 0;
            // Without this the next sweep would begin in its returning stage and end at once.
            work_a(p) = 0;
        }
    }
    if (p.state > STATE_ACTIVE) free_with_blast(p);
    p.draw_offset_y = pool[slot].draw_offset_y;
}

// A dormant gun returns before it is even attached. Awake, its frames move between 0 and 3 and so
// do not meet the dormant 5 again.
void stage1_midboss_aa_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_hull_part(p, AA_GUN_HIT_POINTS, 0);
        p.frame = PART_DORMANT_FRAME;
    }
    if (p.state == STATE_ACTIVE) {
        if (pool[slot].hit_mode != 0 && p.frame == PART_DORMANT_FRAME) p.frame = PART_AWAKE_FRAME;
        if (p.frame == PART_DORMANT_FRAME) return;
        attach(pool, slot, parts, index);
    }
    if (p.state == STATE_ACTIVE) {
        if (p.fire_timer <= 0) {
            work_b(p) = 0;
            if (p.age % AA_FRAME_EVERY == 0) p.frame = approach_value_int(p.frame, 1, 0);
        } else {
            if (p.age % AA_FRAME_EVERY == 0) p.frame = approach_value_int(p.frame, 1, AA_RAISED_FRAME);
            // Work_b counts updates with the barrel fully raised: one bullet leaves on the 4th,
            // and on the 8th the timer is cleared, which lowers the gun and resets the count for
            // the next order.
            if (p.frame == AA_RAISED_FRAME) {
                ++work_b(p);
                if (work_b(p) == AA_FIRE_AT) {
                    spawn_enemy_bullet(BULLET_GROUND_WAVE, AA_ANGLE, AA_SPEED, p.x, p.y + AA_MUZZLE_DY, 0);
                }
                if (work_b(p) == AA_DONE_AT) p.fire_timer = 0;
            }
        }
    }
    if (p.state > STATE_ACTIVE) p.state = STATE_FREE;
    p.draw_offset_y = pool[slot].draw_offset_y;
}
