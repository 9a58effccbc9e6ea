// The stage-6 turrets, their guns and the electric discharges.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 ceiling turret.
void stage6_ceiling_turret_a_update(int) {}

// Stage-6 floor turret.
void stage6_floor_turret_a_update(int) {}

// Stage-6 ceiling turret.
void stage6_ceiling_turret_b_update(int) {}

// Stage-6 floor turret.
void stage6_floor_turret_b_update(int) {}

// Stage-6 ceiling turret.
void stage6_ceiling_turret_c_update(int) {}

// Stage-6 electric discharge.
void stage6_electric_discharge_update(int) {}

// Stage-6 discharge emitter.
void stage6_ceiling_discharge_emitter_update(int) {}

// Stage-6 discharge emitter.
void stage6_floor_discharge_emitter_update(int) {}

// Stage-6 ceiling and floor turret gun.
void stage6_turret_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
