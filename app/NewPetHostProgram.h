// What the new-pet windows ask of the program, answered by the framework's pet previews while its
// world and builder live; before and after, as without a host: no texts, no rows, no colour dialog.
#pragma once

#include "game/account/NewPetHost.h"

class NewPetHostProgram : public NewPetHost {
public:
    bool FindNewPet(int petType, NewPetRow& out) override;
    bool FindSpeciesTexts(int petType, SpeciesTexts& out) override;
    std::string ColourSlotName(int slot) override;
    bool ChooseColour(HWND owner, uint32_t& colour) override;
};
