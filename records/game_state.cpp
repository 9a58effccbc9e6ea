// The player's mech record, the stage-state globals and their resets for a
// new run and for the start of a stage.
#include "records/game_state.h"

#include <algorithm>

#include "platform/runtime.h"
#include "records/run_state.h"
#include "records/stage_table.h"

PlayerState player;
int16_t player_landing_dip;

int16_t stage_number;
int16_t stage_area;
int16_t stage_phase;
int32_t stage_timer;
int16_t boss_state;
uint8_t boss_fight;
uint8_t boss_triggers[3];
uint8_t left_triggers[3];
int16_t midboss_done;
uint8_t map_barrier_cleared;
int16_t difficulty;
int16_t difficulty_rank;
int16_t asset_half;
int32_t stage_timeline;
int32_t stage_event_value;
int16_t screen_flash;
int16_t background_fade;
double scroll_speed_y;
uint8_t effects_no_gravity;
uint8_t kill_launched_units;
int32_t enemy_gauge_value[2];
int32_t enemy_gauge_max[2];
int16_t boss_draw_slots[2];
int16_t far_parallax_divisor;
int16_t middle_parallax_divisor;
double scroll_x, scroll_y;
int32_t camera_lead_x, camera_lead_y;
int32_t camera_floor_y;
int32_t play_frame;
int16_t yes_no_cursor;

namespace {

constexpr int16_t SHIELD_CIRCLE_RADIUS = 12;
constexpr double BODY_TOP_EXTENT = 20.0;
constexpr double BODY_BOTTOM_EXTENT = 42.0;
// The circles are stacked down the body: offsets 0, 16 and 30 with radii 15, 10 and 10 cover -15
// to 40 and each overlaps the next, so there is no gap between them.
constexpr int16_t BODY_RADII[3] = {15, 10, 10};
constexpr int16_t BODY_OFFSETS_Y[3] = {0, 16, 30};

constexpr int16_t NO_BOSS_DRAW_SLOT = 999;
constexpr unsigned STAGE_RANDOM_SEED = 1;

constexpr int16_t READY_ACTION = 18;
constexpr int16_t SHIELD_REST_ANGLE = 256;
constexpr int16_t POD_REST_ANGLE = 768;
constexpr int16_t BEAM_REST_ANGLE = 256;
constexpr int16_t BEAM_CAP_NONE = 9999;
constexpr int32_t TURN_SETTLED = 5;
constexpr int16_t GAIT_A_START = 256;
constexpr int16_t GAIT_B_START = 768;
constexpr int16_t LEG_FRAME_STANDING = 6;

void reset_stage_counters() {
    yes_no_cursor = 1;
    scene_frame = 0;
    play_frame = 0;
    end_countdown = 0;
    stage_area = 1;
    paused = 0;
    stage_event_value = 0;
}

void apply_stage_row(const StageRow& row) {
    // The fixed seed makes the stage begin with the same random sequence on each run; a row
    // without the flag carries on the sequence already under way.
    if (row.reseeds_random) rt::srand(STAGE_RANDOM_SEED);
    stage_phase = row.starting_phase;
    // STAGE_TIMER_KEPT is a marker, not a time: the timer then runs on from the value it had
    // before this stage.
    if (row.timer_frames != STAGE_TIMER_KEPT) stage_timer = row.timer_frames;
    stage_timeline = row.timeline_start;
    scroll_speed_y = row.scroll_speed_y;
    far_parallax_divisor = row.far_parallax_divisor;
    middle_parallax_divisor = row.middle_parallax_divisor;
    effects_no_gravity = row.effects_no_gravity;
}

void reset_player_hurt_and_pose() {
    player.hurt = 0;
    player.hurt_frames = 0;
    player.invulnerable_frames = 0;
    player.turn_counter = TURN_SETTLED;
    player.turn_direction = 0;
    player.facing = MECH_FACING_RIGHT;
    player.torso_angle = 0;
    player.facing_settled_frames = 0;
    player.body_angle = 0;
    player.ground_slope = 0;
    player.aim_angle = 0;
    player.aim_target = 0;
    // Angles count 1024 steps to a turn with 256 pointing down, so the shield rests a quarter turn
    // from the aim's 0.
    player.shield_angle = SHIELD_REST_ANGLE;
    player.airborne_frames = 0;
    player.boost_heat = 0;
    player.heat_delay = 0;
    player.boost_flame_frame = 0;
    player.boosting = 0;
    player.boost_armed = 0;
    player.air_pose = 0;
    player.landing_timer = 0;
    // The dip is derived from the landing timer but stored outside the record, so it has to be
    // cleared along with it or the sprite could start the stage lowered.
    player_landing_dip = 0;
    player.crouch = 0;
    player.dash_timer = 0;
    player.dash_flame = 0;
    player.tap_timer = 0;
    player.action = READY_ACTION;
}

void reset_player_shield_and_melee() {
    player.shield_up = 0;
    player.shield_hold = -1;
    player.shield_intact = 1;
    player.shield_hit_points = SHIELD_FULL_STRENGTH;
    player.shield_cooldown = 0;
    player.shield_flash_frame = 0;
    player.shield_glow = 0;
    player.shield_hit_angle = 0;
    player.shield_hit_x = 0.0;
    player.shield_hit_y = 0.0;
    player.shield_glow_rising = 0;
    // Only the centres are cleared. The shield radii are set once per run in reset_new_game and
    // must survive a stage change.
    for (int i = 0; i < 4; ++i) {
        player.shield_x[i] = 0;
        player.shield_y[i] = 0;
    }
    player.melee_active = 0;
    player.blocked = 0;
    player.melee_angle = 0;
    player.melee_level = 0;
    player.melee_x = 0.0;
    player.melee_y = 0.0;
    for (int i = 0; i < 3; ++i) {
        // A radius of 0 switches the circle off for the swept overlap, which returns false for any
        // radius that is not positive.
        player.block_radius[i] = 0;
        player.block_x[i] = 0;
        player.block_y[i] = 0;
    }
}

void reset_player_weapons_and_motion() {
    player.special_gauge = 0;
    player.special_fire_frames = 0;
    player.special_active = 0;
    // The rest angles depend on the special weapon, so the weapon must be chosen before this reset
    // runs. With the beam cannon the pod points up (768) and the beam down (256); otherwise both
    // are 0.
    const bool beam_cannon = player.special_weapon == SPECIAL_BEAM_CANNON;
    player.pod_angle = beam_cannon ? POD_REST_ANGLE : 0;
    player.beam_angle = beam_cannon ? BEAM_REST_ANGLE : 0;
    player.special_firing = 0;
    player.beam_cap = BEAM_CAP_NONE;
    player.beam_steps = 0;
    player.beam_steps_last = 0;
    player.missile_count = 0;
    player.knockback_speed = 0.0;
    player.knockback_angle = 0;
    player.gun_recoil = 0.0;
    player.vx = 0.0;
    player.vy = 0.0;
    player.walk_speed = 0.0;
    player.move_speed = 0.0;
    player.fire_request = 0;
    player.fire_hold = 0;
    player.main_cooldown = 0;
    player.special_cooldown = 0;
    player.reload = 0;
    player.burst_count = 0;
    player.motion_code = 0;
    // The two gaits start 512 steps apart, half a turn, so that they run in opposite phase; both
    // leg frames still begin on the standing frame.
    player.gait_a = GAIT_A_START;
    player.gait_b = GAIT_B_START;
    player.leg_frame_a = LEG_FRAME_STANDING;
    player.leg_frame_b = LEG_FRAME_STANDING;
    player.gait_bob = 0.0;
}

}  // namespace

// Touches no field of the player record, so it can run before or after reset_player_for_stage.
void reset_boss_and_view_globals() {
    boss_state = BOSS_STATE_NONE;
    boss_fight = 0;
    for (int i = 0; i < 2; ++i) {
        enemy_gauge_max[i] = 0;
        enemy_gauge_value[i] = 0;
    }
    screen_flash = 0;
    background_fade = 0;
    fast_forward = 0;
    fast_forward_phase = 0;
    return_to_title = 0;
    camera_floor_y = 0;
    // Restored together with the fast-forward flags, so that a stage begins at the normal frame
    // period.
    frame_wait_ms = FRAME_PERIOD_MS;
    boss_draw_slots[0] = NO_BOSS_DRAW_SLOT;
    boss_draw_slots[1] = NO_BOSS_DRAW_SLOT;
    kill_launched_units = 0;
}

// A playing demo replay overrides the menu. Otherwise the first menu cursor is returned as it
// stands, so that menu's rows must keep the order of the MODE_ values.
int16_t get_game_mode() {
    if (demo_replay_playing) return MODE_REPLAY;
    return menu_cursors[0];
}

// The control check is played on normal whatever was selected, and the stored difficulty is left
// alone for the next game. Read the difficulty through here rather than from the global, or that
// rule is lost.
int16_t get_difficulty() {
    if (get_game_mode() == MODE_CONTROL_CHECK) return DIFFICULTY_NORMAL;
    return difficulty;
}

// A stray value lands on the nearest end: -1 gives easy and 7 gives insane.
int difficulty_slot() { return std::clamp<int>(get_difficulty(), DIFFICULTY_EASY, DIFFICULTY_INSANE); }

// Sets what the stage resets below leave alone: score, rank, power, armour and the sizes of the
// body and shield circles. These therefore carry over from stage to stage, and calling this
// between stages would refill the armour and wipe the score.
void reset_new_game() {
    player.score = 0;
    difficulty_rank = 0;
    player.power = 0;
    player.hit_points = FULL_ARMOUR;
    for (int i = 0; i < 3; ++i) {
        player.body_radius[i] = BODY_RADII[i];
        player.body_dx[i] = 0;
        player.body_dy[i] = BODY_OFFSETS_Y[i];
    }
    for (int i = 0; i < 4; ++i) player.shield_radius[i] = SHIELD_CIRCLE_RADIUS;
    player.body_top_extent = BODY_TOP_EXTENT;
    player.body_bottom_extent = BODY_BOTTOM_EXTENT;
}

// The counters and the row's values are separate globals, so neither step undoes the other. The
// stage number is not set here.
void reset_stage_globals(const StageRow& row) {
    reset_stage_counters();
    apply_stage_row(row);
}

// The three parts write separate fields and leave position, armour, chosen weapons and special
// stock as they are. The special weapon must already be set, because the last part reads it.
void reset_player_for_stage() {
    reset_player_hurt_and_pose();
    reset_player_shield_and_melee();
    reset_player_weapons_and_motion();
}
