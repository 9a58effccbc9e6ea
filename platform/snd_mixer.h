// The sound mixer core: adds the playing voices into one S16 stereo 44100 Hz
// buffer. It touches no device, so tests drive it with small PCM directly.
#pragma once

#include <cstdint>

constexpr int SND_OUTPUT_RATE = 44100;
constexpr int SND_OUTPUT_CHANNELS = 2;
constexpr int SND_VOLUME_MAX = 255;

// A streamed source (Ogg) fills up to max_frames stereo frames and returns how
// many it wrote; 0 means the end of the sound. Rewind goes back to the start.
typedef int (*SndStreamRead)(void* source, int16_t* stereo, int max_frames);
typedef void (*SndStreamRewind)(void* source);

struct SndVoice {
    // Whole-buffer source (WAV): interleaved stereo frames.
    const int16_t* pcm;
    int frames;
    int position;
    // Streamed source; used instead of pcm when read is set.
    SndStreamRead read;
    SndStreamRewind rewind;
    void* source;
    int volume;  // 0..255, applied as sample * volume / 255
    bool playing;
    bool loop;  // wraps to the start at the end; otherwise the end stops it
};

// Writes frames stereo frames into out: the sum of every playing voice,
// clamped to S16. Voices advance; a once voice that reaches its end stops.
void snd_mix(SndVoice* voices, int count, int16_t* out, int frames);

// Mixes every loaded sound handle's voice, under the device lock when a device
// is open. The device callback runs this; tests call it to step playback by
// exact frame counts without a running device.
void snd_mix_all_voices(int16_t* out, int frames);
