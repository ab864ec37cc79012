/*
 * Carries out the shell's window requests by passing them to the window classes and the placing
 * helpers. The two host pointers from the constructor are only handed on, one to the menu and one
 * to new status panels.
 */
#include "ui/UIProgram.h"

#include <string>

#include "foundation/core/TextConv.h"
#include "ui/CDlgHtml.h"
#include "ui/CHtmlAbout.h"
#include "ui/CHtmlMenu.h"
#include "ui/CHtmlPetStatus.h"
#include "ui/OpenWindowSet.h"
#include "ui/PageHelpers.h"

INT_PTR UIProgram::ShowHtmlBox(const char* page, const char* title, const char* text, HWND parent)
{
    std::u16string wideTitle;
    std::u16string wideText;
    // A null title or text becomes an empty string. Both wide strings are locals that outlive the
    // box, which gets pointers into them.
    AnsiToWide(title ? title : "", wideTitle);
    AnsiToWide(text ? text : "", wideText);
    CDlgHtml box(page, reinterpret_cast<const WCHAR*>(wideTitle.c_str()),
                 reinterpret_cast<const WCHAR*>(wideText.c_str()));
    const INT_PTR result = box.DoModal(parent);
    // A box that could not be made counts as not shown.
    return result < 0 ? 0 : result;
}

void UIProgram::ShowNotice(const char* text, const char* title)
{
    // The argument order turns round here: ShowNotice takes the text first, ShowHtmlBox the title.
    ShowHtmlBox("DlgOK.htm", title, text, nullptr);
}

void UIProgram::ShowHtmlMenu(const char* page, HWND parent)
{
    CHtmlMenu::Instance()->Show(page, parent, menuHost_);
}

bool UIProgram::IsHtmlMenuOpen()
{
    return CHtmlMenu::Instance()->IsOpen();
}

void UIProgram::PostToAllHtmlWindows(UINT message, WPARAM wParam)
{
    OpenWindowSet::Instance().PostToAll(nullptr, message, wParam, 0);
}

void UIProgram::OpenAboutWindow(HWND parent, int show)
{
    CHtmlAbout::Open(parent, show);
}

PetStatusPanel* UIProgram::NewPetStatusPanel()
{
    return new CHtmlPetStatus(petStatus_);
}

void UIProgram::PlaceBesideTrayButton(HWND window, const char* tipText)
{
    if (!FindTrayIconRect(window, tipText))
        PlaceNearCursor(window);
}
