// Sound effects and music on the real mixer under SDL's dummy audio driver:
// request cool-downs, the silence rule, loops, the effect loaders, and the
// music sets and slots. The sounds are written at test time into a fresh
// folder that the tests run in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/snd_mixer.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "services/sound.h"
#include "tests/support/test_support.h"
#include "tools/ogg_encoder.h"

namespace fs = std::filesystem;

namespace {

// Shared by both generators and written into the WAV header as well, so the header and the sample
// count stay in step.
constexpr int SAMPLE_RATE = 11025;
// Long enough to be still playing when looked at.
constexpr int EFFECT_SECONDS = 3;
// The music tests switch, stop and mix the same piece several times, so a track must outlast a
// whole test: 30 s is 330750 samples.
constexpr int MUSIC_SECONDS = 30;

// Builds a 44-byte header followed by unsigned 8-bit mono samples. One sample is one byte, so the
// same number serves as sample count and data size: 3 s gives 33075 of each.
std::vector<uint8_t> make_wav(int seconds) {
    const uint32_t samples = uint32_t(SAMPLE_RATE * seconds);
    std::vector<uint8_t> bytes;
    // Bytes go out lowest first, as RIFF wants, whatever the byte order of the host.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 4 for WAVE, 24 for the format chunk and
    // 8 for the data header make 36, plus the samples.
    put32(36 + samples);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(SAMPLE_RATE);
    // Bytes per second, equal to the sample rate only because a mono 8-bit frame is one byte; it
    // must change along with the channel or bit fields below.
    put32(SAMPLE_RATE);
    put16(1);
    put16(8);
    tag("data");
    put32(samples);
    // A square wave, 20 samples low and 20 high, each 32 away from the 0x80 midpoint. Its level is
    // the same all along, so a peak measured anywhere in the effect can be compared with another.
    for (uint32_t i = 0; i < samples; ++i) bytes.push_back((i / 20) % 2 ? 0xA0 : 0x60);
    return bytes;
}

// A steady sine at 0.3 of full scale. Vorbis is lossy, so the decoded peak is only close to that,
// and the music volume test allows a wider margin than the effects one.
std::vector<uint8_t> make_ogg(int seconds) {
    std::vector<float> samples(static_cast<size_t>(SAMPLE_RATE) * seconds);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * float(std::sin(double(i) * 0.2));
    return encode_ogg_vorbis(samples.data(), int(samples.size()), 1, SAMPLE_RATE, 0.0f);
}

// Paths are relative, so the files land under the current working folder. A failed assertion
// leaves only this function; the caller carries on with the failure recorded.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Not every path in the effect table is here. EffectTableNamesTheStartUpFiles needs
// enemy_shot1.wav to be absent, so adding it would break that test.
const char* const EFFECT_FILES[] = {
    "data/se/cursor.wav",
    "data/se/jikidash.wav",
    "data/se/enemy_shot8.wav",
    "data/se/jikishot1.wav",
    "data/se/jikishot2.wav",
    "data/se/jikishot3.wav",
    "data/se/jikishot4.wav",
    "data/se/jikishot5.wav",
    "data/se/jikishot6.wav",
    "data/se/cruster.wav",
    "data/se/mech3.wav",
    "data/se/mech4.wav",
    "data/se/stage1/yusou1.wav",
    "data/se/stage1/chijou_senkan.wav",
    "data/se/stage5/transform.wav",
    "data/se/stage5/beam1.wav",
    "data/se/stage5/beam2.wav",
    "data/se/stage6/bossbeam.wav",
    "data/se/stage6/punch.wav",
    "data/se/stage6/sinboss.wav",
    "data/se/stage6/ootama.wav",
    "data/se/stage6/dengeki.wav",
};
// All tracks hold the same tone; the tests tell them apart by logged path and by handle, not by
// sound.
const char* const MUSIC_FILES[] = {
    "data/music/stage1.ogg", "data/music/stage2.ogg", "data/music/stage3.ogg", "data/music/stage4.ogg",
    "data/music/stage5.ogg", "data/music/stage6.ogg", "data/music/boss.ogg",   "data/music/boss2.ogg",
    "data/music/boss3.ogg",  "data/music/clear.ogg",  "data/music/staff.ogg",  "data/music/gameover.ogg",
};

// The sounds' folder, kept for the whole suite.
test_support::TempFolder sound_folder;
test_support::ScopedWorkingFolder inside_sound_folder;

// Keeps the order of the log and drops entries that are not sounds, so tests can compare the
// result with an exact list of loads.
std::vector<std::string> logged_sound_loads() {
    std::vector<std::string> paths;
    for (int i = 0; i < platform_test_load_log_size(); ++i) {
        const PlatformLoadRecord* record = platform_test_load_log_entry(i);
        if (record && record->sound) paths.push_back(record->path);
    }
    return paths;
}

// snd_is_playing has three answers here: 1 for playing, 0 for stopped and -1 for a deleted handle.
// The last two both come out false, so tests that care about deletion call it directly.
bool playing(int handle) { return snd_is_playing(handle) == 1; }

// The loudest sample of what the mixer puts out next.
int output_peak() {
    // Mixing moves the playing voices on, so two calls measure different stretches of the sound.
    static int16_t out[4096 * SND_OUTPUT_CHANNELS];
    snd_mix_all_voices(out, 4096);
    int peak = 0;
    for (int16_t sample : out) peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

// Two suite names below are aliases of this class, and googletest runs the suite set-up and
// tear-down once for each name. The folder and the platform must therefore stand being made, torn
// down and made again in one process.
class SoundFixture : public ::testing::Test {
protected:
    // The order matters: the folder is entered before the relative paths are written, and the
    // headless drivers are chosen before sys_init opens the devices.
    static void SetUpTestSuite() {
        ASSERT_TRUE(sound_folder.make("zorvath-sound-"));
        ASSERT_TRUE(inside_sound_folder.enter(sound_folder.path()));
        const std::vector<uint8_t> wav = make_wav(EFFECT_SECONDS);
        for (const char* path : EFFECT_FILES) write_file(path, wav);
        const std::vector<uint8_t> ogg = make_ogg(MUSIC_SECONDS);
        for (const char* path : MUSIC_FILES) write_file(path, ogg);
        platform_test_use_headless_drivers();
        sys_set_caption("ZorvathSoundTests");
        sys_set_window_mode(1);
        ASSERT_EQ(sys_init(), 0);
        snd_set_load_mode(2);
    }
    // Sounds go while the mixer is still up, and the working folder is left before it is removed,
    // since some systems refuse to delete a current folder.
    static void TearDownTestSuite() {
        release_all_sounds();
        sys_end();
        EXPECT_TRUE(inside_sound_folder.leave());
        sound_folder.remove();
    }
    // Clears all the sound state that the services keep in globals. The cool-down test also calls
    // it by hand between its rows.
    void SetUp() override {
        release_all_sounds();
        se_volume = 100;
        music_volume = 100;
        music_fade = 1000;
        stage_number = 1;
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        // Marks no set as loaded. Asking for the set already loaded loads nothing, so a number
        // left from an earlier test could make load_music_set skip its work.
        music_set = -1;
        music_playing = -1;
        platform_test_log_loads(true);
        platform_test_clear_load_log();
    }
    void TearDown() override { platform_test_log_loads(false); }

    // One frame of the effects: the requests cleared, the scene's requests, the play.
    static bool request_frame(int id) {
        // The id indexes sound_requests directly, so it must be a valid one. The result is read
        // before update_sound_effects runs, and it is true only if the two requests leave the
        // entry at exactly 1.
        clear_sound_requests();
        request_sound(id);
        request_sound(id);  // a second requester in the same frame
        const bool accepted = sound_requests[id] == 1;
        update_sound_effects();
        return accepted;
    }
};

// ---- effects -------------------------------------------------------------------

using SoundMusicEffects = SoundFixture;
using SoundMusicSets = SoundFixture;

// Running 3 * period + 1 frames covers four accepted requests: with period 4, frames 0, 4, 8 and
// 12 are taken and the nine others refused. Ids 48 to 50 have periods that depend on the stage. No
// sound is loaded, so the cool-down is shown to work without a handle.
TEST_F(SoundMusicEffects, RequestsEveryFrameAreTakenOncePerCooldown) {
    struct Case {
        int id;
        int16_t stage;
        int period;
    } cases[] = {
        {3, 1, 4},  {4, 1, 8},   {5, 1, 12}, {8, 1, 6},   {25, 1, 4}, {46, 1, 4},  {47, 5, 4},
        {48, 1, 4}, {48, 5, 20}, {49, 3, 4}, {49, 5, 20}, {50, 6, 8}, {50, 5, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " stage " << c.stage);
        // The row before ends on an accepted request, so its cool-down is still running; id 48
        // comes twice in a row and would be refused at frame 0.
        SetUp();
        stage_number = c.stage;
        EXPECT_EQ(sound_cooldown_frames(c.id), c.period);
        for (int frame = 0; frame < 3 * c.period + 1; ++frame) {
            EXPECT_EQ(request_frame(c.id), frame % c.period == 0) << "frame " << frame;
        }
    }
    request_sound(-1);  // ids outside 0..50 are ignored
    request_sound(SOUND_COUNT);
    update_sound_effects();
}

TEST_F(SoundMusicEffects, RequestedEffectPlaysFromItsStartAfterTheScene) {
    load_sound_effect(25, "data/se/cursor.wav");
    ASSERT_GT(sound_handles[25], 0);
    clear_sound_requests();
    request_sound(25);
    EXPECT_FALSE(playing(sound_handles[25]));  // only noted until the frame's sound step
    update_sound_effects();
    EXPECT_TRUE(playing(sound_handles[25]));
    stop_all_sounds();
    EXPECT_FALSE(playing(sound_handles[25]));
}

TEST_F(SoundMusicEffects, SilenceNeitherPlaysNorCountsDownNorLoops) {
    load_sound_effect(25, "data/se/cursor.wav");
    load_sound_effect(29, "data/se/jikidash.wav");
    se_volume = 0;
    EXPECT_TRUE(request_frame(25));
    // The first request set the cool-down to 4, and at volume 0 the update does not lower it, so
    // all ten requests are refused and the 4 is still there below.
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(request_frame(25));
    EXPECT_FALSE(playing(sound_handles[25]));
    EXPECT_EQ(sound_cooldowns[25], 4);
    set_sound_loop(29, 1);
    EXPECT_FALSE(playing(sound_handles[29]));
    se_volume = 25;
    // The count resumes from 4: each refused frame requests first and then counts down, 4 to 3, 2,
    // 1 and 0, so the fifth frame is the first to be accepted.
    for (int frame = 0; frame < 4; ++frame) EXPECT_FALSE(request_frame(25));
    EXPECT_TRUE(request_frame(25));
    EXPECT_TRUE(playing(sound_handles[25]));
}

TEST_F(SoundMusicEffects, LoopsStartAndStopOutsideTheRequests) {
    load_sound_effect(29, "data/se/jikidash.wav");
    set_sound_loop(29, 1);
    EXPECT_TRUE(playing(sound_handles[29]));
    // A loop goes straight to the mixer, leaving neither a request nor a cool-down that could hold
    // back a later request for the same id.
    EXPECT_EQ(sound_requests[29], 0);
    EXPECT_EQ(sound_cooldowns[29], 0);
    set_sound_loop(29, 0);
    EXPECT_FALSE(playing(sound_handles[29]));
    set_sound_loop(SOUND_COUNT, 1);  // guarded
}

TEST_F(SoundMusicEffects, EffectTableNamesTheStartUpFiles) {
    EXPECT_STREQ(sound_effect_path(25), "data/se/cursor.wav");
    EXPECT_STREQ(sound_effect_path(3), "data/se/enemy_shot1.wav");
    EXPECT_STREQ(sound_effect_path(19), "data/se/enemy_shot5.wav");
    EXPECT_STREQ(sound_effect_path(46), "data/se/blade.wav");
    // Besides the out-of-range -1 and 51, these are the nine ids that the start-up load leaves
    // alone.
    for (int id : {-1, 0, 1, 2, 21, 33, 47, 48, 49, 50, 51}) EXPECT_EQ(sound_effect_path(id), nullptr) << id;
    load_common_sound_effects();
    const std::vector<std::string> loads = logged_sound_loads();
    // 51 ids less the nine without a path. The first and last loads are those of ids 3 and 46, the
    // lowest and highest ids that have one.
    ASSERT_EQ(loads.size(), 42u);
    EXPECT_EQ(loads.front(), "data/se/enemy_shot1.wav");
    EXPECT_EQ(loads.back(), "data/se/blade.wav");
    EXPECT_GT(sound_handles[25], 0);  // written by the fixture
    // No such file here: loaded in the background, its handle plays nothing.
    EXPECT_GT(sound_handles[3], 0);
    EXPECT_EQ(snd_play(sound_handles[3], SOUND_PLAY_BACKGROUND, 1), -1);
    EXPECT_EQ(snd_is_playing(sound_handles[3]), 0);
    EXPECT_EQ(sound_handles[21], 0);  // the stage loads it
}

TEST_F(SoundMusicEffects, LoadoutAndStageLoadersReplaceTheirHandles) {
    struct Loadout {
        int main_weapon, special_weapon;
        std::vector<std::string> loads;
    } loadouts[] = {
        {0, 0, {"data/se/jikishot1.wav", "data/se/jikishot6.wav", "data/se/cruster.wav"}},
        {1, 1, {"data/se/jikishot2.wav", "data/se/jikishot5.wav"}},
        {2, 2, {"data/se/jikishot3.wav", "data/se/jikishot4.wav"}},
    };
    for (const Loadout& loadout : loadouts) {
        // Taken before the loaders overwrite it, to check that the old sound was deleted and not
        // just forgotten. It is 0 on the first pass, as SetUp released everything.
        const int old_shot = sound_handles[0];
        platform_test_clear_load_log();
        load_main_weapon_sound(loadout.main_weapon);
        load_special_weapon_sounds(loadout.special_weapon);
        EXPECT_EQ(logged_sound_loads(), loadout.loads);
        EXPECT_GT(sound_handles[0], 0);
        EXPECT_GT(sound_handles[1], 0);
        if (old_shot > 0) {
            EXPECT_EQ(snd_is_playing(old_shot), -1);  // deleted
        }
    }
    EXPECT_GT(sound_handles[2], 0);  // the cluster bomb's sound stays with other loadouts

    // The rows build on each other without a reset, so each also checks that the stage before was
    // cleared: 21 must go on entering stage 5, and 49 and 50 on entering stage 2. The unknown
    // stage 99 loads nothing and still empties all six.
    struct Stage {
        int stage;
        std::vector<int> loaded;
    } stages[] = {
        {1, {21, 47, 48}}, {5, {47, 48, 49, 50}}, {6, {33, 47, 48, 49, 50}}, {2, {33, 47, 48}}, {99, {}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.stage);
        load_stage_sound_effects(stage.stage);
        for (int id : {21, 33, 47, 48, 49, 50}) {
            const bool expected = std::find(stage.loaded.begin(), stage.loaded.end(), id) != stage.loaded.end();
            EXPECT_EQ(sound_handles[id] != 0, expected) << id;
        }
    }
    release_all_sounds();
    for (int id = 0; id < SOUND_COUNT; ++id) EXPECT_EQ(sound_handles[id], 0) << id;
}

// Measures the peak at volume 100 once, then expects each row to scale it. The volume becomes a
// whole number out of 255: 40 gives 102, 60 gives 153 and 20 gives 51.
TEST_F(SoundMusicEffects, EveryEffectPlaysAtTheSetVolumeHoweverItIsLoaded) {
    load_sound_effect(25, "data/se/cursor.wav");
    request_frame(25);
    const int full = output_peak();
    // Guards against a silent mixer, whose zero peaks would make the comparisons below
    // meaningless.
    ASSERT_GT(full, 1000);
    stop_all_sounds();
    struct Case {
        const char* name;
        int16_t volume;
        void (*load)();
        int id;
    } cases[] = {
        {"a weapon's effect at a game start", 40, [] { load_main_weapon_sound(WEAPON_RIOT_GUN); }, 0},
        {"a stage's effect", 60, [] { load_stage_sound_effects(6); }, 50},
        {"the sound page", 20, [] { apply_se_volume(); }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        se_volume = c.volume;
        c.load();
        // Id 25 was requested at the top with a cool-down of 4 frames, and the third row comes
        // only three frames later, so it would be refused without this.
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        ASSERT_TRUE(request_frame(c.id));
        const double expected = full * double(c.volume * 255 / 100) / 255.0;
        EXPECT_NEAR(output_peak(), expected, full * 0.01 + 1);
        // Leaves no voice running, or the next row's peak would be the sum of two effects.
        stop_all_sounds();
    }
}

TEST_F(SoundMusicSets, MusicVolumeIsTheSettingScaledByTheFade) {
    music_volume = 100;
    load_music_set(1);
    play_music_slot(0);
    const int full = output_peak();
    ASSERT_GT(full, 1000);
    music_volume = 60;
    // Must come after load_music_set, which puts the fade back to 1000.
    music_fade = 500;
    apply_music_volume();  // 60 * 255 / 100 = 153, * 500 / 1000 = 76
    EXPECT_NEAR(output_peak(), full * 76 / 255.0, full * 0.03 + 1);
}

// ---- music ---------------------------------------------------------------------

TEST_F(SoundMusicSets, EachKindLoadsItsTracksWithTheirPlayTypes) {
    // A type of -1 stands for an empty slot, whose handle must be 0 or less. Kind 9 puts one file
    // in two slots and loads it twice. The kinds without tracks come after loaded ones, so they
    // also show that the old handles are dropped.
    struct Case {
        int kind;
        std::vector<std::string> loads;
        int32_t types[3];
    } cases[] = {
        {1, {"data/music/stage1.ogg", "data/music/boss.ogg", "data/music/clear.ogg"}, {3, 3, 1}},
        {3, {"data/music/stage3.ogg", "data/music/boss.ogg", "data/music/clear.ogg"}, {3, 3, 1}},
        {4, {"data/music/stage4.ogg", "data/music/boss2.ogg", "data/music/clear.ogg"}, {3, 3, 1}},
        {5, {"data/music/stage5.ogg", "data/music/boss2.ogg", "data/music/clear.ogg"}, {3, 3, 1}},
        {6, {"data/music/stage6.ogg", "data/music/boss3.ogg", "data/music/clear.ogg"}, {3, 3, 1}},
        {8, {"data/music/staff.ogg"}, {1, -1, -1}},
        {9, {"data/music/gameover.ogg", "data/music/gameover.ogg"}, {1, 1, -1}},
        {0, {}, {-1, -1, -1}},
        {7, {}, {-1, -1, -1}},
        {42, {}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        platform_test_clear_load_log();
        // Any value other than 1000 would do; it lets the check at the end see that loading resets
        // the fade.
        music_fade = 300;
        load_music_set(c.kind);
        EXPECT_EQ(logged_sound_loads(), c.loads);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(music_play_types[slot], c.types[slot]) << slot;
            EXPECT_EQ(music_handles[slot] > 0, c.types[slot] != -1) << slot;
        }
        EXPECT_EQ(music_set, c.kind);
        EXPECT_EQ(music_playing, -1);
        EXPECT_EQ(music_fade, 1000);
    }
}

TEST_F(SoundMusicSets, SlotsSwitchWithoutRestartingAndKeepLeavesThemAlone) {
    load_music_set(1);
    play_music_slot(MUSIC_STAGE);
    EXPECT_TRUE(playing(music_handles[0]));
    EXPECT_EQ(music_playing, 0);
    play_music_slot(MUSIC_KEEP);
    EXPECT_EQ(music_playing, 0);
    EXPECT_TRUE(playing(music_handles[0]));
    // A different constant from the plain slot numbers, yet it ends in slot 1.
    play_music_slot(MUSIC_BOSS_ALT);  // the boss theme
    EXPECT_EQ(music_playing, 1);
    EXPECT_FALSE(playing(music_handles[0]));
    EXPECT_TRUE(playing(music_handles[1]));
    stop_all_sounds();  // the effects only: the music plays on
    EXPECT_TRUE(playing(music_handles[1]));
    play_music_slot(MUSIC_CLEAR);
    EXPECT_TRUE(playing(music_handles[2]));
    EXPECT_FALSE(playing(music_handles[1]));
    // A piece that has ended is not started again by asking for its slot.
    snd_stop(music_handles[2]);
    play_music_slot(MUSIC_CLEAR);
    EXPECT_FALSE(playing(music_handles[2]));
    // Slot 4 does not exist in a set of three, so the request is ignored and slot 2 stays the
    // current one.
    play_music_slot(4);
    EXPECT_EQ(music_playing, 2);
    play_music_slot(MUSIC_STAGE);
    ASSERT_TRUE(playing(music_handles[0]));
    stop_music();
    EXPECT_EQ(music_playing, -1);
    EXPECT_FALSE(playing(music_handles[0]));
}

// Set 8 fills slot 0 only. Moving to slot 1 still stops the staff piece and records the new slot,
// so music_playing alone does not prove that something is heard.
TEST_F(SoundMusicSets, AnEmptySlotIsTakenButPlaysNothing) {
    load_music_set(8);
    play_music_slot(0);
    EXPECT_TRUE(playing(music_handles[0]));
    play_music_slot(1);
    EXPECT_EQ(music_playing, 1);
    EXPECT_FALSE(playing(music_handles[0]));
}

TEST_F(SoundMusicSets, ReloadingTheSameSetKeepsThePlayAndAnotherSetStopsIt) {
    load_music_set(2);
    play_music_slot(0);
    const int theme = music_handles[0];
    // Forgets the first load, so the empty log below speaks for the second call only.
    platform_test_clear_load_log();
    load_music_set(2);
    EXPECT_TRUE(logged_sound_loads().empty());
    EXPECT_EQ(music_handles[0], theme);
    EXPECT_TRUE(playing(theme));
    EXPECT_EQ(music_playing, 0);
    load_music_set(0);
    EXPECT_EQ(snd_is_playing(theme), -1);  // deleted
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(music_handles[slot], 0);
    // Set 0 has no tracks, but the slot is recorded all the same.
    play_music_slot(0);
    EXPECT_EQ(music_playing, 0);
}

// A request at volume 0 must leave music_playing at -1. Were slot 0 recorded as current, the
// second play_music_slot(0) would count as already playing and the music would stay silent after
// the volume is raised.
TEST_F(SoundMusicSets, SilentMusicStartsNothingUntilTheVolumeIsRaised) {
    music_volume = 0;
    load_music_set(1);
    play_music_slot(0);
    EXPECT_EQ(music_playing, -1);
    EXPECT_FALSE(playing(music_handles[0]));
    music_volume = 50;
    apply_music_volume();
    play_music_slot(0);
    EXPECT_EQ(music_playing, 0);
    EXPECT_TRUE(playing(music_handles[0]));
}

}  // namespace
