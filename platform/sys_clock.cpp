// The millisecond clock, sleeping, the library's own random numbers, the
// runtime's replay-exact rand and the virtual clock that tests drive.
#include <SDL.h>

#include <cstdint>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"

namespace {

constexpr uint32_t CLOCK_MASK = 0x7fffffffu;  // the clock is 31 bits wide

// The runtime generator: the same constants the game's replays were made with.
constexpr uint32_t RT_RAND_MULTIPLIER = 214013u;
constexpr uint32_t RT_RAND_INCREMENT = 2531011u;
uint32_t rt_rand_state = 1;

// The library's own generator (screen shake only): xorshift32, seeded once
// from the clock so that it never touches the runtime generator.
uint32_t library_random_state = 0;

struct VirtualClock {
    bool on;
    uint32_t now;
    int per_read;
    int reads;
    int slept;
};
VirtualClock virtual_clock = {false, 0, 0, 0, 0};

uint32_t next_library_random() {
    if (library_random_state == 0) {
        library_random_state = static_cast<uint32_t>(SDL_GetPerformanceCounter()) | 1u;
    }
    uint32_t x = library_random_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    library_random_state = x;
    return x;
}

}  // namespace

int sys_millis() {
    if (virtual_clock.on) {
        const uint32_t value = virtual_clock.now & CLOCK_MASK;
        virtual_clock.now += static_cast<uint32_t>(virtual_clock.per_read);
        ++virtual_clock.reads;
        return static_cast<int>(value);
    }
    return static_cast<int>(SDL_GetTicks64() & CLOCK_MASK);
}

void sys_sleep(int ms) {
    if (virtual_clock.on) {
        const int step = ms > 1 ? ms : 1;
        virtual_clock.now += static_cast<uint32_t>(step);
        virtual_clock.slept += step;
        return;
    }
    SDL_Delay(ms > 0 ? static_cast<uint32_t>(ms) : 0u);
}

int sys_random(int max) {
    if (max <= 0) return 0;
    // Rejection sampling keeps 0..max uniform.
    const uint64_t span = static_cast<uint64_t>(max) + 1u;
    const uint64_t limit = (UINT64_C(1) << 32) - ((UINT64_C(1) << 32) % span);
    uint64_t draw;
    do {
        draw = next_library_random();
    } while (draw >= limit);
    return static_cast<int>(draw % span);
}

namespace rt {

int rand() {
    rt_rand_state = rt_rand_state * RT_RAND_MULTIPLIER + RT_RAND_INCREMENT;
    return static_cast<int>((rt_rand_state >> 16) & RAND_MAX_VALUE);
}

void srand(unsigned seed) { rt_rand_state = seed; }

}  // namespace rt

uint32_t platform_test_rand_state() { return rt_rand_state; }

void platform_test_use_virtual_clock(int start_ms, int per_read_ms) {
    virtual_clock.on = true;
    virtual_clock.now = static_cast<uint32_t>(start_ms);
    virtual_clock.per_read = per_read_ms;
    virtual_clock.reads = 0;
    virtual_clock.slept = 0;
}

void platform_test_use_real_clock() { virtual_clock.on = false; }

void platform_test_advance_clock(int ms) { virtual_clock.now += static_cast<uint32_t>(ms); }

int platform_test_clock_reads() { return virtual_clock.reads; }

int platform_test_sleep_total_ms() { return virtual_clock.slept; }
