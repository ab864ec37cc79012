// System chores of the program: the Windows version, the foreground test, windows in the work
// area, files and folders. Paths are narrow strings in the system code page.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/sys/SysChecksum.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/sys/SysPath.h"
#include "foundation/sys/SysWorkArea.h"
#include "foundation/sys/WndObject.h"

// 0 Win32s; Windows 9x: 2 (minor 10), 3 (minor 90), 1 otherwise; Windows NT: 5 from version 5
// on, 4 below; 1 for any other platform.
int GetOSVersion();
int OSVersionOf(DWORD platformId, DWORD major, DWORD minor);

// True when the foreground window belongs to this process.
bool IsOwnProcessForeground();

// Puts `window` beside `reference` where the work area has room (see ChooseNearPosition); moves
// it when `move`, reports the position through `out` when given. Nothing happens without room.
void PlaceWindowNear(HWND reference, HWND window, bool move, POINT* out);
// The same beside a rectangle of the screen.
void PlaceWindowNear(const RECT& reference, HWND window, bool move, POINT* out);
void ClampIntoWorkArea(int* x, int* y, int w, int h);
void WrapIntoWorkArea(int* x, int* y, int w, int h);

// Hands the C heap's free pages back to the system (what start-up and login freed stays mapped
// otherwise); the blocks in use stay where they are.
void ReturnFreeHeapToSystem();

// CreateDir, ForceDeleteFile and PathExists: foundation/sys/SysFiles.h.
// A new empty temporary file "TEM….tmp" in the temporary folder; empty name and false on failure.
bool MakeTempFileName(std::string& name);
// Drive and folder of the running program, ending in '\'.
std::string GetExeDir();

enum SpecialFolderKind { kFolderDesktop = 0, kFolderAppData = 1, kFolderDocuments = 2 };
// The user's application-data folder (1), documents (2) or desktop (any other kind), ending in
// '\'; the program folder when the shell cannot say.
std::string GetSpecialFolder(int kind);
