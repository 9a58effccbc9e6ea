// The main weapons and their shots: the fire rhythms by weapon and level with
// magazines and reloads, the trigger, the riot gun's spread and the casing's
// draws, the slot rules, the shot tables by level, blasts, the melee hitbox,
// the impact animation, off-view removal and allied shots.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/mech_rig.h"
#include "tests/support/shot_world.h"
#include "world/player_arms.h"
#include "world/player_weapons.h"

namespace {

using namespace shot_test;
using test_support::HOLD_FIRE;
using test_support::HOLD_NONE;

// These kinds index nothing here; the tests compare them with the kind field of effect_pool
// entries or pass them to live_effects to count matches.
constexpr int EFFECT_CASING = 30;
constexpr int EFFECT_HIT_SPARK = 31;
constexpr int EFFECT_GRENADE_BURST = 3;

// The mech on the wide flat map, driven a frame at a time through its update
// and its weapons as the play scene does.
class FireRhythm : public ::testing::Test {
protected:
    test_support::MechRig rig;
    MechButtons buttons{};  // fire alone, counted here

    // Every rhythm test starts from a mech standing in ACTION_READY, because the weapon doesn't
    // fire in another stance. The eight idle frames bring it there, and the assertion stops a test
    // whose timings would otherwise be measured from the wrong moment.
    void SetUp() override {
        ASSERT_TRUE(rig.start(wide_flat_map()));
        fill_boot_tables();
        rig.frames(8, HOLD_NONE);
        ASSERT_EQ(player.action, ACTION_READY);
        player.main_weapon = WEAPON_RIFLE;  // the weapon choice outlives the game reset
        player.power = 0;
    }

    // True when the frame fired the main weapon.
    bool frame(unsigned held) {
        // Counts the frames fire has been down in a row: 1 on the press, 2 and up while held, back
        // to 0 on release. The trigger tells a press from a hold by this number, so a plain flag
        // would not do.
        buttons.fire = (held & HOLD_FIRE) ? buttons.fire + 1 : 0;
        // Cleared before the updates, so that the shot sound found below can only come from this
        // frame.
        forget_sounds();
        update_player(buttons);
        update_player_weapons(buttons);
        const bool fired = sound_asked(SOUND_MAIN_SHOT);
        play_frame += 1;
        // Keep every slot free: only the timing is under test here.
        clear_player_shot_pool();
        return fired;
    }

    // Returns the frames in which a shot left the gun, counted from 0 at this call, with fire held
    // for the first held_frames of them. Cool-down, reload and trigger carry over from one call to
    // the next, so callers clear them or run idle frames in between.
    std::vector<int> shot_frames(int frames, int held_frames) {
        std::vector<int> out;
        for (int f = 0; f < frames; ++f) {
            if (frame(f < held_frames ? HOLD_FIRE : HOLD_NONE)) out.push_back(f);
        }
        return out;
    }
};

// The gap counts frames between two shots of one magazine; gap_after_magazine runs from the last
// shot of a magazine to the first of the next. For the rifle at power 0, shots fall on frames 0,
// 4, ... 44 and then on 76, which is 44 + 32.
struct RhythmCase {
    int16_t weapon, power;
    int gap, magazine, gap_after_magazine;
};

TEST_F(FireRhythm, HoldingFireEmptiesMagazinesAndReloadsByLevel) {
    // The gaps after a magazine follow the reloads in ShotTablesByLevel: the riot gun at power 99
    // still waits 23 frames, the level 3 value, and at 100 it waits 20, the level 4 value.
    const RhythmCase cases[] = {
        {WEAPON_RIFLE, 0, 4, 12, 32},         {WEAPON_RIFLE, 100, 4, 12, 16},    {WEAPON_RIOT_GUN, 0, 16, 3, 32},
        {WEAPON_RIOT_GUN, 99, 16, 3, 23},     {WEAPON_RIOT_GUN, 100, 16, 3, 20}, {WEAPON_GRENADE_GUN, 0, 28, 8, 28},
        {WEAPON_GRENADE_GUN, 100, 28, 8, 28},  // the cool-down outlasts the short reload
    };
    for (const RhythmCase& c : cases) {
        player.main_weapon = c.weapon;
        player.power = c.power;
        // With no wait left over from the case before, the first shot must fall on frame 0.
        player.reload = player.burst_count = player.main_cooldown = player.fire_request = 0;
        // Two full magazines and one more shot take in both reload gaps. For the rifle that is 25
        // shots, with the long gaps before shots 12 and 24.
        const int shots = 2 * c.magazine + 1;
        // Allows 34 frames a shot, more than the longest gap of 32, so the run can't end before
        // the wanted shots are out.
        const std::vector<int> fired = shot_frames(shots * 34, shots * 34);
        ASSERT_GE(fired.size(), size_t(shots)) << c.weapon << " " << c.power;
        EXPECT_EQ(fired[0], 0);
        for (int n = 1; n < shots; ++n) {
            // Shot n opens a new magazine when n is a multiple of the magazine size, since shots
            // are counted from 0.
            const int expected = n % c.magazine == 0 ? c.gap_after_magazine : c.gap;
            EXPECT_EQ(fired[n] - fired[n - 1], expected)
                << "weapon " << c.weapon << " power " << c.power << " shot " << n;
        }
        shot_frames(80, 0);  // let the trigger and the reload run out
    }
}

TEST_F(FireRhythm, ATapFiresOnForTwelveFrames) {
    // One press sets the fire request to 12 and each frame without fire takes one off. It stands
    // at 4 on frame 8, which still fires, and at 0 on frame 12, where the next rifle shot would
    // have come.
    const std::vector<int> rifle = shot_frames(40, 1);
    EXPECT_EQ(rifle, (std::vector<int>{0, 4, 8}));
    shot_frames(40, 0);
    player.main_weapon = WEAPON_RIOT_GUN;
    player.reload = player.burst_count = 0;
    // The riot gun's 16-frame cool-down outlasts the 12-frame request, so a tap gives a single
    // volley.
    EXPECT_EQ(shot_frames(40, 1), (std::vector<int>{0}));
}

// --- the trigger ---

class Weapons : public ShotWorld {
protected:
    // The mech ready to fire its weapon at once.
    static void ready_to_fire(int16_t weapon, int16_t power) {
        // Sets up the state fire_main_weapon checks, so tests can call it directly without the
        // trigger. A request of 1 is enough for that one call. It leaves special_active alone, and
        // a test that changes it has to clear it.
        player.main_weapon = weapon;
        player.power = power;
        player.action = ACTION_READY;
        player.fire_request = 1;
        player.aim_angle = 0;
        player.main_cooldown = player.reload = player.burst_count = 0;
    }
};

// Facing 3 is right and 0 is left, with 1 and 2 the turn between them. The hold field is the
// button count: 0 released, 1 just pressed, 2 held. A nonzero blocked means something stands in
// melee reach.
struct TriggerCase {
    const char* what;
    int16_t facing;
    int hold;
    uint8_t blocked;
    int16_t hit_points;
    int16_t phase;
    int16_t fire_hold_before;
    int16_t expected_request, expected_hold;
};

TEST_F(Weapons, TheTrigger) {
    const TriggerCase cases[] = {
        {"held, facing right", 3, 2, 0, 100, PHASE_PLAY, 3, 12, 4},
        {"pressed, facing left", 0, 1, 0, 100, PHASE_PLAY, 3, 12, 4},
        {"a press in melee reach strikes instead", 3, 1, 1, 100, PHASE_PLAY, 3, 4, 0},
        {"a hold in melee reach fires", 3, 2, 1, 100, PHASE_PLAY, 3, 12, 4},
        {"turning", 1, 2, 0, 100, PHASE_PLAY, 3, 4, 0},
        {"turning back", 2, 2, 0, 100, PHASE_PLAY, 3, 4, 0},
        {"released", 3, 0, 0, 100, PHASE_PLAY, 3, 4, 0},
        {"the hold count stops at 15", 3, 2, 0, 100, PHASE_PLAY, 15, 12, 15},
        {"wrecked", 3, 2, 0, 0, PHASE_PLAY, 3, 5, 3},
        {"a scripted phase", 3, 2, 0, 100, PHASE_WALK_RIGHT, 3, 5, 3},
    };
    for (const TriggerCase& c : cases) {
        player.facing = c.facing;
        MechButtons buttons{};
        buttons.fire = c.hold;
        player.blocked = c.blocked;
        player.hit_points = c.hit_points;
        stage_phase = c.phase;
        // Starting from 5 keeps the three outcomes apart: 12 means the request was renewed, 4 that
        // it ran down by one, and 5 that the trigger left it untouched, as it does for a wrecked
        // mech or a scripted phase.
        player.fire_request = 5;
        player.fire_hold = c.fire_hold_before;
        player.action = 0;  // not in the firing stance: nothing fires
        update_fire_trigger(buttons);
        EXPECT_EQ(player.fire_request, c.expected_request) << c.what;
        EXPECT_EQ(player.fire_hold, c.expected_hold) << c.what;
    }
}

TEST_F(Weapons, NothingFiresOutsideTheStanceDuringASpecialOrWhileReloading) {
    struct Blocker {
        const char* what;
        // A lambda without captures converts to this plain function pointer; the setters can do
        // without captures because player is a global.
        void (*set)();
    };
    const Blocker blockers[] = {
        {"stance", [] { player.action = ACTION_SHIELD_RAISED; }},
        {"special", [] { player.special_active = 1; }},
        {"no request", [] { player.fire_request = 0; }},
        {"cool-down", [] { player.main_cooldown = 1; }},
        {"reload", [] { player.reload = 1; }},
    };
    for (const Blocker& b : blockers) {
        // Each round begins from a state that would fire, so the one condition set afterwards is
        // what holds the shot back.
        ready_to_fire(WEAPON_RIFLE, 0);
        player.special_active = 0;
        b.set();
        fire_main_weapon();
        EXPECT_EQ(live_shots(SHOT_RIFLE), 0) << b.what;
    }
}

// --- the riot gun's spread and the casing ---

TEST_F(Weapons, RiotGunPelletAnglesSpeedsAndTheCasingDrawInOrder) {
    ready_to_fire(WEAPON_RIOT_GUN, 0);
    player.aim_angle = 10;  // near the wrap: pellets below 0 come out near 1024
    rt::srand(1);
    // The expected draws in their order: 0 to 6 for the pellet angles, 7 for the casing, 8 to 14
    // for the pellet speeds. One draw more, less or out of turn in the weapon code shifts the rest
    // and fails the test.
    int r[15];
    for (int& v : r) v = rt::rand();
    // Five pellets spread up to 64 either side of the aim, the sixth lands 32 to 64 above it in
    // angle and the seventh 0 to 32 below. At aim 10, an offset of -64 gives -54, which wraps to
    // 970.
    const int expected_angles[7] = {
        wrap_angle(10 + r[0] % 129 - 64), wrap_angle(10 + r[1] % 129 - 64), wrap_angle(10 + r[2] % 129 - 64),
        wrap_angle(10 + r[3] % 129 - 64), wrap_angle(10 + r[4] % 129 - 64), wrap_angle(10 + r[5] % 33 + 32),
        wrap_angle(10 + r[6] % 33 - 32),
    };

    // Seeded again because the prediction above used up the draws; firing must now meet the same
    // sequence from its start.
    rt::srand(1);
    fire_main_weapon();
    for (int p = 0; p < 7; ++p) {
        const PlayerShot& s = player_shot_pool[p];
        EXPECT_EQ(s.kind, SHOT_PELLET) << p;
        EXPECT_EQ(s.angle, expected_angles[p]) << p;
        EXPECT_EQ(s.x, player_shot_pool[0].x);
        EXPECT_EQ(s.y, player_shot_pool[0].y);
    }
    EXPECT_EQ(player.main_cooldown, 16);
    EXPECT_EQ(player.burst_count, 1);
    EXPECT_EQ(player.gun_recoil, 6.0);
    EXPECT_TRUE(sound_asked(SOUND_MAIN_SHOT));
    // The casing, thrown back over the shoulder of a mech facing right.
    int casing = -1;
    // Searches by kind because the casing's slot isn't fixed. The index stays -1 when none was
    // thrown, and the assertion below stops the test before it is used.
    for (int i = 0; i < EFFECT_LAYER_SIZE; ++i) {
        if (effect_pool[i].state != STATE_FREE && effect_pool[i].kind == EFFECT_CASING) casing = i;
    }
    ASSERT_GE(casing, 0);
    EXPECT_EQ(effect_pool[casing].rotation, 696 + r[7] % 17);
    EXPECT_EQ(effect_pool[casing].x, player.x - 8);
    EXPECT_DOUBLE_EQ(effect_pool[casing].speed, 3.6);

    // Their speeds are drawn at their first update, in slot order.
    update_player_shots();
    // At level 0 the speeds run from 10 to 13, the same range as the first pellet row in
    // ShotTablesByLevel.
    for (int p = 0; p < 7; ++p) EXPECT_EQ(player_shot_pool[p].speed, 10 + r[8 + p] % 4) << p;
}

// --- the slot rules ---

TEST_F(Weapons, ARiotVolleyNeedsSevenFreeSlotsOfOneGroup) {
    // Slots 0 to 27 form four groups of seven. Taking slots 3, 10, 17 and 24 leaves 24 free slots
    // but no whole group, so the volley has nowhere to go.
    for (int g = 0; g < 4; ++g) player_shot_pool[g * 7 + 3].state = STATE_ACTIVE;
    ready_to_fire(WEAPON_RIOT_GUN, 0);
    fire_main_weapon();
    EXPECT_EQ(live_shots(SHOT_PELLET), 0);
    EXPECT_EQ(player.main_cooldown, 16);  // the cool-down runs all the same
    // A volley that finds no room costs no round from the magazine.
    EXPECT_EQ(player.burst_count, 0);
    EXPECT_FALSE(sound_asked(SOUND_MAIN_SHOT));
    EXPECT_EQ(live_effects(EFFECT_CASING), 0);

    // Slot 17 was the only one taken in the third group, so slots 14 to 20 are now whole and take
    // the volley.
    player_shot_pool[2 * 7 + 3].state = STATE_FREE;
    ready_to_fire(WEAPON_RIOT_GUN, 0);
    fire_main_weapon();
    for (int slot = 14; slot <= 20; ++slot) EXPECT_EQ(player_shot_pool[slot].kind, SHOT_PELLET) << slot;
}

TEST_F(Weapons, AGrenadeBurstsThirteenSlotsUpAndItsBlastBlocksTheSlotBelow) {
    // Putting the grenade in STATE_DYING by hand makes the next update burst it without a target
    // or a wall. The blast goes to slot 3 + 13 = 16.
    shot_after_first_update(3, SHOT_GRENADE, 0, 300, 100, 0).state = STATE_DYING;
    update_player_shots();
    EXPECT_EQ(player_shot_pool[16].kind, SHOT_GRENADE_BLAST);
    EXPECT_EQ(player_shot_pool[16].state, STATE_ACTIVE);  // took its first update in the same pass
    EXPECT_EQ(live_effects(EFFECT_GRENADE_BURST), 1);

    // Slots 0 and 1 busy; slot 2's partner 16 holds the blast, slot 3 the impact.
    player_shot_pool[0].state = STATE_ACTIVE;
    player_shot_pool[1].state = STATE_ACTIVE;
    ready_to_fire(WEAPON_GRENADE_GUN, 0);
    fire_main_weapon();
    // Slot 2 is free itself but is passed over: a grenade needs the slot 14 above it free too, and
    // 2 + 14 is 16. Slot 4 is the first that meets both conditions, with 18 free.
    EXPECT_EQ(player_shot_pool[2].state, STATE_FREE);
    EXPECT_EQ(player_shot_pool[4].kind, SHOT_GRENADE);
    EXPECT_EQ(player_shot_pool[4].state, STATE_NEW);

    // A grenade in slot 0 bursts into slot 13, over a grenade flying there.
    clear_player_shot_pool();
    shot_after_first_update(13, SHOT_GRENADE, 0, 500, 100, 0);
    // This grenade has level 2 and the one in slot 13 has level 0, so the level and x checked
    // below show that the blast took its values from the bursting grenade.
    shot_after_first_update(0, SHOT_GRENADE, 2, 300, 100, 0).state = STATE_DYING;
    update_player_shots();
    EXPECT_EQ(player_shot_pool[13].kind, SHOT_GRENADE_BLAST);
    EXPECT_EQ(player_shot_pool[13].level, 2);
    EXPECT_EQ(player_shot_pool[13].x, player_shot_pool[0].x);
}

TEST_F(Weapons, AGrenadeTouchingAnEnemyIsSpentAndBursts) {
    Actor& a = place_actor(map_enemy_pool, 0, 300, 100, 3, 12);
    PlayerShot& g = shot_after_first_update(5, SHOT_GRENADE, 0, 290, 100, 0);
    // Detection only marks the grenade as dying. The burst comes in the next shot update, so the
    // blast needs a second detection pass before it can hurt the enemy.
    update_hit_detection();
    EXPECT_EQ(g.state, STATE_DYING);
    EXPECT_EQ(a.hit_points, 100);  // the grenade itself deals nothing
    update_player_shots();
    EXPECT_EQ(player_shot_pool[18].kind, SHOT_GRENADE_BLAST);
    update_hit_detection();
    // A level 0 blast starts at 6 damage, hence 100 - 6.
    EXPECT_EQ(a.hit_points, 94);
}

// --- the shot tables ---

struct LevelCase {
    // The radius is that of the first hit circle, the speed bounds are inclusive, and reload is
    // the value spawn_player_shot returns, which is 0 for allied shots. Grenades carry no damage
    // because their blast deals it.
    int kind, level;
    int16_t radius;
    double speed_low, speed_high;
    int damage;
    int reload;
};

TEST_F(Weapons, ShotTablesByLevel) {
    const LevelCase cases[] = {
        {SHOT_RIFLE, 0, 7, 11, 11, 9, 32},   {SHOT_RIFLE, 1, 7, 13, 13, 10, 28},  {SHOT_RIFLE, 2, 7, 15, 15, 11, 24},
        {SHOT_RIFLE, 3, 8, 17, 17, 12, 20},  {SHOT_RIFLE, 4, 8, 19, 19, 13, 16},  {SHOT_PELLET, 0, 4, 10, 13, 5, 32},
        {SHOT_PELLET, 1, 4, 11, 14, 6, 29},  {SHOT_PELLET, 2, 4, 12, 16, 7, 26},  {SHOT_PELLET, 3, 5, 13, 17, 8, 23},
        {SHOT_PELLET, 4, 5, 14, 19, 9, 20},  {SHOT_GRENADE, 0, 5, 11, 11, 0, 28}, {SHOT_GRENADE, 1, 5, 13, 13, 0, 24},
        {SHOT_GRENADE, 2, 6, 15, 15, 0, 20}, {SHOT_GRENADE, 3, 6, 17, 17, 0, 16}, {SHOT_GRENADE, 4, 7, 19, 19, 0, 12},
        {SHOT_ALLY, 1, 7, 13, 13, 10, 0},    {SHOT_ALLY, 4, 8, 19, 19, 13, 0},
    };
    for (const LevelCase& c : cases) {
        for (int draw = 0; draw < 8; ++draw) {  // the pellets' speeds are drawn
            // Respawns over the shot of the round before while it is still active. The spawn
            // overwrites whatever slot it is given, so finding a free one is up to its callers.
            EXPECT_EQ(spawn_player_shot(10, c.kind, 128, c.level, 300, 100), c.reload) << c.kind << " " << c.level;
            PlayerShot& s = player_shot_pool[10];
            s.age = 1;
            // Calls the kind's handler directly at age 1, in place of a pass over the pool.
            // Radius, speed and damage are read only after this first update.
            player_shot_handlers[c.kind](10);
            EXPECT_EQ(s.state, STATE_ACTIVE);
            EXPECT_EQ(s.hit_radius[0], c.radius) << c.kind << " " << c.level;
            EXPECT_GE(s.speed, c.speed_low) << c.kind << " " << c.level;
            EXPECT_LE(s.speed, c.speed_high) << c.kind << " " << c.level;
            // Speeds are stored as doubles but take whole values, drawn ones included.
            EXPECT_EQ(s.speed, static_cast<int>(s.speed));
            EXPECT_EQ(s.damage, c.damage) << c.kind << " " << c.level;
        }
    }
    // The rifle's reload at a level above the table stays at the top row.
    EXPECT_EQ(spawn_player_shot(10, SHOT_RIFLE, 0, 7, 300, 100), 16);
}

TEST_F(Weapons, ShotsFlyAlongTheirAngleAndStopAtTheFloor) {
    PlayerShot& s = shot_after_first_update(0, SHOT_RIFLE, 0, 300, 200, 256);  // straight down
    // The first update already moves the shot: 200 plus the level 0 rifle speed of 11.
    EXPECT_DOUBLE_EQ(s.y, 211);
    EXPECT_EQ(s.hit_y[0], 211);
    // The cap on updates keeps a shot that never stops from hanging the test; it then fails on the
    // state check.
    for (int i = 0; i < 10 && s.state == STATE_ACTIVE; ++i) update_player_shots();
    EXPECT_EQ(s.state, STATE_DYING);
    EXPECT_LE(s.y, FLOOR_TOP);
}

TEST_F(Weapons, GrenadeBlastsWeakenAsTheyGrow) {
    for (int level : {0, 4}) {
        clear_player_shot_pool();
        shot_after_first_update(1, SHOT_GRENADE, level, 300, 100, 0).state = STATE_DYING;
        // Damage by stage of the blast, with the level 0 value first and the level 4 value second.
        const int big[2] = {6, 10}, middle[2] = {3, 6}, late[2] = {1, 3};
        const int i = level == 0 ? 0 : 1;
        std::vector<int> damage;
        int16_t last_radius = 0;
        for (int f = 0; f < 30; ++f) {
            update_player_shots();
            const PlayerShot& b = player_shot_pool[14];
            if (b.state == STATE_FREE) break;
            // A blast isn't used up by a hit, so it can go on to touch others while it lasts.
            EXPECT_EQ(b.stops_on_hit, 0);
            EXPECT_GE(b.hit_radius[0], last_radius);
            last_radius = b.hit_radius[0];
            damage.push_back(b.damage);
        }
        // Ages 5 to 19: frame 0 to age 7, 1 to 11, 2 to 15, 3 to 19; freed at 20.
        std::vector<int> expected;
        // Gives seven values for ages 5 to 11, four for 12 to 15 and four for 16 to 19. At level 0
        // that is 6 seven times, 3 four times and 1 four times.
        for (int age = 5; age < 20; ++age) expected.push_back(age < 12 ? big[i] : age < 16 ? middle[i] : late[i]);
        EXPECT_EQ(damage, expected) << "level " << level;
        // The scale grows in double steps: 0.2 + 7 x 0.08 + 0.08 comes out just below 0.84.
        EXPECT_EQ(last_radius, level == 0 ? 41 : 73);
    }
}

TEST_F(Weapons, TheMeleeHitboxFollowsTheReachCircles) {
    // Action 10 must not produce a hitbox, while action 8 below does.
    player.action = 10;
    spawn_melee_hitbox();
    EXPECT_TRUE(is_player_shot_free(MELEE_SHOT_SLOT));
    player.action = 8;
    player.melee_level = 3;
    player.melee_angle = 0;
    player.melee_x = 140;
    player.melee_y = 250;
    place_block(150, 250, 15);
    spawn_melee_hitbox();
    ASSERT_EQ(player_shot_pool[MELEE_SHOT_SLOT].kind, SHOT_MELEE);
    // A marker the spawn would overwrite if it ignored the busy slot.
    player_shot_pool[MELEE_SHOT_SLOT].damage = 77;
    spawn_melee_hitbox();  // the slot is busy: nothing changes
    EXPECT_EQ(player_shot_pool[MELEE_SHOT_SLOT].damage, 77);

    int updates = 0;
    while (!is_player_shot_free(MELEE_SHOT_SLOT) && updates < 40) {
        forget_sounds();
        // The block moves one pixel before each update, which shows that the hit circles are read
        // again every time and not only at the spawn.
        place_block(150 + updates, 250, 15);
        update_player_shots();
        updates += 1;
        const PlayerShot& m = player_shot_pool[MELEE_SHOT_SLOT];
        if (updates == 1) {
            EXPECT_EQ(m.damage, 12);
            EXPECT_DOUBLE_EQ(m.scale, 0.9);
            EXPECT_TRUE(sound_asked(SOUND_PILE));
            for (int k = 0; k < 3; ++k) EXPECT_EQ(m.hit_radius[k], 15);
        }
        if (m.state != STATE_FREE) {
            // The counter has already gone up, so the block's place in this update was 150 +
            // updates - 1. The shot's own x stays at melee_x, apart from its hit circles.
            EXPECT_EQ(m.hit_x[0], 150 + updates - 1);
            EXPECT_EQ(m.x, 140);
        }
    }
    EXPECT_EQ(updates, 16);
}

TEST_F(Weapons, TheImpactShowsFourFramesAndTheHitSparkOnce) {
    PlayerShot& s = shot_after_first_update(0, SHOT_RIFLE, 0, 300, 100, 0);
    s.state = STATE_DYING;
    s.hit_spark = 1;
    std::vector<int> frames;
    while (s.state != STATE_FREE && frames.size() < 20) {
        update_player_shots();
        frames.push_back(s.state == STATE_FREE ? -1 : s.frame);
    }
    // Frame 8 shows for two updates and frames 9, 10 and 11 for three each; the twelfth update
    // frees the slot, recorded as -1.
    EXPECT_EQ(frames, (std::vector<int>{8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, -1}));
    EXPECT_EQ(live_effects(EFFECT_HIT_SPARK), 1);
}

TEST_F(Weapons, AShotOffViewLivesUntilItsFlashEnds) {
    PlayerShot& s = shot_after_first_update(0, SHOT_RIFLE, 0, 800, 100, 0);  // beyond the right edge
    // Starts at 1 because the helper has already run the shot's first update.
    int updates = 1;
    while (s.state != STATE_FREE && updates < 20) {
        update_player_shots();
        updates += 1;
    }
    // The flash steps on ages 2, 4, 6 and 8. Reaching 4 means it has run out, and only then is the
    // off-view shot removed.
    EXPECT_EQ(s.muzzle_frame, 4);
    EXPECT_EQ(updates, 8);  // the flash shows frames 0..3 on even ages
}

TEST_F(Weapons, AlliedShotsFillTheirSlotsAndThenDrop) {
    // Allied shots have slots 70 to 89 to themselves here and fill them in ascending order.
    for (int i = 0; i < 20; ++i) {
        forget_sounds();
        fire_ally_shot(200, 100, 0, 1);
        EXPECT_EQ(player_shot_pool[70 + i].kind, SHOT_ALLY);
        EXPECT_TRUE(sound_asked(SOUND_ENEMY_SHOT_1));
    }
    forget_sounds();
    fire_ally_shot(200, 100, 0, 1);
    // With all twenty slots taken the shot is dropped without a sound, and the count below shows
    // that no live shot was replaced.
    EXPECT_FALSE(sound_asked(SOUND_ENEMY_SHOT_1));
    EXPECT_EQ(live_shots(SHOT_ALLY), 20);
    update_player_shots();
    // The last slot is updated like the others, and its values match the rifle's level 1 row:
    // damage 10, speed 13.
    EXPECT_EQ(player_shot_pool[89].damage, 10);
    EXPECT_EQ(player_shot_pool[89].speed, 13);
}

}  // namespace
