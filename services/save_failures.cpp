/*
 * Holds one notice of the latest failed save: a report overwrites both lines and restarts the
 * countdown that the getters check and the per-frame step runs down.
 */
#include "services/save_failures.h"

#include <cstdio>

namespace {

char file_line[SAVE_FAILURE_LINE_CAPACITY];
char reason_line[SAVE_FAILURE_LINE_CAPACITY];
int frames_left = 0;

}  // namespace

void report_save_failure(const char* what, const char* path, const char* reason) {
    const char* file = path ? path : "";
    const char* why = reason ? reason : "unknown reason";
    std::fprintf(stderr, "Cannot save %s %s: %s\n", what ? what : "the file", file, why);
    // A name too long for the line keeps its end, where the file's own name is.
    constexpr size_t FILE_ROOM = SAVE_FAILURE_LINE_CAPACITY - sizeof "CANNOT SAVE ";
    size_t length = 0;
    while (file[length] != '\0') ++length;
    // The room is 64 - 13 = 51 bytes, NUL counted, so a 60-byte path drops its first 9.
    const char* shown = length > FILE_ROOM ? file + (length - FILE_ROOM) : file;
    std::snprintf(file_line, sizeof file_line, "CANNOT SAVE %s", shown);
    // A reason over 63 bytes loses its end instead.
    std::snprintf(reason_line, sizeof reason_line, "%s", why);
    frames_left = SAVE_FAILURE_SHOWN_FRAMES;
}

const char* save_failure_file_line() { return frames_left > 0 ? file_line : ""; }

const char* save_failure_reason_line() { return frames_left > 0 ? reason_line : ""; }

int save_failure_frames_left() { return frames_left; }

void step_save_failure_notice() {
    if (frames_left > 0) --frames_left;
}

// The old text stays in the buffers; a zero count alone makes the getters return empty lines.
void clear_save_failure_notice() { frames_left = 0; }
