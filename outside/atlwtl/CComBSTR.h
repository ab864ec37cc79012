// Owns one BSTR. Narrow text is taken in the thread's ANSI code page.
#pragma once

#include <windows.h>

#include <memory>
#include <oleauto.h>
#include <string>

#include "foundation/core/TextConv.h"

namespace ATL {

// Holds one BSTR that the destructor frees; NULL is a valid empty state. Copies allocate a new
// string, while moves and Detach hand the pointer over and leave NULL behind.
class CComBSTR {
public:
    BSTR m_str;

    CComBSTR() : m_str(NULL) {}
    CComBSTR(LPCOLESTR pSrc) : m_str(pSrc != NULL ? ::SysAllocString(pSrc) : NULL) {}
    CComBSTR(int nSize, LPCOLESTR sz) : m_str(::SysAllocStringLen(sz, static_cast<UINT>(nSize))) {}
    CComBSTR(LPCSTR pSrc) : m_str(FromAnsi(pSrc)) {}
    CComBSTR(const CComBSTR& src) : m_str(src.Copy()) {}
    CComBSTR(CComBSTR&& src) noexcept : m_str(src.m_str) { src.m_str = NULL; }
    ~CComBSTR() { ::SysFreeString(m_str); }

    CComBSTR& operator=(const CComBSTR& src)
    {
        // std::addressof is needed because operator& is overloaded here and yields the address of
        // m_str, not of the object.
        if (this != std::addressof(src))
            Reset(src.Copy());
        return *this;
    }
    CComBSTR& operator=(CComBSTR&& src) noexcept
    {
        if (this != std::addressof(src)) {
            ::SysFreeString(m_str);
            m_str = src.m_str;
            src.m_str = NULL;
        }
        return *this;
    }
    CComBSTR& operator=(LPCOLESTR pSrc)
    {
        // Assigning the object's own pointer is a no-op; copying it would cut the string at its
        // first embedded null. For other sources the copy is made before Reset frees the old
        // string.
        if (pSrc != m_str)
            Reset(pSrc != NULL ? ::SysAllocString(pSrc) : NULL);
        return *this;
    }
    CComBSTR& operator=(LPCSTR pSrc)
    {
        Reset(FromAnsi(pSrc));
        return *this;
    }

    operator BSTR() const { return m_str; }
    // For out parameters: the string must be empty, so nothing held is overwritten.
    BSTR* operator&() { return &m_str; }
    bool operator!() const { return m_str == NULL; }

    unsigned int Length() const { return ::SysStringLen(m_str); }
    // Copies by stored length, so embedded nulls survive.
    BSTR Copy() const { return m_str != NULL ? ::SysAllocStringLen(m_str, ::SysStringLen(m_str)) : NULL; }
    // Takes ownership: src must be a BSTR that nobody else will free.
    void Attach(BSTR src) { Reset(src); }
    BSTR Detach()
    {
        BSTR s = m_str;
        m_str = NULL;
        return s;
    }
    void Empty() { Reset(NULL); }

    HRESULT Append(LPCOLESTR lpsz, int nLen)
    {
        if (lpsz == NULL || nLen <= 0)
            return S_OK;
        const UINT nOld = Length();
        // The joined string is built in a new buffer and the old one is freed last, so lpsz may
        // point into this object's own text, and a failed allocation leaves the held string
        // unchanged. Appending "cde" to "ab" allocates 5 characters, copies the new text to index
        // 2 and puts the terminator at index 5.
        BSTR b = ::SysAllocStringLen(NULL, nOld + static_cast<UINT>(nLen));
        if (b == NULL)
            return E_OUTOFMEMORY;
        if (nOld != 0)
            ::CopyMemory(b, m_str, nOld * sizeof(OLECHAR));
        ::CopyMemory(b + nOld, lpsz, static_cast<UINT>(nLen) * sizeof(OLECHAR));
        b[nOld + static_cast<UINT>(nLen)] = 0;
        Reset(b);
        return S_OK;
    }
    HRESULT Append(LPCOLESTR lpsz) { return lpsz != NULL ? Append(lpsz, ::lstrlenW(lpsz)) : S_OK; }
    // Passes the stored length, whereas the plain pointer overload stops at the first null.
    HRESULT Append(const CComBSTR& bstrSrc) { return Append(bstrSrc.m_str, static_cast<int>(bstrSrc.Length())); }
    CComBSTR& operator+=(LPCOLESTR lpsz)
    {
        Append(lpsz);
        return *this;
    }

private:
    void Reset(BSTR b)
    {
        ::SysFreeString(m_str);
        m_str = b;
    }
    static BSTR FromAnsi(LPCSTR pSrc)
    {
        if (pSrc == NULL)
            return NULL;
        std::u16string wide;
        AnsiToWide(pSrc, wide);
        // An empty conversion result gives a zero-length BSTR, not NULL, so operator! is false for
        // it.
        return ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.c_str()), static_cast<UINT>(wide.size()));
    }
};

}  // namespace ATL

#ifndef _ATL_NO_AUTOMATIC_NAMESPACE
using namespace ATL;
#endif
