// The drawing tools of the stand-in pictures.
#include <algorithm>
#include <cmath>

#include "tools/standin/art.h"

namespace standin {

// Overwrites pixels, alpha included, with no blending. The rectangle is clipped to the canvas, so
// one that hangs over an edge is cut, and a zero or negative size paints nothing.
void Canvas::fill(int x, int y, int rw, int rh, uint32_t colour) {
    for (int j = std::max(0, y); j < std::min(h, y + rh); ++j)
        for (int i = std::max(0, x); i < std::min(w, x + rw); ++i) argb[size_t(j) * w + i] = colour;
}

namespace {

int alpha_of(uint32_t c) { return int(c >> 24); }
int channel(uint32_t c, int shift) { return int((c >> shift) & 0xff); }
uint32_t pack(int a, int r, int g, int b) {
    // Limits the value while it is still signed; converted first, a negative channel would become
    // a huge number and end up as 255 instead of 0.
    const auto clamp = [](int v) { return uint32_t(std::max(0, std::min(255, v))); };
    return clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

}  // namespace

// Tells shape from background for outline and bar: at least half alpha and not the magenta key. A
// pixel outside the cell or the canvas counts as background.
bool Cell::opaque(int px, int py) const {
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    // The cell may itself reach past the canvas, so the canvas needs its own bounds check before
    // indexing.
    const int cx = x + px, cy = y + py;
    if (cx < 0 || cy < 0 || cx >= canvas->w || cy >= canvas->h) return false;
    const uint32_t p = canvas->argb[size_t(cy) * canvas->w + cx];
    return alpha_of(p) >= 128 && p != MAGENTA;
}

// Replaces the pixel whole, where blend would mix a translucent colour with what is there.
void Cell::set(int px, int py, uint32_t colour) {
    if (px < 0 || py < 0 || px >= w || py >= h) return;
    const int cx = x + px, cy = y + py;
    if (cx < 0 || cy < 0 || cx >= canvas->w || cy >= canvas->h) return;
    canvas->argb[size_t(cy) * canvas->w + cx] = colour;
}

// Source over destination, straight (not premultiplied) alpha.
void Cell::blend(int px, int py, uint32_t colour) {
    if (px < 0 || py < 0 || px >= w || py >= h) return;
    const int cx = x + px, cy = y + py;
    if (cx < 0 || cy < 0 || cx >= canvas->w || cy >= canvas->h) return;
    uint32_t& d = canvas->argb[size_t(cy) * canvas->w + cx];
    const int sa = alpha_of(colour);
    // With nothing visible underneath, the colour is taken as it is, so neither the magenta key
    // nor the colour of a clear pixel tints a soft edge. A colour of zero alpha leaves the pixel
    // as it was.
    if (sa >= 255 || d == MAGENTA || alpha_of(d) == 0) {
        if (sa > 0) d = colour;
        return;
    }
    if (sa == 0) return;
    const int da = alpha_of(d);
    // Red 200 at alpha 128 over an opaque red 100 gives out_a = 128 + 127 = 255 and red (200 * 128
    // + 100 * 127) / 255 = 150. Dividing by out_a takes the alpha weighting out again, as the
    // canvas stores straight alpha.
    const int out_a = sa + da * (255 - sa) / 255;
    const auto over = [&](int shift) {
        return (channel(colour, shift) * sa + channel(d, shift) * da * (255 - sa) / 255) / std::max(1, out_a);
    };
    d = pack(out_a, over(16), over(8), over(0));
}

uint32_t with_alpha(uint32_t colour, int alpha) {
    // The new alpha replaces the old one and is not multiplied by it.
    return (colour & 0xffffff) | uint32_t(std::max(0, std::min(255, alpha))) << 24;
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    // A t outside 0 to 1 extrapolates, and pack then limits each channel.
    const auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return pack(lerp(alpha_of(a), alpha_of(b)), lerp(channel(a, 16), channel(b, 16)),
                lerp(channel(a, 8), channel(b, 8)), lerp(channel(a, 0), channel(b, 0)));
}

uint32_t shade(uint32_t colour, double factor) {
    // Mixes up from black of the same alpha, so 0.5 turns a channel of 100 into 50. Above 1 it
    // mixes towards white: 1.25 goes a quarter of the way, 100 to 139, and 2 or more is plain
    // white.
    if (factor <= 1) return mix(colour & 0xff000000, colour, factor);
    return mix(colour, colour | 0x00ffffff, std::min(1.0, factor - 1));
}

void rect(Cell& cell, double x, double y, double w, double h, uint32_t colour) {
    // Rounds outwards, painting each pixel the rectangle touches at full strength: x 1.5 with
    // width 2 covers columns 1 to 3.
    for (int j = int(std::floor(y)); j < int(std::ceil(y + h)); ++j)
        for (int i = int(std::floor(x)); i < int(std::ceil(x + w)); ++i) cell.blend(i, j, colour);
}

void ellipse(Cell& cell, double cx, double cy, double rx, double ry, uint32_t colour) {
    if (rx <= 0 || ry <= 0) return;
    for (int j = int(std::floor(cy - ry)); j <= int(std::ceil(cy + ry)); ++j) {
        for (int i = int(std::floor(cx - rx)); i <= int(std::ceil(cx + rx)); ++i) {
            // Tests the pixel's centre, hence the 0.5, in units where the ellipse is a circle of
            // radius 1.
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) cell.blend(i, j, colour);
        }
    }
}

void polygon(Cell& cell, const double* xs, const double* ys, int n, uint32_t colour) {
    if (n < 3) return;
    const double top = *std::min_element(ys, ys + n), bottom = *std::max_element(ys, ys + n);
    std::vector<double> cuts;
    for (int j = int(std::floor(top)); j <= int(std::ceil(bottom)); ++j) {
        const double sy = j + 0.5;
        cuts.clear();
        for (int k = 0; k < n; ++k) {
            const double y0 = ys[k], y1 = ys[(k + 1) % n];
            // Each edge owns its upper end but not its lower one, so a corner lying exactly on the
            // scan line cannot leave an odd number of cuts. Horizontal edges never pass, which
            // keeps the division by y1 - y0 from being by zero.
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) {
                cuts.push_back(xs[k] + (sy - y0) * (xs[(k + 1) % n] - xs[k]) / (y1 - y0));
            }
        }
        // Edges come in outline order, but the fill needs the cuts from left to right: it paints
        // between the first and second, third and fourth, and so on, which leaves the notches of a
        // concave shape open.
        std::sort(cuts.begin(), cuts.end());
        for (size_t c = 0; c + 1 < cuts.size(); c += 2) {
            // The right end is exclusive: cuts at 2.4 and 5.6 paint columns 2 to 5.
            for (int i = int(std::lround(cuts[c])); i < int(std::lround(cuts[c + 1])); ++i) cell.blend(i, j, colour);
        }
    }
}

void bar(Cell& cell, double x0, double y0, double x1, double y1, double width, uint32_t colour) {
    const double dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    const double r = width / 2;
    // A bar of no length has no direction to divide by; it skips the body and becomes a round dot
    // from the caps alone.
    if (length > 0) {
        // The normal scaled to half the width: from (0, 0) to (10, 0) with width 4 it is (0, 2),
        // giving corners at y 2 and -2.
        const double nx = -dy / length * r, ny = dx / length * r;
        const double xs[4] = {x0 + nx, x1 + nx, x1 - nx, x0 - nx};
        const double ys[4] = {y0 + ny, y1 + ny, y1 - ny, y0 - ny};
        polygon(cell, xs, ys, 4, colour);
    }
    // The caps only where the body left a pixel clear, so that alpha is not laid twice.
    for (const double* end : {&x0, &x1}) {
        // The loop walks pointers to the x values, so the address tells which y belongs to this
        // end.
        const double ex = *end, ey = end == &x0 ? y0 : y1;
        for (int j = int(std::floor(ey - r)); j <= int(std::ceil(ey + r)); ++j)
            for (int i = int(std::floor(ex - r)); i <= int(std::ceil(ex + r)); ++i) {
                const double ddx = i + 0.5 - ex, ddy = j + 0.5 - ey;
                if (ddx * ddx + ddy * ddy > r * r) continue;
                if ((colour >> 24) >= 255 || !cell.opaque(i, j)) cell.blend(i, j, colour);
            }
    }
}

void glow(Cell& cell, double cx, double cy, double rx, double ry, uint32_t colour, double core) {
    if (rx <= 0 || ry <= 0) return;
    const int full = alpha_of(colour);
    for (int j = int(std::floor(cy - ry)); j <= int(std::ceil(cy + ry)); ++j) {
        for (int i = int(std::floor(cx - rx)); i <= int(std::ceil(cx + rx)); ++i) {
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0) continue;
            // A core of 1 or more never reaches the division, since d is at most 1 here. Squaring
            // t softens the rim: with core 0.5, a pixel at d 0.75 has t 0.5 and a quarter of the
            // alpha.
            const double t = d <= core ? 1.0 : 1.0 - (d - core) / (1.0 - core);
            cell.blend(i, j, with_alpha(colour, int(full * t * t)));
        }
    }
}

void outline(Cell& cell, uint32_t colour, int thickness) {
    for (int pass = 0; pass < thickness; ++pass) {
        // Each pass works from a snapshot taken before it draws; testing the live canvas would let
        // fresh ring pixels count as shape and smear the outline along the scan. The next pass
        // grows from this ring only if its colour passes opaque.
        std::vector<uint8_t> mask(size_t(cell.w) * cell.h);
        for (int j = 0; j < cell.h; ++j)
            for (int i = 0; i < cell.w; ++i) mask[size_t(j) * cell.w + i] = cell.opaque(i, j);
        const auto solid = [&](int i, int j) {
            // Outside the cell counts as clear, so a shape cut off by the cell's edge gets no line
            // along that edge.
            return i >= 0 && j >= 0 && i < cell.w && j < cell.h && mask[size_t(j) * cell.w + i];
        };
        for (int j = 0; j < cell.h; ++j)
            for (int i = 0; i < cell.w; ++i)
                if (!solid(i, j) && (solid(i - 1, j) || solid(i + 1, j) || solid(i, j - 1) || solid(i, j + 1)))
                    cell.set(i, j, colour);
    }
}

namespace {

// 3 x 5 glyphs, one row of bits a line (4 the left column).
struct Glyph {
    char c;
    // Top row first: 'A' starts 2, 5, 7, which is the middle dot, both outer dots, then a full
    // row.
    uint8_t rows[5];
};
const Glyph GLYPHS[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'!', {2, 2, 2, 0, 2}}, {'?', {6, 1, 2, 0, 2}}, {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}},
    {'>', {4, 2, 1, 2, 4}}, {'<', {1, 2, 4, 2, 1}}, {'.', {0, 0, 0, 0, 2}}, {'x', {0, 5, 2, 5, 0}},
};

const Glyph* glyph_of(char c) {
    for (const Glyph& g : GLYPHS)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

// A character takes 3 columns and a gap, with no gap after the last: two characters at scale 2 are
// (2 * 4 - 1) * 2 = 14 pixels wide.
int text_width(const std::string& words, int scale) { return words.empty() ? 0 : (int(words.size()) * 4 - 1) * scale; }

void text(Cell& cell, double x, double y, const std::string& words, int scale, uint32_t colour) {
    for (size_t k = 0; k < words.size(); ++k) {
        const Glyph* g = glyph_of(words[k]);
        // A character without a glyph, such as a space, draws nothing but still takes its place,
        // because the position comes from k. This agrees with text_width.
        if (!g) continue;
        for (int row = 0; row < 5; ++row)
            for (int bit = 0; bit < 3; ++bit)
                if (g->rows[row] & (4 >> bit))
                    rect(cell, x + (int(k) * 4 + bit) * scale, y + row * scale, scale, scale, colour);
    }
}

void cell_index(Cell& cell, uint32_t colour) {
    // Smaller cells go unnumbered, as the digits would cover too much of the picture.
    if (cell.w < 24 || cell.h < 16) return;
    text(cell, 1, 1, std::to_string(cell.index), 1, colour);
}

}  // namespace standin
