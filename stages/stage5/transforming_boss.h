// The stage-5 boss's phases and where its parts sit in its two lists; the
// body orders its weapons by writing their fire timers.
#pragma once

#include <cstdint>

namespace stage5_boss {

// Actor.pattern.
enum Phase : int16_t {
    FLY_IN_FROM_RIGHT = 0,
    HOVER_RIGHT = 1,
    LEAVE_LEFT = 2,
    FLY_IN_FROM_LEFT = 3,
    HOVER_LEFT = 4,
    LEAVE_RIGHT = 5,
};

inline bool flying_in(int phase) { return phase == FLY_IN_FROM_RIGHT || phase == FLY_IN_FROM_LEFT; }
inline bool hovering(int phase) { return phase == HOVER_RIGHT || phase == HOVER_LEFT; }
inline bool transforming(int phase) { return phase == LEAVE_LEFT || phase == LEAVE_RIGHT; }

// Back list.
constexpr int16_t BEAM_CANNON = 0, FAR_LEG_JET = 1, FAR_LEG_ROOT = 2, FAR_LEG_POD = 3, FAR_LEG_MIDDLE = 4,
                  FAR_LEG_END = 5, BACK_JET = 6;
// Front list.
constexpr int16_t DRONE_LAUNCHER = 0, NEAR_LEG_ROOT = 1, NEAR_LEG_POD = 2, NEAR_LEG_MIDDLE = 3, NEAR_LEG_END = 4,
                  NEAR_LEG_JET = 5, BODY_POD = 6, ARM_ROOT = 7, OVERLAY = 8, ARM_GUN = 9, TARGET_MARKER = 10;

// The weapons' orders.
constexpr int16_t BEAM_ORDER = 160, GUN_ORDER = 50, POD_ORDER = 180, LAUNCHER_ORDER = 260;

constexpr int32_t STATE_FALLING = 4;  // the wreck's fall after the death blast

}  // namespace stage5_boss
