// The text libraries loaded late: SDL2_ttf and fontconfig are opened by name,
// their functions looked up into one table, SDL2_ttf started and the font
// searched for, on a thread that begins in the frame after the first
// picture is shown.
// Nothing the first frames draw is text, and the libraries (with freetype,
// harfbuzz, glib and the rest they bring) would otherwise be mapped before
// main. The first text call waits for the load.
//
// The session's load state and the thread are the main thread's; the load
// writes the records below, which the main thread reads only after it has
// joined the thread (or ran the load itself).
#include "platform/text_libraries.h"

#include <SDL.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {

constexpr int NAME_CAPACITY = 256;
constexpr int REASON_CAPACITY = 512;
constexpr int FONT_PATH_CAPACITY = 1024;
constexpr uint32_t KATAKANA_FU = 0x30d5;  // a glyph every Japanese face has
const char* const FALLBACK_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char* const FONT_PATTERN = "sans-serif:lang=ja";

// The libraries as loaded, kept for the whole process: they are never let go
// (a later session finds them mapped).
struct LoadedLibraries {
    bool tried;     // with the names below
    bool complete;  // both loaded and every function found
    char ttf_name[NAME_CAPACITY];
    char fontconfig_name[NAME_CAPACITY];
    void* ttf;
    void* fontconfig;
    TextLibraries functions;
    char reason[REASON_CAPACITY];  // why text is off; "" when it is not
    bool reason_told;
};
LoadedLibraries libraries = {false, false, ZORVATH_TTF_SONAME, ZORVATH_FONTCONFIG_SONAME, nullptr, nullptr, {},
                             "",    false};

struct FontSearch {
    bool searched;
    char path[FONT_PATH_CAPACITY];  // empty: no font on this system
};
FontSearch font_search = {false, ""};

// What this session's load did (written by the load).
struct SessionResult {
    bool ttf_ready;  // TTF_Init succeeded
};
SessionResult session_result = {false};

enum LoadState { LOAD_IDLE, LOAD_RUNNING, LOAD_DONE };
struct SessionLoad {
    LoadState state;
    std::thread worker;
};
SessionLoad session = {LOAD_IDLE, {}};

// Tests: a load held between TTF_Init and the font search, and the callers
// waiting for a load.
struct LoadHold {
    std::mutex lock;
    std::condition_variable changed;
    bool on;
    bool holding;
    int waiters;
};
LoadHold hold;

void note_reason(const char* what, const char* name, const char* detail) {
    if (libraries.reason[0]) return;  // the first cause is the one told
    std::snprintf(libraries.reason, sizeof libraries.reason, "Text is not drawn: %s %s (%s)", what, name,
                  detail && detail[0] ? detail : "no detail");
}

void* open_library(const char* name) {
    void* object = SDL_LoadObject(name);
    if (!object) note_reason("cannot load", name, SDL_GetError());
    return object;
}

// Looks up one function; a missing one leaves the table incomplete.
template <typename Function>
bool find_function(void* object, const char* library, const char* name, Function* slot) {
    *slot = object ? reinterpret_cast<Function>(SDL_LoadFunction(object, name)) : nullptr;
    if (object && !*slot) note_reason("cannot find", name, library);
    return *slot != nullptr;
}

void load_libraries() {
    libraries.tried = true;
    libraries.reason[0] = '\0';
    libraries.reason_told = false;
    libraries.ttf = open_library(libraries.ttf_name);
    libraries.fontconfig = open_library(libraries.fontconfig_name);
    bool found = true;
    TextLibraries& table = libraries.functions;
#define ZORVATH_FIND_TTF(name) found = find_function(libraries.ttf, libraries.ttf_name, #name, &table.name) && found;
#define ZORVATH_FIND_FC(name) \
    found = find_function(libraries.fontconfig, libraries.fontconfig_name, #name, &table.name) && found;
    ZORVATH_TTF_FUNCTIONS(ZORVATH_FIND_TTF)
    ZORVATH_FONTCONFIG_FUNCTIONS(ZORVATH_FIND_FC)
#undef ZORVATH_FIND_TTF
#undef ZORVATH_FIND_FC
    libraries.complete = libraries.ttf && libraries.fontconfig && found;
}

bool has_japanese(const TextLibraries& fc, FcPattern* match) {
    FcCharSet* charset = nullptr;
    return fc.FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
           fc.FcCharSetHasChar(charset, KATAKANA_FU);
}

// A matched face without kana (no Japanese font installed) is kept only when
// the fallback file is missing too.
void search_font(const TextLibraries& fc) {
    font_search.searched = true;
    font_search.path[0] = '\0';
    char matched[FONT_PATH_CAPACITY] = "";
    bool matched_japanese = false;
    if (fc.FcInit()) {
        FcPattern* pattern = fc.FcNameParse(reinterpret_cast<const FcChar8*>(FONT_PATTERN));
        if (pattern) {
            fc.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            fc.FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = fc.FcFontMatch(nullptr, pattern, &result);
            FcChar8* file = nullptr;
            if (match && fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                std::snprintf(matched, sizeof matched, "%s", reinterpret_cast<const char*>(file));
                matched_japanese = has_japanese(fc, match);
            }
            if (match) fc.FcPatternDestroy(match);
            fc.FcPatternDestroy(pattern);
        }
        fc.FcFini();  // the path is all we keep
    }
    const char* chosen = matched_japanese ? matched : access(FALLBACK_FONT, R_OK) == 0 ? FALLBACK_FONT : matched;
    std::snprintf(font_search.path, sizeof font_search.path, "%s", chosen);
}

void hold_if_asked() {
    std::unique_lock<std::mutex> held(hold.lock);
    if (!hold.on) return;
    hold.holding = true;
    hold.changed.notify_all();
    hold.changed.wait(held, [] { return !hold.on; });
    hold.holding = false;
}

void run_load() {
    if (!libraries.tried) load_libraries();
    session_result.ttf_ready = false;
    if (libraries.complete) {
        session_result.ttf_ready = libraries.functions.TTF_Init() == 0;
        if (!session_result.ttf_ready) note_reason("cannot start", libraries.ttf_name, SDL_GetError());
    }
    hold_if_asked();
    if (session_result.ttf_ready && !font_search.searched) search_font(libraries.functions);
}

void run_load_on_worker() {
    run_load();
    SDL_TLSCleanup();
}

void note_waiter(int change) {
    std::lock_guard<std::mutex> held(hold.lock);
    hold.waiters += change;
    hold.changed.notify_all();
}

// The cause is told by the main thread: the load's thread may run while
// standard error is sent elsewhere for a moment.
void finish_load() {
    if (session.state == LOAD_RUNNING) {
        note_waiter(1);
        session.worker.join();
        note_waiter(-1);
    } else if (session.state == LOAD_IDLE) {
        run_load();
    }
    session.state = LOAD_DONE;
    if (libraries.reason[0] && !libraries.reason_told) {
        libraries.reason_told = true;
        std::fprintf(stderr, "%s\n", libraries.reason);
    }
}

}  // namespace

// A thread the system refuses leaves the load to the first text call.
void platform_begin_text_libraries() {
    if (session.state != LOAD_IDLE || !platform_window_renderer()) return;
    try {
        session.worker = std::thread(run_load_on_worker);
        session.state = LOAD_RUNNING;
    } catch (const std::system_error&) {
    }
}

void platform_finish_text_libraries() { platform_text_libraries(); }

const TextLibraries* platform_text_libraries() {
    if (session.state == LOAD_IDLE && !platform_window_renderer()) return nullptr;
    if (session.state != LOAD_DONE) finish_load();
    return session_result.ttf_ready ? &libraries.functions : nullptr;
}

const char* platform_text_font_path() { return font_search.path; }

void platform_end_text_libraries() {
    if (session.state == LOAD_IDLE) return;
    finish_load();
    if (session_result.ttf_ready) libraries.functions.TTF_Quit();
    session_result.ttf_ready = false;
    session.state = LOAD_IDLE;
}

void platform_test_finish_text_libraries() {
    if (session.state == LOAD_RUNNING) finish_load();
}

void platform_test_name_text_libraries(const char* ttf, const char* fontconfig) {
    platform_test_finish_text_libraries();
    std::snprintf(libraries.ttf_name, sizeof libraries.ttf_name, "%s", ttf ? ttf : ZORVATH_TTF_SONAME);
    std::snprintf(libraries.fontconfig_name, sizeof libraries.fontconfig_name, "%s",
                  fontconfig ? fontconfig : ZORVATH_FONTCONFIG_SONAME);
    libraries.tried = false;
    libraries.complete = false;
}

void platform_test_hold_text_load(bool on) {
    std::lock_guard<std::mutex> held(hold.lock);
    hold.on = on;
    hold.changed.notify_all();
}

void platform_test_wait_until_text_load_holds() {
    std::unique_lock<std::mutex> held(hold.lock);
    hold.changed.wait(held, [] { return hold.holding; });
}

bool platform_test_wait_for_text_load_waiter() {
    std::unique_lock<std::mutex> held(hold.lock);
    hold.changed.wait(held, [] { return hold.waiters > 0 || !hold.on; });
    return hold.waiters > 0;
}

bool platform_test_text_load_begun() { return session.state != LOAD_IDLE; }

int platform_test_ttf_init_count() {
    if (session.state == LOAD_RUNNING || !libraries.complete) return -1;
    return libraries.functions.TTF_WasInit();
}
