// The sound loader (WAV and Ogg Vorbis), then a little of the sound mixed,
// which is where an Ogg is decoded.
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "platform/snd_mixer.h"

namespace {
constexpr int MIX_FRAMES = 4096;
constexpr int MIX_PASSES = 4;
int16_t mixed[MIX_FRAMES * SND_OUTPUT_CHANNELS];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::work_folder();
    if (!fuzz_support::write_file("sound.snd", data, size)) return 0;
    const int sound = snd_load("sound.snd");
    if (sound > 0) {
        snd_play(sound, SOUND_PLAY_LOOP, 1);
        for (int pass = 0; pass < MIX_PASSES; ++pass) snd_mix_all_voices(mixed, MIX_FRAMES);
        snd_delete(sound);
    }
    return 0;
}
