// The stage-1 background fire: bombardment emitters and their shells, sky
// flashes, allied and enemy shots, allied and tower lasers, small and large
// blasts, and the enemy tower shield that ends the battle once it comes into
// view. All of them live on the far parallax layer and touch nothing.
#include <cstdint>

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "stages/stage1/handlers.h"
#include "stages/stage1/parallax.h"

using namespace enemy_steps;

namespace {

constexpr int16_t SHELL = 2, REINFORCEMENT = 8, ENEMY_SHOT = 9, TOWER_LASER = 11;
// Shots and lasers reuse the dying state for their burst. apply_stage1_parallax skips that state,
// so burst_step has to place the object itself.
constexpr int32_t STATE_BURSTING = STATE_DYING;

// Tower shield.
constexpr double TOWER_DX = 32.0, TOWER_DY = -20.0;
constexpr int32_t TOWER_DRAW_X = 256, TOWER_DRAW_Y = 200;
constexpr int TOWER_FRAME_EVERY = 4;
constexpr int32_t TOWER_FRAMES = 4;
constexpr int16_t TOWER_FADE = 8;
constexpr int TOWER_REACHED_AT_SCREEN_X = 700;
constexpr double REINFORCEMENT_DX = -740.0, REINFORCEMENT_DY = -64.0;
constexpr int32_t BARRAGE_AFTER = 1160, BARRAGE_BEFORE = 1498;
constexpr int BARRAGE_ANGLE_SPREAD = 120, BARRAGE_ANGLE_BASE = 452;
constexpr double BARRAGE_DX = -44.0;
constexpr int BARRAGE_Y_SPREAD = 201, BARRAGE_Y_BASE = -100;
constexpr int32_t LASERS_AFTER = 1470, LASERS_BEFORE = 1770, TOWER_GLOW_AT = 1472;
constexpr int32_t FULL_GLOW = 255;
constexpr double TOWER_LASER_DX = -64.0, TOWER_LASER_DY = -39.0;
constexpr int16_t TOWER_LASER_ANGLE = 518;
constexpr int32_t GLOW_STEP = 2, GLOW_FAST_BELOW = 128, GLOW_FASTEST_BELOW = 64;

// Bombardment.
constexpr int EMITTER_DIRECTIONS = 6, EMITTER_DIRECTION_STEP = 16, EMITTER_BASE_DIRECTION = 640;
// Both ends are exclusive: {0, 8} lets steps 1 to 7 fire and {9, 16} steps 10 to 15. The row
// number also picks the emitter's heading, so reordering the rows pairs the windows with other
// directions.
struct Window {
    int32_t low, high;
};
constexpr Window EMITTER_WINDOWS[] = {{0, 8}, {32, 40}, {9, 16}, {6, 12}, {20, 28}, {15, 23}};
constexpr int EMITTER_STEP_FRAMES = 4, EMITTER_CYCLE_STEPS = 40;
constexpr int SHELL_SPREAD = 21, SHELL_SPREAD_BASE = -10;

// Shell.
constexpr int SHELL_SPEEDS = 6;
constexpr double SHELL_BASE_SPEED = 10.0, SHELL_SLOWING = 0.1;
constexpr int32_t SHELL_BURST_FRAME = 8, SHELL_LAST_FRAME = 15;
struct SpeedFrame {
    double at_most;
    int32_t frame;
};
constexpr SpeedFrame SHELL_FRAMES[] = {{0.5, 7}, {1.0, 6}, {1.5, 5}, {2.0, 4}, {2.5, 3}, {3.0, 2}, {3.5, 1}};
constexpr double SHELL_GONE_ABOVE_Y = -8.0;

// Sky flash.
constexpr int32_t FLASH_RISE = 32, FLASH_FALL = -4;
constexpr int FIRST_WAIT_SPREAD = 280, NEXT_WAIT_SPREAD = 80, NEXT_WAIT_BASE = 200;
constexpr int32_t FLASH_DRAW_X = 240, FLASH_DRAW_Y = 80;
constexpr int16_t FLASH_TOP = 255;

// Shots and lasers.
constexpr int SHOT_SPEEDS = 4;
constexpr double SHOT_BASE_SPEED = 12.0;
constexpr int MARGIN_SPREAD = 120, MARGIN_BASE = -40;
constexpr int32_t SHOT_BOX = 240;
constexpr int32_t FLIGHT_FRAME = 3, FIRST_BURST_FRAME = 4, LAST_BURST_FRAME = 12;
constexpr double TOWER_AIM_DX = 70.0, TOWER_AIM_DY = 130.0;
// Squared distances, 310 * 310 for a shot, so near_tower can compare without taking a root.
constexpr int64_t SHOT_REACH_SQ = 96100, LASER_REACH_SQ = 121000;
constexpr int16_t SHOT_FLASH = 48, LASER_FLASH = 192;
constexpr int SHOT_BURST_EVERY = 2;  // a shot's burst frame steps every second frame
constexpr double LASER_SPEED = 21.0;
constexpr int32_t ALLY_LASER_BOX = 320, TOWER_LASER_BOX = 240;
constexpr int32_t TOWER_LASER_MOVES_FROM = 2;
constexpr int LASER_BURST_EVERY = 3;

// Blasts.
constexpr int BLAST_FRAME_EVERY = 4;
constexpr int16_t SECOND_ANIMATION = 8;
constexpr int32_t LAST_FRAME_FIRST = 7, LAST_FRAME_SECOND = 15;

// The first call turns a new object active and the second places it, so it is already in position
// on its first frame. Set-up that tests STATE_NEW has to run before this, since the state has
// changed afterwards.
void first_frame_placement(int slot) {
    init_stage1_parallax_object(slot);
    apply_stage1_parallax(slot);
}

// Works out the velocity once and parks it in the two contact fields; the flight code copies it
// into the drift fields before each move. The angle is wrapped only for the table lookup, while
// heading keeps the raw value.
void set_launch(Actor& a, double speed) {
    a.speed = speed;
    a.heading = a.angle;
    const int angle = wrap_angle(a.angle);
    a.contact_knockback = speed * cos_table[angle];
    a.contact_push = speed * sin_table[angle];
}

// Moves the base point, not x and y. The position follows at the next placement, so distance and
// edge tests made after a move in the same frame still see the old place.
void fly(Actor& a) {
    a.target_x += a.drift_vx;
    a.target_y += a.drift_vy;
}

// False while there is no tower, so callers need no null test of their own. The offsets lose their
// fractions and are squared in 64 bits; a shot 309 away on one axis gives 95481 and hits, 310
// gives exactly 96100 and does not.
bool near_tower(const Actor& a, int64_t reach_sq) {
    const Actor* tower = stage1_tower();
    if (!tower) return false;
    const int64_t h = static_cast<int64_t>(tower->x + TOWER_AIM_DX - a.x);
    const int64_t l = static_cast<int64_t>(tower->y + TOWER_AIM_DY - a.y);
    return h * h + l * l < reach_sq;
}

// The latest hit replaces the glow instead of adding to it. The tower takes 8 off each frame, so a
// shot's 48 lasts 6 frames and a laser's 192 lasts 24.
void flash_tower(int16_t blend) {
    Actor* tower = stage1_tower();
    if (tower) tower->blend = blend;
}

// The burst of a shot or laser: placed, its frames played once, then freed.
void burst_step(Actor& a, int every) {
    place_stage1_parallax(a);
    // Lifts a flight frame to the start of the burst; later calls leave it alone. From 4 it takes
    // nine steps to pass 12, about 18 frames for a shot and 27 for a laser.
    if (a.frame < FIRST_BURST_FRAME) a.frame = FIRST_BURST_FRAME;
    if (a.age % every == 0) ++a.frame;
    if (a.frame > LAST_BURST_FRAME) a.state = STATE_FREE;
}

void shot_first_frame(Actor& a) {
    // The draws sit in separate statements to fix their order, which a replay depends on. The
    // speed comes out as 12 to 15, and ground_speed serves as an edge margin of -40 to 79.
    const int r1 = rt::rand();
    set_launch(a, r1 % SHOT_SPEEDS + SHOT_BASE_SPEED);
    const int r2 = rt::rand();
    a.ground_speed = r2 % MARGIN_SPREAD + MARGIN_BASE;
}

// The shot leaves the muzzle after three frame steps, then flies straight.
void shot_flight(Actor& a) {
    a.drift_vx = a.contact_knockback;
    a.drift_vy = a.contact_push;
    if (a.age % 2 == 0) {
        // On the frame that goes from 2 to 3 the shot moves here and again below, leaving the
        // muzzle with a double step. After that it moves once a frame.
        if (a.frame == FLIGHT_FRAME - 1) fly(a);
        if (a.frame < FLIGHT_FRAME) ++a.frame;
    }
    if (a.frame == FLIGHT_FRAME) fly(a);
}

// The ally's and the enemy's shots: the first frame, the placement and boxes,
// then a burst played out or the flight; true when it flew this frame.
bool shot_flew(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) shot_first_frame(a);
    first_frame_placement(slot);
    set_boxes(a, SHOT_BOX, SHOT_BOX, a.draw_margin_x, a.draw_margin_y);
    if (a.state == STATE_BURSTING) {
        burst_step(a, SHOT_BURST_EVERY);
        return false;
    }
    if (a.state != STATE_ACTIVE) return false;
    shot_flight(a);
    return true;
}

// Returns false when the laser has gone with the glow.
bool laser_start(int slot, int32_t box) {
    Actor& a = scenery_pool[slot];
    // The shared glow is the laser's lifetime: at zero the laser is freed whatever its state, even
    // halfway through a burst. While it lives, its blend follows the same value.
    if (stage_event_value <= 0) {
        a.state = STATE_FREE;
        return false;
    }
    if (a.state == STATE_NEW) set_launch(a, LASER_SPEED);
    first_frame_placement(slot);
    a.blend = static_cast<int16_t>(stage_event_value);
    set_boxes(a, box, box, a.draw_margin_x, a.draw_margin_y);
    return true;
}

void blast_update(int slot, bool drawn_rotation_always) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        rt::rand();  // a draw the animation does not use
        // The spawn angle is really the number of the first animation frame. It is saved in
        // heading because angle is overwritten below with the drawn rotation.
        a.heading = a.angle;
        a.subtimer = 0;
    }
    first_frame_placement(slot);
    if (a.subtimer == 0) {
        a.frame = a.heading;
        // The random draw happens only when a rotation is wanted, so a large blast on the second
        // animation uses one draw fewer than the others. Changing this shifts the draws that
        // follow.
        if (drawn_rotation_always || a.heading != SECOND_ANIMATION) {
            const int r = rt::rand();
            a.angle = static_cast<int16_t>(r % 1024);
        } else {
            a.angle = 0;
        }
        a.subtimer = 1;
    }
    if (a.state != STATE_ACTIVE) return;
    if (a.age % BLAST_FRAME_EVERY == 0) ++a.frame;
    // A blast that starts at 0 shows frames 0 to 7, one that starts at 8 shows 8 to 15, each for
    // four frames.
    const int32_t last = a.heading == SECOND_ANIMATION ? LAST_FRAME_SECOND : LAST_FRAME_FIRST;
    if (a.frame > last) a.state = STATE_FREE;
}

// The fade speeds up as it goes: 2 a frame from 255, 4 once below 128, 6 once below 64. Left
// alone, 255 reaches zero in 90 frames. The later steps also run at zero, so the final clamp is
// needed to keep the value from going negative.
void decay_glow() {
    if (stage_event_value > 0) stage_event_value -= GLOW_STEP;
    if (stage_event_value < GLOW_FAST_BELOW) stage_event_value -= GLOW_STEP;
    if (stage_event_value < GLOW_FASTEST_BELOW) stage_event_value -= GLOW_STEP;
    if (stage_event_value < 0) stage_event_value = 0;
}

void tower_reaching_test(Actor& a) {
    // Screen x without the shake: the shake does not come from the replayed
    // random source, so a replay must reach the tower on the same frame.
    if (a.substate != 0 || static_cast<int>(a.x + scroll_x) > TOWER_REACHED_AT_SCREEN_X) return;
    // substate makes this happen once. The slot of the spawned object is kept in subtimer and
    // handed to the tower lasers, and age restarts so that the barrage is timed from this moment.
    a.subtimer = spawn_scenery_object(a.x + REINFORCEMENT_DX, a.y + REINFORCEMENT_DY, REINFORCEMENT, 0, NO_SLOT);
    a.substate = 1;
    a.age = 0;
}

void tower_barrage(Actor& a) {
    // Both limits are exclusive, so one shot leaves on each age from 1161 to 1497. Its angle is
    // 452 to 571, around the half turn at 512, and its height varies by up to 100 either way.
    if (a.age > BARRAGE_AFTER && a.age < BARRAGE_BEFORE) {
        const int r1 = rt::rand();
        const int16_t angle = static_cast<int16_t>(wrap_angle(r1 % BARRAGE_ANGLE_SPREAD + BARRAGE_ANGLE_BASE));
        const int r2 = rt::rand();
        spawn_scenery_object(a.x + BARRAGE_DX, a.y + r2 % BARRAGE_Y_SPREAD + BARRAGE_Y_BASE, ENEMY_SHOT, angle,
                             NO_SLOT);
    }
    if (a.age > LASERS_AFTER && a.age < LASERS_BEFORE) {
        // Set before the spawn test, so the first laser leaves on this very frame. Lasers follow
        // on even ages until the glow is gone, at about age 1560, well before the window closes.
        if (a.age == TOWER_GLOW_AT) stage_event_value = FULL_GLOW;
        if (a.age % 2 == 0 && stage_event_value > 0) {
            spawn_scenery_object(a.x + TOWER_LASER_DX, a.y + TOWER_LASER_DY, TOWER_LASER, TOWER_LASER_ANGLE,
                                 static_cast<int16_t>(a.subtimer));
        }
    }
}

}  // namespace

void stage1_tower_shield_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        a.blend = 0;
        // The shift must come before first_frame_placement, which takes the current position as
        // the base point.
        a.x += TOWER_DX;
        a.y += TOWER_DY;
        a.substate = 0;
        a.subtimer = 0;
        // Publishes the slot through which stage1_tower finds the shield; shots and lasers depend
        // on it for their hit tests.
        stage_timeline = slot;
    }
    first_frame_placement(slot);
    a.draw_margin_x = TOWER_DRAW_X;
    a.draw_margin_y = TOWER_DRAW_Y;
    if (a.state != STATE_ACTIVE) return;
    if (a.age % TOWER_FRAME_EVERY == 0) a.frame = (a.frame + 1) % TOWER_FRAMES;
    if (a.blend > 0) a.blend = approach_value_short(a.blend, TOWER_FADE, 0);
    // Holds the clock at zero until the tower is in view; otherwise the barrage windows would
    // count from its creation.
    if (a.substate == 0) a.age = 0;
    tower_reaching_test(a);
    tower_barrage(a);
    decay_glow();
}

void stage1_bombardment_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        const int r = rt::rand();
        const int which = r % EMITTER_DIRECTIONS;
        a.heading = static_cast<int16_t>(which * EMITTER_DIRECTION_STEP + EMITTER_BASE_DIRECTION);
        a.substate = EMITTER_WINDOWS[which].low;
        a.subtimer = EMITTER_WINDOWS[which].high;
    }
    first_frame_placement(slot);
    if (a.state == STATE_ACTIVE && a.age % EMITTER_STEP_FRAMES == 0) {
        const int32_t step = (a.age / EMITTER_STEP_FRAMES) % EMITTER_CYCLE_STEPS;
        // With window {0, 8} seven shells leave, four frames apart, in a cycle of 160 frames. Each
        // strays up to 10 angle units from the emitter's heading.
        if (a.substate < step && step < a.subtimer) {
            const int r = rt::rand();
            spawn_scenery_object(a.x, a.y, SHELL,
                                 static_cast<int16_t>(a.heading + r % SHELL_SPREAD + SHELL_SPREAD_BASE), NO_SLOT);
        }
    }
    if (stage1_tower_reached()) a.state = STATE_FREE;
}

void stage1_shell_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        const int r = rt::rand();
        a.speed = r % SHELL_SPEEDS + SHELL_BASE_SPEED;
        a.heading = a.angle;
    }
    first_frame_placement(slot);
    if (a.state != STATE_ACTIVE) return;
    a.speed -= SHELL_SLOWING;
    if (a.speed <= 0.0) {
        if (a.frame < SHELL_BURST_FRAME) a.frame = SHELL_BURST_FRAME;
        // Pinned at zero so that the next subtraction lands below zero again and the burst branch
        // keeps running until frame 15 has been shown.
        a.speed = 0.0;
        if (a.age % 2 == 0) ++a.frame;
        if (a.frame > SHELL_LAST_FRAME) {
            a.state = STATE_FREE;
            return;
        }
    } else {
        for (const SpeedFrame& s : SHELL_FRAMES) {
            if (a.speed <= s.at_most) {
                a.frame = s.frame;
                break;
            }
        }
    }
    const int heading = wrap_angle(a.heading);
    a.drift_vx = a.speed * cos_table[heading];
    a.drift_vy = a.speed * sin_table[heading];
    fly(a);
    if (a.y < SHELL_GONE_ABOVE_Y) a.state = STATE_FREE;
}

void stage1_sky_flash_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        a.substate = FLASH_RISE;
        const int r = rt::rand();
        a.subtimer = r % FIRST_WAIT_SPREAD;
        a.blend = 0;
    }
    first_frame_placement(slot);
    a.draw_margin_x = FLASH_DRAW_X;
    a.draw_margin_y = FLASH_DRAW_Y;
    if (a.state != STATE_ACTIVE) return;
    if (a.subtimer > 0) --a.subtimer;
    // Tested again after the decrement, so the flash starts on the frame the wait runs out, and a
    // first wait of 0 starts it at once.
    if (a.subtimer > 0) return;
    a.blend = static_cast<int16_t>(a.blend + a.substate);
    // Rising by 32, the eighth step gives 256 and is cut to 255. Falling by 4 then takes 64
    // frames, after which a new wait of 200 to 279 is drawn.
    if (a.blend > FLASH_TOP) {
        a.blend = FLASH_TOP;
        a.substate = FLASH_FALL;
    }
    if (a.substate < 0 && a.blend < 1) {
        a.blend = 0;
        a.substate = FLASH_RISE;
        const int r = rt::rand();
        a.subtimer = r % NEXT_WAIT_SPREAD + NEXT_WAIT_BASE;
    }
}

void stage1_ally_shot_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (!shot_flew(slot)) return;
    if (!stage1_tower_reached()) {
        // -scroll_x + VIEW_WIDTH is the right edge in world coordinates. A margin of 79 bursts the
        // shot inside the view, -40 lets it go 40 beyond. Once the tower is reached the edge no
        // longer counts, only nearness to the tower.
        if (a.x > -scroll_x + VIEW_WIDTH - a.ground_speed) a.state = STATE_BURSTING;
    } else if (near_tower(a, SHOT_REACH_SQ)) {
        a.state = STATE_BURSTING;
        flash_tower(SHOT_FLASH);
    }
}

void stage1_enemy_shot_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (!shot_flew(slot)) return;
    if (a.x < -scroll_x + a.ground_speed) a.state = STATE_BURSTING;
}

void stage1_ally_laser_update(int slot) {
    if (!laser_start(slot, ALLY_LASER_BOX)) return;
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_BURSTING) {
        burst_step(a, LASER_BURST_EVERY);
        return;
    }
    if (a.state != STATE_ACTIVE) return;
    a.drift_vx = a.contact_knockback;
    a.drift_vy = a.contact_push;
    if (a.age % 2 == 0 && a.frame < FLIGHT_FRAME) ++a.frame;
    // Unlike a shot, the laser makes no extra move when it reaches the flight frame.
    if (a.frame == FLIGHT_FRAME) fly(a);
    if (near_tower(a, LASER_REACH_SQ)) {
        a.state = STATE_BURSTING;
        flash_tower(LASER_FLASH);
    }
}

void stage1_tower_laser_update(int slot) {
    if (!laser_start(slot, TOWER_LASER_BOX)) return;
    Actor& a = scenery_pool[slot];
    if (a.state != STATE_ACTIVE) return;
    a.drift_vx = a.contact_knockback;
    a.drift_vy = a.contact_push;
    if (a.frame < FLIGHT_FRAME) ++a.frame;
    // The frame steps on each update here, not every second one, and movement begins at frame 2.
    // No hit test follows: this laser ends when laser_start finds the glow gone.
    if (a.frame >= TOWER_LASER_MOVES_FROM) fly(a);
}

void stage1_small_blast_update(int slot) { blast_update(slot, true); }

void stage1_large_blast_update(int slot) { blast_update(slot, false); }
