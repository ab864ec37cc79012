// The module object of a program or DLL: its instance handles, the lock count of a COM server,
// and what an in-process server's four entry points need. Our modules serve no COM classes of
// their own: the object map is always empty and GetClassObject refuses every class. The type
// library registered by RegisterServer is the module's own TYPELIB resource 1.
//
// Constructing the object makes it this module's module (see CModuleState) until it goes; Init
// gives it the instance handle that window classes, dialogs and strings use.
#pragma once

#include <windows.h>
#include <ole2.h>

#include "outside/atlwtl/CModuleState.h"

namespace ATL {

// An entry of the object map; the map holds only its terminator.
struct _ATL_OBJMAP_ENTRY {
    const CLSID* pclsid;
};

class CComModule {
public:
    CComModule();
    virtual ~CComModule();
    CComModule(const CComModule&) = delete;
    CComModule& operator=(const CComModule&) = delete;

    HRESULT Init(_ATL_OBJMAP_ENTRY* pObjMap, HINSTANCE hInstance, const GUID* pLibID = NULL);
    void Term();

    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInstResource; }
    HINSTANCE GetTypeLibInstance() const { return m_hInstTypeLib; }
    void SetResourceInstance(HINSTANCE hInst) { m_hInstResource = hInst; }

    // Lock count of the server: DllCanUnloadNow allows unloading while it is 0.
    LONG Lock();
    LONG Unlock();
    LONG GetLockCount() const;

    // No class of this module can be made: CLASS_E_CLASSNOTAVAILABLE, *ppv null.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

    // Registration entry points: there are no classes to register; with bRegTypeLib the module's
    // type library is (un)registered.
    HRESULT RegisterServer(BOOL bRegTypeLib = FALSE, const CLSID* pCLSID = NULL);
    HRESULT UnregisterServer(BOOL bUnRegTypeLib, const CLSID* pCLSID = NULL);
    HRESULT RegisterTypeLib();
    HRESULT UnRegisterTypeLib();

protected:
    HINSTANCE m_hInst = NULL;
    HINSTANCE m_hInstResource = NULL;
    HINSTANCE m_hInstTypeLib = NULL;
    _ATL_OBJMAP_ENTRY* m_pObjMap = NULL;
    GUID m_libid = GUID_NULL;

private:
    HRESULT LoadModuleTypeLib(ITypeLib** ppTypeLib, WCHAR* path, DWORD pathSize) const;

    CComModule* m_pPrevModule;  // the module object this one stands in front of, if any

    volatile LONG m_nLockCnt = 0;
};

}  // namespace ATL

#define BEGIN_OBJECT_MAP(x) static ATL::_ATL_OBJMAP_ENTRY x[] = {
#define END_OBJECT_MAP() \
    {                    \
        NULL             \
    }                    \
    }                    \
    ;

#ifndef _ATL_NO_AUTOMATIC_NAMESPACE
using namespace ATL;
#endif
