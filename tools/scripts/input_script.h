// The recorded runs' input scripts: "<frames> <buttons>" lines (buttons of
// "LURDFJSX", "-" for none, "#" starts a comment), and in a campaign script
// "@ <script>" lines, each the next stage's input from a script beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where each stage's input starts in the last script read (one entry, 0, for
// a plain script).
extern std::vector<size_t> stage_input_starts;

// One replay byte a play frame, in place of what bytes held. False (and said on
// standard error, with the file and line) for a script that is not a regular
// file, is empty, holds a line that is neither blank, a comment nor valid, or
// runs past the play frames a replay holds.
bool read_script(const char* path, std::vector<uint8_t>* bytes);

// The input for a play frame: the frame's place in the stage's own part of
// the script; false once the last stage's input has run out.
bool script_byte(const std::vector<uint8_t>& script, size_t stage_index, size_t in_stage, uint8_t* byte);

// The joypad mask that holds the actions of a replay byte, through the
// bindings the game loaded.
int joypad_mask_for(uint8_t byte);
