// The one way the game replaces a file it keeps (settings, scores, replays):
// the new bytes go to a file made for them alone, which then takes the name.
// A crash or a full disk leaves the old file whole, and a pipe or a link
// lying in wait under a temporary name is never opened.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int TEMPORARY_PATH_CAPACITY = 4096;
constexpr int NAME_TRIES = 64;          // names taken already are passed over
constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as fopen makes them

std::atomic<unsigned> temporary_serial{0};

// "<path>.<pid>-<serial>-<clock>.tmp": a name no other writer picks, even in
// another process or after a crash left an old one behind.
bool temporary_name(const char* path, char* out) {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int length = std::snprintf(out, TEMPORARY_PATH_CAPACITY, "%s.%ld-%u-%ld.tmp", path, long(getpid()),
                                     temporary_serial.fetch_add(1), long(now.tv_nsec));
    return length > 0 && length < TEMPORARY_PATH_CAPACITY;
}

// A new regular file of a fresh name; -1 (errno set) when none can be made.
int create_temporary(const char* path, char* name) {
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        if (!temporary_name(path, name)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = -1;
        do {
            fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool write_all(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    size_t left = size;
    while (left > 0) {
        const ssize_t put = write(fd, at, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        at += put;
        left -= static_cast<size_t>(put);
    }
    return true;
}

void folder_of(const char* path, char* folder, size_t capacity);

// The rename itself on the disk: systems that cannot sync a folder skip it.
void sync_folder_of(const char* path) {
    char folder[TEMPORARY_PATH_CAPACITY];
    folder_of(path, folder, sizeof folder);
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The digits that end text[0, *end), moved past: *end is where they start;
// false when there are none.
bool digits_before(const char* text, size_t* end) {
    size_t at = *end;
    while (at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9') --at;
    if (at == *end) return false;
    *end = at;
    return true;
}

// The pid in a temporary's name "<name>.<pid>-<serial>-<clock>.tmp", or -1
// when the name is not one the writer makes.
long temporary_owner(const char* name) {
    const size_t length = std::strlen(name);
    const char* const SUFFIX = ".tmp";
    const size_t suffix = std::strlen(SUFFIX);
    if (length <= suffix || std::strcmp(name + length - suffix, SUFFIX) != 0) return -1;
    size_t at = length - suffix;
    if (!digits_before(name, &at) || at == 0 || name[--at] != '-') return -1;  // the clock
    if (!digits_before(name, &at) || at == 0 || name[--at] != '-') return -1;  // the serial
    const size_t pid_end = at;
    if (!digits_before(name, &at) || at < 2 || name[at - 1] != '.') return -1;  // the pid, after a name
    if (pid_end - at > 9) return -1;                                            // no pid is that long
    long pid = 0;
    for (size_t i = at; i < pid_end; ++i) pid = pid * 10 + (name[i] - '0');
    return pid;
}

bool process_gone(long pid) { return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// The folder of path, as the rename's folder sync names it.
void folder_of(const char* path, char* folder, size_t capacity) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::snprintf(folder, capacity, ".");
    } else if (slash == path) {
        std::snprintf(folder, capacity, "/");
    } else {
        std::snprintf(folder, capacity, "%.*s", static_cast<int>(slash - path), path);
    }
}

}  // namespace

void file_remove_abandoned_temporaries(const char* folder) {
    if (!folder || !folder[0]) return;
    DIR* listing = opendir(folder);
    if (!listing) return;
    const int saved_errno = errno;
    const long own_pid = long(getpid());  // this process's own writes may be under way on other threads
    while (const dirent* entry = readdir(listing)) {
        const long pid = temporary_owner(entry->d_name);
        if (pid < 0 || pid == own_pid || !process_gone(pid)) continue;
        struct stat info;
        if (fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
    errno = saved_errno;
}

bool file_is_regular(const char* path) {
    struct stat info;
    return path && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

const char* file_write_atomic(const char* path, const void* bytes, size_t size) {
    if (!path || !path[0] || (!bytes && size > 0)) return std::strerror(EINVAL);
    char folder[TEMPORARY_PATH_CAPACITY];
    folder_of(path, folder, sizeof folder);
    file_remove_abandoned_temporaries(folder);
    char temporary[TEMPORARY_PATH_CAPACITY];
    const int fd = create_temporary(path, temporary);
    if (fd < 0) return std::strerror(errno);
    bool ok = write_all(fd, bytes, size) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary, path) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary);
        return std::strerror(error);
    }
    sync_folder_of(path);
    return nullptr;
}
