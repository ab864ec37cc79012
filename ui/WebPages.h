// Where the windows that show a page named by an address (the pet centre's web pages, the generic
// HTML window) send it: a page of our own "ui.zip" goes into the page engine; an http or https
// address goes to the user's own browser through the shell, never into a window that runs the
// program's page commands; anything else is refused with a log line. The program installs the
// browser; tests install a recording one, so no test starts a browser. Without one, a web
// address is not opened (a log line says so).
#pragma once

#include <windows.h>

#include <string>

class WebPageHost {
public:
    virtual ~WebPageHost() = default;
    // Opens an http or https address in the user's browser.
    virtual void OpenInBrowser(const std::string& address) = 0;
};

// Installs the host (null removes it); the caller keeps it alive while installed.
void SetWebPageHost(WebPageHost* host);
WebPageHost* GetWebPageHost();

enum class PageAddressKind {
    kOwnPage,  // an entry name of "ui.zip": no scheme, drive, leading slash, ".." step or control character
    kBrowser,  // an http or https address
    kRefused,  // anything else
};
PageAddressKind KindOfPageAddress(const std::string& address);

enum class PageOpened { kInWindow, kInBrowser, kRefused };
// Opens the address as its kind says: an own page replaces the document of the page window (the
// window keeps its skin), a web address goes to the browser. `who` names the window in the log
// lines.
PageOpened OpenPageAddress(HWND pageWindow, const std::string& address, const char* who);
