// The stage-5 flight's invisible scripts: the item dropper and the two wave
// scripts. Each acts on stage_timeline as the stage events count it down and
// keeps the previous frame's value in substate, so that a value that holds
// for eight frames triggers its action only on the first of them.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "stages/stage5/handlers.h"
#include "world/fmf_map.h"
#include "world/items.h"

using namespace enemy_steps;

namespace {

// Set-up.
constexpr int32_t SCRIPT_ACTIVE_X = 4000, SCRIPT_ACTIVE_Y = 8000;
constexpr int16_t FIRST_FORMATION_SLOT_ABOVE = 84;
constexpr int32_t PREVIOUS_TIMELINE_AT_START = 120;
constexpr int32_t FIRST_HEIGHT = 100;

// The item dropper.
struct Drop {
    int32_t timeline;
    int32_t container_type;
    double x;
};
constexpr Drop DROPS[] = {
    {440, 3, 440},  {400, 2, 800},  {360, 4, 1120},  {200, 2, 600},  {160, 0, 960},
    {-100, 3, 320}, {-140, 2, 760}, {-180, 4, 1240}, {-260, 2, 560}, {-300, 0, 1040},
};
constexpr double DROP_ABOVE_VIEW = 40.0;
constexpr double CONTAINER_BOTTOM = 20.0;
constexpr int32_t DROPPER_ENDS_BELOW = -300;

// Common units of the second sheet set.
constexpr int16_t HOVER_PLATFORM = 5, GUNSHIP = 6, BOMB = 7;
constexpr int16_t FLYER = 3, CRAWLER = 4;
constexpr int16_t FLYER_CAP = 3, CRAWLER_CAP = 2;
constexpr int16_t FLY_LEFT = 512, FLY_RIGHT = 0, BOMB_ANGLE = 192;
constexpr double RIGHT_OF_VIEW = 720.0, LEFT_OF_VIEW = -80.0;
constexpr int BOMBS = 4;
constexpr int BOMB_HANGS = 3;

// The first wave script.
constexpr int32_t FIRST_STARTS_AT = 440, FIRST_ENDS_BELOW = 100;
constexpr int32_t PLATFORM_AT[] = {260, 205, 150};
constexpr double PLATFORM_X = 760.0, PLATFORM_Y = 168.0;
constexpr int32_t FIRST_FORMATION_AT[] = {175, 115};
constexpr double FIRST_FORMATION_X = 830.0, FIRST_FORMATION_Y = 90.0;
constexpr int16_t FIRST_BOMB_PATTERN = 2, FIRST_BOMB_PATTERN_STEP = 15;
struct Window {
    int32_t above, below;  // bounds excluded
};
constexpr Window FLYER_WINDOWS[] = {{360, 440}, {280, 320}, {190, 230}, {100, 140}};
constexpr Window RIGHT_CRAWLER_WINDOWS[] = {{290, 360}, {110, 180}};
constexpr Window LEFT_CRAWLER_WINDOW = {200, 270};
constexpr int16_t FLYER_PERIOD = 150, FLYER_LEFT_AT = 75, CRAWLER_PERIOD = 180;
constexpr int32_t HEIGHT_STEP = 80, RIGHT_HEIGHT_TOP = 260, LEFT_HEIGHT_TOP = 280, HEIGHT_RESTART = 40;

// The second wave script.
constexpr int32_t SECOND_STARTS_AT = -100, SECOND_ENDS_BELOW = -300;
constexpr int32_t SECOND_FORMATION_AT[] = {-130, -150, -170, -190, -210, -230};
constexpr double SECOND_FORMATION_RIGHT_OF_MAP = 190.0, SECOND_FORMATION_Y = 2760.0;
constexpr int16_t SECOND_BOMB_PATTERN_STEP = 20;
constexpr Window SECOND_CRAWLER_WINDOWS[] = {{-180, -100}, {-280, -200}};

Actor& script(int slot) { return map_enemy_pool[slot]; }

void start_script(int slot, int16_t pattern, int32_t substate, int32_t subtimer) {
    Actor& a = script(slot);
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, 0);
    a.frame = 0;
    clear_actor_hit_circles(map_enemy_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    set_boxes(a, SCRIPT_ACTIVE_X, SCRIPT_ACTIVE_Y, 0, 0);
    a.foot_height = 0.0;
    a.facing = ACTOR_FACING_LEFT;
    a.pattern = pattern;
    a.substate = substate;
    a.subtimer = subtimer;
}

bool becomes(const Actor& a, int32_t value) { return stage_timeline == value && a.substate != value; }

bool inside(const Window& w) { return stage_timeline > w.above && stage_timeline < w.below; }

double right_of_view() { return -scroll_x + RIGHT_OF_VIEW; }
double left_of_view() { return -scroll_x + LEFT_OF_VIEW; }

// A gunship and its four bombs, written into the next five fixed slots
// counting down, whatever those slots held.
void send_formation(Actor& a, double x, double y, int16_t pattern_step) {
    a.pattern = static_cast<int16_t>(a.pattern - 1);
    const int16_t gunship = a.pattern;
    spawn_map_enemy(x, y, GUNSHIP, FLY_RIGHT, gunship);
    for (int i = 0; i < BOMBS; ++i) {
        a.pattern = static_cast<int16_t>(a.pattern - 1);
        const int16_t b = a.pattern;
        spawn_map_enemy(x, y, BOMB, BOMB_ANGLE, b);
        Actor& bomb = map_enemy_pool[b];
        bomb.owner_slot = gunship;
        bomb.pattern = static_cast<int16_t>(FIRST_BOMB_PATTERN + pattern_step * i);
        bomb.subtimer = BOMB_HANGS - i;
    }
}

// The next height above the player, stepping on and wrapping.
int32_t next_height(Actor& a, int32_t top) {
    const int32_t h = a.subtimer;
    a.subtimer += HEIGHT_STEP;
    if (a.subtimer > top) a.subtimer = HEIGHT_RESTART;
    return h;
}

// Units from both sides on one beat, the right one first.
void send_pair(Actor& a, int16_t type, int16_t cap, int16_t period) {
    const int16_t p = scale_interval_by_rank(period);
    if (play_frame % p == scale_interval_by_rank(0)) {
        const int32_t h = next_height(a, RIGHT_HEIGHT_TOP);
        spawn_spawned_unit_capped(right_of_view(), player.y - h, type, FLY_LEFT, cap);
    }
    if (play_frame % p == scale_interval_by_rank(FLYER_LEFT_AT)) {
        const int32_t h = next_height(a, LEFT_HEIGHT_TOP);
        spawn_spawned_unit_capped(left_of_view(), player.y - h, type, FLY_RIGHT, cap);
    }
}

// A crawler as far above the player as the previous frame's timeline value.
void send_crawler(const Actor& a, double x, int16_t angle) {
    if (play_frame % scale_interval_by_rank(CRAWLER_PERIOD) != scale_interval_by_rank(0)) return;
    spawn_spawned_unit_capped(x, player.y - a.substate, CRAWLER, angle, CRAWLER_CAP);
}

void first_waves(Actor& a) {
    for (int32_t at : PLATFORM_AT) {
        if (becomes(a, at)) spawn_map_enemy(-scroll_x + PLATFORM_X, PLATFORM_Y, HOVER_PLATFORM, FLY_RIGHT, NO_SLOT);
    }
    for (int32_t at : FIRST_FORMATION_AT) {
        if (becomes(a, at))
            send_formation(a, -scroll_x + FIRST_FORMATION_X, FIRST_FORMATION_Y, FIRST_BOMB_PATTERN_STEP);
    }
    for (const Window& w : FLYER_WINDOWS) {
        if (inside(w)) send_pair(a, FLYER, FLYER_CAP, FLYER_PERIOD);
    }
    for (const Window& w : RIGHT_CRAWLER_WINDOWS) {
        if (inside(w)) send_crawler(a, right_of_view(), FLY_LEFT);
    }
    if (inside(LEFT_CRAWLER_WINDOW)) send_crawler(a, left_of_view(), FLY_RIGHT);
}

void second_waves(Actor& a) {
    for (int32_t at : SECOND_FORMATION_AT) {
        if (becomes(a, at)) {
            send_formation(a, map_columns * MAP_CELL_SIZE + SECOND_FORMATION_RIGHT_OF_MAP, SECOND_FORMATION_Y,
                           SECOND_BOMB_PATTERN_STEP);
        }
    }
    for (const Window& w : SECOND_CRAWLER_WINDOWS) {
        if (inside(w)) send_pair(a, CRAWLER, CRAWLER_CAP, FLYER_PERIOD);
    }
}

}  // namespace

// Drops ten item containers from above the view at fixed timeline values.
void stage5_item_drop_update(int slot) {
    Actor& a = script(slot);
    if (a.state == STATE_NEW) start_script(slot, 0, 0, 0);
    if (a.state == STATE_ACTIVE) {
        if (stage_timeline < DROPPER_ENDS_BELOW) a.state = STATE_FREE;  // the rest of the frame still runs
        for (const Drop& d : DROPS) {
            if (becomes(a, d.timeline)) {
                spawn_item_container(d.container_type, d.x, -scroll_y - DROP_ABOVE_VIEW, CONTAINER_BOTTOM);
            }
        }
    }
    a.substate = stage_timeline;
}

// Hover platforms, two gunship formations, flyers and crawlers from 440 down to 100.
void stage5_first_waves_update(int slot) {
    Actor& a = script(slot);
    if (a.state == STATE_NEW) start_script(slot, FIRST_FORMATION_SLOT_ABOVE, PREVIOUS_TIMELINE_AT_START, FIRST_HEIGHT);
    if (a.state != STATE_ACTIVE || stage_timeline > FIRST_STARTS_AT) return;
    if (stage_timeline < FIRST_ENDS_BELOW) a.state = STATE_FREE;  // the rest of the frame still runs
    first_waves(a);
    a.substate = stage_timeline;
}

// Six gunship formations and crawlers from -100 down to -300, once the mid-boss is beaten.
void stage5_second_waves_update(int slot) {
    Actor& a = script(slot);
    if (a.state == STATE_NEW) start_script(slot, FIRST_FORMATION_SLOT_ABOVE, PREVIOUS_TIMELINE_AT_START, FIRST_HEIGHT);
    if (a.state != STATE_ACTIVE || stage_timeline > SECOND_STARTS_AT || midboss_done == 0) return;
    if (stage_timeline < SECOND_ENDS_BELOW) a.state = STATE_FREE;  // the rest of the frame still runs
    second_waves(a);
    a.substate = stage_timeline;
}
