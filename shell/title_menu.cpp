// The title menu's main page: start a game or quit. The other pages come later.
#include "shell/title_menu.h"

#include "shell/game_loop.h"
#include "shell/input_replay.h"
#include "shell/scene_assets.h"
#include "world/game_state.h"

int16_t menu_state;
int16_t menu_cursors[10];
int16_t practice_stage;
int16_t practice_power;
int16_t last_config_key;

namespace {

enum { ROW_START = 0, ROW_REPLAY = 1, ROW_PRACTICE = 2, ROW_CONFIG = 3, ROW_QUIT = 4, MAIN_ROWS = 5 };

constexpr int16_t FULL_ARMOUR = 100;
constexpr int REPLAY_FIRST_INPUT_FRAME = 2;

bool button_pressed(int binding) { return get_button_hold_count(pad_bindings[binding]) == 1; }

uint8_t weapon_bit(int16_t weapon) { return static_cast<uint8_t>(1u << (weapon & 3)); }

// Minimal main page: the cursor moves over the five rows; START begins a
// normal game on normal difficulty and QUIT ends the program.
void update_main_page() {
    int16_t& cursor = menu_cursors[MENU_MAIN];
    if (button_pressed(BIND_FIRE)) {
        if (cursor == ROW_START) {
            difficulty = DIFFICULTY_NORMAL;
            start_game_from_menu();
        } else if (cursor == ROW_QUIT) {
            scene = SCENE_QUIT;
        }
        return;
    }
    if (button_pressed(BIND_UP)) {
        cursor = static_cast<int16_t>(cursor == 0 ? MAIN_ROWS - 1 : cursor - 1);
    } else if (button_pressed(BIND_DOWN)) {
        cursor = static_cast<int16_t>(cursor == MAIN_ROWS - 1 ? 0 : cursor + 1);
    }
}

}  // namespace

void update_title_menu() {
    if (menu_state == MENU_MAIN) update_main_page();
}

// Minimal game start: a normal game from stage 1 through its briefing.
void start_game_from_menu() {
    clear_replay_list();
    unload_title_assets();
    replay_frame = REPLAY_FIRST_INPUT_FRAME;
    player.power = 0;
    replay_inputs[0] = weapon_bit(player.main_weapon);
    replay_inputs[1] = weapon_bit(player.special_weapon);
    stage_number = 1;
    player.hit_points = FULL_ARMOUR;
    scene = SCENE_BRIEFING_LOAD;
}

// Nothing is listed yet, so there is nothing to free.
void clear_replay_list() {}

bool is_config_menu_open() { return menu_state == MENU_CONFIG || menu_state > MENU_WEAPON_CONFIRMED; }
