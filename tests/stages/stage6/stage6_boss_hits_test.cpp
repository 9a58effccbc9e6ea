// The stage-6 boss's circles as the hit pass meets them, one row a circle,
// for the boss in its fight and for its true form. Each row's owner is
// brought by real frames to the moment it can be hit (the plates from the
// first frame of the fight, the one after the boss is fully lit; the core
// once both plates are gone; a body gun once its plate has no hit points
// left; the true form once it has risen); then every other part is freed,
// and the body's circles (for a part's row) and the owner's other circles
// emptied, so that only the row's circle is there to hit, from every side.
// A level-4 rifle shot overlapping the circle by half a pixel takes its 13
// off the row's owner (the part itself where it takes the damage, the true
// form's body for its own circle) and dies; one half a pixel short of it
// misses and nothing loses a point (so a radius a pixel off either way is
// caught). A plate gun is never hit, not even from inside.
#include <cmath>

#include "tests/support/stage5to7_hits.h"
#include "tests/support/stage6_fixture.h"

namespace {

using namespace stage_hits;

constexpr int16_t CORE = 0, LEFT_BODY_GUN = 1, RIGHT_BODY_GUN = 2, LEFT_PLATE = 5, RIGHT_PLATE = 6, LEFT_PLATE_GUN = 7,
                  RIGHT_PLATE_GUN = 8;
constexpr int16_t LEFT_POD = 11, RIGHT_POD = 12;
constexpr int16_t BODY = -1;
constexpr int TRUE_FORM = 12, TRUE_FORM_SLOT = 3;
constexpr double TRUE_FORM_X = 5880.0, TRUE_FORM_Y = 686.0;

enum Moment { IN_THE_FIGHT, PLATES_GONE, LEFT_PLATE_EMPTY, RIGHT_PLATE_EMPTY, TRUE_FORM_RISEN };

struct CircleRow {
    const char* name;
    Moment moment;
    int16_t part;  // BODY: the actor's own circle
    int16_t circle;
    int16_t radius, dx, dy;
    int32_t hit_points;  // the owner's before the shot
    bool hit;            // whether a shot inside takes its damage
};

const CircleRow BOSS_CIRCLES[] = {
    {"left plate 0", IN_THE_FIGHT, LEFT_PLATE, 0, 65, -32, 2, 900, true},
    {"left plate 1", IN_THE_FIGHT, LEFT_PLATE, 1, 44, 56, -33, 900, true},
    {"right plate 0", IN_THE_FIGHT, RIGHT_PLATE, 0, 65, 32, 2, 900, true},
    {"right plate 1", IN_THE_FIGHT, RIGHT_PLATE, 1, 44, -56, -33, 900, true},
    {"left plate gun", IN_THE_FIGHT, LEFT_PLATE_GUN, 0, 38, 0, 0, 800, false},
    {"right plate gun", IN_THE_FIGHT, RIGHT_PLATE_GUN, 0, 38, 0, 0, 800, false},
    {"core", PLATES_GONE, CORE, 0, 24, 0, 0, 1700, true},
    {"left body gun", LEFT_PLATE_EMPTY, LEFT_BODY_GUN, 0, 38, 0, 0, 800, true},
    {"right body gun", RIGHT_PLATE_EMPTY, RIGHT_BODY_GUN, 0, 38, 0, 0, 800, true},
    {"true form body", TRUE_FORM_RISEN, BODY, 0, 40, 0, -114, 2800, true},
    {"true form left pod", TRUE_FORM_RISEN, LEFT_POD, 0, 28, 0, 0, 2000, true},
    {"true form right pod", TRUE_FORM_RISEN, RIGHT_POD, 0, 28, 0, 0, 2000, true},
};

class Stage6BossHits : public stage6_test::Stage6World {
protected:
    Actor* owner_body = nullptr;

    // The row's moment, by the body's own frames.
    void bring_to(Moment moment) {
        if (moment == TRUE_FORM_RISEN) {
            view_at(TRUE_FORM_X - 320.0);
            player.x = TRUE_FORM_X - 150.0;
            player.y = 678.0;
            place(map_enemy_pool, TRUE_FORM_SLOT, TRUE_FORM, TRUE_FORM_X, TRUE_FORM_Y);
            frame();
            for (int i = 0; i < 400 && map_enemy_pool[TRUE_FORM_SLOT].pattern == 99; ++i) frame();
            ASSERT_NE(map_enemy_pool[TRUE_FORM_SLOT].pattern, 99);
            owner_body = &map_enemy_pool[TRUE_FORM_SLOT];
            return;
        }
        player.x = BOSS_X - 200.0;
        owner_body = &fighting_boss();
        ASSERT_EQ(boss().brightness, 256);
        EXPECT_EQ(boss_part(LEFT_PLATE).hit_mode, 0);
        frame();  // age 1 of the fight: the plates, lit, take shots from now on
        EXPECT_EQ(boss_part(LEFT_PLATE).hit_mode, PART_HIT_TAKES_DAMAGE);
        EXPECT_EQ(boss_part(RIGHT_PLATE).hit_mode, PART_HIT_TAKES_DAMAGE);
        if (moment == PLATES_GONE) {
            boss_part(LEFT_PLATE).state = STATE_FREE;
            boss_part(RIGHT_PLATE).state = STATE_FREE;
            frame();
            EXPECT_EQ(boss_part(CORE).hit_mode, PART_HIT_TAKES_DAMAGE);
        }
        if (moment == LEFT_PLATE_EMPTY || moment == RIGHT_PLATE_EMPTY) {
            boss_part(moment == LEFT_PLATE_EMPTY ? LEFT_PLATE : RIGHT_PLATE).hit_points = 0;
            frame();  // the body exposes the gun, and the gun takes shots from this frame
        }
    }

    // Everything but the row's owner freed; the circle's centre from the
    // row's offsets at the owner's point.
    void isolate(const CircleRow& row, double& cx, double& cy) {
        Actor& a = *owner_body;
        for (int i = 0; i < a.back_part_count; ++i) a.back_parts[i].state = STATE_FREE;
        for (int i = 0; i < a.front_part_count; ++i) {
            if (i != row.part) a.front_parts[i].state = STATE_FREE;
        }
        a.x = on_half_pixel(a.x);
        a.y = on_half_pixel(a.y);
        if (row.part == BODY) {
            for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
                if (k != row.circle) a.hit_radius[k] = 0;
            }
            a.angle = 0;  // its one circle straight above its point
            a.facing_sign = 1;
            a.draw_offset_y = 0;
            cx = a.x + row.dx;
            cy = a.y + row.dy;
            return;
        }
        for (int16_t& r : a.hit_radius) r = 0;
        ActorPart& p = a.front_parts[row.part];
        ASSERT_EQ(p.state, STATE_ACTIVE);
        ASSERT_GE(p.frame, 0);
        // The boss's parts stand unturned; a pod's one circle sits on its point.
        EXPECT_TRUE(p.angle == 0 || (row.dx == 0 && row.dy == 0)) << p.angle;
        EXPECT_TRUE(p.facing_sign == 1 || row.dy == 0) << p.facing_sign;
        p.x = on_half_pixel(p.x);
        p.y = on_half_pixel(p.y);
        for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
            if (k != row.circle) p.hit_radius[k] = 0;
        }
        cx = p.x + row.dx;
        cy = p.y + p.draw_offset_y + row.dy;
    }

    int32_t owner_hit_points(const CircleRow& row) {
        return row.part == BODY ? owner_body->hit_points : owner_body->front_parts[row.part].hit_points;
    }
};

TEST_F(Stage6BossHits, AShotHalfAPixelInsideEachCircleTakesItsDamageOffItsOwnerAndOneHalfAPixelShortMisses) {
    for (const CircleRow& row : BOSS_CIRCLES) {
        for (const char* side = ALL_SIDES; *side; ++side) {
            for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
                SCOPED_TRACE(::testing::Message() << row.name << how_far(overlap) << side_name(side_of(*side)));
                SetUp();
                bring_to(row.moment);
                ASSERT_NE(owner_body, nullptr);
                double cx = 0.0, cy = 0.0;
                isolate(row, cx, cy);
                const int32_t before = owner_hit_points(row);
                EXPECT_EQ(before, row.hit_points);
                PlayerShot& s = rifle_shot_against(cx, cy, row.radius, side_of(*side), overlap);
                update_hit_detection();
                const bool hit = overlap > 0.0 && row.hit;
                EXPECT_EQ(owner_hit_points(row), hit ? before - RIFLE_LEVEL_4_DAMAGE : before);
                EXPECT_EQ(s.state, hit ? STATE_DYING : STATE_ACTIVE);
            }
        }
    }
}

// What the fists' knuckles and claws do to the mech they touch, one row a
// circle, on the boss at the first frame of its fight with only the row's
// part left, at angle 0 facing +1 (so a right-hand part's circles show the
// offsets as its side stores them, dy times -1), shown, and in the mode the
// punch gives it: an armed knuckle stops shots and pushes (mode 2), a claw
// shooting out hurts once (mode 7, then 2). The mech's body half a pixel into a
// circle: the claw takes 18 off its armour and turns to pushing; the knuckle
// pushes and takes nothing. Half a pixel apart: no touch.
struct ContactRow {
    const char* name;
    int16_t part, circle;
    int16_t radius, dx, dy;
    int16_t mode, mode_after;
    int16_t contact;  // what the touch gives: 1 a hurt, 2 a push
    int16_t damage;
};

constexpr int16_t LEFT_KNUCKLE = 11, RIGHT_KNUCKLE = 12, LEFT_CLAW = 14, RIGHT_CLAW = 15;

const ContactRow FIST_CONTACTS[] = {
    {"left knuckle", LEFT_KNUCKLE, 0, 55, -3, 10, PART_HIT_ARMOUR_PUSHES, PART_HIT_NONE, 2, 0},
    {"right knuckle", RIGHT_KNUCKLE, 0, 55, -3, -10, PART_HIT_ARMOUR_PUSHES, PART_HIT_NONE, 2, 0},
    {"left claw 0", LEFT_CLAW, 0, 48, -27, 2, PART_HIT_ARMOUR_HURTS_ONCE, PART_HIT_ARMOUR_PUSHES, 1, 18},
    {"left claw 1", LEFT_CLAW, 1, 35, 30, 3, PART_HIT_ARMOUR_HURTS_ONCE, PART_HIT_ARMOUR_PUSHES, 1, 18},
    {"left claw 2", LEFT_CLAW, 2, 15, 35, 49, PART_HIT_ARMOUR_HURTS_ONCE, PART_HIT_ARMOUR_PUSHES, 1, 18},
    {"right claw 0", RIGHT_CLAW, 0, 48, -27, -2, PART_HIT_ARMOUR_HURTS_ONCE, PART_HIT_ARMOUR_PUSHES, 1, 18},
    {"right claw 1", RIGHT_CLAW, 1, 35, 30, -3, PART_HIT_ARMOUR_HURTS_ONCE, PART_HIT_ARMOUR_PUSHES, 1, 18},
    {"right claw 2", RIGHT_CLAW, 2, 15, 35, -49, PART_HIT_ARMOUR_HURTS_ONCE, PART_HIT_ARMOUR_PUSHES, 1, 18},
};

TEST_F(Stage6BossHits, AClawHurtsByEighteenOnceAndAKnuckleOnlyPushesHalfAPixelInAndNeitherHalfAPixelApart) {
    for (const ContactRow& row : FIST_CONTACTS) {
        for (const char* side = ALL_SIDES; *side; ++side) {
            for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
                SCOPED_TRACE(::testing::Message()
                             << row.name << " circle " << row.circle << how_far(overlap) << side_name(side_of(*side)));
                SetUp();
                bring_to(IN_THE_FIGHT);
                Actor& a = *owner_body;
                for (int i = 0; i < a.back_part_count; ++i) a.back_parts[i].state = STATE_FREE;
                for (int i = 0; i < a.front_part_count; ++i) {
                    if (i != row.part) a.front_parts[i].state = STATE_FREE;
                }
                ActorPart& p = a.front_parts[row.part];
                ASSERT_EQ(p.state, STATE_ACTIVE);
                EXPECT_EQ(p.contact_damage, row.damage ? row.damage : 18);
                p.angle = 0;
                p.facing_sign = 1;
                p.draw_offset_y = 0;
                p.x = on_half_pixel(p.x);
                p.y = on_half_pixel(p.y);
                p.frame = 0;
                p.hit_mode = row.mode;
                p.hit_mode_after = row.mode_after;
                // The other circles out of the way.
                for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
                    if (k != row.circle) p.hit_radius[k] = 0;
                }
                mech_against(p.x + row.dx, p.y + row.dy, row.radius, side_of(*side), overlap);
                double x = 0.0, y = 0.0;
                const int16_t contact = hit_test_part_contact(a.front_parts, row.part, x, y);
                EXPECT_EQ(contact, overlap > 0.0 ? row.contact : 0);
                p.hit_mode = row.mode;  // the probe above took the one-time hurt
                update_hit_detection();
                EXPECT_EQ(player.hit_points, MECH_ARMOUR - (overlap > 0.0 ? row.damage : 0));
                // Only a one-time hurt gives up its mode on the touch.
                const bool hurt_once = row.mode == PART_HIT_ARMOUR_HURTS_ONCE;
                EXPECT_EQ(p.hit_mode, overlap > 0.0 && hurt_once ? row.mode_after : row.mode);
            }
        }
    }
}

}  // namespace
