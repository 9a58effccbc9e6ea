// The program's entry, the scene state machine and the frame loop.
#pragma once

#include <cstdint>

enum {
    SCENE_BOOT = 0,
    SCENE_BACK_TO_TITLE = 1,
    SCENE_TITLE_MENU = 2,
    SCENE_STAGE_LOAD = 99,
    SCENE_PLAY = 100,
    SCENE_CONTINUE = 998,
    SCENE_PRACTICE_END = 999,
    SCENE_GAME_OVER = 1000,
    SCENE_GAME_END = 1001,
    SCENE_STAGE_CLEAR = 1002,
    SCENE_OPENING_LOAD = 2000,
    SCENE_OPENING = 2001,
    SCENE_TITLE_INTRO = 2002,
    SCENE_ENDING_LOAD = 3000,
    SCENE_ENDING = 3001,
    SCENE_BRIEFING_LOAD = 5000,
    SCENE_BRIEFING = 5001,
    SCENE_QUIT = 9999,
};

constexpr int FRAME_PERIOD_MS = 17;

extern int32_t scene;
extern int32_t scene_frame;
extern int16_t frame_wait_ms;
extern int32_t last_frame_end_ms;
extern int32_t fps_window_start_ms;
extern int32_t fps_frame_count;
extern int16_t fps;
extern uint8_t paused;
extern uint8_t return_to_title;
extern int16_t fast_forward;
extern int16_t fast_forward_phase;
extern int32_t end_countdown;
extern int16_t continues_left;
extern uint8_t demo_replay_playing;

// [difficulty][0..3]: item bonus, kill scores, stage-clear time factor.
extern int32_t difficulty_table[4][4];
// [main weapon][special weapon]: special-weapon uses per stage.
extern int16_t special_stock_table[3][3];

int WinMain(void* instance, void* previous_instance, char* command_line, int show_mode);
// WinMain is run_start_up, then run_one_frame until it returns false, then
// run_shutdown; tests and tools drive the same steps one frame at a time.
bool run_start_up();    // false when the game library cannot start
bool run_one_frame();   // false when the loop ends
void run_shutdown();
bool begin_frame();
bool end_frame();
void run_frame_scene();         // the scene switch of one frame
// The play scene's world updates of one unpaused frame (no drawing).
void run_play_updates();
void unload_scene_assets();
void init_game_at_boot();
