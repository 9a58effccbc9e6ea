// The hit pass skips the circle tests of whatever lies out of reach. These
// cases sit on the edges of that reach: circles just touching or a hair
// apart, centres moved by turned and mirrored offsets, fast shots whose probe
// row passed through a part during the frame, slim shots and radii of 0 or
// below; and a seeded sweep of placements around the edges, where the pass
// must find exactly what the circle tests alone find.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/shot_world.h"
#include "world/collision.h"

namespace {

using namespace shot_test;

constexpr double SX = 300.0, SY = 200.0;  // where the test shot flies

class HitReach : public ShotWorld {
protected:
    // A rifle shot with one circle of radius at (SX, SY) that moved speed px
    // along angle on its last update.
    static PlayerShot& shot(int16_t radius, double speed, int16_t angle) {
        PlayerShot& s = shot_after_first_update(0, SHOT_RIFLE, 0, SX, SY, 0);
        s.x = SX;
        s.y = SY;
        s.speed = speed;
        s.angle = angle;
        for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) s.hit_radius[k] = 0;
        s.hit_radius[0] = radius;
        s.hit_x[0] = static_cast<int16_t>(SX);
        s.hit_y[0] = static_cast<int16_t>(SY);
        return s;
    }

    // A body-less actor far from (x, y) holding one part there.
    static ActorPart& lone_part(double x, double y, int16_t mode, int16_t radius) {
        Actor& a = place_actor(map_enemy_pool, 0, 200.0, 100.0, 3, 0);
        a.active_margin_x = a.active_margin_y = 400;
        return add_front_part(a, 0, x, y, mode, radius);
    }
};

TEST_F(HitReach, TheAngleTablesStayWithinOne) {
    // The reach of a turned offset is bounded by its length only while no
    // table entry is larger than 1.
    for (int i = 0; i < ANGLE_STEPS; ++i) {
        EXPECT_LE(std::abs(sin_table[i]), 1.0) << i;
        EXPECT_LE(std::abs(cos_table[i]), 1.0) << i;
    }
}

struct ShotEdge {
    const char* what;
    int16_t shot_radius;
    double speed;
    int16_t shot_angle;
    bool slim;
    double part_dx, part_dy;  // the part's place from the shot
    int16_t part_mode, part_radius;
    int16_t along, across, part_angle, facing_sign;  // circle 0's offset
    bool spent;
};

TEST_F(HitReach, ShotsOnTheEdgesOfAPartsReach) {
    const ShotEdge cases[] = {
        {"just touching is apart", 5, 0, 0, false, 13, 0, 5, 8, 0, 0, 0, 1, false},
        {"a hair inside", 5, 0, 0, false, 12.999, 0, 5, 8, 0, 0, 0, 1, true},
        {"diagonally a hair inside", 5, 0, 0, false, 9.19, 9.19, 5, 8, 0, 0, 0, 1, true},
        {"diagonally a hair apart", 5, 0, 0, false, 9.2, 9.2, 5, 8, 0, 0, 0, 1, false},
        {"an offset brings the circle back", 5, 0, 0, false, 60, 0, 5, 8, -50, 0, 0, 1, true},
        {"an offset turned by a half turn", 5, 0, 0, false, -60, 0, 5, 8, -50, 0, 512, 1, true},
        {"an offset turned by an eighth", 5, 0, 0, false, -40, -40, 5, 8, 56, 0, 128, 1, true},
        {"the across offset mirrored", 5, 0, 0, false, 0, 40, 5, 8, 0, 40, 0, -1, true},
        {"the across offset unmirrored", 5, 0, 0, false, 0, 40, 5, 8, 0, 40, 0, 1, false},
        {"a facing sign of 2 doubles it", 5, 0, 0, false, 0, -40, 5, 8, 0, 20, 0, 2, true},
        {"a facing sign of 0 drops it", 5, 0, 0, false, 0, -40, 5, 8, 0, 40, 0, 0, false},
        // A 60-px move along angle 0: the row of probe points reaches back
        // to x - 60.
        {"passed through on the last move", 5, 60, 0, false, -55, 0, 5, 8, 0, 0, 0, 1, true},
        {"near the start of the row", 5, 60, 0, false, -72.5, 0, 5, 8, 0, 0, 0, 1, true},
        {"beyond the start of the row", 5, 60, 0, false, -73.5, 0, 5, 8, 0, 0, 0, 1, false},
        {"ahead of the shot", 5, 60, 0, false, 14, 0, 5, 8, 0, 0, 0, 1, false},
        // An angle value of 256 read as radians points the row down.
        {"a row read in radians", 5, 60, 256, false, 0, 50, 5, 8, 0, 0, 0, 1, true},
        {"the same row from above", 5, 60, 256, false, 0, -50, 5, 8, 0, 0, 0, 1, false},
        // Against armour a slim shot counts as radius 1, even one of -3.
        {"slim on armour, inside", 10, 0, 0, true, 8.5, 0, 2, 8, 0, 0, 0, 1, true},
        {"slim on armour, apart", 10, 0, 0, true, 9.5, 0, 2, 8, 0, 0, 0, 1, false},
        {"slim with a negative radius on armour", -3, 0, 0, true, 8.5, 0, 2, 8, 0, 0, 0, 1, true},
        {"a negative radius off armour", -3, 0, 0, true, 0, 0, 5, 8, 0, 0, 0, 1, false},
    };
    for (const ShotEdge& c : cases) {
        clear_object_pools();
        PlayerShot& s = shot(c.shot_radius, c.speed, c.shot_angle);
        s.slim = c.slim;
        ActorPart& p = lone_part(SX + c.part_dx, SY + c.part_dy, c.part_mode, c.part_radius);
        p.hit_dx[0] = c.along;
        p.hit_dy[0] = c.across;
        p.angle = c.part_angle;
        p.facing_sign = c.facing_sign;
        update_hit_detection();
        EXPECT_EQ(s.state == STATE_DYING, c.spent) << c.what;
    }
}

TEST_F(HitReach, EveryCircleOfEveryPartCountsForReach) {
    // One circle in use, its radius, along or across offset alone bringing it
    // onto the shot (radius 5): on each of the six circles in turn, and on
    // each part of both lists in turn, the others lying far off.
    struct RowCase {
        const char* row;
        double dx, dy;  // the part's place from the shot
        int16_t radius, along, across;
        bool spent;
    };
    const RowCase rows[] = {
        {"radius", 20, 0, 16, 0, 0, true},  {"radius, short", 20, 0, 14, 0, 0, false},
        {"along", 50, 0, 8, -50, 0, true},  {"along, short", 50, 0, 8, -30, 0, false},
        {"across", 0, 40, 8, 0, -40, true}, {"across, short", 0, 40, 8, 0, -20, false},
    };
    for (const RowCase& r : rows) {
        for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
            clear_object_pools();
            PlayerShot& s = shot(5, 0, 0);
            ActorPart& p = lone_part(SX + r.dx, SY + r.dy, PART_HIT_TAKES_DAMAGE, 0);
            p.hit_radius[c] = r.radius;
            p.hit_dx[c] = r.along;
            p.hit_dy[c] = r.across;
            update_hit_detection();
            EXPECT_EQ(s.state == STATE_DYING, r.spent) << r.row << ", circle " << c;
        }
    }
    for (int which = 0; which < 7; ++which) {
        clear_object_pools();
        PlayerShot& s = shot(5, 0, 0);
        Actor& a = place_actor(map_enemy_pool, 0, 200.0, 100.0, 3, 0);
        a.back_part_count = 3;
        a.front_part_count = 4;
        for (int i = 0; i < 7; ++i) {
            ActorPart& p = i < 3 ? a.back_parts[i] : a.front_parts[i - 3];
            std::memset(static_cast<void*>(&p), 0, sizeof p);
            p.state = STATE_ACTIVE;
            p.hit_mode = PART_HIT_TAKES_DAMAGE;
            p.hit_points = 100;
            p.facing_sign = 1;
            p.hit_radius[0] = 8;
            p.x = SX + 200;
            p.y = i == which ? SY : SY + 40 + 30 * i;
            if (i == which) p.hit_dx[0] = -200;  // only this one reaches back onto the shot
        }
        update_hit_detection();
        EXPECT_EQ(s.state, STATE_DYING) << "part " << which;
    }
}

struct ReachEdge {
    const char* what;
    double part_dx;  // the part's place from the reach circles (radius 10)
    int16_t radius;  // its only circle
    bool reaches;
};

TEST_F(HitReach, MeleeReachOnTheEdges) {
    // The test squares the summed radii: a negative radius reaches as far as
    // its size less the reach circle's.
    const ReachEdge cases[] = {
        {"a point just on the circle", 10, 0, false},
        {"a point a hair inside", 9.999, 0, true},
        {"touching radii", 18, 8, false},
        {"overlapping radii", 17.99, 8, true},
        {"a negative radius", 19.5, -30, true},
        {"a negative radius, apart", 20.5, -30, false},
    };
    for (const ReachEdge& c : cases) {
        clear_object_pools();
        place_block(SX, SY, 10);
        lone_part(SX + c.part_dx, SY, PART_HIT_TAKES_DAMAGE, c.radius);
        update_hit_detection();
        EXPECT_EQ(player.blocked, c.reaches ? 1 : 0) << c.what;
    }
}

TEST_F(HitReach, ContactOnTheEdgesOfTheMech) {
    // The mech's middle body circle (radius 14) at its place; a pushing part
    // and a harmless body beside it. A body circle of negative radius touches
    // as far as its size less the mech's.
    const double mx = player.x, my = player.y;
    const ReachEdge cases[] = {
        {"touching radii", 22, 8, false},
        {"overlapping radii", 21.99, 8, true},
    };
    for (const ReachEdge& c : cases) {
        clear_object_pools();
        player.knockback_speed = 0.0;
        lone_part(mx + c.part_dx, my, PART_HIT_ARMOUR_PUSHES, c.radius);
        update_hit_detection();
        EXPECT_EQ(player.knockback_speed > 0.0, c.reaches) << "part, " << c.what;
    }
    const ReachEdge bodies[] = {
        {"touching radii", 22, 8, false},
        {"overlapping radii", 21.99, 8, true},
        {"a negative radius", 25.5, -40, true},
        {"a negative radius, apart", 26.5, -40, false},
    };
    for (const ReachEdge& c : bodies) {
        clear_object_pools();
        player.knockback_speed = 0.0;
        place_actor(map_enemy_pool, 0, mx + c.part_dx, my, BODY_HIT_DEFAULT, c.radius);
        update_hit_detection();
        EXPECT_EQ(player.knockback_speed > 0.0, c.reaches) << "body, " << c.what;
    }
}

struct BulletEdge {
    const char* what;
    double dx;  // from the mech's middle body circle (radius 14)
    double speed;
    bool shield;
    bool spent;
};

TEST_F(HitReach, BulletsOnTheEdgesOfTheMech) {
    // A bullet circle of radius 3; with a 50-px move along angle 0 its probe
    // row reaches back to x - 50 in steps of 17.
    const BulletEdge cases[] = {
        {"touching radii", 17, 0, false, false},
        {"overlapping radii", 16.99, 0, false, true},
        {"passed through on its last move", 45, 50, false, true},
        {"near the start of its row", 66.5, 50, false, true},
        {"beyond the start of its row", 68, 50, false, false},
        {"on the raised shield", 30 + 12.99, 0, true, true},
        {"clear of the raised shield", 30 + 13, 0, true, false},
    };
    for (const BulletEdge& c : cases) {
        clear_object_pools();
        player.shield_up = c.shield ? 1 : 0;
        EnemyBullet& b = enemy_bullet_pool[0];
        b.state = STATE_ACTIVE;
        b.age = 5;
        b.can_hit = 1;
        b.speed = c.speed;
        b.angle = 0;
        for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) b.hit_radius[m] = -1;
        b.hit_radius[0] = 3;
        // The shield's circles stand 30 px ahead at 20-px steps from 30 px up.
        b.hit_x[0] = player.x + c.dx;
        b.hit_y[0] = c.shield ? player.y - 30 : player.y;
        update_hit_detection();
        EXPECT_EQ(b.state == STATE_DYING, c.spent) << c.what;
    }
}

TEST_F(HitReach, APartFarFromItsActorIsStillHit) {
    Actor& a = place_actor(map_enemy_pool, 0, SX + 250, SY + 150, 3, 10);
    ActorPart& p = add_front_part(a, 0, SX, SY, PART_HIT_TAKES_DAMAGE, 8);
    PlayerShot& s = shot(5, 0, 0);
    update_hit_detection();
    EXPECT_EQ(s.state, STATE_DYING);
    EXPECT_LT(p.hit_points, 100);
}

TEST_F(HitReach, APartPlacedNowhereLeavesTheOthersTested) {
    // A part placed at a value that is not a number touches nothing, and one
    // at infinity makes the parts' reach the whole plane: either way, before
    // or after it in the list, the part beside it is still hit by the shot,
    // reaches the reach circles and pushes the mech.
    const double nowhere[] = {std::nan(""), INFINITY, -INFINITY};
    for (double bad : nowhere) {
        for (int bad_index : {0, 2}) {
            clear_object_pools();
            place_mech(SX + 20, SY);
            place_block(SX, SY, 10);
            player.knockback_speed = 0.0;
            Actor& a = place_actor(map_enemy_pool, 0, 200.0, 100.0, 3, 0);
            a.active_margin_x = a.active_margin_y = 400;
            add_front_part(a, bad_index, bad, SY, PART_HIT_TAKES_DAMAGE_PUSHES, 8);
            ActorPart& good = add_front_part(a, 1, SX, SY, PART_HIT_TAKES_DAMAGE_PUSHES, 8);
            PlayerShot& s = shot(5, 0, 0);
            update_hit_detection();
            EXPECT_EQ(s.state, STATE_DYING) << bad << ", " << bad_index;
            EXPECT_LT(good.hit_points, 100) << bad << ", " << bad_index;
            EXPECT_EQ(player.blocked, 1) << bad << ", " << bad_index;
            EXPECT_GT(player.knockback_speed, 0.0) << bad << ", " << bad_index;
        }
    }
}

// --- the seeded sweep ---

// A small generator of its own, so the placements are the same everywhere.
struct Sweep {
    uint32_t state;
    int below(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
};

struct PartCentre {
    double x, y;
};

PartCentre centre_of(const ActorPart& p, int c) {
    return {offset_x_side_mirrored(p.facing_sign, p.x, p.hit_dx[c], p.hit_dy[c], p.angle),
            offset_y_side_mirrored(p.facing_sign, p.y, p.hit_dx[c], p.hit_dy[c], p.angle) + p.draw_offset_y};
}

// What the circle tests alone say for one part that takes damage and pushes.
bool shot_reaches(const PlayerShot& s, const ActorPart& p) {
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const PartCentre at = centre_of(p, c);
        for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
            if (s.hit_radius[k] != 0 && swept_circles_overlap(s.hit_x[k], s.hit_y[k], at.x, at.y, s.hit_radius[k],
                                                              p.hit_radius[c], s.speed, s.angle)) {
                return true;
            }
        }
    }
    return false;
}

bool block_reaches(const ActorPart& p) {
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const PartCentre at = centre_of(p, c);
        for (int k = 0; k < 3; ++k) {
            if (circles_overlap(player.block_x[k], player.block_y[k], at.x, at.y, player.block_radius[k],
                                p.hit_radius[c])) {
                return true;
            }
        }
    }
    return false;
}

bool mech_reaches(const ActorPart& p) {
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        if (p.hit_radius[c] <= 0) continue;
        const PartCentre at = centre_of(p, c);
        if (is_off_screen(at.x, at.y, p.hit_radius[c], 1)) continue;
        for (int k = 0; k < 4 && player.shield_up == 1; ++k) {
            if (circles_overlap(player.shield_x[k], player.shield_y[k], at.x, at.y, player.shield_radius[k],
                                p.hit_radius[c])) {
                return true;
            }
        }
        for (int k = 0; k < 3; ++k) {
            if (circles_overlap(player.x + player.body_dx[k], player.y + player.body_dy[k], at.x, at.y,
                                player.body_radius[k], p.hit_radius[c])) {
                return true;
            }
        }
    }
    return false;
}

// A fast shot's reach follows its last move back: a part just beyond the far
// end of its probe row, beside one of its probe points or ahead of the shot
// is missed a hair outside the summed radii and hit a hair inside, whichever
// way the shot flew (angle values read as radians, in every quadrant).
TEST_F(HitReach, TheEdgesOfAFastShotsRowInEveryDirection) {
    constexpr double SPEED = 40.0;
    constexpr int16_t SHOT_RADIUS = 5, PART_RADIUS = 8;
    constexpr double REACH = SHOT_RADIUS + PART_RADIUS;
    // Back along the move from the shot, and across it. The probe points lie
    // back 40, 27, 14 and 1 px.
    struct RowPlace {
        const char* what;
        double back, across;
        bool spent;
    };
    const RowPlace places[] = {
        {"beyond the far end, inside", SPEED + REACH - 0.5, 0, true},
        {"beyond the far end, apart", SPEED + REACH + 0.5, 0, false},
        {"beside the second probe point, inside", SPEED - REACH, REACH - 0.5, true},
        {"beside the second probe point, apart", SPEED - REACH, REACH + 0.5, false},
        {"beside it on the other side, inside", SPEED - REACH, -(REACH - 0.5), true},
        {"beside it on the other side, apart", SPEED - REACH, -(REACH + 0.5), false},
        {"ahead of the shot, inside", -(REACH - 0.5), 0, true},
        {"ahead of the shot, apart", -(REACH + 0.5), 0, false},
    };
    const int16_t angles[] = {0, 2, 4, 5, 256, 300, 700, 1000};
    for (const int16_t angle : angles) {
        const SweepTurn turn = sweep_turn(angle);
        for (const RowPlace& place : places) {
            clear_object_pools();
            PlayerShot& s = shot(SHOT_RADIUS, SPEED, angle);
            ActorPart& p = lone_part(SX + place.back * turn.back_cos - place.across * turn.back_sin,
                                     SY + place.back * turn.back_sin + place.across * turn.back_cos,
                                     PART_HIT_TAKES_DAMAGE_PUSHES, PART_RADIUS);
            ASSERT_EQ(shot_reaches(s, p), place.spent) << place.what << ", angle " << angle;
            update_hit_detection();
            EXPECT_EQ(s.state == STATE_DYING, place.spent) << place.what << ", angle " << angle;
        }
    }
}

TEST_F(HitReach, ASweepOfPlacementsFindsWhatTheCircleTestsFind) {
    Sweep rng{20261219u};
    const double speeds[] = {0.0, 5.0, 19.0, 40.0, 60.5};
    int shots_hit = 0, reached = 0, touched = 0;
    constexpr int PLACEMENTS = 3000;
    for (int n = 0; n < PLACEMENTS; ++n) {
        clear_object_pools();
        place_mech(SX, SY);
        if (rng.below(3) == 0) raise_shield();
        place_block(SX + rng.between(-40, 40), SY + rng.between(-40, 40), static_cast<int16_t>(rng.between(2, 16)));
        player.knockback_speed = 0.0;
        player.hurt = 0;
        player.invulnerable_frames = 0;

        PlayerShot& s = shot(static_cast<int16_t>(rng.between(1, 9)), speeds[rng.below(5)],
                             static_cast<int16_t>(rng.below(ANGLE_STEPS)));
        s.hit_x[0] = static_cast<int16_t>(SX + rng.between(-30, 30));
        s.hit_y[0] = static_cast<int16_t>(SY + rng.between(-30, 30));
        if (rng.below(2) == 0) {
            s.hit_radius[1] = static_cast<int16_t>(rng.between(1, 6));
            s.hit_x[1] = static_cast<int16_t>(s.hit_x[0] + rng.between(-12, 12));
            s.hit_y[1] = static_cast<int16_t>(s.hit_y[0] + rng.between(-12, 12));
        }

        // Places in quarter pixels, so that many circles end up exactly
        // touching the shot, the reach circles or the mech.
        ActorPart& p = lone_part(SX + rng.between(-200, 200) / 4.0, SY + rng.between(-200, 200) / 4.0,
                                 PART_HIT_TAKES_DAMAGE_PUSHES, 0);
        p.angle = static_cast<int16_t>(rng.below(ANGLE_STEPS));
        p.facing_sign = static_cast<int16_t>(rng.between(-2, 2));
        p.draw_offset_y = static_cast<int16_t>(rng.between(-6, 6));
        for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
            if (rng.below(3) == 0) continue;
            p.hit_radius[c] = static_cast<int16_t>(rng.between(-4, 12));
            p.hit_dx[c] = static_cast<int16_t>(rng.between(-30, 30));
            p.hit_dy[c] = static_cast<int16_t>(rng.between(-30, 30));
        }
        const bool shot_expected = shot_reaches(s, p);
        const bool block_expected = block_reaches(p);
        const bool mech_expected = mech_reaches(p);

        update_hit_detection();
        ASSERT_EQ(p.hit_points < 100, shot_expected) << "shot, placement " << n;
        ASSERT_EQ(player.blocked == 1, block_expected) << "reach, placement " << n;
        ASSERT_EQ(player.knockback_speed > 0.0, mech_expected) << "contact, placement " << n;
        shots_hit += shot_expected;
        reached += block_expected;
        touched += mech_expected;
    }
    // The sweep is near the edges only if it lands on both sides of them.
    EXPECT_GT(shots_hit, PLACEMENTS / 10);
    EXPECT_LT(shots_hit, PLACEMENTS * 9 / 10);
    EXPECT_GT(reached, PLACEMENTS / 10);
    EXPECT_LT(reached, PLACEMENTS * 9 / 10);
    EXPECT_GT(touched, PLACEMENTS / 10);
    EXPECT_LT(touched, PLACEMENTS * 9 / 10);
}

TEST_F(HitReach, APartsCentresAreOfferedToHomingShotsExactlyAsTheOffsetsPlaceThem) {
    // The pass works out a part's centres from its angle once; each must be
    // the very value the offset functions give, to the last bit.
    Sweep rng{20261221u};
    for (int n = 0; n < 500; ++n) {
        clear_object_pools();
        Actor& a = place_actor(map_enemy_pool, 0, SX, SY, 3, 0);
        ActorPart& p = add_front_part(a, 0, SX + rng.between(-4000, 4000) / 16.0, SY + rng.between(-4000, 4000) / 7.0,
                                      PART_HIT_TAKES_DAMAGE, 0);
        p.angle = static_cast<int16_t>(rng.between(-3000, 3000));
        p.facing_sign = static_cast<int16_t>(rng.between(-2, 2));
        p.draw_offset_y = static_cast<int16_t>(rng.between(-9, 9));
        const int c = rng.below(ACTOR_HIT_CIRCLES);
        for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
            // The other circles lie far off, so that circle c is the nearest.
            p.hit_dx[k] = k == c ? static_cast<int16_t>(rng.between(-90, 90)) : 30000;
            p.hit_dy[k] = k == c ? static_cast<int16_t>(rng.between(-90, 90)) : 0;
        }
        if (rng.below(4) == 0) p.hit_dx[c] = 0;
        if (rng.below(4) == 0) p.hit_dy[c] = 0;
        PlayerShot& m = shot_after_first_update(39, SHOT_MISSILE, 0, SX, SY, 0);
        m.x = SX;
        m.y = SY;
        m.homing_state = 1;
        update_hit_detection();
        const PartCentre expected = centre_of(p, c);
        ASSERT_EQ(m.homing_state, 2) << n;
        ASSERT_EQ(std::memcmp(&m.target_x, &expected.x, sizeof expected.x), 0) << n << ": " << m.target_x;
        ASSERT_EQ(std::memcmp(&m.target_y, &expected.y, sizeof expected.y), 0) << n << ": " << m.target_y;
    }
}

// Parts of every size in both lists, some the tests do not take, two actors
// and three shots: the pass skips parts by the places of all of an actor's
// parts and by each part's circles, and must still hit, in the same order,
// exactly the parts the circle tests alone find.
struct SweepPart {
    int actor, list, index;
};

ActorPart& part_at(const SweepPart& where) {
    Actor& a = map_enemy_pool[where.actor];
    return where.list == PART_LIST_BACK ? a.back_parts[where.index] : a.front_parts[where.index];
}

TEST_F(HitReach, ASweepOfManyPartsHitsWhatTheCircleTestsFindInOrder) {
    Sweep rng{20261220u};
    const double speeds[] = {0.0, 7.0, 19.0, 45.5};
    constexpr int PLACEMENTS = 400;
    constexpr int32_t PART_ARMOUR = 100000;
    int shots_hit = 0, shots_missed = 0, reached = 0, touched = 0, high_index_hits = 0, damage = 0;
    for (int n = 0; n < PLACEMENTS; ++n) {
        clear_object_pools();
        // The mech wanders in and out of the parts' spread.
        place_mech(SX + rng.between(-240, 240), SY + rng.between(-240, 240));
        if (rng.below(3) == 0) raise_shield();
        place_block(SX + rng.between(-60, 60), SY + rng.between(-60, 60), static_cast<int16_t>(rng.between(2, 16)));
        player.knockback_speed = 0.0;

        PlayerShot* shots[3];
        for (int j = 0; j < 3; ++j) {
            PlayerShot& s = shot_after_first_update(j, SHOT_RIFLE, 0, SX, SY, 0);
            s.speed = speeds[rng.below(4)];
            s.angle = static_cast<int16_t>(rng.below(ANGLE_STEPS));
            for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
                s.hit_radius[k] = rng.below(3) == 0 ? 0 : static_cast<int16_t>(rng.between(1, 9));
                s.hit_x[k] = static_cast<int16_t>(SX + rng.between(-70, 70));
                s.hit_y[k] = static_cast<int16_t>(SY + rng.between(-70, 70));
            }
            shots[j] = &s;
            damage = s.damage;
        }

        std::vector<SweepPart> parts;
        for (int actor = 0; actor < 2; ++actor) {
            Actor& a = place_actor(map_enemy_pool, actor, 200.0 + 220.0 * actor, 100.0, 3, 0);
            a.active_margin_x = a.active_margin_y = 400;
            a.back_part_count = static_cast<int16_t>(rng.below(BACK_PART_COUNT + 1));
            a.front_part_count = static_cast<int16_t>(rng.below(FRONT_PART_COUNT + 1));
            for (int list = PART_LIST_BACK; list <= PART_LIST_FRONT; ++list) {
                const int count = list == PART_LIST_BACK ? a.back_part_count : a.front_part_count;
                for (int i = 0; i < count; ++i) {
                    const SweepPart where{actor, list, i};
                    ActorPart& p = part_at(where);
                    std::memset(static_cast<void*>(&p), 0, sizeof p);
                    // One part in ten is not taken: not in state 2, or without a frame.
                    const int skip = rng.below(20);
                    p.state = skip == 0 ? STATE_DYING : STATE_ACTIVE;
                    p.frame = skip == 1 ? -1 : 0;
                    p.hit_mode = PART_HIT_TAKES_DAMAGE_PUSHES;
                    p.hit_points = PART_ARMOUR;
                    p.x = SX + rng.between(-600, 600) / 4.0;
                    p.y = SY + rng.between(-600, 600) / 4.0;
                    p.angle = static_cast<int16_t>(rng.below(ANGLE_STEPS));
                    p.facing_sign = static_cast<int16_t>(rng.between(-2, 2));
                    p.draw_offset_y = static_cast<int16_t>(rng.between(-6, 6));
                    // Most parts are small; a few reach far, so that the
                    // parts' common reach is far larger than most need.
                    const int size = rng.below(8) == 0 ? 40 : 8;
                    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
                        if (rng.below(3) == 0) continue;
                        p.hit_radius[c] = static_cast<int16_t>(rng.between(-4, size));
                        p.hit_dx[c] = static_cast<int16_t>(rng.between(-size, size));
                        p.hit_dy[c] = static_cast<int16_t>(rng.between(-size, size));
                    }
                    parts.push_back(where);
                }
            }
        }

        // What the circle tests alone say: actor by actor, each shot still
        // flying is spent on the first part it reaches, back list first.
        std::vector<int> hits(parts.size(), 0);
        bool spent[3] = {false, false, false};
        bool block_expected = false, mech_expected = false;
        for (int actor = 0; actor < 2; ++actor) {
            for (int j = 0; j < 3; ++j) {
                for (size_t q = 0; q < parts.size() && !spent[j]; ++q) {
                    const ActorPart& p = part_at(parts[q]);
                    if (parts[q].actor != actor || p.state != STATE_ACTIVE || p.frame < 0) continue;
                    if (shot_reaches(*shots[j], p)) {
                        hits[q] += 1;
                        spent[j] = true;
                    }
                }
            }
        }
        for (const SweepPart& where : parts) {
            const ActorPart& p = part_at(where);
            if (p.state != STATE_ACTIVE || p.frame < 0) continue;
            block_expected = block_expected || block_reaches(p);
            mech_expected = mech_expected || mech_reaches(p);
        }

        update_hit_detection();
        for (size_t q = 0; q < parts.size(); ++q) {
            const ActorPart& p = part_at(parts[q]);
            ASSERT_EQ(PART_ARMOUR - p.hit_points, hits[q] * shots[0]->damage)
                << "placement " << n << ", actor " << parts[q].actor << ", list " << parts[q].list << ", part "
                << parts[q].index;
            high_index_hits += hits[q] > 0 && parts[q].index >= 32;
        }
        for (int j = 0; j < 3; ++j) {
            ASSERT_EQ(shots[j]->state == STATE_DYING, spent[j]) << "placement " << n << ", shot " << j;
            shots_hit += spent[j];
            shots_missed += !spent[j];
        }
        ASSERT_EQ(player.blocked == 1, block_expected) << "reach, placement " << n;
        ASSERT_EQ(player.knockback_speed > 0.0, mech_expected) << "contact, placement " << n;
        reached += block_expected;
        touched += mech_expected;
    }
    EXPECT_GT(damage, 0);
    EXPECT_GT(shots_hit, PLACEMENTS / 4);
    EXPECT_GT(shots_missed, PLACEMENTS / 4);
    EXPECT_GT(high_index_hits, 0);
    EXPECT_GT(reached, PLACEMENTS / 10);
    EXPECT_LT(reached, PLACEMENTS * 9 / 10);
    EXPECT_GT(touched, PLACEMENTS / 10);
    EXPECT_LT(touched, PLACEMENTS * 9 / 10);
}

}  // namespace
