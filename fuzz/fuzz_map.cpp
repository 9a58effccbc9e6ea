// The FMF map reader: the header, the layers and every cell it will answer for.
#include <algorithm>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "world/fmf_map.h"

namespace {

constexpr int EDGE_WALKED = 24;  // cells walked at each end of a side
constexpr int LAYERS_ASKED = 8;  // beyond what a file may claim

// The coordinates of a side worth asking for: its first and last cells and
// one beyond each end (where the reader answers -1).
int coordinates(uint32_t side, int* out) {
    const int64_t last = side;  // one past the end
    int count = 0;
    for (int64_t c = -1; c <= last && c < EDGE_WALKED; ++c) out[count++] = static_cast<int>(c);
    for (int64_t c = std::max<int64_t>(EDGE_WALKED, last - EDGE_WALKED); c <= last && c <= INT32_MAX; ++c) {
        out[count++] = static_cast<int>(c);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    if (!fuzz_support::write_file("map.fmf", data, size)) return 0;
    FmfReader reader;
    reader.fmf_init();
    if (reader.fmf_open("map.fmf")) {
        int xs[4 * EDGE_WALKED + 4], ys[4 * EDGE_WALKED + 4];
        const int x_count = coordinates(reader.fmf_get_width(), xs);
        const int y_count = coordinates(reader.fmf_get_height(), ys);
        volatile int sum = 0;
        for (int layer = -1; layer <= LAYERS_ASKED; ++layer) {
            reader.fmf_get_layer(layer);
            for (int j = 0; j < y_count; ++j) {
                for (int i = 0; i < x_count; ++i) sum = sum + reader.fmf_get_cell(layer, xs[i], ys[j]);
            }
        }
    }
    reader.fmf_destroy();
    return 0;
}
