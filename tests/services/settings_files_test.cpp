// The "Option/" files read and written in a fresh folder: number parsing,
// range and overflow rules, the binding fallback, the write-then-read round
// trip, the normal-game-only writers, the folders, and the screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "services/input_replay.h"
#include "services/save_failures.h"
#include "services/settings_files.h"
#include "services/sound.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

const int DEFAULT_PADS[5] = {4, 5, 6, 7, 8};                                // fire, jump, shield, special, screenshot
const int DEFAULT_KEYS[11] = {75, 77, 72, 80, 44, 45, 46, 47, 25, 19, 16};  // in file order
const int PAD_SLOTS[5] = {BIND_FIRE, BIND_JUMP, BIND_SHIELD, BIND_SPECIAL, BIND_SCREENSHOT};
const int KEY_SLOTS[11] = {BIND_LEFT,   BIND_RIGHT,   BIND_UP,         BIND_DOWN,          BIND_FIRE, BIND_JUMP,
                           BIND_SHIELD, BIND_SPECIAL, BIND_SCREENSHOT, BIND_BACK_TO_TITLE, BIND_PAUSE};

void write_text(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

std::string read_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string pad_file(int i) { return "Option/conf" + std::to_string(i) + ".dat"; }
std::string key_file(int i) { return "Option/confKey" + std::to_string(i) + ".dat"; }

void write_bindings(const int pads[5], const int keys[11]) {
    for (int i = 0; i < 5; ++i) write_text(pad_file(i), std::to_string(pads[i]) + "\r\n");
    for (int i = 0; i < 11; ++i) write_text(key_file(i), std::to_string(keys[i]) + "\r\n");
}

void expect_bindings(const int pads[5], const int keys[11]) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pad_bindings[PAD_SLOTS[i]], pads[i]) << "pad file " << i;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(key_bindings[KEY_SLOTS[i]], keys[i]) << "key file " << i;
}

// Runs each test in a fresh folder holding an empty "Option/".
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.make("zorvath-settings-"));
        ASSERT_TRUE(inside_.enter(folder_.path()));
        fs::create_directory("Option");
        std::memset(pad_bindings, 0, sizeof pad_bindings);
        std::memset(key_bindings, 0, sizeof key_bindings);
        se_volume = 0;
        music_volume = 0;
        std::memset(high_scores, 0, sizeof high_scores);
        std::memset(stage_progress, 0, sizeof stage_progress);
        screenshot_number = 0;
        test_support::reset_game_state();
    }
    void TearDown() override {
        EXPECT_TRUE(inside_.leave());
        folder_.remove();
    }

    // Declared first, so that it goes after the way back out of it.
    test_support::TempFolder folder_;
    test_support::ScopedWorkingFolder inside_;
};

// ---- reading ---------------------------------------------------------------------

using SettingsRead = SettingsFixture;

TEST_F(SettingsRead, NumbersParseOrLeaveTheirValue) {
    struct Case {
        const char* name;
        const char* contents;    // null: no file
        int expected_short;      // a volume, starting at 0
        long long expected_int;  // a high score, starting at 0
    } cases[] = {
        {"missing", nullptr, 0, 0},
        {"plain", "50\r\n", 50, 50},
        {"blanks before, text after", " \t\r\n 75xyz", 75, 75},
        {"signed", "+25", 25, 25},
        {"two numbers", "30 40", 30, 30},
        {"empty", "", 0, 0},
        {"garbage", "abc", 0, 0},
        {"lone sign", "-", 0, 0},
        {"sign then blank", "- 5", 0, 0},
        {"above the volume range", "150", 100, 150},
        {"below the volume range", "-5", 0, -5},
        {"overflows 16 bits", "70000", 0, 70000},
        {"largest 32-bit", "2147483647", 0, 2147483647LL},
        {"smallest 32-bit", "-2147483648", 0, INT32_MIN},
        {"overflows 32 bits", "2147483648", 0, 0},
        {"far too long", "99999999999999999999999999", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("Option/volumese.dat");
        fs::remove("Option/score_hard.dat");
        if (c.contents) {
            write_text("Option/volumese.dat", c.contents);
            write_text("Option/score_hard.dat", c.contents);
        }
        se_volume = 0;
        high_scores[2] = 0;
        read_settings();
        read_high_scores();
        EXPECT_EQ(se_volume, c.expected_short);
        EXPECT_EQ(high_scores[2], c.expected_int);
    }
}

TEST_F(SettingsRead, FurthestStageIsOneToSeven) {
    struct Case {
        const char* contents;
        int16_t expected;
    } cases[] = {{nullptr, 1}, {"4", 4}, {"7", 7}, {"9", 7}, {"0", 1}, {"-3", 1}, {"99999", 1}, {"x", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "missing");
        fs::remove("Option/start1.dat");
        if (c.contents) write_text("Option/start1.dat", c.contents);
        stage_progress[1] = 5;
        read_stage_progress();
        EXPECT_EQ(stage_progress[1], c.expected);
    }
}

TEST_F(SettingsRead, OneMissingScoreFileLeavesTheOthersRead) {
    write_text("Option/score_normal.dat", "1200\r\n");
    write_text("Option/score_hard.dat", "3400\r\n");
    write_text("Option/score_insane.dat", "5600\r\n");
    write_text("Option/savess.dat", "17\r\n");
    read_high_scores();
    read_screenshot_number();
    EXPECT_EQ(high_scores[0], 0);
    EXPECT_EQ(high_scores[1], 1200);
    EXPECT_EQ(high_scores[2], 3400);
    EXPECT_EQ(high_scores[3], 5600);
    EXPECT_EQ(screenshot_number, 17);
}

// A bad binding file mends only its own action; only fire and jump read on one
// joypad bit set every binding to its default.
TEST_F(SettingsRead, ABadBindingFileGivesOnlyItsOwnActionTheDefault) {
    const int custom_pads[5] = {9, 15, 4, 12, 6};
    const int custom_keys[11] = {30, 32, 17, 31, 57, 28, 42, 29, 88, 14, 255};
    constexpr int MISSING = INT_MIN;
    struct Change {
        int file;   // -1: none
        int value;  // MISSING: file removed
    };
    const Change none = {-1, 0};
    struct Case {
        const char* name;
        Change pad[2], key[2];              // the files changed from the custom set
        Change pad_after[2], key_after[2];  // the actions that read otherwise than their files
        bool all_defaults;
    } cases[] = {
        {"custom set", {none, none}, {none, none}, {none, none}, {none, none}, false},
        {"fire and jump on one bit", {{1, 9}, none}, {none, none}, {none, none}, {none, none}, true},
        {"fire and jump files missing", {{0, MISSING}, {1, MISSING}}, {none, none}, {none, none}, {none, none}, true},
        {"screenshot on shield's bit", {{4, 4}, none}, {none, none}, {{4, 8}, none}, {none, none}, false},
        // Shield's default is screenshot's bit: screenshot takes its own default.
        {"a direction bit", {{2, 3}, none}, {none, none}, {{2, 6}, {4, 8}}, {none, none}, false},
        {"conf2.dat holding -5", {{2, -5}, none}, {none, none}, {{2, 6}, {4, 8}}, {none, none}, false},
        {"a bit above 15", {{3, 16}, none}, {none, none}, {{3, 7}, none}, {none, none}, false},
        {"a missing pad file", {{2, MISSING}, none}, {none, none}, {{2, 6}, {4, 8}}, {none, none}, false},
        {"two actions on one key", {none, none}, {{9, 57}, none}, {none, none}, {{9, 19}, none}, false},
        {"key code 0", {none, none}, {{0, 0}, none}, {none, none}, {{0, 75}, none}, false},
        {"key code 256", {none, none}, {{10, 256}, none}, {none, none}, {{10, 16}, none}, false},
        {"a negative key code", {none, none}, {{3, -30}, none}, {none, none}, {{3, 80}, none}, false},
        {"a missing key file", {none, none}, {{6, MISSING}, none}, {none, none}, {{6, 46}, none}, false},
        // Left's default is jump's key: jump gives it up for its own default.
        {"a default already bound", {none, none}, {{0, MISSING}, {5, 75}}, {none, none}, {{0, 75}, {5, 45}}, false},
        // Back to title's default is up's key, an earlier file: up takes its own.
        {"a default bound earlier", {none, none}, {{9, 0}, {2, 19}}, {none, none}, {{9, 19}, {2, 72}}, false},
        {"escape bound", {none, none}, {{9, 1}, none}, {none, none}, {none, none}, false},
    };
    const auto change = [](const Change& c, std::string (*file)(int), int* values) {
        if (c.file < 0) return;
        if (c.value == MISSING)
            fs::remove(file(c.file));
        else
            write_text(file(c.file), std::to_string(c.value));
        values[c.file] = c.value;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pads[5], keys[11];
        std::memcpy(pads, custom_pads, sizeof pads);
        std::memcpy(keys, custom_keys, sizeof keys);
        write_bindings(pads, keys);
        for (const Change& p : c.pad) change(p, pad_file, pads);
        for (const Change& k : c.key) change(k, key_file, keys);
        std::memset(pad_bindings + 4, 0, sizeof(int32_t) * 6);
        std::memset(key_bindings, 0, sizeof key_bindings);
        read_settings();
        if (c.all_defaults) {
            expect_bindings(DEFAULT_PADS, DEFAULT_KEYS);
            continue;
        }
        for (const Change& after : c.pad_after) {
            if (after.file >= 0) pads[after.file] = after.value;
        }
        for (const Change& after : c.key_after) {
            if (after.file >= 0) keys[after.file] = after.value;
        }
        expect_bindings(pads, keys);
    }
}

// A named pipe in place of a settings file is not waited on: it reads as missing.
TEST_F(SettingsRead, APipeReadsAsAMissingFile) {
    ASSERT_EQ(mkfifo("Option/volumese.dat", 0600), 0);
    write_text("Option/volumemusic.dat", "40\r\n");
    se_volume = 3;
    alarm(20);  // a read that waits ends the run
    read_settings();
    alarm(0);
    EXPECT_EQ(se_volume, 3);
    EXPECT_EQ(music_volume, 40);
}

TEST_F(SettingsRead, NoFilesGiveSilenceAndTheDefaults) {
    read_settings();
    read_high_scores();
    read_stage_progress();
    read_screenshot_number();
    EXPECT_EQ(se_volume, 0);
    EXPECT_EQ(music_volume, 0);
    expect_bindings(DEFAULT_PADS, DEFAULT_KEYS);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(high_scores[d], 0);
        EXPECT_EQ(stage_progress[d], 1);
    }
    EXPECT_EQ(screenshot_number, 0);
}

// ---- writing ---------------------------------------------------------------------

using SettingsWrite = SettingsFixture;

TEST_F(SettingsWrite, EverythingSurvivesAWriteAndARead) {
    const int pads[5] = {11, 10, 9, 8, 7};
    const int keys[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    se_volume = 75;
    music_volume = 25;
    for (int i = 0; i < 5; ++i) pad_bindings[PAD_SLOTS[i]] = pads[i];
    for (int i = 0; i < 11; ++i) key_bindings[KEY_SLOTS[i]] = keys[i];
    write_settings();
    for (int d = 0; d < 4; ++d) {
        high_scores[d] = 1000 * (d + 1) + 7;
        write_high_score(d);
        write_stage_progress(d, 2 + d);
    }
    screenshot_number = 42;
    write_screenshot_number();

    EXPECT_EQ(read_text("Option/volumese.dat"), "75\r\n");
    EXPECT_EQ(read_text("Option/confKey1.dat"), "2\r\n");  // right is the second key file
    EXPECT_EQ(read_text("Option/score_insane.dat"), "4007\r\n");
    for (const auto& entry : fs::directory_iterator("Option")) {
        EXPECT_EQ(entry.path().extension(), ".dat") << entry.path();  // no temporary left behind
    }

    se_volume = music_volume = 0;
    std::memset(pad_bindings, 0, sizeof pad_bindings);
    std::memset(key_bindings, 0, sizeof key_bindings);
    std::memset(high_scores, 0, sizeof high_scores);
    screenshot_number = 0;
    read_settings();
    read_high_scores();
    read_stage_progress();
    read_screenshot_number();
    EXPECT_EQ(se_volume, 75);
    EXPECT_EQ(music_volume, 25);
    expect_bindings(pads, keys);
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(high_scores[d], 1000 * (d + 1) + 7);
        EXPECT_EQ(stage_progress[d], 2 + d);
    }
    EXPECT_EQ(screenshot_number, 42);
}

// Leaving the configuration page writes the mended binding and keeps the rest.
TEST_F(SettingsWrite, AMendedBindingIsWrittenAndTheOthersKept) {
    const int pads[5] = {9, 15, 10, 12, 11};
    const int keys[11] = {30, 32, 17, 31, 57, 28, 42, 29, 88, 14, 255};
    write_bindings(pads, keys);
    write_text(pad_file(2), "-5\r\n");
    read_settings();
    write_settings();
    EXPECT_EQ(read_text(pad_file(2)), "6\r\n");
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(read_text(pad_file(i)), std::to_string(pads[i]) + "\r\n") << i;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(read_text(key_file(i)), std::to_string(keys[i]) + "\r\n") << i;
}

TEST_F(SettingsWrite, SharedFireAndJumpBitWritesNothing) {
    pad_bindings[BIND_FIRE] = pad_bindings[BIND_JUMP] = 6;
    se_volume = 50;
    write_settings();
    EXPECT_TRUE(fs::is_empty("Option"));
}

TEST_F(SettingsWrite, ScoresAndProgressCountOnlyInNormalGames) {
    struct Case {
        int16_t mode;
        uint8_t demo;
        bool written;
    } cases[] = {
        {MODE_START, 0, true},          {MODE_REPLAY, 0, false}, {MODE_PRACTICE, 0, false},
        {MODE_CONTROL_CHECK, 0, false}, {MODE_START, 1, false},  // the demonstration is a replay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.demo);
        fs::remove("Option/score_normal.dat");
        fs::remove("Option/start1.dat");
        menu_cursors[0] = c.mode;
        demo_replay_playing = c.demo;
        high_scores[1] = 900;
        stage_progress[1] = 1;
        write_high_score(1);
        write_stage_progress(1, 3);
        EXPECT_EQ(fs::exists("Option/score_normal.dat"), c.written);
        EXPECT_EQ(fs::exists("Option/start1.dat"), c.written);
        EXPECT_EQ(stage_progress[1], c.written ? 3 : 1);
    }
}

TEST_F(SettingsWrite, FurthestStageNeverGoesDownNorLeavesOneToSeven) {
    struct Step {
        int stage;
        int16_t after;
        bool writes;
    } steps[] = {{3, 3, true}, {2, 3, false}, {3, 3, false}, {8, 3, false}, {0, 3, false}, {7, 7, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.stage);
        fs::remove("Option/start2.dat");
        write_stage_progress(2, step.stage);
        EXPECT_EQ(stage_progress[2], step.after);
        EXPECT_EQ(fs::exists("Option/start2.dat"), step.writes);
    }
    write_stage_progress(4, 3);  // no such difficulty
    write_stage_progress(-1, 3);
    EXPECT_EQ(read_text("Option/start2.dat"), "7\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("Option"), fs::directory_iterator()), 1);
}

// A write that fails (a full disk) keeps the old file whole and leaves no
// temporary file beside it.
TEST_F(SettingsWrite, AFailedRewriteKeepsTheOldFileAndLeavesNothingElse) {
    write_text("Option/score_easy.dat", "123456\r\n");
    high_scores[0] = 7;
    {
        test_support::FileSizeLimit full_disk(0);
        write_high_score(0);
    }
    EXPECT_EQ(read_text("Option/score_easy.dat"), "123456\r\n");
    EXPECT_EQ(test_support::folder_names("Option"), std::vector<std::string>{"score_easy.dat"});
    write_high_score(0);
    EXPECT_EQ(read_text("Option/score_easy.dat"), "7\r\n");
}

// A pipe, a folder or a link lying under the old temporary name is passed
// over (the save once opened the pipe and waited on it for good): the file is
// written whole beside them, and they are left as they were.
TEST_F(SettingsWrite, AnythingUnderTheOldTemporaryNameIsLeftAlone) {
    ASSERT_EQ(mkfifo("Option/score_easy.dat.tmp", 0600), 0);
    fs::create_directory("Option/score_normal.dat.tmp");
    fs::create_symlink("score_easy.dat", "Option/score_hard.dat.tmp");
    high_scores[0] = 7;
    high_scores[1] = 8;
    high_scores[2] = 9;
    alarm(20);  // a save that waits on the pipe ends the run
    for (int d = 0; d < 3; ++d) write_high_score(d);
    alarm(0);
    EXPECT_EQ(read_text("Option/score_easy.dat"), "7\r\n");
    EXPECT_EQ(read_text("Option/score_normal.dat"), "8\r\n");
    EXPECT_EQ(read_text("Option/score_hard.dat"), "9\r\n");
    EXPECT_TRUE(fs::is_fifo("Option/score_easy.dat.tmp"));
    EXPECT_TRUE(fs::is_empty("Option/score_normal.dat.tmp"));
    EXPECT_TRUE(fs::is_symlink("Option/score_hard.dat.tmp"));
    EXPECT_EQ(test_support::folder_names("Option"),
              (std::vector<std::string>{"score_easy.dat", "score_easy.dat.tmp", "score_hard.dat", "score_hard.dat.tmp",
                                        "score_normal.dat", "score_normal.dat.tmp"}));
}

// ---- saves that fail, and saves cut short ---------------------------------------

// The reason the writer gives for an error, as the notice shows it.
std::string reason_of(int error) { return std::strerror(error); }

// Standard error into a pipe while held: a file would be held to the size
// limit that stands for the full disk, a pipe is not.
class StderrInPipe {
public:
    StderrInPipe() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (pipe(ends_) == 0) dup2(ends_[1], STDERR_FILENO);
    }
    ~StderrInPipe() { said(); }
    StderrInPipe(const StderrInPipe&) = delete;
    StderrInPipe& operator=(const StderrInPipe&) = delete;
    // What was said, once: standard error is as it was after it.
    std::string said() {
        if (saved_ < 0) return text_;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
        close(ends_[1]);
        char buffer[4096];
        for (ssize_t got; (got = read(ends_[0], buffer, sizeof buffer)) > 0;) text_.append(buffer, size_t(got));
        close(ends_[0]);
        return text_;
    }

private:
    int saved_ = -1;
    int ends_[2] = {-1, -1};
    std::string text_;
};

// A save that fails is said on standard error with its file and reason, and
// shown on screen for five seconds: on the last of its 300 frames it is still
// there, after them it is gone. A save that works shows nothing.
TEST_F(SettingsWrite, AFailedSaveIsToldWithItsFileAndReason) {
    struct Case {
        const char* how;
        int error;
    };
    for (const Case& c : {Case{"a full disk", EFBIG}, Case{"Option a file", ENOTDIR}}) {
        SCOPED_TRACE(c.how);
        fs::remove_all("Option");
        fs::create_directory("Option");
        write_text("Option/score_easy.dat", "123456\r\n");
        clear_save_failure_notice();
        high_scores[0] = 7;
        StderrInPipe captured;
        if (c.error == EFBIG) {
            test_support::FileSizeLimit full_disk(0);
            write_high_score(0);
        } else {
            fs::remove_all("Option");
            write_text("Option", "a file where the folder was\n");
            write_high_score(0);
        }
        const std::string said = captured.said();
        EXPECT_EQ(said, "Cannot save the file Option/score_easy.dat: " + reason_of(c.error) + "\n");
        EXPECT_EQ(std::string(save_failure_file_line()), "CANNOT SAVE Option/score_easy.dat");
        EXPECT_EQ(std::string(save_failure_reason_line()), reason_of(c.error));
        if (c.error == EFBIG) {
            EXPECT_EQ(read_text("Option/score_easy.dat"), "123456\r\n");  // nothing saved is lost
        }
        for (int frame = 1; frame < SAVE_FAILURE_SHOWN_FRAMES; ++frame) step_save_failure_notice();
        EXPECT_EQ(save_failure_frames_left(), 1);
        EXPECT_EQ(std::string(save_failure_reason_line()), reason_of(c.error));
        step_save_failure_notice();
        EXPECT_EQ(save_failure_frames_left(), 0);
        EXPECT_EQ(std::string(save_failure_file_line()), "");
    }
    fs::remove_all("Option");
    fs::create_directory("Option");
    ::testing::internal::CaptureStderr();
    write_high_score(0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(save_failure_frames_left(), 0);
}

// Every settings file that cannot be written is said, and the notice shows
// the last; a long name keeps its end on the line.
TEST_F(SettingsWrite, EachFailedSettingsFileIsSaid) {
    set_default_bindings();
    fs::remove_all("Option");
    write_text("Option", "");
    ::testing::internal::CaptureStderr();
    write_settings();
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string not_dir = reason_of(ENOTDIR);
    EXPECT_NE(said.find("Cannot save the file Option/volumese.dat: " + not_dir + "\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Cannot save the file Option/confKey10.dat: " + not_dir + "\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2 + 5 + 11) << said;
    EXPECT_EQ(std::string(save_failure_file_line()), "CANNOT SAVE Option/confKey10.dat");
    const std::string long_name = "Option/" + std::string(80, 'n') + ".dat";
    report_save_failure("the file", long_name.c_str(), "why");
    const std::string line = save_failure_file_line();
    EXPECT_EQ(line.size(), size_t(SAVE_FAILURE_LINE_CAPACITY - 1));
    EXPECT_EQ(line.substr(0, 12), "CANNOT SAVE ");
    EXPECT_EQ(line.substr(line.size() - 8), "nnnn.dat");
    clear_save_failure_notice();
}

// Where the process may mount (root, or a user namespace), a small tmpfs on
// "Option/" gives a real full disk, then a read-only folder: each save fails
// with the system's reason and the old file stays. Elsewhere a folder without
// write permission stands in for the read-only one (root is not held back by it).
// The child ends with 0 when all held, 77 when it could not mount, or the
// number of the check that failed.
int full_and_read_only_checks() {
    if (unshare(CLONE_NEWNS) != 0) return 77;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (mount("tmpfs", "Option", "tmpfs", 0, "size=8k") != 0) return 77;
    write_text("Option/score_easy.dat", "123456\r\n");
    {
        std::ofstream filler("Option/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 8 && filler; ++i) filler << block;
    }
    high_scores[0] = 7;
    clear_save_failure_notice();
    write_high_score(0);
    if (std::string(save_failure_reason_line()) != reason_of(ENOSPC)) return 1;
    if (read_text("Option/score_easy.dat") != "123456\r\n") return 2;
    if (mount(nullptr, "Option", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 77;
    clear_save_failure_notice();
    write_high_score(0);
    if (std::string(save_failure_reason_line()) != reason_of(EROFS)) return 3;
    if (read_text("Option/score_easy.dat") != "123456\r\n") return 4;
    return 0;
}

TEST_F(SettingsWrite, AFullDiskAndAReadOnlyFolderAreTold) {
    if (geteuid() != 0) {
        write_text("Option/score_easy.dat", "123456\r\n");
        ASSERT_EQ(chmod("Option", 0555), 0);
        high_scores[0] = 7;
        write_high_score(0);
        chmod("Option", 0755);
        EXPECT_EQ(std::string(save_failure_reason_line()), reason_of(EACCES));
        EXPECT_EQ(read_text("Option/score_easy.dat"), "123456\r\n");
        clear_save_failure_notice();
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        _exit(full_and_read_only_checks());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount here for a small or read-only folder";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " of the full and read-only folder";
}

// A save killed midway (here by the size limit's signal, between the
// temporary's creation and its rename) leaves its temporary; the game's next
// start removes it, and so does the next save into the folder. What is not
// the writer's own leftover stays: a live process's, a pipe, another name.
// Runs the save in a child that the file-size signal kills at its first
// byte, between the temporary's creation and its rename; the child's pid.
template <class Save>
pid_t kill_at_first_byte(Save save) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        signal(SIGXFSZ, SIG_DFL);
        rlimit full = {0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &full);
        save();
        _exit(0);  // not reached: the write was the end of it
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    return child;
}

pid_t kill_a_save(int slot) {
    return kill_at_first_byte([slot] {
        high_scores[slot] = 7;
        write_high_score(slot);
    });
}

std::vector<std::string> temporaries_in(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : test_support::folder_names(folder)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found.push_back(name);
    }
    return found;
}

TEST_F(SettingsWrite, SavesKilledMidwayAreCleanedAtTheNextStartAndWrite) {
    const pid_t killed = kill_a_save(0);
    const std::vector<std::string> left = temporaries_in("Option");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind("score_easy.dat." + std::to_string(killed) + "-", 0), 0u) << left[0];
    const std::string live = "score_hard.dat." + std::to_string(getpid()) + "-0-1.tmp";
    const std::string gone_pipe = "score_insane.dat.999999999-0-1.tmp";
    write_text("Option/" + live, "");
    ASSERT_EQ(mkfifo(("Option/" + gone_pipe).c_str(), 0600), 0);
    write_text("Option/other.tmp", "");
    write_text("Option/score_easy.dat.999999999-x-1.tmp", "");
    create_missing_folders();  // the game's start: the folders, then after its first picture the sweep
    EXPECT_EQ(temporaries_in("Option").size(), 5u) << "making the folders removes none";
    remove_abandoned_saves();
    EXPECT_EQ(temporaries_in("Option"),
              (std::vector<std::string>{"other.tmp", "score_easy.dat.999999999-x-1.tmp", live, gone_pipe}));
    // A second killed save, in a replay folder: the next save there removes it.
    fs::create_directories("replay/easy");
    kill_at_first_byte([] { write_replay_file("replay/easy/easy_000000001.rpy"); });
    ASSERT_EQ(temporaries_in("replay/easy").size(), 1u);
    ASSERT_TRUE(write_replay_file("replay/easy/easy_000000002.rpy"));
    EXPECT_EQ(test_support::folder_names("replay/easy"), std::vector<std::string>{"easy_000000002.rpy"});
}

TEST_F(SettingsWrite, MissingFoldersAreMadeAtStartUp) {
    fs::remove_all("Option");
    se_volume = 50;
    pad_bindings[BIND_FIRE] = 4;
    pad_bindings[BIND_JUMP] = 5;
    write_settings();  // lost: no folder yet
    EXPECT_FALSE(fs::exists("Option"));
    create_missing_folders();
    for (const char* folder :
         {"Option", "ScreenShots", "replay/easy", "replay/normal", "replay/hard", "replay/insane"}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    create_missing_folders();  // already there: nothing changes
    write_settings();
    EXPECT_EQ(read_text("Option/volumese.dat"), "50\r\n");
}

// ---- screenshots -------------------------------------------------------------------

class SettingsScreenshot : public SettingsFixture {
protected:
    static void SetUpTestSuite() {
        platform_test_use_headless_drivers();
        sys_set_caption("ZorvathScreenshotTests");
        sys_set_window_mode(1);
        ASSERT_EQ(sys_init(), 0);
    }
    static void TearDownTestSuite() { sys_end(); }
    void SetUp() override {
        SettingsFixture::SetUp();
        fs::create_directory("ScreenShots");
        set_default_bindings();
        std::memset(button_hold_counters, 0, sizeof button_hold_counters);
    }
    static void press_screenshot(int count) { button_hold_counters[pad_bindings[BIND_SCREENSHOT]] = count; }
};

// The colour of one pixel of a 640x480 24-bit bottom-up BMP.
uint32_t bmp_pixel(const std::string& bytes, int x, int y) {
    const size_t at = 54 + (size_t(479 - y) * 640 + size_t(x)) * 3;
    if (bytes.size() < at + 3) return 0xdeadbeef;
    const auto b = uint8_t(bytes[at]), g = uint8_t(bytes[at + 1]), r = uint8_t(bytes[at + 2]);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

TEST_F(SettingsScreenshot, APressSavesTheDrawnPictureUnderTheNextNumber) {
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_draw_box(0, 0, 640, 480, gfx_make_color(0, 0, 0), 1);
    gfx_draw_box(100, 50, 200, 150, gfx_make_color(200, 40, 10), 1);
    press_screenshot(1);
    take_screenshot();
    EXPECT_EQ(screenshot_number, 1);
    const std::string picture = read_text("ScreenShots/SS0000.bmp");
    ASSERT_EQ(picture.size(), 921654u);
    EXPECT_EQ(picture.substr(0, 2), "BM");
    EXPECT_EQ(bmp_pixel(picture, 150, 100), 0xC8280Au);
    EXPECT_EQ(bmp_pixel(picture, 10, 10), 0u);
    press_screenshot(2);  // held: no second picture
    take_screenshot();
    EXPECT_EQ(screenshot_number, 1);
    EXPECT_FALSE(fs::exists("ScreenShots/SS0001.bmp"));
}

TEST_F(SettingsScreenshot, AnExistingFileIsKeptAndTheNumberMovesOn) {
    screenshot_number = 3;
    write_text("ScreenShots/SS0003.bmp", "mine");
    press_screenshot(1);
    take_screenshot();
    EXPECT_EQ(screenshot_number, 4);
    EXPECT_EQ(read_text("ScreenShots/SS0003.bmp"), "mine");
    take_screenshot();
    EXPECT_TRUE(fs::exists("ScreenShots/SS0004.bmp"));
}

TEST_F(SettingsScreenshot, NumbersAtTheEndsAndTheConfigurationPages) {
    struct Case {
        const char* name;
        int32_t number;
        int16_t page;
        int32_t after;
        const char* file;  // null: none
    } cases[] = {
        {"five digits", 12345, MENU_MAIN, 12346, "ScreenShots/SS12345.bmp"},
        {"the largest number stays", INT32_MAX, MENU_MAIN, INT32_MAX, "ScreenShots/SS2147483647.bmp"},
        {"negative", -1, MENU_MAIN, -1, nullptr},
        {"configuration page", 0, MENU_CONFIG, 0, nullptr},
        {"key page", 0, MENU_KEY_CONFIG, 0, nullptr},
        {"weapon page", 0, MENU_WEAPON_SELECT, 1, "ScreenShots/SS0000.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("ScreenShots");
        fs::create_directory("ScreenShots");
        screenshot_number = c.number;
        menu_state = c.page;
        press_screenshot(1);
        take_screenshot();
        EXPECT_EQ(screenshot_number, c.after);
        if (c.file) {
            EXPECT_TRUE(fs::exists(c.file));
        } else {
            EXPECT_TRUE(fs::is_empty("ScreenShots"));
        }
    }
}

}  // namespace
