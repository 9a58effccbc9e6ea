// The software renderer's rotate-and-scale, done without allocation. SDL's own
// rotate-copy makes a scaled copy of the cell, turns it into a fresh surface
// and blits that: six allocations a sprite. Here every pixel of the part of the
// turned box that is on screen is mapped back into the cell with the same
// fixed-point steps, a row at a time, and the row is blended straight into the
// back screen as SDL's blitter would have blended the turned surface.
#include "platform/gfx_rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/screen_size.h"

// The common sprite's texels are gathered eight at a time where the blender
// runs its AVX2 path (GCC and Clang on x86 build it for single functions).
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ZORVATH_ROTATE_AVX2 1
#include <immintrin.h>
#else
#define ZORVATH_ROTATE_AVX2 0
#endif

namespace {

constexpr double FIXED_ONE = 65536.0;
constexpr int FIXED_HALF = 1 << 15;
constexpr int FIXED_SHIFT = 16;
constexpr int FIXED_FRACTION = 0xffff;
constexpr double RADIANS_PER_DEGREE = 3.14159265358979323846 / 180.0;
constexpr double QUARTER_TURN = 90.0;

// The cell as the turn sees it: scaled to the target size by nearest steps of
// 16.16 fixed point, each starting half a step in.
struct ScaledCell {
    const uint32_t* pixels;
    int pitch;  // in pixels
    int w, h;   // the scaled size
    int64_t step_x, step_y;
};

uint32_t scaled_pixel(const ScaledCell& cell, int x, int y) {
    const int64_t sx = (cell.step_x / 2 + x * cell.step_x) >> FIXED_SHIFT;
    const int64_t sy = (cell.step_y / 2 + y * cell.step_y) >> FIXED_SHIFT;
    return cell.pixels[sy * cell.pitch + sx];
}

uint32_t channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xffu; }

// Two-by-two interpolation in 16.16, a channel at a time, truncating as SDL's.
uint32_t interpolate(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(channel(c00, shift)), b = static_cast<int>(channel(c01, shift));
        const int c = static_cast<int>(channel(c10, shift)), d = static_cast<int>(channel(c11, shift));
        const int t1 = ((((b - a) * ex) >> FIXED_SHIFT) + a) & 0xff;
        const int t2 = ((((d - c) * ex) >> FIXED_SHIFT) + c) & 0xff;
        const int value = ((((t2 - t1) * ey) >> FIXED_SHIFT) + t1) & 0xff;
        out |= static_cast<uint32_t>(value) << shift;
    }
    return out;
}

uint32_t unscaled_pixel(const ScaledCell& cell, int x, int y) {
    return cell.pixels[static_cast<int64_t>(y) * cell.pitch + x];
}

template <uint32_t (*PIXEL)(const ScaledCell&, int, int)>
uint32_t sample_nearest(const ScaledCell& cell, int sdx, int sdy, bool flip) {
    int dx = sdx >> FIXED_SHIFT;
    if (flip) dx = cell.w - 1 - dx;
    return PIXEL(cell, dx, sdy >> FIXED_SHIFT);
}

template <uint32_t (*PIXEL)(const ScaledCell&, int, int)>
uint32_t sample_smooth(const ScaledCell& cell, int sdx, int sdy, bool flip) {
    int dx = sdx >> FIXED_SHIFT;
    const int dy = sdy >> FIXED_SHIFT;
    if (flip) dx = cell.w - 1 - dx;
    uint32_t c00 = PIXEL(cell, dx, dy), c01 = PIXEL(cell, dx + 1, dy);
    uint32_t c10 = PIXEL(cell, dx, dy + 1), c11 = PIXEL(cell, dx + 1, dy + 1);
    if (flip) {
        std::swap(c00, c01);
        std::swap(c10, c11);
    }
    return interpolate(c00, c01, c10, c11, sdx & FIXED_FRACTION, sdy & FIXED_FRACTION);
}

int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Narrows [first, last) to the steps x where low <= start + x * step < high.
void keep_steps_within(int64_t start, int64_t step, int64_t low, int64_t high, int64_t* first, int64_t* last) {
    if (step == 0) {
        if (start < low || start >= high) *first = *last = 0;
        return;
    }
    int64_t from, to;  // inclusive
    if (step > 0) {
        from = floor_div(low - start + step - 1, step);
        to = floor_div(high - 1 - start, step);
    } else {
        from = floor_div(start - high, -step) + 1;
        to = floor_div(start - low, -step);
    }
    *first = std::max(*first, from);
    *last = std::min(*last, to + 1);
    if (*last <= *first) *first = *last = 0;  // none: an empty range stays empty
}

// The steps of one row whose sample lies inside the cell: nearest needs the
// pixel itself inside, smooth its right and lower neighbours too (the left
// one, mirrored).
void inside_steps(const ScaledCell& cell, bool smooth, bool flip, int sdx, int sdy, int icos, int isin, int count,
                  int64_t* first, int64_t* last) {
    constexpr int64_t ONE = int64_t(1) << FIXED_SHIFT;
    *first = 0;
    *last = count;
    const int64_t w = cell.w, h = cell.h;
    if (smooth) {
        keep_steps_within(sdx, icos, flip ? ONE : 0, flip ? w * ONE : (w - 1) * ONE, first, last);
        keep_steps_within(sdy, isin, 0, (h - 1) * ONE, first, last);
    } else {
        keep_steps_within(sdx, icos, 0, w * ONE, first, last);
        keep_steps_within(sdy, isin, 0, h * ONE, first, last);
    }
}

struct RowStart {
    int sdx, sdy;
    int64_t first, last;  // the steps with a sample inside the cell
};

// Whether any of `count` steps from start may land in [low, high): the
// row's ends bound it, so most rows that miss are passed without a division.
bool may_meet(int64_t start, int64_t step, int64_t count, int64_t low, int64_t high) {
    if (count <= 0) return false;
    const int64_t end = start + step * (count - 1);
    return std::max(start, end) >= low && std::min(start, end) < high;
}

// An unscaled nearest sample's column before the mirror is sdx's whole part:
// the steps that sample the drawn box, mirrored as the sample is.
void keep_steps_in_drawn_box(const RotateJob& job, int sdx, int sdy, int icos, int isin, int64_t* first,
                             int64_t* last) {
    constexpr int64_t ONE = int64_t(1) << FIXED_SHIFT;
    const SDL_Rect& box = job.drawn;
    const int64_t left = job.mirror ? job.cell_w - box.x - box.w : box.x;
    if (!may_meet(sdx, icos, *last - *first, left * ONE, (left + box.w) * ONE) ||
        !may_meet(sdy, isin, *last - *first, int64_t(box.y) * ONE, int64_t(box.y + box.h) * ONE)) {
        *first = *last = 0;
        return;
    }
    keep_steps_within(sdx, icos, left * ONE, (left + box.w) * ONE, first, last);
    keep_steps_within(sdy, isin, int64_t(box.y) * ONE, int64_t(box.y + box.h) * ONE, first, last);
}

// Only the steps with a sample are written: the rest of the box is transparent.
template <uint32_t (*SAMPLE)(const ScaledCell&, int, int, bool)>
void write_row(const ScaledCell& cell, bool flip, int icos, int isin, const RowStart& row, uint32_t* line) {
    int sdx = row.sdx + static_cast<int>(row.first) * icos;
    int sdy = row.sdy + static_cast<int>(row.first) * isin;
    const ScaledCell local = cell;  // the stores below may not alias it
    for (int64_t x = row.first; x < row.last; ++x) {
        line[x] = SAMPLE(local, sdx, sdy, flip);
        sdx += icos;
        sdy += isin;
    }
}

// The common sprite: nearest, in its own size, not mirrored.
void write_plain_row(const ScaledCell& cell, bool, int icos, int isin, const RowStart& row, uint32_t* line) {
    int sdx = row.sdx + static_cast<int>(row.first) * icos;
    int sdy = row.sdy + static_cast<int>(row.first) * isin;
    const uint32_t* const pixels = cell.pixels;
    const int64_t pitch = cell.pitch;
    for (int64_t x = row.first; x < row.last; ++x) {
        line[x] = pixels[(sdy >> FIXED_SHIFT) * pitch + (sdx >> FIXED_SHIFT)];
        sdx += icos;
        sdy += isin;
    }
}

#if ZORVATH_ROTATE_AVX2
// The common sprite eight pixels at a time where the machine has AVX2: the
// same steps in eight lanes, the texels gathered. Every index is inside the
// cell's sheet, far below 2^31.
__attribute__((target("avx2"))) void write_plain_row_wide(const ScaledCell& cell, bool flip, int icos, int isin,
                                                          const RowStart& row, uint32_t* line) {
    constexpr int LANES = 8;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int sdx = row.sdx + static_cast<int>(row.first) * icos;
    const int sdy = row.sdy + static_cast<int>(row.first) * isin;
    __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(sdx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(icos)));
    __m256i ys = _mm256_add_epi32(_mm256_set1_epi32(sdy), _mm256_mullo_epi32(lane, _mm256_set1_epi32(isin)));
    const __m256i step_x = _mm256_set1_epi32(icos * LANES), step_y = _mm256_set1_epi32(isin * LANES);
    const __m256i pitch = _mm256_set1_epi32(cell.pitch);
    const int* const texels = reinterpret_cast<const int*>(cell.pixels);
    int64_t x = row.first;
    for (; x + LANES <= row.last; x += LANES) {
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(ys, FIXED_SHIFT), pitch),
                                               _mm256_srai_epi32(xs, FIXED_SHIFT));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), _mm256_i32gather_epi32(texels, index, 4));
        xs = _mm256_add_epi32(xs, step_x);
        ys = _mm256_add_epi32(ys, step_y);
    }
    const RowStart tail = {row.sdx, row.sdy, x, row.last};
    write_plain_row(cell, flip, icos, isin, tail, line);
}
#endif

using RowWriter = void (*)(const ScaledCell&, bool, int, int, const RowStart&, uint32_t*);

RowWriter choose_row_writer(bool smooth, bool scaled, bool flip) {
    if (smooth) return scaled ? write_row<sample_smooth<scaled_pixel>> : write_row<sample_smooth<unscaled_pixel>>;
#if ZORVATH_ROTATE_AVX2
    if (!scaled && !flip && gfx_blend_path() == BLEND_PATH_AVX2) return write_plain_row_wide;
#endif
    if (!scaled && !flip) return write_plain_row;
    return scaled ? write_row<sample_nearest<scaled_pixel>> : write_row<sample_nearest<unscaled_pixel>>;
}

// A turn by a whole number of quarter turns is a plain copy in SDL.
bool quarter_turns(double degrees, int* turns) {
    const int whole = static_cast<int>(degrees / QUARTER_TURN);
    if (whole != degrees / QUARTER_TURN) return false;
    *turns = ((whole % 4) + 4) % 4;
    return true;
}

// The turned box in target-relative pixels: the corner pixels' centres
// turned about the centre, rounded outwards.
SDL_Rect turned_box(const RotateJob& job, double sine, double cosine) {
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    const double xs[2] = {0.5 - job.center_x, job.target.w - 0.5 - job.center_x};
    const double ys[2] = {0.5 - job.center_y, job.target.h - 0.5 - job.center_y};
    bool first = true;
    for (const double x : xs) {
        for (const double y : ys) {
            const double tx = x * cosine - y * sine, ty = x * sine + y * cosine;
            min_x = first ? tx : std::min(min_x, tx);
            max_x = first ? tx : std::max(max_x, tx);
            min_y = first ? ty : std::min(min_y, ty);
            max_y = first ? ty : std::max(max_y, ty);
            first = false;
        }
    }
    const int left = static_cast<int>(std::floor(min_x + job.center_x));
    const int top = static_cast<int>(std::floor(min_y + job.center_y));
    const int right = static_cast<int>(std::ceil(max_x + job.center_x));
    const int bottom = static_cast<int>(std::ceil(max_y + job.center_y));
    return SDL_Rect{left, top, right - left, bottom - top};
}

struct Turn {
    int icos, isin;  // 16.16 steps along a row, the sine reversed: screen turns are clockwise
    SDL_Rect box;    // target-relative
    // A whole number of quarter turns is SDL's exact copy of the cell's pixels
    // in turned order: the box's top-left pixel samples this pixel of the
    // (scaled) cell, and each row the next one down the turned cell.
    bool quarter;
    int start_x, start_y;
};

Turn plan_turn(const RotateJob& job) {
    const double radians = job.degrees * RADIANS_PER_DEGREE;
    const double sine = std::sin(radians), cosine = std::cos(radians);
    SDL_Rect box = turned_box(job, sine, cosine);
    int turns = 0;
    if (!quarter_turns(job.degrees, &turns)) {
        return Turn{static_cast<int>(cosine * FIXED_ONE), static_cast<int>(-sine * FIXED_ONE), box, false, 0, 0};
    }
    // SDL keeps the box's corner from the turned corners above and only sets
    // its sides to the cell's, swapped for a quarter turn either way.
    static const int COS[4] = {1, 0, -1, 0}, SIN[4] = {0, -1, 0, 1};
    const bool sideways = (turns & 1) != 0;
    box.w = sideways ? job.target.h : job.target.w;
    box.h = sideways ? job.target.w : job.target.h;
    const int last_x = job.target.w - 1, last_y = job.target.h - 1;
    const int START_X[4] = {0, 0, last_x, last_x}, START_Y[4] = {0, last_y, last_y, 0};
    return Turn{COS[turns] * static_cast<int>(FIXED_ONE),
                SIN[turns] * static_cast<int>(FIXED_ONE),
                box,
                true,
                START_X[turns],
                START_Y[turns]};
}

// Where a row of the box starts sampling the cell, in 16.16, before the skip
// of the columns left of the bounds. A free turn starts each row from the
// box's left edge, as SDL's does, then steps; a quarter turn starts on a
// whole pixel and steps whole pixels.
void row_start(const RotateJob& job, const Turn& turn, int row, int* sdx, int* sdy) {
    if (turn.quarter) {
        // Down the box is along the turned cell's next row: (-sine, cosine).
        *sdx = (turn.start_x << FIXED_SHIFT) - row * turn.isin;
        *sdy = (turn.start_y << FIXED_SHIFT) + row * turn.icos;
        return;
    }
    const int cx = static_cast<int>(job.center_x * FIXED_ONE), cy = static_cast<int>(job.center_y * FIXED_ONE);
    const double src_x = turn.box.x + 0.5 - job.center_x;
    const double src_y = turn.box.y + row + 0.5 - job.center_y;
    *sdx = static_cast<int>((turn.icos * src_x - turn.isin * src_y) + cx - FIXED_HALF);
    *sdy = static_cast<int>((turn.isin * src_x + turn.icos * src_y) + cy - FIXED_HALF);
}

// A sheet's rows lie a pitch apart, too far for the machine to see the next
// one coming: the rows a copy will read (and the screen rows it will blend
// into) are asked for a few rows ahead.
constexpr int PREFETCH_ROWS = 4;
constexpr int CACHE_LINE_BYTES = 64;

void prefetch_row(const uint32_t* row, int count) {
    const char* from = reinterpret_cast<const char*>(row);
    const char* end = reinterpret_cast<const char*>(row + count);
    for (; from < end; from += CACHE_LINE_BYTES) __builtin_prefetch(from);
    __builtin_prefetch(end - 1);
}

// The drawn box copied out of its sheet into a buffer of its own, rows a
// pitch apart that is no multiple of a cache line's sixteen pixels: a turned
// row steps through many of the cell's rows, and a sheet's rows lie a power
// of two apart, so they would share a few cache sets and evict each other
// at every step. The copy's cell is the box itself, and the samples are
// moved by whole pixels onto it: the bounds and the sample of each step are
// the same as in the sheet.
constexpr int PACKED_CAPACITY = 256 * 256;  // pixels
constexpr int CACHE_LINE_PIXELS = 16;
uint32_t packed_pixels[PACKED_CAPACITY];

struct PackedBox {
    const uint32_t* pixels;  // null: the box is sampled in its sheet
    RotateJob job;           // the job as the copy's bounds see it
    ScaledCell cell;
    int shift_x, shift_y;  // 16.16, taken off each row's start
};

PackedBox pack_drawn_box(const RotateJob& job) {
    const SDL_Rect& box = job.drawn;
    const int pitch = box.w % CACHE_LINE_PIXELS == 0 ? box.w + 1 : box.w;
    PackedBox packed{};
    if (static_cast<int64_t>(pitch) * box.h > PACKED_CAPACITY) return packed;
    for (int y = 0; y < box.h; ++y) {
        const uint32_t* from = job.pixels + static_cast<int64_t>(box.y + y) * job.pitch + box.x;
        if (y + PREFETCH_ROWS < box.h) prefetch_row(from + static_cast<int64_t>(PREFETCH_ROWS) * job.pitch, box.w);
        std::copy(from, from + box.w, packed_pixels + static_cast<int64_t>(y) * pitch);
    }
    packed.pixels = packed_pixels;
    packed.job = job;
    packed.job.pixels = packed_pixels;
    packed.job.pitch = pitch;
    packed.job.cell_w = box.w;
    packed.job.cell_h = box.h;
    packed.job.drawn = SDL_Rect{0, 0, box.w, box.h};
    packed.cell = ScaledCell{packed_pixels, pitch, box.w, box.h, int64_t(1) << FIXED_SHIFT, int64_t(1) << FIXED_SHIFT};
    // A mirrored sample's column is counted from the cell's right edge.
    const int left = job.mirror ? job.cell_w - box.x - box.w : box.x;
    packed.shift_x = left << FIXED_SHIFT;
    packed.shift_y = box.y << FIXED_SHIFT;
    return packed;
}

}  // namespace

bool gfx_rotate_blend(const RotateJob& job, const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen,
                      int screen_pitch) {
    if (job.target.w <= 0 || job.target.h <= 0 || job.cell_w <= 0 || job.cell_h <= 0) return false;
    const Turn turn = plan_turn(job);
    const SDL_Rect on_target = {job.target.x + turn.box.x, job.target.y + turn.box.y, turn.box.w, turn.box.h};
    SDL_Rect area;
    if (!SDL_IntersectRect(&on_target, &bounds, &area) || area.w > SCREEN_WIDTH) return false;
    const ScaledCell cell = {job.pixels,
                             job.pitch,
                             job.target.w,
                             job.target.h,
                             (static_cast<int64_t>(job.cell_w) << FIXED_SHIFT) / job.target.w,
                             (static_cast<int64_t>(job.cell_h) << FIXED_SHIFT) / job.target.h};
    const int skip_x = area.x - on_target.x, skip_y = area.y - on_target.y;
    const bool scaled = job.target.w != job.cell_w || job.target.h != job.cell_h;
    // SDL's quarter turns copy the pixels, smooth or not.
    const bool smooth = job.smooth && !turn.quarter;
    const RowWriter write = choose_row_writer(smooth, scaled, job.mirror);
    const bool drawn_only = !smooth && !scaled && job.drawn.w >= 0 && gfx_blend_leaves_clear_pixels(blend);
    if (drawn_only && (job.drawn.w <= 0 || job.drawn.h <= 0)) return true;  // nothing to blend
    PackedBox packed{};
    if (drawn_only) packed = pack_drawn_box(job);
    const RotateJob* bounds_job = drawn_only && packed.pixels ? &packed.job : &job;
    const ScaledCell sampled = drawn_only && packed.pixels ? packed.cell : cell;
    uint32_t line[SCREEN_WIDTH];
    for (int row = 0; row < area.h; ++row) {
        RowStart start{};
        row_start(job, turn, row + skip_y, &start.sdx, &start.sdy);
        start.sdx += skip_x * turn.icos;
        start.sdy += skip_x * turn.isin;
        // The drawn box lies inside the cell: its bounds are the only ones.
        if (drawn_only) {
            start.sdx -= packed.shift_x;
            start.sdy -= packed.shift_y;
            start.first = 0;
            start.last = area.w;
            keep_steps_in_drawn_box(*bounds_job, start.sdx, start.sdy, turn.icos, turn.isin, &start.first, &start.last);
        } else {
            inside_steps(cell, smooth, job.mirror, start.sdx, start.sdy, turn.icos, turn.isin, area.w, &start.first,
                         &start.last);
        }
        if (start.last <= start.first) continue;
        write(sampled, job.mirror, turn.icos, turn.isin, start, line);
        uint32_t* out = screen + static_cast<int64_t>(area.y + row) * screen_pitch + area.x;
        gfx_blend_span(blend, line + start.first, out + start.first, static_cast<int>(start.last - start.first));
    }
    return true;
}

void gfx_stretch_blend(const uint32_t* pixels, int pitch, int cell_w, int cell_h, const SDL_Rect& target,
                       const SDL_Rect& bounds, const SpanBlend& blend, uint32_t* screen, int screen_pitch) {
    SDL_Rect area;
    if (cell_w <= 0 || cell_h <= 0 || !SDL_IntersectRect(&target, &bounds, &area) || area.w > SCREEN_WIDTH) return;
    const int skip_x = area.x - target.x, skip_y = area.y - target.y;
    const bool scaled = target.w != cell_w || target.h != cell_h;
    const ScaledCell cell = {pixels,
                             pitch,
                             target.w,
                             target.h,
                             (static_cast<int64_t>(cell_w) << FIXED_SHIFT) / target.w,
                             (static_cast<int64_t>(cell_h) << FIXED_SHIFT) / target.h};
    uint32_t line[SCREEN_WIDTH];
    for (int row = 0; row < area.h; ++row) {
        uint32_t* out = screen + static_cast<int64_t>(area.y + row) * screen_pitch + area.x;
        if (!scaled) {
            const uint32_t* from = pixels + static_cast<int64_t>(skip_y + row) * pitch + skip_x;
            if (row + PREFETCH_ROWS < area.h) {
                prefetch_row(from + static_cast<int64_t>(PREFETCH_ROWS) * pitch, area.w);
                prefetch_row(out + static_cast<int64_t>(PREFETCH_ROWS) * screen_pitch, area.w);
            }
            gfx_blend_span(blend, from, out, area.w);
            continue;
        }
        for (int x = 0; x < area.w; ++x) line[x] = scaled_pixel(cell, skip_x + x, skip_y + row);
        gfx_blend_span(blend, line, out, area.w);
    }
}
