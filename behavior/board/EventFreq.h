// When each event name was taken from the pet's board, so that a taken event can say how often its
// name occurred recently. An occurrence counts by its whole age: for the minute window while it is
// at most one whole minute old (under two minutes), for the hour window while it is at most one
// whole hour old (under two hours); an older one is forgotten when its name is stamped or counted.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "foundation/sys/SysDateTime.h"

class EventFreq {
public:
    enum Window { kMinute = 0, kHour = 1 };

    virtual ~EventFreq() = default;

    // Records an occurrence of the name now.
    void Stamp(const std::string& name);
    void Stamp(const std::string& name, const SysDateTime& now);
    // The occurrences of the name inside the window (kMinute or kHour); 0 for an unknown name.
    int Count(const std::string& name, int mode);
    int Count(const std::string& name, int mode, const SysDateTime& now);
    void Clear() { stamps_.clear(); }

private:
    // Stamps in date ticks; equal times are kept once.
    std::map<std::string, std::set<int64_t>> stamps_;
};
