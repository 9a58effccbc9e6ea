// The stage-3 burning wreck: screen-fixed scenery over the picture that the
// second area's events show high up in the shaft. Six flames flicker, the
// first sight of the picture throws fifteen spinning pieces of debris, and
// smoke puffs rise at fixed beats; all of it goes when the picture does.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "stages/stage3/handlers.h"
#include "stages/stage3/stage3_shared.h"

namespace {

using namespace enemy_steps;

constexpr int32_t ALWAYS_ACTIVE_BOX = 4000, DRAW_BOX = 32;
constexpr int16_t PICTURE_SHOWN = 2;
constexpr double WRECK_SCREEN_X = 484.0, WRECK_SCREEN_Y = 252.0;
constexpr int16_t OPAQUE = 255;
constexpr int32_t HIDDEN = -1, LAST_FLAME_FRAME = 3;
constexpr int FLICKER_EVERY = 8;

constexpr int16_t PART_FLAME = 41;
struct Flame {
    double dx, dy;
    int16_t angle;
};
constexpr Flame FLAMES[] = {{0, 0, 96}, {-8, 0, 0}, {7, 35, 0}, {-12, 54, 0}, {-13, 18, 0}};

constexpr int16_t TYPE_DEBRIS = 1, TYPE_SMOKE = 2;
constexpr int16_t AFTER_SLOT = 0;
struct Piece {
    double dx, dy;
    int32_t spin;
};
constexpr Piece DEBRIS[] = {{10, -18, 1},   {29, -48, 1},   {44, -66, 1},  {80, -80, 1},  {120, -90, 1},
                            {156, -94, 1},  {17, -7, -1},   {35, -10, -1}, {75, -22, -1}, {75, -22, -1},
                            {112, -30, -1}, {141, -31, -1}, {50, -45, 1},  {70, -45, 1},  {70, -45, -1}};
struct Puff {
    int period, at;
    double dx, dy;
    int32_t drift;
};
constexpr Puff PUFFS[] = {{140, 0, 20, -20, 1}, {140, 0, 88, -44, 2}, {140, 70, 50, -38, 1}, {140, 70, 128, -56, 2},
                          {90, 0, 7, 35, 2},    {90, 0, -12, 54, 1},  {90, 0, -13, 18, 1}};

constexpr int32_t SPIN_STEP = 2;  // also the smoke's drift divisor: the same first frame sets both
constexpr int16_t SMOKE_FADE_IN = 3, SMOKE_FADE_OUT = 1, SMOKE_FULL = 224;
constexpr int32_t SMOKE_HOLD_FRAMES = 16;
constexpr double SMOKE_DRIFT_X = 0.25, SMOKE_DRIFT_Y = 0.06;
constexpr int SMOKE_TURN_EVERY = 2;

bool picture_shown() { return background_fade >= PICTURE_SHOWN; }

// target_x and target_y hold a screen position, and scroll is the negative of the view's place in
// the world, so subtracting it gives world coordinates: screen y 252 with scroll_y at -400 and no
// velocity becomes 652. It has to be redone each frame, as the scroll moves.
void stay_on_screen(Actor& a) {
    a.x = a.target_x - scroll_x - a.vx;
    a.y = a.target_y - scroll_y - a.vy;
}

// The spawner writes 1 or -1 (1 or 2 for smoke); 1 or more becomes +2.
int32_t step_from_sign(int32_t sign) { return sign >= 1 ? SPIN_STEP : -SPIN_STEP; }

// Has to run before the first stay_on_screen. The spawner is given screen coordinates as the
// position, and they are saved here before x and y are overwritten with world ones.
void start_piece(Actor& a) {
    a.substate = 0;
    a.frame = 0;
    a.subtimer = step_from_sign(a.subtimer);
    a.target_x = a.x;
    a.target_y = a.y;
}

void throw_debris(const Actor& w) {
    for (const Piece& p : DEBRIS) {
        const int spin_start = rt::rand() % ANGLE_STEPS;
        const int16_t s = spawn_scenery_object(w.target_x + p.dx, w.target_y + p.dy, TYPE_DEBRIS,
                                               static_cast<int16_t>(spin_start), AFTER_SLOT);
        // The spin is handed over after the spawn and turned into a step on the piece's first
        // update. A piece that finds no slot is left out, with no second try.
        if (s >= 0) scenery_pool[s].subtimer = p.spin;
    }
}

void puff_smoke(const Actor& w) {
    for (const Puff& p : PUFFS) {
        // Each row keeps its own beat on the wreck's age: 140 brings two puffs, 180 three and 210
        // two. Beats can coincide, as at 630, where five rise together.
        if (w.age % p.period != p.at) continue;
        const int16_t s = spawn_scenery_object(w.target_x + p.dx, w.target_y + p.dy, TYPE_SMOKE, 0, AFTER_SLOT);
        if (s >= 0) scenery_pool[s].subtimer = p.drift;
    }
}

void burn(Actor& w) {
    // substate remembers that the debris has been thrown. It is cleared while the picture is
    // hidden, so each new showing throws it again.
    if (w.substate == 0) {
        w.substate = 1;
        throw_debris(w);
    }
    // Coming back from hidden, the flame starts at frame 0 and the rest waits for the next update.
    // After that the frames run downward, 0 to 3, 2, 1, one every eight frames.
    if (w.frame < 0) {
        w.frame = 0;
        return;
    }
    if (w.age % FLICKER_EVERY == 0) {
        w.frame -= 1;
        if (w.frame < 0) w.frame = LAST_FLAME_FRAME;
    }
    puff_smoke(w);
}

}  // namespace

void init_stage3_scenery_object(int slot) {
    // Leaves the position and subtimer alone, because start_piece still needs what the spawner put
    // there.
    Actor& a = scenery_pool[slot];
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.frame = 0;
    a.speed = 0.0;
    a.angle = 0;
    a.heading = 0;
    a.pattern = 0;
    set_boxes(a, ALWAYS_ACTIVE_BOX, ALWAYS_ACTIVE_BOX, DRAW_BOX, DRAW_BOX);
}

// Scenery type 0 in stage 3.
void stage3_burning_wreck_update(int slot) {
    Actor& w = scenery_pool[slot];
    if (w.state == STATE_NEW) {
        init_stage3_scenery_object(slot);
        w.target_x = WRECK_SCREEN_X;
        w.target_y = WRECK_SCREEN_Y;
        w.blend = OPAQUE;
        w.angle = 0;
        for (int16_t i = 0; i < int16_t(sizeof FLAMES / sizeof FLAMES[0]); ++i) {
            init_part(w.back_parts, i, PART_FLAME, FLAMES[i].dx, FLAMES[i].dy, FLAMES[i].angle, 0);
        }
        w.back_part_count = int16_t(sizeof FLAMES / sizeof FLAMES[0]);
    }
    if (picture_shown()) {
        burn(w);
    } else {
        // The flame parts copy this frame, so hiding the wreck hides them too.
        w.frame = HIDDEN;
        w.substate = 0;
    }
    stay_on_screen(w);
}

// Scenery type 1 in stage 3.
void stage3_flying_debris_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        init_stage3_scenery_object(slot);
        start_piece(a);
        a.blend = OPAQUE;
        const int angle = rt::rand() % ANGLE_STEPS;
        a.angle = static_cast<int16_t>(angle);
    }
    stay_on_screen(a);
    // The debris only turns, by 2 units a frame either way; nothing here changes its screen
    // position.
    if (a.state == STATE_ACTIVE) a.angle = static_cast<int16_t>(wrap_angle(a.angle + a.subtimer));
    if (!picture_shown()) a.state = STATE_FREE;
}

// Scenery type 2 in stage 3.
void stage3_smoke_update(int slot) {
    Actor& a = scenery_pool[slot];
    if (a.state == STATE_NEW) {
        init_stage3_scenery_object(slot);
        start_piece(a);
        a.blend = 0;
        a.angle = 0;
    }
    stay_on_screen(a);
    if (a.state == STATE_ACTIVE) {
        // At 3 a frame the smoke reaches 224 on its 75th frame. substate then counts 16 frames at
        // full strength, the first being that one, and the fade-out at 1 a frame takes 224 more,
        // about 314 frames in all.
        if (a.substate < SMOKE_HOLD_FRAMES) {
            a.blend = static_cast<int16_t>(a.blend + SMOKE_FADE_IN);
            if (a.blend >= SMOKE_FULL) {
                a.blend = SMOKE_FULL;
                a.substate += 1;
            }
        } else {
            a.blend = static_cast<int16_t>(a.blend - SMOKE_FADE_OUT);
            if (a.blend <= 0) {
                a.blend = 0;
                a.state = STATE_FREE;
            }
        }
        // subtimer is the divisor and must not be 0; start_piece makes it 2 for both drift values
        // in PUFFS. Each puff thus moves 0.125 px right and 0.03 px up a frame.
        a.target_x += SMOKE_DRIFT_X / a.subtimer;
        a.target_y -= SMOKE_DRIFT_Y / a.subtimer;
        if (a.age % SMOKE_TURN_EVERY == 0) a.angle = static_cast<int16_t>(wrap_angle(a.angle + 1));
    }
    if (!picture_shown()) a.state = STATE_FREE;
}

// Part type 41 in stage 3: a flame of the wreck, hidden and flickering with it.
void stage3_wreck_flame_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = 0;
        p.angle = 0;
    }
    // Taken from the wreck on each update, hidden value included, so the flames need no flicker
    // timer of their own.
    p.frame = pool[slot].frame;
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}
