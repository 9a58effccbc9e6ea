// The stage-5 sky: clouds streaming down past the view, the allied fleet
// orbiting at a distance with sky beams flashing around it, each ship struck
// by a beam from above in its turn and going down in flames, and distant
// explosions. Nothing here is ever hit. Distant objects keep their base
// point in target_x/target_y and the camera at their start in vx/vy, and are
// placed at base + (camera travel since then) x their parallax fraction.
#include "stages/stage5/sky_scenery.h"
#include "enemies/actor_spawners.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/stage5/handlers.h"

namespace {

// Scenery types.
constexpr int16_t NEAR_CLOUD = 1, SMALL_SHIP = 2, LARGE_SHIP = 3, SKY_BEAM = 4, SMALL_BLAST = 7, LARGE_BLAST = 8,
                  FAR_CLOUD = 9;

// Distant objects.
constexpr int32_t ALWAYS_ACTIVE = 12800;
constexpr int32_t DISTANT_DRAW_X = 720, DISTANT_DRAW_Y = 80;

// The cloud emitter.
constexpr int32_t EMITTER_BOX = 3200;
constexpr int CLOUD_EVERY = 40, CLOUD_EVERY_DARK = 24;
constexpr int16_t DARK_SKY = 255;
constexpr int16_t NEAR_CLOUDS_AFTER = 96, FAR_CLOUDS_AFTER = 64;
constexpr int FAR_CLOUD_EVERY = 18;
constexpr int32_t BOSS_TIMELINE = 1000, EXIT_TIMELINE = 1100, STATION_TIMELINE = 1580;
constexpr int16_t EMITTER_STOPS_AT_FADE = 240;

// Near clouds.
constexpr int32_t NEAR_CLOUD_BOX_X = 440, NEAR_CLOUD_BOX_Y = 320;
constexpr int NEAR_JITTER = 60, CLOUD_HEIGHTS = 200, CLOUD_ABOVE_VIEW = 160;
constexpr double NEAR_CLOUD_FALL = 16.0;
constexpr int16_t TURNED_OVER = 512;
constexpr double NEAR_CLOUD_GONE_BELOW = 600.0;

// Far clouds.
constexpr int16_t OPAQUE = 255;
constexpr double FAR_CLOUD_ABOVE = 480.0;
constexpr double FAR_CLOUD_FALL = 12.0;
constexpr double FAR_CLOUD_GONE_BELOW = 740.0;
constexpr double FAR_CLOUD_PARALLAX = 28.0 / 32.0;

// The ships.
struct ShipSlotRow {
    // The timeline is tested as "at or below hit_at", so while it counts down the ship with the
    // highest value is struck first. base_frame and the frame after it are the two pictures
    // fly_ship alternates between.
    int16_t slot, phase, base_frame;
    int32_t hit_at;
};
// The rows need no order, because ship_row searches them by slot. On a falling timeline slot 35 is
// struck first at 80, then 39 at 78 and 32 at 74, down to slot 38 at 56.
constexpr ShipSlotRow SMALL_SHIP_SLOTS[] = {
    {32, 64, 0, 74},  {33, 512, 2, 58}, {34, 704, 2, 66}, {35, 256, 0, 80}, {36, 960, 0, 70},
    {37, 448, 2, 62}, {38, 896, 2, 56}, {39, 384, 0, 78}, {40, 768, 2, 60},
};
// Slot -1 matches no real slot; ship_row returns this row for a ship that landed in a slot without
// a row of its own.
constexpr ShipSlotRow SMALL_SHIP_OTHER = {-1, 640, 0, 72};
constexpr ShipSlotRow LARGE_SHIP_SLOTS[] = {{64, 320, 0, 73}, {65, 80, 2, 67}};
constexpr ShipSlotRow LARGE_SHIP_OTHER = {-1, 800, 0, 59};

struct ShipKind {
    // ship_row reads slot_count rows from here, so the count given in each ShipKind must match its
    // table: 9 small rows and 2 large ones.
    const ShipSlotRow* slots;
    int slot_count;
    ShipSlotRow other;
    double parallax;
    double orbit_x, orbit_y;
    int32_t beams_until;  // beams around it while the timeline is at most this
    int beam_time;        // first beam at (slot mod 10) x 8 + this, the second 90 later
    double beam_height;
    int16_t beam_variant_1, beam_after_1, beam_variant_2, beam_after_2;
    int16_t hit_variant, hit_after;
    int16_t blast_type;
    double fall_acceleration;
    // Equal to parallax for both kinds (14/16 is 28/32). The position is rebuilt from the whole
    // camera travel since the start, so a different fraction would make the ship jump when it
    // begins to fall.
    double falling_parallax;
};
constexpr int BEAM_CYCLE = 180, SECOND_BEAM_LATER = 90, BEAM_SLOT_STEP = 8, SLOT_GROUPS = 10;
constexpr ShipKind SMALL_SHIP_KIND = {
    SMALL_SHIP_SLOTS, 9,     SMALL_SHIP_OTHER, 14.0 / 16.0, 2.0, 4.0, 108, 4, 120.0, 1, 28, 2, 32, 1, 28,
    SMALL_BLAST,      0.025, 28.0 / 32.0};
constexpr ShipKind LARGE_SHIP_KIND = {
    LARGE_SHIP_SLOTS, 2,      LARGE_SHIP_OTHER, 25.0 / 32.0, 4.0, 8.0, 98, 40, 96.0, 3, 60, 4, 64, 3, 60,
    LARGE_BLAST,      0.0375, 25.0 / 32.0};
constexpr int16_t SHIPS_AFTER[] = {32, 64};  // the markers' first slots, small and large
constexpr int FLICKER_EVERY = 2;
constexpr int16_t ORBIT_STEP = 2;
constexpr int BEAM_SPREAD = 120;
constexpr int16_t BEAM_ANGLE = 192;
constexpr int16_t HIT_BEAM_FROM_ANGLE = 704;
constexpr double HIT_BEAM_DISTANCE = 320.0;
// The counter is 1 on the frame the beam is fired and grows by one a frame, so it passes 7, and
// the ship bursts, seven frames later.
constexpr int32_t BURSTS_AFTER_COUNT = 7;
// STATE_BURST does not outlast one call: fly_ship sets it and run_ship turns it into
// STATE_GOING_DOWN straight after.
constexpr int32_t STATE_BURST = 3, STATE_GOING_DOWN = 4;
// These travel in the spawn call's angle argument but serve as first frames: a blast started at 0
// plays frames 0 to 7, one started at 8 plays 8 to 15.
constexpr int16_t BLAST_START = 0, BLAST_LATE_START = 8;
constexpr int FALL_BLAST_EVERY = 4;
constexpr double SHIP_GONE_BELOW = 540.0;
constexpr int16_t LAST_TILT = 65;

// Sky beams, by variant: their parallax (0: they keep their world point).
constexpr double BEAM_PARALLAX[] = {0.0, 28.0 / 32.0, 27.0 / 32.0, 25.0 / 32.0, 24.0 / 32.0};
// Also the last index of BEAM_PARALLAX; the range test in the beam's update keeps other variants
// from reading outside the table.
constexpr int16_t LAST_PARALLAX_VARIANT = 4;
constexpr int16_t LAST_EARLY_START_VARIANT = 2;
constexpr int16_t BEAM_LATE_FRAME = 8;
constexpr int32_t BEAM_DRAW_X = 200, BEAM_DRAW_Y = 400;
constexpr int BEAM_FRAME_EVERY = 4;
constexpr int32_t BEAM_LAST_FRAME = 7;
constexpr int16_t BEAM_FADE_STEP = 16;
constexpr int16_t FULL_MUSIC = 1000;

// Distant explosions.
constexpr double SMALL_BLAST_PARALLAX = 28.0 / 32.0, LARGE_BLAST_PARALLAX = 25.0 / 32.0;
constexpr double SMALL_BLAST_SINK = 2.0, LARGE_BLAST_SINK = 3.0;
constexpr int BLAST_FRAME_EVERY = 6;
constexpr int32_t BLAST_LAST_FRAME = 7, BLAST_LATE_LAST_FRAME = 15;

Actor& sky(int slot) { return scenery_pool[slot]; }
// The scroll values are the negated camera position: scroll_x = -300 puts the view's left edge at
// world x 300.
double camera_x() { return -scroll_x; }
double camera_y() { return -scroll_y; }

// For distant objects vx and vy are the remembered camera, not a speed. With f = 0.875 and 80 px
// of camera travel the object moves 70 px in the world, so it slips just 10 px across the view.
void place_with_parallax(Actor& a, double f) {
    a.x = a.target_x + (camera_x() - a.vx) * f;
    a.y = a.target_y + (camera_y() - a.vy) * f;
}

void set_margins(Actor& a, int32_t active_x, int32_t active_y, int32_t draw_x, int32_t draw_y) {
    a.active_margin_x = active_x;
    a.active_margin_y = active_y;
    a.draw_margin_x = draw_x;
    a.draw_margin_y = draw_y;
}

// subtimer is left as it was. A sky beam depends on that, since its variant is stored there before
// its first update runs this.
void clear_motion(Actor& a, int16_t angle) {
    a.state = STATE_ACTIVE;
    a.age = 0;
    a.frame = 0;
    a.speed = 0.0;
    a.angle = angle;
    a.heading = 0;
    a.pattern = 0;
}

// Below 1000, and from 1100 to 1579, far clouds need some haze; from 1000 to 1099 they come
// regardless, and from 1580 on they stop.
bool far_clouds_on() {
    if (stage_timeline < BOSS_TIMELINE) return background_fade > 0;
    if (stage_timeline < EXIT_TIMELINE) return true;
    if (stage_timeline < STATION_TIMELINE) return background_fade > 0;
    return false;
}

// ---- the ships ---------------------------------------------------------------

const ShipSlotRow& ship_row(const ShipKind& k, int slot) {
    for (int i = 0; i < k.slot_count; ++i) {
        if (k.slots[i].slot == slot) return k.slots[i];
    }
    return k.other;
}

void start_ship(int slot, const ShipKind& k) {
    Actor& a = sky(slot);
    init_stage5_parallax_object(slot, 0);
    // The start point is saved as the centre of the orbit, because fly_ship rewrites target_x and
    // target_y each frame and would otherwise lose it.
    a.drift_vx = a.target_x;
    a.drift_vy = a.target_y;
    const ShipSlotRow& row = ship_row(k, slot);
    a.bob_phase = row.phase;
    // Set after the parallax set-up, which clears the frame to 0.
    a.substate = row.base_frame;
    a.frame = row.base_frame;
    a.subtimer = 0;
}

void spawn_beam(double x, double y, int16_t variant, int16_t after_slot) {
    const int16_t beam = spawn_scenery_object(x, y, SKY_BEAM, BEAM_ANGLE, after_slot);
    // A negative result means no beam was made, and must not be used as an index. The variant goes
    // in here for the beam to read on its first update.
    if (beam >= 0) scenery_pool[beam].subtimer = variant;
}

void beam_around_ship(const Actor& a, const ShipKind& k, int16_t variant, int16_t after_slot) {
    // The sideways offset runs from -60 to 59: a draw of 130 leaves 10 and puts the beam 50 px
    // left of the ship.
    const int r = rt::rand();
    spawn_beam(a.x + (r % BEAM_SPREAD) - BEAM_SPREAD / 2, a.y - k.beam_height, variant, after_slot);
}

void fly_ship(int slot, const ShipKind& k) {
    Actor& a = sky(slot);
    // Each picture holds for two frames: ages 0 and 1 show the base frame, ages 2 and 3 the next
    // one.
    a.frame = a.substate + (a.age / FLICKER_EVERY) % 2;
    a.bob_phase = static_cast<int16_t>(wrap_angle(a.bob_phase + ORBIT_STEP));
    // Sideways motion runs at twice the phase of the vertical motion, so the ship traces a figure
    // of eight around its saved centre. The phase is wrapped first because it indexes sin_table
    // directly.
    a.target_x = a.drift_vx + cos_table[wrap_angle(2 * a.bob_phase)] * k.orbit_x;
    a.target_y = a.drift_vy + sin_table[a.bob_phase] * k.orbit_y;
    place_with_parallax(a, k.parallax);
    if (stage_timeline <= k.beams_until) {
        // Staggers the ships by slot: small ship 35 gets its beams at 5 x 8 + 4 = 44 and at 134 of
        // each 180-frame cycle.
        const int first_beam = (slot % SLOT_GROUPS) * BEAM_SLOT_STEP + k.beam_time;
        const int cycle = a.age % BEAM_CYCLE;
        if (cycle == first_beam) beam_around_ship(a, k, k.beam_variant_1, k.beam_after_1);
        if (cycle == first_beam + SECOND_BEAM_LATER) beam_around_ship(a, k, k.beam_variant_2, k.beam_after_2);
    }
    // subtimer is 0 until the ship is struck, then counts the frames to its burst, so the striking
    // beam is fired once.
    if (a.subtimer == 0) {
        if (stage_timeline <= ship_row(k, slot).hit_at) {
            // 704 is half a turn from the beam's own angle of 192, so the beam starts 320 px out,
            // above and somewhat left of the ship, and points back at it.
            spawn_beam(a.x + cos_table[HIT_BEAM_FROM_ANGLE] * HIT_BEAM_DISTANCE,
                       a.y + sin_table[HIT_BEAM_FROM_ANGLE] * HIT_BEAM_DISTANCE, k.hit_variant, k.hit_after);
            a.subtimer = 1;
        }
    } else {
        ++a.subtimer;
        if (a.subtimer > BURSTS_AFTER_COUNT) a.state = STATE_BURST;
    }
}

void go_down(int slot, const ShipKind& k) {
    Actor& a = sky(slot);
    // The base point keeps the last orbit offset, so the fall starts exactly where the flight
    // ended.
    place_with_parallax(a, k.falling_parallax);
    if (a.age % FALL_BLAST_EVERY == 0) {
        spawn_scenery_object(a.x, a.y, k.blast_type, BLAST_START, static_cast<int16_t>(slot));
    }
    // contact_push is the fall speed here. For a small ship it gains 0.025 a frame, so after 100
    // frames it is 2.5 and the ship has dropped about 126 px.
    a.contact_push += k.fall_acceleration;
    a.target_y += a.contact_push;
    // One of two ends: a ship that leaves below the view goes without a blast.
    if (a.y > camera_y() + SHIP_GONE_BELOW) a.state = STATE_FREE;
    if (a.age % 2 == 0) {
        a.angle = static_cast<int16_t>(a.angle + 1);
        // The other end: tilting one step on even ages, it reaches 65 after about 130 frames and
        // vanishes in a late blast.
        if (a.angle == LAST_TILT) {
            spawn_scenery_object(a.x, a.y, k.blast_type, BLAST_LATE_START, NO_SLOT);
            a.state = STATE_FREE;
        }
    }
}

void run_ship(int slot, const ShipKind& k) {
    Actor& a = sky(slot);
    // start_ship leaves the state active, so a new ship already flies in this same call.
    if (a.state == STATE_NEW) start_ship(slot, k);
    if (a.state == STATE_ACTIVE) {
        fly_ship(slot, k);
        if (a.state == STATE_BURST) {
            spawn_scenery_object(a.x, a.y, k.blast_type, BLAST_LATE_START, static_cast<int16_t>(slot));
            a.state = STATE_GOING_DOWN;
            // go_down times its blasts and its tilt by age and builds its speed in contact_push,
            // so both must start from zero.
            a.age = 0;
            a.contact_push = 0.0;
        }
    } else if (a.state == STATE_GOING_DOWN) {
        go_down(slot, k);
    }
}

void run_ship_marker(int slot, int kind) {
    Actor& a = sky(slot);
    if (a.state == STATE_NEW) {
        const int16_t type = kind == 0 ? SMALL_SHIP : LARGE_SHIP;
        spawn_scenery_object(a.x, a.y, type, 0, SHIPS_AFTER[kind]);
    }
    // The marker is freed after its first update, so it launches a single ship.
    a.state = STATE_FREE;
}

void run_far_explosion(int slot, double parallax, double sink) {
    Actor& a = sky(slot);
    if (a.state == STATE_NEW) {
        init_stage5_parallax_object(slot, a.angle);
        // The spawn angle carries the first frame. It is kept in heading because angle becomes the
        // picture's rotation below, and it is copied after the set-up since that clears heading.
        a.heading = a.angle;
        a.subtimer = 0;
    }
    place_with_parallax(a, parallax);
    a.target_y += sink;
    if (a.subtimer == 0) {
        a.frame = a.heading;
        // The large late blast stays upright and takes no random draw; the other blasts get a
        // random rotation.
        if (a.type == LARGE_BLAST && a.heading == BLAST_LATE_START) {
            a.angle = 0;
        } else {
            const int r = rt::rand();
            a.angle = static_cast<int16_t>(r % ANGLE_STEPS);
        }
        a.subtimer = 1;
    }
    if (a.state != STATE_ACTIVE) return;
    if (a.age % BLAST_FRAME_EVERY == 0) ++a.frame;
    const int32_t last = a.heading == BLAST_LATE_START ? BLAST_LATE_LAST_FRAME : BLAST_LAST_FRAME;
    if (a.frame > last) a.state = STATE_FREE;
}

}  // namespace

// x and y must be final before this call, as they become the base point. Later moves have to go
// through target_x and target_y, since placing overwrites x and y.
void init_stage5_parallax_object(int slot, int16_t angle) {
    Actor& a = sky(slot);
    clear_motion(a, angle);
    a.target_x = a.x;
    a.target_y = a.y;
    a.vx = camera_x();
    a.vy = camera_y();
    set_margins(a, ALWAYS_ACTIVE, ALWAYS_ACTIVE, DISTANT_DRAW_X, DISTANT_DRAW_Y);
}

void init_stage5_near_cloud(int slot) {
    Actor& a = sky(slot);
    clear_motion(a, 0);
    set_margins(a, NEAR_CLOUD_BOX_X, NEAR_CLOUD_BOX_Y, NEAR_CLOUD_BOX_X, NEAR_CLOUD_BOX_Y);
    const int r1 = rt::rand();
    a.x += (r1 % NEAR_JITTER) - NEAR_JITTER / 2;
    const int r2 = rt::rand();
    // The spawn height is discarded; the cloud keeps just its sideways position, shifted by -30 to
    // 29 px.
    a.y = camera_y() - ((r2 % CLOUD_HEIGHTS) + CLOUD_ABOVE_VIEW);
    // Unlike in distant objects, vy is a real speed here.
    a.vy = NEAR_CLOUD_FALL;
}

// The cloud emitter, placed in the map: near clouds all along the flight, far
// clouds while the sky is tinted and through the boss fight.
void stage5_cloud_emitter_update(int slot) {
    Actor& a = sky(slot);
    if (a.state == STATE_NEW) {
        a.state = STATE_ACTIVE;
        a.age = 0;
        set_margins(a, EMITTER_BOX, EMITTER_BOX, EMITTER_BOX, EMITTER_BOX);
        a.substate = 0;
    }
    const int every = background_fade >= DARK_SKY ? CLOUD_EVERY_DARK : CLOUD_EVERY;
    if (a.age % every == 0) spawn_scenery_object(a.x, a.y, NEAR_CLOUD, 0, NEAR_CLOUDS_AFTER);
    if (far_clouds_on() && a.age % FAR_CLOUD_EVERY == 0) {
        spawn_scenery_object(a.x, a.y, FAR_CLOUD, 0, FAR_CLOUDS_AFTER);
    }
    // Past timeline 1100 the emitter lives on until the haze has thinned to 240 or less.
    if (stage_timeline >= EXIT_TIMELINE && background_fade <= EMITTER_STOPS_AT_FADE) a.state = STATE_FREE;
}

// A near cloud rushes down past the view.
void stage5_near_cloud_update(int slot) {
    Actor& a = sky(slot);
    if (a.state == STATE_NEW) {
        init_stage5_near_cloud(slot);
        // This is the third draw for a new cloud, after two in the set-up; reordering them changes
        // what each draw decides.
        const int r3 = rt::rand();
        if (r3 % 2 == 0) a.angle = TURNED_OVER;
    }
    a.y += a.vy;
    // With the camera still, a cloud starting 160 to 359 px above the view takes 48 to 60 frames
    // at 16 px each to get here.
    if (a.y > camera_y() + NEAR_CLOUD_GONE_BELOW) a.state = STATE_FREE;
}

void stage5_ally_small_ship_update(int slot) { run_ship(slot, SMALL_SHIP_KIND); }

void stage5_ally_large_ship_update(int slot) { run_ship(slot, LARGE_SHIP_KIND); }

// A sky beam flashes and fades; the first one of the stage brings in the boss theme.
void stage5_sky_beam_update(int slot) {
    Actor& a = sky(slot);
    const int32_t variant = a.subtimer;
    if (a.state == STATE_NEW) {
        init_stage5_parallax_object(slot, 0);
        a.blend = OPAQUE;
        a.angle = BEAM_ANGLE;
        // These replace the wide, low draw margins the parallax set-up has just written, so they
        // must follow it.
        a.draw_margin_x = BEAM_DRAW_X;
        a.draw_margin_y = BEAM_DRAW_Y;
        a.frame = variant <= LAST_EARLY_START_VARIANT ? 0 : BEAM_LATE_FRAME;
        a.age = 0;
        request_sound(variant % 2 != 0 ? SOUND_STAGE_50 : SOUND_STAGE_48);
        // Later beams find the request already made and leave the music and its volume alone.
        if (music_request != MUSIC_BOSS_ALT) {
            music_fade = FULL_MUSIC;
            music_request = MUSIC_BOSS_ALT;
        }
    }
    if (a.state != STATE_ACTIVE) return;
    if (variant >= 1 && variant <= LAST_PARALLAX_VARIANT) place_with_parallax(a, BEAM_PARALLAX[variant]);
    // The age > 1 test keeps age 0 from counting as a step, so the first picture gets its full
    // four frames.
    if (a.age % BEAM_FRAME_EVERY == 0 && a.age > 1) ++a.frame;
    if (a.frame >= BEAM_LAST_FRAME) {
        a.frame = BEAM_LAST_FRAME;
        // From 255 in steps of 16 the blend falls to -1 on the sixteenth step, which frees the
        // beam.
        a.blend = static_cast<int16_t>(a.blend - BEAM_FADE_STEP);
        if (a.blend <= 0) a.state = STATE_FREE;
    }
}

void stage5_small_ship_spawner_update(int slot) { run_ship_marker(slot, 0); }

void stage5_large_ship_spawner_update(int slot) { run_ship_marker(slot, 1); }

void stage5_far_explosion_update(int slot) {
    const bool small = sky(slot).type == SMALL_BLAST;
    run_far_explosion(slot, small ? SMALL_BLAST_PARALLAX : LARGE_BLAST_PARALLAX,
                      small ? SMALL_BLAST_SINK : LARGE_BLAST_SINK);
}

// A far cloud falls slowly against its parallax, tinted with the sky.
void stage5_far_cloud_update(int slot) {
    Actor& a = sky(slot);
    if (a.state == STATE_NEW) {
        a.blend = OPAQUE;
        init_stage5_parallax_object(slot, 0);
        a.heading = a.angle;
        a.subtimer = 0;
        const int r = rt::rand();
        // Replaces the base height the set-up took from the emitter: the cloud starts 640 to 839
        // px above the view.
        a.target_y = camera_y() - FAR_CLOUD_ABOVE - ((r % CLOUD_HEIGHTS) + CLOUD_ABOVE_VIEW);
    }
    const bool tinted = background_fade > 0 && (stage_timeline < BOSS_TIMELINE ||
                                                (stage_timeline >= EXIT_TIMELINE && stage_timeline < STATION_TIMELINE));
    // While tinted, the cloud is as opaque as the haze is strong, capped at 255, so it fades in
    // and out with it.
    a.blend = tinted ? (background_fade > OPAQUE ? OPAQUE : background_fade) : OPAQUE;
    place_with_parallax(a, FAR_CLOUD_PARALLAX);
    // The fall moves the base point, not y, because y is recomputed from it on the next frame.
    a.target_y += FAR_CLOUD_FALL;
    if (a.state == STATE_ACTIVE && a.y > camera_y() + FAR_CLOUD_GONE_BELOW) a.state = STATE_FREE;
}
