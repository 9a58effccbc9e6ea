// The effect pool's layer search, the spawning services, the explosion
// presets' rand draws, the screen shake, and every kind's lifetime and
// first-call draws; the casing's bounce, debris on the ground and the dust wave
// on small maps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "tests/support/map_fixture.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

namespace {

// Stands for an empty cell in the map grids below, where 1 is a solid block and 2 a ramp climbing
// to the right.
constexpr int E = test_support::MAP_EMPTY;

// Relies on an all-zero record counting as STATE_FREE, which is what lets the tests expect slot 0
// or 256 straight after it.
void clear_effects() { std::memset(effect_pool, 0, sizeof effect_pool); }

// Marks the half-open range from..to-1 as taken by writing the state alone. The other fields keep
// what they held, so these slots are only placeholders for the search and are not meant to be
// updated.
void occupy(int from, int to) {
    for (int slot = from; slot < to; ++slot) effect_pool[slot].state = STATE_ACTIVE;
}

// Counts every slot that is not free, so effects still in STATE_NEW, spawned but not yet updated,
// are included. The range is half-open: (256, 512) is the upper layer and (0, 256) the lower.
int live_effects(int from = 0, int to = EFFECT_COUNT) {
    int live = 0;
    for (int slot = from; slot < to; ++slot) live += effect_pool[slot].state != STATE_FREE;
    return live;
}

// True when exactly n values were drawn from rand since srand(seed).
bool drew_exactly(unsigned seed, int n) {
    // The generator's position can't be read, so the next three values serve as its fingerprint:
    // after reseeding and skipping n draws, the same three must follow. The check itself moves
    // rand on to n + 3 draws past the seed, so a test that needs the sequence afterwards has to
    // seed again.
    const int next[3] = {rt::rand(), rt::rand(), rt::rand()};
    rt::srand(seed);
    for (int i = 0; i < n; ++i) rt::rand();
    bool same = true;
    for (int value : next) same = same && rt::rand() == value;
    return same;
}

// Updates until the slot is freed; the number of updates it took (0: never).
int updates_until_freed(int16_t slot, int limit = 1000) {
    // The update comes before the check, so a slot that is already free on entry still gives 1,
    // not 0. Callers that may hold a freed slot must test for that first.
    for (int n = 1; n <= limit; ++n) {
        update_effects();
        if (effect_pool[slot].state == STATE_FREE) return n;
    }
    return 0;
}

// Puts every global that the effects read into a known state, since the pool, map, scroll, player
// and sound data outlive each test. With no map loaded there is no ground, so effects run out
// their full lifetimes unless a test loads one.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected velocities and positions are computed from these same tables, so they must
        // be filled before a test spawns or compares anything.
        build_sin_cos_tables();
        clear_effects();
        screen_shake = ScreenShake{};
        clear_map_layers();
        map_columns = 0;
        map_rows = 0;
        scroll_x = scroll_y = 0.0;
        scroll_speed_y = 0.0;
        effects_no_gravity = 0;
        stage_number = 2;
        player = PlayerState{};
        clear_sound_requests();
        // A cooldown left over from an earlier test could hold back a sound request that this test
        // counts.
        for (int16_t& cooldown : sound_cooldowns) cooldown = 0;
    }
};

TEST_F(Effects, SearchStartsPickTheirLayer) {
    EXPECT_EQ(find_free_effect(EFFECT_UPPER_LAYER), 256);
    EXPECT_EQ(find_free_effect(EFFECT_LOWER_LAYER), 0);
    EXPECT_EQ(find_free_effect(EFFECT_ANYWHERE), 0);
    occupy(256, 512);
    EXPECT_EQ(find_free_effect(EFFECT_UPPER_LAYER), 0);  // a full upper layer falls back
    occupy(0, 256);
    EXPECT_EQ(find_free_effect(EFFECT_UPPER_LAYER), -1);
    // Only an upper slot is free now. The lower search must still fail, while the search from
    // anywhere reaches 300, which shows that the fallback works in one direction only.
    effect_pool[300].state = STATE_FREE;
    EXPECT_EQ(find_free_effect(EFFECT_LOWER_LAYER), -1);  // never the upper layer
    EXPECT_EQ(find_free_effect(EFFECT_ANYWHERE), 300);
    effect_pool[10].state = STATE_FREE;
    EXPECT_EQ(find_free_effect(EFFECT_ANYWHERE), 10);
    // Other starts would run past the pool; they search it whole.
    for (int16_t start : {int16_t(1), int16_t(255), int16_t(400), int16_t(511), int16_t(-7)}) {
        EXPECT_EQ(find_free_effect(start), 10) << start;
    }
    // Slot 10 is the last free one in the lower layer. Taking it makes the next lower spawn return
    // -1 although slot 300 is still free.
    EXPECT_EQ(spawn_effect(1, 0, 0, 0, 0, 1.0, EFFECT_LOWER_LAYER), 10);
    EXPECT_EQ(spawn_effect(1, 0, 0, 0, 0, 1.0, EFFECT_LOWER_LAYER), -1);
}

TEST_F(Effects, SpawningSetsTheRecordAndDecelerationAboveKind99) {
    // Leaves stale values in the slot that the spawn is going to take, so the zeros expected below
    // prove that spawning resets them and doesn't rely on a clean record.
    effect_pool[256].frame = 9;
    effect_pool[256].blend = 2;
    effect_pool[256].fall_speed = 3.0;
    // A kind above 99 carries the decelerating flag in its hundreds: 102 is stored as kind 2 with
    // decelerating 1. The deceleration is a 32nd of the speed, here 3.2 / 32 = 0.1 a frame.
    const int16_t slot = spawn_effect(102, 10.0, 20.0, 33, 128, 3.2, EFFECT_UPPER_LAYER);
    ASSERT_EQ(slot, 256);
    const Effect& e = effect_pool[slot];
    EXPECT_EQ(e.state, STATE_NEW);
    EXPECT_EQ(e.kind, 2);
    EXPECT_EQ(e.decelerating, 1);
    EXPECT_EQ(e.deceleration, 3.2 / 32);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.blend, 0);
    EXPECT_EQ(e.alpha, 255);
    EXPECT_EQ(e.scale, 1.0);
    EXPECT_EQ(e.fall_speed, 0.0);
    EXPECT_EQ(e.rotation, 33);
    EXPECT_EQ(e.direction, 128);
    EXPECT_EQ(e.vx, 3.2 * cos_table[128]);
    EXPECT_EQ(e.vy, 3.2 * sin_table[128]);

    // 99 is the highest plain kind, so it must pass through unchanged and without deceleration.
    const Effect& plain = effect_pool[spawn_effect(99, 0, 0, 0, 0, 3.2, EFFECT_UPPER_LAYER)];
    EXPECT_EQ(plain.kind, 99);
    EXPECT_EQ(plain.decelerating, 0);
    EXPECT_EQ(plain.deceleration, 0.0);
    // A direction beyond one turn moves along its wrapped angle.
    const Effect& wrapped = effect_pool[spawn_effect(1, 0, 0, 0, 1024 + 256, 2.0, EFFECT_UPPER_LAYER)];
    // 1280 wraps to 256, a quarter turn, which points straight down because y grows downwards.
    // Only the table lookup wraps; the direction field keeps the 1280 it was given.
    EXPECT_EQ(wrapped.vy, 2.0 * sin_table[256]);
    EXPECT_EQ(wrapped.direction, 1024 + 256);
}

TEST_F(Effects, SpawningServicesSetTheirLayersAndFrames) {
    const int16_t second = spawn_effect_variant(13, 0, 0, 0, 0, 0.0, 1);
    // The last argument is not a plain truth value: 1 selects base frame 6, but 2 gives base frame
    // 0.
    const int16_t first = spawn_effect_variant(13, 0, 0, 0, 0, 0.0, 2);
    EXPECT_EQ(effect_pool[second].base_frame, 6);
    EXPECT_EQ(effect_pool[first].base_frame, 0);
    const int16_t spark = spawn_spark(5, 6, 700, 2.0);
    EXPECT_GE(spark, 256);
    EXPECT_EQ(effect_pool[spark].kind, 27);
    EXPECT_EQ(effect_pool[spark].rotation, 700);
    EXPECT_EQ(effect_pool[spark].direction, 700);

    spawn_lower_effect(1, 2, 30, 512, 1.5, 3);
    spawn_lower_effect(1, 2, 30, 512, 1.5, 0);
    EXPECT_EQ(effect_pool[0].kind, 30);
    EXPECT_EQ(effect_pool[0].frame, 3);
    EXPECT_EQ(effect_pool[0].direction, 512);
    EXPECT_EQ(effect_pool[1].frame, 0);
    // Filling the lower layer leaves three live upper effects, the two variants and the spark in
    // slots 256 to 258. The slot numbers 259 and 260 used below follow from that count.
    occupy(0, 256);
    spawn_lower_effect(1, 2, 30, 512, 1.5, 4);  // no room: nothing written anywhere
    EXPECT_EQ(live_effects(256, 512), 3);

    // The flash depends on the player's action: 11 spawns nothing and 12 spawns kind 21.
    player.action = 11;
    spawn_pile_flash();
    EXPECT_EQ(live_effects(256, 512), 3);
    player.action = 12;
    spawn_pile_flash();
    EXPECT_EQ(effect_pool[259].kind, 21);

    rt::srand(3);
    spawn_effect_at_offset(100, 50, 17, 10, 0, 0, 1);  // mirrored: 10 px the other way
    EXPECT_TRUE(drew_exactly(3, 1));
    EXPECT_EQ(effect_pool[260].x, offset_x_by_angle(100, -10, 0, 0));
    EXPECT_EQ(effect_pool[260].y, offset_y_by_angle(50, -10, 0, 0));
    // Seeds again because drew_exactly has moved the generator on. The single draw, taken modulo
    // 1024, is the effect's rotation.
    rt::srand(3);
    const int turn = rt::rand() % 1024;
    EXPECT_EQ(effect_pool[260].rotation, turn);
}

// One explosion with what it must cause: the rand values it consumes, the effects it puts in the
// upper layer and the sound it requests, where -1 means that no sound is requested.
struct Preset {
    const char* name;
    std::function<void()> fire;
    int draws;
    int spawned;
    int sound;
};

// Every spent casing (the mech's, the enemy gun arms', the allied walkers of
// stages 1 and 4): kind 30 in the lower layer at the point, turned by one
// rand draw up to 16 steps on from its facing's base, 3.6 px a frame, from
// its start frame when one is given.
TEST_F(Effects, ACasingTurnsByOneDrawFromItsFacingsBase) {
    // Directions count 1024 steps to a turn with 768 straight up. The two ranges mirror each other
    // about it: 696..712 leans up and left for a mech facing right, 824..840 up and right for one
    // facing left.
    const struct {
        bool facing_right;
        int16_t start_frame;
        unsigned seed;
        int base;
    } cases[] = {{true, 0, 7, 696}, {false, 0, 7, 824}, {true, 1, 12345, 696}, {false, 1, 99, 824}};
    for (const auto& c : cases) {
        // Resets between cases so that each casing lands in slot 0 again, which the checks below
        // read directly.
        SetUp();
        rt::srand(c.seed);
        // The second value is kept to be compared after the call: if eject_casing drew more or
        // less than once, rand would not return it next.
        const int draw = rt::rand(), next = rt::rand();
        rt::srand(c.seed);
        eject_casing(40.0, 60.0, c.facing_right, c.start_frame);
        const Effect& e = effect_pool[0];
        EXPECT_EQ(e.state, STATE_NEW);  // its first update sets it going
        EXPECT_EQ(e.kind, 30);
        EXPECT_EQ(e.direction, c.base + draw % 17) << c.seed;
        EXPECT_LE(e.direction, c.base + 16);
        EXPECT_EQ(e.speed, 3.6);
        EXPECT_EQ(e.x, 40.0);
        EXPECT_EQ(e.y, 60.0);
        EXPECT_EQ(e.frame, c.start_frame);
        EXPECT_EQ(rt::rand(), next) << "one draw";
    }
}

TEST_F(Effects, PresetsDrawTheirCountWithOrWithoutRoom) {
    // The debris rows differ from their plain ones by six draws for each piece: medium goes from
    // 41 to 101 draws for 10 more effects, small from 37 to 85 for 8 more. Changing the draws of a
    // single piece therefore moves every debris row.
    const Preset presets[] = {
        {"player death", [] { explode_player_death(300, 200); }, 84, 18, 7},
        {"medium", [] { explode_medium(300, 200, 0, 0); }, 41, 11, 12},
        {"medium, debris", [] { explode_medium(300, 200, 1, 0); }, 101, 21, 12},
        {"medium shrapnel", [] { explode_medium_shrapnel(300, 200, 0, 1); }, 46, 11, 12},
        {"medium shrapnel, debris", [] { explode_medium_shrapnel(300, 200, 1, 1); }, 106, 21, 12},
        {"small", [] { explode_small(300, 200, 0, 0); }, 37, 10, 13},
        {"small, debris", [] { explode_small(300, 200, 1, 0); }, 85, 18, 13},
        {"small puffs", [] { explode_small_puffs(300, 200, 0, 0); }, 44, 11, 14},
        {"small puffs, debris", [] { explode_small_puffs(300, 200, 1, 1); }, 92, 19, 14},
        {"silent puffs, debris", [] { explode_small_puffs_silent(300, 200, 1, 0); }, 92, 19, -1},
        {"tiny", [] { explode_tiny(300, 200); }, 45, 12, 14},
        {"large ring", [] { explode_large_ring(300, 200); }, 24, 9, 12},
        {"debris 2 is no debris", [] { explode_medium(300, 200, 2, 0); }, 41, 11, 12},
    };
    for (bool full : {false, true}) {
        for (const Preset& p : presets) {
            clear_effects();
            // A preset must consume the same number of values when nothing can spawn. Otherwise
            // the state of the pool would shift every later rand result in the game.
            if (full) occupy(0, EFFECT_COUNT);
            clear_sound_requests();
            for (int16_t& cooldown : sound_cooldowns) cooldown = 0;
            rt::srand(1);
            p.fire();
            EXPECT_TRUE(drew_exactly(1, p.draws)) << p.name << (full ? " (full pool)" : "");
            // In a full pool the placeholders would be counted as live effects, so the spawn and
            // sound checks apply only to the empty pool.
            if (full) continue;
            EXPECT_EQ(live_effects(256, 512), p.spawned) << p.name;
            EXPECT_EQ(live_effects(0, 256), 0) << p.name;
            // Goes through every sound id, so a wrong or additional request fails as well. With
            // sound -1 no id matches and all the counts must be 0.
            for (int id = 0; id < SOUND_COUNT; ++id) {
                EXPECT_EQ(sound_requests[id], id == p.sound ? 1 : 0) << p.name << " sound " << id;
            }
        }
    }
}

TEST_F(Effects, PresetsSpawnTheirKindsInDrawOrder) {
    rt::srand(1);
    explode_player_death(300, 200);
    // The first puff: distance, direction, speed and turn drawn in that order.
    rt::srand(1);
    // Each draw has its own statement because the order is what is being tested; two calls within
    // one expression could be evaluated either way round. The speed draw gives 36 to 53, so puffs
    // leave at 3.6 to 5.3 px a frame.
    const int d = rt::rand() % 8;
    const int a = rt::rand() % 1024;
    const int s = rt::rand() % 18 + 36;
    const int r = rt::rand() % 1024;
    const Effect& puff = effect_pool[256];
    EXPECT_EQ(puff.kind, 2);
    EXPECT_EQ(puff.decelerating, 1);
    EXPECT_EQ(puff.x, 300 + d * cos_table[a]);
    EXPECT_EQ(puff.y, 200 + d * sin_table[a]);
    EXPECT_EQ(puff.direction, a);
    EXPECT_EQ(puff.rotation, r);
    EXPECT_EQ(puff.speed, s / 10.0);
    // Spawns fill consecutive slots from 256, so a slot number tells the spawn order: six slots of
    // puffs, six of kind 1, then six pieces of debris, the preset's 18 in all.
    for (int slot = 262; slot < 268; ++slot) EXPECT_EQ(effect_pool[slot].kind, 1) << slot;
    for (int slot = 268; slot < 274; ++slot) {
        const Effect& piece = effect_pool[slot];
        EXPECT_TRUE(piece.kind == 6 || piece.kind == 7) << slot;
        EXPECT_EQ(piece.base_frame, 6) << slot;
        // 640 to 896 is straight up, 768, give or take an eighth of a turn, so debris is thrown
        // upwards within 45 degrees to either side.
        EXPECT_GE(piece.direction, 640);
        EXPECT_LE(piece.direction, 896);
        EXPECT_GE(piece.x, 280.0);
        EXPECT_LE(piece.x, 320.0);
        EXPECT_GE(piece.y, 180.0);
        EXPECT_LE(piece.y, 220.0);
    }
    EXPECT_EQ(screen_shake.active, 1);
    EXPECT_EQ(screen_shake.duration, 24);
}

TEST_F(Effects, ShakeRampsUpEndsAndRestartsFromWhatIsLeft) {
    rt::srand(9);
    start_screen_shake(24);
    // The amplitude grows by 2 a frame and stops at 8, which it reaches on the fourth update.
    const int ramp[] = {2, 4, 6, 8, 8, 8};
    for (int frame = 1; frame <= 24; ++frame) {
        update_screen_shake();
        const int amplitude = frame <= 6 ? ramp[frame - 1] : 8;
        EXPECT_EQ(screen_shake.amplitude, amplitude) << frame;
        EXPECT_EQ(screen_shake.active, 1) << frame;
        EXPECT_LE(std::abs(screen_shake.offset_x), amplitude) << frame;
        EXPECT_LE(std::abs(screen_shake.offset_y), amplitude) << frame;
    }
    // A duration of 24 gives 24 shaking updates, and the 25th ends the shake. The offsets drop to
    // 0 at once, but the amplitude is still 8 and then falls by 1 with each idle update.
    update_screen_shake();
    EXPECT_EQ(screen_shake.active, 0);
    EXPECT_EQ(screen_shake.offset_x, 0);
    EXPECT_EQ(screen_shake.offset_y, 0);
    EXPECT_EQ(screen_shake.amplitude, 8);
    update_screen_shake();
    update_screen_shake();
    EXPECT_EQ(screen_shake.amplitude, 6);
    // Starting again does not reset the amplitude: the two idle updates left 6, so the next update
    // gives 6 + 2 = 8 rather than 2.
    start_screen_shake(3);
    EXPECT_EQ(screen_shake.amplitude, 6);
    update_screen_shake();
    EXPECT_EQ(screen_shake.amplitude, 8);
    // A restart while shaking counts its frames anew.
    start_screen_shake(2);
    update_screen_shake();
    update_screen_shake();
    EXPECT_EQ(screen_shake.active, 1);
    update_screen_shake();
    EXPECT_EQ(screen_shake.active, 0);
    // Eight idle updates bring the amplitude from 8 to 0; the other four check that it stays there
    // and doesn't go negative.
    for (int frame = 0; frame < 12; ++frame) update_screen_shake();
    EXPECT_EQ(screen_shake.amplitude, 0);
    EXPECT_TRUE(drew_exactly(9, 0));  // the shake never touches rand
}

TEST(RandomSymmetric, StaysWithinItsRangeWithoutTouchingRand) {
    rt::srand(4);
    bool below = false, above = false;
    for (int i = 0; i < 2000; ++i) {
        const double v = random_symmetric(8.0);
        EXPECT_GE(v, -8.0);
        EXPECT_LE(v, 8.0);
        // Steps of x / 5000 from -x.
        const double steps = (v + 8.0) / (16.0 / 10000);
        EXPECT_NEAR(steps, std::round(steps), 1e-6);
        below = below || v < -4.0;
        above = above || v > 4.0;
    }
    // The range checks alone would pass for a function that always returned 0, so values must also
    // turn up in both outer quarters of the range.
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
    EXPECT_TRUE(drew_exactly(4, 0));
}

// Speed and stage belong to the case because they can change the lifetime: kind 17 lasts 12
// updates when moving and 18 at rest, and kind 18 lasts 60, 12 or 18 updates on stages 2, 4 and 5.
struct KindCase {
    int16_t kind;
    double speed;
    int16_t stage;
    int lifetime;  // updates until freed, the first (set-up) call included
    int draws;     // rand draws of the first call
};

TEST_F(Effects, EachKindLivesItsFramesAndDrawsOnlyWhereItShould) {
    const KindCase cases[] = {
        {0, 0.0, 2, 48, 0},   {1, 2.0, 2, 48, 0},   {3, 0.0, 2, 48, 0},   {101, 3.2, 2, 60, 0}, {103, 1.0, 2, 60, 0},
        {4, 0.0, 2, 18, 0},   {4, 1.0, 2, 18, 0},   {5, 1.0, 2, 101, 0},  {7, 0.0, 2, 101, 0},  {8, 0.0, 2, 18, 0},
        {8, 1.0, 2, 18, 0},   {9, 0.0, 2, 32, 0},   {10, 0.0, 2, 60, 0},  {11, 1.6, 2, 60, 0},  {12, 0.0, 2, 36, 0},
        {13, 1.0, 2, 101, 1}, {15, 1.0, 1, 101, 1}, {16, 1.0, 2, 18, 0},  {17, 1.0, 2, 12, 0},  {17, 0.0, 2, 18, 0},
        {18, 0.0, 2, 60, 0},  {18, 0.0, 4, 12, 0},  {18, 0.0, 5, 18, 0},  {19, 2.0, 2, 10, 0},  {20, 1.0, 2, 32, 0},
        {21, 0.0, 2, 1, 0},   {22, 1.0, 2, 12, 0},  {22, 0.0, 2, 12, 0},  {23, 0.0, 2, 48, 0},  {24, 0.0, 5, 48, 0},
        {25, 0.0, 2, 18, 0},  {25, 1.0, 4, 12, 0},  {26, 0.0, 2, 32, 0},  {27, 1.0, 2, 24, 0},  {28, 0.0, 2, 16, 0},
        {29, 1.0, 2, 12, 0},  {31, 0.0, 2, 18, 1},  {32, 0.0, 2, 106, 0}, {33, 0.0, 2, 18, 0},  {34, 0.5, 2, 33, 0},
        {34, 2.5, 2, 33, 0},
    };
    for (const KindCase& k : cases) {
        clear_effects();
        stage_number = k.stage;
        const int16_t slot = spawn_effect(k.kind, 300, 200, 0, 0, k.speed, EFFECT_UPPER_LAYER);
        ASSERT_GE(slot, 0);
        // Seeding after the spawn leaves any draws made by spawning out of the count, so only the
        // set-up update is measured.
        rt::srand(1);
        update_effects();
        EXPECT_TRUE(drew_exactly(1, k.draws)) << "kind " << k.kind << " speed " << k.speed;
        const int first_state = effect_pool[slot].state;
        // Kind 21 is freed by its very first update because no melee strike is active. Calling
        // updates_until_freed on that free slot would return 1 and make the lifetime 2.
        const int lifetime = first_state == STATE_FREE ? 1 : 1 + updates_until_freed(slot);
        EXPECT_EQ(lifetime, k.lifetime) << "kind " << k.kind << " speed " << k.speed << " stage " << k.stage;
        if (k.lifetime > 1) {
            EXPECT_EQ(first_state, STATE_ACTIVE) << "kind " << k.kind;
        }
    }
}

TEST_F(Effects, PinnedFlashesFollowTheMechAndItsShield) {
    player.melee_active = 1;
    player.x = 200;
    player.y = 100;
    player.facing = 0;
    const int16_t flash = spawn_effect(21, 0, 0, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    EXPECT_EQ(updates_until_freed(flash), 10);  // scrolled (2, 5) while the strike lasts
    // The first flash has been freed, so this one takes the same slot and the index in flash stays
    // valid.
    spawn_effect(21, 0, 0, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    update_effects();
    EXPECT_EQ(effect_pool[flash].x, 200 - 21);
    EXPECT_EQ(effect_pool[flash].rotation, 512);
    EXPECT_EQ(effect_pool[flash].blend, EFFECT_BLEND_ADD);
    // Turning the mech after the set-up shows that position and rotation are worked out anew at
    // every update: facing 0 puts the flash 21 px to the left, facing 3 puts it 21 px to the
    // right.
    player.facing = 3;
    update_effects();
    EXPECT_EQ(effect_pool[flash].x, 200 + 21);
    EXPECT_EQ(effect_pool[flash].rotation, 0);
    player.melee_active = 0;
    update_effects();
    EXPECT_EQ(effect_pool[flash].state, STATE_FREE);

    player.shield_hit_x = 50;
    player.shield_hit_y = 60;
    player.shield_hit_angle = 300;
    const int16_t shield = spawn_effect(28, 0, 0, 0, 0, 0.0, EFFECT_UPPER_LAYER);
    update_effects();
    // Moves the hit point after the set-up update, so the effect must read it again from the
    // player and not keep the x of 50 it started with.
    player.shield_hit_x = 55;
    update_effects();
    EXPECT_EQ(effect_pool[shield].x, 55);
    EXPECT_EQ(effect_pool[shield].y, 60);
    EXPECT_EQ(effect_pool[shield].rotation, 300);
}

TEST_F(Effects, DeceleratingPuffStopsWaitsAndDriftsBack) {
    const int16_t slot = spawn_effect(101, 300, 200, 0, 0, 3.2, EFFECT_UPPER_LAYER);
    Effect& e = effect_pool[slot];
    update_effects();  // set-up
    int stopped_at = 0;
    double last_speed = e.speed;
    for (int n = 1; n <= 40 && !stopped_at; ++n) {
        update_effects();
        // Base frame 1 marks that the puff has come to rest. Until then the speed must fall at
        // every update.
        if (e.base_frame == 1)
            stopped_at = n;
        else
            EXPECT_LT(e.speed, last_speed);
        last_speed = e.speed;
    }
    ASSERT_GT(stopped_at, 30);  // 3.2 at 0.1 a frame
    EXPECT_EQ(e.speed, 0.0);
    EXPECT_EQ(e.deceleration, 0.05);
    // The puff rests for 23 updates, and the 24th takes the first 0.05 off its speed, making it
    // negative.
    for (int n = 0; n < 23; ++n) update_effects();
    EXPECT_EQ(e.speed, 0.0);
    update_effects();
    EXPECT_EQ(e.speed, -0.05);
    EXPECT_EQ(e.state, STATE_ACTIVE);
    const double fall = e.fall_speed;
    EXPECT_GT(fall, 0.0);
    // Without gravity the fall speed is held at the value it has reached; it is not cleared.
    effects_no_gravity = 1;
    update_effects();
    EXPECT_EQ(e.fall_speed, fall);
    // The negative speed turns the velocity round: the puff drifts back left.
    EXPECT_EQ(e.vx, -0.05 * cos_table[0]);
    const double x_before = e.x;
    // The velocity trails the speed by one update: this step still moves by the old -0.05, and
    // only afterwards does vx take up the speed of -0.1.
    update_effects();
    EXPECT_EQ(e.x, x_before - 0.05 * cos_table[0]);
    EXPECT_EQ(e.vx, -0.1 * cos_table[0]);
}

TEST_F(Effects, RisingSmokeTakesTheDriftOncePerFrame) {
    struct Case {
        double drift;
        double speed;
    };
    // Covers no drift, a downward drift, an upward one that must be ignored, and a drift with
    // smoke that has no speed of its own.
    const Case cases[] = {{0.0, 0.5}, {6.4, 0.5}, {-2.0, 0.5}, {6.4, 0.0}};
    for (const Case& k : cases) {
        clear_effects();
        scroll_speed_y = k.drift;
        const int16_t slot = spawn_effect(23, 300, 200, 0, 300, k.speed, EFFECT_UPPER_LAYER);
        Effect& e = effect_pool[slot];
        update_effects();  // set-up
        const double vx = e.vx, vy = e.vy;
        update_effects();
        // With a downward drift the smoke's own vy is added twice, once along with the drift and
        // once in the normal step. For drift 6.4 and speed 0 the result is 200 + 6.4 - 1.6 =
        // 204.8, against 198.4 without drift.
        double want_y = 200;
        if (k.drift > 0) want_y += k.drift + vy;  // only a downward drift carries it
        want_y += vy - 1.6;
        EXPECT_EQ(e.x, 300 + vx) << k.drift << " " << k.speed;
        EXPECT_EQ(e.y, want_y) << k.drift << " " << k.speed;
        EXPECT_EQ(e.vy, vy) << k.drift << " " << k.speed;  // no gravity on rising smoke
    }
}

// Adds a real map to the reset state, for effects that touch the ground. Cells are 40 px, so the
// grid covers 480 by 240 px.
class EffectsOnMap : public Effects {
protected:
    test_support::CollisionMapFixture map;
    // A floor at y 200 (row 5) with a block standing on it at column 8.
    void SetUp() override {
        // Must run before the map is loaded, because the base set-up clears the map layers and
        // sets the map's size to 0.
        Effects::SetUp();
        std::vector<std::vector<int>> rows(6, std::vector<int>(12, E));
        rows[5].assign(12, 1);
        rows[4][8] = 1;
        ASSERT_TRUE(map.load(rows));
    }
};

TEST_F(EffectsOnMap, DebrisVanishesOnTouchingTheGroundAndFadesInTheAir) {
    const int16_t falling = spawn_effect(6, 100, 180, 0, 256, 1.0, EFFECT_UPPER_LAYER);
    update_effects();
    int frames = 0;
    while (effect_pool[falling].state != STATE_FREE && frames < 100) {
        update_effects();
        ++frames;
    }
    EXPECT_LT(frames, 16);  // gone on touching, long before any fading
    // Freeing changes the state but leaves the rest of the record readable, so the last position,
    // velocity and alpha can still be checked here.
    EXPECT_EQ(effect_pool[falling].alpha, 255);
    // Freed where its next step would cross the floor, 4 px above the piece.
    EXPECT_LE(effect_pool[falling].y - 4, 200.0);
    EXPECT_GE(effect_pool[falling].y - 4 + effect_pool[falling].vy, 200.0);

    // Without gravity a piece moving up drifts down by its speed, then fades.
    effects_no_gravity = 1;
    const int16_t floating = spawn_effect(6, 100, 40, 0, 768, 0.5, EFFECT_UPPER_LAYER);
    update_effects();
    const double vy = effect_pool[floating].vy;
    update_effects();
    EXPECT_EQ(effect_pool[floating].y, 40 + std::fabs(vy));
    EXPECT_EQ(effect_pool[floating].vy, vy);
    // The set-up, one step and these 14 make 16 updates at full alpha. From then on alpha drops by
    // 3 an update, and 255 / 3 = 85 more give the 101 updates that debris lives in the lifetime
    // table.
    for (int n = 0; n < 14; ++n) update_effects();
    EXPECT_EQ(effect_pool[floating].alpha, 255);  // age 16
    update_effects();
    EXPECT_EQ(effect_pool[floating].alpha, 252);
}

TEST_F(EffectsOnMap, CasingBouncesOnceAndGoesAtItsNextTouch) {
    rt::srand(2);
    spawn_lower_effect(100, 150, 30, 0, 1.0, 0);
    Effect& casing = effect_pool[0];
    update_effects();
    rt::srand(2);
    // Repeats the casing's set-up draw, which gives 10 to 14. By the bounce the casing must have
    // moved right by more than a tenth of that, 1.0 to 1.4 px.
    const int m = rt::rand() % 5 + 10;
    EXPECT_EQ(casing.direction, -8);  // moving right spins back
    int bounces = 0, bounced_at = 0, frames = 1;
    while (casing.state != STATE_FREE && frames < 200) {
        const int before = casing.base_frame;
        // The set-up update has already been made, so the first pass skips its own and frames
        // stays equal to the number of updates.
        if (frames > 1) update_effects();
        // Base frame goes from 0 to 1 at the bounce. Comparing it with its value before the update
        // catches that one frame, while the velocities are still exactly as the bounce set them.
        if (casing.base_frame == 1 && before == 0) {
            ++bounces;
            bounced_at = frames;
            EXPECT_EQ(casing.vy, -1.9);
            EXPECT_EQ(casing.vx, 0.0);
            EXPECT_EQ(casing.direction, 8);
            EXPECT_EQ(casing.rotation, 960);
            EXPECT_GT(casing.x, 100.0 + 0.1 * m);
        }
        ++frames;
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_GT(bounced_at, 20);
    // Leaving at -1.9 with gravity near 0.15 a frame, the casing is back on the floor after about
    // 2 * 1.9 / 0.15 = 25 frames.
    EXPECT_LT(frames - bounced_at, 40);  // up and straight back down
    EXPECT_GT(casing.y, 180.0);
    EXPECT_LT(frames, 200);
}

TEST_F(EffectsOnMap, CasingsLeaveWithTheView) {
    spawn_lower_effect(100, 100, 30, 512, 3.0, 0);
    scroll_x = -90.0;  // the view starts at x 90: the casing leaves it to the left
    int frames = 0;
    while (effect_pool[0].state != STATE_FREE && frames < 50) {
        update_effects();
        ++frames;
    }
    EXPECT_LT(effect_pool[0].x, 90.0 - 8.0);
    // Base frame 0 shows that the casing never bounced, so it was leaving the view that freed it
    // and not a second touch of the ground.
    EXPECT_EQ(effect_pool[0].base_frame, 0);
}

TEST_F(EffectsOnMap, BoosterBlastBecomesADustWaveThatAWallStops) {
    const int16_t slot = spawn_effect(19, 200, 170, 0, 200, 4.0, EFFECT_UPPER_LAYER);
    Effect& e = effect_pool[slot];
    update_effects();
    EXPECT_EQ(e.frame, 11);
    int frames = 0;
    // Falling at about 3.8 px a frame, the blast covers the 30 px to the floor in some 8 updates,
    // inside the 10 it has before it expires.
    while (e.base_frame == 0 && e.state != STATE_FREE && frames < 10) {
        update_effects();
        ++frames;
    }
    ASSERT_EQ(e.base_frame, 1);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(e.speed, 6.4);
    EXPECT_EQ(e.vx, 6.4);
    EXPECT_EQ(e.fall_speed, 8.0);
    EXPECT_EQ(e.frame, 0);
    // Along the floor to the block at x 320, where it stops.
    double last_x = e.x;
    while (e.state != STATE_FREE && e.speed > 0.0) {
        update_effects();
        if (e.state == STATE_FREE) break;
        if (e.speed > 0.0) {
            EXPECT_GT(e.x, last_x);
        }
        last_x = e.x;
    }
    ASSERT_NE(e.state, STATE_FREE);
    EXPECT_EQ(e.speed, 0.0);
    // The stop takes hold from the next frame: the last step still carries it on.
    EXPECT_GT(e.x, 320.0 - 6.4);
    EXPECT_LT(e.x, 320.0 + 6.4);
    const int age_at_stop = e.age;
    // Being stopped doesn't shorten the wave's life: it stands still at the block until its age
    // reaches 24.
    EXPECT_EQ(updates_until_freed(slot), 24 - age_at_stop);  // the wave's 6 frames, one per 4

    // Aimed down the other way, it runs left; one that never meets the ground goes after 10 frames.
    const int16_t left = spawn_effect(19, 200, 170, 0, 300, 4.0, EFFECT_UPPER_LAYER);
    for (int n = 0; n < 10 && effect_pool[left].base_frame == 0; ++n) update_effects();
    // Direction 300 points down and left, so the wave takes the flat direction 512 and vx is -6.4.
    EXPECT_EQ(effect_pool[left].vx, 6.4 * cos_table[512]);
    // At 1 px a frame from y 20 the blast can't reach the floor at 200 in time, so it expires
    // without becoming a wave.
    const int16_t high = spawn_effect(19, 200, 20, 0, 200, 1.0, EFFECT_UPPER_LAYER);
    EXPECT_EQ(updates_until_freed(high), 10);
}

// A hand-placed dust wave running right along a floor at y 200, 10 px before
// a ramp (shape 2) that climbs to a block at y 160.
TEST_F(Effects, DustWaveClimbsARampAlongItsSlope) {
    test_support::CollisionMapFixture map;
    std::vector<std::vector<int>> rows(6, std::vector<int>(12, E));
    rows[5].assign(12, 1);
    rows[4][6] = 2;
    rows[4][7] = 1;
    ASSERT_TRUE(map.load(rows));
    Effect& e = effect_pool[256];
    e = Effect{};
    // Starting as active skips the set-up update, which would make this a fresh blast and not the
    // wave that base frame 1 stands for.
    e.state = STATE_ACTIVE;
    e.kind = 19;
    e.base_frame = 1;
    e.direction = 200;
    e.x = 230;
    e.y = 200;
    e.speed = 6.4;
    e.vx = 6.4;
    e.fall_speed = 8;
    update_effects();  // still on the flat: it moves by its own velocity
    EXPECT_EQ(e.x, 230 + 6.4);
    EXPECT_EQ(e.vx, 6.4 * cos_table[0]);
    EXPECT_EQ(e.vy, 6.4 * sin_table[0]);
    const double x_before = e.x, vx_before = e.vx;
    // The wave goes from x 236.4 to 242.8, which is 2.8 px onto the ramp, so y becomes 197.2. Its
    // speed stays 6.4 but now points along 896, up and right at 45 degrees.
    update_effects();  // onto the ramp: the position found on it, the velocity along it
    EXPECT_EQ(e.x, x_before + vx_before);
    EXPECT_NEAR(e.y, 200 - (e.x - 240), 1e-9);
    EXPECT_EQ(e.vx, 6.4 * cos_table[896]);
    EXPECT_EQ(e.vy, 6.4 * sin_table[896]);
    EXPECT_EQ(e.fall_speed, 8.0);  // no hop while it keeps to the ground
    // On the slope each step is 6.4 * cos 45 = 4.5 px across, so three more end near x 256, well
    // before the ramp's end at 280.
    for (int n = 0; n < 3; ++n) {
        update_effects();
        EXPECT_NEAR(e.y, 200 - (e.x - 240), 1e-9) << n;
    }
}

// A casing rising into the bottom of a block just stops rising: no bounce.
TEST_F(Effects, CasingStopsRisingUnderACeiling) {
    test_support::CollisionMapFixture map;
    ASSERT_TRUE(map.load({{1, 1, 1}, {E, E, E}, {E, E, E}}));
    Effect& e = effect_pool[0];
    e = Effect{};
    e.state = STATE_ACTIVE;
    e.kind = 30;
    e.alpha = 255;
    e.scale = 1.0;
    e.x = 50;
    e.y = 48;
    e.vy = -3.0;
    update_effects();
    EXPECT_EQ(e.state, STATE_ACTIVE);
    // The long literal is 0.15 as a float widened to double; a plain 0.15 would fail the exact
    // comparison. Gravity is added before the move, so the casing still rises by 2.85 px, and then
    // the block sets vy to 0.
    EXPECT_EQ(e.y, 48 + (-3.0 + 0.15000000596046448));
    EXPECT_EQ(e.vy, 0.0);
    EXPECT_EQ(e.base_frame, 0);
    update_effects();  // falling again, away from the block
    EXPECT_EQ(e.vy, 0.15000000596046448);
    EXPECT_EQ(e.base_frame, 0);
}

TEST_F(EffectsOnMap, APresetsEffectsAnimateAndAreAllFreedWithTheirLifetimes) {
    rt::srand(7);
    explode_medium(200, 150, 1, 0);
    explode_large_ring(100, 100);
    explode_tiny(300, 150);
    int frames = 0;
    int most_active = 0;
    while (live_effects() > 0 && frames < 200) {
        update_effects_and_shake();
        int active = 0;
        for (const Effect& e : effect_pool) active += e.state == STATE_ACTIVE;
        if (active > most_active) most_active = active;
        ++frames;
    }
    // The three presets spawn 21, 9 and 12 effects. All 42 must be active together at some point,
    // so none may be lost for want of room or left without an update.
    EXPECT_EQ(most_active, 21 + 9 + 12);
    EXPECT_LE(frames, 101);  // debris fades by then at the latest; the ring's blasts last 60
    EXPECT_GE(frames, 60);
}

}  // namespace

namespace {

TEST_F(Effects, RubbleTakesItsFramesFromTheStagesHalfOfTheRow) {
    struct Case {
        int16_t stage;
        uint8_t second_set;
        int16_t base_frame, rotation;
    };
    // Stage 1 takes the half of the row that starts at frame 6, the other stages listed the half
    // at 0. The second-set flag only turns the piece by 256, so the base frame from spawning is
    // replaced during set-up.
    const Case cases[] = {{1, 0, 6, 0}, {1, 1, 6, 256}, {2, 1, 0, 256}, {5, 0, 0, 0}, {CONTROL_CHECK_STAGE, 1, 0, 256}};
    for (const Case& k : cases) {
        clear_effects();
        stage_number = k.stage;
        const int16_t slot = spawn_effect_variant(14, 100, 100, 0, 700, 1.0, k.second_set);
        rt::srand(5);
        update_effects();
        rt::srand(5);
        // The starting frame is one of the first five of the half, 6 to 10 on stage 1 and 0 to 4
        // elsewhere, while the loop checked below may use all six.
        const int choice = rt::rand() % 5;
        const Effect& e = effect_pool[slot];
        EXPECT_EQ(e.frame, choice + k.base_frame) << k.stage;
        EXPECT_EQ(e.base_frame, k.base_frame) << k.stage;
        EXPECT_EQ(e.rotation, k.rotation) << k.stage;
        EXPECT_EQ(e.blend, EFFECT_BLEND_ALPHA) << k.stage;
        // The animation loops within the stage's half of the row.
        for (int n = 0; n < 40 && e.state != STATE_FREE; ++n) {
            update_effects();
            EXPECT_GE(e.frame, k.base_frame) << k.stage;
            EXPECT_LT(e.frame, k.base_frame + 6) << k.stage;
        }
    }
}

}  // namespace
