/*
 * Logs the message instead of showing it, and returns 0 at once.
 */
#include "im/CDialogMsg.h"

#include "foundation/core/Log.h"

#include <cstdio>

CDialogMsg::CDialogMsg(const char* text_) : text(text_ ? text_ : "") {}

// No string resources are read here: id 12 becomes the text "#12".
CDialogMsg::CDialogMsg(unsigned int stringId) : text("#" + std::to_string(stringId)) {}

INT_PTR CDialogMsg::DoModal(HWND)
{
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "message: %s\n", text.c_str());
    return 0;
}
