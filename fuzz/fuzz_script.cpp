// The text scripts (opening, briefings, ending) through the game library's
// line reader, and through the scene loaders that read them.
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "records/game_state.h"
#include "services/scene_assets.h"

namespace {
constexpr int BRIEFINGS = 7;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    if (!fuzz_support::write_file("script.txt", data, size)) return 0;
    read_text_script("script.txt");
    // write_file creates a missing file but not its folder, so data must exist before the loop.
    fuzz_support::make_parent_folders("data/op.txt");
    // The first input byte also picks the briefing, 1 to 7: a byte of 9 gives 1 + 9 % 7 = 3, so
    // data/demo3.txt. Empty input has no byte to read and takes 1.
    const int briefing = size > 0 ? 1 + data[0] % BRIEFINGS : 1;
    char briefing_path[32];
    std::snprintf(briefing_path, sizeof briefing_path, "data/demo%d.txt", briefing);
    for (const char* path : {"data/op.txt", "data/ed.txt", static_cast<const char*>(briefing_path)}) {
        if (!fuzz_support::write_file(path, data, size)) return 0;
    }
    load_opening_assets();
    unload_opening_assets();
    // Same number as in the demo file just written, set before the briefing loader runs.
    stage_number = int16_t(briefing);
    load_briefing_assets();
    unload_briefing_assets();
    load_ending_assets();
    unload_ending_assets();
    return 0;
}
