// The one way the game opens a file for reading. The open never blocks (a
// named pipe or a device in place of a data file would otherwise hang the
// game inside open()), and anything but a regular file is refused.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

// A regular file opened without waiting (a pipe or a device opened so could
// block a read): its descriptor and its size, or -1 with errno set.
int open_regular_nonblocking(const char* path, int64_t* size) {
    if (!path || !path[0]) {
        errno = ENOENT;
        return -1;
    }
    int fd = -1;
    do {
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    *size = static_cast<int64_t>(info.st_size);
    return fd;
}

}  // namespace

int file_open_regular_fd(const char* path) {
    int64_t size = 0;
    const int fd = open_regular_nonblocking(path, &size);
    if (fd < 0) return -1;
    // Reads of a regular file never wait: the descriptor is made an ordinary
    // blocking one again only so that no caller meets the flag.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int platform_open_regular_to_peek(const char* path, int64_t* size) {
    *size = 0;
    return open_regular_nonblocking(path, size);
}

std::FILE* file_open_regular(const char* path) {
    const int fd = file_open_regular_fd(path);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

unsigned char* file_read_whole(const char* path, long limit, long* size) {
    if (size) *size = 0;
    const int fd = file_open_regular_fd(path);
    if (fd < 0) return nullptr;
    struct stat info;
    unsigned char* bytes = nullptr;
    if (fstat(fd, &info) == 0 && info.st_size >= 0 && info.st_size <= limit) {
        const long length = static_cast<long>(info.st_size);
        bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1));
        long total = 0;
        while (bytes && total < length) {
            const ssize_t got = read(fd, bytes + total, static_cast<size_t>(length - total));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            total += got;
        }
        // A file that shrank under the read is as unreadable as a torn one.
        if (bytes && total != length) {
            std::free(bytes);
            bytes = nullptr;
            errno = EIO;
        }
        if (bytes) {
            bytes[length] = 0;
            if (size) *size = length;
        }
    } else {
        errno = EFBIG;
    }
    const int saved = errno;
    close(fd);
    errno = saved;
    return bytes;
}

const char* file_error_text(int error) {
    if (error == EINVAL) return "not a regular file";
    if (error == EFBIG) return "too large";
    return std::strerror(error);
}

namespace {

constexpr int REPORTED_CAPACITY = 4096;  // open addressing over path hashes
constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

uint64_t reported[REPORTED_CAPACITY];  // 0: free
int reported_count = 0;
bool reports_quiet = false;
std::mutex reports_lock;

uint64_t path_hash(const char* path) {
    uint64_t value = FNV_OFFSET;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(path); *c; ++c) {
        value = (value ^ *c) * FNV_PRIME;
    }
    return value ? value : 1;
}

// True the first time a path is seen; a full table reports every time.
bool first_report(const char* path) {
    if (reported_count >= REPORTED_CAPACITY / 2) return true;
    const uint64_t hash = path_hash(path);
    for (int i = static_cast<int>(hash % REPORTED_CAPACITY);; i = (i + 1) % REPORTED_CAPACITY) {
        if (reported[i] == hash) return false;
        if (reported[i] == 0) {
            reported[i] = hash;
            ++reported_count;
            return true;
        }
    }
}

}  // namespace

// Any thread may report (a sound loading on the sound worker): the table of
// paths said and the quiet switch are kept under a lock.
void file_report_unreadable(const char* kind, const char* path, const char* reason) {
    std::lock_guard<std::mutex> held(reports_lock);
    if (!path || reports_quiet || !first_report(path)) return;
    std::fprintf(stderr, "Cannot load the %s %s%s%s\n", kind ? kind : "file", path, reason ? ": " : "",
                 reason ? reason : "");
}

void platform_test_quiet_load_reports(bool on) {
    std::lock_guard<std::mutex> held(reports_lock);
    reports_quiet = on;
}
