// Looks at a set piece: plays a stage headless in free play with the mech
// held at a world x (and kept at full armour), then saves pictures:
//   stage_walk_snapshot <game folder> <stage> <player x>[,<from frame>,<x>...] <frames> <out prefix> [every [after-midboss]]
// An x may be written <x>@<y> to hold the mech's y there as well (deep maps,
// the second area of stage 3).
// Every `every` frames (default: only the last) the picture is saved as
// <out prefix>_<frame>.bmp, and the set pieces' state is printed. The mech
// moves to each later x from its frame on; "after-midboss" starts with the
// mid-boss sequence done (the later camera limits). The mech stands still where it is put, so the
// boss triggers left of it are passed on the first frame.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"

namespace {

// The stage's own map enemies (types 10 and up) and the state that drives them.
void print_set_pieces(int frame) {
    std::printf("frame %d play %d view x %.0f phase %d triggers %d%d midboss %d boss %d event %d timeline %d\n", frame,
                play_frame, -scroll_x, stage_phase, boss_triggers[0], boss_triggers[1], midboss_done, boss_state,
                stage_event_value, stage_timeline);
    int scenery[16] = {0};
    for (const Actor& a : scenery_pool) {
        if (a.state != STATE_FREE && a.type >= 0 && a.type < 16) ++scenery[a.type];
    }
    std::printf("  scenery by type:");
    for (int n : scenery) std::printf(" %d", n);
    if (stage_timeline >= 0 && stage_timeline < SCENERY_COUNT) {
        const Actor& t = scenery_pool[stage_timeline];
        std::printf("  (slot %d: type %d state %d age %d substate %d screen x %.0f)", stage_timeline, t.type, t.state,
                    t.age, t.substate, t.x + scroll_x);
    }
    std::printf("\n");
    for (int s = 0; s < MAP_ENEMY_COUNT; ++s) {
        const Actor& a = map_enemy_pool[s];
        if (a.state == STATE_FREE || a.type < 10) continue;
        std::printf("  map enemy %d type %d state %d x %.1f y %.1f substate %d frame %d hp %d\n", s, a.type, a.state,
                    a.x, a.y, a.substate, a.frame, a.hit_points);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <game folder> <stage> <player x> <frames> <out prefix> [every]\n", argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int stage = std::atoi(argv[2]);
    constexpr double FREE_Y = -1.0;
    double xs[8] = {std::atof(argv[3])};
    double ys[8] = {FREE_Y};
    const auto held_y = [](const char* text) {
        const char* comma = std::strchr(text, ',');
        const char* at = std::strchr(text, '@');
        return at && (!comma || at < comma) ? std::atof(at + 1) : FREE_Y;
    };
    ys[0] = held_y(argv[3]);
    int from[8] = {0};
    int moves = 1;
    for (const char* at = std::strchr(argv[3], ','); at && moves < 8; ++moves) {
        from[moves] = std::atoi(at + 1);
        at = std::strchr(at + 1, ',');
        xs[moves] = at ? std::atof(at + 1) : xs[moves - 1];
        ys[moves] = at ? held_y(at + 1) : ys[moves - 1];
        at = at ? std::strchr(at + 1, ',') : nullptr;
    }
    const int frames = std::atoi(argv[4]);
    const int every = argc > 6 ? std::atoi(argv[6]) : frames;
    platform_test_use_headless_drivers(false);
    platform_test_use_virtual_clock(1, 0);
    if (!run_start_up()) return 1;
    run_one_frame();  // the boot frame
    menu_cursors[0] = MODE_PRACTICE;
    stage_number = static_cast<int16_t>(stage);
    player.hit_points = FULL_ARMOUR;
    scene = SCENE_STAGE_LOAD;
    run_one_frame();
    stage_phase = PHASE_PLAY;
    if (argc > 7 && std::strcmp(argv[7], "after-midboss") == 0) midboss_done = 1;
    int status = 0;
    for (int i = 1; i <= frames && scene == SCENE_PLAY; ++i) {
        for (int m = 0; m < moves; ++m) {
            if (i < from[m]) continue;
            player.x = xs[m];
            if (ys[m] >= 0.0) {
                player.y = ys[m];
                player.vy = 0.0;
            }
        }
        player.hit_points = FULL_ARMOUR;
        run_one_frame();
        if (every > 0 && i % every == 0) {
            begin_frame();
            run_frame_scene();
            char name[512];
            std::snprintf(name, sizeof name, "%s_%05d.bmp", argv[5], i);
            if (gfx_save_screen(0, 0, 640, 480, name, 0) != 0) status = 1;
            print_set_pieces(i);
        }
    }
    run_shutdown();
    return status;
}
