// Writes the stand-in data tree "<folder>/data/..." that the game loads:
// every picture the loaders ask for, drawn by what it is (tools/standin/art*:
// the mech, enemies by role, bullets, effects, items, banners, ground chips,
// backgrounds, the status board; the title and story pictures as numbered
// cells), the bitmap font sheet, a tone for every sound effect, a short
// looping Ogg track for every music slot, the text scripts, the sample
// replays and playable FMF maps.
//
// Which pictures and sounds exist, and their cell geometry, comes from running
// the game's own loaders with the platform's load log on; the cut-out sources
// are sized from the loaders' lists.
//
// Usage: make_standin_data <game folder>
#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include "tools/ogg_encoder.h"
#include "tools/standin/art.h"
#include "tools/standin/maps.h"
#include "tools/standin/standin_files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "services/asset_catalogue.h"
#include "services/common_assets.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "services/sound.h"
#include "services/stage_sprites.h"

using namespace standin;

namespace {

// ---- collecting what the loaders ask for ------------------------------------------

struct ImageSpec {
    int width = 0, height = 0;                           // at least this large
    int cells = 1, per_row = 1, cell_w = 0, cell_h = 0;  // the grid drawn
};

std::map<std::string, ImageSpec> images;
std::vector<std::string> sounds;

void note_image(const PlatformLoadRecord& record) {
    ImageSpec& shape = images[record.path];
    if (record.cell_w <= 0 || record.cell_h <= 0) return;  // a whole picture
    shape.width = std::max(shape.width, record.per_row * record.cell_w);
    shape.height = std::max(shape.height, record.rows * record.cell_h);
    if (record.count >= shape.cells) {
        shape.cells = record.count;
        shape.per_row = record.per_row;
        shape.cell_w = record.cell_w;
        shape.cell_h = record.cell_h;
    }
}

void run_every_loader() {
    load_common_assets();
    for (int main_weapon = 0; main_weapon < MAIN_WEAPON_COUNT; ++main_weapon) {
        for (int special = 0; special < SPECIAL_WEAPON_COUNT; ++special) {
            player.main_weapon = int16_t(main_weapon);
            player.special_weapon = int16_t(special);
            load_loadout_assets();
        }
    }
    load_title_assets();
    load_opening_assets();
    for (int stage = 1; stage <= 7; ++stage) {
        stage_number = int16_t(stage);
        load_briefing_assets();
    }
    load_ending_assets();
    load_clear_board_assets();
    for (int hard = 0; hard <= 1; ++hard) {
        difficulty = int16_t(hard ? DIFFICULTY_HARD : DIFFICULTY_EASY);
        asset_half = 0;
        load_enemy_half_assets(stage_row(1).sheet_set);
        load_enemy_half_assets(stage_row(4).sheet_set);
    }
    for (int stage = 1; stage <= 7; ++stage) {
        load_area_assets(stage_row(stage), 1);
        load_stage_assets(stage_row(stage));
        load_stage_sound_effects(stage);
        load_music_set(stage);
    }
    load_area_assets(stage_row(3), 2);
    load_music_set(MUSIC_SET_ENDING);
    load_music_set(MUSIC_SET_GAME_OVER);
}

// What each picture is: every slot a list loads it into, and the rectangles
// cut out of it with the slots they fill.
struct Cutout {
    int x, y, w, h;
    PictureFacts facts;
};
std::map<std::string, std::vector<PictureFacts>> picture_slots;
std::map<std::string, std::vector<Cutout>> cutouts;

int number_after(const std::string& text, const char* word) {
    const size_t at = text.find(word);
    if (at == std::string::npos) return 0;
    return std::atoi(text.c_str() + at + std::strlen(word));
}

PictureFacts facts_of(const AssetList& list, const AssetLoad& load, const std::string& path) {
    PictureFacts facts;
    facts.path = path;
    facts.table = load.table;
    facts.row = load.row;
    facts.frame = load.frame;
    const std::string folder = list.folder ? list.folder : "";
    const std::string where = folder.empty() ? path : folder;
    facts.stage = number_after(where, "/stage");
    facts.sheet_set = number_after(where, "/half");
    if (facts.sheet_set == 0 && facts.stage > 0) facts.sheet_set = facts.stage <= 3 ? 1 : 2;
    facts.role = sheet_role(facts.table, facts.row, facts.sheet_set, facts.stage);
    return facts;
}

// A cut-out needs its source at least as large as its rectangle: walk every
// list in order, keeping which file each slot was last loaded from.
void size_cutout_sources() {
    std::map<const int*, std::string> slot_files;
    char path[160];
    for (int i = 0; i < asset_list_count(); ++i) {
        const AssetList& list = *asset_list(i);
        for (int k = 0; k < list.count; ++k) {
            const AssetLoad& load = list.loads[k];
            const int* slot = asset_slot(load.table, load.row, load.frame);
            if (load.kind == LOAD_PICTURE || load.kind == LOAD_SHEET) {
                asset_load_path(list, load, path, sizeof path);
                slot_files[slot] = path;
                picture_slots[path].push_back(facts_of(list, load, path));
            } else if (load.kind == LOAD_CUTOUT) {
                auto found = slot_files.find(asset_slot(load.source_table, load.source_row, load.source_frame));
                if (found == slot_files.end()) continue;
                ImageSpec& shape = images[found->second];
                shape.width = std::max(shape.width, load.x + load.w);
                shape.height = std::max(shape.height, load.y + load.h);
                cutouts[found->second].push_back({load.x, load.y, load.w, load.h, facts_of(list, load, found->second)});
            }
        }
    }
}

void collect_manifest() {
    // Run in an empty folder so that no file is found and nothing is decoded.
    char here[4096];
    if (!getcwd(here, sizeof here)) here[0] = '\0';
    char empty[] = "/tmp/standin_manifest_XXXXXX";
    const char* folder = mkdtemp(empty);
    if (folder && chdir(folder) != 0) folder = nullptr;
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    platform_test_quiet_load_reports(true);
    run_every_loader();
    snd_finish_background_conversions();  // the sounds' files are read here, in the empty folder
    platform_test_quiet_load_reports(false);
    platform_test_log_loads(false);
    if (folder) {
        if (chdir(here) != 0) std::perror("chdir");
        rmdir(folder);
    }
    for (int i = 0; i < platform_test_load_log_size(); ++i) {
        const PlatformLoadRecord& record = *platform_test_load_log_entry(i);
        if (record.sound) {
            sounds.push_back(record.path);
        } else {
            note_image(record);
        }
    }
    size_cutout_sources();
}

// ---- pictures -----------------------------------------------------------------------

constexpr int DEFAULT_PICTURE_SIZE = 64;

// 3 x 5 digits, one row of bits a line.
const uint8_t DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Big pictures lie under the game's text: their index stays small, so that it
// hides no letter.
constexpr int MAX_DIGIT_SCALE = 3;

void draw_number(Canvas& canvas, int x, int y, int cell_w, int cell_h, int number) {
    const std::string text = std::to_string(number);
    const int fit = std::min(cell_w / (4 * int(text.size()) + 2), cell_h / 8);
    const int scale = std::max(1, std::min(fit, MAX_DIGIT_SCALE));
    for (size_t d = 0; d < text.size(); ++d) {
        const uint8_t* glyph = DIGITS[text[d] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int bit = 0; bit < 3; ++bit)
                if (glyph[row] & (4 >> bit))
                    canvas.fill(x + 2 + (int(d) * 4 + bit) * scale, y + 2 + row * scale, scale, scale, 0xff000000);
    }
}

uint32_t cell_colour(const std::string& path, int index) {
    uint32_t hash = 2166136261u;
    for (char c : path) hash = (hash ^ uint8_t(c)) * 16777619u;
    const double hue = std::fmod(hash % 360 + index * 137.508, 360.0);
    const double s = 0.55, v = 0.9, c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (hue < 60) {
        r = c;
        g = x;
    } else if (hue < 120) {
        r = x;
        g = c;
    } else if (hue < 180) {
        g = c;
        b = x;
    } else if (hue < 240) {
        g = x;
        b = c;
    } else if (hue < 300) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    const auto channel = [m](double value) { return uint32_t((value + m) * 255); };
    uint32_t colour = 0xff000000 | channel(r) << 16 | channel(g) << 8 | channel(b);
    if (colour == MAGENTA) colour ^= 0x000100;
    return colour;
}

// A screen-sized panel carries a small emblem in its top-left corner, where
// the pictures it stands in for have theirs: a diamond with a chevron.
void draw_emblem(Canvas& canvas, int x, int y) {
    constexpr int HALF = 7;
    constexpr uint32_t RIM = 0xffb8c4d0, CHEVRON = 0xff38d8ff;
    const int cx = x + 4 + HALF, cy = y + 4 + HALF;
    for (int dy = -HALF; dy <= HALF; ++dy)
        for (int dx = -HALF; dx <= HALF; ++dx) {
            const int d = std::abs(dx) + std::abs(dy);
            const bool chevron = dy >= -2 && dy <= 2 && std::abs(std::abs(dx) - (2 - dy)) <= 1 && std::abs(dx) <= 4;
            if (d <= HALF && (d >= HALF - 1 || chevron)) canvas.fill(cx + dx, cy + dy, 1, 1, chevron ? CHEVRON : RIM);
        }
}

// The briefing's background: black text lies on it, so it is light (pale
// paper with a faint grid).
constexpr char BRIEFING_BACKGROUND[] = "data/demo/demobg.bmp";
constexpr uint32_t BRIEFING_PAPER = 0xffd8dee6, BRIEFING_GRID = 0xffc4ccd8;
constexpr int BRIEFING_GRID_STEP = 40;

Canvas draw_briefing_background(int w, int h) {
    Canvas canvas(w, h, BRIEFING_PAPER);
    for (int y = 0; y < h; y += BRIEFING_GRID_STEP) canvas.fill(0, y, w, 1, BRIEFING_GRID);
    for (int x = 0; x < w; x += BRIEFING_GRID_STEP) canvas.fill(x, 0, 1, h, BRIEFING_GRID);
    return canvas;
}

// The title picture lies over the title's background: clear but for the
// game's name and the emblem.
constexpr char TITLE_PICTURE[] = "data/title/title.png";
constexpr int TITLE_NAME_SCALE = 10, TITLE_NAME_Y = 80;

Canvas draw_title_picture(int w, int h) {
    Canvas canvas(w, h, CLEAR);
    Cell cell{&canvas, 0, 0, w, h, 0, 1};
    const std::string name = "ZORVATH";
    const int x = (w - text_width(name, TITLE_NAME_SCALE)) / 2;
    text(cell, x + 4, TITLE_NAME_Y + 4, name, TITLE_NAME_SCALE, 0xff061630);
    text(cell, x, TITLE_NAME_Y, name, TITLE_NAME_SCALE, 0xff38d8ff);
    draw_emblem(canvas, 0, 10);  // drawn 10 rows up: the emblem shows where the panels have theirs
    return canvas;
}

// Frames, row backings and overlays that the game draws over text, a cursor or
// other pictures: the stand-in keeps only a thin coloured rim around magenta
// (transparent), so that every letter under it shows.
const char* const FRAME_PICTURES[] = {
    "data/demo/demowaku.bmp", "data/board/waku1.bmp",     "data/board/waku1_.png",
    "data/board/waku1__.png", "data/title/orvexwaku.bmp", "data/title/weaponback2.png",
    "data/title/menu_bg.png", "data/title/menu_bg_.png",  "data/title/title_baku.png",
};
// The title intro's frame, drawn over the whole intro at (0, 0): the far
// sheet under it (960 px wide at x -360) ends at x 600, so the frame's sides
// are panels 40 px wide that cover the strip beyond it, the left one matching.
const char INTRO_FRAME[] = "data/demo/demo_waku.png";
constexpr int INTRO_FRAME_SIDE = 40;
constexpr uint32_t INTRO_FRAME_PANEL = 0xff14181e, INTRO_FRAME_TRIM = 0xff5a6878;
// Sheets of frames: the weapon page's row and selection frames, drawn over
// the weapon names. Each cell is a rim of its own colour.
const char* const FRAME_SHEETS[] = {
    "data/title/weaponwaku.png",
    "data/title/weaponwaku_.png",
    "data/title/weaponwaku2.png",
};
// The title intro's fade over the far end of its ground (drawn at (80, 240),
// where the ground meets the sky): black, thick at the horizon and gone at
// its foot and its sides, so that the ground recedes into the dark.
const char INTRO_GROUND_FADE[] = "data/demo/alphha.png";
constexpr int INTRO_FADE_TOP_ALPHA = 220, INTRO_FADE_SIDE = 120;  // and thinning to nothing at its sides
// The letterbox strip: black at partial alpha, as its name says.
const char LETTERBOX_STRIP[] = "data/demo/alphablack.png";
constexpr uint32_t LETTERBOX_BLACK = 0xa0000000;
constexpr int FRAME_RIM = 2;

bool is_in(const std::string& path, const char* const* list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (path == list[i]) return true;
    }
    return false;
}

bool is_frame_picture(const std::string& path) {
    return is_in(path, FRAME_PICTURES, sizeof FRAME_PICTURES / sizeof FRAME_PICTURES[0]);
}

bool is_frame_sheet(const std::string& path) {
    return is_in(path, FRAME_SHEETS, sizeof FRAME_SHEETS / sizeof FRAME_SHEETS[0]);
}

void draw_rim(Canvas& canvas, int x, int y, int w, int h, uint32_t colour) {
    canvas.fill(x, y, w, FRAME_RIM, colour);
    canvas.fill(x, y + h - FRAME_RIM, w, FRAME_RIM, colour);
    canvas.fill(x, y, FRAME_RIM, h, colour);
    canvas.fill(x + w - FRAME_RIM, y, FRAME_RIM, h, colour);
}

Canvas draw_frame_picture(const std::string& path, int w, int h) {
    Canvas canvas{w, h, {}};
    canvas.argb.assign(size_t(w) * h, MAGENTA);
    draw_rim(canvas, 0, 0, w, h, cell_colour(path, 0));
    return canvas;
}

Canvas draw_frame_sheet(const std::string& path, const ImageSpec& shape) {
    Canvas canvas{shape.width, shape.height, {}};
    canvas.argb.assign(size_t(canvas.w) * canvas.h, MAGENTA);
    for (int i = 0; i < shape.cells; ++i) {
        const int x = (i % shape.per_row) * shape.cell_w, y = (i / shape.per_row) * shape.cell_h;
        draw_rim(canvas, x, y, shape.cell_w, shape.cell_h, cell_colour(path, i));
    }
    return canvas;
}

// ---- pictures drawn by what they are ---------------------------------------------------

enum Kind {
    KIND_GAUGE,
    KIND_GAUGE_BARS,
    KIND_BOARD_PLATE,
    KIND_FRONT_CHIPS,
    KIND_BACK_CHIPS,
    KIND_AREA_PICTURE,
    KIND_FAR_BACKGROUND,
    KIND_MIDDLE_BACKGROUND,
    KIND_ITEMS,
    KIND_BANNER,
    KIND_MECH,
    KIND_ENEMY_BULLET,
    KIND_EFFECT,
    KIND_PLAYER_SHOT,
    KIND_ENEMY,
    KIND_SCENERY,
    KIND_INTRO_MECH,
    KIND_INTRO_GROUND,
    KIND_PLAIN,  // title and story pictures: numbered cells
};

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

Kind enemy_kind(const PictureFacts& f) {
    if (f.table == ASSET_PART && f.row == 42) return KIND_EFFECT;  // the dash flames
    for (const char* word : {"blast", "flame", "exhaust", "damage", "dust", "discharge", "overlay"})
        if (has(f.role, word)) return KIND_EFFECT;
    if (has(f.role, "beam") && !has(f.role, "cannon")) return KIND_ENEMY_BULLET;
    return KIND_ENEMY;
}

Kind kind_of(const PictureFacts& f) {
    switch (f.table) {
    case ASSET_GAUGE: return KIND_GAUGE;
    case ASSET_GAUGE_BAR: return KIND_GAUGE_BARS;
    case ASSET_BOARD: return has(f.path, "board.bmp") ? KIND_BOARD_PLATE : KIND_PLAIN;
    case ASSET_MAP_FRONT: return KIND_FRONT_CHIPS;
    case ASSET_MAP_BACK: return f.frame == BACKGROUND_PICTURE_CHIP ? KIND_AREA_PICTURE : KIND_BACK_CHIPS;
    case ASSET_FAR_BACKGROUND: return has(f.path, "stage5_1") ? KIND_AREA_PICTURE : KIND_FAR_BACKGROUND;
    case ASSET_MIDDLE_BACKGROUND: return KIND_MIDDLE_BACKGROUND;
    case ASSET_ITEM_SHEET: return KIND_ITEMS;
    case ASSET_INFO_BANNER: return KIND_BANNER;
    case ASSET_PLAYER_DASH:
    case ASSET_PLAYER_SHIELD_GLOW:
    case ASSET_EFFECT: return KIND_EFFECT;
    case ASSET_PLAYER_FLAME:
    case ASSET_PLAYER_BOOSTER:
    case ASSET_PLAYER_TORSO:
    case ASSET_PLAYER_WAIST:
    case ASSET_PLAYER_LEG:
    case ASSET_PLAYER_ARM:
    case ASSET_PLAYER_GUN:
    case ASSET_PLAYER_POD: return KIND_MECH;
    case ASSET_ENEMY_BULLET:
    case ASSET_LASER: return KIND_ENEMY_BULLET;
    case ASSET_PLAYER_SHOT:
    case ASSET_LASER_BEAM: return KIND_PLAYER_SHOT;
    case ASSET_MAP_ENEMY:
    case ASSET_SPAWNED_UNIT:
    case ASSET_LAUNCHED_UNIT:
    case ASSET_PART: return enemy_kind(f);
    case ASSET_SCENERY: return KIND_SCENERY;
    default: return KIND_PLAIN;
    }
}

// The slot that says most of what a picture is (a play slot before a title one).
bool ends_with(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The area sheets are loaded by name, not from a list; the title intro's
// pictures are known by their names.
Kind area_kind(const std::string& path) {
    if (has(path, "data/demo/demo_jiki")) return KIND_INTRO_MECH;
    if (has(path, "data/demo/demo_bak")) return KIND_EFFECT;
    if (has(path, "data/demo/demo_ground")) return KIND_INTRO_GROUND;
    if (!has(path, "data/map/")) return KIND_PLAIN;
    if (ends_with(path, "_1.bmp")) return KIND_FRONT_CHIPS;
    if (ends_with(path, "_2.bmp")) return KIND_BACK_CHIPS;
    if (ends_with(path, "b2.bmp")) return KIND_MIDDLE_BACKGROUND;
    if (ends_with(path, "b3.bmp")) return KIND_AREA_PICTURE;
    if (ends_with(path, "b.bmp") && !has(path, "stage5_1")) return KIND_FAR_BACKGROUND;
    return KIND_PLAIN;
}

bool chosen_facts(const std::string& path, PictureFacts& out, Kind& kind) {
    kind = area_kind(path);
    out.path = path;
    auto found = picture_slots.find(path);
    if (found == picture_slots.end()) return kind != KIND_PLAIN;
    for (const PictureFacts& f : found->second) {
        const Kind k = kind_of(f);
        if (k < kind) {
            kind = k;
            out = f;
        }
    }
    return kind != KIND_PLAIN;
}

void draw_cell_by_kind(Cell& cell, const PictureFacts& facts, Kind kind) {
    switch (kind) {
    case KIND_MECH: draw_mech_cell(cell, facts); break;
    case KIND_ENEMY_BULLET: draw_enemy_bullet_cell(cell, facts); break;
    case KIND_EFFECT: draw_effect_cell(cell, facts); break;
    case KIND_PLAYER_SHOT: draw_player_shot_cell(cell, facts); break;
    case KIND_ENEMY: draw_enemy_cell(cell, facts); break;
    case KIND_SCENERY: draw_scenery_cell(cell, facts); break;
    case KIND_INTRO_MECH: draw_intro_mech_cell(cell, facts); break;
    default: break;
    }
}

int stage_of_area(const std::string& path) { return number_after(path, "/stage"); }

bool draw_by_kind(const std::string& path, const ImageSpec& shape, Canvas& out) {
    PictureFacts facts;
    Kind kind = KIND_PLAIN;
    if (!chosen_facts(path, facts, kind)) return false;
    const bool grid = shape.cell_w > 0;
    const int w = std::max(shape.width, grid ? 1 : DEFAULT_PICTURE_SIZE);
    const int h = std::max(shape.height, grid ? 1 : DEFAULT_PICTURE_SIZE);
    switch (kind) {
    case KIND_GAUGE: out = draw_gauge_frame(w, h); return true;
    case KIND_GAUGE_BARS: out = draw_gauge_bars(shape.cells, shape.cell_w, shape.cell_h); return true;
    case KIND_BOARD_PLATE: out = draw_board_plate(w, h); return true;
    case KIND_FRONT_CHIPS: out = draw_front_chips(stage_of_area(path)); return true;
    case KIND_BACK_CHIPS: out = draw_back_chips(stage_of_area(path)); return true;
    case KIND_AREA_PICTURE: out = draw_area_picture(path, w, h); return true;
    case KIND_FAR_BACKGROUND: out = draw_far_background(stage_of_area(path)); return true;
    case KIND_MIDDLE_BACKGROUND: out = draw_middle_background(stage_of_area(path)); return true;
    case KIND_ITEMS: out = draw_item_sheet(w, h); return true;
    case KIND_INTRO_GROUND: out = draw_intro_ground(w, h); return true;
    case KIND_BANNER:
        out = draw_banner_sheet(path, w, h, grid ? shape.cells : 1, grid ? shape.per_row : 1, grid ? shape.cell_w : w,
                                grid ? shape.cell_h : h);
        return true;
    default: break;
    }
    out = Canvas(w, h, CLEAR);
    auto cut = cutouts.find(path);
    if (cut != cutouts.end()) {  // each rectangle drawn as the slot it fills
        int index = 0;
        for (const Cutout& c : cut->second) {
            Cell cell{&out, c.x, c.y, c.w, c.h, index++, int(cut->second.size())};
            draw_cell_by_kind(cell, c.facts, kind_of(c.facts) == KIND_PLAIN ? kind : kind_of(c.facts));
        }
        return true;
    }
    const int cells = grid ? shape.cells : 1, per_row = grid ? shape.per_row : 1;
    const int cell_w = grid ? shape.cell_w : w, cell_h = grid ? shape.cell_h : h;
    for (int i = 0; i < cells; ++i) {
        Cell cell{&out, (i % per_row) * cell_w, (i / per_row) * cell_h, cell_w, cell_h, i, cells};
        draw_cell_by_kind(cell, facts, kind);
    }
    return true;
}

Canvas draw_sheet(const std::string& path, const ImageSpec& shape) {
    const bool grid = shape.cell_w > 0;
    if (grid && is_frame_sheet(path)) return draw_frame_sheet(path, shape);
    if (!grid && (is_frame_picture(path) || path == LETTERBOX_STRIP)) {
        // A frame has exactly the size it is drawn at: a larger one would lay
        // its rim across the rows below.
        const int w = shape.width > 0 ? shape.width : DEFAULT_PICTURE_SIZE;
        const int h = shape.height > 0 ? shape.height : DEFAULT_PICTURE_SIZE;
        if (path != LETTERBOX_STRIP) return draw_frame_picture(path, w, h);
        return Canvas(w, h, LETTERBOX_BLACK);
    }
    if (path == INTRO_FRAME) {
        Canvas frame(shape.width, shape.height, MAGENTA);
        draw_rim(frame, 0, 0, frame.w, frame.h, INTRO_FRAME_TRIM);
        for (const int x : {0, frame.w - INTRO_FRAME_SIDE}) {
            frame.fill(x, 0, INTRO_FRAME_SIDE, frame.h, INTRO_FRAME_PANEL);
            const int inner = x == 0 ? INTRO_FRAME_SIDE - FRAME_RIM : x;  // the trim along the picture's side
            frame.fill(inner, 0, FRAME_RIM, frame.h, INTRO_FRAME_TRIM);
        }
        return frame;
    }
    if (path == INTRO_GROUND_FADE) {
        Canvas fade(shape.width, shape.height, CLEAR);
        for (int y = 0; y < fade.h; ++y)
            for (int x = 0; x < fade.w; ++x) {
                const double down = double(fade.h - 1 - y) / std::max(1, fade.h - 1);
                const double side = std::min(1.0, std::min(x, fade.w - 1 - x) / double(INTRO_FADE_SIDE));
                fade.fill(x, y, 1, 1, uint32_t(INTRO_FADE_TOP_ALPHA * down * side) << 24);
            }
        return fade;
    }
    if (path == BRIEFING_BACKGROUND) return draw_briefing_background(shape.width, shape.height);
    if (path == TITLE_PICTURE) return draw_title_picture(shape.width, shape.height);
    Canvas drawn;
    if (draw_by_kind(path, shape, drawn)) return drawn;
    Canvas canvas{std::max(shape.width, grid ? 1 : DEFAULT_PICTURE_SIZE),
                  std::max(shape.height, grid ? 1 : DEFAULT_PICTURE_SIZE),
                  {}};
    canvas.argb.assign(size_t(canvas.w) * canvas.h, MAGENTA);
    const int cell_w = grid ? shape.cell_w : canvas.w, cell_h = grid ? shape.cell_h : canvas.h;
    const int cells = grid ? shape.cells : 1, per_row = grid ? shape.per_row : 1;
    for (int i = 0; i < cells; ++i) {
        const int x = (i % per_row) * cell_w, y = (i / per_row) * cell_h;
        const int margin = std::min(cell_w, cell_h) >= 8 ? 2 : 0;  // the magenta margin shows the colour key
        // Screen-sized panels lie under white text: they are dark.
        const bool panel = cell_w >= 200 && cell_h >= 100;
        const uint32_t colour = panel ? shade(cell_colour(path, i), 0.3) : cell_colour(path, i);
        canvas.fill(x + margin, y + margin, cell_w - 2 * margin, cell_h - 2 * margin, colour);
        if (panel && cells == 1)
            draw_emblem(canvas, x + margin, y + margin);
        else
            draw_number(canvas, x + margin, y + margin, cell_w - 2 * margin, cell_h - 2 * margin, i);
    }
    return canvas;
}

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flush_nothing(png_structp) {}

// Encoded in memory, then written whole as every other file is.
bool write_png(const std::string& relative, const Canvas& canvas) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "cannot encode %s\n", relative.c_str());
        return false;
    }
    png_set_write_fn(png, &out, append_png_bytes, flush_nothing);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, canvas.w, canvas.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(canvas.w) * 4);
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const uint32_t p = canvas.argb[size_t(y) * canvas.w + x];
            row[x * 4 + 0] = (p >> 16) & 0xff;
            row[x * 4 + 1] = (p >> 8) & 0xff;
            row[x * 4 + 2] = p & 0xff;
            row[x * 4 + 3] = (p >> 24) & 0xff;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return write_bytes(relative, out.data(), out.size());
}

// 24-bit BI_RGB, rows bottom up, padded to four bytes.
bool write_bmp(const std::string& relative, const Canvas& canvas) {
    const uint32_t stride = (uint32_t(canvas.w) * 3 + 3) & ~3u;
    const uint32_t pixels = stride * uint32_t(canvas.h);
    std::vector<uint8_t> out;
    out.reserve(54 + pixels);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 54 + pixels);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);
    put_u32(out, uint32_t(canvas.w));
    put_u32(out, uint32_t(canvas.h));
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);
    put_u32(out, pixels);
    put_u32(out, 2835);
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = canvas.h - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.w; ++x) {
            uint32_t p = canvas.argb[size_t(y) * canvas.w + x];
            if ((p >> 24) < 128) p = MAGENTA;
            out.push_back(p & 0xff);
            out.push_back((p >> 8) & 0xff);
            out.push_back((p >> 16) & 0xff);
        }
        for (uint32_t pad = uint32_t(canvas.w) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return write_bytes(relative, out.data(), out.size());
}

bool ends_with_png(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

bool write_picture(const std::string& relative, const Canvas& canvas) {
    return ends_with_png(relative) ? write_png(relative, canvas) : write_bmp(relative, canvas);
}

// Pictures drawn across the screen get the screen's size; the finale's set
// pieces get the size their parts and boxes give them (the missile ship from
// its hatch, 481 px before its middle, to its stern engine 606 px behind it;
// the station over its module; the mech's wreck).
void size_screen_pictures() {
    static const struct {
        const char* path;
        int w, h;
    } SIZES[] = {
        {"data/title/title.png", 640, 480},          {"data/title/weaponback.bmp", 640, 480},
        {"data/demo/demobg.bmp", 640, 480},          {"data/demo/demowaku.bmp", 640, 480},
        {"data/demo/alphablack.png", 640, 80},       {"data/demo/logo.bmp", 320, 120},
        {"data/board/board.bmp", 640, 60},           {"data/board/waku1.bmp", 640, 60},
        {"data/map/stage3_2/map3b3.bmp", 640, 420},  {"data/map/stage6_1/map6b3.bmp", 640, 420},
        {"data/map/stage5_1/map5b2_.bmp", 320, 240}, {"data/map/stage5_1/map5b.bmp", 640, 240},
        {"data/map/stage5_1/map5b_.bmp", 640, 240},  {"data/map/stage5_1/map5b2.png", 640, 240},
        {"data/title/weapon.bmp", 640, 480},         {"data/title/orvexwaku.bmp", 640, 480},
        {"data/title/weaponback2.png", 640, 480},    {"data/title/menu_bg.png", 240, 24},
        {"data/title/menu_bg_.png", 240, 24},        {"data/title/title_baku.png", 320, 168},
        {"data/demo/demo_waku.png", 640, 480},       {"data/enemy/stage5/bokan2.bmp", 1240, 224},
        {"data/enemy/stage5/station.bmp", 256, 192}, {"data/enemy/stage5/jikidamage.bmp", 160, 112},
        {"data/demo/alphha.png", 480, 160},
    };
    for (const auto& size : SIZES) {
        auto found = images.find(size.path);
        if (found == images.end()) continue;
        found->second.width = std::max(found->second.width, size.w);
        found->second.height = std::max(found->second.height, size.h);
    }
}

// ---- the bitmap font ------------------------------------------------------------------

constexpr int GLYPH_SIZE = 20, GLYPHS_PER_ROW = 16, GLYPH_COUNT = 96;
constexpr int SHARED_GLYPH = 91;  // codes 91 to 96 all draw this glyph
// The glyphs' size: capitals and figures some 11 px tall, so that lines drawn
// 14 px apart (the tally's BONUS line and the labels under it) keep clear rows
// between them.
constexpr int GLYPH_POINT_SIZE = 15;

// What the game's texts mean at the codes whose glyph is not their ASCII
// sign: "BONUS+ 2000 # 32 # 22$" reads "BONUS: 2000 x 32 x 22%", and the
// replay names' underscore falls on the shared glyph.
struct GlyphMeaning {
    int code;
    const char* text;  // UTF-8
};
const GlyphMeaning GLYPH_MEANINGS[] = {{'#', "\u00d7"}, {'$', "%"}, {'+', ":"}, {SHARED_GLYPH, "_"}};

const char* glyph_text(int code, char (&ascii)[2]) {
    for (const GlyphMeaning& meaning : GLYPH_MEANINGS)
        if (meaning.code == code) return meaning.text;
    ascii[0] = char(code);
    return ascii;
}

bool write_font_sheet() {
    Canvas canvas{GLYPH_SIZE * GLYPHS_PER_ROW, GLYPH_SIZE * (GLYPH_COUNT / GLYPHS_PER_ROW), {}};
    canvas.argb.assign(size_t(canvas.w) * canvas.h, 0x00000000);
    TTF_Font* font = TTF_WasInit()
                         ? TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", GLYPH_POINT_SIZE)
                         : nullptr;
    for (int code = 17; code < GLYPH_COUNT; ++code) {
        const int gx = (code % GLYPHS_PER_ROW) * GLYPH_SIZE, gy = (code / GLYPHS_PER_ROW) * GLYPH_SIZE;
        if (code < 32 || !font) {  // codes below the space: a small box
            canvas.fill(gx + 5, gy + 5, 10, 10, 0xffffffff);
            continue;
        }
        char ascii[2] = {};
        SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, glyph_text(code, ascii), SDL_Color{255, 255, 255, 255});
        if (!glyph) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!argb) continue;
        const int ox = (GLYPH_SIZE - argb->w) / 2, oy = (GLYPH_SIZE - argb->h) / 2;
        for (int y = 0; y < argb->h; ++y) {
            const uint32_t* src =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= GLYPH_SIZE || ty >= GLYPH_SIZE) continue;
                canvas.argb[size_t(gy + ty) * canvas.w + gx + tx] = src[x];
            }
        }
        SDL_FreeSurface(argb);
    }
    if (font) TTF_CloseFont(font);
    return write_png("data/font.png", canvas);
}

// ---- sounds and music -------------------------------------------------------------------

constexpr int SAMPLE_RATE = 22050;

// A tone of whole periods, so that it starts and ends at zero and loops cleanly.
bool write_tone(const std::string& relative, int index) {
    const int period = 18 + (index * 7) % 60;
    const int samples = period * (SAMPLE_RATE / 6 / period);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put_u32(out, 36 + samples * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, 1);
    put_u32(out, SAMPLE_RATE);
    put_u32(out, SAMPLE_RATE * 2);
    put_u16(out, 2);
    put_u16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_u32(out, samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double value = std::sin(2 * M_PI * i / period) * 9000;
        put_u16(out, uint16_t(int16_t(std::lround(value))));
    }
    return write_bytes(relative, out.data(), out.size());
}

// Two seconds of a chord whose tones repeat exactly over the track.
bool write_music(const std::string& relative, int index) {
    constexpr int SECONDS = 2, SAMPLES = SAMPLE_RATE * SECONDS;
    const int base = 220 + index * 20;  // whole cycles per track: base, base * 5/4, base * 3/2
    const double cycles[3] = {double(base * SECONDS), double(base * SECONDS * 5 / 4), double(base * SECONDS * 3 / 2)};
    std::vector<float> samples(SAMPLES);
    for (int i = 0; i < SAMPLES; ++i) {
        const double t = double(i) / SAMPLES;
        double value = 0;
        for (double c : cycles) value += std::sin(2 * M_PI * c * t);
        samples[i] = float(value * 0.15 * (0.6 + 0.4 * std::sin(2 * M_PI * 4 * t)));
    }
    const std::vector<uint8_t> ogg = encode_ogg_vorbis(samples.data(), SAMPLES, 1, SAMPLE_RATE, 0.1f, 1000 + index);
    if (ogg.empty()) return false;
    return write_bytes(relative, ogg.data(), ogg.size());
}

bool write_sounds() {
    bool ok = true;
    std::map<std::string, int> done;
    for (const std::string& path : sounds) {
        if (done.count(path)) continue;
        const int index = int(done.size());
        done[path] = index;
        const bool music = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
        ok = (music ? write_music(path, index % 16) : write_tone(path, index)) && ok;
    }
    return ok;
}

// ---- text scripts and sample replays ----------------------------------------------------

bool write_script(const std::string& relative, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return write_bytes(relative, text.data(), text.size());
}

// The ending's staff roll, drawn in the bitmap font as it scrolls up the
// screen: enough lines to fill it, a line of one space between the parts (an
// empty line ends a script), and an end line.
const std::vector<std::string> ENDING_LINES = {
    "THE STATION FALLS SILENT",
    "THE LAST FLEET TURNS HOME",
    "THE MECH STANDS DOWN",
    " ",
    "- STAND-IN STAFF -",
    " ",
    "DIRECTION",
    "   THE STAND-IN GENERATOR",
    "PROGRAM",
    "   THE ZORVATH DEVELOPERS",
    "MECH AND ENEMY PICTURES",
    "   DRAWN BY THEIR ROLES",
    "MAPS",
    "   ONE PER STAGE, 1 TO 7",
    "SOUND AND MUSIC",
    "   TONES AND SHORT TRACKS",
    "TESTING",
    "   EVERY REPLAY, FRAME BY FRAME",
    " ",
    "THE CAMPAIGN IS OVER",
    "THANK YOU FOR PLAYING",
    " ",
    "- THE END -",
};

bool write_scripts() {
    // "\x8d\xec\x90\xed" is a two-character word in code page 932.
    bool ok = write_script("data/op.txt", {"STAND-IN OPENING TEXT", "\x8d\xec\x90\xed START", "THE MECH WALKS OUT"});
    ok = write_script("data/ed.txt", ENDING_LINES) && ok;
    for (int stage = 1; stage <= 7; ++stage) {
        char name[32], first[64];
        std::snprintf(name, sizeof name, "data/demo%d.txt", stage);
        std::snprintf(first, sizeof first, "STAGE %d BRIEFING (STAND-IN)", stage);
        ok = write_script(name, {first, "\x8d\xec\x90\xed: REACH THE END OF THE AREA", "DEFEAT THE BOSS"}) && ok;
    }
    return ok;
}

constexpr int REPLAY_BYTES = 512000;

// The title menu's demonstration plays a sample as a game: the stand-in's
// samples walk right firing, with a jump and a special weapon every cycle,
// for the whole replay (an empty one would show the mech standing idle).
struct DemoStep {
    int frames;
    uint8_t buttons;
};
const DemoStep DEMO_CYCLE[] = {
    {50, INPUT_RIGHT | INPUT_FIRE}, {12, INPUT_RIGHT | INPUT_FIRE | INPUT_JUMP},
    {24, INPUT_RIGHT | INPUT_FIRE}, {2, INPUT_RIGHT | INPUT_SPECIAL},
    {30, INPUT_UP | INPUT_FIRE},
};

bool write_sample_replays() {
    std::vector<uint8_t> replay(REPLAY_BYTES, 0);
    replay[0] = 0x02;  // riot gun
    replay[1] = 0x02;  // missile pod
    for (size_t at = 2; at < replay.size();) {
        for (const DemoStep& step : DEMO_CYCLE)
            for (int f = 0; f < step.frames && at < replay.size(); ++f) replay[at++] = step.buttons;
    }
    bool ok = true;
    for (int d = 0; d < 4; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "data/mihon%d.rpy", d);
        ok = write_bytes(name, replay.data(), replay.size()) && ok;
    }
    return ok;
}

bool write_images() {
    bool ok = true;
    for (const auto& entry : images) {
        if (entry.first == "data/font.png") continue;
        ok = write_picture(entry.first, draw_sheet(entry.first, entry.second)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    mkdir(root.c_str(), 0755);
    collect_manifest();
    size_screen_pictures();
    const bool ttf = TTF_Init() == 0;
    bool ok = write_images();
    ok = write_font_sheet() && ok;
    if (ttf) TTF_Quit();
    ok = write_sounds() && ok;
    ok = write_scripts() && ok;
    ok = write_sample_replays() && ok;
    ok = write_maps() && ok;
    // Marks the tree as generated, so that the run script may write it anew.
    static const char MARKER[] = "Stand-in data made by make_standin_data.\n";
    ok = write_bytes("data/STANDIN.txt", MARKER, sizeof MARKER - 1) && ok;
    report_written_files();
    return ok && written_files.failed == 0 ? 0 : 1;
}
