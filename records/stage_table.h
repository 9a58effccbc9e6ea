// The stage table: one row per stage (1 to 7 and the control check, 99) with
// the facts its start, its loading and its drawing read. What a stage does in
// play stays in its own code; what it is lives here.
#pragma once

#include <cstdint>

constexpr int FIRST_STAGE = 1;
constexpr int LAST_STAGE = 7;  // the finale; its clear leads to the ending

constexpr int FIRST_SHEET_SET = 1;   // stages 1 to 3 and the control check
constexpr int SECOND_SHEET_SET = 2;  // stages 4 to 7

// stage_timer_frames of a stage that keeps the previous stage's timer.
constexpr int32_t STAGE_TIMER_KEPT = -1;

// How a stage's enemy bullets look and behave where stages differ.
enum { LASER_STYLE_PLAIN = 0, LASER_STYLE_WIDE_CANNON = 1, LASER_STYLE_HEAVY = 2, LASER_STYLE_FAINT = 3 };
struct StageBulletFacts {
    uint8_t shell_smoke_trails;   // fragments smoke; rockets trail shell smoke, not thrust smoke
    uint8_t falling_rockets;      // rockets fall, may leave the top of the view and burn where they land
    uint8_t late_rocket_frames;   // rockets show flight frames 6..7 instead of 4..5
    uint8_t single_ember_sparks;  // large sparks trail one ember, not two
    int16_t laser_style;          // the laser segments' width and harm
    uint8_t reversed_muzzles;     // charge flames, particles and glows face back along the part
    uint8_t shells_start_landed;  // erupting shells start on the ground, wider margin, no launch sound
    uint8_t ground_eruptions;     // eruptions fade in and out, shake the view and fire higher
};

struct StageRow {
    int16_t stage;
    // The stage whose files it loads (sheets, sounds, chips, background
    // map); the control check borrows stage 1's and plays its own main map.
    int16_t asset_stage;
    int16_t music_set;           // for load_music_set
    int16_t sheet_set;           // FIRST_SHEET_SET or SECOND_SHEET_SET
    uint8_t has_chip_layers;     // the main map's back and front chips; without them a sky is drawn
    uint8_t has_background_map;  // the far and middle background map and its chips
    uint8_t reseeds_random;      // rt::srand(STAGE_RANDOM_SEED) at its start
    int16_t starting_phase;      // PHASE_NO_CONTROL: it opens on a scripted entrance
    int32_t timer_frames;        // stage_timer at its start, or STAGE_TIMER_KEPT
    int32_t timeline_start;      // stage_timeline at its start
    double scroll_speed_y;       // the vertical drift at its start
    int16_t far_parallax_divisor;
    int16_t middle_parallax_divisor;
    uint8_t effects_no_gravity;
    // How its effects look: rubble from the second half of its image row;
    // exhaust and thrust trails additive and standing still; the trails'
    // frames of age per image frame.
    uint8_t rubble_second_half;
    uint8_t additive_trails;
    int16_t trail_frame_ticks;
    StageBulletFacts bullets;
    // Played in the sky: item containers fall from where they are put and
    // break on the ground or in a white flash, and pick-ups may fall out of
    // the map.
    uint8_t sky_items;
    // How its play field is drawn: the map enemies in front of the mech in
    // every phase (what a stage draws itself is its own: stages/stage_procs.*).
    uint8_t map_enemies_in_front;
    // The mech's missiles trail smoke puffs at every speed, never thrust smoke.
    uint8_t missiles_puff_smoke;
    // Its beam sounds (stage sounds 48 and 49) repeat at most every 20 frames.
    uint8_t slow_beam_sounds;
    // The camera: during the scripted entrance the view drifts down to
    // camera_drift_scroll_y and the lead eases to 0; while the timeline runs
    // from 120 to 1000 the view is lifted; the entrance's first frame snaps
    // the mech to the ground.
    uint8_t camera_drifts;
    double camera_drift_scroll_y;
    uint8_t timeline_lifts_camera;
    uint8_t entrance_snaps_to_ground;
    // Its scripted entrance walks the mech right at the entrance pace
    // throughout, whatever the phase.
    uint8_t entrance_walks_right;
    // The boss leaves the field itself: the stage ends on the frame it is won.
    uint8_t clears_when_boss_won;
};

// The row of a stage. A number without a row (never reached in play) gets a
// plain row: its own files, phase play, the previous timer, the default
// divisors.
StageRow stage_row(int stage);
