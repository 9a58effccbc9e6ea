// The stage-5 flight's scripts: the ten item drops by timeline value, the two
// wave scripts' formations in their fixed slots, the flyer and crawler
// windows, and the second script's wait for the mid-boss.
#include <vector>

#include "records/maths.h"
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

// Every unit the first script sends over 440 to 100 of the timeline, each
// freed as soon as it is seen (so no cap binds here): flyers only strictly
// inside their windows, from either side, at a height above the player that is
// a multiple of 20 from 40 to 280; crawlers as high as the timeline, from the
// left inside 270 to 200 and from the right elsewhere. The cap and the
// height's step are the next test's.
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

// On normal at rank 0 the beats are r(150) = 225, r(0) = 3 (the floor) and
// r(75) = 112, and r(180) = 270. The units sent stay alive here, so the cap
// binds: after every frame at most three flyers are alive, and three are
// alive from the third spawn (228) until they are shot down at 500.
TEST_F(Stage5Scripts, FlyersComeOnTheirBeatsFromBothSidesAtMostThreeAliveAndTheHeightStepsOnEveryCall) {
    ASSERT_EQ(scale_interval_by_rank(150), 225);
    ASSERT_EQ(scale_interval_by_rank(0), 3);
    ASSERT_EQ(scale_interval_by_rank(75), 112);
    place(map_enemy_pool, 0, FIRST_WAVES, 300.0, 2600.0);
    struct Spawn {
        int play_frame;
        double x, height;
        bool operator==(const Spawn& o) const { return play_frame == o.play_frame && x == o.x && height == o.height; }
    };
    std::vector<Spawn> spawns;
    bool seen[SPAWNED_UNIT_COUNT] = {};
    stage_timeline = 439;  // inside the first window (360 to 440, bounds excluded)
    while (play_frame < 800) {
        const int f = play_frame;
        if (f == 500) {  // the three alive are shot down
            for (int i = 0; i < SPAWNED_UNIT_COUNT; ++i) {
                if (spawned_unit_pool[i].type == FLYER) spawned_unit_pool[i].state = STATE_FREE;
            }
        }
        frame();
        int alive = 0;
        for (int i = 0; i < SPAWNED_UNIT_COUNT; ++i) {
            const Actor& u = spawned_unit_pool[i];
            const bool live = u.state != STATE_FREE && u.type == FLYER;
            alive += live;
            if (live && !seen[i]) {
                spawns.push_back({f, u.x, player.y - u.y});
                EXPECT_EQ(u.angle, u.x > 0.0 ? 512 : 0) << f;
            }
            seen[i] = live;
        }
        // Alive after the frame: one from 3, two from 112, three from 228 to
        // 499; none after the shooting at 500, then one from 562, two from 678,
        // three from 787.
        const int want_alive = f < 3     ? 0
                               : f < 112 ? 1
                               : f < 228 ? 2
                               : f < 500 ? 3
                               : f < 562 ? 0
                               : f < 678 ? 1
                               : f < 787 ? 2
                                         : 3;
        ASSERT_LE(alive, 3) << f;
        EXPECT_EQ(alive, want_alive) << f;
    }
    // Right at 3 of every 225 (h 100, 260), left at 112 (h 180); the calls at
    // 337 (left) and 453 (right) find three alive but still step the height
    // (to 120, then 200).
    const std::vector<Spawn> want = {{3, 720.0, 100.0},   {112, -80.0, 180.0}, {228, 720.0, 260.0},
                                     {562, -80.0, 200.0}, {678, 720.0, 280.0}, {787, -80.0, 40.0}};
    EXPECT_EQ(spawns.size(), want.size());
    for (size_t i = 0; i < spawns.size() && i < want.size(); ++i) {
        EXPECT_EQ(spawns[i].play_frame, want[i].play_frame) << i;
        EXPECT_EQ(spawns[i].x, want[i].x) << i;
        EXPECT_EQ(spawns[i].height, want[i].height) << i;
    }
}

TEST_F(Stage5Scripts, TheFlyerWindowsExcludeTheirBounds) {
    struct Case {
        int32_t timeline;
        bool flyer;
    };
    const Case cases[] = {{440, false}, {439, true},  {361, true},  {360, false}, {320, false},
                          {319, true},  {281, true},  {280, false}, {230, false}, {229, true},
                          {191, true},  {190, false}, {140, false}, {139, true},  {101, true}};
    for (const Case& c : cases) {
        SetUp();
        place(map_enemy_pool, 0, FIRST_WAVES, 300.0, 2600.0);
        stage_timeline = c.timeline;
        frame();         // the script's first frame
        play_frame = 3;  // the right flyer's beat
        frame();
        EXPECT_EQ(live_in(spawned_unit_pool, SPAWNED_UNIT_COUNT, FLYER), c.flyer ? 1 : 0) << c.timeline;
    }
}

// The flyers' beats r(150), r(0) and r(75) by rank: on normal the divisor of
// n * 120 is 80 + rank, so the beat moves at every rank (225 and 112 at rank
// 0, 222 and 111 at rank 1); on hard it is 100 + rank / 3, so ranks 0 to 2
// give 180 and 90 and rank 3 moves them to 178 and 89. r(0) stays 3, the
// floor. Each flyer is freed once seen, so the cap never binds.
TEST_F(Stage5Scripts, TheFlyersBeatMovesAtEveryRankOnNormalAndAtRankThreeNotTwoOnHard) {
    struct Case {
        int16_t difficulty, rank;
        std::vector<int> right, left;  // the play frames of the flyers from each side
    };
    const Case cases[] = {
        {DIFFICULTY_NORMAL, 0, {3, 228}, {112}},
        {DIFFICULTY_NORMAL, 1, {3, 225}, {111}},
        {DIFFICULTY_HARD, 2, {3, 183}, {90}},
        {DIFFICULTY_HARD, 3, {3, 181}, {89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " rank " << c.rank);
        SetUp();
        difficulty = c.difficulty;
        difficulty_rank = c.rank;
        place(map_enemy_pool, 0, FIRST_WAVES, 300.0, 2600.0);
        stage_timeline = 439;  // inside the first window
        std::vector<int> right, left;
        while (play_frame < 240) {
            const int f = play_frame;
            frame();
            for (Actor& u : spawned_unit_pool) {
                if (u.state == STATE_FREE || u.type != FLYER) continue;
                (u.x > 0.0 ? right : left).push_back(f);
                u.state = STATE_FREE;
            }
        }
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(Stage5Scripts, CrawlersComeOnTheirBeatAtMostTwoAliveAsHighAsThePreviousTimeline) {
    ASSERT_EQ(scale_interval_by_rank(180), 270);
    struct Case {
        int32_t timeline;
        double x;  // 0: none
    };
    const Case cases[] = {{359, 720.0}, {291, 720.0}, {290, 0.0},   {269, -80.0}, {201, -80.0},
                          {200, 0.0},   {179, 720.0}, {111, 720.0}, {110, 0.0},   {360, 0.0}};
    for (const Case& c : cases) {
        SetUp();
        place(map_enemy_pool, 0, FIRST_WAVES, 300.0, 2600.0);
        stage_timeline = c.timeline + 1;
        frame();  // the script's first frame
        int spawned_at[3] = {-1, -1, -1};
        int n = 0;
        bool seen[SPAWNED_UNIT_COUNT] = {};
        for (play_frame = 1; play_frame < 3 * 270 + 10;) {
            const int f = play_frame;
            // The value changes on the first beat's frame, which sees the old one as the previous.
            stage_timeline = f < 3 ? c.timeline + 1 : c.timeline;
            frame();
            for (int i = 0; i < SPAWNED_UNIT_COUNT; ++i) {
                const Actor& u = spawned_unit_pool[i];
                const bool live = u.state != STATE_FREE && u.type == CRAWLER;
                if (live && !seen[i] && n < 3) {
                    spawned_at[n++] = f;
                    EXPECT_EQ(u.x, c.x) << c.timeline;
                    // The previous frame's value: the first held one more.
                    EXPECT_EQ(player.y - u.y, n == 1 ? c.timeline + 1 : c.timeline) << c.timeline;
                }
                seen[i] = live;
            }
        }
        if (c.x == 0.0) {
            EXPECT_EQ(n, 0) << c.timeline;
        } else {
            // Beats at 3, 273 and 543 of play: the third finds two alive.
            EXPECT_EQ(n, 2) << c.timeline;
            EXPECT_EQ(spawned_at[0], 3) << c.timeline;
            EXPECT_EQ(spawned_at[1], 273) << c.timeline;
        }
    }
}

}  // namespace
}  // namespace stage5_test
