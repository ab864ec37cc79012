/*
 * Keeps a set of time stamps per event name and counts those young enough for a window. Both Stamp
 * and Count first drop the name's expired stamps, so a set shrinks only when its own name is used.
 */
#include "behavior/board/EventFreq.h"

#include <iterator>

namespace {

constexpr int64_t kTicksPerMinute = 600000000LL;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;

// Whole minutes and whole hours of an occurrence's age; a stamp from the future is of age 0.
int64_t Age(int64_t stamp, const SysDateTime& now)
{
    // A future stamp, as after the clock was set back, gets age 0 and so counts in both windows.
    const int64_t age = now.ticks - stamp;
    return age < 0 ? 0 : age;
}

bool Expired(int64_t age)
{
    // Integer division drops the remainder: 7199 seconds give 1 and stay, 7200 give 2 and expire.
    return age / kTicksPerHour > 1;
}

void DropExpired(std::set<int64_t>& stamps, const SysDateTime& now)
{
    for (auto it = stamps.begin(); it != stamps.end();)
        it = Expired(Age(*it, now)) ? stamps.erase(it) : std::next(it);
}

}  // namespace

void EventFreq::Stamp(const std::string& name)
{
    Stamp(name, SysDateTime::Now());
}

void EventFreq::Stamp(const std::string& name, const SysDateTime& now)
{
    std::set<int64_t>& stamps = stamps_[name];
    DropExpired(stamps, now);
    stamps.insert(now.ticks);
}

int EventFreq::Count(const std::string& name, int mode)
{
    return Count(name, mode, SysDateTime::Now());
}

int EventFreq::Count(const std::string& name, int mode, const SysDateTime& now)
{
    auto found = stamps_.find(name);
    if (found == stamps_.end())
        return 0;
    DropExpired(found->second, now);
    int count = 0;
    for (int64_t stamp : found->second) {
        const int64_t age = Age(stamp, now);
        // At 119 seconds the quotient is 1 and the stamp counts for the minute; at 120 it is 2 and
        // does not. A mode that is neither window counts nothing.
        if (mode == kMinute ? age / kTicksPerMinute <= 1 : (mode == kHour && age / kTicksPerHour <= 1))
            ++count;
    }
    return count;
}
