// Events: behaviours named by style sheets, routing to the window's handler, focus, capture,
// timers, posted events, the test hook and the stock behaviours.
#include <algorithm>

#include "outside/htmlayout/tests/PageFixture.h"
#include "outside/htmlayout/tests/TestHook.h"
#include "testing/WaitFor.h"

namespace htmlayout_test {
namespace {

using htmlayout::dom::element;
namespace hook = htmlayout::hook;

// One record for each handler call. Mouse and focus records carry the target in both he and
// target, timer records carry the handler's own element in both, and behaviour events keep source
// and target apart.
struct Seen {
    std::string where;  // id of the handler's element, or "window"
    UINT group;
    UINT cmd;
    std::u16string he;
    std::u16string target;
};

// The probe is one object for the whole process, so it reaches the running test's vector through
// this pointer. While it is null, nothing is recorded.
std::vector<Seen>* g_seen = nullptr;

std::u16string IdOf(HELEMENT h)
{
    return h ? AttrOf(element(h), "id") : u"-";
}

// A behaviour named in the page's styles; it records what reaches it.
class probe : public htmlayout::behavior {
public:
    // The mask picks the event groups delivered to the probe, and the name is what the pages write
    // after "behavior:".
    probe() : behavior(HANDLE_MOUSE | HANDLE_FOCUS | HANDLE_TIMER | HANDLE_BEHAVIOR_EVENT, "probe") {}
    void attached(HELEMENT he) override
    {
        ++attaches;
        element e(he);
        // Only elements with a ticks attribute get a timer, so the other tests see no HANDLE_TIMER
        // records.
        if (e.get_attribute("ticks"))
            e.set_timer(5);
    }
    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        Record(he, HANDLE_MOUSE, p.cmd, p.target, p.target);
        // The sinking pass arrives as MOUSE_DOWN | SINKING, which does not equal MOUSE_DOWN, so
        // capture is taken and released only in the bubbling pass.
        if (p.cmd == MOUSE_DOWN && element(he).get_attribute("grab"))
            element(he).set_capture();
        if (p.cmd == MOUSE_UP && element(he).get_attribute("grab"))
            element(he).release_capture();
        return FALSE;
    }
    BOOL handle_focus(HELEMENT he, FOCUS_PARAMS& p) override
    {
        Record(he, HANDLE_FOCUS, p.cmd, p.target, p.target);
        return FALSE;
    }
    BOOL handle_timer(HELEMENT he) override
    {
        ++ticks;
        Record(he, HANDLE_TIMER, 0, he, he);
        // Ticks 1 and 2 return TRUE and keep the timer running; tick 3 returns FALSE. The count
        // belongs to the shared probe, not to an element.
        return ticks < 3;  // FALSE stops the timer
    }
    BOOL handle_event(HELEMENT he, BEHAVIOR_EVENT_PARAMS& p) override
    {
        Record(he, HANDLE_BEHAVIOR_EVENT, p.cmd, p.he, p.heTarget);
        // Consumes the event only at the named element and only while it sinks; a bubbling event
        // passes there untouched.
        return stopSinkingAt == IdOf(he) && (p.cmd & SINKING);
    }
    static void Record(HELEMENT he, UINT group, UINT cmd, HELEMENT src, HELEMENT target)
    {
        if (g_seen)
            g_seen->push_back({htmlayout::U16ToAnsi(IdOf(he)), group, cmd, IdOf(src), IdOf(target)});
    }
    // SetUp does not reset this one, so a test has to compare it with a value taken beforehand.
    int attaches = 0;
    int ticks = 0;
    std::u16string stopSinkingAt;
};
probe g_probe;

// Destroys its page's window from inside a mouse event.
class closer : public htmlayout::behavior {
public:
    closer() : behavior(HANDLE_MOUSE, "closer") {}
    BOOL handle_mouse(HELEMENT he, MOUSE_PARAMS& p) override
    {
        // Acts in the bubbling pass, when handlers on the ancestors are still waiting for their
        // turn, so the window disappears in the middle of a delivery.
        if (p.cmd == MOUSE_DOWN)
            DestroyWindow(element(he).get_element_hwnd(true));
        return FALSE;
    }
};
closer g_closer;

class WindowProbe : public htmlayout::event_handler {
public:
    WindowProbe() : event_handler(HANDLE_BEHAVIOR_EVENT) {}
    // The type still holds the SINKING bit, and the cast keeps it in the record. Returning FALSE
    // lets the event travel on.
    BOOL on_event(HELEMENT he, HELEMENT target, BEHAVIOR_EVENTS type, UINT_PTR) override
    {
        if (g_seen)
            g_seen->push_back({"window", HANDLE_BEHAVIOR_EVENT, static_cast<UINT>(type), IdOf(he), IdOf(target)});
        return FALSE;
    }
};

class EventsTest : public PageFixture {
protected:
    void SetUp() override
    {
        // The base creates m_hWnd, which the attach call below needs.
        PageFixture::SetUp();
        g_seen = &seen;
        // The probe outlives the tests, so what an earlier one left in it has to be cleared here.
        g_probe.ticks = 0;
        g_probe.stopSinkingAt.clear();
        HTMLayoutWindowAttachEventHandler(m_hWnd, &htmlayout::event_handler::element_proc, &window,
                                          HANDLE_BEHAVIOR_EVENT);
    }
    void TearDown() override
    {
        // Destroying the window can still call handlers, so the pointer to seen is cleared only
        // afterwards, while the vector is still alive.
        PageFixture::TearDown();
        g_seen = nullptr;
    }
    // Returns a filtered copy in order of arrival. Call it again after new events, since an
    // earlier result does not grow.
    std::vector<Seen> Window() const
    {
        std::vector<Seen> out;
        std::copy_if(seen.begin(), seen.end(), std::back_inserter(out),
                     [](const Seen& s) { return s.where == "window"; });
        return out;
    }
    std::vector<Seen> seen;
    WindowProbe window;
};

TEST_F(EventsTest, BehavioursFromTheStyleSheetGetTheirMouseEvents)
{
    const int before = g_probe.attaches;
    Load("<style>.p { behavior: probe }</style><div id=a class=p><b id=inner>x</b></div><i id=plain>y</i>");
    // Only the div matches .p, so loading the page attaches the probe once.
    EXPECT_EQ(g_probe.attaches, before + 1);
    ASSERT_TRUE(hook::RaiseClick(m_hWnd, "inner"));
    std::vector<UINT> cmds;
    for (const Seen& s : seen)
        if (s.group == HANDLE_MOUSE && s.where == "a" && s.target == u"inner")
            cmds.push_back(s.cmd);
    // The click lands on inner, yet its ancestor a hears press and release twice each: once on the
    // way down to the target and once on the way back up.
    EXPECT_EQ(cmds, (std::vector<UINT>{MOUSE_DOWN | SINKING, MOUSE_DOWN, MOUSE_UP | SINKING, MOUSE_UP}));
    seen.clear();
    hook::RaiseClick(m_hWnd, "plain");
    EXPECT_TRUE(seen.empty());  // not below the behaviour's element
    EXPECT_FALSE(hook::RaiseClick(m_hWnd, "nothing"));
}

TEST_F(EventsTest, ApplicationEventsSinkAndBubbleToTheWindowHandler)
{
    Load("<div id=outer><p id=mid><b id=inner>x</b></p></div>");
    element inner = ById("inner");
    inner.send_event(0x110, 0, inner);
    ASSERT_EQ(Window().size(), 2u);
    // 0x8110 is 0x110 with the SINKING bit 0x8000 added.
    EXPECT_EQ(Window()[0].cmd, 0x8110u);  // the window hears it first while it sinks...
    EXPECT_EQ(Window()[1].cmd, 0x110u);   // ...and last while it bubbles
    EXPECT_EQ(Window()[1].target, u"inner");

    // A handler on the way that takes the sinking event keeps it from everybody after it.
    seen.clear();
    // Setting the style on a loaded page attaches the probe at once. The window comes before outer
    // on the way down, so it still hears 0x8111; outer then consumes the event and the bubbling
    // 0x111 does not follow.
    ById("outer").set_style_attribute("behavior", L"probe");
    g_probe.stopSinkingAt = u"outer";
    inner.send_event(0x111, 0, inner);
    ASSERT_EQ(Window().size(), 1u);
    EXPECT_EQ(Window()[0].cmd, 0x8111u);
}

TEST_F(EventsTest, AHandlerMayDestroyTheWindow)
{
    Load("<div id=outer style='behavior: probe'><b id=x style='behavior: closer'>x</b></div>");
    // The window is gone after the press, but the click still counts as raised because x was
    // found.
    EXPECT_TRUE(hook::RaiseClick(m_hWnd, "x"));
    EXPECT_FALSE(IsWindow(m_hWnd));
    HELEMENT root = nullptr;
    EXPECT_EQ(HTMLayoutGetRootElement(m_hWnd, &root), HLDOM_INVALID_HWND);
}

TEST_F(EventsTest, PostedEventsArriveLater)
{
    Load("<b id=inner>x</b>");
    ById("inner").post_event(0x120);
    // Posting only queues the event; the handlers run when Pump dispatches messages.
    EXPECT_TRUE(Window().empty());
    Pump();
    ASSERT_EQ(Window().size(), 2u);
    EXPECT_EQ(Window()[1].cmd, 0x120u);
}

TEST_F(EventsTest, FocusMovesWithItsEvents)
{
    Load("<style>input { behavior: probe }</style><input id=a><input id=b>");
    ById("a").set_state(STATE_FOCUS);
    ById("b").set_state(STATE_FOCUS);
    std::vector<std::pair<std::string, UINT>> got;
    // Keeps the bubbling records in which the element hears about itself, dropping the sinking
    // duplicates.
    for (const Seen& s : seen)
        if (s.group == HANDLE_FOCUS && !(s.cmd & SINKING) && s.where == htmlayout::U16ToAnsi(s.target))
            got.emplace_back(s.where, s.cmd);
    // The order matters: a loses the focus before b gets it.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, UINT>>{{"a", FOCUS_GOT}, {"a", FOCUS_LOST}, {"b", FOCUS_GOT}}));
    EXPECT_FALSE(ById("a").get_state(STATE_FOCUS));
    EXPECT_EQ(element::focus_element(m_hWnd), ById("b"));
}

TEST_F(EventsTest, CaptureKeepsTheMouse)
{
    Load("<style>#g { behavior: probe }</style><b id=g grab=1>x</b><i id=other>y</i>");
    element g = ById("g");
    // Capture is set from outside here, before any press. Because g has the grab attribute, the
    // probe releases it again once MOUSE_UP arrives.
    HTMLayoutSetCapture(g);
    hook::RaiseClick(m_hWnd, "other");  // pressed elsewhere: still reaches the captured element
    bool reached = false;
    for (const Seen& s : seen)
        reached = reached || (s.where == "g" && s.cmd == MOUSE_UP);
    EXPECT_TRUE(reached);
}

TEST_F(EventsTest, TimersTickUntilTheHandlerStopsThem)
{
    Load("<style>#t { behavior: probe }</style><b id=t ticks=1>x</b>");
    felbix_test::WaitUntil([] { return g_probe.ticks >= 3; }, Pump);
    EXPECT_EQ(g_probe.ticks, 3);
    // Stopped for good: no tick over many of its 5 ms periods.
    felbix_test::KeepsHolding([] { return g_probe.ticks == 3; }, felbix_test::milliseconds(100), Pump);
    EXPECT_EQ(g_probe.ticks, 3);
}

TEST_F(EventsTest, HookRaisesSelectionPopupAndButtonClick)
{
    Load(
        "<select id=s><option id=o1 value=1>一</option><option id=o2 value=2>二</option></select>"
        "<span id=owner popup=#tip>item</span><div id=tip></div><button id=ok name=OK>OK</button>");
    ASSERT_TRUE(hook::RaiseSelection(m_hWnd, "s", "2"));
    // One selection gives two records at the window, sinking at index 0 and bubbling at index 1.
    ASSERT_EQ(Window().size(), 2u);
    EXPECT_EQ(Window()[1].cmd, static_cast<UINT>(SELECT_SELECTION_CHANGED));
    EXPECT_EQ(Window()[1].he, u"o2");  // the window hears the new option as source
    EXPECT_EQ(Window()[1].target, u"s");
    EXPECT_EQ(ById("s").get_value().get(0), 2);

    seen.clear();
    ASSERT_TRUE(hook::RaisePopupRequest(m_hWnd, "owner"));
    ASSERT_EQ(Window().size(), 2u);
    EXPECT_EQ(Window()[0].cmd, static_cast<UINT>(POPUP_REQUEST | SINKING));
    EXPECT_EQ(Window()[0].he, u"owner");
    // The popup attribute is a selector: #tip is resolved and the element found becomes the
    // target, with the owner as source.
    EXPECT_EQ(Window()[0].target, u"tip");
    EXPECT_FALSE(hook::RaisePopupRequest(m_hWnd, "ok"));  // no popup

    seen.clear();
    ASSERT_TRUE(hook::RaiseClick(m_hWnd, "ok"));
    ASSERT_FALSE(Window().empty());
    // Looks at the last record because the bubbling pass ends at the window, whatever else the
    // click raised before it.
    EXPECT_EQ(Window().back().cmd, static_cast<UINT>(BUTTON_CLICK));
    EXPECT_EQ(Window().back().target, u"ok");
}

TEST_F(EventsTest, ExpandableListNotifiesTheWindow)
{
    Load("<ul id=list style='behavior: expandable-list'><li id=i1>1</li><li id=i2><b id=deep>2</b></li></ul>");
    hook::RaiseClick(m_hWnd, "i1");
    hook::RaiseClick(m_hWnd, "deep");
    // These notices come as messages to the parent window, so they are in log and not in seen. The
    // first click gives one (i1 opens), the second gives two: i2 opens with wParam 1, then i1
    // closes with wParam 2. A click on deep counts for the item around it.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].wParam, 1u);
    EXPECT_EQ(log[0].id, u"i1");
    EXPECT_EQ(log[1].wParam, 1u);
    EXPECT_EQ(log[1].id, u"i2");
    EXPECT_EQ(log[2].wParam, 2u);
    EXPECT_EQ(log[2].id, u"i1");
    EXPECT_TRUE(ById("i2").get_state(STATE_CURRENT | STATE_EXPANDED));
    EXPECT_TRUE(ById("i1").get_state(STATE_COLLAPSED));
    EXPECT_FALSE(ById("i1").get_state(STATE_CURRENT));
}

TEST_F(EventsTest, CollapsibleListClosesTheCurrentItem)
{
    Load("<ul style='behavior: collapsible-list'><li id=i1>1</li></ul>");
    hook::RaiseClick(m_hWnd, "i1");
    EXPECT_TRUE(ById("i1").get_state(STATE_EXPANDED));
    hook::RaiseClick(m_hWnd, "i1");
    EXPECT_TRUE(ById("i1").get_state(STATE_COLLAPSED));
    EXPECT_FALSE(ById("i1").get_state(STATE_EXPANDED));
    // Two clicks, but just one message to the parent.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventsTest, GridsReportRowsAndSort)
{
    Load(
        "<table id=t style='behavior: sortable-grid'><tr id=h><th id=h0>name</th><th id=h1>n</th></tr>"
        "<tr id=r1><td>b</td><td>2</td></tr><tr id=r2><td id=c2>a</td><td>3</td></tr><tr "
        "id=r3><td>c</td><td>1</td></tr>"
        "</table>");
    hook::RaiseClick(m_hWnd, "c2");
    ASSERT_FALSE(Window().empty());
    EXPECT_EQ(Window()[0].cmd, static_cast<UINT>(TABLE_ROW_CLICK | SINKING));
    // The click hit a cell, but the event names the row as source and the table as target.
    EXPECT_EQ(Window()[0].he, u"r2");
    EXPECT_EQ(Window()[0].target, u"t");
    EXPECT_TRUE(ById("r2").get_state(STATE_CURRENT));
    hook::RaiseDoubleClick(m_hWnd, "c2");
    EXPECT_EQ(Window().back().cmd, static_cast<UINT>(TABLE_ROW_DBL_CLICK));

    // Lists the ids of the table's direct children, header row included, with a space after each
    // one.
    auto order = [&] {
        std::u16string ids;
        element t = ById("t");
        for (unsigned i = 0; i < t.children_count(); ++i)
            ids += AttrOf(t.child(i), "id") + u" ";
        return ids;
    };
    hook::RaiseClick(m_hWnd, "h0");
    // Names are b, a, c for r1, r2, r3, so ascending order is r2 r1 r3. The header row stays
    // first, and a second click on the same header reverses the rows.
    EXPECT_EQ(order(), u"h r2 r1 r3 ");
    hook::RaiseClick(m_hWnd, "h0");
    EXPECT_EQ(order(), u"h r3 r1 r2 ");
    hook::RaiseClick(m_hWnd, "h1");
    // Column n holds 2, 3, 1 for r1, r2, r3, so ascending order is r3 r1 r2.
    EXPECT_EQ(order(), u"h r3 r1 r2 ");
}

TEST_F(EventsTest, TabsShowOnePanel)
{
    Load(
        "<div id=box style='behavior: tabs'><span id=t1 panel=p1>A</span><span id=t2 panel=p2 selected>B</span>"
        "<div id=d1 name=p1>one</div><div id=d2 name=p2>two</div></div>");
    // The selected attribute chooses the first tab shown; a tab's panel attribute matches the name
    // of its div.
    EXPECT_TRUE(ById("t2").get_state(STATE_CURRENT));
    EXPECT_EQ(htmlayout::U16(ById("d1").get_style_attribute("display")), u"none");
    hook::RaiseClick(m_hWnd, "t1");
    EXPECT_TRUE(ById("t1").get_state(STATE_CURRENT));
    EXPECT_FALSE(ById("t2").get_state(STATE_CURRENT));
    EXPECT_TRUE(ById("d1").get_state(STATE_EXPANDED));
    // Showing a panel removes the inline display instead of setting a value, so the attribute
    // reads as null.
    EXPECT_EQ(ById("d1").get_style_attribute("display"), nullptr);
    EXPECT_EQ(htmlayout::U16(ById("d2").get_style_attribute("display")), u"none");
}

TEST_F(EventsTest, AccessKeysRaiseTheirEvent)
{
    Load("<body style='behavior: accesskeys'><button id=k accesskey=s>Save</button></body>");
    // WM_KEYDOWN carries a virtual key code, which for letters is the capital, so 'S' has to match
    // accesskey=s.
    SendMessageA(m_hWnd, WM_KEYDOWN, 'S', 0);
    ASSERT_FALSE(Window().empty());
    EXPECT_EQ(Window().back().cmd, 0x112u);
    EXPECT_EQ(Window().back().target, u"k");
}

}  // namespace
}  // namespace htmlayout_test
