// Every blit path of the software renderer against SDL's own, over the table
// of cases drawn once from a fixed seed (tests/support/blit_cases.h): each
// case is drawn through the platform's own blits and through SDL's, and the
// two screens are compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx_blend.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/blit_cases.h"

namespace {

using namespace blit_cases;

class GfxBlitCasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test_use_headless_drivers();
        sys_set_window_mode(1);
        ASSERT_NE(sys_init(), -1);
        ASSERT_TRUE(load_blit_sprites(&sprites));
    }
    void TearDown() override {
        platform_test_use_own_rotate(true);
        gfx_blend_use_path(gfx_blend_widest_path());
        sys_end();
    }

    void check_every_case(const std::vector<BlitCase>& cases) {
        std::vector<uint32_t> own, sdl;
        int failed = 0, drawn = 0;
        for (size_t i = 0; i < cases.size(); ++i) {
            CaseResult r{};
            ASSERT_TRUE(compare_blit_case(sprites, cases[i], own, sdl, &r)) << "case " << i;
            drawn += r.lit > 0;
            if (r.differing == 0) continue;
            ++failed;
            ADD_FAILURE() << describe_blit_case(static_cast<int>(i), cases[i]) << ": " << r.differing
                          << " pixels differ, first at (" << r.first % BLIT_WIDTH << ", " << r.first / BLIT_WIDTH
                          << ") own " << std::hex << own[r.first] << " SDL " << sdl[r.first];
        }
        EXPECT_EQ(failed, 0) << "of " << cases.size() << " cases";
        // Most cases put something on the screen: the table reaches the blits at all.
        EXPECT_GT(drawn, BLIT_CASE_COUNT * 2 / 3);
    }

    BlitSprites sprites{};
};

// The whole table on each path of the blender the machine runs (the
// sprites' texels are gathered on the AVX2 one), a test a path.
class GfxBlitCasesOnPathTest : public GfxBlitCasesTest, public ::testing::WithParamInterface<BlendPath> {};

TEST_P(GfxBlitCasesOnPathTest, EveryCaseMatchesSdlPixelForPixel) {
    if (GetParam() > gfx_blend_widest_path()) GTEST_SKIP() << "this machine does not run the path";
    ASSERT_TRUE(gfx_blend_use_path(GetParam()));
    check_every_case(make_blit_cases());
}

std::string path_name(const ::testing::TestParamInfo<BlendPath>& path) {
    static const char* const NAMES[BLEND_PATH_COUNT] = {"Scalar", "Sse2", "Avx2"};
    return NAMES[path.param];
}

INSTANTIATE_TEST_SUITE_P(BlendPaths, GfxBlitCasesOnPathTest,
                         ::testing::Values(BLEND_PATH_SCALAR, BLEND_PATH_SSE2, BLEND_PATH_AVX2), path_name);

// The table holds what it is for: mirrored unturned sprites, quarter turns,
// quads, copies, clips, both filters and every blend, in many cases each.
TEST_F(GfxBlitCasesTest, TheTableCoversEveryPath) {
    const std::vector<BlitCase> cases = make_blit_cases();
    int mirrored_unturned = 0, quarter = 0, quads = 0, copies = 0, clipped = 0, smooth = 0, blends[3] = {};
    constexpr double QUARTER = 3.14159265358979323846 / 2;
    for (const BlitCase& c : cases) {
        mirrored_unturned += has_mirrored_unturned_sprite(c);
        clipped += c.clipped;
        smooth += c.filter == FILTER_BILINEAR;
        blends[c.blend == BLEND_NONE ? 0 : c.blend == BLEND_ALPHA ? 1 : 2] += 1;
        for (const BlitDraw& d : c.draws) {
            quads += d.kind == DRAW_QUAD;
            copies += d.kind == DRAW_COPY;
            const double turns = d.radians / QUARTER;
            quarter += d.kind == DRAW_SPRITE && d.radians != 0.0 && turns == static_cast<int>(turns);
        }
    }
    for (const int count :
         {mirrored_unturned, quarter, quads, copies, clipped, smooth, blends[0], blends[1], blends[2]}) {
        EXPECT_GE(count, 150);
    }
}

}  // namespace
