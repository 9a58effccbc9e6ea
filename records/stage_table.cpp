// One row per stage.
// Its tables are laid out by hand (or by their generator), not by the formatter.
// clang-format off
#include "records/stage_table.h"

#include "records/game_state.h"

namespace {

constexpr int16_t DEFAULT_FAR_DIVISOR = 8;
constexpr int16_t DEFAULT_MIDDLE_DIVISOR = 4;
constexpr int LAST_FIRST_SET_STAGE = 3;
constexpr int16_t TRAIL_TICKS = 3;
constexpr int16_t FAST_TRAIL_TICKS = 2;  // stage 4's trails animate faster
constexpr double STAGE5_DRIFT_SCROLL_Y = -2779.0;  // its entrance drifts the view down to the deck

constexpr uint8_t NO = 0, YES = 1;
constexpr int16_t ENTRANCE = PHASE_NO_CONTROL, PLAY = PHASE_PLAY;

const StageRow STAGE_ROWS[] = {
    // stage, files, music, sheets, chips, background, reseed, phase, timer, timeline, drift, far, middle, no gravity,
    // rubble second half, additive trails, trail ticks,
    //  bullets: shell smoke, falling rockets, late rocket frames, one ember, lasers, reversed muzzles,
    //  shells start landed, ground eruptions; sky items;
    // map enemies in front, missiles puff smoke, slow beam sounds,
    //  camera drifts, drift scroll y, timeline lifts camera, entrance snaps to ground, entrance walks right,
    //  clears when the boss is won
    {1, 1, 1, FIRST_SHEET_SET, YES, YES, YES, ENTRANCE, STAGE_TIME_FRAMES, 0, 0.0, 16, 4, NO, YES, NO, TRAIL_TICKS,
     {YES, YES, NO, NO, LASER_STYLE_PLAIN, NO, NO, NO}, NO, NO, NO, NO,
     NO, 0.0, NO, NO, YES, NO},
    {2, 2, 2, FIRST_SHEET_SET, YES, YES, NO, PLAY, STAGE_TIME_FRAMES, 0, 0.0, 20, 4, NO, NO, NO, TRAIL_TICKS,
     {YES, NO, YES, NO, LASER_STYLE_PLAIN, NO, NO, NO}, NO, NO, NO, NO,
     NO, 0.0, NO, NO, NO, NO},
    {3, 3, 3, FIRST_SHEET_SET, YES, YES, NO, PLAY, STAGE_TIME_FRAMES, 0, 0.0, 8, 4, NO, NO, NO, TRAIL_TICKS,
     {YES, NO, YES, NO, LASER_STYLE_WIDE_CANNON, NO, NO, NO}, NO, NO, NO, NO,
     NO, 0.0, NO, NO, NO, NO},
    {4, 4, 4, SECOND_SHEET_SET, YES, YES, NO, ENTRANCE, STAGE_TIME_FRAMES, 0, 0.0, 16, 4, NO, NO, YES, FAST_TRAIL_TICKS,
     {NO, NO, NO, NO, LASER_STYLE_HEAVY, NO, NO, NO}, NO, NO, NO, NO,
     NO, 0.0, NO, YES, NO, NO},
    // Stage 5 starts its timeline and its drift part-way.
    {5, 5, 5, SECOND_SHEET_SET, NO, NO, NO, PLAY, STAGE_TIME_FRAMES, 480, 6.4, 8, 4, NO, NO, YES, TRAIL_TICKS,
     {NO, NO, NO, YES, LASER_STYLE_FAINT, YES, NO, NO}, YES, YES, YES, YES,
     YES, STAGE5_DRIFT_SCROLL_Y, YES, NO, NO, YES},
    {6, 6, 6, SECOND_SHEET_SET, YES, YES, NO, PLAY, STAGE_TIME_FRAMES, 360, 0.0, 8, 4, NO, NO, YES, TRAIL_TICKS,
     {NO, NO, NO, NO, LASER_STYLE_PLAIN, NO, YES, YES}, NO, NO, NO, NO,
     NO, 0.0, NO, NO, NO, NO},
    {7, 7, 7, SECOND_SHEET_SET, NO, NO, YES, ENTRANCE, STAGE_TIME_FRAMES, 0, 0.0, 8, 4, YES, NO, YES, TRAIL_TICKS,
     {NO, NO, NO, NO, LASER_STYLE_PLAIN, NO, YES, NO}, NO, YES, NO, NO,
     NO, 0.0, NO, YES, NO, NO},
    {CONTROL_CHECK_STAGE, 1, 1, FIRST_SHEET_SET, YES, YES, NO, PLAY, CONTROL_CHECK_TIME_FRAMES, 0, 0.0, 16, 4, NO, NO, YES, TRAIL_TICKS,
     {NO, NO, NO, NO, LASER_STYLE_PLAIN, NO, NO, NO}, NO, NO, NO, NO,
     NO, 0.0, NO, NO, NO, NO},
};

StageRow plain_row(int stage) {
    StageRow row{};
    row.stage = int16_t(stage);
    row.asset_stage = int16_t(stage);
    row.music_set = int16_t(stage <= LAST_STAGE ? stage : FIRST_STAGE);
    row.sheet_set = stage <= LAST_FIRST_SET_STAGE ? FIRST_SHEET_SET : SECOND_SHEET_SET;
    row.has_chip_layers = YES;
    row.has_background_map = YES;
    row.reseeds_random = NO;
    row.starting_phase = PLAY;
    row.timer_frames = STAGE_TIMER_KEPT;
    row.far_parallax_divisor = DEFAULT_FAR_DIVISOR;
    row.middle_parallax_divisor = DEFAULT_MIDDLE_DIVISOR;
    row.additive_trails = stage > LAST_FIRST_SET_STAGE ? YES : NO;
    row.trail_frame_ticks = TRAIL_TICKS;
    return row;
}

}  // namespace

StageRow stage_row(int stage) {
    for (const StageRow& row : STAGE_ROWS) {
        if (row.stage == stage) return row;
    }
    return plain_row(stage);
}
