// Stage 6's set pieces on a small world: the stage-1 fixture's flat floor and
// long map, with stage 6's handler tables, the second sheet set, the stage
// clock at its start value and normal difficulty at rank 0. Tests place the
// bodies and the player themselves.
#pragma once

#include "records/stage_table.h"
#include "tests/support/stage1_fixture.h"

namespace stage6_test {

class Stage6World : public stage1_test::Stage1World {
protected:
    void SetUp() override {
        Stage1World::SetUp();
        stage_number = 6;
        asset_half = SECOND_SHEET_SET;
        map_columns = 200;
        stage_timeline = 360;
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = 0;
        enemy_gauge_max[0] = enemy_gauge_max[1] = 0;
    }

    // The boss placed at its arena cell, woken and faded in: the frame after
    // this one is age 1 of its fight. Slot 0 of the map enemies.
    static constexpr double BOSS_CELL_X = 5860.0, BOSS_CELL_Y = 300.0;
    static constexpr double BOSS_X = BOSS_CELL_X + 20.0, BOSS_Y = BOSS_CELL_Y + 196.0;
    static Actor& boss() { return map_enemy_pool[0]; }
    static ActorPart& boss_part(int i) { return boss().front_parts[i]; }
    static Actor& fighting_boss() {
        view_at(BOSS_X - 320.0);
        place(map_enemy_pool, 0, 11, BOSS_CELL_X, BOSS_CELL_Y);
        boss_triggers[1] = 1;
        stage_timeline = -600;
        frame();
        for (int i = 0; i < 500 && boss().brightness < 256; ++i) frame();
        return boss();
    }

    static int live_spawned(int type) { return live_in(spawned_unit_pool, 32, type); }
    static int live_map_enemies(int type) { return live_in(map_enemy_pool, 84, type); }

    // Frees every enemy bullet, so that a test counts only what follows.
    static void clear_bullets() {
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
    }
};

}  // namespace stage6_test
