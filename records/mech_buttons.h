// One frame's mech input: the hold count of each bound button (0 up, 1 on the
// frame it goes down, then one more each frame it stays down; -1 when bound
// to no joypad button). The play scene
// reads the bound buttons into one of these each play frame and hands it to
// the mech's and the weapons' updates, which read no input of their own.
#pragma once

#include <cstdint>

struct MechButtons {
    int32_t left;
    int32_t up;
    int32_t right;
    int32_t down;
    int32_t fire;
    int32_t jump;
    int32_t shield;
    int32_t special;
};
