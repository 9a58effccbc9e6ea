// Hits between shots, bullets, actors, items and the mech.
#include "world/hit_detection.h"

#include "shell/sound.h"
#include "world/effects.h"
#include "world/game_state.h"

namespace {

constexpr int TIME_OUT_DRAIN_EVERY = 10;
constexpr int32_t INVULNERABLE_AFTER_HIT = 48;
constexpr int16_t HIT_EFFECT_KIND = 1;
// Below each armour level the rank falls by one more step of the difficulty.
constexpr int16_t RANK_ARMOUR_LEVELS[] = {20, 37, 54, 71};
constexpr int RANK_LEVEL_COUNT = 4;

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

}  // namespace

// Minimal pass: shots, bullets and actors do not meet anything yet; only the
// armour drains once the time is up (past 0: the frame loop ends the game).
void update_hit_detection() {
    if (stage_timer == 0 && boss_state == BOSS_STATE_NONE && stage_phase == PHASE_PLAY &&
        play_frame % TIME_OUT_DRAIN_EVERY == 0) {
        player.hit_points = static_cast<int16_t>(player.hit_points - 1);
    }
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
    spawn_effect(HIT_EFFECT_KIND, player.x, player.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    request_sound(SOUND_DAMAGE);
    lower_rank_after_hit();
    return true;
}

bool circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2) {
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double reach = r1 + r2;
    return reach * reach > dx * dx + dy * dy;
}
