// The stage-6 mid-boss: the blade mech of stage 5 with a beam cannon in place
// of the turret. It stands until trigger 0; while a cannon opens, charges and
// burns it neither turns, dashes nor jumps, and backs away or stands.
#include <cstdlib>

#include "enemies/arms_and_guns.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "services/sound.h"
#include "stages/shared/beam_cannon.h"
#include "stages/shared/biped_mech.h"
#include "stages/stage6/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace biped_mech;

namespace {

// Part types and the layout.
constexpr int16_t PART_LEG = 28, PART_RIGHT_BLADE = 31, PART_LEFT_CANNON = 32, PART_LEFT_BLADE = 33,
                  PART_RIGHT_CANNON = 34, PART_BOOSTER = 35, PART_TOP_PLATE = 36, PART_LAUNCHER = 37,
                  PART_TARGET_MARKER = 13;
// Other code finds parts by their place in this table. BACK_CANNON is 1 because the left cannon is
// the second row, and the parent numbers 3 and 4 of the last two legs are rows of this same table.
// A row put in above them shifts all of these.
constexpr LayoutPart BACK_LAYOUT[] = {
    {PART_RIGHT_BLADE, 8, -39, 512, 0, NO_PARENT, 0},
    {PART_LEFT_CANNON, 8, -39, 512, 0, NO_PARENT, 0},
    {PART_TOP_PLATE, 0, -42, 512, 0, NO_PARENT, 0},
    {PART_LEG, 4, 0, 256, 0, NO_PARENT, 0},
    {PART_LEG, 20, 0, 256, 0, 3, 1},
    {PART_LEG, 44, 0, 256, 0, 4, 2},
};
// The same holds for this table: FRONT_CANNON is 5, the right cannon's row, and the second and
// third legs hang from rows 0 and 1.
constexpr LayoutPart FRONT_LAYOUT[] = {
    {PART_LEG, 4, 0, 256, 1, NO_PARENT, 0},
    {PART_LEG, 20, 0, 256, 1, 0, 1},
    {PART_LEG, 44, 0, 256, 1, 1, 2},
    {PART_LAUNCHER, 8, -43, 512, 1, NO_PARENT, 0},
    {PART_LEFT_BLADE, 8, -39, 512, 1, NO_PARENT, 0},
    {PART_RIGHT_CANNON, 8, -39, 512, 1, NO_PARENT, 0},
    {PART_BOOSTER, 38, -34, 512, 1, NO_PARENT, 0},
    {PART_TARGET_MARKER, 0, 0, 0, 0, NO_PARENT, 0},
};

// The two part counts are typed by hand and must match the lengths of the layouts above, 6 and 8.
constexpr Member STAGE6_MECH = {
    /*trigger*/ 0,
    /*circle_count*/ 4,
    /*active_x*/ 400,
    /*active_y*/ 40,
    /*draw_x*/ 200,
    /*draw_y*/ 200,
    /*fight_active_x*/ 1600,
    /*fight_active_y*/ 600,
    /*foot_height*/ 90.0,
    /*contact_push*/ 2.4,
    /*parked_beyond_map*/ 0,
    /*back_parts*/ BACK_LAYOUT,
    /*back_count*/ 6,
    /*front_parts*/ FRONT_LAYOUT,
    /*front_count*/ 8,
    /*second_debris*/ 0,
    /*kills_launched_units*/ 1,
    /*midboss_done_value*/ 1,
    /*banner*/ 15,
    /*smoke_every*/ 2,
    /*smoke_dy*/ -20.0,
};

// The cannons' trigger.
constexpr int16_t BACK_CANNON = 1, FRONT_CANNON = 5;
// Counted in the mech's age before scaling by difficulty: a shot is due at 60, 280, 500 with the
// shorter period and at 60, 320, 580 with the one for hard and insane.
constexpr int16_t CANNON_PERIOD = 220, CANNON_PERIOD_HARD = 260, CANNON_AT = 60;
constexpr double BLADE_RATHER_WITHIN = 120.0;
constexpr int16_t CANNON_SEQUENCE = 170;

// Gives zero only when neither cannon is at work. The timers never drop below zero here, and a
// cannon keeps its timer at 1 until it has closed, so the mech counts as busy through the closing
// frames too.
int cannons_busy(Actor& a) { return a.back_parts[BACK_CANNON].fire_timer + a.front_parts[FRONT_CANNON].fire_timer; }

// Returns the trigger for the blade arm and, as a side effect, starts the cannons. The blade
// trigger passed in comes back unchanged unless the player is too near for the cannon.
int16_t fire_cannon_or_blade(Actor& a, int16_t blade) {
    if (a.dash_state != 0 || a.pattern > 0) return blade;
    const int16_t period =
        scale_interval_by_difficulty_long(enemy_steps::hard_or_insane() ? CANNON_PERIOD_HARD : CANNON_PERIOD);
    if (a.age % period != scale_interval_by_difficulty_long(CANNON_AT)) return blade;
    // With the player near, the blade takes the place of this period's cannon shot, and the next
    // chance comes a full period later.
    if (enemy_steps::dx_to_player(a) < BLADE_RATHER_WITHIN) return BLADE_SWING_TRIGGER;
    // Both cannons are started without asking which way the mech faces. The one that is not on its
    // own side clears its timer in update_cannon, so one of them fires.
    a.back_parts[BACK_CANNON].fire_timer = CANNON_SEQUENCE;
    a.front_parts[FRONT_CANNON].fire_timer = CANNON_SEQUENCE;
    return blade;
}

const BladeRules STAGE6_RULES = {
    /*clock_jump_pattern*/ 2,
    /*clock_dash_pattern*/ 3,
    /*clock_jump_needs_player_above*/ 1,
    /*cannon_busy*/ cannons_busy,
    /*fire_arm*/ fire_cannon_or_blade,
    /*twins*/ nullptr,
    /*twin_count*/ 0,
};

// The beam cannon: it opens, charges for 70 frames, burns for 95, closes.
struct CannonSide {
    int32_t own_facing;
    // Frames advance by two, so the sides share one run of numbers: the left cannon opens through
    // 0, 2, 4, 6, 8 and the right one through 1, 3, 5, 7, 9.
    int32_t closed_frame, open_frame;
    int16_t rest;
    // Limits of aim in a circle of 1024 units, where 512 is left and 768 is up. The right side's
    // arc is the left's mirrored and passes through 0, from 960 up to 128.
    int16_t arc_from, arc_to;
    double across;
    int16_t fire_sound;
};
constexpr CannonSide LEFT_CANNON = {ACTOR_FACING_LEFT, 0, 8, 640, 384, 576, 13.0, SOUND_ENEMY_SHOT_6};
constexpr CannonSide RIGHT_CANNON = {ACTOR_FACING_RIGHT, 1, 9, 896, 960, 128, -13.0, SOUND_ENEMY_SHOT_5};
constexpr int REST_TURN = 4, TRACK_FAST = 12, TRACK_SLOW = 1, TRACK_SLOW_EVERY = 9;
constexpr int16_t TRACK_FAST_ABOVE = 150;
constexpr int OPEN_EVERY = 8, CLOSE_EVERY = 4;
constexpr int32_t FRAME_STEP = 2;
constexpr double MUZZLE = 160.0, BEAM_SPEED = 15.0;
// Values of the cannon's fire timer, which counts down from 170: charging on 170 to 101, burning
// on 100 to 6, firing cleared on 2, and 1 held while the cannon closes.
constexpr int16_t CHARGE_FROM = 101, BEAM_AT = 100, BEAM_UNTIL = 6, BEAM_OFF = 2, CLOSING = 1;
constexpr int BULLET_CHARGE_PULSE = 8, BULLET_BEAM = 15, BULLET_CHARGE_FLAME = 16, BULLET_CHARGE_PARTICLE = 17,
              BULLET_CHARGE_GLOW = 18;
constexpr int16_t FLAME_SIZE = 50, CHARGE_SIZE = 80;
constexpr int16_t STOP_NOWHERE = 9999;
constexpr int BEAM_FRAME_EVERY = 3, BEAM_FRAMES = 4;
// Tied at the muzzle, at the side's offset across: the pulse and the beam
// along the cannon, the particles and the glow at angle 0.
constexpr beam_cannon::Cannon CANNON_SHOTS = {
    /*pulse*/ {BULLET_CHARGE_PULSE, true, BEAM_SPEED, MUZZLE, 0},
    /*particle*/ {BULLET_CHARGE_PARTICLE, false, 0.0, MUZZLE, CHARGE_SIZE},
    /*glow*/ {BULLET_CHARGE_GLOW, false, 0.0, MUZZLE, CHARGE_SIZE},
    /*beam*/ {BULLET_BEAM, true, BEAM_SPEED, MUZZLE, 0},
    /*frame_every*/ BEAM_FRAME_EVERY,
    /*frames*/ BEAM_FRAMES,
    /*first_frame*/ 0,
    /*born_at_part*/ false,
};
constexpr int16_t EFFECT_BLAST = 0;
constexpr double WRECK_BLASTS[] = {0.0, 50.0, 100.0};

// Turns the cannon to its resting angle, or toward the player while a sequence runs. Tracking is
// quick only above 150 on the timer; after that the cannon turns one unit in nine frames, about
// ten over the whole beam.
void aim_cannon(const Actor& a, ActorPart& p, const CannonSide& s, bool right_copy) {
    const int16_t toward = part_aim(p, player.x, player.y);
    // A negative frame marks the cannon as hidden on the far side. It comes back closed, which
    // fire_sequence needs since it opens nothing below frame 0.
    if (p.frame < 0) p.frame = s.closed_frame;
    mirror_angle_to_facing(p);
    const bool player_on_its_side = right_copy ? player.x > a.x : a.x > player.x;
    // A timer of 0 or 1 means idle or closing. In a dash, or with the player behind, the cannon
    // goes to rest as well, though its timer runs on.
    if (a.dash_state != 0 || !player_on_its_side || p.fire_timer < 2) {
        p.angle = static_cast<int16_t>(turn_toward_angle(s.rest, p.angle, REST_TURN));
        return;
    }
    const int16_t aim = clamp_angle_to_arc(toward, s.arc_from, s.arc_to, 0);
    // The resting angle, 640 on the left, lies outside the arc of 384 to 576, so the angle is
    // brought inside before any tracking.
    p.angle = clamp_angle_to_arc(p.angle, s.arc_from, s.arc_to, a.angle);
    if (p.fire_timer > TRACK_FAST_ABOVE) {
        p.angle = static_cast<int16_t>(turn_toward_angle(aim, p.angle, TRACK_FAST));
    } else if (p.age % TRACK_SLOW_EVERY == 0) {
        p.angle = static_cast<int16_t>(turn_toward_angle(aim, p.angle, TRACK_SLOW));
    }
}

void fire_sequence(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const CannonSide& s) {
    ActorPart& p = parts[index];
    if (p.frame >= 0 && p.frame < s.open_frame && p.age % OPEN_EVERY == 0) {
        p.frame = p.frame + FRAME_STEP > s.open_frame ? s.open_frame : p.frame + FRAME_STEP;
    }
    // The timer stands still until the cannon is fully open. The first step below therefore runs
    // on one frame, the first open one, since the timer drops at the end of that same call.
    if (p.frame != s.open_frame) return;
    const int16_t t = p.fire_timer;
    if (t == CANNON_SEQUENCE) {
        fire_tied_bullet(BULLET_CHARGE_FLAME, 0, 0.0, pool, slot, parts, index, MUZZLE, s.across, FLAME_SIZE);
        p.beam_stop = STOP_NOWHERE;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
        request_sound(SOUND_CHARGE);
    }
    if (t >= CHARGE_FROM && t <= CANNON_SEQUENCE) beam_cannon::charge(CANNON_SHOTS, pool, slot, parts, index, s.across);
    if (t == BEAM_AT) beam_cannon::open_beam(CANNON_SHOTS, s.fire_sound, pool, slot, parts, index, s.across);
    if (t >= BEAM_UNTIL && t <= BEAM_AT) beam_cannon::burn(CANNON_SHOTS, pool, slot, parts, index, s.across);
    if (t == BEAM_OFF) p.firing = 0;
    --p.fire_timer;
}

void close_cannon(ActorPart& p, const CannonSide& s) {
    if (p.fire_timer != CLOSING || p.frame < 0 || p.age % CLOSE_EVERY != 0) return;
    p.frame -= FRAME_STEP;
    // The left cannon goes 8, 6, 4, 2, 0 and the right one 9, 7, 5, 3, 1. Clearing the timer on
    // the last step is what lets cannons_busy report the mech free again.
    if (p.frame < s.closed_frame + 1) {
        p.frame = s.closed_frame;
        p.fire_timer = 0;
    }
}

void update_cannon(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy) {
    const CannonSide& s = right_copy ? RIGHT_CANNON : LEFT_CANNON;
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_mech_arm(p);
    // A wrecked cannon still follows the mech. When attaching fails it bursts at three points
    // along its barrel, but not if the mech faces away and the cannon is hidden.
    if (p.state > STATE_ACTIVE) {
        const bool attached =
            attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
        if (a.facing != s.own_facing) {
            p.frame = -1;
            return;
        }
        p.frame = s.closed_frame;
        if (!attached) {
            for (double along : WRECK_BLASTS) {
                spawn_effect(EFFECT_BLAST, offset_x_by_angle(p.x, along, 0.0, p.angle),
                             offset_y_by_angle(p.y, along, 0.0, p.angle), 0, 0, 0.0, EFFECT_UPPER_LAYER);
            }
        }
        return;
    }
    if (p.state != STATE_ACTIVE ||
        !attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) {
        return;
    }
    swing_mech_arm(a, p);
    if (p.facing == s.own_facing) {
        aim_cannon(a, p, s, right_copy);
    } else {
        // Facing away hides the cannon and drops its whole sequence, which does not resume when
        // the mech turns back.
        p.frame = -1;
        p.fire_timer = 0;
    }
    // The sequence takes the timer down to 1 and the closing step takes over from there, possibly
    // in the same call.
    if (p.fire_timer > 1) fire_sequence(pool, slot, parts, index, s);
    close_cannon(p, s);
}

}  // namespace

void stage6_midboss_update(int slot) { update_blade_mech(slot, STAGE6_MECH, STAGE6_RULES); }

void stage6_midboss_left_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_cannon(pool, slot, parts, index, false);
}

void stage6_midboss_right_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_cannon(pool, slot, parts, index, true);
}
