#include "im/CDialogMsg.h"

#include <cstdio>

CDialogMsg::CDialogMsg(const char* text_) : text(text_ ? text_ : "")
{
}

CDialogMsg::CDialogMsg(unsigned int stringId) : text("#" + std::to_string(stringId))
{
}

INT_PTR CDialogMsg::DoModal(HWND)
{
    std::printf("[CPP] message: %s\n", text.c_str());
    return 0;
}
