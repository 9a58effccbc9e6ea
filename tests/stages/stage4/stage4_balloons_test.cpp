// The stage-4 balloon layers, run through the scenery pool's handler table by
// type: each keeps its base point 4522 px left of and its layer's drop below
// its spawn point, stands still while the camera does, and follows its share
// of the camera's travel since it was spawned, its two balloons 800 px apart.
#include "tests/support/stage4_fixture.h"

namespace {

constexpr int PART_BALLOON = 36;

class Balloons : public stage4_test::Stage4World {};

TEST_F(Balloons, EachLayerFollowsItsShareOfTheCameraFromWhereItWasSpawned) {
    struct Layer {
        int type;
        double numerator, denominator, drop;
        int picture;
    };
    const Layer layers[] = {{0, 14, 16, 1140, 0}, {1, 25, 32, 980, 1}, {2, 11, 16, 820, 2}};
    for (const Layer& l : layers) {
        SCOPED_TRACE(l.type);
        scenery_pool[0].state = STATE_FREE;
        view_at(1000.0, 300.0);  // the camera already moved when the layer starts
        Actor& a = place(scenery_pool, 0, l.type, 4900.0, 160.0);
        frame();
        EXPECT_EQ(a.target_x, 4900.0 - 4522.0);
        EXPECT_EQ(a.target_y, 160.0 + l.drop);
        EXPECT_EQ(a.x, a.target_x);
        EXPECT_EQ(a.y, a.target_y);
        ASSERT_EQ(a.front_part_count, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(a.front_parts[i].type, PART_BALLOON);
            EXPECT_EQ(a.front_parts[i].frame, l.picture);
        }
        frames(30);  // the camera still: the balloons stand still
        EXPECT_EQ(a.x, a.target_x);
        EXPECT_EQ(a.y, a.target_y);
        view_at(1000.0 + 480.0, 300.0 - 96.0);
        frame();
        EXPECT_EQ(a.x, 480.0 * l.numerator / l.denominator + a.target_x);
        EXPECT_EQ(a.y, -96.0 * l.numerator / l.denominator + a.target_y);
        EXPECT_EQ(a.front_parts[0].x, a.x - 400.0);
        EXPECT_EQ(a.front_parts[1].x, a.x + 400.0);
        EXPECT_EQ(a.front_parts[1].y, a.y);
    }
}

TEST_F(Balloons, TypesZeroOneAndTwoFollowFourteenSixteenthsTwentyFiveThirtySecondsAndElevenSixteenths) {
    view_at(0.0, 1180.0);
    for (int t = 0; t < 3; ++t) place(scenery_pool, t, t, 5000.0, 200.0);
    frame();
    view_at(640.0, 1180.0);
    frame();
    // On screen each layer moves by (k - 1) of the camera's travel.
    EXPECT_EQ(scenery_pool[0].x - scenery_pool[0].target_x, 560.0);
    EXPECT_EQ(scenery_pool[1].x - scenery_pool[1].target_x, 500.0);
    EXPECT_EQ(scenery_pool[2].x - scenery_pool[2].target_x, 440.0);
}

}  // namespace
