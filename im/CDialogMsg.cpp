/*
 * Keeps the message, a null one as empty, and logs it instead of opening a box.
 */
#include "im/CDialogMsg.h"

#include <cstdio>

#include "foundation/core/NotBuiltYet.h"

CDialogMsg::CDialogMsg(const char* text_) : text(text_ ? text_ : "")
{
}

INT_PTR CDialogMsg::DoModal(HWND)
{
    std::printf("[CPP] message: %s\n", text.c_str());
    LogNotBuiltYet("CDialogMsg::DoModal (native message box)");
    return 0;
}
