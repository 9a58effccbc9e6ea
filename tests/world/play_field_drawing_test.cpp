// The play field read back from the real renderer under SDL's dummy driver:
// layer order, overlays, chip layers and backgrounds, pools and the mech,
// drawn from hand-placed records and one-colour pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/play_field_fixture.h"

namespace {

using namespace play_field_test;

// ---- the frame's layer order -------------------------------------------------------

struct OrderCase {
    int16_t stage;
    int16_t phase;
    uint32_t enemy_or_mech;  // a map enemy over the mech's torso
    uint32_t upper_or_shot;  // an upper effect over a player shot
};

TEST_F(PlayFieldTest, MapEnemiesAndUpperEffectsMoveInFrontInScriptedPhasesAndInStagesFiveAndSeven) {
    const OrderCase cases[] = {
        {1, PHASE_PLAY, GREEN, YELLOW},   // free play: the mech over enemies, effects over shots
        {1, PHASE_TRANSPORT, RED, CYAN},  // scripted: enemies over the mech, shots over effects
        {5, PHASE_PLAY, RED, YELLOW},    {7, PHASE_TRANSPORT, RED, YELLOW}, {3, PHASE_WALK_RIGHT, RED, CYAN},
    };
    const int enemy = picture(20, RED), torso = picture(40, GREEN);
    const int lower = picture(10, BLUE), upper = picture(10, YELLOW), shot = picture(10, CYAN);
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " phase " << c.phase);
        SetUp();
        stage_number = c.stage;
        stage_phase = c.phase;
        map_enemy_images[0][0] = enemy;
        player_torso_images[3] = torso;
        effect_images[0][0] = lower;
        effect_images[1][0] = upper;
        player_shot_images[0][0][0] = shot;
        place_actor(map_enemy_pool, 5, 100, 100);
        player.x = 100;
        player.y = 100;
        player.hit_points = 100;
        place_effect(3, 85, 100, 0);                       // lower layer, under the torso
        place_effect(EFFECT_LAYER_SIZE + 2, 300, 300, 1);  // upper layer
        PlayerShot& s = player_shot_pool[7];
        s.state = STATE_ACTIVE;
        s.age = 1;
        s.x = 300;
        s.y = 300;
        s.scale = 1.0;
        s.muzzle_frame = 100;
        draw_play_frame();
        EXPECT_EQ(pixel(100, 100), c.enemy_or_mech);
        EXPECT_EQ(pixel(85, 100), GREEN);  // the lower effects always lie under the mech
        EXPECT_EQ(pixel(300, 300), c.upper_or_shot);
    }
}

// A boss slot is drawn behind the map's back chips and skipped in the later
// pass; "none" (999) and numbers outside the pool leave slot 3 to the normal
// pass, in front of the chips.
TEST_F(PlayFieldTest, BossDrawSlotsLieBehindTheBackChipsAndOutOfRangeSlotsDrawNothing) {
    struct BossSlotCase {
        int16_t slot;
        uint32_t seen;  // at the enemy of slot 3, under a back chip
    };
    const BossSlotCase cases[] = {{3, WHITE}, {999, RED}, {-1, RED}, {84, RED}, {30000, RED}, {-32768, RED}};
    const int enemy = picture(20, RED), chip = picture(40, WHITE);
    for (const BossSlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        SetUp();
        map_enemy_images[0][0] = enemy;
        fill_back_chips(16, 11, chip);
        place_actor(map_enemy_pool, 3, 100, 100);
        place_actor(map_enemy_pool, 4, 200, 200);
        boss_draw_slots[0] = c.slot;
        boss_draw_slots[1] = 4;
        draw_play_frame();
        EXPECT_EQ(pixel(100, 100), c.seen);
        EXPECT_EQ(pixel(200, 200), WHITE) << "the second boss slot";
    }
}

TEST_F(PlayFieldTest, FastForwardDrawsOneFrameInEight) {
    fill_back_chips(16, 11, picture(40, WHITE));
    fast_forward = 1;
    int drawn = 0, last_drawn = -1;
    for (int call = 1; call <= 16; ++call) {
        clear_screen();
        advance_fast_forward_phase();
        draw_play_frame();
        if (pixel(20, 20) == WHITE) {
            ++drawn;
            last_drawn = call;
        }
    }
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(last_drawn, 16);
    EXPECT_EQ(fast_forward_phase, 0);
    fast_forward_phase = 3;  // a skipped frame: the drawing leaves the phase alone
    clear_screen();
    draw_play_frame();
    EXPECT_EQ(pixel(20, 20), BLACK);
    EXPECT_EQ(fast_forward_phase, 3);
    fast_forward = 0;
    advance_fast_forward_phase();
    EXPECT_EQ(fast_forward_phase, 3) << "it steps only while fast-forward is on";
    fast_forward_phase = 0;
    clear_screen();
    draw_play_frame();
    EXPECT_EQ(pixel(20, 20), WHITE);
}

TEST_F(PlayFieldTest, TheOpeningCurtainOpensTwentyPixelsAFrameFromTheMiddle) {
    fill_back_chips(16, 11, picture(40, WHITE));
    for (int32_t frame : {0, 1, 7, 15}) {
        SCOPED_TRACE(testing::Message() << "play frame " << frame);
        clear_screen();
        play_frame = frame;
        draw_play_frame();
        const int left_edge = 320 - 20 * frame, right_edge = 320 + 20 * frame;
        if (left_edge > 0) {
            EXPECT_EQ(pixel(left_edge - 1, 200), BLACK);
        }
        if (frame > 0) {
            EXPECT_EQ(pixel(left_edge, 200), WHITE);
            EXPECT_EQ(pixel(right_edge - 1, 200), WHITE);
        }
        EXPECT_EQ(pixel(right_edge, 200), BLACK);
        EXPECT_EQ(pixel(right_edge, 419), BLACK);
    }
    clear_screen();
    play_frame = 16;
    draw_play_frame();
    EXPECT_EQ(pixel(0, 200), WHITE);
    EXPECT_EQ(pixel(639, 200), WHITE);
}

TEST_F(PlayFieldTest, TheSlowMotionTintGrowsWithTheFrameTime) {
    struct TintCase {
        int16_t wait_ms;
        int red;
    };
    const TintCase cases[] = {{17, 0}, {18, 15}, {25, 127}, {33, 255}, {40, 255}, {51, 0}};
    for (const TintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame time " << c.wait_ms);
        clear_screen();
        frame_wait_ms = c.wait_ms;
        draw_play_frame();
        EXPECT_NEAR(red_of(pixel(300, 200)), c.red, 1);
        EXPECT_EQ(pixel(300, 200) & 0xffff, 0u);
        EXPECT_EQ(red_of(pixel(300, 425)), 0) << "the status board is not tinted";
    }
}

TEST_F(PlayFieldTest, PauseDarkensTheWholeScreenAndTheFlashFadesOnlyWithTheLogic) {
    fill_back_chips(16, 11, picture(40, WHITE));
    paused = 1;
    draw_play_frame();
    EXPECT_NEAR(red_of(pixel(30, 30)), 127, 1);
    EXPECT_NEAR(red_of(pixel(30, 470)), 0, 1);
    paused = 0;
    // The flash: additive white over the field, left as it is by the drawing.
    clear_map_layers();
    screen_flash = 100;
    clear_screen();
    draw_play_frame();
    EXPECT_NEAR(red_of(pixel(30, 30)), 100, 1);
    EXPECT_EQ(screen_flash, 100);
    fade_screen_flash();
    EXPECT_EQ(screen_flash, 96);
    screen_flash = 3;
    fade_screen_flash();
    EXPECT_EQ(screen_flash, 0);
    fade_screen_flash();
    EXPECT_EQ(screen_flash, 0);
}

// ---- chips and backgrounds ---------------------------------------------------------

struct ChipCase {
    double scroll_x, scroll_y;
    int x, y;         // a screen point
    uint32_t colour;  // the chip seen there (BLACK: none)
};

// Columns 0..3 and rows 0..2 of a small map, one colour per column and a
// darker one on row 1; the view may lie partly outside the map.
TEST_F(PlayFieldTest, ChipLayersFollowTheScrollAndStopAtTheMapsEdges) {
    const uint32_t column_colours[4] = {RED, GREEN, BLUE, YELLOW};
    map_columns = 4;
    map_rows = 3;
    for (int c = 0; c < 4; ++c) {
        map_back_images[c] = picture(40, column_colours[c]);
        for (int r = 0; r < 3; ++r) map_back_layer[r * MAP_MAX_COLUMNS + c] = r == 1 ? 4 : c;
    }
    map_back_images[4] = picture(40, GREY);
    const ChipCase cases[] = {
        {0, 0, 10, 10, RED},       {0, 0, 130, 90, YELLOW},
        {0, 0, 50, 50, GREY},      {0, 0, 170, 10, BLACK},    // past the last column
        {-50, 0, 5, 5, GREEN},                                // column 1 starts at screen x -10
        {-50, 0, 31, 5, BLUE},     {-50, -30, 5, 5, GREEN},   // row 0 ends at screen y 10
        {-50, -30, 5, 15, GREY},   {100, 60, 99, 70, BLACK},  // the view starts left of and above the map
        {100, 60, 100, 60, RED},   {100, 60, 141, 61, GREEN},
        {100, 60, 141, 101, GREY}, {-10000, 0, 10, 10, BLACK},  // wholly right of the map
    };
    for (const ChipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll_x << "," << c.scroll_y << " at " << c.x << "," << c.y);
        clear_screen();
        scroll_x = c.scroll_x;
        scroll_y = c.scroll_y;
        draw_map_back_layer();
        EXPECT_EQ(pixel(c.x, c.y), c.colour);
    }
    // Stages 5 and 7 have no chip layers.
    for (int16_t stage : {5, 7}) {
        stage_number = stage;
        scroll_x = scroll_y = 0;
        clear_screen();
        draw_map_back_layer();
        EXPECT_EQ(pixel(10, 10), BLACK);
    }
}

TEST_F(PlayFieldTest, TheFrontChipsAndStageFoursHazeCoverTheActors) {
    map_columns = 16;
    map_rows = 11;
    map_front_layer[0] = 0;
    map_front_images[0] = picture(40, WHITE);
    place_actor(map_enemy_pool, 0, 20, 20);
    map_enemy_images[0][0] = picture(20, RED);
    draw_play_frame();
    EXPECT_EQ(pixel(20, 20), WHITE);
    stage_number = 4;
    stage_timeline = 128;
    clear_screen();
    draw_map_front_layer();
    EXPECT_NEAR(red_of(pixel(300, 300)), 108 * 128 / 255, 1);
}

struct TileCase {
    double scroll_x, scroll_y;
    int divisor;
    int x, y;
    uint32_t colour;
};

// A two-by-one background (red, green) repeats in both directions and
// scrolls at a fraction of the camera.
TEST_F(PlayFieldTest, BackgroundTilesRepeatAndScrollByTheParallaxDivisor) {
    background_columns = 2;
    background_rows = 1;
    far_background_layer[0] = 0;
    far_background_layer[1] = 1;
    far_background_images[0] = picture(80, RED);
    far_background_images[1] = picture(80, GREEN);
    const TileCase cases[] = {
        {0, 0, 1, 10, 10, RED},        {0, 0, 1, 90, 10, GREEN},    {0, 0, 1, 170, 400, RED},  // both directions repeat
        {-200, 0, 2, 30, 10, GREEN},                                 // moved by 100: column 1 at -20..60
        {-200, 0, 2, 70, 10, RED},     {-200, -40, 4, 10, 10, RED},  // moved by 50 and 10
        {-200, -40, 4, 40, 10, GREEN}, {-200, -40, 4, 10, 79, RED},  // the next row repeats row 0
        {200, 0, 2, 10, 10, RED},  // left of the origin: columns -2 and -1 repeat 0 and 1
        {200, 0, 2, 50, 10, GREEN},    {200, 0, 2, 105, 10, RED},   {0, 200, 2, 10, 10, RED},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll_x << "," << c.scroll_y << " divisor " << c.divisor);
        clear_screen();
        scroll_x = c.scroll_x;
        scroll_y = c.scroll_y;
        draw_far_background(c.divisor);
        EXPECT_EQ(pixel(c.x, c.y), c.colour);
    }
    // The shake moves the tiles with the camera's offset.
    screen_shake.offset_x = 5;
    scroll_x = scroll_y = 0;
    clear_screen();
    draw_far_background(1);
    EXPECT_EQ(pixel(84, 10), RED);
    EXPECT_EQ(pixel(85, 10), GREEN);
}

TEST_F(PlayFieldTest, BackgroundFadeAndEmptyBackgrounds) {
    background_columns = 1;
    background_rows = 1;
    far_background_layer[0] = 0;
    middle_background_layer[0] = 0;
    far_background_images[0] = picture(80, RED);
    middle_background_images[0] = picture(80, 40, GREEN, MAGENTA);  // half transparent
    background_picture = picture(40, BLUE);
    draw_background_layer(1);
    draw_background_layer(2);
    EXPECT_EQ(pixel(10, 10), GREEN);
    EXPECT_EQ(pixel(60, 10), RED);
    EXPECT_EQ(pixel(60, 60), RED) << "cells lie 80 apart, whatever the picture's size";
    EXPECT_EQ(pixel(10, 90), GREEN);
    // From fade 2 the picture replaces the far tiles and the middle layer goes.
    background_fade = 2;
    clear_screen();
    draw_background_layer(1);
    draw_background_layer(2);
    EXPECT_EQ(pixel(10, 10), BLUE);
    EXPECT_EQ(pixel(60, 10), BLACK);
    // A still far background is one screen of cells at fixed places.
    background_fade = 0;
    far_background_scroll = 0;
    scroll_x = -1000;
    clear_screen();
    draw_background_layer(1);
    EXPECT_EQ(pixel(639, 419), RED);
    // An empty background draws nothing.
    background_columns = 0;
    far_background_scroll = 1;
    clear_screen();
    draw_background_layer(1);
    draw_background_layer(2);
    EXPECT_EQ(pixel(10, 10), BLACK);
}

// ---- pools -------------------------------------------------------------------

TEST_F(PlayFieldTest, ActorPartsBlendBrightnessAndHitFlash) {
    part_images[2][1] = picture(10, 0x804020);
    map_enemy_images[0][0] = picture(10, 0x804020);
    Actor& actor = place_actor(map_enemy_pool, 0, 200, 200);
    actor.frame = -1;  // no body
    actor.back_part_count = 3;
    struct PartPlace {
        double x;
        int16_t blend, brightness, hit_flash;
    };
    const PartPlace places[3] = {{100, 128, 256, 0}, {150, 256, 128, 0}, {250, 256, 256, 64}};
    for (int i = 0; i < 3; ++i) {
        ActorPart& part = actor.back_parts[i];
        part.state = STATE_ACTIVE;
        part.type = 2;
        part.frame = 1;
        part.x = places[i].x;
        part.y = 200;
        part.draw_margin_x = -1;
        part.blend = places[i].blend;
        part.brightness = places[i].brightness;
        part.hit_flash = places[i].hit_flash;
    }
    // A part that is still new, and one past the count, are not drawn.
    actor.back_parts[3] = actor.back_parts[0];
    actor.back_parts[3].x = 300;
    actor.front_part_count = 1;
    actor.front_parts[0] = actor.back_parts[0];
    actor.front_parts[0].state = STATE_NEW;
    actor.front_parts[0].x = 350;
    draw_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT, DRAW_MAP_ENEMIES, DRAW_EVERY_SLOT);
    EXPECT_NEAR(red_of(pixel(100, 200)), 0x80 * 128 / 255, 1);        // alpha 128
    EXPECT_NEAR(red_of(pixel(150, 200)), 0x80 * 128 / 255, 1);        // brightness 128
    EXPECT_NEAR(red_of(pixel(250, 200)), 0x80 + 0x80 * 64 / 255, 1);  // flash: additive again
    EXPECT_EQ(pixel(300, 200), BLACK);
    EXPECT_EQ(pixel(350, 200), BLACK);
    // The actor's own flash lights every part; an actor off the view hides them.
    actor.hit_flash = 128;
    clear_screen();
    draw_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT, DRAW_MAP_ENEMIES, DRAW_EVERY_SLOT);
    EXPECT_NEAR(red_of(pixel(250, 200)), 0x80 + 0x80 * 128 / 255, 1);
    EXPECT_NEAR(red_of(pixel(100, 200)), 0x80 * 128 / 255 + 0x80 * 128 / 255, 1);
    actor.x = 2000;
    clear_screen();
    draw_actor_pool(map_enemy_pool, MAP_ENEMY_COUNT, DRAW_MAP_ENEMIES, DRAW_EVERY_SLOT);
    EXPECT_EQ(pixel(100, 200), BLACK);
}

TEST_F(PlayFieldTest, BodiesByPool) {
    // Spawned units use their blend and draw offset; map enemies ignore the
    // blend; scenery has neither the offset nor the flash.
    spawned_unit_images[1][2] = picture(10, WHITE);
    map_enemy_images[1][2] = picture(10, WHITE);
    scenery_images[1][2] = picture(10, WHITE);
    Actor* pools[3] = {spawned_unit_pool, map_enemy_pool, scenery_pool};
    const int types[3] = {DRAW_SPAWNED_UNITS, DRAW_MAP_ENEMIES, DRAW_SCENERY};
    const int expected_red[3] = {64, 255, 64};
    const int offset_seen[3] = {1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "draw type " << types[i]);
        clear_screen();
        Actor& actor = place_actor(pools[i], 1, 100, 100);
        actor.type = 1;
        actor.frame = 2;
        actor.blend = 64;
        actor.draw_offset_y = 30;
        draw_actor_pool(pools[i], 32, types[i], DRAW_EVERY_SLOT);
        const int y = offset_seen[i] ? 130 : 100;
        EXPECT_NEAR(red_of(pixel(100, y)), expected_red[i], 1);
    }
}

TEST_F(PlayFieldTest, EffectsItemsAndBanners) {
    effect_images[2][3] = picture(10, 0x808080);
    Effect& added = place_effect(10, 100, 100, 2);
    added.frame = 3;
    added.blend = 1;
    added.alpha = 128;
    Effect& alpha = place_effect(11, 200, 100, 2);
    alpha.frame = 3;
    alpha.blend = 2;
    alpha.alpha = 128;
    place_effect(12, 300, 100, 2).state = STATE_DYING;  // only state 2 is drawn
    Effect& big = place_effect(EFFECT_LAYER_SIZE + 1, 400, 100, 2);
    big.frame = 3;
    big.scale = 2.0;
    draw_effect_layer(0);
    EXPECT_NEAR(red_of(pixel(100, 100)), 64, 1);
    EXPECT_NEAR(red_of(pixel(200, 100)), 64, 1);
    EXPECT_EQ(pixel(300, 100), BLACK);
    EXPECT_EQ(pixel(409, 100), BLACK) << "the upper layer is a layer of its own";
    draw_effect_layer(EFFECT_LAYER_SIZE);
    EXPECT_EQ(pixel(409, 100), 0x808080u);

    item_images[3][1] = picture(10, GREEN);
    item_container_images[2] = picture(10, BLUE);
    info_banner_images[5] = picture(10, RED);
    Item& item = item_pool[4];
    item.state = STATE_ACTIVE;
    item.type = 3;
    item.frame = 1;
    item.x = 100;
    item.y = 300;
    item.draw_margin_x = item.draw_margin_y = 10;
    item_pool[5] = item;
    item_pool[5].type = 9;  // a switchable hazard: not drawn here
    item_pool[5].x = 150;
    ItemContainer& box = item_container_pool[0];
    box.state = STATE_ACTIVE;
    box.frame = 2;
    box.x = 200;
    box.y = 300;
    box.draw_margin_x = box.draw_margin_y = 10;
    InfoBanner& fixed = info_banner_pool[0];
    fixed.state = STATE_ACTIVE;
    fixed.type = 5;
    fixed.x = 300;
    fixed.y = 300;
    fixed.screen_fixed = 1;
    InfoBanner& hidden = info_banner_pool[1];
    hidden = fixed;
    hidden.x = 400;
    hidden.hidden = 1;
    scroll_x = -1000;  // the fixed banner stays on the screen; world things move away
    clear_screen();
    draw_items();
    draw_info_banners();
    EXPECT_EQ(pixel(301, 301), RED);
    EXPECT_EQ(pixel(401, 301), BLACK);
    scroll_x = 0;
    clear_screen();
    draw_items();
    draw_info_banners();
    EXPECT_EQ(pixel(100, 300), GREEN);
    EXPECT_EQ(pixel(150, 300), BLACK);
    EXPECT_EQ(pixel(200, 300), BLUE);
    EXPECT_EQ(pixel(299, 299), BLACK) << "a fixed banner hangs from its top-left corner";
}

// Beam segments of one part share one band: it is drawn for the first live
// segment only, and the part remembers it until the driver clears the flag.
TEST_F(PlayFieldTest, ABeamIsDrawnOncePerPart) {
    laser_images[1] = picture(16, 0xc80000);
    enemy_bullet_images[3][8] = picture(4, 0x000064);
    for (int frame = 9; frame < 12; ++frame) enemy_bullet_images[3][frame] = enemy_bullet_images[3][8];
    Actor& owner = place_actor(map_enemy_pool, 0, 500, 200);
    owner.frame = -1;
    for (int slot = 0; slot < 3; ++slot) {
        EnemyBullet& b = enemy_bullet_pool[slot];
        b.state = STATE_ACTIVE;
        b.kind = 3;
        b.frame = -1;
        b.alpha = 200;
        b.additive = 1;
        b.scale_percent = 100;
        b.flash_frame = 99;
        b.x = 300;
        b.y = 200;
        b.angle = 0;
        b.start_x = 100;
        b.start_y = 200;
        b.beam_end_x = 300;
        b.beam_end_y = 200;
        b.beam_image = 1;
        b.beam_half_width = 10;
        b.owner_pool = POOL_MAP_ENEMY;
        b.owner_slot = 0;
        b.owner_parts = OWNER_FRONT_PARTS;
        b.owner_part = slot < 2 ? 4 : 5;  // two segments of part 4, one of part 5
    }
    enemy_bullet_pool[2].start_y = enemy_bullet_pool[2].beam_end_y = 300;
    choose_beam_glows();  // the logic, once the frame's updates are done
    EXPECT_EQ(owner.front_parts[4].glow_drawn, 1);
    EXPECT_EQ(owner.front_parts[5].glow_drawn, 1);
    EXPECT_TRUE(shows_beam_glow(0));
    EXPECT_FALSE(shows_beam_glow(1)) << "the part's second segment";
    EXPECT_TRUE(shows_beam_glow(2));
    const std::vector<uint8_t> pool_before = bytes_of(enemy_bullet_pool, sizeof enemy_bullet_pool);
    const std::vector<uint8_t> owner_before = bytes_of(&owner, sizeof owner);
    for (int drawn = 0; drawn < 2; ++drawn) {
        SCOPED_TRACE(drawn);
        clear_screen();
        draw_enemy_bullets();
        const int strength = 2 * 200 - 254;  // 146
        EXPECT_NEAR(red_of(pixel(200, 200)), 0xc8 * strength / 255, 2);
        EXPECT_NEAR(red_of(pixel(200, 300)), 0xc8 * strength / 255, 2);
        EXPECT_EQ(red_of(pixel(200, 215)), 0) << "the band is 10 px each side";
        EXPECT_NE(pixel(300, 200) & 0xff, 0u) << "the end glow";
        EXPECT_EQ(bytes_of(enemy_bullet_pool, sizeof enemy_bullet_pool), pool_before) << "the drawing changes nothing";
        EXPECT_EQ(bytes_of(&owner, sizeof owner), owner_before) << "the drawing changes nothing";
    }
    // The parts keep their mark until the driver runs their handlers: the
    // next frame's choice finds them marked and shows nothing.
    choose_beam_glows();
    clear_screen();
    draw_enemy_bullets();
    EXPECT_EQ(pixel(200, 200), BLACK);
    EXPECT_EQ(pixel(200, 300), BLACK);
    // Out of the drawing's margin a segment shows nothing, and leaves the part unmarked.
    owner.front_parts[4].glow_drawn = 0;
    owner.front_parts[5].glow_drawn = 0;
    enemy_bullet_pool[2].x = 640 + 121;
    choose_beam_glows();
    EXPECT_FALSE(shows_beam_glow(2));
    EXPECT_EQ(owner.front_parts[5].glow_drawn, 0);
    enemy_bullet_pool[2].x = 640 + 120;
    choose_beam_glows();
    EXPECT_TRUE(shows_beam_glow(2));
    // A segment without a valid owner draws no beam and touches nothing.
    owner.front_parts[4].glow_drawn = 0;
    enemy_bullet_pool[0].owner_part = -1;
    enemy_bullet_pool[1].owner_parts = NO_OWNER_LIST;
    choose_beam_glows();
    EXPECT_FALSE(shows_beam_glow(0));
    EXPECT_FALSE(shows_beam_glow(1));
    EXPECT_EQ(owner.front_parts[4].glow_drawn, 0);
    clear_screen();
    draw_enemy_bullets();
    EXPECT_EQ(pixel(200, 200), BLACK);
}

TEST_F(PlayFieldTest, EnemyBulletsScaleRotateAndFlash) {
    enemy_bullet_images[2][4] = picture(20, 4, WHITE, WHITE);
    enemy_bullet_images[2][1] = picture(6, GREEN);
    EnemyBullet& b = enemy_bullet_pool[9];
    b.state = STATE_ACTIVE;
    b.kind = 2;
    b.frame = 4;
    b.alpha = 255;
    b.scale_percent = 200;
    b.rotate_sprite = 1;
    b.angle = 256;  // a quarter turn: the 20-px bar stands upright
    b.x = 100;
    b.y = 100;
    b.flash_frame = 1;
    b.start_x = 300;
    b.start_y = 100;
    b.beam_end_x = -9999;
    draw_enemy_bullets();
    EXPECT_EQ(pixel(100, 100 + 18), WHITE);  // 40 px long at 200 %
    EXPECT_EQ(pixel(100 + 18, 100), BLACK);
    EXPECT_EQ(pixel(300, 100), GREEN);  // the muzzle flash
    // Alpha 0 hides the bullet but not its flash; off the view by more than 120 nothing.
    b.alpha = 0;
    clear_screen();
    draw_enemy_bullets();
    EXPECT_EQ(pixel(100, 118), BLACK);
    EXPECT_EQ(pixel(300, 100), GREEN);
    b.x = -130;
    clear_screen();
    draw_enemy_bullets();
    EXPECT_EQ(pixel(300, 100), BLACK);
}

TEST_F(PlayFieldTest, APlayerBeamTipDrawsItsBandFromTheMuzzle) {
    laser_beam_image = picture(16, 0xc80000);
    player_shot_images[3][1][5] = picture(4, GREEN);
    PlayerShot& s = player_shot_pool[20];
    s.state = STATE_ACTIVE;
    s.kind = 3;
    s.image_level = 1;
    s.frame = 5;
    s.age = 1;
    s.trail = 1;
    s.additive = 1;
    s.alpha = 255;
    s.scale = 1.0;
    s.angle = 0;
    s.x = 400;
    s.y = 200;
    s.spawn_x = 100;
    s.spawn_y = 200;
    s.muzzle_frame = 99;
    draw_player_shots();
    EXPECT_NEAR(red_of(pixel(250, 200)), 0xc8, 1);
    EXPECT_NEAR(red_of(pixel(250, 239)), 0xc8, 1);
    EXPECT_EQ(red_of(pixel(250, 241)), 0);
    EXPECT_EQ(pixel(400, 200) & 0xff00, 0xff00u);  // the tip sprite, additive over the band
    s.alpha = 127;                                 // 2 x 127 - 254 = 0: no band
    laser_beam_image = 0;
    clear_screen();
    draw_player_shots();
    EXPECT_EQ(pixel(250, 200), BLACK);
    laser_beam_image = 0;
}

// ---- the mech ----------------------------------------------------------------

class MechSpriteTest : public PlayFieldTest {
protected:
    void SetUp() override {
        PlayFieldTest::SetUp();
        player.x = 300;
        player.y = 200;
        player.hit_points = 100;
        player.shield_intact = 1;
        player.special_weapon = SPECIAL_CLUSTER_BOMB;
        player_torso_images[0] = player_torso_images[3] = torso_;
        player_torso_images[1] = player_torso_images[2] = torso_;
        player_waist_images[0] = player_waist_images[1] = player_waist_images[2] = player_waist_images[3] = waist_;
        player_arm_images[1][0] = player_arm_images[1][1] = arm_;
        player_arm_images[0][0] = player_arm_images[0][1] = shield_;
        player_gun_images[0] = player_gun_images[1] = gun_;
        player_leg_images[0][2] = near_left_;
        player_leg_images[0][12] = near_right_;
        player_leg_images[1][3] = far_left_;
        player_leg_images[1][13] = far_right_;
        player.leg_frame_a = 2;
        player.leg_frame_b = 3;
    }

    static void SetUpTestSuite() {
        PlayFieldTest::SetUpTestSuite();
        torso_ = picture(40, GREY);
        waist_ = picture(8, ORANGE);
        arm_ = picture(6, RED);
        shield_ = picture(4, WHITE);
        gun_ = picture(6, BLUE);
        near_left_ = picture(6, GREEN);
        near_right_ = picture(6, CYAN);
        far_left_ = picture(6, YELLOW);
        far_right_ = picture(6, PURPLE);
        dash_ = picture(16, 8, RED, BLUE);
    }

    static int torso_, waist_, arm_, shield_, gun_, near_left_, near_right_, far_left_, far_right_, dash_;
};
int MechSpriteTest::torso_, MechSpriteTest::waist_, MechSpriteTest::arm_, MechSpriteTest::shield_, MechSpriteTest::gun_,
    MechSpriteTest::near_left_, MechSpriteTest::near_right_, MechSpriteTest::far_left_, MechSpriteTest::far_right_,
    MechSpriteTest::dash_;

struct FacingCase {
    int16_t facing;
    uint32_t at_shoulder;  // the second arm over or under the torso, or only the torso
    uint32_t at_gun;       // the gun, pushed back 12 px along the aim
    uint32_t near_leg, far_leg;
};

TEST_F(MechSpriteTest, PiecesStackByFacing) {
    // gait 0: both shoulders sit at (x -+ 5, y - 6); the legs at x + 8, y + 20.
    const FacingCase cases[] = {
        {3, GREY, BLUE, CYAN, PURPLE},    // right: second arm under the body, gun over it
        {0, WHITE, GREY, GREEN, YELLOW},  // left: the gun under, the arms (shield on top) over
        {1, GREY, GREY, GREY, GREY},      // turning: only the torso and waist
        {2, GREY, GREY, GREY, GREY},
    };
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << c.facing);
        SetUp();
        player.facing = c.facing;
        player.gun_recoil = 12;
        player.aim_angle = c.facing == 0 ? 512 : 0;
        const double shoulder_x = get_arm_pivot_x(0), shoulder_y = get_arm_pivot_y(0);
        draw_player();
        EXPECT_EQ(pixel(static_cast<int>(shoulder_x), static_cast<int>(shoulder_y)), c.at_shoulder);
        const int gun_x = static_cast<int>(c.facing == 0 ? shoulder_x + 12 : shoulder_x - 12);
        EXPECT_EQ(pixel(gun_x, static_cast<int>(shoulder_y)), c.at_gun);
        EXPECT_EQ(pixel(308, 220), c.near_leg == GREY ? BLACK : c.near_leg);
        EXPECT_EQ(pixel(300, 211), ORANGE) << "the waist";
        // The far leg lies under the near one: hide the near leg to see it.
        player_leg_images[0][2] = player_leg_images[0][12] = 0;
        clear_screen();
        draw_player();
        EXPECT_EQ(pixel(308, 220), c.far_leg == GREY ? BLACK : c.far_leg);
    }
}

TEST_F(MechSpriteTest, LegsSwingWithTheGaitAndLiftWhileMoving) {
    player.facing = 3;
    player.gait_a = 0;    // near leg at x + 8, y + 20
    player.gait_b = 600;  // far leg at x + 8 cos(600) = x - 6.9, two up while moving
    draw_player();
    EXPECT_EQ(pixel(308, 222), CYAN);
    EXPECT_EQ(pixel(293, 222), PURPLE);
    player.motion_code = 1;
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(293, 220), PURPLE);
    EXPECT_EQ(pixel(293, 221), BLACK);
    EXPECT_EQ(pixel(308, 222), CYAN) << "gait 0 lifts nothing";
    player.air_pose = 1;  // legs hang 5 lower in the air
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(308, 227), CYAN);
    EXPECT_EQ(pixel(308, 221), BLACK);
}

TEST_F(MechSpriteTest, ArmFramesFollowTheMeleeActionAndTheShieldBlinks) {
    player.facing = 0;
    player.action = 7;  // frame pair 2 * (7 / 3) = 4; facing left uses the even frame
    player_arm_images[1][4] = picture(6, PURPLE);
    player_arm_images[0][4] = 0;
    const int x = static_cast<int>(get_arm_pivot_x(512)), y = static_cast<int>(get_arm_pivot_y(512));
    draw_player();
    EXPECT_EQ(pixel(x, y), PURPLE);
    player.action = -5;  // negative actions use pair 0: the shield arm over the second arm
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(x, y), WHITE);
    player.shield_cooldown = 3;  // odd: the shield blinks off
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(x, y), RED);
    player.shield_cooldown = 0;
    player.shield_intact = 0;  // broken: no shield arm
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(x, y), RED);
}

TEST_F(MechSpriteTest, TheDashFlameIsMirroredWhenMovingRight) {
    player_dash_images[0] = player_dash_images[1] = player_dash_images[2] = player_dash_images[3] = dash_;
    player_torso_images[3] = 0;
    player_waist_images[3] = 0;
    player.facing = 3;
    player.dash_flame = 255;
    player.vx = 3;  // moving right: the flame trails at x - 8, mirrored
    draw_player();
    EXPECT_EQ(pixel(292 - 4, 235), BLUE);
    EXPECT_EQ(pixel(292 + 4, 235), RED);
    player.vx = -3;
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(308 - 4, 235), RED);
    EXPECT_EQ(pixel(308 + 4, 235), BLUE);
    player.airborne_frames = 1;  // no flame in the air
    clear_screen();
    draw_player();
    EXPECT_EQ(pixel(308 - 4, 235), BLACK);
}

// The special weapon's launcher: the cluster bomb and the beam cannon hang
// on the back (only while in use and while the mech lives), the missile pod
// sits on the shoulder, turned half round when facing left. The launcher
// picture is red on its left half, blue on its right.
TEST_F(MechSpriteTest, LaunchersHangOnTheBackOrTheShoulderBySide) {
    struct LauncherCase {
        const char* what;
        int16_t facing, weapon, active, hit_points, pod_angle, beam_angle;
        int image;      // the pod picture under test; the others draw nothing
        double dx, dy;  // the centre from the mech (back pieces) or from the shoulder
        bool on_shoulder;
        uint32_t left, right;
    };
    const LauncherCase cases[] = {
        {"cluster right", 3, SPECIAL_CLUSTER_BOMB, 10, 100, 0, 0, 2, -29, 1, false, RED, BLUE},
        {"cluster left", 0, SPECIAL_CLUSTER_BOMB, 10, 100, 0, 0, 0, 29, 1, false, RED, BLUE},
        {"cluster odd", 3, SPECIAL_CLUSTER_BOMB, 1, 100, 0, 0, 2, -25, 1, false, RED, BLUE},
        {"cluster idle", 3, SPECIAL_CLUSTER_BOMB, 0, 100, 0, 0, 2, -29, 1, false, BLACK, BLACK},
        {"cluster dead", 3, SPECIAL_CLUSTER_BOMB, 10, 0, 0, 0, 2, -29, 1, false, BLACK, BLACK},
        {"cluster turned", 3, SPECIAL_CLUSTER_BOMB, 10, 100, 512, 0, 2, -29, 1, false, BLUE, RED},
        {"cannon right", 3, SPECIAL_BEAM_CANNON, 5, 100, 0, 0, 2, 0, -22, false, RED, BLUE},
        {"cannon barrel", 3, SPECIAL_BEAM_CANNON, 5, 100, 0, 512, 3, 0, -22, false, BLUE, RED},
        {"cannon left", 0, SPECIAL_BEAM_CANNON, 5, 100, 512, 0, 0, 0, -22, false, BLUE, RED},
        {"pod right", 3, SPECIAL_MISSILE_POD, 0, 100, 0, 0, 2, -5, -8, true, RED, BLUE},
        {"pod left", 0, SPECIAL_MISSILE_POD, 0, 100, 0, 0, 0, 5, -8, true, BLUE, RED},
        {"pod barrel", 0, SPECIAL_MISSILE_POD, 0, 100, 0, 0, 1, 5, -8, true, RED, BLUE},
        {"pod turning", 1, SPECIAL_MISSILE_POD, 0, 100, 0, 0, 2, -5, -8, true, BLACK, BLACK},
    };
    const int launcher = picture(16, 8, RED, BLUE);
    for (const LauncherCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        clear_image_tables();  // only the launcher under test is drawn
        player_pod_images[c.image] = launcher;
        player.facing = c.facing;
        player.special_weapon = c.weapon;
        player.special_active = c.active;
        player.hit_points = c.hit_points;
        player.pod_angle = c.pod_angle;
        player.beam_angle = c.beam_angle;
        double cx = player.x + c.dx, cy = player.y + c.dy;
        if (c.weapon == SPECIAL_BEAM_CANNON) cx += get_beam_cannon_offset_x();
        if (c.on_shoulder) {
            const int16_t phase = c.facing == 0 ? 512 : 0;
            cx = get_arm_pivot_x(phase) + c.dx;
            cy = get_arm_pivot_y(phase) + c.dy;
        }
        draw_player();
        EXPECT_EQ(pixel(static_cast<int>(cx) - 4, static_cast<int>(cy)), c.left);
        EXPECT_EQ(pixel(static_cast<int>(cx) + 4, static_cast<int>(cy)), c.right);
    }
}

// The shield's glow lights where the last shot struck, additively at its
// strength, its frame stepping every four flash frames.
TEST_F(MechSpriteTest, TheShieldGlowLightsWhereTheShieldWasStruck) {
    struct GlowCase {
        uint8_t shield_up;
        int16_t glow, flash_frame;
        int red;
    };
    const GlowCase cases[] = {{1, 128, 5, 128}, {1, 255, 7, 255}, {1, 0, 5, 0}, {0, 255, 5, 0}, {1, 255, 3, 0}};
    const int glow = picture(8, RED);
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "up " << int{c.shield_up} << " glow " << c.glow << " frame "
                                        << c.flash_frame);
        SetUp();
        player_shield_glow_images[1] = glow;
        player.shield_up = c.shield_up;
        player.shield_glow = c.glow;
        player.shield_flash_frame = c.flash_frame;
        player.shield_hit_x = 450;
        player.shield_hit_y = 300;
        draw_player();
        EXPECT_NEAR(red_of(pixel(450, 300)), c.red, 1);
    }
}

TEST_F(MechSpriteTest, NothingOnOddInvulnerableFramesNorWithoutControl) {
    struct BlinkCase {
        int32_t invulnerable;
        int16_t phase;
        bool drawn;
    };
    const BlinkCase cases[] = {{0, PHASE_PLAY, true},   {1, PHASE_PLAY, false},       {2, PHASE_PLAY, true},
                               {59, PHASE_PLAY, false}, {0, PHASE_NO_CONTROL, false}, {0, PHASE_TRANSPORT, true}};
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "invulnerable " << c.invulnerable << " phase " << c.phase);
        clear_screen();
        player.invulnerable_frames = c.invulnerable;
        stage_phase = c.phase;
        player.aim_angle = 1030;
        draw_player();
        EXPECT_EQ(pixel(300, 195), c.drawn ? GREY : BLACK);
        EXPECT_EQ(player.aim_angle, 1030) << "the drawing changes no state";
        update_shown_mech();  // the logic keeps the aim wrapped while the mech is shown
        EXPECT_EQ(player.aim_angle, c.drawn ? 6 : 1030);
    }
}

TEST_F(MechSpriteTest, TheBoosterFlameFollowsTheHeat) {
    struct FlameCase {
        uint8_t boosting;
        int16_t heat;
        int16_t before;
        int32_t frame;
        int16_t after;
    };
    const FlameCase cases[] = {
        {1, 9, 0, 10, 2},                    // heating: heat / 4
        {1, 16, 0, 10, 4},                   // hot: 3 + (frame / 2) % 2
        {1, 16, 0, 12, 3}, {0, 0, 3, 9, 2},  // cooling on every third frame
        {0, 0, 3, 10, 3},  {0, 0, 0, 9, 0},
    };
    for (const FlameCase& c : cases) {
        player.facing = 3;
        player.boosting = c.boosting;
        player.boost_heat = c.heat;
        player.boost_flame_frame = c.before;
        play_frame = c.frame;
        draw_player();
        EXPECT_EQ(player.boost_flame_frame, c.before) << "the drawing changes no state";
        update_shown_mech();
        EXPECT_EQ(player.boost_flame_frame, c.after);
    }
    // Not shown (blinking, turning, out of armour): the flame's frame stays.
    const struct {
        int32_t invulnerable;
        int16_t facing;
        int16_t armour;
    } hidden[] = {{1, 3, 100}, {0, 1, 100}, {0, 2, 100}, {0, 3, 0}};
    for (const auto& h : hidden) {
        SCOPED_TRACE(testing::Message() << "invulnerable " << h.invulnerable << " facing " << h.facing);
        player.invulnerable_frames = h.invulnerable;
        player.facing = h.facing;
        player.hit_points = h.armour;
        player.boosting = 1;
        player.boost_heat = 9;
        player.boost_flame_frame = 0;
        update_shown_mech();
        EXPECT_EQ(player.boost_flame_frame, 0);
    }
}

}  // namespace
