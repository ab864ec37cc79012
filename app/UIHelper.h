// Script events and the user-message functions of windows and commands.
#pragma once

#include <windows.h>

namespace UIHelper {
// Raises the named script event for the pets.
void FireEvent(const char* name);
// Whether the user chose the custom tray icon (context variable "taskicon").
bool GetTaskIcon();
}  // namespace UIHelper

// Shows the error text of "ERRORMSG.ini" under the key in the native message box.
void ShowErrorMessage(HWND parent, const char* key);
