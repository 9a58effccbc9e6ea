// The common arm and gun parts of both sheet sets.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/arms_and_guns.h"

void half1_flyer_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_gun_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_punch_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_twin_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half1_walker_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_heavy_pile_gun_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_pile_gun_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void half2_punch_arm_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
