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

}  // namespace
