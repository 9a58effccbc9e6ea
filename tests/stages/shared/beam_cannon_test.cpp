// The beam cannons' shared sequence (stages/shared/beam_cannon.h), one row
// shaped as each cannon's: a charge frame fires the pulse every frame and a
// particle on even ages only, the beam's opening its sound and glow, a beam
// frame the beam with its picture frame on the ages divisible by its step
// (none between); every shot tied at its muzzle with its size, flying along
// the part or at angle 0, born at the muzzle or at the part's point as the
// row says.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "records/actor_pools.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/shared/beam_cannon.h"
#include "tests/support/actor_fixture.h"
#include "world/enemy_bullets.h"

namespace {

using beam_cannon::Cannon;
using beam_cannon::Shot;

constexpr int PULSE = 10, PARTICLE = 17, GLOW = 18, BEAM = 11;
constexpr int16_t PART_ANGLE = 128;
constexpr double PART_X = 300.0, PART_Y = 200.0, ACROSS = 13.0;

struct CannonCase {
    const char* what;
    Cannon cannon;
};

const CannonCase CASES[] = {
    {"stage 3: all along the part, born at the muzzle",
     {{PULSE, true, 15.0, 78.0, 0},
      {PARTICLE, true, 0.0, 78.0, 40},
      {GLOW, true, 0.0, 78.0, 40},
      {BEAM, true, 15.0, 78.0, 0},
      3,
      4,
      4,
      false}},
    {"stage 5: born at the part, particles behind it",
     {{PULSE, true, 15.0, 170.0, 0},
      {PARTICLE, true, 15.0, -170.0, -40},
      {GLOW, true, 15.0, -170.0, -40},
      {BEAM, true, 15.0, 170.0, 0},
      3,
      4,
      4,
      true}},
    {"stage 6: particles and glow at angle 0",
     {{8, true, 15.0, 160.0, 0},
      {PARTICLE, false, 0.0, 160.0, 80},
      {GLOW, false, 0.0, 160.0, 80},
      {15, true, 15.0, 160.0, 0},
      3,
      4,
      0,
      false}},
};

class BeamCannonTest : public actor_test::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        clear_enemy_bullet_pool();
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        Actor& a = map_enemy_pool[0];
        a.state = STATE_ACTIVE;
        a.x = PART_X;
        a.y = PART_Y;
        ActorPart& p = a.front_parts[0];
        p.state = STATE_ACTIVE;
        p.x = PART_X;
        p.y = PART_Y;
        p.angle = PART_ANGLE;
    }
    static ActorPart& part() { return map_enemy_pool[0].front_parts[0]; }
    static std::vector<const EnemyBullet*> live() {
        std::vector<const EnemyBullet*> found;
        for (const EnemyBullet& b : enemy_bullet_pool) {
            if (b.state != STATE_FREE) found.push_back(&b);
        }
        return found;
    }
    // The shot is the row's: its kind, angle, speed, tie and birth point.
    static void expect_shot(const EnemyBullet& b, const Shot& s, bool born_at_part) {
        EXPECT_EQ(b.kind, s.kind);
        EXPECT_EQ(b.angle, s.along_part ? PART_ANGLE : 0) << s.kind;
        EXPECT_EQ(b.speed, s.speed) << s.kind;
        EXPECT_EQ(b.owner_along, s.along) << s.kind;
        EXPECT_EQ(b.owner_across, ACROSS) << s.kind;
        EXPECT_EQ(b.owner_slot, 0) << s.kind;
        EXPECT_EQ(b.owner_part, 0) << s.kind;
        EXPECT_EQ(b.param, s.size) << s.kind;
        const double x = born_at_part ? PART_X : offset_x_by_angle(PART_X, s.along, ACROSS, PART_ANGLE);
        EXPECT_DOUBLE_EQ(b.x, x) << s.kind;
    }
    static void charge(const Cannon& c) {
        beam_cannon::charge(c, map_enemy_pool, 0, map_enemy_pool[0].front_parts, 0, ACROSS);
    }
    static void burn(const Cannon& c) {
        beam_cannon::burn(c, map_enemy_pool, 0, map_enemy_pool[0].front_parts, 0, ACROSS);
    }
};

TEST_F(BeamCannonTest, AChargeFrameFiresThePulseAndOnEvenAgesAParticle) {
    for (const CannonCase& c : CASES) {
        SCOPED_TRACE(c.what);
        for (int32_t age : {40, 41}) {
            SetUp();
            part().age = age;
            charge(c.cannon);
            EXPECT_EQ(part().firing, 1);
            const auto shots = live();
            ASSERT_EQ(shots.size(), age % 2 == 0 ? 2u : 1u) << age;
            expect_shot(*shots[0], c.cannon.pulse, c.cannon.born_at_part);
            if (age % 2 == 0) expect_shot(*shots[1], c.cannon.particle, c.cannon.born_at_part);
        }
    }
}

TEST_F(BeamCannonTest, TheBeamOpensWithItsSoundAndGlow) {
    for (const CannonCase& c : CASES) {
        SCOPED_TRACE(c.what);
        SetUp();
        beam_cannon::open_beam(c.cannon, SOUND_ENEMY_SHOT_7, map_enemy_pool, 0, map_enemy_pool[0].front_parts, 0,
                               ACROSS);
        EXPECT_TRUE(sound_requests[SOUND_ENEMY_SHOT_7] != 0);
        const auto shots = live();
        ASSERT_EQ(shots.size(), 1u);
        expect_shot(*shots[0], c.cannon.glow, c.cannon.born_at_part);
    }
}

TEST_F(BeamCannonTest, ABeamFrameShowsItsPictureOnlyOnTheAgesOfItsStep) {
    for (const CannonCase& c : CASES) {
        SCOPED_TRACE(c.what);
        const int16_t first = c.cannon.first_frame;
        // (age, frame): every third age steps the picture, wrapping after four.
        const struct {
            int32_t age;
            int16_t frame;
        } ages[] = {{0, first},  {1, -1}, {2, -1}, {3, int16_t(first + 1)}, {9, int16_t(first + 3)},
                    {12, first}, {13, -1}};
        for (const auto& t : ages) {
            SetUp();
            part().age = t.age;
            burn(c.cannon);
            EXPECT_EQ(part().firing, 1);
            const auto shots = live();
            ASSERT_EQ(shots.size(), 1u);
            expect_shot(*shots[0], c.cannon.beam, c.cannon.born_at_part);
            EXPECT_EQ(shots[0]->frame, t.frame) << t.age;
        }
    }
}

}  // namespace
