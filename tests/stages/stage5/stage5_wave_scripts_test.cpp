// The stage-5 flight's scripts: the ten item drops by timeline value, the two
// wave scripts' formations in their fixed slots, the flyer and crawler
// windows, and the second script's wait for the mid-boss.
#include <vector>

#include "tests/support/stage5_fixture.h"

namespace stage5_test {
namespace {

constexpr int ITEM_DROPPER = 15, FIRST_WAVES = 16, SECOND_WAVES = 17;
constexpr int GUNSHIP = 6, BOMB = 7, HOVER_PLATFORM = 5, FLYER = 3, CRAWLER = 4;

class Stage5Scripts : public Stage5World {
protected:
    // The units the scripts send never run here: each spawn is seen as made.
    void SetUp() override {
        Stage5World::SetUp();
        map_enemy_handlers[HOVER_PLATFORM] = map_enemy_handlers[GUNSHIP] = map_enemy_handlers[BOMB] = nullptr;
        spawned_unit_handlers[FLYER] = spawned_unit_handlers[CRAWLER] = nullptr;
    }

    // The timeline counts down from `from` to `to`, holding each value for
    // eight frames as the flight does; `each` runs after every frame.
    template <typename Each>
    void count_down(int32_t from, int32_t to, Each each) {
        for (int32_t t = from; t >= to; --t) {
            for (int i = 0; i < 8; ++i) {
                stage_timeline = t;
                frame();
                each(t);
            }
        }
    }
};

struct DropRow {
    int32_t timeline;
    int32_t type;
    double x;
};
constexpr DropRow DROP_TABLE[] = {
    {440, 3, 440},  {400, 2, 800},  {360, 4, 1120},  {200, 2, 600},  {160, 0, 960},
    {-100, 3, 320}, {-140, 2, 760}, {-180, 4, 1240}, {-260, 2, 560}, {-300, 0, 1040},
};

TEST_F(Stage5Scripts, TheTenDropsFallFromAboveTheViewOnceEachAtTheirTimelineValue) {
    place(map_enemy_pool, 0, ITEM_DROPPER, 300.0, 2600.0);
    struct Seen {
        int32_t timeline, type;
        double x, y;
    };
    std::vector<Seen> seen;
    int before = 0;
    count_down(480, -310, [&](int32_t t) {
        for (int i = before; i < ITEM_CONTAINER_COUNT && item_container_pool[i].state != STATE_FREE; ++i) {
            const ItemContainer& c = item_container_pool[i];
            seen.push_back({t, c.type, c.x, c.y});
            before = i + 1;
        }
    });
    ASSERT_EQ(seen.size(), 10u);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(DROP_TABLE[i].timeline);
        EXPECT_EQ(seen[i].timeline, DROP_TABLE[i].timeline);
        EXPECT_EQ(seen[i].type, DROP_TABLE[i].type);
        EXPECT_EQ(seen[i].x, DROP_TABLE[i].x);
        EXPECT_EQ(seen[i].y, VIEW_TOP - 40.0);
    }
    EXPECT_EQ(map_enemy_pool[0].state, STATE_FREE);  // gone below -300
}

// Each formation writes a gunship and its four bombs into fixed slots
// counting down from 83, whatever those slots held.
TEST_F(Stage5Scripts, TheFirstScriptsFormationsOverwriteTheirFixedSlots) {
    place(map_enemy_pool, 0, FIRST_WAVES, 300.0, 2600.0);
    Actor& held = place(map_enemy_pool, 80, 2, -9000.0, 100.0);  // never in view
    held.state = STATE_ACTIVE;
    int platforms_seen = 0;
    int32_t first_gunship_at = 0, second_gunship_at = 0;
    count_down(480, 99, [&](int32_t t) {
        if (!first_gunship_at && map_enemy_pool[83].type == GUNSHIP) first_gunship_at = t;
        if (!second_gunship_at && map_enemy_pool[78].type == GUNSHIP) second_gunship_at = t;
        platforms_seen = live_in(map_enemy_pool, 70, HOVER_PLATFORM);
    });
    EXPECT_EQ(first_gunship_at, 175);
    EXPECT_EQ(second_gunship_at, 115);
    EXPECT_EQ(platforms_seen, 3);
    struct BombRow {
        int slot, owner;
        int16_t pattern;
        int32_t subtimer;
    };
    const BombRow bombs[] = {{82, 83, 2, 3}, {81, 83, 17, 2}, {80, 83, 32, 1}, {79, 83, 47, 0},
                             {77, 78, 2, 3}, {76, 78, 17, 2}, {75, 78, 32, 1}, {74, 78, 47, 0}};
    for (const BombRow& b : bombs) {
        SCOPED_TRACE(b.slot);
        const Actor& bomb = map_enemy_pool[b.slot];
        EXPECT_EQ(bomb.type, BOMB);
        EXPECT_EQ(bomb.owner_slot, b.owner);
        EXPECT_EQ(bomb.pattern, b.pattern);
        EXPECT_EQ(bomb.subtimer, b.subtimer);
    }
    EXPECT_EQ(map_enemy_pool[0].state, STATE_FREE);  // gone below 100, from the frame at 99
    EXPECT_EQ(map_enemy_pool[0].pattern, 74);
}

// Flyers come only strictly inside their windows, from both sides, at most
// three alive; the height above the player steps by 80 on every spawn call.
TEST_F(Stage5Scripts, FlyersComeOnlyInsideTheirWindowsAndCrawlersAsHighAsTheTimeline) {
    place(map_enemy_pool, 0, FIRST_WAVES, 300.0, 2600.0);
    struct Spawn {
        int32_t timeline;
        int type;
        double x, height;
    };
    std::vector<Spawn> spawns;
    count_down(440, 100, [&](int32_t t) {
        for (int i = 0; i < SPAWNED_UNIT_COUNT; ++i) {
            Actor& u = spawned_unit_pool[i];
            if (u.state == STATE_FREE) continue;
            if (u.state == STATE_NEW) spawns.push_back({t, u.type, u.x, player.y - u.y});
            u.state = STATE_FREE;
        }
    });
    ASSERT_FALSE(spawns.empty());
    int flyers = 0, crawlers = 0;
    for (const Spawn& s : spawns) {
        SCOPED_TRACE(s.timeline);
        const bool right = s.x == 720.0;
        EXPECT_TRUE(right || s.x == -80.0);
        if (s.type == FLYER) {
            ++flyers;
            const bool in_window = (s.timeline > 360 && s.timeline < 440) || (s.timeline > 280 && s.timeline < 320) ||
                                   (s.timeline > 190 && s.timeline < 230) || (s.timeline > 100 && s.timeline < 140);
            EXPECT_TRUE(in_window);
            EXPECT_EQ(int(s.height) % 20, 0);
            EXPECT_GE(s.height, 40.0);
            EXPECT_LE(s.height, 280.0);
        } else {
            ASSERT_EQ(s.type, CRAWLER);
            ++crawlers;
            // As high as the previous frame's timeline value, on its window's side.
            EXPECT_GE(s.height, s.timeline);
            EXPECT_LE(s.height, s.timeline + 1);
            const bool left_window = s.timeline > 200 && s.timeline < 270;
            EXPECT_EQ(right, !left_window);
        }
    }
    EXPECT_GT(flyers, 4);
    EXPECT_GT(crawlers, 2);
}

TEST_F(Stage5Scripts, TheSecondScriptWaitsForTheMidBoss) {
    struct Case {
        int16_t midboss_done;
        int formations;  // gunships seen
    };
    for (const Case c : {Case{0, 0}, Case{1, 6}}) {
        SCOPED_TRACE(c.midboss_done);
        clear_actor_pools();
        place(map_enemy_pool, 0, SECOND_WAVES, 300.0, 2600.0);
        midboss_done = c.midboss_done;
        int gunships = 0;
        count_down(-90, -310, [&](int32_t) {
            for (int s = 54; s <= 83; ++s) {
                Actor& e = map_enemy_pool[s];
                if (e.type == GUNSHIP && e.state == STATE_NEW) {
                    ++gunships;
                    EXPECT_EQ(e.x, 56 * 40 + 190.0);
                    EXPECT_EQ(e.y, 2760.0);
                    e.state = STATE_ACTIVE;  // seen once
                }
            }
        });
        EXPECT_EQ(gunships, c.formations);
        EXPECT_EQ(map_enemy_pool[0].state, c.midboss_done ? STATE_FREE : STATE_ACTIVE);
        if (c.midboss_done) {
            EXPECT_EQ(map_enemy_pool[54].type, BOMB);  // the sixth formation's last bomb
            EXPECT_EQ(map_enemy_pool[54].pattern, 62);
            EXPECT_EQ(map_enemy_pool[54].owner_slot, 58);
        }
    }
}

// A mid-boss beaten late: the formations whose values have passed are lost,
// and once the timeline has jumped to 1000 the script stays idle.
TEST_F(Stage5Scripts, TheSecondScriptSkipsTheValuesThatPassedBeforeTheMidBoss) {
    place(map_enemy_pool, 0, SECOND_WAVES, 300.0, 2600.0);
    int gunships = 0;
    count_down(-90, -420, [&](int32_t t) {
        if (t == -200) midboss_done = 1;
        for (int s = 54; s <= 83; ++s) {
            Actor& e = map_enemy_pool[s];
            if (e.type == GUNSHIP && e.state == STATE_NEW) {
                ++gunships;
                e.state = STATE_ACTIVE;
            }
        }
    });
    EXPECT_EQ(gunships, 2);  // -210 and -230
    EXPECT_EQ(map_enemy_pool[0].state, STATE_FREE);
}

}  // namespace
}  // namespace stage5_test
