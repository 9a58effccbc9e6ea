// The player's mech: its per-frame update and the replay playback controls.
#pragma once

void update_player();
void update_playback_controls();
