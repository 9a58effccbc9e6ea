// The pools of the play field: actors with their parts, effects, items and
// containers, banners, the player's shots and the enemy bullets with their beams.
#include "platform/platform.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/asset_catalogue.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"
#include "world/play_field_drawing.h"
#include "world/play_field_view.h"
#include "world/player_shots.h"

using namespace play_field;

namespace {

// ---- actors ---------------------------------------------------------------------

constexpr int BLEND_NORMAL = 256;        // part and actor blend: below alpha, above additive
constexpr int BLEND_LOOKS_NORMAL = 255;  // alpha 255 looks the same, so it is not reset
constexpr int DRAW_TYPE_COUNT = 5;

int map_enemy_image(int64_t index) { return image_at(map_enemy_images, index); }
int spawned_unit_image(int64_t index) { return image_at(spawned_unit_images, index); }
int launched_unit_image(int64_t index) { return image_at(launched_unit_images, index); }
int scenery_image(int64_t index) { return image_at(scenery_images, index); }

// How each pool draws its bodies, by draw type.
struct PoolLook {
    // Takes the flat index made by actor_image_index. The entry for draw type 0 is null and must
    // not be called; draw_actor_pool turns that type away before it reads the table.
    int (*image)(int64_t index);
    bool body_blend;   // the body's own blend applies
    bool body_offset;  // the body sits draw_offset_y lower
    bool body_flash;   // the body flashes while hit
};
// Indexed by draw type, so the rows must stay in the order of the DRAW_ values in the header, with
// an unused row 0 because those values start at 1.
const PoolLook POOL_LOOKS[DRAW_TYPE_COUNT] = {
    {nullptr, false, false, false},         {map_enemy_image, false, true, true},
    {spawned_unit_image, true, true, true}, {launched_unit_image, false, true, true},
    {scenery_image, true, false, false},
};

// The type is widened before the multiplication, so a large type cannot overflow 32 bits on the
// way to the range check in image_at.
int64_t actor_image_index(int32_t type, int32_t frame) {
    return static_cast<int64_t>(type) * ACTOR_IMAGE_FRAMES + frame;
}

// One number carries both the mode and the strength: 128 is alpha blending at 128, 256 is plain
// drawing, and 300 is additive at 300 - 256 = 44.
void set_record_blend(int blend) {
    if (blend < BLEND_NORMAL)
        gfx_set_blend_mode(BLEND_ALPHA, blend);
    else if (blend > BLEND_NORMAL)
        gfx_set_blend_mode(BLEND_ADD, blend - BLEND_NORMAL);
    else
        gfx_set_blend_mode(BLEND_NONE, 0);
}

// Pairs with set_record_blend and takes the same value. After 255 the alpha mode is left in force,
// which saves a mode change.
void reset_record_blend(int blend) {
    if (blend != BLEND_LOOKS_NORMAL) gfx_set_blend_mode(BLEND_NONE, 0);
}

void restore_full_brightness(bool changed) {
    if (changed) gfx_set_draw_brightness(255, 255, 255);
}

// A part that has not got past STATE_NEW, or has a negative frame, is hidden. A negative
// horizontal margin switches the screen test off, so such a part is drawn wherever it is.
bool part_visible(const ActorPart& part) {
    if (part.state <= STATE_NEW || part.frame < 0) return false;
    return part.draw_margin_x < 0 || !is_box_off_screen(part.x, part.y, part.draw_margin_x, part.draw_margin_y);
}

void draw_part(const Actor& actor, const ActorPart& part) {
    if (!part_visible(part)) return;
    const bool changed = apply_draw_brightness(part.brightness);
    const int image = image_at(part_images, actor_image_index(part.type, part.frame));
    const double y = part.y + part.draw_offset_y;
    const double radians = angle_to_radians(part.angle);
    set_record_blend(part.blend);
    draw_world_sprite(part.x, y, 1.0, radians, image, 1, 0);
    reset_record_blend(part.blend);
    // The hit flash is the same sprite drawn a second time, additively, over the first. The
    // actor's flash takes precedence over the part's: 40 on the actor and 90 on the part adds 40,
    // while 0 and 90 adds 90.
    if (actor.hit_flash > 0 || part.hit_flash > 0) {
        gfx_set_blend_mode(BLEND_ADD, actor.hit_flash > 0 ? actor.hit_flash : part.hit_flash);
        draw_world_sprite(part.x, y, 1.0, radians, image, 1, 0);
        gfx_set_blend_mode(BLEND_NONE, 0);
    }
    // Restored only after the flash pass, so the flash is dimmed together with the part.
    restore_full_brightness(changed);
}

// Parts are painted in index order, so a later one covers an earlier one. The count comes from the
// record and is capped to keep the loop inside the part array.
void draw_parts(const Actor& actor, const ActorPart* parts, int count, int capacity) {
    if (count > capacity) count = capacity;
    for (int i = 0; i < count; ++i) draw_part(actor, parts[i]);
}

void draw_body(const Actor& actor, const PoolLook& look) {
    // A negative frame hides the body alone; draw_actor still draws the parts around it.
    if (actor.frame < 0) return;
    const bool changed = apply_draw_brightness(actor.brightness);
    const int image = look.image(actor_image_index(actor.type, actor.frame));
    const double y = look.body_offset ? actor.y + actor.draw_offset_y : actor.y;
    const double radians = angle_to_radians(actor.angle);
    // Pools without body_blend ignore the record's blend value for the body, although their parts
    // still use their own.
    if (look.body_blend) set_record_blend(actor.blend);
    draw_world_sprite(actor.x, y, 1.0, radians, image, 1, 0);
    if (look.body_blend) reset_record_blend(actor.blend);
    if (look.body_flash && actor.hit_flash > 0) {
        gfx_set_blend_mode(BLEND_ADD, actor.hit_flash);
        draw_world_sprite(actor.x, y, 1.0, radians, image, 1, 0);
        gfx_set_blend_mode(BLEND_NONE, 0);
    }
    restore_full_brightness(changed);
}

void draw_actor(const Actor& actor, const PoolLook& look) {
    if (actor.state <= STATE_NEW || !actor.activated) return;
    // This test comes before the parts are looked at, so an actor outside its margins takes its
    // parts with it, even a part whose own screen test is switched off.
    if (is_box_off_screen(actor.x, actor.y, actor.draw_margin_x, actor.draw_margin_y)) return;
    // Back parts, body, front parts: this order is what puts the body between its two sets of
    // parts.
    draw_parts(actor, actor.back_parts, actor.back_part_count, BACK_PART_COUNT);
    draw_body(actor, look);
    draw_parts(actor, actor.front_parts, actor.front_part_count, FRONT_PART_COUNT);
}

// The full pass over the map enemies leaves these slots out, so a boss drawn by a call of its own
// does not appear twice.
bool is_boss_draw_slot(int slot) { return slot == boss_draw_slots[0] || slot == boss_draw_slots[1]; }

// ---- effects, items, banners ------------------------------------------------------

constexpr int EFFECT_BLEND_ADD = 1, EFFECT_BLEND_ALPHA = 2;
constexpr int DRAWN_ITEM_TYPES = 9;  // the two switchable hazards are not drawn here

void draw_effect(const Effect& effect) {
    // For other blend values the mode is left untouched and effect.alpha is not used.
    const bool blended = effect.blend == EFFECT_BLEND_ADD || effect.blend == EFFECT_BLEND_ALPHA;
    if (blended) gfx_set_blend_mode(effect.blend == EFFECT_BLEND_ADD ? BLEND_ADD : BLEND_ALPHA, effect.alpha);
    const int64_t index = static_cast<int64_t>(effect.kind) * EFFECT_IMAGE_FRAMES + effect.frame;
    draw_world_sprite(effect.x, effect.y, effect.scale, angle_to_radians(effect.rotation),
                      image_at(effect_images, index), 1, 0);
    if (blended) gfx_set_blend_mode(BLEND_NONE, 0);
}

void draw_plain_sprite(double x, double y, int image) { draw_world_sprite(x, y, 1.0, 0.0, image, 1, 0); }

// ---- shots and bullets ------------------------------------------------------------

constexpr int SHOT_BEAM_HALF_WIDTH = 40;
constexpr int GLOW_TOP = 254;  // beam strength is 2 x alpha - 254
constexpr int CHANNEL_FULL = 255;
constexpr int FLASH_FRAMES = 4;
constexpr int BEAM_GLOW_FRAME = 8, BEAM_GLOW_FRAMES = 4;
constexpr double PERCENT = 100.0;

// Makes a beam fade out sooner than the sprite it belongs to: alpha 255 gives 256, cut to 255;
// alpha 200 gives 146; alpha 127 gives 0. Callers skip the beam when the result is not positive.
int beam_strength(int alpha) {
    const int strength = 2 * alpha - GLOW_TOP;
    return strength > CHANNEL_FULL ? CHANNEL_FULL : strength;
}

// Drops the sign and caps the size, so -200 gives 200 and -300 gives 255. The sign itself is read
// in draw_enemy_bullet.
int abs_alpha(int alpha) {
    const int value = alpha < 0 ? -alpha : alpha;
    return value > CHANNEL_FULL ? CHANNEL_FULL : value;
}

// A picture stretched along the band of half width w from (x1, y1) to
// (x2, y2), across the direction `angle`.
void draw_band(double x1, double y1, double x2, double y2, double w, int angle, int image) {
    // The corners go round the outline: left of the first point, left of the second, right of the
    // second, right of the first. Swapping two would twist the picture. The width is laid across
    // the given angle, not across the line between the points, so the two should agree.
    const int left = angle + ANGLE_QUARTER_TURN, right = angle - ANGLE_QUARTER_TURN;
    draw_world_quad(offset_x_by_angle(x1, w, 0, left), offset_y_by_angle(y1, w, 0, left),
                    offset_x_by_angle(x2, w, 0, left), offset_y_by_angle(y2, w, 0, left),
                    offset_x_by_angle(x2, w, 0, right), offset_y_by_angle(y2, w, 0, right),
                    offset_x_by_angle(x1, w, 0, right), offset_y_by_angle(y1, w, 0, right), image, 1);
}

// Flattens kind, level and frame in the row order that the three-dimensional image_at takes apart
// again.
int64_t shot_image_index(const PlayerShot& shot, int frame) {
    return (static_cast<int64_t>(shot.kind) * SHOT_IMAGE_LEVELS + shot.image_level) * SHOT_IMAGE_FRAMES + frame;
}

void draw_player_shot(const PlayerShot& shot) {
    if (shot.additive == 1) gfx_set_blend_mode(BLEND_ADD, shot.alpha);
    if (shot.trail == 1) {
        const int strength = beam_strength(shot.alpha);
        if (strength > 0) {
            gfx_set_blend_mode(BLEND_ADD, strength);
            // The band reaches from the shot back to where it was spawned, so it grows longer as
            // the shot flies.
            draw_band(shot.x, shot.y, shot.spawn_x, shot.spawn_y, SHOT_BEAM_HALF_WIDTH, shot.angle, laser_beam_image);
            gfx_set_blend_mode(BLEND_ADD, shot.alpha);
        }
    }
    // The sprite is held back while the age is 0, but the trail and the muzzle flash do not wait
    // for it.
    if (shot.age > 0 && shot.frame >= 0) {
        draw_world_sprite(shot.x, shot.y, shot.scale, angle_to_radians(shot.angle),
                          image_at(player_shot_images, shot_image_index(shot, shot.frame)), 1, 0);
    }
    // The flash stays at the spawn point with the spawn angle and at full size, whatever the
    // shot's own scale and angle have become. It uses frames 0 to 3 of the shot's own images and
    // ends once muzzle_frame reaches 4.
    if (shot.muzzle_frame < FLASH_FRAMES) {
        draw_world_sprite(shot.spawn_x, shot.spawn_y, 1.0, angle_to_radians(shot.spawn_angle),
                          image_at(player_shot_images, shot_image_index(shot, shot.muzzle_frame)), 1, 0);
    }
    if (shot.additive == 1) gfx_set_blend_mode(BLEND_NONE, 0);
}

void set_bullet_blend(const EnemyBullet& bullet) {
    if (bullet.additive == 1)
        gfx_set_blend_mode(BLEND_ADD, abs_alpha(bullet.alpha));
    else
        gfx_set_blend_mode(BLEND_NONE, 0);
}

int bullet_image(const EnemyBullet& bullet, int frame) {
    return image_at(enemy_bullet_images, static_cast<int64_t>(bullet.kind) * ENEMY_BULLET_IMAGE_FRAMES + frame);
}

// A beam is drawn once per part and frame, however many of its segments live:
// by the segment the logic chose (choose_beam_glows).
void draw_bullet_beam(int slot, const EnemyBullet& bullet, double scale, double radians) {
    if (!shows_beam_glow(slot)) return;
    if (bullet.beam_image >= 0) {
        const int strength = beam_strength(abs_alpha(bullet.alpha));
        if (strength > 0) {
            gfx_set_blend_mode(BLEND_ADD, strength);
            draw_band(bullet.beam_end_x, bullet.beam_end_y, bullet.start_x, bullet.start_y, bullet.beam_half_width,
                      bullet.angle, image_at(laser_images, bullet.beam_image));
            // Puts back the bullet's own mode after the additive band, or plain drawing for a
            // bullet that is not additive, so that the glow and the flash drawn next do not
            // inherit the band's strength.
            set_bullet_blend(bullet);
        }
    }
    // The glow moves on every second play frame through images 8 to 11. At play frame 13, 13 / 2 =
    // 6 and 6 % 4 = 2, which gives image 10.
    const int glow_frame = BEAM_GLOW_FRAME + (play_frame / 2) % BEAM_GLOW_FRAMES;
    draw_world_sprite(bullet.beam_end_x, bullet.beam_end_y, scale, radians, bullet_image(bullet, glow_frame), 1, 0);
}

void draw_enemy_bullet(int slot, const EnemyBullet& bullet) {
    if (bullet.additive == 1) set_bullet_blend(bullet);
    // Without rotate_sprite the bullet and its beam glow stay upright; the flash further down
    // still turns with start_angle.
    const double radians = bullet.rotate_sprite ? angle_to_radians(bullet.angle) : 0.0;
    const double scale = bullet.scale_percent / PERCENT;
    // An alpha of 0 or less hides only the bullet's sprite. The beam and the flash go by the size
    // of alpha, so a bullet at -200 can still show a beam of strength 146.
    if (bullet.frame >= 0 && bullet.alpha > 0) {
        draw_world_sprite(bullet.x, bullet.y, scale, radians, bullet_image(bullet, bullet.frame), 1, 0);
    }
    draw_bullet_beam(slot, bullet, scale, radians);
    if (bullet.flash_frame < FLASH_FRAMES) {
        draw_world_sprite(bullet.start_x, bullet.start_y, scale, angle_to_radians(bullet.start_angle),
                          bullet_image(bullet, bullet.flash_frame), 1, 0);
    }
    if (bullet.additive == 1) gfx_set_blend_mode(BLEND_NONE, 0);
}

}  // namespace

void draw_actor_pool(Actor* pool, int count, int draw_type, int start) {
    // A draw type outside 1 to 4 stops here, before it can index the table or reach the null image
    // function.
    if (!pool || draw_type <= 0 || draw_type >= DRAW_TYPE_COUNT) return;
    const PoolLook& look = POOL_LOOKS[draw_type];
    if (start == DRAW_EVERY_SLOT) {
        for (int slot = 0; slot < count; ++slot) {
            if (draw_type == DRAW_MAP_ENEMIES && is_boss_draw_slot(slot)) continue;
            draw_actor(pool[slot], look);
        }
        return;
    }
    // One slot of its own (a boss behind the map); 999 and any number outside
    // the pool draw nothing.
    if (draw_type == DRAW_MAP_ENEMIES && start >= 0 && start < count) draw_actor(pool[start], look);
}

void draw_effect_layer(int first) {
    if (first < 0) first = 0;
    // The end is cut at the pool size, and a start beyond the pool leaves the loop empty.
    const int end = first + EFFECT_LAYER_SIZE < EFFECT_COUNT ? first + EFFECT_LAYER_SIZE : EFFECT_COUNT;
    for (int slot = first; slot < end; ++slot) {
        if (effect_pool[slot].state == STATE_ACTIVE) draw_effect(effect_pool[slot]);
    }
}

void draw_items() {
    // Containers are drawn in a pass of their own before the items, so an item lies on top of a
    // container at the same place.
    for (const ItemContainer& box : item_container_pool) {
        if (box.state <= STATE_NEW || is_box_off_screen(box.x, box.y, box.draw_margin_x, box.draw_margin_y)) continue;
        draw_plain_sprite(box.x, box.y, image_at(item_container_images, box.frame));
    }
    for (const Item& item : item_pool) {
        if (item.state <= STATE_NEW || is_box_off_screen(item.x, item.y, item.draw_margin_x, item.draw_margin_y))
            continue;
        if (item.type < 0 || item.type >= DRAWN_ITEM_TYPES) continue;
        draw_plain_sprite(item.x, item.y,
                          image_at(item_images, static_cast<int64_t>(item.type) * ITEM_IMAGE_FRAMES + item.frame));
    }
}

void draw_info_banners() {
    for (const InfoBanner& banner : info_banner_pool) {
        if (banner.state <= STATE_NEW || banner.hidden != 0) continue;
        const int image = image_at(info_banner_images, banner.type);
        // A fixed banner uses its position directly as screen pixels, with the fraction dropped,
        // and so takes part in neither the scroll, the shake nor the screen test.
        if (banner.screen_fixed) {
            gfx_draw_image(static_cast<int>(banner.x), static_cast<int>(banner.y), image, 1);
        } else if (!is_box_off_screen(banner.x, banner.y, banner.margin_x, banner.margin_y)) {
            draw_plain_sprite(banner.x, banner.y, image);
        }
    }
}

void draw_player_shots() {
    for (const PlayerShot& shot : player_shot_pool) {
        // No screen test is made on the shot's position: that alone would cut off a trail still
        // crossing the screen after the shot has left it.
        if (shot.state > STATE_FREE) draw_player_shot(shot);
    }
}

void draw_enemy_bullets() {
    // Smooth filtering covers the whole bullet pass, and nearest is set again at the end so that
    // later layers do not inherit it.
    gfx_set_filter_mode(FILTER_BILINEAR);
    for (int slot = 0; slot < ENEMY_BULLET_COUNT; ++slot) {
        const EnemyBullet& bullet = enemy_bullet_pool[slot];
        if (enemy_bullet_in_view(bullet)) draw_enemy_bullet(slot, bullet);
    }
    gfx_set_filter_mode(FILTER_NEAREST);
}
