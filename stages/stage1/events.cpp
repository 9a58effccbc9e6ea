// Stage 1's events: the mech drops in, and control begins when it first lands.
#include "records/game_state.h"
#include "stages/stage1/handlers.h"

void stage1_events() {
    if (player.airborne_frames == 0) stage_phase = PHASE_PLAY;
}
