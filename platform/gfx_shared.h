// Shared between the platform layer's window, image, drawing and text files
// only; the game never includes it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/screen_size.h"

// What a handle draws: a texture and the rectangle of it that is the image.
struct GfxImageView {
    SDL_Texture* texture;
    SDL_Rect source;
    int texture_w, texture_h;
    bool opaque;  // every pixel of the texture has alpha 255
    // The image's own record of its drawn box (gfx_drawn_box), kept for the
    // life of the handle: a cell's pixels never change once loaded.
    SDL_Rect* drawn_box;
};
// The smallest box of the cell (cell-relative) outside which every pixel has
// alpha 0, found from the locked cell's pixels at the first ask and kept in
// the view's record; w and h 0 for a cell with no pixel above alpha 0.
SDL_Rect gfx_drawn_box(const GfxImageView& view, const uint32_t* pixels, int pitch);
bool gfx_find_image(int handle, GfxImageView* view);  // false for 0, -1 and unknown handles
void gfx_release_all_images();                        // at sys_end
void gfx_keep_freed_memory();                         // the heap's policy, at sys_init (before any thread)

// What a picture file's header claims, read before anything is decoded: its
// kind (PICTURE_NONE for a file that is neither, or whose sides are over the
// limits), its sides and the least size a whole file with those sides has.
enum PictureKind { PICTURE_NONE, PICTURE_PNG, PICTURE_BMP };
struct PictureHeader {
    PictureKind kind;
    int64_t w, h;
    int64_t least_file_size;
};
PictureHeader gfx_read_picture_header(const unsigned char* bytes, size_t size);
// Whether the file is a picture within the limits and as long as its header needs.
bool gfx_picture_file_fits(const unsigned char* bytes, size_t size);

// The back screen (a 640x480 render target) and the draw state.
bool gfx_create_back_screen();
void gfx_destroy_back_screen();
SDL_Texture* gfx_back_screen();
void gfx_bind_back_screen();   // target + the kept clip, after any target change
void gfx_reset_back_screen();  // after the renderer lost its targets
// The renderer the game draws with when it is not the window's (the software
// renderer draws into the back screen's own pixels); null otherwise.
SDL_Renderer* gfx_drawing_renderer();
// Whether the game draws into the window itself (from the next bind on).
void gfx_draw_straight_to_window(bool on);
bool gfx_drawing_straight_to_window();
void gfx_reset_draw_state();  // at sys_init
// Whether anything has been drawn since the back screen was made.
bool gfx_anything_drawn();
// The software renderer: image textures are made streaming so the platform's
// own rotate-and-scale can read their pixels (set when the back screen is made).
bool gfx_readable_textures();
// Blend, alpha, brightness and filter of the draw state onto a texture for a copy.
void gfx_apply_state_to_texture(SDL_Texture* texture);
// On renderers that blend with a custom function, image textures hold
// premultiplied colour: then alpha and additive drawing share one blend
// function and sprites of either kind follow each other without a change of
// GPU blend state. The software renderer keeps straight colour.
void gfx_prepare_image_surface(SDL_Surface* surface);  // ARGB8888, before its texture is made
bool gfx_images_premultiplied();                       // whether gfx_prepare_image_surface changes pixels
// The SDL pixel format image textures are made in: the one the renderer
// stores without converting (ABGR8888 on OpenGL, ARGB8888 on the software renderer).
uint32_t gfx_image_texture_format();

// Text: release the font and the rendered-string cache (at sys_end).
void text_release_all();
// Shift-JIS (CP932) to UTF-8; bad bytes become '?'. Returns the UTF-8 length
// or -1 when the converter is missing; out is always terminated.
int text_cp932_to_utf8(const char* sjis, char* out, int out_size);

// The single-instance lock, by caption: true when this is the only copy.
bool sys_acquire_instance_lock(const char* caption);
void sys_release_instance_lock();
