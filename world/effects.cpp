// Visual effects and the screen shake.
#include "world/effects.h"

#include <cstring>

#include "world/ids.h"

#include "enemies/actor_pools.h"
#include "world/game_state.h"

Effect effect_pool[EFFECT_COUNT];
ScreenShake screen_shake;

// Minimal spawn: takes the first free slot from search_start and records the
// effect; nothing animates it yet.
int16_t spawn_effect(int16_t kind, double x, double y, int16_t rotation, int16_t direction, double speed,
                     int16_t search_start) {
    const int start = search_start < 0 ? 0 : search_start;
    for (int slot = start; slot < EFFECT_COUNT; ++slot) {
        Effect& effect = effect_pool[slot];
        if (effect.state != STATE_FREE) continue;
        effect = Effect{};
        effect.state = STATE_NEW;
        effect.kind = kind;
        effect.x = x;
        effect.y = y;
        effect.rotation = rotation;
        effect.direction = direction;
        effect.speed = speed;
        effect.scale = 1.0;
        return static_cast<int16_t>(slot);
    }
    return -1;
}

// Minimal pass: effects stand still and the screen does not shake.
void update_effects_and_shake() {}

// Minimal death: no explosion yet.
void explode_player_death(double, double) {}

void clear_effect_pool() { std::memset(effect_pool, 0, sizeof effect_pool); }

namespace {
constexpr int16_t SPARK_KIND = 27;
constexpr int16_t PILE_FLASH_KIND = 21;
constexpr int16_t PILE_FLASH_ACTION = 12;
}  // namespace

int16_t spawn_spark(double x, double y, int16_t angle, double speed) {
    return spawn_effect(SPARK_KIND, x, y, angle, angle, speed, 256);
}

void spawn_pile_flash() {
    if (player.action == PILE_FLASH_ACTION) spawn_effect(PILE_FLASH_KIND, 0.0, 0.0, 0, 0, 0.0, 256);
}

// Stand-in until the explosion presets are built: no puffs and no draws.
void explode_small_puffs_silent(double, double, uint8_t, uint8_t) {}
void explode_small(double, double, uint8_t, uint8_t) {}
void explode_small_puffs(double, double, uint8_t, uint8_t) {}

// Stand-in until the effect services are built: the casing is recorded in the
// lower layer as it is, without its start frame or draws.
void spawn_lower_effect(double x, double y, int16_t kind, int16_t angle, double speed, int16_t) {
    spawn_effect(kind, x, y, angle, angle, speed, 0);
}
// Minimal start: records the shake; nothing moves the view yet.
void start_screen_shake(int16_t frames) {
    screen_shake.active = 1;
    screen_shake.counter = 0;
    screen_shake.duration = frames;
}
