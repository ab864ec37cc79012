// The shell's side of the pet status panel: the selected pet of the game-server client (species,
// nickname, experience, the care values and their limits), the own avatar's level, the level's
// experience span, and the own pet record's status line and mood figure.
#pragma once

#include "ui/PetStatusHost.h"

class PetStatusProgram : public PetStatusHost {
public:
    void GetPetStatus(PetStatusFacts& facts) override;
};
