// The wave generators: the beat and its dependence on the player's motion,
// the spawn rule's cooldown, maximum and lockout, the easy-mode swap and the
// generators' own conditions, on cells handed over by the edge ring.
#include <gtest/gtest.h>

#include "tests/support/actor_fixture.h"

namespace {

using actor_test::ActorWorld;

// Normal difficulty at rank 40 scales every interval to itself.
constexpr int16_t UNSCALED_RANK = 40;
enum { MOTION_NONE = 0, MOTION_LEFT = 1, MOTION_RIGHT = 2, MOTION_UP = 10, MOTION_DOWN = 20 };

class WaveGenerators : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        difficulty_rank = UNSCALED_RANK;
    }
    int count_units(int type) const {
        int n = 0;
        for (const Actor& a : spawned_unit_pool) n += a.state != STATE_FREE && a.type == type;
        return n;
    }
};

TEST_F(WaveGenerators, TheBeatFollowsThePlayersMotionAndTheEdge) {
    struct Case {
        const char* what;
        int16_t edge;
        int16_t motion;
        int32_t frame;
        int16_t want;
    };
    const Case cases[] = {
        {"toward the right column: 20-frame beats", EDGE_RIGHT, MOTION_RIGHT, 20, 2},
        {"toward, between beats", EDGE_RIGHT, MOTION_RIGHT, 30, 0},
        {"not moving sideways: 30", EDGE_RIGHT, MOTION_UP, 30, 2},
        {"not moving, off the beat", EDGE_RIGHT, MOTION_NONE, 20, 0},
        {"away: 40", EDGE_RIGHT, MOTION_LEFT, 40, 2},
        {"away, off the beat", EDGE_RIGHT, MOTION_LEFT, 20, 0},
        {"right column beat 1 at cycle start", EDGE_RIGHT, MOTION_RIGHT, 200, 1},
        {"left column half a beat later", EDGE_LEFT, MOTION_LEFT, 10, 1},
        {"left column, not at the cycle start", EDGE_LEFT, MOTION_LEFT, 0, 0},
        {"left column's last beat", EDGE_LEFT, MOTION_LEFT, 190, 10},
        {"top row reads the vertical motion", EDGE_TOP, MOTION_UP + MOTION_LEFT, 10, 1},
        {"bottom row, moving down", EDGE_BOTTOM, MOTION_DOWN, 20, 2},
        {"the stage start counts any motion as away", EDGE_STAGE_START, MOTION_RIGHT, 40, 2},
    };
    for (const Case& c : cases) {
        player.motion_code = c.motion;
        play_frame = c.frame;
        EXPECT_EQ(get_wave_beat(c.edge, 20, 10), c.want) << c.what;
    }
}

TEST_F(WaveGenerators, ASpawnSetsTheCooldownAndTheMaximumLocksTheType) {
    EXPECT_EQ(spawn_wave_unit(3, 5, 0, 20, 3), 0);
    EXPECT_EQ(spawned_unit_pool[0].x, 140.0);
    EXPECT_EQ(spawned_unit_pool[0].y, 200.0);
    EXPECT_EQ(spawned_unit_pool[0].state, STATE_NEW);
    EXPECT_EQ(spawned_unit_live[0], 1);
    EXPECT_EQ(spawned_unit_max[0], 3);
    EXPECT_EQ(spawned_unit_cooldown[0], 19);
    EXPECT_EQ(spawn_wave_unit(3, 5, 0, 20, 3), -1);  // cooling down
    spawned_unit_cooldown[0] = 0;
    EXPECT_EQ(spawn_wave_unit(3, 5, 0, 20, 3), 1);
    spawned_unit_cooldown[0] = 0;
    EXPECT_EQ(spawned_unit_lockout[0], 0);
    EXPECT_EQ(spawn_wave_unit(3, 5, 0, 20, 3), 2);
    EXPECT_EQ(spawned_unit_lockout[0], 180);
    spawned_unit_cooldown[0] = 0;
    spawned_unit_lockout[0] = 0;
    EXPECT_EQ(spawn_wave_unit(3, 5, 0, 20, 3), -1);  // at its maximum
    EXPECT_EQ(spawn_wave_unit(3, 5, 1, 20, 3), 3);   // another type has its own counters

    for (Actor& a : spawned_unit_pool) a.state = STATE_ACTIVE;
    EXPECT_EQ(spawn_wave_unit(3, 5, 2, 20, 3), -1);  // a full pool
    EXPECT_EQ(spawned_unit_live[2], 0);
}

// Generator 65 at the map's left end: the left ring column is column 0 every frame.
TEST_F(WaveGenerators, AGeneratorKeepsItsTypesAtTheirMaximumAndWaitsOutTheLockout) {
    // The units stand where they were put: only the generator's counts are at stake.
    for (auto& h : spawned_unit_handlers) h = actor_test::record_actor<1>;
    set_object(0, 5, 65);
    player.motion_code = MOTION_NONE;
    play_frame = 0;
    for (int i = 0; i < 2000; ++i, ++play_frame) update_actors();
    EXPECT_EQ(count_units(0), 3);
    EXPECT_EQ(count_units(1), 3);

    // One type-0 unit goes: the lockout of 180 frames runs from then on.
    int freed_at = play_frame;
    for (Actor& a : spawned_unit_pool) {
        if (a.type == 0 && a.state != STATE_FREE) {
            a.state = STATE_FREE;
            break;
        }
    }
    int respawned_at = -1;
    for (int i = 0; i < 600 && respawned_at < 0; ++i, ++play_frame) {
        update_actors();
        if (count_units(0) == 3) respawned_at = play_frame;
    }
    ASSERT_GE(respawned_at, 0);
    EXPECT_GT(respawned_at - freed_at, 180);
    // It came on beat 1 or 8 of the left column: with the player standing still
    // the beats are 30 frames long, half a beat late, in a 300-frame cycle.
    const int phase = respawned_at % 300;
    EXPECT_TRUE(phase == 15 || phase == 15 + 7 * 30) << phase;
}

TEST_F(WaveGenerators, NothingFromTheTopAndBottomRows) {
    player.motion_code = MOTION_UP;
    play_frame = 10;  // beat 1 of the top row
    ASSERT_EQ(get_wave_beat(EDGE_TOP, 20, 10), 1);
    spawn_wave_code65(3, 0, EDGE_TOP);
    player.motion_code = MOTION_DOWN;
    play_frame = 0;
    spawn_wave_code65(3, 0, EDGE_BOTTOM);
    EXPECT_EQ(count_units(0), 0);
}

TEST_F(WaveGenerators, Code70CentresItsSecondBeatsFlyer) {
    player.motion_code = MOTION_RIGHT;  // 30-frame beats at the right column
    scroll_x = -1000.0;
    play_frame = 30;
    spawn_wave_code70(60, 2, EDGE_RIGHT);
    ASSERT_EQ(count_units(7), 1);
    EXPECT_EQ(spawned_unit_pool[0].x, 1320.0);
    EXPECT_EQ(spawned_unit_pool[0].y, 80.0);

    spawned_unit_cooldown[7] = 0;
    play_frame = 60;  // beat 3 stays at its cell
    spawn_wave_code70(60, 2, EDGE_RIGHT);
    EXPECT_EQ(spawned_unit_pool[1].x, 2420.0);

    // At its maximum nothing spawns and nothing is moved.
    spawned_unit_cooldown[7] = 0;
    spawned_unit_live[7] = 4;
    play_frame = 30;
    spawn_wave_code70(60, 2, EDGE_RIGHT);
    EXPECT_EQ(count_units(7), 2);
    EXPECT_EQ(spawned_unit_pool[1].x, 2420.0);
}

TEST_F(WaveGenerators, EasySwapsTheCrawlerTypeForTheFirstTrooper) {
    difficulty = DIFFICULTY_EASY;
    difficulty_rank = 50;  // easy at rank 50 is unscaled too
    player.motion_code = MOTION_RIGHT;
    for (int32_t frame : {0, 20, 40, 60, 80}) {  // beats 1 to 5
        play_frame = frame;
        spawned_unit_cooldown[0] = spawned_unit_cooldown[5] = 0;
        spawn_wave_code66(10, 3, EDGE_RIGHT);
    }
    EXPECT_EQ(count_units(4), 0);
    EXPECT_EQ(count_units(0), 2);  // beats 1 and 3; beat 5 is over the maximum of 2
    EXPECT_EQ(count_units(5), 1);  // beats 2 and 4, maximum 1
    EXPECT_EQ(spawned_unit_max[0], 2);
}

TEST_F(WaveGenerators, GeneratorConditionsAndTheStageChosenType) {
    player.motion_code = MOTION_RIGHT;
    play_frame = 0;  // beat 1 at the right column
    struct Case {
        const char* what;
        void (*generator)(int16_t, int16_t, int16_t);
        int16_t stage;
        double player_y;
        int type;
        int want;
    };
    const Case cases[] = {
        {"72 below y 900 in stage 3", spawn_wave_code72, 3, 901.0, 8, 0},
        {"72 at y 900 in stage 3", spawn_wave_code72, 3, 900.0, 8, 1},
        {"72 low in another stage", spawn_wave_code72, 2, 2000.0, 8, 1},
        {"73 below y 2920", spawn_wave_code73, 1, 2921.0, 0, 0},
        {"73 above it", spawn_wave_code73, 1, 2920.0, 0, 1},
    };
    for (const Case& c : cases) {
        clear_object_pools();
        for (int t = 0; t < SPAWNED_UNIT_TYPE_COUNT; ++t) spawned_unit_cooldown[t] = spawned_unit_live[t] = 0;
        stage_number = c.stage;
        player.y = c.player_y;
        c.generator(10, 3, EDGE_RIGHT);
        EXPECT_EQ(count_units(c.type), c.want) << c.what;
    }

    player.y = 0.0;
    const int16_t heavy_beat_frame = 24;  // beat 2 of codes 75 at 24-frame beats
    for (int16_t stage : {4, 1}) {
        clear_object_pools();
        for (int t = 0; t < SPAWNED_UNIT_TYPE_COUNT; ++t) spawned_unit_cooldown[t] = spawned_unit_live[t] = 0;
        stage_number = stage;
        play_frame = heavy_beat_frame;
        spawn_wave_code75(10, 3, EDGE_RIGHT);
        EXPECT_EQ(count_units(stage == 4 ? 2 : 5), 1) << stage;
    }
}

TEST_F(WaveGenerators, Code68SpawnsTwoTypesOnOneBeatInOrder) {
    player.motion_code = MOTION_RIGHT;
    play_frame = 20;  // beat 2
    spawn_wave_code68(10, 3, EDGE_RIGHT);
    EXPECT_EQ(spawned_unit_pool[0].type, 2);
    EXPECT_EQ(spawned_unit_pool[1].type, 3);
}

}  // namespace
