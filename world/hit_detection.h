// Hits between shots, bullets, actors, items and the mech.
#pragma once

void update_hit_detection();
