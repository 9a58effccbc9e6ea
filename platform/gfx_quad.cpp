// The software renderer's textured quad. SDL's geometry path queues the
// vertices, turns each triangle's corners into whole pixels (doubled, so that
// pixel centres fall on odd values), and walks the triangle's bounding box
// testing the three edge functions at every pixel centre, with a top-left rule
// on the edges; a pixel inside takes the texel its barycentric weights give,
// truncated, and is blended by the generic blitter. Here each row's inside
// pixels are found at once (a triangle's row is one run), their texels
// stepped by exact integer increments instead of two divisions a pixel (one
// fixed-point step a coordinate, exact for the runs and areas the screen
// has, without a branch or a clamp where the whole run lies inside the
// texture), and the run fetched and
// blended into the back screen a chunk at a time: the same pixels, no
// allocation.
#include "platform/gfx_quad.h"

#include <algorithm>
#include <cstdint>

#include "platform/screen_size.h"

namespace {

constexpr int FIXED_BITS = 1;  // SDL's: half-pixel precision
// Corners and texels beyond this are held at it (where SDL's own integer
// steps overflow): their products then stay far inside 64 bits.
constexpr float CORNER_LIMIT = 1 << 15;

struct Point {
    int x, y;
};

// (b - a) x (c - a)
int64_t cross(const Point& a, const Point& b, int64_t cx, int64_t cy) {
    return static_cast<int64_t>(b.x - a.x) * (cy - a.y) - static_cast<int64_t>(b.y - a.y) * (cx - a.x);
}

bool is_top_left(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// One edge of a row: value + step * x + bias >= 0 for the pixels inside.
void keep_inside(int64_t value, int64_t step, int64_t bias, int64_t* first, int64_t* last) {
    if (step == 0) {
        if (value + bias < 0) *last = *first;
        return;
    }
    if (step > 0) {
        *first = std::max(*first, floor_div(-bias - value + step - 1, step));
    } else {
        *last = std::min(*last, floor_div(value + bias, -step) + 1);
    }
}

struct Triangle {
    Point s[3];  // texels
    Point d[3];  // doubled pixels
};

// Texel coordinates reaching the largest value are taken one in, as SDL's do:
// the interpolation reaches its corners' values.
void pull_in_largest(Point (&s)[3]) {
    const int min_x = std::min({s[0].x, s[1].x, s[2].x}), max_x = std::max({s[0].x, s[1].x, s[2].x});
    const int min_y = std::min({s[0].y, s[1].y, s[2].y}), max_y = std::max({s[0].y, s[1].y, s[2].y});
    for (Point& p : s) {
        if (max_x > min_x && p.x == max_x) --p.x;
        if (max_y > min_y && p.y == max_y) --p.y;
    }
}

SDL_Rect bounding_box(const Point (&d)[3]) {
    const int min_x = std::min({d[0].x, d[1].x, d[2].x}), max_x = std::max({d[0].x, d[1].x, d[2].x});
    const int min_y = std::min({d[0].y, d[1].y, d[2].y}), max_y = std::max({d[0].y, d[1].y, d[2].y});
    return SDL_Rect{min_x >> FIXED_BITS, min_y >> FIXED_BITS, (max_x - min_x) >> FIXED_BITS,
                    (max_y - min_y) >> FIXED_BITS};
}

// A texel coordinate along a run: n / area truncated, n growing by a fixed
// step a pixel; while n stays at or above 0 that is a floor, kept as a
// quotient and a remainder.
struct Stepper {
    int64_t quotient, remainder, step_quotient, step_remainder, area;
    void start(int64_t n, int64_t step, int64_t divisor) {
        area = divisor;
        quotient = floor_div(n, divisor);
        remainder = n - quotient * divisor;
        step_quotient = floor_div(step, divisor);
        step_remainder = step - step_quotient * divisor;
    }
    void next() {
        quotient += step_quotient;
        remainder += step_remainder;
        if (remainder >= area) {
            remainder -= area;
            ++quotient;
        }
    }
};

int clamp(int64_t value, int high) { return value < 0 ? 0 : (value > high ? high : static_cast<int>(value)); }

// n / area in 32.32 fixed point, rounded up. Stepped k times by a step also
// rounded up, it is at most k + 1 units above the true value, and below the
// next whole number by at least 2^32 / area units: so while area * (k + 1)
// stays under 2^32, its whole part is floor(n / area) exactly, for every n
// at or above 0.
constexpr int RUN_FRACTION_BITS = 32;
constexpr int64_t RUN_ONE = int64_t(1) << RUN_FRACTION_BITS;

int64_t fixed_quotient_up(int64_t n, int64_t area) {
    const int64_t whole = floor_div(n, area), left = n - whole * area;  // 0 <= left < area < 2^31
    return whole * RUN_ONE + (left * RUN_ONE + area - 1) / area;
}

bool fixed_steps_exact(int64_t area, int64_t count) { return area > 0 && area < RUN_ONE / (count + 1); }

// The texels of a run whose every texel lies inside the texture, each
// coordinate stepped in exact fixed point: no division, branch or clamp. A
// run along one row of the texture (the sky's and the ground's: the texture
// row changes only from one screen row to the next) steps x alone.
struct RunFetch {
    const uint32_t* pixels;
    int64_t pitch;
    int64_t x, y, step_x, step_y;  // 32.32
    void fetch(uint32_t* out, int64_t count) {
        const int64_t dx = step_x, dy = step_y;
        int64_t u = x, v = y;
        if (dy == 0) {
            const uint32_t* const row = pixels + (v >> RUN_FRACTION_BITS) * pitch;
            for (int64_t k = 0; k < count; ++k, u += dx) out[k] = row[u >> RUN_FRACTION_BITS];
        } else {
            const uint32_t* const texels = pixels;
            const int64_t rows = pitch;
            for (int64_t k = 0; k < count; ++k, u += dx, v += dy) {
                out[k] = texels[(v >> RUN_FRACTION_BITS) * rows + (u >> RUN_FRACTION_BITS)];
            }
        }
        x = u;
        y = v;
    }
};

// The run's texels are fetched a chunk at a time, and each chunk is blended
// into the screen while it is in the first cache.
constexpr int64_t CHUNK = 64;

// A triangle's texel steps along x, in 32.32 rounded up (its rows' own starts
// are found row by row).
struct FixedSteps {
    int64_t x, y;
};

void blend_run_inside(const QuadJob& job, int64_t nx, int64_t ny, const FixedSteps& steps, int64_t area, int64_t count,
                      const SpanBlend& blend, uint32_t* target) {
    RunFetch run{job.pixels, job.pitch, fixed_quotient_up(nx, area), fixed_quotient_up(ny, area), steps.x, steps.y};
    uint32_t chunk[CHUNK];
    for (int64_t done = 0; done < count; done += CHUNK) {
        const int64_t n = std::min(CHUNK, count - done);
        run.fetch(chunk, n);
        gfx_blend_span(blend, chunk, target + done, static_cast<int>(n));
    }
}

// A run some of whose texels fall outside the texture (held at its edge), or
// whose numerators go below 0, where SDL's division truncates towards 0.
void blend_run_held(const QuadJob& job, int64_t nx, int64_t ny, int64_t step_x, int64_t step_y, int64_t area,
                    int64_t count, const SpanBlend& blend, uint32_t* line, uint32_t* target) {
    const int high_x = job.texture_w - 1, high_y = job.texture_h - 1;
    const int64_t nx_end = nx + step_x * (count - 1), ny_end = ny + step_y * (count - 1);
    if (nx >= 0 && ny >= 0 && nx_end >= 0 && ny_end >= 0) {
        Stepper sx{}, sy{};
        sx.start(nx, step_x, area);
        sy.start(ny, step_y, area);
        for (int64_t k = 0; k < count; ++k) {
            line[k] =
                job.pixels[static_cast<int64_t>(clamp(sy.quotient, high_y)) * job.pitch + clamp(sx.quotient, high_x)];
            sx.next();
            sy.next();
        }
    } else {
        for (int64_t k = 0; k < count; ++k) {
            const int64_t tx = (nx + step_x * k) / area, ty = (ny + step_y * k) / area;
            line[k] = job.pixels[static_cast<int64_t>(clamp(ty, high_y)) * job.pitch + clamp(tx, high_x)];
        }
    }
    gfx_blend_span(blend, line, target, static_cast<int>(count));
}

// Whether every texel of the run lies inside the texture: the numerators
// move linearly, so their ends say it.
bool run_inside(int64_t n, int64_t n_end, int64_t area, int high) {
    return n >= 0 && n_end >= 0 && n / area <= high && n_end / area <= high;
}

struct Edges {
    int64_t row[3];   // the edge functions at the box's first pixel of the row
    int64_t step[3];  // along x
    int64_t down[3];  // along y
    int64_t bias[3];
};

void blit_triangle(const QuadJob& job, Triangle t, const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen,
                   int screen_pitch) {
    const Point* d = t.d;
    int64_t area = cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;
    const bool clockwise = area > 0;
    area = clockwise ? area : -area;
    pull_in_largest(t.s);
    const SDL_Rect box = bounding_box(t.d);
    SDL_Rect area_box;
    if (!SDL_IntersectRect(&box, &bounds, &area_box)) return;
    const int64_t px = static_cast<int64_t>(area_box.x) * (1 << FIXED_BITS) + 1;
    const int64_t py = static_cast<int64_t>(area_box.y) * (1 << FIXED_BITS) + 1;
    const int sign = clockwise ? 1 : -1;
    Edges e{};
    const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};  // edge i lies opposite corner i
    for (int i = 0; i < 3; ++i) {
        const Point& a = d[from[i]];
        const Point& b = d[to[i]];
        e.row[i] = sign * cross(a, b, px, py);
        e.step[i] = sign * static_cast<int64_t>(a.y - b.y) * (1 << FIXED_BITS);
        e.down[i] = sign * static_cast<int64_t>(b.x - a.x) * (1 << FIXED_BITS);
        e.bias[i] = is_top_left(a, b, clockwise) ? 0 : -1;
    }
    const int64_t s20x = t.s[0].x - t.s[2].x, s21x = t.s[1].x - t.s[2].x;
    const int64_t s20y = t.s[0].y - t.s[2].y, s21y = t.s[1].y - t.s[2].y;
    const int64_t base_x = static_cast<int64_t>(t.s[2].x) * area, base_y = static_cast<int64_t>(t.s[2].y) * area;
    const int64_t step_x = e.step[0] * s20x + e.step[1] * s21x, step_y = e.step[0] * s20y + e.step[1] * s21y;
    const int high_x = job.texture_w - 1, high_y = job.texture_h - 1;
    // Exact for every run the screen has unless the triangle is too big.
    const bool fixed_exact = fixed_steps_exact(area, SCREEN_WIDTH);
    const FixedSteps steps =
        fixed_exact ? FixedSteps{fixed_quotient_up(step_x, area), fixed_quotient_up(step_y, area)} : FixedSteps{0, 0};
    uint32_t line[SCREEN_WIDTH];
    for (int row = 0; row < area_box.h; ++row) {
        int64_t first = 0, last = area_box.w;
        for (int i = 0; i < 3; ++i) keep_inside(e.row[i], e.step[i], e.bias[i], &first, &last);
        if (first < last) {
            const int64_t w0 = e.row[0] + e.step[0] * first, w1 = e.row[1] + e.step[1] * first;
            const int64_t nx = w0 * s20x + w1 * s21x + base_x, ny = w0 * s20y + w1 * s21y + base_y;
            const int64_t count = last - first;
            const int64_t nx_end = nx + step_x * (count - 1), ny_end = ny + step_y * (count - 1);
            uint32_t* target = screen + static_cast<int64_t>(area_box.y + row) * screen_pitch + area_box.x + first;
            if (fixed_exact && run_inside(nx, nx_end, area, high_x) && run_inside(ny, ny_end, area, high_y)) {
                blend_run_inside(job, nx, ny, steps, area, count, blend, target);
            } else {
                blend_run_held(job, nx, ny, step_x, step_y, area, count, blend, line, target);
            }
        }
        for (int i = 0; i < 3; ++i) e.row[i] += e.down[i];
    }
}

// A float truncated to a whole number, held within CORNER_LIMIT.
int truncated(float value) {
    if (!(value > -CORNER_LIMIT)) return -static_cast<int>(CORNER_LIMIT);
    if (!(value < CORNER_LIMIT)) return static_cast<int>(CORNER_LIMIT);
    return static_cast<int>(value);
}

// A corner as SDL queues it: the texel truncated from the float coordinate
// times the texture's side, the pixel truncated and doubled.
void take_corner(const QuadJob& job, int corner, Point* s, Point* d) {
    s->x = truncated(job.u[corner] * static_cast<float>(job.texture_w));
    s->y = truncated(job.v[corner] * static_cast<float>(job.texture_h));
    d->x = truncated(job.x[corner]) * (1 << FIXED_BITS);
    d->y = truncated(job.y[corner]) * (1 << FIXED_BITS);
}

}  // namespace

void gfx_quad_blend(const QuadJob& job, const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen,
                    int screen_pitch) {
    if (job.texture_w <= 0 || job.texture_h <= 0 || bounds.w <= 0 || bounds.h <= 0) return;
    static const int TRIANGLES[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& corners : TRIANGLES) {
        Triangle t{};
        for (int k = 0; k < 3; ++k) take_corner(job, corners[k], &t.s[k], &t.d[k]);
        blit_triangle(job, t, bounds, blend, screen, screen_pitch);
    }
}
