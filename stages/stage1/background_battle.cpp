// The stage-1 background battle: the far parallax layer, the squads that
// carry the battle units, the units themselves and the warship wreck. None of
// it is ever hit-tested; it drifts at 1/16 of the camera's motion.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "stages/stage1/handlers.h"
#include "stages/stage1/parallax.h"

using namespace enemy_steps;

namespace {

// The layer.
constexpr int32_t NEVER_OFF_SCREEN = 12800;
constexpr int32_t PARALLAX_DRAW_BOX = 40;
constexpr double PARALLAX_NUMERATOR = 15.0, PARALLAX_DENOMINATOR = 16.0;
constexpr int32_t TOWER_TYPE = 7;

// Scenery types.
constexpr int16_t ALLY_SQUAD = 0, REINFORCEMENT = 8, TRIO_A = 13, TRIO_B = 14;
constexpr int16_t ALLY_SHOT = 5, SMALL_BLAST = 6, ENEMY_SHOT = 9, ALLY_LASER = 10, LARGE_BLAST = 12, WARSHIP_WRECK = 15;
constexpr int16_t PART_BATTLE_UNIT = 31, PART_WRECK_BLAST = 36;

// Formations.
struct Unit {
    // Offsets are from the formation's position. Kinds 0 to 2 are small ally units, 3 the ally
    // warship, 4 the small enemy and 5 the enemy warship. The code compares them by order (below
    // 3, up to 3, from 4), so a new kind must keep the two sides apart.
    int16_t dx, dy, kind;
};
constexpr Unit ALLY_SQUAD_UNITS[] = {{30, -30, 0},  {0, 30, 1},     {60, 0, 2},
                                     {-90, -90, 0}, {-120, -30, 1}, {-60, -60, 2}};
constexpr Unit ENEMY_SQUAD_UNITS[] = {{-60, 0, 4},   {-110, 20, 4}, {0, 60, 4},    {-120, 100, 4}, {-50, 120, 4},
                                      {100, -60, 4}, {30, -40, 4},  {40, 40, 4},   {90, 60, 4},    {240, 60, 4},
                                      {190, 80, 4},  {300, 120, 4}, {180, 160, 4}, {250, 180, 4},  {150, 0, 5}};
constexpr Unit REINFORCEMENT_UNITS[] = {{-100, -120, 0}, {0, 50, 1},     {-24, -40, 2}, {-50, -80, 0},
                                        {-180, -100, 0}, {-120, -40, 1}, {-150, 0, 2},  {-280, 60, 0},
                                        {-220, 100, 1},  {-270, 140, 2}, {-150, 0, 3}};
constexpr Unit TRIO_A_UNITS[] = {{-150, 60, 0}, {-180, 120, 1}, {-120, 90, 2}};
constexpr Unit TRIO_B_UNITS[] = {{-225, -45, 0}, {-255, 15, 1}, {-195, -15, 2}};

struct Formation {
    const Unit* units;
    int unit_count;
    double start_shift;   // base x at creation, from the spawn point
    double acceleration;  // from play frame 1500; 0: it never leaves early
    bool sets_drift;
};
constexpr double DRIFT = 0.3;
constexpr double ALLY_START_SHIFT = -160.0;
constexpr Formation ALLY_SQUAD_FORMATION = {ALLY_SQUAD_UNITS, 6, ALLY_START_SHIFT, 0.02, true};
constexpr Formation ENEMY_SQUAD_FORMATION = {ENEMY_SQUAD_UNITS, 15, 0.0, 0.0, false};
constexpr Formation REINFORCEMENT_FORMATION = {REINFORCEMENT_UNITS, 11, 0.0, 0.0, true};
constexpr Formation TRIO_A_FORMATION = {TRIO_A_UNITS, 3, ALLY_START_SHIFT, 0.016, true};
constexpr Formation TRIO_B_FORMATION = {TRIO_B_UNITS, 3, ALLY_START_SHIFT, 0.012, true};
constexpr int32_t FORMATION_DRAW_X = 720, FORMATION_DRAW_Y = 80;
constexpr int32_t LEAVE_AT_FRAME = 1500;
constexpr int32_t ALLY_GONE_AT_FRAME = 9000;
constexpr int32_t ENEMY_GONE_AT_FRAME = 2400;

// Battle units.
enum { KIND_ALLY_WARSHIP = 3, KIND_ENEMY = 4, KIND_ENEMY_WARSHIP = 5, KINDS = 6 };
constexpr int32_t UNIT_DRAW_X = 108, UNIT_DRAW_Y = 32, SMALL_UNIT_DRAW_X = 40, SMALL_UNIT_DRAW_Y = 16;
constexpr int16_t UNIT_BLEND = 255;
// Serves as an interval and as a flag: shots test f < NO_FIRE, while the blast rolls just multiply
// it, which leaves them only formation ages divisible by 32000 (allies) or 16000 (enemies), 0
// included.
constexpr int NO_FIRE = 4000;
struct FireStep {
    int32_t below;
    int interval;
};
// The first row whose limit lies above play_frame wins: frame 150 gives NO_FIRE, 700 gives 16, and
// from 1000 on fire_interval falls through to LATE_FIRE.
constexpr FireStep PLAY_FIRE_STEPS[] = {{200, NO_FIRE}, {600, 32}, {1000, 16}};
constexpr int LATE_FIRE = 8;
constexpr int32_t ALLY_HOLD_FIRE_AFTER = 1450;
constexpr int32_t REINFORCEMENT_FIRE_FROM = 400, REINFORCEMENT_FIRE_TO = 800, REINFORCEMENT_FAST_FROM = 500,
                  REINFORCEMENT_FASTEST_FROM = 600;
constexpr int32_t WARSHIP_LASER_AFTER = 900, WARSHIP_LASER_BEFORE = 1200, WARSHIP_GLOW_AT = 902;
constexpr int32_t FULL_GLOW = 255;
constexpr double WARSHIP_LASER_DX = 68.0, WARSHIP_LASER_DY = 11.0;
constexpr int16_t WARSHIP_LASER_ANGLE = 32;
constexpr int32_t TOWER_SILENCES_AFTER = 1100;
constexpr int32_t UNIT_SHOTS_BEFORE = 1450;
constexpr int32_t UNIT_BLASTS_FROM = 1230;
constexpr int SHOT_CHANCE = 4, SHOT_HIT = 1;
constexpr int ALLY_BLAST_SPREAD_EVERY = 8, ENEMY_EVERY = 4;
constexpr int ENEMY_SHOT_BASE = 496;
constexpr double ENEMY_WARSHIP_MUZZLE_DX = -70.0, ENEMY_WARSHIP_MUZZLE_DY = 5.0;
constexpr int32_t ENEMY_DEATH_FROM = 1000, DEATH_STAGGER = 25, ALLY_DEATH_FROM_AGE = 1240;
// Dying.
constexpr int SMALL_DEATH_EVERY = 6, SMALL_DEATH_SECOND = 3;
constexpr int32_t SMALL_DEATH_LARGE_AT = 32;
constexpr int16_t FADE_STEP = 4;
constexpr int WARSHIP_TILT_EVERY = 4;
constexpr double WARSHIP_DRIFT = 0.3, WARSHIP_SINK = 0.5;
constexpr int WARSHIP_BLAST_EVERY = 6, WARSHIP_SECOND_AT = 2, WARSHIP_LARGE_AT = 4;
constexpr int32_t WARSHIP_FLARE_AT = 1, WARSHIP_WRECK_AT = 48, WARSHIP_GONE_AT = 64, WARSHIP_FADE_AFTER = 32;

// Wreck blast.
constexpr int16_t WRECK_BLEND_START = 256, WRECK_BLEND_PEAK = 512, WRECK_BLEND_TOP = 511;
constexpr int16_t WRECK_FLARE_STEP = 16, WRECK_FADE_STEP = 4;
constexpr double WRECK_SINK = 0.5;

// For a non-negative r the result runs from -width / 2 to width / 2 - 1: width 32 gives -16 to 15.
int spread(int r, int width) { return r % width - width / 2; }

// ---- formations ------------------------------------------------------------------

void create_units(Actor& a, const Formation& f) {
    for (int i = 0; i < f.unit_count; ++i) {
        const Unit& u = f.units[i];
        init_part(a.front_parts, static_cast<int16_t>(i), PART_BATTLE_UNIT, u.dx, u.dy, 0, u.kind);
    }
    a.front_part_count = static_cast<int16_t>(f.unit_count);
    if (f.sets_drift) {
        // On formations contact_knockback is the drift speed per frame and substate the leaving
        // flag that leave_with_allies raises.
        a.contact_knockback = DRIFT;
        a.substate = 0;
    }
    a.target_x += f.start_shift;
    set_boxes(a, NEVER_OFF_SCREEN, NEVER_OFF_SCREEN, FORMATION_DRAW_X, FORMATION_DRAW_Y);
}

// One frame of a formation; true when it has created its units this frame.
bool run_formation(int slot, const Formation& f) {
    Actor& a = scenery_pool[slot];
    init_stage1_parallax_object(slot);
    bool created = false;
    // The part count doubles as the created flag, so the units are built once.
    if (a.front_part_count == 0) {
        create_units(a, f);
        created = true;
    }
    apply_stage1_parallax(slot);
    if (a.state == STATE_ACTIVE) {
        a.frame = 0;
        if (f.sets_drift) {
            // The drift goes into the base point, because apply_stage1_parallax recomputes x from
            // it each frame and would overwrite a change made to x itself.
            a.target_x += a.contact_knockback;
        } else {
            a.target_x -= DRIFT;
        }
    }
    return created;
}

// Called after run_formation, so each rise in speed takes effect on the next frame. The ally squad
// starts at 0.3 and gains 0.02 a frame, reaching 2.3 after 100 frames. The frame tests are
// equalities: a formation that isn't active on frame 1500 doesn't start leaving.
void leave_with_allies(int slot, const Formation& f) {
    Actor& a = scenery_pool[slot];
    if (a.state != STATE_ACTIVE) return;
    if (play_frame == LEAVE_AT_FRAME) a.substate = 1;
    if (a.substate == 1) {
        a.contact_knockback += f.acceleration;
        // Replaces the never-off-screen bounds with a 720 by 80 box, so a leaving formation can
        // count as off the view.
        set_boxes(a, FORMATION_DRAW_X, FORMATION_DRAW_Y, FORMATION_DRAW_X, FORMATION_DRAW_Y);
    }
    if (play_frame == ALLY_GONE_AT_FRAME) a.state = STATE_FREE;
}

// ---- battle units ------------------------------------------------------------------

int fire_interval() {
    for (const FireStep& s : PLAY_FIRE_STEPS) {
        if (play_frame < s.below) return s.interval;
    }
    return LATE_FIRE;
}

// Reinforcements fire by the part's own age, from 400 to 800 inclusive: every 32 up to age 499,
// every 16 up to 599, then at the general interval f, which is 8 from play frame 1000 on.
int reinforcement_interval(int32_t age, int f) {
    if (age < REINFORCEMENT_FIRE_FROM || age > REINFORCEMENT_FIRE_TO) return NO_FIRE;
    if (age < REINFORCEMENT_FAST_FROM) return 32;
    if (age < REINFORCEMENT_FASTEST_FROM) return 16;
    return f;
}

bool in_ally_squad_or_trio(const Actor& formation) {
    return formation.type == ALLY_SQUAD || formation.type == TRIO_A || formation.type == TRIO_B;
}

bool tower_silences_allies() {
    const Actor* tower = stage1_tower();
    return tower && tower->substate > 0 && tower->age > TOWER_SILENCES_AFTER;
}

// A blast near the unit when the draw passes.
void offset_blast(const ActorPart& p, int16_t type, int16_t angle, int y_width, int x_width, int16_t after_slot) {
    // Separate statements fix the order of the draws, which C++ leaves open for function
    // arguments; y takes the first number, x the second. Widths 64 and 192 scatter the blast -32
    // to 31 in y and -96 to 95 in x.
    const int ry = rt::rand();
    const int rx = rt::rand();
    spawn_scenery_object(p.x + spread(rx, x_width), p.y + spread(ry, y_width), type, angle, after_slot);
}

void ally_unit_fire(const Actor& formation, int16_t formation_slot, ActorPart& p, int kind, int f) {
    if (kind == KIND_ALLY_WARSHIP && p.age > WARSHIP_LASER_AFTER && p.age < WARSHIP_LASER_BEFORE) {
        // The glow is set before the firing test, so the first laser shot can leave on this same
        // frame, 902. Shots on even ages go on while stage_event_value stays above 0; the value is
        // shared, so clearing it elsewhere cuts the laser.
        if (p.age == WARSHIP_GLOW_AT) stage_event_value = FULL_GLOW;
        if (p.age % 2 == 0 && stage_event_value > 0) {
            spawn_scenery_object(p.x + WARSHIP_LASER_DX, p.y + WARSHIP_LASER_DY, ALLY_LASER, WARSHIP_LASER_ANGLE,
                                 formation_slot);
        }
    }
    const bool squad = formation.type == ALLY_SQUAD;
    if (kind < KIND_ALLY_WARSHIP && !tower_silences_allies()) {
        // Each unit rolls when its own age divides by f, and about a quarter of the rolls fire: f
        // = 16 averages one shot in 64 frames. The NO_FIRE test keeps a shot from slipping through
        // at ages 0 and 4000.
        if ((squad || p.age < UNIT_SHOTS_BEFORE) && f < NO_FIRE && p.age % f == 0) {
            const int r1 = rt::rand();
            if (r1 % SHOT_CHANCE == SHOT_HIT) {
                const int r2 = rt::rand();
                spawn_scenery_object(p.x, p.y, ALLY_SHOT, static_cast<int16_t>(wrap_angle(spread(r2, 32))),
                                     formation_slot);
            }
        }
    }
    // Blasts go by the formation's age, not the unit's, so its units roll on the same frame: every
    // 64 frames at f = 8. The squad is exempt from the age limit of 1230.
    if ((squad || p.age >= UNIT_BLASTS_FROM) && formation.age % (ALLY_BLAST_SPREAD_EVERY * f) == 0) {
        const int r1 = rt::rand();
        if (r1 % SHOT_CHANCE == SHOT_HIT) offset_blast(p, SMALL_BLAST, 0, 32, 32, NO_SLOT);
    }
}

void enemy_unit_fire(const Actor& formation, int16_t formation_slot, ActorPart& p, int kind, int f) {
    if (f < NO_FIRE && formation.age % (ENEMY_EVERY * f) == 0) {
        const int r1 = rt::rand();
        if (r1 % SHOT_CHANCE == SHOT_HIT) {
            const int r2 = rt::rand();
            const bool warship = kind == KIND_ENEMY_WARSHIP;
            spawn_scenery_object(p.x + (warship ? ENEMY_WARSHIP_MUZZLE_DX : 0.0),
                                 p.y + (warship ? ENEMY_WARSHIP_MUZZLE_DY : 0.0), ENEMY_SHOT,
                                 static_cast<int16_t>(wrap_angle(r2 % 32 + ENEMY_SHOT_BASE)), formation_slot);
        }
    }
    if (formation.age % (ENEMY_EVERY * f) == 0) {
        const int r1 = rt::rand();
        if (r1 % SHOT_CHANCE == SHOT_HIT) offset_blast(p, SMALL_BLAST, 8, 96, 96, NO_SLOT);
    }
}

// Enemies die at once when the tower is reached, or one by one before that: index 0 on play frame
// 1000, index 14 on 1350. Allies never die before the tower is reached; then the squad dies
// together, while the others go at their own age, 1240 plus 25 per index, so index 2 at 1290. The
// staggered tests are equalities and hold for a single frame.
bool unit_dies_now(const Actor& formation, const ActorPart& p, int kind, uint16_t index) {
    const bool reached = stage1_tower_reached();
    if (kind >= KIND_ENEMY) return reached || play_frame == ENEMY_DEATH_FROM + DEATH_STAGGER * index;
    if (!reached) return false;
    return formation.type == ALLY_SQUAD || p.age == ALLY_DEATH_FROM_AGE + DEATH_STAGGER * int32_t(index);
}

void unit_active(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int kind) {
    ActorPart& p = parts[index];
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    if (p.state != STATE_ACTIVE) return;
    const Actor& formation = pool[slot];
    const int16_t formation_slot = static_cast<int16_t>(slot);
    int f = fire_interval();
    if (kind <= KIND_ALLY_WARSHIP) {
        bool holds_fire = false;
        if (in_ally_squad_or_trio(formation)) {
            holds_fire = formation.substate > 0 || play_frame > ALLY_HOLD_FIRE_AFTER;
        } else if (formation.type == REINFORCEMENT) {
            f = reinforcement_interval(p.age, f);
        }
        if (!holds_fire) ally_unit_fire(formation, formation_slot, p, kind, f);
    } else {
        enemy_unit_fire(formation, formation_slot, p, kind, f);
    }
    if (unit_dies_now(formation, p, kind, index)) {
        // The age restarts so that the death routines can time their blasts and fades from the
        // moment of death.
        p.age = 0;
        p.state = STATE_DYING;
    }
}

// Small blasts alternate between angles 0 and 8 every three ages. The blend falls from 255 by 4 a
// frame, reaching 0 after 64 frames, with the large blast about halfway; the unit is freed on the
// frame after the fade ends.
void small_death(ActorPart& p, int16_t formation_slot) {
    if (p.age % SMALL_DEATH_EVERY == 0) offset_blast(p, SMALL_BLAST, 0, 32, 64, formation_slot);
    if (p.age % SMALL_DEATH_EVERY == SMALL_DEATH_SECOND) offset_blast(p, SMALL_BLAST, 8, 32, 64, formation_slot);
    if (p.age == SMALL_DEATH_LARGE_AT) spawn_scenery_object(p.x, p.y, LARGE_BLAST, 0, formation_slot);
    if (p.blend <= 0) {
        p.state = STATE_FREE;
        return;
    }
    p.blend = approach_value_short(p.blend, FADE_STEP, 0);
}

void warship_death(ActorPart& p, int kind, int16_t formation_slot) {
    // An ally warship tilts by -1 and drifts left, an enemy one by +1 and right. By age 64 that
    // makes 16 angle steps, 19.2 across and 32 down. The motion goes into the offsets because the
    // part is placed from them again each frame.
    const int side = kind == KIND_ALLY_WARSHIP ? -1 : 1;
    if (p.age % WARSHIP_TILT_EVERY == 0) p.angle = static_cast<int16_t>(wrap_angle(p.angle + side));
    p.offset_x += side * WARSHIP_DRIFT;
    p.offset_y += WARSHIP_SINK;
    const int beat = p.age % WARSHIP_BLAST_EVERY;
    if (beat == 0) offset_blast(p, SMALL_BLAST, 0, 64, 192, formation_slot);
    if (beat == WARSHIP_SECOND_AT) offset_blast(p, SMALL_BLAST, 8, 64, 192, formation_slot);
    if (beat == WARSHIP_LARGE_AT) offset_blast(p, LARGE_BLAST, 0, 64, 192, formation_slot);
    if (p.age == WARSHIP_FLARE_AT || p.age == WARSHIP_GONE_AT) {
        spawn_scenery_object(p.x, p.y, LARGE_BLAST, 8, formation_slot);
    }
    // The wreck appears 16 ages before the ship is freed, so it covers the disappearance: the ship
    // fades only from age 33 and still has a blend of 131 when it goes at 64.
    if (p.age == WARSHIP_WRECK_AT) spawn_scenery_object(p.x, p.y, WARSHIP_WRECK, 0, NO_SLOT);
    if (p.age >= WARSHIP_GONE_AT) {
        p.state = STATE_FREE;
        return;
    }
    if (p.age > WARSHIP_FADE_AFTER) p.blend = approach_value_short(p.blend, FADE_STEP, 0);
}

}  // namespace

// ---- the layer ----------------------------------------------------------------------

void init_stage1_parallax_object(int slot) {
    Actor& a = scenery_pool[slot];
    // Only a new record passes, so callers can run this every frame; a second pass would move the
    // base point to the already shifted position.
    if (a.state != STATE_NEW) return;
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.frame = 0;
    a.pattern = 0;
    a.target_x = a.x;
    a.target_y = a.y;
    set_boxes(a, NEVER_OFF_SCREEN, NEVER_OFF_SCREEN, PARALLAX_DRAW_BOX, PARALLAX_DRAW_BOX);
    a.vx = -scroll_x;
    a.vy = -scroll_y;
}

void place_stage1_parallax(Actor& a) {
    // A camera travel of 160 moves the object 150 in the world, so on screen it slides back by
    // just 10.
    a.x = (-scroll_x - a.vx) * PARALLAX_NUMERATOR / PARALLAX_DENOMINATOR + a.target_x;
    a.y = (-scroll_y - a.vy) * PARALLAX_NUMERATOR / PARALLAX_DENOMINATOR + a.target_y;
}

void apply_stage1_parallax(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_ACTIVE) place_stage1_parallax(a);
}

Actor* stage1_tower() {
    // stage_timeline is used as the tower's slot number, so it is range-checked before indexing.
    // The state and type tests reject a slot that is free or holds another object; callers must
    // handle the null.
    if (stage_timeline < 0 || stage_timeline >= SCENERY_COUNT) return nullptr;
    Actor& a = scenery_pool[stage_timeline];
    return a.state != STATE_FREE && a.type == TOWER_TYPE ? &a : nullptr;
}

bool stage1_tower_reached() {
    const Actor* tower = stage1_tower();
    return tower && tower->substate > 0;
}

// ---- formations -----------------------------------------------------------------------

void stage1_ally_squad_update(int slot) {
    const Actor& a = scenery_pool[slot];
    // Saved before run_formation, which overwrites a.x with a position that includes the -160
    // start shift. Each trio applies that shift itself, so passing the changed x would move it by
    // 320 in all.
    const double spawn_x = a.x, spawn_y = a.y;
    if (run_formation(slot, ALLY_SQUAD_FORMATION)) {
        spawn_scenery_object(spawn_x, spawn_y, TRIO_A, 0, NO_SLOT);
        spawn_scenery_object(spawn_x, spawn_y, TRIO_B, 0, NO_SLOT);
    }
    leave_with_allies(slot, ALLY_SQUAD_FORMATION);
}

void stage1_enemy_squad_update(int slot) {
    run_formation(slot, ENEMY_SQUAD_FORMATION);
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_ACTIVE && play_frame == ENEMY_GONE_AT_FRAME) a.state = STATE_FREE;
}

void stage1_ally_reinforcement_update(int slot) { run_formation(slot, REINFORCEMENT_FORMATION); }

void stage1_ally_trio_a_update(int slot) {
    run_formation(slot, TRIO_A_FORMATION);
    leave_with_allies(slot, TRIO_A_FORMATION);
}

void stage1_ally_trio_b_update(int slot) {
    run_formation(slot, TRIO_B_FORMATION);
    leave_with_allies(slot, TRIO_B_FORMATION);
}

void stage1_warship_wreck_update(int slot) {
    Actor& a = scenery_pool[slot];
    // Must come before init_stage1_parallax_object, which takes the record out of STATE_NEW; in
    // the other order the blast part would never be created.
    if (a.state == STATE_NEW) {
        init_part(a.front_parts, 0, PART_WRECK_BLAST, 0.0, 0.0, 0, 0);
        a.front_part_count = 1;
        a.frame = 0;
    }
    init_stage1_parallax_object(slot);
    apply_stage1_parallax(slot);
}

// ---- parts ------------------------------------------------------------------------------

void stage1_battle_unit_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    const int kind = p.frame % KINDS;
    if (p.state == STATE_NEW) {
        p.state = STATE_ACTIVE;
        p.hit_points = 0;
        clear_part_hit_circles(parts, index);
        p.hit_mode = 0;
        p.fire_timer = 0;
        work_a(p) = 0;
        work_b(p) = 0;
        const bool small = kind < KIND_ALLY_WARSHIP || kind == KIND_ENEMY;
        p.draw_margin_x = small ? SMALL_UNIT_DRAW_X : UNIT_DRAW_X;
        p.draw_margin_y = small ? SMALL_UNIT_DRAW_Y : UNIT_DRAW_Y;
        p.blend = UNIT_BLEND;
    }
    // Alternates between kind and kind + 6 every two ages, so the remainder by 6 still gives the
    // kind on the next frame: kind 4 shows as 4, 4, 10, 10.
    p.frame = kind + KINDS * ((p.age / 2) % 2);
    if (p.state == STATE_ACTIVE) {
        unit_active(pool, slot, parts, index, kind);
    } else if (p.state != STATE_FREE) {
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
        if (kind == KIND_ALLY_WARSHIP || kind == KIND_ENEMY_WARSHIP) {
            warship_death(p, kind, static_cast<int16_t>(slot));
        } else {
            small_death(p, static_cast<int16_t>(slot));
        }
    }
}

void stage1_warship_wreck_blast_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    Actor& wreck = pool[slot];
    if (p.state == STATE_NEW) {
        p.state = STATE_ACTIVE;
        p.hit_points = 0;
        clear_part_hit_circles(parts, index);
        p.hit_mode = 0;
        p.frame = 0;
        p.fire_timer = 0;
        work_a(p) = 0;
        work_b(p) = 0;
        p.angle = 0;
        p.blend = WRECK_BLEND_START;
    }
    count_part_age(p);
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    // work_a is the phase. At 0 the blend climbs from 256 by 16 and, on reaching 512 after 16
    // frames, is set to 511; at 1 it falls by 4 and drops below 256 after 64 frames. The whole
    // blast lasts 80 frames.
    if (work_a(p) == 0) {
        p.blend = static_cast<int16_t>(p.blend + WRECK_FLARE_STEP);
        if (p.blend >= WRECK_BLEND_PEAK) {
            p.blend = WRECK_BLEND_TOP;
            work_a(p) = 1;
        }
    } else {
        p.blend = static_cast<int16_t>(p.blend - WRECK_FADE_STEP);
        if (p.blend < WRECK_BLEND_START) {
            p.blend = WRECK_BLEND_START;
            // Frees the owner as well as the part, so the wreck lasts no longer than its blast.
            wreck.state = STATE_FREE;
        }
    }
    p.offset_y += WRECK_SINK;
    // Runs last so that the part goes in the same frame as the wreck, whether the fade above or
    // something else freed it.
    if (wreck.state == STATE_FREE) p.state = STATE_FREE;
}
