// Shared by the fuzz targets: each input is written to a file in a private
// folder and handed to the game's own reader by path, as the game does.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_support {

// The game names each file it cannot load on standard error; a fuzz run
// would write that line for nearly every input. The sanitizers write their
// reports to the descriptor itself, which stays as it is.
inline void quiet_game_messages() {
    static FILE* null_stream = std::fopen("/dev/null", "w");
    if (null_stream) stderr = null_stream;
}

// A private working folder (under TMPDIR, else /tmp), entered once; the
// readers' relative paths land in it.
inline const std::string& work_folder() {
    static std::string folder;
    if (folder.empty()) {
        quiet_game_messages();
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && temp[0] ? temp : "/tmp") + "/zorvath-fuzz-XXXXXX";
        if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) std::abort();
        folder = pattern;
    }
    return folder;
}

// Makes the folders of a relative path ("data/map/x.fmf": data, data/map).
inline void make_parent_folders(const std::string& path) {
    for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
        mkdir(path.substr(0, at).c_str(), 0700);
    }
}

// The input written over the file in place, then cut to its length. Not
// truncated first: ext4 flushes a file to the disk when it is closed after
// being truncated to nothing and written again, which held every input up by
// milliseconds (a few hundred inputs a second instead of thousands).
inline bool write_file(const char* path, const uint8_t* data, size_t size) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    const bool ok = done == size && ftruncate(fd, static_cast<off_t>(size)) == 0;
    return close(fd) == 0 && ok;
}

}  // namespace fuzz_support
