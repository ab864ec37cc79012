/*
 * Answers window requests by logging them through LogNotBuiltYet and doing nothing else. Methods
 * with a result return the value UIFace gives to a failure, 0 or null.
 */
#include "ui/UINotBuilt.h"

#include "foundation/core/NotBuiltYet.h"

INT_PTR UINotBuilt::ShowHtmlBox(const char* page, const char*, const char*, HWND)
{
    // page is joined into a std::string, so it must not be null; title and text are ignored.
    LogNotBuiltYet((std::string("CDlgHtml::DoModal ") + page + " (HTML message box)").c_str());
    return 0;
}

void UINotBuilt::ShowNotice(const char* text, const char* title)
{
    LogNotBuiltYet((std::string("ShowMessageDlg ") + title + text).c_str());
}

void UINotBuilt::ShowHtmlMenu(const char* page, HWND)
{
    LogNotBuiltYet((std::string("CHtmlMenu ") + page + " (HTML menu window)").c_str());
}

void UINotBuilt::PostToAllHtmlWindows(UINT, WPARAM)
{
    LogNotBuiltYet("OpenWindowSet::PostToAll (window framework)");
}

PetStatusPanel* UINotBuilt::NewPetStatusPanel()
{
    LogNotBuiltYet("CHtmlPetStatus (window framework)");
    // UIFace allows null here, so callers have to test for it.
    return nullptr;
}

void UINotBuilt::PlaceBesideTrayButton(HWND, const char*)
{
    LogNotBuiltYet("FindTrayIconRect (window framework)");
}

void UINotBuilt::OpenAboutWindow(HWND, int)
{
    LogNotBuiltYet("CHtmlAbout (about window)");
}
