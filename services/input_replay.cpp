// The input pass: keyboard and joypad hold counters, the key merges into the
// joypad counters, and the recording and playback of one replay byte per
// unpaused play frame.
#include "services/input_replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/save_failures.h"

int32_t key_hold_counters[256];
int32_t button_hold_counters[16];
int32_t pad_bindings[10];
int32_t key_bindings[12];
uint8_t replay_inputs[REPLAY_SIZE];
int32_t replay_frame;

namespace {

constexpr int KEY_COUNT = 256;
constexpr int PAD_BIT_COUNT = 16;
constexpr int JOYPAD_ONE = 1;
constexpr int HELD_THROUGH_STAGE_START = 2;
// Main and special weapons share the menu's rows and the replay's weapon bits.
static_assert(MAIN_WEAPON_COUNT == SPECIAL_WEAPON_COUNT, "main and special weapons come in equal numbers");

// The eight recorded actions in replay-bit order.
struct RecordedAction {
    int slot;
    uint8_t bit;
};
constexpr RecordedAction RECORDED_ACTIONS[8] = {
    {BIND_LEFT, INPUT_LEFT}, {BIND_UP, INPUT_UP},     {BIND_RIGHT, INPUT_RIGHT},   {BIND_DOWN, INPUT_DOWN},
    {BIND_FIRE, INPUT_FIRE}, {BIND_JUMP, INPUT_JUMP}, {BIND_SHIELD, INPUT_SHIELD}, {BIND_SPECIAL, INPUT_SPECIAL},
};
constexpr int DIRECTION_COUNT = 4;
// Arrow keys by direction slot: left, up, right, down.
constexpr int ARROW_KEYS[DIRECTION_COUNT] = {203, 200, 205, 208};

int count_up(int count) { return count < HOLD_COUNT_MAX ? count + 1 : HOLD_COUNT_MAX; }

bool in_play_scene() { return scene == SCENE_PLAY; }
bool playing_back() { return in_play_scene() && get_game_mode() == MODE_REPLAY; }
bool play_paused() { return in_play_scene() && paused != 0; }

// The joypad counter of a binding slot; null when the slot's bit is not a joypad bit.
int32_t* pad_counter(int slot) {
    const int bit = pad_bindings[slot];
    if (bit < 0 || bit >= PAD_BIT_COUNT) return nullptr;
    return &button_hold_counters[bit];
}

int32_t& key_counter(int scan_code) { return key_hold_counters[scan_code & 0xff]; }

bool pad_bit_down(int mask, int bit) { return bit >= 0 && bit < PAD_BIT_COUNT && ((mask >> bit) & 1) != 0; }

bool is_system_key(int code) {
    return code == KEY_ESCAPE || code == (key_bindings[BIND_SCREENSHOT] & 0xff) ||
           code == (key_bindings[BIND_BACK_TO_TITLE] & 0xff) || code == (key_bindings[BIND_PAUSE] & 0xff);
}

bool replay_index_valid(int index) { return index >= REPLAY_HEADER_BYTES && index < REPLAY_SIZE; }

// The recorded byte drives the action counters; past the end of the buffer
// every action is released and the run returns to the title.
void play_back_replay_byte() {
    uint8_t byte = 0;
    if (replay_index_valid(replay_frame)) {
        byte = replay_inputs[replay_frame];
    } else {
        return_to_title = 1;
    }
    for (const RecordedAction& action : RECORDED_ACTIONS) {
        int32_t* counter = pad_counter(action.slot);
        if (!counter) continue;
        *counter = (byte & action.bit) ? count_up(*counter) : 0;
    }
}

void count_joypad_bits(int mask) {
    const bool playback = playing_back();
    const bool frozen = play_paused();
    for (int bit = 0; bit < PAD_BIT_COUNT; ++bit) {
        const bool screenshot_bit = bit == pad_bindings[BIND_SCREENSHOT];
        if ((playback || frozen) && !screenshot_bit) continue;
        button_hold_counters[bit] = pad_bit_down(mask, bit) ? count_up(button_hold_counters[bit]) : 0;
    }
}

void merge_bound_keys() {
    for (int i = 0; i < 8; ++i) {
        const RecordedAction& action = RECORDED_ACTIONS[i];
        int32_t* counter = pad_counter(action.slot);
        if (!counter) continue;
        const int key = key_bindings[action.slot];
        const int count =
            i < DIRECTION_COUNT ? get_direction_key_hold_count(key, ARROW_KEYS[i]) : get_key_hold_count(key);
        merge_hold_count(*counter, count);
    }
}

bool recording() { return get_game_mode() == MODE_START && in_play_scene() && !paused; }

void save_action_counters(int32_t saved[8]) {
    for (int i = 0; i < 8; ++i) {
        const int32_t* counter = pad_counter(RECORDED_ACTIONS[i].slot);
        saved[i] = counter ? *counter : 0;
    }
}

// A replay keeps one bit per action and frame, and its playback counts the
// frames that bit stays set. While recording, each action counts the same way
// (the frames it has been held on any of its inputs), so that a hand-over
// between the key and the button of one action, or between a bound key and
// its arrow, counts on in the run exactly as it will in the playback.
void count_actions_as_played_back(const int32_t before[8]) {
    for (int i = 0; i < 8; ++i) {
        int32_t* counter = pad_counter(RECORDED_ACTIONS[i].slot);
        if (counter) *counter = *counter > 0 ? count_up(before[i]) : 0;
    }
}

void record_replay_byte() {
    if (!replay_index_valid(replay_frame)) return;  // the buffer is full: the rest goes unrecorded
    uint8_t byte = 0;
    for (const RecordedAction& action : RECORDED_ACTIONS) {
        if (get_button_hold_count(pad_bindings[action.slot]) > 0) byte |= action.bit;
    }
    replay_inputs[replay_frame] = byte;
}

void merge_screenshot_key() {
    int32_t* counter = pad_counter(BIND_SCREENSHOT);
    if (counter) merge_hold_count(*counter, get_key_hold_count(key_bindings[BIND_SCREENSHOT]));
}

void set_action_counters(int slot, int count) {
    int32_t* counter = pad_counter(slot);
    if (counter) *counter = count;
    key_counter(key_bindings[slot]) = count;
}

uint8_t weapon_bit(int weapon) { return (weapon >= 0 && weapon < MAIN_WEAPON_COUNT) ? uint8_t(1u << weapon) : 0; }

void load_weapon_from_byte(uint8_t byte, int16_t* weapon) {
    for (int kind = 0; kind < MAIN_WEAPON_COUNT; ++kind) {
        if (byte & weapon_bit(kind)) *weapon = int16_t(kind);
    }
}

}  // namespace

void poll_keyboard() {
    unsigned char keys[KEY_COUNT] = {};
    input_keyboard_state(keys);
    const bool playback = playing_back();
    const bool frozen = play_paused();
    for (int code = 0; code < KEY_COUNT; ++code) {
        const bool system_key = is_system_key(code);
        int32_t& counter = key_hold_counters[code];
        if (playback && !system_key) {
            counter = 0;
        } else if (keys[code]) {
            if (!frozen || system_key) counter = count_up(counter);
        } else if (!frozen || system_key) {
            counter = 0;
        }
    }
}

void poll_pad_and_replay() {
    const int mask = input_joypad_state(JOYPAD_ONE);
    const bool records = recording();
    int32_t before[8];
    save_action_counters(before);
    if (playing_back()) play_back_replay_byte();
    count_joypad_bits(mask);
    merge_bound_keys();
    if (records) {
        count_actions_as_played_back(before);
        record_replay_byte();
    }
    merge_screenshot_key();
}

int get_key_hold_count(int scan_code) { return key_counter(scan_code); }

int get_button_hold_count(int bit) {
    if (bit < 0 || bit >= PAD_BIT_COUNT) return -1;
    return button_hold_counters[bit];
}

int get_direction_key_hold_count(int bound_key, int arrow_key) {
    const int arrow = get_key_hold_count(arrow_key);
    // While keys are being assigned, only the arrows move the cursor.
    if (scene == SCENE_TITLE_MENU && menu_state == MENU_KEY_CONFIG) return arrow;
    const int bound = get_key_hold_count(bound_key);
    return bound > arrow ? bound : arrow;
}

int merge_hold_count(int32_t& counter, int count) {
    if (count > counter) counter = count;
    return counter;
}

int read_physical_fire_jump() {
    unsigned char keys[KEY_COUNT] = {};
    input_keyboard_state(keys);
    const int mask = input_joypad_state(JOYPAD_ONE);
    if (pad_bit_down(mask, pad_bindings[BIND_JUMP]) || keys[key_bindings[BIND_JUMP] & 0xff]) return 2;
    if (pad_bit_down(mask, pad_bindings[BIND_FIRE]) || keys[key_bindings[BIND_FIRE] & 0xff]) return 1;
    return 0;
}

void reset_input_counters() {
    for (int slot = BIND_LEFT; slot <= BIND_DOWN; ++slot) {
        set_action_counters(slot, 0);
        key_counter(ARROW_KEYS[slot]) = 0;
    }
    set_action_counters(BIND_FIRE, 0);
    // A button held from before the stage must not count as a new press.
    set_action_counters(BIND_JUMP, HELD_THROUGH_STAGE_START);
    set_action_counters(BIND_SHIELD, HELD_THROUGH_STAGE_START);
    set_action_counters(BIND_SPECIAL, HELD_THROUGH_STAGE_START);
}

void store_replay_weapons(int main_weapon, int special_weapon) {
    replay_inputs[0] = weapon_bit(main_weapon);
    replay_inputs[1] = weapon_bit(special_weapon);
}

void load_replay_weapons(int16_t* main_weapon, int16_t* special_weapon) {
    if (main_weapon) load_weapon_from_byte(replay_inputs[0], main_weapon);
    if (special_weapon) load_weapon_from_byte(replay_inputs[1], special_weapon);
}

// The replay replaces the old one whole: a full disk or a crash never leaves
// a torn replay under the name, and a replay of that name stays until the new
// one is whole.
bool write_replay_file(const char* path) {
    if (!path) return false;
    const char* failure = file_write_atomic(path, replay_inputs, REPLAY_SIZE);
    if (failure) report_save_failure("the replay", path, failure);
    return failure == nullptr;
}

long read_replay_file(const char* path) {
    std::memset(replay_inputs, REPLAY_FILL_BYTE, sizeof replay_inputs);
    FILE* file = path ? file_open_regular(path) : nullptr;
    if (!file) return -1;
    const size_t got = std::fread(replay_inputs, 1, REPLAY_SIZE, file);
    // fread may leave the bytes past a short read undefined: fill them again.
    if (got < size_t(REPLAY_SIZE)) std::memset(replay_inputs + got, REPLAY_FILL_BYTE, REPLAY_SIZE - got);
    std::fclose(file);
    return long(got);
}
