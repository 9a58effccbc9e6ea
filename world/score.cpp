// The score counter.
#include "world/score.h"

#include "records/game_state.h"

// Adds in 64 bits, so a sum past the int32_t range still meets the cap.
void add_score(int points) {
    int64_t score = static_cast<int64_t>(player.score) + points;
    if (score > SCORE_CAP) score = SCORE_CAP;
    player.score = static_cast<int32_t>(score);
}
