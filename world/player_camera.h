// The camera that follows the player's mech: the view's scroll, its bounds
// from the map's camera zones, scroll locks and trigger points, and the
// mech's look-ahead and look offset.
#pragma once

#include <cstdint>

extern double camera_bottom_y;    // the view's bottom edge in world y, eased toward camera_floor_y
extern double camera_limit_left;  // the world x range the view may show this frame
extern double camera_limit_right;

// The camera step, first in the mech's update (also while it is dead): sets
// scroll_x and scroll_y from the mech's position of the previous frame, raises
// the trigger flags, and places the mech on the ground on the first frame.
void update_player_camera();

// After the mech has moved horizontally: the look-ahead grows toward where it
// faces and moves.
void update_camera_lead_x(double old_x);

// After the move: the look offset follows an aim set from the buttons.
void update_camera_lead_y(bool aim_from_buttons);
