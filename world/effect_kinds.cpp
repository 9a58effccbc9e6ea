// The 35 effect kinds: puffs that fly out, stop and drift back; debris and
// rubble that tumble, fade and vanish on the map; casings that bounce once; the
// booster blast that becomes a dust wave along the ground; sparks, smoke,
// trails, flashes pinned to the mech and embers. A handler's first call (state
// new) sets its kind up and makes it active; it moves from its next call on,
// except the casing, which also moves on its first.
#include "world/effect_kinds.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "world/collision.h"
#include "world/player_arms.h"
#include "world/player_mech.h"

namespace {

// Gravity, stored in single precision.
constexpr double LIGHT_GRAVITY = 0.01875000074505806;
// Eight times the light gravity. It is added to vy once a frame for sparks, debris, rubble,
// casings and the dust wave, while smoke and puffs use the light one.
constexpr double HEAVY_GRAVITY = 0.15000000596046448;

// Puffs: one frame per 4 frames of age, 5 while decelerating; the speed they
// held when they stopped for 24 frames.
constexpr int PUFF_TICKS = 4;
constexpr int PUFF_DECELERATING_TICKS = 5;
// The count is the end of the sprite row, so a plain puff that starts at frame 0 ends at age 4 *
// 12 = 48 and a decelerating one at age 5 * 12 = 60.
constexpr int PUFF_FRAMES = 12;
constexpr int16_t PUFF_HOLD_FRAMES = 24;

// Debris and rubble fade 3 a frame after 16 frames; the probe looks 4 px above.
constexpr int DEBRIS_FADE_AFTER = 16;
// Alpha starts at 255, so the fade takes 255 / 3 = 85 frames: it begins at age 17 and a piece that
// touches nothing is gone at age 101.
constexpr int16_t DEBRIS_FADE_STEP = 3;
constexpr double PIECE_PROBE_LIFT = 4.0;
constexpr int RUBBLE_FRAME_CHOICES = 5;
// Rubble picks one of five starting frames, 0..4 in the first half of its row or 6..10 in the
// second, then loops through all six frames of that half.
constexpr int16_t RUBBLE_SECOND_HALF_FRAMES = 6;
constexpr int16_t RUBBLE_SECOND_SET_ROTATION = 256;

// Casings: the spin, the drag before the bounce, the bounce and the view margins.
constexpr int CASING_SPEED_BASE = 10;
// The factor is (10 + 0..4) / 10, so a casing leaves at 1.0 to 1.4 times the speed it was spawned
// with.
constexpr int CASING_SPEED_CHOICES = 5;
constexpr int16_t CASING_RIGHT_ROTATION = 896;
constexpr int16_t CASING_LEFT_ROTATION = 640;
constexpr int16_t CASING_SPIN = 8;
constexpr int16_t CASING_PROBE_HALF_WIDTH = 20;
constexpr double CASING_DRAG = 0.02;
constexpr double CASING_BOUNCE_SPEED = -1.9;
// The bounce starts at -1.9 and gains 0.15 a frame, so this speed is reached 26 frames later. It
// ends a casing that finds no ground to land on after its bounce.
constexpr double CASING_FALL_LIMIT = 1.9;
constexpr int16_t CASING_SPIN_DOWN_ROTATION = 64;
// A casing turning down starts at 64 and one turning up at 960, so both turn towards angle 0 after
// the bounce.
constexpr int16_t CASING_SPIN_UP_ROTATION = 960;
constexpr double CASING_BOTTOM_MARGIN = 428.0;
constexpr double CASING_SIDE_MARGIN = 8.0;

// The booster blast looks 8 px below its next position for 10 frames; on the
// ground it becomes a dust wave of 6.4 px a frame that hops 8 px once.
constexpr int16_t BLAST_FRAME = 11;
// Age is 1 on the setup call, so the blast can move at ages 2 to 9, eight steps, and is freed at
// age 10.
constexpr int BLAST_FRAMES_ALIVE = 10;
constexpr double BLAST_PROBE_DROP = 8.0;
constexpr double DUST_WAVE_SPEED = 6.4;
constexpr double DUST_WAVE_HOP = 8.0;
constexpr int DUST_WAVE_TICKS = 4;
// The age restarts when the blast lands, so the wave lasts until age 4 * 6 = 24.
constexpr int DUST_WAVE_FRAMES = 6;

constexpr int16_t PILE_FLASH_OFFSET = 21;
constexpr double PILE_FLASH_LIFT = 3.0;
constexpr double RISING_SMOKE_RISE = 1.6;

constexpr int16_t SHIELD_FLASH_LAST_FRAME = 3;
// Sparks step by two frames, so a row of 12 gives six pictures for each side: 0, 2 .. 10 or 1, 3
// .. 11. The spark ends at age 24.
constexpr int16_t SPARK_LAST_FRAME = 11;
constexpr int16_t SPARK_FRAME_STEP = 2;
constexpr int FLASH_TICKS = 4;

constexpr int16_t HIT_FLASH_ALPHA = 128;

constexpr double RING_START_SCALE = 0.1;
// The growth rate itself rises by this much each frame, so the ring spreads faster and faster.
// After n steps the scale is 0.1 + 0.005 * n * (n + 1) / 2, which passes 1.2 on step 21.
constexpr double RING_GROWTH_STEP = 0.005;
constexpr double RING_FADE_SCALE = 1.2;
constexpr int16_t RING_FADE_STEP = 3;

constexpr double EMBER_SCALE = 0.8;
constexpr double EMBER_LARGE_SCALE = 1.6;
constexpr double EMBER_FAST_SCALE_FACTOR = 3.0 / 4.0;
constexpr double EMBER_GROWTH = 0.002;
constexpr double EMBER_SLOW_GROWTH = 0.004;
constexpr int16_t EMBER_FAST_FIRST_FRAME = 4;
constexpr int EMBER_TICKS = 6;
constexpr int EMBER_FAST_FRAMES = 8;
constexpr int EMBER_SLOW_FRAMES = 4;
constexpr int16_t EMBER_SPIN = 4;
// From 255 the alpha drops to 0 or below on the 32nd step, and this fade is what ends an ember.
constexpr int16_t EMBER_FADE_STEP = 8;

// The slot must be a valid pool index, as there is no range check here.
Effect& effect(int16_t slot) { return effect_pool[slot]; }

// Only the state changes. The other fields keep their values until the slot is spawned again, so a
// step may go on moving an effect it has just ended.
void free_effect(Effect& e) { e.state = STATE_FREE; }

// First call: true (and the effect made active) when the effect was new.
bool starts(Effect& e) {
    // spawn_effect leaves the state new, so setup runs on the first update rather than at the
    // spawn. Fields written between the two, such as base_frame, can be read by the setup.
    if (e.state != STATE_NEW) return false;
    e.state = STATE_ACTIVE;
    return true;
}

// One frame per ticks of age; the effect ends when the frame reaches count.
// True when it ended.
bool advance(Effect& e, int ticks, int count) {
    // update_effects raises the age before the handler runs, so the first step after setup sees
    // age 2. Ticks must not be zero, as the age is divided by it.
    if (e.age % ticks == 0) e.frame = static_cast<int16_t>(e.frame + 1);
    // Count is the frame to stop before, not a number of frames to play: an effect set up at frame
    // 6 with count 12 shows 6..11, six frames.
    if (e.frame >= count) {
        free_effect(e);
        return true;
    }
    return false;
}

// Speed is left alone on purpose: spawned_moving still reads it on later calls to know which half
// of the row is playing.
void stand_still(Effect& e) {
    e.vx = 0.0;
    e.vy = 0.0;
}

void set_velocity_along(Effect& e, double speed, int angle) {
    // The sine and cosine tables are indexed directly, so the angle has to be wrapped into one
    // turn first. A negative speed gives motion in the opposite direction, which the returning
    // puffs rely on.
    const int heading = wrap_angle(angle);
    e.vx = speed * cos_table[heading];
    e.vy = speed * sin_table[heading];
}

// Several kinds use the spawn speed as a switch between two halves of their sprite row rather than
// as motion.
bool spawned_moving(const Effect& e) { return e.speed > 0.0; }

// Read from the current stage at each call and not stored in the effect, so exhaust chooses its
// path anew every frame.
bool additive_trails() { return stage_row(stage_number).additive_trails != 0; }
int trail_ticks() { return stage_row(stage_number).trail_frame_ticks; }

void set_additive(Effect& e) {
    e.blend = EFFECT_BLEND_ADD;
    e.alpha = 255;
}

// ---- the handlers ----------------------------------------------------------

void explosion_puff_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) return;
    // A decelerating puff needs the longer frame time, as its slowing and its wait take about 56
    // frames, more than the 48 a plain puff lives.
    step_effect_puff(slot, e.decelerating ? PUFF_DECELERATING_TICKS : PUFF_TICKS, PUFF_FRAMES);
}

// Fire, shell smoke and impact plumes: the second half of the row when moving.
void start_half_row_still(Effect& e) {
    // The frame must match the count the handler passes later: 6 goes with 12 and 0 with 6, so
    // both halves last equally long at the same tick rate.
    e.frame = spawned_moving(e) ? 6 : 0;
    stand_still(e);
}

void fire_smoke_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        start_half_row_still(e);
        return;
    }
    step_effect_scrolled(slot, 3, spawned_moving(e) ? 12 : 6);
}

void debris_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.blend = EFFECT_BLEND_ALPHA;
        e.alpha = 255;
        // spawn_effect_variant has put 0 or 6 in base_frame by now. step_effect_debris loops
        // within the six frames that start there.
        e.frame = e.base_frame;
        return;
    }
    step_effect_debris(slot, 4, 6);
}

void foot_dust_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        // Three frames to each half: 3..5 when spawned with a speed, 0..2 without. At 6 ticks a
        // frame both end at age 18.
        e.frame = spawned_moving(e) ? 3 : 0;
        stand_still(e);
        return;
    }
    step_effect_unscrolled(slot, 6, spawned_moving(e) ? 6 : 3);
}

void hazard_burst_effect_update(int16_t slot) {
    // No setup is needed beyond what reset_effect and spawn_effect wrote, so the burst plays 8
    // frames with its spawn velocity and ends at age 32.
    if (starts(effect(slot))) return;
    step_effect_scrolled(slot, 4, 8);
}

void large_blast_effect_update(int16_t slot) {
    if (starts(effect(slot))) return;
    step_effect_scrolled(slot, 10, 6);
}

void dash_smoke_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.frame = 0;
        return;
    }
    // This step only animates, so the smoke stays where it was spawned whatever its speed.
    step_effect_frame(slot, 6, 6);
}

void rubble_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.blend = EFFECT_BLEND_ALPHA;
        e.alpha = 255;
        // The draw happens on the first update, not at the spawn, so its place in the random
        // sequence depends on the order in which the slots are updated.
        const int choice = rt::rand() % RUBBLE_FRAME_CHOICES;
        const int16_t first_frame = stage_row(stage_number).rubble_second_half ? RUBBLE_SECOND_HALF_FRAMES : 0;
        e.frame = static_cast<int16_t>(choice + first_frame);
        // base_frame arrives as a flag for the second set and is turned into a rotation, replacing
        // the drawn one. It has to be read here before the next line reuses the field as the start
        // of the loop.
        e.rotation = e.base_frame != 0 ? RUBBLE_SECOND_SET_ROTATION : 0;
        e.base_frame = first_frame;
        return;
    }
    step_effect_debris(slot, 4, 6);
}

void smoke_puff_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        start_half_row_still(e);
        return;
    }
    // The moving puff runs through its six frames at 2 ticks each and ends at age 12. The still
    // one takes 3 ticks and ends at age 18.
    if (spawned_moving(e)) {
        step_effect_scrolled(slot, 2, 12);
    } else {
        step_effect_scrolled(slot, 3, 6);
    }
}

void exhaust_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        // Without additive trails nothing is set up, so the exhaust keeps its spawn velocity and
        // normal blending. With them it stays where it was left.
        if (additive_trails()) {
            set_additive(e);
            e.frame = 0;
            stand_still(e);
        }
        return;
    }
    if (additive_trails()) {
        step_effect_unscrolled(slot, trail_ticks(), 6);
        // The step adds gravity to vy after moving. Clearing it each time keeps the trail from
        // starting to fall on the next frame.
        e.vy = 0.0;
    } else {
        step_effect_scrolled(slot, 10, 6);
    }
}

// The blast falls along its direction; meeting a surface below it within its
// first frames it turns into a dust wave running away from the mech's side.
void run_booster_blast(Effect& e) {
    if (e.age >= BLAST_FRAMES_ALIVE) {
        free_effect(e);
        return;
    }
    // The probe tests the next position lowered by 8 px, so the blast meets the ground before its
    // centre reaches it.
    const int contact = probe_map_step(e.x + e.vx, e.y + e.vy + BLAST_PROBE_DROP, e.x, e.y, 0);
    if (contact == PROBE_NONE) {
        e.x += e.vx;
        e.y += e.vy;
    } else if (contact == PROBE_WALL) {
        // A wall ends the blast at once. Contacts other than a wall or none start the dust wave.
        free_effect(e);
    } else {
        e.frame = 0;
        // base_frame is the phase of this kind: 0 for the blast, 1 for the wave.
        // jet_blast_effect_update picks the step from it.
        e.base_frame = 1;
        // Restarting the age gives the wave its full 24 frames. Otherwise frames already spent as
        // a blast would shorten it.
        e.age = 0;
        e.speed = DUST_WAVE_SPEED;
        // Only the side is taken from the blast's direction: below a quarter turn runs right,
        // otherwise left. The direction field is kept, as step_effect_ground_skim reads it to
        // follow slopes.
        set_velocity_along(e, DUST_WAVE_SPEED, e.direction < ANGLE_QUARTER_TURN ? 0 : ANGLE_HALF_TURN);
        // For the wave this field is a hop, taken away from y, so a positive value lifts.
        e.fall_speed = DUST_WAVE_HOP;
    }
}

void jet_blast_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.blend = EFFECT_BLEND_ALPHA;
        e.alpha = 255;
        e.frame = BLAST_FRAME;
        e.base_frame = 0;
        set_velocity_along(e, e.speed, e.direction);
        return;
    }
    if (e.base_frame == 0) {
        run_booster_blast(e);
    } else if (e.base_frame == 1) {
        step_effect_ground_skim(slot, DUST_WAVE_TICKS, DUST_WAVE_FRAMES);
    }
}

void missile_trail_effect_update(int16_t slot) {
    if (starts(effect(slot))) return;
    // This step adds no gravity, so the trail keeps its spawn velocity for all 8 frames, up to age
    // 32.
    step_effect_half_scrolled(slot, 4, 8);
}

// Pinned to the gun, turned the way the mech faces.
void place_pile_flash(Effect& e) {
    e.rotation = player.facing == MECH_FACING_LEFT ? ANGLE_HALF_TURN : 0;
    // The flash sits 21 px in front of the mech, on whichever side it faces.
    e.x = player.facing != MECH_FACING_LEFT ? player.x + PILE_FLASH_OFFSET : player.x - PILE_FLASH_OFFSET;
    e.y = get_arm_pivot_y(0) + PILE_FLASH_LIFT;
}

void pile_flash_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    // Tested before the setup, so a flash whose strike is already over is freed without becoming
    // active.
    if (player.melee_active == 0) {
        free_effect(e);
        return;
    }
    if (starts(e)) {
        e.alpha = 255;
        e.blend = EFFECT_BLEND_ADD;
    } else {
        // Only the frame count matters here: place_pile_flash overwrites the position the step
        // moved. The flash lasts 5 frames of 2 ticks, unless the strike ends first.
        step_effect_scrolled(slot, 2, 5);
    }
    place_pile_flash(e);
}

void beam_impact_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        // Four frames to each half, 4..7 or 0..3, at 3 ticks each, so both end at age 12.
        e.frame = spawned_moving(e) ? 4 : 0;
        stand_still(e);
        return;
    }
    step_effect_unscrolled(slot, 3, spawned_moving(e) ? 8 : 4);
}

void rising_smoke_effect_update(int16_t slot) {
    if (starts(effect(slot))) return;
    step_effect_rising(slot, 4, 12, RISING_SMOKE_RISE);
}

void large_rising_smoke_effect_update(int16_t slot) { rising_smoke_effect_update(slot); }

void thrust_trail_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        set_additive(e);
        // Same halves as start_half_row_still, but the frame time comes from the stage, and vy is
        // cleared after every step so the trail hangs still.
        e.frame = spawned_moving(e) ? 6 : 0;
        stand_still(e);
        return;
    }
    step_effect_unscrolled(slot, trail_ticks(), spawned_moving(e) ? 12 : 6);
    e.vy = 0.0;
}

void small_missile_trail_effect_update(int16_t slot) { missile_trail_effect_update(slot); }

void spark_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        set_additive(e);
        // Odd frames point left, even ones right.
        e.frame = e.rotation > ANGLE_QUARTER_TURN && e.rotation < 3 * ANGLE_QUARTER_TURN ? 1 : 0;
        return;
    }
    // A step of two keeps the frame odd or even, and vx does not change in flight, so the side
    // chosen at setup stays right until the end.
    if (e.age % FLASH_TICKS == 0) e.frame = static_cast<int16_t>(e.frame + SPARK_FRAME_STEP);
    if (e.frame > SPARK_LAST_FRAME) free_effect(e);
    e.x += e.vx;
    e.y += e.vy;
    e.vy += HEAVY_GRAVITY;
    // The angle of the velocity from the origin turns the spark along its path as gravity bends it
    // down.
    e.rotation = static_cast<int16_t>(angle_to_point(0.0, 0.0, e.vx, e.vy));
}

void place_shield_flash(Effect& e) {
    // The place comes from the player's single recorded hit, read again each frame, so live
    // flashes move together when a new hit is recorded.
    e.x = player.shield_hit_x;
    e.y = player.shield_hit_y;
    e.rotation = player.shield_hit_angle;
}

void shield_flash_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.alpha = 255;
        e.frame = 0;
        e.blend = EFFECT_BLEND_ADD;
        e.scale = 1.0;
        place_shield_flash(e);
        return;
    }
    place_shield_flash(e);
    if (e.age % FLASH_TICKS == 0) e.frame = static_cast<int16_t>(e.frame + 1);
    // Frames 0..3 are shown for 4 ticks each, and the flash ends when frame 4 is reached at age
    // 16.
    if (e.frame > SHIELD_FLASH_LAST_FRAME) free_effect(e);
}

void shell_casing_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        // One draw scales both parts of the velocity, so the speed varies but the angle of
        // ejection stays the same.
        const int m = rt::rand() % CASING_SPEED_CHOICES + CASING_SPEED_BASE;
        e.vx = m * e.vx / CASING_SPEED_BASE;
        e.vy = m * e.vy / CASING_SPEED_BASE;
        if (e.vx > 0.0) {
            e.rotation = CASING_RIGHT_ROTATION;
            // From here on direction is no longer a heading but the turn added to the rotation
            // each frame.
            e.direction = -CASING_SPIN;
        } else if (e.vx < 0.0) {
            e.rotation = CASING_LEFT_ROTATION;
            e.direction = CASING_SPIN;
        }
    }
    // There is no return after the setup: a new casing also takes its first step in this call.
    step_effect_casing(slot);
}

void hit_flash_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.blend = EFFECT_BLEND_ADD;
        e.alpha = HIT_FLASH_ALPHA;
        e.rotation = static_cast<int16_t>(rt::rand() % ANGLE_STEPS);
        return;
    }
    // The flash only animates and does not move: 6 frames of 3 ticks, ending at age 18.
    step_effect_frame(slot, 3, 6);
}

void boss_death_ring_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        e.frame = 0;
        e.blend = EFFECT_BLEND_ADD;
        e.scale = RING_START_SCALE;
        e.alpha = 255;
        e.fall_speed = 0.0;
        return;
    }
    // fall_speed holds the growth rate here, not a fall. The scale goes on growing while the ring
    // fades, and with 85 fade steps the ring ends on step 105.
    e.fall_speed += RING_GROWTH_STEP;
    e.scale += e.fall_speed;
    if (e.scale > RING_FADE_SCALE) {
        e.alpha = static_cast<int16_t>(e.alpha - RING_FADE_STEP);
        if (e.alpha <= 0) free_effect(e);
    }
}

void impact_plume_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        start_half_row_still(e);
        e.blend = EFFECT_BLEND_NORMAL;
        return;
    }
    step_effect_scrolled(slot, 3, spawned_moving(e) ? 12 : 6);
}

// Speed serves as a size class for embers. It stays as spawned while the velocity is zeroed, so
// this answer holds for the ember's whole life.
bool slow_ember(const Effect& e) { return e.speed > 0.0 && e.speed <= 1.0; }

void start_ember(Effect& e) {
    e.scale = EMBER_SCALE;
    // Speed 0 gives scale 0.8 and up to 1 gives 1.6, both from frame 0. Above 1 the row starts at
    // frame 4: up to 2 gives 1.6, between 2 and 3 gives 1.6 * 3/4 = 1.2, and from 3 on 0.8 * 3/4 =
    // 0.6.
    if (e.speed > 1.0) {
        e.frame = EMBER_FAST_FIRST_FRAME;
        if (e.speed < 3.0) e.scale = EMBER_LARGE_SCALE;
    } else if (slow_ember(e)) {
        e.frame = 0;
        e.scale = EMBER_LARGE_SCALE;
    } else {
        e.frame = 0;
    }
    stand_still(e);
    set_additive(e);
    if (e.speed > 2.0) e.scale = e.scale * EMBER_FAST_SCALE_FACTOR;
}

// Embers hold their last frame, neither fall nor move, turn and fade.
void ember_effect_update(int16_t slot) {
    Effect& e = effect(slot);
    if (starts(e)) {
        start_ember(e);
        return;
    }
    e.scale += slow_ember(e) ? EMBER_SLOW_GROWTH : EMBER_GROWTH;
    const int count = e.speed > 1.0 ? EMBER_FAST_FRAMES : EMBER_SLOW_FRAMES;
    if (e.age % EMBER_TICKS == 0) e.frame = static_cast<int16_t>(e.frame + 1);
    // Stopping at the last frame, 3 or 7, keeps the picture valid while the alpha fade decides
    // when the ember ends.
    if (e.frame >= count) e.frame = static_cast<int16_t>(count - 1);
    e.x += e.vx;
    e.y += e.vy;
    e.vy += LIGHT_GRAVITY;
    e.vy -= LIGHT_GRAVITY;
    // Even and odd slots turn in opposite ways, so neighbouring embers do not spin in step.
    e.rotation = static_cast<int16_t>(wrap_angle(e.rotation + (slot % 2 == 0 ? EMBER_SPIN : -EMBER_SPIN)));
    e.alpha = static_cast<int16_t>(e.alpha - EMBER_FADE_STEP);
    if (e.alpha <= 0) free_effect(e);
}

}  // namespace

// ---- the motion steps ----------------------------------------------------------

void step_effect_scrolled(int16_t slot, int ticks, int count) {
    Effect& e = effect(slot);
    // The result is not needed: an effect that has just ended is still moved, but its slot is
    // already free.
    advance(e, ticks, count);
    e.x += e.vx;
    // The scroll is added to the position and kept out of vy, so it does not build up from frame
    // to frame as gravity does.
    e.y += e.vy + scroll_speed_y;
    e.vy += LIGHT_GRAVITY;
}

void step_effect_half_scrolled(int16_t slot, int ticks, int count) {
    Effect& e = effect(slot);
    advance(e, ticks, count);
    e.x += e.vx;
    e.y += e.vy + scroll_speed_y / 2;
}

void step_effect_unscrolled(int16_t slot, int ticks, int count) {
    Effect& e = effect(slot);
    advance(e, ticks, count);
    e.x += e.vx;
    e.y += e.vy;
    e.vy += LIGHT_GRAVITY;
}

void step_effect_frame(int16_t slot, int ticks, int count) { advance(effect(slot), ticks, count); }

void step_effect_rising(int16_t slot, int ticks, int count, double rise) {
    Effect& e = effect(slot);
    advance(e, ticks, count);
    e.x += e.vx;
    // Only a positive scroll is passed on to the smoke.
    if (scroll_speed_y > 0.0) e.y += scroll_speed_y + e.vy;
    // The rise is subtracted because y grows downwards. No gravity is added, so the smoke keeps
    // climbing.
    e.y += e.vy - rise;
}

// A decelerating puff slows to a stop, waits, then drifts back the way it came.
void step_effect_puff(int16_t slot, int ticks, int count) {
    Effect& e = effect(slot);
    advance(e, ticks, count);
    e.x += e.vx;
    // Gravity gathers in fall_speed and not in vy, because a decelerating puff has vx and vy
    // rewritten from its speed every frame, which would wipe it out.
    e.y += e.vy + e.fall_speed + scroll_speed_y;
    if (e.decelerating) {
        set_velocity_along(e, e.speed, e.direction);
        // base_frame is the phase: 0 while slowing, then a counter for the wait. For a speed of
        // 6.4 the deceleration is 0.2, so the puff stops after about 32 steps, near age 33.
        if (e.base_frame == 0) {
            e.speed -= e.deceleration;
            if (e.speed <= 0.0) {
                e.speed = 0.0;
                e.base_frame = 1;
                // The halved value makes the drift back gentler than the braking was.
                e.deceleration = e.deceleration / 2;
            }
        } else if (e.base_frame > 0) {
            e.base_frame = static_cast<int16_t>(e.base_frame + 1);
            // The counter goes from 1 to 25 in 24 frames, then the speed falls below zero and the
            // puff moves backwards, near age 57, shortly before its row ends at age 60.
            if (e.base_frame > PUFF_HOLD_FRAMES) e.speed -= e.deceleration;
        }
    }
    if (!effects_no_gravity) e.fall_speed += LIGHT_GRAVITY;
}

void step_effect_debris(int16_t slot, int ticks, int count) {
    Effect& e = effect(slot);
    if (e.age % ticks == 0) {
        e.frame = static_cast<int16_t>(e.frame + 1);
        // Debris loops its six frames instead of ending with them. It ends by fading out or by
        // touching the map.
        if (e.frame >= e.base_frame + count) e.frame = e.base_frame;
    }
    if (e.age > DEBRIS_FADE_AFTER) {
        e.alpha = static_cast<int16_t>(e.alpha - DEBRIS_FADE_STEP);
        if (e.alpha <= 0) {
            e.alpha = 0;
            free_effect(e);
        }
    }
    // Any touch of the map makes the piece vanish at once.
    if (probe_map_step(e.x + e.vx, e.y + e.vy - PIECE_PROBE_LIFT, e.x, e.y - PIECE_PROBE_LIFT, 0) != PROBE_NONE) {
        free_effect(e);
        return;
    }
    e.x += e.vx;
    // Without gravity a piece thrown upwards would climb for good, so its vertical speed is taken
    // as positive and it sinks instead.
    e.y += (effects_no_gravity ? std::fabs(e.vy) : e.vy) + scroll_speed_y;
    if (!effects_no_gravity) e.vy += HEAVY_GRAVITY;
}

// A casing spins, falls, bounces once off the ground and goes at the next touch.
void step_effect_casing(int16_t slot) {
    Effect& e = effect(slot);
    e.rotation = static_cast<int16_t>(wrap_angle(e.rotation + e.direction));
    // Gravity comes before the move here, and the probe then looks one step ahead of the new
    // position.
    e.vy += HEAVY_GRAVITY;
    e.x += e.vx;
    e.y += e.vy;
    const int contact = probe_map_step_contact(e.x + e.vx, e.y + e.vy - PIECE_PROBE_LIFT, e.x, e.y - PIECE_PROBE_LIFT,
                                               CASING_PROBE_HALF_WIDTH);
    if (contact == PROBE_WALL) {
        free_effect(e);
        return;
    }
    if (contact == PROBE_CEILING) {
        // A ceiling takes away the upward speed only. The casing keeps its sideways speed and
        // starts to fall.
        if (e.vy < 0.0) e.vy = 0.0;
    } else if (e.base_frame == 0) {
        // Drag pulls vx towards 0 by 0.02 a frame, and only before the bounce, which stops the
        // sideways motion altogether.
        e.vx = approach_value(e.vx, CASING_DRAG, 0.0);
        if (contact >= 0) {
            // base_frame records that the bounce is spent, so the next ground contact frees the
            // casing.
            e.base_frame = 1;
            e.vx = 0.0;
            e.vy = CASING_BOUNCE_SPEED;
            e.direction = static_cast<int16_t>(-e.direction);
            e.rotation = e.direction < 0 ? CASING_SPIN_DOWN_ROTATION : CASING_SPIN_UP_ROTATION;
        }
    } else if (contact >= 0 || e.vy >= CASING_FALL_LIMIT) {
        free_effect(e);
    }
    // The view starts at minus the scroll. There is no test at the top, so a casing thrown above
    // the view can still fall back into it.
    if (e.y > -scroll_y + CASING_BOTTOM_MARGIN || e.x < -scroll_x - CASING_SIDE_MARGIN ||
        e.x > -scroll_x + VIEW_WIDTH + CASING_SIDE_MARGIN) {
        free_effect(e);
    }
}

// The dust wave runs along the ground: up and down slopes, hopping once, and
// stopped by a wall.
void step_effect_ground_skim(int16_t slot, int ticks, int count) {
    Effect& e = effect(slot);
    // Leaving here keeps a wave that has just ended from being moved against the map.
    if (advance(e, ticks, count)) return;
    double wanted_x = e.x + e.vx;
    // fall_speed is 8 at first, so the wave tries a place 8 px higher. Without ground there it
    // becomes -8 and the next step tries 8 px lower, then it becomes 0.
    double wanted_y = e.y + e.vy - e.fall_speed;
    e.vy += HEAVY_GRAVITY;
    double previous_factor = 0.0;
    int16_t ground_angle = 0;
    const int contact =
        move_body_on_map(wanted_x, wanted_y, 0, 0.0, 0.0, e.x, e.y, e.vx, previous_factor, ground_angle);
    // On a slope the position worked out with the map is taken over. With a ground angle of 0 the
    // wave simply moves by its own velocity.
    if (ground_angle != 0) {
        e.x = wanted_x;
        e.y = wanted_y;
    } else {
        e.x += e.vx;
        e.y += e.vy;
    }
    e.vy = 0.0;
    // The contact packs two answers in one number: the tens hold the ground and the units the
    // wall, so each is compared on its own.
    if (contact / 10 == CONTACT_GROUND / 10) {
        // The ground angle is turned by half a turn for a wave running left, so that it follows
        // the slope on its own side.
        const int along = e.direction > ANGLE_QUARTER_TURN ? wrap_angle(ground_angle + ANGLE_HALF_TURN) : ground_angle;
        set_velocity_along(e, e.speed, along);
    } else if (e.fall_speed > 0.0) {
        e.fall_speed = -e.fall_speed;
    } else if (e.fall_speed < 0.0) {
        e.fall_speed = 0.0;
    }
    // The velocity was set above from the old speed, so the zero takes hold at the next ground
    // contact. The wave then stands while its frames play out.
    if (contact % 10 == CONTACT_WALL) e.speed = 0.0;
}

// The index is the effect kind, so the order must match the kind numbers. Entries left out at the
// end would be null pointers, and update_effects calls what it finds without testing for null.
const EffectHandler effect_handlers[EFFECT_KIND_COUNT] = {
    explosion_puff_effect_update,       // 0 large blast
    explosion_puff_effect_update,       // 1 explosion puff
    explosion_puff_effect_update,       // 2 medium puff
    explosion_puff_effect_update,       // 3 small puff
    fire_smoke_effect_update,           // 4 rocket impact fire
    debris_effect_update,               // 5
    debris_effect_update,               // 6
    debris_effect_update,               // 7
    foot_dust_effect_update,            // 8
    hazard_burst_effect_update,         // 9
    large_blast_effect_update,          // 10
    large_blast_effect_update,          // 11
    dash_smoke_effect_update,           // 12
    rubble_effect_update,               // 13
    rubble_effect_update,               // 14
    rubble_effect_update,               // 15
    fire_smoke_effect_update,           // 16 shell and rocket smoke
    smoke_puff_effect_update,           // 17
    exhaust_effect_update,              // 18
    jet_blast_effect_update,            // 19
    missile_trail_effect_update,        // 20
    pile_flash_effect_update,           // 21
    beam_impact_effect_update,          // 22
    rising_smoke_effect_update,         // 23
    large_rising_smoke_effect_update,   // 24
    thrust_trail_effect_update,         // 25
    small_missile_trail_effect_update,  // 26
    spark_effect_update,                // 27
    shield_flash_effect_update,         // 28
    smoke_puff_effect_update,           // 29
    shell_casing_effect_update,         // 30
    hit_flash_effect_update,            // 31
    boss_death_ring_effect_update,      // 32
    impact_plume_effect_update,         // 33
    ember_effect_update,                // 34
};
