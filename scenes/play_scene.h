// The play scene: the one place that calls down into the player, the
// weapons, the enemies and the stage, in the frame's order.
#pragma once

// One frame of play: pause and the finale's skip, the world's updates, the
// drawing, the music and the counters that end the stage.
void run_play_scene();
// The world updates of one unpaused frame (no drawing).
void run_play_updates();
