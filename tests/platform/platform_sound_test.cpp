// The sound layer: the pure mixer on small PCM, and the sound handles over
// real WAV and Ogg files made here, stepped frame by frame through the mixer.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/snd_mixer.h"
#include "platform/test_hooks.h"
#include "tools/ogg_encoder.h"
#include "tests/support/poll.h"

namespace {

// ---- fixtures -----------------------------------------------------------------

// Stereo frames: left = base + 10 * i, right = -(base + 10 * i).
std::vector<int16_t> ramp(int frames, int base = 100) {
    std::vector<int16_t> pcm;
    for (int i = 0; i < frames; ++i) {
        pcm.push_back(static_cast<int16_t>(base + 10 * i));
        pcm.push_back(static_cast<int16_t>(-(base + 10 * i)));
    }
    return pcm;
}

SndVoice buffer_voice(const std::vector<int16_t>& pcm, bool loop, int volume = 255) {
    SndVoice voice = {};
    voice.pcm = pcm.data();
    voice.frames = static_cast<int>(pcm.size() / 2);
    voice.volume = volume;
    voice.playing = true;
    voice.loop = loop;
    return voice;
}

std::string temp_folder() {
    char pattern[] = "/tmp/zorvath-sound-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "/tmp";
}

void write_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void put_u32(std::vector<unsigned char>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void put_u16(std::vector<unsigned char>& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// A PCM WAV file of the given format around raw sample bytes.
std::vector<unsigned char> wav_file(int rate, int channels, int bits, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out = {'R', 'I', 'F', 'F'};
    put_u32(out, static_cast<uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, static_cast<uint16_t>(channels));
    put_u32(out, static_cast<uint32_t>(rate));
    put_u32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    put_u16(out, static_cast<uint16_t>(channels * bits / 8));
    put_u16(out, static_cast<uint16_t>(bits));
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    put_u32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A 44100 Hz stereo 16-bit WAV that needs no conversion: samples come back as written.
std::vector<unsigned char> plain_wav(const std::vector<int16_t>& pcm) {
    std::vector<unsigned char> data;
    for (int16_t s : pcm) put_u16(data, static_cast<uint16_t>(s));
    return wav_file(44100, 2, 16, data);
}

// One second (at the given rate) of a 660 Hz sine at half amplitude, as Ogg Vorbis.
std::vector<unsigned char> sine_ogg(int channels, int rate, int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const float value = 0.5f * std::sin(2.0f * 3.14159265f * 660.0f * static_cast<float>(i) / rate);
        for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = value;
    }
    const std::vector<uint8_t> ogg = encode_ogg_vorbis(samples.data(), frames, channels, rate, 0.3f);
    return std::vector<unsigned char>(ogg.begin(), ogg.end());
}

// Steps playback without a device; returns the frames mixed.
std::vector<int16_t> pump(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    snd_mix_all_voices(out.data(), frames);
    return out;
}

// Frames mixed until the handle stops (in steps of `step`), up to `limit`.
int frames_until_stopped(int handle, int step, int limit) {
    int frames = 0;
    while (frames < limit && snd_is_playing(handle) == 1) {
        pump(step);
        frames += step;
    }
    return frames;
}

double rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// ---- the mixer ---------------------------------------------------------------

TEST(PlatformSoundMixer, OnceVoicePlaysToItsEndAndStops) {
    const std::vector<int16_t> pcm = ramp(4);
    SndVoice voice = buffer_voice(pcm, false);
    std::vector<int16_t> out(12, 7);
    snd_mix(&voice, 1, out.data(), 6);
    const std::vector<int16_t> expected = {100, -100, 110, -110, 120, -120, 130, -130, 0, 0, 0, 0};
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(voice.playing);
}

TEST(PlatformSoundMixer, OnceVoiceStopsAtTheFrameItEnds) {
    const std::vector<int16_t> pcm = ramp(4);
    SndVoice voice = buffer_voice(pcm, false);
    std::vector<int16_t> out(8);
    snd_mix(&voice, 1, out.data(), 3);
    EXPECT_TRUE(voice.playing);
    snd_mix(&voice, 1, out.data(), 1);
    EXPECT_FALSE(voice.playing);
    EXPECT_EQ(out[0], 130);
}

TEST(PlatformSoundMixer, LoopVoiceWrapsToItsStart) {
    const std::vector<int16_t> pcm = ramp(3);
    SndVoice voice = buffer_voice(pcm, true);
    std::vector<int16_t> out(14);
    snd_mix(&voice, 1, out.data(), 7);
    const int lefts[] = {100, 110, 120, 100, 110, 120, 100};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * i], lefts[i]) << i;
    EXPECT_TRUE(voice.playing);
    EXPECT_EQ(voice.position, 1);
}

TEST(PlatformSoundMixer, StoppedVoiceIsSilentAndKeepsItsPlace) {
    const std::vector<int16_t> pcm = ramp(8);
    SndVoice voice = buffer_voice(pcm, true);
    voice.position = 5;
    voice.playing = false;
    std::vector<int16_t> out(8, 9);
    snd_mix(&voice, 1, out.data(), 4);
    EXPECT_EQ(out, std::vector<int16_t>(8, 0));
    EXPECT_EQ(voice.position, 5);
}

TEST(PlatformSoundMixer, VolumeScalesEachSampleByVolumeOver255) {
    const struct {
        int volume;
        int16_t sample;
        int16_t expected;
    } cases[] = {
        {255, 1000, 1000}, {0, 1000, 0},          {128, 1000, 501}, {128, -1000, -501},
        {1, 32767, 128},   {254, -32768, -32639}, {64, 255, 64},
    };
    for (const auto& c : cases) {
        const std::vector<int16_t> pcm = {c.sample, c.sample};
        SndVoice voice = buffer_voice(pcm, false, c.volume);
        int16_t out[2] = {};
        snd_mix(&voice, 1, out, 1);
        EXPECT_EQ(out[0], c.expected) << "volume " << c.volume << " sample " << c.sample;
    }
}

TEST(PlatformSoundMixer, VoicesAddAndTheSumClipsToS16) {
    const struct {
        int16_t a, b;
        int16_t expected;
    } cases[] = {
        {1000, 2000, 3000},
        {30000, 30000, 32767},
        {-30000, -30000, -32768},
        {32767, -32768, -1},
    };
    for (const auto& c : cases) {
        const std::vector<int16_t> first = {c.a, c.a};
        const std::vector<int16_t> second = {c.b, c.b};
        SndVoice voices[2] = {buffer_voice(first, false), buffer_voice(second, false)};
        int16_t out[2] = {};
        snd_mix(voices, 2, out, 1);
        EXPECT_EQ(out[0], c.expected) << c.a << " + " << c.b;
    }
}

// A streamed source of `length` frames, counting its rewinds.
struct CountingSource {
    int length;
    int position;
    int rewinds;
};

int counting_read(void* source, int16_t* stereo, int max_frames) {
    CountingSource& s = *static_cast<CountingSource*>(source);
    int n = 0;
    while (n < max_frames && s.position < s.length) {
        stereo[2 * n] = stereo[2 * n + 1] = static_cast<int16_t>(1 + s.position++);
        ++n;
    }
    return n;
}

void counting_rewind(void* source) {
    CountingSource& s = *static_cast<CountingSource*>(source);
    s.position = 0;
    ++s.rewinds;
}

TEST(PlatformSoundMixer, StreamedVoiceLoopsThroughRewindAndOnceStops) {
    for (bool loop : {true, false}) {
        CountingSource source = {5, 0, 0};
        SndVoice voice = {};
        voice.read = counting_read;
        voice.rewind = counting_rewind;
        voice.source = &source;
        voice.volume = 255;
        voice.playing = true;
        voice.loop = loop;
        std::vector<int16_t> out(24);
        snd_mix(&voice, 1, out.data(), 12);
        for (int i = 0; i < 12; ++i) {
            const int expected = loop ? 1 + i % 5 : (i < 5 ? 1 + i : 0);
            EXPECT_EQ(out[2 * i], expected) << "loop " << loop << " frame " << i;
        }
        EXPECT_EQ(voice.playing, loop);
        EXPECT_EQ(source.rewinds, loop ? 2 : 0);
    }
}

TEST(PlatformSoundMixer, EmptyLoopedStreamStopsInsteadOfSpinning) {
    CountingSource source = {0, 0, 0};
    SndVoice voice = {};
    voice.read = counting_read;
    voice.rewind = counting_rewind;
    voice.source = &source;
    voice.volume = 255;
    voice.playing = true;
    voice.loop = true;
    int16_t out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    snd_mix(&voice, 1, out, 4);
    EXPECT_FALSE(voice.playing);
    EXPECT_EQ(source.rewinds, 1);
    for (int16_t s : out) EXPECT_EQ(s, 0);
}

// ---- sound handles -----------------------------------------------------------

class PlatformSoundHandles : public ::testing::Test {
protected:
    void SetUp() override { folder = temp_folder(); }
    void TearDown() override {
        snd_delete_all();
        std::string command = "rm -rf '" + folder + "'";
        if (folder.rfind("/tmp/zorvath-sound-", 0) == 0) std::system(command.c_str());
    }
    std::string file(const char* name, const std::vector<unsigned char>& bytes) {
        const std::string path = folder + "/" + name;
        write_bytes(path, bytes);
        return path;
    }
    std::string folder;
};

TEST_F(PlatformSoundHandles, BadHandlesAreHarmless) {
    for (int handle : {0, -1, 987654}) {
        EXPECT_EQ(snd_play(handle, SOUND_PLAY_BACKGROUND, 1), -1);
        EXPECT_EQ(snd_stop(handle), -1);
        EXPECT_EQ(snd_is_playing(handle), -1);
        EXPECT_EQ(snd_set_volume(128, handle), -1);
        EXPECT_EQ(snd_delete(handle), -1);
    }
}

TEST_F(PlatformSoundHandles, FailedLoadsGiveMinusOneAndAreLogged) {
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    const std::string missing = folder + "/missing.wav";
    const std::string junk = file("junk.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    const std::string empty = file("empty.ogg", {});
    const std::string bad_ogg = file("bad.ogg", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 9, 9});
    EXPECT_EQ(snd_load(missing.c_str()), -1);
    EXPECT_EQ(snd_load(junk.c_str()), -1);
    EXPECT_EQ(snd_load(empty.c_str()), -1);
    EXPECT_EQ(snd_load(bad_ogg.c_str()), -1);
    EXPECT_EQ(snd_load(nullptr), -1);
    platform_test_log_loads(false);
    ASSERT_EQ(platform_test_load_log_size(), 5);
    EXPECT_STREQ(platform_test_load_log_entry(0)->path, missing.c_str());
    EXPECT_TRUE(platform_test_load_log_entry(0)->sound);
    EXPECT_STREQ(platform_test_load_log_entry(3)->path, bad_ogg.c_str());
}

TEST_F(PlatformSoundHandles, HandlesCountUpAndAreNeverReused) {
    const std::string path = file("a.wav", plain_wav(ramp(8)));
    const int first = snd_load(path.c_str());
    const int second = snd_load(path.c_str());
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_EQ(snd_delete(first), 0);
    EXPECT_EQ(snd_is_playing(first), -1);
    const int third = snd_load(path.c_str());
    EXPECT_GT(third, second);
    EXPECT_EQ(snd_is_playing(second), 0);
    EXPECT_EQ(snd_delete_all(), 0);
    EXPECT_EQ(snd_is_playing(second), -1);
    EXPECT_EQ(snd_is_playing(third), -1);
}

TEST_F(PlatformSoundHandles, PlayOnceRestartLoopStopAndVolume) {
    const std::vector<int16_t> pcm = ramp(100);
    const int handle = snd_load(file("ramp.wav", plain_wav(pcm)).c_str());
    ASSERT_GT(handle, 0);
    EXPECT_EQ(snd_is_playing(handle), 0);

    ASSERT_EQ(snd_play(handle, SOUND_PLAY_BACKGROUND, 1), 0);
    EXPECT_EQ(snd_is_playing(handle), 1);
    std::vector<int16_t> out = pump(60);
    EXPECT_EQ(out[2 * 59], pcm[2 * 59]);

    // Playing again restarts from the first frame.
    ASSERT_EQ(snd_play(handle, SOUND_PLAY_BACKGROUND, 1), 0);
    out = pump(99);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.end()), std::vector<int16_t>(pcm.begin(), pcm.begin() + 198));
    EXPECT_EQ(snd_is_playing(handle), 1);
    pump(1);
    EXPECT_EQ(snd_is_playing(handle), 0);

    ASSERT_EQ(snd_play(handle, SOUND_PLAY_LOOP, 1), 0);
    out = pump(250);
    EXPECT_EQ(out[2 * 210], pcm[2 * 10]);
    EXPECT_EQ(snd_is_playing(handle), 1);

    ASSERT_EQ(snd_set_volume(128, handle), 0);
    out = pump(1);
    EXPECT_EQ(out[0], pcm[2 * 50] * 128 / 255);
    EXPECT_EQ(snd_set_volume(0, handle), 0);
    EXPECT_EQ(pump(1)[0], 0);

    ASSERT_EQ(snd_stop(handle), 0);
    EXPECT_EQ(snd_is_playing(handle), 0);
    EXPECT_EQ(pump(4), std::vector<int16_t>(8, 0));
}

TEST_F(PlatformSoundHandles, EightBitMonoWavConvertsToTheRightLength) {
    // 0.25 s at 11025 Hz: 2756 samples become 4 x 2756 frames at 44100 Hz.
    std::vector<unsigned char> data;
    for (int i = 0; i < 2756; ++i) data.push_back(static_cast<unsigned char>(128 + ((i / 10) % 2 ? 60 : -60)));
    const int handle = snd_load(file("u8.wav", wav_file(11025, 1, 8, data)).c_str());
    ASSERT_GT(handle, 0);
    snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
    const std::vector<int16_t> out = pump(11023);
    EXPECT_EQ(snd_is_playing(handle), 1);
    EXPECT_GT(rms(out), 10000.0);
    pump(1);
    EXPECT_EQ(snd_is_playing(handle), 0);
}

TEST_F(PlatformSoundHandles, WavWhoseConversionOutgrowsAnIntIsRefused) {
    // At 1 Hz every input byte becomes 44100 stereo frames at the output rate.
    const struct {
        int bytes;
        bool loads;
    } cases[] = {{8, true}, {4000, false}};
    for (const auto& c : cases) {
        const std::vector<unsigned char> data(static_cast<size_t>(c.bytes), 200);
        const int handle = snd_load(file("slow.wav", wav_file(1, 1, 8, data)).c_str());
        EXPECT_EQ(handle > 0, c.loads) << c.bytes;
        if (handle <= 0) continue;
        snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
        EXPECT_EQ(frames_until_stopped(handle, 44100, 44100 * 16), 44100 * c.bytes) << c.bytes;
        snd_delete(handle);
    }
}

// A low rate is no way round the bound: a second at 200 Hz loads and plays
// its 44100 frames, five minutes of it (60 KB, once 119 MB converted) are refused.
TEST_F(PlatformSoundHandles, LowRateWavIsBoundByItsConvertedSize) {
    const struct {
        int bytes;
        bool loads;
    } cases[] = {{200, true}, {60000, false}};
    for (const auto& c : cases) {
        const std::vector<unsigned char> data(static_cast<size_t>(c.bytes), 200);
        const int handle = snd_load(file("low_rate.wav", wav_file(200, 1, 8, data)).c_str());
        EXPECT_EQ(handle > 0, c.loads) << c.bytes;
        if (handle <= 0) continue;
        snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
        EXPECT_EQ(frames_until_stopped(handle, 44100, 44100 * 4), 44100 * c.bytes / 200) << c.bytes;
        snd_delete(handle);
    }
}

// The Ogg with its last page claiming `frames` frames (the checksum redone).
std::vector<unsigned char> ogg_claiming(std::vector<unsigned char> ogg, uint64_t frames) {
    size_t last = 0;
    for (size_t i = 0; i + 27 <= ogg.size(); ++i) {
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) last = i;
    }
    unsigned char* page = &ogg[last];
    for (int i = 0; i < 8; ++i) page[6 + i] = static_cast<unsigned char>(frames >> (8 * i));
    const int segments = page[26];
    long body = 0;
    for (int i = 0; i < segments; ++i) body += page[27 + i];
    ogg_page whole = {page, 27L + segments, page + 27 + segments, body};
    ogg_page_checksum_set(&whole);
    return ogg;
}

// A WAV chunk (the RIFF chunk included) that claims more bytes than the file
// holds is refused before SDL's reader sees it: that reader asks for the
// claimed size first, and 139 bytes claiming 4 GB once took a gigabyte. A
// chunk that ends at the file's end, and an odd one with its pad byte, load.
TEST_F(PlatformSoundHandles, WavChunksClaimingMoreThanTheFileAreRefused) {
    const std::vector<unsigned char> samples(95, 128);  // 8-bit mono: 95 frames
    const std::vector<unsigned char> good = wav_file(22050, 1, 8, samples);
    auto with_u32 = [](std::vector<unsigned char> bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
        return bytes;
    };
    // A chunk of three bytes and its pad before "fmt ".
    auto with_odd_chunk = [&](uint32_t claimed) {
        std::vector<unsigned char> bytes(good.begin(), good.begin() + 12);
        for (char c : std::string("LIST")) bytes.push_back(static_cast<unsigned char>(c));
        put_u32(bytes, claimed);
        bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
        bytes.insert(bytes.end(), good.begin() + 12, good.end());
        return with_u32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    };
    constexpr size_t RIFF_SIZE_AT = 4, FMT_SIZE_AT = 16, DATA_SIZE_AT = 40;
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        bool loads;
    } cases[] = {
        {"whole.wav", good, true},
        {"data_claims_4_gb.wav", with_u32(good, DATA_SIZE_AT, 0xFFFFFFFFu), false},
        {"data_one_over.wav", with_u32(good, DATA_SIZE_AT, 96), false},
        {"data_one_short.wav", with_u32(good, DATA_SIZE_AT, 94), true},
        {"fmt_claims_4_gb.wav", with_u32(good, FMT_SIZE_AT, 0xFFFFFFF0u), false},
        {"riff_one_over.wav", with_u32(good, RIFF_SIZE_AT, static_cast<uint32_t>(good.size() - 7)), false},
        {"riff_size_zero.wav", with_u32(good, RIFF_SIZE_AT, 0), true},
        {"odd_chunk.wav", with_odd_chunk(3), true},
        {"odd_chunk_over.wav", with_odd_chunk(0x7FFFFFFFu), false},
    };
    ASSERT_EQ(good.size(), 139u);
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const int handle = snd_load(file(c.name, c.bytes).c_str());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle > 0, c.loads) << c.name;
        if (!c.loads) {
            EXPECT_NE(said.find(std::string(c.name) + ": not a WAV or Ogg Vorbis file it can play"), std::string::npos)
                << c.name << ": " << said;
        }
        if (handle <= 0) continue;
        snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
        const int frames = c.bytes[DATA_SIZE_AT] == 94 ? 94 : 95;
        EXPECT_EQ(frames_until_stopped(handle, 1, 44100), frames * 2) << c.name;  // 22050 Hz played at 44100
        snd_delete(handle);
    }
}

TEST_F(PlatformSoundHandles, WavWithAnEmptyDataChunkPlaysNothingAndEnds) {
    const int handle = snd_load(file("empty_data.wav", wav_file(22050, 1, 8, {})).c_str());
    ASSERT_GT(handle, 0);
    snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
    EXPECT_EQ(pump(16), std::vector<int16_t>(32, 0));
    EXPECT_EQ(snd_is_playing(handle), 0);
    snd_delete(handle);
}

TEST_F(PlatformSoundHandles, SoundWhoseDecodedSizeDoesNotFitIsRefused) {
    // 2000 bytes at 1 Hz decode to 2000 x 44100 stereo frames: 352 MB.
    const std::vector<unsigned char> slow(2000, 200);
    EXPECT_EQ(snd_load(file("slow.wav", wav_file(1, 1, 8, slow)).c_str()), -1);

    // Long enough for several pages: the first sets where the count starts.
    const std::vector<unsigned char> ogg = sine_ogg(2, 44100, 88200);
    ASSERT_FALSE(ogg.empty());
    const struct {
        uint64_t frames;
        bool loads;
    } cases[] = {{88200, true}, {uint64_t(1) << 27, false}, {uint64_t(1) << 62, false}};
    for (const auto& c : cases) {
        const int handle = snd_load(file("claims.ogg", ogg_claiming(ogg, c.frames)).c_str());
        EXPECT_EQ(handle > 0, c.loads) << c.frames;
        snd_delete(handle);
    }
}

TEST_F(PlatformSoundHandles, OggDecodesToItsLengthAndLoops) {
    const struct {
        int channels, rate, frames;
        int expected_frames;
        int tolerance;
    } cases[] = {
        {2, 44100, 44100, 44100, 0},   // decoded as it is
        {1, 22050, 22050, 44100, 64},  // through the converter
    };
    for (const auto& c : cases) {
        const std::vector<unsigned char> ogg = sine_ogg(c.channels, c.rate, c.frames);
        ASSERT_FALSE(ogg.empty());
        const int handle = snd_load(file("sine.ogg", ogg).c_str());
        ASSERT_GT(handle, 0) << c.rate;

        snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
        const std::vector<int16_t> out = pump(c.expected_frames - c.tolerance - 1);
        EXPECT_EQ(snd_is_playing(handle), 1) << c.rate;
        EXPECT_NEAR(rms(std::vector<int16_t>(out.begin() + 2000, out.end() - 2000)), 11585.0, 400.0) << c.rate;
        int more = frames_until_stopped(handle, 1, 2 * c.tolerance + 64);
        EXPECT_LE(more, 2 * c.tolerance + 2) << c.rate;

        // Looped, it is still playing and still loud after three lengths.
        snd_play(handle, SOUND_PLAY_LOOP, 1);
        pump(3 * c.expected_frames);
        EXPECT_EQ(snd_is_playing(handle), 1) << c.rate;
        EXPECT_GT(rms(pump(4000)), 10000.0) << c.rate;
        snd_delete(handle);
    }
}

TEST_F(PlatformSoundHandles, OggRestartBeginsAtTheStart) {
    const int handle = snd_load(file("sine.ogg", sine_ogg(2, 44100, 44100)).c_str());
    ASSERT_GT(handle, 0);
    snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
    const std::vector<int16_t> first = pump(3000);
    pump(20000);
    snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
    EXPECT_EQ(pump(3000), first);
}

// ---- converting in the background --------------------------------------------

// Two seconds of a 22050 Hz mono 16-bit tone, as the game's effects are made:
// its conversion to the output format resamples.
std::vector<unsigned char> resampled_wav() {
    std::vector<unsigned char> data;
    for (int i = 0; i < 44100; ++i) {
        const double wave = std::sin(2.0 * 3.14159265358979 * 440.0 * i / 22050.0);
        put_u16(data, static_cast<uint16_t>(static_cast<int16_t>(12000.0 * wave + (i % 7) * 300)));
    }
    return wav_file(22050, 1, 16, data);
}

// Everything a handle plays from its start, mixed alone, until it stops.
std::vector<int16_t> played_alone(int handle) {
    EXPECT_EQ(snd_play(handle, SOUND_PLAY_BACKGROUND, 1), 0);
    std::vector<int16_t> out;
    while (snd_is_playing(handle) == 1 && out.size() < 2u * 200000) {
        const std::vector<int16_t> step = pump(4096);
        out.insert(out.end(), step.begin(), step.end());
    }
    snd_stop(handle);
    return out;
}

// Standard error, captured from here until text(); an assertion that ends the
// test first ends the capture with the scope (gtest takes one at a time).
class CapturedStderr {
public:
    CapturedStderr() { ::testing::internal::CaptureStderr(); }
    ~CapturedStderr() {
        if (!taken) ::testing::internal::GetCapturedStderr();
    }
    std::string text() {
        taken = true;
        return ::testing::internal::GetCapturedStderr();
    }

private:
    bool taken = false;
};

class PlatformSoundBackground : public PlatformSoundHandles {
protected:
    void TearDown() override {
        platform_test_pause_sound_conversions(false);
        snd_hold_background_loads(0);
        snd_convert_in_background(0);
        PlatformSoundHandles::TearDown();
    }
    // Waits (a poll with a bound) until the worker holds n conversions.
    static bool worker_holds(int n) {
        return test_support::poll_until([n] { return platform_test_sound_conversions_running() == n; });
    }
    // Ends the pause once a thread waits for the held load (run on a thread
    // of its own, beside the one that waits), so that the wait is always met;
    // whether it was.
    static void release_once_waited_on(bool* waited) {
        *waited = test_support::poll_until([] { return platform_test_sound_loads_waited_on() == 1; });
        platform_test_pause_sound_conversions(false);
    }
};

// A sound played while its conversion runs on the worker waits for it; one
// the worker has not begun converts at the play; either plays the samples a
// load converting at once gives, at the volume set before they were ready.
TEST_F(PlatformSoundBackground, ASoundPlayedBeforeItsConversionEndsPlaysTheSameSamples) {
    const std::string path = file("tone.wav", resampled_wav());
    const int at_once = snd_load(path.c_str());
    ASSERT_GT(at_once, 0);
    snd_set_volume(200, at_once);
    const std::vector<int16_t> expected = played_alone(at_once);
    ASSERT_GT(expected.size(), 2u * 88000);

    platform_test_pause_sound_conversions(true);
    snd_convert_in_background(1);
    const int running = snd_load(path.c_str());
    const int queued = snd_load(path.c_str());
    snd_convert_in_background(0);
    ASSERT_GT(running, 0);
    ASSERT_GT(queued, running);
    ASSERT_TRUE(worker_holds(1));
    // Loaded, not playing, and their volume kept for when they are ready.
    EXPECT_EQ(snd_is_playing(running), 0);
    EXPECT_EQ(snd_is_playing(queued), 0);
    EXPECT_EQ(snd_set_volume(200, running), 0);
    EXPECT_EQ(snd_set_volume(200, queued), 0);

    // The queued one, still held behind the running one, converts here.
    EXPECT_EQ(played_alone(queued), expected);
    EXPECT_EQ(platform_test_sound_conversions_running(), 1);

    // The running one is waited for: the worker goes on only once the play
    // is waiting for it.
    bool waited = false;
    std::thread release(release_once_waited_on, &waited);
    EXPECT_EQ(played_alone(running), expected);
    release.join();
    EXPECT_TRUE(waited) << "the play did not wait for the running conversion";
    EXPECT_EQ(platform_test_sound_conversions_running(), 0);
}

// While the loads are held the worker begins none: a play converts its own
// sound at once (the one queued before it still waits); the end of the hold
// sends the worker to the queue in order. The worker is paused, so a load it
// wrongly took would show as running.
TEST_F(PlatformSoundBackground, HeldLoadsWaitForTheHoldToEndOrForTheirPlay) {
    const std::string path = file("tone.wav", resampled_wav());
    const std::vector<int16_t> expected = played_alone(snd_load(path.c_str()));
    platform_test_pause_sound_conversions(true);
    snd_hold_background_loads(1);
    snd_convert_in_background(1);
    const int first = snd_load(path.c_str());
    const int second = snd_load(path.c_str());
    snd_convert_in_background(0);
    ASSERT_GT(second, first);
    EXPECT_EQ(played_alone(second), expected);
    EXPECT_EQ(platform_test_sound_conversions_running(), 0) << "the worker began a held load";
    snd_hold_background_loads(1);  // held again: still nothing begins
    EXPECT_EQ(platform_test_sound_conversions_running(), 0);
    snd_hold_background_loads(0);
    ASSERT_TRUE(worker_holds(1)) << "the end of the hold woke the worker";
    platform_test_pause_sound_conversions(false);
    EXPECT_EQ(played_alone(first), expected);
    EXPECT_EQ(platform_test_sound_conversions_running(), 0);
}

// Deleted before their conversion, sounds let go of it (one held running is
// waited for); the worker goes on with the next, which plays as it should.
TEST_F(PlatformSoundBackground, SoundsDeletedBeforeTheirConversionLetItGo) {
    const std::string path = file("tone.wav", resampled_wav());
    const int at_once = snd_load(path.c_str());
    const std::vector<int16_t> expected = played_alone(at_once);

    platform_test_pause_sound_conversions(true);
    snd_convert_in_background(1);
    const int running = snd_load(path.c_str());
    // The dropped one's file is never there: a load dropped unread says nothing.
    const std::string never_read = folder + "/never-read.wav";
    const int dropped = snd_load(never_read.c_str());
    const int kept = snd_load(path.c_str());
    snd_convert_in_background(0);
    ASSERT_TRUE(worker_holds(1));
    CapturedStderr said;
    EXPECT_EQ(snd_delete(dropped), 0);
    bool waited = false;
    std::thread release(release_once_waited_on, &waited);
    EXPECT_EQ(snd_delete(running), 0);
    release.join();
    EXPECT_TRUE(waited) << "the delete did not wait for the running conversion";
    EXPECT_EQ(snd_is_playing(running), -1);
    EXPECT_EQ(snd_is_playing(dropped), -1);
    EXPECT_EQ(played_alone(kept), expected);
    snd_finish_background_conversions();
    EXPECT_EQ(said.text(), "");
    EXPECT_EQ(platform_test_sound_conversions_running(), 0);
}

// snd_load returns before it opens the file: files missing when their loads
// were asked for, and written afterwards, play as loads at once of the same
// files do, whether the worker reads one (held running while they are
// written) or the play loads it (still queued behind it).
TEST_F(PlatformSoundBackground, ALoadReadsItsFileOnlyAfterItReturned) {
    const std::vector<unsigned char> wav = resampled_wav();
    const std::vector<unsigned char> ogg = sine_ogg(1, 22050, 22050);
    const std::vector<int16_t> expected_wav = played_alone(snd_load(file("now.wav", wav).c_str()));
    const std::vector<int16_t> expected_ogg = played_alone(snd_load(file("now.ogg", ogg).c_str()));
    ASSERT_GT(expected_wav.size(), 2u * 88000);
    ASSERT_GT(expected_ogg.size(), 2u * 44000);

    const std::string held_path = folder + "/held.wav";
    const std::string queued_wav_path = folder + "/queued.wav";
    const std::string queued_ogg_path = folder + "/queued.ogg";
    platform_test_pause_sound_conversions(true);
    snd_convert_in_background(1);
    CapturedStderr said;
    const int held = snd_load(held_path.c_str());
    const int queued_wav = snd_load(queued_wav_path.c_str());
    const int queued_ogg = snd_load(queued_ogg_path.c_str());
    snd_convert_in_background(0);
    ASSERT_GT(held, 0);
    ASSERT_GT(queued_wav, held);
    ASSERT_GT(queued_ogg, queued_wav);
    ASSERT_TRUE(worker_holds(1));
    file("held.wav", wav);
    file("queued.wav", wav);
    file("queued.ogg", ogg);

    EXPECT_EQ(played_alone(queued_wav), expected_wav);
    EXPECT_EQ(played_alone(queued_ogg), expected_ogg);
    platform_test_pause_sound_conversions(false);
    EXPECT_EQ(played_alone(held), expected_wav);
    EXPECT_EQ(said.text(), "");  // no file was missing when read
}

// A file that cannot load says so in the same words loaded at once or in the
// background; at once the load gives -1, in the background a handle that
// plays nothing (and says so once), until it is deleted.
TEST_F(PlatformSoundBackground, FailedLoadsSayTheSameAndTheirHandlesPlayNothing) {
    struct Case {
        const char* name;
        bool write;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.wav", false, {}, "No such file or directory"},
        {"empty.wav", true, {}, "empty"},
        {"junk.wav", true, {'R', 'I', 'F', 'F', 1, 2, 3}, "not a WAV or Ogg Vorbis file it can play"},
        {"bad.ogg", true, {'O', 'g', 'g', 'S', 0, 0, 0, 0, 9, 9}, "not a WAV or Ogg Vorbis file it can play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each path is named once only, so each mode has a file of its own.
        const std::string at_once = folder + "/at-once-" + c.name;
        const std::string later = folder + "/later-" + c.name;
        if (c.write) {
            write_bytes(at_once, c.bytes);
            write_bytes(later, c.bytes);
        }
        {
            CapturedStderr said;
            EXPECT_EQ(snd_load(at_once.c_str()), -1);
            EXPECT_EQ(said.text(), "Cannot load the sound " + at_once + ": " + c.reason + "\n");
        }
        int handle = 0;
        {
            CapturedStderr said;
            snd_convert_in_background(1);
            handle = snd_load(later.c_str());
            snd_convert_in_background(0);
            EXPECT_GT(handle, 0);
            EXPECT_EQ(snd_play(handle, SOUND_PLAY_LOOP, 1), -1);  // waits for the load
            EXPECT_EQ(said.text(), "Cannot load the sound " + later + ": " + c.reason + "\n");
        }
        ASSERT_GT(handle, 0);
        CapturedStderr said;
        EXPECT_EQ(snd_is_playing(handle), 0);
        EXPECT_EQ(snd_set_volume(100, handle), 0);
        EXPECT_EQ(snd_play(handle, SOUND_PLAY_BACKGROUND, 1), -1);
        EXPECT_EQ(snd_is_playing(handle), 0);
        for (int16_t sample : pump(256)) ASSERT_EQ(sample, 0);
        EXPECT_EQ(snd_stop(handle), 0);
        EXPECT_EQ(said.text(), "");
        EXPECT_EQ(snd_delete(handle), 0);
        EXPECT_EQ(snd_is_playing(handle), -1);
        EXPECT_EQ(snd_play(handle, SOUND_PLAY_BACKGROUND, 1), -1);
    }
}

// Ending the worker (the device closing) with loads queued: the one it held
// is finished first, the queued ones load where they are first played, and
// a background load after it starts a worker again.
TEST_F(PlatformSoundBackground, ClosingWithLoadsQueuedLeavesThemToTheirFirstUse) {
    const std::string path = file("tone.wav", resampled_wav());
    const std::vector<int16_t> expected = played_alone(snd_load(path.c_str()));

    platform_test_pause_sound_conversions(true);
    snd_convert_in_background(1);
    const int held = snd_load(path.c_str());
    const int queued = snd_load(path.c_str());
    const int deleted = snd_load(path.c_str());
    snd_convert_in_background(0);
    ASSERT_TRUE(worker_holds(1));
    platform_test_close_audio_device();
    EXPECT_EQ(platform_test_sound_conversions_running(), 0);
    EXPECT_EQ(snd_delete(deleted), 0);
    EXPECT_EQ(played_alone(queued), expected);
    EXPECT_EQ(played_alone(held), expected);

    snd_convert_in_background(1);
    const int after = snd_load(path.c_str());
    snd_convert_in_background(0);
    ASSERT_TRUE(worker_holds(1));  // a new worker, still paused, holds it
    platform_test_pause_sound_conversions(false);
    EXPECT_EQ(played_alone(after), expected);
}

// The queue holds one entry per slot, kept until the worker passes it even
// for a load deleted while queued: with it full, snd_load loads at once
// (a missing file then gives -1 and its message there and then).
TEST_F(PlatformSoundBackground, AFullQueueLoadsOnTheCallingThread) {
    constexpr int QUEUE_ENTRIES = 1024;  // the sound slots
    const std::string path = file("tone.wav", resampled_wav());
    const std::vector<int16_t> expected = played_alone(snd_load(path.c_str()));
    const std::string missing = folder + "/missing.wav";

    platform_test_pause_sound_conversions(true);
    snd_convert_in_background(1);
    const int held = snd_load(path.c_str());
    ASSERT_TRUE(worker_holds(1));  // taken off the queue
    CapturedStderr filling;
    int queued = 0;
    for (int i = 0; i < QUEUE_ENTRIES; ++i) {
        const int handle = snd_load(missing.c_str());
        queued += handle > 0 ? 1 : 0;
        snd_delete(handle);
    }
    const std::string while_filling = filling.text();
    CapturedStderr full;
    const int refused = snd_load(missing.c_str());
    const std::string when_full = full.text();
    snd_convert_in_background(0);
    EXPECT_EQ(queued, QUEUE_ENTRIES);
    EXPECT_EQ(while_filling, "");
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(when_full, "Cannot load the sound " + missing + ": No such file or directory\n");
    platform_test_pause_sound_conversions(false);
    EXPECT_EQ(played_alone(held), expected);
}

// ---- the device ----------------------------------------------------------------

TEST(PlatformSoundDevice, OpensOnTheDummyDriverAndSoundsEndInRealPlay) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(platform_audio_open(), 0);
    EXPECT_EQ(platform_audio_open(), 0);  // a second open keeps the device
    // Playing through the running device: a one-frame sound ends on its own.
    char folder_pattern[] = "/tmp/zorvath-device-XXXXXX";
    ASSERT_NE(mkdtemp(folder_pattern), nullptr);
    const std::string path = std::string(folder_pattern) + "/one.wav";
    write_bytes(path, plain_wav(ramp(1)));
    const int handle = snd_load(path.c_str());
    ASSERT_GT(handle, 0);
    snd_play(handle, SOUND_PLAY_BACKGROUND, 1);
    test_support::poll_until([handle] { return snd_is_playing(handle) != 1; });
    EXPECT_EQ(snd_is_playing(handle), 0);
    snd_delete(handle);
    platform_audio_close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::remove(path.c_str());
    rmdir(folder_pattern);
}

TEST(PlatformSoundDevice, FallsBackToDummyWhenTheChosenDriverCannotOpen) {
    // With no sound card the alsa device fails to open; the layer then runs on
    // the dummy driver. With a card it simply opens.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "", SDL_HINT_OVERRIDE);
        GTEST_SKIP() << "alsa is not available here";
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform_audio_open(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    const char* driver = SDL_GetCurrentAudioDriver();
    ASSERT_NE(driver, nullptr);
    if (std::strcmp(driver, "alsa") == 0) {
        EXPECT_EQ(said, "");
    } else {
        // One line with the reason, none of the sound library's own.
        EXPECT_STREQ(driver, "dummy");
        EXPECT_EQ(said.rfind("Sound is off: no sound device could be opened (ALSA", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
    platform_audio_close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
