// The stage-4 intro drop on a deep flat floor: the script's spawns by play
// frame, the drop container's fall, two touchdowns and settling, the landing
// blast and the wall panels, the hatch swinging open, the dash-out and the
// hand-over of control, the standing container, and what a full spawned-unit
// pool at the drop does.
#include <cmath>
#include <vector>

#include "tests/support/stage4_fixture.h"

namespace {

using stage4_test::FLOOR_Y;

constexpr int INTRO_SCRIPT = 12, STANDING_CONTAINER = 13;
constexpr int ALLY_WALKER = 10, INTRO_WALKER = 11, DROP_CONTAINER = 12;
constexpr int HATCH = 2, BLAST = 2;
constexpr double GRAVITY = static_cast<double>(0.15f);
constexpr double SCRIPT_CELL_X = 180.0, SCRIPT_CELL_Y = 1320.0;  // column 4, row 33
constexpr int DROP_FRAME = 170;

class IntroDrop : public stage4_test::Stage4World {
protected:
    Actor& script() { return map_enemy_pool[0]; }
    Actor& standing() { return map_enemy_pool[1]; }
    // The drop container, in the first slot free at the drop (the walkers
    // hold 0 to 5; the gun troopers come and go).
    Actor& container() {
        for (Actor& a : spawned_unit_pool) {
            if (a.state != STATE_FREE && a.type == DROP_CONTAINER) last_container_ = &a;
        }
        return last_container_ ? *last_container_ : spawned_unit_pool[SPAWNED_UNIT_COUNT - 1];
    }

    void place_intro(double script_y = SCRIPT_CELL_Y) {
        place(map_enemy_pool, 0, INTRO_SCRIPT, SCRIPT_CELL_X, script_y);
        place(map_enemy_pool, 1, STANDING_CONTAINER, 820.0, 1560.0);
    }

    // Runs until the frame whose play frame is `until` has run.
    void run_through(int until) {
        while (play_frame <= until) frame();
    }
    // Runs on while the condition holds, for at most 1000 frames.
    template <typename Holds>
    void run_while(Holds holds) {
        for (int guard = 0; guard < 1000 && holds(); ++guard) frame();
    }

private:
    Actor* last_container_ = nullptr;
};

TEST_F(IntroDrop, TheScriptPutsSixWalkersInFixedSlotsThenDropsTheContainerAtFrame170) {
    // Whatever the walkers' slots held is overwritten.
    Actor& squatter = place(spawned_unit_pool, 2, 5, 900.0, 1500.0);
    squatter.state = STATE_ACTIVE;
    place_intro();
    frame();  // play frame 0
    EXPECT_EQ(script().x, SCRIPT_CELL_X + 40.0);
    struct Spawn {
        int slot, type;
        double x, y;
    };
    const Spawn spawns[] = {{0, INTRO_WALKER, 72, 1480}, {1, INTRO_WALKER, 150, 1480}, {2, INTRO_WALKER, 240, 1480},
                            {3, ALLY_WALKER, 480, 1240}, {4, ALLY_WALKER, 600, 1360},  {5, ALLY_WALKER, 600, 1480}};
    for (const Spawn& s : spawns) {
        const Actor& a = spawned_unit_pool[s.slot];
        EXPECT_EQ(a.state, STATE_NEW) << s.slot;  // they first run on play frame 1
        EXPECT_EQ(a.type, s.type) << s.slot;
        EXPECT_EQ(a.x, s.x) << s.slot;
        EXPECT_EQ(a.y, s.y) << s.slot;
    }
    run_through(DROP_FRAME - 1);
    EXPECT_EQ(script().state, STATE_ACTIVE);
    EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, DROP_CONTAINER), 0);
    frame();  // play frame 170: the drop, spawned after its pool ran
    EXPECT_EQ(script().state, STATE_FREE);
    EXPECT_EQ(container().type, DROP_CONTAINER);
    EXPECT_EQ(container().state, STATE_NEW);
    EXPECT_EQ(container().x, SCRIPT_CELL_X + 40.0);
    frame();  // 171: its first frame, 40 px left and 80 up of the spawn point
    EXPECT_EQ(container().x, SCRIPT_CELL_X);
    EXPECT_DOUBLE_EQ(container().y, SCRIPT_CELL_Y - 80.0 + 5.6);
    EXPECT_EQ(container().back_part_count, 3);
    EXPECT_EQ(container().front_part_count, 3);
    EXPECT_EQ(container().back_parts[HATCH].angle, 768);  // upright
    EXPECT_EQ(container().back_parts[HATCH].age, 2);
}

TEST_F(IntroDrop, TheContainerFallsTouchesDownAtTheLongExtentThenSettles80PxLower) {
    place_intro();
    run_through(DROP_FRAME);
    const double start_y = SCRIPT_CELL_Y - 80.0;
    // The fall: from 5.6 px a frame, 0.15 faster each frame.
    std::vector<double> ys;
    int touchdown = -1;
    while (touchdown < 0 && play_frame < 400) {
        quiet();
        frame();
        ys.push_back(container().y);
        if (container().subtimer == 1) touchdown = play_frame - 1;
    }
    ASSERT_GT(touchdown, 0);
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const double n = static_cast<double>(j + 1);
        EXPECT_NEAR(ys[j], start_y + 5.6 * n + GRAVITY * n * (n - 1.0) / 2.0, 1e-6) << j;
    }
    // The touchdown frame: both passes from the same wanted point, so the body
    // rests on the long extent; the shake, the sound and the blast start.
    EXPECT_EQ(container().y + 127.0, FLOOR_Y);
    EXPECT_EQ(container().foot_height, 47.0);
    EXPECT_TRUE(heard(SOUND_STAGE_47));
    EXPECT_EQ(container().front_parts[BLAST].fire_timer, 2);
    EXPECT_EQ(container().front_parts[BLAST].frame, 0);
    const double fall_speed = 5.6 + GRAVITY * static_cast<double>(ys.size());
    EXPECT_NEAR(container().vy, fall_speed / 2.0 - 0.4, 1e-9);
    // Settling: each frame falls by the speed of the frame before, which eases
    // toward 0.6, until the short extent meets the floor.
    int settled = -1;
    double last_y = container().y, last_vy = container().vy;
    while (settled < 0 && play_frame < 600) {
        frame();
        const Actor& c = container();
        if (c.substate == 1) {
            settled = play_frame - 1;
        } else {
            EXPECT_NEAR(c.y - last_y, last_vy, 1e-9) << play_frame;
            EXPECT_GE(c.vy, 0.6);
        }
        last_y = c.y;
        last_vy = c.vy;
    }
    ASSERT_GT(settled, 0);
    EXPECT_EQ(container().y + 47.0, FLOOR_Y);
    EXPECT_EQ(container().y - (FLOOR_Y - 127.0), 80.0);
    EXPECT_EQ(container().back_parts[HATCH].fire_timer, 2);  // triggered, and counted once
    // Settled, the body does nothing more.
    const double rest_y = container().y;
    frames(5);
    EXPECT_EQ(container().y, rest_y);
}

TEST_F(IntroDrop, TheLandingBlastPlaysSixFramesAndGoesSeventyFramesAfterTheTouchdown) {
    place_intro();
    run_through(DROP_FRAME);
    run_while([&] { return container().subtimer == 0; });
    const int touchdown = play_frame - 1;
    const ActorPart& blast = container().front_parts[BLAST];
    std::vector<int> frame_at;
    while (blast.state != STATE_FREE && play_frame < touchdown + 100) {
        frame_at.push_back(blast.frame);
        frame();
    }
    EXPECT_EQ(play_frame - 1, touchdown + 70);  // the frame that freed it
    ASSERT_EQ(frame_at.size(), 70u);
    for (int k = 0; k < 70; ++k) EXPECT_EQ(frame_at[k], k / 10) << k;
}

TEST_F(IntroDrop, TheUpperWallPanelsCloseDownOnTheContainerAfterTheTouchdown) {
    place_intro();
    run_through(DROP_FRAME + 1);
    // Falling, every panel rides on the body.
    EXPECT_EQ(container().front_parts[1].y, container().y + 44.0);
    run_while([&] { return container().subtimer == 0; });
    const Actor& c = container();
    const double lower_y = c.front_parts[0].y, panel_x = c.front_parts[1].x;
    // The upper panels move one pixel a frame toward the body's y - 1 (which
    // first rises past them as the body settles), the lower ones stay.
    for (int f = 0; f < 150; ++f) {
        const double before = c.front_parts[1].y;
        frame();
        EXPECT_LE(std::fabs(c.front_parts[1].y - before), 1.0) << f;
        EXPECT_EQ(c.back_parts[1].y, c.front_parts[1].y) << f;
        EXPECT_EQ(c.front_parts[0].y, lower_y) << f;
        EXPECT_EQ(c.back_parts[0].y, lower_y) << f;
        EXPECT_EQ(c.front_parts[1].x, panel_x) << f;
    }
    EXPECT_EQ(c.front_parts[1].y, c.y - 1.0);
}

TEST_F(IntroDrop, TheHatchWaitsSwingsOpenAndTheMechDashesOutThenControlBegins) {
    place_intro();
    run_through(DROP_FRAME);
    frame();  // the container's first frame sets it up
    run_while([&] { return container().substate == 0; });
    const int settled = play_frame - 1;  // the second touchdown, which triggers the hatch
    ASSERT_EQ(container().substate, 1);
    ASSERT_GT(settled, DROP_FRAME + 1);
    const ActorPart& hatch = container().back_parts[HATCH];
    int first_swing = -1, open = -1, dash = -1;
    int last_angle = hatch.angle;
    std::vector<int> hatch_ages;  // the hatch's age in each frame after the trigger's
    while (stage_phase != PHASE_PLAY && play_frame < 800) {
        frame();
        hatch_ages.push_back(hatch.age);
        if (first_swing < 0 && hatch.angle != 768) first_swing = play_frame - 1;
        if (open < 0 && hatch.fire_timer >= 1000) {
            open = play_frame - 1;
            EXPECT_EQ(hatch.angle, 0);
            EXPECT_EQ(hatch.fire_timer, 1000);
        }
        if (first_swing >= 0 && open < 0) {
            EXPECT_GT(hatch.angle, last_angle);  // clockwise, never back
            last_angle = hatch.angle;
        }
        if (dash < 0 && stage_phase == PHASE_DASH_OUT) {
            dash = play_frame - 1;
            EXPECT_EQ(player.dash_timer, 40);
            // The standing container shows itself with its walls and open hatch.
            EXPECT_EQ(standing().frame, 0);
            EXPECT_EQ(standing().back_part_count, 3);
            EXPECT_EQ(standing().front_part_count, 2);
            EXPECT_EQ(standing().back_parts[HATCH].angle, 0);
        }
    }
    EXPECT_GT(first_swing, settled + 15);  // 15 frames of waiting after the trigger
    // From the 15th frame after the trigger's (its counter past 16) it tips on
    // the ages divisible by its interval, which starts at 16 and drops a frame
    // at a time to 1.
    int want_swing = -1;
    for (int j = 15, interval = 16; j - 1 < int(hatch_ages.size()) && want_swing < 0; ++j) {
        if (hatch_ages[j - 1] % interval == 0) want_swing = settled + j;
        if (interval > 1) --interval;
    }
    EXPECT_EQ(first_swing, want_swing);
    ASSERT_GT(open, first_swing);
    EXPECT_EQ(dash, open + 32);
    // Control at the first frame the hatch is more than 240 frames old: it was
    // 2 at play frame 171.
    EXPECT_EQ(play_frame - 1, 410);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_EQ(container().state, STATE_FREE);
    EXPECT_EQ(standing().state, STATE_ACTIVE);
}

TEST_F(IntroDrop, TheStandingContainerKeepsItsFirstFramePartsThroughTheDashThenTheyRunOn) {
    place(map_enemy_pool, 1, STANDING_CONTAINER, 820.0, 1560.0);
    frame();
    EXPECT_EQ(standing().x, 180.0);
    EXPECT_EQ(standing().y, 1553.0);
    EXPECT_EQ(standing().frame, -1);
    EXPECT_EQ(standing().back_part_count, 0);
    frames(10);
    EXPECT_EQ(standing().frame, -1);  // hidden outside the dash
    stage_phase = PHASE_DASH_OUT;
    frame();
    const int32_t age = standing().back_parts[HATCH].age;
    frames(5);
    EXPECT_EQ(standing().back_parts[HATCH].age, age);
    EXPECT_EQ(standing().front_parts[1].age, age);
    stage_phase = PHASE_PLAY;
    frames(5);
    EXPECT_EQ(standing().back_parts[HATCH].age, age + 5);
    EXPECT_EQ(standing().frame, 0);
    EXPECT_EQ(standing().back_parts[HATCH].angle, 0);  // it only follows its body
}

TEST_F(IntroDrop, AHatchThatRestsTooLateSkipsTheDashAndTheStandingContainerStaysHidden) {
    // A fall of 3500 px down a shaft, the view following the container.
    place_intro(SCRIPT_CELL_Y - 3300.0);
    int dashed = 0, rest = -1;
    while (stage_phase != PHASE_PLAY && play_frame < 900) {
        if (play_frame > DROP_FRAME) view_at(0.0, std::fmin(container().y - 200.0, stage4_test::VIEW_TOP));
        frame();
        dashed += stage_phase == PHASE_DASH_OUT;
        if (rest < 0 && play_frame > DROP_FRAME + 1 && container().back_parts[HATCH].fire_timer >= 1000) {
            rest = play_frame - 1;
        }
    }
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_EQ(dashed, 0);
    EXPECT_EQ(player.dash_timer, 0);
    // The hatch lay flat when it was already older than 240 frames: control
    // comes on the next frame, the first that sees it lying open.
    EXPECT_GT(rest, 410);
    EXPECT_EQ(play_frame - 1, rest + 1);
    view_at(0.0, stage4_test::VIEW_TOP);
    frames(30);
    EXPECT_EQ(standing().frame, -1);
    EXPECT_EQ(standing().back_part_count, 0);
}

TEST_F(IntroDrop, WhenTheDashAndTheAgeLimitMeetControlComesInTheDashFrame) {
    place_intro();
    run_through(DROP_FRAME);
    run_while([&] { return container().back_parts[HATCH].fire_timer < 1000; });
    const int rest = play_frame - 1;
    // Aged so that it turns 241 on the 32nd frame after it came to rest.
    container().back_parts[HATCH].age = 241 - 32;
    frames(31);
    EXPECT_EQ(stage_phase, PHASE_NO_CONTROL);
    frame();
    EXPECT_EQ(play_frame - 1, rest + 32);
    EXPECT_EQ(player.dash_timer, 40);    // the mech dashes out...
    EXPECT_EQ(stage_phase, PHASE_PLAY);  // ...and has control in the same frame
    EXPECT_EQ(container().state, STATE_FREE);
    EXPECT_EQ(standing().frame, -1);  // it never saw the dash phase
}

// Kept as the game has it: a full spawned-unit pool at play frame 170 leaves
// no container and the stage without control for good. No map the game ships
// fills the pool by then (its only spawned units so far are the six walkers
// and the intro walkers' four gun troopers).
void stand_still(int) {}

TEST_F(IntroDrop, WithTheSpawnedUnitPoolFullAtTheDropTheStageNeverGetsControl) {
    constexpr int FILLER = 9;
    spawned_unit_handlers[FILLER] = stand_still;
    place_intro();
    run_through(DROP_FRAME - 1);
    for (int s = 0; s < SPAWNED_UNIT_COUNT; ++s) {
        if (spawned_unit_pool[s].state != STATE_FREE) continue;
        Actor& a = place(spawned_unit_pool, s, FILLER, 320.0, 1400.0);
        a.state = STATE_ACTIVE;
    }
    frame();
    EXPECT_EQ(script().state, STATE_FREE);  // it frees itself all the same
    EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, DROP_CONTAINER), 0);
    frames(600);
    EXPECT_EQ(stage_phase, PHASE_NO_CONTROL);
    EXPECT_EQ(player.dash_timer, 0);
    EXPECT_EQ(standing().frame, -1);
}

}  // namespace
