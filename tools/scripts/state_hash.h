// The replay runner's hash of the whole game state, frame by frame: the
// player, every pool, the map's collision layer, the stage globals and the
// rand state, each kind hashed apart. The benches time the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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
    void word(uint64_t w) {
        if (w == 0) {
            ++zero_words;
            return;
        }
        end_zero_run();
        value = (value ^ w) * FNV_PRIME;
    }
    void bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        while (i + HASH_LINE_BYTES <= size) {
            // Whole zero blocks first: the free slots of a pool.
            while (i + HASH_BLOCK_LINES * HASH_LINE_BYTES <= size && hash_zero_block(p + i)) {
                zero_words += HASH_BLOCK_LINES * HASH_LINE_WORDS;
                i += HASH_BLOCK_LINES * HASH_LINE_BYTES;
            }
            if (i + HASH_LINE_BYTES > size) break;
            if (hash_zero_line(p + i)) {
                zero_words += HASH_LINE_WORDS;
            } else {
                for (size_t k = 0; k < HASH_LINE_BYTES; k += HASH_WORD_BYTES) word(hash_word_at(p + i + k));
            }
            i += HASH_LINE_BYTES;
        }
        for (; i + HASH_WORD_BYTES <= size; i += HASH_WORD_BYTES) word(hash_word_at(p + i));
        end_zero_run();
        for (; i < size; ++i) value = (value ^ p[i]) * FNV_PRIME;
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

// Enemy bullets refer to their owner by numbers only (pool, slot, list and
// part), so their bytes hash alike in every process of one build.
inline uint64_t hash_enemy_bullets() { return hash_of(enemy_bullet_pool, sizeof enemy_bullet_pool); }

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

inline FrameHash hash_game_state() {
    FrameHash f{};
    f.play_frame = play_frame;
    f.kinds[KIND_PLAYER] = hash_of(&player, sizeof player);
    f.kinds[KIND_MAP_ENEMIES] = hash_of(map_enemy_pool, sizeof map_enemy_pool);
    f.kinds[KIND_SPAWNED_UNITS] = hash_of(spawned_unit_pool, sizeof spawned_unit_pool);
    f.kinds[KIND_LAUNCHED_UNITS] = hash_of(launched_unit_pool, sizeof launched_unit_pool);
    f.kinds[KIND_SCENERY] = hash_of(scenery_pool, sizeof scenery_pool);
    f.kinds[KIND_PLAYER_SHOTS] = hash_of(player_shot_pool, sizeof player_shot_pool);
    f.kinds[KIND_ENEMY_BULLETS] = hash_enemy_bullets();
    f.kinds[KIND_EFFECTS] = hash_of(effect_pool, sizeof effect_pool);
    // The shake's offsets come from the library's generator, which replays do
    // not reproduce (they only move the picture): the rest of it is hashed.
    ScreenShake shake = screen_shake;
    shake.offset_x = 0;
    shake.offset_y = 0;
    f.kinds[KIND_SHAKE] = hash_of(&shake, sizeof shake);
    f.kinds[KIND_CONTAINERS] = hash_of(item_container_pool, sizeof item_container_pool);
    f.kinds[KIND_ITEMS] = hash_of(item_pool, sizeof item_pool);
    f.kinds[KIND_BANNERS] = hash_of(info_banner_pool, sizeof info_banner_pool);
    f.kinds[KIND_MAP] = hash_of(map_collision_layer, sizeof map_collision_layer);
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