/*
 * Registers a window class once per class info and records the procedure that unhandled messages
 * go to. A superclass starts from a copy of its base class's description; a generated class gets
 * its own cursor. The atom is stored under a shared lock, so later calls return it at once, while
 * a failure leaves zero and the next call tries again.
 */
#include "outside/atlwtl/CWindowImpl.h"

#include <cstdint>
#include <mutex>

namespace ATL {

namespace {

std::mutex& ClassLock()
{
    static std::mutex lock;
    return lock;
}

// "ATL:" and the address of the class info in hexadecimal: unique in the process.
void MakeAutoName(const void* info, TCHAR* out)
{
    const char prefix[] = "ATL:";
    for (const char* s = prefix; *s != '\0'; ++s)
        *out++ = static_cast<TCHAR>(*s);
    uintptr_t value = reinterpret_cast<uintptr_t>(info);
    // A 64-bit address gives 16 digits, so the name takes 21 characters with prefix and null,
    // within the 40 of m_szAutoName.
    for (int shift = static_cast<int>(sizeof(value) * 8) - 4; shift >= 0; shift -= 4)
        *out++ = static_cast<TCHAR>("0123456789abcdef"[(value >> shift) & 0xF]);
    *out = 0;
}

}  // namespace

ATOM CWndClassInfo::Register(WNDPROC pfnWndProc)
{
    std::lock_guard<std::mutex> guard(ClassLock());
    if (m_atom != 0)
        return m_atom;
    const HINSTANCE hInst = CModuleState::GetModuleInstance();
    WNDCLASSEX wc = m_wc;
    wc.cbSize = sizeof(wc);
    if (m_lpszOrigName != NULL) {
        // Superclass: the base class's looks and extra bytes, our procedure in front of its own.
        WNDCLASSEX base = {};
        base.cbSize = sizeof(base);
        if (!::GetClassInfoEx(NULL, m_lpszOrigName, &base) && !::GetClassInfoEx(hInst, m_lpszOrigName, &base))
            return 0;
        // Saved because copying the base description overwrites the name.
        const LPCTSTR name = wc.lpszClassName;
        wc = base;
        wc.cbSize = sizeof(wc);
        wc.lpszClassName = name;
        wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
        pWndProc = base.lpfnWndProc;
    } else {
        // System cursors are loaded with a null instance.
        wc.hCursor = ::LoadCursor(m_bSystemCursor ? NULL : hInst, m_lpszCursorID);
        pWndProc = ::DefWindowProc;
    }
    wc.hInstance = hInst;
    wc.lpfnWndProc = pfnWndProc;
    if (wc.lpszClassName == NULL) {
        MakeAutoName(this, m_szAutoName);
        wc.lpszClassName = m_szAutoName;
    }
    ATOM atom = ::RegisterClassEx(&wc);
    if (atom == 0 && ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS) {
        WNDCLASSEX existing = {};
        existing.cbSize = sizeof(existing);
        atom = static_cast<ATOM>(::GetClassInfoEx(hInst, wc.lpszClassName, &existing));
    }
    // Create later takes hInstance from m_wc.
    if (atom != 0)
        m_wc = wc;
    m_atom = atom;
    return atom;
}

}  // namespace ATL
