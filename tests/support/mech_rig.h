// The player's mech on a tiny map written by the test, driven frame by frame
// with chosen buttons as the frame's mech input, as the play scene drives it
// (no window, no sound).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "services/input_replay.h"
#include "services/sound.h"
#include "tests/support/map_fixture.h"
#include "world/effects.h"
#include "world/fmf_map.h"
#include "world/player_mech.h"
#include "world/stage_load.h"

namespace test_support {

// Logical buttons as a mask, one bit per binding slot.
constexpr unsigned HOLD_NONE = 0;
constexpr unsigned HOLD_LEFT = 1u << BIND_LEFT, HOLD_UP = 1u << BIND_UP, HOLD_RIGHT = 1u << BIND_RIGHT;
constexpr unsigned HOLD_DOWN = 1u << BIND_DOWN, HOLD_FIRE = 1u << BIND_FIRE, HOLD_JUMP = 1u << BIND_JUMP;
constexpr unsigned HOLD_SHIELD = 1u << BIND_SHIELD, HOLD_SPECIAL = 1u << BIND_SPECIAL;

class MechRig {
public:
    // Loads the map, starts a stage (2 unless told: its walk speed is the
    // plain one) in free play and puts the mech at the start marker.
    bool start(const std::vector<std::vector<int>>& rows, int16_t stage = 2) {
        build_sin_cos_tables();
        menu_cursors[0] = MODE_START;
        demo_replay_playing = 0;
        se_volume = 0;
        reset_new_game();
        stage_number = stage;
        start_stage(stage);
        buttons_ = MechButtons{};
        if (!map_.load(rows)) return false;
        stage_phase = PHASE_PLAY;
        play_frame = 0;
        scene_frame = 0;
        return true;
    }

    // One frame with the buttons of `held` down: each held button's hold
    // count goes up by one, the others go to 0, and the mech updates on them.
    void frame(unsigned held) {
        for (int slot : {BIND_LEFT, BIND_UP, BIND_RIGHT, BIND_DOWN, BIND_FIRE, BIND_JUMP, BIND_SHIELD, BIND_SPECIAL}) {
            int32_t& count = hold_count(buttons_, slot);
            if (held & (1u << slot)) {
                if (count < HOLD_COUNT_MAX) count += 1;
            } else {
                count = 0;
            }
        }
        for (int& request : sound_request_copy_) request = 0;
        clear_sound_requests();
        update_player(buttons_);
        for (int id = 0; id < SOUND_COUNT; ++id) sound_request_copy_[id] = sound_requests[id];
        for (int16_t& cooldown : sound_cooldowns) cooldown = 0;
        play_frame += 1;
        scene_frame += 1;
    }

    void frames(int count, unsigned held) {
        for (int i = 0; i < count; ++i) frame(held);
    }

    // The buttons of the last frame, for the updates that follow the mech's.
    const MechButtons& buttons() const { return buttons_; }

    // The buttons of `held` as a first-frame press and the others up (for the
    // queries that read the buttons without a frame).
    static MechButtons pressed(unsigned held) {
        MechButtons buttons{};
        for (int slot : {BIND_LEFT, BIND_UP, BIND_RIGHT, BIND_DOWN, BIND_FIRE, BIND_JUMP, BIND_SHIELD, BIND_SPECIAL}) {
            hold_count(buttons, slot) = (held & (1u << slot)) ? 1 : 0;
        }
        return buttons;
    }

    // The field of a binding slot (one of the eight above).
    static int32_t& hold_count(MechButtons& buttons, int slot) {
        int32_t MechButtons::*const fields[] = {
            &MechButtons::left,   &MechButtons::up,   &MechButtons::right,  &MechButtons::down,
            &MechButtons::fire,   &MechButtons::jump, &MechButtons::shield, nullptr,
            &MechButtons::special};
        return buttons.*fields[slot];
    }

    bool sound_requested(int id) const { return sound_request_copy_[id] != 0; }

    static int live_effects(int kind) {
        int count = 0;
        for (const Effect& effect : effect_pool) count += effect.state != 0 && effect.kind == kind;
        return count;
    }

private:
    CollisionMapFixture map_;
    MechButtons buttons_{};
    int sound_request_copy_[SOUND_COUNT] = {};
};

}  // namespace test_support
