// The activity timer: two timers of a hidden window, 128 once the whole duration has passed and
// 129 every tick, each handed to the owner with its id. It keeps its start time (multimedia-timer
// milliseconds, or the given clock's) and the duration for the time-left text.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/sys/WndObject.h"

namespace aux {

class CSimpleTimer : public WndObject {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        // May delete the timer: nothing of it is used afterwards.
        virtual void OnTimer(int id) = 0;
    };
    static constexpr int kDone = 128;
    static constexpr int kTick = 129;

    // Starts both timers; without a clock the start is timeGetTime's.
    CSimpleTimer(Owner& owner, uint32_t durationMs, uint32_t tickMs, std::function<uint32_t()> clock = {});
    ~CSimpleTimer() override;

    // Stops both timers; the object and its window stay.
    void Stop();
    uint32_t StartTime() const { return start_; }
    uint32_t Duration() const { return duration_; }
    // Milliseconds on the timer's clock.
    uint32_t Now() const;

private:
    void OnTimer(int id) override;

    Owner& owner_;
    std::function<uint32_t()> clock_;
    uint32_t start_;
    uint32_t duration_;
};

}  // namespace aux
