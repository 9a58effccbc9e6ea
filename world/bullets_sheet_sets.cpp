// The bullets whose behaviour depends on the enemy sheet set that is loaded:
// shells and their fragments, bombs whose runners leave ground bursts, the
// erupting shell and its fire blobs, straight shots with trails, the blast of
// the explosive shot, the wall-bouncing bullet and the homing missile.
#include <algorithm>
#include <cstdlib>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/bullet_kinds.h"
#include "world/collision.h"
#include "world/effects.h"

namespace {

// Launch and landing sounds.
constexpr int SOUND_GUN = SOUND_ENEMY_SHOT_1;
constexpr int SOUND_FIRE_BLOB = SOUND_EXPLOSION_MEDIUM;
constexpr int SOUND_BLAST = SOUND_EXPLOSION_SMALL;
constexpr int SOUND_BOMB_LANDS = SOUND_BOMBARDMENT;
constexpr int SOUND_HEAVY = SOUND_ENEMY_SHOT_2;
constexpr int SOUND_SHELL = SOUND_ENEMY_SHOT_3;
constexpr int SOUND_MISSILE = SOUND_ENEMY_SHOT_5;

constexpr int16_t EFFECT_PUFF = 1;
constexpr int16_t EFFECT_MEDIUM_PUFF = 2;
constexpr int16_t EFFECT_SMALL_PUFF = 3;
constexpr int16_t EFFECT_SHELL_SMOKE = 16;
constexpr int16_t EFFECT_TRAIL_SMOKE = 17;
constexpr int16_t EFFECT_EXHAUST = 18;
constexpr int16_t EFFECT_BULLET_SMOKE = 29;
constexpr int16_t EFFECT_IMPACT_PLUME = 33;
constexpr int16_t EFFECT_EMBER = 34;

// These numbers select the kind that spawn_enemy_bullet makes. The ground burst has a different
// number in each sheet set, 15 in the first and 1 in the second, so the bomb code takes it from
// its GroundWave instead of naming one constant.
constexpr int KIND_FIRE_BLOB = 5;
constexpr int KIND_FRAGMENT = 13;
constexpr int KIND_BLAST = 14;
constexpr int KIND_FIRST_SET_BURST = 15;
constexpr int KIND_SECOND_SET_BURST = 1;

// The looping flight animations run over frames 4 to 7: going past 7 returns them to 4. Fire blobs
// and blasts start at frame 0 instead, play through once and are freed after 7.
constexpr int16_t FLIGHT_FIRST_FRAME = 4;
constexpr int16_t FLIGHT_LAST_FRAME = 7;
// Goes into param of the second half of a splitting bomb. It equals the 1 that a landing bomb
// writes into its own param, so both halves pass the same "param > 0" tests and count as already
// on the ground.
constexpr int16_t TWIN = 1;

// Smoking shell.
constexpr int16_t SMOKING_SHELL_RADIUS = 4;
constexpr double SHELL_SMOKE_SPEED = 1.0;
constexpr double PLUME_SPEED = 1.0;

// Apex-burst shell: a fan of fragments pointing upward.
constexpr int16_t BURST_SHELL_RADIUS = 8;
constexpr int16_t BURST_SHELL_DAMAGE = 14;
constexpr double APEX_FRAGMENT_SPEED = 2.5;
// Steps of 32 centred on 768, which is straight up, so the fan opens 128 units to each side. The
// number of entries must stay equal to FRAGMENT_COUNT, since the fan is spawned with that count.
constexpr int16_t APEX_FRAGMENT_ANGLES[] = {640, 672, 704, 736, 768, 800, 832, 864, 896};
constexpr double BURST_SMOKE_SPEED = 1.0;

// Timed-burst shell: fragments all round.
constexpr int16_t TIMED_BURST_FRAMES = 58;
constexpr double TIMED_FRAGMENT_SPEED = 2.0;
// Steps of 64 from 512 through straight up (768) to 0, which follows 960 after the wrap at 1024.
// The two ends are the two horizontal directions. This table too must hold FRAGMENT_COUNT entries.
constexpr int16_t TIMED_FRAGMENT_ANGLES[] = {512, 576, 640, 704, 768, 832, 896, 960, 0};
constexpr int FRAGMENT_COUNT = 9;

// Bouncing shell.
constexpr int16_t BOUNCING_SHELL_RADIUS = 9;
constexpr int16_t BOUNCING_SHELL_DAMAGE = 12;

// Erupting shell and its fire blobs.
constexpr int16_t ERUPTING_SHELL_RADIUS = 16;
constexpr int16_t ERUPTING_SHELL_DAMAGE = 14;
constexpr int MORTAR_MARGIN = 200;
// The wider margin applies when the shells start on the ground, 200 otherwise. Shell and fire
// blobs choose by the same test, and each uses its choice both for the birth check and as its
// margin in flight.
constexpr int LANDED_SHELL_MARGIN = 400;
constexpr double ERUPTION_GROUND_Y = 1600.0;
constexpr int16_t ERUPTION_FADE_STEP = 4;
constexpr int16_t ERUPTION_FRAMES = 120;
constexpr int16_t GROUND_ERUPTION_FRAMES = 60;
constexpr int16_t ERUPTION_WARNING_FROM = 61;
constexpr int16_t ERUPTION_WARNING_FRAME = 6;
constexpr int ERUPTING_SPIN_STEP = 32;
constexpr int16_t ERUPTION_SHAKE_FRAMES = 6;
constexpr int16_t ERUPTION_ANGLE = 768;
// One speed for each blob of an eruption, fastest first. Both tables must keep ERUPTION_BLOBS
// entries, because erupt() indexes whichever it picked up to that count.
constexpr double GROUND_ERUPTION_SPEEDS[] = {18, 16, 14, 12, 10, 8, 6, 4, 2};
constexpr double ERUPTION_SPEEDS[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr int ERUPTION_BLOBS = 9;
constexpr int16_t FIRE_BLOB_RADIUS = 16;
// Divides the launch speed when a blob's own gravity is set: a blob of speed 6.4 falls with
// exactly SHELL_GRAVITY, one of speed 3.2 with half of it.
constexpr double FIRE_BLOB_GRAVITY_DIVISOR = 6.4;
constexpr int16_t FIRE_BLOB_ALPHA = 192;
constexpr int FIRE_BLOB_FRAME_STEP = 4;

// Splitting slider and the ground-wave bombs.
constexpr int16_t SLIDER_RADIUS = 9;
constexpr int16_t SLIDER_DAMAGE = 12;
// Subtracting an angle from this mirrors it left to right: 1536 - 640 = 896, while straight up
// stays put, 1536 - 768 = 768.
constexpr int MIRROR_ANGLE_SUM = 1536;
constexpr int16_t BOMB_RADIUS = 4;
constexpr int16_t BOMB_DAMAGE = 14;
constexpr int16_t BOMB_MARGIN = 200;
constexpr int16_t RUNNER_RADIUS = 24;
constexpr double RUNNER_CIRCLE_SPACING = 4.0;
constexpr int RUNNER_BURST_SPACING = 6;
constexpr int16_t FIRST_SET_RUNNER_FRAMES = 32;
constexpr int16_t SECOND_SET_RUNNER_FRAMES = 120;
constexpr int16_t BOMB_UP_ANGLE = 768;
constexpr int16_t BOMB_DOWN_ANGLE = 256;
constexpr int BOMB_TURN_STEP = 4;

// Ground burst: its hit circles by frame, as (radius, height above G).
constexpr int16_t GROUND_BURST_DAMAGE = 13;
constexpr double GROUND_BURST_DRAW_RISE = 68.0;
constexpr int16_t GROUND_BURST_LAST_FRAME = 8;
struct BurstCircle {
    // A radius of NO_CIRCLE means there is no circle in that place.
    int16_t radius;
    // Added to the ground y. Since y grows downward, a negative value lies above the ground: {24,
    // -24} is a circle of radius 24 centred 24 above it, {25, 6} one centred 6 below.
    double dy;
};
constexpr BurstCircle NONE = {NO_CIRCLE, 0.0};
// One row for each animation frame from 0, with the shapes for hit circles 1 and 2. The single low
// circle of the first two frames becomes a stacked pair as the fire rises.
constexpr BurstCircle GROUND_BURST_CIRCLES[][2] = {
    {{20, 9}, NONE}, {{25, 5}, NONE}, {{24, -24}, {25, 6}}, {{28, -36}, {36, 0}}, {{21, -30}, {21, -1}},
};
// Must equal the number of rows above. The animation runs on to frame 8, so in frames 5 to 8 the
// burst is still shown but has no circles to hit with.
constexpr int GROUND_BURST_CIRCLE_FRAMES = 5;

// Straight shots.
constexpr int16_t SMALL_SHOT_RADIUS = 4;
constexpr int16_t SHOT_DAMAGE = 12;
constexpr int SPINNING_SHOT_STEP = 64;
constexpr double EXPLOSIVE_EMBER_SPEED = 3.0;
constexpr int BLASTS_PER_SHOT = 2;
constexpr int16_t BLAST_RADIUS = 35;
constexpr int16_t BLAST_DAMAGE = 21;
constexpr int16_t BLAST_START_SCALE = 20;
constexpr int16_t BLAST_GROWTH = 12;
constexpr int16_t BLAST_FADE_GROWTH = 24;
constexpr int16_t BLAST_FADE_SHRINK = 2;
constexpr int16_t BLAST_MAX_SCALE = 160;
// Hit radius for each 100 percent of scale. At the largest scale, 160, the radius is 160 * 21 /
// 100 = 33 after truncation.
constexpr int BLAST_RADIUS_PER_SCALE = 21;
constexpr int BLAST_FRAME_STEP = 6;
constexpr int16_t BLAST_HARMLESS_FRAME = 6;
constexpr int16_t MEDIUM_SHOT_RADIUS = 6;
constexpr int16_t SPARK_RADIUS = 8;
constexpr int16_t SPARK_MARGIN = 200;
constexpr int SPARK_EMBER_SPREAD = 16;

// Wall-bouncing bullet, between the walls of the stage-3 spider's shaft.
constexpr double BOUNCE_LEFT_WALL = 440.0;
constexpr double BOUNCE_RIGHT_WALL = 840.0;
constexpr double BOUNCE_FLOOR = 1400.0;

// Homing missile.
constexpr double MISSILE_LAUNCH_SPEED = 5.6;
constexpr double MISSILE_BRAKE = 0.2;
constexpr double MISSILE_TURN_ACCEL = 0.01;
constexpr double MISSILE_TURN_SPEED = 0.4;
constexpr double MISSILE_CHASE_ACCEL = 0.2;
constexpr double MISSILE_CHASE_SPEED = 3.6;
constexpr int16_t MISSILE_BRAKING = 0;
constexpr int16_t MISSILE_TURNING = 1;
constexpr int16_t MISSILE_CHASING = 2;
// The turn rate grows by one every 3 frames while the missile gathers speed and drops by one every
// 5 while it chases, so the sharpest turning comes around the change from one phase to the other.
constexpr int MISSILE_TURN_GAIN_FRAMES = 3;
constexpr int MISSILE_TURN_DECAY_FRAMES = 5;
constexpr double MISSILE_TRAIL_SPEED = 1.0;

// The first call of most kinds here: flying with circle 0 and damage, the
// velocity along the spawn angle, freed when born outside the view.
void begin_plain_shot(EnemyBullet& bullet, int16_t radius, int16_t damage, int sound) {
    begin_bullet(bullet, radius, 1, 0);
    set_velocity_along(bullet, bullet.speed, bullet.angle);
    bullet.damage = damage;
    free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, sound);
}

// Shells may leave the view upward and fall back.
void begin_shell(EnemyBullet& bullet, int16_t radius, int16_t damage, int sound) {
    begin_bullet(bullet, radius, 1, 0);
    set_velocity_along(bullet, bullet.speed, bullet.angle);
    bullet.top_edge_counts = 0;
    bullet.damage = damage;
    free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, sound);
}

// The position moves with the old velocity before gravity is added, and the sprite is turned after
// that, so it points along the step the next frame will make. Changing the order shifts the whole
// arc.
void fall_and_turn(EnemyBullet& bullet, double gravity) {
    move_bullet(bullet);
    bullet.vy += gravity;
    turn_sprite_along_velocity(bullet);
}

// Just changes the state. The rest of the caller's active step still runs this frame, and the
// dying branch takes over on the next update.
void impact_when_meeting_map(EnemyBullet& bullet) {
    if (bullet_meets_map(bullet)) bullet.state = STATE_DYING;
}

// The plain flight: move, end at the map, frames 4..7; then the impact.
void straight_shot_update(int16_t slot, int16_t radius, int16_t damage, int sound) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    if (bullet.state == STATE_NEW) {
        begin_plain_shot(bullet, radius, damage, sound);
    } else if (bullet.state == STATE_ACTIVE) {
        move_bullet(bullet);
        impact_when_meeting_map(bullet);
        step_flight_frames(bullet);
    } else if (bullet.state == STATE_DYING) {
        step_impact_animation(bullet);
    }
}

// Reflects a direction about the vertical and wraps it into the angle range: 640 gives 896, and 0
// gives 1536, which wraps to 512.
int16_t mirrored_angle(int16_t angle) { return static_cast<int16_t>(wrap_angle(MIRROR_ANGLE_SUM - angle)); }

// A landing bomb's twin slides the other way from the same point.
int16_t spawn_twin(const EnemyBullet& bullet, double speed) {
    const int16_t twin =
        spawn_enemy_bullet(bullet.kind, mirrored_angle(bullet.base_angle), speed, bullet.x, bullet.y, 0);
    if (twin < 0) return twin;
    // Set here because the twin's own first update writes vx alone, and param tells that update to
    // take the speed, sign included, as motion along x. Without param the twin would fly off along
    // its angle and land again.
    enemy_bullet_pool[twin].vy = 0.0;
    enemy_bullet_pool[twin].param = TWIN;
    return twin;
}

// ---- ground-wave bombs -------------------------------------------------------

struct GroundWave {
    int burst_kind;
    int16_t runner_frames;
    double run_speed_divisor;
    bool turns_over;  // the first set's bomb turns over at the top of its arc
};
constexpr GroundWave FIRST_SET_WAVE = {KIND_FIRST_SET_BURST, FIRST_SET_RUNNER_FRAMES, 1.0, true};
constexpr GroundWave SECOND_SET_WAVE = {KIND_SECOND_SET_BURST, SECOND_SET_RUNNER_FRAMES, 2.0, false};

void spawn_ground_burst(const GroundWave& wave, double x, double ground_y) {
    spawn_enemy_bullet(wave.burst_kind, 0, 0.0, x, ground_y, 0);
}

// Steps a landed bomb, which now serves as an unseen runner dropping bursts. Its damage is zero,
// so the harm comes from the bursts, but it keeps hit circles so that something in its way can
// still stop it.
void run_along_ground(EnemyBullet& bullet, const GroundWave& wave) {
    // Landing left param at 1, so the first running frame makes it 2. Bursts fall on multiples of
    // 6: a first-set runner drops five, at 6, 12, 18, 24 and 30, and is freed at 33. A second-set
    // runner drops twenty and is freed at 121.
    ++bullet.param;
    bullet.frame = -1;
    bullet.damage = 0;
    bullet.angle = 0;
    // The circles are stacked upward from the runner's position, each 4 higher than the one
    // before, and are placed again every frame because the runner moves.
    for (int i = 0; i < ENEMY_BULLET_CIRCLES; ++i) {
        bullet.hit_radius[i] = RUNNER_RADIUS;
        bullet.hit_x[i] = bullet.x;
        bullet.hit_y[i] = bullet.y - i * RUNNER_CIRCLE_SPACING;
    }
    // The caller adds gravity before it knows whether the bomb is running. Clearing vy here
    // cancels that, so y stays level while work_b, the height for the bursts, sinks on its own.
    bullet.vy = 0.0;
    bullet.work_b += HEAVY_GRAVITY;  // the burst point sinks a little every frame
    if (bullet.param % RUNNER_BURST_SPACING == 0) spawn_ground_burst(wave, bullet.x, bullet.work_b);
    if (bullet.param > wave.runner_frames) free_bullet(bullet);
}

// Picks the falling bomb's frame and sprite angle. A bomb that does not turn over loops through 4
// to 7 and points along its velocity. One that does plays the turn as an animation, with variant
// marking which half of it is under way.
void turn_falling_bomb(EnemyBullet& bullet, const GroundWave& wave) {
    if (!wave.turns_over) {
        if (on_frame_multiple(bullet, BOMB_TURN_STEP)) ++bullet.frame;
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        turn_sprite_along_velocity(bullet);
        return;
    }
    // Rising, the bomb holds frame 7 pointing up. Once it falls, the frames count down from 7 to 4
    // with the angle unchanged, then variant becomes 1, the angle flips to down and the frames
    // count back up to 7, where they stay.
    if (bullet.vy < 0.0) {
        bullet.angle = BOMB_UP_ANGLE;
        bullet.frame = FLIGHT_LAST_FRAME;
    } else if (bullet.variant == 0) {
        if (on_frame_multiple(bullet, BOMB_TURN_STEP)) --bullet.frame;
        if (bullet.frame <= FLIGHT_FIRST_FRAME) {
            bullet.frame = FLIGHT_FIRST_FRAME;
            bullet.variant = 1;
        }
    } else {
        bullet.angle = BOMB_DOWN_ANGLE;
        if (on_frame_multiple(bullet, BOMB_TURN_STEP)) ++bullet.frame;
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_LAST_FRAME;
    }
}

// Turns a falling bomb into a runner and makes its twin. From here param above zero means running,
// and work_b holds the ground height where bursts will appear.
void land_bomb(EnemyBullet& bullet) {
    bullet.vy = 0.0;
    bullet.param = 1;
    bullet.age = 0;
    // Lifts the bomb one unit off the ground it has just touched. It must come before work_b is
    // set and the twin is spawned, since both take this y.
    bullet.y -= 1.0;
    bullet.work_b = bullet.y;
    bullet.vx = bullet.work_a;  // the bomb always runs toward positive x
    const int16_t twin = spawn_twin(bullet, -bullet.vx);
    if (twin >= 0) {
        // The twin's own first update leaves age and work_b alone, so they are set from here.
        // Without work_b its bursts would appear at whatever height the slot happened to hold.
        enemy_bullet_pool[twin].age = 0;
        enemy_bullet_pool[twin].work_b = enemy_bullet_pool[twin].y;
    }
    request_sound(SOUND_BOMB_LANDS);
    spawn_effect_at_bullet(EFFECT_PUFF, bullet);
}

// The first frame of a bomb that splits in two where it lands (the splitting
// slider, the ground-wave bombs): its circle and damage; a twin, made where
// the first one touched, starts moving along x at its speed, the first one
// along its angle; born farther off the view than the margin, it is freed,
// else it sounds.
void start_splitting_bomb(EnemyBullet& bullet, int16_t radius, int16_t damage, int birth_margin) {
    begin_bullet(bullet, radius, 1, 0);
    bullet.base_angle = bullet.angle;
    // Relies on begin_bullet leaving param, speed and vy as the spawner set them. The twin's speed
    // carries a sign, so a negative one sends it toward negative x.
    if (bullet.param == TWIN) {
        bullet.vx = bullet.speed;
    } else {
        set_velocity_along(bullet, bullet.speed, bullet.angle);
    }
    bullet.top_edge_counts = 0;
    bullet.damage = damage;
    free_when_born_off_screen(bullet, birth_margin, 1, SOUND_HEAVY);
}

// Runs both sets' bombs, with the differences passed in through wave. The active state covers
// falling and running, told apart by param: 0 while in the air, above 0 on the ground.
void ground_wave_bomb_update(int16_t slot, const GroundWave& wave) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        start_splitting_bomb(bullet, BOMB_RADIUS, BOMB_DAMAGE, WIDE_BIRTH_MARGIN);
        // The running speed is worked out now and kept in work_a until the landing, because vx
        // holds the sideways part of the throw while the bomb is in the air.
        bullet.work_a = bullet.speed / wave.run_speed_divisor;
        bullet.variant = 0;
        bullet.margin = BOMB_MARGIN;
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        bullet.vy += HEAVY_GRAVITY;
        if (bullet.param > 0) {
            run_along_ground(bullet, wave);
        } else {
            turn_falling_bomb(bullet, wave);
            if (bullet_meets_map(bullet)) land_bomb(bullet);
        }
        break;
    case STATE_DYING:
        // A bomb stopped in the air gives a puff and then plays the impact animation. A runner has
        // no impact animation, so it is freed at once.
        if (bullet.param == 0) {
            spawn_effect_at_bullet(EFFECT_MEDIUM_PUFF, bullet);
            bullet.state = BULLET_STATE_AFTER_BURST;
        } else {
            // A runner stopped by the mech or the shield leaves its burst there.
            spawn_ground_burst(wave, bullet.x, bullet.work_b + HEAVY_GRAVITY);
            free_bullet(bullet);
        }
        break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

void place_ground_burst_circles(EnemyBullet& bullet) {
    const double ground = bullet.work_a;
    // Circle 0 is left out: a ground burst hits with circles 1 and 2 alone. Frames outside the
    // table give NONE, which switches a circle off, and its position is then left as it was.
    for (int circle = 1; circle <= 2; ++circle) {
        BurstCircle shape = NONE;
        if (bullet.frame >= 0 && bullet.frame < GROUND_BURST_CIRCLE_FRAMES) {
            shape = GROUND_BURST_CIRCLES[bullet.frame][circle - 1];
        }
        bullet.hit_radius[circle] = shape.radius;
        if (shape.radius != NO_CIRCLE) {
            bullet.hit_x[circle] = bullet.x;
            bullet.hit_y[circle] = ground + shape.dy;
        }
    }
}

// ---- eruptions -------------------------------------------------------------------

bool ground_eruptions() { return stage_bullets().ground_eruptions; }
bool shells_start_landed() { return stage_bullets().shells_start_landed; }

// Runs once for each shell, since it moves the state on. All the blobs start at the same point and
// go straight up, and their different speeds spread them into a column.
void erupt(EnemyBullet& bullet) {
    const double* speeds = ERUPTION_SPEEDS;
    if (ground_eruptions()) {
        start_screen_shake(ERUPTION_SHAKE_FRAMES);
        speeds = GROUND_ERUPTION_SPEEDS;
    }
    for (int i = 0; i < ERUPTION_BLOBS; ++i) {
        spawn_enemy_bullet(KIND_FIRE_BLOB, ERUPTION_ANGLE, speeds[i], bullet.x, bullet.y, 0);
    }
    spawn_effect_at_bullet(EFFECT_PUFF, bullet);
    bullet.state = BULLET_STATE_AFTER_BURST;
}

// param is 0 in flight and counts frames from 1 on the ground. Landing and counting are separate
// tests, so a shell that touches down is already at 2 when this call ends.
void erupting_shell_flight(EnemyBullet& bullet) {
    if (bullet.param < 1) {
        move_bullet(bullet);
        bullet.vy += HEAVY_GRAVITY;
        if (bullet_meets_map(bullet)) {
            bullet.vx = bullet.vy = 0.0;
            bullet.param = 1;
            bullet.y = ERUPTION_GROUND_Y;  // wherever it touched down
        }
    }
    if (bullet.param > 0) {
        // A shell that started at alpha 0 on the ground gains 4 a frame and reaches the 60 count
        // after 59 steps, at alpha 236.
        if (ground_eruptions()) bullet.alpha = static_cast<int16_t>(bullet.alpha + ERUPTION_FADE_STEP);
        if (bullet.alpha > 255) bullet.alpha = 255;
        ++bullet.param;
        // A shell that starts on the ground waits half as long, and its count ends at 60, just
        // before the warning would begin at 61.
        const int16_t erupts_at = shells_start_landed() ? GROUND_ERUPTION_FRAMES : ERUPTION_FRAMES;
        if (bullet.param >= erupts_at) bullet.state = STATE_DYING;
    }
    const bool flying = bullet.param < 1;
    if (on_frame_multiple(bullet, 3)) {
        ++bullet.frame;
        if (flying) spawn_smoke_puff(EFFECT_SHELL_SMOKE, bullet, 0.0);
    }
    if (flying) bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle - ERUPTING_SPIN_STEP));
    // Held still until the warning before the eruption.
    if (bullet.param < ERUPTION_WARNING_FROM) {
        if (bullet.frame > FLIGHT_FIRST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
    } else if (bullet.frame > FLIGHT_LAST_FRAME) {
        bullet.frame = ERUPTION_WARNING_FRAME;
    }
}

void fire_blob_fall(EnemyBullet& bullet) {
    move_bullet(bullet);
    bullet.vy += bullet.work_a;
}

}  // namespace

// ---- shells ----------------------------------------------------------------------

void half1_smoking_shell_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW: begin_shell(bullet, SMOKING_SHELL_RADIUS, 10, SOUND_SHELL); break;
    case STATE_ACTIVE:
        fall_and_turn(bullet, SHELL_GRAVITY);
        // Smoke is left on every third frame, at the position after the move. The plume further
        // down belongs to the dying state, which lasts one update, so it appears once.
        if (on_frame_multiple(bullet, 3)) spawn_smoke_puff(EFFECT_BULLET_SMOKE, bullet, SHELL_SMOKE_SPEED);
        impact_when_meeting_map(bullet);
        step_flight_frames(bullet);
        break;
    case STATE_DYING:
        spawn_effect(EFFECT_IMPACT_PLUME, bullet.x, bullet.y, 0, 0, PLUME_SPEED, UPPER_EFFECT_LAYER);
        bullet.state = BULLET_STATE_AFTER_BURST;
        break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

namespace {

// A shell that bursts into a fan of nine fragments: its own flight decides
// when (STATE_DYING), then the burst's puff and the fan, then the impact.
struct BurstShell {
    // Called on every active frame. It moves the bullet and sets STATE_DYING when the burst is
    // due.
    void (*fly)(EnemyBullet& bullet);
    void (*puff)(const EnemyBullet& bullet);
    // Together with the angle table this describes the fan. The table must hold FRAGMENT_COUNT
    // angles, as no length is stored beside it.
    double fragment_speed;
    const int16_t* fragment_angles;
    bool counts_frames;  // param counts its flight frames from 0
};

// Two things can end the flight, the shell's own rule and the map. Both lead to STATE_DYING, so a
// shell that hits the ground early still throws its full fan from where it struck.
void run_burst_shell(int16_t slot, const BurstShell& shell) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_shell(bullet, BURST_SHELL_RADIUS, BURST_SHELL_DAMAGE, SOUND_SHELL);
        if (shell.counts_frames) bullet.param = 0;
        break;
    case STATE_ACTIVE:
        shell.fly(bullet);
        impact_when_meeting_map(bullet);
        step_flight_frames(bullet);
        break;
    case STATE_DYING:
        shell.puff(bullet);
        spawn_bullet_fan(KIND_FRAGMENT, shell.fragment_speed, shell.fragment_angles, FRAGMENT_COUNT, bullet.x,
                         bullet.y);
        bullet.state = BULLET_STATE_AFTER_BURST;
        break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

// Lobbed, trailing smoke; it bursts at the top of its arc.
void fly_to_apex(EnemyBullet& bullet) {
    fall_and_turn(bullet, LOB_GRAVITY);
    if (on_frame_multiple(bullet, 3)) spawn_smoke_puff(EFFECT_TRAIL_SMOKE, bullet, BURST_SMOKE_SPEED);
    // vy is tested after gravity has been added, so the burst comes on the frame the climb ends. A
    // shell launched level or downward bursts on its first flight frame.
    if (bullet.vy >= 0.0) bullet.state = STATE_DYING;
}

void apex_puff(const EnemyBullet& bullet) {
    spawn_effect(EFFECT_SHELL_SMOKE, bullet.x, bullet.y, 0, 0, BURST_SMOKE_SPEED, UPPER_EFFECT_LAYER);
}

// Straight; it bursts after its time.
void fly_timed(EnemyBullet& bullet) {
    move_bullet(bullet);
    ++bullet.param;
    // param starts at 0 and is raised before the test, so the burst is called for on the 59th
    // flight frame.
    if (bullet.param > TIMED_BURST_FRAMES) bullet.state = STATE_DYING;
}

void timed_puff(const EnemyBullet& bullet) { spawn_effect_at_bullet(EFFECT_MEDIUM_PUFF, bullet); }

const BurstShell APEX_BURST_SHELL = {fly_to_apex, apex_puff, APEX_FRAGMENT_SPEED, APEX_FRAGMENT_ANGLES, false};
const BurstShell TIMED_BURST_SHELL = {fly_timed, timed_puff, TIMED_FRAGMENT_SPEED, TIMED_FRAGMENT_ANGLES, true};

}  // namespace

void half1_apex_burst_shell_bullet_update(int16_t slot) { run_burst_shell(slot, APEX_BURST_SHELL); }

void half2_timed_burst_shell_bullet_update(int16_t slot) { run_burst_shell(slot, TIMED_BURST_SHELL); }

// Bounces off the map by reversing vy, keeping its sideways speed. param counts the frames in a
// row that it has touched the map, and a second one in a row ends it.
void half1_bouncing_shell_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_shell(bullet, BOUNCING_SHELL_RADIUS, BOUNCING_SHELL_DAMAGE, SOUND_HEAVY);
        bullet.param = 0;
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        bullet.vy += HEAVY_GRAVITY;
        if (!bullet_meets_map(bullet)) {
            // Clearing the count in free air is what lets the shell bounce any number of times.
            // Against a wall, where reversing vy does not carry it clear, it is still touching on
            // the next frame and dies.
            bullet.param = 0;
        } else {
            bullet.vy = -bullet.vy;  // a full rebound
            ++bullet.param;
            if (bullet.param > 1) bullet.state = STATE_DYING;  // in contact two frames running
        }
        if (on_frame_multiple(bullet, 3)) {
            ++bullet.frame;
            spawn_smoke_puff(EFFECT_SHELL_SMOKE, bullet, 0.0);
        }
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        break;
    case STATE_DYING: bullet.state = BULLET_STATE_AFTER_BURST; break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

// Runs the shell from launch or ground start to eruption. The two stage flags are separate: one
// decides where the shell starts and how long it waits, the other whether it fades in and out and
// erupts with the stronger speeds.
void half2_erupting_shell_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW: {
        begin_bullet(bullet, ERUPTING_SHELL_RADIUS, 1, shells_start_landed() ? 1 : 0);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        bullet.param = shells_start_landed() ? 1 : 0;  // from stage 6 on it starts on the ground
        bullet.top_edge_counts = 0;
        if (ground_eruptions()) bullet.alpha = 0;
        bullet.damage = ERUPTING_SHELL_DAMAGE;
        const int margin = shells_start_landed() ? LANDED_SHELL_MARGIN : MORTAR_MARGIN;
        free_when_born_off_screen(bullet, margin, 1, shells_start_landed() ? NO_LAUNCH_SOUND : SOUND_HEAVY);
        bullet.margin = static_cast<int16_t>(margin);
        break;
    }
    case STATE_ACTIVE: erupting_shell_flight(bullet); break;
    case STATE_DYING: erupt(bullet); break;
    case BULLET_STATE_AFTER_BURST:
        if (ground_eruptions()) {
            // With ground eruptions the frame is held at 0, so no animation can mark the end. The
            // shell fades by 4 a frame and is freed once alpha drops below zero: from 236 that
            // takes 60 frames.
            bullet.alpha = static_cast<int16_t>(bullet.alpha - ERUPTION_FADE_STEP);
            if (bullet.alpha < 0) free_bullet(bullet);
        } else {
            step_impact_animation(bullet);
        }
        break;
    default: break;
    }
    // Comes after the switch on purpose, as it overrides whatever frame the flight step chose,
    // including the warning flicker.
    if (ground_eruptions()) bullet.frame = 0;
}

void half2_fire_blob_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW: {
        begin_bullet(bullet, FIRE_BLOB_RADIUS, 1, bullet.additive);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        // Gravity in proportion to the launch speed keeps the blobs' heights in proportion.
        bullet.work_a = SHELL_GRAVITY * bullet.speed / FIRE_BLOB_GRAVITY_DIVISOR;
        bullet.top_edge_counts = 0;
        const int margin = shells_start_landed() ? LANDED_SHELL_MARGIN : MORTAR_MARGIN;
        // Freed or not, the rest is set up, and the rotation below is drawn.
        free_when_born_off_screen(bullet, margin, 1, SOUND_FIRE_BLOB);
        bullet.margin = static_cast<int16_t>(margin);
        bullet.frame = 0;
        bullet.flash_frame = NO_MUZZLE_FLASH;
        bullet.additive = 1;
        bullet.alpha = FIRE_BLOB_ALPHA;
        // Must follow set_velocity_along, which reads the spawn angle. Drawn earlier, the random
        // rotation would send the blob off in a random direction.
        bullet.angle = random_rotation();  // the sprite's; the velocity keeps the spawn direction
        break;
    }
    case STATE_ACTIVE:
        fire_blob_fall(bullet);
        if (on_frame_multiple(bullet, FIRE_BLOB_FRAME_STEP)) ++bullet.frame;
        // The animation is the blob's lifetime, eight frames held for 4 updates each. There is no
        // map test, so blobs pass through the ground as they fall.
        if (bullet.frame > FLIGHT_LAST_FRAME) free_bullet(bullet);
        break;
    case STATE_DYING: bullet.state = BULLET_STATE_AFTER_BURST; break;
    // A stopped blob keeps falling but shows a new frame on every update, so it burns out quickly
    // from wherever its animation had got to.
    case BULLET_STATE_AFTER_BURST:
        fire_blob_fall(bullet);
        ++bullet.frame;
        if (bullet.frame > FLIGHT_LAST_FRAME) free_bullet(bullet);
        break;
    default: break;
    }
}

// Flies like the smoking shell but with LOB_GRAVITY, no trail and no plume, and WIDE_BIRTH_MARGIN
// serves both for the birth check and in flight. Its dying state goes straight to the impact
// animation.
void half1_lobbed_shell_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, SMOKING_SHELL_RADIUS, 1, 0);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        bullet.top_edge_counts = 0;
        bullet.damage = 10;
        bullet.margin = WIDE_BIRTH_MARGIN;
        free_when_born_off_screen(bullet, WIDE_BIRTH_MARGIN, 1, SOUND_SHELL);
        break;
    case STATE_ACTIVE:
        fall_and_turn(bullet, LOB_GRAVITY);
        impact_when_meeting_map(bullet);
        step_flight_frames(bullet);
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}

// ---- bombs and their runners ---------------------------------------------------------

void half1_splitting_slider_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        start_splitting_bomb(bullet, SLIDER_RADIUS, SLIDER_DAMAGE, BIRTH_MARGIN);
        // Keeps the full launch speed for the slide, because vx holds just the sideways part of it
        // during the fall.
        bullet.work_a = bullet.speed;
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        // A sliding bullet keeps its height and no longer tests the map.
        if (bullet.param == 0) {
            bullet.vy += HEAVY_GRAVITY;
            if (bullet_meets_map(bullet)) {
                bullet.vy = 0.0;
                bullet.param = 1;
                // Raises the slider one unit clear of the surface. The twin is spawned from the
                // same y, so this has to be done first.
                bullet.y -= 1.0;
                bullet.vx = bullet.work_a;
                spawn_twin(bullet, -bullet.work_a);
            }
        }
        if (on_frame_multiple(bullet, 3)) {
            ++bullet.frame;
            spawn_smoke_puff(EFFECT_TRAIL_SMOKE, bullet, 0.0);
        }
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        break;
    case STATE_DYING: bullet.state = BULLET_STATE_AFTER_BURST; break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

void half1_ground_wave_bomb_bullet_update(int16_t slot) { ground_wave_bomb_update(slot, FIRST_SET_WAVE); }
void half2_ground_wave_bomb_bullet_update(int16_t slot) { ground_wave_bomb_update(slot, SECOND_SET_WAVE); }

// A column of fire rising from G, the point where it was spawned.
void ground_burst_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    if (bullet.state == STATE_NEW) {
        bullet.state = STATE_ACTIVE;
        bullet.rotate_sprite = 1;
        bullet.additive = 1;
        bullet.top_edge_counts = 0;
        bullet.flash_frame = NO_MUZZLE_FLASH;
        bullet.damage = GROUND_BURST_DAMAGE;
        // Tested while y is still the ground point. Raising y by 68 for drawing comes afterwards,
        // so it does not affect whether the burst counts as born off the view.
        free_when_born_off_screen(bullet, WIDE_BIRTH_MARGIN, 1, NO_LAUNCH_SOUND);
        bullet.work_a = bullet.y;                           // G
        bullet.y = bullet.work_a - GROUND_BURST_DRAW_RISE;  // the sprite is drawn higher
        // Every circle starts switched off. The active step turns on circles 1 and 2 as the frames
        // call for them, and circle 0 stays off for the whole life of the burst.
        for (int i = 0; i < ENEMY_BULLET_CIRCLES; ++i) {
            bullet.hit_radius[i] = NO_CIRCLE;
            bullet.hit_x[i] = bullet.hit_y[i] = 0.0;
        }
        bullet.margin = WIDE_BIRTH_MARGIN;
        bullet.frame = 0;
        return;
    }
    if (bullet.state == STATE_ACTIVE) {
        if (on_frame_multiple(bullet, 3)) ++bullet.frame;
        place_ground_burst_circles(bullet);
    } else if (bullet.state == STATE_DYING) {
        // A stopped burst plays its remaining frames faster, one every 2 updates instead of 3, and
        // no longer updates its circles.
        if (on_frame_multiple(bullet, 2)) ++bullet.frame;
    } else {
        return;
    }
    if (bullet.frame > GROUND_BURST_LAST_FRAME) free_bullet(bullet);
}

// ---- straight shots ---------------------------------------------------------------

void half1_spinning_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW: begin_plain_shot(bullet, SMALL_SHOT_RADIUS, SHOT_DAMAGE, SOUND_GUN); break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        impact_when_meeting_map(bullet);
        step_flight_frames(bullet);
        // Turns the sprite alone. The velocity was fixed at birth and is not worked out again from
        // the angle, so the path stays straight while the bullet makes a full turn in 16 frames.
        bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle + SPINNING_SHOT_STEP));
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}

void half2_explosive_shot_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    // Zero damage for the shot itself: the harm comes from the blasts it leaves.
    case STATE_NEW: begin_plain_shot(bullet, SMALL_SHOT_RADIUS, 0, SOUND_HEAVY); break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        impact_when_meeting_map(bullet);
        step_flight_frames(bullet);
        if (on_frame_multiple(bullet, 3)) {
            const int16_t rotation = random_rotation();
            spawn_effect(EFFECT_EMBER, bullet.x, bullet.y, rotation, 0, EXPLOSIVE_EMBER_SPEED, LOWER_EFFECT_LAYER);
        }
        break;
    case STATE_DYING:
        // Whatever stopped it, the shot leaves its blasts where it is.
        free_bullet(bullet);
        spawn_effect_at_bullet(EFFECT_SMALL_PUFF, bullet);
        for (int i = 0; i < BLASTS_PER_SHOT; ++i) spawn_enemy_bullet(KIND_BLAST, 0, 0.0, bullet.x, bullet.y, 0);
        break;
    default: break;
    }
}

// Grows from its centre while its animation plays, then stops hitting before it is gone. It does
// not move and does not test the map.
void half2_blast_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, BLAST_RADIUS, 1, bullet.additive);
        bullet.vx = bullet.vy = 0.0;
        bullet.frame = 0;
        bullet.damage = BLAST_DAMAGE;
        // Freed or not, the rest is set up, and the rotation below is drawn.
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, SOUND_BLAST);
        bullet.flash_frame = NO_MUZZLE_FLASH;
        bullet.scale_percent = BLAST_START_SCALE;
        bullet.additive = 1;
        bullet.alpha = 255;
        bullet.angle = random_rotation();
        break;
    case STATE_ACTIVE:
        // From 20 the scale gains 12 a frame and meets the cap of 160 on the twelfth: 20 + 11 * 12
        // = 152, and the next step would give 164.
        bullet.scale_percent =
            std::min<int16_t>(static_cast<int16_t>(bullet.scale_percent + BLAST_GROWTH), BLAST_MAX_SCALE);
        // The hit circle follows the drawn size. On the first active frame the scale is 32 and the
        // radius 32 * 21 / 100 = 6, in place of the 35 given at birth.
        bullet.hit_radius[0] = static_cast<int16_t>(bullet.scale_percent * BLAST_RADIUS_PER_SCALE / 100);
        if (on_frame_multiple(bullet, BLAST_FRAME_STEP)) ++bullet.frame;
        // The last two frames, 6 and 7, are for show: the blast can no longer hit while they play.
        if (bullet.frame >= BLAST_HARMLESS_FRAME) bullet.can_hit = 0;
        if (bullet.frame > FLIGHT_LAST_FRAME) free_bullet(bullet);
        break;
    case STATE_DYING: {
        // A stopped blast still swells, by 24 less 2 each update, so 20 becomes 42. Near the cap
        // it settles at 158, since 158 + 24 is cut to 160 before the 2 comes off.
        const int grown = std::min<int>(bullet.scale_percent + BLAST_FADE_GROWTH, BLAST_MAX_SCALE);
        const int scale = grown - BLAST_FADE_SHRINK;
        bullet.scale_percent = static_cast<int16_t>(scale > 0 ? scale : 0);
        if (on_frame_multiple(bullet, 2)) ++bullet.frame;
        if (bullet.frame > FLIGHT_LAST_FRAME) free_bullet(bullet);
        break;
    }
    default: break;
    }
}

void half1_medium_bullet_update(int16_t slot) {
    straight_shot_update(slot, MEDIUM_SHOT_RADIUS, SHOT_DAMAGE, SOUND_GUN);
}

void half2_spark_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, SPARK_RADIUS, 1, 1);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        bullet.alpha = 255;
        bullet.margin = SPARK_MARGIN;
        free_when_born_off_screen(bullet, WIDE_BIRTH_MARGIN, 1, SOUND_HEAVY);
        bullet.damage = SHOT_DAMAGE;
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        impact_when_meeting_map(bullet);
        if (on_frame_multiple(bullet, 3)) ++bullet.frame;
        if (on_frame_multiple(bullet, 2)) {
            // An ember beside the path, on a random side.
            const int side = rt::rand() % 2;
            // A quarter turn to either side of the flight direction, so the ember starts beside
            // the path, up to 15 units away.
            const int across = wrap_angle(bullet.angle + (side == 0 ? ANGLE_QUARTER_TURN : -ANGLE_QUARTER_TURN));
            const int along = rt::rand() % SPARK_EMBER_SPREAD;
            // Each random value is drawn in its own statement, which fixes the order. Drawn inside
            // the call's argument list, the order would be left to the compiler and the sequence
            // could differ between builds.
            const int16_t direction = random_rotation();
            const int16_t rotation = random_rotation();
            spawn_effect(EFFECT_EMBER, offset_x_by_angle(bullet.x, along, 0.0, across),
                         offset_y_by_angle(bullet.y, along, 0.0, across), rotation, direction, 0.0, UPPER_EFFECT_LAYER);
        }
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}

// ---- the wall-bouncing bullet and the homing missile -----------------------------------

void half1_wall_bouncing_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW: begin_plain_shot(bullet, SMALL_SHOT_RADIUS, SHOT_DAMAGE, SOUND_HEAVY); break;
    case STATE_ACTIVE:
        bullet.use_margin = 0;  // removed only far outside the view
        move_bullet(bullet);
        // The position is not pushed back inside. The next move undoes the sideways step that
        // crossed the wall, which is enough for a bullet that started between the walls.
        if (bullet.x <= BOUNCE_LEFT_WALL || bullet.x >= BOUNCE_RIGHT_WALL) {
            // Mirrored off a vertical wall; wrapped, so an upward angle stays a table index.
            bullet.angle = static_cast<int16_t>(wrap_angle(ANGLE_HALF_TURN - bullet.angle));
            // The velocity has to be set again from the new angle, or the bullet would keep going
            // through the wall with just its sprite turned.
            set_velocity_along(bullet, bullet.speed, bullet.angle);
        } else if (bullet.y >= BOUNCE_FLOOR) {
            bullet.state = STATE_DYING;
        }
        if (on_frame_multiple(bullet, 3)) {
            ++bullet.frame;
            spawn_smoke_puff(EFFECT_BULLET_SMOKE, bullet, 0.0);
        }
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}

namespace {

// variant is the turn rate. From zero up it is the number of units turned each frame. Below zero
// it is a wait: -3 turns one unit on every third frame. This lets the turning fade gradually below
// one unit a frame.
void turn_missile(EnemyBullet& bullet) {
    const int target = angle_to_point(bullet.x, bullet.y, player.x, player.y);
    if (bullet.variant >= 0) {
        bullet.angle = static_cast<int16_t>(turn_toward_angle(target, bullet.angle, bullet.variant));
    } else if (bullet.age % std::abs(static_cast<int>(bullet.variant)) == 0) {
        bullet.angle = static_cast<int16_t>(turn_toward_angle(target, bullet.angle, 1));
    }
}

// Brakes to a stop, turns toward the mech while gathering speed, then chases it
// with a turn rate that decays.
void steer_missile(EnemyBullet& bullet) {
    if (bullet.param == MISSILE_BRAKING) {
        // From 5.6 at 0.2 a frame the stop takes about 28 frames. The missile does not turn in
        // this phase, so it keeps to its launch direction.
        bullet.speed = approach_value(bullet.speed, MISSILE_BRAKE, 0.0);
        if (bullet.speed <= 0.0) bullet.param = MISSILE_TURNING;
    } else if (bullet.param == MISSILE_TURNING) {
        // Gaining 0.01 a frame up to 0.4 takes about 40 frames, in which the turn rate climbs to
        // about 13.
        bullet.speed = approach_value(bullet.speed, MISSILE_TURN_ACCEL, MISSILE_TURN_SPEED);
        if (bullet.speed >= MISSILE_TURN_SPEED) bullet.param = MISSILE_CHASING;
        turn_missile(bullet);
        if (on_frame_multiple(bullet, MISSILE_TURN_GAIN_FRAMES)) ++bullet.variant;
    } else if (bullet.param == MISSILE_CHASING) {
        bullet.speed = approach_value(bullet.speed, MISSILE_CHASE_ACCEL, MISSILE_CHASE_SPEED);
        turn_missile(bullet);
        // There is no lower limit. After about 65 frames of chasing the rate passes through zero,
        // and from then on the missile turns one unit at ever longer intervals, so it can be
        // outrun or sidestepped.
        if (on_frame_multiple(bullet, MISSILE_TURN_DECAY_FRAMES)) --bullet.variant;
    }
}

}  // namespace

void half2_homing_missile_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, SMALL_SHOT_RADIUS, 1, 0);
        bullet.param = MISSILE_BRAKING;
        bullet.variant = 0;  // the turn rate
        // Replaces the speed the spawner gave. The braking phase counts down from this value, so
        // every missile takes the same time to stop.
        bullet.speed = MISSILE_LAUNCH_SPEED;
        set_velocity_along(bullet, MISSILE_LAUNCH_SPEED, bullet.angle);
        bullet.damage = SHOT_DAMAGE;
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, SOUND_MISSILE);
        break;
    case STATE_ACTIVE:
        // No map test: only the view, the mech or a beaten boss ends it.
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        move_bullet(bullet);
        steer_missile(bullet);
        if (on_frame_multiple(bullet, 3)) {
            ++bullet.frame;
            spawn_effect(EFFECT_EXHAUST, bullet.x, bullet.y, bullet.angle, bullet.angle, MISSILE_TRAIL_SPEED,
                         UPPER_EFFECT_LAYER);
        }
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}
