/*
 * Holds the program's one package source pointer, null until set, not owned.
 */
#include "game/PackageHost.h"

namespace {

PackageHost* g_source = nullptr;

}  // namespace

void SetPackageSource(PackageHost* source)
{
    g_source = source;
}

PackageHost* GetPackageSource()
{
    return g_source;
}
