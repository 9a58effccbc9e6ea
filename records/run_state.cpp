// The run state's globals and the start-up tables.
#include "records/run_state.h"

#include <cstring>

// Plain globals that every layer shares. All start at 0 except the frame period, so the first
// scene is SCENE_BOOT. Both tables stay 0 until fill_boot_tables runs in the boot scene.
int32_t scene;
int32_t scene_frame;
int16_t frame_wait_ms = FRAME_PERIOD_MS;
int16_t fps;
uint8_t paused;
uint8_t return_to_title;
int16_t fast_forward;
int16_t fast_forward_phase;
int32_t end_countdown;
int16_t continues_left;
uint8_t demo_replay_playing;

int16_t menu_state;
int16_t menu_cursors[MENU_PAGE_COUNT];

int32_t difficulty_table[DIFFICULTY_COUNT][4];
int16_t special_stock_table[MAIN_WEAPON_COUNT][SPECIAL_WEAPON_COUNT];

void fill_boot_tables() {
    static const int16_t stock[MAIN_WEAPON_COUNT][SPECIAL_WEAPON_COUNT] = {{18, 9, 3}, {12, 6, 2}, {6, 3, 1}};
    // Each column grows in step with the difficulty: row 0 starts with 25000 and row 2 with 75000.
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        difficulty_table[d][0] = 25000 * (d + 1);
        difficulty_table[d][1] = 50000 * (d + 1);
        difficulty_table[d][2] = 50000 * (d + 1);
        difficulty_table[d][3] = 2000 * (d + 1);
    }
    std::memcpy(special_stock_table, stock, sizeof special_stock_table);
}

// Pages 4 and 7 to 9 count; the weapon pages 5 and 6 between them do not.
bool is_config_menu_open() { return menu_state == MENU_CONFIG || menu_state > MENU_WEAPON_CONFIRMED; }

namespace {
// Off only in a tool's headless check: the frames then run their logic alone.
bool frame_drawing = true;
}  // namespace

void set_frame_drawing(bool on) { frame_drawing = on; }

bool frame_drawing_on() { return frame_drawing; }
