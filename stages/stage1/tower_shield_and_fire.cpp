// The stage-1 background fire: bombardment, shells, flashes, shots, lasers, blasts and the tower shield.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-1 bombardment emitter.
void stage1_bombardment_update(int) {}

// Stage-1 bombardment shell.
void stage1_shell_update(int) {}

// Stage-1 sky flash.
void stage1_sky_flash_update(int) {}

// Stage-1 background ally shot.
void stage1_ally_shot_update(int) {}

// Stage-1 small explosion animation.
void stage1_small_blast_update(int) {}

// Stage-1 enemy tower shield.
void stage1_tower_shield_update(int) {}

// Stage-1 background enemy shot.
void stage1_enemy_shot_update(int) {}

// Stage-1 ally laser bolt.
void stage1_ally_laser_update(int) {}

// Stage-1 tower laser bolt.
void stage1_tower_laser_update(int) {}

// Stage-1 large explosion animation.
void stage1_large_blast_update(int) {}
