// The stage-5 mothership: as the flight's timeline counts down through the
// 80s, beams strike its five damage spots one after another, a laser cuts
// across it from timeline 56, and at timeline 50 it flashes white, blows
// apart and falls; its two wreck halves drift apart burning until it is gone
// 161 frames later, when the camera's side limits freeze on the view of that
// moment. Nothing of it can be hit.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/stage5/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

using namespace enemy_steps;

namespace {

// The hull's set-up.
constexpr int32_t ALWAYS_THERE = 20000;
constexpr double PLACED_DX = 20.0, PLACED_DY = 75.0;
// Front parts are laid out by index: spots 0 to 4, striking beams 5 to 9, the laser at 10 and
// eight thrusters from 11 to 18. The beam triggers and parent links are computed from these
// indexes, so the order must hold.
constexpr int16_t BACK_PARTS = 2, FRONT_PARTS = 19;
constexpr int16_t PART_WRECK = 25, PART_BEAM = 28, PART_DAMAGE = 30, PART_THRUSTER = 44;
struct Placed {
    double x, y;
};
constexpr Placed WRECK_HALVES[] = {{-256, 0}, {256, 0}};
// The order here is the order of the strikes: centre first, then far left, far right, near left
// and near right.
constexpr Placed DAMAGE_SPOTS[] = {{0, -25}, {-320, -60}, {300, -32}, {-160, -30}, {120, -30}};
constexpr int16_t FIRST_BEAM = 5, LASER = 10, FIRST_THRUSTER = 11;
constexpr double BEAM_OFFSET_X = 560.0;
constexpr int16_t BEAM_FROM_ANGLE = 704;
constexpr int16_t STRIKING = 0, CUTTING = 1;
constexpr Placed THRUSTERS[] = {{-265, 66}, {-240, 66}, {-135, 66}, {-110, 66},
                                {-11, 32},  {14, 32},   {96, 32},   {121, 32}};

// The blow-up and the fall.
constexpr int32_t BLOW_UP_AT = 50;
constexpr int32_t INTACT = 0, BLOWN_APART = 1;
constexpr int16_t FULL_FLASH = 255;
constexpr double BLAST_SPACING = 220.0;
constexpr uint8_t BLAST_DEBRIS[] = {1, 0, 1, 0, 1};
constexpr double FALL_GRAVITY = 0.07500000298023224;  // 0.075 in single precision
constexpr int32_t GONE_AFTER = 160;

// Damage spots.
constexpr int32_t SPOT_INTACT = 1, SPOT_STRUCK = 0;
constexpr int SMOKE_EVERY = 4;
constexpr int16_t EFFECT_PUFF = 0, EFFECT_SIDE_PUFF = 1, EFFECT_RISING_SMOKE = 23;

// Striking beams.
constexpr int32_t BEAM_WAITING_FRAME = 8;
constexpr int16_t BEAM_BLEND = 511;
// Measured from the part index, which begins at 5 for beams: 106 - 5 * 5 gives 81 for the first,
// then 76, 71, 66 and 61 for the last.
constexpr int32_t FIRST_TRIGGER = 106, TRIGGER_STEP = 5;
constexpr double BEAM_FROM_SPOT = 320.0;
constexpr int BEAM_FRAME_EVERY = 6;
constexpr int32_t BEAM_LAST_FRAME = 7, BEAM_STRIKE_FRAME = 3, BEAM_PUFFS_AFTER_FRAME = 2;
constexpr int BEAM_PUFF_AT = 3;
constexpr double SIDE_PUFF_DX = 120.0;
constexpr int16_t STRIKE_SHAKE = 16;

// The cutting laser.
constexpr int32_t LASER_FROM = 56;
constexpr double LASER_FROM_SPOT = 560.0;
// These bound the laser's countdown: 160 is the set-up frame, 159 down to 2 are firing frames, and
// 1 ends it.
constexpr int16_t LASER_START = 160, LASER_LAST = 2;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int BULLET_LASER = 9;
constexpr double LASER_SPEED = 20.0;
constexpr int LASER_FRAME_EVERY = 3, LASER_FRAMES = 4, LASER_FIRST_FRAME = 4;

// Wreck halves.
constexpr int32_t HALF_WAITING_FRAME = 2;
constexpr int16_t LEFT_TILT = 896, RIGHT_TILT = 128;
constexpr int FLAME_EVERY = 6;
constexpr int FLAME_SPREAD = 96, FLAME_LEFT_FROM = -48, FLAME_RIGHT_FROM = 464;
constexpr double FLAME_SPEED = 8.0, FLAME_ALONG = 222.0, FLAME_ACROSS = -22.0;
constexpr int BURN_EVERY = 16;
constexpr int BURN_ALONG = 512, BURN_ACROSS = 256;
constexpr double LAST_BLAST_SPACING = 240.0;
constexpr double LAST_FLASH_WITHIN = 540.0;

// Thrusters.
constexpr int16_t THRUSTER_BLEND = 511;

Actor& hull(int slot) { return map_enemy_pool[slot]; }

void start_mothership(int slot) {
    Actor& a = hull(slot);
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, 0);
    a.frame = INTACT;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, ALWAYS_THERE, ALWAYS_THERE, ALWAYS_THERE, ALWAYS_THERE);
    a.foot_height = 0.0;
    a.x += PLACED_DX;
    a.y += PLACED_DY;
    a.facing = ACTOR_FACING_LEFT;
    for (int16_t i = 0; i < BACK_PARTS; ++i) {
        init_part(a.back_parts, i, PART_WRECK, WRECK_HALVES[i].x, WRECK_HALVES[i].y, 0, 0);
        // The segment tells the halves apart later: 0 is the left one and 1 the right, and it also
        // serves as the picture once the hull breaks.
        a.back_parts[i].segment = i;
    }
    for (int16_t i = 0; i < FIRST_BEAM; ++i) {
        init_part(a.front_parts, i, PART_DAMAGE, DAMAGE_SPOTS[i].x, DAMAGE_SPOTS[i].y, 0, 0);
    }
    for (int16_t i = FIRST_BEAM; i <= LASER; ++i) {
        init_part(a.front_parts, i, PART_BEAM, BEAM_OFFSET_X, 0.0, BEAM_FROM_ANGLE, 0);
        // Beam 5 belongs to spot 0, beam 7 to spot 2 and beam 9 to spot 4. The laser shares the
        // centre spot with the first beam.
        a.front_parts[i].parent_part = i == LASER ? 0 : static_cast<int16_t>(i - FIRST_BEAM);
        a.front_parts[i].segment = i == LASER ? CUTTING : STRIKING;
    }
    for (int16_t i = 0; i < FRONT_PARTS - FIRST_THRUSTER; ++i) {
        init_part(a.front_parts, static_cast<int16_t>(FIRST_THRUSTER + i), PART_THRUSTER, THRUSTERS[i].x,
                  THRUSTERS[i].y, 0, 0);
    }
    a.back_part_count = BACK_PARTS;
    a.front_part_count = FRONT_PARTS;
}

// The new hull picture is the signal the parts watch: spots and thrusters free themselves and the
// wreck halves start burning. The substate starts the fall, and resetting the age makes it count
// the frames since the blow-up.
void blow_up(Actor& a) {
    screen_flash = FULL_FLASH;
    a.frame = BLOWN_APART;
    a.substate = 1;
    // The five blasts sit at -440, -220, 0, 220 and 440 from the hull's centre, with debris on
    // every other one.
    for (int i = 0; i < 5; ++i) explode_medium(a.x + (i - 2) * BLAST_SPACING, a.y, BLAST_DEBRIS[i], 0);
    a.age = 0;
}

bool placed(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    return true;
}

void puff(int16_t kind, double x, double y) { spawn_effect(kind, x, y, 0, 0, 0.0, EFFECT_UPPER_LAYER); }

void start_quiet_part(ActorPart& p, int32_t frame) {
    start_part(p);
    // Written after start_part so that the chosen picture stands whatever that call sets.
    p.frame = frame;
}

// ---- striking beams and the cutting laser ------------------------------------

void strike_spot(ActorPart& spot) {
    // Marking the spot first matters: the beam keeps its strike picture for several frames, and
    // the caller tests this mark so that the puffs, shake and sound happen once.
    spot.frame = SPOT_STRUCK;
    puff(EFFECT_PUFF, spot.x, spot.y);
    puff(EFFECT_SIDE_PUFF, spot.x - SIDE_PUFF_DX, spot.y);
    puff(EFFECT_SIDE_PUFF, spot.x + SIDE_PUFF_DX, spot.y);
    start_screen_shake(STRIKE_SHAKE);
    request_sound(SOUND_EXPLOSION_SMALL);
}

// The beam takes its place from its spot and not from the hull: each frame it is set 320 away from
// the spot and turned half round to point back at it.
void striking_beam(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    ActorPart& spot = parts[p.parent_part];
    p.blend = BEAM_BLEND;
    p.angle = static_cast<int16_t>(wrap_angle(BEAM_FROM_ANGLE + ANGLE_HALF_TURN));
    p.x = offset_x_by_angle(spot.x, BEAM_FROM_SPOT, 0.0, BEAM_FROM_ANGLE);
    p.y = offset_y_by_angle(spot.y, BEAM_FROM_SPOT, 0.0, BEAM_FROM_ANGLE);
    const int32_t trigger = FIRST_TRIGGER - TRIGGER_STEP * index;
    if (stage_timeline <= trigger) {
        // The timeline test stays true after the trigger, so this flag limits the sound and the
        // reset to the first frame.
        if (work_a(p) == 0) {
            request_sound(SOUND_STAGE_49);
            p.frame = 0;
            p.age = 0;
            work_a(p) = 1;
        }
        // The age was just reset to 0, which divides evenly, so the second test stops a step on
        // the starting frame. Steps come at ages 6, 12 and 18, which puts the strike 18 frames
        // after the trigger.
        if (p.age % BEAM_FRAME_EVERY == 0 && p.age > 1) ++p.frame;
        // Reached at age 48. The waiting picture, 8, is also above the limit, so this test has to
        // stay inside the triggered branch or waiting beams would vanish.
        if (p.frame > BEAM_LAST_FRAME) p.state = STATE_FREE;
    }
    if (p.frame == BEAM_STRIKE_FRAME && spot.frame != SPOT_STRUCK) strike_spot(spot);
    // The spot burns on under its beam's last frames; a beam still waiting
    // (its waiting frame is no strike) leaves its intact spot alone.
    const bool striking = p.frame > BEAM_PUFFS_AFTER_FRAME && p.frame <= BEAM_LAST_FRAME;
    // Gives five puffs, at ages 21, 27, 33, 39 and 45.
    if (striking && p.age % BEAM_FRAME_EVERY == BEAM_PUFF_AT) puff(EFFECT_PUFF, spot.x, spot.y);
}

// Adds one laser bullet a frame and ties it to this part. A negative result means there is no
// bullet to set up, yet the countdown still drops, so the laser's length does not depend on it.
void fire_laser_segment(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.firing = 1;
    const int16_t b = spawn_enemy_bullet(BULLET_LASER, p.angle, LASER_SPEED, p.x, p.y, 0);
    if (b >= 0) {
        // The picture is set only on ages divisible by 3 and is -1 on the two frames between. Age
        // 12 gives 4, age 15 gives 5, age 21 gives 7 and age 24 starts again at 4.
        enemy_bullet_pool[b].frame =
            p.age % LASER_FRAME_EVERY == 0 ? (p.age / LASER_FRAME_EVERY) % LASER_FRAMES + LASER_FIRST_FRAME : -1;
        attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), 0.0, 0.0, pool, parts, 0);
    }
    --p.fire_timer;
}

// The fire timer doubles as the state: 0 waits, 160 sets up, 159 to 2 fire 158 segments, and 1
// frees the part. Each call takes one branch, so the first segment comes two frames after the
// timeline test passes.
void cutting_laser(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.fire_timer == 0) {
        const ActorPart& spot = parts[p.parent_part];
        // The laser follows its spot only while waiting. Once started it keeps its last position,
        // so it does not need the spot, which is freed when the hull blows apart.
        p.x = offset_x_by_angle(spot.x, LASER_FROM_SPOT, 0.0, p.base_angle);
        p.y = offset_y_by_angle(spot.y, LASER_FROM_SPOT, 0.0, p.base_angle);
        if (stage_timeline <= LASER_FROM) p.fire_timer = LASER_START;
    } else if (p.fire_timer == LASER_START) {
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
        p.angle = static_cast<int16_t>(wrap_angle(p.base_angle + ANGLE_HALF_TURN));
        request_sound(SOUND_ENEMY_SHOT_7);
        p.fire_timer = LASER_START - 1;
    } else if (p.fire_timer >= LASER_LAST) {
        fire_laser_segment(pool, slot, parts, index);
    } else {
        p.firing = 0;
        p.state = STATE_FREE;
    }
}

// ---- wreck halves -----------------------------------------------------------

void burn(ActorPart& p) {
    const bool left = p.segment == 0;
    p.frame = p.segment;
    // Turns by one step on every second frame, the left half towards 896 and the right towards
    // 128, so the tilt builds up gradually.
    if (p.age % 2 == 0) p.angle = static_cast<int16_t>(turn_toward_angle(left ? LEFT_TILT : RIGHT_TILT, p.angle, 1));
    // Each half moves 1 a frame, so the gap between them widens by 2. The hull offset is changed,
    // not the position, because the position is worked out afresh from the hull every frame.
    p.offset_x += left ? -1.0 : 1.0;
    if (p.age % FLAME_EVERY == 0) {
        // The left half throws flames within -48 to 47 of its own angle, the right within 464 to
        // 559, roughly the opposite way. The random draws are separate statements because C++ does
        // not fix the order in which call arguments are evaluated.
        const int r1 = rt::rand();
        const int16_t direction =
            static_cast<int16_t>(wrap_angle(p.angle + r1 % FLAME_SPREAD + (left ? FLAME_LEFT_FROM : FLAME_RIGHT_FROM)));
        const int r2 = rt::rand();
        const int16_t rotation = static_cast<int16_t>(r2 % ANGLE_STEPS);
        // The sign puts the flames at the torn inner ends: 222 from a centre at -256 is about -34
        // on the left, and the right half mirrors it.
        const double along = left ? FLAME_ALONG : -FLAME_ALONG;
        spawn_effect(EFFECT_PUFF, offset_x_by_angle(p.x, along, FLAME_ACROSS, p.angle),
                     offset_y_by_angle(p.y, along, FLAME_ACROSS, p.angle), rotation, direction, FLAME_SPEED,
                     EFFECT_UPPER_LAYER);
    }
    if (p.age % BURN_EVERY == 0) {
        const int r3 = rt::rand();
        const int r4 = rt::rand();
        // Random places from -256 to 255 along the half and -128 to 127 across it, turned with its
        // tilt.
        const double along = r3 % BURN_ALONG - BURN_ALONG / 2;
        const double across = r4 % BURN_ACROSS - BURN_ACROSS / 2;
        explode_medium(offset_x_by_angle(p.x, along, across, p.angle), offset_y_by_angle(p.y, along, across, p.angle),
                       1, 1);
    }
}

// Blasts are placed around the hull's centre, not the half's, at -240, 0 and 240 along its angle.
// Both halves call this when the hull is gone.
void last_blasts(const Actor& a, ActorPart& p) {
    for (int i = -1; i <= 1; ++i) {
        const double along = i * LAST_BLAST_SPACING;
        explode_medium(offset_x_by_angle(a.x, along, 0.0, a.angle), offset_y_by_angle(a.y, along, 0.0, a.angle), 1, 0);
    }
    const double dy = a.y - player.y;
    // The white flash appears only if the player is less than 540 above or below the hull.
    if (dy < LAST_FLASH_WITHIN && dy > -LAST_FLASH_WITHIN) screen_flash = FULL_FLASH;
    p.state = STATE_FREE;
}

}  // namespace

void stage5_mothership_update(int slot) {
    Actor& a = hull(slot);
    if (a.state == STATE_NEW) start_mothership(slot);
    if (a.state != STATE_ACTIVE) return;
    // The picture test keeps the blow-up from running twice if the timeline stays at 50 for more
    // than one frame.
    if (stage_timeline == BLOW_UP_AT && a.frame == INTACT) blow_up(a);
    if (a.substate == 1) {
        // The hull moves before its speed grows, so from rest the first frame adds no fall and the
        // second adds 0.075.
        a.y += a.vy;
        a.vy += FALL_GRAVITY;
        if (a.age > GONE_AFTER) {
            // Freeing the hull is also the signal for its remaining parts, which read this state
            // to set off the last blasts or free themselves.
            a.state = STATE_FREE;
            // The negated scroll is the view's left edge in the world: a scroll of -1200 gives a
            // left limit of 1200 and a right limit one view width further.
            scroll_limit_left[0] = static_cast<int32_t>(-scroll_x);
            scroll_limit_right[0] = static_cast<int32_t>(-scroll_x + VIEW_WIDTH);
        }
    }
}

// A wreck half drifts away from the other, tilting and burning.
void stage5_mothership_wreck_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_quiet_part(p, HALF_WAITING_FRAME);
    count_part_age(p);
    const Actor& a = pool[slot];
    placed(pool, slot, parts, index);
    // Burning comes after placing, so flames and blasts use this frame's position, while the drift
    // it adds shows from the next one.
    if (a.frame == BLOWN_APART) burn(p);
    if (a.state == STATE_FREE) last_blasts(a, p);
}

void stage5_mothership_beam_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_quiet_part(p, BEAM_WAITING_FRAME);
        // The base angle keeps the side the beam comes from, and the angle is turned half round to
        // face the target. The laser needs both, one to place itself and one to fire.
        p.base_angle = p.angle;
        p.angle = static_cast<int16_t>(wrap_angle(p.base_angle + ANGLE_HALF_TURN));
    }
    count_part_age(p);
    if (p.segment == CUTTING) {
        cutting_laser(pool, slot, parts, index);
    } else {
        striking_beam(parts, index);
    }
    // Ends a beam or laser that is still running when the hull goes, whatever its own countdown
    // says.
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}

// A damage spot smokes once its beam has struck it and bursts at the blow-up.
void stage5_mothership_damage_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_quiet_part(p, SPOT_INTACT);
    count_part_age(p);
    placed(pool, slot, parts, index);
    if (p.frame == SPOT_STRUCK && p.age % SMOKE_EVERY == 0) {
        spawn_effect_at_offset(p.x, p.y, EFFECT_RISING_SMOKE, 0, 0, 0, 0);
    }
    // Any picture but the intact one means the hull has broken. The spot is freed in the same
    // step, so it gives a single last puff.
    if (pool[slot].frame != INTACT) {
        puff(EFFECT_PUFF, p.x, p.y);
        p.state = STATE_FREE;
    }
}

void stage5_mothership_thruster_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_quiet_part(p, p.segment);
        p.blend = THRUSTER_BLEND;
    }
    count_part_age(p);
    placed(pool, slot, parts, index);
    // Switches between pictures 0 and 1 every second frame, a flicker that repeats every four
    // frames.
    if (p.age % 2 == 0) {
        ++p.frame;
        if (p.frame > 1) p.frame = 0;
    }
    if (pool[slot].frame != INTACT) p.state = STATE_FREE;
}
