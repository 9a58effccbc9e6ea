// The special weapons: the cluster bomb with its bomblets, the homing missile
// pod and the beam cannon, fired into the player-shot pool.
#pragma once

// Fires the chosen special weapon once; first on the attack's first firing frame.
void fire_special_weapon(bool first);

// The kinds' update operations in the shot tables.
void missile_shot_update(int slot);
void beam_tip_shot_update(int slot);
void beam_segment_shot_update(int slot);
void cluster_bomb_shot_update(int slot);
void bomblet_shot_update(int slot);
void bomblet_blast_shot_update(int slot);
