// The window, the renderer, the message pump, the frame flip, the start-up
// question box and the lock that keeps a second copy of the game from starting.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "platform/text_libraries.h"
#include "platform/win32.h"

namespace {

constexpr int CAPTION_CAPACITY = 256;
constexpr int LOCK_PATH_CAPACITY = 1024;
constexpr int DRIVER_LIST_CAPACITY = 256;
constexpr int LOCK_ATTEMPTS = 8;
// The most the joypads' opening waits for the sound device's thread to start:
// past it they open anyway, as they did before the wait.
constexpr int SOUND_THREAD_START_BOUND_MS = 5000;

struct SystemState {
    char caption[CAPTION_CAPACITY];
    bool windowed;
    bool resizable;
    bool log_output;
    bool headless_drivers;  // tests: dummy drivers and a per-process lock name
    bool headless_gl;       // the offscreen driver with the OpenGL renderer instead
    long lock_owner_pid;    // the test process the lock name belongs to
    bool started;
    bool closed;
    bool close_requested;
    bool message_box_fails;  // tests: the display has no message box
    int flip_count;
    bool exit_after_first_frame;  // tooling: ZORVATH_EXIT_AFTER_FIRST_FRAME
    int lock_fd;
    char lock_path[LOCK_PATH_CAPACITY];
    SDL_Window* window;
    SDL_Renderer* renderer;
    bool video_from_box;   // the start-up box's video, kept for sys_init
    bool picture_shown;    // a frame that drew anything presented, since sys_init
    bool pads_looked_for;  // likewise
    bool pads_opened_with_sounds_held;  // for the tests
    bool pads_opened_after_sound_thread;  // likewise
};
SystemState sys = {"", false, false, true, false,   false,   0,     false, false, false, false,
                   0,  false, -1,    "",   nullptr, nullptr, false, false, false, false, false};

bool is_headless_driver(const char* name) {
    return std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "evdev") == 0;
}

// With no display SDL falls back to a driver without a screen, and the game
// would run unseen. Unless a driver is named (the tests, or SDL_VIDEODRIVER),
// only the drivers that show a window are tried.
void choose_display_drivers() {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (named && named[0]) return;
    char list[DRIVER_LIST_CAPACITY] = "";
    int length = 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || is_headless_driver(name)) continue;
        const int wrote = std::snprintf(list + length, sizeof list - length, "%s%s", length ? "," : "", name);
        if (wrote < 0 || length + wrote >= static_cast<int>(sizeof list)) break;
        length += wrote;
    }
    if (length > 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, list);
}

void apply_driver_hints() {
    if (!sys.headless_drivers) {
        choose_display_drivers();
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, sys.headless_gl ? "offscreen" : "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, sys.headless_gl ? "opengl" : "software");
    // Naming a render driver turns SDL's command batching off; a desktop,
    // which names none, has it on, so tests and benches run as players do.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

// Display libraries write their own complaints while SDL tries each driver;
// what went wrong is told once, from SDL's error. The start-up box's video,
// started with the same drivers, is taken over as it is.
bool start_video() {
    if (sys.video_from_box) {
        sys.video_from_box = false;
        return true;
    }
    const int quiet = platform_quiet_stderr_begin();
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    platform_quiet_stderr_end(quiet);
    if (!started) {
        std::fprintf(stderr, "The game needs a graphical display (an X11 or Wayland session): %s\n", SDL_GetError());
    }
    return started;
}

const char* lock_folder() {
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    if (runtime_dir && runtime_dir[0] && access(runtime_dir, W_OK) == 0) return runtime_dir;
    const char* temp_dir = std::getenv("TMPDIR");
    if (temp_dir && temp_dir[0]) return temp_dir;
    return "/tmp";
}

// The caption may be Shift-JIS: every byte outside a safe set is written as
// %XX so the name stays one plain path component.
void build_lock_path(const char* caption, char* path, int capacity) {
    int length = std::snprintf(path, capacity, "%s/", lock_folder());
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(caption); *c && length < capacity - 8; ++c) {
        const bool safe = (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') ||
                          *c == '-' || *c == '_' || *c == '.';
        length += safe ? std::snprintf(path + length, capacity - length, "%c", *c)
                       : std::snprintf(path + length, capacity - length, "%%%02X", *c);
    }
    // Test processes run side by side; each gets a lock of its own.
    if (sys.headless_drivers && length < capacity) {
        length += std::snprintf(path + length, capacity - length, "-%ld", sys.lock_owner_pid);
    }
    if (length < capacity) std::snprintf(path + length, capacity - length, ".lock");
}

void convert_caption(const char* sjis, char* utf8, int capacity) {
    if (text_cp932_to_utf8(sjis, utf8, capacity) < 0) std::snprintf(utf8, capacity, "%s", sjis);
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

bool open_window() {
    char title[CAPTION_CAPACITY * 3];
    convert_caption(sys.caption, title, sizeof title);
    if (sys.windowed) {
        sys.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                      SCREEN_HEIGHT, sys.resizable ? SDL_WINDOW_RESIZABLE : 0);
    } else {
        // Full screen is asked of the window manager; the window is also made
        // the desktop's size at its corner, so that it fills the screen where
        // no window manager runs.
        SDL_DisplayMode desktop = {};
        int width = SCREEN_WIDTH;
        int height = SCREEN_HEIGHT;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
        sys.window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (!sys.window) return false;
    sys.renderer = create_renderer(sys.window);
    if (!sys.renderer) return false;
    SDL_RenderSetLogicalSize(sys.renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    return gfx_create_back_screen();
}

void close_window() {
    gfx_release_all_images();
    text_release_all();
    gfx_destroy_back_screen();
    if (sys.renderer) SDL_DestroyRenderer(sys.renderer);
    if (sys.window) SDL_DestroyWindow(sys.window);
    sys.renderer = nullptr;
    sys.window = nullptr;
}

bool is_close_event(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool is_deactivation(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED);
}

bool is_activation(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    const Uint8 kind = event.window.event;
    // An exposure only redraws a window that may still be in the background.
    return kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_SHOWN;
}

bool is_render_reset(const SDL_Event& event) {
    return event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET;
}

bool is_size_change(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
}

// A frame begun straight in the window draws into the back screen once the
// window changes size: the window's scale and clip are not yet its own.
void draw_into_back_screen() {
    gfx_draw_straight_to_window(false);
    gfx_bind_back_screen();
}

// Handles one event; true when it was a deactivation that needs the wait.
bool handle_event(const SDL_Event& event) {
    platform_input_handle_event(event);
    if (is_close_event(event)) sys.closed = true;
    if (is_render_reset(event)) gfx_reset_back_screen();
    if (is_size_change(event)) draw_into_back_screen();
    return is_deactivation(event);
}

// The game halts while its window is inactive. Only events decide: headless
// windows never report focus through their flags.
void wait_until_active() {
    platform_input_release_all_keys();
    SDL_Event event;
    while (!sys.closed && SDL_WaitEvent(&event)) {
        handle_event(event);
        if (is_activation(event)) return;
    }
}

// The joypads are looked for in the frame after the first picture is shown:
// the search (a scan of the system's input devices) is the longest step of
// start-up that the first picture does not need. A pad found is opened from
// the device-added event it sends; without the subsystem the game plays on keys.
void open_pads_after_first_picture() {
    if (sys.pads_looked_for) return;
    sys.pads_looked_for = true;
    // Opening the joypads writes SDL's hints, which the sound loader's SDL
    // calls read: the scenes open them while the loader is held. SDL's own
    // sound thread reads them as it starts: that start is waited for (it
    // comes long before on any machine that is not overloaded).
    sys.pads_opened_with_sounds_held = snd_background_loads_held();
    sys.pads_opened_after_sound_thread = platform_audio_wait_for_device_thread(SOUND_THREAD_START_BOUND_MS);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "No joypad can be used: %s\n", SDL_GetError());
    }
}

}  // namespace

int sys_set_caption(const char* text) {
    std::snprintf(sys.caption, sizeof sys.caption, "%s", text ? text : "");
    if (sys.window) {
        char title[CAPTION_CAPACITY * 3];
        convert_caption(sys.caption, title, sizeof title);
        SDL_SetWindowTitle(sys.window, title);
    }
    return 0;
}

int sys_set_window_mode(int windowed) {
    sys.windowed = windowed != 0;
    return 0;
}

int sys_set_window_resizable(int resizable, int scale) {
    sys.resizable = resizable != 0 && scale != 0;
    if (sys.window) SDL_SetWindowResizable(sys.window, sys.resizable ? SDL_TRUE : SDL_FALSE);
    return 0;
}

// The library writes no log file either way; the switch is only remembered.
int sys_set_log_output(int enabled) {
    sys.log_output = enabled != 0;
    return 0;
}

// The lock is the file's flock, held while the game runs; the file goes when
// the lock is released. A copy that opened the file just before it went may
// lock the removed file: the lock only counts while its file is still the one
// at the path.
// A test or tool process has a lock of its own, "<caption>-<pid>.lock": one
// killed before it could remove its lock leaves it, and the next such process
// removes those whose process is gone and that nobody holds.
void remove_abandoned_process_locks(const char* own_path) {
    const char* slash = std::strrchr(own_path, '/');
    const char* dash = std::strrchr(own_path, '-');
    if (!slash || !dash || dash < slash) return;
    const std::string folder(own_path, size_t(slash - own_path));
    const std::string prefix(slash + 1, size_t(dash - slash));  // "<caption>-"
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name + prefix.size(), &end, 10);
        if (end == name + prefix.size() || std::strcmp(end, ".lock") != 0 || pid <= 0 ||
            pid == static_cast<long>(getpid())) {
            continue;
        }
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const int fd = openat(dirfd(listing), name, O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            unlinkat(dirfd(listing), name, 0);
        }
        close(fd);
    }
    closedir(listing);
}

bool sys_acquire_instance_lock(const char* caption) {
    char path[LOCK_PATH_CAPACITY];
    build_lock_path(caption ? caption : "", path, sizeof path);
    if (sys.headless_drivers) remove_abandoned_process_locks(path);
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return true;  // no lock folder: nothing to tell another copy by
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            std::fprintf(stderr, "The game is already running (its lock file is %s)\n", path);
            return false;
        }
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(path, &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            if (sys.lock_fd >= 0) close(sys.lock_fd);
            sys.lock_fd = fd;
            std::snprintf(sys.lock_path, sizeof sys.lock_path, "%s", path);
            return true;
        }
        close(fd);  // the file went under us: lock the new one
    }
    return true;
}

void sys_release_instance_lock() {
    if (sys.lock_fd < 0) return;
    unlink(sys.lock_path);  // while still held, so no copy waits on a removed file for long
    flock(sys.lock_fd, LOCK_UN);
    close(sys.lock_fd);
    sys.lock_fd = -1;
    sys.lock_path[0] = '\0';
}

// ---- the start-up's threads ----------------------------------------------------

namespace {

// Making seven threads costs the main thread about half a millisecond before
// the first picture; this thread makes them while the window opens. Only the
// main thread starts and joins it. Never destroyed, like the pools the
// threads it starts wait on.
std::thread& start_up_thread = *new std::thread();

void start_up_threads() {
    gfx_start_predecode_workers_aside();
    snd_start_load_worker_aside();
}

}  // namespace

void platform_start_up_threads_aside() {
    platform_join_start_up_threads();
    try {
        start_up_thread = std::thread(start_up_threads);
    } catch (const std::system_error&) {
        start_up_threads();  // refused: the main thread makes them itself
    }
}

bool platform_start_up_threads_running() { return start_up_thread.joinable(); }

void platform_join_start_up_threads() {
    if (start_up_thread.joinable()) start_up_thread.join();
}

int sys_init() {
    if (sys.started) return -1;
    gfx_keep_freed_memory();  // before any thread of ours starts
    if (!sys_acquire_instance_lock(sys.caption)) return -1;
    platform_start_up_threads_aside();
    apply_driver_hints();
    if (!start_video()) {
        platform_join_start_up_threads();
        sys_release_instance_lock();
        return -1;
    }
    // The audio device opens below, on its own: without one the game plays silently.
    if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
        platform_join_start_up_threads();
        SDL_Quit();
        sys_release_instance_lock();
        return -1;
    }
    // The text libraries are loaded after the first picture (sys_process_messages).
    if (!open_window()) {
        std::fprintf(stderr, "The game could not open its window: %s\n", SDL_GetError());
        platform_join_start_up_threads();
        close_window();
        SDL_Quit();
        sys_release_instance_lock();
        return -1;
    }
    sys.started = true;
    sys.picture_shown = false;
    sys.pads_looked_for = false;
    sys.pads_opened_with_sounds_held = false;
    sys.pads_opened_after_sound_thread = false;
    sys.closed = false;
    sys.close_requested = false;
    const char* exit_after_first_frame = std::getenv("ZORVATH_EXIT_AFTER_FIRST_FRAME");
    sys.exit_after_first_frame = exit_after_first_frame && exit_after_first_frame[0] == '1';
    gfx_reset_draw_state();
    gfx_bind_back_screen();
    platform_input_open();
    platform_audio_open();
    return 0;
}

int sys_end() {
    if (!sys.started) return -1;
    platform_join_start_up_threads();
    snd_delete_all();  // like the images: nothing of the library outlives it
    platform_audio_close();
    platform_input_close();
    close_window();
    platform_end_text_libraries();
    SDL_Quit();
    sys_release_instance_lock();
    sys.started = false;
    return 0;
}

// The picture is always 640x480; the window shows it scaled, so no real mode
// change happens.
int sys_set_screen_mode(int width, int height, int bits, int refresh) {
    (void)refresh;
    if (width != SCREEN_WIDTH || height != SCREEN_HEIGHT) return -1;
    if (bits != 32 && bits != 16) return -1;
    return 0;
}

void sys_complete_start_up() {
    if (!sys.started) return;
    open_pads_after_first_picture();
    platform_finish_text_libraries();
    snd_finish_background_conversions();
}

int sys_process_messages() {
    if (!sys.started) return -1;
    if (sys.close_requested) {
        sys.close_requested = false;
        sys.closed = true;
    }
    // In the frame after the first picture is shown: the joypads, and the
    // text libraries (the first pictures draw no text).
    if (sys.picture_shown) {
        platform_join_start_up_threads();
        open_pads_after_first_picture();
        platform_begin_text_libraries();
    }
    platform_input_begin_events();
    SDL_Event event;
    while (!sys.closed && SDL_PollEvent(&event)) {
        if (handle_event(event)) wait_until_active();
    }
    return sys.closed ? -1 : 0;
}

namespace {

bool old_present = false;  // benches: the present as it was, for reference

bool picture_fills_output(int w, int h) {
    if (old_present) return false;
    return w > 0 && h > 0 && static_cast<long>(w) * SCREEN_HEIGHT == static_cast<long>(h) * SCREEN_WIDTH;
}

// At exactly its own size the picture is copied pixel for pixel: filtering
// would give the same pixels at a cost.
SDL_ScaleMode output_scale_mode(int w, int h) {
    if (old_present) return SDL_ScaleModeLinear;
    return w == SCREEN_WIDTH && h == SCREEN_HEIGHT ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

void choose_straight_drawing(int output_w, int output_h) {
    gfx_draw_straight_to_window(!old_present && output_w == SCREEN_WIDTH && output_h == SCREEN_HEIGHT);
    gfx_bind_back_screen();
}

void (*after_present)() = nullptr;  // tests and tools only

// Start-up timing (tooling): the first presented frame is told on standard
// output, and the game then ends as if its window had been closed.
void report_first_frame_and_close() {
    std::fputs("first frame presented\n", stdout);
    std::fflush(stdout);
    sys.close_requested = true;
}

}  // namespace

// A picture drawn straight into the window is only shown. Each frame draws
// its picture anew from a clear, so whether the next one is drawn into the
// window or into the back screen is chosen here, by the window's size now.
int sys_flip() {
    SDL_Texture* back = gfx_back_screen();
    if (!sys.renderer || !back) return -1;
    SDL_SetRenderTarget(sys.renderer, nullptr);
    // The window keeps the clip a frame drawn straight into it set, in that
    // frame's scale; the copy of the picture is never clipped.
    SDL_RenderSetClipRect(sys.renderer, nullptr);
    int output_w = 0, output_h = 0;
    if (SDL_GetRendererOutputSize(sys.renderer, &output_w, &output_h) != 0) output_w = output_h = 0;
    if (!gfx_drawing_straight_to_window()) {
        // The picture fills a window of its own shape; other shapes have black bars.
        if (!picture_fills_output(output_w, output_h)) {
            SDL_SetRenderDrawBlendMode(sys.renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sys.renderer, 0, 0, 0, 255);
            SDL_RenderClear(sys.renderer);
        }
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(back, 255, 255, 255);
        SDL_SetTextureAlphaMod(back, 255);
        SDL_SetTextureScaleMode(back, output_scale_mode(output_w, output_h));
        SDL_RenderCopy(sys.renderer, back, nullptr, nullptr);
    }
    SDL_RenderPresent(sys.renderer);
    if (after_present) after_present();
    ++sys.flip_count;
    if (gfx_anything_drawn()) sys.picture_shown = true;
    if (sys.exit_after_first_frame && sys.flip_count == 1) report_first_frame_and_close();
    choose_straight_drawing(output_w, output_h);
    return 0;
}

void platform_test_call_after_present(void (*callback)()) { after_present = callback; }

int platform_quiet_stderr_begin() {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
    return saved;
}

void platform_quiet_stderr_end(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

SDL_Window* platform_window() { return sys.window; }
SDL_Renderer* platform_renderer() {
    SDL_Renderer* drawing = gfx_drawing_renderer();
    return drawing ? drawing : sys.renderer;
}
SDL_Renderer* platform_window_renderer() { return sys.renderer; }

bool platform_headless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// A child forked by a test keeps its parent's lock name, so it counts as a
// second copy of the same program.
// Video a start-up box left up was started with the drivers chosen before.
void platform_test_use_headless_drivers(bool opengl) {
    if (sys.video_from_box) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sys.video_from_box = false;
    if (!sys.headless_drivers) sys.lock_owner_pid = static_cast<long>(getpid());
    sys.headless_drivers = true;
    sys.headless_gl = opengl;
}
void platform_test_request_close() { sys.close_requested = true; }
// Takes effect at once: the next picture is drawn where that present wants it.
void platform_test_use_old_present(bool on) {
    old_present = on;
    int output_w = 0, output_h = 0;
    if (!sys.renderer || SDL_GetRendererOutputSize(sys.renderer, &output_w, &output_h) != 0) return;
    choose_straight_drawing(output_w, output_h);
}
void platform_test_fail_message_box(bool fail) { sys.message_box_fails = fail; }
int platform_test_flip_count() { return sys.flip_count; }
bool platform_test_pads_opened_with_sounds_held() { return sys.pads_opened_with_sounds_held; }
bool platform_test_pads_opened_after_sound_thread() { return sys.pads_opened_after_sound_thread; }

// ---- the start-up question, in a child of its own ----------------------------------

namespace {

// SDL's box waits in a child of its own for the answer, and its handlers of
// SIGINT and SIGTERM only queue a quit event that nothing reads meanwhile: the
// question would outlast any signal but SIGKILL. So it is asked in a child
// process group of ours, and the game waits for the answer with those signals
// and SIGHUP blocked but for the wait itself: the first that comes ends the
// whole group (SDL's child and the box with it), and the game then ends by
// that signal as it would have without the question.
const int QUESTION_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t question_signal = 0;

void note_question_signal(int signal_number) { question_signal = signal_number; }

// The child: asks, writes the result and the button pressed, and ends at once
// (no exit handlers: the parent's SDL and files are the parent's).
[[noreturn]] void ask_and_report(const SDL_MessageBoxData& box, int answer_fd, const sigset_t& before) {
    setpgid(0, 0);
    for (int signal_number : QUESTION_SIGNALS) signal(signal_number, SIG_DFL);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int reply[2] = {-1, IDNO};
    reply[0] = SDL_ShowMessageBox(&box, &reply[1]);
    const ssize_t written = write(answer_fd, reply, sizeof reply);
    _exit(written == ssize_t(sizeof reply) ? 0 : 1);
}

// Ends the child's group, then this process, by the signal that came.
[[noreturn]] void end_by_question_signal(pid_t child, const sigset_t& before) {
    const int signal_number = question_signal;
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    signal(signal_number, SIG_DFL);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);  // not reached: the signal ends the process
}

// The child's reply: the box's result (0 when shown) and the button.
int wait_for_reply(pid_t child, int answer_fd, const sigset_t& before, int* pressed) {
    sigset_t waiting = before;
    for (int signal_number : QUESTION_SIGNALS) sigdelset(&waiting, signal_number);
    int reply[2] = {-1, IDNO};
    size_t got = 0;
    while (got < sizeof reply) {
        pollfd readable = {answer_fd, POLLIN, 0};
        const int ready = ppoll(&readable, 1, nullptr, &waiting);
        if (question_signal) end_by_question_signal(child, before);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        const ssize_t n = read(answer_fd, reinterpret_cast<char*>(reply) + got, sizeof reply - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (got < sizeof reply) return SDL_SetError("the question's process ended without an answer");
    *pressed = reply[1];
    return reply[0];
}

int show_box_in_child(const SDL_MessageBoxData& box, int* pressed) {
    sigset_t blocked, before;
    sigemptyset(&blocked);
    for (int signal_number : QUESTION_SIGNALS) sigaddset(&blocked, signal_number);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return SDL_ShowMessageBox(&box, pressed);
    struct sigaction noting = {}, saved[3];
    noting.sa_handler = note_question_signal;
    sigemptyset(&noting.sa_mask);
    question_signal = 0;
    sigprocmask(SIG_BLOCK, &blocked, &before);
    for (int i = 0; i < 3; ++i) sigaction(QUESTION_SIGNALS[i], &noting, &saved[i]);
    std::fflush(nullptr);
    const pid_t child = fork();
    int result = -1;
    if (child == 0) {
        close(ends[0]);
        ask_and_report(box, ends[1], before);
    }
    close(ends[1]);
    if (child < 0) {
        result = SDL_ShowMessageBox(&box, pressed);  // no process to spare: asked here, as SDL does
    } else {
        setpgid(child, child);  // as the child does, whichever runs first
        result = wait_for_reply(child, ends[0], before, pressed);
    }
    close(ends[0]);
    for (int i = 0; i < 3; ++i) sigaction(QUESTION_SIGNALS[i], &saved[i], nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

}  // namespace

int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type) {
    (void)owner;
    (void)type;  // always Yes/No with the question: the only box the game shows
    apply_driver_hints();
    // Video must be up before the box: otherwise SDL may open a blocking X11
    // box even under the dummy driver. It stays up for sys_init, which comes
    // next: the display is opened once.
    if (!sys.video_from_box) {
        const int quiet = platform_quiet_stderr_begin();
        sys.video_from_box = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        platform_quiet_stderr_end(quiet);
    }
    if (!sys.video_from_box) return IDNO;  // sys_init tells why
    int answer = IDNO;
    if (!platform_headless() || sys.message_box_fails) {
        char text_utf8[1024];
        char caption_utf8[CAPTION_CAPACITY * 3];
        convert_caption(text ? text : "", text_utf8, sizeof text_utf8);
        convert_caption(caption ? caption : "", caption_utf8, sizeof caption_utf8);
        const SDL_MessageBoxButtonData buttons[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"},
        };
        const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                        nullptr,
                                        caption_utf8,
                                        text_utf8,
                                        2,
                                        buttons,
                                        nullptr};
        int pressed = IDNO;
        // On failure the pressed id is not reliable: only the result counts.
        const int shown = sys.message_box_fails ? -1 : show_box_in_child(box, &pressed);
        if (shown == 0 && pressed == IDYES) answer = IDYES;
        if (shown != 0) {
            std::fprintf(stderr, "The start-up question cannot be shown here (%s): the game starts in a window\n",
                         sys.message_box_fails ? "no message box" : SDL_GetError());
        }
    }
    return answer;
}
