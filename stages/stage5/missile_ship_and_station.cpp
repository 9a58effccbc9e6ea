// The closing scene of stage 5: the missile ship's five hatches open one
// after another and fire their missiles straight up, the station the stage
// events put above the view sinks slowly and its lower module bursts. The
// ship and the station are set dressing; their parts act on exact timeline
// values of the exit. None of it can be hit.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/stage5/handlers.h"
#include "world/effects.h"

using namespace enemy_steps;

namespace {

// The missile ship.
constexpr int32_t SHIP_ACTIVE_X = 660, SHIP_ACTIVE_Y = 4288, SHIP_DRAW_X = 800, SHIP_DRAW_Y = 150;
constexpr double SHIP_PLACED_DX = 20.0, SHIP_PLACED_DY = -20.0;
constexpr int16_t PART_HATCH = 26;
// The segment chooses what the part handler does: 0 is a missile hatch, 6 the side hatch, and 7 to
// 10 the engine glows.
struct HatchSpec {
    double x, y;
    int16_t segment;
};
// The five missile hatches have to stay in rows 0 to 4, because each one's opening time is worked
// out from its part index.
constexpr HatchSpec SHIP_FRONT[] = {{-99, 39, 0}, {-48, 39, 0}, {3, 39, 0}, {54, 39, 0}, {105, 39, 0}, {-481, -21, 6}};
constexpr HatchSpec SHIP_BACK[] = {{-347, 81, 7}, {-283, 81, 8}, {-219, 81, 9}, {606, 104, 10}};
constexpr int16_t MISSILE_HATCH = 0, SIDE_HATCH = 6, FIRST_GLOW = 7, LAST_GLOW = 10;

// Missile hatches.
constexpr int32_t FIRST_HATCH_OPENS_AT = 1581, HATCH_STEP = 8;
constexpr int HATCH_FRAME_EVERY = 4;
constexpr int32_t HATCH_OPEN_FRAME = 4;
constexpr int16_t LAUNCH_AT_COUNT = 28;
constexpr int16_t MISSILE = 10;
constexpr int16_t STRAIGHT_UP = 768;
constexpr int GLOW_FRAME_EVERY = 3;

// Missiles.
constexpr int32_t MISSILE_HIT_POINTS = 45;
constexpr double MISSILE_START_SPEED = 3.2, MISSILE_ACCELERATION = 0.15;
constexpr int32_t MISSILE_BOX = 40;
constexpr int MISSILE_FRAME_EVERY = 3;
constexpr int32_t MISSILE_LAST_FRAME = 6, MISSILE_LOOP_FRAME = 3;

// The station.
constexpr int32_t STATION_ACTIVE_X = 660, STATION_ACTIVE_Y = 4288, STATION_DRAW_X = 320, STATION_DRAW_Y = 160;
constexpr int16_t PART_MODULE = 27;
constexpr double MODULE_DX = -16.0, MODULE_DY = 120.0;
constexpr double STATION_SINK = 0.4;
constexpr int32_t MODULE_BURSTS_AT = 1680;
constexpr double MODULE_BLAST_SPACING = 120.0;

// Common start for the ship and the station. It gives no hit points and clears the hit circles;
// the callers set the boxes themselves afterwards, since their sizes differ.
void start_set_dressing(Actor& a, int16_t slot) {
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, 0);
    a.frame = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    a.foot_height = 0.0;
    a.facing = ACTOR_FACING_LEFT;
}

// Fills the list from index 0 and then overwrites its count, so it suits only an empty list. The
// number passed must not exceed the rows in the table.
void add_hatches(ActorPart* parts, int16_t& count, const HatchSpec* specs, int n) {
    for (int16_t i = 0; i < n; ++i) {
        init_part(parts, i, PART_HATCH, specs[i].x, specs[i].y, 0, specs[i].segment);
        parts[i].segment = specs[i].segment;
    }
    count = static_cast<int16_t>(n);
}

void open_missile_hatch(ActorPart& p, uint16_t index) {
    // Hatch 0 opens at timeline 1581, hatch 1 at 1589 and hatch 4 at 1613. The match is exact, so
    // a timeline that skipped a value would leave that hatch shut; the counter test keeps a
    // repeated value from restarting it.
    if (stage_timeline == FIRST_HATCH_OPENS_AT + HATCH_STEP * static_cast<int32_t>(index) && work_a(p) == 0) {
        work_a(p) = 1;
    }
    if (work_a(p) <= 0) return;
    effects_no_gravity = 1;
    // The counter goes from 1 to 2 on the opening frame itself. The picture then advances at 4, 8,
    // 12 and 16, so from picture 0 the hatch is fully open well before the launch at 28.
    work_a(p) = static_cast<int16_t>(work_a(p) + 1);
    if (work_a(p) % HATCH_FRAME_EVERY == 0 && p.frame < HATCH_OPEN_FRAME) ++p.frame;
    // An equality test, so the rising counter launches one missile as it passes 28. The position
    // was refreshed earlier in the same frame by the part handler.
    if (work_a(p) == LAUNCH_AT_COUNT) spawn_spawned_unit(p.x, p.y, MISSILE, STRAIGHT_UP, NO_SLOT);
}

// The angle is not set here, though the flight reads it; the launching hatch passes the upward
// direction to the spawn call.
void start_missile(Actor& a) {
    a.state = STATE_ACTIVE;
    set_hit_points(a, MISSILE_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = MISSILE_START_SPEED;
    a.airborne_frames = 0;
    a.heading = STRAIGHT_UP;
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, MISSILE_BOX, MISSILE_BOX, MISSILE_BOX, MISSILE_BOX);
    a.foot_height = 0.0;
    request_sound(SOUND_ENEMY_SHOT_4);
}

}  // namespace

void stage5_missile_ship_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // All the work happens on the first frame. Later calls return here, which also keeps the
    // placing offset below from being added again.
    if (a.state != STATE_NEW) return;
    start_set_dressing(a, static_cast<int16_t>(slot));
    set_boxes(a, SHIP_ACTIVE_X, SHIP_ACTIVE_Y, SHIP_DRAW_X, SHIP_DRAW_Y);
    a.x += SHIP_PLACED_DX;
    a.y += SHIP_PLACED_DY;
    add_hatches(a.front_parts, a.front_part_count, SHIP_FRONT, 6);
    add_hatches(a.back_parts, a.back_part_count, SHIP_BACK, 4);
}

// The station sinks slowly from where the stage events put it.
void stage5_station_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) {
        start_set_dressing(a, static_cast<int16_t>(slot));
        set_boxes(a, STATION_ACTIVE_X, STATION_ACTIVE_Y, STATION_DRAW_X, STATION_DRAW_Y);
        init_part(a.front_parts, 0, PART_MODULE, MODULE_DX, MODULE_DY, 0, 0);
        a.front_part_count = 1;
    }
    // Also runs on the set-up frame, since the state has just become active. At 0.4 a frame, 100
    // frames lower the station by 40.
    if (a.state == STATE_ACTIVE) a.y += STATION_SINK;
}

// A missile speeds straight up and bursts at the top of the view.
void stage5_missile_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) {
        clear_actor_hit_circles(spawned_unit_pool, static_cast<uint16_t>(slot));
        start_missile(a);
    }
    if (a.state == STATE_ACTIVE) {
        // The missile moves at the current speed before accelerating, so its first steps are 3.2,
        // 3.35 and 3.5 long.
        a.vx = cos_table[wrap_angle(a.angle)] * a.speed;
        a.vy = sin_table[wrap_angle(a.angle)] * a.speed;
        a.x += a.vx;
        a.y += a.vy;
        a.speed += MISSILE_ACCELERATION;
        // The negated scroll is the world height of the view's top edge. The dying state is
        // handled further down in the same call, so the blast and the release of the slot follow
        // at once.
        if (a.y < -scroll_y) a.state = STATE_DYING;
        if (a.age % MISSILE_FRAME_EVERY == 0) {
            ++a.frame;
            // Pictures run up to 6 once and then repeat 3 to 6, each lasting three frames.
            if (a.frame > MISSILE_LAST_FRAME) a.frame = MISSILE_LOOP_FRAME;
        }
    }
    if (a.state == STATE_DYING) {
        explode_medium(a.x, a.y, 0, 0);
        a.state = STATE_FREE;
    }
}

// The missile ship's hatches and engine glows, by segment.
void stage5_missile_ship_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    if (p.segment == MISSILE_HATCH) {
        open_missile_hatch(p, index);
    } else if (p.segment == SIDE_HATCH) {
        p.frame = SIDE_HATCH;
    } else if (p.age % GLOW_FRAME_EVERY == 0) {
        // Cycles through pictures 7, 8, 9 and 10 and returns to 7.
        ++p.frame;
        if (p.frame > LAST_GLOW) p.frame = FIRST_GLOW;
    }
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}

// The station's lower module bursts at timeline 1680; the station stays.
void stage5_station_module_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    const Actor& a = pool[slot];
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.frame = a.frame;
    p.angle = a.angle;
    if (stage_timeline == MODULE_BURSTS_AT) {
        // Three blasts in a row, 120 to the left, at the centre and 120 to the right. Freeing the
        // part straight after keeps them from repeating.
        for (int i = -1; i <= 1; ++i) explode_medium(p.x + i * MODULE_BLAST_SPACING, p.y, 1, 1);
        p.state = STATE_FREE;
    }
    if (a.state == STATE_FREE) p.state = STATE_FREE;
}
