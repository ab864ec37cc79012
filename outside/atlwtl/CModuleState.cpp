/*
 * Keeps one pointer to the installed module object, without owning it, and answers instance
 * queries through it. While no module is set, or its instance is still null, both queries fall
 * back to the executable's handle.
 */
#include "outside/atlwtl/CModuleState.h"

#include "outside/atlwtl/CComModule.h"

namespace ATL {

namespace {
CComModule* g_pModule = NULL;
}

void CModuleState::SetModule(CComModule* pModule)
{
    g_pModule = pModule;
}

CComModule* CModuleState::GetModule()
{
    return g_pModule;
}

HINSTANCE CModuleState::GetModuleInstance()
{
    if (g_pModule != NULL && g_pModule->GetModuleInstance() != NULL)
        return g_pModule->GetModuleInstance();
    return ::GetModuleHandle(NULL);
}

HINSTANCE CModuleState::GetResourceInstance()
{
    if (g_pModule != NULL && g_pModule->GetResourceInstance() != NULL)
        return g_pModule->GetResourceInstance();
    return ::GetModuleHandle(NULL);
}

}  // namespace ATL
