// Dialog templates read in both forms (items, creation data, dialog units that agree with the
// system's dialog manager) and the anchor layout of their controls when the dialog is resized.
#include <windows.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "testing/gtest.h"
#include "ui/DialogLayout.h"
#include "ui/DialogTemplate.h"
#include "ui/tests/UiTestsResource.h"

namespace {

// FALSE leaves each message to the dialog manager's own handling, so nothing in the procedure
// moves a control behind the layout's back.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A dialog of the test resources, hidden, destroyed with the object.
struct Dialog {
    explicit Dialog(UINT id)
    {
        // A failed creation leaves the handle null. The tests assert on it before they use the
        // dialog, and the destructor skips it.
        window = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, QuietDialog, 0);
    }
    ~Dialog()
    {
        if (window != nullptr)
            DestroyWindow(window);
    }
    // Gives the control's place in the dialog's client coordinates, the ones the layout works in,
    // so results stay comparable wherever the dialog stands on the screen.
    RECT ControlRect(int id) const
    {
        RECT rect = {};
        GetWindowRect(GetDlgItem(window, id), &rect);
        // The rectangle is passed as two points, and the null source window means they start as
        // screen coordinates.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    HWND window = nullptr;
};

TEST(DialogTemplateTest, ReadsBothFormsOfTheTestDialogs)
{
    // Both resources describe the same dialog, so one set of expected values serves the two forms
    // and only IsExtended differs.
    for (UINT id : {IDD_LAYOUT_STANDARD, IDD_LAYOUT_EXTENDED}) {
        SCOPED_TRACE(id);
        DialogTemplate dialog;
        ASSERT_TRUE(dialog.Load(id));
        EXPECT_EQ(dialog.IsExtended(), id == IDD_LAYOUT_EXTENDED);
        EXPECT_EQ(dialog.GetWidth(), 200);
        EXPECT_EQ(dialog.GetHeight(), 120);
        std::vector<DWORD> ids;
        // Walks the items by their links until null. The comparison below covers the order of the
        // template as well as the set of ids.
        for (const DialogTemplate::Item* item = dialog.GetFirstItem(); item != nullptr; item = dialog.GetNextItem(item))
            ids.push_back(item->id);
        EXPECT_EQ(ids, (std::vector<DWORD>{IDC_LAYOUT_EDIT, IDC_LAYOUT_LABEL, IDOK, IDCANCEL, IDC_LAYOUT_FREE}));
        const DialogTemplate::Item* cancel = dialog.FindItem(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->x, 145);
        EXPECT_EQ(cancel->y, 98);
        EXPECT_EQ(cancel->cx, 50);
        EXPECT_EQ(cancel->cy, 14);
        EXPECT_EQ(dialog.FindItem(999), nullptr);
    }
    // No dialog has the id 4999: the load has to fail and leave the object unloaded.
    DialogTemplate missing;
    EXPECT_FALSE(missing.Load(4999));
    EXPECT_FALSE(missing.IsLoaded());
}

TEST(DialogTemplateTest, DialogUnitsAgreeWithTheDialogManager)
{
    for (UINT id : {IDD_LAYOUT_STANDARD, IDD_LAYOUT_EXTENDED}) {
        SCOPED_TRACE(id);
        DialogTemplate dialog;
        ASSERT_TRUE(dialog.Load(id));
        // MapDialogRect needs a living dialog, as it converts with that dialog's own font, so the
        // template is also created as a real window.
        Dialog made(id);
        ASSERT_NE(made.window, nullptr);
        // 4 by 8 units make exactly one base unit each way, so the first rectangle compares the
        // font measure itself. The larger ones would show a rounding difference, up to the full
        // 200 by 120 of the template.
        for (const RECT& units : {RECT{0, 0, 4, 8}, RECT{10, 98, 190, 112}, RECT{0, 0, 200, 120}}) {
            // MapDialogRect overwrites its argument, so it gets a copy and the units stay intact
            // for our own conversion.
            RECT system = units;
            MapDialogRect(made.window, &system);
            const RECT ours = dialog.DialogToPixels(units);
            EXPECT_TRUE(EqualRect(&ours, &system))
                << ours.left << "," << ours.top << "," << ours.right << "," << ours.bottom << " vs " << system.left
                << "," << system.top << "," << system.right << "," << system.bottom;
        }
    }
}

// Writes a template in memory, 16 bits at a time.
struct Bytes {
    std::vector<uint8_t> data;
    // Low byte first, as templates are stored: 0xABCD becomes CD, AB.
    void Word(uint16_t v)
    {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Dword(uint32_t v)
    {
        Word(static_cast<uint16_t>(v));
        Word(static_cast<uint16_t>(v >> 16));
    }
    // Pads with zeros to the next multiple of 4, counted from the start of the data: 66 bytes grow
    // to 68, while 52 stay as they are.
    void Align()
    {
        while (data.size() % 4 != 0)
            data.push_back(0);
    }
};

// Two button items, the first with two bytes of creation data.
std::vector<uint8_t> TwoItems(bool extended)
{
    Bytes b;
    if (extended) {
        // Version 1 followed by 0xFFFF marks the extended form. The standard form starts with the
        // style instead, whose upper word here is 0x8000, so the two cannot be confused.
        b.Word(1);
        b.Word(0xFFFF);
        b.Dword(0);  // help id
        b.Dword(0);  // extended style
        b.Dword(WS_POPUP);
    } else {
        b.Dword(WS_POPUP);
        b.Dword(0);
    }
    // The number of items, then x, y, cx and cy of the dialog, all 50. The style has no font flag,
    // so no font fields follow the title.
    b.Word(2);
    for (int i = 0; i < 4; ++i)
        b.Word(50);
    b.Word(0);  // menu
    b.Word(0);  // class
    b.Word(0);  // title
    for (uint16_t id : {7, 8}) {
        // Each item must start on a multiple of 4. Only the extended form needs padding here: its
        // header takes 32 bytes and its first item 34, so the second starts at 68 instead of 66.
        // In the standard form, 24 and 28 already give 52.
        b.Align();
        // The forms differ in order too: the extended item has help id, extended style, style; the
        // standard one has style, extended style.
        if (extended) {
            b.Dword(0);
            b.Dword(0);
            b.Dword(WS_CHILD);
        } else {
            b.Dword(WS_CHILD);
            b.Dword(0);
        }
        b.Word(id);  // x, y, cx, cy: 7 or 8 too
        b.Word(id);
        b.Word(id);
        b.Word(id);
        // The id takes 32 bits in the extended form and 16 in the standard one.
        if (extended)
            b.Dword(id);
        else
            b.Word(id);
        b.Word(0xFFFF);  // class "button" by ordinal
        b.Word(0x0080);
        b.Word(0);  // no title
        // Only the first item carries data, so a wrong skip shows up in where the second item is
        // found. Standard form: the count word stands at offset 48, and 48 + 4 = 52 is the next
        // item.
        if (id == 7) {
            // The standard form counts the count's own word, the extended form does not.
            b.Word(extended ? 2 : 4);
            b.Word(0xABCD);
        } else {
            b.Word(0);
        }
    }
    return b.data;
}

TEST(DialogTemplateTest, CreationDataIsSkippedByEachFormsCount)
{
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        const std::vector<uint8_t> bytes = TwoItems(extended);
        DialogTemplate dialog;
        ASSERT_TRUE(dialog.Attach(bytes.data(), bytes.size()));
        ASSERT_EQ(dialog.GetItemCount(), 2);
        const DialogTemplate::Item* second = dialog.FindItem(8);
        ASSERT_NE(second, nullptr);
        // Position, size and id of the second item all hold 8, so reading it from a shifted offset
        // would not give these values.
        EXPECT_EQ(second->x, 8);
        EXPECT_EQ(second->cy, 8);
        // Cut short anywhere: refused, never read beyond.
        for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 4}) {
            // A cut at 10 ends inside the header, half the size inside the first item (39 of 78
            // bytes, or 50 of 100), and the size less 4 loses the title and data count of the last
            // item.
            DialogTemplate shortened;
            EXPECT_FALSE(shortened.Attach(bytes.data(), cut)) << cut;
            EXPECT_EQ(shortened.GetFirstItem(), nullptr);
        }
    }
}

TEST(DialogLayoutTest, ControlsFollowTheirAnchorsWhenTheDialogGrows)
{
    for (UINT id : {IDD_LAYOUT_STANDARD, IDD_LAYOUT_EXTENDED}) {
        SCOPED_TRACE(id);
        DialogTemplate dialog;
        ASSERT_TRUE(dialog.Load(id));
        Dialog made(id);
        ASSERT_NE(made.window, nullptr);

        enum {
            L = CLayoutControl::kAnchorLeft,
            T = CLayoutControl::kAnchorTop,
            R = CLayoutControl::kAnchorRight,
            B = CLayoutControl::kAnchorBottom
        };
        // One control with its anchors and, for each edge, the factor by which that edge follows
        // the growth of the dialog.
        struct Case {
            int id;
            int anchors;
            int dLeft, dTop, dRight, dBottom;  // per pixel of growth: 0 stays, 1 follows
        };
        const Case cases[] = {
            {IDC_LAYOUT_EDIT, L | T | R | B, 0, 0, 1, 1},  // stretches both ways
            {IDC_LAYOUT_LABEL, L | R, 0, 0, 1, 0},         // stretches sideways, stays vertically
            {IDOK, R | B, 1, 1, 1, 1},                     // moves with the bottom-right corner
            {IDCANCEL, R | B, 1, 1, 1, 1},
            {IDC_LAYOUT_FREE, 0, 0, 0, 0, 0},  // no anchor: stays
        };
        CLayoutContainer root(dialog);
        for (const Case& c : cases)
            root.AddChild(std::make_unique<CLayoutControl>(dialog, root, c.id, c.anchors));
        // The templates have no item 999. The child is added all the same, so both layout passes
        // below also run with a control that does not exist and must still place the others.
        auto unknown = std::make_unique<CLayoutControl>(dialog, root, 999, L | R);
        EXPECT_FALSE(unknown->IsKnown());
        root.AddChild(std::move(unknown));

        // At the template's own size the controls stay where the dialog manager put them.
        std::vector<RECT> before;
        for (const Case& c : cases)
            before.push_back(made.ControlRect(c.id));
        LayoutDialog(made.window, root);
        std::vector<RECT> laid;
        for (size_t i = 0; i < std::size(cases); ++i) {
            const RECT now = made.ControlRect(cases[i].id);
            EXPECT_NEAR(now.left, before[i].left, 1) << cases[i].id;
            EXPECT_NEAR(now.top, before[i].top, 1) << cases[i].id;
            EXPECT_NEAR(now.right, before[i].right, 1) << cases[i].id;
            EXPECT_NEAR(now.bottom, before[i].bottom, 1) << cases[i].id;
            // The growth is measured from this first pass and not from the dialog manager's
            // places, so the pixel of tolerance above does not enter the exact comparisons below.
            laid.push_back(now);
        }

        // Two different amounts, so that a mix-up of width and height cannot pass.
        const int dx = 40;
        const int dy = 30;
        RECT window;
        GetWindowRect(made.window, &window);
        // The frame keeps its thickness, so adding to the outer size makes the client area grow by
        // the same 40 by 30.
        SetWindowPos(made.window, nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The dialog procedure does nothing on a size change, so the layout has to be run by hand.
        LayoutDialog(made.window, root);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.id);
            const RECT now = made.ControlRect(c.id);
            // For IDOK all four factors are 1: it moves by 40 and 30 and keeps its size. The edit
            // field has 0, 0, 1, 1: its top left corner stays and it gets 40 wider and 30 higher.
            EXPECT_EQ(now.left, laid[i].left + c.dLeft * dx);
            EXPECT_EQ(now.top, laid[i].top + c.dTop * dy);
            EXPECT_EQ(now.right, laid[i].right + c.dRight * dx);
            EXPECT_EQ(now.bottom, laid[i].bottom + c.dBottom * dy);
            HWND control = GetDlgItem(made.window, c.id);
            // The layout leaves each control's corners on it as window properties, with x in the
            // low word and y in the high word: a corner at (10, 20) is 0x0014000A. The casts cut
            // the handle-sized value down to those 32 bits.
            const auto topLeft =
                static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(GetPropA(control, kDialogLayoutTopLeft)));
            const auto bottomRight =
                static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(GetPropA(control, kDialogLayoutBottomRight)));
            EXPECT_EQ(topLeft, static_cast<DWORD>(MAKELONG(now.left, now.top)));
            EXPECT_EQ(bottomRight, static_cast<DWORD>(MAKELONG(now.right, now.bottom)));
            EXPECT_NE(GetPropA(control, kDialogLayoutHdwp), nullptr);
        }
        // The container took the client area; the dialog keeps no deferral after the pass.
        RECT client;
        GetClientRect(made.window, &client);
        EXPECT_TRUE(EqualRect(&root.GetRect(), &client));
        EXPECT_EQ(GetPropA(made.window, kDialogLayoutHdwp), nullptr);
    }
}

}  // namespace
