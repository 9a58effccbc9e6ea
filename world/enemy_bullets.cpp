// The enemy-bullet pool: spawning, the per-frame pass with its removal rules,
// the handler table, the steps the kinds share and the kinds that fly the
// same with either enemy sheet set.
#include "world/enemy_bullets.h"

#include <cstring>

#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/ids.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/bullet_kinds.h"
#include "world/collision.h"
#include "world/effects.h"

// Keeps enemy bullets in one fixed array, where a record's state tells whether its slot is free. A
// spawn fills the lowest free slot and leaves the bullet new. The frame pass then ages it and
// calls the handler for its kind number, which takes it from new through active to an impact and
// back to free. The handlers written out here build on shared steps and reuse the work, param and
// variant fields for their own ends. Beam glows are chosen in a separate scan of the same slots,
// and the shrapnel blast feeds fresh bullets back into the pool.
EnemyBullet enemy_bullet_pool[ENEMY_BULLET_COUNT];

namespace {

// The segments that show their beam's end glow this frame (see choose_beam_glows).
bool beam_glow_shown[ENEMY_BULLET_COUNT];

// What a new record starts with.
constexpr int16_t FLIGHT_FIRST_FRAME = 4;
constexpr int16_t FLIGHT_LAST_FRAME = 7;
constexpr int16_t IMPACT_FIRST_FRAME = 8;
constexpr int16_t IMPACT_LAST_FRAME = 11;
// Marks a record without a beam. choose_beam_glows takes any negative beam_end_x as this mark, not
// just -9999.
constexpr double NO_BEAM_END = -9999.0;
constexpr int16_t NO_BEAM = -1;
constexpr int16_t START_DAMAGE = 10;
constexpr int16_t START_SCALE = 100;
constexpr int16_t START_ALPHA = 255;
constexpr int16_t START_MARGIN = 60;

// The per-frame pass.
constexpr int AGE_WRAP = 65535;
constexpr int FLASH_STEP_FRAMES = 2;
constexpr int SMOKE_TRAIL_FLASH_STEP_FRAMES = 4;
// A bullet has age 1 on its first pass, so its flash count reaches 4 at age 8, or at age 16 for
// kind 22, unless the handler sets the count itself. Before that, update_one_bullet doesn't remove
// the bullet for being off screen.
constexpr int16_t FLASH_OVER = 4;  // the muzzle flash has run out
constexpr int OWNED_MARGIN = 200;
constexpr int FAR_MARGIN = 800;

constexpr int KIND_SMOKE_TRAIL = 22;

// Kind 0, the standard bullet.
constexpr int16_t STRAIGHT_RADIUS = 4;
constexpr int SOUND_GUN = SOUND_ENEMY_SHOT_1;

// Kind 7, the stage-6 boss arena's bullet.
constexpr int16_t ARENA_RADIUS = 4;
constexpr double ARENA_ACCEL_DIVISOR = 40.0;
constexpr int ARENA_MARGIN = 200;
constexpr int SOUND_SHELL = SOUND_ENEMY_SHOT_3;
constexpr int ARENA_SPIN_STEP = 32;
constexpr int16_t ARENA_SPIN_LAST_FRAME = 5;
constexpr int16_t ARENA_RISING_MARGIN = 1600;
constexpr double ARENA_RISE_SPEED = 8.0;
constexpr int ARENA_RISE_ANGLE = 768;
constexpr double ARENA_STOP_Y = -80.0;
constexpr int16_t ARENA_AIM_FRAME = 40;
constexpr int16_t ARENA_RISING_FIRST_FRAME = 6;
constexpr int16_t EFFECT_EMBER = 34;
constexpr double ARENA_SPARK_SPEED = 3.0;
constexpr double ARENA_BOTTOM = 760.0;
constexpr double ARENA_LEFT = 5440.0;
constexpr double ARENA_RIGHT = 6240.0;

// Kind 12, the large spinning ball.
constexpr int16_t BALL_RADIUS = 42;
constexpr int16_t BALL_DAMAGE = 32;
constexpr int SOUND_HEAVY = SOUND_ENEMY_SHOT_2;
constexpr double BALL_ACCEL_DIVISOR = 64.0;
constexpr int16_t BALL_LAST_FRAME = 3;
constexpr int BALL_EMBER_COUNT = 2;
constexpr int BALL_SPIN_STEP = 32;
constexpr int16_t BALL_SHRINK_STEP = 2;

// Embers beside a path, as the ball and the large spark trail them.
constexpr int EMBER_SPREAD = 32;
constexpr int EMBER_SIDE_RANGE = 32;
constexpr int EMBER_SIDE_MIN = 16;
constexpr double EMBER_SPEED = 2.0;

// Kind 13, the fragment of a bursting shell.
constexpr int16_t FRAGMENT_RADIUS = 4;
constexpr int16_t EFFECT_BULLET_SMOKE = 29;
constexpr double FRAGMENT_SMOKE_SPEED = 1.0;
constexpr int16_t EFFECT_IMPACT_PLUME = 33;
constexpr double FRAGMENT_PLUME_DROP = 3.0;

// Kind 20, burning shrapnel.
constexpr int16_t SHRAPNEL_RADIUS = 4;
constexpr double SHRAPNEL_DROP = 20.0;
constexpr int SHRAPNEL_FLAME_FRAMES = 4;
constexpr int16_t EFFECT_FLAME = 1;

// Kind 22, the rocket with a smoke trail.
constexpr int16_t ROCKET_RADIUS = 6;
constexpr int16_t ROCKET_DAMAGE = 14;
constexpr int16_t EFFECT_SHELL_SMOKE = 16;
constexpr int16_t EFFECT_THRUST_SMOKE = 25;
constexpr double ROCKET_SMOKE_SPEED = 1.0;
constexpr int16_t ROCKET_CAVE_FIRST_FRAME = 6;
constexpr int16_t ROCKET_CAVE_LAST_FRAME = 7;
constexpr int16_t ROCKET_LAST_FRAME = 5;
constexpr int16_t EFFECT_ROCKET_FIRE = 4;
constexpr double ROCKET_FIRE_SPEED = 1.0;

// Kind 23, the spiral bullet.
constexpr int16_t SPIRAL_RADIUS = 8;
constexpr int16_t SPIRAL_DAMAGE = 14;
constexpr int16_t SPIRAL_MARGIN = 200;
constexpr double SPIRAL_GROWTH_ACCEL = 0.05;
constexpr double SPIRAL_ACCEL_DIVISOR = 100.0;
constexpr double SPIRAL_GROWTH = 2.1;
constexpr double SPIRAL_GROWTH_DIVISOR = 2.6;
constexpr int SPIRAL_ORBIT_STEP = 2;
constexpr int SPIRAL_SPIN_STEP = 64;
constexpr int SPIRAL_LATE_AGE = 480;
constexpr int16_t SPIRAL_LAST_FRAME = 3;

// Kind 24, the large bullet trailing embers.
constexpr int16_t LARGE_SPARK_RADIUS = 20;
constexpr int16_t LARGE_SPARK_MARGIN = 200;
constexpr int16_t LARGE_SPARK_DAMAGE = 16;
constexpr int ONE_EMBER_SPREAD = 24;
constexpr double ONE_EMBER_SIDE = 16.0;
constexpr double ONE_EMBER_SPEED = 1.0;

// The actor pools by POOL_* number, for the owner link of attached bullets.
struct OwnerPool {
    Actor* actors;
    int count;
};
// The index in this array is the number stored in a bullet's owner_pool, so the order must follow
// the POOL_* numbers. The count bounds the slots that owner_list_of and enemy_bullet_owner_part
// may index.
const OwnerPool OWNER_POOLS[] = {
    {map_enemy_pool, MAP_ENEMY_COUNT},
    {spawned_unit_pool, SPAWNED_UNIT_COUNT},
    {launched_unit_pool, LAUNCHED_UNIT_COUNT},
    {scenery_pool, SCENERY_COUNT},
};
constexpr int OWNER_POOL_COUNT = static_cast<int>(sizeof OWNER_POOLS / sizeof OWNER_POOLS[0]);

// Compares start addresses, so pool must point to the first actor of an array, not to one inside
// it. Any other pointer, null included, gives NO_OWNER_LIST.
int16_t owner_pool_number(const Actor* pool) {
    for (int i = 0; i < OWNER_POOL_COUNT; ++i) {
        if (OWNER_POOLS[i].actors == pool) return static_cast<int16_t>(i);
    }
    return NO_OWNER_LIST;
}

// Which list of the actor at slot in pool number pool_number parts is.
int16_t owner_list_of(int16_t pool_number, int16_t slot, const ActorPart* parts) {
    // pool_number has no upper check because attach_enemy_bullet takes it from owner_pool_number,
    // which returns an index of the table or NO_OWNER_LIST.
    if (pool_number < 0 || slot < 0 || slot >= OWNER_POOLS[pool_number].count) return NO_OWNER_LIST;
    const Actor& actor = OWNER_POOLS[pool_number].actors[slot];
    // parts has to be the start of this very actor's list. A pointer into the middle of it, or the
    // list of another actor, counts as no list.
    if (parts == actor.back_parts) return OWNER_BACK_PARTS;
    if (parts == actor.front_parts) return OWNER_FRONT_PARTS;
    return NO_OWNER_LIST;
}

// scroll_x and scroll_y are the negated corner of the view: with scroll_x at -300 the view starts
// at x 300. A point exactly on an edge counts as inside.
bool point_outside_view(double x, double y) {
    return x < -scroll_x || x > -scroll_x + VIEW_WIDTH || y < -scroll_y || y > -scroll_y + VIEW_HEIGHT;
}

// Prepares a slot for its first handler call. Fields not set here, such as vx, vy, base_angle,
// rotate_sprite and additive, keep what the slot's last bullet left, so a kind has to set those it
// relies on in its new step.
void reset_for_spawn(EnemyBullet& bullet, int kind, int16_t angle, double speed, double x, double y) {
    bullet.state = STATE_NEW;
    bullet.kind = kind;
    bullet.age = 0;
    bullet.angle = angle;
    bullet.x = x;
    bullet.y = y;
    bullet.speed = speed;
    bullet.frame = FLIGHT_FIRST_FRAME;
    bullet.param = 0;
    bullet.variant = 0;
    bullet.work_a = bullet.work_b = 0.0;
    bullet.muzzle_x = bullet.muzzle_y = 0.0;
    bullet.owner_along = bullet.owner_across = 0.0;
    // With slot and part at -1, enemy_bullet_owner_part gives null before it looks at owner_pool
    // and owner_parts, which still hold the values of the slot's last bullet.
    bullet.owner_slot = -1;
    bullet.owner_part = -1;
    bullet.top_edge_counts = 1;
    bullet.can_hit = 1;
    bullet.beam_end_x = bullet.beam_end_y = NO_BEAM_END;
    bullet.beam_image = NO_BEAM;
    bullet.beam_half_width = NO_BEAM;
    bullet.start_x = x;
    bullet.start_y = y;
    bullet.start_angle = angle;
    bullet.flash_frame = 0;
    bullet.use_margin = 1;
    bullet.damage = START_DAMAGE;
    bullet.scale_percent = START_SCALE;
    bullet.alpha = START_ALPHA;
    for (int i = 0; i < ENEMY_BULLET_CIRCLES; ++i) {
        // Circles start unused. begin_bullet gives circle 0 a radius, and update_one_bullet moves
        // that circle along with the bullet.
        bullet.hit_radius[i] = NO_CIRCLE;
        bullet.hit_x[i] = bullet.hit_y[i] = 0.0;
    }
    bullet.margin = START_MARGIN;
}

// How far outside the view a bullet may go before it is removed. A use_margin other than 1
// overrides the rest with 800. Otherwise a bullet attached to an actor part gets 200 and an
// unattached one its own margin, which is 60 unless its kind sets another.
int removal_margin(const EnemyBullet& bullet) {
    if (bullet.use_margin != 1) return FAR_MARGIN;
    return bullet.owner_part < 0 ? bullet.margin : OWNED_MARGIN;
}

// The handler runs in the middle for a reason: its frame multiples need the new age, while the hit
// circle and the removal test need the position it leaves behind.
void update_one_bullet(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    // Age runs up to 65534 and then restarts at 0, so it stays in range however long a bullet
    // lives.
    bullet.age = (bullet.age + 1) % AGE_WRAP;
    const int flash_step = bullet.kind == KIND_SMOKE_TRAIL ? SMOKE_TRAIL_FLASH_STEP_FRAMES : FLASH_STEP_FRAMES;
    if (bullet.age % flash_step == 0) ++bullet.flash_frame;
    // The kind isn't checked here; spawn_enemy_bullet has already refused numbers outside the
    // table.
    enemy_bullet_handlers[bullet.kind](slot);
    bullet.hit_x[0] = bullet.x;
    bullet.hit_y[0] = bullet.y;
    if (is_off_screen(bullet.x, bullet.y, removal_margin(bullet), bullet.top_edge_counts) &&
        bullet.flash_frame >= FLASH_OVER) {
        bullet.state = STATE_FREE;
    }
    // Once a boss is beaten every flying bullet goes into its impact.
    if (boss_state > 0 && bullet.state == STATE_ACTIVE) bullet.state = STATE_DYING;
}

// Two embers beside the path (angle a across it), each at a random distance
// along a on either side and a random distance across.
void spawn_side_embers(const EnemyBullet& bullet, int across_angle) {
    for (int i = 0; i < BALL_EMBER_COUNT; ++i) {
        // along is 0 to 31 with a random sign, side 16 to 47. across_angle lies a quarter turn
        // from the flight direction, so along spreads the embers to both sides of the path, while
        // side shifts them all the same way along it. This costs five rand draws an ember, ten a
        // call, whether or not the effect pool has room.
        int along = rt::rand() % EMBER_SPREAD;
        const int negate = rt::rand() % 2;
        if (negate == 1) along = -along;
        const int side = rt::rand() % EMBER_SIDE_RANGE + EMBER_SIDE_MIN;
        const double x = offset_x_by_angle(bullet.x, along, side, across_angle);
        const double y = offset_y_by_angle(bullet.y, along, side, across_angle);
        // The two draws have statements of their own because C++ doesn't fix the order in which
        // call arguments are evaluated. Inside the call, it would be open which draw became the
        // direction.
        const int16_t direction = random_rotation();
        const int16_t rotation = random_rotation();
        spawn_effect(EFFECT_EMBER, x, y, rotation, direction, EMBER_SPEED, UPPER_EFFECT_LAYER);
    }
}

// work_a is the current speed and work_b its gain per pass. The move comes before the gain, so the
// first active pass stands still. A bullet of speed 4 gains 0.1 a pass and flies at full speed
// from about the 41st.
void arena_spin_step(EnemyBullet& bullet) {
    set_velocity_along(bullet, bullet.work_a, bullet.base_angle);
    move_bullet(bullet);
    bullet.work_a += bullet.work_b;
    if (bullet.work_a > bullet.speed) bullet.work_a = bullet.speed;
    bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle + ARENA_SPIN_STEP));
    if (on_frame_multiple(bullet, 3)) ++bullet.frame;
    if (bullet.frame > ARENA_SPIN_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
}

// Rises above the view, waits, then flies at the mech.
void arena_rising_step(EnemyBullet& bullet) {
    // The wide margin keeps the bullet alive while it waits above the view, where the smaller one
    // from its first step could remove it.
    bullet.margin = ARENA_RISING_MARGIN;
    // variant is both phase and clock: 0 while the bullet rises, then a running count of the
    // passes since it stopped.
    if (bullet.variant == 0) {
        bullet.vx = ARENA_RISE_SPEED * cos_table[ARENA_RISE_ANGLE];
        bullet.vy = ARENA_RISE_SPEED * sin_table[ARENA_RISE_ANGLE];
        // The height tested is the one before this pass's move. Clearing the velocity here stops
        // the bullet in the same pass.
        if (bullet.y < ARENA_STOP_Y) {
            bullet.variant = 1;
            bullet.vx = bullet.vy = 0.0;
        }
    } else {
        ++bullet.variant;
        // The equality test gives one aim, 39 passes after the stop. The count then runs on and
        // the bullet keeps its line, even if the mech moves away.
        if (bullet.variant == ARENA_AIM_FRAME) {
            const int to_player = angle_to_point(bullet.x, bullet.y, player.x, player.y);
            // The spawn angle serves as an offset from the line to the mech: 64 aims 64 steps off
            // it with param 1, but 16 steps off with param 2.
            const int offset = bullet.param == 1 ? bullet.base_angle : bullet.base_angle / 4;
            bullet.angle = static_cast<int16_t>(wrap_angle(to_player + offset));
            set_velocity_along(bullet, bullet.speed, bullet.angle);
        }
    }
    move_bullet(bullet);
    if (on_frame_multiple(bullet, 3)) ++bullet.frame;
    // The record starts at frame 4, so the first rising pass jumps to 6. After that 6 and 7
    // alternate.
    if (bullet.frame < ARENA_RISING_FIRST_FRAME || bullet.frame > FLIGHT_LAST_FRAME) {
        bullet.frame = ARENA_RISING_FIRST_FRAME;
    }
    // Too far outside the view there is no ember and no rand draw, so the number of draws depends
    // on where the bullet is.
    if (on_frame_multiple(bullet, 2) && !is_off_screen(bullet.x, bullet.y, BIRTH_MARGIN, 1)) {
        const int16_t direction = random_rotation();
        const int16_t rotation = random_rotation();
        spawn_effect(EFFECT_EMBER, bullet.x, bullet.y, rotation, direction, ARENA_SPARK_SPEED, UPPER_EFFECT_LAYER);
    }
}

int smoke_trail_puff_kind() { return stage_bullets().shell_smoke_trails ? EFFECT_SHELL_SMOKE : EFFECT_THRUST_SMOKE; }

// Two frames alternate, and the stage picks the pair: 6 and 7 with late_rocket_frames, otherwise 4
// and 5. Both pairs stay below 8, where the impact frames begin.
void smoke_trail_frames(EnemyBullet& bullet) {
    if (on_frame_multiple(bullet, 2)) ++bullet.frame;
    if (stage_bullets().late_rocket_frames) {
        if (bullet.frame < ROCKET_CAVE_FIRST_FRAME || bullet.frame > ROCKET_CAVE_LAST_FRAME) {
            bullet.frame = ROCKET_CAVE_FIRST_FRAME;
        }
    } else if (bullet.frame > ROCKET_LAST_FRAME) {
        bullet.frame = FLIGHT_FIRST_FRAME;
    }
}

}  // namespace

// ---- the steps the kinds share --------------------------------------------

void begin_bullet(EnemyBullet& bullet, int16_t radius, int16_t rotate_sprite, int16_t additive) {
    // A handler must call this before free_when_born_off_screen. The other way round, setting the
    // active state would bring a freed bullet back.
    bullet.state = STATE_ACTIVE;
    bullet.hit_radius[0] = radius;
    bullet.rotate_sprite = rotate_sprite;
    bullet.additive = additive;
}

// The tables are read at the wrapped angle, so a stray angle reads a valid entry.
void set_velocity_along(EnemyBullet& bullet, double speed, int angle) {
    const int index = wrap_angle(angle);
    bullet.vx = cos_table[index] * speed;
    bullet.vy = sin_table[index] * speed;
}

// Frees a bullet that appears too far outside the view, and requests the launch sound just for one
// that stays. The handlers here ignore the result and go on filling in the record, so what they
// write after this call must not touch state.
bool free_when_born_off_screen(EnemyBullet& bullet, int margin, uint8_t check_top, int sound) {
    if (is_off_screen(bullet.x, bullet.y, margin, check_top)) {
        bullet.state = STATE_FREE;
        return true;
    }
    if (sound != NO_LAUNCH_SOUND) request_sound(sound);
    return false;
}

void move_bullet(EnemyBullet& bullet) {
    bullet.x += bullet.vx;
    bullet.y += bullet.vy;
}

// Probes the step the bullet would take next, from where it is now. Handlers call it after
// move_bullet, so a bullet stops one step short of what it would hit, and its impact plays there.
bool bullet_meets_map(const EnemyBullet& bullet) {
    return probe_map_step(bullet.x + bullet.vx, bullet.y + bullet.vy, bullet.x, bullet.y, 0) != -1;
}

// Loops frames 4 to 7 with a change at every third age, so a full round takes 12 passes.
void step_flight_frames(EnemyBullet& bullet) {
    if (on_frame_multiple(bullet, 3)) ++bullet.frame;
    if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
}

// Plays frames 8 to 11 and then frees the slot. The first call lifts a flight frame to 8 and steps
// on at once if the age is a multiple of 3, so the slot is freed on the 10th to 12th call.
void step_impact_animation(EnemyBullet& bullet) {
    if (bullet.frame < IMPACT_FIRST_FRAME) bullet.frame = IMPACT_FIRST_FRAME;
    if (on_frame_multiple(bullet, 3)) ++bullet.frame;
    if (bullet.frame > IMPACT_LAST_FRAME) bullet.state = STATE_FREE;
}

void turn_sprite_along_velocity(EnemyBullet& bullet) {
    bullet.angle = static_cast<int16_t>(angle_to_point(0.0, 0.0, bullet.vx, bullet.vy));
}

bool on_frame_multiple(const EnemyBullet& bullet, int n) { return bullet.age % n == 0; }

void free_bullet(EnemyBullet& bullet) { bullet.state = STATE_FREE; }

int16_t random_rotation() { return static_cast<int16_t>(rt::rand() % ANGLE_STEPS); }

void spawn_smoke_puff(int16_t kind, const EnemyBullet& bullet, double speed) {
    // Drawn before the spawn and even if no effect slot is free, so this draw doesn't depend on
    // how full the effect pool is.
    const int16_t rotation = random_rotation();
    spawn_effect(kind, bullet.x, bullet.y, rotation, 0, speed, UPPER_EFFECT_LAYER);
}

void spawn_effect_at_bullet(int16_t kind, const EnemyBullet& bullet) {
    spawn_effect(kind, bullet.x, bullet.y, 0, 0, 0.0, UPPER_EFFECT_LAYER);
}

// angles must hold at least count entries. Each bullet looks for its own slot, so when the pool
// fills up the rest of the fan is dropped without notice. A start point outside the view is
// accepted.
void spawn_bullet_fan(int kind, double speed, const int16_t* angles, int count, double x, double y) {
    for (int i = 0; i < count; ++i) spawn_enemy_bullet(kind, angles[i], speed, x, y, 0);
}

// Read afresh from the current stage's row at each call, so bullets already in flight follow a
// change of stage_number.
StageBulletFacts stage_bullets() { return stage_row(stage_number).bullets; }

// ---- the pool ---------------------------------------------------------------

int16_t find_free_enemy_bullet() {
    for (int slot = 0; slot < ENEMY_BULLET_COUNT; ++slot) {
        if (enemy_bullet_pool[slot].state == STATE_FREE) return static_cast<int16_t>(slot);
    }
    return -1;
}

// Returns the slot, or -1 for a kind outside the table, for a point outside the view when
// only_if_on_screen is 1, or for a full pool. The bullet stays new until the pass reaches it, so
// the caller can still attach it or set fields through the slot. The kind's first step may
// overwrite some of them, as the spinning ball does with param.
int16_t spawn_enemy_bullet(int kind, int16_t angle, double speed, double x, double y, uint8_t only_if_on_screen) {
    // A kind outside the table has no handler to run.
    if (kind < 0 || kind >= ENEMY_BULLET_KINDS) return -1;
    if (only_if_on_screen == 1 && point_outside_view(x, y)) return -1;
    const int16_t slot = find_free_enemy_bullet();
    if (slot < 0) return -1;
    reset_for_spawn(enemy_bullet_pool[slot], kind, angle, speed, x, y);
    return slot;
}

// A slot of -1 from a failed spawn is accepted and ignored. The two pointers are stored as
// numbers, which enemy_bullet_owner_part turns back into a part. A part of 0 or more also gives
// the bullet the 200 px removal margin while use_margin is 1.
void attach_enemy_bullet(int16_t slot, int16_t actor_slot, int16_t part, double along, double across, Actor* pool,
                         ActorPart* parts, int16_t param) {
    if (slot < 0 || slot >= ENEMY_BULLET_COUNT) return;
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    bullet.owner_along = along;
    bullet.owner_across = across;
    bullet.owner_slot = actor_slot;
    bullet.owner_part = part;
    bullet.owner_pool = owner_pool_number(pool);
    // Needs the owner_pool set just before, because the list is looked up in an actor of that
    // pool.
    bullet.owner_parts = owner_list_of(bullet.owner_pool, actor_slot, parts);
    bullet.param = param;
}

// Checks each stored number before using it as an index, and gives null for a bullet without an
// owner. The actor's own state isn't looked at, so a result doesn't prove that the slot still
// holds the actor the bullet was attached to.
ActorPart* enemy_bullet_owner_part(const EnemyBullet& bullet) {
    if (bullet.owner_part < 0 || bullet.owner_pool < 0 || bullet.owner_pool >= OWNER_POOL_COUNT) return nullptr;
    const OwnerPool& pool = OWNER_POOLS[bullet.owner_pool];
    if (bullet.owner_slot < 0 || bullet.owner_slot >= pool.count) return nullptr;
    Actor& actor = pool.actors[bullet.owner_slot];
    if (bullet.owner_parts == OWNER_BACK_PARTS && bullet.owner_part < BACK_PART_COUNT) {
        return &actor.back_parts[bullet.owner_part];
    }
    if (bullet.owner_parts == OWNER_FRONT_PARTS && bullet.owner_part < FRONT_PART_COUNT) {
        return &actor.front_parts[bullet.owner_part];
    }
    return nullptr;
}

// A bullet spawned into a slot not yet reached runs in this same pass; one
// spawned into a slot already passed waits for the next frame.
void update_enemy_bullets() {
    for (int slot = 0; slot < ENEMY_BULLET_COUNT; ++slot) {
        if (enemy_bullet_pool[slot].state > STATE_FREE) update_one_bullet(static_cast<int16_t>(slot));
    }
}

void update_enemy_bullets_frame() { update_enemy_bullets(); }

void clear_enemy_bullet_pool() {
    // This empties the pool because zero is taken to mean STATE_FREE. The glow flags are cleared
    // with it, so none outlives its bullet until the next choose_beam_glows.
    std::memset(static_cast<void*>(enemy_bullet_pool), 0, sizeof enemy_bullet_pool);
    std::memset(beam_glow_shown, 0, sizeof beam_glow_shown);
}

// A bullet still new is left out: its handler hasn't run, so its sprite settings may be those of
// the slot's last bullet.
bool enemy_bullet_in_view(const EnemyBullet& bullet) {
    return bullet.state > STATE_NEW && !is_off_screen(bullet.x, bullet.y, ENEMY_BULLET_VIEW_MARGIN, 1);
}

// Gives an owner part at most one glow. The first visible beam in slot order claims the part
// through glow_drawn, so of two segments on the same part the one in the lower slot shows it.
// glow_drawn isn't cleared here and must be 0 again before the part can glow in a later scan.
void choose_beam_glows() {
    for (int slot = 0; slot < ENEMY_BULLET_COUNT; ++slot) {
        const EnemyBullet& bullet = enemy_bullet_pool[slot];
        beam_glow_shown[slot] = false;
        if (!enemy_bullet_in_view(bullet) || bullet.beam_end_x < 0) continue;
        ActorPart* owner = enemy_bullet_owner_part(bullet);
        if (!owner || owner->glow_drawn != 0) continue;
        owner->glow_drawn = 1;
        beam_glow_shown[slot] = true;
    }
}

bool shows_beam_glow(int slot) { return slot >= 0 && slot < ENEMY_BULLET_COUNT && beam_glow_shown[slot]; }

// ---- the handler table --------------------------------------------------------

const EnemyBulletHandler enemy_bullet_handlers[ENEMY_BULLET_KINDS] = {
    straight_bullet_update,         // 0
    dispatch_enemy_bullet_kind1,    // 1
    dispatch_enemy_bullet_kind2,    // 2
    dispatch_enemy_bullet_kind3,    // 3
    dispatch_enemy_bullet_kind4,    // 4
    dispatch_enemy_bullet_kind5,    // 5
    dispatch_enemy_bullet_kind6,    // 6
    arena_bullet_update,            // 7
    laser_pulse_bullet_update,      // 8
    laser_bullet_update,            // 9
    laser_pulse_bullet_update,      // 10
    cannon_laser_bullet_update,     // 11
    spinning_ball_bullet_update,    // 12
    fragment_bullet_update,         // 13
    dispatch_enemy_bullet_kind14,   // 14
    dispatch_enemy_bullet_kind15,   // 15
    muzzle_flame_bullet_update,     // 16
    charge_particle_bullet_update,  // 17
    charge_glow_bullet_update,      // 18
    dispatch_enemy_bullet_kind19,   // 19
    shrapnel_bullet_update,         // 20
    dispatch_enemy_bullet_kind21,   // 21
    smoke_trail_bullet_update,      // 22
    spiral_bullet_update,           // 23
    large_spark_bullet_update,      // 24
    dispatch_enemy_bullet_kind25,   // 25
};

namespace {

// An asset_half of 1 picks the first handler, any other value the second. It is read at every
// step, so a bullet's behaviour isn't fixed when it spawns.
void dispatch_by_sheet_set(int16_t slot, EnemyBulletHandler first_set, EnemyBulletHandler second_set) {
    if (asset_half == 1) {
        first_set(slot);
    } else {
        second_set(slot);
    }
}

}  // namespace

// The same kind number stands for different bullets in the two sheet sets. The reverse happens
// too: ground_burst_bullet_update is kind 1 with the second set and kind 15 with the first.
void dispatch_enemy_bullet_kind1(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_smoking_shell_bullet_update, ground_burst_bullet_update);
}
void dispatch_enemy_bullet_kind2(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_apex_burst_shell_bullet_update, half2_timed_burst_shell_bullet_update);
}
void dispatch_enemy_bullet_kind3(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_bouncing_shell_bullet_update, half2_erupting_shell_bullet_update);
}
void dispatch_enemy_bullet_kind4(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_splitting_slider_bullet_update, half2_ground_wave_bomb_bullet_update);
}
void dispatch_enemy_bullet_kind5(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_lobbed_shell_bullet_update, half2_fire_blob_bullet_update);
}
void dispatch_enemy_bullet_kind6(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_spinning_bullet_update, half2_explosive_shot_bullet_update);
}
void dispatch_enemy_bullet_kind14(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_ground_wave_bomb_bullet_update, half2_blast_bullet_update);
}
void dispatch_enemy_bullet_kind15(int16_t slot) {
    dispatch_by_sheet_set(slot, ground_burst_bullet_update, half2_heavy_laser_bullet_update);
}
void dispatch_enemy_bullet_kind19(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_muzzle_glow_bullet_update, half2_muzzle_glow_bullet_update);
}
void dispatch_enemy_bullet_kind21(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_wall_bouncing_bullet_update, half2_homing_missile_bullet_update);
}
void dispatch_enemy_bullet_kind25(int16_t slot) {
    dispatch_by_sheet_set(slot, half1_medium_bullet_update, half2_spark_bullet_update);
}

// ---- kinds with one handler for both sheet sets ------------------------------

void straight_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, STRAIGHT_RADIUS, 1, 0);
        // The velocity is set this once and stays the same for the whole flight.
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, SOUND_GUN);
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        // The dying step doesn't move the bullet, so the impact plays where it stands now.
        if (bullet_meets_map(bullet)) bullet.state = STATE_DYING;
        step_flight_frames(bullet);
        if (screen_flash > 0) bullet.state = STATE_DYING;
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}

// param picks the flight: 0 speeds up along the spawn angle while spinning, 1 and 2 rise first and
// aim later. Neither flight tests the map, so walls don't stop this bullet.
void arena_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    if (bullet.state == STATE_NEW) {
        begin_bullet(bullet, ARENA_RADIUS, 1, 0);
        bullet.work_a = 0.0;
        bullet.work_b = bullet.speed / ARENA_ACCEL_DIVISOR;
        bullet.vx = bullet.vy = 0.0;
        bullet.margin = ARENA_MARGIN;
        free_when_born_off_screen(bullet, ARENA_MARGIN, 1, SOUND_SHELL);
        // Kept apart because angle changes in flight. arena_spin_step flies along this copy, and
        // arena_rising_step uses it as the aim offset.
        bullet.base_angle = bullet.angle;
        bullet.variant = 0;
        return;
    }
    if (bullet.state == STATE_DYING) {
        step_impact_animation(bullet);
        return;
    }
    if (bullet.state != STATE_ACTIVE) return;
    if (bullet.param == 0) {
        arena_spin_step(bullet);
    } else if (bullet.param == 1 || bullet.param == 2) {
        arena_rising_step(bullet);
    }
    // Outside the boss arena it vanishes without an impact.
    if (bullet.y > ARENA_BOTTOM || bullet.x < ARENA_LEFT || bullet.x > ARENA_RIGHT) {
        free_bullet(bullet);
        // Without this return, a screen flash would turn the slot just freed into a dying bullet.
        return;
    }
    if (screen_flash > 0) bullet.state = STATE_DYING;
}

// The ball isn't tested against the map, so it passes through walls until a screen flash, a beaten
// boss or the removal margin ends it.
void spinning_ball_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, BALL_RADIUS, 1, 0);
        bullet.vx = bullet.vy = 0.0;
        bullet.frame = 0;
        bullet.damage = BALL_DAMAGE;
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, SOUND_HEAVY);
        bullet.flash_frame = NO_MUZZLE_FLASH;
        bullet.work_a = 0.0;
        bullet.work_b = bullet.speed / BALL_ACCEL_DIVISOR;
        bullet.scale_percent = START_SCALE;
        bullet.param = bullet.angle;  // the flight direction; angle spins the sprite
        break;
    case STATE_ACTIVE:
        // The velocity is rebuilt from the growing speed in work_a at every pass. A ball of speed
        // 6.4 gains 0.1 a pass, starting from a first active pass without movement.
        set_velocity_along(bullet, bullet.work_a, bullet.param);
        move_bullet(bullet);
        bullet.work_a += bullet.work_b;
        if (bullet.work_a > bullet.speed) bullet.work_a = bullet.speed;
        if (on_frame_multiple(bullet, 3)) ++bullet.frame;
        if (bullet.frame > BALL_LAST_FRAME) bullet.frame = 0;
        if (screen_flash > 0) bullet.state = STATE_DYING;
        // The path direction has to come from param, since angle turns by 32 steps a pass and says
        // nothing about the flight.
        if (on_frame_multiple(bullet, 2)) spawn_side_embers(bullet, wrap_angle(bullet.param + ANGLE_QUARTER_TURN));
        bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle - BALL_SPIN_STEP));
        break;
    case STATE_DYING:
        if (on_frame_multiple(bullet, 3)) ++bullet.frame;
        if (bullet.frame > BALL_LAST_FRAME) bullet.frame = 0;
        // Shrinking takes the place of the impact frames. From 100, at 2 a pass, the scale reaches
        // 0 on the 50th pass and the slot is freed; the ball spins on but doesn't move.
        bullet.scale_percent = static_cast<int16_t>(bullet.scale_percent - BALL_SHRINK_STEP);
        if (bullet.scale_percent < 1) {
            free_bullet(bullet);
            return;
        }
        bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle - BALL_SPIN_STEP));
        break;
    default: break;
    }
}

void fragment_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, FRAGMENT_RADIUS, 1, 0);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        // Lets the fragment arc over the top of the view and fall back in. The birth test below
        // still counts the top edge, so a fragment born too far above is freed.
        bullet.top_edge_counts = 0;
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, SOUND_SHELL);
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        // Gravity follows the move, so it shifts the position from the next pass on. The sprite
        // angle and the map probe below already use the new velocity.
        bullet.vy += SHELL_GRAVITY;
        turn_sprite_along_velocity(bullet);
        if (stage_bullets().shell_smoke_trails && on_frame_multiple(bullet, 3)) {
            spawn_smoke_puff(EFFECT_BULLET_SMOKE, bullet, FRAGMENT_SMOKE_SPEED);
        }
        if (bullet_meets_map(bullet)) bullet.state = STATE_DYING;
        step_flight_frames(bullet);
        break;
    case STATE_DYING:
        spawn_effect(EFFECT_IMPACT_PLUME, bullet.x, bullet.y + FRAGMENT_PLUME_DROP, 0, 0, 0.0, UPPER_EFFECT_LAYER);
        // The separate state keeps the plume to a single spawn. The boss rule in update_one_bullet
        // changes active bullets alone, so it can't send this one back to dying.
        bullet.state = BULLET_STATE_AFTER_BURST;
        break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

void shrapnel_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    if (bullet.state == STATE_NEW) {
        begin_bullet(bullet, SHRAPNEL_RADIUS, 1, 0);
        // Keeps the launch height. The piece flies on its arc and is freed once it is more than 20
        // px below this, or earlier if it meets the map.
        bullet.work_a = bullet.y;
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        bullet.top_edge_counts = 0;
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 0, NO_LAUNCH_SOUND);
        bullet.can_hit = 0;
        return;
    }
    // Dying is handled like active, so a beaten boss doesn't cut the flight short and no impact
    // frames are played.
    if (bullet.state != STATE_ACTIVE && bullet.state != STATE_DYING) return;
    move_bullet(bullet);
    bullet.vy += HEAVY_GRAVITY;
    turn_sprite_along_velocity(bullet);
    if (bullet_meets_map(bullet) || bullet.y > bullet.work_a + SHRAPNEL_DROP) {
        free_bullet(bullet);
        return;
    }
    if (on_frame_multiple(bullet, SHRAPNEL_FLAME_FRAMES)) spawn_smoke_puff(EFFECT_FLAME, bullet, 0.0);
}

void smoke_trail_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, ROCKET_RADIUS, 1, 1);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        // On stages with falling_rockets gravity bends the flight, so a rocket may leave over the
        // top and still come back.
        if (stage_bullets().falling_rockets) bullet.top_edge_counts = 0;
        bullet.damage = ROCKET_DAMAGE;
        free_when_born_off_screen(bullet, BIRTH_MARGIN, 1, SOUND_SHELL);
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        if (stage_bullets().falling_rockets) {
            bullet.vy += SHELL_GRAVITY;
            turn_sprite_along_velocity(bullet);
        }
        if (on_frame_multiple(bullet, 3)) {
            // A random rotation costs a rand draw while the rocket's own angle costs none, so the
            // stage decides how many draws a trail makes.
            const int16_t rotation = stage_bullets().shell_smoke_trails ? random_rotation() : bullet.angle;
            spawn_effect(static_cast<int16_t>(smoke_trail_puff_kind()), bullet.x, bullet.y, rotation, 0,
                         ROCKET_SMOKE_SPEED, UPPER_EFFECT_LAYER);
        }
        if (bullet_meets_map(bullet)) bullet.state = STATE_DYING;
        smoke_trail_frames(bullet);
        break;
    case STATE_DYING:
        // This state lasts one pass, so the fire is spawned once. Rockets on other stages go
        // through it without an effect, and both then play the impact.
        if (stage_bullets().falling_rockets) {
            spawn_effect(EFFECT_ROCKET_FIRE, bullet.x, bullet.y, 0, 0, ROCKET_FIRE_SPEED, UPPER_EFFECT_LAYER);
        }
        bullet.state = BULLET_STATE_AFTER_BURST;
        break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

// Here vx is the radius of the orbit, speed feeds its growth and vy is added to speed late in the
// flight. move_bullet and bullet_meets_map would read vx and vy as a velocity, so they must not be
// used for this kind. The position is worked out from the centre at every pass.
void spiral_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW: {
        begin_bullet(bullet, SPIRAL_RADIUS, 1, bullet.additive);
        bullet.damage = SPIRAL_DAMAGE;
        // Freed or not, the rest is set up, and the rotation below is drawn.
        free_when_born_off_screen(bullet, WIDE_BIRTH_MARGIN, 1, SOUND_HEAVY);
        // An even spawn angle gives 0 and a positive odd one gives 1, so two neighbouring angles
        // make spirals that turn opposite ways.
        bullet.param = static_cast<int16_t>(bullet.angle % 2);  // the turning direction
        bullet.margin = SPIRAL_MARGIN;
        bullet.additive = 1;
        bullet.work_a = bullet.x;  // the centre
        bullet.work_b = bullet.y;
        bullet.variant = bullet.angle;  // the orbit angle
        bullet.vx = 0.0;                // the radius
        // Must come before the next line, which overwrites the spawn speed. A higher spawn speed
        // makes a tighter spiral: 2.6 gives 0.05 - 0.026 = 0.024 here and 2.1 - 1 = 1.1 as the new
        // speed.
        bullet.vy = SPIRAL_GROWTH_ACCEL - bullet.speed / SPIRAL_ACCEL_DIVISOR;
        bullet.speed = SPIRAL_GROWTH - bullet.speed / SPIRAL_GROWTH_DIVISOR;
        bullet.angle = random_rotation();
        break;
    }
    case STATE_ACTIVE: {
        const bool clockwise = bullet.param == 1;
        bullet.x = offset_x_by_angle(bullet.work_a, bullet.vx, 0.0, bullet.variant);
        bullet.y = offset_y_by_angle(bullet.work_b, bullet.vx, 0.0, bullet.variant);
        if (clockwise) {
            bullet.variant = static_cast<int16_t>(wrap_angle(bullet.variant + SPIRAL_ORBIT_STEP));
        } else if (bullet.param == 0) {
            bullet.variant = static_cast<int16_t>(wrap_angle(bullet.variant - SPIRAL_ORBIT_STEP));
        }
        // The radius gains two thirds of speed at each pass, about 0.73 px for a speed of 1.1. It
        // was 0 when the position above was first computed, so the orbit starts at the centre.
        bullet.vx += bullet.speed * 2 / 3;
        if (on_frame_multiple(bullet, 2)) ++bullet.frame;
        // Past age 480, or once the two gauges add up to 0 or less, speed itself changes by vy at
        // each pass. With a vy of 0.024 the spiral opens faster and faster.
        if (bullet.age > SPIRAL_LATE_AGE || enemy_gauge_value[0] + enemy_gauge_value[1] <= 0) {
            bullet.speed += bullet.vy;
        }
        // The record starts at frame 4, already past 3, so this holds at every active pass and
        // pins the picture: frame 4 for param 1, frame 5 for param 0.
        if (bullet.frame > SPIRAL_LAST_FRAME) {
            if (clockwise) {
                bullet.frame = FLIGHT_FIRST_FRAME;
            } else if (bullet.param == 0) {
                bullet.frame = FLIGHT_FIRST_FRAME + 1;
            }
        }
        if (clockwise) {
            bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle + SPIRAL_SPIN_STEP));
        } else if (bullet.param == 0) {
            bullet.angle = static_cast<int16_t>(wrap_angle(bullet.angle - SPIRAL_SPIN_STEP));
        }
        if (screen_flash > 0) bullet.state = STATE_DYING;
        break;
    }
    case STATE_DYING: bullet.state = BULLET_STATE_AFTER_BURST; break;
    case BULLET_STATE_AFTER_BURST: step_impact_animation(bullet); break;
    default: break;
    }
}

void large_spark_bullet_update(int16_t slot) {
    EnemyBullet& bullet = enemy_bullet_pool[slot];
    switch (bullet.state) {
    case STATE_NEW:
        begin_bullet(bullet, LARGE_SPARK_RADIUS, 1, bullet.additive);
        set_velocity_along(bullet, bullet.speed, bullet.angle);
        bullet.margin = LARGE_SPARK_MARGIN;
        free_when_born_off_screen(bullet, WIDE_BIRTH_MARGIN, 1, SOUND_HEAVY);
        bullet.damage = LARGE_SPARK_DAMAGE;
        bullet.additive = 1;
        bullet.alpha = START_ALPHA;
        break;
    case STATE_ACTIVE:
        move_bullet(bullet);
        if (bullet_meets_map(bullet)) bullet.state = STATE_DYING;
        if (on_frame_multiple(bullet, 3)) ++bullet.frame;
        if (on_frame_multiple(bullet, 2)) {
            const int across = wrap_angle(bullet.angle + ANGLE_QUARTER_TURN);
            // This branch makes one ember with four rand draws, the other two embers with ten, so
            // the stage changes how far the rand sequence moves.
            if (stage_bullets().single_ember_sparks) {
                int along = rt::rand() % ONE_EMBER_SPREAD;
                const int negate = rt::rand() % 2;
                if (negate == 1) along = -along;
                // along is -23 to 23 to either side of the path, while the shift along the path is
                // fixed at 16 rather than drawn.
                const double x = offset_x_by_angle(bullet.x, along, ONE_EMBER_SIDE, across);
                const double y = offset_y_by_angle(bullet.y, along, ONE_EMBER_SIDE, across);
                const int16_t direction = random_rotation();
                const int16_t rotation = random_rotation();
                spawn_effect(EFFECT_EMBER, x, y, rotation, direction, ONE_EMBER_SPEED, UPPER_EFFECT_LAYER);
            } else {
                spawn_side_embers(bullet, across);
            }
        }
        if (bullet.frame > FLIGHT_LAST_FRAME) bullet.frame = FLIGHT_FIRST_FRAME;
        break;
    case STATE_DYING: step_impact_animation(bullet); break;
    default: break;
    }
}

namespace {

constexpr int16_t SHRAPNEL_BULLET_KIND = 20;
constexpr double SHRAPNEL_SPEED = 5.2;
constexpr int SHRAPNEL_SPREAD = 33;

// One burning shrapnel bullet, its angle drawn just before it flies.
void fire_shrapnel(int base_angle, int sign, double x, double y) {
    // Gives 0 to 32, so a base of 624 with sign -1 flies at 592 to 624. The draw is made even when
    // the bullet pool is full and the piece is then lost.
    const int spread = rt::rand() % SHRAPNEL_SPREAD;
    const int angle = base_angle + sign * spread;
    spawn_enemy_bullet(SHRAPNEL_BULLET_KIND, static_cast<int16_t>(angle), SHRAPNEL_SPEED, x, y, 0);
}

}  // namespace

// The explosion makes its own rand draws first, then the five pieces one each in this order, so
// swapping lines changes the angles a replay gets. The first two pieces start left of the blast
// and turn further from straight up. When a bullet's handler calls this, pieces that land in later
// slots already run in the same pass.
void explode_medium_shrapnel(double x, double y, uint8_t debris, uint8_t debris_second_set) {
    explode_medium_silent(x, y, debris, debris_second_set);
    fire_shrapnel(624, -1, x - 80, y);
    fire_shrapnel(688, -1, x - 60, y - 60);
    fire_shrapnel(752, 1, x, y - 80);
    fire_shrapnel(816, 1, x + 60, y + 60);  // below, where the others are above
    fire_shrapnel(880, 1, x + 80, y);
    request_sound(SOUND_EXPLOSION_MEDIUM);
}
