// Sound effects by id with cool-downs, and the music sets and slots.
#pragma once

#include <cstdint>

// Sound effect ids. 0 to 2 come with the loadout; 21, 33 and 47 to 50 are
// each stage's own (their sound differs by stage); the rest load at start-up.
enum SoundId {
    SOUND_MAIN_SHOT = 0,      // the main weapon's shot
    SOUND_SPECIAL_SHOT = 1,   // the special weapon
    SOUND_CLUSTER_BURST = 2,  // the cluster bomb's burst
    SOUND_ENEMY_SHOT_1 = 3,
    SOUND_ENEMY_SHOT_8 = 4,  // a laser beam starts
    SOUND_VERNIER = 5,       // the booster
    SOUND_ITEM_POWER = 6,
    SOUND_WRECK_EXPLOSION = 7,  // a wreck, or the mech, blows up
    SOUND_HIT = 8,
    SOUND_SHIELD_ON = 9,
    SOUND_DAMAGE = 10,
    SOUND_BOSS_DEATH = 11,
    SOUND_EXPLOSION_MEDIUM = 12,
    SOUND_EXPLOSION_SMALL = 13,
    SOUND_EXPLOSION_PUFFS = 14,
    SOUND_BOMBARDMENT = 15,
    SOUND_ENEMY_SHOT_2 = 16,
    SOUND_ENEMY_SHOT_3 = 17,
    SOUND_ENEMY_SHOT_4 = 18,  // a missile launches
    SOUND_ENEMY_SHOT_5 = 19,
    SOUND_DASH_STOP = 20,
    SOUND_STAGE_21 = 21,
    SOUND_QUAKE = 22,
    SOUND_ITEM_T = 23,
    SOUND_ITEM_L = 24,
    SOUND_CURSOR = 25,  // the menu cursor moves
    SOUND_CONFIRM = 26,
    SOUND_CANCEL = 27,
    SOUND_ENEMY_SHOT_6 = 28,
    SOUND_DASH = 29,  // looped while dashing
    SOUND_MECH_DOWN = 30,
    SOUND_JUMP = 31,
    SOUND_LANDING = 32,
    SOUND_STAGE_33 = 33,
    SOUND_QUAKE_2 = 34,
    SOUND_CHARGE = 35,
    SOUND_ENEMY_SHOT_7 = 36,
    SOUND_HATCH = 37,
    SOUND_SHIELD_HIT = 38,
    SOUND_PILE = 39,
    SOUND_OPENING_DASH = 40,  // looped in the opening and the title intro
    SOUND_OPENING_SHOT = 41,
    SOUND_MECH_STEP = 42,
    SOUND_MECH_STEP_2 = 43,
    SOUND_ENEMY_DASH = 44,
    SOUND_WARP = 45,
    SOUND_BLADE = 46,
    SOUND_STAGE_47 = 47,
    SOUND_STAGE_48 = 48,
    SOUND_STAGE_49 = 49,
    SOUND_STAGE_50 = 50,
    SOUND_COUNT = 51,
};

// The music sets load_music_set takes besides the stage sets 1 to 6.
enum { MUSIC_SET_NONE = 0, MUSIC_SET_ENDING = 8, MUSIC_SET_GAME_OVER = 9 };
// The slots of a set, as music_request asks for them.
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
// The two volume settings, 0 to VOLUME_MAX.
constexpr int VOLUME_MAX = 100;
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
// and the stage load, and for ids outside 0..50.
const char* sound_effect_path(int id);

// Stops and deletes an effect's handle and sets its slot to 0.
void release_sound_effect(int id);
// Replaces an effect's handle by a load of path, at the effect volume.
void load_sound_effect(int id, const char* path);
// Loads every start-up effect (those with a sound_effect_path) at the effect volume.
void load_common_sound_effects();
// The loadout's effects: the main weapon's shot, and the special weapon's
// with the cluster bomb's burst (which no other loadout releases).
void load_main_weapon_sound(int main_weapon);
void load_special_weapon_sounds(int special_weapon);
// A stage's own effects (SOUND_STAGE_*) for the asset stage 1 to 7; the ids
// the stage has no file for are left released.
void load_stage_sound_effects(int asset_stage);
