// The game library: window, frame, images, drawing, sound, input, text and
// script files. Everything SDL lives behind this header; the game includes
// nothing else of the platform but win32.h and runtime.h.
//
// Conventions: handles are ints, never 0 and never reused; a call that fails
// returns -1. Passing 0, -1 or an unknown handle to any call is a harmless
// no-op that returns -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---- window and system ---------------------------------------------------

int sys_set_caption(const char* text);
int sys_set_window_mode(int windowed);                   // 1 windowed
int sys_set_window_resizable(int resizable, int scale);  // (1, 1): the picture scales
int sys_set_log_output(int enabled);
int sys_init();  // -1: cannot start (or a second copy runs)
int sys_end();
int sys_set_screen_mode(int width, int height, int bits, int refresh);
int sys_process_messages();  // -1 once the window is closed
int sys_millis();            // 31-bit millisecond clock
void sys_sleep(int ms);      // sleeps (the virtual clock advances instead)
int sys_random(int max);     // uniform 0..max, the library's own generator
int sys_flip();
// Does now, or waits for, what the start-up leaves until its first picture
// is shown (the search for joypads, the text libraries' load) or does in the
// background (the sound effects loaded by snd_convert_in_background): the
// stage load calls it, so that none of it runs during play.
void sys_complete_start_up();

// ---- frame ----------------------------------------------------------------

enum { DRAW_SCREEN_BACK = -2, DRAW_SCREEN_FRONT = -1 };

int gfx_clear_screen_rect(const int* rect = nullptr);  // 0 on success; rect = {x1, y1, x2, y2} or whole
int gfx_set_draw_screen(int screen);
int gfx_clear_screen();

// ---- images ---------------------------------------------------------------

int gfx_load_image(const char* path, int flags = 0);
int gfx_load_image_cells(const char* path, int count, int per_row, int rows, int cell_w, int cell_h, int* out,
                         int flags = 0);
int gfx_derive_image(int x, int y, int w, int h, int source);
int gfx_delete_image(int handle, int flags = 0);
// Decodes these picture files on several threads at once; each path's next
// gfx_load_image or gfx_load_image_cells then only makes its texture. What
// is not taken is freed at the next call (count 0 just frees) or at sys_end.
// The pictures of the first `unheld` paths are decoded even while
// gfx_hold_predecoding holds the rest.
int gfx_predecode_images(const char* const* paths, int count, int unheld = 0);
// From now on the pictures of the last list's first `paths` paths are
// decoded even while the hold is on (more than it was given as unheld).
int gfx_let_first_paths_decode(int paths);
// While on, a load of a picture that gfx_predecode_images listed returns its
// handles at once, with the sides its file's header claims; its texture is
// made when it is first drawn, or by gfx_make_decoded_textures once its
// picture is decoded (a picture that then fails to decode draws nothing).
// A gfx_predecode_images called while on does not grow the heap ahead, and
// its decodes start when the deferring ends (what the caller loads in
// between, the workers leave the machine to).
int gfx_defer_textures(int on);
int gfx_make_decoded_textures();  // never waits for a decode
// While on, the workers begin no decode (those already running go on) but of
// the pictures gfx_predecode_images was told to decode regardless: a
// load or a draw that needs a listed picture decodes it on its own thread,
// with the pictures listed before it that no worker has begun. Off lets the
// workers go on through the list.
int gfx_hold_predecoding(int on);
// Ends the decoding ahead and its worker threads (the next gfx_predecode_images
// starts them again): a process about to fork calls it, as a forked copy has
// none of the threads its parent waited on.
void gfx_stop_predecoding();
int gfx_get_image_size(int handle, int* w, int* h);

// ---- drawing --------------------------------------------------------------

enum { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2 };
enum { FILTER_NEAREST = 0, FILTER_BILINEAR = 1 };

int gfx_draw_image(int x, int y, int handle, int transparent);
int gfx_draw_rotated(double x, double y, double scale, double radians, int handle, int transparent, int mirror = 0);
// Corners from the top left, clockwise.
int gfx_draw_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, int handle,
                  int transparent);
int gfx_draw_box(int x1, int y1, int x2, int y2, uint32_t colour, int filled);  // right, bottom exclusive
int gfx_draw_circle(int x, int y, int radius, uint32_t colour, int filled);
uint32_t gfx_make_color(int r, int g, int b);

int gfx_set_blend_mode(int mode, int value);
int gfx_set_draw_brightness(int r, int g, int b);
int gfx_set_filter_mode(int mode);
int gfx_set_clip_rect(int x1, int y1, int x2, int y2);  // right, bottom exclusive
int gfx_set_transparent_color(int r, int g, int b);
int gfx_save_screen(int x1, int y1, int x2, int y2, const char* path, int format);

// ---- sound ----------------------------------------------------------------

enum { SOUND_PLAY_NORMAL = 0, SOUND_PLAY_BACKGROUND = 1, SOUND_PLAY_LOOP = 3 };

int snd_set_load_mode(int mode);
int snd_load(const char* path, int buffers = 3, int unused = -1);
int snd_play(int handle, int mode, int from_start = 1);
int snd_stop(int handle);
int snd_is_playing(int handle);              // 1 playing, 0 not, -1 bad handle
int snd_set_volume(int volume, int handle);  // 0..255
int snd_delete(int handle);
int snd_delete_all();
// While on, snd_load returns a handle at once and the whole load (reading
// the file, parsing it, converting a WAV to the output format) runs on a
// worker thread. The handle's first snd_play waits for it (loading it itself
// if the worker has not begun), so it plays the same samples as a load at
// once; until then it is loaded and not playing. A file that fails to load
// there is named on standard error as a load at once names it, and leaves a
// handle that plays nothing (snd_play -1, snd_is_playing 0) until deleted.
// A relative path is read from the folder current when the load runs.
// Off by default.
int snd_convert_in_background(int on);
// While on, the worker begins no background load (one running goes on): a
// handle's first snd_play loads it on the calling thread. Off lets the
// worker go on through the queue, in load order. Off by default.
int snd_hold_background_loads(int on);
// Finishes every load left in the background and ends the worker (the next
// background load starts it again): a process about to fork calls it.
void snd_finish_background_conversions();

// ---- input ----------------------------------------------------------------

int input_keyboard_state(unsigned char keys[256]);  // by DirectInput scan code, 1 down
int input_key_down(int code);
int input_joypad_state(int pad);  // pad 1; 0 without a pad

// ---- text -----------------------------------------------------------------

enum { FONT_NORMAL = 0, FONT_ANTIALIASED = 2 };

int text_set_font_size(int size);
int text_set_font_thickness(int thickness);
int text_set_font_type(int type);
int text_draw_string(int x, int y, const char* sjis, uint32_t colour);
int text_get_width(const char* sjis);  // pixels of the default font

// ---- script files ---------------------------------------------------------

int file_open(const char* path, int mode = 0);           // handle, 0 on failure
int file_read_line(int handle, char* buffer, int size);  // bytes stored, -1 at the end
int file_close(int handle);

// ---- reading files ------------------------------------------------------------

// Every reader of the game opens its files through these: the open never
// blocks, and only a regular file is opened (a pipe or a folder is refused).
// On failure errno tells why (EINVAL: not a regular file; EFBIG: over the limit).
int file_open_regular_fd(const char* path);      // a descriptor, -1 on failure
std::FILE* file_open_regular(const char* path);  // for reading; nullptr on failure
// The whole file, at most limit bytes, in a block that std::free releases (one
// zero byte follows the data); nullptr when it cannot be read whole.
unsigned char* file_read_whole(const char* path, long limit, long* size);
const char* file_error_text(int error);  // the reason an errno gives, in words
// Names a file the game could not load on standard error, once per path.
void file_report_unreadable(const char* kind, const char* path, const char* reason);
// True when the path names a regular file (through links): a pipe, a folder,
// a dangling link or a loop of links is not one.
bool file_is_regular(const char* path);

// ---- writing files ------------------------------------------------------------

// Replaces path with the bytes whole: they go to a new file of a name of its
// own beside it (created exclusively, so never an existing file, pipe or link),
// synced to the disk, then renamed over path, and the folder synced after.
// On failure nothing is left but the old file: the reason in words, or
// nullptr on success.
const char* file_write_atomic(const char* path, const void* bytes, size_t size);
// Removes what earlier writes left in the folder when their process was
// killed mid-save: regular files named "<name>.<pid>-<serial>-<clock>.tmp", as
// the writer names them, whose process is gone. Anything else is left alone.
// file_write_atomic does it for the folder it writes; the game's start for
// its folders.
void file_remove_abandoned_temporaries(const char* folder);
