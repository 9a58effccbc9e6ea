// Hits between shots, bullets, actors, items and the mech.
#include "world/hit_detection.h"

// Minimal pass: nothing can hit anything yet.
void update_hit_detection() {}
