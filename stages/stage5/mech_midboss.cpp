// The stage-5 mid-boss: the blade mech with a turret on its other arm. It
// waits parked beyond the map's right end while the flight's timeline counts
// down, comes in just outside a view edge when it reaches 0 and fights from
// then on.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "stages/shared/biped_mech.h"
#include "stages/stage5/handlers.h"
#include "world/enemy_bullets.h"

using namespace biped_mech;

namespace {

// Part types and the layout.
constexpr int16_t PART_RIGHT_BLADE = 31, PART_LEFT_TURRET = 32, PART_LEFT_BLADE = 33, PART_RIGHT_TURRET = 34,
                  PART_BOOSTER = 35, PART_TOP_PLATE = 36, PART_LEG = 37, PART_LAUNCHER = 38, PART_TARGET_MARKER = 13;
// Parent numbers are row indexes within this same table: the second leg row hangs from row 3 and
// the third from row 4, while the front table's legs use 0 and 1. Adding or moving a row above
// them shifts those numbers, and the turret index in TWINS with them.
constexpr LayoutPart BACK_LAYOUT[] = {
    {PART_RIGHT_BLADE, 8, -39, 512, 0, NO_PARENT, 0},
    {PART_LEFT_TURRET, 8, -39, 512, 0, NO_PARENT, 0},
    {PART_TOP_PLATE, 0, -42, 512, 0, NO_PARENT, 0},
    {PART_LEG, 4, 0, 256, 0, NO_PARENT, 0},
    {PART_LEG, 20, 0, 256, 0, 3, 1},
    {PART_LEG, 44, 0, 256, 0, 4, 2},
};
constexpr LayoutPart FRONT_LAYOUT[] = {
    {PART_LEG, 4, 0, 256, 1, NO_PARENT, 0},
    {PART_LEG, 20, 0, 256, 1, 0, 1},
    {PART_LEG, 44, 0, 256, 1, 1, 2},
    {PART_LAUNCHER, 8, -43, 512, 1, NO_PARENT, 0},
    {PART_LEFT_BLADE, 8, -39, 512, 1, NO_PARENT, 0},
    {PART_RIGHT_TURRET, 8, -39, 512, 1, NO_PARENT, 0},
    {PART_BOOSTER, 38, -34, 512, 1, NO_PARENT, 0},
    {PART_TARGET_MARKER, 0, 0, 0, 0, NO_PARENT, 0},
};

// The two part counts are written by hand and have to match the row counts of the layout tables, 6
// at the back and 8 at the front.
constexpr Member STAGE5_MECH = {
    /*trigger*/ NO_TRIGGER,
    /*circle_count*/ 4,
    /*active_x*/ 4000,
    /*active_y*/ 40,
    /*draw_x*/ 160,
    /*draw_y*/ 200,
    /*fight_active_x*/ 4000,
    /*fight_active_y*/ 4000,
    /*foot_height*/ 90.0,
    /*contact_push*/ 2.4,
    /*parked_beyond_map*/ 1,
    /*back_parts*/ BACK_LAYOUT,
    /*back_count*/ 6,
    /*front_parts*/ FRONT_LAYOUT,
    /*front_count*/ 8,
    /*second_debris*/ 0,
    /*kills_launched_units*/ 1,
    /*midboss_done_value*/ 1,
    /*banner*/ NO_BANNER,
    /*smoke_every*/ 2,
    /*smoke_dy*/ -20.0,
};

// The turret burst.
constexpr int16_t TURRET = 5, BACK_TURRET = 1;
constexpr int16_t BURST_PERIOD = 120, BURST_AT = 60, BURST_SHOTS = 4;
// Row 1 of the back layout is the left turret and row 5 of the front layout the right one, so this
// pair names the two copies of the same arm.
constexpr Twin TWINS[] = {{BACK_TURRET, TURRET}};

constexpr ArmAim TURRET_AIM = {0.0, 448, 704, 384, 832, 64, 128, 8, 0, 1};
constexpr int SHOT_EVERY = 8;
constexpr double TURRET_RECOIL = 3.0, TURRET_MUZZLE = 72.0, TURRET_SIDE = 10.0, TURRET_SHOT_SPEED = 6.4;
constexpr int BULLET_STRAIGHT = 0;

// Only loads a burst by setting the front turret's shot counter; update_turret spends it over the
// following frames. A dash or a pattern above 0 holds the burst back, and the blade value passes
// through unchanged.
int16_t fire_turret(Actor& a, int16_t blade) {
    if (a.dash_state == 0 && a.pattern <= 0 && enemy_steps::on_beat(a, BURST_PERIOD, BURST_AT)) {
        a.front_parts[TURRET].fire_timer = BURST_SHOTS;
    }
    return blade;
}

const BladeRules STAGE5_RULES = {
    /*clock_jump_pattern*/ 3,
    /*clock_dash_pattern*/ 2,
    /*clock_jump_needs_player_above*/ 0,
    /*cannon_busy*/ nullptr,
    /*fire_arm*/ fire_turret,
    /*twins*/ TWINS,
    /*twin_count*/ 1,
};

void update_turret(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_mech_arm(p);
    const int32_t own_facing = right_copy ? ACTOR_FACING_RIGHT : ACTOR_FACING_LEFT;
    // Past the active state the turret still rides on the body but no longer swings, aims or
    // fires. Only the copy that matches the actor's facing gets a picture, 0 for the left and 1
    // for the right.
    if (p.state > STATE_ACTIVE) {
        attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
        p.frame = a.facing == own_facing ? (right_copy ? 1 : 0) : -1;
        return;
    }
    if (p.state != STATE_ACTIVE ||
        !attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) {
        return;
    }
    swing_mech_arm(a, p);
    aim_mech_arm(a, p, right_copy, TURRET_AIM);
    // With a counter of 4, shots fall on part ages divisible by 8, for example 40, 48, 56 and 64,
    // and then the counter is empty.
    if (p.fire_timer <= 0 || p.age % SHOT_EVERY != 0) return;
    --p.fire_timer;
    p.recoil = TURRET_RECOIL;
    // Tested after the counter and recoil are updated, so a copy with no picture uses up its burst
    // in step without adding bullets.
    if (p.frame < 0) return;
    // The sideways muzzle offset changes sign with the copy, 10 for the right and -10 for the
    // left, because the two are mirror images.
    const double across = right_copy ? TURRET_SIDE : -TURRET_SIDE;
    spawn_enemy_bullet(BULLET_STRAIGHT, p.angle, scale_speed_by_difficulty(TURRET_SHOT_SPEED),
                       offset_x_by_angle(p.x, TURRET_MUZZLE, across, p.angle),
                       offset_y_by_angle(p.y, TURRET_MUZZLE, across, p.angle), 0);
}

}  // namespace

void stage5_midboss_update(int slot) { update_blade_mech(slot, STAGE5_MECH, STAGE5_RULES); }

void stage5_midboss_left_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_turret(pool, slot, parts, index, false);
}

void stage5_midboss_right_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_turret(pool, slot, parts, index, true);
}
