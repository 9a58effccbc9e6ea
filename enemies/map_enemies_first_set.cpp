// The common map enemies of the first sheet set: cannons, pillboxes, walkers, bunkers and pop-up guns.
// Each exists from the stage's first frame and waits, frozen by the driver,
// until its activity box reaches the view.
#include "enemies/map_enemies_first_set.h"

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

enum { TYPE_SMALL_CANNON = 0, TYPE_PILLBOX = 1, TYPE_BIG_WALKER = 2, TYPE_BUNKER = 3, TYPE_MISSILE_WALKER = 4 };

// Part types of the first sheet set.
constexpr int16_t PART_PAIRED_LEG = 6, PART_TURRET = 9, PART_JOINTED_LEG = 10, PART_FATAL_MARKER = 12,
                  PART_BEAM_CANNON = 14, PART_LEG_CHAIN = 18;
// Turret modes.
constexpr int16_t TURRET_AIMED = 2, TURRET_SHELLS = 3, TURRET_ROCKET = 5, TURRET_MORTAR = 6;

// Values for hit_mode. The pop-up gun starts with 0 and popup_gun_open raises it to 2 once the gun
// is far enough open.
constexpr int16_t HIT_UNTOUCHABLE = 0, HIT_SHOTS_ONLY = 2;
constexpr int16_t KEEP = KEEP_HIT_MODE;

// The start rows are filled by position, so a value must not be moved or left out. The number
// after the inner list is the count of its triples, 1 here and 2 for the big walker, and has to
// change together with the list.
const MapEnemyStart SMALL_CANNON = {40, {{24, 0, 7}}, 1, HIT_SHOTS_ONLY, 80, 60, 80, 60, 29, true, 0, 0, false, 0.0, 0};
const MapEnemyStart PILLBOX = {120,   {{36, 0, 7}}, 1,  HIT_SHOTS_ONLY, 160, 160, 120, 120, 29,
                               false, 20,           10, false,          0.0, 0};
const MapEnemyStart BIG_WALKER = {
    900, {{31, -41, -24}, {53, 13, -9}}, 2, KEEP, 320, 400, 240, 200, 198, true, 0, 0, true, 2.0, 0};
const MapEnemyStart BUNKER = {
    480, {{55, -11, -42}, {44, -67, 47}}, 2, 3, 160, 120, 120, 160, 29, false, 20, 32, false, 0.0, 0};
const MapEnemyStart MISSILE_WALKER = {
    380, {{30, 0, -2}, {20, 0, 46}}, 2, KEEP, 80, 80, 80, 80, 64, true, 0, 0, true, 2.0, 0};
// It starts untouchable; popup_gun_open changes the hit mode while the gun rises.
const MapEnemyStart POPUP_GUN = {
    21, {{15, 11, 6}, {7, -13, 0}}, 2, HIT_UNTOUCHABLE, 80, 80, 40, 40, -1.0, false, 0, 28, false, 0.0, 0};

// The small cannon.
constexpr int16_t CANNON_FIRE_PERIOD = 240, CANNON_FIRE_AT = 160, CANNON_FIRE_TIMER = 40;
constexpr int32_t CANNON_WRECK_FRAME = 5;
// The pillbox.
constexpr int16_t PILLBOX_FIRE_PERIOD = 240, PILLBOX_FIRE_AT = 180, PILLBOX_EASY_FIRE_AT = 220, PILLBOX_FIRE_TIMER = 64;
constexpr int32_t PILLBOX_WRECK_FRAME = 1;
// The bunker.
constexpr int16_t BUNKER_FIRE_PERIOD = 280, BUNKER_FIRE_AT = 160, BUNKER_FIRE_TIMER = 60;
constexpr double BUNKER_BLAST_OFFSET = 60.0;
constexpr int16_t BUNKER_SHAKE_FRAMES = 16;

// The big walker.
constexpr int16_t BIG_WALKER_MARKER = 1, BACK_OFF_FRAMES = 64;
constexpr double BIG_WALKER_BACK_SPEED = 2.0, WALKER_EASE = 0.2;
constexpr double BIG_WALKER_CONTACT_PUSH = 4.0, BIG_WALKER_START_TARGET = 260.0;
// Wanted distances from the player, indexed by pattern. The pattern steps 0, 1, 2 and back to 0,
// so the walker aims for 400, 320, 240 and then 400 again.
constexpr double BIG_WALKER_DISTANCES[3] = {400.0, 320.0, 240.0};
constexpr double BIG_WALKER_FAR_SPEED = 2.0, BIG_WALKER_NEAR_SPEED = 1.6;
// Widths measured down from the wanted distance t. With t at 400 the walker runs in beyond 400,
// walks in from 360 to 400, stands between 320 and 360, and backs away at 320 or less.
constexpr double BAND_NEAR = 40.0, BAND_STOP = 80.0;
// Loaded into substate to ask for the next pattern. big_walker_active counts it down to 0, and a
// new request is accepted only at 0, so two changes lie at least 60 calls apart.
constexpr int32_t PATTERN_LOCKOUT = 60;
constexpr int16_t BEAM_PERIOD = 400, BEAM_AT = 60, BEAM_FIRE_TIMER = 160;
// Indices into the front table of start_big_walker_parts: its last row and its first leg.
// Reordering that table means changing these too.
constexpr int16_t BEAM_BARREL = 11, FIRST_LEG = 1;
// The turrets are rows 9 to 11 of the big walker's back table.
constexpr int16_t FIRST_MORTAR_TURRET = 9, MORTAR_TURRETS = 3;
constexpr int16_t TURRET_PERIOD = 150, TURRET_STAGGER = 5;
// Beats within the turret period. The last shot falls on 90 plus two staggers of 5, which is 100,
// so a scaled period of 100 or less would lose it.
constexpr int TURRET_VOLLEY_AT[3] = {30, 60, 90};
constexpr double BIG_WALKER_BOB = 10.0;
constexpr int16_t BOB_LIFT = 5;
constexpr int32_t WALKER_WRECK_FRAME = 1;
constexpr double WRECK_DROP = 4.0;
constexpr int32_t WRECK_HANG_FRAMES = 80;
constexpr double WRECK_BURST_DX = 30.0, WRECK_BURST_DY = -30.0;
constexpr int SMOKE_EVERY = 8;
constexpr int16_t SMOKE_EFFECT = 23, SMOKE_DISTANCE = 6, SMOKE_SIDE = 7;

// The missile walker.
constexpr int16_t MISSILE_WALKER_MARKER = 2;
constexpr double MISSILE_WALKER_BACK_SPEED = 2.0;
constexpr double MISSILE_WALKER_FAR = 340.0, MISSILE_WALKER_NEAR = 300.0, MISSILE_WALKER_CLOSE = 260.0;
constexpr double MISSILE_WALKER_RUN = 2.4, MISSILE_WALKER_WALK = 1.6;
constexpr int16_t VOLLEY_PERIOD = 280, VOLLEY_AT = 70;
// In stage 3's shaft the missile walker holds its volley while the mech is
// deep below and leaves once the mech has climbed past (the family's own rule).
constexpr int16_t STAGE_WITH_SHAFT = 3;
// y grows downward: the volley is held while the player's y is above 2840, and the walker is freed
// at 1400 or less.
constexpr double SHAFT_HOLD_FIRE_BELOW_Y = 2840.0, SHAFT_GONE_ABOVE_Y = 1400.0;
constexpr int HATCH_STEP = 4;
constexpr int32_t HATCH_OPEN_FRAME = 3;
// Values of the volley count at which a missile leaves. All lie after the hatch is fully open, at
// count 12, and before the volley ends past 43.
constexpr int32_t MISSILE_COUNTS[3] = {20, 30, 40};
constexpr int32_t VOLLEY_END = 43;
constexpr double MISSILE_LAUNCH_DY = -16.0;
constexpr int16_t RISING_MISSILE = 0, STRAIGHT_UP = 768;
constexpr double MISSILE_WALKER_BOB = 4.0;
constexpr int16_t MISSILE_WALKER_TURN_STEP = 8;

// The pop-up guns.
constexpr double POPUP_RANGE = 240.0, POPUP_BAND = 120.0, POPUP_HARD_RANGE = 160.0, POPUP_HARD_BAND = 80.0;
constexpr int32_t COUNTER_WRAP = 65535;
constexpr int POPUP_FRAME_STEP = 4;
// Frames 0 to 7 show the gun facing left and 8 to 15 facing right. The hittable limits are
// compared with greater-than, so shots count from frame 3 or 11 on.
constexpr int32_t LEFT_CLOSED = 0, LEFT_OPEN_HITTABLE = 2, LEFT_OPEN = 7;
constexpr int32_t RIGHT_CLOSED = 8, RIGHT_OPEN_HITTABLE = 10, RIGHT_OPEN = 15;
constexpr int16_t POPUP_FIRE_PERIOD = 160, POPUP_FIRE_AT = 16;
constexpr double POPUP_SHOT_SPEED = 4.8, POPUP_MUZZLE = 36.0;
constexpr int STRAIGHT_BULLET = 0;

Actor& enemy(int slot) { return map_enemy_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }

// Every first-set type starts its work fields at 0.
void start_map_enemy(int slot, const MapEnemyStart& s) {
    start_map_enemy_from_row(slot16(slot), s);
    clear_work_fields(enemy(slot));
}

// The sunken walkers: the body falls onto the ground it stands over.
void start_sinking(Actor& a) {
    // Setting airborne_frames to 1 is what lets just_landed see the later drop to 0, and it also
    // keeps the big wreck smoking before it falls. The age restarts because the big wreck measures
    // its hanging time by it.
    a.foot_height = 0.0;
    a.vy = 0.0;
    a.airborne_frames = 1;
    a.age = 0;
    a.y += WRECK_DROP;
    a.state = STATE_AFTER_DEATH;
}

// True only in the call where the count goes from 1 or more to 0, so a landing burst happens once.
// The caller has to save the count before it runs the fall physics.
bool just_landed(int16_t airborne_before, const Actor& a) { return airborne_before >= 1 && a.airborne_frames == 0; }

// ---- Small cannon, pillbox and bunker.

constexpr StationaryGun SMALL_CANNON_GUN = {false, true, CANNON_FIRE_PERIOD, CANNON_FIRE_TIMER};
constexpr StationaryGun PILLBOX_GUN = {true, false, PILLBOX_FIRE_PERIOD, PILLBOX_FIRE_TIMER};

void small_cannon_active(int slot) {
    stationary_gun_step(map_enemy_pool, slot16(slot), SMALL_CANNON_GUN, CANNON_FIRE_AT);
}

void pillbox_active(int slot) {
    // Easy moves only the phase, from 180 to 220; the period of 240 in PILLBOX_GUN stays the same.
    const int16_t at = get_difficulty() == DIFFICULTY_EASY ? PILLBOX_EASY_FIRE_AT : PILLBOX_FIRE_AT;
    stationary_gun_step(map_enemy_pool, slot16(slot), PILLBOX_GUN, at);
}

void bunker_active(int slot) {
    Actor& a = enemy(slot);
    // A beat that passes while the box is off the view is lost, not saved up. Part 0 is the mortar
    // turret that half1_bunker_update sets up.
    if (!activity_box_off_view(a) && on_beat(a, BUNKER_FIRE_PERIOD, BUNKER_FIRE_AT)) {
        a.back_parts[0].fire_timer = BUNKER_FIRE_TIMER;
    }
    end_stationary_step(a);
}

// The wreck stays, untouchable, until a boss fight or the next stage start.
void leave_wreck(Actor& a, int32_t wreck_frame) {
    explode_small(a.x, a.y, 1, 0);
    a.frame = wreck_frame;
    // The cannon and pillbox updates have no branch for this state, so the blast is not repeated
    // and the wreck frame stays.
    a.state = STATE_AFTER_DEATH;
}

// ---- Big walker.

void start_big_walker_parts(Actor& a) {
    // The columns are type, x and y offset, angle, parent, segment and one more value. The parent
    // is a row of this same table, or -1 for the body: rows 1, 2 and 3 form one leg, with row 2
    // hanging from 1 and row 3 from 2. Inserting a row shifts the parents below it.
    const PartSpec front[] = {
        {PART_FATAL_MARKER, -12, -51, 0, -1, 0, 0}, {PART_PAIRED_LEG, -25, 39, 256, -1, 0, 0},
        {PART_PAIRED_LEG, 60, 0, 256, 1, 2, 0},     {PART_PAIRED_LEG, 60, 0, 256, 2, 4, 0},
        {PART_PAIRED_LEG, 25, 39, 256, -1, 1, 0},   {PART_PAIRED_LEG, 60, 0, 256, 4, 3, 0},
        {PART_PAIRED_LEG, 60, 0, 256, 5, 5, 0},     {PART_JOINTED_LEG, 0, 39, 512, -1, 0, 0},
        {PART_JOINTED_LEG, 40, 0, 512, 7, 1, 0},    {PART_JOINTED_LEG, 40, 0, 512, 8, 2, 0},
        {PART_BEAM_CANNON, 23, -43, 256, -1, 0, 0}, {PART_BEAM_CANNON, 22, 0, 512, 10, 1, 0},
    };
    // The parents count within this back table, from 0 again, while the segment numbers go on from
    // the front table: jointed legs 3 to 5, paired legs 6 to 11. For the turrets the segment
    // column holds the mode.
    const PartSpec back[] = {
        {PART_JOINTED_LEG, 0, 39, 0, -1, 3, 0},
        {PART_JOINTED_LEG, 40, 0, 0, 0, 4, 0},
        {PART_JOINTED_LEG, 40, 0, 0, 1, 5, 0},
        {PART_PAIRED_LEG, -25, 39, 768, -1, 6, 0},
        {PART_PAIRED_LEG, 60, 0, 768, 3, 8, 0},
        {PART_PAIRED_LEG, 60, 0, 768, 4, 10, 0},
        {PART_PAIRED_LEG, 25, 39, 768, -1, 7, 0},
        {PART_PAIRED_LEG, 60, 0, 768, 6, 9, 0},
        {PART_PAIRED_LEG, 60, 0, 768, 7, 11, 0},
        {PART_TURRET, -40, -50, 672, -1, TURRET_SHELLS, 0},
        {PART_TURRET, -25, -57, 704, -1, TURRET_SHELLS, 0},
        {PART_TURRET, -8, -61, 736, -1, TURRET_SHELLS, 0},
    };
    // The counts go back to 0 first so that the rows land at the indices that BEAM_BARREL,
    // FIRST_LEG and FIRST_MORTAR_TURRET expect.
    a.front_part_count = 0;
    a.back_part_count = 0;
    // The 12 is the number of rows and must follow any change to the table.
    add_parts(a.front_parts, a.front_part_count, front, 12);
    add_parts(a.back_parts, a.back_part_count, back, 12);
    a.contact_knockback = 0.0;
    a.contact_push = BIG_WALKER_CONTACT_PUSH;
    // For this walker target_x is a distance from the player, not a position. big_walker_move
    // replaces the 260 as soon as it runs with subtimer at 0 and a pattern from 0 to 2.
    a.target_x = BIG_WALKER_START_TARGET;
}

// The speed wanted at distance d from the player, for the wanted distance t.
void walk_to_distance(Actor& a, double d, double t) {
    // The sign that brings the walker closer: positive for a player on the left. Backing away uses
    // the same sign negated.
    const double toward = player_on_left(a) ? 1.0 : -1.0;
    if (d > t) {
        ease_speed(a, WALKER_EASE, toward * BIG_WALKER_FAR_SPEED);
    } else if (d >= t - BAND_NEAR) {
        ease_speed(a, WALKER_EASE, toward * BIG_WALKER_NEAR_SPEED);
    } else if (d > t - BAND_STOP) {
        ease_speed(a, WALKER_EASE, 0.0);
        // Reaching the standing band asks for the next pattern, so the walker soon moves on to
        // another distance instead of settling here.
        if (a.substate == 0) a.substate = PATTERN_LOCKOUT;
    } else {
        ease_speed(a, WALKER_EASE, -toward * BIG_WALKER_NEAR_SPEED);
    }
}

void big_walker_move(int slot) {
    Actor& a = enemy(slot);
    // Kept from before the marker check, so that the branch below can tell the call in which
    // backing off begins from those in which it goes on.
    const int16_t back_off_before = a.turn_back_frames;
    turn_back_at_map_marker(map_enemy_pool, slot16(slot), BIG_WALKER_MARKER, BACK_OFF_FRAMES, BIG_WALKER_BACK_SPEED,
                            WALKER_EASE);
    if (a.turn_back_frames == 0) {
        // The distance is read once per pattern: big_walker_active zeroes subtimer at a change and
        // the increment below moves it off 0. While the walker backs off neither line runs, so a
        // new pattern's distance is taken up on the first walking call.
        if (a.subtimer == 0 && a.pattern >= 0 && a.pattern <= 2) a.target_x = BIG_WALKER_DISTANCES[a.pattern];
        walk_to_distance(a, dx_to_player(a), a.target_x);
        ++a.subtimer;
    } else if (back_off_before == 0 && a.substate == 0) {
        // Running into a marker also asks for the next pattern, so the walker does not press on
        // toward a distance it cannot reach.
        a.substate = PATTERN_LOCKOUT;
    }
    // big_walker_active skips this whole function while the beam timer runs, so a beam in progress
    // is not loaded again.
    if (on_beat(a, BEAM_PERIOD, BEAM_AT)) a.front_parts[BEAM_BARREL].fire_timer = BEAM_FIRE_TIMER;
}

// Each turret lobs three shells a period; n sets the shell's speed.
void big_walker_turrets(Actor& a) {
    const int16_t period = scale_interval_by_difficulty(TURRET_PERIOD);
    // A period of 0 would make the remainder below a division by zero.
    if (period <= 0) return;
    const int beat = a.age % period;
    const bool hard = hard_or_insane();
    // Strength by shot: on hard and insane the three go 1, 2, 3; otherwise each is 3.
    const int16_t strength[3] = {static_cast<int16_t>(hard ? 1 : 3), static_cast<int16_t>(hard ? 2 : 3), 3};
    for (int t = 0; t < MORTAR_TURRETS; ++t) {
        for (int v = 0; v < 3; ++v) {
            // The second turret's second shot, for example, falls on beat 60 + 5 = 65. These beats
            // are not scaled by difficulty; only the period is.
            if (beat == TURRET_VOLLEY_AT[v] + TURRET_STAGGER * t)
                a.back_parts[FIRST_MORTAR_TURRET + t].fire_timer = strength[v];
        }
    }
}

void big_walker_active(int slot) {
    Actor& a = enemy(slot);
    if (a.front_parts[BEAM_BARREL].fire_timer > 0) {
        ease_speed(a, WALKER_EASE, 0.0);  // it stands while the beam lasts
    } else {
        big_walker_move(slot);
    }
    big_walker_turrets(a);
    // The value equals the full lockout only in the call that loaded it, because the countdown
    // below takes it to 59 at once. That makes the pattern step once per request, and it needs
    // this test to stay before the decrement.
    if (a.substate == PATTERN_LOCKOUT) {
        ++a.pattern;
        a.subtimer = 0;
        if (a.pattern > 2) a.pattern = 0;
    }
    if (a.substate > 0) --a.substate;
    // The body's bob follows the swing of the first front leg, raised by a constant 5.
    a.draw_offset_y = static_cast<int16_t>(gait_bob(BIG_WALKER_BOB, a.front_parts[FIRST_LEG].base_angle) - BOB_LIFT);
    // The slot is given up when a boss fight starts, though the physics below still runs for this
    // call.
    if (boss_fight == 1) a.state = STATE_FREE;
    apply_walker_physics(map_enemy_pool, slot16(slot), a.speed, 0);
}

void big_walker_dying(Actor& a) {
    explode_medium(a.x, a.y, 1, 0);
    a.frame = WALKER_WRECK_FRAME;
    start_sinking(a);
}

// The wreck hangs, then sinks until its centre meets the ground, smoking.
void big_walker_wreck(int slot) {
    Actor& a = enemy(slot);
    const int16_t airborne_before = a.airborne_frames;
    // The wreck stays in place through age 80 and falls after that.
    if (a.age > WRECK_HANG_FRAMES) apply_fall_physics(map_enemy_pool, slot16(slot), 0, -1.0);
    if (just_landed(airborne_before, a)) explode_medium_shrapnel(a.x + WRECK_BURST_DX, a.y + WRECK_BURST_DY, 1, 0);
    // The airborne count was set to 1 at death, so it smokes while hanging as well as while
    // falling, and stops once it is down.
    if (a.airborne_frames != 0 && a.age % SMOKE_EVERY == 0) {
        spawn_effect_at_offset(a.x, a.y, SMOKE_EFFECT, SMOKE_DISTANCE, SMOKE_SIDE, a.angle,
                               static_cast<int16_t>(a.facing));
    }
}

// ---- Missile walker.

void start_missile_walker_parts(Actor& a) {
    // Two chains of three: rows 0 to 2 and rows 3 to 5, each row hanging from the one before. The
    // segments run 0, 2, 4 down the first and 1, 3, 5 down the second; the back table goes on with
    // 6 to 11 in the same way.
    const PartSpec front[] = {
        {PART_LEG_CHAIN, -17, 23, 256, -1, 0, 0}, {PART_LEG_CHAIN, 27, 0, 256, 0, 2, 0},
        {PART_LEG_CHAIN, 27, 0, 256, 1, 4, 0},    {PART_LEG_CHAIN, 17, 23, 256, -1, 1, 0},
        {PART_LEG_CHAIN, 27, 0, 256, 3, 3, 0},    {PART_LEG_CHAIN, 27, 0, 256, 4, 5, 0},
    };
    const PartSpec back[] = {
        {PART_LEG_CHAIN, -17, 23, 768, -1, 6, 0}, {PART_LEG_CHAIN, 27, 0, 768, 0, 8, 0},
        {PART_LEG_CHAIN, 27, 0, 768, 1, 10, 0},   {PART_LEG_CHAIN, 17, 23, 768, -1, 7, 0},
        {PART_LEG_CHAIN, 27, 0, 768, 3, 9, 0},    {PART_LEG_CHAIN, 27, 0, 768, 4, 11, 0},
    };
    a.front_part_count = 0;
    a.back_part_count = 0;
    add_parts(a.front_parts, a.front_part_count, front, 6);
    add_parts(a.back_parts, a.back_part_count, back, 6);
}

// Beyond 340 it runs in at 2.4, from 300 to 340 it walks in at 1.6, between 260 and 300 it stands,
// and at 260 or less it walks back.
double missile_walker_target(const Actor& a) {
    const double d = dx_to_player(a);
    const double toward = player_on_left(a) ? 1.0 : -1.0;
    if (d > MISSILE_WALKER_FAR) return toward * MISSILE_WALKER_RUN;
    if (d >= MISSILE_WALKER_NEAR) return toward * MISSILE_WALKER_WALK;
    if (d <= MISSILE_WALKER_CLOSE) return -toward * MISSILE_WALKER_WALK;
    return 0.0;
}

bool holds_volley_in_shaft() { return stage_number == STAGE_WITH_SHAFT && player.y > SHAFT_HOLD_FIRE_BELOW_Y; }

// substate is the volley count, 0 when idle. The hatch frame rises at counts 4, 8 and 12 to the
// open frame 3, missiles leave at 20, 30 and 40, and at 44 the count returns to 0. After that the
// idle branch closes the hatch one frame every 4 ages.
void missile_walker_hatch(Actor& a) {
    if (a.substate == 0) {
        if (a.age % HATCH_STEP == 0 && a.frame > 0) --a.frame;
        return;
    }
    ++a.substate;
    if (a.substate % HATCH_STEP == 0 && a.frame < HATCH_OPEN_FRAME) ++a.frame;
    for (int32_t count : MISSILE_COUNTS) {
        if (a.substate == count) spawn_launched_unit(a.x, a.y + MISSILE_LAUNCH_DY, RISING_MISSILE, STRAIGHT_UP);
    }
    if (a.substate > VOLLEY_END) a.substate = 0;
}

void missile_walker_active(int slot) {
    Actor& a = enemy(slot);
    turn_back_at_map_marker(map_enemy_pool, slot16(slot), MISSILE_WALKER_MARKER, BACK_OFF_FRAMES,
                            MISSILE_WALKER_BACK_SPEED, WALKER_EASE);
    // A running volley comes first: the walker brakes even if it is backing off from a marker.
    if (a.substate >= 1) {
        ease_speed(a, WALKER_EASE, 0.0);
    } else if (a.turn_back_frames == 0) {
        ease_speed(a, WALKER_EASE, missile_walker_target(a));
    }
    // The shaft rule only stops a volley from starting; one already under way is finished. A
    // refused beat is not made up, so the next chance comes with the next matching beat.
    if (a.substate == 0 && on_beat(a, VOLLEY_PERIOD, VOLLEY_AT) && !holds_volley_in_shaft()) a.substate = 1;
    missile_walker_hatch(a);
    a.draw_offset_y = static_cast<int16_t>(gait_bob(MISSILE_WALKER_BOB, a.front_parts[0].base_angle) - BOB_LIFT);
    if (boss_fight == 1) a.state = STATE_FREE;
    apply_walker_physics(map_enemy_pool, slot16(slot), a.speed, MISSILE_WALKER_TURN_STEP);
    // Tested in this step only, so a wreck that is already falling is left to land.
    if (stage_number == STAGE_WITH_SHAFT && player.y <= SHAFT_GONE_ABOVE_Y) a.state = STATE_FREE;
    if (activity_box_off_view(a)) a.activated = 0;
}

void missile_walker_falling(int slot) {
    Actor& a = enemy(slot);
    const int16_t airborne_before = a.airborne_frames;
    // Unlike the big walker's wreck it falls from the first call on, and it is freed on landing.
    apply_fall_physics(map_enemy_pool, slot16(slot), 1, -1.0);
    if (just_landed(airborne_before, a)) {
        explode_small(a.x, a.y, 1, 0);
        a.state = STATE_FREE;
    }
}

// ---- Pop-up guns.

void popup_gun_trigger(Actor& a) {
    const bool hard = hard_or_insane();
    const double range = hard ? POPUP_HARD_RANGE : POPUP_RANGE;
    const double band = hard ? POPUP_HARD_BAND : POPUP_BAND;
    const double dx = dx_to_player(a);
    // The player has to be between band and range sideways, 120 to 240 normally and 80 to 160 on
    // hard, and no more than band away vertically. A player closer than band does not wake a
    // closed gun.
    if (dx <= range && dy_to_player(a) <= band && a.substate == 0 && dx >= band) a.substate = 1;
}

void popup_gun_open(Actor& a) {
    const bool right = a.facing == ACTOR_FACING_RIGHT;
    if (a.substate == 0) {
        a.frame = right ? RIGHT_CLOSED : LEFT_CLOSED;
        return;
    }
    // Once started the count runs on wherever the player goes. The frame rises every 4 counts, so
    // a gun facing left is hittable at count 12, on frame 3, and fully open at count 28, on frame
    // 7.
    a.substate = (a.substate + 1) % COUNTER_WRAP;
    if (a.substate % POPUP_FRAME_STEP == 0) ++a.frame;
    if (a.frame > (right ? RIGHT_OPEN_HITTABLE : LEFT_OPEN_HITTABLE)) a.hit_mode = HIT_SHOTS_ONLY;
    const int32_t open = right ? RIGHT_OPEN : LEFT_OPEN;
    // Holds the last open frame, without which the left gun would run on into the right gun's
    // frames.
    if (a.frame > open - 1) a.frame = open;
}

void popup_gun_fire(Actor& a) {
    // The shot counter runs only on the two fully open frames, so the first shot comes the scaled
    // 16 counts after the gun is up.
    if (a.frame != LEFT_OPEN && a.frame != RIGHT_OPEN) return;
    a.subtimer = (a.subtimer + 1) % COUNTER_WRAP;
    const int16_t period = scale_interval_by_difficulty(POPUP_FIRE_PERIOD);
    // Period and phase are scaled by the same function, so the shot moves along with the period.
    if (period <= 0 || a.subtimer % period != scale_interval_by_difficulty(POPUP_FIRE_AT)) return;
    const double speed = scale_speed_by_difficulty(POPUP_SHOT_SPEED);
    if (a.facing == ACTOR_FACING_RIGHT) {
        spawn_enemy_bullet(STRAIGHT_BULLET, 0, speed, a.x + POPUP_MUZZLE, a.y, 0);
    } else {
        spawn_enemy_bullet(STRAIGHT_BULLET, ANGLE_HALF_TURN, speed, a.x - POPUP_MUZZLE, a.y, 0);
    }
}

void popup_gun_active(int slot) {
    Actor& a = enemy(slot);
    // Off the view neither the opening nor the shot counter advances; both go on from where they
    // were.
    if (!activity_box_off_view(a)) {
        popup_gun_trigger(a);
        popup_gun_open(a);
        popup_gun_fire(a);
    }
    end_stationary_step(a);
}

}  // namespace

void half1_small_cannon_update(int slot) {
    Actor& a = enemy(slot);
    // The state is read again after the start, so a gun that the start row makes active takes its
    // first step in this same call. The other updates here work alike.
    if (a.state == STATE_NEW) {
        start_map_enemy(slot, SMALL_CANNON);
        init_part(a.front_parts, 0, PART_TURRET, -5, -3, ANGLE_HALF_TURN, 0);
        a.front_parts[0].segment = TURRET_AIMED;
        a.front_part_count = 1;
    }
    if (a.state == STATE_ACTIVE) {
        small_cannon_active(slot);
    } else if (a.state == STATE_DYING) {
        leave_wreck(a, CANNON_WRECK_FRAME);
    }
}

void half1_pillbox_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) {
        start_map_enemy(slot, PILLBOX);
        init_part(a.back_parts, 0, PART_TURRET, 0, 0, ANGLE_QUARTER_TURN, 0);
        a.back_parts[0].segment = TURRET_ROCKET;
        a.back_part_count = 1;
    }
    if (a.state == STATE_ACTIVE) {
        pillbox_active(slot);
    } else if (a.state == STATE_DYING) {
        leave_wreck(a, PILLBOX_WRECK_FRAME);
    }
}

void half1_bunker_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) {
        start_map_enemy(slot, BUNKER);
        init_part(a.back_parts, 0, PART_TURRET, -18, -74, ANGLE_HALF_TURN, 0);
        a.back_parts[0].segment = TURRET_MORTAR;
        a.back_part_count = 1;
    }
    if (a.state == STATE_ACTIVE) {
        bunker_active(slot);
    } else if (a.state == STATE_DYING) {
        // Two bursts, 60 above and 60 below the centre, cover the tall body. The slot is then
        // freed, so no wreck is left.
        explode_medium_shrapnel(a.x, a.y - BUNKER_BLAST_OFFSET, 1, 0);
        explode_medium(a.x, a.y + BUNKER_BLAST_OFFSET, 1, 0);
        start_screen_shake(BUNKER_SHAKE_FRAMES);
        a.state = STATE_FREE;
    }
}

void half1_big_walker_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) {
        start_map_enemy(slot, BIG_WALKER);
        start_big_walker_parts(a);
    }
    if (a.state == STATE_ACTIVE) {
        big_walker_active(slot);
    } else if (a.state == STATE_DYING) {
        big_walker_dying(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        big_walker_wreck(slot);
    }
}

void half1_missile_walker_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) {
        // It is freed before the start row and the parts are set, and the return keeps the rest of
        // the update from running on it.
        if (get_difficulty() == DIFFICULTY_EASY) {  // absent on easy
            a.state = STATE_FREE;
            return;
        }
        start_map_enemy(slot, MISSILE_WALKER);
        start_missile_walker_parts(a);
    }
    if (a.state == STATE_ACTIVE) {
        missile_walker_active(slot);
    } else if (a.state == STATE_DYING) {
        explode_small_puffs(a.x, a.y, 1, 0);
        start_sinking(a);
    } else if (a.state == STATE_AFTER_DEATH) {
        missile_walker_falling(slot);
    }
}

void half1_popup_gun_left_update(int slot) {
    Actor& a = enemy(slot);
    if (a.state == STATE_NEW) {
        start_map_enemy(slot, POPUP_GUN);
        // Both gun updates share this start, so the closed frame is chosen by the facing.
        a.frame = a.facing != ACTOR_FACING_LEFT ? RIGHT_CLOSED : LEFT_CLOSED;
    }
    if (a.state == STATE_ACTIVE) {
        popup_gun_active(slot);
    } else if (a.state == STATE_DYING) {
        explode_small_puffs(a.x, a.y, 1, 0);
        a.state = STATE_FREE;
    }
}

void half1_popup_gun_right_update(int slot) {
    // Set on every call and before the shared update, so that its start branch already picks the
    // right-hand closed frame.
    enemy(slot).facing = ACTOR_FACING_RIGHT;
    half1_popup_gun_left_update(slot);
}
