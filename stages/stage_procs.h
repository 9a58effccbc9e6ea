// What each stage does, one row a stage, read by the play scene. A stage's
// row names its own procedures; common code calls a stage only through it.
#pragma once

#include <cstdint>

struct StageHandlerRows;

struct StageProcs {
    void (*events)();                  // one step of the stage's events script each play frame; null: none
    const StageHandlerRows* handlers;  // its rows of the handler tables; null: none
};

// The row of a stage (1 to 7); any other stage (the control check) has an
// empty row.
const StageProcs& stage_procs(int16_t stage);

// One step of the stage's events; stages without a script do nothing.
void update_stage_events(int16_t stage);

// Hands every stage's rows to the handler tables: once at start-up, and in a
// test's set-up, before any actor runs.
void install_stage_handlers();

// Each stage folder's procedures, which its row names.
void stage1_events();  // stages/stage1/events.cpp
void stage3_events();  // stages/stage3/events.cpp
void stage4_events();  // stages/stage4/events.cpp
void stage5_events();  // stages/stage5/events.cpp
void stage6_events();  // stages/stage6/events.cpp
void stage7_events();  // stages/stage7/events.cpp
