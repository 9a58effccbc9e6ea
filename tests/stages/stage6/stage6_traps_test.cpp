// Stage 6's turrets and discharges on a small world: the turrets placed at
// their cells with the view over them and the player put in their boxes by
// the test; the emitters and discharges driven by the stage's own countdown.
#include "enemies/actor_spawners.h"
#include "stages/stage_procs.h"
#include "tests/support/stage5to7_hits.h"
#include "tests/support/stage6_fixture.h"

namespace {

constexpr int CEILING_TURRET_C = 17, FLOOR_TURRET_B = 16;
constexpr int DOWNWARD_DISCHARGE = 10;

class Stage6Traps : public stage6_test::Stage6World {
protected:
    void SetUp() override {
        Stage6World::SetUp();
        view_at(740.0);
        scroll_y = -700.0;  // the view over y 700 to 1120
        player.x = 900.0;
        player.y = 1158.0;
    }

    // A floor turret sprung and slid into its firing position, the player
    // then stepped out of its box.
    Actor& floor_turret_in_position() {
        view_at(4060.0);
        scroll_y = -980.0;
        Actor& t = place(map_enemy_pool, 1, FLOOR_TURRET_B, 4240.0, 1240.0);
        frame();
        player.x = 4230.0;
        player.y = 1238.0;
        while (t.subtimer != 2) frame();
        player.x = 4100.0;  // out of the box: it stays out
        return t;
    }
};

TEST_F(Stage6Traps, ACeilingTurretSpringsOutWhenThePlayerStepsIntoItsBoxThenFiresThreeShotBursts) {
    Actor& t = place(map_enemy_pool, 1, CEILING_TURRET_C, 1060.0, 960.0);
    frames(20);
    EXPECT_EQ(t.y, 920.0);  // hidden 60 above its rest height
    EXPECT_EQ(t.hit_mode, 0);
    EXPECT_EQ(t.subtimer, 0);
    player.x = 1040.0;  // on the box's edge: not inside
    frame();
    EXPECT_EQ(t.subtimer, 0);
    player.x = 1050.0;
    frame();
    EXPECT_EQ(t.subtimer, 1);
    EXPECT_EQ(t.hit_mode, 2);
    EXPECT_EQ(t.back_parts[0].segment, 2);  // ceiling, the player at or left of it
    int sliding = 0;
    while (t.subtimer == 1 && sliding < 100) {
        frame();
        ++sliding;
    }
    EXPECT_EQ(sliding, 15);  // 60 px at 4 a frame
    EXPECT_EQ(t.y, 980.0);
    EXPECT_EQ(t.age, 0);
    EXPECT_EQ(t.active_margin_x, 80);
    // Bursts when age mod s(120) is s(20): the gun takes the order in the same
    // frame, and fires three shots 6 frames apart after 26 frames' count.
    const int16_t period = scale_interval_by_difficulty(120), at = scale_interval_by_difficulty(20);
    clear_bullets();
    int32_t shot_ages[3] = {-1, -1, -1};
    int shots = 0;
    while (t.age < period + at + 40 && shots < 4) {
        frame();
        for (EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE || b.kind != 0) continue;
            if (shots < 3) shot_ages[shots] = t.age;
            ++shots;
            b.state = STATE_FREE;
        }
    }
    EXPECT_EQ(shots, 4);  // the next burst's first shot too
    EXPECT_EQ(shot_ages[0], at + 25);
    EXPECT_EQ(shot_ages[1], at + 31);
    EXPECT_EQ(shot_ages[2], at + 37);
    boss_fight = 1;
    frame();
    EXPECT_EQ(t.state, STATE_FREE);
}

TEST_F(Stage6Traps, AFloorTurretCanBeShotWhileStillHiddenAndABurstEndsAtAShotOffScreen) {
    view_at(4060.0);
    scroll_y = -980.0;
    Actor& t = place(map_enemy_pool, 1, FLOOR_TURRET_B, 4240.0, 1240.0);
    frame();
    EXPECT_EQ(t.y, 1320.0);  // hidden 60 below its rest height
    EXPECT_EQ(t.hit_mode, 2);
    player.x = 4230.0;
    player.y = 1238.0;
    frame();
    EXPECT_EQ(t.back_parts[0].segment, 4);  // floor, the player left of it
    while (t.subtimer != 2) frame();
    ActorPart& gun = t.back_parts[0];
    gun.fire_timer = 15;  // the next frame's shot
    scroll_y = 0.0;       // the muzzle now lies below the view
    frame();
    EXPECT_EQ(gun.fire_timer, 0);
    EXPECT_EQ(live_bullets(0), 0);
}

// The countdown runs from n - 80 to 0 and rests there 80 frames; n by
// difficulty and rank (180 scaled on normal and below, 192 on hard and up;
// the divisor steps at every fifth rank, so ranks 4 and 5 differ).
struct Countdown {
    int difficulty, rank;
    int16_t n;
};
// Logs and CTest's names show a case by what it is, not by its bytes.
void PrintTo(const Countdown& c, std::ostream* out) {
    static const char* const DIFFICULTY_NAMES[] = {"easy", "normal", "hard", "insane"};
    *out << DIFFICULTY_NAMES[c.difficulty] << " at rank " << c.rank << ": every " << c.n << " frames";
}

TEST(Stage6CountdownNames, ACaseIsShownByWhatItIs) {
    EXPECT_EQ(::testing::PrintToString(Countdown{DIFFICULTY_NORMAL, 100, 240}), "normal at rank 100: every 240 frames");
}

class Stage6Countdown : public Stage6Traps, public ::testing::WithParamInterface<Countdown> {};

TEST_P(Stage6Countdown, TheDischargeCountdownRestartsEveryNFrames) {
    difficulty = static_cast<int16_t>(GetParam().difficulty);
    difficulty_rank = static_cast<int16_t>(GetParam().rank);
    const int16_t n = GetParam().n;
    stage_event_value = 0;
    play_frame = n;
    update_stage_events(6);
    EXPECT_EQ(stage_event_value, n - 80);
    play_frame = n + 1;
    update_stage_events(6);
    EXPECT_EQ(stage_event_value, n - 81);
    stage_event_value = 1;
    play_frame = 2 * n - 1;
    update_stage_events(6);
    EXPECT_EQ(stage_event_value, 0);
    play_frame = 2 * n - 2;  // a frame that is no multiple of n leaves 0 alone
    update_stage_events(6);
    EXPECT_EQ(stage_event_value, 0);
}

INSTANTIATE_TEST_SUITE_P(ByDifficultyAndRank, Stage6Countdown,
                         ::testing::Values(Countdown{DIFFICULTY_EASY, 0, 480}, Countdown{DIFFICULTY_NORMAL, 0, 308},
                                           Countdown{DIFFICULTY_NORMAL, 4, 308}, Countdown{DIFFICULTY_NORMAL, 5, 304},
                                           Countdown{DIFFICULTY_NORMAL, 100, 240}, Countdown{DIFFICULTY_HARD, 0, 242},
                                           Countdown{DIFFICULTY_HARD, 4, 242}, Countdown{DIFFICULTY_HARD, 5, 240},
                                           Countdown{DIFFICULTY_INSANE, 0, 192},
                                           Countdown{DIFFICULTY_INSANE, 200, 144}));

TEST_F(Stage6Traps, AnEmitterInViewSendsOneDischargePerCycleThatBuildsUpThenHoldsFull) {
    Actor& e = place(scenery_pool, 0, 0, 900.0, 960.0);  // a ceiling emitter
    stage_event_value = 100;
    frame();
    EXPECT_EQ(e.x, 920.0);
    EXPECT_EQ(e.y, 944.0);
    EXPECT_EQ(live_spawned(DOWNWARD_DISCHARGE), 0);
    stage_event_value = 23;
    frame();
    EXPECT_EQ(live_spawned(DOWNWARD_DISCHARGE), 1);
    stage_event_value = 10;
    frame();
    frame();
    EXPECT_EQ(live_spawned(DOWNWARD_DISCHARGE), 1);  // one a cycle
    const Actor* d = nullptr;
    for (const Actor& u : spawned_unit_pool) {
        if (u.state != STATE_FREE && u.type == DOWNWARD_DISCHARGE) d = &u;
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, 922.0);
    EXPECT_EQ(d->blend, 511);
    // Building up: frames 2 to 5 by the play frame it ran in, two play frames each.
    for (int k = 0; k < 6; ++k) {
        stage_event_value = k == 0 ? 23 : 1;  // 23 still builds up
        frame();
        EXPECT_EQ(d->frame, 2 + ((play_frame - 1) / 2) % 4) << k;
    }
    // Full strength at 0: frames 6 to 9.
    for (int k = 0; k < 6; ++k) {
        stage_event_value = 0;
        frame();
        EXPECT_EQ(d->frame, 6 + ((play_frame - 1) / 2) % 4) << k;
    }
    stage_event_value = 24;  // reloaded: the discharge goes, the emitter is armed again
    frame();
    EXPECT_EQ(live_spawned(DOWNWARD_DISCHARGE), 0);
    stage_event_value = 5;
    frame();
    EXPECT_EQ(live_spawned(DOWNWARD_DISCHARGE), 1);
    music_request = MUSIC_BOSS;  // the boss's music: no emitter or discharge remains
    frame();
    EXPECT_EQ(live_spawned(DOWNWARD_DISCHARGE), 0);
    EXPECT_EQ(e.state, STATE_FREE);
}

TEST_F(Stage6Traps, AFloorTurretInPositionOrdersItsBurstAt40Of240) {
    difficulty = DIFFICULTY_INSANE;  // at rank 0 the intervals are the figures themselves
    Actor& t = floor_turret_in_position();
    struct Case {
        int age;  // the age the turret sees
        bool ordered;
    };
    for (const Case& c :
         {Case{39, false}, Case{40, true}, Case{41, false}, Case{20, false}, Case{280, true}, Case{140, false}}) {
        t.back_parts[0].fire_timer = 0;
        t.age = static_cast<int16_t>(c.age - 1);
        frame();
        // An order of 40 is counted once by the gun in the same frame.
        EXPECT_EQ(t.back_parts[0].fire_timer, c.ordered ? 39 : 0) << c.age;
    }
}

// On insane the divisor of n * 120 is 120 + rank / 5: rank 4 keeps the burst
// order at 40 of 240 (ages 40 and 280), rank 5 moves it to 39 of 238 (ages 39
// and 277).
TEST_F(Stage6Traps, AFloorTurretsBurstOrderMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int age;
        bool ordered;
    };
    const Case cases[] = {{4, 40, true}, {4, 280, true}, {4, 39, false}, {4, 277, false},
                          {5, 39, true}, {5, 277, true}, {5, 40, false}, {5, 280, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << " age " << c.age);
        SetUp();
        difficulty = DIFFICULTY_INSANE;
        Actor& t = floor_turret_in_position();
        difficulty_rank = c.rank;
        t.back_parts[0].fire_timer = 0;
        t.age = static_cast<int16_t>(c.age - 1);
        frame();
        EXPECT_EQ(t.back_parts[0].fire_timer, c.ordered ? 39 : 0);
    }
}

// A ceiling turret sprung and in position: its one circle, 20 at its point,
// takes a level-4 rifle shot half a pixel inside it from any side (13 off its
// 40) and misses one half a pixel short.
TEST_F(Stage6Traps, ASprungTurretsCircleTakesAShotHalfAPixelInsideAndMissesOneHalfAPixelShort) {
    using namespace stage_hits;
    for (const char* side = ALL_SIDES; *side; ++side) {
        for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
            SCOPED_TRACE(::testing::Message() << side_name(side_of(*side)) << how_far(overlap));
            SetUp();
            Actor& t = place(map_enemy_pool, 1, CEILING_TURRET_C, 1060.0, 960.0);
            frames(20);
            player.x = 1050.0;  // into its box
            for (int i = 0; i < 40 && t.subtimer != 2; ++i) frame();
            ASSERT_EQ(t.subtimer, 2);
            ASSERT_EQ(t.hit_mode, BODY_HIT_SHOTS_ONLY);
            ASSERT_EQ(t.hit_points, 40);
            for (int i = 0; i < t.back_part_count; ++i) t.back_parts[i].state = STATE_FREE;
            clear_bullets();
            t.x = on_half_pixel(t.x);
            t.y = on_half_pixel(t.y);
            PlayerShot& s = rifle_shot_against(t.x, t.y, 20, side_of(*side), overlap);
            update_hit_detection();
            const bool hit = overlap > 0.0;
            EXPECT_EQ(t.hit_points, hit ? 40 - RIFLE_LEVEL_4_DAMAGE : 40);
            EXPECT_EQ(s.state, hit ? STATE_DYING : STATE_ACTIVE);
        }
    }
}

}  // namespace
