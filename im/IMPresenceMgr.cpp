/*
 * Drives the presence state from a fixed table of steps, with numbered messages as input. Post
 * runs one message through the machine; the table's steps hand the host a filter for the event
 * board, and Post reports a change of state. CanGoTo lets a caller ask before it posts.
 */
#include "im/IMPresenceMgr.h"

#include <cstdint>

#include "foundation/script/ScriptVal.h"

namespace {

struct Step {
    IMPresenceMgr::FSM_STATE from;
    int message;
    IMPresenceMgr::FSM_STATE to;
};

using S = IMPresenceMgr;
constexpr Step kTable[] = {
    {S::kStart, 1, S::kLive}, {S::kLive, 2, S::kWork},  {S::kWork, 3, S::kLive},   {S::kWork, 4, S::kLive},
    {S::kLive, 5, S::kGame},  {S::kGame, 6, S::kLive},  {S::kLive, 7, S::kTravel}, {S::kTravel, 8, S::kLive},
    {S::kTravel, 9, S::kPK},  {S::kPK, 10, S::kTravel}, {S::kLive, 11, S::kAway},  {S::kAway, 12, S::kLive},
};

// Without a host the changes go nowhere.
class NoHost : public IMPresenceMgr::Host {
public:
    void OnPresenceChanged(int, int, int) override {}
    // The caller has given the filter away, so dropping the pointer without deleting it would leak
    // it.
    void SetEventFilter(DashBoardBase::EventFilter* filter) override { delete filter; }
};

}  // namespace

bool IMPresenceMgr::EventFilter::Check(const ScriptVal& event)
{
    int32_t priority = 0;
    // An event without evtprio counts as priority 0, so it is held back while travelling or
    // working and passes elsewhere.
    if (!event.Packet::CKeyVal<ic_string>::GetInt(ic_string("evtprio"), priority))
        priority = 0;
    if (state_ == kTravel)
        return priority >= 30;
    if (state_ == kWork)
        return priority >= 50;
    return true;
}

IMPresenceMgr::IMPresenceMgr(Host* host) : host_(host), machine_(kStart, kEnd)
{
    const Action install = [this](Payload& payload) { InstallEventFilter(payload); };
    for (const Step& step : kTable)
        machine_.AddTransition(step.from, static_cast<FSM_MSG>(step.message), step.to, install);
    // The end, from anywhere, leaves the event filter as it is.
    machine_.AddAnyStateTransition(
        kMsgEnd, [](Payload&) {}, true, kEnd);
}

IMPresenceMgr::Host& IMPresenceMgr::TheHost()
{
    static NoHost none;
    return host_ != nullptr ? *host_ : none;
}

bool IMPresenceMgr::Post(int message)
{
    const FSM_STATE old = machine_.GetCurrentState();
    machine_.SetParam(Payload());
    machine_.Process(static_cast<FSM_MSG>(message));
    const FSM_STATE now = machine_.GetCurrentState();
    // A message that leaves the state as it was tells the host nothing here, though Post still
    // returns true.
    if (now != old)
        TheHost().OnPresenceChanged(old, now, message);
    return true;
}

bool IMPresenceMgr::CanGoTo(int state) const
{
    switch (machine_.GetCurrentState()) {
    case kLive: return state == kWork || state == kGame || state == kTravel || state == kAway;
    case kWork:
    case kGame:
    case kTravel:
    case kAway: return state == kLive;
    case kPK: return state == kTravel;
    default: return false;
    }
}

void IMPresenceMgr::InstallEventFilter(Payload&)
{
    const FSM_STATE state = machine_.GetCurrentState();
    // kLive gets no filter, so nothing is held back there; any other state gets a new one that the
    // host then owns.
    TheHost().SetEventFilter(state == kLive ? nullptr : new EventFilter(state));
}
