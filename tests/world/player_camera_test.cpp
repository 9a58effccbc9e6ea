// The camera on small maps: the first frame's placing, the easing and the
// look-ahead, the look offset, the camera zones, the scroll locks, and the
// arena wall raised by a boss trigger.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/mech_rig.h"
#include "world/fmf_map.h"
#include "world/player_camera.h"

namespace {

using namespace test_support;
constexpr int E = MAP_EMPTY;

// 60 columns (2400 px) of `rows` rows, a floor on row `floor_row`, the start
// marker above it at `start_column`.
std::vector<std::vector<int>> tall_map(int rows, int floor_row, int start_column) {
    std::vector<std::vector<int>> cells(rows, std::vector<int>(60, E));
    for (int c = 0; c < 60; ++c) cells[floor_row][c] = 1;
    cells[floor_row - 1][start_column] = 16;
    return cells;
}

// The start x 820 puts the look-ahead focus (80 + x) inside the limits.
TEST(PlayerCamera, FirstFramePlacesTheViewAtOnceAndThenEases) {
    MechRig rig;
    ASSERT_TRUE(rig.start(tall_map(30, 28, 20)));
    ASSERT_EQ(player.x, 820.0);
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.y, 28 * 40 - 42);  // snapped onto the floor
    EXPECT_EQ(camera_floor_y, 30 * 40);
    EXPECT_EQ(camera_bottom_y, 1200.0);
    EXPECT_EQ(camera_limit_left, 0.0);
    EXPECT_EQ(camera_limit_right, 2400.0);
    EXPECT_EQ(scroll_x, 320.0 - (80 + 820));
    // The vertical scroll came from the start height, before the snap.
    EXPECT_EQ(scroll_y, 210.0 - ((27 * 40 - 42) - 60));
    EXPECT_EQ(camera_lead_y, -62);

    rig.frame(HOLD_RIGHT);  // the view bottom now holds the view
    EXPECT_EQ(scroll_y, -(1200.0 - 420.0));
    EXPECT_EQ(scroll_x, -580.0);
    EXPECT_EQ(camera_lead_x, 64);  // the start value 80 is above the cap
    rig.frame(HOLD_RIGHT);
    EXPECT_EQ(scroll_x, -572.0);  // 8 per frame toward 320 - (64 + 821.8)
    const double x = player.x;
    rig.frame(HOLD_RIGHT);
    EXPECT_EQ(scroll_x, 320.0 - (64 + x));  // within 8: lands on the target
}

TEST(PlayerCamera, LookOffsetFollowsTheAimWithinItsBounds) {
    MechRig rig;
    ASSERT_TRUE(rig.start(tall_map(30, 28, 20)));
    std::vector<int32_t> seen;
    for (int i = 0; i < 14; ++i) {
        rig.frame(HOLD_NONE);
        seen.push_back(camera_lead_y);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seen[i], -62 - 2 * i) << i;
    EXPECT_EQ(seen[13], -80);
    // Aiming down: the arm turns 8 per frame toward 252 and the offset rises
    // once the aim is past 64.
    int rising_from = -1;
    for (int i = 0; i < 90; ++i) {
        const int32_t before = camera_lead_y;
        rig.frame(HOLD_DOWN);
        if (rising_from < 0 && camera_lead_y > before) rising_from = i;
    }
    EXPECT_EQ(rising_from, 7);  // the aim reads 64 after 8 frames
    EXPECT_EQ(camera_lead_y, 60);
}

// Zone 0 spans columns 0..30 with its bottom at the floor's lower edge; a jump
// that leaves it resets the floor to the map's bottom at once, and the view's
// bottom follows by 16 per frame.
TEST(PlayerCamera, LeavingACameraZoneInTheAirDropsTheFloor) {
    std::vector<std::vector<int>> cells = tall_map(40, 28, 29);
    cells[28][0] = 64;
    cells[28][30] = 65;
    MechRig rig;
    ASSERT_TRUE(rig.start(cells));
    ASSERT_EQ(camera_zone_bottom[0], 1160);
    ASSERT_EQ(camera_zone_right[0], 1240);
    rig.frame(HOLD_NONE);
    EXPECT_EQ(camera_floor_y, 1160);
    rig.frames(5, HOLD_NONE);
    EXPECT_EQ(camera_bottom_y, 1160.0);
    rig.frame(HOLD_JUMP | HOLD_RIGHT);
    double bottom = 1160.0;
    bool left_zone = false;
    for (int i = 0; i < 40 && player.airborne_frames > 0; ++i) {
        const bool outside = player.x > 1240;
        rig.frame(HOLD_JUMP | HOLD_RIGHT);
        if (!outside) {
            EXPECT_EQ(camera_floor_y, 1160) << i;
            continue;
        }
        left_zone = true;
        bottom += 16;
        EXPECT_EQ(camera_floor_y, 40 * 40) << i;
        EXPECT_EQ(camera_bottom_y, bottom) << i;
    }
    EXPECT_TRUE(left_zone);
}

struct LockCase {
    const char* what;
    int16_t midboss_done;
    double y;
    double left, right;
};

// Lock 0 (y 800, x 400..1640) and lock 1 (y 1000, x 800..1200): the lock in
// force is the one midboss_done names, and only above its height.
TEST(PlayerCamera, ScrollLockChosenByTheMidbossBoundsTheView) {
    std::vector<std::vector<int>> cells = tall_map(30, 28, 20);
    cells[19][10] = 80;
    cells[3][40] = 81;
    cells[24][20] = 96;
    cells[3][29] = 97;
    MechRig rig;
    ASSERT_TRUE(rig.start(cells));
    rig.frame(HOLD_NONE);
    const LockCase cases[] = {
        {"above lock 0", 0, 790.0, 400.0, 1640.0},       {"on lock 0's line", 0, 800.0, 0.0, 2400.0},
        {"below lock 0", 0, 900.0, 0.0, 2400.0},         {"lock 1 after the mid-boss", 1, 990.0, 800.0, 1200.0},
        {"no lock 2 in the map", 2, 100.0, 0.0, 2400.0},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        midboss_done = c.midboss_done;
        player.x = 1000.0;
        player.y = c.y;
        update_player_camera();
        EXPECT_EQ(camera_limit_left, c.left);
        EXPECT_EQ(camera_limit_right, c.right);
    }
    // Lock 1 is narrower than the view: the left limit wins.
    midboss_done = 1;
    player.y = 990.0;
    camera_lead_x = 0;
    for (double x : {900.0, 1100.0}) {
        player.x = x;
        scroll_x = -800.0;
        update_player_camera();
        EXPECT_EQ(scroll_x, -800.0) << x;
    }
}

// Boss trigger 0 at x 1000 (its cell on the floor row, y 1160): crossing it
// puts a wall at 960 that neither the view nor the mech (20 px inside) passes.
TEST(PlayerCamera, BossTriggerCrossedRaisesTheFlagAndAWall) {
    std::vector<std::vector<int>> cells = tall_map(30, 28, 20);
    cells[28][25] = 82;
    MechRig rig;
    ASSERT_TRUE(rig.start(cells));
    ASSERT_EQ(boss_trigger_x[0], 1000);
    double x_before = player.x;
    while (boss_triggers[0] == 0) {
        ASSERT_LT(player.x, 1100.0);
        x_before = player.x;
        rig.frame(HOLD_RIGHT);
    }
    EXPECT_GT(x_before, 1000.0);  // the camera step reads last frame's position
    EXPECT_EQ(camera_limit_left, 960.0);
    double lowest_x = player.x;
    double scroll = scroll_x;
    for (int i = 0; i < 200; ++i) {
        rig.frame(HOLD_LEFT);
        if (player.x < lowest_x) lowest_x = player.x;
        EXPECT_LE(scroll_x, scroll) << i;  // the view only moves on toward the wall
        scroll = scroll_x;
    }
    EXPECT_EQ(lowest_x, 980.0);
    EXPECT_EQ(scroll_x, -960.0);
    EXPECT_EQ(boss_triggers[0], 1);
}

// An arena closed by boss trigger 0 at x 1000 and its right marker on column
// 45 (x 1840): the right wall stands 40 px past the marker, the view stops with
// its right edge on the wall, and the mech walks on to 20 px inside it, so a
// mech that keeps walking right stands at the view's edge, half out of sight.
TEST(PlayerCamera, InAnArenaTheMechWalksOnToTwentyPixelsFromTheViewsRightEdge) {
    std::vector<std::vector<int>> cells = tall_map(30, 28, 20);
    cells[28][25] = 82;
    cells[28][45] = 83;
    MechRig rig;
    ASSERT_TRUE(rig.start(cells));
    ASSERT_EQ(left_trigger_x[0], 1840);
    for (int i = 0; i < 1200 && player.x < 1860.0; ++i) rig.frame(HOLD_RIGHT);
    for (int i = 0; i < 120; ++i) rig.frame(HOLD_RIGHT);  // on against the wall; the view settles
    EXPECT_EQ(left_triggers[0], 1);
    EXPECT_EQ(camera_limit_right, 1880.0);
    EXPECT_EQ(player.x, 1860.0);
    EXPECT_EQ(scroll_x, -(1880.0 - 640.0));
    EXPECT_EQ(player.x + scroll_x, 620.0);  // on screen: 20 px from the right edge
}

// Stage 5's intro drifts the view down and the look-ahead back to 0; its
// timeline lifts the view.
TEST(PlayerCamera, StageFiveDriftAndLift) {
    MechRig rig;
    ASSERT_TRUE(rig.start(tall_map(30, 28, 20), 5));
    rig.frame(HOLD_NONE);
    stage_phase = PHASE_WAIT;
    stage_timeline = 0;
    scroll_y = -100.0;
    camera_lead_x = 3;
    update_player_camera();
    EXPECT_EQ(scroll_y, -101.0);
    EXPECT_EQ(camera_lead_x, 2);
    stage_phase = PHASE_PLAY;
    stage_timeline = 420;
    update_player_camera();
    // The mech at 1078 with the offset at -62 puts the view's bottom on 1200,
    // then the timeline lifts it by (420 - 120) / 3.
    EXPECT_EQ(scroll_y, -(1200.0 - 420.0) - 100.0);
}

}  // namespace
