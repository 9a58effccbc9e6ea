// The input scripts' reader: every line is blank, a comment, "<frames>
// <buttons>" or "@ <script>", or the script is refused with its file and
// line; a script never outruns a replay, and a pipe is never waited on.
#include "tools/scripts/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "services/input_replay.h"
#include "tests/support/test_support.h"

namespace {

constexpr size_t REPLAY_FRAMES = size_t(REPLAY_SIZE - REPLAY_HEADER_BYTES);

class InputScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.make("zorvath_scripts_")); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder_.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Reads the script; what it said on standard error goes to *said.
    bool read(const std::string& path, std::vector<uint8_t>* bytes, std::string* said) {
        ::testing::internal::CaptureStderr();
        const bool ok = read_script(path.c_str(), bytes);
        *said = ::testing::internal::GetCapturedStderr();
        return ok;
    }
    test_support::TempFolder folder_;
};

// The crafted lines that once ran on: a huge count grew the script a byte a
// frame (13 bytes of script took 2.1 GB), and a line that does not start with
// a number was skipped like a comment.
TEST_F(InputScript, ABadLineIsRefusedWithItsFileAndLine) {
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"2000000000 R\n", 1, "the script runs past the 511998 play frames a replay holds"},
        {"10 R\n660666060RJ\n", 2, "the script runs past the 511998 play frames a replay holds"},
        {"60RJ\n", 1, "want <frames> <buttons>, not \"60RJ\""},
        {"# a comment\n\nRF 300\n", 3, "want <frames> <buttons>, not \"RF 300\""},
        {"l0 R\n", 1, "want <frames> <buttons>, not \"l0 R\""},
        {"99999999999 R\n", 1, "the script runs past the 511998 play frames a replay holds"},
        {"-5 R\n", 1, "want <frames> <buttons>"},
        {"5\n", 1, "want <frames> <buttons>, not \"5\""},
        {"5 R J\n", 1, "want <frames> <buttons>, not \"5 R J\""},
        {"5 RQ\n", 1, "unknown button 'Q'"},
        {"511998 R\n1 -\n", 2, "the script runs past the 511998 play frames a replay holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = write("bad.txt", c.text);
        std::vector<uint8_t> bytes;
        std::string said;
        EXPECT_FALSE(read(path, &bytes, &said));
        EXPECT_EQ(said.find(path + ":" + std::to_string(c.line) + ": " + c.message), 0u) << said;
        EXPECT_LE(bytes.size(), REPLAY_FRAMES);
    }
}

// Blank lines, comments, CRLF line ends and blanks around a line are read;
// a script may fill a replay exactly.
TEST_F(InputScript, GoodLinesGiveOneByteAFrame) {
    std::vector<uint8_t> bytes;
    std::string said;
    ASSERT_TRUE(
        read(write("good.txt", "# start\r\n\r\n  2 R  \r\n\t1 FJ # fire and jump\r\n0 L\r\n1 -"), &bytes, &said))
        << said;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{INPUT_RIGHT, INPUT_RIGHT, uint8_t(INPUT_FIRE | INPUT_JUMP), 0}));
    EXPECT_EQ(said, "");
    ASSERT_TRUE(read(write("full.txt", "511997 R\n1 L\n"), &bytes, &said)) << said;
    EXPECT_EQ(bytes.size(), REPLAY_FRAMES);
    EXPECT_EQ(bytes.back(), INPUT_LEFT);
}

// The replay's length bounds a campaign's stages together, and a stage's
// script is named with the line that fails.
TEST_F(InputScript, ACampaignsStagesShareTheReplaysLength) {
    write("stage_a.txt", "300000 R\n");
    write("stage_b.txt", "# the second stage\n211998 R\n1 J\n");
    std::vector<uint8_t> bytes;
    std::string said;
    EXPECT_FALSE(read(write("campaign.txt", "@ stage_a.txt\n@ stage_b.txt\n"), &bytes, &said));
    EXPECT_EQ(said.find(folder_.path() + "/stage_b.txt:3: the script runs past"), 0u) << said;
    write("stage_b.txt", "211998 R\n");
    ASSERT_TRUE(read(folder_.path() + "/campaign.txt", &bytes, &said)) << said;
    EXPECT_EQ(bytes.size(), REPLAY_FRAMES);
    EXPECT_EQ(stage_input_starts, (std::vector<size_t>{0, 300000}));
    EXPECT_FALSE(read(write("nested.txt", "@ campaign.txt\n"), &bytes, &said));
    EXPECT_EQ(said.find(folder_.path() + "/campaign.txt:1: an \"@ <script>\" line names one script"), 0u) << said;
    EXPECT_FALSE(read(write("two_names.txt", "@ stage_a.txt stage_b.txt\n"), &bytes, &said));
    EXPECT_EQ(said.find(folder_.path() + "/two_names.txt:1: an \"@ <script>\" line names one script"), 0u) << said;
}

// An empty script, or one of comments only, or of no frames, says it is
// empty; a folder, a pipe or a missing file says it is no script to read,
// at once (the alarm ends a read that waits on the pipe).
TEST_F(InputScript, AnEmptyScriptOrNoFileSaysSo) {
    const std::string pipe = folder_.path() + "/pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = folder_.path() + "/folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {write("empty.txt", ""), "is empty: it holds no input lines"},
        {write("comments.txt", "# nothing but words\n\n   \n"), "is empty: it holds no input lines"},
        {write("no_frames.txt", "0 R\n"), "is empty: it holds no play frames"},
        {write("empty_stage.txt", "@ empty.txt\n"), "is empty: it holds no input lines"},
        {folder, "cannot read the input script " + folder + ": not a regular file"},
        {pipe, "cannot read the input script " + pipe + ": not a regular file"},
        {folder_.path() + "/missing.txt", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes = {1, 2, 3};
        std::string said;
        alarm(20);
        EXPECT_FALSE(read(c.path, &bytes, &said));
        alarm(0);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}  // namespace
