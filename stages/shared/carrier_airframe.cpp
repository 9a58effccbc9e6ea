// The carrier airframe of stages 1 and 2.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Carrier airframe.
void common_carrier_update(int) {}
