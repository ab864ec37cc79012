/*
 * Answers the builder's calls without drawing: no scene or clip is touched.
 */
#include "behavior/GfxObjHelperNone.h"

bool GfxObjHelperNone::BuildActorClip(BehClip*, const ActorCtx& start, Scene*, int, const std::string&,
                                      const std::map<std::string, std::string>&, const std::string&, ActorCtx& end)
{
    // The end context is the start unchanged, so an action moves nothing; false reports that no
    // drawable was made.
    end = start;
    return false;
}

void GfxObjHelperNone::BuildBubble(Scene*, int, const std::string&, const std::vector<std::string>&) {}

void GfxObjHelperNone::GetClipFileName(std::string& out, const ActorCtx&, int, const std::string& action,
                                       const std::map<std::string, std::string>&, const std::string&)
{
    // Action "walk" gives "walk.drw"; the prefix is ignored.
    out = action + ".drw";
}
