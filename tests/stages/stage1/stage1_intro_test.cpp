// The stage-1 intro on a flat floor: the transport's flight and the phases
// it moves the stage through, and the two ally walkers it drops, their
// firing rhythm into the player-shot pool, the trooper call during the intro
// and their freeze while out of view.
#include <cmath>
#include <vector>

#include "tests/support/stage1_fixture.h"

namespace {

using stage1_test::FLOOR_Y;

constexpr int TRANSPORT = 12;
constexpr int ALLY_WALKER = 10;
constexpr int GUN_TROOPER = 1;

class Intro : public stage1_test::Stage1World {
protected:
    // A walker in a spawned-unit slot of the parity wanted, on the floor.
    Actor& walker(int slot, double x) { return place(spawned_unit_pool, slot, ALLY_WALKER, x, 280.0); }

    static std::vector<int> new_ally_shots(bool* seen) {
        std::vector<int> slots;
        for (int s = ALLY_SHOT_FIRST; s <= ALLY_SHOT_LAST; ++s) {
            const bool live = player_shot_pool[s].state != STATE_FREE && player_shot_pool[s].kind == SHOT_ALLY;
            if (live && !seen[s]) slots.push_back(s);
            seen[s] = live;
        }
        return slots;
    }
};

TEST_F(Intro, TheTransportFliesInDropsTheAlliesAndMovesTheIntroPhases) {
    view_at(0.0);
    stage_phase = PHASE_NO_CONTROL;
    place(map_enemy_pool, 0, TRANSPORT, 100.0, 160.0);
    frame();
    const Actor& t = map_enemy_pool[0];
    EXPECT_EQ(t.x, 1030.0 - 8.0);  // 390 px right of the view, then its first step
    EXPECT_EQ(t.y, 60.0);
    EXPECT_TRUE(heard(SOUND_STAGE_47));
    ASSERT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, ALLY_WALKER), 2);
    EXPECT_EQ(spawned_unit_pool[0].x, 360.0);
    EXPECT_EQ(spawned_unit_pool[1].x, 480.0);
    frame();  // spawned after their pool ran, the walkers land on their first frame, the next
    EXPECT_EQ(spawned_unit_pool[0].y + 27.0, FLOOR_Y);
    int transport_at = -1, gone_at = -1, freed_at = -1;
    for (int f = 3; f < 300 && freed_at < 0; ++f) {
        frame();
        if (transport_at < 0 && stage_phase == PHASE_TRANSPORT) transport_at = f;
        if (gone_at < 0 && stage_phase == PHASE_TRANSPORT_GONE) gone_at = f;
        if (t.state == STATE_FREE) freed_at = f;
    }
    // x = 1030 - 8 f: below 80 from f 119, below -123 from 145, below -390 from 178.
    EXPECT_EQ(transport_at, 119);
    EXPECT_EQ(gone_at, 145);
    EXPECT_EQ(freed_at, 178);
    EXPECT_EQ(stage_phase, PHASE_TRANSPORT_GONE);  // control comes from the stage events
}

TEST_F(Intro, AllyWalkersFireTwoBurstsInThreeBeatsIntoThePlayerShotPool) {
    view_at(0.0);
    walker(0, 360.0);
    walker(1, 480.0);
    bool seen[PLAYER_SHOT_COUNT] = {};
    // Ages (mod 80) of each walker's shots: the even slot orders at 12, the
    // odd at 24, and a burst's three shots follow 22, 26 and 30 frames later.
    std::vector<int> even_ages, odd_ages;
    int shots = 0;
    for (int f = 0; f < 240; ++f) {
        frame();
        for (int s : new_ally_shots(seen)) {
            const double x = player_shot_pool[s].x;
            const bool even = std::fabs(x - spawned_unit_pool[0].x) < std::fabs(x - spawned_unit_pool[1].x);
            (even ? even_ages : odd_ages).push_back(spawned_unit_pool[even ? 0 : 1].age);
            ++shots;
        }
    }
    const std::vector<int> even_want = {34, 38, 42, 114, 118, 122};
    const std::vector<int> odd_want = {46, 50, 54, 126, 130, 134};
    EXPECT_EQ(even_ages, even_want);
    EXPECT_EQ(odd_ages, odd_want);
    // Free play: no troopers were called, and each shot drew one number (its casing).
    EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, GUN_TROOPER), 0);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(shots));
}

TEST_F(Intro, TheEvenSlotWalkerCallsTroopersOnlyUntilControlBegins) {
    view_at(0.0);
    stage_phase = PHASE_TRANSPORT;
    walker(0, 360.0);
    walker(1, 480.0);
    bool trooper_seen[SPAWNED_UNIT_COUNT] = {};
    auto new_troopers = [&]() {
        int n = 0;
        for (int s = 0; s < SPAWNED_UNIT_COUNT; ++s) {
            const Actor& a = spawned_unit_pool[s];
            const bool live = a.state != STATE_FREE && a.type == GUN_TROOPER;
            if (live && !trooper_seen[s]) ++n;
            trooper_seen[s] = live;
        }
        return n;
    };
    frames(10);
    EXPECT_EQ(new_troopers(), 0);
    frame();  // the even walker's first beat, at age 12 (its age was 1 at the spawn)
    EXPECT_EQ(new_troopers(), 1);
    // Control begins between beats: the next burst comes, the trooper does not.
    stage_phase = PHASE_PLAY;
    bool shot_seen[PLAYER_SHOT_COUNT] = {};
    new_ally_shots(shot_seen);
    int troopers = 0, shots = 0;
    for (int f = 0; f < 110; ++f) {
        frame();
        troopers += new_troopers();
        shots += static_cast<int>(new_ally_shots(shot_seen).size());
    }
    EXPECT_EQ(troopers, 0);
    EXPECT_GE(shots, 3);
}

TEST_F(Intro, AWalkerOutOfViewFreezesAndResumesWhenItComesBack) {
    view_at(0.0);
    Actor& w = walker(1, 480.0);
    frames(10);
    const double x = w.x;
    const int32_t counted = w.substate;
    view_at(1000.0);  // out of view, its activity box still meeting it
    frames(50);
    EXPECT_EQ(w.x, x);
    EXPECT_EQ(w.substate, counted);
    view_at(0.0);
    frames(5);
    EXPECT_EQ(w.substate, counted + 5);
}

}  // namespace
