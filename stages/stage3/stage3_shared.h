// What stage 3's set pieces share beyond the handler tables: the hatch a
// rising tentacle links to, how far a part leans from straight up, and the
// first frame of the wreck's screen-fixed scenery.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// Among the hatches in spawned-unit slots 22 to 31 that no root holds, the one
// whose x is nearest the part's (within 2000 px; the lowest slot on a tie),
// linked to the part; -1 when none.
int16_t link_nearest_free_hatch(ActorPart* parts, uint16_t index, int16_t boss_slot);
// Side 1: |768 - angle|; any other side: minus the clockwise turn from 768.
int part_tilt_from_up(ActorPart* parts, uint16_t index, int16_t side);

// Active, age, frame, speed, angle, heading and pattern 0, always active,
// drawn within 32 px.
void init_stage3_scenery_object(int slot);
