// The twelve wave generators, each a rhythm and a list of which unit type its
// beats release, and the spawn rule with its per-type cooldowns and lockouts.
#include "enemies/wave_generators.h"

#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"

namespace {

// motion_code: units digit 1 left, 2 right; tens digit 1 up, 2 down.
constexpr int MOTION_DIGIT = 10;
// Base length of the rest a type gets when a spawn fills it to its max; spawn_wave_unit scales it
// by rank.
constexpr int16_t LOCKOUT_INTERVAL = 180;
constexpr int16_t EASY_SWAPPED_TYPE = 4;  // on easy this type becomes type 0
constexpr int16_t EASY_REPLACEMENT_TYPE = 0;

// A type that is 2 in stage 4 and 5 elsewhere: part of the generator's own
// definition, as the stage numbers below are (the code-72 generator holds off
// while the mech is low in stage 3's shaft).
constexpr int16_t HEAVY_UNIT_BY_STAGE = -1;
constexpr int16_t HEAVY_UNIT_STAGE = 4;
constexpr int16_t HEAVY_UNIT_IN_STAGE = 2;
constexpr int16_t HEAVY_UNIT_ELSEWHERE = 5;

constexpr int16_t CODE72_STAGE = 3;
constexpr double CODE72_LOWEST_PLAYER_Y = 900.0;
constexpr double CODE73_LOWEST_PLAYER_Y = 2920.0;
constexpr int16_t CODE70_CENTRED_BEAT = 2;
constexpr double VIEW_CENTRE_X = 320.0;

// Packs beat numbers into a mask: on_beats(1, 8) is 2 + 256 = 258. Beats must stay within 0 to 15
// to fit 16 bits, and bit 0 goes unused because beat 0 means no beat.
template <typename... Beat>
constexpr uint16_t on_beats(Beat... beat) {
    return static_cast<uint16_t>(((1u << beat) | ...));
}

struct WaveRule {
    uint16_t beats;  // bit n: beat n
    int16_t type;
    // Limit on live units of this type, checked at the moment of spawning.
    int16_t max;
};

struct WaveRhythm {
    // Interval before rank scaling; it sets both the beat length and the cooldown of each type
    // spawned.
    int16_t base;
    int16_t beats;
    const WaveRule* rules;  // on one beat, spawned in this order
    int rule_count;
};

// N is deduced from the array, so the rule count cannot drift from the table.
template <int N>
constexpr WaveRhythm rhythm(int16_t base, int16_t beats, const WaveRule (&rules)[N]) {
    return {base, beats, rules, N};
}

constexpr WaveRule CODE65_RULES[] = {{on_beats(1, 8), 0, 3}, {on_beats(3, 4, 5), 1, 3}};
constexpr WaveRule CODE66_RULES[] = {{on_beats(1, 3, 5), 4, 2}, {on_beats(2, 4, 8), 5, 1}};
// Read across the cycle: beats 1 and 8 release type 0, beats 2, 4 and 6 type 3, beats 3 and 5 type
// 1, and beats 7, 9 and 10 nothing.
constexpr WaveRule CODE67_RULES[] = {{on_beats(1, 8), 0, 3}, {on_beats(2, 4, 6), 3, 1}, {on_beats(3, 5), 1, 3}};
// Beats 2 to 6 try type 2 and then type 3; cooldowns are kept per type, so both can appear on one
// beat.
constexpr WaveRule CODE68_RULES[] = {
    {on_beats(1, 8), 0, 3}, {on_beats(2, 3, 4, 5, 6), 2, 1}, {on_beats(2, 3, 4, 5, 6), 3, 1}, {on_beats(9), 2, 1}};
constexpr WaveRule CODE69_RULES[] = {{on_beats(1, 2, 3, 4), 6, 4}};
constexpr WaveRule CODE70_RULES[] = {{on_beats(1, 2, 3, 4), 7, 4}};
constexpr WaveRule CODE71_RULES[] = {{on_beats(1, 8), 0, 3}, {on_beats(2, 4, 6), 8, 2}, {on_beats(3, 5), 3, 1}};
constexpr WaveRule CODE72_RULES[] = {
    {on_beats(1, 8), 8, 2}, {on_beats(2, 3, 4, 5, 6), 2, 1}, {on_beats(2, 3, 4, 5, 6), 3, 1}, {on_beats(9), 2, 1}};
constexpr WaveRule CODE73_RULES[] = {{on_beats(1, 8), 0, 2}, {on_beats(2, 4, 6), 8, 2}, {on_beats(3, 5), 1, 2}};
constexpr WaveRule CODE74_RULES[] = {{on_beats(1, 6), 0, 2}, {on_beats(2, 5, 8), 1, 2}};
constexpr WaveRule CODE75_RULES[] = {
    {on_beats(1, 8), 0, 2}, {on_beats(2, 4, 6), HEAVY_UNIT_BY_STAGE, 1}, {on_beats(3, 5), 1, 2}};

constexpr WaveRhythm CODE65 = rhythm(20, 10, CODE65_RULES);
constexpr WaveRhythm CODE66 = rhythm(20, 10, CODE66_RULES);
constexpr WaveRhythm CODE67 = rhythm(20, 10, CODE67_RULES);
constexpr WaveRhythm CODE68 = rhythm(20, 10, CODE68_RULES);
constexpr WaveRhythm CODE69 = rhythm(30, 8, CODE69_RULES);
constexpr WaveRhythm CODE70 = rhythm(30, 8, CODE70_RULES);
constexpr WaveRhythm CODE71 = rhythm(20, 10, CODE71_RULES);
constexpr WaveRhythm CODE72 = rhythm(20, 10, CODE72_RULES);
constexpr WaveRhythm CODE73 = rhythm(20, 10, CODE73_RULES);
constexpr WaveRhythm CODE74 = rhythm(24, 10, CODE74_RULES);
constexpr WaveRhythm CODE75 = rhythm(24, 10, CODE75_RULES);
// Shares the rules of CODE75 and differs only in its longer base, 36 against 24.
constexpr WaveRhythm CODE76 = rhythm(36, 10, CODE75_RULES);

struct WaveOutcome {
    // Counted from 1; 0 means this frame is not on a beat.
    int16_t beat;
    int16_t slot;  // of the beat's last spawn, or -1
};

// The -1 marker must be resolved here before spawning, since spawn_wave_unit uses the type as an
// array index.
int16_t resolve_type(int16_t type) {
    if (type != HEAVY_UNIT_BY_STAGE) return type;
    return stage_number == HEAVY_UNIT_STAGE ? HEAVY_UNIT_IN_STAGE : HEAVY_UNIT_ELSEWHERE;
}

// Generators spawn only from the side columns.
WaveOutcome run_wave(const WaveRhythm& wave, int16_t column, int16_t row, int16_t edge) {
    WaveOutcome outcome = {0, NO_SLOT};
    if (edge == EDGE_TOP || edge == EDGE_BOTTOM) return outcome;
    outcome.beat = get_wave_beat(edge, wave.base, wave.beats);
    if (outcome.beat == 0) return outcome;
    for (int i = 0; i < wave.rule_count; ++i) {
        const WaveRule& rule = wave.rules[i];
        if (!(rule.beats & (1u << outcome.beat))) continue;
        // Each matching rule overwrites the slot. Only CODE70's outcome is read, and that wave has
        // a single rule.
        outcome.slot = spawn_wave_unit(column, row, resolve_type(rule.type), wave.base, rule.max);
    }
    return outcome;
}

// The beat length: s walking toward the generator's side, 3s/2 not moving that
// way, 2s walking away.
int16_t beat_length(int16_t edge, int16_t base) {
    const int s = scale_interval_by_rank(base);
    const bool vertical = edge == EDGE_TOP || edge == EDGE_BOTTOM;
    // The code holds two digits: 21 is down and left, giving 2 for a vertical edge and 1 for a
    // side one.
    const int m = vertical ? player.motion_code / MOTION_DIGIT : player.motion_code % MOTION_DIGIT;
    if (m == 0) return static_cast<int16_t>(s * 3 / 2);
    // Side edges share their numbers with the units digit, while top and bottom sit 2 above the
    // tens digit.
    const bool toward = vertical ? m + 2 == edge : (edge == EDGE_LEFT || edge == EDGE_RIGHT) && m == edge;
    return static_cast<int16_t>(toward ? s : 2 * s);
}

}  // namespace

// The order matters: entry 0 is code 65 and each following entry is the next code.
WaveGenerator wave_generator_handlers[WAVE_GENERATOR_COUNT] = {
    spawn_wave_code65, spawn_wave_code66, spawn_wave_code67, spawn_wave_code68, spawn_wave_code69, spawn_wave_code70,
    spawn_wave_code71, spawn_wave_code72, spawn_wave_code73, spawn_wave_code74, spawn_wave_code75, spawn_wave_code76,
};

// The left column's generators beat half a beat after the right column's.
int16_t get_wave_beat(int16_t edge, int16_t base, int16_t beats) {
    // No beat state is stored; everything is worked out from play_frame, so a change in the
    // player's motion re-times the cycle at once. With 10 beats and no offset, frame 240 is beat 3
    // at length 20, beat 9 at length 30 and beat 7 at length 40.
    const int d = beat_length(edge, base);
    const int offset = edge == EDGE_LEFT || edge == EDGE_TOP ? d / 2 : 0;
    const int cycle = d * beats;
    // Keeps a zero beat length or count from reaching the modulo below.
    if (cycle <= 0) return 0;
    const int phase = play_frame % cycle;
    for (int i = 0; i < beats; ++i) {
        // Exact equality makes a beat last one frame. With length 20 and 10 beats, a right-hand
        // generator hits phases 0, 20 and so on to 180, a left-hand one 10, 30 and so on to 190.
        if (phase == d * i + offset) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

int16_t spawn_wave_unit(int16_t column, int16_t row, int16_t type, int16_t interval, int16_t max) {
    // Swapped before any lookup, so the cooldown, lockout, max and live count used are those of
    // type 0.
    if (get_difficulty() == DIFFICULTY_EASY && type == EASY_SWAPPED_TYPE) type = EASY_REPLACEMENT_TYPE;
    if (spawned_unit_cooldown[type] > 0 || spawned_unit_lockout[type] > 0) return NO_SLOT;
    // Recorded once the cooldown and lockout checks pass, even if no unit follows because the pool
    // or the type is full.
    spawned_unit_max[type] = max;
    const int16_t slot = find_free_actor_slot(spawned_unit_pool, SPAWNED_UNIT_COUNT, NO_SLOT);
    if (slot == NO_SLOT || spawned_unit_live[type] >= max) return NO_SLOT;
    init_actor_at_cell(spawned_unit_pool, slot, type, column, row);
    ++spawned_unit_live[type];
    // Set per type, not per generator, so one generator's spawn also holds back others releasing
    // the same type. From run_wave the interval is the wave's base, which puts this one below its
    // shortest beat length.
    spawned_unit_cooldown[type] = static_cast<int16_t>(scale_interval_by_rank(interval) - 1);
    // Only the spawn that reaches the limit starts the lockout: with a max of 3, the third live
    // unit does.
    if (spawned_unit_live[type] == max) spawned_unit_lockout[type] = scale_interval_by_rank(LOCKOUT_INTERVAL);
    return slot;
}

void spawn_wave_code65(int16_t column, int16_t row, int16_t edge) { run_wave(CODE65, column, row, edge); }
void spawn_wave_code66(int16_t column, int16_t row, int16_t edge) { run_wave(CODE66, column, row, edge); }
void spawn_wave_code67(int16_t column, int16_t row, int16_t edge) { run_wave(CODE67, column, row, edge); }
void spawn_wave_code68(int16_t column, int16_t row, int16_t edge) { run_wave(CODE68, column, row, edge); }
void spawn_wave_code69(int16_t column, int16_t row, int16_t edge) { run_wave(CODE69, column, row, edge); }

// The diving flyer of beat 2 starts above the middle of the view.
void spawn_wave_code70(int16_t column, int16_t row, int16_t edge) {
    const WaveOutcome outcome = run_wave(CODE70, column, row, edge);
    if (outcome.beat == CODE70_CENTRED_BEAT && outcome.slot != NO_SLOT) {
        // Overrides the x set from the generator's cell. Subtracting the scroll turns a view
        // position into a world one: a scroll_x of -100 gives 420.
        spawned_unit_pool[outcome.slot].x = -scroll_x + VIEW_CENTRE_X;
    }
}

void spawn_wave_code71(int16_t column, int16_t row, int16_t edge) { run_wave(CODE71, column, row, edge); }

void spawn_wave_code72(int16_t column, int16_t row, int16_t edge) {
    // Other stages skip the height test. Returning early does not delay the rhythm, as beats
    // follow play_frame.
    if (stage_number == CODE72_STAGE && player.y > CODE72_LOWEST_PLAYER_Y) return;
    run_wave(CODE72, column, row, edge);
}

void spawn_wave_code73(int16_t column, int16_t row, int16_t edge) {
    // Unlike code 72, this height limit holds in whatever stage the generator stands.
    if (player.y > CODE73_LOWEST_PLAYER_Y) return;
    run_wave(CODE73, column, row, edge);
}

void spawn_wave_code74(int16_t column, int16_t row, int16_t edge) { run_wave(CODE74, column, row, edge); }
void spawn_wave_code75(int16_t column, int16_t row, int16_t edge) { run_wave(CODE75, column, row, edge); }
void spawn_wave_code76(int16_t column, int16_t row, int16_t edge) { run_wave(CODE76, column, row, edge); }
