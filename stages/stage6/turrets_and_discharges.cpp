// Stage 6's traps. The turrets hide in the ceiling or the floor until the
// player steps into the trigger box fixed for their type, then slide 60 px
// out and fire short aimed bursts. The discharge emitters are invisible
// points from which an electric discharge crackles on the stage's countdown:
// it builds up over the countdown's last 23 frames and holds full strength
// while it stands at 0 (the hazards of the stage deal the damage; these are
// the picture). Everything here goes when the boss fight starts.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "services/sound.h"
#include "stages/stage6/handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// Turrets.
constexpr int32_t TURRET_HIT_POINTS = 40;
constexpr HitCircle TURRET_CIRCLE = {20, 0, 0};
// The hidden pair is the on-screen margin while a turret waits and slides, tall enough to let it
// react to the player from far above or below. The placed pair replaces it at rest, so a turret in
// firing position acts only close to the view.
constexpr int32_t HIDDEN_BOX_X = 320, HIDDEN_BOX_Y = 820, PLACED_BOX_X = 80, PLACED_BOX_Y = 60, DRAW_BOX = 60;
constexpr double REST_BELOW_CELL = 20.0, HIDDEN_BY = 60.0, SLIDE_STEP = 4.0;
constexpr int16_t PART_TURRET_GUN = 41;
// Kept in the body's subtimer, not its substate. The gun part reads it too, and aims only while
// the body stands at FIRING.
enum TurretStep : int32_t { HIDDEN_WAITING = 0, SLIDING_OUT = 1, FIRING = 2 };
constexpr int16_t BURST = 40;

// What the two mounts do differently.
struct Mount {
    // In force until the turret is sprung: the ceiling body cannot be hit while hidden, the floor
    // body already takes shots.
    int16_t hidden_hit_mode;
    double hidden_dy;  // from the rest height
    double gun_dy;
    int16_t gun_angle;
    // The arc is centred on the gun's resting angle: 0 to 512 around 256, pointing down, for the
    // ceiling, and 512 to 0 around 768, pointing up, for the floor, which wraps past zero.
    int16_t arc_from, arc_to;
    // Frames counted from the moment the turret comes to rest, before difficulty scaling.
    // Unscaled, a ceiling turret starts bursts at ages 20, 140 and 260, a floor turret at 40 and
    // 280.
    int16_t burst_period, burst_at;
    int16_t right_code, left_code;  // the gun's segment once sprung, by the player's side
};
constexpr Mount CEILING = {BODY_HIT_NONE, -HIDDEN_BY, 9.0, 256, 0, 512, 120, 20, 1, 2};
constexpr Mount FLOOR = {BODY_HIT_SHOTS_ONLY, HIDDEN_BY, -9.0, 768, 512, 0, 240, 40, 3, 4};

struct TriggerBox {
    double x_min, x_max, y_min, y_max;
};
constexpr TriggerBox LOW_PASSAGE = {4400, 4440, 1560, 2000};
constexpr TriggerBox MIDDLE_PASSAGE = {4200, 4240, 840, 1320};
constexpr TriggerBox FIRST_PASSAGE = {1040, 1080, 760, 1320};

// Gun.
constexpr int AIM_TURN = 6;
// Values of the gun's countdown at which it shoots. A burst starts at 40 and drops by one per gun
// update, so the shots leave on updates 26, 32 and 38; the gun holds its angle throughout, which
// gives the player a warning.
constexpr int16_t SHOTS_AT[] = {14, 8, 2};
constexpr double GUN_RECOIL = 4.0, MUZZLE = 32.0, SHOT_SPEED = 4.8;
constexpr int KIND_STRAIGHT = 0;

// Emitters and discharges.
constexpr int32_t EMITTER_BOX_X = 4000, EMITTER_BOX_Y = 4000, DISCHARGE_DRAW_X = 160, DISCHARGE_DRAW_Y = 80;
constexpr double EMITTER_DX = 20.0, CEILING_EMITTER_DY = -16.0, FLOOR_EMITTER_DY = 56.0;
constexpr int16_t DOWNWARD_DISCHARGE = 10, UPWARD_DISCHARGE = 11;
constexpr int32_t BUILD_UP_FROM = 23;
constexpr double DISCHARGE_DX = 2.0;
constexpr int16_t ADDITIVE = 511;
constexpr int32_t FIRST_BUILD_UP_FRAME = 2, FIRST_FULL_FRAME = 6;
constexpr int16_t BOSS_MUSIC = 1;

// The edges do not count: at x 4400 the low passage stays quiet, at 4401 it springs.
bool player_inside(const TriggerBox& b) {
    return player.x > b.x_min && player.x < b.x_max && player.y > b.y_min && player.y < b.y_max;
}

void start_turret(Actor& a, int slot, const Mount& m) {
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, TURRET_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = a.speed = 0.0;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), &TURRET_CIRCLE, 1);
    a.hit_mode = m.hidden_hit_mode;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = HIDDEN_WAITING;
    set_boxes(a, HIDDEN_BOX_X, HIDDEN_BOX_Y, DRAW_BOX, DRAW_BOX);
    // Must be taken from the spawn height before the next line moves y. With a spawn y of 100 the
    // rest height is 120; a ceiling turret then starts at 60 and a floor turret at 180, both 15
    // steps of 4 px away.
    a.target_x = a.y + REST_BELOW_CELL;  // the rest height
    a.y = a.target_x + m.hidden_dy;
    init_part(a.back_parts, 0, PART_TURRET_GUN, 0.0, m.gun_dy, m.gun_angle, 0);
    // 0 means not sprung; the trigger replaces it with one of the mount's codes.
    a.back_parts[0].segment = 0;
    a.back_part_count = 1;
}

// Advances one step per call at most, and does nothing while the body is outside its margins, so a
// trigger box crossed at that time does not spring the turret.
void run_turret(Actor& a, const Mount& m, const TriggerBox& box) {
    if (is_box_off_screen(a.x, a.y, a.active_margin_x, a.active_margin_y)) return;
    ActorPart& gun = a.back_parts[0];
    if (a.subtimer == HIDDEN_WAITING) {
        if (!player_inside(box)) return;
        a.subtimer = SLIDING_OUT;
        a.hit_mode = BODY_HIT_SHOTS_ONLY;
        // The side is picked once, at the trigger, and is not revised if the player later crosses
        // over. A player exactly level in x counts as left.
        gun.segment = player.x > a.x ? m.right_code : m.left_code;
    } else if (a.subtimer == SLIDING_OUT) {
        a.y = approach_value(a.y, SLIDE_STEP, a.target_x);
        if (a.y == a.target_x) {
            a.subtimer = FIRING;
            // Restarts the clock so that the burst schedule runs from arrival and not from
            // spawning.
            a.age = 0;
            a.active_margin_x = PLACED_BOX_X;
            a.active_margin_y = PLACED_BOX_Y;
        }
    } else if (a.subtimer == FIRING) {
        const int16_t period = scale_interval_by_difficulty(m.burst_period);
        // The period test keeps a scaled value of 0 out of the remainder. The body merely loads
        // the gun's timer; the gun's own update counts it down and shoots.
        if (period > 0 && a.age % period == scale_interval_by_difficulty(m.burst_at)) gun.fire_timer = BURST;
    }
}

// A new turret is set up and run in the same frame. The boss fight removes it silently, while a
// destroyed one explodes first.
void update_turret(int slot, const Mount& m, const TriggerBox& box) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_turret(a, slot, m);
    if (a.state == STATE_ACTIVE) {
        run_turret(a, m, box);
        if (boss_fight == 1) a.state = STATE_FREE;
    } else if (a.state == STATE_DYING) {
        explode_small(a.x, a.y, 1, 1);
        a.state = STATE_FREE;
    }
}

// The gun's update is not told its mount, so it is recovered from the segment code. These numbers
// must stay in step with right_code and left_code in the two mounts.
const Mount& mount_of(const ActorPart& gun, const Actor& body) {
    if (gun.segment == 3 || gun.segment == 4) return FLOOR;
    if (gun.segment == 1 || gun.segment == 2) return CEILING;
    return body.hit_mode == BODY_HIT_NONE ? CEILING : FLOOR;  // not sprung yet: it does not aim
}

void fire_burst_shot(ActorPart& p) {
    p.recoil = GUN_RECOIL;
    const int16_t b = spawn_enemy_bullet(KIND_STRAIGHT, p.angle, scale_speed_by_difficulty(SHOT_SPEED),
                                         offset_x_by_angle(p.x, MUZZLE, 0.0, p.angle),
                                         offset_y_by_angle(p.y, MUZZLE, 0.0, p.angle), 1);
    if (b < 0) {  // off screen or no room: the burst ends here
        // Zero matches none of the shot times, so the caller's loop fires nothing more, and the
        // gun is free to aim again on its next update. The recoil set above is taken back because
        // no shot left.
        p.fire_timer = 0;
        p.recoil = 0.0;
    }
}

// ---- emitters ----------------------------------------------------------------------

void init_stage6_discharge_emitter(int slot) {
    Actor& a = scenery_pool[slot];
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.frame = 0;
    a.speed = 0.0;
    a.angle = 0;
    a.heading = 0;
    a.pattern = 0;
    set_boxes(a, EMITTER_BOX_X, EMITTER_BOX_Y, DISCHARGE_DRAW_X, DISCHARGE_DRAW_Y);
    a.x += EMITTER_DX;
    // Type 0 is shifted 16 px up, any other type 56 px down. The discharge's direction does not
    // come from here but from the update handler.
    a.y += a.type == 0 ? CEILING_EMITTER_DY : FLOOR_EMITTER_DY;
}

// Once a cycle: armed again while the countdown is above 23, then one
// discharge as soon as the emitter is in view.
void update_discharge_emitter(int slot, int16_t discharge_type) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_ACTIVE) {
        a.frame = 0;
        if (stage_event_value > BUILD_UP_FROM) {
            a.substate = 0;
        } else if (a.substate == 0 && !is_box_off_screen(a.x, a.y, DISCHARGE_DRAW_X, DISCHARGE_DRAW_Y)) {
            // An emitter that scrolls into view late still fires: at a countdown of 10 its
            // discharge simply joins the build-up partway. The substate then blocks a second one
            // until the countdown is back above 23.
            spawn_spawned_unit(a.x, a.y, discharge_type, 0, NO_SLOT);
            a.substate = 1;
        }
    }
    if (music_request == BOSS_MUSIC) a.state = STATE_FREE;
}

void update_emitter(int slot, int16_t discharge_type) {
    if (scenery_pool[slot].state == STATE_NEW) init_stage6_discharge_emitter(slot);
    update_discharge_emitter(slot, discharge_type);
}

}  // namespace

// The five turret handlers differ only in mount and trigger box; turrets sharing a box spring
// together if on screen.
void stage6_ceiling_turret_a_update(int slot) { update_turret(slot, CEILING, LOW_PASSAGE); }
void stage6_floor_turret_a_update(int slot) { update_turret(slot, FLOOR, LOW_PASSAGE); }
void stage6_ceiling_turret_b_update(int slot) { update_turret(slot, CEILING, MIDDLE_PASSAGE); }
void stage6_floor_turret_b_update(int slot) { update_turret(slot, FLOOR, MIDDLE_PASSAGE); }
void stage6_ceiling_turret_c_update(int slot) { update_turret(slot, CEILING, FIRST_PASSAGE); }

void stage6_turret_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        p.state = STATE_ACTIVE;
        clear_part_hit_circles(parts, index);
        p.hit_mode = PART_HIT_NONE;
        p.fire_timer = 0;
        work_a(p) = 0;
        work_b(p) = 0;
        for (int i = 0; i < 4; ++i) part_work(p, i) = 0.0;
    }
    // The state is tested again after the attach call, which receives the part and may change it.
    // If any of the three tests fails, control drops to the end and the gun is freed.
    if (p.state == STATE_ACTIVE &&
        attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1) &&
        p.state == STATE_ACTIVE) {
        const Actor& body = pool[slot];
        p.draw_offset_y = body.draw_offset_y;
        p.frame = 0;
        if (p.fire_timer == 0 && body.subtimer == FIRING) {
            int goal = angle_to_point(p.x, p.y, player.x, player.y);
            if (p.segment >= 1 && p.segment <= 4) {
                const Mount& m = mount_of(p, body);
                goal = clamp_angle_to_arc(static_cast<int16_t>(goal), m.arc_from, m.arc_to, body.angle);
            }
            // Turns by at most 6 angle units per update, so a quick player can outrun the aim.
            p.angle = static_cast<int16_t>(turn_toward_angle(goal, p.angle, AIM_TURN));
        }
        if (p.fire_timer > 0) {
            p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
            for (int16_t at : SHOTS_AT) {
                if (p.fire_timer == at) fire_burst_shot(p);
            }
        }
        return;
    }
    p.state = STATE_FREE;
}

void stage6_ceiling_discharge_emitter_update(int slot) { update_emitter(slot, DOWNWARD_DISCHARGE); }
void stage6_floor_discharge_emitter_update(int slot) { update_emitter(slot, UPWARD_DISCHARGE); }

void stage6_electric_discharge_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) {
        a.state = STATE_ACTIVE;
        a.frame = 0;
        a.vx = a.vy = 0.0;
        clear_actor_hit_circles(spawned_unit_pool, static_cast<uint16_t>(slot));
        a.hit_mode = BODY_HIT_NONE;
        set_boxes(a, EMITTER_BOX_X, EMITTER_BOX_Y, DISCHARGE_DRAW_X, DISCHARGE_DRAW_Y);
        a.x += DISCHARGE_DX;
        a.blend = ADDITIVE;
    } else if (a.state == STATE_ACTIVE) {
        a.frame = 0;
        if (stage_event_value == 0) {
            // Each picture lasts two play frames, in a loop of eight. At play frame 13, 13 / 2 = 6
            // and 6 % 4 = 2, giving frame 8 here or frame 4 during build-up. The shared play frame
            // keeps all discharges flickering in step.
            a.frame = FIRST_FULL_FRAME + (play_frame / 2) % 4;
        } else if (stage_event_value > BUILD_UP_FROM) {
            // The countdown has started over, so this discharge ends; its emitter rearms on the
            // same condition.
            a.state = STATE_FREE;
        } else {
            a.frame = FIRST_BUILD_UP_FRAME + (play_frame / 2) % 4;
        }
    }
    if (music_request == BOSS_MUSIC) a.state = STATE_FREE;
}
