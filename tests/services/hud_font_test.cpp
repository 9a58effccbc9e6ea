// The bitmap font and the status board, read back from the back screen under
// the dummy drivers: every glyph is a solid square of its own colour, so the
// colour at a place tells which glyph was drawn there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/hud_font.h"
#include "services/settings_files.h"
#include "tests/support/test_support.h"
#include "world/effects.h"

namespace {

// Checks where draw_font_text, draw_font_number and draw_hud put their pixels. The fixture starts
// a headless game, writes one-colour BMP files to a temporary folder and loads them into
// font_glyphs and gauge_bar_images. A test then sets the global game state, draws, and samples
// single pixels, which glyph_at turns back into character codes. Drawing adds to what is already
// on the screen, so tests clear it between cases. The board's warning level lasts from one
// draw_hud to the next until something resets it.
constexpr int GLYPH = 20;

// A 24-bit BMP of one colour.
void write_solid_bmp(const std::string& path, int w, int h, int r, int g, int b) {
    // Each BMP row is padded to a multiple of four bytes: a row 21 pixels wide takes 63 bytes and
    // is stored as 64, while the widths 20 and 100 used here give 60 and 300 with no padding.
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    unsigned char header[54] = {'B', 'M'};
    // Stores v lowest byte first, as BMP headers need: 1254, the size of a 20 by 20 glyph file,
    // becomes e6 04 00 00.
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i) header[at + i] = (v >> (8 * i)) & 0xff;
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    header[26] = 1;
    header[28] = 24;
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion in a helper leaves only the helper: after a failed open, solid would still
    // go on to load the image.
    ASSERT_NE(file, nullptr);
    std::fwrite(header, 1, sizeof header, file);
    std::string pixels(row, '\0');
    for (int x = 0; x < w; ++x) {
        pixels[x * 3] = char(b);
        pixels[x * 3 + 1] = char(g);
        pixels[x * 3 + 2] = char(r);
    }
    for (int y = 0; y < h; ++y) std::fwrite(pixels.data(), 1, row, file);
    std::fclose(file);
}

uint32_t rgb(int r, int g, int b) { return 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
constexpr uint32_t BLACK = 0xff000000u;

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.make("hud_font_"));
        ASSERT_TRUE(test_support::start_headless_game(5));
        // Red carries the character code, while green 200 and blue 40 mark the pixel as part of a
        // glyph; glyph_at relies on these exact values. 'A' is (65, 200, 40).
        for (int code = 0; code < FONT_GLYPH_COUNT; ++code) font_glyphs[code] = solid(GLYPH, GLYPH, code, 200, 40);
        for (int& image : board_images) image = 0;
        // Green tells the bars apart: 10, 70, 130 and 190 for images 0 to 3. With blue at 250 no
        // bar can be taken for a glyph.
        for (int i = 0; i < GAUGE_BAR_IMAGE_COUNT; ++i) gauge_bar_images[i] = solid(100, 10, 250, 10 + 60 * i, 250);
        gauge_image = 0;
        test_support::reset_game_state();
        menu_state_reset();
        clear();
    }

    void TearDown() override { test_support::stop_headless_game(); }

    void menu_state_reset() {
        enemy_gauge_max[0] = enemy_gauge_max[1] = 0;
        enemy_gauge_value[0] = enemy_gauge_value[1] = 0;
        reset_board_warning();
        high_scores[DIFFICULTY_NORMAL] = 0;
    }

    int solid(int w, int h, int r, int g, int b) {
        const std::string path = folder_.path() + "/solid_" + std::to_string(count_++) + ".bmp";
        write_solid_bmp(path, w, h, r, g, b);
        return gfx_load_image(path.c_str());
    }

    void clear() { gfx_draw_box(0, 0, 640, 480, gfx_make_color(0, 0, 0), 1); }

    // The glyph code drawn at a cell's middle, -1 for none.
    int glyph_at(int x, int y) {
        const uint32_t p = platform_test_read_pixel(x, y);
        // 0xc828 is green 200 with blue 40, the mark set in SetUp; the top byte is ignored and red
        // is returned as the code.
        if ((p & 0xffff) != 0xc828) return -1;
        return int((p >> 16) & 0xff);
    }

    test_support::TempFolder folder_;
    int count_ = 0;
};

// ---- the font -------------------------------------------------------------------

TEST_F(HudTest, FontGlyphCodes) {
    struct Case {
        char c;
        int glyph;
    };
    const Case cases[] = {
        {'A', 65}, {'a', 65}, {'z', 90},      {'Z', 90},      {'0', 48}, {'+', 43},        {'$', 36},
        {'#', 35}, {'[', 91}, {'\\', 91},     {']', 91},      {'^', 91}, {'_', 91},        {'`', 91},
        {'{', -1}, {'~', -1}, {char(17), 17}, {char(16), -1}, {' ', 32}, {char(0x82), -1}, {char(0xff), -1},
    };
    for (const Case& k : cases) EXPECT_EQ(font_glyph_code(k.c), k.glyph) << int(k.c);
}

TEST_F(HudTest, FontTextDrawsEachGlyphAtItsPenAndSkipsBlanks) {
    // With an advance of 20 the pens stand at 100, 120, 140 and 160, so adding 10 gives the middle
    // of each 20-pixel cell.
    draw_font_text(100, 50, "aB{[", 20);
    EXPECT_EQ(glyph_at(110, 60), 65);
    EXPECT_EQ(glyph_at(130, 60), 66);
    EXPECT_EQ(glyph_at(150, 60), -1);  // '{' draws nothing but the pen moved on
    EXPECT_EQ(glyph_at(170, 60), 91);
    EXPECT_EQ(glyph_at(99, 49), -1);  // full size from the pen's top left
    EXPECT_EQ(glyph_at(119, 69), 65);
}

// Below an advance of 14 the glyphs are drawn at 80 %, centred on the pen.
TEST_F(HudTest, SmallAdvanceDrawsSmallCentredGlyphs) {
    draw_font_text(200, 100, "AB", 12);
    EXPECT_EQ(glyph_at(200, 100), 65);
    EXPECT_EQ(glyph_at(193, 93), 65);
    EXPECT_EQ(glyph_at(191, 91), -1);  // 16 pixels wide: 192..207
    EXPECT_EQ(glyph_at(212, 100), 66);
    // Row 110 lies below the small glyph's rows 92 to 107, but inside a full-size one drawn from
    // the pen.
    EXPECT_EQ(glyph_at(200, 110), -1);
}

struct NumberCase {
    int value, places, advance;
    const char* cells;  // what each place shows, '.' for nothing
};

TEST_F(HudTest, NumbersAreRightAlignedWithoutLeadingZerosAndCut) {
    const NumberCase cases[] = {
        {7, 3, 14, "..7"},       {12345, 3, 14, "345"}, {0, 4, 14, "...0"},
        {1000, 6, 20, "..1000"}, {42, 2, 12, "42"},  // a small advance never shrinks the digits
    };
    for (const NumberCase& c : cases) {
        clear();
        draw_font_number(20, 200, c.value, c.places, c.advance);
        for (int j = 0; j < c.places; ++j) {
            // A digit's glyph code is its own character, so the cell text serves as the expected
            // code. Row 219 is the last row of a full-size digit drawn from y 200, so a digit
            // shrunk to 16 pixels would miss it, even at the advance of 12.
            const int expected = c.cells[j] == '.' ? -1 : c.cells[j];
            // Glyphs are wider than the advance: a place's own pixels lie right of its left neighbour's.
            EXPECT_EQ(glyph_at(20 + j * c.advance + 10, 219), expected) << c.value << " place " << j;
        }
    }
}

// ---- the status board ------------------------------------------------------------

TEST_F(HudTest, TopLinesShowScoresAndFramesPerSecond) {
    player.score = 1234;
    high_scores[DIFFICULTY_NORMAL] = 99;
    fps = 59;
    draw_hud();
    EXPECT_EQ(glyph_at(5 + 13 * 14 + 10, 10), '4');  // score, last of 14 places
    EXPECT_EQ(glyph_at(5 + 10 * 14 + 10, 10), '1');
    EXPECT_EQ(glyph_at(240 + 16 * 14 + 10, 10), '4');  // the larger of the two
    EXPECT_EQ(glyph_at(540 + 5 * 14 + 10, 10), '0');   // fps + 1 = 60
    EXPECT_EQ(glyph_at(540 + 2, 10), 'F');
    // The death slow motion hides the frames per second.
    clear();
    frame_wait_ms = 18;
    draw_hud();
    EXPECT_EQ(glyph_at(540 + 5 * 14 + 10, 10), -1);
    EXPECT_EQ(glyph_at(540 + 2, 10), -1);
}

// Widths are in pixels, and full bars are 170, 120 and 99 wide. Armour 50 of 100 gives 85, shield
// 150 of 300 gives 60. One shield point would be 0.4 of a pixel at that scale, yet one pixel is
// expected. The booster bar shrinks as the heat rises and is gone at 119.
struct BarCase {
    const char* name;
    int16_t armour, shield, heat;
    int armour_width, shield_width, booster_width;  // 0: not drawn
};

TEST_F(HudTest, GaugeBarsMeasureArmourShieldAndBooster) {
    const BarCase cases[] = {
        {"full", 100, 300, 0, 170, 120, 99},
        {"half", 50, 150, 60, 85, 60, 49},
        {"barely", 1, 1, 118, 1, 1, 1},
        {"empty", 0, 0, 119, 0, 0, 0},
    };
    for (const BarCase& c : cases) {
        clear();
        player.hit_points = c.armour;
        player.shield_hit_points = c.shield;
        player.boost_heat = c.heat;
        draw_hud();
        const int widths[3] = {c.armour_width, c.shield_width, c.booster_width};
        const int xs[3] = {79, 129, 149};
        const int ys[3] = {435, 450, 465};
        for (int bar = 0; bar < 3; ++bar) {
            const uint32_t colour = rgb(250, 10 + 60 * bar, 250);
            if (widths[bar] > 0) {
                EXPECT_EQ(platform_test_read_pixel(xs[bar], ys[bar]), colour) << c.name << " bar " << bar;
                EXPECT_EQ(platform_test_read_pixel(xs[bar] + widths[bar] - 1, ys[bar]), colour)
                    << c.name << " bar " << bar;
            }
            // The second pixel past the bar's end is sampled, which leaves one pixel of tolerance;
            // with a width of 0 this checks that no bar is there.
            EXPECT_NE(platform_test_read_pixel(xs[bar] + widths[bar] + 1, ys[bar]), colour) << c.name << " bar " << bar;
        }
    }
}

TEST_F(HudTest, StageSevenShowsNoTimerWeaponOrBarsButTheWarning) {
    player.hit_points = 100;
    player.special_left = 9;
    stage_timer = 6000;
    draw_hud();
    EXPECT_EQ(glyph_at(297 + 2 * 14 + 2, 445), '0');  // 100 seconds
    EXPECT_EQ(glyph_at(596 + 14 + 2, 445), '9');
    EXPECT_EQ(platform_test_read_pixel(80, 435), rgb(250, 10, 250));
    EXPECT_EQ(board_warning_alpha(), 0);
    clear();
    // stage_timer still holds 6000, so the warning that starts here comes from the stage number
    // and not from a timer that ran out.
    stage_number = 7;
    draw_hud();
    EXPECT_EQ(glyph_at(297 + 2 * 14 + 2, 445), -1);
    EXPECT_EQ(glyph_at(596 + 14 + 2, 445), -1);
    EXPECT_NE(platform_test_read_pixel(80, 435), rgb(250, 10, 250));
    EXPECT_EQ(board_warning_alpha(), 4);
}

// The red pulse climbs to 128 and back in steps of 4 while the armour drains.
TEST_F(HudTest, WarningPulsesOnceTheTimerRunsOut) {
    stage_timer = 0;
    int16_t peak = 0;
    for (int frame = 0; frame < 40; ++frame) draw_hud();
    EXPECT_EQ(board_warning_alpha(), 128 - 4 * 8);  // up in 32 frames, down for 8
    // A full pulse takes 64 frames. From 96 the level needs 24 to reach 0 and 32 more to reach
    // 128, so 100 frames pass both turning points.
    for (int frame = 0; frame < 100; ++frame) {
        draw_hud();
        peak = std::max(peak, board_warning_alpha());
        EXPECT_GE(board_warning_alpha(), 0);
        EXPECT_EQ(board_warning_alpha() % 4, 0);
    }
    EXPECT_EQ(peak, 128);
    boss_state = BOSS_STATE_WON;
    draw_hud();
    EXPECT_EQ(board_warning_alpha(), 0);
    boss_state = BOSS_STATE_NONE;
    draw_hud();
    EXPECT_EQ(board_warning_alpha(), 4) << "it climbs again from 0";
    // A stage's start sets it back to 0, and it climbs from there.
    for (int frame = 0; frame < 10; ++frame) draw_hud();
    reset_board_warning();
    EXPECT_EQ(board_warning_alpha(), 0);
    draw_hud();
    EXPECT_EQ(board_warning_alpha(), 4);
}

TEST_F(HudTest, EnemyGaugeShowsOnlyWhileValuesFitTheMaximum) {
    struct Case {
        int32_t value0, value1, max0, max1;
        int width;  // 0: hidden
    };
    // The width is 170 pixels times the sum of the values over the sum of the maxima: (30 + 20) /
    // (50 + 50) gives 85. A negative value counts as 0, so -5 and 10 out of 20 also give 85. A
    // tiny share still shows one pixel, while 101 of 100, or zero for everything, hides both gauge
    // and label.
    const Case cases[] = {
        {50, 0, 100, 0, 85},  {30, 20, 50, 50, 85}, {1, 0, 1000, 0, 1},
        {-5, 10, 10, 10, 85}, {0, 0, 0, 0, 0},      {101, 0, 100, 0, 0},
    };
    const uint32_t colour = rgb(250, 190, 250);
    for (const Case& c : cases) {
        clear();
        enemy_gauge_value[0] = c.value0;
        enemy_gauge_value[1] = c.value1;
        enemy_gauge_max[0] = c.max0;
        enemy_gauge_max[1] = c.max1;
        draw_hud();
        const bool shown = c.width > 0;
        EXPECT_EQ(glyph_at(388 + 2, 405), shown ? 'E' : -1) << c.value0;
        if (shown) {
            EXPECT_EQ(platform_test_read_pixel(465 + c.width - 1, 411), colour) << c.value0;
        }
        EXPECT_NE(platform_test_read_pixel(465 + c.width + 1, 411), colour) << c.value0;
    }
}

}  // namespace
