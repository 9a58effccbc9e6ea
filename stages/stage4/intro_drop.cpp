// The stage-4 intro drop. The script in the map sets up the walkers' firefight
// and, at play frame 170, drops the container with the mech inside. The
// container touches down twice, its hatch falls open like a drawbridge, the
// mech dashes out to the right and control begins; the standing container
// left behind in the map shows itself from the dash on and stays as scenery.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "services/sound.h"
#include "stages/stage4/handlers.h"
#include "world/collision.h"
#include "world/effects.h"

using namespace enemy_steps;

namespace {

// The intro script.
constexpr int32_t SCRIPT_ACTIVE_X = 4000, SCRIPT_ACTIVE_Y = 8000, SCRIPT_DRAW_X = 4000, SCRIPT_DRAW_Y = 8000;
constexpr double SCRIPT_RIGHT_OF_CELL = 40.0;
constexpr int16_t INTRO_WALKER = 11, ALLY_WALKER = 10, DROP_CONTAINER = 12;
struct WalkerDrop {
    int16_t type;
    double x, y;
    int16_t slot;
};
constexpr WalkerDrop WALKER_DROPS[] = {
    {INTRO_WALKER, 72.0, 1480.0, 0}, {INTRO_WALKER, 150.0, 1480.0, 1}, {INTRO_WALKER, 240.0, 1480.0, 2},
    {ALLY_WALKER, 480.0, 1240.0, 3}, {ALLY_WALKER, 600.0, 1360.0, 4},  {ALLY_WALKER, 600.0, 1480.0, 5},
};
constexpr int32_t DROP_AT_PLAY_FRAME = 170;

// The standing container.
constexpr int32_t STANDING_ACTIVE_X = 160, STANDING_ACTIVE_Y = 120, STANDING_DRAW_X = 120, STANDING_DRAW_Y = 80;
constexpr double STANDING_X = 180.0, STANDING_Y = 1553.0;

// The drop container.
constexpr int32_t DROP_HIT_POINTS = 32;
constexpr int32_t DROP_ACTIVE_X = 600, DROP_ACTIVE_Y = 600, DROP_DRAW_X = 80, DROP_DRAW_Y = 120;
constexpr double FALLING_EXTENT = 127.0, SETTLING_EXTENT = 47.0;
constexpr double DROP_START_SPEED = 5.6;
constexpr double DROP_LEFT_OF_SPAWN = 40.0, DROP_ABOVE_SPAWN = 80.0;
constexpr double DROP_GRAVITY = static_cast<double>(0.15f);
constexpr int16_t TOUCHDOWN_SHAKE = 8;
constexpr int32_t LANDED_TENS = 3;
constexpr double SETTLE_STEP = 0.4, SETTLE_SPEED = 0.6;
constexpr int32_t FALLING = 0, SETTLING = 1;

// The parts.
constexpr int16_t PART_HATCH = 40, PART_LANDING_BLAST = 41, PART_WALL = 44;
constexpr int16_t HATCH = 2, LANDING_BLAST = 2;  // back part 2, front part 2
struct ContainerPart {
    bool front;
    int16_t index, type;
    double offset_x, offset_y;
    int16_t angle, frame;
};
constexpr int16_t HATCH_UPRIGHT = 768, HATCH_OPEN = 0;
constexpr ContainerPart DROP_PARTS[] = {
    {false, 0, PART_WALL, 0, 84, 0, 3},
    {false, 1, PART_WALL, 0, 44, 0, 1},
    {false, 2, PART_HATCH, 60, 44, HATCH_UPRIGHT, 0},
    {true, 0, PART_WALL, 0, 84, 0, 2},
    {true, 1, PART_WALL, 0, 44, 0, 0},
    {true, 2, PART_LANDING_BLAST, 0, 44, 0, 0},
};
constexpr ContainerPart STANDING_PARTS[] = {
    {false, 0, PART_WALL, 0, -1, 0, 3},
    {false, 1, PART_WALL, 0, -1, 0, 1},
    {false, 2, PART_HATCH, 60, 44, HATCH_OPEN, 0},
    {true, 0, PART_WALL, 0, -1, 0, 2},
    {true, 1, PART_WALL, 0, -1, 0, 0},
};

// The hatch.
constexpr int16_t HATCH_FIRST_INTERVAL = 16, HATCH_FIRST_STEP = 1;
constexpr int32_t PART_DRAW_BOX = 120;
constexpr int16_t HATCH_SWINGS_AFTER = 16;
constexpr int16_t HATCH_LYING_OPEN = 1000;
constexpr int16_t DASH_AT = 1032;
constexpr int16_t DASH_FRAMES = 40;
constexpr int32_t CONTROL_AFTER_AGE = 240;

// The landing blast.
constexpr int32_t BLAST_WAITING_FRAME = 6, BLAST_LAST_FRAME = 6;
constexpr int16_t BLAST_REQUESTED = 1, BLAST_PLAYING = 2;
constexpr int32_t BLAST_FRAME_EVERY = 10;

// The wall panels: frames 0 and 1 are the upper panels, which close down on
// the container once it has touched down; the lower ones stay.
constexpr int32_t LAST_UPPER_PANEL = 1;
constexpr double PANEL_CLOSE_STEP = 1.0, PANEL_ABOVE_BODY = 1.0;

template <int N>
void build_parts(Actor& a, const ContainerPart (&parts)[N]) {
    int16_t back = 0, front = 0;
    for (const ContainerPart& p : parts) {
        init_part(p.front ? a.front_parts : a.back_parts, p.index, p.type, p.offset_x, p.offset_y, p.angle, p.frame);
        int16_t& count = p.front ? front : back;
        if (p.index + 1 > count) count = static_cast<int16_t>(p.index + 1);
    }
    a.back_part_count = back;
    a.front_part_count = front;
}

void start_quiet_body(Actor& a, int32_t hit_points) {
    a.state = STATE_ACTIVE;
    set_hit_points(a, hit_points);
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    a.facing = ACTOR_FACING_LEFT;
}

void start_script(int slot) {
    Actor& a = map_enemy_pool[slot];
    start_quiet_body(a, 0);
    a.age = 0;
    a.frame = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    set_boxes(a, SCRIPT_ACTIVE_X, SCRIPT_ACTIVE_Y, SCRIPT_DRAW_X, SCRIPT_DRAW_Y);
    a.foot_height = 0.0;
    a.x += SCRIPT_RIGHT_OF_CELL;
    for (const WalkerDrop& w : WALKER_DROPS) spawn_spawned_unit(w.x, w.y, w.type, 0, w.slot);
}

void start_drop_container(int slot) {
    Actor& a = spawned_unit_pool[slot];
    start_quiet_body(a, DROP_HIT_POINTS);
    a.frame = 0;
    clear_actor_hit_circles(spawned_unit_pool, static_cast<uint16_t>(slot));
    set_boxes(a, DROP_ACTIVE_X, DROP_ACTIVE_Y, DROP_DRAW_X, DROP_DRAW_Y);
    a.foot_height = FALLING_EXTENT;
    a.vx = 0.0;
    a.vy = DROP_START_SPEED;
    a.airborne_frames = 0;
    a.x -= DROP_LEFT_OF_SPAWN;
    a.y -= DROP_ABOVE_SPAWN;
    build_parts(a, DROP_PARTS);
}

bool landed(int16_t contact) { return contact / 10 % 10 == LANDED_TENS; }

// One pass against the map from the old position to the wanted one, which is
// corrected in place and stored.
bool move_container(Actor& a, double& want_x, double& want_y, double old_x, double old_y, double extent) {
    int16_t ground_angle = 0;
    const int16_t contact = move_body_on_map(want_x, want_y, a.airborne_frames, extent, extent, old_x, old_y, a.vx,
                                             a.ground_speed, ground_angle);
    a.x = want_x;
    a.y = want_y;
    return landed(contact);
}

// The fall ends in two touchdowns: the first at the long extent, with the
// shake, the sound and the landing blast, then a slow settling 80 px lower.
void drop_container_step(Actor& a) {
    const double old_x = a.x, old_y = a.y;
    double want_x = a.x, want_y = a.y + a.vy;
    if (a.subtimer == FALLING) {
        a.vy += DROP_GRAVITY;
        if (move_container(a, want_x, want_y, old_x, old_y, a.foot_height)) {
            start_screen_shake(TOUCHDOWN_SHAKE);
            request_sound(SOUND_STAGE_47);
            a.subtimer = SETTLING;
            a.foot_height = SETTLING_EXTENT;
            a.vy /= 2.0;
            a.front_parts[LANDING_BLAST].fire_timer = BLAST_REQUESTED;
        } else {
            ++a.airborne_frames;
        }
    }
    if (a.subtimer == SETTLING) {
        a.vy = approach_value(a.vy, SETTLE_STEP, SETTLE_SPEED);
        if (move_container(a, want_x, want_y, old_x, old_y, SETTLING_EXTENT)) {
            a.substate = 1;
            a.back_parts[HATCH].fire_timer = 1;
        }
    }
}

}  // namespace

void stage4_intro_script_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_script(slot);
    if (a.state != STATE_ACTIVE || play_frame != DROP_AT_PLAY_FRAME) return;
    // With the pool full the container never comes and the stage stays
    // without control; no map the game ships fills it by this frame.
    spawn_spawned_unit(a.x, a.y, DROP_CONTAINER, 0, NO_SLOT);
    a.state = STATE_FREE;
}

void stage4_open_container_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) {
        start_quiet_body(a, 0);
        a.frame = -1;
        clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
        set_boxes(a, STANDING_ACTIVE_X, STANDING_ACTIVE_Y, STANDING_DRAW_X, STANDING_DRAW_Y);
        a.foot_height = 0.0;
        a.x = STANDING_X;
        a.y = STANDING_Y;
    }
    if (a.state != STATE_ACTIVE || stage_phase != PHASE_DASH_OUT) return;
    // Re-made every frame of the dash, so the parts keep their first-frame
    // state until play begins.
    build_parts(a, STANDING_PARTS);
    a.frame = 0;
}

void stage4_drop_container_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) start_drop_container(slot);
    if (a.state == STATE_ACTIVE && a.substate == 0) drop_container_step(a);
}

// ---- parts ------------------------------------------------------------------------

namespace {

void start_container_part(ActorPart& p, ActorPart* parts, uint16_t index) {
    start_part(p);
    clear_part_hit_circles(parts, index);
}

bool follow_container(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}

// Waits 15 frames after the trigger, then tips clockwise from upright, the
// interval between steps shrinking to one frame and the step then growing by
// one a frame, until it has swung past 1023 and lies flat.
void swing_hatch(ActorPart& p) {
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    if (p.fire_timer <= HATCH_SWINGS_AFTER || p.angle == HATCH_OPEN) return;
    if (p.age % work_a(p) == 0) p.angle = static_cast<int16_t>(wrap_angle(p.angle + work_b(p)));
    if (work_a(p) > 1) --work_a(p);
    if (work_a(p) == 1) ++work_b(p);
    if (p.angle < 256) {
        p.angle = HATCH_OPEN;
        p.fire_timer = HATCH_LYING_OPEN;
    }
}

void hatch_lying_open(Actor& container, ActorPart& p) {
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    if (p.fire_timer == DASH_AT) {
        player.dash_timer = DASH_FRAMES;
        set_sound_loop(SOUND_DASH, 1);
        stage_phase = PHASE_DASH_OUT;
    }
    if (p.age > CONTROL_AFTER_AGE) {
        stage_phase = PHASE_PLAY;
        container.state = STATE_FREE;
        p.state = STATE_FREE;
    }
}

}  // namespace

void stage4_container_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_container_part(p, parts, index);
        work_a(p) = HATCH_FIRST_INTERVAL;
        work_b(p) = HATCH_FIRST_STEP;
        p.draw_margin_x = p.draw_margin_y = PART_DRAW_BOX;
    }
    if (p.state != STATE_ACTIVE || !follow_container(pool, slot, parts, index)) return;
    if (p.fire_timer > 0 && p.fire_timer < HATCH_LYING_OPEN) {
        swing_hatch(p);
    } else if (p.fire_timer >= HATCH_LYING_OPEN) {
        hatch_lying_open(pool[slot], p);
    }
}

void stage4_container_landing_blast_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_container_part(p, parts, index);
        p.draw_margin_x = p.draw_margin_y = PART_DRAW_BOX;
        p.frame = BLAST_WAITING_FRAME;
    }
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!follow_container(pool, slot, parts, index)) return;
    if (p.fire_timer == BLAST_REQUESTED) {
        p.frame = 0;
        p.age = 0;
        p.fire_timer = BLAST_PLAYING;
    } else if (p.fire_timer == BLAST_PLAYING && p.age > 0 && p.age % BLAST_FRAME_EVERY == 0) {
        ++p.frame;
    }
    if (p.frame > BLAST_LAST_FRAME) p.state = STATE_FREE;
}

void stage4_container_wall_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_container_part(p, parts, index);
    if (p.state > STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (p.state != STATE_ACTIVE) return;
    p.angle = 0;
    const Actor& container = pool[slot];
    if (container.subtimer == FALLING) {
        follow_container(pool, slot, parts, index);
    } else if (p.frame <= LAST_UPPER_PANEL) {
        p.y = approach_value(p.y, PANEL_CLOSE_STEP, container.y - PANEL_ABOVE_BODY);
    }
}
