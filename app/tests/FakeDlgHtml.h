// The HTML message box as the shell's tests see it: it records what it was asked to show and
// answers with a chosen result instead of running a modal loop.
#pragma once

#include <windows.h>

#include <string>

struct FakeDlgHtmlRecord {
    int shown = 0;
    std::string page, title, text;
    INT_PTR answer = IDCANCEL;
};

FakeDlgHtmlRecord& FakeDlgHtml();
