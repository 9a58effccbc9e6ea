// Item containers, the pick-ups and hazards they drop, and info banners.
#pragma once

#include <cstdint>

constexpr int ITEM_CONTAINER_COUNT = 32;
constexpr int ITEM_COUNT = 256;
constexpr int INFO_BANNER_COUNT = 8;

struct ItemContainer {
    int32_t state;
    int32_t age;
    int32_t type;
    double x, y;
    double vy;
    int16_t landed;
    int32_t hit_points;
    int32_t max_hit_points;
    int32_t frame;
    int16_t radius;
    int32_t margin_x, margin_y;
    int32_t draw_margin_x, draw_margin_y;
    double bottom_extent;
};

struct Item {
    int32_t state;
    int32_t age;
    int32_t type;
    double x, y;
    double vy;
    int16_t frame;
    int16_t half_width;
    int32_t margin_x, margin_y;
    int32_t draw_margin_x, draw_margin_y;
    double half_height;
    int16_t landed;
    double floor_y;
};

struct InfoBanner {
    int32_t state;
    int32_t age;
    int32_t type;
    double x, y;
    int32_t margin_x, margin_y;
    int16_t hidden;
    uint8_t screen_fixed;
};

// Item types: pick-ups 0..4, hazards 5..10.
enum {
    ITEM_SMALL_REPAIR = 0,
    ITEM_SMALL_TIME = 1,
    ITEM_POWER = 2,
    ITEM_LARGE_REPAIR = 3,
    ITEM_LARGE_TIME = 4,
    ITEM_HAZARD_GROUND = 5,    // and 6
    ITEM_HAZARD_HANGING = 7,   // and 8: 45 px below its marker
    ITEM_SWITCHED_GROUND = 9,  // stage_event_value switches it off
    ITEM_SWITCHED_HANGING = 10,
    ITEM_TYPE_COUNT = 11,
};
constexpr int CONTAINER_TYPE_COUNT = 5;  // containers drop the pick-ups 0..4

// Banner types 0..25 have a picture: 0..11 the bonus banners (column + 3 x
// difficulty), 12 power up, 13 and 14 time, 15 and 16 the screen signs, 17..25
// three animated warnings of three cells each.
enum {
    BANNER_BONUS_COLUMNS = 3,
    BANNER_POWER_UP = 12,
    BANNER_TIME_SMALL = 13,
    BANNER_TIME_LARGE = 14,
    BANNER_SIGN_FIRST = 15,
    BANNER_SIGN_LAST = 16,
    BANNER_WARNING_FIRST = 17,
    BANNER_WARNING_LAST = 25,
    BANNER_PICTURE_COUNT = 26,
};

constexpr int32_t STAGE_TIMER_CAP = 59940;

extern ItemContainer item_container_pool[ITEM_CONTAINER_COUNT];
extern Item item_pool[ITEM_COUNT];
extern InfoBanner info_banner_pool[INFO_BANNER_COUNT];

// The containers and items interleaved by slot (a container's dropped item
// may start in the same pass), then the banners. A record only starts on its
// first update and acts from the next.
void update_items();
void update_item_container(int16_t slot);
void update_item(int16_t slot);
void update_info_banner(int16_t slot);

// What an item marker of the object layer places at its cell (containers and
// hazards); the cell is cleared. Codes below 0 are ignored.
void spawn_items_from_marker(int16_t code, int16_t column, int16_t row);
// Into the lowest free slot; nothing when the pool is full.
void spawn_item_container(int32_t type, double x, double y, double bottom_extent);
void spawn_item(int32_t type, double x, double y);
// Nothing for a negative kind. A kind without a picture (above 25) still rises
// and blinks like a pick-up banner, and the drawing skips it.
void spawn_info_banner(int32_t kind, double x, double y);

// Repairs the armour by amount (to at most full); at full armour scores the
// bonus of the column instead. The bonus banner's type, or -1 after a repair.
int apply_repair(int column, int amount);

int16_t find_free_item_container();
int16_t find_free_item();
int16_t find_free_info_banner();

// Empties the item containers, the items and the info banners.
void clear_item_pools();
