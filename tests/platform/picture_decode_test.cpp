// The picture decoder against the libraries' own readers: every PNG colour
// type and depth and every 24-bit BMP row layout gives the pixels libpng's
// simple reader and SDL's BMP reader give (with the colour key applied), and
// damaged files are refused or decoded within their sides, never more.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/poll.h"

namespace {

constexpr uint32_t KEY = 0xff00ff;
constexpr uint32_t RGB = 0xffffff;

std::string folder() {
    static std::string made;
    if (made.empty()) {
        char pattern[] = "/tmp/picture_decode_XXXXXX";
        made = mkdtemp(pattern) ? pattern : "/tmp";
    }
    return made + "/";
}

// A colour per pixel with the key among them (every seventh pixel).
uint32_t pattern_rgb(int x, int y) {
    if ((x + y * 3) % 7 == 0) return KEY;
    return static_cast<uint32_t>((x * 37 + y * 11) & 0xff) << 16 | static_cast<uint32_t>((x * 5 + 90) & 0xff) << 8 |
           static_cast<uint32_t>((y * 29 + x) & 0xff);
}

struct PngKind {
    const char* name;
    int colour_type, depth, interlace;
    bool transparency;  // a tRNS chunk
    bool gamma;         // a gAMA chunk of 1/1.8
};

// Writes a PNG of the kind: samples from the pattern, alpha from the position.
std::string write_png_kind(const PngKind& kind, int w, int h) {
    const std::string path = folder() + kind.name + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, kind.depth, kind.colour_type, kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(16);
    for (int i = 0; i < 16; ++i) {
        const uint32_t c = i == 3 ? KEY : pattern_rgb(i, i + 1);
        palette[i] = png_color{png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
    }
    if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 16);
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i) alphas[i] = png_byte(i * 17);
    png_color_16 transparent_colour = {};
    transparent_colour.red = transparent_colour.gray = 2;
    if (kind.transparency) png_set_tRNS(png, info, alphas, 16, &transparent_colour);
    if (kind.gamma) png_set_gAMA(png, info, 1.0 / 1.8);
    png_write_info(png, info);
    if (kind.depth < 8) png_set_packing(png);
    if (kind.depth == 16) png_set_swap(png);  // rows below are written little-endian
    const int channels = png_get_channels(png, info);
    const int bytes_per_sample = kind.depth == 16 ? 2 : 1;
    std::vector<png_byte> row(static_cast<size_t>(w) * channels * bytes_per_sample);
    const int sample_max = (1 << kind.depth) - 1;
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t c = pattern_rgb(x, y);
                const int samples[4] = {int(c >> 16) & 0xff, int(c >> 8) & 0xff, int(c) & 0xff,
                                        (x * 40 + y * 9) & 0xff};
                for (int ch = 0; ch < channels; ++ch) {
                    int value = samples[kind.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA && ch == 1 ? 3 : ch];
                    if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) value = (x + y) % 16;
                    if (kind.depth < 8 && kind.colour_type != PNG_COLOR_TYPE_PALETTE) value = (x + y) & sample_max;
                    const size_t at = (static_cast<size_t>(x) * channels + ch) * bytes_per_sample;
                    if (bytes_per_sample == 2) {
                        row[at] = png_byte(value * 3);
                        row[at + 1] = png_byte(value);
                    } else {
                        row[at] = png_byte(value);
                    }
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

uint32_t keyed(uint32_t argb) { return (argb & RGB) == KEY ? 0 : argb; }

// What libpng's simple reader gives, keyed.
std::vector<uint32_t> simple_reader_pixels(const std::string& path, int* w, int* h) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint32_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    for (uint32_t& p : pixels) p = keyed(p);
    return pixels;
}

std::vector<uint32_t> decoded_pixels(const std::string& path, int* w, int* h) {
    std::vector<uint32_t> pixels(1024 * 1024);
    if (platform_test_decode_picture(path.c_str(), pixels.data(), static_cast<int>(pixels.size()), w, h) != 0) {
        return {};
    }
    pixels.resize(static_cast<size_t>(*w) * *h);
    return pixels;
}

class PictureDecode : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_test_use_headless_drivers();
        sys_set_caption("PictureDecode");
        sys_set_window_mode(1);
        ASSERT_EQ(sys_init(), 0);
        gfx_set_transparent_color(255, 0, 255);
    }
    static void TearDownTestSuite() { sys_end(); }
};

TEST_F(PictureDecode, EveryPngKindGivesTheSimpleReadersPixels) {
    const PngKind kinds[] = {
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false},
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, false},
        {"rgb8_trns", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, true, false},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE, false, false},
        {"palette8_trns", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true, false},
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, false, false},
        {"grey2_trns", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, true, false},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false, false},
        {"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false, false},
        {"rgba8_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, false, false},
        {"palette8_interlaced", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_ADAM7, true, false},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, false, false},
        {"rgb8_gamma", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, true},
    };
    struct Sized {
        PngKind kind;
        int w, h;
    };
    std::vector<Sized> cases;
    for (const PngKind& kind : kinds) cases.push_back(Sized{kind, 21, 13});
    // Files longer than the reader's piece of the file at a time.
    cases.push_back(Sized{{"rgba8_long", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false}, 700, 500});
    cases.push_back(Sized{{"rgb8_long_gamma", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, true}, 700, 500});
    for (const Sized& c : cases) {
        const PngKind& kind = c.kind;
        SCOPED_TRACE(kind.name);
        const std::string path = write_png_kind(kind, c.w, c.h);
        int want_w = 0, want_h = 0, w = 0, h = 0;
        const std::vector<uint32_t> want = simple_reader_pixels(path, &want_w, &want_h);
        ASSERT_FALSE(want.empty());
        const std::vector<uint32_t> got = decoded_pixels(path, &w, &h);
        ASSERT_EQ(w, want_w);
        ASSERT_EQ(h, want_h);
        EXPECT_EQ(got, want);
    }
}

// A 24-bit BMP of w x h from the pattern, bottom-up or top-down (a negative height).
std::string write_bmp24(const char* name, int w, int h, bool top_down) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bytes(54 + static_cast<size_t>(stride) * h, 0);
    const auto put = [&bytes](int at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(top_down ? -h : h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y) {
        const int file_row = top_down ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) put(54 + file_row * stride + x * 3, pattern_rgb(x, y), 3);
    }
    const std::string path = folder() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

TEST_F(PictureDecode, EveryBmpRowLayoutGivesSdlsPixels) {
    const struct {
        int w, h;
        bool top_down;
    } cases[] = {{1, 3, false}, {2, 2, false}, {3, 5, false},  {4, 4, true},   {5, 7, true},
                 {6, 2, false}, {7, 3, true},  {17, 9, false}, {64, 3, false}, {101, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.top_down ? " top-down" : ""));
        const std::string path = write_bmp24("layout.bmp", c.w, c.h, c.top_down);
        SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        std::vector<uint32_t> want;
        for (int y = 0; y < argb->h; ++y) {
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) want.push_back(keyed(row[x]));
        }
        SDL_FreeSurface(argb);
        int w = 0, h = 0;
        EXPECT_EQ(decoded_pixels(path, &w, &h), want);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

std::vector<unsigned char> read_bytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

std::string write_bytes(const char* name, const std::vector<unsigned char>& bytes) {
    const std::string path = folder() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// The offset of the first IDAT chunk's length field.
size_t first_idat(const std::vector<unsigned char>& bytes) {
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const size_t length =
            (size_t(bytes[at]) << 24) | (size_t(bytes[at + 1]) << 16) | (size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (std::string(bytes.begin() + at + 4, bytes.begin() + at + 8) == "IDAT") return at;
        at += 12 + length;
    }
    return 0;
}

// Checksums are not checked (a wrong one still gives the picture); damaged
// data is refused or decoded within the picture's sides; data cut short is refused.
TEST_F(PictureDecode, DamagedPngsAreRefusedOrDecodedWithinTheirSides) {
    const PngKind kind = {"damage_source", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false};
    const std::string source = write_png_kind(kind, 40, 40);
    const std::vector<unsigned char> whole = read_bytes(source);
    const size_t idat = first_idat(whole);
    ASSERT_GT(idat, 0u);
    const size_t idat_length = (size_t(whole[idat]) << 24) | (size_t(whole[idat + 1]) << 16) |
                               (size_t(whole[idat + 2]) << 8) | whole[idat + 3];
    int w = 0, h = 0;
    const std::vector<uint32_t> original = decoded_pixels(source, &w, &h);
    ASSERT_EQ(original.size(), 1600u);

    std::vector<unsigned char> bad_crc = whole;
    bad_crc[idat + 8 + idat_length] ^= 0x55;
    EXPECT_EQ(decoded_pixels(write_bytes("bad_crc.png", bad_crc), &w, &h), original);

    for (size_t offset : {size_t(2), idat_length / 3, idat_length / 2, idat_length - 5}) {
        SCOPED_TRACE(offset);
        std::vector<unsigned char> damaged = whole;
        damaged[idat + 8 + offset] ^= 0xa5;
        const std::string path = write_bytes("damaged.png", damaged);
        w = h = 0;
        const std::vector<uint32_t> got = decoded_pixels(path, &w, &h);
        if (!got.empty()) {
            EXPECT_EQ(w, 40);
            EXPECT_EQ(h, 40);
        }
        const int handle = gfx_load_image(path.c_str());
        EXPECT_EQ(handle > 0, !got.empty());
        gfx_delete_image(handle);
    }
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(idat + 8 + idat_length / 2));
    const std::string cut_path = write_bytes("cut_idat.png", cut);
    EXPECT_TRUE(decoded_pixels(cut_path, &w, &h).empty());
    EXPECT_EQ(gfx_load_image(cut_path.c_str()), -1);
}

uint32_t screen_rgb(int x, int y) { return platform_test_read_pixel(x, y) & RGB; }

// Damaged files decoded ahead (on the software renderer straight into their
// textures' pixels) load as they do alone: refused, or drawn with the
// pixels a lone decode gives, never more than their sides.
TEST_F(PictureDecode, DamagedFilesDecodedAheadLoadAsTheyDoAlone) {
    const PngKind kind = {"ahead_damage_source", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false, false};
    const std::vector<unsigned char> whole = read_bytes(write_png_kind(kind, 40, 40));
    const size_t idat = first_idat(whole);
    ASSERT_GT(idat, 0u);
    std::vector<std::string> paths;
    for (size_t offset : {size_t(3), size_t(40), size_t(200)}) {
        std::vector<unsigned char> damaged = whole;
        damaged[idat + 8 + offset] ^= 0x5a;
        paths.push_back(write_bytes(("ahead_damaged_" + std::to_string(offset) + ".png").c_str(), damaged));
    }
    paths.push_back(write_bytes("ahead_cut.png", std::vector<unsigned char>(whole.begin(), whole.end() - 60)));
    std::vector<unsigned char> no_data = whole;
    no_data[idat + 4] ^= 0x20;  // "iDAT": an unknown ancillary chunk, skipped; no picture data left
    std::vector<unsigned char> bad_sum = whole;
    bad_sum[bad_sum.size() - 13] ^= 0x55;  // the last IDAT's CRC: the picture decodes all the same
    paths.push_back(write_bytes("ahead_no_data.png", no_data));
    const size_t decodes_all_the_same = paths.size();
    paths.push_back(write_bytes("ahead_bad_sum.png", bad_sum));
    std::vector<unsigned char> bmp = read_bytes(write_bmp24("ahead_source.bmp", 30, 20, false));
    bmp.resize(bmp.size() - 100);
    paths.push_back(write_bytes("ahead_cut.bmp", bmp));
    std::vector<unsigned char> wide = read_bytes(write_bmp24("ahead_wide_source.bmp", 30, 20, false));
    wide[18] = 200;  // a header claiming more pixels than the file holds
    paths.push_back(write_bytes("ahead_wide.bmp", wide));
    std::vector<const char*> list;
    for (const std::string& path : paths) list.push_back(path.c_str());
    // What each load draws (an empty picture when it is refused), first from the list, then alone.
    const auto drawn = [](const std::string& path) {
        std::vector<uint32_t> pixels;
        const int handle = gfx_load_image(path.c_str());
        int w = 0, h = 0;
        if (handle <= 0 || gfx_get_image_size(handle, &w, &h) != 0) return pixels;
        gfx_clear_screen();
        gfx_draw_image(0, 0, handle, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) pixels.push_back(screen_rgb(x, y));
        }
        gfx_delete_image(handle);
        return pixels;
    };
    ASSERT_EQ(gfx_predecode_images(list.data(), static_cast<int>(list.size())), 0);
    std::vector<std::vector<uint32_t>> ahead;
    for (const std::string& path : paths) ahead.push_back(drawn(path));
    EXPECT_EQ(gfx_predecode_images(nullptr, 0), 0);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        int w = 0, h = 0;
        const std::vector<uint32_t> alone = drawn(paths[i]);
        EXPECT_EQ(ahead[i], alone);
        EXPECT_EQ(alone.empty(), decoded_pixels(paths[i], &w, &h).empty());
        if (!alone.empty()) {
            EXPECT_EQ(alone.size(), static_cast<size_t>(w) * h);
        }
    }
    EXPECT_FALSE(ahead[decodes_all_the_same].empty());
}

// Loads deferred while the pictures decode ahead return their handles at once
// with their headers' sides; each texture is made at its first draw or once
// decoded; a picture that cannot decode draws nothing; a handle let go before
// its texture was made gives its picture back.
TEST_F(PictureDecode, DeferredTexturesAreMadeBeforeTheyAreDrawn) {
    const std::string first = write_bmp24("deferred_first.bmp", 8, 6, false);
    const std::string sheet = write_bmp24("deferred_sheet.bmp", 16, 4, true);
    const std::string dropped = write_bmp24("deferred_dropped.bmp", 4, 4, false);
    std::vector<unsigned char> damaged = read_bytes(
        write_png_kind({"deferred_source", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false, false}, 30, 30));
    damaged.resize(damaged.size() - 40);  // the end of its data and its end chunk gone
    const std::string damaged_path = write_bytes("deferred_damaged.png", damaged);
    const std::string missing = folder() + "deferred_missing.bmp";
    const char* paths[] = {first.c_str(),        sheet.c_str(),   sheet.c_str(),
                           damaged_path.c_str(), missing.c_str(), dropped.c_str()};
    ASSERT_EQ(gfx_predecode_images(paths, 6), 0);
    gfx_defer_textures(1);
    const int picture = gfx_load_image(first.c_str());
    int cells[2] = {0, 0};
    EXPECT_EQ(gfx_load_image_cells(sheet.c_str(), 2, 2, 1, 8, 4, cells), 0);
    const int whole_sheet = gfx_load_image(sheet.c_str());
    const int broken = gfx_load_image(damaged_path.c_str());
    EXPECT_EQ(gfx_load_image(missing.c_str()), -1);
    const int let_go = gfx_load_image(dropped.c_str());
    gfx_defer_textures(0);
    gfx_set_transparent_color(0, 0, 0);  // a later key does not change pictures already loaded
    for (int handle : {picture, cells[0], cells[1], whole_sheet, broken, let_go}) EXPECT_GT(handle, 0);
    int w = 0, h = 0;
    EXPECT_EQ(gfx_get_image_size(whole_sheet, &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 4);
    const int corner = gfx_derive_image(2, 1, 3, 3, picture);
    EXPECT_GT(corner, 0);
    EXPECT_EQ(gfx_delete_image(let_go), 0);

    gfx_clear_screen();
    gfx_draw_image(0, 0, picture, 0);
    gfx_draw_image(20, 0, cells[1], 0);
    gfx_draw_image(40, 0, corner, 0);
    gfx_draw_image(60, 0, broken, 0);
    gfx_make_decoded_textures();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(screen_rgb(x, y), keyed(pattern_rgb(x, y)) & RGB);
            EXPECT_EQ(screen_rgb(20 + x, y), keyed(pattern_rgb(8 + x, y)) & RGB);
        }
    }
    EXPECT_EQ(screen_rgb(40, 0), keyed(pattern_rgb(2, 1)) & RGB);
    for (int x = 60; x < 90; ++x) EXPECT_EQ(screen_rgb(x, 10), 0u);
    EXPECT_EQ(platform_test_predecoded_left(), 0);  // every picture taken or given back
    for (int handle : {picture, cells[0], cells[1], whole_sheet, broken, corner})
        EXPECT_EQ(gfx_delete_image(handle), 0);
    gfx_set_transparent_color(255, 0, 255);
    EXPECT_EQ(gfx_predecode_images(nullptr, 0), 0);
}

// A uniform 4x4 BMP of one colour.
std::string write_plain_bmp(const char* name, uint32_t rgb) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_BGR24);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
    const std::string path = folder() + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// The same list asked for again before any load took from it goes on with the
// pictures already decoded (the file changed since is not read again); once a
// load has taken one, the list is decoded anew.
TEST_F(PictureDecode, TheSameListAgainKeepsItsDecodesUntilALoadTakesOne) {
    const std::string changing = write_plain_bmp("changing.bmp", 0xff0000);
    const std::string other = write_plain_bmp("other.bmp", 0x00ff00);
    const char* paths[] = {changing.c_str(), other.c_str()};
    const auto drawn_colour = [&changing] {
        const int image = gfx_load_image(changing.c_str());
        gfx_clear_screen();
        gfx_draw_image(0, 0, image, 0);
        gfx_delete_image(image);
        return screen_rgb(1, 1);
    };
    ASSERT_EQ(gfx_predecode_images(paths, 2), 0);
    EXPECT_EQ(platform_test_predecoded_left(), 2);  // both decoded
    write_plain_bmp("changing.bmp", 0x0000ff);
    ASSERT_EQ(gfx_predecode_images(paths, 2), 0);
    EXPECT_EQ(drawn_colour(), 0xff0000u);  // the first decode, kept
    ASSERT_EQ(gfx_predecode_images(paths, 2), 0);
    EXPECT_EQ(drawn_colour(), 0x0000ffu);  // decoded anew after a load took from the list
    EXPECT_EQ(gfx_predecode_images(nullptr, 0), 0);
}

// A BMP from the pattern and the opaque corner of the every-alpha PNG, drawn
// and read back: the places whose colour is not the file's.
std::vector<std::string> draw_both_kinds(const std::string& png_path) {
    std::vector<std::string> wrong;
    const std::string bmp_path = write_bmp24("opengl.bmp", 9, 5, false);
    const int bmp = gfx_load_image(bmp_path.c_str());
    const int png = gfx_load_image(png_path.c_str());
    gfx_clear_screen();
    gfx_draw_image(0, 0, bmp, 0);
    gfx_draw_image(0, 10, png, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (screen_rgb(x, y) != (keyed(pattern_rgb(x, y)) & RGB)) wrong.push_back("bmp " + std::to_string(x));
        }
    }
    // The PNG's last row is opaque: red from the column, green its mirror, blue seven times it.
    for (int x = 0; x < 256; ++x) {
        const uint32_t want = uint32_t(x) << 16 | uint32_t(255 - x) << 8 | ((x * 7) & 0xff);
        if (screen_rgb(x, 10 + 255) != (keyed(want) & RGB)) wrong.push_back("png " + std::to_string(x));
    }
    gfx_delete_image(bmp);
    gfx_delete_image(png);
    return wrong;
}

// While a load waits for its picture, the pictures decoded after it may get
// their textures ahead of their loads: each load still draws its own file,
// a picture listed twice gives both loads its pixels, and a picture decoded
// for another colour key is decoded anew.
TEST_F(PictureDecode, PicturesDecodedAheadOfTheirLoadsDrawTheirOwnFiles) {
    const std::string big = write_bmp24("ahead_big.bmp", 1200, 900, false);
    const std::string red = write_plain_bmp("ahead_red.bmp", 0xff0000);
    const std::string green = write_plain_bmp("ahead_green.bmp", 0x00ff00);
    const std::string magenta = write_plain_bmp("ahead_magenta.bmp", 0xff00ff);
    const char* paths[] = {big.c_str(), red.c_str(), red.c_str(), green.c_str(), magenta.c_str()};
    ASSERT_EQ(gfx_predecode_images(paths, 5), 0);
    const int pictures[5] = {gfx_load_image(big.c_str()), gfx_load_image(red.c_str()), gfx_load_image(red.c_str()),
                             gfx_load_image(green.c_str()), 0};
    gfx_set_transparent_color(0, 0, 0);
    const int unkeyed = gfx_load_image(magenta.c_str());
    gfx_set_transparent_color(255, 0, 255);
    EXPECT_EQ(platform_test_predecoded_left(), 0);
    gfx_clear_screen();
    gfx_draw_image(0, 0, pictures[0], 0);
    for (int i = 1; i < 4; ++i) gfx_draw_image(i * 10, 0, pictures[i], 0);
    gfx_draw_image(40, 0, unkeyed, 0);
    EXPECT_EQ(screen_rgb(11, 1), 0xff0000u);
    EXPECT_EQ(screen_rgb(21, 1), 0xff0000u);
    EXPECT_EQ(screen_rgb(31, 1), 0x00ff00u);
    EXPECT_EQ(screen_rgb(41, 1), 0xff00ffu);
    for (int y = 5; y < 480; y += 37) {
        for (int x = 0; x < 640; x += 23) EXPECT_EQ(screen_rgb(x, y), keyed(pattern_rgb(x, y)) & RGB);
    }
    for (int handle : pictures) gfx_delete_image(handle);
    gfx_delete_image(unkeyed);
    EXPECT_EQ(gfx_predecode_images(nullptr, 0), 0);
}

// On OpenGL the decoder premultiplies as gfx_prepare_image_surface does, for
// every colour and alpha, and its textures (RGBA bytes there) draw the
// pictures' own colours, a BMP's and a PNG's. Skipped where the offscreen
// OpenGL driver cannot start.
TEST(PictureDecodeOpenGl, PremultipliedPixelsAreThePreparedOnes) {
    const std::vector<std::string> names = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"};
    std::vector<std::string> saved;
    for (const std::string& name : names) {
        const char* value = std::getenv(name.c_str());
        saved.push_back(value ? value : "");
        unsetenv(name.c_str());  // the runner's dummy drivers would win over OpenGL
    }
    platform_test_use_headless_drivers(true);
    const bool started = sys_init() == 0;
    const bool premultiplied = started && platform_test_images_premultiplied();
    std::vector<uint32_t> got(256 * 256), want;
    int w = 0, h = 0;
    bool decoded = false;
    std::vector<std::string> drawn;
    if (premultiplied) {
        gfx_set_transparent_color(255, 0, 255);
        std::vector<uint32_t> argb(256 * 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x)
                argb[y * 256 + x] = uint32_t(y) << 24 | uint32_t(x) << 16 | uint32_t(255 - x) << 8 | ((x * 7) & 0xff);
        }
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        image.width = image.height = 256;
        image.format = PNG_FORMAT_BGRA;
        const std::string path = folder() + "every_alpha.png";
        png_image_write_to_file(&image, path.c_str(), 0, argb.data(), 0, nullptr);
        want = simple_reader_pixels(path, &w, &h);
        SDL_Surface* view =
            SDL_CreateRGBSurfaceWithFormatFrom(want.data(), 256, 256, 32, 1024, SDL_PIXELFORMAT_ARGB8888);
        gfx_prepare_image_surface(view);
        SDL_FreeSurface(view);
        decoded = platform_test_decode_picture(path.c_str(), got.data(), static_cast<int>(got.size()), &w, &h) == 0;
        drawn = draw_both_kinds(path);
    }
    if (started) sys_end();
    platform_test_use_headless_drivers(false);
    for (size_t i = 0; i < names.size(); ++i) {
        if (!saved[i].empty()) setenv(names[i].c_str(), saved[i].c_str(), 1);
    }
    if (!premultiplied) GTEST_SKIP() << "no offscreen OpenGL renderer here";
    ASSERT_TRUE(decoded);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(drawn.empty()) << drawn.front();
}

// ---- the decode workers: a picture let go while its decode waits or runs ------

enum WorkerHold { QUEUED_ONLY, RUNNING_THEN_QUEUED };
enum LetGo { DELETE_FIRST, DELETE_ALL_THEN_NEXT_LIST, SYSTEM_END, STOP_BEFORE_FORK };

struct LetGoCase {
    const char* name;
    int pictures;
    WorkerHold hold;
    LetGo let_go;
};

// Printed by name: the case's bytes hold a pointer, other from run to run.
void PrintTo(const LetGoCase& c, std::ostream* out) { *out << c.name; }

// Waits (a poll with a bound) for the workers to hold at least n decodes, running.
bool workers_hold_at_least(int n) {
    return test_support::poll_until([n] { return platform_test_picture_decodes_running() >= n; });
}

// The pixels of a w x h picture drawn at the corner are the pattern's.
void expect_pattern_drawn(int handle, int w, int h) {
    gfx_clear_screen();
    gfx_draw_image(0, 0, handle, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) ASSERT_EQ(screen_rgb(x, y), keyed(pattern_rgb(x, y)) & RGB) << x << "," << y;
    }
}

// Each case starts the library anew: one of them ends it with decodes queued.
class PictureWorkers : public ::testing::TestWithParam<LetGoCase> {
protected:
    void SetUp() override {
        platform_test_use_headless_drivers();
        sys_set_caption("PictureWorkers");
        sys_set_window_mode(1);
        ASSERT_EQ(sys_init(), 0);
        running_ = true;
        gfx_set_transparent_color(255, 0, 255);
    }
    void TearDown() override {
        platform_test_hold_picture_decodes(false);
        platform_test_keep_picture_decodes_queued(false);
        if (running_) sys_end();
    }
    bool running_ = false;
};

// The list decodes into the textures' own pixels (the software renderer,
// textures not deferred when it is given); the loads are deferred, so each
// handle waits for its job. Letting handles go while their jobs are queued
// cancels them, while running keeps their textures until the decode is done;
// nothing is written into a freed texture (the sanitizer build checks), no
// job is left holding a picture or a texture, and the handles kept draw
// their pictures.
TEST_P(PictureWorkers, APictureLetGoWhileItsDecodeWaitsOrRunsIsNeverWrittenAfterItIsFreed) {
    const LetGoCase& c = GetParam();
    constexpr int W = 24, H = 20;
    std::vector<std::string> paths;
    std::vector<const char*> list;
    for (int i = 0; i < c.pictures; ++i) {
        paths.push_back(write_bmp24(("worker_" + std::to_string(i) + ".bmp").c_str(), W, H, i % 2 == 1));
    }
    for (const std::string& path : paths) list.push_back(path.c_str());

    if (c.hold == QUEUED_ONLY) platform_test_keep_picture_decodes_queued(true);
    if (c.hold == RUNNING_THEN_QUEUED) platform_test_hold_picture_decodes(true);
    ASSERT_EQ(gfx_predecode_images(list.data(), c.pictures), 0);
    if (c.hold == RUNNING_THEN_QUEUED) {
        ASSERT_TRUE(workers_hold_at_least(1));
        platform_test_keep_picture_decodes_queued(true);  // no decode begins from here on
    }
    const int running = platform_test_picture_decodes_running();
    EXPECT_EQ(running, c.hold == QUEUED_ONLY ? 0 : platform_test_picture_decodes_begun());
    gfx_defer_textures(1);
    std::vector<int> handles;
    for (const std::string& path : paths) handles.push_back(gfx_load_image(path.c_str()));
    gfx_defer_textures(0);
    for (int handle : handles) ASSERT_GT(handle, 0);

    switch (c.let_go) {
    case DELETE_FIRST: {
        EXPECT_EQ(gfx_delete_image(handles[0]), 0);  // never waits for the decode
        EXPECT_EQ(platform_test_released_textures_kept(), running);
        platform_test_hold_picture_decodes(false);
        platform_test_keep_picture_decodes_queued(false);
        platform_test_finish_picture_decodes();
        EXPECT_EQ(platform_test_released_textures_kept(), running);  // until the end of a frame
        gfx_make_decoded_textures();
        EXPECT_EQ(platform_test_released_textures_kept(), 0);
        for (int i = 1; i < c.pictures; ++i) expect_pattern_drawn(handles[i], W, H);
        // The first's decode began only when it was running as it was let go.
        EXPECT_EQ(platform_test_picture_decodes_begun(), c.pictures - (running > 0 ? 0 : 1));
        EXPECT_EQ(platform_test_predecoded_left(), 0);
        for (int i = 1; i < c.pictures; ++i) EXPECT_EQ(gfx_delete_image(handles[i]), 0);
        break;
    }
    case DELETE_ALL_THEN_NEXT_LIST: {
        for (int handle : handles) EXPECT_EQ(gfx_delete_image(handle), 0);
        EXPECT_EQ(platform_test_released_textures_kept(), running);
        platform_test_hold_picture_decodes(false);
        platform_test_keep_picture_decodes_queued(false);
        platform_test_finish_picture_decodes();
        EXPECT_EQ(platform_test_picture_decodes_begun(), running);  // the queued ones never began
        EXPECT_EQ(platform_test_predecoded_left(), 0);
        const std::string next = write_bmp24("worker_next.bmp", W, H, false);
        const char* next_list[] = {next.c_str()};
        ASSERT_EQ(gfx_predecode_images(next_list, 1), 0);
        const int handle = gfx_load_image(next.c_str());
        expect_pattern_drawn(handle, W, H);
        EXPECT_EQ(gfx_delete_image(handle), 0);
        break;
    }
    case SYSTEM_END:
        sys_end();  // the handles and their queued jobs with it
        running_ = false;
        EXPECT_EQ(platform_test_picture_decodes_begun(), 0);
        break;
    case STOP_BEFORE_FORK:
        gfx_stop_predecoding();  // the deferred textures are made, the workers end
        platform_test_keep_picture_decodes_queued(false);
        EXPECT_EQ(platform_test_picture_decodes_begun(), c.pictures);
        for (int handle : handles) expect_pattern_drawn(handle, W, H);
        for (int handle : handles) EXPECT_EQ(gfx_delete_image(handle), 0);
        break;
    }
    EXPECT_EQ(gfx_predecode_images(nullptr, 0), 0);
}

const LetGoCase LET_GO_CASES[] = {
    {"ReleasedWhileQueued", 2, QUEUED_ONLY, DELETE_FIRST},
    {"ReleasedWhileRunning", 1, RUNNING_THEN_QUEUED, DELETE_FIRST},
    {"SceneUnloadedDuringItsLoad", 12, RUNNING_THEN_QUEUED, DELETE_ALL_THEN_NEXT_LIST},
    {"ShutdownWithQueuedJobs", 3, QUEUED_ONLY, SYSTEM_END},
    {"StoppedBeforeAForkWithQueuedJobs", 3, QUEUED_ONLY, STOP_BEFORE_FORK},
};
// While the decodes are held no worker begins one: the end of a frame makes
// nothing, a draw that needs a listed picture decodes it itself with those
// listed before it, the rest stay queued; once the hold ends the workers
// decode them all, and every handle draws its picture.
class HeldDecodes : public PictureWorkers {
protected:
    void TearDown() override {
        gfx_hold_predecoding(0);  // the pool outlives the case
        PictureWorkers::TearDown();
    }
    // Every worker woken to look at the pool, and each has looked: one that
    // could begin a decode has begun it by then.
    static bool every_worker_looks() {
        const unsigned round = platform_test_wake_picture_workers();
        return test_support::poll_until([round] { return platform_test_picture_workers_looked(round); });
    }
};

TEST_F(HeldDecodes, NoWorkerBeginsADecodeUntilTheHoldEnds) {
    constexpr int W = 24, H = 20, PICTURES = 5, DRAWN = 2;
    std::vector<std::string> paths;
    std::vector<const char*> list;
    for (int i = 0; i < PICTURES; ++i) {
        paths.push_back(write_bmp24(("held_" + std::to_string(i) + ".bmp").c_str(), W, H, i % 2 == 1));
    }
    for (const std::string& path : paths) list.push_back(path.c_str());
    gfx_hold_predecoding(1);
    gfx_defer_textures(1);
    ASSERT_EQ(gfx_predecode_images(list.data(), PICTURES), 0);
    std::vector<int> handles;
    for (const std::string& path : paths) handles.push_back(gfx_load_image(path.c_str()));
    gfx_defer_textures(0);
    for (int handle : handles) ASSERT_GT(handle, 0);

    ASSERT_TRUE(every_worker_looks());
    gfx_make_decoded_textures();
    EXPECT_EQ(platform_test_picture_decodes_begun(), 0);
    expect_pattern_drawn(handles[DRAWN], W, H);
    EXPECT_EQ(platform_test_picture_decodes_begun(), DRAWN + 1);
    ASSERT_TRUE(every_worker_looks());
    EXPECT_EQ(platform_test_picture_decodes_begun(), DRAWN + 1);

    gfx_hold_predecoding(0);
    platform_test_finish_picture_decodes();
    EXPECT_EQ(platform_test_picture_decodes_begun(), PICTURES);
    gfx_make_decoded_textures();
    for (int handle : handles) expect_pattern_drawn(handle, W, H);
    for (int handle : handles) EXPECT_EQ(gfx_delete_image(handle), 0);
    EXPECT_EQ(platform_test_predecoded_left(), 0);
}

// The end of a frame makes every deferred texture whose picture is decoded,
// the one in the highest texture slot in use too (a look that stops short of
// it leaves its picture held by its job until a draw).
TEST_F(HeldDecodes, TheFrameEndMakesTheDeferredTextureInTheLastSlotUsed) {
    constexpr int W = 12, H = 10, LOADED = 3, LISTED = 2;
    std::vector<int> handles;
    for (int i = 0; i < LOADED; ++i) {
        handles.push_back(
            gfx_load_image(write_bmp24(("slot_" + std::to_string(i) + ".bmp").c_str(), W, H, false).c_str()));
    }
    EXPECT_EQ(gfx_delete_image(handles[0]), 0);  // a free slot below the listed ones
    std::vector<std::string> paths;
    std::vector<const char*> list;
    for (int i = 0; i < LISTED; ++i) {
        paths.push_back(write_bmp24(("slot_listed_" + std::to_string(i) + ".bmp").c_str(), W, H, i == 1));
    }
    for (const std::string& path : paths) list.push_back(path.c_str());
    ASSERT_EQ(gfx_predecode_images(list.data(), LISTED), 0);
    gfx_defer_textures(1);
    std::vector<int> deferred;
    for (const std::string& path : paths) deferred.push_back(gfx_load_image(path.c_str()));
    gfx_defer_textures(0);
    for (int handle : deferred) ASSERT_GT(handle, 0);
    platform_test_finish_picture_decodes();
    EXPECT_EQ(platform_test_predecoded_left(), LISTED) << "decoded, not yet made";
    gfx_make_decoded_textures();
    EXPECT_EQ(platform_test_predecoded_left(), 0) << "both made at the frame end";
    for (int handle : deferred) expect_pattern_drawn(handle, W, H);
    for (int handle : deferred) EXPECT_EQ(gfx_delete_image(handle), 0);
    for (int i = 1; i < LOADED; ++i) EXPECT_EQ(gfx_delete_image(handles[i]), 0);
}

// The first `unheld` paths of a list are decoded by the workers while the
// rest are held (a path listed twice counts once); the held ones begin only
// when the hold ends.
TEST_F(HeldDecodes, TheFirstUnheldPathsDecodeWhileTheRestWait) {
    constexpr int W = 16, H = 12, PICTURES = 5, UNHELD_PATHS = 3;
    std::vector<std::string> paths;
    for (int i = 0; i < PICTURES; ++i) {
        paths.push_back(write_bmp24(("unheld_" + std::to_string(i) + ".bmp").c_str(), W, H, false));
    }
    // The third path repeats the first: two pictures are decoded at once.
    const std::vector<const char*> list = {paths[0].c_str(), paths[1].c_str(), paths[0].c_str(),
                                           paths[2].c_str(), paths[3].c_str(), paths[4].c_str()};
    gfx_hold_predecoding(1);
    ASSERT_EQ(gfx_predecode_images(list.data(), static_cast<int>(list.size()), UNHELD_PATHS), 0);
    ASSERT_TRUE(test_support::poll_until([] { return platform_test_picture_decodes_begun() >= 2; }));
    ASSERT_TRUE(every_worker_looks());  // one that would go on wrongly has begun by then
    EXPECT_TRUE(platform_test_picture_decode_begun(paths[0].c_str()));
    EXPECT_TRUE(platform_test_picture_decode_begun(paths[1].c_str()));
    for (int i = 2; i < PICTURES; ++i) EXPECT_FALSE(platform_test_picture_decode_begun(paths[i].c_str())) << i;
    EXPECT_EQ(platform_test_picture_decodes_begun(), 2);

    gfx_hold_predecoding(0);
    platform_test_finish_picture_decodes();
    EXPECT_EQ(platform_test_picture_decodes_begun(), PICTURES);
    std::vector<int> handles;
    for (const char* path : list) handles.push_back(gfx_load_image(path));
    for (int handle : handles) expect_pattern_drawn(handle, W, H);
    for (int handle : handles) EXPECT_EQ(gfx_delete_image(handle), 0);
    EXPECT_EQ(platform_test_predecoded_left(), 0);
}

INSTANTIATE_TEST_SUITE_P(LetGo, PictureWorkers, ::testing::ValuesIn(LET_GO_CASES),
                         [](const ::testing::TestParamInfo<LetGoCase>& row) { return std::string(row.param.name); });

}  // namespace
