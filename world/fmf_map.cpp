// The FMF map reader, the reading of an area's background and main maps into
// the map layers and the markers, and the opening of the marked barrier.
#include "world/fmf_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/win32.h"
#include "records/game_state.h"

// Loads a map file into a temporary reader, then copies its cells one by one into the shared layer
// arrays, whose row stride is the fixed maximum width and not the file's own. Each raw cell value
// is first turned into a chip number. For the collision layer that number may be a marker code,
// which fills the variables below or places the player and leaves a solid or empty cell behind.
// Markers are reset once the file has opened and before the first cell is read, so a refused file
// leaves the old ones standing. The barrier rectangle found while loading is used later by
// clear_map_barrier.
int32_t camera_zone_left[MARKER_SLOTS];
int32_t camera_zone_bottom[MARKER_SLOTS];
int32_t camera_zone_right[MARKER_SLOTS];
int32_t edge_floor_y[2];
int32_t scroll_limit_left[MARKER_SLOTS];
int32_t scroll_limit_y[MARKER_SLOTS];
int32_t scroll_limit_right[MARKER_SLOTS];
int32_t boss_trigger_x[MARKER_SLOTS];
int32_t boss_trigger_y[MARKER_SLOTS];
int32_t left_trigger_x[MARKER_SLOTS];
// Kept as cell columns and rows, unlike the markers above, which hold cell edges already
// multiplied by MAP_CELL_SIZE.
int32_t barrier_left_col, barrier_top_row;
int32_t barrier_right_col, barrier_bottom_row;

namespace {

constexpr int FMF_HEADER_BYTES = 20;
constexpr DWORD INVALID_FILE_SIZE_VALUE = 0xffffffffu;
constexpr int SOLID_CELL = 1;
constexpr int MAP_CHIPS_PER_ROW = 16;
constexpr int BACKGROUND_CHIPS_PER_ROW = 12;
constexpr int CELL_VALUES_PER_BYTE = 256;
constexpr int LAYER_BACK = 0, LAYER_FRONT = 1, LAYER_COLLISION = 2, LAYER_OBJECT = 3;
constexpr int LAYER_FAR = 0, LAYER_MIDDLE = 1;
constexpr int32_t CAMERA_LEAD_X_START = 80;
constexpr int32_t CAMERA_LEAD_Y_START = -60;
constexpr int PLAYER_START_X_OFFSET = 20;
constexpr int PATH_SIZE = 64;

uint32_t read_u32_le(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// A short read counts as a failure too: ReadFile succeeds at the end of a file with fewer bytes
// than asked for, so the count has to be compared.
bool read_exactly(HANDLE file, void* buffer, uint32_t size) {
    DWORD got = 0;
    return ReadFile(file, buffer, size, &got, nullptr) && got == size;
}

// Splits v into its low and high byte: a chip number when the low byte lies
// within the sheet's row; -1 (a missing cell) decodes to -1.
bool decode_cell(int value, int chips_per_row, int* out) {
    // With 16 chips per row, 515 (0x0203) has low 3 and high 2 and gives 2 * 16 + 3 = 35; with 12
    // per row it gives 27. For -1, C++ division truncates towards zero, so low is -1 and high 0,
    // and the result stays -1. An 8-bit cell has high 0 and so yields at most chips_per_row - 1.
    const int low = value % CELL_VALUES_PER_BYTE;
    const int high = value / CELL_VALUES_PER_BYTE;
    if (low >= chips_per_row) return false;
    *out = high * chips_per_row + low;
    return true;
}

// The empty value replaces only a cell whose low byte lies beyond the sheet's row. A missing cell
// decodes successfully and comes back as -1, so a caller that needs another value for it must test
// for that itself.
int32_t decoded_or(const FmfReader& reader, int layer, int c, int r, int chips_per_row, int32_t empty) {
    int value = 0;
    return decode_cell(reader.fmf_get_cell(layer, c, r), chips_per_row, &value) ? value : empty;
}

// The game cannot go on without its map: it says which file and why, then quits.
bool refuse_map(const char* path, const char* reason) {
    // Only prints; the false returned here is what both map readers hand on as their own result.
    std::fprintf(stderr, "Cannot read the stage map %s: %s\n", path, reason ? reason : "not an FMF map that fits");
    return false;
}

// Has to run before the cells are read, since a marker the new map lacks would otherwise keep the
// previous area's value. The trigger states and the barrier flag go back to 0 along with the
// positions.
void reset_markers() {
    for (int k = 0; k < 2; ++k) edge_floor_y[k] = -1;
    for (int k = 0; k < MARKER_SLOTS; ++k) {
        camera_zone_left[k] = camera_zone_right[k] = camera_zone_bottom[k] = -1;
        scroll_limit_left[k] = scroll_limit_y[k] = scroll_limit_right[k] = -1;
        boss_trigger_x[k] = boss_trigger_y[k] = left_trigger_x[k] = -1;
        boss_triggers[k] = 0;
        left_triggers[k] = 0;
    }
    midboss_done = 0;
    map_barrier_cleared = 0;
    barrier_left_col = barrier_top_row = barrier_right_col = barrier_bottom_row = -1;
    camera_lead_x = CAMERA_LEAD_X_START;
    camera_lead_y = CAMERA_LEAD_Y_START;
}

int32_t cell_left(int c) { return c * MAP_CELL_SIZE; }
int32_t cell_right(int c) { return c * MAP_CELL_SIZE + MAP_CELL_SIZE; }
int32_t cell_bottom(int r) { return r * MAP_CELL_SIZE + MAP_CELL_SIZE; }

// The scroll-lock, boss-trigger and left-trigger markers come in three sets
// 16 codes apart; true (with the slot) when m is one of them.
bool lock_marker(int m, int base, int* slot) {
    // For base 83 the codes tried are 83, 99 and 115, so m = 99 sets slot 1. When nothing matches,
    // slot is left as it was.
    for (int k = 0; k < MARKER_SLOTS; ++k) {
        if (m == base + k * MARKER_LOCK_STEP) {
            *slot = k;
            return true;
        }
    }
    return false;
}

// A trigger marker leaves a solid cell, so its code does not survive in the collision layer. On
// false, cell is untouched and the caller goes on to the other markers. Where a code occurs twice,
// the later cell in row order wins.
bool apply_trigger_marker(int m, int c, int r, int32_t* cell) {
    int k = 0;
    if (lock_marker(m, MARKER_SCROLL_LOCK, &k)) {
        scroll_limit_left[k] = cell_left(c);
        scroll_limit_y[k] = cell_bottom(r);
    } else if (lock_marker(m, MARKER_SCROLL_LOCK + 1, &k)) {
        scroll_limit_right[k] = cell_right(c);
    } else if (lock_marker(m, MARKER_BOSS_TRIGGER, &k)) {
        boss_trigger_x[k] = cell_left(c);
        boss_trigger_y[k] = cell_bottom(r);
    } else if (lock_marker(m, MARKER_LEFT_TRIGGER, &k)) {
        left_trigger_x[k] = cell_right(c);
    } else {
        return false;
    }
    *cell = SOLID_CELL;
    return true;
}

// Applies the marker of collision code m at (c, r); returns what the cell keeps.
int32_t apply_collision_marker(int m, int c, int r) {
    int32_t cell = m;
    if (apply_trigger_marker(m, c, r, &cell)) return cell;
    // Covers codes 64 to 69, two for each zone: 67 gives k = 3 / 2 = 1 with remainder 1, the right
    // edge of zone 1.
    if (m >= MARKER_CAMERA_ZONE && m < MARKER_CAMERA_ZONE + 2 * MARKER_SLOTS) {
        const int k = (m - MARKER_CAMERA_ZONE) / 2;
        if ((m - MARKER_CAMERA_ZONE) % 2 == 0) {
            camera_zone_left[k] = cell_left(c);
            camera_zone_bottom[k] = cell_bottom(r);
        } else {
            camera_zone_right[k] = cell_right(c);
        }
        return SOLID_CELL;
    }
    switch (m) {
    case MARKER_PLAYER_START:
        // The feet rest on the top edge of the cell.
        player.x = c * MAP_CELL_SIZE + PLAYER_START_X_OFFSET;
        // Reads player.body_bottom_extent, which must therefore hold its final value before the
        // main map is loaded.
        player.y = r * MAP_CELL_SIZE - player.body_bottom_extent;
        return EMPTY_TILE;
    case MARKER_EDGE_FLOOR_LEFT:
    // The code itself picks the entry, 70 the first and 71 the second; the height stored is the
    // lower edge of the marked cell.
    case MARKER_EDGE_FLOOR_RIGHT: edge_floor_y[m - MARKER_EDGE_FLOOR_LEFT] = (r + 1) * MAP_CELL_SIZE; return EMPTY_TILE;
    case MARKER_BARRIER_TOP_LEFT:
        barrier_left_col = c;
        barrier_top_row = r;
        return EMPTY_TILE;
    case MARKER_BARRIER_BOTTOM_RIGHT:
        barrier_right_col = c;
        barrier_bottom_row = r;
        return EMPTY_TILE;
    case 17:
    case 32:
    case 56:
    case 86:
    case 87: return EMPTY_TILE;  // editor marks without a meaning in play
    default: return cell;
    }
}

void read_main_cell(const FmfReader& reader, bool chip_layers, int c, int r) {
    const int index = r * MAP_MAX_COLUMNS + c;
    // A stage without chips (a sky instead) leaves its tile layers alone.
    if (chip_layers) {
        map_back_layer[index] = decoded_or(reader, LAYER_BACK, c, r, MAP_CHIPS_PER_ROW, EMPTY_TILE);
        map_front_layer[index] = decoded_or(reader, LAYER_FRONT, c, r, MAP_CHIPS_PER_ROW, EMPTY_TILE);
    }
    int m = 0;
    const bool marked = decode_cell(reader.fmf_get_cell(LAYER_COLLISION, c, r), MAP_CHIPS_PER_ROW, &m);
    map_collision_layer[index] = marked ? apply_collision_marker(m, c, r) : EMPTY_TILE;
    // Counted for every cell, whether or not its value differs from the one it replaces.
    ++map_collision_changes;
    const int32_t object = decoded_or(reader, LAYER_OBJECT, c, r, MAP_CHIPS_PER_ROW, EMPTY_OBJECT);
    // A cell the file does not have places nothing (-1 would spawn a type -2).
    map_object_layer[index] = object < 0 ? EMPTY_OBJECT : object;
}

}  // namespace

// ---- FmfReader --------------------------------------------------------------------

void FmfReader::fmf_init() {
    // Must come before the first fmf_open, which begins by freeing data; an unset pointer would be
    // passed to free.
    data = nullptr;
    failure = nullptr;
}

// May be called repeatedly, as free accepts null. Clearing data also makes the layer and cell
// getters report nothing, while the header fields and failure remain readable.
void FmfReader::fmf_close() {
    std::free(data);
    data = nullptr;
}

void FmfReader::fmf_destroy() { fmf_close(); }

// Any block from an earlier open is released first. Each later step runs only while ok holds, so
// failure names the first thing that went wrong, and both outcomes pass through the same
// CloseHandle.
int FmfReader::fmf_open(const char* path, uint32_t max_width, uint32_t max_height) {
    fmf_close();
    failure = nullptr;
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        failure = file_error_text(errno);
        return 0;
    }
    uint8_t header[FMF_HEADER_BYTES];
    bool ok = read_exactly(file, header, sizeof header);
    if (!ok) failure = "shorter than an FMF header";
    if (ok && std::memcmp(header, "FMF_", 4) != 0) {
        ok = false;
        failure = "not an FMF map (its signature is wrong)";
    }
    if (ok) {
        std::memcpy(magic, header, 4);
        data_size = read_u32_le(header + 4);
        width = read_u32_le(header + 8);
        height = read_u32_le(header + 12);
        chip_width = header[16];
        chip_height = header[17];
        layer_count = header[18];
        bits_per_cell = header[19];
        // Sides beyond the map arrays, or a block beyond the end of the file,
        // are refused before anything is allocated.
        DWORD high = 0;
        const DWORD low = GetFileSize(file, &high);
        // An unknown size becomes 0 and is refused below. The test against the header size comes
        // first there because the unsigned subtraction would wrap for a smaller file.
        const uint64_t file_size = low == INVALID_FILE_SIZE_VALUE ? 0 : (uint64_t(high) << 32) | low;
        if (width > max_width || height > max_height) {
            ok = false;
            failure = "larger than the map layers hold";
        } else if (file_size < FMF_HEADER_BYTES || data_size > file_size - FMF_HEADER_BYTES) {
            ok = false;
            failure = "its layers run past the end of the file";
        }
    }
    if (ok) {
        // No cell lies past the layers the header counts: the rest is never read.
        const uint64_t layers_bytes = uint64_t(layer_count) * width * height * (bits_per_cell == 8 ? 1 : 2);
        // Four 16-bit layers of 100 by 10 cells need 8000 bytes, so a stated size of 9000 is cut
        // to 8000. A smaller stated size is kept, and the cells beyond it read as -1.
        if (data_size > layers_bytes) data_size = uint32_t(layers_bytes);
        // One byte is requested for an empty block because malloc(0) may return null, which would
        // be taken for a lack of memory.
        data = static_cast<uint8_t*>(std::malloc(data_size ? data_size : 1));
        ok = data && read_exactly(file, data, data_size);
        if (!ok) failure = data ? "cut short while read" : "no memory for its layers";
    }
    CloseHandle(file);
    if (!ok) fmf_close();
    return ok ? 1 : 0;
}

// The pointer leads into the reader's own block and is valid until the next fmf_close or fmf_open.
// The layer may be incomplete, as only its start is checked against data_size.
const uint8_t* FmfReader::fmf_get_layer(int layer) const {
    // Only the low byte of the index counts: -1 becomes 255, which no layer_count exceeds, so it
    // is refused, but 256 selects layer 0.
    const unsigned l = uint8_t(layer);
    if (!data || l >= layer_count) return nullptr;
    const uint64_t bytes = bits_per_cell == 8 ? 1 : 2;
    const uint64_t layer_bytes = uint64_t(width) * height * bytes;
    if (l > 0 && layer_bytes >= data_size) return nullptr;
    const uint64_t offset = l * layer_bytes;
    return offset < data_size ? data + offset : nullptr;
}

int FmfReader::fmf_get_cell(int layer, int x, int y) const {
    const unsigned l = uint8_t(layer);
    if (!data || l >= layer_count) return -1;
    // The casts turn negative coordinates into huge values, so one comparison per axis rejects
    // both ends.
    if (uint32_t(x) >= width || uint32_t(y) >= height) return -1;
    const uint64_t bytes = bits_per_cell == 8 ? 1 : 2;
    const uint64_t cell = uint64_t(uint32_t(y)) * width + uint32_t(x);
    const uint64_t layer_cells = uint64_t(width) * height;
    // Only what was read is looked at: a cell past the block reads as -1.
    if (cell >= data_size || (l > 0 && layer_cells >= data_size)) return -1;
    const uint64_t offset = (l * layer_cells + cell) * bytes;
    if (offset + bytes > data_size) return -1;
    if (bytes == 1) return data[offset];
    // Two-byte cells are stored low byte first.
    return data[offset] | data[offset + 1] << 8;
}

uint32_t FmfReader::fmf_get_width() const { return width; }
uint32_t FmfReader::fmf_get_height() const { return height; }

// ---- the two maps of an area --------------------------------------------------

bool read_background_map(int s, int area) {
    FmfReader reader;
    reader.fmf_init();
    char path[PATH_SIZE];
    // Stage 2, area 1 gives data/map/stage2_1/map2b.fmf.
    std::snprintf(path, sizeof path, "data/map/stage%d_%d/map%db.fmf", s, area, s);
    // A map larger than the arrays is refused like a bad file.
    if (!reader.fmf_open(path, BACKGROUND_MAX_COLUMNS, BACKGROUND_MAX_ROWS)) {
        reader.fmf_destroy();
        // The failure text is still usable after fmf_destroy, which frees only the layer data.
        return refuse_map(path, reader.failure);
    }
    background_columns = int16_t(reader.fmf_get_width());
    background_rows = int16_t(reader.fmf_get_height());
    far_background_scroll = 1;
    for (int r = 0; r < background_rows; ++r) {
        for (int c = 0; c < background_columns; ++c) {
            const int index = r * BACKGROUND_MAX_COLUMNS + c;
            far_background_layer[index] = decoded_or(reader, LAYER_FAR, c, r, BACKGROUND_CHIPS_PER_ROW, EMPTY_TILE);
            middle_background_layer[index] =
                decoded_or(reader, LAYER_MIDDLE, c, r, BACKGROUND_CHIPS_PER_ROW, EMPTY_TILE);
        }
    }
    reader.fmf_close();
    return true;
}

bool read_main_map(int stage, int area, bool chip_layers) {
    FmfReader reader;
    reader.fmf_init();
    char path[PATH_SIZE];
    std::snprintf(path, sizeof path, "data/map/stage%d_%d/map%d.fmf", stage, area, stage);
    if (!reader.fmf_open(path, MAP_MAX_COLUMNS, MAP_MAX_ROWS)) {
        reader.fmf_destroy();
        return refuse_map(path, reader.failure);
    }
    map_columns = int16_t(reader.fmf_get_width());
    map_rows = int16_t(reader.fmf_get_height());
    // Placed after the open and before the loop, as read_main_cell writes the markers while it
    // fills the layers.
    reset_markers();
    for (int r = 0; r < map_rows; ++r) {
        for (int c = 0; c < map_columns; ++c) read_main_cell(reader, chip_layers, c, r);
    }
    reader.fmf_close();
    return true;
}

namespace {

// Needs last to be at least 0; clear_map_barrier ensures this by requiring a map with columns and
// rows.
int clamp_index(int value, int last) { return value < 0 ? 0 : (value > last ? last : value); }

}  // namespace

void clear_map_barrier() {
    const bool marked = barrier_left_col >= 0 && barrier_top_row >= 0 && barrier_right_col >= 0 &&
                        barrier_bottom_row >= 0 && map_columns > 0 && map_rows > 0;
    if (marked) {
        const int last_column = (map_columns < MAP_MAX_COLUMNS ? map_columns : MAP_MAX_COLUMNS) - 1;
        const int last_row = (map_rows < MAP_MAX_ROWS ? map_rows : MAP_MAX_ROWS) - 1;
        const int left = clamp_index(barrier_left_col, last_column);
        const int right = clamp_index(barrier_right_col, last_column);
        const int top = clamp_index(barrier_top_row, last_row);
        const int bottom = clamp_index(barrier_bottom_row, last_row);
        // Both corners are inclusive. If they are marked the wrong way round, left exceeds right
        // or top exceeds bottom, and nothing is emptied.
        for (int column = left; column <= right; ++column) {
            for (int row = top; row <= bottom; ++row) {
                const int cell = row * MAP_MAX_COLUMNS + column;
                if (map_collision_layer[cell] < COLLISION_MARKER_FIRST) map_collision_layer[cell] = -1;
                ++map_collision_changes;
                // The front chip goes even where the collision code is high enough to stay.
                map_front_layer[cell] = -1;
            }
        }
    }
    // Set even when no barrier was marked, so the flag says the call was made and not that cells
    // changed.
    map_barrier_cleared = 1;
}
