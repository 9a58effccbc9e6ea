// Image handles: BMP and PNG files turned into textures, cut into cells or
// cut-outs that share one texture. A texture lives as long as any handle on it.
#include <SDL.h>
#if __has_include(<malloc.h>)
#include <malloc.h>  // mallopt, where the C library has it
#endif
#include <png.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define GFX_IMAGES_X86 1
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {

constexpr int TEXTURE_CAPACITY = 4096;
constexpr int IMAGE_CAPACITY = 16384;
constexpr int IMAGE_INDEX_BITS = 15;
constexpr int IMAGE_INDEX_CAPACITY = 1 << IMAGE_INDEX_BITS;  // open addressing, twice the images
constexpr int IMAGE_INDEX_MASK = IMAGE_INDEX_CAPACITY - 1;
constexpr uint32_t HANDLE_SPREAD = 2654435769u;  // 2^32 over the golden ratio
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
constexpr size_t HEAD_BYTES = 64;          // enough of a file for either header
constexpr size_t PIECE_BYTES = 64 * 1024;  // a picture file is read this much at a time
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
// The workers decode at most this many bytes of pixels ahead of the loads
// that take them: the blocks of the pictures taken are freed and serve the
// next decodes, so that a fresh process faults in few new pages.
// The workers yield to the main thread, which makes the textures and runs the frames.
constexpr int WORKER_NICENESS = 5;
constexpr int HEADERS_A_CLAIM = 4;  // of the headers the workers and the main thread read together
constexpr size_t DECODE_AHEAD_BYTES = 8 * 1024 * 1024;
// The textures the software renderer's decodes write into that are made
// when a list is given (the others as its loads wait).
constexpr size_t TARGETS_AHEAD_BYTES = 8 * 1024 * 1024;

// A deferred texture (waiting_job_of not NO_SLOT) has its sides from its
// file's header and no texture yet: it is made from that job's picture when
// it is first drawn, or at the end of a frame once the picture is decoded.
// A free record is all zero bytes, and so is each pool as the program
// starts: the pools take no code before main and no page of memory until a
// record in it is used (writing them out at start-up faulted in 800 KB).
struct TextureRecord {
    SDL_Texture* texture;
    int refs;
    int w, h;
    bool opaque;
    int waiting_for;  // the job's index + 1; 0 when not waiting
};
static_assert(std::is_trivially_default_constructible<TextureRecord>::value, "the pool is zero at start-up");

int waiting_job_of(const TextureRecord& record) { return record.waiting_for - 1; }
int waiting_for_job(int job) { return job + 1; }
constexpr int NOT_WAITING = 0;

// gfx_drawn_box's w is -1 until it is first asked for.
constexpr SDL_Rect BOX_NOT_YET_FOUND = {0, 0, -1, -1};

struct ImageRecord {
    int handle;  // 0: free
    int texture_slot;
    SDL_Rect source;
    SDL_Rect drawn_box;  // gfx_drawn_box; BOX_NOT_YET_FOUND from the handle's making
};
static_assert(std::is_trivially_default_constructible<ImageRecord>::value, "the pool is zero at start-up");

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

// Handles are given out one after another: taken as they are, a stage's
// images would fill one run of the index, and each delete would move the
// whole run after it back into place (a stage's unload took milliseconds).
// Spread by the golden ratio, each delete moves a few entries at most.
int home_of(int handle) {
    return static_cast<int>((static_cast<uint32_t>(handle) * HANDLE_SPREAD) >> (32 - IMAGE_INDEX_BITS));
}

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

void give_up_waiting_texture(int job);
// The pixel bytes of the textures let go since the heap was last grown for
// new ones: memory the heap holds free, already faulted in.
size_t texture_bytes_let_go = 0;
void note_texture_let_go(const TextureRecord& record) {
    if (record.texture) texture_bytes_let_go += static_cast<size_t>(record.w) * record.h * sizeof(uint32_t);
}
bool textures_deferred = false;  // gfx_defer_textures
int waiting_textures = 0;        // deferred textures not yet made
// A list given while textures are deferred wakes the workers when the
// deferral ends, not before: the loads that follow it run first. A deferral
// with no list wakes none (waking them all cost the opening's load 0.1 ms
// each time, for nothing they were waiting for).
bool wake_workers_at_deferral_end = false;
int list_wakes = 0;  // platform_test_list_wakes

// Every slot below these is taken: a stage's thousands of cells are not
// each found by a scan from the first slot.
int images_taken_below = 0;
int textures_taken_below = 0;
// No slot at or past this has held a texture since the pools were emptied:
// a look at every deferred texture stops there, not at the pool's end (the
// whole pool's pages were faulted in by the boot's first such look).
int textures_used_end = 0;

int find_free_image() {
    for (int i = images_taken_below; i < IMAGE_CAPACITY; ++i) {
        if (images[i].handle == 0) return images_taken_below = i;
    }
    return NO_SLOT;
}

int find_free_texture() {
    for (int i = textures_taken_below; i < TEXTURE_CAPACITY; ++i) {
        const TextureRecord& record = textures[i];
        if (!record.texture && waiting_job_of(record) == NO_SLOT && record.refs == 0) {
            textures_used_end = std::max(textures_used_end, i + 1);
            return textures_taken_below = i;
        }
    }
    return NO_SLOT;
}

void release_texture_ref(int texture_slot) {
    TextureRecord& record = textures[texture_slot];
    if (--record.refs > 0) return;
    note_texture_let_go(record);
    if (record.texture) SDL_DestroyTexture(record.texture);
    if (waiting_job_of(record) != NO_SLOT) {
        give_up_waiting_texture(waiting_job_of(record));
        --waiting_textures;
    }
    record = TextureRecord{nullptr, 0, 0, 0, false, NOT_WAITING};
    textures_taken_below = std::min(textures_taken_below, texture_slot);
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
    images[slot] = ImageRecord{next_handle++, texture_slot, source, BOX_NOT_YET_FOUND};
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

// ---- decoding ----------------------------------------------------------------

// A decoded picture: rows w pixels apart in the texture's format (ARGB8888,
// or ABGR8888 for a renderer that keeps RGBA texels), keyed, and whether every
// pixel is opaque. The pixels are the decoder's own block, or a surface's.
struct DecodedPicture {
    uint32_t* pixels;
    int w, h;
    bool opaque;
    SDL_Surface* surface;  // the owner of the pixels when not nullptr
    uint32_t format;
    bool keyed_or_opaque;  // every pixel opaque or the keyed 0: premultiplying changes none
    bool in_target;        // the pixels are a texture's own (PixelTarget), not to be freed
};

// Where a decode writes its pixels: a texture's own, rows w pixels apart,
// when the picture has the sides it was made for; else a block of its own.
struct PixelTarget {
    uint32_t* pixels;
    int64_t w, h;
};
constexpr PixelTarget OWN_BLOCK = {nullptr, 0, 0};

// What a decode makes: the pixels' format, the colour key (0x00RRGGBB) and
// whether colour is premultiplied by alpha.
struct PixelLayout {
    uint32_t format;
    uint32_t key;
    bool premultiplied;
};

bool red_first(const PixelLayout& layout) { return layout.format == SDL_PIXELFORMAT_ABGR8888; }

uint32_t swap_red_blue(uint32_t p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

// The colour key as the colour bits of a pixel of the layout.
uint32_t key_word(const PixelLayout& layout) { return red_first(layout) ? swap_red_blue(layout.key) : layout.key; }

// What a picture loaded now is decoded as: the renderer's format and the game's key.
PixelLayout current_layout() { return PixelLayout{gfx_image_texture_format(), colour_key, gfx_images_premultiplied()}; }

bool same_layout(const PixelLayout& a, const PixelLayout& b) {
    return a.format == b.format && a.key == b.key && a.premultiplied == b.premultiplied;
}

void free_decoded(DecodedPicture* picture) {
    if (picture->surface) {
        SDL_FreeSurface(picture->surface);
    } else if (!picture->in_target) {
        std::free(picture->pixels);
    }
    *picture = DecodedPicture{};
}

uint32_t* allocate_pixels(const PixelTarget& into, int64_t w, int64_t h) {
    if (!sides_fit(w, h)) return nullptr;
    if (into.pixels && into.w == w && into.h == h) return into.pixels;
    return static_cast<uint32_t*>(std::malloc(static_cast<size_t>(w * h) * sizeof(uint32_t)));
}

void free_pixels(const PixelTarget& into, uint32_t* pixels) {
    if (pixels != into.pixels) std::free(pixels);
}

// The colour key (black at alpha 0) over a run of pixels, in the same pass
// as the test whether every pixel is opaque: the AND of every kept pixel.
uint32_t key_pixels(uint32_t* pixels, size_t count, uint32_t key) {
    uint32_t alpha = ~RGB_MASK;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(RGB_MASK));
    __m128i kept_and = _mm_set1_epi32(-1);
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(p, colour), keys);
        const __m128i kept = _mm_andnot_si128(keyed, p);  // KEYED_PIXEL is 0
        _mm_storeu_si128(at, kept);
        kept_and = _mm_and_si128(kept_and, kept);
    }
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), kept_and);
    alpha &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t kept = (p & RGB_MASK) == key ? KEYED_PIXEL : p;
        pixels[i] = kept;
        alpha &= kept;
    }
    return alpha | RGB_MASK;
}

// Colour times alpha as gfx_prepare_image_surface makes it, (c * a + 127) /
// 255, for any pixels: y / 255 is (y + 1 + (y >> 8)) >> 8 for every y up to
// 255 * 255 + 127. An opaque pixel stays as it is.
uint32_t premultiplied_channel(uint32_t channel, uint32_t alpha) {
    const uint32_t y = channel * alpha + 127;
    return (y + 1 + (y >> 8)) >> 8;
}

void premultiply_pixels(uint32_t* pixels, size_t count) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour_lanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alpha_lanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);  // alpha times 255 stays alpha
    const __m128i half = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    const auto two_pixels = [&](__m128i channels) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, 0xff), 0xff);
        const __m128i factor = _mm_or_si128(_mm_and_si128(alpha, colour_lanes), alpha_lanes);
        const __m128i y = _mm_add_epi16(_mm_mullo_epi16(channels, factor), half);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, one), _mm_srli_epi16(y, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i low = two_pixels(_mm_unpacklo_epi8(p, zero)), high = two_pixels(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        const uint32_t p = pixels[i], a = p >> 24;
        pixels[i] = (a << 24) | (premultiplied_channel((p >> 16) & 0xff, a) << 16) |
                    (premultiplied_channel((p >> 8) & 0xff, a) << 8) | premultiplied_channel(p & 0xff, a);
    }
}

bool all_opaque(uint32_t kept_and) { return (kept_and & ~RGB_MASK) == ~RGB_MASK; }

// A picture file, read a piece at a time into a buffer on the decoding
// thread's stack, which every load reuses: the file's bytes need no block of
// their own.
struct PictureBytes {
    int fd;
    int64_t size;
};

// count bytes (at most a piece) at offset, read into piece; null when the
// file holds fewer (it is cut short, or shrank).
const unsigned char* bytes_at(const PictureBytes& file, int64_t offset, size_t count, unsigned char* piece) {
    if (offset < 0 || static_cast<int64_t>(count) > file.size - offset || count > PIECE_BYTES) return nullptr;
    size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(file.fd, piece + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return nullptr;
        done += static_cast<size_t>(got);
    }
    return piece;
}

// libpng's own reader over the file's bytes: a read past the end is an error.
struct PngSource {
    PictureBytes file;
    unsigned char* piece;
    int64_t next;        // the file offset of the piece's end
    size_t filled, pos;  // what the piece holds, and how much of it was read
};

void read_png_bytes(png_structp png, png_bytep out, size_t count) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    while (count > 0) {
        if (source->pos == source->filled) {
            const int64_t left = source->file.size - source->next;
            const size_t wanted = static_cast<size_t>(std::min<int64_t>(left, int64_t(PIECE_BYTES)));
            if (!wanted || !bytes_at(source->file, source->next, wanted, source->piece)) png_error(png, "cut short");
            source->next += static_cast<int64_t>(wanted);
            source->filled = wanted;
            source->pos = 0;
        }
        const size_t part = std::min(count, source->filled - source->pos);
        std::memcpy(out, source->piece + source->pos, part);
        out += part;
        source->pos += part;
        count -= part;
    }
}

[[noreturn]] void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_warned(png_structp, png_const_charp) {}

// Which reader a PNG takes: the common 8-bit files without a gamma of their
// own decode straight into their pixels with the checksums unchecked (a
// damaged file still ends in an error, never outside the rows); the rest
// through libpng's simple reader, which converts their gamma and depth.
enum PngResult { PNG_DECODED, PNG_FAILED, PNG_NEEDS_SIMPLE_READER };

// The transforms that give BGRA bytes (ARGB8888 in memory), or RGBA bytes
// (ABGR8888), from any 8-bit or smaller colour type, as the simple reader gives them.
void ask_for_pixel_bytes(png_structp png, png_infop info, int colour, int depth, bool red_first_bytes) {
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!red_first_bytes) png_set_bgr(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Locals that change between setjmp and longjmp are volatile.
PngResult read_png_rows(png_structp png, png_infop info, PngSource* source, const PixelLayout& layout,
                        const PixelTarget& into, DecodedPicture* out) {
    uint32_t* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        free_pixels(into, pixels);
        std::free(rows);
        return PNG_FAILED;
    }
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_user_limits(png, PICTURE_SIDE_LIMIT, PICTURE_SIDE_LIMIT);
    png_set_read_fn(png, source, read_png_bytes);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (!sides_fit(w, h)) return PNG_FAILED;
    if (depth > 8 || png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_cHRM)) {
        return PNG_NEEDS_SIMPLE_READER;
    }
    ask_for_pixel_bytes(png, info, colour, depth, red_first(layout));
    const uint32_t key = key_word(layout);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * sizeof(uint32_t)) return PNG_FAILED;
    pixels = allocate_pixels(into, w, h);
    rows = static_cast<png_bytep*>(std::malloc(static_cast<size_t>(h) * sizeof(png_bytep)));
    if (!pixels || !rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + static_cast<size_t>(y) * w);
    uint32_t kept_and = ~0u;
    if (interlace == PNG_INTERLACE_NONE) {
        // Each row is keyed while it is still in the cache.
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, rows[y], nullptr);
            kept_and &= key_pixels(pixels + static_cast<size_t>(y) * w, w, key);
        }
    } else {
        png_read_image(png, rows);
        kept_and = key_pixels(pixels, static_cast<size_t>(w) * h, key);
    }
    std::free(rows);
    *out = DecodedPicture{
        pixels, static_cast<int>(w), static_cast<int>(h), all_opaque(kept_and), nullptr, layout.format, false, false};
    return PNG_DECODED;
}

PngResult decode_png_directly(const PictureBytes& file, unsigned char* piece, const PixelLayout& layout,
                              const PixelTarget& into, DecodedPicture* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngResult result = PNG_FAILED;
    if (info) {
        PngSource source = {file, piece, 0, 0, 0};
        result = read_png_rows(png, info, &source, layout, into, out);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return result;
}

bool decode_png_simply(const unsigned char* bytes, size_t size, const PixelLayout& layout, const PixelTarget& into,
                       DecodedPicture* out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    uint32_t* pixels = allocate_pixels(into, image.width, image.height);
    if (!pixels) {
        png_image_free(&image);
        return false;
    }
    image.format = red_first(layout) ? PNG_FORMAT_RGBA : PNG_FORMAT_BGRA;  // ABGR8888 or ARGB8888 on little-endian
    if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
        png_image_free(&image);
        free_pixels(into, pixels);
        return false;
    }
    const size_t count = static_cast<size_t>(image.width) * image.height;
    const bool opaque = all_opaque(key_pixels(pixels, count, key_word(layout)));
    *out = DecodedPicture{
        pixels, static_cast<int>(image.width), static_cast<int>(image.height), opaque, nullptr, layout.format, false,
        false};
    return true;
}

bool decode_whole_png(const char* path, const PixelLayout& layout, const PixelTarget& into, DecodedPicture* out) {
    long size = 0;
    unsigned char* bytes = file_read_whole(path, PICTURE_FILE_LIMIT, &size);
    const bool decoded = bytes && decode_png_simply(bytes, static_cast<size_t>(size), layout, into, out);
    std::free(bytes);
    return decoded;
}

bool decode_png(const char* path, const PictureBytes& file, unsigned char* piece, const PixelLayout& layout,
                const PixelTarget& into, DecodedPicture* out) {
    const PngResult result = decode_png_directly(file, piece, layout, into, out);
    if (result == PNG_NEEDS_SIMPLE_READER) return decode_whole_png(path, layout, into, out);
    return result == PNG_DECODED;
}

uint32_t keyed_bgr(uint32_t colour, uint32_t key) { return colour == key ? KEYED_PIXEL : (~RGB_MASK | colour); }

uint32_t load_word(const unsigned char* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;  // little-endian, as the BMP's bytes
}

// A pixel of the layout from ARGB colour bits.
template <bool RED_FIRST>
uint32_t arranged(uint32_t argb) {
    return RED_FIRST ? swap_red_blue(argb) : argb;
}

#ifdef GFX_IMAGES_X86
// Whether the processor has SSSE3's byte shuffle (every x86-64 made since 2006 has).
bool has_byte_shuffle() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}

// The first pixels of a row of 24-bit pixels, four from each 16-byte load
// put in place by one byte shuffle, keyed by comparing their colour bits
// with the key's (key_bits, in the pixels' order); every load stays inside
// the row's w * 3 bytes. Returns how many pixels it made; their AND goes
// into *kept_and.
__attribute__((target("ssse3"))) int64_t expand_bgr_pixels_by_shuffle(const unsigned char* in, uint32_t* out, int64_t w,
                                                                      uint32_t key_bits, bool red_first,
                                                                      uint32_t* kept_and) {
    const __m128i order = red_first ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                                    : _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(~RGB_MASK));
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key_bits));
    __m128i all = _mm_set1_epi32(-1);
    int64_t x = 0;
    for (; x + 6 <= w; x += 4, in += 12) {
        const __m128i colour = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), order);
        const __m128i keyed = _mm_cmpeq_epi32(colour, keys);
        const __m128i kept = _mm_andnot_si128(keyed, _mm_or_si128(colour, alpha));  // KEYED_PIXEL is 0
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), kept);
        all = _mm_and_si128(all, kept);
    }
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), all);
    *kept_and &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
    return x;
}
#endif

// A row of 24-bit BMP pixels (blue, green, red) as keyed ARGB (or ABGR), by
// the byte shuffle where there is one, the rest four at a time from three
// words; returns the AND of the kept pixels.
template <bool RED_FIRST>
uint32_t expand_bgr_row(const unsigned char* in, uint32_t* out, int64_t w, uint32_t key) {
    uint32_t kept_and = ~0u;
    int64_t x = 0;
#ifdef GFX_IMAGES_X86
    if (has_byte_shuffle()) {
        x = expand_bgr_pixels_by_shuffle(in, out, w, arranged<RED_FIRST>(key), RED_FIRST, &kept_and);
        in += x * 3;
    }
#endif
    for (; x + 4 <= w; x += 4, in += 12) {
        const uint32_t a = load_word(in), b = load_word(in + 4), c = load_word(in + 8);
        const uint32_t p0 = arranged<RED_FIRST>(keyed_bgr(a & RGB_MASK, key));
        const uint32_t p1 = arranged<RED_FIRST>(keyed_bgr((a >> 24) | ((b & 0xffff) << 8), key));
        const uint32_t p2 = arranged<RED_FIRST>(keyed_bgr((b >> 16) | ((c & 0xff) << 16), key));
        const uint32_t p3 = arranged<RED_FIRST>(keyed_bgr(c >> 8, key));
        out[x] = p0;
        out[x + 1] = p1;
        out[x + 2] = p2;
        out[x + 3] = p3;
        kept_and &= p0 & p1 & p2 & p3;
    }
    for (; x < w; ++x, in += 3) {
        const uint32_t p =
            arranged<RED_FIRST>(keyed_bgr((uint32_t(in[2]) << 16) | (uint32_t(in[1]) << 8) | uint32_t(in[0]), key));
        out[x] = p;
        kept_and &= p;
    }
    return kept_and;
}

// The common BMP (a 40-byte header, 24 bits, no compression) straight into
// its pixels; false for any other kind, which SDL's reader then takes.
// The rows are read a piece at a time, each expanded while it is in the cache.
bool decode_plain_bmp(const unsigned char* bytes, size_t head_size, const PictureBytes& file, unsigned char* piece,
                      const PixelLayout& layout, const PixelTarget& into, DecodedPicture* out) {
    const int64_t size = file.size;
    if (head_size < BMP_INFO_START + BMP_INFO_HEADER_SIZE) return false;
    if (little_endian(bytes + BMP_INFO_START, 4) != BMP_INFO_HEADER_SIZE) return false;
    if (little_endian(bytes + 26, 2) != 1 || little_endian(bytes + 28, 2) != 24) return false;
    if (little_endian(bytes + 30, 4) != BMP_UNCOMPRESSED) return false;
    const int64_t w = signed_32(bytes + 18), height = signed_32(bytes + 22);
    const int64_t h = height < 0 ? -height : height;
    const int64_t offset = little_endian(bytes + BMP_PIXEL_OFFSET_AT, 4);
    if (!sides_fit(w, h)) return false;
    const int64_t stride = (w * 3 + 3) / 4 * 4;
    if (offset < int64_t(BMP_INFO_START) + BMP_INFO_HEADER_SIZE || offset + stride * (h - 1) + w * 3 > size) {
        return false;
    }
    uint32_t* pixels = allocate_pixels(into, w, h);
    if (!pixels) return false;
    uint32_t kept_and = ~0u;
    const int64_t rows_a_piece = std::max<int64_t>(1, int64_t(PIECE_BYTES) / stride);
    for (int64_t first = 0; first < h; first += rows_a_piece) {
        const int64_t rows = std::min(rows_a_piece, h - first);  // file rows, the last without its padding
        const unsigned char* in =
            bytes_at(file, offset + first * stride, static_cast<size_t>(stride * (rows - 1) + w * 3), piece);
        if (!in) {
            free_pixels(into, pixels);
            return false;
        }
        for (int64_t row = first; row < first + rows; ++row, in += stride) {
            const int64_t y = height < 0 ? row : h - 1 - row;  // bottom-up unless the height is negative
            kept_and &= red_first(layout) ? expand_bgr_row<true>(in, pixels + y * w, w, layout.key)
                                          : expand_bgr_row<false>(in, pixels + y * w, w, layout.key);
        }
    }
    // 24-bit rows have no alpha of their own: only the keyed pixels are not opaque.
    *out = DecodedPicture{
        pixels, static_cast<int>(w), static_cast<int>(h), all_opaque(kept_and), nullptr, layout.format, true, false};
    return true;
}

// Any other BMP by SDL's reader, from the whole file.
bool decode_bmp_by_sdl(const unsigned char* bytes, size_t size, const PixelLayout& layout, DecodedPicture* out) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    SDL_Surface* loaded = source ? SDL_LoadBMP_RW(source, 1) : nullptr;
    if (!loaded) return false;
    SDL_Surface* converted =
        sides_fit(loaded->w, loaded->h) ? SDL_ConvertSurfaceFormat(loaded, layout.format, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!converted) return false;
    if (converted->pitch != converted->w * static_cast<int>(sizeof(uint32_t))) {
        SDL_FreeSurface(converted);
        return false;
    }
    uint32_t* pixels = static_cast<uint32_t*>(converted->pixels);
    const size_t count = static_cast<size_t>(converted->w) * converted->h;
    const bool opaque = all_opaque(key_pixels(pixels, count, key_word(layout)));
    *out = DecodedPicture{pixels, converted->w, converted->h, opaque, converted, layout.format, false, false};
    return true;
}

bool decode_whole_bmp(const char* path, const PixelLayout& layout, DecodedPicture* out) {
    long size = 0;
    unsigned char* bytes = file_read_whole(path, PICTURE_FILE_LIMIT, &size);
    const bool decoded = bytes && decode_bmp_by_sdl(bytes, static_cast<size_t>(size), layout, out);
    std::free(bytes);
    return decoded;
}

// The picture as keyed pixels of the layout, the file read a piece at a time
// (the rare kinds the libraries' own readers take are read whole); on
// failure *reason says why.
bool load_picture(const char* path, const PixelLayout& layout, const PixelTarget& into, DecodedPicture* out,
                  const char** reason) {
    const int fd = file_open_regular_fd(path);
    if (fd < 0) {
        *reason = file_error_text(errno);
        return false;
    }
    struct stat info;
    unsigned char head[HEAD_BYTES] = {0};
    const bool sized = fstat(fd, &info) == 0;
    const ssize_t got = sized && info.st_size <= PICTURE_FILE_LIMIT ? pread(fd, head, sizeof head, 0) : -1;
    unsigned char piece[PIECE_BYTES];
    bool decoded = false;
    if (!sized || info.st_size > PICTURE_FILE_LIMIT || got < 0) {
        *reason = file_error_text(sized && info.st_size > PICTURE_FILE_LIMIT ? EFBIG : EIO);
    } else {
        const PictureHeader header = gfx_read_picture_header(head, static_cast<size_t>(got));
        const size_t head_size = static_cast<size_t>(got);
        const bool signed_as_picture = starts_with(head, head_size, PNG_MAGIC, sizeof PNG_MAGIC) ||
                                       starts_with(head, head_size, BMP_MAGIC, sizeof BMP_MAGIC);
        *reason = got == 0                      ? "empty"
                  : !signed_as_picture          ? "not a BMP or PNG picture (its signature is neither)"
                  : header.kind == PICTURE_NONE ? "a header that is damaged, or sides over 8192 x 8192 or 16 M pixels"
                                                : "damaged or cut short";
        const PictureBytes file = {fd, static_cast<int64_t>(info.st_size)};
        if (file.size >= header.least_file_size) {  // a torn file is refused before its pixels are allocated
            if (header.kind == PICTURE_PNG) decoded = decode_png(path, file, piece, layout, into, out);
            if (header.kind == PICTURE_BMP) {
                decoded = decode_plain_bmp(head, static_cast<size_t>(got), file, piece, layout, into, out) ||
                          decode_whole_bmp(path, layout, out);
            }
        }
    }
    close(fd);
    return decoded;
}

// The file as keyed pixels of the layout, ready for its texture, written
// into the target when it has the picture's sides; safe on any thread (no
// renderer involved).
bool decode_picture(const char* path, const PixelLayout& layout, const PixelTarget& into, DecodedPicture* out,
                    const char** reason) {
    const char* ignored = nullptr;
    if (!reason) reason = &ignored;
    *out = DecodedPicture{};
    if (!load_picture(path, layout, into, out, reason)) return false;
    out->in_target = out->pixels && out->pixels == into.pixels;
    // Premultiplying leaves opaque pixels and the keyed 0 as they are.
    if (layout.premultiplied && !out->opaque && !out->keyed_or_opaque) {
        premultiply_pixels(out->pixels, static_cast<size_t>(out->w) * out->h);
    }
    return true;
}

// ---- decoding ahead, on worker threads ------------------------------------------

// Each listed picture is a job: queued, taken by a worker (or by the main
// thread when it needs the picture first) and done. The workers live until
// the library ends. While a load waits for its picture, the main thread
// makes the textures of the later pictures already decoded, so that the
// uploads go on beside the decodes instead of after them.
//
// On the software renderer a texture's pixels are plain memory that stays
// where it is: there the main thread makes each picture's texture before
// its decode starts, in the list's order, and the decode writes into the
// texture's own pixels (no block of its own, no copy). A job waits for the
// main thread to say where it decodes (its target) before a worker starts it.
enum JobState { JOB_QUEUED, JOB_RUNNING, JOB_DONE };
enum TargetState { TARGET_UNDECIDED, TARGET_GIVEN, TARGET_NONE };

// A texture made from a decoded picture, with its sides and whether it is opaque.
struct MadeTexture {
    SDL_Texture* texture;
    int w, h;
    bool opaque;
};

struct PredecodedPicture {
    char path[PREDECODE_PATH_CAPACITY];
    PixelLayout layout;
    int loads_left;
    size_t texture_bytes;
    int header_w, header_h;  // 0 x 0 unless the file is a picture as long as its header needs
    int state;               // under the pool's lock
    bool begun;              // likewise: its decode began, on any thread
    bool decoded;
    DecodedPicture picture;  // written by the job's thread before it is done
    MadeTexture made;        // the first load's texture, made ahead (main thread only)
    bool made_tried;
    int target_state;    // under the pool's lock
    PixelTarget target;  // the pixels of made's texture when given
    size_t ahead_bytes;  // what the job counts in the pool's bytes ahead
};

// What a load takes of a job: the texture made ahead, or else the picture
// (the caller's to free when owned: the picture's last load).
struct TakenPicture {
    MadeTexture made;
    DecodedPicture picture;
    bool owned;
};
PredecodedPicture predecoded[PREDECODE_CAPACITY];
int predecoded_count = 0;
// Jobs let go while they decoded, which keep their textures until they are done.
int released_while_running = 0;

// The heap is grown to hold the textures about to be made, and its pages are
// touched by the workers before the first texture; freed, it serves them, so
// that the main thread does not fault them in, page by page.
struct HeapWarmUp {
    unsigned char* block;
    size_t bytes;
    int chunks;
};

struct DecodePool {
    std::mutex lock;
    std::condition_variable work_ready, work_done;
    std::thread workers[PREDECODE_MAX_WORKERS];
    unsigned started;
    bool stopping;
    int next_item;  // the work items: the heap's chunks, then the jobs in the list's order
    int item_count;
    int chunks_left;        // chunks not yet touched
    size_t bytes_ahead;     // pixels of jobs started whose own blocks are not yet freed
    bool waking_held_back;  // the workers wait for room
    HeapWarmUp warm;
    int undecided_from;  // the first job whose target the main thread has not yet given
    // Tests: the workers take no job (jobs stay queued), or each worker holds
    // the decode it took, running, until the hold ends.
    bool workers_take_none;
    bool workers_hold;
    // The headers of a new list's pictures, read by the workers beside the
    // main thread before any decode: the next to read, the end, how many are unread.
    int header_next, header_end, headers_unread;
    bool decodes_held;  // gfx_hold_predecoding: the workers begin no decode
    int unheld_jobs;    // but of the list's first jobs, the pictures of its first unheld paths
    int decodes_begun;  // of the last list, on any thread
    // Tests: the round of platform_test_wake_picture_workers, and the last
    // round each worker looked at the pool in.
    unsigned look_round;
    unsigned looked_in[PREDECODE_MAX_WORKERS];
};
// Never destroyed: a program that ends without sys_end leaves its workers
// waiting on the pool, which must outlive them.
DecodePool& pool = *new DecodePool();

// Every worker to look at a list given or freed for them.
void wake_workers() {
    ++list_wakes;
    pool.work_ready.notify_all();
}

void drop_predecoded();
// The last list as it was asked for, and whether any load has used it yet.
char listed_paths[PREDECODE_CAPACITY][PREDECODE_PATH_CAPACITY];
int listed_count = 0;
uint32_t listed_key = 0;
bool list_touched = true;
void make_waiting_textures(bool only_decoded);

// The jobs by their paths' hashes (job + 1, 0 for none), so that a list of
// a hundred paths and its loads find each path without comparing it with
// every path before it. Open addressing, at most half full.
constexpr uint32_t JOB_TABLE_SIZE = 2 * PREDECODE_CAPACITY;
static_assert((JOB_TABLE_SIZE & (JOB_TABLE_SIZE - 1)) == 0, "the table's size is a power of two");
int16_t job_of_path[JOB_TABLE_SIZE];

uint32_t path_hash(const char* path) {
    uint32_t hash = 2166136261u;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(path); *c; ++c) hash = (hash ^ *c) * 16777619u;
    return hash;
}

int find_predecoded(const char* path) {
    for (uint32_t at = path_hash(path) & (JOB_TABLE_SIZE - 1); job_of_path[at] != 0;
         at = (at + 1) & (JOB_TABLE_SIZE - 1)) {
        const int i = job_of_path[at] - 1;
        if (std::strcmp(predecoded[i].path, path) == 0) return i;
    }
    return NO_SLOT;
}

void remember_job_path(int i) {
    uint32_t at = path_hash(predecoded[i].path) & (JOB_TABLE_SIZE - 1);
    while (job_of_path[at] != 0) at = (at + 1) & (JOB_TABLE_SIZE - 1);
    job_of_path[at] = static_cast<int16_t>(i + 1);
}

// The chunk's pages faulted in by one call where the system can (a fault a
// page costs several times as much), else by a write to each.
void touch_chunk(const HeapWarmUp& warm, int chunk) {
    const size_t from = static_cast<size_t>(chunk) * WARM_CHUNK_BYTES;
    const size_t to = std::min(warm.bytes, from + WARM_CHUNK_BYTES);
#ifdef MADV_POPULATE_WRITE
    const uintptr_t first = (reinterpret_cast<uintptr_t>(warm.block + from) + PAGE_BYTES - 1) & ~(PAGE_BYTES - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(warm.block + to) & ~(PAGE_BYTES - 1);
    if (last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0) {
        if (first > reinterpret_cast<uintptr_t>(warm.block + from)) warm.block[from] = 0;  // the page it starts in
        return;
    }
#endif
    for (size_t at = from; at < to; at += PAGE_BYTES) warm.block[at] = 0;
}

// Whether the next item may start: the heap's chunks always, a decode once
// its target is decided.
bool next_item_ready() {
    if (pool.next_item >= pool.item_count) return false;
    const int n = pool.next_item - pool.warm.chunks;
    return n < 0 || predecoded[n].target_state != TARGET_UNDECIDED;
}

// Whether a worker may start the next item: when it is ready, a decode into
// a block of its own while the pictures not yet taken leave room.
bool worker_may_start() {
    if (pool.workers_take_none || !next_item_ready()) return false;
    const int n = pool.next_item - pool.warm.chunks;
    if (pool.decodes_held && (n < 0 || n >= pool.unheld_jobs)) return false;
    return n < 0 || predecoded[n].target_state == TARGET_GIVEN || pool.bytes_ahead < DECODE_AHEAD_BYTES;
}

// A picture's block is freed (taken by its last load, dropped or failed).
// The workers held back are woken together once half the room is free, not
// one by one at every picture taken.
void release_ahead_bytes(PredecodedPicture& job) {
    const bool held_back = pool.bytes_ahead >= DECODE_AHEAD_BYTES;
    pool.bytes_ahead -= std::min(pool.bytes_ahead, job.ahead_bytes);
    job.ahead_bytes = 0;
    if (pool.bytes_ahead < DECODE_AHEAD_BYTES / 2 && (held_back || pool.waking_held_back)) {
        pool.waking_held_back = false;
        pool.work_ready.notify_all();
    } else if (held_back) {
        pool.waking_held_back = true;
    }
}

// Runs work item n with the pool unlocked; the lock is held on entry and exit.
// A job's picture is written only under the lock, once decoded: the main
// thread reads a job's fields under the lock and never while it runs.
void run_item(std::unique_lock<std::mutex>& held, int n, bool on_worker) {
    const int chunks = pool.warm.chunks;
    if (n < chunks) {
        held.unlock();
        touch_chunk(pool.warm, n);
        held.lock();
        --pool.chunks_left;
    } else {
        PredecodedPicture& job = predecoded[n - chunks];
        if (job.state != JOB_QUEUED) return;  // cancelled: its every load let go before it began
        job.state = JOB_RUNNING;
        job.begun = true;
        ++pool.decodes_begun;
        job.ahead_bytes = job.target_state == TARGET_GIVEN ? 0 : job.texture_bytes;
        pool.bytes_ahead += job.ahead_bytes;
        if (on_worker) pool.work_ready.wait(held, [] { return !pool.workers_hold || pool.stopping; });
        const PixelTarget target = job.target;
        held.unlock();
        DecodedPicture picture;
        const bool decoded = decode_picture(job.path, job.layout, target, &picture, nullptr);
        held.lock();
        job.picture = picture;
        job.decoded = decoded;
        job.state = JOB_DONE;
        // A picture whose every load let go while it decoded is not kept (its
        // texture, when it decoded into one, is the main thread's to destroy).
        if (job.decoded && job.loads_left <= 0) {
            free_decoded(&job.picture);
            job.decoded = false;
        }
        if (!job.decoded) release_ahead_bytes(job);
    }
    pool.work_done.notify_all();
}

// Takes the next queued item; false when none is left or it is not ready.
bool run_next_item(std::unique_lock<std::mutex>& held, bool on_worker) {
    if (!next_item_ready()) return false;
    run_item(held, pool.next_item++, on_worker);
    return true;
}

bool header_unread() { return pool.header_next < pool.header_end; }

void read_claimed_sides(PredecodedPicture* picture);

// Reads the next few unread headers with the pool unlocked; held on entry
// and exit. A few at a claim: the threads took the lock in turns for each
// header, which cost more than the reads.
void read_next_header(std::unique_lock<std::mutex>& held) {
    const int first = pool.header_next;
    const int end = std::min(pool.header_end, first + HEADERS_A_CLAIM);
    pool.header_next = end;
    held.unlock();
    for (int i = first; i < end; ++i) {
        PredecodedPicture& picture = predecoded[i];
        read_claimed_sides(&picture);
        picture.texture_bytes = static_cast<size_t>(picture.header_w) * picture.header_h * sizeof(uint32_t);
    }
    held.lock();
    pool.headers_unread -= end - first;
    if (pool.headers_unread == 0) pool.work_done.notify_all();
}

// A thread of our own, not SDL's: SDL's per-thread state (the error message a
// BMP decode sets) is released as it ends.
void worker_loop(unsigned me) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), WORKER_NICENESS);
    std::unique_lock<std::mutex> held(pool.lock);
    for (;;) {
        pool.work_ready.wait(held, [me] {
            pool.looked_in[me] = pool.look_round;
            return pool.stopping || header_unread() || worker_may_start();
        });
        if (pool.stopping) break;
        if (header_unread()) {
            read_next_header(held);
        } else {
            run_next_item(held, true);
        }
    }
    held.unlock();
    SDL_TLSCleanup();
}

// A thread the system refuses only leaves more of the work to the others.
// Run by the start-up's own thread (gfx_start_predecode_workers_aside), or by
// the main thread once that one is joined: never by both at once.
void start_missing_workers() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = std::min(cores, PREDECODE_MAX_WORKERS + 1) - 1;
    try {
        for (; pool.started < wanted; ++pool.started)
            pool.workers[pool.started] = std::thread(worker_loop, pool.started);
    } catch (const std::system_error&) {
    }
}

// While the start-up's thread makes the workers, the work begun waits for
// none of them: the main thread takes whatever they have not.
void start_workers() {
    if (platform_start_up_threads_running()) return;
    start_missing_workers();
}

void stop_workers() {
    platform_join_start_up_threads();
    drop_predecoded();
    {
        std::lock_guard<std::mutex> held(pool.lock);
        pool.stopping = true;
    }
    pool.work_ready.notify_all();
    for (unsigned i = 0; i < pool.started; ++i) pool.workers[i].join();
    pool.started = 0;
    pool.stopping = false;
}

// The warm block goes back to the heap once every chunk is touched, before the
// first texture takes its memory.
void release_heap_warm_up(std::unique_lock<std::mutex>& held) {
    while (pool.chunks_left > 0) {
        if (pool.next_item < pool.warm.chunks) {
            run_next_item(held, false);
        } else {
            pool.work_done.wait(held);
        }
    }
    std::free(pool.warm.block);
    pool.warm.block = nullptr;
}

MadeTexture make_image_texture(const DecodedPicture& picture);

// A texture made ahead and never taken; its memory stays with the heap. A
// running job's texture stays: its decode may be writing into its pixels.
void destroy_made_texture(PredecodedPicture* job) {
    if (job->state == JOB_RUNNING) return;
    if (job->made.texture) {
        SDL_DestroyTexture(job->made.texture);
        texture_bytes_let_go += static_cast<size_t>(job->made.w) * job->made.h * sizeof(uint32_t);
    }
    job->made = MadeTexture{nullptr, 0, 0, false};
}
MadeTexture make_target_texture(uint32_t format, int w, int h, PixelTarget* target);

// Whether the pictures of a list are decoded into their textures' own pixels.
bool decodes_into_textures() { return gfx_readable_textures() && !textures_deferred; }

// The main thread says where the next undecided job decodes: into a texture
// of its header's sides made now (with the pool unlocked), or into a block
// of its own (a picture loaded twice has a texture a load, made from it).
void give_next_target(std::unique_lock<std::mutex>& held) {
    PredecodedPicture& job = predecoded[pool.undecided_from++];
    const bool wanted = decodes_into_textures() && job.header_w > 0 && job.loads_left == 1;
    MadeTexture made = {nullptr, 0, 0, false};
    PixelTarget target = OWN_BLOCK;
    if (wanted) {
        held.unlock();
        made = make_target_texture(job.layout.format, job.header_w, job.header_h, &target);
        held.lock();
    }
    job.made = made;
    job.made_tried = wanted;
    job.target = target;
    job.target_state = made.texture ? TARGET_GIVEN : TARGET_NONE;
    pool.work_ready.notify_one();
}

bool targets_undecided() { return pool.undecided_from < predecoded_count; }

// A picture after job i that is decoded and has no texture yet, the first
// in the list's order; NO_SLOT when none.
int next_to_make_ahead(int i) {
    for (int j = i + 1; j < predecoded_count; ++j) {
        const PredecodedPicture& job = predecoded[j];
        if (job.state == JOB_DONE && job.decoded && !job.made_tried && job.loads_left > 0) return j;
    }
    return NO_SLOT;
}

// The texture of job j's first load, made with the pool unlocked (the lock
// held on entry and exit); its picture is freed when no other load needs it.
void make_ahead(std::unique_lock<std::mutex>& held, int j) {
    PredecodedPicture& job = predecoded[j];
    job.made_tried = true;
    held.unlock();
    const MadeTexture made = make_image_texture(job.picture);
    held.lock();
    job.made = made;
    if (made.texture && job.loads_left <= 1) {
        free_decoded(&job.picture);
        job.decoded = false;
        release_ahead_bytes(job);
    }
}

// While it waits for job i the main thread may run the next queued item:
// one up to job i, or any one the hold lets go.
bool main_thread_may_run_next(int i) {
    const int n = pool.next_item - pool.warm.chunks;
    return !pool.decodes_held || n <= i || n < pool.unheld_jobs;
}

// Waits for job i on the main thread, making the textures of the pictures
// decoded meanwhile, or running queued items (job i itself once its turn comes).
void finish_job(std::unique_lock<std::mutex>& held, int i) {
    release_heap_warm_up(held);
    // A load waiting on a queued picture calls the held-back workers to the pictures after it.
    if (predecoded[i].state == JOB_QUEUED && pool.waking_held_back) {
        pool.waking_held_back = false;
        pool.work_ready.notify_all();
    }
    while (predecoded[i].state != JOB_DONE) {
        const int ahead = next_to_make_ahead(i);
        if (targets_undecided()) {
            give_next_target(held);
        } else if (ahead != NO_SLOT) {
            make_ahead(held, ahead);
        } else if (!main_thread_may_run_next(i) || !run_next_item(held, false)) {
            pool.work_done.wait(held);
        }
    }
}

// A decode into its texture's pixels gives the load that texture; a decode
// that failed, or wrote a block of its own, lets the texture go.
void settle_target(PredecodedPicture* job) {
    if (job->target_state != TARGET_GIVEN) return;
    job->target_state = TARGET_NONE;
    job->target = OWN_BLOCK;
    if (job->decoded && job->picture.in_target) {
        job->made.opaque = job->picture.opaque;
        job->picture = DecodedPicture{};
        job->decoded = false;
    } else {
        destroy_made_texture(job);
    }
}

// Ends the last list: queued jobs are not started, running ones are waited for.
void drop_predecoded() {
    list_touched = true;
    make_waiting_textures(false);
    std::unique_lock<std::mutex> held(pool.lock);
    pool.item_count = pool.next_item;
    // Claimed chunks still being touched are the untouched ones beyond those never claimed.
    pool.work_done.wait(held, [] {
        for (int i = 0; i < predecoded_count; ++i) {
            if (predecoded[i].state == JOB_RUNNING) return false;
        }
        return pool.chunks_left <= std::max(0, pool.warm.chunks - pool.next_item);
    });
    for (int i = 0; i < predecoded_count; ++i) {
        if (predecoded[i].decoded) free_decoded(&predecoded[i].picture);
        destroy_made_texture(&predecoded[i]);
        predecoded[i].decoded = false;
        predecoded[i].state = JOB_DONE;
    }
    std::free(pool.warm.block);
    pool.warm = HeapWarmUp{nullptr, 0, 0};
    pool.chunks_left = 0;
    pool.bytes_ahead = 0;
    pool.next_item = pool.item_count = 0;
    pool.undecided_from = 0;
    pool.unheld_jobs = 0;
    predecoded_count = 0;
    std::memset(job_of_path, 0, sizeof job_of_path);
    released_while_running = 0;
}

void drop_job_picture(PredecodedPicture* job) {
    free_decoded(&job->picture);
    job->decoded = false;
    release_ahead_bytes(*job);
}

// What the next load of job i takes once its decode is done: the texture
// made ahead, else the picture. False when there is neither, or when the
// job was decoded for another key or format (then it is dropped). A deferred
// texture keeps the layout of its load.
bool take_job_picture(int i, bool check_layout, TakenPicture* out) {
    std::unique_lock<std::mutex> held(pool.lock);
    finish_job(held, i);
    PredecodedPicture& job = predecoded[i];
    *out = TakenPicture{MadeTexture{nullptr, 0, 0, false}, DecodedPicture{}, false};
    settle_target(&job);
    if (check_layout && !same_layout(job.layout, current_layout())) {
        if (job.decoded) drop_job_picture(&job);
        destroy_made_texture(&job);
        return false;
    }
    if (job.made.texture) {
        out->made = job.made;
        job.made.texture = nullptr;
        if (--job.loads_left <= 0 && job.decoded) drop_job_picture(&job);
        return true;
    }
    if (!job.decoded) return false;
    out->picture = job.picture;
    out->owned = --job.loads_left <= 0;
    if (out->owned) {
        job.picture = DecodedPicture{};
        job.decoded = false;
        release_ahead_bytes(job);  // the caller frees it before its next load
    }
    return true;
}

bool take_predecoded(const char* path, TakenPicture* out) {
    const int i = find_predecoded(path);
    if (i != NO_SLOT) list_touched = true;
    return i != NO_SLOT && take_job_picture(i, true, out);
}

// A queued job whose every load let go is not started: no worker takes it.
void cancel_job(PredecodedPicture& job) {
    job.state = JOB_DONE;
    job.decoded = false;
    job.target_state = TARGET_NONE;  // a job after it no longer waits for its target
    job.target = OWN_BLOCK;
    pool.work_ready.notify_all();
}

// A deferred texture let go before it was made gives up its load of the
// picture. The last load let go cancels the job when it is queued; a running
// one keeps its texture, which destroy_released_textures lets go once the
// decode is done: a texture is never destroyed while a decode may write it.
void give_up_waiting_texture(int i) {
    std::lock_guard<std::mutex> held(pool.lock);
    PredecodedPicture& job = predecoded[i];
    if (--job.loads_left > 0) return;
    if (job.state == JOB_QUEUED) cancel_job(job);
    if (job.state == JOB_RUNNING) {
        ++released_while_running;
        return;
    }
    if (job.decoded) drop_job_picture(&job);
    destroy_made_texture(&job);
}

// The textures of the jobs let go while they ran, once their decodes are done.
void destroy_released_textures() {
    std::lock_guard<std::mutex> held(pool.lock);
    if (released_while_running == 0) return;
    int still_running = 0;
    for (int i = 0; i < predecoded_count; ++i) {
        PredecodedPicture& job = predecoded[i];
        if (job.loads_left > 0 || !job.made.texture) continue;
        if (job.state == JOB_RUNNING) {
            ++still_running;
            continue;
        }
        if (job.decoded) drop_job_picture(&job);
        destroy_made_texture(&job);
    }
    released_while_running = still_running;
}

// Big blocks come from the heap and stay there once freed, so that the
// memory of one stage's textures serves the next instead of being handed back
// to the system and faulted in anew, page by page, on the main thread. One
// heap for every thread: a picture a worker decodes into a block of its own is
// freed into that worker's heap, where no texture could take it, and each of
// those heaps kept its own freed memory beside the main one, game after game.
// Set at sys_init, before the threads start, so that none has a heap of its own.
void keep_freed_memory() {
    static bool kept = false;
    if (kept) return;
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    mallopt(M_MMAP_THRESHOLD, HEAP_MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, HEAP_TRIM_THRESHOLD);
#endif
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
    kept = true;
}

// Only what the textures let go cannot hold is grown.
HeapWarmUp start_heap_warm_up() {
    size_t bytes = 0;
    for (int i = 0; i < predecoded_count; ++i) bytes += predecoded[i].texture_bytes * predecoded[i].loads_left;
    bytes = bytes > texture_bytes_let_go ? bytes - texture_bytes_let_go : 0;
    texture_bytes_let_go = 0;
    bytes = std::min(bytes, HEAP_WARM_LIMIT);  // headers may claim what no stage holds
    unsigned char* block = bytes ? static_cast<unsigned char*>(std::malloc(bytes)) : nullptr;
    if (!block) return HeapWarmUp{nullptr, 0, 0};
    return HeapWarmUp{block, bytes, static_cast<int>((bytes + WARM_CHUNK_BYTES - 1) / WARM_CHUNK_BYTES)};
}

// The sides a picture's header claims, 0 x 0 when the file is not a picture
// or shorter than its header needs (then its load fails as it would anyway).
void read_claimed_sides(PredecodedPicture* picture) {
    picture->header_w = picture->header_h = 0;
    int64_t file_size = 0;
    const int fd = platform_open_regular_to_peek(picture->path, &file_size);
    if (fd < 0) return;
    unsigned char head[HEAD_BYTES] = {0};
    const ssize_t got = pread(fd, head, sizeof head, 0);
    close(fd);
    if (got <= 0) return;
    const PictureHeader header = gfx_read_picture_header(head, static_cast<size_t>(got));
    if (header.kind == PICTURE_NONE || file_size < header.least_file_size) return;
    picture->header_w = static_cast<int>(header.w);
    picture->header_h = static_cast<int>(header.h);
}

// The headers of jobs first..end-1, read by the workers and this thread
// together (a stat and a read of 64 bytes each, dozens of them at the boot).
void read_listed_headers(int first, int end) {
    if (end <= first) return;
    start_workers();
    std::unique_lock<std::mutex> held(pool.lock);
    pool.header_next = first;
    pool.header_end = end;
    pool.headers_unread = end - first;
    pool.work_ready.notify_all();
    while (header_unread()) read_next_header(held);
    pool.work_done.wait(held, [] { return pool.headers_unread == 0; });
}

// Each path once (counting its loads), in the order the loads will take them.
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
        picture.layout = current_layout();
        picture.loads_left = 1;
        picture.header_w = picture.header_h = 0;
        picture.texture_bytes = 0;
        picture.state = JOB_QUEUED;
        picture.begun = false;
        picture.decoded = false;
        picture.picture = DecodedPicture{};
        picture.made = MadeTexture{nullptr, 0, 0, false};
        picture.made_tried = false;
        picture.target_state = TARGET_UNDECIDED;
        picture.target = OWN_BLOCK;
        picture.ahead_bytes = 0;
        remember_job_path(predecoded_count);
        ++predecoded_count;
    }
}

// The same list asked for again before any of its loads (the briefing lists
// the stage's pictures, then the stage's load does) goes on decoding.
void remember_list(const char* const* paths, int count) {
    listed_count = std::min(count, PREDECODE_CAPACITY);
    for (int i = 0; i < listed_count; ++i) {
        std::snprintf(listed_paths[i], PREDECODE_PATH_CAPACITY, "%s", paths[i] ? paths[i] : "");
    }
    listed_key = colour_key;
    list_touched = false;
}

bool same_list_untouched(const char* const* paths, int count) {
    if (list_touched || textures_deferred || !paths || count != listed_count || colour_key != listed_key) return false;
    for (int i = 0; i < count; ++i) {
        if (!paths[i] || std::strcmp(paths[i], listed_paths[i]) != 0) return false;
    }
    return predecoded_count > 0;
}

// The textures go where the warm heap is, and the first of them are made at
// once so that the workers have pictures to decode before the loads start
// (the rest are made while the loads wait).
void give_first_targets() {
    std::unique_lock<std::mutex> held(pool.lock);
    release_heap_warm_up(held);
    size_t given = 0;
    while (targets_undecided() && given < TARGETS_AHEAD_BYTES) {
        given += predecoded[pool.undecided_from].texture_bytes;
        give_next_target(held);
    }
}

// ---- textures ------------------------------------------------------------------

// On the software renderer a streaming texture is the same surface as a
// static one, but its pixels can be read back through a lock.
SDL_Texture* make_texture(SDL_Renderer* renderer, const DecodedPicture& picture) {
    const int access = gfx_readable_textures() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    const int pitch = picture.w * static_cast<int>(sizeof(uint32_t));
    SDL_Texture* texture = SDL_CreateTexture(renderer, picture.format, access, picture.w, picture.h);
    if (texture && SDL_UpdateTexture(texture, nullptr, picture.pixels, pitch) == 0) return texture;
    if (texture) SDL_DestroyTexture(texture);
    // A renderer without textures of the format converts the pixels its own way.
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.w, picture.h, 32, pitch, picture.format);
    texture = view ? SDL_CreateTextureFromSurface(renderer, view) : nullptr;
    if (view) SDL_FreeSurface(view);
    return texture;
}

// An image's texture: the picture's pixels, blended.
MadeTexture make_image_texture(const DecodedPicture& picture) {
    SDL_Renderer* renderer = platform_renderer();
    SDL_Texture* texture = renderer ? make_texture(renderer, picture) : nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return MadeTexture{texture, picture.w, picture.h, picture.opaque};
}

// A streaming texture whose pixels a decode writes (software renderer, whose
// textures keep their pixels in place for their life: the platform's own
// blits read them so), blended; no texture when its rows are not w apart.
MadeTexture make_target_texture(uint32_t format, int w, int h, PixelTarget* target) {
    SDL_Renderer* renderer = platform_renderer();
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        SDL_UnlockTexture(texture);
        if (pitch == w * static_cast<int>(sizeof(uint32_t))) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            *target = PixelTarget{static_cast<uint32_t*>(pixels), w, h};
            return MadeTexture{texture, w, h, false};
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    return MadeTexture{nullptr, 0, 0, false};
}

// The texture of a load that took from a job; the picture is freed when owned.
MadeTexture texture_of_taken(TakenPicture* taken) {
    const MadeTexture made = taken->made.texture ? taken->made : make_image_texture(taken->picture);
    if (taken->owned) free_decoded(&taken->picture);
    return made;
}

// A deferred texture of a picture listed ahead, when its file's header is
// whole and it is keyed as the load would key it; NO_SLOT otherwise.
int defer_texture(const char* path, int texture_slot) {
    const int i = find_predecoded(path);
    if (i == NO_SLOT || predecoded[i].header_w <= 0 || !same_layout(predecoded[i].layout, current_layout())) {
        return NO_SLOT;
    }
    list_touched = true;
    textures[texture_slot] =
        TextureRecord{nullptr, 0, predecoded[i].header_w, predecoded[i].header_h, false, waiting_for_job(i)};
    ++waiting_textures;
    return texture_slot;
}

// Makes the texture a deferred record waits for (nothing is drawn for a
// picture that did not decode to the sides its header claimed).
void make_waiting_texture(int texture_slot) {
    TextureRecord& record = textures[texture_slot];
    const int job = waiting_job_of(record);
    record.waiting_for = NOT_WAITING;
    --waiting_textures;
    TakenPicture taken;
    if (take_job_picture(job, false, &taken)) {
        const MadeTexture made = texture_of_taken(&taken);
        if (made.texture && made.w == record.w && made.h == record.h) {
            record.texture = made.texture;
            record.opaque = made.opaque;
        } else if (made.texture) {
            SDL_DestroyTexture(made.texture);
        }
    }
    if (!record.texture) file_report_unreadable("picture", predecoded[job].path, "damaged or cut short");
}

bool job_done(int i) {
    std::lock_guard<std::mutex> held(pool.lock);
    return predecoded[i].state == JOB_DONE;
}

void make_waiting_textures(bool only_decoded) {
    for (int slot = 0; slot < textures_used_end && waiting_textures > 0; ++slot) {
        const int job = waiting_job_of(textures[slot]);
        if (job != NO_SLOT && (!only_decoded || job_done(job))) make_waiting_texture(slot);
    }
}

// Loads the file into a texture slot with no references yet; NO_SLOT on failure.
int load_texture(const char* path) {
    SDL_Renderer* renderer = platform_renderer();
    if (!renderer || !path) return NO_SLOT;
    const int texture_slot = find_free_texture();
    if (texture_slot == NO_SLOT) return NO_SLOT;
    if (textures_deferred && defer_texture(path, texture_slot) != NO_SLOT) return texture_slot;
    TakenPicture taken;
    const char* reason = nullptr;
    if (!take_predecoded(path, &taken)) {
        taken.made = MadeTexture{nullptr, 0, 0, false};
        taken.owned = true;
        if (!decode_picture(path, current_layout(), OWN_BLOCK, &taken.picture, &reason)) {
            file_report_unreadable("picture", path, reason);
            return NO_SLOT;
        }
    }
    const MadeTexture made = texture_of_taken(&taken);
    if (!made.texture) return NO_SLOT;
    textures[texture_slot] = TextureRecord{made.texture, 0, made.w, made.h, made.opaque, NOT_WAITING};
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
void gfx_stop_predecoding() { stop_workers(); }

void gfx_start_predecode_workers_aside() { start_missing_workers(); }

void gfx_keep_freed_memory() { keep_freed_memory(); }

int gfx_predecode_images(const char* const* paths, int count, int unheld) {
    if (same_list_untouched(paths, count)) return 0;  // decoding ahead of its loads already
    drop_predecoded();
    if (!paths || count <= 0) return 0;
    keep_freed_memory();
    const int first_paths = std::clamp(unheld, 0, count);
    list_predecode_paths(paths, first_paths);
    const int unheld_jobs = predecoded_count;
    list_predecode_paths(paths + first_paths, count - first_paths);
    read_listed_headers(0, predecoded_count);
    remember_list(paths, count);
    {
        std::lock_guard<std::mutex> held(pool.lock);
        pool.decodes_begun = 0;
        pool.unheld_jobs = unheld_jobs;
    }
    if (predecoded_count == 0) return 0;
    start_workers();
    const bool into_textures = decodes_into_textures();
    {
        std::lock_guard<std::mutex> held(pool.lock);
        // Deferred textures are made over the coming frames: no hurry to warm the heap for them.
        pool.warm = textures_deferred ? HeapWarmUp{nullptr, 0, 0} : start_heap_warm_up();
        pool.chunks_left = pool.warm.chunks;
        pool.next_item = 0;
        pool.item_count = pool.warm.chunks + predecoded_count;
        pool.undecided_from = into_textures ? 0 : predecoded_count;
        if (!into_textures) {
            for (int i = 0; i < predecoded_count; ++i) predecoded[i].target_state = TARGET_NONE;
        }
    }
    if (textures_deferred) {
        wake_workers_at_deferral_end = true;
    } else {
        wake_workers();
    }
    if (into_textures) give_first_targets();
    return 0;
}

int gfx_let_first_paths_decode(int paths) {
    int jobs = 0;  // a path's job comes after those of the paths before it
    for (int i = 0; i < std::min(paths, listed_count); ++i) jobs = std::max(jobs, find_predecoded(listed_paths[i]) + 1);
    {
        std::lock_guard<std::mutex> held(pool.lock);
        if (jobs <= pool.unheld_jobs) return 0;
        pool.unheld_jobs = jobs;
    }
    pool.work_ready.notify_all();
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
    images[slot] = ImageRecord{};
    images_taken_below = std::min(images_taken_below, slot);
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

int gfx_defer_textures(int on) {
    const bool ending = textures_deferred && on == 0;
    textures_deferred = on != 0;
    if (ending && wake_workers_at_deferral_end) {
        wake_workers_at_deferral_end = false;
        wake_workers();
    }
    return 0;
}

int gfx_hold_predecoding(int on) {
    bool released = false;
    {
        std::lock_guard<std::mutex> held(pool.lock);
        released = pool.decodes_held && on == 0;
        pool.decodes_held = on != 0;
    }
    // Only the end of a hold changes what a waiting worker may begin: the
    // frame loop lets go of the hold twice a frame, and waking every worker
    // each time cost a play frame without drawing more than its logic.
    if (released) pool.work_ready.notify_all();
    return 0;
}

int gfx_make_decoded_textures() {
    if (waiting_textures > 0) make_waiting_textures(true);
    destroy_released_textures();
    return 0;
}

// A deferred texture is made before its first draw: drawing may wait for
// a decode, play never does.
bool gfx_find_image(int handle, GfxImageView* view) {
    const int slot = image_slot_of(handle);
    if (slot == NO_SLOT) return false;
    const ImageRecord& image = images[slot];
    if (waiting_job_of(textures[image.texture_slot]) != NO_SLOT) make_waiting_texture(image.texture_slot);
    const TextureRecord& texture = textures[image.texture_slot];
    if (!texture.texture || image.source.w <= 0 || image.source.h <= 0) return false;
    *view = GfxImageView{texture.texture, image.source, texture.w, texture.h, texture.opaque, &images[slot].drawn_box};
    return true;
}

SDL_Rect gfx_drawn_box(const GfxImageView& view, const uint32_t* pixels, int pitch) {
    SDL_Rect& box = *view.drawn_box;
    if (box.w >= 0) return box;
    if (view.opaque) return box = SDL_Rect{0, 0, view.source.w, view.source.h};
    int left = view.source.w, right = -1, top = view.source.h, bottom = -1;
    for (int y = 0; y < view.source.h; ++y) {
        const uint32_t* row = pixels + static_cast<int64_t>(y) * pitch;
        int x = 0;
        while (x < view.source.w && (row[x] >> 24) == 0) ++x;
        if (x == view.source.w) continue;
        int last = view.source.w - 1;
        while ((row[last] >> 24) == 0) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return box = right < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

int platform_test_decode_picture(const char* path, uint32_t* out, int capacity, int* w, int* h) {
    DecodedPicture picture = {};
    if (!path || !out || !decode_picture(path, current_layout(), OWN_BLOCK, &picture, nullptr)) return -1;
    const int64_t count = static_cast<int64_t>(picture.w) * picture.h;
    const bool fits = count <= capacity;
    const bool red_first_pixels = picture.format == SDL_PIXELFORMAT_ABGR8888;
    for (int64_t i = 0; fits && i < count; ++i) {
        out[i] = red_first_pixels ? swap_red_blue(picture.pixels[i]) : picture.pixels[i];
    }
    if (w) *w = picture.w;
    if (h) *h = picture.h;
    free_decoded(&picture);
    return fits ? 0 : -1;
}

int platform_test_list_wakes() { return list_wakes; }

void platform_test_keep_picture_decodes_queued(bool on) {
    {
        std::lock_guard<std::mutex> held(pool.lock);
        pool.workers_take_none = on;
    }
    pool.work_ready.notify_all();
}

void platform_test_hold_picture_decodes(bool on) {
    {
        std::lock_guard<std::mutex> held(pool.lock);
        pool.workers_hold = on;
    }
    pool.work_ready.notify_all();
}

int platform_test_picture_decodes_running() {
    std::lock_guard<std::mutex> held(pool.lock);
    int running = 0;
    for (int i = 0; i < predecoded_count; ++i) running += predecoded[i].state == JOB_RUNNING ? 1 : 0;
    return running;
}

int platform_test_picture_decodes_begun() {
    std::lock_guard<std::mutex> held(pool.lock);
    return pool.decodes_begun;
}

unsigned platform_test_wake_picture_workers() {
    unsigned round = 0;
    {
        std::lock_guard<std::mutex> held(pool.lock);
        round = ++pool.look_round;
    }
    pool.work_ready.notify_all();
    return round;
}

bool platform_test_picture_workers_looked(unsigned round) {
    platform_join_start_up_threads();  // the workers it makes are then all counted
    std::lock_guard<std::mutex> held(pool.lock);
    for (unsigned i = 0; i < pool.started; ++i) {
        if (pool.looked_in[i] != round) return false;
    }
    return true;
}

bool platform_test_was_predecoded(const char* path) { return path && find_predecoded(path) != NO_SLOT; }

bool platform_test_picture_decode_begun(const char* path) {
    const int i = path ? find_predecoded(path) : NO_SLOT;
    std::lock_guard<std::mutex> held(pool.lock);
    return i != NO_SLOT && predecoded[i].begun;
}

void platform_test_finish_picture_decodes() {
    std::unique_lock<std::mutex> held(pool.lock);
    for (int i = 0; i < predecoded_count; ++i) finish_job(held, i);
}

int platform_test_released_textures_kept() {
    std::lock_guard<std::mutex> held(pool.lock);
    return released_while_running;
}

int platform_test_predecoded_left() {
    platform_test_finish_picture_decodes();
    destroy_released_textures();
    std::lock_guard<std::mutex> held(pool.lock);
    int left = 0;
    for (int i = 0; i < predecoded_count; ++i) left += predecoded[i].decoded || predecoded[i].made.texture ? 1 : 0;
    return left;
}

void gfx_release_all_images() {
    for (TextureRecord& record : textures) {
        if (waiting_job_of(record) != NO_SLOT) give_up_waiting_texture(waiting_job_of(record));
        record.waiting_for = NOT_WAITING;
    }
    waiting_textures = 0;
    stop_workers();
    gfx_hold_predecoding(0);  // a hold ends with the library
    for (TextureRecord& record : textures) {
        note_texture_let_go(record);
        if (record.texture) SDL_DestroyTexture(record.texture);
        record = TextureRecord{nullptr, 0, 0, 0, false, NOT_WAITING};
    }
    for (ImageRecord& image : images) image = ImageRecord{};
    for (int& slot : image_index) slot = NO_SLOT;
    image_index_ready = true;
    images_taken_below = textures_taken_below = 0;
    textures_used_end = 0;
}
