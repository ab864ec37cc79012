// Maps windows to the objects that handle their messages, without machine-code thunks.
//
// Every window procedure of the templates has its own binding, a window property keyed by an atom
// made from the procedure's address. The procedure finds its object through its own property, so
// a window can carry several of our objects at once (a superclassed class whose base procedure is
// itself one of ours, or a control that another layer subclasses) and none of them mistakes the
// other's object for its own.
//
// Lookups go through a small per-thread cache first (a property read is a server round trip under
// Wine); unbinding a window empties every thread's cache.
//
// Creation: before CreateWindowEx or a dialog call, the creator announces its object for the
// calling thread (CCreation); the first message that reaches the binding's procedure for a window
// that has no object yet claims it.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CModuleState.h"

namespace ATL {

class ATLWTL_LOCAL CWindowBinding {
public:
    // key: the address of the window or dialog procedure this binding serves.
    explicit CWindowBinding(const void* key);
    CWindowBinding(const CWindowBinding&) = delete;
    CWindowBinding& operator=(const CWindowBinding&) = delete;

    // FALSE when the window already has an object of this binding.
    BOOL Bind(HWND hWnd, void* pObject) const;
    void* Find(HWND hWnd) const;
    void Unbind(HWND hWnd) const;

    // Binds the window to the object this thread is creating under this binding, if any, and
    // returns that object; null otherwise.
    void* Claim(HWND hWnd) const;

    // Takes over an existing window for the object: binds it and puts `proc` in front of its
    // procedure. Returns the previous procedure, or null when the window cannot be taken over.
    WNDPROC Subclass(HWND hWnd, void* pObject, WNDPROC proc) const;
    // Gives the window `previous` back and unbinds it. Refused (FALSE) when another procedure was
    // installed over `proc` since, unless bForce.
    BOOL Unsubclass(HWND hWnd, WNDPROC proc, WNDPROC previous, BOOL bForce) const;

    // Announces the object being created for the scope of a creation call.
    class CCreation {
    public:
        CCreation(const CWindowBinding& binding, void* pObject);
        ~CCreation();
        CCreation(const CCreation&) = delete;
        CCreation& operator=(const CCreation&) = delete;

    private:
        const CWindowBinding* m_pPrevBinding;
        void* m_pPrevObject;
    };

private:
    ATOM m_atom;
};

}  // namespace ATL
