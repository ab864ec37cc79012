#include "world/MBehControl.h"

#include "foundation/core/NotBuiltYet.h"

// Until the pets are built there is never a non-player pet to remove.
void MBehControl::RemoveNpc(int)
{
}

void MBehControl::RemoveAllNpcs()
{
}

void MBehControl::LoadNpc(int)
{
    LogNotBuiltYet("MBehControl::LoadNpc (pets)");
}
