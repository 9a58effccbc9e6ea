// The picture loader (BMP and PNG) on the headless library: a whole picture,
// then the same file cut into cells.
#include "fuzz/fuzz_support.h"
#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {
constexpr int CELLS = 4;
// A picture within the game's limits may still take 64 MB and a second to
// decode under the sanitizers; the big ones are only checked from their
// header, so that the run tries many inputs rather than a few huge ones.
constexpr int64_t DECODED_PIXELS_LIMIT = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::work_folder();
    platform_test_use_headless_drivers();
    if (sys_init() == -1) return 1;
    gfx_set_transparent_color(255, 0, 255);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool fits = gfx_picture_file_fits(data, size);
    const PictureHeader header = gfx_read_picture_header(data, size);
    if (fits && header.w * header.h > DECODED_PIXELS_LIMIT) return 0;
    if (!fuzz_support::write_file("picture.img", data, size)) return 0;
    const int picture = gfx_load_image("picture.img");
    int w = 0, h = 0;
    gfx_get_image_size(picture, &w, &h);
    gfx_draw_image(0, 0, picture, 1);
    gfx_delete_image(picture);
    int cells[CELLS] = {0, 0, 0, 0};
    if (gfx_load_image_cells("picture.img", CELLS, 2, 2, 16, 16, cells) == 0) {
        for (int cell : cells) gfx_delete_image(cell);
    }
    return 0;
}
