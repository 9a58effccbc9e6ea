// The scenes that tell the story: the opening's picture and scrolling text,
// the title intro's animation, the stage briefings and the ending's staff roll.
#include "scenes/story_scenes.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "platform/screen_size.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "records/stage_table.h"
#include "services/asset_catalogue.h"
#include "services/hud_font.h"
#include "services/input_replay.h"
#include "services/scene_assets.h"
#include "services/sound.h"

// Four scenes run here, each with an update function that moves its state on one frame and a draw
// function that shows it. scene_frame is their shared clock: 0 asks for the setup, and leaving a
// scene sets it back to 0 and, except in the title intro, unloads the scene's assets, so the draw
// functions return early once their scene has ended. The opening, the finale's briefing and the
// ending move text_scroll in pixels and share one text drawer, while the other briefings count
// typed bytes in it. The title intro follows fixed frame numbers and keeps its state in the intro_
// variables.
int16_t text_scroll;
int16_t intro_mech_x;
double intro_speed;
int16_t intro_bob_angle;
int16_t intro_dashing;
int16_t intro_ground_step;
// The dash sets this to 0, after which it serves as the white circle's growth per frame.
int16_t intro_bob_speed;
int16_t intro_explosion_x[5];
// 0 marks a free slot; a burning one counts up to INTRO_EXPLOSION_FRAMES and then returns to 0.
int16_t intro_explosion_timer[5];
int16_t intro_circle_radius;

namespace {

// ---- scrolling texts -------------------------------------------------------------

constexpr int LINE_SPACING = 30;
// The first line starts 30 pixels under SCROLL_VISIBLE_BOTTOM, so it is first drawn when
// text_scroll reaches 31 (490 - 31 = 459).
constexpr int SCROLL_START_Y = 490;
constexpr int SCROLL_VISIBLE_BOTTOM = 460;
constexpr int OPENING_TEXT_X = 112;
constexpr int CRAWL_TEXT_X = 32;
constexpr int FONT_TEXT_ADVANCE = 14;
constexpr int HELD_FIRE_EXTRA_SCROLL = 3;
constexpr double LETTERBOX_SCALE = 2.0;

// ---- the opening -----------------------------------------------------------------

constexpr int OPENING_PICTURE_FRAMES = 80;  // the picture fades in before this
constexpr int FADE_STEP = 5;
// Above 255, so the fade-out ends only after a fully black frame: from 0 in steps of 5, the 51st
// step gives 255 and is drawn, and the 52nd gives 260 and ends the fade.
constexpr int FADE_DONE = 256;

// ---- the title intro ---------------------------------------------------------------

constexpr int16_t INTRO_START_X = 260;
constexpr int16_t INTRO_GROUND_STEP_MAX = 32;
constexpr int16_t INTRO_GROUND_STEP_MIN = 16;
constexpr int16_t INTRO_BOB_SPEED = 32;
constexpr int INTRO_DASH_FRAME = 410;
constexpr int INTRO_CIRCLE_FRAME = 480;
constexpr int INTRO_FRAMES = 500;
constexpr int INTRO_DASH_BRAKE_X = 252;
constexpr int INTRO_DASH_STOP_X = 256;
constexpr double INTRO_DASH_SPEED = 8.0;
constexpr int16_t INTRO_CIRCLE_MIN = 8;
constexpr int16_t INTRO_CIRCLE_MAX = 520;
constexpr int16_t INTRO_CIRCLE_GROWTH_STEP = 2;
constexpr int INTRO_EXPLOSION_FRAMES = 30;
constexpr int INTRO_EXPLOSION_COUNT = 5;
// The acceleration is the game's single-precision 0.15; the settling and
// braking steps are plain doubles.
constexpr double ACCELERATE_STEP = static_cast<double>(0.15f);
constexpr double SETTLE_STEP = 0.1;
constexpr double BRAKE_STEP = 0.4;

// These index scene_images while the intro's pictures are loaded; the opening and the scrolling
// texts use the first entries of the same array for other pictures.
enum {
    INTRO_BACKGROUND = 0,
    INTRO_MECH = 1,
    INTRO_ARM = 2,
    INTRO_MECH_DASH = 3,
    INTRO_FRAME = 4,
    INTRO_GROUND = 5,
    INTRO_HORIZON = 6,
};
// These two index intro_images instead: entries 5 to 8 are the flame's four frames, and 0 to 3 are
// the ones draw_intro_mech cycles through.
constexpr int INTRO_FLAME_FIRST = 5;
constexpr int INTRO_LEGS = 9;

// On scene_frame `frame`, slot `index` is lit offset_x pixels from where the mech is at that
// moment.
struct IntroExplosion {
    int frame;
    int index;
    int offset_x;
};
// Relighting a slot overwrites it, so its uses must lie further apart than one explosion lasts.
// Slot 0 is lit on frames 80, 200 and 280, well over 30 frames apart.
const IntroExplosion INTRO_EXPLOSIONS[] = {
    {80, 0, -40}, {96, 1, -44}, {112, 2, -48}, {200, 0, 40}, {216, 1, 42},
    {232, 2, 44}, {248, 3, 46}, {264, 4, 48},  {280, 0, 50},
};

// ---- the briefings -----------------------------------------------------------------

constexpr int TYPEWRITER_LINE_BYTES = 64;
constexpr int TYPEWRITER_STEP = 2;  // one double-byte character
// The finale's briefing crawls up the screen instead of typing: a choice of
// the briefing screen for its last stage, kept here with the screen.
constexpr int FIRST_CRAWL_BRIEFING = LAST_STAGE;
constexpr int BRIEFING_TEXT_X = 176;
constexpr int BRIEFING_TOP_Y = 64;
constexpr int BRIEFING_LINE_SPACING = 20;
// Counted in finished lines. With 18 finished, the line being typed is at 64 + 20 * 18 = 424, the
// same as BRIEFING_TYPING_LINE_Y, so the change to the moving layout at 19 causes no jump.
constexpr int BRIEFING_LINES_BEFORE_SCROLL = 18;
constexpr int BRIEFING_TYPING_LINE_Y = 424;

constexpr int ENDING_MUSIC_SLOT = 0;

bool pressed(int binding) { return get_button_hold_count(pad_bindings[binding]) == 1; }
bool held(int binding) { return get_button_hold_count(pad_bindings[binding]) > 0; }

uint32_t text_grey() { return gfx_make_color(225, 225, 225); }

int scrolled_line_y(int line) { return line * LINE_SPACING - text_scroll + SCROLL_START_Y; }

// The clamp keeps the drawing loop inside text_lines whatever text_line_count says.
int shown_line_count() { return std::clamp<int>(text_line_count, 0, TEXT_LINE_CAPACITY); }

// The picture is centred on the top and the bottom edge. It is drawn after the text and so covers
// the strips where lines come in and go out.
void draw_letterbox() {
    gfx_draw_rotated(SCREEN_WIDTH / 2, 0, LETTERBOX_SCALE, 0.0, scene_images[0], 1);
    gfx_draw_rotated(SCREEN_WIDTH / 2, SCREEN_HEIGHT, LETTERBOX_SCALE, 0.0, scene_images[0], 1);
}

// The script's lines that lie on the screen, in the default or the bitmap font.
void draw_scrolling_text(int x, bool bitmap_font) {
    const int lines = shown_line_count();
    for (int i = 0; i < lines; ++i) {
        const int y = scrolled_line_y(i);
        if (y <= 0 || y >= SCROLL_VISIBLE_BOTTOM) continue;
        if (bitmap_font) {
            draw_font_text(x, y, text_lines[i], FONT_TEXT_ADVANCE);
        } else {
            text_draw_string(x, y, text_lines[i], text_grey());
        }
    }
    draw_letterbox();
}

// Darkens what has been drawn before it, so it has to come after the pictures; alpha 0 changes
// nothing and 255 is black. The blend mode is put back because it would also apply to later
// drawing.
void draw_black_overlay(int alpha) {
    gfx_set_blend_mode(BLEND_ALPHA, alpha);
    gfx_draw_box(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, gfx_make_color(0, 0, 0), 1);
    gfx_set_blend_mode(BLEND_NONE, 0);
}

// ---- the opening -----------------------------------------------------------------

// The picture fades in, waits, fades out, then the text scrolls a pixel a frame.
void advance_opening() {
    // scene_fade is the strength of the black overlay, so the picture appears as it falls. From
    // 255 that takes 51 frames, and the rest of the 80 is the wait.
    if (scene_frame < OPENING_PICTURE_FRAMES) {
        scene_fade = static_cast<int16_t>(std::max(scene_fade - FADE_STEP, 0));
    } else if (text_scroll < 0) {
        scene_fade = static_cast<int16_t>(scene_fade + FADE_STEP);
        // Setting text_scroll to 0 ends the picture phase: it stops this branch and makes
        // draw_opening show the text, with the overlay cleared in the same step.
        if (scene_fade >= FADE_DONE) {
            scene_fade = 0;
            text_scroll = 0;
        }
    } else {
        text_scroll += 1;
    }
}

// ---- the title intro ---------------------------------------------------------------

void start_title_intro() {
    intro_mech_x = INTRO_START_X;
    intro_bob_angle = 0;
    intro_dashing = 0;
    intro_ground_step = INTRO_GROUND_STEP_MAX;
    intro_bob_speed = INTRO_BOB_SPEED;
    for (int i = 0; i < INTRO_EXPLOSION_COUNT; ++i) {
        intro_explosion_x[i] = 0;
        intro_explosion_timer[i] = 0;
    }
    intro_circle_radius = 0;
    intro_speed = 0.0;
    const int left_playing = sound_handles[SOUND_BLADE];
    if (snd_is_playing(left_playing) == 1) snd_stop(left_playing);
    set_sound_loop(SOUND_OPENING_DASH, 1);
}

// Comparing for an exact frame works because scene_frame rises by one between calls. The timer
// starts at 1, and age_intro_explosions raises it to 2 within the same frame.
void set_off_intro_explosions() {
    for (const IntroExplosion& e : INTRO_EXPLOSIONS) {
        if (scene_frame != e.frame) continue;
        intro_explosion_x[e.index] = static_cast<int16_t>(intro_mech_x + e.offset_x);
        request_sound(SOUND_BOMBARDMENT);
        intro_explosion_timer[e.index] = 1;
    }
}

// The mech idles, rocks forward and back among explosions, then bobs on the spot.
void move_intro_mech_idle() {
    // The ranges overlap: frames 110 to 120 run the first two steps and frame 180 the last two, in
    // this order. From 361 to 409 none applies, so the mech keeps its last speed until the dash
    // replaces it.
    if (scene_frame >= 60 && scene_frame <= 120) intro_speed = approach_value(intro_speed, ACCELERATE_STEP, 5.0);
    if (scene_frame >= 110 && scene_frame <= 180) intro_speed = approach_value(intro_speed, SETTLE_STEP, 0.0);
    if (scene_frame >= 180 && scene_frame <= 360) intro_speed = approach_value(intro_speed, SETTLE_STEP, -6.0);
    set_off_intro_explosions();
    intro_bob_angle = static_cast<int16_t>(wrap_angle(intro_bob_angle + intro_bob_speed));
    // Reversing past the half turn and again at 0 makes the angle swing to and fro instead of
    // going round. It retraces the same steps of 32 it took from 0, so it meets 0 exactly.
    if (intro_bob_angle > ANGLE_HALF_TURN || intro_bob_angle == 0)
        intro_bob_speed = static_cast<int16_t>(-intro_bob_speed);
}

// The mech dashes in from the left edge and brakes to a stop in the middle.
void move_intro_mech_dash() {
    intro_bob_angle = static_cast<int16_t>(wrap_angle(intro_bob_angle + INTRO_BOB_SPEED));
    // Done once, on the first dash frame. Clearing intro_bob_speed matters later:
    // grow_intro_circle takes that variable over 70 frames on and needs it to start at 0.
    if (intro_dashing == 0) {
        intro_bob_speed = 0;
        intro_speed = INTRO_DASH_SPEED;
        intro_mech_x = 0;
        intro_dashing = 1;
        set_sound_loop(SOUND_DASH, 1);
    }
    // From 0 at 8 pixels a frame the mech reaches 256 on frame 441, so frame 442 is the first to
    // brake. The stop sound depends on the position being exactly 256, which holds because 8
    // divides it; a change of speed or starting point must keep that true.
    if (intro_mech_x > INTRO_DASH_BRAKE_X) {
        intro_speed = approach_value(intro_speed, BRAKE_STEP, 0.0);
        set_sound_loop(SOUND_DASH, 0);
        if (intro_mech_x == INTRO_DASH_STOP_X) request_sound(SOUND_DASH_STOP);
    }
}

// The growth itself rises by 2 a frame, so the circle opens faster and faster: n frames after
// frame 480 the radius is 8 + n * (n + 1), giving 8, 10, 14, 20 and, on frame 500, 428. The intro
// ends before INTRO_CIRCLE_MAX is reached.
void grow_intro_circle() {
    if (scene_frame == INTRO_CIRCLE_FRAME) request_sound(SOUND_OPENING_SHOT);
    intro_circle_radius = std::max(intro_circle_radius, INTRO_CIRCLE_MIN);
    if (intro_circle_radius < INTRO_CIRCLE_MAX)
        intro_circle_radius = static_cast<int16_t>(intro_circle_radius + intro_bob_speed);
    intro_bob_speed = static_cast<int16_t>(intro_bob_speed + INTRO_CIRCLE_GROWTH_STEP);
}

// An explosion lit on frame 80 stands at 2 when that frame is drawn, at 30 on frame 108, and is
// cleared on frame 109.
void age_intro_explosions() {
    for (int16_t& timer : intro_explosion_timer) {
        if (timer <= 0) continue;
        timer += 1;
        if (timer > INTRO_EXPLOSION_FRAMES) timer = 0;
    }
}

// Five bands of the ground texture, each wider and deeper than the one above.
void draw_intro_ground() {
    int a = 0;
    // The lower edges lie 1, 3, 6, 10 and 15 steps below the horizon at y 240, and the sides
    // spread two pixels for each pixel down, which gives the perspective. The changing
    // intro_ground_step makes the bands move; at its smallest, 17, the last edge is still at 240 +
    // 255 = 495.
    for (int i = 0; i < 5; ++i) {
        const int b = a + intro_ground_step * (i + 1);
        gfx_draw_quad(100 - 2 * a, 240 + a, 540 + 2 * a, 240 + a, 540 + 2 * b, 240 + b, 100 - 2 * b, 240 + b,
                      scene_images[INTRO_GROUND], 1);
        a = b;
    }
}

void draw_intro_flames(int x) {
    static const int FLAME_OFFSETS[6] = {-56, -36, -16, 56, 36, 16};
    gfx_set_draw_brightness(120, 132, 132);
    for (int offset : FLAME_OFFSETS) {
        // The pair at 36 runs three frames ahead, which is one image, so it differs from its
        // neighbours: on frame 7 it shows image (10 / 3) % 4 = 3 and the others show 2.
        const int phase = (offset == -36 || offset == 36) ? scene_frame + 3 : scene_frame;
        const int k = (phase / 3) % 4;
        gfx_draw_rotated(x + offset, 295, 0.1, 0.0, intro_images[INTRO_FLAME_FIRST + k], 1);
    }
    gfx_set_draw_brightness(255, 255, 255);
}

void draw_intro_mech(int x, double c) {
    // Halving 3, 5 and 6 times the cosine in whole numbers moves the lower parts by at most 1
    // pixel, the mech picture by 2 and the arm by 3, so the parts sway against each other.
    const int bob3 = static_cast<int>(c * 3) / 2;
    // The dash is one single picture, without flames or separate parts.
    if (intro_dashing != 0) {
        gfx_draw_rotated(x, 232 + bob3, 1.0, 0.0, scene_images[INTRO_MECH_DASH], 1);
        return;
    }
    draw_intro_flames(x);
    const int f = (scene_frame / 2) % 4;
    gfx_draw_rotated(x, 285 + bob3, 0.8, angle_to_radians(1000), intro_images[f], 1);
    gfx_draw_rotated(x, 290 + bob3, 1.0, angle_to_radians(1012), intro_images[f], 1);
    gfx_draw_rotated(x, 250 + bob3, 1.0, 0.0, intro_images[INTRO_LEGS], 1);
    gfx_draw_rotated(x, 250 + static_cast<int>(c * 5) / 2, 1.0, 0.0, scene_images[INTRO_MECH], 1);
    gfx_draw_rotated(x, 250 + static_cast<int>(c * 6) / 2, 1.0, 0.0, scene_images[INTRO_ARM], 1);
}

void draw_intro_explosions() {
    gfx_set_blend_mode(BLEND_ADD, 255);
    for (int i = 0; i < INTRO_EXPLOSION_COUNT; ++i) {
        const int timer = intro_explosion_timer[i];
        // Each image lasts three ticks. The second test keeps the last ticks from indexing past
        // the loaded images.
        if (timer <= 0 || timer / 3 >= INTRO_EXPLOSION_IMAGE_COUNT) continue;
        gfx_draw_rotated(intro_explosion_x[i], 228, 1.0, 0.0, intro_explosion_images[timer / 3], 1);
    }
    gfx_set_blend_mode(BLEND_NONE, 0);
}

// ---- the briefings -----------------------------------------------------------------

bool briefing_crawls() { return stage_number >= FIRST_CRAWL_BRIEFING; }

// Changes the scene and nothing else; update_briefing_scene notices that and does the reset and
// the unloading.
void leave_briefing_for_stage() { scene = SCENE_STAGE_LOAD; }

// Draws the first `bytes` bytes of a line.
void draw_typed_part(int y, const char* line, int bytes) {
    char typed[TEXT_LINE_BYTES];
    // Stopping one byte short of the buffer leaves room for the terminator even if the line has
    // none. A caller may ask for more bytes than the line holds and gets the whole line.
    const int length = static_cast<int>(strnlen(line, TEXT_LINE_BYTES - 1));
    const int shown = std::clamp(bytes, 0, length);
    std::memcpy(typed, line, shown);
    typed[shown] = '\0';
    text_draw_string(BRIEFING_TEXT_X, y, typed, gfx_make_color(0, 0, 0));
}

void draw_briefing_typewriter() {
    gfx_draw_image(0, 0, briefing_background_image, 1);
    // For a typed briefing text_line_count is in bytes, 64 to a line, whereas the scrolling texts
    // use it as a number of lines.
    const int total_lines = std::clamp(text_line_count / TYPEWRITER_LINE_BYTES, 0, TEXT_LINE_CAPACITY);
    const int n = std::min(text_scroll / TYPEWRITER_LINE_BYTES, total_lines);
    for (int i = 0; i <= n && i < total_lines; ++i) {
        int y = BRIEFING_TOP_Y + BRIEFING_LINE_SPACING * i;
        // Past 19 lines the text moves up so the line being typed stays at the bottom.
        if (n > BRIEFING_LINES_BEFORE_SCROLL) y = BRIEFING_LINE_SPACING * (i - n) + BRIEFING_TYPING_LINE_Y;
        if (y < BRIEFING_TOP_Y) continue;
        const int bytes = i < n ? TEXT_LINE_BYTES : text_scroll % TYPEWRITER_LINE_BYTES;
        draw_typed_part(y, text_lines[i], bytes);
    }
    gfx_draw_image(0, 0, panel_image, 1);
}

}  // namespace

// Tests the place just after the last line: with 20 lines it turns true at text_scroll 1091, as
// 600 - 1091 + 490 = -1. It needs a count in lines, so it does not suit the typed briefings.
bool text_scrolled_out() { return text_line_count * LINE_SPACING - text_scroll + SCROLL_START_Y < 0; }

// ---- the opening -----------------------------------------------------------------

void update_opening_scene() {
    if (scene_frame == 0) {
        text_scroll = -1;
        set_sound_loop(SOUND_OPENING_DASH, 1);
    }
    scene_frame += 1;
    advance_opening();
    if (text_scrolled_out()) scene = SCENE_BACK_TO_TITLE;
    if (scene == SCENE_OPENING && (pressed(BIND_JUMP) || pressed(BIND_FIRE))) scene = SCENE_BACK_TO_TITLE;
    // Both ways out, the end of the text and a button, meet here, so the cleanup is done once.
    if (scene != SCENE_OPENING) {
        scene_frame = 0;
        unload_opening_assets();
    }
}

void draw_opening() {
    if (scene != SCENE_OPENING) return;
    if (text_scroll < 0) {
        gfx_draw_rotated(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, 1.0, 0.0, scene_images[1], 1);
    } else {
        draw_scrolling_text(OPENING_TEXT_X, false);
    }
    draw_black_overlay(scene_fade);
}

// ---- the title intro ---------------------------------------------------------------

void update_title_intro_scene() {
    if (scene_frame == 0) start_title_intro();
    scene_frame += 1;
    intro_ground_step -= 1;
    // The step runs from 32 down to 17 in a cycle of 16 frames, as 16 is replaced by 32 before it
    // is drawn.
    if (intro_ground_step <= INTRO_GROUND_STEP_MIN) intro_ground_step = INTRO_GROUND_STEP_MAX;
    if (scene_frame < INTRO_DASH_FRAME) {
        move_intro_mech_idle();
    } else {
        move_intro_mech_dash();
    }
    // The cast drops the fraction toward zero, so at less than one pixel a frame the mech stands
    // still in either direction.
    intro_mech_x = static_cast<int16_t>(intro_mech_x + static_cast<int>(intro_speed));
    if (scene_frame >= INTRO_CIRCLE_FRAME) grow_intro_circle();
    age_intro_explosions();
    if (scene_frame > INTRO_FRAMES || pressed(BIND_JUMP) || pressed(BIND_FIRE)) {
        scene = SCENE_TITLE_MENU;
        scene_frame = 0;
        request_sound(SOUND_BOSS_DEATH);
        stop_all_sounds();  // ends the loops; the request plays in this frame's sound step
    }
}

void draw_title_intro() {
    // Frame 0 means that the intro is not set up yet or has just ended.
    if (scene_frame <= 0) return;
    // The mask keeps the index inside the table, provided ANGLE_STEPS is a power of two.
    const double c = cos_table[intro_bob_angle & (ANGLE_STEPS - 1)];
    const int x = intro_mech_x;
    gfx_draw_image(-360, -83, scene_images[INTRO_BACKGROUND], 1);
    draw_intro_ground();
    gfx_draw_image(80, 240, scene_images[INTRO_HORIZON], 1);
    draw_intro_mech(x, c);
    draw_intro_explosions();
    if (intro_circle_radius > 0) gfx_draw_circle(320, 248, intro_circle_radius, gfx_make_color(255, 255, 255), 1);
    gfx_draw_image(0, 0, scene_images[INTRO_FRAME], 1);
    // The intro opens out of black: the overlay is 252 on frame 1, 3 on frame 84 and gone from
    // frame 85.
    const int fade = 255 - 3 * scene_frame;
    if (fade > 0) draw_black_overlay(fade);
}

// ---- the briefings -----------------------------------------------------------------

void update_briefing_scene() {
    if (scene_frame == 0) {
        text_scroll = 0;
        stop_all_sounds();
    }
    if (briefing_crawls()) {
        update_briefing_crawl();
    } else {
        update_briefing_typewriter();
    }
    if (scene != SCENE_BRIEFING) {
        scene_frame = 0;
        unload_briefing_assets();
    }
}

// Two bytes every second frame; held fire completes a line a frame.
void update_briefing_typewriter() {
    scene_frame += 1;
    // Leaves 66 bytes past the end of the text, which gives time to read the last line: 66 frames
    // untouched, or 33 with fire held.
    if (text_scroll > text_line_count + TYPEWRITER_LINE_BYTES) leave_briefing_for_stage();
    if (scene == SCENE_BRIEFING) {
        if (!held(BIND_FIRE)) {
            // Steps of two from 0 keep text_scroll even, so a double-byte character is not cut in
            // half. A short line still takes all its 64 bytes, and so 64 frames, before the next
            // one begins.
            if (scene_frame % 2 == 0) text_scroll = static_cast<int16_t>(text_scroll + TYPEWRITER_STEP);
        } else if (text_scroll < text_line_count) {
            // Goes to the start of the next line: 150 becomes 192, and 192 becomes 256.
            text_scroll = static_cast<int16_t>(text_scroll / TYPEWRITER_LINE_BYTES * TYPEWRITER_LINE_BYTES +
                                               TYPEWRITER_LINE_BYTES);
        } else {
            text_scroll = static_cast<int16_t>(text_scroll + TYPEWRITER_STEP);
        }
    }
    if (pressed(BIND_JUMP)) leave_briefing_for_stage();
}

// Held fire adds 3 to the usual pixel, making four a frame. Once the text is out the scene has
// changed, and the buttons are no longer read.
void update_briefing_crawl() {
    scene_frame += 1;
    text_scroll += 1;
    if (text_scrolled_out()) leave_briefing_for_stage();
    if (scene != SCENE_BRIEFING) return;
    if (held(BIND_FIRE)) text_scroll = static_cast<int16_t>(text_scroll + HELD_FIRE_EXTRA_SCROLL);
    if (pressed(BIND_JUMP)) leave_briefing_for_stage();
}

void draw_briefing() {
    if (scene != SCENE_BRIEFING) return;
    if (briefing_crawls()) {
        draw_briefing_crawl();
    } else {
        draw_briefing_typewriter();
    }
}

void draw_briefing_crawl() { draw_scrolling_text(CRAWL_TEXT_X, false); }

// ---- the ending --------------------------------------------------------------------

void update_ending_scene() {
    if (scene_frame == 0) text_scroll = 0;
    scene_frame += 1;
    text_scroll += 1;
    // This comes after the increment, so 1 is the scene's first frame and the music is started
    // once.
    if (scene_frame == 1) play_music_slot(ENDING_MUSIC_SLOT);
    if (text_scrolled_out()) scene = SCENE_GAME_END;
    if (scene == SCENE_ENDING) {
        if (held(BIND_FIRE)) text_scroll = static_cast<int16_t>(text_scroll + HELD_FIRE_EXTRA_SCROLL);
        if (pressed(BIND_JUMP)) scene = SCENE_GAME_END;
    }
    if (scene != SCENE_ENDING) {
        scene_frame = 0;
        unload_ending_assets();
    }
}

void draw_ending() {
    if (scene != SCENE_ENDING) return;
    draw_scrolling_text(CRAWL_TEXT_X, true);
}
