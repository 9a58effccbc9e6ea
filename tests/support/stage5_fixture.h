// Stage 5's set pieces on a small world held in memory: a deck whose top is
// at y 2840 across a 56-column map, the view down at the deck, the flight's
// timeline at its start, the stage's handler tables, and one frame of the
// enemy side as the play scene runs it (optionally with the stage events).
// Tests place the bodies and the player themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "enemies/actor_driver.h"
#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "stages/stage_procs.h"
#include "tests/support/stage_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"

namespace stage5_test {

constexpr int DECK_ROW = 71;  // rows 71 to 79 solid: the deck's top at y 2840
constexpr double DECK_Y = 2840.0;
constexpr double VIEW_TOP = 2460.0;  // the view's bottom edge on the deck's first row
constexpr unsigned SEED = 4242;

class Stage5World : public stage_test::StageWorld<SEED> {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        stage_number = 5;
        asset_half = SECOND_SHEET_SET;
        map_columns = 56;
        map_rows = 80;
        for (int c = 0; c < map_columns; ++c) {
            for (int r = DECK_ROW; r < map_rows; ++r) set_collision(c, r, 1);
        }
        scroll_x = 0.0;
        scroll_y = -VIEW_TOP;
        player.x = 320.0;
        player.y = DECK_Y - 42.0;
        stage_timeline = 480;
        stage_event_value = 0;
        stage_phase = PHASE_PLAY;
        boss_state = BOSS_STATE_NONE;
        midboss_done = 0;
        background_fade = 0;
        music_request = MUSIC_STAGE;
        music_fade = 1000;
        play_frame = 0;
        scene_frame = 0;
        for (uint8_t& t : boss_triggers) t = 0;
    }

    // One play frame of the enemy side, the scene's frame counted with it
    // (hiding the base's frame and frames).
    static void frame() {
        update_actors();
        ++play_frame;
        ++scene_frame;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The enemy side, then the stage events, as the play scene runs them.
    static void frame_with_events() {
        update_actors();
        update_stage_events(5);
        ++play_frame;
        ++scene_frame;
    }

    static int live_effects(int kind) {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE && e.kind == kind;
        return n;
    }
    static int live_containers() {
        int n = 0;
        for (const ItemContainer& c : item_container_pool) n += c.state != STATE_FREE;
        return n;
    }
};

}  // namespace stage5_test
