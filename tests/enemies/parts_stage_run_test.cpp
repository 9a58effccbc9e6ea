// A test stage of hand-placed owners, one per common part type, each carrying
// a chain of that part, driven through the handler tables by the actor driver
// for whole lives: walking, turning, jumping, firing, dying and going.
#include <vector>

#include "enemies/actor_driver.h"
#include "tests/support/parts_fixture.h"
#include "world/effects.h"

namespace {

using parts_test::LEFT;

// Ages at which the scripted owner changes state. run_lives plays frames 1 to 539, its end derived
// from OWNER_GOES_AT, so the release at 520 leaves the parts a few frames to react before the
// checks.
constexpr int OWNER_DIES_AT = 400;
constexpr int OWNER_WRECKED_AT = 410;
constexpr int OWNER_GOES_AT = 520;

// Walks to and fro, turns, hops, dashes, changes pattern, pulls every part's
// trigger now and then, and finally dies and goes.
void scripted_owner(int slot) {
    Actor& a = map_enemy_pool[slot];
    // The first call only activates the owner; the scripted motion starts with the next one.
    if (a.state == STATE_NEW) {
        a.state = STATE_ACTIVE;
        return;
    }
    const int t = a.age;
    // Speed flips every 40 frames but facing every 120, so parts meet both walking directions in
    // one facing: at t = 125 the owner faces right and moves right, at t = 165 it still faces
    // right but moves left.
    a.ground_speed = (t / 40) % 2 ? 1.5 : -1.5;
    a.vx = a.ground_speed;
    a.speed = a.ground_speed * 3.0;
    a.x += a.vx;
    a.facing = t % 120 < 4 ? parts_test::TURNING : ((t / 120) % 2 ? parts_test::RIGHT : LEFT);
    // One hop every 90 frames. The landing timer runs from -1 to -10 over hop 61 to 70 as the
    // lead-in, the owner is airborne for 71 to 89, rising until 79 and then falling, and after the
    // wrap the timer counts 12 down to 1.
    const int hop = t % 90;
    a.airborne_frames = static_cast<int16_t>(hop > 70 ? hop - 70 : 0);
    a.vy = hop > 70 ? (hop < 80 ? -2.0 : 2.0) : 0.0;
    a.landing_timer = static_cast<int16_t>(hop < 12 ? 12 - hop : (hop > 60 && hop <= 70 ? -(hop - 60) : 0));
    a.dash_state = static_cast<int16_t>(t % 60 < 30);
    a.pattern = static_cast<int16_t>((t / 100) % 3);
    a.draw_offset_y = static_cast<int16_t>((t / 10) % 5 - 2);
    a.angle = static_cast<int16_t>((t / 50) % 2 ? 16 : 0);
    // The trigger cycles through 1, 30 and 160, and each pull overwrites what is left of the last:
    // the 160 set at t = 90 gives way to 1 at t = 135.
    if (t % 45 == 0) {
        const int16_t trigger = (t / 45) % 3 == 0 ? 1 : ((t / 45) % 3 == 1 ? 30 : 160);
        for (ActorPart& p : a.front_parts) {
            if (p.state != STATE_FREE) p.fire_timer = trigger;
        }
    }
    // Each state is set at one exact age, so an age that skipped 520 would leave the owner
    // unreleased and fail the test.
    if (t == OWNER_DIES_AT) a.state = STATE_DYING;
    if (t == OWNER_WRECKED_AT) a.state = 4;
    if (t == OWNER_GOES_AT) a.state = STATE_FREE;
}

std::vector<int16_t> segments_for(int type) {
    // Depends on asset_half, which must be set before the owners are placed. The list order is
    // also the chain order, as each part hangs on the one before it.
    if (asset_half == SECOND_SHEET_SET && type == 9) return {-2, -1, 0, 1, 2, 3, 4};
    if (asset_half == SECOND_SHEET_SET && type == 14) return {-1, -2, -3, 0, 1, 2};
    if (asset_half == SECOND_SHEET_SET && type == 15) return {0, 1, 2, 100, 101};
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

class PartsStage : public parts_test::PartRig {
protected:
    void place_owners() {
        const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 42, 43};
        int slot = 0;
        for (int type : types) {
            // Skipping before the slot is counted keeps the owners contiguous: 20 in the first
            // set, 22 in the second.
            if (asset_half == FIRST_SHEET_SET && (type == 5 || type == 19)) continue;  // none in the first set
            init_actor_at(map_enemy_pool, static_cast<int16_t>(slot), 0, 100.0 + 20 * slot, 150.0 + 5 * slot);
            Actor& a = map_enemy_pool[slot];
            a.facing = LEFT;
            const std::vector<int16_t> segments = segments_for(type);
            for (size_t i = 0; i < segments.size(); ++i) {
                // Starting angles spread by 100 a part, so a twelfth part is given 1100, past the
                // full turn of 1024.
                init_part(a.front_parts, static_cast<int16_t>(i), static_cast<int16_t>(type), i ? 24.0 : 0.0,
                          i % 2 ? 6.0 : -6.0, static_cast<int16_t>(100 * i), 0);
                ActorPart& p = a.front_parts[i];
                p.segment = segments[i];
                p.parent_part = static_cast<int16_t>(i == 0 ? -1 : i - 1);
                p.variant = static_cast<uint8_t>(i % 3);
            }
            a.front_part_count = static_cast<int16_t>(segments.size());
            ++slot;
        }
        owners_ = slot;
    }

    // Returns how many bullets, launched units and effects appeared.
    int run_lives(int16_t stage, int16_t half) {
        stage_number = stage;
        asset_half = half;
        // Below -511, so dim target markers may brighten.
        stage_timeline = -600;
        clear_object_pools();
        map_enemy_handlers[0] = scripted_owner;
        place_owners();
        int spawned = 0;
        for (play_frame = 1; play_frame < OWNER_GOES_AT + 20; ++play_frame) {
            player.x = 200.0 + (play_frame % 200);
            update_actors();
            update_enemy_bullets();
            update_effects_and_shake();
            // Adds what is alive on each frame, so a bullet that lives 30 frames counts 30 times;
            // only zero against non-zero is meaningful.
            spawned += live_bullets(-1) + live_launched(-1);
            clear_sound_requests();
            std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        }
        return spawned;
    }

    int owners_ = 0;
};

TEST_F(PartsStage, EveryCommonPartLivesAndDiesWithItsOwnerInBothSheetSets) {
    struct Case {
        int16_t stage, half;
    } cases[] = {{1, FIRST_SHEET_SET}, {2, FIRST_SHEET_SET}, {4, SECOND_SHEET_SET}, {5, SECOND_SHEET_SET}};
    for (const Case& c : cases) {
        const int spawned = run_lives(c.stage, c.half);
        EXPECT_GT(spawned, 0) << "stage " << c.stage;  // the weapons fired
        for (int slot = 0; slot < owners_; ++slot) {
            const Actor& a = map_enemy_pool[slot];
            EXPECT_EQ(a.state, STATE_FREE) << "stage " << c.stage << " owner " << slot;
            for (int i = 0; i < a.front_part_count; ++i) {
                const ActorPart& p = a.front_parts[i];
                // Dying and wrecked parts are accepted, since a wreck may outlast its owner; a
                // part still new or active has missed the owner's end.
                EXPECT_NE(p.state, STATE_ACTIVE) << "stage " << c.stage << " type " << p.type << " part " << i;
                EXPECT_NE(p.state, STATE_NEW) << "stage " << c.stage << " type " << p.type << " part " << i;
            }
        }
    }
}

}  // namespace
