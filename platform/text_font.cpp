// The default font: Shift-JIS strings drawn with a Japanese gothic face found
// through fontconfig (text_libraries.cpp searches for it), with a small cache
// of rendered strings.
#include <SDL.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/text_libraries.h"

namespace {

constexpr int DEFAULT_FONT_SIZE = 16;
constexpr int DEFAULT_THICKNESS = 3;
constexpr int BOLD_FROM_THICKNESS = 4;  // up to 3 the plain face, above it bold
constexpr int MIN_FONT_SIZE = 1;
constexpr int MAX_FONT_SIZE = 256;
constexpr int UTF8_CAPACITY = 2048;
constexpr int CACHE_SIZE = 64;
constexpr int CACHE_KEY_CAPACITY = 256;
constexpr int CHANNEL_MAX = 255;
constexpr unsigned ASCII_END = 0x80;  // bytes below it are the same characters in CP932 and UTF-8

struct TextStyle {
    int size;
    int thickness;
    int type;
};
TextStyle style = {DEFAULT_FONT_SIZE, DEFAULT_THICKNESS, FONT_NORMAL};

struct FontState {
    TTF_Font* font;
    int open_size;
};
FontState font_state = {nullptr, 0};

// Rendered in white; the colour comes from the texture's colour mod.
struct CachedText {
    char key[CACHE_KEY_CAPACITY];
    int size, thickness, type;
    SDL_Texture* texture;
    int w, h;
    uint32_t last_use;
};
CachedText cache[CACHE_SIZE];
uint32_t cache_clock = 0;

iconv_t sjis_converter = reinterpret_cast<iconv_t>(-1);
bool converter_tried = false;

void apply_thickness(const TextLibraries& ttf, TTF_Font* font) {
    ttf.TTF_SetFontStyle(font, style.thickness >= BOLD_FROM_THICKNESS ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
}

// The font in the current style, once the text libraries are loaded (the
// first call waits for them).
TTF_Font* current_font(const TextLibraries** table) {
    const TextLibraries* ttf = platform_text_libraries();
    *table = ttf;
    const char* path = ttf ? platform_text_font_path() : "";
    if (!path[0]) return nullptr;
    if (font_state.font && font_state.open_size != style.size) {
        ttf->TTF_CloseFont(font_state.font);
        font_state.font = nullptr;
    }
    if (!font_state.font) {
        font_state.font = ttf->TTF_OpenFont(path, style.size);
        font_state.open_size = style.size;
    }
    if (font_state.font) apply_thickness(*ttf, font_state.font);
    return font_state.font;
}

void forget_entry(CachedText& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry = CachedText{};
}

bool same_key(const CachedText& entry, const char* sjis) {
    return entry.texture && entry.size == style.size && entry.thickness == style.thickness &&
           entry.type == style.type && std::strcmp(entry.key, sjis) == 0;
}

int oldest_entry() {
    int oldest = 0;
    for (int i = 0; i < CACHE_SIZE; ++i) {
        if (!cache[i].texture) return i;
        if (cache[i].last_use < cache[oldest].last_use) oldest = i;
    }
    return oldest;
}

SDL_Texture* render_texture(const TextLibraries& ttf, TTF_Font* font, const char* utf8, int* w, int* h) {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer) return nullptr;
    const SDL_Color white = {CHANNEL_MAX, CHANNEL_MAX, CHANNEL_MAX, CHANNEL_MAX};
    SDL_Surface* surface = style.type == FONT_ANTIALIASED ? ttf.TTF_RenderUTF8_Blended(font, utf8, white)
                                                          : ttf.TTF_RenderUTF8_Solid(font, utf8, white);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    *w = surface->w;
    *h = surface->h;
    SDL_FreeSurface(surface);
    return texture;
}

// The cached texture for the string in the current style; long strings are
// rendered into the spare entry each time.
CachedText* find_or_render(const TextLibraries& ttf, TTF_Font* font, const char* sjis) {
    for (CachedText& entry : cache) {
        if (same_key(entry, sjis)) {
            entry.last_use = ++cache_clock;
            return &entry;
        }
    }
    char utf8[UTF8_CAPACITY];
    if (text_cp932_to_utf8(sjis, utf8, sizeof utf8) <= 0) return nullptr;
    CachedText& entry = cache[oldest_entry()];
    forget_entry(entry);
    entry.texture = render_texture(ttf, font, utf8, &entry.w, &entry.h);
    if (!entry.texture) return nullptr;
    // A key too long for the entry is never matched again.
    if (std::strlen(sjis) < sizeof entry.key)
        std::snprintf(entry.key, sizeof entry.key, "%s", sjis);
    else
        entry.key[0] = '\0';
    entry.size = style.size;
    entry.thickness = style.thickness;
    entry.type = style.type;
    entry.last_use = ++cache_clock;
    return &entry;
}

void forget_cache() {
    for (CachedText& entry : cache) forget_entry(entry);
}

bool is_plain_ascii(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= ASCII_END) return false;
    }
    return true;
}

Uint8 mix_channel(uint32_t colour, int shift, Uint8 bright) {
    return static_cast<Uint8>(static_cast<int>((colour >> shift) & 0xff) * bright / CHANNEL_MAX);
}

}  // namespace

int text_cp932_to_utf8(const char* sjis, char* out, int out_size) {
    if (!out || out_size <= 0) return -1;
    out[0] = '\0';
    if (!sjis) return 0;
    // Plain ASCII is the same bytes in both: the window's caption, before the
    // first picture, need not wait for the converter to be loaded.
    const size_t length = std::strlen(sjis);
    if (is_plain_ascii(sjis, length)) {
        const size_t kept = std::min(length, static_cast<size_t>(out_size) - 1);
        std::memcpy(out, sjis, kept);
        out[kept] = '\0';
        return static_cast<int>(kept);
    }
    if (!converter_tried) {
        converter_tried = true;
        sjis_converter = iconv_open("UTF-8", "CP932");
    }
    if (sjis_converter == reinterpret_cast<iconv_t>(-1)) return -1;
    iconv(sjis_converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(sjis);
    size_t in_left = length;
    char* write = out;
    size_t out_left = static_cast<size_t>(out_size) - 1;  // room for the terminator
    while (in_left > 0 && out_left > 0) {
        if (iconv(sjis_converter, &in, &in_left, &write, &out_left) != static_cast<size_t>(-1)) break;
        // A full buffer ends the text, even when the next byte is a bad one.
        if (errno == E2BIG || out_left == 0) break;
        // A byte that is no character (EILSEQ) or a lead byte cut off at the
        // end (EINVAL) shows as '?'.
        *write++ = '?';
        --out_left;
        ++in;
        --in_left;
        iconv(sjis_converter, nullptr, nullptr, nullptr, nullptr);
    }
    *write = '\0';
    return static_cast<int>(write - out);
}

int text_set_font_size(int size) {
    if (size < MIN_FONT_SIZE || size > MAX_FONT_SIZE) return -1;
    style.size = size;
    return 0;
}

int text_set_font_thickness(int thickness) {
    style.thickness = thickness;
    return 0;
}

int text_set_font_type(int type) {
    style.type = type;
    return 0;
}

int text_draw_string(int x, int y, const char* sjis, uint32_t colour) {
    SDL_Renderer* renderer = platform_renderer();
    const TextLibraries* ttf = nullptr;
    TTF_Font* font = current_font(&ttf);
    if (!renderer || !font || !gfx_back_screen() || !sjis) return -1;
    if (!sjis[0]) return 0;
    CachedText* text = find_or_render(*ttf, font, sjis);
    if (!text) return -1;
    gfx_apply_state_to_texture(text->texture);
    Uint8 bright_r = CHANNEL_MAX, bright_g = CHANNEL_MAX, bright_b = CHANNEL_MAX;
    SDL_GetTextureColorMod(text->texture, &bright_r, &bright_g, &bright_b);
    SDL_SetTextureColorMod(text->texture, mix_channel(colour, 16, bright_r), mix_channel(colour, 8, bright_g),
                           mix_channel(colour, 0, bright_b));
    const SDL_Rect target = {x, y, text->w, text->h};
    return SDL_RenderCopy(renderer, text->texture, nullptr, &target) == 0 ? 0 : -1;
}

int text_get_width(const char* sjis) {
    const TextLibraries* ttf = nullptr;
    TTF_Font* font = current_font(&ttf);
    if (!font || !sjis) return -1;
    char utf8[UTF8_CAPACITY];
    if (text_cp932_to_utf8(sjis, utf8, sizeof utf8) <= 0) return 0;
    int w = 0, h = 0;
    return ttf->TTF_SizeUTF8(font, utf8, &w, &h) == 0 ? w : -1;
}

void text_release_all() {
    forget_cache();
    // A font was opened only from a loaded table: this waits for nothing.
    if (font_state.font) platform_text_libraries()->TTF_CloseFont(font_state.font);
    font_state.font = nullptr;
    font_state.open_size = 0;
}
