// The modal HTML message box on "DlgOK.htm" or "DlgYesNo.htm".
#pragma once

#include <windows.h>

#include <string>

class CDlgHtml {
public:
    CDlgHtml(const char* page, const char* title, const char* text);
    // 1 when closed with OK, 2 with Cancel, 0 when the box could not be shown.
    INT_PTR DoModal(HWND parent);

    const std::string page;
    const std::string title;
    const std::string text;
};
