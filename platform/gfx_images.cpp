// Image handles: BMP and PNG files turned into textures, cut into cells or
// cut-outs that share one texture. A texture lives as long as any handle on it.
#include <SDL.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int TEXTURE_CAPACITY = 4096;
constexpr int IMAGE_CAPACITY = 16384;
constexpr int IMAGE_INDEX_CAPACITY = 32768;  // open addressing, twice the images
constexpr int IMAGE_INDEX_MASK = IMAGE_INDEX_CAPACITY - 1;
constexpr int NO_SLOT = -1;
constexpr uint32_t RGB_MASK = 0x00ffffffu;
constexpr uint32_t KEYED_PIXEL = 0x00000000u;  // black at alpha 0: no fringe under bilinear filtering
// No picture of the game comes near this; a larger side is a broken or hostile
// file, refused before anything is decoded or converted.
constexpr int PICTURE_SIDE_LIMIT = 16384;
constexpr long BMP_WIDTH_OFFSET = 18;
constexpr long BMP_CORE_HEADER_SIZE = 12;  // the old header with 16-bit sides

struct TextureRecord {
    SDL_Texture* texture;
    int refs;
    int w, h;
};

struct ImageRecord {
    int handle;  // 0: free
    int texture_slot;
    SDL_Rect source;
};

TextureRecord textures[TEXTURE_CAPACITY];
ImageRecord images[IMAGE_CAPACITY];
int image_index[IMAGE_INDEX_CAPACITY];  // handle -> images slot, NO_SLOT when empty
bool image_index_ready = false;
int next_handle = 1;
uint32_t colour_key = 0x00ff00ffu;  // magenta until the game says otherwise

void prepare_index() {
    if (image_index_ready) return;
    for (int& slot : image_index) slot = NO_SLOT;
    image_index_ready = true;
}

int home_of(int handle) { return handle & IMAGE_INDEX_MASK; }

int index_position(int handle) {
    prepare_index();
    for (int i = home_of(handle), probes = 0; probes < IMAGE_INDEX_CAPACITY;
         i = (i + 1) & IMAGE_INDEX_MASK, ++probes) {
        if (image_index[i] == NO_SLOT) return NO_SLOT;
        if (images[image_index[i]].handle == handle) return i;
    }
    return NO_SLOT;
}

void index_insert(int handle, int slot) {
    prepare_index();
    int i = home_of(handle);
    while (image_index[i] != NO_SLOT) i = (i + 1) & IMAGE_INDEX_MASK;
    image_index[i] = slot;
}

// Linear-probing removal: later entries of the same run move back into the hole.
void index_remove(int position) {
    image_index[position] = NO_SLOT;
    for (int i = (position + 1) & IMAGE_INDEX_MASK; image_index[i] != NO_SLOT;
         i = (i + 1) & IMAGE_INDEX_MASK) {
        const int slot = image_index[i];
        image_index[i] = NO_SLOT;
        index_insert(images[slot].handle, slot);
    }
}

int find_free_image() {
    for (int i = 0; i < IMAGE_CAPACITY; ++i) {
        if (images[i].handle == 0) return i;
    }
    return NO_SLOT;
}

int find_free_texture() {
    for (int i = 0; i < TEXTURE_CAPACITY; ++i) {
        if (!textures[i].texture) return i;
    }
    return NO_SLOT;
}

void release_texture_ref(int texture_slot) {
    TextureRecord& record = textures[texture_slot];
    if (--record.refs > 0) return;
    if (record.texture) SDL_DestroyTexture(record.texture);
    record = TextureRecord{nullptr, 0, 0, 0};
}

int image_slot_of(int handle) {
    if (handle <= 0) return NO_SLOT;
    const int position = index_position(handle);
    return position == NO_SLOT ? NO_SLOT : image_index[position];
}

// A new handle showing `source` of the texture; the caller has taken the reference.
int add_image(int texture_slot, const SDL_Rect& source) {
    const int slot = find_free_image();
    if (slot == NO_SLOT || next_handle == INT32_MAX) return -1;
    images[slot] = ImageRecord{next_handle++, texture_slot, source};
    index_insert(images[slot].handle, slot);
    return images[slot].handle;
}

bool file_starts_with(const char* path, const unsigned char* magic, size_t length) {
    unsigned char head[8] = {0};
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    const size_t got = std::fread(head, 1, length, file);
    std::fclose(file);
    return got == length && std::memcmp(head, magic, length) == 0;
}

bool side_fits(int64_t side) { return side > 0 && side <= PICTURE_SIDE_LIMIT; }

int64_t little_endian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return static_cast<int64_t>(value);
}

int64_t signed_32(const unsigned char* bytes) {
    return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(little_endian(bytes, 4))));
}

// The sides a BMP header claims, read before SDL decodes a single row. A
// negative height is a top-down picture.
bool bmp_sides_fit(const char* path) {
    unsigned char header[BMP_WIDTH_OFFSET + 8] = {0};
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    if (got < BMP_WIDTH_OFFSET + 4) return false;
    const int64_t header_size = little_endian(header + 14, 4);
    if (header_size == BMP_CORE_HEADER_SIZE) {
        return side_fits(little_endian(header + 18, 2)) && side_fits(little_endian(header + 20, 2));
    }
    if (got < sizeof header) return false;
    const int64_t height = signed_32(header + 22);
    return side_fits(signed_32(header + 18)) && side_fits(height < 0 ? -height : height);
}

bool surface_fits(const SDL_Surface* surface) { return side_fits(surface->w) && side_fits(surface->h); }

SDL_Surface* load_png(const char* path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return nullptr;
    if (!side_fits(image.width) || !side_fits(image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA;  // ARGB8888 in memory on little-endian
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(image.width), static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

SDL_Surface* load_picture(const char* path) {
    static const unsigned char png_magic[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    static const unsigned char bmp_magic[2] = {'B', 'M'};
    SDL_Surface* loaded = nullptr;
    if (file_starts_with(path, png_magic, sizeof png_magic)) loaded = load_png(path);
    else if (file_starts_with(path, bmp_magic, sizeof bmp_magic) && bmp_sides_fit(path)) loaded = SDL_LoadBMP(path);
    if (!loaded) return nullptr;
    if (!surface_fits(loaded)) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

void apply_colour_key(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + offset);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & RGB_MASK) == colour_key) row[x] = KEYED_PIXEL;
        }
    }
}

// Loads the file into a texture slot with no references yet; NO_SLOT on failure.
int load_texture(const char* path) {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !path) return NO_SLOT;
    const int texture_slot = find_free_texture();
    if (texture_slot == NO_SLOT) return NO_SLOT;
    SDL_Surface* surface = load_picture(path);
    if (!surface) return NO_SLOT;
    apply_colour_key(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return NO_SLOT;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures[texture_slot] = TextureRecord{texture, 0, w, h};
    return texture_slot;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out = {0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = SDL_Rect{a.x, a.y, 0, 0};
    return out;
}

}  // namespace

int gfx_load_image(const char* path, int flags) {
    (void)flags;
    platform_log_image_load(path, 1, 1, 1, 0, 0);
    const int texture_slot = load_texture(path);
    if (texture_slot == NO_SLOT) return -1;
    const TextureRecord& record = textures[texture_slot];
    textures[texture_slot].refs = 1;
    const int handle = add_image(texture_slot, SDL_Rect{0, 0, record.w, record.h});
    if (handle < 0) release_texture_ref(texture_slot);
    return handle;
}

int gfx_load_image_cells(const char* path, int count, int per_row, int rows, int cell_w, int cell_h,
                         int* out, int flags) {
    (void)flags;
    platform_log_image_load(path, count, per_row, rows, cell_w, cell_h);
    if (!out || count <= 0 || per_row <= 0 || cell_w <= 0 || cell_h <= 0) return -1;
    for (int i = 0; i < count; ++i) out[i] = -1;
    const int texture_slot = load_texture(path);
    if (texture_slot == NO_SLOT) return -1;
    const SDL_Rect whole = {0, 0, textures[texture_slot].w, textures[texture_slot].h};
    textures[texture_slot].refs = 1;  // held while the cells are cut
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t x = static_cast<int64_t>(i % per_row) * cell_w;
        const int64_t y = static_cast<int64_t>(i / per_row) * cell_h;
        // A cell beyond the picture draws nothing rather than other pixels.
        SDL_Rect cell = {0, 0, 0, 0};
        if (x < whole.w && y < whole.h) {
            cell = intersect(SDL_Rect{static_cast<int>(x), static_cast<int>(y), cell_w, cell_h}, whole);
        }
        ++textures[texture_slot].refs;
        out[i] = add_image(texture_slot, cell);
        if (out[i] < 0) {
            --textures[texture_slot].refs;
            break;
        }
        ++made;
    }
    release_texture_ref(texture_slot);
    return made == count ? 0 : -1;
}

int gfx_derive_image(int x, int y, int w, int h, int source) {
    const int slot = image_slot_of(source);
    if (slot == NO_SLOT || w <= 0 || h <= 0) return -1;
    const ImageRecord& from = images[slot];
    const SDL_Rect wanted = {from.source.x + x, from.source.y + y, w, h};
    const SDL_Rect cut = intersect(wanted, from.source);
    if (cut.w <= 0 || cut.h <= 0) return -1;
    const int texture_slot = from.texture_slot;
    ++textures[texture_slot].refs;
    const int handle = add_image(texture_slot, cut);
    if (handle < 0) release_texture_ref(texture_slot);
    return handle;
}

int gfx_delete_image(int handle, int flags) {
    (void)flags;
    if (handle <= 0) return -1;
    const int position = index_position(handle);
    if (position == NO_SLOT) return -1;
    const int slot = image_index[position];
    const int texture_slot = images[slot].texture_slot;
    index_remove(position);
    images[slot] = ImageRecord{0, 0, SDL_Rect{0, 0, 0, 0}};
    release_texture_ref(texture_slot);
    return 0;
}

int gfx_get_image_size(int handle, int* w, int* h) {
    const int slot = image_slot_of(handle);
    if (slot == NO_SLOT) return -1;
    if (w) *w = images[slot].source.w;
    if (h) *h = images[slot].source.h;
    return 0;
}

int gfx_set_transparent_color(int r, int g, int b) {
    colour_key = (static_cast<uint32_t>(r & 0xff) << 16) | (static_cast<uint32_t>(g & 0xff) << 8) |
                 static_cast<uint32_t>(b & 0xff);
    return 0;
}

bool gfx_find_image(int handle, GfxImageView* view) {
    const int slot = image_slot_of(handle);
    if (slot == NO_SLOT) return false;
    const ImageRecord& image = images[slot];
    const TextureRecord& texture = textures[image.texture_slot];
    if (!texture.texture || image.source.w <= 0 || image.source.h <= 0) return false;
    *view = GfxImageView{texture.texture, image.source, texture.w, texture.h};
    return true;
}

void gfx_release_all_images() {
    for (TextureRecord& record : textures) {
        if (record.texture) SDL_DestroyTexture(record.texture);
        record = TextureRecord{nullptr, 0, 0, 0};
    }
    for (ImageRecord& image : images) image = ImageRecord{0, 0, SDL_Rect{0, 0, 0, 0}};
    for (int& slot : image_index) slot = NO_SLOT;
    image_index_ready = true;
}
