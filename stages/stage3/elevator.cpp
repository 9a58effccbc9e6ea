// The stage-3 elevator at the end of the first area. Once the stage's events
// have taken control from the player on its platform, it shows the mech riding
// it with the weapons it carries, rises faster and faster with its motor
// sound, and above world y 800 switches the stage to its second area.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "stages/stage3/handlers.h"
#include "world/fmf_map.h"
#include "world/stage_load.h"

namespace {

using namespace enemy_steps;

constexpr int32_t ACTIVE_X = 200, ACTIVE_Y = 100, DRAW_X = 200, DRAW_Y = 72;
constexpr double CELL_SHIFT_X = -20.0;
constexpr int16_t PART_RIDER = 40;
constexpr double RIDER_DX = 5.0, RIDER_DY = -39.0;
constexpr double RIDE_ACCELERATION = 1.0, RIDE_TOP_SPEED = 4.0;
constexpr double AREA_CHANGE_ABOVE_Y = 800.0;
constexpr int16_t FIRST_AREA = 1, SECOND_AREA = 2;
// Rider frames: 1 to 3 the main weapons without the missile pod, 4 to 6 with it.
constexpr int32_t NO_RIDER = 0, PLAIN_RIDER = 1, POD_RIDER = 4;
constexpr int16_t MISSILE_POD = 1;
constexpr int AGE_WRAP = 65535;

void start_elevator(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, 0);
    a.frame = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, ACTIVE_X, ACTIVE_Y, DRAW_X, DRAW_Y);
    a.foot_height = 0.0;
    a.x += CELL_SHIFT_X;
    a.facing = 0;
    init_part(a.back_parts, 0, PART_RIDER, RIDER_DX, RIDER_DY, 0, 0);
    a.back_part_count = 1;
}

// The loader clears every pool, this record included: nothing is written to
// it after the call. A second area that cannot be read ends the game, as a
// stage start whose map fails does.
void change_area() {
    stage_area = SECOND_AREA;
    unload_area_assets();
    const bool loaded = load_stage_area(stage_number, SECOND_AREA);
    stage_phase = PHASE_PLAY;
    if (!loaded) scene = SCENE_QUIT;
}

}  // namespace

// Map-enemy type 12 in stage 3.
void stage3_elevator_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_elevator(slot);
    if (a.state != STATE_ACTIVE || stage_area != FIRST_AREA) return;
    a.y -= a.vy;
    if (stage_phase != PHASE_NO_CONTROL) return;
    if (a.subtimer == 0) {
        request_sound(SOUND_STAGE_49);
        a.subtimer = 1;
    }
    a.vy += RIDE_ACCELERATION;
    if (a.vy >= RIDE_TOP_SPEED) a.vy = RIDE_TOP_SPEED;
    if (a.y < AREA_CHANGE_ABOVE_Y) change_area();
}

// Part type 40 in stage 3: the mech on the platform, shown only during the ride.
void stage3_elevator_player_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = 0;
    }
    p.age = (p.age + 1) % AGE_WRAP;
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.frame = NO_RIDER;
    if (stage_area == FIRST_AREA && stage_phase == PHASE_NO_CONTROL) {
        p.frame = player.main_weapon + (player.special_weapon == MISSILE_POD ? POD_RIDER : PLAIN_RIDER);
    }
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}
