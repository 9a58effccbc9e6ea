// The title menu's pages, the game start and the replay file list.
#pragma once

#include <cstdint>

#include "records/run_state.h"
#include "services/replay_list.h"

// Rows of the pages.
enum { MAIN_ROW_START = 0, MAIN_ROW_REPLAY = 1, MAIN_ROW_PRACTICE = 2, MAIN_ROW_CONFIG = 3, MAIN_ROW_QUIT = 4 };
enum { PRACTICE_ROW_STAGE = 0, PRACTICE_ROW_POWER = 1 };
enum {
    CONFIG_ROW_PAD = 0,
    CONFIG_ROW_KEY = 1,
    CONFIG_ROW_CONTROL_CHECK = 2,
    CONFIG_ROW_SOUND = 3,
    CONFIG_ROW_RETURN = 4,
};
enum { WEAPON_ROW_MAIN = 0, WEAPON_ROW_SPECIAL = 1 };
enum { SOUND_ROW_SE = 0, SOUND_ROW_MUSIC = 1, SOUND_ROW_RETURN = 2 };
constexpr int PAD_CONFIG_BINDING_ROWS = 5;   // then "DEFAULT" and "RETURN"
constexpr int KEY_CONFIG_BINDING_ROWS = 11;  // then "DEFAULT" and "RETURN"
constexpr int REPLAY_LIST_VISIBLE_ROWS = 29;
constexpr int WEAPON_START_DELAY_FRAMES = 16;  // the game starts on the 17th frame after the choice
constexpr int DEMO_START_FRAME = 1200;

// The binding slot that each row of the pad and key pages sets.
extern const int PAD_CONFIG_ROW_SLOTS[PAD_CONFIG_BINDING_ROWS];
extern const int KEY_CONFIG_ROW_SLOTS[KEY_CONFIG_BINDING_ROWS];

extern int16_t practice_stage;
extern int16_t practice_power;
extern int16_t last_config_key;
extern int32_t replay_list_top;
extern int32_t replay_list_rows;
extern int16_t replay_list_slide;

void update_title_menu();
void start_game_from_menu();
// Empties replay_list.
void clear_replay_list();
// The first assignable key that is down, else 0.
int get_pressed_key_code();
// Whether "HARD" (2) or "INSANE" (3) is offered on the difficulty page.
bool is_difficulty_row_open(int row);
// The title menu's pages (drawn after update_title_menu every frame).
void draw_title_menu();
// After the frame's picture, while the title menu shows: its white flash
// fades by 4 and, on the replay list, the names slide 40 px further in (a
// confirm there waits until they are in).
void step_title_menu_effects();
