// Script events for the pets and the framework's small services: the tray icon choice and the
// show/hide hot key.
#pragma once

#include "foundation/core/WindowTypes.h"

#include <string>

class ScriptVal;

namespace UIHelper {
// Hands the event to the behaviour dashboard, which then owns it; deleted when the framework is
// not running or the dashboard refuses it.
void PostEvent(ScriptVal* event);
// Raises the named script event; nothing for a name the event table does not know.
void FireEvent(const char* name);
// Raises the named script event with the blank-separated arguments, also for an unknown name.
void FireEventArgs(const char* name, const char* arguments);
// The event FireEventArgs posts: the table's row (empty for an unknown name) and the arguments.
ScriptVal* MakeEvent(const std::string& name, int priority, int addType, const std::string& arguments);
// Whether the user chose the custom tray icon (context variable "taskicon").
bool GetTaskIcon();
// The show/hide hot key's virtual-key code: the context variable "hotkey", else Q.
int GetHotkeyKey();
// Registers (or with on false, unregisters) the hot key 350, Ctrl+Shift and GetHotkeyKey(), on
// the window. Whether the system call succeeded. Windows only.
bool RegisterShowHotkey(HWND window, bool on);
}  // namespace UIHelper
