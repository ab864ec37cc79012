// Owner-drawing mix-in: routes WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM and WM_DELETEITEM to
// T's DrawItem, MeasureItem, CompareItem and DeleteItem. A parent that draws its own controls
// chains the main map (CHAIN_MSG_MAP); a control that draws itself from notifications its parent
// reflects chains the alternate map 1 (CHAIN_MSG_MAP_ALT(COwnerDraw<T>, 1)). A message whose
// operation T does not provide is left unhandled.
#pragma once

#include <windows.h>

#include "outside/atlwtl/CMessageMap.h"

namespace WTL {

template <class T>
class COwnerDraw {
public:
    BOOL m_bHandledOD = TRUE;

    BEGIN_MSG_MAP(COwnerDraw<T>)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
        MESSAGE_HANDLER(WM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(WM_COMPAREITEM, OnCompareItem)
        MESSAGE_HANDLER(WM_DELETEITEM, OnDeleteItem)
        ALT_MSG_MAP(1)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
        MESSAGE_HANDLER(OCM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(OCM_COMPAREITEM, OnCompareItem)
        MESSAGE_HANDLER(OCM_DELETEITEM, OnDeleteItem)
    END_MSG_MAP()

    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        m_bHandledOD = TRUE;
        static_cast<T*>(this)->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        bHandled = m_bHandledOD;
        return TRUE;
    }
    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        m_bHandledOD = TRUE;
        static_cast<T*>(this)->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        bHandled = m_bHandledOD;
        return TRUE;
    }
    LRESULT OnCompareItem(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        m_bHandledOD = TRUE;
        const int result = static_cast<T*>(this)->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        bHandled = m_bHandledOD;
        return static_cast<LRESULT>(result);
    }
    LRESULT OnDeleteItem(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        m_bHandledOD = TRUE;
        static_cast<T*>(this)->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        bHandled = m_bHandledOD;
        return TRUE;
    }

    // Defaults for what T does not provide: the message stays unhandled.
    void DrawItem(LPDRAWITEMSTRUCT) { m_bHandledOD = FALSE; }
    void MeasureItem(LPMEASUREITEMSTRUCT) { m_bHandledOD = FALSE; }
    int CompareItem(LPCOMPAREITEMSTRUCT)
    {
        m_bHandledOD = FALSE;
        return 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT) { m_bHandledOD = FALSE; }
};

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
