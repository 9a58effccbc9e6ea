// A shot laid against one hit circle, for the stage-5, 6 and 7 tables of what
// a boss's circles take: a level-4 rifle shot with one circle, held still (no
// move, so only its circle is tested, not a sweep), put beside a circle of
// radius r centred at (x, y) from one side, overlapping it by a pixel or just
// touching it. The view is centred on the circle, so that neither the shot
// nor the target is off screen. Then one hit pass runs.
#pragma once

#include <gtest/gtest.h>

#include "records/game_state.h"
#include "records/maths.h"
#include "world/hit_detection.h"
#include "world/player_shots.h"

namespace stage_hits {

constexpr int32_t RIFLE_LEVEL_4_DAMAGE = 13;
constexpr double VIEW_HALF_WIDTH = 320.0, VIEW_HALF_HEIGHT = 240.0;

enum Side { FROM_ABOVE, FROM_BELOW, FROM_LEFT, FROM_RIGHT };

inline const char* side_name(Side side) {
    switch (side) {
        case FROM_ABOVE: return "from above";
        case FROM_BELOW: return "from below";
        case FROM_LEFT: return "from the left";
        case FROM_RIGHT: return "from the right";
    }
    return "?";
}

// The view centred on (x, y).
inline void centre_view_on(double x, double y) {
    scroll_x = -(x - VIEW_HALF_WIDTH);
    scroll_y = -(y - VIEW_HALF_HEIGHT);
}

// Slot 0's rifle shot `overlap` px into the circle (0: just touching, which
// misses, the overlap being strict), its other circles cleared, the view on
// the circle. The shot's own circle is the rifle's as its first update left it.
inline PlayerShot& rifle_shot_against(double x, double y, int16_t radius, Side side, int16_t overlap) {
    centre_view_on(x, y);
    spawn_player_shot(0, SHOT_RIFLE, 0, 4, x, y - 200.0);
    PlayerShot& s = player_shot_pool[0];
    s.age += 1;
    player_shot_handlers[SHOT_RIFLE](0);
    EXPECT_EQ(s.state, STATE_ACTIVE);
    EXPECT_EQ(s.damage, RIFLE_LEVEL_4_DAMAGE);
    EXPECT_GT(s.hit_radius[0], 0);
    for (int k = 1; k < PLAYER_SHOT_CIRCLES; ++k) s.hit_radius[k] = 0;
    s.speed = 0.0;
    const int reach = radius + s.hit_radius[0] - overlap;
    // Whole pixels: the tables' centres are whole.
    double sx = x, sy = y;
    if (side == FROM_ABOVE) sy = y - reach;
    if (side == FROM_BELOW) sy = y + reach;
    if (side == FROM_LEFT) sx = x - reach;
    if (side == FROM_RIGHT) sx = x + reach;
    s.hit_x[0] = static_cast<int16_t>(sx);
    s.hit_y[0] = static_cast<int16_t>(sy);
    s.x = sx;
    s.y = sy;
    return s;
}

}  // namespace stage_hits
