// Each screen's own pictures and the text scripts.
#pragma once

#include <cstdint>

struct AssetList;

constexpr int TEXT_LINE_CAPACITY = 64;   // lines kept of a script
constexpr int TEXT_LINE_BYTES = 65;      // 63 bytes of text, a NUL, one spare
constexpr int TEXT_LINE_READ_SIZE = 64;  // the reader stores at most 63 bytes and a NUL

extern int title_assets_loaded;
extern int opening_assets_loaded;
extern int ending_assets_loaded;
extern int briefing_assets_loaded;
extern int clear_board_loaded;

extern char text_lines[TEXT_LINE_CAPACITY][TEXT_LINE_BYTES];
extern int16_t text_line_count;
extern int16_t scene_fade;

void load_title_assets();
// Note the opening's, and one part of the title's, picture files for
// decoding ahead.
enum { TITLE_PART_FIRST_MENU_FRAME, TITLE_PART_INTRO, TITLE_PART_LATER };
void note_opening_files();
void note_title_files(int part);
void unload_title_assets();
void load_opening_assets();
void unload_opening_assets();
void load_briefing_assets();
void unload_briefing_assets();
void load_ending_assets();
void unload_ending_assets();
void load_clear_board_assets();
void unload_clear_board_assets();

// Reads a whole script into text_lines (at most 64 lines, up to the first
// empty line); text_line_count becomes the number of lines.
void read_text_script(const char* path);

// The scene loaders' lists, for asset_list (asset_catalogue.h).
int scene_asset_list_count();
const AssetList* scene_asset_list(int index);
