// The title menu's pages, the game start and the replay file list.
#pragma once

#include <cstdint>

enum {
    MENU_MAIN = 0, MENU_DIFFICULTY = 1, MENU_REPLAY_LIST = 2, MENU_PRACTICE = 3, MENU_CONFIG = 4,
    MENU_WEAPON_SELECT = 5, MENU_WEAPON_CONFIRMED = 6, MENU_PAD_CONFIG = 7, MENU_KEY_CONFIG = 8,
    MENU_SOUND = 9,
};

extern int16_t menu_state;
extern int16_t menu_cursors[10];
extern int16_t practice_stage;
extern int16_t practice_power;
extern int16_t last_config_key;

void update_title_menu();
void start_game_from_menu();
void clear_replay_list();
bool is_config_menu_open();
// The title menu's pages (drawn after update_title_menu every frame).
void draw_title_menu();
