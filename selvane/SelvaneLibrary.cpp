// Selvane.dll's exports: the chat text control objects, and the four entry points of a COM
// in-process server module that offers no classes of its own.
#include <new>

#include "selvane/ChatRichEditControl.h"

#include <ole2.h>
#include <olectl.h>

// Defines the animated-image identifiers for the module; it goes after every other header.
#include <initguid.h>

#include "outside/ombrel/OmbrelWidget.h"

extern "C" ChatRichEdit* WINAPI SelvaneCreate()
{
    return new (std::nothrow) Selvane::ChatRichEditControl;
}

extern "C" void WINAPI SelvaneDestroy(ChatRichEdit* control)
{
    delete control;
}

extern "C" HRESULT WINAPI SelvaneCanUnloadNow()
{
    return S_OK;  // no class objects, so never a lock
}

extern "C" HRESULT WINAPI SelvaneGetClassObject(REFCLSID, REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

// Nothing to register: the module offers no classes.
extern "C" HRESULT WINAPI SelvaneRegisterServer()
{
    return S_OK;
}

extern "C" HRESULT WINAPI SelvaneUnregisterServer()
{
    return S_OK;
}
