// Game over, the continue prompt, the end of a practice run or a whole run,
// and the stage-clear tally.
#pragma once

#include <cstdint>

void update_game_over_scene();
void draw_game_over_screen();
void update_stage_clear_scene();
void draw_stage_clear_screen();

// The stage-clear bonus for the seconds left and the armour on a difficulty slot (0 to 3).
int32_t stage_clear_bonus(int32_t timer_frames, int armour, int slot);
// How much the tally raises difficulty_rank (before the cap).
int stage_clear_rank_raise(int slot, int armour, int power, int32_t timer_frames);
// The bonus the current tally added.
extern int32_t clear_bonus;
