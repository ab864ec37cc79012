// Form controls and '<control>' windows as real child windows of a test window that routes keys
// and commands the way the control window does: Tab and Shift+Tab move through the document's
// focus list, WM_COMMAND goes to the box found through the window's box property.
#include <windows.h>

#include <string>
#include <vector>

#include "testing/gtest.h"
#include "vantro/document/HtmlDCMeasure.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlFormSubmit.h"
#include "vantro/document/HtmlSelectElement.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlGdiCache.h"
#include "vantro/paint/tests/Canvas.h"
#include "vantro/document/HtmlChildWindows.h"
#include "vantro/document/HtmlControlElement.h"
#include "vantro/document/HtmlFormControls.h"

namespace {

// The document that HostProc sends Tab to. The fixture sets it once the document is ready and
// clears it before deleting the document, so messages that arrive during the teardown find null.
HtmlDocument* g_routed = nullptr;
// The other key-downs the host received.
std::vector<WPARAM> g_hostKeys;

bool ShiftHeld()
{
    // GetKeyState reads the key state of this thread, the same table that HoldShift writes, so a
    // test can hold Shift without a keyboard. The high bit means down.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Tab is used up here and not recorded, other key-downs are recorded and passed on, and a
// control's notification goes to the box behind that control.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_TAB && g_routed) {
        if (ShiftHeld())
            g_routed->PreviousItem();
        else
            g_routed->NextItem();
        return 0;
    }
    if (message == WM_KEYDOWN)
        g_hostKeys.push_back(wParam);
    // For a notification from a control lParam is the control's window; it is zero for menus and
    // accelerators, which have no box to look up.
    if (message == WM_COMMAND && lParam) {
        // The property comes back as an untyped pointer, so the cast is right only if the
        // HtmlCommandSink part of the box was what was stored. A control without the property
        // gives null, and its command is answered with 0.
        auto* sink = static_cast<HtmlCommandSink*>(GetBoxProperty(reinterpret_cast<HWND>(lParam)));
        return sink ? sink->OnCommand(message, wParam, lParam) : 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// What the custom control's own procedure saw when it was destroyed.
bool g_propertiesGoneAtDestroy = false;
bool g_ownProcedureBackAtDestroy = false;

// Stands in for the window procedure of a foreign control class. It notes what it finds on
// WM_DESTROY, the last moment at which the window can still be asked for its properties and its
// procedure.
LRESULT CALLBACK CustomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        g_propertiesGoneAtDestroy = !GetPropA(window, kOldProcProperty) && !GetPropA(window, kDocumentProperty) &&
                                    !GetPropA(window, kFocusProperty);
        // If the subclass procedure were still installed, the window would report that one instead
        // of this function.
        g_ownProcedureBackAtDestroy =
            GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CustomProc);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClasses()
{
    // Registering a class name a second time in the same process fails, so the fixtures of later
    // tests skip this.
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSA host = {};
    host.lpfnWndProc = &HostProc;
    host.hInstance = GetModuleHandleA(nullptr);
    host.lpszClassName = "VantroFormTestHost";
    RegisterClassA(&host);
    WNDCLASSA custom = {};
    custom.lpfnWndProc = &CustomProc;
    custom.hInstance = GetModuleHandleA(nullptr);
    // This name is also written in the control-class attributes of the pages below, so the two
    // have to stay the same.
    custom.lpszClassName = "VantroFormTestCustom";
    RegisterClassA(&custom);
}

// The document's parent section answers the host window, as the control window will.
class HostSection : public HtmlSection {
public:
    explicit HostSection(HWND window) : window_(window) {}
    HWND GetWindow() override { return window_; }

private:
    HWND window_;
};

std::vector<std::pair<std::string, std::string>> g_submitted;

int WINAPI RecordSubmit(HWND, const HtmlSubmitRecord* record, int)
{
    // Cleared first, so the list holds the latest submission, not a sum of several. The names and
    // values are copied into strings, so a test doesn't depend on the record once the callback has
    // returned.
    g_submitted.clear();
    for (uint32_t i = 0; i < record->count; ++i)
        g_submitted.emplace_back(record->pairs[i].name, record->pairs[i].value);
    return 1;
}

// A top-level host window, a section that answers with it and a document below that section. The
// section and the document are plain pointers because the destructor has to take them down in a
// fixed order.
class FormWindows : public ::testing::Test {
protected:
    FormWindows()
    {
        CreateGdiCaches();
        RegisterClasses();
        host = CreateWindowExA(0, "VantroFormTestHost", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        section = new HostSection(host);
        // The callback takes the place of a real submission: what a form sends ends up in
        // g_submitted, where a test can compare it.
        defaults.submitCallback = &RecordSubmit;
        document = new HtmlDocument(defaults);
        // The boxes learn through this chain which window their child windows go into, so it must
        // be in place before the first layout.
        document->parent = section;
        g_routed = document;
    }
    ~FormWindows() override
    {
        // Routing stops first, then the document goes while the host window still exists, so its
        // boxes can take down their own child windows. Shift is released at the end so that a test
        // that stopped early doesn't leave it held for the next one.
        g_routed = nullptr;
        delete document;
        delete section;
        DestroyWindow(host);
        ReleaseShift();
    }
    void Load(const char* html) { document->LoadString(html); }
    void Layout(int width)
    {
        // No canvas is involved, and the last argument says that the drawing is not device
        // independent. That is the case in which form fields get real windows.
        HtmlDC dc(nullptr, nullptr, false);
        HtmlDCMeasure measure(dc);
        document->Layout(RECT{0, 0, width, 400}, measure);
    }
    template <class T>
    std::vector<T*> Boxes()
    {
        std::vector<T*> found;
        for (int i = 0; i < document->Count(); ++i) {
            if (auto* box = dynamic_cast<T*>(document->Child(i)))
                found.push_back(box);
        }
        return found;
    }
    static void HoldShift(bool held)
    {
        // Changes one entry of the thread's key table and keeps the others. The state lasts until
        // it is changed again, so every hold needs a release.
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = held ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    static void ReleaseShift() { HoldShift(false); }
    static std::string ClassOf(HWND window)
    {
        char name[64] = {};
        GetClassNameA(window, name, sizeof(name));
        return name;
    }
    static std::string TextOf(HWND window)
    {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof(text));
        return text;
    }
    static RECT PlaceOf(HWND window)
    {
        RECT r;
        GetWindowRect(window, &r);
        // Turns the screen rectangle into the parent's client coordinates, the ones the boxes use.
        // The rectangle is passed as two points, its top left and bottom right corners.
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    HWND host = nullptr;
    HostSection* section = nullptr;
    HtmlDefaults defaults;
    HtmlDocument* document = nullptr;
};

// The tests find the fields by index: 0 the edit, 1 the check box, 2 the drop-down and 3 the
// submit button. The box starts unticked and neither option is marked as selected, and some tests
// rely on that.
const char kForm[] =
    "<form method=post action=go><input name=who value=start id=41>"
    "<input type=checkbox name=tick value=yes><select name=pick><option value=one>one</option><option "
    "value=two>two</option></select>"
    "<input type=submit value=Send></form>";

TEST_F(FormWindows, TheFieldsBecomeSubclassedChildWindowsWhereTheirBoxesAre)
{
    Load(kForm);
    Layout(600);
    const auto boxes = Boxes<HtmlWindowBox>();
    ASSERT_EQ(boxes.size(), 4u);
    const char* classes[] = {"Edit", "Button", "ComboBox", "Button"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        HWND window = boxes[i]->window;
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(GetParent(window), host);
        // Compared without regard to case, since class names are case-insensitive and the system
        // may spell its own differently.
        EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, ClassOf(window).c_str(), -1, classes[i], -1),
                  CSTR_EQUAL);
        EXPECT_NE(GetPropA(window, kOldProcProperty), nullptr);
        EXPECT_EQ(GetPropA(window, kDocumentProperty), document);
        // The check box sits one pixel inside its box, the others exactly on it.
        const RECT expected = boxes[i]->WindowRect();
        const RECT placed = PlaceOf(window);
        EXPECT_EQ(placed.left, expected.left);
        EXPECT_EQ(placed.top, expected.top);
        // The bottom is left out because a combo box settles the height of its closed window
        // itself, from its font.
        EXPECT_EQ(placed.right, expected.right);
    }
    // The id attribute of the field becomes the control id of its window.
    EXPECT_EQ(GetDlgCtrlID(boxes[0]->window), 41);
    EXPECT_EQ(TextOf(boxes[0]->window), "start");
    EXPECT_EQ(TextOf(boxes[3]->window), "Send");
    EXPECT_EQ(boxes[1]->WindowRect().left, boxes[1]->rect.left + 1);
    // The buttons are found from their windows.
    EXPECT_EQ(GetBoxProperty(boxes[3]->window),
              static_cast<HtmlCommandSink*>(static_cast<HtmlButtonSection*>(boxes[3])));
    // A select without a selected option shows its first.
    EXPECT_EQ(SendMessageA(boxes[2]->window, CB_GETCURSEL, 0, 0), 0);
    // ... and storing it marks that option as selected.
    boxes[2]->Store();
    // The cast relies on index 2 of the form being the drop-down. The element is what a submission
    // reads, so the choice has to arrive here and not just be visible in the window.
    auto* select = static_cast<HtmlComboSection*>(boxes[2])->element;
    EXPECT_TRUE(select->options[0]->selected);
    EXPECT_FALSE(select->options[1]->selected);
}

TEST_F(FormWindows, AMultipleSelectIsAListBoxWhoseSelectionIsStoredOptionByOption)
{
    Load(
        "<form method=post><select multiple size=3 name=m><option selected>a</option><option>b</option>"
        "<option selected>c</option></select><input type=submit value=ok></form>");
    Layout(600);
    const auto lists = Boxes<HtmlListBoxSection>();
    ASSERT_EQ(lists.size(), 1u);
    HWND list = lists[0]->window;
    ASSERT_TRUE(IsWindow(list));
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    // The message returns a positive number for a selected item, 0 for an unselected one and a
    // negative one for an error, so asking for more than 0 rules out a bad index too.
    EXPECT_GT(SendMessageA(list, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 0), 0);
    EXPECT_GT(SendMessageA(list, LB_GETSEL, 2, 0), 0);

    // The flag comes first and the item index second. Dropping item 0 and adding item 1 turns the
    // selection a, c into b, c.
    SendMessageA(list, LB_SETSEL, FALSE, 0);
    SendMessageA(list, LB_SETSEL, TRUE, 1);
    g_submitted.clear();
    // The click makes the button notify its parent. HostProc finds the button's box and passes the
    // command on, and the form's pairs then reach RecordSubmit, all before SendMessage returns.
    SendMessageA(Boxes<HtmlButtonSection>().at(0)->window, BM_CLICK, 0, 0);
    // Each selected option gives a pair of its own under the same name. Options without a value
    // send their text, and a button without a name is sent as submit.
    const std::vector<std::pair<std::string, std::string>> expected = {{"m", "b"}, {"m", "c"}, {"submit", "ok"}};
    EXPECT_EQ(g_submitted, expected);
}

TEST_F(FormWindows, ADeviceIndependentDrawingMakesNoWindowsAndDrawsPicturesOfTheControls)
{
    Load(
        "<form><input type=checkbox checked><input name=a value=abc><select><option selected>one</option>"
        "</select><control control-class=VantroFormTestCustom width=20 height=10></control></form>");
    Canvas canvas(400, 100, 0xFFFFFF);
    RECT update = {0, 0, 400, 100};
    {
        // The last argument makes the drawing device independent. The block ends this context
        // before the pixels are read.
        HtmlDC dc(&update, canvas.dc(), true);
        HtmlDCMeasure measure(dc);
        document->Layout(RECT{0, 0, 400, 100}, measure);
        document->Draw(dc);
    }
    const auto boxes = Boxes<HtmlWindowBox>();
    ASSERT_EQ(boxes.size(), 4u);
    // A custom control makes its window with its box whatever the drawing; form fields never
    // make one off the screen.
    EXPECT_EQ(GetWindow(host, GW_CHILD), boxes[3]->window);
    // No sibling follows the custom control's window, so together with the line above it is the
    // host's one and only child.
    EXPECT_EQ(GetWindow(boxes[3]->window, GW_HWNDNEXT), nullptr);
    for (HtmlWindowBox* box : boxes) {
        SCOPED_TRACE(static_cast<int>(box->Kind()));
        if (box->Kind() != HtmlSectionKind::Control) {
            EXPECT_EQ(box->window, nullptr);
        }
        // Counts the pixels of the box that are no longer white. More than ten are asked for in
        // each box, so one that was skipped is noticed, while the exact look of the picture stays
        // open.
        int changed = 0;
        for (int y = box->rect.top; y < box->rect.bottom; ++y) {
            for (int x = box->rect.left; x < box->rect.right; ++x)
                changed += canvas.At(x, y) != 0xFFFFFFu;
        }
        EXPECT_GT(changed, 10);
    }
    // The custom control's placeholder is red.
    const RECT& placeholder = boxes[3]->rect;
    EXPECT_EQ(canvas.At((placeholder.left + placeholder.right) / 2, (placeholder.top + placeholder.bottom) / 2),
              0xFF0000u);
}

TEST_F(FormWindows, WhatTheUserEnteredSurvivesReLayoutAndIsSubmitted)
{
    Load(kForm);
    Layout(600);
    auto boxes = Boxes<HtmlWindowBox>();
    ASSERT_EQ(boxes.size(), 4u);
    // The handles from the first layout. The entries below go straight into these windows, so they
    // are lost if a layout makes new ones.
    std::vector<HWND> windows;
    for (HtmlWindowBox* box : boxes)
        windows.push_back(box->window);
    SetWindowTextA(windows[0], "typed");
    SendMessageA(windows[1], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(windows[2], CB_SETCURSEL, 1, 0);

    // The narrow width forces other line breaks, and the second layout goes back to the first
    // width, so the boxes are moved twice.
    Layout(150);
    Layout(600);
    boxes = Boxes<HtmlWindowBox>();
    ASSERT_EQ(boxes.size(), 4u);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->window, windows[i]);
    EXPECT_EQ(TextOf(windows[0]), "typed");

    // The submit button's click reaches the host, which hands it to the button's box.
    g_submitted.clear();
    SendMessageA(windows[3], BM_CLICK, 0, 0);
    // The values come from the windows, not from the HTML: the typed text instead of start, the
    // ticked box, and the value of the second option.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"who", "typed"}, {"tick", "yes"}, {"pick", "two"}, {"submit", "Send"}};
    EXPECT_EQ(g_submitted, expected);
}

TEST_F(FormWindows, ResetRestoresTheStoredValuesAndRadioButtonsOfOneNameExcludeEachOther)
{
    // The names r and R form one group, since the comparison ignores case. The third radio button
    // has no name, and the reset button is the fourth of the button boxes because the edit is not
    // one of them.
    Load(
        "<form><input type=radio name=r value=a checked><input type=radio name=R value=b>"
        "<input type=radio value=c><input name=t value=orig><input type=reset></form>");
    Layout(600);
    const auto buttons = Boxes<HtmlButtonSection>();
    ASSERT_EQ(buttons.size(), 4u);
    const auto edits = Boxes<HtmlEditSection>();
    ASSERT_EQ(edits.size(), 1u);
    auto checked = [&](size_t i) { return SendMessageA(buttons[i]->window, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_TRUE(checked(0));
    // Only the ticked radio button of a group is a tab stop.
    EXPECT_TRUE(buttons[0]->IsTabStop());
    EXPECT_FALSE(buttons[1]->IsTabStop());

    // The second button ticks itself, and the first has to lose its tick although its name is
    // spelled with the other case.
    SendMessageA(buttons[1]->window, BM_CLICK, 0, 0);
    EXPECT_FALSE(checked(0));
    EXPECT_TRUE(checked(1));
    // A radio button without a name belongs to no group.
    SendMessageA(buttons[2]->window, BM_CLICK, 0, 0);
    EXPECT_TRUE(checked(1));
    EXPECT_TRUE(checked(2));

    SetWindowTextA(edits[0]->window, "changed");
    // The reset brings back the state from the HTML in every field: the first radio button ticked,
    // the other two not, and the edit with its original text.
    SendMessageA(buttons[3]->window, BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(edits[0]->window), "orig");
    EXPECT_TRUE(checked(0));
    EXPECT_FALSE(checked(1));
    EXPECT_FALSE(checked(2));
}

TEST_F(FormWindows, TabAndShiftTabMoveTheFocusThroughTheEmbeddedEdits)
{
    Load("<form><input name=a><input name=b><input name=c></form>");
    Layout(600);
    const auto edits = Boxes<HtmlEditSection>();
    ASSERT_EQ(edits.size(), 3u);

    // Focusing a window makes its box the document's focus item.
    SetFocus(edits[0]->window);
    // The cast picks the focus item part of the box, whose address may differ from that of the box
    // itself.
    EXPECT_EQ(document->FocusedItem(), static_cast<HtmlFocusItem*>(edits[0]));

    // The key goes to the edit, not to the host. The edit's subclass procedure passes it up,
    // HostProc calls NextItem and the focus moves on, so the test covers the whole chain.
    SendMessageA(edits[0]->window, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), edits[1]->window);
    EXPECT_EQ(document->FocusedItem(), static_cast<HtmlFocusItem*>(edits[1]));
    SendMessageA(edits[1]->window, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), edits[2]->window);

    HoldShift(true);
    SendMessageA(edits[2]->window, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), edits[1]->window);
    EXPECT_EQ(document->FocusedItem(), static_cast<HtmlFocusItem*>(edits[1]));
    ReleaseShift();

    // The arrows reach the host as well; Enter and Escape reach neither.
    g_hostKeys.clear();
    // The cast makes the letter an int like the key constants, since a braced list in a loop needs
    // one common type. The letter isn't passed to the host either, so just the two arrows are
    // recorded.
    for (WPARAM key : {VK_DOWN, VK_LEFT, VK_RETURN, VK_ESCAPE, static_cast<int>('A')})
        SendMessageA(edits[1]->window, WM_KEYDOWN, key, 0);
    EXPECT_EQ(g_hostKeys, (std::vector<WPARAM>{VK_DOWN, VK_LEFT}));
}

TEST_F(FormWindows, AnEditWantsTabOnlyWhileTheDocumentHasAnItemThatWay)
{
    Load("<form><input name=a><input name=b></form>");
    Layout(600);
    const auto edits = Boxes<HtmlEditSection>();
    ASSERT_EQ(edits.size(), 2u);
    // When a dialog asks a control which keys it wants, it passes the message in question in
    // lParam. The edit can then answer for this very key-down instead of in general.
    MSG tab = {};
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    auto wantsTab = [&](HWND window) {
        tab.hwnd = window;
        return (SendMessageA(window, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTTAB) != 0;
    };
    // The answer depends on where the focus is in the document's list. With two edits, the first
    // has a neighbour for Tab but none for Shift+Tab, and the last has none for Tab.
    SetFocus(edits[0]->window);
    EXPECT_TRUE(wantsTab(edits[0]->window));
    HoldShift(true);
    EXPECT_FALSE(wantsTab(edits[0]->window)) << "the first item: Shift+Tab leaves the page";
    ReleaseShift();
    SetFocus(edits[1]->window);
    EXPECT_FALSE(wantsTab(edits[1]->window)) << "the last item: Tab leaves the page";
    // Without a key-down message the edit always wants Tab.
    EXPECT_NE(SendMessageA(edits[1]->window, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
}

TEST_F(FormWindows, ACustomControlMakesAChildOfItsRegisteredClassThatIsRestoredWhenItGoes)
{
    Load("<p>x<control control-class=VantroFormTestCustom width=50% height=20 id=3></control></p>");
    Layout(301);
    const auto boxes = Boxes<HtmlControlSection>();
    ASSERT_EQ(boxes.size(), 1u);
    HWND window = boxes[0]->window;
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(ClassOf(window), "VantroFormTestCustom");
    EXPECT_EQ(GetParent(window), host);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD, 0);
    // The width comes from a percentage of the line, so the window is compared with its box and
    // not with a fixed number.
    EXPECT_EQ(PlaceOf(window).right - PlaceOf(window).left, boxes[0]->rect.right - boxes[0]->rect.left);
    EXPECT_EQ(GetPropA(window, kFocusProperty), static_cast<HtmlFocusItem*>(boxes[0]));

    // A narrower layout changes the box's width but has to keep its window, and with it whatever
    // state the control holds.
    Layout(200);
    EXPECT_EQ(Boxes<HtmlControlSection>().at(0)->window, window);

    // The flags are global and another custom control may have set them already, so they are
    // cleared right before the window goes.
    g_propertiesGoneAtDestroy = g_ownProcedureBackAtDestroy = false;
    document->ClearDocument();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(g_propertiesGoneAtDestroy);
    EXPECT_TRUE(g_ownProcedureBackAtDestroy);
}

TEST_F(FormWindows, ABoxWhoseWindowWentFirstForgetsIt)
{
    Load(kForm);
    Layout(600);
    const auto boxes = Boxes<HtmlWindowBox>();
    ASSERT_EQ(boxes.size(), 4u);
    // The parent's children go before the document does.
    for (int i = 0; i < 4; ++i) {
        // Destroying a child takes it out of the list, so the first child is a different one each
        // time and four rounds remove all four.
        HWND child = GetWindow(host, GW_CHILD);
        ASSERT_NE(child, nullptr);
        DestroyWindow(child);
    }
    for (HtmlWindowBox* box : boxes)
        EXPECT_EQ(box->window, nullptr);
    // Re-layout, reset and the document's end touch no window.
    Layout(300);
    // The form still has its bindings although their windows are gone. The reset goes through
    // these boxes and has to cope with their null handles.
    document->Root()->Form(0)->ResetAll();
    document->ClearDocument();
}

TEST_F(FormWindows, MeasuringOnlyCreatesNoWindows)
{
    // A table measures its cells in a scratch document first; only the real pass makes windows.
    Load("<table><tr><td><form><input name=a></form></td></tr></table>");
    Layout(600);
    const auto edits = Boxes<HtmlEditSection>();
    ASSERT_EQ(edits.size(), 1u);
    // Counts the host's direct children by walking from sibling to sibling. A window made while
    // the cell was being measured would show up as a second one.
    int children = 0;
    for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ++children;
    EXPECT_EQ(children, 1);
    // The measuring pass must not leave a second binding in the form either, or the field would be
    // submitted twice.
    EXPECT_EQ(document->Root()->Form(0)->bindings.size(), 1u);
}

}  // namespace
