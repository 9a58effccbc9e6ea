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

    static int live_spawned(int type) { return live_in(spawned_unit_pool, 32, type); }
    static int live_map_enemies(int type) { return live_in(map_enemy_pool, 84, type); }

    // Frees every enemy bullet, so that a test counts only what follows.
    static void clear_bullets() {
        for (EnemyBullet& b : enemy_bullet_pool) b.state = STATE_FREE;
    }
};

}  // namespace stage6_test
