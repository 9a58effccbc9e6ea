// The mech's arms.
#include "world/player_arms.h"

#include "world/game_state.h"
#include "world/maths.h"
#include "world/player_mech.h"

namespace {

constexpr int SHOULDER_SHIFT = 5;
constexpr int SHOULDER_SWING = 2;
constexpr int SHOULDER_RISE = 2;

// Stand-in until the arms are built: the shoulder swings with the gait only.
int shoulder_angle(int16_t phase) { return wrap_angle(player.gait_b + phase + ANGLE_QUARTER_TURN); }

}  // namespace

double get_arm_pivot_x(int16_t phase) {
    const double shift = player.facing != 0 ? -SHOULDER_SHIFT : SHOULDER_SHIFT;
    return player.x + shift + offset_x_by_angle(0, SHOULDER_SWING, 0, shoulder_angle(phase));
}

double get_arm_pivot_y(int16_t phase) {
    const double swing = offset_y_by_angle(0, SHOULDER_SWING, 0, shoulder_angle(phase));
    return (player.y - SHOULDER_RISE) + player.crouch + get_landing_dip() + player.gait_bob -
           SHOULDER_SWING * (swing < 0 ? -swing : swing);
}

// Stand-in until the special weapons are built: the cannon sits centred.
int16_t get_beam_cannon_offset_x() { return 0; }
