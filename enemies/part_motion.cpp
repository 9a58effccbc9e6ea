// Part and joint motion.
#include "enemies/part_motion.h"

// Still to come: the legs stay as they are.
void update_landing_legs_part(Actor*, uint16_t, ActorPart*, uint16_t, int16_t) {}
