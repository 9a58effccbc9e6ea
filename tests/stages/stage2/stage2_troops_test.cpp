// The stage-2 background troop rows: each follows its layer's fraction of the
// camera's travel and marches at its own pace, wraps round the map's width,
// and goes once the mech is down at y 1920.
#include <cmath>

#include "tests/support/stage2_fixture.h"

namespace {

constexpr int TROOP_PART = 39;

class Stage2Troops : public stage2_test::Stage2World {};

TEST_F(Stage2Troops, EachRowFollowsItsShareOfTheCameraAndMarchesAtItsPace) {
    struct Row {
        int type;
        double share, drift, drop;
        int first_frame;
    };
    const Row rows[] = {
        {0, 14.0 / 16.0, 0.3, 560.0, 0}, {1, 25.0 / 32.0, 0.6, 480.0, 1}, {2, 11.0 / 16.0, 0.9, 400.0, 2}};
    view_at(200.0, 100.0);
    for (int i = 0; i < 3; ++i) place(scenery_pool, i, rows[i].type, 1000.0 + 40.0 * i, 0.0);
    frame();
    // A few hundred frames of a camera that runs right and down, then back.
    double left = 200.0, top = 100.0;
    for (int f = 1; f < 400; ++f) {
        left += f < 250 ? 16.0 : -5.0;
        top += f < 100 ? 2.0 : 0.0;
        view_at(left, top);
        frame();
        for (int i = 0; i < 3; ++i) {
            const Actor& a = scenery_pool[i];
            const double marched = 1000.0 + 40.0 * i + rows[i].drift * (f + 1);
            EXPECT_NEAR(a.x, marched + (left - 200.0) * rows[i].share, 1e-6) << i << " " << f;
            EXPECT_NEAR(a.y, rows[i].drop + (top - 100.0) * rows[i].share, 1e-6) << i << " " << f;
            const ActorPart& troop = a.front_parts[0];
            EXPECT_EQ(troop.type, TROOP_PART);
            EXPECT_NEAR(troop.x, a.x - 400.0, 1e-6) << i << " " << f;
            // Its layer's two pictures in turn, two frames each.
            EXPECT_EQ(troop.frame % 3, rows[i].first_frame) << i;
            EXPECT_EQ(troop.frame / 3, (troop.age / 2) % 2) << i;
        }
    }
}

TEST_F(Stage2Troops, ARowPastTheMapsEndWrapsToTheFarLeftAndAllGoOnceTheMechIsDeep) {
    place(scenery_pool, 0, 2, 0.0, 0.0);
    frame();
    scenery_pool[0].target_x = map_columns * 40.0 + 760.0 - 0.5;  // the next step of 0.9 passes the end
    frame();
    EXPECT_EQ(scenery_pool[0].target_x, -760.0);
    EXPECT_EQ(scenery_pool[0].x, -760.0);
    player.y = 1919.0;
    frame();
    EXPECT_EQ(scenery_pool[0].state, STATE_ACTIVE);
    player.y = 1920.0;
    frame();
    EXPECT_EQ(scenery_pool[0].state, STATE_FREE);
    player.y = 500.0;
    frames(5);
    EXPECT_EQ(scenery_pool[0].state, STATE_FREE);
}

}  // namespace
