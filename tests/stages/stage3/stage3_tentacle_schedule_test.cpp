// The stage-3 tentacle boss's attack schedule over the whole first cycle of
// 5400 frames, every phase (opening, main and late) by frame: the roots are
// replaced by a recorder that takes each command (the boss's age, the root,
// the side) and stays idle, so no command is lost to a busy root. The
// commands must be exactly those of the phase table, on the frames its
// offsets fall (age mod S(base) = S(offset), S the long difficulty scale),
// and on no other frame; the medium side flips where the table says. The
// main phase's period moves at rank 5, not 4.
#include <algorithm>
#include <tuple>
#include <vector>

#include "records/maths.h"
#include "tests/support/stage3_fixture.h"

namespace {

using stage3_test::BOSS_SLOT;

constexpr int BOSS = 11;
constexpr int LONG_A = 2, LONG_B = 10, MEDIUM_A = 18, SHORT_A = 24, SHORT_B = 28, MEDIUM_B = 32;
constexpr int ROOT_TYPES[] = {21, 23, 25};  // long, medium and short roots and segments
constexpr int RIGHT = 1, LEFT = 2;
constexpr int CYCLE = 5400;
constexpr int NONE = -1;

struct Order {
    int age, root, side;
    bool operator==(const Order& o) const { return age == o.age && root == o.root && side == o.side; }
};

std::vector<Order>& orders() {
    static std::vector<Order> log;
    return log;
}

bool is_root(int index) {
    for (int r : {LONG_A, LONG_B, MEDIUM_A, MEDIUM_B, SHORT_A, SHORT_B}) {
        if (r == index) return true;
    }
    return false;
}

// Stands in for the roots and segments: set up idle, takes a command and
// stays idle.
void record_root(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        p.state = STATE_ACTIVE;
        p.fire_timer = -1;
        return;
    }
    if (!is_root(index) || p.fire_timer < 0) return;
    orders().push_back({pool[slot].age, index, p.fire_timer});
    p.fire_timer = -1;
}

// One phase of the table: base and offsets (NONE where a phase has fewer).
struct Phase {
    int from, to;  // cycle positions
    int base;
    int long_a, long_b;
    int medium_a[2], medium_b[2];
    bool medium_b_flips[2];
    int short_a[3], short_b[2];
};
const Phase OPENING = {0, 800, 780, 40, 200, {360, 640}, {480, 760}, {false, false}, {480, 640, NONE}, {560, 720}};
const Phase MAIN = {900, 3500, 560, 40, 80, {240, 400}, {280, 440}, {false, true}, {320, 410, 510}, {333, 420}};
const Phase LATE = {3600, 5300, 600, 40, 200, {360, 400}, {300, 500}, {false, false}, {380, 440, NONE}, {460, 520}};

bool due(int age, int base, int at) {
    return at != NONE && age % scale_interval_by_difficulty_long(static_cast<int16_t>(base)) ==
                             scale_interval_by_difficulty_long(static_cast<int16_t>(at));
}

// The orders of the first cycle as the table gives them, in the table's test
// order within a frame: long A, long B, medium A's and B's first offsets,
// their second offsets, short A, short B. Every root idle, none is lost.
std::vector<Order> table_orders() {
    std::vector<Order> want;
    int medium_side = 0;
    for (int age = 0; age < CYCLE; ++age) {
        for (const Phase* ph : {&OPENING, &MAIN, &LATE}) {
            if (age < ph->from || age > ph->to) continue;
            if (due(age, ph->base, ph->long_a)) want.push_back({age, LONG_A, RIGHT});
            if (due(age, ph->base, ph->long_b)) want.push_back({age, LONG_B, LEFT});
            for (int n = 0; n < 2; ++n) {
                if (due(age, ph->base, ph->medium_a[n])) {
                    want.push_back({age, MEDIUM_A, medium_side + 1});
                    medium_side = 1 - medium_side;
                }
                if (due(age, ph->base, ph->medium_b[n])) {
                    want.push_back({age, MEDIUM_B, medium_side + 1});
                    if (ph->medium_b_flips[n]) medium_side = 1 - medium_side;
                }
            }
            for (int at : ph->short_a) {
                if (due(age, ph->base, at)) {
                    want.push_back({age, SHORT_A, RIGHT});
                    break;
                }
            }
            for (int at : ph->short_b) {
                if (due(age, ph->base, at)) {
                    want.push_back({age, SHORT_B, LEFT});
                    break;
                }
            }
        }
    }
    return want;
}

class TentacleSchedule : public stage3_test::Stage3World {
protected:
    Actor& boss() { return map_enemy_pool[BOSS_SLOT]; }

    // The fight from its first frame (age 0) to the last frame of the first
    // cycle, the orders recorded; the roots' own handlers put back after.
    void fight_one_cycle() {
        orders().clear();
        PartHandler own[3];
        for (int k = 0; k < 3; ++k) {
            own[k] = part_handlers[ROOT_TYPES[k]];
            part_handlers[ROOT_TYPES[k]] = record_root;
        }
        run_one_cycle();
        for (int k = 0; k < 3; ++k) part_handlers[ROOT_TYPES[k]] = own[k];
    }

    void run_one_cycle() {
        view_at(400.0, 20.0);
        player.x = 700.0;
        player.y = 358.0;
        place(map_enemy_pool, BOSS_SLOT, BOSS, 740.0, 240.0);
        frame();
        boss_triggers[0] = 1;
        frame();
        ASSERT_EQ(boss().age, 0);
        while (boss().age < CYCLE - 1) frame();
    }

    static int first_order(int root, int from) {
        for (const Order& o : orders()) {
            if (o.root == root && o.age >= from) return o.age;
        }
        return -1;
    }
};

TEST_F(TentacleSchedule, EveryPhaseOrdersItsTentaclesOnTheFramesOfItsTable) {
    for (int16_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_INSANE}) {
        SCOPED_TRACE(d);
        SetUp();
        difficulty = d;
        fight_one_cycle();
        // Within a frame the recorder sees the roots in list order, not the
        // body's order of commands; the sides carry the body's order.
        std::vector<Order> want = table_orders();
        std::vector<Order>& got = orders();
        const auto by_age_then_root = [](const Order& a, const Order& b) {
            return a.age != b.age ? a.age < b.age : a.root < b.root;
        };
        std::stable_sort(want.begin(), want.end(), by_age_then_root);
        std::stable_sort(got.begin(), got.end(), by_age_then_root);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(orders().size(), want.size());
        for (size_t i = 0; i < want.size() && i < orders().size(); ++i) {
            EXPECT_EQ(std::make_tuple(orders()[i].age, orders()[i].root, orders()[i].side),
                      std::make_tuple(want[i].age, want[i].root, want[i].side))
                << "order " << i;
        }
    }
}

// Normal, long scale: S(560) is 1312 and S(40) 93 below rank 5 (120 / 64),
// 1291 and 91 from rank 5 (120 / 65); long A's first main-phase order is at
// age 1405, or 1382.
TEST_F(TentacleSchedule, TheMainPhasePeriodMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int first_long_a, not_at;
    };
    for (const Case& c : {Case{0, 1405, 1382}, Case{4, 1405, 1382}, Case{5, 1382, 1405}}) {
        SCOPED_TRACE(c.rank);
        SetUp();
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = c.rank;
        fight_one_cycle();
        EXPECT_EQ(first_order(LONG_A, 900), c.first_long_a);
        EXPECT_NE(first_order(LONG_A, c.not_at), c.not_at);
        EXPECT_NE(first_order(LONG_A, c.first_long_a - 1), c.first_long_a - 1);  // not the frame before
    }
}

}  // namespace
