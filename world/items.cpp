// Item containers, pick-ups and info banners.
#include "world/items.h"

#include <cstring>

ItemContainer item_container_pool[ITEM_CONTAINER_COUNT];
Item item_pool[ITEM_COUNT];
InfoBanner info_banner_pool[INFO_BANNER_COUNT];

// Minimal items: none are placed yet, so there is nothing to move.
void update_items() {}

// Still to come: a marker places nothing yet.
void spawn_items_from_marker(int16_t, int16_t, int16_t) {}

void clear_item_pools() {
    std::memset(item_container_pool, 0, sizeof item_container_pool);
    std::memset(item_pool, 0, sizeof item_pool);
    std::memset(info_banner_pool, 0, sizeof info_banner_pool);
}
