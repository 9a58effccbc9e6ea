// Stage 6's boss on a small world: the body placed by the test, the stage
// clock and boss trigger 1 set by the test as the stage events would, frames
// run through the real actor driver. The plates, core, cover and beam are
// this body's own; the guns, arms, fists and pods are read only through the
// orders the body writes into them.
#include <vector>

#include "tests/support/stage6_fixture.h"

namespace {

constexpr int BOSS = 11;
constexpr int CORE = 0, LEFT_BODY_GUN = 1, RIGHT_BODY_GUN = 2, LEFT_PLATE = 5, RIGHT_PLATE = 6, LEFT_PLATE_GUN = 7,
              RIGHT_PLATE_GUN = 8, LEFT_FIST = 9, RIGHT_FIST = 10, CORE_MARKER = 13, COVER = 18, BEAM = 19;
constexpr double CELL_X = 5860.0, CELL_Y = 300.0;
constexpr double BODY_X = CELL_X + 20.0, BODY_Y = CELL_Y + 196.0;

class Stage6Boss : public stage6_test::Stage6World {
protected:
    void SetUp() override {
        Stage6World::SetUp();
        view_at(BODY_X - 320.0);
        player.x = BODY_X - 200.0;
    }

    Actor& boss() { return map_enemy_pool[0]; }
    ActorPart& part(int i) { return boss().front_parts[i]; }

    // Placed, woken and faded in: the frame after this one is age 1 of the fight.
    Actor& fighting_boss() {
        place(map_enemy_pool, 0, BOSS, CELL_X, CELL_Y);
        boss_triggers[1] = 1;
        stage_timeline = -600;
        frame();
        for (int i = 0; i < 500 && boss().brightness < 256; ++i) frame();
        return boss();
    }

    static int pods_alive() {
        int n = 0;
        for (const Actor& u : spawned_unit_pool) n += u.state != STATE_FREE && (u.type == 12 || u.type == 13);
        return n;
    }
    static void free_pods() {
        for (Actor& u : spawned_unit_pool) {
            if (u.type == 12 || u.type == 13) u.state = STATE_FREE;
        }
    }
};

TEST_F(Stage6Boss, ItWaitsDarkForTriggerOneThenTakesTheGaugesAndFadesOnlyOnceTheClockHasRunDown) {
    Actor& a = place(map_enemy_pool, 0, BOSS, CELL_X, CELL_Y);
    frames(30);
    EXPECT_EQ(a.x, BODY_X);
    EXPECT_EQ(a.y, BODY_Y);
    EXPECT_EQ(a.hit_mode, 0);
    EXPECT_EQ(a.brightness, -160);
    EXPECT_EQ(a.front_part_count, 20);
    EXPECT_EQ(part(LEFT_PLATE).brightness, -160);  // the plates copy the body
    EXPECT_EQ(part(CORE).brightness, 0);
    EXPECT_EQ(boss_draw_slots[0], 0);
    EXPECT_EQ(boss_fight, 0);
    boss_triggers[1] = 1;
    frame();
    EXPECT_EQ(a.hit_mode, 7);
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(music_request, MUSIC_BOSS);
    EXPECT_EQ(enemy_gauge_max[0], 1700);
    EXPECT_EQ(enemy_gauge_value[0], 1700);
    EXPECT_EQ(enemy_gauge_max[1], 0);
    frames(20);
    EXPECT_EQ(a.brightness, -160);  // the clock has not run down yet
    stage_timeline = -511;
    frame();
    EXPECT_EQ(a.brightness, -160);  // nor at -511
    EXPECT_EQ(part(CORE).brightness, 0);
    stage_timeline = -512;
    frame();
    EXPECT_EQ(a.brightness, -159);
    EXPECT_EQ(part(CORE).brightness, 1);
    int full_at = 1;
    while (a.brightness < 256 && full_at < 1000) {
        frame();
        ++full_at;
    }
    EXPECT_EQ(full_at, 416);
    EXPECT_EQ(a.age, 0);
    EXPECT_EQ(part(LEFT_PLATE).hit_mode, 0);  // hittable from the next frame
    frame();
    EXPECT_EQ(part(LEFT_PLATE).hit_mode, 5);
    EXPECT_EQ(part(RIGHT_PLATE).hit_mode, 5);
}

TEST_F(Stage6Boss, OnHardTheTrueFormsGaugeShowsFullFromTheFightsStart) {
    difficulty = DIFFICULTY_HARD;
    place(map_enemy_pool, 0, BOSS, CELL_X, CELL_Y);
    frame();
    boss_triggers[1] = 1;
    frame();
    EXPECT_EQ(enemy_gauge_max[1], 2800);
    EXPECT_EQ(enemy_gauge_value[1], 2800);
}

// The schedule on normal with rank 0, both plates and guns standing, as ages
// of the fight: the fists, and orders A, B and C sharing one counter.
TEST_F(Stage6Boss, TheScheduleOrdersFistsFansAndFormationsAtTheirAges) {
    Actor& a = fighting_boss();
    struct Order {
        int32_t age;
        int part;
        int16_t fire_timer;  // 0: the order gives nothing to that part
        int pods;            // a formation's six pods
    };
    const Order orders[] = {
        {96, LEFT_PLATE_GUN, 1, 0},     {117, LEFT_FIST, 1, 0},
        {244, RIGHT_PLATE_GUN, 1, 0},   {471, -1, 0, 6},
        {538, LEFT_PLATE_GUN, 0, 0},    {648, RIGHT_FIST, 1, 0},
        {686, RIGHT_PLATE_GUN, 0, 0},   {980, LEFT_PLATE_GUN, 1, 0},
        {1128, RIGHT_PLATE_GUN, 1, 0},  {1414, -1, 0, 6},
        {1864, LEFT_PLATE_GUN, 1, 0},   {2012, RIGHT_PLATE_GUN, 1, 0},
        {2306, LEFT_PLATE_GUN, 101, 0}, {2357, -1, 0, 6},
    };
    for (const Order& o : orders) {
        while (a.age < o.age - 1) frame();
        for (int i : {LEFT_PLATE_GUN, RIGHT_PLATE_GUN, LEFT_FIST, RIGHT_FIST}) part(i).fire_timer = 0;
        free_pods();
        frame();
        ASSERT_EQ(a.age, o.age);
        if (o.part >= 0) {  // the part takes up its order later in the same frame: one step on
            EXPECT_EQ(part(o.part).fire_timer, o.fire_timer == 0 ? 0 : o.fire_timer + 1) << "age " << o.age;
        }
        EXPECT_EQ(pods_alive(), o.pods) << "age " << o.age;
    }
}

TEST_F(Stage6Boss, FormationsTwoAndThreeDrawEachPodsTypeEvenWithNoRoom) {
    Actor& a = fighting_boss();
    for (Actor& u : spawned_unit_pool) {  // no free spawned-unit slot
        u.state = STATE_ACTIVE;
        u.type = 0;
    }
    a.subtimer = 2;
    while (a.age % scale_interval_by_difficulty_longer(320) != scale_interval_by_difficulty_longer(160) - 1) frame();
    rt::srand(77);
    frame();
    const int next = rt::rand();
    rt::srand(77);
    for (int i = 0; i < 6; ++i) rt::rand();
    const int after_six = rt::rand();
    EXPECT_EQ(next, after_six);
    EXPECT_EQ(a.subtimer, 3);
}

TEST_F(Stage6Boss, BarePlatesExposeTheCoreAndAnOrderInTheFirstEightyFramesIsDroppedAfterItsDraw) {
    Actor& a = fighting_boss();
    frames(10);
    for (int plate : {LEFT_PLATE, RIGHT_PLATE}) {  // shot away, as the hit pass leaves them
        part(plate).hit_points = -1;
        part(plate).state = STATE_DYING;
    }
    frame();  // the plates blow up
    EXPECT_EQ(part(LEFT_PLATE).state, STATE_FREE);
    EXPECT_EQ(work_b(part(LEFT_BODY_GUN)), 2);  // bared by the body, counted by the gun in the same frame
    frame();                                    // the core sees both plates gone
    EXPECT_EQ(part(CORE).hit_mode, 5);
    EXPECT_EQ(part(CORE_MARKER).segment, 0);
    EXPECT_EQ(part(COVER).state, STATE_FREE);
    EXPECT_LT(a.age, 3);
    part(CORE).fire_timer = 1;
    part(BEAM).fire_timer = 1;
    rt::srand(5);
    clear_sound_requests();
    frame();
    const int next = rt::rand();
    rt::srand(5);
    rt::rand();
    const int after_one = rt::rand();
    EXPECT_EQ(next, after_one);  // the core's one draw for the dropped order
    EXPECT_EQ(part(CORE).fire_timer, 0);
    EXPECT_EQ(part(BEAM).fire_timer, 0);
    EXPECT_FALSE(heard(SOUND_STAGE_33));
}

TEST_F(Stage6Boss, ACoreAttackLaysSixShellsAcrossTheArenaFloorAndTheBeamSweeps) {
    Actor& a = fighting_boss();
    part(LEFT_PLATE).state = STATE_DYING;
    part(RIGHT_PLATE).state = STATE_DYING;
    while (a.age < 100) frame();
    part(CORE).fire_timer = 2;  // an even attack walks from the arena's left end
    part(BEAM).fire_timer = 2;
    clear_sound_requests();
    rt::srand(stage1_test::SEED);
    frame();  // the core takes its order with one draw, the first of the frame
    EXPECT_TRUE(heard(SOUND_STAGE_33));
    int shells = 0;
    double first_x = 0.0, last_x = 0.0;
    std::vector<int> shell_frames;
    for (int f = 0; f < 120; ++f) {
        frame();
        for (EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE || b.kind != 3) continue;
            if (shells == 0) first_x = b.x;
            last_x = b.x;
            ++shells;
            shell_frames.push_back(f);
            b.state = STATE_FREE;
        }
    }
    EXPECT_EQ(shells, 6);
    // From 5560, moved in by (2 mod 3) x 20 + the draw mod 31 - 15.
    EXPECT_EQ(first_x, 5560.0 + 40.0 + rand_after(0) % 31 - 15.0);
    EXPECT_EQ(last_x - first_x, 5 * 120.0);
    // The order's frame counts 7 on to 8 (the glow); 9 on the next, and so
    // on: shells at 56 to 96 by 8.
    EXPECT_EQ(shell_frames, (std::vector<int>{47, 55, 63, 71, 79, 87}));
    EXPECT_EQ(part(CORE).fire_timer, 0);
    EXPECT_EQ(part(BEAM).fire_timer, 0);
    EXPECT_EQ(part(BEAM).angle, 896);  // 640 turned to 896 through the lower half
}

TEST_F(Stage6Boss, AnOddBeamOrderSweepsFromUpRightWithTwentyBurstsWalkingLeftFrom6200) {
    Actor& a = fighting_boss();
    part(LEFT_PLATE).state = STATE_DYING;
    part(RIGHT_PLATE).state = STATE_DYING;
    while (a.age < 100) frame();
    for (Effect& e : effect_pool) e.state = STATE_FREE;
    part(BEAM).fire_timer = 1;
    frame();  // the order: 7, then 8 in the same frame
    EXPECT_EQ(part(BEAM).angle, 896);
    std::vector<double> bursts;
    int sounds = 0, frames_run = 0;
    bool counted[EFFECT_COUNT] = {};
    while (part(BEAM).fire_timer != 0 && frames_run < 200) {
        const int16_t angle_before = part(BEAM).angle;
        const int16_t t_before = part(BEAM).fire_timer;
        quiet();  // requests and cool-downs: each frame's sound shows
        frame();
        ++frames_run;
        // The angle turns by 16 from 40 on (the value this frame counts to).
        if (t_before + 1 >= 40) {
            EXPECT_EQ(part(BEAM).angle, (angle_before + 16) % 1024) << t_before;
        } else {
            EXPECT_EQ(part(BEAM).angle, angle_before) << t_before;
        }
        sounds += heard(SOUND_EXPLOSION_SMALL);
        for (int i = 0; i < EFFECT_COUNT; ++i) {
            const Effect& e = effect_pool[i];
            if (e.state != STATE_FREE && e.kind == 0 && e.y == 720.0 && !counted[i]) {
                counted[i] = true;
                bursts.push_back(e.x);
            }
        }
    }
    // 8 to 87: 80 frames, the turn through 768 steps from 40.
    EXPECT_EQ(frames_run, 79);
    EXPECT_EQ(part(BEAM).angle, 640);
    ASSERT_EQ(bursts.size(), 20u);
    // The floor point moves 26 every frame from 48, a burst every other frame.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(bursts[k], 6200.0 - 52.0 * k) << k;
    EXPECT_EQ(sounds, 10);
}

// The core and pod order's period p by what still stands: 320 with both
// plates, 160 with one; then 160, 120 or 80 by the body guns left. Each order
// (age mod L(p) = L(p/2)) steps the shared counter.
TEST_F(Stage6Boss, TheCoreAndPodOrderPeriodFollowsThePlatesAndBodyGunsLeft) {
    struct Case {
        bool left_plate, right_plate, left_gun, right_gun;
        int p;
    };
    const Case cases[] = {
        {true, true, true, true, 320},   {false, true, true, true, 160},   {false, true, false, true, 120},
        {false, false, true, true, 160}, {false, false, false, true, 120}, {false, false, false, false, 80},
    };
    for (const Case& c : cases) {
        for (int off : {-1, 0, 1}) {
            SetUp();
            Actor& a = fighting_boss();
            if (!c.left_plate) part(LEFT_PLATE).state = STATE_FREE;
            if (!c.right_plate) part(RIGHT_PLATE).state = STATE_FREE;
            if (!c.left_gun) part(LEFT_BODY_GUN).state = STATE_FREE;
            if (!c.right_gun) part(RIGHT_BODY_GUN).state = STATE_FREE;
            frames(2);  // an exposed core restarts the fight clock
            const int order_age = scale_interval_by_difficulty_longer(static_cast<int16_t>(c.p)) +
                                  scale_interval_by_difficulty_longer(static_cast<int16_t>(c.p / 2));
            a.substate = 0;
            a.age = order_age + off - 1;
            frame();
            EXPECT_EQ(a.substate, off == 0 ? 1 : 0) << "p " << c.p << " off " << off;
        }
    }
}

// With both plates gone the shared counter runs the core's attacks and the
// formations, on normal at rank 0 from the core's exposure (the fight clock
// back at 0). L(n) = n * 120 / 61, at least 3, then * 3 / 2. Both body guns
// standing: p = 160, orders every L(160) = 471 at L(80) = 235; k = 3, so
// attacks 1 to 4 with a formation at attack 2, then two formations alone,
// the counter modulo 6. Both body guns gone: p = 80, every L(80) = 235 at
// L(40) = 117; k = 5, attacks 1 to 6 with a formation at attack 3, then two
// formations, modulo 8. An attack shows as the core's attack number; a
// formation as six pods; and the order's frame draws one value for an
// attack and six for formations 2 and 3.
TEST_F(Stage6Boss, WithNoPlateTheCoreAttacksInItsCycleWithFormationsBetween) {
    struct Order {
        int32_t age;
        int16_t attack;  // 0: none
        bool formation;
    };
    struct Case {
        bool guns_gone;
        std::vector<Order> orders;
    };
    const Case cases[] = {
        {false,
         {{235, 1, false},
          {706, 2, true},
          {1177, 3, false},
          {1648, 4, false},
          {2119, 0, true},
          {2590, 0, true},
          {3061, 1, false}}},
        {true,
         {{117, 1, false},
          {352, 2, false},
          {587, 3, true},
          {822, 4, false},
          {1057, 5, false},
          {1292, 6, false},
          {1527, 0, true},
          {1762, 0, true},
          {1997, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guns_gone ? "both body guns gone" : "both body guns standing");
        SetUp();
        Actor& a = fighting_boss();
        part(LEFT_PLATE).state = STATE_FREE;
        part(RIGHT_PLATE).state = STATE_FREE;
        if (c.guns_gone) part(LEFT_BODY_GUN).state = part(RIGHT_BODY_GUN).state = STATE_FREE;
        frame();  // the core exposed: the fight clock restarts
        ASSERT_EQ(a.age, 0);
        ASSERT_EQ(a.substate, 0);
        ASSERT_EQ(a.subtimer, 0);  // no formation yet
        int formations = 0;
        for (const Order& o : c.orders) {
            SCOPED_TRACE(o.age);
            while (a.age < o.age - 1) {
                frame();
                ASSERT_EQ(pods_alive(), 0) << "age " << a.age;
                ASSERT_EQ(work_a(part(CORE)), 0) << "age " << a.age;
            }
            rt::srand(stage1_test::SEED);  // the draws of this frame counted from the seed
            frame();
            const int next = rt::rand();
            ASSERT_EQ(a.age, o.age);
            EXPECT_EQ(work_a(part(CORE)), o.attack);
            EXPECT_EQ(pods_alive(), o.formation ? 6 : 0);
            // An attack draws one value (its shells' spread); formations 2 and 3
            // draw one a pod, 0 and 1 none. The formations go 0, 1, 2, 3 in turn.
            const int draws = (o.attack ? 1 : 0) + (o.formation && formations % 4 >= 2 ? 6 : 0);
            EXPECT_EQ(next, rand_after(draws)) << draws << " draws";
            formations += o.formation;
            free_pods();
            work_a(part(CORE)) = 0;  // seen; the attack runs on from its fire timer
        }
    }
}

// The fists' orders on normal: L(n) = n * 120 / (61 + rank / 5), at least 3,
// then * 3 / 2. Ranks 0 to 4: the left fist at L(40) = 117 and the right at
// L(220) = 648 of L(360) = 1062; rank 5: 115 and 637 of 1044.
TEST_F(Stage6Boss, TheFistsOrdersMoveAtRankFiveNotFour) {
    struct Case {
        int16_t rank;
        int32_t age;
        int fist;
        bool ordered;
    };
    const Case cases[] = {
        {4, 117, LEFT_FIST, true},        {4, 115, LEFT_FIST, false},       {4, 648, RIGHT_FIST, true},
        {4, 637, RIGHT_FIST, false},      {4, 1062 + 117, LEFT_FIST, true}, {5, 115, LEFT_FIST, true},
        {5, 117, LEFT_FIST, false},       {5, 637, RIGHT_FIST, true},       {5, 648, RIGHT_FIST, false},
        {5, 1044 + 115, LEFT_FIST, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rank " << c.rank << " age " << c.age);
        SetUp();
        Actor& a = fighting_boss();
        difficulty_rank = c.rank;
        part(LEFT_FIST).fire_timer = part(RIGHT_FIST).fire_timer = 0;
        a.age = c.age - 1;
        frame();
        ASSERT_EQ(a.age, c.age);
        // The fist takes up its order of 1 later in the same frame: 2.
        EXPECT_EQ(part(c.fist).fire_timer, c.ordered ? 2 : 0);
    }
}

// The plate guns' fans by c, 100 while both body guns stand and 75 after:
// order A at L(c/3) and order B at L(c/3 + c/2) of L(3c/2); B steps the
// shared counter.
TEST_F(Stage6Boss, ThePlateGunOrdersPeriodShortensOnceABodyGunIsGone) {
    const auto L = [](int n) { return int(scale_interval_by_difficulty_longer(static_cast<int16_t>(n))); };
    struct Case {
        bool both_guns;
        int age;
        bool order_a, order_b;
    };
    const Case cases[] = {
        {true, L(150) + L(33), true, false},   {true, L(150) + L(83), false, true},
        {true, L(112) + L(25), false, false},  {true, L(112) + L(62), false, false},
        {false, L(112) + L(25), true, false},  {false, L(112) + L(62), false, true},
        {false, L(150) + L(33), false, false}, {false, L(150) + L(83), false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Actor& a = fighting_boss();
        if (!c.both_guns) part(LEFT_BODY_GUN).state = STATE_FREE;
        frame();
        for (int i : {LEFT_PLATE_GUN, RIGHT_PLATE_GUN}) part(i).fire_timer = 0;
        a.substate = 0;
        a.age = c.age - 1;
        frame();
        // An order of 1 is taken up by the gun later in the same frame: 2.
        EXPECT_EQ(part(LEFT_PLATE_GUN).fire_timer, c.order_a ? 2 : 0) << c.both_guns << " age " << c.age;
        EXPECT_EQ(part(RIGHT_PLATE_GUN).fire_timer, c.order_b ? 2 : 0) << c.both_guns << " age " << c.age;
        EXPECT_EQ(a.substate, c.order_b ? 1 : 0) << c.both_guns << " age " << c.age;
    }
}

struct DeathCase {
    int difficulty;
    bool won;
    bool true_form;
};
const char* const DIFFICULTY_NAMES[] = {"easy", "normal", "hard", "insane"};

// Logs and CTest's names show a case by what it is, not by its bytes (whose
// padding changes from run to run).
void PrintTo(const DeathCase& c, std::ostream* out) {
    *out << DIFFICULTY_NAMES[c.difficulty] << (c.won ? ", won" : "") << (c.true_form ? ", the true form rises" : "");
}

TEST(Stage6BossDeathNames, ACaseIsShownByWhatItIs) {
    EXPECT_EQ(::testing::PrintToString(DeathCase{DIFFICULTY_EASY, true, false}), "easy, won");
    EXPECT_EQ(::testing::PrintToString(DeathCase{DIFFICULTY_INSANE, false, true}), "insane, the true form rises");
}

class Stage6BossDeath : public Stage6Boss, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Stage6BossDeath, TheCoreGoneTheBodyBlastsThenWinsOrReleasesTheTrueForm) {
    difficulty = static_cast<int16_t>(GetParam().difficulty);
    Actor& a = fighting_boss();
    part(CORE).hit_points = 0;
    frame();
    EXPECT_EQ(a.state, STATE_DYING);
    frame();
    EXPECT_EQ(a.state, 4);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(screen_flash, 1);
    while (a.age < 159) frame();
    EXPECT_EQ(boss_state, BOSS_STATE_NONE);
    frame();
    EXPECT_EQ(a.frame, 1);
    EXPECT_EQ(boss_state == BOSS_STATE_WON, GetParam().won);
    int true_forms = 0;
    for (const Actor& e : map_enemy_pool) {
        if (e.state == STATE_FREE || e.type != 12) continue;
        ++true_forms;
        EXPECT_EQ(e.x, a.x);
        EXPECT_EQ(e.y, a.y + 90.0);
    }
    EXPECT_EQ(true_forms, GetParam().true_form ? 1 : 0);
    EXPECT_EQ(part(CORE).state, STATE_FREE);
}

std::string difficulty_name(const ::testing::TestParamInfo<DeathCase>& param_info) {
    return DIFFICULTY_NAMES[param_info.param.difficulty];
}

INSTANTIATE_TEST_SUITE_P(ByDifficulty, Stage6BossDeath,
                         ::testing::Values(DeathCase{DIFFICULTY_EASY, true, false},
                                           DeathCase{DIFFICULTY_NORMAL, true, false},
                                           DeathCase{DIFFICULTY_HARD, false, true},
                                           DeathCase{DIFFICULTY_INSANE, false, true}),
                         difficulty_name);

}  // namespace
