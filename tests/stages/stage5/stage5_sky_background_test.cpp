// Stage 5's own far background, drawn by the real renderer under SDL's dummy
// driver from one-colour pictures: the flat haze colour, the backdrop with
// the sinking picture and, from the flight on, the perspective of sky and
// ground that swings with the camera and sinks with the timeline.
#include <gtest/gtest.h>

#include "tests/support/play_field_fixture.h"

namespace {

using namespace play_field_test;

class Stage5Sky : public PlayFieldTest {};

TEST_F(Stage5Sky, ItsPicturesByTimeline) {
    far_background_images[0] = picture(64, GREEN);             // ground
    far_background_images[1] = picture(320, 240, BLUE, BLUE);  // sky
    far_background_images[2] = picture(64, RED);               // sinking picture
    far_background_images[3] = picture(320, 240, WHITE, WHITE);
    map_columns = 32;
    map_rows = 20;
    stage_number = 5;
    stage_timeline = 1050;  // only the flat colour
    draw_far_background(1);
    EXPECT_EQ(pixel(300, 200), 0x6c6c42u);
    stage_timeline = 1100;  // the backdrop, the sinking picture from y -60 to 420
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(300, 10), RED);
    EXPECT_EQ(pixel(300, 419), RED);
    stage_timeline = 1100 + 480;  // sunk: only the backdrop
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(300, 10), WHITE);
    stage_timeline = 0;  // the perspective: sky above the horizon at 210 + 30 / 9 = 213, ground below
    scroll_x = scroll_y = 0;
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(320, 100), BLUE);
    EXPECT_EQ(pixel(320, 300), GREEN);
}

// Stage 5's perspective swings with the camera and sinks with the timeline:
// at scroll (-320, -190) over a 32 x 20 map and timeline 300 the scene moves
// by (-80, 240), the horizon sits at 210 - 540 / 5 - 270 / 9 = 72, and the
// nearest building's top-left corner at (-31, -71).
TEST_F(Stage5Sky, ItsPerspectiveFollowsTheCameraAndTheTimeline) {
    far_background_images[0] = picture(64, GREEN);
    far_background_images[1] = picture(64, BLUE);
    far_background_images[4] = picture(100, 200, WHITE, WHITE);
    map_columns = 32;
    map_rows = 20;
    stage_number = 5;
    stage_timeline = 300;
    scroll_x = -320;
    scroll_y = -190;
    draw_far_background(1);
    EXPECT_EQ(pixel(320, 71), BLUE);
    EXPECT_EQ(pixel(320, 72), GREEN);
    EXPECT_EQ(pixel(68, 128), WHITE);
    EXPECT_EQ(pixel(69, 128), GREEN);
    EXPECT_EQ(pixel(68, 129), GREEN);
    // A full tint hides the scene under the haze colour.
    background_fade = 1000;
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(320, 300), 0x6c6c42u);
}

}  // namespace
