// The mech's gun arm, shield arm, melee strike and special-weapon launcher.
#include "world/player_arms.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/player_shots.h"
#include "world/player_weapons.h"

namespace {

constexpr uint8_t GUN_ARM = 1;
constexpr uint8_t SHIELD_ARM = 0;

// Button aims (facing left, facing right).
constexpr int16_t AIM_UP_FORWARD[2] = {640, 896};
// Angles count 1024 steps to a turn: 0 is right, 256 down, 512 left and 768 up. These aims stop 4
// steps short of straight up, on the side the mech faces.
constexpr int16_t AIM_UP_GUN[2] = {764, 772};
// The shield leans 64 steps forward from straight up, much further than the gun's 4.
constexpr int16_t AIM_UP_SHIELD[2] = {704, 832};
constexpr int16_t AIM_DOWN_FORWARD_GUN[2] = {384, 128};
constexpr int16_t AIM_DOWN_GUN[2] = {260, 252};
constexpr int16_t AIM_AHEAD[2] = {512, 0};

// The aim step.
constexpr int16_t GUN_LOW_ANGLE[2] = {320, 192};
constexpr int ARM_RETURN_STEP = 32;
constexpr int AIM_TURN_STEP = 8;
constexpr int16_t FIRE_HOLD_FREEZES_AIM = 15;

// The shield and the strike.
constexpr int MELEE_SHOT_SLOT_A = 28;
constexpr int MELEE_SHOT_SLOT_B = 33;
constexpr int SHIELD_PLACE_STEP = 48;
constexpr int SHIELD_FOLLOW_STEP = 16;
constexpr int SHIELD_CIRCLES = 4;
constexpr double SHIELD_CIRCLE_DISTANCE = 24.0;
// Sideways places of the four circles facing left: 15, 1, -13 and -27. Facing right the signs are
// reversed.
constexpr int SHIELD_SIDE_START = 15;
constexpr int SHIELD_SIDE_STEP = 14;
constexpr double SHIELD_CIRCLE_SHIFT_X = 3.0;
constexpr int STRIKE_SHIELD_STEP = 64;
constexpr int16_t STRIKE_ACTION_STEP = 2;
constexpr int16_t SHIELD_HANGS_FROM_ACTION = 12;
constexpr int SHIELD_REST_ANGLE = 256;
constexpr int SHIELD_HANG_STEP = 32;
constexpr int16_t GLOW_RISE_STEP = 32;
constexpr int16_t GLOW_FULL = 255;
// The fade also runs on the frames when the glow rises, so a rising glow gains 32 - 6 = 26 a
// frame.
constexpr int16_t GLOW_FADE_STEP = 6;
constexpr int16_t GLOW_FLASH_FRAMES = 16;

// The special weapon.
constexpr int SPECIAL_SLOT_FIRST = 39;
constexpr int SPECIAL_SLOT_LAST = 69;
constexpr int16_t BEAM_CAP_NONE = 9999;
constexpr int16_t FIRST_SHOT_FRAME = 16;
constexpr int16_t SPECIAL_ACTIVE_MAX = 16;
constexpr int16_t GAUGE_REFILL = 320;
constexpr int16_t BOMB_FIRING_ANGLE[2] = {640, 896};
constexpr int BOMB_STEP = 16;
constexpr int16_t POD_FIRING_ANGLE[2] = {960, 576};
constexpr int POD_STEP = 32;
constexpr int BEAM_TURN_STEP = 64;
constexpr int BEAM_STOW_STEP = 32;
constexpr int16_t BEAM_POD_STOWED = 768;
constexpr int16_t BEAM_BARREL_STOWED = 256;
// Stowed: the pod (and the missile pod's barrel) lies along the facing, the
// cluster bomb's other half opposite it (facing left, facing right).
constexpr int16_t STOWED_ALONG[2] = {512, 0};
constexpr int16_t STOWED_OPPOSITE[2] = {0, 512};

// The beam cannon cannot point into the downward arc.
constexpr int16_t BEAM_ARC_FRONT_FROM = 65, BEAM_ARC_FRONT_TO = 255, BEAM_ARC_FRONT_LIMIT = 64;
constexpr int16_t BEAM_ARC_BACK_FROM = 257, BEAM_ARC_BACK_TO = 447, BEAM_ARC_BACK_LIMIT = 448;
constexpr int BEAM_OFFSET_BASE = 32;
constexpr int BEAM_POD_UPPER_FROM = 513;
constexpr int BEAM_POD_UP = 768;
constexpr int BEAM_POD_SWING = 256;
constexpr int BEAM_POD_DIVISOR = 8;

// The arm pivot.
constexpr double PIVOT_SHIFT_X = 5.0;
constexpr double PIVOT_RAISE_Y = 2.0;
constexpr double PIVOT_SWAY = 2.0;
// Cancels the quarter turn added in pivot_angle_sway, leaving the gait angle itself.
constexpr int16_t SHIELD_PIVOT_PHASE = -256;

// The melee reach.
constexpr int16_t POWER_PER_LEVEL = 25;
constexpr int REACH_BASE_X = 68;
constexpr int REACH_PER_LEVEL_X = 5;

// The torso tilt.
constexpr int TORSO_DIVISOR = 4;

bool facing_left() { return player.facing == MECH_FACING_LEFT; }
// False during the turning frames. Code that picks a value by side() checks this first where a
// half-turned mech must not count as facing right.
bool facing_settled() { return player.facing == MECH_FACING_LEFT || player.facing == MECH_FACING_RIGHT; }
// Facing right means any facing but 0 (the turning frames included).
int side() { return facing_left() ? 0 : 1; }
bool on_ground() { return player.airborne_frames == 0; }

// Truncated toward zero and kept as a 16-bit field.
int16_t trunc16(double value) { return static_cast<int16_t>(rt::truncate_to_int(value)); }

int16_t wrapped(int angle) { return static_cast<int16_t>(wrap_angle(angle)); }
// Takes a step without a sign, while turned_by_step lets the sign of the step choose the way
// round.
int16_t turned_toward(int target, int current, int step) {
    return static_cast<int16_t>(turn_toward_angle(target, current, step));
}
// launcher_at_firing_angle and stow_launcher compare angles for equality, so they depend on this
// turn ending exactly on its target and not stepping past it.
int16_t turned_by_step(int target, int current, int step) {
    return static_cast<int16_t>(turn_by_step(target, current, step));
}

// Facing left the aim lies in the left half (256..768), facing right in the right.
int16_t held_on_facing_side(int16_t angle) {
    // An angle on the wrong side is mirrored across the vertical, which keeps its height: facing
    // left, 900 becomes 512 - 900 = -388, wrapped to 636. Straight up and straight down belong to
    // both sides, and during the turning frames the angle passes unchanged.
    const bool behind_left = player.facing == MECH_FACING_LEFT && (angle < 256 || angle > 768);
    const bool behind_right = player.facing == MECH_FACING_RIGHT && angle > 256 && angle < 768;
    return behind_left || behind_right ? wrapped(ANGLE_HALF_TURN - angle) : angle;
}

// Before the play phase the buttons do not aim. A mech moving the way it faces aims straight
// ahead, and otherwise the gun keeps its angle.
int16_t scripted_aim() {
    if (player.facing == MECH_FACING_LEFT && player.vx < 0.0) return AIM_AHEAD[0];
    if (player.facing == MECH_FACING_RIGHT && player.vx > 0.0) return AIM_AHEAD[1];
    return player.aim_angle;
}

// While the arms are busy the gun swings low (or back to its target).
void return_gun_arm(bool held_low) {
    if (held_low) {
        if (facing_settled())
            player.aim_angle = turned_toward(GUN_LOW_ANGLE[side()], player.aim_angle, ARM_RETURN_STEP);
    } else {
        // The target still holds the last aim taken from the buttons, because update_player_aim
        // leaves it alone while the arms are busy.
        player.aim_angle = turned_toward(player.aim_target, player.aim_angle, ARM_RETURN_STEP);
    }
}

void raise_shield_if_asked(const MechButtons& buttons) {
    if (buttons.shield > 0 && player.action == ACTION_READY && !player.shield_up && !player.special_firing &&
        facing_settled() && on_ground() && player.shield_intact == 1) {
        request_sound(SOUND_SHIELD_ON);
        player.action = ACTION_SHIELD_RAISED;
        player.shield_up = 1;
        // Snap is 1 here, so with no direction held the shield goes straight ahead instead of
        // staying at its hanging angle. hold_shield first swings the arm to this stored angle.
        player.shield_hold = get_aim_angle_from_buttons(buttons, SHIELD_ARM, 1, player.shield_angle);
    }
}

void start_strike_if_asked(const MechButtons& buttons) {
    // A button holds the number of frames it has been down, so 1 is the first frame and a held
    // fire button does not repeat the strike. Both melee shot slots must be free again before
    // another strike can begin.
    if (buttons.fire == 1 && player.blocked == 1 && player.action == ACTION_READY && !player.special_firing &&
        facing_settled() && is_player_shot_free(MELEE_SHOT_SLOT_A) && is_player_shot_free(MELEE_SHOT_SLOT_B)) {
        player.action = ACTION_STRIKE_START;
        player.melee_active = 1;
    }
}

void place_shield_circles() {
    const int s = facing_left() ? 1 : -1;
    for (int k = 0; k < SHIELD_CIRCLES; ++k) {
        const int across =
            facing_left() ? SHIELD_SIDE_START - SHIELD_SIDE_STEP * k : SHIELD_SIDE_STEP * k - SHIELD_SIDE_START;
        // The circles stand 24 out from the mech along the shield angle, side by side across it.
        // They must be placed after the angle has been turned for this frame, or they would lag
        // behind the arm.
        player.shield_x[k] = trunc16(offset_x_by_angle(player.x + SHIELD_CIRCLE_SHIFT_X * s, SHIELD_CIRCLE_DISTANCE,
                                                       across, player.shield_angle));
        player.shield_y[k] =
            trunc16(offset_y_by_angle(get_arm_pivot_y(0), SHIELD_CIRCLE_DISTANCE, across, player.shield_angle));
    }
}

// A tap raises the shield for 5 frames; holding keeps it up.
void hold_shield(const MechButtons& buttons) {
    if (player.shield_intact == 0) {
        player.shield_up = 0;
        return;
    }
    // The first swing goes at 48 a frame toward the angle stored when the shield was raised. From
    // 256 to 512 that takes six frames.
    if (player.shield_hold >= 0 && player.shield_hold != player.shield_angle) {
        player.shield_angle = turned_toward(player.shield_hold, player.shield_angle, SHIELD_PLACE_STEP);
    }
    // Arrival is marked with -1. From then on the shield follows the buttons at the slower 16 a
    // frame and its circles are placed; during the swing they keep their earlier positions.
    if (player.shield_hold == player.shield_angle) player.shield_hold = -1;
    if (player.shield_hold == -1) {
        player.shield_angle = turned_toward(get_aim_angle_from_buttons(buttons, SHIELD_ARM, 0, player.shield_angle),
                                            player.shield_angle, SHIELD_FOLLOW_STEP);
        place_shield_circles();
    }
    if (player.action < ACTION_SHIELD_HELD) player.action += 1;
    if (player.action == ACTION_SHIELD_HELD) {
        // The shield drops on reaching the held action unless the button has been down for more
        // than one frame. The test repeats each frame, so letting go lowers it.
        player.shield_up = 0;
        if (buttons.shield > 1) player.shield_up = 1;
    }
}

// The strike lasts 14 frames; the flash and the hitbox each act at their own
// action value.
void run_strike() {
    if (facing_settled()) {
        player.shield_angle = turned_toward(get_player_facing_angle(), player.shield_angle, STRIKE_SHIELD_STEP);
    }
    // The action counts down by 2 and must land exactly on ACTION_STRIKE_END, so the start and end
    // values have to differ by an even number. Stepping past the end would keep the strike from
    // finishing.
    if (player.action > ACTION_STRIKE_END) player.action -= STRIKE_ACTION_STEP;
    // Both calls come after the step and before the end test, so they see the new action value,
    // the last one included, while melee_active is still set.
    spawn_pile_flash();
    spawn_melee_hitbox();
    if (player.action == ACTION_STRIKE_END) {
        // From 0, return_to_ready climbs back to ACTION_READY one step a frame, and until it
        // arrives neither a shield nor another strike can start.
        player.action = 0;
        player.melee_active = 0;
    }
}

void return_to_ready() {
    const bool was_ready = player.action == ACTION_READY;
    player.action = approach_value_short(player.action, 1, ACTION_READY);
    // Acts only on the frame when the arms become ready. The mech may have turned round meanwhile,
    // so the kept target is mirrored to the present side before both fields take it.
    if (!was_ready && player.action == ACTION_READY) {
        player.aim_angle = held_on_facing_side(player.aim_target);
        player.aim_target = player.aim_angle;
    }
    // After a strike the shield arm keeps its angle until the action has climbed to 12, and only
    // then sinks toward straight down.
    if (player.action >= SHIELD_HANGS_FROM_ACTION) {
        player.shield_angle = turned_toward(SHIELD_REST_ANGLE, player.shield_angle, SHIELD_HANG_STEP);
    }
}

void update_shield_glow() {
    // The cooldown stands still while the shield is broken.
    if (player.shield_intact && player.shield_cooldown > 0) player.shield_cooldown -= 1;
    if (player.shield_glow_rising) {
        player.shield_glow += GLOW_RISE_STEP;
        // From 0 the glow gains 26 a frame and reaches 234 after nine frames. The tenth adds 32,
        // is cut to 255 and fades to 249, and about 42 more frames bring it to 0.
        if (player.shield_glow >= GLOW_FULL) {
            player.shield_glow = GLOW_FULL;
            player.shield_glow_rising = 0;
        }
    }
    // Cleared before the fade below, so a lowered shield loses its glow at once and its hit point
    // is not moved any more.
    if (!player.shield_up) {
        player.shield_glow = 0;
        player.shield_glow_rising = 0;
    }
    if (player.shield_glow > 0) {
        player.shield_glow -= GLOW_FADE_STEP;
        if (player.shield_glow < 0) player.shield_glow = 0;
        player.shield_flash_frame = static_cast<int16_t>((player.shield_flash_frame + 1) % GLOW_FLASH_FRAMES);
        // The hit point is halfway between the two middle circles, and it is followed only while
        // the glow lasts.
        player.shield_hit_x = (player.shield_x[1] + player.shield_x[2]) / 2;
        player.shield_hit_y = (player.shield_y[1] + player.shield_y[2]) / 2;
        player.shield_hit_angle = player.shield_angle;
    }
}

// All 31 slots from 39 to 69 must be empty, so shots left over from one special attack hold up the
// next.
bool special_slots_free() {
    for (int slot = SPECIAL_SLOT_FIRST; slot <= SPECIAL_SLOT_LAST; ++slot) {
        if (!is_player_shot_free(slot)) return false;
    }
    return true;
}

// Ends a raised shield or a running strike at once. The use is paid for here, before the launcher
// has turned, and special_active leaves 0, which blocks a second trigger until the launcher is
// stowed again.
void start_special_attack() {
    player.special_firing = 1;
    player.shield_up = 0;
    player.melee_active = 0;
    player.special_active += 1;
    player.special_fire_frames = 0;
    player.beam_cap = BEAM_CAP_NONE;
    player.beam_steps = 0;
    player.beam_steps_last = 0;
    player.missile_count = 0;
    player.special_left -= 1;
}

// The cluster bomb and the beam cannon are judged by the pod angle, the missile pod by the beam
// angle, because those are the fields turn_launcher_to_fire moves for them. For the cannon, the
// barrel's own angle is not waited for.
bool launcher_at_firing_angle() {
    switch (player.special_weapon) {
    case SPECIAL_CLUSTER_BOMB: return player.pod_angle == BOMB_FIRING_ANGLE[side()];
    case SPECIAL_MISSILE_POD: return player.beam_angle == POD_FIRING_ANGLE[side()];
    case SPECIAL_BEAM_CANNON: return player.pod_angle == get_beam_aim_angle();
    default: return false;
    }
}

void fire_from_launcher() {
    // Counts only frames spent at the firing angle. The first 15 are a delay, and the 16th makes
    // the opening call with true.
    player.special_fire_frames += 1;
    if (player.special_fire_frames == FIRST_SHOT_FRAME) {
        fire_special_weapon(true);
        // The beam cannon makes its ordinary call on the opening frame as well; the other weapons
        // start theirs one frame later.
        if (player.special_weapon == SPECIAL_BEAM_CANNON) fire_special_weapon(false);
    } else if (player.special_fire_frames > FIRST_SHOT_FRAME) {
        fire_special_weapon(false);
    }
    if (player.special_fire_frames >= FIRST_SHOT_FRAME) player.special_gauge -= player.special_drain;
    // The attack ends when the gauge would go below 0, not when it reaches it: with 100 left and a
    // drain of 50, frames ending at 50 and 0 go on and the third one stops.
    if (player.special_gauge < 0) {
        player.special_gauge = 0;
        player.special_firing = 0;
    }
}

void turn_launcher_to_fire() {
    const bool right = !facing_left();
    switch (player.special_weapon) {
    case SPECIAL_BEAM_CANNON: {
        // The sign picks the way round, mirrored for the two facings. Facing right and aiming at
        // 0, the pod needs 4 steps of 64 from its stowed 768, and the barrel 12 from 256.
        const int step = right ? BEAM_TURN_STEP : -BEAM_TURN_STEP;
        player.pod_angle = turned_by_step(get_beam_aim_angle(), player.pod_angle, step);
        player.beam_angle = turned_by_step(get_beam_aim_angle(), player.beam_angle, step);
        break;
    }
    case SPECIAL_MISSILE_POD:
        // Facing right, the barrel goes from 0 down through 768 to 576, which is 448 steps or 14
        // frames. The short way round would take it through the ground side.
        player.beam_angle = turned_by_step(POD_FIRING_ANGLE[side()], player.beam_angle, right ? -POD_STEP : POD_STEP);
        break;
    case SPECIAL_CLUSTER_BOMB:
        // Facing right, from 0 back to 896 is 128 steps, or 8 frames at 16.
        player.pod_angle = turned_by_step(BOMB_FIRING_ANGLE[side()], player.pod_angle, right ? -BOMB_STEP : BOMB_STEP);
        break;
    default: break;
    }
}

// True once the launcher is back in its stowed place.
bool stow_launcher() {
    const bool right = !facing_left();
    switch (player.special_weapon) {
    case SPECIAL_BEAM_CANNON: {
        // The signs are the reverse of those in turn_launcher_to_fire, so the launcher goes back
        // the way it came. The cannon returns at half its raising speed.
        const int step = right ? -BEAM_STOW_STEP : BEAM_STOW_STEP;
        player.pod_angle = turned_by_step(BEAM_POD_STOWED, player.pod_angle, step);
        player.beam_angle = turned_by_step(BEAM_BARREL_STOWED, player.beam_angle, step);
        return player.pod_angle == BEAM_POD_STOWED && player.beam_angle == BEAM_BARREL_STOWED;
    }
    case SPECIAL_MISSILE_POD:
        player.beam_angle = turned_by_step(STOWED_ALONG[side()], player.beam_angle, right ? POD_STEP : -POD_STEP);
        return player.beam_angle == STOWED_ALONG[side()];
    case SPECIAL_CLUSTER_BOMB:
        player.pod_angle = turned_by_step(STOWED_ALONG[side()], player.pod_angle, right ? BOMB_STEP : -BOMB_STEP);
        return player.pod_angle == STOWED_ALONG[side()];
    // With no launcher to move there is nothing to wait for, so the caller can clear
    // special_active at once.
    default: return true;
    }
}

// Set outright on every idle frame, because the stowed angles depend on the facing and must change
// over when the mech turns. The beam cannon's stowed angles are the same for both sides and need
// no such step.
void hold_launcher_stowed() {
    if (player.special_weapon == SPECIAL_CLUSTER_BOMB) {
        player.pod_angle = STOWED_ALONG[side()];
        player.beam_angle = STOWED_OPPOSITE[side()];
    } else if (player.special_weapon == SPECIAL_MISSILE_POD) {
        player.beam_angle = STOWED_ALONG[side()];
    }
}

void refill_special_gauge() {
    player.special_gauge += GAUGE_REFILL;
    if (player.special_gauge > SPECIAL_GAUGE_FULL) player.special_gauge = SPECIAL_GAUGE_FULL;
}

// The upper body tilts by a quarter of the arm's angle from the horizontal;
// the value can exceed 1023 and is used modulo 1024.
int16_t torso_tilt(int angle) {
    // Facing right, 40 gives 10 and 900 gives 1024 - 124 / 4 = 993. Facing left, 400 gives 1024 -
    // 112 / 4 = 996 and 600 gives 1024 + 22 = 1046, the same tilt as 22. Within 4 steps of the
    // horizontal the body stays level.
    const bool right = !facing_left();
    if (angle > 4 && angle < 508) {
        return static_cast<int16_t>(right ? angle / TORSO_DIVISOR
                                          : ANGLE_STEPS - (ANGLE_HALF_TURN - angle) / TORSO_DIVISOR);
    }
    if (angle > 516 && angle < 1020) {
        return static_cast<int16_t>(right ? ANGLE_STEPS - (ANGLE_STEPS - angle) / TORSO_DIVISOR
                                          : ANGLE_STEPS - (ANGLE_HALF_TURN - angle) / TORSO_DIVISOR);
    }
    return 0;
}

// The caller passes offset_x_by_angle or offset_y_by_angle to get one coordinate of a point moving
// on a circle of radius 2 with the gait. A raised shield overrides the caller's phase, so both
// arms then sway together.
double pivot_angle_sway(int16_t phase, double (*offset)(double, double, double, int)) {
    const int p = player.shield_up ? SHIELD_PIVOT_PHASE : phase;
    const int a = wrap_angle(player.gait_b + p + ANGLE_QUARTER_TURN);
    return offset(0.0, PIVOT_SWAY, 0.0, a);
}

}  // namespace

// Up is tested before down, so up wins when both are held. With no direction held, snap 1 gives
// straight ahead and snap 0 keeps the current angle. The shield has no downward aim: holding down
// points it ahead.
int16_t get_aim_angle_from_buttons(const MechButtons& buttons, uint8_t arm, uint8_t snap, int16_t current) {
    if (!facing_settled()) return current;
    if (stage_phase < PHASE_PLAY) return scripted_aim();
    const int s = side();
    // Only the button on the facing side counts as forward; the one behind the mech has no effect
    // on the aim.
    const bool forward = (facing_left() ? buttons.left : buttons.right) > 0;
    if (buttons.up > 0) {
        if (forward) return AIM_UP_FORWARD[s];
        return arm == GUN_ARM ? AIM_UP_GUN[s] : AIM_UP_SHIELD[s];
    }
    if (buttons.down > 0) {
        if (arm != GUN_ARM) return AIM_AHEAD[s];
        return forward ? AIM_DOWN_FORWARD_GUN[s] : AIM_DOWN_GUN[s];
    }
    if (forward || snap == 1) return AIM_AHEAD[s];
    return current;
}

int16_t get_player_facing_angle() { return facing_left() ? ANGLE_HALF_TURN : 0; }

int16_t get_beam_aim_angle() {
    const int16_t target = player.aim_target;
    // Aims inside the arc move to its nearer edge: 120 becomes 64, and 384 becomes 448.
    if (target >= BEAM_ARC_FRONT_FROM && target <= BEAM_ARC_FRONT_TO) return BEAM_ARC_FRONT_LIMIT;
    if (target >= BEAM_ARC_BACK_FROM && target <= BEAM_ARC_BACK_TO) return BEAM_ARC_BACK_LIMIT;
    return target;
}

int16_t get_beam_cannon_offset_x() {
    if (player.special_weapon != SPECIAL_BEAM_CANNON) return 0;
    // Shrinks as the launcher comes up: 21 at special_active 0 and, with integer division, 10 at
    // 16.
    const int b = (BEAM_OFFSET_BASE - player.special_active) * 2 / 3;
    int d = b;
    if (player.pod_angle >= BEAM_POD_UPPER_FROM && player.pod_angle <= ANGLE_STEPS - 1) {
        // In the upper half the second term runs from about 0 near the horizontal to -32 straight
        // up. Stowed at 768 with special_active 0, the sum is 21 - 32 = -11; aimed at 64 with 16,
        // it is 10 + 10 = 20.
        d = (std::abs(BEAM_POD_UP - player.pod_angle) - BEAM_POD_SWING) / BEAM_POD_DIVISOR;
    }
    const int offset = b + d;
    return static_cast<int16_t>(facing_left() ? -offset : offset);
}

double get_arm_pivot_x(int16_t phase) {
    // The pivot lies 5 behind the mech's centre; the turning frames use the place for facing
    // right.
    const double shift = player.facing != MECH_FACING_LEFT ? -PIVOT_SHIFT_X : PIVOT_SHIFT_X;
    return (player.x + shift) + pivot_angle_sway(phase, offset_x_by_angle);
}

double get_arm_pivot_y(int16_t phase) {
    const double sway = pivot_angle_sway(phase, offset_y_by_angle);
    // The sway is made positive and subtracted, and y grows downward, so the gait can only lift
    // the pivot, by 0 to 4.
    return ((((player.y - PIVOT_RAISE_Y) + player.crouch) + player_landing_dip) + player.gait_bob) -
           PIVOT_SWAY * std::fabs(sway);
}

// The press must be new, the launcher fully stowed and the gauge completely full. A press made too
// early is not remembered.
bool check_special_weapon_trigger(const MechButtons& buttons) {
    return buttons.special == 1 && player.special_active == 0 && player.special_left > 0 &&
           player.special_gauge == SPECIAL_GAUGE_FULL && facing_settled() && special_slots_free();
}

// The arm turns by 8 per frame toward the button direction, is frozen once
// fire has been held 15 frames, and is never aimed behind the mech.
bool update_player_aim(const MechButtons& buttons, int16_t prev_facing) {
    bool from_buttons = false;
    if (player.action != ACTION_READY) {
        // With the shield up or a strike running the gun goes low; once both are over, it swings
        // back to its target while the action is still climbing to ready.
        return_gun_arm(player.shield_up || player.melee_active);
    } else if (player.special_active != 0) {
        return_gun_arm(player.special_firing);
    } else if (facing_settled()) {
        if (prev_facing != player.facing) {
            // On the frame the mech turns, the aim is mirrored at once instead of swinging over
            // the top: 640 facing left becomes 512 - 640 = -128, which is 896.
            player.aim_angle = wrapped(ANGLE_HALF_TURN - player.aim_target);
        } else {
            const int16_t wanted = get_aim_angle_from_buttons(buttons, GUN_ARM, 0, player.aim_angle);
            if (player.fire_hold < FIRE_HOLD_FREEZES_AIM) {
                player.aim_angle = turned_toward(wanted, player.aim_angle, AIM_TURN_STEP);
            }
        }
        from_buttons = true;
    }
    player.aim_angle = held_on_facing_side(player.aim_angle);
    // The target is written only when the buttons had control, so it still holds the aim to return
    // to after a shield, strike or special attack.
    if (from_buttons) player.aim_target = player.aim_angle;
    return from_buttons;
}

void update_shield_and_melee(const MechButtons& buttons) {
    if (stage_phase == PHASE_PLAY) {
        // The shield is asked first and leaves the ready action when it goes up, so a strike
        // cannot start on the same frame.
        raise_shield_if_asked(buttons);
        start_strike_if_asked(buttons);
    } else {
        // Outside the play phase the shield is dropped, but a strike already under way runs to its
        // end below.
        player.shield_up = 0;
    }
    if (player.shield_up) {
        hold_shield(buttons);
    } else if (player.melee_active) {
        run_strike();
    } else {
        return_to_ready();
    }
    // Runs last, so it sees whether the shield is still up and where its circles now are.
    update_shield_glow();
}

void update_special_weapon_step(const MechButtons& buttons) {
    if (stage_phase == PHASE_PLAY && check_special_weapon_trigger(buttons)) start_special_attack();
    if (player.special_firing) {
        // The angle is tested before the turn, so the firing count begins on the frame after the
        // launcher arrives.
        if (launcher_at_firing_angle()) fire_from_launcher();
        turn_launcher_to_fire();
        if (player.special_active < SPECIAL_ACTIVE_MAX) player.special_active += 1;
    } else if (player.special_active > 0) {
        if (stow_launcher()) {
            player.special_active = 0;
        } else if (player.special_active > 1) {
            // The count stops at 1 until the launcher is really stowed. Reaching 0 early would let
            // check_special_weapon_trigger start a new attack halfway through the movement.
            player.special_active -= 1;
        }
        refill_special_gauge();
    } else {
        hold_launcher_stowed();
        refill_special_gauge();
    }
}

void update_melee_reach_and_torso() {
    const int level = player.power / POWER_PER_LEVEL;
    player.melee_level = static_cast<int16_t>(level);
    player.melee_angle = get_player_facing_angle();
    // At power 100 the level is 4 and the reach 5 * 4 + 68 = 88.
    const int reach = REACH_PER_LEVEL_X * level + REACH_BASE_X;
    player.melee_x = facing_left() ? player.x - reach : player.x + reach;
    player.melee_y = get_arm_pivot_y(0) + 1;
    const int radii[3] = {level + 10, level * 3 / 2 + 11, 2 * level + 12};
    // Distances run from the melee point along the facing, and a negative one lies back toward the
    // mech. At level 4 they are 76, 24 and -28, with radii 14, 17 and 20, so the circles stand
    // 164, 112 and 60 ahead of the mech.
    const int distances[3] = {10 * level + 36, 4 * level + 8, -2 * level - 20};
    for (int i = 0; i < 3; ++i) {
        player.block_radius[i] = static_cast<int16_t>(radii[i]);
        player.block_x[i] = trunc16(offset_x_by_angle(player.melee_x, distances[i], 0.0, player.melee_angle));
        player.block_y[i] = trunc16(offset_y_by_angle(player.melee_y, distances[i], 0.0, player.melee_angle));
    }
    if (player.special_firing || player.melee_active) {
        player.torso_angle = 0;
    } else if (player.shield_up) {
        // The body stays level while the shield makes its first swing, and tilts with it only once
        // shield_hold has become -1.
        player.torso_angle = player.shield_hold >= 0 ? 0 : torso_tilt(player.shield_angle);
    } else {
        player.torso_angle = torso_tilt(player.aim_angle);
    }
}
