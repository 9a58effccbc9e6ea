// Stage 6's events: the boss's timeline, the picture at the far right, and the
// pulse its set pieces act on.
#include "records/game_state.h"
#include "records/map_layers.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "stages/stage6/handlers.h"

namespace {

constexpr int16_t BACKGROUND_PICTURE = 2;
constexpr double PICTURE_FROM_VIEW_X = 4800.0;
constexpr int32_t BOSS_TIMELINE_FLOOR = -512;
constexpr int16_t PULSE_INTERVAL = 180;
constexpr int16_t PULSE_INTERVAL_HARD = 192;
constexpr int16_t PULSE_SHORTER_BY = 80;

}  // namespace

void stage6_events() {
    far_background_scroll = 0;
    background_fade = -scroll_x >= PICTURE_FROM_VIEW_X ? BACKGROUND_PICTURE : 0;
    if (boss_triggers[1] && stage_timeline > BOSS_TIMELINE_FLOOR) stage_timeline -= 2;
    if (stage_event_value > 0) stage_event_value -= 1;
    const int16_t base = get_difficulty() <= DIFFICULTY_NORMAL ? PULSE_INTERVAL : PULSE_INTERVAL_HARD;
    const int16_t interval = scale_interval_by_difficulty(base);
    if (interval > 0 && play_frame % interval == 0) stage_event_value = interval - PULSE_SHORTER_BY;
}
