// The stage-6 boss body, its core and armour plates.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 boss.
void stage6_boss_update(int) {}

// Stage-6 boss core.
void stage6_boss_core_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-6 boss armour plate.
void stage6_boss_armor_plate_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
