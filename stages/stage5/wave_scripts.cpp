// The stage-5 wave scripts and the item dropper.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 item dropper.
void stage5_item_drop_update(int) {}

// Stage-5 wave script.
void stage5_first_waves_update(int) {}

// Stage-5 wave script.
void stage5_second_waves_update(int) {}
