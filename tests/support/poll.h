// Waiting in a test for what another thread does: a poll with a bound, never
// a fixed time, so that a loaded machine only makes the wait longer.
#pragma once

#include <chrono>
#include <thread>

namespace test_support {

// Far beyond what the slowest loaded machine takes: only a fault meets it.
constexpr int POLL_BOUND_MS = 30000;
constexpr int POLL_STEP_MS = 2;

// Polls until the condition holds or the bound passes; the condition's last answer.
template <class Condition>
bool poll_until(Condition holds, int bound_ms = POLL_BOUND_MS) {
    for (int waited = 0; waited < bound_ms && !holds(); waited += POLL_STEP_MS) {
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_STEP_MS));
    }
    return holds();
}

}  // namespace test_support
