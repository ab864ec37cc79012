// Script events and the user-message functions of windows and commands.
#pragma once

#include <windows.h>

namespace UIHelper {
// Raises the named script event for the pets.
void FireEvent(const char* name);
// Raises the named script event with its argument text.
void FireEventArgs(const char* name, const char* arguments);
// Whether the user chose the custom tray icon (context variable "taskicon").
bool GetTaskIcon();
}  // namespace UIHelper
