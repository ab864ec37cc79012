#include "world/MBehControl.h"

// Until the pets are built there is never a non-player pet to remove.
void MBehControl::RemoveNpc(int)
{
}
