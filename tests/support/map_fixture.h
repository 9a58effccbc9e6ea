// A tiny stage map written by a test as an FMF file and loaded through the
// stage loader, so that the collision layer holds exactly what the loader
// makes of the codes (markers decoded, empty cells -1).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "world/fmf_map.h"

namespace test_support {

constexpr int MAP_EMPTY = -1;  // a cell the file leaves empty

// rows[r][c] is the collision code of cell (c, r); MAP_EMPTY leaves it empty.
// The layers are emptied first unless asked to stay, as an area's next map
// is read over the last one's.
class CollisionMapFixture {
public:
    enum Layers { EMPTIED_FIRST, READ_OVER };
    bool load(const std::vector<std::vector<int>>& rows, Layers layers = EMPTIED_FIRST) {
        if (!folder_.make("collision_map_") || !inside_.enter(folder_.path())) return false;
        mkdir("data", 0755);
        mkdir("data/map", 0755);
        mkdir("data/map/stage1_1", 0755);
        const uint32_t height = uint32_t(rows.size());
        const uint32_t width = height ? uint32_t(rows[0].size()) : 0;
        std::vector<int> collision(size_t(width) * height, EMPTY_CODE);
        for (uint32_t r = 0; r < height; ++r) {
            for (uint32_t c = 0; c < width && c < rows[r].size(); ++c) {
                const int code = rows[r][c];
                if (code >= 0) collision[size_t(r) * width + c] = (code / 16) << 8 | (code % 16);
            }
        }
        const std::vector<int> blank(collision.size(), EMPTY_CODE);
        const std::vector<int> no_objects(collision.size(), 0);
        const bool written =
            write("data/map/stage1_1/map1.fmf", width, height, {blank, blank, collision, no_objects}) &&
            write("data/map/stage1_1/map1b.fmf", 2, 2, {std::vector<int>(4, 0), std::vector<int>(4, 0)});
        if (layers == EMPTIED_FIRST) clear_map_layers();
        const bool loaded = written && load_stage_area(1, 1);
        inside_.leave();
        return loaded;
    }

private:
    static constexpr int EMPTY_CODE = 0x00ff;  // a low byte beyond the chip row decodes as empty

    static bool write(const char* path, uint32_t width, uint32_t height, const std::vector<std::vector<int>>& layers) {
        std::string data;
        for (const auto& layer : layers) {
            for (int v : layer) {
                data.push_back(char(v & 0xff));
                data.push_back(char((v >> 8) & 0xff));
            }
        }
        std::string out = "FMF_";
        for (uint32_t v : {uint32_t(data.size()), width, height}) {
            for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
        }
        out.push_back(40);
        out.push_back(40);
        out.push_back(char(layers.size()));
        out.push_back(16);
        out += data;
        FILE* file = std::fopen(path, "wb");
        if (!file) return false;
        const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
        return std::fclose(file) == 0 && ok;
    }

    // Declared first, so that it goes after the way back out of it.
    TempFolder folder_;
    ScopedWorkingFolder inside_;
};

}  // namespace test_support
