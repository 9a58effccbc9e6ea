// Game over, the continue prompt, the end of a practice run or a whole run,
// and the stage-clear tally.
#pragma once

void update_game_over_scene();
void draw_game_over_screen();
void update_stage_clear_scene();
void draw_stage_clear_screen();
