// Wave generators: object codes 65 to 76 that stay in the map and, while their
// cell lies in a side column of the ring just outside the view, release common
// spawned units on a beat tied to play_frame.
#pragma once

#include <cstdint>

constexpr int WAVE_GENERATOR_COUNT = 12;
constexpr int16_t FIRST_WAVE_GENERATOR_CODE = 65;

using WaveGenerator = void (*)(int16_t column, int16_t row, int16_t edge);
extern WaveGenerator wave_generator_handlers[WAVE_GENERATOR_COUNT];  // entry code - 65

// Beat 1..beats when this frame is one of the generator's beats, else 0.
int16_t get_wave_beat(int16_t edge, int16_t base, int16_t beats);
// The slot of the new unit, or -1 while the type cools down, is locked, is at
// its maximum or the pool is full.
int16_t spawn_wave_unit(int16_t column, int16_t row, int16_t type, int16_t interval, int16_t max);

void spawn_wave_code65(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code66(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code67(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code68(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code69(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code70(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code71(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code72(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code73(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code74(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code75(int16_t column, int16_t row, int16_t edge);
void spawn_wave_code76(int16_t column, int16_t row, int16_t edge);
