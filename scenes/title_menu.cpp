// The title menu: its pages as a state machine over the hold counters, the
// start of a run in each game mode and the key read for the key page.
#include "scenes/title_menu.h"

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "services/settings_files.h"
#include "services/sound.h"

// Each frame the joypad and keyboard are read into a MenuInput, which goes to the handler of the
// page that menu_state names. The handler acts on the buttons, changes page through go_to_page and
// returns its number of rows; update_title_menu then moves that page's cursor, unless the page has
// changed. Cursors are kept per page in menu_cursors, so a page opened without a new cursor shows
// its old row. get_game_mode decides the route through the pages, and every run begins in
// start_game_from_menu, which sets the stage, the loadout and the next scene.
int16_t practice_stage;
int16_t practice_power;
int16_t last_config_key;
// The first entry in view; move_replay_cursor shifts it to keep the cursor visible.
int32_t replay_list_top;
int32_t replay_list_rows;
// Set to REPLAY_SLIDE_START when the list opens; confirm is ignored until it has come down to 0.
int16_t replay_list_slide;

// Turns a row of the pad page into the binding slot it changes. DEFAULT_PAD_BUTTONS is indexed by
// the same rows, so the two orders must agree.
const int PAD_CONFIG_ROW_SLOTS[PAD_CONFIG_BINDING_ROWS] = {BIND_FIRE, BIND_JUMP, BIND_SHIELD, BIND_SPECIAL,
                                                           BIND_SCREENSHOT};
// The same for the key page, in step with DEFAULT_KEYS.
const int KEY_CONFIG_ROW_SLOTS[KEY_CONFIG_BINDING_ROWS] = {
    BIND_LEFT,   BIND_RIGHT,   BIND_UP,         BIND_DOWN,          BIND_FIRE,  BIND_JUMP,
    BIND_SHIELD, BIND_SPECIAL, BIND_SCREENSHOT, BIND_BACK_TO_TITLE, BIND_PAUSE,
};

namespace {

constexpr int MAIN_ROWS = 5;
constexpr int DIFFICULTY_BASE_ROWS = 2;
constexpr int PRACTICE_ROWS = 2;
constexpr int CONFIG_ROWS = 5;
constexpr int WEAPON_ROWS = 2;
constexpr int PAD_CONFIG_ROWS = 7;
constexpr int KEY_CONFIG_ROWS = 13;
constexpr int SOUND_ROWS = 3;
// The action rows follow the bindings: rows 0 to 4 of the pad page and 0 to 10 of the key page
// assign, and the last two restore the defaults or go back.
constexpr int PAD_ROW_DEFAULT = 5, PAD_ROW_RETURN = 6;
constexpr int KEY_ROW_DEFAULT = 11, KEY_ROW_RETURN = 12;

constexpr int32_t SCENE_FRAME_WRAP = 1024;  // off the main page the frame count stays small
constexpr int16_t REPLAY_SLIDE_START = 1260;
constexpr int UNLOCK_STAGE = 3;  // furthest stage on the easier level that opens the next
// Main and special weapons share the menu's rows and the replay's weapon bits.
static_assert(MAIN_WEAPON_COUNT == SPECIAL_WEAPON_COUNT, "main and special weapons come in equal numbers");
constexpr int PRACTICE_POWER_MIN = 1, PRACTICE_POWER_MAX = 5;
constexpr int16_t POWER_PER_PRACTICE_STEP = 25;
constexpr int VOLUME_STEP = 25;
constexpr int PAD_FIRST_BUTTON_BIT = 4, PAD_LAST_BUTTON_BIT = 11;
constexpr int JOYPAD_ONE = 1;
// Joypad bit numbers, the same kind that read_pad_button returns.
constexpr int DEFAULT_PAD_BUTTONS[PAD_CONFIG_BINDING_ROWS] = {4, 5, 6, 7, 8};
// By key-page row: numeric pad 4, 6, 8, 2, then Z, X, C, V, P, R, Q.
constexpr int DEFAULT_KEYS[KEY_CONFIG_BINDING_ROWS] = {75, 77, 72, 80, 44, 45, 46, 47, 25, 19, 16};
constexpr int PATH_CAPACITY = 160;

// The assignable keys in the order they are tested.
const uint8_t ASSIGNABLE_KEYS[] = {
    14,  15,  28,  42,  54, 29, 157, 57,  201, 209, 207, 199, 210, 211, 12, 125, 144, 52, 53, 70, 39,
    146, 26,  27,  145, 43, 51, 183, 197, 82,  79,  80,  81,  75,  76,  77, 71,  72,  73, 55, 78, 74,
    83,  181, 156, 30,  48, 46, 32,  18,  33,  34,  35,  23,  36,  37,  38, 50,  49,  24, 25, 16, 19,
    31,  20,  22,  47,  17, 45, 21,  44,  11,  2,   3,   4,   5,   6,   7,  8,   9,   10,
};

// What the pages read this frame.
struct MenuInput {
    int pad_button;  // the lowest joypad button bit 4..11 that is down, else 0
    int key;         // get_pressed_key_code
};

// A hold count of 1 is the first frame of a press, so holding a button down acts once.
bool pressed(int slot) { return get_button_hold_count(pad_bindings[slot]) == 1; }
bool confirm_pressed() { return pressed(BIND_FIRE); }
bool cancel_pressed() { return pressed(BIND_JUMP); }

int16_t& cursor_of(int page) { return menu_cursors[page]; }

// Leaves the target page's cursor where it was; the overload below also sets it.
void go_to_page(int page) { menu_state = static_cast<int16_t>(page); }
void go_to_page(int page, int cursor) {
    menu_state = static_cast<int16_t>(page);
    menu_cursors[page] = static_cast<int16_t>(cursor);
}

// Scans upward, so the lowest of several buttons wins. Bits below 4 are not looked at, which
// leaves 0 free to mean none.
int read_pad_button() {
    const int bits = input_joypad_state(JOYPAD_ONE);
    for (int bit = PAD_FIRST_BUTTON_BIT; bit <= PAD_LAST_BUTTON_BIT; ++bit) {
        if (bits & (1 << bit)) return bit;
    }
    return 0;
}

// -1 for left pressed, +1 for right pressed (left wins), else 0.
int left_right_step() {
    if (pressed(BIND_LEFT)) return -1;
    if (pressed(BIND_RIGHT)) return 1;
    return 0;
}

// Going past one end lands on the other: between 1 and 5, a 6 becomes 1 and a 0 becomes 5.
int wrap_between(int value, int low, int high) {
    if (value < low) return high;
    if (value > high) return low;
    return value;
}

int difficulty_row_count() {
    int rows = DIFFICULTY_BASE_ROWS;
    if (is_difficulty_row_open(DIFFICULTY_HARD)) rows = DIFFICULTY_HARD + 1;
    if (is_difficulty_row_open(DIFFICULTY_INSANE)) rows = DIFFICULTY_INSANE + 1;
    return rows;
}

// Puts the cursor on the level in force, so backing out of a later page lands on the row that was
// chosen.
void back_to_difficulty_page() { go_to_page(MENU_DIFFICULTY, difficulty); }

// A stored furthest stage below 1 (a bad progress file) still offers stage 1.
int practice_stage_limit() {
    // The range test protects the index into stage_progress.
    const int furthest =
        (difficulty >= 0 && difficulty <= DIFFICULTY_INSANE) ? stage_progress[difficulty] : FIRST_STAGE;
    return furthest < FIRST_STAGE ? FIRST_STAGE : furthest;
}

// Gives the slot of one row a new value; the first other row that held that
// value takes the row's old one, so no value is bound twice.
void assign_with_swap(int32_t* bindings, const int* row_slots, int row_count, int row, int value) {
    // With fire on 4 and jump on 5, giving fire 5 leaves jump on 4. If the same button is still
    // down on the next frame, no other row holds 5, so nothing swaps back.
    const int32_t previous = bindings[row_slots[row]];
    bindings[row_slots[row]] = value;
    for (int other = 0; other < row_count; ++other) {
        if (other != row && bindings[row_slots[other]] == value) {
            bindings[row_slots[other]] = previous;
            return;
        }
    }
}

// apply takes no argument, so the new volume must be stored before the call. A step below 0 wraps
// to VOLUME_MAX, and one above VOLUME_MAX wraps to 0.
void step_volume(int16_t& volume, int step, void (*apply)()) {
    if (step == 0) return;
    volume = static_cast<int16_t>(wrap_between(volume + step * VOLUME_STEP, 0, VOLUME_MAX));
    apply();
}

// ---- the pages (each returns its row count) ------------------------------------

int run_main_page(const MenuInput&) {
    if (confirm_pressed()) {
        request_sound(SOUND_CONFIRM);
        switch (cursor_of(MENU_MAIN)) {
        case MAIN_ROW_START:
        case MAIN_ROW_REPLAY:
        case MAIN_ROW_PRACTICE:
            // The three kinds of run share the difficulty page, which tells them apart by mode
            // when a level is confirmed.
            replay_count = 0;
            back_to_difficulty_page();
            break;
        case MAIN_ROW_CONFIG: go_to_page(MENU_CONFIG, 0); break;
        case MAIN_ROW_QUIT: scene = SCENE_QUIT; break;
        default: break;
        }
    }
    // Comes from waiting on this page, since update_title_menu restarts scene_frame on each return
    // to it. The file is read first because start_game_from_menu takes a replay's weapons from
    // what was read.
    if (scene_frame == DEMO_START_FRAME) {
        char path[PATH_CAPACITY];
        std::snprintf(path, sizeof path, "data/mihon%d.rpy", difficulty);
        read_replay_file(path);
        demo_replay_playing = 1;
        start_game_from_menu();
    }
    return MAIN_ROWS;
}

int run_difficulty_page(const MenuInput&) {
    if (confirm_pressed()) {
        request_sound(SOUND_CONFIRM);
        // Stored before the switch, because the replay list is built for this level and the
        // practice page's stage limit depends on it.
        difficulty = cursor_of(MENU_DIFFICULTY);
        switch (get_game_mode()) {
        case MODE_START: go_to_page(MENU_WEAPON_SELECT, 0); break;
        case MODE_REPLAY:
            replay_list_slide = REPLAY_SLIDE_START;
            replay_count = build_replay_list(difficulty);
            replay_list_rows = 0;
            replay_list_top = 0;
            go_to_page(MENU_REPLAY_LIST, 0);
            break;
        case MODE_PRACTICE: go_to_page(MENU_PRACTICE, 0); break;
        default: break;
        }
        // Reporting one row makes the caller leave the cursor alone.
        return 1;
    }
    if (cancel_pressed()) {
        request_sound(SOUND_CANCEL);
        go_to_page(MENU_MAIN);
        return 1;
    }
    return difficulty_row_count();
}

void move_replay_cursor() {
    // The count is a divisor below, so the caller makes sure it is above 0. Adding it first keeps
    // the result from going negative: with 5 entries, up from 0 gives (0 + 5 - 1) % 5 = 4.
    int16_t& cursor = cursor_of(MENU_REPLAY_LIST);
    const int count = replay_count;
    // Up and down are read one after the other: both pressed together cancel out.
    if (pressed(BIND_UP)) {
        request_sound(SOUND_CURSOR);
        cursor = static_cast<int16_t>((cursor + count - 1) % count);
    }
    if (pressed(BIND_DOWN)) {
        request_sound(SOUND_CURSOR);
        cursor = static_cast<int16_t>((cursor + count + 1) % count);
    }
    // The window moves just far enough to hold the cursor. Wrapping from the first entry to the
    // last moves it down through this test, and wrapping back moves it to 0 through the next one.
    if (cursor >= replay_list_top + REPLAY_LIST_VISIBLE_ROWS) replay_list_top = cursor - (REPLAY_LIST_VISIBLE_ROWS - 1);
    if (cursor < replay_list_top) replay_list_top = cursor;
}

// A replay shorter than its header still plays, on fill bytes, as the game
// always has; the player is told why it does nothing they recorded.
void report_short_replay(const char* path, long bytes_read) {
    // errno still has to be the one from the failed read, so no other call may come between that
    // read and this one.
    if (bytes_read < 0) {
        std::fprintf(stderr, "Cannot read the replay %s: %s; it plays on fill bytes\n", path, file_error_text(errno));
    } else if (bytes_read < REPLAY_HEADER_BYTES) {
        std::fprintf(stderr, "The replay %s holds %ld bytes, shorter than its %d-byte header; it plays on fill bytes\n",
                     path, bytes_read, REPLAY_HEADER_BYTES);
    }
}

void start_chosen_replay() {
    const ReplayNode* node = find_replay_node(cursor_of(MENU_REPLAY_LIST));
    const char* folder = difficulty_folder_name(difficulty);
    // Without an entry or a folder nothing starts, and the player stays on the list.
    if (!node || !folder) return;
    char path[PATH_CAPACITY];
    // The path is copied out of the node now because start_game_from_menu clears the list.
    std::snprintf(path, sizeof path, "replay/%s/%s", folder, node->name);
    report_short_replay(path, read_replay_file(path));
    start_game_from_menu();
}

// Moves its own cursor (the list wraps by its length), so it reports one row.
int run_replay_list_page(const MenuInput&) {
    replay_list_rows = REPLAY_LIST_VISIBLE_ROWS;
    if (replay_count > 0) move_replay_cursor();
    // Confirm waits until the list has slid in, but cancel works at once. On an empty list confirm
    // goes back to the main page.
    if (confirm_pressed() && replay_list_slide <= 0) {
        request_sound(SOUND_CONFIRM);
        if (replay_count <= 0)
            go_to_page(MENU_MAIN);
        else
            start_chosen_replay();
    }
    if (cancel_pressed()) {
        request_sound(SOUND_CANCEL);
        back_to_difficulty_page();
    }
    return 1;
}

// The upper clamp comes before the step because the level, and with it the limit, may have changed
// since the last visit. The lower one also lifts the initial 0 to the first stage. With a limit of
// 4, right from 4 goes to the first stage and left from there goes to 4.
void step_practice_stage() {
    const int limit = practice_stage_limit();
    if (practice_stage > limit) practice_stage = static_cast<int16_t>(limit);
    const int step = left_right_step();
    if (step != 0) {
        request_sound(SOUND_CURSOR);
        practice_stage = static_cast<int16_t>(wrap_between(practice_stage + step, FIRST_STAGE, limit));
    }
    if (practice_stage < FIRST_STAGE) practice_stage = FIRST_STAGE;
}

void step_practice_power() {
    const int step = left_right_step();
    if (step != 0) {
        request_sound(SOUND_CURSOR);
        practice_power =
            static_cast<int16_t>(wrap_between(practice_power + step, PRACTICE_POWER_MIN, PRACTICE_POWER_MAX));
    }
    // Brings the initial 0 up to 1 even when nothing is pressed.
    if (practice_power < PRACTICE_POWER_MIN) practice_power = PRACTICE_POWER_MIN;
    if (practice_power > PRACTICE_POWER_MAX) practice_power = PRACTICE_POWER_MAX;
}

int run_practice_page(const MenuInput&) {
    // Left and right change the value of the current row here; up and down change the row in
    // update_title_menu.
    if (cursor_of(MENU_PRACTICE) == PRACTICE_ROW_STAGE)
        step_practice_stage();
    else if (cursor_of(MENU_PRACTICE) == PRACTICE_ROW_POWER)
        step_practice_power();
    if (confirm_pressed()) {
        request_sound(SOUND_CONFIRM);
        go_to_page(MENU_WEAPON_SELECT, 0);
    } else if (cancel_pressed()) {
        request_sound(SOUND_CANCEL);
        back_to_difficulty_page();
    }
    return PRACTICE_ROWS;
}

// Notes the key that is down on opening, so that the key page does not take the key used to get
// there as an assignment.
void open_settings_page(int page, const MenuInput& input) {
    go_to_page(page, 0);
    last_config_key = static_cast<int16_t>(input.key);
}

int run_config_page(const MenuInput& input) {
    if (confirm_pressed()) {
        switch (cursor_of(MENU_CONFIG)) {
        // Uses the same weapon page as a normal run; the mode tells back_from_weapon_pages and
        // start_game_from_menu which of them it is.
        case CONFIG_ROW_CONTROL_CHECK: go_to_page(MENU_WEAPON_SELECT, 0); break;
        case CONFIG_ROW_PAD: open_settings_page(MENU_PAD_CONFIG, input); break;
        case CONFIG_ROW_KEY: open_settings_page(MENU_KEY_CONFIG, input); break;
        case CONFIG_ROW_SOUND: open_settings_page(MENU_SOUND, input); break;
        case CONFIG_ROW_RETURN:
            // This row writes the settings; cancel goes back without writing them, and the changed
            // values stay in memory.
            write_settings();
            go_to_page(MENU_MAIN);
            break;
        default: break;
        }
    } else if (cancel_pressed()) {
        request_sound(SOUND_CANCEL);
        go_to_page(MENU_MAIN);
    }
    return CONFIG_ROWS;
}

// The weapon pages are entered from three places, so the way back is found from the mode. The
// practice and config pages keep their cursors.
void back_from_weapon_pages() {
    switch (get_game_mode()) {
    case MODE_START: back_to_difficulty_page(); break;
    case MODE_PRACTICE: go_to_page(MENU_PRACTICE); break;
    case MODE_CONTROL_CHECK: go_to_page(MENU_CONFIG); break;
    default: break;
    }
}

void step_weapon_of_row() {
    const int step = left_right_step();
    if (step == 0) return;
    request_sound(SOUND_CURSOR);
    // One reference serves both rows, and MAIN_WEAPON_COUNT can bound both because of the
    // static_assert above.
    int16_t& weapon = cursor_of(MENU_WEAPON_SELECT) == WEAPON_ROW_MAIN ? player.main_weapon : player.special_weapon;
    weapon = static_cast<int16_t>(wrap_between(weapon + step, 0, MAIN_WEAPON_COUNT - 1));
}

// Serves two pages. Confirming the choice moves to MENU_WEAPON_CONFIRMED and restarts scene_frame,
// which then times the delay before the game starts; cancel still goes back during that delay.
// menu_state is tested again at each step because the lines before may have changed it, so a
// cancelled choice does not start the game.
int run_weapon_page(const MenuInput&) {
    if (menu_state == MENU_WEAPON_SELECT && confirm_pressed()) {
        request_sound(SOUND_CONFIRM);
        scene_frame = 0;
        go_to_page(MENU_WEAPON_CONFIRMED);
        player.saved_main_weapon = player.main_weapon;
        player.saved_special_weapon = player.special_weapon;
    } else if (cancel_pressed()) {
        back_from_weapon_pages();
    }
    if (menu_state == MENU_WEAPON_CONFIRMED && scene_frame > WEAPON_START_DELAY_FRAMES) {
        start_game_from_menu();
        scene_frame = 0;
    }
    if (menu_state == MENU_WEAPON_SELECT) step_weapon_of_row();
    return WEAPON_ROWS;
}

// Buttons are read as held: holding one keeps assigning it.
int run_pad_config_page(const MenuInput& input) {
    const int row = cursor_of(MENU_PAD_CONFIG);
    if (input.pad_button > 0 && row >= 0 && row < PAD_CONFIG_BINDING_ROWS) {
        assign_with_swap(pad_bindings, PAD_CONFIG_ROW_SLOTS, PAD_CONFIG_BINDING_ROWS, row, input.pad_button);
    }
    // The default and return rows answer to any joypad button or assignable key, not just to
    // confirm, so they work even while the bindings are being changed.
    const bool any = input.pad_button > 0 || input.key > 0;
    if (row == PAD_ROW_DEFAULT && any) {
        for (int i = 0; i < PAD_CONFIG_BINDING_ROWS; ++i)
            pad_bindings[PAD_CONFIG_ROW_SLOTS[i]] = DEFAULT_PAD_BUTTONS[i];
    }
    if (row == PAD_ROW_RETURN && any) go_to_page(MENU_CONFIG);
    return PAD_CONFIG_ROWS;
}

// A key already down when the page opened, or on the previous frame, is not
// assigned until it is pressed again.
int run_key_config_page(const MenuInput& input) {
    const int row = cursor_of(MENU_KEY_CONFIG);
    if (input.key > 0 && input.key != last_config_key && row >= 0 && row < KEY_CONFIG_BINDING_ROWS) {
        assign_with_swap(key_bindings, KEY_CONFIG_ROW_SLOTS, KEY_CONFIG_BINDING_ROWS, row, input.key);
    }
    const bool any = input.pad_button > 0 || input.key > 0;
    if (row == KEY_ROW_DEFAULT && any) {
        for (int i = 0; i < KEY_CONFIG_BINDING_ROWS; ++i) key_bindings[KEY_CONFIG_ROW_SLOTS[i]] = DEFAULT_KEYS[i];
    }
    // Following the key each frame makes a held key count once, and the 0 on release lets the same
    // key be pressed again.
    if (row == KEY_ROW_RETURN && any)
        go_to_page(MENU_CONFIG);
    else
        last_config_key = static_cast<int16_t>(input.key);
    return KEY_CONFIG_ROWS;
}

int run_sound_page(const MenuInput&) {
    // A volume changes as soon as left or right is pressed; the return row is the only one that
    // needs confirm.
    const int row = cursor_of(MENU_SOUND);
    if (row == SOUND_ROW_SE)
        step_volume(se_volume, left_right_step(), apply_se_volume);
    else if (row == SOUND_ROW_MUSIC)
        step_volume(music_volume, left_right_step(), apply_music_volume);
    else if (row == SOUND_ROW_RETURN && confirm_pressed())
        go_to_page(MENU_CONFIG);
    return SOUND_ROWS;
}

using PageHandler = int (*)(const MenuInput&);
// Indexed by menu_state, so the order must be that of the MENU_ page numbers. run_weapon_page
// stands twice, for choosing and for the delay after confirming.
const PageHandler PAGE_HANDLERS[MENU_PAGE_COUNT] = {
    run_main_page,   run_difficulty_page, run_replay_list_page, run_practice_page,   run_config_page,
    run_weapon_page, run_weapon_page,     run_pad_config_page,  run_key_config_page, run_sound_page,
};

// Up wins if both are pressed. With neither, a cursor past the last row goes to 0, which is needed
// on the difficulty page, where replay mode offers more rows than a new run may.
void move_cursor(int16_t& cursor, int rows) {
    if (pressed(BIND_UP)) {
        request_sound(SOUND_CURSOR);
        cursor = static_cast<int16_t>(cursor - 1 < 0 ? rows - 1 : cursor - 1);
    } else if (pressed(BIND_DOWN)) {
        request_sound(SOUND_CURSOR);
        cursor = static_cast<int16_t>(cursor + 1 > rows - 1 ? 0 : cursor + 1);
    } else if (cursor > rows - 1) {
        cursor = 0;
    }
}

}  // namespace

// A level above normal opens once stage 3 has been reached on the level just below it, or in
// replay mode. The upper bound is tested before stage_progress is read, so a row past the last
// level does no lookup.
bool is_difficulty_row_open(int row) {
    if (row <= DIFFICULTY_NORMAL) return row >= DIFFICULTY_EASY;
    if (row > DIFFICULTY_INSANE) return false;
    return stage_progress[row - 1] >= UNLOCK_STAGE || get_game_mode() == MODE_REPLAY;
}

// When several keys are down, the one that comes first in ASSIGNABLE_KEYS wins. 0 means none, and
// the table contains no 0.
int get_pressed_key_code() {
    for (uint8_t code : ASSIGNABLE_KEYS) {
        if (input_key_down(code) > 0) return code;
    }
    return 0;
}

void update_title_menu() {
    const MenuInput input = {read_pad_button(), get_pressed_key_code()};
    const int16_t page_on_entry = menu_state;
    // The main page is left out because its count has to run on to DEMO_START_FRAME.
    if (menu_state > MENU_MAIN && scene_frame >= SCENE_FRAME_WRAP) scene_frame = 0;
    // Protects the index into PAGE_HANDLERS.
    if (menu_state < 0 || menu_state >= MENU_PAGE_COUNT) return;
    const int rows = PAGE_HANDLERS[menu_state](input);
    // The row count belongs to the page that ran, so after a change of page it must not be applied
    // to the new page's cursor.
    if (menu_state == page_on_entry) {
        if (rows > 1) move_cursor(menu_cursors[menu_state], rows);
    } else if (menu_state == MENU_MAIN) {
        // Coming back to the main page starts the wait for the demonstration again.
        scene_frame = 0;
    }
}

void start_game_from_menu() {
    clear_replay_list();
    unload_title_assets();
    // The frame data lies behind the header, so counting starts there.
    replay_frame = REPLAY_HEADER_BYTES;
    player.power = 0;
    switch (get_game_mode()) {
    case MODE_PRACTICE:
        stage_number = practice_stage;
        // Steps 1 to 5 give a power of 0, 25, 50, 75 and 100.
        player.power = static_cast<int16_t>(POWER_PER_PRACTICE_STEP * (practice_power - 1));
        break;
    case MODE_CONTROL_CHECK:
        stage_number = CONTROL_CHECK_STAGE;
        // Set here because the choice of scene at the end leaves the control check out.
        scene = SCENE_STAGE_LOAD;
        break;
    case MODE_START:
        // A new run puts its weapons into the replay, while a replay does the reverse and
        // overrides whatever the menu had chosen.
        store_replay_weapons(player.main_weapon, player.special_weapon);
        stage_number = FIRST_STAGE;
        break;
    case MODE_REPLAY:
        load_replay_weapons(&player.main_weapon, &player.special_weapon);
        stage_number = FIRST_STAGE;
        break;
    default: break;
    }
    player.hit_points = FULL_ARMOUR;
    // Comes after the switch, since a replay may just have changed the weapons.
    load_loadout_assets();
    if (stage_number != CONTROL_CHECK_STAGE) {
        // Only a normal start shows the briefing; practice and replays go straight to loading the
        // stage.
        scene = get_game_mode() == MODE_START ? SCENE_BRIEFING_LOAD : SCENE_STAGE_LOAD;
    }
}

void clear_replay_list() { replay_list.clear_replay_list(); }
