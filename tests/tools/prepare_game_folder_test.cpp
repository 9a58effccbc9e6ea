// The game folder that ./play.sh prepares: audible volumes when the folder has
// no volume files, never over a player's own, and a player's data/ kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace {

// Each case builds its own temporary game folder, seeds it with a data file and the volume files
// it names, runs the preparation script through the shell, then compares the files left behind
// byte for byte. The script is located from this source's compiled path, cut at the last
// "/tests/".
std::string source_folder() {
    const std::string self = __FILE__;
    return self.substr(0, self.rfind("/tests/"));
}

// A file that cannot be opened gives "(missing)", which keeps it distinct from an empty one;
// binary mode keeps the "\r\n" endings comparable.
std::string read_file(const std::string& path) {
    std::string text;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "(missing)";
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
    return text;
}

// A failed ASSERT here returns from this helper only: the failure is recorded, but the calling
// test carries on.
void write_file(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

TEST(PrepareGameFolder, VolumeFilesAreWrittenOnlyWhereThePlayerHasNone) {
    const struct {
        const char* name;
        const char* own_effects;  // nullptr: no file
        const char* own_music;
        const char* effects_after;
        const char* music_after;
    } cases[] = {
        {"a fresh folder", nullptr, nullptr, "75\r\n", "50\r\n"},
        {"the player's own silence", "0\r\n", "100\r\n", "0\r\n", "100\r\n"},
        {"only music of the player's own", nullptr, "25\r\n", "75\r\n", "25\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempFolder folder;
        ASSERT_TRUE(folder.make("prepare_game_"));
        const std::string game = folder.path() + "/game";
        // The player's own data: the stand-in maker (here one that fails) is not run.
        ASSERT_EQ(std::system(("mkdir -p '" + game + "/data' '" + game + "/Option'").c_str()), 0);
        write_file(game + "/data/own.txt", "mine");
        if (c.own_effects) write_file(game + "/Option/volumese.dat", c.own_effects);
        // Each file is seeded separately: the third case writes only music "25\r\n" and expects
        // effects "75\r\n" beside it.
        if (c.own_music) write_file(game + "/Option/volumemusic.dat", c.own_music);
        const std::string run = "'" + source_folder() + "/tools/prepare_game_folder.sh' '" + game + "' /bin/false";
        const int status = std::system(run.c_str());
        // system() returns a wait status, so WEXITSTATUS means something only after a normal exit.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_file(game + "/Option/volumese.dat"), c.effects_after);
        EXPECT_EQ(read_file(game + "/Option/volumemusic.dat"), c.music_after);
        EXPECT_EQ(read_file(game + "/data/own.txt"), "mine");
        struct stat info;
        // The test never creates this path, so finding it shows the script did.
        EXPECT_EQ(stat((game + "/replay/insane").c_str(), &info), 0);
        folder.remove();
    }
}

}  // namespace
