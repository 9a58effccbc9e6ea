// The opening, the title intro, the briefings and the ending.
#pragma once

void update_opening_scene();
void draw_opening();
void update_title_intro_scene();
void draw_title_intro();
void update_briefing_scene();
void draw_briefing();
void update_ending_scene();
void draw_ending();
