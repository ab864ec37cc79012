/*
 * Keeps one program-wide tables pointer; setting null removes it, and nothing is freed.
 */
#include "game/PetInfoTables.h"

namespace {
PetInfoTables* gTables = nullptr;
}

void SetPetInfoTables(PetInfoTables* tables)
{
    gTables = tables;
}

PetInfoTables* GetPetInfoTables()
{
    return gTables;
}
