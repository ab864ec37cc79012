// LightUI on a real light dialog: the substitute title bar with its caption buttons, glyphs, tool
// tips and actions, dragging, the skinned push buttons in each state, and the skin of existing
// dialog buttons. A screenshot of the dialog lands in the build folder.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "outside/atlwtl/CDialogImpl.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/CLightButtonCtrl.h"
#include "ui/LightUI.h"
#include "ui/WTLUIServer.h"
#include "testing/ScreenShot.h"
#include "ui/tests/UiTestsResource.h"
#include "testing/TopDownDib.h"

namespace {

using LightUI::SystemButton;
typedef LightUI::CLightTitleBar<SystemButton> TitleBar;

// The two ends of the caption's gradient: the screenshot test looks for the dark one near the top
// and the light one near the bottom.
const COLORREF kCaptionLight = RGB(96, 150, 220);  // 10
const COLORREF kCaptionDark = RGB(30, 70, 140);    // 12

std::string ColourLine(const char* key, COLORREF color)
{
    // A colour is written as the decimal value of its COLORREF, with red in the lowest byte:
    // RGB(255, 0, 0) gives 255 and RGB(0, 160, 0) gives 40960.
    return std::string(key) + "=" + std::to_string(color) + "\r\n";
}

// Colours of the skin (GBK names, as every narrow literal here): distinct values for the states.
std::string ColourFile()
{
    // The border and background sections use the same key names, so each key has to stay under its
    // own section heading.
    return "[common]\r\n" + ColourLine("文本", RGB(20, 30, 60)) + ColourLine("编辑小", RGB(255, 0, 0)) +
           ColourLine("编辑", RGB(0, 160, 0)) + ColourLine("按钮亮", RGB(255, 255, 255)) +
           ColourLine("按钮暗", RGB(190, 205, 230)) + "[标题颜色]\r\n" + ColourLine("活动亮色", kCaptionLight) +
           ColourLine("活动暗色", kCaptionDark) + "[标题边框色]\r\n" + ColourLine("一般亮色", RGB(200, 215, 240)) +
           ColourLine("一般暗色", RGB(110, 140, 190)) + ColourLine("焦点亮色", RGB(210, 230, 255)) +
           ColourLine("焦点暗色", RGB(60, 110, 190)) + ColourLine("热亮色", RGB(255, 235, 190)) +
           ColourLine("热暗色", RGB(220, 160, 60)) + "[标题背景色]\r\n" + ColourLine("一般亮色", RGB(240, 240, 240)) +
           ColourLine("一般暗色", RGB(160, 160, 160)) + ColourLine("焦点亮色", RGB(200, 255, 200)) +
           ColourLine("焦点暗色", RGB(0, 120, 0)) + ColourLine("热亮色", RGB(255, 240, 200)) +
           ColourLine("热暗色", RGB(200, 100, 0));
}

// Paints each icon cell in a colour of its own (grey cells grey) and records what was asked.
class PaintingCanvas : public WTLUIServer::UICanvasHelper {
public:
    struct Call {
        int cell;
        bool grey;
    };
    void DrawIcon(HDC dc, const RECT* destination, int cell, bool grey) override
    {
        // Recorded before the colour is chosen, so a request for a cell that the switch does not
        // know is kept too.
        calls.push_back({cell, grey});
        // Magenta marks a cell without a colour of its own.
        COLORREF color = RGB(255, 0, 255);
        switch (cell) {
        case 4: color = RGB(220, 0, 0); break;
        case 9: color = RGB(240, 200, 0); break;
        case 10: color = RGB(0, 180, 0); break;
        default: break;
        }
        if (grey)
            color = RGB(128, 128, 128);
        RECT glyph = *destination;
        // Six pixels come off each side, so a destination 24 wide gets a glyph 12 wide. The centre
        // stays covered, and that is where the close glyph is sampled.
        InflateRect(&glyph, -6, -6);
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &glyph, brush);
        DeleteObject(brush);
    }
    void DrawAvatar(HDC, const RECT*, int, bool) override {}
    bool Drew(int cell, bool grey) const
    {
        // A match anywhere in the list counts, however old, so a test that cares about one repaint
        // must clear calls before it.
        for (const Call& call : calls) {
            if (call.cell == cell && call.grey == grey)
                return true;
        }
        return false;
    }
    std::vector<Call> calls;
};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Values from WM_APP up are left to the application, so the marker does not collide with system or
// common control messages.
const UINT kMarker = WM_APP + 7;

// The light dialog: its caption covered by the title bar, OK and Cancel skinned, one demo button.
class LightDialog : public ATL::CDialogImpl<LightDialog> {
public:
    enum { IDD = IDD_LIGHT };

    // WM_SYSCOMMAND ends in OnSysCommand, BN_CLICKED ends in OnClicked, and what is left for
    // reflection includes the WM_DRAWITEM that owner-drawn buttons need back from their parent.
    BEGIN_MSG_MAP(LightDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
        MESSAGE_HANDLER(kMarker, OnMarker)
        COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        // OK and Cancel already exist from the dialog template and are taken over; the demo button
        // is made here, 90 by 28 pixels in client coordinates.
        ok.SubclassWindow(GetDlgItem(IDOK));
        cancel.SubclassWindow(GetDlgItem(IDCANCEL));
        demo.Create(m_hWnd, RECT{20, 100, 110, 128}, "演示", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, IDC_LIGHT_DEMO);
        return FALSE;
    }
    LRESULT OnSysCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        // The system uses the low four bits of wParam itself, so 0xF032 is recorded as 0xF030,
        // SC_MAXIMIZE. The command is not passed on: the dialog stays open and unchanged for the
        // next case.
        commands.push_back(static_cast<UINT>(wParam & 0xFFF0));
        return 0;
    }
    LRESULT OnMarker(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++markers;
        return 0;
    }
    LRESULT OnClicked(WORD, WORD id, HWND, BOOL&)
    {
        clicks.push_back(id);
        return 0;
    }

    // The title bar over the caption: from the window's top-left corner to the caption's bottom.
    bool CoverCaption()
    {
        TITLEBARINFO info = {};
        RECT window;
        if (!LightUI::ReadTitleBarInfo(m_hWnd, &info) || !GetWindowRect(&window))
            return false;
        // The bar is a popup, so its rectangle is in screen coordinates and is right only for the
        // place where the dialog stands at this moment.
        const RECT bar = {window.left, window.top, window.right, info.rcTitleBar.bottom};
        // WS_CLIPCHILDREN keeps the bar from painting over its own buttons.
        if (titleBar.Create(m_hWnd, bar, nullptr, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW) == nullptr)
            return false;
        titleBar.ApplyRegion();
        titleBar.LayoutButtons();
        return true;
    }

    // Posts a marker and pumps until it arrives: whatever was posted before has been handled.
    void Settle()
    {
        // The target is fixed before the post: with markers at 2 the wait is for 3, and an earlier
        // marker cannot end it.
        const int want = markers + 1;
        PostMessage(kMarker);
        // A failed ASSERT leaves only Settle; the calling test runs on.
        ASSERT_TRUE(felbix_test::WaitUntil([&] { return markers >= want; }, Pump));
    }

    TitleBar titleBar;
    CLightButtonCtrl ok;
    CLightButtonCtrl cancel;
    LightUI::DemoPushButton demo;
    std::vector<UINT> commands;
    std::vector<int> clicks;
    int markers = 0;
};

class LightUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteFile("colorconfig.ini", ColourFile());
        server = std::make_unique<WTLUIServer>(folder.Path() + "colorconfig.ini");
        // The server gets the address of the fixture's canvas, and TearDown takes it away again
        // while both still exist.
        server->SetCanvasHelper(&canvas);
        // The skinned buttons read their colours when they are made: after the server.
        light = std::make_unique<LightDialog>();
    }
    void TearDown() override
    {
        // The handle is null in a test that did not open the dialog, such as the one that makes
        // its own owner window.
        if (light->m_hWnd != nullptr)
            light->DestroyWindow();
        light.reset();
        server->ClearCanvasHelper();
    }
    void OpenDialog()
    {
        LightDialog& dialog = *light;
        ASSERT_NE(dialog.Create(nullptr), nullptr);
        // The dialog is moved before CoverCaption, which takes the bar's rectangle from the
        // dialog's current place.
        dialog.SetWindowPos(nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(dialog.CoverCaption());
        dialog.ShowWindow(SW_SHOWNOACTIVATE);
        dialog.titleBar.ShowWindow(SW_SHOWNOACTIVATE);
        Pump();
    }

    // Members end in reverse order: the dialog object before the server whose colours it uses, the
    // server before the canvas, and the folder last.
    TempFolder folder;
    PaintingCanvas canvas;
    std::unique_ptr<WTLUIServer> server;
    std::unique_ptr<LightDialog> light;
};

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    // Each channel is compared by itself. With a tolerance of 24, a red of 110 passes for 96, but
    // a red of 121 does not, whatever green and blue are.
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(LightUITest, TitleBarShowsItsButtonsGlyphsAndTitle)
{
    OpenDialog();
    LightDialog& dialog = *light;
    TitleBar& bar = dialog.titleBar;
    struct Case {
        int kind;
        const char* tip;
        int cell;  // -1: no glyph
    };
    const Case cases[] = {{SystemButton::kClose, "关闭", 4},
                          {SystemButton::kMaximize, "最大化", 10},
                          {SystemButton::kMinimize, "最小化", 9},
                          {SystemButton::kHelp, "Help", -1}};
    // Right to left: close, maximize, minimize, help, each one slot (edge + 26) further.
    const int step = GetSystemMetrics(SM_CYEDGE) + 26;
    RECT previous = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SystemButton& button = bar.Button(c.kind);
        ASSERT_NE(button.m_hWnd, nullptr);
        EXPECT_EQ(GetDlgCtrlID(button.m_hWnd), c.kind);
        EXPECT_TRUE(button.IsWindowEnabled());
        // The value is dereferenced on the next line, so an empty optional has to stop the test
        // here.
        ASSERT_TRUE(button.GetToolTipText().has_value());
        EXPECT_EQ(*button.GetToolTipText(), c.tip);
        EXPECT_NE(button.GetToolTipWindow(), nullptr);
        RECT rect;
        button.GetWindowRect(&rect);
        EXPECT_EQ(rect.right - rect.left, 24);
        // Close comes first and has no neighbour to measure from. With an edge of 2 the step is
        // 28, so buttons 24 wide stand 4 pixels apart.
        if (c.kind != SystemButton::kClose) {
            EXPECT_EQ(rect.left, previous.left - step);
        }
        previous = rect;
    }

    // Paint everything now and look at it.
    RECT area;
    dialog.GetWindowRect(&area);
    std::vector<uint32_t> pixels;
    // Takes coordinates relative to the dialog's corner. A screen pixel holds red in its third
    // byte and a COLORREF in its lowest, so 0x00DC0000 is turned into RGB(220, 0, 0). The vector
    // is captured by reference and is empty until SaveScreen fills it.
    auto at = [&](int x, int y) {
        const uint32_t v = pixels[static_cast<size_t>(y) * (area.right - area.left) + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    };
    RECT caption;
    ASSERT_TRUE(bar.CaptionRect(&caption));
    RECT help;
    bar.Button(SystemButton::kHelp).GetWindowRect(&help);
    // A column three pixels left of the help button, the leftmost one, so that no button covers
    // the band there.
    const int bandX = help.left - area.left - 3;
    // The screen can show a finished paint a little late, so painting and shooting are repeated
    // until the band has its colours. The sampled rows lie just inside the band's ends, hence the
    // tolerance.
    ASSERT_TRUE(felbix_test::WaitUntil(
        [&] {
            RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            // The bar is a popup and not a child, so redrawing the dialog with RDW_ALLCHILDREN
            // does not reach it.
            RedrawWindow(bar.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            Pump();
            if (!felbix_test::SaveScreen(area, FELBIX_SHOT_DIR "/ui-lightdialog.png", &pixels))
                return false;
            return Near(at(bandX, caption.bottom - 2), kCaptionLight, 24) &&
                   Near(at(bandX, caption.top + 1), kCaptionDark, 24);
        },
        Pump))
        << "caption band " << std::hex << at(bandX, caption.top + 1) << " / " << at(bandX, caption.bottom - 2);

    for (const Case& c : cases) {
        if (c.cell >= 0) {
            EXPECT_TRUE(canvas.Drew(c.cell, false)) << c.cell;
        }
    }
    EXPECT_TRUE(canvas.Drew(TitleBar::kIconCell, false));
    // Help has no glyph, and this shows it: a request with -1 or another unlisted cell would fail.
    for (const PaintingCanvas::Call& call : canvas.calls)
        EXPECT_TRUE(call.cell == 4 || call.cell == 9 || call.cell == 10 || call.cell == 6) << call.cell;

    // The close glyph shows in its cell colour in the middle of its button.
    RECT close;
    // The comparison is exact because the canvas fills the glyph with one solid colour.
    bar.Button(SystemButton::kClose).GetWindowRect(&close);
    EXPECT_EQ(at((close.left + close.right) / 2 - area.left, (close.top + close.bottom) / 2 - area.top),
              RGB(220, 0, 0));
    // The skinned dialog buttons are owner-drawn with the frame of colour 4 or 5.
    HWND ok = dialog.GetDlgItem(IDOK);
    // Button types are values of one field, not separate flags, so the whole field is masked out
    // and compared.
    EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    RECT okRect;
    GetWindowRect(ok, &okRect);
    const COLORREF frame = at(okRect.left - area.left, okRect.top - area.top + 4);
    EXPECT_TRUE(frame == RGB(255, 0, 0) || frame == RGB(0, 160, 0)) << std::hex << frame;
    // The demo button: its rounded region outlined in the frame-line colour.
    RECT demo;
    dialog.demo.GetWindowRect(&demo);
    // The middle of the top edge is used because the rounded corners cut the outline away at the
    // ends.
    EXPECT_EQ(at((demo.left + demo.right) / 2 - area.left, demo.top - area.top), RGB(58, 73, 97));
}

TEST_F(LightUITest, CaptionButtonsPostTheirCommandsToTheDialog)
{
    OpenDialog();
    LightDialog& dialog = *light;
    struct Case {
        int kind;
        UINT command;
    };
    const Case cases[] = {{SystemButton::kClose, SC_CLOSE},
                          {SystemButton::kMaximize, SC_MAXIMIZE},
                          {SystemButton::kMinimize, SC_MINIMIZE},
                          {SystemButton::kHelp, SC_CONTEXTHELP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        dialog.commands.clear();
        // The same message a real click sends to the parent: the control id in the low word,
        // BN_CLICKED in the high word and the button's handle in lParam.
        dialog.titleBar.SendMessage(WM_COMMAND, MAKEWPARAM(c.kind, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(dialog.titleBar.Button(c.kind).m_hWnd));
        // The bar posts its command instead of sending it, so the list is complete only once a
        // marker posted later has arrived.
        dialog.Settle();
        EXPECT_EQ(dialog.commands, std::vector<UINT>{c.command});
    }
    // A double click on the bar is the maximize button.
    dialog.commands.clear();
    dialog.titleBar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 8));
    dialog.Settle();
    EXPECT_EQ(dialog.commands, std::vector<UINT>{SC_MAXIMIZE});
}

TEST_F(LightUITest, DraggingWithTheLeftButtonMovesBarAndDialogTogether)
{
    OpenDialog();
    LightDialog& dialog = *light;
    TitleBar& bar = dialog.titleBar;
    RECT dialogBefore, barBefore;
    dialog.GetWindowRect(&dialogBefore);
    bar.GetWindowRect(&barBefore);

    // The press at 50,10 is the point that the later moves are measured from: 60,25 is 10 right
    // and 15 down.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    EXPECT_EQ(GetCapture(), bar.m_hWnd);
    // Client coordinates: the bar itself moves with the drag, so the same point stays under the
    // cursor only after the move.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 25));
    bar.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(90, 45));  // another button: nothing
    // A held Shift makes the key state differ from plain MK_LBUTTON, and the move is ignored. Had
    // it counted, the total would be 50,50 and not 10,15.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(90, 45));
    RECT dialogAfter, barAfter;
    dialog.GetWindowRect(&dialogAfter);
    bar.GetWindowRect(&barAfter);
    EXPECT_EQ(dialogAfter.left - dialogBefore.left, 10);
    EXPECT_EQ(dialogAfter.top - dialogBefore.top, 15);
    EXPECT_EQ(barAfter.left - barBefore.left, 10);
    EXPECT_EQ(barAfter.top - barBefore.top, 15);

    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 10));
    // -1,-1 is the origin's value while no drag is going on.
    EXPECT_EQ(bar.GetDragOrigin().x, -1);
    EXPECT_EQ(bar.GetDragOrigin().y, -1);
    EXPECT_NE(GetCapture(), bar.m_hWnd);
    // Without the capture a move moves nothing.
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 40));
    RECT dialogLast;
    dialog.GetWindowRect(&dialogLast);
    EXPECT_TRUE(EqualRect(&dialogLast, &dialogAfter));
}

TEST_F(LightUITest, DoubleClickOnAPushButtonIsTwoClicks)
{
    OpenDialog();
    LightDialog& dialog = *light;
    HWND demo = dialog.demo.m_hWnd;
    ASSERT_NE(demo, nullptr);
    const LPARAM inside = MAKELPARAM(10, 10);
    // Windows delivers the second press of a quick pair as WM_LBUTTONDBLCLK, so this is the
    // message order of a real double click.
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
        SendMessageA(demo, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, inside);
    dialog.Settle();
    EXPECT_EQ(dialog.clicks, (std::vector<int>{IDC_LIGHT_DEMO, IDC_LIGHT_DEMO}));
}

// The skinned push button picks its look from the item state and whether it is hot.
TEST_F(LightUITest, SkinnedPushButtonDrawsEachState)
{
    OpenDialog();
    LightDialog& dialog = *light;
    LightUI::DemoPushButton& demo = dialog.demo;
    RECT client;
    demo.GetClientRect(&client);
    const int width = client.right;
    const int height = client.bottom;

    struct Case {
        const char* name;
        UINT state;
        bool hot;
        COLORREF faceTop, faceBottom;
    };
    const COLORREF normalLight = RGB(240, 240, 240), normalDark = RGB(160, 160, 160);
    const COLORREF focusLight = RGB(200, 255, 200), focusDark = RGB(0, 120, 0);
    const COLORREF hotLight = RGB(255, 240, 200), hotDark = RGB(200, 100, 0);
    // The cases set the order of precedence: disabled beats focus and hot, pressed needs the focus
    // and has a flat light face, hot beats focus alone, and selected without focus looks normal.
    const Case cases[] = {
        {"normal", 0, false, normalLight, normalDark},
        {"disabled", ODS_DISABLED | ODS_FOCUS, true, normalLight, normalDark},
        {"pressed", ODS_FOCUS | ODS_SELECTED, true, focusLight, focusLight},
        {"focused", ODS_FOCUS, false, focusLight, focusDark},
        {"hot", 0, true, hotLight, hotDark},
        {"focused and hot", ODS_FOCUS, true, hotLight, hotDark},
        {"selected without focus", ODS_SELECTED, false, normalLight, normalDark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hot state is set by the mouse messages themselves, so the test does not depend on
        // where the real pointer is.
        demo.SendMessage(c.hot ? WM_MOUSEHOVER : WM_MOUSELEAVE);
        ASSERT_EQ(demo.IsHot(), c.hot);
        HDC dc = CreateCompatibleDC(nullptr);
        uint32_t* bits = nullptr;
        HBITMAP bitmap = felbix_test::CreateTopDownDib(dc, width, height, reinterpret_cast<void**>(&bits));
        HGDIOBJ old = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = IDC_LIGHT_DEMO;
        item.hwndItem = demo.m_hWnd;
        item.hDC = dc;
        item.rcItem = client;
        item.itemState = c.state;
        // This is the form in which the parent's reflection returns WM_DRAWITEM. Sent directly, it
        // lets the test choose the item state and the DC.
        demo.SendMessage(OCM__BASE + WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
        // GDI may still hold drawing calls in its batch, and the pixels are read straight from
        // memory.
        GdiFlush();
        auto at = [&](int x, int y) {
            const uint32_t v = bits[y * width + x];
            return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        };
        // Left of the text, just inside the face.
        EXPECT_TRUE(Near(at(5, 4), c.faceTop, 30)) << std::hex << at(5, 4);
        EXPECT_TRUE(Near(at(5, height - 6), c.faceBottom, 30)) << std::hex << at(5, height - 6);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

// An owner without a maximize box and with its close box greyed (a class without a close).
TEST_F(LightUITest, MissingAndGreyedCaptionButtons)
{
    WNDCLASSA type = {};
    type.style = CS_NOCLOSE;
    type.lpfnWndProc = DefWindowProcA;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "FelbixNoCloseOwner";
    RegisterClassA(&type);
    HWND owner = CreateWindowExA(0, type.lpszClassName, "无最大化", WS_POPUP | WS_CAPTION | WS_SYSMENU, 300, 300, 240,
                                 120, nullptr, nullptr, type.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    TITLEBARINFO info = {};
    ASSERT_TRUE(LightUI::ReadTitleBarInfo(owner, &info));
    RECT window;
    GetWindowRect(owner, &window);
    {
        TitleBar bar;
        ASSERT_NE(bar.Create(owner, RECT{window.left, window.top, window.right, info.rcTitleBar.bottom}, nullptr,
                             WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW),
                  nullptr);
        // A caption button that the owner's style lacks gets no window at all, while the greyed
        // close button below exists but is disabled.
        EXPECT_EQ(bar.Button(SystemButton::kMaximize).m_hWnd, nullptr);
        EXPECT_EQ(bar.Button(SystemButton::kMinimize).m_hWnd, nullptr);
        SystemButton& close = bar.Button(SystemButton::kClose);
        ASSERT_NE(close.m_hWnd, nullptr);
        EXPECT_FALSE(close.IsWindowEnabled());

        ShowWindow(owner, SW_SHOWNOACTIVATE);
        bar.ShowWindow(SW_SHOWNOACTIVATE);
        // Drops what was drawn while the bar was created and shown, so that the two checks below
        // speak of this repaint alone.
        canvas.calls.clear();
        close.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        EXPECT_TRUE(canvas.Drew(SystemButton::kCellClose, true));
        EXPECT_FALSE(canvas.Drew(SystemButton::kCellClose, false));

        // Double-clicking the bar posts nothing: the marker comes through alone.
        MSG msg;
        // Empties the owner's queue without dispatching, so that messages left from showing the
        // windows do not get into seen.
        while (PeekMessageA(&msg, owner, 0, 0, PM_REMOVE)) {
        }
        bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 8));
        PostMessageA(owner, kMarker, 0, 0);
        std::vector<UINT> seen;
        // The messages are taken and noted here and never dispatched. The marker was posted last,
        // so a WM_SYSCOMMAND posted by the double click would be in seen before it.
        ASSERT_TRUE(felbix_test::WaitUntil([&] {
            while (PeekMessageA(&msg, owner, 0, 0, PM_REMOVE)) {
                seen.push_back(msg.message);
                if (msg.message == kMarker)
                    return true;
            }
            return false;
        }));
        for (UINT message : seen)
            EXPECT_NE(message, static_cast<UINT>(WM_SYSCOMMAND));
        // The bar's window goes while its object is still alive, and before the owner, whose
        // destruction would take the owned popup with it.
        bar.DestroyWindow();
    }
    DestroyWindow(owner);
}

}  // namespace
