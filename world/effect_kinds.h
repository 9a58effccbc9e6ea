// What each effect kind does frame by frame: the shared motion steps and one
// handler per kind in a table indexed by kind.
#pragma once

#include <cstdint>

#include "world/effects.h"

using EffectHandler = void (*)(int16_t slot);
extern const EffectHandler effect_handlers[EFFECT_KIND_COUNT];

// Motion steps. ticks: frames of age per animation frame; count: frames.
void step_effect_scrolled(int16_t slot, int ticks, int count);
void step_effect_half_scrolled(int16_t slot, int ticks, int count);
void step_effect_unscrolled(int16_t slot, int ticks, int count);
void step_effect_puff(int16_t slot, int ticks, int count);
void step_effect_debris(int16_t slot, int ticks, int count);
void step_effect_frame(int16_t slot, int ticks, int count);
void step_effect_ground_skim(int16_t slot, int ticks, int count);
void step_effect_rising(int16_t slot, int ticks, int count, double rise);
void step_effect_casing(int16_t slot);
