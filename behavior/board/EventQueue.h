// The events waiting on the pet's board, ascending by "evtprio" from front to back; the back is
// the next to be taken, and equal priorities are taken first in, first out. A new event's
// "evtaddtype" (0 to 5) decides which waiting events it drops and whether it is queued at all.
// Taking is held back while the behaviour server has a more urgent behaviour waiting.
#pragma once

#include <list>

#include "foundation/core/ObjBase.h"

class ScriptVal;

class EventQueue : public ObjBase {
public:
    // What the queue asks of the behaviour server.
    class Behaviours {
    public:
        // Queued behaviours with a priority above `prio` that are not playing.
        virtual int CountBehaviorsAbove(int prio) = 0;
        // Removes the queued behaviours that a taken event of this priority and mode outranks.
        virtual void DropBehaviors(int eventPrio, int addType) = 0;

    protected:
        ~Behaviours() = default;
    };

    // Without `behaviours` nothing holds an event back and nothing is dropped.
    explicit EventQueue(unsigned capacity, Behaviours* behaviours = nullptr);
    ~EventQueue() override;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    int Size() const { return static_cast<int>(events_.size()); }
    // True: queued, the queue owns the event. False: refused, the caller keeps it; queued events
    // the mode drops are deleted even then.
    bool Add(ScriptVal* event);
    // True with the top event, which the caller then owns.
    bool Pop(ScriptVal*& event);
    // 1 when Pop would give an event now, else 0.
    int CanPop();
    void Clear();

private:
    std::list<ScriptVal*> events_;
    unsigned capacity_;
    Behaviours* behaviours_;
};
