// The scripted events of each stage.
#include "world/stage_events.h"

// Minimal events: no stage has a script yet.
void update_stage_events(int16_t) {}
