// The stage-4 intro drop: the script, the containers, their hatches, walls and landing blast.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-4 intro set piece.
void stage4_intro_script_update(int) {}

// Stage-4 standing container.
void stage4_open_container_update(int) {}

// Stage-4 drop container.
void stage4_drop_container_update(int) {}

// Stage-4 container hatch.
void stage4_container_hatch_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 landing blast.
void stage4_container_landing_blast_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-4 container wall panel.
void stage4_container_wall_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
