// SDL's blitters for 32-bit ARGB onto 32-bit ARGB, pixel for pixel:
// - unscaled alpha blending without modulation goes through its per-pixel alpha
//   blitter: out = (s * a >> 8) + (d * (255 - a) >> 8) a channel at a time (the
//   alpha channel with 255 for s), alpha 0 left alone, alpha 255 copied;
// - everything else through its generic blitter: the source modulated
//   (c * m / 255), premultiplied by its alpha (c * a / 255), then
//   out = s + d * (255 - a) / 255 for alpha blending, or min(s + d, 255) for
//   additive drawing, which keeps the destination's alpha.
// A pixel of alpha 0 leaves the screen as it was under every blend, so the
// colour key costs one test.
#include "platform/gfx_blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The AVX2 blends are built where the compiler can target AVX2 for single
// functions (GCC and Clang on x86) and run where the machine has it.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ZORVATH_BLEND_AVX2 1
#include <immintrin.h>
#else
#define ZORVATH_BLEND_AVX2 0
#endif

namespace {

// Serves both as the opaque alpha and as the largest channel value, so FULL - a is the share of
// the screen that stays.
constexpr uint32_t FULL = 255;
// Leaves eight empty bits above blue and above red, room for two 8-bit products in one 32-bit
// multiply.
constexpr uint32_t RED_BLUE = 0x00ff00ffu;

// x / 255 for 0 <= x <= 255 * 255.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t red(uint32_t p) { return (p >> 16) & FULL; }
inline uint32_t green(uint32_t p) { return (p >> 8) & FULL; }
inline uint32_t blue(uint32_t p) { return p & FULL; }
// Nothing is masked here: a channel above 255 would spill into its neighbour, so callers must pass
// values that fit a byte.
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// The two spans must not overlap, as memcpy requires, and count must not be negative, since the
// cast would turn it into a huge size. gfx_blend_span passes on positive counts alone.
void copy_span(const SpanBlend&, const uint32_t* src, uint32_t* dst, int count) {
    std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
}

// Alpha is scaled like the colours, and pixels of alpha 0 are written too, since this is a copy. A
// channel of 200 under a modulation of 128 gives 25600 / 255 = 100; a modulation of 255 returns
// the channel unchanged.
void modulate_span(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        dst[i] = pack(div255((s >> 24) * m.mod_a), div255(red(s) * m.mod_r), div255(green(s) * m.mod_g),
                      div255(blue(s) * m.mod_b));
    }
}

// Both early outs are part of the result, not just shortcuts. The shift divides by 256 where 255
// is the full weight, so the mixing formula would turn an untouched screen value of 200 into 200 *
// 255 >> 8 = 199, and an opaque source value of 200 into 199 as well.
void alpha_plain_pixels(const uint32_t* src, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        if (a == FULL) {
            dst[i] = s;
            continue;
        }
        const uint32_t d = dst[i], keep = FULL - a;
        // Red and blue side by side: each product stays within its 16 bits.
        const uint32_t rb = ((((s & RED_BLUE) * a) >> 8) & RED_BLUE) + ((((d & RED_BLUE) * keep) >> 8) & RED_BLUE);
        // Green is worked out apart, as its product would run into red's bits if all three shared
        // one multiply. The two shifted terms add up to at most 253, so no sum here carries into
        // the next channel.
        const uint32_t g = ((green(s) * a) >> 8) + ((green(d) * keep) >> 8);
        // Over an opaque screen pixel this gives 253 for each alpha from 1 to 254: at a = 128 it
        // is 127 + 126. The generic blend in alpha_pixels gives 255 there, so the two cannot stand
        // in for each other.
        const uint32_t alpha = ((FULL * a) >> 8) + (((d >> 24) * keep) >> 8);
        dst[i] = (alpha << 24) | rb | (g << 8);
    }
}

// The generic alpha blend, with exact division by 255. Red 200 at alpha 128 without modulation,
// over red 100, becomes 100 + 127 * 100 / 255 = 100 + 49 = 149.
void alpha_pixels(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        // Tests the source's own alpha, before modulation. This one only saves work: with a = 0
        // the colours premultiply to 0, keep is 255, and the formula gives back the screen pixel
        // exactly.
        if ((s >> 24) == 0) continue;
        const uint32_t a = div255((s >> 24) * m.mod_a), keep = FULL - a;
        // Modulation and premultiplying each round down on their own, and merging them would
        // change pixels. A channel of 5 with modulation 100 and a = 200 gives 500 / 255 = 1, then
        // 200 / 255 = 0, while a single division by 255 * 255 would give 1.
        const uint32_t r = div255(div255(red(s) * m.mod_r) * a), g = div255(div255(green(s) * m.mod_g) * a),
                       b = div255(div255(blue(s) * m.mod_b) * a);
        const uint32_t d = dst[i];
        // No clamp is needed: a premultiplied channel is at most a and the screen's share at most
        // 255 - a, so each sum fits its byte as pack requires.
        dst[i] = pack(a + div255(keep * (d >> 24)), r + div255(keep * red(d)), g + div255(keep * green(d)),
                      b + div255(keep * blue(d)));
    }
}

inline uint32_t add_channel(uint32_t s, uint32_t d) { return s + d > FULL ? FULL : s + d; }

// The source is prepared as in alpha_pixels, but the screen is not dimmed first, so sums can reach
// 510 and need the clamp: 200 over 100 gives 255.
void add_pixels(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t s = src[i];
        if ((s >> 24) == 0) continue;
        const uint32_t a = div255((s >> 24) * m.mod_a);
        const uint32_t r = div255(div255(red(s) * m.mod_r) * a), g = div255(div255(green(s) * m.mod_g) * a),
                       b = div255(div255(blue(s) * m.mod_b) * a);
        const uint32_t d = dst[i];
        // The screen's alpha byte is carried over in place; a has done its work in the
        // premultiplied colours.
        dst[i] = (d & 0xff000000u) | (add_channel(r, red(d)) << 16) | (add_channel(g, green(d)) << 8) |
                 add_channel(b, blue(d));
    }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes (B, G, R, A of two pixels a register),
// the same arithmetic as above; groups of four keyed pixels are skipped whole.
struct Lanes {
    // low holds the first two pixels in memory order and high the last two; packing low then high
    // restores the order.
    __m128i low, high;
};

// Interleaving with zero bytes extends each 8-bit channel to an unsigned 16-bit lane, wide enough
// for a product of two bytes.
inline Lanes widen(__m128i p) {
    const __m128i zero = _mm_setzero_si128();
    return Lanes{_mm_unpacklo_epi8(p, zero), _mm_unpackhi_epi8(p, zero)};
}

// Each pixel's alpha lane copied into its four lanes.
inline __m128i spread_alpha(__m128i lanes) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xff), 0xff); }

// x / 255 in each lane, for x <= 255 * 255.
inline __m128i div255_lanes(__m128i x) {
    // The largest input, 65025, grows to 65025 + 1 + 254 = 65280, which still fits an unsigned
    // lane. The shifts must be the logical ones, because lanes above 32767 would count as negative
    // in an arithmetic shift.
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// ORed over a spread alpha, this forces the multiplier of the alpha lane to 255 and leaves those
// of the colour lanes alone, so one multiply serves all four channels.
inline __m128i alpha_lane_mask() { return _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0); }

// Mixes two pixels with the truncating shift of alpha_plain_pixels, but without its special cases
// for alpha 0 and 255; the caller has to put those pixels right afterwards.
inline __m128i blend_plain_lanes(__m128i s, __m128i d) {
    const __m128i full = _mm_set1_epi16(0xff);
    const __m128i a = spread_alpha(s);
    const __m128i times_s = _mm_or_si128(a, alpha_lane_mask());  // alpha: times 255
    // For a value of 0 to 255, XOR with 255 is the same as 255 minus it.
    const __m128i times_d = _mm_xor_si128(a, full);
    // mullo keeps the low 16 bits of a product, which is all of it here, since 255 * 255 = 65025.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, times_s), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, times_d), 8));
}

// Works bit by bit, so the mask must be all ones or all zeros across whatever is to be chosen as a
// unit: a whole pixel from a compare, or a single byte from a constant.
inline __m128i pick(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Classifies four pixels by alpha and takes the cheapest way that gives the scalar result: skip
// them, store them as they are, or blend and repair. The loads and stores are unaligned ones, so
// src and dst need only pixel alignment.
void alpha_plain_span(const SpanBlend&, const uint32_t* src, uint32_t* dst, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_and_si128(s, opaque);
        const __m128i keyed = _mm_cmpeq_epi32(alpha, zero), solid = _mm_cmpeq_epi32(alpha, opaque);
        // Each of the 16 mask bits stands for a byte, so 0xffff means that all four pixels
        // matched. The screen is not even read in this case.
        if (_mm_movemask_epi8(keyed) == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const Lanes sl = widen(s), dl = widen(d);
        const __m128i mixed = _mm_packus_epi16(blend_plain_lanes(sl.low, dl.low), blend_plain_lanes(sl.high, dl.high));
        // In a mixed group the clear and opaque pixels went through the formula too and may have
        // come out one too low, so the screen's or the source's own value replaces them.
        _mm_storeu_si128(out, pick(keyed, d, pick(solid, s, mixed)));
    }
    // The scalar code finishes the last 0 to 3 pixels, or the whole span when it is shorter than
    // four.
    alpha_plain_pixels(src + i, dst + i, count - i);
}

// The source modulated and premultiplied: B, G, R times their alpha, alpha itself.
inline __m128i premultiplied_lanes(__m128i s, __m128i modulation) {
    // The alpha lane is modulated along with the colours, and it is this modulated alpha that the
    // next step spreads, as alpha_pixels does with a.
    const __m128i modulated = div255_lanes(_mm_mullo_epi16(s, modulation));
    const __m128i times = _mm_or_si128(spread_alpha(modulated), alpha_lane_mask());
    // In the alpha lane the multiplier is 255, so the division gives the modulated alpha back
    // unchanged.
    return div255_lanes(_mm_mullo_epi16(modulated, times));
}

inline __m128i modulation_lanes(const SpanBlend& m) {
    const short b = static_cast<short>(m.mod_b), g = static_cast<short>(m.mod_g), r = static_cast<short>(m.mod_r),
                a = static_cast<short>(m.mod_a);
    // _mm_set_epi16 takes the highest lane first, so a, r, g, b here lines up with the B, G, R, A
    // order that widen produces. The modulations must be 0 to 255 for the products to fit their
    // lanes.
    return _mm_set_epi16(a, r, g, b, a, r, g, b);
}

// The lane form of alpha_pixels for two pixels. Each result is at most 255, so the pack that
// follows never has to clip.
inline __m128i blend_lanes(__m128i s, __m128i d, __m128i modulation) {
    const __m128i p = premultiplied_lanes(s, modulation);
    const __m128i keep = _mm_xor_si128(spread_alpha(p), _mm_set1_epi16(0xff));
    return _mm_add_epi16(p, div255_lanes(_mm_mullo_epi16(d, keep)));
}

// Unlike alpha_plain_span this needs no repair of clear pixels in a mixed group: their
// premultiplied lanes are 0 and the screen's weight is 255, which the exact division turns back
// into the same value.
void alpha_span(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i modulation = modulation_lanes(m);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero)) == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        const Lanes sl = widen(s), dl = widen(d);
        _mm_storeu_si128(
            out, _mm_packus_epi16(blend_lanes(sl.low, dl.low, modulation), blend_lanes(sl.high, dl.high, modulation)));
    }
    alpha_pixels(m, src + i, dst + i, count - i);
}

void add_span(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i modulation = modulation_lanes(m);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), zero)) == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(out);
        const Lanes sl = widen(s), dl = widen(d);
        // The sums saturate at 255 as they are packed; the screen keeps its alpha.
        const __m128i sums = _mm_packus_epi16(_mm_add_epi16(premultiplied_lanes(sl.low, modulation), dl.low),
                                              _mm_add_epi16(premultiplied_lanes(sl.high, modulation), dl.high));
        // The alpha bytes of the sums are meaningless and are thrown away here: the opaque mask
        // takes alpha from the screen and the three colours from the sums.
        _mm_storeu_si128(out, pick(opaque, d, sums));
    }
    add_pixels(m, src + i, dst + i, count - i);
}

// A modulated copy, four pixels at a time.
void modulate_span_sse2(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    // There is no skip for clear groups in this loop: a copy has to write those pixels as well.
    const __m128i modulation = modulation_lanes(m);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const Lanes sl = widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_packus_epi16(div255_lanes(_mm_mullo_epi16(sl.low, modulation)),
                                          div255_lanes(_mm_mullo_epi16(sl.high, modulation))));
    }
    modulate_span(m, src + i, dst + i, count - i);
}

#if ZORVATH_BLEND_AVX2
// Eight pixels at a time, for machines with AVX2 (chosen when the game
// starts): the 256-bit unpacks and packs work on each 128-bit half as the
// SSE2 ones do, so the pixels come back in their order.
#define AVX2_FUNCTION __attribute__((target("avx2")))

// The halves are split per 128 bits: low holds pixels 0, 1, 4 and 5, high holds 2, 3, 6 and 7.
// Only a pack of low with high, which works per half too, brings them back to 0 to 7.
struct WideLanes {
    __m256i low, high;
};

// AVX2_FUNCTION is needed on each helper as well as on the span functions, because the compiler
// accepts and inlines AVX2 intrinsics only in functions built for that target.
AVX2_FUNCTION inline WideLanes widen_wide(__m256i p) {
    const __m256i zero = _mm256_setzero_si256();
    return WideLanes{_mm256_unpacklo_epi8(p, zero), _mm256_unpackhi_epi8(p, zero)};
}

AVX2_FUNCTION inline __m256i spread_alpha_wide(__m256i lanes) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xff), 0xff);
}

AVX2_FUNCTION inline __m256i div255_wide(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

AVX2_FUNCTION inline __m256i alpha_lane_mask_wide() {
    return _mm256_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 0, 0, 0);
}

AVX2_FUNCTION inline __m256i pick_wide(__m256i mask, __m256i yes, __m256i no) {
    return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

AVX2_FUNCTION inline __m256i load_wide(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

AVX2_FUNCTION inline void store_wide(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The 256-bit movemask fills all 32 bits of an int, so the full mask reads as -1 where the SSE2
// loops compare with 0xffff.
constexpr int ALL_BYTES_WIDE = -1;  // a 256-bit movemask with every byte set

// As in blend_plain_lanes, pixels of alpha 0 and 255 come out slightly wrong and rely on the
// caller's picks.
AVX2_FUNCTION inline __m256i blend_plain_wide(__m256i s, __m256i d) {
    const __m256i full = _mm256_set1_epi16(0xff);
    const __m256i a = spread_alpha_wide(s);
    const __m256i times_s = _mm256_or_si256(a, alpha_lane_mask_wide());
    const __m256i times_d = _mm256_xor_si256(a, full);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, times_s), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, times_d), 8));
}

// The same three cases as alpha_plain_span, decided for eight pixels at once. Both must keep
// giving the same pixels, since one span can run through both and through the scalar code.
AVX2_FUNCTION void alpha_plain_span_avx2(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load_wide(src + i);
        const __m256i alpha = _mm256_and_si256(s, opaque);
        const __m256i keyed = _mm256_cmpeq_epi32(alpha, zero), solid = _mm256_cmpeq_epi32(alpha, opaque);
        if (_mm256_movemask_epi8(keyed) == ALL_BYTES_WIDE) continue;
        if (_mm256_movemask_epi8(solid) == ALL_BYTES_WIDE) {
            store_wide(dst + i, s);
            continue;
        }
        const __m256i d = load_wide(dst + i);
        const WideLanes sl = widen_wide(s), dl = widen_wide(d);
        const __m256i mixed = _mm256_packus_epi16(blend_plain_wide(sl.low, dl.low), blend_plain_wide(sl.high, dl.high));
        store_wide(dst + i, pick_wide(keyed, d, pick_wide(solid, s, mixed)));
    }
    // Hands on the last 0 to 7 pixels: a span of 15 is done as 8 here, 4 in SSE2 and 3 in plain
    // C++.
    alpha_plain_span(m, src + i, dst + i, count - i);
}

AVX2_FUNCTION inline __m256i modulation_wide(const SpanBlend& m) {
    const short b = static_cast<short>(m.mod_b), g = static_cast<short>(m.mod_g), r = static_cast<short>(m.mod_r),
                a = static_cast<short>(m.mod_a);
    return _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
}

AVX2_FUNCTION inline __m256i premultiplied_wide(__m256i s, __m256i modulation) {
    const __m256i modulated = div255_wide(_mm256_mullo_epi16(s, modulation));
    const __m256i times = _mm256_or_si256(spread_alpha_wide(modulated), alpha_lane_mask_wide());
    return div255_wide(_mm256_mullo_epi16(modulated, times));
}

AVX2_FUNCTION inline __m256i blend_wide(__m256i s, __m256i d, __m256i modulation) {
    const __m256i p = premultiplied_wide(s, modulation);
    const __m256i keep = _mm256_xor_si256(spread_alpha_wide(p), _mm256_set1_epi16(0xff));
    return _mm256_add_epi16(p, div255_wide(_mm256_mullo_epi16(d, keep)));
}

// Looks at the alpha before modulation, so it agrees with the skip tests of the narrower paths.
AVX2_FUNCTION inline bool all_keyed_wide(__m256i s) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), _mm256_setzero_si256())) ==
           ALL_BYTES_WIDE;
}

// Clear pixels beside visible ones need no pick, for the same reason as in alpha_span: the exact
// division returns the screen's value.
AVX2_FUNCTION void alpha_span_avx2(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    const __m256i modulation = modulation_wide(m);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load_wide(src + i);
        if (all_keyed_wide(s)) continue;
        const __m256i d = load_wide(dst + i);
        const WideLanes sl = widen_wide(s), dl = widen_wide(d);
        store_wide(dst + i, _mm256_packus_epi16(blend_wide(sl.low, dl.low, modulation),
                                                blend_wide(sl.high, dl.high, modulation)));
    }
    alpha_span(m, src + i, dst + i, count - i);
}

AVX2_FUNCTION void add_span_avx2(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i modulation = modulation_wide(m);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = load_wide(src + i);
        if (all_keyed_wide(s)) continue;
        const __m256i d = load_wide(dst + i);
        const WideLanes sl = widen_wide(s), dl = widen_wide(d);
        // A sum can reach 510, still positive as a signed 16-bit lane, so the unsigned saturating
        // pack limits it to 255 just as add_channel does.
        const __m256i sums = _mm256_packus_epi16(_mm256_add_epi16(premultiplied_wide(sl.low, modulation), dl.low),
                                                 _mm256_add_epi16(premultiplied_wide(sl.high, modulation), dl.high));
        store_wide(dst + i, pick_wide(opaque, d, sums));
    }
    add_span(m, src + i, dst + i, count - i);
}

// Clear pixels are written here too, so each group of eight is stored without a test.
AVX2_FUNCTION void modulate_span_avx2(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) {
    const __m256i modulation = modulation_wide(m);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const WideLanes sl = widen_wide(load_wide(src + i));
        store_wide(dst + i, _mm256_packus_epi16(div255_wide(_mm256_mullo_epi16(sl.low, modulation)),
                                                div255_wide(_mm256_mullo_epi16(sl.high, modulation))));
    }
    modulate_span_sse2(m, src + i, dst + i, count - i);
}
#endif
#else
void alpha_plain_span(const SpanBlend&, const uint32_t* src, uint32_t* dst, int count) {
    alpha_plain_pixels(src, dst, count);
}
void alpha_span(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) { alpha_pixels(m, src, dst, count); }
void add_span(const SpanBlend& m, const uint32_t* src, uint32_t* dst, int count) { add_pixels(m, src, dst, count); }
#endif

// Gives alpha_plain_pixels the signature that the table's entries share; the blend is ignored
// because this operation has no modulation.
void alpha_plain_scalar(const SpanBlend&, const uint32_t* src, uint32_t* dst, int count) {
    alpha_plain_pixels(src, dst, count);
}

using SpanFunction = void (*)(const SpanBlend&, const uint32_t*, uint32_t*, int);
// Must match the number of operations in SpanOp. A new one needs an entry in each row of the
// table, in enum order, since an entry left out would be a null function pointer.
constexpr int SPAN_OP_COUNT = 5;

// Each path's blends, in SpanOp order. A path the build has no code for
// runs the scalar blends, and is never chosen.
const SpanFunction PATH_SPANS[BLEND_PATH_COUNT][SPAN_OP_COUNT] = {
    {copy_span, modulate_span, alpha_plain_scalar, alpha_pixels, add_pixels},
#if defined(__SSE2__)
    {copy_span, modulate_span_sse2, alpha_plain_span, alpha_span, add_span},
#else
    {copy_span, modulate_span, alpha_plain_scalar, alpha_pixels, add_pixels},
#endif
#if ZORVATH_BLEND_AVX2
    {copy_span, modulate_span_avx2, alpha_plain_span_avx2, alpha_span_avx2, add_span_avx2},
#else
    {copy_span, modulate_span, alpha_plain_scalar, alpha_pixels, add_pixels},
#endif
};

BlendPath widest_path() {
#if ZORVATH_BLEND_AVX2
    // This function also runs while chosen_path is being initialised, before main, so the CPU data
    // is set up explicitly before it is asked about.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return BLEND_PATH_AVX2;
#endif
#if defined(__SSE2__)
    // Needs no test at run time: a build with __SSE2__ defined already assumes a processor that
    // has it.
    return BLEND_PATH_SSE2;
#else
    return BLEND_PATH_SCALAR;
#endif
}

// Shared by spans and fills, so both change path together. Static storage starts at zero, which is
// BLEND_PATH_SCALAR, until this initialiser has run.
BlendPath chosen_path = widest_path();

}  // namespace

BlendPath gfx_blend_widest_path() { return widest_path(); }

BlendPath gfx_blend_path() { return chosen_path; }

bool gfx_blend_use_path(BlendPath path) {
    // Relies on the enum running from narrowest to widest. BLEND_PATH_COUNT lies above every real
    // path, so it is refused as well and cannot become a table index.
    if (path < BLEND_PATH_SCALAR || path > widest_path()) return false;
    chosen_path = path;
    return true;
}

// Must agree with the skip tests in the blends. These look at the source's alpha before
// modulation, so the answer depends on the operation alone and not on the modulation.
bool gfx_blend_leaves_clear_pixels(const SpanBlend& blend) {
    return blend.op == SPAN_ALPHA_PLAIN || blend.op == SPAN_ALPHA || blend.op == SPAN_ADD;
}

// Any channel other than 255 counts as modulation, alpha included. The result is filled in before
// the mode is looked at, so after a false return it holds a plain copy that the caller must not
// use.
bool gfx_span_blend(SDL_BlendMode mode, const SDL_Color& modulation, bool stretched, SpanBlend* blend) {
    const bool modulated = modulation.r != FULL || modulation.g != FULL || modulation.b != FULL || modulation.a != FULL;
    *blend = SpanBlend{SPAN_COPY, modulation.r, modulation.g, modulation.b, modulation.a};
    switch (mode) {
    case SDL_BLENDMODE_NONE: blend->op = modulated ? SPAN_MODULATE : SPAN_COPY; return true;
    // Scaling matters only for this mode, because only alpha blending has two variants with
    // different rounding; the other modes use the same arithmetic at any size.
    case SDL_BLENDMODE_BLEND: blend->op = modulated || stretched ? SPAN_ALPHA : SPAN_ALPHA_PLAIN; return true;
    case SDL_BLENDMODE_ADD: blend->op = SPAN_ADD; return true;
    default: return false;
    }
}

// An empty or negative count draws nothing, which also protects the size cast in copy_span.
// blend.op indexes the table unchecked, so it must be a real SpanOp.
void gfx_blend_span(const SpanBlend& blend, const uint32_t* src, uint32_t* dst, int count) {
    if (count > 0) PATH_SPANS[chosen_path][blend.op](blend, src, dst, count);
}

namespace {

// The fill's channels kept: c * (255 - a) / 255, plus the colour scaled by
// alpha (and alpha itself); the sums stay within a byte.
struct FillBlend {
    // The weight of the screen, 255 - a, the same for all four channels.
    uint32_t inva;
    // Two values to a word, 16 bits apart; the fill loops take them out again with a shift by 16
    // and a mask of 0xff.
    uint32_t add_rb, add_ag;  // 0x00RR00BB, 0x00AA00GG
};

// Each sum stays within 255, since the screen's share is at most 255 - a and the scaled colour at
// most a. That is why nothing is clamped before pack.
void fill_row_scalar(const FillBlend& f, uint32_t* row, int count) {
    for (int x = 0; x < count; ++x) {
        const uint32_t p = row[x];
        row[x] = pack(div255((p >> 24) * f.inva) + (f.add_ag >> 16), div255(red(p) * f.inva) + (f.add_rb >> 16),
                      div255(green(p) * f.inva) + (f.add_ag & 0xffu), div255(blue(p) * f.inva) + (f.add_rb & 0xffu));
    }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, the same arithmetic.
void fill_row(const FillBlend& f, uint32_t* row, int count) {
    const __m128i inva = _mm_set1_epi16(static_cast<short>(f.inva));
    // Listed from the highest lane down as A, R, G, B, twice, to match the two pixels in each
    // widened register.
    const __m128i add = _mm_set_epi16(static_cast<short>(f.add_ag >> 16), static_cast<short>(f.add_rb >> 16),
                                      static_cast<short>(f.add_ag & 0xff), static_cast<short>(f.add_rb & 0xff),
                                      static_cast<short>(f.add_ag >> 16), static_cast<short>(f.add_rb >> 16),
                                      static_cast<short>(f.add_ag & 0xff), static_cast<short>(f.add_rb & 0xff));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const Lanes lanes = widen(p);
        const __m128i low = _mm_add_epi16(div255_lanes(_mm_mullo_epi16(lanes.low, inva)), add);
        const __m128i high = _mm_add_epi16(div255_lanes(_mm_mullo_epi16(lanes.high, inva)), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
    }
    // The last 0 to 3 pixels of each row go through the scalar loop, with the same rounding, so no
    // seam shows at the box's right edge.
    fill_row_scalar(f, row + x, count - x);
}
#if ZORVATH_BLEND_AVX2
AVX2_FUNCTION void fill_row_avx2(const FillBlend& f, uint32_t* row, int count) {
    const __m256i inva = _mm256_set1_epi16(static_cast<short>(f.inva));
    const short ag_high = static_cast<short>(f.add_ag >> 16), rb_high = static_cast<short>(f.add_rb >> 16);
    const short ag_low = static_cast<short>(f.add_ag & 0xff), rb_low = static_cast<short>(f.add_rb & 0xff);
    const __m256i add = _mm256_set_epi16(ag_high, rb_high, ag_low, rb_low, ag_high, rb_high, ag_low, rb_low, ag_high,
                                         rb_high, ag_low, rb_low, ag_high, rb_high, ag_low, rb_low);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const WideLanes lanes = widen_wide(load_wide(row + x));
        const __m256i low = _mm256_add_epi16(div255_wide(_mm256_mullo_epi16(lanes.low, inva)), add);
        const __m256i high = _mm256_add_epi16(div255_wide(_mm256_mullo_epi16(lanes.high, inva)), add);
        store_wide(row + x, _mm256_packus_epi16(low, high));
    }
    // Up to 7 pixels remain; fill_row takes four of them if it can and leaves the rest to the
    // scalar loop.
    fill_row(f, row + x, count - x);
}
#endif
#else
void fill_row(const FillBlend& f, uint32_t* row, int count) { fill_row_scalar(f, row, count); }
#endif

using FillFunction = void (*)(const FillBlend&, uint32_t*, int);

// Indexed by BlendPath, so the order must follow the enum.
const FillFunction PATH_FILLS[BLEND_PATH_COUNT] = {
    fill_row_scalar,
    fill_row,
#if ZORVATH_BLEND_AVX2
    fill_row_avx2,
#else
    fill_row,
#endif
};

}  // namespace

// The box is not clipped here, so it must already lie inside the screen; a width or height of zero
// or less draws nothing. pitch counts pixels, not bytes, because it is added to a uint32_t
// pointer.
void gfx_blend_fill(uint32_t* screen, int pitch, const SDL_Rect& box, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The colour is scaled once for the whole box. Red 200 at alpha 128 becomes 25600 / 255 = 100,
    // and over a screen red of 50 the result is 127 * 50 / 255 + 100 = 124.
    const uint32_t sr = uint32_t(r) * a / 255u, sg = uint32_t(g) * a / 255u, sb = uint32_t(b) * a / 255u;
    // At alpha 0 the weight is 255 and nothing is added, so the screen stays as it was; at 255 the
    // weight is 0 and the box becomes the plain opaque colour.
    const FillBlend f = {255u - a, (sr << 16) | sb, (uint32_t(a) << 16) | sg};
    // Looked up once, so all rows of a box are drawn by the same path.
    const FillFunction fill = PATH_FILLS[gfx_blend_path()];
    // The row offset is multiplied in 64 bits so that a large y times pitch cannot overflow an
    // int.
    for (int y = box.y; y < box.y + box.h; ++y) fill(f, screen + static_cast<int64_t>(y) * pitch + box.x, box.w);
}
