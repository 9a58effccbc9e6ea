// The FMF map reader: the header, the layers and every cell it will answer for.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "world/fmf_map.h"

namespace {
constexpr uint32_t SIDE_WALKED = 400;  // past the largest map the game takes
constexpr int LAYERS_ASKED = 8;        // beyond what a file may claim
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    if (!fuzz_support::write_file("map.fmf", data, size)) return 0;
    FmfReader reader;
    reader.fmf_init();
    if (reader.fmf_open("map.fmf")) {
        // One cell beyond each side too: the reader answers -1 there.
        const int w = static_cast<int>(std::min(reader.fmf_get_width(), SIDE_WALKED));
        const int h = static_cast<int>(std::min(reader.fmf_get_height(), SIDE_WALKED));
        volatile int sum = 0;
        for (int layer = -1; layer <= LAYERS_ASKED; ++layer) {
            reader.fmf_get_layer(layer);
            for (int y = -1; y <= h; ++y) {
                for (int x = -1; x <= w; ++x) sum = sum + reader.fmf_get_cell(layer, x, y);
            }
        }
    }
    reader.fmf_destroy();
    return 0;
}
