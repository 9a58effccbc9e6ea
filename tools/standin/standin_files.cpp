/*
 * Puts generated files on disk under one root folder and keeps the tally that the closing report
 * prints. A write makes the folders, opens the file truncated, pushes out the bytes and closes it,
 * and the file counts under its extension's kind once the close has succeeded. A failure at the
 * open, write or close step goes through one path that removes the file and counts it as failed.
 * root must be set before the first write, since paths are built from it.
 */
#include "tools/standin/standin_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace standin {

std::string root;
WrittenFiles written_files;

std::string full_path(const std::string& relative) { return root + "/" + relative; }

namespace {

constexpr size_t FAILURES_NAMED = 10;  // a full disk fails hundreds: the first ones tell why

// The search starts at 1 so that the leading slash of an absolute path does not yield an empty
// name: "/a/b/c.bmp" makes "/a", then "/a/b". Results of mkdir are ignored because a folder often
// exists already; a folder that could not be made shows up as a failed open.
void make_folders_for(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        mkdir(path.substr(0, at).c_str(), 0755);
    }
}

bool ends_with(const std::string& path, const char* tail) {
    const size_t length = std::strlen(tail);
    return path.size() >= length && path.compare(path.size() - length, length, tail) == 0;
}

void count_written(const std::string& relative) {
    if (ends_with(relative, ".bmp") || ends_with(relative, ".png")) {
        ++written_files.pictures;
    } else if (ends_with(relative, ".wav") || ends_with(relative, ".ogg")) {
        ++written_files.sounds;
    } else if (ends_with(relative, ".fmf")) {
        ++written_files.maps;
    } else {
        ++written_files.others;
    }
}

// A file that could not be written whole is removed: the tree holds only
// whole files, and the count says how many.
bool count_failed(const std::string& path, int error) {
    unlink(path.c_str());
    ++written_files.failed;
    if (written_files.failed <= int(FAILURES_NAMED)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(error));
    }
    return false;
}

// write may take fewer bytes than asked, so the loop advances by what was taken. A signal's
// interruption is retried.
bool write_all(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A return of 0 sets no errno, so a cause is supplied for the message.
            if (put == 0) errno = ENOSPC;
            return false;
        }
        bytes += put;
        size -= size_t(put);
    }
    return true;
}

}  // namespace

bool write_bytes(const std::string& relative, const void* bytes, size_t size) {
    const std::string path = full_path(relative);
    make_folders_for(path);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return count_failed(path, errno);
    const bool written = write_all(fd, static_cast<const unsigned char*>(bytes), size);
    // Saved before close, which may overwrite errno.
    const int write_error = errno;
    // close can report a delayed write error, so it too decides whether the file is whole.
    if (close(fd) != 0 && written) return count_failed(path, errno);
    if (!written) return count_failed(path, write_error);
    count_written(relative);
    return true;
}

void report_written_files() {
    const WrittenFiles& w = written_files;
    std::printf("%d pictures, %d sounds, %d maps and %d other files written under %s/data\n", w.pictures, w.sounds,
                w.maps, w.others, root.c_str());
    if (w.failed == 0) return;
    std::fprintf(stderr, "%d files could not be written", w.failed);
    if (w.failed > int(FAILURES_NAMED)) std::fprintf(stderr, " (the first %zu are named above)", FAILURES_NAMED);
    std::fprintf(stderr, "\n");
}

// Low byte first: 0x1234 is stored as 34 12.
void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

}  // namespace standin
