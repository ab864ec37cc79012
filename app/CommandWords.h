// What the command handlers share: command words compare without case, the windows they open
// have the main dialog as parent, and further commands go to the framework's dispatcher.
#pragma once

#include "foundation/core/WindowTypes.h"

#include <string>

class CmdDispatcher;

bool SameWord(const std::string& name, const char* word);
// Whether the text holds the part anywhere, without regard to case.
bool ContainsWord(const std::string& text, const char* part);
// The main dialog's window, null while the main server is not running.
HWND CommandParent();
// The framework's command dispatcher, null while the framework has none.
CmdDispatcher* CommandDispatcher();
