// Keyboard and joypad input through the real SDL event path on dummy drivers.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {

// Feeds the input layer key events and a virtual joystick, then checks what the keyboard and
// joypad queries report. Events arrive in two ways: handed straight to
// platform_input_handle_event, or pushed on SDL's queue and drained by feed_queued_events as one
// pass. The fixture opens the input layer after SDL's event and joystick subsystems are up, and
// closes it before they quit. Passes matter throughout, because a key-up is treated differently
// when its key-down came in the same pass.
SDL_Event key_event(SDL_Scancode scancode, bool down, int repeat = 0) {
    SDL_Event event = {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = static_cast<Uint8>(repeat);
    event.key.keysym.scancode = scancode;
    return event;
}

// Counts every nonzero entry of the 256-byte state, so a test can also catch a code set by mistake
// beside the one it expects.
int keys_down() {
    unsigned char keys[256];
    EXPECT_EQ(input_keyboard_state(keys), 0);
    int count = 0;
    for (unsigned char k : keys) count += k ? 1 : 0;
    return count;
}

class PlatformInputEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0);
        // While injection is on, the queries answer from injected state and real events would not
        // show, so each test starts with it off.
        platform_test_inject_input(false);
        platform_input_open();
    }
    void TearDown() override {
        platform_input_close();
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    }
    // One pass of the message pump, as the window's message handling does it.
    static void feed_queued_events() {
        // Must come before the polling: it starts a new pass and lets go of keys whose key-up was
        // put off in the last one. Without it a tapped key would stay down.
        platform_input_begin_events();
        SDL_Event event;
        while (SDL_PollEvent(&event)) platform_input_handle_event(event);
    }
};

TEST_F(PlatformInputEvents, ScancodesMapToDirectInputCodes) {
    // Codes from 0x80 up tell apart keys that otherwise share a low part: left Ctrl is 0x1D and
    // right Ctrl 0x9D, keypad 8 is 0x48 and the Up arrow 0xC8.
    const struct {
        SDL_Scancode scancode;
        int code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_X, 0x2D},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_RGUI, 0xDC},
        {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_1, 0x4F},
        {SDL_SCANCODE_KP_2, 0x50},
        {SDL_SCANCODE_KP_3, 0x51},
        {SDL_SCANCODE_KP_4, 0x4B},
        {SDL_SCANCODE_KP_5, 0x4C},
        {SDL_SCANCODE_KP_6, 0x4D},
        {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_8, 0x48},
        {SDL_SCANCODE_KP_9, 0x49},
        {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_KP_PLUS, 0x4E},
        {SDL_SCANCODE_KP_MINUS, 0x4A},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_MINUS, 0x0C},
        {SDL_SCANCODE_SEMICOLON, 0x27},
        {SDL_SCANCODE_BACKSLASH, 0x2B},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_INTERNATIONAL2, 0x70},
        {SDL_SCANCODE_INTERNATIONAL1, 0x73},
        {SDL_SCANCODE_INTERNATIONAL4, 0x79},
        {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
        {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    };
    for (const auto& c : cases) {
        platform_input_handle_event(key_event(c.scancode, true));
        EXPECT_EQ(input_key_down(c.code), 1) << SDL_GetScancodeName(c.scancode);
        // Exactly one key down also proves that the key of the previous case was released and that
        // this scancode sets no second code.
        EXPECT_EQ(keys_down(), 1) << SDL_GetScancodeName(c.scancode);
        platform_input_begin_events();  // the key-up comes in a later pass
        platform_input_handle_event(key_event(c.scancode, false));
        EXPECT_EQ(input_key_down(c.code), 0) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(PlatformInputEvents, KeysWithoutACodeChangeNothing) {
    for (SDL_Scancode scancode : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_AC_BOOKMARKS, SDL_SCANCODE_F24}) {
        platform_input_handle_event(key_event(scancode, true));
        EXPECT_EQ(keys_down(), 0) << scancode;
    }
    // -1 and 256 lie just outside the codes 0 to 255, and read as not pressed.
    EXPECT_EQ(input_key_down(-1), 0);
    EXPECT_EQ(input_key_down(256), 0);
    EXPECT_EQ(input_keyboard_state(nullptr), -1);
}

TEST_F(PlatformInputEvents, PushedEventsReachTheArrayAndRepeatsAreIgnored) {
    SDL_Event down = key_event(SDL_SCANCODE_Z, true);
    SDL_Event arrow = key_event(SDL_SCANCODE_LEFT, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&arrow), 1);
    feed_queued_events();
    EXPECT_EQ(input_key_down(0x2C), 1);
    EXPECT_EQ(input_key_down(0xCB), 1);
    EXPECT_EQ(keys_down(), 2);

    SDL_Event up = key_event(SDL_SCANCODE_Z, false);
    // Queued after the key-up but still marked as pressed: if repeats counted as presses, Z would
    // read as down again below.
    SDL_Event repeat = key_event(SDL_SCANCODE_Z, true, 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    ASSERT_EQ(SDL_PushEvent(&repeat), 1);
    feed_queued_events();
    EXPECT_EQ(input_key_down(0x2C), 0);
    EXPECT_EQ(input_key_down(0xCB), 1);

    // The arrow never got a key-up, so only this call can clear it.
    platform_input_release_all_keys();
    EXPECT_EQ(keys_down(), 0);
}

TEST_F(PlatformInputEvents, ATapWithinOnePassReadsAsDownForOneFrame) {
    SDL_Event down = key_event(SDL_SCANCODE_X, true);
    SDL_Event up = key_event(SDL_SCANCODE_X, false);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    feed_queued_events();
    EXPECT_EQ(input_key_down(0x2D), 1);  // the frame after the tap sees it
    // The queue is empty here, so the release comes from starting the pass and not from a new
    // event.
    feed_queued_events();
    EXPECT_EQ(input_key_down(0x2D), 0);  // and the next one no longer

    // A key held across passes is released as soon as its key-up comes.
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    feed_queued_events();
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    feed_queued_events();
    EXPECT_EQ(input_key_down(0x2D), 0);
}

TEST_F(PlatformInputEvents, VirtualJoystickGivesTheBitMask) {
    EXPECT_EQ(input_joypad_state(1), 0);
    // Two axes, twelve buttons and one hat; a negative index means that SDL could not attach the
    // device.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 1);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    feed_queued_events();  // the device-added event opens the pad
    // SDL finds only joysticks that are already open this way, so a non-null result shows that the
    // input layer opened the pad. The test borrows the pointer and must not close it.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);

    struct Case {
        Sint16 x, y;
        Uint8 hat;
        // Up to three pressed buttons; -1 fills an unused place, as it matches no button number in
        // the loop below.
        int buttons[3];
        int expected;
    };
    // Down is 0x1, left 0x2, right 0x4 and up 0x8, from the axes or the hat alike; button n adds
    // 0x10 << n. So left with buttons 0 and 3 gives 0x2 + 0x10 + 0x80 = 0x92, and button 11 gives
    // 0x8000. An axis counts only beyond 16384 either way.
    const Case cases[] = {
        {0, 0, SDL_HAT_CENTERED, {-1, -1, -1}, 0},          {0, 32767, SDL_HAT_CENTERED, {-1, -1, -1}, 0x1},
        {-32768, 0, SDL_HAT_CENTERED, {0, 3, -1}, 0x92},    {32767, -32768, SDL_HAT_CENTERED, {-1, -1, -1}, 0xC},
        {16384, -16384, SDL_HAT_CENTERED, {-1, -1, -1}, 0},  // not past the threshold
        {16385, 0, SDL_HAT_CENTERED, {-1, -1, -1}, 0x4},    {0, 0, SDL_HAT_RIGHTUP, {-1, -1, -1}, 0xC},
        {0, 0, SDL_HAT_LEFTDOWN, {11, -1, -1}, 0x8003},     {0, 0, SDL_HAT_CENTERED, {1, 2, 4}, 0x160},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(pad, 0, c.x);
        SDL_JoystickSetVirtualAxis(pad, 1, c.y);
        SDL_JoystickSetVirtualHat(pad, 0, c.hat);
        for (int button = 0; button < 12; ++button) {
            const bool down = button == c.buttons[0] || button == c.buttons[1] || button == c.buttons[2];
            SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED);
        }
        // SDL applies the virtual values set above only at its next update; without this the query
        // would still see the previous case.
        SDL_JoystickUpdate();
        EXPECT_EQ(input_joypad_state(1), c.expected) << "x " << c.x << " y " << c.y << " hat " << int(c.hat);
        EXPECT_EQ(input_joypad_state(2), 0);
    }
    SDL_JoystickDetachVirtual(index);
    feed_queued_events();  // the device-removed event closes it
    EXPECT_EQ(input_joypad_state(1), 0);
}

TEST_F(PlatformInputEvents, InjectionOverridesTheDevices) {
    // X is held through the device path before injection starts, so the end of the test can show
    // that this state was kept.
    platform_input_handle_event(key_event(SDL_SCANCODE_X, true));
    // Clears the injected keys only: X still reads as down once injection is off.
    platform_test_clear_keys();
    platform_test_set_joypad(0);
    platform_test_inject_input(true);
    EXPECT_EQ(input_key_down(0x2D), 0);
    platform_test_set_key(0x2C, true);
    platform_test_set_key(0xC8, true);
    platform_test_set_key(300, true);  // out of range: ignored
    platform_test_set_joypad(0x31);
    EXPECT_EQ(input_key_down(0x2C), 1);
    EXPECT_EQ(input_key_down(0xC8), 1);
    EXPECT_EQ(keys_down(), 2);
    EXPECT_EQ(input_joypad_state(1), 0x31);
    platform_test_set_key(0xC8, false);
    EXPECT_EQ(input_key_down(0xC8), 0);
    platform_test_clear_keys();
    EXPECT_EQ(keys_down(), 0);

    platform_test_inject_input(false);
    // Back on the devices, X is still held, and the injected 0x31 no longer shows because no pad
    // is attached.
    EXPECT_EQ(input_key_down(0x2D), 1);
    EXPECT_EQ(input_key_down(0x2C), 0);
    EXPECT_EQ(input_joypad_state(1), 0);
}

}  // namespace
