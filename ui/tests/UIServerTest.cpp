// The UI server's colour table read from a colour file (GBK section and key names), the system's
// button face, the icon cells through the canvas helper, and the skinned dialog button and edit
// border drawn in the table's colours.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "ui/WTLUIServer.h"
#include "testing/TopDownDib.h"

namespace {

// The narrow literals of this file are GBK, as the program's colour file is.
const char kColorFile[] =
    "[common]\r\n"
    "背景=1193046\r\n"  // 0x123456
    "文本=0\r\n"
    "编辑小=255\r\n"        // red: focused frame
    "编辑=65280\r\n"        // green: plain frame
    "按钮亮=16777215\r\n"   // white top
    "按钮暗=8421504\r\n"    // grey bottom
    "title=4278255360\r\n"  // 0xFF00FF00: only the low 24 bits count
    "[标题颜色]\r\n"
    "活动亮色=33521728\r\n"  // 0x01FF8040
    "非活动亮色=2\r\n"
    "活动暗色=3\r\n"
    "非活动暗色=4\r\n"
    "[菜单]\r\n"
    "高亮=16711680\r\n";

class RecordingCanvas : public WTLUIServer::UICanvasHelper {
public:
    struct Call {
        RECT rect;
        int cell;
        bool grey;
    };
    void DrawIcon(HDC, const RECT* destination, int cell, bool grey) override
    {
        calls.push_back({*destination, cell, grey});
    }
    void DrawAvatar(HDC, const RECT*, int, bool) override {}
    std::vector<Call> calls;
};

TEST(UIServerTest, ReadsTheColourTableFromTheFile)
{
    TempFolder folder;
    folder.WriteFile("colorconfig.ini", kColorFile);
    WTLUIServer server(folder.Path() + "colorconfig.ini");
    EXPECT_EQ(WTLUIServer::Instance(), &server);

    struct Case {
        int index;
        COLORREF want;
    };
    const Case cases[] = {
        {0, 0x123456},
        {1, 0},
        {4, 255},
        {5, 65280},
        {14, 0xFFFFFF},
        {15, 0x808080},
        {59, 0x00FF00},  // over 0xFFFFFF: low 24 bits
        {10, 0xFF8040},  // 0x01FF8040
        {11, 2},
        {12, 3},
        {13, 4},
        // 60 to 63 read the same keys: active light, active dark, inactive light, inactive dark.
        {60, 0xFF8040},
        {61, 3},
        {62, 2},
        {63, 4},
        {77, 0xFF0000},
        // Keys the file lacks are black.
        {2, 0},
        {16, 0},
        {74, 0},
        {76, 0},
        // Outside the table: white.
        {78, 0xFFFFFF},
        {-1, 0xFFFFFF},
        {1000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(server.GetColor(c.index), c.want);
    }
    EXPECT_EQ(server.GetColor(WTLUIServer::kColorButtonFace), GetSysColor(COLOR_BTNFACE));
}

TEST(UIServerTest, MissingFileGivesBlackAndTheInstanceEndsWithTheServer)
{
    TempFolder folder;
    {
        WTLUIServer server(folder.Path() + "absent.ini");
        for (int index : {0, 10, 47, 60, 77})
            EXPECT_EQ(server.GetColor(index), 0u) << index;
        EXPECT_EQ(server.GetColor(8), GetSysColor(COLOR_BTNFACE));
    }
    EXPECT_EQ(WTLUIServer::Instance(), nullptr);
}

TEST(UIServerTest, TheSampleColourFileFillsEveryEntry)
{
    std::ifstream in(std::string(FELBIX_SAMPLE_DATA_DIR) + "/colorconfig.ini", std::ios::binary);
    ASSERT_TRUE(in) << "colorconfig.ini is not in " << FELBIX_SAMPLE_DATA_DIR;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TempFolder folder;
    folder.WriteFile("colorconfig.ini", bytes);
    WTLUIServer server(folder.Path() + "colorconfig.ini");
    // No value of the sample is black, so a black entry is a key the program cannot read.
    for (int index = 0; index < WTLUIServer::kColorCount; ++index)
        EXPECT_NE(server.GetColor(index), 0u) << index;
    EXPECT_EQ(server.GetColor(60), server.GetColor(10));
    EXPECT_EQ(server.GetColor(61), server.GetColor(12));
}

TEST(UIServerTest, ButtonFaceFollowsTheSystemOnEveryRequest)
{
    TempFolder folder;
    folder.WriteFile("colorconfig.ini", kColorFile);
    WTLUIServer server(folder.Path() + "colorconfig.ini");
    const COLORREF before = GetSysColor(COLOR_BTNFACE);
    const COLORREF other = before == RGB(1, 2, 3) ? RGB(4, 5, 6) : RGB(1, 2, 3);
    const INT element = COLOR_BTNFACE;
    ASSERT_TRUE(SetSysColors(1, &element, &other));
    const COLORREF seen = server.GetColor(8);
    const COLORREF background = server.GetColor(0);
    SetSysColors(1, &element, &before);
    EXPECT_EQ(seen, other);
    EXPECT_EQ(background, 0x123456u);
}

TEST(UIServerTest, IconCellsGoThroughTheCanvasHelper)
{
    TempFolder folder;
    WTLUIServer server(folder.Path() + "absent.ini");
    HDC dc = CreateCompatibleDC(nullptr);
    const RECT rect = {1, 2, 25, 26};
    server.DrawIcon(dc, &rect, 4, true);  // no helper: nothing, no crash
    RecordingCanvas canvas;
    server.SetCanvasHelper(&canvas);
    server.DrawIcon(dc, &rect, 9, true);
    server.ClearCanvasHelper();
    server.DrawIcon(dc, &rect, 10, false);
    DeleteDC(dc);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].cell, 9);
    EXPECT_TRUE(canvas.calls[0].grey);
    EXPECT_TRUE(EqualRect(&canvas.calls[0].rect, &rect));
}

// A 32-bit top-down section in a memory DC.
struct Canvas {
    Canvas(int width, int height) : width(width)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = felbix_test::CreateTopDownDib(dc, width, height, reinterpret_cast<void**>(&bits));
        old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const uint32_t v = bits[y * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int width;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};

bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(UIServerTest, SkinnedButtonFramesByFocusAndPress)
{
    TempFolder folder;
    folder.WriteFile("colorconfig.ini", kColorFile);
    WTLUIServer server(folder.Path() + "colorconfig.ini");
    HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_POPUP | BS_OWNERDRAW, 0, 0, 60, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);

    struct Case {
        const char* name;
        UINT state;
        COLORREF outer;   // the 1-pixel frame
        COLORREF second;  // the ring inside it, top-left
    };
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const Case cases[] = {
        {"plain", 0, RGB(0, 255, 0), highlight},
        {"focused", ODS_FOCUS, RGB(255, 0, 0), highlight},
        {"pressed", ODS_SELECTED | ODS_FOCUS, RGB(255, 0, 0), shadow},
        {"disabled", ODS_DISABLED, RGB(0, 255, 0), highlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(60, 40);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.hwndItem = button;
        item.hDC = canvas.dc;
        item.rcItem = {0, 0, 60, 40};
        item.itemState = c.state;
        server.DrawButton(&item);
        EXPECT_EQ(canvas.At(0, 0), c.outer);
        EXPECT_EQ(canvas.At(59, 39), c.outer);
        EXPECT_EQ(canvas.At(1, 1), c.second);
        // The face between the frame and the text: white at the top, grey at the bottom.
        EXPECT_TRUE(Near(canvas.At(5, 4), RGB(255, 255, 255), 24));
        EXPECT_TRUE(Near(canvas.At(5, 35), RGB(128, 128, 128), 24));
    }
    DestroyWindow(button);
}

TEST(UIServerTest, EditBorderTakesTheHighlightColour)
{
    TempFolder folder;
    folder.WriteFile("colorconfig.ini", kColorFile);
    WTLUIServer server(folder.Path() + "colorconfig.ini");
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_POPUP, 10, 10, 80, 30, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    ShowWindow(edit, SW_SHOWNOACTIVATE);
    UpdateWindow(edit);
    for (bool highlight : {true, false}) {
        server.DrawEditBorder(edit, highlight);
        HDC dc = GetDC(edit);
        // The inner frame lies on the client area's edge (the outer one is in the non-client edge).
        const COLORREF seen = GetPixel(dc, 0, 0);
        ReleaseDC(edit, dc);
        EXPECT_EQ(seen, highlight ? RGB(255, 0, 0) : RGB(0, 255, 0)) << highlight;
    }
    DestroyWindow(edit);
}

}  // namespace
