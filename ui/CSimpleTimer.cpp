/*
 * Starts two window timers on construction and passes their ids to the owner until Stop or the
 * destructor ends them.
 */
#include "ui/CSimpleTimer.h"

#include <mmsystem.h>

#include <utility>

namespace aux {

CSimpleTimer::CSimpleTimer(Owner& owner, uint32_t durationMs, uint32_t tickMs, std::function<uint32_t()> clock)
    : owner_(owner), clock_(std::move(clock)), start_(0), duration_(durationMs)
{
    // Taken before the window is made, so StartTime holds even when Create fails and no timer
    // runs.
    start_ = Now();
    // A message-only window: it is never shown and no window list sees it.
    if (!Create(HWND_MESSAGE))
        return;
    SetTimer(kDone, durationMs > 0 ? durationMs : 1);
    SetTimer(kTick, tickMs > 0 ? tickMs : 1);
}

CSimpleTimer::~CSimpleTimer()
{
    Stop();
}

void CSimpleTimer::Stop()
{
    KillTimer(kDone);
    KillTimer(kTick);
}

uint32_t CSimpleTimer::Now() const
{
    return clock_ ? clock_() : static_cast<uint32_t>(timeGetTime());
}

void CSimpleTimer::OnTimer(int id)
{
    if (id == kDone || id == kTick)
        owner_.OnTimer(id);
}

}  // namespace aux
