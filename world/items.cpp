// Item containers, pick-ups and hazards, and info banners.
#include "world/items.h"

#include <cstring>

#include "records/circle_geometry.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/sound.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/fmf_map.h"
#include "world/hit_rules.h"
#include "world/score.h"

// Runs the life of item containers, the items they release and the banners that report them, in
// three fixed pools whose slots are reused. A spawn function claims a free slot and marks it new;
// the next update of that slot fills in the remaining fields, and later updates move, animate and
// touch-test it until it is freed. A container that is dying turns into an item of the same type
// number, and a pick-up that is taken may raise a banner. Stages with sky_items set follow
// different rules for falling and landing. When a pool is full, the spawn is dropped silently.
ItemContainer item_container_pool[ITEM_CONTAINER_COUNT];
Item item_pool[ITEM_COUNT];
InfoBanner info_banner_pool[INFO_BANNER_COUNT];

namespace {

constexpr int32_t AGE_WRAP = 65535;

// Containers.
constexpr int32_t CONTAINER_HIT_POINTS = 31;
constexpr int16_t CONTAINER_RADIUS = 19;
// Far wider than the ground margin, so sky containers go on falling well outside the view.
constexpr int32_t SKY_UPDATE_MARGIN = 4000;
constexpr int32_t CONTAINER_UPDATE_MARGIN = 80;
constexpr int32_t ITEM_DRAW_MARGIN = 40;
constexpr double CONTAINER_FOOT = 19.0;
constexpr int CONTAINER_FRAME_TICKS = 8;
constexpr int ANIMATION_FRAMES = 4;
constexpr double CONTAINER_FALL_GRAVITY = 0.07500000298023224;
constexpr int16_t WHITE_FLASH = 255;

// Items.
constexpr int32_t PICKUP_MARGIN_X = 640;
constexpr int32_t HAZARD_MARGIN_X = 80;
constexpr int32_t ITEM_MARGIN_Y = 120;
constexpr double HAZARD_FOOT = 2.0;
constexpr double HANGING_HAZARD_DROP = 45.0;
// Negative is upward. Against ITEM_GRAVITY the rise lasts 32 updates and reaches about 79 px.
constexpr double ITEM_POP_SPEED = -4.8;
constexpr int SKY_ITEM_LOST_BELOW_MAP = 80;  // px below the map's last row
constexpr int32_t SKY_ITEMS_FALL_AT_TIMELINE = 50;
constexpr int SKY_ITEM_FLOOR_BELOW_MAP = 160;
constexpr double ITEM_GRAVITY = 0.15000000596046448;
constexpr int BODY_CIRCLES = 3;
constexpr int16_t FULL_POWER = 100;
constexpr int16_t POWER_STEP = 26;
constexpr int16_t POWER_BONUS_FROM = 99;  // above this a power item scores
constexpr int32_t SMALL_TIME_FRAMES = 900;
constexpr int32_t LARGE_TIME_FRAMES = 1800;
constexpr int SMALL_REPAIR_AMOUNT = 4;
constexpr int LARGE_REPAIR_AMOUNT = 8;
// Each value is both a column of difficulty_table and the banner's offset within its difficulty's
// group, so the two layouts must stay in step.
enum { BONUS_SMALL_REPAIR = 0, BONUS_LARGE_REPAIR = 1, BONUS_POWER = 2 };

// Hazards.
constexpr int HAZARD_FRAME_TICKS = 4;
constexpr int16_t HAZARD_DAMAGE = 7;
constexpr int16_t HAZARD_BURST_EFFECT = 9;
constexpr int16_t HANGING_BURST_ROTATION = 512;
constexpr int HAZARD_HUM_EVERY_FRAMES = 8;
constexpr double HAZARD_HUM_ABOVE_Y = 1400.0;

// Banners.
constexpr int32_t BANNER_MARGIN_X = 35;
constexpr int32_t BANNER_MARGIN_Y = 13;
constexpr int32_t BIG_BANNER_MARGIN = 120;
constexpr int PICKUP_BANNER_BLINK_FROM = 49;
constexpr int PICKUP_BANNER_LIFE = 60;
constexpr double SIGN_SCREEN_X = 480.0;
constexpr double SIGN_SCREEN_Y = 200.0;
constexpr int SIGN_BLINK_EVERY = 20;
constexpr int SIGN_LIFE = 210;
constexpr int WARNING_CELL_TICKS = 8;
constexpr int WARNING_CELLS = 3;
constexpr int WARNING_LIFE = 120;

// Map markers: the object-layer code minus the first item code.
constexpr int MARKER_LAST_CONTAINER = 4;
constexpr int MARKER_LAST_HAZARD = 8;
constexpr int MARKER_LAST_HARD_HAZARD = 12;  // hard and insane only
constexpr int MARKER_LAST_SWITCHED = 14;
constexpr int MARKER_HAZARD_SHIFT = 4;  // codes 9..14 place types 5..10
constexpr int MARKER_LEFT_X = 10, MARKER_RIGHT_X = 30, MARKER_CONTAINER_X = 20;
constexpr int MARKER_ITEM_RISE = 40;

// For a pick-up, half_width serves as the radius of its touch circle and half_height as its foot
// distance when landing; for a hazard they are half the sides of its touch box.
struct ItemSize {
    int16_t half_width;
    double half_height;
};
// Indexed by item type, so the rows must keep the order of the type numbers.
const ItemSize ITEM_SIZES[ITEM_TYPE_COUNT] = {
    {11, 10.0}, {11, 10.0}, {15, 15.0}, {15, 15.0}, {15, 15.0}, {16, 2.0},
    {16, 2.0},  {16, 2.0},  {16, 2.0},  {32, 2.0},  {32, 2.0},
};

bool is_pickup(int32_t type) { return type >= ITEM_SMALL_REPAIR && type <= ITEM_LARGE_TIME; }
// Two neighbouring hazard types hang, as does one switched type; they are not snapped to the
// ground and their burst is turned over.
bool is_hanging(int32_t type) {
    return type == ITEM_HAZARD_HANGING || type == ITEM_HAZARD_HANGING + 1 || type == ITEM_SWITCHED_HANGING;
}
bool is_switched(int32_t type) { return type == ITEM_SWITCHED_GROUND || type == ITEM_SWITCHED_HANGING; }
bool in_sky() { return stage_row(stage_number).sky_items != 0; }
// Ages run from 0 to 65534 and then start again at 0.
int32_t next_age(int32_t age) { return (age + 1) % AGE_WRAP; }

// The pick-ups' effects: each returns the banner to raise (-1 for none).
int take_small_repair() { return apply_repair(BONUS_SMALL_REPAIR, SMALL_REPAIR_AMOUNT); }
int take_large_repair() { return apply_repair(BONUS_LARGE_REPAIR, LARGE_REPAIR_AMOUNT); }
int take_small_time() {
    // May exceed the cap here; take_pickup limits the timer after the effect has run.
    stage_timer += SMALL_TIME_FRAMES;
    return BANNER_TIME_SMALL;
}
int take_large_time() {
    stage_timer += LARGE_TIME_FRAMES;
    return BANNER_TIME_LARGE;
}
int take_power() {
    // Full power pays score instead and picks the banner by difficulty. Below that, 26 is added
    // and the sum cut at 100, so 80 ends at 100 rather than 106.
    if (player.power > POWER_BONUS_FROM) {
        const int d = difficulty_slot();
        add_score(difficulty_table[d][BONUS_POWER]);
        return BONUS_POWER + BANNER_BONUS_COLUMNS * d;
    }
    player.power = static_cast<int16_t>(player.power + POWER_STEP);
    if (player.power > FULL_POWER) player.power = FULL_POWER;
    return BANNER_POWER_UP;
}

struct Pickup {
    int (*take)();
    int sound;
};
// Indexed by item type without a range check; run_pickup is reached only for types that pass
// is_pickup.
const Pickup PICKUPS[CONTAINER_TYPE_COUNT] = {
    {take_small_repair, SOUND_ITEM_L}, {take_small_time, SOUND_ITEM_T}, {take_power, SOUND_ITEM_POWER},
    {take_large_repair, SOUND_ITEM_L}, {take_large_time, SOUND_ITEM_T},
};

// Containers.

void start_container(ItemContainer& c) {
    c.state = STATE_ACTIVE;
    c.age = 0;
    c.hit_points = CONTAINER_HIT_POINTS;
    c.max_hit_points = CONTAINER_HIT_POINTS;
    c.frame = 0;
    c.radius = CONTAINER_RADIUS;
    c.margin_x = SKY_UPDATE_MARGIN;
    c.margin_y = SKY_UPDATE_MARGIN;
    c.draw_margin_x = ITEM_DRAW_MARGIN;
    c.draw_margin_y = ITEM_DRAW_MARGIN;
    c.vy = 0.0;
    c.landed = 0;
    // A sky container keeps the bottom_extent given at its spawn and begins to fall, while
    // elsewhere it is set on the ground with the fixed foot distance.
    if (in_sky()) return;
    c.margin_x = CONTAINER_UPDATE_MARGIN;
    c.margin_y = CONTAINER_UPDATE_MARGIN;
    c.bottom_extent = CONTAINER_FOOT;
    snap_to_ground(c.x, c.y, CONTAINER_FOOT);
}

// In the sky a container falls until it meets the map or a white flash.
void drop_container_from_sky(ItemContainer& c) {
    if (c.landed == 0) {
        // The probe gets the foot's position before and after the step, so the old height must be
        // kept before y changes.
        const double old_y = c.y;
        c.y += c.vy;
        c.vy += CONTAINER_FALL_GRAVITY;
        if (probe_map_step(c.x, c.y + c.bottom_extent, c.x, old_y + c.bottom_extent, 0) != PROBE_NONE) {
            c.state = STATE_DYING;
        }
    }
    // Tested outside the fall, so the flash breaks a landed container too.
    if (screen_flash == WHITE_FLASH) c.state = STATE_DYING;
}

void run_container(ItemContainer& c) {
    // Off screen the container neither animates nor falls, though its age still advances.
    if (is_box_off_screen(c.x, c.y, c.margin_x, c.margin_y)) return;
    if (c.age % CONTAINER_FRAME_TICKS == 0) c.frame = (c.frame + 1) % ANIMATION_FRAMES;
    if (in_sky()) drop_container_from_sky(c);
}

void break_container(ItemContainer& c) {
    explode_small_puffs(c.x, c.y, 0, 0);
    // The container's type is passed on as the item's type, so container and pick-up numbers must
    // match.
    c.state = STATE_FREE;
    spawn_item(c.type, c.x, c.y);
}

// Items.

void start_item(Item& item) {
    item.state = STATE_ACTIVE;
    item.age = 0;
    item.margin_x = PICKUP_MARGIN_X;
    item.margin_y = ITEM_MARGIN_Y;
    item.draw_margin_x = ITEM_DRAW_MARGIN;
    item.draw_margin_y = ITEM_DRAW_MARGIN;
    item.half_width = ITEM_SIZES[item.type].half_width;
    item.half_height = ITEM_SIZES[item.type].half_height;
    // Hazards get the narrower margin and a fixed place. Markers put items 40 px above their
    // cell's top, so a hanging hazard dropped by 45 ends 5 px below it: with the top at 400, 360
    // becomes 405.
    if (!is_pickup(item.type)) {
        item.margin_x = HAZARD_MARGIN_X;
        if (is_hanging(item.type)) {
            item.y += HANGING_HAZARD_DROP;
        } else {
            snap_to_ground(item.x, item.y, HAZARD_FOOT);
        }
    }
    // Only pick-ups use this speed; run_hazard never moves its item.
    item.vy = ITEM_POP_SPEED;
    item.landed = 0;
    // Taken after the placing above, since move_pickup starts looking for ground only at this
    // height.
    item.floor_y = item.y;
    item.frame = 0;
}

// A pick-up pops up, falls back and lands only at or below where it appeared.
void move_pickup(Item& item) {
    // The position moves before gravity is added, so the first step is the full pop speed. Above
    // floor_y the map is not tested, and nothing there can catch the item.
    item.y += item.vy;
    if (item.landed) {
        item.vy = 0.0;
    } else if (item.y >= item.floor_y) {
        if (land_on_ground(item.x, item.y, item.half_height)) {
            item.vy = 0.0;
            item.landed = 1;
        } else {
            item.vy += ITEM_GRAVITY;
        }
    } else {
        item.vy += ITEM_GRAVITY;
    }
}

// The mech's body is three circles offset from its position, and touching one is enough.
bool touches_player_body(const Item& item) {
    for (int k = 0; k < BODY_CIRCLES; ++k) {
        if (circles_overlap(player.x + player.body_dx[k], player.y + player.body_dy[k], item.x, item.y,
                            player.body_radius[k], item.half_width)) {
            return true;
        }
    }
    return false;
}

void take_pickup(Item& item) {
    const Pickup& pickup = PICKUPS[item.type];
    // The effect runs first because it supplies the banner and may lift the timer above its cap. A
    // repair that restores armour returns -1, which spawn_info_banner ignores, so no banner
    // appears.
    const int banner = pickup.take();
    spawn_info_banner(banner, item.x, item.y);
    if (stage_timer > STAGE_TIMER_CAP) stage_timer = STAGE_TIMER_CAP;
    request_sound(pickup.sound);
    item.state = STATE_FREE;
}

void run_pickup(Item& item) {
    if (in_sky()) {
        // Stands before the screen test, so items far outside the view are freed as well.
        if (item.y >= map_rows * MAP_CELL_SIZE + SKY_ITEM_LOST_BELOW_MAP) {
            item.state = STATE_FREE;
            return;
        }
        // The barrier below opens: everything lying on it falls again.
        if (stage_timeline == SKY_ITEMS_FALL_AT_TIMELINE) {
            item.landed = 0;
            // This floor is 160 px below the map, deeper than the 80 px at which items are freed,
            // so an item that starts falling here does not land again.
            item.floor_y = map_rows * MAP_CELL_SIZE + SKY_ITEM_FLOOR_BELOW_MAP;
        }
    }
    if (is_box_off_screen(item.x, item.y, item.margin_x, item.margin_y)) return;
    // Moves before testing, so the touch is judged at the position the item now has.
    move_pickup(item);
    if (touches_player_body(item)) take_pickup(item);
}

// Both ends count: 102 is within 2 of 100.
bool within(double v, double centre, double half) { return v >= centre - half && v <= centre + half; }

// A hazard touches when the mech's middle is over it and its feet or its
// middle height are in its box; the feet put the burst above the mech.
void touch_hazard(Item& item) {
    // Uses the second body circle as the mech's middle. The sideways test excludes the edges,
    // while the height test includes them.
    const double px = player.x + player.body_dx[1];
    if (!(px > item.x - item.half_width && px < item.x + item.half_width)) return;
    const double feet = player.y + player.body_bottom_extent;
    // Half the extent above the mech's position: at y 300 with an extent of 40, the feet are at
    // 340 and the middle at 280.
    const double middle = player.y - player.body_bottom_extent / 2;
    int16_t layer;
    // The feet are tried first, so they decide the layer when both heights are in the box.
    if (within(feet, item.y, item.half_height)) {
        layer = EFFECT_UPPER_LAYER;
    } else if (within(middle, item.y, item.half_height)) {
        layer = EFFECT_LOWER_LAYER;
    } else {
        return;
    }
    // The damage call must come first, as it does the hurting. If the mech is invulnerable the
    // hazard stays, and a switched hazard stays even after it has hurt.
    if (!damage_player(HAZARD_DAMAGE) || is_switched(item.type)) return;
    item.state = STATE_FREE;
    const int16_t rotation = is_hanging(item.type) ? HANGING_BURST_ROTATION : 0;
    spawn_effect(HAZARD_BURST_EFFECT, item.x, item.y, rotation, 0, 0.0, layer);
}

void run_hazard(Item& item) {
    if (is_box_off_screen(item.x, item.y, item.margin_x, item.margin_y)) return;
    if (item.age % HAZARD_FRAME_TICKS == 0) item.frame = static_cast<int16_t>((item.frame + 1) % ANIMATION_FRAMES);
    // For hazards, landed means switched off. Unswitched ones keep the 0 from start_item and stay
    // live.
    if (item.landed == 0) touch_hazard(item);
    if (!is_switched(item.type) || item.state == STATE_FREE) return;
    // Copied after the touch test, so a change of the stage event affects touching from the next
    // update on.
    item.landed = static_cast<int16_t>(stage_event_value);
    if (item.landed == 0 && play_frame % HAZARD_HUM_EVERY_FRAMES == 0 && player.y < HAZARD_HUM_ABOVE_Y) {
        request_sound(SOUND_STAGE_50);
    }
}

// Banners.

// A banner's first frame: active from age 0, shown, with its draw margins.
void start_banner(InfoBanner& b, int32_t margin_x, int32_t margin_y) {
    b.state = STATE_ACTIVE;
    b.age = 0;
    b.margin_x = margin_x;
    b.margin_y = margin_y;
    b.hidden = 0;
}

void run_pickup_banner(InfoBanner& b) {
    if (b.state == STATE_NEW) {
        start_banner(b, BANNER_MARGIN_X, BANNER_MARGIN_Y);
        return;
    }
    // Rises one pixel at each even age, 30 in all from age 2 to 60. From 49 the visibility flips
    // every update, and at 61 the slot is freed.
    if (b.age % 2 == 0) b.y -= 1.0;
    if (b.age >= PICKUP_BANNER_BLINK_FROM) b.hidden = b.hidden ? 0 : 1;
    if (b.age > PICKUP_BANNER_LIFE) b.state = STATE_FREE;
}

void run_sign_banner(InfoBanner& b) {
    if (b.state == STATE_NEW) {
        start_banner(b, BIG_BANNER_MARGIN, BIG_BANNER_MARGIN);
        // Replaces the position given at the spawn with a fixed place on the screen.
        b.x = SIGN_SCREEN_X;
        b.y = SIGN_SCREEN_Y;
        b.screen_fixed = 1;
        return;
    }
    // Hidden from age 20 to 39, shown from 40 to 59, and so on until it is freed at 211.
    if (b.age % SIGN_BLINK_EVERY == 0) b.hidden = b.hidden ? 0 : 1;
    if (b.age > SIGN_LIFE) b.state = STATE_FREE;
}

void run_warning_banner(InfoBanner& b) {
    if (b.state == STATE_NEW) {
        start_banner(b, BIG_BANNER_MARGIN, BIG_BANNER_MARGIN);
        return;
    }
    if (b.age <= WARNING_LIFE) {
        if (b.age % WARNING_CELL_TICKS == 0) {
            // Banner types come in groups of three cells, and the type itself is the animation
            // frame. For a type 4 past the first, 4 / 3 gives group 1, starting at 3; at age 16
            // the cell is 2, so the type becomes 5 past the first. It never leaves its group, so
            // the group can be found again from it.
            const int group_first =
                BANNER_WARNING_FIRST + WARNING_CELLS * ((b.type - BANNER_WARNING_FIRST) / WARNING_CELLS);
            b.type = group_first + (b.age / WARNING_CELL_TICKS) % WARNING_CELLS;
        }
        return;
    }
    b.state = STATE_FREE;
}

}  // namespace

// One loop serves two pools, container before item at each index, so ITEM_COUNT must not be below
// ITEM_CONTAINER_COUNT. If container 3 breaks into item slot 5, that item starts in this same
// pass; in slot 0 it waits for the next.
void update_items() {
    for (int16_t i = 0; i < ITEM_COUNT; ++i) {
        if (i < ITEM_CONTAINER_COUNT && item_container_pool[i].state > STATE_FREE) update_item_container(i);
        if (item_pool[i].state > STATE_FREE) update_item(i);
    }
    for (int16_t i = 0; i < INFO_BANNER_COUNT; ++i) {
        if (info_banner_pool[i].state > STATE_FREE) update_info_banner(i);
    }
}

void update_item_container(int16_t slot) {
    ItemContainer& c = item_container_pool[slot];
    // Advanced before the state is handled, and start_container sets it back to 0, so the first
    // running update sees age 1 and the first frame change comes at 8.
    c.age = next_age(c.age);
    // Each state acts from the update after the one that set it: a new
    // container only starts, and one that broke in its fall breaks open next.
    if (c.state == STATE_NEW) {
        start_container(c);
    } else if (c.state == STATE_ACTIVE) {
        run_container(c);
    } else if (c.state == STATE_DYING) {
        break_container(c);
    }
}

void update_item(int16_t slot) {
    Item& item = item_pool[slot];
    item.age = next_age(item.age);
    if (item.state == STATE_NEW) {
        start_item(item);  // it moves and can be touched from its next update
        return;
    }
    if (is_pickup(item.type)) {
        run_pickup(item);
    } else {
        run_hazard(item);
    }
}

void update_info_banner(int16_t slot) {
    InfoBanner& b = info_banner_pool[slot];
    b.age = next_age(b.age);
    // The type range picks the behaviour anew on each update; types in neither range are treated
    // as pick-up banners.
    if (b.type >= BANNER_SIGN_FIRST && b.type <= BANNER_SIGN_LAST) {
        run_sign_banner(b);
    } else if (b.type >= BANNER_WARNING_FIRST && b.type <= BANNER_WARNING_LAST) {
        run_warning_banner(b);
    } else {
        run_pickup_banner(b);
    }
}

// Turns one object-layer marker into a container, or into a pair of items at 10 and 30 px within
// the cell.
void spawn_items_from_marker(int16_t code, int16_t column, int16_t row) {
    if (code < 0 || column < 0 || column >= MAP_MAX_COLUMNS || row < 0 || row >= MAP_MAX_ROWS) return;
    // Cleared before the code and difficulty are judged, so a marker that places nothing is used
    // up too.
    map_object_layer[row * MAP_MAX_COLUMNS + column] = 0;
    const double left_x = column * MAP_CELL_SIZE + MARKER_LEFT_X;
    const double right_x = column * MAP_CELL_SIZE + MARKER_RIGHT_X;
    const double item_y = row * MAP_CELL_SIZE - MARKER_ITEM_RISE;
    if (code <= MARKER_LAST_CONTAINER) {
        spawn_item_container(code, column * MAP_CELL_SIZE + MARKER_CONTAINER_X, row * MAP_CELL_SIZE, CONTAINER_FOOT);
        return;
    }
    // Codes 5 to 8 are already item types. Higher ones shift down by 4: 9 gives type 5 but only
    // from hard upward, while 13 gives type 9 at every difficulty.
    int32_t type = code;
    if (code > MARKER_LAST_HAZARD) {
        if (code > MARKER_LAST_SWITCHED) return;
        if (code <= MARKER_LAST_HARD_HAZARD && get_difficulty() < DIFFICULTY_HARD) return;
        type = code - MARKER_HAZARD_SHIFT;
    }
    spawn_item(type, left_x, item_y);
    spawn_item(type, right_x, item_y);
}

void spawn_item_container(int32_t type, double x, double y, double bottom_extent) {
    const int16_t slot = find_free_item_container();
    if (slot < 0) return;
    ItemContainer& c = item_container_pool[slot];
    // Only what the caller decides is set here; start_container fills in the rest, replacing old
    // values in a reused slot.
    c.state = STATE_NEW;
    c.age = 0;
    c.type = type;
    c.x = x;
    c.y = y;
    c.bottom_extent = bottom_extent;
}

// Types outside the table are refused: their sizes would be read from beyond it.
void spawn_item(int32_t type, double x, double y) {
    if (type < 0 || type >= ITEM_TYPE_COUNT) return;
    const int16_t slot = find_free_item();
    if (slot < 0) return;
    Item& item = item_pool[slot];
    item.state = STATE_NEW;
    item.age = 0;
    item.type = type;
    item.x = x;
    item.y = y;
}

void spawn_info_banner(int32_t kind, double x, double y) {
    if (kind < 0) return;
    const int16_t slot = find_free_info_banner();
    if (slot < 0) return;
    InfoBanner& b = info_banner_pool[slot];
    b.state = STATE_NEW;
    b.age = 0;
    b.type = kind;
    b.x = x;
    b.y = y;
    // A reused slot may have held a sign, which sets this to 1, so it must be reset.
    b.screen_fixed = 0;
}

// Returns the banner to raise. Missing armour is refilled up to the full value and gives -1; with
// full armour the column's score is paid, and the banner is the column plus the offset of the
// difficulty's group.
int apply_repair(int column, int amount) {
    if (player.hit_points < FULL_ARMOUR) {
        const int repaired = player.hit_points + amount;
        player.hit_points = static_cast<int16_t>(repaired > FULL_ARMOUR ? FULL_ARMOUR : repaired);
        return -1;
    }
    const int d = difficulty_slot();
    add_score(difficulty_table[d][column]);
    return column + BANNER_BONUS_COLUMNS * d;
}

// Takes the lowest free slot, and returns -1 when the pool is full, which callers must test before
// indexing.
int16_t find_free_item_container() {
    for (int16_t i = 0; i < ITEM_CONTAINER_COUNT; ++i) {
        if (item_container_pool[i].state == STATE_FREE) return i;
    }
    return -1;
}

int16_t find_free_item() {
    for (int16_t i = 0; i < ITEM_COUNT; ++i) {
        if (item_pool[i].state == STATE_FREE) return i;
    }
    return -1;
}

int16_t find_free_info_banner() {
    for (int16_t i = 0; i < INFO_BANNER_COUNT; ++i) {
        if (info_banner_pool[i].state == STATE_FREE) return i;
    }
    return -1;
}

// Writes zero bytes over whole pools, so the structs must stay plain data and STATE_FREE must stay
// zero for the slots to count as free.
void clear_item_pools() {
    std::memset(item_container_pool, 0, sizeof item_container_pool);
    std::memset(item_pool, 0, sizeof item_pool);
    std::memset(info_banner_pool, 0, sizeof info_banner_pool);
}
