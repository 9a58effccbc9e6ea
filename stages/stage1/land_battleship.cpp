// The stage-1 mid-boss, a land battleship on tracks, its parts and the buildings it crushes.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-1 mid-boss, a land battleship.
void stage1_midboss_update(int) {}

// Stage-1 building.
void stage1_building_update(int) {}

// Stage-1 mid-boss track unit.
void stage1_midboss_track_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 mid-boss core.
void stage1_midboss_core_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 mid-boss turret.
void stage1_midboss_turret_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 mid-boss main gun.
void stage1_midboss_main_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 mid-boss anti-air gun.
void stage1_midboss_aa_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
