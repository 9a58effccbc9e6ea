// The text libraries loaded late: the load begins with the first present of
// a frame that drew something (or the first text call), a text call racing it waits and draws what it would
// have drawn anyway, a library or function that is missing leaves text empty
// with one message, and the end of the library waits for a running load.
// The races are made sure of with the load held between starting SDL2_ttf
// and the font search, and let go only once the caller is waiting for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

const char* const KANA_SJIS = "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93";
constexpr int TEXT_X = 100;
constexpr int TEXT_Y = 100;
constexpr int LIT_AT_LEAST = 300;  // the kana string at size 20 lights more than this

void start_session() {
    platform_test_use_headless_drivers();
    sys_set_caption("PlatformTextLibraries");
    sys_set_window_mode(1);
    ASSERT_EQ(sys_init(), 0);
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_set_draw_brightness(255, 255, 255);
    gfx_set_clip_rect(0, 0, 640, 480);
    text_set_font_size(20);
    text_set_font_thickness(3);
    text_set_font_type(FONT_ANTIALIASED);
}

std::vector<uint32_t> read_screen() {
    std::vector<uint32_t> screen(640 * 480);
    EXPECT_EQ(platform_test_read_screen(screen.data()), 0);
    return screen;
}

int lit_pixels(const std::vector<uint32_t>& screen) {
    int lit = 0;
    for (uint32_t pixel : screen) lit += (pixel & 0xffffff) != 0;
    return lit;
}

// A frame that shows something, and the next frame's message pump, which
// begins the load. The next frame starts clear.
int present_a_picture() {
    gfx_draw_box(0, 0, 8, 8, 0x404040, 1);
    const int flipped = sys_flip();
    gfx_clear_screen();
    return flipped == 0 && sys_process_messages() == 0 ? 0 : -1;
}

// Holds the load, presents a picture (which begins it), and once it holds lets a
// helper release it as soon as `call` waits for the load. A call that
// returns without waiting fails the test, and the hold is let go after it.
template <typename Call>
void race_the_held_load(Call call) {
    platform_test_hold_text_load(true);
    ASSERT_EQ(present_a_picture(), 0);
    ASSERT_TRUE(platform_test_text_load_begun());
    platform_test_wait_until_text_load_holds();
    bool waited = false;
    std::thread releaser([&waited] {
        waited = platform_test_wait_for_text_load_waiter();
        platform_test_hold_text_load(false);
    });
    call();
    platform_test_hold_text_load(false);
    releaser.join();
    EXPECT_TRUE(waited) << "the call did not wait for the running load";
}

// A blank frame begins nothing (the start-up's first pictures are still
// loading then), nor does the present of the first that shows something: the
// next frame's message pump does.
TEST(PlatformTextLibraries, TheFirstPictureShownBeginsTheLoadAndTheEndQuitsIt) {
    start_session();
    EXPECT_FALSE(platform_test_text_load_begun());
    EXPECT_LE(platform_test_ttf_init_count(), 0);  // not started with the library
    gfx_clear_screen();
    ASSERT_EQ(sys_flip(), 0);
    ASSERT_EQ(sys_process_messages(), 0);
    EXPECT_FALSE(platform_test_text_load_begun()) << "a blank frame";
    gfx_draw_box(0, 0, 8, 8, 0x404040, 1);
    ASSERT_EQ(sys_flip(), 0);
    EXPECT_FALSE(platform_test_text_load_begun()) << "the first picture's present";
    ASSERT_EQ(sys_process_messages(), 0);
    EXPECT_TRUE(platform_test_text_load_begun()) << "the next frame's message pump";
    gfx_clear_screen();
    platform_test_finish_text_libraries();
    EXPECT_EQ(platform_test_ttf_init_count(), 1);
    ASSERT_EQ(present_a_picture(), 0);  // a later present begins nothing new
    EXPECT_EQ(platform_test_ttf_init_count(), 1);
    sys_end();
    EXPECT_FALSE(platform_test_text_load_begun());
    EXPECT_EQ(platform_test_ttf_init_count(), 0);
}

// The same string drawn after a load that raced the draw, one that finished
// before it, and one the first text call did itself: the same pixels.
TEST(PlatformTextLibraries, EveryWayTheLoadRunsDrawsTheSamePixels) {
    enum Way { RACED_BY_THE_DRAW, FINISHED_BEFORE_THE_DRAW, DONE_BY_A_TEXT_CALL };
    const struct {
        Way way;
        const char* name;
    } ways[] = {
        {RACED_BY_THE_DRAW, "raced by the draw"},
        {FINISHED_BEFORE_THE_DRAW, "finished before the draw"},
        {DONE_BY_A_TEXT_CALL, "done by a text call before any present"},
    };
    std::vector<uint32_t> first;
    for (const auto& c : ways) {
        SCOPED_TRACE(c.name);
        start_session();
        int drawn = -2;
        if (c.way == DONE_BY_A_TEXT_CALL) {
            EXPECT_GT(text_get_width("A"), 0);
            EXPECT_TRUE(platform_test_text_load_begun());
            ASSERT_EQ(present_a_picture(), 0);
        }
        if (c.way == FINISHED_BEFORE_THE_DRAW) {
            ASSERT_EQ(present_a_picture(), 0);
            platform_test_finish_text_libraries();
        }
        gfx_clear_screen();
        if (c.way == RACED_BY_THE_DRAW) {
            race_the_held_load([&] { drawn = text_draw_string(TEXT_X, TEXT_Y, KANA_SJIS, 0xffffff); });
        } else {
            drawn = text_draw_string(TEXT_X, TEXT_Y, KANA_SJIS, 0xffffff);
        }
        EXPECT_EQ(drawn, 0);
        const std::vector<uint32_t> screen = read_screen();
        EXPECT_GT(lit_pixels(screen), LIT_AT_LEAST);
        if (first.empty()) first = screen;
        EXPECT_TRUE(screen == first);
        sys_end();
    }
}

TEST(PlatformTextLibraries, TheEndWaitsForARunningLoadAndQuitsWhatItStarted) {
    start_session();
    race_the_held_load([] { sys_end(); });
    EXPECT_FALSE(platform_test_text_load_begun());
    EXPECT_EQ(platform_test_ttf_init_count(), 0);
    // The next session loads and draws as if nothing had happened.
    start_session();
    gfx_clear_screen();
    EXPECT_EQ(text_draw_string(TEXT_X, TEXT_Y, KANA_SJIS, 0xffffff), 0);
    EXPECT_GT(lit_pixels(read_screen()), LIT_AT_LEAST);
    sys_end();
    EXPECT_EQ(platform_test_ttf_init_count(), 0);
}

// A library that cannot be loaded, or one without the functions, turns text
// off: nothing is drawn, no width is measured, the cause is said once, and
// the game goes on to its end. The build's names bring text back.
TEST(PlatformTextLibraries, AMissingLibraryOrFunctionLeavesTextEmptyAndSaysWhyOnce) {
    const struct {
        const char* name;
        const char* ttf;
        const char* fontconfig;
        std::string said;
    } cases[] = {
        {"SDL2_ttf missing", "libzorvath-no-such-ttf.so.0", ZORVATH_FONTCONFIG_SONAME,
         "Text is not drawn: cannot load libzorvath-no-such-ttf.so.0"},
        {"fontconfig missing", ZORVATH_TTF_SONAME, "libzorvath-no-such-fontconfig.so.1",
         "Text is not drawn: cannot load libzorvath-no-such-fontconfig.so.1"},
        // Each library named in the other's place: both load, neither has the functions.
        {"functions missing", ZORVATH_FONTCONFIG_SONAME, ZORVATH_TTF_SONAME,
         std::string("Text is not drawn: cannot find TTF_Init (") + ZORVATH_FONTCONFIG_SONAME + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform_test_name_text_libraries(c.ttf, c.fontconfig);
        start_session();
        ASSERT_EQ(present_a_picture(), 0);
        gfx_clear_screen();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(text_draw_string(TEXT_X, TEXT_Y, KANA_SJIS, 0xffffff), -1);
        EXPECT_EQ(text_get_width(KANA_SJIS), -1);
        EXPECT_EQ(text_draw_string(TEXT_X, TEXT_Y, "AB", 0xffffff), -1);
        EXPECT_EQ(lit_pixels(read_screen()), 0);
        EXPECT_EQ(sys_end(), 0);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;  // one line, once
    }
    platform_test_name_text_libraries(nullptr, nullptr);
    start_session();
    gfx_clear_screen();
    EXPECT_EQ(text_draw_string(TEXT_X, TEXT_Y, KANA_SJIS, 0xffffff), 0);
    EXPECT_GT(lit_pixels(read_screen()), LIT_AT_LEAST);
    sys_end();
}

}  // namespace
