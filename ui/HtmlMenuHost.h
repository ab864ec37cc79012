// What the HTML menu asks of the program: the main window that receives the exit request, whether
// the pets are shown, the places its built-in items open and the shell that opens them. The UI
// face the shell makes hands its host to the menu it shows; without one those items do nothing.
#pragma once

#include <windows.h>

#include <string>

class HtmlMenuHost {
public:
    virtual HWND MainWindow() = 0;
    virtual bool ArePetsVisible() = 0;
    // The user's photo folder, made when missing; empty when there is none.
    virtual std::string PhotoFolder() = 0;
    virtual std::string HomePageAddress() = 0;
    virtual std::string ForumAddress() = 0;
    // Opens the folder or address with the shell ("open", shown).
    virtual void OpenWithShell(const std::string& target) = 0;

protected:
    ~HtmlMenuHost() = default;
};
