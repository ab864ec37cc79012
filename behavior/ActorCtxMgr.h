// Where each actor stands: its posture and rotation (degrees) and the clip that put it there. The
// behaviour server keeps one per actor after the clips played so far; a behaviour keeps the one in
// which each actor's first action starts.
#pragma once

#include <map>

class BehClip;

struct ActorCtx {
    int actor = 0;
    int posture = 0;
    int rotation = 0;
    BehClip* clip = nullptr;
    bool valid = false;
};

class ActorCtxMgr {
public:
    // Records 0 to slots - 1, each holding only its actor number.
    explicit ActorCtxMgr(int slots);
    virtual ~ActorCtxMgr() = default;

    void Reset();
    // A copy; an actor without a record gets an empty one.
    ActorCtx GetCtx(int actor);
    // Stored under its actor number and marked valid.
    void SetCtx(const ActorCtx& ctx);
    int GetSlotCount() const { return slots_; }

private:
    int slots_;
    std::map<int, ActorCtx> contexts_;
};
