// The stage-5 mothership, its wreck, beams, damage and thrusters.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 mothership.
void stage5_mothership_update(int) {}

// Stage-5 mothership wreck half.
void stage5_mothership_wreck_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 beam striking the mothership.
void stage5_mothership_beam_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 mothership damage spot.
void stage5_mothership_damage_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 mothership thruster flame.
void stage5_mothership_thruster_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
