// Stage 3's events: the walk to the elevator, and the picture behind the shaft.
#include "records/game_state.h"
#include "records/map_layers.h"
#include "stages/stage3/handlers.h"

namespace {

constexpr double ELEVATOR_WALK_FROM_X = 4000.0;
constexpr double ELEVATOR_STOP_X = 4480.0;
constexpr double SHAFT_PICTURE_TOP_Y = 440.0;
constexpr int16_t BACKGROUND_PICTURE = 2;

}  // namespace

void stage3_events() {
    if (stage_area == 1) {
        far_background_scroll = 0;
        if (stage_phase == PHASE_PLAY && player.x >= ELEVATOR_WALK_FROM_X) stage_phase = PHASE_WALK_RIGHT;
        if (stage_phase != PHASE_NO_CONTROL && player.x >= ELEVATOR_STOP_X) stage_phase = PHASE_NO_CONTROL;
        return;
    }
    far_background_scroll = 1;
    background_fade = -scroll_y <= SHAFT_PICTURE_TOP_Y ? BACKGROUND_PICTURE : 0;
}
