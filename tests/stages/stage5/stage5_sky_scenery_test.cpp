// The stage-5 sky: the cloud emitter's beats, the clouds' and explosions'
// draws (checked as the next rand value), the sky beams by variant and the
// music switch of the first one, and an ally ship struck at its timeline
// value, bursting and going down.
#include "tests/support/stage5_fixture.h"

namespace stage5_test {
namespace {

constexpr int EMITTER = 0, NEAR_CLOUD = 1, SMALL_SHIP = 2, LARGE_SHIP = 3, SKY_BEAM = 4, SMALL_SHIP_MARKER = 5,
              SMALL_BLAST = 7, LARGE_BLAST = 8, FAR_CLOUD = 9;

using SkyScenery = Stage5World;

int live_scenery(int type) {
    int n = 0;
    for (const Actor& a : scenery_pool) n += a.state != STATE_FREE && a.type == type;
    return n;
}

TEST_F(SkyScenery, TheEmitterSendsNearCloudsEvery40FramesOr24UnderADarkSky) {
    struct Case {
        int16_t fade;
        int32_t timeline;
        int near_clouds, far_clouds;  // made in 72 frames
    };
    const Case cases[] = {
        {0, 400, 2, 0},     // ages 0 and 40 of 0..71
        {255, 400, 3, 4},   // 0, 24, 48; far clouds at 0, 18, 36, 54 under the tint
        {0, 1050, 2, 4},    // the boss fight: far clouds always
        {245, 1200, 2, 4},  // the exit while the sky is still tinted
        {245, 1600, 2, 0},  // the station: no far clouds
        // Both sides of each edge: the dark sky from 255, the far clouds' windows.
        {254, 400, 2, 4},
        {1, 400, 2, 4},
        {0, 999, 2, 0},
        {0, 1000, 2, 4},
        {0, 1099, 2, 4},
        {245, 1100, 2, 4},
        {245, 1579, 2, 4},
        {245, 1580, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        SCOPED_TRACE(c.fade);
        clear_actor_pools();
        place(scenery_pool, 0, EMITTER, 600.0, 2300.0);
        background_fade = c.fade;
        stage_timeline = c.timeline;
        int near_made = 0, far_made = 0;
        for (int f = 0; f < 72; ++f) {
            frame();
            for (Actor& a : scenery_pool) {
                if (a.state == STATE_FREE || a.type == EMITTER) continue;
                near_made += a.type == NEAR_CLOUD;
                far_made += a.type == FAR_CLOUD;
                a.state = STATE_FREE;
            }
        }
        EXPECT_EQ(near_made, c.near_clouds);
        EXPECT_EQ(far_made, c.far_clouds);
    }
}

// Once the exit's sky has cleared the emitter goes.
TEST_F(SkyScenery, TheEmitterStopsAfterTheBossOnceTheTintIsLow) {
    place(scenery_pool, 0, EMITTER, 600.0, 2300.0);
    stage_timeline = 1100;
    background_fade = 241;
    frame();
    EXPECT_EQ(scenery_pool[0].state, STATE_ACTIVE);
    background_fade = 240;
    frame();
    EXPECT_EQ(scenery_pool[0].state, STATE_FREE);
}

TEST_F(SkyScenery, ANearCloudDrawsThreeTimesAndRushesDown) {
    place(scenery_pool, 100, NEAR_CLOUD, 600.0, 2300.0);
    rt::srand(SEED);
    frame();
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(3));
    const int r1 = rand_after(0), r2 = rand_after(1), r3 = rand_after(2);
    const Actor& c = scenery_pool[100];
    EXPECT_EQ(c.x, 600.0 + r1 % 60 - 30);
    EXPECT_EQ(c.y, VIEW_TOP - (r2 % 200 + 160) + 16.0);
    EXPECT_EQ(c.angle, r3 % 2 == 0 ? 512 : 0);
}

TEST_F(SkyScenery, AFarCloudDrawsItsHeightAndTakesTheTintAsAlpha) {
    place(scenery_pool, 70, FAR_CLOUD, 600.0, 2300.0);
    background_fade = 100;
    stage_timeline = 300;
    rt::srand(SEED);
    frame();
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(1));
    const Actor& c = scenery_pool[70];
    EXPECT_EQ(c.target_y, VIEW_TOP - 480.0 - (rand_after(0) % 200 + 160) + 12.0);
    EXPECT_EQ(c.blend, 100);
    stage_timeline = 1050;
    frame();
    EXPECT_EQ(c.blend, 255);  // fully opaque through the boss fight
}

// A distant explosion turns by one draw, except a large-ship one that starts
// at frame 8; it is gone after its last frame.
TEST_F(SkyScenery, DistantExplosionsDrawTheirAngleExceptTheLargeLateOne) {
    struct Case {
        int type;
        int16_t start;
        int draws;
        int frames_to_go;  // a frame every 6 of age from its first: past 7 or past 15
    };
    const Case cases[] = {
        {SMALL_BLAST, 0, 1, 43}, {SMALL_BLAST, 8, 1, 43}, {LARGE_BLAST, 0, 1, 43}, {LARGE_BLAST, 8, 0, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.start);
        clear_actor_pools();
        Actor& a = place(scenery_pool, 50, c.type, 600.0, 2300.0);
        a.angle = c.start;
        rt::srand(SEED);
        frame();
        const int next = rt::rand();
        EXPECT_EQ(next, rand_after(c.draws));
        EXPECT_EQ(a.frame, c.start + 1);
        int frames = 1;
        while (a.state != STATE_FREE && frames < 200) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames_to_go);
    }
}

// Variants 1 to 4 ride the parallax of their ship's layer, variant 0 keeps its
// world point; those of the large ships start at frame 8 and fade at once.
TEST_F(SkyScenery, SkyBeamsAnimateAndFadeByVariantAndTheFirstBringsTheBossTheme) {
    struct Case {
        int32_t variant;
        double parallax;
        int sound;
        int frames_to_go;
    };
    const Case cases[] = {{0, 0.0, SOUND_STAGE_48, 44},
                          {1, 28.0 / 32, SOUND_STAGE_50, 44},
                          {2, 27.0 / 32, SOUND_STAGE_48, 44},
                          {3, 25.0 / 32, SOUND_STAGE_50, 16},
                          {4, 24.0 / 32, SOUND_STAGE_48, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        clear_actor_pools();
        music_request = c.variant == 0 ? MUSIC_STAGE : MUSIC_BOSS_ALT;
        music_fade = 300;
        scroll_x = 0.0;
        Actor& b = place(scenery_pool, 40, SKY_BEAM, 600.0, 2300.0);
        b.subtimer = c.variant;
        quiet();
        frame();
        EXPECT_TRUE(heard(c.sound));
        EXPECT_EQ(music_request, MUSIC_BOSS_ALT);
        EXPECT_EQ(music_fade, c.variant == 0 ? 1000 : 300);  // only the switch sets the volume
        scroll_x = -64.0;                                    // the camera moves 64 px right
        int frames = 1;
        while (b.state != STATE_FREE && frames < 200) {
            frame();
            ++frames;
            if (frames == 2) {
                EXPECT_EQ(b.x, 600.0 + 64.0 * c.parallax);
            }
        }
        EXPECT_EQ(frames, c.frames_to_go);
    }
}

// A small ship in slot 35 is struck at timeline 80: a beam from above and to
// the left, then the burst 7 frames later, a distant explosion every 4
// frames while it goes down; its beams around it come only at or below 108.
TEST_F(SkyScenery, AnAllyShipIsStruckAtItsValueBurstsAndGoesDown) {
    place(scenery_pool, SMALL_SHIP_MARKER, SMALL_SHIP_MARKER, 800.0, 2300.0);
    stage_timeline = 200;
    frame();
    EXPECT_EQ(scenery_pool[SMALL_SHIP_MARKER].state, STATE_FREE);
    ASSERT_EQ(scenery_pool[33].type, SMALL_SHIP);  // the first free slot after 32
    // Straight to slot 35's settings: phase 256, base frame 0, struck at 80.
    clear_actor_pools();
    Actor& ship = place(scenery_pool, 35, SMALL_SHIP, 800.0, 2300.0);
    frame();
    EXPECT_EQ(ship.bob_phase, 258);
    EXPECT_EQ(ship.substate, 0);
    frames(80);  // age 81 by now: past its first beam time (44) with the timeline too high
    EXPECT_EQ(live_scenery(SKY_BEAM), 0);
    stage_timeline = 81;
    frame();
    EXPECT_EQ(live_scenery(SKY_BEAM), 0);
    stage_timeline = 80;
    rt::srand(SEED);
    frame();
    ASSERT_EQ(live_scenery(SKY_BEAM), 1);
    int beam = -1;
    for (int i = 0; i < SCENERY_COUNT; ++i) {
        if (scenery_pool[i].state != STATE_FREE && scenery_pool[i].type == SKY_BEAM) beam = i;
    }
    EXPECT_EQ(beam, 29);
    EXPECT_EQ(scenery_pool[beam].subtimer, 1);
    EXPECT_DOUBLE_EQ(scenery_pool[beam].x, ship.x + cos_table[704] * 320.0);
    int burst_after = 0;
    while (ship.state == STATE_ACTIVE && burst_after < 20) {
        frame();
        ++burst_after;
    }
    EXPECT_EQ(burst_after, 7);
    EXPECT_EQ(ship.state, 4);
    EXPECT_EQ(live_scenery(SMALL_BLAST), 1);
    frames(12);  // explosions at ages 4, 8 and 12 of the fall
    EXPECT_EQ(live_scenery(SMALL_BLAST), 4);
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(4));  // one angle each; the beams draw none
    EXPECT_GT(ship.contact_push, 0.0);
}

}  // namespace
}  // namespace stage5_test
