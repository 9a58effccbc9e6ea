// The opening, the title intro, the briefings and the ending: for now each
// shows its name, waits for its length or a button, and moves on.
#include "shell/story_scenes.h"

#include "platform/platform.h"
#include "shell/game_loop.h"
#include "shell/input_replay.h"
#include "shell/scene_assets.h"

namespace {

constexpr int OPENING_FRAMES = 600;
constexpr int TITLE_INTRO_FRAMES = 500;
constexpr int BRIEFING_FRAMES = 300;
constexpr int ENDING_FRAMES = 600;
constexpr int NAME_X = 260;
constexpr int NAME_Y = 230;

bool pressed(int binding) { return get_button_hold_count(pad_bindings[binding]) == 1; }
bool fire_or_jump_pressed() { return pressed(BIND_FIRE) || pressed(BIND_JUMP); }

// Counts the scene's frames; true once its length has passed or a button went down.
bool scene_finished(int length) {
    scene_frame += 1;
    return scene_frame > length || fire_or_jump_pressed();
}

void leave_scene_for(int next_scene) {
    scene = next_scene;
    scene_frame = 0;
}

void draw_scene_name(const char* name) { text_draw_string(NAME_X, NAME_Y, name, gfx_make_color(225, 225, 225)); }

}  // namespace

// Minimal opening: waits for its length, then returns to the title.
void update_opening_scene() {
    if (!scene_finished(OPENING_FRAMES)) return;
    leave_scene_for(SCENE_BACK_TO_TITLE);
    unload_opening_assets();
}

void draw_opening() { draw_scene_name("OPENING"); }

// Minimal title intro: 500 frames or fire or jump, then the title menu.
void update_title_intro_scene() {
    if (scene_finished(TITLE_INTRO_FRAMES)) leave_scene_for(SCENE_TITLE_MENU);
}

void draw_title_intro() { draw_scene_name("ZORVATH"); }

// Minimal briefing: waits for its length, then loads the stage.
void update_briefing_scene() {
    if (!scene_finished(BRIEFING_FRAMES)) return;
    leave_scene_for(SCENE_STAGE_LOAD);
    unload_briefing_assets();
}

void draw_briefing() { draw_scene_name("BRIEFING"); }

// Minimal ending: waits for its length, then the run is finished.
void update_ending_scene() {
    if (!scene_finished(ENDING_FRAMES)) return;
    leave_scene_for(SCENE_GAME_END);
    unload_ending_assets();
}

void draw_ending() { draw_scene_name("ENDING"); }
