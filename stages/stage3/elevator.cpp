// The stage-3 elevator that carries the mech into the second area.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-3 elevator.
void stage3_elevator_update(int) {}

// Stage-3 elevator rider.
void stage3_elevator_player_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
