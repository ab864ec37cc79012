/*
 * Passes the new-pet windows' questions to the framework's pet previews, looked up afresh on each
 * call so that no pointer is kept past their life.
 */
#include "app/NewPetHostProgram.h"

#include "app/FrameworkServer.h"

namespace {

// Null without a framework or without previews; the callers test for it.
NewPetHost* Previews()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework ? framework->PetPreviews() : nullptr;
}

}  // namespace

bool NewPetHostProgram::FindNewPet(int petType, NewPetRow& out)
{
    NewPetHost* previews = Previews();
    return previews && previews->FindNewPet(petType, out);
}

bool NewPetHostProgram::FindSpeciesTexts(int petType, SpeciesTexts& out)
{
    NewPetHost* previews = Previews();
    return previews && previews->FindSpeciesTexts(petType, out);
}

std::string NewPetHostProgram::ColourSlotName(int slot)
{
    NewPetHost* previews = Previews();
    return previews ? previews->ColourSlotName(slot) : std::string();
}

bool NewPetHostProgram::ChooseColour(HWND owner, uint32_t& colour)
{
    NewPetHost* previews = Previews();
    // Without previews the answer is false and the caller's colour stays as it was.
    return previews && previews->ChooseColour(owner, colour);
}
