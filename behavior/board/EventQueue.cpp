/*
 * Keeps waiting events in a list sorted by priority: Add puts the most urgent at the back, and Pop
 * takes from there once CanPop agrees. The queue deletes the events it drops, clears or still
 * holds at destruction, while Pop hands ownership to the caller.
 */
#include "behavior/board/EventQueue.h"

#include "foundation/script/ScriptVal.h"

namespace {

int Priority(ScriptVal* event)
{
    return event->GetInt("evtprio", -1);
}

// What a queued event of priority `queued` becomes when an event of priority `prio` arrives with
// mode `addType`.
struct Rule {
    bool drop;
    bool refuse;
};

Rule RuleFor(int addType, int queued, int prio)
{
    const bool below = queued < prio;
    const bool equal = queued == prio;
    switch (addType) {
    case 1: return below ? Rule{true, false} : Rule{false, true};
    case 2: return below || equal ? Rule{true, false} : Rule{false, true};
    case 3: return below || equal ? Rule{true, false} : Rule{false, false};
    case 4: return below ? Rule{true, false} : Rule{false, false};
    case 5: return Rule{true, false};
    default:
        // Mode 0, and modes above 5, which nobody defines: keep everything, and wait behind any
        // event at least as urgent.
        return below ? Rule{false, false} : Rule{false, true};
    }
}

}  // namespace

EventQueue::EventQueue(unsigned capacity, Behaviours* behaviours) : capacity_(capacity), behaviours_(behaviours) {}

EventQueue::~EventQueue()
{
    Clear();
}

bool EventQueue::Add(ScriptVal* event)
{
    // Checked before any rule runs, so a refusal here leaves the waiting events untouched.
    if (!event || events_.size() >= capacity_)
        return false;
    const int addType = event->GetInt("evtaddtype", -1);
    const int prio = Priority(event);
    // A missing field reads as -1, so an event needs both its mode and its priority to get in.
    if (addType < 0 || prio < 0)
        return false;

    bool accepted = true;
    for (auto it = events_.begin(); it != events_.end();) {
        // Each waiting event is judged alone. With 3, 5 and 8 waiting and a new 5, mode 3 deletes
        // 3 and 5 and queues the new one before 8; mode 2 deletes the same two, but 8 refuses the
        // new one.
        const Rule rule = RuleFor(addType, Priority(*it), prio);
        if (rule.refuse)
            accepted = false;
        if (rule.drop) {
            delete *it;
            it = events_.erase(it);
        } else {
            ++it;
        }
    }
    if (!accepted)
        return false;

    auto place = events_.begin();
    // The strict comparison stops in front of equal priorities, so older equals stay nearer the
    // back and are taken first: a new 5 lands between 3 and the old 5.
    while (place != events_.end() && Priority(*place) < prio)
        ++place;
    events_.insert(place, event);
    return true;
}

bool EventQueue::Pop(ScriptVal*& event)
{
    if (!CanPop())
        return false;
    event = events_.back();
    events_.pop_back();
    if (behaviours_)
        behaviours_->DropBehaviors(Priority(event), event->GetInt("evtaddtype", -1));
    return true;
}

int EventQueue::CanPop()
{
    if (events_.empty())
        return 0;
    if (behaviours_ && behaviours_->CountBehaviorsAbove(Priority(events_.back())) > 0)
        return 0;
    return 1;
}

void EventQueue::Clear()
{
    for (ScriptVal* event : events_)
        delete event;
    events_.clear();
}
