// The single HTML menu window (tray menu, pet menus).
#pragma once

#include <windows.h>

#include <string>

class CHtmlMenu {
public:
    static CHtmlMenu* Instance();

    const std::string& GetPage() const { return page_; }
    void SetPage(const std::string& page) { page_ = page; }
    HWND GetHwnd() const { return hwnd_; }
    // Creates the layered popup window of the menu page; null on failure.
    HWND Create(HWND parent, DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
        DWORD exStyle = WS_EX_LAYERED);
    void DestroyWindow();
    void SetShown(bool shown) { shown_ = shown; }
    bool WasShown() const { return shown_; }

private:
    std::string page_;
    HWND hwnd_ = nullptr;
    bool shown_ = false;
};
