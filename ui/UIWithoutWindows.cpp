/*
 * Stands in for the window framework by logging the requested call through LogNoWindows. Calls
 * with a result return the failure values of UIFace, 0 for a box and null for a panel.
 */
#include "ui/UIWithoutWindows.h"

#include <string>

#include "foundation/core/Log.h"

namespace {

void LogNoWindows(const std::string& what)
{
    // The text goes in as the argument of %s, so a percent sign in a title or notice is printed
    // and not read as a format.
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "%s: no windows in this build\n", what.c_str());
}

}  // namespace

INT_PTR UIWithoutWindows::ShowHtmlBox(const char* page, const char*, const char*, HWND)
{
    LogNoWindows(std::string("CDlgHtml::DoModal ") + page + " (HTML message box)");
    return 0;
}

void UIWithoutWindows::ShowNotice(const char* text, const char* title)
{
    // Both pointers are joined into a std::string and must not be null, unlike in
    // UIProgram::ShowNotice.
    LogNoWindows(std::string("ShowMessageDlg ") + title + text);
}

void UIWithoutWindows::ShowHtmlMenu(const char* page, HWND)
{
    LogNoWindows(std::string("CHtmlMenu ") + page + " (HTML menu window)");
}

void UIWithoutWindows::PostToAllHtmlWindows(UINT, WPARAM)
{
    LogNoWindows("OpenWindowSet::PostToAll (window framework)");
}

PetStatusPanel* UIWithoutWindows::NewPetStatusPanel()
{
    LogNoWindows("CHtmlPetStatus (window framework)");
    return nullptr;
}

void UIWithoutWindows::PlaceBesideTrayButton(HWND, const char*)
{
    LogNoWindows("FindTrayIconRect (window framework)");
}

void UIWithoutWindows::OpenAboutWindow(HWND, int)
{
    LogNoWindows("CHtmlAbout (about window)");
}
