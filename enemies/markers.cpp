// The common marker parts: the FATAL and TARGET markers and the dash flame.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/markers.h"

void common_dash_flame_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void common_fatal_marker_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
void common_target_marker_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
