// Shared between the platform layer's own files only; the game never includes it.
#pragma once

#include <SDL.h>

#include <cstdint>

// Window and renderer (owned by the system/graphics files).
SDL_Window* platform_window();
SDL_Renderer* platform_renderer();         // what images, text and drawing use
SDL_Renderer* platform_window_renderer();  // what presents to the window
bool platform_headless();                  // dummy or offscreen video driver

// Standard error sent to /dev/null between the two calls (libraries under SDL
// print their own complaints); begin returns what end needs to put it back.
int platform_quiet_stderr_begin();
void platform_quiet_stderr_end(int saved);

// Input (owned by the input file): fed every event that sys_process_messages sees.
void platform_input_open();  // after SDL_Init
void platform_input_close();
void platform_input_begin_events();  // at the start of every pass of the message pump
void platform_input_handle_event(const SDL_Event& event);
void platform_input_release_all_keys();  // on focus loss

// Audio device (owned by the sound files).
int platform_audio_open();  // 0 or -1
void platform_audio_close();
// Waits, up to bound_ms, for the sound device's thread to be past its start,
// where SDL reads its hints (their writers must not run beside it); whether
// it is (true without a device).
bool platform_audio_wait_for_device_thread(int bound_ms);

// The threads the start-up needs, started by a thread of its own while the
// window opens (owned by the system file): the picture decoders and the
// sound loader. Every stop of those threads on the main thread joins it
// first, and so does the frame after the first picture; joining twice is
// harmless. Until it is joined the main thread starts none of them itself.
void platform_start_up_threads_aside();
void platform_join_start_up_threads();
bool platform_start_up_threads_running();  // started and not yet joined
void gfx_start_predecode_workers_aside();  // on the start-up's thread only
void snd_start_load_worker_aside();        // likewise
// Whether the sound loader begins no load now (snd_hold_background_loads).
bool snd_background_loads_held();

// A regular file opened only to read a few bytes with pread and close (the
// picture headers, dozens at the boot): its size from the one fstat, and
// the descriptor left non-blocking, which a regular file's reads ignore.
// -1 as file_open_regular_fd refuses.
int platform_open_regular_to_peek(const char* path, int64_t* size);

// Load log for tests (see test_hooks.h).
void platform_log_image_load(const char* path, int count, int per_row, int rows, int cell_w, int cell_h);
void platform_log_sound_load(const char* path);
