// The scripted events of each stage.
#pragma once

#include <cstdint>

void update_stage_events(int16_t stage);
