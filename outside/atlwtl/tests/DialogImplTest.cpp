// Dialog implementations over a dialog resource: modal with its own loop, modeless, results.
#include <windows.h>

#include "outside/atlwtl/CDialogImpl.h"
#include "outside/atlwtl/CTreeViewCtrlEx.h"
#include "outside/atlwtl/tests/AtlWtlTestRes.h"
#include "outside/atlwtl/tests/TestWindows.h"
#include "testing/gtest.h"

namespace {

// One dialog class for both ways of running. OnInitDialog chooses how it ends from
// m_endAfterTicks, and the counters let a test check what happened after the window is gone.
class CTestDialog : public ATL::CDialogImpl<CTestDialog> {
public:
    // CDialogImpl reads the id of the dialog template from this name.
    enum { IDD = IDD_TEST_DIALOG };

    int m_ticks = 0;
    int m_endAfterTicks = 0;  // 0: end through the OK button instead
    LPARAM m_initParam = 0;
    // Adds up over the whole life of the object, so a second run brings it to 2.
    int m_finalMessages = 0;
    WCHAR m_caption[64] = {};
    WTL::CTreeViewCtrlExImpl m_tree;

    BEGIN_MSG_MAP(CTestDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_APP, OnApp)
        COMMAND_ID_HANDLER(IDOK, OnOk)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // The value passed to DoModal or Create arrives here as the lParam of WM_INITDIALOG.
        m_initParam = lParam;
        ::GetWindowTextW(m_hWnd, m_caption, 64);
        // Takes over the tree control that the dialog template has already created.
        m_tree.SubclassWindow(GetDlgItem(IDC_TEST_TREE));
        // Both ends come through the message queue, after initialisation has finished: either from
        // the timer or from a posted press of OK.
        if (m_endAfterTicks > 0)
            SetTimer(1, 10);
        else
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(IDOK)));
        // TRUE lets the dialog manager set the initial focus.
        return TRUE;
    }
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        // Other timers are not counted. With m_endAfterTicks at 5, the first four ticks only count
        // and the fifth ends the dialog.
        if (wParam == 1 && ++m_ticks == m_endAfterTicks) {
            // Stopped before the dialog ends, so that no later tick can push m_ticks past the
            // expected number.
            KillTimer(1);
            EndDialog(4242);
        }
        return 0;
    }
    LRESULT OnApp(UINT, WPARAM wParam, LPARAM, BOOL&) { return static_cast<LRESULT>(wParam) * 2; }
    LRESULT OnOk(WORD, WORD wID, HWND, BOOL&)
    {
        // Ends with the id of the command, so DoModal returns IDOK for the OK button.
        EndDialog(wID);
        return 0;
    }
    void OnFinalMessage(HWND) override { ++m_finalMessages; }
};

TEST(Dialogs, ModalDialogReturnsTheEndDialogValueWhileATimerKeepsFiring)
{
    atlwtl_test::InitControls();
    CTestDialog dialog;
    dialog.m_endAfterTicks = 5;
    EXPECT_EQ(dialog.DoModal(NULL, 77), 4242);
    EXPECT_EQ(dialog.m_ticks, 5);
    EXPECT_EQ(dialog.m_initParam, 77);
    EXPECT_EQ(dialog.m_finalMessages, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_tree.m_hWnd, nullptr) << "the subclassed control ended with the dialog";
    // The caption comes from the UTF-8 resource script unchanged.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(dialog.m_caption)), u"测试对话框");
}

TEST(Dialogs, CommandFromTheDialogEndsIt)
{
    atlwtl_test::InitControls();
    CTestDialog dialog;
    EXPECT_EQ(dialog.DoModal(NULL), IDOK);
    EXPECT_EQ(dialog.m_finalMessages, 1);
    // The object can run again.
    EXPECT_EQ(dialog.DoModal(NULL), IDOK);
    EXPECT_EQ(dialog.m_finalMessages, 2);
}

TEST(Dialogs, ModelessDialogFromTheResource)
{
    atlwtl_test::InitControls();
    CTestDialog dialog;
    dialog.m_endAfterTicks = 1000;  // no automatic end
    const HWND hWnd = dialog.Create(NULL, 9);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(dialog.m_hWnd, hWnd);
    // WM_INITDIALOG is sent during creation, so its effects can be checked as soon as Create
    // returns, without pumping messages.
    EXPECT_EQ(dialog.m_initParam, 9);
    EXPECT_NE(dialog.GetDlgItem(IDC_TEST_EDIT), nullptr);
    // A handled message's result reaches the sender through the dialog manager.
    EXPECT_EQ(dialog.SendMessage(WM_APP, 21), 42);

    // The tree view of the resource, taken over and filled.
    WTL::CTreeViewCtrlExImpl& tree = dialog.m_tree;
    ASSERT_NE(tree.m_hWnd, nullptr);
    // Builds two root items, a.tlk with the child hello and then b.tlk, which makes a count of 3.
    WTL::CTreeItem file = tree.InsertItem(TEXT("a.tlk"), TVI_ROOT, TVI_LAST);
    WTL::CTreeItem script = file.AddTail(TEXT("hello"));
    script.SetData(0x10002);
    tree.InsertItem(TEXT("b.tlk"), TVI_ROOT, TVI_LAST);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_TRUE(file.HasChildren());
    EXPECT_FALSE(script.HasChildren());
    ASSERT_TRUE(script.Select());
    WTL::CTreeItem selected = tree.GetSelectedItem();
    EXPECT_EQ(selected.m_hTreeItem, script.m_hTreeItem);
    // Read through an item obtained from the selection, which shows that the value is stored in
    // the control and not in the script object.
    EXPECT_EQ(selected.GetData(), 0x10002u);
    char text[32] = "";
    selected.GetText(text, sizeof(text));
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(selected.GetParent().m_hTreeItem, file.m_hTreeItem);
    // The root item is a.tlk and its next sibling is b.tlk, which has no child, so the result
    // holds a null handle.
    EXPECT_EQ(tree.GetRootItem().GetNextSibling().GetChild().m_hTreeItem, nullptr);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);

    // A modeless dialog is ended with DestroyWindow; EndDialog belongs to the modal loop. The
    // final message has run by the time the call returns.
    ASSERT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_finalMessages, 1);
    EXPECT_EQ(tree.m_hWnd, nullptr);
}

}  // namespace
