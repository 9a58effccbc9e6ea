// The stage-6 boss's guns and warp pods.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-6 warp pod.
void stage6_warp_aimed_pod_update(int) {}

// Stage-6 warp pod.
void stage6_warp_ring_pod_update(int) {}

// Stage-6 boss gun.
void stage6_boss_gun_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
