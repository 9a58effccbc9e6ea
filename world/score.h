// The player's score: what kills, pick-ups and clear bonuses add, up to the
// counter's eight digits.
#pragma once

#include <cstdint>

constexpr int32_t SCORE_CAP = 99999999;

void add_score(int points);
