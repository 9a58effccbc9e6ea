// The player's mech, drawn as a stack of separate sprites whose order follows
// its facing: the far-side limbs lie under the body, the near-side ones over it.
#include "platform/platform.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/asset_catalogue.h"
#include "world/play_field_drawing.h"
#include "world/play_field_view.h"
#include "world/player_arms.h"

using namespace play_field;

namespace {

enum { ARM_ROW_SHIELD = 0, ARM_ROW_SECOND = 1 };
enum { LEG_ROW_NEAR = 0, LEG_ROW_FAR = 1 };
constexpr int GUN_PHASE = 0, SECOND_ARM_PHASE = 512;
// Dividing by this holds one arm pair for three actions: action 7 gives 7 / 3 = 2, so the pair
// starts at cell 4.
constexpr int STRIKE_FRAME_STEP = 3;  // melee actions per arm frame pair
constexpr int LEG_SIDE_FRAMES = 10;
constexpr int LEG_REACH = 8, LEG_DROP = 20, AIR_LEG_DROP = 5;
constexpr int GAIT_LIFT_A = 512, GAIT_LIFT_B_LOW = 576, GAIT_LIFT_B_HIGH = 960;
constexpr int GAIT_LIFT_C_LOW = 640, GAIT_LIFT_C_HIGH = 896;
constexpr int POD_LEFT = 0, POD_RIGHT = 2;  // the launcher; +1 its barrel
constexpr int CLUSTER_FULL = 20, CLUSTER_BACK = 34;
constexpr int CANNON_RISE = 22;
constexpr int FLAME_RIGHT_FRAMES = 5, BOOSTER_DROP = 17;
constexpr int WAIST_DROP = 11;
constexpr int POD_SHIFT = 5, POD_RISE = 8;
constexpr int DASH_SHIFT = 8, DASH_DROP = 15, DASH_FRAME_TICKS = 3;
constexpr int SHIELD_GLOW_TICKS = 4;
constexpr int CHANNEL_FULL = 255;

// False for any facing between the two sides, as while the mech turns. draw_player then leaves out
// the limbs and mounted weapons and draws the torso and waist alone, plus the dash flame and
// shield glow if they are due.
bool settled() { return player.facing == MECH_FACING_LEFT || player.facing == MECH_FACING_RIGHT; }
bool faces_left() { return player.facing == MECH_FACING_LEFT; }
int side_sign() { return faces_left() ? -1 : 1; }

// The arm frame pair: melee actions step it down, negative actions use pair 0.
int arm_frame_base() { return player.action < 0 ? 0 : 2 * (player.action / STRIKE_FRAME_STEP); }

// The height the back-mounted pieces hang from.
double back_mount_y() { return player.y + player.crouch * 3 / 2 + player_landing_dip + player.gait_bob; }

void sprite(double x, double y, int angle, int image) {
    draw_world_sprite(x, y, 1.0, angle_to_radians(angle), image, 1, 0);
}

// The lifts add up as nested ranges: a gait of 512 lifts nothing, 600 lifts 2 px, 700 lifts 3 and
// 960 lifts 1. In the air pose the leg hangs 5 px lower whatever the gait.
double leg_y(int gait) {
    double y = player.y + LEG_DROP;
    if (player.motion_code != 0) {
        if (gait > GAIT_LIFT_A) y -= 1;
        if (gait > GAIT_LIFT_B_LOW && gait < GAIT_LIFT_B_HIGH) y -= 1;
        if (gait > GAIT_LIFT_C_LOW && gait < GAIT_LIFT_C_HIGH) y -= 1;
    }
    if (player.air_pose > 0) y += AIR_LEG_DROP;
    return y;
}

void draw_leg(int row, int gait, int frame) {
    // The integer division gives 1 for the right facing and 0 for a smaller, non-negative one, so
    // frame 3 facing right reads cell 13.
    const int64_t cell = static_cast<int64_t>(frame) + LEG_SIDE_FRAMES * (player.facing / MECH_FACING_RIGHT);
    sprite(offset_x_by_angle(player.x, LEG_REACH, 0, gait), leg_y(gait), 0, image_at(player_leg_images[row], cell));
}

void draw_arm(int row, int cell) {
    // Both arm rows share this pivot and angle, so the second arm turns together with the shield
    // arm.
    sprite(get_arm_pivot_x(SECOND_ARM_PHASE), get_arm_pivot_y(SECOND_ARM_PHASE), player.shield_angle,
           image_at(player_arm_images[row], cell));
}

// The second arm, then the shield arm, which blinks while its cool-down runs.
void draw_arms(int side_cell) {
    // The base is even, so side_cell (0 left, 1 right) picks within the pair.
    const int cell = arm_frame_base() + side_cell;
    draw_arm(ARM_ROW_SECOND, cell);
    // Only even cool-down counts show the arm, and a count of 0 shows it steadily. Drawn second,
    // it lies over the other arm.
    if (player.shield_intact == 1 && player.shield_cooldown % 2 == 0) draw_arm(ARM_ROW_SHIELD, cell);
}

// The gun arm, pushed back along the aim by the recoil (the logic keeps the
// aim wrapped while the mech is shown: update_shown_mech).
void draw_gun(int image) {
    const double px = get_arm_pivot_x(GUN_PHASE), py = get_arm_pivot_y(GUN_PHASE);
    const int aim = wrap_angle(player.aim_angle);
    // The negative distance moves the sprite against the aim, so a recoil of 0 leaves it on its
    // pivot.
    sprite(offset_x_by_angle(px, -player.gun_recoil, 0, aim), offset_y_by_angle(py, -player.gun_recoil, 0, aim), aim,
           image);
}

int pod_image(int offset) { return image_at(player_pod_images, (faces_left() ? POD_LEFT : POD_RIGHT) + offset); }

void draw_special_launcher() {
    if (player.special_active <= 0) return;
    if (player.special_weapon == SPECIAL_CLUSTER_BOMB) {
        // Worked out for the right facing, where negative is behind the mech: 20 active frames
        // give -34, 10 give -29. The left facing flips the sign.
        int shift = (CLUSTER_FULL - player.special_active) / 2 - CLUSTER_BACK;
        if (faces_left()) shift = -shift;
        sprite(player.x + shift, back_mount_y() + 1, player.pod_angle, pod_image(0));
    } else if (player.special_weapon == SPECIAL_BEAM_CANNON) {
        const double x = player.x + get_beam_cannon_offset_x(), y = back_mount_y() - CANNON_RISE;
        sprite(x, y, player.pod_angle, pod_image(0));
        // The barrel shares the launcher's position but turns by its own angle, and is drawn over
        // it.
        sprite(x, y, player.beam_angle, pod_image(1));
    }
}

// The flame's frame is stepped by the logic (update_shown_mech).
void draw_booster() {
    const double y = back_mount_y() + BOOSTER_DROP;
    const int flame = player.boost_flame_frame + (faces_left() ? 0 : FLAME_RIGHT_FRAMES);
    gfx_set_blend_mode(BLEND_ADD, CHANNEL_FULL);
    sprite(player.x, y, 0, image_at(player_flame_images, flame));
    // The blend mode stays set until changed, so it is reset here; otherwise the booster itself
    // would be added to the picture like its flame.
    gfx_set_blend_mode(BLEND_NONE, 0);
    sprite(player.x, y, 0, image_at(player_booster_images, faces_left() ? 0 : 1));
}

void draw_missile_pod() {
    const int16_t phase = faces_left() ? SECOND_ARM_PHASE : GUN_PHASE;
    // The shift goes against the facing: 5 px left of the pivot facing right, 5 px right of it
    // facing left.
    const double x = get_arm_pivot_x(phase) - POD_SHIFT * side_sign(), y = get_arm_pivot_y(phase) - POD_RISE;
    sprite(x, y, faces_left() ? ANGLE_HALF_TURN : 0, pod_image(0));
    sprite(x, y, player.beam_angle, pod_image(1));
}

void draw_dash_flame(double near_leg_y) {
    // The flame's value is also its blend strength, and it shows only while the mech is on the
    // ground.
    if (player.dash_flame <= 0 || player.airborne_frames != 0) return;
    gfx_set_blend_mode(BLEND_ADD, player.dash_flame);
    // Side and mirroring follow the velocity, not the facing, so the flame trails the movement
    // even when the mech dashes backwards.
    const double x = player.vx < 0 ? player.x + DASH_SHIFT : player.x - DASH_SHIFT;
    draw_world_sprite(x, near_leg_y + DASH_DROP, 1.0, angle_to_radians(player.body_angle),
                      image_at(player_dash_images, (play_frame / DASH_FRAME_TICKS) % PLAYER_DASH_IMAGE_COUNT), 1,
                      player.vx >= 0 ? 1 : 0);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

void draw_shield_glow() {
    if (player.shield_up != 1 || player.shield_glow < 1) return;
    gfx_set_blend_mode(BLEND_ADD, player.shield_glow);
    // Each glow picture lasts four counts: flash frame 9 shows picture 2.
    sprite(player.shield_hit_x, player.shield_hit_y, player.shield_hit_angle,
           image_at(player_shield_glow_images, player.shield_flash_frame / SHIELD_GLOW_TICKS));
    gfx_set_blend_mode(BLEND_NONE, 0);
}

}  // namespace

void draw_player() {
    // Odd counts of invulnerability skip the whole mech, which makes it blink.
    if (stage_phase == PHASE_NO_CONTROL || player.invulnerable_frames % 2 != 0) return;
    const int facing = player.facing;
    // Facing right, the shield side is the far one and the gun the near one; facing left they
    // swap. Each is therefore drawn either here or after the body, never twice in a frame.
    if (facing == MECH_FACING_RIGHT) draw_arms(1);
    if (facing == MECH_FACING_LEFT) draw_gun(player_gun_images[0]);
    if (settled()) draw_leg(LEG_ROW_FAR, player.gait_b, player.leg_frame_b);
    // A mech without hit points loses its launcher and booster but keeps its limbs.
    if (player.hit_points > 0 && settled()) {
        draw_special_launcher();
        draw_booster();
    }
    sprite(player.x, player.y + player.crouch + player_landing_dip + player.gait_bob, wrap_angle(player.torso_angle),
           image_at(player_torso_images, facing));
    // The waist ignores crouch, landing dip and bob, so the torso sinks towards it while it stays
    // at a fixed height.
    sprite(player.x, player.y + WAIST_DROP, 0, image_at(player_waist_images, facing));
    // The dash flame needs a leg height even during a turn, when no leg is drawn, so the plain
    // drop stands in.
    const double near_leg_y = settled() ? leg_y(player.gait_a) : player.y + LEG_DROP;
    if (settled()) draw_leg(LEG_ROW_NEAR, player.gait_a, player.leg_frame_a);
    // Placed after the near leg and before the near arm, so the arm overlaps the pod.
    if (player.special_weapon == SPECIAL_MISSILE_POD && settled()) draw_missile_pod();
    if (facing == MECH_FACING_LEFT) draw_arms(0);
    if (facing == MECH_FACING_RIGHT) draw_gun(player_gun_images[1]);
    draw_dash_flame(near_leg_y);
    draw_shield_glow();
}
