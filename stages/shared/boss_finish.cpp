#include "stages/shared/boss_finish.h"

#include "records/game_state.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace {
constexpr int16_t EFFECT_DEATH_RING = 32;
}  // namespace

void win_stage_with_boss() {
    boss_state = BOSS_STATE_WON;
    music_request = MUSIC_KEEP;
    stop_music();
}

void land_boss_wreck(const Actor& a, double blast_dx, double blast_dy, uint8_t debris_second_set, int16_t shake) {
    win_stage_with_boss();
    request_sound(SOUND_BOSS_DEATH);
    spawn_effect(EFFECT_DEATH_RING, a.x, a.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    start_screen_shake(shake);
    explode_medium_shrapnel(a.x + blast_dx, a.y + blast_dy, 1, debris_second_set);
}
