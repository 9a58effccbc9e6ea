// The walking bosses' falling wreck (sink_boss_wreck), for two rows written
// like stages 2's and 4's (the stages' own rows are not read here; stage 2's
// is given a nearer stop height): a small blast on exactly the airborne ages
// divisible by the row's period, the touchdown (the win with the music let
// go, the death sound, one death ring at the wreck's point, the row's shake)
// on the frame the fall ends and not the frame before, and the first turn
// toward the slope only where the row follows it.
#include <gtest/gtest.h>

#include <cstring>

#include "records/game_state.h"
#include "services/sound.h"
#include "stages/shared/boss_finish.h"
#include "tests/support/actor_fixture.h"
#include "world/effects.h"

namespace {

class WreckSinkTest : public actor_test::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        clear_effect_pool();
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        std::memset(&screen_shake, 0, sizeof screen_shake);
        boss_state = 0;
    }
    // Death rings (effect kind 32) standing at (x, y).
    static int death_rings_at(double x, double y) {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE && e.kind == 32 && e.x == x && e.y == y;
        return n;
    }
    static int live_effects() {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE;
        return n;
    }
};

struct SinkCase {
    const char* name;
    WreckSink row;
    double start_y;  // the wreck's height; the floor (row 10, top at 400) stops a row whose stop_y is < 0
};

TEST_F(WreckSinkTest, ItBlastsOnItsBeatAndWinsTheFrameItTouchesDown) {
    const SinkCase cases[] = {
        {"stage 2: straight down to a height", {0, 480.0, 15, 30.0, -30.0, 0, 60}, 420.0},
        {"stage 4: along the slope to the ground", {1, -1.0, 10, 30.0, -30.0, 1, 60}, 340.0},
    };
    for (const SinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int column = 0; column < map_columns; ++column) set_collision(column, 10, 1);
        Actor& a = map_enemy_pool[0];
        a = Actor{};
        a.state = STATE_ACTIVE;
        a.x = 400.0;
        a.y = c.start_y;
        a.airborne_frames = 1;
        a.ground_slope = 64;
        music_request = MUSIC_BOSS;
        int frame = 0, blasts = 0;
        for (; frame < 400 && a.airborne_frames != 0; ++frame) {
            a.age = frame;
            const int effects_before = live_effects();
            clear_sound_requests();
            sink_boss_wreck(0, c.row);
            if (a.airborne_frames == 0) break;
            // Still falling: no win yet, a blast on the beat only.
            EXPECT_NE(boss_state, BOSS_STATE_WON) << frame;
            const bool blast = live_effects() > effects_before;
            EXPECT_EQ(blast, frame % c.row.blast_every == 0) << frame;
            blasts += blast;
            if (frame == 0) {
                EXPECT_EQ(a.angle, c.row.follow_slope == 1 ? 8 : 0) << "the first turn toward the slope";
            }
        }
        ASSERT_LT(frame, 400) << "it never touched down";
        EXPECT_GT(frame, c.row.blast_every) << "the fall spans at least one beat";
        EXPECT_EQ(blasts, (frame - 1) / c.row.blast_every + 1) << "ages 0 to the frame before the touchdown";
        EXPECT_EQ(boss_state, BOSS_STATE_WON);
        EXPECT_EQ(music_request, MUSIC_KEEP);
        EXPECT_TRUE(sound_requests[SOUND_BOSS_DEATH] != 0);
        EXPECT_EQ(death_rings_at(a.x, a.y), 1);
        EXPECT_EQ(screen_shake.active, 1);
        EXPECT_EQ(screen_shake.duration, c.row.landing_shake);
    }
}

}  // namespace
