// Hits between shots, bullets, actors, items and the mech.
#pragma once

#include <cstdint>

void update_hit_detection();

// A hit on the mech's body: false, with no effect, while it is hurt or
// invulnerable or for damage below 1. Armour and power fall only in free play.
bool damage_player(int16_t damage);
// (r1 + r2)^2 > distance^2, strictly.
bool circles_overlap(double x1, double y1, double x2, double y2, double r1, double r2);
