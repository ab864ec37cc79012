// The window framework's face to the shell: the modal HTML boxes, the HTML menu, the broadcast
// to the open HTML windows, the about window, the pet status panel and the placing beside the
// tray button.
#pragma once

#include "ui/UIFace.h"

class HtmlMenuHost;
class PetStatusHost;

class UIProgram : public UIFace {
public:
    // The menu's built-in items reach the program through the host, the pet status panels read
    // the own pet through the other (neither owned; null: they do nothing, the panel shows no
    // pet).
    explicit UIProgram(HtmlMenuHost* menuHost = nullptr, PetStatusHost* petStatus = nullptr)
        : menuHost_(menuHost), petStatus_(petStatus)
    {
    }

    // Title and text are narrow (GBK) and read as markup.
    INT_PTR ShowHtmlBox(const char* page, const char* title, const char* text, HWND parent) override;
    void ShowNotice(const char* text, const char* title) override;
    void ShowHtmlMenu(const char* page, HWND parent) override;
    bool IsHtmlMenuOpen() override;
    void PostToAllHtmlWindows(UINT message, WPARAM wParam) override;
    void OpenAboutWindow(HWND parent, int show) override;
    // A CHtmlPetStatus over the pet status host.
    PetStatusPanel* NewPetStatusPanel() override;
    // At the tray button; at the cursor when the tray cannot be read.
    void PlaceBesideTrayButton(HWND window, const char* tipText) override;

private:
    HtmlMenuHost* menuHost_;
    PetStatusHost* petStatus_;
};
