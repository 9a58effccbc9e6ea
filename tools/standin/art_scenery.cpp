// The stand-in ground, backgrounds, items, banners and status board: solid
// ground with a lit top edge over dim, desaturated skylines; a board whose
// gauge frame is hollow where the bars and numbers show.
#include <algorithm>
#include <cmath>

#include "tools/standin/art.h"
#include "world/collision.h"

namespace standin {

namespace {

constexpr int CHIP = 40, CHIPS_PER_ROW = 16, CHIP_SHEET = 640;
constexpr int BG_CHIP = 80, BG_SHEET = 960;
constexpr int EDGE = 3;  // the lit top edge of the ground

struct StageLook {
    uint32_t ground, edge;         // map chips
    uint32_t sky_top, sky_low;     // far background
    uint32_t far_land, near_land;  // silhouettes, the far one darker
    int skyline;                   // 0 towers, 1 ruins, 2 chimneys, 3 mountains, 4 domes
};

// Stages 1 to 7; stage 99 (the control check) shares stage 1's sheets.
const StageLook LOOKS[7] = {
    {0xff5a4a3a, 0xffc8b078, 0xff141a26, 0xff343c4c, 0xff1e2430, 0xff2c3240, 0},  // stage 1: towers at dusk
    {0xff56565a, 0xffc0c0b0, 0xff201c1a, 0xff40382e, 0xff28241e, 0xff363028, 1},  // stage 2: a ruined city
    {0xff4a4450, 0xffb0a0c8, 0xff1a1420, 0xff30283a, 0xff221c28, 0xff2e2636, 2},  // stage 3: works and chimneys
    {0xff4a5444, 0xffa8c088, 0xff161c1a, 0xff2e3a34, 0xff1e2622, 0xff2a342c, 3},  // stage 4: mountains
    {0xff3c4048, 0xff98a0b0, 0xff05070e, 0xff1a2440, 0xff0c1020, 0xff141a2a, 0},  // stage 5: night sky
    {0xff3c5058, 0xff98c8d0, 0xff0e1618, 0xff223034, 0xff141e20, 0xff1e2a2e, 4},  // stage 6: a base of domes
    {0xff3c4048, 0xff98a0b0, 0xff020308, 0xff121830, 0xff0a0c16, 0xff10141e, 3},  // stage 7: dark heights
};

const StageLook& look(int stage) { return LOOKS[stage >= 1 && stage <= 7 ? stage - 1 : 0]; }

uint32_t noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// ---- map chips ------------------------------------------------------------------------

// Ground below the line from (0, left) to (40, right), with its lit top edge.
void floor_chip(Cell& c, const StageLook& l, double left, double right, bool edge) {
    for (int x = 0; x < CHIP; ++x) {
        const double top = left + (right - left) * (x + 0.5) / CHIP;
        for (int y = int(std::ceil(top)); y < CHIP; ++y) {
            const bool lit = edge && y < top + EDGE;
            const double depth = noise(x, y) % 7 == 0 ? 0.85 : 1.0;
            c.set(x, y, lit ? l.edge : shade(l.ground, depth));
        }
    }
}

// Rock above the line from (0, left) to (40, right): a ceiling slope.
void ceiling_chip(Cell& c, const StageLook& l, double left, double right) {
    for (int x = 0; x < CHIP; ++x) {
        const double bottom = left + (right - left) * (x + 0.5) / CHIP;
        for (int y = 0; y < int(bottom); ++y) c.set(x, y, y >= bottom - 2 ? shade(l.ground, 0.6) : l.ground);
    }
}

// A one-way floor: a plate under its top line.
void plate_chip(Cell& c, const StageLook& l, double left, double right) {
    for (int x = 0; x < CHIP; ++x) {
        const double top = left + (right - left) * (x + 0.5) / CHIP;
        for (int y = int(std::ceil(top)); y < std::min(CHIP, int(top) + 10); ++y)
            c.set(x, y, y < top + EDGE ? l.edge : shade(l.ground, 0.8));
    }
}

constexpr int FIRST_CEILING_CODE = 18, LAST_CEILING_CODE = 31, FIRST_ONE_WAY_CODE = 33, LAST_ONE_WAY_CODE = 47;

}  // namespace

namespace {

// The ground shapes, by collision code, and the inner ground.
void ground_chips(Canvas& canvas, const StageLook& l) {
    for (int code = 1; code <= INNER_GROUND_CHIP; ++code) {
        Cell c{&canvas, (code % CHIPS_PER_ROW) * CHIP, (code / CHIPS_PER_ROW) * CHIP, CHIP, CHIP, code, 256};
        if (code == INNER_GROUND_CHIP) {
            floor_chip(c, l, 0, 0, false);
            continue;
        }
        double tl = -1, tr = -1, bl = -1, br = -1;
        get_cell_surfaces(tl, tr, bl, br, int16_t(code));
        if (tl < 0) continue;  // no surface: nothing drawn
        if (code >= FIRST_ONE_WAY_CODE && code <= LAST_ONE_WAY_CODE)
            plate_chip(c, l, tl, tr);
        else if (code >= FIRST_CEILING_CODE && code <= LAST_CEILING_CODE)
            ceiling_chip(c, l, bl, br);
        else
            floor_chip(c, l, tl, tr, true);
    }
}

// A few blades standing on the ground's top edge (the cell above it), drawn
// in front of the sprites.
void tuft(Canvas& canvas, const StageLook& l) {
    Cell c{&canvas, (TUFT_CHIP % CHIPS_PER_ROW) * CHIP, (TUFT_CHIP / CHIPS_PER_ROW) * CHIP, CHIP, CHIP, TUFT_CHIP, 256};
    for (int k = 0; k < 4; ++k) bar(c, 8 + k * 7, CHIP, 6 + k * 7 + (k % 2) * 4, CHIP - 6, 2, shade(l.edge, 0.85));
}

}  // namespace

// A roof hung over a passage: dark plating braced by a cross, two rivets a
// side; its lowest row also shows a lit lower edge, so that it reads as a
// ceiling seen from below rather than a block in the sky.
void roof_chips(Canvas& canvas, const StageLook& l) {
    for (int code : {ROOF_CHIP, ROOF_EDGE_CHIP}) {
        Cell c{&canvas, (code % CHIPS_PER_ROW) * CHIP, (code / CHIPS_PER_ROW) * CHIP, CHIP, CHIP, code, 256};
        rect(c, 0, 0, CHIP, CHIP, shade(l.ground, 0.55));
        rect(c, 0, 0, 3, CHIP, shade(l.ground, 0.8));
        rect(c, CHIP - 3, 0, 3, CHIP, shade(l.ground, 0.4));
        bar(c, 3, 3, CHIP - 3, CHIP - 3, 2, shade(l.ground, 0.75));
        bar(c, CHIP - 3, 3, 3, CHIP - 3, 2, shade(l.ground, 0.75));
        for (int k = 0; k < 2; ++k) {
            ellipse(c, 7, 10 + k * 20, 1.5, 1.5, shade(l.edge, 0.7));
            ellipse(c, CHIP - 7, 10 + k * 20, 1.5, 1.5, shade(l.edge, 0.7));
        }
        if (code == ROOF_EDGE_CHIP) {
            rect(c, 0, CHIP - 8, CHIP, 5, shade(l.ground, 0.35));
            rect(c, 0, CHIP - EDGE, CHIP, EDGE, l.edge);
        }
    }
}

Canvas draw_front_chips(int stage) {
    Canvas canvas(CHIP_SHEET, CHIP_SHEET, MAGENTA);
    ground_chips(canvas, look(stage));
    tuft(canvas, look(stage));
    roof_chips(canvas, look(stage));
    return canvas;
}

// The back layer holds the ground and, in the air, small dim marks so that
// scrolling shows without hiding anything.
Canvas draw_back_chips(int stage) {
    Canvas canvas(CHIP_SHEET, CHIP_SHEET, MAGENTA);
    const StageLook& l = look(stage);
    ground_chips(canvas, l);
    roof_chips(canvas, l);
    for (int i = 128; i < 144; ++i) {
        Cell c{&canvas, (i % CHIPS_PER_ROW) * CHIP, (i / CHIPS_PER_ROW) * CHIP, CHIP, CHIP, i, 256};
        const uint32_t ink = shade(l.near_land, 1.35);
        const double x = 8 + noise(i, 1) % 24, y = 8 + noise(i, 2) % 24;
        if (i % 2 == 0)
            ellipse(c, x, y, 2, 2, ink);
        else
            rect(c, x - 3, y, 7, 1, ink);
    }
    return canvas;
}

// ---- backgrounds -----------------------------------------------------------------------

namespace {

// The height of a skyline at x (0 at the horizon band's foot), repeating every `period` pixels.
double skyline_height(int kind, int x, int period, int seed) {
    const int block = kind == 3 ? 1 : 24 + int(noise(seed, 0) % 3) * 8;
    const int b = (x % period) / block;
    const uint32_t n = noise(b + seed * 131, seed);
    switch (kind) {
    case 0: return 40 + n % 120;                                                                       // towers
    case 1: return (n % 3 == 0) ? 10 + int(n % 30) : 40 + int(n % 90) - (x % block) * int(n % 2) * 2;  // broken tops
    case 2: return (n % 4 == 0) ? 140 + n % 40 : 30 + n % 40;  // works and tall chimneys
    case 3: {                                                  // mountains
        const double t = 2 * M_PI * x / period;
        return 90 + 50 * std::sin(t * 2 + seed) + 30 * std::sin(t * 5 + seed * 2) + 12 * std::sin(t * 11);
    }
    default: {  // domes
        const int wide = 120, at = x % wide;
        const double r = 30 + noise(x / wide + seed, seed) % 30;
        const double dx = at - wide / 2.0;
        return std::fabs(dx) < r ? std::sqrt(r * r - dx * dx) + 20 : 20;
    }
    }
}

void sky(Canvas& canvas, int top, int bottom, const StageLook& l) {
    for (int y = top; y < bottom; ++y) {
        const uint32_t colour = mix(l.sky_top, l.sky_low, double(y - top) / std::max(1, bottom - top));
        canvas.fill(0, y, canvas.w, 1, colour);
    }
}

void land(Canvas& canvas, int foot, int kind, int seed, uint32_t colour, double scale) {
    for (int x = 0; x < canvas.w; ++x) {
        const int h = int(skyline_height(kind, x, canvas.w, seed) * scale);
        canvas.fill(x, foot - h, 1, h + (canvas.h - foot), colour);
    }
}

// Lit windows in the near towers, few and dim.
void windows(Canvas& canvas, int foot, int kind, int seed, uint32_t colour) {
    if (kind > 2) return;
    for (int x = 4; x < canvas.w - 4; x += 9) {
        const int h = int(skyline_height(kind, x, canvas.w, seed));
        for (int y = foot - h + 8; y < foot - 4; y += 11)
            if (noise(x, y + seed) % 5 == 0) canvas.fill(x, y, 3, 3, colour);
    }
}

}  // namespace

// The far sheet is a 960-px panorama that repeats: sky, a dark far skyline and
// a less dark near one; its top 640 px are drawn.
Canvas draw_far_background(int stage) {
    const StageLook& l = look(stage);
    Canvas canvas(BG_SHEET, BG_SHEET, l.sky_top);
    constexpr int HORIZON = 400;
    sky(canvas, 0, HORIZON, l);
    land(canvas, HORIZON, l.skyline, stage, l.far_land, 1.4);
    land(canvas, HORIZON + 40, l.skyline, stage + 7, l.near_land, 1.0);
    windows(canvas, HORIZON + 40, l.skyline, stage + 7, shade(l.near_land, 1.5));
    if (stage == 1) {  // a far tower with its beacon
        canvas.fill(600, 120, 16, HORIZON - 120, l.far_land);
        canvas.fill(604, 110, 8, 10, 0xff603020);
    }
    return canvas;
}

// The middle sheet's lower rows carry the nearest ground line; above it, air.
Canvas draw_middle_background(int stage) {
    const StageLook& l = look(stage);
    Canvas canvas(BG_SHEET, BG_SHEET, MAGENTA);
    constexpr int TOP = 8 * BG_CHIP;
    for (int x = 0; x < BG_SHEET; ++x) {
        const int h = 20 + int(skyline_height(3, x, BG_SHEET, stage + 3) * 0.25);
        canvas.fill(x, TOP + 40 - h / 2, 1, BG_SHEET, shade(l.near_land, 1.2));
    }
    return canvas;
}

// Whole pictures of the areas that draw one: stage 3's second area, stage 6,
// and stage 5's and 7's sky, ground, buildings and backdrop.
Canvas draw_area_picture(const std::string& path, int w, int h) {
    const int stage = path.find("stage6") != std::string::npos ? 6 : path.find("stage3") != std::string::npos ? 3 : 5;
    const StageLook& l = look(stage);
    const auto named = [&path](const char* word) { return path.find(word) != std::string::npos; };
    if (named("bill_sav")) {  // a dark building with a few windows
        Canvas canvas(w, h, CLEAR);
        canvas.fill(w / 6, h / 8, w * 2 / 3, h, 0xff101420);
        for (int y = h / 8 + 4; y < h - 4; y += 8)
            for (int x = w / 6 + 4; x < w * 5 / 6 - 4; x += 8)
                if (noise(x, y) % 4 == 0) canvas.fill(x, y, 3, 3, 0xff40485a);
        return canvas;
    }
    Canvas canvas(w, h, l.sky_top);
    if (named("map5b_.")) {  // the sky
        sky(canvas, 0, h, l);
        return canvas;
    }
    if (named("map5b.") || named("map5b2.png")) {  // ground seen from above: the sea of lights, the rising surface
        canvas = Canvas(w, h, 0xff1a1e26);
        for (int y = 0; y < h; y += 8) canvas.fill(0, y, w, 1, 0xff2c323e);
        for (int x = 0; x < w; x += 16) canvas.fill(x, 0, 1, h, 0xff2c323e);
        return canvas;
    }
    sky(canvas, 0, h * 3 / 4, l);
    for (int s = 0; s < w * h / 900; ++s) {  // a few dim stars
        const int x = int(noise(s, 5) % uint32_t(w)), y = int(noise(s, 6) % uint32_t(h * 3 / 4 + 1));
        canvas.fill(x, y, 1, 1, 0xff505868);
    }
    if (named("map5b2_")) return canvas;  // the backdrop, drawn two by two: sky and stars only
    land(canvas, h - h / 8, stage == 6 ? 4 : 2, stage, l.far_land, h / 480.0);
    land(canvas, h, stage == 6 ? 4 : 2, stage + 5, l.near_land, h / 600.0);
    return canvas;
}

Canvas draw_intro_ground(int w, int h) {
    const StageLook& l = look(1);
    Canvas canvas(w, h, l.ground);
    canvas.fill(0, 0, w, EDGE, l.edge);
    for (int x = 0; x < w; ++x)
        for (int y = EDGE; y < h; ++y)
            if (noise(x, y) % 7 == 0) canvas.fill(x, y, 1, 1, shade(l.ground, 0.85));
    return canvas;
}

// ---- items and banners ---------------------------------------------------------------------

namespace {

void icon(Canvas& canvas, int x, int y, int w, int h, uint32_t colour, const std::string& letter, int index) {
    Cell c{&canvas, x, y, w, h, index, 1};
    rect(c, 1, 1, w - 2, h - 2, colour);
    rect(c, 2, 2, w - 4, 2, shade(colour, 1.4));
    const int scale = h >= 24 ? 4 : h >= 16 ? 2 : 1;
    text(c, (w - text_width(letter, scale)) / 2.0, (h - 5 * scale) / 2.0, letter, scale, 0xff101010);
    for (int i = 0; i < w; ++i) {
        c.set(i, 0, 0xff101010);
        c.set(i, h - 1, 0xff101010);
    }
    for (int j = 0; j < h; ++j) {
        c.set(0, j, 0xff101010);
        c.set(w - 1, j, 0xff101010);
    }
}

// A hazard: a row of warm spikes.
void hazard(Canvas& canvas, int x, int y, int w, int h, int frame) {
    Cell c{&canvas, x, y, w, h, frame, 4};
    const uint32_t tone = frame % 2 ? 0xffe8701c : 0xffd8402a;
    for (int k = 0; k < 3; ++k) {
        const double px[3] = {k * 5.0 + 1, k * 5.0 + 3.5, k * 5.0 + 6};
        const double py[3] = {double(h), 0.0, double(h)};
        polygon(c, px, py, 3, tone);
    }
}

}  // namespace

Canvas draw_item_sheet(int w, int h) {
    Canvas canvas(w, h, MAGENTA);
    for (int f = 0; f < 4; ++f) {  // containers: a crate that opens
        Cell c{&canvas, 40 * f, 47, 40, 40, f, 4};
        rect(c, 3, 6 + f * 2, 34, 30 - f * 2, 0xff6c7480);
        rect(c, 3, 18, 34, 4, 0xffe0c040);
        text(c, 14, 8 + f * 2, "?", 3, 0xffe0c040);
        outline(c, 0xff101418, 1);
    }
    icon(canvas, 93, 27, 20, 20, 0xff50e050, "R", 0);   // small repair
    icon(canvas, 113, 27, 20, 20, 0xfff0e040, "T", 1);  // small time
    icon(canvas, 0, 17, 30, 30, 0xffff8030, "P", 2);    // power
    icon(canvas, 31, 17, 30, 30, 0xff50e050, "R", 3);   // large repair
    icon(canvas, 62, 17, 30, 30, 0xfff0e040, "T", 4);   // large time
    for (int f = 0; f < 4; ++f) {
        hazard(canvas, 33 + 15 * f, 0, 16, 12, f);
        hazard(canvas, 93 + 15 * f, 0, 16, 12, f);
        hazard(canvas, 153 + 15 * f, 0, 16, 4, f);
        hazard(canvas, 213 + 15 * f, 0, 16, 12, f);
        hazard(canvas, 193 + 15 * f, 60, 16, 8, f);
    }
    return canvas;
}

Canvas draw_banner_sheet(const std::string& path, int w, int h, int cells, int per_row, int cell_w, int cell_h) {
    Canvas canvas(w, h, CLEAR);
    const auto named = [&path](const char* word) { return path.find(word) != std::string::npos; };
    for (int i = 0; i < cells; ++i) {
        Cell c{&canvas, (i % per_row) * cell_w, (i / per_row) * cell_h, cell_w, cell_h, i, cells};
        std::string words = "BONUS";
        uint32_t ink = 0xfff0e040;
        if (named("powerup"))
            words = "POWER UP";
        else if (named("infotime"))
            words = i == 0 ? "TIME+" : "TIME";
        else if (named("sinro"))
            words = i == 0 ? "GO >" : "< GO";
        else if (named("danger1"))
            words = "WARNING", ink = i % 2 ? 0xffff6040 : 0xffffa040;
        else if (named("danger2"))
            words = "DANGER", ink = i % 2 ? 0xffff6040 : 0xffffa040;
        if (named("danger.png")) {  // a warning sign
            const double xs[3] = {cell_w / 2.0, cell_w * 0.9, cell_w * 0.1};
            const double ys[3] = {cell_h * 0.1, cell_h * 0.85, cell_h * 0.85};
            polygon(c, xs, ys, 3, i == 1 ? 0xffffa040 : 0xffff6040);
            text(c, cell_w / 2.0 - 6, cell_h * 0.35, "!", 6, 0xff101010);
            continue;
        }
        const int scale = std::max(1, std::min((cell_h - 4) / 6, (cell_w - 4) / std::max(1, text_width(words, 1))));
        text(c, (cell_w - text_width(words, scale)) / 2.0, (cell_h - 5 * scale) / 2.0, words, scale, ink);
        outline(c, 0xff101010, 1);
        if (named("info.png")) text(c, cell_w - 12, 2, std::to_string(i), 1, 0xffa0a0a0);
    }
    return canvas;
}

// ---- the status board -------------------------------------------------------------------------

namespace {

// Where the board draws its bars and numbers, in board coordinates (the board lies at y 420).
struct Slot {
    int x, y, w, h;
    const char* label;
};
const Slot BAR_SLOTS[] = {
    {79, 11, 170, 8, "ARMOR"},
    {129, 26, 120, 8, "SHIELD"},
    {149, 41, 100, 8, "BOOST"},
};
constexpr uint32_t PLATE = 0xff23272e, PLATE_LINE = 0xff3a404a, TROUGH = 0xff08090b, LABEL = 0xffb8c0c8;
constexpr uint32_t RIM = 0xffd0d8e0;

}  // namespace

Canvas draw_board_plate(int w, int h) {
    Canvas canvas(w, h, PLATE);
    Cell c{&canvas, 0, 0, w, h, 0, 1};
    rect(c, 0, 0, w, 1, PLATE_LINE);
    for (const Slot& s : BAR_SLOTS) {
        rect(c, s.x, s.y, s.w, s.h, TROUGH);
        text(c, s.x - 4 - text_width(s.label, 2), s.y - 1, s.label, 2, LABEL);
    }
    text(c, 262, 26, "TIME", 1, LABEL);
    text(c, 560, 28, "LEFT", 1, LABEL);
    return canvas;
}

// The gauge frame: a rim round each bar, clear everywhere else (it is also
// the frame of the enemy gauge, over the "ENEMY" label).
Canvas draw_gauge_frame(int w, int h) {
    Canvas canvas(w, h, CLEAR);
    Cell c{&canvas, 0, 0, w, h, 0, 1};
    for (int k = 0; k < 2; ++k) {
        const Slot& s = BAR_SLOTS[k];
        rect(c, s.x - 1, s.y - 1, s.w + 2, 1, RIM);
        rect(c, s.x - 1, s.y + s.h, s.w + 2, 1, RIM);
        rect(c, s.x - 1, s.y - 1, 1, s.h + 2, RIM);
        rect(c, s.x + s.w, s.y - 1, 1, s.h + 2, RIM);
    }
    return canvas;
}

Canvas draw_gauge_bars(int cells, int cell_w, int cell_h) {
    static const uint32_t COLOURS[4] = {0xff40e040, 0xff40e0ff, 0xfff0e040,
                                        0xfff04040};  // armour, shield, booster, enemy
    Canvas canvas(cell_w, cell_h * cells, CLEAR);
    for (int i = 0; i < cells; ++i) {
        const uint32_t colour = COLOURS[i % 4];
        canvas.fill(0, i * cell_h, cell_w, cell_h, colour);
        canvas.fill(0, i * cell_h + 1, cell_w, 2, shade(colour, 1.5));
        canvas.fill(0, i * cell_h + cell_h - 2, cell_w, 2, shade(colour, 0.7));
    }
    return canvas;
}

}  // namespace standin
