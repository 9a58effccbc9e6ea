// The stage maps as a stage load reads them into the map arrays: the
// background map, the main map with its markers and objects, and a stage
// without chip layers or background. Each input is each of the maps in turn,
// the other one a small valid map.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "records/game_state.h"
#include "world/fmf_map.h"
#include "world/stage_load.h"

namespace {

constexpr int AREA = 2;  // an area after the first: no first-area assets to look for
constexpr int WITH_BACKGROUND = 1;
constexpr int WITHOUT_BACKGROUND = 5;

std::string map_path(int stage, bool background) {
    char path[64];
    std::snprintf(path, sizeof path, "data/map/stage%d_%d/map%d%s.fmf", stage, AREA, stage, background ? "b" : "");
    return path;
}

// Four 16-bit layers of 4 x 3 cells: ground with a start marker.
std::string small_map() {
    std::string bytes = "FMF_";
    const uint32_t w = 4, h = 3, layers = 4, size = w * h * layers * 2;
    for (uint32_t v : {size, w, h}) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff));
    }
    bytes += std::string("\x28\x28\x04\x10", 4);
    for (uint32_t layer = 0; layer < layers; ++layer) {
        for (uint32_t cell = 0; cell < w * h; ++cell) {
            const int value = layer == 2 ? (cell == 1 ? 16 : cell >= 8 ? 1 : 0xff) : 0;
            bytes.push_back(char(value & 0xff));
            bytes.push_back(char(value >> 8));
        }
    }
    return bytes;
}

void load_with(int stage, bool input_is_background, const uint8_t* data, size_t size) {
    static const std::string fixed = small_map();
    const std::string input_path = map_path(stage, input_is_background);
    const std::string other_path = map_path(stage, !input_is_background);
    fuzz_support::make_parent_folders(input_path);
    if (!fuzz_support::write_file(input_path.c_str(), data, size)) return;
    if (!fuzz_support::write_file(other_path.c_str(), reinterpret_cast<const uint8_t*>(fixed.data()), fixed.size())) {
        return;
    }
    player = PlayerState{};
    load_stage_area(stage, AREA);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    load_with(WITH_BACKGROUND, false, data, size);
    load_with(WITH_BACKGROUND, true, data, size);
    load_with(WITHOUT_BACKGROUND, false, data, size);
    return 0;
}
