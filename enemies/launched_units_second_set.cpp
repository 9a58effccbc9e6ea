// The common launched units of the second sheet set. Each runs the frame step
// every launched type shares (the first frame, its own flight, then the map
// test and the free below the map); the flyers and drones fly between
// waypoints near the player and leave once they have lived long enough.
#include "enemies/launched_units_second_set.h"

#include "enemies/enemy_toolkit.h"
#include "enemies/launched_unit_steps.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// Flies the second sheet set's bombs, missiles, rockets, squad flyers and drones. The simpler
// types set up their record first and then go through run_launched_unit, which moves an active
// unit and tests the map, while squads and drones share update_squad_unit and differ by a
// SquadKind table. In both paths the explosion comes last, so a unit set dying this frame also
// bursts this frame. State lives in general record fields that each family reuses in its own way,
// so a field's name is no guide to what it holds.
constexpr int16_t NO_CONTACT = 0;
constexpr double ROCKET_SPEED = 9.6;  // before the difficulty scaling

const LaunchedUnitStart SWAYING_BOMB = {5, {{12, 0, 0}}, 1, 16, 120, 120, 30, 30, 5.0, SOUND_ENEMY_SHOT_4, 2, 0.0};
const LaunchedUnitStart ROCKET = {5, {{12, 0, 0}}, 1, 16, 120, 120, 40, 40, ROCKET_SPEED, SOUND_ENEMY_SHOT_3, 0, 0.0};
const LaunchedUnitStart HOMING_MISSILE = {5, {{9, 0, 0}}, 1, 16, 480, 480, 32, 32, 6.0, SOUND_ENEMY_SHOT_4, 0, 0.0};
const LaunchedUnitStart AIMED_MISSILE = {5, {{5, 0, 0}}, 1, 16, 120, 800, 20, 20, 6.4, SOUND_ENEMY_SHOT_4, 2, 0.0};
const LaunchedUnitStart SQUAD_FLYER = {48, {{5, 0, 0}}, 1, NO_CONTACT, 4000, 4000, 30, 30, 6.4, SOUND_HATCH, 2, 0.0};
const LaunchedUnitStart DRONE = {12, {{5, 0, 0}}, 1, NO_CONTACT, 4000, 4000, 30, 30, 6.4, SOUND_HATCH, 2, 0.0};

constexpr double SHORT_SMOKE_BEHIND = 11.0;

// The swaying bomb: thrown up, then swinging down about where it topped out.
enum { BOMB_THROWN = 0, BOMB_SWAYING = 1 };
// The step's sign makes the first swing follow the throw: an upward launch below 768 leans left
// and sways left first, one above it leans and sways right.
constexpr int16_t SWAY_STEP = 4, SWAY_BACKWARD_BELOW = 768;
// A bomb thrown straight up at 5.0 loses this much each frame and tops out after about 67 frames.
constexpr double BOMB_GRAVITY = 0.07500000298023224;  // single precision
constexpr double SWAY_FALL_EASE = 0.1, SWAY_FALL_SPEED = 1.2;
constexpr double SWAY_GROWTH = 1.0, SWAY_AMPLITUDE = 80.0;
constexpr int BOMB_FRAME_EVERY = 3;
constexpr int32_t BOMB_THROWN_LAST_FRAME = 4, BOMB_SWAY_FIRST_FRAME = 8, BOMB_SWAY_LAST_FRAME = 11;

// The rocket.
constexpr int ROCKET_FRAME_EVERY = 2;
constexpr int32_t ROCKET_SPIN_FIRST = 4, ROCKET_LAST_FRAME = 7;

// The homing missile.
constexpr int16_t CURVE_STEP_ANGLE = 48;
constexpr int32_t HOMING_START_TURN = 8;
// A curve outward turns faster than one that comes back, and the returning one counts its target
// as reached from farther off.
constexpr int CURVE_TURN_OUT = 12, CURVE_TURN_BACK = 8;
constexpr int CURVE_FLIP_WITHIN = 8, CURVE_RETURN_WITHIN = 16;
constexpr double CURVE_BRAKE = 0.07, CURVE_END_SPEED = 0.8;
constexpr double HOMING_BOOST = 0.03, HOMING_TOP_SPEED = 5.6;
// Each point of lag lowers the speed at which steering starts to fade: 3.2, 2.4, 1.6 and 0.8 for
// lags 0 to 3. A curve ends at 0.8, so a missile with lag 3 begins to lose its turn on its first
// homing frame.
constexpr double HOMING_DECAY_SPEED = 3.2, HOMING_DECAY_PER_LAG = 0.8;
constexpr int LAG_SPREAD = 4, LAG_KEPT_UNLESS = 3;
constexpr int HOMING_SPEED_UP_EVERY = 4;
constexpr double HOMING_SPEED_UP = 0.02;

// The aimed missile: brakes, turns onto the player, accelerates.
enum { AIMED_BRAKING = 0, AIMED_TURNING = 1, AIMED_ACCELERATING = 2 };
constexpr double AIMED_BRAKE = 0.3, AIMED_TURN_SPEED = 0.5;
constexpr int AIMED_TURN = 8, AIMED_TURN_WITHIN = 2;
constexpr double AIMED_TOP_SPEED = 6.4, AIMED_ACCELERATION = 0.2;
constexpr int AIMED_FRAME_EVERY = 3, AIMED_TRAIL_EVERY = 3;
constexpr int32_t AIMED_SPIN_FIRST = 4, AIMED_LAST_FRAME = 7;

// Squad flyers and drones.
enum { SQUAD_LAUNCH = 0, SQUAD_FLY = 1, SQUAD_BRAKE = 2, SQUAD_HOVER = 3, SQUAD_LEAVE = 4 };
constexpr int SQUAD_SIZE = 6;
// Spreads neighbouring squad numbers over the waypoint tables: units 0, 1 and 2 start from entries
// 0, 3 and 1.
constexpr int32_t SQUAD_ORDER[SQUAD_SIZE] = {0, 3, 1, 4, 2, 5};
constexpr int BODY_TURN = 8;
// The waypoint counts as reached within 8 px on both axes. That box is 16 px across, wider than
// the 4.8 or 6.4 px of a top-speed step, so a unit heading for its middle does not jump over it.
constexpr double FLY_ACCELERATION = 1.5, FLY_BRAKE = 1.5, WAYPOINT_REACHED = 8.0;
constexpr double LEAVE_ACCELERATION = 0.4;
constexpr int THRUST_EVERY = 2;
constexpr int SQUAD_FRAME_EVERY = 3;
constexpr int32_t SQUAD_SPIN_FIRST = 4, SQUAD_LAST_FRAME = 7;
constexpr int STRAIGHT_BULLET = 0;
constexpr double MUZZLE_AHEAD = 16.0;
constexpr int MAX_SHOTS = 4;

enum FirstWaypoint { SQUAD_PICKERS, DRONE_PICKERS, HOLD_WHERE_STOPPED };
enum DeathCondition { MIDBOSS_DONE, BOSS_STARTED };

// What sets one squad or drone type apart from another; the step functions read it and never
// change it.
struct SquadKind {
    const LaunchedUnitStart* start;
    double launch_brake;
    FirstWaypoint first_waypoint;
    double top_speed;
    // Values of the hover counter at which a shot is fired; only the first shot_count entries are
    // read.
    int32_t fire_counts[MAX_SHOTS];
    int shot_count;
    double bullet_speed;  // before the difficulty scaling
    // The hover ends on the first count above this, so 120 gives 121 hover frames.
    int32_t hover_length;
    // Squads and roaming drones compare their age with this only as they come to a stop, so an
    // older unit still finishes its flight to the waypoint. The strike drone compares it on each
    // frame of its hold.
    int32_t leave_age;
    DeathCondition death;
};

const SquadKind SQUAD = {&SQUAD_FLYER, 0.4, SQUAD_PICKERS, 4.8, {80}, 1, 4.0, 120, 560, MIDBOSS_DONE};
const SquadKind FAST_SQUAD = {&SQUAD_FLYER, 0.4, SQUAD_PICKERS, 6.4, {75}, 1, 4.0, 100, 640, MIDBOSS_DONE};
const SquadKind ROAMING_DRONE = {&DRONE, 0.6, DRONE_PICKERS, 4.8, {80, 84, 88, 92}, 4, 6.4, 120, 480, BOSS_STARTED};
// The fire counts and hover length are empty because the strike drone never enters the hover
// pattern; its shots go by age.
const SquadKind STRIKE_DRONE = {&DRONE, 0.6, HOLD_WHERE_STOPPED, 4.8, {}, 0, 6.4, 0, 180, BOSS_STARTED};
// The strike drone fires by its age, two bursts of four.
constexpr int32_t STRIKE_SHOT_AGES[] = {70, 74, 78, 82, 150, 154, 158, 162};

// The waypoint pickers: offsets toward the unit's side of the player (negative
// away from it) and heights above the player, by squad number; the squads of
// stage 5's air battle keep their own formation (part of the family, kept here).
constexpr int16_t FLEET_STAGE = 5;
constexpr double SQUAD_X_FLEET[SQUAD_SIZE] = {100, 300, 200, 400, 100, 200};
constexpr double SQUAD_X[SQUAD_SIZE] = {-100, 100, 0, 200, -100, 0};
constexpr double DRONE_X[SQUAD_SIZE] = {200, 400, 300, 500, 200, 300};
constexpr double SQUAD_Y_FLEET[SQUAD_SIZE] = {-200, -200, -150, -250, -100, -200};
constexpr double SQUAD_Y[SQUAD_SIZE] = {-250, -250, -200, -230, -150, -250};
constexpr double DRONE_Y[SQUAD_SIZE] = {-100, -100, -75, -125, -500, -100};
// The random shift added to a waypoint is -60 to 60 px across and -30 to 30 px in height.
constexpr int X_SPREAD = 121, X_SPREAD_FROM = -60, Y_SPREAD = 61, Y_SPREAD_FROM = -30;

Actor& unit(int slot) { return launched_unit_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }
bool every(const Actor& a, int n) { return a.age % n == 0; }

// A squad number kept within 0-5, whatever the slot held before.
int squad_index(int32_t number) {
    // The remainder keeps the sign of the number in C++, so -1 gives -1 here and becomes 5 below;
    // without that step it would index before the table.
    const int n = number % SQUAD_SIZE;
    return n < 0 ? n + SQUAD_SIZE : n;
}

// With the player at 300 and an offset of 200, a unit at 500 gets 500 and a unit at 100 gets 100,
// each on its own side before the random shift.
double toward(double actor_x, double player_x, double offset) { return player_x <= actor_x ? offset : -offset; }

double pick_x(const double* offsets, double actor_x, double player_x, int32_t number) {
    const int spread = rt::rand() % X_SPREAD + X_SPREAD_FROM;
    return player_x + toward(actor_x, player_x, offsets[squad_index(number)]) + spread;
}

double pick_y(const double* heights, double player_y, int32_t number) {
    const int spread = rt::rand() % Y_SPREAD + Y_SPREAD_FROM;
    return player_y + heights[squad_index(number)] + spread;
}

// The frame step all second-set launched units share around their flight.
template <typename Step>
void run_launched_unit(int slot, const LaunchedUnitStart& start, Step step) {
    // The updates that need more than the common start do their own first frame beforehand; the
    // record is active by then, so the start here is skipped. Dying units are left to the caller.
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_launched_unit(slot, start, a.angle);
    if (a.state == STATE_ACTIVE) {
        const double old_x = a.x, old_y = a.y;
        step(a);
        end_launched_unit_step(slot, old_x, old_y, true);
    }
}

// ---- Swaying bomb.

void start_swaying_bomb(Actor& a, int16_t launch_angle) {
    a.substate = 0;
    a.subtimer = launch_angle < SWAY_BACKWARD_BELOW ? -SWAY_STEP : SWAY_STEP;
    a.target_x = 0.0;  // the amplitude grows from nothing, whatever the slot held
    a.angle = 0;
}

void swaying_bomb_step(Actor& a) {
    if (a.pattern == BOMB_THROWN) {
        a.x += a.vx;
        a.y += a.vy;
        a.vy += BOMB_GRAVITY;
        if (a.vy >= 0.0) {  // the top of the throw
            a.pattern = BOMB_SWAYING;
            a.vx = 0.0;
            a.vy = 0.0;
            // For this bomb target_y holds the x position about which it sways, and target_x the
            // current amplitude.
            a.target_y = a.x;
        }
        if (every(a, BOMB_FRAME_EVERY) && a.frame < BOMB_THROWN_LAST_FRAME) ++a.frame;
    } else {
        a.vy = approach_value(a.vy, SWAY_FALL_EASE, SWAY_FALL_SPEED);
        a.target_x = approach_value(a.target_x, SWAY_GROWTH, SWAY_AMPLITUDE);
        // The sway angle starts at 0, where the sine is 0, so the bomb begins exactly at the
        // centre and does not jump sideways.
        a.x = a.target_x * sin_table[wrap_angle(a.substate)] + a.target_y;
        a.substate = wrap_angle(a.substate + a.subtimer);
        a.y += a.vy;
        if (every(a, BOMB_FRAME_EVERY)) cycle_frame(a, BOMB_SWAY_FIRST_FRAME, BOMB_SWAY_LAST_FRAME);
    }
}

// ---- Rocket.

void rocket_step(Actor& a) {
    a.heading = a.angle;
    fly_along(a, a.heading);
    if (every(a, ROCKET_FRAME_EVERY)) cycle_frame(a, ROCKET_SPIN_FIRST, ROCKET_LAST_FRAME);
}

// ---- Homing missile.

void start_homing_missile(Actor& a, int16_t launch_angle) {
    a.heading = launch_angle;
    a.angle = launch_angle;
    // Here target_x keeps the launch angle, which a negative curve needs as the direction to
    // return to.
    a.target_x = launch_angle;
    if (a.subtimer != 0) a.pattern = static_cast<int16_t>(wrap_angle(a.heading + a.subtimer * CURVE_STEP_ANGLE));
    a.substate = HOMING_START_TURN;
    const int lag = rt::rand() % LAG_SPREAD;
    a.player_side_frames = lag;
    const int keep = rt::rand() % LAG_KEPT_UNLESS;
    // One draw in three drops the lag, so about half of the missiles have none and lags 1 to 3
    // share the rest. Both draws are made every time, which keeps the number of random draws per
    // missile constant.
    if (keep == 0) a.player_side_frames = 0;
}

// A positive curve swings about by half a turn at each target; a negative one
// curves out and back to the launch direction.
void homing_curve(Actor& a) {
    const bool out = a.subtimer > 0;
    a.heading = static_cast<int16_t>(turn_toward_angle(a.pattern, a.heading, out ? CURVE_TURN_OUT : CURVE_TURN_BACK));
    const int off = a.pattern - a.heading;
    const int within = out ? CURVE_FLIP_WITHIN : CURVE_RETURN_WITHIN;
    if (off >= -within && off <= within) {
        // An outward curve gets a new target half a turn away each time, while a returning one
        // settles on the launch angle and holds it.
        a.pattern =
            out ? static_cast<int16_t>(wrap_angle(a.pattern + ANGLE_HALF_TURN)) : static_cast<int16_t>(a.target_x);
    }
    a.speed = approach_value(a.speed, CURVE_BRAKE, CURVE_END_SPEED);
    fly_along(a, a.heading);
    a.angle = a.heading;
    if (a.speed <= CURVE_END_SPEED) a.subtimer = 0;
}

void homing_missile_step(int slot) {
    Actor& a = unit(slot);
    if (a.subtimer != 0) {
        homing_curve(a);
    } else {
        a.speed = approach_value(a.speed, HOMING_BOOST, HOMING_TOP_SPEED);
        if (a.speed >= HOMING_DECAY_SPEED - HOMING_DECAY_PER_LAG * a.player_side_frames) {
            if (every(a, HOMING_SPEED_UP_EVERY)) a.speed += HOMING_SPEED_UP;
            // The turn value starts at 8 and loses one each frame above the threshold, so the
            // missile ends up flying nearly straight.
            if (a.substate > 0) --a.substate;
        }
        steer_toward_player(launched_unit_pool, slot16(slot), static_cast<int16_t>(a.substate));
    }
    spin_and_trail_homing_missile(a);
}

// ---- Aimed missile.

void aimed_missile_step(Actor& a) {
    switch (a.pattern) {
    case AIMED_BRAKING:
        a.speed -= AIMED_BRAKE;
        if (a.speed <= AIMED_TURN_SPEED) {
            a.pattern = AIMED_TURNING;
            // The aim is taken once, when braking ends after about 20 frames; the player's later
            // movement does not change it.
            a.substate = angle_to_point(a.x, a.y, player.x, player.y);
        }
        break;
    case AIMED_TURNING: {
        a.angle = static_cast<int16_t>(turn_toward_angle(a.substate, a.angle, AIMED_TURN));
        const int off = angle_difference(a.substate, a.angle);
        if (off >= -AIMED_TURN_WITHIN && off <= AIMED_TURN_WITHIN) a.pattern = AIMED_ACCELERATING;
        break;
    }
    default:
        if (a.speed < AIMED_TOP_SPEED) a.speed += AIMED_ACCELERATION;
        break;
    }
    if (every(a, AIMED_FRAME_EVERY)) cycle_frame(a, AIMED_SPIN_FIRST, AIMED_LAST_FRAME);
    fly_along(a, a.angle);
    // The pattern is tested after the switch, so the frame that ends the braking leaves no smoke.
    // The smoke is placed from the position after the move.
    if (a.pattern == AIMED_BRAKING && every(a, AIMED_TRAIL_EVERY)) {
        spawn_smoke_trail(a, SHORT_SMOKE_BEHIND, EFFECT_UPPER_LAYER);
    }
}

// ---- Squad flyers and drones.

void start_squad_unit(Actor& a, int16_t launch_angle) {
    // From here on substate is the waypoint number. It goes up with every waypoint chosen and is
    // folded into 0-5 at each lookup, so a unit walks round the table.
    a.substate = SQUAD_ORDER[squad_index(a.substate)];
    a.pattern = SQUAD_LAUNCH;
    a.target_x = 0.0;
    a.target_y = 0.0;
    a.heading = launch_angle;
    a.angle = launch_angle;
}

void head_for_waypoint(Actor& a, double x, double y) {
    a.target_x = x;
    a.target_y = y;
    // The course is set once for the whole leg, so the unit flies to where the waypoint was put
    // even if the player moves away.
    a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, a.target_x, a.target_y));
    ++a.substate;
}

void pick_squad_waypoint(Actor& a) {
    // Both coordinates use the same number, and x is drawn before y; swapping the two would change
    // which random value goes to which.
    const double x = pick_squad_waypoint_x(a.x, player.x, player.y, a.substate);
    const double y = pick_squad_waypoint_y(a.x, player.x, player.y, a.substate);
    head_for_waypoint(a, x, y);
}

void pick_drone_waypoint(Actor& a) {
    const double x = pick_drone_waypoint_x(a.x, player.x, player.y, a.substate);
    const double y = pick_drone_waypoint_y(a.x, player.x, player.y, a.substate);
    head_for_waypoint(a, x, y);
}

void fire_ahead(const Actor& a, double bullet_speed) {
    const double x = offset_x_by_angle(a.x, MUZZLE_AHEAD, 0.0, a.angle);
    const double y = offset_y_by_angle(a.y, MUZZLE_AHEAD, 0.0, a.angle);
    // The shot follows the body's angle, which turns toward the player by a limited step each
    // frame, so it can lag behind a fast-moving player.
    spawn_enemy_bullet(STRAIGHT_BULLET, a.angle, scale_speed_by_difficulty(bullet_speed), x, y, 0);
}

void speed_up_to(Actor& a, double step, double top) {
    a.speed += step;
    if (a.speed > top) a.speed = top;
}

void thrust(const Actor& a) {
    if (every(a, THRUST_EVERY)) spawn_thrust_trail(a, 0.0);
}

void squad_launch(Actor& a, const SquadKind& kind) {
    // From 6.4 the squads stop in about 16 frames and the drones, braking at 0.6, in about 11.
    a.speed -= kind.launch_brake;
    if (a.speed > 0.0) return;
    a.speed = 0.0;
    a.pattern = SQUAD_FLY;
    if (kind.first_waypoint == SQUAD_PICKERS) {
        pick_squad_waypoint(a);
    } else {
        pick_drone_waypoint(a);  // the strike drone draws it too, but holds where it stopped
    }
}

void squad_hover(Actor& a, const SquadKind& kind) {
    // The flight clears this counter on each of its frames, so a hover always counts from 1.
    ++a.subtimer;
    for (int i = 0; i < kind.shot_count; ++i) {
        if (a.subtimer == kind.fire_counts[i]) fire_ahead(a, kind.bullet_speed);
    }
    if (a.subtimer > kind.hover_length) {
        a.pattern = SQUAD_FLY;
        // Every waypoint after the first comes from the squad pickers, for roaming drones too.
        pick_squad_waypoint(a);
    }
}

void squad_unit_pattern(Actor& a, const SquadKind& kind) {
    switch (a.pattern) {
    case SQUAD_LAUNCH: squad_launch(a, kind); break;
    case SQUAD_FLY:
        speed_up_to(a, FLY_ACCELERATION, kind.top_speed);
        thrust(a);
        a.subtimer = 0;
        if (std::fabs(a.x - a.target_x) <= WAYPOINT_REACHED && std::fabs(a.y - a.target_y) <= WAYPOINT_REACHED) {
            a.pattern = SQUAD_BRAKE;
        }
        break;
    case SQUAD_BRAKE:
        // At 1.5 a frame a unit flying at 4.8 stops in four frames, so it comes to rest a little
        // past the point where the waypoint was reached.
        a.speed -= FLY_BRAKE;
        if (a.speed <= 0.0) {
            a.speed = 0.0;
            if (a.age > kind.leave_age) {
                a.pattern = SQUAD_LEAVE;
                // The body has been turning toward the player, so leaving along its angle sends
                // the unit roughly at the player.
                a.heading = a.angle;
            } else {
                a.pattern = SQUAD_HOVER;
            }
        }
        break;
    case SQUAD_HOVER: squad_hover(a, kind); break;
    default:
        speed_up_to(a, LEAVE_ACCELERATION, kind.top_speed);
        thrust(a);
        break;
    }
}

// The strike drone stops, turns on the player, fires two bursts by its age and leaves.
void strike_drone_pattern(Actor& a, const SquadKind& kind) {
    if (a.pattern == SQUAD_LAUNCH) {
        squad_launch(a, kind);
    } else if (a.pattern == SQUAD_FLY) {
        // The launch left the speed at 0 and nothing here raises it, so in this pattern the drone
        // hangs in place and only turns, until its age passes 180.
        if (a.age > kind.leave_age) {
            a.pattern = SQUAD_LEAVE;
            a.heading = a.angle;
        }
    } else {
        speed_up_to(a, LEAVE_ACCELERATION, kind.top_speed);
        thrust(a);
    }
    // The ages are checked in every pattern, but all of them lie below the leave age, so both
    // bursts are fired before the drone goes.
    for (int32_t age : STRIKE_SHOT_AGES) {
        if (a.age == age) fire_ahead(a, kind.bullet_speed);
    }
}

bool death_condition_holds(DeathCondition death) { return death == MIDBOSS_DONE ? midboss_done == 1 : boss_state > 0; }

void squad_unit_step(Actor& a, const SquadKind& kind, bool strike) {
    // The move comes first and uses the speed and heading from the previous frame; what the
    // pattern decides below shows on the next one.
    fly_along(a, a.heading);
    // A leaving unit keeps its angle, since its heading was copied from it.
    if (a.pattern < SQUAD_LEAVE) {
        const int to_player = angle_to_point(a.x, a.y, player.x, player.y);
        a.angle = static_cast<int16_t>(turn_toward_angle(to_player, a.angle, BODY_TURN));
    }
    if (strike) {
        strike_drone_pattern(a, kind);
    } else {
        squad_unit_pattern(a, kind);
    }
    if (every(a, SQUAD_FRAME_EVERY)) cycle_frame(a, SQUAD_SPIN_FIRST, SQUAD_LAST_FRAME);
}

void update_squad_unit(int slot, const SquadKind& kind, bool strike) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        const int16_t launch_angle = a.angle;
        start_launched_unit(slot, *kind.start, launch_angle);
        start_squad_unit(a, launch_angle);
    }
    if (a.state == STATE_ACTIVE) {
        const double old_x = a.x, old_y = a.y;
        squad_unit_step(a, kind, strike);
        end_launched_unit_step(slot, old_x, old_y, true);
        // The state is tested again because the end step may have freed the unit below the map;
        // marking that one dying would make it burst after all.
        if (a.state == STATE_ACTIVE && death_condition_holds(kind.death)) a.state = STATE_DYING;
    }
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

}  // namespace

double pick_squad_waypoint_x(double actor_x, double player_x, double, int32_t number) {
    // Stage 5 uses its own table with the same six entries per axis; the drone pickers have one
    // table for all stages.
    return pick_x(stage_number == FLEET_STAGE ? SQUAD_X_FLEET : SQUAD_X, actor_x, player_x, number);
}

double pick_squad_waypoint_y(double, double, double player_y, int32_t number) {
    return pick_y(stage_number == FLEET_STAGE ? SQUAD_Y_FLEET : SQUAD_Y, player_y, number);
}

double pick_drone_waypoint_x(double actor_x, double player_x, double, int32_t number) {
    return pick_x(DRONE_X, actor_x, player_x, number);
}

double pick_drone_waypoint_y(double, double, double player_y, int32_t number) {
    return pick_y(DRONE_Y, player_y, number);
}

void half2_swaying_bomb_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        const int16_t launch_angle = a.angle;
        // This has to run before the shared step, which would otherwise start the record itself
        // and leave the sway fields unset.
        start_launched_unit(slot, SWAYING_BOMB, launch_angle);
        start_swaying_bomb(a, launch_angle);
    }
    run_launched_unit(slot, SWAYING_BOMB, swaying_bomb_step);
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half2_rocket_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        LaunchedUnitStart start = ROCKET;
        // The table is constant, so the scaled speed goes into a copy. The ROCKET passed to the
        // shared step below is not applied again, as the record is already active.
        start.launch_speed = scale_speed_by_difficulty(ROCKET_SPEED);
        start_launched_unit(slot, start, a.angle);
        a.heading = a.angle;
    }
    run_launched_unit(slot, ROCKET, rocket_step);
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half2_homing_missile_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        const int16_t launch_angle = a.angle;
        start_launched_unit(slot, HOMING_MISSILE, launch_angle);
        start_homing_missile(a, launch_angle);
    }
    // The homing step needs the slot number as well as the record, because steering takes the pool
    // and a slot, so the slot is captured here.
    run_launched_unit(slot, HOMING_MISSILE, [slot](Actor&) { homing_missile_step(slot); });
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half2_aimed_missile_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_launched_unit(slot, AIMED_MISSILE, a.angle);
    run_launched_unit(slot, AIMED_MISSILE, aimed_missile_step);
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half2_squad_flyer_update(int slot) { update_squad_unit(slot, SQUAD, false); }
void half2_fast_squad_flyer_update(int slot) { update_squad_unit(slot, FAST_SQUAD, false); }
void half2_roaming_drone_update(int slot) { update_squad_unit(slot, ROAMING_DRONE, false); }
void half2_strike_drone_update(int slot) { update_squad_unit(slot, STRIKE_DRONE, true); }
