// Text scripts read line by line. The whole file is read at open; a line ends
// only at CR LF, and a line longer than the caller's buffer is cut between
// Shift-JIS characters and goes on in the next read.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int SCRIPT_SLOTS = 16;
constexpr long SCRIPT_FILE_LIMIT = 16L * 1024 * 1024;

struct ScriptFile {
    int handle;  // 0: free
    unsigned char* bytes;
    long size;
    long position;
};

ScriptFile scripts[SCRIPT_SLOTS];
int next_script_handle = 1;

ScriptFile* find_script(int handle) {
    if (handle <= 0) return nullptr;
    for (ScriptFile& script : scripts) {
        if (script.handle == handle) return &script;
    }
    return nullptr;
}

ScriptFile* free_slot() {
    for (ScriptFile& script : scripts) {
        if (script.handle == 0) return &script;
    }
    return nullptr;
}

bool is_lead_byte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool is_trail_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Where the line starting at position ends: the offset of its CR LF, or the
// end of the file.
long line_end(const ScriptFile& script) {
    for (long i = script.position; i + 1 < script.size; ++i) {
        if (script.bytes[i] == '\r' && script.bytes[i + 1] == '\n') return i;
    }
    return script.size;
}

// Copies the line [start, end) into at most capacity bytes, whole characters
// only; returns the bytes stored.
int copy_line(const unsigned char* line, long length, char* out, int capacity) {
    int stored = 0;
    long i = 0;
    while (i < length) {
        const bool pair = is_lead_byte(line[i]) && i + 1 < length && is_trail_byte(line[i + 1]);
        const int width = pair ? 2 : 1;
        if (stored + width > capacity) break;
        std::memcpy(out + stored, line + i, width);
        stored += width;
        i += width;
    }
    return stored;
}

}  // namespace

int file_open(const char* path, int) {
    if (!path || next_script_handle <= 0) return 0;
    ScriptFile* script = free_slot();
    if (!script) return 0;
    long size = 0;
    unsigned char* bytes = file_read_whole(path, SCRIPT_FILE_LIMIT, &size);
    if (!bytes) {
        file_report_unreadable("text script", path, file_error_text(errno));
        return 0;
    }
    *script = ScriptFile{next_script_handle++, bytes, size, 0};
    return script->handle;
}

int file_read_line(int handle, char* buffer, int size) {
    ScriptFile* script = find_script(handle);
    if (!script || !buffer || size <= 0) return -1;
    if (script->position >= script->size) {
        buffer[0] = '\0';
        return -1;
    }
    const long end = line_end(*script);
    const long length = end - script->position;
    const int stored = copy_line(script->bytes + script->position, length, buffer, size - 1);
    buffer[stored] = '\0';
    // A line longer than the buffer goes on in the next call; a buffer too
    // small for even one character skips the line rather than stall.
    if (stored > 0 && stored < length) {
        script->position += stored;
    } else {
        script->position = end < script->size ? end + 2 : end;
    }
    return stored;
}

int file_close(int handle) {
    ScriptFile* script = find_script(handle);
    if (!script) return -1;
    std::free(script->bytes);
    *script = ScriptFile{};
    return 0;
}
