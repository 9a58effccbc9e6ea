// The stage-4 intro firefight, staged while the mech waits in its drop
// container: three intro walkers on the left face right and fire at where the
// three ally walkers stand; the allies answer with one arm-gun burst each,
// then turn and march off to the right. Both sides fire allied shots, so each
// side's shots strike the other. Every walker leaves once play begins.
#include <cmath>

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "stages/stage4/handlers.h"
#include "stages/stage4/intro_walkers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/gait.h"
#include "world/player_shots.h"

using namespace enemy_steps;

namespace {

constexpr HitCircle WALKER_CIRCLES[] = {{14, 0, -14}, {7, 0, 4}, {7, 0, 16}, {7, 0, 28}};
constexpr int WALKER_CIRCLE_COUNT = 4;

// The ally walker.
constexpr int32_t ALLY_HIT_POINTS = 3200;
// Indexed by slot modulo 3 and added to WALK_OFF_AFTER, so the allies leave one after another:
// slot 5 gets 0 and goes at play frame 160, slot 3 gets 8 and goes at 168, slot 4 gets 16 and goes
// at 176.
constexpr int32_t START_OFFSET_BY_SLOT[3] = {8, 16, 0};  // by slot modulo 3
constexpr int32_t ALLY_ACTIVE_BOX = 600, ALLY_DRAW_X = 40, ALLY_DRAW_Y = 45;
constexpr double ALLY_FOOT_HEIGHT = 31.0;
constexpr int16_t PART_ARM_GUN = 37, PART_LEGS = 17, PART_LANDING_LEGS = 18, PART_DASH_FLAME = 42;
// Indices into front_parts that must agree with the part tables. Both kinds of walker keep their
// near legs at front part 0, because walker_bob reads the gait phase there without asking which
// kind it has.
constexpr int16_t NEAR_LEGS = 0, NEAR_ARM = 2;
constexpr int32_t WALK_OFF_AFTER = 160;
constexpr int16_t WALK_OFF_FRAMES = 1000;
// Serves both as the landing timer's value during the walk-off and as walker_bob's threshold for
// crouching, so a walker marching off stays low for as long as the timer is renewed.
constexpr int16_t WALK_OFF_CROUCH = 8;
constexpr double WALK_OFF_STEP = 0.1, WALK_OFF_SPEED = 4.8;
constexpr int32_t EVEN_BURST_AGE = 92, ODD_BURST_AGE = 104;
constexpr int32_t BURSTS_IN_CYCLE = 2, BURST_CYCLE = 3;

struct WalkerPart {
    bool front;
    int16_t index, type;
    double offset_x, offset_y;
    int16_t angle;
    // 1 on the near gun or legs and 0 on the far ones; the guns choose their picture and swing
    // phase by it.
    uint8_t variant;
};
constexpr WalkerPart ALLY_PARTS[] = {
    {false, 0, PART_ARM_GUN, -4, -17, 512, 0},   {false, 1, PART_LEGS, 0, 0, 256, 0},
    {false, 2, PART_LANDING_LEGS, 0, 0, 256, 0}, {true, 0, PART_LEGS, 0, 0, 768, 1},
    {true, 1, PART_LANDING_LEGS, 0, 0, 768, 1},  {true, 2, PART_ARM_GUN, -4, -17, 512, 1},
    {true, 3, PART_DASH_FLAME, 7, 24, 768, 0},
};

// Turning to the right.
constexpr int32_t FRAME_FACING_RIGHT = 3;
constexpr int32_t TURN_EVERY = 4;
constexpr int16_t EFFECT_FOOT_DUST = 8;

// The intro walker.
constexpr int32_t INTRO_HIT_POINTS = 1;
constexpr int32_t INTRO_ACTIVE_X = 160, INTRO_ACTIVE_Y = 80, INTRO_DRAW_BOX = 55;
constexpr double INTRO_FOOT_HEIGHT = 27.0;
constexpr int16_t PART_GUN = 39, PART_WALKING_LEGS = 38;
constexpr int16_t NEAR_GUN = 1;
constexpr WalkerPart INTRO_PARTS[] = {
    {false, 0, PART_GUN, 4, -4, 0, 0},
    {false, 1, PART_WALKING_LEGS, 0, 0, 256, 0},
    {true, 0, PART_WALKING_LEGS, 0, 0, 768, 1},
    {true, 1, PART_GUN, -4, -4, 0, 1},
};
constexpr int32_t EVEN_BACK_OFF_AFTER = 120, ODD_BACK_OFF_AFTER = 130;
constexpr double BACK_OFF_STEP = 0.1, BACK_OFF_SPEED = -1.9;
constexpr int32_t HITTABLE_AFTER_AGE = 79;
constexpr int16_t HIT_MODE_SHOT_HITS = 2;
// Firing ages are those with the given remainder modulo 48, below 76: 12 and 60 for even slots, 20
// and 68 for the odd one. Each walker therefore gets two shots.
constexpr int32_t FIRE_PERIOD = 48, EVEN_FIRE_AT = 12, ODD_FIRE_AT = 20, FIRE_BEFORE_AGE = 76;
constexpr int16_t GUN_TROOPER = 1;
constexpr double TROOPER_X = 40.0, TROOPER_Y = 280.0;
constexpr int32_t STATE_PUFFING = STATE_AFTER_DEATH;
constexpr int32_t BLAST_AFTER_AGE = 8;
constexpr int16_t EFFECT_PUFF = 1;

// The body bob of both walkers.
constexpr double WALK_BOB = 6.0;
constexpr int16_t CROUCH_DEPTH = 8, CROUCH_STEP = 2;

// Each part count becomes the highest index used plus one, not the number of rows, so a gap in a
// table would still be counted. ALLY_PARTS gives 3 back and 4 front parts, INTRO_PARTS gives 2 and
// 2.
template <int N>
void build_walker_parts(Actor& a, const WalkerPart (&parts)[N]) {
    int16_t back = 0, front = 0;
    for (const WalkerPart& w : parts) {
        ActorPart* list = w.front ? a.front_parts : a.back_parts;
        init_part(list, w.index, w.type, w.offset_x, w.offset_y, w.angle, 0);
        // init_part takes no variant, so it is written separately once the part is set up.
        list[w.index].variant = w.variant;
        int16_t& count = w.front ? front : back;
        if (w.index + 1 > count) count = static_cast<int16_t>(w.index + 1);
    }
    a.back_part_count = back;
    a.front_part_count = front;
}

// The setup both kinds share. Substate, boxes and parts are left to the caller, since the two
// kinds use them differently: substate is a walk-off delay for an ally and a step counter for an
// intro walker.
void start_walker(int slot, int32_t hit_points, int32_t frame, int32_t facing, double foot_height) {
    Actor& a = spawned_unit_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, hit_points);
    a.frame = frame;
    a.facing = facing;
    a.vx = a.vy = a.speed = 0.0;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(spawned_unit_pool, static_cast<int16_t>(slot), WALKER_CIRCLES, WALKER_CIRCLE_COUNT);
    a.pattern = 0;
    a.subtimer = 0;
    a.foot_height = foot_height;
    snap_to_ground(a.x, a.y, foot_height);
}

void start_ally_walker(int slot) {
    start_walker(slot, ALLY_HIT_POINTS, 0, ACTOR_FACING_LEFT, ALLY_FOOT_HEIGHT);
    Actor& a = spawned_unit_pool[slot];
    a.substate = START_OFFSET_BY_SLOT[slot % 3];
    set_boxes(a, ALLY_ACTIVE_BOX, ALLY_ACTIVE_BOX, ALLY_DRAW_X, ALLY_DRAW_Y);
    build_walker_parts(a, ALLY_PARTS);
}

void start_intro_walker(int slot) {
    // Starts on the last turning frame and already facing right, so an intro walker never goes
    // through turn_to_face_right.
    start_walker(slot, INTRO_HIT_POINTS, FRAME_FACING_RIGHT, ACTOR_FACING_RIGHT, INTRO_FOOT_HEIGHT);
    Actor& a = spawned_unit_pool[slot];
    a.hit_mode = 0;
    a.substate = 0;
    set_boxes(a, INTRO_ACTIVE_X, INTRO_ACTIVE_Y, INTRO_DRAW_BOX, INTRO_DRAW_BOX);
    build_walker_parts(a, INTRO_PARTS);
}

// Standing still the gait does not move, so neither does the bob; a walker
// crouches while its landing timer is high and rises as it runs out.
void walker_bob(Actor& a) {
    // The phase comes from the near legs, so the body rises and sinks in time with the legs.
    if (a.landing_timer == 0) {
        a.draw_offset_y = gait_bob(WALK_BOB, a.front_parts[NEAR_LEGS].base_angle);
    } else if (a.landing_timer >= WALK_OFF_CROUCH) {
        // Moves 2 a call, so a walker starting level reaches the full depth of 8 after four calls.
        a.draw_offset_y = approach_value_short(a.draw_offset_y, CROUCH_STEP, CROUCH_DEPTH);
    } else {
        a.draw_offset_y = approach_value_short(a.draw_offset_y, CROUCH_STEP, 0);
    }
}

void ally_walker_step(int slot, Actor& a) {
    // An exact match starts the walk-off once; from then on the countdown in dash_state keeps it
    // going.
    if (play_frame == a.substate + WALK_OFF_AFTER) a.dash_state = WALK_OFF_FRAMES;
    if (a.dash_state > 0) {
        --a.dash_state;
        // Renewed on every walk-off step, which holds the crouch; without it the body would go
        // back to bobbing once the timer ran out.
        a.landing_timer = WALK_OFF_CROUCH;
        turn_to_face_right(spawned_unit_pool, static_cast<int16_t>(slot));
        // The walk-off has its own branch, so no new burst can start during it, and one still
        // running is dropped by the arm while the walker turns.
        ease_speed(a, WALK_OFF_STEP, WALK_OFF_SPEED);
    } else if (a.age == (slot % 2 == 0 ? EVEN_BURST_AGE : ODD_BURST_AGE)) {
        // Only the near arm is triggered; the far arm's timer is left alone. Setting 1 merely
        // starts the count, and arm_burst does the firing over the following frames.
        if (a.subtimer < BURSTS_IN_CYCLE) a.front_parts[NEAR_ARM].fire_timer = 1;
        a.subtimer = (a.subtimer + 1) % BURST_CYCLE;
    }
    walker_bob(a);
    apply_walker_physics(spawned_unit_pool, static_cast<int16_t>(slot), a.speed, 0);
}

void intro_walker_step(int slot, Actor& a) {
    const bool even = slot % 2 == 0;
    // The speed goes negative while the walker still faces right, so it retreats to the left
    // without turning round. Substate counts the steps taken and is tested before it is raised.
    if (a.substate > (even ? EVEN_BACK_OFF_AFTER : ODD_BACK_OFF_AFTER)) ease_speed(a, BACK_OFF_STEP, BACK_OFF_SPEED);
    ++a.substate;
    // From age 80 on, past its last firing age, the walker can be hit. The allies' bursts start at
    // ages 92 and 104, so their shots come after this switch.
    if (a.age > HITTABLE_AFTER_AGE) a.hit_mode = HIT_MODE_SHOT_HITS;
    if (a.age % FIRE_PERIOD == (even ? EVEN_FIRE_AT : ODD_FIRE_AT) && a.age < FIRE_BEFORE_AGE) {
        a.front_parts[NEAR_GUN].fire_timer = 1;
        // The even slots also bring in one extra unit with each shot, at a fixed map point far
        // above the walkers, in whichever slot is free.
        if (even) spawn_spawned_unit(TROOPER_X, TROOPER_Y, GUN_TROOPER, 0, NO_SLOT);
    }
    walker_bob(a);
    apply_walker_physics(spawned_unit_pool, static_cast<int16_t>(slot), a.speed, 0);
}

// Death takes two stages. The first call makes the small puffs and restarts the age; once the age
// passes 8 the slot is freed and a last puff appears at a random angle. Any other state falls
// through untouched.
void intro_walker_dying(Actor& a) {
    if (a.state == STATE_DYING) {
        explode_small_puffs(a.x, a.y, 1, 0);
        a.state = STATE_PUFFING;
        a.age = 0;
    } else if (a.state == STATE_PUFFING && a.age > BLAST_AFTER_AGE) {
        a.state = STATE_FREE;
        const int r = rt::rand();
        spawn_effect(EFFECT_PUFF, a.x, a.y, static_cast<int16_t>(r % 1024), 0, 0.0, EFFECT_UPPER_LAYER);
    }
}

}  // namespace

// Steps the picture from 0 to 3 on ages divisible by 4 and updates the facing on the other calls.
// First called at age 169 on frame 0, it turns at once to frame 1, reaches frame 2 at 172 and
// frame 3 at 176, and faces right at 177. Later calls change nothing.
void turn_to_face_right(Actor* pool, int16_t slot) {
    Actor& a = pool[slot];
    const int32_t facing_before = a.facing;
    if (a.frame < FRAME_FACING_RIGHT && a.age % TURN_EVERY == 0) {
        ++a.frame;
    } else {
        a.facing = a.frame == FRAME_FACING_RIGHT ? ACTOR_FACING_RIGHT : ACTOR_FACING_TURNING;
    }
    // Frame 0 is the left-facing picture, so a turn that begins between two steps moves straight
    // on to frame 1.
    if (a.facing == ACTOR_FACING_TURNING && a.frame == 0) a.frame = 1;
    // Comparing with the facing on entry limits the dust to the one call in which the turn begins.
    if (a.facing != facing_before && a.facing == ACTOR_FACING_TURNING) {
        spawn_effect(EFFECT_FOOT_DUST, a.x, a.y + a.foot_height, a.ground_slope, 0, 0.0, EFFECT_UPPER_LAYER);
    }
}

void stage4_ally_walker_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    // Setup comes before the view test, so a new walker is placed and given its parts even when it
    // is out of view.
    if (a.state == STATE_NEW) start_ally_walker(slot);
    if (is_box_off_screen(a.x, a.y, ALLY_DRAW_X, ALLY_DRAW_Y)) return;  // frozen while out of view
    if (a.state == STATE_ACTIVE) ally_walker_step(slot, a);
    if (stage_phase == PHASE_PLAY) a.state = STATE_FREE;
}

void stage4_intro_walker_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) start_intro_walker(slot);
    if (is_box_off_screen(a.x, a.y, INTRO_DRAW_BOX, INTRO_DRAW_BOX)) return;
    if (a.state == STATE_ACTIVE) {
        intro_walker_step(slot, a);
    } else {
        intro_walker_dying(a);
    }
    // Comes last so that it overrides whatever state the step or the dying code has just set; a
    // walker still alive leaves without an explosion.
    if (stage_phase == PHASE_PLAY) a.state = STATE_FREE;
}

// ---- guns ---------------------------------------------------------------------------

namespace {

constexpr int GUN_GAIT_RATE = 4;
constexpr int16_t SWING_PHASE = 256, FAR_GUN_PHASE = 512;
constexpr double SWING = 2.0;
constexpr int GUN_TURN = 8;
constexpr double GUN_RECOIL = 3.0;

// The ally walker's arm gun.
constexpr double ARM_AIM_X = 0.0, ARM_AIM_Y = 1560.0;
constexpr int32_t NEAR_ARM_LEFT_FRAME = 0, FAR_ARM_LEFT_FRAME = 2, NEAR_ARM_RIGHT_FRAME = 1, FAR_ARM_RIGHT_FRAME = 3;
// A circle is 1024 units, with 512 left, 0 right and 768 straight up. The right arc mirrors the
// left one: 512 - 704 wraps to 832 and 512 - 448 gives 64, so it runs from 832 through 0 to 64.
constexpr int16_t LEFT_ARC_FROM = 448, LEFT_ARC_TO = 704, RIGHT_ARC_FROM = 832, RIGHT_ARC_TO = 64;
constexpr int16_t AHEAD_LEFT = 512, AHEAD_RIGHT = 0;
// Counted in fire_timer, which starts at 1 and is raised before it is tested: shots leave at 24,
// 28 and 32, and the count returns to 0 at 34.
constexpr int16_t BURST_AFTER = 20, SHOT_EVERY = 4, BURST_END_AFTER = 33;
constexpr double ARM_MUZZLE_ALONG = 41.0, ARM_MUZZLE_ACROSS = 1.0;
constexpr int16_t ARM_SHOT_LEVEL = 1;
constexpr double CASING_DX = 26.0, CASING_DY = -10.0;
constexpr int16_t CASING_FRAME = 1;

// The intro walker's gun, aimed at where its slot's target stands.
struct AimPoint {
    double x, y;
};
// Indexed by the walker's slot, so the script must put the intro walkers in slots 0 to 2; a higher
// slot falls back to the first point.
constexpr AimPoint GUN_AIM_BY_SLOT[3] = {{560.0, 1320.0}, {560.0, 1480.0}, {560.0, 1560.0}};
constexpr int32_t NEAR_GUN_FRAME = 1, FAR_GUN_FRAME = 3;
constexpr double GUN_MUZZLE_ALONG = 36.0, GUN_MUZZLE_ACROSS = 10.0;
constexpr int16_t GUN_SHOT_LEVEL = 0;

void start_gun(ActorPart& p, ActorPart* parts, uint16_t index) {
    start_part(p);
    clear_part_hit_circles(parts, index);
    p.frame = 0;
}

// Follows the walker and swings with its gait; false once the walker is gone.
bool follow_walker(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_gun(p, parts, index);
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return false;
    const Actor& walker = pool[slot];
    // The gun keeps its own gait phase, driven by the walker's ground speed, so the swing stops
    // where it is when the walker stands still.
    advance_gait_phase(GUN_GAIT_RATE, &p.base_angle, walker.ground_speed, 0);
    int b = p.base_angle + SWING_PHASE;
    // Half a circle apart, the two guns swing in opposite directions. At phase 256 the near gun
    // uses 512 and shifts 2 left, while the far one wraps to 0 and shifts 2 right.
    if (p.variant == 0) b += FAR_GUN_PHASE;
    // Must come before the table lookups: a phase of 1023 plus both offsets would give 1791,
    // beyond a full circle.
    b = wrap_angle(b);
    p.x += SWING * cos_table[b];
    // Adding the walker's draw offset keeps the gun on the bobbing body. The absolute value makes
    // both guns lift together although they swing apart.
    p.y = p.y + walker.draw_offset_y - std::fabs(SWING * sin_table[b]);
    return true;
}

// The sideways muzzle offset is turned along with the gun, so pointing left would put it on the
// opposite side of the barrel; the minus sign brings it back.
double across_sign(const ActorPart& p) { return p.facing == ACTOR_FACING_LEFT ? -1.0 : 1.0; }

// Reflects an angle left to right and keeps its height: 512 becomes 0, and 704 becomes 832.
void mirror_angle(ActorPart& p) { p.angle = static_cast<int16_t>(wrap_angle(512 - p.angle)); }

// The front arm aims into its arc only while the player is on the side the
// walker faces; otherwise it points straight ahead.
int aim_arm(const Actor& walker, ActorPart& p, int aim) {
    const bool near = p.variant == 1;
    if (p.facing == ACTOR_FACING_LEFT) {
        p.frame = near ? NEAR_ARM_LEFT_FRAME : FAR_ARM_LEFT_FRAME;
        // The far arm is set straight ahead at once, and returning the same angle leaves the
        // caller nothing to turn.
        if (!near) {
            p.angle = AHEAD_LEFT;
            return AHEAD_LEFT;
        }
        const int target = player.x < walker.x
                               ? clamp_angle_to_arc(static_cast<int16_t>(aim), LEFT_ARC_FROM, LEFT_ARC_TO, walker.angle)
                               : AHEAD_LEFT;
        // An angle left over from the other facing is flipped at once. Without this the arm would
        // swing through half a circle at 8 a frame, about 64 frames, while the walker already
        // faces the new way.
        if (p.angle > 768 || p.angle < 256) mirror_angle(p);
        return target;
    }
    if (p.facing == ACTOR_FACING_RIGHT) {
        p.frame = near ? NEAR_ARM_RIGHT_FRAME : FAR_ARM_RIGHT_FRAME;
        if (!near) {
            p.angle = AHEAD_RIGHT;
            return AHEAD_RIGHT;
        }
        const int target = walker.x < player.x ? clamp_angle_to_arc(static_cast<int16_t>(aim), RIGHT_ARC_FROM,
                                                                    RIGHT_ARC_TO, walker.angle)
                                               : AHEAD_RIGHT;
        if (p.angle > 256 && p.angle < 768) mirror_angle(p);
        return target;
    }
    p.frame = -1;  // hidden while the walker turns, and any burst is dropped
    p.fire_timer = 0;
    return aim;
}

// Three allied shots 4 frames apart, each with its casing and one draw.
void arm_burst(const Actor& walker, ActorPart& p) {
    if (p.fire_timer < 1) return;
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    const int16_t t = p.fire_timer;
    if (t > BURST_AFTER && t % SHOT_EVERY == 0) {
        p.recoil = GUN_RECOIL;
        const double across = ARM_MUZZLE_ACROSS * across_sign(p);
        fire_ally_shot(offset_x_by_angle(p.x, ARM_MUZZLE_ALONG, across, p.angle),
                       offset_y_by_angle(p.y, ARM_MUZZLE_ALONG, across, p.angle), p.angle, ARM_SHOT_LEVEL);
        const bool walker_left = walker.facing == ACTOR_FACING_LEFT;
        // The casing leaves 26 behind the arm's position, to the right of a walker facing left and
        // to the left of one facing right.
        eject_casing(walker_left ? p.x + CASING_DX : p.x - CASING_DX, p.y + CASING_DY, !walker_left, CASING_FRAME);
    }
    if (p.fire_timer > BURST_END_AFTER) p.fire_timer = 0;
}

}  // namespace

void stage4_ally_walker_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    if (!follow_walker(pool, slot, parts, index)) return;
    ActorPart& p = parts[index];
    const Actor& walker = pool[slot];
    const int aim = angle_to_point(p.x, p.y, ARM_AIM_X, ARM_AIM_Y);
    const int target = aim_arm(walker, p, aim);
    // Turning comes before the burst, so each shot leaves along the angle the arm has in this
    // frame, and the arm goes on tracking between shots.
    p.angle = static_cast<int16_t>(turn_toward_angle(target, p.angle, GUN_TURN));
    arm_burst(walker, p);
}

void stage4_intro_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    if (!follow_walker(pool, slot, parts, index)) return;
    ActorPart& p = parts[index];
    const AimPoint& at = GUN_AIM_BY_SLOT[slot < 3 ? slot : 0];
    p.frame = p.variant == 1 ? NEAR_GUN_FRAME : FAR_GUN_FRAME;
    p.angle = static_cast<int16_t>(turn_toward_angle(angle_to_point(p.x, p.y, at.x, at.y), p.angle, GUN_TURN));
    if (p.fire_timer <= 0) return;
    // Cleared on the same frame, so one trigger from the walker gives a single shot, unlike the
    // ally arm's counted burst.
    p.fire_timer = 0;
    p.recoil = GUN_RECOIL;
    const double across = GUN_MUZZLE_ACROSS * across_sign(p);
    fire_ally_shot(offset_x_by_angle(p.x, GUN_MUZZLE_ALONG, across, p.angle),
                   offset_y_by_angle(p.y, GUN_MUZZLE_ALONG, across, p.angle), p.angle, GUN_SHOT_LEVEL);
}
