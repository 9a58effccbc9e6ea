// The replay runner's state hash skips runs of zero words by multiplying by a
// power of the prime: it must give what the plain FNV-1a over 64-bit words
// (the tail a byte at a time) gives, wherever the runs begin and end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/scripts/state_hash.h"

namespace {

uint64_t plain_word_hash(const void* data, size_t size, uint64_t value = FNV_OFFSET) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, sizeof word);
        value = (value ^ word) * FNV_PRIME;
    }
    for (; i < size; ++i) value = (value ^ p[i]) * FNV_PRIME;
    return value;
}

// The prime's power by squaring, as the hash found it before its tables.
uint64_t power_by_squaring(uint64_t n) {
    uint64_t result = 1, base = FNV_PRIME;
    for (; n != 0; n >>= 1) {
        if (n & 1) result *= base;
        base *= base;
    }
    return result;
}

// Each digit of the tables alone, their edges, and the powers past them.
TEST(StateHash, PrimePowersFromTheTablesAreThePowers) {
    const uint64_t exponents[] = {0,
                                  1,
                                  2,
                                  255,
                                  256,
                                  257,
                                  65535,
                                  65536,
                                  65537,
                                  1u << 24,
                                  (1u << 24) - 1,
                                  0xffffffffull,
                                  1ull << 32,
                                  (1ull << 32) + 255,
                                  0x123456789abull,
                                  ~0ull};
    for (const uint64_t n : exponents) EXPECT_EQ(fnv_prime_power(n), power_by_squaring(n)) << n;
    uint64_t power = 1;
    for (uint64_t n = 0; n < 70000; ++n, power *= FNV_PRIME) ASSERT_EQ(fnv_prime_power(n), power) << n;
}

struct Pattern {
    const char* name;
    size_t size, offset;      // bytes, and where in the buffer they start (unaligned starts too)
    std::vector<size_t> set;  // bytes made non-zero
};

// Zero runs that end on and beside a line's edge and a block's (four lines)
// edge, lines with one word set, runs longer than a block, the tail bytes.
const Pattern PATTERNS[] = {
    {"empty", 0, 0, {}},
    {"a tail only", 7, 0, {3}},
    {"one zero word", 8, 0, {}},
    {"all zero, not whole lines", 1000, 0, {}},
    {"all zero, whole blocks", 4096, 0, {}},
    {"the first byte", 512, 0, {0}},
    {"the last whole word", 515, 0, {504}},
    {"the tail after zero lines", 515, 0, {514}},
    {"a word at a line's edge", 640, 0, {63, 64}},
    {"the word before a block's edge", 1024, 0, {255}},
    {"the word after a block's edge", 1024, 0, {256}},
    {"one word in a long zero run", 20000, 0, {12345}},
    {"sparse words across lines", 3000, 0, {8, 100, 101, 200, 448, 1500, 2047, 2048, 2999}},
    {"an unaligned start", 777, 3, {0, 70, 300, 776}},
    {"a zero run to the end", 2000, 5, {10}},
    {"every word set", 300, 0, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136, 144}},
};

TEST(StateHash, SkippingZeroWordsGivesThePlainWordHash) {
    for (const Pattern& pattern : PATTERNS) {
        std::vector<unsigned char> buffer(pattern.size + pattern.offset + 8, 0);
        unsigned char* p = buffer.data() + pattern.offset;
        for (size_t k = 0; k < pattern.set.size(); ++k) p[pattern.set[k]] = static_cast<unsigned char>(0x11 * (k + 1));
        EXPECT_EQ(hash_of(p, pattern.size), plain_word_hash(p, pattern.size)) << pattern.name;
    }
}

// Several fields in a row: each one's bytes are hashed apart (its own tail),
// and a zero run left at the end of one is counted in before the next.
TEST(StateHash, FieldsInARowHashAsTheirBytesInTurn) {
    const uint64_t zeros[40] = {};
    const int16_t small = 7;
    const double x = 1.5;
    Hasher h;
    h.field(zeros);
    h.field(small);
    h.field(x);
    h.field(zeros);
    uint64_t value = FNV_OFFSET;
    value = plain_word_hash(zeros, sizeof zeros, value);
    value = plain_word_hash(&small, sizeof small, value);
    value = plain_word_hash(&x, sizeof x, value);
    value = plain_word_hash(zeros, sizeof zeros, value);
    EXPECT_EQ(h.value, value);
}

}  // namespace
