#include "ui/UIWithoutWindows.h"

#include "foundation/core/NotBuiltYet.h"

INT_PTR UIWithoutWindows::ShowHtmlBox(const char* page, const char*, const char*, HWND)
{
    LogNotBuiltYet((std::string("CDlgHtml::DoModal ") + page + " (HTML message box)").c_str());
    return 0;
}

void UIWithoutWindows::ShowNotice(const char* text, const char* title)
{
    LogNotBuiltYet((std::string("ShowMessageDlg ") + title + text).c_str());
}

void UIWithoutWindows::ShowHtmlMenu(const char* page, HWND)
{
    LogNotBuiltYet((std::string("CHtmlMenu ") + page + " (HTML menu window)").c_str());
}

void UIWithoutWindows::PostToAllHtmlWindows(UINT, WPARAM)
{
    LogNotBuiltYet("OpenWindowSet::PostToAll (window framework)");
}

PetStatusPanel* UIWithoutWindows::NewPetStatusPanel()
{
    LogNotBuiltYet("CHtmlPetStatus (window framework)");
    return nullptr;
}

void UIWithoutWindows::PlaceBesideTrayButton(HWND, const char*)
{
    LogNotBuiltYet("FindTrayIconRect (window framework)");
}

void UIWithoutWindows::OpenAboutWindow(HWND, int)
{
    LogNotBuiltYet("CHtmlAbout (about window)");
}
