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
#include "world/hit_broad_phase.h"
#include "world/hit_rules.h"
#include "world/items.h"
#include "world/player_shots.h"
#include "world/score.h"

namespace {

using namespace hit_broad_phase;

// Shots.
constexpr int16_t FUSE_AFTER_CONTACT = 8;
// Kept squared to match target_distance_sq, so no root is needed: 140 * 140 = 19600.
constexpr double HOMING_PASSES_ARMOUR_WITHIN_SQ = 19600.0;  // 140 px
// The least margin, in pixels, by which a body circle must be off screen before shots ignore it; a
// larger radius takes its place.
constexpr int BODY_CULL_MARGIN = 160;
// Multiplies a body circle's radius to give its off-screen margin in the melee test: radius 20
// allows 80 px.
constexpr int MELEE_BODY_REACH = 4;

// An actor that hurts the mech by contact takes this itself.
constexpr int CONTACT_SELF_DAMAGE = 50;

// The beam against walls.
constexpr int BEAM_PROBE_POINTS = 4;
// With four points the probes lie 0, 25, 50 and 75 px back along the beam from the shot's place.
constexpr double BEAM_PROBE_STEP = 25.0;
constexpr int16_t EFFECT_BEAM_WALL = 22;

// --- what each hit mode does ---

bool body_mode_stops_shots(int16_t mode) { return mode == BODY_HIT_ARMOURED || mode == BODY_HIT_ARMOURED_AFAR; }
// The odd modes touch (7 excepted), and the armoured body.
bool body_mode_offers_contact(int16_t mode) {
    // The remainder of a negative odd mode is -1, so only positive odd modes pass the first test.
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

// The first offer is taken whatever its distance and moves the state from 1 to 2; after that only
// a strictly nearer point replaces the target, so of two equally near the earlier stays. With the
// shot at (0, 0) and a target at (30, 40), an offer at (10, 20) wins, 500 against 2500.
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

// A running delay bars the shot from actors. Values below 1 and those from SHOT_FUSE_ARMED up let
// it hit, so an armed shot can still make the contact that starts its fuse.
bool shot_cannot_hit_actors(const PlayerShot& s) { return s.hit_delay >= 1 && s.hit_delay < SHOT_FUSE_ARMED; }

bool homing_passes_armour(const PlayerShot& s) {
    return s.homing_state > 0 && s.target_distance_sq <= HOMING_PASSES_ARMOUR_WITHIN_SQ;
}

// The pass's boxes, measured once a pass, and the places of the actor the
// pass is at and of one a test called on its own takes.
PassBoxes pass_boxes;
// Refilled for each slot that needs measuring, so nothing in it may be kept past that slot's
// tests.
ActorPlace pass_place;   // the actor the pass is at
// Separate storage, so a test called on its own cannot overwrite the place the pass is working
// with.
ActorPlace loose_place;  // for the tests called on their own

// --- the shot tests ---

// A circle of radius 0 or below is never touched by a shot, nor one whose box
// lies apart from the shot's.
bool shot_touches(const PlayerShot& s, ShotPass& shot, Centre c, int16_t radius, bool slim) {
    // This cheap box test comes before the sweep. A homing shot still searching has the whole
    // plane as its box, so here only the radius can turn a circle away.
    if (radius <= 0 || boxes_apart(box_around(c.x, c.y, radius), shot.box)) return false;
    for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
        // A radius of 0 marks an unused circle. It must be skipped before the slim radius is put
        // in, or it would count as a circle of radius 1.
        if (s.hit_radius[k] == 0) continue;
        const double r1 = slim ? SLIM_RADIUS : s.hit_radius[k];
        if (r1 <= 0) continue;  // never touches, as the swept test says
        const double r2 = radius;
        // Handed over as a callable so that the sine and cosine are worked out at most once per
        // ShotPass, and then only if a sweep asks for them.
        const auto turn_of = [&shot, &s]() -> const SweepTurn& { return shot_turn(shot, s); };
        if (sweep_touches(s.hit_x[k], s.hit_y[k], c.x, c.y, r1 + r2, s.speed, turn_of)) return true;
    }
    return false;
}

// The shot's part outcome once it touched a part that does not pass the
// damage to the actor.
void shot_meets_part(int shot_slot, ActorPart* parts, int index) {
    // The shot's end is settled first and may be undone below: a stopping shot is set dying, or
    // has its armed fuse started, and a piercing one is put back in flight if damage_part()
    // returns more than 0.
    PlayerShot& s = player_shot_pool[shot_slot];
    // The mode is read before damage_part() is called, so the choice rests on what the shot
    // touched.
    const bool takes = part_mode_takes_damage(parts[index].hit_mode);
    if (s.stops_on_hit == 1) {
        if (s.hit_delay == SHOT_FUSE_ARMED) {
            s.hit_delay = FUSE_AFTER_CONTACT;
        } else {
            s.state = STATE_DYING;
        }
    }
    // Armour ends here: the shot may have been stopped, but it leaves no spark and does not
    // shorten the beam.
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
    // With no part in reach the body must still be tested, hence -1 and not SHOT_MISSES.
    if (boxes_apart(place.parts_box, shot.box)) return -1;
    PartList lists[PART_LISTS];
    part_lists(a, lists);
    for (int l = 0; l < PART_LISTS; ++l) {
        const PartList& list = lists[l];
        // Each turn takes the lowest set bit and near &= near - 1 clears it, so parts come in
        // index order: mask 1010 in binary gives part 1, then part 3.
        for (uint64_t near = parts_near(place, l, shot.box); near != 0; near &= near - 1) {
            const int i = first_part(near);
            ActorPart& p = list.parts[i];
            // The mask comes from when the actor was placed. An earlier shot may have changed a
            // part since, so state and mode are read afresh.
            if (p.state != STATE_ACTIVE || p.hit_mode < PART_HIT_SHOTS_FROM || p.frame < 0) continue;
            bool slim = false;
            if (s.slim && p.hit_mode == PART_HIT_ARMOUR_PUSHES) {
                // Close to its target a slim homing shot flies through this armour without
                // touching it, and the loop goes on to the parts behind.
                if (homing_passes_armour(s)) continue;
                slim = true;
            }
            if (part_apart(place, l, i, p, shot.box)) continue;
            const PartCircles& circles = part_circles(place, l, i, p);
            bool touched = false;
            for (int c = 0; c < ACTOR_HIT_CIRCLES && !touched; ++c) {
                // The offer precedes the touch test and the loop stops at the first touch, so
                // later circles of a touched part are never offered. Moving the offer would change
                // which target the shot picks.
                if (takes_homing_offers(s) && part_mode_offers_homing(p.hit_mode)) {
                    offer_homing_target(s, circles.centre[c]);
                }
                touched = shot_touches(s, shot, circles.centre[c], p.hit_radius[c], slim);
            }
            if (!touched) continue;
            // The caller applies the damage to the actor. No later part is tried, and the shot's
            // own state is left for hit_actor_with_shots() to settle.
            if (p.hit_mode == PART_HIT_TO_ACTOR) return SHOT_DAMAGES_ACTOR;
            shot_meets_part(shot_slot, list.parts, i);
            // A shot that does not stop goes on through the remaining parts, can damage several of
            // them, and then reaches the body.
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
        // Within the passing distance the whole body is ignored, as the armoured parts were.
        if (homing_passes_armour(s)) return SHOT_MISSES;
        slim = true;
    }
    if (boxes_apart(place.body_box, shot.box)) return SHOT_MISSES;
    const Centre* centres = body_centres(a, place);
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        const int16_t radius = a.hit_radius[c];
        // Unused circles are dropped before the offer, so a homing shot never aims at the centre
        // of one.
        if (radius == 0) continue;
        const Centre centre = centres[c];
        // Offered before the screen test, so a homing shot may aim at a circle that is still too
        // far off screen to be hit. Armoured bodies are never offered.
        if (!armour && takes_homing_offers(s)) offer_homing_target(s, centre);
        // Radius 40 gives a margin of 160 and radius 200 gives 200, so a large circle is not
        // dropped while part of it still shows.
        const int margin = radius > BODY_CULL_MARGIN ? radius : BODY_CULL_MARGIN;
        if (is_off_screen(centre.x, centre.y, margin, 1)) continue;
        if (shot_touches(s, shot, centre, radius, slim)) return armour ? SHOT_STOPPED : SHOT_DAMAGES_ACTOR;
    }
    return SHOT_MISSES;
}

int16_t shot_against_actor(Actor& a, ActorPlace& place, int shot_slot, ShotPass& shot) {
    const PlayerShot& s = player_shot_pool[shot_slot];
    // These checks come before any part or body is looked at, so a shot turned away here is
    // offered no homing target either.
    if (shot_cannot_hit_actors(s) || s.age <= 0 || a.hit_mode < BODY_HIT_SHOTS_FROM || a.state != STATE_ACTIVE) {
        return SHOT_MISSES;
    }
    const int parts = hit_test_shot_parts(a, place, shot_slot, shot);
    // Only a negative result goes on to the body; a shot spent on a part must not strike the body
    // as well.
    if (parts >= 0) return static_cast<int16_t>(parts);
    return hit_test_shot_body(a, place, player_shot_pool[shot_slot], shot);
}

// Shots are taken in slot order and their state is read afresh for every actor, so one spent on an
// earlier actor is passed over here. Damage to parts is dealt inside the test, damage to the actor
// itself here.
void hit_actor_with_shots(Actor* pool, int slot, ActorPlace& place, PassBoxes& boxes) {
    if (boxes_apart(place.box, boxes.all_shots)) return;
    for (int j = 0; j < PLAYER_SHOT_COUNT; ++j) {
        PlayerShot& s = player_shot_pool[j];
        if (s.state != STATE_ACTIVE || boxes_apart(place.box, boxes.shots[j].box)) continue;
        const int16_t r = shot_against_actor(pool[slot], place, j, boxes.shots[j]);
        if (r <= 0) continue;
        // An armed shot's first contact only starts its countdown: it stays in flight and the
        // actor takes no damage from this touch.
        if (s.hit_delay == SHOT_FUSE_ARMED) {
            s.hit_delay = FUSE_AFTER_CONTACT;
            continue;
        }
        if (s.stops_on_hit == 1) s.state = STATE_DYING;
        // A shot stopped by armour has already been set dying if it stops on hits; it does no
        // damage, makes no spark and leaves the beam's length alone.
        if (r != SHOT_DAMAGES_ACTOR) continue;
        // This has to follow the line that sets the shot dying, since it puts a piercing shot back
        // in flight when damage_actor() returns more than 0. Any other shot sparks, and a piercing
        // one then also caps the beam.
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
    // A shield that is not in place touches nothing, so its circles are never compared and the
    // contact falls to the body.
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

// Circles are tried in order and the first touch decides the result, so an actor hurts the mech at
// most once per call. x and y follow the circle being tested and are written even when nothing
// touches; they name a contact point only if the result reports a touch.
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
        // The shield is asked first, so a circle that overlaps both shield and body harms only the
        // shield.
        const bool on_shield = touches_shield(centre, radius);
        if (!on_shield && !touches_body(centre, radius)) continue;
        // Harmless actors still report the touch, and contact_with_body() uses that to push the
        // two apart.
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
    // Turning the part away here keeps circles_of() from being called, so its circles are not
    // measured for nothing.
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
        // The mode changes at the moment of contact, so the next test sees hit_mode_after. The
        // result is built from the saved value, and both once-only modes report the same one.
        if (part_mode_hurts_once(p.hit_mode)) {
            contact = PART_HIT_HURTS_ONCE;
            p.hit_mode = p.hit_mode_after;
        }
        // The sign carries where the touch fell: negative for the shield, positive for the body,
        // with the mode as its size. Zero is left to mean no touch.
        return on_shield ? static_cast<int16_t>(-contact) : contact;
    }
    return 0;
}

// Answers whether the mech's reach circles meet this actor, parts first and then the body. Once
// blocked is 1 it answers true for every actor, so callers must clear the flag before a new round.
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
                // Measuring circles is the dear step, so state, frame and mode are checked first
                // and the turned reach after them.
                if (p.state != STATE_ACTIVE || p.frame < 0 || !part_mode_in_melee_reach(p.hit_mode)) continue;
                if (part_apart(place, l, i, p, block)) continue;
                const PartCircles& circles = part_circles(place, l, i, p);
                for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
                    if (touches_block(circles.centre[c], p.hit_radius[c])) return true;
                }
            }
        }
    }
    // A parts-only actor can be reached through its parts but never through its body circles.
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
    // The zeros and the -1 stand where contact_with_parts() passes a mode, a list and a part
    // index, as no part is involved. Harmless touches push too.
    if (r >= 0) push_apart_on_contact(pool, slot, 0, 0, -1, x, y);
    if (r == CONTACT_HURT) {
        Actor& a = pool[slot];
        // Only a hurting contact costs the actor anything. With 30 hit points it falls to -20, is
        // set back to 0 and starts dying; with 80 it keeps 30 and lives.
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
            // Shots were tested against this slot just before, so state and mode are checked again
            // here. The margins are the actor's, applied to the part's own place.
            if (p.state != STATE_ACTIVE || p.hit_mode == PART_HIT_NONE || p.hit_mode == PART_HIT_TAKES_DAMAGE ||
                p.frame < 0 || is_box_off_screen(p.x, p.y, a.active_margin_x, a.active_margin_y)) {
                continue;
            }
            if (part_apart(place, list, k, p, mech)) continue;  // so part_contact() would give 0
            double x = 0.0, y = 0.0;
            const int16_t r = part_contact(
                p, [&]() -> const PartCircles& { return part_circles(place, list, k, p); }, mech, x, y);
            // Damage is dealt only for results of size 1, by sign to the shield or the mech; every
            // other non-zero result just pushes.
            if (r == -1) damage_shield(p.contact_damage);
            if (r == 1) damage_player(p.contact_damage);
            if (r != 0) {
                // The sign has done its work in choosing who is hurt, so the push gets the plain
                // mode.
                const int16_t mode = static_cast<int16_t>(std::abs(r));
                push_apart_on_contact(pool, slot, mode, list, static_cast<int16_t>(k), x, y);
            }
        }
    }
}

// --- enemy bullets against the mech ---

// A bullet's circles in use cover their probe rows, as a shot's do.
Box bullet_box(const EnemyBullet& b) {
    // A negative speed counts as no move. A speed that is not a number also becomes 0 here, since
    // the comparison fails.
    const double move = b.speed > 0.0 ? b.speed : 0.0;
    if (!(move < MOVE_LIMIT)) return WHOLE_PLANE;
    Box box = NO_PLACE;
    for (int m = 0; m < ENEMY_BULLET_CIRCLES; ++m) {
        // The move is added in every direction, so the angle is not needed yet: radius 4 at speed
        // 6 reaches 10 px from the circle's centre. A bullet with no circle in use keeps the empty
        // box, which lies apart from any real one.
        if (b.hit_radius[m] > 0) grow_box(box, box_around(b.hit_x[m], b.hit_y[m], b.hit_radius[m] + move));
    }
    return box;
}

int16_t bullet_against_mech(const EnemyBullet& b, const Box& mech) {
    if (b.age <= 0 || b.can_hit != 1 || boxes_apart(bullet_box(b), mech)) return BULLET_MISSES;
    // Worked out only after the box test lets the bullet through, then shared by all its circle
    // pairs.
    const SweepTurn turn = sweep_turn(b.angle);
    // All shield pairs come before any body pair, so a bullet that sweeps across both is reported
    // on the shield and the body is spared.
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
        // Decided before any test of the slot. It governs shots and contacts but not melee reach,
        // which an active actor outside its margins can still meet.
        const bool tested = !is_box_off_screen(a.x, a.y, a.active_margin_x, a.active_margin_y) && a.state > STATE_FREE;
        // A slot is measured only when a test needs its place.
        bool placed = false;
        // Once any slot has blocked the mech the flag carries through the remaining slots and
        // pools, and their reach tests are skipped.
        bool reach = player.blocked == 1;
        // Repeats the entry checks of melee_reach() so that a slot it would refuse is not measured
        // for it.
        if (!reach && a.state == STATE_ACTIVE && body_mode_in_melee_reach(a.hit_mode)) {
            // Beam stops are reset only for a slot that is tested on; one beyond its margins keeps
            // those it had.
            place_actor(a, pass_place, tested);
            placed = true;
            reach = melee_reach(a, pass_place, pass_boxes.block);
        }
        player.blocked = reach ? 1 : 0;
        if (!tested) continue;
        // A slot already placed for the reach test is used again, keeping any circles that test
        // measured.
        if (!placed) place_actor(a, pass_place, true);
        // Shots go before contacts, so an actor they take out of STATE_ACTIVE no longer touches
        // the mech with its body this frame.
        hit_actor_with_shots(pool, i, pass_place, pass_boxes);
        if (player.hit_points > 0) contact_with_body(pool, i, pass_place, pass_boxes.mech);
        contact_with_parts(pool, i, pass_place, pass_boxes.mech);
    }
}

}  // namespace

// The order matters. The beam cap and blocked flag are reset first, because later steps only lower
// the one and set the other. Walls stop beam segments before measure_pass(), so those segments are
// not counted as in flight. The pools reset the parts' beam stops before the bullets lower them
// again.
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

// Measures its own boxes but resets neither the beam cap nor the blocked flag, so a flag already
// set is carried into these tests.
void hit_test_actor_pool(Actor* pool, int count) {
    measure_pass(pass_boxes);
    test_actor_pool(pool, count);
}

// Not a pure question: the shot may take a homing target, and a part it meets may be damaged and
// spend it. Damage to the actor itself is left to the caller, who acts on SHOT_DAMAGES_ACTOR.
int16_t hit_test_shot_actor(Actor* pool, int shot_slot, int actor_slot) {
    Actor& a = pool[actor_slot];
    // Passing false leaves the parts' beam stops as they are.
    place_actor(a, loose_place, false);
    ShotPass shot = shot_pass(player_shot_pool[shot_slot]);
    return shot_against_actor(a, loose_place, shot_slot, shot);
}

int16_t hit_test_actor_contact(Actor* pool, int slot, double& x, double& y) {
    Actor& a = pool[slot];
    place_actor(a, loose_place, false);
    return actor_contact(a, loose_place, mech_box(), x, y);
}

// The part is measured alone, without its actor's place. A touch by a once-only part still changes
// its mode, so asking twice can give two answers.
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
    // Containers use plain overlaps at the shots' present places, with no sweep back along their
    // moves. The first touching shot in slot order is the only one that counts.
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
            // Kept from before the hit because a piercing shot flies on only if its damage exceeds
            // what was left. With 10 left, damage 12 leaves -2: the container dies and the shot
            // continues. Damage 10 leaves 0: the container stands and the shot sparks.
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
    // One box serves every bullet, as the mech stays in place throughout the loop.
    const Box mech = mech_box();
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBullet& b = enemy_bullet_pool[i];
        // Hit points are read for each bullet, so once one bullet brings them to 0 the later ones
        // fly on untouched.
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
        // The stop only ever falls, so it ends at the age of the youngest dying segment: ages 9
        // and 5 leave 5, in whichever order they come.
        if (owner != nullptr && b.age < owner->beam_stop) owner->beam_stop = static_cast<int16_t>(b.age);
    }
}

void stop_beam_at_walls() {
    // Nothing is probed unless the beam is firing, and the cap then keeps the value it had.
    if (player.special_weapon != SPECIAL_BEAM_CANNON || !player.special_firing) return;
    for (int j = SPECIAL_SHOT_FIRST; j <= SPECIAL_SPREAD_LAST; ++j) {
        PlayerShot& s = player_shot_pool[j];
        if (!s.piercing || s.state != STATE_ACTIVE) continue;
        bool wall = false;
        for (int p = 0; p < BEAM_PROBE_POINTS; ++p) {
            // The negative along offset steps back from the segment's place, so a wall behind its
            // head is found as well.
            const double px = offset_x_by_angle(s.x, -BEAM_PROBE_STEP * p, 0.0, s.angle);
            const double py = offset_y_by_angle(s.y, -BEAM_PROBE_STEP * p, 0.0, s.angle);
            // Each point is tested over the segment's next move, from where it is to where its
            // velocity takes it; a wall met by any of the four stops the segment.
            if (probe_map_step(px + s.vx, py + s.vy, px, py, 0) != PROBE_NONE) wall = true;
        }
        if (!wall) continue;
        s.state = STATE_DYING;
        // A segment with no frame dies without an effect and draws no random number.
        if (s.frame >= 0) {
            const int r = rt::rand() % ANGLE_STEPS;
            spawn_effect(EFFECT_BEAM_WALL, s.x, s.y, static_cast<int16_t>(r), 0, 0.0, EFFECT_UPPER_LAYER);
        }
        // The lowest step among the stopped segments wins whatever their slot order: steps 7, 3
        // and 5 leave a cap of 3.
        if (s.beam_step < player.beam_cap) player.beam_cap = s.beam_step;
    }
}

// Used by every hit that spends a shot. Shots that do not pierce are ignored, and the cap can only
// come down, so the nearest obstacle of the frame decides the beam's length whether it was a wall,
// an actor or a container.
void cap_beam_at_shot(int shot_slot) {
    const PlayerShot& s = player_shot_pool[shot_slot];
    if (s.piercing && s.beam_step < player.beam_cap) player.beam_cap = s.beam_step;
}
