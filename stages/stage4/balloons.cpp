// The stage-4 background balloons: three layers drifting with the camera at
// their own parallax rates, drawn between the far and the middle background.
// A layer draws nothing itself; it carries two balloon sprites 800 px apart.
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "stages/shared/parallax_object.h"
#include "stages/stage4/handlers.h"

namespace {

struct BalloonLayer {
    double numerator, denominator;  // the share of the camera's travel the layer follows
    double drop;                    // its base point below the spawn point
    int16_t picture;                // the layer's balloon image
};

// By scenery type: 0 the far layer, 1 the middle one, 2 the near one.
constexpr BalloonLayer FAR_LAYER = {14.0, 16.0, 1140.0, 0};
constexpr BalloonLayer MID_LAYER = {25.0, 32.0, 980.0, 1};
constexpr BalloonLayer NEAR_LAYER = {11.0, 16.0, 820.0, 2};

constexpr double BASE_LEFT_OF_SPAWN = 4522.0;
constexpr int16_t PART_BALLOON = 36;
constexpr double BALLOON_OFFSETS_X[2] = {-400.0, 400.0};
constexpr int32_t BALLOON_DRAW_X = 320, BALLOON_DRAW_Y = 71;

void update_balloon_layer(int slot, const BalloonLayer& layer) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        init_parallax_object(slot);
        for (int16_t i = 0; i < 2; ++i)
            init_part(a.front_parts, i, PART_BALLOON, BALLOON_OFFSETS_X[i], 0.0, 0, layer.picture);
        a.front_part_count = 2;
        a.target_x -= BASE_LEFT_OF_SPAWN;
        a.target_y += layer.drop;
    }
    if (a.state != STATE_ACTIVE) return;
    a.frame = 0;
    place_parallax_object(a, layer.numerator, layer.denominator);
}

}  // namespace

void stage4_balloons_far_update(int slot) { update_balloon_layer(slot, FAR_LAYER); }

void stage4_balloons_mid_update(int slot) { update_balloon_layer(slot, MID_LAYER); }

void stage4_balloons_near_update(int slot) { update_balloon_layer(slot, NEAR_LAYER); }

void stage4_balloon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        clear_part_hit_circles(parts, index);
        p.draw_margin_x = BALLOON_DRAW_X;
        p.draw_margin_y = BALLOON_DRAW_Y;
    }
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}
