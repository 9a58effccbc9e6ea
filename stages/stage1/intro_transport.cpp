// The stage-1 intro: the transport that carries the mech in and the ally walkers.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-1 intro transport.
void stage1_transport_update(int) {}

// Stage-1 ally walker.
void stage1_ally_walker_update(int) {}

// Stage-1 ally walker arm.
void stage1_ally_walker_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
