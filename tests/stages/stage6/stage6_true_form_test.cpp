// Stage 6's true form on a small world: placed where the wreck would put it,
// the view over the boss's arena, frames run through the real actor driver.
#include <cmath>

#include "tests/support/stage6_fixture.h"

namespace {

constexpr int TRUE_FORM = 12;
constexpr int LEFT_LOWER_ROOT = 0, LEFT_UPPER_ROOT = 5, LEFT_UPPER_MIDDLE = 6, LEFT_UPPER_TIP = 7, RIGHT_UPPER_ROOT = 8,
              RIGHT_UPPER_TIP = 10, LEFT_POD = 11, RIGHT_POD = 12, CORE = 13, BALL = 14;
constexpr double START_X = 5880.0, START_Y = 686.0;  // the wreck's point, 90 px down

class Stage6TrueForm : public stage6_test::Stage6World {
protected:
    void SetUp() override {
        Stage6World::SetUp();
        view_at(START_X - 320.0);
        player.x = START_X - 150.0;
        player.y = 678.0;
    }

    Actor& body() { return map_enemy_pool[3]; }
    ActorPart& part(int i) { return body().front_parts[i]; }

    // Placed and risen: the frame after this one is age 2 of its flight. Its
    // first frame sets it up (pattern 99); it rises until the pattern leaves 99.
    Actor& risen() {
        place(map_enemy_pool, 3, TRUE_FORM, START_X, START_Y);
        frame();
        for (int i = 0; i < 400 && body().pattern == 99; ++i) frame();
        EXPECT_NE(body().pattern, 99);
        EXPECT_EQ(body().age, 1);
        return body();
    }
};

TEST_F(Stage6TrueForm, ItRisesStraightUpToHeight400ThenTakesItsFirstTargetOnTheNextFrame) {
    Actor& a = place(map_enemy_pool, 3, TRUE_FORM, START_X, START_Y);
    clear_sound_requests();
    frame();
    EXPECT_TRUE(heard(SOUND_STAGE_48));
    EXPECT_EQ(boss_draw_slots[1], 3);
    EXPECT_EQ(enemy_gauge_value[1], 2800);
    EXPECT_EQ(a.back_part_count, 3);
    EXPECT_EQ(a.front_part_count, 15);
    player.x = START_X + 500.0;  // the target point's x plays no part in the rise
    int frames_rising = 1;
    while (a.pattern == 99 && frames_rising < 400) {
        EXPECT_EQ(a.heading, 768);
        EXPECT_EQ(a.x, START_X);
        frame();
        ++frames_rising;
    }
    EXPECT_LT(std::fabs(a.y - 400.0), 2.0);
    EXPECT_EQ(a.age, 1);
    EXPECT_EQ(a.target_y, 400.0);  // the rise's own point, still
    frame();
    EXPECT_EQ(a.target_x, 320.0 - scroll_x);  // target 0: the view's centre, 120 above the player
    EXPECT_EQ(a.target_y, player.y - 120.0);
}

TEST_F(Stage6TrueForm, ItsTargetPointsFollowThePlayerButNeverRiseAbove320) {
    Actor& a = risen();
    struct Target {
        int pattern;
        double dx, dy;
    };
    const Target targets[] = {{1, -200, -40}, {2, 200, -40}, {3, -100, -120}, {4, 100, -80}, {0, 0, -120}};
    for (const Target& t : targets) {
        while (a.age % 160 != 159) frame();
        frame();
        frame();  // the new point is taken on the frame after the switch
        ASSERT_EQ(a.pattern, t.pattern);
        EXPECT_EQ(a.target_x, 320.0 - scroll_x + t.dx);
        EXPECT_EQ(a.target_y, player.y + t.dy);
    }
    player.y = 300.0;  // the player high above: the point stays at 320
    frame();
    EXPECT_EQ(a.target_y, 320.0);
}

// The worked timing with rank 0, from the end of the rise: the ball first,
// then the orders that fall outside the ball's 280 frames.
struct OrderAges {
    int difficulty;
    int32_t ball, spiral, missiles;
};
// Logs and CTest's names show a case by what it is, not by its bytes.
void PrintTo(const OrderAges& c, std::ostream* out) {
    *out << (c.difficulty == DIFFICULTY_HARD ? "hard" : "insane") << ": ball at " << c.ball << ", spiral at "
         << c.spiral << ", missiles at " << c.missiles;
}

TEST(Stage6TrueFormOrderNames, ACaseIsShownByWhatItIs) {
    EXPECT_EQ(::testing::PrintToString(OrderAges{DIFFICULTY_HARD, 404, 920, 694}),
              "hard: ball at 404, spiral at 920, missiles at 694");
}

class Stage6TrueFormOrders : public Stage6TrueForm, public ::testing::WithParamInterface<OrderAges> {};

TEST_P(Stage6TrueFormOrders, TheBallComesFirstAndTheOrdersDueDuringItAreSkipped) {
    difficulty = static_cast<int16_t>(GetParam().difficulty);
    Actor& a = risen();
    int32_t ball = -1, spiral = -1, missiles = -1;
    while (a.age < 1200 && (ball < 0 || spiral < 0 || missiles < 0)) {
        frame();
        if (ball < 0 && part(BALL).fire_timer == 309) ball = a.age;  // counted down once in the order's frame
        if (spiral < 0 && part(CORE).fire_timer == 3) spiral = a.age;
        if (missiles < 0 && part(LEFT_POD).fire_timer == 3) missiles = a.age;
    }
    EXPECT_EQ(ball, GetParam().ball);
    EXPECT_EQ(spiral, GetParam().spiral);
    EXPECT_EQ(missiles, GetParam().missiles);
}

INSTANTIATE_TEST_SUITE_P(HardAndInsane, Stage6TrueFormOrders,
                         ::testing::Values(OrderAges{DIFFICULTY_HARD, 404, 920, 694},
                                           OrderAges{DIFFICULTY_INSANE, 320, 730, 910}));

TEST_F(Stage6TrueForm, TheBallFires280FramesAfterItsOrderAimedAtThePlayer) {
    difficulty = DIFFICULTY_INSANE;
    Actor& a = risen();
    while (a.age < 320) frame();
    ASSERT_EQ(part(BALL).fire_timer, 309);
    clear_bullets();
    frames(279);
    EXPECT_EQ(live_bullets(12), 0);
    frame();
    EXPECT_EQ(live_bullets(12), 1);
    EXPECT_EQ(part(BALL).fire_timer, 0);
}

TEST_F(Stage6TrueForm, AShotDownPodBreaksOffItsWholeUpperLimbAndNothingElse) {
    Actor& a = risen();
    frames(5);
    part(LEFT_POD).hit_points = -1;  // as the hit pass leaves it
    part(LEFT_POD).state = STATE_DYING;
    frame();
    EXPECT_EQ(part(LEFT_POD).state, STATE_FREE);
    EXPECT_EQ(part(LEFT_UPPER_ROOT).state, STATE_DYING);
    frame();  // the root blows up, and the middle and tip go with it
    for (int i : {LEFT_UPPER_ROOT, LEFT_UPPER_MIDDLE, LEFT_UPPER_TIP}) EXPECT_EQ(part(i).state, STATE_FREE) << i;
    for (int i : {RIGHT_UPPER_ROOT, RIGHT_UPPER_TIP, RIGHT_POD, CORE, BALL, LEFT_LOWER_ROOT}) {
        EXPECT_EQ(part(i).state, STATE_ACTIVE) << i;
    }
    EXPECT_EQ(a.state, STATE_ACTIVE);
}

TEST_F(Stage6TrueForm, ItsDeathEmptiesTheGaugeAndWinsTheStage80FramesLater) {
    Actor& a = risen();
    frames(10);
    a.hit_points = -1;
    a.state = STATE_DYING;  // as the hit pass leaves it
    const double y = a.y;
    frame();
    EXPECT_EQ(a.state, 4);
    EXPECT_EQ(enemy_gauge_value[1], 0);
    while (a.age < 79) frame();
    EXPECT_EQ(boss_state, BOSS_STATE_NONE);
    EXPECT_EQ(part(LEFT_UPPER_ROOT).state, STATE_FREE);  // the limbs went with the body's dying
    frame();
    EXPECT_EQ(boss_state, BOSS_STATE_WON);
    EXPECT_EQ(music_request, MUSIC_KEEP);
    EXPECT_EQ(a.y, y + 80 * 0.5);         // it sinks half a pixel a frame
    EXPECT_EQ(a.back_parts[0].state, 4);  // the body segments keep following
}

// On insane at rank 0 the intervals are the figures themselves: the core's
// period is 360 to age 2000 and 270 after it, the pods' 360 to 3000 and 270
// after, the ball's 800 to 4000 and 640 after; nothing before age 241 (the
// pods' order due at 190 is not given).
TEST_F(Stage6TrueForm, EachOrdersPeriodShortensPastItsAgeThreshold) {
    enum { CORE_ORDER = 1, POD_ORDER = 2, BALL_ORDER = 4 };
    struct Case {
        int age;  // the age the body sees
        int orders;
        int16_t ball_timer = 0;
    };
    const Case cases[] = {
        {1450, CORE_ORDER},              // 10 of 360
        {1900, 0},                       // 10 of 270, but 360 still runs
        {2440, CORE_ORDER},              // 10 of 270
        {2530, 0},                       // 10 of 360, but 270 runs
        {2710, POD_ORDER | CORE_ORDER},  // 190 of 360 (and 10 of the core's 270)
        {2890, 0},                       // 190 of 270, but 360 still runs
        {3700, POD_ORDER},               // 190 of 270
        {3790, CORE_ORDER},              // 190 of 360, but 270 runs (10 of the core's 270)
        {2720, BALL_ORDER},              // 320 of 800
        {3200, 0},
        {4160, BALL_ORDER},  // 320 of 640
        {4320, 0},           // 320 of 800, but 640 runs
        {190, 0},            // 190 of 360, but not yet past 240
        {550, POD_ORDER},
        {1450, 0, 100},  // a ball running holds the core and the pods back
        {4160, BALL_ORDER, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        difficulty = DIFFICULTY_INSANE;
        Actor& a = risen();
        frame();
        part(CORE).fire_timer = part(LEFT_POD).fire_timer = part(RIGHT_POD).fire_timer = 0;
        part(BALL).fire_timer = c.ball_timer;
        a.age = static_cast<int16_t>(c.age - 1);
        frame();
        // An order of 1 or 2 is taken up in the same frame (3), the ball's 310 counted once.
        EXPECT_EQ(part(CORE).fire_timer == 3, (c.orders & CORE_ORDER) != 0) << c.age;
        EXPECT_EQ(part(LEFT_POD).fire_timer == 3, (c.orders & POD_ORDER) != 0) << c.age;
        EXPECT_EQ(part(RIGHT_POD).fire_timer == 3, (c.orders & POD_ORDER) != 0) << c.age;
        EXPECT_EQ(part(BALL).fire_timer == 309, (c.orders & BALL_ORDER) != 0) << c.age;
    }
}

// On insane the divisor of n * 120 is 120 + rank / 5: at rank 4 the figures
// stand (the core's order at 10 of 360, the pods' at 190 of 360, the ball's at
// 320 of 800); rank 5 moves them to 9 of 357, 188 of 357 and 317 of 793. Each
// age below is one the other rank orders at and this one does not.
TEST_F(Stage6TrueForm, TheOrdersMoveAtRankFiveNotFour) {
    enum { CORE_ORDER = 1, POD_ORDER = 2, BALL_ORDER = 4 };
    struct Case {
        int16_t rank;
        int age;
        int orders;
    };
    const Case cases[] = {
        {4, 370, CORE_ORDER}, {4, 366, 0}, {4, 550, POD_ORDER}, {4, 545, 0}, {4, 320, BALL_ORDER}, {4, 317, 0},
        {5, 366, CORE_ORDER}, {5, 370, 0}, {5, 545, POD_ORDER}, {5, 550, 0}, {5, 317, BALL_ORDER}, {5, 320, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << " age " << c.age);
        SetUp();
        difficulty = DIFFICULTY_INSANE;
        Actor& a = risen();
        difficulty_rank = c.rank;
        frame();
        part(CORE).fire_timer = part(LEFT_POD).fire_timer = part(RIGHT_POD).fire_timer = part(BALL).fire_timer = 0;
        a.age = static_cast<int16_t>(c.age - 1);
        frame();
        EXPECT_EQ(part(CORE).fire_timer == 3, (c.orders & CORE_ORDER) != 0);
        EXPECT_EQ(part(LEFT_POD).fire_timer == 3, (c.orders & POD_ORDER) != 0);
        EXPECT_EQ(part(RIGHT_POD).fire_timer == 3, (c.orders & POD_ORDER) != 0);
        EXPECT_EQ(part(BALL).fire_timer == 309, (c.orders & BALL_ORDER) != 0);
    }
}

}  // namespace
