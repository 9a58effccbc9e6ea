// The player's mech: turning, walking and the double-tap dash, jumping and the
// booster with its heat, the scripted input of the stage phases, the move
// against the map, the legs and landing, falling out and the death fall; and
// the replay playback controls.
#include "world/player_mech.h"

#include <cmath>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/fmf_map.h"
#include "world/gait.h"
#include "world/player_arms.h"
#include "world/player_camera.h"

namespace {

// Runs one frame of the mech: camera, turning, legs and booster, aim, arms, then the move against
// the map and the poses that follow from it. Buttons or the stage phase become a small input
// record, which the walking, dash and jump steps turn into vx and vy; the move then settles
// position and ground contact. Most state lives in the shared player record, and FrameMemory keeps
// the values that later steps need from before they were changed. The order matters, because a
// step often reads what an earlier one left, such as the camera limits or a dash just cancelled. A
// mech without hit points runs only the recoil, the camera and the death step.
constexpr int16_t UPPER_EFFECT_LAYER = 256;
constexpr int16_t ANY_EFFECT_SLOT = -1;

// Effect kinds.
constexpr int16_t EFFECT_FOOT_DUST = 8;
constexpr int16_t EFFECT_DASH_SMOKE = 12;
constexpr int16_t EFFECT_BOOSTER_BLAST = 19;

// The frame start.
constexpr double RECOIL_RETURN = 0.5;
constexpr int BODY_TURN_STEP = 8;

// Turning.
constexpr int32_t HURT_SHOWN_FRAMES = 60;
constexpr int16_t FIRE_HOLD_BLOCKS_TURN = 15;
constexpr int16_t SETTLED_BEFORE_TURN = 6;
constexpr int32_t TURN_COUNTER_MAX = 5;
constexpr int16_t SETTLED_FRAMES_MAX = 16;

// Walking and the dash.
constexpr double BASE_WALK_SPEED = static_cast<float>(1.8);
// The speeds are float values held in doubles, so a walk_speed clamped to one compares exactly
// equal to it; record_motion relies on that.
constexpr double ENTRANCE_WALK_SPEED = static_cast<float>(4.8);
constexpr int16_t TAP_WINDOW = 8;
constexpr int TAP_HOLD_LIMIT = 8;  // a press of less than this opens the window
constexpr double DASH_DECAY = 0.2;
constexpr int16_t LANDING_SLOWS_WALK = 6;  // landing_timer above this halves vx
constexpr double DASH_ACCELERATION = 0.4;
constexpr double DASH_TOP_SPEED = static_cast<float>(5.6);
constexpr int16_t DASH_FRAMES = 40;
constexpr int DASH_START_HOLD = 8;  // the second press held more than this
constexpr int16_t DASH_FLAME_STEP = 32;
constexpr int16_t DASH_FLAME_MAX = 192;
constexpr int16_t DASH_FLAME_FADE = 16;

// Jumping, the booster and gravity.
constexpr double JUMP_SPEED = -static_cast<double>(static_cast<float>(5.6));
constexpr int16_t BOOST_HEAT_STEP = 2;
constexpr int16_t BOOST_HEAT_MAX = 120;
constexpr int16_t HEAT_DELAY_FRAMES = 16;
constexpr double BOOST_LIFT = static_cast<float>(0.3);
constexpr double BOOST_TOP_RISE = -static_cast<double>(static_cast<float>(2.8));
constexpr int BOOST_BLAST_EVERY = 4;
// Must stay a multiple of BOOST_BLAST_EVERY, since the sound is only tested on frames that spawn a
// blast.
constexpr int BOOST_SOUND_EVERY = 24;
constexpr double BOOST_BLAST_BEHIND_X = 15.0;
constexpr int16_t BOOST_BLAST_DIRECTION[2] = {160, 352};  // facing left, right
constexpr double BOOST_BLAST_SPEED = 16.0;
constexpr double GRAVITY = static_cast<float>(0.15);

// Crouch and the walk bob.
constexpr int16_t CROUCH_STEP = 2;
constexpr int16_t CROUCH_MAX = 8;
constexpr double GAIT_BOB_HEIGHT = 6.0;

// The move.
constexpr double KNOCKBACK_DECAY = 0.4;
constexpr int TRANSPORT_SPARKS = 2;
constexpr double TRANSPORT_SPARK_BELOW = 50.0;
constexpr int TRANSPORT_SPARK_SPEED_BASE = 4;
constexpr int TRANSPORT_SPARK_SPEED_SPREAD = 4;
constexpr int TRANSPORT_SPARK_ANGLE_BASE = 576;
constexpr int TRANSPORT_SPARK_ANGLE_SPREAD = 128;
constexpr double VIEW_EDGE_MARGIN = 20.0;
constexpr int CONTACT_STANDING = 3;
constexpr int CONTACT_HEAD = 4;

// Motion bookkeeping and the legs.
constexpr int GAIT_RATE = 4;
constexpr int LEG_FRAME_BASE = 6;
constexpr int SMOKE_EVERY = 8;
constexpr int SMOKE_EVERY_DASHING = 4;
constexpr int16_t LANDING_SMOKES_FROM = 8;
constexpr int16_t GAIT_A_START = 256;
constexpr int16_t GAIT_B_START = 768;
constexpr double AIR_POSE_RISING_BELOW = static_cast<float>(1.4);
constexpr int16_t AIR_POSE_RISING = 7;
constexpr int16_t AIR_POSE_MAX = 19;
constexpr int16_t AIR_POSE_PER_FRAME = 4;
constexpr int16_t STANDING_FRAME_LOW = 5, STANDING_FRAME_HIGH = 7, STANDING_FRAME = 6;
constexpr double HARD_LANDING_SPEED = static_cast<float>(3.7333333);
constexpr int16_t HARD_LANDING_FRAMES = 32;
constexpr int16_t SOFT_LANDING_FRAMES = 8;
constexpr int16_t CROUCH_FRAME_DEEP = 9, CROUCH_FRAME_SHALLOW = 8;
constexpr int16_t LANDING_FRAME_DEEP_FROM = 6;

// The booster flame's frame, as the mech is shown.
constexpr int FLAME_HEAT_STEP = 4, FLAME_HEAT_LIMIT = 16, FLAME_HOT_FRAME = 3, FLAME_COOL_EVERY = 3;

// Death.
constexpr double DEATH_GRAVITY = static_cast<float>(0.075);
constexpr int DEATH_PUFF_EVERY = 4;
constexpr int DEATH_PUFF_SPREAD_Y = 71, DEATH_PUFF_SHIFT_Y = 35;
constexpr int DEATH_PUFF_SPREAD_X = 41, DEATH_PUFF_SHIFT_X = 20;
constexpr int SLOW_MOTION_EVERY = 8;
constexpr int16_t SLOWEST_FRAME_MS = 33;
constexpr int32_t END_STAGE_NOW = 9999;

constexpr int16_t FULL_HIT_POINTS = FULL_ARMOUR;

// What one frame's buttons and phase ask of the legs.
struct MechInput {
    int left, right, jump;
};

// Facts of this frame that later steps read.
struct FrameMemory {
    int16_t prev_airborne;
    double vy0;
    int16_t prev_facing;
    int16_t dash_at_walk;
    bool dash_armed;
    bool aim_from_buttons;
    double old_x, old_y;
};

bool airborne() { return player.airborne_frames > 0; }
bool on_ground() { return player.airborne_frames == 0; }
bool facing_settled() { return player.facing == MECH_FACING_LEFT || player.facing == MECH_FACING_RIGHT; }
bool in_play() { return stage_phase == PHASE_PLAY; }
// Narrower than the camera's test of the same name: it leaves out PHASE_NO_CONTROL, in which the
// mech gets no input at all.
bool in_scripted_phase() { return stage_phase > PHASE_NO_CONTROL && stage_phase < PHASE_PLAY; }
bool may_jump() { return stage_phase == PHASE_PLAY || stage_phase == PHASE_LIFT; }

double base_walk_speed() {
    const bool entrance_walk = stage_row(stage_number).entrance_walks_right && stage_phase < PHASE_PLAY;
    return entrance_walk ? ENTRANCE_WALK_SPEED : BASE_WALK_SPEED;
}

void spawn_foot_dust() {
    spawn_effect(EFFECT_FOOT_DUST, player.x, player.y + player.body_bottom_extent, player.ground_slope, 0, 0.0,
                 UPPER_EFFECT_LAYER);
}

// A stage whose entrance walks right (stage 1) does so throughout; the other
// stages' phases walk, lift or wait.
MechInput read_mech_input(const MechButtons& buttons) {
    MechInput input{0, 0, 0};
    // Knockback takes away the directions but not the jump button.
    if (player.knockback_speed <= 0.0 && in_play()) {
        input.left = buttons.left;
        input.right = buttons.right;
    }
    if (in_play()) input.jump = buttons.jump;
    if (in_scripted_phase()) {
        if (stage_row(stage_number).entrance_walks_right) {
            input.right = 1;
        } else if (stage_phase == PHASE_WALK_RIGHT) {
            input.right = 1;
        } else if (stage_phase == PHASE_WALK_LEFT) {
            input.left = 1;
        } else if (stage_phase == PHASE_LIFT) {
            input.jump = 1;
        }
    }
    return input;
}

// A press of less than 8 frames opens an 8-frame window; pressing the same
// direction again within it arms the dash while that press is held.
bool track_double_tap(const MechInput& input, double base) {
    if (airborne()) {
        player.tap_timer = 0;
        return false;
    }
    if (input.left > 0) {
        // A mech still sliding out of a dash is above base speed and cannot arm the next one.
        if (player.tap_timer > -TAP_WINDOW && player.tap_timer < 0 && player.walk_speed <= base) return true;
        player.tap_timer = input.left < TAP_HOLD_LIMIT ? -TAP_WINDOW : 0;
    } else if (input.right > 0) {
        if (player.tap_timer > 0 && player.tap_timer < TAP_WINDOW && player.walk_speed <= base) return true;
        player.tap_timer = input.right < TAP_HOLD_LIMIT ? TAP_WINDOW : 0;
    } else {
        player.tap_timer = approach_value_short(player.tap_timer, 1, 0);
    }
    return false;
}

// Sets vx for the frame and returns whether a dash is armed. A running dash ignores the direction
// buttons here and gains 0.4 per frame, going from 1.8 to 5.6 in 10 frames.
bool walk_and_dash(const MechInput& input, double base) {
    if (player.dash_timer != 0) {
        player.tap_timer = 0;
        player.walk_speed += DASH_ACCELERATION;
        if (player.walk_speed > DASH_TOP_SPEED) player.walk_speed = DASH_TOP_SPEED;
        player.vx = player.dash_timer < 0 ? -player.walk_speed : player.walk_speed;
        return false;
    }
    const bool armed = track_double_tap(input, base);
    player.walk_speed -= DASH_DECAY;
    // Clamping to exactly base is what ends a slide, as the tests against base here and in
    // record_motion need equality. From 5.6 down to 1.8 at 0.2 per frame takes about 19 frames.
    if (player.walk_speed < base) player.walk_speed = base;
    if (player.walk_speed > base) {
        // A dash is decaying: the mech slides on the way it went.
        player.vx = player.vx < 0.0 ? -player.walk_speed : player.walk_speed;
    } else if (input.left > 0) {
        player.vx = -player.walk_speed;
    } else if (input.right > 0) {
        player.vx = player.walk_speed;
    }
    // The halving does not build up over frames, because vx is set again from walk_speed or
    // cleared before the next one.
    if (player.landing_timer > LANDING_SLOWS_WALK) player.vx /= 2.0;
    // The shield stops walking, not a dash.
    if (player.shield_up && std::fabs(player.vx) <= base) player.vx = 0.0;
    return armed;
}

// The dash starts on the ninth frame of the second press.
void jump_or_start_dash(const MechInput& input, bool armed, double base) {
    // A hard landing sets the timer to 32 and so blocks jump and dash for 26 frames; a soft one,
    // at 8, for 2.
    if (player.landing_timer > LANDING_SLOWS_WALK || !may_jump()) return;
    if (input.jump == 1) {
        if (on_ground()) {
            request_sound(SOUND_JUMP);
            // Counting the mech as airborne at once lets update_player stop a running dash in this
            // same frame; its speed is kept and decays in the air.
            player.airborne_frames += 1;
            player.vy = JUMP_SPEED;
        }
        // A jump press lowers the shield in mid-air too, where it starts no new jump.
        player.shield_up = 0;
        return;
    }
    if (!on_ground() || player.shield_up || player.special_active > 0 || !armed || player.dash_timer != 0 ||
        player.walk_speed > base) {
        return;
    }
    if (input.left > DASH_START_HOLD) {
        // The sign holds the direction. run_dash_flame takes off the first step in this same
        // frame, so an uninterrupted dash accelerates for 39 frames.
        player.dash_timer = -DASH_FRAMES;
    } else if (input.right > DASH_START_HOLD) {
        player.dash_timer = DASH_FRAMES;
    } else {
        return;
    }
    set_sound_loop(SOUND_DASH, 1);
    spawn_foot_dust();
}

// walk_speed is normally kept, so the mech slides on and slows in walk_and_dash. Under knockback
// it drops to base at once, and the push alone carries the mech.
void stop_dash(double base) {
    player.dash_timer = 0;
    if (player.knockback_speed > 0.0) player.walk_speed = base;
}

void spawn_booster_blast() {
    if (play_frame % BOOST_SOUND_EVERY == 0) request_sound(SOUND_VERNIER);
    const int angle = rt::rand() % ANGLE_STEPS;
    if (player.facing == MECH_FACING_LEFT) {
        // The blast starts 15 pixels behind the mech, on the side it faces away from.
        spawn_effect(EFFECT_BOOSTER_BLAST, player.x + BOOST_BLAST_BEHIND_X, player.y, static_cast<int16_t>(angle),
                     BOOST_BLAST_DIRECTION[0], BOOST_BLAST_SPEED, ANY_EFFECT_SLOT);
    } else {
        spawn_effect(EFFECT_BOOSTER_BLAST, player.x - BOOST_BLAST_BEHIND_X, player.y, static_cast<int16_t>(angle),
                     BOOST_BLAST_DIRECTION[1], BOOST_BLAST_SPEED, ANY_EFFECT_SLOT);
    }
}

// The booster works only past the apex of a jump (or in a fall), holds the
// rise at 2.8 before gravity, and overheats after 60 frames of use; it cools
// 1 per frame once 16 frames have passed without boosting.
void run_booster(const MechInput& input) {
    // vy is tested before this frame's gravity. The flag then stays set while the mech rises under
    // the booster, until ground contact clears it.
    if (airborne() && player.vy >= 0.0) player.boost_armed = 1;
    player.boosting = 0;
    if (player.boost_armed && may_jump() && player.boost_heat < BOOST_HEAT_MAX && input.jump >= 1) {
        player.boost_heat += BOOST_HEAT_STEP;
        // From cold, 59 frames give lift and the 60th only fills the heat to 120. Holding the
        // button on gives nothing more: at 119 the next step reaches the cap again and the cooling
        // below brings it back to 119, so the button must be let go.
        if (player.boost_heat >= BOOST_HEAT_MAX) {
            player.boost_heat = BOOST_HEAT_MAX;
        } else {
            player.heat_delay = HEAT_DELAY_FRAMES;
            player.boosting = 1;
            player.vy -= BOOST_LIFT;
            // Gravity is added after this cap, so a steady climb settles at -2.8 + 0.15 = -2.65.
            if (player.vy < BOOST_TOP_RISE) player.vy = BOOST_TOP_RISE;
        }
    }
    if (!player.boosting) {
        if (player.heat_delay > 0) player.heat_delay -= 1;
        // The frame that brings the delay to 0 already cools, so the sixteenth frame without
        // boosting is the first to lose heat.
        if (player.heat_delay == 0 && player.boost_heat > 0) player.boost_heat -= 1;
    }
    if (player.boosting && play_frame % BOOST_BLAST_EVERY == 0 && facing_settled()) spawn_booster_blast();
}

// The timer steps toward 0 from either sign. The flame grows to 192 in 6 frames and fades from
// there in 12.
void run_dash_flame() {
    if (player.dash_timer != 0) {
        player.dash_timer = approach_value_short(player.dash_timer, 1, 0);
        player.dash_flame += DASH_FLAME_STEP;
        if (player.dash_flame > DASH_FLAME_MAX) player.dash_flame = DASH_FLAME_MAX;
    } else {
        player.dash_flame -= DASH_FLAME_FADE;
        if (player.dash_flame < 0) player.dash_flame = 0;
    }
}

// The upper body circle sinks with the bob, the landing dip and the crouch.
void update_walk_bob() {
    player.gait_bob = std::fabs(offset_x_by_angle(0.0, GAIT_BOB_HEIGHT, 0.0, player.gait_b));
    // player_landing_dip was set at the end of the previous frame. With a bob of 4.6, a dip of 4
    // and no crouch the body sinks by 4 + 4 = 8, since the bob is cut to a whole number first.
    int dy = rt::truncate_to_int(player.gait_bob) + player_landing_dip;
    // A crouch of 1 is ignored here and in the leg frames, so body and legs straighten together.
    if (player.crouch > 1) dy += player.crouch;
    player.body_dy[0] = static_cast<int16_t>(dy);
}

void spawn_transport_sparks() {
    for (int i = 0; i < TRANSPORT_SPARKS; ++i) {
        const int speed = TRANSPORT_SPARK_SPEED_BASE + rt::rand() % TRANSPORT_SPARK_SPEED_SPREAD;
        const int angle = TRANSPORT_SPARK_ANGLE_BASE + rt::rand() % TRANSPORT_SPARK_ANGLE_SPREAD;
        spawn_spark(player.x, player.y + TRANSPORT_SPARK_BELOW, static_cast<int16_t>(angle), speed);
    }
}

void move_against_map(FrameMemory& memory) {
    memory.old_x = player.x;
    memory.old_y = player.y;
    if (player.knockback_speed > 0.0) {
        player.knockback_speed -= KNOCKBACK_DECAY;
        if (player.knockback_speed < 0.0) player.knockback_speed = 0.0;
    }
    double new_x = (player.x + player.vx) + cos_component(player.knockback_speed, player.knockback_angle);
    double new_y = (player.y + player.vy) + sin_component(player.knockback_speed, player.knockback_angle);
    // Above the top of the map the mech keeps its x, knockback included, and moves only
    // vertically.
    if (player.y <= 0.0) new_x = memory.old_x;
    if (stage_phase == PHASE_NO_CONTROL) {
        new_x = player.x;
        new_y = player.y;
        // Clearing vy throws away the gravity added this frame; otherwise it would build up and be
        // released when control returns.
        player.vy = 0.0;
    }
    if (stage_phase == PHASE_TRANSPORT) {
        new_y = player.y;
        player.vy = 0.0;
        spawn_transport_sparks();
    }
    // The limits come from this frame's camera step. Clamping before the map test means the
    // collision sees the position the mech would really take.
    if (new_x < camera_limit_left + VIEW_EDGE_MARGIN) new_x = camera_limit_left + VIEW_EDGE_MARGIN;
    if (new_x > camera_limit_right - VIEW_EDGE_MARGIN) new_x = camera_limit_right - VIEW_EDGE_MARGIN;
    player.ground_slope = 0;
    player.move_speed = player.walk_speed;
    // new_x and new_y go in as the wanted position and come back as the one the map allows. Only
    // the tens digit of the code is used: 3 is ground, 4 a ceiling.
    const int code =
        move_body_on_map(new_x, new_y, player.airborne_frames, player.body_top_extent, player.body_bottom_extent,
                         memory.old_x, memory.old_y, player.move_speed, player.ground_speed, player.ground_slope);
    player.x = new_x;
    player.y = new_y;
    if (code / 10 == CONTACT_STANDING) {
        if (player.airborne_frames > 0) request_sound(SOUND_LANDING);
        player.airborne_frames = 0;
        player.boost_armed = 0;
        player.vy = 0.0;
    } else if (code / 10 == CONTACT_HEAD) {
        player.vy = 0.0;
        // A ceiling stops the rise but keeps the mech airborne, so gravity pulls it down from the
        // next frame.
        player.airborne_frames += 1;
    } else {
        // Walking off an edge ends up here too, so a fall begins without a jump and the booster
        // can arm on the next frame.
        player.airborne_frames += 1;
    }
}

// A negative speed runs both gait phases backward when the mech moves left.
void step_legs_with_ground(bool moving_left) {
    const double speed = moving_left ? -player.ground_speed : player.ground_speed;
    advance_gait_phase(GAIT_RATE, &player.gait_a, speed, 0);
    advance_gait_phase(GAIT_RATE, &player.gait_b, speed, 0);
    player.leg_frame_a = gait_frame(LEG_FRAME_BASE, player.gait_a);
    player.leg_frame_b = gait_frame(LEG_FRAME_BASE, player.gait_b);
}

void record_motion(const FrameMemory& memory, double base) {
    player.motion_code = 0;
    if (player.x != memory.old_x) {
        update_camera_lead_x(memory.old_x);
        const bool moving_left = player.x < memory.old_x;
        // Units give the horizontal direction and tens the vertical one: rising to the right is 2
        // + 10 = 12, falling to the left 1 + 20 = 21.
        player.motion_code = moving_left ? 1 : 2;
        // Legs step only at plain walking speed. A dash, a slide or a stiff landing leaves the
        // phases alone and makes smoke instead.
        if (on_ground() && player.walk_speed == base && player.landing_timer == 0) step_legs_with_ground(moving_left);
        if (on_ground() && (player.walk_speed != base || player.landing_timer >= LANDING_SMOKES_FROM)) {
            const int every = player.dash_timer != 0 ? SMOKE_EVERY_DASHING : SMOKE_EVERY;
            if (play_frame % every == 0) {
                const int angle = rt::rand() % ANGLE_STEPS;
                spawn_effect(EFFECT_DASH_SMOKE, player.x, player.y + player.body_bottom_extent,
                             static_cast<int16_t>(angle), 0, 0.0, UPPER_EFFECT_LAYER);
            }
        }
    }
    if (player.y != memory.old_y) player.motion_code += player.y < memory.old_y ? 10 : 20;
}

void set_leg_frames(int16_t frame) {
    player.leg_frame_a = frame;
    player.leg_frame_b = frame;
}

// Walk frames from 5 to 7 pass through, while a frame left over from the air or a crouch falls
// back to 6.
int16_t standing_frame(int16_t frame) {
    return frame < STANDING_FRAME_LOW || frame > STANDING_FRAME_HIGH ? STANDING_FRAME : frame;
}

// Must follow the move and record_motion, since it overrides the walk frames they chose. Later
// blocks win over earlier ones: air or standing, then landing, then crouch.
void update_legs_and_landing(const FrameMemory& memory) {
    if (airborne()) {
        if (memory.prev_airborne <= 0) {
            // The two phases restart 512 apart, so the legs are out of step when walking resumes.
            player.gait_a = GAIT_A_START;
            player.gait_b = GAIT_B_START;
            set_leg_frames(0);
        }
        if (player.vy < AIR_POSE_RISING_BELOW) {
            // The pose climbs to 7 while rising, which shows frame 7 / 4 = 1, and on to 19 in a
            // fall, which shows frame 4. Boosting out of a fall steps it back down toward 7.
            player.air_pose = approach_value_short(player.air_pose, 1, AIR_POSE_RISING);
        } else if (player.air_pose < AIR_POSE_MAX) {
            player.air_pose += 1;
        }
        set_leg_frames(static_cast<int16_t>(player.air_pose / AIR_POSE_PER_FRAME));
    } else {
        player.air_pose = 0;
        player.leg_frame_a = standing_frame(player.leg_frame_a);
        player.leg_frame_b = standing_frame(player.leg_frame_b);
    }
    if (memory.prev_airborne > 0 && on_ground()) {
        // vy is already 0 here, so the impact is judged by the speed at the start of the frame.
        // The landing frame only sets the timer; counting down starts on the next one.
        player.landing_timer = memory.vy0 > HARD_LANDING_SPEED ? HARD_LANDING_FRAMES : SOFT_LANDING_FRAMES;
        spawn_foot_dust();
    } else if (player.landing_timer > 0) {
        player.landing_timer -= 1;
        set_leg_frames(player.landing_timer < LANDING_FRAME_DEEP_FROM ? CROUCH_FRAME_SHALLOW : CROUCH_FRAME_DEEP);
    }
    if (player.crouch > 0) {
        // Raising the shield or dashing cuts a landing short, including its block on jumping,
        // because the crouch clears the timer.
        player.landing_timer = 0;
        if (player.crouch > 1 && on_ground()) {
            player.gait_a = GAIT_A_START;
            player.gait_b = GAIT_B_START;
            set_leg_frames(player.crouch < CROUCH_MAX ? CROUCH_FRAME_SHALLOW : CROUCH_FRAME_DEEP);
        }
    }
    // The dip is half the timer, so a hard landing starts at 16; update_walk_bob uses it on the
    // next frame.
    player_landing_dip = static_cast<int16_t>(player.landing_timer / 2);
}

// The wreck falls straight down, smoking, while the game slows: the frame
// period grows by 1 ms every 8 frames until at 33 ms the stage ends as lost.
void run_death_step() {
    // Half the normal gravity, so the wreck falls slowly.
    player.vy += DEATH_GRAVITY;
    player.invulnerable_frames = 0;
    player.ground_slope = 0;
    player.move_speed = 0.0;
    double x = player.x;
    double y = player.y + player.vy;
    const int code = move_body_on_map(x, y, player.airborne_frames, player.body_top_extent, player.body_bottom_extent,
                                      player.x, player.y, player.move_speed, player.ground_speed, player.ground_slope);
    player.x = x;
    player.y = y;
    if (code / 10 == CONTACT_STANDING) {
        player.vy = 0.0;
    } else {
        player.airborne_frames += 1;
    }
    if (scene_frame % DEATH_PUFF_EVERY == 0) {
        // The ranges are centred on the mech: 0 to 70 less 35 gives -35 to 35 vertically, and 0 to
        // 40 less 20 gives -20 to 20 across.
        const int r1 = rt::rand() % DEATH_PUFF_SPREAD_Y;
        const int r2 = rt::rand() % DEATH_PUFF_SPREAD_X;
        explode_small_puffs_silent(player.x + r2 - DEATH_PUFF_SHIFT_X, player.y + r1 - DEATH_PUFF_SHIFT_Y, 0, 0);
    }
    // Starting from a wait of 16 ms, for example, the 17 steps to 33 take about 136 frames.
    if (scene_frame % SLOW_MOTION_EVERY == 0 && frame_wait_ms < SLOWEST_FRAME_MS) frame_wait_ms += 1;
    if (frame_wait_ms >= SLOWEST_FRAME_MS) end_countdown = END_STAGE_NOW;
}

}  // namespace

// Runs the whole frame in a fixed order: input and speeds first, then the arms, then the move,
// then whatever depends on where the mech ended up.
void update_player(const MechButtons& buttons) {
    FrameMemory memory{};
    memory.prev_airborne = player.airborne_frames;
    memory.vy0 = player.vy;
    if (player.gun_recoil > 0.0) player.gun_recoil -= RECOIL_RETURN;
    // Runs before the death check, so the view keeps following the wreck.
    update_player_camera();
    if (player.hit_points <= 0) {
        run_death_step();
        return;
    }
    player.body_angle = static_cast<int16_t>(turn_toward_angle(player.ground_slope, player.body_angle, BODY_TURN_STEP));
    memory.prev_facing = player.facing;
    update_player_facing(buttons);
    const MechInput input = read_mech_input(buttons);
    const double base = base_walk_speed();
    // Clearing vx only at walking speed keeps the direction of a slide for walk_and_dash.
    if (player.walk_speed <= base) player.vx = 0.0;
    memory.dash_at_walk = player.dash_timer;
    memory.dash_armed = walk_and_dash(input, base);
    jump_or_start_dash(input, memory.dash_armed, base);
    // Comes right after the jump step, so a jump made this frame ends the dash before its timer
    // and flame are stepped.
    if (airborne() || player.knockback_speed > 0.0) stop_dash(base);
    run_booster(input);
    run_dash_flame();
    // Gravity is added on the ground as well, and ground contact in the move sets vy back to 0.
    player.vy += GRAVITY;
    memory.aim_from_buttons = update_player_aim(buttons, memory.prev_facing);
    // With the shield up this takes 1 before 2 is added below, so the crouch goes 2, 3, 4 and
    // reaches 8 in 7 frames. A dash skips the decrease and gets there in 4.
    if ((player.crouch > 0 && player.dash_timer == 0) || airborne()) {
        player.crouch = static_cast<int16_t>(player.crouch > 0 ? player.crouch - 1 : 0);
    }
    // The opposite direction cuts a dash short; the mech slides out at the
    // decaying dash speed.
    if (in_play() && ((player.dash_timer < 0 && input.right > 0) || (player.dash_timer > 0 && input.left > 0))) {
        stop_dash(base);
    }
    if (player.shield_up || player.special_firing) stop_dash(base);
    if ((player.dash_timer != 0 || player.shield_up) && on_ground()) {
        player.crouch += CROUCH_STEP;
        if (player.crouch > CROUCH_MAX) player.crouch = CROUCH_MAX;
    }
    update_walk_bob();
    update_shield_and_melee(buttons);
    update_special_weapon_step(buttons);
    move_against_map(memory);
    record_motion(memory, base);
    update_camera_lead_y(memory.aim_from_buttons);
    update_legs_and_landing(memory);
    // Falling out takes effect on the next call, when the missing hit points lead into
    // run_death_step.
    if (player.y > map_rows * MAP_CELL_SIZE + player.body_bottom_extent) player.hit_points = 0;
    update_melee_reach_and_torso();
    if (player.dash_timer == 0) {
        set_sound_loop(SOUND_DASH, 0);
        // Comparing with the timer from the start of the frame catches a dash that ran out as well
        // as one cut short, and plays the stop sound once.
        if (memory.dash_at_walk != 0) request_sound(SOUND_DASH_STOP);
    }
}

// A turn takes 5 frames and shows two turning frames.
void update_player_facing(const MechButtons& buttons) {
    if (player.hurt == 1 && player.hurt_frames > HURT_SHOWN_FRAMES) {
        player.hurt = 0;
        player.hurt_frames = 0;
    }
    if (player.invulnerable_frames > 0) player.invulnerable_frames -= 1;
    if (in_play()) {
        // Turning back midway is impossible, because the settled count is 0 during a turn and has
        // to reach 6 again first.
        const bool may_turn = player.fire_hold < FIRE_HOLD_BLOCKS_TURN && player.action == ACTION_READY &&
                              player.special_active == 0 && player.facing_settled_frames >= SETTLED_BEFORE_TURN;
        int wanted = 0;
        // Left wins when both directions are held.
        if (buttons.left > 0) {
            wanted = -1;
        } else if (buttons.right > 0) {
            wanted = 1;
        }
        if (wanted != 0 && may_turn) {
            if (player.turn_direction != wanted && on_ground()) spawn_foot_dust();
            player.turn_direction = wanted;
        }
    } else {
        // The scripted phases turn the mech the way it is carried.
        player.turn_direction = player.vx < 0.0 ? -1 : 1;
    }
    // turn_direction persists, so a turn completes even if the button is released.
    player.turn_counter += player.turn_direction;
    if (player.turn_counter < 0) player.turn_counter = 0;
    if (player.turn_counter > TURN_COUNTER_MAX) player.turn_counter = TURN_COUNTER_MAX;
    // Counters 0 to 5 map to facings 0, 1, 1, 2, 2, 3; the two ends are the settled facings and 1
    // and 2 the turning frames.
    player.facing = static_cast<int16_t>(player.turn_counter / 2 + player.turn_counter % 2);
    if (player.facing == MECH_FACING_LEFT || player.facing == MECH_FACING_RIGHT) {
        if (player.facing_settled_frames < SETTLED_FRAMES_MAX) player.facing_settled_frames += 1;
    } else {
        player.facing_settled_frames = 0;
    }
    player.hurt_frames += 1;
}

// Only the upper end is capped. A negative n can bring the points to 0 or below, which starts the
// death step on the next update.
void add_player_hp(int16_t n) {
    player.hit_points = static_cast<int16_t>(player.hit_points + n);
    if (player.hit_points > FULL_HIT_POINTS) player.hit_points = FULL_HIT_POINTS;
}

namespace {

// The invulnerability count drops by 1 per frame, so testing for even values makes the mech blink
// and leaves it shown at 0.
bool mech_shown() { return stage_phase != PHASE_NO_CONTROL && player.invulnerable_frames % 2 == 0; }

bool mech_settled() { return player.facing == MECH_FACING_LEFT || player.facing == MECH_FACING_RIGHT; }

void step_boost_flame_frame() {
    if (player.boosting == 1) {
        // Heat below 16 gives frames 0 to 3, for instance 10 / 4 = 2. Above that the flame
        // flickers between 3 and 4, changing every 2 frames.
        player.boost_flame_frame =
            static_cast<int16_t>(player.boost_heat < FLAME_HEAT_LIMIT ? player.boost_heat / FLAME_HEAT_STEP
                                                                      : FLAME_HOT_FRAME + (play_frame / 2) % 2);
    } else if (play_frame % FLAME_COOL_EVERY == 0 && player.boost_flame_frame > 0) {
        player.boost_flame_frame -= 1;
    }
}

}  // namespace

// On the hidden frames of a blink nothing here runs, so neither the angle wrap nor the flame
// advances.
void update_shown_mech() {
    if (!mech_shown()) return;
    player.aim_angle = static_cast<int16_t>(wrap_angle(player.aim_angle));
    if (player.hit_points > 0 && mech_settled()) step_boost_flame_frame();
}
