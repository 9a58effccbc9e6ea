// Background scenery that follows a fraction of the camera's motion.
#include "stages/shared/parallax_object.h"

#include "enemies/enemy_steps.h"
#include "records/game_state.h"

namespace {

constexpr int32_t NEVER_OFF_SCREEN = 12800;
constexpr int32_t DRAW_BOX_X = 720, DRAW_BOX_Y = 80;

}  // namespace

void init_parallax_object(int slot) {
    Actor& a = scenery_pool[slot];
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.frame = 0;
    a.speed = 0.0;
    a.angle = 0;
    a.heading = 0;
    a.pattern = 0;
    a.target_x = a.x;
    a.target_y = a.y;
    enemy_steps::set_boxes(a, NEVER_OFF_SCREEN, NEVER_OFF_SCREEN, DRAW_BOX_X, DRAW_BOX_Y);
    // vx and vy hold the camera position here, not a velocity, so the travel is zero at first and
    // the object starts exactly at its spawn point.
    a.vx = -scroll_x;
    a.vy = -scroll_y;
}

void place_parallax_object(Actor& a, double numerator, double denominator) {
    // With 1 / 4, a camera that has moved 80 since the start shifts the object 20 from its base
    // point.
    a.x = (-scroll_x - a.vx) * numerator / denominator + a.target_x;
    a.y = (-scroll_y - a.vy) * numerator / denominator + a.target_y;
}
