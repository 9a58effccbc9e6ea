// Stage 5's events: the approach counts the timeline down and fades the
// theme, the boss fight and the exit count it up, the station lifts the mech
// out; the barrier opens and the view shakes on their timeline steps.
#include "stages/stage5/events.h"

#include "platform/platform.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "stages/stage5/handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/fmf_map.h"

namespace {

constexpr int EIGHTH_FRAME = 8;

// The approach counts the timeline down, then the boss and the exit count it
// up from 1000.
constexpr int32_t SKY_BOSS_TIMELINE = 1000;
constexpr int32_t MUSIC_FADE_FROM_TIMELINE = 140;
constexpr int16_t MUSIC_FADE_STEP = 4;
constexpr int MUSIC_FADE_FULL = 1000;
constexpr int VOLUME_PERCENT = 100;
constexpr int HANDLE_FULL_VOLUME = 255;
constexpr int32_t APPROACH_END = -420;
constexpr int32_t SKY_DARKENS_BELOW = -360;
constexpr int16_t BOSS_TIMELINE_SPEED = 8;  // frames per timeline step after the jump
constexpr int32_t BOSS_WAIT_TIMELINE = 1099;
constexpr int32_t EXIT_TIMELINE = 1100;
constexpr double MAP_MIDDLE_REACHED = 2.0;
constexpr int32_t STATION_STEP = 480;  // timeline 1580
constexpr int32_t STATION_ABOVE_VIEW = 160;
constexpr int32_t LIFT_STEP = 700;  // timeline 1800
constexpr double LIFT_TOP_Y = 2782.0;
constexpr double LIFT_END_Y = 2700.0;
constexpr int32_t SHAKE_AT_TIMELINE = 52;
constexpr int16_t BARRIER_SHAKE_FRAMES = 32;
constexpr int32_t BARRIER_OPENS_AT_TIMELINE = 50;
constexpr int CLEARED_CAMERA_ZONE = 0;

bool eighth_frame() { return scene_frame % EIGHTH_FRAME == 0; }

// The stage theme fades out as the approach ends; the volume is set at once.
void fade_sky_theme() {
    if (music_request != MUSIC_STAGE || stage_timeline >= MUSIC_FADE_FROM_TIMELINE) return;
    music_fade = static_cast<int16_t>(music_fade - MUSIC_FADE_STEP);
    if (music_fade < 0) music_fade = 0;
    const int volume = music_volume * HANDLE_FULL_VOLUME / VOLUME_PERCENT * music_fade / MUSIC_FADE_FULL;
    snd_set_volume(volume, music_handles[music_request]);
}

void sky_approach() {
    fade_sky_theme();
    if (eighth_frame()) stage_timeline -= 1;
    if (stage_timeline < APPROACH_END) {
        stage_timeline = SKY_BOSS_TIMELINE;
        far_background_scroll = BOSS_TIMELINE_SPEED;
    }
    if (stage_timeline < SKY_DARKENS_BELOW && !eighth_frame()) background_fade += 1;
}

void put_in_station() {
    const int16_t slot = find_free_actor_slot(map_enemy_pool, MAP_ENEMY_COUNT, -1);
    if (slot < 0) return;
    init_actor_at(map_enemy_pool, slot, SKY_STATION_TYPE, player.x, -scroll_y - STATION_ABOVE_VIEW);
}

// The boss is beaten: walk to the map's middle, wait for the station, lift.
void sky_exit(int32_t step) {
    const int mid = (map_columns * MAP_CELL_SIZE) / 2;
    if (stage_phase == PHASE_PLAY && player.special_active == 0 && player.melee_active == 0) {
        if (mid > player.x) {
            stage_phase = PHASE_WALK_RIGHT;
        } else if (mid < player.x) {
            stage_phase = PHASE_WALK_LEFT;
        }
    }
    const double off_middle = player.x - mid;
    if (stage_phase < PHASE_WAIT && off_middle < MAP_MIDDLE_REACHED && off_middle > -MAP_MIDDLE_REACHED) {
        stage_phase = PHASE_WAIT;
    }
    if (eighth_frame() && far_background_scroll > 1 && background_fade == 0) far_background_scroll -= 1;
    if (step == STATION_STEP) {
        if (stage_phase == PHASE_WAIT && camera_lead_x == 0 && player.boost_heat == 0) {
            put_in_station();
        } else {
            stage_timeline = EXIT_TIMELINE + STATION_STEP - 1;  // the test repeats at the next step
        }
    }
    if (step == LIFT_STEP && stage_phase < PHASE_LIFT) stage_phase = PHASE_LIFT;
    if (stage_phase == PHASE_LIFT && player.y <= LIFT_TOP_Y) {
        boss_state = BOSS_STATE_WON;
        player.y = LIFT_END_Y;
    }
}

void sky_boss_and_exit() {
    // The speed is never 0 here; a map that left it so steps every frame.
    const int speed = far_background_scroll > 0 ? far_background_scroll : 1;
    if (scene_frame % speed == 0) stage_timeline += 1;
    const int32_t step = stage_timeline - EXIT_TIMELINE;
    if (boss_state == BOSS_STATE_NONE) {
        if (stage_timeline > BOSS_WAIT_TIMELINE || background_fade > 0) stage_timeline = BOSS_WAIT_TIMELINE;
    } else if (boss_state == BOSS_STATE_EXIT) {
        if (stage_timeline < EXIT_TIMELINE) {
            stage_timeline = BOSS_WAIT_TIMELINE;
        } else {
            sky_exit(step);
        }
    }
    if (step >= 0 && step < STATION_STEP && background_fade > 0 && !eighth_frame()) background_fade -= 1;
}

}  // namespace

void stage5_events() {
    if (stage_timeline < SKY_BOSS_TIMELINE) {
        sky_approach();
    } else {
        sky_boss_and_exit();
    }
    if (stage_timeline == SHAKE_AT_TIMELINE) start_screen_shake(BARRIER_SHAKE_FRAMES);
    if (stage_timeline == BARRIER_OPENS_AT_TIMELINE) {
        clear_map_barrier();
        camera_zone_left[CLEARED_CAMERA_ZONE] = -1;
        camera_zone_right[CLEARED_CAMERA_ZONE] = -1;
        camera_zone_bottom[CLEARED_CAMERA_ZONE] = -1;
    }
}
