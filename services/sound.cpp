// Sound effects: requests noted during the frame and played once after the
// scene, each with a short cool-down so that many requesters in the same few
// frames play it once; a few explicit loops. Music: a set of up to three slots
// of which the world asks for one every frame.
// Its tables are laid out by hand (or by their generator), not by the formatter.
// clang-format off
#include "services/sound.h"

#include "platform/platform.h"
#include "records/game_state.h"
#include "records/stage_table.h"

// Plays sound effects and music through integer handles kept in global arrays. An effect request
// sets a flag and starts that effect's cool-down; update_sound_effects later plays the flagged
// effects and counts the cool-downs, and clear_sound_requests has to run between frames or the
// same flags play again. Music is loaded a set at a time, and play_music_slot can then be asked
// for the same slot repeatedly because it acts only on a change. Loading a set comes before
// playing from it, since loading resets music_playing. Volumes reach a handle when it is loaded
// and whenever the apply functions run.
int sound_handles[SOUND_COUNT];
uint8_t sound_requests[SOUND_COUNT];
int16_t sound_cooldowns[SOUND_COUNT];
int music_handles[3];
int32_t music_play_types[3];
int16_t music_set;
int16_t music_playing;
int16_t music_request;
int16_t music_fade;
int16_t se_volume;
int16_t music_volume;

namespace {

constexpr int MUSIC_SLOT_COUNT = 3;
constexpr int MUSIC_FADE_FULL = 1000;
constexpr int HANDLE_VOLUME_MAX = 255;
constexpr int SOUND_BUFFERS = 3;
// Passed unchanged as the last argument of both snd_load calls here.
constexpr int SOUND_LOAD_UNUSED = -1;
// Marks a music slot with no file. Playing and stopping test for it, so a slot that was never
// loaded does not reach snd_play.
constexpr int NO_PLAY_TYPE = -1;
constexpr int FROM_START = 1;

constexpr int COOLDOWN_DEFAULT = 4;
constexpr int COOLDOWN_ENEMY_SHOT8 = 8;
constexpr int COOLDOWN_VERNIER = 12;
constexpr int COOLDOWN_HIT = 6;
constexpr int COOLDOWN_STAGE_EFFECT_50 = 8;
// Applies to the effects 48, 49 and 50, and just in stages whose row sets slow_beam_sounds;
// elsewhere those ids use 4, 4 and 8 frames.
constexpr int COOLDOWN_STAGE5_BEAMS = 20;

constexpr int STAGE_SOUND_COUNT = 6;
// Gives the effect id for each column of STAGE_SOUND_FILES, so the two must keep the same order:
// column 2 of a stage's row is loaded as effect 47.
constexpr int STAGE_SOUND_IDS[STAGE_SOUND_COUNT] = {SOUND_STAGE_21, SOUND_STAGE_33, SOUND_STAGE_47,
                                                    SOUND_STAGE_48, SOUND_STAGE_49, SOUND_STAGE_50};
// Holds the same six ids as STAGE_SOUND_IDS in another order. An id added to one belongs in the
// other too, or a stage change would leave the old stage's effect loaded.
constexpr int STAGE_RELEASE_ORDER[STAGE_SOUND_COUNT] = {SOUND_STAGE_47, SOUND_STAGE_48, SOUND_STAGE_49,
                                                        SOUND_STAGE_50, SOUND_STAGE_21, SOUND_STAGE_33};
constexpr int ASSET_STAGE_COUNT = 7;

// The start-up effects by id; null where the loadout or the stage loads it.
const char* const COMMON_SOUND_FILES[SOUND_COUNT] = {
    nullptr,                        // 0 main weapon (loadout)
    nullptr,                        // 1 special weapon (loadout)
    nullptr,                        // 2 cluster bomb (loadout)
    "data/se/enemy_shot1.wav",      // 3
    "data/se/enemy_shot8.wav",      // 4
    "data/se/jikivernier.wav",      // 5
    "data/se/item_p.wav",           // 6
    "data/se/char_death.wav",       // 7
    "data/se/hit.wav",              // 8
    "data/se/shieldon.wav",         // 9
    "data/se/damage.wav",           // 10
    "data/se/boss_death.wav",       // 11
    "data/se/enemy_death0.wav",     // 12
    "data/se/enemy_death1.wav",     // 13
    "data/se/enemy_death2.wav",     // 14
    "data/se/hougeki.wav",          // 15
    "data/se/enemy_shot2.wav",      // 16
    "data/se/enemy_shot3.wav",      // 17
    "data/se/enemy_shot4.wav",      // 18
    "data/se/enemy_shot5.wav",      // 19
    "data/se/jikidashstop.wav",     // 20
    nullptr,                        // 21 stage
    "data/se/quake.wav",            // 22
    "data/se/item_t.wav",           // 23
    "data/se/item_l.wav",           // 24
    "data/se/cursor.wav",           // 25
    "data/se/ok.wav",               // 26
    "data/se/cancel.wav",           // 27
    "data/se/enemy_shot6.wav",      // 28
    "data/se/jikidash.wav",         // 29
    "data/se/vrel_down.wav",        // 30
    "data/se/jump1.wav",            // 31
    "data/se/jump2.wav",            // 32
    nullptr,                        // 33 stage
    "data/se/quake2.wav",           // 34
    "data/se/charge.wav",           // 35
    "data/se/enemy_shot7.wav",      // 36
    "data/se/hatch.wav",            // 37
    "data/se/shieldhit.wav",        // 38
    "data/se/pile.wav",             // 39
    "data/se/op_dash.wav",          // 40
    "data/se/op_jikishot.wav",      // 41
    "data/se/mech.wav",             // 42
    "data/se/mech2.wav",            // 43
    "data/se/enemy_dash.wav",       // 44
    "data/se/warp.wav",             // 45
    "data/se/blade.wav",            // 46
    nullptr,                        // 47 stage
    nullptr,                        // 48 stage
    nullptr,                        // 49 stage
    nullptr,                        // 50 stage
};

// The stage's own effects in the order 21, 33, 47, 48, 49, 50, by asset stage 1 to 7.
const char* const STAGE_SOUND_FILES[ASSET_STAGE_COUNT][STAGE_SOUND_COUNT] = {
    {"data/se/mech3.wav", nullptr, "data/se/stage1/yusou1.wav", "data/se/stage1/chijou_senkan.wav", nullptr,
     nullptr},
    {nullptr, "data/se/mech4.wav", "data/se/stage2/fall00.wav", "data/se/stage2/bossarm.wav", nullptr, nullptr},
    {nullptr, nullptr, "data/se/stage3/shokushu1.wav", "data/se/stage3/shokushu2.wav",
     "data/se/stage3/elevator.wav", nullptr},
    {nullptr, "data/se/mech4.wav", "data/se/stage4/contena.wav", nullptr, nullptr, nullptr},
    {nullptr, nullptr, "data/se/stage5/transform.wav", "data/se/stage5/beam1.wav", "data/se/stage5/beam2.wav",
     "data/se/stage5/beam1.wav"},
    {nullptr, "data/se/stage6/bossbeam.wav", "data/se/stage6/punch.wav", "data/se/stage6/sinboss.wav",
     "data/se/stage6/ootama.wav", "data/se/stage6/dengeki.wav"},
    {nullptr, nullptr, "data/se/ending/ed_bokan.wav", nullptr, nullptr, nullptr},
};

// By weapon id.
const char* const MAIN_SHOT_FILES[MAIN_WEAPON_COUNT] = {"data/se/jikishot1.wav", "data/se/jikishot2.wav",
                                                        "data/se/jikishot3.wav"};
const char* const SPECIAL_SHOT_FILES[SPECIAL_WEAPON_COUNT] = {"data/se/jikishot6.wav", "data/se/jikishot5.wav",
                                           "data/se/jikishot4.wav"};
const char* const CLUSTER_FILE = "data/se/cruster.wav";

// One music set: a file and play type per slot (null file: empty slot).
struct MusicTrack {
    // A null file makes load_music_set skip the slot, so the play type beside it is not copied and
    // the slot keeps NO_PLAY_TYPE.
    const char* file;
    int play_type;
};
struct MusicSet {
    MusicTrack slots[MUSIC_SLOT_COUNT];
};
constexpr int FIRST_STAGE_SET = 1, LAST_STAGE_SET = 6;
// Indexed by kind minus FIRST_STAGE_SET, so set 4 is entry 3. Slot order follows MUSIC_STAGE,
// MUSIC_BOSS and MUSIC_CLEAR; the first two loop and the clear piece plays once.
const MusicSet STAGE_MUSIC_SETS[LAST_STAGE_SET] = {
    {{{"data/music/stage1.ogg", SOUND_PLAY_LOOP}, {"data/music/boss.ogg", SOUND_PLAY_LOOP},
      {"data/music/clear.ogg", SOUND_PLAY_BACKGROUND}}},
    {{{"data/music/stage2.ogg", SOUND_PLAY_LOOP}, {"data/music/boss.ogg", SOUND_PLAY_LOOP},
      {"data/music/clear.ogg", SOUND_PLAY_BACKGROUND}}},
    {{{"data/music/stage3.ogg", SOUND_PLAY_LOOP}, {"data/music/boss.ogg", SOUND_PLAY_LOOP},
      {"data/music/clear.ogg", SOUND_PLAY_BACKGROUND}}},
    {{{"data/music/stage4.ogg", SOUND_PLAY_LOOP}, {"data/music/boss2.ogg", SOUND_PLAY_LOOP},
      {"data/music/clear.ogg", SOUND_PLAY_BACKGROUND}}},
    {{{"data/music/stage5.ogg", SOUND_PLAY_LOOP}, {"data/music/boss2.ogg", SOUND_PLAY_LOOP},
      {"data/music/clear.ogg", SOUND_PLAY_BACKGROUND}}},
    {{{"data/music/stage6.ogg", SOUND_PLAY_LOOP}, {"data/music/boss3.ogg", SOUND_PLAY_LOOP},
      {"data/music/clear.ogg", SOUND_PLAY_BACKGROUND}}},
};
const MusicSet ENDING_MUSIC_SET = {{{"data/music/staff.ogg", SOUND_PLAY_BACKGROUND}, {nullptr, 0}, {nullptr, 0}}};
// The piece fills both the stage and the boss slot, so a request for either one finds it. They are
// still separate slots: changing from 0 to 1 stops the piece and starts it from the beginning.
const MusicSet GAME_OVER_MUSIC_SET = {{{"data/music/gameover.ogg", SOUND_PLAY_BACKGROUND},
                                       {"data/music/gameover.ogg", SOUND_PLAY_BACKGROUND},
                                       {nullptr, 0}}};

bool valid_sound_id(int id) { return id >= 0 && id < SOUND_COUNT; }

// Only a result of exactly 1 counts as playing; with any other result the handle is left alone.
void stop_if_playing(int handle) {
    if (snd_is_playing(handle) == 1) snd_stop(handle);
}

// Scales 0..100 to 0..255 in integers, multiplying first so that small settings survive: 50 gives
// 50 * 255 / 100 = 127.
int effect_handle_volume() { return se_volume * HANDLE_VOLUME_MAX / VOLUME_MAX; }

// The setting is scaled and truncated first, then the fade in thousandths is applied. A volume of
// 50 with a fade of 500 gives 127 * 500 / 1000 = 63.
int music_handle_volume() { return (music_volume * HANDLE_VOLUME_MAX / VOLUME_MAX) * music_fade / MUSIC_FADE_FULL; }

// A kind outside 1 to 6, 8 and 9 yields null, which load_music_set treats as a set with three
// empty slots.
const MusicSet* music_set_of_kind(int kind) {
    if (kind >= FIRST_STAGE_SET && kind <= LAST_STAGE_SET) return &STAGE_MUSIC_SETS[kind - FIRST_STAGE_SET];
    if (kind == MUSIC_SET_ENDING) return &ENDING_MUSIC_SET;
    if (kind == MUSIC_SET_GAME_OVER) return &GAME_OVER_MUSIC_SET;
    return nullptr;  // silence
}

// Resets both parallel arrays, so a slot that the next set leaves empty cannot be started with the
// previous set's play type.
void release_music_slots() {
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
        stop_if_playing(music_handles[slot]);
        snd_delete(music_handles[slot]);
        music_handles[slot] = 0;
        music_play_types[slot] = NO_PLAY_TYPE;
    }
}

bool valid_music_slot(int slot) { return slot >= 0 && slot < MUSIC_SLOT_COUNT; }

}  // namespace

// ---- effects ----------------------------------------------------------------

int sound_cooldown_frames(int id) {
    // Looked up on each call, so the same id can get a different cool-down once stage_number
    // changes.
    const bool slow_beams = stage_row(stage_number).slow_beam_sounds;
    switch (id) {
        case SOUND_ENEMY_SHOT_8: return COOLDOWN_ENEMY_SHOT8;
        case SOUND_VERNIER: return COOLDOWN_VERNIER;
        case SOUND_HIT: return COOLDOWN_HIT;
        case SOUND_STAGE_48:
        case SOUND_STAGE_49: return slow_beams ? COOLDOWN_STAGE5_BEAMS : COOLDOWN_DEFAULT;
        case SOUND_STAGE_50: return slow_beams ? COOLDOWN_STAGE5_BEAMS : COOLDOWN_STAGE_EFFECT_50;
        default: return COOLDOWN_DEFAULT;
    }
}

// The cool-down starts with the request, not with the playback. A request in frame 0 sets 4 and
// that frame's update leaves 3; frames 1 to 3 are refused, and frame 4 finds 0 and is accepted,
// provided the update runs once per frame.
void request_sound(int id) {
    if (!valid_sound_id(id) || sound_cooldowns[id] != 0) return;
    sound_requests[id] = 1;
    sound_cooldowns[id] = int16_t(sound_cooldown_frames(id));
}

void clear_sound_requests() {
    for (uint8_t& request : sound_requests) request = 0;
}

void update_sound_effects() {
    // Silenced effects neither play nor count their cool-downs down.
    if (se_volume == 0) return;
    // A flagged effect still sounding is cut off and restarted, so one id does not overlap itself.
    // The flags are left set here; clear_sound_requests resets them.
    for (int id = 0; id < SOUND_COUNT; ++id) {
        if (sound_requests[id] == 1) {
            stop_if_playing(sound_handles[id]);
            snd_play(sound_handles[id], SOUND_PLAY_BACKGROUND, FROM_START);
        }
        if (sound_cooldowns[id] > 0) --sound_cooldowns[id];
    }
}

// Bypasses the request flags and cool-downs and acts at once. Each call with loop 1 restarts the
// effect from its beginning, so it belongs at the moment the loop begins, not in every frame. At
// effect volume zero the call does nothing, whichever loop value is passed.
void set_sound_loop(int id, int loop) {
    if (!valid_sound_id(id) || se_volume == 0) return;
    stop_if_playing(sound_handles[id]);
    if (loop == 1) snd_play(sound_handles[id], SOUND_PLAY_LOOP, FROM_START);
}

void stop_all_sounds() {
    for (int handle : sound_handles) stop_if_playing(handle);
}

void apply_se_volume() {
    const int volume = effect_handle_volume();
    for (int handle : sound_handles) snd_set_volume(volume, handle);
}

const char* sound_effect_path(int id) { return valid_sound_id(id) ? COMMON_SOUND_FILES[id] : nullptr; }

void release_sound_effect(int id) {
    if (!valid_sound_id(id)) return;
    stop_if_playing(sound_handles[id]);
    snd_delete(sound_handles[id]);
    sound_handles[id] = 0;
}

void load_sound_effect(int id, const char* path) {
    if (!valid_sound_id(id)) return;
    // The old handle is released even when path is null, so a null path simply empties the slot.
    release_sound_effect(id);
    if (!path) return;
    sound_handles[id] = snd_load(path, SOUND_BUFFERS, SOUND_LOAD_UNUSED);
    // Effects loaded after start-up play at the set volume too.
    snd_set_volume(effect_handle_volume(), sound_handles[id]);
}

// Nothing plays before the start-up's first frame: the effects' files are
// read and converted on the sound worker meanwhile, and one asked for sooner
// waits for its own load.
void load_common_sound_effects() {
    snd_convert_in_background(1);
    for (int id = 0; id < SOUND_COUNT; ++id) {
        if (COMMON_SOUND_FILES[id]) load_sound_effect(id, COMMON_SOUND_FILES[id]);
    }
    snd_convert_in_background(0);
}

// A weapon outside the menu's three (only a damaged replay) sounds as the
// grenade gun, a special as the cluster bomb.
void load_main_weapon_sound(int main_weapon) {
    const bool known = main_weapon >= 0 && main_weapon < MAIN_WEAPON_COUNT;
    load_sound_effect(SOUND_MAIN_SHOT, MAIN_SHOT_FILES[known ? main_weapon : WEAPON_GRENADE_GUN]);
}

// The burst is loaded only along with the cluster bomb. Choosing another special replaces effect 1
// and leaves whatever effect 2 already holds.
void load_special_weapon_sounds(int special_weapon) {
    const bool known = special_weapon >= 0 && special_weapon < SPECIAL_WEAPON_COUNT;
    const int kind = known ? special_weapon : SPECIAL_CLUSTER_BOMB;
    load_sound_effect(SOUND_SPECIAL_SHOT, SPECIAL_SHOT_FILES[kind]);
    if (kind == SPECIAL_CLUSTER_BOMB) load_sound_effect(SOUND_CLUSTER_BURST, CLUSTER_FILE);
}

void load_stage_sound_effects(int asset_stage) {
    // All six go before anything loads, since most stages fill only some of them. Asset stage 1
    // loads 21, 47 and 48, so 33, 49 and 50 stay at handle 0. A stage outside 1 to 7 ends with all
    // six released.
    for (int id : STAGE_RELEASE_ORDER) release_sound_effect(id);
    if (asset_stage < 1 || asset_stage > ASSET_STAGE_COUNT) return;
    for (int i = 0; i < STAGE_SOUND_COUNT; ++i) {
        const char* file = STAGE_SOUND_FILES[asset_stage - 1][i];
        if (file) load_sound_effect(STAGE_SOUND_IDS[i], file);
    }
}

// ---- music ------------------------------------------------------------------

void apply_music_volume() {
    const int volume = music_handle_volume();
    for (int handle : music_handles) snd_set_volume(volume, handle);
}

// An unknown kind or MUSIC_SET_NONE releases the old music and is still recorded in music_set, so
// repeating it returns at once. The fade goes back to full before the volume is applied; otherwise
// a set loaded after a fade-out would start at the faded volume.
void load_music_set(int kind) {
    if (kind == music_set) return;  // loaded already: the music plays on
    release_music_slots();
    music_set = -1;
    music_fade = MUSIC_FADE_FULL;
    if (const MusicSet* set = music_set_of_kind(kind)) {
        for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
            const MusicTrack& track = set->slots[slot];
            if (!track.file) continue;
            music_handles[slot] = snd_load(track.file, SOUND_BUFFERS, SOUND_LOAD_UNUSED);
            music_play_types[slot] = track.play_type;
        }
    }
    apply_music_volume();
    music_set = int16_t(kind);
    // Forgets the old slot number. Without this, asking for slot 0 of the new set after slot 0 of
    // the old one would look like no change and stay silent.
    music_playing = -1;
}

// At volume zero it returns before recording the slot, so the first request after the volume is
// raised still starts the music. A request for an empty slot stops the current piece and is
// recorded, which leaves silence.
void play_music_slot(int slot) {
    if (music_volume == 0) return;
    if (slot == MUSIC_BOSS_ALT) slot = MUSIC_BOSS;
    if (!valid_music_slot(slot)) return;  // MUSIC_KEEP leaves the music alone
    // A slot is never restarted by asking again, not even after a piece played once has ended.
    if (slot == music_playing) return;
    if (valid_music_slot(music_playing) && music_play_types[music_playing] != NO_PLAY_TYPE) {
        stop_if_playing(music_handles[music_playing]);
    }
    if (music_play_types[slot] != NO_PLAY_TYPE) snd_play(music_handles[slot], music_play_types[slot], FROM_START);
    music_playing = int16_t(slot);
}

void stop_music() {
    if (valid_music_slot(music_playing)) stop_if_playing(music_handles[music_playing]);
    // With no slot recorded, the next request for the same slot starts it again from the
    // beginning.
    music_playing = -1;
}

void release_all_sounds() {
    for (int id = 0; id < SOUND_COUNT; ++id) release_sound_effect(id);
    release_music_slots();
    snd_delete_all();
    // No set matches -1 among the named kinds, so the next load_music_set really loads, even for
    // the kind that was loaded before the release.
    music_set = -1;
    music_playing = -1;
}
