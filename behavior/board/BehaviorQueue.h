// The behaviour server as the host of the pets reaches it: its board and actors (BoardHost) and
// its queue of behaviours. There is one; the server attaches itself to its host
// (BehControl::AttachQueue) and sets the process-wide pointer while it lives; without one nothing
// is queued and no actor is bound.
#pragma once

#include "behavior/board/BoardHost.h"

class Behavior;

class BehaviorQueue : public BoardHost {
public:
    // The live behaviour server, or null.
    static BehaviorQueue* Instance();
    static void SetInstance(BehaviorQueue* queue);

    // Takes the behaviour: queues it (at the front or the back) or destroys it.
    virtual void AddBeh(Behavior* behavior, bool atFront) = 0;
    // How many behaviours are queued, whatever their state.
    virtual int QueueSize() = 0;
    // Stops the actor's row, removes and deletes the queued behaviours that use the actor, and
    // resets its context.
    virtual void RemoveActor(int actor) = 0;

protected:
    ~BehaviorQueue() = default;
};
