#include "tools/standin/map_builder.h"

#include "tools/standin/art.h"
#include "tools/standin/maps.h"
#include "tools/standin/standin_files.h"

namespace standin {

uint16_t chip(int id) { return uint16_t((id / 16) << 8 | (id % 16)); }

namespace {

int profile_width(const StagePlan& plan) {
    int width = 2;  // the walls at both ends
    for (int i = 0; i < plan.segment_count; ++i) {
        const Segment& s = plan.segments[i];
        width += s.piece == SLOPE_UP || s.piece == SLOPE_DOWN ? 2 * s.length : s.length;
    }
    return width;
}

void set_ground(MainMap& map, int c, int top_row, int surface_code) {
    for (int r = top_row; r < map.rows; ++r) {
        const int code = r == top_row ? surface_code : SOLID;
        map.at(2, c, r) = chip(code);
        map.at(1, c, r) = chip(code);
    }
}

// The ground top starts three rows above the bottom (rows 9 to 11 solid on a 12-row map).
void build_profile(MainMap& map, const StagePlan& plan) {
    int ground = map.rows - 3, c = 1;
    for (int i = 0; i < plan.segment_count; ++i) {
        const Segment& s = plan.segments[i];
        for (int n = 0; n < s.length && c < map.width - 1; ++n) {
            switch (s.piece) {
            case FLAT: set_ground(map, c++, ground, SOLID); break;
            case WALL: set_ground(map, c++, ground - 3, SOLID); break;
            case LOW_WALL: set_ground(map, c++, ground - 2, SOLID); break;  // 80 px: a plain jump clears it
            case LEDGE:                                                     // a one-way floor three rows up
                set_ground(map, c, ground, SOLID);
                map.at(2, c, ground - 3) = chip(33);
                map.at(1, c++, ground - 3) = chip(33);
                break;
            case ROOF:  // a low ceiling four rows up, for the ceiling turrets
                set_ground(map, c, ground, SOLID);
                map.at(2, c, ground - 4) = chip(SOLID);
                map.at(1, c++, ground - 4) = chip(SOLID);
                break;
            case STEP_UP: set_ground(map, c++, --ground, SOLID); break;
            case STEP_DOWN: set_ground(map, c++, ++ground, SOLID); break;
            case STEEP_UP: set_ground(map, c++, --ground, 2); break;
            case SLOPE_UP:  // one row over two cells
                set_ground(map, c++, ground - 1, 4);
                set_ground(map, c++, ground - 1, 5);
                --ground;
                break;
            case SLOPE_DOWN:
                set_ground(map, c++, ground, 6);
                set_ground(map, c++, ground, 7);
                ++ground;
                break;
            }
            if (ground < 4) ground = 4;
            if (ground > map.rows - 2) ground = map.rows - 2;
        }
    }
    for (int r = 0; r < map.rows; ++r) {
        map.at(2, 0, r) = map.at(1, 0, r) = chip(SOLID);
        map.at(2, map.width - 1, r) = map.at(1, map.width - 1, r) = chip(SOLID);
    }
}

void place_own_markers(MainMap& map, const StagePlan& plan) {
    for (int i = 0; i < plan.own_marker_count; ++i) {
        const Placement& p = plan.own_markers[i];
        if (p.column < 0 || p.column >= map.width || p.row < 0 || p.row >= map.rows) continue;
        if (p.code == WALL_CELL) {
            map.at(2, p.column, p.row) = map.at(1, p.column, p.row) = chip(SOLID);
        } else {
            map.at(2, p.column, p.row) = chip(p.code);
        }
    }
}

void place_objects(MainMap& map, const StagePlan& plan) {
    for (int i = 0; i < plan.object_count; ++i) {
        const Placement& p = plan.objects[i];
        if (p.column >= 0 && p.column < map.width && p.row >= 0 && p.row < map.rows)
            map.at(3, p.column, p.row) = chip(p.code);
    }
}

void place_markers(MainMap& map, const StagePlan& plan) {
    const int last = map.width - 1, bottom = map.rows - 1;
    const int start_row = map.rows == ROWS ? 5 : map.rows - 4;  // deep maps start on the floor
    map.at(2, 3, start_row) = chip(16);                         // player start, above the ground
    map.at(2, 1, bottom) = chip(64);                            // camera zone 0 over the whole map
    map.at(2, last - 1, bottom) = chip(65);
    if (plan.own_markers) {
        place_own_markers(map, plan);
        place_objects(map, plan);
        return;
    }
    // Scroll lock 0 holds until the mid-boss is done, so it spans the map
    // from the start on; its line at the bottom keeps it in force everywhere.
    map.at(2, 2, bottom) = chip(80);
    map.at(2, last - 1, bottom - 1) = chip(81);
    map.at(2, last - 15, bottom) = chip(82);  // boss trigger 0 at the arena's entry
    map.at(2, last - 17, bottom) = chip(83);
    if (plan.edge_floors) {
        map.at(2, 1, 2) = chip(70);
        map.at(2, last - 1, 2) = chip(71);
    }
    place_objects(map, plan);
    for (int i = 0; i < plan.marker_count; ++i) {
        const Placement& p = plan.markers[i];
        if (p.column >= 0 && p.column < map.width && p.row >= 0 && p.row < map.rows)
            map.at(2, p.column, p.row) = chip(p.code);
    }
}

// The ground is drawn on the back layer, under every sprite; the front layer,
// drawn over them, keeps only a sparse tuft standing on the ground's top. Ground under
// ground takes the inner chip, so that only the top shows its lit edge. In
// the air the back layer has a sparse pattern of small marks, so that
// scrolling shows.
bool is_floor_chip(uint16_t cell) {
    return cell == chip(SOLID) || cell == chip(INNER_GROUND_CHIP) || (cell >= chip(2) && cell <= chip(15));
}

void decorate(MainMap& map) {
    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < map.width; ++c) {
            const uint16_t front = map.at(1, c, r);
            if (front == EMPTY_CHIP) {
                if ((c * 7 + r * 3) % 11 == 0) map.at(0, c, r) = chip(128 + (c % 16));
                continue;
            }
            const bool buried = front == chip(SOLID) && r > 0 && is_floor_chip(map.at(1, c, r - 1));
            map.at(0, c, r) = buried ? chip(INNER_GROUND_CHIP) : front;
        }
    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < map.width; ++c) map.at(1, c, r) = EMPTY_CHIP;
    for (int r = 1; r < map.rows; ++r)
        for (int c = 2; c < map.width; c += 5) {
            const bool top = map.at(0, c, r) == chip(SOLID) && !is_floor_chip(map.at(0, c, r - 1));
            if (top) map.at(1, c, r - 1) = chip(TUFT_CHIP);  // in the air cell above the top
        }
}

}  // namespace

bool write_fmf(const std::string& relative, int width, int height, int chip_size, const std::vector<uint16_t>* layers,
               int layer_count) {
    std::vector<uint8_t> out = {'F', 'M', 'F', '_'};
    put_u32(out, uint32_t(width * height * layer_count * 2));
    put_u32(out, uint32_t(width));
    put_u32(out, uint32_t(height));
    out.push_back(uint8_t(chip_size));
    out.push_back(uint8_t(chip_size));
    out.push_back(uint8_t(layer_count));
    out.push_back(16);
    for (int l = 0; l < layer_count; ++l)
        for (uint16_t cell : layers[l]) put_u16(out, cell);
    return write_bytes(relative, out.data(), out.size());
}

MainMap build_main_map(const StagePlan& plan) {
    MainMap map;
    map.width = profile_width(plan);
    map.rows = plan.rows;
    for (int l = 0; l < 3; ++l) map.layers[l].assign(size_t(map.width) * map.rows, EMPTY_CHIP);
    map.layers[3].assign(size_t(map.width) * map.rows, 0);
    build_profile(map, plan);
    place_markers(map, plan);
    decorate(map);
    return map;
}

bool write_main_map(const MainMap& map, const char* path) {
    return write_fmf(path, map.width, map.rows, 40, map.layers, 4);
}

bool write_stage_maps(const StagePlan& plan) {
    bool ok = write_main_map(build_main_map(plan), plan.main_path);
    if (plan.background_path) ok = write_background_map(plan.background_path) && ok;
    return ok;
}

bool write_background_map(const char* path) {
    constexpr int W = 60, H = 8;
    std::vector<uint16_t> layers[2];
    layers[0].assign(W * H, EMPTY_CHIP);
    layers[1].assign(W * H, EMPTY_CHIP);
    for (int r = 0; r < H; ++r) {
        for (int c = 0; c < W; ++c) {
            const int far = (r % 12) * 12 + c % 12;
            layers[0][r * W + c] = uint16_t((far / 12) << 8 | (far % 12));
            if (r >= H - 3) layers[1][r * W + c] = uint16_t((r - (H - 3) + 8) << 8 | (c % 12));
        }
    }
    return write_fmf(path, W, H, 80, layers, 2);
}

bool write_maps() {
    bool ok = write_stage1_maps();
    ok = write_stage2_maps() && ok;
    ok = write_stage3_maps() && ok;
    ok = write_stage4_maps() && ok;
    ok = write_stage5_maps() && ok;
    ok = write_stage6_maps() && ok;
    ok = write_stage7_maps() && ok;
    ok = write_check_maps() && ok;
    return ok;
}

}  // namespace standin
