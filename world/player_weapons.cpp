// The main weapon: the fire trigger, the cool-down between shots, the
// magazine and its reload, the casing and the recoil.
#include "world/player_weapons.h"

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/player_arms.h"
#include "world/player_shots.h"

namespace {

// The trigger keeps the weapon firing this long after the button is let go.
constexpr int16_t FIRE_REQUEST_FRAMES = 12;
constexpr int16_t FIRE_HOLD_MAX = 15;

constexpr int POWER_PER_LEVEL = 25;

// Riot-gun volleys: four groups of seven slots; the spread of the pellets.
constexpr int PELLETS = 7;
constexpr int PELLET_GROUPS = 4;
constexpr int WIDE_SPREAD_SPAN = 129;
constexpr int WIDE_SPREAD_SHIFT = -64;
constexpr int NARROW_SPREAD_SPAN = 33;
constexpr int UPPER_SPREAD_SHIFT = 32;
constexpr int LOWER_SPREAD_SHIFT = -32;
constexpr int WIDE_PELLETS = 5;

// A grenade needs its own slot and the one this far above it free.
constexpr int GRENADE_SLOTS = 14;
constexpr int GRENADE_PARTNER_OFFSET = 14;

// The shell casing thrown from the breech.
constexpr double CASING_SHIFT_X = 8.0;

constexpr double GUN_RECOIL = 6.0;

struct Muzzle {
    double x, y;
};

// Slot search and spawn of one weapon: the slot of its first shot's reload
// delay comes back, or -1 when no slot (group) was free.
using WeaponFire = int (*)(int level, Muzzle muzzle, int& reload);

struct MainWeapon {
    int16_t cooldown;
    double muzzle_along;
    double muzzle_across;
    int16_t magazine;
    uint8_t ejects_casing;
    WeaponFire fire;
};

int first_free_shot(int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        if (is_player_shot_free(slot)) return slot;
    }
    return -1;
}

int fire_rifle(int level, Muzzle m, int& reload) {
    const int slot = first_free_shot(MAIN_SHOT_FIRST, MAIN_SHOT_LAST);
    if (slot < 0) return -1;
    player.burst_count += 1;
    reload = spawn_player_shot(slot, SHOT_RIFLE, player.aim_angle, level, m.x, m.y);
    return slot;
}

bool group_free(int first) {
    for (int slot = first; slot < first + PELLETS; ++slot) {
        if (!is_player_shot_free(slot)) return false;
    }
    return true;
}

// Pellets 0 to 4 spread wide, 5 above and 6 below the aim.
int pellet_angle(int pellet) {
    if (pellet < WIDE_PELLETS) {
        const int r = rt::rand() % WIDE_SPREAD_SPAN;
        return wrap_angle(player.aim_angle + r + WIDE_SPREAD_SHIFT);
    }
    const int r = rt::rand() % NARROW_SPREAD_SPAN;
    const int shift = pellet == WIDE_PELLETS ? UPPER_SPREAD_SHIFT : LOWER_SPREAD_SHIFT;
    return wrap_angle(player.aim_angle + r + shift);
}

int fire_riot_gun(int level, Muzzle m, int& reload) {
    int first = -1;
    for (int g = 0; g < PELLET_GROUPS && first < 0; ++g) {
        if (group_free(g * PELLETS)) first = g * PELLETS;
    }
    if (first < 0) return -1;
    player.burst_count += 1;
    for (int p = 0; p < PELLETS; ++p) {
        const int angle = pellet_angle(p);
        const int r = spawn_player_shot(first + p, SHOT_PELLET, angle, level, m.x, m.y);
        if (p == 0) reload = r;
    }
    return first;
}

int fire_grenade_gun(int level, Muzzle m, int& reload) {
    for (int slot = 0; slot < GRENADE_SLOTS; ++slot) {
        if (!is_player_shot_free(slot) || !is_player_shot_free(slot + GRENADE_PARTNER_OFFSET)) continue;
        player.burst_count += 1;
        reload = spawn_player_shot(slot, SHOT_GRENADE, player.aim_angle, level, m.x, m.y);
        return slot;
    }
    return -1;
}

const MainWeapon MAIN_WEAPONS[MAIN_WEAPON_COUNT] = {
    {4, 42.0, 5.0, 12, 1, fire_rifle},
    {16, 40.0, 6.0, 3, 1, fire_riot_gun},
    {28, 53.0, 7.0, 8, 0, fire_grenade_gun},
};

bool facing_settled() { return player.facing == MECH_FACING_LEFT || player.facing == MECH_FACING_RIGHT; }

Muzzle muzzle_point(const MainWeapon& w) {
    const double across = player.facing == MECH_FACING_RIGHT ? w.muzzle_across : -w.muzzle_across;
    const double px = get_arm_pivot_x(0);
    const double py = get_arm_pivot_y(0);
    return {offset_x_by_angle(px, w.muzzle_along, across, player.aim_angle),
            offset_y_by_angle(py, w.muzzle_along, across, player.aim_angle)};
}

void eject_mech_casing() {
    const double x = player.facing == MECH_FACING_LEFT ? player.x + CASING_SHIFT_X : player.x - CASING_SHIFT_X;
    eject_casing(x, player.y, player.facing == MECH_FACING_RIGHT, 0);
}

}  // namespace

void update_player_weapons(const MechButtons& buttons) {
    update_player_shots();
    if (player.main_cooldown > 0) player.main_cooldown -= 1;
    if (player.special_cooldown > 0) player.special_cooldown -= 1;
    update_fire_trigger(buttons);
}

void update_fire_trigger(const MechButtons& buttons) {
    if (player.hit_points <= 0 || stage_phase < PHASE_PLAY) return;
    if (player.fire_request > 0) player.fire_request -= 1;
    const int h = buttons.fire;
    if ((h > 1 || (h == 1 && player.blocked == 0)) && facing_settled()) {
        player.fire_request = FIRE_REQUEST_FRAMES;
        if (player.fire_hold < FIRE_HOLD_MAX) player.fire_hold += 1;
    } else {
        player.fire_hold = 0;
    }
    fire_main_weapon();
}

void fire_main_weapon() {
    if (player.action != ACTION_READY || player.special_active != 0 || player.fire_request == 0 ||
        player.main_cooldown > 0 || player.reload > 0) {
        return;
    }
    // An unknown weapon number fires nothing rather than read past the table.
    if (player.main_weapon < 0 || player.main_weapon >= MAIN_WEAPON_COUNT) return;
    const MainWeapon& w = MAIN_WEAPONS[player.main_weapon];
    const int level = player.power / POWER_PER_LEVEL;
    player.main_cooldown = w.cooldown;
    int reload = 0;
    if (w.fire(level, muzzle_point(w), reload) < 0) return;
    player.reload = static_cast<int16_t>(reload);
    if (player.burst_count < w.magazine) player.reload = 0;
    request_sound(SOUND_MAIN_SHOT);
    if (w.ejects_casing) eject_mech_casing();
    player.gun_recoil = GUN_RECOIL;
}
