// The replay file reader, the weapon bytes at the head of a replay, and the
// playback of its bytes through the input pass. The saved replays and the
// title's sample replays ("data/mihon<d>.rpy") are read alike.
#include "fuzz/fuzz_support.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/input_replay.h"
#include "services/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    fuzz_support::make_parent_folders("data/mihon1.rpy");
    if (!fuzz_support::write_file("data/mihon1.rpy", data, size)) return 0;
    read_replay_file("data/mihon1.rpy");
    int16_t main_weapon = 0, special_weapon = 0;
    load_replay_weapons(&main_weapon, &special_weapon);
    // The recorded frames, and one past them, as a playback takes them.
    set_default_bindings();
    scene = SCENE_PLAY;
    paused = 0;
    menu_cursors[MENU_MAIN] = MODE_REPLAY;
    const int32_t last = size < size_t(REPLAY_SIZE) ? int32_t(size) : REPLAY_SIZE;
    for (replay_frame = REPLAY_HEADER_BYTES; replay_frame <= last; ++replay_frame) poll_pad_and_replay();
    return 0;
}
