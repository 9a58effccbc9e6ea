// Shift-JIS conversion and drawing with the default font, read back from the
// back screen on SDL's dummy drivers.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

const char* const FULLSCREEN_SJIS = "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93";

TEST(PlatformTextConvert, Cp932SpotChecks) {
    const struct {
        const char* sjis;
        const char* utf8;
    } cases[] = {
        {"\x5c", "\\"},  // a backslash, not a yen sign
        {"\x7e", "~"},
        {"\x81\x60", "\xef\xbd\x9e"},  // the wave dash as U+FF5E
        {"\x81\x7c", "\xef\xbc\x8d"},  // full-width minus U+FF0D
        {"\x87\x40", "\xe2\x91\xa0"},  // circled one (NEC extension)
        {"ABC 123", "ABC 123"},
        {"\xb1", "\xef\xbd\xb1"},  // half-width katakana a
        {FULLSCREEN_SJIS, "\xe3\x83\x95\xe3\x83\xab\xe3\x82\xb9\xe3\x82\xaf\xe3\x83\xaa\xe3\x83\xbc\xe3\x83\xb3"},
        {"A\xff"
         "B",
         "A?B"},            // no character
        {"AB\x83", "AB?"},  // lead byte cut off at the end
        {"", ""},
    };
    for (const auto& c : cases) {
        char out[128];
        EXPECT_EQ(text_cp932_to_utf8(c.sjis, out, sizeof out), static_cast<int>(std::strlen(c.utf8))) << c.utf8;
        EXPECT_STREQ(out, c.utf8);
    }
}

TEST(PlatformTextConvert, OutputStaysInsideItsBuffer) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    const int length = text_cp932_to_utf8(FULLSCREEN_SJIS, out, 5);  // room for one kana and the end
    EXPECT_EQ(length, 3);
    EXPECT_STREQ(out, "\xe3\x83\x95");
    EXPECT_EQ(out[5], 'x');
    EXPECT_EQ(text_cp932_to_utf8("abc", out, 0), -1);
    // Bad bytes right after a full buffer add no '?' past its end.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(text_cp932_to_utf8("AB\xff\xff\xff", out, 3), 2);
    EXPECT_STREQ(out, "AB");
    EXPECT_EQ(out[3], 'x');
}

// The system's own CP932 converter, for comparison; "" when it has none.
std::string converted_by_iconv(const std::string& sjis) {
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return "";
    char out[64] = {};
    char* in = const_cast<char*>(sjis.data());
    size_t in_left = sjis.size();
    char* write = out;
    size_t out_left = sizeof out - 1;
    iconv(converter, &in, &in_left, &write, &out_left);
    iconv_close(converter);
    return std::string(out, static_cast<size_t>(write - out));
}

// Text of bytes below 0x80 is copied as it is, without the converter: every
// such byte must be the character the converter makes of it.
TEST(PlatformTextConvert, EveryAsciiByteIsWhatTheConverterMakesOfIt) {
    for (int byte = 1; byte < 0x80; ++byte) {
        const std::string sjis = std::string("a") + static_cast<char>(byte) + "Z";
        const std::string expected = converted_by_iconv(sjis);
        ASSERT_EQ(expected.size(), 3u) << "byte " << byte;
        char out[16];
        EXPECT_EQ(text_cp932_to_utf8(sjis.c_str(), out, sizeof out), 3) << "byte " << byte;
        EXPECT_EQ(std::string(out), expected) << "byte " << byte;
    }
    // Cut by the buffer as the converter's text is: at its last whole character.
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(text_cp932_to_utf8("ZORVATH", out, 5), 4);
    EXPECT_STREQ(out, "ZORV");
    EXPECT_EQ(out[5], 'x');
    EXPECT_EQ(text_cp932_to_utf8("A", out, 1), 0);
    EXPECT_STREQ(out, "");
    // One byte of 0x80 or above sends the whole text through the converter.
    EXPECT_EQ(text_cp932_to_utf8("ab\xb1", out, sizeof out), 5);
    EXPECT_STREQ(out, "ab\xef\xbd\xb1");
}

class PlatformText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_test_use_headless_drivers();
        sys_set_caption("PlatformText");
        sys_set_window_mode(1);
        sys_set_window_resizable(1, 1);
        ASSERT_EQ(sys_init(), 0);
    }
    static void TearDownTestSuite() { sys_end(); }
    void SetUp() override {
        gfx_set_blend_mode(BLEND_NONE, 255);
        gfx_set_draw_brightness(255, 255, 255);
        gfx_set_clip_rect(0, 0, 640, 480);
        gfx_clear_screen();
        text_set_font_size(20);
        text_set_font_thickness(3);
        text_set_font_type(FONT_ANTIALIASED);
    }

    struct Coverage {
        int lit;      // pixels with any colour
        int partial;  // lit pixels whose `channel` is neither 0 nor 255: antialiasing
        int outside;  // lit pixels outside the box
        int foreign;  // lit pixels with colour outside `channel`
    };
    // `channel` is a mask of the colour bits the text may light (one channel or white).
    static Coverage coverage(int x1, int y1, int x2, int y2, uint32_t channel) {
        std::vector<uint32_t> screen(640 * 480);
        platform_test_read_screen(screen.data());
        const int shift = __builtin_ctz(channel);
        Coverage result = {0, 0, 0, 0};
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const uint32_t rgb = screen[y * 640 + x] & 0xffffff;
                if (!rgb) continue;
                const uint32_t level = (rgb >> shift) & 0xff;
                ++result.lit;
                result.partial += level > 0 && level < 255;
                result.outside += !(x >= x1 && x < x2 && y >= y1 && y < y2);
                result.foreign += (rgb & ~channel) != 0;
            }
        }
        return result;
    }
};

TEST_F(PlatformText, AntialiasedKatakanaLightsPartialPixels) {
    ASSERT_EQ(text_draw_string(100, 100, FULLSCREEN_SJIS, 0xffffff), 0);
    const Coverage white = coverage(100, 100, 260, 126, 0x0000ff);
    EXPECT_GT(white.lit, 300);
    EXPECT_GT(white.partial, 100);
    EXPECT_EQ(white.outside, 0);

    gfx_clear_screen();
    text_set_font_type(FONT_NORMAL);
    ASSERT_EQ(text_draw_string(100, 100, FULLSCREEN_SJIS, 0xffffff), 0);
    const Coverage solid = coverage(100, 100, 260, 126, 0x0000ff);
    EXPECT_GT(solid.lit, 150);
    EXPECT_EQ(solid.partial, 0);
}

TEST_F(PlatformText, ColourBrightnessAndThickness) {
    // The cache keeps one rendering per string: each colour must still show.
    const uint32_t colours[] = {0xff0000, 0x00ff00, 0x0000ff};
    for (uint32_t colour : colours) {
        gfx_clear_screen();
        ASSERT_EQ(text_draw_string(50, 50, FULLSCREEN_SJIS, colour), 0);
        const Coverage drawn = coverage(50, 50, 210, 76, colour);
        EXPECT_GT(drawn.lit, 300) << std::hex << colour;
        EXPECT_EQ(drawn.foreign, 0) << std::hex << colour;
    }
    gfx_clear_screen();
    text_set_font_type(FONT_NORMAL);
    gfx_set_draw_brightness(128, 128, 128);
    text_draw_string(50, 50, "A", 0xffffff);
    std::vector<uint32_t> screen(640 * 480);
    platform_test_read_screen(screen.data());
    uint32_t brightest = 0;
    for (uint32_t pixel : screen) brightest = std::max(brightest, pixel & 0xff);
    EXPECT_EQ(brightest, 128u);

    gfx_set_draw_brightness(255, 255, 255);
    gfx_clear_screen();
    text_draw_string(50, 50, FULLSCREEN_SJIS, 0xffffff);
    const int thin = coverage(0, 0, 640, 480, 0xff).lit;
    gfx_clear_screen();
    text_set_font_thickness(7);
    text_draw_string(50, 50, FULLSCREEN_SJIS, 0xffffff);
    EXPECT_GT(coverage(0, 0, 640, 480, 0xff).lit, thin);
}

TEST_F(PlatformText, WidthFollowsTheText) {
    const int kana = text_get_width(FULLSCREEN_SJIS);
    const int latin = text_get_width("AB");
    EXPECT_GE(kana, 7 * 15);
    EXPECT_GT(latin, 0);
    EXPECT_LT(latin, kana);
    EXPECT_EQ(text_get_width(""), 0);
    text_set_font_size(40);
    EXPECT_GT(text_get_width(FULLSCREEN_SJIS), kana * 3 / 2);
}

TEST_F(PlatformText, EmptyAndMissingText) {
    EXPECT_EQ(text_draw_string(10, 10, "", 0xffffff), 0);
    EXPECT_EQ(text_draw_string(10, 10, nullptr, 0xffffff), -1);
    EXPECT_EQ(coverage(0, 0, 640, 480, 0xff).lit, 0);
    EXPECT_EQ(text_set_font_size(0), -1);
}

}  // namespace
