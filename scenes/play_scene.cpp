// The play scene: reads pause, runs the world's updates in the frame's
// order, draws the play field and counts down to the end of the stage.
#include "scenes/play_scene.h"

#include "enemies/actor_driver.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/input_replay.h"
#include "services/sound.h"
#include "stages/stage_procs.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/hit_detection.h"
#include "world/items.h"
#include "world/play_field_drawing.h"
#include "world/player_mech.h"
#include "world/player_weapons.h"

namespace {

constexpr int FINALE_SKIP_AFTER_FRAMES = 40;
constexpr int SPARK_EVERY_FRAMES = 6;
constexpr int SPARK_EFFECT_KIND = 3;
constexpr int16_t UPPER_EFFECT_LAYER = 256;
constexpr int END_COUNTDOWN_FRAMES = 160;

enum { PHYSICAL_NONE = 0, PHYSICAL_FIRE = 1, PHYSICAL_JUMP = 2 };

bool pressed(int hold_count) { return hold_count == 1; }
int bound_hold_count(int binding) { return get_button_hold_count(pad_bindings[binding]); }

void read_pause_and_finale_skip() {
    if (get_game_mode() == MODE_REPLAY) return;
    if (stage_number != LAST_STAGE && pressed(get_key_hold_count(key_bindings[BIND_PAUSE]))) {
        paused = paused ? 0 : 1;
    }
    if (scene_frame > FINALE_SKIP_AFTER_FRAMES && stage_number == LAST_STAGE &&
        pressed(get_button_hold_count(pad_bindings[BIND_FIRE]))) {
        scene_frame = 0;
        scene = SCENE_STAGE_CLEAR;
    }
}

void advance_play_counters() {
    play_frame += 1;
    scene_frame += 1;
    if (stage_timer > 0 && boss_state == BOSS_STATE_NONE && stage_phase == PHASE_PLAY) stage_timer -= 1;
    if (player.hit_points > 0 && boss_state != BOSS_STATE_WON) return;
    end_countdown += 1;
    if (stage_row(stage_number).clears_when_boss_won && boss_state == BOSS_STATE_WON) {
        end_countdown = END_COUNTDOWN_FRAMES + 1;
    }
    if (end_countdown > END_COUNTDOWN_FRAMES) {
        scene_frame = 0;
        scene = player.hit_points > 0 ? SCENE_STAGE_CLEAR : SCENE_GAME_OVER;
    }
}

// What the frame's picture shows that the game keeps, settled once its
// updates are done (the drawing itself changes no state): the mech's aim and
// booster flame, and which beams show their end glow.
void settle_what_is_shown() {
    update_shown_mech();
    choose_beam_glows();
}

}  // namespace

MechButtons read_mech_buttons() {
    MechButtons buttons{};
    buttons.left = bound_hold_count(BIND_LEFT);
    buttons.up = bound_hold_count(BIND_UP);
    buttons.right = bound_hold_count(BIND_RIGHT);
    buttons.down = bound_hold_count(BIND_DOWN);
    buttons.fire = bound_hold_count(BIND_FIRE);
    buttons.jump = bound_hold_count(BIND_JUMP);
    buttons.shield = bound_hold_count(BIND_SHIELD);
    buttons.special = bound_hold_count(BIND_SPECIAL);
    return buttons;
}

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

void run_play_updates() {
    const int16_t armour_before = player.hit_points;
    const MechButtons buttons = read_mech_buttons();
    update_player(buttons);
    update_player_weapons(buttons);
    update_actors();
    update_items();
    update_enemy_bullets_frame();
    update_effects_and_shake();
    update_hit_detection();
    if (armour_before > 0 && player.hit_points <= 0) {
        player.vx = 0.0;
        player.vy = 0.0;
        explode_player_death(player.x, player.y);
    }
    // Sparks while hurt: one rand draw, which replays depend on.
    if (player.hurt > 0 && player.hit_points > 0 && play_frame % SPARK_EVERY_FRAMES == 0) {
        const int spark_angle = rt::rand() % ANGLE_STEPS;
        spawn_effect(SPARK_EFFECT_KIND, player.x, player.y, static_cast<int16_t>(spark_angle), 0, 0.0,
                     UPPER_EFFECT_LAYER);
    }
    update_stage_events(stage_number);
}

void run_play_scene() {
    read_pause_and_finale_skip();
    if (!paused) {
        update_playback_controls();
        if (play_frame >= 0) run_play_updates();
        settle_what_is_shown();
    }
    advance_fast_forward_phase();
    if (frame_drawing_on()) draw_play_frame();
    // The flash is game state (bullets and set pieces read it): it fades with
    // the logic, where the drawing used to fade it, never while paused and on
    // every fast-forwarded step alike.
    if (!paused) fade_screen_flash();
    play_music_slot(music_request);
    if (!paused) advance_play_counters();
    // Stage 7 leaves for the tally in mid-frame, before the count above: the
    // tally must still begin on its first frame.
    if (scene == SCENE_STAGE_CLEAR) scene_frame = 0;
}
