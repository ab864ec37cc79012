// The engine's functions on small pages, through the C interface and the element wrapper.
#include <cstring>

#include "outside/htmlayout/tests/PageFixture.h"
#include "outside/htmlayout/tests/TestHook.h"
#include "testing/WaitFor.h"

namespace htmlayout_test {

// A static data member needs one definition outside its class. It starts null, so there is no log
// until some code points it at one.
std::vector<ParentMessage>* PageFixture::parentLog = nullptr;

namespace {

using htmlayout::U16;
using htmlayout::dom::element;

// Copies the bytes unchanged up to the first NUL, so UTF-8 text can be passed and compared as a
// narrow string next to the GBK literals. The parameter type relies on u8 literals being plain
// char, as they are before C++20.
std::string U8(const char* s)
{
    return std::string(s);
}

// TEST_F builds a new fixture object for each test, which is why counts such as completes can be
// compared with exact totals.
class ApiTest : public PageFixture {};

// Visitor that returns FALSE to keep the walk going, so matches pile up in visiting order. param
// must point to a vector of std::u16string; it is appended to, so a caller reusing one clears it
// first.
BOOL CALLBACK Collect(HELEMENT he, LPVOID param)
{
    static_cast<std::vector<std::u16string>*>(param)->push_back(AttrOf(element(he), "id"));
    return FALSE;
}

// Returning TRUE ends the walk, so the caller keeps the first match. With no match the caller's
// variable is left alone, hence the null it starts with. The handle is stored without adding a
// use; ReferenceCountsBalance adds its own before replacing the page.
BOOL CALLBACK StopAtFirst(HELEMENT he, LPVOID param)
{
    *static_cast<HELEMENT*>(param) = he;
    return TRUE;
}

TEST_F(ApiTest, LoadsGbkAndUtf8PagesAndReportsCompletion)
{
    // Narrow literals are GBK in this build.
    ASSERT_TRUE(Load("<p id=a>宠物中心</p>"));
    // The page names no charset, so its bytes are read as GBK. The next one holds the same text as
    // UTF-8 and says so in its meta tag; both must give the same characters.
    EXPECT_EQ(Text(ById("a")), u"宠物中心");
    ASSERT_TRUE(Load(U8(u8"<meta charset=utf-8><p id=a>宠物中心</p>")));
    EXPECT_EQ(Text(ById("a")), u"宠物中心");
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(HTMLayoutLoadHtml(nullptr, reinterpret_cast<const BYTE*>("x"), 1));
}

TEST_F(ApiTest, LoadsLocalFilesButNoOtherSchemes)
{
    WCHAR dir[MAX_PATH], path[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    // Passing 0 as the unique number makes Windows create the file as well as name it, so
    // CREATE_ALWAYS below overwrites an existing empty file.
    ASSERT_NE(GetTempFileNameW(dir, L"pg", 0, path), 0u);
    const char page[] = "<p id=f>文件页</p>";  // GBK bytes
    HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    WriteFile(f, page, sizeof page - 1, &wrote, nullptr);
    CloseHandle(f);
    EXPECT_TRUE(HTMLayoutLoadFile(m_hWnd, path));
    EXPECT_EQ(Text(ById("f")), u"文件页");
    DeleteFileW(path);
    // Both refused loads must leave the current document in place, which the last check confirms
    // by finding the element of the earlier page.
    EXPECT_FALSE(HTMLayoutLoadFile(m_hWnd, L"ftp://127.0.0.1/page.htm"));
    EXPECT_FALSE(HTMLayoutLoadFile(m_hWnd, path));  // gone
    EXPECT_TRUE(ById("f").is_valid());              // the page stays as it was
}

TEST_F(ApiTest, VisitElementsFindsByIdInDocumentOrder)
{
    Load("<div id=x class=first><span id=x>inner</span></div><p id=x>last</p><p id=y></p>");
    HELEMENT first = nullptr;
    // A null tag matches elements of any tag. Three elements share the id x; the walk meets the
    // outer div first and stops there, so the class read back is "first".
    ASSERT_EQ(HTMLayoutVisitElements(Root(), nullptr, "id", L"x", &StopAtFirst, &first, 0), HLDOM_OK);
    EXPECT_EQ(AttrOf(element(first), "class"), u"first");
    std::vector<std::u16string> ids;
    // A null value asks just for the attribute to be present. The tag filter drops the div and the
    // span, leaving the two paragraphs in document order: x, then y.
    HTMLayoutVisitElements(Root(), "p", "id", nullptr, &Collect, &ids, 0);
    EXPECT_EQ(ids, (std::vector<std::u16string>{u"x", u"y"}));
    ids.clear();
    HTMLayoutSelectElements(Root(), "[id='x']", &Collect, &ids);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(HTMLayoutSelectElements(Root(), "p[", &Collect, &ids), HLDOM_INVALID_PARAMETER);
}

TEST_F(ApiTest, AttributesStatesAndStyles)
{
    Load("<div id=d title=old>x</div>");
    element d = ById("d");
    struct Step {
        const char* name;
        const wchar_t* value;    // null removes
        const char16_t* expect;  // null = absent
    } steps[] = {
        {"title", L"新", u"新"},
        {"data-n", L"1", u"1"},
        {"title", nullptr, nullptr},
        {"TITLE", L"up", u"up"},
    };
    // The steps build on each other: title is changed, data-n added, title removed, then title set
    // again under an upper-case name. With id that leaves three attributes.
    for (const auto& s : steps) {
        ASSERT_EQ(HTMLayoutSetAttributeByName(d, s.name, s.value), HLDOM_OK);
        LPCWSTR got = nullptr;
        HTMLayoutGetAttributeByName(d, s.name, &got);
        if (s.expect)
            EXPECT_EQ(U16(got), s.expect) << s.name;
        else
            EXPECT_EQ(got, nullptr) << s.name;
    }
    EXPECT_EQ(d.get_attribute_count(), 3u);  // id, data-n, title
    EXPECT_STREQ(d.get_attribute_name(0), "id");

    d.set_state(STATE_CHECKED | STATE_CURRENT);
    // The second argument lists the bits to clear. CHECKED and CURRENT are set first; this call
    // adds EXPANDED and drops CURRENT, and CHECKED, named in neither argument, must survive.
    d.set_state(STATE_EXPANDED, STATE_CURRENT);
    EXPECT_EQ(d.get_state(), static_cast<UINT>(STATE_CHECKED | STATE_EXPANDED));

    d.set_style_attribute("color", L"#FF0000");
    EXPECT_EQ(U16(d.get_style_attribute("color")), u"#FF0000");
    d.set_style_attribute("color", nullptr);
    EXPECT_EQ(d.get_style_attribute("color"), nullptr);
}

// Changes made while the page is hidden ask for no repaint; the page shown again paints them, and
// a change while it shows is painted too.
TEST_F(ApiTest, ChangesWhileHiddenShowWhenThePageShows)
{
    Load("<body style='margin:0'><div id=d style='width:200px;height:100px;background:#0000FF'></div></body>");
    // Reads the colour from the window itself, so it shows what was really painted. Point 20,20
    // lies inside the 200 by 100 block because the body margin is zero.
    const auto pixel = [this]() {
        HDC dc = GetDC(m_hWnd);
        const COLORREF c = GetPixel(dc, 20, 20);
        ReleaseDC(m_hWnd, dc);
        return c;
    };
    // Painting happens through messages, so the colour is polled. UpdateWindow sends a paint only
    // if some area is marked invalid, so a change that never asked for a repaint would keep the
    // old colour and fail the wait.
    const auto shows = [&](COLORREF want) {
        return felbix_test::WaitUntil([&] { return pixel() == want; },
                                      [this] {
                                          Pump();
                                          UpdateWindow(m_hWnd);
                                      });
    };
    // A child window is not visible while its parent is hidden, so the parent is shown first.
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(shows(RGB(0, 0, 255)));

    element d = ById("d");
    ShowWindow(m_hWnd, SW_HIDE);
    d.set_attribute("style", L"width:200px;height:100px;background:#FF0000");
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(shows(RGB(255, 0, 0)));

    // No ShowWindow follows this change, so the repaint has to come from the attribute change
    // itself.
    d.set_attribute("style", L"width:200px;height:100px;background:#00FF00");
    EXPECT_TRUE(shows(RGB(0, 255, 0)));
}

TEST_F(ApiTest, TextAndHtmlRoundTripInChinese)
{
    Load("<div id=d><b>旧</b></div><ul id=l><li id=a>A</li><li id=c>C</li></ul>");
    element d = ById("d");
    d.set_text(L"你好，宠物！");
    EXPECT_EQ(d.text(), u"你好，宠物！");
    // true includes the element's own tag, false further down gives just its contents. The old b
    // child is gone, since set_text replaces all content, and the unquoted id comes back in
    // quotes.
    EXPECT_EQ(d.get_html(true), U8(u8"<div id=\"d\">你好，宠物！</div>"));
    const std::string html = U8(u8"<p>名称:<i>猫</i></p><p>等级:3</p>");
    d.set_html(reinterpret_cast<const unsigned char*>(html.data()), html.size());
    EXPECT_EQ(d.get_html(false), html);
    EXPECT_EQ(d.children_count(), 2u);
    EXPECT_EQ(d.child(0).text(), u"名称:猫");

    // Where the markup goes.
    element l = ById("l");
    struct Case {
        UINT where;
        const char* markup;
        const char* expect;  // ids of the list's children afterwards
    } cases[] = {
        {SIH_APPEND_AFTER_LAST, "<li id=z>Z</li>", "a c z"},
        {SIH_INSERT_AT_START, "<li id=s>S</li>", "s a c z"},
        {SIH_REPLACE_CONTENT, "<li id=r>R</li>", "r"},
    };
    // Each case works on the list left by the one before: "a c" becomes "a c z", then "s a c z",
    // and the replacement leaves just "r".
    for (const auto& c : cases) {
        l.set_html(reinterpret_cast<const unsigned char*>(c.markup), std::strlen(c.markup), c.where);
        std::string ids;
        for (unsigned i = 0; i < l.children_count(); ++i)
            ids += (i ? " " : "") + htmlayout::U16ToAnsi(AttrOf(l.child(i), "id"));
        EXPECT_EQ(ids, c.expect) << c.markup;
    }
    element r = ById("r");
    const char* before = "<li id=b>B</li>";
    // The SOH modes place markup relative to the element itself, among its siblings, while the SIH
    // modes above work on its contents. Here b goes before r, then n takes r's place, giving b, n.
    r.set_html(reinterpret_cast<const unsigned char*>(before), std::strlen(before), SOH_INSERT_BEFORE);
    const char* replaced = "<li id=n>N</li>";
    r.set_html(reinterpret_cast<const unsigned char*>(replaced), std::strlen(replaced), SOH_REPLACE);
    EXPECT_EQ(l.get_html(false), "<li id=\"b\">B</li><li id=\"n\">N</li>");
    EXPECT_EQ(r.parent(), element());  // replaced: out of the page, still a valid handle
}

TEST_F(ApiTest, CreateInsertCloneDetachAndUid)
{
    Load("<ul id=l><li id=a>A</li><li id=b>B</li></ul>");
    element l = ById("l");
    // A created element belongs to no page until it is inserted. After the insert at index 1,
    // between a and b, it reports the page's window.
    element fresh = element::create("li", L"新");
    fresh.set_attribute("id", L"n");
    l.insert(fresh, 1);
    EXPECT_EQ(AttrOf(l.child(1), "id"), u"n");
    EXPECT_EQ(fresh.index(), 1u);
    EXPECT_EQ(fresh.get_element_hwnd(true), m_hWnd);

    // The clone copies the whole subtree, so the markup matches, but it stands outside the page
    // and has neither parent nor window.
    element copy = l.clone();
    EXPECT_EQ(copy.get_html(true), l.get_html(true));
    EXPECT_FALSE(copy.parent().is_valid());
    EXPECT_EQ(copy.get_element_hwnd(true), nullptr);

    const UINT uid = fresh.get_element_uid();
    EXPECT_EQ(element::element_by_uid(m_hWnd, uid), fresh);
    // Detaching takes the element out of the page, so the lookup by uid no longer finds it, while
    // the wrapper's own reference keeps its text readable.
    fresh.detach();
    EXPECT_EQ(l.children_count(), 2u);
    EXPECT_EQ(fresh.text(), u"新");  // still usable while held
    EXPECT_FALSE(element::element_by_uid(m_hWnd, uid).is_valid());

    // The element to insert comes first and its new parent second, so this asks for the list to go
    // inside its own item.
    EXPECT_EQ(HTMLayoutInsertElement(l, ById("a"), 0), HLDOM_INVALID_PARAMETER);  // a cycle
    l.clear();
    EXPECT_EQ(l.children_count(), 0u);
}

TEST_F(ApiTest, ReferenceCountsBalance)
{
    // The test makes and destroys a window of its own between the two counts. The fixture's page
    // exists during both, so its nodes cancel out.
    const size_t before = hl::Node::LiveCount();
    HWND page = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    const char html[] = "<div id=d><p id=p>x</p></div>";
    HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(html), sizeof html - 1);
    HELEMENT root = nullptr;
    HTMLayoutGetRootElement(page, &root);
    HELEMENT p = nullptr;
    HTMLayoutVisitElements(root, nullptr, "id", L"p", &StopAtFirst, &p, 0);
    // This use must be taken before the next load, which drops the old tree. It alone keeps p
    // alive after that, and the matching release frees it.
    ASSERT_EQ(HTMLayout_UseElement(p), HLDOM_OK);
    const char other[] = "<i>other page</i>";
    HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(other), sizeof other - 1);  // p leaves, still in use
    LPCWSTR id = nullptr;
    EXPECT_EQ(HTMLayoutGetAttributeByName(p, "id", &id), HLDOM_OK);
    EXPECT_EQ(U16(id), u"p");
    EXPECT_EQ(HTMLayout_UnuseElement(p), HLDOM_OK);
    EXPECT_EQ(HTMLayoutGetAttributeByName(p, "id", &id), HLDOM_INVALID_HANDLE);  // gone now
    // An unbalanced extra release never frees an element its page still holds, not even one
    // that the engine itself also keeps (the focus).
    HTMLayoutGetRootElement(page, &root);
    EXPECT_EQ(HTMLayout_UnuseElement(root), HLDOM_OPERATION_FAILED);
    HELEMENT italic = nullptr;
    HTMLayoutGetNthChild(root, 1, &italic);  // body
    HTMLayoutSetElementState(italic, STATE_FOCUS, 0, FALSE);
    EXPECT_EQ(HTMLayout_UnuseElement(italic), HLDOM_OPERATION_FAILED);
    // Clearing the focus makes the engine give up its own hold. The child count that follows then
    // shows that the refused release did not cost the page its element.
    HTMLayoutSetElementState(italic, 0, STATE_FOCUS, FALSE);
    UINT count = 0;
    EXPECT_EQ(HTMLayoutGetChildrenCount(italic, &count), HLDOM_OK);
    {
        // a and b share one node, and c is a separate copy that the page takes over. The wrappers
        // must go out of scope before the final count, or the nodes they hold would still be
        // counted as live.
        element a = element::create("p");
        element b = a;
        element c = a.clone();
        element r(root);
        r.append(c);
    }
    DestroyWindow(page);
    EXPECT_EQ(hl::Node::LiveCount(), before);
    EXPECT_EQ(HTMLayoutGetRootElement(page, &root), HLDOM_INVALID_HWND);
}

TEST_F(ApiTest, ControlsReportTypeAndValue)
{
    Load(
        "<input id=e value='abc'><input id=cb type=checkbox><textarea id=t>多行</textarea>"
        "<widget id=dd type=select-dropdown><span class=caption></span><button></button>"
        "<popup type=select><option value=''></option><option id=o1 value=11>北京</option>"
        "<option value=12.5>x</option><option>纯文本</option></popup></widget><select id=s size=4></select>");
    struct TypeCase {
        const char* id;
        UINT type;
    } types[] = {
        {"e", CTL_EDIT}, {"cb", CTL_CHECKBOX}, {"t", CTL_TEXTAREA}, {"dd", CTL_DD_SELECT}, {"s", CTL_SELECT_SINGLE}};
    for (const auto& c : types)
        EXPECT_EQ(ById(c.id).get_ctl_type(), c.type) << c.id;

    EXPECT_EQ(ById("e").get_value().to_string(), u"abc");
    ById("e").set_value(json::value(L"新值"));
    EXPECT_EQ(ById("e").get_value().to_string(), u"新值");
    ById("cb").set_value(json::value(true));
    EXPECT_TRUE(ById("cb").get_state(STATE_CHECKED));
    EXPECT_EQ(ById("t").get_value().to_string(), u"多行");

    element dd = ById("dd");
    // Nothing has been chosen yet, so the value is undefined.
    EXPECT_TRUE(dd.get_value().is_undefined());
    // The number is matched against the options' value attributes. 11 picks o1 and reads back as
    // an int, 12.5 comes back as a float, and the last option, having no value attribute, is
    // chosen by its text.
    dd.set_value(json::value(11));
    json::value v = dd.get_value();
    EXPECT_TRUE(v.is_int());
    EXPECT_EQ(v.get(0), 11);
    EXPECT_EQ(dd.child(0).text(), u"北京");  // the caption shows the choice
    dd.set_value(json::value(12.5));
    EXPECT_TRUE(dd.get_value().is_float());
    dd.set_value(json::value(L"纯文本"));
    EXPECT_TRUE(dd.get_value().is_string());
    // v still holds the 11 read earlier, so the C call can choose that option again; 99 matches no
    // option and is refused.
    EXPECT_EQ(HTMLayoutControlSetValue(dd, &v), HLDOM_OK);
    json::value missing(99);
    EXPECT_EQ(HTMLayoutControlSetValue(dd, &missing), HLDOM_OPERATION_FAILED);
}

TEST_F(ApiTest, BadHandlesAndArgumentsAreRefused)
{
    Load("<p id=p>x</p>");
    int notAnElement = 0;
    // A non-null pointer to something that is not an element, so a null check alone would not
    // refuse it.
    HELEMENT bogus = &notAnElement;
    UINT n = 0;
    LPCWSTR v = nullptr;
    EXPECT_EQ(HTMLayoutGetChildrenCount(bogus, &n), HLDOM_INVALID_HANDLE);
    EXPECT_EQ(HTMLayoutGetAttributeByName(nullptr, "id", &v), HLDOM_INVALID_HANDLE);
    EXPECT_EQ(HTMLayout_UseElement(bogus), HLDOM_INVALID_HANDLE);
    // From here the element is good and another argument is bad, so the expected code changes from
    // invalid handle to invalid parameter.
    EXPECT_EQ(HTMLayoutGetAttributeByName(ById("p"), nullptr, &v), HLDOM_INVALID_PARAMETER);
    EXPECT_EQ(HTMLayoutSetElementHtml(ById("p"), reinterpret_cast<const BYTE*>("x"), 1, 77), HLDOM_INVALID_PARAMETER);
    EXPECT_EQ(HTMLayoutCreateElement(nullptr, nullptr, &bogus), HLDOM_INVALID_PARAMETER);
    // The root has no parent to put markup beside.
    EXPECT_EQ(HTMLayoutSetElementHtml(Root(), reinterpret_cast<const BYTE*>("x"), 1, SOH_INSERT_AFTER),
              HLDOM_OPERATION_FAILED);
}

TEST_F(ApiTest, SubResourcesComeFromTheHostAndMissingOnesStayEmpty)
{
    // The host answers requests by name from this map, so it must be filled before Load.
    files["skin.css"] = "#b { behavior: hyperlink }";
    files["pic.png"] = "PNGDATA";
    Load("<link rel=stylesheet href=skin.css><img id=i src=pic.png><img id=j src=nothere.png><a id=b href=x>go</a>");
    // Requests come in document order, and the missing picture is asked for like the others. The
    // page still reports completion once, not once per resource.
    EXPECT_EQ(asked, (std::vector<std::string>{"skin.css", "pic.png", "nothere.png"}));
    EXPECT_EQ(completes, 1);
    // The style sheet arrived: its behaviour is on the element, and the element marks itself
    // visited when clicked.
    EXPECT_TRUE(htmlayout::hook::RaiseClick(m_hWnd, "b"));
    EXPECT_TRUE(ById("b").get_state(STATE_VISITED));
    EXPECT_EQ(ById("j").children_count(), 0u);
}

TEST_F(ApiTest, MasterSheetAndMediaTypes)
{
    const char master[] =
        "marked {display-model: inline-inside;display: inline;background-color: lime;}checkbox {display-model: "
        "block-inside;display: inline-block;style-set: \"std-checkbox\"}panel {display-model: block-inside;display: "
        "block;}note {display-model: inline-inside;display: block;}";
    // Appended before Load so that its rules are in place when the page is built. They give
    // display values to tags that plain HTML does not define, such as panel.
    ASSERT_TRUE(HTMLayoutAppendMasterCSS(reinterpret_cast<const BYTE*>(master), sizeof master - 1));
    Load("<panel id=p></panel><checkbox id=c></checkbox>");
    EXPECT_EQ(U16(ById("p").get_style_attribute("display")), u"block");
    EXPECT_EQ(U16(ById("c").get_style_attribute("style-set")), u"\"std-checkbox\"");
    HTMLayoutSetMasterCSS(nullptr, 0);

    const char* page =
        "<style>@media contrast-screen { #x { color: white } } @media screen { #x { color: black } }</style><b "
        "id=x></b>";
    // The type is set before each load, and the same page is loaded again after it changes. Both
    // rules target #x, so the colour tells which media block was applied.
    HTMLayoutSetMediaType(m_hWnd, L"contrast-screen");
    Load(page);
    EXPECT_EQ(U16(ById("x").get_style_attribute("color")), u"white");
    HTMLayoutSetMediaType(m_hWnd, L"screen");
    Load(page);
    EXPECT_EQ(U16(ById("x").get_style_attribute("color")), u"black");
}

TEST_F(ApiTest, LocationsComeFromTheLayout)
{
    Load(
        "<body style='margin:0'><div id=a style='float:left;margin:4px;padding:2px;width:50px;height:10px'><b "
        "id=in>x</b></div>"
        "<div id=gone style='display:none'>n</div></body>");
    // The body has no margin, so the 4px margin puts the padding box at 4 and the 2px padding puts
    // the content at 6. Content ends at 6+50=56 and 6+10=16, padding at 58 and 18, margin at 62
    // and 22. There is no border, so the border box is the padding box, 54 by 14.
    struct Case {
        UINT areas;
        RECT want;
    } cases[] = {
        {ROOT_RELATIVE | CONTENT_BOX, {6, 6, 56, 16}}, {ROOT_RELATIVE | PADDING_BOX, {4, 4, 58, 18}},
        {ROOT_RELATIVE | MARGIN_BOX, {0, 0, 62, 22}},  {SELF_RELATIVE | BORDER_BOX, {0, 0, 54, 14}},
        {SELF_RELATIVE | CONTENT_BOX, {2, 2, 52, 12}},
    };
    for (const auto& c : cases) {
        RECT rc = ById("a").get_location(c.areas);
        EXPECT_TRUE(EqualRect(&rc, &c.want))
            << c.areas << ": " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
    // Container-relative positions start at the container's content: the 2px padding of a does not
    // show up, and its first child sits at 0,0.
    RECT in = ById("in").get_location(CONTAINER_RELATIVE | BORDER_BOX);
    EXPECT_EQ(in.left, 0);
    EXPECT_EQ(in.top, 0);
    // An element with display none gets no box, so its rectangle is empty.
    RECT none = ById("gone").get_location(ROOT_RELATIVE | BORDER_BOX);
    EXPECT_TRUE(IsRectEmpty(&none));
}

TEST_F(ApiTest, MalformedPagesNeverCrash)
{
    const char* pages[] = {"<",
                           "<table><tr><td></table></td></tr>",
                           "<div style='behavior:;;:'>",
                           "<style>{{{</style>",
                           "\xFF\xFE\x00<p>",
                           "<select><option><option></select>",
                           "<p id=\"unterminated"};
    // Each page is loaded over the one before it. Even broken markup must count as a successful
    // load and leave a valid root element.
    for (const char* p : pages) {
        EXPECT_TRUE(Load(p));
        EXPECT_TRUE(Root().is_valid());
    }
}

}  // namespace
}  // namespace htmlayout_test
