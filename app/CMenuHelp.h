// The owner-drawn native menus of a window: every item of a menu opened on the window is drawn
// here in the UI colours. T provides GetUIColor(index) (74 margin, 75 background, 76 text,
// 77 selection) and m_hWnd.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

#include "outside/atlwtl/CMessageMap.h"

// A menu passes through in a fixed order: the init messages mark its items as owner-drawn, Windows
// then asks for each item's size, and at last sends the draw requests. T must derive from
// CMenuHelp<T>, since drawing casts this to T to get the colours. The handlers rely on menu_
// between opening and closing.
template <class T>
class CMenuHelp {
public:
    enum { kColorMargin = 74, kColorBack = 75, kColorText = 76, kColorSelect = 77 };

    BEGIN_MSG_MAP(CMenuHelp<T>)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
        MESSAGE_HANDLER(WM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(WM_INITMENU, OnInitMenu)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        MESSAGE_HANDLER(WM_MENUSELECT, OnMenuTaken)
        MESSAGE_HANDLER(WM_ENTERMENULOOP, OnMenuTaken)
        MESSAGE_HANDLER(WM_EXITMENULOOP, OnExitMenuLoop)
    END_MSG_MAP()

    HMENU GetOpenMenu() const { return menu_; }
    int GetLeftMargin() const { return leftMargin_; }

    // Keeps the handle because WM_MEASUREITEM names the item but not its menu.
    LRESULT OnInitMenu(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        menu_ = reinterpret_cast<HMENU>(wParam);
        MakeOwnerDraw(menu_);
        return 0;
    }

    // Marks the popup at each opening, so items added since the last time are covered too.
    LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        HMENU popup = reinterpret_cast<HMENU>(wParam);
        MakeOwnerDraw(popup);
        return IsMenu(popup) ? TRUE : FALSE;
    }

    LRESULT OnMenuTaken(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

    // The menu may be destroyed once it closes, so its handle must not be kept.
    LRESULT OnExitMenuLoop(UINT, WPARAM, LPARAM, BOOL&)
    {
        menu_ = nullptr;
        return 0;
    }

    LRESULT OnMeasureItem(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        MEASUREITEMSTRUCT* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis == nullptr || mis->CtlType != ODT_MENU) {
            // Controls also send this message; clearing the flag leaves it to other handlers.
            bHandled = FALSE;
            return 0;
        }
        const int menuHeight = GetSystemMetrics(SM_CYMENU);
        std::string text;
        bool separator = false;
        const bool readable = ReadItem(menu_, mis->itemID, text, separator);
        if (separator) {
            mis->itemWidth = 0;
            // A separator gets half a menu line: with a system menu height of 22 it is 11 high,
            // while a readable item is 22 and one whose text cannot be read is 24.
            mis->itemHeight = menuHeight / 2;
        } else {
            mis->itemWidth = 128;
            mis->itemHeight = readable ? std::max(menuHeight, 20) : 24;
        }
        leftMargin_ = std::max(leftMargin_, 10);
        return TRUE;
    }

    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL& bHandled)
    {
        DRAWITEMSTRUCT* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (dis == nullptr || dis->CtlType != ODT_MENU) {
            bHandled = FALSE;
            return 0;
        }
        DrawMenuItem(*dis);
        return TRUE;
    }

    // Windows sends the full item or only a change of selection. A full draw paints the plain item
    // first and adds the selection on top if needed; a pure selection change paints either the
    // highlight or the plain look again.
    void DrawMenuItem(const DRAWITEMSTRUCT& dis)
    {
        T* self = static_cast<T*>(this);
        HDC dc = dis.hDC;
        RECT rc = dis.rcItem;
        std::string text;
        bool separator = false;
        // For menus, hwndItem carries the menu handle, so the text comes from the very menu being
        // drawn, submenus included.
        ReadItem(reinterpret_cast<HMENU>(dis.hwndItem), dis.itemID, text, separator);
        if (separator) {
            Fill(dc, rc, self->GetUIColor(kColorBack));
            RECT line = rc;
            // Sets the line in the middle: an item from 40 to 50 has its edge at 45.
            line.top = rc.top + (rc.bottom - rc.top) / 2;
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            return;
        }
        const bool grayed = (dis.itemState & ODS_GRAYED) != 0;
        const COLORREF textColor = grayed ? RGB(192, 192, 192) : self->GetUIColor(kColorText);
        if (dis.itemAction & ODA_DRAWENTIRE) {
            Fill(dc, rc, self->GetUIColor(kColorBack));
            PaintItemText(dc, rc, text, textColor, CLR_INVALID);
        }
        if ((dis.itemState & ODS_SELECTED) && (dis.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
            const COLORREF select = self->GetUIColor(kColorSelect);
            RECT inner = rc;
            // One pixel on each side stays in the background colour, which sets the highlight off
            // from its neighbours.
            InflateRect(&inner, -1, -1);
            Fill(dc, inner, select);
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            // The empty brush makes Rectangle draw the frame only; any other would paint over the
            // fill.
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
            // The old objects go back before the pen is deleted, because a pen still selected into
            // a device context cannot be freed.
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            PaintItemText(dc, rc, text, textColor, select);
        } else if (dis.itemAction & ODA_SELECT) {
            // The selection has moved away, so the highlight must be wiped by repainting the full
            // width, margin strip and rest.
            const COLORREF back = self->GetUIColor(kColorBack);
            RECT strip = rc;
            // Keeps the strip inside an item narrower than the margin. An item starting at 0 with
            // margin 18 is split at 18.
            strip.right = std::min<LONG>(rc.right, rc.left + leftMargin_);
            RECT rest = rc;
            rest.left = strip.right;
            Fill(dc, strip, self->GetUIColor(kColorMargin));
            Fill(dc, rest, back);
            PaintItemText(dc, rc, text, textColor, back);
        }
    }

protected:
    HMENU menu_ = nullptr;
    // In pixels. Text begins 6 further on, so at 24 from the item's left edge with this value.
    int leftMargin_ = 18;

private:
    static void MakeOwnerDraw(HMENU menu)
    {
        if (menu == nullptr || !IsMenu(menu))
            return;
        const int count = GetMenuItemCount(menu);
        // Goes by position, since separators and submenus may have no usable id.
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            if (!GetMenuItemInfoA(menu, i, TRUE, &info))
                continue;
            // Adds the flag to the type just read; replacing it would lose the separator bit that
            // ReadItem looks for.
            info.fType |= MFT_OWNERDRAW;
            SetMenuItemInfoA(menu, i, TRUE, &info);
        }
    }

    // The item's text and whether it is a separator; false when its text cannot be read.
    static bool ReadItem(HMENU menu, UINT id, std::string& text, bool& separator)
    {
        // Both results are reset first, so they are defined on every failure path.
        separator = false;
        text.clear();
        if (menu == nullptr || !IsMenu(menu))
            return false;
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        // Type and text are read separately: a separator is still recognised when the text cannot
        // be read.
        info.fMask = MIIM_FTYPE;
        if (!GetMenuItemInfoA(menu, id, FALSE, &info))
            return false;
        separator = (info.fType & MFT_SEPARATOR) != 0;
        char buffer[256] = {};
        info.fMask = MIIM_STRING;
        info.dwTypeData = buffer;
        // The size includes the closing zero, so at most 255 bytes of text arrive.
        info.cch = sizeof buffer;
        if (!GetMenuItemInfoA(menu, id, FALSE, &info))
            return false;
        text = buffer;
        return true;
    }

    static void Fill(HDC dc, const RECT& rc, COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
    }

    // One line, vertically centred, 6 pixels right of the left margin; `back` CLR_INVALID draws
    // on a transparent background.
    void PaintItemText(HDC dc, const RECT& rc, const std::string& text, COLORREF color, COLORREF back)
    {
        RECT area = rc;
        area.left += leftMargin_ + 6;
        // A stock font needs no deletion, but the old font must be selected again at the end, as
        // the device context belongs to the menu.
        HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, color);
        if (back == CLR_INVALID) {
            SetBkMode(dc, TRANSPARENT);
        } else {
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, back);
        }
        ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        SelectObject(dc, oldFont);
    }
};
