// A DLL with its own module object, to show that every module keeps its own module state.
#include <windows.h>

#include "outside/atlwtl/CComModule.h"
#include "outside/atlwtl/CString.h"

namespace {
ATL::CComModule g_module;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module.Init(NULL, hInstance);
    else if (reason == DLL_PROCESS_DETACH)
        g_module.Term();
    return TRUE;
}

extern "C" HINSTANCE WINAPI DllModuleInstance()
{
    return ATL::CModuleState::GetModuleInstance();
}

// The DLL's string resource id through CString, in the ANSI code page.
extern "C" int WINAPI DllLoadText(UINT id, char* buffer, int size)
{
    ATL::CString text;
    if (!text.LoadString(id) || size <= 0)
        return 0;
    lstrcpynA(buffer, text, size);
    return text.GetLength();
}
