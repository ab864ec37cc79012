// The window framework's face to the shell under Windows: the modal HTML boxes, the HTML menu,
// the broadcast to the open HTML windows and the about window answer here; the pet status panel
// and the placing beside the tray button still stand in as UINotBuilt does.
#pragma once

#include "ui/UINotBuilt.h"

class UIWindows : public UINotBuilt {
public:
    // Title and text are narrow (GBK) and read as markup.
    INT_PTR ShowHtmlBox(const char* page, const char* title, const char* text, HWND parent) override;
    void ShowNotice(const char* text, const char* title) override;
    void ShowHtmlMenu(const char* page, HWND parent) override;
    bool IsHtmlMenuOpen() override;
    void PostToAllHtmlWindows(UINT message, WPARAM wParam) override;
    void OpenAboutWindow(HWND parent, int show) override;
};
