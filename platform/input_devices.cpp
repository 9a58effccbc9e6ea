// Keyboard and joypad. The keyboard array is indexed by the DirectInput scan
// code the game's key bindings store, and is kept from key events (SDL's own
// state array does not follow injected events). The pad is SDL joystick 0 in
// its raw numbering, so stored button bindings mean the same on every pad.
#include <SDL.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {

// Keeps one byte per DirectInput code, updated from SDL key events, and reads an open joystick's
// state when asked. Key events pass through a scancode lookup into the shared `input` state, which
// the query functions then copy or test. The begin-events call has to come before each batch of
// events, since it carries out the releases held back from the batch before. A test switch makes
// the queries answer from a separate injected keyboard and pad mask, while real events go on
// updating the real state underneath.
constexpr int KEY_CODES = 256;
// SDL axes run from -32768 to 32767, so a direction counts only beyond about half tilt; exactly
// 16384 is still neutral.
constexpr Sint16 AXIS_THRESHOLD = 16384;
constexpr int PAD_BUTTONS = 12;
// Button 0 lands on bit 4 (16) and button 11 on bit 15 (32768), just above the four direction
// bits.
constexpr int PAD_FIRST_BUTTON_BIT = 4;
constexpr int PAD_DOWN = 1 << 0;
constexpr int PAD_LEFT = 1 << 1;
constexpr int PAD_RIGHT = 1 << 2;
constexpr int PAD_UP = 1 << 3;

struct KeyMapping {
    SDL_Scancode scancode;
    unsigned char code;
};

// SDL scancodes (USB usage ids) to DirectInput codes: the set-1 make codes,
// with E0-prefixed keys as 0x80 | code. The numeric pad goes by physical key.
const KeyMapping KEY_TABLE[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    // Japanese keys.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},  // Kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},  // Ro
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},  // Henkan
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},  // Muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},  // Yen
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    // E0-extended keys.
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

struct InputState {
    // Filled once from KEY_TABLE. Two scancodes may share a code, as BACKSLASH and NONUSHASH both
    // give 0x2B.
    unsigned char code_of_scancode[SDL_NUM_SCANCODES];  // 0: no key of the game
    bool table_built;
    unsigned char keys[KEY_CODES];
    // A tap (down and up within one pass of the message pump) still reads as
    // down for one frame: its release waits for the next pass.
    unsigned char pressed_this_pass[KEY_CODES];
    // Set only for a key that also went down in this pass; a later press in the same pass cancels
    // it.
    unsigned char release_pending[KEY_CODES];
    // Null while no pad is open. At most one is held, and it is closed here.
    SDL_Joystick* pad;
    // Chooses which state the queries read; switching it clears neither the real nor the injected
    // state.
    bool injected;
    unsigned char injected_keys[KEY_CODES];
    int injected_pad;
};
InputState input = {};

void build_key_table() {
    // The table is constant, so one fill is enough; this makes the call cheap enough to repeat for
    // every key event.
    if (input.table_built) return;
    for (const KeyMapping& mapping : KEY_TABLE) input.code_of_scancode[mapping.scancode] = mapping.code;
    input.table_built = true;
}

// Example: down and up in one pass leave keys[code] at 1 with the release pending, and the next
// pass clears it. An up for a key pressed in an earlier pass clears it at once.
void handle_key(const SDL_KeyboardEvent& key, bool down) {
    // Auto-repeat carries no change of state. It also means that a key still held when clear_keys
    // runs stays up until it is really pressed again.
    if (key.repeat) return;
    build_key_table();
    const int scancode = key.keysym.scancode;
    // The scancode indexes an array of SDL_NUM_SCANCODES entries, so it is checked before the
    // lookup.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    const unsigned char code = input.code_of_scancode[scancode];
    if (!code) return;
    if (down) {
        input.keys[code] = 1;
        input.pressed_this_pass[code] = 1;
        // For down, up, down within one pass the key ends held, so the earlier up must not release
        // it at the next pass.
        input.release_pending[code] = 0;
    } else if (input.pressed_this_pass[code]) {
        input.release_pending[code] = 1;
    } else {
        input.keys[code] = 0;
    }
}

// The pass flags go with the keys, or a stale pending release could act on a later state. The
// injected keys are left alone.
void clear_keys() {
    std::memset(input.keys, 0, sizeof input.keys);
    std::memset(input.pressed_this_pass, 0, sizeof input.pressed_this_pass);
    std::memset(input.release_pending, 0, sizeof input.release_pending);
}

void open_pad(int device_index) {
    // The first pad opened stays in use. SDL counts opens of the same device, so opening it twice
    // would need two closes. After a failed open the pointer is null and a later device can be
    // tried.
    if (input.pad) return;
    input.pad = SDL_JoystickOpen(device_index);
}

// SDL's removal event carries an instance id, while its added event carries a device index, so the
// two handlers take different numbers. Removing some other pad leaves the open one alone.
void close_pad_if(SDL_JoystickID instance) {
    if (!input.pad || SDL_JoystickInstanceID(input.pad) != instance) return;
    SDL_JoystickClose(input.pad);
    input.pad = nullptr;
}

// Stick and hat are merged with OR, so either one works. SDL's y axis grows downwards: x 20000
// with y -20000 gives PAD_RIGHT | PAD_UP, 4 + 8 = 12. Stick left with hat right sets both bits.
int pad_directions(SDL_Joystick* pad) {
    int mask = 0;
    if (SDL_JoystickNumAxes(pad) >= 2) {
        const Sint16 x = SDL_JoystickGetAxis(pad, 0);
        const Sint16 y = SDL_JoystickGetAxis(pad, 1);
        if (y > AXIS_THRESHOLD) mask |= PAD_DOWN;
        if (x < -AXIS_THRESHOLD) mask |= PAD_LEFT;
        if (x > AXIS_THRESHOLD) mask |= PAD_RIGHT;
        if (y < -AXIS_THRESHOLD) mask |= PAD_UP;
    }
    if (SDL_JoystickNumHats(pad) >= 1) {
        const Uint8 hat = SDL_JoystickGetHat(pad, 0);
        if (hat & SDL_HAT_DOWN) mask |= PAD_DOWN;
        if (hat & SDL_HAT_LEFT) mask |= PAD_LEFT;
        if (hat & SDL_HAT_RIGHT) mask |= PAD_RIGHT;
        if (hat & SDL_HAT_UP) mask |= PAD_UP;
    }
    return mask;
}

int pad_buttons(SDL_Joystick* pad) {
    int mask = 0;
    const int count = SDL_JoystickNumButtons(pad);
    // Bounded by the device's own count as well as PAD_BUTTONS; buttons past the twelfth are
    // ignored.
    for (int button = 0; button < PAD_BUTTONS && button < count; ++button) {
        if (SDL_JoystickGetButton(pad, button)) mask |= 1 << (PAD_FIRST_BUTTON_BIT + button);
    }
    return mask;
}

}  // namespace

void platform_input_open() {
    build_key_table();
    clear_keys();
    // The joystick subsystem may not be running yet; a pad is then picked up through its added
    // event.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0) open_pad(0);
}

void platform_input_close() {
    if (input.pad) SDL_JoystickClose(input.pad);
    // Nulling the pointer lets a later open take a pad again and keeps the queries off the closed
    // one.
    input.pad = nullptr;
    clear_keys();
}

void platform_input_begin_events() {
    // Pending releases must be applied before both flag arrays are wiped, or a tapped key would
    // stay down.
    for (int code = 0; code < KEY_CODES; ++code) {
        if (input.release_pending[code]) input.keys[code] = 0;
    }
    std::memset(input.pressed_this_pass, 0, sizeof input.pressed_this_pass);
    std::memset(input.release_pending, 0, sizeof input.release_pending);
}

void platform_input_handle_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: handle_key(event.key, true); break;
    case SDL_KEYUP: handle_key(event.key, false); break;
    case SDL_JOYDEVICEADDED: open_pad(event.jdevice.which); break;
    case SDL_JOYDEVICEREMOVED: close_pad_if(event.jdevice.which); break;
    default: break;
    }
}

void platform_input_release_all_keys() { clear_keys(); }

// The caller's buffer must hold all 256 bytes, since the whole array is copied whichever source is
// active.
int input_keyboard_state(unsigned char keys[256]) {
    if (!keys) return -1;
    std::memcpy(keys, input.injected ? input.injected_keys : input.keys, KEY_CODES);
    return 0;
}

int input_key_down(int code) {
    if (code < 0 || code >= KEY_CODES) return 0;
    return (input.injected ? input.injected_keys : input.keys)[code] ? 1 : 0;
}

int input_joypad_state(int pad) {
    // Tested before the injected mask, so other pad numbers read 0 even under injection.
    if (pad != 1) return 0;
    if (input.injected) return input.injected_pad;
    if (!input.pad) return 0;
    return pad_directions(input.pad) | pad_buttons(input.pad);
}

void platform_test_inject_input(bool on) { input.injected = on; }

// Takes effect in the queries only while injection is on, but can be set beforehand. It bypasses
// the pass logic, so a key stays down until it is set up or cleared.
void platform_test_set_key(int code, bool down) {
    if (code >= 0 && code < KEY_CODES) input.injected_keys[code] = down ? 1 : 0;
}

void platform_test_clear_keys() { std::memset(input.injected_keys, 0, sizeof input.injected_keys); }

void platform_test_set_joypad(int mask) { input.injected_pad = mask; }
