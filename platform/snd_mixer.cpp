// Mixing runs on the audio thread: no allocation, no locks, fixed stack chunks.
#include "platform/snd_mixer.h"

#include <cstring>

namespace {

constexpr int MIX_CHUNK_FRAMES = 1024;
constexpr int32_t SAMPLE_MIN = -32768;
constexpr int32_t SAMPLE_MAX = 32767;

void accumulate(const int16_t* source, int frames, int volume, int32_t* sum) {
    for (int i = 0; i < frames * SND_OUTPUT_CHANNELS; ++i) {
        sum[i] += static_cast<int32_t>(source[i]) * volume / SND_VOLUME_MAX;
    }
}

// Frames available from a whole-buffer voice, advancing it; a finished voice
// wraps or stops right away so that its playing flag is true to the end.
int take_buffer_frames(SndVoice& voice, int wanted, const int16_t** source) {
    int remaining = voice.frames - voice.position;
    if (remaining < 0) remaining = 0;
    const int taken = wanted < remaining ? wanted : remaining;
    *source = voice.pcm + static_cast<int64_t>(voice.position) * SND_OUTPUT_CHANNELS;
    voice.position += taken;
    if (voice.position >= voice.frames) {
        if (voice.loop && voice.frames > 0)
            voice.position = 0;
        else
            voice.playing = false;
    }
    return taken;
}

// A streamed voice reads into scratch; at its end it rewinds once, and a
// source that still gives nothing after a rewind stops (an empty file).
int take_stream_frames(SndVoice& voice, int wanted, int16_t* scratch, bool* rewound) {
    const int got = voice.read(voice.source, scratch, wanted);
    if (got > 0) {
        *rewound = false;
        return got;
    }
    if (!voice.loop || *rewound) {
        voice.playing = false;
        return 0;
    }
    if (voice.rewind) voice.rewind(voice.source);
    *rewound = true;
    return 0;
}

void mix_voice(SndVoice& voice, int32_t* sum, int frames) {
    int16_t scratch[MIX_CHUNK_FRAMES * SND_OUTPUT_CHANNELS];
    bool rewound = false;
    int done = 0;
    while (done < frames && voice.playing) {
        const int wanted = frames - done;
        const int16_t* source = scratch;
        const int got = voice.read ? take_stream_frames(voice, wanted, scratch, &rewound)
                                   : take_buffer_frames(voice, wanted, &source);
        if (got > wanted) break;  // a misbehaving source never overruns the chunk
        accumulate(source, got, voice.volume, sum + done * SND_OUTPUT_CHANNELS);
        done += got;
    }
}

void clamp_into(const int32_t* sum, int16_t* out, int frames) {
    for (int i = 0; i < frames * SND_OUTPUT_CHANNELS; ++i) {
        int32_t value = sum[i];
        if (value < SAMPLE_MIN) value = SAMPLE_MIN;
        if (value > SAMPLE_MAX) value = SAMPLE_MAX;
        out[i] = static_cast<int16_t>(value);
    }
}

}  // namespace

void snd_mix(SndVoice* voices, int count, int16_t* out, int frames) {
    int32_t sum[MIX_CHUNK_FRAMES * SND_OUTPUT_CHANNELS];
    while (frames > 0) {
        const int chunk = frames < MIX_CHUNK_FRAMES ? frames : MIX_CHUNK_FRAMES;
        std::memset(sum, 0, sizeof(int32_t) * chunk * SND_OUTPUT_CHANNELS);
        for (int i = 0; i < count; ++i) {
            if (voices[i].playing) mix_voice(voices[i], sum, chunk);
        }
        clamp_into(sum, out, chunk);
        out += chunk * SND_OUTPUT_CHANNELS;
        frames -= chunk;
    }
}
