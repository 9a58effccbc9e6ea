// The base of the stage fixtures: an emptied world (actor_fixture.h) whose
// random sequence starts from the stage fixture's seed, with what every
// stage's set-piece tests use: placing a body, one frame of the enemy side as
// the play scene runs it, the sound requests of a frame, the live bullets and
// units of a kind, and the rand sequence read ahead to check how many values
// a stretch of play drew. Each stage's fixture sets its own map and globals.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "enemies/actor_driver.h"
#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "services/sound.h"
#include "tests/support/actor_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace stage_test {

template <unsigned Seed>
class StageWorld : public actor_test::ActorWorld {
protected:
    // The emptied world; the fixture's seed and no sound requested. A stage's
    // fixture calls this first and then sets its own map and globals.
    void SetUp() override {
        ActorWorld::SetUp();
        rt::srand(Seed);
        quiet();
    }

    // The view's left edge at world x, or its top-left corner at (left, top).
    static void view_at(double left) { scroll_x = -left; }
    static void view_at(double left, double top) {
        scroll_x = -left;
        scroll_y = -top;
    }

    static Actor& place(Actor* pool, int slot, int type, double x, double y) {
        init_actor_at(pool, static_cast<int16_t>(slot), static_cast<int16_t>(type), x, y);
        return pool[slot];
    }

    // One play frame of the enemy side. A fixture whose frame runs more
    // (stage 4's stage events) hides both with its own.
    static void frame() {
        update_actors();
        ++play_frame;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Sound requests and cool-downs cleared, so the next frame's requests show.
    static void quiet() {
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
    }
    static bool heard(int id) { return sound_requests[id] != 0; }

    // Live enemy bullets of a kind (any kind when negative).
    static int live_bullets(int kind) {
        int n = 0;
        for (const EnemyBullet& b : enemy_bullet_pool) n += b.state != STATE_FREE && (kind < 0 || b.kind == kind);
        return n;
    }
    static int live_in(const Actor* pool, int count, int type) {
        int n = 0;
        for (int i = 0; i < count; ++i) n += pool[i].state != STATE_FREE && pool[i].type == type;
        return n;
    }

    // The value rand gives after skipping `draws` values of the seed's
    // sequence; restarts the sequence, so a test reads the game's next value
    // before it calls this.
    static int rand_after(int draws) {
        rt::srand(Seed);
        for (int i = 0; i < draws; ++i) rt::rand();
        return rt::rand();
    }
};

}  // namespace stage_test
