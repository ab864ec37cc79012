// The page engine's Windows-free core: parsing, tree operations, selectors, style sheets,
// behaviour names from styles and event routing.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "outside/htmlayout/core/Controls.h"
#include "common/native/devil.h"
#include "outside/htmlayout/core/Layout.h"
#include "outside/htmlayout/core/Markup.h"
#include "outside/htmlayout/core/Node.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/PageContainer.h"
#include "outside/htmlayout/core/Picture.h"
#include "outside/htmlayout/core/RemotePictures.h"
#include "outside/htmlayout/core/Selector.h"
#include "outside/htmlayout/core/StyleSheet.h"
#include "outside/htmlayout/core/Utf.h"
#include "outside/htmlayout/core/Value.h"
#include "outside/htmlayout/core/WebUrl.h"
#include "testing/Threads.h"
#include "testing/gtest.h"

namespace hl {
namespace {

// Source files are UTF-8 but narrow literals are compiled to GBK, so UTF-8 test text is spelt
// from u8 literals.
std::string U8(const char* s)
{
    // The parameter is const char*, so u8 literals must still be plain char arrays, as they are
    // before C++20. The copy stops at the first NUL; tests that need bytes after a NUL build their
    // strings with an explicit length.
    return std::string(s);
}

// An in-memory host for Page: it serves files by the exact name asked for and keeps a record of
// requests, attached behaviours and completed loads. Pages hold a pointer to it, so each test
// declares the host before its pages and it outlives them.
class FakeHost : public PageHost {
public:
    std::map<std::string, std::string> files;
    // Holds every name in the order asked, hits and misses alike, so a test can count repeats or
    // show that a missing file was asked for.
    std::vector<std::string> requested;
    std::vector<std::pair<std::string, std::string>> attached;  // (element id, behaviour)
    int completes = 0;

    // The data type is ignored, so a sheet and a picture of the same name would be served the same
    // bytes.
    bool LoadData(const std::string& url, DataType, std::string& bytes) override
    {
        // Recorded before the lookup; otherwise "missing.css" would leave no trace.
        requested.push_back(url);
        auto it = files.find(url);
        if (it == files.end())
            return false;
        bytes = it->second;
        return true;
    }
    void AttachBehavior(Node* e, const std::string& name) override
    {
        // An element without an id is recorded under its tag, so it still shows up in the list.
        const std::u16string* id = e->GetAttribute("id");
        attached.emplace_back(id ? Utf16ToUtf8(*id) : e->tag(), name);
    }
    void DocumentComplete() override { ++completes; }
};

// Finds an element through the selector engine, so tests using it also depend on attribute
// selectors working. The id is put between single quotes and must not hold one. The result is null
// when nothing matches, and it is borrowed: no reference is added, so it must not be used after
// its element is freed.
Node* ById(Page& page, const char* id)
{
    auto sel = Selector::Parse(std::string("[id='") + id + "']");
    Node* found = nullptr;
    ForEachElementBelow(page.root(), [&](Node* n) {
        if (sel->Matches(n))
            found = n;
        // Returning true ends the walk, which makes the first match in document order win when an
        // id occurs twice.
        return found != nullptr;
    });
    return found;
}

// A null node or a node without an id gives an empty string, so comparing the id of a missing
// parent or child fails the expectation instead of crashing the test.
std::string Id(const Node* n)
{
    const std::u16string* v = n ? n->GetAttribute("id") : nullptr;
    return v ? Utf16ToUtf8(*v) : std::string();
}

TEST(WebUrl, ReferencesOfARemotePageResolveAgainstItsAddressAndOnlyToHttpOrHttps)
{
    // Parsing drops "#top" and keeps "/club/news.htm?week=3" as the path, so relative names start
    // from "/club/". The port differs from the scheme's own and must therefore appear in each
    // result that stays on this site.
    const char base[] = "http://127.0.0.1:8080/club/news.htm?week=3#top";
    // Some rows worked through: "../site.css" gives "/club/../site.css", where ".." removes club.
    // The row with four ".." steps ends at the same place, because steps above the root are
    // dropped. "#members" is empty once its fragment is cut and so names the base itself, query
    // included. "a b.htm" joins to a text with a blank in it, which the parser refuses.
    const struct Case {
        const char* reference;
        const char* resolved;  // empty: not fetched
    } cases[] = {
        {"pictures/a.png", "http://127.0.0.1:8080/club/pictures/a.png"},
        {"./a.png", "http://127.0.0.1:8080/club/a.png"},
        {"../site.css", "http://127.0.0.1:8080/site.css"},
        {"../../../../site.css", "http://127.0.0.1:8080/site.css"},
        {"/topuser.htm", "http://127.0.0.1:8080/topuser.htm"},
        {"?week=4", "http://127.0.0.1:8080/club/news.htm?week=4"},
        {"#members", "http://127.0.0.1:8080/club/news.htm?week=3"},
        {"  b.htm\n", "http://127.0.0.1:8080/club/b.htm"},
        {"//other.example/x", "http://other.example/x"},
        {"HTTPS://Other.Example:443/a/./b/../c", "https://other.example/a/c"},
        {"http://127.0.0.1:80/", "http://127.0.0.1/"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"mailto:a@b", ""},
        {"ftp://127.0.0.1/", ""},
        {"http://user:pw@127.0.0.1/", ""},
        {"http://127.0.0.1:99999/", ""},
        {"http://127.0.0.1:8x/", ""},
        {"http:///nohost", ""},
        {"a b.htm", ""},
        {"a\\b.htm", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveWebUrl(base, c.reference), c.resolved) << c.reference;
    // Without an address of its own a page has nothing to be relative to.
    EXPECT_EQ(ResolveWebUrl("page.htm", "a.png"), "");
    // The scheme is compared without regard to case and the path does not count, so a and b are
    // one site. c has the same host and port but another scheme, which is enough to make it
    // another site.
    WebUrl a, b, c;
    ASSERT_TRUE(ParseWebUrl("http://127.0.0.1:8080/x", a));
    ASSERT_TRUE(ParseWebUrl("HTTP://127.0.0.1:8080/y?z", b));
    ASSERT_TRUE(ParseWebUrl("https://127.0.0.1:8080/x", c));
    EXPECT_TRUE(SameWebSite(a, b));
    EXPECT_FALSE(SameWebSite(a, c));
    EXPECT_EQ(b.path, "/y?z");
}

TEST(RemotePictures, APictureAskedAgainOnItsWayIsFetchedOnceAndCountedOnce)
{
    const std::string a = "http://127.0.0.1:8080/pictures/a.png", b = "http://127.0.0.1:8080/b.png";
    // The bound is two pictures. The repeats of a below must not use up the second place, or b
    // would be refused as well.
    RemotePictures pictures(2);
    EXPECT_TRUE(pictures.Ask(a, "pictures/a.png", true));
    // Asked again, under the same reference or another, while the fetch is on its way.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(pictures.Ask(a, "pictures/a.png", true));
    EXPECT_FALSE(pictures.Ask(a, "./pictures/a.png", true));
    // a took one place of two.
    EXPECT_TRUE(pictures.Ask(b, "/b.png", true));
    // The third address finds both places taken. Being refused, it has nobody waiting for it,
    // which the empty answer from Ended further down confirms.
    EXPECT_FALSE(pictures.Ask("http://127.0.0.1:8080/c.png", "c.png", true));
    // Ended hands back the references waiting for an address, in the order they first came.
    // "pictures/a.png" was asked for six times and "./pictures/a.png" once, yet each is listed
    // once.
    EXPECT_EQ(pictures.Ended(a), (std::vector<std::string>{"pictures/a.png", "./pictures/a.png"}));
    // Arrived: the page takes it from what was fetched; it is not fetched again, nor counted.
    EXPECT_TRUE(pictures.Ended(a).empty());
    EXPECT_FALSE(pictures.Ask(a, "pictures/a.png", true));
    EXPECT_TRUE(pictures.Ended("http://127.0.0.1:8080/c.png").empty());
    EXPECT_EQ(pictures.Ended(b), std::vector<std::string>{"/b.png"});

    // Without room for more bytes nothing starts, and what was refused stays so for the page.
    pictures.Clear();
    // The last argument tells whether there is room for more bytes. The refusal sticks to the
    // address: asking again with room still gives false, while b, not refused before, may start.
    EXPECT_FALSE(pictures.Ask(a, "a.png", false));
    EXPECT_FALSE(pictures.Ask(a, "a.png", true));
    EXPECT_TRUE(pictures.Ended(a).empty());
    EXPECT_TRUE(pictures.Ask(b, "b.png", true));
    // The next page starts afresh.
    pictures.Clear();
    EXPECT_TRUE(pictures.Ask(a, "a.png", true));
}

// A new page arrives while pictures the page before asked for are on their way: one it names
// is not fetched a second time but waited for, and counts once, toward its own bound; one it does
// not name neither counts nor reaches it.
TEST(RemotePictures, ThePageAfterWaitsForAPictureOnItsWayRatherThanFetchingItAgain)
{
    const std::string a = "http://127.0.0.1:8080/a.png", b = "http://127.0.0.1:8080/b.png",
                      c = "http://127.0.0.1:8080/c.png", d = "http://127.0.0.1:8080/d.png";
    // With a bound of two again, the first page fills both places, so the second page can start c
    // only if b no longer counts.
    RemotePictures pictures(2);
    EXPECT_TRUE(pictures.Ask(a, "a.png", true));
    EXPECT_TRUE(pictures.Ask(b, "b.png", true));
    pictures.NewPage();
    // a is named again, under another reference: on its way already, it takes a place of the new
    // page's two.
    EXPECT_FALSE(pictures.Ask(a, "/a.png", true));
    EXPECT_FALSE(pictures.Ask(a, "./a.png", true));
    EXPECT_TRUE(pictures.Ask(c, "c.png", true));
    EXPECT_FALSE(pictures.Ask(d, "d.png", true));  // the bound: b is not counted, a and c are
    // The list holds the new page's two references and not "a.png", which the page before had
    // used: waiting references belong to the page that asked.
    EXPECT_EQ(pictures.Ended(a), (std::vector<std::string>{"/a.png", "./a.png"}));
    // b ends for nobody; asked after that it would be the page's own fetch, but no place is left.
    EXPECT_TRUE(pictures.Ended(b).empty());
    EXPECT_FALSE(pictures.Ask(b, "b.png", true));

    // A page after a page after: what is still on its way is still not started twice.
    pictures.NewPage();
    pictures.NewPage();
    // c has been on its way since two pages ago. False here means that no new fetch starts, not
    // that the picture is refused, since Ended then names this page's reference.
    EXPECT_FALSE(pictures.Ask(c, "c.png", true));
    EXPECT_EQ(pictures.Ended(c), std::vector<std::string>{"c.png"});
    // One on its way that the page may not take (no room) is refused for it, and its end, which
    // still comes, reaches nobody; the next page may fetch it again once it has ended.
    EXPECT_TRUE(pictures.Ask(d, "d.png", true));
    pictures.NewPage();
    EXPECT_FALSE(pictures.Ask(d, "d.png", false));
    EXPECT_FALSE(pictures.Ask(d, "d.png", true));
    // The fetch started by the page before does end, but this page was refused the picture and so
    // has no reference waiting. That end is also what allows the next page to start d again.
    EXPECT_TRUE(pictures.Ended(d).empty());
    pictures.NewPage();
    EXPECT_TRUE(pictures.Ask(d, "d.png", true));
    // Cancelled fetches are forgotten: the page after Clear fetches anew.
    pictures.Clear();
    // d was on its way from the lines above. After NewPage it would have been waited for; after
    // Clear it is started again.
    EXPECT_TRUE(pictures.Ask(d, "d.png", true));
}

TEST(WebUrl, TheHostEndsAtItsPortAndAnIpv6LiteralKeepsItsBrackets)
{
    const struct Case {
        const char* address;
        const char* host;  // null: refused
        int port;
        const char* text;
    } cases[] = {
        {"http://site:1:80/", nullptr, 0, ""},
        {"http://site:80:/", nullptr, 0, ""},
        {"http://site::80/", nullptr, 0, ""},
        {"http://127.0.0.1:8080/x", "127.0.0.1", 8080, "http://127.0.0.1:8080/x"},
        {"http://Site.Example:/", "site.example", 80, "http://site.example/"},
        {"http://[::1]:8080/x", "[::1]", 8080, "http://[::1]:8080/x"},
        {"https://[::1]/", "[::1]", 443, "https://[::1]/"},
        {"http://[FE80::1:2]", "[fe80::1:2]", 80, "http://[fe80::1:2]/"},
        {"http://[::ffff:127.0.0.1]:81/", "[::ffff:127.0.0.1]", 81, "http://[::ffff:127.0.0.1]:81/"},
        {"http://[::1]:8080:80/", nullptr, 0, ""},
        {"http://[::1]8080/", nullptr, 0, ""},
        {"http://[::1/", nullptr, 0, ""},
        {"http://[]/", nullptr, 0, ""},
        {"http://[127.0.0.1]/", nullptr, 0, ""},
        {"http://[::1%25eth0]/", nullptr, 0, ""},
        {"http://[v1.x]/", nullptr, 0, ""},
        {"http://a[::1]/", nullptr, 0, ""},
        {"http://a]b/", nullptr, 0, ""},
        {"http://:80/", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        WebUrl url;
        const bool parsed = ParseWebUrl(c.address, url);
        EXPECT_EQ(parsed, c.host != nullptr) << c.address;
        // A refused address leaves url at its defaults, and a null expected host must not reach
        // the string comparison.
        if (!parsed || !c.host)
            continue;
        EXPECT_EQ(url.host, c.host) << c.address;
        EXPECT_EQ(url.port, c.port) << c.address;
        EXPECT_EQ(WebUrlText(url), c.text) << c.address;
    }
    // Every reference of a page at an IPv6 literal with a port stays on that host and port.
    const char base[] = "http://[::1]:8080/club/news.htm";
    EXPECT_EQ(ResolveWebUrl(base, "a.png"), "http://[::1]:8080/club/a.png");
    EXPECT_EQ(ResolveWebUrl(base, "/top.htm"), "http://[::1]:8080/top.htm");
    EXPECT_EQ(ResolveWebUrl(base, "?week=4"), "http://[::1]:8080/club/news.htm?week=4");
    // With a host of its own the reference leaves the base's site and takes over nothing but
    // "http". The next line shows that its authority goes through the same port check.
    EXPECT_EQ(ResolveWebUrl(base, "//[::2]:90/x"), "http://[::2]:90/x");
    EXPECT_EQ(ResolveWebUrl(base, "//[::2]:90:91/x"), "");
}

TEST(Utf, RoundTripsChineseAndReplacesBrokenBytes)
{
    // Three bytes each for the first two characters, four for the third and one for 'A' make 11
    // bytes; the third lies beyond U+FFFF and needs a surrogate pair.
    const std::string zh = U8(u8"宠物𠀀A");
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(zh)), zh);
    EXPECT_EQ(Utf8ToUtf16(zh).size(), 5u);  // two BMP characters, one surrogate pair, 'A'
    // E5 announces two more bytes but a single one is left, so E5 becomes U+FFFD and decoding
    // resumes at AE. A continuation byte cannot start a character, which gives the second U+FFFD.
    EXPECT_EQ(Utf8ToUtf16(std::string("a\xE5\xAE", 3)), u"a\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16(std::string("\xC0\xAF", 2)), u"\uFFFD\uFFFD");  // overlong '/'
    // The high surrogate has no low one after it and is replaced. 'x' must survive, so the unit
    // after a lone surrogate may not be swallowed with it.
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), U8(u8"\uFFFDx"));
}

TEST(Utf, DetectsPageCharset)
{
    // The rows follow the order of the decision. A byte-order mark wins although B3 E8 is not
    // UTF-8; a declaration wins over the bytes, as plain ASCII declared gb2312 is GBK and broken
    // bytes declared UTF-8 are UTF-8. Without either, validity decides: B3 is a continuation byte
    // with no lead, so that row is GBK. No bytes at all count as UTF-8.
    struct Case {
        std::string bytes;
        PageCharset want;
    } cases[] = {
        {"\xEF\xBB\xBF<p>\xB3\xE8</p>", PageCharset::Utf8},  // BOM wins
        {"<meta charset=\"gb2312\"><p>x</p>", PageCharset::Gbk},
        {"<meta http-equiv=Content-Type content='text/html; charset=UTF-8'>\xB3\xE8", PageCharset::Utf8},
        {U8(u8"<p>宠物</p>"), PageCharset::Utf8},
        {"<p>\xB3\xE8\xCE\xEF</p>", PageCharset::Gbk},  // GBK bytes of a Chinese word
        {"", PageCharset::Utf8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectPageCharset(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.want)
            << c.bytes;
    }
}

TEST(Markup, FindsByIdInDocumentOrderAndKeepsCustomTags)
{
    FakeHost host;
    Page page(&host);
    // The id x occurs twice. The first in document order lies deeper in the tree than the second,
    // so a search level by level would find the wrong one. Tags that HTML does not know must keep
    // their names and their places.
    page.Load(
        "<body><panel id=a><note id=x>1</note></panel><div id=x>2</div><widget type=select id=w></widget></body>");
    Node* x = ById(page, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->tag(), "note");
    EXPECT_EQ(x->InnerText(), u"1");
    EXPECT_EQ(ById(page, "w")->tag(), "widget");
    // One load reports completion exactly once.
    EXPECT_EQ(host.completes, 1);
}

TEST(Markup, TableRowsStayChildrenOfTheTable)
{
    FakeHost host;
    Page page(&host);
    page.Load("<table id=t><tr id=r1><td>1</td></tr><tr id=r2><td>2</td></tr></table>");
    Node* t = ById(page, "t");
    // Two element children mean that no table body was put between the table and its rows, which
    // an HTML parser following the standard would do.
    ASSERT_EQ(t->ElementChildCount(), 2u);
    EXPECT_EQ(Id(t->ElementChild(1)), "r2");
    // Fragments into a table land there the same way.
    auto rows = ParseFragment("<tr id=r3><td>3</td></tr>", "table");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->tag(), "tr");
    // The nodes of a fragment belong to the caller until they are inserted somewhere, so each must
    // be released here.
    for (Node* n : rows)
        n->Release();
}

// A drop-down's caption stands outside any table; a table's caption stays the table's.
TEST(Markup, CaptionsOfDropDownsAndTablesBothStay)
{
    FakeHost host;
    Page page(&host);
    // The markup holds a caption in a drop-down, one in a comment, one directly in a table, one in
    // a plain div, and one in a drop-down inside a table cell. That cell follows an unclosed td,
    // so the parser must end the first cell by itself and still keep the caption in the drop-down.
    page.Load(
        "<widget id=dd type=select-dropdown editable><CAPTION id=c maxlength=8>acc</CAPTION><popup type=select>"
        "</popup></widget><!-- <caption id=n> --><table id=t><caption id=tc>title</caption><tr><td>1</td></tr>"
        "</table><div id=after><caption id=c2></caption></div><table id=form><tr><td>name<td id=cell>"
        "<widget id=dd2 type=select-dropdown editable><caption id=c3></caption></widget></td></tr></table>");
    const struct {
        const char* id;
        const char* parent;
    } cases[] = {{"c", "dd"}, {"tc", "t"}, {"c2", "after"}, {"c3", "dd2"}};
    // The parent is checked as well as the tag: a caption moved out of its drop-down or into the
    // surrounding table would keep its name but fail here.
    for (const auto& c : cases) {
        Node* n = ById(page, c.id);
        ASSERT_NE(n, nullptr) << c.id;
        EXPECT_EQ(n->tag(), "caption") << c.id;
        EXPECT_EQ(Id(n->parent()), c.parent) << c.id;
    }
    EXPECT_EQ(ById(page, "n"), nullptr) << "a comment stays a comment";
    EXPECT_EQ(ById(page, "c")->InnerText(), u"acc");
    // The caption and the popup; nothing was lost and no wrapper was added.
    EXPECT_EQ(ById(page, "dd")->ElementChildCount(), 2u);
    // The serialised form names the caption as it is, and a fragment parses it back.
    EXPECT_NE(SerializeNode(ById(page, "dd"), true, nullptr).find("<caption id=\"c\""), std::string::npos);
    // A table's parsing rules would reject a caption in this place, so the context tag "widget"
    // must let it through and keep the element after it too.
    auto parsed = ParseFragment("<caption id=f>x</caption><b>y</b>", "widget");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0]->tag(), "caption");
    for (Node* n : parsed)
        n->Release();
    // An editable drop-down's value is its caption's text, or the chosen option's value.
    Node* dd = ById(page, "dd");
    EXPECT_EQ(ControlValue(dd).ToString(), u"acc");
    EXPECT_TRUE(SetControlValue(dd, Value::String(u"new")));
    EXPECT_EQ(ById(page, "c")->InnerText(), u"new");
}

TEST(Markup, HtmlRoundTripsChineseAndEscapes)
{
    FakeHost host;
    Page page(&host);
    // The text is already in the form the serialiser writes: lower-case tags, double quotes, & and
    // < and > as entities, no end tag for br and img. That is why input and output can be compared
    // byte for byte.
    const std::string inner = U8(u8"<b class=\"k\">宠物 &amp; &lt;猫&gt;</b><br><img src=\"a.png\">");
    page.Load(U8(u8"<div id=d>") + inner + "</div>");
    Node* d = ById(page, "d");
    // The flag chooses between the content alone and the content with the element's own tag. With
    // its tag, the id comes back in quotes although the page wrote it without.
    EXPECT_EQ(SerializeNode(d, false), inner);
    EXPECT_EQ(SerializeNode(d, true), "<div id=\"d\">" + inner + "</div>");
    // In inner text the entities are plain characters, br is a line break, and the image adds
    // nothing.
    EXPECT_EQ(d->InnerText(), Utf8ToUtf16(U8(u8"宠物 & <猫>\n")));
    // Inside a quoted value both '"' and '&' must be escaped. A bare quote would end the attribute
    // early when the markup is parsed again.
    d->SetAttribute("title", u"a\"b&c");
    EXPECT_NE(SerializeNode(d, true).find("title=\"a&quot;b&amp;c\""), std::string::npos);
}

TEST(Markup, MalformedAndDeepInputStaysBounded)
{
    FakeHost host;
    Page page(&host);
    // 3000 rounds of a div and a span ask for 6000 levels of nesting, with one letter of text at
    // the very bottom.
    std::string deep;
    for (int i = 0; i < 3000; ++i)
        deep += "<div><span>";
    deep += "x";
    page.Load(deep);
    size_t depth = 0;
    ForEachElementBelow(page.root(), [&](Node* n) {
        // Counts the element itself and all its ancestors up to the top, so d is its level in the
        // tree.
        size_t d = 0;
        for (Node* p = n; p; p = p->parent())
            ++d;
        depth = std::max(depth, d);
        return false;
    });
    // Nesting is cut off at a fixed depth, which protects code that walks the tree recursively.
    // The letter from the bottom must still be found, so what lies beyond the cap is kept and not
    // thrown away.
    EXPECT_LE(depth, 100u);
    EXPECT_NE(SerializeNode(page.root(), true).find('x'), std::string::npos);
    Layout layout;
    layout.Update(page, 300);
    // Broken tags, misplaced table parts, character references out of range, style text with
    // unbalanced braces and absurd sizes. Nothing is expected of the result; loading and laying
    // out must merely come to an end without a crash.
    const char* junk[] = {"<",
                          "<<<>>></",
                          "<table><td><tr></table></td>",
                          "<p \"=''>&#xFFFFFFFF;&#0;",
                          "\0\0<a",
                          "<style>}{@media{{{</style><div style='behavior:'>",
                          "<style>a{width:-5px;display:table-cell;float:left;position:absolute}</style><a>x<table><a>",
                          "<div style='width:999999999px;font-size:-3px;padding:1e9px'>x</div>"};
    // The same page and layout serve every sample, so whatever one of them leaves behind has to be
    // cleared by the next load.
    for (const char* j : junk) {
        page.Load(j);
        layout.Update(page, 300);
    }
    // A selector built to backtrack for ever is refused or cut short.
    std::string longSel;
    for (int i = 0; i < 40; ++i)
        longSel += "div ";
    // 40 divs and a span make 41 parts, too many, and the parser answers with null. The later
    // selector has 32 parts and still parses, so there the matcher has to limit its own work.
    EXPECT_EQ(Selector::Parse(longSel + "span"), nullptr);
    page.Load(deep);
    std::string hard = "p ";
    for (int i = 0; i < 30; ++i)
        hard += "div ";
    auto sel = Selector::Parse(hard + "span");  // no p above: every span backtracks through the divs
    ASSERT_NE(sel, nullptr);
    // A tenth of the 33001 characters is 3300, exactly 300 rounds of the 11-character pair, still
    // nested more deeply than the cap.
    page.Load(deep.substr(0, deep.size() / 10));
    // There is no p in the page, so an empty result is correct. Getting it in reasonable time is
    // the point: a matcher that tried every choice of 30 divs among so many ancestors would not
    // finish.
    EXPECT_TRUE(SelectAll(page.root(), *sel).empty());
}

TEST(Node, InsertCloneDetachAndCounts)
{
    // Compared with the count after the inner block. The host, the page and both remaining
    // references end inside that block, so an equal count shows that no node leaked.
    const size_t before = Node::LiveCount();
    {
        FakeHost host;
        Page page(&host);
        page.Load("<ul id=l><li id=a>A</li>text<li id=b>B</li></ul>");
        Node* l = ById(page, "l");
        // Tag and attribute names are given in upper case on purpose; the id is then found under
        // the name "id".
        Node* fresh = Node::NewElement("LI");
        fresh->SetAttribute("ID", u"c");
        fresh->SetInnerText(u"C");
        // The index counts elements and skips the text between them, so 1 means after a, although
        // the list already has three children with the text.
        ASSERT_TRUE(l->InsertChild(fresh, 1));  // element index: between a and b
        EXPECT_EQ(Id(l->ElementChild(1)), "c");
        EXPECT_EQ(fresh->ElementIndex(), 1u);
        // l is the parent of fresh, and an element inside its own descendant would form a loop.
        // The refusal must leave the tree unchanged.
        EXPECT_FALSE(fresh->InsertChild(l, 0));  // would make a cycle
        // Gives back the reference from NewElement. The list holds its own, so the element stays
        // in the tree.
        fresh->Release();

        // A copy of the whole subtree with the same markup but a uid of its own. It belongs to no
        // page and is released by hand near the end. Changing the text in the copy must not reach
        // the original.
        Node* copy = l->Clone();
        EXPECT_EQ(SerializeNode(copy, true), SerializeNode(l, true));
        EXPECT_NE(copy->uid(), l->uid());
        copy->ElementChild(0)->SetInnerText(u"changed");
        EXPECT_EQ(l->ElementChild(0)->InnerText(), u"A");

        // A detached element lives while somebody uses it.
        Node* b = ById(page, "b");
        // Detaching gives up the tree's reference. Without this one b would be freed by Detach and
        // the checks after it would read freed memory.
        b->AddRef();
        b->Detach();
        // a and c remain; b has left the list.
        EXPECT_EQ(l->ElementChildCount(), 2u);
        EXPECT_TRUE(Node::IsLive(b));
        EXPECT_EQ(b->parent(), nullptr);
        EXPECT_EQ(b->OwnerPage(), nullptr);
        // Read before the release, after which b may no longer be touched. IsLive is then given
        // the old pointer just to look it up, and the uid must lead nowhere.
        const uint32_t uid = b->uid();
        b->Release();
        EXPECT_FALSE(Node::IsLive(b));
        EXPECT_EQ(Node::FromUid(uid), nullptr);

        // An element still in use survives its page's reload and then the page itself.
        Node* a = ById(page, "a");
        a->AddRef();
        // Loading replaces the whole tree. The extra reference keeps a and its text readable,
        // while pointers to other old elements, such as l, must not be used from here on.
        page.Load("<p>new</p>");
        EXPECT_TRUE(Node::IsLive(a));
        EXPECT_EQ(a->InnerText(), u"A");
        a->Release();
        copy->Release();
    }
    EXPECT_EQ(Node::LiveCount(), before);
}

TEST(Selector, Table)
{
    FakeHost host;
    Page page(&host);
    page.Load(
        "<div id=root class='box big'>"
        "<input id=r1 type=radio name=sex value=m><input id=r2 type=radio name=sex value=f>"
        "<input id=r3 type=radio name=other>"
        "<ul id=u><li id=l1 class=item>1</li><li id=l2 class='item last'>2</li></ul>"
        "<p id=p lang=zh-CN title=\"hello world\">x</p></div>");
    // :checked reads the element's state bits, so the state is set by hand; the markup itself
    // checks nothing.
    ById(page, "l2")->set_state(STATE_CHECKED);
    // A null list means the parser must refuse the selector, an empty one that it parses but
    // matches nothing. "DIV#ROOT" shows the difference: the tag matches in any case but the id
    // does not. "[title~=world]" finds one word of "hello world", and "[lang|=zh]" accepts "zh-CN"
    // because a '-' follows the prefix. An unknown pseudo-class, an open bracket and an empty part
    // of a list are all refused.
    struct Case {
        const char* selector;
        const char* ids;  // expected, in document order
    } cases[] = {
        {"[type='radio'][name='sex']", "r1 r2"},
        {"[type=\"radio\"]", "r1 r2 r3"},
        {"input[name]", "r1 r2 r3"},
        {"#u > li", "l1 l2"},
        {"div li.item", "l1 l2"},
        {".item.last", "l2"},
        {"li:first-child", "l1"},
        {"li:checked", "l2"},
        {"li:not-a-pseudo", nullptr},
        {"li + li", "l2"},
        {"input ~ ul", "u"},
        {"[title~=world]", "p"},
        {"[lang|=zh]", "p"},
        {"[id^=r][id$='2']", "r2"},
        {"[title*='lo w']", "p"},
        {"#r1, #l1", "r1 l1"},
        {"DIV#ROOT", ""},  // ids compare exactly, tags without case
        {"div#root", "root"},
        {"p[", nullptr},
        {"", nullptr},
        {"a,,b", nullptr},
    };
    for (const auto& c : cases) {
        auto sel = Selector::Parse(c.selector);
        if (!c.ids) {
            EXPECT_EQ(sel, nullptr) << c.selector;
            continue;
        }
        ASSERT_NE(sel, nullptr) << c.selector;
        std::string got;
        // Joins the ids in the order SelectAll returns them, so the comparison checks the order
        // and the absence of duplicates as well as the matches.
        for (Node* n : SelectAll(page.root(), *sel))
            got += (got.empty() ? "" : " ") + Id(n);
        EXPECT_EQ(got, c.ids) << c.selector;
    }
}

TEST(Styles, BehaviourNamesComeFromTheCascadeAndMedia)
{
    // The master sheet belongs to the class and not to a page. It must be set before the load that
    // is to use it, and the last line of this test empties it so that later tests do not inherit
    // its rules.
    Page::SetMasterCss("panel { behavior: master-one; } #m { behavior: from-master; }");
    FakeHost host;
    // a.css is linked and brings in b.css, so the behaviour of #imp depends on the loader
    // following an import from a linked sheet.
    host.files["a.css"] = "@import url(b.css); .cmd { behavior: command }";
    host.files["b.css"] = "#imp { behavior: imported }";
    Page page(&host);
    // p1 gets its behaviour from the master sheet alone, while p2 has a page rule against it. The
    // element "two" names two behaviours in one value. The missing sheet must not stop the ones
    // after it from being read.
    page.Load(
        "<head><link rel=stylesheet href=a.css><link rel=stylesheet href=missing.css>"
        "<style>#p2 { behavior: page-wins } @media contrast-screen { #hc { behavior: contrast } }"
        "@media screen { #sc { behavior: plain } }</style></head>"
        "<body><panel id=p1></panel><panel id=p2></panel><div id=m></div><span id=c class=cmd></span>"
        "<span id=two style='behavior: tabs accesskeys'></span><i id=imp></i><b id=hc></b><b id=sc></b></body>");
    // Asks whether the host was told to attach this behaviour to this element. It looks at the
    // whole record, so the record is cleared before the second half of the test.
    auto has = [&](const char* id, const char* name) {
        return std::find(host.attached.begin(), host.attached.end(),
                         std::make_pair(std::string(id), std::string(name))) != host.attached.end();
    };
    EXPECT_TRUE(has("p1", "master-one"));
    EXPECT_TRUE(has("p2", "page-wins"));
    // The behaviours of one element come from the winning value alone; those of a rule that lost
    // are not added to them.
    EXPECT_FALSE(has("p2", "master-one"));
    EXPECT_TRUE(has("m", "from-master"));
    EXPECT_TRUE(has("c", "command"));
    EXPECT_TRUE(has("two", "tabs"));
    EXPECT_TRUE(has("two", "accesskeys"));
    EXPECT_TRUE(has("imp", "imported"));
    // The page starts with a medium that "screen" applies to and "contrast-screen" does not.
    EXPECT_TRUE(has("sc", "plain"));
    EXPECT_FALSE(has("hc", "contrast"));
    EXPECT_NE(std::find(host.requested.begin(), host.requested.end(), "missing.css"), host.requested.end());

    host.attached.clear();
    // The type is set before the load because behaviours are attached while loading, and the rules
    // are chosen by the medium in force then. The two outcomes are now the other way round.
    page.SetMediaType("contrast-screen");
    page.Load(
        "<style>@media contrast-screen { #hc { behavior: contrast } } @media screen { #sc { behavior: plain } "
        "}</style><b id=hc></b><b id=sc></b>");
    EXPECT_TRUE(has("hc", "contrast"));
    EXPECT_FALSE(has("sc", "plain"));

    // Run-time styles win; a behaviour is attached once per element.
    Node* sc = ById(page, "sc");
    // The style is added after loading, so AttachBehaviors is called by hand to pick it up. The
    // second call finds the same name already attached, which is why the count stays at one.
    sc->runtime_styles()["behavior"] = "late";
    page.AttachBehaviors(sc);
    page.AttachBehaviors(sc);
    EXPECT_EQ(
        std::count(host.attached.begin(), host.attached.end(), std::make_pair(std::string("sc"), std::string("late"))),
        1);
    Page::SetMasterCss("");
}

TEST(Styles, MissingImagesAreAskedForOnce)
{
    FakeHost host;
    // These bytes are no real picture, and the page still returns them unchanged: it stores what
    // the host gave it and leaves decoding to others.
    host.files["ok.png"] = "PNG";
    Page page(&host);
    page.Load("<img src=ok.png><img src=gone.png><img src=ok.png>");
    ASSERT_NE(page.Image("ok.png"), nullptr);
    EXPECT_EQ(*page.Image("ok.png"), "PNG");
    EXPECT_EQ(page.Image("gone.png"), nullptr);
    // Two elements name this picture, yet the host sees a single request.
    EXPECT_EQ(std::count(host.requested.begin(), host.requested.end(), "ok.png"), 1);
}

TEST(Events, SinkThenBubbleAndStopWhenHandled)
{
    FakeHost host;
    Page page(&host);
    page.Load("<div id=outer><p id=mid><b id=inner>x</b></p></div>");
    std::vector<std::string> trace;
    int tags[4] = {0, 1, 2, 3};
    // A handler entry carries a function, a tag handed back to the caller, and a mask of the
    // events it wants. The function stays null because invoke below does the calling; the tag
    // points at the number by which invoke recognises the handler.
    auto entry = [&](int i, uint32_t mask) { return HandlerEntry{nullptr, &tags[i], mask}; };
    page.window_handlers().push_back(entry(0, 0x100));
    ById(page, "outer")->handlers().push_back(entry(1, 0x100));
    ById(page, "inner")->handlers().push_back(entry(2, 0x100));
    ById(page, "mid")->handlers().push_back(entry(3, 0x01));  // mouse only: never sees 0x100
    // No handler has the number -1, so the first dispatch runs the whole way down and up again.
    int stopAt = -1;
    // "v" marks the way down to the target and "^" the way back. Window handlers have no owner
    // element, hence the null check. The handler to stop at claims the event on the way up alone;
    // on the way down it returns false like the rest.
    auto invoke = [&](const HandlerEntry& h, Node* owner, bool sinking) {
        const int who = *static_cast<int*>(h.tag);
        trace.push_back(std::string(sinking ? "v" : "^") + (owner ? Id(owner) : "window"));
        return who == stopAt && !sinking;
    };
    EXPECT_FALSE(page.Dispatch(ById(page, "inner"), 0x100, invoke));
    // The window comes first on the way down and last on the way up. mid lies between outer and
    // inner but is missing, as its mask does not include 0x100.
    const std::vector<std::string> all = {"vwindow", "vouter", "vinner", "^inner", "^outer", "^window"};
    EXPECT_EQ(trace, all);
    trace.clear();
    stopAt = 1;
    // The handler with number 1 sits on outer. The trace ends there after five of the six calls,
    // since a handled event does not go on to the window.
    EXPECT_TRUE(page.Dispatch(ById(page, "inner"), 0x100, invoke));
    EXPECT_EQ(trace.back(), "^outer");
    EXPECT_EQ(trace.size(), 5u);
}

TEST(Events, HandlerMayRemoveTheRoute)
{
    FakeHost host;
    Page page(&host);
    page.Load("<div id=outer><b id=inner>x</b></div>");
    int tag = 0;
    ById(page, "inner")->handlers().push_back({nullptr, &tag, 0x100});
    ById(page, "outer")->handlers().push_back({nullptr, &tag, 0x100});
    // Kept for comparison. After the page is reloaded the pointer may no longer be followed, but
    // it may still be compared with the owner.
    Node* inner = ById(page, "inner");
    // inner handles first on the way up and reloads the page, which removes outer while outer's
    // handler is still to come. Dispatch therefore has to hold on to its route, or check it,
    // before each further call. The event counts as not handled, as both handlers return false.
    auto invoke = [&](const HandlerEntry&, Node* owner, bool sinking) {
        if (!sinking && owner == inner)
            page.Load("<p>gone</p>");  // frees the whole old tree
        return false;
    };
    EXPECT_FALSE(page.Dispatch(inner, 0x100, invoke));
}

TEST(Layout, BoxesComeFromLitehtml)
{
    FakeHost host;
    // The width of b comes from a linked file, so this also shows that sheets fetched by the page
    // reach litehtml.
    host.files["box.css"] = "#b { width: 50px; height: 10px }";
    Page page(&host);
    page.Load(
        "<link rel=stylesheet href=box.css><body style='margin:0'>"
        "<div id=a style='width:100px;height:20px;padding:5px;border:1px solid red;margin:3px'>x</div>"
        "<div id=b></div><div id=c>c</div></body>");
    Layout layout;
    layout.Update(page, 400);
    ElementBoxes a, b, c;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "a"), a));
    // The four boxes grow outwards: 100 wide, plus 5 of padding on both sides is 110, plus 1 of
    // border is 112, plus 3 of margin is 118. The body has no margin, so the border box starts at
    // x = 3, right after the element's own margin.
    EXPECT_EQ(a.content.width, 100);
    EXPECT_EQ(a.content.height, 20);
    EXPECT_EQ(a.padding.width, 110);
    EXPECT_EQ(a.border.width, 112);
    EXPECT_EQ(a.margin.width, 118);
    EXPECT_EQ(a.border.x, 3);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "b"), b));
    EXPECT_EQ(b.content.width, 50);  // from the linked sheet
    // b has no margin of its own and starts where a's margin box ends.
    EXPECT_EQ(b.border.y, a.margin.y + a.margin.height);
    // Run-time styles take part; a changed page is laid out again.
    ById(page, "b")->runtime_styles()["display"] = "none";
    layout.Update(page, 400);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "c"), c));
    EXPECT_EQ(c.border.y, a.margin.y + a.margin.height);
    // A null element has no boxes; the call answers false.
    EXPECT_FALSE(layout.BoxesOf(nullptr, c));
}

// A drop-down's caption lays out as an element of its own under the page's rules for captions,
// though it stands outside any table; its text keeps the caption's line height, not the row's.
TEST(Layout, ADropDownsCaptionHasItsOwnBoxAndStyle)
{
    FakeHost host;
    Page page(&host);
    // The row's line height of 28 pixels would be inherited by the caption if the rule "widget
    // caption" did not match it. The heights of 18 checked below therefore show that the rule
    // applied. The second caption sits in a real table for comparison.
    page.Load(
        "<style>#row { height: 28px; line-height: 28px } widget { display: inline-block; width: 80px; height: 18px }"
        " widget caption { display: block; height: 18px; line-height: 18px; overflow: hidden }</style>"
        "<body style='margin:0'><div id=row><widget id=dd type=select-dropdown><caption id=c>x</caption>"
        "<popup type=select></popup></widget></div><table id=t><caption id=tc>title</caption><tr><td>1</td></tr>"
        "</table></body>");
    Layout layout;
    layout.Update(page, 400);
    ElementBoxes list, caption, table;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "dd"), list));
    ASSERT_TRUE(layout.BoxesOf(ById(page, "c"), caption));
    EXPECT_EQ(caption.content.height, 18);
    // Same origin as the drop-down's content box: the caption starts at the top left of its parent
    // and is not pushed down by the row.
    EXPECT_EQ(caption.content.y, list.content.y);
    EXPECT_EQ(caption.content.x, list.content.x);
    // The page's own markup keeps the caption's name.
    EXPECT_NE(SerializeNode(ById(page, "dd"), true).find("<caption id=\"c\""), std::string::npos);
    EXPECT_TRUE(layout.BoxesOf(ById(page, "tc"), table)) << "a table's caption lays out as the table's";
}

// Every element's boxes as one line each, in document order.
std::vector<std::string> AllBoxes(Page& page, const Layout& layout)
{
    std::vector<std::string> lines;
    ForEachElementBelow(page.root(), [&](Node* n) {
        ElementBoxes b;
        // Elements without boxes are left out, so one that appears or disappears changes the
        // number of lines and two layouts compare unequal. The uid is not part of the line.
        if (layout.BoxesOf(n, b)) {
            lines.push_back(n->tag() + " " + std::to_string(b.margin.x) + "," + std::to_string(b.margin.y) + " " +
                            std::to_string(b.content.x) + "," + std::to_string(b.content.y) + " " +
                            std::to_string(b.content.width) + "x" + std::to_string(b.content.height));
        }
        return false;
    });
    return lines;
}

TEST(Layout, AnotherViewSizeGivesWhatAFreshLayoutGives)
{
    std::string rows;
    for (int i = 0; i < 12; ++i)
        rows += "<div style='height:20px'>row " + std::to_string(i) + "</div>";
    // Contains what a change of width or height can disturb: a percentage width with wrapping
    // text, a float, a full-width table, a scrolling box and a paragraph after it.
    const std::string body =
        "<body style='margin:0'><div id=m>m</div><div style='width:50%'>half of the view, wrapping its words</div>"
        "<div style='float:right;width:30%'>float</div><table width=100%><tr><td>a cell</td><td>another cell</td>"
        "</tr></table><div id=list style='overflow:auto;height:100px'>" +
        rows + "</div><p>after the list</p></body>";
    // Without media queries the document flows again; with one it is made anew.
    const struct {
        // A media query on the width can change which rules apply, so the three sheets cover a
        // page without one, a page with one, and a page whose sheet has a plain media type.
        const char* sheet;
        int narrowWidth;  // of #m in a view up to 250 pixels wide
    } pages[] = {{"<style>#m { width: 10px }</style>", 10},
                 {"<style>#m { width: 10px } @media (max-width: 250px) { #m { width: 40px } }</style>", 40},
                 {"<style media=screen>#m { width: 10px }</style>", 10}};
    for (const auto& p : pages) {
        FakeHost host;
        Page page(&host);
        page.Load(p.sheet + body);
        const uint32_t list = ById(page, "list")->uid();
        Layout layout;
        layout.Update(page, 300, 300);
        // Twelve rows of 20 pixels are 240 high in a box of 100, so offsets up to 140 are possible
        // and 60 survives every size below.
        layout.ScrollTo(list, 60);
        // Starting from 300 by 300, the steps change both sides, go back, then change the height
        // alone and the width alone. Widths 200 and 240 fall under the 250-pixel query, 300 does
        // not.
        const struct {
            int width, height;
        } sizes[] = {{200, 250}, {300, 300}, {300, 120}, {240, 120}};
        for (const auto& size : sizes) {
            ASSERT_TRUE(layout.Update(page, size.width, size.height)) << size.width;
            // The reference result: a layout that has never seen another size. It knows nothing of
            // the earlier scrolling and must be given the same offset, while the layout under test
            // has to have kept it.
            Layout fresh;
            fresh.Update(page, size.width, size.height);
            fresh.ScrollTo(list, 60);
            EXPECT_EQ(AllBoxes(page, layout), AllBoxes(page, fresh))
                << p.sheet << " " << size.width << "x" << size.height;
            EXPECT_EQ(layout.height(), fresh.height());
            ElementBoxes m;
            ASSERT_TRUE(layout.BoxesOf(ById(page, "m"), m));
            EXPECT_EQ(m.content.width, size.width <= 250 ? p.narrowWidth : 10) << p.sheet;
        }
        // Repeats the last size of the table, and the page has not changed since.
        EXPECT_FALSE(layout.Update(page, 240, 120)) << "nothing changed";
    }
}

// A layout is skipped only when nothing changed: every kind of change since the last one, made
// on the page or on another, is laid out as a fresh layout would, and a repeated call is not.
TEST(Layout, EveryChangeSinceTheLastLayoutIsLaidOut)
{
    const char* const kPage =
        "<style>.wide { width: 150px } :checked { height: 30px }</style><body style='margin:0'>"
        "<div id=a style='width:50px;height:10px'>a</div><div id=b>text</div><div id=c></div></body>";
    // Each entry makes one kind of change on a freshly loaded page. A new way of changing a page
    // needs an entry here, since a change the layout fails to notice would leave the old boxes in
    // place.
    const struct {
        const char* what;
        std::function<void(Page&)> change;
    } changes[] = {
        {"attribute", [](Page& p) { ById(p, "a")->SetAttribute("class", u"wide"); }},
        {"attribute removed", [](Page& p) { ById(p, "a")->RemoveAttribute("style"); }},
        {"attributes cleared", [](Page& p) { ById(p, "a")->ClearAttributes(); }},
        {"text", [](Page& p) { ById(p, "b")->children()[0]->set_text(u"a much longer text that wraps around"); }},
        {"inner text", [](Page& p) { ById(p, "c")->SetInnerText(u"now with text"); }},
        {"state", [](Page& p) { ById(p, "c")->set_state(STATE_CHECKED); }},
        {"run-time style", [](Page& p) { ById(p, "a")->runtime_styles()["width"] = "80px"; }},
        {"child added",
         [](Page& p) {
             Node* d = Node::NewElement("div");
             // The text is set before the node joins the page, so what the layout has to notice is
             // the arrival of the child.
             d->SetInnerText(u"new");
             ById(p, "c")->AppendChild(d);
             // The tree holds its own reference after AppendChild; this one came from NewElement.
             d->Release();
         }},
        {"child removed", [](Page& p) { ById(p, "b")->Detach(); }},
        {"children cleared", [](Page& p) { ById(p, "a")->ClearChildren(); }},
        {"media type", [](Page& p) { p.SetMediaType("contrast-screen"); }},
        {"new page", [](Page& p) { p.Load("<body><div style='height:70px'>other</div></body>"); }},
    };
    for (const auto& c : changes) {
        FakeHost host;
        Page page(&host);
        page.Load(kPage);
        Layout layout;
        layout.Update(page, 200, 100);
        // Guards the check after the change: if Update answered true every time, the test would
        // prove nothing.
        EXPECT_FALSE(layout.Update(page, 200, 100)) << c.what << ": nothing changed yet";
        c.change(page);
        EXPECT_TRUE(layout.Update(page, 200, 100)) << c.what;
        Layout fresh;
        // Laid out from nothing after the change, so it cannot hold anything stale. The older
        // layout must agree with it box for box and in total height.
        fresh.Update(page, 200, 100);
        EXPECT_EQ(AllBoxes(page, layout), AllBoxes(page, fresh)) << c.what;
        EXPECT_EQ(layout.height(), fresh.height()) << c.what;
        EXPECT_FALSE(layout.Update(page, 200, 100)) << c.what << ": laid out already";
    }
    // A change on another page leaves this one as it was, laid out the same.
    FakeHost host;
    // Both pages have the same markup and host. A change count kept for all pages together,
    // without a look at which page changed, would make the layout of the first page run again.
    Page page(&host), other(&host);
    page.Load(kPage);
    other.Load(kPage);
    Layout layout;
    layout.Update(page, 200, 100);
    const std::vector<std::string> before = AllBoxes(page, layout);
    ById(other, "a")->SetAttribute("class", u"wide");
    EXPECT_FALSE(layout.Update(page, 200, 100));
    EXPECT_EQ(AllBoxes(page, layout), before);
    // Arrived images are measured by flowing the page again, once.
    layout.Reflow();
    EXPECT_TRUE(layout.Update(page, 200, 100));
    EXPECT_EQ(AllBoxes(page, layout), before);
    EXPECT_FALSE(layout.Update(page, 200, 100));
}

TEST(Layout, FollowsTheMediaType)
{
    FakeHost host;
    Page page(&host);
    // The three rules have equal weight, so the last one whose medium applies wins. Under "screen"
    // that is 20, under "contrast-screen" 30; a result of 10 would mean that neither media block
    // was read.
    const char* html =
        "<style>#a { width: 10px } @media contrast-screen { #a { width: 30px } } @media screen { #a { width: 20px } }"
        "</style><div id=a>x</div>";
    page.Load(html);
    Layout layout;
    ElementBoxes a;
    layout.Update(page, 300);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "a"), a));
    EXPECT_EQ(a.content.width, 20);
    page.SetMediaType("contrast-screen");
    // The page is loaded again under the new type, while the layout object stays the same and must
    // not reuse what it made for the old medium.
    page.Load(html);
    layout.Update(page, 300);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "a"), a));
    EXPECT_EQ(a.content.width, 30);
}

// Records what the layout asks of its container for style sheets, and what it was given.
class ImportRecorder : public PageContainer {
public:
    std::vector<std::pair<std::string, bool>> asked;  // (url, text handed over)

    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override
    {
        // The base class fills in the text or leaves it empty to refuse the import, so it has to
        // run before the outcome is recorded. The address is noted as litehtml passes it in.
        PageContainer::import_css(text, url, baseurl);
        asked.emplace_back(url, !text.empty());
    }
    // Counts just the requests that were answered with text. Refused imports are in the list too,
    // with false.
    int Given(const std::string& url) const
    {
        return static_cast<int>(std::count(asked.begin(), asked.end(), std::make_pair(url, true)));
    }
};

TEST(Layout, StyleImportsStopAtCyclesAndAtTheDepthLimit)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* head;
        std::map<std::string, int> given;   // how often each sheet's text reaches litehtml
        std::map<std::string, int> widths;  // element id -> width its sheet gives
    };
    // In the first case a.css is handed over once and its import of itself is answered with
    // nothing; its own rule still applies. Addresses in the lists are written as the importing
    // sheet spells them, so "b.css" appears without its folder in the case with folders, and
    // "./a.css" must be given zero times because it is the sheet being read.
    const Case cases[] = {
        {"a sheet importing itself",
         {{"a.css", "@import url(a.css); #a { width: 11px }"}},
         "<link rel=stylesheet href=a.css>",
         {{"a.css", 1}},
         {{"a", 11}}},
        {"two sheets importing each other",
         {{"a.css", "@import url(b.css); #a { width: 11px }"}, {"b.css", "@import 'a.css'; #b { width: 12px }"}},
         "<link rel=stylesheet href=a.css>",
         {{"a.css", 1}, {"b.css", 1}},
         {{"a", 11}, {"b", 12}}},
        {"a cycle entered from a style block",
         {{"a.css", "@import url(b.css); #a { width: 11px }"}, {"b.css", "@import url(a.css); #b { width: 12px }"}},
         "<style>@import url(a.css);</style>",
         {{"a.css", 1}, {"b.css", 1}},
         {{"a", 11}, {"b", 12}}},
        // Two roads to one sheet are no cycle: it comes once along each.
        {"a diamond",
         {{"a.css", "@import url(b.css); @import url(c.css);"},
          {"b.css", "@import url(d.css);"},
          {"c.css", "@import url(d.css);"},
          {"d.css", "#d { width: 14px }"}},
         "<link rel=stylesheet href=a.css>",
         {{"a.css", 1}, {"b.css", 1}, {"c.css", 1}, {"d.css", 2}},
         {{"d", 14}}},
        // Imports lead from the sheet that names them; "./a.css" in css/b.css is css/a.css again.
        {"a cycle through a folder",
         {{"css/a.css", "@import url(b.css); #a { width: 11px }"},
          {"css/b.css", "@import url(./a.css); #b { width: 12px }"}},
         "<link rel=stylesheet href=css/a.css>",
         {{"css/a.css", 1}, {"b.css", 1}, {"./a.css", 0}},
         {{"a", 11}, {"b", 12}}},
        // c5.css is held (linked on its own) but five imports below c0.css is too deep.
        {"a chain deeper than four imports",
         {{"c0.css", "@import url(c1.css);"},
          {"c1.css", "@import url(c2.css);"},
          {"c2.css", "@import url(c3.css);"},
          {"c3.css", "@import url(c4.css);"},
          {"c4.css", "@import url(c5.css); #d { width: 14px }"},
          {"c5.css", "#a { width: 15px }"}},
         "<link rel=stylesheet href=c0.css><link rel=stylesheet href=c5.css>",
         {{"c0.css", 1}, {"c4.css", 1}, {"c5.css", 1}},
         {{"d", 14}, {"a", 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.files = c.files;
        Page page(&host);
        // The body is the same for all cases. Elements whose sheet plays no part in a case are
        // simply not measured.
        page.Load(std::string("<head>") + c.head +
                  "</head><body><div id=a></div><div id=b></div><div id=d></div></body>");
        ImportRecorder recorder;
        Layout layout;
        // Has to be set before the first update, because the imports are asked for while the
        // document is being made.
        layout.SetContainer(&recorder);
        layout.Update(page, 300);
        for (const auto& [url, times] : c.given)
            EXPECT_EQ(recorder.Given(url), times) << url;
        for (const auto& [id, width] : c.widths) {
            ElementBoxes box;
            ASSERT_TRUE(layout.BoxesOf(ById(page, id.c_str()), box)) << id;
            EXPECT_EQ(box.content.width, width) << id;
        }
        // The layout only borrows the recorder, which is a local variable, so it is taken away
        // again while both still exist.
        layout.SetContainer(nullptr);
    }
}

TEST(Styles, UnclosedCommentsAreCutOff)
{
    struct Case {
        std::string in;
        std::string out;
    } sheets[] = {
        {" /* never closed", " "},
        {"a { b: c } /* x */ d { e: f } /*", "a { b: c } /* x */ d { e: f } "},
        {"/**/ /*/", "/**/ "},
        {"a { b: c }", "a { b: c }"},
    };
    for (const Case& c : sheets) {
        std::string css = c.in;
        // Works in place. Text that has no open comment must come out unchanged, as the last row
        // shows.
        DropUnclosedStyleComment(css);
        EXPECT_EQ(css, c.out) << c.in;
    }
    Case markups[] = {
        {"<p>/* text</p><style> /* a</style><STYLE media=x>b /* c */ /*</STYLE>",
         "<p>/* text</p><style> </style><STYLE media=x>b /* c */ </STYLE>"},
        {"<styles>/*</styles><style>a{} /* to the end", "<styles>/*</styles><style>a{} "},
        {"<style", "<style"},
    };
    for (const Case& c : markups) {
        std::string markup = c.in;
        DropUnclosedStyleComments(markup);
        EXPECT_EQ(markup, c.out) << c.in;
    }
}

// litehtml reads a style text that opens a comment it never closes for ever.
TEST(Layout, StyleTextWithAnUnclosedCommentIsLaidOut)
{
    // Style text reaches litehtml from a block in the page, from a linked sheet and from an
    // import, and each road needs the cut. Every case has a second, sound sheet after the broken
    // one.
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        const char* head;
    } cases[] = {
        {"style block", {}, "<style> /* never closed</style><style>#a { width: 11px }</style>"},
        {"linked sheet",
         {{"a.css", " /* never closed"}, {"b.css", "#a { width: 11px }"}},
         "<link rel=stylesheet href=a.css><link rel=stylesheet href=b.css>"},
        {"imported sheet",
         {{"a.css", " /* never closed"}, {"b.css", "#a { width: 11px }"}},
         "<style>@import url(a.css); @import url(b.css);</style>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        host.files = c.files;
        Page page(&host);
        page.Load(std::string("<head>") + c.head + "</head><body><div id=a></div></body>");
        Layout layout;
        layout.Update(page, 300);
        ElementBoxes box;
        ASSERT_TRUE(layout.BoxesOf(ById(page, "a"), box));
        // Reached only if the layout came to an end at all; the width then shows that the sheet
        // after the broken one was still read.
        EXPECT_EQ(box.content.width, 11);
    }
}

// A sheet that imports another many times over, down a chain, would be followed exponentially
// often; the imports below one sheet are cut off after as many as the page loader follows.
TEST(Layout, StyleImportsFanningOutStayBounded)
{
    FakeHost host;
    const char* names[] = {"a", "b", "c", "d"};
    // a imports b 40 times, b imports c 40 times and c imports d 40 times. Followed without a
    // limit that would be 40 * 40 * 40 = 64000 readings of d.css.
    for (int i = 0; i < 3; ++i) {
        std::string text;
        for (int k = 0; k < 40; ++k)
            text += std::string("@import url(") + names[i + 1] + ".css);";
        host.files[std::string(names[i]) + ".css"] = text;
    }
    host.files["d.css"] = "#d { width: 14px }";
    Page page(&host);
    // The loader stops before d.css along the chain; linked on its own, the page holds it.
    page.Load("<link rel=stylesheet href=a.css><link rel=stylesheet href=d.css><div id=d></div>");
    ImportRecorder recorder;
    Layout layout;
    layout.SetContainer(&recorder);
    layout.Update(page, 300);
    // Counts the sheets that were handed over with text; the flag adds 1 for each and 0 for a
    // refusal.
    int given = 0;
    for (const auto& a : recorder.asked)
        given += a.second;
    // Two sheets are linked directly, and at most 64 imports may be answered with text.
    EXPECT_LE(given, 2 + 64);
    // One delivery comes from the link, so a second proves that the chain was followed to its end
    // before the limit was reached.
    EXPECT_GE(recorder.Given("d.css"), 2);  // depth first: the first road reaches it
    ElementBoxes box;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "d"), box));
    EXPECT_EQ(box.content.width, 14);
    layout.SetContainer(nullptr);
}

TEST(Controls, KindsAndValues)
{
    FakeHost host;
    Page page(&host);
    // The kind can come from the tag, from the type attribute or from "multiple". A custom widget
    // with type=select counts as a list that takes one choice, and a hidden input and a plain span
    // are no controls.
    page.Load(
        "<input id=e value=v><input id=pw type=password><input id=n type=number value=7><input id=h type=hidden>"
        "<input id=cb type=checkbox><button id=b>B</button><a id=a href=x>a</a><progress id=p value=30></progress>"
        "<select id=s><option value=1>one</option><option value=x2>two</option></select>"
        "<select id=m multiple></select><widget id=w type=select><option>t</option></widget><span id=none>s</span>");
    struct Case {
        const char* id;
        uint32_t kind;
    } kinds[] = {{"e", kCtlEdit},      {"pw", kCtlPassword},      {"n", kCtlNumeric},      {"h", kCtlNo},
                 {"cb", kCtlCheckbox}, {"b", kCtlButton},         {"a", kCtlHyperlink},    {"p", kCtlProgress},
                 {"s", kCtlDropDown},  {"m", kCtlSelectMultiple}, {"w", kCtlSelectSingle}, {"none", kCtlNo}};
    for (const auto& c : kinds)
        EXPECT_EQ(ControlKindOf(ById(page, c.id)), c.kind) << c.id;

    // Values are read from text, so "7" arrives as an integer and not as the string.
    EXPECT_TRUE(ControlValue(ById(page, "n")) == Value::Int(7));
    EXPECT_TRUE(ControlValue(ById(page, "s")).type == Value::T_UNDEFINED);  // nothing chosen yet
    EXPECT_TRUE(SetControlValue(ById(page, "s"), Value::String(u"x2")));
    EXPECT_TRUE(ControlValue(ById(page, "s")) == Value::String(u"x2"));
    // The option's value is the text "1" in the markup, and setting the integer 1 finds it. The
    // option chosen before has to lose its checked state.
    EXPECT_TRUE(SetControlValue(ById(page, "s"), Value::Int(1)));
    EXPECT_EQ(ById(page, "s")->ElementChild(1)->state() & STATE_CHECKED, 0u);  // one choice at a time
    // No option has the value 3. The call reports failure and leaves the earlier choice alone,
    // which the next line verifies.
    EXPECT_FALSE(SetControlValue(ById(page, "s"), Value::Int(3)));
    EXPECT_TRUE(ControlValue(ById(page, "s")) == Value::Int(1));
    SetControlValue(ById(page, "cb"), Value::Bool(true));
    EXPECT_TRUE(ControlValue(ById(page, "cb")) == Value::Bool(true));
    // For an element that is no control, setting a value writes its text.
    SetControlValue(ById(page, "none"), Value::Int(5));
    EXPECT_EQ(ById(page, "none")->InnerText(), u"5");
}

TEST(Value, FromStringTable)
{
    // "TRUE" matches in any case, "12a" fails because the number does not reach the end of the
    // text, and " 1" stays text because of its blank. 99999999999 is too large for 32 bits and
    // becomes a real number.
    struct Case {
        std::u16string text;
        Value want;
    } cases[] = {
        {u"12", Value::Int(12)},
        {u"-7", Value::Int(-7)},
        {u"12.5", Value::Float(12.5)},
        {u"TRUE", Value::Bool(true)},
        {u"false", Value::Bool(false)},
        {u"", Value::String(u"")},
        {u"12a", Value::String(u"12a")},
        {u" 1", Value::String(u" 1")},
        {u"99999999999", Value::Float(99999999999.0)},
        {u"北京", Value::String(u"北京")},
    };
    // The comparison requires the same type on both sides, so Int(12) in place of Float(12) would
    // fail.
    for (const auto& c : cases)
        EXPECT_TRUE(Value::FromString(c.text) == c.want) << Utf16ToUtf8(c.text);
    EXPECT_EQ(Value::Int(-3).ToString(), u"-3");
}

TEST(Layout, StatesAndAttributesReachTheSheetsAsPseudoClasses)
{
    FakeHost host;
    Page page(&host);
    // The first rule gives every div 10 by 5, so an element keeps this size until its own
    // pseudo-class applies. #e changes its height and not its width, which tells it apart from the
    // others.
    page.Load(
        "<style>div { width: 10px; height: 5px } #a:hover { width: 50px } #b:checked { width: 60px }"
        "#c:disabled { width: 70px } #d:focus { width: 80px } #e:current { height: 9px }</style>"
        "<div id=a></div><div id=b></div><div id=c disabled></div><div id=d></div><div id=e></div>");
    Layout layout;
    layout.Update(page, 300);
    ElementBoxes box;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "a"), box));
    EXPECT_EQ(box.content.width, 10);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "c"), box));
    EXPECT_EQ(box.content.width, 70);  // from the attribute, at load
    // Four different states on four elements are set before one single update, so each
    // pseudo-class must be matched against its own element.
    ById(page, "a")->set_state(STATE_HOVER);
    ById(page, "b")->set_state(STATE_CHECKED);
    ById(page, "d")->set_state(STATE_FOCUS);
    ById(page, "e")->set_state(STATE_CURRENT);
    EXPECT_TRUE(layout.Update(page, 300));  // a state change is a change of the layout
    const struct {
        const char* id;
        int width, height;
    } want[] = {{"a", 50, 5}, {"b", 60, 5}, {"c", 70, 5}, {"d", 80, 5}, {"e", 10, 9}};
    for (const auto& w : want) {
        ASSERT_TRUE(layout.BoxesOf(ById(page, w.id), box)) << w.id;
        EXPECT_EQ(box.content.width, w.width) << w.id;
        EXPECT_EQ(box.content.height, w.height) << w.id;
    }
    // Clearing the state has to undo the style: the rule for :hover no longer applies and the
    // width falls back to 10.
    ById(page, "a")->set_state(0);
    layout.Update(page, 300);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "a"), box));
    EXPECT_EQ(box.content.width, 10);
    EXPECT_FALSE(layout.Update(page, 300));  // nothing changed: the layout stands
}

TEST(Layout, HitTestFindsTheDeepestElementAndHiddenOnesHaveNoBoxes)
{
    FakeHost host;
    Page page(&host);
    // outer has 10 pixels of padding, so inner covers x 10 to 110 and y 10 to 30, and the bold
    // word begins at its top left corner.
    page.Load(
        "<body style='margin:0'><div id=outer style='padding:10px;width:100px'><p id=inner "
        "style='margin:0;height:20px'>"
        "<b id=word>hit</b></p></div><div id=gone style='display:none'><span id=below>x</span></div></body>");
    Layout layout;
    layout.Update(page, 300);
    // (12, 12) lies on the word, (90, 15) is to its right but still in the paragraph, and (3, 3)
    // is in the padding of outer. At each point the innermost element there wins.
    EXPECT_EQ(layout.HitTest(12, 12), ById(page, "word")->uid());
    EXPECT_EQ(layout.HitTest(90, 15), ById(page, "inner")->uid());
    EXPECT_EQ(layout.HitTest(3, 3), ById(page, "outer")->uid());
    EXPECT_NE(layout.HitTest(250, 200), 0u);  // below everything: still the page
    ElementBoxes box;
    // display:none takes the element and whatever it contains out of the layout, so the child has
    // no boxes either, although it has no such style itself.
    EXPECT_FALSE(layout.BoxesOf(ById(page, "gone"), box));
    EXPECT_FALSE(layout.BoxesOf(ById(page, "below"), box));
}

// A list of twenty 20-pixel rows in a 100-pixel box that scrolls, with a row below the box.
std::string ScrollingList(const char* overflow)
{
    // Row i has the id "r" + i and starts at 20 * i within the content, which makes 400 pixels in
    // all. The tests below work out their expected positions from this.
    std::string rows;
    for (int i = 0; i < 20; ++i)
        rows += "<div id=r" + std::to_string(i) + " style='height:20px'>row</div>";
    return std::string("<body style='margin:0'><div id=list style='overflow:") + overflow +
           ";height:100px;width:200px;padding:0'>" + rows +
           "</div><div id=after style='height:20px'>after</div></body>";
}

TEST(Layout, OverflowingElementsScrollTheirContent)
{
    FakeHost host;
    Page page(&host);
    page.Load(ScrollingList("auto"));
    Layout layout;
    layout.Update(page, 300, 300);
    const uint32_t list = ById(page, "list")->uid();
    ScrollState s;
    ASSERT_TRUE(layout.ScrollOf(list, s));
    // 400 pixels of content in a view of 100 leave 300 as the largest offset.
    EXPECT_EQ(s.content, 400);
    EXPECT_EQ(s.view.height, 100);
    EXPECT_EQ(s.Most(), 300);
    // Any element inside the box leads to the box that scrolls it; an element outside one gives 0.
    EXPECT_EQ(layout.ScrollerFor(ById(page, "r5")), list);
    EXPECT_EQ(layout.ScrollerFor(ById(page, "after")), 0u);

    // Rows move up by the offset; what lies outside the box is hidden from the mouse.
    EXPECT_TRUE(layout.ScrollTo(list, 50));
    ElementBoxes r3, after;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "r3"), r3));
    // Row 3 starts at 60 in the content, and 60 - 50 = 10.
    EXPECT_EQ(r3.border.y, 10);
    ASSERT_TRUE(layout.BoxesOf(ById(page, "after"), after));
    EXPECT_EQ(after.border.y, 100);  // the box keeps its height
    // Point 15 plus the offset 50 is 65 in the content, inside row 3. Point 105 would be 155,
    // inside row 7, if the box did not clip its content.
    EXPECT_EQ(layout.HitTest(20, 15), ById(page, "r3")->uid());
    EXPECT_EQ(layout.HitTest(20, 105), ById(page, "after")->uid());  // not row 7 behind the box's edge

    // Held within the range, and kept across a new layout of the same page.
    EXPECT_TRUE(layout.ScrollTo(list, 1000));
    ASSERT_TRUE(layout.ScrollOf(list, s));
    EXPECT_EQ(s.top, 300);
    // The offset is already 300, and false says that nothing moved.
    EXPECT_FALSE(layout.ScrollTo(list, 300));
    // A state change makes the page be styled again, and the scroll offset must not be lost over
    // it. Nor may it be lost when the width changes a few lines below.
    ById(page, "r0")->set_state(ById(page, "r0")->state() | STATE_HOVER);
    layout.Update(page, 300, 300);
    ASSERT_TRUE(layout.ScrollOf(list, s));
    EXPECT_EQ(s.top, 300);
    ElementBoxes last;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "r19"), last));
    // The last row starts at 380 in the content and 380 - 300 = 80, so it ends exactly at the
    // lower edge of the box.
    EXPECT_EQ(last.border.y, 80);
    layout.Update(page, 280, 300);  // laid out anew
    ASSERT_TRUE(layout.ScrollOf(list, s));
    EXPECT_EQ(s.top, 300);
    // A negative offset is raised to 0, and true is returned because that is a move from 300.
    EXPECT_TRUE(layout.ScrollTo(list, -5));
    ASSERT_TRUE(layout.ScrollOf(list, s));
    EXPECT_EQ(s.top, 0);
}

TEST(Layout, RowsScrolledAboveTheBoxDoNotCoverWhatLiesThere)
{
    FakeHost host;
    Page page(&host);
    // ScrollingList brings its own body tag, which is cut off here so that the head can be placed
    // before the list. The list then covers y 40 to 140.
    page.Load("<body style='margin:0'><div id=head style='height:40px'>head</div>" +
              ScrollingList("auto").substr(std::string("<body style='margin:0'>").size()));
    Layout layout;
    layout.Update(page, 300, 300);
    const uint32_t list = ById(page, "list")->uid();
    EXPECT_EQ(layout.HitTest(20, 45), ById(page, "r0")->uid());
    // Row 4 now spans y 20 to 40 and row 5 starts at 40. A point at y = 30 lies in row 4's moved
    // box and in the head, and the head must win because the list clips what leaves it.
    layout.ScrollTo(list, 100);  // rows 0 to 4 now lie over the head
    EXPECT_EQ(layout.HitTest(20, 30), ById(page, "head")->uid());
    EXPECT_EQ(layout.HitTest(20, 45), ById(page, "r5")->uid());
}

TEST(Layout, ScrollBarTrackAndThumbFollowTheOffset)
{
    FakeHost host;
    Page page(&host);
    page.Load(ScrollingList("scroll"));
    Layout layout;
    layout.Update(page, 300, 300);
    const uint32_t list = ById(page, "list")->uid();
    Box track, thumb;
    ASSERT_TRUE(layout.ScrollBar(list, track, thumb));
    // The bar lies inside the element's 200 pixels, along its right edge.
    EXPECT_EQ(track.x, 200 - Layout::kScrollBarWidth);
    EXPECT_EQ(track.width, Layout::kScrollBarWidth);
    EXPECT_EQ(track.y, 0);
    EXPECT_EQ(track.height, 100);
    // The view shows 100 of 400 pixels, so the thumb takes 100 * 100 / 400 = 25 of the track and
    // has 75 left to move in.
    EXPECT_EQ(thumb.height, 25);  // a quarter of the content shows
    EXPECT_EQ(thumb.y, 0);
    // The answer is the scrolling element when the point is on its bar, and 0 beside the bar or
    // below the box.
    EXPECT_EQ(layout.ScrollBarAt(195, 50), list);
    EXPECT_EQ(layout.ScrollBarAt(100, 50), 0u);
    EXPECT_EQ(layout.ScrollBarAt(195, 150), 0u);

    layout.ScrollTo(list, 150);
    ASSERT_TRUE(layout.ScrollBar(list, track, thumb));
    // 150 of 300 is half of 75, and 37.5 is cut to 37.
    EXPECT_EQ(thumb.y, 37);  // halfway along the free 75 pixels
    // The reverse direction: a thumb position along the track becomes a scroll offset. At 75 the
    // thumb is at its end, and a position beyond that is held at the largest offset.
    EXPECT_EQ(layout.ThumbToTop(list, 75), 300);
    EXPECT_EQ(layout.ThumbToTop(list, 0), 0);
    EXPECT_EQ(layout.ThumbToTop(list, 500), 300);

    // "auto" without overflow does not scroll; "hidden" never does, but it clips.
    page.Load(
        "<body style='margin:0'><div id=a style='overflow:auto;height:100px'><p id=p style='margin:0'>x</p>"
        "</div><div id=h style='overflow:hidden;height:10px'><div id=tall style='height:50px'>t</div></div>"
        "</body>");
    layout.Update(page, 300, 300);
    ScrollState s;
    EXPECT_FALSE(layout.ScrollOf(ById(page, "a")->uid(), s));
    EXPECT_FALSE(layout.ScrollOf(ById(page, "h")->uid(), s));
    EXPECT_TRUE(layout.Scrollers().empty());
    Box clip;
    // The clip comes from an ancestor. tall is cut to the 10 pixels of its parent, whereas the
    // parent is not clipped by its own overflow.
    ASSERT_TRUE(layout.ClipOf(ById(page, "tall"), clip));
    EXPECT_EQ(clip.height, 10);
    EXPECT_FALSE(layout.ClipOf(ById(page, "h"), clip));
    EXPECT_NE(layout.HitTest(5, 30), ById(page, "tall")->uid());
}

TEST(Layout, ChineseTextWrapsBetweenCharacters)
{
    FakeHost host;
    Page page(&host);
    // The text holds no blanks, so line breaks have to be found between the characters. At 12
    // pixels each, five fit into 60 pixels; the second div has two characters and gives the height
    // of one line.
    page.Load(
        U8(u8"<body style='margin:0;font-size:12px'><div id=d style='width:60px'>一二三四五六七八九十一二三四五六，"
           u8"七八九十。</div><div id=one style='width:60px'>一二</div></body>"));
    Layout layout;
    layout.Update(page, 300);
    ElementBoxes d, one;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "d"), d));
    ASSERT_TRUE(layout.BoxesOf(ById(page, "one"), one));
    EXPECT_EQ(d.content.width, 60);
    EXPECT_GE(d.content.height, 4 * one.content.height);  // 5 characters a line: four lines and more
}

// Records the words litehtml draws and where.
class TextRecorder : public PageContainer {
public:
    struct Word {
        std::string text;
        int x, y;
    };
    std::vector<Word> words;

    // Keeps the text and position without calling the base class, so nothing is painted and no
    // real drawing surface is needed.
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr, litehtml::web_color,
                   const litehtml::position& pos) override
    {
        words.push_back({text, pos.x, pos.y});
    }
};

// On a box five characters wide the sixth character starts a new line; a closing mark there stays
// with the character before it, which moves down with it.
TEST(Layout, AClosingMarkNeverStartsALine)
{
    struct Case {
        const char* text;
        const char* starts;  // the first words of the lines after the first, each ended by "|"
    };
    // In the second row the comma would be the sixth character. It forms one word with the
    // character before it, so the first line ends after four characters and the second starts with
    // both. The same then happens to the question mark. In the third row two closing marks in
    // succession stay together with their character.
    const Case cases[] = {
        {u8"一二三四五六七", u8"六|"},     {u8"你发起挑战，要应战吗？", u8"战，|吗？|"},
        {u8"一二三四五。”六", u8"五。”|"}, {u8"一二三四五！", u8"五！|"},
        {u8"ab一二三四，五", u8"四，|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeHost host;
        Page page(&host);
        page.Load(U8(
            (std::string(u8"<body style='margin:0;font-size:12px'><div style='width:60px'>") + c.text + "</div></body>")
                .c_str()));
        TextRecorder recorder;
        Layout layout;
        // The recorder must be in place before the update, because the container takes part in
        // measuring the text as well as in drawing it.
        layout.SetContainer(&recorder);
        layout.Update(page, 300);
        // The clip box is far taller than the few lines, so no line is left out of the record.
        layout.Draw(0, 0, 0, Box{0, 0, 300, 600});
        layout.SetContainer(nullptr);
        ASSERT_FALSE(recorder.words.empty());
        const int top = recorder.words.front().y;
        std::string starts;
        for (const TextRecorder::Word& word : recorder.words) {
            // The body has no margin, so x = 0 is the left edge and a word there begins a line.
            // Comparing with the height of the first word leaves out the first line.
            if (word.x == 0 && word.y != top)
                starts += word.text + "|";
        }
        EXPECT_EQ(starts, U8(c.starts));
    }
}

// A check box or radio button sits on the middle of its label's line, not above the text.
TEST(Layout, CheckBoxesSitBesideTheMiddleOfTheirLabels)
{
    // Both kinds must behave alike; the line is higher than the control, so a box placed at the
    // top of the line would show clearly.
    for (const char* type : {"checkbox", "radio"}) {
        SCOPED_TRACE(type);
        FakeHost host;
        Page page(&host);
        page.Load(std::string("<body style='margin:0;font-size:12px'><div style='height:22px;line-height:22px'>"
                              "<input type=") +
                  type + " id=box><span id=label style='display:inline-block'>label</span></div></body>");
        Layout layout;
        layout.Update(page, 300);
        ElementBoxes box, label;
        ASSERT_TRUE(layout.BoxesOf(ById(page, "box"), box));
        ASSERT_TRUE(layout.BoxesOf(ById(page, "label"), label));
        const int boxMiddle = box.border.y + box.border.height / 2;
        const int labelMiddle = label.content.y + label.content.height / 2;
        // Two pixels are allowed for rounding and for the text's own metrics. The message prints
        // both positions and heights, which is what one needs to see when it fails.
        EXPECT_LE(std::abs(boxMiddle - labelMiddle), 2) << "box " << box.border.y << "+" << box.border.height
                                                        << ", label " << label.content.y << "+" << label.content.height;
    }
}

TEST(Layout, InitialControlStatesComeFromTheMarkup)
{
    FakeHost host;
    Page page(&host);
    // The options are left without end tags, so the second one must end the first and still keep
    // its "selected".
    page.Load(
        "<input type=checkbox id=c checked><select id=s><option value=1>a<option value=2 selected>b</select>"
        "<button id=b disabled>x</button>");
    EXPECT_TRUE(ControlValue(ById(page, "c")) == Value::Bool(true));
    // The chosen option's value is read from the text "2" and arrives as an integer.
    EXPECT_TRUE(ControlValue(ById(page, "s")) == Value::Int(2));
    EXPECT_NE(ById(page, "b")->state() & STATE_DISABLED, 0u);
}

TEST(Layout, StyleBackgroundsAreAskedForOnceAndSizeImages)
{
    // A 2x1 picture, written by the decoder's library itself.
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    unsigned char px[] = {255, 0, 0, 255, 0, 0, 255, 255};
    ASSERT_TRUE(ilTexImage(2, 1, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, px));
    // The buffer is larger than two pixels can need. ilSaveL returns the number of bytes written,
    // and the string is cut to that; a failure returns 0 and is caught by the check for an empty
    // string.
    std::string png(4096, '\0');
    png.resize(ilSaveL(IL_PNG, &png[0], static_cast<ILuint>(png.size())));
    ilDeleteImages(1, &id);
    ASSERT_FALSE(png.empty());
    FakeHost host;
    host.files["bg.png"] = png;
    host.files["pic.png"] = png;
    Page page(&host);
    page.Load(
        "<div id=d style='background-image:url(bg.png);height:4px'></div><img id=i src=pic.png>"
        "<div style='background-image:url(none.png)'>x</div>");
    EXPECT_EQ(std::count(host.requested.begin(), host.requested.end(), "bg.png"), 0);  // only layout meets it
    Layout layout;
    layout.Update(page, 300);
    // A reference to the container's own set, in which layout notes the pictures it needed and did
    // not have. The caller has to fetch and clear them.
    std::set<std::string>& missing = layout.container().missing_images();
    EXPECT_EQ(missing.count("bg.png"), 1u);
    EXPECT_EQ(missing.count("none.png"), 1u);
    EXPECT_EQ(missing.count("pic.png"), 0u);  // fetched at load
    // Copied before the clear, since clearing empties the very set that missing refers to.
    std::vector<std::string> urls(missing.begin(), missing.end());
    missing.clear();
    // The first call brings in a new picture and says so. The second finds that both names were
    // asked for already, including the one the host does not have.
    EXPECT_TRUE(page.FetchImages(urls));
    EXPECT_FALSE(page.FetchImages(urls));  // asked once per load
    EXPECT_EQ(std::count(host.requested.begin(), host.requested.end(), "none.png"), 1);
    ASSERT_NE(page.Image("bg.png"), nullptr);
    ElementBoxes box;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "i"), box));
    // Two by one, the size of the picture written above; this one came with the page, so the first
    // layout could use it.
    EXPECT_EQ(box.content.width, 2);  // an image without a size takes its picture's
    EXPECT_EQ(box.content.height, 1);
}

TEST(Styles, ReferencesOfASheetLeadFromTheSheet)
{
    // ".." after "css/" removes that folder, giving "img/pic.png". A relative sheet keeps further
    // ".." steps, as nobody knows what lies above; below the root they are dropped. The query and
    // fragment of the sheet play no part, while the query of the reference stays. "//cdn/pic.png"
    // takes the sheet's scheme if it has one. A sheet address without a path gets a '/' before the
    // reference.
    const struct Case {
        const char* sheet;
        const char* reference;
        const char* page;  // as the page names it
    } cases[] = {
        {"", "pic.png", "pic.png"},
        {"site.css", "img/pic.png", "img/pic.png"},
        {"/css/site.css", "pic.png", "/css/pic.png"},
        {"css/site.css", " img/pic.png ", "css/img/pic.png"},
        {"../css/site.css", "pic.png", "../css/pic.png"},
        {"css/site.css", "../img/./pic.png", "img/pic.png"},
        {"css/site.css", "../../pic.png", "../pic.png"},
        {"/css/site.css", "../../pic.png", "/pic.png"},
        {"css/site.css?v=2#top", "pic.png?x=1", "css/pic.png?x=1"},
        {"css/site.css", "/root.png", "/root.png"},
        {"css/site.css", "data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
        {"css/site.css", "http://other/pic.png", "http://other/pic.png"},
        {"http://site:8080/css/site.css", "../pic.png", "http://site:8080/pic.png"},
        {"http://site:8080/css/site.css", "/pic.png", "http://site:8080/pic.png"},
        {"http://site/css/site.css", "//cdn/pic.png", "http://cdn/pic.png"},
        {"//site:81/css/site.css", "//cdn/pic.png", "//cdn/pic.png"},
        {"//site:81/css/site.css", "/pic.png", "//site:81/pic.png"},
        {"http://site", "pic.png", "http://site/pic.png"},
        {"css/a/site.css", "..", "css/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetReference(c.sheet, c.reference), c.page) << c.sheet << " + " << c.reference;
}

TEST(Layout, ASheetsPicturesLeadFromTheSheetAndThePagesFromThePage)
{
    FakeHost host;
    // The sheet lies in another folder than the page and imports a neighbour, so the names in
    // more.css have to be resolved through two steps. A list picture is included because it is a
    // property of its own besides the backgrounds.
    host.files["../css/site.css"] =
        "@import url(more.css); #a { background-image: url(pic.png); height: 4px } #l { list-style-image: url(dot.png) "
        "}";
    host.files["../css/more.css"] = "#b { background: url(img/b.png) no-repeat; height: 4px }";
    Page page(&host);
    page.Load(
        "<head><link rel=stylesheet href=../css/site.css><style>#c { background-image: url(c.png) }</style></head>"
        "<body><div id=a></div><div id=b></div><div id=c>c</div>"
        "<div id=d style='background-image: url(d.png)'>d</div><ul><li id=l>x</li></ul></body>");
    Layout layout;
    layout.Update(page, 300);
    // No host file matches these pictures, so the set shows the names under which they would be
    // requested. Those of the style block and the style attribute stay as written.
    const std::set<std::string>& missing = layout.container().missing_images();
    EXPECT_EQ(missing,
              (std::set<std::string>{"../css/pic.png", "../css/img/b.png", "../css/dot.png", "c.png", "d.png"}));
    // The import is requested under the address that leads from the sheet, and once only.
    EXPECT_EQ(std::count(host.requested.begin(), host.requested.end(), "../css/more.css"), 1);
    // The base may name more than one sheet, separated by a line break. A null base means the page
    // itself, and the reference is returned as it is.
    EXPECT_EQ(PageContainer::PictureAddress("pic.png", "../css/site.css\n../css/more.css"), "../css/pic.png");
    EXPECT_EQ(PageContainer::PictureAddress("pic.png", nullptr), "pic.png");
}

// A 3x2 picture written by the decoder's library itself: top row red, green, blue, bottom row
// half-transparent white, then black, then clear.
std::string EncodeTestPicture(ILenum type)
{
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 0, 0, 255, 0, 0, 0, 0};
    ilTexImage(3, 2, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, px);
    // States that the first row of px is the top one. The tests expect red, green and blue in the
    // upper row of the decoded picture.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    std::string out(1 << 16, '\0');
    // ilSaveL reports the size it wrote. If the type cannot be written the result is an empty
    // string, and the tests that decode it fail.
    out.resize(ilSaveL(type, &out[0], static_cast<ILuint>(out.size())));
    ilDeleteImages(1, &id);
    return out;
}

// A 2x1 red GIF: screen descriptor (13 bytes), colour table (6), graphic control extension (8),
// frame descriptor at 27 (10), code size, one data sub-block, terminator, trailer.
const std::string kTinyGif(
    "GIF89a\x02\x00\x01\x00\xf0\x00\x00\xff\x00\x00\x00\x00\x00\x21\xf9\x04\x00\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x04\x0a\x00\x3b",
    43);

TEST(Picture, DecodesTheCommonFormatsAndRefusesJunk)
{
    const std::string png = EncodeTestPicture(IL_PNG), bmp = EncodeTestPicture(IL_BMP), jpg = EncodeTestPicture(IL_JPG);
    const std::string gif = kTinyGif;
    Picture p;
    ASSERT_TRUE(Picture::Decode(png, p));
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    // Read as a number, a pixel is alpha, red, green, blue from the highest byte down.
    EXPECT_EQ(p.pixels[0], 0xFFFF0000u);  // red, opaque, as blue-green-red-alpha bytes
    EXPECT_EQ(p.pixels[2], 0xFF0000FFu);
    // White at alpha 128 is stored as 255 * 128 / 255 = 128, or 80 hexadecimal, in each colour. By
    // the same rule the clear pixel becomes 0 as a whole.
    EXPECT_EQ(p.pixels[3], 0x80808080u);  // premultiplied
    EXPECT_EQ(p.pixels[5], 0u);
    EXPECT_FALSE(p.opaque);
    ASSERT_TRUE(Picture::Decode(bmp, p));
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 2);
    // Alpha is masked out here; the line is about the colour and the row order, as BMP files
    // usually store the bottom row first.
    EXPECT_EQ(p.pixels[1] & 0x00FFFFFFu, 0x0000FF00u);  // green, top row first
    ASSERT_TRUE(Picture::Decode(jpg, p));
    // JPEG loses detail, so its pixels are not compared, just its size and the lack of
    // transparency.
    EXPECT_EQ(p.width, 3);
    EXPECT_TRUE(p.opaque);
    ASSERT_TRUE(Picture::Decode(gif, p));
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 1);
    EXPECT_EQ(p.pixels[1], 0xFFFF0000u);
    // Headers that claim a giant picture are refused before anything is allocated for it.
    std::string giantPng = png, giantGif = gif, giantBmp = bmp;
    // PNG has width and height at byte 16, highest byte first; GIF has them at 6 in two bytes
    // each; BMP at 18, lowest byte first. The PNG and BMP now claim 65536 on each side, the GIF
    // 65535.
    giantPng.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));
    giantGif.replace(6, 4, "\xff\xff\xff\xff");
    giantBmp.replace(18, 8, std::string("\x00\x00\x01\x00\x00\x00\x01\x00", 8));
    const std::string junk[] = {"",       "not a picture", png.substr(0, 20), std::string(100, '\xff'),
                                giantPng, giantGif,        giantBmp};
    for (const std::string& j : junk) {
        EXPECT_FALSE(Picture::Decode(j, p));
        // p still held the picture decoded before the loop, so a refusal must also empty the
        // result and not leave an old picture in it.
        EXPECT_TRUE(p.empty());
    }
}

// DevIL keeps one global state (the bound image, its error stack), so decoding takes the decoder
// lock: pictures decoded on several threads at once come out exactly as decoded alone.
TEST(Picture, ThreadsDecodingAtOnceEachGetTheirOwnPicture)
{
    ilInit();
    const std::string inputs[] = {EncodeTestPicture(IL_PNG), EncodeTestPicture(IL_BMP), kTinyGif, "not a picture"};
    constexpr int kInputs = 4;
    // Decoded one after another on this thread, these are the results that the threads are
    // compared with.
    Picture alone[kInputs];
    bool decodedAlone[kInputs];
    for (int i = 0; i < kInputs; ++i)
        decodedAlone[i] = Picture::Decode(inputs[i], alone[i]);
    // Three of the inputs are sound and one is junk. The junk is there so that failures on one
    // thread happen while others are decoding.
    ASSERT_TRUE(decodedAlone[0] && decodedAlone[1] && decodedAlone[2] && !decodedAlone[3]);

    constexpr int kThreads = 4;
    constexpr int kRounds = 150;
    // Each thread writes to its own element and the counts are read after Join, so no lock is
    // needed.
    int wrong[kThreads] = {};
    felbix_test::Threads threads;
    for (int n = 0; n < kThreads; ++n) {
        ASSERT_TRUE(threads.Add([&, n] {
            for (int round = 0; round < kRounds; ++round) {
                // Shifted by the thread's number, so in any one round the four threads are on four
                // different inputs. A picture that strays to another thread then shows up as a
                // wrong size or wrong pixels.
                const int i = (n + round) % kInputs;
                Picture p;
                const bool ok = Picture::Decode(inputs[i], p);
                if (ok != decodedAlone[i] || p.width != alone[i].width || p.height != alone[i].height ||
                    p.pixels != alone[i].pixels || p.opaque != alone[i].opaque)
                    ++wrong[n];
            }
        }));
    }
    // The threads are all added first and released together, which makes their decoding overlap.
    threads.Start();
    threads.Join();
    for (int n = 0; n < kThreads; ++n)
        EXPECT_EQ(wrong[n], 0) << "thread " << n;
}

// Every case here reaches Picture::Decode as a page or the icon strips would hand it over: the
// kinds the program does not use, and headers of its kinds that are too short or claim too much,
// must be refused before the decoder's library sees them (several of its readers crash, hang or
// allocate gigabytes on such bytes).
TEST(Picture, OnlyTheProgramsKindsWithinTheSizeLimitReachTheDecoder)
{
    const std::string png = EncodeTestPicture(IL_PNG), bmp = EncodeTestPicture(IL_BMP), jpg = EncodeTestPicture(IL_JPG);
    const std::string& gif = kTinyGif;
    // FF C0 marks the frame header of a baseline JPEG, which holds the picture's size. Its place
    // depends on the tables written before it, so it is searched for and not assumed.
    const size_t sof = jpg.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    // The two bytes after the marker give the segment's length, highest byte first, counting
    // themselves but not the marker. sofEnd is therefore the first byte after the segment.
    const size_t sofEnd = sof + 2 + (size_t(uint8_t(jpg[sof + 2])) << 8 | uint8_t(jpg[sof + 3]));
    // Overwrites bytes in place, so the length of the file and the position of everything after
    // them stay the same.
    auto with = [](std::string s, size_t at, std::string_view bytes) { return s.replace(at, bytes.size(), bytes); };
    // Used for BMP, whose fields hold their lowest byte first: start of the pixels at 10, header
    // size at 14, width at 18, height at 22, coding at 30 and number of colours at 46. A negative
    // height means that the top row comes first, which is valid; 0x80000000 has no positive
    // counterpart in 32 bits and must be refused.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // Used for PNG: the chunk name IHDR stands at 12, width at 16 and height at 20. The header
    // chunk ends at 33, where one case inserts a chunk with a false length; the end chunk takes up
    // the last 12 bytes.
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // Used for GIF: screen width and height at 6 and 8, then in the frame descriptor at 27 its top
    // at 30 and its width at 32. A frame must lie within the screen. The same helper sets the
    // depth of a BMP at 28.
    auto le16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // Used for JPEG: counted from the marker, the height is at 5 and the width at 7. Byte 3 of the
    // file is the code of the first marker after the start, which two cases overwrite.
    auto be16 = [](uint32_t v) { return std::string{char(v >> 8), char(v)}; };
    // A second frame whose code size DevIL rejects, failing the whole file if it ever sees it.
    const std::string unreadableSecondFrame =
        gif.substr(0, 42) + std::string("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x0f\x02\x04\x0a\x00\x3b", 16);
    struct Case {
        const char* name;
        std::string bytes;
        int width;  // 0: refused
    };
    const Case cases[] = {
        {"PNG", png, 3},
        {"PNG 4097 wide", with(png, 16, be32(4097)), 0},
        {"PNG 65536 high", with(png, 20, be32(65536)), 0},
        {"PNG 0 wide", with(png, 16, be32(0)), 0},
        {"PNG cut inside its size", png.substr(0, 23), 0},
        {"PNG signature alone", png.substr(0, 8), 0},
        {"PNG without IHDR first", with(png, 12, "IDAT"), 0},
        {"PNG with a chunk claiming more than there is", png.substr(0, 33) + be32(4194311) + "tIME" + png.substr(33),
         0},
        {"PNG cut inside a chunk", png.substr(0, png.size() - 6), 0},
        {"PNG without its end chunk", png.substr(0, png.size() - 12), 0},
        {"BMP", bmp, 3},
        {"BMP top row first", with(bmp, 22, le32(uint32_t(-2))), 3},
        {"BMP 4097 wide", with(bmp, 18, le32(4097)), 0},
        {"BMP 65536 high top row first", with(bmp, 22, le32(uint32_t(-65536))), 0},
        {"BMP with the lowest height", with(bmp, 22, le32(0x80000000u)), 0},
        {"BMP with a negative width", with(bmp, 18, le32(uint32_t(-3))), 0},
        {"BMP with the old 12-byte header", with(bmp, 14, le32(12)), 0},
        {"BMP pixels past the end", with(bmp, 10, le32(0xFD0000D1u)), 0},
        {"BMP cut inside its size", bmp.substr(0, 25), 0},
        {"BMP run-length coded with 2^24 colours", with(with(bmp, 30, le32(1)), 46, le32(0xff000000u)), 0},
        {"BMP 7 bits deep", with(bmp, 28, le16(7)), 0},
        {"BMP with a coding Windows never writes", with(bmp, 30, le32(4)), 0},
        {"BMP with nibble run lengths at 24 bits", with(bmp, 30, le32(2)), 0},
        {"JPEG", jpg, 3},
        {"JPEG 4097 wide", with(jpg, sof + 7, be16(4097)), 0},
        {"JPEG 65535 high and wide", with(jpg, sof + 5, be16(65535) + be16(65535)), 0},
        {"JPEG cut before its frame header", jpg.substr(0, sof + 4), 0},
        {"JPEG scan before any frame header", with(jpg, 3, "\xda"), 0},
        {"JPEG with no marker after its start", with(jpg, 3, std::string(1, '\0')), 0},
        {"JPEG comment claiming more than there is", jpg.substr(0, sofEnd) + "\xff\xfe" + be16(32), 0},
        {"GIF", gif, 2},
        {"GIF87a", with(gif, 0, "GIF87a"), 2},
        {"GIF screen 4097 wide", with(gif, 6, le16(4097)), 0},
        {"GIF screen 65535 high", with(gif, 8, le16(65535)), 0},
        {"GIF frame wider than the screen", with(gif, 32, le16(4096)), 0},
        {"GIF frame below the screen", with(gif, 30, le16(9)), 0},
        {"GIF frame 0 wide", with(gif, 32, le16(0)), 0},
        {"GIF without a frame", gif.substr(0, 27) + ";", 0},
        {"GIF cut inside its frame", gif.substr(0, 40), 0},
        {"GIF screen descriptor alone", gif.substr(0, 13), 0},
        {"GIF whose later frame the decoder cannot read", unreadableSecondFrame, 2},
        {"Targa claiming 65535 x 65535",
         std::string("\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\x20\x00", 18), 0},
        {"ICNS with an endless element", "icns" + be32(16) + "ic08" + be32(4), 0},
        {"ICNS", "icns" + be32(24) + "ic08" + be32(16) + std::string(8, '\0'), 0},
        {"unknown bytes", std::string("\x00\x00\x01\x00\x01\x00\x02\x01\x00\x00\x01\x00\x20\x00", 14), 0},
        {"two bytes of a JPEG", "\xff\xd8", 0},
    };
    for (const Case& c : cases) {
        Picture p;
        // A width of 0 in the table stands for refusal, so one column gives both the expected
        // answer and the expected size.
        EXPECT_EQ(Picture::Decode(c.bytes, p), c.width != 0) << c.name;
        EXPECT_EQ(p.width, c.width) << c.name;
        if (c.width) {
            // One entry per pixel, with no padding at the end of the rows.
            EXPECT_EQ(p.pixels.size(), size_t(p.width) * p.height) << c.name;
        }
    }
}

}  // namespace
TEST(Layout, ALineBreakStartsANewLine)
{
    FakeHost host;
    Page page(&host);
    // The three divs hold the same characters with no, one and two breaks. At 400 pixels the text
    // fits on one line, so any further line comes from a br.
    page.Load(
        u8"<body style='margin:0'><div id=one>恭喜您留下您</div><div id=two>恭喜您<br>留下您</div>"
        u8"<div id=three>恭喜<br>您<br>留下您</div></body>");
    Layout layout;
    layout.Update(page, 400);
    ElementBoxes one, two, three;
    ASSERT_TRUE(layout.BoxesOf(ById(page, "one"), one));
    ASSERT_TRUE(layout.BoxesOf(ById(page, "two"), two));
    ASSERT_TRUE(layout.BoxesOf(ById(page, "three"), three));
    // Without this check three heights of 0 would satisfy both of the comparisons below.
    ASSERT_GT(one.content.height, 0);
    EXPECT_EQ(two.content.height, 2 * one.content.height);
    EXPECT_EQ(three.content.height, 3 * one.content.height);
}

}  // namespace hl
