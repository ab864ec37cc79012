#include "outside/atlwtl/CWindowBinding.h"

#include <atomic>
#include <cstdint>

namespace ATL {

namespace {

// The object this thread is creating, and the binding it is announced under.
thread_local const CWindowBinding* t_pCreatingBinding = NULL;
thread_local void* t_pCreatingObject = NULL;

// Reading a window property costs a server round trip under Wine, on every message. Each thread
// keeps the bindings it looked up last; any unbinding, on any thread, empties every cache (the
// generation moves on), so an entry never outlives its binding.
std::atomic<unsigned> g_generation{0};

struct CacheEntry {
    HWND hWnd;
    ATOM atom;
    void* pObject;
};

struct BindingCache {
    unsigned generation = 0;
    unsigned next = 0;
    CacheEntry entries[8] = {};
};
thread_local BindingCache t_cache;

BindingCache& CurrentCache()
{
    BindingCache& cache = t_cache;
    const unsigned generation = g_generation.load(std::memory_order_acquire);
    if (cache.generation != generation) {
        for (CacheEntry& entry : cache.entries)
            entry = CacheEntry();
        cache.generation = generation;
    }
    return cache;
}

ATOM AtomFor(const void* key)
{
    // "FelbixWnd:" and the key in hexadecimal: one property name per procedure.
    char name[32] = "FelbixWnd:";
    char* p = name + 10;
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    for (int shift = static_cast<int>(sizeof(value) * 8) - 4; shift >= 0; shift -= 4)
        *p++ = "0123456789abcdef"[(value >> shift) & 0xF];
    *p = '\0';
    return ::GlobalAddAtomA(name);
}

}  // namespace

CWindowBinding::CWindowBinding(const void* key) : m_atom(AtomFor(key)) {}

BOOL CWindowBinding::Bind(HWND hWnd, void* pObject) const
{
    if (m_atom == 0 || hWnd == NULL || pObject == NULL || Find(hWnd) != NULL)
        return FALSE;
    return ::SetPropA(hWnd, MAKEINTATOM(m_atom), static_cast<HANDLE>(pObject));
}

void* CWindowBinding::Find(HWND hWnd) const
{
    if (m_atom == 0 || hWnd == NULL)
        return NULL;
    BindingCache& cache = CurrentCache();
    for (const CacheEntry& entry : cache.entries) {
        if (entry.hWnd == hWnd && entry.atom == m_atom)
            return entry.pObject;
    }
    void* pObject = static_cast<void*>(::GetPropA(hWnd, MAKEINTATOM(m_atom)));
    if (pObject != NULL) {
        cache.entries[cache.next] = CacheEntry{hWnd, m_atom, pObject};
        cache.next = (cache.next + 1) % (sizeof(cache.entries) / sizeof(cache.entries[0]));
    }
    return pObject;
}

void CWindowBinding::Unbind(HWND hWnd) const
{
    if (m_atom == 0)
        return;
    ::RemovePropA(hWnd, MAKEINTATOM(m_atom));
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

void* CWindowBinding::Claim(HWND hWnd) const
{
    if (t_pCreatingBinding != this || t_pCreatingObject == NULL)
        return NULL;
    void* pObject = t_pCreatingObject;
    if (!Bind(hWnd, pObject))
        return NULL;
    t_pCreatingBinding = NULL;
    t_pCreatingObject = NULL;
    return pObject;
}

CWindowBinding::CCreation::CCreation(const CWindowBinding& binding, void* pObject)
    : m_pPrevBinding(t_pCreatingBinding), m_pPrevObject(t_pCreatingObject)
{
    t_pCreatingBinding = &binding;
    t_pCreatingObject = pObject;
}

CWindowBinding::CCreation::~CCreation()
{
    // Restores what an enclosing creation announced; an unclaimed announcement ends here.
    t_pCreatingBinding = m_pPrevBinding;
    t_pCreatingObject = m_pPrevObject;
}

WNDPROC CWindowBinding::Subclass(HWND hWnd, void* pObject, WNDPROC proc) const
{
    if (!Bind(hWnd, pObject))
        return NULL;
    const WNDPROC pfnOld =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    if (pfnOld == NULL)
        Unbind(hWnd);
    return pfnOld;
}

BOOL CWindowBinding::Unsubclass(HWND hWnd, WNDPROC proc, WNDPROC previous, BOOL bForce) const
{
    const WNDPROC pfnCurrent = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hWnd, GWLP_WNDPROC));
    if (pfnCurrent != proc && !bForce)
        return FALSE;
    ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    Unbind(hWnd);
    return TRUE;
}

}  // namespace ATL
