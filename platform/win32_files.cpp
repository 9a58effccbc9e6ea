// The Win32 file calls the game makes itself, over POSIX: reading a map file
// whole and listing a folder by a wildcard pattern in name order.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32.h"

namespace {

// Hands out Win32-style handles that are ids in two small fixed tables, one of open file
// descriptors and one of folder listings. Opening stamps a free entry with a new id; the later
// calls look that id up again and fail when it is gone, and closing zeroes the entry so that it
// can be taken again. A folder is read, filtered and sorted whole by the first find call, and the
// next ones step through that copy in memory. The tables have no lock, so calls must not overlap
// between threads.
constexpr int FILE_SLOTS = 16;
constexpr int FIND_SLOTS = 8;
constexpr int PATH_CAPACITY = 1024;
// Room for 259 characters and the ending null, the same as cFileName in WIN32_FIND_DATAA, so a
// stored name is never cut when it is copied out.
constexpr int NAME_CAPACITY = 260;
constexpr int FIND_ENTRY_LIMIT = 65536;
constexpr DWORD INVALID_FILE_SIZE_VALUE = 0xFFFFFFFFu;
constexpr DWORD WRITE_ACCESS_BITS = 0x40000000u | 0x10000000u;  // GENERIC_WRITE, GENERIC_ALL

struct OpenFile {
    intptr_t id;  // 0: free
    int fd;
};

struct FindEntry {
    char name[NAME_CAPACITY];
    bool directory;
};

// Owns its entries array until release_listing. Copying the struct copies only the pointer, so
// just one of the copies may be released.
struct FindListing {
    intptr_t id;  // 0: free
    FindEntry* entries;
    int count;
    int next;
};

OpenFile files[FILE_SLOTS];
FindListing finds[FIND_SLOTS];
// Starts at 1 because id 0 marks a free entry. A handle kept after its close therefore finds
// nothing, even when another file has taken the slot, and a listing's handle given to CloseHandle
// is refused.
intptr_t next_id = 1;  // shared by files and listings, never reused

HANDLE as_handle(intptr_t id) { return reinterpret_cast<HANDLE>(id); }

OpenFile* find_file(HANDLE handle) {
    const intptr_t id = reinterpret_cast<intptr_t>(handle);
    // Turns away null and INVALID_HANDLE_VALUE (-1). Without this a null handle would match the
    // first free slot, whose id is 0 too.
    if (id <= 0) return nullptr;
    for (OpenFile& file : files) {
        if (file.id == id) return &file;
    }
    return nullptr;
}

FindListing* find_listing(HANDLE handle) {
    const intptr_t id = reinterpret_cast<intptr_t>(handle);
    if (id <= 0) return nullptr;
    for (FindListing& listing : finds) {
        if (listing.id == id) return &listing;
    }
    return nullptr;
}

// ---- listing ---------------------------------------------------------------

// "folder/pattern" into its two parts; a bare pattern lists the current folder.
bool split_pattern(const char* pattern, char* folder, char* name_pattern) {
    const size_t length = std::strlen(pattern);
    // A pattern shorter than PATH_CAPACITY fits either output buffer, so the copies below cannot
    // cut it.
    if (length == 0 || length >= static_cast<size_t>(PATH_CAPACITY)) return false;
    const char* slash = std::strrchr(pattern, '/');
    const char* backslash = std::strrchr(pattern, '\\');
    // The later of the two separators wins: "a/b\*.x" splits into folder "a/b" and pattern "*.x".
    if (backslash && (!slash || backslash > slash)) slash = backslash;
    if (!slash) {
        std::snprintf(folder, PATH_CAPACITY, ".");
        std::snprintf(name_pattern, PATH_CAPACITY, "%s", pattern);
    } else {
        const size_t folder_length = static_cast<size_t>(slash - pattern);
        std::snprintf(folder, PATH_CAPACITY, "%.*s", static_cast<int>(folder_length), pattern);
        if (folder_length == 0) std::snprintf(folder, PATH_CAPACITY, "/");
        std::snprintf(name_pattern, PATH_CAPACITY, "%s", slash + 1);
    }
    // A pattern ending in a separator, such as "maps/", names nothing to match and is refused.
    return name_pattern[0] != '\0';
}

bool is_dot_entry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

bool entry_is_directory(int folder_fd, const char* name) {
    struct stat info;
    // Looked up relative to the open folder, so no full path is built. Flags of 0 follow symbolic
    // links: a link to a folder counts as a folder, and an entry that cannot be examined counts as
    // a file.
    return fstatat(folder_fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool add_entry(FindListing& listing, int* capacity, const char* name, bool directory) {
    if (listing.count >= FIND_ENTRY_LIMIT) return false;
    if (listing.count == *capacity) {
        // Grows 64, 128, 256 and so on; ten doublings reach 65536, exactly FIND_ENTRY_LIMIT.
        const int grown = *capacity ? *capacity * 2 : 64;
        void* more = std::realloc(listing.entries, sizeof(FindEntry) * grown);
        // A failed realloc leaves the old array valid and still owned by the listing, so the
        // entries gathered so far are kept.
        if (!more) return false;
        listing.entries = static_cast<FindEntry*>(more);
        *capacity = grown;
    }
    FindEntry& entry = listing.entries[listing.count++];
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.directory = directory;
    return true;
}

int compare_entries(const void* a, const void* b) {
    // Plain byte order: "Z" sorts before "a", and "10" before "9".
    return std::strcmp(static_cast<const FindEntry*>(a)->name, static_cast<const FindEntry*>(b)->name);
}

void collect_entries(DIR* folder, const char* name_pattern, FindListing& listing) {
    int capacity = 0;
    while (const dirent* entry = readdir(folder)) {
        if (is_dot_entry(entry->d_name)) continue;
        // Skipped rather than shortened, since a cut name would not open the file it came from.
        if (std::strlen(entry->d_name) >= static_cast<size_t>(NAME_CAPACITY)) continue;
        // With no flags set, '*' also matches names that begin with a dot. The name is tested
        // first so that only matching entries cost a file status call.
        if (fnmatch(name_pattern, entry->d_name, 0) != 0) continue;
        if (!add_entry(listing, &capacity, entry->d_name, entry_is_directory(dirfd(folder), entry->d_name))) break;
    }
    if (listing.count > 1) std::qsort(listing.entries, listing.count, sizeof(FindEntry), compare_entries);
}

void fill_find_data(const FindEntry& entry, WIN32_FIND_DATAA* data) {
    data->dwFileAttributes = entry.directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", entry.name);
}

void release_listing(FindListing& listing) {
    std::free(listing.entries);
    // Zeroing the id is what frees the slot, and the null pointer makes a second release harmless.
    listing = FindListing{};
}

}  // namespace

// ---- files -------------------------------------------------------------------

// Only reading an existing regular file is supported: that is all the game does.
HANDLE CreateFileA(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (!path || !path[0] || (access & WRITE_ACCESS_BITS) || disposition != OPEN_EXISTING) {
        return INVALID_HANDLE_VALUE;
    }
    OpenFile* slot = nullptr;
    for (OpenFile& file : files) {
        if (file.id == 0) {
            slot = &file;
            break;
        }
    }
    if (!slot) {
        errno = EMFILE;
        return INVALID_HANDLE_VALUE;
    }
    // Opened before the slot is filled in, so a failure leaves the slot free and uses up no id.
    const int fd = file_open_regular_fd(path);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    *slot = OpenFile{next_id++, fd};
    return as_handle(slot->id);
}

// Reads until size bytes or the end of the file; the end is not a failure.
BOOL ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* bytes_read, void*) {
    // Cleared before any check, so a failed call reports 0 bytes, even when a read error comes
    // after some data has reached the buffer.
    if (bytes_read) *bytes_read = 0;
    OpenFile* file = find_file(handle);
    if (!file || (!buffer && size > 0)) return 0;
    DWORD total = 0;
    while (total < size) {
        // One read may return less than was asked for, so each pass continues where the last one
        // stopped, and a signal's interruption is simply retried.
        const ssize_t got = read(file->fd, static_cast<char*>(buffer) + total, size - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return 0;
        if (got == 0) break;
        total += static_cast<DWORD>(got);
    }
    if (bytes_read) *bytes_read = total;
    return 1;
}

DWORD GetFileSize(HANDLE handle, DWORD* high) {
    OpenFile* file = find_file(handle);
    struct stat info;
    if (!file || fstat(file->fd, &info) != 0) return INVALID_FILE_SIZE_VALUE;
    const unsigned long long size = static_cast<unsigned long long>(info.st_size);
    // The size is split into 32-bit halves: 5 GiB (0x140000000) gives high 1 and low 0x40000000.
    // On failure high is left untouched.
    if (high) *high = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL CloseHandle(HANDLE handle) {
    OpenFile* file = find_file(handle);
    if (!file) return 0;
    close(file->fd);
    *file = OpenFile{};
    return 1;
}

// ---- folder listing ------------------------------------------------------------

// A missing folder, or no entry matching, gives INVALID_HANDLE_VALUE.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) return INVALID_HANDLE_VALUE;
    char folder_path[PATH_CAPACITY];
    char name_pattern[PATH_CAPACITY];
    if (!split_pattern(pattern, folder_path, name_pattern)) return INVALID_HANDLE_VALUE;
    FindListing* slot = nullptr;
    for (FindListing& listing : finds) {
        if (listing.id == 0) {
            slot = &listing;
            break;
        }
    }
    if (!slot) return INVALID_HANDLE_VALUE;
    DIR* folder = opendir(folder_path);
    if (!folder) return INVALID_HANDLE_VALUE;
    // Built in a local and copied into the slot only once it has an entry, so the failing paths
    // leave the table as it was.
    FindListing listing = {};
    collect_entries(folder, name_pattern, listing);
    closedir(folder);
    if (listing.count == 0) {
        release_listing(listing);
        return INVALID_HANDLE_VALUE;
    }
    listing.id = next_id++;
    fill_find_data(listing.entries[0], data);
    // Entry 0 has just been handed out. With three matches, FindNextFileA gives entries 1 and 2
    // and then returns 0.
    listing.next = 1;
    *slot = listing;
    return as_handle(slot->id);
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
    FindListing* listing = find_listing(handle);
    // Reaching the end does not release the listing: its slot stays taken until FindClose, and
    // only FIND_SLOTS listings can be open at once.
    if (!listing || !data || listing->next >= listing->count) return 0;
    fill_find_data(listing->entries[listing->next++], data);
    return 1;
}

BOOL FindClose(HANDLE handle) {
    FindListing* listing = find_listing(handle);
    if (!listing) return 0;
    release_listing(*listing);
    return 1;
}

int lstrlenA(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
