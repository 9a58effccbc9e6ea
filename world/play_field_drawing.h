// The play field, drawn in its fixed layer order: backgrounds, the actor
// pools, the map's chip layers, items, effects, the mech, shots, bullets,
// banners, the overlays and the status board.
#pragma once

#include <cstdint>

struct Actor;

// ---- the frame ---------------------------------------------------------------

// Draws nothing on the frames fast-forward skips (fast_forward_phase not 0).
void draw_play_frame();
// Fast-forward draws and presents one play frame in eight: the phase steps on
// every play frame while it is on, before the frame is drawn.
void advance_fast_forward_phase();
// The white flash fades once per unpaused play frame, in the frame's logic, so
// a paused or fast-forwarded replay plays out as the live game did.
void fade_screen_flash();

// ---- world-space drawing -------------------------------------------------------

// A sprite centred on a world point, shaken and scrolled onto the screen.
void draw_world_sprite(double x, double y, double scale, double radians, int handle, int transparent, int mirror);
// A picture stretched over four world corners (top left, clockwise).
void draw_world_quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, int handle,
                     int transparent);
// Sets the draw brightness to (v, v, v) for v up to 255 (negative counts as 0)
// and says so; 256 and above leave full brightness alone.
bool apply_draw_brightness(int value);

// ---- pools ---------------------------------------------------------------------

enum { DRAW_MAP_ENEMIES = 1, DRAW_SPAWNED_UNITS = 2, DRAW_LAUNCHED_UNITS = 3, DRAW_SCENERY = 4 };
constexpr int DRAW_EVERY_SLOT = -1;
constexpr int16_t NO_BOSS_DRAW_SLOT = 999;

// start -1 draws every slot (map enemies skip the two boss draw slots); a slot
// number draws only that map enemy; anything else draws nothing.
void draw_actor_pool(Actor* pool, int count, int draw_type, int start);
// Effects first..first + 255: 0 the lower layer, 256 the upper one.
void draw_effect_layer(int first);
void draw_items();
void draw_info_banners();
void draw_player_shots();
void draw_enemy_bullets();

// ---- backgrounds and chip layers -------------------------------------------------

void draw_background_layer(int layer);  // 1 the far background, else the middle one
void draw_far_background(int divisor);
void draw_middle_background(int divisor);
void draw_map_back_layer();
void draw_map_front_layer();
void draw_map_back_chips();
void draw_map_front_chips();

// ---- the mech --------------------------------------------------------------------

void draw_player();
