// Plays a stage headless for a number of frames and saves the last picture:
//   field_snapshot <game folder> <stage> <frames> <out.bmp> [phase [opengl]]
// The stage runs as a practice run; a phase given puts the stage into it
// after the load (1000 is free play); "opengl" draws through OpenGL on the
// offscreen driver. Used to look at the play field.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <game folder> <stage> <frames> <out.bmp> [phase]\n", argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int stage = std::atoi(argv[2]);
    const int frames = std::atoi(argv[3]);
    platform_test_use_headless_drivers(argc > 6 && std::strcmp(argv[6], "opengl") == 0);
    platform_test_use_virtual_clock(1, 0);
    if (!run_start_up()) return 1;
    run_one_frame();  // the boot frame
    menu_cursors[0] = MODE_PRACTICE;
    stage_number = static_cast<int16_t>(stage);
    player.hit_points = FULL_ARMOUR;
    scene = SCENE_STAGE_LOAD;
    run_one_frame();
    if (argc > 5) stage_phase = static_cast<int16_t>(std::atoi(argv[5]));
    for (int i = 1; i < frames && scene == SCENE_PLAY; ++i) run_one_frame();
    begin_frame();
    run_frame_scene();
    const int saved = gfx_save_screen(0, 0, 640, 480, argv[4], 0);
    run_shutdown();
    return saved == 0 ? 0 : 1;
}
