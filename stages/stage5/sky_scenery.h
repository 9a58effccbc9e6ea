// The set-up steps of the stage-5 sky's scenery objects.
#pragma once

#include <cstdint>

// A distant object: active, base point at its position, the camera at its
// start remembered, always active.
void init_stage5_parallax_object(int slot, int16_t angle);
// A near cloud: jittered sideways and put 160 to 359 px above the view (two draws).
void init_stage5_near_cloud(int slot);
