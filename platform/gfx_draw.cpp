// The back screen, the draw state (blend, brightness, filter, clip) and every
// draw call. The state is applied just before each draw and stays until changed.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gfx_quad.h"
#include "platform/gfx_rotate.h"
#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {

constexpr int CHANNEL_MAX = 255;
constexpr uint32_t OPAQUE_ALPHA = 0xff000000u;
constexpr int POINT_BATCH = 1024;
constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;

struct DrawState {
    int blend_mode;
    int blend_value;
    int bright_r, bright_g, bright_b;
    int filter;
    bool clip_on;
    SDL_Rect clip;
};
constexpr DrawState DEFAULT_STATE = {
    BLEND_NONE,  CHANNEL_MAX,    CHANNEL_MAX, CHANNEL_MAX,
    CHANNEL_MAX, FILTER_NEAREST, false,       SDL_Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}};
DrawState state = DEFAULT_STATE;

SDL_Texture* back_screen = nullptr;
// At exactly 1:1 the other renderers draw straight into the window, and the
// present copies nothing; the back screen texture is drawn into otherwise.
bool straight_to_window = false;
// Whether any picture, primitive or text has been drawn since sys_init: until
// then every frame is the same black.
bool anything_drawn = false;
// The software renderer's back screen is all black: nothing drawn since it
// was last cleared (each frame is cleared at its end and again at the next
// one's start; the second clear would write the same 1.2 MB of black).
bool screen_black = false;

void note_drawing() {
    anything_drawn = true;
    screen_black = false;
}
bool premultiplied_images = false;                 // set when the back screen is made
bool software_renderer = false;                    // likewise
uint32_t image_format = SDL_PIXELFORMAT_ARGB8888;  // likewise
bool own_blits_on = true;                          // tests compare them with SDL's own
// The software renderer: the back screen is a streaming texture of the
// window's renderer, whose pixels stay where they are; a second software
// renderer draws into those pixels, and sprites are blended into them here.
SDL_Surface* drawing_surface = nullptr;
SDL_Renderer* drawing_renderer = nullptr;
uint32_t* screen_at = nullptr;                         // the back screen's top-left pixel
int screen_pitch = 0;                                  // in pixels
uint32_t screen_pixels[SCREEN_WIDTH * SCREEN_HEIGHT];  // read-back buffer, no allocation per frame
// A smooth sprite drawn scaled is stretched by SDL's bilinear stretch into
// this surface first, as SDL's rotate-copy does, then turned from there; the
// sheet it comes from is seen through a reused surface header.
constexpr int STRETCH_CAPACITY = 2 * SCREEN_WIDTH * SCREEN_HEIGHT;  // pixels: a beam may outreach the screen
uint32_t stretch_pixels[STRETCH_CAPACITY];
SDL_Surface* stretch_surface = nullptr;
SDL_Surface* sheet_view = nullptr;
RecordedDraw* draw_log = nullptr;  // benches: the draws as SDL calls
int draw_log_capacity = 0, draw_log_count = 0;
SDL_Rect circle_spans[SCREEN_HEIGHT];
SDL_Point circle_points[POINT_BATCH];
// The other renderers fill a box by a copy of this one white texel under the
// box's colour and blend: the same pixels as SDL's fill, from the shader
// program every picture uses. SDL's fill has a program of its own, which
// Mesa's software OpenGL compiles at its first draw (5-6 ms: the opening's
// first frame spent more on its fade than on its picture).
SDL_Texture* white_texel = nullptr;

int clamp_channel(int value) { return value < 0 ? 0 : (value > CHANNEL_MAX ? CHANNEL_MAX : value); }

// The alpha the current blend mode draws with: BLEND_NONE draws opaque.
Uint8 state_alpha() { return static_cast<Uint8>(state.blend_mode == BLEND_NONE ? CHANNEL_MAX : state.blend_value); }

SDL_Color state_brightness() {
    return SDL_Color{static_cast<Uint8>(state.bright_r), static_cast<Uint8>(state.bright_g),
                     static_cast<Uint8>(state.bright_b), state_alpha()};
}

// Images keep SDL's BLEND under BLEND_NONE: the colour key lives in alpha, and
// with alpha 0 or 255 blending is the same as a copy.
SDL_BlendMode image_blend() { return state.blend_mode == BLEND_ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_BlendMode primitive_blend() {
    switch (state.blend_mode) {
    case BLEND_ALPHA: return SDL_BLENDMODE_BLEND;
    case BLEND_ADD: return SDL_BLENDMODE_ADD;
    default: return SDL_BLENDMODE_NONE;
    }
}

// Premultiplied colour blends as out = src + dst x (1 - src alpha): alpha
// drawing scales colour and alpha by the blend's value, additive drawing
// scales the colour and sends alpha 0, so dst is kept whole.
SDL_BlendMode premultiplied_blend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

Uint8 scaled_channel(int channel, int alpha) { return static_cast<Uint8>((channel * alpha + 127) / CHANNEL_MAX); }

// The colour and alpha an image is modulated with under the draw state.
SDL_Color image_modulation() {
    const Uint8 alpha = state_alpha();
    if (!premultiplied_images) return state_brightness();
    return SDL_Color{scaled_channel(state.bright_r, alpha), scaled_channel(state.bright_g, alpha),
                     scaled_channel(state.bright_b, alpha),
                     static_cast<Uint8>(state.blend_mode == BLEND_ADD ? 0 : alpha)};
}

SDL_BlendMode image_texture_blend() { return premultiplied_images ? premultiplied_blend() : image_blend(); }

// Only what differs is set: a texture's scale mode reaches the GPU driver at
// once (a texture-parameter change per sprite), the rest only the next copy.
void set_texture_blend(SDL_Texture* texture, SDL_BlendMode blend) {
    SDL_BlendMode current;
    if (SDL_GetTextureBlendMode(texture, &current) != 0 || current != blend) SDL_SetTextureBlendMode(texture, blend);
}

void set_texture_modulation(SDL_Texture* texture, const SDL_Color& colour) {
    Uint8 alpha, r, g, b;
    if (SDL_GetTextureAlphaMod(texture, &alpha) != 0 || alpha != colour.a) SDL_SetTextureAlphaMod(texture, colour.a);
    if (SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 || r != colour.r || g != colour.g || b != colour.b) {
        SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
    }
}

// With batching SDL queues the draws, but a scale mode reaches the driver at
// once: the draws already queued are sent first, or they would take the new one.
void set_texture_filter(SDL_Texture* texture) {
    const SDL_ScaleMode scale = state.filter == FILTER_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode current;
    if (SDL_GetTextureScaleMode(texture, &current) != 0 || current != scale) {
        if (SDL_Renderer* renderer = platform_renderer()) SDL_RenderFlush(renderer);
        SDL_SetTextureScaleMode(texture, scale);
    }
}

void apply_clip(SDL_Renderer* renderer) { SDL_RenderSetClipRect(renderer, state.clip_on ? &state.clip : nullptr); }

// Primitives: the colour darkened by the brightness, with the blend's alpha.
SDL_Renderer* prepare_primitive(uint32_t colour) {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !back_screen) return nullptr;
    note_drawing();
    const int r = static_cast<int>((colour >> 16) & 0xff) * state.bright_r / CHANNEL_MAX;
    const int g = static_cast<int>((colour >> 8) & 0xff) * state.bright_g / CHANNEL_MAX;
    const int b = static_cast<int>(colour & 0xff) * state.bright_b / CHANNEL_MAX;
    SDL_SetRenderDrawBlendMode(renderer, primitive_blend());
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                           state_alpha());
    return renderer;
}

// An opaque picture drawn at full strength is a plain copy: with alpha 255
// everywhere, blending gives the same colour at many times the cost.
bool copies_plainly(const GfxImageView& view) {
    return view.opaque &&
           (state.blend_mode == BLEND_NONE || (state.blend_mode == BLEND_ALPHA && state.blend_value == CHANNEL_MAX));
}

SDL_Renderer* prepare_image(int handle, GfxImageView* view, bool plain_copy_allowed = false) {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !back_screen || !gfx_find_image(handle, view)) return nullptr;
    note_drawing();
    const bool plain = plain_copy_allowed && copies_plainly(*view);
    set_texture_blend(view->texture, plain ? SDL_BLENDMODE_NONE : image_texture_blend());
    set_texture_modulation(view->texture, image_modulation());
    set_texture_filter(view->texture);
    return renderer;
}

void fill_circle(SDL_Renderer* renderer, int cx, int cy, int radius) {
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    int count = 0;
    // Only the rows on the screen: a huge radius costs no more than the screen.
    const int64_t first = std::max<int64_t>(-radius, -static_cast<int64_t>(cy));
    const int64_t last = std::min<int64_t>(radius, SCREEN_HEIGHT - 1 - static_cast<int64_t>(cy));
    for (int64_t dy = first; dy <= last; ++dy) {
        const int64_t y = cy + dy;
        int64_t half = static_cast<int64_t>(std::sqrt(static_cast<double>(r2 - dy * dy)));
        while (half * half > r2 - dy * dy) --half;
        while ((half + 1) * (half + 1) <= r2 - dy * dy) ++half;
        const int64_t left = cx - half < -1 ? -1 : cx - half;
        const int64_t right = cx + half > SCREEN_WIDTH ? SCREEN_WIDTH : cx + half;
        if (right < left) continue;
        circle_spans[count++] =
            SDL_Rect{static_cast<int>(left), static_cast<int>(y), static_cast<int>(right - left + 1), 1};
    }
    if (count > 0) SDL_RenderFillRects(renderer, circle_spans, count);
}

struct PointBatch {
    SDL_Renderer* renderer;
    int count;
};

void add_point(PointBatch& batch, int64_t x, int64_t y) {
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return;
    circle_points[batch.count++] = SDL_Point{static_cast<int>(x), static_cast<int>(y)};
    if (batch.count == POINT_BATCH) {
        SDL_RenderDrawPoints(batch.renderer, circle_points, batch.count);
        batch.count = 0;
    }
}

// The eight mirror images of (dx, dy), each pixel once: on the axes and on the
// diagonals the mirrors coincide.
void add_octants(PointBatch& batch, int64_t cx, int64_t cy, int64_t dx, int64_t dy) {
    if (dx == 0) {
        add_point(batch, cx, cy + dy);
        add_point(batch, cx, cy - dy);
        add_point(batch, cx + dy, cy);
        add_point(batch, cx - dy, cy);
        return;
    }
    if (dx == dy) {
        add_point(batch, cx + dx, cy + dy);
        add_point(batch, cx - dx, cy + dy);
        add_point(batch, cx + dx, cy - dy);
        add_point(batch, cx - dx, cy - dy);
        return;
    }
    const int64_t offsets[8][2] = {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy},
                                   {dy, dx}, {-dy, dx}, {dy, -dx}, {-dy, -dx}};
    for (const auto& offset : offsets) add_point(batch, cx + offset[0], cy + offset[1]);
}

void outline_circle(SDL_Renderer* renderer, int cx, int cy, int radius) {
    PointBatch batch = {renderer, 0};
    if (radius == 0) {
        add_point(batch, cx, cy);
    } else {
        int64_t dx = 0, dy = radius, decision = 1 - radius;
        while (dx <= dy) {
            add_octants(batch, cx, cy, dx, dy);
            if (decision < 0) {
                decision += 2 * dx + 3;
            } else {
                decision += 2 * (dx - dy) + 5;
                --dy;
            }
            ++dx;
        }
    }
    if (batch.count > 0) SDL_RenderDrawPoints(renderer, circle_points, batch.count);
}

// The whole-pixel box and centre SDL's software renderer makes of a float box.
RotateJob turn_job(const GfxImageView& view, const SDL_FRect& box, double degrees, bool mirror) {
    const SDL_Rect target = {static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                             static_cast<int>(box.h)};
    const float center_x = box.w / 2.0f, center_y = box.h / 2.0f;
    return RotateJob{nullptr,  0,        view.source.w, view.source.h, target,
                     center_x, center_y, degrees,       mirror,        state.filter == FILTER_BILINEAR};
}

RecordedDraw* new_record(int kind) {
    if (!draw_log || draw_log_count >= draw_log_capacity) return nullptr;
    RecordedDraw* record = &draw_log[draw_log_count++];
    *record = RecordedDraw{};
    record->kind = kind;
    record->clip_on = state.clip_on;
    const SDL_Rect& clip = state.clip;
    record->clip[0] = clip.x;
    record->clip[1] = clip.y;
    record->clip[2] = clip.w;
    record->clip[3] = clip.h;
    return record;
}

// An image's draw with its texture's state as set for it.
RecordedDraw* record_image(int kind, const GfxImageView& view, const SDL_FRect& target) {
    RecordedDraw* record = new_record(kind);
    if (!record) return nullptr;
    record->texture = view.texture;
    const int source[4] = {view.source.x, view.source.y, view.source.w, view.source.h};
    const float box[4] = {target.x, target.y, target.w, target.h};
    std::copy(source, source + 4, record->source);
    std::copy(box, box + 4, record->target);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(view.texture, &mode);
    SDL_GetTextureAlphaMod(view.texture, &record->a);
    SDL_GetTextureColorMod(view.texture, &record->r, &record->g, &record->b);
    SDL_GetTextureScaleMode(view.texture, &scale);
    record->blend = mode;
    record->linear = scale != SDL_ScaleModeNearest;
    return record;
}

enum TurnResult { TURN_DRAWN, TURN_FAILED, TURN_LEFT_TO_SDL };

bool own_blits() { return software_renderer && own_blits_on && screen_at; }

// The screen inside the clip.
SDL_Rect draw_bounds() {
    const SDL_Rect whole = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    SDL_Rect bounds = whole;
    if (state.clip_on && !SDL_IntersectRect(&state.clip, &whole, &bounds)) bounds = SDL_Rect{0, 0, 0, 0};
    return bounds;
}

// A blended box, filled here with SDL's arithmetic (its own blended fill
// takes several times as long: a fade over the whole screen is a frame's
// heaviest draw at the start-up).
int own_blended_fill(SDL_Renderer* renderer, const SDL_Rect& box) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    const SDL_Rect bounds = draw_bounds();
    SDL_Rect filled;
    if (SDL_IntersectRect(&box, &bounds, &filled)) gfx_blend_fill(screen_at, screen_pitch, filled, r, g, b, a);
    return 0;
}

int fill_box(SDL_Renderer* renderer, const SDL_Rect& box) {
    if (!white_texel || !own_blits_on) return SDL_RenderFillRect(renderer, &box);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    set_texture_blend(white_texel, blend);
    set_texture_modulation(white_texel, SDL_Color{r, g, b, a});
    return SDL_RenderCopy(renderer, white_texel, nullptr, &box);
}

bool make_white_texel(SDL_Renderer* renderer) {
    const uint32_t white = 0xffffffffu;
    white_texel = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white_texel) return false;
    SDL_SetTextureScaleMode(white_texel, SDL_ScaleModeNearest);
    return SDL_UpdateTexture(white_texel, nullptr, &white, sizeof white) == 0;
}

bool inside(const SDL_Rect& box, const SDL_Rect& bounds) {
    return box.x >= bounds.x && box.y >= bounds.y && box.x + box.w <= bounds.x + bounds.w &&
           box.y + box.h <= bounds.y + bounds.h;
}

// The blend the texture is set to draw with, as SDL's blitter will do it.
bool texture_span_blend(SDL_Texture* texture, bool stretched, SpanBlend* blend) {
    SDL_BlendMode mode;
    SDL_Color modulation;
    if (SDL_GetTextureBlendMode(texture, &mode) != 0 || SDL_GetTextureAlphaMod(texture, &modulation.a) != 0 ||
        SDL_GetTextureColorMod(texture, &modulation.r, &modulation.g, &modulation.b) != 0) {
        return false;
    }
    return gfx_span_blend(mode, modulation, stretched, blend);
}

// The cell's pixels, readable while the texture is locked.
bool lock_cell(const GfxImageView& view, const uint32_t** pixels, int* pitch) {
    void* cell_pixels = nullptr;
    int cell_pitch = 0;
    if (SDL_LockTexture(view.texture, &view.source, &cell_pixels, &cell_pitch) != 0) return false;
    *pixels = static_cast<const uint32_t*>(cell_pixels);
    *pitch = cell_pitch / static_cast<int>(sizeof(uint32_t));
    return true;
}

// The cell stretched to w x h by SDL's bilinear stretch into the stretch
// surface (pitch w); the sheet it comes from is seen through the reused
// surface header. The texture is left locked, as lock_cell leaves it.
bool stretch_cell_smoothly(const GfxImageView& view, int w, int h) {
    if (!stretch_surface || !sheet_view || w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > STRETCH_CAPACITY) {
        return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(view.texture, nullptr, &pixels, &pitch) != 0) return false;
    sheet_view->pixels = pixels;
    sheet_view->w = view.texture_w;
    sheet_view->h = view.texture_h;
    sheet_view->pitch = pitch;
    SDL_SetClipRect(sheet_view, nullptr);
    stretch_surface->w = w;
    stretch_surface->h = h;
    stretch_surface->pitch = w * static_cast<int>(sizeof(uint32_t));
    SDL_SetClipRect(stretch_surface, nullptr);
    SDL_Rect from = view.source, to = {0, 0, w, h};
    if (SDL_SoftStretchLinear(sheet_view, &from, stretch_surface, &to) != 0) {
        SDL_UnlockTexture(view.texture);
        return false;
    }
    return true;
}

// A smooth scaled copy: SDL stretches the whole cell bilinearly to the
// target's size into a surface of its own (across the screen's edge, or to
// blend or modulate it) and blits that unscaled with the texture's blend.
TurnResult own_smooth_copy(const GfxImageView& view, const SDL_Rect& target, const SDL_Rect& bounds) {
    SpanBlend blend;
    if (!texture_span_blend(view.texture, false, &blend)) return TURN_LEFT_TO_SDL;
    if (!stretch_cell_smoothly(view, target.w, target.h)) return TURN_LEFT_TO_SDL;
    gfx_stretch_blend(stretch_pixels, target.w, target.w, target.h, target, bounds, blend, screen_at, screen_pitch);
    SDL_UnlockTexture(view.texture);
    return TURN_DRAWN;
}

// SDL's copy of a whole cell into `target`, unturned. A scaled copy that
// crosses the screen's edge SDL scales into a surface of its own first and
// blits that unscaled; one inside the screen it scales as it blends, and a
// clip that cuts it makes it step anew from the cut, which is left to SDL.
TurnResult own_copy(const GfxImageView& view, const SDL_Rect& target, bool smooth) {
    const bool scaled = target.w != view.source.w || target.h != view.source.h;
    const SDL_Rect bounds = draw_bounds();
    const bool crosses_edge =
        target.x < 0 || target.y < 0 || target.x + target.w > SCREEN_WIDTH || target.y + target.h > SCREEN_HEIGHT;
    if (scaled && !crosses_edge && !inside(target, bounds)) return TURN_LEFT_TO_SDL;
    if (scaled && smooth) return own_smooth_copy(view, target, bounds);
    SpanBlend blend;
    if (!texture_span_blend(view.texture, scaled && !crosses_edge, &blend)) return TURN_LEFT_TO_SDL;
    const uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!lock_cell(view, &pixels, &pitch)) return TURN_LEFT_TO_SDL;
    gfx_stretch_blend(pixels, pitch, view.source.w, view.source.h, target, bounds, blend, screen_at, screen_pitch);
    SDL_UnlockTexture(view.texture);
    return TURN_DRAWN;
}

// SDL stretches a smooth cell to the target's size with its bilinear stretch
// before it turns it: done here into the stretch surface, and the job then
// turns that, unscaled. The texture is left locked, as lock_cell leaves it.
bool stretch_smoothly(const GfxImageView& view, RotateJob* job) {
    if (!stretch_cell_smoothly(view, job->target.w, job->target.h)) return false;
    job->pixels = stretch_pixels;
    job->pitch = job->target.w;
    job->cell_w = job->target.w;
    job->cell_h = job->target.h;
    return true;
}

// SDL draws an unturned, unmirrored sprite as a plain (perhaps scaled) copy.
bool plain_cell_copy(const RotateJob& job) {
    const int whole_turns = static_cast<int>(job.degrees / 360.0);
    return !job.mirror && whole_turns == job.degrees / 360.0;
}

TurnResult draw_turned(const GfxImageView& view, const SDL_FRect& box, double degrees, bool mirror) {
    if (!own_blits()) return TURN_LEFT_TO_SDL;
    RotateJob job = turn_job(view, box, degrees, mirror);
    if (job.target.w <= 0 || job.target.h <= 0) return TURN_DRAWN;  // SDL shows nothing of a box under a pixel
    const bool scaled = job.target.w != job.cell_w || job.target.h != job.cell_h;
    if (plain_cell_copy(job)) {
        if (!scaled && copies_plainly(view)) set_texture_blend(view.texture, SDL_BLENDMODE_NONE);
        return own_copy(view, job.target, job.smooth);
    }
    // SDL blits the turned surface unscaled.
    SpanBlend blend;
    if (!texture_span_blend(view.texture, false, &blend)) return TURN_LEFT_TO_SDL;
    if (job.smooth && scaled) {
        if (!stretch_smoothly(view, &job)) return TURN_LEFT_TO_SDL;
    } else if (!lock_cell(view, &job.pixels, &job.pitch)) {
        return TURN_LEFT_TO_SDL;
    } else {
        job.drawn = gfx_drawn_box(view, job.pixels, job.pitch);
    }
    gfx_rotate_blend(job, draw_bounds(), blend, screen_at, screen_pitch);
    SDL_UnlockTexture(view.texture);
    return TURN_DRAWN;
}

// SDL's software renderer draws a quad whose corners and texels both make an
// upright rectangle, top left first, as a copy of the texels' box into the
// corners' box; the boxes are taken from the floats as SDL takes them.
bool upright_quad(const SDL_Vertex (&corners)[4], const GfxImageView& view, SDL_Rect* cell, SDL_Rect* target) {
    const SDL_FPoint& a = corners[0].position;
    const SDL_FPoint& b = corners[2].position;
    if (!(corners[3].position.x == a.x && corners[1].position.x == b.x && corners[1].position.y == a.y &&
          corners[3].position.y == b.y && a.x < b.x && a.y < b.y)) {
        return false;
    }
    const float tw = static_cast<float>(view.texture_w), th = static_cast<float>(view.texture_h);
    const SDL_FPoint& ta = corners[0].tex_coord;
    const SDL_FPoint& tb = corners[2].tex_coord;
    cell->x = static_cast<int>(ta.x * tw);
    cell->y = static_cast<int>(ta.y * th);
    cell->w = static_cast<int>(tb.x * tw - static_cast<float>(cell->x));
    cell->h = static_cast<int>(tb.y * th - static_cast<float>(cell->y));
    *target = SDL_Rect{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                       static_cast<int>(b.y - a.y)};
    return cell->w > 0 && cell->h > 0 && cell->x >= 0 && cell->y >= 0 && cell->x + cell->w <= view.texture_w &&
           cell->y + cell->h <= view.texture_h;
}

// The quad filled here as SDL's geometry path fills it; an upright one as
// the copy SDL makes of it. The texture is set for the draw already, its
// modulation the corners' colour.
TurnResult own_quad(const GfxImageView& view, const SDL_Vertex (&corners)[4]) {
    if (!own_blits()) return TURN_LEFT_TO_SDL;
    SDL_Rect cell, target;
    if (upright_quad(corners, view, &cell, &target)) {
        GfxImageView copy = view;
        copy.source = cell;
        return own_copy(copy, target, state.filter == FILTER_BILINEAR);
    }
    if (view.texture_w <= 0 || view.texture_h <= 0) return TURN_LEFT_TO_SDL;
    SpanBlend blend;
    if (!texture_span_blend(view.texture, true, &blend)) return TURN_LEFT_TO_SDL;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(view.texture, nullptr, &pixels, &pitch) != 0) return TURN_LEFT_TO_SDL;
    QuadJob job{};
    job.pixels = static_cast<const uint32_t*>(pixels);
    job.pitch = pitch / static_cast<int>(sizeof(uint32_t));
    job.texture_w = view.texture_w;
    job.texture_h = view.texture_h;
    for (int i = 0; i < 4; ++i) {
        job.x[i] = corners[i].position.x;
        job.y[i] = corners[i].position.y;
        job.u[i] = corners[i].tex_coord.x;
        job.v[i] = corners[i].tex_coord.y;
    }
    gfx_quad_blend(job, draw_bounds(), blend, screen_at, screen_pitch);
    SDL_UnlockTexture(view.texture);
    return TURN_DRAWN;
}

bool screen_region(int x1, int y1, int x2, int y2, SDL_Rect* out) {
    const SDL_Rect wanted = {x1, y1, x2 - x1, y2 - y1};
    const SDL_Rect screen = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    return wanted.w > 0 && wanted.h > 0 && SDL_IntersectRect(&wanted, &screen, out);
}

bool read_back_screen(const SDL_Rect& region, uint32_t* out) {
    if (screen_at) {
        for (int row = 0; row < region.h; ++row) {
            const uint32_t* from = screen_at + static_cast<int64_t>(region.y + row) * screen_pitch + region.x;
            std::copy(from, from + region.w, out + static_cast<int64_t>(row) * region.w);
        }
        return true;
    }
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !back_screen) return false;
    if (SDL_GetRenderTarget(renderer) != (straight_to_window ? nullptr : back_screen)) gfx_bind_back_screen();
    return SDL_RenderReadPixels(renderer, &region, SDL_PIXELFORMAT_ARGB8888, out,
                                region.w * static_cast<int>(sizeof(uint32_t))) == 0;
}

// Opens a new file for writing; an existing file or a missing folder fails.
SDL_RWops* create_new_file(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(path);
        return nullptr;
    }
    return SDL_RWFromFP(file, SDL_TRUE);
}

bool write_bmp(const SDL_Rect& region, const char* path) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(screen_pixels, region.w, region.h, 32, region.w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_BGR24, 0);
    SDL_FreeSurface(frame);
    if (!rgb) return false;
    SDL_RWops* file = create_new_file(path);
    bool written = false;
    if (file) {
        written = SDL_SaveBMP_RW(rgb, file, 1) == 0;
        if (!written) unlink(path);
    }
    SDL_FreeSurface(rgb);
    return written;
}

// SDL's renderer keeps its queued commands and their vertices in pools that
// grow the first time a draw needs more: every kind of draw the platform
// leaves to it is queued here once, as large as the frame's draws queue it,
// with each state change, so that no frame of play grows them. The queue
// holds the draws' rectangles whatever the clip, so they are drawn clipped to
// one pixel (the start-up waits for this). The one clear the back screen's
// making ends with covers that pixel: a clear here, 640x480 pixels written
// for one, would cost the start-up 0.04 ms each.
void warm_up_drawing_queue(SDL_Renderer* renderer) {
    for (int i = 0; i < SCREEN_HEIGHT; ++i) circle_spans[i] = SDL_Rect{0, i, 1, 1};
    for (int i = 0; i < POINT_BATCH; ++i) circle_points[i] = SDL_Point{i % SCREEN_WIDTH, i / SCREEN_WIDTH};
    const SDL_Rect part = {0, 0, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};
    const SDL_Rect one_pixel = {0, 0, 1, 1};
    const SDL_BlendMode blends[3] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    for (const SDL_BlendMode blend : blends) {
        SDL_RenderSetClipRect(renderer, &one_pixel);
        SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_SetRenderDrawColor(renderer, CHANNEL_MAX, CHANNEL_MAX, CHANNEL_MAX, 4);  // white: a pixel left shows
        SDL_RenderFillRects(renderer, circle_spans, SCREEN_HEIGHT);
        SDL_RenderDrawPoints(renderer, circle_points, POINT_BATCH);
        SDL_RenderDrawRect(renderer, &part);
        SDL_RenderFillRect(renderer, &part);
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    SDL_RenderFlush(renderer);
}

// The software renderer's back screen: a streaming texture of the window's
// renderer (a software texture keeps its pixels in place for its life) and a
// software renderer drawing straight into those pixels.
bool create_drawing_surface(SDL_Renderer* window_renderer) {
    back_screen = SDL_CreateTexture(window_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_WIDTH, SCREEN_HEIGHT);
    void* pixels = nullptr;
    int pitch = 0;
    if (!back_screen || SDL_LockTexture(back_screen, nullptr, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(back_screen);
    drawing_surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, SCREEN_WIDTH, SCREEN_HEIGHT, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    drawing_renderer = drawing_surface ? SDL_CreateSoftwareRenderer(drawing_surface) : nullptr;
    if (!drawing_renderer) return false;
    screen_at = static_cast<uint32_t*>(pixels);
    screen_pitch = pitch / static_cast<int>(sizeof(uint32_t));
    stretch_surface = SDL_CreateRGBSurfaceWithFormatFrom(stretch_pixels, SCREEN_WIDTH, SCREEN_HEIGHT, 32,
                                                         SCREEN_WIDTH * 4, SDL_PIXELFORMAT_ARGB8888);
    sheet_view = SDL_CreateRGBSurfaceWithFormatFrom(stretch_pixels, 1, 1, 32, 4, SDL_PIXELFORMAT_ARGB8888);
    warm_up_drawing_queue(drawing_renderer);
    return true;
}

// The software renderer draws ARGB pixels, as its back screen holds them. An
// OpenGL renderer (Mesa's among them) keeps RGBA texels, which ABGR8888
// pixels are, byte for byte: those are uploaded by a copy, ARGB ones by a
// swizzle of every pixel.
uint32_t texture_format_taken_as_it_is(const SDL_RendererInfo& info) {
    if (software_renderer || std::strcmp(info.name, "opengl") != 0) return SDL_PIXELFORMAT_ARGB8888;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) return SDL_PIXELFORMAT_ABGR8888;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

// ---- back screen -----------------------------------------------------------

bool gfx_create_back_screen() {
    SDL_Renderer* renderer = platform_window_renderer();
    if (!renderer) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) info = SDL_RendererInfo{"", 0, 0, {}, 0, 0};
    software_renderer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    premultiplied_images = false;  // the software renderer has only the standard blend modes
    image_format = SDL_PIXELFORMAT_ARGB8888;
    if (software_renderer) {
        if (!create_drawing_surface(renderer)) {
            gfx_destroy_back_screen();
            return false;
        }
    } else {
        back_screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, SCREEN_WIDTH,
                                        SCREEN_HEIGHT);
        if (!back_screen || !make_white_texel(renderer)) {
            gfx_destroy_back_screen();
            return false;
        }
        premultiplied_images = SDL_SetTextureBlendMode(back_screen, premultiplied_blend()) == 0;
    }
    image_format = texture_format_taken_as_it_is(info);
    SDL_SetTextureBlendMode(back_screen, SDL_BLENDMODE_NONE);
    gfx_bind_back_screen();
    gfx_clear_screen();
    return true;
}

void gfx_destroy_back_screen() {
    if (drawing_renderer) SDL_DestroyRenderer(drawing_renderer);
    if (drawing_surface) SDL_FreeSurface(drawing_surface);
    if (stretch_surface) SDL_FreeSurface(stretch_surface);
    if (sheet_view) SDL_FreeSurface(sheet_view);
    stretch_surface = sheet_view = nullptr;
    if (back_screen) SDL_DestroyTexture(back_screen);
    if (white_texel) SDL_DestroyTexture(white_texel);
    white_texel = nullptr;
    drawing_renderer = nullptr;
    drawing_surface = nullptr;
    screen_at = nullptr;
    back_screen = nullptr;
    straight_to_window = false;
    software_renderer = false;
    screen_black = false;
}

// Software textures are never lost, and the images live on the drawing
// renderer: only the other renderers' back screen is made anew.
void gfx_reset_back_screen() {
    if (software_renderer) return;
    gfx_destroy_back_screen();
    gfx_create_back_screen();
}

SDL_Renderer* gfx_drawing_renderer() { return drawing_renderer; }

// Only the renderers that present by a copy; the software renderer's picture
// already is a texture of the window's renderer.
void gfx_draw_straight_to_window(bool on) { straight_to_window = on && !software_renderer && back_screen; }

bool gfx_drawing_straight_to_window() { return straight_to_window; }

bool gfx_readable_textures() { return software_renderer; }
bool gfx_images_premultiplied() { return premultiplied_images; }
uint32_t gfx_image_texture_format() { return image_format; }

SDL_Texture* gfx_back_screen() { return back_screen; }

// SDL drops the clip whenever the target changes, so it is set again here.
// The software drawing renderer has no target but its own surface.
void gfx_bind_back_screen() {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !back_screen) return;
    if (!drawing_renderer) SDL_SetRenderTarget(renderer, straight_to_window ? nullptr : back_screen);
    apply_clip(renderer);
}

void gfx_reset_draw_state() {
    state = DEFAULT_STATE;
    anything_drawn = false;
}

bool gfx_anything_drawn() { return anything_drawn; }

// Text keeps straight colour, so it blends by the standard modes.
void gfx_apply_state_to_texture(SDL_Texture* texture) {
    note_drawing();
    set_texture_blend(texture, image_blend());
    set_texture_modulation(texture, state_brightness());
    set_texture_filter(texture);
}

void gfx_prepare_image_surface(SDL_Surface* surface) {
    if (!premultiplied_images || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    for (int y = 0; y < surface->h; ++y) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + offset);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            if (a == CHANNEL_MAX) continue;
            const uint32_t r = scaled_channel((p >> 16) & 0xff, a), g = scaled_channel((p >> 8) & 0xff, a),
                           b = scaled_channel(p & 0xff, a);
            row[x] = (static_cast<uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

// ---- frame -----------------------------------------------------------------

int gfx_clear_screen_rect(const int* rect) {
    if (!rect) return gfx_clear_screen() == 0 ? 0 : 1;
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !back_screen) return 1;
    SDL_Rect region;
    if (!screen_region(rect[0], rect[1], rect[2], rect[3], &region)) return 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, CHANNEL_MAX);
    fill_box(renderer, region);
    return 0;
}

// The game draws into the back screen only; the front is what sys_flip shows.
int gfx_set_draw_screen(int screen) {
    if (screen != DRAW_SCREEN_BACK && screen != DRAW_SCREEN_FRONT) return -1;
    if (!platform_renderer() || !back_screen) return -1;
    gfx_bind_back_screen();
    return 0;
}

int gfx_clear_screen() {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !back_screen) return -1;
    if (screen_black) return 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, CHANNEL_MAX);
    const bool cleared = SDL_RenderClear(renderer) == 0;  // the whole screen: clear ignores the clip
    // Other renderers may draw into the window or lose a target's pixels.
    screen_black = cleared && software_renderer;
    return cleared ? 0 : -1;
}

// ---- drawing ---------------------------------------------------------------

// The colour key always stays transparent: key pixels were turned into alpha 0
// at load time, so `transparent` 0 draws the same as 1.
int gfx_draw_image(int x, int y, int handle, int transparent) {
    (void)transparent;
    GfxImageView view;
    SDL_Renderer* renderer = prepare_image(handle, &view, true);
    if (!renderer) return -1;
    const SDL_Rect target = {x, y, view.source.w, view.source.h};
    if (draw_log) {
        record_image(RECORDED_COPY, view,
                     SDL_FRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(target.w),
                               static_cast<float>(target.h)});
    }
    if (own_blits()) {
        const TurnResult copied = own_copy(view, target, false);
        if (copied != TURN_LEFT_TO_SDL) return copied == TURN_DRAWN ? 0 : -1;
    }
    return SDL_RenderCopy(renderer, view.texture, &view.source, &target) == 0 ? 0 : -1;
}

int gfx_draw_rotated(double x, double y, double scale, double radians, int handle, int transparent, int mirror) {
    (void)transparent;
    GfxImageView view;
    SDL_Renderer* renderer = prepare_image(handle, &view);
    if (!renderer) return -1;
    const double w = view.source.w * scale, h = view.source.h * scale;
    const SDL_FRect target = {static_cast<float>(x - w / 2), static_cast<float>(y - h / 2), static_cast<float>(w),
                              static_cast<float>(h)};
    const double degrees = radians * DEGREES_PER_RADIAN;
    if (draw_log) {
        if (RecordedDraw* record = record_image(RECORDED_TURNED_COPY, view, target)) {
            record->degrees = degrees;
            record->mirror = mirror != 0;
        }
    }
    const TurnResult turned = draw_turned(view, target, degrees, mirror != 0);
    if (turned != TURN_LEFT_TO_SDL) return turned == TURN_DRAWN ? 0 : -1;
    const SDL_RendererFlip flip = mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    return SDL_RenderCopyExF(renderer, view.texture, &view.source, &target, degrees, nullptr, flip) == 0 ? 0 : -1;
}

// Geometry ignores the texture's colour and alpha mods: they go into the vertices.
int gfx_draw_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, int handle,
                  int transparent) {
    (void)transparent;
    GfxImageView view;
    SDL_Renderer* renderer = prepare_image(handle, &view);
    if (!renderer) return -1;
    const float u0 = static_cast<float>(view.source.x) / view.texture_w;
    const float v0 = static_cast<float>(view.source.y) / view.texture_h;
    const float u1 = static_cast<float>(view.source.x + view.source.w) / view.texture_w;
    const float v1 = static_cast<float>(view.source.y + view.source.h) / view.texture_h;
    const SDL_Color colour = image_modulation();
    const SDL_Vertex corners[4] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, colour, {u0, v0}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, colour, {u1, v0}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, colour, {u1, v1}},
        {{static_cast<float>(x4), static_cast<float>(y4)}, colour, {u0, v1}},
    };
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    if (draw_log) {
        if (RecordedDraw* record = record_image(RECORDED_QUAD, view, SDL_FRect{0, 0, 0, 0})) {
            for (int i = 0; i < 4; ++i) {
                record->corners[2 * i] = corners[i].position.x;
                record->corners[2 * i + 1] = corners[i].position.y;
                record->texels[2 * i] = corners[i].tex_coord.x;
                record->texels[2 * i + 1] = corners[i].tex_coord.y;
            }
            record->r = colour.r;
            record->g = colour.g;
            record->b = colour.b;
            record->a = colour.a;
        }
    }
    const TurnResult filled = own_quad(view, corners);
    if (filled != TURN_LEFT_TO_SDL) return filled == TURN_DRAWN ? 0 : -1;
    return SDL_RenderGeometry(renderer, view.texture, corners, 4, order, 6) == 0 ? 0 : -1;
}

int gfx_draw_box(int x1, int y1, int x2, int y2, uint32_t colour, int filled) {
    SDL_Renderer* renderer = prepare_primitive(colour);
    if (!renderer) return -1;
    if (x2 <= x1 || y2 <= y1) return 0;
    const SDL_Rect box = {x1, y1, x2 - x1, y2 - y1};
    if (RecordedDraw* record = draw_log ? new_record(filled ? RECORDED_FILLED_BOX : RECORDED_BOX) : nullptr) {
        const float area[4] = {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                               static_cast<float>(box.h)};
        std::copy(area, area + 4, record->target);
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        SDL_GetRenderDrawColor(renderer, &record->r, &record->g, &record->b, &record->a);
        record->blend = mode;
    }
    if (filled && own_blits() && state.blend_mode == BLEND_ALPHA) return own_blended_fill(renderer, box);
    const int result = filled ? fill_box(renderer, box) : SDL_RenderDrawRect(renderer, &box);
    return result == 0 ? 0 : -1;
}

int gfx_draw_circle(int x, int y, int radius, uint32_t colour, int filled) {
    SDL_Renderer* renderer = prepare_primitive(colour);
    if (!renderer) return -1;
    if (radius < 0) return 0;
    if (filled)
        fill_circle(renderer, x, y, radius);
    else
        outline_circle(renderer, x, y, radius);
    return 0;
}

uint32_t gfx_make_color(int r, int g, int b) {
    return (static_cast<uint32_t>(clamp_channel(r)) << 16) | (static_cast<uint32_t>(clamp_channel(g)) << 8) |
           static_cast<uint32_t>(clamp_channel(b));
}

// ---- draw state ------------------------------------------------------------

int gfx_set_blend_mode(int mode, int value) {
    if (mode != BLEND_NONE && mode != BLEND_ALPHA && mode != BLEND_ADD) return -1;
    state.blend_mode = mode;
    state.blend_value = clamp_channel(value);
    return 0;
}

int gfx_set_draw_brightness(int r, int g, int b) {
    state.bright_r = clamp_channel(r);
    state.bright_g = clamp_channel(g);
    state.bright_b = clamp_channel(b);
    return 0;
}

int gfx_set_filter_mode(int mode) {
    if (mode != FILTER_NEAREST && mode != FILTER_BILINEAR) return -1;
    state.filter = mode;
    return 0;
}

int gfx_set_clip_rect(int x1, int y1, int x2, int y2) {
    SDL_Rect region;
    if (!screen_region(x1, y1, x2, y2, &region)) region = SDL_Rect{0, 0, 0, 0};
    state.clip_on = true;
    state.clip = region;
    if (SDL_Renderer* renderer = platform_renderer()) apply_clip(renderer);
    return 0;
}

int gfx_save_screen(int x1, int y1, int x2, int y2, const char* path, int format) {
    (void)format;  // BMP is the only format
    SDL_Rect region;
    if (!path || !screen_region(x1, y1, x2, y2, &region)) return -1;
    if (!read_back_screen(region, screen_pixels)) return -1;
    return write_bmp(region, path) ? 0 : -1;
}

// ---- test read-back --------------------------------------------------------

bool platform_test_images_premultiplied() { return premultiplied_images; }

void platform_test_use_own_rotate(bool on) { own_blits_on = on; }

bool platform_test_boxes_filled_by_texel() { return white_texel != nullptr && own_blits_on; }

void platform_test_record_draws(RecordedDraw* log, int capacity) {
    draw_log = log;
    draw_log_capacity = log ? capacity : 0;
    draw_log_count = 0;
}

int platform_test_recorded_draws() { return draw_log_count; }

// Software textures are read where they are; the others are drawn unblended
// into a target of their size and read back.
SDL_Texture* platform_test_copy_texture(SDL_Texture* texture, SDL_Renderer* onto) {
    SDL_Renderer* renderer = platform_renderer();
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (!renderer || !texture || !onto || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(onto, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!copy) return nullptr;
    if (access == SDL_TEXTUREACCESS_STREAMING) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            SDL_UpdateTexture(copy, nullptr, pixels, pitch);
            SDL_UnlockTexture(texture);
        }
        return copy;
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (target && SDL_SetRenderTarget(renderer, target) == 0) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_UpdateTexture(copy, nullptr, pixels.data(), w * 4);
    }
    if (target) SDL_DestroyTexture(target);
    gfx_bind_back_screen();
    return copy;
}

void platform_test_flush_drawing() {
    if (SDL_Renderer* renderer = platform_renderer()) SDL_RenderFlush(renderer);
}

uint32_t platform_test_read_pixel(int x, int y) {
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return 0;
    uint32_t pixel = 0;
    if (!read_back_screen(SDL_Rect{x, y, 1, 1}, &pixel)) return 0;
    return pixel | OPAQUE_ALPHA;
}

int platform_test_read_screen(uint32_t* out) {
    if (!out) return -1;
    if (!read_back_screen(SDL_Rect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, out)) return -1;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) out[i] |= OPAQUE_ALPHA;
    return 0;
}
