// Sound effects by id with cool-downs, and the music sets and slots.
#pragma once

#include <cstdint>

constexpr int SOUND_COUNT = 51;

enum { MUSIC_KEEP = -1, MUSIC_STAGE = 0, MUSIC_BOSS = 1, MUSIC_CLEAR = 2, MUSIC_BOSS_ALT = 3 };

extern int sound_handles[SOUND_COUNT];
extern uint8_t sound_requests[SOUND_COUNT];
extern int16_t sound_cooldowns[SOUND_COUNT];
extern int music_handles[3];
extern int32_t music_play_types[3];
extern int16_t music_set;
extern int16_t music_playing;
extern int16_t music_request;
extern int16_t music_fade;
extern int16_t se_volume;
extern int16_t music_volume;

void request_sound(int id);
void clear_sound_requests();
void update_sound_effects();
void stop_all_sounds();
void release_all_sounds();
void load_music_set(int set);
void play_music_slot(int slot);
void stop_music();

// Loop 1 starts the effect as an endless loop from its start, 0 stops it.
void set_sound_loop(int id, int loop);
// Push the volume settings to the effect handles and the music handles.
void apply_se_volume();
void apply_music_volume();

// The frames an effect refuses new requests after one (depends on the stage).
int sound_cooldown_frames(int id);

// The file of an effect loaded at start-up; null for the ids that the loadout
// (0 to 2) and the stage (21, 33, 47 to 50) load, and for ids outside 0..50.
const char* sound_effect_path(int id);

// Stops and deletes an effect's handle and sets its slot to 0.
void release_sound_effect(int id);
// Replaces an effect's handle by a load of path, at the effect volume.
void load_sound_effect(int id, const char* path);
// Loads every start-up effect (those with a sound_effect_path) at the effect volume.
void load_common_sound_effects();
// The loadout's effects: 0 by main weapon, 1 by special weapon, 2 with the cluster bomb.
void load_loadout_sound_effects(int main_weapon, int special_weapon);
// A stage's own effects (ids 21, 33, 47 to 50) for the asset stage 1 to 7; the
// ids the stage has no file for are left released.
void load_stage_sound_effects(int asset_stage);
