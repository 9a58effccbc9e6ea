// One hit circle of a live actor met by the real hit pass, one pixel inside
// and just touching: a rifle shot (its circle straight above the target's
// centre, moving along x) for the circles that take shots, and the mech's body
// (three equal circles of radius 14 on one point, straight above) for the
// circles that hurt on contact. For the probe every other circle of the actor
// and its parts is set to radius 0, the target is moved by at most half a
// pixel so its centre lies on whole pixels (as the shot's circle does, so
// touching is exact), and the mech stands far away while a shot is tested;
// the actor and the mech are put back afterwards. Used by the stage 1 to 4
// boss tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "records/actor_pools.h"
#include "records/circle_geometry.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "world/hit_detection.h"
#include "world/hit_rules.h"
#include "world/player_shots.h"

namespace stages1to4_hits {

constexpr int BODY = -1;  // the list of a body circle
constexpr int16_t MECH_RADIUS = 14;
constexpr int RIFLE_LEVEL = 4;
constexpr int32_t RIFLE_LEVEL_4_DAMAGE = 13;

// Which circle: the actor's body (list BODY) or part `index` of a part list.
struct Target {
    Actor* pool;
    int slot;
    int list;  // BODY, PART_LIST_BACK or PART_LIST_FRONT
    int index;
    int circle;
};

struct Centre {
    double x, y;
};

inline ActorPart& part_of(const Target& t) {
    Actor& a = t.pool[t.slot];
    return t.list == PART_LIST_BACK ? a.back_parts[t.index] : a.front_parts[t.index];
}

inline int16_t radius_of(const Target& t) {
    return t.list == BODY ? t.pool[t.slot].hit_radius[t.circle] : part_of(t).hit_radius[t.circle];
}

// The centre as the hit pass places it: a body circle's along-offset
// mirrored by the facing, a part circle's across-offset; plus the draw offset.
inline Centre centre_of(const Target& t) {
    const Actor& a = t.pool[t.slot];
    if (t.list == BODY) {
        const int c = t.circle;
        return {offset_x_mirrored(a.facing_sign, a.x, a.hit_dx[c], a.hit_dy[c], a.angle),
                offset_y_mirrored(a.facing_sign, a.y, a.hit_dx[c], a.hit_dy[c], a.angle) + a.draw_offset_y};
    }
    const ActorPart& p = part_of(t);
    const int c = t.circle;
    return {offset_x_side_mirrored(p.facing_sign, p.x, p.hit_dx[c], p.hit_dy[c], p.angle),
            offset_y_side_mirrored(p.facing_sign, p.y, p.hit_dx[c], p.hit_dy[c], p.angle) + p.draw_offset_y};
}

// Moves the target's owner (the actor for a body circle, else the part) by
// at most half a pixel until the centre lies on whole pixels, or a hair
// (rounding's last bits) beside them and never above: a probe straight above
// the centre then stands exactly its distance away or a hair farther, so
// just touching stays just touching. False if that does not come out.
constexpr double HAIR = 1e-9;

inline Centre whole_pixels(Centre c) { return {std::round(c.x), std::round(c.y)}; }

inline bool centre_on_whole_pixels(const Target& t) {
    double& x = t.list == BODY ? t.pool[t.slot].x : part_of(t).x;
    double& y = t.list == BODY ? t.pool[t.slot].y : part_of(t).y;
    for (int step = 0; step < 2; ++step) {
        const Centre c = centre_of(t);
        x -= c.x - std::round(c.x);
        y -= c.y - std::round(c.y);
    }
    for (int step = 0; step < 64 && centre_of(t).y < std::round(centre_of(t).y); ++step) {
        y = std::nextafter(y, HUGE_VAL);
    }
    const Centre c = centre_of(t);
    const double ex = c.x - std::round(c.x), ey = c.y - std::round(c.y);
    return std::fabs(ex) < HAIR && ey >= 0.0 && ey < HAIR;
}

// Every circle of the actor and its parts but the target at radius 0.
inline void only_the_target(const Target& t) {
    Actor& a = t.pool[t.slot];
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        if (t.list != BODY || c != t.circle) a.hit_radius[c] = 0;
    }
    for (int l = PART_LIST_BACK; l <= PART_LIST_FRONT; ++l) {
        ActorPart* parts = l == PART_LIST_BACK ? a.back_parts : a.front_parts;
        const int count = l == PART_LIST_BACK ? BACK_PART_COUNT : FRONT_PART_COUNT;
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
                if (l != t.list || i != t.index || c != t.circle) parts[i].hit_radius[c] = 0;
            }
        }
    }
}

// What one probe did.
struct Outcome {
    bool shot_spent = false;   // the shot was stopped (or spent itself)
    int32_t part_loss = 0;     // hit points the target part lost
    int32_t actor_loss = 0;    // hit points the actor lost
    int32_t mech_loss = 0;     // armour the mech lost
    double push_speed = 0.0;   // the knock-back the touch gave the mech
    int16_t push_angle = 0;
    int32_t shot_damage = 0;   // the rifle shot's damage
};

// Puts the actor, the mech and the shot pool back as they were.
class Restore {
public:
    explicit Restore(const Target& t) : t_(t) {
        std::memcpy(static_cast<void*>(&actor_), &t.pool[t.slot], sizeof actor_);
        std::memcpy(static_cast<void*>(&player_), &player, sizeof player_);
    }
    ~Restore() {
        std::memcpy(static_cast<void*>(&t_.pool[t_.slot]), &actor_, sizeof actor_);
        std::memcpy(static_cast<void*>(&player), &player_, sizeof player_);
        for (PlayerShot& s : player_shot_pool) s.state = STATE_FREE;
    }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    Target t_;
    Actor actor_;
    PlayerState player_;
};

// The mech's three body circles of radius 14 on (x, y), still, no shield,
// ready to be hurt and pushed.
inline void mech_at(double x, double y) {
    player.x = x;
    player.y = y;
    player.hit_points = FULL_ARMOUR;
    player.hurt = 0;
    player.invulnerable_frames = 0;
    player.vx = 0.0;
    player.vy = 0.0;
    player.knockback_speed = 0.0;
    player.knockback_angle = 0;
    player.shield_up = 0;
    player.shield_hold = -1;
    for (int k = 0; k < 3; ++k) {
        player.body_radius[k] = MECH_RADIUS;
        player.body_dx[k] = 0;
        player.body_dy[k] = 0;
        player.block_radius[k] = 0;
    }
}

// A rifle shot whose circle overlaps the target's by `overlap` pixels (0:
// just touching), straight above its centre, through the hit pass.
inline Outcome shoot(const Target& t, int16_t overlap) {
    Outcome out;
    Restore restore(t);
    only_the_target(t);
    EXPECT_TRUE(centre_on_whole_pixels(t));
    const Centre c = whole_pixels(centre_of(t));
    mech_at(c.x + 4000.0, c.y);
    fill_boot_tables();
    for (PlayerShot& s : player_shot_pool) s.state = STATE_FREE;
    spawn_player_shot(0, SHOT_RIFLE, 0, RIFLE_LEVEL, c.x, c.y - 100.0);
    PlayerShot& s = player_shot_pool[0];
    s.age += 1;
    player_shot_handlers[SHOT_RIFLE](0);
    const int16_t reach = static_cast<int16_t>(radius_of(t) + s.hit_radius[0] - overlap);
    s.hit_x[0] = static_cast<int16_t>(c.x);
    s.hit_y[0] = static_cast<int16_t>(c.y - reach);
    for (int k = 1; k < PLAYER_SHOT_CIRCLES; ++k) s.hit_radius[k] = 0;
    out.shot_damage = s.damage;
    const int32_t actor_points = t.pool[t.slot].hit_points;
    const int32_t part_points = t.list == BODY ? 0 : part_of(t).hit_points;
    update_hit_detection();
    out.shot_spent = s.state != STATE_ACTIVE;
    out.actor_loss = actor_points - t.pool[t.slot].hit_points;
    if (t.list != BODY) out.part_loss = part_points - part_of(t).hit_points;
    return out;
}

// The mech's body overlapping the target's circle by `overlap` pixels (0:
// just touching), straight above its centre, through the hit pass.
inline Outcome touch(const Target& t, int16_t overlap) {
    Outcome out;
    Restore restore(t);
    only_the_target(t);
    EXPECT_TRUE(centre_on_whole_pixels(t));
    const Centre c = whole_pixels(centre_of(t));
    for (PlayerShot& s : player_shot_pool) s.state = STATE_FREE;
    mech_at(c.x, c.y - (radius_of(t) + MECH_RADIUS - overlap));
    update_hit_detection();
    out.mech_loss = FULL_ARMOUR - player.hit_points;
    out.push_speed = player.knockback_speed;
    out.push_angle = player.knockback_angle;
    return out;
}

// A table row of a boss: one part (or the body), the hit mode and hit points
// it stands with, its circles, and what a circle does to what meets it.
enum class Meets {
    NOTHING,      // shots pass, the mech's touch costs nothing
    STOPS,        // a shot is stopped unharmed
    HURTS_PART,   // the part loses the shot's damage
    HURTS_ACTOR,  // the actor loses the shot's damage
    HURTS_MECH,   // shots pass; the mech's touch costs it the contact damage
    STOPS_AND_HURTS_MECH,  // a shot is stopped unharmed; a touch costs the contact damage
};

struct CircleRow {
    int16_t radius, dx, dy;
};

struct PartRow {
    const char* what;
    int list;  // BODY, PART_LIST_BACK or PART_LIST_FRONT
    int index;
    int16_t hit_mode;
    int32_t hit_points;
    Meets meets;
    int16_t contact_damage;  // checked for the rows whose touch hurts
    int circle_count;
    CircleRow circles[ACTOR_HIT_CIRCLES];
};

// The row's mode, hit points and circles as they stand, then each circle
// met one pixel inside (it does what the row says) and just touching (it
// does nothing).
inline void check_row(Actor* pool, int slot, const PartRow& row) {
    SCOPED_TRACE(row.what);
    Actor& a = pool[slot];
    const Target any{pool, slot, row.list, row.index, 0};
    const bool body = row.list == BODY;
    EXPECT_EQ(body ? a.hit_mode : part_of(any).hit_mode, row.hit_mode);
    EXPECT_EQ(body ? a.hit_points : part_of(any).hit_points, row.hit_points);
    if (!body && (row.meets == Meets::HURTS_MECH || row.meets == Meets::STOPS_AND_HURTS_MECH)) {
        EXPECT_EQ(part_of(any).contact_damage, row.contact_damage);
    }
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        SCOPED_TRACE(c);
        const CircleRow want = c < row.circle_count ? row.circles[c] : CircleRow{0, 0, 0};
        const int16_t* radius = body ? a.hit_radius : part_of(any).hit_radius;
        const int16_t* dx = body ? a.hit_dx : part_of(any).hit_dx;
        const int16_t* dy = body ? a.hit_dy : part_of(any).hit_dy;
        EXPECT_EQ(radius[c], want.radius);
        if (c >= row.circle_count) continue;
        EXPECT_EQ(dx[c], want.dx);
        EXPECT_EQ(dy[c], want.dy);
    }
    for (int c = 0; c < row.circle_count; ++c) {
        SCOPED_TRACE(c);
        const Target t{pool, slot, row.list, row.index, c};
        if (row.meets == Meets::NOTHING) {
            const Outcome passes = shoot(t, 1);
            EXPECT_FALSE(passes.shot_spent);
            EXPECT_EQ(passes.part_loss + passes.actor_loss, 0);
            EXPECT_EQ(touch(t, 1).mech_loss, 0);
            continue;
        }
        if (row.meets == Meets::HURTS_MECH) {
            EXPECT_EQ(touch(t, 1).mech_loss, row.contact_damage) << "one pixel inside";
            EXPECT_EQ(touch(t, 0).mech_loss, 0) << "just touching";
            const Outcome passes = shoot(t, 1);
            EXPECT_FALSE(passes.shot_spent);
            EXPECT_EQ(passes.part_loss, 0);
            EXPECT_EQ(passes.actor_loss, 0);
            continue;
        }
        if (row.meets == Meets::STOPS_AND_HURTS_MECH) {
            EXPECT_EQ(touch(t, 1).mech_loss, row.contact_damage) << "one pixel inside";
            EXPECT_EQ(touch(t, 0).mech_loss, 0) << "just touching";
        }
        const Outcome inside = shoot(t, 1);
        EXPECT_EQ(inside.shot_damage, RIFLE_LEVEL_4_DAMAGE);
        EXPECT_TRUE(inside.shot_spent) << "one pixel inside";
        EXPECT_EQ(inside.part_loss, row.meets == Meets::HURTS_PART ? inside.shot_damage : 0) << "one pixel inside";
        EXPECT_EQ(inside.actor_loss, row.meets == Meets::HURTS_ACTOR ? inside.shot_damage : 0) << "one pixel inside";
        const Outcome touching = shoot(t, 0);
        EXPECT_FALSE(touching.shot_spent) << "just touching";
        EXPECT_EQ(touching.part_loss, 0) << "just touching";
        EXPECT_EQ(touching.actor_loss, 0) << "just touching";
    }
}

// Each body circle touched by the still mech one pixel inside costs it no
// armour and knocks it back with the still push (0.1) plus the body's contact
// push, at the angle given where it is not negative; just touching does
// nothing.
inline void check_body_push(Actor* pool, int slot, int circles, int16_t angle, double contact_push) {
    constexpr double STILL_PUSH = 0.1;
    for (int c = 0; c < circles; ++c) {
        SCOPED_TRACE(c);
        const Target t{pool, slot, BODY, 0, c};
        const Outcome inside = touch(t, 1);
        EXPECT_EQ(inside.mech_loss, 0);
        if (angle >= 0) {
            EXPECT_EQ(inside.push_angle, angle);
        }
        EXPECT_DOUBLE_EQ(inside.push_speed, STILL_PUSH + contact_push);
        const Outcome touching = touch(t, 0);
        EXPECT_EQ(touching.push_speed, 0.0);
        EXPECT_EQ(touching.mech_loss, 0);
    }
}

}  // namespace stages1to4_hits
