// The native modal message box: title "消息", a read-only text and the button "知道了".
#pragma once

#include "foundation/core/WindowTypes.h"

#include <string>

class CDialogMsg {
public:
    explicit CDialogMsg(const char* text);
    // Shows the box over the parent and waits until the user closes it.
    INT_PTR DoModal(HWND parent);

    const std::string text;
};
