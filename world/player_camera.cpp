// The camera that follows the player's mech.
#include "world/player_camera.h"

#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "world/collision.h"
#include "world/fmf_map.h"

// Turns the mech's position into scroll_x and scroll_y, which are world coordinates of the view's
// top-left corner with the sign reversed. The camera step picks a floor from the zones, raises
// trigger flags and narrows the horizontal limits, and only then moves the scroll within them. The
// mech's own move reads the same limits later in the frame, so the camera step has to run before
// it. The two lead offsets are updated after the move and therefore shift the view one frame
// later.
double camera_bottom_y;
double camera_limit_left;
double camera_limit_right;

namespace {

constexpr int HALF_FIELD_WIDTH = VIEW_WIDTH / 2;
constexpr int HALF_FIELD_HEIGHT = VIEW_HEIGHT / 2;
constexpr int NO_MARKER = -1;
constexpr int ARENA_WALL_MARGIN = 40;
constexpr double SCROLL_X_STEP = 8.0;
constexpr double BOTTOM_DOWN_STEP = 16.0;
constexpr double BOTTOM_UP_STEP = 8.0;
constexpr int32_t LEAD_X_DRIFT = 1;
constexpr double DRIFT_SCROLL_STEP = 1.0;
constexpr int32_t LIFT_TIMELINE_FROM = 120;
constexpr int32_t LIFT_TIMELINE_TO = 1000;
constexpr int32_t LIFT_DIVISOR = 3;
constexpr int32_t LEAD_X_STEP = 4;
constexpr int32_t LEAD_X_MAX = 64;
constexpr int32_t LEAD_Y_STEP = 2;
constexpr int16_t AIM_DOWN_FROM = 64;
constexpr int16_t AIM_DOWN_TO = 448;
constexpr int32_t LEAD_Y_MIN = -80;
constexpr int32_t LEAD_Y_MAX = 60;

double map_width() { return static_cast<double>(map_columns) * MAP_CELL_SIZE; }

bool in_scripted_phase() { return stage_phase < PHASE_PLAY; }

bool drifting_entrance() { return in_scripted_phase() && stage_row(stage_number).camera_drifts; }

// A jump inside a zone keeps the floor of where the mech took off; leaving
// every zone resets it to the map's bottom at once.
void update_camera_floor(double x, double y) {
    // The first matching slot wins, so where zones overlap the lower index decides. A negative
    // left edge makes a slot be skipped.
    bool in_zone = false;
    for (int k = 0; k < MARKER_SLOTS; ++k) {
        if (camera_zone_left[k] < 0 || x < camera_zone_left[k] || x > camera_zone_right[k] ||
            y >= camera_zone_bottom[k]) {
            continue;
        }
        if (player.airborne_frames == 0 || camera_floor_y == 0) camera_floor_y = camera_zone_bottom[k];
        in_zone = true;
        break;
    }
    if (!in_zone || camera_floor_y == 0) camera_floor_y = map_rows * MAP_CELL_SIZE;
}

// Flags are set here and not cleared, so a wall stays after the mech steps back over its marker.
// Without the NO_MARKER test on the boss side, an empty marker of -1 would count as passed at any
// x from 0 up.
void raise_triggers(double x, double y) {
    for (int k = 0; k < MARKER_SLOTS; ++k) {
        if (!(y < boss_trigger_y[k])) continue;
        if (boss_trigger_x[k] != NO_MARKER && x > boss_trigger_x[k]) boss_triggers[k] = 1;
        if (left_trigger_x[k] != NO_MARKER && x < left_trigger_x[k]) left_triggers[k] = 1;
    }
}

// The lock in force until the mid-boss sequence named by midboss_done ends.
void apply_scroll_lock(double y) {
    // The limits are set afresh on every call, so a lock ends as soon as midboss_done moves on or
    // the mech is no longer above scroll_limit_y. An index outside the slots leaves the whole map
    // open.
    const int k = midboss_done;
    if (k >= 0 && k < MARKER_SLOTS && scroll_limit_y[k] >= 0 && y < scroll_limit_y[k]) {
        camera_limit_left = scroll_limit_left[k];
        camera_limit_right = scroll_limit_right[k];
    } else {
        camera_limit_left = 0.0;
        camera_limit_right = map_width();
    }
}

// The left wall is the rightmost boss trigger passed; the right wall comes
// from trigger 0's left marker and is only lowered by triggers 1 and 2.
void apply_arena_walls() {
    // The walls overwrite the limits apply_scroll_lock has just set, so they must come after it.
    // With raised boss markers at 1000 and 2400, the left limit becomes 2400 - 40 = 2360.
    int32_t left = NO_MARKER;
    if (boss_triggers[0]) left = boss_trigger_x[0];
    for (int k = 1; k < MARKER_SLOTS; ++k) {
        if (boss_triggers[k] && boss_trigger_x[k] > left) left = boss_trigger_x[k];
    }
    if (left >= 0) camera_limit_left = left - ARENA_WALL_MARGIN;
    // Right starts at -1, and no marker at 0 or above is lower than that, so without trigger 0 the
    // other triggers leave the right limit alone.
    int32_t right = NO_MARKER;
    if (left_triggers[0]) right = left_trigger_x[0];
    for (int k = 1; k < MARKER_SLOTS; ++k) {
        if (left_triggers[k] && left_trigger_x[k] < right) right = left_trigger_x[k];
    }
    if (right >= 0) camera_limit_right = right + ARENA_WALL_MARGIN;
}

// Gives the scroll_x that centres the mech plus its look-ahead, or the one that puts a limit on
// the view's edge. The left limit is tested first, so it wins if the range is narrower than the
// view.
double horizontal_target(double x) {
    const double focus = camera_lead_x + x;
    if (camera_limit_left + HALF_FIELD_WIDTH > focus) return -camera_limit_left;
    if (camera_limit_right - HALF_FIELD_WIDTH < focus) return -(camera_limit_right - VIEW_WIDTH);
    if (drifting_entrance()) {
        // The look-ahead fades to 0 by 1 per frame here, but only while neither limit holds the
        // view.
        camera_lead_x = approach_value_int(camera_lead_x, LEAD_X_DRIFT, 0);
    }
    return HALF_FIELD_WIDTH - (camera_lead_x + x);
}

// The bottom starts from where the view's bottom edge is and moves down by 16
// or up by 8 per frame toward the floor.
void ease_view_bottom() {
    const double floor_y = camera_floor_y;
    const double view_bottom = VIEW_HEIGHT - scroll_y;
    if (floor_y > camera_bottom_y) {
        // The limit jumps to the view's real edge first, since easing through a stretch the view
        // has already passed would show nothing. From 480 toward a floor at 960 the 16-pixel steps
        // take 30 frames.
        if (view_bottom > camera_bottom_y) camera_bottom_y = view_bottom;
        camera_bottom_y += BOTTOM_DOWN_STEP;
        if (camera_bottom_y > floor_y) camera_bottom_y = floor_y;
    } else if (floor_y < camera_bottom_y) {
        if (view_bottom < camera_bottom_y) camera_bottom_y = view_bottom;
        camera_bottom_y -= BOTTOM_UP_STEP;
        if (camera_bottom_y < floor_y) camera_bottom_y = floor_y;
    }
}

void update_vertical_scroll(double y) {
    if (drifting_entrance()) {
        scroll_y = approach_value(scroll_y, DRIFT_SCROLL_STEP, stage_row(stage_number).camera_drift_scroll_y);
    } else {
        const double v = y + camera_lead_y;
        // The top of the map is tested before the bottom limit, so a map lower than the view is
        // shown from its top.
        if (v < HALF_FIELD_HEIGHT) {
            scroll_y = 0.0;
        } else if (v > camera_bottom_y - HALF_FIELD_HEIGHT) {
            scroll_y = -(camera_bottom_y - VIEW_HEIGHT);
        } else {
            scroll_y = HALF_FIELD_HEIGHT - v;
        }
    }
    if (stage_row(stage_number).timeline_lifts_camera && play_frame > 0 && stage_timeline > LIFT_TIMELINE_FROM &&
        stage_timeline < LIFT_TIMELINE_TO) {
        // At timeline 420 this takes (420 - 120) / 3 = 100 off scroll_y. Outside a drifting
        // entrance scroll_y was just set afresh, so the shift does not add up over frames.
        scroll_y -= (stage_timeline - LIFT_TIMELINE_FROM) / LIFT_DIVISOR;
    }
}

}  // namespace

void update_player_camera() {
    const bool first_frame = play_frame == 0;
    update_camera_floor(player.x, player.y);
    if (first_frame) {
        // This value only lasts as the starting point of a drifting entrance; otherwise
        // update_vertical_scroll replaces it in the same call. With the bottom already equal to
        // the floor, ease_view_bottom has nothing to do.
        scroll_y = camera_floor_y;
        camera_bottom_y = camera_floor_y;
        camera_limit_left = 0.0;
        camera_limit_right = map_width();
    }
    raise_triggers(player.x, player.y);
    apply_scroll_lock(player.y);
    apply_arena_walls();
    const double target = horizontal_target(player.x);
    if (first_frame) {
        // The view starts on its target, so the approach below does not slide in from a stale
        // position.
        scroll_x = target;
        if (stage_area != 1) snap_to_ground(player.x, player.y, player.body_bottom_extent);
    }
    scroll_x = approach_value(scroll_x, SCROLL_X_STEP, target);
    ease_view_bottom();
    update_vertical_scroll(player.y);
    if (first_frame && (stage_phase == PHASE_PLAY || stage_row(stage_number).entrance_snaps_to_ground)) {
        snap_to_ground(player.x, player.y, player.body_bottom_extent);
    }
}

// Being pushed or walking against the facing leaves the look-ahead as it is. At 4 per frame it
// swings from one side to the other, -64 to 64, in 32 frames.
void update_camera_lead_x(double old_x) {
    if (player.x == old_x) return;
    if (player.facing == MECH_FACING_LEFT && player.x < old_x) {
        camera_lead_x -= LEAD_X_STEP;
        if (camera_lead_x < -LEAD_X_MAX) camera_lead_x = -LEAD_X_MAX;
    } else if (player.facing == MECH_FACING_RIGHT && player.x > old_x) {
        camera_lead_x += LEAD_X_STEP;
        if (camera_lead_x > LEAD_X_MAX) camera_lead_x = LEAD_X_MAX;
    }
}

void update_camera_lead_y(bool aim_from_buttons) {
    // Without a button aim, or with the shield, strike or special in use, the offset holds its
    // value instead of returning to 0. Raising it moves the view down, so an aim outside 64 to 448
    // moves the view up.
    if (aim_from_buttons && !player.shield_up && !player.melee_active && !player.special_firing) {
        if (player.aim_angle >= AIM_DOWN_FROM && player.aim_angle <= AIM_DOWN_TO) {
            camera_lead_y += LEAD_Y_STEP;
        } else {
            camera_lead_y -= LEAD_Y_STEP;
        }
    }
    if (camera_lead_y < LEAD_Y_MIN) camera_lead_y = LEAD_Y_MIN;
    if (camera_lead_y > LEAD_Y_MAX) camera_lead_y = LEAD_Y_MAX;
}
