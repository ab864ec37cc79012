// Smart pointers to COM interfaces: CComPtr holds one reference; CComQIPtr also asks another
// interface pointer for its interface on assignment.
#pragma once

#include <windows.h>

#include <memory>
#include <objbase.h>

namespace ATL {

// A non-null p stands for one reference owned by this object. Copying adds a reference, a move or
// Attach takes over an existing one, and Release or the destructor gives it back.
template <class T>
class CComPtr {
public:
    T* p;

    CComPtr() : p(NULL) {}
    CComPtr(T* lp) : p(lp)
    {
        if (p != NULL)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = NULL; }
    ~CComPtr() { Release(); }

    // The new pointer is referenced before the old one is released, because the old object may
    // hold the last reference to the new one. Assigning the pointer already held changes nothing.
    CComPtr& operator=(T* lp)
    {
        if (lp != p) {
            if (lp != NULL)
                lp->AddRef();
            Release();
            p = lp;
        }
        return *this;
    }
    CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != std::addressof(other)) {
            Release();
            p = other.p;
            other.p = NULL;
        }
        return *this;
    }

    operator T*() const { return p; }
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
    // For out parameters: the pointer must be empty, so nothing held is overwritten.
    T** operator&() { return &p; }
    bool operator!() const { return p == NULL; }
    bool operator==(T* pT) const { return p == pT; }
    bool operator!=(T* pT) const { return p != pT; }

    void Release()
    {
        T* pTemp = p;
        if (pTemp != NULL) {
            // Cleared before the call, so code that runs while the object is being destroyed finds
            // this pointer empty and cannot release it twice.
            p = NULL;
            pTemp->Release();
        }
    }
    // Takes over a reference the caller already owns, hence no AddRef.
    void Attach(T* p2)
    {
        Release();
        p = p2;
    }
    // The reference passes to the caller, who must release it.
    T* Detach()
    {
        T* pt = p;
        p = NULL;
        return pt;
    }
    // An empty pointer is copied as null with S_OK; otherwise the caller receives its own
    // reference.
    HRESULT CopyTo(T** ppT) const
    {
        if (ppT == NULL)
            return E_POINTER;
        *ppT = p;
        if (p != NULL)
            p->AddRef();
        return S_OK;
    }
    // Two interface pointers of one object may differ, but COM requires a query for IUnknown to
    // give the same pointer each time, so those are compared.
    bool IsEqualObject(IUnknown* pOther) const
    {
        if (p == NULL && pOther == NULL)
            return true;
        if (p == NULL || pOther == NULL)
            return false;
        CComPtr<IUnknown> punk1;
        CComPtr<IUnknown> punk2;
        p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&punk1));
        pOther->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&punk2));
        return punk1 == punk2.p;
    }
    template <class Q>
    HRESULT QueryInterface(Q** pp) const
    {
        return p != NULL ? p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(pp)) : E_POINTER;
    }
    HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter = NULL, DWORD dwClsContext = CLSCTX_ALL)
    {
        // Released first because the call below overwrites p; a failed creation therefore leaves
        // the pointer empty.
        Release();
        return ::CoCreateInstance(rclsid, pUnkOuter, dwClsContext, __uuidof(T), reinterpret_cast<void**>(&p));
    }
    HRESULT CoCreateInstance(LPCOLESTR szProgID, LPUNKNOWN pUnkOuter = NULL, DWORD dwClsContext = CLSCTX_ALL)
    {
        CLSID clsid;
        const HRESULT hr = ::CLSIDFromProgID(szProgID, &clsid);
        // When the ProgID lookup fails, Release is not reached and the old pointer stays.
        return SUCCEEDED(hr) ? CoCreateInstance(clsid, pUnkOuter, dwClsContext) : hr;
    }
};

template <class T, const IID* piid = &__uuidof(T)>
class CComQIPtr : public CComPtr<T> {
public:
    CComQIPtr() {}
    CComQIPtr(T* lp) : CComPtr<T>(lp) {}
    CComQIPtr(const CComQIPtr& other) : CComPtr<T>(other.p) {}
    // QueryInterface returns a counted reference, so none is added here.
    CComQIPtr(IUnknown* lp)
    {
        if (lp != NULL)
            lp->QueryInterface(*piid, reinterpret_cast<void**>(&this->p));
    }
    CComQIPtr& operator=(T* lp)
    {
        CComPtr<T>::operator=(lp);
        return *this;
    }
    CComQIPtr& operator=(const CComQIPtr& other)
    {
        CComPtr<T>::operator=(other.p);
        return *this;
    }
    // Queries before releasing, since lp may be kept alive only by the reference held here. When
    // the interface is not supported, the pointer ends up empty.
    CComQIPtr& operator=(IUnknown* lp)
    {
        T* pNew = NULL;
        if (lp != NULL)
            lp->QueryInterface(*piid, reinterpret_cast<void**>(&pNew));
        this->Release();
        this->p = pNew;
        return *this;
    }
};

}  // namespace ATL

#ifndef _ATL_NO_AUTOMATIC_NAMESPACE
using namespace ATL;
#endif
