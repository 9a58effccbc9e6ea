// Leg chains, the multi-segment legs with their wrecks, and the second set's
// followers, on a scripted owner.
#include "enemies/handler_tables.h"
#include "enemies/legs_and_followers.h"
#include "enemies/part_motion.h"
#include "records/maths.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

class Legs : public parts_test::PartRig {
protected:
    // Segments first..last of one leg, each on the one before (the first on the actor).
    void build_leg(int type, int first, int last, double length) {
        // Slot and segment number are the same here, so s - 1 names both the previous segment and
        // its slot. The first segment has length 0 and parent -1, which puts it right on the
        // actor.
        for (int s = first; s <= last; ++s) {
            ActorPart& p = add_part(s, type, s == first ? 0.0 : length, 0.0);
            p.segment = static_cast<int16_t>(s);
            p.parent_part = static_cast<int16_t>(s == first ? -1 : s - 1);
        }
    }
};

TEST_F(Legs, ALegChainSetsUpItsKneeAndFootCircles) {
    build_leg(43, 0, 2, 32.0);
    step_all(common_leg_chain_update);
    // The hip of this chain can't be hit; the knee and the foot carry the circles. The foot has
    // one circle, so the radius after it is 0.
    EXPECT_EQ(part(0).hit_mode, 0);
    EXPECT_EQ(part(1).hit_mode, 3);
    EXPECT_EQ(part(1).hit_radius[2], 13);
    EXPECT_EQ(part(1).hit_dx[2], 80);
    EXPECT_EQ(part(2).hit_mode, 3);
    EXPECT_EQ(part(2).hit_radius[0], 16);
    EXPECT_EQ(part(2).hit_radius[1], 0);
}

TEST_F(Legs, ALegChainFoldsWhenItsOwnerAsksAndGoesWhenItDies) {
    build_leg(43, 0, 2, 32.0);
    // Set before the first step, which leaves them alone, so the first folding step can be read as
    // an exact difference: 16 off each angle and 2 on each offset.
    part(0).angle = 384;
    part(1).angle = 288;
    part(2).angle = 204;
    part(0).offset_x = -30.0;
    part(0).offset_y = 0.0;
    step_all(common_leg_chain_update);
    owner().pattern = 2;
    step_all(common_leg_chain_update);
    EXPECT_EQ(part(0).angle, 368);
    EXPECT_EQ(part(1).angle, 272);
    EXPECT_EQ(part(2).angle, 188);  // toward 960 the short way round
    EXPECT_DOUBLE_EQ(part(0).offset_x, -28.0);
    EXPECT_DOUBLE_EQ(part(0).offset_y, 2.0);
    // Enough for the longest path: the hip needs 384 / 16 = 24 steps in all and the foot, 268
    // units from 960, needs 17. The offset to 19 takes ten steps of 2, the last one cut short at
    // the target.
    for (int f = 0; f < 30; ++f) step_all(common_leg_chain_update);
    EXPECT_EQ(part(0).angle, 0);
    EXPECT_EQ(part(1).angle, 0);
    EXPECT_EQ(part(2).angle, 960);
    EXPECT_DOUBLE_EQ(part(0).offset_x, -16.0);
    EXPECT_DOUBLE_EQ(part(0).offset_y, 19.0);
    EXPECT_EQ(part(1).frame, 1);

    owner().state = STATE_DYING;
    step_all(common_leg_chain_update);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(part(s).state, STATE_FREE) << s;
}

TEST_F(Legs, TheFirstChainLeansWithTheActorsDriftAndTheSecondLegTrailsIt) {
    // Each row gives one turning step. The second leg aims 16 below the first leg's target (432
    // for 448, 368 for 384, 188 for 204) and its steps are scaled by 4 / 3 in whole numbers, so 1
    // stays 1 and 3 becomes 4.
    struct Case {
        double vx;
        int segment;
        int16_t start, after;
    } cases[] = {
        {1.0, 0, 400, 401},   // toward 448, slow inside 320-448
        {-1.0, 0, 400, 399},  // toward 320
        {0.0, 0, 200, 203},   // toward 384, fast outside
        {1.0, 3, 400, 401},   // the second leg: toward 432, step 1 * 4 / 3
        {0.0, 3, 200, 204},   // toward 368, step 3 * 4 / 3
        {0.0, 2, 0, 6},       // feet: toward 204, fast 6
        {0.0, 5, 150, 154},   // toward 188, slow 3 * 4 / 3
    };
    for (const Case& c : cases) {
        make_owner(300.0, 200.0, LEFT);
        owner().vx = c.vx;
        ActorPart& p = add_part(0, 43, 0.0, 0.0, c.start);
        p.segment = static_cast<int16_t>(c.segment);
        p.parent_part = -1;
        // Segments 0 and 3 are the tops of their legs and hang on the actor; the others need a
        // parent to be placed on.
        if (c.segment % 3 != 0) {
            // A joint on a parent: put one in slot 1 and hang this one on it.
            add_part(1, 0, 0.0, 0.0, 0).state = STATE_ACTIVE;
            p.parent_part = 1;
        }
        // The first step sets the joint up without turning it, so two steps make one move: 200
        // becomes 203, not 206.
        step(common_leg_chain_update, 0);
        step(common_leg_chain_update, 0);
        EXPECT_EQ(p.angle, c.after) << "vx " << c.vx << " segment " << c.segment;
    }
}

TEST_F(Legs, ASecondChainSegmentMirrorsOnceWhenItsOwnerFinishesATurn) {
    ActorPart& hip = add_part(0, 43, 0.0, 0.0, 100);
    hip.segment = 6;
    step(common_leg_chain_update, 0);
    // The part keeps the facing it had last frame, and a change from turning to a side is what
    // sets off the mirror. Writing the field by hand fakes that change without playing a turn.
    hip.facing = TURNING;  // it was turning last frame
    step(common_leg_chain_update, 0);
    // Mirrored to 412, then toward 320 - 16 at 3 * 4 / 3.
    EXPECT_EQ(hip.angle, 408);
    EXPECT_EQ(hip.frame, 6);
    step(common_leg_chain_update, 0);
    EXPECT_EQ(hip.angle, 404);  // no second mirror

    owner().facing = TURNING;
    step(common_leg_chain_update, 0);
    EXPECT_EQ(hip.frame, -1);
    // The target 0 - 16 wraps to 1008. From 404 the short way is downwards, through 0, so the
    // angle drops by 4 even though the target is the larger number.
    EXPECT_EQ(hip.angle, 400);  // while turning the target is 0 - 16
    owner().facing = RIGHT;
    owner().vx = 1.0;  // facing right and moving on: 256 - 16
    step(common_leg_chain_update, 0);
    // The turn above was recorded by the part, so facing right mirrors again: 512 - 400 = 112,
    // then 4 toward 240.
    EXPECT_EQ(hip.angle, 112 + 4);  // mirrored from 400, then one step
    EXPECT_EQ(hip.frame, 9);
}

TEST_F(Legs, AFirstSetLegWrecksWithItsHipLevellingAndItsShinToppling) {
    build_leg(3, 0, 2, 30.0);
    part(0).variant = 1;
    step_all(half1_leg_update);
    EXPECT_EQ(part(0).hit_mode, 3);
    EXPECT_EQ(part(2).hit_radius[3], 6);
    owner().ground_speed = -1.0;
    // Ten walking frames take the leg out of its starting pose, so the wreck begins from a stride.
    for (int f = 0; f < 10; ++f) step_all(half1_leg_update);

    owner().state = 4;
    step_all(half1_leg_update);  // the parts take the wreck state
    ASSERT_EQ(part(1).state, 4);
    const double foot_x = part(2).x, foot_y = part(2).y;
    const double shin_x = part(1).x;
    // Read after the step in which the parts take the wreck state, so the 40 frames that follow
    // are counted from these values.
    const int16_t hip_angle = part(0).angle;
    const int16_t shin_angle = part(1).angle;
    owner().x += 50.0;
    for (int f = 0; f < 40; ++f) step_all(half1_leg_update);
    // One call with a step of 80 stands for 40 frames of 2. The two agree even if the hip arrives
    // early, as long as turning stops at its target.
    EXPECT_EQ(part(0).angle, turn_toward_angle(0, hip_angle, 80));  // by 2 a frame toward 0, facing left
    EXPECT_DOUBLE_EQ(part(0).x, 350.0);                             // the hip stays on the actor
    // The shin falls toward 512 from one step per 4 frames, faster every 5:
    // 60 units in its first 40 frames.
    EXPECT_EQ(part(1).angle, turn_toward_angle(512, shin_angle, 60));
    EXPECT_NE(part(1).x, shin_x);
    // The owner was moved 50 px after the wreck began: the hip follows it, while the foot has let
    // go and keeps its place.
    EXPECT_DOUBLE_EQ(part(2).x, foot_x);  // the foot stays where it was
    EXPECT_DOUBLE_EQ(part(2).y, foot_y);

    owner().state = STATE_FREE;
    step_all(half1_leg_update);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(part(s).state, STATE_FREE) << s;
}

TEST_F(Legs, ASecondSetLegPicksItsFramesByFacingSetAndFootLift) {
    build_leg(6, 0, 2, 30.0);
    step_all(half2_leg_update);
    EXPECT_EQ(part(2).hit_radius[1], 19);
    EXPECT_EQ(part(2).hit_radius[2], 0);  // two circles only
    owner().ground_speed = 1.0;
    // Set on the hip alone, yet it decides whether the foot shows as lifted: 600 lifts it, and 100
    // further down doesn't.
    part(0).base_angle = 600;
    step_all(half2_leg_update);
    EXPECT_EQ(part(0).frame, 0 + 12 - 4);
    EXPECT_EQ(part(1).frame, 1 + 12 - 4);
    EXPECT_EQ(part(2).frame, 2 + 12 - 4 + 1);  // the lifted foot
    owner().facing = RIGHT;
    part(0).variant = 1;
    part(0).base_angle = 100;
    step_all(half2_leg_update);
    // Frames start from segment + 12, less 4 when facing left and less 8 for variant 1. Only the
    // hip was given variant 1, so it shows 4 while the foot, still variant 0 and back on the
    // ground, shows 14.
    EXPECT_EQ(part(0).frame, 12 - 8);
    EXPECT_EQ(part(2).frame, 2 + 12);
}

TEST_F(Legs, PairedLegsOfADyingActorHangStillUntilItsAgePasses80) {
    build_leg(6, 0, 2, 30.0);
    ActorPart& foot = add_part(3, 6, 30.0);
    foot.segment = 4;
    foot.parent_part = 2;
    step_all(half1_paired_leg_update);
    EXPECT_EQ(foot.hit_radius[4], 16);
    EXPECT_EQ(part(1).hit_radius[2], 0);
    owner().ground_speed = 1.0;
    owner().draw_offset_y = 9;
    for (int f = 0; f < 5; ++f) step_all(half1_paired_leg_update);
    // The owner's draw offset fades down the leg: the hip takes all 9, the lower segment 4 and the
    // foot none.
    EXPECT_EQ(part(0).draw_offset_y, 9);
    EXPECT_EQ(part(2).draw_offset_y, 4);
    EXPECT_EQ(foot.draw_offset_y, 0);

    owner().state = 4;
    owner().age = 1;
    step_all(half1_paired_leg_update);
    const double hip_x = part(0).x;
    const int16_t hip_angle = part(0).angle;
    owner().x += 40.0;
    owner().draw_offset_y = 20;
    // The test advances the owner's age itself. The last step inside the loop runs at age 80 and
    // still hangs still; the loop ends with age 81, which the next step sees.
    for (; owner().age <= 80; ++owner().age) step_all(half1_paired_leg_update);
    EXPECT_DOUBLE_EQ(part(0).x, hip_x);
    EXPECT_EQ(part(0).angle, hip_angle);
    EXPECT_EQ(part(0).draw_offset_y, 9);

    step_all(half1_paired_leg_update);
    // The hip ignored the owner's 40 px move while it hung, and now jumps to 300 + 40 and takes
    // the owner's new draw offset of 20.
    EXPECT_DOUBLE_EQ(part(0).x, 340.0);  // on the actor again, turning to 704
    EXPECT_EQ(part(0).angle, turn_toward_angle(704, hip_angle, 4));
    EXPECT_EQ(part(0).draw_offset_y, 20);
    EXPECT_DOUBLE_EQ(foot.pivot_x, foot.x);  // the foot's fall has begun where it hung
}

TEST_F(Legs, ALegChainWreckBurstsItsFeetAndGoesAfter80Frames) {
    build_leg(15, 0, 2, 30.0);
    ActorPart& foot = add_part(3, 15, 30.0);
    foot.segment = 4;
    foot.parent_part = 2;
    step_all(half1_leg_chain_update);
    owner().angle = 30;
    step_all(half1_leg_chain_update);
    owner().state = 4;
    owner().age = 2;
    step_all(half1_leg_chain_update);
    // The last age at which the wreck remains. At 81 the whole leg goes, not just the foot.
    owner().age = 80;
    step_all(half1_leg_chain_update);
    EXPECT_EQ(part(0).state, 4);
    owner().age = 81;
    step_all(half1_leg_chain_update);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(part(s).state, STATE_FREE) << s;
    EXPECT_GT(live_effects(-1), 0);  // the foot's puffs
}

TEST_F(Legs, AJointedLegWreckFoldsItsHipsAndBurstsItsFeet) {
    build_leg(10, 0, 2, 30.0);
    step_all(half1_jointed_leg_update);
    EXPECT_EQ(part(2).hit_radius[3], 16);
    EXPECT_EQ(part(0).hit_mode, 3);
    owner().state = 4;
    step_all(half1_jointed_leg_update);
    owner().age = 81;
    const int16_t hip_angle = part(0).angle;
    step_all(half1_jointed_leg_update);
    // Past age 80 this wreck parts ways: the foot is freed at once, while the hip stays in state 4
    // and folds toward 768 by 1 a frame.
    EXPECT_EQ(part(0).angle, turn_toward_angle(768, hip_angle, 1));
    EXPECT_EQ(part(2).state, STATE_FREE);
    EXPECT_EQ(part(0).state, 4);
}

TEST_F(Legs, AFollowerRepeatsTheBodysFrameAndRisesWhileItsTimerRuns) {
    ActorPart& f = add_part(0, 8, 10.0, 0.0);
    step(half2_follower_update, 0);
    EXPECT_EQ(f.angle, 512);
    owner().frame = 3;
    f.fire_timer = 5;
    run(half2_follower_update, 0, 5);
    // Five frames of 4 give 532 and use up the timer. With it at 0 the follower sinks at the same
    // rate, to 528.
    EXPECT_EQ(f.angle, 512 + 5 * 4);  // toward 704, by 4 a frame
    EXPECT_EQ(f.frame, 3);
    EXPECT_EQ(f.fire_timer, 0);
    step(half2_follower_update, 0);
    EXPECT_EQ(f.angle, 512 + 16);  // back down
    owner().state = STATE_FREE;
    step(half2_follower_update, 0);
    EXPECT_EQ(f.state, STATE_FREE);
}

TEST_F(Legs, AChainSegmentIdlesOnTwoFramesAndPlaysItsFlashWhenTriggered) {
    ActorPart& s = add_part(0, 15);
    s.segment = 0;
    step(half2_chain_segment_update, 0);
    run(half2_chain_segment_update, 0, 6);
    EXPECT_GE(s.frame, 14);
    EXPECT_LE(s.frame, 15);
    s.fire_timer = 1;
    step(half2_chain_segment_update, 0);
    EXPECT_EQ(s.frame, 8);
    int shown[16] = {};
    for (int f = 0; f < 40 && s.fire_timer != 0; ++f) {
        step(half2_chain_segment_update, 0);
        // The step that ends the flash already shows idle frame 14, so it is left out; counting it
        // would give that frame three showings. Frame 8 isn't checked because its first showing
        // came before the loop.
        if (s.fire_timer != 0) ++shown[s.frame];
    }
    EXPECT_EQ(s.frame, 14);  // back to idling
    EXPECT_EQ(s.fire_timer, 0);
    for (int frame = 9; frame <= 15; ++frame) EXPECT_EQ(shown[frame], 2) << frame;  // one frame per two
    owner().state = STATE_DYING;
    step(half2_chain_segment_update, 0);
    EXPECT_EQ(s.state, STATE_FREE);
}

TEST_F(Legs, ALaggingFollowerEasesHalfWayAndHidesWhileTheOwnerTurns) {
    ActorPart& f = add_part(0, 16);
    f.segment = 2;
    step(half2_lagging_follower_update, 0);
    step(half2_lagging_follower_update, 0);  // placed at once the first time
    EXPECT_DOUBLE_EQ(f.x, 300.0);
    owner().x = 340.0;
    step(half2_lagging_follower_update, 0);
    // Half of the 40 px gap is closed in one step. Turning drops the lag: the hidden part sits
    // exactly on the owner at 340, so it has no distance to catch up when it shows again.
    EXPECT_DOUBLE_EQ(f.x, 320.0);
    EXPECT_EQ(f.frame, 2);
    owner().facing = TURNING;
    step(half2_lagging_follower_update, 0);
    EXPECT_EQ(f.frame, -1);
    EXPECT_DOUBLE_EQ(f.x, 340.0);

    // The fourth segment walks its frame toward the running pose.
    ActorPart& g = add_part(1, 16);
    g.segment = 4;
    owner().facing = RIGHT;
    owner().speed = 4.0;
    owner().pattern = 3;
    step(half2_lagging_follower_update, 1);
    // The pose changes gradually, so the test allows time for it: three frames up, from 8 to 11,
    // within 24 steps and the same three back within 12.
    for (int i = 0; i < 24; ++i) step(half2_lagging_follower_update, 1);
    EXPECT_EQ(g.frame, 11);
    owner().pattern = 0;
    for (int i = 0; i < 12; ++i) step(half2_lagging_follower_update, 1);
    EXPECT_EQ(g.frame, 8);
}

TEST_F(Legs, SecondSetTypes17And18AreAnArmAndAGunInStage5AndLegsElsewhere) {
    asset_half = 2;
    for (int16_t stage : {4, 5}) {
        // Set before the part is stepped, because the table's handler for the type looks at the
        // stage when it runs. Slots 0 and 1 are filled anew for each stage.
        stage_number = stage;
        ActorPart& p = add_part(0, 17);
        step(part_handlers[17], 0);
        EXPECT_EQ(p.hit_radius[0], stage == 5 ? 8 : 0) << stage;
        owner().ground_speed = 1.0;
        step(part_handlers[17], 0);
        EXPECT_EQ(p.base_angle != 0, stage != 5) << stage;  // only the legs walk
        ActorPart& q = add_part(1, 18);
        owner().landing_timer = 8;
        step(part_handlers[18], 1);
        EXPECT_EQ(q.state, STATE_ACTIVE);
        step(part_handlers[18], 1);
        EXPECT_EQ(q.frame, stage == 5 ? 0 : 4) << stage;  // gun frame 0, or the landing legs' first
        // The owner is shared by both passes, so the landing has to be cleared or the stage 5
        // parts would start in the middle of it.
        owner().landing_timer = 0;
    }
}

// Stage 3 runs its tentacle boss's overlay as part type 43; elsewhere it is
// the leg chain.
TEST_F(Legs, TypeFortyThreeIsStageThreesOverlayAndTheLegChainElsewhere) {
    for (int16_t stage : {3, 4}) {
        stage_number = stage;
        ActorPart& p = add_part(5, 43);
        p.segment = 1;
        step(part_handlers[43], 5);
        // A blend of 116 shows that the overlay's first step both sets its start of 100 and adds
        // the first 16. The leg chain leaves 256, and as segment 1, its knee, it has circles where
        // the overlay has none.
        EXPECT_EQ(p.blend, stage == 3 ? 100 + 16 : 256) << stage;  // its start, and the first rise
        EXPECT_EQ(p.hit_mode, stage == 3 ? 0 : 3) << stage;
        EXPECT_EQ(p.hit_radius[0], stage == 3 ? 0 : 13) << stage;
    }
}

}  // namespace
