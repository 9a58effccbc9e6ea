// The stage-1 walker boss's crab orders by frame over a whole cycle of
// T(1000) frames (T the difficulty scale): the launcher is ordered on the
// frames whose age mod T(1000) is T(100) or T(500), and also T(300) and T(700)
// once an arm gun is gone, and on no other frame; each order's throw side
// follows the walk pattern's parity; the crab leaves 17 frames after its
// order (15 steps of the launcher's count and its hatch's 3 opening steps),
// not 16. The cycle moves at rank 5, not 4.
#include <algorithm>
#include <vector>

#include "records/maths.h"
#include "tests/support/stage1_fixture.h"

namespace {

constexpr int WALKER_BOSS = 11;
constexpr int LAUNCHER = 1, LEFT_GUN = 2;
constexpr int CRAB = 1;
constexpr int CRAB_LEAVES_AFTER = 17;

class WalkerBossOrders : public stage1_test::Stage1World {
protected:
    Actor& boss() { return map_enemy_pool[0]; }

    int live_crabs() {
        int n = 0;
        for (const Actor& u : launched_unit_pool) n += u.state != STATE_FREE && u.type == CRAB;
        return n;
    }
};

TEST_F(WalkerBossOrders, TheLauncherIsOrderedOnItsBeatsOfTheCycleAndTheCrabLeaves17FramesLater) {
    struct Case {
        int16_t rank;
        bool gun_gone;
        int cycle;
        std::vector<int> beats;  // the ages mod the cycle of its orders, in cycle order
    };
    // Normal: T(n) = n * 120 / 70 below rank 5, n * 120 / 71 from rank 5.
    const Case cases[] = {
        {0, false, 1714, {171, 857}},
        {4, false, 1714, {171, 857}},
        {5, false, 1690, {169, 845}},
        {4, true, 1714, {171, 514, 857, 1200}},
        {5, true, 1690, {169, 507, 845, 1183}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << (c.gun_gone ? ", a gun gone" : ""));
        SetUp();
        difficulty_rank = c.rank;
        ASSERT_EQ(scale_interval_by_difficulty(1000), c.cycle);
        player.x = 1500.0;
        player.y = 300.0;
        view_at(2000.0 - 320.0);
        place(map_enemy_pool, 0, WALKER_BOSS, 2000.0, 300.0);
        frame();
        if (c.gun_gone) boss().front_parts[LEFT_GUN].state = STATE_FREE;
        boss_triggers[1] = 1;
        const ActorPart& launcher = boss().front_parts[LAUNCHER];
        std::vector<int> ordered_at, crab_at;
        int crabs = live_crabs();
        // One whole cycle of orders, and the frames the last crab needs.
        for (int f = 0; f < c.cycle + CRAB_LEAVES_AFTER; ++f) {
            const int16_t timer_before = launcher.fire_timer;
            frame();
            if (f < c.cycle && timer_before <= 0 && launcher.fire_timer > 0) {
                ordered_at.push_back(boss().age);
                // work_b, the throw side: -1 on an odd pattern, +1 on an even one.
                EXPECT_EQ(launcher.pose, boss().pattern % 2 == 1 ? -1 : 1) << "age " << boss().age;
            }
            const int now = live_crabs();
            if (now > crabs) crab_at.push_back(boss().age);
            crabs = now;
        }
        // Each beat once in the cycle, none between.
        std::vector<int> beats;
        for (int age : ordered_at) beats.push_back(age % c.cycle);
        std::sort(beats.begin(), beats.end());
        EXPECT_EQ(beats, c.beats);
        ASSERT_EQ(crab_at.size(), ordered_at.size());
        for (size_t i = 0; i < crab_at.size(); ++i) EXPECT_EQ(crab_at[i] - ordered_at[i], CRAB_LEAVES_AFTER) << i;
    }
}

}  // namespace
