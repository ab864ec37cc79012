// The window framework's face in the Windows-free build, which has no windows: boxes and menus log
// "no windows in this build" and are not shown (a box answers 0, as one that could not be shown).
#pragma once

#include "ui/UIFace.h"

class UIWithoutWindows : public UIFace {
public:
    INT_PTR ShowHtmlBox(const char* page, const char* title, const char* text, HWND parent) override;
    void ShowNotice(const char* text, const char* title) override;
    void ShowHtmlMenu(const char* page, HWND parent) override;
    bool IsHtmlMenuOpen() override { return false; }
    void PostToAllHtmlWindows(UINT message, WPARAM wParam) override;
    PetStatusPanel* NewPetStatusPanel() override;
    void PlaceBesideTrayButton(HWND window, const char* tipText) override;
    void OpenAboutWindow(HWND parent, int show) override;
};
