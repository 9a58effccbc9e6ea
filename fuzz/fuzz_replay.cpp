// The replay file reader and the weapon bytes at the head of a replay.
#include "fuzz/fuzz_support.h"
#include "services/input_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    if (!fuzz_support::write_file("replay.rpy", data, size)) return 0;
    read_replay_file("replay.rpy");
    int16_t main_weapon = 0, special_weapon = 0;
    load_replay_weapons(&main_weapon, &special_weapon);
    return 0;
}
