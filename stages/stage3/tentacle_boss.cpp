// The stage-3 boss, a tentacle creature: its body, core and overlays.
// The handlers not built below are still empty: the record stays as the
// framework left it.
#include "enemies/enemy_toolkit.h"
#include "enemies/stage_handlers.h"

namespace {

// The four pulsing overlays are parts 4 to 7 of their list, each starting at
// its own angle, blend and direction so that they pulse out of step.
constexpr uint16_t FIRST_PULSING_OVERLAY = 4;
constexpr uint16_t LAST_PULSING_OVERLAY = 7;
constexpr int16_t OVERLAY_START_ANGLE[4] = {0, 256, 512, 768};
constexpr int16_t OVERLAY_START_BLEND[4] = {0, 100, 200, 100};
constexpr int16_t OVERLAY_START_FALLING[4] = {0, 0, 1, 1};
constexpr int16_t PULSE_RISING = 0;
constexpr int16_t PULSE_FALLING = 1;
constexpr int16_t PULSE_RISE_STEP = 16;
constexpr int16_t PULSE_FALL_STEP = 8;
constexpr int16_t PULSE_BRIGHTEST = 200;
constexpr int AGE_WRAP = 65535;

bool is_pulsing_overlay(uint16_t index) { return index >= FIRST_PULSING_OVERLAY && index <= LAST_PULSING_OVERLAY; }

void start_overlay(ActorPart& part, uint16_t index) {
    part.state = STATE_ACTIVE;
    part.hit_points = 0;
    part.max_hit_points = 0;
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) part.hit_radius[i] = 0;
    part.hit_mode = 0;
    part.angle = 0;
    part.fire_timer = 0;
    part.anim_counter = 0;
    part.pose = 0;
    if (!is_pulsing_overlay(index)) return;
    const int n = index - FIRST_PULSING_OVERLAY;
    part.angle = OVERLAY_START_ANGLE[n];
    part.blend = OVERLAY_START_BLEND[n];
    part.anim_counter = OVERLAY_START_FALLING[n];
}

// anim_counter holds the direction: rising by 16 to 200, then falling by 8 to 0.
// A rise that passes 200 turns the overlay at once, so it falls in that same
// frame; a fall that passes 0 rises only from the next frame on.
void pulse_overlay(ActorPart& part) {
    if (part.anim_counter == PULSE_RISING) {
        part.blend = static_cast<int16_t>(part.blend + PULSE_RISE_STEP);
        if (part.blend > PULSE_BRIGHTEST) {
            part.blend = PULSE_BRIGHTEST;
            part.anim_counter = PULSE_FALLING;
        }
    }
    if (part.anim_counter == PULSE_FALLING) {
        part.blend = static_cast<int16_t>(part.blend - PULSE_FALL_STEP);
        if (part.blend < 0) {
            part.blend = 0;
            part.anim_counter = PULSE_RISING;
        }
    }
}

}  // namespace

// Part type 43 in stage 3: the boss's overlays, in place of the leg chain.
void stage3_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& part = parts[index];
    if (part.state == STATE_NEW) start_overlay(part, index);
    part.age = (part.age + 1) % AGE_WRAP;
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    if (is_pulsing_overlay(index)) pulse_overlay(part);
    const int32_t owner_state = pool[slot].state;
    if (owner_state == STATE_FREE || (is_pulsing_overlay(index) && owner_state > STATE_ACTIVE)) {
        part.state = STATE_FREE;
    }
}

// Stage-3 boss, a tentacle creature.
void stage3_boss_update(int) {}

// Stage-3 boss core.
void stage3_boss_core_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-3 boss scrolling overlay.
void stage3_boss_scrolling_overlay_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
