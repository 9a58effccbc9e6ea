// A shot laid against one hit circle, for the stage-5, 6 and 7 tables of what
// a boss's circles take: a level-4 rifle shot with one circle, held still (no
// move, so only its circle is tested, not a sweep), put beside a circle of
// radius r centred at (x, y) from one side, half a pixel into it or half a
// pixel short of it; or the mech's body laid against a circle the same way.
// Half a pixel each side tells the radius to the pixel: one a pixel larger
// takes the shot from outside, one a pixel smaller misses the one inside (the
// overlap is strict, so a whole pixel outside would still miss a circle a
// pixel larger). The circle's centre sits on half pixels, so that the shot's
// circle, placed in whole pixels, lands exactly there. The view is centred
// on the circle, so that nothing is off screen. Then one hit pass runs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "records/game_state.h"
#include "records/maths.h"
#include "world/hit_detection.h"
#include "world/player_shots.h"

namespace stage_hits {

constexpr int32_t RIFLE_LEVEL_4_DAMAGE = 13;
constexpr double VIEW_HALF_WIDTH = 320.0, VIEW_HALF_HEIGHT = 240.0;
constexpr double HALF_PIXEL = 0.5;

// A point moved onto the half pixel at or below it.
inline double on_half_pixel(double v) { return std::floor(v) + HALF_PIXEL; }

inline const char* how_far(double overlap) { return overlap > 0.0 ? ", half a pixel in " : ", half a pixel out "; }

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

// The sides a shot or the mech comes from, as letters: a(bove), b(elow),
// l(eft), r(ight).
constexpr const char* ALL_SIDES = "ablr";
inline Side side_of(char letter) {
    switch (letter) {
    case 'b': return FROM_BELOW;
    case 'l': return FROM_LEFT;
    case 'r': return FROM_RIGHT;
    default: return FROM_ABOVE;
    }
}

// The view centred on (x, y).
inline void centre_view_on(double x, double y) {
    scroll_x = -(x - VIEW_HALF_WIDTH);
    scroll_y = -(y - VIEW_HALF_HEIGHT);
}

// Slot 0's rifle shot `overlap` px into the circle (negative: apart), its
// other circles cleared, the view on the circle; the circle's centre on half
// pixels. The shot's own circle is the rifle's as its first update left it.
inline PlayerShot& rifle_shot_against(double x, double y, int16_t radius, Side side, double overlap) {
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
    const double reach = radius + s.hit_radius[0] - overlap;
    double sx = x, sy = y;
    if (side == FROM_ABOVE) sy = y - reach;
    if (side == FROM_BELOW) sy = y + reach;
    if (side == FROM_LEFT) sx = x - reach;
    if (side == FROM_RIGHT) sx = x + reach;
    // Along the approach the shot lands on a whole pixel; across it, half a
    // pixel off the centre's line, which moves the distance by far less than
    // the half pixel either way.
    EXPECT_EQ(side == FROM_ABOVE || side == FROM_BELOW ? sy : sx,
              std::floor(side == FROM_ABOVE || side == FROM_BELOW ? sy : sx));
    sx = std::floor(sx);
    sy = std::floor(sy);
    s.hit_x[0] = static_cast<int16_t>(sx);
    s.hit_y[0] = static_cast<int16_t>(sy);
    s.x = sx;
    s.y = sy;
    return s;
}

// The mech's body as one circle of radius 14 (its three circles all on its
// point, which needs no whole pixels), `overlap` px into a circle of radius r centred at (x, y) from one
// side, its shield down, its reach circles empty, its armour full and not
// hurt or flashing; the view on the circle.
constexpr int16_t MECH_RADIUS = 14;
constexpr int16_t MECH_ARMOUR = 100;

inline void mech_against(double x, double y, int16_t radius, Side side, double overlap) {
    centre_view_on(x, y);
    const double reach = radius + MECH_RADIUS - overlap;
    double px = x, py = y;
    if (side == FROM_ABOVE) py = y - reach;
    if (side == FROM_BELOW) py = y + reach;
    if (side == FROM_LEFT) px = x - reach;
    if (side == FROM_RIGHT) px = x + reach;
    player.x = px;
    player.y = py;
    for (int k = 0; k < 3; ++k) {
        player.body_radius[k] = MECH_RADIUS;
        player.body_dx[k] = 0;
        player.body_dy[k] = 0;
        player.block_radius[k] = 0;
        player.block_x[k] = static_cast<int16_t>(px);
        player.block_y[k] = static_cast<int16_t>(py);
    }
    for (int k = 0; k < 4; ++k) player.shield_radius[k] = 0;
    player.shield_up = 0;
    player.hit_points = MECH_ARMOUR;
    player.hurt = 0;
    player.invulnerable_frames = 0;
    stage_phase = PHASE_PLAY;
}

}  // namespace stage_hits
