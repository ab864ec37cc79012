// What the HTML menu asks of the program: the main window, whether the pets are shown, the
// user's photo folder, the home page and forum addresses (string resources) and the shell.
#pragma once

#include "ui/HtmlMenuHost.h"

class HtmlMenuProgram : public HtmlMenuHost {
public:
    HWND MainWindow() override;
    bool ArePetsVisible() override;
    std::string PhotoFolder() override;
    std::string HomePageAddress() override;
    std::string ForumAddress() override;
    void OpenWithShell(const std::string& target) override;
};
