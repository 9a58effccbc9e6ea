// A hand-made owner actor in map-enemy slot 0 carrying parts in its front
// list, in an emptied world with the view at the map's top left (0..640 by
// 0..420) and the player in the middle of it. Tests script the owner's fields
// over frames and call a part handler once per frame, as the driver does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "enemies/handler_tables.h"
#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "services/sound.h"
#include "tests/support/actor_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace parts_test {

enum { LEFT = 0, TURNING = 1, RIGHT = 2 };

class PartRig : public actor_test::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        rt::srand(1);
        quiet();
        stage_timeline = 0;
        make_owner(300.0, 200.0, LEFT);
    }

    Actor& owner() { return map_enemy_pool[0]; }
    ActorPart& part(int index) { return owner().front_parts[index]; }

    Actor& make_owner(double x, double y, int facing) {
        init_actor_at(map_enemy_pool, 0, 0, x, y);
        Actor& a = owner();
        a.state = STATE_ACTIVE;
        a.facing = facing;
        a.front_part_count = 0;
        return a;
    }

    ActorPart& add_part(int index, int type, double offset_x = 0.0, double offset_y = 0.0, int16_t angle = 0,
                        int16_t frame = 0) {
        init_part(owner().front_parts, static_cast<int16_t>(index), static_cast<int16_t>(type), offset_x, offset_y,
                  angle, frame);
        if (owner().front_part_count <= index) owner().front_part_count = static_cast<int16_t>(index + 1);
        return part(index);
    }

    // One frame of one part, or of every part in list order.
    void step(PartHandler handler, int index) { handler(map_enemy_pool, 0, owner().front_parts, index); }
    void step_all(PartHandler handler) {
        for (int i = 0; i < owner().front_part_count; ++i) {
            if (part(i).state != STATE_FREE) step(handler, i);
        }
    }
    void run(PartHandler handler, int index, int frames) {
        for (int f = 0; f < frames; ++f) step(handler, index);
    }

    // Sound requests and cool-downs cleared, so each frame's requests show.
    void quiet() {
        clear_sound_requests();
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
    }
    bool heard(int id) const { return sound_requests[id] != 0; }

    static int live_bullets(int kind) {
        int n = 0;
        for (const EnemyBullet& b : enemy_bullet_pool) n += b.state != STATE_FREE && (kind < 0 || b.kind == kind);
        return n;
    }
    static int live_launched(int type) {
        int n = 0;
        for (const Actor& a : launched_unit_pool) n += a.state != STATE_FREE && (type < 0 || a.type == type);
        return n;
    }
    static int live_effects(int kind) {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE && (kind < 0 || e.kind == kind);
        return n;
    }
    // The bullets spawned so far go: each test frame then shows only its own.
    static void clear_bullets() { clear_enemy_bullet_pool(); }
};

}  // namespace parts_test
