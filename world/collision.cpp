// Tile-map collision: the surfaces of the slope shapes, the body resolver every
// walking and falling thing uses, the point probes of projectiles, and the
// visibility tests. Replays depend on every comparison here being exact.
#include "world/collision.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "world/fmf_map.h"

namespace {

// Positions and heights are world pixels with y growing downward, so a smaller y is higher and "at
// or below a surface" reads as y >= surface.
constexpr int CELL = MAP_CELL_SIZE;
constexpr double CELL_SIZE = MAP_CELL_SIZE;

// Codes 33..47 are the one-way floors of codes 1..15; 48 and up are markers.
constexpr int ONE_WAY_OFFSET = 32;
constexpr int SHAPE_COUNT = 32;
constexpr int NO_SURFACE_STEP = 16;  // 0, 16 and 32 have no surface

// Walls met in the air: the full-height sides of these floor slopes.
constexpr int16_t WALL_RIGHTWARD_SHAPES[] = {3, 6, 12};
constexpr int16_t WALL_LEFTWARD_SHAPES[] = {2, 5, 11};

// The body's probe points and scan: 20 px in from its top or feet.
constexpr double BODY_INSET = 20.0;
constexpr int UP_SCAN_START_OFFSET = 2;
constexpr int UP_SCAN_ROWS = 4;
constexpr int DOWN_SCAN_ROWS = 3;
constexpr double STEP_LIMIT = 20.0;    // the highest step a body on the ground follows
constexpr double LANDING_SLACK = 5.0;  // how far the feet may have been inside a surface

// Turn-back markers: 48 + 2k turns to -1, 49 + 2k to +1; read 2 px above the feet.
constexpr double MARKER_FEET_INSET = 2.0;
constexpr int MARKER_BASE = 48;

// Heights are pixels below the cell's top, so 0 is the top side and 40 the bottom side. Shape 2,
// {40, 0, 40, 40}, is a floor climbing to the right over a flat underside.
struct Surfaces {
    bool present;
    double top_left, top_right, bottom_left, bottom_right;
};

// Heights below the cell's top, by shape; 33..47 use the entry of code - 32.
constexpr Surfaces SURFACES[SHAPE_COUNT] = {
    {false, 0, 0, 0, 0},    {true, 0, 0, 40, 40},   {true, 40, 0, 40, 40},  {true, 0, 40, 40, 40},
    {true, 40, 20, 40, 40}, {true, 20, 0, 40, 40},  {true, 0, 20, 40, 40},  {true, 20, 40, 40, 40},
    {true, 40, 30, 40, 40}, {true, 30, 20, 40, 40}, {true, 20, 10, 40, 40}, {true, 10, 0, 40, 40},
    {true, 0, 10, 40, 40},  {true, 10, 20, 40, 40}, {true, 20, 30, 40, 40}, {true, 30, 40, 40, 40},
    {false, 0, 0, 0, 0},    {false, 0, 0, 0, 0},    {true, 0, 0, 0, 40},    {true, 0, 0, 40, 0},
    {true, 0, 0, 0, 20},    {true, 0, 0, 20, 40},   {true, 0, 0, 40, 20},   {true, 0, 0, 20, 0},
    {true, 0, 0, 0, 10},    {true, 0, 0, 10, 20},   {true, 0, 0, 20, 30},   {true, 0, 0, 30, 40},
    {true, 0, 0, 40, 30},   {true, 0, 0, 30, 20},   {true, 0, 0, 20, 10},   {true, 0, 0, 10, 0},
};

// The angle and the speed factor on the ground of an edge, by its rise across
// the cell (right height - left height).
struct Slope {
    int rise;
    int16_t angle;
    double speed_factor;
};
// A positive rise means the edge drops towards the right, since heights count downward. Angles run
// to 1024 a turn, so -40 gives 1024 - 128 = 896. The speed factor depends only on steepness, so
// uphill and downhill slow a body alike.
constexpr Slope SLOPES[] = {
    {-40, 896, 0.7}, {-20, 960, 0.9}, {-10, 984, 0.96}, {10, 40, 0.96}, {20, 64, 0.9}, {40, 128, 0.7},
};

struct HalvedAngle {
    int16_t angle, halved;
};
// 64 gives 65, not 32: the walkers lean that way on the gentle slopes.
constexpr HalvedAngle HALVED_ANGLES[] = {{40, 20}, {64, 65}, {128, 64}, {896, 960}, {960, 992}, {984, 1004}};

// A slope of a rise not in the table (0 included) is flat.
const Slope* slope_for_rise(double rise) {
    for (const Slope& slope : SLOPES) {
        // The exact comparison of a double with an int works because the heights in SURFACES are
        // whole numbers; a fractional height there would find no slope and count as flat.
        if (rise == slope.rise) return &slope;
    }
    return nullptr;
}

int16_t slope_angle(double rise) {
    const Slope* slope = slope_for_rise(rise);
    return slope ? slope->angle : 0;
}

bool inside_grid(int column, int row) { return column >= 0 && column < map_columns && row >= 0 && row < map_rows; }

// Rows are stored MAP_MAX_COLUMNS apart, whatever the width of the current map. There is no bounds
// check, so callers must pass inside_grid first.
int32_t cell_code(int column, int row) { return map_collision_layer[row * MAP_MAX_COLUMNS + column]; }

// Both steps round towards zero, so positions from just above -40 up to 0 fall in row or column 0
// and count as inside the grid.
int row_of(double y) { return rt::truncate_to_int(y) / CELL; }
int column_of(double x) { return rt::truncate_to_int(x) / CELL; }

// The height of an edge at x, the line between its side heights extended.
double edge_height(int column, int row, double left, double right, double x) {
    // For column 3, row 5, shape 2 and x = 130 this gives 200 + 40 + (0 - 40) * 10 / 40 = 230. An
    // x outside the cell is allowed: the callers pass the old x too, which may lie in a
    // neighbouring column.
    return static_cast<double>(row * CELL) + left +
           (right - left) * (x - static_cast<double>(column * CELL)) / CELL_SIZE;
}

// A cell with a surface: 1..47 except 16 and 32.
bool is_surface_code(int32_t code) { return code > 0 && code < COLLISION_MARKER_FIRST && code % NO_SURFACE_STEP != 0; }

Surfaces surfaces_of(int32_t code) {
    // The zeros matter because get_cell_surfaces leaves its outputs untouched for a shape without
    // a surface.
    Surfaces s{false, 0, 0, 0, 0};
    get_cell_surfaces(s.top_left, s.top_right, s.bottom_left, s.bottom_right, static_cast<int16_t>(code));
    return s;
}

bool in_list(int32_t code, const int16_t* list, int count) {
    for (int i = 0; i < count; ++i) {
        if (list[i] == code) return true;
    }
    return false;
}

// The horizontal move of step 3: true when the body is stopped.
bool horizontal_move_blocked(double x, double y, double dx, int16_t airborne_frames, double top_extent,
                             double bottom_extent) {
    // In the air the top probe is moved 20 px down and the lowest sits at the feet. On the ground
    // it is the other way round: feet resting at 200 would read row 5, the floor itself, and the
    // body could never walk over blocks.
    if (airborne_frames > 0) {
        return is_wall_at(dx, x, y - top_extent + BODY_INSET) || is_wall_at(dx, x, y) ||
               is_wall_at(dx, x, y + bottom_extent);
    }
    return is_solid_at(dx, x, y - top_extent) || is_solid_at(dx, x, y) ||
           is_solid_at(dx, x, y + bottom_extent - BODY_INSET);
}

// The facts that stay fixed during one scan; y is passed separately because the deciding cell
// changes it. x is the position after the wall test, so it equals old_x when the move was refused.
// on_ground and moving_up are never both true.
struct BodyMove {
    double x, old_x, old_y, top_extent, bottom_extent;
    bool on_ground, moving_up;
};

// One scanned cell; returns the contact it decides on (-1: the scan goes on).
int decide_on_cell(const BodyMove& m, int column, int row, int32_t code, double& y, double& speed_factor,
                   int16_t& ground_angle) {
    const Surfaces s = surfaces_of(code);
    // The four values are body positions, not edge heights: the y at which the feet would touch
    // the top edge or the head the bottom edge, at the new x and at the old one. They compare
    // directly with y and old_y.
    const double top_new = edge_height(column, row, s.top_left, s.top_right, m.x) - m.bottom_extent;
    const double top_old = edge_height(column, row, s.top_left, s.top_right, m.old_x) - m.bottom_extent;
    const double bottom_new = edge_height(column, row, s.bottom_left, s.bottom_right, m.x) + m.top_extent;
    const double bottom_old = edge_height(column, row, s.bottom_left, s.bottom_right, m.old_x) + m.top_extent;
    const Slope* top_slope = slope_for_rise(s.top_right - s.top_left);
    if (m.on_ground) {
        // On the ground the first surface found settles the matter. A difference below 20 px, up
        // or down, is followed; at 20 or more y goes back to old_y, and the contact is still
        // ground.
        if (std::fabs(top_new - y) < STEP_LIMIT) {
            y = top_new;
            if (top_slope) {
                // The factor multiplies what the caller passed in, so it builds up over calls
                // unless the caller resets it. A flat surface changes neither the factor nor
                // ground_angle.
                speed_factor = speed_factor * top_slope->speed_factor;
                ground_angle = top_slope->angle;
            }
        } else {
            y = m.old_y;
        }
        return CONTACT_GROUND;
    }
    if (!m.moving_up) {
        // Landing needs the feet to be at or below the surface now and at most 5 px below it
        // before. With old_y = 160, a top_old of 157 lands (162 >= 160), while 154 does not (159 <
        // 160) and the scan goes on.
        if (top_new <= y && top_old + LANDING_SLACK >= m.old_y) {
            y = top_new;
            if (top_slope) ground_angle = top_slope->angle;
            return CONTACT_GROUND;
        }
        return -1;
    }
    if (code >= ONE_WAY_OFFSET) return -1;  // one-way floors are passed from below
    // The landing test mirrored for the head: it must be at or above the underside now and have
    // been at most 5 px above it before.
    if (bottom_new >= y && bottom_old - LANDING_SLACK <= m.old_y) {
        y = bottom_new;
        return CONTACT_CEILING;
    }
    return -1;
}

// The cell probe of probe_map_step and its contact form. A floor crossed gives
// floor_result(angle), a ceiling ceiling_result(angle).
template <typename FloorResult, typename CeilingResult>
int probe_step(double x, double y, double prev_x, double prev_y, int16_t half_width, FloorResult floor_result,
               CeilingResult ceiling_result) {
    // Angles are measured along the travel, so a point moving left gets half a turn added; a
    // purely vertical step counts as moving right.
    const int offset = prev_x > x ? ANGLE_HALF_TURN : 0;
    int16_t column = 0, row = 0;
    const int code = get_collision_cell(x, y, column, row);
    if (code == COLLISION_SOLID) {
        if (half_width > 0) {
            int16_t c = 0, r = 0;
            // A cell of code -1 at half_width to either side cancels the contact with the block
            // altogether. Separate c and r keep the column and row of the point's own cell for the
            // tests below.
            if (get_collision_cell(x + half_width, y, c, r) == -1 || get_collision_cell(x - half_width, y, c, r) == -1)
                return PROBE_NONE;
        }
        const double centre = static_cast<double>(column * CELL + CELL / 2);
        // A block counts as a wall only when the step crosses its vertical middle: in column 3
        // that is x = 140, so 130 to 145 hits. Otherwise the block goes on to the floor and
        // ceiling tests like other shapes.
        if ((x <= centre && centre <= prev_x) || (prev_x <= centre && centre <= x)) return PROBE_WALL;
    }
    // One-way floors and markers stop here, so projectiles pass through them from both sides.
    if (!inside_grid(column, row) || code >= ONE_WAY_OFFSET || code < 0 || code % NO_SURFACE_STEP == 0)
        return PROBE_NONE;
    const Surfaces s = surfaces_of(code);
    const double top_here = edge_height(column, row, s.top_left, s.top_right, x);
    const double top_before = edge_height(column, row, s.top_left, s.top_right, prev_x);
    // Unlike the body's landing test there is no slack: the point must have been at or above the
    // edge line before the step. The floor is tested first and wins if both edges would match.
    if (top_here <= y && top_before >= prev_y) return floor_result(offset, slope_angle(s.top_right - s.top_left));
    const double bottom_here = edge_height(column, row, s.bottom_left, s.bottom_right, x);
    const double bottom_before = edge_height(column, row, s.bottom_left, s.bottom_right, prev_x);
    if (bottom_here >= y && bottom_before <= prev_y)
        return ceiling_result(offset, slope_angle(s.bottom_right - s.bottom_left));
    return PROBE_NONE;
}

// Moving left across a rise of -20 gives 512 + 960 = 1472, which wraps to 448.
int crossed_angle(int offset, int angle) { return wrap_angle(offset + angle); }

}  // namespace

int get_collision_cell(double x, double y, int16_t& column, int16_t& row) {
    const int c = column_of(x);
    const int r = row_of(y);
    column = static_cast<int16_t>(c);
    row = static_cast<int16_t>(r);
    // An empty cell and a place outside the grid both give 0; callers that must tell them apart
    // test column and row with inside_grid.
    if (!inside_grid(c, r)) return 0;
    return cell_code(c, r);
}

void get_cell_surfaces(double& top_left, double& top_right, double& bottom_left, double& bottom_right, int16_t shape) {
    int index = shape;
    // 35 becomes 3 and takes its heights. 32 is not folded, so it fails the range test below and
    // leaves the outputs alone, as the markers do.
    if (index > ONE_WAY_OFFSET && index < COLLISION_MARKER_FIRST) index -= ONE_WAY_OFFSET;
    if (index < 0 || index >= SHAPE_COUNT || !SURFACES[index].present) return;
    top_left = SURFACES[index].top_left;
    top_right = SURFACES[index].top_right;
    bottom_left = SURFACES[index].bottom_left;
    bottom_right = SURFACES[index].bottom_right;
}

bool is_wall_at(double dx, double x, double y) {
    // Without sideways movement nothing stops the body, even if it already overlaps a block.
    if (dx == 0.0) return false;
    int16_t column = 0, row = 0;
    const int code = get_collision_cell(x, y, column, row);
    if (!inside_grid(column, row)) return false;
    if (code == COLLISION_SOLID) return true;
    if (dx > 0.0) return in_list(code, WALL_RIGHTWARD_SHAPES, 3);
    return in_list(code, WALL_LEFTWARD_SHAPES, 3);
}

bool is_solid_at(double dx, double x, double y) {
    if (dx == 0.0) return false;
    int16_t column = 0, row = 0;
    const int code = get_collision_cell(x, y, column, row);
    return inside_grid(column, row) && code == COLLISION_SOLID;
}

int16_t move_body_on_map(double& x, double& y, int16_t airborne_frames, double top_extent, double bottom_extent,
                         double old_x, double old_y, double& speed_factor, double& previous_speed_factor,
                         int16_t& ground_angle) {
    // Saved before the early return below, so the caller gets the entry value on every path.
    previous_speed_factor = speed_factor;
    int contact = CONTACT_NONE;

    // Beyond the map's ends the floor continues at the edge-floor height.
    if (x <= 0.0 || x >= static_cast<double>(map_columns * CELL)) {
        const double floor_y = static_cast<double>(edge_floor_y[x <= 0.0 ? 0 : 1]) - bottom_extent;
        if (y > floor_y) y = floor_y;
        // Past the ends neither walls nor cells are consulted, x stays as wanted, and the contact
        // is ground whether or not y was clamped.
        return CONTACT_GROUND;
    }

    const double dx = x - old_x;
    if (horizontal_move_blocked(x, y, dx, airborne_frames, top_extent, bottom_extent)) {
        // x must be restored before the scan is set up, so that the vertical test uses the column
        // the body really stays in. The wall's 2 is then added to the vertical result, as in 2 +
        // 30 = 32.
        x = old_x;
        contact += CONTACT_WALL;
    }

    BodyMove m{x, old_x, old_y, top_extent, bottom_extent, airborne_frames == 0, false};
    // An airborne body whose y has not changed counts as falling, so it can land but not hit a
    // ceiling.
    m.moving_up = y < old_y && airborne_frames > 0;
    const int column = column_of(x);
    // With y = 200 and both extents 30, rising reads 190, row 4, and scans rows 6, 5, 4, 3;
    // otherwise it reads 210, row 5, and scans 5, 6, 7. The order matters because the first
    // deciding cell ends the scan.
    const int first_row = m.moving_up ? row_of(y - top_extent + BODY_INSET) + UP_SCAN_START_OFFSET
                                      : row_of(y + bottom_extent - BODY_INSET);
    const int rows = m.moving_up ? UP_SCAN_ROWS : DOWN_SCAN_ROWS;
    const int row_step = m.moving_up ? -1 : 1;
    for (int i = 0; i < rows; ++i) {
        const int row = first_row + i * row_step;
        // Skips rather than stops, since an upward scan can start below the map's last row and
        // still reach rows inside it.
        if (!inside_grid(column, row)) continue;
        const int32_t code = cell_code(column, row);
        if (!is_surface_code(code)) continue;
        const int decided = decide_on_cell(m, column, row, code, y, speed_factor, ground_angle);
        if (decided >= 0) return static_cast<int16_t>(contact + decided);
    }
    return static_cast<int16_t>(contact);
}

void snap_to_ground(double x, double& y, double bottom_extent) {
    int16_t column = 0, row = 0;
    get_collision_cell(x, y, column, row);
    if (!inside_grid(column, row)) return;
    // The search starts in the cell holding y, not the feet, and takes that cell's surface even if
    // it lies above y. One-way floors count, and y is unchanged when the column has no surface
    // from there down.
    for (int r = row; r < map_rows; ++r) {
        const int32_t code = cell_code(column, r);
        if (!is_surface_code(code)) continue;
        const Surfaces s = surfaces_of(code);
        y = edge_height(column, r, s.top_left, s.top_right, x) - bottom_extent;
        return;
    }
}

bool land_on_ground(double x, double& y, double bottom_extent) {
    int16_t column = 0, row = 0;
    const int code = get_collision_cell(x, y, column, row);
    if (!inside_grid(column, row) || !is_surface_code(code)) return false;
    const Surfaces s = surfaces_of(code);
    const double feet_y = edge_height(column, row, s.top_left, s.top_right, x) - bottom_extent;
    // y is still above the standing height, so the body is left in the air with y untouched;
    // equality counts as standing.
    if (feet_y > y) return false;
    y = feet_y;
    return true;
}

// The keys are the angles of SLOPES, so a new slope angle needs an entry in both tables. Flat
// ground and unlisted angles give 0.
int16_t halve_slope_angle(int16_t angle) {
    for (const HalvedAngle& entry : HALVED_ANGLES) {
        if (entry.angle == angle) return entry.halved;
    }
    return 0;
}

int probe_map_step(double x, double y, double prev_x, double prev_y, int16_t half_width) {
    return probe_step(x, y, prev_x, prev_y, half_width, crossed_angle, crossed_angle);
}

int probe_map_step_contact(double x, double y, double prev_x, double prev_y, int16_t half_width) {
    // Both forms share probe_step so that they agree on what was hit; here the angle is dropped
    // and only the kind of contact is reported.
    return probe_step(
        x, y, prev_x, prev_y, half_width, [](int, int) { return 0; }, [](int, int) { return PROBE_CEILING; });
}

int read_turn_back_marker(double x, double y, double bottom_extent, int16_t marker_kind) {
    const int turn_left = MARKER_BASE + 2 * marker_kind;
    // Feet standing at 200 would read row 5, the floor; 2 px higher reads row 4, where the walker
    // is.
    const double feet = y + bottom_extent - MARKER_FEET_INSET;
    // The feet's own row comes first, then the one above, then the one below, and the first marker
    // of this kind wins. Kind 1 looks for 50 (left) and 51 (right) and ignores other kinds.
    const double probes[] = {feet, feet - CELL_SIZE, feet + CELL_SIZE};
    for (double probe_y : probes) {
        int16_t column = 0, row = 0;
        const int code = get_collision_cell(x, probe_y, column, row);
        if (code == turn_left) return -1;
        if (code == turn_left + 1) return 1;
    }
    return 0;
}

bool is_box_off_screen_unless_exempt(double x, double y, int half_width, int half_height, uint8_t exempt) {
    // Only the value 1 exempts; other non-zero values still take the box test.
    if (exempt == 1) return false;
    return is_box_off_screen(x, y, half_width, half_height);
}
