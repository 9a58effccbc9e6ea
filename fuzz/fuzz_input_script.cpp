// The recorded runs' input-script reader, with a stage script included: the
// input up to its first zero byte is the script read, the rest the script
// "stage.txt" beside it that an "@ stage.txt" line takes in. Then the bytes
// each stage's play frames get, as the replay runner asks for them.
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/scripts/input_script.h"

namespace {
constexpr size_t FRAMES_ASKED = 64;  // from the start of each stage, and past its end
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t top_size = split ? size_t(split - data) : size;
    const size_t stage_size = split ? size - top_size - 1 : 0;
    if (!fuzz_support::write_file("script.txt", data, top_size) ||
        !fuzz_support::write_file("stage.txt", split ? split + 1 : data, stage_size)) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!read_script("script.txt", &bytes)) return 0;
    for (size_t stage = 0; stage <= stage_input_starts.size(); ++stage) {
        for (size_t frame = 0; frame < FRAMES_ASKED; ++frame) {
            uint8_t byte = 0;
            if (!script_byte(bytes, stage, frame, &byte)) break;
            joypad_mask_for(byte);
        }
    }
    return 0;
}
