/*
 * Answers species, new-pet and colour questions from the world's tables and has the builder make
 * the avatar previews. A lookup that finds no row returns false and leaves the output untouched.
 * Only the colour slot names depend on the current pet: its record comes from the world's face,
 * the part names from world_.
 */
#include "app/PetPreviewProgram.h"

#include <windows.h>
#include <commdlg.h>

#include "app/Neighbours.h"
#include "app/builder/GfxObjHelper.h"
#include "petrec/PetInfo.h"
#include "petrec/PetRules.h"
#include "ui/HtmlWindowSupport.h"
#include "world/WorldFace.h"
#include "world/WorldMgr.h"

bool PetPreviewProgram::FindSpecies(int petType, SpeciesPreview& out)
{
    const RegPetInfo* row = world_.GetRegPetInfo(petType);
    if (!row)
        return false;
    // The table's first value is the background, its third and fourth the animation and the model.
    out = SpeciesPreview{row->skin, row->modelA, row->modelB};
    return true;
}

AvatarPreview* PetPreviewProgram::CreatePreview(const PetInfo& pet, const std::string& animation,
                                                const std::string& model)
{
    return builder_.CreateAvatarPreview(pet, animation, model);
}

bool PetPreviewProgram::FindNewPet(int petType, NewPetRow& out)
{
    const RegPetInfo* row = world_.GetRegPetInfo(petType);
    if (!row)
        return false;
    out.intro = row->intro;
    for (int t = 0; t < NewPetRow::kThemes; ++t) {
        out.presets[t] = row->texts[t];
        for (int c = 0; c < NewPetRow::kColours; ++c)
            out.themes[t][c] = row->colourSets[t][c];
    }
    return true;
}

bool PetPreviewProgram::FindSpeciesTexts(int petType, SpeciesTexts& out)
{
    const ModelBasicInfo* model = world_.GetModelBasicInfo(petType, 0);
    if (!model)
        return false;
    out.species = model->speciesName;
    out.sexWord = model->sexValueText;
    out.sexText = model->sexText;
    return true;
}

std::string PetPreviewProgram::ColourSlotName(int slot)
{
    // The own pet of the new-pet windows is the avatar of pet id 0.
    const PetInfo* pet = Neighbours::World().AvatarRecord(0);
    // Without a pet both type and age group are 0, so the names come from meshParts[0][0] if it
    // exists.
    const int type = pet ? pet->petType : 0;
    const int age = pet ? world_.AgeGroupOf(pet->experience, type) : 0;
    // The age must pass before meshParts[age] is read for the type's bound: with 3 groups, age 3
    // is refused without indexing.
    if (age < 0 || age >= static_cast<int>(world_.meshParts.size()) || type < 0 ||
        type >= static_cast<int>(world_.meshParts[age].size()))
        return std::string();
    for (const MeshPartRow& row : world_.meshParts[age][type])
        if (row.slot == slot)
            return row.name;
    return std::string();
}

bool PetPreviewProgram::ChooseColour(HWND owner, uint32_t& colour)
{
    // Static, so custom colours mixed in the dialog are offered again when it next opens.
    static COLORREF custom[16] = {};
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // Only the low 24 bits hold colour: 0xFF336699 goes in as 0x336699, and CC_RGBINIT makes the
    // dialog start from it.
    dialog.rgbResult = colour & 0xFFFFFF;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
    if (!ModalBoxOver(owner, [&dialog] { return static_cast<INT_PTR>(ChooseColorA(&dialog)); }))
        return false;
    colour = dialog.rgbResult & 0xFFFFFF;
    return true;
}
