// The common marker parts: the FATAL and TARGET markers and the dash flame.
#include "enemies/markers.h"

#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "world/collision.h"
#include "world/effects.h"

namespace {

constexpr int16_t UPPER_EFFECT_LAYER = 256;

// The fatal marker: frames 0-3 have an image, 4-7 none, so it blinks.
constexpr int32_t FATAL_SHOWN_STATE = 4;
constexpr int FATAL_FIRST_FRAMES = 5;
constexpr int FATAL_STEP_FRAMES = 3;
constexpr int32_t FATAL_LAST_FRAME = 7;

// The target marker.
constexpr int32_t TIMELINE_WAIT_BELOW = -511;
constexpr int16_t FULL_BRIGHTNESS = 256;
constexpr int16_t TARGET_ROW_LEFT = 0, TARGET_ROW_RIGHT = 4;
constexpr int TARGET_STEP_FRAMES = 8;
constexpr int TARGET_FRAMES = 4;
constexpr int16_t TARGET_SHOWN_FRAMES = 120;

// The dash flame.
constexpr int32_t FLAME_HIT_POINTS = 10;
constexpr int16_t FLAME_FRAME_GROUP = 8;
constexpr int16_t FLAME_RIGHT_POSE = 4;
constexpr int16_t FLAME_UNLIT = 256;
constexpr int16_t FLAME_FADE_IN = 32, FLAME_BRIGHTEST = 384;
constexpr int16_t FLAME_FADE_OUT = 16;
constexpr int SMOKE_EVERY_FRAMES = 6;
constexpr int16_t DASH_SMOKE_EFFECT = 12;
constexpr double SMOKE_SPACING = 10.0;
constexpr int FLAME_STEP_FRAMES = 3;
constexpr int FLAME_FRAMES = 4;

// Narrows both indices to int16_t and fixes the last argument at 1. The fatal marker and dash
// flame stop their update when this returns false, while the target marker ignores the result.
bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}

}  // namespace

// Blinks only in state 4 while the owner is airborne. Landing resets the frame to -1, so the next
// jump draws a new random start from 0 to 4.
void common_fatal_marker_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = -1;
        return;
    }
    if (!attach(pool, slot, parts, index) || p.state != FATAL_SHOWN_STATE) return;
    if (a.airborne_frames == 0) {
        p.frame = -1;
        return;
    }
    if (p.frame < 0) p.frame = rt::rand() % FATAL_FIRST_FRAMES;
    // Steps when the age is a multiple of 3, and 8 wraps to 0, so a full blink spans 24 counts of
    // age.
    if (p.age % FATAL_STEP_FRAMES == 0) ++p.frame;
    if (p.frame > FATAL_LAST_FRAME) p.frame = 0;
}

void common_target_marker_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = -1;
        p.anim_counter = 0;
        return;
    }
    attach(pool, slot, parts, index);
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    // A negative segment keeps the marker hidden but holds brightness at full, so the wait below
    // is already over if the segment later turns non-negative.
    if (p.segment < 0) {
        p.brightness = FULL_BRIGHTNESS;
        p.frame = -1;
        return;
    }
    p.frame = 0;
    // Brightness serves as a wait counter here: it gains one per update while the timeline is
    // below -511, and the marker cannot start before it reaches 256.
    if (stage_timeline < TIMELINE_WAIT_BELOW && p.brightness < FULL_BRIGHTNESS) ++p.brightness;
    // The zero test lets this run once, so the row chosen from the player's side stays fixed even
    // if the player crosses over later.
    if (p.brightness >= FULL_BRIGHTNESS && p.anim_counter == 0 && !is_off_screen(p.x, p.y, 0, 1)) {
        p.anim_counter = 1;
        p.pose = player.x < p.x ? TARGET_ROW_LEFT : TARGET_ROW_RIGHT;
    }
    if (p.anim_counter == 0) {
        p.frame = -1;
        return;
    }
    // With pose 4 and age 19, 19 / 8 = 2, giving frame 6.
    p.frame = p.pose + (p.age / TARGET_STEP_FRAMES) % TARGET_FRAMES;
    ++p.anim_counter;
    // The counter goes from 1 to 2 in the starting update, so it reaches 121 and frees the part on
    // the 120th.
    if (p.anim_counter > TARGET_SHOWN_FRAMES) p.state = STATE_FREE;
}

void common_dash_flame_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.hit_points = p.max_hit_points = p.score_value = FLAME_HIT_POINTS;
        p.frame = 0;
        // Keeps the original offset, because offset_x is rewritten on each later update and
        // flipping it in place would lose the sign.
        p.pivot_x = p.offset_x;
        p.anim_counter = static_cast<int16_t>(p.segment * FLAME_FRAME_GROUP);
        p.pose = 0;
        p.blend = FLAME_UNLIT;
        return;
    }
    p.pose = a.vx < 0.0 ? 0 : FLAME_RIGHT_POSE;
    p.angle = a.ground_slope;
    // True when travel and facing disagree, which mirrors the offset. This must precede the attach
    // call so that it works with the current offset.
    const bool behind_is_ahead = (p.pose == 0 && a.facing == ACTOR_FACING_RIGHT) ||
                                 (p.pose == FLAME_RIGHT_POSE && a.facing == ACTOR_FACING_LEFT);
    p.offset_x = behind_is_ahead ? -p.pivot_x : p.pivot_x;
    if (!attach(pool, slot, parts, index)) return;
    if (a.dash_state != 0 && a.airborne_frames == 0) {
        // Rises 256, 288, 320, 352, 384 in four updates; fading back by 16 takes eight.
        p.blend =
            static_cast<int16_t>(p.blend + FLAME_FADE_IN > FLAME_BRIGHTEST ? FLAME_BRIGHTEST : p.blend + FLAME_FADE_IN);
        if (play_frame % SMOKE_EVERY_FRAMES == 0) {
            // Higher segments drop smoke farther behind the travel direction: segment 0 at 10,
            // segment 2 at 30.
            const double spacing = SMOKE_SPACING * (p.segment + 1);
            const int16_t rotation = static_cast<int16_t>(rt::rand() % 1024);
            spawn_effect(DASH_SMOKE_EFFECT, p.pose == 0 ? p.x + spacing : p.x - spacing, p.y, rotation, 0, 0.0,
                         UPPER_EFFECT_LAYER);
        }
    } else {
        p.blend = static_cast<int16_t>(p.blend - FLAME_FADE_OUT < FLAME_UNLIT ? FLAME_UNLIT : p.blend - FLAME_FADE_OUT);
    }
    // Runs after the fade so that leaving the ground or an odd facing value puts the flame out at
    // once.
    if (a.airborne_frames > 0 || a.facing % 2 != 0) p.blend = FLAME_UNLIT;
    // With play_frame 20, segment 1 and pose 4: (20 / 3) % 4 = 2, plus 8 plus 4, gives frame 14. A
    // blend of 256 gives -1.
    p.frame = p.blend > FLAME_UNLIT ? (play_frame / FLAME_STEP_FRAMES) % FLAME_FRAMES + p.anim_counter + p.pose : -1;
}
