// The stage-2 background troops: three rows of allied soldiers marching right
// behind the battlefield, each on its own parallax layer. A row draws nothing
// itself; it carries one troop sprite 400 px to its left and wraps round the
// map's width. The rows are gone once the mech has gone down to y 1920.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "stages/shared/parallax_object.h"
#include "stages/stage2/handlers.h"
#include "world/fmf_map.h"

namespace {

struct TroopLayer {
    double numerator, denominator;  // the share of the camera's travel the row follows
    double drift;                   // its own march to the right, per frame
    double drop;                    // its base point below the spawn point
    int16_t first_frame;            // the layer's troop picture; +3 is its second step
};

// The far row follows the camera most closely and marches slowest.
constexpr TroopLayer FAR_ROW = {14.0, 16.0, 0.3, 560.0, 0};
constexpr TroopLayer MID_ROW = {25.0, 32.0, 0.6, 480.0, 1};
constexpr TroopLayer NEAR_ROW = {11.0, 16.0, 0.9, 400.0, 2};

constexpr int16_t PART_TROOP = 39;
constexpr double TROOP_OFFSET_X = -400.0;
constexpr double WRAP_MARGIN = 760.0;
constexpr double ROWS_GONE_BELOW_Y = 1920.0;

constexpr int16_t TROOP_PICTURES = 3;
constexpr int32_t TROOP_DRAW_X = 320, TROOP_DRAW_Y = 71;

void update_troop_row(int slot, const TroopLayer& layer) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        init_parallax_object(slot);
        init_part(a.front_parts, 0, PART_TROOP, TROOP_OFFSET_X, 0.0, 0, layer.first_frame);
        a.front_part_count = 1;
        a.target_y += layer.drop;
    }
    if (a.state != STATE_ACTIVE) return;
    a.frame = 0;
    a.target_x += layer.drift;
    if (a.target_x > map_columns * MAP_CELL_SIZE + WRAP_MARGIN) a.target_x = -WRAP_MARGIN;
    place_parallax_object(a, layer.numerator, layer.denominator);
    if (player.y >= ROWS_GONE_BELOW_Y) a.state = STATE_FREE;
}

}  // namespace

void stage2_ally_troops_far_update(int slot) { update_troop_row(slot, FAR_ROW); }

void stage2_ally_troops_mid_update(int slot) { update_troop_row(slot, MID_ROW); }

void stage2_ally_troops_near_update(int slot) { update_troop_row(slot, NEAR_ROW); }

void stage2_ally_troop_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.draw_margin_x = TROOP_DRAW_X;
        p.draw_margin_y = TROOP_DRAW_Y;
    }
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    // The row's two pictures in turn, two frames each.
    p.frame = p.frame % TROOP_PICTURES + ((p.age / 2) % 2) * TROOP_PICTURES;
    attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}
