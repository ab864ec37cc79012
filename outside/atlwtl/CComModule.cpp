/*
 * Module objects form a chain through CModuleState: construction puts the new one in front and
 * destruction brings back its predecessor. Init stores one instance handle in three roles, and the
 * type library calls turn that handle into a file path, load the library from it, and then
 * register or unregister it.
 */
#include "outside/atlwtl/CComModule.h"

#include <oleauto.h>

namespace ATL {

CComModule::CComModule() : m_pPrevModule(CModuleState::GetModule())
{
    CModuleState::SetModule(this);
}

CComModule::~CComModule()
{
    // If another module object is in front by now, it is left there.
    if (CModuleState::GetModule() == this)
        CModuleState::SetModule(m_pPrevModule);
}

HRESULT CComModule::Init(_ATL_OBJMAP_ENTRY* pObjMap, HINSTANCE hInstance, const GUID* pLibID)
{
    m_pObjMap = pObjMap;
    m_hInst = hInstance;
    m_hInstResource = hInstance;
    m_hInstTypeLib = hInstance;
    m_libid = pLibID != NULL ? *pLibID : GUID_NULL;
    return S_OK;
}

void CComModule::Term()
{
    // The library id and the lock count are not reset.
    m_pObjMap = NULL;
    m_hInst = NULL;
    m_hInstResource = NULL;
    m_hInstTypeLib = NULL;
}

LONG CComModule::Lock()
{
    // Returns the new count, as Unlock does.
    return ::InterlockedIncrement(&m_nLockCnt);
}

LONG CComModule::Unlock()
{
    return ::InterlockedDecrement(&m_nLockCnt);
}

LONG CComModule::GetLockCount() const
{
    return m_nLockCnt;
}

HRESULT CComModule::GetClassObject(REFCLSID /*rclsid*/, REFIID /*riid*/, LPVOID* ppv)
{
    if (ppv == NULL)
        return E_POINTER;
    *ppv = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::RegisterServer(BOOL bRegTypeLib, const CLSID* /*pCLSID*/)
{
    return bRegTypeLib ? RegisterTypeLib() : S_OK;
}

HRESULT CComModule::UnregisterServer(BOOL bUnRegTypeLib, const CLSID* /*pCLSID*/)
{
    return bUnRegTypeLib ? UnRegisterTypeLib() : S_OK;
}

HRESULT CComModule::LoadModuleTypeLib(ITypeLib** ppTypeLib, WCHAR* path, DWORD pathSize) const
{
    *ppTypeLib = NULL;
    // Before Init or after Term the handle is NULL, so the instance known to CModuleState is used.
    HINSTANCE hInst = m_hInstTypeLib != NULL ? m_hInstTypeLib : CModuleState::GetModuleInstance();
    const DWORD length = ::GetModuleFileNameW(hInst, path, pathSize);
    // A truncated path is reported as a length equal to the buffer size. With MAX_PATH, 260, the
    // longest accepted path has 259 characters.
    if (length == 0 || length >= pathSize)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    // REGKIND_NONE loads the library without registering it, leaving that step to the caller.
    return ::LoadTypeLibEx(path, REGKIND_NONE, ppTypeLib);
}

HRESULT CComModule::RegisterTypeLib()
{
    WCHAR path[MAX_PATH];
    ITypeLib* pTypeLib = NULL;
    HRESULT hr = LoadModuleTypeLib(&pTypeLib, path, MAX_PATH);
    if (FAILED(hr))
        return hr;
    // The help folder is the module's folder.
    WCHAR helpDir[MAX_PATH];
    ::lstrcpynW(helpDir, path, MAX_PATH);
    // Cuts the copy at its last separator, so C:\app\srv.dll becomes C:\app; path itself stays
    // whole for the registration call.
    for (int i = ::lstrlenW(helpDir) - 1; i >= 0; --i) {
        if (helpDir[i] == L'\\' || helpDir[i] == L'/') {
            helpDir[i] = 0;
            break;
        }
    }
    hr = ::RegisterTypeLib(pTypeLib, path, helpDir);
    pTypeLib->Release();
    return hr;
}

HRESULT CComModule::UnRegisterTypeLib()
{
    WCHAR path[MAX_PATH];
    ITypeLib* pTypeLib = NULL;
    HRESULT hr = LoadModuleTypeLib(&pTypeLib, path, MAX_PATH);
    if (FAILED(hr))
        return hr;
    TLIBATTR* pAttr = NULL;
    hr = pTypeLib->GetLibAttr(&pAttr);
    if (SUCCEEDED(hr)) {
        // The key comes from the library's own attributes, not from m_libid. They belong to
        // pTypeLib, so they are released before it.
        hr = ::UnRegisterTypeLib(pAttr->guid, pAttr->wMajorVerNum, pAttr->wMinorVerNum, pAttr->lcid, pAttr->syskind);
        pTypeLib->ReleaseTLibAttr(pAttr);
    }
    pTypeLib->Release();
    return hr;
}

}  // namespace ATL
