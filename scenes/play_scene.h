// The play scene: the one place that calls down into the player, the
// weapons, the enemies and the stage, in the frame's order.
#pragma once

#include "records/mech_buttons.h"

// One frame of play: pause and the finale's skip, the world's updates, the
// drawing, the music and the counters that end the stage.
void run_play_scene();
// The world updates of one unpaused frame (no drawing).
void run_play_updates();
// The frame's mech input: the hold counts of the bound joypad buttons, read
// once a play frame and handed to the mech's and the weapons' updates.
MechButtons read_mech_buttons();
// During a replay, fire held fast-forwards and jump returns to the title; the
// title's demonstration takes fire as jump.
void update_playback_controls();
