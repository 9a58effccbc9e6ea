// The four end scenes (continue prompt, practice end, game over, game end),
// which share one update and one drawing, and the stage-clear tally.
#include "scenes/game_over.h"

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/asset_catalogue.h"
#include "services/hud_font.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "services/settings_files.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "world/score.h"
#include "world/stage_load.h"

// Ends a stage or a run. In each frame an update moves the counters and may switch the scene, then
// a drawing shows the result. scene_frame drives both: at 0 the update does its entry work once,
// and the later counts decide when an answer is taken, the tally is skipped or the screen gives
// up. Leaving sets it back to 0 for the next scene, except from the game over to the continue
// prompt. The tally adds its bonus on entry and repairs the armour on leaving, so bonus and rank
// use the armour the stage ended with.
int32_t clear_bonus;

namespace {

constexpr int TEXT_ADVANCE = 14;
constexpr int ANSWER_AFTER_FRAMES = 120;  // the prompts take no answer before this
constexpr int WAIT_FRAMES = 900;          // a screen without a question gives up here
constexpr int GIVE_UP_FRAMES = 6000;      // every end screen gives up here
constexpr int RUN_CONTINUES = 3;
enum { ANSWER_YES = 0, ANSWER_NO = 1 };

constexpr int FRAMES_PER_SECOND = 60;
constexpr int TIME_FACTOR_COLUMN = 3;
constexpr int CLEAR_REPAIR = 20;
constexpr int CLEAR_SKIP_TO = 880;  // confirm skips the tally to here
constexpr int CLEAR_FRAMES = 900;

// Indexed by difficulty_slot(), and also the folder names under replay, so both the order and the
// spelling matter.
const char* const DIFFICULTY_NAMES[4] = {"easy", "normal", "hard", "insane"};

// A hold count of 1 is the frame the button goes down, so a button still held from play or from
// the prompt before answers nothing.
bool pressed(int binding) { return get_button_hold_count(pad_bindings[binding]) == 1; }
bool confirm_pressed() { return pressed(BIND_FIRE); }
bool cursor_moved() { return pressed(BIND_UP) || pressed(BIND_DOWN); }

bool is_end_scene(int32_t s) {
    return s == SCENE_CONTINUE || s == SCENE_PRACTICE_END || s == SCENE_GAME_OVER || s == SCENE_GAME_END;
}

void toggle_yes_no() {
    request_sound(SOUND_CURSOR);
    yes_no_cursor = static_cast<int16_t>((yes_no_cursor + 1) % 2);
}

// An equal score is no new record, and the file is written only when the record changes.
void keep_beaten_high_score() {
    const int d = difficulty_slot();
    if (high_scores[d] >= player.score) return;
    high_scores[d] = player.score;
    write_high_score(d);
}

void enter_end_screen() {
    stop_all_sounds();
    stop_music();
    unload_stage();
    if (get_game_mode() == MODE_START) keep_beaten_high_score();
}

// A run without a continue may be kept; a folder that is missing skips it.
void save_replay() {
    // Slot 1 with a score of 12345 gives replay/normal/normal_000012345.rpy; the padding to nine
    // digits keeps names in score order.
    const char* name = DIFFICULTY_NAMES[difficulty_slot()];
    char path[96];
    std::snprintf(path, sizeof path, "replay/%s/%s_%09d.rpy", name, name, static_cast<int>(player.score));
    write_replay_file(path);
}

// From the game over to the continue prompt while continues are left.
void leave_end_screen() {
    if (scene == SCENE_GAME_OVER && continues_left > 0) {
        scene = SCENE_CONTINUE;
        // Not being 0, this also keeps enter_end_screen from running again; the next update counts
        // it to 121, past the wait.
        scene_frame = ANSWER_AFTER_FRAMES;  // the prompt answers at once
        yes_no_cursor = ANSWER_YES;
        return;
    }
    scene = SCENE_OPENING_LOAD;
}

// The same stage again from its beginning, with score, power and rank at 0.
void continue_run() {
    // Falling below RUN_CONTINUES also marks the run as continued, so its later game over offers
    // no replay to save.
    continues_left -= 1;
    unload_stage();
    scene = SCENE_STAGE_LOAD;
    reset_new_game();
}

void answer_continue_prompt() {
    if (cursor_moved()) toggle_yes_no();
    if (!confirm_pressed()) return;
    request_sound(SOUND_CONFIRM);
    if (yes_no_cursor == ANSWER_YES) {
        continue_run();
    } else {
        scene = SCENE_OPENING_LOAD;
    }
}

void answer_save_replay_prompt() {
    if (cursor_moved()) toggle_yes_no();
    if (!confirm_pressed()) return;
    request_sound(SOUND_CONFIRM);
    if (yes_no_cursor == ANSWER_YES) save_replay();
    leave_end_screen();
}

// Runs only in a new game after frame 120. The two questions do not time out at WAIT_FRAMES: they
// wait for confirm or for GIVE_UP_FRAMES. A run that has used a continue gets no question and
// leaves on confirm or after frame 900.
void run_new_game_prompts() {
    if (scene == SCENE_CONTINUE) {
        answer_continue_prompt();
    } else if (continues_left == RUN_CONTINUES) {
        answer_save_replay_prompt();
    } else if (confirm_pressed() || scene_frame > WAIT_FRAMES) {
        leave_end_screen();
    }
}

void draw_yes_no(const char* question) {
    draw_font_text(360, 423, question, TEXT_ADVANCE);
    draw_font_text(576, 423, "YES", TEXT_ADVANCE);
    draw_font_text(576, 443, "NO", TEXT_ADVANCE);
    draw_font_text(548, 423 + 20 * yes_no_cursor, ">", TEXT_ADVANCE);
}

// ---- the tally -------------------------------------------------------------------

void enter_stage_clear() {
    stop_all_sounds();
    // stage_number still names the cleared stage here, so clearing stage 3 records stage 4.
    write_stage_progress(get_difficulty(), stage_number + 1);
    unload_stage();
    load_clear_board_assets();
    clear_bonus = stage_clear_bonus(stage_timer, player.hit_points, difficulty_slot());
    add_score(clear_bonus);
}

void repair_after_clear() {
    player.hit_points = static_cast<int16_t>(std::min(player.hit_points + CLEAR_REPAIR, int{FULL_ARMOUR}));
}

// After the last stage the campaign goes on to the ending, in a replay too.
void leave_stage_clear() {
    unload_clear_board_assets();
    scene_frame = 0;
    // Tested before the last stage, so practising that stage ends on the practice screen and not
    // in the ending.
    if (get_game_mode() == MODE_PRACTICE) {
        scene = SCENE_PRACTICE_END;
        return;
    }
    if (stage_number == LAST_STAGE) {
        scene = SCENE_ENDING_LOAD;
        return;
    }
    stage_number += 1;
    scene = get_game_mode() == MODE_START ? SCENE_BRIEFING_LOAD : SCENE_STAGE_LOAD;
    repair_after_clear();
}

void raise_difficulty_rank() {
    const int d = difficulty_slot();
    const int raise = stage_clear_rank_raise(d, player.hit_points, player.power, stage_timer);
    // The cap rises from 10 on slot 0 to 40 on slot 3: on slot 1 a rank of 17 raised by 6 stops at
    // 20.
    difficulty_rank = static_cast<int16_t>(std::min(difficulty_rank + raise, (d + 1) * 10));
}

// The armour bar, with the stage clear's repair filling in after frame 880.
void draw_clear_armour_bar() {
    int shown = player.hit_points;
    // Two points a frame: frame 881 adds 2, frame 885 adds 10, and from frame 890 all 20 show.
    // Only the bar moves; hit_points itself changes in repair_after_clear.
    if (scene_frame > CLEAR_SKIP_TO) shown += std::min(2 * scene_frame - 2 * CLEAR_SKIP_TO, CLEAR_REPAIR);
    shown = std::min(shown, int{FULL_ARMOUR});
    if (shown <= 0) return;
    const int width = std::max(1, shown * 170 / FULL_ARMOUR);
    gfx_draw_quad(79, 256, 79 + width, 256, 79 + width, 264, 79, 264, gauge_bar_images[0], 1);
}

}  // namespace

// Part seconds are dropped. On slot 1, 5400 frames are 90 seconds, times 4000 is 360000, and
// armour 80 leaves 288000. The product before the division must fit 32 bits: on slot 3 with armour
// 100 that holds up to 2684 seconds.
int32_t stage_clear_bonus(int32_t timer_frames, int armour, int slot) {
    const int32_t seconds = timer_frames / FRAMES_PER_SECOND;
    const int32_t per_armour = seconds * difficulty_table[slot][TIME_FACTOR_COLUMN];
    return armour * per_armour / 100;
}

// Adds points for time, armour and power, then keeps three fifths, rounding down at each division.
// Time counts only above 30 seconds and with armour over 50. For d 2, 90 seconds, armour 80 and
// power 70 the points are 5 + 9 + 4 = 18, which gives 10. Every term scales with d, so d 0 gives
// 0.
int stage_clear_rank_raise(int d, int armour, int power, int32_t timer_frames) {
    int r = 0;
    if (timer_frames > 30 * FRAMES_PER_SECOND && armour > 50) r += d * (timer_frames / FRAMES_PER_SECOND - 30) / 24;
    if (armour >= 85) {
        r += 6 * d;
    } else if (armour >= 77) {
        r += 9 * d / 2;
    } else if (armour >= 69) {
        r += 3 * d;
    } else if (armour >= 61) {
        r += 3 * d / 2;
    }
    if (power >= 100) {
        r += 4 * d;
    } else if (power >= 83) {
        r += 3 * d;
    } else if (power >= 67) {
        r += 2 * d;
    } else if (power >= 50) {
        r += d;
    }
    return 3 * r / 5;
}

void update_game_over_scene() {
    if (scene_frame == 0) enter_end_screen();
    scene_frame += 1;
    if (scene == SCENE_GAME_OVER || scene == SCENE_GAME_END) {
        load_music_set(MUSIC_SET_GAME_OVER);
        // Game over plays slot 0 and game end slot 1 of the set loaded just above.
        play_music_slot(scene - SCENE_GAME_OVER);  // the piece plays once
    }
    if (scene_frame > GIVE_UP_FRAMES) scene = SCENE_OPENING_LOAD;
    const bool new_game = get_game_mode() == MODE_START;
    // Replays, practice runs and the demonstration end here.
    if (!new_game && scene_frame > ANSWER_AFTER_FRAMES && (confirm_pressed() || scene_frame > WAIT_FRAMES)) {
        scene = SCENE_OPENING_LOAD;
    }
    if (new_game && scene_frame > ANSWER_AFTER_FRAMES) run_new_game_prompts();
    // Covers every way out above, including a continued run. The continue prompt is itself an end
    // scene, so it keeps the 120 set for it.
    if (!is_end_scene(scene)) scene_frame = 0;
}

// Runs after the update, so the scene may already have changed: then no title matches, and
// scene_frame at 0 holds back the replay question.
void draw_game_over_screen() {
    if (scene == SCENE_PRACTICE_END) draw_font_text(220, 210, "   GAME END   ", TEXT_ADVANCE);
    if (scene == SCENE_GAME_OVER) draw_font_text(213, 210, "   GAME OVER   ", TEXT_ADVANCE);
    gfx_set_draw_brightness(128, 128, 128);
    draw_font_text(240, 5, "HI-SCORE+", TEXT_ADVANCE);
    draw_font_number(240, 5, shown_high_score(), 17, TEXT_ADVANCE);
    draw_font_text(5, 5, "SCORE+", TEXT_ADVANCE);
    draw_font_number(5, 5, player.score, 14, TEXT_ADVANCE);
    if (scene == SCENE_CONTINUE) {
        draw_yes_no("CONTINUE?");
        draw_font_text(360, 443, "CREDIT", TEXT_ADVANCE);
        draw_font_number(472, 443, continues_left, 1, TEXT_ADVANCE);
    } else if (scene_frame > ANSWER_AFTER_FRAMES && get_game_mode() == MODE_START && continues_left == RUN_CONTINUES) {
        draw_yes_no("SAVE REPLAY?");
    }
    gfx_set_draw_brightness(255, 255, 255);
}

void update_stage_clear_scene() {
    if (scene_frame == 0) enter_stage_clear();
    scene_frame += 1;
    // Skips to 880 and not to the end, so frames 881 to 900 still show the armour bar filling.
    if (scene_frame > ANSWER_AFTER_FRAMES && scene_frame < CLEAR_SKIP_TO && confirm_pressed()) {
        scene_frame = CLEAR_SKIP_TO;
    }
    if (scene_frame > CLEAR_FRAMES) leave_stage_clear();
    // The tally's first frame raises the rank by how the stage went.
    if (scene_frame == 1) raise_difficulty_rank();
}

void draw_stage_clear_screen() {
    // leave_stage_clear has unloaded the board and set scene_frame to 0 earlier in the same frame,
    // so this stops a drawing with its pictures gone.
    if (scene_frame <= 0 || scene_frame > CLEAR_FRAMES) return;
    const int seconds = stage_timer / FRAMES_PER_SECOND;
    char line[64];
    gfx_draw_image(0, 0, panel_image, 0);
    draw_font_text(-5, 75, "       STAGE CLEAR", TEXT_ADVANCE);
    std::snprintf(line, sizeof line, "REST OF TIME+%4d SEC", seconds);
    draw_font_text(141, 186, line, TEXT_ADVANCE);
    std::snprintf(line, sizeof line, "          HP+%4d$", player.hit_points);
    draw_font_text(141, 252, line, TEXT_ADVANCE);
    draw_clear_armour_bar();
    gfx_draw_image(0, 246, scenery_images[0][0], 1);
    std::snprintf(line, sizeof line, "BONUS+%6d # %3d # %3d$ = %7d PTS",
                  static_cast<int>(difficulty_table[difficulty_slot()][TIME_FACTOR_COLUMN]), seconds, player.hit_points,
                  static_cast<int>(clear_bonus));
    draw_font_text(42, 317, line, TEXT_ADVANCE);
    draw_font_text(42, 331, "               TIME    HP", TEXT_ADVANCE);
    gfx_draw_image(0, 0, scenery_images[0][2], 1);
}
