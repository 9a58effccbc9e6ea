// The stage-7 finale, a scripted scene without fighting: the station bursts
// free of its module and lifts off, the wrecked mech sinks, smoking, until it
// blows up and its pilot floats up, and the missile ship rises slowly and
// opens and closes its hatch. Everything follows the stage clock (one tick a
// frame from 0, the value a frame's set pieces see equal to its play frame);
// nothing here can be hit. Each object acts only once it has been on screen,
// so one that is not in view at an exact clock value misses that one event.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/stage7/handlers.h"
#include "world/effects.h"

using namespace enemy_steps;

namespace {

// Boxes of all three bodies.
constexpr int32_t SHIP_ACTIVE_X = 660, SHIP_ACTIVE_Y = 4288, SHIP_DRAW_X = 660, SHIP_DRAW_Y = 160;
constexpr int32_t SET_PIECE_BOX_X = 320, SET_PIECE_BOX_Y = 160;

// Missile ship.
constexpr double SHIP_MOVED_RIGHT = 500.0;
constexpr double SHIP_START_Y = 628.0;
constexpr int16_t PART_SHIP = 20;
constexpr int16_t HATCH_SEGMENT = 0;
struct ShipPart {
    bool front;
    int16_t index;
    double offset_x, offset_y;
    int16_t segment;
};
constexpr ShipPart SHIP_PARTS[] = {
    {true, 0, -481, -21, HATCH_SEGMENT},  // the hatch, frames 0 (shut) to 4 (open)
    {false, 0, -347, 81, 7},              // engine glows
    {false, 1, -283, 81, 8},
    {false, 2, -219, 81, 9},
    {false, 3, 606, 104, 10},
};
constexpr int16_t SHIP_FRONT_PARTS = 1, SHIP_BACK_PARTS = 4;
constexpr int32_t SHIP_SOUND_AT = 600;  // the engines start and the rise begins
constexpr double SHIP_FAST_RISE_UNTIL_Y = 360.0;
constexpr int SHIP_SLOWDOWN_EVERY = 8;
constexpr int16_t SHIP_STOPPED_INTERVAL = 16;
constexpr int32_t HATCH_OPEN_AT = 890, HATCH_CLOSE_AT = 1000;
constexpr int16_t HATCH_OPEN = 1, HATCH_CLOSE = 2;

// Ship parts.
constexpr int16_t FIRST_GLOW_FRAME = 7, LAST_GLOW_FRAME = 10;
constexpr int GLOW_EVERY = 3;
constexpr int HATCH_STEP_EVERY = 4;
constexpr int32_t HATCH_OPEN_FRAME = 4, HATCH_SHUT_FRAME = 0;

// Station.
constexpr double STATION_MOVED_RIGHT = 20.0, STATION_MOVED_DOWN = 128.0;
constexpr int16_t PART_STATION_MODULE = 21;
constexpr double MODULE_OFFSET_X = -16.0, MODULE_OFFSET_Y = 120.0;
constexpr int32_t MODULE_BURSTS_AT = 80;  // and the exhaust starts
constexpr int16_t EXHAUST_EVEN_KIND = 1, EXHAUST_ODD_KIND = 2;
constexpr int EXHAUST_EXTRA_EVERY = 4, EXHAUST_EXTRA_ON = 3;
constexpr int EXHAUST_SPREAD = 201, EXHAUST_HALF_SPREAD = 100;
constexpr double EXHAUST_BELOW = 120.0;
constexpr int EXHAUST_DIRECTIONS = 129, EXHAUST_FIRST_DIRECTION = 192;
constexpr int EXHAUST_SPEEDS = 4, EXHAUST_SLOWEST = 8;
constexpr int32_t LIFT_OFF_AT = 120;
constexpr double LIFT_SPEED = 8.0;
constexpr double EFFECTS_DRIFT_UP = -6.4;
constexpr double MODULE_BLAST_SPACING = 120.0;

// Wrecked mech and its pilot.
constexpr double WRECK_MOVED_RIGHT = 55.0, WRECK_MOVED_DOWN = 128.0;
constexpr int16_t WRECK_START_ANGLE = 48;
enum WreckStep : int32_t { WRECK_SINKING = 0, PILOT_RISING = 1, PILOT_DRIFTING = 2 };
constexpr int32_t WRECK_BLOWS_UP_AT = 280;
constexpr double PILOT_LAUNCH_VY = -2.0;
constexpr double WRECK_SINK_SPEED = 0.25;
constexpr double PILOT_RISE_SLOWING = static_cast<double>(0.0375f);
constexpr double PILOT_DRIFT_PULL = static_cast<double>(0.0009375f);
constexpr int WRECK_TURN_EVERY = 2;
constexpr int32_t WRECK_SMOKES_AFTER = 135;
constexpr int WRECK_SMOKE_EVERY = 3;
constexpr int16_t WRECK_SMOKE_KIND = 3;
constexpr int PILOT_FRAME_EVERY = 8;
constexpr int32_t FIRST_PILOT_FRAME = 1, LAST_PILOT_FRAME = 6;

// The fields every finale body starts with: nothing to hit, nothing to score.
void start_finale_body(Actor& a, int16_t slot) {
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.hit_points = a.max_hit_points = a.score_value = 0;
    a.frame = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.subtimer = 0;
    a.foot_height = 0;
    a.facing = 0;
}

void start_finale_part(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    p.hit_points = 0;
    clear_part_hit_circles(parts, index);
    p.hit_mode = 0;
    p.frame = 0;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

bool on_every(int32_t age, int period) { return age % period == 0; }

// ---- missile ship ----------------------------------------------------------------

void start_missile_ship(Actor& a, int16_t slot) {
    start_finale_body(a, slot);
    a.substate = 1;  // the rise interval in frames
    set_boxes(a, SHIP_ACTIVE_X, SHIP_ACTIVE_Y, SHIP_DRAW_X, SHIP_DRAW_Y);
    a.x += SHIP_MOVED_RIGHT;
    a.y = SHIP_START_Y;
    for (const ShipPart& s : SHIP_PARTS) {
        ActorPart* list = s.front ? a.front_parts : a.back_parts;
        init_part(list, s.index, PART_SHIP, s.offset_x, s.offset_y, 0, 0);
        list[s.index].segment = s.segment;
    }
    a.front_part_count = SHIP_FRONT_PARTS;
    a.back_part_count = SHIP_BACK_PARTS;
}

// One px a frame until it is above y 360, then one step slower every eight
// frames, until it stands still.
void rise_missile_ship(Actor& a) {
    if (a.y < SHIP_FAST_RISE_UNTIL_Y && on_every(a.age, SHIP_SLOWDOWN_EVERY)) ++a.substate;
    if (a.substate < SHIP_STOPPED_INTERVAL && on_every(a.age, a.substate)) a.y -= 1.0;
}

// ---- station ---------------------------------------------------------------------

void start_station(Actor& a, int16_t slot) {
    start_finale_body(a, slot);
    a.substate = 0;
    set_boxes(a, SET_PIECE_BOX_X, SET_PIECE_BOX_Y, SET_PIECE_BOX_X, SET_PIECE_BOX_Y);
    a.x += STATION_MOVED_RIGHT;
    a.y += STATION_MOVED_DOWN;
    init_part(a.front_parts, 0, PART_STATION_MODULE, MODULE_OFFSET_X, MODULE_OFFSET_Y, 0, 0);
    a.front_part_count = 1;
}

// Four draws a puff: speed, direction, rotation, then the x offset.
void puff_exhaust(const Actor& a, int16_t kind) {
    const int speed = rt::rand() % EXHAUST_SPEEDS + EXHAUST_SLOWEST;
    const int direction = rt::rand() % EXHAUST_DIRECTIONS + EXHAUST_FIRST_DIRECTION;
    const int rotation = rt::rand() % 1024;
    const int offset = rt::rand() % EXHAUST_SPREAD - EXHAUST_HALF_SPREAD;
    spawn_effect(kind, a.x + offset, a.y + EXHAUST_BELOW, static_cast<int16_t>(rotation),
                 static_cast<int16_t>(direction), speed, EFFECT_UPPER_LAYER);
}

void station_exhaust(const Actor& a) {
    puff_exhaust(a, a.age % 2 == 0 ? EXHAUST_EVEN_KIND : EXHAUST_ODD_KIND);
    if (a.age % EXHAUST_EXTRA_EVERY == EXHAUST_EXTRA_ON) puff_exhaust(a, EXHAUST_ODD_KIND);
}

// ---- wrecked mech ----------------------------------------------------------------

void start_wrecked_mech(Actor& a, int16_t slot) {
    start_finale_body(a, slot);
    a.substate = WRECK_SINKING;
    set_boxes(a, SET_PIECE_BOX_X, SET_PIECE_BOX_Y, SET_PIECE_BOX_X, SET_PIECE_BOX_Y);
    a.x += WRECK_MOVED_RIGHT;
    a.y += WRECK_MOVED_DOWN;
    a.angle = WRECK_START_ANGLE;
    a.vy = 0.0;
}

void blow_up_wreck(Actor& a) {
    explode_medium(a.x, a.y, 1, 1);
    request_sound(SOUND_WRECK_EXPLOSION);
    a.frame = FIRST_PILOT_FRAME;
    a.substate = PILOT_RISING;
    a.vx = 0.0;
    a.vy = PILOT_LAUNCH_VY;
    a.angle = 0;
}

void move_wreck_or_pilot(Actor& a) {
    if (a.substate == WRECK_SINKING) {
        a.y += WRECK_SINK_SPEED;
    } else if (a.substate == PILOT_RISING) {
        a.vy += PILOT_RISE_SLOWING;
        if (a.vy > 0.0) {
            a.vy = 0.0;
            a.substate = PILOT_DRIFTING;
        }
    } else if (a.substate == PILOT_DRIFTING) {
        a.vy += PILOT_DRIFT_PULL;
    }
}

// The sinking wreck turns and, late on, smokes; the pilot waves its frames.
void animate_wreck_or_pilot(Actor& a) {
    if (a.substate == WRECK_SINKING) {
        if (a.age % WRECK_TURN_EVERY == 0) a.angle = static_cast<int16_t>(wrap_angle(a.angle - 1));
        if (stage_timeline > WRECK_SMOKES_AFTER && on_every(a.age, WRECK_SMOKE_EVERY)) {
            const int rotation = rt::rand() % 1024;
            spawn_effect(WRECK_SMOKE_KIND, a.x, a.y, static_cast<int16_t>(rotation), 0, 0.0, EFFECT_UPPER_LAYER);
        }
        return;
    }
    if (on_every(a.age, PILOT_FRAME_EVERY)) {
        ++a.frame;
        if (a.frame > LAST_PILOT_FRAME) a.frame = FIRST_PILOT_FRAME;
    }
}

}  // namespace

void stage7_missile_ship_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_missile_ship(a, static_cast<int16_t>(slot));
    if (stage_timeline >= SHIP_SOUND_AT) {
        if (stage_timeline == SHIP_SOUND_AT) set_sound_loop(SOUND_STAGE_47, 1);
        rise_missile_ship(a);
    }
    if (stage_timeline == HATCH_OPEN_AT) a.front_parts[0].fire_timer = HATCH_OPEN;
    if (stage_timeline == HATCH_CLOSE_AT) a.front_parts[0].fire_timer = HATCH_CLOSE;
}

void stage7_station_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_station(a, static_cast<int16_t>(slot));
    if (stage_timeline >= MODULE_BURSTS_AT) {
        ActorPart& module = a.front_parts[0];
        if (module.state == STATE_ACTIVE) module.state = STATE_DYING;  // it bursts this frame, after the body
        station_exhaust(a);
    }
    if (stage_timeline >= LIFT_OFF_AT) {
        a.y -= LIFT_SPEED;
        if (scroll_speed_y >= 0.0) scroll_speed_y = EFFECTS_DRIFT_UP;
    }
}

void stage7_wrecked_mech_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_wrecked_mech(a, static_cast<int16_t>(slot));
    if (stage_timeline == WRECK_BLOWS_UP_AT) blow_up_wreck(a);
    move_wreck_or_pilot(a);
    animate_wreck_or_pilot(a);
    a.x += a.vx;
    a.y += a.vy;
}

void stage7_missile_ship_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_finale_part(parts, index);
        if (p.segment >= FIRST_GLOW_FRAME) p.frame = p.segment;
    }
    if (pool[slot].state == STATE_FREE) {
        p.state = STATE_FREE;
        return;
    }
    count_part_age(p);
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    if (p.segment >= FIRST_GLOW_FRAME) {
        if (on_every(p.age, GLOW_EVERY) && ++p.frame > LAST_GLOW_FRAME) p.frame = FIRST_GLOW_FRAME;
        return;
    }
    if (!on_every(p.age, HATCH_STEP_EVERY)) return;
    if (p.fire_timer == HATCH_OPEN && p.frame < HATCH_OPEN_FRAME) ++p.frame;
    if (p.fire_timer == HATCH_CLOSE && p.frame > HATCH_SHUT_FRAME) --p.frame;
}

void stage7_station_module_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_finale_part(parts, index);
    count_part_age(p);
    const Actor& station = pool[slot];
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.frame = station.frame;
    p.angle = station.angle;
    if (p.state != STATE_DYING) return;
    explode_medium(p.x - MODULE_BLAST_SPACING, p.y, 1, 1);
    explode_medium(p.x, p.y, 1, 1);
    explode_medium(p.x + MODULE_BLAST_SPACING, p.y, 1, 1);
    p.state = STATE_FREE;
}
