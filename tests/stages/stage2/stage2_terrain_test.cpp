// The stage-2 terrain slab, building and knocked object: the slab hangs
// until the barrier is cleared, falls and bursts below y 2000 with its fixed
// count of rand draws; the building and the object fly off on the punch's
// value 2000 and never on the carrier's count.
#include <initializer_list>

#include "tests/support/stage2_fixture.h"

namespace {

constexpr int SLAB = 12, BUILDING = 14, OBJECT = 15;
constexpr int TERRAIN_PIECE = 30;

class Stage2Terrain : public stage2_test::Stage2World {
protected:
    void SetUp() override {
        Stage2World::SetUp();
        player.x = 1000.0;
        player.y = stage2_test::STANDING_Y;
        view_at(800.0, 300.0);
    }

    static int live_rubble() {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE && e.kind >= 13 && e.kind <= 15;
        return n;
    }
};

TEST_F(Stage2Terrain, TheSlabHangsUntilTheBarrierIsClearedThenFallsAndBurstsBelowY2000) {
    Actor& slab = place(map_enemy_pool, 0, SLAB, 1000.0, 200.0);
    frame();
    EXPECT_EQ(slab.x, 1020.0);
    EXPECT_EQ(slab.y, 420.0);
    ASSERT_EQ(slab.back_part_count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slab.back_parts[i].type, TERRAIN_PIECE) << i;
        EXPECT_EQ(slab.back_parts[i].frame, 1) << i;  // the pieces show from the start
        EXPECT_EQ(slab.back_parts[i].y, 600.0) << i;
    }
    frames(60);
    EXPECT_EQ(slab.y, 420.0);
    EXPECT_EQ(slab.frame, 0);
    map_barrier_cleared = 1;
    quiet();
    rt::srand(stage2_test::SEED);
    frame();
    EXPECT_EQ(slab.frame, 1);
    EXPECT_TRUE(heard(SOUND_STAGE_47));
    // y += vy then vy += 0.15 from rest: past 2000 on its 146th falling frame.
    int falling_frames = 1;
    while (slab.state != STATE_FREE && falling_frames < 400) {
        EXPECT_EQ(live_rubble(), 0);
        frame();
        ++falling_frames;
    }
    EXPECT_EQ(falling_frames, 146);
    EXPECT_EQ(live_rubble(), 34);
    EXPECT_EQ(slab.back_parts[0].state, STATE_FREE);
    // Seven rings of 24 draws, then 34 rubble pieces of 194 draws in all.
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(7 * 24 + 194));
}

TEST_F(Stage2Terrain, TheBuildingAndTheObjectFlyOffLeftOnThePunchButNotOnTheCarriersCount) {
    struct Case {
        int32_t value;
        bool set_off;
    };
    for (const Case& c : {Case{120, false}, Case{1000, false}, Case{1999, false}, Case{2000, true}}) {
        SetUp();
        Actor& building = place(map_enemy_pool, 1, BUILDING, 1200.0, 320.0);
        Actor& object = place(map_enemy_pool, 2, OBJECT, 1400.0, 360.0);
        frame();
        EXPECT_EQ(building.x, 1180.0);
        EXPECT_EQ(building.y, 535.0);
        EXPECT_EQ(object.y, 525.0);
        stage_event_value = c.value;
        rt::srand(stage2_test::SEED);
        frame();
        if (!c.set_off) {
            EXPECT_EQ(building.substate, 0) << c.value;
            EXPECT_EQ(object.substate, 0) << c.value;
            EXPECT_EQ(building.x, 1180.0) << c.value;
            const int next = rt::rand();
            EXPECT_EQ(next, rand_after(0)) << c.value;
            continue;
        }
        EXPECT_EQ(building.frame, 1);
        EXPECT_EQ(object.frame, 1);
        EXPECT_EQ(building.angle, 64);
        EXPECT_EQ(object.angle, 960);
        // Both move 16 px left on the frame they go off.
        EXPECT_EQ(building.x, 1180.0 - 16.0);
        EXPECT_EQ(object.x, 1380.0 - 16.0);
        // The building's ring (24), its 32 rubble pieces (192) and its blast
        // (41); the object's blast (41).
        const int next = rt::rand();
        EXPECT_EQ(next, rand_after(24 + 192 + 41 + 41));
        EXPECT_EQ(live_rubble(), 32);
        int frames_gone = 0;
        while ((building.state != STATE_FREE || object.state != STATE_FREE) && frames_gone < 100) {
            frame();
            ++frames_gone;
            for (const Actor* a : {&building, &object}) {
                if (a->state != STATE_FREE) {
                    EXPECT_GE(a->x, 800.0 - 80.0);
                }
            }
        }
        EXPECT_EQ(building.state, STATE_FREE);
        EXPECT_EQ(object.state, STATE_FREE);
        EXPECT_LT(frames_gone, 50);
    }
}

}  // namespace
