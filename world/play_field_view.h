// Small helpers shared by the play-field drawing files: the view, the shake,
// and image look-ups that never read outside their tables.
#pragma once

#include <cstdint>

#include "platform/screen_size.h"
#include "records/game_state.h"
#include "world/collision.h"
#include "world/effects.h"

namespace play_field {

constexpr int NO_IMAGE = -1;  // the game library draws nothing for it

inline double shake_x() { return screen_shake.offset_x; }
inline double shake_y() { return screen_shake.offset_y; }

// table[index] of a table laid out row after row; NO_IMAGE outside it.
template <int Rows, int Frames>
int image_at(const int (&table)[Rows][Frames], int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(Rows) * Frames) return NO_IMAGE;
    return table[index / Frames][index % Frames];
}

template <int Kinds, int Levels, int Frames>
int image_at(const int (&table)[Kinds][Levels][Frames], int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(Kinds) * Levels * Frames) return NO_IMAGE;
    return table[index / (Levels * Frames)][index / Frames % Levels][index % Frames];
}

template <int Count>
int image_at(const int (&table)[Count], int64_t index) {
    if (index < 0 || index >= Count) return NO_IMAGE;
    return table[index];
}

}  // namespace play_field
