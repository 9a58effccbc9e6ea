// Stage 7's rising surface in its far background, drawn by the real
// renderer under SDL's dummy driver: the surface's top climbs with the
// timeline over the backdrop until it has risen out of the view.
#include <gtest/gtest.h>

#include "tests/support/play_field_fixture.h"

namespace {

using namespace play_field_test;

class Stage7Surface : public PlayFieldTest {};

TEST_F(Stage7Surface, ItRisesWithTheTimelineAndLeavesTheBackdrop) {
    far_background_images[0] = picture(64, GREEN);             // the rising surface
    far_background_images[1] = picture(320, 240, BLUE, BLUE);  // the backdrop
    map_columns = 32;
    map_rows = 20;
    scroll_x = scroll_y = 0;
    stage_number = 7;
    stage_timeline = 800;  // surface top at 420 - 200 - 60 = 160
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(300, 150), BLUE);
    EXPECT_EQ(pixel(300, 170), GREEN);
    stage_timeline = 4 * 421;  // risen away
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(300, 400), BLUE);
}

}  // namespace
