// The stationary guns' shared step (enemy_steps::stationary_gun_step), one
// row shaped as each gun's (the small cannon of either sheet set, the first
// set's pillbox): in view, its turret is armed on the frame of its beat and
// not the frame before, the other turret never, and it turns toward the
// player only when it aims; out of view it is frozen and arms nothing; a boss
// fight removes it. And the beat by rank, on both sides of the rank where
// its scaled period first changes.
#include <gtest/gtest.h>

#include "enemies/enemy_steps.h"
#include "records/maths.h"
#include "tests/support/actor_fixture.h"

namespace {

using enemy_steps::StationaryGun;

constexpr int16_t IDENTITY_RANK = 250;  // normal at this rank scales an interval to itself

class StationaryGunStep : public actor_test::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        difficulty_rank = IDENTITY_RANK;
        player.x = 100.0;  // left of the gun
    }
    // The gun at (x, 200), active, its box 80 px each way.
    static Actor& gun_at(double x) {
        Actor& a = map_enemy_pool[0];
        a = Actor{};
        a.state = STATE_ACTIVE;
        a.activated = 1;
        a.x = x;
        a.y = 200.0;
        a.active_margin_x = 80;
        a.active_margin_y = 80;
        a.front_part_count = 1;
        a.back_part_count = 1;
        return a;
    }
};

struct GunCase {
    const char* what;
    StationaryGun gun;
    int16_t at;
};

const GunCase CASES[] = {
    {"small cannon (either set)", {false, true, 240, 40}, 160},
    {"pillbox, normal's beat", {true, false, 240, 64}, 180},
    {"pillbox, easy's beat", {true, false, 240, 64}, 220},
};

TEST_F(StationaryGunStep, InViewItArmsOnItsBeatAndAimsOnlyWhenItAims) {
    for (const GunCase& c : CASES) {
        SCOPED_TRACE(c.what);
        for (int32_t age : {c.at - 1, int32_t(c.at), c.at + c.gun.period}) {
            SetUp();
            Actor& a = gun_at(320.0);
            a.age = age;
            enemy_steps::stationary_gun_step(map_enemy_pool, 0, c.gun, c.at);
            const ActorPart& turret = c.gun.back_turret ? a.back_parts[0] : a.front_parts[0];
            const ActorPart& other = c.gun.back_turret ? a.front_parts[0] : a.back_parts[0];
            EXPECT_EQ(turret.fire_timer, age % c.gun.period == c.at ? c.gun.timer : 0) << age;
            EXPECT_EQ(other.fire_timer, 0) << age;
            EXPECT_EQ(a.player_side_frames != 0, c.gun.aims) << age;
            EXPECT_EQ(a.state, STATE_ACTIVE);
            EXPECT_EQ(a.activated, 1);
        }
    }
}

TEST_F(StationaryGunStep, OutOfViewItFreezesAndInABossFightItGoes) {
    for (const GunCase& c : CASES) {
        SCOPED_TRACE(c.what);
        SetUp();
        Actor& a = gun_at(VIEW_WIDTH + 80 + 1.0);  // its box just past the view's right edge
        a.age = c.at;
        enemy_steps::stationary_gun_step(map_enemy_pool, 0, c.gun, c.at);
        EXPECT_EQ(a.activated, 0);
        EXPECT_EQ(a.front_parts[0].fire_timer + a.back_parts[0].fire_timer, 0);
        EXPECT_EQ(a.player_side_frames, 0);
        SetUp();
        Actor& b = gun_at(VIEW_WIDTH + 80 - 1.0);  // just inside
        b.age = c.at;
        boss_fight = 1;
        enemy_steps::stationary_gun_step(map_enemy_pool, 0, c.gun, c.at);
        EXPECT_EQ(b.activated, 1);
        EXPECT_EQ(b.state, STATE_FREE);
        boss_fight = 0;
    }
}

// On normal the beat's divisor is 70 + rank / 5: ranks 0 to 4 scale the
// small cannon's 240-frame period and 160-frame phase to 411 and 274
// (28800 / 70, 19200 / 70), rank 5 to 405 and 270 (/ 71).
TEST_F(StationaryGunStep, ItsBeatMovesAtRankFiveNotFour) {
    const StationaryGun cannon = {false, true, 240, 40};
    const struct {
        int16_t rank;
        int32_t at, period, other_at;
    } cases[] = {{0, 274, 411, 270}, {4, 274, 411, 270}, {5, 270, 405, 274}};
    for (const auto& c : cases) {
        for (int32_t age : {c.at, c.period + c.at, c.other_at, c.at - 1}) {
            SetUp();
            difficulty_rank = c.rank;
            Actor& a = gun_at(320.0);
            a.age = age;
            enemy_steps::stationary_gun_step(map_enemy_pool, 0, cannon, 160);
            const bool armed = age == c.at || age == c.period + c.at;
            EXPECT_EQ(a.front_parts[0].fire_timer, armed ? 40 : 0) << "rank " << c.rank << " age " << age;
        }
    }
}

}  // namespace
