// A stage's start, the load of each of its areas, and its end: the one path
// by which play takes up a stage and lets it go.
#pragma once

#include <cstdint>

// Empties every pool of the world: actors first, then what they and the player
// leave behind, the flash and the shake.
void clear_object_pools();

// The stage's globals from its row, emptied pools, the mech's pose, weapons and
// shield at rest, the boss and view globals, the input counters.
void start_stage(int16_t stage);

// Loads an area of the stage, every part from the stage's one row, in order:
// the maps, the chips, then in the first area the sheet set, the stage's
// sprites, its sounds and its music. A later area first empties the pools and
// runs its next frame as a stage's first. False when a map file cannot be read
// (the game then quits).
bool load_stage_area(int stage, int area);

// Unloads the stage's pictures and empties the map layers (nothing when no
// stage is loaded).
void unload_stage();
