// The end-of-run screens and the stage-clear tally, for now only their routing.
#include "shell/game_over.h"

#include "platform/platform.h"
#include "shell/game_loop.h"
#include "shell/input_replay.h"
#include "world/game_state.h"

namespace {

constexpr int ANSWER_AFTER_FRAMES = 120;
constexpr int LAST_STAGE = 7;

bool fire_pressed() { return get_button_hold_count(pad_bindings[BIND_FIRE]) == 1; }

bool screen_done() { return scene_frame > ANSWER_AFTER_FRAMES || (scene_frame > 1 && fire_pressed()); }

}  // namespace

// Minimal end screen: after a while, or on fire, back to the opening.
void update_game_over_scene() {
    scene_frame += 1;
    if (!screen_done()) return;
    scene = SCENE_OPENING_LOAD;
    scene_frame = 0;
}

void draw_game_over_screen() {
    text_draw_string(260, 210, scene == SCENE_PRACTICE_END ? "GAME END" : "GAME OVER", gfx_make_color(255, 255, 255));
}

// Minimal tally: after a while, or on fire, on to the next stage (through its
// briefing in a new game), the practice end, or the ending after the last stage.
void update_stage_clear_scene() {
    scene_frame += 1;
    if (!screen_done()) return;
    scene_frame = 0;
    if (get_game_mode() == MODE_PRACTICE) {
        scene = SCENE_PRACTICE_END;
        return;
    }
    if (stage_number >= LAST_STAGE) {
        scene = SCENE_ENDING_LOAD;
        return;
    }
    stage_number += 1;
    scene = get_game_mode() == MODE_START ? SCENE_BRIEFING_LOAD : SCENE_STAGE_LOAD;
}

void draw_stage_clear_screen() {
    text_draw_string(240, 210, "STAGE CLEAR", gfx_make_color(255, 255, 255));
}
