/*
 * Ends a boss fight, either at once or through a falling wreck. For a wreck, sink_boss_wreck runs
 * each frame, and its touchdown goes through land_boss_wreck to win_stage_with_boss, which also
 * works on its own for a boss that leaves no wreck.
 */
#include "stages/shared/boss_finish.h"

#include "enemies/enemy_toolkit.h"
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

void sink_boss_wreck(int slot, const WreckSink& sink) {
    Actor& a = map_enemy_pool[slot];
    // Read before the physics call updates the count: the win fires only on the change from
    // airborne to 0, so a wreck already on the ground doesn't land again.
    const int16_t airborne_before = a.airborne_frames;
    apply_fall_physics(map_enemy_pool, static_cast<int16_t>(slot), sink.follow_slope, sink.stop_y);
    if (airborne_before > 0 && a.airborne_frames == 0) {
        land_boss_wreck(a, sink.last_blast_dx, sink.last_blast_dy, sink.debris_second_set, sink.landing_shake);
    } else if (a.airborne_frames > 0 && a.age % sink.blast_every == 0) {
        explode_small(a.x, a.y, 0, 0);
    }
}
