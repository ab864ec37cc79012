// Pages as a person sees and uses them: painted into a shown window (with a screenshot saved
// for a look), clicked at element positions, typed into, tabbed through and scrolled.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/GdiContainer.h"
#include "outside/htmlayout/JsonValue.h"
#include "outside/htmlayout/htmlayout.h"
#include "outside/htmlayout/tests/TestHook.h"
#include "testing/ScreenShot.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

namespace htmlayout_test {
namespace {

using htmlayout::U16;
using htmlayout::W;

// A 24-bit picture as a BMP file: left half `a`, right half `b`.
std::string Bmp(int w, int h, COLORREF a, COLORREF b)
{
    const int stride = (w * 3 + 3) & ~3;
    std::string out(54 + stride * h, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = x < w / 2 ? a : b;
            char* p = &out[54 + y * stride + x * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    }
    return out;
}

// What the screen shows of a window's client area, as 32-bit pixels (top row first).
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    COLORREF At(int x, int y) const
    {
        const uint32_t v = px[static_cast<size_t>(y) * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

Shot Grab(HWND hwnd)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    Shot s;
    s.width = rc.right;
    s.height = rc.bottom;
    s.px = felbix_test::ReadScreen(RECT{origin.x, origin.y, origin.x + s.width, origin.y + s.height});
    return s;
}

bool SavePng(const Shot& s, const char* path)
{
    return felbix_test::SavePng(s.px, s.width, s.height, path);
}

struct Event {
    UINT cmd;
    std::u16string target, source, name;
    UINT_PTR reason;
};

std::u16string Attr(HELEMENT he, const char* name)
{
    LPCWSTR v = nullptr;
    if (he)
        HTMLayoutGetAttributeByName(he, name, &v);
    return U16(v);
}

class PageView : public ::testing::Test {
public:
    HWND page = nullptr;
    std::map<std::string, std::string> files;
    std::vector<Event> events;

    // One shown window for all cases: showing and destroying a top-level window costs seconds
    // on a display without a window manager.
    static HWND shared;
    static void SetUpTestSuite()
    {
        shared = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 520, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    static void TearDownTestSuite() { DestroyWindow(shared); }

    void SetUp() override
    {
        page = shared;
        ASSERT_NE(page, nullptr);
        HTMLayoutSetCallback(page, &Notify, this);
        HTMLayoutWindowAttachEventHandler(page, &OnEvent, this, HANDLE_BEHAVIOR_EVENT);
        SetForegroundWindow(page);
    }
    void TearDown() override
    {
        HTMLayoutWindowDetachEventHandler(page, &OnEvent, this);
        HTMLayoutSetCallback(page, nullptr, nullptr);
        HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(""), 0);
    }

    void Load(const std::string& html)
    {
        ASSERT_TRUE(
            HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(html.data()), static_cast<UINT>(html.size())));
        Show();
    }
    // Lets the window paint: done once no window of this thread needs painting and nothing but
    // timers (a caret's blink) waits in the queue. The pump's last, empty look at the queue is
    // what hands the painted window to the display.
    void Show()
    {
        const bool settled = felbix_test::WaitUntil(NothingPending, [this] {
            UpdateWindow(page);
            Pump();
        });
        EXPECT_TRUE(settled) << "the window kept painting";
    }
    static bool NothingPending() { return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0; }
    static void Pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    HELEMENT ById(const char* id) { return htmlayout::hook::FindById(page, id); }
    RECT Box(const char* id, UINT areas = VIEW_RELATIVE | BORDER_BOX)
    {
        RECT rc{};
        HTMLayoutGetElementLocation(ById(id), &rc, areas);
        return rc;
    }
    POINT Center(const char* id)
    {
        const RECT rc = Box(id);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }
    void Click(POINT at)
    {
        SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    std::u16string FocusId()
    {
        HELEMENT he = nullptr;
        HTMLayoutGetFocusElement(page, &he);
        return Attr(he, "id");
    }
    std::u16string ValueOf(const char* id)
    {
        json::value v;
        HTMLayoutControlGetValue(ById(id), &v);
        return v.core().ToString();
    }
    std::vector<Event> Of(UINT cmd)
    {
        std::vector<Event> out;
        for (const Event& e : events) {
            if (e.cmd == cmd)
                out.push_back(e);
        }
        return out;
    }

private:
    static LRESULT CALLBACK Notify(UINT msg, WPARAM, LPARAM lParam, LPVOID param)
    {
        auto* self = static_cast<PageView*>(param);
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (msg != WM_NOTIFY || hdr->code != HLN_LOAD_DATA)
            return 0;
        auto* nm = reinterpret_cast<NMHL_LOAD_DATA*>(lParam);
        auto it = self->files.find(htmlayout::U16ToAnsi(U16(nm->uri)));
        if (it != self->files.end())
            HTMLayoutDataReady(hdr->hwndFrom, nm->uri, reinterpret_cast<LPBYTE>(&it->second[0]),
                               static_cast<DWORD>(it->second.size()));
        return LOAD_OK;
    }
    static BOOL CALLBACK OnEvent(LPVOID tag, HELEMENT, UINT group, LPVOID params)
    {
        if (group != HANDLE_BEHAVIOR_EVENT)
            return FALSE;
        auto* p = static_cast<BEHAVIOR_EVENT_PARAMS*>(params);
        if (p->cmd & SINKING)
            return FALSE;
        static_cast<PageView*>(tag)->events.push_back(
            {p->cmd, Attr(p->heTarget, "id"), Attr(p->he, "id"), Attr(p->heTarget, "name"), p->reason});
        return FALSE;
    }
};

HWND PageView::shared = nullptr;

bool IsEditClass(HWND hwnd)
{
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    const std::u16string c = U16(cls);
    return c == u"Edit" || c == u"EDIT";
}

HWND FirstEdit(HWND page)
{
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (IsEditClass(c))
            return c;
    }
    return nullptr;
}

// About thirty elements of every kind the program's pages use.
const char kShopPage[] =
    u8R"(<html><head><style>
body { margin: 8px; font-size: 14px; background-color: #f4f6fa }
h1 { color: #1a4f8b; margin: 4px 0 } h2 { margin: 2px 0; font-size: 16px }
#banner { background-image: url(tile.bmp); height: 12px; width: 300px }
table { border: 1px solid #666666; border-collapse: collapse } td, th { border: 1px solid #999999; padding: 2px 8px }
th { background-color: #dde6f2 }
#hov { width: 40px; height: 12px; background-color: #00c000 } #hov:hover { background-color: #ff0000 }
</style></head><body>
<h1 id=title>宠物商店 Felbix</h1>
<h2>登录你的账号</h2>
<div id=banner></div>
<p>用户名 <input id=user name=user type=text value="pet"> 密码 <input id=pass name=pass type=password></p>
<p><select id=kind><option value=1>小猫</option><option value=2 selected>小狗</option><option value=3>兔子</option></select>
<input type=checkbox id=remember> 记住我 <input type=radio name=g id=r1 checked> 白天 <input type=radio name=g id=r2> 夜晚</p>
<table id=tbl><tr><th>物品</th><th>价格</th></tr><tr><td>苹果</td><td>5</td></tr><tr><td id=bone>骨头</td><td>8</td></tr></table>
<img id=pic src="pic.bmp">
<ul><li>第一件</li><li>第二件</li></ul>
<textarea id=note>备注</textarea> <progress id=prog value=40 maxvalue=100></progress>
<p><button id=ok name=login>确定</button> <button id=cancel name=cancel>取消</button></p>
<div id=hov></div>
</body></html>)";

TEST_F(PageView, RendersThePageAndSavesAScreenshot)
{
    files["pic.bmp"] = Bmp(40, 20, RGB(200, 30, 30), RGB(30, 30, 200));
    files["tile.bmp"] = Bmp(8, 8, RGB(250, 200, 0), RGB(250, 200, 0));
    Load(kShopPage);
    const Shot shot = Grab(page);
    ASSERT_GT(shot.width, 0);
    EXPECT_TRUE(SavePng(shot, FELBIX_SHOT_DIR "/htmlayout-page.png"));
    // The image, decoded, in both its halves.
    const RECT pic = Box("pic", VIEW_RELATIVE | CONTENT_BOX);
    EXPECT_EQ(pic.right - pic.left, 40);
    EXPECT_EQ(shot.At(pic.left + 5, pic.top + 5), RGB(200, 30, 30));
    EXPECT_EQ(shot.At(pic.right - 5, pic.top + 5), RGB(30, 30, 200));
    // The background image of a style, the body's colour, a table header's colour.
    const RECT banner = Box("banner");
    EXPECT_EQ(shot.At(banner.left + 3, banner.top + 3), RGB(250, 200, 0));
    EXPECT_EQ(shot.At(2, 2), RGB(0xf4, 0xf6, 0xfa));
    // The heading's text is drawn in its colour.
    const RECT title = Box("title");
    int ink = 0;
    for (int y = title.top; y < title.bottom; ++y) {
        for (int x = title.left; x < title.right; ++x)
            ink += shot.At(x, y) == RGB(0x1a, 0x4f, 0x8b);
    }
    EXPECT_GT(ink, 50);
    // The text input is an edit control on its box, showing the value.
    HWND edit = FirstEdit(page);
    ASSERT_NE(edit, nullptr);
    WCHAR text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(U16(text), u"pet");
    RECT er{};
    GetWindowRect(edit, &er);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&er), 2);
    const RECT user = Box("user", VIEW_RELATIVE | PADDING_BOX);
    EXPECT_EQ(er.left, user.left);
    EXPECT_EQ(er.right, user.right);
    EXPECT_GE(er.top, user.top);  // its line in the middle of the box
    EXPECT_LE(er.bottom, user.bottom);
    EXPECT_LE(std::abs((er.top - user.top) - (user.bottom - er.bottom)), 1);
    // The progress bar is 40% filled.
    const RECT prog = Box("prog", VIEW_RELATIVE | CONTENT_BOX);
    const int w = prog.right - prog.left;
    EXPECT_EQ(shot.At(prog.left + w * 3 / 10, prog.top + 2), RGB(6, 176, 37));
    EXPECT_NE(shot.At(prog.left + w * 6 / 10, prog.top + 2), RGB(6, 176, 37));
}

TEST_F(PageView, ClickAtAButtonRaisesItsClickAndHoverRestyles)
{
    Load(kShopPage);
    Click(Center("ok"));
    ASSERT_EQ(Of(BUTTON_CLICK).size(), 1u);
    EXPECT_EQ(Of(BUTTON_CLICK)[0].name, u"login");
    EXPECT_EQ(Of(BUTTON_CLICK)[0].reason, static_cast<UINT_PTR>(BY_MOUSE_CLICK));
    EXPECT_EQ(FocusId(), u"ok");
    // Pressed on a button, released elsewhere: no click. The window holds the mouse meanwhile.
    events.clear();
    const POINT c = Center("cancel");
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(GetCapture(), page);
    UINT state = 0;
    HTMLayoutGetElementState(ById("cancel"), &state);
    EXPECT_NE(state & STATE_ACTIVE, 0u);
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(600, 500));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(600, 500));
    EXPECT_TRUE(Of(BUTTON_CLICK).empty());
    EXPECT_NE(GetCapture(), page);
    HTMLayoutGetElementState(ById("cancel"), &state);
    EXPECT_EQ(state & STATE_ACTIVE, 0u);
    // Check box and radio group.
    Click(Center("remember"));
    EXPECT_EQ(ValueOf("remember"), u"true");
    EXPECT_EQ(Of(BUTTON_STATE_CHANGED).size(), 1u);
    Click(Center("r2"));
    EXPECT_EQ(ValueOf("r2"), u"true");
    EXPECT_EQ(ValueOf("r1"), u"false");
    // Hovering applies :hover rules: the block turns red on the screen.
    const POINT h = Center("hov");
    POINT screen = h;
    ClientToScreen(page, &screen);
    SetCursorPos(screen.x, screen.y);  // where the user's mouse is
    SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(h.x, h.y));
    HTMLayoutGetElementState(ById("hov"), &state);
    EXPECT_NE(state & STATE_HOVER, 0u);
    Show();
    EXPECT_EQ(Grab(page).At(h.x, h.y), RGB(255, 0, 0));
    SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(600, 500));
    Show();
    EXPECT_EQ(Grab(page).At(h.x, h.y), RGB(0, 0xc0, 0));
}

struct SeenMouse {
    POINT pos{-1, -1}, doc{-1, -1};
    std::u16string target;
};

BOOL CALLBACK RecordMouseDown(LPVOID tag, HELEMENT, UINT group, LPVOID params)
{
    auto* p = static_cast<MOUSE_PARAMS*>(params);
    if (group == HANDLE_MOUSE && p->cmd == MOUSE_DOWN) {
        auto* s = static_cast<SeenMouse*>(tag);
        s->pos = p->pos;
        s->doc = p->pos_document;
        s->target = Attr(p->target, "id");
    }
    return FALSE;
}

TEST_F(PageView, AClickOpensADropDownListToChooseFrom)
{
    Load(kShopPage);
    Click(Center("kind"));
    HWND list = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(list, nullptr) << "the click opens the list";
    EXPECT_TRUE(IsWindowVisible(list));
    // Right under the control, as wide as it, above the page.
    RECT control = Box("kind");
    MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&control), 2);
    RECT shown{};
    GetWindowRect(list, &shown);
    EXPECT_EQ(shown.top, control.bottom);
    EXPECT_EQ(shown.left, control.left);
    EXPECT_EQ(shown.right - shown.left, control.right - control.left);
    UINT state = 0;
    HTMLayoutGetElementState(ById("kind"), &state);
    EXPECT_NE(state & STATE_EXPANDED, 0u);
    // The list starts at the current choice (the second option): Up and Enter choose the first.
    SendMessageW(page, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(page, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(ValueOf("kind"), u"1");
    ASSERT_EQ(Of(SELECT_SELECTION_CHANGED).size(), 1u);
    EXPECT_EQ(Of(SELECT_SELECTION_CHANGED)[0].target, u"kind");
    EXPECT_EQ(htmlayout::hook::OpenDropList(page), nullptr);
    EXPECT_FALSE(IsWindow(list)) << "closed on the choice";
    HTMLayoutGetElementState(ById("kind"), &state);
    EXPECT_EQ(state & STATE_EXPANDED, 0u);
}

// The middle of a row of an open list, in its client coordinates.
LPARAM RowOf(HWND list, int row, int rows)
{
    RECT rc{};
    GetClientRect(list, &rc);
    const int height = rc.bottom / rows;
    return MAKELPARAM(rc.right / 2, row * height + height / 2);
}

void ClickIn(HWND window, LPARAM at)
{
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(window, WM_LBUTTONUP, 0, at);
}

TEST_F(PageView, ListsChooseByClickAndWidgetsShowTheirChoice)
{
    Load(
        u8"<body style='margin:0'><select id=list size=3 style='height:60px'><option value=a>甲<option value=b>乙"
        u8"<option value=c>丙</select><widget id=w type=select-dropdown style='width:100px;height:20px'>"
        u8"<span class=caption id=cap>-</span><popup type=select><option value=1>一</option><option value=2>二</option>"
        u8"</popup></widget></body>");
    const RECT list = Box("list", VIEW_RELATIVE | CONTENT_BOX);
    Click(POINT{list.left + 5, list.top + htmlayout::GdiContainer::kListRowHeight + 3});  // the second row
    EXPECT_EQ(ValueOf("list"), u"b");
    ASSERT_EQ(Of(SELECT_SELECTION_CHANGED).size(), 1u);
    UINT kind = 0;
    HTMLayoutControlGetType(ById("w"), &kind);
    EXPECT_EQ(kind, static_cast<UINT>(CTL_DD_SELECT));
    Click(Center("cap"));  // a click on the caption opens its list
    HWND open = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(open, nullptr);
    ClickIn(open, RowOf(open, 1, 2));
    EXPECT_EQ(ValueOf("w"), u"2");
    LPWSTR caption = nullptr;
    HTMLayoutGetElementInnerText16(ById("cap"), &caption);
    EXPECT_EQ(U16(caption), u"二");
    EXPECT_EQ(htmlayout::hook::OpenDropList(page), nullptr);
}

// A list longer than the popup has room for scrolls: to the marked row, by the wheel.
TEST_F(PageView, LongDropDownListsScrollToTheirChoice)
{
    std::string html = "<body><select id=many style='width:120px'>";
    for (int i = 1; i <= 20; ++i)
        html += "<option value=" + std::to_string(i) + ">item " + std::to_string(i) + "</option>";
    Load(html + "</select></body>");
    Click(Center("many"));
    HWND list = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
    SendMessageW(page, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 12) << "the last row in view: 20 rows, 8 shown";
    SendMessageW(page, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(ValueOf("many"), u"20");
    // Opened again, it shows its choice; the wheel moves three rows a notch.
    Click(Center("many"));
    list = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 12);
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 9);
    SendMessageW(page, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(htmlayout::hook::OpenDropList(page), nullptr);
    EXPECT_EQ(ValueOf("many"), u"20");
}

// An editable drop-down: its caption is a text field; the arrow part opens the list, which
// closes on a choice, Escape or a press outside; its value is what the caption holds.
TEST_F(PageView, EditableDropDownTakesTypedTextAndChoices)
{
    Load(
        u8"<body style='margin:10px'><widget id=acct type=select-dropdown editable"
        u8" style='width:160px;height:22px;border:1px solid #7f9db9;background-color:#ffffff'>"
        u8"<caption id=cap maxlength=8></caption><popup type=select><option>alice</option><option>bob</option>"
        u8"<option>清除记录</option></popup></widget><p id=below>下面的文字 below the field</p></body>");
    HWND edit = nullptr;
    HTMLayoutGetElementHwnd(ById("cap"), &edit, FALSE);
    ASSERT_TRUE(IsEditClass(edit)) << "the caption is a text field";
    RECT field{};
    GetWindowRect(edit, &field);
    RECT box = Box("acct", VIEW_RELATIVE | CONTENT_BOX);
    MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&box), 2);
    EXPECT_LE(field.right, box.right - htmlayout::GdiContainer::kDropArrowWidth) << "the arrow stays free";
    const POINT arrow{Box("acct", VIEW_RELATIVE | CONTENT_BOX).right - htmlayout::GdiContainer::kDropArrowWidth / 2,
                      Center("acct").y};
    auto caption = [&] {
        WCHAR text[32] = {};
        GetWindowTextW(edit, text, 32);
        return U16(text);
    };

    // Typed text is the value; the page hears of every change.
    SetFocus(edit);
    for (char16_t ch : std::u16string(u"猫a"))
        SendMessageW(edit, WM_CHAR, ch, 0);
    EXPECT_EQ(ValueOf("acct"), u"猫a");
    ASSERT_FALSE(Of(EDIT_VALUE_CHANGED).empty());
    EXPECT_EQ(Of(EDIT_VALUE_CHANGED).back().target, u"cap");
    EXPECT_EQ(FocusId(), u"acct") << "the field stands for its drop-down";

    // Values set through the engine: an option's text chooses it, any other text is kept.
    const struct {
        const char16_t* set;
        bool chosen;
    } values[] = {{u"bob", true}, {u"nobody", false}};
    for (const auto& c : values) {
        json::value v{std::u16string(c.set)};
        EXPECT_EQ(HTMLayoutControlSetValue(ById("acct"), &v), HLDOM_OK);
        Show();
        EXPECT_EQ(ValueOf("acct"), c.set);
        EXPECT_EQ(caption(), c.set);
        UINT state = 0;
        HTMLayoutGetElementState(htmlayout::dom::element(ById("acct")).child(1).child(1), &state);  // "bob"
        EXPECT_EQ((state & STATE_CHECKED) != 0, c.chosen) << htmlayout::U16ToAnsi(c.set);
    }

    // The arrow opens the list under the field; the keyboard stays in the field.
    Click(arrow);
    HWND list = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(list, nullptr);
    RECT shown{};
    GetWindowRect(list, &shown);
    RECT border = Box("acct");
    MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&border), 2);
    EXPECT_EQ(shown.top, border.bottom);
    EXPECT_EQ(GetFocus(), edit);
    // What a user sees with the list open: the first row marked by the mouse over it.
    SendMessageW(list, WM_MOUSEMOVE, 0, RowOf(list, 0, 3));
    UpdateWindow(list);
    Show();
    RECT inside{};
    GetClientRect(list, &inside);
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    const std::vector<uint32_t> px = felbix_test::ReadScreen(inside);
    const int width = inside.right - inside.left, height = inside.bottom - inside.top;
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * width + x] & 0xFFFFFF; };
    EXPECT_EQ(at(width - 3, 2), 0x0078D7u) << "the row under the mouse is marked";
    EXPECT_EQ(at(width - 3, height - 2), 0xFFFFFFu) << "the other rows are plain";
    RECT whole = Box("acct");
    MapWindowPoints(page, nullptr, reinterpret_cast<POINT*>(&whole), 2);
    whole = RECT{whole.left - 10, whole.top - 10, shown.right + 10, shown.bottom + 10};
    std::vector<uint32_t> saved;
    EXPECT_TRUE(felbix_test::SaveScreen(whole, FELBIX_SHOT_DIR "/htmlayout-droplist.png", &saved));

    // Escape closes it without a choice.
    SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(htmlayout::hook::OpenDropList(page), nullptr);
    EXPECT_EQ(ValueOf("acct"), u"nobody");
    EXPECT_TRUE(Of(SELECT_SELECTION_CHANGED).empty());

    // Down opens it from the field; Down and Enter choose the first option.
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_NE(htmlayout::hook::OpenDropList(page), nullptr);
    SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    Show();
    EXPECT_EQ(htmlayout::hook::OpenDropList(page), nullptr);
    EXPECT_EQ(ValueOf("acct"), u"alice");
    EXPECT_EQ(caption(), u"alice");
    ASSERT_EQ(Of(SELECT_SELECTION_CHANGED).size(), 1u);
    EXPECT_EQ(Of(SELECT_SELECTION_CHANGED)[0].target, u"acct");

    // A press outside closes it and chooses nothing.
    Click(arrow);
    list = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(list, nullptr);
    ClickIn(list, MAKELPARAM(-20, -30));
    EXPECT_EQ(htmlayout::hook::OpenDropList(page), nullptr);
    EXPECT_EQ(ValueOf("acct"), u"alice");
    EXPECT_EQ(Of(SELECT_SELECTION_CHANGED).size(), 1u);

    // Typed over, the same option chosen again puts its text back.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (char16_t ch : std::u16string(u"al"))
        SendMessageW(edit, WM_CHAR, ch, 0);
    EXPECT_EQ(ValueOf("acct"), u"al");
    Click(arrow);
    list = htmlayout::hook::OpenDropList(page);
    ASSERT_NE(list, nullptr);
    ClickIn(list, RowOf(list, 0, 3));
    Show();
    EXPECT_EQ(ValueOf("acct"), u"alice");
    EXPECT_EQ(caption(), u"alice");
    EXPECT_EQ(Of(SELECT_SELECTION_CHANGED).size(), 2u);
}

TEST_F(PageView, MousePositionsAreRelativeToTheHandlingElement)
{
    Load(kShopPage);
    SeenMouse seen;
    HTMLayoutAttachEventHandlerEx(ById("tbl"), &RecordMouseDown, &seen, HANDLE_MOUSE);
    const RECT tbl = Box("tbl", ROOT_RELATIVE | BORDER_BOX);
    const RECT bone = Box("bone", ROOT_RELATIVE | BORDER_BOX);
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bone.left + 3, bone.top + 2));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(bone.left + 3, bone.top + 2));
    EXPECT_EQ(seen.target, u"bone");  // the deepest element under the mouse
    EXPECT_EQ(seen.pos.x, bone.left + 3 - tbl.left);
    EXPECT_EQ(seen.pos.y, bone.top + 2 - tbl.top);
    EXPECT_EQ(seen.doc.x, bone.left + 3);
}

TEST_F(PageView, TypingChangesTheValueAndTabMovesThroughTheControls)
{
    Load(kShopPage);
    const char* order[] = {"user", "pass", "kind", "remember", "r1", "r2", "note", "ok", "cancel", "user"};
    std::vector<std::u16string> seen;
    for (size_t i = 0; i < sizeof order / sizeof *order; ++i) {
        HWND from = GetFocus() ? GetFocus() : page;
        SendMessageW(from, WM_KEYDOWN, VK_TAB, 0);
        SendMessageW(from, WM_CHAR, '\t', 0);
        seen.push_back(FocusId());

        // Inputs take the keyboard in their edit controls; other elements leave it with the page.
        const bool edit =
            !std::strcmp(order[i], "user") || !std::strcmp(order[i], "pass") || !std::strcmp(order[i], "note");
        EXPECT_EQ(edit, IsEditClass(GetFocus())) << order[i];
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], htmlayout::AnsiToU16(order[i])) << i;
    // Focus on the user name: type over it.
    HWND edit = GetFocus();
    HWND own = nullptr, root = nullptr;
    HTMLayoutGetElementHwnd(ById("user"), &own, FALSE);
    HTMLayoutGetElementHwnd(ById("user"), &root, TRUE);
    EXPECT_EQ(own, edit);  // an input's own window
    EXPECT_EQ(root, page);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (char16_t ch : std::u16string(u"猫cat"))
        SendMessageW(edit, WM_CHAR, ch, 0);
    EXPECT_EQ(ValueOf("user"), u"猫cat");
    EXPECT_FALSE(Of(EDIT_VALUE_CHANGED).empty());
    EXPECT_EQ(Of(EDIT_VALUE_CHANGED).back().target, u"user");
    // A value set through the engine shows in the control.
    json::value v(std::u16string(u"新名字"));
    HTMLayoutControlSetValue(ById("user"), &v);
    Show();
    WCHAR text[32] = {};
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(U16(text), u"新名字");
    // The password keeps what is typed, and the text area its lines.
    SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
    for (char16_t ch : std::u16string(u"s3"))
        SendMessageW(GetFocus(), WM_CHAR, ch, 0);
    EXPECT_EQ(ValueOf("pass"), u"s3");
    // Arrows choose in a focused drop-down list.
    SendMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(FocusId(), u"kind");
    EXPECT_EQ(ValueOf("kind"), u"2");
    SendMessageW(page, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ValueOf("kind"), u"3");
    ASSERT_EQ(Of(SELECT_SELECTION_CHANGED).size(), 1u);
    // Space toggles a focused check box.
    SendMessageW(page, WM_KEYDOWN, VK_TAB, 0);
    SendMessageW(page, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(ValueOf("remember"), u"true");
}

TEST_F(PageView, CtrlAAndATripleClickSelectAnInputsWholeText)
{
    Load(kShopPage);
    const auto selection = [](HWND edit) {
        DWORD from = 0, to = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return std::make_pair(static_cast<int>(from), static_cast<int>(to));
    };
    const auto holdControl = [](bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    };
    for (const char* id : {"user", "pass", "note"}) {
        SCOPED_TRACE(id);
        HWND own = nullptr;
        HTMLayoutGetElementHwnd(ById(id), &own, FALSE);
        ASSERT_TRUE(own && IsEditClass(own));
        SetWindowTextW(own, L"小猫 cat dog");
        const int length = GetWindowTextLengthW(own);
        SetFocus(own);

        SendMessageW(own, EM_SETSEL, 3, 3);
        holdControl(true);
        SendMessageW(own, WM_KEYDOWN, 'A', 0);
        SendMessageW(own, WM_CHAR, 0x01, 0);
        SendMessageW(own, WM_KEYUP, 'A', 0);
        holdControl(false);
        EXPECT_EQ(selection(own), std::make_pair(0, length)) << "Ctrl+A";
        EXPECT_EQ(GetWindowTextLengthW(own), length) << "nothing typed";

        // Inside "cat": the double click takes the word, the third click the whole text.
        SendMessageW(own, EM_SETSEL, 0, 0);
        RECT box{};
        GetClientRect(own, &box);
        const LPARAM at = MAKELPARAM(box.right / 2, 8);
        SendMessageW(own, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(own, WM_LBUTTONUP, 0, at);
        SendMessageW(own, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(own, WM_LBUTTONUP, 0, at);
        EXPECT_NE(selection(own), std::make_pair(0, length)) << "a double click";
        SendMessageW(own, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(own, WM_MOUSEMOVE, MK_LBUTTON, at);
        SendMessageW(own, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(selection(own), std::make_pair(0, length)) << "a triple click";
        // The next press is a click of its own again.
        SendMessageW(own, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(own, WM_LBUTTONUP, 0, at);
        EXPECT_NE(selection(own), std::make_pair(0, length)) << "a fourth click";
    }
}

TEST_F(PageView, OverflowingPagesScroll)
{
    std::string html = "<body style='margin:0'><input id=top>";
    for (int i = 0; i < 80; ++i)
        html += "<p style='margin:0;height:20px'>line " + std::to_string(i) + "</p>";
    html += "<button id=last>end</button></body>";
    Load(html);
    const RECT before = Box("top");
    HWND edit = FirstEdit(page);
    ASSERT_NE(edit, nullptr);
    RECT edit0{}, edit1{};
    GetWindowRect(edit, &edit0);
    SendMessageW(page, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    const RECT after = Box("top");
    EXPECT_EQ(after.top, before.top - 48);
    GetWindowRect(edit, &edit1);
    EXPECT_EQ(edit1.top, edit0.top - 48);  // the control moves with its element
    // Scrolled into view: the last element, by the engine's function.
    HTMLayoutScrollToView(ById("last"), 0);
    const RECT last = Box("last");
    RECT client{};
    GetClientRect(page, &client);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GE(last.top, 0);
    // A click lands on what is shown there now.
    Click(Center("last"));
    ASSERT_EQ(Of(BUTTON_CLICK).size(), 1u);
    EXPECT_EQ(Of(BUTTON_CLICK)[0].target, u"last");
}

// Twenty 20-pixel rows in a 100-pixel box that scrolls, and a block below it.
std::string ScrollingList()
{
    std::string html = "<body style='margin:0'><div id=list style='overflow:auto;height:100px;width:200px'>";
    for (int i = 0; i < 20; ++i)
        html += "<div id=r" + std::to_string(i) + " style='height:20px'>row " + std::to_string(i) + "</div>";
    return html + "</div><div id=after style='height:20px'>after</div></body>";
}

LPARAM ScreenPoint(HWND page, POINT client)
{
    ClientToScreen(page, &client);
    return MAKELPARAM(client.x, client.y);
}

WPARAM Wheel(int notches)
{
    return MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA)));
}

TEST_F(PageView, LongListsInAScrollingElementScrollByWheelBarAndKeys)
{
    Load(ScrollingList());
    EXPECT_EQ(Box("r3").top, 60);
    // The wheel over the list scrolls the list, not the page.
    SendMessageW(page, WM_MOUSEWHEEL, Wheel(-1), ScreenPoint(page, Center("list")));
    EXPECT_EQ(Box("r3").top, 60 - 48);
    EXPECT_EQ(Box("list").top, 0);
    EXPECT_EQ(Box("after").top, 100);

    // The bar is drawn down the list's right edge: track, and the thumb a quarter of it long.
    Show();
    const Shot shot = Grab(page);
    const int barX = 200 - 6;
    EXPECT_EQ(shot.At(barX, 5), RGB(240, 240, 240));  // the track above the thumb (at 12 to 37)
    EXPECT_EQ(shot.At(barX, 20), RGB(192, 192, 192));
    EXPECT_EQ(shot.At(barX, 60), RGB(240, 240, 240));

    // A press on the track below the thumb pages down; it raises nothing on the rows.
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barX, 90));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(barX, 90));
    EXPECT_EQ(Box("r0").top, -148);
    // Dragging the thumb (now at 37 to 62) to the track's end shows the last rows.
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barX, 40));
    EXPECT_EQ(GetCapture(), page);
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX, 40 + 38));
    EXPECT_EQ(Box("r19").top, 80);
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX, 400));  // held at the end
    EXPECT_EQ(Box("r19").top, 80);
    SendMessageW(page, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX, 3));
    EXPECT_EQ(Box("r0").top, 0);
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(barX, 3));
    EXPECT_NE(GetCapture(), page);
    SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(barX, 80));  // no longer dragging
    EXPECT_EQ(Box("r0").top, 0);

    // Keys scroll the list last pressed on.
    const std::pair<UINT, int> keys[] = {{VK_DOWN, -16}, {VK_NEXT, -116},  {VK_END, -300},
                                         {VK_UP, -284},  {VK_PRIOR, -184}, {VK_HOME, 0}};
    for (const auto& [key, top] : keys) {
        SendMessageW(page, WM_KEYDOWN, key, 0);
        EXPECT_EQ(Box("r0").top, top) << key;
    }

    // A click lands on the row shown under the mouse.
    SendMessageW(page, WM_KEYDOWN, VK_END, 0);
    SeenMouse seen;
    HTMLayoutAttachEventHandlerEx(ById("list"), &RecordMouseDown, &seen, HANDLE_MOUSE);
    HTMLayoutAttachEventHandlerEx(ById("after"), &RecordMouseDown, &seen, HANDLE_MOUSE);
    Click(POINT{50, 85});
    EXPECT_EQ(seen.target, u"r19");
    // Scrolled back to the top, row 5 lies hidden behind the block below the list.
    SendMessageW(page, WM_KEYDOWN, VK_HOME, 0);
    Click(POINT{50, 110});
    EXPECT_EQ(seen.target, u"after");
    HTMLayoutDetachEventHandler(ById("list"), &RecordMouseDown, &seen);
    HTMLayoutDetachEventHandler(ById("after"), &RecordMouseDown, &seen);
}

struct SeenWheel {
    bool handle = false;
    std::vector<std::pair<std::u16string, int>> calls;  // (handling element, delta)
};

BOOL CALLBACK RecordWheel(LPVOID tag, HELEMENT he, UINT group, LPVOID params)
{
    auto* p = static_cast<MOUSE_PARAMS*>(params);
    if (group != HANDLE_MOUSE || p->cmd != MOUSE_WHEEL)
        return FALSE;
    auto* s = static_cast<SeenWheel*>(tag);
    s->calls.emplace_back(Attr(he, "id"), static_cast<int>(p->button_state));
    return s->handle;
}

TEST_F(PageView, WheelEventsReachElementHandlersFirst)
{
    Load(ScrollingList());
    SeenWheel seen;
    HTMLayoutAttachEventHandlerEx(ById("r2"), &RecordWheel, &seen, HANDLE_MOUSE);
    seen.handle = true;
    SendMessageW(page, WM_MOUSEWHEEL, Wheel(-2), ScreenPoint(page, Center("r2")));
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_EQ(seen.calls[0].first, u"r2");
    EXPECT_EQ(seen.calls[0].second, -2 * WHEEL_DELTA);
    EXPECT_EQ(Box("r2").top, 40);  // handled: nothing scrolls

    seen.handle = false;
    SendMessageW(page, WM_MOUSEWHEEL, Wheel(-1), ScreenPoint(page, Center("r2")));
    ASSERT_EQ(seen.calls.size(), 2u);
    EXPECT_EQ(Box("r2").top, 40 - 48);
    HTMLayoutDetachEventHandler(ById("r2"), &RecordWheel, &seen);
}

TEST_F(PageView, ScrollingToAnElementScrollsTheListItSitsIn)
{
    std::string html = ScrollingList();
    html.replace(html.find(">row 15<"), 8, "><button id=deep>buy</button><");
    html.replace(html.find(">row 1<"), 7, "><input id=name style='height:16px'><");
    Load(html);
    HWND edit = FirstEdit(page);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(IsWindowVisible(edit));
    HTMLayoutScrollToView(ById("deep"), 0);
    EXPECT_FALSE(IsWindowVisible(edit)) << "an edit control scrolled out of its list is hidden";
    const RECT deep = Box("deep");
    EXPECT_GE(deep.top, 0);
    EXPECT_LE(deep.bottom, 100);
    EXPECT_EQ(Box("list").top, 0);  // the page itself did not move
    Click(Center("deep"));
    ASSERT_EQ(Of(BUTTON_CLICK).size(), 1u);
    EXPECT_EQ(Of(BUTTON_CLICK)[0].target, u"deep");
    SendMessageW(page, WM_KEYDOWN, VK_HOME, 0);  // the list the focus is in
    EXPECT_TRUE(IsWindowVisible(edit));
    RECT shown{};
    GetWindowRect(edit, &shown);
    POINT origin{0, 0};
    ClientToScreen(page, &origin);
    EXPECT_GE(shown.top - origin.y, 20);
}

// The window's handler fills a requested popup with the name of the element it belongs to,
// except for elements marked "quiet".
BOOL CALLBACK FillTip(LPVOID, HELEMENT, UINT group, LPVOID params)
{
    auto* p = static_cast<BEHAVIOR_EVENT_PARAMS*>(params);
    if (group != HANDLE_BEHAVIOR_EVENT || p->cmd != POPUP_REQUEST || Attr(p->he, "quiet") == u"1")
        return FALSE;
    const std::string html = "<p>tip of " + htmlayout::U16ToAnsi(Attr(p->he, "id")) + "</p>";
    HTMLayoutSetElementHtml(p->heTarget, reinterpret_cast<const BYTE*>(html.data()), static_cast<DWORD>(html.size()),
                            SIH_REPLACE_CONTENT);
    return FALSE;
}

class PopupView : public PageView {
public:
    void SetUp() override
    {
        PageView::SetUp();
        HTMLayoutWindowAttachEventHandler(page, &FillTip, this, HANDLE_BEHAVIOR_EVENT);
    }
    void TearDown() override
    {
        HTMLayoutWindowDetachEventHandler(page, &FillTip, this);
        PageView::TearDown();
    }
    bool Visible(const char* id)
    {
        BOOL visible = FALSE;
        HTMLayoutIsElementVisible(ById(id), &visible);
        return visible != FALSE;
    }
    UINT State(const char* id)
    {
        UINT state = 0;
        HTMLayoutGetElementState(ById(id), &state);
        return state;
    }
    // The user's mouse moves to a point of the page and stays there.
    void MoveTo(POINT at)
    {
        POINT screen = at;
        ClientToScreen(page, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(page, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
};

constexpr char kPopupPage[] =
    "<style>body { margin: 0 } .cell { width: 100px; height: 40px; background-color: #00c000 }"
    "#tip { width: 80px; height: 30px; background-color: #ff0000; color: #ffffff }"
    "#corner { position: absolute; left: 590px; top: 480px; width: 50px; height: 40px }</style>"
    "<div class=cell id=a popup='#tip'><b id=inner>item</b></div><div class=cell id=plain>none</div>"
    "<div class=cell id=corner popup='#tip'>corner</div><popup id=tip></popup>";

TEST_F(PopupView, ARestingMouseRequestsThePopupWhichShowsFilledNearItAndHidesWhenItLeaves)
{
    Load(kPopupPage);
    EXPECT_FALSE(Visible("tip")) << "a popup is hidden until asked for";
    const POINT at = Center("inner");
    MoveTo(at);
    ASSERT_TRUE(felbix_test::WaitUntil([this] { return Visible("tip"); }, Pump));
    // One request, to the popup, from the element the mouse rests in (not the text it is over).
    const std::vector<Event> asked = Of(POPUP_REQUEST);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, u"tip");
    EXPECT_EQ(asked[0].source, u"a");
    EXPECT_NE(State("tip") & STATE_POPUP, 0u);
    EXPECT_NE(State("a") & STATE_OWNS_POPUP, 0u);
    LPBYTE text = nullptr;
    HTMLayoutGetElementInnerText(ById("tip"), &text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text)), "tip of a");
    // Drawn over the page just right of and below the mouse.
    const RECT tip = Box("tip");
    EXPECT_EQ(tip.left, at.x + 12);
    EXPECT_EQ(tip.top, at.y + 18);
    EXPECT_EQ(tip.right - tip.left, 80);
    Show();
    const POINT middle{(tip.left + tip.right) / 2, tip.bottom - 3};
    EXPECT_EQ(Grab(page).At(middle.x, middle.y), RGB(255, 0, 0));

    // Moving inside the element keeps it without asking again; leaving it hides it.
    MoveTo(POINT{at.x + 5, at.y + 2});
    EXPECT_TRUE(Visible("tip"));
    MoveTo(Center("plain"));
    EXPECT_FALSE(Visible("tip"));
    EXPECT_EQ(State("tip") & STATE_POPUP, 0u);
    EXPECT_EQ(State("a") & STATE_OWNS_POPUP, 0u);
    Show();
    EXPECT_NE(Grab(page).At(middle.x, middle.y), RGB(255, 0, 0));
    EXPECT_EQ(Of(POPUP_REQUEST).size(), 1u);

    // Back to rest in the element; then onto its popup: the popup goes and the element below it
    // has the mouse.
    MoveTo(at);
    ASSERT_TRUE(felbix_test::WaitUntil([this] { return Visible("tip"); }, Pump));
    EXPECT_EQ(Of(POPUP_REQUEST).size(), 2u);
    MoveTo(POINT{tip.left + 10, tip.bottom - 5});
    EXPECT_FALSE(Visible("tip"));
    EXPECT_NE(State("plain") & STATE_HOVER, 0u);

    // At the window's corner the popup goes left of and above the mouse, inside the window.
    const POINT corner = Center("corner");
    MoveTo(corner);
    ASSERT_TRUE(felbix_test::WaitUntil([this] { return Visible("tip"); }, Pump));
    const RECT placed = Box("tip");
    EXPECT_EQ(placed.right, corner.x - 4);
    EXPECT_EQ(placed.bottom, corner.y - 4);
    // A press hides it.
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(corner.x, corner.y));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(corner.x, corner.y));
    EXPECT_FALSE(Visible("tip"));
}

TEST_F(PopupView, APopupShowsOverAWindowThatCoversThePage)
{
    Load(kPopupPage);
    const POINT at = Center("inner");
    // A window the page owns (a turning pet, say) lies where the popup will show.
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
    wc.lpszClassName = "PopupViewCover";
    RegisterClassA(&wc);
    POINT corner{0, 0};
    ClientToScreen(page, &corner);
    HWND cover = CreateWindowExA(0, "PopupViewCover", "", WS_POPUP, corner.x, corner.y, 300, 200, page, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(cover, nullptr);
    ShowWindow(cover, SW_SHOWNOACTIVATE);
    Show();
    const POINT inTip{at.x + 12 + 40, at.y + 18 + 25};
    EXPECT_EQ(Grab(page).At(inTip.x, inTip.y), RGB(0, 0, 255));
    MoveTo(at);
    ASSERT_TRUE(felbix_test::WaitUntil([this] { return Visible("tip"); }, Pump));
    Show();
    EXPECT_EQ(Grab(page).At(inTip.x, inTip.y), RGB(255, 0, 0)) << "the popup is over the covering window";
    MoveTo(Center("plain"));
    // The popup hides when the mouse leaves; the covering window repaints on its own time.
    EXPECT_TRUE(felbix_test::WaitUntil(
        [this, inTip] {
            Show();
            return Grab(page).At(inTip.x, inTip.y) == RGB(0, 0, 255);
        },
        Pump))
        << "and gone with the mouse";
    DestroyWindow(cover);
}

TEST_F(PopupView, HowAPageNamesAPopupAndWhenItShows)
{
    Load(
        "<div id=o1 popup='#t1'>1</div><div id=o2 popup=t2>2</div><div id=o3 titleid=t3>3</div>"
        "<div id=o4><span>4</span><popup id=t4></popup></div><div id=o5 quiet=1 popup='#t5'>5</div>"
        "<div id=o6 popup='#missing'>6</div><div id=o7>7</div>"
        "<popup id=t1></popup><popup id=t2></popup><div id=t3 style='display: none'></div><popup id=t5></popup>");
    const struct {
        const char* owner;
        const char* popup;  // null: no popup, nothing asked
        bool shown;         // a popup its handler left empty stays hidden
    } cases[] = {
        {"o1", "t1", true},  {"o2", "t2", true},     {"o3", "t3", true},     {"o4", "t4", true},
        {"o5", "t5", false}, {"o6", nullptr, false}, {"o7", nullptr, false},
    };
    for (const auto& c : cases) {
        events.clear();
        EXPECT_EQ(htmlayout::hook::RaisePopupRequest(page, c.owner), c.popup != nullptr) << c.owner;
        const std::vector<Event> asked = Of(POPUP_REQUEST);
        ASSERT_EQ(asked.size(), c.popup ? 1u : 0u) << c.owner;
        if (!c.popup)
            continue;
        EXPECT_EQ(asked[0].target, htmlayout::AnsiToU16(c.popup)) << c.owner;
        EXPECT_EQ(asked[0].source, htmlayout::AnsiToU16(c.owner)) << c.owner;
        EXPECT_EQ(Visible(c.popup), c.shown) << c.owner;
    }
    // The element named by id keeps its own styles once hidden again.
    MoveTo(POINT{600, 500});
    EXPECT_FALSE(Visible("t3"));
}

TEST_F(PopupView, ARightClickRaisesTheContextMenuRequestAtTheElementUnderTheMouse)
{
    Load(
        "<style>body { margin: 0 } #row { width: 200px; height: 40px }</style>"
        "<div id=row><b id=icon>item</b></div>");
    const POINT at = Center("icon");
    SendMessageW(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(page, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(Of(CONTEXT_MENU_REQUEST).empty()) << "the left button asks for no menu";
    SendMessageW(page, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(Of(CONTEXT_MENU_REQUEST).empty()) << "asked for on the release";
    SendMessageW(page, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    const std::vector<Event> asked = Of(CONTEXT_MENU_REQUEST);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, u"icon");
    EXPECT_EQ(asked[0].source, u"icon");
    // The hook's right click raises it too.
    events.clear();
    ASSERT_TRUE(htmlayout::hook::RaiseClick(page, "row", PROP_MOUSE_BUTTON));
    ASSERT_EQ(Of(CONTEXT_MENU_REQUEST).size(), 1u);
    EXPECT_EQ(Of(CONTEXT_MENU_REQUEST)[0].target, u"row");
}

}  // namespace
}  // namespace htmlayout_test
