// The fatal and target markers and the dash flame on a scripted owner.
#include <set>

#include "enemies/markers.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

class Markers : public parts_test::PartRig {};

TEST_F(Markers, TheFatalMarkerBlinksOnlyOverAnActorDyingInMidAir) {
    ActorPart& marker = add_part(0, 12);
    step(common_fatal_marker_update, 0);
    EXPECT_EQ(marker.frame, -1);
    owner().airborne_frames = 4;
    owner().state = STATE_DYING;  // state 3: nothing yet
    run(common_fatal_marker_update, 0, 10);
    EXPECT_EQ(marker.frame, -1);

    owner().state = 4;
    std::set<int32_t> frames;
    for (int f = 0; f < 60; ++f) {
        step(common_fatal_marker_update, 0);
        ASSERT_GE(marker.frame, 0);
        ASSERT_LE(marker.frame, 7);
        frames.insert(marker.frame);
    }
    EXPECT_EQ(frames.size(), 8u);  // it runs through the lit 0-3 and the empty 4-7
    EXPECT_EQ(marker.x, owner().x);

    owner().airborne_frames = 0;
    step(common_fatal_marker_update, 0);
    EXPECT_EQ(marker.frame, -1);
    owner().state = STATE_FREE;
    step(common_fatal_marker_update, 0);
    EXPECT_EQ(marker.state, STATE_FREE);
}

TEST_F(Markers, ATargetMarkerWithANegativeSegmentNeverShows) {
    ActorPart& marker = add_part(0, 13);
    marker.segment = -1;
    marker.brightness = 10;
    step(common_target_marker_update, 0);
    for (int f = 0; f < 200; ++f) {
        step(common_target_marker_update, 0);
        ASSERT_EQ(marker.frame, -1);
    }
    EXPECT_EQ(marker.brightness, 256);
    EXPECT_EQ(marker.state, STATE_ACTIVE);
}

TEST_F(Markers, ADimTargetMarkerWaitsForTheTimelineBeforeItsDisplay) {
    ActorPart& marker = add_part(0, 13);
    marker.brightness = 0;
    step(common_target_marker_update, 0);
    stage_timeline = -400;  // not yet below -511: no count
    run(common_target_marker_update, 0, 50);
    EXPECT_EQ(marker.brightness, 0);
    stage_timeline = -600;
    int hidden = 0;
    while (marker.frame < 0 && hidden < 400) {
        step(common_target_marker_update, 0);
        ++hidden;
    }
    EXPECT_EQ(hidden, 256);     // the 256th frame of brightening reaches full and shows it
    EXPECT_EQ(marker.pose, 4);  // the player is to the right
}

TEST_F(Markers, ATargetMarkerStartsWhenItComesIntoViewAndPlays120FramesWherever) {
    make_owner(700.0, 200.0, LEFT);  // past the view's right edge
    ActorPart& marker = add_part(0, 13);
    step(common_target_marker_update, 0);
    run(common_target_marker_update, 0, 30);
    EXPECT_EQ(marker.frame, -1);
    EXPECT_EQ(marker.anim_counter, 0);

    owner().x = 640.0;  // on the edge counts as in view
    int shown = 0;
    for (int f = 0; f < 200 && marker.state != STATE_FREE; ++f) {
        step(common_target_marker_update, 0);
        if (marker.state != STATE_FREE) {
            ASSERT_GE(marker.frame, 0);
            ASSERT_LE(marker.frame, 3);  // the player is to the left: row 0-3
        }
        ++shown;
        owner().x = 900.0;  // it leaves the view again at once
    }
    EXPECT_EQ(shown, 120);
    EXPECT_EQ(marker.state, STATE_FREE);
}

TEST_F(Markers, TheDashFlameFadesInWhileDashingOnTheGroundAndVanishesInTheAir) {
    ActorPart& flame = add_part(0, 42, 24.0, 8.0);
    flame.segment = 1;
    step(common_dash_flame_update, 0);
    EXPECT_EQ(flame.anim_counter, 8);
    EXPECT_EQ(flame.hit_points, 10);
    owner().vx = -3.0;  // moving left
    owner().dash_state = 1;
    play_frame = 6;
    const int16_t blends[] = {288, 320, 352, 384, 384};
    for (int16_t blend : blends) {
        step(common_dash_flame_update, 0);
        EXPECT_EQ(flame.blend, blend);
        EXPECT_GE(flame.frame, 8);  // its frame group from 8 on, moving left
        EXPECT_LE(flame.frame, 11);
        ++play_frame;
    }
    EXPECT_DOUBLE_EQ(flame.offset_x, 24.0);  // behind a left-moving actor facing left
    EXPECT_EQ(live_effects(12), 1);          // smoke on the sixth play frame only

    owner().airborne_frames = 1;
    step(common_dash_flame_update, 0);
    EXPECT_EQ(flame.blend, 256);
    EXPECT_EQ(flame.frame, -1);

    // Back on the ground without dashing it fades out by 16 a frame.
    owner().airborne_frames = 0;
    owner().dash_state = 1;
    run(common_dash_flame_update, 0, 2);
    owner().dash_state = 0;
    step(common_dash_flame_update, 0);
    EXPECT_EQ(flame.blend, 320 - 16);
    run(common_dash_flame_update, 0, 3);
    EXPECT_EQ(flame.blend, 256);
    EXPECT_EQ(flame.frame, -1);

    // Facing right while moving left, the flame goes to the other side.
    owner().facing = RIGHT;
    step(common_dash_flame_update, 0);
    EXPECT_DOUBLE_EQ(flame.offset_x, -24.0);
    owner().facing = TURNING;
    owner().dash_state = 1;
    step(common_dash_flame_update, 0);
    EXPECT_EQ(flame.blend, 256);
}

}  // namespace
