// Bodies and points against small maps written as FMF files: walking, slopes,
// steps, drops, walls, one-way floors, ceilings and the map's ends; the point
// probes, the snapping functions, the turn-back markers and the view tests.
#include <gtest/gtest.h>

#include <vector>

#include "records/game_state.h"
#include "tests/support/map_fixture.h"
#include "world/collision.h"
#include "world/fmf_map.h"

namespace {

constexpr int E = test_support::MAP_EMPTY;
// The body's y is its centre, so one resting on the floor with its top at y 200 has y = 200 - 20 =
// 180 and its head at y 150.
constexpr double TOP = 30.0;     // the test body's head above its centre
constexpr double BOTTOM = 20.0;  // its feet below
// None of the slopes in the map gives this angle, so a call that writes an angle can be told from
// one that leaves the variable alone.
constexpr int16_t UNTOUCHED = 777;

// 13 x 8 cells. Floor row 5 (top y 200) with a block (2,4) and a 45-degree
// ramp down to the right (3,4) on it, a gentle slope 10 px up from the ramp's
// foot (4,4), a 20 px step up (5,4), a ramp up to the right (6,4) before a
// block (7,4); a one-cell drop at column 9, a two-cell drop at 10; a ceiling
// (0..1, 1); a one-way ledge (4,3); an edge floor at y 200 beyond the left
// end (the marker at (0,4)) and none beyond the right; column 12 is empty.
const std::vector<std::vector<int>> WORLD = {
    {E, E, E, E, E, E, E, E, E, E, E, E, E},    {1, 1, E, E, E, E, E, E, E, E, E, E, E},
    {E, E, E, E, E, E, E, E, E, E, E, E, E},    {E, E, E, E, 33, E, E, E, E, E, E, E, E},
    {70, E, 1, 3, 15, 10, 2, 1, E, E, E, E, E}, {1, 1, 1, 1, 1, 1, 1, 1, 1, E, E, 1, E},
    {E, E, E, E, E, E, E, E, E, 1, E, 1, E},    {E, E, E, E, E, E, E, E, E, 1, 1, 1, E},
};

// The functions under test take no map argument, so the map loaded here has to be in place before
// they run. Each test gets its own fixture object and a fresh load.
class Collision : public ::testing::Test {
protected:
    test_support::CollisionMapFixture map;
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no probe runs against a map
        // that did not load.
        ASSERT_TRUE(map.load(WORLD));
        scroll_x = 0.0;
        scroll_y = 0.0;
    }
};

// One step of a body from (old_x, old_y) to (x, y), with the position, contact code, angle and
// factor expected afterwards. In the cases below 30 goes with a floor, 40 with a ceiling and 2
// with a wall, and they add up: 32 is a wall met with the feet on the floor.
struct BodyCase {
    const char* what;
    double old_x, old_y, x, y;
    int16_t airborne;
    double want_x, want_y;
    int contact;
    int16_t angle;        // UNTOUCHED: left as it was
    double factor_scale;  // what the speed factor was multiplied by
};

// The step cases pin a strict limit of 20 px, measured from the feet at the new y. At x 202 the
// slope's surface is at 180 - 2 * 0.25 = 179.5. Feet at 199.5 would have to climb exactly 20 and
// are refused: the body keeps its new x but gets its old y back. Feet at 199 climb 19.5 and end at
// y 159.5. A one-cell drop still counts as ground at the old height, while a two-cell drop gives
// contact 0.
TEST_F(Collision, BodiesMoveAgainstTheMap) {
    const BodyCase cases[] = {
        {"flat floor", 20, 180, 24, 180.5, 0, 24, 180, 30, UNTOUCHED, 1.0},
        {"down a ramp from a block", 118, 140, 122, 140, 0, 122, 142, 30, 128, 0.7},
        {"up a ramp", 238, 180, 242, 180, 0, 242, 178, 30, 896, 0.7},
        {"10 px up onto a gentle slope", 158, 178, 162, 178, 0, 162, 170.5, 30, 40, 0.96},
        {"20.5 px up is too high a step", 198, 179.5, 202, 180, 0, 202, 179.5, 30, UNTOUCHED, 1.0},
        {"exactly 20 px up is too high a step", 198, 179.25, 202, 179.5, 0, 202, 179.25, 30, UNTOUCHED, 1.0},
        {"19.5 px up is stepped onto", 198, 179, 202, 179, 0, 202, 159.5, 30, 984, 0.96},
        {"off the ramp's top onto a block", 278, 142, 282, 142, 0, 282, 140, 30, UNTOUCHED, 1.0},
        {"into a block on the ground", 78, 180, 82, 180, 0, 78, 180, 32, UNTOUCHED, 1.0},
        {"into a ramp's low side on the ground", 118, 180, 122, 181, 0, 122, 180, 30, UNTOUCHED, 1.0},
        {"into a ramp's high side in the air", 118, 180, 122, 181, 4, 118, 180, 32, UNTOUCHED, 1.0},
        {"into a block in the air", 78, 170, 82, 171, 4, 78, 171, 2, UNTOUCHED, 1.0},
        {"over a one-cell drop", 358, 180, 362, 180.5, 0, 362, 180, 30, UNTOUCHED, 1.0},
        {"over a two-cell drop", 398, 180, 402, 180.5, 0, 402, 180.5, 0, UNTOUCHED, 1.0},
        {"landing on the floor", 40, 175, 40, 185, 3, 40, 180, 30, UNTOUCHED, 1.0},
        {"feet already deep below the floor", 40, 186, 40, 190, 3, 40, 190, 0, UNTOUCHED, 1.0},
        {"landing on a ramp", 130, 145, 130, 152, 3, 130, 150, 30, 128, 1.0},
        {"head against a ceiling", 20, 115, 20, 105, 3, 20, 110, 40, UNTOUCHED, 1.0},
        {"up through a one-way ledge", 180, 150, 180, 140, 3, 180, 140, 0, UNTOUCHED, 1.0},
        {"landing on a one-way ledge", 180, 95, 180, 102, 3, 180, 100, 30, UNTOUCHED, 1.0},
        {"beyond the left end, below its floor", 2, 300, -2, 300, 3, -2, 180, 30, UNTOUCHED, 1.0},
        {"at the left end, above its floor", 2, 100, 0, 100, 3, 0, 100, 30, UNTOUCHED, 1.0},
        {"beyond the right end without a floor", 518, 300, 522, 300, 0, 522, -21, 30, UNTOUCHED, 1.0},
    };
    for (const BodyCase& k : cases) {
        double x = k.x, y = k.y;
        // The factor shrinks only for a body that walks on a slope: 128 or 896 multiplies it by
        // 0.7, 40 or 984 by 0.96. Landing on the same ramp from the air reports the angle but
        // leaves the factor whole.
        double factor = 0.5, previous = -1.0;
        int16_t angle = UNTOUCHED;
        const int16_t contact =
            move_body_on_map(x, y, k.airborne, TOP, BOTTOM, k.old_x, k.old_y, factor, previous, angle);
        EXPECT_EQ(contact, k.contact) << k.what;
        EXPECT_EQ(x, k.want_x) << k.what;
        EXPECT_EQ(y, k.want_y) << k.what;
        EXPECT_EQ(angle, k.angle) << k.what;
        EXPECT_EQ(factor, 0.5 * k.factor_scale) << k.what;
        // The factor from before the step is handed back in each case, in the air too. The start
        // value of -1 would show a call that skipped it.
        EXPECT_EQ(previous, 0.5) << k.what;
    }
}

// Division by the 40 px cell truncates, so -39.99 still falls in column 0 and only -40 and below
// reach column -1. Code 0 means outside the map and -1 an empty cell. The marker cell at (0,4)
// also reads as -1.
TEST_F(Collision, CellsAreFoundByTruncationTowardZero) {
    struct Case {
        double x, y;
        int column, row, code;
    };
    const Case cases[] = {
        {-10, 45, 0, 1, 1},  {-39.99, 45, 0, 1, 1}, {-41, 45, -1, 1, 0}, {81, 170, 2, 4, 1}, {121, 170, 3, 4, 3},
        {20, -30, 0, 0, -1}, {20, -45, 0, -1, 0},   {521, 10, 13, 0, 0}, {20, 330, 0, 8, 0}, {20, 161, 0, 4, -1},
    };
    for (const Case& k : cases) {
        // The start value 99 shows that column and row are written even when the point lies
        // outside the map.
        int16_t column = 99, row = 99;
        EXPECT_EQ(get_collision_cell(k.x, k.y, column, row), k.code) << k.x << "," << k.y;
        EXPECT_EQ(column, k.column) << k.x << "," << k.y;
        EXPECT_EQ(row, k.row) << k.x << "," << k.y;
    }
}

// A wall is reported when the step crosses the middle of a block, here x 100 for the block
// spanning 80 to 120, and not on entering its side. Both probes then give 9999, and -1 when
// nothing is met. For a surface one gives the slope's angle, turned by 512 (half a turn) when
// moving left, and the other gives 0 for a floor or 9998 for a ceiling. The one-way ledge's top at
// y 120 is not reported even when crossed downward, from 118 to 122.
TEST_F(Collision, PointStepsReportWallsAndTheSurfacesCrossed) {
    struct Case {
        const char* what;
        double x, y, prev_x, prev_y;
        // With a width, crossing the middle is not enough: the cells at the sides count too. At x
        // 95 with 20, the left side is at 75, over the empty column 1, so there is no wall. At x
        // 21 with 62 it is at -41, in column -1.
        int16_t half_width;
        int angle, contact;
    };
    const Case cases[] = {
        {"through a block's centre, right", 105, 180, 95, 180, 0, 9999, 9999},
        {"through a block's centre, left", 95, 180, 105, 180, 0, 9999, 9999},
        {"inside a block, short of its centre", 90, 180, 82, 180, 0, -1, -1},
        {"wide, beside an empty cell", 95, 180, 105, 180, 20, -1, -1},
        {"wide, between blocks", 185, 220, 175, 220, 20, 9999, 9999},
        {"wide, reaching past the map's left end", 21, 210, 15, 210, 62, 9999, 9999},  // outside is not empty
        {"down onto a floor, right", 34, 202, 30, 198, 0, 0, 0},
        {"down onto a floor, left", 30, 202, 34, 198, 0, 512, 0},
        {"down onto the steep ramp, right", 140, 181, 138, 177, 0, 128, 0},
        {"down onto the rising ramp, left", 250, 191, 254, 185, 0, 896 - 512, 0},
        {"up through a ceiling", 27, 78, 25, 82, 0, 0, 9998},
        {"up through a ceiling, left", 25, 78, 27, 82, 0, 512, 9998},
        {"through a one-way ledge", 180, 122, 180, 118, 0, -1, -1},
        {"in open air", 300, 100, 296, 96, 0, -1, -1},
        {"outside the map", -50, 202, -54, 198, 0, -1, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(probe_map_step(k.x, k.y, k.prev_x, k.prev_y, k.half_width), k.angle) << k.what;
        EXPECT_EQ(probe_map_step_contact(k.x, k.y, k.prev_x, k.prev_y, k.half_width), k.contact) << k.what;
    }
}

// Snapping searches downward from the given y, its own cell included, with no limit on distance
// inside the map. From y 170 at x 180 it finds the slope in that same row: 190 + 20 * 0.25 = 195.
// Where there is no floor, y stays as it was.
TEST_F(Collision, SnappingAndLandingFindTheSurface) {
    struct Snap {
        double x, y, want_y;
    };
    const Snap snaps[] = {
        {100, 10, 160 - BOTTOM},   // the block on the floor
        {130, 10, 170 - BOTTOM},   // the ramp's line at x
        {180, 10, 120 - BOTTOM},   // the one-way ledge is a floor from above
        {180, 170, 195 - BOTTOM},  // below the ledge: the slope's line at x
        {410, 10, 280 - BOTTOM},   // two cells down
        {490, 10, 10},             // nothing below
        {-50, 10, 10},             // outside the map
    };
    for (const Snap& k : snaps) {
        double y = k.y;
        snap_to_ground(k.x, y, BOTTOM);
        EXPECT_EQ(y, k.want_y) << k.x << "," << k.y;
    }
    struct Land {
        double x, y;
        bool lands;
        double want_y;
    };
    const Land lands[] = {
        {40, 205, true, 200},   {40, 195, false, 195}, {130, 175, true, 170},
        {130, 165, false, 165}, {130, 170, true, 170}, {-50, 205, false, 205},
    };
    // Landing only lifts a point that is on or below the surface of the cell it is in. At x 130
    // the ramp is at y 170: 175 is raised to it, 170 itself already counts as landed, and 165
    // stays in the air.
    for (const Land& k : lands) {
        double y = k.y;
        EXPECT_EQ(land_on_ground(k.x, y, 0.0), k.lands) << k.x << "," << k.y;
        EXPECT_EQ(y, k.want_y) << k.x << "," << k.y;
    }
}

// The sign of dx picks which side of the cell is met, so a ramp is a wall only from its
// full-height side, and a dx of 0 meets no wall even inside a block. The solid test accepts the
// full block but neither ramp.
TEST_F(Collision, WallsDependOnTheMoveAndTheShape) {
    struct Case {
        double dx, x, y;
        bool wall, solid;
    };
    const Case cases[] = {
        {1, 100, 180, true, true},   {-1, 100, 180, true, true},   {0, 100, 180, false, false},
        {1, 130, 180, true, false},  {-1, 130, 180, false, false},  // shape 3: full height on its left
        {-1, 250, 180, true, false}, {1, 250, 180, false, false},   // shape 2: full height on its right
        {1, 180, 130, false, false}, {1, -10, 210, true, true},     // one-way ledge; x just left of 0 is column 0
        {1, 530, 210, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(is_wall_at(k.dx, k.x, k.y), k.wall) << k.dx << " " << k.x << "," << k.y;
        EXPECT_EQ(is_solid_at(k.dx, k.x, k.y), k.solid) << k.dx << " " << k.x << "," << k.y;
    }
}

TEST(CollisionShapes, SurfacesOfOneWayFloorsMatchTheirShapesAndOthersAreLeftAlone) {
    for (int16_t shape = 1; shape < 16; ++shape) {
        // The two arrays start with different values on purpose: if both calls left a corner
        // unwritten, -5 against -6 would fail the comparison. So each shape from 1 to 15 must set
        // all four heights.
        double a[4] = {-5, -5, -5, -5}, b[4] = {-6, -6, -6, -6};
        get_cell_surfaces(a[0], a[1], a[2], a[3], shape);
        get_cell_surfaces(b[0], b[1], b[2], b[3], int16_t(shape + 32));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]) << shape;
    }
    double tl = 1, tr = 2, bl = 3, br = 4;
    get_cell_surfaces(tl, tr, bl, br, 27);
    EXPECT_EQ(tl, 0);
    EXPECT_EQ(tr, 0);
    EXPECT_EQ(bl, 30);
    EXPECT_EQ(br, 40);
    // Codes without a surface of their own must leave the caller's values standing, so callers
    // cannot count on the outputs being set.
    for (int16_t shape : {0, 16, 17, 32, 48, 63, -1}) {
        double v[4] = {7, 8, 9, 10};
        get_cell_surfaces(v[0], v[1], v[2], v[3], shape);
        EXPECT_EQ(v[0], 7) << shape;
        EXPECT_EQ(v[3], 10) << shape;
    }
}

TEST(CollisionShapes, HalvedSlopeAnglesFollowTheirTable) {
    // This is a lookup, not a division: 32 gives 0, not 16. Upward slopes are halved as negative
    // turns, so 896, which is 128 short of a full 1024, becomes 960, 64 short. The same direction
    // written as -128 is not found and gives 0.
    const int16_t table[][2] = {{40, 20}, {64, 65}, {128, 64}, {896, 960}, {960, 992}, {984, 1004},
                                {0, 0},   {32, 0},  {512, 0},  {-128, 0},  {1023, 0}};
    for (const auto& entry : table) EXPECT_EQ(halve_slope_angle(entry[0]), entry[1]) << entry[0];
}

// The first marker found wins: 53 at the feet beats 52 above, and 52 above beats 53 below. Codes
// 50 and 51 are not of kind 2 and count as nothing.
TEST(CollisionMarkers, TurnBackMarkersAreReadAtTheFeetThenAboveThenBelow) {
    // Kind 2 markers (52 and 53) around a walker whose feet are at y 100 (row 2).
    struct Case {
        int at_feet, above, below;
        int want;
    };
    const Case cases[] = {
        {52, E, E, -1},  {53, E, E, 1},  {E, 53, E, 1},  {E, E, 52, -1},
        {E, 52, 53, -1}, {53, 52, E, 1}, {50, 51, E, 0}, {E, E, E, 0},
    };
    for (const Case& k : cases) {
        test_support::CollisionMapFixture map;
        // The walker at x 60 stands in column 1, and its feet at 80 + 20 = 100 fall in row 2, so
        // the three codes go in rows 1 to 3 of that column.
        ASSERT_TRUE(map.load({{E, E}, {E, k.above}, {E, k.at_feet}, {E, k.below}, {1, 1}}));
        EXPECT_EQ(read_turn_back_marker(60, 80, 20, 2), k.want) << k.at_feet << " " << k.above << " " << k.below;
    }
}

TEST(CollisionView, OffScreenTestsUseTheViewAndTheirMargins) {
    scroll_x = -100.0;  // the view shows world x 100..740 and y 50..470
    scroll_y = -50.0;
    struct Case {
        double x, y;
        int margin;
        // With 1 the top edge counts, while 0 and 2 let a point above the view stay on screen. A
        // point exactly on an edge or on its margin is still in view.
        uint8_t check_top;
        bool off;
    };
    const Case cases[] = {
        {100, 200, 0, 1, false}, {99.5, 200, 0, 1, true},  {89, 200, 10, 1, true},   {90, 200, 10, 1, false},
        {740, 200, 0, 0, false}, {740.5, 200, 0, 0, true}, {400, 470, 0, 0, false},  {400, 471, 0, 0, true},
        {400, 49, 0, 0, false},  {400, 49, 0, 1, true},    {400, -500, 0, 2, false}, {400, 40, 10, 1, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(is_off_screen(k.x, k.y, k.margin, k.check_top), k.off) << k.x << "," << k.y << " m" << k.margin;
    }
    // A box is off only once it has wholly left the view: centred at x 80 with half width 20 it
    // still touches the left edge at 100, at 79 it does not. The top edge always counts here, and
    // a nonzero exempt flag keeps the box in at every position tried.
    struct Box {
        double x, y;
        int hw, hh;
        bool off;
    };
    const Box boxes[] = {
        {80, 200, 20, 10, false}, {79, 200, 20, 10, true}, {760, 200, 20, 10, false}, {761, 200, 20, 10, true},
        {400, 40, 20, 10, false}, {400, 39, 20, 10, true}, {400, 480, 20, 10, false}, {400, 481, 20, 10, true},
    };
    for (const Box& k : boxes) {
        EXPECT_EQ(is_box_off_screen(k.x, k.y, k.hw, k.hh), k.off) << k.x << "," << k.y;
        EXPECT_EQ(is_box_off_screen_unless_exempt(k.x, k.y, k.hw, k.hh, 0), k.off) << k.x << "," << k.y;
        EXPECT_FALSE(is_box_off_screen_unless_exempt(k.x, k.y, k.hw, k.hh, 1)) << k.x << "," << k.y;
    }
    // The scroll is global and outlives the test, so it is put back for whatever runs next in the
    // same process.
    scroll_x = scroll_y = 0.0;
}

}  // namespace

namespace {

TEST(CollisionView, WorldToScreenAddsTheScroll) {
    test_support::reset_game_state();
    // The scroll is the negative of the view's top left corner, so world x 150 lands at 150 - 100
    // = 50 on the screen.
    scroll_x = -100.0;
    scroll_y = -20.0;
    EXPECT_EQ(world_to_screen_x(150.0), 50.0);
    EXPECT_EQ(world_to_screen_y(30.0), 10.0);
}

}  // namespace
