// The biped mech mid-boss's legs and punching arms, shared by stages 2 to 6.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Mech mid-boss punching arm shown while facing right.
void common_mech_right_punch_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Mech mid-boss jumping legs.
void common_mech_jumping_legs_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Mech mid-boss punching arm shown while facing left.
void common_mech_left_punch_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Mech mid-boss walking legs.
void common_mech_walking_legs_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Mech mid-boss landing legs.
void common_mech_landing_legs_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
