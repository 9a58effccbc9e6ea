// The blade mech parts that the mid-bosses of stages 5 and 6 wear.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 mid-boss leg segment.
void stage6_midboss_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 mid-boss blade arm shown while facing right.
void stage6_midboss_right_blade_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 mid-boss blade arm shown while facing left.
void stage6_midboss_left_blade_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 mid-boss booster.
void stage6_midboss_booster_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 mid-boss top plate.
void stage6_midboss_top_plate_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 mid-boss flyer launcher.
void stage6_midboss_flyer_launcher_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
