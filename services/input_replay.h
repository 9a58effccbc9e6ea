// Keyboard and joypad hold counters, bindings and the replay buffer.
#pragma once

#include <cstdint>

constexpr int HOLD_COUNT_MAX = 9999;
constexpr int REPLAY_SIZE = 512000;
constexpr int REPLAY_HEADER_BYTES = 2;

enum {
    INPUT_LEFT = 0x01,
    INPUT_UP = 0x02,
    INPUT_RIGHT = 0x04,
    INPUT_DOWN = 0x08,
    INPUT_FIRE = 0x10,
    INPUT_JUMP = 0x20,
    INPUT_SHIELD = 0x40,
    INPUT_SPECIAL = 0x80,
};

// Binding slots (slot 7 holds no action).
enum {
    BIND_LEFT = 0,
    BIND_UP = 1,
    BIND_RIGHT = 2,
    BIND_DOWN = 3,
    BIND_FIRE = 4,
    BIND_JUMP = 5,
    BIND_SHIELD = 6,
    BIND_SPECIAL = 8,
    BIND_SCREENSHOT = 9,
    BIND_BACK_TO_TITLE = 10,
    BIND_PAUSE = 11,
};

constexpr int KEY_ESCAPE = 1;

// A replay byte that a short or missing file leaves in the bytes not read.
constexpr uint8_t REPLAY_FILL_BYTE = 48;

extern int32_t key_hold_counters[256];
extern int32_t button_hold_counters[16];
extern int32_t pad_bindings[10];
extern int32_t key_bindings[12];
extern uint8_t replay_inputs[REPLAY_SIZE];
extern int32_t replay_frame;

void poll_keyboard();
void poll_pad_and_replay();
int get_key_hold_count(int scan_code);
int get_button_hold_count(int bit);
int get_direction_key_hold_count(int bound_key, int arrow_key);
int merge_hold_count(int32_t& counter, int count);
int read_physical_fire_jump();
void reset_input_counters();

// The weapon bytes at the head of the buffer: weapon 0, 1, 2 as 0x01, 0x02, 0x04.
void store_replay_weapons(int main_weapon, int special_weapon);
// Takes each weapon from its byte (the last set bit of 0x01, 0x02, 0x04 wins);
// a byte with none of them leaves that weapon as it was.
void load_replay_weapons(int16_t* main_weapon, int16_t* special_weapon);

// Writes the whole buffer to a replay file (replacing one of that name); false
// when the file cannot be written.
bool write_replay_file(const char* path);
// Reads a replay file into the buffer; the bytes the file does not hold (all of
// them when it cannot be opened) become REPLAY_FILL_BYTE. The bytes read, or
// -1 (errno set) when it cannot be opened.
long read_replay_file(const char* path);
