// The player's mech and the replay playback controls.
#include "world/player_mech.h"

#include "shell/input_replay.h"
#include "world/game_state.h"
#include "world/run_state.h"

namespace {

enum { PHYSICAL_NONE = 0, PHYSICAL_FIRE = 1, PHYSICAL_JUMP = 2 };

}  // namespace

// Minimal mech: it stands where the stage put it.
void update_player() {}

int16_t get_landing_dip() { return static_cast<int16_t>(player.landing_timer / 2); }

// During a replay, fire held fast-forwards and jump returns to the title; the
// title's demonstration takes fire as jump.
void update_playback_controls() {
    if (get_game_mode() != MODE_REPLAY) return;
    int buttons = read_physical_fire_jump();
    if (buttons == PHYSICAL_FIRE && demo_replay_playing) buttons = PHYSICAL_JUMP;
    if (buttons == PHYSICAL_FIRE) {
        fast_forward = 1;
    } else if (buttons == PHYSICAL_JUMP) {
        fast_forward = 0;
        fast_forward_phase = 0;
        return_to_title = 1;
    } else {
        fast_forward = 0;
        fast_forward_phase = 0;
    }
}
