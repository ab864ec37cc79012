#include "behavior/Behavior.h"

#include "foundation/core/NotBuiltYet.h"

Behavior::Behavior(int actorSlots) : actorSlots_(actorSlots) {}

Behavior::~Behavior() = default;

std::string Behavior::GetDisplayName() const
{
    return local_ ? name_ : name_ + "!";
}

bool Behavior::UsesOnlyNpcActors() const
{
    for (int actor : actorList_)
        if (actor != 0 && (actor < 100 || actor > 999))
            return false;
    return true;
}

bool Behavior::Reload()
{
    LogNotBuiltYet("Behavior::Reload (talk-script behaviours)");
    return false;
}
