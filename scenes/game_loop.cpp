// The program's entry, the scene switch and the frame loop with its pacing.
#include "scenes/game_loop.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/screen_size.h"
#include "platform/win32.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "scenes/game_over.h"
#include "scenes/play_scene.h"
#include "scenes/story_scenes.h"
#include "scenes/title_menu.h"
#include "services/asset_catalogue.h"
#include "services/common_assets.h"
#include "services/hud_font.h"
#include "services/input_replay.h"
#include "services/save_failures.h"
#include "services/scene_assets.h"
#include "services/settings_files.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "stages/stage_procs.h"
#include "world/stage_load.h"

int32_t last_frame_end_ms;
int32_t fps_window_start_ms;
int32_t fps_frame_count;

namespace {

constexpr int SCREEN_BITS = 32;
constexpr int SCREEN_REFRESH = 60;
constexpr int DEFAULT_FONT_SIZE = 20;
constexpr int DEFAULT_FONT_THICKNESS = 3;

// CP932 bytes of the start-up question's caption.
const char FULL_SCREEN_CAPTION[] =
    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x82\xc5\x8b\x4e\x93\xae"
    "\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";

constexpr int16_t FULL_FLASH = 255;
constexpr int16_t CLEAR_MUSIC_FADE = 1000;
constexpr int16_t RUN_CONTINUES = 3;
constexpr int FPS_WINDOW_MS = 1000;
constexpr uint32_t CLOCK_MASK = 0x7fffffffu;  // sys_millis is 31 bits wide
// A save that failed is told under the top line of every scene.
constexpr int SAVE_NOTICE_X = 5, SAVE_NOTICE_Y = SAVE_FAILURE_NOTICE_Y, SAVE_NOTICE_LINE_STEP = 14;
constexpr int SAVE_NOTICE_ADVANCE = 10;

// A stage map that cannot be read ends the game as a failure.
bool quit_for_missing_map = false;

// Set once the first frame has been presented: that frame does not wait,
// whatever value the clock starts at.
bool frame_clock_started = false;

void draw_if_on(void (*draw)()) {
    if (frame_drawing_on()) draw();
}

enum QuitCheck { CHECK_GO_ON, CHECK_END_FRAME_EARLY, CHECK_LEAVE_LOOP };

// The pictures and sounds the start-up leaves to the workers once the
// title menu's first frame is shown.
void end_start_up_holds() {
    gfx_hold_predecoding(0);
    snd_hold_background_loads(0);
}

// The boot's sweep of abandoned saves waits until the first picture is
// shown (nothing reads or writes a temporary before): listing the six save
// folders cost a tenth of a millisecond of the wait for that picture.
bool abandoned_saves_pending = false;
void remove_abandoned_saves_once() {
    if (!abandoned_saves_pending) return;
    abandoned_saves_pending = false;
    remove_abandoned_saves();
}

// ---- scenes ----------------------------------------------------------------

void run_boot_scene() {
    build_sin_cos_tables();
    init_game_at_boot();
    // The common pictures are not shown before the title menu: their decodes
    // wait until its first frame is presented. The opening's own pictures,
    // listed first, are decoded at once, the title's once the opening's
    // first picture is shown. The sound effects wait likewise: one played
    // sooner is loaded as it is played.
    gfx_hold_predecoding(1);
    snd_hold_background_loads(1);
    load_common_assets();
    scene = SCENE_OPENING_LOAD;
}

void run_back_to_title_scene() {
    paused = 0;
    clear_replay_list();
    if (stage_number >= CONTROL_CHECK_STAGE) {
        scene = SCENE_TITLE_MENU;
        menu_state = MENU_CONFIG;
    } else {
        menu_state = MENU_MAIN;
        screen_flash = FULL_FLASH;
        scene = SCENE_TITLE_INTRO;
    }
    demo_replay_playing = 0;
    scene_frame = 0;
    continues_left = RUN_CONTINUES;
    reset_new_game();
    load_title_assets();
    unload_stage();
}

void run_title_menu_scene() {
    paused = 0;
    update_title_menu();
    draw_if_on(draw_title_menu);
    step_title_menu_effects();
    scene_frame += 1;
}

void run_stage_load_scene() {
    // What the start-up does after its first picture or in the background
    // is long done when a player reaches a stage; a run begun straight at a
    // stage has it done here, not in play, before the start-up's holds end
    // (the joypads are opened while the sound loader runs no SDL call).
    sys_complete_start_up();
    end_start_up_holds();
    remove_abandoned_saves_once();
    start_stage(stage_number);
    reset_input_counters();
    if (load_stage_area(stage_number, 1)) {
        scene = SCENE_PLAY;
    } else {
        quit_for_missing_map = true;
        scene = SCENE_QUIT;
    }
}

// The control check ends without a screen, straight back to the menu.
void run_end_scene() {
    if (stage_number == CONTROL_CHECK_STAGE) {
        return_to_title = 0;
        scene = SCENE_BACK_TO_TITLE;
        unload_scene_assets();
        return;
    }
    update_game_over_scene();
    draw_if_on(draw_game_over_screen);
}

void run_stage_clear_scene() {
    update_stage_clear_scene();
    draw_if_on(draw_stage_clear_screen);
    music_fade = CLEAR_MUSIC_FADE;
    play_music_slot(MUSIC_CLEAR);
}

void run_opening_load_scene() {
    load_opening_assets();
    load_music_set(MUSIC_SET_NONE);
    scene = SCENE_OPENING;
    scene_frame = 0;
}

void run_title_intro_scene() {
    stop_music();
    update_title_intro_scene();
    // An intro left at once draws nothing: its pictures need not decode before the title menu's.
    if (scene == SCENE_TITLE_INTRO) let_intro_pictures_decode();
    draw_if_on(draw_title_intro);
}

void run_ending_load_scene() {
    load_ending_assets();
    load_music_set(MUSIC_SET_ENDING);
    scene = SCENE_ENDING;
    scene_frame = 0;
}

void run_briefing_load_scene() {
    load_music_set(MUSIC_SET_NONE);
    load_briefing_assets();
    scene = SCENE_BRIEFING;
    scene_frame = 0;
}

bool pressed(int hold_count) { return hold_count == 1; }

// ---- the frame ---------------------------------------------------------------

void reset_playback_outside_play() {
    if (scene == SCENE_PLAY) return;
    fast_forward = 0;
    fast_forward_phase = 0;
    return_to_title = 0;
    frame_wait_ms = FRAME_PERIOD_MS;
}

// The boot, back-to-title, title-menu and opening scenes ignore the
// back-to-title key: it only releases the music and ends the frame early.
bool ignores_back_to_title(int32_t current_scene) {
    return current_scene <= SCENE_TITLE_MENU ||
           (current_scene >= SCENE_OPENING_LOAD && current_scene <= SCENE_TITLE_INTRO);
}

// The scenes before the first title-menu frame, which the common pictures'
// decodes wait for.
bool before_title_menu(int32_t current_scene) {
    return current_scene == SCENE_BOOT || current_scene == SCENE_BACK_TO_TITLE ||
           (current_scene >= SCENE_OPENING_LOAD && current_scene <= SCENE_TITLE_INTRO);
}

QuitCheck run_quit_and_title_check() {
    const bool escape = pressed(get_key_hold_count(KEY_ESCAPE));
    const bool back = pressed(get_key_hold_count(key_bindings[BIND_BACK_TO_TITLE])) || return_to_title == 1;
    if (scene != SCENE_QUIT && !escape && !back) return CHECK_GO_ON;
    load_music_set(MUSIC_SET_NONE);
    if (back && ignores_back_to_title(scene)) return CHECK_END_FRAME_EARLY;
    stop_all_sounds();
    unload_scene_assets();
    if (scene == SCENE_QUIT || escape) return CHECK_LEAVE_LOOP;
    return_to_title = 0;
    scene = SCENE_BACK_TO_TITLE;
    return CHECK_GO_ON;
}

// Milliseconds since `since` on the 31-bit clock, across its wrap to 0.
int32_t clock_elapsed_since(int32_t since) {
    const uint32_t now = static_cast<uint32_t>(sys_millis());
    return static_cast<int32_t>((now - static_cast<uint32_t>(since)) & CLOCK_MASK);
}

// Sleeps for all but the last millisecond of the period, then yields until
// it has passed; a frame that ran long is not made up later.
void wait_out_frame_period() {
    if (!frame_clock_started) {
        frame_clock_started = true;
        last_frame_end_ms = sys_millis();
        return;
    }
    for (;;) {
        const int32_t left = frame_wait_ms - clock_elapsed_since(last_frame_end_ms);
        if (left <= 0) break;
        sys_sleep(left > 1 ? left - 1 : 0);
    }
    last_frame_end_ms = sys_millis();
}

void draw_save_failure_notice() {
    if (save_failure_frames_left() <= 0) return;
    draw_font_text(SAVE_NOTICE_X, SAVE_NOTICE_Y, save_failure_file_line(), SAVE_NOTICE_ADVANCE);
    draw_font_text(SAVE_NOTICE_X, SAVE_NOTICE_Y + SAVE_NOTICE_LINE_STEP, save_failure_reason_line(),
                   SAVE_NOTICE_ADVANCE);
}

void count_frames_per_second() {
    fps_frame_count += 1;
    const int now = sys_millis();
    if (std::abs(static_cast<int64_t>(now) - fps_window_start_ms) > FPS_WINDOW_MS) {
        fps_window_start_ms = now;
        fps = static_cast<int16_t>(fps_frame_count);
        fps_frame_count = 0;
    }
}

}  // namespace

int game_exit_status() { return quit_for_missing_map ? 1 : 0; }

bool run_start_up() {
    scene = SCENE_BOOT;
    quit_for_missing_map = false;
    sys_set_caption("ZORVATH");
    if (MessageBoxA(nullptr, "FULL SCREEN GO", FULL_SCREEN_CAPTION, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        sys_set_window_mode(1);
        sys_set_window_resizable(1, 1);
    }
    sys_set_log_output(0);
    if (sys_init() == -1) return false;
    install_stage_handlers();
    sys_set_screen_mode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BITS, SCREEN_REFRESH);
    gfx_set_transparent_color(255, 0, 255);
    text_set_font_size(DEFAULT_FONT_SIZE);
    text_set_font_thickness(DEFAULT_FONT_THICKNESS);
    text_set_font_type(FONT_ANTIALIASED);
    frame_clock_started = false;
    last_frame_end_ms = 0;
    return true;
}

bool run_one_frame() {
    const int32_t frame_scene = scene;
    // The stage load ends them itself, once the start-up is complete.
    if (!before_title_menu(frame_scene) && frame_scene != SCENE_TITLE_MENU && frame_scene != SCENE_STAGE_LOAD) {
        end_start_up_holds();
    }
    if (!begin_frame()) return false;
    clear_sound_requests();
    reset_playback_outside_play();
    run_frame_scene();
    step_save_failure_notice();
    if (frame_drawing_on()) draw_save_failure_notice();
    update_sound_effects();
    const QuitCheck check = run_quit_and_title_check();
    if (check == CHECK_LEAVE_LOOP) return false;
    if (check == CHECK_END_FRAME_EARLY) return true;
    if (frame_drawing_on()) take_screenshot();
    if (!end_frame()) {
        unload_scene_assets();
        return false;
    }
    if (frame_scene == SCENE_OPENING) {
        let_title_pictures_decode();
        remove_abandoned_saves_once();
    }
    if (!before_title_menu(frame_scene)) end_start_up_holds();
    return true;
}

void run_shutdown() {
    write_screenshot_number();
    unload_common_assets();
    release_all_sounds();
    sys_end();
}

int WinMain(void*, void*, char*, int) {
    if (!game_data_folder_present()) return 1;
    if (!run_start_up()) return -1;
    while (run_one_frame()) {
    }
    run_shutdown();
    return game_exit_status();
}

bool begin_frame() {
    if (frame_drawing_on() && gfx_clear_screen_rect() != 0) return false;
    poll_keyboard();
    poll_pad_and_replay();
    if (scene == SCENE_PLAY && paused == 0) replay_frame += 1;
    return true;
}

void run_frame_scene() {
    switch (scene) {
    case SCENE_BOOT: run_boot_scene(); break;
    case SCENE_BACK_TO_TITLE: run_back_to_title_scene(); break;
    case SCENE_TITLE_MENU: run_title_menu_scene(); break;
    case SCENE_STAGE_LOAD: run_stage_load_scene(); break;
    case SCENE_PLAY: run_play_scene(); break;
    case SCENE_CONTINUE:
    case SCENE_PRACTICE_END:
    case SCENE_GAME_OVER:
    case SCENE_GAME_END: run_end_scene(); break;
    case SCENE_STAGE_CLEAR: run_stage_clear_scene(); break;
    case SCENE_OPENING_LOAD: run_opening_load_scene(); break;
    case SCENE_OPENING:
        update_opening_scene();
        draw_if_on(draw_opening);
        break;
    case SCENE_TITLE_INTRO: run_title_intro_scene(); break;
    case SCENE_ENDING_LOAD: run_ending_load_scene(); break;
    case SCENE_ENDING:
        update_ending_scene();
        draw_if_on(draw_ending);
        break;
    case SCENE_BRIEFING_LOAD: run_briefing_load_scene(); break;
    case SCENE_BRIEFING:
        update_briefing_scene();
        draw_if_on(draw_briefing);
        break;
    default: break;  // SCENE_QUIT and unknown values run nothing
    }
}

bool end_frame() {
    if (!frame_drawing_on()) return sys_process_messages() != -1;
    if (fast_forward_phase != 0) return true;
    count_frames_per_second();
    if (sys_process_messages() == -1) return false;
    sys_flip();
    // The pictures of the start-up decoded meanwhile, but none in the frame
    // before the opening's first picture: that picture waits for no other.
    if (scene != SCENE_OPENING || scene_frame != 0) gfx_make_decoded_textures();
    gfx_set_draw_screen(DRAW_SCREEN_BACK);
    gfx_clear_screen();
    wait_out_frame_period();
    return true;
}

void unload_scene_assets() {
    unload_title_assets();
    unload_opening_assets();
    unload_ending_assets();
    unload_briefing_assets();
    unload_enemy_half_assets();
    unload_stage();
    unload_clear_board_assets();
}

void init_game_at_boot() {
    paused = 0;
    title_assets_loaded = 0;
    opening_assets_loaded = 0;
    ending_assets_loaded = 0;
    briefing_assets_loaded = 0;
    stage_assets_loaded = 0;
    clear_board_loaded = 0;
    asset_half = 0;
    practice_stage = 1;
    practice_power = 1;
    fps = 0;
    scene_frame = 0;
    pad_bindings[BIND_LEFT] = 1;
    pad_bindings[BIND_UP] = 3;
    pad_bindings[BIND_RIGHT] = 2;
    pad_bindings[BIND_DOWN] = 0;
    music_set = -1;
    music_playing = -1;
    difficulty = DIFFICULTY_NORMAL;
    std::memset(&player, 0, sizeof player);
    player_landing_dip = 0;
    player.main_weapon = WEAPON_RIOT_GUN;
    player.special_weapon = SPECIAL_MISSILE_POD;
    player.saved_main_weapon = WEAPON_RIOT_GUN;
    player.saved_special_weapon = SPECIAL_MISSILE_POD;
    create_missing_folders();
    abandoned_saves_pending = true;
    read_settings();
    read_high_scores();
    read_stage_progress();
    read_screenshot_number();
    for (int i = 0; i < MENU_PAGE_COUNT; ++i) menu_cursors[i] = 0;
    demo_replay_playing = 0;
    fast_forward = 0;
    fast_forward_phase = 0;
    return_to_title = 0;
    fill_boot_tables();
}
