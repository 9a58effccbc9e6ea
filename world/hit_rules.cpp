// What a hit does. The values are the game's own: a replay depends on each.
#include "world/hit_rules.h"

#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/score.h"

namespace {

// Damage to actors and parts.
constexpr int16_t HIT_FLASH = 128;
// The same column of difficulty_table that take_power in world/items.cpp pays its bonus from, so
// changing the column's values moves both.
constexpr int KILL_SCORE_COLUMN = 2;

// Push-apart.
constexpr double STILL_PUSH_VX = 0.1;
// Limits only the vertical share of the mech's knockback speed, so a fast fall onto an actor does
// not throw it far.
constexpr double PUSH_VY_CAP = 2.799999952316284;  // 2.8 as stored in single precision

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

// In the four modes listed, push_apart_on_contact clears the actor's contact_knockback, so the
// actor stays put and only the mech is thrown.
bool body_mode_keeps_push_back(int16_t mode) {
    return !(mode == BODY_HIT_NONE || mode == BODY_HIT_SHOTS_ONLY || mode == BODY_HIT_ARMOURED_AFAR ||
             mode == BODY_HIT_PARTS_ONLY);
}

}  // namespace

// Reads the armour left, so damage_player calls it after subtracting the damage. With 30 armour
// and difficulty 2, the first level above 30 is 37 at index 1, and the rank falls by 2 * (4 - 1) =
// 6. At 71 or more it does not fall.
void lower_rank_after_hit() {
    if (boss_fight) return;
    const int d = get_difficulty();
    for (int i = 0; i < RANK_LEVEL_COUNT; ++i) {
        // The levels ascend, so the first match is the largest step, and the break keeps the steps
        // from adding up.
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
    // Integer division drops the fraction: a table value of 250 over a base of 100 multiplies by
    // 2.
    const int32_t multiplier = difficulty_table[difficulty_slot()][KILL_SCORE_COLUMN] / base;
    add_score(score_value * multiplier);
}

void drain_armour_after_time_out() {
    if (stage_timer == 0 && boss_state == BOSS_STATE_NONE && stage_phase == PHASE_PLAY &&
        play_frame % TIME_OUT_DRAIN_EVERY == 0) {
        // Taken directly rather than through damage_player, so invulnerability does not stop it
        // and the rank is untouched.
        player.hit_points = static_cast<int16_t>(player.hit_points - 1);
    }
}

void push_apart_on_contact(Actor* pool, int slot, int16_t contact_mode, int16_t /*list*/, int16_t /*part*/, double x,
                           double y) {
    Actor& a = pool[slot];
    // Angles run to 1024 for a full turn: 0 is right, 256 down, 512 left and 768 up. The direction
    // is chosen only when no knockback is running; a repeated contact keeps the old angle and
    // renews the speed.
    if (player.knockback_speed <= 0) {
        int angle = angle_to_point(x, y, player.x, player.y);
        if (angle > 640 && angle < 768) {
            angle = 640;
        } else if (angle > 768 && angle < 896) {
            angle = 896;
        }
        // The actor's flags can limit the direction further. With push_no_up, upward angles are
        // mirrored downward, so 896 becomes 128.
        if (a.push_no_up) {
            if (angle > 512 && angle <= 1023) angle = wrap_angle(1024 - angle);
        } else if (a.push_left_only) {
            if (angle < 448 || angle > 576) angle = 512;
        } else if (a.push_right_only) {
            if (angle > 64 && angle < 960) angle = 0;
        } else if (angle > 512 && angle < 768) {
            // Without a flag, upward angles are flattened to left or right; exactly 768 and the
            // downward angles stay as they are.
            angle = 512;
        } else if (angle > 768 && angle < 1024) {
            angle = 0;
        }
        player.knockback_angle = static_cast<int16_t>(angle);
    }
    // A standing mech still gets a small speed. With vx 3 and vy -5 the result is the root of 9 +
    // 7.84, about 4.1, plus contact_push.
    const double vx = player.vx == 0.0 ? STILL_PUSH_VX : player.vx;
    double s = player.vy < 0 ? -player.vy : player.vy;
    if (s > PUSH_VY_CAP) s = PUSH_VY_CAP;
    player.knockback_speed = square_root(vx * vx + s * s) + a.contact_push;
    player.vy = 0.0;
    player.dash_timer = 0;

    // Must come before the next line, which reads the field. The clearing lasts beyond this
    // contact, while PART_HIT_HURTS_ONCE zeroes only this one push.
    if (!body_mode_keeps_push_back(a.hit_mode)) a.contact_knockback = 0.0;
    a.knockback_speed = contact_mode == PART_HIT_HURTS_ONCE ? 0.0 : a.contact_knockback;
    a.knockback_angle = static_cast<int16_t>(wrap_angle(player.knockback_angle + 512));
    // An actor with airborne_frames at 0 or above is pushed only sideways: 300 becomes 512.
    // Exactly 256 or 768 has no side of its own, so the positions decide.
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

// A hit of 10 on 4 points returns 6, and on 30 points returns -20. A result of 0 leaves the actor
// at zero points, which is not yet destroyed.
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
    // Zero still counts as alive; only a negative value starts the dying state and pays the score.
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
        // Power falls by two thirds of the damage, rounded down: 7 costs 4, and 1 costs nothing.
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

// Works in stages: the glow and hit position are set first, the sound and effect need a raised
// shield with no cooldown, and points are lost only once shield_hold is negative.
void damage_shield(int16_t damage) {
    if (damage <= 0 || player.hurt || player.invulnerable_frames != 0) return;
    player.shield_glow_rising = 1;
    // Midpoint of shield points 1 and 2, halved as an integer: 100 and 105 give 102.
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
