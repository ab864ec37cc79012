// The one way tests wait for something that happens on another thread, in another process or on a
// later message: a loop that runs a step (pump messages, poll a client …) and checks a condition,
// with a generous limit. Never a fixed sleep: a slow machine only makes the loop run longer.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace felbix_test {

using std::chrono::milliseconds;

// Runs step, then checks done, until done holds (true) or the limit passed (false).
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      milliseconds limit = milliseconds(15000), milliseconds pause = milliseconds(5))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (step)
            step();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(pause);
    }
}

// For what must not happen: runs step and checks holds for the whole span; false as soon as holds
// fails.
inline bool KeepsHolding(const std::function<bool()>& holds, milliseconds span, const std::function<void()>& step = {},
                         milliseconds pause = milliseconds(5))
{
    const auto end = std::chrono::steady_clock::now() + span;
    for (;;) {
        if (step)
            step();
        if (!holds())
            return false;
        if (std::chrono::steady_clock::now() >= end)
            return true;
        std::this_thread::sleep_for(pause);
    }
}

}  // namespace felbix_test
