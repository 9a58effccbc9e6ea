// Hooks for tests and tools only: a virtual millisecond clock, injected
// per-frame input and read-back of the back screen. The game never calls these
// and reads nothing from its environment.
#pragma once

#include <cstdint>

// Choose SDL's dummy video and audio drivers and the software renderer for the
// next sys_init (tests call this before starting the library); with opengl,
// the offscreen video driver and the OpenGL renderer (benchmarks of the path
// a desktop takes).
void platform_test_use_headless_drivers(bool opengl = false);

// Virtual clock: sys_millis returns the virtual time, sys_sleep(ms) advances it
// by ms (at least 1), and every sys_millis read advances it by `per_read_ms`.
void platform_test_use_virtual_clock(int start_ms, int per_read_ms = 0);
void platform_test_use_real_clock();
void platform_test_advance_clock(int ms);
int platform_test_clock_reads();     // sys_millis calls since the virtual clock was set
int platform_test_sleep_total_ms();  // virtual milliseconds slept since then

// Injected input: while on, input_keyboard_state / input_key_down /
// input_joypad_state read these instead of the devices.
void platform_test_inject_input(bool on);
void platform_test_set_key(int code, bool down);
void platform_test_clear_keys();
void platform_test_set_joypad(int mask);

// The runtime generator's state (the replay runner hashes it with the game's).
uint32_t platform_test_rand_state();

// Called by sys_flip right after each present (nullptr: none): the boot
// bench's probe says when its screen was shown.
void platform_test_call_after_present(void (*callback)());

// Ask sys_process_messages to report a closed window (-1) on its next call.
void platform_test_request_close();
// While on, the start-up box behaves as on a display that cannot show one.
void platform_test_fail_message_box(bool fail);

// Back screen read-back (0xAARRGGBB; alpha is 255). Outside the screen: 0.
uint32_t platform_test_read_pixel(int x, int y);
// The whole 640x480 back screen, row by row, into out (640*480 values).
int platform_test_read_screen(uint32_t* out);
// Whether image textures hold premultiplied colour (renderers with custom
// blending; not the software renderer).
bool platform_test_images_premultiplied();
// Software renderer: sprites and plain copies by the platform's own blits (on,
// the default) or by SDL's copy and rotate-copy (off), to compare the two.
// The other renderers: filled boxes by a copy of a white texel (on) or by
// SDL's fill (off).
void platform_test_use_own_rotate(bool on);
// Whether filled boxes are drawn now as copies of the white texel.
bool platform_test_boxes_filled_by_texel();
// Present as it was done before the window's shape was looked at: the picture
// drawn into the back screen, then a clear of the window and a filtered copy
// every frame (a bench's reference). Takes effect for the next picture.
void platform_test_use_old_present(bool on);

// Draw log: while on, every image, quad and box drawn is written down as the
// SDL call the platform makes for it when its own blits are off (texture,
// rectangles, turn, blend mode, modulation, filter and clip as set then), so
// a bench can replay the same calls in plain SDL. Records past the capacity
// are dropped; a null log stops it.
struct SDL_Texture;
struct SDL_Renderer;
enum RecordedDrawKind { RECORDED_COPY, RECORDED_TURNED_COPY, RECORDED_QUAD, RECORDED_FILLED_BOX, RECORDED_BOX };
struct RecordedDraw {
    int kind;
    SDL_Texture* texture;  // the game's
    int source[4];         // x, y, w, h
    float target[4];       // x, y, w, h
    float corners[8];      // a quad's four corners, x and y
    float texels[8];       // and where in the texture they are
    double degrees;
    int mirror;
    int blend;             // SDL_BlendMode
    uint8_t r, g, b, a;    // a texture's colour and alpha modulation, or a box's colour
    int linear;            // texture filter
    int clip_on, clip[4];  // x, y, w, h
};
void platform_test_record_draws(RecordedDraw* log, int capacity);
int platform_test_recorded_draws();
// A copy of one of the game's textures made on another renderer, with the
// pixels the game's renderer holds (premultiplied where its images are).
SDL_Texture* platform_test_copy_texture(SDL_Texture* texture, SDL_Renderer* onto);
// Sends the renderer's queued draws now (with batching they wait for the
// present), so that a bench times the drawing where it is asked for.
void platform_test_flush_drawing();
// What the last sys_flip showed (the back screen as it was presented).
int platform_test_flip_count();

// Load log: while on, every gfx_load_image / gfx_load_image_cells / snd_load
// call is recorded in order (whether or not the file loaded). A plain image
// load records count 1, per_row 1, rows 1 and cell size 0 x 0.
struct PlatformLoadRecord {
    char path[160];
    int count, per_row, rows, cell_w, cell_h;
    bool sound;
};
void platform_test_log_loads(bool on);
// Sounds loaded in the background (snd_convert_in_background): while paused,
// the worker takes its next load and holds it, running, before it opens the
// file, until the pause ends; how many loads are running now.
void platform_test_pause_sound_conversions(bool on);
// Whether the sound loader was held when the joypads were opened (their
// opening writes SDL's hints, which its SDL calls read).
bool platform_test_pads_opened_with_sounds_held();
// Whether the sound device's thread was past its start (where SDL reads its
// hints) when the joypads were opened. While held, that thread's start is
// not noted, as if it came late; whether the main thread is waiting for it.
bool platform_test_pads_opened_after_sound_thread();
void platform_test_hold_sound_device_thread_start(bool on);
bool platform_test_waiting_for_sound_device_thread();
int platform_test_sound_conversions_running();
// How many threads are waiting now for a background load that is running (a
// play or a delete of its sound waits for it to end).
int platform_test_sound_loads_waited_on();
// Closes the sound device: its mixing thread would not survive a fork (a
// forked copy waiting on the lock that thread held would wait forever), so a
// tool that forks the game closes it first. Sounds then start and stop as
// asked but are not mixed; nothing of the game's state depends on them.
void platform_test_close_audio_device();
// While on, files that cannot be loaded are not named on standard error (a
// tool listing the loads in an empty folder).
void platform_test_quiet_load_reports(bool on);
void platform_test_clear_load_log();
int platform_test_load_log_size();
const PlatformLoadRecord* platform_test_load_log_entry(int index);

// Decodes a picture file as the image loader does (keyed with the current
// colour key, premultiplied where the renderer wants it) into out, w * h
// pixels of 0xAARRGGBB row by row; -1 when it is refused or over capacity.
int platform_test_decode_picture(const char* path, uint32_t* out, int capacity, int* w, int* h);

// Pictures decoded ahead on the worker threads: while kept queued, the
// workers start no decode (a load that needs its picture decodes it itself);
// while held, a worker holds the decode it starts, running, until the hold
// ends. How many decodes are running now, and how many of the last list's
// have begun on any thread.
void platform_test_keep_picture_decodes_queued(bool on);
void platform_test_hold_picture_decodes(bool on);
int platform_test_picture_decodes_running();
int platform_test_picture_decodes_begun();
// Wakes every decode worker to look at the pool, giving the round; whether
// each has looked since that round began (a worker that may begin a decode
// has begun it by then).
unsigned platform_test_wake_picture_workers();
bool platform_test_picture_workers_looked(unsigned round);
// Waits for every decode of the last list (running the queued ones here).
void platform_test_finish_picture_decodes();
// How many times a list given to the decode workers, or the end of a
// deferral of textures after one, has woken them all.
int platform_test_list_wakes();
// The textures of pictures let go while their decodes ran, kept until the
// decodes are done (then the end of a frame destroys them).
int platform_test_released_textures_kept();

// Whether the last gfx_predecode_images listed this path, and how many of its
// pictures no load has taken yet (once every decode is done and the textures
// of the pictures let go are destroyed).
bool platform_test_was_predecoded(const char* path);
// Whether the decode of that listed path has begun, on any thread.
bool platform_test_picture_decode_begun(const char* path);
int platform_test_predecoded_left();

// The text libraries, loaded on a thread after the first present (or by the
// first text call). Names the libraries the next load opens, between
// sessions (null: the build's names), to try one that is missing.
void platform_test_name_text_libraries(const char* ttf, const char* fontconfig);
// While on, a load holds after starting SDL2_ttf, before the font search,
// until it goes off.
void platform_test_hold_text_load(bool on);
// Block until a load holds; and until a caller waits for a running load
// (true) or the hold goes off first (false).
void platform_test_wait_until_text_load_holds();
bool platform_test_wait_for_text_load_waiter();
// Whether this session's load has begun (on its thread or by a text call).
bool platform_test_text_load_begun();
// TTF_WasInit of the loaded SDL2_ttf; -1 while a load runs or none is loaded.
int platform_test_ttf_init_count();
// Waits for a running load: a tool that forks the game ends its threads first.
void platform_test_finish_text_libraries();
