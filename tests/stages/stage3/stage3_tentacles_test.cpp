// The stage-3 boss's tentacles and hatches: a command links the free hatch
// nearest the point beside the player, the danger marker shows over it, the
// chain waits, rises through the opening hatch, its tip attacks, and it sinks
// back while the hatch closes; two roots never share a hatch.
#include <cmath>
#include <vector>

#include "records/maths.h"
#include "tests/support/stage3_fixture.h"

namespace {

using stage3_test::BOSS_SLOT;
using stage3_test::FIRST_HATCH_SLOT;

constexpr int BOSS = 11;
constexpr int KIND_BOUNCING_SHELL = 3, KIND_SPLITTING_SLIDER = 4, KIND_PULSE = 8, KIND_LASER = 9;

class Tentacles : public stage3_test::Stage3World {
protected:
    Actor& boss() { return map_enemy_pool[BOSS_SLOT]; }
    Actor& hatch(int slot) { return spawned_unit_pool[slot]; }

    void fight() {
        view_at(400.0, 20.0);
        player.x = 700.0;
        player.y = 358.0;
        place(map_enemy_pool, BOSS_SLOT, BOSS, 740.0, 240.0);
        frame();
        boss_triggers[0] = 1;
        frame();
    }
};

TEST_F(Tentacles, EachKindRisesThroughItsHatchAttacksAndSinksBack) {
    struct Case {
        const char* name;
        int root, tip;
        int hatch_slot;  // nearest the player's x + the kind's distance (480 for the first long rise)
        double hidden_y, top_y;
        int rise_below, rise_frames;
        int bullet_kind;
        int bullets_min, bullets_max;
    };
    const Case cases[] = {
        {"long", 2, 9, FIRST_HATCH_SLOT + 8, 1040.0, 400.0, 360, 80, KIND_LASER, 97, 97},
        // On easy the shells come every 31 frames of the tip's age while charged.
        {"medium", 18, 23, FIRST_HATCH_SLOT + 6, 890.0, 480.0, 1000, 52, KIND_BOUNCING_SHELL, 1, 2},
        {"short", 24, 27, FIRST_HATCH_SLOT + 5, 740.0, 400.0, 1000, 43, KIND_SPLITTING_SLIDER, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fight();
        take_bullets(-1);
        ActorPart& root = boss().front_parts[c.root];
        ASSERT_EQ(root.fire_timer, -1);
        EXPECT_EQ(root.y, c.hidden_y);  // every root starts at 1040 and sinks to its kind's hidden y
        root.fire_timer = 1;            // to the player's right
        frame();
        EXPECT_EQ(root.x, hatch(c.hatch_slot).x);
        EXPECT_EQ(hatch(c.hatch_slot).substate, BOSS_SLOT);
        EXPECT_EQ(hatch(c.hatch_slot).subtimer, c.root);
        bool banner = false;
        for (const InfoBanner& b : info_banner_pool) {
            banner = banner ||
                     (b.state != STATE_FREE && b.type == 17 && b.x == hatch(c.hatch_slot).x && b.y == 386.0 - 48.0);
        }
        EXPECT_TRUE(banner);
        int waited = 0, rising = 0, rise_sounds = 0, bullets = 0, frames_run = 0;
        bool opened = false;
        std::vector<int> shot_timers;
        while (root.fire_timer != -1 && frames_run < 2000) {
            quiet();
            const double y_before = root.y;
            frame();
            ++frames_run;
            if (root.y == c.hidden_y && root.fire_timer > 3) ++waited;
            if (root.y < y_before) ++rising;
            rise_sounds += root.fire_timer == c.rise_below && heard(SOUND_STAGE_47);
            opened = opened || hatch(c.hatch_slot).frame == 3;
            const int n = take_bullets(c.bullet_kind);
            if (n > 0) shot_timers.push_back(boss().front_parts[c.tip].fire_timer);
            bullets += n;
            ASSERT_LE(root.y, c.hidden_y);
            ASSERT_GE(root.y, c.top_y);
        }
        EXPECT_EQ(root.fire_timer, -1);
        EXPECT_EQ(root.y, c.hidden_y);
        EXPECT_EQ(waited, 119);  // the danger marker's 120 frames, the command's frame included
        EXPECT_EQ(rising, c.rise_frames);
        EXPECT_EQ(rise_sounds, 1);
        EXPECT_TRUE(opened);
        EXPECT_GE(bullets, c.bullets_min);
        EXPECT_LE(bullets, c.bullets_max);
        // The hatch closes and lets go of the root.
        frames(16);
        EXPECT_EQ(hatch(c.hatch_slot).frame, 0);
        EXPECT_EQ(hatch(c.hatch_slot).subtimer, -1);
        if (c.bullet_kind == KIND_SPLITTING_SLIDER) {
            ASSERT_EQ(shot_timers.size(), 1u);
            EXPECT_EQ(shot_timers[0], 40);
        }
    }
}

// After its attack a root sinks 12 px a frame from its top y to its kind's
// hidden y, and no rise step holds it back: the long root is down in 54
// frames, the medium one in 35, the short one in 29, the frame the countdown
// reaches 3 counted first.
TEST_F(Tentacles, AfterTheAttackEachRootSinksTwelvePixelsAFrameToItsHiddenY) {
    struct Case {
        const char* name;
        int root;
        double hidden_y, top_y;
        int sink_frames;
    };
    const Case cases[] = {
        {"long", 2, 1040.0, 400.0, 54},
        {"medium", 18, 890.0, 480.0, 35},
        {"short", 24, 740.0, 400.0, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fight();
        ActorPart& root = boss().front_parts[c.root];
        root.fire_timer = 1;
        frame();
        for (int i = 0; i < 2000 && root.fire_timer > 3; ++i) {
            quiet();
            frame();
            take_bullets(-1);
        }
        ASSERT_EQ(root.fire_timer, 0) << "the frame the countdown reaches 3";
        EXPECT_EQ(root.y, c.top_y + 12.0) << "the first frame of the sink";
        for (int sunk = 2; sunk < c.sink_frames; ++sunk) {
            frame();
            take_bullets(-1);
            ASSERT_EQ(root.y, c.top_y + 12.0 * sunk) << "sink frame " << sunk;
        }
        EXPECT_EQ(root.fire_timer, 0) << "the frame before it is down";
        EXPECT_LT(root.y, c.hidden_y);
        frame();
        EXPECT_EQ(root.y, c.hidden_y) << "down in " << c.sink_frames << " frames";
        EXPECT_EQ(root.fire_timer, -1);
        EXPECT_EQ(root.angle, 768);
    }
}

TEST_F(Tentacles, TheLongTipChargesFortyFramesThenBeamsAndOnlyItsFirstRiseStandsFartherOff) {
    fight();
    take_bullets(-1);
    ActorPart& root = boss().front_parts[2];
    ActorPart& tip = boss().front_parts[9];
    root.fire_timer = 2;  // to the player's left: 700 - 480 = 220, hatch 0 at x 171
    frame();
    EXPECT_EQ(root.x, 171.0);
    EXPECT_EQ(boss().pattern, 1);
    EXPECT_EQ(tip.anim_counter, -180);  // the first of every eight beams aims above the player
    int pulses = 0, lasers = 0;
    while (root.fire_timer > 3) {
        frame();
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE) continue;
            if (b.kind == KIND_PULSE) {
                ++pulses;
                EXPECT_GT(tip.fire_timer + 1, 100);
                EXPECT_LE(tip.fire_timer + 1, 140);
            }
            lasers += b.kind == KIND_LASER;
        }
        take_bullets(-1);
    }
    EXPECT_EQ(pulses, 40);
    EXPECT_EQ(lasers, 97);
    frames(200);
    ASSERT_EQ(root.fire_timer, -1);
    // A later long rise stands 400 px off: 700 + 400 = 1100, hatch 8 at x 1147.
    root.fire_timer = 1;
    frame();
    EXPECT_EQ(root.x, 171.0 + 122.0 * 8);
    EXPECT_EQ(tip.anim_counter, 0);  // a later beam aims at the player
}

TEST_F(Tentacles, TwoRootsNeverShareAHatchAndAFarCommandIsDropped) {
    fight();
    ActorPart& a = boss().front_parts[24];
    ActorPart& b = boss().front_parts[28];
    a.fire_timer = 1;
    b.fire_timer = 1;  // the same point: the second takes the next nearest hatch
    frame();
    EXPECT_NE(a.x, b.x);
    EXPECT_EQ(hatch(FIRST_HATCH_SLOT + 5).subtimer, 24);
    EXPECT_EQ(hatch(FIRST_HATCH_SLOT + 6).subtimer, 28);
    // Beyond 2000 px of every hatch the command is lost and the root stays idle.
    player.x = 5000.0;
    ActorPart& m = boss().front_parts[18];
    ASSERT_EQ(m.fire_timer, -1);
    m.fire_timer = 1;
    frame();
    EXPECT_EQ(m.fire_timer, -1);
    EXPECT_EQ(m.y, 890.0);
}

TEST_F(Tentacles, SegmentsBlockShotsOnEasyAndNormalAndAnimateOnHardAndInsane) {
    struct Case {
        int16_t difficulty;
        int16_t hit_mode;
        bool animates;
    };
    for (const Case& c : {Case{DIFFICULTY_EASY, 2, false}, Case{DIFFICULTY_NORMAL, 2, false},
                          Case{DIFFICULTY_HARD, 7, true}, Case{DIFFICULTY_INSANE, 7, true}}) {
        SetUp();
        difficulty = c.difficulty;
        fight();
        const ActorPart& segment = boss().front_parts[5];
        EXPECT_EQ(segment.hit_mode, c.hit_mode) << c.difficulty;
        EXPECT_EQ(segment.contact_damage, 12);
        EXPECT_EQ(boss().front_parts[9].hit_mode, 2);  // tips always block
        bool moved = false;
        const int32_t first = segment.frame;
        for (int f = 0; f < 6; ++f) {
            frame();
            moved = moved || segment.frame != first;
        }
        EXPECT_EQ(moved, c.animates) << c.difficulty;
        if (!c.animates) {
            EXPECT_EQ(segment.frame, 4);
        }
    }
}

}  // namespace
