// Stage 6's fade box over the faded picture, drawn by the real renderer
// under SDL's dummy driver: white rising with the timeline from 0 to 255
// (none from 256), and black fading in and out below 0.
#include <gtest/gtest.h>

#include "tests/support/play_field_fixture.h"

namespace {

using namespace play_field_test;

class Stage6FadeBox : public PlayFieldTest {};

TEST_F(Stage6FadeBox, ItsShadeFollowsTheTimeline) {
    struct FadeCase {
        int32_t timeline;
        uint32_t seen;  // over a black picture
    };
    const FadeCase cases[] = {{0, BLACK}, {100, 0x646464}, {255, 0xffffff}, {256, BLACK}, {-100, BLACK}, {-600, BLACK}};
    stage_number = 6;
    background_fade = 2;
    background_picture = picture(40, RED);
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeline " << c.timeline);
        clear_screen();
        stage_timeline = c.timeline;
        draw_far_background(1);
        const uint32_t seen = pixel(300, 300);
        EXPECT_NEAR(red_of(seen), red_of(c.seen), 1);
        if (c.timeline == 0 || c.timeline <= -512) {
            EXPECT_EQ(pixel(20, 20), RED);
        }
    }
    // Black fades: over red, alpha |t| and 512 - |t|.
    stage_timeline = -100;
    clear_screen();
    draw_far_background(1);
    EXPECT_NEAR(red_of(pixel(20, 20)), 255 - 100, 1);
    stage_timeline = -400;
    clear_screen();
    draw_far_background(1);
    EXPECT_NEAR(red_of(pixel(20, 20)), 255 - 112, 1);
}

}  // namespace
