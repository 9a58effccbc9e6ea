// The text-script reader (opening, briefings, ending), through the game
// library's line reader.
#include "fuzz/fuzz_support.h"
#include "services/scene_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    if (!fuzz_support::write_file("script.txt", data, size)) return 0;
    read_text_script("script.txt");
    return 0;
}
