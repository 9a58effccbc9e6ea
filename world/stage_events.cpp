// The scripted events of each stage.
#include "world/stage_events.h"

#include "platform/platform.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/fmf_map.h"

namespace {

constexpr int EIGHTH_FRAME = 8;

// Stage 3: the walk to the elevator, and the picture behind the shaft.
constexpr double ELEVATOR_WALK_FROM_X = 4000.0;
constexpr double ELEVATOR_STOP_X = 4480.0;
constexpr double SHAFT_PICTURE_TOP_Y = 440.0;
constexpr int16_t BACKGROUND_PICTURE = 2;

// Stage 4.
constexpr int32_t TIMELINE_FALL_PER_FRAME = 2;

// Stage 5: the approach counts the timeline down, then the boss and the exit
// count it up from 1000.
constexpr int32_t SKY_BOSS_TIMELINE = 1000;
// The fade takes 4 of 1000 off per frame below this value. From a full 1000 that lasts 250 frames,
// about 31 timeline steps, so the theme is silent near timeline 109.
constexpr int32_t MUSIC_FADE_FROM_TIMELINE = 140;
constexpr int16_t MUSIC_FADE_STEP = 4;
constexpr int MUSIC_FADE_FULL = 1000;
constexpr int VOLUME_PERCENT = 100;
constexpr int HANDLE_FULL_VOLUME = 255;
constexpr int32_t APPROACH_END = -420;
constexpr int32_t SKY_DARKENS_BELOW = -360;
constexpr int16_t BOSS_TIMELINE_SPEED = 8;  // frames per timeline step after the jump
// One below EXIT_TIMELINE, so a timeline held here enters the exit at step 0 on its next count.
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

// Stage 6: the boss's timeline and the pulse its set pieces act on.
constexpr double PICTURE_FROM_VIEW_X = 4800.0;
constexpr int32_t BOSS_TIMELINE_FLOOR = -512;
constexpr int16_t PULSE_INTERVAL = 180;
constexpr int16_t PULSE_INTERVAL_HARD = 192;
constexpr int16_t PULSE_SHORTER_BY = 80;

// Stage 7.
constexpr int32_t FINALE_LAST_TIMELINE = 1180;

bool eighth_frame() { return scene_frame % EIGHTH_FRAME == 0; }

void stage_without_events() {}

void control_from_first_landing() {
    if (player.airborne_frames == 0) stage_phase = PHASE_PLAY;
}

// In area 1 the mech is walked right from x 4000 and loses control at 4480. In other areas the
// layers scroll, and the picture is chosen afresh each frame from the view's top edge, -scroll_y:
// 440 or less shows it, so moving back below 440 takes it away again.
void elevator_walk_and_shaft() {
    if (stage_area == 1) {
        far_background_scroll = 0;
        if (stage_phase == PHASE_PLAY && player.x >= ELEVATOR_WALK_FROM_X) stage_phase = PHASE_WALK_RIGHT;
        if (stage_phase != PHASE_NO_CONTROL && player.x >= ELEVATOR_STOP_X) stage_phase = PHASE_NO_CONTROL;
        return;
    }
    far_background_scroll = 1;
    background_fade = -scroll_y <= SHAFT_PICTURE_TOP_Y ? BACKGROUND_PICTURE : 0;
}

void timeline_falls() {
    if (stage_timeline > 0) stage_timeline -= TIMELINE_FALL_PER_FRAME;
}

// The stage theme fades out as the approach ends; the volume is set at once.
void fade_sky_theme() {
    // Only the stage theme is faded; once another piece is requested its volume is left alone.
    if (music_request != MUSIC_STAGE || stage_timeline >= MUSIC_FADE_FROM_TIMELINE) return;
    music_fade = static_cast<int16_t>(music_fade - MUSIC_FADE_STEP);
    if (music_fade < 0) music_fade = 0;
    // Integer arithmetic, so each multiplication comes before its division to keep precision.
    // Volume 80 at fade 500: 80 * 255 / 100 = 204, then 204 * 500 / 1000 = 102.
    const int volume = music_volume * HANDLE_FULL_VOLUME / VOLUME_PERCENT * music_fade / MUSIC_FADE_FULL;
    snd_set_volume(volume, music_handles[music_request]);
}

// Counts down one step per eight frames to -421, then jumps to 1000, which hands the following
// frames to sky_boss_and_exit. Below -360 the background darkens on seven frames of eight: 60
// steps of 7 give 420. That fade must be above 0 at the jump for the boss wait to start at once.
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
    // Control is taken only after a special or melee attack has ended. Exactly on the middle no
    // walk is chosen, and the test below moves on to the wait.
    if (stage_phase == PHASE_PLAY && player.special_active == 0 && player.melee_active == 0) {
        if (mid > player.x) {
            stage_phase = PHASE_WALK_RIGHT;
        } else if (mid < player.x) {
            stage_phase = PHASE_WALK_LEFT;
        }
    }
    const double off_middle = player.x - mid;
    // A band of 2 on either side, since a walking mech may step over the exact middle. The
    // comparison relies on the order of the phase values, so a wait or lift already begun is not
    // set back.
    if (stage_phase < PHASE_WAIT && off_middle < MAP_MIDDLE_REACHED && off_middle > -MAP_MIDDLE_REACHED) {
        stage_phase = PHASE_WAIT;
    }
    // The scroll slows only after the sky has cleared, one per eighth frame down to 1. As it is
    // also the number of frames per timeline step, the timeline quickens with it: from 8 frames a
    // step to one step every frame.
    if (eighth_frame() && far_background_scroll > 1 && background_fade == 0) far_background_scroll -= 1;
    if (step == STATION_STEP) {
        // The station comes only to a waiting mech with the camera centred and the boost cooled.
        // Until then the timeline is put back to 1579, and its next count reaches 1580 and repeats
        // the test.
        if (stage_phase == PHASE_WAIT && camera_lead_x == 0 && player.boost_heat == 0) {
            put_in_station();
        } else {
            stage_timeline = EXIT_TIMELINE + STATION_STEP - 1;  // the test repeats at the next step
        }
    }
    if (step == LIFT_STEP && stage_phase < PHASE_LIFT) stage_phase = PHASE_LIFT;
    // Smaller y is higher. The phase stays PHASE_LIFT, so from here on each call pins the mech at
    // 2700 and the win state stays set.
    if (stage_phase == PHASE_LIFT && player.y <= LIFT_TOP_Y) {
        boss_state = BOSS_STATE_WON;
        player.y = LIFT_END_Y;
    }
}

// Until a boss state is set the timeline is held at 1099, at once if the sky is still dark. In
// other boss states it counts freely; in the exit state it is brought to 1099 if still below 1100,
// and the next count starts sky_exit. The darkness then lifts on seven frames of eight, before the
// station's step.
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

void sky_battle() {
    if (stage_timeline < SKY_BOSS_TIMELINE) {
        sky_approach();
    } else {
        sky_boss_and_exit();
    }
    // These tests follow the approach's count, so they see this frame's value. Timeline 52 comes
    // two steps, 16 frames, before the barrier opens at 50. Each value lasts eight frames, so both
    // actions repeat; clearing again writes the same cells.
    if (stage_timeline == SHAKE_AT_TIMELINE) start_screen_shake(BARRIER_SHAKE_FRAMES);
    if (stage_timeline == BARRIER_OPENS_AT_TIMELINE) {
        clear_map_barrier();
        camera_zone_left[CLEARED_CAMERA_ZONE] = -1;
        camera_zone_right[CLEARED_CAMERA_ZONE] = -1;
        camera_zone_bottom[CLEARED_CAMERA_ZONE] = -1;
    }
}

void fortress_timeline_and_pulse() {
    far_background_scroll = 0;
    background_fade = -scroll_x >= PICTURE_FROM_VIEW_X ? BACKGROUND_PICTURE : 0;
    // Once the trigger is set the timeline loses 2 a frame and stops at -512, or at -513 from an
    // odd start.
    if (boss_triggers[1] && stage_timeline > BOSS_TIMELINE_FLOOR) stage_timeline -= 2;
    if (stage_event_value > 0) stage_event_value -= 1;
    const int16_t base = difficulty <= DIFFICULTY_NORMAL ? PULSE_INTERVAL : PULSE_INTERVAL_HARD;
    const int16_t interval = scale_interval_by_difficulty(base);
    // The countdown above runs first, so a new pulse keeps its full value for this frame. An
    // unscaled interval of 180 starts at 100: above 0 for 100 frames, then 0 for 80. The test for
    // a positive interval also keeps the remainder from dividing by zero.
    if (interval > 0 && play_frame % interval == 0) stage_event_value = interval - PULSE_SHORTER_BY;
}

void finale_timeline() {
    stage_timeline += 1;
    if (stage_timeline > FINALE_LAST_TIMELINE) {
        // The frame counter restarts together with the scene change, so the next scene counts from
        // its own beginning.
        scene_frame = 0;
        scene = SCENE_STAGE_CLEAR;
    }
}

using StageEvents = void (*)();
// Indexed by stage number, 0 unused.
const StageEvents STAGE_EVENTS[LAST_STAGE + 1] = {
    stage_without_events, control_from_first_landing,  stage_without_events, elevator_walk_and_shaft, timeline_falls,
    sky_battle,           fortress_timeline_and_pulse, finale_timeline,
};

int clamp_index(int value, int last) { return value < 0 ? 0 : (value > last ? last : value); }

}  // namespace

// The range check guards the table index; any other stage number does nothing.
void update_stage_events(int16_t stage) {
    if (stage < FIRST_STAGE || stage > LAST_STAGE) return;
    STAGE_EVENTS[stage]();
}

void clear_map_barrier() {
    // A negative corner means no barrier was marked. The size tests keep last_column and last_row
    // at 0 or more, which clamp_index needs to return a valid index.
    const bool marked = barrier_left_col >= 0 && barrier_top_row >= 0 && barrier_right_col >= 0 &&
                        barrier_bottom_row >= 0 && map_columns > 0 && map_rows > 0;
    if (marked) {
        const int last_column = (map_columns < MAP_MAX_COLUMNS ? map_columns : MAP_MAX_COLUMNS) - 1;
        const int last_row = (map_rows < MAP_MAX_ROWS ? map_rows : MAP_MAX_ROWS) - 1;
        const int left = clamp_index(barrier_left_col, last_column);
        const int right = clamp_index(barrier_right_col, last_column);
        const int top = clamp_index(barrier_top_row, last_row);
        const int bottom = clamp_index(barrier_bottom_row, last_row);
        for (int column = left; column <= right; ++column) {
            for (int row = top; row <= bottom; ++row) {
                // Rows are MAP_MAX_COLUMNS apart in the layers whatever the map's own width, so
                // map_columns must not be used here.
                const int cell = row * MAP_MAX_COLUMNS + column;
                if (map_collision_layer[cell] < COLLISION_MARKER_FIRST) map_collision_layer[cell] = -1;
                map_front_layer[cell] = -1;
            }
        }
    }
    // Set even when nothing was marked, so the flag tells that the opening has happened, not that
    // cells changed.
    map_barrier_cleared = 1;
}
