// Hits between shots, bullets, actors, items and the mech. The order of the
// tests within a frame is part of the behaviour: a shot spent on one actor no
// longer hits the next, and the homing target is the nearest point offered
// before a test returned.
#include "world/hit_detection.h"

#include <cstdlib>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"
#include "world/player_shots.h"
#include "world/score.h"

namespace {

constexpr double PI = 3.1415926535898;

constexpr int BODY_CIRCLES = 3;
constexpr int SHIELD_CIRCLES = 4;
constexpr int BLOCK_CIRCLES = 3;

// Shots.
constexpr int16_t FUSE_AFTER_CONTACT = 8;
constexpr double HOMING_PASSES_ARMOUR_WITHIN_SQ = 19600.0;  // 140 px
constexpr double SLIM_RADIUS = 1.0;
constexpr int BODY_CULL_MARGIN = 160;
constexpr int MELEE_BODY_REACH = 4;

// Damage to actors and parts.
constexpr int16_t HIT_FLASH = 128;
constexpr int KILL_SCORE_COLUMN = 2;
constexpr int CONTACT_SELF_DAMAGE = 50;

// Push-apart.
constexpr double STILL_PUSH_VX = 0.1;
constexpr double PUSH_VY_CAP = 2.799999952316284;  // 2.8 as stored in single precision

// The beam against walls.
constexpr int BEAM_PROBE_POINTS = 4;
constexpr double BEAM_PROBE_STEP = 25.0;
constexpr int16_t EFFECT_BEAM_WALL = 22;

// The mech.
constexpr int32_t INVULNERABLE_AFTER_HIT = 48;
constexpr int16_t EFFECT_HIT = 1;
// Below each armour level the rank falls by one more step of the difficulty.
constexpr int16_t RANK_ARMOUR_LEVELS[] = {20, 37, 54, 71};
constexpr int RANK_LEVEL_COUNT = 4;
constexpr int16_t GLOW_CAP = 255;
constexpr int16_t EFFECT_SHIELD_HIT = 28;
constexpr int16_t SHIELD_COOLDOWN = 48;

// Armour lost on every tenth frame once the stage time has run out.
constexpr int TIME_OUT_DRAIN_EVERY = 10;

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

Centre part_centre(const ActorPart& p, int c) {
    return {offset_x_side_mirrored(p.facing_sign, p.x, p.hit_dx[c], p.hit_dy[c], p.angle),
            offset_y_side_mirrored(p.facing_sign, p.y, p.hit_dx[c], p.hit_dy[c], p.angle) + p.draw_offset_y};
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
bool body_mode_keeps_push_back(int16_t mode) {
    return !(mode == BODY_HIT_NONE || mode == BODY_HIT_SHOTS_ONLY || mode == BODY_HIT_ARMOURED_AFAR ||
             mode == BODY_HIT_PARTS_ONLY);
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

bool shot_touches(const PlayerShot& s, Centre c, int16_t radius, bool slim) {
    for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
        if (s.hit_radius[k] == 0) continue;
        const double r1 = slim ? SLIM_RADIUS : s.hit_radius[k];
        if (swept_circles_overlap(s.hit_x[k], s.hit_y[k], c.x, c.y, r1, radius, s.speed, s.angle)) return true;
    }
    return false;
}

bool shot_cannot_hit_actors(const PlayerShot& s) { return s.hit_delay >= 1 && s.hit_delay < SHOT_FUSE_ARMED; }

bool homing_passes_armour(const PlayerShot& s) {
    return s.homing_state > 0 && s.target_distance_sq <= HOMING_PASSES_ARMOUR_WITHIN_SQ;
}

// Where an actor's circles lie this pass. Nothing the pass does moves an
// actor or a part, so their centres are worked out once per actor rather
// than once per shot; the box around a part's centres lets a shot that is
// plainly too far skip the part's circles.
struct Box {
    double min_x, max_x, min_y, max_y;
    double max_radius;
};

struct ActorCircles {
    Centre body[ACTOR_HIT_CIRCLES];
    Box body_box;
    Centre parts[2][FRONT_PART_COUNT][ACTOR_HIT_CIRCLES];
    Box part_boxes[2][FRONT_PART_COUNT];
    Box all_parts_box;  // around every part's box
    bool has_parts;
};

ActorCircles measured;
const Actor* measured_actor = nullptr;

template <typename CentreOf>
Box measure_circles(Centre (&out)[ACTOR_HIT_CIRCLES], const int16_t (&radius)[ACTOR_HIT_CIRCLES], CentreOf centre_of) {
    Box box{0, 0, 0, 0, 0};
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        out[c] = centre_of(c);
        if (c == 0 || out[c].x < box.min_x) box.min_x = out[c].x;
        if (c == 0 || out[c].x > box.max_x) box.max_x = out[c].x;
        if (c == 0 || out[c].y < box.min_y) box.min_y = out[c].y;
        if (c == 0 || out[c].y > box.max_y) box.max_y = out[c].y;
        if (radius[c] > box.max_radius) box.max_radius = radius[c];
    }
    return box;
}

void grow_box(Box& box, const Box& other) {
    if (other.min_x < box.min_x) box.min_x = other.min_x;
    if (other.max_x > box.max_x) box.max_x = other.max_x;
    if (other.min_y < box.min_y) box.min_y = other.min_y;
    if (other.max_y > box.max_y) box.max_y = other.max_y;
    if (other.max_radius > box.max_radius) box.max_radius = other.max_radius;
}

void measure_actor(Actor& a, ActorCircles& out) {
    out.body_box = measure_circles(out.body, a.hit_radius, [&a](int c) { return body_centre(a, c); });
    out.has_parts = false;
    PartList lists[2];
    part_lists(a, lists);
    for (int l = 0; l < 2; ++l) {
        for (int i = 0; i < lists[l].count; ++i) {
            const ActorPart& p = lists[l].parts[i];
            Box& box = out.part_boxes[l][i];
            box = measure_circles(out.parts[l][i], p.hit_radius, [&p](int c) { return part_centre(p, c); });
            if (!out.has_parts) out.all_parts_box = box;
            grow_box(out.all_parts_box, box);
            out.has_parts = true;
        }
    }
}

// True when no circle of the shot can reach into the box: every probe point
// of the swept test lies within the shot's speed of its circle. A shot that
// is searching for a homing target still needs every centre offered.
bool shot_far_from(const PlayerShot& s, const Box& box, bool slim) {
    if (s.homing_state == 1 || s.homing_state == 2) return false;
    const double length = s.speed > 0 ? s.speed : 0.0;
    for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
        if (s.hit_radius[k] == 0) continue;
        const double hx = s.hit_x[k], hy = s.hit_y[k];
        const double dx = hx < box.min_x ? box.min_x - hx : hx > box.max_x ? hx - box.max_x : 0.0;
        const double dy = hy < box.min_y ? box.min_y - hy : hy > box.max_y ? hy - box.max_y : 0.0;
        // Never below the slim radius, so the bound holds for slim shots too.
        const double r1 = slim || s.hit_radius[k] < SLIM_RADIUS ? SLIM_RADIUS : s.hit_radius[k];
        const double reach = r1 + box.max_radius + length + 1.0;
        if (dx * dx + dy * dy <= reach * reach) return false;
    }
    return true;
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
int hit_test_shot_parts(Actor& a, const ActorCircles& circles, int shot_slot) {
    PlayerShot& s = player_shot_pool[shot_slot];
    // Far from every part, whatever their modes.
    if (!circles.has_parts || shot_far_from(s, circles.all_parts_box, false)) return -1;
    PartList lists[2];
    part_lists(a, lists);
    for (int l = 0; l < 2; ++l) {
        const PartList& list = lists[l];
        for (int i = 0; i < list.count; ++i) {
            ActorPart& p = list.parts[i];
            if (p.state != STATE_ACTIVE || p.hit_mode < PART_HIT_SHOTS_FROM || p.frame < 0) continue;
            bool slim = false;
            if (s.slim && p.hit_mode == PART_HIT_ARMOUR_PUSHES) {
                if (homing_passes_armour(s)) continue;
                slim = true;
            }
            if (shot_far_from(s, circles.part_boxes[l][i], slim)) continue;
            bool touched = false;
            for (int c = 0; c < ACTOR_HIT_CIRCLES && !touched; ++c) {
                const Centre centre = circles.parts[l][i][c];
                if (part_mode_offers_homing(p.hit_mode)) offer_homing_target(s, centre);
                touched = shot_touches(s, centre, p.hit_radius[c], slim);
            }
            if (!touched) continue;
            if (p.hit_mode == PART_HIT_TO_ACTOR) return SHOT_DAMAGES_ACTOR;
            shot_meets_part(shot_slot, list.parts, i);
            if (s.stops_on_hit == 1) return SHOT_MISSES;
        }
    }
    return -1;
}

int16_t hit_test_shot_body(Actor& a, const ActorCircles& circles, PlayerShot& s) {
    if (a.hit_mode == BODY_HIT_PARTS_ONLY) return SHOT_MISSES;
    const bool armour = body_mode_stops_shots(a.hit_mode);
    bool slim = false;
    if (s.slim && armour) {
        if (homing_passes_armour(s)) return SHOT_MISSES;
        slim = true;
    }
    if (shot_far_from(s, circles.body_box, slim)) return SHOT_MISSES;
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        if (radius == 0) continue;
        const Centre centre = circles.body[c];
        if (!armour) offer_homing_target(s, centre);
        const int margin = radius > BODY_CULL_MARGIN ? radius : BODY_CULL_MARGIN;
        if (is_off_screen(centre.x, centre.y, margin, 1)) continue;
        if (shot_touches(s, centre, radius, slim)) return armour ? SHOT_STOPPED : SHOT_DAMAGES_ACTOR;
    }
    return SHOT_MISSES;
}

void hit_actor_with_shots(Actor* pool, int slot) {
    measure_actor(pool[slot], measured);
    measured_actor = &pool[slot];
    for (int j = 0; j < PLAYER_SHOT_COUNT; ++j) {
        PlayerShot& s = player_shot_pool[j];
        if (s.state != STATE_ACTIVE) continue;
        const int16_t r = hit_test_shot_actor(pool, j, slot);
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
    measured_actor = nullptr;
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

// A part's circles lie within their offsets' reach of the part's place: a
// turned offset (along, across) is never longer than |along| + |across|.
struct PartReach {
    double x, y;
    double spread, radius;  // the farthest offset, the largest |radius|
};

PartReach part_reach(const ActorPart& p) {
    PartReach reach{p.x, p.y + p.draw_offset_y, 0.0, 0.0};
    const double side_sign = std::abs(p.facing_sign) > 1 ? std::abs(p.facing_sign) : 1;  // mirrors the across offset
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const double spread =
            std::abs(static_cast<double>(p.hit_dx[c])) + side_sign * std::abs(static_cast<double>(p.hit_dy[c]));
        if (spread > reach.spread) reach.spread = spread;
        const double radius = std::abs(static_cast<double>(p.hit_radius[c]));
        if (radius > reach.radius) reach.radius = radius;
    }
    return reach;
}

// False when no circle of the part can overlap any of these circles, so the
// per-circle tests would all fail (a pixel spare for rounding). The overlap
// test squares the summed radii, so their magnitudes bound it whatever the signs.
bool part_may_reach(const PartReach& part, const int16_t* xs, const int16_t* ys, double dx, double dy,
                    const int16_t* radii, int count) {
    for (int k = 0; k < count; ++k) {
        const double ox = xs[k] + dx - part.x, oy = ys[k] + dy - part.y;
        const double bound = std::abs(static_cast<double>(radii[k])) + part.radius + part.spread + 1.0;
        if (ox * ox + oy * oy <= bound * bound) return true;
    }
    return false;
}

bool part_may_reach_block(const ActorPart& p) {
    const PartReach reach = part_reach(p);
    return part_may_reach(reach, player.block_x, player.block_y, 0.0, 0.0, player.block_radius, BLOCK_CIRCLES);
}

bool part_may_reach_mech(const ActorPart& p) {
    const PartReach reach = part_reach(p);
    if (shield_in_place() &&
        part_may_reach(reach, player.shield_x, player.shield_y, 0.0, 0.0, player.shield_radius, SHIELD_CIRCLES)) {
        return true;
    }
    return part_may_reach(reach, player.body_dx, player.body_dy, player.x, player.y, player.body_radius, BODY_CIRCLES);
}

void contact_with_body(Actor* pool, int slot) {
    double x = 0.0, y = 0.0;
    const int16_t r = hit_test_actor_contact(pool, slot, x, y);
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

void contact_with_parts(Actor* pool, int slot) {
    Actor& a = pool[slot];
    PartList lists[2];
    part_lists(a, lists);
    for (int16_t list = PART_LIST_BACK; list <= PART_LIST_FRONT; ++list) {
        for (int k = 0; k < lists[list].count; ++k) {
            ActorPart& p = lists[list].parts[k];
            p.beam_stop = BEAM_UNCAPPED;
            if (p.state != STATE_ACTIVE || p.hit_mode == PART_HIT_NONE || p.hit_mode == PART_HIT_TAKES_DAMAGE ||
                p.frame < 0 || is_box_off_screen(p.x, p.y, a.active_margin_x, a.active_margin_y)) {
                continue;
            }
            // A part out of the mech's reach touches nothing and changes nothing.
            if (!part_may_reach_mech(p)) continue;
            double x = 0.0, y = 0.0;
            const int16_t r = hit_test_part_contact(lists[list].parts, k, x, y);
            if (r == -1) damage_shield(p.contact_damage);
            if (r == 1) damage_player(p.contact_damage);
            if (r != 0) {
                const int16_t mode = static_cast<int16_t>(std::abs(r));
                push_apart_on_contact(pool, slot, mode, list, static_cast<int16_t>(k), x, y);
            }
        }
    }
}

// --- the mech's armour ---

void lower_rank_after_hit() {
    if (boss_fight) return;
    const int d = get_difficulty();
    for (int i = 0; i < RANK_LEVEL_COUNT; ++i) {
        if (player.hit_points < RANK_ARMOUR_LEVELS[i]) {
            difficulty_rank = static_cast<int16_t>(difficulty_rank - d * (RANK_LEVEL_COUNT - i));
            break;
        }
    }
    if (difficulty_rank < 0) difficulty_rank = 0;
}

void score_kill(int32_t score_value) {
    if (stage_phase != PHASE_PLAY) return;
    const int32_t base = difficulty_table[DIFFICULTY_EASY][KILL_SCORE_COLUMN];
    if (base == 0) return;  // the start-up tables were never filled
    const int32_t multiplier = difficulty_table[difficulty_slot()][KILL_SCORE_COLUMN] / base;
    add_score(score_value * multiplier);
}

void drain_armour_after_time_out() {
    if (stage_timer == 0 && boss_state == BOSS_STATE_NONE && stage_phase == PHASE_PLAY &&
        play_frame % TIME_OUT_DRAIN_EVERY == 0) {
        player.hit_points = static_cast<int16_t>(player.hit_points - 1);
    }
}

}  // namespace

void update_hit_detection() {
    player.beam_cap = BEAM_UNCAPPED;
    stop_beam_at_walls();
    player.blocked = 0;
    hit_test_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT);
    hit_test_actor_pool(spawned_unit_pool, SPAWNED_UNIT_COUNT);
    hit_test_actor_pool(launched_unit_pool, LAUNCHED_UNIT_COUNT);
    hit_test_item_containers();
    hit_test_enemy_bullets();
    drain_armour_after_time_out();
}

void hit_test_actor_pool(Actor* pool, int count) {
    for (int i = 0; i < count; ++i) {
        player.blocked = hit_test_melee_reach(pool, i) ? 1 : 0;
        Actor& a = pool[i];
        if (is_box_off_screen(a.x, a.y, a.active_margin_x, a.active_margin_y) || a.state <= STATE_FREE) continue;
        hit_actor_with_shots(pool, i);
        if (player.hit_points > 0) contact_with_body(pool, i);
        contact_with_parts(pool, i);
    }
}

int16_t hit_test_shot_actor(Actor* pool, int shot_slot, int actor_slot) {
    PlayerShot& s = player_shot_pool[shot_slot];
    Actor& a = pool[actor_slot];
    if (shot_cannot_hit_actors(s) || s.age <= 0 || a.hit_mode < BODY_HIT_SHOTS_FROM || a.state != STATE_ACTIVE) {
        return SHOT_MISSES;
    }
    // Called from the pass, the actor's circles are measured already.
    if (measured_actor != &a) measure_actor(a, measured);
    const int parts = hit_test_shot_parts(a, measured, shot_slot);
    if (parts >= 0) return static_cast<int16_t>(parts);
    return hit_test_shot_body(a, measured, s);
}

int16_t hit_test_actor_contact(Actor* pool, int slot, double& x, double& y) {
    Actor& a = pool[slot];
    if (a.state != STATE_ACTIVE || !body_mode_offers_contact(a.hit_mode)) return CONTACT_NO_TOUCH;
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        if (radius == 0) continue;
        const Centre centre = body_centre(a, c);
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

int16_t hit_test_part_contact(ActorPart* parts, int index, double& x, double& y) {
    ActorPart& p = parts[index];
    if (p.state <= STATE_FREE || !part_mode_touches_player(p.hit_mode)) return 0;
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = p.hit_radius[c];
        if (radius <= 0) continue;
        const Centre centre = part_centre(p, c);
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

void push_apart_on_contact(Actor* pool, int slot, int16_t contact_mode, int16_t /*list*/, int16_t /*part*/, double x,
                           double y) {
    Actor& a = pool[slot];
    if (player.knockback_speed <= 0) {
        int angle = angle_to_point(x, y, player.x, player.y);
        if (angle > 640 && angle < 768) {
            angle = 640;
        } else if (angle > 768 && angle < 896) {
            angle = 896;
        }
        if (a.push_no_up) {
            if (angle > 512 && angle <= 1023) angle = wrap_angle(1024 - angle);
        } else if (a.push_left_only) {
            if (angle < 448 || angle > 576) angle = 512;
        } else if (a.push_right_only) {
            if (angle > 64 && angle < 960) angle = 0;
        } else if (angle > 512 && angle < 768) {
            angle = 512;
        } else if (angle > 768 && angle < 1024) {
            angle = 0;
        }
        player.knockback_angle = static_cast<int16_t>(angle);
    }
    const double vx = player.vx == 0.0 ? STILL_PUSH_VX : player.vx;
    double s = player.vy < 0 ? -player.vy : player.vy;
    if (s > PUSH_VY_CAP) s = PUSH_VY_CAP;
    player.knockback_speed = square_root(vx * vx + s * s) + a.contact_push;
    player.vy = 0.0;
    player.dash_timer = 0;

    if (!body_mode_keeps_push_back(a.hit_mode)) a.contact_knockback = 0.0;
    a.knockback_speed = contact_mode == PART_HIT_HURTS_ONCE ? 0.0 : a.contact_knockback;
    a.knockback_angle = static_cast<int16_t>(wrap_angle(player.knockback_angle + 512));
    if (a.airborne_frames >= 0) {
        const int k = a.knockback_angle;
        if (k < 256 || k > 768) {
            a.knockback_angle = 0;
        } else if (k > 256 && k < 768) {
            a.knockback_angle = 512;
        } else {
            a.knockback_angle = a.x >= player.x ? 0 : 512;
        }
    }
    a.vx = 0.0;
    a.vy = 0.0;
}

bool hit_test_melee_reach(Actor* pool, int slot) {
    if (player.blocked == 1) return true;
    Actor& a = pool[slot];
    if (!body_mode_in_melee_reach(a.hit_mode) || a.state != STATE_ACTIVE) return false;
    PartList lists[2];
    part_lists(a, lists);
    for (const PartList& list : lists) {
        for (int i = 0; i < list.count; ++i) {
            const ActorPart& p = list.parts[i];
            if (p.state != STATE_ACTIVE || p.frame < 0 || !part_mode_in_melee_reach(p.hit_mode)) continue;
            if (!part_may_reach_block(p)) continue;
            for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
                if (touches_block(part_centre(p, c), p.hit_radius[c])) return true;
            }
        }
    }
    if (a.hit_mode == BODY_HIT_PARTS_ONLY) return false;
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        if (radius == 0) continue;
        const Centre centre = body_centre(a, c);
        if (is_off_screen(centre.x, centre.y, MELEE_BODY_REACH * radius, 1)) continue;
        if (touches_block(centre, radius)) return true;
    }
    return false;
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
    const EnemyBullet& b = enemy_bullet_pool[bullet_slot];
    if (b.age <= 0 || b.can_hit != 1) return BULLET_MISSES;
    if (shield_in_place()) {
        for (int k = 0; k < SHIELD_CIRCLES; ++k) {
            for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) {
                if (swept_circles_overlap(b.hit_x[m], b.hit_y[m], player.shield_x[k], player.shield_y[k],
                                          b.hit_radius[m], player.shield_radius[k], b.speed, b.angle)) {
                    return BULLET_ON_SHIELD;
                }
            }
        }
    }
    for (int k = 0; k < BODY_CIRCLES; ++k) {
        for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) {
            if (swept_circles_overlap(b.hit_x[m], b.hit_y[m], player.x + player.body_dx[k],
                                      player.y + player.body_dy[k], b.hit_radius[m], player.body_radius[k], b.speed,
                                      b.angle)) {
                return BULLET_ON_BODY;
            }
        }
    }
    return BULLET_MISSES;
}

void hit_test_enemy_bullets() {
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBullet& b = enemy_bullet_pool[i];
        if (player.hit_points > 0 && (b.state == STATE_NEW || b.state == STATE_ACTIVE)) {
            const int16_t r = hit_test_bullet_player(i);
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

int damage_actor(Actor* pool, int slot, int damage) {
    Actor& a = pool[slot];
    a.hit_flash = HIT_FLASH;
    const int32_t before = a.hit_points;
    a.hit_points -= damage;
    check_actor_destroyed(pool, slot);
    return damage - before;
}

int damage_part(ActorPart* parts, int index, int damage) {
    ActorPart& p = parts[index];
    p.hit_flash = HIT_FLASH;
    const int32_t before = p.hit_points;
    p.hit_points -= damage;
    check_part_destroyed(parts, index);
    return damage - before;
}

void check_actor_destroyed(Actor* pool, int slot) {
    Actor& a = pool[slot];
    request_sound(SOUND_HIT);
    if (a.hit_points >= 0) return;
    a.state = STATE_DYING;
    score_kill(a.score_value);
}

void check_part_destroyed(ActorPart* parts, int index) {
    ActorPart& p = parts[index];
    request_sound(SOUND_HIT);
    if (p.hit_points >= 0) return;
    p.state = STATE_DYING;
    score_kill(p.score_value);
}

bool damage_player(int16_t damage) {
    if (damage < 1 || player.hurt || player.invulnerable_frames != 0) return false;
    player.hurt_frames = 0;
    player.hurt = 1;
    if (stage_phase == PHASE_PLAY) {
        player.hit_points = static_cast<int16_t>(player.hit_points - damage);
        player.power = static_cast<int16_t>(player.power - (2 * damage) / 3);
        if (player.hit_points < 0) player.hit_points = 0;
        if (player.power < 0) player.power = 0;
    }
    player.invulnerable_frames = INVULNERABLE_AFTER_HIT;
    spawn_effect(EFFECT_HIT, player.x, player.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    request_sound(SOUND_DAMAGE);
    lower_rank_after_hit();
    return true;
}

void damage_shield(int16_t damage) {
    if (damage <= 0 || player.hurt || player.invulnerable_frames != 0) return;
    player.shield_glow_rising = 1;
    player.shield_hit_x = static_cast<int16_t>(player.shield_x[1] + player.shield_x[2]) / 2;
    player.shield_hit_y = static_cast<int16_t>(player.shield_y[1] + player.shield_y[2]) / 2;
    player.shield_hit_angle = player.shield_angle;
    if (player.shield_glow >= GLOW_CAP + 1) player.shield_glow = GLOW_CAP;
    if (player.shield_up != 1 || player.shield_cooldown != 0) return;
    request_sound(SOUND_SHIELD_HIT);
    spawn_effect(EFFECT_SHIELD_HIT, player.shield_hit_x, player.shield_hit_y, player.shield_angle, 0, 0.0,
                 EFFECT_UPPER_LAYER);
    if (player.shield_hold >= 0) return;  // still swinging into place
    player.shield_hit_points = static_cast<int16_t>(player.shield_hit_points - damage);
    player.shield_cooldown = SHIELD_COOLDOWN;
    if (player.shield_hit_points <= 0) {
        player.shield_intact = 0;
        player.shield_hit_points = 0;
        spawn_effect(EFFECT_HIT, player.shield_hit_x, player.shield_hit_y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        request_sound(SOUND_DAMAGE);
    }
}

bool circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double reach = r1 + r2;
    return reach * reach > dx * dx + dy * dy;
}

bool swept_circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                           double angle) {
    if (r1 <= 0 || r2 <= 0) return false;
    const double reach = r1 + r2;
    if (reach < length) {
        // Every probe point lies within length of circle 1: a target farther
        // than length + reach (and a pixel for rounding) cannot be touched,
        // and the row need not be walked.
        const double ox = x1 - x2;
        const double oy = y1 - y2;
        const double bound = length + reach + 1.0;
        if (ox * ox + oy * oy > bound * bound) return false;
        const double theta = angle;  // a 1024-step angle read as radians, as the game always has
        double px = x1 + length * radian_cos(theta + PI);
        double py = y1 + length * radian_sin(theta + PI);
        for (int i = 0; i < length / reach; ++i) {
            const double dx = px - x2;
            const double dy = py - y2;
            if (reach * reach > dx * dx + dy * dy) return true;
            px += reach * radian_cos(theta);
            py += reach * radian_sin(theta);
        }
    }
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return reach * reach > dx * dx + dy * dy;
}

double offset_x_mirrored(int sign, double x, double along, double across, int angle) {
    return offset_x_by_angle(x, sign * along, across, angle);
}

double offset_y_mirrored(int sign, double y, double along, double across, int angle) {
    return offset_y_by_angle(y, sign * along, across, angle);
}

double offset_x_side_mirrored(int sign, double x, double along, double across, int angle) {
    return offset_x_by_angle(x, along, sign * across, angle);
}

double offset_y_side_mirrored(int sign, double y, double along, double across, int angle) {
    return offset_y_by_angle(y, along, sign * across, angle);
}
