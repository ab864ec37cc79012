/*
 * Keeps the list of inspectors and puts each behaviour to them before queueing and after its end.
 */
#include "behavior/board/BehControl.h"

#include <algorithm>

bool BehControl::OnAddBeh(Behavior* behavior)
{
    // A copy: an inspector may remove itself while it is asked.
    const std::vector<BehInspector*> inspectors = inspectors_;
    // The loop must stop at a refusal: that inspector has destroyed the behaviour, and the next
    // would get a dead pointer.
    for (BehInspector* inspector : inspectors)
        if (!inspector->OnBehavior(behavior, true))
            return false;
    return true;
}

void BehControl::OnBehFinished(Behavior* behavior)
{
    // Copied because an inspector may unregister during the call; one removed meanwhile is still
    // told, so it must stay alive until the loop ends.
    const std::vector<BehInspector*> inspectors = inspectors_;
    for (BehInspector* inspector : inspectors)
        inspector->OnBehavior(behavior, false);
}

void BehControl::AddInspector(BehInspector* inspector)
{
    // A second entry would have the inspector asked and told twice.
    if (inspector && std::find(inspectors_.begin(), inspectors_.end(), inspector) == inspectors_.end())
        inspectors_.push_back(inspector);
}

void BehControl::RemoveInspector(BehInspector* inspector)
{
    inspectors_.erase(std::remove(inspectors_.begin(), inspectors_.end(), inspector), inspectors_.end());
}

void BehControl::LoadNpc(int) {}

void BehControl::RemoveAllNpcs() {}

void BehControl::AttachQueue(BehaviorQueue*) {}

void BehControl::DetachQueue(BehaviorQueue*) {}
