// Item containers, pick-ups, hazards and info banners on a small floor map:
// what each pick-up gives at every armour, power and timer, the containers'
// snap, fall and break, the hazards' touch and switch, the map markers by
// difficulty, and the banners' lives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "records/game_state.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "tests/support/map_fixture.h"
#include "world/effects.h"
#include "world/fmf_map.h"
#include "world/items.h"

namespace {

// No request and no cool-down: the next request of any effect goes through.
void fresh_sounds() {
    clear_sound_requests();
    std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
}

constexpr int E = test_support::MAP_EMPTY;
constexpr double FLOOR_Y = 320.0;  // the top of row 8
constexpr int NO_BANNER = -1;

// 16 x 10 cells, a floor from row 8 down and a one-way ledge at (12, 4)
// (x 480..520, top y 160).
std::vector<std::vector<int>> floor_map() {
    std::vector<std::vector<int>> rows(10, std::vector<int>(16, E));
    for (int r = 8; r < 10; ++r) rows[r].assign(16, 1);
    rows[4][12] = 33;
    return rows;
}

class Items : public ::testing::Test {
protected:
    test_support::CollisionMapFixture map;
    void SetUp() override {
        test_support::reset_game_state();
        ASSERT_TRUE(map.load(floor_map()));
        fill_boot_tables();
        reset_new_game();
        stage_number = 1;
        stage_phase = PHASE_PLAY;
        scroll_x = 0.0;
        scroll_y = 0.0;
        play_frame = 1;
        stage_event_value = 0;
        stage_timeline = 0;
        screen_flash = 0;
        // The mech stands far from everything unless a case moves it.
        player.x = 600.0;
        player.y = FLOOR_Y - player.body_bottom_extent;
        fresh_sounds();
    }

    static int live_banner_type() {
        for (const InfoBanner& b : info_banner_pool) {
            if (b.state != STATE_FREE) return b.type;
        }
        return NO_BANNER;
    }
    static int live_items() {
        int n = 0;
        for (const Item& item : item_pool) n += item.state != STATE_FREE;
        return n;
    }
    static int live_effects(int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += effect_pool[i].state != STATE_FREE;
        return n;
    }
};

struct PickupCase {
    const char* what;
    int type;
    int16_t armour, power;
    int32_t timer;
    int16_t difficulty;
    int16_t want_armour, want_power;
    int32_t want_timer, want_score;
    int want_banner;
    int sound;
};

TEST_F(Items, EachPickupGivesItsBonusAndTheTimerIsCapped) {
    const PickupCase cases[] = {
        {"small repair at full armour, easy", 0, 100, 0, 5000, 0, 100, 0, 5000, 25000, 0, SOUND_ITEM_L},
        {"small repair at full armour, insane", 0, 100, 0, 5000, 3, 100, 0, 5000, 100000, 9, SOUND_ITEM_L},
        {"small repair at 99", 0, 99, 0, 5000, 1, 100, 0, 5000, 0, NO_BANNER, SOUND_ITEM_L},
        {"small repair at 50", 0, 50, 0, 5000, 1, 54, 0, 5000, 0, NO_BANNER, SOUND_ITEM_L},
        {"large repair capped at full", 3, 95, 0, 5000, 1, 100, 0, 5000, 0, NO_BANNER, SOUND_ITEM_L},
        {"large repair at full armour, hard", 3, 100, 0, 5000, 2, 100, 0, 5000, 150000, 7, SOUND_ITEM_L},
        {"power at 80 capped at 100", 2, 100, 80, 5000, 1, 100, 100, 5000, 0, 12, SOUND_ITEM_POWER},
        {"power at 99 still raises", 2, 100, 99, 5000, 1, 100, 100, 5000, 0, 12, SOUND_ITEM_POWER},
        {"power at 100 scores, normal", 2, 100, 100, 5000, 1, 100, 100, 5000, 100000, 5, SOUND_ITEM_POWER},
        {"power at 100 scores, insane", 2, 100, 100, 5000, 3, 100, 100, 5000, 200000, 11, SOUND_ITEM_POWER},
        {"small time", 1, 100, 0, 5000, 1, 100, 0, 5900, 0, 13, SOUND_ITEM_T},
        {"small time capped", 1, 100, 0, 59500, 1, 100, 0, 59940, 0, 13, SOUND_ITEM_T},
        {"large time", 4, 100, 0, 1000, 1, 100, 0, 2800, 0, 14, SOUND_ITEM_T},
        {"large time at the cap", 4, 100, 0, 59940, 1, 100, 0, 59940, 0, 14, SOUND_ITEM_T},
        // The cap applies after any pick-up, even one that gives no time.
        {"repair caps a timer above the cap", 0, 50, 0, 60000, 1, 54, 0, 59940, 0, NO_BANNER, SOUND_ITEM_L},
    };
    for (const PickupCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear_item_pools();
        fresh_sounds();
        player.hit_points = c.armour;
        player.power = c.power;
        player.score = 0;
        stage_timer = c.timer;
        difficulty = c.difficulty;
        player.x = 200.0;
        player.y = 200.0;
        spawn_item(c.type, 200.0, 200.0);
        update_items();  // it starts
        update_items();
        EXPECT_EQ(item_pool[0].state, STATE_FREE);
        EXPECT_EQ(player.hit_points, c.want_armour);
        EXPECT_EQ(player.power, c.want_power);
        EXPECT_EQ(stage_timer, c.want_timer);
        EXPECT_EQ(player.score, c.want_score);
        EXPECT_EQ(live_banner_type(), c.want_banner);
        EXPECT_EQ(sound_requests[c.sound], 1);
    }
}

TEST_F(Items, APickupIsTakenOnlyWhenABodyCircleReachesIt) {
    // Body circle 0 (radius 15) at the mech's centre, item radius 11: 26 apart
    // just misses, 25.9 touches.
    player.x = 200.0;
    player.y = 100.0;
    spawn_item(0, 226.0, 100.0);
    update_items();  // it starts
    item_pool[0].vy = 0.0;
    item_pool[0].landed = 1;
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_ACTIVE);
    item_pool[0].x = 225.9;
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_FREE);
}

TEST_F(Items, AContainerSnapsToTheGroundAndDropsItsItemWhenBroken) {
    spawn_item_container(3, 300.0, 100.0, 55.0);
    update_items();
    const ItemContainer& c = item_container_pool[0];
    EXPECT_EQ(c.state, STATE_ACTIVE);
    EXPECT_EQ(c.hit_points, 31);
    EXPECT_EQ(c.max_hit_points, 31);
    EXPECT_EQ(c.radius, 19);
    EXPECT_EQ(c.margin_x, 80);
    EXPECT_DOUBLE_EQ(c.bottom_extent, 19.0);
    EXPECT_DOUBLE_EQ(c.y, FLOOR_Y - 19.0);

    // Its frame turns every 8 frames of age while it is on the view (ages 8, 16, 24).
    for (int i = 0; i < 24; ++i) update_items();
    EXPECT_EQ(item_container_pool[0].frame, 3);

    item_container_pool[0].state = STATE_DYING;  // as a shot leaves it
    const int effects_before = live_effects(0, EFFECT_COUNT);
    update_items();
    EXPECT_EQ(item_container_pool[0].state, STATE_FREE);
    EXPECT_GT(live_effects(0, EFFECT_COUNT), effects_before);
    // Its item is dropped in the same pass and, the item of the same slot
    // coming after the container, has already started at the container's
    // centre; it pops up from there on the next pass.
    ASSERT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(item_pool[0].type, 3);
    EXPECT_DOUBLE_EQ(item_pool[0].x, 300.0);
    EXPECT_DOUBLE_EQ(item_pool[0].floor_y, FLOOR_Y - 19.0);
    EXPECT_DOUBLE_EQ(item_pool[0].y, FLOOR_Y - 19.0);
    update_items();
    EXPECT_DOUBLE_EQ(item_pool[0].y, FLOOR_Y - 19.0 - 4.8);
}

// Every record only starts on its first update; what it does alive begins
// with the next one, on age 1.
TEST_F(Items, ANewRecordOnlyStartsOnItsFirstUpdateAndActsFromTheNext) {
    spawn_item_container(2, 300.0, 100.0, 19.0);
    // A pick-up appearing on the mech's middle body circle.
    spawn_item(1, player.x, player.y + player.body_dy[1]);
    spawn_info_banner(15, 0.0, 0.0);
    spawn_info_banner(12, 100.0, 100.0);
    const int32_t timer = stage_timer;
    update_items();
    EXPECT_EQ(item_container_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(item_container_pool[0].frame, 0);
    EXPECT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_DOUBLE_EQ(item_pool[0].vy, -4.8);
    EXPECT_EQ(stage_timer, timer);
    EXPECT_EQ(info_banner_pool[0].hidden, 0);  // a sign shows at once
    EXPECT_DOUBLE_EQ(info_banner_pool[1].y, 100.0);

    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_FREE);  // taken on its first live step
    EXPECT_EQ(stage_timer, timer + 900);
    EXPECT_DOUBLE_EQ(info_banner_pool[1].y, 100.0);  // age 1: it rises on even ages
    for (int age = 2; age < 8; ++age) update_items();
    EXPECT_EQ(item_container_pool[0].frame, 0);
    update_items();
    EXPECT_EQ(item_container_pool[0].frame, 1);  // age 8
    EXPECT_EQ(info_banner_pool[0].hidden, 0);    // signs blink from age 20
}

// A container that breaks in its fall bursts open on its next update.
TEST_F(Items, AContainerBrokenInItsFallOpensOnItsNextUpdate) {
    stage_number = 5;
    spawn_item_container(0, 300.0, FLOOR_Y - 22.0, 20.0);
    update_items();
    item_container_pool[0].vy = 3.0;
    update_items();  // the foot crosses the floor's top
    EXPECT_EQ(item_container_pool[0].state, STATE_DYING);
    EXPECT_EQ(live_items(), 0);
    update_items();
    EXPECT_EQ(item_container_pool[0].state, STATE_FREE);
    ASSERT_EQ(live_items(), 1);
    EXPECT_DOUBLE_EQ(item_pool[0].floor_y, FLOOR_Y - 22.0 + 3.0);
}

TEST_F(Items, ADroppedItemPopsUpAndLandsOnlyAtOrBelowItsDropHeight) {
    // Dropped just below the ledge: it pops up through the ledge and falls
    // back through it, as the ledge lies above its drop height.
    spawn_item(0, 500.0, 200.0);
    double highest = 200.0;
    int frames = 0;
    while (item_pool[0].landed == 0 && frames < 200) {
        update_items();
        if (item_pool[0].y < highest) highest = item_pool[0].y;
        ++frames;
    }
    EXPECT_LT(highest, 200.0 - 70.0);  // a 4.8 pop at 0.15 a frame rises about 77 px
    ASSERT_EQ(item_pool[0].landed, 1);
    EXPECT_DOUBLE_EQ(item_pool[0].y, FLOOR_Y - 10.0);
    update_items();
    EXPECT_DOUBLE_EQ(item_pool[0].vy, 0.0);
    EXPECT_DOUBLE_EQ(item_pool[0].y, FLOOR_Y - 10.0);
}

TEST_F(Items, InTheSkyAContainerFallsAndBreaksOnTheMapOrAWhiteFlash) {
    stage_number = 5;
    spawn_item_container(3, 300.0, 100.0, 20.0);
    update_items();
    const ItemContainer& c = item_container_pool[0];
    EXPECT_EQ(c.margin_x, 4000);
    EXPECT_DOUBLE_EQ(c.bottom_extent, 20.0);
    EXPECT_DOUBLE_EQ(c.y, 100.0);  // no snap, and no fall on its first update
    EXPECT_DOUBLE_EQ(c.vy, 0.0);
    update_items();
    EXPECT_DOUBLE_EQ(c.y, 100.0);  // vy was 0 on the first step
    EXPECT_DOUBLE_EQ(c.vy, 0.07500000298023224);
    update_items();
    EXPECT_DOUBLE_EQ(c.y, 100.0 + 0.07500000298023224);
    int frames = 0;
    while (item_container_pool[0].state != STATE_FREE && frames < 400) {
        update_items();
        ++frames;
    }
    ASSERT_EQ(item_container_pool[0].state, STATE_FREE);
    EXPECT_EQ(item_pool[0].type, 3);
    // It broke on the step on which its foot crossed the floor's top.
    const double foot = item_pool[0].floor_y + 20.0;
    EXPECT_GE(foot, FLOOR_Y);
    EXPECT_LT(foot, FLOOR_Y + item_container_pool[0].vy);

    clear_item_pools();
    spawn_item_container(1, 300.0, 100.0, 20.0);
    update_items();
    screen_flash = 255;
    update_items();
    EXPECT_EQ(item_container_pool[0].state, STATE_DYING);  // it opens on its next update
    update_items();
    EXPECT_EQ(item_container_pool[0].state, STATE_FREE);
    EXPECT_EQ(item_pool[0].type, 1);
}

TEST_F(Items, InTheSkyPickupsFallOutOfTheMapAndFallAgainWhenTheBarrierOpens) {
    stage_number = 5;
    spawn_item(0, 300.0, 200.0);
    for (int i = 0; i < 200 && item_pool[0].landed == 0; ++i) update_items();
    ASSERT_EQ(item_pool[0].landed, 1);
    stage_timeline = 50;
    update_items();
    EXPECT_EQ(item_pool[0].landed, 0);
    EXPECT_DOUBLE_EQ(item_pool[0].floor_y, map_rows * 40 + 160.0);
    stage_timeline = 49;
    // It falls through the floor's cells, never landing above its new floor,
    // and is freed once it reaches 80 px below the map.
    int frames = 0;
    while (item_pool[0].state != STATE_FREE && frames < 400) {
        EXPECT_EQ(item_pool[0].landed, 0);
        update_items();
        ++frames;
    }
    EXPECT_EQ(item_pool[0].state, STATE_FREE);

    // Outside the sky the same timeline value does nothing.
    stage_number = 1;
    spawn_item(0, 300.0, 200.0);
    for (int i = 0; i < 200 && item_pool[0].landed == 0; ++i) update_items();
    stage_timeline = 50;
    update_items();
    EXPECT_EQ(item_pool[0].landed, 1);
}

// The mech's feet at y; its centre over the hazard.
void stand_mech_with_feet_at(double x, double y) {
    player.x = x;
    player.y = y - player.body_bottom_extent;
}

TEST_F(Items, AHazardHurtsOnceAndBurstsInTheLayerOfTheTouch) {
    spawn_item(5, 300.0, 100.0);
    update_items();
    EXPECT_DOUBLE_EQ(item_pool[0].y, FLOOR_Y - 2.0);  // snapped, foot distance 2
    EXPECT_EQ(item_pool[0].half_width, 16);
    EXPECT_EQ(item_pool[0].margin_x, 80);

    stand_mech_with_feet_at(300.0 + 15.9, FLOOR_Y);
    update_items();
    EXPECT_EQ(player.hit_points, 93);
    EXPECT_EQ(item_pool[0].state, STATE_FREE);
    EXPECT_EQ(live_effects(EFFECT_LAYER_SIZE, EFFECT_COUNT), 2);  // the hit flash and the burst
    EXPECT_EQ(effect_pool[EFFECT_LAYER_SIZE + 1].kind, 9);
    EXPECT_EQ(effect_pool[EFFECT_LAYER_SIZE + 1].rotation, 0);
}

TEST_F(Items, AHangingHazardSitsBelowItsMarkerAndBurstsTurnedOver) {
    spawn_item(7, 300.0, 100.0);
    update_items();
    EXPECT_DOUBLE_EQ(item_pool[0].y, 145.0);
    // The mech's middle height (y - 21) at the hazard: the burst goes below.
    player.x = 300.0;
    player.y = 145.0 + player.body_bottom_extent / 2;
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_FREE);
    EXPECT_EQ(player.hit_points, 93);
    EXPECT_EQ(live_effects(0, EFFECT_LAYER_SIZE), 1);
    EXPECT_EQ(effect_pool[0].kind, 9);
    EXPECT_EQ(effect_pool[0].rotation, 512);
}

TEST_F(Items, AHazardMissesAtItsEdgeAndStaysWhenTheHitIsNotTaken) {
    spawn_item(6, 300.0, 100.0);
    update_items();
    stand_mech_with_feet_at(300.0 + 16.0, FLOOR_Y);  // strictly inside only
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(player.hit_points, 100);

    player.x = 300.0;
    player.invulnerable_frames = 10;
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(player.hit_points, 100);

    // Outside free play the hit is taken but costs no armour; it still bursts.
    player.invulnerable_frames = 0;
    stage_phase = PHASE_NO_CONTROL;
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_FREE);
    EXPECT_EQ(player.hit_points, 100);
    EXPECT_EQ(player.hurt, 1);
}

TEST_F(Items, ASwitchedHazardStaysHumsAndIsSwitchedByTheStageValue) {
    spawn_item(9, 300.0, 100.0);
    update_items();
    EXPECT_EQ(item_pool[0].half_width, 32);
    stand_mech_with_feet_at(330.0, FLOOR_Y);
    play_frame = 16;
    update_items();
    EXPECT_EQ(player.hit_points, 93);
    EXPECT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(sound_requests[SOUND_STAGE_50], 1);

    // Switched off: no hit, no hum; the switch is read after the touch test,
    // so it takes effect from the next frame.
    player.hurt = 0;
    player.invulnerable_frames = 0;
    fresh_sounds();
    stage_event_value = 3;
    update_items();
    EXPECT_EQ(player.hit_points, 86);
    EXPECT_EQ(item_pool[0].landed, 3);
    EXPECT_EQ(sound_requests[SOUND_STAGE_50], 0);
    player.hurt = 0;
    player.invulnerable_frames = 0;
    update_items();
    EXPECT_EQ(player.hit_points, 86);

    // Back on, but the hum waits for a frame divisible by 8 and a mech above 1400.
    stage_event_value = 0;
    play_frame = 17;
    update_items();
    fresh_sounds();
    update_items();
    EXPECT_EQ(sound_requests[SOUND_STAGE_50], 0);
    play_frame = 24;
    player.y = 1400.0;
    update_items();
    EXPECT_EQ(sound_requests[SOUND_STAGE_50], 0);
}

TEST_F(Items, AHazardOffTheViewDoesNothing) {
    spawn_item(5, 300.0, 100.0);
    update_items();
    stand_mech_with_feet_at(300.0, FLOOR_Y);
    scroll_x = -(300.0 + 80.0 + 1.0);  // the view's left edge just past its box
    update_items();
    EXPECT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(player.hit_points, 100);
}

struct MarkerCase {
    int16_t code;
    int16_t difficulty;
    int containers;
    int items;
    int item_type;
};

TEST_F(Items, MarkersPlaceContainersAndHazardsByDifficulty) {
    const MarkerCase cases[] = {
        {0, 1, 1, 0, -1}, {4, 0, 1, 0, -1}, {5, 0, 0, 2, 5},  {8, 1, 0, 2, 8},   {9, 0, 0, 0, -1},  {12, 1, 0, 0, -1},
        {9, 2, 0, 2, 5},  {12, 3, 0, 2, 8}, {13, 0, 0, 2, 9}, {14, 1, 0, 2, 10}, {15, 3, 0, 0, -1}, {30, 3, 0, 0, -1},
    };
    const int16_t column = 5, row = 7;
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.difficulty);
        clear_item_pools();
        difficulty = c.difficulty;
        map_object_layer[row * MAP_MAX_COLUMNS + column] = 193 + c.code;
        spawn_items_from_marker(c.code, column, row);
        EXPECT_EQ(map_object_layer[row * MAP_MAX_COLUMNS + column], 0);
        int containers = 0;
        for (const ItemContainer& ic : item_container_pool) containers += ic.state != STATE_FREE;
        EXPECT_EQ(containers, c.containers);
        EXPECT_EQ(live_items(), c.items);
        if (c.containers) {
            EXPECT_EQ(item_container_pool[0].type, c.code);
            EXPECT_DOUBLE_EQ(item_container_pool[0].x, 220.0);
            EXPECT_DOUBLE_EQ(item_container_pool[0].y, 280.0);
        }
        if (c.items) {
            EXPECT_EQ(item_pool[0].type, c.item_type);
            EXPECT_EQ(item_pool[1].type, c.item_type);
            EXPECT_DOUBLE_EQ(item_pool[0].x, 210.0);
            EXPECT_DOUBLE_EQ(item_pool[1].x, 230.0);
            EXPECT_DOUBLE_EQ(item_pool[0].y, 240.0);
        }
    }
}

// The control check plays as normal: a hard-only hazard (marker 9) stays out
// though the menu last held hard, and a plain one (5) is placed.
TEST_F(Items, TheControlCheckPlacesTheHazardsOfNormal) {
    menu_cursors[0] = MODE_CONTROL_CHECK;
    difficulty = DIFFICULTY_HARD;
    const int16_t column = 5, row = 7;
    for (int16_t code : {9, 5}) {
        clear_item_pools();
        spawn_items_from_marker(code, column, row);
        EXPECT_EQ(live_items(), code == 9 ? 0 : 2) << code;
    }
}

TEST_F(Items, BadMarkersAndBadTypesPlaceNothingAndWriteNothing) {
    map_object_layer[7 * MAP_MAX_COLUMNS + 5] = 150;
    spawn_items_from_marker(-43, 5, 7);  // an object cell below the item range
    EXPECT_EQ(map_object_layer[7 * MAP_MAX_COLUMNS + 5], 150);
    spawn_items_from_marker(0, -1, 7);
    spawn_items_from_marker(0, MAP_MAX_COLUMNS, 7);
    spawn_items_from_marker(5, 3, MAP_MAX_ROWS);
    spawn_item(11, 100.0, 100.0);
    spawn_item(-1, 100.0, 100.0);
    EXPECT_EQ(live_items(), 0);
    EXPECT_EQ(item_container_pool[0].state, STATE_FREE);
}

TEST_F(Items, FullPoolsDropTheRequestAndFreeSlotsAreTakenLowestFirst) {
    for (int i = 0; i < ITEM_CONTAINER_COUNT + 1; ++i) spawn_item_container(0, 100.0, 100.0, 19.0);
    EXPECT_EQ(find_free_item_container(), -1);
    for (int i = 0; i < ITEM_COUNT + 1; ++i) spawn_item(0, 100.0, 100.0);
    EXPECT_EQ(find_free_item(), -1);
    item_pool[7].state = STATE_FREE;
    item_pool[3].state = STATE_FREE;
    spawn_item(4, 1.0, 2.0);
    EXPECT_EQ(item_pool[3].type, 4);
    EXPECT_EQ(item_pool[7].state, STATE_FREE);
    for (int i = 0; i < INFO_BANNER_COUNT + 1; ++i) spawn_info_banner(i, 0.0, 0.0);
    EXPECT_EQ(find_free_info_banner(), -1);
    EXPECT_EQ(info_banner_pool[INFO_BANNER_COUNT - 1].type, INFO_BANNER_COUNT - 1);
}

TEST_F(Items, APickupBannerRisesBlinksAndEndsAfterSixtyFrames) {
    spawn_info_banner(-1, 100.0, 100.0);
    EXPECT_EQ(find_free_info_banner(), 0);
    spawn_info_banner(12, 100.0, 100.0);
    std::vector<int> hidden;
    int frames = 0;
    while (info_banner_pool[0].state != STATE_FREE && frames < 100) {
        update_items();
        hidden.push_back(info_banner_pool[0].hidden);
        ++frames;
    }
    // Ages 0 to 61: freed on the update that finds it past 60.
    EXPECT_EQ(frames, 62);
    EXPECT_DOUBLE_EQ(info_banner_pool[0].y, 100.0 - 30.0);  // on the even ages 2 to 60
    for (int age = 0; age < 49; ++age) EXPECT_EQ(hidden[age], 0) << age;
    EXPECT_EQ(hidden[49], 1);
    EXPECT_EQ(hidden[50], 0);
    EXPECT_EQ(hidden[51], 1);
    EXPECT_EQ(info_banner_pool[0].margin_x, 35);
    EXPECT_EQ(info_banner_pool[0].margin_y, 13);
}

TEST_F(Items, ABannerWithoutAPictureLivesLikeAPickupBanner) {
    spawn_info_banner(40, 100.0, 100.0);
    int frames = 0;
    while (info_banner_pool[0].state != STATE_FREE && frames < 300) {
        update_items();
        ++frames;
    }
    EXPECT_EQ(frames, 62);
    EXPECT_EQ(info_banner_pool[0].type, 40);
}

TEST_F(Items, SignsShowAtTheirScreenPointAndBlinkEveryTwentyFrames) {
    spawn_info_banner(16, 0.0, 0.0);
    update_items();
    const InfoBanner& b = info_banner_pool[0];
    EXPECT_DOUBLE_EQ(b.x, 480.0);
    EXPECT_DOUBLE_EQ(b.y, 200.0);
    EXPECT_EQ(b.screen_fixed, 1);
    EXPECT_EQ(b.margin_x, 120);
    const int16_t first = b.hidden;
    for (int age = 1; age < 20; ++age) update_items();
    EXPECT_EQ(b.hidden, first);
    update_items();
    EXPECT_NE(b.hidden, first);
    int frames = 21;
    while (info_banner_pool[0].state != STATE_FREE && frames < 400) {
        update_items();
        ++frames;
    }
    EXPECT_EQ(frames, 212);
}

TEST_F(Items, WarningsCycleThroughTheirGroupsCellsForOneHundredTwentyFrames) {
    spawn_info_banner(20, 500.0, 300.0);
    std::vector<int> types;
    int frames = 0;
    while (info_banner_pool[0].state != STATE_FREE && frames < 400) {
        update_items();
        types.push_back(info_banner_pool[0].type);
        ++frames;
    }
    EXPECT_EQ(frames, 122);
    EXPECT_EQ(types[0], 20);
    EXPECT_EQ(types[7], 20);
    EXPECT_EQ(types[8], 21);
    EXPECT_EQ(types[16], 22);
    EXPECT_EQ(types[24], 20);
    EXPECT_EQ(info_banner_pool[0].screen_fixed, 0);
    EXPECT_DOUBLE_EQ(info_banner_pool[0].x, 500.0);
}

}  // namespace
