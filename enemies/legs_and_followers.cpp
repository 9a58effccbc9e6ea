// The common leg, track, chain and follower parts of both sheet sets.
// Unless built below, a handler's behaviour is still to come and it leaves its
// record as it is.
#include "enemies/legs_and_followers.h"

#include "enemies/part_motion.h"
#include "enemies/stage_handlers.h"
#include "world/game_state.h"

namespace {

constexpr int16_t SILENT_LANDING_LEGS = 0;
constexpr int16_t OVERLAY_STAGE = 3;  // part type 43 is the boss's overlay there

}  // namespace

void common_landing_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_landing_legs_part(pool, slot, parts, index, SILENT_LANDING_LEGS);
}

void common_grounded_walking_legs_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
// In stage 3 part type 43 is the tentacle boss's pulsing overlay; the leg
// chain itself is still to come.
void common_leg_chain_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    if (stage_number == OVERLAY_STAGE) stage3_boss_overlay_update(pool, slot, parts, index);
}
void common_long_walking_legs_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void common_walking_legs_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_jointed_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_large_track_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_leg_chain_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_paired_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_small_track_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_chain_segment_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_follower_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_lagging_follower_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_landing_legs_or_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_legs_or_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
