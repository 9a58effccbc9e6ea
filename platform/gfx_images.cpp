// Image handles: BMP and PNG files turned into textures, cut into cells or
// cut-outs that share one texture. A texture lives as long as any handle on it.
#include <SDL.h>
#include <malloc.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {

constexpr int TEXTURE_CAPACITY = 4096;
constexpr int IMAGE_CAPACITY = 16384;
constexpr int IMAGE_INDEX_CAPACITY = 32768;  // open addressing, twice the images
constexpr int IMAGE_INDEX_MASK = IMAGE_INDEX_CAPACITY - 1;
constexpr int NO_SLOT = -1;
constexpr uint32_t RGB_MASK = 0x00ffffffu;
constexpr uint32_t KEYED_PIXEL = 0x00000000u;  // black at alpha 0: no fringe under bilinear filtering
// The largest picture of the game is 960 x 960 and none needs more than a few
// screens; anything larger is a broken or hostile file, refused from its
// header before anything is allocated or decoded.
constexpr int64_t PICTURE_SIDE_LIMIT = 8192;
constexpr int64_t PICTURE_PIXEL_LIMIT = 16 * 1024 * 1024;
constexpr long PICTURE_FILE_LIMIT = 4 * PICTURE_PIXEL_LIMIT + 64 * 1024;  // 32-bit rows and a header
constexpr size_t PNG_HEADER_END = 26;                                     // IHDR's sides, bit depth and colour type
constexpr int64_t DEFLATE_MAX_RATIO = 1032;                               // the most deflate packs into one byte
constexpr size_t BMP_PIXEL_OFFSET_AT = 10;
constexpr size_t BMP_INFO_START = 14;
constexpr int64_t BMP_CORE_HEADER_SIZE = 12;  // the old header with 16-bit sides
constexpr int64_t BMP_INFO_HEADER_SIZE = 40;
constexpr int64_t BMP_UNCOMPRESSED = 0, BMP_BITFIELDS = 3;
constexpr size_t HEAD_BYTES = 64;  // enough of a file for either header
const unsigned char PNG_MAGIC[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
const unsigned char BMP_MAGIC[2] = {'B', 'M'};

constexpr int PREDECODE_CAPACITY = 512;
constexpr int PREDECODE_PATH_CAPACITY = 160;
constexpr unsigned PREDECODE_MAX_WORKERS = 6;
constexpr int HEAP_MMAP_THRESHOLD = 256 * 1024 * 1024;
constexpr int HEAP_TRIM_THRESHOLD = 1024 * 1024 * 1024;
constexpr size_t PAGE_BYTES = 4096;
constexpr size_t WARM_CHUNK_BYTES = 2 * 1024 * 1024;
constexpr size_t HEAP_WARM_LIMIT = 192 * 1024 * 1024;

struct TextureRecord {
    SDL_Texture* texture;
    int refs;
    int w, h;
    bool opaque;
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

// Pictures decoded ahead on worker threads, each waiting for one load of its
// path (with the colour key it was keyed with).
// A path listed twice is decoded once and serves both loads.
struct PredecodedPicture {
    char path[PREDECODE_PATH_CAPACITY];
    uint32_t key;
    int loads_left;
    long file_size;
    size_t texture_bytes;
    SDL_Surface* surface;  // nullptr: taken, or it did not decode
};
PredecodedPicture predecoded[PREDECODE_CAPACITY];
int predecode_order[PREDECODE_CAPACITY];  // biggest file first: the longest decodes start at once
int predecoded_count = 0;

void prepare_index() {
    if (image_index_ready) return;
    for (int& slot : image_index) slot = NO_SLOT;
    image_index_ready = true;
}

int home_of(int handle) { return handle & IMAGE_INDEX_MASK; }

int index_position(int handle) {
    prepare_index();
    for (int i = home_of(handle), probes = 0; probes < IMAGE_INDEX_CAPACITY; i = (i + 1) & IMAGE_INDEX_MASK, ++probes) {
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
    for (int i = (position + 1) & IMAGE_INDEX_MASK; image_index[i] != NO_SLOT; i = (i + 1) & IMAGE_INDEX_MASK) {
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
    record = TextureRecord{nullptr, 0, 0, 0, false};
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

bool side_fits(int64_t side) { return side > 0 && side <= PICTURE_SIDE_LIMIT; }

bool sides_fit(int64_t w, int64_t h) { return side_fits(w) && side_fits(h) && w * h <= PICTURE_PIXEL_LIMIT; }

int64_t little_endian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return static_cast<int64_t>(value);
}

int64_t signed_32(const unsigned char* bytes) {
    return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(little_endian(bytes, 4))));
}

int64_t big_endian_32(const unsigned char* bytes) {
    return (int64_t(bytes[0]) << 24) | (int64_t(bytes[1]) << 16) | (int64_t(bytes[2]) << 8) | int64_t(bytes[3]);
}

bool starts_with(const unsigned char* bytes, size_t size, const unsigned char* magic, size_t length) {
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// The PNG's bits per pixel from IHDR's bit depth and colour type; 0 when unknown.
int png_bits_per_pixel(const unsigned char* ihdr_fields) {
    const int depth = ihdr_fields[0];
    switch (ihdr_fields[1]) {
    case 0: return depth;      // grey
    case 2: return depth * 3;  // RGB
    case 3: return depth;      // palette
    case 4: return depth * 2;  // grey and alpha
    case 6: return depth * 4;  // RGBA
    default: return 0;
    }
}

PictureHeader png_header(const unsigned char* bytes, size_t size) {
    PictureHeader header = {PICTURE_PNG, big_endian_32(bytes + 16), big_endian_32(bytes + 20), 0};
    const int bits = size >= PNG_HEADER_END ? png_bits_per_pixel(bytes + 24) : 0;
    if (bits == 0 || !sides_fit(header.w, header.h)) return PictureHeader{};
    // Even the most compressible pixels take a share of the file.
    header.least_file_size = int64_t(PNG_HEADER_END) + header.w * header.h * bits / 8 / DEFLATE_MAX_RATIO;
    return header;
}

PictureHeader bmp_header(const unsigned char* bytes, size_t size) {
    if (size < BMP_INFO_START + 4) return PictureHeader{};
    const int64_t info_size = little_endian(bytes + BMP_INFO_START, 4);
    PictureHeader header = {PICTURE_BMP, 0, 0, 0};
    int64_t bits = 0, compression = BMP_UNCOMPRESSED;
    if (info_size == BMP_CORE_HEADER_SIZE) {
        if (size < BMP_INFO_START + BMP_CORE_HEADER_SIZE) return PictureHeader{};
        header.w = little_endian(bytes + 18, 2);
        header.h = little_endian(bytes + 20, 2);
        bits = little_endian(bytes + 24, 2);
    } else {
        if (size < BMP_INFO_START + BMP_INFO_HEADER_SIZE) return PictureHeader{};
        const int64_t height = signed_32(bytes + 22);
        header.w = signed_32(bytes + 18);
        header.h = height < 0 ? -height : height;
        bits = little_endian(bytes + 28, 2);
        compression = little_endian(bytes + 30, 4);
    }
    if (!sides_fit(header.w, header.h) || bits <= 0 || bits > 32) return PictureHeader{};
    // Rows of run-length data may be far shorter than the picture; plain rows are all there.
    if (compression == BMP_UNCOMPRESSED || compression == BMP_BITFIELDS) {
        const int64_t stride = (header.w * bits + 31) / 32 * 4;
        const int64_t last_row = (header.w * bits + 7) / 8;
        header.least_file_size = little_endian(bytes + BMP_PIXEL_OFFSET_AT, 4) + stride * (header.h - 1) + last_row;
    }
    return header;
}

SDL_Surface* load_png(const unsigned char* bytes, size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return nullptr;
    if (!sides_fit(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA;  // ARGB8888 in memory on little-endian
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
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

SDL_Surface* load_bmp(const unsigned char* bytes, size_t size) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    return source ? SDL_LoadBMP_RW(source, 1) : nullptr;
}

// The picture as ARGB pixels; on failure *reason (when given) says why.
SDL_Surface* load_picture(const char* path, const char** reason) {
    const char* ignored = nullptr;
    if (!reason) reason = &ignored;
    long size = 0;
    unsigned char* bytes = file_read_whole(path, PICTURE_FILE_LIMIT, &size);
    if (!bytes) {
        *reason = file_error_text(errno);
        return nullptr;
    }
    const PictureHeader header = gfx_read_picture_header(bytes, static_cast<size_t>(size));
    SDL_Surface* loaded = nullptr;
    *reason = header.kind == PICTURE_NONE ? "not a BMP or PNG picture within 8192 x 8192 and 16 M pixels"
                                          : "damaged or cut short";
    if (size < header.least_file_size) {  // a torn file: refused before its pixels are allocated
        std::free(bytes);
        return nullptr;
    }
    if (header.kind == PICTURE_PNG) loaded = load_png(bytes, static_cast<size_t>(size));
    if (header.kind == PICTURE_BMP) loaded = load_bmp(bytes, static_cast<size_t>(size));
    std::free(bytes);
    if (!loaded) return nullptr;
    if (!sides_fit(loaded->w, loaded->h)) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

void apply_colour_key(SDL_Surface* surface, uint32_t key) {
    for (int y = 0; y < surface->h; ++y) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + offset);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & RGB_MASK) == key) row[x] = KEYED_PIXEL;
        }
    }
}

// The file as keyed ARGB pixels; safe on any thread (no renderer involved).
SDL_Surface* decode_picture(const char* path, uint32_t key, const char** reason = nullptr) {
    SDL_Surface* surface = load_picture(path, reason);
    if (surface) {
        apply_colour_key(surface, key);
        gfx_prepare_image_surface(surface);
    }
    return surface;
}

void drop_predecoded() {
    for (int i = 0; i < predecoded_count; ++i) {
        if (predecoded[i].surface) SDL_FreeSurface(predecoded[i].surface);
        predecoded[i].surface = nullptr;
    }
    predecoded_count = 0;
}

int find_predecoded(const char* path) {
    for (int i = 0; i < predecoded_count; ++i) {
        if (std::strcmp(predecoded[i].path, path) == 0) return i;
    }
    return NO_SLOT;
}

// The waiting picture of this path; *owned tells whether it is now the
// caller's to free (its last load). nullptr when none waits, or when it was
// keyed with another colour (then it is dropped).
SDL_Surface* take_predecoded(const char* path, bool* owned) {
    const int i = find_predecoded(path);
    if (i == NO_SLOT || !predecoded[i].surface) return nullptr;
    PredecodedPicture& picture = predecoded[i];
    SDL_Surface* surface = picture.surface;
    if (picture.key != colour_key) {
        SDL_FreeSurface(surface);
        picture.surface = nullptr;
        return nullptr;
    }
    *owned = --picture.loads_left <= 0;
    if (*owned) picture.surface = nullptr;
    return surface;
}

// Big blocks come from the heap and stay there once freed, so that the
// memory of one stage's textures serves the next instead of being handed back
// to the system and faulted in anew, page by page, on the main thread.
void keep_freed_memory() {
    static bool kept = false;
    if (kept) return;
    mallopt(M_MMAP_THRESHOLD, HEAP_MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, HEAP_TRIM_THRESHOLD);
    kept = true;
}

// The heap is grown to hold the textures about to be made, and its pages are
// touched by the workers among the decodes; freed, it serves those textures.
struct HeapWarmUp {
    unsigned char* block;
    size_t bytes;
    int chunks;
};

void touch_chunk(const HeapWarmUp& warm, int chunk) {
    const size_t from = static_cast<size_t>(chunk) * WARM_CHUNK_BYTES;
    const size_t to = std::min(warm.bytes, from + WARM_CHUNK_BYTES);
    for (size_t at = from; at < to; at += PAGE_BYTES) warm.block[at] = 0;
}

// Work item n: the decodes, biggest first, then the heap's chunks.
void predecode_worker(std::atomic<int>* next, const HeapWarmUp* warm) {
    for (int n = (*next)++; n < predecoded_count + warm->chunks; n = (*next)++) {
        if (n >= predecoded_count) {
            touch_chunk(*warm, n - predecoded_count);
            continue;
        }
        PredecodedPicture& picture = predecoded[predecode_order[n]];
        picture.surface = decode_picture(picture.path, picture.key);
    }
}

// A thread of our own, not SDL's: SDL's per-thread state (the error message a
// BMP decode sets) is released here, or every predecode would leak a little.
void predecode_helper(std::atomic<int>* next, const HeapWarmUp* warm) {
    predecode_worker(next, warm);
    SDL_TLSCleanup();
}

HeapWarmUp start_heap_warm_up() {
    size_t bytes = 0;
    for (int i = 0; i < predecoded_count; ++i) bytes += predecoded[i].texture_bytes * predecoded[i].loads_left;
    bytes = std::min(bytes, HEAP_WARM_LIMIT);  // headers may claim what no stage holds
    unsigned char* block = bytes ? static_cast<unsigned char*>(std::malloc(bytes)) : nullptr;
    if (!block) return HeapWarmUp{nullptr, 0, 0};
    return HeapWarmUp{block, bytes, static_cast<int>((bytes + WARM_CHUNK_BYTES - 1) / WARM_CHUNK_BYTES)};
}

// The texture memory a picture will take, from its header, and the file's
// size; 0 and 0 when it cannot be read.
void claimed_sizes(const char* path, size_t* texture_bytes, long* file_size) {
    *texture_bytes = 0;
    *file_size = 0;
    std::FILE* file = file_open_regular(path);
    if (!file) return;
    unsigned char head[HEAD_BYTES] = {0};
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (std::fseek(file, 0, SEEK_END) == 0) *file_size = std::ftell(file);
    std::fclose(file);
    const PictureHeader header = gfx_read_picture_header(head, got);
    if (header.kind != PICTURE_NONE) *texture_bytes = static_cast<size_t>(header.w * header.h) * sizeof(uint32_t);
}

// Each path once (counting its loads), and the order the workers take them in.
void list_predecode_paths(const char* const* paths, int count) {
    for (int i = 0; i < count && predecoded_count < PREDECODE_CAPACITY; ++i) {
        if (!paths[i] || std::strlen(paths[i]) >= PREDECODE_PATH_CAPACITY) continue;
        const int known = find_predecoded(paths[i]);
        if (known != NO_SLOT) {
            ++predecoded[known].loads_left;
            continue;
        }
        PredecodedPicture& picture = predecoded[predecoded_count];
        std::memcpy(picture.path, paths[i], std::strlen(paths[i]) + 1);
        picture.key = colour_key;
        picture.loads_left = 1;
        claimed_sizes(paths[i], &picture.texture_bytes, &picture.file_size);
        picture.surface = nullptr;
        predecode_order[predecoded_count] = predecoded_count;
        ++predecoded_count;
    }
    std::stable_sort(predecode_order, predecode_order + predecoded_count,
                     [](int a, int b) { return predecoded[a].file_size > predecoded[b].file_size; });
}

// Opaque pictures (backgrounds, map chips) are copied without blending.
bool every_pixel_opaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + offset);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & ~RGB_MASK) != ~RGB_MASK) return false;
        }
    }
    return true;
}

// On the software renderer a streaming texture is the same surface as a
// static one, but its pixels can be read back through a lock.
SDL_Texture* make_texture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!gfx_readable_textures() || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return SDL_CreateTextureFromSurface(renderer, surface);
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    return texture;
}

// Loads the file into a texture slot with no references yet; NO_SLOT on failure.
int load_texture(const char* path) {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !path) return NO_SLOT;
    const int texture_slot = find_free_texture();
    if (texture_slot == NO_SLOT) return NO_SLOT;
    bool owned = true;
    SDL_Surface* surface = take_predecoded(path, &owned);
    const char* reason = nullptr;
    if (!surface) surface = decode_picture(path, colour_key, &reason);
    if (!surface) {
        file_report_unreadable("picture", path, reason);
        return NO_SLOT;
    }
    SDL_Texture* texture = make_texture(renderer, surface);
    const int w = surface->w, h = surface->h;
    const bool opaque = every_pixel_opaque(surface);
    if (owned) SDL_FreeSurface(surface);
    if (!texture) return NO_SLOT;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures[texture_slot] = TextureRecord{texture, 0, w, h, opaque};
    return texture_slot;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out = {0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &out)) out = SDL_Rect{a.x, a.y, 0, 0};
    return out;
}

}  // namespace

PictureHeader gfx_read_picture_header(const unsigned char* bytes, size_t size) {
    if (!bytes) return PictureHeader{};
    if (starts_with(bytes, size, PNG_MAGIC, sizeof PNG_MAGIC)) {
        return size >= PNG_HEADER_END ? png_header(bytes, size) : PictureHeader{};
    }
    if (starts_with(bytes, size, BMP_MAGIC, sizeof BMP_MAGIC)) return bmp_header(bytes, size);
    return PictureHeader{};
}

bool gfx_picture_file_fits(const unsigned char* bytes, size_t size) {
    const PictureHeader header = gfx_read_picture_header(bytes, size);
    return header.kind != PICTURE_NONE && static_cast<int64_t>(size) >= header.least_file_size;
}

// Textures are made on the calling thread only: the renderer is not shared.
int gfx_predecode_images(const char* const* paths, int count) {
    drop_predecoded();
    if (!paths || count <= 0) return 0;
    keep_freed_memory();
    list_predecode_paths(paths, count);
    if (predecoded_count == 0) return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min({cores, PREDECODE_MAX_WORKERS, static_cast<unsigned>(predecoded_count)}) - 1;
    const HeapWarmUp warm = start_heap_warm_up();
    std::atomic<int> next{0};
    std::thread workers[PREDECODE_MAX_WORKERS];
    unsigned started = 0;
    // A thread the system refuses only leaves more of the work to the others.
    try {
        for (; started < helpers; ++started) workers[started] = std::thread(predecode_helper, &next, &warm);
    } catch (const std::system_error&) {
    }
    predecode_worker(&next, &warm);
    for (unsigned i = 0; i < started; ++i) workers[i].join();
    std::free(warm.block);
    return 0;
}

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

int gfx_load_image_cells(const char* path, int count, int per_row, int rows, int cell_w, int cell_h, int* out,
                         int flags) {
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
    *view = GfxImageView{texture.texture, image.source, texture.w, texture.h, texture.opaque};
    return true;
}

bool platform_test_was_predecoded(const char* path) { return path && find_predecoded(path) != NO_SLOT; }

int platform_test_predecoded_left() {
    int left = 0;
    for (int i = 0; i < predecoded_count; ++i) left += predecoded[i].surface ? 1 : 0;
    return left;
}

void gfx_release_all_images() {
    drop_predecoded();
    for (TextureRecord& record : textures) {
        if (record.texture) SDL_DestroyTexture(record.texture);
        record = TextureRecord{nullptr, 0, 0, 0, false};
    }
    for (ImageRecord& image : images) image = ImageRecord{0, 0, SDL_Rect{0, 0, 0, 0}};
    for (int& slot : image_index) slot = NO_SLOT;
    image_index_ready = true;
}
