// The native modal message box: title "消息", a read-only text and the button "知道了" (dialog 205
// of the program's resources). Natively there is no window: the text is only logged.
#pragma once

#include "foundation/core/WindowTypes.h"

#include <string>

class CDialogMsg {
public:
    enum { kDialogId = 205, kButton = 1016, kText = 1015 };

    // The given text (GBK).
    explicit CDialogMsg(const char* text);
    // The text of a string resource of the program.
    explicit CDialogMsg(unsigned int stringId);
    // Shows the box over the parent (the active window when null) and waits until the user closes
    // it: the button's id, or IDCANCEL for Escape and the close box.
    INT_PTR DoModal(HWND parent);

    const std::string text;
};
