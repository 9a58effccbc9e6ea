// Bullets tied to the part that fires them: laser segments kept on the
// part's ray, the pulses that run along them, and the flames, particles and
// glows that sit at or close on the muzzle while the part charges and fires.
#include <cstdlib>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/bullet_kinds.h"
#include "world/collision.h"
#include "world/effects.h"

namespace {

constexpr int KIND_LASER = 9;
constexpr int KIND_CANNON_LASER = 11;
constexpr int KIND_HEAVY_LASER = 15;

// Laser segments: what each kind starts with, by situation, tested in order.
struct LaserStart {
    // Also the spacing along the beam: a segment on the ray lies age * speed from the muzzle, so
    // at 16.0 a segment of age 5 stands 80 px out.
    double speed;
    int16_t scale_percent;
    int16_t half_width;
    int16_t damage;
};
constexpr int16_t BOSS_MUSIC = 1;
constexpr LaserStart FAINT_LASER = {16.0, 80, 40, 0};
constexpr LaserStart LASER_IN_BOSS_FIGHT = {16.0, 100, 36, 18};
constexpr LaserStart LASER_PLAIN = {16.0, 60, 24, 16};
constexpr LaserStart FAINT_CANNON_LASER = {16.0, 80, 40, 20};
constexpr LaserStart WIDE_CANNON_LASER = {16.0, 80, 24, 16};
constexpr LaserStart CANNON_LASER_IN_BOSS_FIGHT = {16.0, 100, 36, 18};
constexpr LaserStart CANNON_LASER_PLAIN = {16.0, 60, 12, 14};
constexpr LaserStart WIDE_HEAVY_LASER = {24.0, 100, 80, 32};
constexpr LaserStart HEAVY_LASER_PLAIN = {20.0, 50, 40, 24};
constexpr int16_t LASER_IMAGE_THIN = 0;
constexpr int16_t LASER_IMAGE_WIDE = 1;

// A part's beam_stop at or above this value means that the beam is not cut.
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int16_t LASER_FIRST_FRAME = 4;
constexpr int16_t LASER_LAST_FRAME = 7;
constexpr int16_t HEAVY_LASER_LAST_FRAME = 3;
// With the harmless limit of 128 below, a beam hurts down to a fire_timer of 16 (alpha 128) and is
// harmless from 15 (alpha 120).
constexpr int LASER_ALPHA_PER_TIMER = 8;
constexpr int16_t LASER_HARMLESS_ALPHA = 128;
constexpr int LASER_ON_SCREEN_MARGIN = 60;
constexpr int HEAVY_LASER_ON_SCREEN_MARGIN = 120;
constexpr int16_t EFFECT_BEAM_IMPACT = 22;
constexpr int16_t SMALL_IMPACT_HALF_WIDTH = 30;
constexpr int LASER_FLASH_AGE = 3;
constexpr int16_t FLASH_HIDDEN = 100;

// Pulses.
constexpr int16_t PULSE_ALPHA = 32;
constexpr int16_t PULSE_FRAME_BASE = 4;
constexpr int PULSE_FLICKER_FRAMES = 3;
constexpr int PART_STATE_DEAD = 4;

// Flames, particles and glows.
constexpr int16_t GLOW_RADIUS = 4;
constexpr int16_t DEFAULT_SIZE = 100;
constexpr int16_t MIN_SIZE = 1;
constexpr int FLAME_GROWTH = 2;
constexpr int FLAME_MAX_SCALE_PER_SIZE = 160;
constexpr int FLAME_SHRINK = 8;
constexpr int16_t PARTICLE_SMALL_FIRST_FRAME = 0;
constexpr int16_t PARTICLE_FIRST_FRAME = 6;
constexpr int16_t PARTICLE_FRAME_SPAN = 5;
constexpr int PARTICLE_DISTANCE_PER_SIZE = 90;
constexpr double PARTICLE_CLOSING_SPEED = 0.1;
constexpr double PARTICLE_CLOSING_ACCEL = 0.3;
constexpr int PARTICLE_GROWTH_PER_SIZE = 10;
constexpr int16_t CHARGE_GLOW_SMALL_FIRST_FRAME = 0;
constexpr int16_t CHARGE_GLOW_FIRST_FRAME = 4;
constexpr int16_t CHARGE_GLOW_FRAME_SPAN = 3;
constexpr int CHARGE_GLOW_GROWTH_PER_SIZE = 10;
constexpr int CHARGE_GLOW_FULL_SCALE_PER_SIZE = 400;
constexpr int CHARGE_GLOW_FRAME_STEP = 4;
constexpr int16_t MUZZLE_GLOW_GROWTH = 2;
constexpr int16_t MUZZLE_GLOW_MAX_SCALE = 60;
constexpr int16_t MUZZLE_GLOW_SHRINK = 4;
constexpr int MUZZLE_GLOW_GROWTH_DIVISOR = 40;
constexpr int16_t ANIMATED_GLOW_LAST_FRAME = 6;

// The part that fired the bullet, or none: a bullet of these kinds that was
// never attached has no part to follow.
ActorPart* owner_part_of(const EnemyBullet& bullet) { return enemy_bullet_owner_part(bullet); }

bool part_fires(const ActorPart& part) { return part.firing == 1; }

bool part_gone_or_dying(const ActorPart& part) { return part.state == STATE_FREE || part.state == PART_STATE_DEAD; }

// The muzzle point this frame, along and across the bullet's angle from the
// part's drawn position.
void place_muzzle(EnemyBullet& bullet, const ActorPart& part) {
    // Reads bullet.angle, so callers update the angle first; otherwise the muzzle would be placed
    // for the previous angle while the part turns.
    bullet.muzzle_x = offset_x_by_angle(part.x, bullet.owner_along, bullet.owner_across, bullet.angle);
    bullet.muzzle_y =
        offset_y_by_angle(part.y + part.draw_offset_y, bullet.owner_along, bullet.owner_across, bullet.angle);
}

void sit_on_muzzle(EnemyBullet& bullet) {
    bullet.x = bullet.muzzle_x;
    bullet.y = bullet.muzzle_y;
}

// In stage 5 the charging muzzles face back along the part.
void take_muzzle_angle(EnemyBullet& bullet, const ActorPart& part) {
    const int turn = stage_bullets().reversed_muzzles ? ANGLE_HALF_TURN : 0;
    bullet.angle = static_cast<int16_t>(wrap_angle(part.angle + turn));
}

// A one-way switch: the laser, pulse and flame setups clear use_margin, and the first frame on
// which the bullet stands within margin of the view sets it. Leaving the view again does not clear
// it here.
void use_margin_once_on_screen(EnemyBullet& bullet, int margin) {
    if (!is_off_screen(bullet.x, bullet.y, margin, 1)) bullet.use_margin = 1;
}

// A size parameter of 0 means 100; sizes are kept within 1..100 so that the
// step of 100 / size frames is never zero.
int16_t size_from_param(int param) {
    // Zero is tested before the lower bound, or it would become 1 instead of 100. A param of -5
    // gives 1 and 250 gives 100.
    if (param == 0) return DEFAULT_SIZE;
    if (param < MIN_SIZE) return MIN_SIZE;
    if (param > DEFAULT_SIZE) return DEFAULT_SIZE;
    return static_cast<int16_t>(param);
}

// Frames between two steps, by integer division: size 100 steps on each frame, 50 on every 2nd, 30
// on every 3rd. Callers pass a size already brought into 1..100 by size_from_param.
int steps_per_size(int16_t size) { return DEFAULT_SIZE / size; }

// The stage's style is tested first, then whether a boss fight's music plays.
LaserStart laser_start(int kind) {
    const int16_t style = stage_bullets().laser_style;
    if (kind == KIND_LASER) {
        if (style == LASER_STYLE_FAINT) return FAINT_LASER;
        if (music_request == BOSS_MUSIC) return LASER_IN_BOSS_FIGHT;
        return LASER_PLAIN;
    }
    if (kind == KIND_CANNON_LASER) {
        if (style == LASER_STYLE_FAINT) return FAINT_CANNON_LASER;
        if (style == LASER_STYLE_WIDE_CANNON) return WIDE_CANNON_LASER;
        if (music_request == BOSS_MUSIC) return CANNON_LASER_IN_BOSS_FIGHT;
        return CANNON_LASER_PLAIN;
    }
    // Kind 15 gets here, the remaining one of the three laser kinds; its start depends on the
    // style alone and not on the music.
    if (style == LASER_STYLE_HEAVY) return WIDE_HEAVY_LASER;
    return HEAVY_LASER_PLAIN;
}

// Runs once per segment, on its first update. The stage style and music are sampled here, so a
// change of music later does not alter segments already in flight.
void begin_laser_segment(EnemyBullet& bullet) {
    bullet.state = STATE_ACTIVE;
    bullet.rotate_sprite = 1;
    bullet.additive = 1;
    bullet.use_margin = 0;
    bullet.beam_image = bullet.kind == KIND_CANNON_LASER ? LASER_IMAGE_THIN : LASER_IMAGE_WIDE;
    const LaserStart start = laser_start(bullet.kind);
    bullet.speed = start.speed;
    bullet.scale_percent = start.scale_percent;
    bullet.beam_half_width = start.half_width;
    bullet.damage = start.damage;
    // Must follow the general assignments, because it replaces the wide image chosen above for
    // kind 9. This faint beam is for show: its damage is 0 and can_hit is cleared as well.
    if (bullet.kind == KIND_LASER && stage_bullets().laser_style == LASER_STYLE_FAINT) {
        bullet.can_hit = 0;
        bullet.beam_image = LASER_IMAGE_THIN;
    }
    // The hit circle is half the beam's half width, so a half width of 36 gives a radius of 18. It
    // is derived after the start values are copied in.
    bullet.hit_radius[0] = static_cast<int16_t>(bullet.beam_half_width / 2);
}

// A kind 15 segment in the heavy style passes through the map; the same kind in another style, and
// kinds 9 and 11 in all styles, are stopped by it.
bool laser_tests_map(const EnemyBullet& bullet) {
    return bullet.kind != KIND_HEAVY_LASER || stage_bullets().laser_style != LASER_STYLE_HEAVY;
}

// Kind 15 loops over frames 0 to 3, the others over 4 to 7. A segment of kind 9 or 11 that starts
// below 4 first counts up through the lower frames and does not return to them.
void step_laser_frame(EnemyBullet& bullet) {
    if (bullet.frame < 0) return;  // a hidden segment keeps its frame
    if (on_frame_multiple(bullet, 2)) ++bullet.frame;
    if (bullet.kind == KIND_HEAVY_LASER) {
        if (bullet.frame > HEAVY_LASER_LAST_FRAME) bullet.frame = 0;
    } else if (bullet.frame > LASER_LAST_FRAME) {
        bullet.frame = LASER_FIRST_FRAME;
    }
}

void laser_meets_map(EnemyBullet& bullet) {
    bullet.state = STATE_DYING;
    // The impact effect is left out for kind 15, for hidden segments and for beams without damage.
    // The caller zeroes the damage of a fading beam earlier in the same update, so a fading beam
    // also stops making impacts.
    if (bullet.kind == KIND_HEAVY_LASER || bullet.frame < 0 || bullet.damage <= 0) return;
    const int16_t rotation = random_rotation();
    // Half widths of 12 and 24 give 1.0; 36 and 40 give 0.0.
    const double small = bullet.beam_half_width < SMALL_IMPACT_HALF_WIDTH ? 1.0 : 0.0;
    spawn_effect(EFFECT_BEAM_IMPACT, bullet.x, bullet.y, rotation, 0, small, UPPER_EFFECT_LAYER);
}

// While the part fires, the segment is recomputed from the muzzle on each update, so the whole
// beam swings with the part. Once firing stops, the angle stays as it was and the segment flies on
// by its own velocity.
void fly_laser_segment(EnemyBullet& bullet, const ActorPart& part) {
    const int margin = bullet.kind == KIND_HEAVY_LASER ? HEAVY_LASER_ON_SCREEN_MARGIN : LASER_ON_SCREEN_MARGIN;
    use_margin_once_on_screen(bullet, margin);
    if (part_fires(part)) bullet.angle = part.angle;
    set_velocity_along(bullet, bullet.speed, bullet.angle);
    place_muzzle(bullet, part);
    // The test looks one step ahead from the position of the previous update, since x and y change
    // further down. Segments of age 0 or 1 skip it.
    if (laser_tests_map(bullet) && bullet.age > 1 && bullet_meets_map(bullet)) laser_meets_map(bullet);
    if (part_fires(part)) {
        // On the ray, age steps from the muzzle.
        bullet.x = bullet.muzzle_x + bullet.age * bullet.vx;
        bullet.y = bullet.muzzle_y + bullet.age * bullet.vy;
    } else {
        move_bullet(bullet);
    }
}

// One segment of a laser of kind 9, 11 or 15 (second sheet set).
void update_laser_segment(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    ActorPart* part = owner_part_of(bullet);
    if (part == nullptr) {
        free_bullet(bullet);
        return;
    }
    if (bullet.state == STATE_NEW) begin_laser_segment(bullet);
    // Hit detection cut the beam here last frame.
    if (part->beam_stop < NO_BEAM_STOP && bullet.age >= part->beam_stop) {
        free_bullet(bullet);
        return;
    }
    step_laser_frame(bullet);
    // Brightness follows the part's timer, so all segments of a beam fade together. It is
    // rewritten on each update, which also clears the negative mark that the front segment gets
    // below.
    bullet.alpha = static_cast<int16_t>(part->fire_timer * LASER_ALPHA_PER_TIMER);
    // The damage is set in begin_laser_segment and not restored here, so a segment that has faded
    // once stays harmless even if the timer rises again. This must precede the flight step, whose
    // impact effect depends on the damage.
    if (bullet.alpha < LASER_HARMLESS_ALPHA) bullet.damage = 0;  // a fading beam no longer hurts
    if (bullet.state == STATE_ACTIVE) fly_laser_segment(bullet, *part);
    // A laser segment that has left the active state is released at once; unlike a pulse, it plays
    // no impact animation.
    if (bullet.state > STATE_ACTIVE) {
        free_bullet(bullet);
        return;
    }
    // Start and end describe the beam as a whole and not this segment's stretch: with
    // beam_steps_last at 10 and a speed of 16, the end lies 160 px from the muzzle along the
    // current velocity.
    bullet.beam_end_x = bullet.muzzle_x + part->beam_steps_last * bullet.vx;
    bullet.beam_end_y = bullet.muzzle_y + part->beam_steps_last * bullet.vy;
    bullet.start_x = bullet.muzzle_x;
    bullet.start_y = bullet.muzzle_y;
    // The flash belongs to the segments closest to the muzzle, ages 0 to 2, and cycles through
    // frames 0 to 3, two play frames each. Kind 15 has none.
    if (bullet.kind != KIND_HEAVY_LASER && bullet.age < LASER_FLASH_AGE) {
        bullet.flash_frame = static_cast<int16_t>((play_frame / 2) % 4);
    } else {
        bullet.flash_frame = FLASH_HIDDEN;
    }
    // The front segment draws no sprite of its own.
    if (part->beam_steps < bullet.age) {
        part->beam_steps = static_cast<int16_t>(bullet.age);
        bullet.alpha = static_cast<int16_t>(-std::abs(static_cast<int>(bullet.alpha)));
    }
    if (part->state != STATE_ACTIVE) free_bullet(bullet);
}

// The shared frame of the pulses, flames, particles and glows: free when never
// attached; after the kind's step, free when the part has left its firing
// state, whatever the bullet's own state. Each step sets the bullet up on its
// first call and runs its flying step in that same call: spawned at the
// world's origin, it must stand at the muzzle before the off-view removal.
template <typename Step>
void update_muzzle_bullet(int16_t slot, Step step) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    ActorPart* part = owner_part_of(bullet);
    if (part == nullptr) {
        free_bullet(bullet);
        return;
    }
    step(bullet, *part);
    // Wider than the part_gone_or_dying tests inside the steps: a part in any state but active
    // ends the bullet within this same call, without waiting for the bullet's dying branch.
    if (part->state != STATE_ACTIVE) free_bullet(bullet);
}

// Clearing can_hit keeps these bullets from hurting although begin_bullet gives them a circle.
// Callers fill in their own fields afterwards.
void begin_harmless_glow(EnemyBullet& bullet, int16_t additive) {
    begin_bullet(bullet, GLOW_RADIUS, 1, additive);
    bullet.can_hit = 0;
    bullet.flash_frame = NO_MUZZLE_FLASH;
}

// A pulse first waits on the muzzle and then runs along the ray. variant tells the two phases
// apart (0, then 4), and param counts the steps travelled, in place of age, so that the wait does
// not carry the pulse forward.
void pulse_step(EnemyBullet& bullet, const ActorPart& part) {
    if (bullet.state == STATE_NEW) {
        begin_harmless_glow(bullet, 1);
        bullet.alpha = PULSE_ALPHA;
        bullet.param = 0;  // the steps run from the muzzle
        bullet.variant = 0;
        bullet.use_margin = 0;
    } else if (bullet.state == STATE_DYING) {
        step_impact_animation(bullet);
        return;
    }
    if (bullet.state != STATE_ACTIVE) return;
    use_margin_once_on_screen(bullet, LASER_ON_SCREEN_MARGIN);
    if (part_fires(part)) bullet.angle = part.angle;
    set_velocity_along(bullet, bullet.speed, bullet.angle);
    place_muzzle(bullet, part);
    // Counted before the position is computed, so param stays 0, and the pulse on the muzzle,
    // until variant has become 4.
    if (bullet.variant == PULSE_FRAME_BASE) ++bullet.param;
    if (part_fires(part)) {
        bullet.x = bullet.muzzle_x + bullet.param * bullet.vx;
        bullet.y = bullet.muzzle_y + bullet.param * bullet.vy;
    } else {
        move_bullet(bullet);
    }
    // Tested after the move, from the new position. The impact animation starts on the next
    // update, through the dying branch above.
    if (bullet_meets_map(bullet)) bullet.state = STATE_DYING;
    if (on_frame_multiple(bullet, 2)) {
        // Goes from 0 to 4 and is then held there: the next addition gives 8, which is cut back to
        // 4.
        bullet.variant = static_cast<int16_t>(bullet.variant + PULSE_FRAME_BASE);
        if (bullet.variant > PULSE_FRAME_BASE) bullet.variant = PULSE_FRAME_BASE;
    }
    // Frames 0 to 2 flicker on the muzzle and 4 to 6 in flight, each shown for two play frames.
    bullet.frame = static_cast<int16_t>(bullet.variant + (play_frame / 2) % PULSE_FLICKER_FRAMES);
    if (part.state == PART_STATE_DEAD) bullet.state = STATE_DYING;
}

void flame_step(EnemyBullet& bullet, const ActorPart& part) {
    if (bullet.state == STATE_NEW) {
        begin_harmless_glow(bullet, 1);
        // Brought into range before steps_per_size divides by it.
        bullet.param = size_from_param(bullet.param);
        bullet.variant = 0;
        bullet.scale_percent = 0;
        bullet.frame = 0;
        bullet.use_margin = 0;
    } else if (bullet.state == STATE_DYING) {
        free_bullet(bullet);
        return;
    }
    if (bullet.state != STATE_ACTIVE) return;
    use_margin_once_on_screen(bullet, LASER_ON_SCREEN_MARGIN);
    if (part_fires(part)) take_muzzle_angle(bullet, part);
    place_muzzle(bullet, part);
    const bool stepping = on_frame_multiple(bullet, steps_per_size(bullet.param));
    // While the part fires, the flame sits on the muzzle and grows; afterwards it stays where it
    // last sat and shrinks, because x and y are no longer taken from the muzzle point.
    if (part_fires(part)) {
        sit_on_muzzle(bullet);
        // Multiplied before dividing, to keep the precision: size 50 gives a limit of 80, reached
        // in 40 steps of 2, with one step every 2 frames.
        const int16_t largest = static_cast<int16_t>(bullet.param * FLAME_MAX_SCALE_PER_SIZE / DEFAULT_SIZE);
        if (stepping) {
            bullet.scale_percent = static_cast<int16_t>(bullet.scale_percent + FLAME_GROWTH);
            if (bullet.scale_percent > largest) bullet.scale_percent = largest;
        }
    } else if (stepping) {
        // Shrinking is four times as fast as growing: from 80 the flame is gone after 10 steps.
        // The bullet is then marked dying and freed by the next update.
        bullet.scale_percent = static_cast<int16_t>(bullet.scale_percent - FLAME_SHRINK);
        if (bullet.scale_percent < 1) {
            bullet.scale_percent = 0;
            bullet.state = STATE_DYING;
        }
    }
    if (part_gone_or_dying(part)) bullet.state = STATE_DYING;
}

// Closes in on the muzzle along a fixed random direction. Several fields are reused: variant holds
// the direction, vx the remaining distance, vy the closing speed and beam_half_width the last
// animation frame, so vx and vy are no velocity and move_bullet must not be applied here.
void particle_step(EnemyBullet& bullet, const ActorPart& part) {
    if (bullet.state == STATE_NEW) {
        begin_harmless_glow(bullet, bullet.additive);
        if (bullet.param == 0) bullet.param = DEFAULT_SIZE;
        bullet.variant = random_rotation();  // its direction from the muzzle
        bullet.scale_percent = 0;
        // The sign of param picks the sprite set: negative runs frames 0 to 5, positive 6 to 11.
        // It has to be read before the size below drops the sign.
        bullet.frame = bullet.param < 0 ? PARTICLE_SMALL_FIRST_FRAME : PARTICLE_FIRST_FRAME;
        bullet.beam_half_width = static_cast<int16_t>(bullet.frame + PARTICLE_FRAME_SPAN);  // the last frame
        bullet.additive = 1;
        bullet.param = size_from_param(std::abs(static_cast<int>(bullet.param)));
        bullet.vx = bullet.param * PARTICLE_DISTANCE_PER_SIZE / DEFAULT_SIZE;  // the distance from the muzzle
        bullet.vy = PARTICLE_CLOSING_SPEED;
        bullet.alpha = 255;
    } else if (bullet.state == STATE_DYING) {
        free_bullet(bullet);
        return;
    }
    if (bullet.state != STATE_ACTIVE) return;
    // After firing stops, the muzzle point stays frozen and the particle finishes its way to that
    // last point.
    if (part_fires(part)) {
        take_muzzle_angle(bullet, part);
        place_muzzle(bullet, part);
    }
    bullet.scale_percent = approach_value_short(
        bullet.scale_percent, static_cast<int16_t>(bullet.param * PARTICLE_GROWTH_PER_SIZE / DEFAULT_SIZE),
        bullet.param);
    if (on_frame_multiple(bullet, 3) && bullet.frame < bullet.beam_half_width) ++bullet.frame;
    bullet.x = bullet.muzzle_x + bullet.vx * cos_table[wrap_angle(bullet.variant)];
    bullet.y = bullet.muzzle_y + bullet.vx * sin_table[wrap_angle(bullet.variant)];
    // At size 100 the distance starts at 90 and shrinks by 0.1, 0.4, 0.7 and so on, reaching the
    // muzzle on the 25th update. Smaller sizes start closer and speed up less often.
    bullet.vx -= bullet.vy;
    if (on_frame_multiple(bullet, steps_per_size(bullet.param))) bullet.vy += PARTICLE_CLOSING_ACCEL;
    // Ends the particle at the muzzle; a negative distance would carry it out on the opposite
    // side.
    if (bullet.vx <= 0.0) {
        bullet.state = STATE_DYING;
    } else if (part_gone_or_dying(part)) {
        bullet.state = STATE_DYING;
    }
}

// Swells first and then plays its frames out. At size 100 the scale rises from 100 by 10 per
// update and reaches 400 after 30 updates; from then on the frame advances too, while the scale
// keeps growing. A negative param picks frames 0 to 3, a positive one 4 to 7.
void charge_glow_step(EnemyBullet& bullet, const ActorPart& part) {
    if (bullet.state == STATE_NEW) {
        begin_harmless_glow(bullet, 1);
        if (bullet.param == 0) bullet.param = DEFAULT_SIZE;
        bullet.variant = 0;
        bullet.scale_percent = 100;
        bullet.frame = bullet.param < 0 ? CHARGE_GLOW_SMALL_FIRST_FRAME : CHARGE_GLOW_FIRST_FRAME;
        bullet.beam_half_width = static_cast<int16_t>(bullet.frame + CHARGE_GLOW_FRAME_SPAN);  // the last frame
        bullet.param = static_cast<int16_t>(std::abs(static_cast<int>(bullet.param)));
    } else if (bullet.state == STATE_DYING) {
        free_bullet(bullet);
        return;
    }
    if (bullet.state != STATE_ACTIVE) return;
    if (part_fires(part)) take_muzzle_angle(bullet, part);
    place_muzzle(bullet, part);
    // Without firing, the glow stays at its last position but goes on swelling and animating to
    // its end.
    if (part_fires(part)) sit_on_muzzle(bullet);
    bullet.scale_percent =
        static_cast<int16_t>(bullet.scale_percent + bullet.param * CHARGE_GLOW_GROWTH_PER_SIZE / DEFAULT_SIZE);
    if (bullet.scale_percent >= bullet.param * CHARGE_GLOW_FULL_SCALE_PER_SIZE / DEFAULT_SIZE &&
        on_frame_multiple(bullet, CHARGE_GLOW_FRAME_STEP)) {
        ++bullet.frame;
    }
    // The last frame is shown in full: the glow ends when the counter has passed it, at 4 or 8.
    if (bullet.frame > bullet.beam_half_width) {
        bullet.state = STATE_DYING;
    } else if (part_gone_or_dying(part)) {
        bullet.state = STATE_DYING;
    }
}

// The muzzle glow of both sheet sets; the second set grows by its size and
// may animate.
void muzzle_glow_step(EnemyBullet& bullet, const ActorPart& part, bool second_set) {
    if (bullet.state == STATE_NEW) {
        // Read before the setup overwrites its sources: variant is cleared below, and the angle is
        // replaced by the part's while it fires. The first set takes frame 0 or 1 from the angle's
        // lowest bit, the second the frame passed in variant.
        const int16_t start_frame = second_set ? bullet.variant : static_cast<int16_t>(bullet.angle & 1);
        begin_harmless_glow(bullet, bullet.additive);
        // The second set grows to its size, so it keeps the size it was given.
        if (!second_set) bullet.param = 0;
        bullet.variant = 0;
        bullet.scale_percent = 0;
        bullet.frame = start_frame;
        bullet.additive = 1;
    } else if (bullet.state == STATE_DYING) {
        free_bullet(bullet);
        return;
    }
    if (bullet.state != STATE_ACTIVE) return;
    if (part_fires(part)) bullet.angle = part.angle;
    place_muzzle(bullet, part);
    if (part_fires(part)) {
        sit_on_muzzle(bullet);
        // The first set grows by 2 per update up to 60, in 30 updates. The second grows by param /
        // 40 in whole numbers up to param: a size of 100 gives 2 per update and takes 50.
        const int16_t growth =
            second_set ? static_cast<int16_t>(bullet.param / MUZZLE_GLOW_GROWTH_DIVISOR) : MUZZLE_GLOW_GROWTH;
        const int16_t largest = second_set ? bullet.param : MUZZLE_GLOW_MAX_SCALE;
        bullet.scale_percent = static_cast<int16_t>(bullet.scale_percent + growth);
        if (bullet.scale_percent > largest) bullet.scale_percent = largest;
    } else {
        // Shrinks by 4 per update whatever the size, so a glow at 60 is gone after 15 updates.
        bullet.scale_percent = static_cast<int16_t>(bullet.scale_percent - MUZZLE_GLOW_SHRINK);
        if (bullet.scale_percent < 1) {
            bullet.scale_percent = 0;
            bullet.state = STATE_DYING;
        }
    }
    if (part_gone_or_dying(part)) bullet.state = STATE_DYING;
    // A start frame of 0 stays still; another start frame runs up to 6 and then loops from 1,
    // never returning to the still frame.
    if (second_set && bullet.frame > 0) {
        if (on_frame_multiple(bullet, 2)) ++bullet.frame;
        if (bullet.frame > ANIMATED_GLOW_LAST_FRAME) bullet.frame = 1;
    }
}

}  // namespace

void laser_pulse_bullet_update(int16_t slot) { update_muzzle_bullet(slot, pulse_step); }
// The three laser kinds share one updater, which tells them apart by bullet.kind.
void laser_bullet_update(int16_t slot) { update_laser_segment(slot); }
void cannon_laser_bullet_update(int16_t slot) { update_laser_segment(slot); }
void half2_heavy_laser_bullet_update(int16_t slot) { update_laser_segment(slot); }
void muzzle_flame_bullet_update(int16_t slot) { update_muzzle_bullet(slot, flame_step); }
void charge_particle_bullet_update(int16_t slot) { update_muzzle_bullet(slot, particle_step); }
void charge_glow_bullet_update(int16_t slot) { update_muzzle_bullet(slot, charge_glow_step); }

// update_muzzle_bullet calls its step with the bullet and the part alone, so the lambda supplies
// the sheet set.
void half1_muzzle_glow_bullet_update(int16_t slot) {
    update_muzzle_bullet(slot,
                         [](EnemyBullet& bullet, const ActorPart& part) { muzzle_glow_step(bullet, part, false); });
}

void half2_muzzle_glow_bullet_update(int16_t slot) {
    update_muzzle_bullet(slot,
                         [](EnemyBullet& bullet, const ActorPart& part) { muzzle_glow_step(bullet, part, true); });
}
