// The mech's arms: the gun arm's aim, the shield, the melee pile strike, the
// special weapon's launcher and gauge, the melee reach circles and the torso
// tilt, and the queries that place muzzles, flashes and sprites on them.
#pragma once

#include <cstdint>

#include "records/mech_buttons.h"

// Action states of the arms.
enum {
    ACTION_STRIKE_END = -12,
    ACTION_STRIKE_START = 16,
    ACTION_READY = 18,
    ACTION_SHIELD_RAISED = 21,
    ACTION_SHIELD_HELD = 26,
};

constexpr int16_t SPECIAL_GAUGE_FULL = 4800;

// The aim the direction buttons ask for; arm 1 is the gun arm, 0 the shield.
// snap 1 turns "no direction" into straight ahead.
int16_t get_aim_angle_from_buttons(const MechButtons& buttons, uint8_t arm, uint8_t snap, int16_t current);
int16_t get_player_facing_angle();
int16_t get_beam_aim_angle();
int16_t get_beam_cannon_offset_x();
double get_arm_pivot_x(int16_t phase);
double get_arm_pivot_y(int16_t phase);
bool check_special_weapon_trigger(const MechButtons& buttons);

// The steps of the mech's update, in the order it calls them. The aim step
// returns true when the aim was set from the buttons (the camera reads it).
bool update_player_aim(const MechButtons& buttons, int16_t prev_facing);
void update_shield_and_melee(const MechButtons& buttons);
void update_special_weapon_step(const MechButtons& buttons);
void update_melee_reach_and_torso();
