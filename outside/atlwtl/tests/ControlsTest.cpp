// Control and drawing helpers: reflected owner drawing, hover tracking, off-screen painting, the
// tool tip, the colour dialog, GDI wrappers and the string.
#include <windows.h>

#include "outside/atlwtl/CBitmap.h"
#include "outside/atlwtl/CButton.h"
#include "outside/atlwtl/CColorDialog.h"
#include "outside/atlwtl/CDC.h"
#include "outside/atlwtl/CFont.h"
#include "outside/atlwtl/CMouseHover.h"
#include "outside/atlwtl/COffscreenDraw.h"
#include "outside/atlwtl/COwnerDraw.h"
#include "outside/atlwtl/CString.h"
#include "outside/atlwtl/CToolTipCtrl.h"
#include "outside/atlwtl/CWindowImpl.h"
#include "outside/atlwtl/tests/AtlWtlTestRes.h"
#include "outside/atlwtl/tests/TestWindows.h"
#include "testing/gtest.h"

namespace {

// Its only map entry reflects notifications, so what a child reports to this parent is sent back
// to that child.
class CParent : public ATL::CWindowImpl<CParent, ATL::CWindow, ATL::CWinTraits<WS_POPUP | WS_CLIPCHILDREN, 0>> {
public:
    BEGIN_MSG_MAP(CParent)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()
};

// The button answers WM_MOUSEENTER itself, then lets the hover helper see the message. Reflected
// drawing requests go to alternate map 1 of COwnerDraw, which calls DrawItem. The last entry gives
// default answers to reflected messages that nobody took.
class CDrawnButton : public ATL::CWindowImpl<CDrawnButton, WTL::CButton>,
                     public WTL::COwnerDraw<CDrawnButton>,
                     public WTL::CMouseHover<CDrawnButton> {
public:
    int m_draws = 0;
    HWND m_drawnItem = NULL;
    int m_enters = 0;

    BEGIN_MSG_MAP(CDrawnButton)
        MESSAGE_HANDLER(WTL::WM_MOUSEENTER, OnMouseEnter)
        CHAIN_MSG_MAP(WTL::CMouseHover<CDrawnButton>)
        CHAIN_MSG_MAP_ALT(WTL::COwnerDraw<CDrawnButton>, 1)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()

    LRESULT OnMouseEnter(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++m_enters;
        return 0;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItem)
    {
        // Records the call without drawing, so the structure may arrive without a device context,
        // as it does in the first test.
        ++m_draws;
        m_drawnItem = lpDrawItem->hwndItem;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        atlwtl_test::InitControls();
        ASSERT_NE(parent.Create(NULL, RECT{0, 0, 200, 100}), nullptr);
        // BS_OWNERDRAW makes Windows ask the parent to draw the button through WM_DRAWITEM. The id
        // 1137 is the one the tests put in their messages.
        ASSERT_NE(
            button.Create(parent, RECT{10, 10, 90, 40}, TEXT("draw"), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 1137U),
            nullptr);
    }
    // Destroying the parent also destroys the button, which is its child window.
    void TearDown() override { parent.DestroyWindow(); }

    CParent parent;
    CDrawnButton button;
};

TEST_F(ControlsTest, ParentReflectsOwnerDrawingToTheButton)
{
    // A hand-made drawing request. hwndItem names the control it is meant for, and the fields left
    // at zero are not read by DrawItem.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 1137;
    dis.hwndItem = button;
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 1137, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(button.m_draws, 1);
    EXPECT_EQ(button.m_drawnItem, button.m_hWnd);

    // Painting the visible button asks its parent to draw it, which reaches the button again.
    parent.ShowWindow(SW_SHOWNA);
    // The hand-made request counted 1, so a real repaint brings the count to at least 2. The check
    // is not exact because Windows may ask more than once, for example for focus or state changes.
    button.RedrawWindow();
    atlwtl_test::PumpMessages();
    EXPECT_GE(button.m_draws, 2);
    parent.ShowWindow(SW_HIDE);

    // A reflected message the button does not handle gets the default answer.
    button.m_draws = 0;
    // The click is reflected, finds no entry in the button's map and gets 0 from the default
    // handling, without being mistaken for a drawing request.
    EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(1137, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd)), 0);
    EXPECT_EQ(button.m_draws, 0);
}

TEST_F(ControlsTest, HoverSendsOneEnterAndClearsOnLeave)
{
    EXPECT_FALSE(button.IsHot());
    // Two moves in a row give one enter, because the button is already hot when the second
    // arrives. Only the leave message resets that state, so the next move counts as enter number
    // 2.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    EXPECT_EQ(button.m_enters, 1);
    EXPECT_TRUE(button.IsHot());
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.IsHot());
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(button.m_enters, 2);
}

TEST_F(ControlsTest, ToolTipKeepsItsTools)
{
    WTL::CToolTipCtrl tip;
    ASSERT_NE(tip.Create(parent, NULL, NULL, WS_POPUP | TTS_ALWAYSTIP), nullptr);
    ASSERT_TRUE(tip.AddTool(button, TEXT("关闭")));
    // The tool is identified by the button's window: adding it gives a count of 1, and DelTool
    // with the same window brings it back to 0.
    EXPECT_EQ(tip.GetToolCount(), 1);
    tip.Activate(TRUE);
    tip.SetDelayTime(TTDT_INITIAL, 200);
    tip.DelTool(button);
    EXPECT_EQ(tip.GetToolCount(), 0);
    tip.DestroyWindow();
}

const COLORREF kPaintColor = RGB(10, 200, 30);

// The window's messages are chained to COffscreenDraw, which handles painting and calls DoPaint
// with the device context to draw on.
class CPainted : public ATL::CWindowImpl<CPainted, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>>,
                 public WTL::COffscreenDraw<CPainted> {
public:
    int m_paints = 0;
    BEGIN_MSG_MAP(CPainted)
        CHAIN_MSG_MAP(WTL::COffscreenDraw<CPainted>)
    END_MSG_MAP()
    void DoPaint(WTL::CDCHandle dc)
    {
        ++m_paints;
        RECT rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, kPaintColor);
    }
};

TEST(OffscreenDraw, PaintsThroughDoPaintIntoTheTarget)
{
    CPainted window;
    ASSERT_NE(window.Create(NULL, RECT{0, 0, 40, 30}), nullptr);
    // The answer 1 tells Windows that the background needs no erasing; DoPaint covers the whole
    // client area anyway.
    EXPECT_EQ(window.SendMessage(WM_ERASEBKGND, 0), 1);

    WTL::CClientDC screen(window);
    WTL::CDC dc;
    ASSERT_NE(dc.CreateCompatibleDC(screen), nullptr);
    WTL::CBitmap bitmap;
    // The bitmap is made compatible with the screen. A new memory DC holds a monochrome bitmap, so
    // one made compatible with dc would lose the colour.
    ASSERT_NE(bitmap.CreateCompatibleBitmap(screen, 40, 30), nullptr);
    // The previous bitmap is kept so that it can be put back before the wrappers go, as a bitmap
    // cannot be deleted while it is selected into a DC.
    const HBITMAP old = dc.SelectBitmap(bitmap);
    // WM_PRINTCLIENT carries the target DC in wParam, so the window can paint into the bitmap
    // without being visible.
    window.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.m_hDC), PRF_CLIENT);
    EXPECT_EQ(window.m_paints, 1);
    // Points near two opposite corners of the 40 by 30 area show that the whole picture arrived,
    // not just a part of it.
    EXPECT_EQ(dc.GetPixel(3, 3), kPaintColor);
    EXPECT_EQ(dc.GetPixel(38, 28), kPaintColor);
    dc.SelectBitmap(old);
    window.DestroyWindow();
}

// Stores the first visible window of the standard dialog class "#32770" through lParam. Returning
// FALSE ends the enumeration, TRUE goes on to the next window.
BOOL CALLBACK FindVisibleDialog(HWND hWnd, LPARAM lParam)
{
    char name[16] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    if (lstrcmpA(name, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Presses OK in the colour dialog once it is up.
void CALLBACK CloseColorDialog(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    HWND dialog = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&dialog));
    // If the dialog is not up yet, the timer stays alive and the next tick tries again. Once it is
    // found, the timer is stopped first so that OK is pressed only once.
    if (dialog != NULL) {
        ::KillTimer(NULL, idEvent);
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    }
}

TEST(ColorDialog, StartsAtTheGivenColourAndReturnsIt)
{
    WTL::CColorDialog dialog(RGB(12, 34, 56), CC_FULLOPEN | CC_ANYCOLOR);
    // A timer without a window gets its id from the system. Its callback runs from the dialog's
    // own message loop, which is how code can act while DoModal blocks.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 50, CloseColorDialog);
    ASSERT_NE(timer, 0u);
    EXPECT_EQ(dialog.DoModal(NULL), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(12, 34, 56));
    ::KillTimer(NULL, timer);
}

TEST(GdiWrappers, OwnedObjectsAreFreedAndHandlesAreNot)
{
    // Kept outside the block so that the handle can still be examined after its owner has been
    // destroyed.
    HFONT font = NULL;
    {
        LOGFONTA lf = {};
        // A negative height asks for the character height, without the internal leading, instead
        // of the cell height.
        lf.lfHeight = -13;
        lstrcpyA(lf.lfFaceName, "Tahoma");
        WTL::CFont owned;
        font = owned.CreateFontIndirect(&lf);
        ASSERT_NE(font, nullptr);
        LOGFONTA back = {};
        ASSERT_TRUE(owned.GetLogFont(&back));
        EXPECT_EQ(back.lfHeight, -13);
        // Goes out of scope before owned does. It must leave the font alone, as the handle belongs
        // to owned.
        WTL::CFontHandle wrapped(font);
        EXPECT_EQ(wrapped.m_hFont, font);
    }
    // GetObjectType returns 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(::GetObjectType(font), 0u) << "the owning wrapper deleted the font";

    HBITMAP bitmap = ::CreateBitmap(4, 4, 1, 32, NULL);
    {
        WTL::CBitmapHandle wrapped(bitmap);
        SIZE size = {};
        ASSERT_TRUE(wrapped.GetSize(size));
        EXPECT_EQ(size.cx, 4);
        EXPECT_EQ(size.cy, 4);
    }
    EXPECT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "a handle wrapper leaves the bitmap";
    ::DeleteObject(bitmap);
}

TEST(String, FormatsLoadsAndSearchesByCharacter)
{
    ATL::CString s;
    s.Format("Test, %i tlks", 12);
    EXPECT_STREQ(s, "Test, 12 tlks");
    s.AppendFormat(" %s", "ok");
    EXPECT_EQ(s, "Test, 12 tlks ok");

    ATL::CString hello;
    ASSERT_TRUE(hello.LoadString(IDS_TEST_HELLO));
    EXPECT_EQ(hello, "\xc4\xe3\xba\xc3") << "the resource text in the ANSI code page (GBK)";
    // A failed load does not keep the previous text: the string ends up empty.
    EXPECT_FALSE(hello.LoadString(9999));
    EXPECT_TRUE(hello.IsEmpty());

    // "乗" is 0x81 0x5C in GBK: its trail byte is not a backslash.
    ATL::CString path("\x81\x5c\\x");
    // The bytes are 0x81, 0x5C, 0x5C, 'x'. A plain byte search would stop at index 1, inside the
    // first character; the real backslash is at byte index 2.
    EXPECT_EQ(path.Find('\\'), 2);
    EXPECT_EQ(path.Find("\\x"), 2);

    ATL::CString wide(L"宠物");
    EXPECT_EQ(wide, "\xb3\xe8\xce\xef");
    ATL::CString padded("  \t mid \r\n");
    EXPECT_EQ(padded.Trim(), "mid");
    EXPECT_EQ(ATL::CString("abcdef").Mid(2, 3), "cde");
    EXPECT_EQ(ATL::CString("abcdef").Right(2), "ef");
    EXPECT_EQ(ATL::CString("abc").CompareNoCase("ABC"), 0);

    ATL::CString buffer;
    // GetBuffer(16) gives room to write directly, and "written" needs 8 bytes with its terminator.
    // ReleaseBuffer must follow, since the string cannot know its new length of 7 until then.
    lstrcpyA(buffer.GetBuffer(16), "written");
    buffer.ReleaseBuffer();
    EXPECT_EQ(buffer.GetLength(), 7);
}

}  // namespace
