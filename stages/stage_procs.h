// What each stage does, one row a stage, read by the play scene. A stage's
// row names its own procedures; common code calls a stage only through it.
#pragma once

#include <cstdint>

#include "world/stage_drawing.h"

struct StageHandlerRows;

struct StageProcs {
    void (*events)();                  // one step of the stage's events script each play frame; null: none
    const StageHandlerRows* handlers;  // its rows of the handler tables; null: none
    StageDrawing drawing;              // its own drawing of the play field; nulls: the common layers alone
};

// The row of a stage (1 to 7); any other stage (the control check) has an
// empty row.
const StageProcs& stage_procs(int16_t stage);

// One step of the stage's events; stages without a script do nothing.
void update_stage_events(int16_t stage);

// Hands every stage's rows to the handler tables and its drawing to the play
// field: once at start-up, and in a test's set-up, before any actor runs.
void install_stage_handlers();
