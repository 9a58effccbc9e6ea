// Saves that failed (a setting, a high score, the furthest stage, a replay):
// each is said on standard error with its file and the reason at once, and
// the last one is shown on screen for a few seconds over whatever scene the
// player is then in, so that a full disk or a read-only folder is never
// found out only at the next start.
#pragma once

constexpr int SAVE_FAILURE_SHOWN_FRAMES = 300;  // five seconds at the game's pace
constexpr int SAVE_FAILURE_LINE_CAPACITY = 64;  // the screen's width at the notice's pen
constexpr int SAVE_FAILURE_NOTICE_Y = 24;       // its first line, under the score line

// Says that `what` (`path`) could not be saved, and why (the writer's reason).
void report_save_failure(const char* what, const char* path, const char* reason);
// The two lines on screen ("CANNOT SAVE <file>", the reason); both empty
// while nothing is shown.
const char* save_failure_file_line();
const char* save_failure_reason_line();
int save_failure_frames_left();
// Once a frame, drawn or not: the notice goes after its frames.
void step_save_failure_notice();
void clear_save_failure_notice();
