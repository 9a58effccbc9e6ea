// Hits between shots, bullets, actors, items and the mech: which touch (what
// a touch does is world/hit_rules.cpp's). The order of the tests within a
// frame is part of the behaviour: a shot spent on one actor no
// longer hits the next, and the homing target is the nearest point offered
// before a test returned.
#include "world/hit_detection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/circle_geometry.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/hit_rules.h"
#include "world/items.h"
#include "world/player_shots.h"
#include "world/score.h"

namespace {

constexpr int BODY_CIRCLES = 3;
constexpr int SHIELD_CIRCLES = 4;
constexpr int BLOCK_CIRCLES = 3;

// Shots.
constexpr int16_t FUSE_AFTER_CONTACT = 8;
constexpr double HOMING_PASSES_ARMOUR_WITHIN_SQ = 19600.0;  // 140 px
constexpr double SLIM_RADIUS = 1.0;
constexpr int BODY_CULL_MARGIN = 160;
constexpr int MELEE_BODY_REACH = 4;

// An actor that hurts the mech by contact takes this itself.
constexpr int CONTACT_SELF_DAMAGE = 50;

// The beam against walls.
constexpr int BEAM_PROBE_POINTS = 4;
constexpr double BEAM_PROBE_STEP = 25.0;
constexpr int16_t EFFECT_BEAM_WALL = 22;

bool shield_in_place() { return player.shield_up == 1 && player.shield_hold < 0; }

int part_count(int16_t count, int capacity) {
    if (count < 0) return 0;
    return count > capacity ? capacity : count;
}

struct PartList {
    ActorPart* parts;
    int count;
};

// The back list, then the front list.
void part_lists(Actor& a, PartList (&lists)[2]) {
    lists[PART_LIST_BACK] = {a.back_parts, part_count(a.back_part_count, BACK_PART_COUNT)};
    lists[PART_LIST_FRONT] = {a.front_parts, part_count(a.front_part_count, FRONT_PART_COUNT)};
}

struct Centre {
    double x, y;
};

Centre body_centre(const Actor& a, int c) {
    return {offset_x_mirrored(a.facing_sign, a.x, a.hit_dx[c], a.hit_dy[c], a.angle),
            offset_y_mirrored(a.facing_sign, a.y, a.hit_dx[c], a.hit_dy[c], a.angle) + a.draw_offset_y};
}

// A part's circles share its angle: the tables are read once for all of
// them, and each centre comes out exactly as offset_x_side_mirrored and
// offset_y_side_mirrored (plus the draw offset) give it, step for step, x and
// y side by side in the two lanes of a pair (the compilers we build with both
// know these vectors; each lane takes the very operations the scalar would).
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

struct Turn {
    Pair along;  // the angle's cosine and sine
    Pair left;   // a quarter turn on, for an across offset above 0
    Pair right;  // a quarter turn back, for one below 0
};

Turn turn_of(int angle) {
    const int along = wrap_angle(angle);
    const int left = wrap_angle(angle + ANGLE_QUARTER_TURN);
    const int right = wrap_angle(angle - ANGLE_QUARTER_TURN);
    return {Pair{cos_table[along], sin_table[along]}, Pair{cos_table[left], sin_table[left]},
            Pair{cos_table[right], sin_table[right]}};
}

// The draw offset is added to y alone: x takes -0, which leaves every value
// as it is.
Pair part_centre(const ActorPart& p, const Turn& turn, int c) {
    const double along = p.hit_dx[c];
    const double across = p.facing_sign * static_cast<double>(p.hit_dy[c]);
    Pair along_offset = {0.0, 0.0};
    if (along != 0.0) along_offset = turn.along * Pair{along, along};
    Pair across_offset = {0.0, 0.0};
    if (across > 0.0) {
        across_offset = turn.left * Pair{across, across};
    } else if (across < 0.0) {
        across_offset = turn.right * Pair{-across, -across};
    }
    return ((Pair{p.x, p.y} + along_offset) + across_offset) + Pair{-0.0, static_cast<double>(p.draw_offset_y)};
}

// --- what each hit mode does ---

bool body_mode_stops_shots(int16_t mode) { return mode == BODY_HIT_ARMOURED || mode == BODY_HIT_ARMOURED_AFAR; }
// The odd modes touch (7 excepted), and the armoured body.
bool body_mode_offers_contact(int16_t mode) {
    return (mode % 2 == 1 || mode == BODY_HIT_ARMOURED) && mode != BODY_HIT_PARTS_ONLY;
}
bool body_mode_in_melee_reach(int16_t mode) {
    return mode == BODY_HIT_SHOTS_ONLY || mode == BODY_HIT_DEFAULT || mode == BODY_HIT_DEFAULT_TOO ||
           mode == BODY_HIT_PARTS_ONLY;
}
bool part_mode_takes_damage(int16_t mode) {
    return mode == PART_HIT_TAKES_DAMAGE || mode == PART_HIT_TAKES_DAMAGE_PUSHES;
}
// Homing missiles lock onto parts that take damage, or pass it on, and onto
// the armour modes above 6.
bool part_mode_offers_homing(int16_t mode) { return mode == PART_HIT_TO_ACTOR || mode >= PART_HIT_TAKES_DAMAGE; }
bool part_mode_touches_player(int16_t mode) {
    return mode == PART_HIT_HURTS_ONCE || mode == PART_HIT_ARMOUR_PUSHES || mode == PART_HIT_TO_ACTOR ||
           mode == PART_HIT_TAKES_DAMAGE_PUSHES || mode == PART_HIT_ARMOUR_HURTS_ONCE;
}
bool part_mode_hurts_once(int16_t mode) { return mode == PART_HIT_HURTS_ONCE || mode == PART_HIT_ARMOUR_HURTS_ONCE; }
bool part_mode_in_melee_reach(int16_t mode) {
    return mode == PART_HIT_TO_ACTOR || mode == PART_HIT_TAKES_DAMAGE || mode == PART_HIT_TAKES_DAMAGE_PUSHES;
}

// --- shots against actors ---

// Only a shot searching for its target takes the offer.
inline bool takes_homing_offers(const PlayerShot& s) { return s.homing_state == 1 || s.homing_state == 2; }

void offer_homing_target(PlayerShot& s, Centre c) {
    if (s.homing_state == 1) {
        s.target_x = c.x;
        s.target_y = c.y;
        s.homing_state = 2;
    } else if (s.homing_state == 2) {
        const double nx = c.x - s.x, ny = c.y - s.y;
        const double tx = s.target_x - s.x, ty = s.target_y - s.y;
        if (nx * nx + ny * ny < tx * tx + ty * ty) {
            s.target_x = c.x;
            s.target_y = c.y;
        }
    }
}

bool shot_cannot_hit_actors(const PlayerShot& s) { return s.hit_delay >= 1 && s.hit_delay < SHOT_FUSE_ARMED; }

bool homing_passes_armour(const PlayerShot& s) {
    return s.homing_state > 0 && s.target_distance_sq <= HOMING_PASSES_ARMOUR_WITHIN_SQ;
}

// --- where circles can reach ---
//
// Every test of the pass is a strict overlap of two circles, one of them
// perhaps swept back along its last move. A box holds every point that one
// side's circles can cover this frame; when two boxes lie farther apart than
// BOX_SPARE on either axis no pair of their circles can overlap, so the
// per-circle tests are skipped with the same outcome. Nothing the pass does
// moves a shot, the mech, an actor or a part, so the boxes are measured once
// per pass, and an actor's once per actor; circle centres are worked out
// only for what a box lets through, once, and reused by every test after.
// The spare pixel covers the rounding of the centres and of the probe row,
// which stays far below it while places are within PLACE_LIMIT and moves
// within MOVE_LIMIT; beyond those (or not a number) a box is the whole plane
// and nothing is skipped.

constexpr double BOX_SPARE = 1.0;
constexpr double PLACE_LIMIT = 16777216.0;  // 2^24 px
constexpr double MOVE_LIMIT = 1048576.0;    // 2^20 px in a frame
constexpr double FAR = std::numeric_limits<double>::infinity();

struct Box {
    double min_x, max_x, min_y, max_y;
};

constexpr Box WHOLE_PLANE{-FAR, FAR, -FAR, FAR};
constexpr Box NO_PLACE{FAR, -FAR, FAR, -FAR};

bool boxes_apart(const Box& a, const Box& b) {
    return a.max_x + BOX_SPARE < b.min_x || b.max_x + BOX_SPARE < a.min_x || a.max_y + BOX_SPARE < b.min_y ||
           b.max_y + BOX_SPARE < a.min_y;
}

void grow_box(Box& box, const Box& more) {
    if (more.min_x < box.min_x) box.min_x = more.min_x;
    if (more.max_x > box.max_x) box.max_x = more.max_x;
    if (more.min_y < box.min_y) box.min_y = more.min_y;
    if (more.max_y > box.max_y) box.max_y = more.max_y;
}

// The box of everything within reach of the point (x, y).
Box box_around(double x, double y, double reach) {
    if (!(std::abs(x) < PLACE_LIMIT && std::abs(y) < PLACE_LIMIT)) return WHOLE_PLANE;
    return {x - reach, x + reach, y - reach, y + reach};
}

// How far an actor's or a part's circles can reach from its place: an offset
// (along, across) turned by any angle moves a centre by at most |along| +
// |across| on each axis (the angle tables stay within -1..1), and the
// overlap test squares the summed radii, so a radius counts by its size
// whatever its sign. A mirroring sign scales its offset. The largest size in
// each row (radius, along, across) bounds the sum for every circle, and the
// rows' extremes over several parts bound every one of them.
constexpr int ROW_LANES = 8;
constexpr int ROWS = 3;
// Where each row's six cells lie among its eight lanes: the radius and along
// rows are read from their starts (the two lanes past their ends hold the next
// row's first cells), the across row so as to end where it ends, all within
// the three rows' 36 bytes.
constexpr int ROW_FIRST_LANE[ROWS] = {0, 0, ROW_LANES - ACTOR_HIT_CIRCLES};

// A row read as eight lanes, which the processor takes at once (the compilers
// we build with both know these vectors).
typedef int16_t Lanes __attribute__((vector_size(ROW_LANES * sizeof(int16_t))));

Lanes lanes_at(const unsigned char* bytes) {
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

// The extremes of each row over one record or several.
struct RowExtremes {
    Lanes high[ROWS] = {};
    Lanes low[ROWS] = {};
};

template <typename Record>
void gather_rows(RowExtremes& extremes, const Record& r) {
    static_assert(offsetof(Record, hit_dx) == offsetof(Record, hit_radius) + sizeof r.hit_radius &&
                      offsetof(Record, hit_dy) == offsetof(Record, hit_dx) + sizeof r.hit_dx,
                  "the three rows lie one after another");
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&r);
    const Lanes rows[ROWS] = {
        lanes_at(bytes + offsetof(Record, hit_radius)),
        lanes_at(bytes + offsetof(Record, hit_dx)),
        lanes_at(bytes + offsetof(Record, hit_dy) + sizeof r.hit_dy - sizeof(Lanes)),
    };
    for (int row = 0; row < ROWS; ++row) {
        extremes.high[row] = rows[row] > extremes.high[row] ? rows[row] : extremes.high[row];
        extremes.low[row] = rows[row] < extremes.low[row] ? rows[row] : extremes.low[row];
    }
}

int row_size(const RowExtremes& extremes, int row) {
    int high = 0, low = 0;
    for (int i = ROW_FIRST_LANE[row]; i < ROW_FIRST_LANE[row] + ACTOR_HIT_CIRCLES; ++i) {
        if (extremes.high[row][i] > high) high = extremes.high[row][i];
        if (extremes.low[row][i] < low) low = extremes.low[row][i];
    }
    return high > -low ? high : -low;
}

// How far the circles reach: the radius row, the along row scaled by its
// mirroring, the across row by its.
int rows_reach(const RowExtremes& extremes, int along_scale, int across_scale) {
    return row_size(extremes, 0) + row_size(extremes, 1) * along_scale + row_size(extremes, 2) * across_scale;
}

template <typename Record>
int circles_reach(const Record& r, int along_scale, int across_scale) {
    RowExtremes extremes{};
    gather_rows(extremes, r);
    return rows_reach(extremes, along_scale, across_scale);
}

// A shot's circles cover their probe rows: every probe point lies within the
// shot's speed of its circle, back along its move. Slim shots count as radius
// 1 against armour, so a radius never counts below that. A homing shot
// searching for its target is offered every centre, so nothing may be skipped
// for it. With the sweep's turn known, each circle's box spans just its move
// back (the probe points lie on that line, their rounding far below the spare
// pixel: places are 16-bit, the row at most MOVE_LIMIT long with steps of at
// least 2 px); without it, the move in every direction.
Box shot_box(const PlayerShot& s, const SweepTurn* turn) {
    if (s.homing_state == 1 || s.homing_state == 2) return WHOLE_PLANE;
    const double move = s.speed > 0.0 ? s.speed : 0.0;
    if (!(move < MOVE_LIMIT)) return WHOLE_PLANE;
    const double back_x = turn ? move * turn->back_cos : 0.0;
    const double back_y = turn ? move * turn->back_sin : 0.0;
    const double spread = turn ? 0.0 : move;
    const double low_x = (back_x < 0.0 ? back_x : 0.0) - spread, high_x = (back_x > 0.0 ? back_x : 0.0) + spread;
    const double low_y = (back_y < 0.0 ? back_y : 0.0) - spread, high_y = (back_y > 0.0 ? back_y : 0.0) + spread;
    Box box = NO_PLACE;
    for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
        if (s.hit_radius[k] == 0) continue;
        const double radius = s.hit_radius[k] > SLIM_RADIUS ? s.hit_radius[k] : SLIM_RADIUS;
        const double x = s.hit_x[k], y = s.hit_y[k];
        grow_box(box, Box{x + low_x - radius, x + high_x + radius, y + low_y - radius, y + high_y + radius});
    }
    return box;
}

// The mech's reach circles; its body circles, and the shield's while it is in
// place (the pass neither raises nor lowers it).
Box block_box() {
    Box box = NO_PLACE;
    for (int k = 0; k < BLOCK_CIRCLES; ++k) {
        grow_box(box, box_around(player.block_x[k], player.block_y[k], std::abs(player.block_radius[k])));
    }
    return box;
}

Box mech_box() {
    Box box = NO_PLACE;
    for (int k = 0; k < BODY_CIRCLES; ++k) {
        grow_box(box, box_around(player.x + player.body_dx[k], player.y + player.body_dy[k],
                                 std::abs(player.body_radius[k])));
    }
    if (!shield_in_place()) return box;
    for (int k = 0; k < SHIELD_CIRCLES; ++k) {
        grow_box(box, box_around(player.shield_x[k], player.shield_y[k], std::abs(player.shield_radius[k])));
    }
    return box;
}

// A shot as the pass tests it: its box, and the turn of its sweep (its angle
// is the same for the whole pass), worked out with the box or, for a shot
// measured without it, at the first test that walks its probe row.
struct ShotPass {
    Box box;
    bool turned;
    SweepTurn turn;
};

const SweepTurn& shot_turn(ShotPass& shot, const PlayerShot& s) {
    if (!shot.turned) {
        shot.turn = sweep_turn(s.angle);
        shot.turned = true;
    }
    return shot.turn;
}

// The turn is worked out now for a shot that will be tested (in flight, with
// a move), so that its box follows its move; for the others the box spreads
// the move every way.
ShotPass shot_pass(const PlayerShot& s, bool tested = true) {
    if (!tested || !(s.speed > 0.0)) return ShotPass{shot_box(s, nullptr), false, SweepTurn{}};
    const SweepTurn turn = sweep_turn(s.angle);
    return ShotPass{shot_box(s, &turn), true, turn};
}

// What the pass measures once, before the first pool. A shot not in flight
// now cannot take flight during the pass (only a shot being tested goes back
// to flying), so the box around those in flight holds every shot the pools'
// tests take; the pass moves neither a shot nor the mech, nor raises or
// lowers the shield, and a homing shot it offers a target to stays homing.
struct PassBoxes {
    Box block;
    Box mech;
    ShotPass shots[PLAYER_SHOT_COUNT];
    Box all_shots;
};

PassBoxes pass_boxes;

void measure_pass(PassBoxes& out) {
    out.block = block_box();
    out.mech = mech_box();
    out.all_shots = NO_PLACE;
    for (int j = 0; j < PLAYER_SHOT_COUNT; ++j) {
        const PlayerShot& s = player_shot_pool[j];
        out.shots[j] = shot_pass(s, s.state == STATE_ACTIVE);
        if (s.state == STATE_ACTIVE) grow_box(out.all_shots, out.shots[j].box);
    }
}

// An actor's place this pass: the boxes of its body and of its parts, each
// part's place in a row of its own (so that a test runs through the places
// without reading the big part records), and the circles of the body and of
// each part once a test needs them.
constexpr int PART_LISTS = 2;
static_assert(BACK_PART_COUNT <= 64 && FRONT_PART_COUNT <= 64, "a list's parts fit one mask");

// A part's circle centres and the box around its circles, each by its
// radius's size whatever its sign.
struct PartCircles {
    Centre centre[ACTOR_HIT_CIRCLES];
    Box box;
};

struct ActorPlace {
    Box body_box;
    bool body_centred;
    Centre body[ACTOR_HIT_CIRCLES];
    Box parts_box;       // around every part a test takes: state 2, a frame
    Box box;             // the body's and the parts'
    double parts_reach;  // no such part's circles reach farther from its place
    int count[PART_LISTS];
    uint64_t live[PART_LISTS];      // the parts a test takes, one bit each
    uint64_t measured[PART_LISTS];  // the parts whose circles are measured
    // The sizes of the radius, along and across rows (the last scaled by the
    // mirroring) over those parts; the radius's is FAR when the box is the
    // whole plane.
    double radius_size, along_size, across_size;
    uint64_t turned[PART_LISTS];  // the parts whose turned reach is worked out
    // The places (y with the draw offset).
    double x[PART_LISTS][FRONT_PART_COUNT];
    double y[PART_LISTS][FRONT_PART_COUNT];
    Centre turned_reach[PART_LISTS][FRONT_PART_COUNT];
    PartCircles circles[PART_LISTS][FRONT_PART_COUNT];
};

// The first part of a mask (not empty).
int first_part(uint64_t parts) { return __builtin_ctzll(parts); }

ActorPlace pass_place;   // the actor the pass is at
ActorPlace loose_place;  // for the tests called on their own

// A centre that is not a number may be left out of the box, as a place may.
void measure_part_circles(const ActorPart& p, PartCircles& out) {
    const Turn turn = turn_of(p.angle);
    Pair low = {FAR, FAR}, high = {-FAR, -FAR};
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const Pair centre = part_centre(p, turn, c);
        out.centre[c] = {centre[0], centre[1]};
        const double size = std::abs(p.hit_radius[c]);
        const Pair circle_low = centre - Pair{size, size}, circle_high = centre + Pair{size, size};
        low = low < circle_low ? low : circle_low;
        high = high > circle_high ? high : circle_high;
    }
    const bool bounded =
        low[0] > -PLACE_LIMIT && high[0] < PLACE_LIMIT && low[1] > -PLACE_LIMIT && high[1] < PLACE_LIMIT;
    out.box = bounded ? Box{low[0], high[0], low[1], high[1]} : WHOLE_PLANE;
}

const PartCircles& part_circles(ActorPlace& place, int list, int i, const ActorPart& p) {
    const uint64_t bit = uint64_t{1} << i;
    if (!(place.measured[list] & bit)) {
        measure_part_circles(p, place.circles[list][i]);
        place.measured[list] |= bit;
    }
    return place.circles[list][i];
}

const Centre* body_centres(const Actor& a, ActorPlace& place) {
    if (!place.body_centred) {
        for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) place.body[c] = body_centre(a, c);
        place.body_centred = true;
    }
    return place.body;
}

// The tests take only parts in state 2 with a frame; the pass never sets a
// part's frame, and a part it changes leaves state 2, never enters it. The
// parts' box spans their places, grown by a reach none of them exceeds; a
// place beyond PLACE_LIMIT makes the box and the reach the whole plane. A
// place that is not a number may be left out (or not): no circle there
// touches anything, every comparison with it failing, and the one test with
// an effect all the same, the homing shots' offer of targets, is never
// skipped. With reset_beam_stops every part's beam stop is reset on the way.
void place_actor(Actor& a, ActorPlace& out, bool reset_beam_stops) {
    const int reach = circles_reach(a, std::abs(a.facing_sign), 1);
    out.body_box = box_around(a.x, a.y + a.draw_offset_y, reach);
    out.body_centred = false;
    Box places = NO_PLACE;
    RowExtremes rows;
    int sign_high = 0, sign_low = 0;
    PartList lists[PART_LISTS];
    part_lists(a, lists);
    for (int l = 0; l < PART_LISTS; ++l) {
        ActorPart* parts = lists[l].parts;
        double* xs = out.x[l];
        double* ys = out.y[l];
        uint64_t live = 0;
        const int16_t beam_stop_reset = BEAM_UNCAPPED;
        for (int i = 0; i < lists[l].count; ++i) {
            ActorPart& p = parts[i];
            const double x = p.x, y = p.y + p.draw_offset_y;
            xs[i] = x;
            ys[i] = y;
            if (reset_beam_stops) p.beam_stop = beam_stop_reset;
            if (p.state != STATE_ACTIVE || p.frame < 0) continue;
            live |= uint64_t{1} << i;
            places.min_x = places.min_x < x ? places.min_x : x;
            places.max_x = places.max_x > x ? places.max_x : x;
            places.min_y = places.min_y < y ? places.min_y : y;
            places.max_y = places.max_y > y ? places.max_y : y;
            gather_rows(rows, p);
            sign_high = sign_high > p.facing_sign ? sign_high : p.facing_sign;
            sign_low = sign_low < p.facing_sign ? sign_low : p.facing_sign;
        }
        out.count[l] = lists[l].count;
        out.live[l] = live;
        out.measured[l] = 0;
        out.turned[l] = 0;
    }
    const bool bounded = places.min_x > -PLACE_LIMIT && places.max_x < PLACE_LIMIT && places.min_y > -PLACE_LIMIT &&
                         places.max_y < PLACE_LIMIT;
    const int sign_scale = sign_high > -sign_low ? sign_high : -sign_low;
    const int parts_reach = rows_reach(rows, 1, sign_scale);
    out.parts_reach = bounded ? parts_reach : FAR;
    out.radius_size = bounded ? row_size(rows, 0) : FAR;
    out.along_size = row_size(rows, 1);
    out.across_size = row_size(rows, 2) * sign_scale;
    out.parts_box = !bounded ? WHOLE_PLANE
                             : Box{places.min_x - parts_reach, places.max_x + parts_reach, places.min_y - parts_reach,
                                   places.max_y + parts_reach};
    out.box = out.body_box;
    grow_box(out.box, out.parts_box);
}

// The parts of a list a test takes whose places lie within the parts' reach
// of the box, one bit each: the others' circles are all apart from it.
uint64_t parts_near(const ActorPlace& place, int list, const Box& box) {
    const double grow = place.parts_reach + BOX_SPARE;
    const double min_x = box.min_x - grow, max_x = box.max_x + grow;
    const double min_y = box.min_y - grow, max_y = box.max_y + grow;
    const double* xs = place.x[list];
    const double* ys = place.y[list];
    uint64_t near = 0;
    for (int i = 0; i < place.count[list]; ++i) {
        const bool apart = xs[i] < min_x || xs[i] > max_x || ys[i] < min_y || ys[i] > max_y;
        near |= static_cast<uint64_t>(!apart) << i;
    }
    return near & place.live[list];
}

// Whether every circle of a part a test takes lies apart from the box. Before
// its circles are measured, by its turned reach: an offset turned by the
// part's angle moves a centre along x by at most |along| |cos| + |across|
// |cos a quarter turn on or back|, and along y likewise by the sines, and the
// rows' sizes bound every offset and radius; once measured, by their box.
bool part_apart(ActorPlace& place, int list, int i, const ActorPart& p, const Box& box) {
    const uint64_t bit = uint64_t{1} << i;
    if (place.measured[list] & bit) return boxes_apart(place.circles[list][i].box, box);
    Centre& reach = place.turned_reach[list][i];
    if (!(place.turned[list] & bit)) {
        const int along = wrap_angle(p.angle);
        const int left = wrap_angle(p.angle + ANGLE_QUARTER_TURN);
        const int right = wrap_angle(p.angle - ANGLE_QUARTER_TURN);
        const double across_cos = std::max(std::abs(cos_table[left]), std::abs(cos_table[right]));
        const double across_sin = std::max(std::abs(sin_table[left]), std::abs(sin_table[right]));
        reach.x = place.radius_size + place.along_size * std::abs(cos_table[along]) + place.across_size * across_cos;
        reach.y = place.radius_size + place.along_size * std::abs(sin_table[along]) + place.across_size * across_sin;
        place.turned[list] |= bit;
    }
    const double x = place.x[list][i], y = place.y[list][i];
    if (x + reach.x + BOX_SPARE < box.min_x || box.max_x + BOX_SPARE < x - reach.x ||
        y + reach.y + BOX_SPARE < box.min_y || box.max_y + BOX_SPARE < y - reach.y) {
        return true;
    }
    return boxes_apart(part_circles(place, list, i, p).box, box);
}

// --- the shot tests ---

// A circle of radius 0 or below is never touched by a shot, nor one whose box
// lies apart from the shot's.
bool shot_touches(const PlayerShot& s, ShotPass& shot, Centre c, int16_t radius, bool slim) {
    if (radius <= 0 || boxes_apart(box_around(c.x, c.y, radius), shot.box)) return false;
    for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
        if (s.hit_radius[k] == 0) continue;
        const double r1 = slim ? SLIM_RADIUS : s.hit_radius[k];
        if (r1 <= 0) continue;  // never touches, as the swept test says
        const double r2 = radius;
        const auto turn_of = [&shot, &s]() -> const SweepTurn& { return shot_turn(shot, s); };
        if (sweep_touches(s.hit_x[k], s.hit_y[k], c.x, c.y, r1 + r2, s.speed, turn_of)) return true;
    }
    return false;
}

// The shot's part outcome once it touched a part that does not pass the
// damage to the actor.
void shot_meets_part(int shot_slot, ActorPart* parts, int index) {
    PlayerShot& s = player_shot_pool[shot_slot];
    const bool takes = part_mode_takes_damage(parts[index].hit_mode);
    if (s.stops_on_hit == 1) {
        if (s.hit_delay == SHOT_FUSE_ARMED) {
            s.hit_delay = FUSE_AFTER_CONTACT;
        } else {
            s.state = STATE_DYING;
        }
    }
    if (!takes) return;
    if (damage_part(parts, index, s.damage) > 0 && s.piercing) {
        s.state = STATE_ACTIVE;
    } else {
        s.hit_spark = 1;
        cap_beam_at_shot(shot_slot);
    }
}

// SHOT_DAMAGES_ACTOR when a part passes the damage on; -1 when the parts let
// the test go on to the body; SHOT_MISSES when the shot was spent on a part.
int hit_test_shot_parts(Actor& a, ActorPlace& place, int shot_slot, ShotPass& shot) {
    PlayerShot& s = player_shot_pool[shot_slot];
    if (boxes_apart(place.parts_box, shot.box)) return -1;
    PartList lists[PART_LISTS];
    part_lists(a, lists);
    for (int l = 0; l < PART_LISTS; ++l) {
        const PartList& list = lists[l];
        for (uint64_t near = parts_near(place, l, shot.box); near != 0; near &= near - 1) {
            const int i = first_part(near);
            ActorPart& p = list.parts[i];
            if (p.state != STATE_ACTIVE || p.hit_mode < PART_HIT_SHOTS_FROM || p.frame < 0) continue;
            bool slim = false;
            if (s.slim && p.hit_mode == PART_HIT_ARMOUR_PUSHES) {
                if (homing_passes_armour(s)) continue;
                slim = true;
            }
            if (part_apart(place, l, i, p, shot.box)) continue;
            const PartCircles& circles = part_circles(place, l, i, p);
            bool touched = false;
            for (int c = 0; c < ACTOR_HIT_CIRCLES && !touched; ++c) {
                if (takes_homing_offers(s) && part_mode_offers_homing(p.hit_mode)) {
                    offer_homing_target(s, circles.centre[c]);
                }
                touched = shot_touches(s, shot, circles.centre[c], p.hit_radius[c], slim);
            }
            if (!touched) continue;
            if (p.hit_mode == PART_HIT_TO_ACTOR) return SHOT_DAMAGES_ACTOR;
            shot_meets_part(shot_slot, list.parts, i);
            if (s.stops_on_hit == 1) return SHOT_MISSES;
        }
    }
    return -1;
}

int16_t hit_test_shot_body(Actor& a, ActorPlace& place, PlayerShot& s, ShotPass& shot) {
    if (a.hit_mode == BODY_HIT_PARTS_ONLY) return SHOT_MISSES;
    const bool armour = body_mode_stops_shots(a.hit_mode);
    bool slim = false;
    if (s.slim && armour) {
        if (homing_passes_armour(s)) return SHOT_MISSES;
        slim = true;
    }
    if (boxes_apart(place.body_box, shot.box)) return SHOT_MISSES;
    const Centre* centres = body_centres(a, place);
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        if (radius == 0) continue;
        const Centre centre = centres[c];
        if (!armour && takes_homing_offers(s)) offer_homing_target(s, centre);
        const int margin = radius > BODY_CULL_MARGIN ? radius : BODY_CULL_MARGIN;
        if (is_off_screen(centre.x, centre.y, margin, 1)) continue;
        if (shot_touches(s, shot, centre, radius, slim)) return armour ? SHOT_STOPPED : SHOT_DAMAGES_ACTOR;
    }
    return SHOT_MISSES;
}

int16_t shot_against_actor(Actor& a, ActorPlace& place, int shot_slot, ShotPass& shot) {
    const PlayerShot& s = player_shot_pool[shot_slot];
    if (shot_cannot_hit_actors(s) || s.age <= 0 || a.hit_mode < BODY_HIT_SHOTS_FROM || a.state != STATE_ACTIVE) {
        return SHOT_MISSES;
    }
    const int parts = hit_test_shot_parts(a, place, shot_slot, shot);
    if (parts >= 0) return static_cast<int16_t>(parts);
    return hit_test_shot_body(a, place, player_shot_pool[shot_slot], shot);
}

void hit_actor_with_shots(Actor* pool, int slot, ActorPlace& place, PassBoxes& boxes) {
    if (boxes_apart(place.box, boxes.all_shots)) return;
    for (int j = 0; j < PLAYER_SHOT_COUNT; ++j) {
        PlayerShot& s = player_shot_pool[j];
        if (s.state != STATE_ACTIVE || boxes_apart(place.box, boxes.shots[j].box)) continue;
        const int16_t r = shot_against_actor(pool[slot], place, j, boxes.shots[j]);
        if (r <= 0) continue;
        if (s.hit_delay == SHOT_FUSE_ARMED) {
            s.hit_delay = FUSE_AFTER_CONTACT;
            continue;
        }
        if (s.stops_on_hit == 1) s.state = STATE_DYING;
        if (r != SHOT_DAMAGES_ACTOR) continue;
        if (damage_actor(pool, slot, s.damage) > 0 && s.piercing) {
            s.state = STATE_ACTIVE;
        } else {
            s.hit_spark = 1;
            cap_beam_at_shot(j);
        }
    }
}

// --- actors against the mech ---

bool touches_shield(Centre c, int16_t radius) {
    if (!shield_in_place()) return false;
    for (int k = 0; k < SHIELD_CIRCLES; ++k) {
        if (circles_overlap(player.shield_x[k], player.shield_y[k], c.x, c.y, player.shield_radius[k], radius)) {
            return true;
        }
    }
    return false;
}

bool touches_body(Centre c, int16_t radius) {
    for (int k = 0; k < BODY_CIRCLES; ++k) {
        if (circles_overlap(player.x + player.body_dx[k], player.y + player.body_dy[k], c.x, c.y, player.body_radius[k],
                            radius)) {
            return true;
        }
    }
    return false;
}

bool touches_block(Centre c, int16_t radius) {
    for (int k = 0; k < BLOCK_CIRCLES; ++k) {
        if (circles_overlap(player.block_x[k], player.block_y[k], c.x, c.y, player.block_radius[k], radius)) {
            return true;
        }
    }
    return false;
}

int16_t actor_contact(Actor& a, ActorPlace& place, const Box& mech, double& x, double& y) {
    if (a.state != STATE_ACTIVE || !body_mode_offers_contact(a.hit_mode)) return CONTACT_NO_TOUCH;
    if (boxes_apart(place.body_box, mech)) return CONTACT_NO_TOUCH;
    const Centre* centres = body_centres(a, place);
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        if (radius == 0) continue;
        const Centre centre = centres[c];
        x = centre.x;
        y = centre.y;
        if (is_off_screen(centre.x, centre.y, radius, 1)) continue;
        const bool on_shield = touches_shield(centre, radius);
        if (!on_shield && !touches_body(centre, radius)) continue;
        if (a.contact_hurts == 0) return CONTACT_HARMLESS;
        if (on_shield) {
            damage_shield(a.contact_damage);
        } else {
            damage_player(a.contact_damage);
        }
        return CONTACT_HURT;
    }
    return CONTACT_NO_TOUCH;
}

// circles_of() gives the part's measured circles; they are measured only
// once the part's mode and state let the test go on.
template <typename CirclesOf>
int16_t part_contact(ActorPart& p, CirclesOf circles_of, const Box& mech, double& x, double& y) {
    if (p.state <= STATE_FREE || !part_mode_touches_player(p.hit_mode)) return 0;
    const PartCircles& circles = circles_of();
    if (boxes_apart(circles.box, mech)) return 0;
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = p.hit_radius[c];
        if (radius <= 0) continue;
        const Centre centre = circles.centre[c];
        x = centre.x;
        y = centre.y;
        if (is_off_screen(centre.x, centre.y, radius, 1)) continue;
        const bool on_shield = touches_shield(centre, radius);
        if (!on_shield && !touches_body(centre, radius)) continue;
        int16_t contact = p.hit_mode;
        if (part_mode_hurts_once(p.hit_mode)) {
            contact = PART_HIT_HURTS_ONCE;
            p.hit_mode = p.hit_mode_after;
        }
        return on_shield ? static_cast<int16_t>(-contact) : contact;
    }
    return 0;
}

bool melee_reach(Actor& a, ActorPlace& place, const Box& block) {
    if (player.blocked == 1) return true;
    if (!body_mode_in_melee_reach(a.hit_mode) || a.state != STATE_ACTIVE) return false;
    if (!boxes_apart(place.parts_box, block)) {
        PartList lists[PART_LISTS];
        part_lists(a, lists);
        for (int l = 0; l < PART_LISTS; ++l) {
            for (uint64_t near = parts_near(place, l, block); near != 0; near &= near - 1) {
                const int i = first_part(near);
                const ActorPart& p = lists[l].parts[i];
                if (p.state != STATE_ACTIVE || p.frame < 0 || !part_mode_in_melee_reach(p.hit_mode)) continue;
                if (part_apart(place, l, i, p, block)) continue;
                const PartCircles& circles = part_circles(place, l, i, p);
                for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
                    if (touches_block(circles.centre[c], p.hit_radius[c])) return true;
                }
            }
        }
    }
    if (a.hit_mode == BODY_HIT_PARTS_ONLY || boxes_apart(place.body_box, block)) return false;
    const Centre* centres = body_centres(a, place);
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        if (radius == 0) continue;
        const Centre centre = centres[c];
        if (is_off_screen(centre.x, centre.y, MELEE_BODY_REACH * radius, 1)) continue;
        if (touches_block(centre, radius)) return true;
    }
    return false;
}

void contact_with_body(Actor* pool, int slot, ActorPlace& place, const Box& mech) {
    double x = 0.0, y = 0.0;
    const int16_t r = actor_contact(pool[slot], place, mech, x, y);
    if (r >= 0) push_apart_on_contact(pool, slot, 0, 0, -1, x, y);
    if (r == CONTACT_HURT) {
        Actor& a = pool[slot];
        a.hit_points -= CONTACT_SELF_DAMAGE;
        if (a.hit_points <= 0) {
            a.hit_points = 0;
            a.state = STATE_DYING;
        }
    }
}

// Only the parts near the mech are tested, in their order (the beam stops
// were reset when the slot was placed).
void contact_with_parts(Actor* pool, int slot, ActorPlace& place, const Box& mech) {
    if (boxes_apart(place.parts_box, mech)) return;
    Actor& a = pool[slot];
    PartList lists[PART_LISTS];
    part_lists(a, lists);
    for (int16_t list = PART_LIST_BACK; list <= PART_LIST_FRONT; ++list) {
        for (uint64_t near = parts_near(place, list, mech); near != 0; near &= near - 1) {
            const int k = first_part(near);
            ActorPart& p = lists[list].parts[k];
            if (p.state != STATE_ACTIVE || p.hit_mode == PART_HIT_NONE || p.hit_mode == PART_HIT_TAKES_DAMAGE ||
                p.frame < 0 || is_box_off_screen(p.x, p.y, a.active_margin_x, a.active_margin_y)) {
                continue;
            }
            if (part_apart(place, list, k, p, mech)) continue;  // so part_contact() would give 0
            double x = 0.0, y = 0.0;
            const int16_t r = part_contact(
                p, [&]() -> const PartCircles& { return part_circles(place, list, k, p); }, mech, x, y);
            if (r == -1) damage_shield(p.contact_damage);
            if (r == 1) damage_player(p.contact_damage);
            if (r != 0) {
                const int16_t mode = static_cast<int16_t>(std::abs(r));
                push_apart_on_contact(pool, slot, mode, list, static_cast<int16_t>(k), x, y);
            }
        }
    }
}

// --- enemy bullets against the mech ---

// A bullet's circles in use cover their probe rows, as a shot's do.
Box bullet_box(const EnemyBullet& b) {
    const double move = b.speed > 0.0 ? b.speed : 0.0;
    if (!(move < MOVE_LIMIT)) return WHOLE_PLANE;
    Box box = NO_PLACE;
    for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) {
        if (b.hit_radius[m] > 0) grow_box(box, box_around(b.hit_x[m], b.hit_y[m], b.hit_radius[m] + move));
    }
    return box;
}

int16_t bullet_against_mech(const EnemyBullet& b, const Box& mech) {
    if (b.age <= 0 || b.can_hit != 1 || boxes_apart(bullet_box(b), mech)) return BULLET_MISSES;
    const SweepTurn turn = sweep_turn(b.angle);
    if (shield_in_place()) {
        for (int k = 0; k < SHIELD_CIRCLES; ++k) {
            for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) {
                if (swept_circles_overlap(b.hit_x[m], b.hit_y[m], player.shield_x[k], player.shield_y[k],
                                          b.hit_radius[m], player.shield_radius[k], b.speed, turn)) {
                    return BULLET_ON_SHIELD;
                }
            }
        }
    }
    for (int k = 0; k < BODY_CIRCLES; ++k) {
        for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) {
            if (swept_circles_overlap(b.hit_x[m], b.hit_y[m], player.x + player.body_dx[k],
                                      player.y + player.body_dy[k], b.hit_radius[m], player.body_radius[k], b.speed,
                                      turn)) {
                return BULLET_ON_BODY;
            }
        }
    }
    return BULLET_MISSES;
}

// One pool's tests, with the pass's boxes measured. The melee reach test
// changes nothing but the blocked flag, so whether a slot is tested on is
// known before it, and the place measured for the slot resets the beam stops
// on the way (nothing in the slot's tests reads them).
void test_actor_pool(Actor* pool, int count) {
    for (int i = 0; i < count; ++i) {
        Actor& a = pool[i];
        const bool tested = !is_box_off_screen(a.x, a.y, a.active_margin_x, a.active_margin_y) && a.state > STATE_FREE;
        // A slot is measured only when a test needs its place.
        bool placed = false;
        bool reach = player.blocked == 1;
        if (!reach && a.state == STATE_ACTIVE && body_mode_in_melee_reach(a.hit_mode)) {
            place_actor(a, pass_place, tested);
            placed = true;
            reach = melee_reach(a, pass_place, pass_boxes.block);
        }
        player.blocked = reach ? 1 : 0;
        if (!tested) continue;
        if (!placed) place_actor(a, pass_place, true);
        hit_actor_with_shots(pool, i, pass_place, pass_boxes);
        if (player.hit_points > 0) contact_with_body(pool, i, pass_place, pass_boxes.mech);
        contact_with_parts(pool, i, pass_place, pass_boxes.mech);
    }
}

}  // namespace

void update_hit_detection() {
    player.beam_cap = BEAM_UNCAPPED;
    stop_beam_at_walls();
    player.blocked = 0;
    measure_pass(pass_boxes);
    test_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT);
    test_actor_pool(spawned_unit_pool, SPAWNED_UNIT_COUNT);
    test_actor_pool(launched_unit_pool, LAUNCHED_UNIT_COUNT);
    hit_test_item_containers();
    hit_test_enemy_bullets();
    drain_armour_after_time_out();
}

void hit_test_actor_pool(Actor* pool, int count) {
    measure_pass(pass_boxes);
    test_actor_pool(pool, count);
}

int16_t hit_test_shot_actor(Actor* pool, int shot_slot, int actor_slot) {
    Actor& a = pool[actor_slot];
    place_actor(a, loose_place, false);
    ShotPass shot = shot_pass(player_shot_pool[shot_slot]);
    return shot_against_actor(a, loose_place, shot_slot, shot);
}

int16_t hit_test_actor_contact(Actor* pool, int slot, double& x, double& y) {
    Actor& a = pool[slot];
    place_actor(a, loose_place, false);
    return actor_contact(a, loose_place, mech_box(), x, y);
}

int16_t hit_test_part_contact(ActorPart* parts, int index, double& x, double& y) {
    ActorPart& p = parts[index];
    PartCircles circles;
    const auto measure = [&]() -> const PartCircles& {
        measure_part_circles(p, circles);
        return circles;
    };
    return part_contact(p, measure, mech_box(), x, y);
}

bool hit_test_melee_reach(Actor* pool, int slot) {
    Actor& a = pool[slot];
    place_actor(a, loose_place, false);
    return melee_reach(a, loose_place, block_box());
}

void hit_test_item_containers() {
    for (int i = 0; i < ITEM_CONTAINER_COUNT; ++i) {
        ItemContainer& c = item_container_pool[i];
        if (is_box_off_screen(c.x, c.y, c.margin_x, c.margin_y) || c.state <= STATE_FREE) continue;
        if (touches_block({c.x, c.y}, c.radius)) player.blocked = 1;
        for (int j = 0; j < PLAYER_SHOT_COUNT; ++j) {
            PlayerShot& s = player_shot_pool[j];
            if (s.state != STATE_ACTIVE) continue;
            bool touched = false;
            for (int k = 0; k < PLAYER_SHOT_CIRCLES && !touched; ++k) {
                touched = s.hit_radius[k] != 0 &&
                          circles_overlap(s.hit_x[k], s.hit_y[k], c.x, c.y, s.hit_radius[k], c.radius);
            }
            if (!touched) continue;
            if (s.stops_on_hit == 1) s.state = STATE_DYING;
            const int32_t before = c.hit_points;
            c.hit_points -= s.damage;
            if (s.piercing && s.damage > before) {
                s.state = STATE_ACTIVE;
            } else {
                s.hit_spark = 1;
                cap_beam_at_shot(j);
            }
            request_sound(SOUND_HIT);
            if (c.hit_points < 0) c.state = STATE_DYING;
            break;  // one shot per container and frame
        }
    }
}

int16_t hit_test_bullet_player(int bullet_slot) {
    return bullet_against_mech(enemy_bullet_pool[bullet_slot], mech_box());
}

void hit_test_enemy_bullets() {
    const Box mech = mech_box();
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBullet& b = enemy_bullet_pool[i];
        if (player.hit_points > 0 && (b.state == STATE_NEW || b.state == STATE_ACTIVE)) {
            const int16_t r = bullet_against_mech(b, mech);
            if (r == BULLET_ON_SHIELD) {
                b.state = STATE_DYING;
                damage_shield(b.damage);
            } else if (r == BULLET_ON_BODY) {
                b.state = STATE_DYING;
                damage_player(b.damage);
            }
        }
        // A beam's stopped segments tell its part where to cut it.
        ActorPart* owner = b.state == STATE_DYING ? enemy_bullet_owner_part(b) : nullptr;
        if (owner != nullptr && b.age < owner->beam_stop) owner->beam_stop = static_cast<int16_t>(b.age);
    }
}

void stop_beam_at_walls() {
    if (player.special_weapon != SPECIAL_BEAM_CANNON || !player.special_firing) return;
    for (int j = SPECIAL_SHOT_FIRST; j <= SPECIAL_SPREAD_LAST; ++j) {
        PlayerShot& s = player_shot_pool[j];
        if (!s.piercing || s.state != STATE_ACTIVE) continue;
        bool wall = false;
        for (int p = 0; p < BEAM_PROBE_POINTS; ++p) {
            const double px = offset_x_by_angle(s.x, -BEAM_PROBE_STEP * p, 0.0, s.angle);
            const double py = offset_y_by_angle(s.y, -BEAM_PROBE_STEP * p, 0.0, s.angle);
            if (probe_map_step(px + s.vx, py + s.vy, px, py, 0) != PROBE_NONE) wall = true;
        }
        if (!wall) continue;
        s.state = STATE_DYING;
        if (s.frame >= 0) {
            const int r = rt::rand() % ANGLE_STEPS;
            spawn_effect(EFFECT_BEAM_WALL, s.x, s.y, static_cast<int16_t>(r), 0, 0.0, EFFECT_UPPER_LAYER);
        }
        if (s.beam_step < player.beam_cap) player.beam_cap = s.beam_step;
    }
}

void cap_beam_at_shot(int shot_slot) {
    const PlayerShot& s = player_shot_pool[shot_slot];
    if (s.piercing && s.beam_step < player.beam_cap) player.beam_cap = s.beam_step;
}
