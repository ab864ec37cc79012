// Window implementations: message maps, chaining, alternate maps, default processing, the end of
// a window, subclassing and superclassing.
#include <windows.h>

#include "outside/atlwtl/CButton.h"
#include "outside/atlwtl/CContainedWindow.h"
#include "outside/atlwtl/CWindowImpl.h"
#include "outside/atlwtl/tests/TestWindows.h"
#include "testing/gtest.h"

using atlwtl_test::Trace;

namespace {

// A registered message: maps must compare it at run time.
const UINT g_registeredMessage = ::RegisterWindowMessageA("FelbixAtlWtlTestMessage");

// A map of its own that the router chains to.
class CChainedMap {
public:
    // Has to be set before a message arrives, since the handlers use it unchecked. CRouter points
    // it at its own trace.
    Trace* m_pTrace = nullptr;

    BEGIN_MSG_MAP(CChainedMap)
        MESSAGE_HANDLER(WM_APP + 1, OnApp1)
        MESSAGE_HANDLER(WM_APP + 2, OnApp2)
    END_MSG_MAP()

    LRESULT OnApp1(UINT, WPARAM, LPARAM, BOOL&)
    {
        m_pTrace->push_back("chained1");
        return 101;
    }
    LRESULT OnApp2(UINT, WPARAM, LPARAM, BOOL&)
    {
        m_pTrace->push_back("chained2");
        return 102;
    }
};

// Gathers one example of each kind of map entry. The handlers write a name to the trace and return
// a recognisable result, so a test can tell which entry took a message and whose result reached
// the sender.
class CRouter : public ATL::CWindowImpl<CRouter, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>>, public CChainedMap {
public:
    Trace m_trace;
    // Messages of the subclassed child come to this object's map number 1, not to the main map.
    ATL::CContainedWindow m_edit{this, 1};
    // TRUE lets WM_SETTEXT go on to the default procedure after the handler, FALSE stops it there.
    BOOL m_passSetText = TRUE;

    // The chained map writes to the same trace, so the order between the two maps becomes visible.
    CRouter() { m_pTrace = &m_trace; }

    // Entries are tried from top to bottom, and the search ends at the first one that leaves the
    // message handled. The specific entries therefore stand before the general ones: id 300 with
    // NM_CLICK before the entry for a code from any control. What follows ALT_MSG_MAP(1) applies
    // only to the child.
    BEGIN_MSG_MAP(CRouter)
        MESSAGE_HANDLER(g_registeredMessage, OnRegistered)
        MESSAGE_RANGE_HANDLER(WM_APP + 10, WM_APP + 19, OnRange)
        COMMAND_ID_HANDLER(100, OnCommandId)
        COMMAND_RANGE_HANDLER(200, 299, OnCommandRange)
        COMMAND_CODE_HANDLER(EN_CHANGE, OnCommandCode)
        NOTIFY_HANDLER(300, NM_CLICK, OnNotify)
        NOTIFY_CODE_HANDLER(NM_DBLCLK, OnNotifyCode)
        MESSAGE_HANDLER(WM_APP + 1, OnPassOn)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        CHAIN_MSG_MAP(CChainedMap)
        ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_APP + 3, OnChildApp)
        MESSAGE_HANDLER(WM_CHAR, OnChildChar)
    END_MSG_MAP()

    LRESULT Record(const char* name, LRESULT result)
    {
        m_trace.push_back(name);
        return result;
    }
    LRESULT OnRegistered(UINT, WPARAM, LPARAM, BOOL&) { return Record("registered", 11); }
    // Returns the offset within the application messages, so WM_APP + 15 gives 15.
    LRESULT OnRange(UINT uMsg, WPARAM, LPARAM, BOOL&) { return Record("range", uMsg - WM_APP); }
    LRESULT OnCommandId(WORD, WORD, HWND, BOOL&) { return Record("commandId", 21); }
    LRESULT OnCommandRange(WORD, WORD wID, HWND, BOOL&) { return Record("commandRange", wID); }
    LRESULT OnCommandCode(WORD, WORD, HWND, BOOL&) { return Record("commandCode", 23); }
    LRESULT OnNotify(int, LPNMHDR, BOOL&) { return Record("notify", 31); }
    LRESULT OnNotifyCode(int idCtrl, LPNMHDR, BOOL&) { return Record("notifyCode", idCtrl); }
    LRESULT OnPassOn(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        // Marks the message as not handled, so the search goes on to CChainedMap. The sender then
        // gets 101 from there, not the 0 returned here.
        bHandled = FALSE;
        return Record("passOn", 0);
    }
    LRESULT OnSetText(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        // With m_passSetText set, the window's default procedure still runs and changes the title.
        // Otherwise the 77 below is the final answer.
        bHandled = !m_passSetText;
        return Record("setText", 77);
    }
    LRESULT OnChildApp(UINT, WPARAM, LPARAM, BOOL&) { return Record("childApp", 41); }
    LRESULT OnChildChar(UINT, WPARAM, LPARAM, BOOL&) { return Record("childChar", 0); }
};

class WindowImplTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        atlwtl_test::InitControls();
        ASSERT_NE(router.Create(NULL, RECT{0, 0, 200, 100}, TEXT("router")), nullptr);
        // The edit is created with control id 0, which matches neither command id 100 nor the
        // range 200 to 299. Its EN_CHANGE notice can therefore only be taken by the command code
        // entry.
        const HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, router, NULL,
                                            ::GetModuleHandle(NULL), NULL);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(router.m_edit.SubclassWindow(edit));
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at a failed assertion, in which case there may be
        // no window to destroy.
        if (router.IsWindow())
            router.DestroyWindow();
    }

    CRouter router;
};

// One message to send, with the handlers expected to run, in order, and the result the sender must
// get.
struct RouteCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    UINT_PTR notifyId;  // for WM_NOTIFY: the header's id and code
    UINT notifyCode;
    std::vector<std::string> expectedTrace;
    LRESULT expectedResult;
};

TEST_F(WindowImplTest, RoutesEachMessageToTheFirstEntryThatTakesIt)
{
    // Command 77 with EN_CHANGE misses both id entries and is taken by its code. Notification 300
    // with NM_DBLCLK misses the entry for 300 because the code differs, and goes to the code
    // entry. WM_APP + 3 has an entry only in the child's map, so the router leaves it to the
    // default procedure, which returns 0.
    const RouteCase cases[] = {
        {"registered message", g_registeredMessage, 0, 0, 0, {"registered"}, 11},
        {"message range", WM_APP + 15, 0, 0, 0, {"range"}, 15},
        {"command id", WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), 0, 0, {"commandId"}, 21},
        {"command range", WM_COMMAND, MAKEWPARAM(250, 0), 0, 0, {"commandRange"}, 250},
        {"command code", WM_COMMAND, MAKEWPARAM(77, EN_CHANGE), 0, 0, {"commandCode"}, 23},
        {"notify id and code", WM_NOTIFY, 300, 300, NM_CLICK, {"notify"}, 31},
        {"notify code", WM_NOTIFY, 301, 301, NM_DBLCLK, {"notifyCode"}, 301},
        {"notify id with another code", WM_NOTIFY, 300, 300, NM_DBLCLK, {"notifyCode"}, 300},
        {"unhandled entry passes on to the chained map", WM_APP + 1, 0, 0, 0, {"passOn", "chained1"}, 101},
        {"chained map", WM_APP + 2, 0, 0, 0, {"chained2"}, 102},
        {"alternate map only for the child", WM_APP + 3, 0, 0, 0, {}, 0},
        {"nothing takes it", WM_APP + 9, 0, 0, 0, {}, 0},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one router, so the trace has to start empty each time.
        router.m_trace.clear();
        // Only WM_NOTIFY passes this header on. The other messages get an lParam of 0, which for
        // WM_COMMAND means that no control is named.
        NMHDR header = {router.m_edit, c.notifyId, c.notifyCode};
        const LPARAM lParam = c.message == WM_NOTIFY ? reinterpret_cast<LPARAM>(&header) : 0;
        EXPECT_EQ(router.SendMessage(c.message, c.wParam, lParam), c.expectedResult);
        EXPECT_EQ(router.m_trace, c.expectedTrace);
    }
}

TEST_F(WindowImplTest, SubclassedChildUsesTheAlternateMapAndItsOwnProcedure)
{
    // The same message gave 0 when it was sent to the router; sent to the child, it finds the
    // entry in map 1.
    EXPECT_EQ(router.m_edit.SendMessage(WM_APP + 3), 41);
    EXPECT_EQ(router.m_trace, (Trace{"childApp"}));

    // Characters are eaten by the alternate map; the edit never sees them.
    router.m_trace.clear();
    router.m_edit.SendMessage(WM_CHAR, 'x', 1);
    EXPECT_EQ(router.m_trace, (Trace{"childChar"}));
    EXPECT_EQ(atlwtl_test::WindowText(router.m_edit), "");

    // The main map's entries do not apply to the child: this reaches the edit's procedure.
    router.m_trace.clear();
    router.m_edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
    // The WM_SETTEXT itself leaves no "setText" entry, as that handler belongs to the main map.
    // The edit changes its text and then notifies its parent, whose main map records the change.
    EXPECT_EQ(router.m_trace, (Trace{"commandCode"})) << "only the edit's change notice, in the parent's map";
    EXPECT_EQ(atlwtl_test::WindowText(router.m_edit), "typed");
}

TEST_F(WindowImplTest, HandledFlagDecidesWhetherTheDefaultProcedureRuns)
{
    router.m_passSetText = TRUE;
    router.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("passed on"));
    EXPECT_EQ(atlwtl_test::WindowText(router), "passed on");

    router.m_passSetText = FALSE;
    // The handler's 77 reaches the sender because the default procedure did not run, and for the
    // same reason the title keeps its previous text.
    EXPECT_EQ(router.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("eaten")), 77);
    EXPECT_EQ(atlwtl_test::WindowText(router), "passed on");
    // The handler ran both times; the flag decided only what came after it.
    EXPECT_EQ(router.m_trace, (Trace{"setText", "setText"}));
}

TEST_F(WindowImplTest, ChildEndGivesItsProcedureBack)
{
    // Copied first, because the wrapper clears its own handle while the window is being destroyed.
    const HWND edit = router.m_edit;
    ASSERT_TRUE(::DestroyWindow(edit));
    EXPECT_EQ(router.m_edit.m_hWnd, nullptr);
    // The object can take over another window now.
    const HWND other = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, router, NULL, NULL, NULL);
    // This works only if the end of the first edit has fully released the object.
    EXPECT_TRUE(router.m_edit.SubclassWindow(other));
}

// Counts its ends and deletes itself on its final message.
class CSelfDeleting : public ATL::CWindowImpl<CSelfDeleting, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>> {
public:
    // The results are static because the object deletes itself, and the tests read them
    // afterwards.
    static int s_finalMessages;
    static int s_deleted;
    static HWND s_finalWindow;
    static Trace s_trace;

    ~CSelfDeleting() override { ++s_deleted; }

    BEGIN_MSG_MAP(CSelfDeleting)
        MESSAGE_HANDLER(WM_APP, OnDestroyFromHandler)
        MESSAGE_HANDLER(WM_NCDESTROY, OnNcDestroy)
    END_MSG_MAP()

    LRESULT OnDestroyFromHandler(UINT, WPARAM, LPARAM, BOOL&)
    {
        // DestroyWindow delivers WM_NCDESTROY before it returns, so that message is handled nested
        // inside this one. If the object were deleted at that point, the rest of this handler
        // would run on freed memory.
        DestroyWindow();
        // Still inside a message of this object: the final message waits until it returns.
        s_trace.push_back(s_finalMessages == 0 ? "handler after destroy, object alive" : "final ran too early");
        return 5;
    }
    LRESULT OnNcDestroy(UINT, WPARAM, LPARAM, BOOL&)
    {
        s_trace.push_back("ncdestroy");
        return 0;  // handled: the end must still be noticed
    }
    void OnFinalMessage(HWND hWnd) override
    {
        ++s_finalMessages;
        s_finalWindow = hWnd;
        s_trace.push_back("final");
        // Must stay the last statement, since no member may be used after it. It also means that
        // objects of this class have to be created with new.
        delete this;
    }

    // Static results outlast a test, so each test calls this before it creates its object.
    static void Reset()
    {
        s_finalMessages = 0;
        s_deleted = 0;
        s_finalWindow = NULL;
        s_trace.clear();
    }
};
int CSelfDeleting::s_finalMessages = 0;
int CSelfDeleting::s_deleted = 0;
HWND CSelfDeleting::s_finalWindow = NULL;
Trace CSelfDeleting::s_trace;

TEST(WindowEnd, FinalMessageRunsOnceAfterNcDestroyAndMayDeleteTheObject)
{
    CSelfDeleting::Reset();
    // The test keeps no ownership: the object is gone once its window has been destroyed, and
    // window must not be used after that.
    CSelfDeleting* window = new CSelfDeleting;
    const HWND hWnd = window->Create(NULL, RECT{0, 0, 50, 50});
    ASSERT_NE(hWnd, nullptr);
    ASSERT_TRUE(::DestroyWindow(hWnd));
    EXPECT_EQ(CSelfDeleting::s_finalMessages, 1);
    EXPECT_EQ(CSelfDeleting::s_deleted, 1);
    EXPECT_EQ(CSelfDeleting::s_finalWindow, hWnd);
    // The final message comes after the WM_NCDESTROY handler, even though that handler reported
    // the message as handled.
    EXPECT_EQ(CSelfDeleting::s_trace, (Trace{"ncdestroy", "final"}));
}

TEST(WindowEnd, FinalMessageWaitsForTheOutermostMessage)
{
    CSelfDeleting::Reset();
    CSelfDeleting* window = new CSelfDeleting;
    const HWND hWnd = window->Create(NULL, RECT{0, 0, 50, 50});
    ASSERT_NE(hWnd, nullptr);
    // The handler's result still reaches the sender, although both the window and the object are
    // gone when the call returns.
    EXPECT_EQ(::SendMessage(hWnd, WM_APP, 0, 0), 5);
    EXPECT_FALSE(::IsWindow(hWnd));
    // WM_NCDESTROY is handled inside the WM_APP handler, which then carries on with a live object.
    // Only when that outermost message is done does the final message run and delete it.
    EXPECT_EQ(CSelfDeleting::s_trace, (Trace{"ncdestroy", "handler after destroy, object alive", "final"}));
    EXPECT_EQ(CSelfDeleting::s_finalMessages, 1);
    EXPECT_EQ(CSelfDeleting::s_deleted, 1);
}

// Refuses its creation.
class CRefusing : public ATL::CWindowImpl<CRefusing, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>> {
public:
    // The object lives on the stack and does not delete itself, so its own counter can be read
    // after the window has ended.
    int m_finalMessages = 0;
    BEGIN_MSG_MAP(CRefusing)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
    END_MSG_MAP()
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&) { return -1; }
    void OnFinalMessage(HWND) override { ++m_finalMessages; }
};

TEST(WindowEnd, RefusedCreationEndsTheWindowOnce)
{
    CRefusing window;
    // Answering WM_CREATE with -1 makes Windows destroy the half-made window and return no handle.
    EXPECT_EQ(window.Create(NULL, RECT{0, 0, 10, 10}), nullptr);
    EXPECT_EQ(window.m_hWnd, nullptr);
    // The refused window still goes through its destruction messages, so the final message runs,
    // and it must not run again for the failed Create.
    EXPECT_EQ(window.m_finalMessages, 1);
}

// A window procedure of the test's own, to be subclassed.
int g_plainCalls = 0;
// Answers application messages with 1000 plus their offset, so WM_APP + 5 gives 1005. The tests
// can tell from the result alone whether this procedure or a subclassing object replied.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg >= WM_APP && uMsg < WM_APP + 100) {
        ++g_plainCalls;
        return 1000 + (uMsg - WM_APP);
    }
    return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Registers the window class on the first call only and keeps its atom, since the same name cannot
// be registered twice. The caller has to destroy the returned window.
HWND CreatePlainWindow()
{
    static ATOM atom = 0;
    if (atom == 0) {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandle(NULL);
        wc.lpszClassName = "FelbixAtlWtlTestPlain";
        atom = ::RegisterClassExA(&wc);
    }
    return ::CreateWindowExA(0, "FelbixAtlWtlTestPlain", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                             ::GetModuleHandle(NULL), NULL);
}

// Takes WM_APP+5 and lets everything else through; remembers its final message.
template <int N>
class CSubclasser : public ATL::CWindowImpl<CSubclasser<N>> {
public:
    // Grows only when the window ends while this object is attached, not when the object lets go
    // of the window.
    int m_finalMessages = 0;

    BEGIN_MSG_MAP(CSubclasser)
        MESSAGE_HANDLER(WM_APP + 5, OnApp5)
    END_MSG_MAP()

    LRESULT OnApp5(UINT, WPARAM, LPARAM, BOOL&) { return N; }
    void OnFinalMessage(HWND) override { ++m_finalMessages; }
};

// Reads the procedure now installed in the window. The A form matches how the class was
// registered, so the result can be compared directly with PlainProc.
WNDPROC ProcOf(HWND hWnd)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

TEST(Subclassing, SubclassAndUnsubclassRestoreThePreviousProcedure)
{
    const HWND hWnd = CreatePlainWindow();
    ASSERT_NE(hWnd, nullptr);
    g_plainCalls = 0;

    CSubclasser<1> first;
    ASSERT_TRUE(first.SubclassWindow(hWnd));
    EXPECT_NE(ProcOf(hWnd), &PlainProc);
    // The answer 1 comes from the map of CSubclasser<1>, and the call counter at 0 shows that
    // PlainProc was not asked.
    EXPECT_EQ(::SendMessage(hWnd, WM_APP + 5, 0, 0), 1);
    EXPECT_EQ(g_plainCalls, 0);
    EXPECT_EQ(::SendMessage(hWnd, WM_APP + 6, 0, 0), 1006);  // not in the map: the previous procedure
    EXPECT_EQ(g_plainCalls, 1);

    // A second object of the same class cannot take the window too.
    CSubclasser<1> again;
    // The window already belongs to an object of this class. CSubclasser<2> is a different class,
    // which is why it can be layered on top below.
    EXPECT_FALSE(again.SubclassWindow(hWnd));

    // Another class layered on top: both maps see the messages, the newest first.
    CSubclasser<2> second;
    ASSERT_TRUE(second.SubclassWindow(hWnd));
    EXPECT_EQ(::SendMessage(hWnd, WM_APP + 5, 0, 0), 2);
    // Putting the old procedure back now would cut out the layer above it, so the call returns
    // null and changes nothing. Layers have to come off in reverse order, second and then first.
    EXPECT_EQ(first.UnsubclassWindow(), nullptr) << "refused while another procedure sits on top";
    EXPECT_EQ(second.UnsubclassWindow(), hWnd);
    // With the upper layer gone, the first object answers again.
    EXPECT_EQ(::SendMessage(hWnd, WM_APP + 5, 0, 0), 1);
    EXPECT_EQ(first.UnsubclassWindow(), hWnd);
    EXPECT_EQ(ProcOf(hWnd), &PlainProc);
    EXPECT_EQ(first.m_hWnd, nullptr);

    g_plainCalls = 0;
    EXPECT_EQ(::SendMessage(hWnd, WM_APP + 5, 0, 0), 1005);
    EXPECT_EQ(g_plainCalls, 1);
    // The window is still alive when the object lets go, so this is not the end of a window and no
    // final message is due.
    EXPECT_EQ(first.m_finalMessages, 0);
    ::DestroyWindow(hWnd);
}

TEST(Subclassing, ObjectGoingFirstGivesTheWindowItsProcedureBack)
{
    const HWND hWnd = CreatePlainWindow();
    ASSERT_NE(hWnd, nullptr);
    {
        // The inner block ends the object before its window. Its destructor has to restore
        // PlainProc, or the window would go on calling into an object that no longer exists.
        CSubclasser<4> sub;
        ASSERT_TRUE(sub.SubclassWindow(hWnd));
    }
    EXPECT_EQ(ProcOf(hWnd), &PlainProc);
    EXPECT_EQ(::SendMessage(hWnd, WM_APP + 5, 0, 0), 1005);
    ::DestroyWindow(hWnd);
}

TEST(Subclassing, WindowEndingWhileSubclassedEndsTheObject)
{
    const HWND hWnd = CreatePlainWindow();
    ASSERT_NE(hWnd, nullptr);
    CSubclasser<3> sub;
    ASSERT_TRUE(sub.SubclassWindow(hWnd));
    ASSERT_TRUE(::DestroyWindow(hWnd));
    EXPECT_EQ(sub.m_hWnd, nullptr);
    // Unlike unsubclassing, the end of the window itself does bring the final message.
    EXPECT_EQ(sub.m_finalMessages, 1);
    // The object is free for another window.
    const HWND next = CreatePlainWindow();
    EXPECT_TRUE(sub.SubclassWindow(next));
    // The answer 3 shows that the object's map is in use again for the new window.
    EXPECT_EQ(::SendMessage(next, WM_APP + 5, 0, 0), 3);
    ::DestroyWindow(next);
}

// Our own window subclassed by another of our classes: each procedure finds its own object.
class CInner : public ATL::CWindowImpl<CInner, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>> {
public:
    // Both layers write to the same trace, which is set before any message that uses it is sent.
    Trace* m_pTrace = nullptr;
    BEGIN_MSG_MAP(CInner)
        MESSAGE_HANDLER(WM_APP + 7, OnApp7)
    END_MSG_MAP()
    LRESULT OnApp7(UINT, WPARAM, LPARAM, BOOL&)
    {
        m_pTrace->push_back("inner");
        return 70;
    }
};

class COuter : public ATL::CWindowImpl<COuter> {
public:
    Trace* m_pTrace = nullptr;
    BEGIN_MSG_MAP(COuter)
        MESSAGE_HANDLER(WM_APP + 7, OnApp7)
    END_MSG_MAP()
    LRESULT OnApp7(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        m_pTrace->push_back("outer");
        // Lets the message go on to the procedure that was there before, which is CInner's. The 0
        // returned here is then replaced by CInner's 70.
        bHandled = FALSE;
        return 0;
    }
};

TEST(Subclassing, LayersOfOurOwnEachFindTheirObject)
{
    Trace trace;
    CInner inner;
    inner.m_pTrace = &trace;
    COuter outer;
    outer.m_pTrace = &trace;
    ASSERT_NE(inner.Create(NULL, RECT{0, 0, 20, 20}), nullptr);
    // Both objects now refer to the same window, and each procedure has to reach its own object
    // instead of the one attached last.
    ASSERT_TRUE(outer.SubclassWindow(inner));
    EXPECT_EQ(inner.SendMessage(WM_APP + 7), 70);
    EXPECT_EQ(trace, (Trace{"outer", "inner"}));
    // One window ends, and both layers notice it: each object's handle is cleared.
    inner.DestroyWindow();
    EXPECT_EQ(outer.m_hWnd, nullptr);
    EXPECT_EQ(inner.m_hWnd, nullptr);
}

// Superclasses: of a named system class, and of the control base's class.
class CEditSuper : public ATL::CWindowImpl<CEditSuper> {
public:
    // Bases the new window class on the system's EDIT class. The NULL leaves its name to be
    // generated.
    DECLARE_WND_SUPERCLASS(NULL, TEXT("EDIT"))
    int m_chars = 0;
    BEGIN_MSG_MAP(CEditSuper)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
    END_MSG_MAP()
    LRESULT OnChar(UINT, WPARAM, LPARAM, BOOL& bHandled)
    {
        ++m_chars;
        // The handler only counts; the edit's own procedure still has to see the character to
        // insert it.
        bHandled = FALSE;
        return 0;
    }
};

// Has no entries of its own, so all behaviour comes from the button class named by its base,
// WTL::CButton.
class CCheckBox : public ATL::CWindowImpl<CCheckBox, WTL::CButton> {
public:
    BEGIN_MSG_MAP(CCheckBox)
    END_MSG_MAP()
};

// Names no window class, so one is generated for it. This makes it the plain window for the tests
// below.
class CGenerated : public ATL::CWindowImpl<CGenerated, ATL::CWindow, ATL::CWinTraits<WS_POPUP, 0>> {
public:
    BEGIN_MSG_MAP(CGenerated)
    END_MSG_MAP()
};

TEST(WindowClasses, SuperclassesBehaveAsTheirBaseClass)
{
    atlwtl_test::InitControls();
    CGenerated parent;
    ASSERT_NE(parent.Create(NULL, RECT{0, 0, 100, 100}), nullptr);

    CEditSuper edit;
    ASSERT_NE(edit.Create(parent, RECT{0, 0, 80, 20}, NULL, WS_CHILD | WS_VISIBLE), nullptr);
    // Only an edit control understands this pair of messages, so reading the 5 back shows that the
    // EDIT procedure is at work beneath the map.
    edit.SendMessage(EM_SETLIMITTEXT, 5);
    EXPECT_EQ(edit.SendMessage(EM_GETLIMITTEXT), 5);
    edit.SendMessage(WM_CHAR, 'a', 1);
    edit.SendMessage(WM_CHAR, 'b', 1);
    EXPECT_EQ(edit.m_chars, 2);
    // Both characters were counted by the map and also typed into the control.
    EXPECT_EQ(atlwtl_test::WindowText(edit), "ab");

    CCheckBox box;
    ASSERT_NE(box.Create(parent, RECT{0, 30, 80, 50}, TEXT("box"), WS_CHILD | BS_AUTOCHECKBOX), nullptr);
    box.SetCheck(BST_CHECKED);
    // The state is kept by the system's button procedure, as the class does nothing with it.
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);

    // Ends the child windows too, and each wrapper must notice and clear its handle.
    parent.DestroyWindow();
    EXPECT_EQ(edit.m_hWnd, nullptr);
    EXPECT_EQ(box.m_hWnd, nullptr);
}

TEST(WindowClasses, GeneratedClassIsRegisteredOnce)
{
    CGenerated a;
    CGenerated b;
    ASSERT_NE(a.Create(NULL, RECT{0, 0, 10, 10}), nullptr);
    ASSERT_NE(b.Create(NULL, RECT{0, 0, 10, 10}), nullptr);
    // Both windows report the same class atom, so the second Create used the class registered by
    // the first.
    EXPECT_EQ(::GetClassWord(a, GCW_ATOM), ::GetClassWord(b, GCW_ATOM));
    char name[64] = "";
    ::GetClassNameA(a, name, sizeof(name));
    // Generated class names begin with "ATL:". Only this prefix is checked, not the rest.
    EXPECT_EQ(std::string(name).substr(0, 4), "ATL:");
    a.DestroyWindow();
    b.DestroyWindow();
}

TEST(WindowHelpers, CenterWindowWithoutOwnerUsesTheWorkArea)
{
    CGenerated w;
    ASSERT_NE(w.Create(NULL, RECT{0, 0, 100, 60}), nullptr);
    // The window has neither owner nor parent, so it is centred in the area of the screen that the
    // taskbar leaves free.
    ASSERT_TRUE(w.CenterWindow());
    RECT rc;
    w.GetWindowRect(&rc);
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Compares the centres and allows a difference of one pixel, because halving an odd size in
    // whole numbers drops half a pixel.
    EXPECT_NEAR((rc.left + rc.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((rc.top + rc.bottom) / 2, (work.top + work.bottom) / 2, 1);
    w.DestroyWindow();
}

}  // namespace
