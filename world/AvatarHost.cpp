/*
 * Keeps one shared AvatarHost pointer, null until Install sets it, without owning it.
 */
#include "world/AvatarHost.h"

namespace {

AvatarHost* gSources = nullptr;

}  // namespace

AvatarHost* AvatarHost::Current()
{
    return gSources;
}

void AvatarHost::Install(AvatarHost* sources)
{
    gSources = sources;
}
