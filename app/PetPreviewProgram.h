// The program's answers to the paper dolls and the new-pet windows: species previews and live
// previews from the new-pet table and the drawable builder, the new-pet rows and the model texts
// from the world's tables, the own pet's colour-slot names, and the system's colour dialog. The
// framework holds one while its world and builder live; the windows reach it through
// PaperDollHostProgram and NewPetHostProgram.
#pragma once

#include "game/account/NewPetHost.h"
#include "game/kit/PaperDollHost.h"

class GfxObjHelper;
class WorldMgr;

class PetPreviewProgram : public PaperDollHost, public NewPetHost {
public:
    PetPreviewProgram(WorldMgr& world, GfxObjHelper& builder) : world_(world), builder_(builder) {}

    bool FindSpecies(int petType, SpeciesPreview& out) override;
    AvatarPreview* CreatePreview(const PetInfo& pet, const std::string& animation, const std::string& model) override;

    bool FindNewPet(int petType, NewPetRow& out) override;
    bool FindSpeciesTexts(int petType, SpeciesTexts& out) override;
    std::string ColourSlotName(int slot) override;
    bool ChooseColour(HWND owner, uint32_t& colour) override;

private:
    WorldMgr& world_;
    GfxObjHelper& builder_;
};
