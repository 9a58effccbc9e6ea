// Three stage-2 set pieces that the stage's two big events set off. The
// terrain slab hangs invisible (only its three pieces show) until the
// gunship's death opens the barrier; then it tilts, falls and bursts into
// rubble below y 2000. The building and the knocked object wait for the
// walker boss's punch at full reach (stage_event_value 2000; the carrier's
// count never reaches it) and fly off to the left out of the view.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/stage2/handlers.h"
#include "world/effects.h"

using namespace enemy_steps;

namespace {

// Placement from the map cell, boxes and pictures.
struct PieceStart {
    // dx and dy are added to the position the record already has, so start_piece must run only
    // once per piece.
    double dx, dy;
    int32_t active_x, active_y, draw_x, draw_y;
};
constexpr PieceStart SLAB_START = {20.0, 220.0, 20000, 20000, 480, 480};
constexpr PieceStart BUILDING_START = {-20.0, 215.0, 480, 480, 80, 75};
constexpr PieceStart OBJECT_START = {-20.0, 165.0, 480, 480, 80, 75};
constexpr int32_t SET_OFF_FRAME = 1;

// The slab's pieces.
constexpr int16_t PART_TERRAIN = 30;
constexpr double TERRAIN_PIECE_X[] = {-260.0, -20.0, 220.0};
constexpr double TERRAIN_PIECE_Y = 180.0;

// The slab's fall and burst.
constexpr int TILT_EVERY = 4;
constexpr double SLAB_GRAVITY = static_cast<double>(0.15f);
constexpr double TURNS_BACK_BELOW_Y = 1840.0;
constexpr int TURN_BACK_STEP = 8;
constexpr double BURSTS_BELOW_Y = 2000.0;
// Shared by the blasts and the rubble: entry g is also the centre of SLAB_RUBBLE group g, so the
// two tables need the same length and order.
constexpr double BURST_AT[] = {-390.0, -260.0, -130.0, 0.0, 130.0, 260.0, 390.0};
constexpr int16_t BURST_SHAKE = 64;
// Rubble by group, left to right: pieces, first kind and how many kinds the
// sixth draw picks from (1: the kind is fixed and takes no draw).
struct RubbleGroup {
    int pieces;
    int16_t first_kind;
    int kinds;
};
// The groups add up to 34 pieces. {13, 3} picks kind 13, 14 or 15, {14, 2} picks 14 or 15, and
// {15, 1} is fixed at 15.
constexpr RubbleGroup SLAB_RUBBLE[] = {{4, 13, 3}, {6, 14, 2}, {4, 15, 1}, {6, 14, 2},
                                       {4, 13, 3}, {6, 15, 1}, {4, 13, 3}};
// The speed comes out between 56 / 9 and 83 / 9, about 6.2 to 9.2, and the direction between 704
// and 832. A piece starts up to 30 above or below and up to 50 to either side of its group's
// centre.
constexpr int SLAB_SPEED_SPREAD = 28, SLAB_SPEED_BASE = 56, SLAB_SPEED_DIVISOR = 9;
constexpr int SLAB_DIRECTION_SPREAD = 129, SLAB_DIRECTION_BASE = 704;
constexpr int SLAB_Y_SPREAD = 61, SLAB_Y_HALF = 30, SLAB_X_SPREAD = 101, SLAB_X_HALF = 50;

// The building's blast.
constexpr int16_t BUILDING_TILT = 64;
constexpr double BUILDING_BLAST_DY = 80.0;
constexpr int BUILDING_RUBBLE = 32;
// The speed runs from 0 to 91 / 6, about 15.2, so some pieces hardly move while others fly far.
// Directions run from 384 to 767.
constexpr int BUILDING_SPEED_SPREAD = 92, BUILDING_SPEED_DIVISOR = 6;
constexpr int BUILDING_DIRECTION_SPREAD = 384, BUILDING_DIRECTION_BASE = 384;
constexpr int BUILDING_Y_SPREAD = 201, BUILDING_Y_HALF = 100, BUILDING_X_SPREAD = 81, BUILDING_X_HALF = 40;
constexpr int16_t RUBBLE_KIND = 13, RUBBLE_KINDS = 3;
constexpr double BUILDING_FLIGHT_VX = 16.0, BUILDING_FLIGHT_VY = -8.0;
constexpr int16_t BUILDING_SHAKE = 64;

// The knocked object.
constexpr int16_t OBJECT_TILT = 960;
constexpr double OBJECT_FLIGHT_VX = 16.0;
constexpr int BLAST_EVERY = 6;
constexpr int16_t EFFECT_BLAST = 11;
constexpr double OBJECT_BLAST_DY = 40.0;

constexpr int32_t PUNCH_VALUE = 2000;
constexpr double GONE_LEFT_OF_VIEW = 80.0;
constexpr double FLIGHT_GRAVITY = static_cast<double>(0.15f);

// Leaves the piece without hit points, hit circles or hit mode, and with substate 0, which means
// it is still waiting to be set off.
void start_piece(Actor& a, int16_t slot, const PieceStart& s) {
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, 0);
    a.frame = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, s.active_x, s.active_y, s.draw_x, s.draw_y);
    a.foot_height = 0.0;
    a.x += s.dx;
    a.y += s.dy;
    a.facing = 0;
}

// Substate 1 marks the piece as set off. The conditions that trigger it stay true afterwards, so
// this mark is what keeps the handlers from setting it off again each frame.
void set_off(Actor& a) {
    a.frame = SET_OFF_FRAME;
    a.substate = 1;
}

// ---- the slab ---------------------------------------------------------------------

void burst_slab(Actor& a) {
    for (double d : BURST_AT) explode_large_ring(a.x + d, a.y);
    for (int g = 0; g < 7; ++g) {
        const RubbleGroup& group = SLAB_RUBBLE[g];
        for (int i = 0; i < group.pieces; ++i) {
            // Each draw has its own statement, which fixes the order: speed, direction, rotation,
            // y, x, then kind if the group has a choice. Reordering them, or drawing for a fixed
            // kind, would shift every later random number.
            const double speed = (rt::rand() % SLAB_SPEED_SPREAD + SLAB_SPEED_BASE) / double(SLAB_SPEED_DIVISOR);
            const int direction = rt::rand() % SLAB_DIRECTION_SPREAD + SLAB_DIRECTION_BASE;
            const int rotation = rt::rand() % ANGLE_STEPS;
            const double y = a.y + rt::rand() % SLAB_Y_SPREAD - SLAB_Y_HALF;
            const double x = (a.x + BURST_AT[g]) + rt::rand() % SLAB_X_SPREAD - SLAB_X_HALF;
            const int16_t kind =
                static_cast<int16_t>(group.kinds > 1 ? group.first_kind + rt::rand() % group.kinds : group.first_kind);
            spawn_effect_variant(kind, x, y, static_cast<int16_t>(rotation), static_cast<int16_t>(direction), speed, 0);
        }
    }
    start_screen_shake(BURST_SHAKE);
    // Freeing the slab is also the signal for its three pieces, which free themselves when they
    // see this state.
    a.state = STATE_FREE;
}

// The tilt grows by one step every fourth frame. Below y 1840 the slab swings back by eight steps
// a frame, far faster than it tilted. The burst test comes last, on the position just reached.
void fall_slab(Actor& a) {
    if (a.age % TILT_EVERY == 0) a.angle = static_cast<int16_t>(wrap_angle(a.angle + 1));
    a.y += a.vy;
    a.vy += SLAB_GRAVITY;
    if (a.y > TURNS_BACK_BELOW_Y) a.angle = static_cast<int16_t>(wrap_angle(a.angle - TURN_BACK_STEP));
    if (a.y > BURSTS_BELOW_Y) burst_slab(a);
}

// ---- the building and the object ------------------------------------------------------

bool punched() { return stage_event_value >= PUNCH_VALUE; }

// Flies on to the left; true once it has gone past the view's left edge.
bool fly_off(Actor& a) {
    // vx is held as a positive speed and subtracted, so larger values fly off to the left faster.
    a.x -= a.vx;
    a.y += a.vy;
    // The view's left edge is at -scroll_x in map coordinates: with scroll_x at -1000 the piece is
    // freed once its x is below 920. The result tells the caller to leave a freed record alone.
    if (a.x < -scroll_x - GONE_LEFT_OF_VIEW) {
        a.state = STATE_FREE;
        return true;
    }
    return false;
}

// Starts the flight with a leap: vy goes from -8 up by 0.15 a frame, so the building rises for 54
// moves, about 217 in height, while it travels 864 to the left, and then comes down.
void blow_up_building(Actor& a) {
    set_off(a);
    a.angle = BUILDING_TILT;
    explode_large_ring(a.x, a.y + BUILDING_BLAST_DY);
    for (int i = 0; i < BUILDING_RUBBLE; ++i) {
        const double speed = (rt::rand() % BUILDING_SPEED_SPREAD) / double(BUILDING_SPEED_DIVISOR);
        const int direction = rt::rand() % BUILDING_DIRECTION_SPREAD + BUILDING_DIRECTION_BASE;
        const int rotation = rt::rand() % ANGLE_STEPS;
        const double y = (a.y + BUILDING_BLAST_DY) + rt::rand() % BUILDING_Y_SPREAD - BUILDING_Y_HALF;
        const double x = a.x + rt::rand() % BUILDING_X_SPREAD - BUILDING_X_HALF;
        const int16_t kind = static_cast<int16_t>(RUBBLE_KIND + rt::rand() % RUBBLE_KINDS);
        spawn_effect_variant(kind, x, y, static_cast<int16_t>(rotation), static_cast<int16_t>(direction), speed, 1);
    }
    explode_medium(a.x, a.y, 0, 0);
    a.age = 0;
    a.vx = BUILDING_FLIGHT_VX;
    a.vy = BUILDING_FLIGHT_VY;
    start_screen_shake(BUILDING_SHAKE);
}

void knock_object(Actor& a) {
    set_off(a);
    a.angle = OBJECT_TILT;
    // With age at 0, the first trailing blast comes on the same frame as the knock, then one every
    // BLAST_EVERY frames.
    a.age = 0;
    a.vx = OBJECT_FLIGHT_VX;
    a.vy = 0.0;
    explode_medium(a.x, a.y, 0, 0);
}

}  // namespace

void stage2_falling_terrain_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) {
        start_piece(a, static_cast<int16_t>(slot), SLAB_START);
        for (int i = 0; i < 3; ++i) {
            init_part(a.back_parts, static_cast<int16_t>(i), PART_TERRAIN, TERRAIN_PIECE_X[i], TERRAIN_PIECE_Y, 0, 0);
        }
        a.back_part_count = 3;
    }
    if (a.state != STATE_ACTIVE) return;
    // The flag stays set once the barrier is open, so the substate test makes this happen once.
    // The fall begins in the same call.
    if (map_barrier_cleared == 1 && a.substate == 0) {
        set_off(a);
        a.age = 0;
        request_sound(SOUND_STAGE_47);
    }
    if (a.substate == 0) return;
    fall_slab(a);
}

// Keeps its place on the slab, so the visible pieces follow its fall and tilt without any motion
// of their own.
void stage2_falling_terrain_piece_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = SET_OFF_FRAME;
    }
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}

void stage2_building_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_piece(a, static_cast<int16_t>(slot), BUILDING_START);
    if (a.state != STATE_ACTIVE) return;
    if (punched() && a.substate == 0) blow_up_building(a);
    // fly_off runs only for a building that has been set off, and gravity is added after the move
    // and only if the record is still in use. The frame of the blast already counts as the first
    // frame of flight.
    if (a.substate == 1 && !fly_off(a)) a.vy += FLIGHT_GRAVITY;
}

void stage2_knocked_object_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_piece(a, static_cast<int16_t>(slot), OBJECT_START);
    if (a.state != STATE_ACTIVE) return;
    if (punched() && a.substate == 0) knock_object(a);
    if (a.substate == 1 && !fly_off(a)) {
        if (a.age % BLAST_EVERY == 0)
            spawn_effect(EFFECT_BLAST, a.x, a.y + OBJECT_BLAST_DY, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        a.vy += FLIGHT_GRAVITY;
    }
}
