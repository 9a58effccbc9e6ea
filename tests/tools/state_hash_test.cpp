// The replay runner's state hash skips runs of zero words by multiplying by a
// power of the prime: it must give what the plain FNV-1a over 64-bit words
// (the tail a byte at a time) gives, wherever the runs begin and end. The
// actor pools are read only as far as anything has written them, and the big
// kinds are stepped four chains at a time: each kind must still hash as all
// its bytes do.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "enemies/actor_driver.h"
#include "enemies/handler_tables.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "tests/support/map_fixture.h"
#include "world/fmf_map.h"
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

// A pattern of words that are neither all zero nor all set, the same in every run.
uint64_t pattern_word(uint64_t i) { return (i * 0x9e3779b97f4a7c15ull) ^ (i >> 3); }

void fill_words(void* data, size_t words, uint64_t seed) {
    for (size_t k = 0; k < words; ++k) {
        const uint64_t w = pattern_word(seed + k);
        std::memcpy(static_cast<unsigned char*>(data) + k * sizeof w, &w, sizeof w);
    }
}

// Each check under both listings of the lines: with the machine's 512-bit
// units (where it has them) and without.
template <typename Check>
void under_each_listing(Check check) {
    for (const bool wide : {true, false}) {
        state_hash_wide_allowed = wide;
        SCOPED_TRACE(wide && state_hash_wide() ? "the wide listing" : "the narrow listing");
        check();
    }
    state_hash_wide_allowed = true;
}

// Plans of many lengths stepped side by side: the empty one, one part-line,
// plans that end in the same round and in different rounds, more plans than
// lanes (as many as the frame's hash gives), and zero runs between and after
// their lines.
TEST(StateHash, PlansSteppedFourAtATimeGiveEachBuffersOwnHash) {
    struct Buffer {
        size_t words;
        std::vector<size_t> zero_from, zero_to;  // word ranges left zero
    };
    const Buffer buffers[] = {
        {0, {}, {}},
        {3, {}, {}},
        {8, {}, {}},
        {40, {8}, {40}},
        {257, {0, 100}, {64, 200}},
        {1000, {}, {}},
        {999, {500}, {999}},
        {64, {0}, {64}},
        {24, {}, {}},
        {300, {8}, {290}},
        {5, {0}, {4}},
        {130, {1, 9, 17}, {7, 15, 120}},
    };
    constexpr int count = sizeof buffers / sizeof buffers[0];
    static_assert(count == MOST_HASH_PLANS, "as many plans as a frame hashes");
    std::vector<uint64_t> data[count];
    std::vector<HashSpan> spans[count];
    for (int i = 0; i < count; ++i) {
        data[i].assign(buffers[i].words, 0);
        fill_words(data[i].data(), buffers[i].words, 1000 * i + 1);
        for (size_t r = 0; r < buffers[i].zero_from.size(); ++r) {
            for (size_t k = buffers[i].zero_from[r]; k < buffers[i].zero_to[r]; ++k) data[i][k] = 0;
        }
        spans[i].resize(plan_capacity(buffers[i].words * HASH_WORD_BYTES, 1));
    }
    under_each_listing([&] {
        HashPlan plans[count];
        HashPlan* list[count];
        for (int i = 0; i < count; ++i) {
            plans[i].spans = spans[i].data();
            plans[i].capacity = spans[i].size();
            plans[i].words(reinterpret_cast<const unsigned char*>(data[i].data()), buffers[i].words);
            plans[i].finish();
            list[i] = &plans[i];
        }
        // Every number of plans from one to all, so that lanes go idle at each point.
        for (int n = 1; n <= count; ++n) {
            uint64_t values[count] = {};
            run_hash_plans(list, n, values);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(values[i], plain_word_hash(data[i].data(), buffers[i].words * HASH_WORD_BYTES))
                    << n << " plans, buffer " << i;
            }
        }
    });
}

// The small kinds are stepped beside the big ones: each still hashes as its
// bytes do, the shake without its offsets, and the total as the kinds' values.
TEST(StateHashKinds, EachSmallKindHashesAsItsBytes) {
    test_support::reset_game_state();
    player.x = 123.25;
    player.hit_points = 7;
    screen_shake.active = 1;
    screen_shake.amplitude = 4;
    screen_shake.offset_x = 3;  // from the library's generator: not hashed
    screen_shake.offset_y = -2;
    std::memset(&item_container_pool[1], 0x5a, sizeof item_container_pool[1]);
    std::memset(&item_pool[ITEM_COUNT - 1], 0x33, sizeof item_pool[0]);
    std::memset(&info_banner_pool[0], 0x21, 9);
    effect_pool[3].x = 1.0;
    under_each_listing([] {
        const FrameHash f = hash_game_state();
        EXPECT_EQ(f.kinds[KIND_PLAYER], hash_of(&player, sizeof player));
        ScreenShake shake = screen_shake;
        shake.offset_x = 0;
        shake.offset_y = 0;
        EXPECT_EQ(f.kinds[KIND_SHAKE], hash_of(&shake, sizeof shake));
        EXPECT_EQ(f.kinds[KIND_CONTAINERS], hash_of(item_container_pool, sizeof item_container_pool));
        EXPECT_EQ(f.kinds[KIND_ITEMS], hash_of(item_pool, sizeof item_pool));
        EXPECT_EQ(f.kinds[KIND_BANNERS], hash_of(info_banner_pool, sizeof info_banner_pool));
        EXPECT_EQ(f.kinds[KIND_EFFECTS], hash_of(effect_pool, sizeof effect_pool));
        EXPECT_EQ(f.total, hash_of(f.kinds, sizeof f.kinds));
        EXPECT_EQ(kind_read_short(f), nullptr);
    });
    test_support::reset_game_state();
}

class StateHashPools : public ::testing::Test {
protected:
    void SetUp() override {
        clear_actor_pools();
        scenery_handlers[TEST_TYPE] = nullptr;
    }
    void TearDown() override {
        scenery_handlers[TEST_TYPE] = kept_handler;
        clear_actor_pools();
    }

    // Each actor pool's hash, as the frame's hash finds it and as all its bytes give it.
    void expect_pools_hash_whole(const char* what) {
        under_each_listing([what] {
            const FrameHash f = hash_game_state();
            EXPECT_EQ(kind_read_short(f), nullptr) << what;
            EXPECT_EQ(f.kinds[KIND_MAP_ENEMIES], hash_of(map_enemy_pool, sizeof map_enemy_pool)) << what;
            EXPECT_EQ(f.kinds[KIND_SCENERY], hash_of(scenery_pool, sizeof scenery_pool)) << what;
        });
        EXPECT_EQ(hash_actor_pool(scenery_pool, SCENERY_COUNT), hash_of(scenery_pool, sizeof scenery_pool)) << what;
    }

    static constexpr int TEST_TYPE = 15;
    const ActorHandler kept_handler = scenery_handlers[TEST_TYPE];
};

// What an actor's slot holds is hashed whatever set it up: parts at either end
// of both lists, a count lowered after its parts were set up, a count raised
// without init_part, a freed record's stale bytes, the last slot of a pool.
TEST_F(StateHashPools, AnActorPoolHashesAsAllItsBytesWhateverHasBeenSetUpInIt) {
    expect_pools_hash_whole("empty pools");

    init_actor_at(map_enemy_pool, 0, 3, 100.0, 200.0);
    expect_pools_hash_whole("a record without parts");

    Actor& boss = map_enemy_pool[MAP_ENEMY_COUNT - 1];
    init_actor(map_enemy_pool, MAP_ENEMY_COUNT - 1, 5);
    init_part(boss.back_parts, BACK_PART_COUNT - 1, 2, 1.0, 2.0, 30, 4);
    init_part(boss.front_parts, 0, 2, -1.0, 0.5, 0, 1);
    init_part(boss.front_parts, FRONT_PART_COUNT - 1, 7, 3.0, 4.0, 90, 2);
    boss.back_part_count = BACK_PART_COUNT;
    boss.front_part_count = FRONT_PART_COUNT;
    expect_pools_hash_whole("the last slot with the last part of each list");

    boss.front_part_count = 1;
    boss.back_part_count = 0;
    expect_pools_hash_whole("the counts lowered past parts that were set up");

    Actor& prop = scenery_pool[7];
    init_actor(scenery_pool, 7, TEST_TYPE);
    prop.front_part_count = 4;
    prop.front_parts[3].offset_x = 12.5;  // no init_part: within the count
    expect_pools_hash_whole("a part within a count raised without init_part");

    update_actor_pool(scenery_pool, POOL_SCENERY, SCENERY_COUNT);  // runs the list with its count
    prop.front_part_count = 0;
    prop.state = STATE_FREE;  // freed by its state alone, its bytes left as they were
    expect_pools_hash_whole("a freed record's stale bytes, its count lowered after the driver ran it");
}

// A record written other than through init_actor, init_part or the driver
// leaves bytes the hash does not read: the check before golden hashes are
// written names its pool.
TEST_F(StateHashPools, BytesWrittenPastWhatWasSetUpAreNamedByTheirPool) {
    scenery_pool[3].x = 5.0;  // a slot never set up
    EXPECT_STREQ(kind_read_short(hash_game_state()), "scenery_pool");

    clear_actor_pools();
    init_actor(map_enemy_pool, 2, 1);
    map_enemy_pool[2].front_parts[6].hit_points = 9;  // past every part set up and the count
    EXPECT_STREQ(kind_read_short(hash_game_state()), "map_enemy_pool");
}

// A handler may empty the pools mid-pass (an area's end does); the driver
// still writes the record it was running, and that slot is hashed.
TEST_F(StateHashPools, ASlotTheDriverWritesAfterItsHandlerEmptiedThePoolsIsHashed) {
    scenery_handlers[TEST_TYPE] = [](int) { clear_actor_pools(); };
    init_actor(scenery_pool, 4, TEST_TYPE);
    scenery_pool[4].facing = ACTOR_FACING_LEFT;
    update_actor_pool(scenery_pool, POOL_SCENERY, SCENERY_COUNT);
    ASSERT_EQ(scenery_pool[4].state, STATE_FREE);
    ASSERT_EQ(scenery_pool[4].facing_sign, 1) << "the driver wrote nothing into the emptied slot";
    expect_pools_hash_whole("the slot written after its pool was emptied");
}

// The collision layer's hash is kept between frames: each of its writers (a
// map read, the barrier's opening, the layers emptied) must count a change,
// or the frame's hash would keep the layer's old value.
TEST(StateHashMap, TheCollisionLayersKeptHashFollowsEachWriter) {
    test_support::reset_game_state();
    const auto expect_whole = [](const char* what) {
        EXPECT_EQ(hash_game_state().kinds[KIND_MAP], hash_of(map_collision_layer, sizeof map_collision_layer)) << what;
    };
    clear_map_layers();
    expect_whole("the layers emptied");
    const uint64_t empty = hash_game_state().kinds[KIND_MAP];

    test_support::CollisionMapFixture map;
    std::vector<std::vector<int>> rows(6, std::vector<int>(8, test_support::MAP_EMPTY));
    rows[5].assign(8, 1);
    rows[2][3] = 1;
    rows[1][2] = 84;  // the barrier's corners
    rows[3][4] = 85;
    ASSERT_TRUE(map.load(rows));
    expect_whole("a map read");
    const uint64_t read = hash_game_state().kinds[KIND_MAP];
    EXPECT_NE(read, empty);

    test_support::CollisionMapFixture next_area;
    rows[2][3] = test_support::MAP_EMPTY;
    ASSERT_TRUE(next_area.load(rows, test_support::CollisionMapFixture::READ_OVER));
    expect_whole("a map read over the last");
    EXPECT_NE(hash_game_state().kinds[KIND_MAP], read);
    rows[2][3] = 1;
    ASSERT_TRUE(next_area.load(rows, test_support::CollisionMapFixture::READ_OVER));
    ASSERT_EQ(hash_game_state().kinds[KIND_MAP], read);

    clear_map_barrier();
    ASSERT_EQ(map_collision_layer[2 * MAP_MAX_COLUMNS + 3], -1) << "the barrier held the block";
    expect_whole("the barrier opened");
    EXPECT_NE(hash_game_state().kinds[KIND_MAP], read);

    clear_map_layers();
    expect_whole("the layers emptied again");
    test_support::reset_game_state();
}

}  // namespace
