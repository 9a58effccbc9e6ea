// The hit pass: the circle tests, what each hit mode lets through, damage and
// kills for score, contact and push-apart, melee reach, containers, enemy
// bullets on the shield and the body, the beam's cut and the time-out drain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/shot_world.h"
#include "world/items.h"
#include "world/sub_weapons.h"

namespace {

using namespace shot_test;

// These tests build a small fight by hand, run a collision routine on it and read the outcome back
// from the shared pools and the player record. Some call a single test function to see its raw
// result, others run update_hit_detection to see how shots, bullets, contact, reach and scoring
// combine in one frame. Invulnerability, hurt, knock-back and the stage phase outlive a call, so a
// test that goes on to a second hit clears or changes them first. This point lies well away from
// the mech's own tests, which place things relative to the player.
constexpr double AX = 320.0, AY = 200.0;  // where the test actors stand

// --- the circle tests ---

struct SweptCase {
    const char* what;
    // The first circle is the one that moved: length and angle describe its last move, and the
    // probe points are laid back from (x1, y1) along it. The second circle is tested where it
    // stands.
    double x1, y1, x2, y2, r1, r2, length, angle;
    bool expected;
};

// Probe points start at the far end of the move and step by the summed radii. In the
// passed-through case the row starts at x = 50 and its next point, 60, lies on the target. For the
// target at 40 the nearest probe is exactly 10 away, which equals the reach and so misses, while
// 40.5 is 9.5 away and hits.
TEST(CircleTests, SweptTestGeometry) {
    const SweptCase cases[] = {
        {"plain overlap", 0, 0, 9, 0, 5, 5, 0, 0, true},
        {"exactly touching is apart", 0, 0, 10, 0, 5, 5, 0, 0, false},
        {"a circle not in use never touches", 0, 0, 0, 0, 0, 5, 0, 0, false},
        {"nor a negative radius", 0, 0, 0, 0, 5, -1, 0, 0, false},
        // Moved 50 px along angle 0: the probe row reaches back to x = 50.
        {"passed through on its last move", 100, 0, 60, 0, 5, 5, 50, 0, true},
        {"beyond the start of the move", 100, 0, 40, 0, 5, 5, 50, 0, false},
        {"just inside the start of the move", 100, 0, 40.5, 0, 5, 5, 50, 0, true},
        {"a short move tests no probe row", 100, 0, 60, 0, 5, 5, 10, 0, false},
        // length / reach is 2.5: the third probe (at x = -5) is the only one
        // near this point, so the count is taken in real numbers.
        {"the row's last probe of a fractional count", 0, 0, -5, 9.5, 5, 5, 25, 0, true},
        // An angle value of 256 is taken as 256 radians: the probe row lies
        // below the circle, not above it as a quarter turn down would put it.
        {"angle value read as radians, row below", 0, 0, 0, 40, 5, 5, 50, 256, true},
        {"angle value read as radians, nothing above", 0, 0, 0, -40, 5, 5, 50, 256, false},
    };
    for (const SweptCase& c : cases) {
        EXPECT_EQ(swept_circles_overlap(c.x1, c.y1, c.x2, c.y2, c.r1, c.r2, c.length, c.angle), c.expected) << c.what;
    }
    // The centres are 5 apart on a 3-4-5 triangle. Radii of 3 and 2.5 sum to 5.5 and overlap; the
    // next pair sums to exactly 5, so the comparison has to be a strict one.
    EXPECT_TRUE(circles_overlap(0, 0, 3, 4, 3, 2.5));
    EXPECT_FALSE(circles_overlap(0, 0, 3, 4, 3, 2));  // touching at 5: not an overlap
}

// --- the hit-mode tables ---

class HitModes : public ShotWorld {};

struct BodyModeCase {
    int16_t mode;
    // A 2 appears here just for modes 4 and 6, the two that the homing test further down treats as
    // armour. Modes 0, 1 and 7 give 0 although the shot sits right on the actor.
    int16_t shot;     // hit_test_shot_actor
    int16_t contact;  // hit_test_actor_contact
    bool reach;       // hit_test_melee_reach
    bool keeps_push_back;
};

// One actor per mode is put through four questions in turn: shot, contact, melee reach and push.
// It stands 20 px from the mech with radius 12, close enough to touch, so a result that says no
// comes from the mode and not from the distance.
TEST_F(HitModes, BodyModes) {
    const BodyModeCase cases[] = {
        {0, 0, -1, false, false}, {1, 0, 1, false, true}, {2, 1, -1, true, false},  {3, 1, 1, true, true},
        {4, 2, 1, false, true},   {5, 1, 1, true, true},  {6, 2, -1, false, false}, {7, 0, -1, false, false},
    };
    for (const BodyModeCase& c : cases) {
        Actor& a = place_actor(map_enemy_pool, 0, player.x + 20, player.y, c.mode, 12);
        a.contact_knockback = 3.0;
        shot_after_first_update(0, SHOT_RIFLE, 0, a.x, a.y, 0);
        EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 0, 0), c.shot) << "mode " << c.mode;
        double x = 0, y = 0;
        EXPECT_EQ(hit_test_actor_contact(map_enemy_pool, 0, x, y), c.contact) << "mode " << c.mode;
        // The reach circles are put on the actor just for this question and parked with radius 0
        // at the end of the round, so that they take no part in the next mode's shot and contact
        // checks.
        place_block(a.x, a.y, 10);
        player.blocked = 0;
        EXPECT_EQ(hit_test_melee_reach(map_enemy_pool, 0), c.reach) << "mode " << c.mode;
        player.knockback_speed = 0;
        push_apart_on_contact(map_enemy_pool, 0, 0, 0, -1, a.x, a.y);
        // The push starts from a contact_knockback of 3.0. Modes 1, 3, 4 and 5 keep it and copy it
        // into the actor's own knockback_speed; for the other modes the call leaves both at 0.
        EXPECT_EQ(a.contact_knockback != 0.0, c.keeps_push_back) << "mode " << c.mode;
        EXPECT_EQ(a.knockback_speed, c.keeps_push_back ? 3.0 : 0.0) << "mode " << c.mode;
        place_block(0, 0, 0);
    }
}

struct PartModeCase {
    int16_t mode;
    int16_t shot;     // hit_test_shot_actor's result
    // The return value alone does not tell whether a shot was stopped: modes 2 and 4 to 8 spend
    // the shot and still return 0, while mode 3 returns 1 and lets it fly on. This is why the
    // table keeps the two apart.
    bool stops_shot;  // the shot is spent
    bool part_damaged;
    int16_t contact;  // hit_test_part_contact on the body
    bool reach;
};

// The body has radius 0, so every answer comes from the part. A hit can replace the part's mode
// with hit_mode_after, here 0, so the loop puts the mode under test back before each further
// question.
TEST_F(HitModes, PartModes) {
    const PartModeCase cases[] = {
        {0, 0, false, false, 0, false}, {1, 0, false, false, 1, false}, {2, 0, true, false, 2, false},
        {3, 1, false, false, 3, true},  {4, 0, true, false, 0, false},  {5, 0, true, true, 0, true},
        {6, 0, true, true, 6, true},    {7, 0, true, false, 1, false},  {8, 0, true, false, 0, false},
    };
    for (const PartModeCase& c : cases) {
        Actor& a = place_actor(map_enemy_pool, 0, player.x + 20, player.y, 3, 0);  // no body circle
        ActorPart& p = add_front_part(a, 0, a.x, a.y, c.mode, 12);
        p.hit_mode_after = 0;
        PlayerShot& s = shot_after_first_update(0, SHOT_RIFLE, 0, a.x, a.y, 0);
        EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 0, 0), c.shot) << "mode " << c.mode;
        EXPECT_EQ(s.state == STATE_DYING, c.stops_shot) << "mode " << c.mode;
        EXPECT_EQ(p.hit_points < 100, c.part_damaged) << "mode " << c.mode;
        p.hit_mode = c.mode;
        double x = 0, y = 0;
        // For a touching mode the result is the mode's own number, with one exception: mode 7
        // answers 1, as mode 1 does, and both then drop to hit_mode_after. Modes 0, 4, 5 and 8
        // report no contact.
        EXPECT_EQ(hit_test_part_contact(a.front_parts, 0, x, y), c.contact) << "mode " << c.mode;
        if (c.mode == 1 || c.mode == 7) {
            EXPECT_EQ(p.hit_mode, 0) << "one-time hurt, mode " << c.mode;
        }
        p.hit_mode = c.mode;
        place_block(a.x, a.y, 10);
        player.blocked = 0;
        EXPECT_EQ(hit_test_melee_reach(map_enemy_pool, 0), c.reach) << "mode " << c.mode;
        place_block(0, 0, 0);
    }
}

TEST_F(HitModes, PartContactOnTheShieldIsNegative) {
    Actor& a = place_actor(map_enemy_pool, 0, 0, 0, 3, 0);
    // The shield must be up before the part is added, because the part takes its place from the
    // shield circle's current coordinates.
    raise_shield();
    // On the top shield circle, clear of the body circles.
    ActorPart& p = add_front_part(a, 0, player.shield_x[0], player.shield_y[0], 6, 4);
    double x = 0, y = 0;
    // The sign tells what was touched: mode 6 on the shield gives -6, where the same mode on the
    // body gives 6 in the test above. The contact point comes back through x and y, here the
    // part's own centre.
    EXPECT_EQ(hit_test_part_contact(a.front_parts, 0, x, y), -6);
    EXPECT_EQ(x, p.x);
}

// --- damage, kills and score ---

class Damage : public ShotWorld {};

// An actor dies below 0 hit points, not at 0. From 9, a hit of 9 leaves 0 and the actor stays
// active without any score; the next hit of 5 takes it to -5 and kills it. The score is the value
// times the difficulty number plus one, so 300 becomes 600 on normal, which is number 1.
TEST_F(Damage, ExactlyZeroSurvivesAndTheKillScoresByDifficulty) {
    for (int16_t d = DIFFICULTY_EASY; d <= DIFFICULTY_INSANE; ++d) {
        difficulty = d;
        player.score = 0;
        Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 12);
        a.hit_points = 9;
        a.score_value = 300;
        forget_sounds();
        EXPECT_EQ(damage_actor(map_enemy_pool, 0, 9), 0);
        EXPECT_EQ(a.state, STATE_ACTIVE);
        EXPECT_EQ(a.hit_flash, 128);
        EXPECT_TRUE(sound_asked(SOUND_HIT));
        EXPECT_EQ(player.score, 0);
        EXPECT_EQ(damage_actor(map_enemy_pool, 0, 5), 5);
        EXPECT_EQ(a.state, STATE_DYING);
        EXPECT_EQ(player.score, 300 * (d + 1)) << "difficulty " << d;
    }
}

// Both targets start at 0 hit points, so a single point of damage is enough to kill. The deaths
// and the hit sound happen as usual and only the score is held back.
TEST_F(Damage, AKillOutsideFreePlayScoresNothing) {
    stage_phase = PHASE_NO_CONTROL;
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 12);
    a.hit_points = 0;
    a.score_value = 500;
    ActorPart& p = add_front_part(a, 0, AX, AY, 5, 8);
    p.hit_points = 0;
    p.score_value = 500;
    EXPECT_EQ(damage_actor(map_enemy_pool, 0, 1), 1);
    EXPECT_EQ(damage_part(a.front_parts, 0, 4), 4);
    EXPECT_EQ(a.state, STATE_DYING);
    EXPECT_EQ(p.state, STATE_DYING);
    EXPECT_TRUE(sound_asked(SOUND_HIT));
    EXPECT_EQ(player.score, 0);
    // Nothing but the phase changes before the next kill, so the 1000 points it brings show that
    // the phase was what withheld the score. The two earlier kills are not paid out afterwards, or
    // the total would be higher.
    stage_phase = PHASE_PLAY;
    ActorPart& q = add_front_part(a, 1, AX, AY, 5, 8);
    q.hit_points = 0;
    q.score_value = 500;
    damage_part(a.front_parts, 1, 1);
    EXPECT_EQ(player.score, 1000);  // normal difficulty: twice the value
}

// Two hits of 13 against 15 hit points: the first leaves 2 and spends its shot, the second kills
// for 100 times 2. Slot 0 can be used again because the first shot is already dying; the third
// shot gets a slot of its own.
TEST_F(Damage, ARifleShotKillsAHandPlacedActorForScore) {
    Actor& a = place_actor(map_enemy_pool, 3, AX, AY, 3, 16);
    a.hit_points = 15;
    a.score_value = 100;
    PlayerShot& first = shot_after_first_update(0, SHOT_RIFLE, 4, AX - 10, AY, 0);  // 13 damage
    update_hit_detection();
    EXPECT_EQ(a.hit_points, 2);
    EXPECT_EQ(first.state, STATE_DYING);
    EXPECT_EQ(first.hit_spark, 1);
    EXPECT_EQ(a.state, STATE_ACTIVE);
    shot_after_first_update(0, SHOT_RIFLE, 4, AX - 10, AY, 0);
    update_hit_detection();
    EXPECT_EQ(a.state, STATE_DYING);
    EXPECT_EQ(player.score, 200);
    // A dying actor is no longer hit.
    PlayerShot& third = shot_after_first_update(2, SHOT_RIFLE, 4, AX - 10, AY, 0);
    update_hit_detection();
    EXPECT_EQ(third.state, STATE_ACTIVE);
}

TEST_F(Damage, AFastShotHitsWhatItPassedOnItsLastMove) {
    // 30 px beyond the target, farther than the two radii (8 + 10), but the
    // swept row of its 19-px move reaches back over it: body and part alike.
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 10);
    // This body has radius 0, so the shot at the lower height can hit nothing but the part.
    Actor& b = place_actor(map_enemy_pool, 1, AX, AY + 100, 3, 0);
    ActorPart& p = add_front_part(b, 0, AX, AY + 100, 5, 10);
    for (double y : {AY, AY + 100}) {
        const int slot = y == AY ? 0 : 1;
        PlayerShot& s = shot_after_first_update(slot, SHOT_RIFLE, 4, AX, y, 0);
        // Only the hit circle is moved, not the shot itself, since the tests measure from hit_x
        // and hit_y. From 30 px beyond, the 19-px row starts 11 px from the target, inside the
        // summed 18.
        s.hit_x[0] = static_cast<int16_t>(AX + 30);
        s.hit_y[0] = static_cast<int16_t>(y);
    }
    update_hit_detection();
    EXPECT_EQ(a.hit_points, 100 - 13);
    EXPECT_EQ(p.hit_points, 100 - 13);
    // Beyond the row's reach nothing is hit.
    PlayerShot& far_shot = shot_after_first_update(0, SHOT_RIFLE, 4, AX, AY, 0);
    // From 38 px beyond, the row starts 38 - 19 = 19 px from the target, one pixel more than the
    // radii reach.
    far_shot.hit_x[0] = static_cast<int16_t>(AX + 38);
    update_hit_detection();
    EXPECT_EQ(a.hit_points, 100 - 13);
}

// Both actors stand on the same spot, so only their order in the pool decides. Slot 0 takes the 9
// points and uses the shot up before slot 1 is tested.
TEST_F(Damage, AShotSpentOnOneActorMissesTheNext) {
    Actor& front = place_actor(map_enemy_pool, 0, AX, AY, 3, 16);
    Actor& behind = place_actor(map_enemy_pool, 1, AX, AY, 3, 16);
    shot_after_first_update(0, SHOT_RIFLE, 0, AX, AY, 0);
    update_hit_detection();
    EXPECT_EQ(front.hit_points, 100 - 9);
    EXPECT_EQ(behind.hit_points, 100);
}

// Unlike a rifle shot, a blast is not spent by what it hits. It takes 4 points from each of the
// two parts and from the body in the same pass, stays active, and takes 4 more on the next pass,
// so 100 goes to 96 and then 92.
TEST_F(Damage, ABlastHitsTwoPartsAndTheBodyInOneFrame) {
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 10);
    ActorPart& p = add_front_part(a, 0, AX + 10, AY, 5, 8);
    ActorPart& q = add_front_part(a, 1, AX - 10, AY, 6, 8);
    // A bomblet's blast, placed as a bursting bomblet leaves it.
    spawn_player_shot(40, SHOT_BOMBLET_BLAST, 0, 0, AX, AY);
    PlayerShot& blast = player_shot_pool[40];
    blast.frame = 0;
    blast.age = 1;
    // The blast's own update is run by hand once frame and age are set, so that the hit pass finds
    // it in the state that update leaves behind.
    bomblet_blast_shot_update(40);
    update_hit_detection();
    EXPECT_EQ(p.hit_points, 96);
    EXPECT_EQ(q.hit_points, 96);
    EXPECT_EQ(a.hit_points, 96);
    EXPECT_EQ(blast.state, STATE_ACTIVE);
    update_hit_detection();  // and again on the next frame
    EXPECT_EQ(a.hit_points, 92);
}

// A segment does 41 damage. A part with 10 hit points dies of it, so the segment stays active and
// the beam stays uncapped. A part with 100 survives at 59, which ends the segment and shortens the
// beam to that segment's step, 7.
TEST_F(Damage, APiercingSegmentFliesOnOnlyThroughWhatItKills) {
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 0);
    ActorPart& weak = add_front_part(a, 0, AX, AY, 5, 8);
    weak.hit_points = 10;
    player.special_weapon = SPECIAL_BEAM_CANNON;
    player.special_gauge = 4800;
    player.beam_cap = BEAM_UNCAPPED;
    PlayerShot& s = shot_after_first_update(40, SHOT_BEAM_SEGMENT, 0, AX, AY, 0);
    // The first update has already moved the segment, so its place and its first circle are set
    // back onto the target.
    s.x = AX;
    s.y = AY;
    s.hit_x[0] = static_cast<int16_t>(AX);
    s.hit_y[0] = static_cast<int16_t>(AY);
    s.beam_step = 7;
    update_hit_detection();
    EXPECT_EQ(weak.state, STATE_DYING);
    EXPECT_EQ(s.state, STATE_ACTIVE);
    EXPECT_EQ(player.beam_cap, BEAM_UNCAPPED);

    // This refills part 0, the same slot as the one just killed, so from here on weak and tough
    // name the same part. The segment is not placed again: it is the one that flew on.
    ActorPart& tough = add_front_part(a, 0, AX, AY, 5, 8);
    update_hit_detection();
    EXPECT_EQ(tough.hit_points, 100 - 41);
    EXPECT_EQ(s.state, STATE_DYING);
    EXPECT_EQ(s.hit_spark, 1);
    EXPECT_EQ(player.beam_cap, 7);
}

TEST_F(Damage, TheContactFuseArmsWithoutDamageAndThenIgnoresActors) {
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 16);
    PlayerShot& bomb = shot_after_first_update(69, SHOT_CLUSTER_BOMB, 0, AX, AY, 896);
    bomb.hit_x[0] = static_cast<int16_t>(AX);
    bomb.hit_y[0] = static_cast<int16_t>(AY);
    update_hit_detection();
    // Touching an actor starts the 8-frame fuse instead of doing damage; hit_flash staying at 0
    // shows that the actor was never damaged. Once the fuse runs, the same overlap gives 0, which
    // the direct call below checks. That call takes the shot's slot first and then the actor's.
    EXPECT_EQ(bomb.hit_delay, 8);
    EXPECT_EQ(bomb.state, STATE_ACTIVE);
    EXPECT_EQ(a.hit_flash, 0);
    EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 69, 0), 0);
}

// --- homing ---

TEST_F(Damage, HomingMissilesPassArmourOnlyNearTheirTarget) {
    // A missile with a target flies through armour while the target is at most 140 px away, and is
    // stopped with result 2 beyond that. The distance is kept squared, so the border lies between
    // 140 * 140 = 19600 and 19601.
    for (int16_t mode : {4, 6}) {
        place_actor(map_enemy_pool, 0, AX, AY, mode, 12);
        PlayerShot& m = shot_after_first_update(39, SHOT_MISSILE, 0, AX, AY, 0);
        for (int k = 0; k < 2; ++k) {
            m.hit_x[k] = static_cast<int16_t>(AX + 12);  // inside 12 + 1
            m.hit_y[k] = static_cast<int16_t>(AY);
        }
        m.homing_state = 1;
        m.target_distance_sq = 19600;  // 140 px: passes
        EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 39, 0), 0) << mode;
        m.target_distance_sq = 19601;
        EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 39, 0), 2) << mode;
        // Radius 1 against the armour: a point 13 px off misses.
        for (int k = 0; k < 2; ++k) m.hit_x[k] = static_cast<int16_t>(AX + 13);
        // Without a speed there is no probe row. Otherwise the row of the last move could reach
        // back over the armour and hide the miss at exactly 12 + 1 = 13 px.
        m.speed = 0;
        EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 39, 0), 0) << mode;
    }
}

// State 1 is a missile still looking and state 2 one that holds a target. The actor 60 px across
// and 10 px down, 3700 in squared distance, beats the one 200 px off at 40000.
TEST_F(Damage, TheHomingTargetIsTheNearestPointOffered) {
    Actor& far_one = place_actor(map_enemy_pool, 0, AX + 200, AY, 3, 12);
    Actor& near_one = place_actor(map_enemy_pool, 1, AX + 60, AY + 10, 3, 12);
    PlayerShot& m = shot_after_first_update(39, SHOT_MISSILE, 0, AX, AY, 0);
    m.x = AX;
    m.y = AY;
    m.homing_state = 1;
    update_hit_detection();
    EXPECT_EQ(m.homing_state, 2);
    EXPECT_EQ(m.target_x, near_one.x);
    EXPECT_EQ(m.target_y, near_one.y);
    (void)far_one;
    // Armour offers nothing.
    place_actor(map_enemy_pool, 1, AX + 60, AY + 10, 4, 12);
    // Back to looking, so that the pass chooses anew. Slot 1 now holds armour in the near actor's
    // place, and the choice falls on the far actor.
    m.homing_state = 1;
    update_hit_detection();
    EXPECT_EQ(m.target_x, far_one.x);
}

TEST_F(Damage, AHomingShotIsOfferedEveryPartCircleHoweverFar) {
    // A damage-taking part with no circle in use, 150 px off, and its third
    // centre moved 100 px back toward the missile: nothing can touch, yet
    // every centre is offered and the nearest one, unused or not, is held.
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 0);
    ActorPart& p = add_front_part(a, 0, AX + 150, AY, 5, 0);
    p.hit_dx[2] = -100;
    PlayerShot& m = shot_after_first_update(39, SHOT_MISSILE, 0, AX, AY, 0);
    m.x = AX;
    m.y = AY;
    m.homing_state = 1;
    // No touch and no damage, and yet the call changes the missile: the targets are offered inside
    // the hit test itself. The third centre wins at 150 - 100 = 50 px, against 150 for the others.
    EXPECT_EQ(hit_test_shot_actor(map_enemy_pool, 39, 0), 0);
    EXPECT_EQ(m.homing_state, 2);
    EXPECT_EQ(m.target_x, AX + 50);
    EXPECT_EQ(m.target_y, AY);
    EXPECT_EQ(p.hit_points, 100);
}

// --- the mech's armour and shield ---

class MechDamage : public ShotWorld {};

struct PlayerHitCase {
    int16_t difficulty;
    int16_t hit_points;
    int16_t damage;
    uint8_t boss_fight;
    int16_t expected_hp;
    int16_t expected_rank;  // from 50
};

// The rank falls by one step for each of the limits 71, 54, 37 and 20 that the armour left after
// the hit is below. On normal a step is 1, so 36 is below three limits and 50 becomes 47. On
// insane a step is 3, so 19 is below all four and costs 12, giving 38.
TEST_F(MechDamage, ArmourPowerAndTheRankDropByBand) {
    const PlayerHitCase cases[] = {
        {DIFFICULTY_NORMAL, 100, 20, 0, 80, 50},  // 80: no drop
        {DIFFICULTY_NORMAL, 100, 30, 0, 70, 49},  // below 71
        {DIFFICULTY_NORMAL, 70, 17, 0, 53, 48},   // below 54
        {DIFFICULTY_NORMAL, 70, 34, 0, 36, 47},   // below 37
        {DIFFICULTY_INSANE, 30, 11, 0, 19, 38},   // below 20: 4 steps of 3
        {DIFFICULTY_EASY, 30, 11, 0, 19, 50},     // easy never moves the rank
        {DIFFICULTY_HARD, 30, 11, 1, 19, 50},     // nor does a boss fight
        {DIFFICULTY_INSANE, 10, 40, 0, 0, 38},    // armour floored at 0
    };
    for (const PlayerHitCase& c : cases) {
        difficulty = c.difficulty;
        boss_fight = c.boss_fight;
        difficulty_rank = 50;
        player.hit_points = c.hit_points;
        player.power = 20;
        // The previous case left the mech hurt and invulnerable for 48 frames, and in that state
        // damage_player refuses the hit.
        player.hurt = 0;
        player.invulnerable_frames = 0;
        forget_sounds();
        EXPECT_TRUE(damage_player(c.damage));
        EXPECT_EQ(player.hit_points, c.expected_hp) << c.hit_points << " - " << c.damage;
        // Power loses two thirds of the damage, multiplied before the whole-number division: 20
        // damage costs 40 / 3 = 13 and leaves 7, while 34 costs 22 and is floored at 0.
        EXPECT_EQ(player.power, std::max(0, 20 - 2 * c.damage / 3));
        EXPECT_EQ(difficulty_rank, c.expected_rank) << c.hit_points << " - " << c.damage;
        EXPECT_EQ(player.invulnerable_frames, 48);
        EXPECT_EQ(player.hurt, 1);
        EXPECT_TRUE(sound_asked(SOUND_DAMAGE));
    }
    boss_fight = 0;
    difficulty = DIFFICULTY_INSANE;
    difficulty_rank = 2;
    player.hit_points = 30;
    player.hurt = 0;
    player.invulnerable_frames = 0;
    // Armour falls to 10, below all four limits, which on insane would take 12 from a rank of 2.
    damage_player(20);
    EXPECT_EQ(difficulty_rank, 0);  // never below 0
}

// The three refusals are tried one at a time, each with the other conditions cleared. A refused
// hit returns false, costs no armour and leaves no effect behind.
TEST_F(MechDamage, InvulnerableOrHurtOrHarmlessChangesNothing) {
    player.invulnerable_frames = 5;
    EXPECT_FALSE(damage_player(30));
    player.invulnerable_frames = 0;
    player.hurt = 1;
    EXPECT_FALSE(damage_player(30));
    player.hurt = 0;
    EXPECT_FALSE(damage_player(0));
    EXPECT_EQ(player.hit_points, FULL_ARMOUR);
    EXPECT_EQ(live_effects(1), 0);
}

TEST_F(MechDamage, OutsideFreePlayAHitCostsNoArmourButLowersTheRank) {
    stage_phase = PHASE_WALK_RIGHT;
    difficulty_rank = 50;
    player.hit_points = 60;
    player.power = 60;
    // True means that the hit counted, not that armour was lost: the mech still becomes
    // invulnerable for 48 frames. The rank is judged by the armour it holds, whether or not this
    // hit took any.
    EXPECT_TRUE(damage_player(30));
    EXPECT_EQ(player.hit_points, 60);
    EXPECT_EQ(player.power, 60);
    EXPECT_EQ(difficulty_rank, 49);  // the armour it keeps, 60, is below 71
    EXPECT_EQ(player.invulnerable_frames, 48);
}

// The steps build on one another: 50 points fall to 20 on the first hit, stay at 20 through the
// cool-down and the swing, and the last hit of exactly 20 breaks the shield. At 0 a shield is
// gone, whereas an actor at 0 still lives.
TEST_F(MechDamage, ShieldPointsCoolDownAndBreak) {
    raise_shield();
    player.shield_hit_points = 50;
    damage_shield(30);
    EXPECT_EQ(player.shield_hit_points, 20);
    EXPECT_EQ(player.shield_cooldown, 48);
    EXPECT_TRUE(sound_asked(SOUND_SHIELD_HIT));
    EXPECT_EQ(live_effects(28), 1);
    EXPECT_EQ(player.shield_hit_x, (player.shield_x[1] + player.shield_x[2]) / 2);
    EXPECT_EQ(player.shield_glow_rising, 1);
    EXPECT_EQ(player.hit_points, FULL_ARMOUR);

    // During the cool-down: only the glow and the hit point move.
    forget_sounds();
    player.shield_glow_rising = 0;
    player.shield_glow = 300;
    player.shield_cooldown = 10;
    damage_shield(30);
    EXPECT_EQ(player.shield_hit_points, 20);
    // The glow was set to 300 and comes back limited to 255, even though this hit takes no shield
    // points.
    EXPECT_EQ(player.shield_glow, 255);
    EXPECT_EQ(player.shield_glow_rising, 1);
    EXPECT_FALSE(sound_asked(SOUND_SHIELD_HIT));

    // Still swinging into place: sound and effect, no loss.
    player.shield_cooldown = 0;
    player.shield_hold = 300;
    damage_shield(30);
    EXPECT_TRUE(sound_asked(SOUND_SHIELD_HIT));
    EXPECT_EQ(player.shield_hit_points, 20);

    // A hold of -1 is the shield fully in place. The cool-down is not cleared here, so the
    // breaking hit also relies on the hit taken during the swing not having started one.
    player.shield_hold = -1;
    forget_sounds();
    damage_shield(20);  // exactly to 0: broken
    EXPECT_EQ(player.shield_intact, 0);
    EXPECT_EQ(player.shield_hit_points, 0);
    EXPECT_TRUE(sound_asked(SOUND_DAMAGE));
    EXPECT_EQ(live_effects(1), 1);

    // While the mech is invulnerable the shield takes nothing.
    player.shield_intact = 1;
    player.shield_hit_points = 50;
    player.shield_cooldown = 0;
    player.invulnerable_frames = 3;
    damage_shield(30);
    EXPECT_EQ(player.shield_hit_points, 50);
}

// --- bullets, contact, containers, the time-out ---

class Contact : public ShotWorld {};

// Puts a resting bullet with one circle of radius 4 at the given point and returns its slot. The
// age of 3 matters because a bullet of age 0 passes through, the radius of -1 keeps the other
// circles from touching, and with no speed set there is no probe row.
int16_t place_bullet_on(double x, double y, int16_t damage) {
    const int16_t slot = find_free_enemy_bullet();
    EnemyBullet& b = enemy_bullet_pool[slot];
    std::memset(static_cast<void*>(&b), 0, sizeof b);
    b.state = STATE_ACTIVE;
    b.age = 3;
    b.can_hit = 1;
    b.damage = damage;
    b.x = x;
    b.y = y;
    b.hit_radius[0] = 4;
    b.hit_x[0] = x;
    b.hit_y[0] = y;
    for (int k = 1; k < ENEMY_BULLET_CIRCLES; ++k) b.hit_radius[k] = -1;
    // No owning part, so that stopping this bullet cuts no part's beam.
    b.owner_part = -1;
    return slot;
}

TEST_F(Contact, BulletsOnTheBodyAndTheShield) {
    const int16_t body = place_bullet_on(player.x, player.y, 12);
    update_hit_detection();
    EXPECT_EQ(enemy_bullet_pool[body].state, STATE_DYING);
    EXPECT_EQ(player.hit_points, FULL_ARMOUR - 12);

    // Invulnerable: the bullet is spent all the same.
    const int16_t again = place_bullet_on(player.x, player.y, 12);
    update_hit_detection();
    EXPECT_EQ(enemy_bullet_pool[again].state, STATE_DYING);
    EXPECT_EQ(player.hit_points, FULL_ARMOUR - 12);

    // The first hit's invulnerability has to go before the shield is tried, since the shield loses
    // nothing while the mech is invulnerable. Afterwards the shield is 12 points down and the
    // armour has not changed.
    player.invulnerable_frames = 0;
    player.hurt = 0;
    raise_shield();
    const int16_t shielded = place_bullet_on(player.shield_x[2], player.shield_y[2], 12);
    update_hit_detection();
    EXPECT_EQ(enemy_bullet_pool[shielded].state, STATE_DYING);
    EXPECT_EQ(player.shield_hit_points, SHIELD_FULL_STRENGTH - 12);
    EXPECT_EQ(player.hit_points, FULL_ARMOUR - 12);

    // A bullet too young, or one that cannot hit, passes.
    const int16_t young = place_bullet_on(player.x, player.y, 12);
    enemy_bullet_pool[young].age = 0;
    const int16_t harmless = place_bullet_on(player.x, player.y, 12);
    enemy_bullet_pool[harmless].can_hit = 0;
    player.invulnerable_frames = 0;
    player.hurt = 0;
    update_hit_detection();
    EXPECT_EQ(enemy_bullet_pool[young].state, STATE_ACTIVE);
    EXPECT_EQ(enemy_bullet_pool[harmless].state, STATE_ACTIVE);
}

// A beam is cut at the age of its youngest stopped bullet. The ages 9, 4 and 7 put the smallest in
// the middle, so keeping simply the first or the last one found would fail.
TEST_F(Contact, StoppedBeamBulletsCutTheirPartsBeam) {
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 0);
    ActorPart& gun = add_front_part(a, 0, AX, AY, 0, 0);
    for (int age : {9, 4, 7}) {
        const int16_t slot = place_bullet_on(600, 50, 5);
        EnemyBullet& b = enemy_bullet_pool[slot];
        b.state = STATE_DYING;
        b.age = age;
        // These four fields lead from a bullet back to its part: the pool, the actor's slot, which
        // of the two part lists, and the index in that list.
        b.owner_pool = POOL_MAP_ENEMY;
        b.owner_slot = 0;
        b.owner_part = 0;
        b.owner_parts = OWNER_FRONT_PARTS;
    }
    update_hit_detection();
    EXPECT_EQ(gun.beam_stop, 4);
}

TEST_F(Contact, BeamStopsAreResetOnlyForActorsInView) {
    // Every part of a list of an actor in view, taken by the tests or not, is
    // reset; an actor beyond its margin, in melee reach mode or not, keeps
    // its parts' stops.
    Actor& seen = place_actor(map_enemy_pool, 0, AX, AY, BODY_HIT_DEFAULT, 0);
    Actor& far_melee = place_actor(map_enemy_pool, 1, AX + 2000, AY, BODY_HIT_DEFAULT, 0);
    Actor& far_other = place_actor(map_enemy_pool, 2, AX + 2000, AY, BODY_HIT_NONE, 0);
    Actor& freed = place_actor(map_enemy_pool, 3, AX, AY, BODY_HIT_DEFAULT, 0);
    freed.state = STATE_FREE;
    for (Actor* a : {&seen, &far_melee, &far_other, &freed}) {
        // Filling index 3 is meant to give a front list of four, of which the first three are
        // never set up. The checks below expect those to be reset too, like the dying part in the
        // back list.
        add_front_part(*a, 3, AX, AY, PART_HIT_TAKES_DAMAGE, 8);
        a->back_part_count = 2;
        a->back_parts[1].state = STATE_DYING;
        for (int i = 0; i < 4; ++i) a->front_parts[i].beam_stop = 5;
        for (int i = 0; i < 2; ++i) a->back_parts[i].beam_stop = 5;
    }
    update_hit_detection();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen.front_parts[i].beam_stop, BEAM_UNCAPPED) << i;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(seen.back_parts[i].beam_stop, BEAM_UNCAPPED) << i;
    for (const Actor* a : {&far_melee, &far_other, &freed}) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a->front_parts[i].beam_stop, 5) << i;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(a->back_parts[i].beam_stop, 5) << i;
    }
}

// Ramming costs the actor 50 each frame, 120 to 70 to 20, even while the mech is invulnerable and
// loses nothing. The third hit would pass zero; the hit points stop at 0 and the actor dies all
// the same.
TEST_F(Contact, HurtingActorsLoseFiftyEveryFrameAndHarmlessOnesPush) {
    Actor& a = place_actor(map_enemy_pool, 0, player.x + 20, player.y, 3, 12);
    a.contact_hurts = 1;
    a.contact_damage = 10;
    a.hit_points = 120;
    update_hit_detection();
    EXPECT_EQ(player.hit_points, FULL_ARMOUR - 10);
    EXPECT_EQ(a.hit_points, 70);
    update_hit_detection();  // the mech is invulnerable now
    EXPECT_EQ(player.hit_points, FULL_ARMOUR - 10);
    EXPECT_EQ(a.hit_points, 20);
    update_hit_detection();
    EXPECT_EQ(a.hit_points, 0);
    EXPECT_EQ(a.state, STATE_DYING);

    Actor& b = place_actor(map_enemy_pool, 1, player.x + 20, player.y, 3, 12);
    b.contact_push = 1.5;
    player.vx = 0;
    player.vy = 4.0;
    player.dash_timer = 9;
    player.knockback_speed = 0;
    update_hit_detection();
    EXPECT_EQ(player.knockback_angle, 512);  // pushed back to the left
    // The square root comes to about 2.80 and the actor's contact_push adds 1.5, so the mech is
    // thrown back at about 4.30. The touch also ends its fall and its dash.
    EXPECT_DOUBLE_EQ(player.knockback_speed, std::sqrt(0.1 * 0.1 + 2.799999952316284 * 2.799999952316284) + 1.5);
    EXPECT_EQ(player.vy, 0.0);
    EXPECT_EQ(player.dash_timer, 0);
    EXPECT_EQ(b.knockback_angle, 0);  // and the actor to the right
}

struct PushCase {
    const char* what;
    double dx, dy;  // contact point relative to the mech
    uint8_t no_up, left_only, right_only;
    int16_t expected;
};

// Angles run to 1024 a turn, with 0 to the right and positive values downward. In the last case
// the contact at (-30, 20) would push up and to the right; with upward pushes barred it is
// mirrored to down and right, about 33.7 degrees, or 95 steps.
TEST_F(Contact, PushDirections) {
    const PushCase cases[] = {
        {"from the right, plain", 30, 0, 0, 0, 0, 512},
        {"from below right, plain: level", 30, 30, 0, 0, 0, 512},
        {"from below left: steep up, then level", -10, 60, 0, 0, 0, 0},
        {"right only", 30, 0, 0, 0, 1, 0},
        {"left only", -30, 0, 0, 1, 0, 512},
        {"no push up mirrors an upward push", -30, 20, 1, 0, 0, 95},
    };
    for (const PushCase& c : cases) {
        Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 12);
        a.push_no_up = c.no_up;
        a.push_left_only = c.left_only;
        a.push_right_only = c.right_only;
        // A push still running would keep its old direction, and each case after the first would
        // then read the angle of the one before.
        player.knockback_speed = 0;
        push_apart_on_contact(map_enemy_pool, 0, 0, 0, -1, player.x + c.dx, player.y + c.dy);
        EXPECT_EQ(player.knockback_angle, c.expected) << c.what;
    }
    // A push already running keeps its direction.
    player.knockback_angle = 123;
    player.knockback_speed = 2.0;
    push_apart_on_contact(map_enemy_pool, 0, 0, 0, -1, player.x + 30, player.y);
    EXPECT_EQ(player.knockback_angle, 123);
}

// The spike hurts once and then turns into mode 4, which makes no contact, so in the second half
// the wall alone can push. That push comes although the mech has no hit points left.
TEST_F(Contact, PartsHurtOnceAndPushEvenAfterDeath) {
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 0);
    ActorPart& spike = add_front_part(a, 0, player.x + 10, player.y, 1, 10);
    spike.contact_damage = 15;
    spike.hit_mode_after = 4;
    update_hit_detection();
    EXPECT_EQ(player.hit_points, FULL_ARMOUR - 15);
    EXPECT_EQ(spike.hit_mode, 4);
    EXPECT_GT(player.knockback_speed, 0.0);

    player.hit_points = 0;
    player.knockback_speed = 0;
    ActorPart& wall = add_front_part(a, 1, player.x + 10, player.y, 2, 10);
    wall.contact_damage = 15;
    update_hit_detection();
    EXPECT_GT(player.knockback_speed, 0.0);
    EXPECT_EQ(wall.beam_stop, BEAM_UNCAPPED);
}

TEST_F(Contact, AContainerTakesOneShotPerFrame) {
    ItemContainer& c = item_container_pool[0];
    c.state = STATE_ACTIVE;
    c.x = AX;
    c.y = AY;
    c.radius = 16;
    c.margin_x = c.margin_y = 40;
    c.hit_points = 15;
    PlayerShot& a = shot_after_first_update(0, SHOT_RIFLE, 0, AX, AY, 0);
    PlayerShot& b = shot_after_first_update(1, SHOT_RIFLE, 0, AX, AY, 0);
    // The first rifle shot takes 9 of the 15 points and the second, on the same spot, is left
    // flying. It lands on the next pass and takes 6 to -3: a container's hit points are not
    // floored at 0.
    update_hit_detection();
    EXPECT_EQ(c.hit_points, 6);
    EXPECT_EQ(a.state, STATE_DYING);
    EXPECT_EQ(b.state, STATE_ACTIVE);
    EXPECT_EQ(player.blocked, 0);
    update_hit_detection();
    EXPECT_EQ(c.hit_points, -3);
    EXPECT_EQ(c.state, STATE_DYING);

    // The reach circles on a container enable the strike; the fuse does not
    // spare it.
    c.state = STATE_ACTIVE;
    c.hit_points = 50;
    place_block(AX, AY, 10);
    PlayerShot& bomb = shot_after_first_update(69, SHOT_CLUSTER_BOMB, 0, AX, AY, 896);
    // All three circles of the bomb are put on the container. On an actor this touch would only
    // arm the fuse; here it spends the bomb at once.
    for (int k = 0; k < 3; ++k) {
        bomb.hit_x[k] = static_cast<int16_t>(AX);
        bomb.hit_y[k] = static_cast<int16_t>(AY);
    }
    update_hit_detection();
    EXPECT_EQ(player.blocked, 1);
    EXPECT_EQ(bomb.state, STATE_DYING);
}

// The actor in reach comes first and the one out of reach second, so a later miss must not clear
// the flag. Once the first actor is dying the flag falls again, which shows that each pass works
// it out anew.
TEST_F(Contact, MeleeReachIsAnOrOverThePass) {
    place_actor(map_enemy_pool, 0, AX, AY, 3, 12);
    place_actor(map_enemy_pool, 1, AX + 300, AY, 3, 12);
    place_block(AX, AY, 10);
    update_hit_detection();
    EXPECT_EQ(player.blocked, 1);
    map_enemy_pool[0].state = STATE_DYING;
    update_hit_detection();
    EXPECT_EQ(player.blocked, 0);
}

TEST_F(Contact, MeleeReachCountsAPartCircleNotInUse) {
    // A part's six circles all count for reach, a radius of 0 as a point;
    // a body circle of radius 0 does not.
    Actor& a = place_actor(map_enemy_pool, 0, AX, AY, 3, 0);
    place_block(AX + 100, AY, 10);
    update_hit_detection();
    EXPECT_EQ(player.blocked, 0);
    ActorPart& p = add_front_part(a, 0, AX + 40, AY, 5, 0);
    // The circle lands at AX + 40 + 55 = AX + 95, which is 5 px from the centre of the reach
    // circles and inside their radius of 10.
    p.hit_dx[4] = 55;  // 5 px inside the reach circles
    update_hit_detection();
    EXPECT_EQ(player.blocked, 1);
    p.hit_mode = 4;  // armour is out of reach
    update_hit_detection();
    EXPECT_EQ(player.blocked, 0);
}

// With the stage timer at 0 the armour loses a point on three of the thirty frames, 1 down to -2,
// so it is not floored as it is for a hit.
TEST_F(Contact, TheTimeOutDrainsArmourPastZero) {
    stage_timer = 0;
    player.hit_points = 1;
    int drained_frames = 0;
    for (play_frame = 1; play_frame <= 30; ++play_frame) {
        const int16_t before = player.hit_points;
        update_hit_detection();
        drained_frames += player.hit_points != before;
    }
    EXPECT_EQ(drained_frames, 3);
    EXPECT_EQ(player.hit_points, -2);
    boss_state = BOSS_STATE_EXIT;
    // Frame 40 keeps the ten-frame rhythm, so a drain would fall due here; the unchanged armour is
    // then owed to the boss leaving and, in the next check, to the running timer.
    play_frame = 40;
    update_hit_detection();
    EXPECT_EQ(player.hit_points, -2);
    boss_state = BOSS_STATE_NONE;
    stage_timer = 5;
    update_hit_detection();
    EXPECT_EQ(player.hit_points, -2);
}

// Two segments meet the floor in the same pass, the one of step 5 first. The beam is cut to the
// smaller step, 3, whatever the order in the pool.
TEST_F(Contact, TheBeamStopsAtWalls) {
    player.special_weapon = SPECIAL_BEAM_CANNON;
    player.special_firing = 1;
    player.special_gauge = 4800;
    player.beam_cap = BEAM_UNCAPPED;
    const int16_t steps[2] = {5, 3};
    for (int i = 0; i < 2; ++i) {
        PlayerShot& s = shot_after_first_update(42 + i, SHOT_BEAM_SEGMENT, 0, 0, 0, 0);
        s.x = 300 + 100 * i;
        // With a downward speed of 15 the next move would end 10 px below the top of the floor, so
        // the segment is stopped before it gets there.
        s.y = FLOOR_TOP - 5;  // about to enter the floor
        s.vx = 0;
        s.vy = 15;
        s.beam_step = steps[i];
    }
    player_shot_pool[42].frame = -1;  // a hidden segment leaves no effect but still stops
    PlayerShot& clear = shot_after_first_update(44, SHOT_BEAM_SEGMENT, 0, 0, 0, 0);
    clear.x = 300;
    clear.y = 100;
    update_hit_detection();
    EXPECT_EQ(player_shot_pool[42].state, STATE_DYING);
    EXPECT_EQ(player_shot_pool[43].state, STATE_DYING);
    EXPECT_EQ(clear.state, STATE_ACTIVE);
    EXPECT_EQ(player.beam_cap, 3);
    // Both segments are stopped but only the visible one leaves an effect, hence one and not two.
    EXPECT_EQ(live_effects(22), 1);
}

}  // namespace
