// A bitmap: CBitmap owns (deletes) it, CBitmapHandle only wraps it.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CGdiOwnership.h"

#include "outside/atlwtl/CWindow.h"

namespace WTL {

// Holds one bitmap handle, with ownership fixed at compile time by t_bManaged. The load and create
// methods pass their result through Attach, which is where an owning object gives up its previous
// bitmap.
template <bool t_bManaged>
class CBitmapT : public CGdiOwnership<t_bManaged> {
public:
    HBITMAP m_hBitmap;

    CBitmapT(HBITMAP hBitmap = NULL) : m_hBitmap(hBitmap) {}
    ~CBitmapT()
    {
        if (t_bManaged && m_hBitmap != NULL)
            DeleteObject();
    }

    CBitmapT& operator=(HBITMAP hBitmap)
    {
        Attach(hBitmap);
        return *this;
    }
    operator HBITMAP() const { return m_hBitmap; }
    bool IsNull() const { return m_hBitmap == NULL; }

    void Attach(HBITMAP hBitmap)
    {
        // The comparison with the new handle lets an owner attach the bitmap it already holds
        // without deleting it. The handle-only variant simply forgets the old value.
        if (t_bManaged && m_hBitmap != NULL && m_hBitmap != hBitmap)
            ::DeleteObject(m_hBitmap);
        m_hBitmap = hBitmap;
    }
    HBITMAP Detach()
    {
        HBITMAP hBitmap = m_hBitmap;
        m_hBitmap = NULL;
        return hBitmap;
    }

    HBITMAP LoadBitmap(_U_STRINGorID bitmap, HINSTANCE hInst)
    {
        // The new bitmap is loaded before the old one is released. A failed load attaches NULL, so
        // the object is then empty and does not keep its former bitmap.
        Attach(::LoadBitmap(hInst, bitmap.m_lpstr));
        return m_hBitmap;
    }
    HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight)
    {
        Attach(::CreateCompatibleBitmap(hDC, nWidth, nHeight));
        return m_hBitmap;
    }
    HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitsPerPixel, const void* lpBits)
    {
        Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitsPerPixel, lpBits));
        return m_hBitmap;
    }
    HBITMAP CreateDIBSection(HDC hDC, const BITMAPINFO* lpbmi, UINT uColorUse, VOID** ppvBits, HANDLE hSection = NULL,
                             DWORD dwOffset = 0)
    {
        Attach(::CreateDIBSection(hDC, lpbmi, uColorUse, ppvBits, hSection, dwOffset));
        return m_hBitmap;
    }
    BOOL DeleteObject()
    {
        if (m_hBitmap == NULL)
            return FALSE;
        // Detach clears the member first, so the destructor finds NULL and does not delete the
        // same bitmap again. An explicit call deletes the bitmap for CBitmapHandle too.
        return ::DeleteObject(Detach());
    }

    int GetBitmap(BITMAP* pBitMap) const { return ::GetObject(m_hBitmap, sizeof(BITMAP), pBitMap); }
    bool GetSize(SIZE& size) const
    {
        BITMAP bm = {};
        // GetObject returns 0 on failure, for instance for a null handle, and size is then left
        // untouched.
        if (!GetBitmap(&bm))
            return false;
        size.cx = bm.bmWidth;
        size.cy = bm.bmHeight;
        return true;
    }
};

typedef CBitmapT<false> CBitmapHandle;
typedef CBitmapT<true> CBitmap;

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
