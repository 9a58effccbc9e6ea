// The stage-1 intro: the transport that carries the mech in and the ally walkers.
#include "enemies/stage_handlers.h"

#include "enemies/actor_spawners.h"
#include "shell/sound.h"
#include "world/game_state.h"

namespace {

constexpr int32_t TRANSPORT_HIT_POINTS = 1;
constexpr int32_t TRANSPORT_BOX = 4000;
constexpr double TRANSPORT_START_RIGHT_OF_VIEW = 640.0 + 390.0;
constexpr double TRANSPORT_RISE = 100.0;
constexpr int16_t ALLY_WALKER_TYPE = 10;
constexpr double ALLY_WALKER_X[2] = {360.0, 480.0};
constexpr double ALLY_WALKER_Y = 280.0;
constexpr double TRANSPORT_SPEED = 8.0;
// World x below which the mech rides, then walks off and falls; below the
// last the transport has flown off.
constexpr double RIDE_FROM_X = 80.0;
constexpr double GONE_FROM_X = -123.0;
constexpr double FREED_FROM_X = -390.0;

void start_transport(Actor& transport) {
    transport.state = STATE_ACTIVE;
    transport.hit_points = TRANSPORT_HIT_POINTS;
    transport.hit_mode = 0;
    transport.active_margin_x = TRANSPORT_BOX;
    transport.active_margin_y = TRANSPORT_BOX;
    transport.draw_margin_x = TRANSPORT_BOX;
    transport.draw_margin_y = TRANSPORT_BOX;
    transport.x = -scroll_x + TRANSPORT_START_RIGHT_OF_VIEW;
    transport.y -= TRANSPORT_RISE;
    transport.frame = 0;
    transport.substate = 0;
    for (double walker_x : ALLY_WALKER_X) spawn_spawned_unit(walker_x, ALLY_WALKER_Y, ALLY_WALKER_TYPE, 0, -1);
    request_sound(SOUND_STAGE_47);
}

}  // namespace

// Flies left over the start; the mech rides it, then walks off and falls. The
// stage events hand over control once the mech has landed.
void stage1_transport_update(int slot) {
    Actor& transport = map_enemy_pool[slot];
    if (transport.state == STATE_NEW) start_transport(transport);
    transport.x -= TRANSPORT_SPEED;
    if (transport.x < RIDE_FROM_X) stage_phase = PHASE_TRANSPORT;
    if (transport.x < GONE_FROM_X) stage_phase = PHASE_TRANSPORT_GONE;
    if (transport.x < FREED_FROM_X) transport.state = STATE_FREE;
}

// Stage-1 ally walker.
void stage1_ally_walker_update(int) {}

// Stage-1 ally walker arm.
void stage1_ally_walker_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
