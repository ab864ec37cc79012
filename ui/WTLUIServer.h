// The UI server: the colour table of the program's windows.
#pragma once

#include <windows.h>

class WTLUIServer {
public:
    WTLUIServer();
    ~WTLUIServer();
    WTLUIServer(const WTLUIServer&) = delete;
    WTLUIServer& operator=(const WTLUIServer&) = delete;

    // A colour of the table; 74 to 77 are the owner-drawn menu's margin, background, text and
    // selection colours.
    COLORREF GetColor(int index);
};
