// The stage-6 boss: a large machine that stands still in its arena, drawn
// behind the map, and fights with what it carries. Its body is never hit: the
// player shoots away its two armour plates (each with a gun and an arm with a
// flying fist), then the core under its cover, whose hit points are the enemy
// gauge. It waits for boss trigger 1, fades in out of black once the stage
// clock has run down, and when the core is gone it blasts for 160 frames; on
// easy and normal the stage is then won, on hard and insane its true form
// climbs out of the wreck.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/shared/boss_finish.h"
#include "stages/stage6/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// The body's set-up.
constexpr int32_t BODY_HIT_POINTS = 10;
constexpr double BODY_CONTACT_PUSH = 8.0;
constexpr int32_t BODY_ACTIVE_BOX = 320, BODY_DRAW_X = 320, BODY_DRAW_Y = 440;
constexpr double BODY_MOVED_RIGHT = 20.0, BODY_MOVED_DOWN = 196.0;
constexpr int16_t BODY_DARK = -160, FULL_BRIGHTNESS = 256;
// Has to match the number of rows in PARTS; it also bounds the plates' reach to their guns.
constexpr int16_t FRONT_PARTS = 20;

// Parts, all in the front list.
constexpr int16_t PART_CORE = 20, PART_PLATE = 21, PART_ARM = 26, PART_FIST = 27, PART_KNUCKLE = 29, PART_GUN = 30,
                  PART_TARGET = 13, PART_CLAW = 44;
constexpr int16_t NO_PARENT = -1;
constexpr int16_t SEGMENT_CORE = 0, SEGMENT_COVER = 8, SEGMENT_BEAM = 9;
constexpr int16_t HIDDEN_MARKER = -1;
// The columns used here are type, x and y offset, angle, parent and segment. A parent is a row
// number in this same table: the left claw's 9 is the left fist, whose 3 is the left arm, whose 5
// is the left plate. Moving a row means changing these numbers, the place constants below and the
// plate-to-gun distance.
constexpr PartSpec PARTS[] = {
    {PART_CORE, 0, -62, 0, NO_PARENT, SEGMENT_CORE, 0},
    {PART_GUN, -249, -122, 0, NO_PARENT, 1, 0},  // left body gun
    {PART_GUN, 249, -122, 0, NO_PARENT, 1, 0},   // right body gun
    {PART_ARM, -60, 60, 448, 5, 0, 0},
    {PART_ARM, 60, 60, 64, 6, 1, 0},
    {PART_PLATE, -220, -136, 0, NO_PARENT, 0, 0},
    {PART_PLATE, 220, -136, 0, NO_PARENT, 1, 0},
    {PART_GUN, -32, 23, 0, 5, 0, 0},  // left plate gun
    {PART_GUN, 32, 23, 0, 6, 0, 0},   // right plate gun
    {PART_FIST, 236, 0, 0, 3, 0, 0},
    {PART_FIST, 236, 0, 512, 4, 1, 0},
    {PART_KNUCKLE, 352, 20, 0, 9, 0, 0},
    {PART_KNUCKLE, 352, -20, 512, 10, 1, 0},
    {PART_TARGET, 0, -55, 0, NO_PARENT, HIDDEN_MARKER, 0},  // shows on the core once it is bare
    {PART_CLAW, 292, 20, 0, 9, 0, 0},
    {PART_CLAW, 292, -20, 512, 10, 1, 0},
    {PART_TARGET, 250, -65, 0, NO_PARENT, 0, 0},
    {PART_TARGET, -250, -65, 0, NO_PARENT, 0, 0},
    {PART_CORE, 0, -76, 0, NO_PARENT, SEGMENT_COVER, 0},
    {PART_CORE, 0, -76, 0, NO_PARENT, SEGMENT_BEAM, 0},
};
constexpr int16_t CORE = 0, LEFT_BODY_GUN = 1, RIGHT_BODY_GUN = 2, LEFT_PLATE = 5, RIGHT_PLATE = 6, LEFT_PLATE_GUN = 7,
                  RIGHT_PLATE_GUN = 8, LEFT_FIST = 9, RIGHT_FIST = 10, CORE_MARKER = 13, BEAM = 19;
constexpr int32_t CORE_START_HIT_POINTS = 1;  // until the core's own first call, later in the frame

// The fight's start.
constexpr int16_t FIGHTING_HIT_MODE = 7;
constexpr int32_t FIGHT_ACTIVE_BOX = 800;
constexpr int32_t TRUE_FORM_GAUGE = 2800;
constexpr int32_t FADE_BELOW_TIMELINE = -511;

// The schedule, in frames through the longer difficulty scaling.
constexpr int16_t FIST_PERIOD = 360, LEFT_FIST_AT = 40, RIGHT_FIST_AT = 220;
constexpr int16_t GUN_CYCLE_BOTH_GUNS = 100, GUN_CYCLE_FEWER_GUNS = 75;
constexpr int16_t FAN_ORDERS = 2, FAN_PARAMETER_STEP = 100, GUN_ORDER_STEPS = 3;
constexpr int16_t BODY_GUN_READY = 40;
constexpr int16_t CORE_CYCLE = 160, CORE_CYCLE_PER_LOST_GUN = 40;
constexpr int16_t FEW_ATTACKS = 3, MANY_ATTACKS = 5;
constexpr int16_t ATTACK_STEPS_FEW = 6, ATTACK_STEPS_MANY = 8;
constexpr int16_t CORE_COOLDOWN_SHORTER = 4;
constexpr int16_t FORMATIONS = 4;

// The warp-pod formations: six pods each, around a point 76 px above the body.
constexpr int16_t AIMED_POD = 12, RING_POD = 13;
constexpr double FORMATION_ABOVE = 76.0;
struct PodPoint {
    double dx, dy;
};
// Offsets from the formation's centre, with negative y upward. Each pod takes its type and delay
// from the same index in the arrays below, so reordering the points changes which pod starts
// first.
constexpr PodPoint HEXAGON[6] = {{-160, 0}, {-80, 80}, {80, 80}, {160, 0}, {80, -80}, {-80, -80}};
constexpr PodPoint WINGS[6] = {{-70, -100}, {-120, -40}, {-240, 100}, {240, 100}, {120, -40}, {70, -100}};
constexpr int16_t WING_TYPES[6] = {RING_POD, RING_POD, AIMED_POD, AIMED_POD, RING_POD, RING_POD};
constexpr int16_t RISING_DELAYS[6] = {0, 10, 20, 30, 40, 50};
constexpr int16_t FALLING_DELAYS[6] = {50, 40, 30, 20, 10, 0};

// Death.
constexpr int32_t STATE_BLASTING = 4;
constexpr int16_t EFFECT_PUFF = 0, EFFECT_DEATH_RING = 32;
constexpr int32_t WRECK_AT = 160;
constexpr int32_t TRUE_FORM_SECOND_BLASTS_AT = 192;
constexpr int32_t BLASTS_END_EASY = 1000, BLASTS_END_HARD = 160;
constexpr double SMALL_BLAST_REACH = 120.0;
constexpr int16_t TRUE_FORM_TYPE = 12;
constexpr double TRUE_FORM_BELOW = 90.0;
constexpr int16_t MAP_ENEMY_SLOTS = 84;
constexpr int PUFF_EVERY = 4;
constexpr int PUFF_SPREAD_X = 640, PUFF_SPREAD_Y = 880;
struct ShrapnelBlast {
    int32_t age;
    double dx, dy;
    bool easy_and_normal_only;
};
constexpr ShrapnelBlast SHRAPNEL_BLASTS[] = {
    {1, -160, -80, false}, {60, -205, 55, false}, {120, 120, -80, false}, {180, 228, 78, true}};
constexpr int32_t FLASH_FROM = 80;
constexpr int BLAST_EVERY = 32;
constexpr int BLAST_SPREAD_X = 320, BLAST_SPREAD_Y = 200;
constexpr int RING_EVERY_EASY = 64, RING_EVERY_HARD = 32;
constexpr double RING_DX = -6.0, RING_DY = -143.0;
constexpr int RING_SPREAD_X = 160, RING_SPREAD_Y = 100;
constexpr int16_t DEATH_SHAKE = 16;

// Part type 20: the core, its cover and the sweeping beam.
constexpr int32_t CORE_HIT_POINTS = 1700;
constexpr HitCircle CORE_CIRCLE = {24, 0, 0};
constexpr int16_t CORE_EXPOSED_HIT_MODE = 5;
constexpr int16_t ORDER_RUNNING = 7, LAST_ATTACK = 6;
constexpr int32_t ORDERS_DROPPED_BELOW_AGE = 80;
constexpr double SHELLS_FROM_RIGHT = 6200.0, SHELLS_FROM_LEFT = 5560.0;
constexpr int SHELL_SPREAD = 31, SHELL_HALF_SPREAD = 15, SHELL_SHIFT_PER_ATTACK = 20;
constexpr double SHELL_STEP = 120.0;
constexpr int16_t GLOW_AT = 8, CHARGE_BELOW = 50, SHELLS_FROM = 50, SHELL_EVERY = 8;
constexpr int KIND_ERUPTING_SHELL = 3, KIND_CHARGE = 17, KIND_MUZZLE_GLOW = 19;
constexpr int16_t GLOW_SIZE = 160, CHARGE_DISTANCE = 100;
constexpr double ARENA_FLOOR_Y = 720.0;
constexpr double ARENA_LEFT_END = 5520.0, ARENA_RIGHT_END = 6240.0;
constexpr int CORE_FRAME_EVERY = 3;
constexpr int16_t CORE_FRAMES = 4, COVERED_FRAMES = 4;
constexpr int32_t COVER_FRAME = 8;
constexpr int32_t BEAM_IDLE_FRAME = 9, BEAM_FIRST_SWEEP_FRAME = 10, BEAM_LOOP_FRAME = 11, BEAM_LAST_FRAME = 14;
constexpr int16_t BEAM_BLEND = 511;
struct Sweep {
    int16_t angle, target, step;
    double floor_x, floor_step;
};
// Angles count 1024 to the turn and wrap. From 896 in steps of 16 the sweep passes 0 after 8
// frames and reaches 640 after 48; the mirrored sweep also takes 48. Start and target must differ
// by a multiple of the step, or the sweep never meets its target.
constexpr Sweep SWEEP_FROM_RIGHT = {896, 640, 16, 6200.0, -26.0};
constexpr Sweep SWEEP_FROM_LEFT = {640, 896, -16, 5560.0, 26.0};
constexpr int16_t SWEEP_TURNS_FROM = 40, SWEEP_BURSTS_FROM = 48;
constexpr int SWEEP_SOUND_EVERY = 4;
constexpr int16_t WORK_FLOOR_X = 0, WORK_FLOOR_STEP = 1, WORK_TARGET_ANGLE = 2, WORK_ANGLE_STEP = 3;

// Armour plates.
constexpr int32_t PLATE_HIT_POINTS = 900;
constexpr HitCircle LEFT_PLATE_CIRCLES[] = {{65, -32, 2}, {44, 56, -33}};
constexpr HitCircle RIGHT_PLATE_CIRCLES[] = {{65, 32, 2}, {44, -56, -33}};
constexpr int16_t PLATE_HIT_MODE = 5;
constexpr int16_t PLATE_GUN_AFTER = 2;  // the plate's gun lies two places after it

int16_t L(int n) { return scale_interval_by_difficulty_longer(static_cast<int16_t>(n)); }
// True on one frame per period: period 360 and phase 40 give ages 40, 400 and 760. The test for a
// positive period keeps the remainder from dividing by zero. A phase as large as the period would
// never match.
bool on_age(int32_t age, int period, int phase) { return period > 0 && age % period == phase; }
bool exists(const ActorPart& p) { return p.state != STATE_FREE; }

// ---- the body ----------------------------------------------------------------------

void start_boss(Actor& a, int slot) {
    a.state = STATE_ACTIVE;
    set_hit_points(a, BODY_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = a.speed = 0.0;
    a.airborne_frames = 0;
    a.heading = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.contact_push = BODY_CONTACT_PUSH;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, BODY_ACTIVE_BOX, BODY_ACTIVE_BOX, BODY_DRAW_X, BODY_DRAW_Y);
    a.x += BODY_MOVED_RIGHT;
    a.y += BODY_MOVED_DOWN;
    a.brightness = BODY_DARK;
    int16_t count = 0;
    add_parts(a.front_parts, count, PARTS, FRONT_PARTS);
    a.front_part_count = count;
    // The parts begin at 0, not at the body's -160. Parts that copy the body's brightness go down
    // to it on their own update, while the core counts up from 0 by itself.
    for (int i = 0; i < count; ++i) a.front_parts[i].brightness = 0;
    a.front_parts[CORE].hit_points = CORE_START_HIT_POINTS;
    boss_draw_slots[0] = static_cast<int16_t>(slot);
}

void start_fight(Actor& a) {
    const int32_t core = a.front_parts[CORE].hit_points;
    a.frame = 0;
    // Leaving hit mode 0 also marks the fight as started, so this function runs once.
    a.hit_mode = FIGHTING_HIT_MODE;
    a.active_margin_x = a.active_margin_y = FIGHT_ACTIVE_BOX;
    boss_fight = 1;
    music_request = MUSIC_BOSS;
    // Keeps a maximum that is already set; otherwise the core's current hit points become the full
    // gauge.
    if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = core;
    enemy_gauge_value[0] = core;
    // On hard and insane the true form's gauge shows full from the start.
    const int32_t second = hard_or_insane() ? TRUE_FORM_GAUGE : 0;
    enemy_gauge_max[1] = enemy_gauge_value[1] = second;
}

// False while the body is still waiting or fading in.
bool wait_and_fade(Actor& a) {
    if (a.hit_mode == 0) {
        if (boss_triggers[1] != 1) return false;
        start_fight(a);
    }
    enemy_gauge_value[0] = a.front_parts[CORE].hit_points;
    // One step per frame from -160 to 256 makes the fade 416 frames long, counted from when the
    // timeline drops below -511. The age restarts at full brightness, so the attack schedule
    // begins from 0.
    if (stage_timeline < FADE_BELOW_TIMELINE && a.brightness < FULL_BRIGHTNESS) {
        ++a.brightness;
        if (a.brightness == FULL_BRIGHTNESS) a.age = 0;
    }
    return a.brightness >= FULL_BRIGHTNESS;
}

void expose_body_guns(Actor& a) {
    ActorPart* p = a.front_parts;
    // Writes 1 only over 0, so a body gun that has already begun its count towards BODY_GUN_READY
    // is not set back on later frames. The plate's hit points are tested here, not its state.
    if (p[LEFT_PLATE].hit_points <= 0 && work_b(p[LEFT_BODY_GUN]) == 0) work_b(p[LEFT_BODY_GUN]) = 1;
    if (p[RIGHT_PLATE].hit_points <= 0 && work_b(p[RIGHT_BODY_GUN]) == 0) work_b(p[RIGHT_BODY_GUN]) = 1;
}

void order_fists(Actor& a) {
    ActorPart* p = a.front_parts;
    // Before scaling, the two fists are 180 frames apart, half a period, so they alternate. A fist
    // that is still out when its turn comes misses it and waits for the next period.
    const int16_t period = L(FIST_PERIOD);
    if (on_age(a.age, period, L(LEFT_FIST_AT)) && p[LEFT_FIST].fire_timer == 0) p[LEFT_FIST].fire_timer = 1;
    if (on_age(a.age, period, L(RIGHT_FIST_AT)) && p[RIGHT_FIST].fire_timer == 0) p[RIGHT_FIST].fire_timer = 1;
}

// Packs the fan step into a single order that is never 0: step 0 gives 1 and step 1 gives 101.
int16_t fan_order(const Actor& a) { return static_cast<int16_t>(FAN_PARAMETER_STEP * a.substate + 1); }

// Orders A and B: the plate guns' fans, and the bare body guns' bursts.
void order_guns(Actor& a) {
    ActorPart* p = a.front_parts;
    // Before scaling, both guns alive give a cycle of 150 frames with orders at 33 and 83. With a
    // gun lost it is 112 frames with orders at 25 and 62.
    const int c = exists(p[LEFT_BODY_GUN]) && exists(p[RIGHT_BODY_GUN]) ? GUN_CYCLE_BOTH_GUNS : GUN_CYCLE_FEWER_GUNS;
    const bool a_plate = exists(p[LEFT_PLATE]) || exists(p[RIGHT_PLATE]);
    if (on_age(a.age, L(3 * c / 2), L(c / 3))) {
        if (a_plate && a.substate < FAN_ORDERS) p[LEFT_PLATE_GUN].fire_timer = fan_order(a);
        if (work_b(p[LEFT_BODY_GUN]) >= BODY_GUN_READY) p[LEFT_BODY_GUN].fire_timer = 1;
    }
    if (on_age(a.age, L(3 * c / 2), L(c / 3 + c / 2))) {
        if (a_plate) {
            if (a.substate < FAN_ORDERS) p[RIGHT_PLATE_GUN].fire_timer = fan_order(a);
            // The step moves on after the right side's turn, so left and right fire the same fan,
            // and the third step is a pause. order_core_and_pods advances this same substate with
            // a longer range, so while a plate stands each schedule shifts the other.
            a.substate = (a.substate + 1) % GUN_ORDER_STEPS;
        }
        if (work_b(p[RIGHT_BODY_GUN]) >= BODY_GUN_READY) p[RIGHT_BODY_GUN].fire_timer = 1;
    }
}

void spawn_pod(const Actor& a, const PodPoint& at, int16_t type, int16_t delay) {
    spawn_spawned_unit(a.x + at.dx, a.y - FORMATION_ABOVE + at.dy, type, delay, NO_SLOT);
}

// Formations 2 and 3 draw each pod's type just before it, pod or no pod.
void send_formation(const Actor& a, int formation) {
    // The four formations combine two shapes with two delay orders: 0 is a hexagon with rising
    // delays, 1 wings with falling ones, 2 a hexagon with falling ones, 3 wings with rising ones.
    // Formation 0 sends aimed pods alone, 1 the fixed mix, and 2 and 3 a random type per pod.
    const PodPoint* points = formation % 2 == 0 ? HEXAGON : WINGS;
    const int16_t* delays = formation == 0 || formation == 3 ? RISING_DELAYS : FALLING_DELAYS;
    for (int i = 0; i < 6; ++i) {
        int16_t type = formation == 0 ? AIMED_POD : WING_TYPES[i];
        if (formation >= 2) {
            const int r = rt::rand();
            type = static_cast<int16_t>(AIMED_POD + r % 2);
        }
        spawn_pod(a, points[i], type, delays[i]);
    }
}

// Order C: the core's attacks once both plates are gone, and the pods.
void order_core_and_pods(Actor& a) {
    ActorPart* p = a.front_parts;
    // Before scaling, the cycle is 160 frames, 120 with one body gun lost and 80 with both lost.
    // It doubles while both plates stand, which gives 320 with both guns alive.
    int p_cycle = CORE_CYCLE;
    if (!exists(p[LEFT_BODY_GUN]) || !exists(p[RIGHT_BODY_GUN])) p_cycle -= CORE_CYCLE_PER_LOST_GUN;
    if (!exists(p[LEFT_BODY_GUN]) && !exists(p[RIGHT_BODY_GUN])) p_cycle -= CORE_CYCLE_PER_LOST_GUN;
    if (p[LEFT_PLATE].state > 0 && p[RIGHT_PLATE].state > 0) p_cycle *= 2;
    const bool shorter = p_cycle < CORE_CYCLE;
    // Attack steps run from 0 to this value, so the orders are 1 to 4 or 1 to 6. They must stay
    // below ORDER_RUNNING, which marks an attack in progress.
    const int k = shorter ? MANY_ATTACKS : FEW_ATTACKS;
    if (!on_age(a.age, L(p_cycle), L(p_cycle / 2))) return;
    bool formation = true;
    if (a.substate <= k && !exists(p[LEFT_PLATE]) && !exists(p[RIGHT_PLATE])) {
        if (work_b(p[CORE]) <= 0) {
            // Core and beam get the same number, so its parity sends the shells and the sweep from
            // the same side.
            p[CORE].fire_timer = p[BEAM].fire_timer = static_cast<int16_t>(a.substate + 1);
            // The core counts this down each frame. It ends 4 frames before the next turn of an
            // unchanged cycle; if losing a gun shortens the cycle meanwhile, a turn can come too
            // early and pass without an attack.
            work_b(p[CORE]) = static_cast<int16_t>(L(p_cycle) - CORE_COOLDOWN_SHORTER);
        }
        // Among the attack steps, pods join on step 1 of 0 to 3, or step 2 of 0 to 5. The two
        // steps after the attacks keep formation true and send pods alone.
        formation = a.substate == k / 2;
    }
    if (formation) {
        send_formation(a, a.subtimer);
        a.subtimer = (a.subtimer + 1) % FORMATIONS;
    }
    a.substate = (a.substate + 1) % (shorter ? ATTACK_STEPS_MANY : ATTACK_STEPS_FEW);
}

void fight(Actor& a) {
    // The orders below still go out on this frame; the dying state is acted on at the body's next
    // update.
    if (a.front_parts[CORE].hit_points <= 0 && a.state < STATE_DYING) a.state = STATE_DYING;
    expose_body_guns(a);
    order_fists(a);
    order_guns(a);
    order_core_and_pods(a);
}

// ---- death -------------------------------------------------------------------------

void start_dying(Actor& a) {
    spawn_effect(EFFECT_PUFF, a.x, a.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    a.state = STATE_BLASTING;
    a.age = 0;
    enemy_gauge_value[0] = 0;
    // From here on substate is no longer an attack step but the rising screen-flash value.
    a.substate = 0;
    screen_flash = 1;
}

void four_small_blasts(const Actor& a) {
    explode_small(a.x - SMALL_BLAST_REACH, a.y, 1, 1);
    explode_small(a.x + SMALL_BLAST_REACH, a.y, 1, 1);
    explode_small(a.x, a.y - SMALL_BLAST_REACH, 1, 1);
    explode_small(a.x, a.y + SMALL_BLAST_REACH, 1, 1);
}

// The wreck; the stage win, or on hard and insane the true form in the first
// free map-enemy slot (none when the pool is full).
void leave_wreck(Actor& a) {
    explode_medium(a.x, a.y, 1, 1);
    four_small_blasts(a);
    // Frame 1 is also the signal for the core part to free itself, so it must not be used before
    // the wreck.
    a.frame = 1;
    if (hard_or_insane()) {
        const int16_t slot = find_free_actor_slot(map_enemy_pool, MAP_ENEMY_SLOTS, NO_SLOT);
        // The new actor goes into the slot just found; a negative slot means none was free, and
        // the pool must not be indexed with it.
        if (slot >= 0) init_actor_at(map_enemy_pool, slot, TRUE_FORM_TYPE, a.x, a.y + TRUE_FORM_BELOW);
    } else {
        win_stage_with_boss();
    }
    request_sound(SOUND_BOSS_DEATH);
    spawn_effect(EFFECT_DEATH_RING, a.x, a.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
}

void death_blasts(Actor& a) {
    if (a.age % PUFF_EVERY == 0) {
        // Drawn into variables one after the other, because C++ does not fix the order in which
        // arguments are evaluated. The first draw gives y and the second x, from -320 to 319
        // across and -440 to 439 down.
        const int r1 = rt::rand();
        const int r2 = rt::rand();
        spawn_effect(EFFECT_PUFF, a.x + r2 % PUFF_SPREAD_X - PUFF_SPREAD_X / 2,
                     a.y + r1 % PUFF_SPREAD_Y - PUFF_SPREAD_Y / 2, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    }
    for (const ShrapnelBlast& s : SHRAPNEL_BLASTS) {
        if (a.age == s.age && (!s.easy_and_normal_only || !hard_or_insane())) {
            explode_medium_shrapnel(a.x + s.dx, a.y + s.dy, 1, 1);
        }
    }
    if (a.age < FLASH_FROM) return;
    // The flash is 1 on the first frame from age 80 on and grows by one per frame for as long as
    // the blasts go on.
    ++a.substate;
    screen_flash = static_cast<int16_t>(a.substate);
    if (a.age % BLAST_EVERY == 0) {
        request_sound(SOUND_BOSS_DEATH);
        const int r1 = rt::rand();
        const int r2 = rt::rand();
        explode_medium(a.x + r2 % BLAST_SPREAD_X - BLAST_SPREAD_X / 2, a.y + r1 % BLAST_SPREAD_Y - BLAST_SPREAD_Y / 2,
                       1, 1);
    }
    if (a.age % (hard_or_insane() ? RING_EVERY_HARD : RING_EVERY_EASY) == 0) {
        const int r1 = rt::rand();
        const int r2 = rt::rand();
        spawn_effect(EFFECT_DEATH_RING, a.x + RING_DX + r2 % RING_SPREAD_X - RING_SPREAD_X / 2,
                     a.y + RING_DY + r1 % RING_SPREAD_Y - RING_SPREAD_Y / 2, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    }
}

void blast(Actor& a) {
    // Relies on the age passing through exactly 160 once. On hard and insane the blasts stop on
    // this same frame, leaving the scene to the true form; on easy and normal they run on to age
    // 999.
    if (a.age == WRECK_AT) leave_wreck(a);
    if (hard_or_insane() && a.age == TRUE_FORM_SECOND_BLASTS_AT) four_small_blasts(a);
    if (a.age < (hard_or_insane() ? BLASTS_END_HARD : BLASTS_END_EASY)) {
        death_blasts(a);
        start_screen_shake(DEATH_SHAKE);
    }
}

// ---- part type 20 ------------------------------------------------------------------

void start_core_part(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    // The cover and the beam get the same hit points and circle as the core, but their hit mode
    // stays 0; update_core is what raises the core's to 5.
    p.hit_points = p.max_hit_points = p.score_value = CORE_HIT_POINTS;
    clear_part_hit_circles(parts, index);
    set_part_hit_circle(parts, index, 0, CORE_CIRCLE.radius, CORE_CIRCLE.dx, CORE_CIRCLE.dy);
    p.hit_mode = 0;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
    // The core and the beam keep their attack here: places 0 and 1 hold the floor position and its
    // step for both, 2 and 3 the beam's target angle and turning step.
    for (int i = 0; i < 4; ++i) part_work(p, i) = 0.0;
    if (p.segment == SEGMENT_CORE) p.frame = COVERED_FRAMES;  // the first covered frame
    if (p.segment == SEGMENT_COVER) p.frame = COVER_FRAME;
    if (p.segment == SEGMENT_BEAM) {
        p.frame = BEAM_IDLE_FRAME;
        p.blend = BEAM_BLEND;
    }
}

bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}

// Goes by the plates' state, not their hit points, so it becomes true only after they have blown
// up and been freed.
bool plates_gone(const Actor& body) {
    return !exists(body.front_parts[LEFT_PLATE]) && !exists(body.front_parts[RIGHT_PLATE]);
}

// The hit points are left as they are, so the body can still read 0 or less from the freed core
// and start to die.
void free_with_blast(ActorPart& p) {
    p.frame = -1;
    p.state = STATE_FREE;
    explode_medium(p.x, p.y, 0, 0);
}

// A new attack order n: where its six shells start and which way they walk.
// The spread is drawn even for an order dropped because the fight clock was
// just reset.
void take_core_order(Actor& body, ActorPart& p) {
    const int n = p.fire_timer;
    work_a(p) = static_cast<int16_t>(n);
    // With both body guns lost and no scaling, the first order after the core is bared comes at
    // age 40 and is dropped; the next, at age 120, is carried out. At the full cycle the first
    // comes at age 80 and is accepted.
    p.fire_timer = body.age < ORDERS_DROPPED_BELOW_AGE ? 0 : ORDER_RUNNING;
    const bool odd = n % 2 == 1;
    // For order 1 the shift is 20 plus -15 to 15, so the first shell lands between 6165 and 6195.
    // With a shift of 20 the shells fall at 6180, 6060, 5940, 5820, 5700 and 5580.
    const int d = (n % 3) * SHELL_SHIFT_PER_ATTACK + rt::rand() % SHELL_SPREAD - SHELL_HALF_SPREAD;
    part_work(p, WORK_FLOOR_X) = odd ? SHELLS_FROM_RIGHT - d : SHELLS_FROM_LEFT + d;
    part_work(p, WORK_FLOOR_STEP) = odd ? -SHELL_STEP : SHELL_STEP;
}

void attach_bullet(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int kind, int16_t param, bool glow) {
    const ActorPart& p = parts[index];
    const int16_t b = spawn_enemy_bullet(kind, 0, 0.0, p.x, p.y, 0);
    // A negative index means no bullet was made, so there is nothing to attach.
    if (b < 0) return;
    if (glow) enemy_bullet_pool[b].variant = 0;
    attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), 0.0, 0.0, pool, parts, param);
}

void run_core_attack(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // The order was set to 7 just before, so the first pass makes it 8 and starts the glow on the
    // same frame. Shells follow at 56, 64, 72, 80, 88 and 96.
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    if (p.fire_timer == GLOW_AT) {
        p.firing = 1;
        attach_bullet(pool, slot, parts, index, KIND_MUZZLE_GLOW, GLOW_SIZE, true);
    }
    if (p.fire_timer < CHARGE_BELOW && p.age % 2 == 0) {
        attach_bullet(pool, slot, parts, index, KIND_CHARGE, CHARGE_DISTANCE, false);
    }
    double& floor_x = part_work(p, WORK_FLOOR_X);
    if (p.fire_timer >= SHELLS_FROM && p.fire_timer % SHELL_EVERY == 0) {
        spawn_enemy_bullet(KIND_ERUPTING_SHELL, 0, 0.0, floor_x, ARENA_FLOOR_Y, 0);
        floor_x += part_work(p, WORK_FLOOR_STEP);
    }
    // The attack ends by position, not by time: the step after the sixth shell crosses an arena
    // end. Each start position therefore has to lie strictly between the two ends, or the attack
    // would stop on its first frame.
    if (floor_x <= ARENA_LEFT_END || floor_x >= ARENA_RIGHT_END) {
        p.fire_timer = 0;
        p.firing = 0;
    }
}

void update_core(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    Actor& body = pool[slot];
    // The state is tested again after attaching, because the call gets the parts and may change
    // it.
    if (p.state == STATE_ACTIVE && attach(pool, slot, parts, index) && p.state == STATE_ACTIVE) {
        // The core fades on its own count from 0, so it is fully lit 160 frames before the body,
        // which starts at -160.
        if (stage_timeline < FADE_BELOW_TIMELINE && p.brightness < FULL_BRIGHTNESS) ++p.brightness;
        // Runs once, as the hit mode is 0 only until now. Resetting the body's age restarts the
        // attack schedule from the moment the core is bared, and segment 0 replaces the marker's
        // hidden value.
        if (plates_gone(body) && p.hit_mode == 0) {
            p.age = 0;
            p.hit_mode = CORE_EXPOSED_HIT_MODE;
            body.age = 0;
            parts[CORE_MARKER].segment = 0;
        }
        if (work_b(p) > 0) work_b(p) = static_cast<int16_t>(work_b(p) - 1);
        if (p.fire_timer >= 1 && p.fire_timer <= LAST_ATTACK) take_core_order(body, p);
        if (p.fire_timer >= ORDER_RUNNING) run_core_attack(pool, slot, parts, index);
        // Each picture holds for 3 frames. At age 7 the bare core shows frame 2 and the covered
        // one frame 6.
        p.frame = (p.age / CORE_FRAME_EVERY) % CORE_FRAMES + (p.hit_mode != CORE_EXPOSED_HIT_MODE ? COVERED_FRAMES : 0);
    }
    if (p.state == STATE_DYING) {
        free_with_blast(p);
    } else if (body.frame == 1) {
        p.state = STATE_FREE;  // the wreck
    }
}

void update_cover(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state != STATE_ACTIVE || !attach(pool, slot, parts, index) || p.state != STATE_ACTIVE) return;
    p.brightness = pool[slot].brightness;
    p.frame = COVER_FRAME;
    // The same test bares the core, so the cover blows off as the core becomes a target.
    if (plates_gone(pool[slot])) {
        p.state = STATE_FREE;
        explode_medium(p.x, p.y, 0, 0);
    }
}

void take_beam_order(const Actor& body, ActorPart& p) {
    const Sweep& s = p.fire_timer % 2 == 1 ? SWEEP_FROM_RIGHT : SWEEP_FROM_LEFT;
    p.angle = s.angle;
    part_work(p, WORK_TARGET_ANGLE) = s.target;
    part_work(p, WORK_ANGLE_STEP) = s.step;
    part_work(p, WORK_FLOOR_X) = s.floor_x;
    part_work(p, WORK_FLOOR_STEP) = s.floor_step;
    p.fire_timer = ORDER_RUNNING;
    if (body.age < ORDERS_DROPPED_BELOW_AGE) {
        // Returning here keeps a dropped order silent; the angle and floor values already written
        // are replaced by the next order.
        p.fire_timer = 0;
        return;
    }
    request_sound(SOUND_STAGE_33);
}

void run_sweep(ActorPart& p) {
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    // The counter goes from 8 to 39 as a warm-up without turning. Turning from 40, the beam makes
    // its 48 steps by 87, and from 48 on the bursts walk 26 px per frame along the floor.
    if (p.fire_timer >= SWEEP_TURNS_FROM) {
        p.angle = static_cast<int16_t>(wrap_angle(p.angle + static_cast<int>(part_work(p, WORK_ANGLE_STEP))));
    }
    if (p.fire_timer >= SWEEP_BURSTS_FROM) {
        double& floor_x = part_work(p, WORK_FLOOR_X);
        if (p.fire_timer % 2 == 0) {
            const int rotation = rt::rand() % 1024;
            spawn_effect(EFFECT_PUFF, floor_x, ARENA_FLOOR_Y, static_cast<int16_t>(rotation), 0, 0.0,
                         EFFECT_UPPER_LAYER);
        }
        if (p.fire_timer % SWEEP_SOUND_EVERY == 0) request_sound(SOUND_EXPLOSION_SMALL);
        floor_x += part_work(p, WORK_FLOOR_STEP);
    }
    // An exact match ends the sweep, and the zeroed counter also brings back the idle picture and
    // lets the next order in.
    if (p.angle == static_cast<int16_t>(part_work(p, WORK_TARGET_ANGLE))) p.fire_timer = 0;
}

void step_beam_frame(ActorPart& p) {
    if (p.fire_timer < SWEEP_TURNS_FROM) {
        p.frame = BEAM_IDLE_FRAME;
        return;
    }
    if (p.age % CORE_FRAME_EVERY != 0) return;
    // Frame 10 is shown once as the sweep opens, then 11 to 14 repeat until it ends.
    p.frame = p.frame < BEAM_FIRST_SWEEP_FRAME ? BEAM_FIRST_SWEEP_FRAME : p.frame + 1;
    if (p.frame > BEAM_LAST_FRAME) p.frame = BEAM_LOOP_FRAME;
}

void update_beam(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_ACTIVE) attach(pool, slot, parts, index);
    // The beam has no blast of its own: in any state but active it is simply freed.
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    p.blend = BEAM_BLEND;
    p.brightness = pool[slot].brightness;
    if (p.fire_timer >= 1 && p.fire_timer <= LAST_ATTACK) take_beam_order(pool[slot], p);
    if (p.fire_timer >= ORDER_RUNNING) run_sweep(p);
    step_beam_frame(p);
}

// ---- armour plates -----------------------------------------------------------------

void start_plate(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    p.hit_points = p.max_hit_points = PLATE_HIT_POINTS;
    p.score_value = 0;
    const HitCircle* circles = p.segment == 0 ? LEFT_PLATE_CIRCLES : RIGHT_PLATE_CIRCLES;
    set_part_hit_circles(parts, index, circles, 2);
    // A plate cannot be hit in this mode; it changes once the fade-in has finished.
    p.hit_mode = 0;
    p.frame = p.segment;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

}  // namespace

void stage6_boss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // A new boss goes straight on to the active branch in the same call. The later states are
    // chained with else, so dying and the first blasting step each take a call of their own.
    if (a.state == STATE_NEW) start_boss(a, slot);
    if (a.state == STATE_ACTIVE) {
        if (wait_and_fade(a)) fight(a);
    } else if (a.state == STATE_DYING) {
        start_dying(a);
    } else if (a.state == STATE_BLASTING) {
        blast(a);
    }
}

void stage6_boss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_core_part(parts, index);
    if (p.segment == SEGMENT_COVER) {
        update_cover(pool, slot, parts, index);
    } else if (p.segment == SEGMENT_BEAM) {
        update_beam(pool, slot, parts, index);
    } else {
        update_core(pool, slot, parts, index);
    }
}

void stage6_boss_armor_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_plate(parts, index);
    // Reads the brightness copied on the previous call, and runs once because the hit mode is no
    // longer 0 afterwards.
    if (p.brightness >= FULL_BRIGHTNESS && p.hit_mode == 0) {
        p.age = 0;
        p.hit_mode = PLATE_HIT_MODE;
    }
    count_part_age(p);
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.angle = 0;
    p.brightness = pool[slot].brightness;
    const Actor& body = pool[slot];
    // A plate still standing when the boss starts blasting goes with it, passing through the dying
    // step below in the same call.
    if (p.state == STATE_ACTIVE && (body.state == STATE_FREE || body.state == STATE_BLASTING)) p.state = STATE_DYING;
    if (p.state == STATE_DYING) {
        explode_medium(p.x, p.y, 1, 1);
        // Freeing the plate is what the rest waits for: its arm goes next, then the fist, and once
        // both plates are free the core is bared.
        p.state = STATE_FREE;
    }
    // The gun flashes with its plate, 7 with 5 and 8 with 6. The bound keeps the write inside the
    // part list.
    if (index + PLATE_GUN_AFTER < FRONT_PARTS) parts[index + PLATE_GUN_AFTER].hit_flash = p.hit_flash;
}
