// The effect pool and its spawning services, the explosion presets and the
// screen shake. The presets' rand draws are part of every replay: each value is
// drawn into a named local in the order the preset uses it, and drawn even when
// no slot is free.
#include "world/effects.h"

#include <cstring>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/effect_kinds.h"

// The pool is split into layers of EFFECT_LAYER_SIZE slots, and a slot's index decides its layer.
// update_effects also works in index order.
Effect effect_pool[EFFECT_COUNT];
ScreenShake screen_shake;

namespace {

// The age runs from 0 to 65534 and then starts again at 0.
constexpr int AGE_WRAP = 65535;
// A decelerating effect loses 1/32 of its spawn speed a frame, so it stops after about 32 steps
// however fast it began.
constexpr double DECELERATION_DIVISOR = 32.0;
constexpr int16_t SECOND_FRAME_SET = 6;
constexpr int16_t PILE_STRIKE_ACTION = 12;

// Effect kinds the presets and services spawn.
constexpr int16_t KIND_BLAST = 0;
constexpr int16_t KIND_PUFF = 1;
constexpr int16_t KIND_SMALL_PUFF = 3;
// Kinds from EFFECT_DECELERATING up are ordinary kinds with a flag added. spawn_effect takes the
// offset off again, so the stored kind stays within the handler table.
constexpr int16_t KIND_DECELERATING_PUFF = EFFECT_DECELERATING + 1;
constexpr int16_t KIND_DECELERATING_MEDIUM_PUFF = EFFECT_DECELERATING + 2;
constexpr int16_t KIND_DECELERATING_SMALL_PUFF = EFFECT_DECELERATING + 3;
constexpr int16_t KIND_FIRST_DEBRIS = 5;
constexpr int16_t KIND_RING_CENTRE = 10;
constexpr int16_t KIND_RING_BLAST = 11;
constexpr int16_t KIND_PILE_FLASH = 21;
constexpr int16_t KIND_SPARK = 27;

// Debris flies in an upward fan of angles 640..896, up to 40 px below the
// blast's top, spread over W pixels.
constexpr int DEBRIS_FAN_SPAN = 257;
// With 0..256 added the angles run from 640 to 896, centred on 768, which is straight up.
constexpr int DEBRIS_FAN_START = 640;
constexpr int DEBRIS_DROP_SPAN = 41;
// The drop of 0..40 less 20 places the pieces between 20 px above and 20 px below the given y.
constexpr int DEBRIS_DROP_LIFT = 20;

// The spent casings.
constexpr int16_t KIND_CASING = 30;
// The angles become 696..712 when facing right and 824..840 when facing left, mirror images about
// 768.
constexpr int CASING_ANGLE_RIGHT = 696, CASING_ANGLE_LEFT = 824, CASING_SPREAD = 17;
constexpr double CASING_SPEED = 3.6;

constexpr int16_t DEATH_SHAKE_FRAMES = 24;

// From rest the amplitude goes 2, 4, 6, 8 and then holds until the shake ends.
constexpr int SHAKE_MAX_RAMP = 8;
constexpr int SHAKE_RAMP_STEP = 2;

int draw_angle() { return rt::rand() % ANGLE_STEPS; }

int first_free(int from, int to) {
    for (int slot = from; slot < to; ++slot) {
        // The lowest free slot wins, and -1 tells the callers that the range is full.
        if (effect_pool[slot].state == STATE_FREE) return slot;
    }
    return -1;
}

// n puffs of kind around (x, y): the distance, the direction, the speed and the
// drawing angle are drawn in this order for each puff.
template <typename Distance, typename Speed>
void puff_ring(double x, double y, int count, int16_t kind, Distance distance, Speed speed) {
    for (int i = 0; i < count; ++i) {
        // Each draw has its own statement because C++ does not fix the order in which call
        // arguments are evaluated. Drawing inside the call could change the random sequence.
        const int d = distance();
        const int a = draw_angle();
        const double s = speed();
        const int r = draw_angle();
        // The same angle places the puff and sends it off, so each one flies straight out from the
        // centre.
        spawn_effect(kind, x + d * cos_table[a], y + d * sin_table[a], static_cast<int16_t>(r), static_cast<int16_t>(a),
                     s, EFFECT_UPPER_LAYER);
    }
}

// n pieces thrown up from a strip width pixels wide: the speed, the direction,
// the drawing angle, the drop, the spread and the kind, in this order.
template <typename Speed, typename Kind>
void debris_spray(double x, double y, int count, int width, Speed speed, Kind kind, uint8_t second_set) {
    for (int i = 0; i < count; ++i) {
        const double s = speed();
        // All six draws are made before the spawn, so a full pool does not shift the random
        // sequence for what follows.
        const int a = rt::rand() % DEBRIS_FAN_SPAN + DEBRIS_FAN_START;
        const int r = draw_angle();
        const int ry = rt::rand() % DEBRIS_DROP_SPAN;
        const int rx = rt::rand() % width;
        const int k = kind();
        // The strip is centred on x: for a width of 121, rx is 0..120 and the offset -60..60.
        spawn_effect_variant(static_cast<int16_t>(k), x + rx - (width - 1) / 2, y + ry - DEBRIS_DROP_LIFT,
                             static_cast<int16_t>(r), static_cast<int16_t>(a), s, second_set);
    }
}

// A random speed (base + rand() mod span) / divisor.
double random_speed(int span, int base, double divisor) {
    // For (32, 64, 10.0) the value is 64..95 and the speed 6.4..9.5 px a frame.
    const int value = rt::rand() % span + base;
    return value / divisor;
}

void spawn_centre_blast(int16_t kind, double x, double y) {
    // The centre has no speed and only its drawing angle is random, which costs one draw.
    const int r = draw_angle();
    spawn_effect(kind, x, y, static_cast<int16_t>(r), 0, 0.0, EFFECT_UPPER_LAYER);
}

// Both puff rings, the blast and the debris of a medium explosion, without its sound.
void medium_explosion(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    // The outer ring starts up to 15 px out at 6.4 to 9.5 px a frame. The inner one starts up to 7
    // px out at half those speeds, so it fills the middle.
    puff_ring(
        x, y, 6, KIND_DECELERATING_PUFF, [] { return rt::rand() % 16; }, [] { return random_speed(32, 64, 10.0); });
    puff_ring(
        x, y, 4, KIND_DECELERATING_PUFF, [] { return rt::rand() % 16 / 2; }, [] { return random_speed(32, 64, 20.0); });
    spawn_centre_blast(KIND_BLAST, x, y);
    // Only the value 1 throws debris. Other values skip its draws too, so the flag also changes
    // the random sequence that follows.
    if (debris == 1) {
        debris_spray(
            x, y, 10, 121, [] { return random_speed(32, 64, 12.0); }, [] { return KIND_FIRST_DEBRIS + rt::rand() % 3; },
            debris_second_set);
    }
}

void small_puffs(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    // Two rings and no centre blast: up to 7 px out at 3.6 to 5.3 px a frame, then up to 3 px out
    // at half that. The debris is limited to kinds 6 and 7.
    puff_ring(
        x, y, 6, KIND_DECELERATING_MEDIUM_PUFF, [] { return rt::rand() % 8; },
        [] { return random_speed(18, 36, 10.0); });
    puff_ring(
        x, y, 5, KIND_DECELERATING_MEDIUM_PUFF, [] { return rt::rand() % 8 / 2; },
        [] { return random_speed(18, 36, 20.0); });
    if (debris == 1) {
        debris_spray(
            x, y, 8, 41, [] { return random_speed(18, 36, 12.0); },
            [] { return KIND_FIRST_DEBRIS + 1 + rt::rand() % 2; }, debris_second_set);
    }
}

}  // namespace

int16_t find_free_effect(int16_t search_start) {
    // Only the two layer starts are searched by layer; anything else would run
    // past the pool, so it searches the whole pool like -1.
    if (search_start != EFFECT_LOWER_LAYER && search_start != EFFECT_UPPER_LAYER) {
        return static_cast<int16_t>(first_free(0, EFFECT_COUNT));
    }
    int slot = first_free(search_start, search_start + EFFECT_LAYER_SIZE);
    // A full upper layer falls back on the first layer, but a full lower layer does not borrow
    // from the upper one: the search fails with -1.
    if (slot < 0 && search_start > 0) slot = first_free(0, EFFECT_LAYER_SIZE);
    return static_cast<int16_t>(slot);
}

void reset_effect(int16_t slot) {
    Effect& e = effect_pool[slot];
    // This also takes the slot, as the search only accepts free ones. Position, speed and kind are
    // left for the spawner to fill in.
    e.state = STATE_NEW;
    e.age = 0;
    e.frame = 0;
    e.base_frame = 0;
    e.direction = 0;
    e.blend = EFFECT_BLEND_NORMAL;
    e.alpha = 255;
    e.scale = 1.0;
}

int16_t spawn_effect(int16_t kind, double x, double y, int16_t rotation, int16_t direction, double speed,
                     int16_t search_start) {
    const int16_t slot = find_free_effect(search_start);
    // With no free slot nothing is written, and callers that go on to change the effect must test
    // for -1 first.
    if (slot < 0) return -1;
    reset_effect(slot);
    Effect& e = effect_pool[slot];
    e.decelerating = 0;
    // EFFECT_DECELERATING + 2, for instance, is stored as kind 2 with the flag set.
    if (kind >= EFFECT_DECELERATING) {
        e.decelerating = 1;
        kind = static_cast<int16_t>(kind - EFFECT_DECELERATING);
    }
    e.kind = kind;
    e.base_frame = 0;
    e.x = x;
    e.y = y;
    e.rotation = rotation;
    e.direction = direction;
    e.speed = speed;
    // A direction outside one turn is read as its wrapped angle.
    const int heading = wrap_angle(direction);
    e.vx = speed * cos_table[heading];
    e.vy = speed * sin_table[heading];
    e.fall_speed = 0.0;
    // A speed of 6.4 gives 0.2 a frame. step_effect_puff reads this value and halves it once the
    // puff has stopped.
    e.deceleration = e.decelerating ? speed / DECELERATION_DIVISOR : 0.0;
    return slot;
}

int16_t spawn_effect_variant(int16_t kind, double x, double y, int16_t rotation, int16_t direction, double speed,
                             uint8_t second_set) {
    const int16_t slot = spawn_effect(kind, x, y, rotation, direction, speed, EFFECT_UPPER_LAYER);
    // spawn_effect has just cleared base_frame, so the set is chosen afterwards: 6 for the second,
    // 0 for the first. The handler reads it on its first update.
    if (slot >= 0) effect_pool[slot].base_frame = second_set == 1 ? SECOND_FRAME_SET : 0;
    return slot;
}

int16_t spawn_spark(double x, double y, int16_t angle, double speed) {
    // The angle is both heading and drawing angle, and the spark's setup reads the drawing angle
    // to choose its left or right frames.
    return spawn_effect(KIND_SPARK, x, y, angle, angle, speed, EFFECT_UPPER_LAYER);
}

void spawn_lower_effect(double x, double y, int16_t kind, int16_t angle, double speed, int16_t start_frame) {
    const int16_t slot = spawn_effect(kind, x, y, angle, angle, speed, EFFECT_LOWER_LAYER);
    // The frame lasts only for kinds whose setup leaves it alone, such as the casing. Setups that
    // choose a frame overwrite it.
    if (slot >= 0 && start_frame > 0) effect_pool[slot].frame = start_frame;
}

void eject_casing(double x, double y, bool facing_right, int16_t start_frame) {
    const int r = rt::rand();
    const int base = facing_right ? CASING_ANGLE_RIGHT : CASING_ANGLE_LEFT;
    // The speed of 3.6 is only a base: the casing's setup multiplies it by 1.0 to 1.4.
    spawn_lower_effect(x, y, KIND_CASING, static_cast<int16_t>(wrap_angle(base + r % CASING_SPREAD)), CASING_SPEED,
                       start_frame);
}

void spawn_effect_at_offset(double x, double y, int16_t kind, int16_t distance, int16_t side, int16_t angle,
                            int16_t mirror) {
    // Mirroring turns the distance round but leaves the side offset and the angle as given.
    const int d = mirror != 0 ? -distance : distance;
    const double px = offset_x_by_angle(x, d, side, angle);
    const double py = offset_y_by_angle(y, d, side, angle);
    const int r = draw_angle();
    spawn_effect(kind, px, py, static_cast<int16_t>(r), 0, 0.0, EFFECT_UPPER_LAYER);
}

void spawn_pile_flash() {
    // The flash places itself on the gun on its first update.
    if (player.action == PILE_STRIKE_ACTION) spawn_effect(KIND_PILE_FLASH, 0.0, 0.0, 0, 0, 0.0, EFFECT_UPPER_LAYER);
}

void explode_player_death(double x, double y) {
    // The order of rings and debris fixes the random sequence. There is no centre blast, and the
    // debris comes from the second frame set.
    puff_ring(
        x, y, 6, KIND_DECELERATING_MEDIUM_PUFF, [] { return rt::rand() % 8; },
        [] { return random_speed(18, 36, 10.0); });
    puff_ring(
        x, y, 6, KIND_DECELERATING_PUFF, [] { return rt::rand() % 8 / 2; }, [] { return random_speed(18, 36, 20.0); });
    debris_spray(
        x, y, 6, 41, [] { return random_speed(18, 36, 12.0); }, [] { return KIND_FIRST_DEBRIS + 1 + rt::rand() % 2; },
        1);
    // This is the one explosion preset that shakes the screen.
    start_screen_shake(DEATH_SHAKE_FRAMES);
    request_sound(SOUND_WRECK_EXPLOSION);
}

void explode_medium(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    medium_explosion(x, y, debris, debris_second_set);
    request_sound(SOUND_EXPLOSION_MEDIUM);
}

void explode_medium_silent(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    // It shares the helper with explode_medium, so both make the same draws and differ only in the
    // sound.
    medium_explosion(x, y, debris, debris_second_set);
}

void explode_small(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    puff_ring(
        x, y, 6, KIND_DECELERATING_MEDIUM_PUFF, [] { return rt::rand() % 12; },
        [] { return random_speed(24, 48, 10.0); });
    // The inner three puffs are of the larger kind 1, up to 5 px out at 2.4 to 3.55 px a frame,
    // around a centre blast of the same kind.
    puff_ring(
        x, y, 3, KIND_DECELERATING_PUFF, [] { return rt::rand() % 12 / 2; }, [] { return random_speed(24, 48, 20.0); });
    spawn_centre_blast(KIND_PUFF, x, y);
    if (debris == 1) {
        debris_spray(
            x, y, 8, 81, [] { return random_speed(24, 48, 12.0); }, [] { return KIND_FIRST_DEBRIS + rt::rand() % 3; },
            debris_second_set);
    }
    request_sound(SOUND_EXPLOSION_SMALL);
}

void explode_small_puffs(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    small_puffs(x, y, debris, debris_second_set);
    request_sound(SOUND_EXPLOSION_PUFFS);
}

void explode_small_puffs_silent(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    small_puffs(x, y, debris, debris_second_set);
}

void explode_tiny(double x, double y) {
    // The distance is 8 to 10 px, so these puffs start on a narrow ring and leave the middle to
    // the centre blast.
    puff_ring(
        x, y, 6, KIND_DECELERATING_SMALL_PUFF, [] { return 10 - rt::rand() % 3; },
        [] { return random_speed(16, 32, 10.0); });
    puff_ring(
        x, y, 5, KIND_DECELERATING_SMALL_PUFF, [] { return 10 - rt::rand() % 3; },
        [] { return random_speed(16, 32, 20.0); });
    spawn_centre_blast(KIND_SMALL_PUFF, x, y);
    request_sound(SOUND_EXPLOSION_PUFFS);
}

void explode_large_ring(double x, double y) {
    constexpr double RING_SPEED = 1.6;
    for (int i = 0; i < 8; ++i) {
        // Blasts start 29 to 40 px out and creep outwards at a fixed 1.6 px a frame. With no speed
        // to draw, each takes three draws instead of the four of puff_ring.
        const int d = 40 - rt::rand() % 12;
        const int a = draw_angle();
        const int r = draw_angle();
        spawn_effect(KIND_RING_BLAST, x + d * cos_table[a], y + d * sin_table[a], static_cast<int16_t>(r),
                     static_cast<int16_t>(a), RING_SPEED, EFFECT_UPPER_LAYER);
    }
    // Spawned after the ring, so when slots run short the centre is the one that goes missing.
    spawn_effect(KIND_RING_CENTRE, x, y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    request_sound(SOUND_EXPLOSION_MEDIUM);
}

void start_screen_shake(int16_t frames) {
    screen_shake.active = 1;
    // A new shake replaces the running one instead of adding to it. The amplitude is left as it
    // is, so a shake that follows closely does not build up from zero.
    screen_shake.counter = 0;
    screen_shake.duration = frames;
}

void update_effects() {
    for (int slot = 0; slot < EFFECT_COUNT; ++slot) {
        Effect& e = effect_pool[slot];
        if (e.state <= STATE_FREE) continue;
        // The age goes up before the handler runs, so a new effect is set up at age 1. The
        // handlers' frame timing depends on this order.
        e.age = (e.age + 1) % AGE_WRAP;
        // A kind without a handler would call beyond the table: it is dropped.
        if (e.kind < 0 || e.kind >= EFFECT_KIND_COUNT) {
            e.state = STATE_FREE;
            continue;
        }
        effect_handlers[e.kind](static_cast<int16_t>(slot));
    }
}

void update_screen_shake() {
    ScreenShake& s = screen_shake;
    if (s.active == 1) {
        // The ramp comes before the offsets, so even the first frame of a shake has an amplitude
        // to draw from.
        if (s.amplitude < SHAKE_MAX_RAMP) s.amplitude += SHAKE_RAMP_STEP;
        s.offset_x = rt::truncate_to_int(random_symmetric(s.amplitude));
        s.offset_y = rt::truncate_to_int(random_symmetric(s.amplitude));
        s.counter += 1;
        // For a duration of 24 the offsets move for 24 updates, and the 25th puts them back to 0
        // and ends the shake.
        if (s.counter > s.duration) {
            s.active = 0;
            s.offset_x = 0;
            s.offset_y = 0;
        }
        return;
    }
    // After a shake the amplitude fades by 1 a frame with the offsets at 0. It only matters if
    // another shake starts before it reaches 0.
    if (s.amplitude > 0) s.amplitude -= 1;
}

void update_effects_and_shake() {
    // Call this once a frame: effect ages and the shake counter count calls, not time.
    update_effects();
    update_screen_shake();
}

// This clears every field, not just the state. It relies on Effect staying a plain type that can
// be zeroed byte by byte.
void clear_effect_pool() { std::memset(effect_pool, 0, sizeof effect_pool); }
