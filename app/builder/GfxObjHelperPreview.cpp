// The paper doll's live preview: the pet's drawable, as the behaviours build it, turned by the user
// instead of an action.
#include "app/builder/GfxObjHelper.h"

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"
#include "gfx/draw/DrawAvatar.h"
#include "gfx/server/AvatarPreview.h"
#include "gfx/server/GfxServer.h"
#include "petrec/PetInfo.h"

// Builds the paper doll's preview from a pet record by way of a plan, a drawable and the action's
// variant, and gives null when the plan fails, the model has no instance or the animation cannot
// be loaded.
AvatarPreview* GfxObjHelper::CreateAvatarPreview(const PetInfo& pet, const std::string& animation,
                                                 const std::string& model)
{
    AvatarPlan plan;
    if (!PlanPetInfo(pet, "", plan))
        return nullptr;
    // Only the file name is replaced: meshes, face and scale still come from the pet's own plan.
    if (!model.empty())
        plan.modelFile = model;
    DrawAvatar* drawable = MakeDrawable(plan);
    const std::string variant = ActionVariant(animation, pet.petType);
    if (!drawable->GetInstance() || variant.empty() || !drawable->LoadAnimation(variant.c_str())) {
        Log(LogLevel::kWarning, LogTag::kGfx, ConsoleColor::kBrightYellow, "preview of pet type %i failed : %s, %s\n",
            static_cast<int>(pet.petType), plan.modelFile.c_str(), variant.c_str());
        drawable->Release();
        return nullptr;
    }
    auto* preview = new AvatarPreview(gfx_, drawable);
    preview->Setup(variant);
    return preview;
}
