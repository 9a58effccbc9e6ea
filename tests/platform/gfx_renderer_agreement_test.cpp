// The OpenGL path (premultiplied images under one blend function) draws what
// the software renderer draws: the same scene on both, read back and compared.
// Skipped where the offscreen OpenGL driver cannot start.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/test_support.h"

namespace {

constexpr int SAMPLE_STEP = 3;
constexpr int CHANNEL_TOLERANCE = 2;

// A 16x16 RGBA picture: the left half opaque orange, the right half red at
// alpha 128, a magenta (keyed) column in the middle.
std::string write_picture(const std::string& folder) {
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &rgba[(y * 16 + x) * 4];
            if (x == 7) {
                p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
            } else if (x < 8) {
                p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
            } else {
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 128;
            }
        }
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16;
    image.height = 16;
    image.format = PNG_FORMAT_RGBA;
    const std::string path = folder + "/sprite.png";
    png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
    return path;
}

// Every way an image is drawn, over a grey field: plain, alpha, additive,
// dimmed, rotated and scaled, stretched over four corners, filtered.
void draw_scene(int sprite) {
    gfx_set_blend_mode(BLEND_NONE, 0);
    gfx_draw_box(0, 0, 640, 480, gfx_make_color(90, 120, 150), 1);
    const int blends[3] = {BLEND_NONE, BLEND_ALPHA, BLEND_ADD};
    for (int i = 0; i < 36; ++i) {
        gfx_set_blend_mode(blends[i % 3], 60 + i * 5);
        gfx_set_draw_brightness(255 - (i % 4) * 50, 255 - (i % 5) * 40, 255);
        gfx_set_filter_mode(i % 6 < 3 ? FILTER_NEAREST : FILTER_BILINEAR);
        const int x = 20 + (i % 9) * 60, y = 20 + (i / 9) * 100;
        gfx_draw_image(x, y, sprite, 1);
        gfx_draw_rotated(x + 20.0, y + 40.0, 2.0, 0.0, sprite, 1);
        gfx_draw_quad(x, y + 60, x + 32, y + 60, x + 32, y + 92, x, y + 92, sprite, 1);
    }
    gfx_set_blend_mode(BLEND_NONE, 0);
    gfx_set_draw_brightness(255, 255, 255);
    gfx_set_filter_mode(FILTER_NEAREST);
}

bool render_scene(bool opengl, const std::string& picture, std::vector<uint32_t>* pixels, bool* premultiplied) {
    platform_test_use_headless_drivers(opengl);
    if (sys_init() == -1) return false;
    sys_set_screen_mode(640, 480, 32, 60);
    gfx_set_transparent_color(255, 0, 255);
    const int sprite = gfx_load_image(picture.c_str());
    bool drawn = sprite > 0;
    if (drawn) {
        draw_scene(sprite);
        pixels->assign(640 * 480, 0);
        drawn = platform_test_read_screen(pixels->data()) == 0;
        // After a present at 1:1 the next frame is drawn straight into the window:
        // the same picture again.
        std::vector<uint32_t> again(640 * 480, 0);
        sys_flip();
        gfx_clear_screen();
        draw_scene(sprite);
        drawn = drawn && platform_test_read_screen(again.data()) == 0;
        if (drawn) {
            int differing = 0;
            for (int i = 0; i < 640 * 480; ++i) differing += again[i] != (*pixels)[i];
            EXPECT_EQ(differing, 0) << (opengl ? "OpenGL" : "software") << ": the frame after a present";
        }
    }
    *premultiplied = platform_test_images_premultiplied();
    sys_end();
    platform_test_use_headless_drivers(false);
    return drawn;
}

// The test runner names the dummy drivers in the environment, which would
// win over the library's own choice: they are set aside for the OpenGL run.
class DriverEnvironmentSetAside {
public:
    DriverEnvironmentSetAside() {
        for (int i = 0; i < 2; ++i) {
            const char* value = std::getenv(NAMES[i]);
            had_[i] = value != nullptr;
            if (value) saved_[i] = value;
            unsetenv(NAMES[i]);
        }
    }
    ~DriverEnvironmentSetAside() {
        for (int i = 0; i < 2; ++i) {
            if (had_[i]) setenv(NAMES[i], saved_[i].c_str(), 1);
        }
    }

private:
    static constexpr const char* NAMES[2] = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"};
    bool had_[2] = {false, false};
    std::string saved_[2];
};

int channel_difference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        if (d > worst) worst = d;
    }
    return worst;
}

TEST(GfxRendererAgreement, OpenGlDrawsWhatTheSoftwareRendererDraws) {
    test_support::TempFolder folder;
    ASSERT_TRUE(folder.make("renderer_agreement_"));
    const std::string picture = write_picture(folder.path());
    std::vector<uint32_t> software, opengl;
    bool software_premultiplied = true, opengl_premultiplied = false;
    ASSERT_TRUE(render_scene(false, picture, &software, &software_premultiplied));
    EXPECT_FALSE(software_premultiplied);
    bool opengl_drawn = false;
    {
        DriverEnvironmentSetAside set_aside;
        opengl_drawn = render_scene(true, picture, &opengl, &opengl_premultiplied);
    }
    // Without an OpenGL renderer the library falls back to software.
    if (!opengl_drawn || !opengl_premultiplied) GTEST_SKIP() << "no offscreen OpenGL renderer here";
    // Filtered sprites blend their edges with the transparent texels; only
    // the nearest-sampled ones are compared edge and all.
    int compared = 0, differing = 0, worst = 0;
    for (int y = 0; y < 480; y += SAMPLE_STEP) {
        for (int x = 0; x < 640; x += SAMPLE_STEP) {
            const int row = (y - 20) / 100, column = (x - 20) / 60;
            const int i = row * 9 + column;
            if (x >= 20 && y >= 20 && row < 4 && column < 9 && i % 6 >= 3) continue;
            const int d = channel_difference(software[y * 640 + x], opengl[y * 640 + x]);
            ++compared;
            if (d > CHANNEL_TOLERANCE) ++differing;
            if (d > worst) worst = d;
        }
    }
    EXPECT_GT(compared, 20000);
    // Pixel centres on a triangle's edge may fall either way on the two
    // rasterisers: a few samples, never a colour shift over the sprites.
    EXPECT_LT(differing, compared / 200) << "worst channel difference " << worst;
    // Inside one sprite of each kind: plain, alpha and additive agree closely.
    for (int i : {0, 1, 2, 9, 10, 11}) {
        const int x = 20 + (i % 9) * 60 + 3, y = 20 + (i / 9) * 100 + 3;
        EXPECT_LE(channel_difference(software[y * 640 + x], opengl[y * 640 + x]), CHANNEL_TOLERANCE) << "sprite " << i;
        EXPECT_LE(channel_difference(software[y * 640 + x + 10], opengl[y * 640 + x + 10]), CHANNEL_TOLERANCE)
            << "sprite " << i << ", half-transparent side";
    }
}

// Filled boxes on the other renderers are copies of one white texel under the
// box's colour and blend: pixel for pixel what SDL's own fill draws, for every
// blend, strength and brightness, under a clip and across the screen's edges.
struct BoxCase {
    int blend, value, r, g, b, bright;
    int x1, y1, x2, y2;
    bool clipped;
};
const BoxCase BOX_CASES[] = {
    {BLEND_NONE, 0, 90, 120, 150, 255, 0, 0, 640, 480, false},     // the field everything is drawn over
    {BLEND_ALPHA, 0, 255, 255, 255, 255, 10, 10, 60, 60, false},   // alpha 0 draws nothing
    {BLEND_ALPHA, 1, 255, 0, 0, 255, 20, 20, 80, 80, false},       // the weakest alpha
    {BLEND_ALPHA, 128, 0, 255, 0, 255, 40, 40, 120, 100, false},   // half
    {BLEND_ALPHA, 254, 0, 0, 255, 255, 100, 30, 200, 90, false},   // the strongest below opaque
    {BLEND_ALPHA, 255, 200, 100, 50, 255, 130, 60, 220, 140, false},
    {BLEND_ADD, 60, 200, 10, 10, 255, 150, 150, 300, 250, false},  // additive, weak
    {BLEND_ADD, 255, 90, 90, 90, 255, 200, 200, 330, 300, false},  // additive, full
    {BLEND_ALPHA, 200, 255, 255, 0, 128, 300, 10, 400, 100, false},  // dimmed
    {BLEND_NONE, 0, 10, 20, 30, 77, 320, 120, 420, 200, false},      // dimmed, unblended
    {BLEND_ALPHA, 100, 0, 0, 0, 255, -40, -40, 50, 50, false},       // over the top-left corner
    {BLEND_ADD, 120, 0, 80, 255, 255, 600, 440, 700, 520, false},    // over the bottom-right corner
    {BLEND_ALPHA, 180, 255, 0, 255, 255, 420, 200, 620, 400, true},  // cut by the clip
    {BLEND_NONE, 0, 1, 2, 3, 255, 500, 20, 500, 90, false},          // no width: nothing
};
constexpr int BOX_CLIP[4] = {450, 250, 560, 330};
constexpr int CLEARED_RECT[4] = {40, 300, 140, 380};

void draw_boxes() {
    for (const BoxCase& box : BOX_CASES) {
        gfx_set_blend_mode(box.blend, box.value);
        gfx_set_draw_brightness(box.bright, box.bright, box.bright);
        if (box.clipped) gfx_set_clip_rect(BOX_CLIP[0], BOX_CLIP[1], BOX_CLIP[2], BOX_CLIP[3]);
        gfx_draw_box(box.x1, box.y1, box.x2, box.y2, gfx_make_color(box.r, box.g, box.b), 1);
        if (box.clipped) gfx_set_clip_rect(0, 0, 640, 480);
    }
    gfx_set_blend_mode(BLEND_NONE, 0);
    gfx_set_draw_brightness(255, 255, 255);
    gfx_clear_screen_rect(CLEARED_RECT);
}

bool render_boxes(bool by_texel, std::vector<uint32_t>* pixels, bool* texel_used, bool* opengl) {
    platform_test_use_headless_drivers(true);
    platform_test_use_own_rotate(by_texel);
    bool drawn = false;
    if (sys_init() != -1) {
        sys_set_screen_mode(640, 480, 32, 60);
        *texel_used = platform_test_boxes_filled_by_texel();
        *opengl = platform_test_images_premultiplied();  // the software renderer has no premultiplied blend
        // The frame after a present is drawn straight into the window: both ways are read.
        drawn = true;
        for (int frame = 0; frame < 2 && drawn; ++frame) {
            if (frame == 1) sys_flip();
            gfx_clear_screen();
            draw_boxes();
            pixels[frame].assign(640 * 480, 0);
            drawn = platform_test_read_screen(pixels[frame].data()) == 0;
        }
        sys_end();
    }
    platform_test_use_own_rotate(true);
    platform_test_use_headless_drivers(false);
    return drawn;
}

TEST(GfxRendererAgreement, OpenGlBoxesByTheWhiteTexelAreSdlFills) {
    std::vector<uint32_t> texel[2], sdl[2];
    bool texel_used = false, sdl_texel_used = true, opengl = false, sdl_opengl = false;
    bool drawn = false;
    {
        DriverEnvironmentSetAside set_aside;
        drawn = render_boxes(true, texel, &texel_used, &opengl) &&
                render_boxes(false, sdl, &sdl_texel_used, &sdl_opengl);
    }
    // Without an OpenGL renderer the library falls back to software.
    if (!drawn || !opengl || !sdl_opengl) GTEST_SKIP() << "no offscreen OpenGL renderer here";
    EXPECT_TRUE(texel_used);
    EXPECT_FALSE(sdl_texel_used);
    for (int frame = 0; frame < 2; ++frame) {
        int differing = 0, first = -1;
        for (int i = 0; i < 640 * 480; ++i) {
            if (texel[frame][i] == sdl[frame][i]) continue;
            if (first < 0) first = i;
            ++differing;
        }
        EXPECT_EQ(differing, 0) << "frame " << frame << ", first at x " << first % 640 << " y " << first / 640;
    }
    // The table's boxes reach the picture: the half-alpha green over the
    // field (45, 188, 75 within a step of rounding), and the cleared rectangle.
    EXPECT_LE(channel_difference(texel[0][95 * 640 + 90], 0x2dbc4bu), 1);
    EXPECT_EQ(texel[0][340 * 640 + 90] & 0xffffffu, 0u);
}

}  // namespace
