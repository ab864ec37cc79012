// Which module (program or DLL) the templates work for: window classes are registered under its
// instance and dialogs and strings load from its resources. Each module that links this library
// has its own state; the module object (CComModule or CAppModule) installs itself on construction.
#pragma once

#include <windows.h>

// Marks what must stay private to each module: the program and every DLL keep their own copy.
#define ATLWTL_LOCAL __attribute__((visibility("hidden")))

namespace ATL {

class CComModule;

class ATLWTL_LOCAL CModuleState {
public:
    static void SetModule(CComModule* pModule);
    static CComModule* GetModule();
    // The module's instance once it was initialised; before that, the program's.
    static HINSTANCE GetModuleInstance();
    static HINSTANCE GetResourceInstance();
};

}  // namespace ATL
