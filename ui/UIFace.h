// What the shell asks of the window framework: the modal HTML message boxes, the HTML menu, the
// set of open HTML windows, the pet status panel and placing windows by the notification area.
// UIProgram answers it; the Windows-free build, which has no windows, has UIWithoutWindows.
#pragma once

#include <string>

#include "foundation/core/WindowTypes.h"

class PetStatusPanel;

class UIFace {
public:
    virtual ~UIFace() = default;

    // The modal HTML box on the page ("DlgOK.htm", "DlgYesNo.htm") with its title and text: 1 when
    // closed with OK, 2 with Cancel, 0 when it could not be shown.
    virtual INT_PTR ShowHtmlBox(const char* page, const char* title, const char* text, HWND parent) = 0;
    // The shared notice: the text in a modal "DlgOK.htm" box with that title.
    virtual void ShowNotice(const char* text, const char* title) = 0;
    // The HTML menu window on that page, made anew when the page changed, shown on top.
    virtual void ShowHtmlMenu(const char* page, HWND parent) = 0;
    virtual bool IsHtmlMenuOpen() = 0;
    // Posts the message to every open HTML window.
    virtual void PostToAllHtmlWindows(UINT message, WPARAM wParam) = 0;
    // A new pet status panel (its window is made later); null when it could not be made. The
    // caller owns it.
    virtual PetStatusPanel* NewPetStatusPanel() = 0;
    // Places the window beside the notification-area button whose tool tip holds the text (the
    // first button when none does), or at the cursor when the tray cannot be read.
    virtual void PlaceBesideTrayButton(HWND window, const char* tipText) = 0;
    // A new about window under the parent, centred and shown with `show`.
    virtual void OpenAboutWindow(HWND parent, int show) = 0;
};
