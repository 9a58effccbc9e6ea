// The program's entry, the scene state machine and the frame loop.
#pragma once

#include <cstdint>

#include "records/run_state.h"

// The frame clock and the frames-per-second count (fps is run state).
extern int32_t last_frame_end_ms;
extern int32_t fps_window_start_ms;
extern int32_t fps_frame_count;

int WinMain(void* instance, void* previous_instance, char* command_line, int show_mode);
// WinMain is run_start_up, then run_one_frame until it returns false, then
// run_shutdown; tests and tools drive the same steps one frame at a time.
bool run_start_up();   // false when the game library cannot start
bool run_one_frame();  // false when the loop ends
void run_shutdown();
int game_exit_status();  // WinMain's: 1 once a stage map could not be read, else 0
bool begin_frame();
bool end_frame();
void run_frame_scene();  // the scene switch of one frame
void unload_scene_assets();
// set_frame_drawing and frame_drawing_on, which the scenes read, are the run
// state's (records/run_state.h).
void init_game_at_boot();
