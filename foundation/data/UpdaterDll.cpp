/*
 * Finds the updater's two entry points in a library and calls them through a no-argument WINAPI
 * function type; a call whose entry point was not found does nothing.
 */
#include "foundation/data/Updater.h"

#include "foundation/sys/SysLibCache.h"

namespace {

using EntryPoint = int(WINAPI*)();

}  // namespace

void Updater::Load(const std::string& library)
{
    if (!init_)
        init_ = reinterpret_cast<void*>(GetDllProc(library.c_str(), "_Init@0"));
    if (!stop_)
        stop_ = reinterpret_cast<void*>(GetDllProc(library.c_str(), "_Stop@0"));
}

void Updater::CallInit()
{
    if (init_)
        reinterpret_cast<EntryPoint>(init_)();
}

void Updater::CallStop()
{
    if (stop_)
        reinterpret_cast<EntryPoint>(stop_)();
}
