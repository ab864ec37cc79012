/*
 * Holds the AvatarSources pointer that Install replaces and Current returns, without owning it.
 */
#include "world/AvatarSources.h"

namespace {
AvatarSources* gSources = nullptr;
}

AvatarSources* AvatarSources::Current()
{
    return gSources;
}

void AvatarSources::Install(AvatarSources* sources)
{
    gSources = sources;
}
