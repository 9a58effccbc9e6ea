// The hit pass's broad phase: where the circles of the mech, the shots, the
// actors and their parts lie this frame, and the boxes around them that let
// the contact tests (world/hit_detection.cpp) skip every pair of circles that
// cannot overlap, with the same outcome. Read by the hit pass alone; inline,
// as its tests run it for every pair they take.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "records/actor_pools.h"
#include "records/circle_geometry.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "world/hit_rules.h"
#include "world/player_shots.h"

namespace hit_broad_phase {

constexpr int BODY_CIRCLES = 3;
constexpr int SHIELD_CIRCLES = 4;
constexpr int BLOCK_CIRCLES = 3;
constexpr double SLIM_RADIUS = 1.0;

inline bool shield_in_place() { return player.shield_up == 1 && player.shield_hold < 0; }

inline int part_count(int16_t count, int capacity) {
    if (count < 0) return 0;
    return count > capacity ? capacity : count;
}

struct PartList {
    ActorPart* parts;
    int count;
};

// The back list, then the front list.
inline void part_lists(Actor& a, PartList (&lists)[2]) {
    lists[PART_LIST_BACK] = {a.back_parts, part_count(a.back_part_count, BACK_PART_COUNT)};
    lists[PART_LIST_FRONT] = {a.front_parts, part_count(a.front_part_count, FRONT_PART_COUNT)};
}

struct Centre {
    double x, y;
};

inline Centre body_centre(const Actor& a, int c) {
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

inline Turn turn_of(int angle) {
    const int along = wrap_angle(angle);
    const int left = wrap_angle(angle + ANGLE_QUARTER_TURN);
    const int right = wrap_angle(angle - ANGLE_QUARTER_TURN);
    return {Pair{cos_table[along], sin_table[along]}, Pair{cos_table[left], sin_table[left]},
            Pair{cos_table[right], sin_table[right]}};
}

// The draw offset is added to y alone: x takes -0, which leaves every value
// as it is.
inline Pair part_centre(const ActorPart& p, const Turn& turn, int c) {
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

inline bool boxes_apart(const Box& a, const Box& b) {
    return a.max_x + BOX_SPARE < b.min_x || b.max_x + BOX_SPARE < a.min_x || a.max_y + BOX_SPARE < b.min_y ||
           b.max_y + BOX_SPARE < a.min_y;
}

inline void grow_box(Box& box, const Box& more) {
    if (more.min_x < box.min_x) box.min_x = more.min_x;
    if (more.max_x > box.max_x) box.max_x = more.max_x;
    if (more.min_y < box.min_y) box.min_y = more.min_y;
    if (more.max_y > box.max_y) box.max_y = more.max_y;
}

// The box of everything within reach of the point (x, y).
inline Box box_around(double x, double y, double reach) {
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

inline Lanes lanes_at(const unsigned char* bytes) {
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
inline void gather_rows(RowExtremes& extremes, const Record& r) {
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

inline int row_size(const RowExtremes& extremes, int row) {
    int high = 0, low = 0;
    for (int i = ROW_FIRST_LANE[row]; i < ROW_FIRST_LANE[row] + ACTOR_HIT_CIRCLES; ++i) {
        if (extremes.high[row][i] > high) high = extremes.high[row][i];
        if (extremes.low[row][i] < low) low = extremes.low[row][i];
    }
    return high > -low ? high : -low;
}

// How far the circles reach: the radius row, the along row scaled by its
// mirroring, the across row by its.
inline int rows_reach(const RowExtremes& extremes, int along_scale, int across_scale) {
    return row_size(extremes, 0) + row_size(extremes, 1) * along_scale + row_size(extremes, 2) * across_scale;
}

template <typename Record>
inline int circles_reach(const Record& r, int along_scale, int across_scale) {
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
inline Box shot_box(const PlayerShot& s, const SweepTurn* turn) {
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
inline Box block_box() {
    Box box = NO_PLACE;
    for (int k = 0; k < BLOCK_CIRCLES; ++k) {
        grow_box(box, box_around(player.block_x[k], player.block_y[k], std::abs(player.block_radius[k])));
    }
    return box;
}

inline Box mech_box() {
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

inline const SweepTurn& shot_turn(ShotPass& shot, const PlayerShot& s) {
    if (!shot.turned) {
        shot.turn = sweep_turn(s.angle);
        shot.turned = true;
    }
    return shot.turn;
}

// The turn is worked out now for a shot that will be tested (in flight, with
// a move), so that its box follows its move; for the others the box spreads
// the move every way.
inline ShotPass shot_pass(const PlayerShot& s, bool tested = true) {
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

inline void measure_pass(PassBoxes& out) {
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
inline int first_part(uint64_t parts) { return __builtin_ctzll(parts); }

// A centre that is not a number may be left out of the box, as a place may.
inline void measure_part_circles(const ActorPart& p, PartCircles& out) {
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

inline const PartCircles& part_circles(ActorPlace& place, int list, int i, const ActorPart& p) {
    const uint64_t bit = uint64_t{1} << i;
    if (!(place.measured[list] & bit)) {
        measure_part_circles(p, place.circles[list][i]);
        place.measured[list] |= bit;
    }
    return place.circles[list][i];
}

inline const Centre* body_centres(const Actor& a, ActorPlace& place) {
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
inline void place_actor(Actor& a, ActorPlace& out, bool reset_beam_stops) {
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
inline uint64_t parts_near(const ActorPlace& place, int list, const Box& box) {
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
inline bool part_apart(ActorPlace& place, int list, int i, const ActorPart& p, const Box& box) {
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

}  // namespace hit_broad_phase
