// Text scripts and the Win32 file calls over files made in a fresh folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32.h"

namespace {

class PlatformFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorvath-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + folder + "'";
        if (folder.rfind("/tmp/zorvath-files-", 0) == 0) std::system(command.c_str());
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }
    std::string folder;
};

// Every line the script gives with a buffer of `size`, then the -1 at the end.
std::vector<std::string> read_lines(const std::string& path, int size, std::vector<int>* results) {
    std::vector<std::string> lines;
    const int handle = file_open(path.c_str(), 0);
    EXPECT_GT(handle, 0);
    char buffer[128];
    for (int i = 0; i < 32; ++i) {
        std::memset(buffer, '#', sizeof buffer);
        const int result = file_read_line(handle, buffer, size);
        results->push_back(result);
        if (result < 0) break;
        EXPECT_EQ(buffer[result], '\0');
        EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
        lines.push_back(std::string(buffer, result));
    }
    file_close(handle);
    return lines;
}

TEST_F(PlatformFiles, ScriptLinesEndOnlyAtCrLf) {
    const std::string sjis_a = "\x82\xa0";  // a double-byte character
    const struct {
        const char* name;
        std::string bytes;
        int size;
        std::vector<std::string> lines;
    } cases[] = {
        {"crlf", "one\r\ntwo\r\n", 64, {"one", "two"}},
        {"lone lf", "a\nb\r\nc", 64, {"a\nb", "c"}},
        {"lone cr", "a\rb\r\n", 64, {"a\rb"}},
        {"empty line", "x\r\n\r\ny\r\n", 64, {"x", "", "y"}},
        {"last line without crlf", "first\r\nlast", 64, {"first", "last"}},
        {"empty file", "", 64, {}},
        {"exactly size-1", "abcd\r\nef\r\n", 5, {"abcd", "ef"}},
        {"too long: the rest is the next line", "abcdefg\r\nhi\r\n", 5, {"abcd", "efg", "hi"}},
        {"double byte across the limit", "abc" + sjis_a + "d\r\nz\r\n", 5, {"abc", sjis_a + "d", "z"}},
        {"double byte fits", "ab" + sjis_a + "d\r\n", 5, {"ab" + sjis_a, "d"}},
        {"size one stores nothing", "abc\r\nd\r\n", 1, {"", ""}},
        {"crlf split by a lone cr", "a\r\r\nb", 64, {"a\r", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<int> results;
        const std::vector<std::string> lines = read_lines(write("script.txt", c.bytes), c.size, &results);
        EXPECT_EQ(lines, c.lines) << c.name;
        ASSERT_FALSE(results.empty()) << c.name;
        EXPECT_EQ(results.back(), -1) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(results[i], static_cast<int>(lines[i].size())) << c.name;
    }
}

TEST_F(PlatformFiles, ScriptHandlesAreNeverZeroNorReused) {
    EXPECT_EQ(file_open((folder + "/missing.txt").c_str(), 0), 0);
    EXPECT_EQ(file_open(folder.c_str(), 0), 0);  // a folder is not a script
    const std::string path = write("a.txt", "line\r\n");
    const int first = file_open(path.c_str(), 0);
    ASSERT_GT(first, 0);
    EXPECT_EQ(file_close(first), 0);
    const int second = file_open(path.c_str(), 0);
    EXPECT_GT(second, first);
    char buffer[8];
    EXPECT_EQ(file_read_line(first, buffer, sizeof buffer), -1);  // closed
    EXPECT_EQ(file_read_line(0, buffer, sizeof buffer), -1);
    EXPECT_EQ(file_read_line(second, nullptr, 8), -1);
    EXPECT_EQ(file_read_line(second, buffer, 0), -1);
    EXPECT_EQ(file_read_line(second, buffer, sizeof buffer), 4);
    EXPECT_EQ(file_close(second), 0);
    EXPECT_EQ(file_close(second), -1);
}

TEST_F(PlatformFiles, CreateFileReadsAWholeFile) {
    std::string bytes = "FMF_";
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i));
    const std::string path = write("map1.fmf", bytes);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_NE(file, nullptr);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), bytes.size());
    EXPECT_EQ(high, 0u);

    char header[20];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file, header, sizeof header, &got, nullptr));
    EXPECT_EQ(got, 20u);
    EXPECT_EQ(std::string(header, 4), "FMF_");
    std::vector<char> rest(1000);
    ASSERT_TRUE(ReadFile(file, rest.data(), static_cast<DWORD>(rest.size()), &got, nullptr));
    EXPECT_EQ(got, bytes.size() - 20);
    EXPECT_EQ(std::string(rest.data(), got), bytes.substr(20));
    ASSERT_TRUE(ReadFile(file, rest.data(), 10, &got, nullptr));  // at the end: success, nothing read
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_FALSE(ReadFile(file, rest.data(), 10, &got, nullptr));
}

TEST_F(PlatformFiles, CreateFileRefusesMissingFilesAndFolders) {
    const std::string missing = folder + "/map9.fmf";
    for (const std::string& path : {missing, folder}) {
        EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE)
            << path;
    }
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), 0xFFFFFFFFu);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
}

// A named pipe with no writer blocks a plain open() for good; every reader
// refuses it (and a folder) at once. The alarm ends a run that hangs.
TEST_F(PlatformFiles, PipesAndFoldersAreRefusedWithoutWaiting) {
    const std::string pipe = folder + "/pipe.dat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string plain = write("plain.dat", "12\r\n");
    alarm(20);
    for (const std::string& path : {pipe, folder}) {
        SCOPED_TRACE(path);
        long size = 5;
        EXPECT_EQ(file_open_regular_fd(path.c_str()), -1);
        EXPECT_EQ(file_open_regular(path.c_str()), nullptr);
        EXPECT_EQ(file_read_whole(path.c_str(), 100, &size), nullptr);
        EXPECT_EQ(size, 0);
        EXPECT_EQ(file_open(path.c_str(), 0), 0);
        EXPECT_EQ(snd_load(path.c_str()), -1);
        EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE);
    }
    alarm(0);
    long size = 0;
    unsigned char* bytes = file_read_whole(plain.c_str(), 100, &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), "12\r\n");
    std::free(bytes);
    EXPECT_EQ(file_read_whole(plain.c_str(), 3, &size), nullptr);  // over the limit
    std::FILE* file = file_open_regular(plain.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), '1');
    std::fclose(file);
}

int count_of(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Missing scripts and sounds are still skipped, but each is named once.
TEST_F(PlatformFiles, MissingScriptsAndSoundsAreNamedOnceOnStandardError) {
    const std::string script = folder + "/demo9.txt";
    const std::string sound = folder + "/missing.wav";
    const std::string empty = write("empty.wav", "");
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(file_open(script.c_str(), 0), 0);
        EXPECT_EQ(snd_load(sound.c_str()), -1);
        EXPECT_EQ(snd_load(empty.c_str()), -1);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(said, script), 1) << said;
    EXPECT_EQ(count_of(said, sound), 1) << said;
    EXPECT_EQ(count_of(said, empty), 1) << said;
    EXPECT_EQ(count_of(said, "text script"), 1) << said;
}

// The whole listing of a pattern: (name, is a directory) pairs in order.
std::vector<std::pair<std::string, bool>> list(const std::string& pattern) {
    std::vector<std::pair<std::string, bool>> entries;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return entries;
    do {
        entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(find, &data));
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
    return entries;
}

TEST_F(PlatformFiles, FindListsMatchesInNameOrder) {
    for (const char* name : {"normal_000001000.rpy", "b.rpy", "a_000000200.rpy", "notes.txt", "x.rpy.bak", "c.rp"}) {
        write(name, "r");
    }
    ASSERT_EQ(mkdir((folder + "/dir.rpy").c_str(), 0700), 0);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"a_000000200.rpy", false}, {"b.rpy", false}, {"dir.rpy", true}, {"normal_000001000.rpy", false}};
    EXPECT_EQ(list(folder + "/*.rpy"), expected);

    const std::vector<std::pair<std::string, bool>> question = {{"b.rpy", false}};
    EXPECT_EQ(list(folder + "/?.rpy"), question);
    EXPECT_EQ(list(folder + "/*").size(), 7u);  // "." and ".." are never listed
    EXPECT_TRUE(list(folder + "/*.none").empty());
}

TEST_F(PlatformFiles, FindOnAMissingFolderGivesInvalidHandle) {
    WIN32_FIND_DATAA data;
    EXPECT_EQ(FindFirstFileA((folder + "/nothere/*.rpy").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA((folder + "/*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileA(nullptr, &data), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(PlatformFilesText, LstrlenCountsBytes) {
    EXPECT_EQ(lstrlenA("abc"), 3);
    EXPECT_EQ(lstrlenA(""), 0);
    EXPECT_EQ(lstrlenA("\x82\xa0x"), 3);
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

}  // namespace
