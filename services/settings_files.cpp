// The small text files under "Option/", each holding one decimal number: the
// volumes, the bindings, the high scores, the furthest stages and the number
// of the next screenshot. Each file is read and written on its own, so a bad
// or missing file touches only its own value.
#include "services/settings_files.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/input_replay.h"
#include "services/save_failures.h"
#include "services/sound.h"

int32_t high_scores[4];
int16_t stage_progress[4];
int32_t screenshot_number;

namespace {

constexpr int PAD_BINDING_MIN = 4, PAD_BINDING_MAX = 15;
constexpr int KEY_BINDING_MIN = 1, KEY_BINDING_MAX = 255;
constexpr int SCREENSHOT_FORMAT_BMP = 0;
constexpr int PATH_CAPACITY = 64;
constexpr int NUMBER_TEXT_CAPACITY = 32;  // a long and its line end

// The configurable bindings in file order, with their defaults.
struct BindingFile {
    const char* path;
    int32_t* binding;
    int default_value;
};
constexpr int PAD_FILE_COUNT = 5;
constexpr int KEY_FILE_COUNT = 11;
const BindingFile PAD_FILES[PAD_FILE_COUNT] = {
    {"Option/conf0.dat", &pad_bindings[BIND_FIRE], 4},       {"Option/conf1.dat", &pad_bindings[BIND_JUMP], 5},
    {"Option/conf2.dat", &pad_bindings[BIND_SHIELD], 6},     {"Option/conf3.dat", &pad_bindings[BIND_SPECIAL], 7},
    {"Option/conf4.dat", &pad_bindings[BIND_SCREENSHOT], 8},
};
const BindingFile KEY_FILES[KEY_FILE_COUNT] = {
    {"Option/confKey0.dat", &key_bindings[BIND_LEFT], 75},
    {"Option/confKey1.dat", &key_bindings[BIND_RIGHT], 77},
    {"Option/confKey2.dat", &key_bindings[BIND_UP], 72},
    {"Option/confKey3.dat", &key_bindings[BIND_DOWN], 80},
    {"Option/confKey4.dat", &key_bindings[BIND_FIRE], 44},
    {"Option/confKey5.dat", &key_bindings[BIND_JUMP], 45},
    {"Option/confKey6.dat", &key_bindings[BIND_SHIELD], 46},
    {"Option/confKey7.dat", &key_bindings[BIND_SPECIAL], 47},
    {"Option/confKey8.dat", &key_bindings[BIND_SCREENSHOT], 25},
    {"Option/confKey9.dat", &key_bindings[BIND_BACK_TO_TITLE], 19},
    {"Option/confKey10.dat", &key_bindings[BIND_PAUSE], 16},
};

const char* const VOLUME_SE_FILE = "Option/volumese.dat";
const char* const VOLUME_MUSIC_FILE = "Option/volumemusic.dat";
const char* const SCORE_FILES[DIFFICULTY_COUNT] = {"Option/score_easy.dat", "Option/score_normal.dat",
                                                   "Option/score_hard.dat", "Option/score_insane.dat"};
const char* const PROGRESS_FILES[DIFFICULTY_COUNT] = {"Option/start0.dat", "Option/start1.dat", "Option/start2.dat",
                                                      "Option/start3.dat"};
const char* const SCREENSHOT_NUMBER_FILE = "Option/savess.dat";
const char* const FOLDERS[] = {"Option", "ScreenShots", "replay/easy", "replay/normal", "replay/hard", "replay/insane"};

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Leading white space, an optional sign, the digits; the first other character
// ends the number. False when there is no number or it lies outside min..max.
bool read_number(FILE* file, long long min, long long max, long long* out) {
    int c = std::fgetc(file);
    while (c != EOF && is_space(c)) c = std::fgetc(file);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (!is_digit(c)) return false;
    const long long limit = negative ? -min : max;
    long long magnitude = 0;
    for (; is_digit(c); c = std::fgetc(file)) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return false;  // does not fit the variable
    }
    *out = negative ? -magnitude : magnitude;
    return true;
}

bool read_number_file(const char* path, long long min, long long max, long long* out) {
    FILE* file = file_open_regular(path);
    if (!file) return false;
    const bool found = read_number(file, min, max, out);
    std::fclose(file);
    return found;
}

void read_short(const char* path, int16_t* value) {
    long long number = 0;
    if (read_number_file(path, INT16_MIN, INT16_MAX, &number)) *value = int16_t(number);
}

void read_int(const char* path, int32_t* value) {
    long long number = 0;
    if (read_number_file(path, INT32_MIN, INT32_MAX, &number)) *value = int32_t(number);
}

// The new contents replace the old file whole, so a crash or a full disk
// never leaves a truncated file behind.
// A write that fails is told (standard error and the screen) with its reason.
void write_number_file(const char* path, long value) {
    char text[NUMBER_TEXT_CAPACITY];
    const int length = std::snprintf(text, sizeof text, "%ld\r\n", value);
    if (length <= 0 || length >= int(sizeof text)) return;
    const char* failure = file_write_atomic(path, text, size_t(length));
    if (failure) report_save_failure("the file", path, failure);
}

int16_t clamp_short(int16_t value, int16_t low, int16_t high) {
    return value < low ? low : value > high ? high : value;
}

// Reads a group of binding files. A file that is missing, holds no number, or
// a number out of range or already bound to an earlier action of the group
// gives its action the default; the other actions keep theirs. An action whose
// input that default takes gives it up and takes its own default in turn, as
// the configuration pages swap an input that is taken twice.
// The binding kept as read that holds this value; -1 when none does.
template <int N>
int kept_holder(const BindingFile (&files)[N], const bool* mend, const bool* defaulted, int value) {
    for (int j = 0; j < N; ++j) {
        if (!mend[j] && !defaulted[j] && *files[j].binding == value) return j;
    }
    return -1;
}

template <int N>
void read_binding_group(const BindingFile (&files)[N], int low, int high) {
    bool mend[N];
    for (int i = 0; i < N; ++i) {
        long long number = 0;
        mend[i] = !read_number_file(files[i].path, INT32_MIN, INT32_MAX, &number) || number < low || number > high;
        if (!mend[i]) *files[i].binding = int32_t(number);
        for (int j = 0; j < i && !mend[i]; ++j) mend[i] = !mend[j] && *files[j].binding == *files[i].binding;
    }
    bool defaulted[N] = {};
    for (int i = 0; i < N; ++i) {
        if (!mend[i]) continue;
        *files[i].binding = files[i].default_value;
        defaulted[i] = true;
        mend[i] = false;
        // Kept bindings are distinct: at most one holds the default.
        const int holder = kept_holder(files, mend, defaulted, files[i].default_value);
        if (holder < 0) continue;
        mend[holder] = true;
        if (holder < i) i = holder - 1;  // the loop comes back to it next
    }
}

bool valid_difficulty(int difficulty) { return difficulty >= 0 && difficulty < DIFFICULTY_COUNT; }

}  // namespace

void set_default_bindings() {
    for (const BindingFile& file : PAD_FILES) *file.binding = file.default_value;
    for (const BindingFile& file : KEY_FILES) *file.binding = file.default_value;
}

void read_settings() {
    read_short(VOLUME_SE_FILE, &se_volume);
    read_short(VOLUME_MUSIC_FILE, &music_volume);
    se_volume = clamp_short(se_volume, 0, VOLUME_MAX);
    music_volume = clamp_short(music_volume, 0, VOLUME_MAX);
    // Fire and jump on one joypad bit as read (both files missing, say, in a
    // fresh folder) set every binding to its default.
    int32_t fire = pad_bindings[BIND_FIRE], jump = pad_bindings[BIND_JUMP];
    read_int(PAD_FILES[0].path, &fire);
    read_int(PAD_FILES[1].path, &jump);
    if (fire == jump) {
        set_default_bindings();
        return;
    }
    read_binding_group(PAD_FILES, PAD_BINDING_MIN, PAD_BINDING_MAX);
    read_binding_group(KEY_FILES, KEY_BINDING_MIN, KEY_BINDING_MAX);
}

void write_settings() {
    if (pad_bindings[BIND_FIRE] == pad_bindings[BIND_JUMP]) return;
    write_number_file(VOLUME_SE_FILE, se_volume);
    write_number_file(VOLUME_MUSIC_FILE, music_volume);
    for (const BindingFile& file : PAD_FILES) write_number_file(file.path, *file.binding);
    for (const BindingFile& file : KEY_FILES) write_number_file(file.path, *file.binding);
}

void read_high_scores() {
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) read_int(SCORE_FILES[d], &high_scores[d]);
}

void write_high_score(int slot) {
    if (get_game_mode() != MODE_START || !valid_difficulty(slot)) return;
    write_number_file(SCORE_FILES[slot], high_scores[slot]);
}

void read_stage_progress() {
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        stage_progress[d] = FIRST_STAGE;
        read_short(PROGRESS_FILES[d], &stage_progress[d]);
        stage_progress[d] = clamp_short(stage_progress[d], FIRST_STAGE, LAST_STAGE);
    }
}

void write_stage_progress(int slot, int stage) {
    if (get_game_mode() != MODE_START || !valid_difficulty(slot)) return;
    if (stage < FIRST_STAGE || stage > LAST_STAGE) return;
    if (stage_progress[slot] >= stage) return;
    stage_progress[slot] = int16_t(stage);
    write_number_file(PROGRESS_FILES[slot], stage_progress[slot]);
}

const char* high_score_file(int slot) { return valid_difficulty(slot) ? SCORE_FILES[slot] : nullptr; }

const char* stage_progress_file(int slot) { return valid_difficulty(slot) ? PROGRESS_FILES[slot] : nullptr; }

void read_screenshot_number() { read_int(SCREENSHOT_NUMBER_FILE, &screenshot_number); }

void write_screenshot_number() { write_number_file(SCREENSHOT_NUMBER_FILE, screenshot_number); }

void take_screenshot() {
    // The configuration pages assign the screenshot button: no pictures there.
    if (is_config_menu_open()) return;
    if (get_button_hold_count(pad_bindings[BIND_SCREENSHOT]) != 1) return;
    if (screenshot_number < 0) return;
    char name[PATH_CAPACITY];
    const int length = std::snprintf(name, sizeof name, "ScreenShots/SS%04d.bmp", int(screenshot_number));
    if (length < 0 || length >= int(sizeof name)) return;
    // The number stops at the largest value; a name that exists is never overwritten.
    if (screenshot_number < INT32_MAX) ++screenshot_number;
    gfx_save_screen(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, name, SCREENSHOT_FORMAT_BMP);
}

void create_missing_folders() {
    for (const char* folder : FOLDERS) {
        std::error_code error;  // a failure leaves the later writes to fail as before
        std::filesystem::create_directories(folder, error);
    }
}

void remove_abandoned_saves() {
    for (const char* folder : FOLDERS) file_remove_abandoned_temporaries(folder);
}
