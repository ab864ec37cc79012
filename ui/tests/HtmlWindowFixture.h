// HTML windows over a data folder of their own: "ui.zip" holds the test's pages, style sheets and
// skin pictures (PNG, decoded by the animation player beside the test program), served through a
// started data manager. TestWindow is a concrete window of the template that records what reaches it.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/data/SystemValues.h"
#include "foundation/sys/SysFiles.h"
#include "testing/PngFixture.h"
#include "testing/TempFolder.h"
#include "testing/WaitFor.h"
#include "ui/CWinHtmlT.h"

namespace ui_test {

// A picture of one colour with a fully transparent left column, so the skin is irregular.
inline std::string SkinPng(int width, int height, uint32_t argb)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
    for (int y = 0; y < height; ++y)
        pixels[static_cast<size_t>(y) * width] = 0;
    return felbix_test::EncodePng(width, height, pixels);
}

// The skin of the fixture page: a 240 x 160 background whose page rectangle is (20, 30, 200 x 110),
// a 16 x 16 close button near the top-right corner, and two titles above the skin.
inline const char kSkinBlocks[] =
    "<style>\n"
    "#elem { image: url(skin/bg.png); client: 20 30 200 110; type: background }\n"
    "#elem { image: url(skin/close.png); client: 218 4 40 40; type: closebtn }\n"
    "#elem { image: url(skin/title.png); client: 60 -20 120 24; type: title }\n"
    "#elem { image: url(skin/title2.png); client: 10 -12 80 20; type: title }\n"
    "</style>\n";

inline std::string FixturePage(const std::string& skin = kSkinBlocks)
{
    return "<html><head>" + skin +
           "<link rel=stylesheet href=\"style/page.css\"></head>"
           "<body style=\"margin:0; background:#f0e8d8\"><h3 id=head>宠物商店</h3>"
           "<button id=ok>确定</button> <span id=tagged>text</span> <span id=other>more</span></body></html>";
}

struct HtmlWindowFixture {
    TempFolder dir;
    ScriptValInt values;
    std::unique_ptr<DataMgrServer> data;

    // "ui.zip" holds these pages (name, text), the fixture's skin pictures and style sheet.
    explicit HtmlWindowFixture(const std::vector<std::pair<std::string, std::string>>& pages)
    {
        Prepare();
        ZipBuilder zip;
        for (const auto& [name, text] : pages)
            zip.Add(name, text);
        AddSkin(zip);
        zip.Save(dir.Native("data\\ui.zip"));
        Start();
    }

    // With a sample archive's path, that "ui.zip" is served instead of the test's own.
    explicit HtmlWindowFixture(const char* sampleArchive = nullptr)
    {
        Prepare();
        if (sampleArchive) {
            std::ifstream in(sampleArchive, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(dir.Native("data\\ui.zip"), std::ios::binary).write(bytes.data(), bytes.size());
            Start();
            return;
        }
        ZipBuilder zip;
        zip.Add("test.htm", FixturePage());
        zip.Add("plain.htm", FixturePage(""));
        AddSkin(zip);
        zip.Save(dir.Native("data\\ui.zip"));
        Start();
    }
    void Prepare()
    {
        CreateDir(dir.Path() + "data");
        CreateDir(dir.Path() + "app");
        FillSystemValues(values, dir.Path() + "app\\", dir.Path(), "user");
    }
    static void AddSkin(ZipBuilder& zip)
    {
        zip.Add("style/page.css", "#tagged { behavior: uitest-marker }");
        zip.Add("skin/bg.png", SkinPng(240, 160, 0xFF3C78B4));
        zip.Add("skin/close.png", SkinPng(16, 16, 0xFFD02020));
        zip.Add("skin/title.png", SkinPng(120, 24, 0xFFE0A000));
        zip.Add("skin/title2.png", SkinPng(80, 20, 0xFF20A040));
    }
    void Start()
    {
        data = std::make_unique<DataMgrServer>(&values);
        data->Init();
    }
    ~HtmlWindowFixture() { data->Shutdown(); }
};

class TestWindow : public CWinHtmlT<TestWindow> {
public:
    using Base = CWinHtmlT<TestWindow>;
    static constexpr UINT kPing = WM_APP + 7;

    explicit TestWindow(const char* page, int32_t x = 100, int32_t y = 80) : Base(page) { SetPosition(x, y); }

    BEGIN_MSG_MAP(TestWindow)
        MESSAGE_HANDLER(kPing, OnPing)
        MESSAGE_HANDLER(kPageElementMessage, OnPageElement)
        CHAIN_MSG_MAP(Base)
    END_MSG_MAP()

    BOOL OnBehaviorEvent(HELEMENT, HELEMENT target, UINT cmd, UINT)
    {
        LPCWSTR id = nullptr;
        HTMLayoutGetAttributeByName(target, "id", &id);
        std::string text;
        for (; id && *id; ++id)
            text += static_cast<char>(*id);
        events.push_back(text + " " + std::to_string(cmd));
        return (cmd & SINKING) == 0;  // the bubbling phase handles it
    }

    // As if the page had not completed loading yet.
    void ForgetCompletedLoads() { loadCount_ = 0; }

    std::vector<std::string> events;
    int pings = 0;
    std::vector<std::pair<WPARAM, LPARAM>> pageElements;

private:
    LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&)
    {
        ++pings;
        return 0;
    }
    LRESULT OnPageElement(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        pageElements.emplace_back(wParam, lParam);
        return 0;
    }
};

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline RECT WindowRect(HWND window)
{
    RECT rc{};
    GetWindowRect(window, &rc);
    return rc;
}

inline LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// The middle of a page element, in its page window's client coordinates; (-1, -1) without it.
inline POINT ElementMiddle(HELEMENT element)
{
    RECT box{-2, -2, 0, 0};
    if (element)
        HTMLayoutGetElementLocation(element, &box, VIEW_RELATIVE | BORDER_BOX);
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

// The user's mouse comes to rest at a point of a page window (the page shows an element's popup
// a moment later).
inline void RestMouseAt(HWND page, POINT at)
{
    POINT screen = at;
    ClientToScreen(page, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageA(page, WM_MOUSEMOVE, 0, At(at.x, at.y));
}

// A click with the right button on the middle of an element.
inline void RightClick(HWND page, HELEMENT element)
{
    const POINT at = ElementMiddle(element);
    SendMessageA(page, WM_MOUSEMOVE, 0, At(at.x, at.y));
    SendMessageA(page, WM_RBUTTONDOWN, MK_RBUTTON, At(at.x, at.y));
    SendMessageA(page, WM_RBUTTONUP, 0, At(at.x, at.y));
}

// Whether the page shows the element (a popup only while it pops up).
inline bool ElementShown(HELEMENT element)
{
    BOOL visible = FALSE;
    return element && HTMLayoutIsElementVisible(element, &visible) == HLDOM_OK && visible;
}

}  // namespace ui_test
