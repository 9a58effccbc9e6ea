// The load log that tests read to see which files a loader asked for.
#include <cstdio>

#include "platform/platform_internal.h"
#include "platform/test_hooks.h"

namespace {
// Image and sound loads funnel into one fixed array that is read back by index; switching the log
// on or off keeps its records, and clearing it is a separate call.
constexpr int LOAD_LOG_CAPACITY = 4096;
PlatformLoadRecord load_log[LOAD_LOG_CAPACITY];
int load_log_size = 0;
bool load_log_on = false;

void add_record(const char* path, int count, int per_row, int rows, int cell_w, int cell_h, bool sound) {
    // When the array is full, the first 4096 records stay and later loads are dropped.
    if (!load_log_on || load_log_size >= LOAD_LOG_CAPACITY) return;
    PlatformLoadRecord& record = load_log[load_log_size++];
    // Cuts a path to 159 bytes plus the terminator; a null path is kept as "".
    std::snprintf(record.path, sizeof record.path, "%s", path ? path : "");
    record.count = count;
    record.per_row = per_row;
    record.rows = rows;
    record.cell_w = cell_w;
    record.cell_h = cell_h;
    record.sound = sound;
}
}  // namespace

void platform_log_image_load(const char* path, int count, int per_row, int rows, int cell_w, int cell_h) {
    add_record(path, count, per_row, rows, cell_w, cell_h, false);
}

void platform_log_sound_load(const char* path) { add_record(path, 1, 1, 1, 0, 0, true); }

void platform_test_log_loads(bool on) { load_log_on = on; }
// Old records stay in place until new loads overwrite them, so an entry pointer taken earlier may
// then show another load.
void platform_test_clear_load_log() { load_log_size = 0; }
int platform_test_load_log_size() { return load_log_size; }
const PlatformLoadRecord* platform_test_load_log_entry(int index) {
    return (index >= 0 && index < load_log_size) ? &load_log[index] : nullptr;
}
