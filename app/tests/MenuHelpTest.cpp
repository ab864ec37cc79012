// Owner-drawn menu items: sizes and the colours of the UI table.
#include <windows.h>

#include "app/CMenuHelp.h"
#include "testing/gtest.h"
#include "testing/TopDownDib.h"

namespace {

// Drives a menu-drawing mixin through raw window messages, with no window and no popup on screen,
// and checks the sizes it reports and the pixels it paints. The fixture first sends WM_INITMENU
// for a real menu, so the mixin knows which menu is open. The helpers then pack a measure or draw
// request into the Win32 structure and send it. Drawing lands in a 128 by 24 memory bitmap that
// GetPixel reads back, so the four table colours must stay distinct from one another.
const COLORREF kMargin = RGB(10, 200, 10);
const COLORREF kBack = RGB(240, 230, 200);
const COLORREF kText = RGB(20, 20, 120);
const COLORREF kSelect = RGB(250, 180, 60);

// The mixin asks its derived class for colours. Any index other than 74 to 77 yields magenta,
// which matches none of the expected colours, so a wrong lookup fails a pixel check.
struct MenuHost : CMenuHelp<MenuHost> {
    COLORREF GetUIColor(int index)
    {
        switch (index) {
        case 74: return kMargin;
        case 75: return kBack;
        case 76: return kText;
        case 77: return kSelect;
        default: return RGB(255, 0, 255);
        }
    }
};

// kMissing is never appended to the menu, so its text cannot be read.
enum { kItem = 100, kGrey = 101, kMissing = 555 };

class MenuHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, kItem, "Pets");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING | MF_GRAYED, kGrey, "Grey");
        LRESULT result = 0;
        // Must follow the appends: the handler can only convert items the menu already has.
        host.ProcessWindowMessage(nullptr, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0, result);

        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = felbix_test::CreateTopDownDib(dc, 128, 24, &bits);
        old = SelectObject(dc, bitmap);
        RECT all = {0, 0, 128, 24};
        // Starts from black, which no test expects, so a matching pixel was really painted.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }

    void TearDown() override
    {
        // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DestroyMenu(menu);
    }

    MEASUREITEMSTRUCT Measure(UINT id)
    {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_MENU;
        mis.itemID = id;
        LRESULT result = 0;
        EXPECT_TRUE(host.ProcessWindowMessage(nullptr, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis), result));
        return mis;
    }

    void Draw(UINT id, UINT action, UINT state)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemAction = action;
        dis.itemState = state;
        // For menu items Win32 passes the menu handle in this window field.
        dis.hwndItem = reinterpret_cast<HWND>(menu);
        dis.hDC = dc;
        dis.rcItem = {0, 0, 128, 24};
        LRESULT result = 0;
        EXPECT_TRUE(host.ProcessWindowMessage(nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis), result));
    }

    // Whether any pixel of the text area has exactly that colour.
    bool TextAreaHas(COLORREF color)
    {
        // Only exact matches count, so blended glyph edges are ignored. Starting at x = 24 and
        // stopping short of the borders keeps the margin and frame out.
        for (int y = 2; y < 22; ++y)
            for (int x = 24; x < 126; ++x)
                if (GetPixel(dc, x, y) == color)
                    return true;
        return false;
    }

    MenuHost host;
    HMENU menu = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

TEST_F(MenuHelpTest, InitMenuMakesEveryItemOwnerDrawn)
{
    EXPECT_EQ(host.GetOpenMenu(), menu);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
    }
    LRESULT result = 0;
    host.ProcessWindowMessage(nullptr, WM_EXITMENULOOP, 0, 0, result);
    EXPECT_EQ(host.GetOpenMenu(), nullptr);
}

TEST_F(MenuHelpTest, MeasuresTextSeparatorAndUnreadableItems)
{
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    MEASUREITEMSTRUCT text = Measure(kItem);
    EXPECT_EQ(text.itemWidth, 128u);
    EXPECT_EQ(static_cast<int>(text.itemHeight), std::max(menuHeight, 20));
    // The separator was appended with id 0. The halving is integer division: a menu height of 19
    // gives 9.
    MEASUREITEMSTRUCT separator = Measure(0);
    EXPECT_EQ(separator.itemWidth, 0u);
    EXPECT_EQ(static_cast<int>(separator.itemHeight), menuHeight / 2);
    MEASUREITEMSTRUCT missing = Measure(kMissing);
    EXPECT_EQ(missing.itemWidth, 128u);
    EXPECT_EQ(missing.itemHeight, 24u);
    EXPECT_GE(host.GetLeftMargin(), 10);
}

TEST_F(MenuHelpTest, WholeItemOnBackgroundWithTextColour)
{
    Draw(kItem, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(GetPixel(dc, 2, 2), kBack);
    EXPECT_EQ(GetPixel(dc, 2, 12), kBack);
    EXPECT_TRUE(TextAreaHas(kText));
}

TEST_F(MenuHelpTest, SelectedItemIsFramedInNavyOnSelectionColour)
{
    Draw(kItem, ODA_DRAWENTIRE, ODS_SELECTED);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBack);
    // The frame sits one pixel in: (0, 0) keeps the background, and (5, 5) is already the filled
    // inside.
    EXPECT_EQ(GetPixel(dc, 1, 5), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 5, 1), RGB(0, 0, 128));
    EXPECT_EQ(GetPixel(dc, 5, 5), kSelect);
    EXPECT_TRUE(TextAreaHas(kText));
}

TEST_F(MenuHelpTest, DeselectedItemHasTheMarginStrip)
{
    Draw(kItem, ODA_SELECT, 0);
    EXPECT_EQ(GetPixel(dc, 2, 12), kMargin);
    // With a margin of 10 this reads x = 9, and the next check x = 12. No Measure call comes
    // first, so drawing cannot depend on one.
    EXPECT_EQ(GetPixel(dc, host.GetLeftMargin() - 1, 3), kMargin);
    EXPECT_EQ(GetPixel(dc, host.GetLeftMargin() + 2, 3), kBack);
    EXPECT_TRUE(TextAreaHas(kText));
}

TEST_F(MenuHelpTest, GreyedItemTextIsLightGrey)
{
    Draw(kGrey, ODA_DRAWENTIRE, ODS_GRAYED);
    EXPECT_TRUE(TextAreaHas(RGB(192, 192, 192)));
    EXPECT_FALSE(TextAreaHas(kText));
}

TEST_F(MenuHelpTest, SeparatorIsAnEtchedLineOnTheBackground)
{
    Draw(0, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(GetPixel(dc, 5, 2), kBack);
    EXPECT_EQ(GetPixel(dc, 5, 20), kBack);
    // Row 12 is the middle of the 24. Only a difference from the background is required, not a
    // particular line colour.
    EXPECT_NE(GetPixel(dc, 5, 12), kBack);
}

}  // namespace
