// The stage-3 boss, a tentacle creature built into the end of the second
// area: a body that is never hit, a glowing core that is its life, pulsing and
// flowing overlays, and the schedule that sends its six tentacles up through
// the floor hatches. When the core is spent the tentacles burst, the core
// blows up and a death sequence of explosions and a growing flash wins the
// stage 80 frames later.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/shared/boss_finish.h"
#include "stages/stage3/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace {

// The four pulsing overlays are parts 4 to 7 of their list, each starting at
// its own angle, blend and direction so that they pulse out of step.
constexpr uint16_t FIRST_PULSING_OVERLAY = 4;
constexpr uint16_t LAST_PULSING_OVERLAY = 7;
constexpr int16_t OVERLAY_START_ANGLE[4] = {0, 256, 512, 768};
constexpr int16_t OVERLAY_START_BLEND[4] = {0, 100, 200, 100};
constexpr int16_t OVERLAY_START_FALLING[4] = {0, 0, 1, 1};
constexpr int16_t PULSE_RISING = 0;
constexpr int16_t PULSE_FALLING = 1;
constexpr int16_t PULSE_RISE_STEP = 16;
constexpr int16_t PULSE_FALL_STEP = 8;
constexpr int16_t PULSE_BRIGHTEST = 200;
constexpr int AGE_WRAP = 65535;

bool is_pulsing_overlay(uint16_t index) { return index >= FIRST_PULSING_OVERLAY && index <= LAST_PULSING_OVERLAY; }

void start_overlay(ActorPart& part, uint16_t index) {
    part.state = STATE_ACTIVE;
    part.hit_points = 0;
    part.max_hit_points = 0;
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) part.hit_radius[i] = 0;
    part.hit_mode = 0;
    part.angle = 0;
    part.fire_timer = 0;
    work_a(part) = 0;
    work_b(part) = 0;
    if (!is_pulsing_overlay(index)) return;
    const int n = index - FIRST_PULSING_OVERLAY;
    part.angle = OVERLAY_START_ANGLE[n];
    part.blend = OVERLAY_START_BLEND[n];
    work_a(part) = OVERLAY_START_FALLING[n];
}

// work_a holds the direction: rising by 16 to 200, then falling by 8 to 0.
// A rise that passes 200 turns the overlay at once, so it falls in that same
// frame; a fall that passes 0 rises only from the next frame on.
void pulse_overlay(ActorPart& part) {
    if (work_a(part) == PULSE_RISING) {
        part.blend = static_cast<int16_t>(part.blend + PULSE_RISE_STEP);
        if (part.blend > PULSE_BRIGHTEST) {
            part.blend = PULSE_BRIGHTEST;
            work_a(part) = PULSE_FALLING;
        }
    }
    if (work_a(part) == PULSE_FALLING) {
        part.blend = static_cast<int16_t>(part.blend - PULSE_FALL_STEP);
        if (part.blend < 0) {
            part.blend = 0;
            work_a(part) = PULSE_RISING;
        }
    }
}

}  // namespace

// Part type 43 in stage 3: the boss's overlays, in place of the leg chain.
void stage3_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& part = parts[index];
    if (part.state == STATE_NEW) start_overlay(part, index);
    part.age = (part.age + 1) % AGE_WRAP;
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    if (is_pulsing_overlay(index)) pulse_overlay(part);
    const int32_t owner_state = pool[slot].state;
    if (owner_state == STATE_FREE || (is_pulsing_overlay(index) && owner_state > STATE_ACTIVE)) {
        part.state = STATE_FREE;
    }
}

namespace {

using namespace enemy_steps;

// The body's set-up: ten hit points of its own that nothing can reach, moved
// 20 px left of its cell.
constexpr int32_t BODY_HIT_POINTS = 10;
constexpr int32_t WAIT_ACTIVE_X = 560, WAIT_ACTIVE_Y = 240, DRAW_X = 320, DRAW_Y = 220;
constexpr int32_t FIGHT_ACTIVE_X = 800, FIGHT_ACTIVE_Y = 800;
constexpr double CELL_SHIFT_X = -20.0;
constexpr int16_t HIT_MODE_WAITING = 0, HIT_MODE_FIGHTING = 7;

// Parts. The back list holds the overlays; the front list the core, the
// TARGET marker and, from the fight on, the six tentacle chains.
constexpr int16_t PART_CORE = 20, PART_LONG = 21, PART_LONG_TIP = 22, PART_MEDIUM = 23, PART_MEDIUM_TIP = 24,
                  PART_SHORT = 25, PART_SHORT_TIP = 26, PART_TARGET = 13, PART_OVERLAY = 43,
                  PART_SCROLLING_OVERLAY = 44;
constexpr int16_t UP = 768;
struct OverlaySpec {
    int16_t type;
    double dx, dy;
    int16_t frame;
};
constexpr OverlaySpec BACK_OVERLAYS[] = {
    {PART_OVERLAY, -16, 29, 0},  {PART_SCROLLING_OVERLAY, -16, -20, 0}, {PART_SCROLLING_OVERLAY, -16, 190, 0},
    {PART_OVERLAY, 0, -116, 1},  {PART_OVERLAY, -6, -143, 2},           {PART_OVERLAY, -6, -143, 2},
    {PART_OVERLAY, -6, -143, 2}, {PART_OVERLAY, -6, -143, 2},
};
constexpr int16_t CORE = 0, TARGET = 1;
constexpr double CORE_DX = -6.0, CORE_DY = -143.0, TARGET_DX = -6.0, TARGET_DY = -145.0;
// A chain: its root at list index `root`, `segments` segments hung 70 px along
// their parents, and its tip.
struct ChainSpec {
    int16_t root;
    int16_t segment_type;
    int16_t tip_type;
    int16_t segments;
};
constexpr ChainSpec CHAINS[] = {
    {2, PART_LONG, PART_LONG_TIP, 6},    {10, PART_LONG, PART_LONG_TIP, 6},   {18, PART_MEDIUM, PART_MEDIUM_TIP, 4},
    {24, PART_SHORT, PART_SHORT_TIP, 2}, {28, PART_SHORT, PART_SHORT_TIP, 2}, {32, PART_MEDIUM, PART_MEDIUM_TIP, 4},
};
constexpr double ROOT_OFFSET = 1040.0, LINK_LENGTH = 70.0;
constexpr int16_t FIGHT_PART_COUNT = 38;

// The hatches stand at fixed world points in fixed spawned-unit slots.
constexpr int16_t HATCH_TYPE = 10, FIRST_HATCH_SLOT = 22, HATCH_COUNT = 10;
constexpr double FIRST_HATCH_X = 171.0, HATCH_SPACING = 122.0, HATCH_Y = 386.0;

// The attack schedule: a 5400-frame cycle of an opening phase (once per
// fight), a main and a late phase. Commands are the root's fire_timer: 1 the
// player's right, 2 the left; a medium tentacle goes to side substate + 1.
constexpr int CYCLE = 5400;
constexpr int OPENING_TO = 800, OPENING_SKIP = 900;
constexpr int MAIN_FROM = 900, MAIN_TO = 3500, LATE_FROM = 3600, LATE_TO = 5300;
constexpr int16_t OPENING_RUNS_BELOW = 2;
constexpr int16_t RIGHT_SIDE = 1, LEFT_SIDE = 2;
constexpr int16_t LONG_A = 2, LONG_B = 10, MEDIUM_A = 18, MEDIUM_B = 32, SHORT_A = 24, SHORT_B = 28;
constexpr int16_t NONE = -1;
struct Phase {
    int16_t base;
    int16_t long_a, long_b;
    int16_t medium_a[2];
    int16_t medium_b[2];
    bool medium_b_flips[2];
    int16_t short_a[3];
    int16_t short_b[2];
};
constexpr Phase OPENING = {780, 40, 200, {360, 640}, {480, 760}, {false, false}, {480, 640, NONE}, {560, 720}};
constexpr Phase MAIN = {560, 40, 80, {240, 400}, {280, 440}, {false, true}, {320, 410, 510}, {333, 420}};
constexpr Phase LATE = {600, 40, 200, {360, 400}, {300, 500}, {false, false}, {380, 440, NONE}, {460, 520}};

// The death sequence (state 4).
constexpr int32_t STATE_DEATH = STATE_AFTER_DEATH;
constexpr int16_t EFFECT_PUFF = 0, EFFECT_LARGE_SMOKE = 24, EFFECT_DEATH_RING = 32;
constexpr int32_t WIN_AGE = 80;
constexpr int PUFF_EVERY = 4, SMOKE_EVERY = 8, BLAST_EVERY = 32;
constexpr int PUFF_SPREAD_X = 640, PUFF_HALF_X = 320, PUFF_SPREAD_Y = 402, PUFF_HALF_Y = 202;
constexpr int BLAST_SPREAD_X = 320, BLAST_HALF_X = 160, BLAST_SPREAD_Y = 200, BLAST_HALF_Y = 100;
constexpr int RING_SPREAD_X = 160, RING_HALF_X = 80, RING_SPREAD_Y = 100, RING_HALF_Y = 50;
struct Blast {
    int32_t age;
    double dx, dy;
};
constexpr Blast SHRAPNEL_BLASTS[] = {{1, -160, -80}, {120, 120, -80}, {60, -205, 55}, {180, 228, 78}};
constexpr int16_t DEATH_SHAKE = 16;

// The core.
constexpr int32_t CORE_HIT_POINTS = 2500;
constexpr int16_t CORE_BLEND = 511;
constexpr HitCircle CORE_CIRCLES[] = {{12, -31, 0}, {22, 0, 0}, {12, 31, 0}};
constexpr int16_t CORE_HIT_MODE = 5;
constexpr int CORE_GLOW_FRAMES = 4, CORE_GLOW_EVERY = 2, CORE_SPAWN_EVERY = 8;
constexpr int16_t CORE_SPAWN_TYPE = 11;
constexpr int16_t HIDDEN_FRAME = -1;

// The flowing textures loop over 420 px, moving up by 4 per frame.
constexpr double SCROLL_STEP = 4.0, SCROLL_TOP = -180.0, SCROLL_RESTART = 240.0;

ActorPart& core_of(Actor& a) { return a.front_parts[CORE]; }

void spawn_hatches() {
    for (int16_t k = HATCH_COUNT - 1; k >= 0; --k) {
        spawn_spawned_unit(FIRST_HATCH_X + HATCH_SPACING * k, HATCH_Y, HATCH_TYPE, 0,
                           static_cast<int16_t>(FIRST_HATCH_SLOT + k));
    }
}

void start_boss(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, BODY_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = 0.0;
    a.airborne_frames = 0;
    a.heading = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = HIT_MODE_WAITING;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, WAIT_ACTIVE_X, WAIT_ACTIVE_Y, DRAW_X, DRAW_Y);
    a.x += CELL_SHIFT_X;
    init_part(a.front_parts, CORE, PART_CORE, CORE_DX, CORE_DY, 0, 0);
    a.front_part_count = 1;
    for (int16_t i = 0; i < int16_t(sizeof BACK_OVERLAYS / sizeof BACK_OVERLAYS[0]); ++i) {
        const OverlaySpec& o = BACK_OVERLAYS[i];
        init_part(a.back_parts, i, o.type, o.dx, o.dy, 0, o.frame);
    }
    a.back_part_count = int16_t(sizeof BACK_OVERLAYS / sizeof BACK_OVERLAYS[0]);
    spawn_hatches();
    a.second_angle = 0;
}

void add_chain(ActorPart* parts, const ChainSpec& c) {
    init_part(parts, c.root, c.segment_type, ROOT_OFFSET, 0.0, UP, 0);
    for (int16_t s = 1; s <= c.segments + 1; ++s) {
        const int16_t index = static_cast<int16_t>(c.root + s);
        const bool tip = s == c.segments + 1;
        init_part(parts, index, tip ? c.tip_type : c.segment_type, LINK_LENGTH, 0.0, UP, 0);
        parts[index].parent_part = static_cast<int16_t>(index - 1);
        parts[index].segment = tip ? 0 : s;
    }
}

void start_fight(Actor& a) {
    a.frame = 0;
    a.hit_mode = HIT_MODE_FIGHTING;
    a.active_margin_x = FIGHT_ACTIVE_X;
    a.active_margin_y = FIGHT_ACTIVE_Y;
    boss_fight = 1;
    music_request = MUSIC_BOSS;
    init_part(a.front_parts, TARGET, PART_TARGET, TARGET_DX, TARGET_DY, 0, 0);
    for (const ChainSpec& c : CHAINS) add_chain(a.front_parts, c);
    a.front_part_count = FIGHT_PART_COUNT;
    a.age = 0;
}

// Scaled by difficulty and rank each time it is asked.
bool due(const Actor& a, int16_t base, int16_t at) {
    const int16_t period = scale_interval_by_difficulty_long(base);
    if (period <= 0) return false;
    return a.age % period == scale_interval_by_difficulty_long(at);
}

// A busy root drops the command.
bool command(Actor& a, int16_t root, int16_t side) {
    ActorPart& r = a.front_parts[root];
    if (r.fire_timer >= 0) return false;
    r.fire_timer = side;
    return true;
}

int16_t medium_side(const Actor& a) { return static_cast<int16_t>(a.substate + 1); }
void flip_medium_side(Actor& a) { a.substate = a.substate == 0 ? 1 : 0; }

void send_medium(Actor& a, int16_t root, bool flips) {
    if (command(a, root, medium_side(a)) && flips) flip_medium_side(a);
}

void run_phase(Actor& a, const Phase& ph) {
    if (due(a, ph.base, ph.long_a)) command(a, LONG_A, RIGHT_SIDE);
    if (due(a, ph.base, ph.long_b)) command(a, LONG_B, LEFT_SIDE);
    for (int n = 0; n < 2; ++n) {
        if (due(a, ph.base, ph.medium_a[n])) send_medium(a, MEDIUM_A, true);
        if (due(a, ph.base, ph.medium_b[n])) send_medium(a, MEDIUM_B, ph.medium_b_flips[n]);
    }
    for (int16_t at : ph.short_a) {
        if (at != NONE && due(a, ph.base, at)) {
            command(a, SHORT_A, RIGHT_SIDE);
            break;
        }
    }
    for (int16_t at : ph.short_b) {
        if (due(a, ph.base, at)) {
            command(a, SHORT_B, LEFT_SIDE);
            break;
        }
    }
}

void run_schedule(Actor& a) {
    int p = a.age % CYCLE;
    if (p <= OPENING_TO) {
        if (a.pattern >= OPENING_RUNS_BELOW) {
            a.age += OPENING_SKIP;
        } else {
            run_phase(a, OPENING);
        }
    } else if (p >= MAIN_FROM && p <= MAIN_TO) {
        a.pattern = static_cast<int16_t>(a.pattern + 1);
        run_phase(a, MAIN);
    }
    p = a.age % CYCLE;
    if (p >= LATE_FROM && p <= LATE_TO) run_phase(a, LATE);
}

void fight_frame(Actor& a) {
    ActorPart& core = core_of(a);
    if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = core.max_hit_points;
    run_schedule(a);
    if (core.hit_points <= 0 && a.state < STATE_DYING) a.state = STATE_DYING;
    enemy_gauge_value[0] = core.hit_points;
}

void death_frame(Actor& a) {
    if (a.age == WIN_AGE) {
        explode_medium(a.x, a.y, 1, 0);
        win_stage_with_boss();
    }
    if (a.age % PUFF_EVERY == 0) {
        const int r1 = rt::rand();
        const int r2 = rt::rand();
        spawn_effect(EFFECT_PUFF, a.x + r2 % PUFF_SPREAD_X - PUFF_HALF_X, a.y + r1 % PUFF_SPREAD_Y - PUFF_HALF_Y, 0, 0,
                     0.0, EFFECT_UPPER_LAYER);
    }
    if (a.age % SMOKE_EVERY == 0) spawn_effect_at_offset(a.x + CORE_DX, a.y + CORE_DY, EFFECT_LARGE_SMOKE, 0, 0, 0, 0);
    for (const Blast& b : SHRAPNEL_BLASTS) {
        if (a.age == b.age) explode_medium_shrapnel(a.x + b.dx, a.y + b.dy, 1, 0);
    }
    if (boss_state == BOSS_STATE_WON) {
        a.substate += 1;
        screen_flash = static_cast<int16_t>(a.substate);
        if (a.age % BLAST_EVERY == 0) {
            request_sound(SOUND_BOSS_DEATH);
            const int r3 = rt::rand();
            const int r4 = rt::rand();
            explode_medium(a.x + r4 % BLAST_SPREAD_X - BLAST_HALF_X, a.y + r3 % BLAST_SPREAD_Y - BLAST_HALF_Y, 1, 0);
            const int r5 = rt::rand();
            const int r6 = rt::rand();
            spawn_effect(EFFECT_DEATH_RING, a.x + CORE_DX + r6 % RING_SPREAD_X - RING_HALF_X,
                         a.y + CORE_DY + r5 % RING_SPREAD_Y - RING_HALF_Y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        }
    }
    start_screen_shake(DEATH_SHAKE);
}

void start_death(Actor& a) {
    spawn_effect(EFFECT_PUFF, a.x, a.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    a.state = STATE_DEATH;
    a.age = 0;
    enemy_gauge_value[0] = 0;
    a.substate = 0;
}

void start_core(ActorPart* parts, uint16_t index) {
    ActorPart& c = parts[index];
    c.state = STATE_ACTIVE;
    c.hit_points = c.max_hit_points = c.score_value = CORE_HIT_POINTS;
    c.frame = c.segment;
    c.blend = CORE_BLEND;
    set_part_hit_circles(parts, index, CORE_CIRCLES, int(sizeof CORE_CIRCLES / sizeof CORE_CIRCLES[0]));
    c.hit_mode = HIT_MODE_WAITING;
    c.fire_timer = 0;
    work_a(c) = 0;
    work_b(c) = 0;
}

}  // namespace

// Map-enemy type 11 in stage 3: waits for trigger 0, then runs its schedule
// until the core is spent.
void stage3_boss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_boss(slot);
    if (a.state == STATE_ACTIVE) {
        if (a.hit_mode == HIT_MODE_WAITING) {
            if (boss_triggers[0] != 1) return;
            start_fight(a);
        }
        fight_frame(a);
        if (a.state == STATE_DYING) start_death(a);
    }
    if (a.state == STATE_DEATH) death_frame(a);
}

// Part type 20 in stage 3: the core, hittable only from the fight's start.
void stage3_boss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& c = parts[index];
    Actor& body = pool[slot];
    c.age = (c.age + 1) % AGE_WRAP;
    if (c.state == STATE_NEW) start_core(parts, index);
    if (c.state == STATE_ACTIVE) {
        if (c.hit_mode == HIT_MODE_WAITING && boss_fight == 1) {
            c.hit_mode = CORE_HIT_MODE;
            c.hit_points = c.max_hit_points;
        }
        if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
        body.hit_flash = c.hit_flash;
        if (c.age % CORE_GLOW_EVERY == 0) c.frame = (c.frame + 1) % CORE_GLOW_FRAMES;
        if (c.age % CORE_SPAWN_EVERY == 0) spawn_spawned_unit(c.x, c.y, CORE_SPAWN_TYPE, 0, NO_SLOT);
    }
    if (c.state >= STATE_DYING) {
        request_sound(SOUND_BOSS_DEATH);
        spawn_effect(EFFECT_DEATH_RING, c.x, c.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        explode_medium_shrapnel(c.x, c.y, 1, 0);
        body.hit_flash = 0;
        c.state = STATE_FREE;
    }
    if (c.state != STATE_ACTIVE) c.frame = HIDDEN_FRAME;
}

// Part type 44 in stage 3: the two textures flowing up over the body.
void stage3_boss_scrolling_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& part = parts[index];
    if (part.state == STATE_NEW) {
        start_overlay(part, index);
        part.frame = 0;
    }
    part.age = (part.age + 1) % AGE_WRAP;
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    part.offset_y -= SCROLL_STEP;
    if (part.offset_y < SCROLL_TOP) part.offset_y = SCROLL_RESTART;
    if (pool[slot].state == STATE_FREE || pool[slot].state >= STATE_DYING) part.state = STATE_FREE;
}
