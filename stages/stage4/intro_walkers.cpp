// The stage-4 intro and ally walkers and their guns.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-4 ally walker.
void stage4_ally_walker_update(int) {}

// Stage-4 intro walker.
void stage4_intro_walker_update(int) {}

// Stage-4 ally walker arm gun.
void stage4_ally_walker_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 intro walker gun.
void stage4_intro_walker_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
