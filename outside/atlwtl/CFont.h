// A font: CFont owns (deletes) it, CFontHandle only wraps it.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CGdiOwnership.h"

namespace WTL {

// Follows the same ownership scheme as CDCT: the managed form deletes its font on destruction or
// replacement, the unmanaged one leaves that to others.
template <bool t_bManaged>
class CFontT : public CGdiOwnership<t_bManaged> {
public:
    HFONT m_hFont;

    CFontT(HFONT hFont = NULL) : m_hFont(hFont) {}
    ~CFontT()
    {
        if (t_bManaged && m_hFont != NULL)
            DeleteObject();
    }

    CFontT& operator=(HFONT hFont)
    {
        Attach(hFont);
        return *this;
    }
    operator HFONT() const { return m_hFont; }
    bool IsNull() const { return m_hFont == NULL; }

    // Attaching the font already held does not delete it. A replaced font must no longer be
    // selected into a DC.
    void Attach(HFONT hFont)
    {
        if (t_bManaged && m_hFont != NULL && m_hFont != hFont)
            ::DeleteObject(m_hFont);
        m_hFont = hFont;
    }
    HFONT Detach()
    {
        HFONT hFont = m_hFont;
        m_hFont = NULL;
        return hFont;
    }

    HFONT CreateFontIndirect(const LOGFONT* lpLogFont)
    {
        // The new font is created first; if that fails, the managed form still deletes the old one
        // and ends up null.
        Attach(::CreateFontIndirect(lpLogFont));
        return m_hFont;
    }
    BOOL DeleteObject()
    {
        if (m_hFont == NULL)
            return FALSE;
        // Detach clears m_hFont, so the destructor cannot delete the font again.
        return ::DeleteObject(Detach());
    }
    int GetLogFont(LOGFONT* pLogFont) const { return ::GetObject(m_hFont, sizeof(LOGFONT), pLogFont); }
};

typedef CFontT<false> CFontHandle;
typedef CFontT<true> CFont;

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
