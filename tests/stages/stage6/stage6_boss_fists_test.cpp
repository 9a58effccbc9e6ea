// The stage-6 boss's arms, fists, knuckles and claws, on the whole boss:
// placed, woken and faded in, with the fist ordered by the test as the
// body's schedule would.
#include <algorithm>
#include <vector>

#include "tests/support/stage6_fixture.h"
#include "world/items.h"

namespace {

constexpr int LEFT_ARM = 3, RIGHT_ARM = 4, LEFT_PLATE = 5, LEFT_FIST = 9, RIGHT_FIST = 10, LEFT_KNUCKLE = 11,
              LEFT_CLAW = 14, RIGHT_CLAW = 15;

class Stage6Fists : public stage6_test::Stage6World {
protected:
    // One frame of a punch as the test sees it after the frame.
    struct Seen {
        int16_t phase;
        double x, y;
        int16_t knuckle_mode, claw_mode, claw_blend, claw_offset;
        bool punch_sound;
    };
    static Seen see(int fist, int knuckle, int claw) {
        const ActorPart& f = boss_part(fist);
        return {f.fire_timer,
                f.x,
                f.y,
                boss_part(knuckle).hit_mode,
                boss_part(claw).hit_mode,
                boss_part(claw).blend,
                static_cast<int16_t>(boss_part(claw).offset_x),
                sound_requests[SOUND_STAGE_47] != 0};
    }
    // Frames until the phase leaves `phase` (at most `limit`), recording each.
    static std::vector<Seen> run_phase(int16_t phase, int limit = 400) {
        std::vector<Seen> seen;
        while (static_cast<int>(seen.size()) < limit) {
            quiet();
            frame();
            seen.push_back(see(LEFT_FIST, LEFT_KNUCKLE, LEFT_CLAW));
            if (seen.back().phase != phase) break;
        }
        return seen;
    }
    static int banners(int kind) {
        int n = 0;
        for (const InfoBanner& b : info_banner_pool) n += b.state != STATE_FREE && b.type == kind;
        return n;
    }
};

TEST_F(Stage6Fists, APunchFliesInAtThePlayersHeightStopsDrivesInRestsAndWithdraws) {
    Actor& a = fighting_boss();
    frames(60);  // the claw's opening flash has faded
    EXPECT_EQ(boss_part(LEFT_CLAW).frame, -1);
    EXPECT_EQ(boss_part(LEFT_FIST).x, a.x - 835.0);
    player.y = 300.0;                     // higher than 460: the punch runs along 460
    boss_part(LEFT_FIST).fire_timer = 1;  // the body's order
    frame();
    EXPECT_EQ(boss_part(LEFT_FIST).fire_timer, 2);  // phase 1 lasts the order's own frame
    EXPECT_EQ(boss_part(LEFT_FIST).y, 460.0);
    EXPECT_EQ(banners(20), 1);
    EXPECT_EQ(boss_part(LEFT_ARM).angle, 448);

    std::vector<Seen> flying = run_phase(2);
    ASSERT_EQ(flying.back().phase, 3);
    EXPECT_GT(flying.back().x, a.x - 744.0);
    EXPECT_LE(flying[flying.size() - 2].x, a.x - 744.0);
    std::vector<Seen> stopping = run_phase(3);
    ASSERT_EQ(stopping.back().phase, 4);
    EXPECT_TRUE(stopping.back().punch_sound);
    const double stopped_x = stopping.back().x;

    std::vector<Seen> driving = run_phase(4);
    ASSERT_EQ(driving.back().phase, 5);
    EXPECT_GT(driving.back().x, a.x - 230.0);
    // The rates: in from rest at 0.04 a frame more up to 1.6, braked by 0.4,
    // driven in at 0.2 a frame more up to 8.
    for (size_t k = 0; k < flying.size(); ++k) {
        const double before = k == 0 ? a.x - 835.0 : flying[k - 1].x;
        EXPECT_NEAR(flying[k].x - before, std::min(0.04 * double(k + 1), 1.6), 1e-9) << k;
    }
    for (size_t k = 0; k < driving.size(); ++k) {
        const double before = k == 0 ? stopped_x : driving[k - 1].x;
        EXPECT_NEAR(driving[k].x - before, std::min(0.2 * double(k + 1), 8.0), 1e-9) << k;
    }
    // The claw and the knuckle see the new phase in the frame the fist takes
    // it: the claw comes out on the third frame of the drive-in and flickers,
    // the knuckle is armed from the twelfth.
    ASSERT_GE(driving.size(), 11u);
    EXPECT_EQ(stopping.back().claw_mode, 2);
    EXPECT_EQ(driving[0].claw_mode, 2);
    EXPECT_EQ(driving[1].claw_mode, 7);
    EXPECT_TRUE(driving[1].punch_sound);
    EXPECT_EQ(driving[1].claw_blend, 192);  // 128 + 32, held at the flicker's floor
    EXPECT_EQ(driving[2].claw_blend, 240);
    EXPECT_EQ(driving[3].claw_blend, 256);
    EXPECT_EQ(driving[1].claw_offset, 292 + 12);
    EXPECT_EQ(driving[9].knuckle_mode, 0);
    EXPECT_EQ(driving[10].knuckle_mode, 2);
    for (const Seen& s : driving) EXPECT_EQ(s.y, 460.0);

    std::vector<Seen> halting = run_phase(5);
    ASSERT_EQ(halting.back().phase, 6);
    EXPECT_EQ(halting[halting.size() - 2].knuckle_mode, 2);
    EXPECT_EQ(halting.back().knuckle_mode, 0);  // harmless from the rest's first frame
    std::vector<Seen> resting = run_phase(6, 2000);
    ASSERT_EQ(resting.back().phase, 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(resting[i].x, halting.back().x) << i;  // it rests 16 frames
    EXPECT_LT(resting.back().x, a.x - 835.0);
    EXPECT_GT(stopped_x, a.x - 835.0);
}

TEST_F(Stage6Fists, TheClawsTouchCutsTheDriveInShortAndTheKnuckleStaysArmedUntilTheRest) {
    fighting_boss();
    frames(60);
    player.y = 600.0;
    boss_part(LEFT_FIST).fire_timer = 1;
    for (int i = 0; i < 1000 && boss_part(LEFT_FIST).fire_timer != 4; ++i) frame();
    frames(14);  // claw and knuckle both out
    ASSERT_EQ(boss_part(LEFT_FIST).fire_timer, 4);
    ASSERT_EQ(boss_part(LEFT_CLAW).hit_mode, 7);
    const double speed = part_work(boss_part(LEFT_FIST), 0);
    boss_part(LEFT_CLAW).hit_mode = 2;  // its one touch landed, as the hit pass leaves it
    frame();
    EXPECT_EQ(boss_part(LEFT_FIST).fire_timer, 5);
    EXPECT_EQ(boss_part(LEFT_KNUCKLE).hit_mode, 2);
    int halting = 0;
    while (boss_part(LEFT_FIST).fire_timer == 5 && halting < 100) {
        frame();
        ++halting;
        if (boss_part(LEFT_FIST).fire_timer == 5) {
            EXPECT_EQ(boss_part(LEFT_KNUCKLE).hit_mode, 2);
        }
    }
    EXPECT_EQ(halting, static_cast<int>((speed + 3.999) / 4.0));  // 4 px per frame off its speed
    EXPECT_EQ(boss_part(LEFT_FIST).fire_timer, 6);
    EXPECT_EQ(boss_part(LEFT_KNUCKLE).hit_mode, 0);
    EXPECT_NE(boss_part(LEFT_CLAW).hit_mode, 7);
}

TEST_F(Stage6Fists, TheRightFistMirrorsTheLeftAndItsKnuckleAndClawSitBehindIt) {
    Actor& a = fighting_boss();
    frames(60);
    player.y = 600.0;
    boss_part(RIGHT_FIST).fire_timer = 1;
    frame();
    EXPECT_EQ(boss_part(RIGHT_FIST).x, a.x + 835.0);
    EXPECT_EQ(banners(23), 1);
    for (int i = 0; i < 1000 && boss_part(RIGHT_FIST).fire_timer != 4; ++i) frame();
    frame();
    const ActorPart& fist = boss_part(RIGHT_FIST);
    EXPECT_LT(part_work(boss_part(RIGHT_FIST), 0), 0.0);  // driving left
    EXPECT_NEAR(boss_part(12).x, fist.x - 352.0, 1e-9);
    EXPECT_NEAR(boss_part(12).y, fist.y + 20.0, 1e-9);
    EXPECT_NEAR(boss_part(RIGHT_CLAW).y, fist.y + 20.0, 1e-9);
    EXPECT_GT(boss_part(RIGHT_ARM).angle, 64);  // the right arm swings toward 192 as the left does toward 320
    EXPECT_LE(boss_part(RIGHT_ARM).angle, 192);
}

TEST_F(Stage6Fists, APlateShotAwayTakesItsArmFistKnuckleAndClawOverTheNextFrames) {
    fighting_boss();
    frames(5);
    boss_part(LEFT_PLATE).hit_points = -1;
    boss_part(LEFT_PLATE).state = STATE_DYING;  // as the hit pass leaves it
    frame();
    for (int i : {LEFT_ARM, LEFT_PLATE, 7, LEFT_FIST, LEFT_KNUCKLE, LEFT_CLAW}) {
        EXPECT_EQ(boss_part(i).state, STATE_FREE) << i;
    }
    for (int i : {RIGHT_ARM, 6, 8, RIGHT_FIST, 12, RIGHT_CLAW}) EXPECT_EQ(boss_part(i).state, STATE_ACTIVE) << i;
    boss_part(LEFT_FIST).fire_timer = 1;  // an order to a fist that is gone runs nothing
    frame();
    EXPECT_EQ(boss_part(LEFT_FIST).fire_timer, 1);
}

// The claw takes hit mode 2 on its very first frame (its count is not 3), so
// the set-up it keeps for full brightness never runs: its opening fade plays
// out while the boss still waits in the dark, and the fight starts with it hidden.
TEST_F(Stage6Fists, TheClawsOpeningFadeRunsWhileTheBossStillWaits) {
    view_at(BOSS_X - 320.0);
    place(map_enemy_pool, 0, 11, BOSS_CELL_X, BOSS_CELL_Y);
    frame();
    EXPECT_EQ(boss_part(LEFT_CLAW).hit_mode, 2);
    EXPECT_EQ(boss_part(LEFT_CLAW).frame, 0);  // shown, still black
    frames(43);
    EXPECT_EQ(boss_part(LEFT_CLAW).blend, 1);
    EXPECT_EQ(boss_part(LEFT_CLAW).frame, -1);
    boss_triggers[1] = 1;
    stage_timeline = -600;
    for (int i = 0; i < 500 && boss().brightness < 256; ++i) frame();
    frames(2);
    EXPECT_EQ(boss_part(LEFT_CLAW).frame, -1);
    EXPECT_EQ(boss_part(RIGHT_CLAW).frame, -1);
}

}  // namespace
