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

extern ItemContainer item_container_pool[ITEM_CONTAINER_COUNT];
extern Item item_pool[ITEM_COUNT];
extern InfoBanner info_banner_pool[INFO_BANNER_COUNT];

void update_items();
// What an item marker of the object layer places at its cell (containers and hazards).
void spawn_items_from_marker(int16_t code, int16_t column, int16_t row);
// Empties the item containers, the items and the info banners.
void clear_item_pools();
