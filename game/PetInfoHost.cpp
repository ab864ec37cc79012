/*
 * Keeps one program-wide host pointer, null until set and never deleted here.
 */
#include "game/PetInfoHost.h"

namespace {
PetInfoHost* gTables = nullptr;
}

void SetPetInfoHost(PetInfoHost* tables)
{
    gTables = tables;
}

PetInfoHost* GetPetInfoHost()
{
    return gTables;
}
