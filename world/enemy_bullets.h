// Everything enemies fire at the mech, in one pool of bullets: plain shots,
// shells and bombs with their fragments and runners, missiles, laser segments
// and the harmless glows and particles at a weapon's muzzle.
#pragma once

#include <cstdint>

struct Actor;
struct ActorPart;

constexpr int ENEMY_BULLET_COUNT = 128;
constexpr int ENEMY_BULLET_CIRCLES = 4;
constexpr int ENEMY_BULLET_KINDS = 26;

// Bullet states beyond the shared record states: a further harmless step of
// the kinds that burst or leave an effect before their impact animation.
constexpr int BULLET_STATE_AFTER_BURST = 4;

// Which part list of the owning actor owner_part indexes (owner_parts).
constexpr int16_t OWNER_BACK_PARTS = 0;
constexpr int16_t OWNER_FRONT_PARTS = 1;
constexpr int16_t NO_OWNER_LIST = -1;

struct EnemyBullet {
    int32_t state;
    int32_t kind;
    int32_t age;
    int16_t angle;
    int16_t base_angle;
    double x, y;
    double speed;
    double vx, vy;
    int16_t hit_radius[ENEMY_BULLET_CIRCLES];
    double hit_x[ENEMY_BULLET_CIRCLES];
    double hit_y[ENEMY_BULLET_CIRCLES];
    uint8_t can_hit;
    int16_t frame;
    int16_t param;
    int16_t variant;
    double work_a, work_b;
    double muzzle_x, muzzle_y;
    double owner_along, owner_across;
    int16_t owner_slot;
    int16_t owner_part;
    uint8_t top_edge_counts;
    int16_t owner_pool;   // POOL_* of the owning actor, NO_OWNER_LIST for none
    int16_t owner_parts;  // OWNER_BACK_PARTS or OWNER_FRONT_PARTS, NO_OWNER_LIST for none
    int16_t additive;
    int16_t rotate_sprite;
    int16_t alpha;
    int16_t damage;
    int16_t scale_percent;
    double beam_end_x, beam_end_y;
    int16_t beam_image;
    int16_t beam_half_width;
    double start_x, start_y;
    int16_t start_angle;
    int16_t flash_frame;
    uint8_t use_margin;
    int16_t margin;
};

extern EnemyBullet enemy_bullet_pool[ENEMY_BULLET_COUNT];

using EnemyBulletHandler = void (*)(int16_t slot);
// One update function per kind; the entries whose behaviour differs by enemy
// sheet set are dispatchers on asset_half.
extern const EnemyBulletHandler enemy_bullet_handlers[ENEMY_BULLET_KINDS];

// The lowest free slot, or -1 when every slot is in use.
int16_t find_free_enemy_bullet();

// A new bullet of kind (0..25) at (x, y) flying along angle at speed, or -1
// when the pool is full or, with only_if_on_screen 1, when the point lies
// outside the view (its edges count as inside). vx, vy, base_angle, additive,
// rotate_sprite and the owner pool and list keep what the slot last held; each kind
// sets on its first update what it uses.
int16_t spawn_enemy_bullet(int kind, int16_t angle, double speed, double x, double y, uint8_t only_if_on_screen);

// Ties a bullet just spawned to the part that fired it: the part's index in
// parts (the back_parts or front_parts of the actor in pool at actor_slot),
// where the muzzle lies on the part, and the kind's size parameter.
// The bullet keeps the pool's number and which of the actor's two lists parts
// is; a pool or list it does not know leaves the bullet without an owner.
void attach_enemy_bullet(int16_t slot, int16_t actor_slot, int16_t part, double along, double across, Actor* pool,
                         ActorPart* parts, int16_t param);

// The part a bullet is tied to, or nullptr when it has none (never attached,
// or a link that names no part).
ActorPart* enemy_bullet_owner_part(const EnemyBullet& bullet);

// Every live bullet, slot by slot: age, muzzle flash, the kind's handler, the
// off-view removal and the impact once a boss is beaten.
void update_enemy_bullets();
// The play scene's entry, once per unpaused play frame.
void update_enemy_bullets_frame();
// Empties every bullet slot (and the beam glows shown).
void clear_enemy_bullet_pool();

// How far beyond the view's edges a bullet is still drawn.
constexpr int ENEMY_BULLET_VIEW_MARGIN = 120;
// A live bullet within that margin of the view (its top edge included).
bool enemy_bullet_in_view(const EnemyBullet& bullet);
// Once the frame's updates are done: which beams show their end glow. Each
// part's beam shows it once, at the first of its segments in the pool that
// lies in view, while the part's glow_drawn is 0; the part then keeps
// glow_drawn 1 until the actor driver runs its handler again (so a part left
// out of the driver's pass shows none).
void choose_beam_glows();
// Whether the bullet in slot shows its beam's end glow this frame.
bool shows_beam_glow(int slot);
// The medium explosion (world/effects.h) with five burning shrapnel bullets
// fanned out above it (one below), each with one rand draw after the
// explosion's, and its sound.
void explode_medium_shrapnel(double x, double y, uint8_t debris, uint8_t debris_second_set);

// The kinds whose handler differs by sheet set.
void dispatch_enemy_bullet_kind1(int16_t slot);
void dispatch_enemy_bullet_kind2(int16_t slot);
void dispatch_enemy_bullet_kind3(int16_t slot);
void dispatch_enemy_bullet_kind4(int16_t slot);
void dispatch_enemy_bullet_kind5(int16_t slot);
void dispatch_enemy_bullet_kind6(int16_t slot);
void dispatch_enemy_bullet_kind14(int16_t slot);
void dispatch_enemy_bullet_kind15(int16_t slot);
void dispatch_enemy_bullet_kind19(int16_t slot);
void dispatch_enemy_bullet_kind21(int16_t slot);
void dispatch_enemy_bullet_kind25(int16_t slot);
