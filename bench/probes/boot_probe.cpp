// One process of the boot bench: the game's own start-up, as its main runs
// it, up to a screen a player waits for, and then "presented <CPU ms>" on
// standard output as that screen's first frame is presented (right after the
// present, as the plain reference says it): the CPU the whole process (every
// thread) has used since its exec.
//   boot_probe <game folder> <software|opengl> <opening|title> game
//       the first frame of the opening (its first picture), or the first
//       frame of the title menu (the opening and the title intro each left
//       at their first frame by a press of jump, as a player does)
//   boot_probe <game folder> <software|opengl> <opening|title> list
//       the same run on the software renderer, printing the picture files
//       whose textures that frame draws: the plain reference's list
// Frames are not held to the frame period (a virtual clock): what is timed
// is the work of the start-up, the loads and the decodes it waits for.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "services/asset_catalogue.h"
#include "services/input_replay.h"
#include "tools/scripts/input_script.h"

namespace {

// User and system CPU of every thread of the process so far.
double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

constexpr int SAFETY_FRAMES = 600;
constexpr int LOG_CAPACITY = 4096;

// Set while the screen's first frame runs; the present then says so once.
bool target_frame_running = false;
bool presented_said = false;

void say_presented() {
    if (!target_frame_running || presented_said) return;
    presented_said = true;
    std::printf("presented %.3f\n", process_cpu_ms());
    std::fflush(stdout);
}

// Jump pressed on every other frame while the screen is not the one asked
// for: a press is a change from up to down.
int presses_until(int16_t target, int frame) {
    if (scene == target || frame % 2 == 1) return 0;
    return joypad_mask_for(INPUT_JUMP);
}

// The texture's pixels against the picture file decoded as the loader
// decodes it: the same sides and every pixel the same.
bool texture_shows(SDL_Texture* texture, const char* path) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    std::vector<uint32_t> decoded(static_cast<size_t>(w) * static_cast<size_t>(h));
    int dw = 0, dh = 0;
    if (platform_test_decode_picture(path, decoded.data(), static_cast<int>(decoded.size()), &dw, &dh) != 0 ||
        dw != w || dh != h) {
        return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    bool same = true;
    for (int y = 0; y < h && same; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + y * pitch);
        same = std::memcmp(row, decoded.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 4) == 0;
    }
    SDL_UnlockTexture(texture);
    return same;
}

// The picture files (of those loaded so far) whose textures the frame drew.
void print_drawn_pictures(const std::vector<RecordedDraw>& log, int count) {
    std::vector<SDL_Texture*> seen;
    for (int i = 0; i < count; ++i) {
        SDL_Texture* texture = log[i].texture;
        if (!texture || std::find(seen.begin(), seen.end(), texture) != seen.end()) continue;
        seen.push_back(texture);
        for (int k = 0; k < platform_test_load_log_size(); ++k) {
            const PlatformLoadRecord* record = platform_test_load_log_entry(k);
            if (record->sound || !texture_shows(texture, record->path)) continue;
            std::printf("%s\n", record->path);
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: boot_probe <game folder> <software|opengl> <opening|title> <game|list>\n");
        return 2;
    }
    const bool opengl = std::strcmp(argv[2], "opengl") == 0;
    const int16_t target = std::strcmp(argv[3], "title") == 0 ? SCENE_TITLE_MENU : SCENE_OPENING;
    const bool list = std::strcmp(argv[4], "list") == 0;
    if (!game_data_folder_present()) return 1;
    platform_test_use_headless_drivers(opengl && !list);
    platform_test_use_virtual_clock(0, 0);
    platform_test_inject_input(true);
    platform_test_set_joypad(0);
    platform_test_log_loads(list);
    if (!list) platform_test_call_after_present(say_presented);
    if (!run_start_up()) return 1;
    // Only the listing run keeps a log: a timed run allocates nothing the game does not.
    std::vector<RecordedDraw> log(list ? LOG_CAPACITY : 0);
    bool shown = false;
    for (int frame = 0; frame < SAFETY_FRAMES && !shown; ++frame) {
        const bool drawing_target = scene == target;
        platform_test_set_joypad(presses_until(target, frame));
        if (drawing_target && list) platform_test_record_draws(log.data(), LOG_CAPACITY);
        target_frame_running = drawing_target && !list;
        if (!run_one_frame()) break;
        target_frame_running = false;
        shown = drawing_target;
    }
    if (shown && list) {
        const int count = std::min(platform_test_recorded_draws(), LOG_CAPACITY);
        platform_test_record_draws(nullptr, 0);
        print_drawn_pictures(log, count);
    }
    std::fflush(stdout);
    platform_test_call_after_present(nullptr);
    platform_test_log_loads(false);
    run_shutdown();
    return shown && (list || presented_said) ? 0 : 1;
}
