// The run state: which scene runs and its frame count, pause, fast-forward,
// the demonstration flag, the frame period, the title menu's page and the
// cursors that give the game mode, and the tables filled at start-up.
// Every layer may read it; the scenes are the ones that change the scene.
#pragma once

#include <cstdint>

#include "records/ids.h"

enum {
    SCENE_BOOT = 0,
    SCENE_BACK_TO_TITLE = 1,
    SCENE_TITLE_MENU = 2,
    SCENE_STAGE_LOAD = 99,
    SCENE_PLAY = 100,
    SCENE_CONTINUE = 998,
    SCENE_PRACTICE_END = 999,
    SCENE_GAME_OVER = 1000,
    SCENE_GAME_END = 1001,
    SCENE_STAGE_CLEAR = 1002,
    SCENE_OPENING_LOAD = 2000,
    SCENE_OPENING = 2001,
    SCENE_TITLE_INTRO = 2002,
    SCENE_ENDING_LOAD = 3000,
    SCENE_ENDING = 3001,
    SCENE_BRIEFING_LOAD = 5000,
    SCENE_BRIEFING = 5001,
    SCENE_QUIT = 9999,
};

// The title menu's pages; menu_cursors holds one cursor per page.
enum {
    MENU_MAIN = 0,
    MENU_DIFFICULTY = 1,
    MENU_REPLAY_LIST = 2,
    MENU_PRACTICE = 3,
    MENU_CONFIG = 4,
    MENU_WEAPON_SELECT = 5,
    MENU_WEAPON_CONFIRMED = 6,
    MENU_PAD_CONFIG = 7,
    MENU_KEY_CONFIG = 8,
    MENU_SOUND = 9,
};
constexpr int MENU_PAGE_COUNT = 10;

constexpr int FRAME_PERIOD_MS = 17;

extern int32_t scene;
extern int32_t scene_frame;
extern int16_t frame_wait_ms;
extern int16_t fps;
extern uint8_t paused;
extern uint8_t return_to_title;
extern int16_t fast_forward;
extern int16_t fast_forward_phase;
extern int32_t end_countdown;
extern int16_t continues_left;
extern uint8_t demo_replay_playing;

extern int16_t menu_state;
// The main page's cursor is the game mode of the run (MODE_START and the rest).
extern int16_t menu_cursors[MENU_PAGE_COUNT];

// [difficulty][0..3]: item bonus, kill scores, stage-clear time factor.
extern int32_t difficulty_table[DIFFICULTY_COUNT][4];
// [main weapon][special weapon]: special-weapon uses per stage.
extern int16_t special_stock_table[MAIN_WEAPON_COUNT][SPECIAL_WEAPON_COUNT];

// Tools only (a headless check of a replay): while off, every frame runs its
// logic and skips the drawing, the present and the wait for the frame period.
// The drawing changes no game state, so a run hashes the same either way.
void set_frame_drawing(bool on);
bool frame_drawing_on();

// Fills difficulty_table and special_stock_table.
void fill_boot_tables();
// The configuration pages are open (they assign the screenshot button).
bool is_config_menu_open();
