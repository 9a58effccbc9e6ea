// The clock, the random numbers, the message pump, the start-up box and the
// single-instance lock, on SDL's dummy drivers.
#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "platform/win32.h"
#include "tests/support/poll.h"

namespace {

void start_headless(const char* caption) {
    platform_test_use_headless_drivers();
    sys_set_caption(caption);
    sys_set_window_mode(1);
    sys_set_window_resizable(1, 1);
}

TEST(PlatformSysRuntime, RandFollowsTheRuntimeSequence) {
    rt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(rt::rand(), value);
    rt::srand(12345);
    const int first = rt::rand();
    rt::srand(12345);
    EXPECT_EQ(rt::rand(), first);
    for (int i = 0; i < 1000; ++i) {
        const int value = rt::rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, rt::RAND_MAX_VALUE);
    }
}

TEST(PlatformSysRuntime, TruncateGoesTowardZero) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.9, 2},        {-2.9, -2},      {0.0, 0}, {-0.5, 0}, {2147483647.0, INT_MAX}, {-2147483648.0, INT_MIN},
        {1e12, INT_MIN}, {-1e12, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(rt::truncate_to_int(c.in), c.out) << c.in;
}

TEST(PlatformSysClock, VirtualClockAdvancesPerReadAndSleep) {
    platform_test_use_virtual_clock(100, 2);
    EXPECT_EQ(sys_millis(), 100);
    EXPECT_EQ(sys_millis(), 102);
    sys_sleep(5);
    sys_sleep(0);  // at least one millisecond
    EXPECT_EQ(sys_millis(), 110);
    platform_test_advance_clock(50);
    EXPECT_EQ(sys_millis(), 162);
    EXPECT_EQ(platform_test_clock_reads(), 4);
    EXPECT_EQ(platform_test_sleep_total_ms(), 6);

    platform_test_use_virtual_clock(0x7fffffff, 1);  // the clock is 31 bits wide
    EXPECT_EQ(sys_millis(), 0x7fffffff);
    EXPECT_EQ(sys_millis(), 0);
    EXPECT_EQ(platform_test_clock_reads(), 2);
    platform_test_use_real_clock();
}

TEST(PlatformSysClock, RealClockIsThirtyOneBitsAndMonotonic) {
    platform_test_use_real_clock();
    const int first = sys_millis();
    const int second = sys_millis();
    EXPECT_GE(first, 0);
    EXPECT_GE(second, first);
}

TEST(PlatformSysClock, LibraryRandomIsUniformOverItsRange) {
    rt::srand(7);
    const int runtime_next = rt::rand();
    rt::srand(7);
    int seen[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        const int value = sys_random(3);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 3);
        ++seen[value];
    }
    for (int count : seen) EXPECT_GT(count, 800);
    EXPECT_EQ(sys_random(0), 0);
    EXPECT_EQ(rt::rand(), runtime_next);  // the library generator leaves the runtime's alone
}

TEST(PlatformSysWindow, MessageBoxAnswersNoWhenHeadless) {
    platform_test_use_headless_drivers();
    // The game's caption is Shift-JIS.
    EXPECT_EQ(MessageBoxA(nullptr, "FULL SCREEN GO", "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93",
                          MB_YESNO | MB_ICONQUESTION),
              IDNO);
}

TEST(PlatformSysWindow, StartsStopsAndStartsAgain) {
    start_headless("PlatformSysRestart");
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(sys_init(), 0) << round;
        EXPECT_EQ(sys_set_screen_mode(640, 480, 32, 60), 0);
        EXPECT_EQ(sys_set_screen_mode(800, 600, 32, 60), -1);
        EXPECT_EQ(gfx_clear_screen_rect(nullptr), 0);
        EXPECT_EQ(gfx_draw_box(0, 0, 4, 4, 0xffffff, 1), 0);
        EXPECT_EQ(platform_test_read_pixel(1, 1), 0xffffffffu);
        EXPECT_EQ(sys_process_messages(), 0);
        EXPECT_EQ(sys_end(), 0);
    }
    EXPECT_NE(gfx_clear_screen_rect(nullptr), 0);  // the renderer is gone
    EXPECT_EQ(gfx_draw_box(0, 0, 4, 4, 0xffffff, 1), -1);
}

// The threads of this process now.
int thread_count() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    return count;
}

// sys_init hands the making of the picture decoders and the sound loader to
// a thread of its own; a quit straight after it (while that thread may still
// be making them) must still end every thread the start began.
TEST(PlatformSysWindow, AQuitRightAfterTheStartEndsEveryThreadTheStartBegan) {
    gfx_stop_predecoding();  // the decoders earlier tests left waiting
    // A thread begun and ended first: a runtime's own helper (ThreadSanitizer
    // starts one with the first thread) is then counted before.
    std::thread([] {}).join();
    const int before = thread_count();
    ASSERT_GT(before, 0);
    start_headless("PlatformSysThreads");
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(sys_init(), 0) << round;
        ASSERT_EQ(sys_end(), 0) << round;
        gfx_stop_predecoding();
        EXPECT_FALSE(platform_start_up_threads_running()) << round;
        test_support::poll_until([before] { return thread_count() == before; });
        EXPECT_EQ(thread_count(), before) << round;
    }
}

// The back screen is made opaque black, every pixel of it: the start-up
// warms SDL's drawing queue with white draws clipped to the top-left pixel
// and leaves that pixel to the clear that ends the making.
TEST(PlatformSysWindow, TheStartLeavesEveryPixelOfTheBackScreenOpaqueBlack) {
    start_headless("PlatformSysBlack");
    ASSERT_EQ(sys_init(), 0);
    std::vector<uint32_t> screen(640 * 480, 0);
    ASSERT_EQ(platform_test_read_screen(screen.data()), 0);
    int not_black = 0;
    for (const uint32_t pixel : screen) not_black += pixel != 0xff000000u;
    EXPECT_EQ(screen[0], 0xff000000u) << "the pixel the warm-up draws on";
    EXPECT_EQ(not_black, 0);
    sys_end();
}

int presents_seen = 0;
void count_present() { ++presents_seen; }

TEST(PlatformSysWindow, SecondCopyDoesNotStart) {
    start_headless("PlatformSysLock");
    // Another copy holds the lock: start-up fails.
    ASSERT_TRUE(sys_acquire_instance_lock("PlatformSysLock"));
    EXPECT_EQ(sys_init(), -1);
    sys_release_instance_lock();

    ASSERT_EQ(sys_init(), 0);
    EXPECT_EQ(sys_init(), -1);
    EXPECT_FALSE(sys_acquire_instance_lock("PlatformSysLock"));
    // A second process of the same program is refused too.
    const pid_t child = fork();
    if (child == 0) _exit(sys_acquire_instance_lock("PlatformSysLock") ? 1 : 0);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sys_acquire_instance_lock("PlatformSysOtherGame"));
    sys_release_instance_lock();
    sys_end();
    EXPECT_TRUE(sys_acquire_instance_lock("PlatformSysLock"));  // released at the end
    sys_release_instance_lock();
}

// A second copy says the game is running and where its lock file is; the file
// goes when the lock is released, so headless runs leave none behind.
TEST(PlatformSysWindow, ASecondCopySaysWhereTheLockIsAndTheFileGoesWithTheLock) {
    start_headless("PlatformSysLockFile");
    ASSERT_TRUE(sys_acquire_instance_lock("PlatformSysLockFile"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sys_acquire_instance_lock("PlatformSysLockFile"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string lead = "The game is already running (its lock file is ";
    ASSERT_EQ(said.rfind(lead, 0), 0u) << said;
    const size_t end = said.find(")\n");
    ASSERT_NE(end, std::string::npos) << said;
    const std::string path = said.substr(lead.size(), end - lead.size());
    EXPECT_NE(path.find("PlatformSysLockFile"), std::string::npos) << path;
    EXPECT_EQ(access(path.c_str(), F_OK), 0) << path;
    sys_release_instance_lock();
    EXPECT_NE(access(path.c_str(), F_OK), 0) << path << " is left behind";
    ASSERT_EQ(sys_init(), 0);  // the same through the library's start and end
    EXPECT_EQ(access(path.c_str(), F_OK), 0) << path;
    sys_end();
    EXPECT_NE(access(path.c_str(), F_OK), 0) << path << " is left behind";
}

// A display that cannot show the start-up question: one line says so, and the
// answer is No (a window).
TEST(PlatformSysWindow, AStartUpQuestionThatCannotBeShownIsNamedInOneLine) {
    platform_test_use_headless_drivers();
    platform_test_fail_message_box(true);
    ::testing::internal::CaptureStderr();
    const int answer = MessageBoxA(nullptr, "FULL SCREEN GO", "?", MB_YESNO | MB_ICONQUESTION);
    const std::string said = ::testing::internal::GetCapturedStderr();
    platform_test_fail_message_box(false);
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(said.find("The start-up question cannot be shown"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

class PlatformSysRunning : public ::testing::Test {
protected:
    void SetUp() override {
        start_headless("PlatformSysRunning");
        ASSERT_EQ(sys_init(), 0);
    }
    void TearDown() override { sys_end(); }
    static void push_window_event(Uint8 kind) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(platform_window());
        SDL_PushEvent(&event);
    }
};

TEST_F(PlatformSysRunning, QuitEventClosesForGood) {
    EXPECT_EQ(sys_process_messages(), 0);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(sys_process_messages(), -1);
    EXPECT_EQ(sys_process_messages(), -1);
}

TEST_F(PlatformSysRunning, WindowCloseAndRequestedClose) {
    push_window_event(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(sys_process_messages(), -1);
    sys_end();
    ASSERT_EQ(sys_init(), 0);
    EXPECT_EQ(sys_process_messages(), 0);
    platform_test_request_close();
    EXPECT_EQ(sys_process_messages(), -1);
}

TEST_F(PlatformSysRunning, InactiveWindowWaitsUntilActiveAgain) {
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(sys_process_messages(), 0);
    push_window_event(SDL_WINDOWEVENT_MINIMIZED);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(sys_process_messages(), -1);  // a close while waiting ends the wait
}

// Focus comes back from a timer only after the pump has started to wait.
Uint32 SDLCALL give_focus_back(Uint32, void* param) {
    SDL_AtomicSet(static_cast<SDL_atomic_t*>(param), 1);
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    event.window.windowID = SDL_GetWindowID(platform_window());
    SDL_PushEvent(&event);
    return 0;
}

TEST_F(PlatformSysRunning, ExposureOfAnInactiveWindowKeepsWaiting) {
    static SDL_atomic_t focus_given;
    SDL_AtomicSet(&focus_given, 0);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_EXPOSED);
    const SDL_TimerID timer = SDL_AddTimer(30, give_focus_back, &focus_given);
    ASSERT_NE(timer, 0);
    EXPECT_EQ(sys_process_messages(), 0);
    EXPECT_EQ(SDL_AtomicGet(&focus_given), 1);  // returned only once focus came back
}

TEST_F(PlatformSysRunning, EndReleasesEverySound) {
    char folder[] = "/tmp/zorvath-sysend-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/one.wav";
    // 44100 Hz stereo 16-bit, one silent frame.
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
                                 16,  0,   0,   0,   1,   0,   2,   0,   0x44, 0xac, 0,   0,   0x10, 0xb1, 2,   0,
                                 4,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   0,    0,    0,   0};
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(wav, 1, sizeof wav, file);
    std::fclose(file);
    const int sound = snd_load(path.c_str());
    ASSERT_GT(sound, 0);
    EXPECT_EQ(snd_is_playing(sound), 0);
    sys_end();
    EXPECT_EQ(snd_is_playing(sound), -1);
    EXPECT_EQ(snd_play(sound, SOUND_PLAY_BACKGROUND, 1), -1);
    ASSERT_EQ(sys_init(), 0);  // for TearDown
    std::remove(path.c_str());
    rmdir(folder);
}

TEST_F(PlatformSysRunning, FlipShowsAndKeepsTheBackScreen) {
    const int flips = platform_test_flip_count();
    gfx_draw_box(10, 10, 20, 20, 0x00ff00, 1);
    EXPECT_EQ(sys_flip(), 0);
    EXPECT_EQ(platform_test_flip_count(), flips + 1);
    EXPECT_EQ(platform_test_read_pixel(15, 15), 0xff00ff00u);
    EXPECT_EQ(gfx_set_draw_screen(DRAW_SCREEN_BACK), 0);
    EXPECT_EQ(gfx_clear_screen(), 0);
    EXPECT_EQ(platform_test_read_pixel(15, 15), 0xff000000u);
}

// The bench's probe says when its screen is shown from this hook: once a
// present, and never once cleared.
TEST_F(PlatformSysRunning, ThePresentHookIsCalledOnceAPresentUntilCleared) {
    presents_seen = 0;
    platform_test_call_after_present(count_present);
    EXPECT_EQ(presents_seen, 0);
    EXPECT_EQ(sys_flip(), 0);
    EXPECT_EQ(presents_seen, 1);
    EXPECT_EQ(sys_flip(), 0);
    EXPECT_EQ(presents_seen, 2);
    platform_test_call_after_present(nullptr);
    EXPECT_EQ(sys_flip(), 0);
    EXPECT_EQ(presents_seen, 2);
}

// The joypads are looked for in the frame after the first picture is shown:
// not by sys_init, not after frames that drew nothing, not by the present of
// the first picture itself, but by the next frame's message pump.
TEST_F(PlatformSysRunning, TheJoypadsAreLookedForInTheFrameAfterTheFirstPicture) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "sys_init";
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(sys_process_messages(), 0);
        EXPECT_EQ(sys_flip(), 0);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "a black frame " << frame;
    }
    EXPECT_EQ(sys_process_messages(), 0);
    gfx_draw_box(10, 10, 20, 20, 0x00ff00, 1);
    EXPECT_EQ(sys_flip(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "the first picture's own frame";
    EXPECT_EQ(sys_process_messages(), 0);
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "the frame after it";
    // A second start looks for them anew, after its own first picture.
    sys_end();
    ASSERT_EQ(sys_init(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "sys_init again";
    EXPECT_EQ(sys_process_messages(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

// A run begun straight at a stage has no picture shown before its stage
// load: that load looks for the joypads and loads the text libraries then.
TEST_F(PlatformSysRunning, CompletingTheStartUpDoesWhatItLeftForAfterTheFirstPicture) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_FALSE(platform_test_text_load_begun());
    EXPECT_LE(platform_test_ttf_init_count(), 0);
    sys_complete_start_up();
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_EQ(platform_test_ttf_init_count(), 1);
    sys_complete_start_up();  // once is all
    EXPECT_EQ(platform_test_ttf_init_count(), 1);
}

// SDL's sound thread reads SDL's hints as it starts, and opening the joypads
// writes them: a start that comes late (held here, as on an overloaded
// machine) is waited for before the joypads open; with it noted at once,
// nothing waits.
TEST_F(PlatformSysRunning, TheJoypadsOpenOnlyOnceTheSoundThreadHasStarted) {
    ASSERT_TRUE(platform_audio_wait_for_device_thread(test_support::POLL_BOUND_MS)) << "the device's thread never ran";
    sys_end();
    platform_test_hold_sound_device_thread_start(true);
    ASSERT_EQ(sys_init(), 0);
    bool waited = false;
    std::thread release([&waited] {
        waited = test_support::poll_until([] { return platform_test_waiting_for_sound_device_thread(); });
        platform_test_hold_sound_device_thread_start(false);
    });
    sys_complete_start_up();
    release.join();
    EXPECT_TRUE(waited) << "the joypads' opening did not wait for the sound thread";
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_TRUE(platform_test_pads_opened_after_sound_thread());
}

TEST_F(PlatformSysRunning, LostRenderTargetsAreMadeAgain) {
    gfx_set_clip_rect(0, 0, 8, 8);
    SDL_Event reset = {};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    EXPECT_EQ(sys_process_messages(), 0);
    ASSERT_NE(gfx_back_screen(), nullptr);
    EXPECT_EQ(gfx_draw_box(0, 0, 640, 480, 0xffffff, 1), 0);
    EXPECT_EQ(platform_test_read_pixel(4, 4), 0xffffffffu);
    EXPECT_EQ(platform_test_read_pixel(9, 9), 0xff000000u);  // the clip is kept
    gfx_set_clip_rect(0, 0, 640, 480);
}

// ---- start-up without a display ------------------------------------------------

std::string read_text_file(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return text;
    char buffer[512];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

TEST(PlatformSysStartUp, WithoutADisplayTheGameSaysSoAndExits) {
    char folder[] = "/tmp/zorvath-no-display-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string errors = std::string(folder) + "/stderr.txt";
    // No display variables and no driver named: what a login over SSH sees.
    // The lock goes in the folder too, clear of a copy being played.
    const std::string command = std::string("cd '") + folder + "' && mkdir data && env -i PATH=/usr/bin:/bin TMPDIR='" +
                                folder + "' timeout 60 '" + ZORVATH_BUILD_DIR + "/zorvath' >/dev/null 2>'" + errors +
                                "'";
    const int status = std::system(command.c_str());
    const std::string text = read_text_file(errors);
    std::system((std::string("rm -rf '") + folder + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(WEXITSTATUS(status), 124) << "still running after a minute";
    EXPECT_EQ(text.rfind("The game needs a graphical display", 0), 0u) << text;
    EXPECT_NE(text.find("not available"), std::string::npos) << text;  // SDL's own words
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;               // one line, nothing else
}

}  // namespace
