/*
 * Registers one process-wide class factory with COM while a registration object lives, so that
 * activating CLSID_FelbixFlash ends in CreateInstance and a new control. The constructor keeps the
 * cookie of a successful registration and the destructor revokes by it; a failed one leaves the
 * cookie 0 and nothing to undo.
 */
#include "outside/flash/FlashControlRegistration.h"

#include "outside/flash/FlashControl.h"

namespace {

// The class object: lives as long as the process, so its counts are constant.
class FlashControlFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        auto* control = new FlashControl();
        const HRESULT result = control->QueryInterface(iid, out);
        // Drops the reference held since creation, leaving the caller's from QueryInterface as the
        // owner; if the interface was refused, nothing here keeps the control.
        control->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

FlashControlFactory g_factory;

}  // namespace

FlashControlRegistration::FlashControlRegistration()
{
    DWORD cookie = 0;
    if (SUCCEEDED(CoRegisterClassObject(ShockwaveFlashObjects::CLSID_FelbixFlash, &g_factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie)))
        cookie_ = cookie;
}

FlashControlRegistration::~FlashControlRegistration()
{
    if (cookie_ != 0)
        CoRevokeClassObject(cookie_);
}
