// The stage-1 background battle: squads, formations, the warship wreck.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-1 background ally squad.
void stage1_ally_squad_update(int) {}

// Stage-1 background enemy squad.
void stage1_enemy_squad_update(int) {}

// Stage-1 ally reinforcement squad.
void stage1_ally_reinforcement_update(int) {}

// Stage-1 ally trio.
void stage1_ally_trio_a_update(int) {}

// Stage-1 ally trio.
void stage1_ally_trio_b_update(int) {}

// Stage-1 warship wreck.
void stage1_warship_wreck_update(int) {}

// Stage-1 background battle unit.
void stage1_battle_unit_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-1 warship wreck blast.
void stage1_warship_wreck_blast_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
