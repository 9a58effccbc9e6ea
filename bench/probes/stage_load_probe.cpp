// One process of the stage-load bench: loads one area of a stage a few times
// and prints, per load, "<wall us> <cpu us> <page faults>" (the CPU of every
// thread of the process). The first load is the cold one (a fresh process), the others warm.
//   stage_load_probe <game folder> <stage> <area> <software|opengl> game <repeats>
//       the game's own load (load_stage_area; area 2 after an unmeasured area 1)
//   stage_load_probe <game folder> <stage> <area> <software|opengl> list 1
//       prints the files the game's load reads, the plain mode's list
//   stage_load_probe <game folder> <stage> <area> <software|opengl> plain <repeats> <list file>
//       the reference: the same files loaded plainly on one thread, in the
//       list's order ("picture <path>" / "sound <path>" lines): each picture
//       read whole, decoded by libpng's simple reader or SDL_LoadBMP and made
//       into a texture with SDL_CreateTextureFromSurface; each sound by the
//       game's own sound loader.
#include <SDL.h>
#include <png.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "services/stage_sprites.h"
#include "world/stage_load.h"

namespace {

struct Sample {
    double wall_us, cpu_us, faults;
};

double page_faults() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

double clock_us(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

struct Stopwatch {
    double wall = clock_us(CLOCK_MONOTONIC), cpu = clock_us(CLOCK_PROCESS_CPUTIME_ID), faults = page_faults();
    Sample read() const {
        return {clock_us(CLOCK_MONOTONIC) - wall, clock_us(CLOCK_PROCESS_CPUTIME_ID) - cpu, page_faults() - faults};
    }
};

void unload_everything_of_the_stage() {
    unload_stage_assets();
    unload_enemy_half_assets();
}

Sample game_load(int stage, int area) {
    if (area != 1) {
        start_stage(static_cast<int16_t>(stage));
        load_stage_area(stage, 1);
        unload_area_assets();
    } else {
        start_stage(static_cast<int16_t>(stage));
    }
    const Stopwatch watch;
    const bool loaded = load_stage_area(stage, area);
    const Sample sample = watch.read();
    unload_everything_of_the_stage();
    return loaded ? sample : Sample{-1, -1, -1};
}

std::vector<unsigned char> read_whole(const char* path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file) return bytes;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    std::fclose(file);
    return bytes;
}

SDL_Surface* plain_png(const std::vector<unsigned char>& bytes) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    image.format = PNG_FORMAT_BGRA;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface && png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) return surface;
    png_image_free(&image);
    SDL_FreeSurface(surface);
    return nullptr;
}

SDL_Texture* plain_picture(SDL_Renderer* renderer, const char* path) {
    const std::vector<unsigned char> bytes = read_whole(path);
    if (bytes.size() < 8) return nullptr;
    SDL_Surface* surface = nullptr;
    if (bytes[0] == 0x89 && bytes[1] == 'P') {
        surface = plain_png(bytes);
    } else {
        surface = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

struct ListedFile {
    bool sound;
    std::string path;
};

std::vector<ListedFile> read_list(const char* list_path) {
    std::vector<ListedFile> files;
    FILE* file = std::fopen(list_path, "r");
    if (!file) return files;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\n")] = '\0';
        const char* space = std::strchr(line, ' ');
        if (!space) continue;
        files.push_back(ListedFile{std::strncmp(line, "sound", 5) == 0, space + 1});
    }
    std::fclose(file);
    return files;
}

Sample plain_load(SDL_Renderer* renderer, const std::vector<ListedFile>& files) {
    std::vector<SDL_Texture*> textures;
    std::vector<int> sounds;
    textures.reserve(files.size());
    sounds.reserve(files.size());
    const Stopwatch watch;
    for (const ListedFile& file : files) {
        if (file.sound) {
            sounds.push_back(snd_load(file.path.c_str()));
        } else {
            textures.push_back(plain_picture(renderer, file.path.c_str()));
        }
    }
    const Sample sample = watch.read();
    for (SDL_Texture* texture : textures) {
        if (texture) SDL_DestroyTexture(texture);
    }
    for (int sound : sounds) snd_delete(sound);
    return sample;
}

// The game's load with the load log on, printed as the plain mode's list.
void print_load_list(int stage, int area) {
    if (area != 1) {
        start_stage(static_cast<int16_t>(stage));
        load_stage_area(stage, 1);
        unload_area_assets();
    }
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    start_stage(static_cast<int16_t>(stage));
    load_stage_area(stage, area);
    platform_test_log_loads(false);
    for (int i = 0; i < platform_test_load_log_size(); ++i) {
        const PlatformLoadRecord* record = platform_test_load_log_entry(i);
        std::printf("%s %s\n", record->sound ? "sound" : "picture", record->path);
    }
    unload_everything_of_the_stage();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7 || chdir(argv[1]) != 0) {
        std::fprintf(stderr,
                     "usage: stage_load_probe <game folder> <stage> <area> <software|opengl> "
                     "<game|plain> <repeats> [list file]\n");
        return 2;
    }
    const int stage = std::atoi(argv[2]), area = std::atoi(argv[3]);
    const bool opengl = std::strcmp(argv[4], "opengl") == 0;
    const bool plain = std::strcmp(argv[5], "plain") == 0;
    const int repeats = std::atoi(argv[6]);
    if (plain && argc < 8) return 2;
    platform_test_use_headless_drivers(opengl);
    if (sys_init() == -1) return 1;
    gfx_set_transparent_color(255, 0, 255);
    difficulty = 0;
    SDL_Renderer* renderer = platform_renderer();
    if (std::strcmp(argv[5], "list") == 0) {
        print_load_list(stage, area);
        sys_end();
        return 0;
    }
    const std::vector<ListedFile> files = plain ? read_list(argv[7]) : std::vector<ListedFile>{};
    for (int i = 0; i < repeats; ++i) {
        const Sample sample = plain ? plain_load(renderer, files) : game_load(stage, area);
        std::printf("%.1f %.1f %.0f\n", sample.wall_us, sample.cpu_us, sample.faults);
    }
    std::fflush(stdout);
    sys_end();
    return 0;
}
