// The settings, high-score, progress and screenshot-number readers: every
// file under "Option/" holds the input.
#include <sys/stat.h>

#include "fuzz/fuzz_support.h"
#include "services/settings_files.h"

namespace {
const char* const OPTION_FILES[] = {
    "Option/conf0.dat",      "Option/conf1.dat",        "Option/conf2.dat",      "Option/conf3.dat",
    "Option/conf4.dat",      "Option/confKey0.dat",     "Option/confKey1.dat",   "Option/confKey2.dat",
    "Option/confKey3.dat",   "Option/confKey4.dat",     "Option/confKey5.dat",   "Option/confKey6.dat",
    "Option/confKey7.dat",   "Option/confKey8.dat",     "Option/confKey9.dat",   "Option/confKey10.dat",
    "Option/volumese.dat",   "Option/volumemusic.dat",  "Option/score_easy.dat", "Option/score_normal.dat",
    "Option/score_hard.dat", "Option/score_insane.dat", "Option/start0.dat",     "Option/start1.dat",
    "Option/start2.dat",     "Option/start3.dat",       "Option/savess.dat",
};
}  // namespace

// Every settings file is a link to one input file, written once per input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::work_folder();
    mkdir("Option", 0700);
    for (const char* path : OPTION_FILES) {
        unlink(path);
        if (symlink("../input.dat", path) != 0) return 1;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz_support::write_file("input.dat", data, size)) return 0;
    read_settings();
    read_high_scores();
    read_stage_progress();
    read_screenshot_number();
    return 0;
}
