// The stand-in sprites: the mech in one loud colour, enemies in warm colours
// with a dark outline and shaped by their role, glowing bullets, the player's
// shots in the mech's colour, and soft round effects.
#include <algorithm>
#include <cmath>

#include "services/asset_catalogue.h"
#include "tools/standin/art.h"

namespace standin {

namespace {

// ---- palettes ------------------------------------------------------------------------

constexpr uint32_t MECH = 0xff38d8ff, MECH_LIGHT = 0xffc8f6ff, MECH_DARK = 0xff1c86c0, MECH_OUTLINE = 0xff061630;
constexpr uint32_t ENEMY_TONES[3] = {0xffe8701c, 0xffd8402a, 0xffd89a28};
constexpr uint32_t ENEMY_OUTLINE = 0xff2a0a04;
constexpr uint32_t ALLY = 0xff8c9aa0, ALLY_OUTLINE = 0xff20282c;
constexpr uint32_t BULLET = 0xffff3c8c, BULLET_CORE = 0xffffe0f0;
constexpr uint32_t FIRE = 0xffff9020, FIRE_CORE = 0xffffffc0, SMOKE = 0xff8a8278;

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

std::string file_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint32_t path_hash(const std::string& path) {
    uint32_t hash = 2166136261u;
    for (char c : path) hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

double phase(const Cell& cell) { return cell.count > 1 ? double(cell.index) / (cell.count - 1) : 0.0; }
double small_side(const Cell& cell) { return std::min(cell.w, cell.h); }
int outline_width(const Cell& cell) { return small_side(cell) >= 48 ? 2 : 1; }

// ---- the mech ------------------------------------------------------------------------

// The cells of a sheet of the two facings: the first half faces left.
bool faces_right(const Cell& cell) { return cell.index * 2 >= cell.count; }

// The torso: shoulders wider than the waist, a head with its visor to the front.
void mech_torso(Cell& c) {
    const bool right = c.index >= 2;
    const double sx[6] = {12, 52, 50, 42, 22, 14}, sy[6] = {16, 16, 28, 42, 42, 28};
    polygon(c, sx, sy, 6, MECH);
    rect(c, 24, 30, 16, 4, MECH_DARK);                // the chest vent
    rect(c, right ? 30 : 20, 5, 14, 11, MECH);        // the head
    rect(c, right ? 37 : 20, 8, 7, 4, MECH_OUTLINE);  // its visor, to the front
    rect(c, 14, 17, 36, 2, MECH_LIGHT);
}

void mech_waist(Cell& c) {
    rect(c, 22, 26, 20, 10, MECH_DARK);
    rect(c, 24, 27, 16, 3, MECH);
}

// A leg: thigh, knee joint, shin and a wide foot; the far leg darker.
void mech_leg(Cell& c, bool far) {
    const int side_frame = c.index % 10;
    const double stride = std::sin(side_frame * 2 * M_PI / 10) * 9;
    const bool right = faces_right(c);
    const uint32_t tone = far ? MECH_DARK : MECH;
    const double hip_x = 25, knee_x = 25 + (right ? 7 : -7) + stride * 0.5, foot_x = 25 - stride * 0.6;
    bar(c, hip_x, 14, knee_x, 30, 9, tone);
    bar(c, knee_x, 30, foot_x, 42, 7, tone);
    ellipse(c, knee_x, 30, 4.5, 4.5, far ? MECH : MECH_LIGHT);
    rect(c, foot_x - 9, 42, 18, 5, tone);
    rect(c, foot_x + (right ? 3 : -9), 42, 6, 2, MECH_LIGHT);  // the toe, to the front
}

// Arms and guns turn about the cell's centre and reach out to the right.
void mech_arm(Cell& c, bool shield, bool open) {
    const double cy = c.h / 2.0, cx = c.w / 2.0;
    // At rest the arm hangs short; its melee frames (cells 2 on) strike out further.
    constexpr double REST_REACH = 24, STRIKE_REACH = 44;
    const double reach = std::min(c.w / 2.0 - 10, STRIKE_REACH);
    const double strike = c.index >= 2 ? std::sin(M_PI * (c.index / 2) / 8.0) : 0.0;
    const double end = cx + std::min(reach, REST_REACH + (reach - REST_REACH) * strike);
    bar(c, cx, cy, end, cy, 8, MECH_DARK);
    ellipse(c, cx, cy, 6, 6, MECH);
    if (shield) {  // a tall plate with a light rim
        const double plate_h = open ? c.h - 6 : c.h - 12;
        rect(c, end, cy - plate_h / 2, 9, plate_h, MECH);
        rect(c, end + 6, cy - plate_h / 2, 3, plate_h, MECH_LIGHT);
    } else {  // a fist
        rect(c, end - 3, cy - 7, 12, 14, MECH);
    }
}

// The gun: a grip at the pivot and a light barrel out to the right.
void mech_gun(Cell& c, int kind) {
    const double cy = c.h / 2.0, cx = c.w / 2.0;
    const double bore = kind == 2 ? 11 : kind == 1 ? 8 : 6;
    const double length = kind == 2 ? c.w * 0.34 : c.w * 0.45;
    rect(c, cx - 12, cy - 6, 20, 12, MECH_DARK);
    rect(c, cx, cy - bore / 2, length, bore, MECH_LIGHT);
    rect(c, cx + length - 6, cy - bore / 2 - 2, 6, bore + 4, MECH);  // the muzzle
}

// The pod: a launcher box with its missile tips, and its barrel.
void mech_pod(Cell& c) {
    const double cy = c.h / 2.0, cx = c.w / 2.0;
    if (c.index % 2 == 0) {
        const double w = c.w * 0.6, h = c.h * 0.5, x = cx - w / 2, y = cy - h / 2;
        rect(c, x, y, w, h, MECH_DARK);
        for (int k = 0; k < 3; ++k) ellipse(c, x + w * (k + 0.5) / 3, cy, 3.5, 3.5, MECH_LIGHT);  // missile tips
        rect(c, x, y, w, 3, MECH);
    } else {
        rect(c, cx, cy - c.h * 0.1, c.w * 0.45, c.h * 0.2, MECH_LIGHT);
    }
}

void mech_booster(Cell& c) {
    const bool right = c.index == 1;
    const double x = right ? 26 : 52;
    rect(c, x, 10, 24, 30, MECH_DARK);
    rect(c, x + 3, 13, 18, 4, MECH);
    rect(c, x + 4, 40, 16, 6, MECH);  // the nozzle
}

void mech_flame(Cell& c) {
    const bool right = c.index >= 5;
    const int heat = c.index % 5;
    const double x = right ? 38 : 64, length = 8 + heat * 3.5;
    glow(c, x, 46 + length / 2, 7 + heat, length, 0xffff9a30, 0.3);
    glow(c, x, 46 + length / 3, 4, length / 2, 0xffffffb0, 0.4);
}

}  // namespace

void draw_mech_cell(Cell& cell, const PictureFacts& facts) {
    const std::string name = file_name(facts.path);
    if (name == "jiki0_1.bmp")
        mech_torso(cell);
    else if (name == "jiki0_2.bmp")
        mech_waist(cell);
    else if (name == "jiki2_0.bmp")
        mech_leg(cell, false);
    else if (name == "jiki2_1.bmp")
        mech_leg(cell, true);
    else if (name == "shield.bmp")
        mech_arm(cell, true, false);
    else if (name == "shielden.bmp")
        mech_arm(cell, true, true);
    else if (name == "jiki3_0.bmp")
        mech_arm(cell, false, false);
    else if (has(name, "jiki1_"))
        mech_gun(cell, name[6] - '0');
    else if (has(name, "jiki4_"))
        mech_pod(cell);
    else if (name == "jiki0_0.bmp")
        mech_booster(cell);
    else if (name == "jiki0_jet.bmp") {
        mech_flame(cell);
        return;  // drawn added: no outline
    } else {
        glow(cell, cell.w / 2.0, cell.h / 2.0, cell.w * 0.45, cell.h * 0.4, MECH, 0.3);
        return;
    }
    outline(cell, MECH_OUTLINE, 2);
}

// The title intro's mech: whole pictures drawn over one another at one point.
void draw_intro_mech_cell(Cell& cell, const PictureFacts& facts) {
    const std::string name = file_name(facts.path);
    const double sx = cell.w / 64.0, sy = cell.h / 64.0;
    if (has(name, "shadow")) {
        glow(cell, cell.w / 2.0, cell.h / 2.0, cell.w * 0.45, cell.h * 0.35, 0xa0000000, 0.5);
        return;
    }
    if (has(name, "reg")) {  // the legs
        bar(cell, 28 * sx, 36 * sy, 22 * sx, 60 * sy, 8 * sx, MECH_DARK);
        bar(cell, 36 * sx, 36 * sy, 42 * sx, 60 * sy, 8 * sx, MECH);
    } else if (has(name, "arm")) {  // the arm with its gun
        bar(cell, 30 * sx, 26 * sy, 44 * sx, 36 * sy, 7 * sx, MECH_DARK);
        rect(cell, 40 * sx, 32 * sy, 22 * sx, 6 * sy, MECH_LIGHT);
    } else {  // the body, dashing or standing
        const double xs[6] = {14 * sx, 50 * sx, 48 * sx, 40 * sx, 24 * sx, 16 * sx};
        const double ys[6] = {14 * sy, 14 * sy, 26 * sy, 38 * sy, 38 * sy, 26 * sy};
        polygon(cell, xs, ys, 6, MECH);
        rect(cell, 30 * sx, 4 * sy, 14 * sx, 10 * sy, MECH);
        rect(cell, 37 * sx, 7 * sy, 7 * sx, 4 * sy, MECH_OUTLINE);
        rect(cell, 16 * sx, 15 * sy, 32 * sx, 2 * sy, MECH_LIGHT);
    }
    outline(cell, MECH_OUTLINE, 2);
}

// ---- enemies -------------------------------------------------------------------------

namespace {

struct Tones {
    uint32_t base, dark, light, outline;
};

Tones enemy_tones(const PictureFacts& facts, bool ally) {
    if (ally) return {ALLY, shade(ALLY, 0.6), shade(ALLY, 1.3), ALLY_OUTLINE};
    const uint32_t base = ENEMY_TONES[path_hash(facts.path) % 3];
    return {base, shade(base, 0.55), shade(base, 1.35), ENEMY_OUTLINE};
}

enum Shape {
    HULL,
    WALKER,
    TANK,
    TURRET,
    FLYER,
    MISSILE,
    TROOPER,
    LEG,
    ARM,
    GUN,
    CORE,
    TRACK,
    BUILDING,
    MARKER,
    BALLOON
};

struct Keyword {
    const char* word;
    Shape shape;
};
// The first word found in the role (then in the file name) gives the shape: a
// whole unit's words first, or a part's words first for the parts' table.
const Keyword UNIT_SHAPES[] = {
    {"trooper", TROOPER},  {"troop", TROOPER},     {"walker", WALKER},    {"crab", WALKER},
    {"spider", WALKER},    {"tank", TANK},         {"crawler", TANK},     {"flyer", FLYER},
    {"drone", FLYER},      {"gunship", FLYER},     {"hover", FLYER},      {"ship", FLYER},
    {"transport", FLYER},  {"building", BUILDING}, {"bunker", BUILDING},  {"container", BUILDING},
    {"station", BUILDING}, {"elevator", BUILDING}, {"terrain", BUILDING}, {"hatch", BUILDING},
    {"turret", TURRET},    {"pillbox", TURRET},    {"cannon", TURRET},    {"popup_gun", TURRET},
    {"missile", MISSILE},  {"rocket", MISSILE},    {"bomb", MISSILE},     {"balloon", BALLOON},
};
const Keyword PART_SHAPES[] = {
    {"marker", MARKER},   {"track", TRACK},     {"tentacle", LEG},    {"leg", LEG},        {"knee", LEG},
    {"limb", LEG},        {"chain", LEG},       {"segment", LEG},     {"follower", LEG},   {"punch", ARM},
    {"fist", ARM},        {"blade", ARM},       {"claw", ARM},        {"arm", ARM},        {"core", CORE},
    {"weak_point", CORE}, {"balloon", BALLOON}, {"missile", MISSILE}, {"rocket", MISSILE}, {"pod", GUN},
    {"gun", GUN},         {"cannon", GUN},      {"launcher", GUN},    {"gatling", GUN},    {"mortar", GUN},
    {"laser", GUN},       {"beam", GUN},        {"bay", GUN},         {"turret", TURRET},  {"jet", FLYER},
};
const Keyword FILE_SHAPES[] = {
    {"fatal", MARKER},    {"target", MARKER},     {"cater", TRACK},   {"reg", LEG},        {"hou", GUN},
    {"missile", MISSILE}, {"tatemono", BUILDING}, {"cont", BUILDING}, {"baloon", BALLOON}, {"kani", WALKER},
    {"yuso", FLYER},      {"senkan", HULL},       {"jet", FLYER},     {"mikata", TROOPER}, {"teki", TROOPER},
};

template <int N>
bool find_shape(const Keyword (&list)[N], const std::string& text, Shape& shape) {
    for (const Keyword& k : list)
        if (has(text, k.word)) {
            shape = k.shape;
            return true;
        }
    return false;
}

Shape shape_of(const PictureFacts& facts, bool part) {
    Shape shape = HULL;
    if (part ? find_shape(PART_SHAPES, facts.role, shape) || find_shape(UNIT_SHAPES, facts.role, shape)
             : find_shape(UNIT_SHAPES, facts.role, shape) || find_shape(PART_SHAPES, facts.role, shape))
        return shape;
    std::string name = file_name(facts.path);
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    find_shape(FILE_SHAPES, name, shape);
    return shape;
}

// A long axis from (x0, y0) to (x1, y1) across the cell, inside its margin.
struct Axis {
    double x0, y0, x1, y1, thick;
};

// A limb in a cell much wider than tall turns about the cell's centre, its
// joint, and reaches out to the right from there.
Axis long_axis(const Cell& c, double thickness) {
    const double m = small_side(c) * 0.12;
    if (c.w >= c.h * 2.5) return {c.w / 2.0, c.h / 2.0, c.w - m, c.h / 2.0, c.h * thickness};
    if (c.w >= c.h * 1.4) return {m, c.h / 2.0, c.w - m, c.h / 2.0, c.h * thickness};
    if (c.h >= c.w * 1.4) return {c.w / 2.0, m, c.w / 2.0, c.h - m, c.w * thickness};
    const double inset = small_side(c) * 0.24;
    return {inset, inset, c.w - inset, c.h - inset, small_side(c) * thickness * 0.7};
}

void hull(Cell& c, const Tones& t) {
    const double mx = c.w * 0.1, my = c.h * 0.14;
    const double r = small_side(c) * 0.15;
    const double w = c.w - 2 * mx, h = c.h - 2 * my;
    rect(c, mx + r, my, w - 2 * r, h, t.base);
    rect(c, mx, my + r, w, h - 2 * r, t.base);
    for (double ex : {mx + r, mx + w - r})
        for (double ey : {my + r, my + h - r}) ellipse(c, ex, ey, r, r, t.base);
    rect(c, mx + r, my + h * 0.55, w - 2 * r, std::max(2.0, h * 0.08), t.dark);
    rect(c, mx + r, my + 2, w - 2 * r, std::max(2.0, h * 0.06), t.light);
    for (int k = 1; k < 4; ++k)
        ellipse(c, mx + w * k / 4.0, my + h * 0.3, std::max(1.5, r * 0.25), std::max(1.5, r * 0.25), t.dark);
}

void walker(Cell& c, const Tones& t) {
    const double stride = std::sin(c.index * M_PI / 2) * c.w * 0.1;
    const double body_w = c.w * 0.56, body_h = c.h * 0.34, bx = (c.w - body_w) / 2, by = c.h * 0.14;
    const double hip_y = by + body_h, foot_y = c.h * 0.88, leg_w = std::max(3.0, c.w * 0.09);
    bar(c, c.w * 0.38, hip_y, c.w * 0.3 + stride, foot_y, leg_w, t.dark);
    bar(c, c.w * 0.62, hip_y, c.w * 0.7 - stride, foot_y, leg_w, t.base);
    rect(c, c.w * 0.2 + stride, foot_y - 2, c.w * 0.2, std::max(3.0, c.h * 0.05), t.dark);
    rect(c, c.w * 0.6 - stride, foot_y - 2, c.w * 0.2, std::max(3.0, c.h * 0.05), t.base);
    rect(c, bx, by, body_w, body_h, t.base);
    rect(c, bx + 2, by + 2, body_w - 4, std::max(2.0, body_h * 0.15), t.light);
    rect(c, c.w * 0.06, by + body_h * 0.4, bx, std::max(3.0, body_h * 0.22), t.dark);  // its gun, to the left
}

void tank(Cell& c, const Tones& t) {
    const double tread_y = c.h * 0.62, tread_h = c.h * 0.24;
    rect(c, c.w * 0.1, tread_y, c.w * 0.8, tread_h, t.dark);
    for (int k = 0; k < 4; ++k)
        ellipse(c, c.w * (0.2 + 0.2 * k), tread_y + tread_h / 2, tread_h * 0.32, tread_h * 0.32, t.base);
    const double hx[4] = {c.w * 0.14, c.w * 0.86, c.w * 0.78, c.w * 0.22};
    const double hy[4] = {tread_y, tread_y, c.h * 0.4, c.h * 0.4};
    polygon(c, hx, hy, 4, t.base);
    ellipse(c, c.w * 0.52, c.h * 0.4, c.w * 0.16, c.h * 0.14, t.base);
    rect(c, c.w * 0.06, c.h * 0.33, c.w * 0.42, std::max(3.0, c.h * 0.08), t.dark);
}

void turret(Cell& c, const Tones& t, bool right) {
    const double base_y = c.h * 0.62;
    const double aim = -M_PI / 6 - phase(c) * M_PI / 3;
    const double cx = c.w / 2.0, len = small_side(c) * 0.42;
    const double dir = right ? 1 : -1;
    bar(c, cx, base_y - c.h * 0.08, cx + dir * std::cos(aim) * len, base_y - c.h * 0.08 + std::sin(aim) * len,
        std::max(3.0, small_side(c) * 0.12), t.dark);
    ellipse(c, cx, base_y - c.h * 0.04, c.w * 0.24, c.h * 0.2, t.base);
    const double bx[4] = {c.w * 0.16, c.w * 0.84, c.w * 0.76, c.w * 0.24};
    const double by[4] = {c.h * 0.86, c.h * 0.86, base_y, base_y};
    polygon(c, bx, by, 4, t.dark);
}

void flyer(Cell& c, const Tones& t) {
    const double cy = c.h * 0.5;
    const double wx[3] = {c.w * 0.55, c.w * 0.3, c.w * 0.8}, wy[3] = {cy, cy + c.h * 0.32, cy + c.h * 0.32};
    polygon(c, wx, wy, 3, t.dark);
    ellipse(c, c.w * 0.5, cy, c.w * 0.4, c.h * 0.18, t.base);
    ellipse(c, c.w * 0.3, cy - c.h * 0.06, c.w * 0.1, c.h * 0.08, t.light);
    const double tx[3] = {c.w * 0.86, c.w * 0.74, c.w * 0.9}, ty[3] = {cy, cy - c.h * 0.3, cy - c.h * 0.3};
    polygon(c, tx, ty, 3, t.base);
}

void missile(Cell& c, const Tones& t) {
    const Axis a = long_axis(c, 0.28);
    const double dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    bar(c, a.x0 + dx * 0.12, a.y0 + dy * 0.12, a.x1 - dx * 0.1, a.y1 - dy * 0.1, a.thick, t.base);
    ellipse(c, a.x0 + dx * 0.12, a.y0 + dy * 0.12, a.thick * 0.6, a.thick * 0.6, t.light);  // the nose
    glow(c, a.x1 - dx * 0.04, a.y1 - dy * 0.04, a.thick * 0.7, a.thick * 0.7, 0xffffc040, 0.4);
    const double nx = -dy, ny = dx, len = std::sqrt(nx * nx + ny * ny);
    if (len > 0) {
        const double fx = nx / len * a.thick, fy = ny / len * a.thick;
        const double px = a.x0 + dx * 0.78, py = a.y0 + dy * 0.78;
        bar(c, px - fx, py - fy, px + fx, py + fy, std::max(2.0, a.thick * 0.3), t.dark);
    }
}

void trooper(Cell& c, const Tones& t) {
    const double cx = c.w / 2.0, s = std::min(double(c.w), c.h * 0.75);
    const double stride = std::sin(c.index * M_PI / 2) * s * 0.12;
    bar(c, cx, c.h * 0.58, cx - s * 0.12 + stride, c.h * 0.9, std::max(3.0, s * 0.12), t.dark);
    bar(c, cx, c.h * 0.58, cx + s * 0.12 - stride, c.h * 0.9, std::max(3.0, s * 0.12), t.base);
    rect(c, cx - s * 0.18, c.h * 0.28, s * 0.36, c.h * 0.32, t.base);
    ellipse(c, cx, c.h * 0.2, s * 0.13, s * 0.13, t.light);
    rect(c, cx - s * 0.45, c.h * 0.38, s * 0.4, std::max(2.0, s * 0.09), t.dark);  // its gun
}

void leg(Cell& c, const Tones& t) {
    const Axis a = long_axis(c, 0.34);
    bar(c, a.x0, a.y0, a.x1, a.y1, a.thick, t.base);
    bar(c, a.x0, a.y0, a.x1, a.y1, std::max(1.0, a.thick * 0.25), t.dark);
    ellipse(c, a.x0, a.y0, a.thick * 0.6, a.thick * 0.6, t.dark);
    ellipse(c, a.x1, a.y1, a.thick * 0.6, a.thick * 0.6, t.dark);
}

void arm(Cell& c, const Tones& t) {
    const Axis a = long_axis(c, 0.3);
    bar(c, a.x0, a.y0, a.x1, a.y1, a.thick, t.base);
    ellipse(c, a.x0, a.y0, a.thick * 0.6, a.thick * 0.6, t.dark);
    const double fist = a.thick * 0.75;
    rect(c, a.x1 - fist, a.y1 - fist, fist * 2, fist * 2, t.dark);
}

void gun(Cell& c, const Tones& t) {
    const Axis a = long_axis(c, 0.26);
    const double dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    bar(c, a.x0, a.y0, a.x0 + dx * 0.7, a.y0 + dy * 0.7, a.thick, t.dark);
    const double bx = a.x0 + dx * 0.6, by = a.y0 + dy * 0.6;
    ellipse(c, bx + dx * 0.15, by + dy * 0.15, a.thick * 1.1 + std::fabs(dx) * 0.12,
            a.thick * 1.1 + std::fabs(dy) * 0.12, t.base);
}

void core(Cell& c, const Tones& t) {
    const double r = small_side(c) * 0.38;
    ellipse(c, c.w / 2.0, c.h / 2.0, r, r, t.dark);
    ellipse(c, c.w / 2.0, c.h / 2.0, r * 0.78, r * 0.78, t.base);
    glow(c, c.w / 2.0, c.h / 2.0, r * 0.6, r * 0.6, 0xfffff0a0, 0.4);
}

void track(Cell& c, const Tones& t) {
    const Axis a = long_axis(c, 0.7);
    bar(c, a.x0, a.y0, a.x1, a.y1, a.thick, t.dark);
    const int wheels = std::max(2, int(std::hypot(a.x1 - a.x0, a.y1 - a.y0) / std::max(4.0, a.thick)));
    for (int k = 0; k <= wheels; ++k) {
        const double f = double(k) / wheels;
        const double wx = a.x0 + (a.x1 - a.x0) * f, wy = a.y0 + (a.y1 - a.y0) * f;
        ellipse(c, wx, wy, a.thick * 0.3, a.thick * 0.3, t.base);
    }
}

void building(Cell& c, const Tones& t) {
    const double mx = c.w * 0.14, my = c.h * 0.12;
    rect(c, mx, my, c.w - 2 * mx, c.h - my - c.h * 0.06, t.dark);
    rect(c, mx, my, c.w - 2 * mx, std::max(3.0, c.h * 0.05), t.base);
    const double win = std::max(3.0, small_side(c) * 0.1);
    for (double wy = my + win * 2; wy + win < c.h * 0.94 - win; wy += win * 2.2)
        for (double wx = mx + win; wx + win < c.w - mx - win * 0.5; wx += win * 2) rect(c, wx, wy, win, win, t.base);
}

void marker(Cell& c) {
    const double r = small_side(c) * 0.4, cx = c.w / 2.0, cy = c.h / 2.0;
    ellipse(c, cx, cy, r, r, 0xffff3030);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d < r - std::max(2.0, r * 0.15)) c.set(x, y, CLEAR);
        }
    bar(c, cx - r * 1.1, cy, cx - r * 0.4, cy, 3, 0xffff3030);
    bar(c, cx + r * 0.4, cy, cx + r * 1.1, cy, 3, 0xffff3030);
    bar(c, cx, cy - r * 1.1, cx, cy - r * 0.4, 3, 0xffff3030);
    bar(c, cx, cy + r * 0.4, cx, cy + r * 1.1, 3, 0xffff3030);
}

void balloon(Cell& c, const Tones& t) {
    const double r = small_side(c) * 0.36;
    ellipse(c, c.w / 2.0, c.h * 0.42, r, r * 1.1, t.base);
    ellipse(c, c.w / 2.0 - r * 0.35, c.h * 0.42 - r * 0.4, r * 0.25, r * 0.25, t.light);
    rect(c, c.w / 2.0 - r * 0.2, c.h * 0.42 + r * 1.05, r * 0.4, r * 0.3, t.dark);
}

// The stage-3 elevator's rider is the mech itself, standing on the lift's
// platform: the mech's colours, legs apart, the gun forward, on a grey slab.
void elevator_rider(Cell& c) {
    const double cx = c.w / 2.0, deck = c.h * 0.82;
    constexpr uint32_t PLATFORM = 0xff8c949c, PLATFORM_EDGE = 0xffd0d8e0;
    rect(c, c.w * 0.06, deck, c.w * 0.88, c.h * 0.12, PLATFORM);
    rect(c, c.w * 0.06, deck, c.w * 0.88, 2, PLATFORM_EDGE);
    const double s = c.h / 80.0;  // the figure is laid out for an 80-row cell
    bar(c, cx - 4 * s, deck - 26 * s, cx - 9 * s, deck - 2 * s, 7 * s, MECH_DARK);  // far leg
    bar(c, cx + 4 * s, deck - 26 * s, cx + 9 * s, deck - 2 * s, 7 * s, MECH);       // near leg
    rect(c, cx - 15 * s, deck - 4 * s, 12 * s, 4 * s, MECH_DARK);
    rect(c, cx + 3 * s, deck - 4 * s, 12 * s, 4 * s, MECH);
    const double tx[6] = {cx - 16 * s, cx + 16 * s, cx + 14 * s, cx + 8 * s, cx - 8 * s, cx - 14 * s};
    const double ty[6] = {deck - 50 * s, deck - 50 * s, deck - 38 * s, deck - 26 * s, deck - 26 * s, deck - 38 * s};
    polygon(c, tx, ty, 6, MECH);
    rect(c, cx - 4 * s, deck - 62 * s, 12 * s, 11 * s, MECH);        // the head
    rect(c, cx + 2 * s, deck - 59 * s, 6 * s, 4 * s, MECH_OUTLINE);  // its visor
    rect(c, cx + 4 * s, deck - 44 * s, 30 * s, 6 * s, MECH_LIGHT);   // the gun
    rect(c, cx - 14 * s, deck - 49 * s, 28 * s, 2 * s, MECH_LIGHT);
}

// A tentacle of the stage-3 boss. Each part turns about its cell's middle,
// where the game places it: a segment reaches from there to where the next
// part hangs, 70 px along (its hit circles lie 19 and 50 px along), so it
// fills the cell's forward half from the joint at the middle; a tip's head,
// with the danger marker's red ring, is at the middle (its hit circle) and it
// narrows forward to a hooked point where the beam leaves, 80 px along.
constexpr double TENTACLE_SEGMENT_REACH = 70.0;
constexpr double TENTACLE_TIP_HEAD = 24.0;

void tentacle(Cell& c, bool tip) {
    const double cx = c.w / 2.0, cy = c.h / 2.0, m = c.w * 0.04;
    const double thick = std::min(c.h * 0.55, 30.0);
    const double front = std::min(cx + (tip ? cx : TENTACLE_SEGMENT_REACH), c.w - m);
    constexpr uint32_t FLESH = 0xffa04ca8, FLESH_DARK = 0xff5a2060, FLESH_LIGHT = 0xffd890e0;
    if (!tip) {
        bar(c, cx, cy, front, cy, thick, FLESH);
        for (int k = 1; k < 4; ++k) {  // ring bands
            const double x = cx + (front - cx) * k / 4.0;
            rect(c, x - 2, cy - thick / 2, 4, thick, FLESH_DARK);
        }
        rect(c, cx + thick / 2, cy - thick * 0.3, front - cx - thick, 3, FLESH_LIGHT);
        ellipse(c, cx, cy, thick * 0.5, thick * 0.5, FLESH_DARK);  // the joint it turns about
        ellipse(c, cx, cy, thick * 0.25, thick * 0.25, FLESH);
        return;
    }
    const double back = cx - std::min(TENTACLE_TIP_HEAD, thick);
    const double xs[5] = {back, cx + (front - cx) * 0.6, front, cx + (front - cx) * 0.7, back};
    const double ys[5] = {cy - thick / 2, cy - thick * 0.25, cy + thick * 0.1, cy + thick * 0.2, cy + thick / 2};
    polygon(c, xs, ys, 5, FLESH);
    bar(c, cx + (front - cx) * 0.7, cy + thick * 0.15, front, cy + thick * 0.6, 4, FLESH_DARK);  // the hook
    for (int k = 1; k < 4; ++k) {
        const double x = cx + (front - cx) * k / 4.0;
        rect(c, x - 2, cy - thick * (0.5 - 0.07 * k), 4, thick * (1 - 0.14 * k), FLESH_DARK);
    }
    ellipse(c, cx, cy, thick * 0.45, thick * 0.45, 0xffff3030);  // the danger ring
    ellipse(c, cx, cy, thick * 0.28, thick * 0.28, FLESH_LIGHT);
}

// Scenery the mech cannot hit reads as background: each pixel goes most of
// the way to a dim blue-grey of its own brightness, and a PNG (which keeps
// its alpha) lets the play show through it.
constexpr double SCENERY_DIM = 0.55, SCENERY_GREY = 0.6;
constexpr int SCENERY_ALPHA = 150;
constexpr uint32_t SCENERY_TINT = 0xff5a6478;

bool keeps_alpha(const std::string& path) {
    std::string name = file_name(path);
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

void recede(Cell& c, bool translucent) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint32_t& p = c.canvas->argb[size_t(c.y + y) * c.canvas->w + c.x + x];
            const int alpha = int(p >> 24);
            if (alpha == 0) continue;
            const double grey = (0.3 * (p >> 16 & 0xff) + 0.59 * (p >> 8 & 0xff) + 0.11 * (p & 0xff)) / 255.0;
            uint32_t toned = mix(shade(p, SCENERY_DIM), shade(SCENERY_TINT, 0.5 + grey), SCENERY_GREY);
            const int kept = translucent ? std::min(alpha, SCENERY_ALPHA) : alpha;
            p = (toned & 0x00ffffff) | uint32_t(kept) << 24;
        }
}

// The stage-2 slab and its pieces are ground torn loose: a rough block of
// rock with a lit top edge and cracks, light enough to stand out against the
// ground it hangs over and falls past.
void terrain_chunk(Cell& c) {
    constexpr uint32_t ROCK = 0xff9a8468, ROCK_DARK = 0xff5a4a38, ROCK_TOP = 0xffe8d8a8;
    const double w = c.w, h = c.h;
    const double xs[8] = {w * 0.06, w * 0.3, w * 0.62, w * 0.94, w * 0.88, w * 0.66, w * 0.36, w * 0.12};
    const double ys[8] = {h * 0.2, h * 0.12, h * 0.16, h * 0.22, h * 0.7, h * 0.9, h * 0.82, h * 0.66};
    polygon(c, xs, ys, 8, ROCK);
    for (int k = 0; k < 3; ++k) bar(c, xs[k], ys[k] + 1, xs[k + 1], ys[k + 1] + 1, std::max(3.0, h * 0.07), ROCK_TOP);
    bar(c, w * 0.3, h * 0.3, w * 0.45, h * 0.62, 2, ROCK_DARK);  // cracks
    bar(c, w * 0.45, h * 0.62, w * 0.4, h * 0.8, 2, ROCK_DARK);
    bar(c, w * 0.66, h * 0.34, w * 0.74, h * 0.6, 2, ROCK_DARK);
}

// The finale's pieces, each readable at its small size: the missile ship a
// long hull with its missiles racked on top and a glowing stern, the station
// a hub in a ring with panels, the mech's wreck the mech's colours gone dark
// and tilted, with a fire.
void missile_ship(Cell& c, const Tones& t) {
    const double w = c.w, h = c.h, cy = h * 0.58;
    const double xs[5] = {w * 0.04, w * 0.22, w * 0.92, w * 0.92, w * 0.22};
    const double ys[5] = {cy, cy - h * 0.14, cy - h * 0.14, cy + h * 0.16, cy + h * 0.16};
    polygon(c, xs, ys, 5, t.base);
    rect(c, w * 0.22, cy + h * 0.04, w * 0.7, std::max(2.0, h * 0.04), t.dark);
    for (int k = 0; k < 4; ++k) {  // missiles racked on the deck, tips to the front
        const double mx = w * (0.3 + 0.15 * k);
        rect(c, mx, cy - h * 0.3, w * 0.1, h * 0.14, t.light);
        ellipse(c, mx, cy - h * 0.23, h * 0.07, h * 0.07, 0xffff3030);
    }
    glow(c, w * 0.94, cy + h * 0.01, w * 0.08, h * 0.16, 0xffffc040, 0.4);  // the stern's drive
}

void station(Cell& c) {
    constexpr uint32_t HULL_GREY = 0xffb8c0c8, HULL_DARK = 0xff5a6470, PANEL = 0xff3c70c8, LIGHT = 0xffffffa0;
    const double cx = c.w / 2.0, cy = c.h / 2.0, r = small_side(c) * 0.3;
    rect(c, c.w * 0.04, cy - c.h * 0.08, c.w * 0.22, c.h * 0.16, PANEL);  // panels on both sides
    rect(c, c.w * 0.74, cy - c.h * 0.08, c.w * 0.22, c.h * 0.16, PANEL);
    rect(c, c.w * 0.2, cy - 1, c.w * 0.6, 3, HULL_DARK);
    ellipse(c, cx, cy, r, r, HULL_GREY);
    ellipse(c, cx, cy, r * 0.7, r * 0.7, HULL_DARK);
    ellipse(c, cx, cy, r * 0.42, r * 0.42, HULL_GREY);
    for (int k = 0; k < 4; ++k)
        ellipse(c, cx + std::cos(k * M_PI / 2) * r * 0.85, cy + std::sin(k * M_PI / 2) * r * 0.85, 1.5, 1.5, LIGHT);
}

void mech_wreck(Cell& c) {
    const uint32_t body = shade(MECH, 0.5), dark = shade(MECH_DARK, 0.5);
    const double w = c.w, h = c.h;
    const double tx[4] = {w * 0.18, w * 0.62, w * 0.7, w * 0.3}, ty[4] = {h * 0.5, h * 0.36, h * 0.62, h * 0.78};
    polygon(c, tx, ty, 4, body);                                                   // the torso, on its side
    rect(c, w * 0.62, h * 0.3, w * 0.16, h * 0.14, body);                          // the head
    bar(c, w * 0.28, h * 0.74, w * 0.08, h * 0.88, std::max(3.0, h * 0.1), dark);  // a leg
    bar(c, w * 0.44, h * 0.72, w * 0.5, h * 0.9, std::max(3.0, h * 0.1), dark);
    glow(c, w * 0.46, h * 0.4, w * 0.16, h * 0.2, FIRE, 0.35);  // burning
    ellipse(c, w * 0.46, h * 0.42, w * 0.05, h * 0.05, FIRE_CORE);
}

bool is_ally(const PictureFacts& facts) {
    return has(facts.role, "ally") || has(file_name(facts.path), "mikata") || has(facts.role, "elevator_player");
}

}  // namespace

void draw_enemy_cell(Cell& cell, const PictureFacts& facts) {
    const bool ally = is_ally(facts);
    const Tones t = enemy_tones(facts, ally);
    if (facts.role == "elevator_player") {
        elevator_rider(cell);
        outline(cell, MECH_OUTLINE, outline_width(cell));
        return;
    }
    if (has(facts.role, "boss_") && has(facts.role, "tentacle")) {
        tentacle(cell, has(facts.role, "_tip"));
        outline(cell, ENEMY_OUTLINE, outline_width(cell));
        return;
    }
    if (facts.table == ASSET_MAP_ENEMY && has(file_name(facts.path), "pilot")) {  // the wreck's pilot
        trooper(cell, {0xffe8e0d0, 0xff8c6c40, 0xffffffff, 0xff201810});
        outline(cell, 0xff201810, 1);
        return;
    }
    // The missile ship's engine glows (its part frames 7 to 10): a flame's
    // glow that pulses over the four cells, not a shape of their own.
    if (has(file_name(facts.path), "bokan2parts3")) {
        const double pulse = 0.75 + 0.25 * (cell.index % 2), r = small_side(cell) * 0.42 * pulse;
        glow(cell, cell.w / 2.0, cell.h / 2.0, r, r * 0.6, with_alpha(FIRE, 200), 0.35);
        glow(cell, cell.w / 2.0, cell.h / 2.0, r * 0.45, r * 0.3, FIRE_CORE, 0.3);
        return;
    }
    // The finale's list names stage 5's files in full: the wreck is known by its file.
    const bool wreck = facts.role == "wrecked_mech" || has(file_name(facts.path), "jikidamage");
    if (facts.table == ASSET_MAP_ENEMY && (facts.role == "missile_ship" || facts.role == "station" || wreck)) {
        if (wreck)
            mech_wreck(cell);
        else if (facts.role == "missile_ship")
            missile_ship(cell, t);
        else
            station(cell);
        outline(cell, wreck ? MECH_OUTLINE : t.outline, outline_width(cell));
        return;
    }
    if (has(facts.role, "falling_terrain")) {
        terrain_chunk(cell);
        outline(cell, ENEMY_OUTLINE, outline_width(cell));
        return;
    }
    // The spider's legs and the first set's big walker's long legs (shots stop
    // on them and do nothing) stay dim and grey behind the bodies they carry.
    const bool long_legs = facts.sheet_set == 1 && (facts.role == "paired_leg" || facts.role == "jointed_leg");
    if (facts.role == "spider_leg" || long_legs) {
        leg(cell, t);
        recede(cell, keeps_alpha(facts.path));
        return;
    }
    const Shape shape = shape_of(facts, facts.table == ASSET_PART);
    switch (shape) {
    case HULL: hull(cell, t); break;
    case WALKER: walker(cell, t); break;
    case TANK: tank(cell, t); break;
    case TURRET: turret(cell, t, has(facts.role, "right")); break;
    case FLYER: flyer(cell, t); break;
    case MISSILE: missile(cell, t); break;
    case TROOPER: trooper(cell, t); break;
    case LEG: leg(cell, t); break;
    case ARM: arm(cell, t); break;
    case GUN: gun(cell, t); break;
    case CORE: core(cell, t); break;
    case TRACK: track(cell, t); break;
    case BUILDING: building(cell, t); break;
    case MARKER: marker(cell); return;
    case BALLOON: balloon(cell, t); break;
    }
    outline(cell, t.outline, outline_width(cell));
}

// ---- bullets, shots and effects -----------------------------------------------------------

namespace {

// A ball with a glow, a streak along a long cell, or a beam across it.
void glowing_shot(Cell& c, uint32_t colour, uint32_t core_colour, const std::string& name) {
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    if (has(name, "yokoku")) {  // a warning line
        rect(c, 0, cy - 1, c.w, 2, with_alpha(colour, 200));
        return;
    }
    const bool beam = has(name, "laser") || has(name, "beam") || has(name, "sentan") || has(name, "tame");
    if (beam && c.w >= c.h * 1.5) {
        glow(c, cx, cy, c.w / 2.0, c.h * 0.4, colour, 0.7);
        rect(c, 0, cy - c.h * 0.08, c.w, std::max(2.0, c.h * 0.16), core_colour);
        return;
    }
    if (c.w >= c.h * 1.8 || c.h >= c.w * 1.8) {
        const bool across = c.w >= c.h;
        const double rx = across ? c.w * 0.42 : c.w * 0.3, ry = across ? c.h * 0.3 : c.h * 0.42;
        glow(c, cx, cy, rx, ry, colour, 0.35);
        glow(c, cx, cy, rx * 0.6, ry * 0.45, core_colour, 0.5);
        return;
    }
    const double core = std::max(3.0, std::min(small_side(c) * 0.14, 14.0));
    glow(c, cx, cy, core * 2.4, core * 2.4, colour, 0.35);
    ellipse(c, cx, cy, core * 0.8, core * 0.8, core_colour);
}

}  // namespace

void draw_enemy_bullet_cell(Cell& cell, const PictureFacts& facts) {
    const std::string name = file_name(facts.path);
    if (has(name, "napalm")) {
        glow(cell, cell.w / 2.0, cell.h * 0.6, cell.w * 0.4, cell.h * 0.35, FIRE, 0.4);
        glow(cell, cell.w / 2.0, cell.h * 0.62, cell.w * 0.2, cell.h * 0.15, FIRE_CORE, 0.4);
        return;
    }
    glowing_shot(cell, BULLET, BULLET_CORE, name);
}

void draw_player_shot_cell(Cell& cell, const PictureFacts& facts) {
    glowing_shot(cell, MECH, MECH_LIGHT, file_name(facts.path));
}

constexpr double TALL_EFFECT = 2.5;  // cells this many times taller than wide are exhaust columns
constexpr int EXHAUST_GLOW_ALPHA = 70, EXHAUST_CORE_ALPHA = 150;
constexpr int BIG_PUFF = 128;  // cells this wide and more hold the big fire puffs
constexpr int BIG_PUFF_GLOW_ALPHA = 110, BIG_PUFF_CORE_ALPHA = 150;

void draw_effect_cell(Cell& cell, const PictureFacts& facts) {
    const std::string name = file_name(facts.path);
    const double cx = cell.w / 2.0, cy = cell.h / 2.0;
    double t = phase(cell);
    if (has(name, "_2"))
        t = 0.5 + t / 2;  // the later frames of a split row
    else if (cell.count >= 6 && (has(name, "bak1") || has(name, "bak5") || has(name, "bak6") || has(name, "bak7")))
        t = t / 2;
    if (has(name, "yakkyou")) {  // a spent case
        rect(cell, cx - 4, cy - 2, 8, 4, 0xffd8b040);
        outline(cell, 0xff403010, 1);
        return;
    }
    const double grow = 0.45 + 0.55 * t, fade = 1.0 - 0.65 * t;
    const double rx = cell.w * 0.46 * grow, ry = cell.h * 0.46 * grow;
    if (has(name, "smoke") || has(name, "koku") || has(name, "hokori") || has(name, "hitground")) {
        glow(cell, cx, cy, rx, ry, with_alpha(SMOKE, int(200 * fade)), 0.3);
        return;
    }
    if (has(name, "shield")) {
        glow(cell, cx, cy, cell.w * 0.45, cell.h * 0.45, with_alpha(MECH, 220), 0.6);
        return;
    }
    if (has(facts.path, "vrel/dash")) {  // the mech's dash flame
        glow(cell, cx, cy, cell.w * 0.45, cell.h * 0.3, with_alpha(MECH, 230), 0.3);
        glow(cell, cx, cy, cell.w * 0.25, cell.h * 0.15, MECH_LIGHT, 0.4);
        return;
    }
    if (has(name, "hibana")) {  // sparks
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2.4 + cell.index, d = small_side(cell) * (0.15 + 0.3 * t);
            ellipse(cell, cx + std::cos(a) * d * 1.6, cy + std::sin(a) * d, 2, 2, 0xffffe060);
        }
        return;
    }
    if (cell.h >= cell.w * TALL_EFFECT) {  // a rocket's exhaust column: thin and faint, never hiding bullets
        glow(cell, cx, cy, cell.w * 0.3, cell.h * 0.46, with_alpha(FIRE, int(EXHAUST_GLOW_ALPHA * fade)), 0.2);
        glow(cell, cx, cy, cell.w * 0.08, cell.h * 0.42, with_alpha(FIRE_CORE, int(EXHAUST_CORE_ALPHA * fade)), 0.3);
        return;
    }
    // The big puffs stream in columns from burning hulls: translucent, so
    // that the bullets and items behind them still show.
    const bool big = small_side(cell) >= BIG_PUFF;
    const double glow_alpha = big ? BIG_PUFF_GLOW_ALPHA : 255, core_alpha = big ? BIG_PUFF_CORE_ALPHA : 255;
    glow(cell, cx, cy, rx, ry, with_alpha(FIRE, int(glow_alpha * fade)), 0.35);
    glow(cell, cx, cy, rx * 0.55, ry * 0.55, with_alpha(FIRE_CORE, int(core_alpha * fade)), 0.3);
}

namespace {

void draw_scenery_shape(Cell& cell, const PictureFacts& facts);

}  // namespace

void draw_scenery_cell(Cell& cell, const PictureFacts& facts) {
    draw_scenery_shape(cell, facts);
    recede(cell, keeps_alpha(facts.path));
}

namespace {

void draw_scenery_shape(Cell& cell, const PictureFacts& facts) {
    const std::string& role = facts.role;
    const std::string name = file_name(facts.path);
    if (has(role, "tower_shield")) {  // a wide dome of light over the tower
        const double cx = cell.w / 2.0, cy = cell.h * 0.95, r = cell.w * 0.46;
        for (int y = 0; y < cell.h; ++y)
            for (int x = 0; x < cell.w; ++x) {
                const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / (cell.h * 0.9);
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d <= 1.0 && d > 0.92) cell.blend(x, y, with_alpha(0xffa0e0ff, int(60 + 120 * (d - 0.92) / 0.08)));
            }
        return;
    }
    if (has(role, "shot") || has(role, "laser") || has(role, "shell") || has(role, "beam")) {
        // The background battle's fire is dim, so that only the real bullets are loud.
        glowing_shot(cell, has(role, "ally") ? 0xa070c090 : 0xa0c07050, has(role, "ally") ? 0xc0b0e0c0 : 0xc0e0b090,
                     name);
        return;
    }
    if (has(role, "blast") || has(role, "bombardment") || has(role, "flash") || has(role, "explosion") ||
        has(role, "smoke") || has(role, "cloud") || has(role, "burning") || has(role, "debris") ||
        has(role, "discharge") || has(name, "burn") || has(name, "koku")) {
        draw_effect_cell(cell, facts);
        return;
    }
    PictureFacts as_unit = facts;
    if (has(role, "ally") || has(role, "balloons")) as_unit.role = "ally_" + role;
    draw_enemy_cell(cell, as_unit);
}

}  // namespace

}  // namespace standin
