// Moving bodies and points against the collision layer of the map, the
// turn-back markers walkers read, and the tests of whether something has left
// the 640 x 420 play-field view.
// The collision codes are the map layer's (records/map_layers.h).
#pragma once

#include <cstdint>

#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/map_layers.h"

// move_body_on_map's result: the sum of CONTACT_WALL when the horizontal move
// was refused and CONTACT_GROUND (or CONTACT_CEILING) for the vertical one.
enum { CONTACT_NONE = 0, CONTACT_WALL = 2, CONTACT_GROUND = 30, CONTACT_CEILING = 40 };

// probe_map_step: no contact, or the point crossed the middle of a solid block.
constexpr int PROBE_NONE = -1;
constexpr int PROBE_WALL = 9999;
// probe_map_step_contact: a ceiling crossed (a floor gives 0).
constexpr int PROBE_CEILING = 9998;

// The code of the cell holding (x, y), or 0 outside the grid. column and row are
// trunc(x) / 40 and trunc(y) / 40 and are written even when outside.
int get_collision_cell(double x, double y, int16_t& column, int16_t& row);

// The heights below the cell's top of its top edge at the left and right sides
// and of its bottom edge; shapes without a surface leave the values alone.
void get_cell_surfaces(double& top_left, double& top_right, double& bottom_left, double& bottom_right, int16_t shape);

// Whether a body in the air moving by dx is stopped at (x, y): blocks, and the
// full-height sides of the floor slopes.
bool is_wall_at(double dx, double x, double y);
// Whether a body on the ground moving by dx is stopped at (x, y): blocks only.
bool is_solid_at(double dx, double x, double y);

// Corrects the wanted position (x, y) of a body spanning y - top_extent to
// y + bottom_extent that moved from (old_x, old_y); airborne_frames 0 means it
// stood on the ground last frame. Returns the contact code (0, 2, 30, 32, 40, 42).
// previous_speed_factor gets speed_factor's value on entry; a slope under a body
// on the ground scales speed_factor; a slope stood or landed on sets ground_angle.
int16_t move_body_on_map(double& x, double& y, int16_t airborne_frames, double top_extent, double bottom_extent,
                         double old_x, double old_y, double& speed_factor, double& previous_speed_factor,
                         int16_t& ground_angle);

// Puts the feet on the first surface at or below (x, y) in its column.
void snap_to_ground(double x, double& y, double bottom_extent);
// Lifts the feet onto the surface of the one cell holding (x, y) when they are
// at or below it; true when they now stand on it.
bool land_on_ground(double x, double& y, double bottom_extent);

// The body tilt of a big walker on the slope of the given angle.
int16_t halve_slope_angle(int16_t angle);

// The step of a point from (prev_x, prev_y) to (x, y): PROBE_NONE, PROBE_WALL,
// or the angle (0..1023) of the floor or ceiling crossed, along the travel.
int probe_map_step(double x, double y, double prev_x, double prev_y, int16_t half_width);
// As probe_map_step, but a floor crossed gives 0 and a ceiling PROBE_CEILING.
int probe_map_step_contact(double x, double y, double prev_x, double prev_y, int16_t half_width);

// -1 or +1 when a turn-back marker of the kind lies at the feet or a row above
// or below them; 0 otherwise.
int read_turn_back_marker(double x, double y, double bottom_extent, int16_t marker_kind);

// A world position on the screen: the scroll added.
inline double world_to_screen_x(double x) { return x + scroll_x; }
inline double world_to_screen_y(double y) { return y + scroll_y; }

// Whether a point lies beyond the view's left, right or bottom edge by more
// than margin, or, when check_top is 1, beyond its top edge. Inline, as the
// box test below: every shot, bullet, actor and part takes them each frame.
inline bool is_off_screen(double x, double y, int margin, uint8_t check_top) {
    const double sx = world_to_screen_x(x);
    const double sy = world_to_screen_y(y);
    if (sx < -margin || sx > VIEW_WIDTH + margin || sy > VIEW_HEIGHT + margin) return true;
    return check_top == 1 && sy < -margin;
}
// Whether a box around (x, y) lies wholly outside the view.
inline bool is_box_off_screen(double x, double y, int half_width, int half_height) {
    const double sx = world_to_screen_x(x);
    const double sy = world_to_screen_y(y);
    return sx < -half_width || sx > VIEW_WIDTH + half_width || sy < -half_height || sy > VIEW_HEIGHT + half_height;
}
bool is_box_off_screen_unless_exempt(double x, double y, int half_width, int half_height, uint8_t exempt);
