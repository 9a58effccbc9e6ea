// The map reader and the stage load (world/stage_load.h) against small FMF files written by the
// tests into a temporary game folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "services/stage_sprites.h"
#include "tests/support/test_support.h"
#include "world/fmf_map.h"
#include "world/stage_load.h"

namespace {

// Describes a map file that write_fmf turns into bytes, so tests can build valid maps and broken
// ones from the same values. The signature, the claimed data size and the number of bytes really
// written can each be set apart from the cells, which is how header and content are made to
// disagree. The fixture below works in a temporary folder; its tests write maps there, call
// load_stage_area or FmfReader, and check the global layers, markers and flags that result. Those
// globals outlive a load, so tests plant values in them first to see what is overwritten and what
// is kept.
struct FmfFile {
    uint32_t width = 20, height = 12;
    int layers = 4, bits = 16;
    std::vector<std::vector<int>> cells;  // per layer, row by row
    const char* magic = "FMF_";
    int64_t data_size = -1;      // -1: the true size
    int64_t bytes_written = -1;  // -1: all the data

    FmfFile(uint32_t w, uint32_t h, int layer_count, int bits_per_cell, int fill)
        : width(w),
          height(h),
          layers(layer_count),
          bits(bits_per_cell),
          cells(size_t(layer_count), std::vector<int>(size_t(w) * h, fill)) {}
    // Rows are packed at the map's own width: in a map 20 wide, column 2 of row 5 is index 102.
    // Column and row must lie inside the map, as nothing checks them.
    void set(int layer, int c, int r, int value) { cells[size_t(layer)][size_t(r) * width + c] = value; }
};

// Writes the low byte first whatever the host's byte order: 0x0103 becomes 03 01 00 00.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Makes the folder for each prefix that ends before a slash, outermost first, and leaves the last
// component alone as the file name. The result of mkdir is ignored, so folders that already exist
// do no harm.
void make_parent_folders(const std::string& path) {
    for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
}

void write_fmf(const std::string& path, const FmfFile& f) {
    std::string data;
    for (const auto& layer : f.cells) {
        for (int v : layer) {
            // A cell's low byte comes first. In 8-bit maps it is the only byte, and anything above
            // 255 is cut off.
            data.push_back(char(v & 0xff));
            if (f.bits != 8) data.push_back(char((v >> 8) & 0xff));
        }
    }
    std::string out(f.magic, 4);
    // An override changes only the claim in the header; the cells written after it stay as they
    // are.
    put32(out, f.data_size >= 0 ? uint32_t(f.data_size) : uint32_t(data.size()));
    put32(out, f.width);
    put32(out, f.height);
    // With these four single bytes the header comes to 20 bytes: the signature, three 32-bit
    // numbers, then these.
    out.push_back(40);
    out.push_back(40);
    out.push_back(char(f.layers));
    out.push_back(char(f.bits));
    // Cutting the data leaves the header intact, so it goes on claiming the full size.
    out += f.bytes_written >= 0 ? data.substr(0, size_t(f.bytes_written)) : data;
    make_parent_folders(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_NE(file, nullptr);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

// Packs a number as the reader unpacks it, with the sixteens in the high byte and the rest in the
// low byte: 98 is 6 * 16 + 2 and becomes 0x0602.
int code16(int id) { return (id / 16) << 8 | (id % 16); }

// A game folder of its own for each test; the loaders read relative paths.
class FmfMap : public ::testing::Test {
protected:
    // Declared first, so that it goes after the way back out of it.
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
    void SetUp() override {
        ASSERT_TRUE(folder.make("fmf_map_"));
        ASSERT_TRUE(inside.enter(folder.path()));
        player = PlayerState{};
        // The start marker places the player this far above the top of its cell, so the expected y
        // values below subtract 42.
        player.body_bottom_extent = 42;
        // The layers are globals and would otherwise still hold the map of the test before.
        clear_map_layers();
    }
    void TearDown() override { EXPECT_TRUE(inside.leave()); }
    // A main map of ground (row 11 solid) and a background map for stage 1.
    static FmfFile ground_map(uint32_t w = 20, uint32_t h = 12) {
        // A low byte above 15 decodes to -1, so this fill makes the cells empty. Layer 2 is the
        // collision layer, whose bottom row becomes solid, and layer 3 holds the objects, where 0
        // places nothing.
        FmfFile f(w, h, 4, 16, 0x00ff);
        for (uint32_t c = 0; c < w; ++c) f.set(2, int(c), int(h) - 1, 1);
        f.cells[3].assign(size_t(w) * h, 0);
        return f;
    }
    static void write_background(int stage, int area) {
        char path[64];
        // The area appears only in the folder name, while the file name has the stage and a b that
        // sets it apart from the main map.
        std::snprintf(path, sizeof path, "data/map/stage%d_%d/map%db.fmf", stage, area, stage);
        FmfFile b(10, 4, 2, 16, 3);
        write_fmf(path, b);
    }
    static std::string main_path(int stage, int area = 1) {
        char path[64];
        std::snprintf(path, sizeof path, "data/map/stage%d_%d/map%d.fmf", stage, area, stage);
        return path;
    }
};

// The loaded layers always use rows of MAP_MAX_COLUMNS, however narrow the map is, unlike the
// packed cells of FmfFile.
int collision(int c, int r) { return map_collision_layer[r * MAP_MAX_COLUMNS + c]; }

TEST_F(FmfMap, MarkersAreDecodedAndTheirCellsClearedOrMadeSolid) {
    FmfFile f = ground_map();
    // cell_after is what the collision layer must hold once loaded: -1 for a marker that is
    // cleared, 1 for one that becomes solid ground. Codes 48 and 5 are no markers and must come
    // through unchanged.
    struct Mark {
        int c, r, code, cell_after;
    };
    const Mark marks[] = {
        {2, 5, 16, -1},  {4, 10, 17, -1}, {5, 10, 32, -1},  {6, 10, 56, -1},  {1, 11, 64, 1},   {18, 11, 65, 1},
        {3, 11, 66, 1},  {9, 11, 67, 1},  {0, 3, 70, -1},   {19, 4, 71, -1},  {10, 11, 80, 1},  {19, 10, 81, 1},
        {11, 11, 98, 1}, {12, 11, 99, 1}, {13, 11, 112, 1}, {14, 11, 113, 1}, {15, 11, 114, 1}, {16, 11, 115, 1},
        {7, 2, 84, -1},  {8, 6, 85, -1},  {7, 9, 86, -1},   {8, 9, 87, -1},   {9, 9, 48, 48},   {10, 9, 5, 5},
    };
    for (const Mark& m : marks) f.set(2, m.c, m.r, code16(m.code));
    write_fmf(main_path(1), f);
    write_background(1, 1);
    // These flags are raised beforehand so that the zeros checked at the end prove the load resets
    // them.
    boss_triggers[1] = left_triggers[2] = 1;
    midboss_done = 1;
    map_barrier_cleared = 1;
    ASSERT_TRUE(load_stage_area(1, 1));
    for (const Mark& m : marks) EXPECT_EQ(collision(m.c, m.r), m.cell_after) << "code " << m.code;
    EXPECT_DOUBLE_EQ(player.x, 2 * 40 + 20);
    EXPECT_DOUBLE_EQ(player.y, 5 * 40 - 42);
    // Left limits take the left edge of the marker's cell and right limits the right edge: code 64
    // in column 1 gives 40, and code 65 in column 18 gives 760. The bottom is the lower edge of
    // the row, 11 * 40 + 40 = 480. A zone without markers, such as 2, stays at -1.
    EXPECT_EQ(camera_zone_left[0], 40);
    EXPECT_EQ(camera_zone_bottom[0], 480);
    EXPECT_EQ(camera_zone_right[0], 18 * 40 + 40);
    EXPECT_EQ(camera_zone_left[1], 120);
    EXPECT_EQ(camera_zone_right[1], 400);
    EXPECT_EQ(camera_zone_left[2], -1);
    EXPECT_EQ(edge_floor_y[0], 160);
    EXPECT_EQ(edge_floor_y[1], 200);
    EXPECT_EQ(scroll_limit_left[0], 400);
    // Codes 80 and 81 stand in different rows here. The limit matches the row of 80, which gives
    // 480, and not that of 81, which would give 440.
    EXPECT_EQ(scroll_limit_y[0], 480);
    EXPECT_EQ(scroll_limit_right[0], 800);
    // Trigger pairs follow the same edge rule: code 98 in column 11 gives 440 on its left edge,
    // code 99 in column 12 gives 520 on its right.
    EXPECT_EQ(boss_trigger_x[1], 440);
    EXPECT_EQ(boss_trigger_y[1], 480);
    EXPECT_EQ(left_trigger_x[1], 520);
    EXPECT_EQ(scroll_limit_left[2], 520);
    EXPECT_EQ(scroll_limit_right[2], 600);
    EXPECT_EQ(boss_trigger_x[2], 600);
    EXPECT_EQ(left_trigger_x[2], 680);
    EXPECT_EQ(boss_trigger_x[0], -1);
    // The barrier is kept in cells, not pixels: code 84 gives its left column and top row, code 85
    // its right column and bottom row.
    EXPECT_EQ(barrier_left_col, 7);
    EXPECT_EQ(barrier_top_row, 2);
    EXPECT_EQ(barrier_right_col, 8);
    EXPECT_EQ(barrier_bottom_row, 6);
    EXPECT_EQ(boss_triggers[1], 0);
    EXPECT_EQ(left_triggers[2], 0);
    EXPECT_EQ(midboss_done, 0);
    EXPECT_EQ(map_barrier_cleared, 0);
    EXPECT_EQ(camera_lead_x, 80);
    EXPECT_EQ(camera_lead_y, -60);
    EXPECT_EQ(map_columns, 20);
    EXPECT_EQ(map_rows, 12);
    EXPECT_EQ(far_background_scroll, 1);
}

TEST_F(FmfMap, TheLastStartMarkerWinsAndNoneLeavesThePlayerAlone) {
    FmfFile f = ground_map();
    f.set(2, 2, 5, code16(16));
    // Last means last when reading row by row. This marker is in a lower column than the first but
    // in a later row, so it wins, with x = 1 * 40 + 20 = 60 and y = 238.
    f.set(2, 1, 7, code16(16));
    write_fmf(main_path(1), f);
    write_background(1, 1);
    ASSERT_TRUE(load_stage_area(1, 1));
    EXPECT_DOUBLE_EQ(player.x, 60);
    EXPECT_DOUBLE_EQ(player.y, 7 * 40 - 42);
    write_fmf(main_path(1), ground_map());
    // Moving the player between the loads tells a position left alone from one set again to the
    // old marker.
    player.x = 123;
    player.y = 45;
    ASSERT_TRUE(load_stage_area(1, 1));
    EXPECT_DOUBLE_EQ(player.x, 123);
    EXPECT_DOUBLE_EQ(player.y, 45);
}

TEST_F(FmfMap, CellsDecodeByLowAndHighByteIn8And16BitMaps) {
    // Map chips decode as high * 16 + low when low is at most 15, backgrounds as high * 12 + low
    // when low is at most 11, and anything else gives -1. So 0x0103 is chip 19 but background 15,
    // and 0x000c is chip 12 but no background.
    struct Case {
        int bits, raw, chip, background;
    };
    const Case cases[] = {
        {8, 0, 0, 0},     {8, 11, 11, 11},      {8, 12, 12, -1},      {8, 15, 15, -1},      {8, 16, -1, -1},
        {8, 255, -1, -1}, {16, 0x0103, 19, 15}, {16, 0x0210, -1, -1}, {16, 0x000c, 12, -1}, {16, 0x0f0b, 251, 191},
    };
    for (const Case& k : cases) {
        FmfFile f(4, 2, 4, k.bits, 0);
        f.set(0, 1, 1, k.raw);
        f.set(1, 1, 1, k.raw);
        f.set(3, 1, 1, k.raw);
        write_fmf(main_path(1), f);
        FmfFile b(4, 2, 2, k.bits, 0);
        b.set(0, 2, 1, k.raw);
        b.set(1, 2, 1, k.raw);
        write_fmf("data/map/stage1_1/map1b.fmf", b);
        ASSERT_TRUE(load_stage_area(1, 1));
        EXPECT_EQ(map_back_layer[MAP_MAX_COLUMNS + 1], k.chip) << k.raw;
        EXPECT_EQ(map_front_layer[MAP_MAX_COLUMNS + 1], k.chip) << k.raw;
        // The object layer has no -1: an undecodable cell becomes 0, the value for no object.
        EXPECT_EQ(map_object_layer[MAP_MAX_COLUMNS + 1], k.chip < 0 ? 0 : k.chip) << k.raw;
        EXPECT_EQ(far_background_layer[BACKGROUND_MAX_COLUMNS + 2], k.background) << k.raw;
        EXPECT_EQ(middle_background_layer[BACKGROUND_MAX_COLUMNS + 2], k.background) << k.raw;
    }
}

// A bad main map fails the load, and the message names the cause: the
// system's when the file cannot be opened, the reader's when it is no map
// that fits.
TEST_F(FmfMap, BadFilesFailTheLoadAndSayWhy) {
    // The background is read before the main map, so it has to be good or the load would fail for
    // the wrong reason.
    write_background(1, 1);
    FmfFile wrong_magic = ground_map();
    wrong_magic.magic = "FMF ";
    FmfFile short_data = ground_map();
    // The header still claims 20 * 12 * 4 * 2 = 1920 bytes, of which only 100 follow.
    short_data.bytes_written = 100;
    const struct {
        const char* what;
        FmfFile file;  // written unless no_file
        bool no_file, folder;
        const char* reason;
        uintmax_t cut_to = 0;  // the file's bytes kept, when not 0
    } cases[] = {
        {"wrong signature", wrong_magic, false, false, "not an FMF map (its signature is wrong)"},
        {"layers cut short", short_data, false, false, "its layers run past the end of the file"},
        {"header cut short", ground_map(), false, false, "shorter than an FMF header", 10},
        {"too wide", ground_map(321, 12), false, false, "larger than the map layers hold"},
        {"too tall", ground_map(20, 81), false, false, "larger than the map layers hold"},
        {"missing", ground_map(), true, false, "No such file or directory"},
        {"a folder", ground_map(), true, true, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the last case left, so that the missing file really is missing. remove_all
        // also copes with a folder standing in the file's place.
        std::filesystem::remove_all(main_path(1));
        if (c.folder) std::filesystem::create_directory(main_path(1));
        if (!c.no_file) write_fmf(main_path(1), c.file);
        if (c.cut_to > 0) std::filesystem::resize_file(main_path(1), c.cut_to);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(load_stage_area(1, 1));
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Path, reason and line end are matched as one piece, so a right reason given for another
        // file would not pass.
        const std::string want = "Cannot read the stage map " + main_path(1) + ": " + c.reason + "\n";
        EXPECT_NE(said.find(want), std::string::npos) << said;
    }
    std::filesystem::remove_all(main_path(1));
    // The largest map the arrays hold loads.
    write_fmf(main_path(1), ground_map(320, 80));
    // 320 by 80 is the exact limit, one less each way than the refused sizes above. The bottom
    // right cell shows that the last row and column were stored.
    EXPECT_TRUE(load_stage_area(1, 1));
    EXPECT_EQ(collision(319, 79), 1);
}

TEST_F(FmfMap, AnOversizedOrMissingBackgroundMapFailsBeforeTheMainMap) {
    write_fmf(main_path(1), ground_map());
    FmfFile wide(81, 4, 2, 16, 0);
    write_fmf("data/map/stage1_1/map1b.fmf", wide);
    // This value stands in for an earlier map. A main map that had been read would have changed it
    // to 20.
    map_columns = 7;
    EXPECT_FALSE(load_stage_area(1, 1));
    EXPECT_EQ(map_columns, 7);
    // This one is narrow but has 21 rows, so the height is refused by itself, as the width of 81
    // was before.
    FmfFile tall(10, 21, 2, 16, 0);
    write_fmf("data/map/stage1_1/map1b.fmf", tall);
    EXPECT_FALSE(load_stage_area(1, 1));
    std::remove("data/map/stage1_1/map1b.fmf");
    EXPECT_FALSE(load_stage_area(1, 1));
}

TEST_F(FmfMap, MissingLayersReadAsEmptyAndPlaceNoObjects) {
    FmfFile two_layers(6, 3, 2, 8, 1);
    write_fmf(main_path(1), two_layers);
    write_background(1, 1);
    // A leftover object that the load must overwrite with 0, though the file has no object layer
    // to copy from.
    map_object_layer[MAP_MAX_COLUMNS + 2] = 9;
    ASSERT_TRUE(load_stage_area(1, 1));
    EXPECT_EQ(map_back_layer[MAP_MAX_COLUMNS + 2], 1);
    EXPECT_EQ(collision(2, 1), -1);
    EXPECT_EQ(map_object_layer[MAP_MAX_COLUMNS + 2], 0);
}

TEST_F(FmfMap, TheReaderReadsNothingPastTheDataBlock) {
    // The header claims four layers; the data holds two.
    FmfFile f(4, 2, 4, 16, 7);
    // Two layers of 4 by 2 cells at 2 bytes each make 32 bytes. Header and content agree on that,
    // so the file opens, and only the layer count claims too much.
    f.data_size = 4 * 2 * 2 * 2;
    f.bytes_written = 4 * 2 * 2 * 2;
    write_fmf("short.fmf", f);
    FmfReader reader;
    reader.fmf_init();
    ASSERT_EQ(reader.fmf_open("short.fmf"), 1);
    // The very last cell inside the block is still readable, while the first one of layer 2
    // already lies past it.
    EXPECT_EQ(reader.fmf_get_cell(1, 3, 1), 7);
    EXPECT_EQ(reader.fmf_get_cell(2, 0, 0), -1);
    EXPECT_EQ(reader.fmf_get_cell(3, 3, 1), -1);
    EXPECT_EQ(reader.fmf_get_layer(2), nullptr);
    EXPECT_NE(reader.fmf_get_layer(1), nullptr);
    EXPECT_EQ(reader.fmf_get_cell(0, -1, 0), -1);
    EXPECT_EQ(reader.fmf_get_cell(0, 4, 0), -1);
    EXPECT_EQ(reader.fmf_get_cell(0, 0, 2), -1);
    EXPECT_EQ(reader.fmf_get_cell(256, 0, 0), 7);  // the layer is taken as a byte
    EXPECT_EQ(reader.fmf_get_width(), 4u);
    EXPECT_EQ(reader.fmf_get_height(), 2u);
    // Destroying the reader clears its data pointer. The same reader is then used again, and a
    // failed open must leave that pointer null.
    reader.fmf_destroy();
    EXPECT_EQ(reader.data, nullptr);
    EXPECT_EQ(reader.fmf_open("missing.fmf"), 0);
    EXPECT_EQ(reader.data, nullptr);
}

TEST_F(FmfMap, TheControlCheckReadsItsMainMapAndStageOnesOtherFiles) {
    FmfFile f = ground_map();
    // A cell unlike the plain ground map proves that stage 99's own map was loaded.
    f.set(2, 5, 5, 9);
    write_fmf(main_path(99), f);
    write_background(1, 1);
    platform_test_clear_load_log();
    // Logging is on only around the load. None of the pictures or sounds exist in the temporary
    // folder, so the log shows what was asked for, not what was found.
    platform_test_log_loads(true);
    EXPECT_TRUE(load_stage_area(99, 1));
    platform_test_log_loads(false);
    EXPECT_EQ(collision(5, 5), 9);
    bool stage1_chips = false, stage1_sound = false;
    for (int i = 0; i < platform_test_load_log_size(); ++i) {
        const std::string path = platform_test_load_log_entry(i)->path;
        stage1_chips |= path == "data/map/stage1_1/map1_2.bmp";
        stage1_sound |= path == "data/se/stage1/yusou1.wav";
        // The main map was read from a path with 99 in it, so its absence here also shows that map
        // files do not enter this log.
        EXPECT_EQ(path.find("99"), std::string::npos) << path;
    }
    EXPECT_TRUE(stage1_chips);
    EXPECT_TRUE(stage1_sound);
}

TEST_F(FmfMap, StagesFiveAndSevenNeedNoBackgroundAndKeepTheirTileLayers) {
    for (int stage : {5, 7}) {
        clear_map_layers();
        // The file holds 2 at this same cell in layers 0 and 1. Finding 42 and 43 afterwards means
        // those layers were skipped, while the collision layer was still loaded. No background
        // file is written for either stage.
        map_back_layer[3] = 42;
        map_front_layer[3] = 43;
        FmfFile f = ground_map();
        f.set(0, 3, 0, 2);
        f.set(1, 3, 0, 2);
        write_fmf(main_path(stage), f);
        far_background_scroll = 0;
        ASSERT_TRUE(load_stage_area(stage, 1)) << stage;
        EXPECT_EQ(map_back_layer[3], 42);
        EXPECT_EQ(map_front_layer[3], 43);
        EXPECT_EQ(collision(0, 11), 1);
        EXPECT_EQ(far_background_scroll, 0);
    }
}

TEST_F(FmfMap, TheAreaChangeEmptiesThePoolsAndRestartsTheFrameCount) {
    FmfFile f = ground_map();
    f.set(2, 4, 11, code16(82));
    write_fmf(main_path(3, 2), f);
    write_background(3, 2);
    play_frame = 500;
    // Old trigger values that the load must replace: code 82 in column 4 gives x 160, and the
    // raised flag drops to 0.
    boss_trigger_x[0] = 1;
    boss_triggers[0] = 1;
    ASSERT_TRUE(load_stage_area(3, 2));
    EXPECT_EQ(play_frame, -1);
    EXPECT_EQ(boss_trigger_x[0], 160);
    EXPECT_EQ(boss_triggers[0], 0);
}

// The index in the load log of the first path that starts with prefix; -1 if none.
int first_logged(const char* prefix) {
    for (int i = 0; i < platform_test_load_log_size(); ++i) {
        // A search from the end limited to position 0 can match only at the start, which makes it
        // a prefix test.
        if (std::string(platform_test_load_log_entry(i)->path).rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

TEST_F(FmfMap, TheFirstAreaAsksForChipsThenSheetsThenSpritesThenSounds) {
    write_fmf(main_path(1), ground_map());
    write_background(1, 1);
    asset_half = 0;
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    ASSERT_TRUE(load_stage_area(1, 1));
    platform_test_log_loads(false);
    const int chips = first_logged("data/map/stage1_1/");
    const int sheets = first_logged("data/enemy/half1/");
    const int sprites = first_logged("data/enemy/stage1/");
    const int sounds = first_logged("data/se/stage1/");
    // Once the first index is known not to be -1, the rising order below also proves that the
    // other three were found.
    ASSERT_GE(chips, 0);
    EXPECT_LT(chips, sheets);
    EXPECT_LT(sheets, sprites);
    EXPECT_LT(sprites, sounds);
    unload_stage();
    unload_enemy_half_assets();
}

TEST_F(FmfMap, AMapThatCannotBeReadLoadsNoPictureAndNoSound) {
    write_background(1, 1);
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    EXPECT_FALSE(load_stage_area(1, 1));
    platform_test_log_loads(false);
    // The background map is there and only the main map is missing, so an empty log means both are
    // read before any picture or sound is asked for.
    EXPECT_EQ(platform_test_load_log_size(), 0);
}

}  // namespace

namespace {

// The header of a map whose sides and data block are claimed, padded (sparsely)
// to `file_size` bytes.
void write_claiming_header(const char* path, uint32_t w, uint32_t h, uint32_t data_size, int64_t file_size) {
    std::string out("FMF_");
    put32(out, data_size);
    put32(out, w);
    put32(out, h);
    // The same last four header bytes as write_fmf uses: 40, 40, 4 layers and 16 bits, which makes
    // 8 bytes for each map position.
    out += std::string("\x28\x28\x04\x10", 4);
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    // Growing the file this way adds a hole that reads as zeros, so a file of over 4 GiB needs
    // hardly any disk space where the file system supports holes.
    ASSERT_EQ(truncate(path, file_size), 0);
}

// Sides beyond the arrays, and a block beyond the file's end, are refused from
// the header: nothing is allocated or read. A block longer than the layers
// need (up to 4 GiB) is read only as far as they need.
TEST_F(FmfMap, TheReaderChecksSidesAndFileSizeBeforeAllocating) {
    // The cast comes before the shift, which would overflow a 32-bit int.
    constexpr int64_t FOUR_GIB = int64_t(1) << 32;
    // A map needs w * h * 8 bytes, so 4 by 4 keeps 128 however much more is claimed. The claim
    // itself must still fit: 200 bytes with 199 present is refused although 128 would do. With the
    // largest claim, header plus block is 4 GiB + 4, which would wrap to 4 in 32 bits.
    const struct {
        const char* name;
        uint32_t w, h, data_size;
        int64_t file_size;
        int opened;
        uint32_t data_kept;
    } cases[] = {
        {"wide", 321, 10, 321 * 10 * 8, 20 + 321 * 10 * 8, 0, 0},
        {"a huge block of huge sides", 100000, 10000, 0xfffffff0u, 20 + 0xfffffff0ll, 0, 0},
        {"a 4 GiB block of a small map", 4, 4, 0xfffffff0u, FOUR_GIB + 30, 1, 4 * 4 * 8},
        {"a block past the end", 4, 4, 200, 20 + 199, 0, 0},
        {"trailing bytes", 4, 4, 4 * 4 * 8 + 1000, 20 + 4 * 4 * 8 + 1000, 1, 4 * 4 * 8},
        {"the whole block", 320, 80, 320 * 80 * 8, 20 + 320 * 80 * 8, 1, 320 * 80 * 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_claiming_header("claim.fmf", c.w, c.h, c.data_size, c.file_size);
        FmfReader reader;
        reader.fmf_init();
        EXPECT_EQ(reader.fmf_open("claim.fmf", MAP_MAX_COLUMNS, MAP_MAX_ROWS), c.opened);
        // A refused file must leave no buffer behind, and an accepted one must have one.
        EXPECT_EQ(reader.data != nullptr, c.opened == 1);
        if (c.opened) {
            EXPECT_EQ(reader.data_size, c.data_kept);
        }
        reader.fmf_destroy();
        std::remove("claim.fmf");
    }
}

// A stage map that cannot be read is named on standard error.
TEST_F(FmfMap, AnUnreadableStageMapIsNamed) {
    // Only the main map is missing, so the message has to name that file and not the background.
    write_background(1, 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(load_stage_area(1, 1));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("data/map/stage1_1/map1.fmf"), std::string::npos) << said;
}

}  // namespace
