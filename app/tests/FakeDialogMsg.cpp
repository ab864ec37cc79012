/*
 * Replaces the native message box: showing one appends its text to a shared list and answers OK at
 * once.
 */
#include "app/tests/FakeDialogMsg.h"

#include "im/CDialogMsg.h"

std::vector<std::string>& FakeDialogMsgTexts()
{
    static std::vector<std::string> texts;
    return texts;
}

CDialogMsg::CDialogMsg(const char* text_) : text(text_ ? text_ : "")
{
}

INT_PTR CDialogMsg::DoModal(HWND)
{
    FakeDialogMsgTexts().push_back(text);
    return IDOK;
}
