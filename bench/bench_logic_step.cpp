// Time of the heaviest logic step: every pool full (90 player shots, 128
// enemy bullets, 512 effects, the four actor pools with their parts, all in
// view), through the hit pass alone and through the whole play-frame update.
// The pools are refilled outside the timing before every step, so each step
// starts from the same full state. The hit pass's goals are printed beside
// their targets: the full step's CPU time, and its ratio to the step with
// every pool half full (the first half of each pool's slots, each actor with
// the same parts), measured side by side in one run. The same goals are
// measured again with the shots among the actors, where the boxes no longer
// keep the pairs apart and every shot is tested against the circles it
// passes: that step against the step with the shots apart, and against its
// own half-full step.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/screen_size.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "scenes/play_scene.h"
#include "stages/stage_procs.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/hit_detection.h"
#include "world/player_shots.h"
#include "world/stage_load.h"

namespace {

void fill_part(ActorPart& part, double x, double y, int n) {
    part.state = STATE_ACTIVE;
    part.x = x;
    part.y = y;
    part.angle = static_cast<int16_t>(n * 11);
    part.hit_mode = 6;  // takes damage, pushes, in melee reach: every test runs
    part.facing_sign = 1;
    part.hit_points = 1000000;
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
        part.hit_radius[c] = 8;
        part.hit_dx[c] = static_cast<int16_t>(4 * c);
        part.hit_dy[c] = static_cast<int16_t>(-3 * c);
    }
}

constexpr double FULL_STEP_TARGET_US = 300.0;
constexpr double FULL_TO_HALF_TARGET = 2.2;
constexpr double AMONG_TO_APART_TARGET = 3.0;
constexpr int GOAL_PARTS_PER_LIST = 38;
constexpr int GOAL_REPETITIONS = 15;
constexpr int GOAL_STEPS_PER_REPETITION = 15;

// Where the shots fly: apart from the actors (their boxes never meet) or
// among them (over the actors' rows, so that they are tested circle by circle).
enum ShotPlacement { SHOTS_APART, SHOTS_AMONG };

// Shots and bullets sit apart from the actors and the mech, so that nothing
// ends a test early; or the shots fly among the actors. Everything is placed
// in the view at (left, top); with half set, only the first half of each
// pool is filled.
void fill_worst_case_pools(int parts_per_list, double left, double top, bool half = false,
                           ShotPlacement placement = SHOTS_APART) {
    const int share = half ? 2 : 1;
    clear_object_pools();
    Actor* pools[4] = {map_enemy_pool, spawned_unit_pool, launched_unit_pool, scenery_pool};
    const int counts[4] = {MAP_ENEMY_COUNT, SPAWNED_UNIT_COUNT, LAUNCHED_UNIT_COUNT, SCENERY_COUNT};
    int n = 0;
    for (int p = 0; p < 4; ++p) {
        for (int slot = 0; slot < counts[p] / share; ++slot, ++n) {
            Actor& a = pools[p][slot];
            a.state = STATE_ACTIVE;
            a.activated = 1;
            a.x = left + 40 + (n * 37) % 280;
            a.y = top + 40 + (n * 53) % 180;
            a.hit_mode = 3;
            a.facing_sign = 1;
            a.hit_points = 1000000;
            a.active_margin_x = a.active_margin_y = 60;
            a.draw_margin_x = a.draw_margin_y = 60;
            for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) {
                a.hit_radius[c] = 10;
                a.hit_dx[c] = static_cast<int16_t>(5 * c);
                a.hit_dy[c] = static_cast<int16_t>(2 * c);
            }
            const int back = parts_per_list < BACK_PART_COUNT ? parts_per_list : BACK_PART_COUNT;
            const int front = parts_per_list < FRONT_PART_COUNT ? parts_per_list : FRONT_PART_COUNT;
            a.back_part_count = static_cast<int16_t>(back);
            a.front_part_count = static_cast<int16_t>(front);
            for (int i = 0; i < back; ++i) fill_part(a.back_parts[i], a.x - 12, a.y + 6, n + i);
            for (int i = 0; i < front; ++i) fill_part(a.front_parts[i], a.x + 12, a.y - 6, n + i);
        }
    }
    for (int i = 0; i < EFFECT_COUNT / share; ++i) {
        Effect& e = effect_pool[i];
        e.state = STATE_ACTIVE;
        e.kind = static_cast<int16_t>(i % 4);
        e.x = left + (i * 29) % VIEW_WIDTH;
        e.y = top + (i * 31) % VIEW_HEIGHT;
        e.scale = 1.0;
        e.alpha = 200;
    }
    for (int i = 0; i < ENEMY_BULLET_COUNT / share; ++i) {
        EnemyBullet& b = enemy_bullet_pool[i];
        b.state = STATE_ACTIVE;
        b.age = 5;
        b.can_hit = 1;
        b.x = left + 360 + (i * 41) % 260;
        b.y = top + 20 + (i * 43) % 120;
        b.speed = 9;
        b.angle = static_cast<int16_t>(i * 17 % ANGLE_STEPS);
        b.owner_part = -1;
        for (int k = 0; k < ENEMY_BULLET_CIRCLES; ++k) {
            b.hit_radius[k] = 3;
            b.hit_x[k] = b.x + 2 * k;
            b.hit_y[k] = b.y;
        }
    }
    for (int i = 0; i < PLAYER_SHOT_COUNT / share; ++i) {
        PlayerShot& s = player_shot_pool[i];
        s.state = STATE_ACTIVE;
        s.kind = SHOT_RIFLE;
        s.age = 2;
        const bool among = placement == SHOTS_AMONG;
        s.x = left + (among ? 30 + (i * 47) % 300 : 360 + (i * 47) % 200);
        s.y = top + (among ? 30 + (i * 19) % 200 : 240 + (i * 19) % 100);
        s.speed = 19;  // longer than the reach: the swept test walks its probe row
        s.angle = 0;
        s.vx = 19;
        s.stops_on_hit = 1;
        s.damage = 1;
        s.muzzle_frame = 99;
        for (int k = 0; k < PLAYER_SHOT_CIRCLES; ++k) {
            s.hit_radius[k] = 7;
            s.hit_x[k] = static_cast<int16_t>(s.x);
            s.hit_y[k] = static_cast<int16_t>(s.y);
        }
    }
}

// The mech and its circles clear of everything, for the hit pass alone.
void place_mech_aside() {
    player.hit_points = FULL_ARMOUR;
    player.x = 500;
    player.y = 200;
    for (int k = 0; k < 3; ++k) {
        player.body_radius[k] = 14;
        player.block_radius[k] = 12;
        player.block_x[k] = 560;
        player.block_y[k] = 380;
    }
}

void start_play() {
    build_sin_cos_tables();
    install_stage_handlers();
    stage_number = 1;
    start_stage(1);
    stage_phase = PHASE_PLAY;
    player.hit_points = FULL_ARMOUR;
}

void BM_WorstCaseHitPass(benchmark::State& state) {
    start_play();
    scroll_x = scroll_y = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        fill_worst_case_pools(static_cast<int>(state.range(0)), 0.0, 0.0);
        place_mech_aside();
        state.ResumeTiming();
        update_hit_detection();
        benchmark::ClobberMemory();
    }
    clear_object_pools();
}
BENCHMARK(BM_WorstCaseHitPass)->Arg(2)->Arg(38)->ArgName("parts_per_list")->Unit(benchmark::kMicrosecond);

void BM_WorstCaseLogicStep(benchmark::State& state) {
    start_play();
    // A few frames first, so that the camera has settled where the mech stands.
    for (int i = 0; i < 30; ++i) run_play_updates();
    for (auto _ : state) {
        state.PauseTiming();
        fill_worst_case_pools(static_cast<int>(state.range(0)), scroll_x, scroll_y);
        state.ResumeTiming();
        run_play_updates();
        play_frame += 1;
        benchmark::ClobberMemory();
    }
    clear_object_pools();
}
BENCHMARK(BM_WorstCaseLogicStep)->Arg(2)->Arg(38)->ArgName("parts_per_list")->Unit(benchmark::kMicrosecond);

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

enum GoalRun { FULL_STEP, HALF_STEP, FULL_HIT_PASS };

// The median CPU time of a run of logic steps from full or half-full pools,
// or of the hit pass alone from full pools.
double median_run_us(GoalRun run, ShotPlacement placement = SHOTS_APART) {
    std::vector<double> steps;
    for (int i = 0; i < GOAL_STEPS_PER_REPETITION; ++i) {
        fill_worst_case_pools(GOAL_PARTS_PER_LIST, scroll_x, scroll_y, run == HALF_STEP, placement);
        const double start = thread_cpu_us();
        if (run == FULL_HIT_PASS) {
            update_hit_detection();
        } else {
            run_play_updates();
        }
        steps.push_back(thread_cpu_us() - start);
        play_frame += 1;
    }
    return median(steps);
}

// The goals side by side: repetitions of full and half-full steps taken in
// turn (the order swapped every repetition), medians over the repetitions;
// the hit pass alone is timed in the same repetitions, to show its share.
void BM_HitPassGoals(benchmark::State& state) {
    start_play();
    for (int i = 0; i < 30; ++i) run_play_updates();
    std::vector<double> full, half, pass;
    for (auto _ : state) {
        for (int r = 0; r < GOAL_REPETITIONS; ++r) {
            if (r % 2 == 0) {
                full.push_back(median_run_us(FULL_STEP));
                half.push_back(median_run_us(HALF_STEP));
            } else {
                half.push_back(median_run_us(HALF_STEP));
                full.push_back(median_run_us(FULL_STEP));
            }
            pass.push_back(median_run_us(FULL_HIT_PASS));
        }
    }
    clear_object_pools();
    const double full_us = median(full), half_us = median(half), pass_us = median(pass);
    const double ratio = half_us > 0 ? full_us / half_us : 0.0;
    state.counters["full_step_us"] = full_us;
    state.counters["half_step_us"] = half_us;
    state.counters["hit_pass_us"] = pass_us;
    state.counters["ratio"] = ratio;
    std::fprintf(stderr,
                 "goal hit pass: logic step with every pool and part list full (%d parts a list) %.0f us, the hit "
                 "pass alone %.0f us (medians of %zu interleaved repetitions, thread CPU), target <= %.0f us\n",
                 GOAL_PARTS_PER_LIST, full_us, pass_us, full.size(), FULL_STEP_TARGET_US);
    std::fprintf(stderr,
                 "goal hit pass: full step %.0f us against the half-full step %.0f us (medians of %zu "
                 "interleaved repetitions, thread CPU): ratio %.2f, target <= %.1f\n",
                 full_us, half_us, full.size(), ratio, FULL_TO_HALF_TARGET);
}
BENCHMARK(BM_HitPassGoals)->Iterations(1)->Unit(benchmark::kMicrosecond);

// The shots among the actors: the full step beside the full step with the
// shots apart and beside its own half-full step, the three in turn (the
// order turned every repetition), medians over the repetitions.
void BM_ShotsAmongActorsGoals(benchmark::State& state) {
    start_play();
    for (int i = 0; i < 30; ++i) run_play_updates();
    struct Kind {
        GoalRun run;
        ShotPlacement placement;
    };
    const Kind kinds[3] = {{FULL_STEP, SHOTS_AMONG}, {FULL_STEP, SHOTS_APART}, {HALF_STEP, SHOTS_AMONG}};
    std::vector<double> times[3], pass;
    for (auto _ : state) {
        for (int r = 0; r < GOAL_REPETITIONS; ++r) {
            for (int k = 0; k < 3; ++k) {
                const int which = (k + r) % 3;
                times[which].push_back(median_run_us(kinds[which].run, kinds[which].placement));
            }
            pass.push_back(median_run_us(FULL_HIT_PASS, SHOTS_AMONG));
        }
    }
    clear_object_pools();
    const double among = median(times[0]), apart = median(times[1]), half = median(times[2]);
    const double to_apart = apart > 0 ? among / apart : 0.0, to_half = half > 0 ? among / half : 0.0;
    state.counters["among_full_step_us"] = among;
    state.counters["apart_full_step_us"] = apart;
    state.counters["among_half_step_us"] = half;
    state.counters["among_hit_pass_us"] = median(pass);
    std::fprintf(stderr,
                 "goal hit pass, shots among the actors: full step (%d parts a list) %.0f us (the hit pass alone "
                 "%.0f us) against the full step with the shots apart %.0f us (medians of %zu interleaved "
                 "repetitions, thread CPU): ratio %.2f, target <= %.1f\n",
                 GOAL_PARTS_PER_LIST, among, median(pass), apart, times[0].size(), to_apart, AMONG_TO_APART_TARGET);
    std::fprintf(stderr,
                 "goal hit pass, shots among the actors: full step %.0f us against the half-full step %.0f us "
                 "(medians of %zu interleaved repetitions, thread CPU): ratio %.2f, target <= %.1f\n",
                 among, half, times[0].size(), to_half, FULL_TO_HALF_TARGET);
}
BENCHMARK(BM_ShotsAmongActorsGoals)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
