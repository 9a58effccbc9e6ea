// The opening, the title intro, the briefings and the ending.
#pragma once

#include <cstdint>

void update_opening_scene();
void draw_opening();
void update_title_intro_scene();
void draw_title_intro();
void update_briefing_scene();
void update_briefing_typewriter();
void update_briefing_crawl();
void draw_briefing();
void draw_briefing_crawl();
void update_ending_scene();
void draw_ending();

// Pixels a scrolling text has moved (-1 while the opening's picture shows),
// or the bytes typed so far in a typewriter briefing.
extern int16_t text_scroll;

// The title intro's mech, its bobbing, the explosions behind it and the
// white circle that ends it.
extern int16_t intro_mech_x;
extern double intro_speed;
extern int16_t intro_bob_angle;
extern int16_t intro_dashing;
extern int16_t intro_ground_step;
extern int16_t intro_bob_speed;
extern int16_t intro_explosion_x[5];
extern int16_t intro_explosion_timer[5];
extern int16_t intro_circle_radius;

// True once every line of the script has scrolled off the top.
bool text_scrolled_out();
