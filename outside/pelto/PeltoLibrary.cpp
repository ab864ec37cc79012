/*
 * Looks up the player's exports by name at each call; a failed lookup yields a null player or
 * leaves the sound choice unsent.
 */
#include "outside/pelto/PeltoLibrary.h"

#include "foundation/sys/SysLibCache.h"
#include "outside/pelto/PeltoPlayer.h"

namespace {

const char kPlayerDll[] = "Pelto";

}  // namespace

PeltoPlayer* PeltoCreatePlayer()
{
    FARPROC create = GetDllProc(kPlayerDll, "Create");
    return create ? ProcAs<PeltoCreateFn>(create)() : nullptr;
}

void PeltoEnableSound(int on)
{
    if (FARPROC enable = GetDllProc(kPlayerDll, "EnableSound"))
        ProcAs<PeltoEnableSoundFn>(enable)(on);
}
