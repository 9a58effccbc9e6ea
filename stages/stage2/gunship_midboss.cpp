// The stage-2 mid-boss, a flying gunship: an airframe with an upper hull, a
// hull, three glowing engine pods, a belly turret and a missile bay on its
// back. It waits above the map until trigger 0 has been passed and the
// carrier has counted to 120, then hovers over the player on a 1600-frame
// cycle of homing-missile pairs, turret bursts and drop-missile volleys. Shot
// down, it falls trailing blasts and its explosion opens the barrier.
//
// The same parts dress the carrier airframe, which flies off before the fight.
#include <cmath>
#include <cstdlib>

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/stage2/handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

using namespace enemy_steps;

namespace {

// The body's set-up.
constexpr int16_t GUNSHIP_TYPE = 10;
constexpr int32_t HIT_POINTS = 2200;
constexpr double START_Y = -125.0;  // above the top of the map
constexpr double START_TARGET_DY = -220.0;
constexpr int16_t HIGH_STATION = 3, LOW_STATION = 2;
constexpr HitCircle BODY_CIRCLES[] = {{20, -122, -87}, {20, -87, -87}, {20, 87, -87}, {20, 122, -87}, {55, 0, -33}};
constexpr double CONTACT_PUSH = 4.0;
constexpr int32_t ACTIVE_X = 320, ACTIVE_Y = 480, FIGHT_ACTIVE_X = 640, DRAW_X = 240, DRAW_Y = 160;
constexpr int16_t FLYING = -1;

// Parts, all on the back list but the TARGET marker.
constexpr int16_t PART_POD = 23, PART_UPPER_HULL = 24, PART_HULL = 25, PART_TURRET = 26, PART_MISSILE_BAY = 40,
                  PART_TARGET = 13;
// The order of these rows fixes the part indexes. TURRET (5) and MISSILE_BAY (6) below count from
// 0 into this list, and the body writes fire_timer through them. The pods at 2, 3 and 4 also take
// their first picture from their index. Moving or inserting a row means changing those constants
// too.
constexpr PartSpec BACK_SPECS[] = {
    {PART_UPPER_HULL, 0, 0, 0, -1, 0, 0},    {PART_HULL, 0, 0, 0, -1, 0, 0}, {PART_POD, -143, 27, 0, -1, 0, 0},
    {PART_POD, 143, 27, 0, -1, 0, 0},        {PART_POD, 0, 56, 0, -1, 0, 0}, {PART_TURRET, 0, 22, 0, -1, 0, 0},
    {PART_MISSILE_BAY, 0, -83, 0, -1, 0, 0},
};
constexpr PartSpec FRONT_SPECS[] = {{PART_TARGET, 0, 0, 0, -1, 0, 0}};
constexpr int16_t TURRET = 5, MISSILE_BAY = 6;

// Waiting.
constexpr int32_t START_COUNT = 120;
// Lies in the gap between the attack phases: 1201 is past PHASE_A_END (1200) and short of
// PHASE_B_FROM (1250). When the wait ends neither phase is running, so the first attacks come from
// phase B.
constexpr int32_t WAITING_AGE = 1201;

// Flight.
constexpr int16_t PATTERN_EVERY = 160, PATTERNS = 5;
constexpr int FAR_STATION_RISE = 240, SIDE_STATION_RISE = 200;
constexpr double SIDE_STATION_DX = 200.0, NEAR_STATION_DX = 100.0;
constexpr int HEADING_TURN = 4;
constexpr double SLOW_STEP = 0.1, SLOW_SPEED = 0.1;
constexpr int WIDE_TURN = 64;
constexpr double NEAR_TARGET_DX = 100.0, CRUISE_STEP_NEAR = 0.1, CRUISE_NEAR = 0.4;
constexpr double CRUISE_STEP = 0.2, CRUISE_SPEED = 4.0;
constexpr double BANK_PER_SPEED = 10.0;
constexpr int BANK_TURN = 1;

// The attack cycle.
constexpr int CYCLE = 1600, PHASE_A_END = 1200, PHASE_B_FROM = 1250, PHASE_B_TO = 1550;
constexpr int16_t VOLLEY_PERIOD = 480, LOW_UNTIL = 200;
struct MissilePair {
    int16_t first_at, second_at;
    double side;
};
// With unscaled times the pairs leave at 160, 165, 170, 180, 185 and 190, stepping inward from 135
// to 115 twice, so a full volley is twelve missiles. The first row also starts the slow hover and
// the last row ends it, so their places matter to attack_phase_a.
constexpr MissilePair MISSILE_PAIRS[] = {{160, 180, 135.0}, {165, 185, 125.0}, {170, 190, 115.0}};
constexpr double MISSILE_ACROSS = -85.0;
constexpr int16_t VOLLEY_ENDS_AT = 190;
constexpr int16_t HOMING_MISSILE = 2;
constexpr int SWERVE_SIZES = 4;
constexpr int16_t TURRET_AT[] = {280, 380};
constexpr int16_t BAY_AT = 330;
constexpr int16_t TURRET_PERIOD_B = 100, TURRET_AT_B = 50, BAY_PERIOD_B = 200, BAY_AT_B = 160;
// The two values count different things. The turret takes one off per shot, so 8 is eight shots;
// the bay takes one off per frame, so 72 is 72 frames.
constexpr int16_t TURRET_BURST = 8, BAY_OPENING = 72;

// Death and the fall.
constexpr int32_t STATE_FALLING = 4;
constexpr double WRECK_BLAST_ALONG = 90.0;
constexpr int16_t EFFECT_BLAST = 0, EFFECT_PUFF = 1;
constexpr double FALL_GRAVITY = static_cast<double>(0.075f);
constexpr int PUFF_EVERY = 8, PUFF_SPREAD_X = 221, PUFF_HALF_X = 110, PUFF_SPREAD_Y = 80;
constexpr double EXPLODES_BELOW_Y = 440.0;
constexpr double LAST_BLASTS_ALONG[] = {-120.0, 120.0};
constexpr int16_t FALL_SHAKE = 16;

// Periods and the moments inside them both have to pass through here. If only the period were
// scaled down, a later moment could lie beyond it and the equality test would not come true.
int16_t s(int16_t n) { return scale_interval_by_difficulty(n); }

void start_gunship(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = 0.0;
    a.airborne_frames = FLYING;
    // Taken from the spawn position, before y is moved to START_Y further down.
    a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x, player.y));
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), BODY_CIRCLES,
                    int(sizeof BODY_CIRCLES / sizeof BODY_CIRCLES[0]));
    a.pattern = 0;
    a.substate = HIGH_STATION;
    a.subtimer = 0;
    a.target_x = player.x;
    a.target_y = player.y + START_TARGET_DY;
    set_boxes(a, ACTIVE_X, ACTIVE_Y, DRAW_X, DRAW_Y);
    a.contact_knockback = 0.0;
    a.contact_push = CONTACT_PUSH;
    a.push_no_up = 1;
    a.foot_height = 0.0;
    a.y = START_Y;
    // The counts go to zero before add_parts gets them, so that the parts land at the indexes
    // TURRET and MISSILE_BAY rely on.
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, BACK_SPECS, int(sizeof BACK_SPECS / sizeof BACK_SPECS[0]));
    add_parts(a.front_parts, a.front_part_count, FRONT_SPECS, int(sizeof FRONT_SPECS / sizeof FRONT_SPECS[0]));
}

// Tested on each active frame, not just at the start. If the trigger stopped being 1 or the count
// fell below 120 during the fight, the gunship would stop moving and attacking and its age would
// go back to 1201.
bool waiting() { return boss_triggers[0] != 1 || stage_event_value < START_COUNT; }

// Picks the point to hover at, relative to where the player is now, so the target follows the
// player between pattern changes. The substate sets the height and the pattern sets the side.
void choose_station(Actor& a) {
    const int k = a.substate;
    // Integer division before the conversion to double. HIGH_STATION (3) gives 240 here and 200
    // for the side rise; LOW_STATION (2) gives 160 and 133, the latter from 400 / 3.
    const double far_rise = k * FAR_STATION_RISE / 3;
    const double side_rise = k * SIDE_STATION_RISE / 3;
    switch (a.pattern) {
    case 1:
        a.target_x = player.x - SIDE_STATION_DX;
        a.target_y = player.y - side_rise;
        break;
    case 2:
        a.target_x = player.x + SIDE_STATION_DX;
        a.target_y = player.y - side_rise;
        break;
    case 3:
        a.target_x = player.x - NEAR_STATION_DX;
        a.target_y = player.y - far_rise;
        break;
    case 4:
        a.target_x = player.x + NEAR_STATION_DX;
        a.target_y = player.y - far_rise;
        break;
    default:
        a.target_x = player.x;
        a.target_y = player.y - far_rise;
        break;
    }
    // While a missile volley is on, the side patterns use the far rise as well, so at the low
    // station they hover 160 above the player instead of 133.
    if (a.subtimer != 0) a.target_y = player.y - far_rise;
}

// Turns the heading a limited step toward the target, then eases the speed to suit. The order of
// the tests is the priority: firing slows the craft first, then a wide turn, then being nearly
// level with the target in x; only what is left gets the full cruise speed.
void steer(Actor& a) {
    const int goal = angle_to_point(a.x, a.y, a.target_x, a.target_y);
    a.heading = static_cast<int16_t>(turn_toward_angle(goal, a.heading, HEADING_TURN));
    // The turret part counts this timer down as it shoots, so the craft slows by itself for the
    // length of a burst and speeds up again after the last shot.
    if (a.back_parts[TURRET].fire_timer > 0 || a.subtimer != 0) {
        ease_speed(a, SLOW_STEP, SLOW_SPEED);
    } else if (std::abs(goal - a.heading) > WIDE_TURN) {
        ease_speed(a, CRUISE_STEP_NEAR, CRUISE_NEAR);
    } else if (std::fabs(a.x - a.target_x) < NEAR_TARGET_DX) {
        ease_speed(a, CRUISE_STEP_NEAR, CRUISE_NEAR);
    } else {
        ease_speed(a, CRUISE_STEP, CRUISE_SPEED);
    }
}

// Leans the airframe toward the target side in proportion to its sideways speed. At a vx of 4.0, t
// is 40, so the goal is 41 to the right or 983 to the left. One step on every second frame makes
// the lean slow to build up and to level out.
void bank(Actor& a) {
    if (a.age % 2 != 0) return;
    const int t = rt::truncate_to_int(std::fabs(a.vx) * BANK_PER_SPEED);
    const int tilt = a.target_x < a.x ? 1023 - t : t + 1;
    a.angle = static_cast<int16_t>(turn_toward_angle(tilt, a.angle, BANK_TURN));
}

void fly(Actor& a) {
    const double old_x = a.x, old_y = a.y;
    a.vx = a.speed * cos_table[wrap_angle(a.heading)];
    a.vy = a.speed * sin_table[wrap_angle(a.heading)];
    // Knockback moves the position but stays out of vx, so being hit does not change the bank.
    a.x += cos_component(a.knockback_speed, a.knockback_angle) + a.vx;
    a.y += sin_component(a.knockback_speed, a.knockback_angle) + a.vy;
    choose_station(a);
    // The station was chosen just above, so a new pattern first shows in the target on the next
    // frame. Five patterns of 160 frames make an 800-frame round, twice per attack cycle.
    if (a.age % PATTERN_EVERY == 0) a.pattern = static_cast<int16_t>((a.pattern + 1) % PATTERNS);
    steer(a);
    bank(a);
    // The probe compares the new position with the one saved before the move. A contact only
    // zeroes the speed, and steer builds it up again from there on the next frame.
    if (probe_map_step(a.x, a.y, old_x, old_y, 0) != PROBE_NONE) a.speed = 0.0;
}

// One homing missile from the point along and across the airframe; its
// swerve comes from two draws, size first and side second.
void launch_homing_missile(const Actor& a, double along, int16_t launch_angle) {
    const int16_t slot =
        spawn_launched_unit(offset_x_by_angle(a.x, along, MISSILE_ACROSS, a.angle),
                            offset_y_by_angle(a.y, along, MISSILE_ACROSS, a.angle), HOMING_MISSILE, launch_angle);
    // A failed launch leaves before the two draws, so it takes nothing from the random sequence.
    // The draws below give a swerve of 1 to 4 with either sign, never 0.
    if (slot < 0) return;
    const int size = rt::rand() % SWERVE_SIZES + 1;
    const int side = rt::rand() % 2 != 0 ? -1 : 1;
    launched_unit_pool[slot].subtimer = size * side;
}

// The missile at -side leaves half a turn away from the airframe's angle and the one at +side
// leaves along it, so the two start off in opposite directions, outward from the body, and follow
// its bank.
void launch_missile_pair(const Actor& a, double side) {
    launch_homing_missile(a, -side, static_cast<int16_t>(wrap_angle(a.angle + ANGLE_HALF_TURN)));
    launch_homing_missile(a, side, static_cast<int16_t>(wrap_angle(a.angle)));
}

// One volley period unscaled: low station up to 200, missile pairs from 160 to 190, turret bursts
// at 280 and 380, bay opening at 330. The turret and bay do not fire here; their timers are set
// and the part handlers do the shooting.
void attack_phase_a(Actor& a) {
    const int16_t period = s(VOLLEY_PERIOD);
    const int at = a.age % period;
    if (at <= s(LOW_UNTIL)) a.substate = LOW_STATION;
    for (const MissilePair& pair : MISSILE_PAIRS) {
        if (at != s(pair.first_at) && at != s(pair.second_at)) continue;
        launch_missile_pair(a, pair.side);
        // The subtimer is a flag that a volley is under way. It slows steer, changes the height in
        // choose_station and keeps fight in this phase until the last pair at 190 clears it.
        if (&pair == &MISSILE_PAIRS[0]) a.subtimer = 1;
        if (&pair == &MISSILE_PAIRS[2] && at == s(VOLLEY_ENDS_AT)) a.subtimer = 0;
    }
    for (int16_t t : TURRET_AT) {
        if (at == s(t)) a.back_parts[TURRET].fire_timer = TURRET_BURST;
    }
    // The age test skips the bay during the first period if the fight starts at age 0; after a
    // wait the age is already past 1200.
    if (a.age > period && at == s(BAY_AT)) a.back_parts[MISSILE_BAY].fire_timer = BAY_OPENING;
}

// With unscaled times the window from 1251 to 1549 holds turret bursts at 1350 and 1450 and one
// bay opening at 1360. The bounds are strict, so the matches at 1250 and 1550 do not count.
void attack_phase_b(Actor& a) {
    if (a.age % s(TURRET_PERIOD_B) == s(TURRET_AT_B)) a.back_parts[TURRET].fire_timer = TURRET_BURST;
    if (a.age % s(BAY_PERIOD_B) == s(BAY_AT_B)) a.back_parts[MISSILE_BAY].fire_timer = BAY_OPENING;
}

void fight(Actor& a) {
    a.active_margin_x = FIGHT_ACTIVE_X;
    // Zero means the gauge is not yet claimed. The maximum is read from the actor, so it follows
    // whatever set_hit_points stored rather than the constant.
    if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = a.hit_points;
    enemy_gauge_value[0] = a.hit_points;
    fly(a);
    // The high station is the default each frame and attack_phase_a lowers it again when needed.
    // As fly has already run, it works with the choice left by the frame before.
    a.substate = HIGH_STATION;
    const int c = a.age % CYCLE;
    // A volley that starts just before frame 1200 still has to finish. Without the subtimer test
    // phase A would stop with the flag set, and the craft would stay slow until the next cycle
    // cleared it.
    if (c < PHASE_A_END || a.subtimer != 0) {
        attack_phase_a(a);
    } else if (c > PHASE_B_FROM && c < PHASE_B_TO) {
        attack_phase_b(a);
    }
    enemy_gauge_value[0] = a.hit_points;
}

void blast_along(const Actor& a, double along) {
    spawn_effect(EFFECT_BLAST, offset_x_by_angle(a.x, along, 0.0, a.angle), offset_y_by_angle(a.y, along, 0.0, a.angle),
                 0, 0, 0.0, EFFECT_UPPER_LAYER);
}

// Runs once, since it replaces the dying state with the falling one. Resetting age and vy makes
// the drop start from rest and gives a puff on its first frame. The gauge maximum stays until
// explode_wreck clears it.
void start_falling(Actor& a) {
    blast_along(a, -WRECK_BLAST_ALONG);
    blast_along(a, WRECK_BLAST_ALONG);
    a.state = STATE_FALLING;
    a.age = 0;
    a.vy = 0.0;
    enemy_gauge_value[0] = 0;
    a.airborne_frames = 1;
    kill_launched_units = 1;
    request_sound(SOUND_EXPLOSION_MEDIUM);
}

void explode_wreck(Actor& a) {
    for (double along : LAST_BLASTS_ALONG) {
        explode_small(offset_x_by_angle(a.x, along, 0.0, a.angle), offset_y_by_angle(a.y, along, 0.0, a.angle), 1, 0);
    }
    explode_medium_shrapnel(a.x, a.y, 1, 0);
    a.state = STATE_FREE;
    clear_map_barrier();
    midboss_done = 1;
    start_screen_shake(FALL_SHAKE);
    enemy_gauge_max[0] = 0;
}

// The move comes before the gravity step, so the first call does not shift the wreck. After 60
// calls it has dropped about 133 (0.075 * 60 * 59 / 2).
void fall(Actor& a) {
    a.y += a.vy;
    a.vy += FALL_GRAVITY;
    if (a.age % PUFF_EVERY == 0) {
        // Drawn into two variables because C++ does not fix the order in which call arguments are
        // evaluated. The first draw gives the height, 0 to 79 above the wreck, and the second the
        // side, -110 to 110.
        const int r1 = rt::rand();
        const int r2 = rt::rand();
        spawn_effect(EFFECT_PUFF, a.x + r2 % PUFF_SPREAD_X - PUFF_HALF_X, a.y - r1 % PUFF_SPREAD_Y, 0, 0, 0.0,
                     EFFECT_UPPER_LAYER);
    }
    if (a.y > EXPLODES_BELOW_Y) explode_wreck(a);
}

}  // namespace

// The state tests follow one another without else, so a single call can take a new record into its
// first wait or fight, or a dying one into the first frame of its fall.
void stage2_midboss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_gunship(slot);
    if (a.state == STATE_ACTIVE) {
        if (waiting()) {
            a.age = WAITING_AGE;
            return;
        }
        fight(a);
    }
    if (a.state == STATE_DYING) start_falling(a);
    if (a.state == STATE_FALLING) fall(a);
}

// ---- the airframe's parts, on the gunship and on the carrier ----------------------------

namespace {

constexpr int16_t POD_EASE = 6, UPPER_HULL_EASE = 8, HULL_EASE = 6;
constexpr int16_t POD_BLEND = 511, POD_BLEND_LOW = 480, POD_BLEND_HIGH = 510, POD_BLEND_STEP = 16;
constexpr int16_t HIT_MODE_DAMAGES_BODY = 3;
constexpr HitCircle HULL_CIRCLES[] = {{36, -140, 18}, {36, 140, 18}, {36, 0, 55}};

constexpr int16_t TURRET_ARC_FROM = 128, TURRET_ARC_TO = 384;
constexpr int TURRET_TURN = 2, TURRET_TURN_FIRING = 1;
constexpr int TURRET_SHOT_EVERY = 4;
constexpr double TURRET_RECOIL = 4.0;
constexpr int BULLET_STRAIGHT = 0;
constexpr double TURRET_BULLET_SPEED = 4.4, TURRET_MUZZLE = 36.0;

constexpr int BAY_STEP_EVERY = 3;
constexpr int32_t BAY_OPEN_FRAME = 3;
constexpr int16_t VOLLEYS_BELOW = 60, VOLLEY_EVERY = 8;
constexpr int16_t DROP_MISSILE = 3;
struct DropMissile {
    double along, across;
    int16_t turn;
};
// Both volleys spread evenly about -256 from the bay's angle: the pair 64 to either side, the trio
// at the centre and 128 to either side.
constexpr DropMissile PAIR_VOLLEY[] = {{-6, 0, -320}, {6, 0, -192}};
constexpr DropMissile TRIO_VOLLEY[] = {{-10, 2, -384}, {0, -2, -256}, {10, 2, -128}};

void start_airframe_part(ActorPart* parts, uint16_t index) {
    start_part(parts[index]);
    clear_part_hit_circles(parts, index);
}

void drop_volley(const ActorPart& p, const DropMissile* missiles, int count) {
    for (int i = 0; i < count; ++i) {
        const DropMissile& m = missiles[i];
        spawn_launched_unit(offset_x_by_angle(p.x, m.along, m.across, p.angle),
                            offset_y_by_angle(p.y, m.along, m.across, p.angle), DROP_MISSILE,
                            static_cast<int16_t>(wrap_angle(p.angle + m.turn)));
    }
}

}  // namespace

void stage2_midboss_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_airframe_part(parts, index);
        // Neighbouring pods start on opposite pictures: indexes 2, 3 and 4 give 0, 1 and 0.
        p.frame = index % 2;
        work_a(p) = -POD_BLEND_STEP;
        work_b(p) = 0;
        p.blend = POD_BLEND;
    }
    ease_part_toward_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), POD_EASE, 0);
    // The additive glow pulses 495, 479, 495, 511.
    p.blend = static_cast<int16_t>(p.blend + work_a(p));
    if (p.blend <= POD_BLEND_LOW) work_a(p) = POD_BLEND_STEP;
    if (p.blend > POD_BLEND_HIGH) {
        p.blend = POD_BLEND;
        work_a(p) = -POD_BLEND_STEP;
    }
    if (p.age % 2 == 0) p.frame = p.frame == 0 ? 1 : 0;
}

void stage2_midboss_upper_hull_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_airframe_part(parts, index);
    ease_part_toward_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), UPPER_HULL_EASE, 0);
    p.angle = pool[slot].angle;
}

void stage2_midboss_hull_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_airframe_part(parts, index);
        // The carrier uses the same part, but there it keeps the cleared circles from
        // start_airframe_part and cannot be hit through them.
        if (body.type == GUNSHIP_TYPE) {
            p.hit_mode = HIT_MODE_DAMAGES_BODY;
            set_part_hit_circles(parts, index, HULL_CIRCLES, 3);
        }
    }
    // Once it has taken the dying state it only eases after the falling wreck.
    ease_part_toward_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), HULL_EASE, 0);
    // Copies the body's state only while active, so the first other state it takes stays and later
    // changes of the body no longer reach it.
    if (p.state == STATE_ACTIVE) p.state = body.state;
    p.angle = body.angle;
}

void stage2_midboss_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_airframe_part(parts, index);
        p.frame = 0;
    }
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    // The aim is held to an arc of 128 to either side of 256, given together with the body's angle
    // so that the limits can lean with the airframe.
    const int16_t aim = clamp_angle_to_arc(static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, player.y)),
                                           TURRET_ARC_FROM, TURRET_ARC_TO, pool[slot].angle);
    int rate = TURRET_TURN;
    if (p.fire_timer > 0) {
        rate = TURRET_TURN_FIRING;
        // One shot on every fourth frame, so a burst of 8 takes about 32 frames. The bullet leaves
        // along the barrel's present angle, not the aim, and the barrel turns at half rate
        // meanwhile, so a moving player can outrun the burst.
        if (p.age % TURRET_SHOT_EVERY == 0) {
            p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
            p.recoil = TURRET_RECOIL;
            spawn_enemy_bullet(BULLET_STRAIGHT, p.angle, scale_speed_by_difficulty(TURRET_BULLET_SPEED),
                               offset_x_by_angle(p.x, TURRET_MUZZLE, 0.0, p.angle),
                               offset_y_by_angle(p.y, TURRET_MUZZLE, 0.0, p.angle), 0);
        }
    }
    p.angle = static_cast<int16_t>(turn_toward_angle(aim, p.angle, rate));
}

void stage2_midboss_missile_bay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_airframe_part(parts, index);
        p.frame = 0;
    }
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.angle = body.angle;
    if (p.state == STATE_ACTIVE) {
        if (p.fire_timer > 0) {
            if (p.age % BAY_STEP_EVERY == 0 && p.frame < BAY_OPEN_FRAME) ++p.frame;
            p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
            const int16_t b = p.fire_timer;
            // Unscaled, volleys drop at 56, 48 and so on down to 0: eight volleys and twenty
            // missiles. The first comes on the 16th frame of the opening, after the at most nine
            // frames the doors need to reach BAY_OPEN_FRAME.
            if (b < VOLLEYS_BELOW && b % s(VOLLEY_EVERY) == 0) {
                // Two and three missiles in turn.
                if (work_a(p) == 0) {
                    drop_volley(p, PAIR_VOLLEY, 2);
                } else {
                    drop_volley(p, TRIO_VOLLEY, 3);
                }
                work_a(p) = static_cast<int16_t>((work_a(p) + 1) % 2);
            }
        } else if (p.age % BAY_STEP_EVERY == 0 && p.frame > 0) {
            --p.frame;
        }
        if (body.state != STATE_ACTIVE) p.state = STATE_FREE;
    }
    if (body.state == STATE_FREE) p.state = STATE_FREE;
}
