// The stage-4 boss, a walking mech, its weapons, and the dust streaks.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-4 boss, a walking mech.
void stage4_boss_update(int) {}

// Stage-4 dust streak.
void stage4_dust_streak_update(int) {}

// Stage-4 boss leg segment.
void stage4_boss_leg_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 boss arm segment.
void stage4_boss_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 boss knee plate.
void stage4_boss_knee_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 boss shell cannon.
void stage4_boss_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 boss mortar tube.
void stage4_boss_mortar_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 boss giant laser.
void stage4_boss_laser_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
