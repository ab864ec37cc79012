// What the paper dolls ask of the program, answered by the framework's pet previews while its world
// and builder live; before and after, as without a source: no species row, no preview.
#pragma once

#include "game/kit/PaperDollHost.h"

class PaperDollHostProgram : public PaperDollHost {
public:
    bool FindSpecies(int petType, SpeciesPreview& out) override;
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string& animation, const std::string& model) override;
};
