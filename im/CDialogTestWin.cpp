/*
 * Runs a modal dialog that lists talk scripts in a tree and starts the selected one. The host's
 * address travels through DialogBoxParamW into the dialog's user data, and the button commands
 * reach the database through it. FillTree packs a script's place in the database into its tree
 * item, and RunSelected unpacks it and looks the script up again. The tree must therefore be
 * refilled whenever the database is rebuilt, since the stored indices refer to the state it was
 * filled from.
 */
#include "im/CDialogTest.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "behavior/talkdb/TalkScriptDb.h"
#include "ui/HtmlWindowSupport.h"

namespace {

// Converts GBK to a terminated wide string. A failed conversion gives a single zero, so data() can
// be passed on as an empty text.
std::vector<WCHAR> Wide(const std::string& gbk)
{
    int n = MultiByteToWideChar(936, 0, gbk.c_str(), -1, nullptr, 0);
    std::vector<WCHAR> out(static_cast<size_t>(n > 0 ? n : 1), 0);
    if (n > 0)
        MultiByteToWideChar(936, 0, gbk.c_str(), -1, out.data(), n);
    return out;
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, const std::string& label, LPARAM value)
{
    // Held in a local so the pointer in the insert structure stays valid during the message; the
    // tree keeps its own copy of the text.
    std::vector<WCHAR> text = Wide(label);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = value;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// One root item per file in database order, one child per script carrying
// (file index << 16) + script index; the title counts the scripts.
void FillTree(HWND dialog, CDialogTest::Host& links)
{
    HWND tree = GetDlgItem(dialog, CDialogTest::kTree);
    // Deleting TVI_ROOT empties the whole tree, so a refill does not add to the old items.
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    int count = 0;
    if (TalkScriptDb* db = links.Database()) {
        for (int f = 0; f < db->GetFileCount(); ++f) {
            const TlkFileEntry* file = db->GetFile(f);
            if (file == nullptr)
                continue;
            HTREEITEM root = Insert(tree, TVI_ROOT, file->name, 0);
            for (size_t s = 0; s < file->scripts.size(); ++s) {
                // Script 5 of file 2 is stored as 2 * 65536 + 5 = 131077. Both indices must fit in
                // 16 bits.
                Insert(tree, root, file->scripts[s].name, (static_cast<LPARAM>(f) << 16) + static_cast<LPARAM>(s));
                ++count;
            }
        }
    }
    char title[64];
    snprintf(title, sizeof title, "Test, %i tlks", count);
    SetWindowTextA(dialog, title);
}

void RunSelected(HWND dialog, CDialogTest::Host& links)
{
    HWND tree = GetDlgItem(dialog, CDialogTest::kTree);
    auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    // Nothing is selected, for example in an empty tree.
    if (selected == nullptr)
        return;
    // A file item: nothing to run.
    if (SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(selected)) != 0)
        return;
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = selected;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return;
    // Reverses the packing: 131077 >> 16 is 2 and 131077 & 0xFFFF is 5. The mask after the shift
    // also drops sign bits where LPARAM has 32 bits.
    const int file = static_cast<int>((item.lParam >> 16) & 0xFFFF), script = static_cast<int>(item.lParam & 0xFFFF);
    TalkScriptDb* db = links.Database();
    const TlkFileEntry* entry = db != nullptr && file < db->GetFileCount() ? db->GetFile(file) : nullptr;
    // The indices are checked against the database as it is now, not as it was when the tree was
    // filled.
    if (entry == nullptr || script >= static_cast<int>(entry->scripts.size()))
        return;
    if (!links.Run(entry->scripts[static_cast<size_t>(script)]))
        ModalBoxOver(dialog, [dialog] { return MessageBoxA(dialog, "Can not compile this tlk", "", MB_OK); });
}

INT_PTR CALLBACK TestProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the host, hence the check before commands are handled.
    auto* links = reinterpret_cast<CDialogTest::Host*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        RECT area{}, window{};
        HWND owner = GetWindow(dialog, GW_OWNER);
        if (owner == nullptr || !GetWindowRect(owner, &area))
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        GetWindowRect(dialog, &window);
        SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - (window.right - window.left)) / 2,
                     area.top + (area.bottom - area.top - (window.bottom - window.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Uses lp directly, because links was read before the pointer was stored and is still null
        // in this call.
        FillTree(dialog, *reinterpret_cast<CDialogTest::Host*>(lp));
        return TRUE;
    }
    case WM_COMMAND:
        if (links == nullptr)
            return FALSE;
        switch (LOWORD(wp)) {
        case CDialogTest::kRun: RunSelected(dialog, *links); return TRUE;
        case CDialogTest::kReload:
            // Rebuild comes first, so that the refill numbers the items by the new database.
            links->Rebuild();
            FillTree(dialog, *links);
            return TRUE;
        case 1112: return TRUE;
        case IDOK:
        case IDCANCEL: EndDialog(dialog, LOWORD(wp)); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

}  // namespace

INT_PTR CDialogTest::DoModal(HWND parent)
{
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES};
    // Registers the tree view's window class; without it the dialog, whose template holds such a
    // control, could not be created.
    InitCommonControlsEx(&classes);
    HWND owner = parent ? parent : GetActiveWindow();
    return ModalBoxOver(owner, [&] {
        // The address of the host is passed, not of this object, and TestProc casts it back to the
        // same type.
        return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogId), owner, TestProc,
                               reinterpret_cast<LPARAM>(&links_));
    });
}
