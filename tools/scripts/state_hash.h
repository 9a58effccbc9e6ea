// The replay runner's hash of the whole game state, frame by frame: the
// player, every pool, the map's collision layer, the stage globals and the
// rand state, each kind hashed apart. The benches time the same checks.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define STATE_HASH_WIDE_UNITS 1
#endif

#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"
#include "world/player_camera.h"
#include "world/player_shots.h"

constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

constexpr size_t HASH_WORD_BYTES = sizeof(uint64_t);
constexpr size_t HASH_LINE_WORDS = 8;  // a cache line, looked at whole
constexpr size_t HASH_LINE_BYTES = HASH_LINE_WORDS * HASH_WORD_BYTES;
constexpr size_t HASH_BLOCK_LINES = 4;  // zero lines are skipped four at a time

// FNV_PRIME to the power n, modulo 2^64: the step of n zero words at once.
// A frame has some ten thousand runs of zero words, so the power is read
// from tables, one per base-256 digit of n, rather than found by squaring.
constexpr int PRIME_POWER_DIGITS = 4;
constexpr size_t PRIME_POWER_DIGIT_VALUES = 256;

struct PrimePowers {
    uint64_t digit[PRIME_POWER_DIGITS][PRIME_POWER_DIGIT_VALUES];  // [d][k]: FNV_PRIME^(k * 256^d)
};

constexpr PrimePowers make_prime_powers() {
    PrimePowers powers{};
    uint64_t base = FNV_PRIME;  // FNV_PRIME^(256^d)
    for (int d = 0; d < PRIME_POWER_DIGITS; ++d) {
        uint64_t power = 1;
        for (size_t k = 0; k < PRIME_POWER_DIGIT_VALUES; ++k) {
            powers.digit[d][k] = power;
            power *= base;
        }
        base = power;
    }
    return powers;
}

inline constexpr PrimePowers PRIME_POWERS = make_prime_powers();

inline uint64_t fnv_prime_power(uint64_t n) {
    if (n < PRIME_POWER_DIGIT_VALUES) return PRIME_POWERS.digit[0][n];
    uint64_t result = 1;
    for (int d = 0; d < PRIME_POWER_DIGITS; ++d, n >>= 8) result *= PRIME_POWERS.digit[d][n & 0xff];
    // Past four digits (a run of 2^32 words, more than any state): by squaring.
    for (uint64_t base =
             PRIME_POWERS.digit[PRIME_POWER_DIGITS - 1][1] * PRIME_POWERS.digit[PRIME_POWER_DIGITS - 1][255];
         n != 0; n >>= 1) {
        if (n & 1) result *= base;
        base *= base;
    }
    return result;
}

inline uint64_t hash_word_at(const unsigned char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether a line, or a block of four lines, is all zero: its words ORed
// together, sixteen bytes at a time where the machine has the registers.
#if defined(__SSE2__)
inline __m128i hash_line_or(const unsigned char* p) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p);
    return _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                        _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
}
inline bool hash_zero_bits(__m128i bits) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bits, _mm_setzero_si128())) == 0xffff;
}
inline bool hash_zero_line(const unsigned char* p) { return hash_zero_bits(hash_line_or(p)); }
inline bool hash_zero_block(const unsigned char* p) {
    return hash_zero_bits(
        _mm_or_si128(_mm_or_si128(hash_line_or(p), hash_line_or(p + HASH_LINE_BYTES)),
                     _mm_or_si128(hash_line_or(p + 2 * HASH_LINE_BYTES), hash_line_or(p + 3 * HASH_LINE_BYTES))));
}
#else
inline uint64_t hash_line_or(const unsigned char* p) {
    return (hash_word_at(p) | hash_word_at(p + 8) | hash_word_at(p + 16) | hash_word_at(p + 24)) |
           (hash_word_at(p + 32) | hash_word_at(p + 40) | hash_word_at(p + 48) | hash_word_at(p + 56));
}
inline bool hash_zero_line(const unsigned char* p) { return hash_line_or(p) == 0; }
inline bool hash_zero_block(const unsigned char* p) {
    return (hash_line_or(p) | hash_line_or(p + HASH_LINE_BYTES) | hash_line_or(p + 2 * HASH_LINE_BYTES) |
            hash_line_or(p + 3 * HASH_LINE_BYTES)) == 0;
}
#endif

// FNV-1a over 64-bit words (the tail a byte at a time): a frame's state is
// some three megabytes, and a step a word is eight times fewer steps. A zero
// word's step only multiplies by the prime ((v ^ 0) * p), so a run of n zero
// words (most of a frame's state: the free slots of the pools are
// zero-filled) is one multiplication by p^n: the same value, found at the
// speed the memory is read. The run is counted a line at a time (four lines
// at once where they are all zero) and multiplied in only where it ends;
// in a line with something in it, each run of zero words is one step too.
struct Hasher {
    uint64_t value = FNV_OFFSET;
    uint64_t zero_words = 0;  // the run of zero words not yet multiplied in

    void end_zero_run() {
        if (zero_words == 0) return;
        value *= fnv_prime_power(zero_words);
        zero_words = 0;
    }
    // n words from p, continuing the chain (the run of zero words is left open).
    // The chain is kept in locals: stored through this record, each step would
    // wait for the store, since the bytes read may be any object's.
    void words(const unsigned char* p, size_t n) {
        const size_t size = n * HASH_WORD_BYTES;
        uint64_t v = value, zeros_open = zero_words;
        size_t i = 0;
        while (i + HASH_LINE_BYTES <= size) {
            if (hash_zero_line(p + i)) {
                zeros_open += HASH_LINE_WORDS;
                i += HASH_LINE_BYTES;
                // After a zero line, whole zero blocks: the free slots of a pool.
                while (i + HASH_BLOCK_LINES * HASH_LINE_BYTES <= size && hash_zero_block(p + i)) {
                    zeros_open += HASH_BLOCK_LINES * HASH_LINE_WORDS;
                    i += HASH_BLOCK_LINES * HASH_LINE_BYTES;
                }
                continue;
            }
            // A line with something in it: every word a step (a zero word's
            // step is the multiplication alone), no branch a word.
            if (zeros_open != 0) v *= fnv_prime_power(zeros_open);
            zeros_open = 0;
            for (size_t k = 0; k < HASH_LINE_BYTES; k += HASH_WORD_BYTES) v = (v ^ hash_word_at(p + i + k)) * FNV_PRIME;
            i += HASH_LINE_BYTES;
        }
        for (; i < size; i += HASH_WORD_BYTES) {
            const uint64_t w = hash_word_at(p + i);
            if (w == 0) {
                ++zeros_open;
                continue;
            }
            if (zeros_open != 0) v *= fnv_prime_power(zeros_open);
            zeros_open = 0;
            v = (v ^ w) * FNV_PRIME;
        }
        value = v;
        zero_words = zeros_open;
    }
    // n words known to be zero, not read.
    void zeros(size_t n) { zero_words += n; }
    void bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        words(p, size / HASH_WORD_BYTES);
        end_zero_run();
        for (size_t i = size - size % HASH_WORD_BYTES; i < size; ++i) value = (value ^ p[i]) * FNV_PRIME;
    }
    template <typename T>
    void field(const T& v) {
        bytes(&v, sizeof v);
    }
};

// The records are plain and zero-filled when freed or spawned, so their bytes
// (padding included) are the same in every run of one build and layout.
inline uint64_t hash_of(const void* data, size_t size) {
    Hasher h;
    h.bytes(data, size);
    return h.value;
}

// An actor pool hashes as its whole bytes do, reading only what has been set
// up since the pool was emptied (ActorSlotWritten): a slot never set up, and
// the parts of a slot past the highest one set up, are zero words. The parts
// within a list's count are read whatever the record says, so a count set
// without init_part still hashes whole.
constexpr size_t ACTOR_WORDS = sizeof(Actor) / HASH_WORD_BYTES;
constexpr size_t PART_WORDS = sizeof(ActorPart) / HASH_WORD_BYTES;
constexpr size_t ACTOR_BACK_PARTS_AT = offsetof(Actor, back_parts);
constexpr size_t ACTOR_FRONT_PARTS_AT = offsetof(Actor, front_parts);
constexpr size_t ACTOR_TRAILER_AT = ACTOR_FRONT_PARTS_AT + sizeof(ActorPart) * FRONT_PART_COUNT;
static_assert(sizeof(Actor) % HASH_WORD_BYTES == 0 && sizeof(ActorPart) % HASH_WORD_BYTES == 0 &&
                  ACTOR_BACK_PARTS_AT % HASH_WORD_BYTES == 0 && ACTOR_FRONT_PARTS_AT % HASH_WORD_BYTES == 0 &&
                  ACTOR_FRONT_PARTS_AT == ACTOR_BACK_PARTS_AT + sizeof(ActorPart) * BACK_PART_COUNT,
              "an actor hashes word by word, its part lists back to back");

inline int hashed_part_count(int written, int16_t count, int list_size) {
    const int n = count > written ? count : written;
    return n < 0 ? 0 : n > list_size ? list_size : n;
}

// Sink: a Hasher, or a HashPlan (below); both take words and known zeros.
template <typename Sink>
void feed_part_list(Sink& sink, const ActorPart* parts, int count, int list_size) {
    sink.words(reinterpret_cast<const unsigned char*>(parts), PART_WORDS * count);
    sink.zeros(PART_WORDS * (list_size - count));
}

template <typename Sink>
void feed_actor_pool(Sink& sink, const Actor* pool, int slot_count, const ActorSlotWritten* written) {
    for (int slot = 0; slot < slot_count; ++slot) {
        const Actor& a = pool[slot];
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&a);
        if (!written[slot].record) {
            sink.zeros(ACTOR_WORDS);
            continue;
        }
        sink.words(bytes, ACTOR_BACK_PARTS_AT / HASH_WORD_BYTES);
        feed_part_list(sink, a.back_parts,
                       hashed_part_count(written[slot].back_parts, a.back_part_count, BACK_PART_COUNT),
                       BACK_PART_COUNT);
        feed_part_list(sink, a.front_parts,
                       hashed_part_count(written[slot].front_parts, a.front_part_count, FRONT_PART_COUNT),
                       FRONT_PART_COUNT);
        sink.words(bytes + ACTOR_TRAILER_AT, (sizeof(Actor) - ACTOR_TRAILER_AT) / HASH_WORD_BYTES);
    }
}

inline uint64_t hash_actor_pool(const Actor* pool, int slot_count) {
    const ActorSlotWritten* written = actor_slots_written(pool);
    if (written == nullptr) return hash_of(pool, sizeof(Actor) * slot_count);
    Hasher h;
    feed_actor_pool(h, pool, slot_count, written);
    h.end_zero_run();
    return h.value;
}

// The collision layer changes only when a map is read or a barrier cleared,
// and it is the most of a frame's non-zero words: its hash is kept while no
// writer has counted a change (map_collision_changes).
struct MapHashKept {
    bool known = false;
    uint32_t changes = 0;
    uint64_t value = 0;
};
inline MapHashKept map_hash_kept;

inline uint64_t hash_map_collision_layer() {
    MapHashKept& kept = map_hash_kept;
    if (!kept.known || kept.changes != map_collision_changes) {
        kept.value = hash_of(map_collision_layer, sizeof map_collision_layer);
        kept.changes = map_collision_changes;
        kept.known = true;
    }
    return kept.value;
}

inline uint64_t hash_stage_globals() {
    Hasher h;
    h.field(scene);
    h.field(stage_number);
    h.field(stage_area);
    h.field(stage_phase);
    h.field(stage_timer);
    h.field(boss_state);
    h.field(boss_fight);
    h.field(boss_triggers);
    h.field(left_triggers);
    h.field(midboss_done);
    h.field(map_barrier_cleared);
    h.field(difficulty);
    h.field(difficulty_rank);
    h.field(asset_half);
    h.field(stage_timeline);
    h.field(stage_event_value);
    h.field(screen_flash);
    h.field(background_fade);
    h.field(scroll_speed_y);
    h.field(effects_no_gravity);
    h.field(kill_launched_units);
    h.field(enemy_gauge_value);
    h.field(enemy_gauge_max);
    h.field(boss_draw_slots);
    h.field(scroll_x);
    h.field(scroll_y);
    h.field(camera_lead_x);
    h.field(camera_lead_y);
    h.field(camera_floor_y);
    h.field(camera_bottom_y);
    h.field(camera_limit_left);
    h.field(camera_limit_right);
    h.field(play_frame);
    h.field(music_request);
    h.field(frame_wait_ms);
    h.field(end_countdown);
    return h.value;
}

// A kind's chain is serial: each step waits for the one before (some four
// cycles). So the pools and the player are hashed in two passes. The first
// lists, kind by kind, the lines with something in them and the zero words
// before each, without a branch a line. The second steps the kinds' chains
// four at a time, side by side, so that four chains take about the time of one.
struct HashSpan {
    const unsigned char* at;
    uint64_t zeros_before;  // zero words between the span before and this one
    uint64_t words;         // a line's, or fewer at the end of a run of words
};

struct HashPlan {
    HashSpan* spans = nullptr;
    size_t count = 0, capacity = 0;
    uint64_t zeros_open = 0;  // zero words since the last span

    void words(const unsigned char* p, size_t n);
    void zeros(size_t n) { zeros_open += n; }
    // The list ends with a span of no words: the zero words after the last line.
    void finish() { spans[count] = HashSpan{nullptr, zeros_open, 0}; }
};

// As Hasher::words gives: every line is written to the list, kept only if it
// is not zero, and after a zero line whole zero blocks are counted. The count
// and the open run are kept in locals: stored through the plan, each line
// would wait on the span stored before it, which may alias them.
template <typename ZeroTests>
inline void list_lines(HashPlan& plan, const unsigned char* p, size_t n) {
    if (plan.count + n / HASH_LINE_WORDS + 2 > plan.capacity) std::abort();  // the capacities are the most a kind needs
    HashSpan* const spans = plan.spans;
    size_t count = plan.count;
    uint64_t zeros = plan.zeros_open;
    const size_t size = n * HASH_WORD_BYTES;
    size_t i = 0;
    while (i + HASH_LINE_BYTES <= size) {
        const bool kept = !ZeroTests::line(p + i);
        spans[count] = HashSpan{p + i, zeros, HASH_LINE_WORDS};
        count += kept;
        zeros = kept ? 0 : zeros + HASH_LINE_WORDS;
        i += HASH_LINE_BYTES;
        if (kept) continue;
        // After a zero line, whole zero blocks: a run of free slots.
        while (i + HASH_BLOCK_LINES * HASH_LINE_BYTES <= size && ZeroTests::block(p + i)) {
            zeros += HASH_BLOCK_LINES * HASH_LINE_WORDS;
            i += HASH_BLOCK_LINES * HASH_LINE_BYTES;
        }
    }
    if (i < size) {
        spans[count++] = HashSpan{p + i, zeros, (size - i) / HASH_WORD_BYTES};
        zeros = 0;
    }
    plan.count = count;
    plan.zeros_open = zeros;
}

struct NarrowZeroTests {
    static bool line(const unsigned char* p) { return hash_zero_line(p); }
    static bool block(const unsigned char* p) { return hash_zero_block(p); }
};

// A span's steps, its last word's multiplication taking in the zero words
// before the next span (each zero word's step is the multiplication alone):
// the power is found off the chain, so the chain has no step of its own for
// them. A span's words are stepped whatever they hold.
inline uint64_t step_span(uint64_t v, const HashSpan& s, const HashSpan& next) {
    const uint64_t last = fnv_prime_power(1 + next.zeros_before);
    const unsigned char* p = s.at;
    if (s.words == HASH_LINE_WORDS) {
        v = (v ^ hash_word_at(p)) * FNV_PRIME;
        v = (v ^ hash_word_at(p + 8)) * FNV_PRIME;
        v = (v ^ hash_word_at(p + 16)) * FNV_PRIME;
        v = (v ^ hash_word_at(p + 24)) * FNV_PRIME;
        v = (v ^ hash_word_at(p + 32)) * FNV_PRIME;
        v = (v ^ hash_word_at(p + 40)) * FNV_PRIME;
        v = (v ^ hash_word_at(p + 48)) * FNV_PRIME;
        return (v ^ hash_word_at(p + 56)) * last;
    }
    for (uint64_t k = 0; k + 1 < s.words; ++k) v = (v ^ hash_word_at(p + k * HASH_WORD_BYTES)) * FNV_PRIME;
    return (v ^ hash_word_at(p + (s.words - 1) * HASH_WORD_BYTES)) * last;
}

// Whether the state hash may use the machine's 512-bit units: the tests turn
// them off to check the narrow listing on the same machine.
inline bool state_hash_wide_allowed = true;

#if defined(STATE_HASH_WIDE_UNITS)
#define STATE_HASH_WIDE __attribute__((target("avx512f")))

inline bool machine_has_wide_units() {
    static const bool wide = __builtin_cpu_supports("avx512f") != 0;
    return wide;
}
inline bool state_hash_wide() { return state_hash_wide_allowed && machine_has_wide_units(); }

struct WideZeroTests {
    STATE_HASH_WIDE static bool line(const unsigned char* p) {
        const __m512i bits = _mm512_loadu_si512(p);
        return _mm512_test_epi64_mask(bits, bits) == 0;
    }
    STATE_HASH_WIDE static bool block(const unsigned char* p) {
        const __m512i bits = _mm512_or_si512(
            _mm512_or_si512(_mm512_loadu_si512(p), _mm512_loadu_si512(p + HASH_LINE_BYTES)),
            _mm512_or_si512(_mm512_loadu_si512(p + 2 * HASH_LINE_BYTES), _mm512_loadu_si512(p + 3 * HASH_LINE_BYTES)));
        return _mm512_test_epi64_mask(bits, bits) == 0;
    }
};

// (Flattened, so that the wide tests are inlined into the listing loop.)
STATE_HASH_WIDE __attribute__((flatten)) inline void list_lines_wide(HashPlan& plan, const unsigned char* p, size_t n) {
    list_lines<WideZeroTests>(plan, p, n);
}

inline void HashPlan::words(const unsigned char* p, size_t n) {
    if (state_hash_wide()) return list_lines_wide(*this, p, n);
    list_lines<NarrowZeroTests>(*this, p, n);
}
#else
inline bool state_hash_wide() { return false; }
inline void HashPlan::words(const unsigned char* p, size_t n) { list_lines<NarrowZeroTests>(*this, p, n); }
#endif

constexpr int HASH_LANES = 4;
constexpr int MOST_HASH_PLANS = 12;  // every kind hashed through plans, in one lane

// One lane's plans, stepped one after another.
struct HashLane {
    const HashPlan* plans[MOST_HASH_PLANS];
    int owner[MOST_HASH_PLANS];  // where each plan's value goes
    int plan_count = 0, current = 0;
    size_t spans = 0, at = 0;
    uint64_t v = FNV_OFFSET;

    // A plan's chain starts with the zero words before its first span.
    void begin() {
        at = 0;
        if (current < plan_count) v = FNV_OFFSET * fnv_prime_power(plans[current]->spans[0].zeros_before);
    }
    // Past the plans ended (empty ones too), giving their values.
    void settle(uint64_t* values) {
        while (current < plan_count && at == plans[current]->count) {
            values[owner[current]] = v;
            ++current;
            begin();
        }
    }
    bool done() const { return current == plan_count; }
    size_t left() const { return plans[current]->count - at; }
    const HashSpan* next() const { return plans[current]->spans + at; }
};

// A lane with nothing left steps this line again and again, its value unused.
inline const unsigned char IDLE_LINE[HASH_LINE_BYTES] = {};
inline const HashSpan IDLE_SPAN = {IDLE_LINE, 0, HASH_LINE_WORDS};

// n spans of each of four chains, side by side (step advances 0 for an idle lane).
inline void step_four_lanes(uint64_t* v, const HashSpan* const* spans, const size_t* step, size_t n) {
    uint64_t v0 = v[0], v1 = v[1], v2 = v[2], v3 = v[3];
    const HashSpan *s0 = spans[0], *s1 = spans[1], *s2 = spans[2], *s3 = spans[3];
    for (size_t i = 0; i < n; ++i) {
        v0 = step_span(v0, s0[0], s0[step[0]]);
        v1 = step_span(v1, s1[0], s1[step[1]]);
        v2 = step_span(v2, s2[0], s2[step[2]]);
        v3 = step_span(v3, s3[0], s3[step[3]]);
        s0 += step[0];
        s1 += step[1];
        s2 += step[2];
        s3 += step[3];
    }
    v[0] = v0, v[1] = v1, v[2] = v2, v[3] = v3;
}

// Each plan's hash (as hash_of its bytes would give), four chains at a time:
// the plans go longest first to the lane with the fewest spans, so the lanes
// end about together.
inline void run_hash_plans(HashPlan* const* plans, int plan_count, uint64_t* values) {
    if (plan_count > MOST_HASH_PLANS) std::abort();  // more plans than there are kinds
    int order[MOST_HASH_PLANS];
    for (int i = 0; i < plan_count; ++i) {  // by insertion: there are a dozen at most
        int at = i;
        for (; at > 0 && plans[order[at - 1]]->count < plans[i]->count; --at) order[at] = order[at - 1];
        order[at] = i;
    }
    HashLane lanes[HASH_LANES];
    for (int i = 0; i < plan_count; ++i) {
        HashLane* least = &lanes[0];
        for (HashLane& lane : lanes) least = lane.spans < least->spans ? &lane : least;
        least->plans[least->plan_count] = plans[order[i]];
        least->owner[least->plan_count++] = order[i];
        least->spans += plans[order[i]]->count;
    }
    for (HashLane& lane : lanes) {
        lane.begin();
        lane.settle(values);
    }
    for (;;) {
        // The spans every lane still stepping can take before one of its plans ends.
        size_t n = 0;
        for (const HashLane& lane : lanes) {
            if (!lane.done() && (n == 0 || lane.left() < n)) n = lane.left();
        }
        if (n == 0) return;
        uint64_t v[HASH_LANES];
        const HashSpan* spans[HASH_LANES];
        size_t step[HASH_LANES];
        for (int k = 0; k < HASH_LANES; ++k) {
            const bool idle = lanes[k].done();
            v[k] = lanes[k].v;
            spans[k] = idle ? &IDLE_SPAN : lanes[k].next();
            step[k] = idle ? 0 : 1;
        }
        step_four_lanes(v, spans, step, n);
        for (int k = 0; k < HASH_LANES; ++k) {
            if (lanes[k].done()) continue;
            lanes[k].v = v[k];
            lanes[k].at += n;
            lanes[k].settle(values);
        }
    }
}

// The most spans a kind of bytes can list: a line each, and one part-line at
// the end of each run of words it is handed (an actor's four: the record's
// head, its two part lists, its tail), and room for the line written last
// and not kept.
constexpr size_t plan_capacity(size_t bytes, size_t runs) { return bytes / HASH_LINE_BYTES + runs + 1; }
constexpr size_t ACTOR_RUNS = 4;

enum Kind {
    KIND_PLAYER,
    KIND_MAP_ENEMIES,
    KIND_SPAWNED_UNITS,
    KIND_LAUNCHED_UNITS,
    KIND_SCENERY,
    KIND_PLAYER_SHOTS,
    KIND_ENEMY_BULLETS,
    KIND_EFFECTS,
    KIND_SHAKE,
    KIND_CONTAINERS,
    KIND_ITEMS,
    KIND_BANNERS,
    KIND_MAP,
    KIND_GLOBALS,
    KIND_RAND,
    KIND_COUNT,
};

inline const char* const KIND_NAMES[KIND_COUNT] = {
    "player",           "map_enemy_pool",    "spawned_unit_pool",   "launched_unit_pool", "scenery_pool",
    "player_shot_pool", "enemy_bullet_pool", "effect_pool",         "screen_shake",       "item_container_pool",
    "item_pool",        "info_banner_pool",  "map_collision_layer", "stage globals",      "rand state",
};

struct FrameHash {
    int32_t play_frame;
    uint64_t total;
    uint64_t kinds[KIND_COUNT];
    double x, y;
    int16_t airborne;
    int16_t armour, midboss, boss;              // the mech's armour, midboss_done, boss_state
    int32_t gauges[2];                          // the enemy gauges (the set piece's hit points)
    int16_t boss_slot;                          // boss_draw_slots[0], -1 when no boss is drawn
    int32_t part_hit_points[FRONT_PART_COUNT];  // the boss's front parts (0 for a part without them)
    int16_t power, special_left;                // the weapons' power and the special weapon's launches left
};

// The kinds hashed through plans, with their lists kept for the whole process
// (the replay runner and the benches hash every frame from one thread): the
// big ones, and the small plain ones, whose chains then run beside the big
// ones'.
struct KindPlanLists {
    HashSpan map_enemies[plan_capacity(sizeof map_enemy_pool, ACTOR_RUNS * MAP_ENEMY_COUNT)];
    HashSpan spawned[plan_capacity(sizeof spawned_unit_pool, ACTOR_RUNS * SPAWNED_UNIT_COUNT)];
    HashSpan launched[plan_capacity(sizeof launched_unit_pool, ACTOR_RUNS * LAUNCHED_UNIT_COUNT)];
    HashSpan scenery[plan_capacity(sizeof scenery_pool, ACTOR_RUNS * SCENERY_COUNT)];
    HashSpan shots[plan_capacity(sizeof player_shot_pool, 1)];
    HashSpan bullets[plan_capacity(sizeof enemy_bullet_pool, 1)];
    HashSpan effects[plan_capacity(sizeof effect_pool, 1)];
    HashSpan the_player[plan_capacity(sizeof player, 1)];
    HashSpan shake[plan_capacity(sizeof screen_shake, 1)];
    HashSpan containers[plan_capacity(sizeof item_container_pool, 1)];
    HashSpan items[plan_capacity(sizeof item_pool, 1)];
    HashSpan banners[plan_capacity(sizeof info_banner_pool, 1)];
};
inline KindPlanLists kind_plan_lists;
static_assert(sizeof player_shot_pool % HASH_WORD_BYTES == 0 && sizeof enemy_bullet_pool % HASH_WORD_BYTES == 0 &&
                  sizeof effect_pool % HASH_WORD_BYTES == 0 && sizeof player % HASH_WORD_BYTES == 0 &&
                  sizeof screen_shake % HASH_WORD_BYTES == 0 && sizeof item_container_pool % HASH_WORD_BYTES == 0 &&
                  sizeof item_pool % HASH_WORD_BYTES == 0 && sizeof info_banner_pool % HASH_WORD_BYTES == 0,
              "the kinds hashed through plans are whole words");

template <size_t N>
HashPlan empty_plan(HashSpan (&spans)[N]) {
    HashPlan plan;
    plan.spans = spans;
    plan.capacity = N;
    return plan;
}

template <size_t N>
HashPlan plan_actor_pool(HashSpan (&spans)[N], const Actor* pool, int slot_count) {
    HashPlan plan = empty_plan(spans);
    feed_actor_pool(plan, pool, slot_count, actor_slots_written(pool));
    plan.finish();
    return plan;
}

template <size_t N>
HashPlan plan_bytes(HashSpan (&spans)[N], const void* data, size_t size) {
    HashPlan plan = empty_plan(spans);
    plan.words(static_cast<const unsigned char*>(data), size / HASH_WORD_BYTES);
    plan.finish();
    return plan;
}

// `shake` is the screen shake as it is hashed.
inline void hash_planned_kinds(uint64_t* kinds, const ScreenShake& shake) {
    KindPlanLists& l = kind_plan_lists;
    HashPlan plans[] = {
        plan_actor_pool(l.map_enemies, map_enemy_pool, MAP_ENEMY_COUNT),
        plan_actor_pool(l.spawned, spawned_unit_pool, SPAWNED_UNIT_COUNT),
        plan_actor_pool(l.launched, launched_unit_pool, LAUNCHED_UNIT_COUNT),
        plan_actor_pool(l.scenery, scenery_pool, SCENERY_COUNT),
        plan_bytes(l.shots, player_shot_pool, sizeof player_shot_pool),
        // Enemy bullets refer to their owner by numbers only (pool, slot, list
        // and part), so their bytes hash alike in every process of one build.
        plan_bytes(l.bullets, enemy_bullet_pool, sizeof enemy_bullet_pool),
        plan_bytes(l.the_player, &player, sizeof player),
        plan_bytes(l.shake, &shake, sizeof shake),
        plan_bytes(l.containers, item_container_pool, sizeof item_container_pool),
        plan_bytes(l.items, item_pool, sizeof item_pool),
        plan_bytes(l.banners, info_banner_pool, sizeof info_banner_pool),
        plan_bytes(l.effects, effect_pool, sizeof effect_pool),
    };
    const Kind kind_of[] = {KIND_MAP_ENEMIES,  KIND_SPAWNED_UNITS, KIND_LAUNCHED_UNITS, KIND_SCENERY,
                            KIND_PLAYER_SHOTS, KIND_ENEMY_BULLETS, KIND_PLAYER,         KIND_SHAKE,
                            KIND_CONTAINERS,   KIND_ITEMS,         KIND_BANNERS,        KIND_EFFECTS};
    constexpr int count = sizeof plans / sizeof plans[0];
    static_assert(sizeof kind_of / sizeof kind_of[0] == count, "a kind for each plan");
    HashPlan* list[count];
    for (int i = 0; i < count; ++i) list[i] = &plans[i];
    uint64_t values[count];
    run_hash_plans(list, count, values);
    for (int i = 0; i < count; ++i) kinds[kind_of[i]] = values[i];
}

inline FrameHash hash_game_state() {
    FrameHash f{};
    f.play_frame = play_frame;
    // The shake's offsets come from the library's generator, which replays do
    // not reproduce (they only move the picture): the rest of it is hashed.
    ScreenShake shake = screen_shake;
    shake.offset_x = 0;
    shake.offset_y = 0;
    hash_planned_kinds(f.kinds, shake);
    f.kinds[KIND_MAP] = hash_map_collision_layer();
    f.kinds[KIND_GLOBALS] = hash_stage_globals();
    const uint32_t rand_state = platform_test_rand_state();
    f.kinds[KIND_RAND] = hash_of(&rand_state, sizeof rand_state);
    Hasher total;
    total.bytes(f.kinds, sizeof f.kinds);
    f.total = total.value;
    f.x = player.x;
    f.y = player.y;
    f.airborne = player.airborne_frames;
    f.armour = static_cast<int16_t>(player.hit_points);
    f.midboss = static_cast<int16_t>(midboss_done);
    f.boss = static_cast<int16_t>(boss_state);
    f.gauges[0] = enemy_gauge_value[0];
    f.gauges[1] = enemy_gauge_value[1];
    f.boss_slot = boss_draw_slots[0];
    if (f.boss_slot >= 0 && f.boss_slot < MAP_ENEMY_COUNT) {
        const Actor& boss = map_enemy_pool[f.boss_slot];
        for (int i = 0; i < boss.front_part_count && i < FRONT_PART_COUNT; ++i) {
            const ActorPart& p = boss.front_parts[i];
            if (p.state != STATE_FREE && p.max_hit_points > 0) f.part_hit_points[i] = p.hit_points;
        }
    }
    f.power = player.power;
    f.special_left = player.special_left;
    return f;
}

// The big kinds hashed from every byte, as the state hash was found before
// its reads were cut to what has been written. A writer that sets up an
// actor's slot or part other than through init_actor, init_part or the driver
// would leave written bytes unread: the name of the first kind where the two
// differ, or nullptr. The golden files are written only where they agree.
inline const char* kind_read_short(const FrameHash& f) {
    struct Whole {
        Kind kind;
        const void* data;
        size_t size;
    };
    const Whole whole[] = {
        {KIND_MAP_ENEMIES, map_enemy_pool, sizeof map_enemy_pool},
        {KIND_SPAWNED_UNITS, spawned_unit_pool, sizeof spawned_unit_pool},
        {KIND_LAUNCHED_UNITS, launched_unit_pool, sizeof launched_unit_pool},
        {KIND_SCENERY, scenery_pool, sizeof scenery_pool},
        {KIND_PLAYER_SHOTS, player_shot_pool, sizeof player_shot_pool},
        {KIND_ENEMY_BULLETS, enemy_bullet_pool, sizeof enemy_bullet_pool},
        {KIND_EFFECTS, effect_pool, sizeof effect_pool},
        {KIND_MAP, map_collision_layer, sizeof map_collision_layer},
    };
    for (const Whole& w : whole) {
        if (hash_of(w.data, w.size) != f.kinds[w.kind]) return KIND_NAMES[w.kind];
    }
    return nullptr;
}
