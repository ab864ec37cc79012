/*
 * Answers the drawable builder's calls without drawing, and logs each clip or bubble that was
 * asked for.
 */
#include "behavior/GfxObjHelperNotBuilt.h"

#include "foundation/core/NotBuiltYet.h"

bool GfxObjHelperNotBuilt::BuildActorClip(BehClip*, const ActorCtx& start, Scene*, int, const std::string&,
                                          const std::map<std::string, std::string>&, const std::string&,
                                          ActorCtx& end)
{
    LogNotBuiltYet("GfxObjHelper::BuildActorClip (pet drawables)");
    // The caller still gets a filled end context, equal to the start, although false says the clip
    // has no drawable.
    end = start;
    return false;
}

void GfxObjHelperNotBuilt::BuildBubble(Scene*, int, const std::string&, const std::vector<std::string>&)
{
    LogNotBuiltYet("GfxObjHelper::BuildBubble (speech bubbles)");
}

void GfxObjHelperNotBuilt::GetClipFileName(std::string& out, const ActorCtx&, int, const std::string& action,
                                           const std::map<std::string, std::string>&, const std::string&)
{
    // Only the action counts: "walk" gives "walk.drw"; nothing is logged here.
    out = action + ".drw";
}
