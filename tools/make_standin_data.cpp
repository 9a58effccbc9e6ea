// Writes the stand-in data tree "<folder>/data/..." that the game loads:
// every picture the loaders ask for (each cell a distinct colour with its
// index and a magenta margin), the bitmap font sheet, a tone for every sound
// effect, a short looping Ogg track for every music slot, the text scripts,
// the sample replays and playable FMF maps.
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

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "shell/asset_catalogue.h"
#include "shell/scene_assets.h"
#include "shell/sound.h"
#include "shell/stage_sprites.h"
#include "world/game_state.h"

namespace {

// ---- collecting what the loaders ask for ------------------------------------------

struct ImageSpec {
    int width = 0, height = 0;           // at least this large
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
        load_enemy_half_assets(1);
        load_enemy_half_assets(4);
    }
    for (int stage = 1; stage <= 7; ++stage) {
        load_stage_assets(stage);
        load_stage_sound_effects(stage);
        load_music_set(stage);
    }
    load_area_assets(3, 2);
    load_music_set(MUSIC_SET_ENDING);
    load_music_set(MUSIC_SET_GAME_OVER);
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
            } else if (load.kind == LOAD_CUTOUT) {
                auto found = slot_files.find(asset_slot(load.source_table, load.source_row, load.source_frame));
                if (found == slot_files.end()) continue;
                ImageSpec& shape = images[found->second];
                shape.width = std::max(shape.width, load.x + load.w);
                shape.height = std::max(shape.height, load.y + load.h);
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
    run_every_loader();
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

// ---- files and folders ---------------------------------------------------------------

std::string root;

std::string full_path(const std::string& relative) { return root + "/" + relative; }

void make_folders_for(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        mkdir(path.substr(0, at).c_str(), 0755);
    }
}

FILE* create_file(const std::string& relative) {
    const std::string path = full_path(relative);
    make_folders_for(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return file;
}

bool write_bytes(const std::string& relative, const void* bytes, size_t size) {
    FILE* file = create_file(relative);
    if (!file) return false;
    const bool ok = std::fwrite(bytes, 1, size, file) == size;
    std::fclose(file);
    return ok;
}

// ---- pictures -----------------------------------------------------------------------

constexpr uint32_t MAGENTA = 0xffff00ff;
constexpr int DEFAULT_PICTURE_SIZE = 64;

struct Canvas {
    int w, h;
    std::vector<uint32_t> argb;
    void fill(int x, int y, int rw, int rh, uint32_t colour) {
        for (int j = std::max(0, y); j < std::min(h, y + rh); ++j)
            for (int i = std::max(0, x); i < std::min(w, x + rw); ++i) argb[size_t(j) * w + i] = colour;
    }
};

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
    if (hue < 60) { r = c; g = x; } else if (hue < 120) { r = x; g = c; } else if (hue < 180) { g = c; b = x; }
    else if (hue < 240) { g = x; b = c; } else if (hue < 300) { r = x; b = c; } else { r = c; b = x; }
    const auto channel = [m](double value) { return uint32_t((value + m) * 255); };
    uint32_t colour = 0xff000000 | channel(r) << 16 | channel(g) << 8 | channel(b);
    if (colour == MAGENTA) colour ^= 0x000100;
    return colour;
}

// Frames, row backings and overlays that the game draws over text, a cursor or
// other pictures: the stand-in keeps only a thin coloured rim around magenta
// (transparent), so that every letter under it shows.
const char* const FRAME_PICTURES[] = {
    "data/demo/demowaku.bmp",   "data/board/waku1.bmp",     "data/board/waku1_.png",
    "data/board/waku1__.png",   "data/title/orvexwaku.bmp", "data/title/weaponback2.png",
    "data/title/menu_bg.png",   "data/title/menu_bg_.png",  "data/title/title_baku.png",
    "data/demo/demo_waku.png",
};
// Sheets of frames: the weapon page's row and selection frames, drawn over
// the weapon names. Each cell is a rim of its own colour.
const char* const FRAME_SHEETS[] = {
    "data/title/weaponwaku.png", "data/title/weaponwaku_.png", "data/title/weaponwaku2.png",
};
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

Canvas draw_sheet(const std::string& path, const ImageSpec& shape) {
    const bool grid = shape.cell_w > 0;
    if (grid && is_frame_sheet(path)) return draw_frame_sheet(path, shape);
    if (!grid && (is_frame_picture(path) || path == LETTERBOX_STRIP)) {
        // A frame has exactly the size it is drawn at: a larger one would lay
        // its rim across the rows below.
        const int w = shape.width > 0 ? shape.width : DEFAULT_PICTURE_SIZE;
        const int h = shape.height > 0 ? shape.height : DEFAULT_PICTURE_SIZE;
        if (path != LETTERBOX_STRIP) return draw_frame_picture(path, w, h);
        return Canvas{w, h, std::vector<uint32_t>(size_t(w) * h, LETTERBOX_BLACK)};
    }
    Canvas canvas{std::max(shape.width, grid ? 1 : DEFAULT_PICTURE_SIZE),
                  std::max(shape.height, grid ? 1 : DEFAULT_PICTURE_SIZE), {}};
    canvas.argb.assign(size_t(canvas.w) * canvas.h, MAGENTA);
    const int cell_w = grid ? shape.cell_w : canvas.w, cell_h = grid ? shape.cell_h : canvas.h;
    const int cells = grid ? shape.cells : 1, per_row = grid ? shape.per_row : 1;
    for (int i = 0; i < cells; ++i) {
        const int x = (i % per_row) * cell_w, y = (i / per_row) * cell_h;
        const int margin = std::min(cell_w, cell_h) >= 8 ? 2 : 0;  // the magenta margin shows the colour key
        canvas.fill(x + margin, y + margin, cell_w - 2 * margin, cell_h - 2 * margin, cell_colour(path, i));
        draw_number(canvas, x + margin, y + margin, cell_w - 2 * margin, cell_h - 2 * margin, i);
    }
    return canvas;
}

bool write_png(const std::string& relative, const Canvas& canvas) {
    FILE* file = create_file(relative);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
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
    std::fclose(file);
    return true;
}

void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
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
            const uint32_t p = canvas.argb[size_t(y) * canvas.w + x];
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

// Pictures drawn across the screen get the screen's size.
void size_screen_pictures() {
    static const struct { const char* path; int w, h; } SIZES[] = {
        {"data/title/title.png", 640, 480},       {"data/title/weaponback.bmp", 640, 480},
        {"data/demo/demobg.bmp", 640, 480},       {"data/demo/demowaku.bmp", 640, 480},
        {"data/demo/alphablack.png", 640, 80},   {"data/demo/logo.bmp", 320, 120},
        {"data/board/board.bmp", 640, 60},        {"data/board/waku1.bmp", 640, 60},
        {"data/map/stage3_2/map3b3.bmp", 640, 420}, {"data/map/stage6_1/map6b3.bmp", 640, 420},
        {"data/map/stage5_1/map5b2_.bmp", 320, 240}, {"data/map/stage5_1/map5b.bmp", 640, 240},
        {"data/map/stage5_1/map5b_.bmp", 640, 240},  {"data/map/stage5_1/map5b2.png", 640, 240},
        {"data/title/weapon.bmp", 640, 480},      {"data/title/orvexwaku.bmp", 640, 480},
        {"data/title/weaponback2.png", 640, 480}, {"data/title/menu_bg.png", 240, 24},
        {"data/title/menu_bg_.png", 240, 24},     {"data/title/title_baku.png", 320, 168},
        {"data/demo/demo_waku.png", 640, 480},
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

bool write_font_sheet() {
    Canvas canvas{GLYPH_SIZE * GLYPHS_PER_ROW, GLYPH_SIZE * (GLYPH_COUNT / GLYPHS_PER_ROW), {}};
    canvas.argb.assign(size_t(canvas.w) * canvas.h, 0x00000000);
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", 17)
                                   : nullptr;
    for (int code = 17; code < GLYPH_COUNT; ++code) {
        const int gx = (code % GLYPHS_PER_ROW) * GLYPH_SIZE, gy = (code / GLYPHS_PER_ROW) * GLYPH_SIZE;
        if (code < 32 || !font) {  // codes below the space: a small box
            canvas.fill(gx + 5, gy + 5, 10, 10, 0xffffffff);
            continue;
        }
        const char text[2] = {char(code), 0};
        SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        if (!glyph) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!argb) continue;
        const int ox = (GLYPH_SIZE - argb->w) / 2, oy = (GLYPH_SIZE - argb->h) / 2;
        for (int y = 0; y < argb->h; ++y) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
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
    FILE* file = create_file(relative);
    if (!file) return false;
    const bool written = std::fwrite(ogg.data(), 1, ogg.size(), file) == ogg.size();
    return std::fclose(file) == 0 && written;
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

bool write_scripts() {
    // "\x8d\xec\x90\xed" is a two-character word in code page 932.
    bool ok = write_script("data/op.txt", {"STAND-IN OPENING TEXT", "\x8d\xec\x90\xed START", "THE MECH WALKS OUT"});
    ok = write_script("data/ed.txt", {"STAND-IN ENDING", "THE CAMPAIGN IS OVER", "THANK YOU FOR PLAYING"}) && ok;
    for (int stage = 1; stage <= 7; ++stage) {
        char name[32], first[64];
        std::snprintf(name, sizeof name, "data/demo%d.txt", stage);
        std::snprintf(first, sizeof first, "STAGE %d BRIEFING (STAND-IN)", stage);
        ok = write_script(name, {first, "\x8d\xec\x90\xed: REACH THE END OF THE AREA", "DEFEAT THE BOSS"}) && ok;
    }
    return ok;
}

constexpr int REPLAY_BYTES = 512000;

bool write_sample_replays() {
    std::vector<uint8_t> replay(REPLAY_BYTES, 0);
    replay[0] = 0x02;  // riot gun
    replay[1] = 0x02;  // missile pod
    bool ok = true;
    for (int d = 0; d < 4; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "data/mihon%d.rpy", d);
        ok = write_bytes(name, replay.data(), replay.size()) && ok;
    }
    return ok;
}

// ---- maps ------------------------------------------------------------------------------
//
// A main map is built from a ground profile (flat runs, slopes, steps, walls)
// plus markers and object placements; each stage's plan is a small table.

constexpr int ROWS = 12;
constexpr uint16_t EMPTY_CHIP = 0x00ff;  // low byte 255: no chip, no code
constexpr int SOLID = 1;

enum Piece { FLAT, SLOPE_UP, SLOPE_DOWN, STEEP_UP, STEP_UP, STEP_DOWN, WALL, LOW_WALL, LEDGE, ROOF };
struct Segment { Piece piece; int length; };
struct Placement { int column, row, code; };  // row counted from the top

struct StagePlan {
    const char* main_path;
    const char* background_path;   // null: the stage has no background map
    const Segment* segments;
    int segment_count;
    bool edge_floors;
    const Placement* objects;      // object-layer spawn codes
    int object_count;
    int rows = ROWS;               // deeper maps keep their ground three rows above the bottom
    const Placement* markers = nullptr;  // extra collision-layer markers
    int marker_count = 0;
};

struct MainMap {
    int width;
    int rows;
    std::vector<uint16_t> layers[4];
    uint16_t& at(int layer, int c, int r) { return layers[layer][size_t(r) * width + c]; }
};

uint16_t chip(int id) { return uint16_t((id / 16) << 8 | (id % 16)); }

int profile_width(const StagePlan& plan) {
    int width = 2;  // the walls at both ends
    for (int i = 0; i < plan.segment_count; ++i) {
        const Segment& s = plan.segments[i];
        width += s.piece == SLOPE_UP || s.piece == SLOPE_DOWN ? 2 * s.length : s.length;
    }
    return width;
}

void set_ground(MainMap& map, int c, int top_row, int surface_code) {
    for (int r = top_row; r < map.rows; ++r) {
        const int code = r == top_row ? surface_code : SOLID;
        map.at(2, c, r) = chip(code);
        map.at(1, c, r) = chip(code);
    }
}

// The ground top starts three rows above the bottom (rows 9 to 11 solid on a 12-row map).
void build_profile(MainMap& map, const StagePlan& plan) {
    int ground = map.rows - 3, c = 1;
    for (int i = 0; i < plan.segment_count; ++i) {
        const Segment& s = plan.segments[i];
        for (int n = 0; n < s.length && c < map.width - 1; ++n) {
            switch (s.piece) {
            case FLAT: set_ground(map, c++, ground, SOLID); break;
            case WALL: set_ground(map, c++, ground - 3, SOLID); break;
            case LOW_WALL: set_ground(map, c++, ground - 2, SOLID); break;  // 80 px: a plain jump clears it
            case LEDGE:  // a one-way floor three rows up
                set_ground(map, c, ground, SOLID);
                map.at(2, c, ground - 3) = chip(33);
                map.at(1, c++, ground - 3) = chip(33);
                break;
            case ROOF:  // a low ceiling four rows up, for the ceiling turrets
                set_ground(map, c, ground, SOLID);
                map.at(2, c, ground - 4) = chip(SOLID);
                map.at(1, c++, ground - 4) = chip(SOLID);
                break;
            case STEP_UP: set_ground(map, c++, --ground, SOLID); break;
            case STEP_DOWN: set_ground(map, c++, ++ground, SOLID); break;
            case STEEP_UP: set_ground(map, c++, --ground, 2); break;
            case SLOPE_UP:  // one row over two cells
                set_ground(map, c++, ground - 1, 4);
                set_ground(map, c++, ground - 1, 5);
                --ground;
                break;
            case SLOPE_DOWN:
                set_ground(map, c++, ground, 6);
                set_ground(map, c++, ground, 7);
                ++ground;
                break;
            }
            if (ground < 4) ground = 4;
            if (ground > map.rows - 2) ground = map.rows - 2;
        }
    }
    for (int r = 0; r < map.rows; ++r) {
        map.at(2, 0, r) = map.at(1, 0, r) = chip(SOLID);
        map.at(2, map.width - 1, r) = map.at(1, map.width - 1, r) = chip(SOLID);
    }
}

// A stage whose arenas need their own locks, triggers, barrier and turn-back
// markers lists them here (collision-layer codes; a WALL_CELL is a solid block
// on the collision and front layers); they replace the common locks and trigger.
constexpr int WALL_CELL = -1;
struct StageMarkers {
    const char* main_path;
    const Placement* markers;
    int count;
};
const StageMarkers* own_markers(const StagePlan& plan);

void place_own_markers(MainMap& map, const StageMarkers& own) {
    for (int i = 0; i < own.count; ++i) {
        const Placement& p = own.markers[i];
        if (p.column < 0 || p.column >= map.width || p.row < 0 || p.row >= map.rows) continue;
        if (p.code == WALL_CELL) {
            map.at(2, p.column, p.row) = map.at(1, p.column, p.row) = chip(SOLID);
        } else {
            map.at(2, p.column, p.row) = chip(p.code);
        }
    }
}

void place_objects(MainMap& map, const StagePlan& plan) {
    for (int i = 0; i < plan.object_count; ++i) {
        const Placement& p = plan.objects[i];
        if (p.column >= 0 && p.column < map.width && p.row >= 0 && p.row < map.rows) map.at(3, p.column, p.row) = chip(p.code);
    }
}

void place_markers(MainMap& map, const StagePlan& plan) {
    const int last = map.width - 1, bottom = map.rows - 1;
    const int start_row = map.rows == ROWS ? 5 : map.rows - 4;  // deep maps start on the floor
    map.at(2, 3, start_row) = chip(16);           // player start, above the ground
    map.at(2, 1, bottom) = chip(64);              // camera zone 0 over the whole map
    map.at(2, last - 1, bottom) = chip(65);
    if (const StageMarkers* own = own_markers(plan)) {
        place_own_markers(map, *own);
        place_objects(map, plan);
        return;
    }
    // Scroll lock 0 holds until the mid-boss is done, so it spans the map
    // from the start on; its line at the bottom keeps it in force everywhere.
    map.at(2, 2, bottom) = chip(80);
    map.at(2, last - 1, bottom - 1) = chip(81);
    map.at(2, last - 15, bottom) = chip(82);      // boss trigger 0 at the arena's entry
    map.at(2, last - 17, bottom) = chip(83);
    if (plan.edge_floors) {
        map.at(2, 1, 2) = chip(70);
        map.at(2, last - 1, 2) = chip(71);
    }
    place_objects(map, plan);
    for (int i = 0; i < plan.marker_count; ++i) {
        const Placement& p = plan.markers[i];
        if (p.column >= 0 && p.column < map.width && p.row >= 0 && p.row < map.rows) map.at(2, p.column, p.row) = chip(p.code);
    }
}

// Back chips behind the air, a pattern so that scrolling shows.
void decorate(MainMap& map) {
    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < map.width; ++c)
            if (map.at(1, c, r) == EMPTY_CHIP && (c + r) % 3 == 0) map.at(0, c, r) = chip(128 + (c % 16));
}

bool write_fmf(const std::string& relative, int width, int height, int chip_size, const std::vector<uint16_t>* layers,
               int layer_count) {
    std::vector<uint8_t> out = {'F', 'M', 'F', '_'};
    put_u32(out, uint32_t(width * height * layer_count * 2));
    put_u32(out, uint32_t(width));
    put_u32(out, uint32_t(height));
    out.push_back(uint8_t(chip_size));
    out.push_back(uint8_t(chip_size));
    out.push_back(uint8_t(layer_count));
    out.push_back(16);
    for (int l = 0; l < layer_count; ++l)
        for (uint16_t cell : layers[l]) put_u16(out, cell);
    return write_bytes(relative, out.data(), out.size());
}

bool write_main_map(const StagePlan& plan) {
    MainMap map;
    map.width = profile_width(plan);
    map.rows = plan.rows;
    for (int l = 0; l < 3; ++l) map.layers[l].assign(size_t(map.width) * map.rows, EMPTY_CHIP);
    map.layers[3].assign(size_t(map.width) * map.rows, 0);
    build_profile(map, plan);
    place_markers(map, plan);
    decorate(map);
    return write_fmf(plan.main_path, map.width, map.rows, 40, map.layers, 4);
}

bool write_background_map(const char* path) {
    constexpr int W = 60, H = 8;
    std::vector<uint16_t> layers[2];
    layers[0].assign(W * H, EMPTY_CHIP);
    layers[1].assign(W * H, EMPTY_CHIP);
    for (int r = 0; r < H; ++r) {
        for (int c = 0; c < W; ++c) {
            const int far = (r % 12) * 12 + c % 12;
            layers[0][r * W + c] = uint16_t((far / 12) << 8 | (far % 12));
            if (r >= H - 3) layers[1][r * W + c] = uint16_t((r - (H - 3) + 8) << 8 | (c % 12));
        }
    }
    return write_fmf(path, W, H, 80, layers, 2);
}

// Stage 1 runs long: the battleship's arena about x 5120, the walker boss's
// about x 10520. The mech walks it from the drop to the boss: its one wall is
// low enough to jump.
const Segment STAGE1_GROUND[] = {{FLAT, 14}, {SLOPE_UP, 2}, {FLAT, 8}, {STEP_DOWN, 1}, {FLAT, 6}, {LOW_WALL, 1},
                                 {FLAT, 10}, {SLOPE_DOWN, 1}, {FLAT, 8}, {LEDGE, 4}, {FLAT, 230}};
const Segment STAGE2_GROUND[] = {{FLAT, 12}, {STEEP_UP, 1}, {FLAT, 6}, {SLOPE_DOWN, 1}, {FLAT, 10},
                                 {STEP_UP, 1}, {FLAT, 8}, {STEP_DOWN, 1}, {FLAT, 34}};
const Segment STAGE3_GROUND[] = {{FLAT, 10}, {SLOPE_UP, 1}, {FLAT, 6}, {SLOPE_DOWN, 1}, {FLAT, 10},
                                 {WALL, 1}, {FLAT, 40}};
const Segment AREA2_GROUND[] = {{FLAT, 16}, {LEDGE, 6}, {FLAT, 10}, {SLOPE_UP, 1}, {FLAT, 40}};
const Segment STAGE4_GROUND[] = {{FLAT, 12}, {STEP_UP, 1}, {FLAT, 6}, {STEP_UP, 1}, {FLAT, 8}, {SLOPE_DOWN, 2},
                                 {ROOF, 4}, {FLAT, 6}, {WALL, 1}, {FLAT, 36}};
const Segment FLAT_GROUND[] = {{FLAT, 90}};
const Segment STAGE6_GROUND[] = {{FLAT, 10}, {SLOPE_UP, 2}, {FLAT, 6}, {STEEP_UP, 1}, {FLAT, 6},
                                 {SLOPE_DOWN, 3}, {ROOF, 4}, {FLAT, 46}};
const Segment CHECK_GROUND[] = {{FLAT, 8}, {SLOPE_UP, 1}, {FLAT, 4}, {SLOPE_DOWN, 1}, {FLAT, 4}, {STEEP_UP, 1},
                                {FLAT, 4}, {STEP_DOWN, 1}, {FLAT, 4}, {WALL, 1}, {FLAT, 4}, {LEDGE, 4},
                                {FLAT, 30}};

// Object placements, one list per map: {column, row, object code}. Rows count
// from the top; the ground top is row 9 unless the profile moves it, so "the
// cell above the floor" is row 8 (7 or 6 on raised ground). Codes: 1-18 map
// enemies of type code - 1 (11 the mid-boss, 12 the boss, 13-18 set pieces),
// 65-76 wave generators (blocks of adjacent columns, so that the edge ring
// meets them on a beat), 193-197 item containers, 225-240 scenery of type
// code - 225. Stages 1-3 and the control check use the first sheet set's
// codes; stages 4-7 the second set's (map codes 1-7, generators 65-68, 74-76).
const Placement STAGE1_OBJECTS[] = {
    {2, 4, 13},                                          // the intro transport
    {6, 8, 1},   {10, 8, 2},  {25, 6, 4},  {30, 7, 3},  // cannon, pillbox, bunker, big walker
    {34, 6, 9},  {40, 7, 5},  {53, 8, 1},  {60, 9, 10}, // pop-up gun in the wall, missile walker, pop-up gun in the floor
    {12, 8, 193}, {44, 7, 195}, {65, 8, 196},           // repair, power, large repair
    {19, 6, 65}, {20, 6, 65}, {21, 6, 65}, {22, 6, 65}, // troopers
    {47, 8, 66}, {48, 8, 66}, {49, 8, 66}, {50, 8, 66}, // light and heavy tanks
    {60, 4, 69}, {61, 4, 69}, {62, 4, 69},              // flyers
    {64, 3, 70}, {65, 3, 70}, {66, 3, 70}, {67, 3, 70}, // diving flyers
    {36, 6, 75}, {37, 6, 75}, {38, 6, 75}, {39, 6, 75}, // troopers and a heavy tank
    {68, 8, 76}, {69, 8, 76}, {70, 8, 76}, {71, 8, 76}, // the same, at a slower beat
    {170, 8, 76}, {171, 8, 76}, {172, 8, 76}, {173, 8, 76},  // and after the battleship
    // The background battle: the ally squad, bombardment emitters, sky flashes,
    // the enemy squad and exactly one tower shield, which comes into view
    // (screen x 700 on the far layer) once the camera's left edge passes 6272.
    {5, 3, 225}, {15, 2, 226}, {19, 1, 226}, {8, 1, 228}, {23, 2, 228}, {35, 3, 229}, {26, 4, 232},
    // The battleship behind the barrier, and the buildings on its way to x 5120
    // close enough to be awake when it races in.
    {105, 8, 11}, {107, 8, 14}, {110, 8, 15}, {113, 8, 16}, {116, 8, 14}, {119, 8, 15},
    {255, 8, 12},                                        // the walker boss
};
// Trigger 0 before the barrier and the battleship, lock 0 up to its arena,
// lock 1 from there to the end, trigger 1 before the boss; turn-back markers
// (kind 1) bound the battleship's and the boss's walks.
const Placement STAGE1_MARKERS[] = {
    {2, ROWS - 1, 80},  {143, ROWS - 1, 81},             // lock 0, until the battleship has sunk
    {112, ROWS - 1, 96}, {288, ROWS - 1, 97},            // lock 1
    {99, ROWS - 1, 82},                                  // trigger 0
    {245, ROWS - 1, 98},                                 // trigger 1
    {103, 0, 84}, {104, 0, WALL_CELL}, {103, 1, WALL_CELL}, {104, 1, WALL_CELL}, {103, 2, WALL_CELL},
    {104, 2, WALL_CELL}, {103, 3, WALL_CELL}, {104, 3, WALL_CELL}, {103, 4, WALL_CELL}, {104, 4, WALL_CELL},
    {103, 5, WALL_CELL}, {104, 5, WALL_CELL}, {103, 6, WALL_CELL}, {104, 6, WALL_CELL}, {103, 7, WALL_CELL},
    {104, 7, WALL_CELL}, {103, 8, WALL_CELL}, {104, 8, 85},  // the barrier, cleared when the battleship wakes
    {112, 8, 50}, {141, 8, 51},                          // the battleship's arena
    {240, 8, 50}, {285, 8, 51},                          // the boss's
};
const Placement STAGE2_OBJECTS[] = {
    {8, 8, 1},   {16, 7, 2},  {29, 8, 4},  {36, 7, 3},  {45, 8, 5},  {50, 9, 10},
    {18, 7, 194}, {38, 7, 193}, {55, 8, 197},
    {24, 8, 67}, {25, 8, 67}, {26, 8, 67}, {27, 8, 67},
    {46, 8, 68}, {47, 8, 68}, {48, 8, 68}, {49, 8, 68},
    {52, 8, 71}, {53, 8, 71}, {54, 8, 71},
    {10, 3, 225}, {30, 3, 226}, {50, 3, 227},            // the troop rows
    {63, 8, 17}, {66, 3, 11}, {73, 8, 12},               // carrier and gunship, boss
};
const Placement STAGE3_OBJECTS[] = {
    {6, 8, 1},   {15, 7, 2},  {17, 7, 3},  {28, 8, 4},  {31, 7, 9},  {40, 8, 1},  {48, 8, 3},
    {14, 7, 193}, {35, 8, 195},
    {22, 8, 72}, {23, 8, 72}, {24, 8, 72}, {25, 8, 72},
    {36, 8, 73}, {37, 8, 73}, {38, 8, 73}, {39, 8, 73},
    {52, 8, 74}, {53, 8, 74}, {54, 8, 74}, {55, 8, 74}, // troopers of both kinds
    {64, 8, 11}, {70, 8, 13},                            // mid-boss, the elevator down
};
const Placement AREA2_OBJECTS[] = {
    {8, 8, 1},   {12, 8, 2},  {16, 4, 14},               // the spider in its shaft
    {30, 8, 196},
    {26, 8, 65}, {27, 8, 65}, {28, 8, 65}, {29, 8, 65},
    {5, 2, 225},                                         // the burning wreck
    {66, 8, 12},
};
// Stage 4 is deep: its floor lies at row 40 (y 1600), so that the big walker,
// which waits for the mech down there and for boss trigger 1, can start.
constexpr int STAGE4_ROWS = 43;
const Placement STAGE4_OBJECTS[] = {
    {4, 33, 13},  {8, 39, 14},                           // the intro drop and its container
    {16, 38, 1},  {24, 37, 5},  {30, 36, 4},  {34, 37, 2},  {38, 39, 1},  // cannon, missile walker, pod, ceiling turret
    {50, 36, 4},  {54, 39, 3},  {56, 37, 6},  {60, 34, 7},  // pod, big walker, hover platform, gunship
    {18, 38, 193}, {40, 39, 195},
    {10, 39, 65}, {11, 39, 65}, {12, 39, 65},
    {33, 39, 74}, {34, 39, 74}, {35, 39, 74}, {36, 39, 74},
    {46, 39, 75}, {47, 39, 75}, {48, 39, 75}, {49, 39, 75},
    {62, 39, 67}, {63, 39, 67}, {64, 39, 67}, {65, 39, 67},  // troopers and flyers
    {10, 33, 225}, {30, 33, 226}, {50, 33, 227},          // balloons near, mid, far
    {70, 39, 11}, {77, 39, 12},
};
const Placement STAGE4_MARKERS[] = {
    {44, STAGE4_ROWS - 1, 98},  // boss trigger 1: the big walker beyond it starts once the mech passes
};
const Placement STAGE5_OBJECTS[] = {
    {10, 3, 13}, {46, 6, 14}, {20, 4, 16}, {30, 4, 17}, {40, 4, 18},  // mothership, missile ship, drops, wave scripts
    {25, 5, 4},  {35, 6, 6},  {55, 5, 4},  {70, 3, 7},
    {5, 2, 225}, {15, 2, 230}, {50, 2, 231},
    {60, 4, 11}, {84, 4, 12},
};
const Placement STAGE6_OBJECTS[] = {
    {5, 8, 1},   {24, 5, 3},  {42, 4, 4},  {35, 6, 2},  {40, 8, 1},  {45, 8, 5},  {55, 6, 6},  // ceiling turret under the roof
    {17, 6, 193}, {50, 8, 196},
    {36, 8, 66}, {37, 8, 66}, {38, 8, 66}, {39, 8, 66},
    {58, 8, 76}, {59, 8, 76}, {60, 8, 76}, {61, 8, 76},
    {64, 8, 67}, {65, 8, 67}, {66, 8, 67}, {67, 8, 67},  // troopers and flyers
    {20, 1, 225}, {30, 8, 226},                          // discharge emitters, ceiling and floor
    {74, 8, 11}, {81, 8, 12},
};
const Placement STAGE7_OBJECTS[] = {
    {5, 8, 11}, {8, 6, 12}, {14, 8, 13},                 // missile ship, station, wrecked mech
};
const Placement CHECK_OBJECTS[] = {
    {12, 7, 1},  {24, 7, 2},  {31, 7, 9},  {34, 8, 4},  {45, 8, 3},
    {6, 8, 193}, {28, 8, 195}, {40, 8, 197},
    {50, 8, 65}, {51, 8, 65}, {52, 8, 65},
};

template <int N>
constexpr int count_of(const Segment (&)[N]) { return N; }
template <int N>
constexpr int count_of(const Placement (&)[N]) { return N; }

const StagePlan STAGE_PLANS[] = {
    {"data/map/stage1_1/map1.fmf", "data/map/stage1_1/map1b.fmf", STAGE1_GROUND, count_of(STAGE1_GROUND), false, STAGE1_OBJECTS, count_of(STAGE1_OBJECTS)},
    {"data/map/stage2_1/map2.fmf", "data/map/stage2_1/map2b.fmf", STAGE2_GROUND, count_of(STAGE2_GROUND), false, STAGE2_OBJECTS, count_of(STAGE2_OBJECTS)},
    {"data/map/stage3_1/map3.fmf", "data/map/stage3_1/map3b.fmf", STAGE3_GROUND, count_of(STAGE3_GROUND), false, STAGE3_OBJECTS, count_of(STAGE3_OBJECTS)},
    {"data/map/stage3_2/map3.fmf", "data/map/stage3_2/map3b.fmf", AREA2_GROUND, count_of(AREA2_GROUND), false, AREA2_OBJECTS, count_of(AREA2_OBJECTS)},
    {"data/map/stage4_1/map4.fmf", "data/map/stage4_1/map4b.fmf", STAGE4_GROUND, count_of(STAGE4_GROUND), false, STAGE4_OBJECTS, count_of(STAGE4_OBJECTS), STAGE4_ROWS, STAGE4_MARKERS, count_of(STAGE4_MARKERS)},
    {"data/map/stage5_1/map5.fmf", nullptr, FLAT_GROUND, count_of(FLAT_GROUND), true, STAGE5_OBJECTS, count_of(STAGE5_OBJECTS)},
    {"data/map/stage6_1/map6.fmf", "data/map/stage6_1/map6b.fmf", STAGE6_GROUND, count_of(STAGE6_GROUND), false, STAGE6_OBJECTS, count_of(STAGE6_OBJECTS)},
    {"data/map/stage7_1/map7.fmf", nullptr, FLAT_GROUND, count_of(FLAT_GROUND), true, STAGE7_OBJECTS, count_of(STAGE7_OBJECTS)},
    {"data/map/stage99_1/map99.fmf", nullptr, CHECK_GROUND, count_of(CHECK_GROUND), false, CHECK_OBJECTS, count_of(CHECK_OBJECTS)},
};

const StageMarkers STAGE_MARKERS[] = {
    {"data/map/stage1_1/map1.fmf", STAGE1_MARKERS, count_of(STAGE1_MARKERS)},
};

const StageMarkers* own_markers(const StagePlan& plan) {
    for (const StageMarkers& m : STAGE_MARKERS) {
        if (std::strcmp(m.main_path, plan.main_path) == 0) return &m;
    }
    return nullptr;
}

bool write_maps() {
    bool ok = true;
    for (const StagePlan& plan : STAGE_PLANS) {
        ok = write_main_map(plan) && ok;
        if (plan.background_path) ok = write_background_map(plan.background_path) && ok;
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
    std::printf("%zu pictures, %zu sound loads, 15 maps written under %s/data\n", images.size(), sounds.size(),
                root.c_str());
    return ok ? 0 : 1;
}
