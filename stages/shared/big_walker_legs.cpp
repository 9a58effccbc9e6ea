// The legs of the two big walking bosses.
#include "stages/shared/big_walker_legs.h"

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/maths.h"

using namespace enemy_steps;

namespace {

constexpr int LEG_RATE = 20;
constexpr int16_t LEG_SHAKE = 8, STEP_PAUSE = 32;
constexpr int16_t HIT_MODE_STOPS_SHOTS = 2;
constexpr int16_t HIP = 0, SHIN = 1, FOOT = 2;
constexpr HitCircle HIP_CIRCLES[] = {{50, 0, 0}, {31, 76, 3}, {35, 130, -9}};
constexpr HitCircle SHIN_CIRCLES[] = {{36, 23, 3}, {38, 90, -6}, {30, 147, 3}};
constexpr HitCircle FOOT_CIRCLES[] = {{44, 34, 0}, {22, 52, 53}};
// Near feet use frames 2 to 4, so far feet use 8 to 10.
constexpr int32_t BACK_LEG_FRAMES = 6;
// The foot by the hip's phase: lifted inside (640, 896), rising inside
// (576, 960) otherwise, flat outside.
constexpr int FOOT_LIFTED_FROM = 640, FOOT_LIFTED_TO = 896, FOOT_RISING_FROM = 576, FOOT_RISING_TO = 960;
constexpr int32_t FOOT_LIFTED_FRAME = 4, FOOT_RISING_FRAME = 3, FOOT_FLAT_FRAME = 2;
constexpr int HIP_LEVEL_TURN = 2;
constexpr double SHIN_TOPPLE_RADIUS = 200.0;
constexpr int SHIN_TOPPLE_EVERY = 10;
constexpr int16_t SHIN_FALLEN_ANGLE = 512;

// The bounds are strict and the narrower range is tested first, since it lies inside the wider
// one. Phase 700 gives frame 4 on the near leg and 10 on the far one; phase 640 itself is still
// rising, frame 3 or 9.
int32_t foot_frame(const ActorPart& p) {
    const int phase = p.base_angle;
    int32_t frame = FOOT_FLAT_FRAME;
    if (phase > FOOT_LIFTED_FROM && phase < FOOT_LIFTED_TO) {
        frame = FOOT_LIFTED_FRAME;
    } else if (phase > FOOT_RISING_FROM && phase < FOOT_RISING_TO) {
        frame = FOOT_RISING_FRAME;
    }
    return frame + (p.variant == 1 ? 0 : BACK_LEG_FRAMES);
}

}  // namespace

void start_big_walker_leg(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_part(p);
    if (p.variant != 1) return;  // the far leg neither stops shots nor hurts
    p.hit_mode = HIT_MODE_STOPS_SHOTS;
    if (p.segment == HIP) set_part_hit_circles(parts, index, HIP_CIRCLES, 3);
    if (p.segment == SHIN) set_part_hit_circles(parts, index, SHIN_CIRCLES, 3);
    if (p.segment == FOOT) set_part_hit_circles(parts, index, FOOT_CIRCLES, 2);
}

bool walk_big_walker_leg(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const BigWalkerStride& stride) {
    ActorPart& p = parts[index];
    // On false the shin's angle and the foot's frame are left as they were.
    if (!update_leg_part(pool, slot, parts, index, LEG_RATE, stride.hip_from, stride.hip_to, stride.knee, LEG_SHAKE,
                         STEP_PAUSE)) {
        return false;
    }
    if (p.segment == SHIN && stride.shin_from_hip) {
        // The angle is built from the hip's current one, so the shin shows this frame's swing only
        // if the hip part was updated before it. The product is taken before the integer division:
        // hip 100, work value 30 and knee 40 give 100 + 20 + 40 = 160, where 2 / 3 alone would be
        // 0.
        p.angle = static_cast<int16_t>(wrap_angle(parts[p.parent_part].angle + work_a(p) * 2 / 3 + stride.knee));
    } else if (p.segment == FOOT) {
        p.frame = foot_frame(p);
    }
    return true;
}

void topple_big_walker_leg(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // This path does not go through the common leg step, so the age is counted here. The foot has
    // no branch below and keeps its place.
    count_part_age(p);
    if (p.segment == HIP) {
        attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
        p.angle = static_cast<int16_t>(turn_toward_angle(0, p.angle, HIP_LEVEL_TURN));
    } else if (p.segment == SHIN) {
        topple_part(parts, index, SHIN_TOPPLE_RADIUS, SHIN_TOPPLE_EVERY, SHIN_FALLEN_ANGLE);
    }
}
