// One talk script played by the pets: what the behaviour server queues and what the host of the
// pets and the two-pet session look at. So far only its identity, flags, priority, variables and
// the actor numbers its commands name; compiling and playing come with the behaviour server.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/ObjBase.h"
#include "foundation/data/ScriptVal.h"
#include "foundation/sys/BitMask.h"

class Behavior : public ObjBase {
public:
    // Flag bits.
    enum Flag {
        // A window's widget script: never sent to a buddy.
        Widget = 0,
        // The queue neither rejects it as trivial, nor counts it against its limit, nor asks the
        // host (behaviours received from a buddy).
        Forced = 1,
        // Actors keep their rotation, and the NPCs stay on the desktop when it finishes.
        KeepScene = 2,
    };

    explicit Behavior(int actorSlots);
    ~Behavior() override;

    bool GetFlag(Flag flag) const { return flags_.Test(flag); }
    void SetFlag(Flag flag, bool on) { flags_.Set(flag, on); }
    int GetPriority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    bool IsLocal() const { return local_; }
    void SetLocal(bool local) { local_ = local; }
    int GetActorSlots() const { return actorSlots_; }
    // The behaviour's own variables ("evtprio", "evtaddtype", what its generating script stored).
    ScriptVal& GetVarStore() { return vars_; }
    // The name; a behaviour received from a buddy shows "!" after it.
    std::string GetDisplayName() const;
    // Every actor number its commands name is 0 or an NPC id (100 to 999).
    bool UsesOnlyNpcActors() const;
    // Compiles the script again from the local talk-script database; false when it cannot.
    virtual bool Reload();

protected:
    std::string name_;
    // One actor number per command of the compiled script.
    std::vector<int> actorList_;

private:
    int actorSlots_;
    fund::BitMask flags_{0, 31};
    int priority_ = 0;
    bool local_ = true;
    ScriptVal vars_;
};
