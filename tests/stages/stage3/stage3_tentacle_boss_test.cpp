// The stage-3 tentacle boss over its arena: the hatches from its first frame,
// the core that cannot be hit before trigger 0, the fight's start, the
// opening phase and the cycle by difficulty, and the win 80 frames into its
// death.
#include <map>
#include <utility>
#include <vector>

#include "records/maths.h"
#include "tests/support/stage3_fixture.h"

namespace {

using stage3_test::BOSS_SLOT;
using stage3_test::FIRST_HATCH_SLOT;
using stage3_test::HATCH_COUNT;

constexpr int BOSS = 11;
constexpr int CORE = 0, TARGET = 1;
constexpr int LONG_A = 2, LONG_B = 10, MEDIUM_A = 18, SHORT_A = 24, SHORT_B = 28, MEDIUM_B = 32;
constexpr int ROOTS[] = {LONG_A, LONG_B, MEDIUM_A, MEDIUM_B, SHORT_A, SHORT_B};

class TentacleBoss : public stage3_test::Stage3World {
protected:
    Actor& boss() { return map_enemy_pool[BOSS_SLOT]; }
    ActorPart& core() { return boss().front_parts[CORE]; }

    Actor& stand() {
        view_at(400.0, 20.0);
        player.x = 700.0;
        player.y = 358.0;
        place(map_enemy_pool, BOSS_SLOT, BOSS, 740.0, 240.0);
        frame();
        return boss();
    }
    void start_fight() {
        boss_triggers[0] = 1;
        frame();
    }
};

TEST_F(TentacleBoss, WaitsWithItsHatchesInPlaceAndItsCoreOutOfReach) {
    stand();
    EXPECT_EQ(boss().x, 720.0);
    EXPECT_EQ(boss().hit_mode, 0);
    EXPECT_EQ(boss().hit_radius[0], 0);
    EXPECT_EQ(boss().back_part_count, 8);
    EXPECT_EQ(boss().front_part_count, 1);
    for (int k = 0; k < HATCH_COUNT; ++k) {
        const Actor& h = spawned_unit_pool[FIRST_HATCH_SLOT + k];
        EXPECT_EQ(h.type, 10) << k;
        EXPECT_EQ(h.x, 171.0 + 122.0 * k) << k;
        EXPECT_EQ(h.y, 386.0) << k;
    }
    frames(200);
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(core().hit_mode, 0);
    EXPECT_EQ(core().hit_points, 2500);
    EXPECT_NEAR(core().x, 714.0, 1e-9);
    EXPECT_NEAR(core().y, 97.0, 1e-9);
    for (int k = 0; k < HATCH_COUNT; ++k) {
        EXPECT_EQ(spawned_unit_pool[FIRST_HATCH_SLOT + k].state, STATE_ACTIVE) << k;
        EXPECT_EQ(spawned_unit_pool[FIRST_HATCH_SLOT + k].pattern, -1) << k;
    }
    // The core's type-11 units have no stage-3 handler: they fill slots 0 to
    // 21, stay new and never touch the hatches' slots.
    for (int s = 0; s < FIRST_HATCH_SLOT; ++s) {
        EXPECT_EQ(spawned_unit_pool[s].type, 11) << s;
        EXPECT_EQ(spawned_unit_pool[s].state, STATE_NEW) << s;
    }
}

TEST_F(TentacleBoss, TriggerZeroStartsTheFightTheMusicTheGaugeAndTheCoresHitMode) {
    stand();
    frames(10);
    core().hit_points = 1000;  // refilled when the fight starts
    start_fight();
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(music_request, MUSIC_BOSS);
    EXPECT_EQ(boss().hit_mode, 7);
    EXPECT_EQ(boss().front_part_count, 38);
    EXPECT_EQ(boss().front_parts[TARGET].type, 13);
    EXPECT_EQ(boss().front_parts[17].type, 22);
    EXPECT_EQ(boss().front_parts[17].parent_part, 16);
    EXPECT_EQ(boss().front_parts[36].segment, 4);
    EXPECT_EQ(core().hit_mode, 5);
    EXPECT_EQ(core().hit_points, 2500);
    EXPECT_EQ(enemy_gauge_max[0], 2500);
    EXPECT_EQ(enemy_gauge_value[0], 1000);  // taken before the core refilled, this frame
    frame();
    EXPECT_EQ(enemy_gauge_value[0], 2500);
    EXPECT_EQ(boss().age, 1);
}

TEST_F(TentacleBoss, TheOpeningPhaseSendsTheTentaclesUpByDifficulty) {
    // Positions 0 to 800 of the first cycle, base 780 scaled by difficulty:
    // each root's first command, at its age and side. Medium B, sent after
    // medium A's flip, goes to the other side.
    struct Case {
        int16_t difficulty;
        std::map<int, std::pair<int, int>> first;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, {{LONG_A, {125, 1}}, {LONG_B, {625, 2}}}},
        {DIFFICULTY_INSANE,
         {{LONG_A, {62, 1}}, {LONG_B, {312, 2}}, {MEDIUM_A, {562, 1}}, {MEDIUM_B, {750, 2}}, {SHORT_A, {750, 1}}}},
    };
    for (const Case& c : cases) {
        SetUp();
        difficulty = c.difficulty;
        stand();
        start_fight();
        std::map<int, std::pair<int, int>> first;
        for (int f = 0; f < 800; ++f) {
            for (int root : ROOTS) {
                const ActorPart& r = boss().front_parts[root];
                if ((r.fire_timer == 479 || r.fire_timer == 1119) && !first.count(root)) {
                    first[root] = {boss().age, r.pose};
                }
            }
            frame();
        }
        EXPECT_EQ(first, c.first) << c.difficulty;
        EXPECT_EQ(boss().pattern, 1);  // the first long rise set it; no main-phase frame yet
    }
}

TEST_F(TentacleBoss, ACommandToABusyTentacleIsLostAndTheMediumSideDoesNotFlip) {
    difficulty = DIFFICULTY_INSANE;  // medium A at 562, medium B at 750 in the opening
    stand();
    start_fight();
    while (boss().age < 560) frame();
    ActorPart& medium_a = boss().front_parts[MEDIUM_A];
    medium_a.fire_timer = 900;  // busy past both commands
    int16_t medium_b_side = 0;
    while (boss().age < 760) {
        frame();
        const ActorPart& b = boss().front_parts[MEDIUM_B];
        if (b.fire_timer == 1119) medium_b_side = b.pose;
    }
    EXPECT_EQ(boss().substate, 0);
    EXPECT_EQ(medium_b_side, 1);  // still the first side: medium A's flip was lost with its command
}

TEST_F(TentacleBoss, LaterCyclesSkipTheOpening) {
    for (int16_t d : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_INSANE}) {
        SetUp();
        difficulty = d;
        stand();
        start_fight();
        int jumped_to = -1;
        for (int f = 0; f < 5500 && jumped_to < 0; ++f) {
            const int before = boss().age;
            frame();
            if (before % 5400 == 5399) jumped_to = boss().age;
        }
        // Position 0 of the second cycle jumps to 900: no second opening.
        EXPECT_EQ(jumped_to, 5400 + 900) << d;
        // 1 from the first long rise, and one for each main-phase frame of the
        // first cycle (positions 900 to 3500); the jump frame runs no phase.
        EXPECT_EQ(boss().pattern, 1 + 2601) << d;
    }
}

TEST_F(TentacleBoss, TheSpentCoreBurstsTheTentaclesAndWinsTheStageEightyFramesLater) {
    stand();
    start_fight();
    frames(5);
    core().hit_points = 0;  // exactly 0 still ends the fight
    frame();
    EXPECT_EQ(boss().state, 4);
    EXPECT_EQ(boss().age, 0);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(core().state, STATE_FREE);
    for (int i = 2; i < 38; ++i) EXPECT_EQ(boss().front_parts[i].state, STATE_FREE) << i;
    // The dark backing and the top cover stay; the glows and textures go.
    EXPECT_NE(boss().back_parts[0].state, STATE_FREE);
    EXPECT_NE(boss().back_parts[3].state, STATE_FREE);
    for (int i : {1, 2, 4, 5, 6, 7}) EXPECT_EQ(boss().back_parts[i].state, STATE_FREE) << i;
    for (int f = 1; f < 80; ++f) {
        frame();
        ASSERT_EQ(boss_state, BOSS_STATE_NONE) << f;
    }
    frame();
    EXPECT_EQ(boss().age, 80);
    EXPECT_EQ(boss_state, BOSS_STATE_WON);
    EXPECT_EQ(music_request, MUSIC_KEEP);
    EXPECT_EQ(screen_flash, 1);
    frame();
    EXPECT_EQ(screen_flash, 2);
    EXPECT_EQ(boss().state, 4);  // it stays until the tally takes over
    // The hatches stay through the death sequence, though the stage is won.
    for (int k = 0; k < HATCH_COUNT; ++k) EXPECT_EQ(spawned_unit_pool[FIRST_HATCH_SLOT + k].state, STATE_ACTIVE) << k;
}

TEST_F(TentacleBoss, TheGlowsPulseUpBy16To200AndDownBy8To0AndTheTexturesFlowUp4AFrame) {
    stand();
    // Glow 4 starts rising from 0; glow 6 starts falling from 200.
    std::vector<int> glow4, glow6, texture1;
    for (int f = 0; f < 60; ++f) {
        frame();
        glow4.push_back(boss().back_parts[4].blend);
        glow6.push_back(boss().back_parts[6].blend);
        texture1.push_back(static_cast<int>(boss().back_parts[1].offset_y));
    }
    // The first frame made them (stand); the 13 rising steps of 16 pass 200
    // on the 13th, which is set to 200 and falls by 8 at once.
    std::vector<int> want4;
    int b = 0;
    bool rising = true;
    for (int f = 0; f < 61; ++f) {
        if (rising) {
            b += 16;
            if (b > 200) {
                b = 200;
                rising = false;
            }
        }
        if (!rising) {
            b -= 8;
            if (b < 0) {
                b = 0;
                rising = true;
            }
        }
        want4.push_back(b);
    }
    // stand() ran the glows' first frame: their sequence here starts one step in.
    for (int f = 0; f < 60; ++f) ASSERT_EQ(glow4[f], want4[f + 1]) << f;
    EXPECT_EQ(want4[12], 192);  // 200, and 8 less in the same frame
    EXPECT_EQ(glow6[1] - glow6[0], -8);
    for (int f = 1; f < 60; ++f) {
        const int step = texture1[f] - texture1[f - 1];
        if (texture1[f - 1] - 4 < -180) {
            EXPECT_EQ(texture1[f], 240) << f;
        } else {
            EXPECT_EQ(step, -4) << f;
        }
    }
}

TEST_F(TentacleBoss, TheDeathSequenceDrawsTwoNumbersEveryFourthFrameForItsBlasts) {
    stand();
    start_fight();
    frames(5);
    core().hit_points = 0;
    frame();  // age 0 of the death: the core's and tentacles' bursts
    ASSERT_EQ(boss().state, 4);
    frames(3);  // ages 1 to 3 (the shrapnel at age 1 draws its own)
    for (Effect& e : effect_pool) e.state = STATE_FREE;
    rt::srand(stage3_test::SEED);
    frame();  // age 4: one blast, two draws
    ASSERT_EQ(boss().age, 4);
    const int after_four = rt::rand();
    EXPECT_EQ(after_four, rand_after(2));
    const int r1 = rand_after(0), r2 = rand_after(1);
    int blasts = 0;
    for (const Effect& e : effect_pool) {
        if (e.state == STATE_FREE || e.kind != 0) continue;
        ++blasts;
        EXPECT_DOUBLE_EQ(e.x, boss().x + r2 % 640 - 320);
        EXPECT_DOUBLE_EQ(e.y, boss().y + r1 % 402 - 202);
    }
    EXPECT_EQ(blasts, 1);
    rt::srand(stage3_test::SEED);
    frames(3);  // ages 5 to 7: nothing drawn
    const int after_seven = rt::rand();
    EXPECT_EQ(after_seven, rand_after(0));
    rt::srand(stage3_test::SEED);
    frame();  // age 8: the blast's two, then the smoke puff's one
    const int after_eight = rt::rand();
    EXPECT_EQ(after_eight, rand_after(3));
}

}  // namespace
