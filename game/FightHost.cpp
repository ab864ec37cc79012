/*
 * Keeps one shared fight host pointer, null until one is installed.
 */
#include "game/FightHost.h"

namespace {

FightHost* gFightHost = nullptr;

}  // namespace

void InstallFightHost(FightHost* host)
{
    gFightHost = host;
}

FightHost* InstalledFightHost()
{
    return gFightHost;
}
