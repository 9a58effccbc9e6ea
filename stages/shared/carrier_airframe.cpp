// The carrier: a harmless airframe that opens the stage-2 mid-boss sequence.
// Once trigger 0 has been passed it climbs straight up out of the view,
// sending flyers in from both sides and from above; well above the map it
// counts stage_event_value up to 120, the gunship's signal, then leaves. In
// stage 2 it wears the gunship's own parts.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "stages/shared/shared_handlers.h"

using namespace enemy_steps;

namespace {

constexpr double START_Y = 980.0;
constexpr double START_SPEED = 4.0;
constexpr int16_t CLIMB_HEADING = 768;  // straight up
constexpr int16_t FLYING = -1;
constexpr int32_t ACTIVE_X = 320, ACTIVE_Y = 480, FLIGHT_ACTIVE_Y = 960, DRAW_X = 240, DRAW_Y = 160;

constexpr int16_t PART_POD = 23, PART_UPPER_HULL = 24, PART_HULL = 25, PART_TURRET = 26, PART_MISSILE_BAY = 40;
constexpr PartSpec BACK_SPECS[] = {
    {PART_UPPER_HULL, 0, -32, 0, -1, 0, 0},  {PART_HULL, 0, 0, 0, -1, 0, 0}, {PART_POD, -143, 27, 0, -1, 0, 0},
    {PART_POD, 143, 27, 0, -1, 0, 0},        {PART_POD, 0, 56, 0, -1, 0, 0}, {PART_TURRET, 0, 22, 0, -1, 0, 0},
    {PART_MISSILE_BAY, 0, -83, 0, -1, 0, 0},
};

constexpr double SPEEDS_UP_ABOVE_Y = 360.0, CLIMB_ACCELERATION = 0.1;
constexpr double COUNTS_ABOVE_Y = -240.0;
constexpr int32_t LAST_COUNT = 120, COUNT_DONE = 1000;

// The flyers it sends: a fast one every 24 frames and a slow one every 240,
// from the right of the view, its left and above it.
struct Launch {
    int period, at;
    int16_t type;
    int side;  // 0 right of the view, 1 left of it, 2 above, around the carrier
    bool fast;
};
constexpr Launch LAUNCHES[] = {
    {24, 0, 6, 0, true},   {24, 8, 6, 1, true},    {24, 16, 7, 2, true},
    {240, 0, 6, 0, false}, {240, 80, 6, 1, false}, {240, 160, 7, 2, false},
};
constexpr double RIGHT_OF_VIEW = 720.0, LEFT_OF_VIEW = -80.0, ABOVE_VIEW = -80.0;
constexpr double FLYER_RISE = 160.0;
constexpr int FLYER_RISE_SPREAD = 160;
constexpr int DIVER_SPREAD = 681, DIVER_HALF = 340;

void start_carrier(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = START_SPEED;
    a.airborne_frames = FLYING;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    set_boxes(a, ACTIVE_X, ACTIVE_Y, DRAW_X, DRAW_Y);
    a.foot_height = 0.0;
    a.y = START_Y;
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, BACK_SPECS, int(sizeof BACK_SPECS / sizeof BACK_SPECS[0]));
    a.heading = CLIMB_HEADING;
}

// One draw of rand for each launch the age calls for, spawned or not.
void launch_flyer(const Actor& a, const Launch& l) {
    const double view_left = -scroll_x;
    double x, y;
    if (l.side == 2) {
        x = a.x + rt::rand() % DIVER_SPREAD - DIVER_HALF;
        y = -scroll_y + ABOVE_VIEW;
    } else {
        x = view_left + (l.side == 0 ? RIGHT_OF_VIEW : LEFT_OF_VIEW);
        y = player.y - FLYER_RISE - rt::rand() % FLYER_RISE_SPREAD;
    }
    const int16_t unit = spawn_spawned_unit(x, y, l.type, 0, -1);
    if (unit >= 0 && l.fast) spawned_unit_pool[unit].subtimer = 1;
}

void climb(Actor& a) {
    a.active_margin_y = FLIGHT_ACTIVE_Y;
    if (a.y < SPEEDS_UP_ABOVE_Y) a.speed += CLIMB_ACCELERATION;
    a.vx = a.speed * cos_table[wrap_angle(a.heading)];
    a.vy = a.speed * sin_table[wrap_angle(a.heading)];
    a.x += a.vx;
    a.y += a.vy;
    if (a.y < COUNTS_ABOVE_Y) {
        ++stage_event_value;
        if (stage_event_value > LAST_COUNT) {
            stage_event_value = COUNT_DONE;
            a.state = STATE_FREE;  // this frame's launches still go
        }
    }
    for (const Launch& l : LAUNCHES) {
        if (a.age % l.period == l.at) launch_flyer(a, l);
    }
}

}  // namespace

void common_carrier_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_carrier(slot);
    if (a.state != STATE_ACTIVE) return;
    if (boss_triggers[0] != 1) {
        a.age = 0;
        return;
    }
    climb(a);
}
