// When the framework pushes the dashboard values (at most every 15 seconds unless forced, and only
// with an own pet and the IM layer logged in) and when it trims the working set (every 2 minutes).
#pragma once

#include "foundation/sys/SysDateTime.h"

class DashboardSchedule {
public:
    // True when a push is due now; the push time is then remembered.
    bool TakePush(const SysDateTime& now, bool force, bool ownPet, bool imLoggedIn);
    // True when a trim is due now; the trim time is then remembered.
    bool TakeTrim(const SysDateTime& now);

    const SysDateTime& LastPush() const { return lastPush_; }

private:
    // Far in the past, so the first possible push and trim happen at once.
    SysDateTime lastPush_{1970, 1, 1, 1, 1, 1};
    SysDateTime lastTrim_{1601, 1, 1};
};
