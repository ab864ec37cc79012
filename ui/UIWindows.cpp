/*
 * Passes the about window request to CHtmlAbout, replacing UINotBuilt's log line.
 */
#include "ui/UIWindows.h"

#include "ui/CHtmlAbout.h"

void UIWindows::OpenAboutWindow(HWND parent, int show)
{
    CHtmlAbout::Open(parent, show);
}
