// The light dialog's frame on a real dialog: the caption buttons report through control 5 and,
// left to the frame, close, minimise and maximise; the border is in UI colours 9 and 8; a press in
// the client area outside the controls drags the window; tips come from the string table.
#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "ui/CLightDialogImpl.h"
#include "ui/WTLUIServer.h"
#include "ui/tests/UiTestsResource.h"

namespace {

// Joins CLightDialogImpl to a plain dialog procedure. Proc writes down the caption clicks and the
// WM_COMMAND ids before it offers a message to Handle, so a test can compare what the dialog heard
// with what the frame then did.
class FrameDialog : public CLightDialogImpl<FrameDialog> {
public:
    HWND Create()
    {
        // The object's address travels as the init parameter and comes back as lp in
        // WM_INITDIALOG. The window keeps using that address, so the object has to outlive it.
        return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LIGHT_FRAME), nullptr, Proc,
                                  reinterpret_cast<LPARAM>(this));
    }

    // Set in WM_INITDIALOG and not reset when the window goes, so TearDown asks IsWindow instead
    // of testing for null.
    HWND hwnd = nullptr;
    bool takeCaption = false;  // the dialog handles the caption clicks itself
    std::vector<int> items;    // caption clicks the dialog heard
    std::vector<WORD> commands;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_INITDIALOG) {
            auto* self = reinterpret_cast<FrameDialog*>(lp);
            // The pointer is stored before Attach runs, so a message sent to the dialog during
            // Attach already finds its object.
            SetWindowLongPtrW(dialog, DWLP_USER, lp);
            self->hwnd = dialog;
            self->Attach(dialog);
            return TRUE;
        }
        auto* self = reinterpret_cast<FrameDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // WM_SETFONT, for one, reaches a dialog before WM_INITDIALOG, while the slot is still
        // zero. FALSE leaves such messages to the default handling.
        if (!self)
            return FALSE;
        if (msg == WM_NOTIFY) {
            const auto* nm = reinterpret_cast<const NMCAPTIONBUTTON*>(lp);
            // Other controls send WM_NOTIFY with records of their own, so only the common header
            // is read until both the id and the code match; item is valid after that.
            if (nm->hdr.idFrom == kCaptionStripId && nm->hdr.code == kCaptionButtonClick) {
                self->items.push_back(nm->item);
                // The click is already in items at this point. TRUE ends the message here and
                // Handle does not get it.
                if (self->takeCaption)
                    return TRUE;
            }
        }
        if (msg == WM_COMMAND)
            self->commands.push_back(LOWORD(wp));
        INT_PTR result = FALSE;
        // Two answers are combined: Handle's return value says whether it took the message, and
        // result holds what the dialog procedure then returns.
        return self->Handle(msg, wp, lp, &result) ? result : FALSE;
    }
};

class LightDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(dialog.Create(), nullptr);
        SetWindowPos(dialog.hwnd, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(dialog.hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(dialog.hwnd);
    }
    void TearDown() override
    {
        if (IsWindow(dialog.hwnd))
            DestroyWindow(dialog.hwnd);
    }
    // A press and release of the left button at a point of the window (window coordinates), as
    // the system delivers it to a window that hit-tests it.
    void ClickWindowPoint(POINT p)
    {
        RECT window{};
        GetWindowRect(dialog.hwnd, &window);
        // Non-client messages carry screen coordinates: with the window at 100,100 the window
        // point 50,10 becomes 150,110.
        const LPARAM screen = MAKELPARAM(window.left + p.x, window.top + p.y);
        const WPARAM hit = SendMessageW(dialog.hwnd, WM_NCHITTEST, 0, screen);
        SendMessageW(dialog.hwnd, WM_NCLBUTTONDOWN, hit, screen);
        SendMessageW(dialog.hwnd, WM_NCLBUTTONUP, hit, screen);
    }
    POINT CentreOf(CaptionItem item)
    {
        RECT r{};
        // EXPECT and not ASSERT, because a gtest ASSERT can only stand in a function that returns
        // void.
        EXPECT_TRUE(dialog.ButtonRect(item, &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Pump()
    {
        MSG msg;
        // Drains what is queued for this thread's windows and returns as soon as the queue is
        // empty; it does not wait for later messages.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    FrameDialog dialog;
};

TEST_F(LightDialogTest, CaptionButtonsReportThroughControlFiveAndActByDefault)
{
    // WS_CAPTION is two style bits, and a result of 0 means that both are cleared.
    EXPECT_EQ(GetWindowLongPtrW(dialog.hwnd, GWL_STYLE) & WS_CAPTION, 0) << "the system caption is gone";
    ClickWindowPoint(CentreOf(kCaptionMinimize));
    EXPECT_EQ(dialog.items, std::vector<int>{kCaptionMinimize});
    EXPECT_TRUE(IsIconic(dialog.hwnd));
    // The next click is worked out from GetWindowRect, which for a minimised window does not
    // describe its normal place, so the dialog has to be restored first.
    ShowWindow(dialog.hwnd, SW_SHOWNOACTIVATE);
    ShowWindow(dialog.hwnd, SW_RESTORE);
    ASSERT_FALSE(IsIconic(dialog.hwnd));

    ClickWindowPoint(CentreOf(kCaptionMaximize));
    EXPECT_TRUE(IsZoomed(dialog.hwnd));
    ClickWindowPoint(CentreOf(kCaptionMaximize));
    EXPECT_FALSE(IsZoomed(dialog.hwnd)) << "the second click restores";

    ClickWindowPoint(CentreOf(kCaptionClose));
    Pump();
    EXPECT_EQ(dialog.items, (std::vector<int>{kCaptionMinimize, kCaptionMaximize, kCaptionMaximize, kCaptionClose}));
    // The steps below go on with the same window, so IDCANCEL must leave it standing; Proc itself
    // just records it.
    EXPECT_EQ(dialog.commands, std::vector<WORD>{IDCANCEL}) << "close ends the dialog as Escape does";

    // A dialog that takes the clicks itself gets them and nothing else happens.
    dialog.takeCaption = true;
    dialog.commands.clear();
    ClickWindowPoint(CentreOf(kCaptionClose));
    Pump();
    EXPECT_TRUE(dialog.commands.empty());

    // A press on one button released on another is no click.
    RECT window{};
    GetWindowRect(dialog.hwnd, &window);
    const POINT from = CentreOf(kCaptionClose), to = CentreOf(kCaptionMinimize);
    const LPARAM down = MAKELPARAM(window.left + from.x, window.top + from.y);
    const LPARAM up = MAKELPARAM(window.left + to.x, window.top + to.y);
    dialog.items.clear();
    // HTOBJECT is passed for both points without asking WM_NCHITTEST, so the coordinates alone
    // tell the two buttons apart.
    SendMessageW(dialog.hwnd, WM_NCLBUTTONDOWN, HTOBJECT, down);
    SendMessageW(dialog.hwnd, WM_NCLBUTTONUP, HTOBJECT, up);
    EXPECT_TRUE(dialog.items.empty());
}

TEST_F(LightDialogTest, BorderIsInUiColoursNineAndEight)
{
    // The sample skin's colours.
    std::ifstream in(std::string(FELBIX_SAMPLE_DATA_DIR) + "/colorconfig.ini", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TempFolder folder;
    folder.WriteFile("colorconfig.ini", bytes);
    WTLUIServer server(folder.Path() + "colorconfig.ini");
    const COLORREF nine = server.GetColor(9), eight = server.GetColor(8);
    // If the two colours were equal, the checks below could not tell the outer ring from the inner
    // one.
    ASSERT_NE(nine, eight);
    // The dialog was first painted before this server existed. RDW_FRAME includes the border in
    // the repaint, and RDW_UPDATENOW finishes it before the pixels are read.
    RedrawWindow(dialog.hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT window{};
    GetWindowRect(dialog.hwnd, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    HDC dc = GetWindowDC(dialog.hwnd);
    // A window DC starts at the window's own corner, so the last column is w - 1. A window of 200
    // by 100 is sampled at 0,50, 199,50, 100,99 and 100,0.
    for (POINT p : {POINT{0, h / 2}, POINT{w - 1, h / 2}, POINT{w / 2, h - 1}, POINT{w / 2, 0}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), nine) << p.x << "," << p.y;
    for (POINT p : {POINT{1, h / 2}, POINT{w - 2, h / 2}, POINT{w / 2, h - 2}})
        EXPECT_EQ(GetPixel(dc, p.x, p.y), eight) << p.x << "," << p.y;
    ReleaseDC(dialog.hwnd, dc);
}

TEST_F(LightDialogTest, PressInTheClientAreaDragsTheWindow)
{
    RECT before{};
    GetWindowRect(dialog.hwnd, &before);
    // Over a control the hit test gives the control, not the dialog.
    RECT button{};
    GetWindowRect(GetDlgItem(dialog.hwnd, IDC_FRAME_TIPPED), &button);
    EXPECT_EQ(ChildWindowFromPoint(dialog.hwnd,
                                   [&] {
                                       POINT p{button.left + 3, button.top + 3};
                                       ScreenToClient(dialog.hwnd, &p);
                                       return p;
                                   }()),
              GetDlgItem(dialog.hwnd, IDC_FRAME_TIPPED));

    SendMessageW(dialog.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(dialog.IsDragging());
    EXPECT_EQ(GetCapture(), dialog.hwnd);
    // The pointer moves 30 right and 20 down (client coordinates of the window as it stands).
    SendMessageW(dialog.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(35, 25));
    // By now the window has followed the pointer by 30,20, so the pointer's unchanged screen place
    // is client point 5,5 again.
    SendMessageW(dialog.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    RECT after{};
    GetWindowRect(dialog.hwnd, &after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
    EXPECT_FALSE(dialog.IsDragging());
    EXPECT_NE(GetCapture(), dialog.hwnd);
    // Moves without a press move nothing.
    SendMessageW(dialog.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(80, 80));
    RECT still{};
    GetWindowRect(dialog.hwnd, &still);
    EXPECT_EQ(still.left, after.left);
}

TEST_F(LightDialogTest, EachControlWithAStringOfItsIdHasThatTip)
{
    HWND tips = dialog.ToolTips();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0), 250);
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 1) << "only the control that has a string";
    const struct {
        int id;
        const wchar_t* text;
    } cases[] = {{IDC_FRAME_TIPPED, L"发送消息给好友"}, {IDC_FRAME_PLAIN, nullptr}};
    for (const auto& c : cases) {
        WCHAR text[128] = {0};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = dialog.hwnd;
        // The tip control finds a tool by hwnd and uId together; here uId is the control's window
        // handle, not its number.
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog.hwnd, c.id));
        tool.lpszText = text;
        const bool found = SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
        EXPECT_EQ(found, c.text != nullptr) << c.id;
        if (c.text) {
            // For TTM_GETTEXTW the wParam is the room in the buffer, 128 characters with the
            // terminating zero.
            SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
            EXPECT_EQ(lstrcmpW(text, c.text), 0) << c.id;
        }
    }
}

}  // namespace
