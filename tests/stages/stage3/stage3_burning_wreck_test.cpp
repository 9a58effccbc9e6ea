// The stage-3 burning wreck: hidden until the shaft's picture shows, then
// fifteen pieces of debris thrown (one draw each, and one more in each piece's
// first frame), flames flickering from the next frame on and smoke puffs on
// their beats; all of it screen-fixed, gone with the picture and thrown again
// when it comes back.
#include "records/maths.h"
#include "tests/support/stage3_fixture.h"

namespace {

constexpr int WRECK = 0, DEBRIS = 1, SMOKE = 2;
constexpr int PICTURE = 2;

class BurningWreck : public stage3_test::Stage3World {
protected:
    Actor& wreck() { return scenery_pool[0]; }
    void light() {
        view_at(200.0, 600.0);
        place(scenery_pool, 0, WRECK, 100.0, 80.0);
        frame();
    }
};

TEST_F(BurningWreck, StaysHiddenAtItsScreenPointUntilThePictureShows) {
    light();
    frames(20);
    EXPECT_EQ(wreck().frame, -1);
    EXPECT_EQ(wreck().back_part_count, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wreck().back_parts[i].frame, -1) << i;
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, DEBRIS), 0);
    // Screen-fixed: world = screen point - scroll.
    EXPECT_EQ(wreck().x, 484.0 + 200.0);
    EXPECT_EQ(wreck().y, 252.0 + 600.0);
    view_at(900.0, 100.0);
    frame();
    EXPECT_EQ(wreck().x, 484.0 + 900.0);
    EXPECT_EQ(wreck().y, 252.0 + 100.0);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(0));  // nothing drawn while hidden
}

TEST_F(BurningWreck, ThrowsFifteenPiecesOfDebrisWithThirtyDrawsWhenThePictureShows) {
    light();
    rt::srand(stage3_test::SEED);
    background_fade = PICTURE;
    frame();
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, DEBRIS), 15);
    // The wreck's fifteen draws come first; each piece then draws its spin
    // start in the same pass (its slot lies after the wreck's).
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(30));
    const struct {
        double dx, dy;
        int spin;
    } pieces[] = {{10, -18, 2},   {29, -48, 2},   {44, -66, 2},  {80, -80, 2},  {120, -90, 2},
                  {156, -94, 2},  {17, -7, -2},   {35, -10, -2}, {75, -22, -2}, {75, -22, -2},
                  {112, -30, -2}, {141, -31, -2}, {50, -45, 2},  {70, -45, 2},  {70, -45, -2}};
    for (int i = 0; i < 15; ++i) {
        const Actor& d = scenery_pool[1 + i];
        EXPECT_EQ(d.type, DEBRIS) << i;
        EXPECT_EQ(d.target_x, 484.0 + pieces[i].dx) << i;
        EXPECT_EQ(d.target_y, 252.0 + pieces[i].dy) << i;
        EXPECT_EQ(d.subtimer, pieces[i].spin) << i;
        EXPECT_EQ(d.angle, wrap_angle(rand_after(15 + i) % 1024 + pieces[i].spin)) << i;
    }
    // The first visible frame shows frame 0; the flicker starts after it.
    EXPECT_EQ(wreck().frame, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wreck().back_parts[i].frame, 0) << i;
    bool flickered = false;
    for (int f = 0; f < 16; ++f) {
        frame();
        flickered = flickered || wreck().frame == 3;
    }
    EXPECT_TRUE(flickered);
}

TEST_F(BurningWreck, PuffsSmokeOnItsBeatsThatFadesInHoldsAndFadesOut) {
    light();
    background_fade = PICTURE;
    frame();
    for (Actor& a : scenery_pool) {
        if (a.type == DEBRIS) a.state = STATE_FREE;
    }
    // Ages 0 mod 140 and 70 mod 140 give two puffs each, 0 mod 90 three; a new
    // puff has run its first frame (age 0) in the wreck's pass.
    int puffs = 0, expected = 0;
    for (int f = 0; f < 280; ++f) {
        frame();
        const int age = wreck().age;
        expected += (age % 140 == 0 || age % 140 == 70 ? 2 : 0) + (age % 90 == 0 ? 3 : 0);
        for (int s = 1; s < SCENERY_COUNT; ++s) {
            puffs += scenery_pool[s].state == STATE_ACTIVE && scenery_pool[s].type == SMOKE && scenery_pool[s].age == 0;
        }
    }
    EXPECT_GE(expected, 9);
    EXPECT_EQ(puffs, expected);
    // One puff followed alone: 75 frames fading in, held to its 90th, freed in its 314th.
    for (Actor& a : scenery_pool) {
        if (a.type == SMOKE) a.state = STATE_FREE;
    }
    place(scenery_pool, 60, SMOKE, 300.0, 300.0);
    scenery_pool[60].subtimer = 2;
    const int16_t keep_wreck = static_cast<int16_t>(wreck().state);
    wreck().state = STATE_FREE;  // no more puffs
    int frames_alive = 0;
    int16_t peak = 0;
    while (scenery_pool[60].state != STATE_FREE && frames_alive < 400) {
        frame();
        ++frames_alive;
        if (scenery_pool[60].blend > peak) peak = scenery_pool[60].blend;
        if (frames_alive == 75) {
            EXPECT_EQ(scenery_pool[60].blend, 224);
        }
    }
    EXPECT_EQ(frames_alive, 314);
    EXPECT_EQ(peak, 224);
    wreck().state = keep_wreck;
}

TEST_F(BurningWreck, GoesWithThePictureAndThrowsItsDebrisAgainWhenItComesBack) {
    light();
    background_fade = PICTURE;
    frames(100);
    EXPECT_GT(live_in(scenery_pool, SCENERY_COUNT, SMOKE), 0);
    background_fade = 0;
    frame();
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, DEBRIS), 0);
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, SMOKE), 0);
    EXPECT_EQ(wreck().frame, -1);
    EXPECT_EQ(wreck().substate, 0);
    rt::srand(stage3_test::SEED);
    background_fade = PICTURE;
    frame();
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, DEBRIS), 15);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(30));
}

TEST_F(BurningWreck, WithTheSceneryPoolFullEachPieceStillCostsItsDraw) {
    light();
    // Every other slot taken by inert records (a type without a handler).
    for (int i = 1; i < SCENERY_COUNT; ++i) {
        Actor& a = scenery_pool[i];
        a.state = STATE_ACTIVE;
        a.type = -1;
        a.x = 400.0;
        a.y = 800.0;
        a.active_margin_x = a.active_margin_y = 4000;
    }
    scenery_pool[SCENERY_COUNT - 1].state = STATE_FREE;  // room for one piece
    rt::srand(stage3_test::SEED);
    background_fade = PICTURE;
    frame();
    EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, DEBRIS), 1);
    // Fifteen draws by the wreck and one by the piece that found a slot.
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(16));
    EXPECT_EQ(scenery_pool[SCENERY_COUNT - 1].target_x, 484.0 + 10.0);  // the first piece took it
}

TEST_F(BurningWreck, TheFlamesStepBackAFrameEveryEighthFrameOfAgeAndThePuffsComeAtTheirPoints) {
    light();
    background_fade = PICTURE;
    frame();
    ASSERT_EQ(wreck().frame, 0);
    for (Actor& a : scenery_pool) {
        if (a.type == DEBRIS) a.state = STATE_FREE;
    }
    int want = 0;
    for (int f = 0; f < 40; ++f) {
        frame();
        if (wreck().age % 8 == 0) want = want == 0 ? 3 : want - 1;
        ASSERT_EQ(wreck().frame, want) << "age " << wreck().age;
        for (int i = 0; i < 5; ++i) ASSERT_EQ(wreck().back_parts[i].frame, want) << i;
    }
    struct Puff {
        int beat;  // 0: age 0 of 140, 70: 70 of 140, 90: 0 of 90
        double dx, dy;
    };
    const Puff puffs[] = {{0, 20, -20}, {0, 88, -44},  {70, 50, -38}, {70, 128, -56},
                          {90, 7, 35},  {90, -12, 54}, {90, -13, 18}};
    for (int beat : {0, 70, 90}) {
        for (Actor& a : scenery_pool) {
            if (a.type == SMOKE) a.state = STATE_FREE;
        }
        wreck().age = static_cast<int16_t>((beat == 0 ? 280 : beat == 70 ? 350 : 450) - 1);
        frame();
        int n = 0;
        for (const Puff& p : puffs) {
            if (p.beat != beat) continue;
            bool found = false;
            for (const Actor& a : scenery_pool) {
                found = found || (a.state != STATE_FREE && a.type == SMOKE && a.age == 0 &&
                                  a.target_x == 484.0 + p.dx + 0.125 && a.target_y == 252.0 + p.dy - 0.03);
            }
            EXPECT_TRUE(found) << beat << " " << p.dx;
            ++n;
        }
        EXPECT_EQ(live_in(scenery_pool, SCENERY_COUNT, SMOKE), n) << beat;
    }
}

}  // namespace
