// The stage-2 walker boss on a flat floor at y 600: it stands until trigger 2,
// its punch charges and shoots out to 400 px with stage_event_value 2000 at
// full reach (which sets off the building), the gatling and the beam wait for
// the first punch, and it wins the stage when it touches down at y 920.
#include <cmath>
#include <vector>

#include "tests/support/stage2_fixture.h"

namespace {

using stage2_test::FLOOR_Y;
using stage2_test::STANDING_Y;

constexpr int WALKER_BOSS = 11, BUILDING = 14;
constexpr int PUNCH_ARM = 4, FRONT_FOREARM = 7, BEAM_CANNON = 5, GATLING = 3, BACK_HIP = 2, FRONT_HIP = 0;
constexpr int GATLING_BULLET = 25, CANNON_LASER = 11;
constexpr int DEATH_RING = 32;

class Stage2WalkerBoss : public stage2_test::Stage2World {
protected:
    void SetUp() override {
        Stage2World::SetUp();
        player.x = 1000.0;
        player.y = STANDING_Y;
        view_at(900.0, 150.0);
    }

    Actor& boss() { return map_enemy_pool[0]; }
    ActorPart& punch() { return boss().front_parts[PUNCH_ARM]; }

    Actor& stand_at(double x) {
        place(map_enemy_pool, 0, WALKER_BOSS, x, 560.0);
        frame();
        return boss();
    }
};

TEST_F(Stage2WalkerBoss, StandsOnTheFloorUntilTriggerTwoThenStartsTheFightWithAPunch) {
    stand_at(1600.0);
    EXPECT_EQ(boss().y, FLOOR_Y - 409.0);
    frames(50);
    EXPECT_EQ(boss().x, 1600.0);
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(punch().fire_timer, 0);
    boss_triggers[2] = 1;
    frame();
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(music_request, MUSIC_BOSS);
    EXPECT_EQ(enemy_gauge_max[0], 2700);
    EXPECT_EQ(enemy_gauge_value[0], 2700);
    // Requested at the start (its age set to where the punch beat falls);
    // since it stands, the charge begins on the next frame.
    EXPECT_EQ(punch().fire_timer, 3);
    EXPECT_EQ(boss().speed, 0.0);
    frame();
    EXPECT_EQ(punch().fire_timer, 2);
}

TEST_F(Stage2WalkerBoss, ItsPunchShootsOutTo400WithTheSignal2000AndSetsOffTheBuilding) {
    stand_at(1600.0);
    place(map_enemy_pool, 3, BUILDING, 1220.0, 320.0);
    frame();
    boss_triggers[2] = 1;
    int charge_frames = 0, full_reach_frames = 0, first_full_at = -1, building_off_at = -1;
    double longest = 0.0;
    bool sounded = false;
    std::vector<int> hit_modes;
    for (int f = 0; f < 400 && (building_off_at < 0 || punch().fire_timer != 0); ++f) {
        quiet();
        const int16_t before = punch().fire_timer;
        frame();
        if (punch().fire_timer == 2) ++charge_frames;
        if (punch().fire_timer == 1 && before == 2) sounded = heard(SOUND_STAGE_48);
        if (punch().fire_timer == 1 || before == 1) hit_modes.push_back(punch().hit_mode);
        if (part_work(punch(), 0) >= 400.0 && before == 1) {
            ++full_reach_frames;
            if (first_full_at < 0) {
                first_full_at = f;
                EXPECT_EQ(stage_event_value, 2000);
            }
        }
        if (first_full_at < 0) {
            EXPECT_EQ(stage_event_value, 0) << f;
        }
        if (building_off_at < 0 && map_enemy_pool[3].substate == 1) building_off_at = f;
        if (punch().offset_x > longest) longest = punch().offset_x;
    }
    EXPECT_EQ(charge_frames, 100);  // the counter passes 100 on the next frame
    EXPECT_TRUE(sounded);
    EXPECT_EQ(longest, 400.0);
    EXPECT_EQ(full_reach_frames, 17);
    ASSERT_FALSE(hit_modes.empty());
    EXPECT_EQ(hit_modes.front(), 1);  // shots pass through the flying fist
    // The building, in a later slot, goes off on the frame of the first full reach.
    EXPECT_EQ(building_off_at, first_full_at);
    EXPECT_EQ(work_a(boss().front_parts[FRONT_FOREARM]), 1);
    // It pulls back at 7 px a frame to 128.
    frames(40);
    EXPECT_EQ(punch().offset_x, 128.0);
    EXPECT_EQ(punch().hit_mode, 2);
}

TEST_F(Stage2WalkerBoss, WalksTowardAPlayerFarAwayAndBacksOffFromOneNearerThan350) {
    struct Case {
        double player_x;
        int direction;  // -1 left, +1 right
    };
    for (const Case& c : {Case{1000.0, -1}, Case{1400.0, +1}, Case{2300.0, +1}}) {
        SetUp();
        player.x = c.player_x;
        view_at(c.player_x - 320.0, 150.0);
        stand_at(1600.0);
        frames(20);
        boss_triggers[2] = 1;
        // The opening punch holds it still first.
        frames(160);
        const double from = boss().x;
        frames(200);
        EXPECT_EQ(boss().x > from ? +1 : -1, c.direction) << c.player_x;
        EXPECT_GT(std::fabs(boss().x - from), 100.0) << c.player_x;
        EXPECT_EQ(boss().facing, 0) << c.player_x;  // it never turns round
    }
}

TEST_F(Stage2WalkerBoss, ItsGatlingAndBeamFireOnlyOnceAFirstPunchHasLanded) {
    struct Case {
        bool punched_before;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SetUp();
        stand_at(1600.0);
        if (c.punched_before) work_a(boss().front_parts[FRONT_FOREARM]) = 1;
        boss_triggers[2] = 1;
        int gatling_bullets = 0, beam_frames = 0;
        bool seen[ENEMY_BULLET_COUNT] = {};
        for (int f = 0; f < 2200; ++f) {
            frame();
            punch().fire_timer = 0;  // no punch ever comes
            for (int b = 0; b < ENEMY_BULLET_COUNT; ++b) {
                const EnemyBullet& e = enemy_bullet_pool[b];
                const bool live = e.state != STATE_FREE && e.kind == GATLING_BULLET;
                if (live && !seen[b]) ++gatling_bullets;
                seen[b] = live;
            }
            beam_frames += live_bullets(CANNON_LASER) > 0 || boss().back_parts[BEAM_CANNON].fire_timer != 0;
        }
        if (c.punched_before) {
            EXPECT_GT(gatling_bullets, 0);
            EXPECT_GT(beam_frames, 0);
        } else {
            EXPECT_EQ(gatling_bullets, 0);
            EXPECT_EQ(beam_frames, 0);
        }
    }
}

TEST_F(Stage2WalkerBoss, SinksWhenDestroyedAndWinsTheStageOnTouchingDownAtY920) {
    struct Case {
        double y;
        int frames_to_win;  // the dying frame included
    };
    // From its stand at y 191 it falls with gravity 0.075 to y 920; one already
    // at 920 or below lands on its first sinking frame.
    for (const Case& c : {Case{FLOOR_Y - 409.0, 140}, Case{950.0, 1}}) {
        SetUp();
        stand_at(1600.0);
        boss_triggers[2] = 1;
        frame();
        boss().y = c.y;
        boss().state = STATE_DYING;
        int frames_to_win = 0;
        while (boss_state != BOSS_STATE_WON && frames_to_win < 400) {
            quiet();
            frame();
            ++frames_to_win;
        }
        EXPECT_EQ(frames_to_win, c.frames_to_win) << c.y;
        EXPECT_EQ(music_request, MUSIC_KEEP) << c.y;
        EXPECT_TRUE(heard(SOUND_BOSS_DEATH)) << c.y;
        EXPECT_EQ(enemy_gauge_value[0], 0) << c.y;
        EXPECT_EQ(boss().frame, 1) << c.y;
        int rings = 0;
        for (const Effect& e : effect_pool) rings += e.state != STATE_FREE && e.kind == DEATH_RING;
        EXPECT_EQ(rings, 1) << c.y;
    }
}

}  // namespace

// The boss in its fight with nothing ordered: the punch idle, the beam off,
// both hips out of their step pause, its age away from every beat. On insane
// at rank 0 the intervals are the figures themselves (600, 120, ...).
class Stage2WalkerBossFighting : public Stage2WalkerBoss {
protected:
    void SetUp() override {
        Stage2WalkerBoss::SetUp();
        difficulty = DIFFICULTY_INSANE;
        stand_at(1600.0);
        boss_triggers[2] = 1;
        frame();
        settle();
    }
    void settle() {
        punch().fire_timer = 0;
        boss().back_parts[BEAM_CANNON].fire_timer = 0;
        boss().back_parts[BACK_HIP].fire_timer = 0;
        boss().front_parts[FRONT_HIP].fire_timer = 0;
        boss().age = 300;
    }
    ActorPart& gatling() { return boss().front_parts[GATLING]; }
    ActorPart& cannon() { return boss().back_parts[BEAM_CANNON]; }
};

TEST_F(Stage2WalkerBossFighting, ADecisionWalksTowardATargetAt350OrMoreAndBacksOffFromOneNearer) {
    struct Case {
        double target_dx;  // target x - boss x
        double speed;      // positive: left
    };
    const Case cases[] = {
        {-350.0, +1.6}, {-349.0, -1.6}, {-1000.0, +1.6}, {0.0, -1.6}, {+350.0, -1.6}, {+349.0, +1.6}, {+1000.0, -1.6},
    };
    for (const Case& c : cases) {
        SetUp();
        boss().target_x = boss().x + c.target_dx;
        boss().substate = 1;
        const double x0 = boss().x;
        frame();
        EXPECT_EQ(boss().speed, c.speed) << c.target_dx;
        EXPECT_EQ(boss().substate, 0) << c.target_dx;
        EXPECT_DOUBLE_EQ(boss().x, x0 - c.speed) << c.target_dx;
        // Without a new request the speed is kept, whatever the target does.
        boss().target_x = boss().x - c.target_dx;
        frame();
        EXPECT_EQ(boss().speed, c.speed) << c.target_dx;
    }
}

TEST_F(Stage2WalkerBossFighting, NoDecisionIsTakenWhileABackOffRunsOrThePunchOrBeamHoldsIt) {
    struct Case {
        int turn_back_frames;
        int16_t punch_timer, beam_timer;
        double speed;  // after one frame from a decision request with the target 1000 px left
        int substate;
    };
    const Case cases[] = {
        {0, 0, 0, +1.6, 0},  // free: the decision is taken
        {5, 0, 0, 0.0, 1},   // backing off from a marker: the request waits
        {0, 2, 0, 0.0, 1},   // charging
        {0, 1, 0, 0.0, 1},   // punching
        {0, 0, 90, 0.0, 1},  // the beam firing
        {0, 0, 1, 0.0, 1},   // the beam's last frame
    };
    for (const Case& c : cases) {
        SetUp();
        boss().speed = 0.0;
        boss().turn_back_frames = static_cast<int16_t>(c.turn_back_frames);
        punch().fire_timer = c.punch_timer;
        cannon().fire_timer = c.beam_timer;
        boss().target_x = boss().x - 1000.0;
        boss().substate = 1;
        frame();
        if (c.turn_back_frames == 0) {
            EXPECT_EQ(boss().speed, c.speed) << c.turn_back_frames << " " << c.punch_timer << " " << c.beam_timer;
        }
        EXPECT_EQ(boss().substate, c.substate) << c.turn_back_frames << " " << c.punch_timer << " " << c.beam_timer;
    }
}

TEST_F(Stage2WalkerBossFighting, TheStepPauseEndsWithANewTargetAtThePlayerOr90PastHim) {
    struct Case {
        int16_t pattern_before;
        int16_t age_before;  // the age the handler sees is one more
        double target_dx;    // target x - player x
    };
    const Case cases[] = {
        {0, 300, 0.0}, {4, 300, 0.0},  {5, 300, 90.0}, {6, 300, 90.0}, {7, 300, 0.0},  // pattern 6, 7 behind
        {0, 8, 0.0},   {0, 9, 90.0},   {0, 139, 90.0}, {0, 140, 0.0},                  // age 10 to 140 behind
        {0, 608, 0.0}, {0, 609, 90.0}, {0, 739, 90.0}, {0, 740, 0.0},                  // every 600 frames
    };
    for (const Case& c : cases) {
        SetUp();
        boss().pattern = c.pattern_before;
        boss().age = c.age_before;
        boss().substate = 0;
        boss().back_parts[BACK_HIP].fire_timer = 1;
        boss().front_parts[FRONT_HIP].fire_timer = 1;
        player.x = 1010.0;
        frame();
        EXPECT_EQ(boss().pattern, (c.pattern_before + 1) % 8) << c.pattern_before << " " << c.age_before;
        EXPECT_EQ(boss().target_x, player.x + c.target_dx) << c.pattern_before << " " << c.age_before;
        EXPECT_EQ(boss().substate, 1) << c.pattern_before << " " << c.age_before;
        EXPECT_EQ(boss().speed, 0.0);  // held for the pause's last frame
    }
    // Not at the pause's last frame (the timers summing to 3 or 1): no new target.
    for (int16_t back : {int16_t{2}, int16_t{0}}) {
        SetUp();
        boss().target_x = 123.0;
        boss().substate = 0;
        boss().back_parts[BACK_HIP].fire_timer = back;
        boss().front_parts[FRONT_HIP].fire_timer = 1;
        frame();
        EXPECT_EQ(boss().target_x, 123.0) << back;
        EXPECT_EQ(boss().pattern, 0) << back;
    }
}

TEST_F(Stage2WalkerBossFighting, ThePunchIsOrderedAtAge120OfEvery600) {
    for (int16_t age_before : {int16_t{118}, int16_t{119}, int16_t{120}, int16_t{718}, int16_t{719}}) {
        SetUp();
        boss().age = age_before;
        boss().speed = 1.6;  // walking: the request waits
        boss().substate = 0;
        frame();
        const bool ordered = (age_before + 1) % 600 == 120;
        EXPECT_EQ(punch().fire_timer, ordered ? 3 : 0) << age_before;
    }
}

// On insane s(n) is n * 120 / 120 below rank 5 and n * 120 / 121 from rank
// 5: the punch beat 120 of 600 becomes 119 of 595.
TEST_F(Stage2WalkerBossFighting, ThePunchBeatMovesAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int16_t age;  // the age the handler sees
        bool ordered;
    };
    const Case cases[] = {{4, 119, false}, {4, 120, true}, {4, 714, false}, {4, 720, true},
                          {5, 119, true},  {5, 120, false}, {5, 714, true}, {5, 720, false}};
    for (const Case& c : cases) {
        SetUp();
        difficulty_rank = c.rank;
        boss().age = static_cast<int16_t>(c.age - 1);
        boss().speed = 1.6;  // walking: the request waits
        boss().substate = 0;
        frame();
        EXPECT_EQ(punch().fire_timer, c.ordered ? 3 : 0) << "rank " << c.rank << " age " << c.age;
    }
}

TEST_F(Stage2WalkerBossFighting, AfterTheFirstPunchTheGatlingIsOrderedAt60Of250AndTheBeamAt200Of500PastAge1000) {
    struct Case {
        int16_t age;  // the age the handler sees
        int16_t punch_timer;
        int16_t gatling, beam;
    };
    const Case cases[] = {
        {59, 0, 0, 0},   {60, 0, 8, 0},    {61, 0, 0, 0},
        {310, 0, 8, 0},  {60, 3, 0, 0},  // gatling needs an idle arm
        {700, 0, 0, 0},  {1199, 0, 0, 0},  {1200, 0, 0, -1},
        {1201, 0, 0, 0}, {1700, 0, 0, -1}, {1200, 2, 0, -1},  // the beam does not wait for the arm
    };
    for (const Case& c : cases) {
        SetUp();
        work_a(boss().front_parts[FRONT_FOREARM]) = 1;
        boss().age = static_cast<int16_t>(c.age - 1);
        boss().speed = 1.6;
        boss().substate = 0;
        punch().fire_timer = c.punch_timer;
        frame();
        EXPECT_EQ(gatling().fire_timer, c.gatling) << c.age;
        EXPECT_EQ(cannon().fire_timer, c.beam) << c.age;
    }
}

TEST_F(Stage2WalkerBossFighting, AGatlingOrderSpinsUp32FramesThenFiresEightVolleysEightFramesApart) {
    work_a(boss().front_parts[FRONT_FOREARM]) = 1;
    boss().speed = 0.0;
    boss().substate = 0;
    gatling().fire_timer = 8;
    work_b(gatling()) = 0;
    for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
    const int age0 = gatling().age;
    std::vector<int> volleys;  // frames (from 1) on which a volley left
    int shells = 0, bullets = 0;
    for (int f = 1; f <= 120; ++f) {
        boss().age = 300;  // keep the body's beats away
        const int shells_before = live_bullets(5), bullets_before = live_bullets(GATLING_BULLET);
        frame();
        const int new_shells = live_bullets(5) - shells_before,
                  new_bullets = live_bullets(GATLING_BULLET) - bullets_before;
        if (new_bullets > 0 || new_shells > 0) {
            volleys.push_back(f);
            EXPECT_EQ(new_shells, 1) << f;
            EXPECT_EQ(new_bullets, 1) << f;
            EXPECT_EQ(gatling().age % 8, 0) << f;
        }
        shells += new_shells;
        bullets += new_bullets;
        if (f < 32) {
            EXPECT_EQ(work_b(gatling()), f) << f;
        }
    }
    ASSERT_EQ(volleys.size(), 8u);
    // The spin is 32 from frame 32; the first volley is on the first part age
    // divisible by 8 from there.
    int first = 32;
    while ((age0 + first) % 8 != 0) ++first;
    EXPECT_EQ(volleys.front(), first);
    for (size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i] - volleys[i - 1], 8) << i;
    EXPECT_EQ(gatling().fire_timer, 0);
    // Then the spin runs down by 4 a frame.
    EXPECT_EQ(work_b(gatling()), 0);
}

TEST_F(Stage2WalkerBossFighting, AnArmedBeamChargesSixtyFramesOnceTheBodyStandsThenFiresSeventy) {
    cannon().fire_timer = -1;
    boss().speed = 1.6;  // walking: the beam waits for the body to stop
    boss().substate = 0;
    boss().back_parts[BACK_HIP].fire_timer = 0;
    frame();
    EXPECT_EQ(cannon().fire_timer, -1);
    boss().speed = 0.0;
    int first_laser = -1, last_laser = -1, sound_at = -1, laser_frames = 0;
    for (int f = 1; f <= 140; ++f) {
        boss().age = 300;
        quiet();
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;  // each frame counts its own
        frame();
        if (f <= 130) {
            EXPECT_EQ(boss().speed, 0.0) << f;
        }
        if (live_bullets(CANNON_LASER) > 0) {
            ++laser_frames;
            EXPECT_EQ(live_bullets(CANNON_LASER), 1) << f;
            if (first_laser < 0) first_laser = f;
            last_laser = f;
        }
        if (heard(SOUND_ENEMY_SHOT_6) && sound_at < 0) sound_at = f;
        if (f <= 60) {
            EXPECT_EQ(cannon().fire_timer, 130 - f) << f;
        }
    }
    // 130 to 71 charge (frames 1 to 60), 70 to 1 the shot (frames 61 to 130).
    EXPECT_EQ(first_laser, 61);
    EXPECT_EQ(sound_at, 61);
    EXPECT_EQ(last_laser, 130);
    EXPECT_EQ(laser_frames, 70);
    EXPECT_EQ(cannon().fire_timer, 0);
    EXPECT_EQ(cannon().firing, 0);
}
