// The common turret, beam cannon and launcher parts of both sheet sets.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/turrets_and_launchers.h"

void half1_beam_cannon_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_turret_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_gun_pod_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_missile_bay_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_rocket_launcher_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_turret_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
