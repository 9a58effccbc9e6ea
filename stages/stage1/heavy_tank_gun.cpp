// The gun that stage 1's heavy tanks carry.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-1 tank gun.
void stage1_tank_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
