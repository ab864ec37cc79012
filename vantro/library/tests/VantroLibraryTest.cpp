// Vantro.dll as the program sees it: loaded by name, bound by ordinal, its control window
// created by class name and driven with messages, its tooltips and its message box.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "testing/PngFixture.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlWindow.h"
#include "testing/TopDownDib.h"

namespace {

// The exports carry no names or types, so each signature is written out here and has to match the
// library's, including WINAPI: on 32-bit x86 the callee pops the arguments, and a wrong count
// would corrupt the stack.
typedef int(WINAPI* InitializeFn)(HINSTANCE);
typedef int(WINAPI* NoArgsFn)();
typedef int(WINAPI* MeasureFn)(HDC, const char*, HINSTANCE, UINT, int, int*);
typedef int(WINAPI* DrawWidthFn)(HDC, const char*, HINSTANCE, UINT, int);
typedef int(WINAPI* MessageBoxFn)(HWND, const char*, const char*, UINT);
typedef int(WINAPI* FourArgsFn)(LPARAM, LPARAM, LPARAM, LPARAM);
typedef int(WINAPI* OneArgFn)(LPARAM);

// The static loads the DLL at the first call and keeps the handle. Nothing frees it, so pointers
// from Ordinal stay valid until the process ends. A failed load is kept as null too, which
// SetUpTestSuite checks first.
HMODULE Library()
{
    static HMODULE module = LoadLibraryA("Vantro.dll");
    return module;
}

// GetProcAddress reads a name pointer whose high bits are zero as an ordinal, so 13 is passed as
// the pointer value 13. The caller picks Fn and nothing checks that it suits the export.
template <typename Fn>
Fn Ordinal(int n)
{
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(Library(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(n)))));
}

// Empties this thread's queue without blocking and returns once no message is waiting, so it can
// run between checks of a condition or after a window is destroyed.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// What the parent window of the controls saw.
struct ParentLog {
    // The targets of the link notifications in order of arrival, narrowed to ANSI when the parent
    // asked for Unicode.
    std::vector<std::string> hrefs;
    // The code of every WM_NOTIFY, links included, so a test can also prove that no other
    // notification came.
    std::vector<UINT> codes;
    // The answer to WM_NOTIFYFORMAT, and also how ParentProc reads the href. It must be set before
    // the control is created, or the two sides could disagree on the text form.
    LRESULT notifyFormat = NFR_ANSI;
    bool keepLinks = true;
    // The lParam of the last HTMLN_DOCSIZE; -1 means that none has arrived.
    LPARAM docSize = -1;
};
// Global because a window procedure gets no pointer to the test. SetUp starts each test with a
// fresh one.
ParentLog g_parent;

// Records what the control reports and leaves other messages to DefWindowProcA. The control's
// notifications are sent, not posted, so the log is filled by the time the sending message returns
// and tests read it without pumping.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFYFORMAT: return g_parent.notifyFormat;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        g_parent.codes.push_back(header->code);
        if (header->code == HTMLN_LINK) {
            auto* link = reinterpret_cast<HtmlLinkNotify*>(lParam);
            // href is an untyped pointer; what it points to follows from the format this parent
            // answered, narrow for NFR_ANSI and wide for NFR_UNICODE.
            if (g_parent.notifyFormat == NFR_ANSI) {
                g_parent.hrefs.push_back(static_cast<const char*>(link->href));
            } else {
                char narrow[256] = {};
                // Length -1 converts up to and including the terminator, so narrow can be pushed
                // as a C string.
                WideCharToMultiByte(CP_ACP, 0, static_cast<const WCHAR*>(link->href), -1, narrow, sizeof narrow,
                                    nullptr, nullptr);
                g_parent.hrefs.push_back(narrow);
            }
            // Written into the sender's own structure through lParam, so the control can read the
            // decision as soon as this call returns.
            if (g_parent.keepLinks)
                link->openExternally = 0;
        }
        return 0;
    }
    // The size comes as a message of its own, not inside WM_NOTIFY, with the width in the low word
    // and the height in the high word of lParam.
    case HTMLN_DOCSIZE: g_parent.docSize = lParam; return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

class VantroLibrary : public ::testing::Test {
protected:
    // Runs once before the first test. Initialising has to come before any control is created,
    // because it registers the control's window class. The ASSERT on the handle stops here if the
    // DLL is missing, before an ordinal is called through null.
    static void SetUpTestSuite()
    {
        ASSERT_NE(Library(), nullptr) << "LoadLibraryA(\"Vantro.dll\") failed: " << GetLastError();
        ASSERT_EQ(Ordinal<InitializeFn>(1)(GetModuleHandleA(nullptr)), 1);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VantroTestParent";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassA(&wc);
    }
    // Ordinal 15 shuts the library down once after the last test. A test that shuts it down itself
    // has to initialise it again for the others.
    static void TearDownTestSuite() { Ordinal<NoArgsFn>(15)(); }

    // The log is reset before the window exists, since creating it already sends messages to
    // ParentProc. The parent is not shown, so its children are driven by messages rather than by
    // real input.
    void SetUp() override
    {
        g_parent = ParentLog{};
        parent_ = CreateWindowExA(0, "VantroTestParent", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    // Destroying the parent also destroys its child controls, including one left behind by a
    // failed ASSERT. Pumping afterwards keeps leftover messages out of the next test.
    void TearDown() override
    {
        DestroyWindow(parent_);
        Pump();
    }

    // Creates the control as a child of parent_, with text as its first content; null gives an
    // empty one. For a child window the menu argument is its identifier, here 77. The caller
    // destroys it, or TearDown does so with the parent.
    HWND Control(int width, int height, const char* text = nullptr, DWORD style = 0)
    {
        HWND control =
            CreateWindowExA(0, kHtmlWindowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(control, nullptr);
        return control;
    }

    HWND parent_ = nullptr;
};

TEST_F(VantroLibrary, ExportsOnlyOrdinalsAndTheStubsAnswerAsBefore)
{
    EXPECT_EQ(GetProcAddress(Library(), "HtmlInitialize"), nullptr);
    EXPECT_EQ(GetProcAddress(Library(), "HtmlMeasure"), nullptr);
    // 17 and 18 are gaps in the numbering, while 19 exists. Callers bind by number, so the gaps
    // are as much part of the interface as the exports.
    for (int missing : {17, 18})
        EXPECT_EQ(GetProcAddress(Library(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(missing))), nullptr)
            << missing;
    for (int present : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19})
        EXPECT_NE(GetProcAddress(Library(), reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(present))), nullptr)
            << present;
    // The stubs do not share one answer: 10 gives -1, while 6 and 12 give 0, whatever the
    // arguments.
    EXPECT_EQ(Ordinal<FourArgsFn>(10)(1, 2, 3, 4), -1);
    EXPECT_EQ(Ordinal<OneArgFn>(12)(5), 0);
    EXPECT_EQ(Ordinal<FourArgsFn>(6)(1, 2, 3, 4), 0);
}

TEST_F(VantroLibrary, CarriesItsCursorAndMissingPicture)
{
    EXPECT_NE(LoadCursorA(Library(), MAKEINTRESOURCEA(101)), nullptr);
    // Type 10 is RT_RCDATA, which keeps the file's bytes as they are. A resource of the bitmap
    // type would lack the file header, and the "BM" check below would fail.
    HRSRC picture = FindResourceA(Library(), MAKEINTRESOURCEA(102), MAKEINTRESOURCEA(10));
    ASSERT_NE(picture, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(Library(), picture)));
    ASSERT_NE(bytes, nullptr);
    // The resource has no terminator, so the length is given and just the first two bytes are
    // read.
    EXPECT_EQ(std::string(bytes, 2), "BM");
}

TEST_F(VantroLibrary, InitializeTwiceAndMeasure)
{
    // SetUpTestSuite has initialised the library already; a second call has to succeed as well and
    // leave measuring usable.
    EXPECT_EQ(Ordinal<InitializeFn>(1)(GetModuleHandleA(nullptr)), 1);
    HDC screen = GetDC(nullptr);
    MeasureFn measure = Ordinal<MeasureFn>(13);
    int height = -1;
    ASSERT_EQ(measure(screen, "abc", nullptr, 1, 200, &height), 1);
    // The bounds are loose because the height of a line depends on the display's fonts. They only
    // tell one line of text from nothing or from a wrapped block.
    EXPECT_GT(height, 5);
    EXPECT_LT(height, 60);
    int twoLines = -1;
    ASSERT_EQ(measure(screen, "abc<br>abc", nullptr, 1, 200, &twoLines), 1);
    EXPECT_GT(twoLines, height);
    int empty = -1;
    // With source kind 0 the text is ignored and the call still succeeds. Starting from -1 shows
    // that the 0 was really written.
    EXPECT_EQ(measure(screen, "abc", nullptr, 0, 200, &empty), 1);
    EXPECT_EQ(empty, 0);
    // A null height, device context or source each makes the call answer 0.
    EXPECT_EQ(measure(screen, "abc", nullptr, 1, 200, nullptr), 0);
    EXPECT_EQ(measure(nullptr, "abc", nullptr, 1, 200, &height), 0);
    EXPECT_EQ(measure(screen, nullptr, nullptr, 1, 200, &height), 0);
    // A file that is not there fails the load.
    EXPECT_EQ(measure(screen, "no-such-folder\\missing.htm", nullptr, 3, 200, &height), 0);
    ReleaseDC(nullptr, screen);
}

TEST_F(VantroLibrary, ControlShowsTextAndAnswersTheTextMessages)
{
    HWND control = Control(200, 100, "<b>hello</b> world");
    // The length counts the markup as given: 3 for the opening tag, 5 for hello, 4 for the closing
    // tag and 6 for the rest make 18.
    EXPECT_EQ(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0), 18);
    char shortBuffer[4] = {'x', 'x', 'x', 'x'};
    // The size passed includes the terminator, so 4 bytes hold 3 characters, and 3 is the answer.
    // The buffer starts full of x to show that the terminator is written.
    EXPECT_EQ(SendMessageA(control, WM_GETTEXT, sizeof shortBuffer, reinterpret_cast<LPARAM>(shortBuffer)), 3);
    EXPECT_STREQ(shortBuffer, "<b>");
    EXPECT_EQ(SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("<title>T1</title>x")), 1);
    EXPECT_EQ(SendMessageA(control, HTMLM_GETTITLELENGTH, 0, 0), 2);
    char title[8] = {};
    EXPECT_EQ(SendMessageA(control, HTMLM_GETTITLE, sizeof title, reinterpret_cast<LPARAM>(title)), 2);
    EXPECT_STREQ(title, "T1");
    int size[2] = {-1, -1};
    EXPECT_EQ(SendMessageA(control, HTMLM_GETDOCSIZE, 0, reinterpret_cast<LPARAM>(size)), 1);
    EXPECT_GT(size[0], 0);
    EXPECT_GT(size[1], 0);
    // Without a place for the two ints the message answers 0.
    EXPECT_EQ(SendMessageA(control, HTMLM_GETDOCSIZE, 0, 0), 0);

    // Makes the control send its size to the parent before this call returns; the words have to
    // match what HTMLM_GETDOCSIZE has just written.
    EXPECT_EQ(SendMessageA(control, HTMLM_NOTIFYSIZE, 0, 0), 1);
    EXPECT_EQ(LOWORD(g_parent.docSize), size[0]);
    EXPECT_EQ(HIWORD(g_parent.docSize), size[1]);
    DestroyWindow(control);
}

TEST_F(VantroLibrary, OptionsRefuseUnusableValues)
{
    HWND control = Control(200, 100, "x");
    // The rows run in order on one control, so later ones depend on earlier ones. Zoom 7 is
    // refused and the value stays 2; after 3 is set, 3 is read back. Parent colours set to 5 read
    // back as 1. Margins without a pointer and the unknown option 99 answer 0.
    struct Case {
        UINT message;
        int option;
        LPARAM value;
        LRESULT result;
    } cases[] = {
        {HTMLM_SETOPTION, HTMLOPT_ZOOM, 7, 0},
        {HTMLM_GETOPTION, HTMLOPT_ZOOM, 0, 2},
        {HTMLM_SETOPTION, HTMLOPT_ZOOM, 2, 1},
        {HTMLM_SETOPTION, HTMLOPT_ZOOM, 3, 1},
        {HTMLM_GETOPTION, HTMLOPT_ZOOM, 0, 3},
        {HTMLM_SETOPTION, HTMLOPT_AUTOSCROLLBARS, 1, 0},
        {HTMLM_GETOPTION, HTMLOPT_AUTOSCROLLBARS, 0, 0},
        {HTMLM_SETOPTION, HTMLOPT_PARENTCOLORS, 5, 1},
        {HTMLM_GETOPTION, HTMLOPT_PARENTCOLORS, 0, 1},
        {HTMLM_SETOPTION, HTMLOPT_MARGINS, 0, 0},
        {HTMLM_SETOPTION, 99, 1, 0},
        {HTMLM_GETOPTION, 99, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(control, c.message, static_cast<WPARAM>(c.option), c.value), c.result)
            << c.message << " option " << c.option << " value " << c.value;
    // Margins travel as a pointer to four ints in both directions, and have to come back in the
    // same order.
    int margins[4] = {1, 2, 3, 4};
    EXPECT_EQ(SendMessageA(control, HTMLM_SETOPTION, HTMLOPT_MARGINS, reinterpret_cast<LPARAM>(margins)), 1);
    int read[4] = {};
    EXPECT_EQ(SendMessageA(control, HTMLM_GETOPTION, HTMLOPT_MARGINS, reinterpret_cast<LPARAM>(read)), 1);
    EXPECT_EQ(std::memcmp(margins, read, sizeof read), 0);
    DestroyWindow(control);
}

TEST_F(VantroLibrary, ScrollPositionIsClampedToTheEnd)
{
    std::string tall;
    for (int i = 0; i < 40; ++i)
        tall += "line<br>";
    HWND control = Control(200, 100, tall.c_str());
    RECT client;
    GetClientRect(control, &client);
    int size[2] = {};
    SendMessageA(control, HTMLM_GETDOCSIZE, 0, reinterpret_cast<LPARAM>(size));
    // The furthest position is the one where the last line touches the bottom of the client area.
    // For a document 640 high in a client area 100 high it is 540.
    const int end = size[1] - client.bottom;
    ASSERT_GT(end, 0);
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
    // Only the vertical bar may appear. The short lines fit the width, and a horizontal bar would
    // take height from the client area.
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    struct Case {
        int to;
        int expected;
    } cases[] = {{-1, end}, {0, 0}, {end + 500, end}, {5, 5}};
    for (const Case& c : cases) {
        SendMessageA(control, HTMLM_SETSCROLLPOS, static_cast<WPARAM>(c.to), 0);
        EXPECT_EQ(SendMessageA(control, HTMLM_GETSCROLLPOS, 0, 0), c.expected) << c.to;
        EXPECT_EQ(GetScrollPos(control, SB_VERT), c.expected) << c.to;
    }
    SendMessageA(control, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(SendMessageA(control, HTMLM_GETSCROLLPOS, 0, 0), 0);
    SendMessageA(control, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageA(control, HTMLM_GETSCROLLPOS, 0, 0), end);
    // Appending with scrolling to the end follows the new end.
    SendMessageA(control, HTMLM_SETSCROLLPOS, 0, 0);
    SendMessageA(control, HTMLM_APPENDHTML, kHtmlAppendScrollToEnd, reinterpret_cast<LPARAM>("more<br>more<br>"));
    // The appended lines move the end, so the size is read again; comparing with the old end alone
    // would not show that the control followed it.
    SendMessageA(control, HTMLM_GETDOCSIZE, 0, reinterpret_cast<LPARAM>(size));
    EXPECT_GT(size[1] - client.bottom, end);
    EXPECT_EQ(SendMessageA(control, HTMLM_GETSCROLLPOS, 0, 0), size[1] - client.bottom);
    DestroyWindow(control);
}

TEST_F(VantroLibrary, AppendWideTextArrivesWhole)
{
    HWND control = Control(200, 100, "a");
    // Two characters beyond ASCII. They come back from WM_GETTEXT as UTF-8, three bytes each, so
    // seven bytes follow from "a" and this pair; a length counted in wide characters would cut the
    // text short.
    const WCHAR chinese[] = {0x4F60, 0x597D, 0};
    SendMessageA(control, HTMLM_APPENDHTMLW, 0, reinterpret_cast<LPARAM>(chinese));
    char text[32] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "a\xE4\xBD\xA0\xE5\xA5\xBD");
    DestroyWindow(control);
}

// Clicks the middle of the link whose title is given.
bool ClickLink(HWND control, const char* title)
{
    // The control gives out a region for the title, and this function deletes it once the bounding
    // box is read. Null means that no such link is there.
    HRGN region =
        reinterpret_cast<HRGN>(SendMessageA(control, HTMLM_GETITEMREGION, 0, reinterpret_cast<LPARAM>(title)));
    if (!region)
        return false;
    RECT box;
    GetRgnBox(region, &box);
    DeleteObject(region);
    // The middle of the bounding box: edges 30 and 90 give 60. For a link broken over two lines
    // this point could lie outside it, which is why the control is asked below before the click.
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    POINT p = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    HtmlLinkInfo info = {sizeof info, nullptr, nullptr};
    if (SendMessageA(control, HTMLM_LINKFROMPOINT, reinterpret_cast<WPARAM>(&p), reinterpret_cast<LPARAM>(&info)) != 1)
        return false;
    // Press and release at the same point make the click. Both are sent, so its effects on
    // g_parent are there when this function returns.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(control, WM_LBUTTONUP, 0, at);
    return true;
}

TEST_F(VantroLibrary, LinkClickNotifiesTheParentInItsTextForm)
{
    for (LRESULT format : {static_cast<LRESULT>(NFR_ANSI), static_cast<LRESULT>(NFR_UNICODE)}) {
        // Each round needs a fresh log with the format set before Control runs, as the control may
        // ask for it while being created.
        g_parent = ParentLog{};
        g_parent.notifyFormat = format;
        HWND control = Control(300, 100, "see <a href=\"page.htm\" title=\"go\">the page</a> now");
        ASSERT_TRUE(ClickLink(control, "go")) << format;
        ASSERT_EQ(g_parent.hrefs.size(), 1u) << format;
        EXPECT_EQ(g_parent.hrefs[0], "page.htm");
        // The link code has to be the only one: a click on a link must not be reported as a click
        // on the empty area too.
        EXPECT_EQ(g_parent.codes, std::vector<UINT>{HTMLN_LINK});
        DestroyWindow(control);
    }
}

HGLOBAL WINAPI ReplaceContent(const char* href, int)
{
    // Null leaves the link to the usual notification; a block makes its content the new document.
    if (std::strcmp(href, "swap.htm") != 0)
        return nullptr;
    const char page[] = "<p>swapped</p>";
    // The block holds the 14 characters without a terminator, so the reader has to take the length
    // from the block. It must be movable memory, unlocked before it is returned, and it is not
    // freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof page - 1);
    std::memcpy(GlobalLock(block), page, sizeof page - 1);
    GlobalUnlock(block);
    return block;
}

TEST_F(VantroLibrary, GlobalCallbackReplacesTheContentInsteadOfNotifying)
{
    HWND control =
        Control(300, 100, "<a href=\"swap.htm\" title=\"a\">swap</a> <a href=\"keep.htm\" title=\"b\">keep</a>");
    SendMessageA(control, HTMLM_SETOPTION, HTMLOPT_GLOBALCALLBACK, reinterpret_cast<LPARAM>(&ReplaceContent));
    // The link that is left alone goes first: clicking the other one replaces the document, and
    // this link would be gone.
    ASSERT_TRUE(ClickLink(control, "b"));
    EXPECT_EQ(g_parent.hrefs, std::vector<std::string>{"keep.htm"});
    ASSERT_TRUE(ClickLink(control, "a"));
    // Still one entry, so the replaced link never reached the parent.
    EXPECT_EQ(g_parent.hrefs.size(), 1u);
    char text[32] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "<p>swapped</p>");
    DestroyWindow(control);
}

TEST_F(VantroLibrary, ClickOnEmptyAreaSendsTheClickCode)
{
    HWND control = Control(300, 200, "short");
    // The one line of text ends far above y 150, so the point hits neither text nor link.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 150));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(150, 150));
    EXPECT_EQ(g_parent.codes, std::vector<UINT>{HTMLN_CLICK});
    DestroyWindow(control);
}

// Filled by RecordSubmit and read by the tests; global because the callback is a plain function.
std::vector<std::pair<std::string, std::string>> g_submitted;
HWND g_submitWindow = nullptr;
// Copies the pairs into strings, so the test does not rely on the record after the return. The
// user value is added as a last entry, which also makes the list non-empty for a form without
// fields, so waiting for it works. Clearing first keeps just the latest submission.
int WINAPI RecordSubmit(HWND window, const HtmlSubmitRecord* record, int userValue)
{
    g_submitWindow = window;
    g_submitted.clear();
    for (uint32_t i = 0; i < record->count; ++i)
        g_submitted.emplace_back(record->pairs[i].name, record->pairs[i].value);
    g_submitted.emplace_back("user value", std::to_string(userValue));
    return 0;
}

TEST_F(VantroLibrary, FormSubmitButtonHandsThePairsToTheCallback)
{
    g_submitted.clear();
    HWND control = Control(300, 150,
                           "<form method=post name=answer>Name: <input name=user value=x>"
                           "<input type=submit value=OK></form>");
    SendMessageA(control, HTMLM_SETOPTION, HTMLOPT_SUBMITCALLBACK, reinterpret_cast<LPARAM>(&RecordSubmit));
    SendMessageA(control, HTMLM_SETUSERVALUE, 0, 42);
    // The fields are real EDIT and BUTTON windows directly below the control, so they can be found
    // by class and driven like any others.
    HWND edit = FindWindowExA(control, nullptr, "EDIT", nullptr);
    HWND button = FindWindowExA(control, nullptr, "BUTTON", nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    SetWindowTextA(edit, "\xD5\xC5 san");
    SendMessageA(button, BM_CLICK, 0, 0);
    // Pump runs during the wait, so the submission may also come by way of posted messages.
    ASSERT_TRUE(felbix_test::WaitUntil([] { return !g_submitted.empty(); }, Pump));
    // The pairs keep the order of the page. The button has no name and is listed as "submit" with
    // its caption as the value. The two high bytes typed into the field have to come back
    // unchanged.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"user", "\xD5\xC5 san"}, {"submit", "OK"}, {"user value", "42"}};
    EXPECT_EQ(g_submitted, expected);
    EXPECT_EQ(g_submitWindow, control);
    // The same by message, by the form's name in any case; an unknown name finds nothing.
    g_submitted.clear();
    EXPECT_EQ(SendMessageA(control, HTMLM_SUBMITFORM, 0, reinterpret_cast<LPARAM>("ANSWER")), 1);
    EXPECT_EQ(g_submitted.size(), 3u);
    EXPECT_EQ(SendMessageA(control, HTMLM_SUBMITFORM, 0, reinterpret_cast<LPARAM>("other")), 0);
    DestroyWindow(control);
}

TEST_F(VantroLibrary, TabStopFollowsTheFocusItems)
{
    HWND control = Control(300, 100, "plain", WS_TABSTOP);
    // The style was asked for at creation, but a page without anything to focus gives it up, or
    // Tab would stop where nothing can be selected. New text with a link brings it back.
    EXPECT_FALSE(GetWindowLongPtrA(control, GWL_STYLE) & WS_TABSTOP);
    SetWindowTextA(control, "<a href=\"x\">link</a>");
    EXPECT_TRUE(GetWindowLongPtrA(control, GWL_STYLE) & WS_TABSTOP);
    DestroyWindow(control);
}

TEST_F(VantroLibrary, TooltipShowsHtmlBelowRightOfThePointer)
{
    NoArgsFn enable = Ordinal<NoArgsFn>(7);
    ASSERT_EQ(enable(), 1);
    // Enabling a second time has to succeed without undoing the first.
    EXPECT_EQ(enable(), 1);
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, parent_, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tip, nullptr);
    // The property is how these tests tell a tooltip handled by the library from a plain one.
    // Enabling comes before the window is created, so that the new window gets it.
    EXPECT_NE(GetPropA(tip, "CoolTipPrivate"), nullptr);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    // Below right of the pointer; at the right edge it ends 4 pixels inside the work area, at
    // the bottom it stands above the pointer.
    struct Case {
        const char* text;
        POINT pointer;
        bool atRight;
        bool atBottom;
    } cases[] = {
        {"<b>word</b>", {200, 150}, false, false},
        {"word", {200, 150}, false, false},
        {"<b>word</b>", {work.right - 3, 150}, true, false},
        {"<b>word</b>", {200, work.bottom - 3}, false, true},
    };
    int widths[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = parent_;
        tool.uId = static_cast<UINT_PTR>(i + 1);
        // A tracking tool is shown and hidden by message, so no hover delay has to be waited for.
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        tool.lpszText = const_cast<char*>(c.text);
        ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
        // Other programs on the same display may move the pointer meanwhile: a placement counts
        // only when the pointer stayed where it was put.
        POINT cursor{};
        RECT r{};
        for (int attempt = 0; attempt < 5; ++attempt) {
            SetCursorPos(c.pointer.x, c.pointer.y);
            // Read back rather than assumed, since the system may keep the pointer from the exact
            // place asked for; the checks below use this value.
            GetCursorPos(&cursor);
            // A tracking tooltip shows at once; the HTML procedure places it at the pointer anyway.
            SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(10, 10));
            SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
            Pump();
            GetWindowRect(tip, &r);
            POINT after{};
            GetCursorPos(&after);
            if (after.x == cursor.x && after.y == cursor.y)
                break;
            // Hidden before the next attempt, so that showing it again places it again. After five
            // attempts the last placement is checked as it is.
            SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        }
        widths[i] = r.right - r.left;
        EXPECT_GT(r.bottom - r.top, 5) << i;
        if (c.atRight)
            EXPECT_EQ(r.right, work.right - 4) << i;
        else
            EXPECT_EQ(r.left, cursor.x + 4) << i;
        if (c.atBottom)
            EXPECT_EQ(r.bottom, cursor.y) << i;
        else
            EXPECT_EQ(r.top, cursor.y + 22) << i;
        SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The tags are read, not shown: the bold word is a little wider than the plain one, not
    // three times as wide.
    EXPECT_GT(widths[1], 10);
    // If the plain word is 30 wide, the bold one may be 30 to 59. Tags shown as text would make it
    // 11 characters against 4.
    EXPECT_GE(widths[0], widths[1]);
    EXPECT_LT(widths[0], widths[1] * 2);
    DestroyWindow(tip);
}

TEST_F(VantroLibrary, ShutDownPutsThePlainTooltipsBack)
{
    // Enabled first, so that the shutdown has something to put back.
    ASSERT_EQ(Ordinal<NoArgsFn>(7)(), 1);
    // A control window that outlives the shutdown still draws and loads.
    HWND control = Control(200, 100, "<b>still</b> here");
    EXPECT_EQ(Ordinal<NoArgsFn>(15)(), 1);
    HDC screen = GetDC(nullptr);
    // The parent is not visible, so no paint would reach the control. WM_PRINTCLIENT makes it draw
    // into this bitmap instead; the pixels are not compared, the drawing and the new text just
    // have to go through after the shutdown.
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 100);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    SetWindowTextA(control, "<i>again</i>");
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // The old bitmap goes back first, because one still selected into a device context cannot be
    // deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DestroyWindow(control);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 10, 10, parent_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetPropA(tip, "CoolTipPrivate"), nullptr);
    DestroyWindow(tip);
    // The other tests share the library, so it has to be left initialised. This also shows that it
    // can start again and take over new tooltips after a shutdown.
    ASSERT_EQ(Ordinal<InitializeFn>(1)(GetModuleHandleA(nullptr)), 1);
    ASSERT_EQ(Ordinal<NoArgsFn>(7)(), 1);
    tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 10, 10, parent_, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(GetPropA(tip, "CoolTipPrivate"), nullptr);
    DestroyWindow(tip);
}

// Presses the button of the HTML message box once it shows an HTML control.
std::string g_boxCaption;
// Written by PressNo while the box is open and read once it has closed; the timer callback has no
// other way to pass results back.
bool g_sawHtml = false;
int g_htmlWidth = 0;
int g_buttonSpan = 0;
// Runs from the message loop of the box itself, which dispatches the timer while the test is
// blocked in the call. Until a window with the caption exists it returns and tries again at the
// next tick.
void CALLBACK PressNo(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = FindWindowA(nullptr, g_boxCaption.c_str());
    if (!box)
        return;
    HWND html = FindWindowExA(box, nullptr, kHtmlWindowClass, nullptr);
    g_sawHtml = html != nullptr;
    if (html) {
        RECT r;
        GetWindowRect(html, &r);
        g_htmlWidth = r.right - r.left;
        // Extreme starting values, so the first button sets both edges. Buttons at 100 to 175 and
        // 185 to 260 give a span of 160.
        LONG left = 0x7FFFFFFF;
        LONG right = -0x7FFFFFFF;
        for (HWND b = FindWindowExA(box, nullptr, "Button", nullptr); b; b = FindWindowExA(box, b, "Button", nullptr)) {
            GetWindowRect(b, &r);
            left = std::min(left, r.left);
            right = std::max(right, r.right);
        }
        g_buttonSpan = right - left;
    }
    // The timer stops before the box is told to close, so it presses just once. The command is
    // posted even when no HTML control was found: the test then fails instead of hanging in the
    // box.
    KillTimer(nullptr, id);
    PostMessageA(box, WM_COMMAND, IDNO, 0);
}

TEST_F(VantroLibrary, MessageBoxShowsHtmlAndReturnsTheButtonPressed)
{
    g_boxCaption = "Vantro box test";
    g_sawHtml = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, PressNo);
    // Without the timer nobody would close the box and the call below would not return.
    ASSERT_NE(timer, 0u);
    const int result = Ordinal<MessageBoxFn>(11)(parent_, "<b>bold</b> question?", g_boxCaption.c_str(), MB_YESNO);
    EXPECT_EQ(result, IDNO);
    EXPECT_TRUE(g_sawHtml);
    // A short text never makes the box narrower than its row of buttons.
    EXPECT_GT(g_buttonSpan, 0);
    EXPECT_GE(g_htmlWidth, g_buttonSpan);
}

TEST_F(VantroLibrary, DrawsABubbleIntoAPicture)
{
    const char page[] =
        "<body bgcolor=#FFFFE0><font color=#000080 size=4><b>Hello!</b></font><br>"
        "A <a href=\"x\">link</a> and <i>italic</i> text in a speech bubble.</body>";
    HDC screen = GetDC(nullptr);
    int height = 0;
    ASSERT_EQ(Ordinal<MeasureFn>(13)(screen, page, nullptr, 1, 240, &height), 1);
    ASSERT_GT(height, 0);
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = felbix_test::CreateTopDownDib(memory, 240, height, &bits);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // White differs from the page's colour, so the check of the last pixel proves that the
    // background was painted.
    PatBlt(memory, 0, 0, 240, height, WHITENESS);
    EXPECT_EQ(Ordinal<DrawWidthFn>(14)(memory, page, nullptr, 1, 240), 1);
    // GDI may still hold drawing calls in its batch; they have to be finished before the bits are
    // read directly.
    GdiFlush();
    std::vector<uint32_t> argb(static_cast<size_t>(240 * height));
    const auto* pixels = static_cast<const uint32_t*>(bits);
    int dark = 0;
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = pixels[i] | 0xFF000000u;
        // The low byte is blue and the next one green. The heading's own colour has blue at
        // exactly 0x80 and is not counted, so the dark pixels have to come from the other text.
        if ((pixels[i] & 0xFF) < 0x80 && ((pixels[i] >> 8) & 0xFF) < 0x80)
            ++dark;
    }
    // Text was drawn, on the page's background.
    EXPECT_GT(dark, 20);
    // Rows run from the top without padding, so the last element is the bottom right corner, which
    // no text reaches. The top byte is masked off because only the colour counts.
    EXPECT_EQ(pixels[static_cast<size_t>(240 * height - 1)] & 0xFFFFFF, 0xFFFFE0u);
    const std::string png = felbix_test::EncodePng(240, height, argb, false);
    // For a look only; a file that cannot be opened does not fail the test.
    if (FILE* out = std::fopen("vantro_bubble.png", "wb")) {
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace

namespace {

// The program's speech bubble: a constant-alpha layered window holding the control, the text
// measured three times on the control's window DC (natural width, then about five times as wide
// as high), handed to the control and painted. What was painted is read back from the window.
struct ShownBubble {
    // The three heights in the order they were measured: very wide, then as wide as the first
    // height, then at the final width.
    int measured[3] = {0, 0, 0};
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// What the window shows, opaque.
std::vector<uint32_t> ReadBack(HWND control, int width, int height)
{
    HDC window = GetDC(control);
    HDC memory = CreateCompatibleDC(window);
    void* bits = nullptr;
    HBITMAP dib = felbix_test::CreateTopDownDib(memory, width, height, &bits);
    HGDIOBJ old = SelectObject(memory, dib);
    // Copied from the control's window itself, so this shows what was painted rather than what a
    // new drawing would give.
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // Copied out before the bitmap is deleted, as its bits go with it.
    std::vector<uint32_t> pixels(p, p + static_cast<size_t>(width) * static_cast<size_t>(height));
    // GDI does not keep the top byte meaningful, so it is set to one value; otherwise it could
    // change the hash.
    for (uint32_t& pixel : pixels)
        pixel |= 0xFF000000u;
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(control, window);
    return pixels;
}

ShownBubble ShowBubble(HWND control, const char* text)
{
    ShownBubble shown;
    MeasureFn measure = Ordinal<MeasureFn>(13);
    HDC dc = GetDC(control);
    measure(dc, text, nullptr, 1, 12288, &shown.measured[0]);
    measure(dc, text, nullptr, 1, shown.measured[0], &shown.measured[1]);
    // For the two-line bubble the first heights are 38 and 334, so the area is 5 * 38 * 334 =
    // 63460. Its root, about 251.9, rounds up to 252, and one more gives the width 253. Measured
    // at that width the height is 38, shown as 39.
    const uint32_t area = 5u * static_cast<uint32_t>(shown.measured[0]) * static_cast<uint32_t>(shown.measured[1]);
    shown.width = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(area)))) + 1;
    measure(dc, text, nullptr, 1, shown.width, &shown.measured[2]);
    ReleaseDC(control, dc);
    shown.height = shown.measured[2] + 1;
    MoveWindow(GetParent(control), 40, 40, shown.width, shown.height, TRUE);
    // Both windows get their size before the text, so the layout is made at the final width. The
    // control is not repainted by the move.
    MoveWindow(control, 0, 0, shown.width, shown.height, FALSE);
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // Paints at once without a message loop, so the read back below finds the finished picture.
    UpdateWindow(control);
    shown.pixels = ReadBack(control, shown.width, shown.height);
    return shown;
}

uint64_t PixelHash(const std::vector<uint32_t>& pixels)
{
    // Each pixel goes in byte by byte, lowest first: exclusive or, then multiply, wrapping at 64
    // bits. The start value, the factor and the order all shape the stored hashes, so changing one
    // means renewing them.
    uint64_t hash = 1469598103934665603ull;
    for (uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixel >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// Writes the picture beside the test for a look; returns its name.
std::string KeepPicture(size_t index, const ShownBubble& shown)
{
    // Called only from the message of a failed check, which is evaluated on failure alone; the
    // name returned then points to the picture in the test's output.
    const std::string name = "vantro_shown_bubble_" + std::to_string(index) + ".png";
    const std::string png = felbix_test::EncodePng(shown.width, shown.height, shown.pixels, false);
    if (FILE* out = std::fopen(name.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }
    return name;
}

}  // namespace

// The bubble as the program shows it keeps its measures and every pixel, whatever the control
// painted before (a larger bubble, the same one again, a part of it repainted).
TEST_F(VantroLibrary, ABubbleShowsTheSameMeasuresAndPixelsAsItAlwaysDid)
{
    const char twoLines[] =
        "<body leftmargin=4 topmargin=4><font face=\"宋体\" size=2 color=#333333>"
        "主人，今天天气真好，我们一起出去散步吧！<br><a href=\"yes\">好啊</a>　"
        "<a href=\"no\">下次吧</a></font></body>";
    const char larger[] =
        "<body bgcolor=#FFFFE0><font color=#000080 size=4><b>Hello!</b></font><br>A <a "
        "href=\"x\">link</a> and <i>italic</i> text,<br>three lines in a larger bubble.</body>";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VantroTestBubble";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW, wc.lpszClassName, nullptr, WS_POPUP, 40, 40, 100, 50,
                                nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(host, nullptr);
    // Alpha 255 leaves the window fully opaque. The colour is ignored, because only LWA_ALPHA is
    // given.
    SetLayeredWindowAttributes(host, 0xFFFFFF, 255, LWA_ALPHA);
    HWND control = CreateWindowExA(0, kHtmlWindowClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(control, nullptr);
    // Scroll bars would take room from the client area and change both the line breaks and the
    // pixels.
    SendMessageA(control, HTMLM_SETOPTION, HTMLOPT_AUTOSCROLLBARS, 0);
    // Shown without taking the focus. The host has to be visible, or the control would paint
    // nothing that could be read back.
    ShowWindow(host, SW_SHOWNOACTIVATE);

    // Measured and painted by the renderer as it stood before its paint kept a back buffer and its
    // measures the screen's fonts, with Chinese text measured as wide as it is drawn and a line
    // that stops at a double-byte character going back one (the first bubble holds its saying on
    // one line); the pictures are in the test's folder when they differ.
    struct Expected {
        const char* text;
        int measured[3];
        int width, height;
        uint64_t hash;
    };
    // The measures, the size and the hash belong together: an intended change in drawing or
    // measuring needs all of them taken again.
    const Expected twoLineBubble = {twoLines, {38, 334, 38}, 253, 39, 0xa2cd934044a10401ull};
    const Expected largerBubble = {larger, {71, 185, 71}, 258, 72, 0x30fecc49646650adull};
    // The small bubble comes first alone, then after a larger one, then twice in a row, so pixels
    // left over from an earlier paint would change its hash.
    const Expected shows[] = {twoLineBubble, largerBubble, twoLineBubble, twoLineBubble};
    for (size_t i = 0; i < sizeof shows / sizeof shows[0]; ++i) {
        const Expected& expected = shows[i];
        const ShownBubble shown = ShowBubble(control, expected.text);
        SCOPED_TRACE(i);
        EXPECT_EQ(std::vector<int>(shown.measured, shown.measured + 3),
                  std::vector<int>(expected.measured, expected.measured + 3));
        // A wrong size ends the test here, since the hash of a picture of another size would say
        // nothing more.
        ASSERT_EQ(shown.width, expected.width);
        ASSERT_EQ(shown.height, expected.height);
        EXPECT_EQ(PixelHash(shown.pixels), expected.hash) << KeepPicture(i, shown);
    }
    // A part painted again leaves the bubble as it was.
    RECT part = {30, 6, 140, 30};
    // No new text is set: the control has to restore the invalid part from what it holds, and the
    // whole picture is compared, so a seam at the edge of that part would show too.
    InvalidateRect(control, &part, TRUE);
    UpdateWindow(control);
    ShownBubble repainted;
    repainted.width = twoLineBubble.width;
    repainted.height = twoLineBubble.height;
    repainted.pixels = ReadBack(control, repainted.width, repainted.height);
    // Index 9 lies outside the loop's 0 to 3, so this picture does not overwrite one of those.
    EXPECT_EQ(PixelHash(repainted.pixels), twoLineBubble.hash) << KeepPicture(9, repainted);
    DestroyWindow(host);
}
