// Where the windows that show a page named by an address (the pet centre's web pages, the generic
// HTML window) get it from: a page of our own "ui.zip" is read from there; an http or https
// address is fetched by the page engine and shows in the window when it arrives (a remote page
// runs none of the program's page commands: outside/htmlayout/RemotePage.cpp); anything else is
// refused with a log line.
#pragma once

#include <windows.h>

#include <string>

enum class PageAddressKind {
    kOwnPage,  // an entry name of "ui.zip": no scheme, drive, leading slash, ".." step or control character
    kWeb,      // an http or https address
    kRefused,  // anything else
};
PageAddressKind KindOfPageAddress(const std::string& address);

enum class PageOpened { kOwnPage, kWebPage, kRefused };
// Loads the address into the page window as its kind says: an own page replaces the document at
// once, a web page once it has arrived (the window keeps its skin either way). `who` names the
// window in the log lines.
PageOpened OpenPageAddress(HWND pageWindow, const std::string& address, const char* who);
// An entry of "ui.zip" by its exact name, whatever it looks like: it is only ever looked up in the
// archive, never taken as a file or an address.
PageOpened OpenOwnPage(HWND pageWindow, const std::string& entry, const char* who);
// A web address; anything else is refused.
PageOpened OpenWebPage(HWND pageWindow, const std::string& address, const char* who);
