// The settings, high-score, progress and screenshot-number files under "Option/".
#pragma once

#include <cstdint>

extern int32_t high_scores[4];
extern int16_t stage_progress[4];
extern int32_t screenshot_number;

void read_settings();
void write_settings();
void read_high_scores();
void write_high_score(int slot);
void read_stage_progress();
// At a stage clear with the next stage's number: raises the stored furthest
// stage of a normal game and writes it; never lowers it.
void write_stage_progress(int slot, int stage);
// The files that keep a difficulty's high score and its furthest stage.
const char* high_score_file(int slot);
const char* stage_progress_file(int slot);
void read_screenshot_number();
void write_screenshot_number();
void take_screenshot();

// Every binding back to its default (five joypad buttons, eleven keys).
void set_default_bindings();

// Creates "Option/", "ScreenShots/" and "replay/<difficulty>/" when missing
// (a failure is ignored: the writes into them then fail as before).
void create_missing_folders();
// Removes the temporaries that saves killed midway left in those folders
// (each save also removes those of its own folder before it writes).
void remove_abandoned_saves();
