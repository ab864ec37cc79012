// What the command handlers share: command words compare without case, and the windows they open
// have the main dialog as parent.
#pragma once

#include <windows.h>

#include <string>

bool SameWord(const std::string& name, const char* word);
// Whether the text holds the part anywhere, without regard to case.
bool ContainsWord(const std::string& text, const char* part);
// The main dialog's window, null while the main server is not running.
HWND CommandParent();
