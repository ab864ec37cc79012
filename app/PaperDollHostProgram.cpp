/*
 * Forwards the paper dolls' questions to the framework's pet previews, found anew on each call.
 */
#include "app/PaperDollHostProgram.h"

#include "app/FrameworkServer.h"

namespace {

PaperDollHost* Previews()
{
    FrameworkServer* framework = FrameworkServer::Instance();
    return framework ? framework->PetPreviews() : nullptr;
}

}  // namespace

bool PaperDollHostProgram::FindSpecies(int petType, SpeciesPreview& out)
{
    PaperDollHost* previews = Previews();
    return previews && previews->FindSpecies(petType, out);
}

AvatarPreview* PaperDollHostProgram::CreatePreview(const PetInfo& pet, const std::string& animation,
                                                   const std::string& model)
{
    PaperDollHost* previews = Previews();
    // Null means no previews exist or they made none, so the caller must test the result before
    // using it.
    return previews ? previews->CreatePreview(pet, animation, model) : nullptr;
}
