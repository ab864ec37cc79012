#include "behavior/board/Evt2Emotion.h"

#include <cstdint>

#include "foundation/script/ScriptVal.h"

void Evt2Emotion::Add(const std::string& name, const EventDef& row)
{
    rows_[name] = row;
}

EventDef Evt2Emotion::Find(const std::string& name) const
{
    auto found = rows_.find(name);
    return found == rows_.end() ? EventDef() : found->second;
}

std::string UpdateEmotionTallies(ScriptVal& context, const EventDef& row)
{
    // In the order in which ties are decided.
    struct Tally {
        const char* name;
        int change;
        int value;
    };
    Tally tallies[] = {
        {"sad", row.sad, 0},       {"smile", row.smile, 0}, {"angry", row.angry, 0},
        {"boring", row.boring, 0}, {"mild", row.mild, 0},
    };
    int largest = INT32_MIN;
    for (Tally& t : tallies) {
        // Wide enough that a damaged context value cannot overflow.
        const long long sum = static_cast<long long>(context.GetInt(t.name, 0)) + t.change;
        t.value = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum));
        if (t.value > largest)
            largest = t.value;
    }
    const bool halve = largest > kEmotionTallyLimit;
    if (halve)
        largest /= 2;
    // Chosen after halving: tallies that halve to the same value tie, and the order decides.
    const Tally* dominant = &tallies[0];
    for (Tally& t : tallies) {
        if (halve)
            t.value /= 2;
        context.SetInt(t.name, t.value);
    }
    for (const Tally& t : tallies) {
        if (t.value == largest) {
            dominant = &t;
            break;
        }
    }
    return dominant->name;
}
