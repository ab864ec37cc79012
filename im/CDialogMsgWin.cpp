/*
 * Shows a message in a modal dialog built from the program's resources. DoModal puts a window
 * object on its stack and passes its address to the dialog procedure, which stores it in the
 * dialog's user data at WM_INITDIALOG and finds it there for later messages. Closing the dialog
 * ends the modal loop, and the id given to EndDialog becomes the result.
 */
#include "im/CDialogMsg.h"

#include <windows.h>

#include <vector>

#include "ui/CLightButtonCtrl.h"
#include "ui/CLightDialogImpl.h"
#include "ui/HtmlWindowSupport.h"

namespace {

std::string LoadNarrow(unsigned int id)
{
    // Zeroed, so an id without a string gives an empty text; LoadStringA cuts longer strings to
    // 1023 bytes and a terminator.
    char text[1024] = {0};
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

void CentreOverOwner(HWND dialog)
{
    RECT area{}, window{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    // Without a usable owner the box is centred in the desktop's work area.
    if (owner == nullptr || !GetWindowRect(owner, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(dialog, &window);
    const int width = window.right - window.left, height = window.bottom - window.top;
    // For an owner from x = 100 to 900 and a box 300 wide, the left edge is 100 + (800 - 300) / 2
    // = 350.
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box while it is shown: the light dialog's frame and the skinned button.
struct MessageBoxWindow : CLightDialogImpl<CDialogMsg> {
    const CDialogMsg* box = nullptr;
    CLightButtonCtrl button;
};

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored it. Windows sends some messages, such as WM_SETFONT,
    // before that, so the later cases test the pointer.
    auto* window = reinterpret_cast<MessageBoxWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        window = reinterpret_cast<MessageBoxWindow*>(lp);
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        CentreOverOwner(dialog);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        for (int which : {ICON_BIG, ICON_SMALL}) {
            const bool big = which == ICON_BIG;
            HANDLE icon =
                LoadImageW(instance, MAKEINTRESOURCEW(128), IMAGE_ICON, GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON),
                           GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON), LR_DEFAULTCOLOR);
            if (icon)
                SendMessageW(dialog, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
        }
        // The text is GBK: through the program's code page into the edit.
        const std::string& text = window->box->text;
        // With length -1 the count includes the terminator. If the conversion fails, the one zero
        // element of the vector still makes a valid empty string.
        int n = MultiByteToWideChar(936, 0, text.c_str(), -1, nullptr, 0);
        std::vector<WCHAR> wide(static_cast<size_t>(n > 0 ? n : 1), 0);
        if (n > 0)
            MultiByteToWideChar(936, 0, text.c_str(), -1, wide.data(), n);
        SetDlgItemTextW(dialog, CDialogMsg::kText, wide.data());
        window->button.SubclassWindow(GetDlgItem(dialog, CDialogMsg::kButton));
        window->Attach(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == CDialogMsg::kButton || LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (!window || !item || item->hwndItem != window->button.m_hWnd)
            return FALSE;
        // Windows sends WM_DRAWITEM to the button's parent; it is reflected to the button, which
        // draws itself.
        SendMessageW(item->hwndItem, OCM__BASE + WM_DRAWITEM, wp, lp);
        return TRUE;
    }
    default: {
        INT_PTR result = FALSE;
        // Other messages go to the light dialog's frame; FALSE leaves them to the default dialog
        // handling.
        if (window && window->Handle(msg, wp, lp, &result))
            return result;
        return FALSE;
    }
    }
}

}  // namespace

CDialogMsg::CDialogMsg(const char* text_) : text(text_ ? text_ : "") {}

CDialogMsg::CDialogMsg(unsigned int stringId) : text(LoadNarrow(stringId)) {}

INT_PTR CDialogMsg::DoModal(HWND parent)
{
    MessageBoxWindow window;
    window.box = this;
    // May still be null when the thread has no active window; the centring then uses the work
    // area.
    HWND owner = parent ? parent : GetActiveWindow();
    return ModalBoxOver(owner, [&] {
        return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogId), owner, MessageBoxProc,
                               reinterpret_cast<LPARAM>(&window));
    });
}
