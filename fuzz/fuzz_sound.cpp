// The sound loader (WAV and Ogg Vorbis), then a little of the sound mixed,
// which is where an Ogg is decoded; a WAV's conversion at load and on the
// sound worker.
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
    // Converted at load, then on the sound worker (played before or after the
    // worker gets to it, whichever comes).
    for (int background = 0; background <= 1; ++background) {
        snd_convert_in_background(background);
        const int sound = snd_load("sound.snd");
        snd_convert_in_background(0);
        if (sound <= 0) continue;
        snd_play(sound, SOUND_PLAY_LOOP, 1);
        for (int pass = 0; pass < MIX_PASSES; ++pass) snd_mix_all_voices(mixed, MIX_FRAMES);
        snd_delete(sound);
    }
    return 0;
}
