// The stand-in pictures: a canvas with a few drawing tools, and a drawer for
// each kind of picture the loaders ask for (the mech, enemies, bullets,
// effects, items, banners, map chips, backgrounds and the status board).
//
// Pixels are 0xAARRGGBB. A PNG keeps the alpha; a BMP turns every pixel under
// half alpha into the magenta colour key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

constexpr uint32_t MAGENTA = 0xffff00ff;
constexpr uint32_t CLEAR = 0x00000000;

struct Canvas {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    Canvas() = default;
    Canvas(int width, int height, uint32_t colour) : w(width), h(height), argb(size_t(width) * height, colour) {}
    void fill(int x, int y, int rw, int rh, uint32_t colour);
};

// A cell of a sheet: every tool draws in cell coordinates, clipped to the cell.
struct Cell {
    Canvas* canvas;
    int x, y, w, h;
    int index, count;  // the cell's place in its sheet
    bool opaque(int px, int py) const;
    void blend(int px, int py, uint32_t colour);
    void set(int px, int py, uint32_t colour);
};

// ---- tools --------------------------------------------------------------------------

uint32_t with_alpha(uint32_t colour, int alpha);
uint32_t mix(uint32_t a, uint32_t b, double t);  // a at 0, b at 1; alpha mixed too
uint32_t shade(uint32_t colour, double factor);  // factor < 1 darker, > 1 lighter

void rect(Cell& cell, double x, double y, double w, double h, uint32_t colour);
void ellipse(Cell& cell, double cx, double cy, double rx, double ry, uint32_t colour);
// A convex or concave polygon (even-odd fill) of n points.
void polygon(Cell& cell, const double* xs, const double* ys, int n, uint32_t colour);
// A thick line with round ends.
void bar(Cell& cell, double x0, double y0, double x1, double y1, double width, uint32_t colour);
// A soft round glow: full colour to `core` of the radius, fading to nothing at it.
void glow(Cell& cell, double cx, double cy, double rx, double ry, uint32_t colour, double core);
// Rings every shape of the cell with `thickness` pixels of the outline colour.
void outline(Cell& cell, uint32_t colour, int thickness);
// Capital letters, digits and a few signs in a 3 x 5 pixel font.
void text(Cell& cell, double x, double y, const std::string& words, int scale, uint32_t colour);
int text_width(const std::string& words, int scale);
// The cell's index, small, in its top left corner.
void cell_index(Cell& cell, uint32_t colour);

// ---- what a picture is ---------------------------------------------------------------

// The role of a sprite sheet row, after the game's own handler of that row
// ("big_walker", "boss_outer_leg"); empty when the row has none.
std::string sheet_role(int table, int row, int sheet_set, int stage);

// Everything the drawers know of one picture file.
struct PictureFacts {
    std::string path;
    int table = -1, row = 0, frame = 0;  // the first slot it is loaded into
    int sheet_set = 0, stage = 0;        // from the folder of its list
    std::string role;                    // sheet_role, or empty
};

// One drawer per kind: each fills the given cell (its canvas starts clear).
void draw_mech_cell(Cell& cell, const PictureFacts& facts);
void draw_enemy_cell(Cell& cell, const PictureFacts& facts);
void draw_enemy_bullet_cell(Cell& cell, const PictureFacts& facts);
void draw_player_shot_cell(Cell& cell, const PictureFacts& facts);
void draw_effect_cell(Cell& cell, const PictureFacts& facts);
void draw_scenery_cell(Cell& cell, const PictureFacts& facts);
void draw_intro_mech_cell(Cell& cell, const PictureFacts& facts);

// Whole pictures and sheets drawn by their own layout.
Canvas draw_item_sheet(int w, int h);
Canvas draw_banner_sheet(const std::string& path, int w, int h, int cells, int per_row, int cell_w, int cell_h);
Canvas draw_front_chips(int stage);
Canvas draw_back_chips(int stage);
Canvas draw_far_background(int stage);
Canvas draw_middle_background(int stage);
Canvas draw_area_picture(const std::string& path, int w, int h);
// The title intro's ground strip: stage 1's ground seen from the side.
Canvas draw_intro_ground(int w, int h);
Canvas draw_board_plate(int w, int h);
Canvas draw_gauge_frame(int w, int h);
Canvas draw_gauge_bars(int cells, int cell_w, int cell_h);

// Chips the map builder writes for drawing only: ground below ground (no top
// edge) on the back layer, a tuft on the ground's top on the front layer.
constexpr int INNER_GROUND_CHIP = 48;
constexpr int TUFT_CHIP = 49;
// A roof's girder work: the plated inside, and its lowest row with a lit lower edge.
constexpr int ROOF_CHIP = 50, ROOF_EDGE_CHIP = 51;

}  // namespace standin
