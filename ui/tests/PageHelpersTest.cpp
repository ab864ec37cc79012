// The page helpers on small pages in the engine's own window: text, numbers, attributes, states,
// values, progress bars, radio groups and placeholders by id; placing a window at its parent's
// corner and at the tray button of a tray made by the test.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/DomElement.h"
#include "outside/htmlayout/htmlayout.h"
#include "testing/gtest.h"
#include "ui/MirrorWnd.h"
#include "ui/PageHelpers.h"
#include "ui/UIProgram.h"

namespace {

using htmlayout::dom::element;

const char kPage[] =
    "<html><body>"
    "<div id=a>old</div>"
    "<div id=b><span id=inner>x</span></div>"
    "<progress id=p></progress>"
    "<input id=txt value=abc>"
    "<input id=real type=number value=12.7>"
    "<input id=neg type=number value=-3.9>"
    "<input id=whole type=number value=42>"
    "<input id=chk type=checkbox>"
    "<input type=radio name=g id=r0><input type=radio name=g id=r1><input type=radio name=g id=r2>"
    "<input type=radio name=h id=h0 checked>"
    "<div id=stat>状态：$s $t</div>"
    "<div id=lt><span>Lv $level</span> <span><b>种类：$petype</b></span></div>"
    "<div id=a>second a</div>"
    "</body></html>";

class PageHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(page, nullptr);
        // Narrow literals are GBK already, as the program's pages are.
        const std::string gbk = kPage;
        ASSERT_TRUE(HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(gbk.data()), static_cast<UINT>(gbk.size())));
    }
    void TearDown() override
    {
        if (page)
            DestroyWindow(page);
    }
    element ById(const char* id)
    {
        return element::root_element(page).find_by_attribute(
            "id", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(id).c_str()));
    }
    std::string Text(const char* id) { return htmlayout::U16ToAnsi(ById(id).text()); }
    std::string Attribute(const char* id, const char* name)
    {
        const wchar_t* v = ById(id).get_attribute(name);
        return v ? htmlayout::U16ToAnsi(htmlayout::U16(reinterpret_cast<const WCHAR*>(v))) : std::string("<none>");
    }

    HWND page = nullptr;
};

TEST_F(PageHelpers, TextsAndNumbersGoToTheFirstElementWithTheId)
{
    SetTextById(page, "a", std::string("<b>宠物</b>").c_str());
    EXPECT_EQ(Text("a"), std::string("<b>宠物</b>"));  // shown as text, not markup
    EXPECT_FALSE(element(ById("a")).find_first("b").is_valid());
    EXPECT_EQ(Text("b"), "x");
    SetTextById(page, "a", nullptr);
    EXPECT_EQ(Text("a"), "");
    SetNumberById(page, "a", -5);
    EXPECT_EQ(Text("a"), "-5");
    SetTextByIdW(page, reinterpret_cast<const WCHAR*>(u"a"), reinterpret_cast<const WCHAR*>(u"宽"));
    EXPECT_EQ(Text("a"), std::string("宽"));
    // The second element with the same id is never touched.
    EXPECT_EQ(htmlayout::U16ToAnsi(element::root_element(page).find_all("div").back().text()), "second a");

    // Below an element: only its own descendants.
    SetTextByIdIn(ById("b"), "inner", "y");
    EXPECT_EQ(Text("inner"), "y");
    SetTextByIdIn(ById("b"), "a", "not below b");
    EXPECT_EQ(Text("a"), std::string("宽"));

    // Missing ids and elements change nothing.
    SetTextById(page, "missing", "z");
    SetNumberById(page, "missing", 1);
    SetTextByIdIn(nullptr, "a", "z");
    EXPECT_EQ(Text("a"), std::string("宽"));
}

TEST_F(PageHelpers, AttributesAndProgress)
{
    SetAttributeById(page, "a", "title", std::string("提示").c_str());
    EXPECT_EQ(Attribute("a", "title"), std::string("提示"));
    SetAttributeByIdIn(ById("b"), "inner", "class", "on");
    EXPECT_EQ(Attribute("inner", "class"), "on");
    SetAttributeById(page, "a", "title", nullptr);
    EXPECT_EQ(Attribute("a", "title"), "<none>");

    SetProgressById(page, "p", 3, 10);
    EXPECT_EQ(Attribute("p", "value"), "3");
    EXPECT_EQ(Attribute("p", "maxvalue"), "10");
    SetProgressById(page, "missing", 1, 2);
}

TEST_F(PageHelpers, ValuesOfControls)
{
    const struct {
        const char* id;
        int number;
        const char* text;
    } cases[] = {
        {"txt", 0, "abc"},                           // text: 0 as a number
        {"real", 12, ""},                            // a real number is truncated, and is no text
        {"neg", -3, ""},                             // toward zero
        {"whole", 42, ""}, {"missing", -1, "kept"},  // the text out stays as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetValueIntById(page, c.id), c.number);
        std::string text = "kept";
        GetValueTextById(page, c.id, text);
        EXPECT_EQ(text, c.text);
    }
    char buffer[8] = "zzzzzzz";
    GetValueTextByIdBuf(page, "txt", buffer, 3);
    EXPECT_STREQ(buffer, "ab");  // cut to capacity - 1 and terminated
    GetValueTextByIdBuf(page, "missing", buffer, 8);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(PageHelpers, CheckedStatesAndRadioGroups)
{
    EXPECT_FALSE(IsCheckedById(page, "chk"));
    SetCheckedById(page, "chk", true);
    EXPECT_TRUE(IsCheckedById(page, "chk"));
    SetCheckedById(page, "chk", false);
    EXPECT_FALSE(IsCheckedById(page, "chk"));
    SetStateById(page, "a", STATE_DISABLED | STATE_CHECKED, 0);
    EXPECT_TRUE(IsCheckedById(page, "a"));
    SetStateById(page, "a", 0, STATE_CHECKED);
    EXPECT_FALSE(IsCheckedById(page, "a"));
    EXPECT_TRUE(ById("a").get_state(STATE_DISABLED));
    EXPECT_FALSE(IsCheckedById(page, "missing"));

    EXPECT_EQ(GetRadioIndex(page, "g"), -1);
    SetRadioIndex(page, "g", 2);
    EXPECT_EQ(GetRadioIndex(page, "g"), 2);
    SetRadioIndex(page, "g", 0);
    EXPECT_EQ(GetRadioIndex(page, "g"), 0);
    EXPECT_FALSE(IsCheckedById(page, "r2"));
    EXPECT_EQ(GetRadioIndex(page, "h"), 0);  // another group is not touched
    EXPECT_EQ(GetRadioIndex(page, "none"), -1);
    EXPECT_EQ(GetRadioIndex(page, "g'] , [name='h"), -1);  // a name never becomes part of the selector
}

TEST_F(PageHelpers, ErrorTextIsRed)
{
    SetErrorTextById(page, "a", std::string("请填写").c_str());
    EXPECT_EQ(Text("a"), std::string("请填写"));
    const wchar_t* color = ById("a").get_style_attribute("color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(htmlayout::U16ToAnsi(htmlayout::U16(reinterpret_cast<const WCHAR*>(color))), "#FF0000");
}

TEST_F(PageHelpers, PlaceholdersAreReplacedOnceAndOutsideTextStaysText)
{
    // A status text from a buddy, with markup characters, replaced first; a later replacement
    // in the same element keeps it as it was.
    ReplaceInTextById(page, "stat", "$s", "a<b>&c");
    ReplaceInTextById(page, "stat", "$t", "");
    EXPECT_EQ(Text("stat"), std::string("状态：a<b>&c "));
    ReplaceInTextById(page, "stat", "$s", "again");
    EXPECT_EQ(Text("stat"), std::string("状态：a<b>&c "));
    ReplaceInTextByIdIn(ById("b"), "stat", "a", "z");  // not below b
    EXPECT_EQ(Text("stat"), std::string("状态：a<b>&c "));

    // Leaves keep the page's markup; the replacement shows as text.
    ReplaceNumberInLeafTexts(ById("lt"), "$level", 12);
    ReplaceInLeafTexts(ById("lt"), "$petype", std::string("<img src=x>猫").c_str());
    EXPECT_EQ(Text("lt"), std::string("Lv 12 种类：<img src=x>猫"));
    EXPECT_TRUE(ById("lt").find_first("b").is_valid());
    EXPECT_FALSE(ById("lt").find_first("img").is_valid());
    ReplaceNumberInLeafTexts(ById("lt"), "$level", 13);
    EXPECT_EQ(Text("lt"), std::string("Lv 12 种类：<img src=x>猫"));
    ReplaceInLeafTexts(nullptr, "$level", "1");
}

TEST_F(PageHelpers, ElementHtmlFromNarrowText)
{
    SetElementHtmlAnsi(ById("a"), std::string("<b>粗</b>体").c_str());
    EXPECT_TRUE(ById("a").find_first("b").is_valid());
    EXPECT_EQ(Text("a"), std::string("粗体"));
    SetElementHtmlAnsi(ById("a"), "");
    EXPECT_EQ(Text("a"), "");
    EXPECT_EQ(ById("a").children_count(), 0u);
}

TEST_F(PageHelpers, FocusGoesOnlyToElementsWithAWindow)
{
    EXPECT_EQ(FocusElementById(page, "a"), nullptr);
    EXPECT_EQ(FocusElementById(page, "missing"), nullptr);
}

// A window of the test's own class.
HWND MakePopup(HWND owner, int x, int y, int w, int h)
{
    static ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PageHelpersPopup";
        return RegisterClassA(&wc);
    }();
    (void)atom;
    return CreateWindowExA(0, "PageHelpersPopup", "", WS_POPUP, x, y, w, h, owner, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

TEST(Placement, AlignsToTheParentsBottomRightCorner)
{
    HWND owner = MakePopup(nullptr, 100, 120, 300, 200);
    HWND window = MakePopup(owner, 0, 0, 50, 40);
    AlignToParentCorner(window);
    RECT rc{};
    GetWindowRect(window, &rc);
    EXPECT_EQ(rc.right, 400);
    EXPECT_EQ(rc.bottom, 320);
    EXPECT_EQ(rc.right - rc.left, 50);
    EXPECT_EQ(rc.bottom - rc.top, 40);
    DestroyWindow(owner);
}

HWND g_preview = nullptr;
HWND FindPreview()
{
    return g_preview;
}

TEST(Placement, PreviewOpensBesideItsCallerOnlyWhenTheCallerShowsIt)
{
    HWND caller = MakePopup(nullptr, 300, 200, 200, 150);  // right 500, bottom 350
    g_preview = MakePopup(nullptr, 0, 0, 120, 100);
    MirrorWnd::SetFinder(&FindPreview);

    MirrorWnd::ShowBeside(caller, false);
    EXPECT_FALSE(IsWindowVisible(g_preview));
    MirrorWnd::ShowBeside(caller, true);
    EXPECT_TRUE(IsWindowVisible(g_preview));
    RECT rc{};
    GetWindowRect(g_preview, &rc);
    EXPECT_EQ(rc.left, 300 + 4 - 120);  // overlapping the caller by 4 pixels
    EXPECT_EQ(rc.bottom, 350);
    EXPECT_EQ(rc.right - rc.left, 120);
    MirrorWnd::Hide();
    EXPECT_FALSE(IsWindowVisible(g_preview));

    // Without room on the left it opens on the right.
    MoveWindow(caller, 50, 200, 200, 150, FALSE);
    MirrorWnd::PlaceBeside(g_preview, caller, 6);
    GetWindowRect(g_preview, &rc);
    EXPECT_EQ(rc.left, 250 + 6);
    EXPECT_EQ(rc.bottom, 350);

    // A preview that is gone is left alone.
    DestroyWindow(g_preview);
    MirrorWnd::ShowBeside(caller, true);
    MirrorWnd::Hide();
    MirrorWnd::SetFinder(nullptr);
    g_preview = nullptr;
    DestroyWindow(caller);
}

// A notification area of the test's own: the shell's window classes around a real tool bar whose
// buttons carry tool tips.
class TestTray {
public:
    explicit TestTray(const std::vector<std::u16string>& tips) : tips_(tips)
    {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        for (const char* name : {"Shell_TrayWnd", "TrayNotifyWnd", "SysPager"}) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = name;
            RegisterClassA(&wc);
        }
        tray = CreateWindowExA(0, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        HWND notify = CreateWindowExA(0, "TrayNotifyWnd", "", WS_CHILD, 0, 0, 10, 10, tray, nullptr, nullptr, nullptr);
        HWND pager = CreateWindowExA(0, "SysPager", "", WS_CHILD, 0, 0, 10, 10, notify, nullptr, nullptr, nullptr);
        toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | CCS_NORESIZE | CCS_NOPARENTALIGN, 0, 0, 40, 20,
                                  pager, nullptr, nullptr, nullptr);
        SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        for (size_t i = 0; i < tips_.size(); ++i) {
            TBBUTTON button{};
            button.iBitmap = I_IMAGENONE;
            button.idCommand = static_cast<int>(100 + i);
            button.fsState = TBSTATE_ENABLED;
            // The tray keeps each button's tool tip where iString points; -1 for none.
            button.iString = tips_[i].empty() ? -1 : reinterpret_cast<INT_PTR>(tips_[i].c_str());
            SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
        }
    }
    ~TestTray() { DestroyWindow(tray); }
    RECT BarRect() const
    {
        RECT rc{};
        GetWindowRect(toolbar, &rc);
        return rc;
    }

    HWND tray = nullptr;
    HWND toolbar = nullptr;

private:
    std::vector<std::u16string> tips_;
};

TEST(Placement, TrayButtonOfTheToolTipOrTheFirstButton)
{
    const std::vector<std::u16string> tips = {u"音量", u"", u"网络", u"Felbix 宠物：咪咪", u"Felbix 2"};
    TestTray tray(tips);
    ASSERT_NE(tray.toolbar, nullptr);
    // The newest top-level window is found first, ahead of a tray the desktop may have.
    if (FindWindowA("Shell_TrayWnd", nullptr) != tray.tray)
        GTEST_SKIP() << "the desktop's own tray is found first";
    ASSERT_EQ(SendMessageA(tray.toolbar, TB_BUTTONCOUNT, 0, 0), 5);
    const RECT bar = tray.BarRect();
    const int width = bar.right - bar.left;
    ASSERT_GT(width, 0);
    HWND window = MakePopup(nullptr, 0, 0, 30, 20);

    const struct {
        const char* tip;
        int index;
    } cases[] = {{"Felbix", 3}, {"网络", 2}, {"nowhere", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        ASSERT_TRUE(FindTrayIconRect(window, htmlayout::U16ToAnsi(htmlayout::AnsiToU16(c.tip)).c_str()));
        RECT rc{};
        GetWindowRect(window, &rc);
        // The buttons count as 16 pixels each along the bar, wrapping at its width; the window
        // opens towards the room there is from that point.
        const int offset = 16 * c.index;
        POINT want{bar.left + offset % width, bar.top + offset / width};
        const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
        const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
        EXPECT_EQ(rc.left, 30 < screenWidth - want.x ? want.x : want.x - 30);
        EXPECT_EQ(rc.top, 20 >= screenHeight - want.y ? want.y - 20 : want.y);
    }
    DestroyWindow(window);
}

TEST(Placement, WithoutATrayThePanelOpensAtTheCursor)
{
    HWND desktopTray = FindWindowA("Shell_TrayWnd", nullptr);
    if (desktopTray && FindWindowExA(desktopTray, nullptr, "TrayNotifyWnd", nullptr))
        GTEST_SKIP() << "the desktop has a readable tray";
    HWND window = MakePopup(nullptr, 5, 6, 30, 20);
    EXPECT_FALSE(FindTrayIconRect(window, "Felbix"));
    RECT rc{};
    GetWindowRect(window, &rc);
    EXPECT_EQ(rc.left, 5);  // left where it was
    EXPECT_EQ(rc.top, 6);

    SetCursorPos(200, 300);
    POINT cursor{};
    GetCursorPos(&cursor);
    UIProgram ui;
    ui.PlaceBesideTrayButton(window, "Felbix");
    GetWindowRect(window, &rc);
    EXPECT_EQ(rc.left, cursor.x);
    EXPECT_EQ(rc.top, cursor.y);
    DestroyWindow(window);
}

}  // namespace
